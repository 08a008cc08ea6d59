/*
 * Fetches animated GIF banners, caches them on disk, decodes them to sprites and plays them on an
 * image; it also opens store pages and tracks which of the listed games are installed.
 * LoadBgFromServer splits a remote list of names and starts LoadBanners, which takes them one by
 * one from the cache or the web. LoadBG decodes each and appends it to dataPromotions, and Play
 * animates a decoded one. A filled dataPromotions or a set _loading keeps a second load from
 * starting.
 */
#include "shop/PromotionController.h"

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Strings.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Image.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "events/AchievementController.h"
#include "foundation/FileManager.h"
#include "foundation/MyLog.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/ExternalLinks.h"
#include "shell/PlatformPrompts.h"

// Indexed by GameID, in the same order as the checks in InitInstallApp; the two must change
// together.
std::array<std::string, 9> PromotionController::storeLinks = {
    "market://details?id=com.korvana.qab", "market://details?id=com.korvana.qej", "market://details?id=com.korvana.qlo",
    "market://details?id=com.korvana.qun", "market://details?id=com.korvana.qay", "market://details?id=com.korvana.qob",
    "market://details?id=com.korvana.qek", "market://details?id=com.korvana.qya", "market://details?id=com.korvana.qnu",
};

namespace {
struct GifReader {
    const std::string* bytes;
    size_t at = 0;
};
// Read callback for giflib. With 10 bytes left and 256 asked for it copies and returns 10. Since
// `at` never passes the size, the subtraction cannot wrap.
int ReadGif(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<GifReader*>(gif->UserData);
    size_t n = std::min(size_t(std::max(length, 0)), r->bytes->size() - r->at);
    std::memcpy(out, r->bytes->data() + r->at, n);
    r->at += n;
    return int(n);
}
}  // namespace

void PromotionController::Awake() {
    if (!instance) instance = this;
}

void PromotionController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PromotionController::OpenLink(GameID gameId) {
    int id = int(gameId);
    std::string url = id >= 0 && id < int(storeLinks.size()) ? storeLinks[size_t(id)] : "";
    eng::Log::Info("[PROMOTION] open " + (url.empty() ? std::string("<empty>") : url));
    ExternalLinks::Open(url);
}

bool PromotionController::HasInstall(GameID id) const {
    int i = int(id);
    return i >= 0 && i < int(_installed.size()) && _installed[size_t(i)];
}

void PromotionController::InitInstallApp() {
    // By GameID: QAB, QEJ, QLO, QUN, QAY, QOB, QEK, QYA, QNU.
    static constexpr bool (*checks[])() = {
        DetectAppInstall::HasInstallQAB, DetectAppInstall::HasInstallQEJ, DetectAppInstall::HasInstallQLO,
        DetectAppInstall::HasInstallQUN, DetectAppInstall::HasInstallQAY, DetectAppInstall::HasInstallQOB,
        DetectAppInstall::HasInstallQEK, DetectAppInstall::HasInstallQYA, DetectAppInstall::HasInstallQNU,
    };
    static_assert(std::size(checks) == std::tuple_size_v<decltype(_installed)>);
    for (size_t i = 0; i < _installed.size(); ++i) _installed[i] = checks[i]();
    // Raised after all flags are written, so a listener that calls HasInstall sees one complete
    // result.
    if (onCheckAppInstall.HasListeners()) onCheckAppInstall.Raise();
}

void PromotionController::OnApplicationPause(bool paused) {
    if (paused) return;
    auto* ads = AdsController::instance;
    // A return from an ad is not treated as coming back to the game, and without an ads controller
    // the refresh is skipped too.
    if (!ads || ads->resumeFromAds) return;
    InitInstallApp();
    if (auto* quests = AchievementController::Instance) quests->UpdateNumAchievement();
}

// Names come from a remote text and become part of a file path; a separator or ".." could point
// outside the data folder. A harmless "a..b" is refused as well.
bool PromotionController::IsUnsafeName(const std::string& name) {
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           name.find("..") != std::string::npos;
}

std::string PromotionController::CachePath(const std::string& name) {
    return (eng::Files::DataDir() / (name + ".gif")).string();
}

void PromotionController::LoadBgFromServer() {
    // If no banner of a run could be loaded, the list stays empty and a later call tries again.
    if (!dataPromotions.empty() || _loading) return;
    std::string text = FirebaseAnalyticsController::instance ? FirebaseAnalyticsController::instance->PromotionStr()
                                                             : std::string("qab_0|qjo_0");
    MyLog::Log("[REMOTE BG]: " + text);
    dataPromotions.clear();
    _loading = true;
    StartRoutine(LoadBanners(eng::Strings::Split(text, '|')));
}

// Takes the names by value because the routine outlives the call that starts it, and a reference
// to the split result would dangle after the first wait.
eng::Routine PromotionController::LoadBanners(std::vector<std::string> names) {
    for (const std::string& name : names) {
        if (IsUnsafeName(name)) {
            MyLog::LogError("[REMOTE BG]: banner name leaves the data folder, skipped: " + name);
            continue;
        }
        if (FileManager::Exists(CachePath(name))) {
            LoadBG(name);
            continue;
        }
        std::string url = eng::WebConfig::Url("content", "/duvuvaziv/promotion/" + name + ".gif?p=" +
                                                             std::to_string(eng::Random::Range(0, 1000000)));
        MyLog::Log("[REMOTE BG]: Start Download Background from server,bannerUrl: " + url);
        // Shared with the callback, so both objects outlive whichever side ends first. The
        // response is copied before the flag is set, so the wait ends with a full response.
        auto response = std::make_shared<eng::WebResponse>();
        auto done = std::make_shared<bool>(false);
        eng::Web::GetBytes(url, [response, done](const eng::WebResponse& r) {
            *response = r;
            *done = true;
        });
        eng::WaitUntil downloaded{[done] { return *done; }};
        co_await downloaded;
        if (!response->ok) {
            MyLog::Log(" [REMOTE BG]:Download background failed: " + response->error);
            continue;
        }
        std::string path = CachePath(name);
        if (FileManager::Exists(path)) {
            MyLog::Log(" [REMOTE BG]: WriteBgFromFile-> File exits");
        } else {
            auto task = FileManager::WriteFile(path, response->body);
            // The write must finish first, because LoadBG refuses a banner whose file does not
            // exist, even when it is handed the bytes.
            eng::WaitUntil written{[task] { return task->done; }};
            co_await written;
            if (!task->ok) {
                MyLog::Log(" [REMOTE BG]: WriteBgFromFile: Failed ");
                continue;
            }
            MyLog::Log(" [REMOTE BG]: WriteBgFromFile done:" + path);
        }
        LoadBG(name, response->body);
    }
    // Reached whatever happened to the single names, since each failure only skips to the next
    // one.
    _loading = false;
}

bool PromotionController::LoadBG(const std::string& name) {
    std::string path = CachePath(name);
    if (!FileManager::Exists(path)) {
        MyLog::Log("[REMOTE BG] Load Promotion failed");
        return false;
    }
    auto bytes = eng::Files::ReadFile(path);
    if (!bytes) {
        MyLog::Log(" [REMOTE BG]: Read background file: Failed ");
        return false;
    }
    return LoadBG(name, *bytes);
}

bool PromotionController::LoadBG(const std::string& name, const std::string& bytes) {
    std::string path = CachePath(name);
    if (!FileManager::Exists(path)) {
        MyLog::Log("[REMOTE BG] Load Promotion failed");
        return false;
    }
    MyLog::Log("[REMOTE BG]" + path);
    auto start = std::chrono::steady_clock::now();
    PromotionGif gif = DecodeGif(bytes, "promotion_" + name);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[64];
    std::snprintf(line, sizeof line, "[REMOTE BG]Decoded in %.2fs", seconds);
    MyLog::Log(line);
    // DecodeGif reports failure only through an empty frame list.
    if (gif.frames.empty()) {
        MyLog::Log(" [REMOTE BG]: Read background file: Failed ");
        return false;
    }
    dataPromotions.emplace_back(std::move(gif), name);
    return true;
}

PromotionGif PromotionController::DecodeGif(const std::string& bytes, const std::string& prefix) {
    PromotionGif out;
    GifReader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadGif, &error);
    if (!gif) return out;
    // The size limit caps the canvas at 4096 x 4096 x 4 bytes, which is 64 MiB, and each frame
    // keeps a copy of that size.
    if (DGifSlurp(gif) != GIF_OK || gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > 4096 || gif->SHeight > 4096) {
        DGifCloseFile(gif, &error);
        return out;
    }
    int w = gif->SWidth, h = gif->SHeight;
    // Starts transparent and is not cleared between frames, so a frame that covers only a part
    // keeps the earlier pixels around it.
    std::vector<uint8_t> canvas(size_t(w) * size_t(h) * 4, 0);
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        GraphicsControlBlock gcb{};
        // Set beforehand because a frame may carry no control block; a plain zero would make
        // palette entry 0 transparent.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, f, &gcb);
        // A frame's own palette wins over the shared one. With neither, the frame is dropped and
        // its number is missing from the sprite names.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        if (!map) continue;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                int cx = d.Left + x, cy = d.Top + y;
                if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
                int index = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
                if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                // Four bytes per pixel, row by row: at width 100, column 3 of row 2 starts at (200
                // + 3) * 4 = 812.
                uint8_t* p = &canvas[(size_t(cy) * size_t(w) + size_t(cx)) * 4];
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
            }
        eng::SpriteImage frame;
        frame.width = w;
        frame.height = h;
        // Copied, not moved, because the next frame draws on the same canvas.
        frame.rgba = canvas;
        std::string sprite = prefix + "_" + std::to_string(f);
        eng::SpriteRegistry::Default().Add(sprite, std::move(frame));
        // GIF delays are in hundredths of a second, so 8 becomes 0.08 s.
        out.frames.push_back({sprite, float(gcb.DelayTime) / 100.f});
    }
    DGifCloseFile(gif, &error);
    return out;
}

void PromotionController::Play(const PromotionGif& gif, eng::Image* image) {
    if (!image || gif.frames.empty()) return;
    StartRoutine(PlayFrames(gif, eng::HandleOf(image)));
}

eng::Routine PromotionController::PlayFrames(PromotionGif gif, eng::Handle<eng::Image> image) {
    size_t frame = 0;
    for (;;) {
        // Looked up again after every wait, so the routine ends once the image is gone.
        auto* img = image.get();
        if (!img) co_return;
        img->sprite = gif.frames[frame].sprite;
        img->SetNativeSize();
        if (gif.frames.size() == 1) co_return;
        // Delays of 0 or 1 hundredth play at 0.1 s, while 2 hundredths are kept.
        float delay = gif.frames[frame].delay < 0.02f ? 0.1f : gif.frames[frame].delay;
        co_await eng::WaitForSeconds{delay};
        frame = (frame + 1) % gif.frames.size();
    }
}

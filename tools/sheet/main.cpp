// Contact sheets of the game's pictures, for looking at the art at the sizes it is shown:
//   wordvesko-sheet OUTDIR
// writes OUTDIR/sprites-N.png (every picture at 128, 80 and 48 pixels, on a light and a dark
// ground, with its name; 24 to a page), OUTDIR/backgrounds.png (the full-screen pictures as
// thumbnails; two white lines mark what a 720 x 1280 screen shows of them) and
// OUTDIR/banners.png (month pictures and sale banners).
//   wordvesko-sheet --screens SHOTS OUTDIR
// the screens scripts/screens took (ScreensSheet.h).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ProceduralSprites.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Window.h"
#include "tools/sheet/ScreensSheet.h"

using namespace eng;

namespace {

bool IsBackground(const std::string& name) { return name.rfind("BG/", 0) == 0; }
bool IsBanner(const std::string& name) {
    return name.rfind("Sprite/Dialog/SpecialSale/special", 0) == 0 || name.rfind("DailyChallenge/", 0) == 0;
}

TextStyle Caption(float size, Color c) {
    TextStyle st;
    st.fontSize = size;
    st.color = c;
    st.hAlign = HAlign::Center;
    st.vAlign = VAlign::Middle;
    st.bestFit = true;
    st.bestFitMin = 9;
    st.bestFitMax = size;
    return st;
}

bool Sheet(const DrawList& list, int w, int h, const std::filesystem::path& file) {
    auto window = Window::Offscreen(w, h);
    if (!window) return false;
    Renderer renderer(window->Sdl());
    // Twice: the renderer makes its sized copies of a sprite seen on two frames in a row.
    for (int pass = 0; pass < 2; ++pass) {
        renderer.BeginFrame(Color::FromRGBA8(236, 232, 240));
        renderer.Draw(list);
        if (pass == 1 && !renderer.SaveScreenshot(file.string())) return false;
        renderer.EndFrame(false);
    }
    return true;
}

bool SpriteSheet(const std::vector<std::string>& names, const std::filesystem::path& file) {
    SpriteRegistry& reg = SpriteRegistry::Default();
    const int sizes[] = {128, 80, 48};
    const int cellW = 2 * (128 + 80 + 48 + 40), cellH = 128 + 44, cols = 3;
    const int rows = (static_cast<int>(names.size()) + cols - 1) / cols;
    const int w = cols * cellW, h = rows * cellH;
    DrawList list;
    for (size_t i = 0; i < names.size(); ++i) {
        const float x0 = static_cast<float>(static_cast<int>(i) % cols * cellW), y0 = static_cast<float>(static_cast<int>(i) / cols * cellH);
        SpriteId id = reg.Find(names[i]);
        Vec2 native = reg.NativeSize(id);
        float aspect = native.y > 0 ? native.x / native.y : 1;
        for (int ground = 0; ground < 2; ++ground) {
            float gx = x0 + ground * cellW / 2.f;
            list.AddRect({gx, y0, cellW / 2.f, static_cast<float>(cellH)},
                         ground == 0 ? Color::FromRGBA8(252, 246, 232) : Color::FromRGBA8(40, 56, 110));
            float x = gx + 10;
            for (int s : sizes) {
                float pw = aspect >= 1 ? static_cast<float>(s) : s * aspect, ph = aspect >= 1 ? s / aspect : static_cast<float>(s);
                // Square pixel sizes, so the renderer draws each picture anew at that size.
                list.AddImage(id, {std::round(x), std::round(y0 + 10 + (128 - ph) / 2), std::round(pw), std::round(ph)},
                              Color::White(), !reg.Info(id)->border.Empty());
                x += s + 12;
            }
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {  // captions sit on the light ground
        const float x0 = static_cast<float>(static_cast<int>(i) % cols * cellW), y0 = static_cast<float>(static_cast<int>(i) / cols * cellH);
        list.AddRect({x0, y0 + 136, static_cast<float>(cellW), 36}, Color::FromRGBA8(255, 255, 255, 220));
        list.AddText(names[i], {x0, y0 + 138, static_cast<float>(cellW), 30}, Caption(20, Color::FromRGBA8(30, 30, 40)));
    }
    return Sheet(list, w, h, file);
}

// Thumbnails `thumbW` wide (a 720 x 1600 picture at 3/8 is 270 x 600).
bool ThumbnailSheet(const std::vector<std::string>& names, int thumbH, const std::filesystem::path& file) {
    SpriteRegistry& reg = SpriteRegistry::Default();
    const int thumbW = 270, cols = 5;
    const int cellW = thumbW + 20, cellH = thumbH + 60;
    const int rows = (static_cast<int>(names.size()) + cols - 1) / cols;
    DrawList list;
    for (size_t i = 0; i < names.size(); ++i) {
        float x0 = static_cast<float>(static_cast<int>(i) % cols * cellW + 10), y0 = static_cast<float>(static_cast<int>(i) / cols * cellH + 10);
        SpriteId id = reg.Find(names[i]);
        Vec2 native = reg.NativeSize(id);
        float k = std::min(thumbW / native.x, thumbH / native.y);
        float pw = std::round(native.x * k), ph = std::round(native.y * k);
        list.AddImage(id, {x0 + (thumbW - pw) / 2, y0 + (thumbH - ph) / 2, pw, ph});
        if (native.y > native.x) {
            // What a 720 x 1280 screen shows when the picture covers it.
            float frameH = pw * 1280.f / 720.f, top = y0 + (thumbH - frameH) / 2;
            for (float y : {top, top + frameH - 2}) list.AddRect({x0, y, pw, 2}, Color(1, 1, 1, .8f));
        }
        list.AddText(names[i], {x0, y0 + thumbH + 6, static_cast<float>(thumbW), 36}, Caption(20, Color::FromRGBA8(30, 30, 40)));
    }
    return Sheet(list, cols * cellW + 10, rows * cellH + 10, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--screens") return ScreensMain(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: wordvesko-sheet OUTDIR | wordvesko-sheet --screens SHOTS OUTDIR\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::vector<std::string> sprites, backgrounds, banners;
    for (const auto& name : SpriteRegistry::Default().Names()) {
        if (name == kPlaceholderSprite) continue;
        (IsBackground(name) ? backgrounds : IsBanner(name) ? banners : sprites).push_back(name);
    }
    for (auto* v : {&sprites, &backgrounds, &banners}) std::sort(v->begin(), v->end());
    constexpr size_t kPerPage = 24;
    bool ok = ThumbnailSheet(backgrounds, 600, out / "backgrounds.png") && ThumbnailSheet(banners, 130, out / "banners.png");
    for (size_t first = 0, page = 1; ok && first < sprites.size(); first += kPerPage, ++page) {
        std::vector<std::string> part(sprites.begin() + static_cast<std::ptrdiff_t>(first),
                                      sprites.begin() + static_cast<std::ptrdiff_t>(std::min(sprites.size(), first + kPerPage)));
        ok = SpriteSheet(part, out / ("sprites-" + std::to_string(page) + ".png"));
    }
    if (!ok) {
        std::fprintf(stderr, "wordvesko-sheet: cannot write the sheets into %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%zu pictures, %zu backgrounds, %zu banners -> %s\n", sprites.size(), backgrounds.size(), banners.size(),
                out.string().c_str());
    return 0;
}

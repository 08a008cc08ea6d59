// Contact sheets of the screens the scenarios reach (scripts/screens): the numbered shots of
// every run are gathered, a screen seen before (the same picture give or take a moving cloud)
// is kept once, and the distinct ones are copied out and laid on sheets with their names.
#include "tools/sheet/ScreensSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/text/FontLibrary.h"

namespace fs = std::filesystem;

namespace {

// Lets unique_ptr free surfaces through SDL on every return path. The deleter isn't run for a null
// pointer, so a failed load needs no special care.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The grid has the 9:16 shape of an upright phone screen: a 720 x 1280 picture puts 20 x 20 pixels
// into each of the 2304 cells.
constexpr int kSigW = 36, kSigH = 64;

// Whatever the file's own format, the result has four bytes per pixel in the order R, G, B, A,
// which Signature relies on when it reads raw bytes. Null if either loading or converting fails.
Surface LoadRgba(const fs::path& file) {
    Surface loaded(IMG_Load(file.string().c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// A small box-averaged copy, compared to tell screens apart.
std::vector<float> Signature(SDL_Surface* s) {
    std::vector<float> sig(kSigW * kSigH * 3, 0.f);
    std::vector<int> count(kSigW * kSigH, 0);
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        // Since y stays below the height, the row stays below kSigH: with 1280 rows, y = 1279
        // gives 1279 * 64 / 1280 = 63. Columns work the same way.
        int sy = y * kSigH / s->h;
        for (int x = 0; x < s->w; ++x) {
            int sx = x * kSigW / s->w, cell = sy * kSigW + sx;
            // Rows are stepped by pitch, not by width * 4, because SDL may pad them.
            const uint8_t* p = px + y * s->pitch + x * 4;
            for (int c = 0; c < 3; ++c) sig[cell * 3 + c] += p[c];
            ++count[cell];
        }
    }
    SDL_UnlockSurface(s);
    // Turns sums into averages. A picture smaller than the grid leaves some cells without pixels;
    // the divisor of at least 1 keeps those at 0 instead of dividing by zero.
    for (int i = 0; i < kSigW * kSigH; ++i)
        for (int c = 0; c < 3; ++c) sig[i * 3 + c] /= std::max(1, count[i]);
    return sig;
}

// Mean difference per channel, and the share of cells that differ clearly: a dialog over the
// same screen changes a block of cells, a drifting cloud a little everywhere.
bool SameScreen(const std::vector<float>& a, const std::vector<float>& b) {
    // Both tests must pass. The mean over all 6912 values has to be below 2.5 of 255, and at most
    // 10 cells may differ by more than 40 summed over the three channels (2304 / 200 is 11).
    // Eleven cells off by 60 give a mean of only 0.1, yet count as a new screen. Both vectors must
    // have the same length, as those from Signature do.
    double sum = 0;
    int changed = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        float d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        sum += d;
        if (d > 40) ++changed;
    }
    return sum / double(a.size()) < 2.5 && changed < kSigW * kSigH / 200;
}

// Centres the text in the box. Text wider than the box starts at its left edge and is cut at the
// right, so it can't run into the next cell. Without a font the sheet simply goes without
// captions.
void Caption(SDL_Surface* sheet, const std::string& text, SDL_Rect box) {
    TTF_Font* font = eng::FontLibrary::Default().Get(18, true);
    if (!font) return;
    SDL_Color ink{40, 36, 60, 255};
    Surface line(TTF_RenderUTF8_Blended(font, text.c_str(), ink));
    if (!line) return;
    SDL_Rect src{0, 0, std::min(line->w, box.w), line->h};
    SDL_Rect dst{box.x + std::max(0, (box.w - line->w) / 2), box.y + (box.h - line->h) / 2, src.w, src.h};
    SDL_BlitSurface(line.get(), &src, sheet, &dst);
}

// Lays shots [first, last) out in rows of `cols`. The pictures are read twice, once to find the
// tallest thumbnail and once to draw, so just one is held in memory at a time. An empty range
// succeeds without writing a file.
bool WriteSheet(const std::vector<ScreenShot>& shots, size_t first, size_t last, int cols, int thumbW,
                const fs::path& file) {
    if (first >= last) return true;
    // Rounds up, so a part-filled last row still gets its space: 23 shots in 10 columns make 3
    // rows.
    int n = int(last - first), rows = (n + cols - 1) / cols;
    int thumbH = 0;
    for (size_t i = first; i < last; ++i) {
        Surface s = LoadRgba(shots[i].file);
        // Keeps the proportions: 720 x 1280 at a width of 160 becomes 284 high.
        if (s) thumbH = std::max(thumbH, int(std::lround(double(s->h) * thumbW / s->w)));
    }
    // Still zero means that no picture in the range could be read.
    if (thumbH == 0) return false;
    const int pad = 12, captionH = 28, cellW = thumbW + pad, cellH = thumbH + captionH + pad;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, cols * cellW + pad, rows * cellH + pad, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) return false;
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 238, 234, 244, 255));
    for (size_t i = first; i < last; ++i) {
        int k = int(i - first), x = pad + k % cols * cellW, y = pad + k / cols * cellH;
        Surface s = LoadRgba(shots[i].file);
        // An unreadable picture leaves its cell blank; the others keep their places because x and
        // y come from the index.
        if (!s) continue;
        int h = int(std::lround(double(s->h) * thumbW / s->w));
        SDL_Rect dst{x, y, thumbW, h};
        // Copies the pixels as they are; with blending on, transparent parts would mix with the
        // sheet's ground.
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
        SDL_BlitScaled(s.get(), nullptr, sheet.get(), &dst);
        // Placed below the tallest thumbnail rather than this one, so the captions of a row line
        // up.
        Caption(sheet.get(), shots[i].label, {x, y + thumbH + 2, thumbW, captionH - 4});
    }
    return IMG_SavePNG(sheet.get(), file.string().c_str()) == 0;
}

}  // namespace

// A folder that can't be opened gives an empty list, which ScreensMain reports.
std::vector<ScreenShot> GatherShots(const fs::path& shotsDir) {
    std::vector<ScreenShot> all;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(shotsDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".png") {
            // SHOTS/STORY/pN/NNN.png
            fs::path rel = fs::relative(it->path(), shotsDir, ec);
            // For alpha/p2/007.png the story is "alpha" and the part "p2", giving the label "alpha
            // p2/007".
            std::string story = rel.begin() != rel.end() ? rel.begin()->string() : rel.string();
            std::string part = rel.parent_path().filename().string();
            all.push_back({it->path(), story + " " + part + "/" + it->path().stem().string()});
        }
    // Directory iteration promises no order, and DistinctShots keeps the first of similar shots,
    // so sorting makes the choice repeatable.
    std::sort(all.begin(), all.end(), [](const ScreenShot& a, const ScreenShot& b) { return a.file < b.file; });
    return all;
}

// Compares each shot with every screen kept so far, not just the previous one, so returning to an
// earlier screen adds nothing. signatures[i] belongs to kept[i].
std::vector<ScreenShot> DistinctShots(const std::vector<ScreenShot>& shots) {
    std::vector<ScreenShot> kept;
    std::vector<std::vector<float>> signatures;
    for (const auto& shot : shots) {
        Surface s = LoadRgba(shot.file);
        if (!s) {
            std::fprintf(stderr, "wordvesko-sheet: cannot read %s: %s\n", shot.file.string().c_str(), IMG_GetError());
            continue;
        }
        auto sig = Signature(s.get());
        bool seen = std::any_of(signatures.begin(), signatures.end(), [&](const auto& o) { return SameScreen(sig, o); });
        if (seen) continue;
        signatures.push_back(std::move(sig));
        kept.push_back(shot);
    }
    return kept;
}

int ScreensMain(const fs::path& shotsDir, const fs::path& out) {
    std::error_code ec;
    auto all = GatherShots(shotsDir);
    if (all.empty()) {
        std::fprintf(stderr, "wordvesko-sheet: no shots under %s\n", shotsDir.string().c_str());
        return 1;
    }
    auto kept = DistinctShots(all);
    fs::path screens = out / "screens";
    // Cleared first, or a run with fewer screens would leave old pictures among the new. Creating
    // the folder again also creates `out`, which the sheets need.
    fs::remove_all(screens, ec);
    fs::create_directories(screens, ec);
    for (size_t i = 0; i < kept.size(); ++i) {
        // The slash in a label would be taken as a folder, so "alpha p2/007" is saved as
        // 001-alpha-p2-007.png.
        std::string name = kept[i].label;
        std::replace(name.begin(), name.end(), ' ', '-');
        std::replace(name.begin(), name.end(), '/', '-');
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "%03zu-", i + 1);
        fs::path copy = screens / (prefix + name + ".png");
        fs::copy_file(kept[i].file, copy, fs::copy_options::overwrite_existing, ec);
        // The caption gets the same number as the copied file, so a picture on a sheet can be
        // found in the folder.
        kept[i].label = prefix + kept[i].label;
    }
    // One sheet of everything, and pages of 20 at a size one can read.
    bool ok = WriteSheet(kept, 0, kept.size(), 10, 160, out / "contact-sheet.png");
    constexpr size_t kPerPage = 20;
    // Pages left by a longer earlier run would otherwise stay beside the new ones.
    for (const auto& old : fs::directory_iterator(out, ec))
        if (old.path().filename().string().rfind("contact-page-", 0) == 0) fs::remove(old.path(), ec);
    // Stops at the first page that fails. 45 screens make pages of 20, 20 and 5.
    for (size_t first = 0, page = 1; ok && first < kept.size(); first += kPerPage, ++page) {
        char name[32];
        std::snprintf(name, sizeof name, "contact-page-%02zu.png", page);
        ok = WriteSheet(kept, first, std::min(kept.size(), first + kPerPage), 5, 270, out / name);
    }
    if (!ok) {
        std::fprintf(stderr, "wordvesko-sheet: cannot write the contact sheets into %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%zu shots, %zu distinct screens -> %s\n", all.size(), kept.size(), (out / "contact-sheet.png").string().c_str());
    return 0;
}

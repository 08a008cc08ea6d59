// The game's pictures: SVG files and drawn shapes rasterised at the size they are shown, the
// names a player would have seen as the placeholder, radial fills cut with smooth edges, and
// the display face chosen per text.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/RadialFill.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Window.h"
#include "engine/text/FontLibrary.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

uint8_t AlphaAt(const SpriteImage& img, int x, int y) { return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3]; }

// Pixels of a row that are neither clear nor opaque: an antialiased edge has a few, a hard one none.
int SoftPixels(const SpriteImage& img, int y) {
    int n = 0;
    for (int x = 0; x < img.width; ++x) n += AlphaAt(img, x, y) > 8 && AlphaAt(img, x, y) < 247;
    return n;
}

// An asset root of its own with a "sprites" folder, put first among the roots for the test.
class AssetRoot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wv_vector_art_" + std::to_string(getpid()));
        fs::create_directories(dir / "sprites" / "Test");
        saved = Resources::Roots();
        Resources::Roots().insert(Resources::Roots().begin(), dir);
    }
    void TearDown() override {
        Resources::Roots() = saved;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    fs::path dir;
    std::vector<fs::path> saved;
};

const char* kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48" data-border="10 8 10 8">
  <ellipse cx="32" cy="24" rx="30" ry="22" fill="#ff0000"/>
</svg>)";

}  // namespace

TEST_F(AssetRoot, SvgPicturesAreNamedByPathAndDrawnSharpAtEverySize) {
    Write("sprites/Test/dot.svg", kDot);
    Write("sprites/Test/nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><circle r="3"/></svg>)");
    SpriteRegistry sprites;  // loads the folder as it starts
    SpriteId dot = sprites.Find("Test/dot");
    ASSERT_NE(dot, kNoSprite);
    EXPECT_TRUE(sprites.IsVector(dot));
    EXPECT_EQ(sprites.NativeSize(dot), (Vec2{64, 48}));
    const SpriteBorder& b = sprites.Info(dot)->border;
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 8);
    // Drawn again at each size: exact dimensions, opaque inside, clear corners, and an edge that
    // stays about one pixel soft however large the picture is shown.
    for (auto [w, h] : {std::pair{16, 12}, std::pair{64, 48}, std::pair{400, 300}, std::pair{200, 40}}) {
        SpriteImage img = sprites.RasterAt(dot, w, h);
        ASSERT_TRUE(img.Valid()) << w;
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        EXPECT_GT(AlphaAt(img, w / 2, h / 2), 240) << w;
        EXPECT_EQ(AlphaAt(img, 0, 0), 0) << w;
        EXPECT_EQ(img.rgba[(static_cast<size_t>(h / 2) * w + w / 2) * 4], 255) << "red inside";
        EXPECT_LE(SoftPixels(img, h / 2), 6) << w << ": the edge is blurred, not drawn at this size";
    }
    // A file without a size is refused with a log line; unknown names stay unknown.
    LogCapture log;
    EXPECT_EQ(sprites.LoadSvg((dir / "sprites/Test/nosize.svg").string(), "again"), sprites.Placeholder());
    EXPECT_EQ(sprites.LoadSvg("sprites/Test/missing.svg", "missing"), sprites.Placeholder());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(sprites.Find("Test/nosize"), kNoSprite);
}

TEST_F(AssetRoot, TheSizeIsReadFromTheRootElementHoweverItsAttributesAreWritten) {
    struct Case {
        const char* file;
        const char* svg;
        Vec2 size;
    };
    const Case cases[] = {
        {"quotes", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height=\"20\"><rect width=\"9\" height=\"9\"/></svg>", {40, 20}},
        {"spaces", "<svg\n  width = \"30\"\theight\n=\n\"12\" viewBox=\"0 0 99 99\"><circle r=\"3\"/></svg>", {30, 12}},
        // Only a whole attribute name counts, and only on the root element.
        {"lookalikes", "<svg stroke-width=\"7\" data-height=\"5\" viewBox=\"0 0 64 32\"><rect width=\"9\" height=\"9\"/></svg>", {64, 32}},
        {"units", "<?xml version=\"1.0\"?>\n<svg width=\"48px\" height=\"24.5px\"><circle r=\"3\"/></svg>", {48, 25}},
    };
    for (const Case& c : cases) Write(std::string("sprites/Test/") + c.file + ".svg", c.svg);
    SpriteRegistry sprites;
    for (const Case& c : cases) {
        SpriteId id = sprites.Find(std::string("Test/") + c.file);
        ASSERT_NE(id, kNoSprite) << c.file;
        EXPECT_EQ(sprites.NativeSize(id), c.size) << c.file;
    }
}

TEST(SpriteRegistry, NamesGetCouldNotFindAreRememberedForChecks) {
    SpriteRegistry sprites;
    LogCapture log;
    sprites.Find("probe_only");  // probing is silent and leaves no mark
    EXPECT_EQ(sprites.Get("no_such_picture"), sprites.Placeholder());
    sprites.Get("no_such_picture");
    sprites.Get("circle");
    EXPECT_EQ(sprites.Missing(), (std::set<std::string>{"no_such_picture"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    sprites.ClearMissing();
    EXPECT_TRUE(sprites.Missing().empty());
}

TEST(SpriteRegistry, DrawnShapesAreDrawnAgainAtTheSizeShown) {
    SpriteRegistry sprites;
    SpriteId circle = sprites.Find("circle");
    ASSERT_TRUE(sprites.IsVector(circle));
    for (int side : {24, 40, 300}) {
        SpriteImage img = sprites.RasterAt(circle, side, side);
        ASSERT_EQ(img.width, side);
        EXPECT_GT(AlphaAt(img, side / 2, side / 2), 250);
        EXPECT_EQ(AlphaAt(img, 0, 0), 0);
        EXPECT_LE(SoftPixels(img, side / 2), 4) << side;
    }
    // A bitmap has no vector source: it is resampled to the size asked for.
    SpriteImage px{2, 2, std::vector<uint8_t>(16, 255)};
    SpriteId bitmap = sprites.Add("bitmap", px);
    EXPECT_FALSE(sprites.IsVector(bitmap));
    EXPECT_EQ(sprites.RasterAt(bitmap, 8, 6).width, 8);
}

TEST(RadialFill, CutsTheFilledPartWithSmoothEdges) {
    SpriteImage plate{100, 100, std::vector<uint8_t>(100 * 100 * 4, 255)};
    struct Case {
        float fill, start;
        bool clockwise;
        Vec2 kept, cut;  // a pixel well inside the fill, one well outside
    };
    const Case cases[] = {
        {.25f, 0, true, {80, 20}, {20, 80}},    // from 12 o'clock to 3: the top-right quarter
        {.25f, 0, false, {20, 20}, {80, 20}},   // the other way: top-left
        {.25f, 180, true, {20, 80}, {80, 80}},  // from 6 o'clock clockwise: bottom-left
        {.75f, 90, true, {20, 20}, {80, 20}},   // from 3 o'clock, three quarters: all but the top-right
        {0, 0, true, {-1, -1}, {50, 10}},
        {1, 0, true, {50, 10}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SpriteImage out;
        CutRadial(plate, c.fill, c.start, c.clockwise, out);
        ASSERT_EQ(out.width, 100);
        if (c.kept.x >= 0) {
            EXPECT_EQ(AlphaAt(out, int(c.kept.x), int(c.kept.y)), 255) << c.fill << " " << c.start;
        }
        if (c.cut.x >= 0) {
            EXPECT_EQ(AlphaAt(out, int(c.cut.x), int(c.cut.y)), 0) << c.fill << " " << c.start;
        }
    }
    // A slanted cut is a ramp, not a step: an eighth ends at half past one, and a row above the
    // centre fades across that edge within a pixel or two.
    SpriteImage eighth;
    CutRadial(plate, .125f, 0, true, eighth);
    int soft = 0;
    for (int x = 50; x < 100; ++x) soft += AlphaAt(eighth, x, 20) > 8 && AlphaAt(eighth, x, 20) < 247;
    EXPECT_GE(soft, 1);
    EXPECT_LE(soft, 2);
}

TEST(RadialFill, ARingOnScreenHasNoStairSteps) {
    auto window = Window::Offscreen(384, 384);
    ASSERT_TRUE(window);
    SpriteRegistry sprites;
    FontLibrary fonts;
    Renderer renderer(window->Sdl(), sprites, fonts);
    DrawList list;
    // The ring drawn three times its native size, half filled: a row below the centre crosses
    // its rim on the right with the one-pixel soft edges of a picture drawn at this size.
    list.Add(FilledImage{sprites.Find("ring"), {0, 0, 384, 384}, Color::White(), .5f, FillMethod::Radial});
    renderer.BeginFrame(Color::Black());
    renderer.Draw(list);
    int soft = 0, hard = 0;
    for (int x = 192; x < 384; ++x) {
        float g = renderer.ReadPixel(x, 292).g;
        soft += g > .05f && g < .95f;
        hard += g >= .95f;
    }
    EXPECT_GT(hard, 0) << "the ring is there";
    EXPECT_LE(soft, 4) << "edges one pixel soft, not magnified texels";
    EXPECT_GE(soft, 2);
    EXPECT_LT(renderer.ReadPixel(20, 192).g, .05f) << "the left half is not filled";
}

TEST(Fonts, TitlesAndBodyTextsShareOneRoundedFamilyInItsWeights) {
    FontLibrary fonts;
    TTF_Font* faces[] = {fonts.Get(32, false), fonts.Get(32, true), fonts.Get(32, false, true),
                         fonts.Get(32, false, false, FontFamily::Display), fonts.Get(32, true, false, FontFamily::Display)};
    for (TTF_Font* f : faces) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::string(TTF_FontFaceFamilyName(f)).rfind("Quicksand", 0), 0u) << TTF_FontFaceFamilyName(f);
        // French and German letters are all in each weight, the sharp s and its capital too.
        for (uint16_t cp : {0x00E9, 0x00E8, 0x00EA, 0x00E0, 0x00E7, 0x00EE, 0x00F4, 0x00FB, 0x0153, 0x00AB, 0x00BB,
                            0x00E4, 0x00F6, 0x00FC, 0x00C4, 0x00D6, 0x00DC, 0x00DF, 0x1E9E, 0x2019, 0x20AC, 0x00A0})
            EXPECT_TRUE(TTF_GlyphIsProvided(f, cp)) << std::hex << cp;
    }
    EXPECT_STREQ(TTF_FontFaceStyleName(faces[1]), "Bold") << "bold is the family's own bold, not a drawn one";
    EXPECT_LT(fonts.Width("Wörter", 32, false), fonts.Width("Wörter", 32, true));
    // The narrow no-break space French writes before "!" has no glyph: it measures as a no-break space.
    EXPECT_EQ(fonts.Width("Prêt\u202f!", 32, false), fonts.Width("Prêt\u00a0!", 32, false));
    std::string spaced = "a\u202fb\u2009c";
    EXPECT_TRUE(UseDrawableSpaces(spaced));
    EXPECT_EQ(spaced, "a\u00a0b c");

    // Without the display file the body face stands in, with one log line.
    FontSettings s;
    s.displayPath = s.displayBoldPath = "/nonexistent/Round.ttf";
    FontLibrary missing(s);
    LogCapture log;
    EXPECT_NE(missing.Get(32, true, false, FontFamily::Display), nullptr);
    missing.Get(40, false, false, FontFamily::Display);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

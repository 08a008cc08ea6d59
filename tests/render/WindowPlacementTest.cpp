// Where the window opens: fitted to the display's free area, or back where the player left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/render/WindowPlacement.h"

using eng::WindowPlacement;
using eng::WindowRect;
namespace Placement = eng::Placement;

TEST(WindowPlacement, TheFirstWindowIsTheLargestPortraitOneTheFreeAreaTakes) {
    const struct {
        WindowRect usable, want;
    } cases[] = {
        {{0, 0, 1920, 1040}, {667, 0, 585, 1040}},      // a desktop less its panel
        {{0, 27, 1366, 741}, {475, 27, 416, 741}},      // a laptop, the bar at the top
        {{0, 0, 2560, 1600}, {920, 160, 720, 1280}},    // room to spare: the phone's own size
        {{1920, 0, 1080, 1920}, {2100, 320, 720, 1280}},  // a second, portrait display
        {{0, 0, 500, 1400}, {0, 256, 500, 888}},        // narrower than 9:16: the width decides
    };
    for (const auto& c : cases) {
        WindowRect got = Placement::FirstWindow(c.usable);
        EXPECT_EQ(got, c.want) << c.usable.w << "x" << c.usable.h << " -> " << got.x << "," << got.y << " " << got.w
                               << "x" << got.h;
        EXPECT_TRUE(c.usable.Contains(got));
    }
}

TEST(WindowPlacement, AStoredPlaceIsUsedOnlyWhileItLiesWholeOnADisplay) {
    const std::vector<WindowRect> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        WindowPlacement stored;
        bool usable;
    } cases[] = {
        {{{100, 50, 450, 800}, false}, true},
        {{{2000, 10, 600, 1000}, true}, true},    // on the second display, full screen
        {{{1700, 50, 450, 800}, false}, false},   // across the seam
        {{{5000, 50, 450, 800}, false}, false},   // a display that is gone
        {{{0, 0, 1920, 1200}, false}, false},     // taller than any display now
        {{{10, 10, 200, 300}, false}, false},     // below the smallest window
    };
    for (const auto& c : cases)
        EXPECT_EQ(Placement::Usable(c.stored, displays).has_value(), c.usable) << c.stored.rect.x << "," << c.stored.rect.y;
}

TEST(WindowPlacement, SavedAndReadBackAndABadFileIsNoPlace) {
    auto dir = std::filesystem::temp_directory_path() / ("wv-placement-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "window.json").string();
    WindowPlacement p{{12, 34, 450, 800}, true};
    ASSERT_TRUE(Placement::Save(file, p));
    EXPECT_EQ(Placement::Load(file), p);
    for (const char* bad : {"", "not json", "[1,2]", "{\"x\":1,\"y\":2}", "{\"width\":\"wide\",\"height\":800}"}) {
        std::ofstream(file) << bad;
        EXPECT_FALSE(Placement::Load(file)) << bad;
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(Placement::Load(file));  // never saved: nothing, quietly
    std::filesystem::remove_all(dir);
}

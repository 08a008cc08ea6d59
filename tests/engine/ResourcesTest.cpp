/*
 * Checks how a resource name is turned into text: root folders are searched in list order, several
 * extensions are tried, and registered providers are asked before the files. The fixture swaps the
 * global root list for two scratch folders; its tests write files with Put and read them back
 * through Load, TryLoad or FindFile. Roots and providers are shared by the whole program, so they
 * are reset before and after each of those tests. The DataFolders tests do without the fixture and
 * check how the root list follows from the executable's path and an optional setting.
 */
#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Res = eng::Resources;

namespace {
// Two scratch roots in place of the asset folders; the real ones come back afterwards.
struct ResourcesTest : ::testing::Test {
    ScratchDir dir;
    std::filesystem::path a = dir / "a", b = dir / "b";
    std::vector<std::filesystem::path> saved;
    void SetUp() override {
        saved = Res::Roots();
        Res::Roots() = {a, b};
        // A provider left over from another test would be asked before the files written here, so
        // both ends of a test clear them.
        Res::ClearProviders();
    }
    void TearDown() override {
        Res::Roots() = saved;
        Res::ClearProviders();
    }
    // Neither the roots nor their subfolders exist beforehand, so this relies on WriteFile making
    // the missing parent folders. ASSERT_TRUE returns only from Put: a failed write marks the test
    // as failed, but the test body goes on.
    void Put(const std::filesystem::path& root, const std::string& rel, const std::string& text) {
        ASSERT_TRUE(eng::Files::WriteFile(root / rel, text));
    }
};
}  // namespace

TEST_F(ResourcesTest, RootsAreSearchedInOrder) {
    Put(a, "Levels/L1.txt", "from a");
    Put(b, "Levels/L1.txt", "from b");
    Put(b, "Levels/L2.json", "only b");
    EXPECT_EQ(Res::Load("Levels/L1"), "from a");
    EXPECT_EQ(Res::Load("Levels/L2"), "only b");
    EXPECT_EQ(Res::FindFile("Levels/L1.txt"), a / "Levels/L1.txt");
    // Roots() hands out the list itself, so a new order counts from the very next lookup; an
    // earlier answer for the same name must not be reused.
    Res::Roots() = {b, a};
    EXPECT_EQ(Res::Load("Levels/L1"), "from b");
}

TEST_F(ResourcesTest, ExtensionsAreTriedInOrder) {
    Put(a, "x", "bare");
    Put(a, "x.txt", "txt");
    Put(a, "y.json", "json");
    Put(a, "y.bytes", "bytes");
    // The explicit length keeps the zero byte; built from the literal alone, the string would be
    // empty.
    Put(a, "z.bytes", std::string("\0\1", 2));
    std::filesystem::create_directories(a / "w");  // a folder is not a resource
    Put(a, "w.txt", "w");
    EXPECT_EQ(Res::Load("x"), "bare");
    // With no bare y and no y.txt, the .json file wins over .bytes.
    EXPECT_EQ(Res::Load("y"), "json");
    EXPECT_EQ(Res::Load("z"), std::string("\0\1", 2));
    // The bare name matches the folder w first, so the search has to pass over it and go on to
    // w.txt.
    EXPECT_EQ(Res::Load("w"), "w");
}

// A provider is given the whole resource path, prefix included. An empty optional passes the
// question on, first to the next shorter matching prefix and then to the files.
TEST_F(ResourcesTest, ProvidersServeTheirPrefixLongestFirst) {
    Put(a, "English/World_0/plain.txt", "from file");
    std::vector<std::string> asked;
    Res::RegisterProvider("English/", [&](const std::string& p) -> std::optional<std::string> {
        asked.push_back("short:" + p);
        if (p == "English/World_0/plain") return std::nullopt;  // not in the pack: files answer
        return "pack";
    });
    Res::RegisterProvider("English/World_1/", [&](const std::string& p) -> std::optional<std::string> {
        asked.push_back("long:" + p);
        return std::nullopt;
    });
    EXPECT_EQ(Res::Load("English/World_1/Level_3"), "pack");
    // Both prefixes match. The longer one is asked first although it was registered last, and its
    // empty answer lets the shorter one reply.
    EXPECT_EQ(asked, (std::vector<std::string>{"long:English/World_1/Level_3", "short:English/World_1/Level_3"}));
    EXPECT_EQ(Res::Load("English/World_0/plain"), "from file");
    EXPECT_FALSE(Res::TryLoad("French/anything"));

    Res::ClearProviders();
    EXPECT_FALSE(Res::TryLoad("English/World_1/Level_3"));
}

TEST_F(ResourcesTest, MissingResourceLogsOnceAndProbingIsQuiet) {
    eng::LogCapture cap;
    EXPECT_FALSE(Res::Load("Nope/Level_1"));
    EXPECT_EQ(cap.Entries().size(), 1u);
    EXPECT_TRUE(cap.Contains("Nope/Level_1"));
    cap.Clear();
    // The same miss gives the same empty result here but no log entry, so code that expects a miss
    // can probe with TryLoad.
    EXPECT_FALSE(Res::TryLoad("Nope/Level_1"));
    EXPECT_FALSE(Res::FindFile("Nope/Level_1.txt"));
    EXPECT_TRUE(cap.Entries().empty());
}

TEST_F(ResourcesTest, PathsNeverLeaveTheRoots) {
    // This file lies beside the roots, so "../secret" plus ".txt" would really reach it if the
    // dots were followed. The refusals below are therefore more than files not found.
    Put(dir.Path(), "secret.txt", "private");
    Put(a, "ok/v1..2.txt", "dots in a name are fine");
    int providerCalls = 0;
    // The empty string is a prefix of every path, so the counter would move if a refused path got
    // as far as the providers.
    Res::RegisterProvider("", [&](const std::string&) -> std::optional<std::string> {
        ++providerCalls;
        return std::nullopt;
    });
    for (std::string bad : std::vector<std::string>{"../secret", "ok/../../secret", "..", (dir / "secret").string(), "/etc/passwd", ""}) {
        // A new capture for each path, so that a refusal logged for one cannot satisfy the check
        // for the next.
        eng::LogCapture cap;
        EXPECT_FALSE(Res::Load(bad)) << bad;
        EXPECT_FALSE(Res::FindFile(bad + ".txt")) << bad;
        EXPECT_TRUE(cap.Contains("refused")) << bad;
    }
    EXPECT_EQ(providerCalls, 0);
    // Two dots inside a name are ordinary characters; they are refused only where they form a path
    // part of their own.
    EXPECT_EQ(Res::Load("ok/v1..2"), "dots in a name are fine");
}

// Where the shipped data is found from the executable's own place: an install, a build folder,
// a test program deep in the build folder, a moved prefix, and the WV_DATA_DIR fallback.
TEST(DataFolders, FoundNextToTheExecutableThenFromTheSetting) {
    ScratchDir dir;
    namespace fs = std::filesystem;
    auto mark = [&](const fs::path& folder) {
        ASSERT_TRUE(eng::Files::WriteFile(folder / Res::DATA_MARKER, "key\ten\n"));
    };
    const fs::path prefix = dir / "opt/wv", build = dir / "build", moved = dir / "elsewhere/wv";
    mark(prefix / "share/wordvesko");
    mark(build / "assets");
    fs::create_directories(dir / "empty/bin");
    fs::create_directories(build / "share/wordvesko");  // no marker: not a data folder
    mark(dir / "extra");
    fs::create_directories(moved.parent_path());
    // Copied after the marker was written, so the moved prefix carries its own. The original
    // prefix still exists, and the moved case must not find that one.
    fs::copy(prefix, moved, fs::copy_options::recursive);

    // The table keeps bare pointers from c_str(), so these strings have to live as long as it
    // does.
    const std::string extra = (dir / "extra").string(), missing = (dir / "missing").string();
    struct Case {
        fs::path exe;
        const char* setting;
        std::vector<fs::path> want;
    } cases[] = {
        {prefix / "bin/wordvesko", nullptr, {prefix / "share/wordvesko"}},
        {moved / "bin/wordvesko", nullptr, {moved / "share/wordvesko"}},
        {build / "app/wordvesko", nullptr, {build / "assets"}},
        {build / "tests/dict/dict_tests", nullptr, {build / "assets"}},
        {build / "app/wordvesko", extra.c_str(), {build / "assets", dir / "extra"}},
        {dir / "empty/bin/wordvesko", extra.c_str(), {dir / "extra"}},
        {dir / "empty/bin/wordvesko", missing.c_str(), {}},
        {dir / "empty/bin/wordvesko", "", {}},
    };
    // The executables are never created; only their paths matter. build/app and build/tests/dict
    // both lead to build/assets, so the search climbs more than one level. A usable setting adds
    // its folder after the one already found, while an empty or missing one adds nothing.
    for (auto& c : cases) EXPECT_EQ(Res::DataFoldersFor(c.exe, c.setting), c.want) << c.exe << " " << (c.setting ? c.setting : "-");
}

TEST(DataFolders, TheRunningProgramFindsTheBuildFolder) {
    // This test program lives in the build folder; the staged data is there, not in the sources.
    auto roots = Res::DataFolders();
    // ASSERT and not EXPECT, because front() on an empty vector is undefined.
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), std::filesystem::path(WV_BINARY_DIR) / "assets");
    // FindFile looks through the global root list and not the local one, so this also depends on
    // the fixture above having put that list back.
    EXPECT_TRUE(Res::FindFile("localisation/ui_text.tsv"));
}

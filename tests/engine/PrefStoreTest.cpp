#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "ScratchDir.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

using eng::PrefStore;

namespace {
PrefStore& P() { return PrefStore::Instance(); }

struct PrefStoreTest : ::testing::Test {
    ScratchDir dir;
    std::filesystem::path file = dir / "prefs.db";
    void SetUp() override { PrefStore::ResetForTests(); }
    void TearDown() override { PrefStore::ResetForTests(); }
    void Reopen() {
        PrefStore::ResetForTests();
        PrefStore::Open(file);
    }
};

// Runs `body` in a forked process and gives its exit code.
int InChild(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

const std::string kTrickyKey = "k'); DROP TABLE prefs; --";
}  // namespace

TEST_F(PrefStoreTest, TypedEntries) {
    P().SetInt("i", 7);
    P().SetFloat("f", 2.5f);
    P().SetString("s", "text");
    EXPECT_EQ(P().GetInt("i"), 7);
    EXPECT_EQ(P().GetFloat("f"), 2.5f);
    EXPECT_EQ(P().GetString("s"), "text");
    EXPECT_EQ(P().TypeOf("i"), PrefStore::Type::Int);
    EXPECT_EQ(P().TypeOf("f"), PrefStore::Type::Float);
    EXPECT_EQ(P().TypeOf("s"), PrefStore::Type::String);
    EXPECT_EQ(P().TypeOf("none"), PrefStore::Type::None);

    // Absent keys give the default; entries of another type give the default, or "" as text.
    EXPECT_EQ(P().GetInt("none", 5), 5);
    EXPECT_EQ(P().GetString("none", "d"), "d");
    EXPECT_EQ(P().GetString("i", "d"), "");
    EXPECT_EQ(P().GetString("f", "d"), "");
    EXPECT_EQ(P().GetInt("s", 9), 9);
    EXPECT_EQ(P().GetFloat("i", 1.5f), 1.5f);

    P().SetString("i", "now text");  // a set replaces whatever type was there
    EXPECT_EQ(P().TypeOf("i"), PrefStore::Type::String);
    EXPECT_EQ(P().GetInt("i", -1), -1);

    EXPECT_EQ(P().Keys(), (std::vector<std::string>{"f", "i", "s"}));
    P().DeleteKey("f");
    EXPECT_FALSE(P().HasKey("f"));
    EXPECT_TRUE(P().HasKey("s"));
    P().DeleteAll();
    EXPECT_TRUE(P().Keys().empty());
}

TEST_F(PrefStoreTest, ValuesSurviveAProcessRestart) {
    int rc = InChild([&] {
        PrefStore::Open(file);
        P().SetInt("min", INT_MIN);
        P().SetInt("max", INT_MAX);
        P().SetFloat("tenth", 0.1f);
        P().SetFloat("neg", -1e30f);
        P().SetString("utf8", "Größe ✓ 日本");
        P().SetString("empty", "");
        P().SetString("nul", std::string("a\0b", 3));
        P().SetString(kTrickyKey, "v'\"");
        P().SetInt("gone", 1);
        P().DeleteKey("gone");
        P().SetInt("unsaved", 1);
        _exit(P().Save() ? 0 : 3);  // "unsaved" is set before Save, so it is saved too
    });
    ASSERT_EQ(rc, 0);
    PrefStore::Open(file);
    EXPECT_EQ(P().GetInt("min"), INT_MIN);
    EXPECT_EQ(P().GetInt("max"), INT_MAX);
    EXPECT_EQ(P().GetFloat("tenth"), 0.1f);
    EXPECT_EQ(P().GetFloat("neg"), -1e30f);
    EXPECT_EQ(P().GetString("utf8"), "Größe ✓ 日本");
    EXPECT_TRUE(P().HasKey("empty"));
    EXPECT_EQ(P().GetString("empty", "d"), "");
    EXPECT_EQ(P().GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(P().GetString(kTrickyKey), "v'\"");
    EXPECT_FALSE(P().HasKey("gone"));
    EXPECT_EQ(P().TypeOf("max"), PrefStore::Type::Int);
    EXPECT_EQ(P().TypeOf("tenth"), PrefStore::Type::Float);
}

TEST_F(PrefStoreTest, OnlySavedChangesReachTheFile) {
    PrefStore::Open(file);
    P().SetInt("a", 1);
    P().SetInt("b", 2);
    ASSERT_TRUE(P().Save());
    P().SetInt("a", 10);  // never saved
    Reopen();
    EXPECT_EQ(P().GetInt("a"), 1);

    P().DeleteKey("a");
    ASSERT_TRUE(P().Save());
    Reopen();
    EXPECT_FALSE(P().HasKey("a"));
    EXPECT_TRUE(P().HasKey("b"));

    P().DeleteAll();
    P().SetString("after", "x");
    ASSERT_TRUE(P().Save());
    Reopen();
    EXPECT_EQ(P().Keys(), std::vector<std::string>{"after"});
}

TEST_F(PrefStoreTest, CloseSavesForQuit) {
    PrefStore::Open(file);
    P().SetInt("coins", 250);
    PrefStore::Close();
    EXPECT_TRUE(PrefStore::File().empty());
    PrefStore::Open(file);
    EXPECT_EQ(P().GetInt("coins"), 250);
}

TEST_F(PrefStoreTest, NormalExitWithoutCloseStillSaves) {
    ASSERT_EQ(InChild([&] {
                  eng::Log::SetEcho(false);
                  PrefStore::Open(file);
                  P().SetInt("coins", 77);
                  std::exit(0);
              }),
              0);
    PrefStore::Open(file);
    EXPECT_EQ(P().GetInt("coins"), 77);
}

TEST_F(PrefStoreTest, OpeningAnotherFileSavesTheFirst) {
    PrefStore::Open(file);
    P().SetInt("first", 1);
    PrefStore::Open(dir / "other.db");
    EXPECT_FALSE(P().HasKey("first"));
    PrefStore::Open(file);
    EXPECT_EQ(P().GetInt("first"), 1);
}

TEST_F(PrefStoreTest, BrokenStoreIsMovedAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
    } cases[] = {
        {"garbage", [](auto& f) { eng::Files::WriteFile(f, std::string(5000, 'x')); }},
        {"not a database header",
         [](auto& f) { eng::Files::WriteFile(f, std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f')); }},
        {"truncated",
         [](auto& f) {
             Sql(f, "PRAGMA page_size=1024; CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                    "i+1 FROM n WHERE i<2000) INSERT INTO t SELECT randomblob(100) FROM n;");
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"foreign table", [](auto& f) { Sql(f, "CREATE TABLE prefs(name TEXT, data BLOB)"); }},
        {"directory in the way", [](auto& f) { std::filesystem::create_directories(f / "sub"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir d;
        auto f = d / "prefs.db";
        c.spoil(f);
        eng::LogCapture cap;
        PrefStore::ResetForTests();
        PrefStore::Open(f);
        EXPECT_TRUE(cap.Contains("moved aside"));
        EXPECT_EQ(PrefStore::File(), f);
        EXPECT_TRUE(P().Keys().empty());

        int moved = 0;
        for (auto& e : std::filesystem::directory_iterator(d.Path()))
            moved += e.path().filename().string().starts_with("prefs.db.corrupt-");
        EXPECT_EQ(moved, 1);

        // The fresh store works.
        P().SetInt("k", 4);
        ASSERT_TRUE(P().Save());
        PrefStore::ResetForTests();
        PrefStore::Open(f);
        EXPECT_EQ(P().GetInt("k"), 4);
    }
}

// One damaged page of a store with many entries: the entries on it are lost, every other one is
// read back into a fresh file, and the damaged file stays beside it.
TEST_F(PrefStoreTest, ADamagedPageLosesOnlyTheEntriesOnIt) {
    constexpr int kEntries = 3000;
    PrefStore::Open(file);
    for (int i = 0; i < kEntries; ++i)
        P().SetString("key" + std::to_string(i), "enciphered-looking value " + std::string(60, char('A' + i % 26)));
    ASSERT_TRUE(P().Save());
    PrefStore::Close();
    PrefStore::ResetForTests();
    Sql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
    // Garbage over one page of entries in the middle of the file (pages of 4096 bytes; a page of
    // the table's rows starts with the type byte 13).
    {
        auto size = std::filesystem::file_size(file);
        ASSERT_GT(size, 40u * 4096);
        std::string bytes = eng::Files::ReadFile(file).value();
        size_t page = size / 4096 / 2;
        while (page * 4096 < size && bytes[page * 4096] != 13) ++page;
        ASSERT_LT(page * 4096, size);
        for (size_t i = 0; i < 4096; ++i) bytes[page * 4096 + i] = char(0xA5 ^ (i * 7));
        ASSERT_TRUE(eng::Files::WriteFile(file, bytes));
    }
    eng::LogCapture cap;
    PrefStore::Open(file);
    EXPECT_TRUE(PrefStore::LastOpen().damaged);
    EXPECT_TRUE(cap.Contains("read back into a fresh store"));
    const size_t kept = P().Keys().size();
    EXPECT_EQ(PrefStore::LastOpen().salvaged, kept);
    EXPECT_GE(kept, size_t(kEntries - 60)) << "more than one page of entries lost";
    EXPECT_LT(kept, size_t(kEntries)) << "the damaged page was not in the table";
    for (const std::string& key : P().Keys())
        EXPECT_EQ(P().GetString(key), "enciphered-looking value " + std::string(60, char('A' + std::stoi(key.substr(3)) % 26)));
    EXPECT_TRUE(std::filesystem::exists(PrefStore::LastOpen().aside));

    // The salvage is on disk in a sound file, not only in memory.
    PrefStore::ResetForTests();
    PrefStore::Open(file);
    EXPECT_FALSE(PrefStore::LastOpen().damaged);
    EXPECT_EQ(P().Keys().size(), kept);
}

TEST_F(PrefStoreTest, AnUnreadableEntryIsDroppedAndTheRestKept) {
    PrefStore::Open(file);
    P().SetInt("good", 1);
    P().SetString("s", "x");
    ASSERT_TRUE(P().Save());
    PrefStore::ResetForTests();
    Sql(file,
        "INSERT INTO prefs VALUES('bad-int', 1, 'abc'); INSERT INTO prefs VALUES('huge', 1, 99999999999);"
        "INSERT INTO prefs VALUES('odd-type', 42, 1);");
    eng::LogCapture cap;
    PrefStore::Open(file);
    EXPECT_FALSE(cap.Contains("moved aside"));
    EXPECT_TRUE(cap.Contains("bad-int"));
    EXPECT_EQ(P().Keys(), (std::vector<std::string>{"good", "s"}));
}

// Another process holding the store's lock fails a save at once instead of stalling play; the
// changes wait in memory and the frame loop's retry saves them once the lock goes.
TEST_F(PrefStoreTest, ALockedStoreKeepsTheChangesAndSavesThemWhenFree) {
    PrefStore::Open(file);
    P().SetInt("coins", 5);
    ASSERT_TRUE(P().Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    P().SetInt("coins", 6);
    {
        eng::LogCapture cap;
        EXPECT_FALSE(P().Save(/*fold*/ true));
        EXPECT_TRUE(cap.Contains("locked by another process"));
        EXPECT_TRUE(PrefStore::Unsaved());
        P().SetInt("coins", 7);
        EXPECT_FALSE(P().Save());
        EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1) << "one line per lock, not one per save";
        PrefStore::RetrySave();  // still locked: nothing lost, nothing written
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    PrefStore::RetrySave();
    EXPECT_FALSE(PrefStore::Unsaved());
    // The retry kept the fold the first save asked for: the file alone holds the change.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal") && std::filesystem::file_size(file.string() + "-wal") > 0);
    Reopen();
    EXPECT_EQ(P().GetInt("coins"), 7);
}

// A store that fails to open without being damaged is never set aside: not for a full disk, and
// the log never claims a move that did not happen.
TEST_F(PrefStoreTest, AStoreThatFailsToOpenOnAFullDiskIsLeftAsItIs) {
    PrefStore::Open(file);
    P().SetString("progress", std::string(3000, 'p'));
    PrefStore::Close();
    PrefStore::ResetForTests();
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    const auto before = eng::Files::ReadFile(file);
    // A file size limit stands in for the full disk; the child cannot make the store's side files.
    int code = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        eng::LogCapture cap;
        eng::Log::SetEcho(false);
        PrefStore::Open(file);
        if (!PrefStore::File().empty()) _exit(10);  // it cannot have opened for writing
        if (cap.Contains("moved aside") || cap.Contains("set aside")) _exit(11);
        if (!cap.Contains("left as it is")) _exit(12);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(eng::Files::ReadFile(file), before);
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.db.corrupt-")) << e.path();
    Reopen();
    EXPECT_EQ(P().GetString("progress"), std::string(3000, 'p'));
}

TEST_F(PrefStoreTest, StoreThatCannotBeCreatedStaysInMemoryAndSaysSo) {
    eng::Files::WriteFile(dir / "blocker", "a file where the folder should be");
    eng::LogCapture cap;
    PrefStore::Open(dir / "blocker" / "prefs.db");
    EXPECT_TRUE(cap.Contains("memory only"));
    P().SetInt("k", 1);
    EXPECT_EQ(P().GetInt("k"), 1);
    EXPECT_FALSE(P().Save());
}

// The store's file alone holds the save once the log is folded back (at close and at the save
// points that ask for it), and damage to the log or its index costs no more than what the
// damaged file itself held, with a log line whenever something is set aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "ScratchDir.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/SqliteFiles.h"

using eng::PrefStore;
namespace fs = std::filesystem;

namespace {
PrefStore& P() { return PrefStore::Instance(); }

constexpr int kFolded = 10, kLogged = 20;

struct PrefStoreLogTest : ::testing::Test {
    ScratchDir dir;
    fs::path file = dir / "prefs.db";
    fs::path log = dir / "prefs.db-wal";
    void SetUp() override { PrefStore::ResetForTests(); }
    void TearDown() override { PrefStore::ResetForTests(); }

    // A game that dies with commits in its log: kFolded entries saved with a fold, then kLogged
    // more, one commit each, that only the log holds.
    void DieWithCommitsInTheLog() {
        pid_t pid = fork();
        if (pid == 0) {
            eng::Log::SetEcho(false);
            PrefStore::ResetForTests();
            PrefStore::Open(file);
            for (int i = 0; i < kFolded; ++i) P().SetString("folded" + std::to_string(i), std::string(300, 'f'));
            if (!P().Save(/*fold*/ true)) _exit(2);
            for (int i = 0; i < kLogged; ++i) {
                P().SetString("logged" + std::to_string(i), std::string(300, 'l'));
                if (!P().Save()) _exit(3);
            }
            _exit(0);  // no close: the log stays as a kill leaves it
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_GT(fs::file_size(log), 32u * 1024) << "the log should hold the unfolded commits";
    }
    int Count(const std::string& prefix, int n) {
        int c = 0;
        for (int i = 0; i < n; ++i) c += P().HasKey(prefix + std::to_string(i));
        return c;
    }
    bool Aside(const std::string& name) {
        for (auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().starts_with(name + ".corrupt-")) return true;
        return false;
    }
};
}  // namespace

TEST_F(PrefStoreLogTest, TheFileAloneHoldsTheStoreAfterCloseAndAfterAFoldingSave) {
    PrefStore::Open(file);
    for (int i = 0; i < 100; ++i) {
        P().SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(P().Save());
    }
    ScratchDir copy;
    auto fileAlone = [&] {
        fs::remove_all(copy.Path());
        fs::create_directories(copy.Path());
        fs::copy_file(file, copy / "prefs.db");
    };
    // A save that folds leaves nothing in the log while the store stays open.
    ASSERT_TRUE(P().Save(/*fold*/ true));
    fileAlone();
    PrefStore::Close();
    PrefStore::ResetForTests();
    PrefStore::Open(copy / "prefs.db");
    EXPECT_EQ(P().Keys().size(), 100u);
    EXPECT_EQ(P().GetInt("k99"), 99);

    // Close folds too, and removes the log.
    PrefStore::ResetForTests();
    PrefStore::Open(file);
    P().SetInt("late", 1);
    PrefStore::Close();
    EXPECT_FALSE(fs::exists(log));
    fileAlone();
    PrefStore::ResetForTests();
    PrefStore::Open(copy / "prefs.db");
    EXPECT_EQ(P().Keys().size(), 101u);
}

// Damage to each of the store's side files, on the files a killed game leaves: what was folded
// into the store file is never lost; the log's own commits go only as far as the damage took them.
TEST_F(PrefStoreLogTest, DamageToTheLogCostsNoMoreThanTheLog) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> spoil;
        int loggedKept;   // -1: some but not all (the ones before the damage)
        bool setAside;    // a damaged log is set aside with a log line
    } cases[] = {
        {"untouched", [](auto&) {}, kLogged, false},
        {"zero-length log", [](auto& d) { fs::resize_file(d / "prefs.db-wal", 0); }, 0, false},
        {"log of random bytes",
         [](auto& d) {
             std::string junk(70000, '\0');
             for (size_t i = 0; i < junk.size(); ++i) junk[i] = char((i * 2654435761u) >> 13);
             eng::Files::WriteFile(d / "prefs.db-wal", junk);
         },
         0, true},
        {"a frame in the middle garbled",
         [](auto& d) {
             std::string bytes = eng::Files::ReadFile(d / "prefs.db-wal").value();
             size_t frame = 24 + 4096, at = 32 + 6 * frame + 24;
             for (size_t i = 0; i < 200; ++i) bytes[at + i] = char(bytes[at + i] ^ 0x5a);
             eng::Files::WriteFile(d / "prefs.db-wal", bytes);
         },
         -1, true},
        {"log cut in a frame", [](auto& d) { fs::resize_file(d / "prefs.db-wal", fs::file_size(d / "prefs.db-wal") - 1000); },
         -1, false},
        {"log is a folder",
         [](auto& d) {
             fs::remove(d / "prefs.db-wal");
             fs::create_directories(d / "prefs.db-wal" / "x");
         },
         0, true},
        {"index of random bytes", [](auto& d) { eng::Files::WriteFile(d / "prefs.db-shm", std::string(32768, '\x3c')); },
         kLogged, false},
        {"index removed", [](auto& d) { fs::remove(d / "prefs.db-shm"); }, kLogged, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        PrefStore::ResetForTests();
        DieWithCommitsInTheLog();
        c.spoil(dir.Path());
        eng::LogCapture cap;
        PrefStore::Open(file);
        ASSERT_EQ(PrefStore::File(), file);
        EXPECT_EQ(Count("folded", kFolded), kFolded) << "what the store file held was lost";
        const int kept = Count("logged", kLogged);
        if (c.loggedKept >= 0) {
            EXPECT_EQ(kept, c.loggedKept);
        } else {
            EXPECT_GT(kept, 0);
            EXPECT_LT(kept, kLogged);
            for (int i = 0; i < kept; ++i) EXPECT_TRUE(P().HasKey("logged" + std::to_string(i))) << "not a prefix";
        }
        EXPECT_EQ(PrefStore::LastOpen().damaged, c.setAside);
        EXPECT_EQ(Aside("prefs.db-wal"), c.setAside);
        EXPECT_EQ(cap.Contains("is damaged"), c.setAside);
        EXPECT_FALSE(Aside("prefs.db")) << "the store file itself was set aside";
        // What the open kept is in the store file now, and the store goes on saving.
        P().SetInt("after", 1);
        PrefStore::Close();
        PrefStore::ResetForTests();
        PrefStore::Open(file);
        EXPECT_EQ(Count("logged", kLogged), kept);
        EXPECT_EQ(P().GetInt("after"), 1);
        EXPECT_FALSE(PrefStore::LastOpen().damaged);
    }
}

// SQLite drops a log that stands beside an empty store file; an emptied store is damage, said
// as such, with the files kept aside rather than silently starting a new player.
TEST_F(PrefStoreLogTest, AnEmptiedStoreFileBesideItsLogIsSetAsideAndSaid) {
    DieWithCommitsInTheLog();
    fs::resize_file(file, 0);
    eng::LogCapture cap;
    PrefStore::Open(file);
    EXPECT_TRUE(PrefStore::LastOpen().damaged);
    EXPECT_TRUE(PrefStore::LastOpen().fresh);
    EXPECT_TRUE(cap.Contains("empty beside its log"));
    EXPECT_TRUE(Aside("prefs.db"));
    EXPECT_TRUE(fs::exists(PrefStore::LastOpen().aside.string() + "-wal")) << "the log went aside with its store";
    EXPECT_EQ(PrefStore::File(), file);
}

TEST(SqliteFiles, OnlyDamageCountsAsDamage) {
    struct {
        int code;
        bool damage;
    } cases[] = {
        {SQLITE_OK, false},      {SQLITE_FULL, false},    {SQLITE_IOERR_WRITE, false}, {SQLITE_CANTOPEN, false},
        {SQLITE_READONLY, false}, {SQLITE_BUSY, false},   {SQLITE_LOCKED, false},      {SQLITE_PERM, false},
        {SQLITE_PROTOCOL, false}, {SQLITE_READONLY_RECOVERY, false}, {SQLITE_BUSY_RECOVERY, false},
        {SQLITE_CORRUPT, true},  {SQLITE_NOTADB, true},   {SQLITE_ERROR, true},        {SQLITE_FORMAT, true},
    };
    for (auto& c : cases) EXPECT_EQ(eng::SqliteFiles::IsDamage(c.code), c.damage) << sqlite3_errstr(c.code);
}

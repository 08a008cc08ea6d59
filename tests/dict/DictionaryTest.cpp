// The dictionary database at run time: the packaged words with the player's own marks, the marks
// of older full copies carried over, look-ups in the current language, found-word marks on
// worker tasks, counts, and damaged or missing files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "foundation/CPlayerPrefs.h"
#include "puzzle/WordListController.h"
#include "tests/dict/DictFixture.h"

namespace {

class Dictionary : public DictFixture {};

}  // namespace

TEST_F(Dictionary, FirstStartReadsThePackagedWordsAndKeepsOnlyTheMarksInTheDataFolder) {
    Package({"cat", "dog", "tree"});
    eng::PrefStore::Open(data / "prefs.db");
    eng::LogCapture log;
    auto* dm = Start();
    EXPECT_FALSE(std::filesystem::exists(DbFile())) << "no copy of the word tables per player";
    EXPECT_TRUE(dm->DicDataService()->HasPackagedWords());
    EXPECT_TRUE(log.Contains("[SQLite] DETECT USER NEW-> Create SQLite DB"));
    EXPECT_FALSE(log.Contains("Create DB done")) << "nothing is rebuilt";
    EXPECT_TRUE(log.Contains("[SQLite] Final PATH: " + StoreFile().string()));
    EXPECT_TRUE(CPlayerPrefs::GetBool("first_init_dictionary", false));
    EXPECT_EQ(dm->GetNumAllWord(0), 3);
    auto tree = dm->DicDataService()->GetWordEN("tree");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Id, 3);
    EXPECT_EQ(tree->State, 0);
    EXPECT_EQ(tree->IdWorld, -1);
    for (auto t : {"WordEN", "WordFR", "WordDE"}) EXPECT_TRUE(dm->DicDataService()->TableExists(t)) << t;
    EXPECT_FALSE(dm->DicDataService()->TableExists("WordEN' OR '1'='1"));

    bool claim = false;
    SetCursor(1, 2, 3);
    dm->CheckExtraWordByLanguage("TREE", claim);
    EXPECT_TRUE(claim);
    Settle();
    // Quitting closes the connection: the store's log is folded back, the folder stays small.
    eng::Engine::Instance().SendQuit();
    EXPECT_FALSE(dm->CheckContainDictionaryByLanguage("cat"));
    Settle();
    EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + "-wal"));
    EXPECT_LT(std::filesystem::file_size(StoreFile()), 64u * 1024);
    dm->node()->DestroyImmediate();

    log.Clear();
    dm = Start();
    EXPECT_FALSE(log.Contains("DETECT USER NEW"));
    tree = dm->DicDataService()->GetWordEN("tree");
    ASSERT_TRUE(tree);
    EXPECT_EQ((std::vector{tree->Id, tree->State, tree->IdWorld, tree->IdSubWorld, tree->IdLevel}),
              (std::vector{3, 1, 1, 2, 3}));
    EXPECT_EQ(dm->GetWordPass(0), 1);
    dm->node()->DestroyImmediate();

    // Preferences wiped (the developer panel's clear-all): English marks go, French ones stay,
    // and the flag is on disk at once, so a crash before the next save cannot forget more.
    dm = Start();
    SetLanguage(1);
    dm->CheckExtraWordCheat("chat", 0, 0, 1).get();
    dm->node()->DestroyImmediate();
    CPlayerPrefs::DeleteAll();
    CPlayerPrefs::Save();
    dm = Start();
    EXPECT_EQ(dm->GetWordPass(0), 0);
    EXPECT_EQ(dm->GetWordPass(1), 1);
    eng::PrefStore::ResetForTests();
    eng::PrefStore::Open(data / "prefs.db");
    EXPECT_TRUE(CPlayerPrefs::GetBool("first_init_dictionary", false));
}

TEST_F(Dictionary, AReturningPlayersMarksCarryOverFromTheOldCopyWhichThenGoes) {
    Package({"cat", "dog", "tree"}, {"chat", "été"}, {"katze", "größe"});
    CPlayerPrefs::SetBool("first_init_dictionary", true);
    for (bool inWal : {false, true}) {
        SCOPED_TRACE(inWal ? "marks in the copy's log" : "marks in the copy");
        OldCopy({{"WordEN", "dog", 0, 3, 5}, {"WordFR", "été", 1, 0, 2}, {"WordDE", "größe", 2, 4, 9}}, inWal);
        eng::LogCapture log;
        auto* dm = Start();
        EXPECT_TRUE(log.Contains("carried over 3 found words"));
        EXPECT_FALSE(std::filesystem::exists(DbFile()));
        EXPECT_FALSE(std::filesystem::exists(DbFile().string() + "-wal"));
        auto* ds = dm->DicDataService();
        auto dog = ds->GetWordEN("dog");
        EXPECT_EQ((std::vector{dog->State, dog->IdWorld, dog->IdSubWorld, dog->IdLevel}), (std::vector{1, 0, 3, 5}));
        EXPECT_EQ(ds->GetWordEN("cat")->State, 0);
        EXPECT_EQ(ds->GetWordFR("été")->IdLevel, 2);
        EXPECT_EQ(ds->GetWordDE("größe")->IdSubWorld, 4);
        bool claim = true;
        dm->CheckExtraWordByLanguage("DOG", claim);
        EXPECT_FALSE(claim) << "found before the update is found still";
        dm->node()->DestroyImmediate();
        Settle();
        std::filesystem::remove(StoreFile());
    }
}

TEST_F(Dictionary, ADamagedOrEmptyOldCopyNeitherCrashesNorLosesTheRestOfTheProgress) {
    Package({"cat", "dog"});
    CPlayerPrefs::SetBool("first_init_dictionary", true);
    CPlayerPrefs::SetInt("coins", 340);
    {  // marks already in the store from an earlier start
        auto* dm = Start();
        dm->CheckExtraWordCheat("cat", 1, 1, 1).get();
        dm->node()->DestroyImmediate();
        Settle();
    }
    struct Case {
        const char* what;
        std::string bytes;
        bool movedAside;
    };
    const Case cases[] = {
        {"not a database", "this is not a database, just some bytes that look nothing like one", true},
        {"empty file", "", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Files::WriteFile(DbFile(), c.bytes);
        eng::LogCapture log;
        auto* dm = Start();
        EXPECT_EQ(log.Contains("is damaged"), c.movedAside);
        EXPECT_TRUE(dm->CheckContainDictionaryByLanguage("dog"));
        EXPECT_EQ(dm->DicDataService()->GetWordEN("cat")->State, 1);
        EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 340);
        EXPECT_FALSE(std::filesystem::exists(DbFile()));
        dm->node()->DestroyImmediate();
        Settle();
    }
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(data))
        if (e.path().filename().string().starts_with("dictionary.db.corrupt-")) ++aside;
    EXPECT_EQ(aside, 1);

    // A damaged store of marks goes aside too, and a new one starts.
    eng::Files::WriteFile(StoreFile(), "garbage, not a store");
    eng::LogCapture log;
    auto* dm = Start();
    EXPECT_TRUE(log.Contains("moved aside"));
    EXPECT_FALSE(dm->DicDataService()->InMemory());
    bool claim = false;
    dm->CheckExtraWordByLanguage("cat", claim);
    EXPECT_TRUE(claim);
}

// Damage to one store never resets another: a preference store that comes up empty or damaged
// by itself keeps the found words, where a deliberate wipe (above) forgets the English ones.
TEST_F(Dictionary, FoundWordsOutliveALostPreferenceStore) {
    Package({"cat", "dog"});
    eng::PrefStore::Open(data / "prefs.db");
    auto* dm = Start();
    dm->CheckExtraWordCheat("cat", 0, 0, 1).get();
    dm->node()->DestroyImmediate();
    Settle();
    struct Case {
        const char* what;
        std::function<void()> lose;
    } cases[] = {
        {"store removed", [&] { std::filesystem::remove(data / "prefs.db"); }},
        {"store of garbage", [&] { eng::Files::WriteFile(data / "prefs.db", std::string(5000, 'x')); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::PrefStore::Close();
        eng::PrefStore::ResetForTests();
        c.lose();
        eng::PrefStore::Open(data / "prefs.db");
        ASSERT_FALSE(CPlayerPrefs::GetBool("first_init_dictionary", false));
        eng::LogCapture log;
        dm = Start();
        EXPECT_EQ(dm->GetWordPass(0), 1);
        EXPECT_TRUE(log.Contains("found words are kept"));
        EXPECT_TRUE(CPlayerPrefs::GetBool("first_init_dictionary", false));
        dm->node()->DestroyImmediate();
        Settle();
    }
}

// A healthy store of marks that fails to open (the disk is full: its log's index cannot be
// made) stays where it is, and the log never says it moved.
TEST_F(Dictionary, AStoreOfMarksThatFailsToOpenIsNeverSetAside) {
    Package({"cat", "dog"});
    auto* dm = Start();
    dm->CheckExtraWordCheat("cat", 0, 0, 1).get();
    Settle();
    // Copied while open: the mark is in the store's log, which needs its index to be read.
    auto staging = base / "staging";
    std::filesystem::create_directories(staging);
    std::filesystem::copy_file(StoreFile(), staging / "store");
    std::filesystem::copy_file(StoreFile().string() + "-wal", staging / "store-wal");
    dm->node()->DestroyImmediate();
    Settle();
    std::filesystem::remove(StoreFile());
    std::filesystem::copy_file(staging / "store", StoreFile());
    std::filesystem::copy_file(staging / "store-wal", StoreFile().string() + "-wal");
    std::filesystem::remove(StoreFile().string() + "-shm");

    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        eng::LogCapture log;
        auto* child = Start();
        if (!child->DicDataService()->InMemory()) _exit(10);
        if (log.Contains("moved aside") || log.Contains("set aside")) _exit(11);
        if (!log.Contains("left as it is")) _exit(12);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (auto& e : std::filesystem::directory_iterator(data))
        EXPECT_FALSE(e.path().filename().string().find(".corrupt-") != std::string::npos) << e.path();
    dm = Start();
    EXPECT_FALSE(dm->DicDataService()->InMemory());
    EXPECT_EQ(dm->GetWordPass(0), 1);
}

TEST_F(Dictionary, LookUpsFollowTheCurrentLanguageAndIgnoreCaseAndSpaces) {
    Package({"cat", "ox"});
    auto* dm = Start();
    struct Case {
        int lang;
        const char* word;
        bool found;
    };
    const Case cases[] = {
        {0, "cat", true},  {0, "CAT", true},   {0, " Cat\t", true}, {0, "ox", true},   {0, "x", false},
        {0, "", false},    {0, "   ", false},  {0, "dog", false},   {0, "chat", false}, {1, "chat", true},
        {1, "ÉTÉ", true},  {1, "cat", false},  {2, "GRÖSSE", false}, {2, "GRÖẞE", true}, {2, "Katze", true},
        {0, "cat' OR '1'='1", false},
    };
    for (auto& c : cases) {
        SetLanguage(c.lang);
        EXPECT_EQ(dm->CheckContainDictionaryByLanguage(c.word), c.found) << c.lang << " " << c.word;
    }
    EXPECT_EQ(DictionaryText::Upper("été œuf größe"), "ÉTÉ ŒUF GRÖßE");
}

TEST_F(Dictionary, AWordIsClaimedOnceAndMarkedWithTheCursorOfItsFirstFind) {
    Package({"cat", "dog", "a"});
    auto* dm = Start();
    SetCursor(0, 4, 7);
    bool claim = true;
    dm->CheckExtraWordByLanguage("a", claim);
    EXPECT_FALSE(claim);
    dm->CheckExtraWordByLanguage("Cat", claim);
    EXPECT_TRUE(claim);
    // Before the worker's write has landed a second check must not claim it again.
    dm->CheckExtraWordByLanguage("CAT", claim);
    EXPECT_FALSE(claim);
    Settle();
    EXPECT_EQ(dm->PendingMarks(), 0);
    SetCursor(2, 0, 0);
    dm->CheckExtraWordByLanguage("cat", claim);
    EXPECT_FALSE(claim);
    dm->CheckExtraWordByLanguage("zebra", claim);
    EXPECT_FALSE(claim);
    Settle();
    auto cat = dm->DicDataService()->GetWordEN("cat");
    EXPECT_EQ((std::vector{cat->State, cat->IdWorld, cat->IdSubWorld, cat->IdLevel}), (std::vector{1, 0, 4, 7}));

    // French keeps its own marks.
    SetLanguage(1);
    dm->CheckExtraWordByLanguage("CHAT", claim);
    EXPECT_TRUE(claim);
    Settle();
    EXPECT_EQ(dm->GetWordPass(1), 1);
    EXPECT_EQ(dm->GetWordPass(0), 1);
    EXPECT_EQ(dm->GetWordPass(2), 0);
    // Ids other than 1 and 2 count the English table.
    EXPECT_EQ(dm->GetNumAllWord(7), 3);
    EXPECT_EQ(dm->GetNumAllWord(-1), 3);
    EXPECT_EQ(dm->GetNumAllWord(2), 2);
}

TEST_F(Dictionary, FoundListIsOrderedByWordAndAutoSolveMarksThroughItsTask) {
    Package({"bee", "ant", "cow", "dog"});
    auto* dm = Start();
    std::vector<std::shared_future<void>> marks;
    for (auto w : {"dog", "ANT", "cow"}) marks.push_back(dm->CheckExtraWordCheat(w, 3, 1, 2));
    for (auto& m : marks) m.get();
    dm->CheckExtraWordCheat("x", 0, 0, 0).get();  // complete at once
    for (auto w : {"dog", "ANT", "cow"}) dm->CheckExtraWordCheat(w, 9, 9, 9).get();  // already found: unchanged
    Settle();
    auto desc = dm->DicDataService()->GetListWordPassEN(TypeOrder::DESC);
    auto asc = dm->DicDataService()->GetListWordPassEN(TypeOrder::ASC);
    std::vector<std::string> d, a;
    for (auto& r : desc) d.push_back(r.Word);
    for (auto& r : asc) a.push_back(r.Word);
    EXPECT_EQ(d, (std::vector<std::string>{"dog", "cow", "ant"}));
    EXPECT_EQ(a, (std::vector<std::string>{"ant", "cow", "dog"}));
    EXPECT_EQ(desc[0].IdWorld, 3);
    EXPECT_EQ(desc[0].IdLevel, 2);

    auto* store = dm->node()->AddComponent<WordListController>();
    auto pass = store->GetListWordPass();
    ASSERT_EQ(pass.size(), 3u);
    EXPECT_EQ(pass[0], WordModel("dog", false, 2, 1, 3));
    SetLanguage(2);
    EXPECT_TRUE(store->GetListWordPass().empty());
}

TEST_F(Dictionary, WithoutThePackagedFileEnglishComesFromTheWordList) {
    eng::Files::WriteFile(assets / "Dictionary" / "Dictionary_EN.txt", "  |cat|dog|\n");
    eng::LogCapture log;
    auto* dm = Start();
    EXPECT_TRUE(log.Contains("[SQLite] no packaged dictionary"));
    EXPECT_TRUE(log.Contains("[SQLite] Create DB done: EN=2"));
    EXPECT_FALSE(dm->DicDataService()->HasPackagedWords());
    EXPECT_TRUE(dm->CheckContainDictionaryByLanguage("dog"));
    // Tables missing from the file: no rows, no indexes, no crash; one log line, not one per word.
    SetLanguage(1);
    log.Clear();
    bool claim = true;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(dm->CheckContainDictionaryByLanguage("chat"));
        dm->CheckExtraWordByLanguage("chat", claim);
        EXPECT_FALSE(claim);
    }
    EXPECT_EQ(dm->GetNumAllWord(1), 0);
    EXPECT_LE(log.Count(eng::LogLevel::Warning), 2);
    dm->CheckExtraWordCheat("chat", 0, 0, 0).get();

    // English marks are kept across starts all the same.
    SetLanguage(0);
    dm->CheckExtraWordByLanguage("cat", claim);
    EXPECT_TRUE(claim);
    Settle();
    dm->node()->DestroyImmediate();
    dm = Start();
    EXPECT_EQ(dm->GetWordPass(0), 1);

    // No list either: one empty English row, and the flag is still set.
    dm->node()->DestroyImmediate();
    std::filesystem::remove(assets / "Dictionary" / "Dictionary_EN.txt");
    eng::PrefStore::ResetForTests();
    log.Clear();
    dm = Start();
    EXPECT_TRUE(log.Contains("Error Load dic: path=Dictionary/Dictionary_EN"));
    EXPECT_TRUE(log.Contains("[SQLite] Create DB done: EN=1"));
    EXPECT_EQ(dm->GetNumAllWord(0), 1);
    EXPECT_TRUE(dm->DicDataService()->GetWordEN(""));
    EXPECT_FALSE(dm->CheckContainDictionaryByLanguage("cat"));
    EXPECT_TRUE(CPlayerPrefs::GetBool("first_init_dictionary", false));
}

TEST_F(Dictionary, WorkerMarksShareTheConnectionWithMainThreadLookUpsAndOutliveTheManager) {
    std::vector<std::string> words;
    for (int i = 0; i < 120; ++i) words.push_back("w" + std::to_string(1000 + i));
    Package(words);
    auto* dm = Start();
    int claimed = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        bool claim = false;
        dm->CheckExtraWordByLanguage(words[i], claim);
        claimed += claim;
        if (i % 3 == 0) dm->CheckExtraWordCheat(words[(i * 7) % (i + 1)], 5, 5, 5);  // words already claimed
        EXPECT_TRUE(dm->CheckContainDictionaryByLanguage(words[(i * 13) % words.size()]));
    }
    EXPECT_EQ(claimed, 120);
    // The component goes while writes are still under way; they finish on the shared connection.
    dm->node()->DestroyImmediate();
    Settle();
    dm = Start();
    EXPECT_EQ(dm->GetWordPass(0), 120);
}

TEST_F(Dictionary, UnusableDataFolderRunsThisSessionOnAnInMemoryEnglishDictionary) {
    Package({"cat", "dog"});
    eng::Files::WriteFile(base / "plain_file", "x");
    eng::Files::SetDataDir(base / "plain_file" / "data");  // a folder that can never be made
    eng::LogCapture log;
    auto* dm = Start();
    EXPECT_TRUE(dm->DicDataService()->InMemory());
    EXPECT_TRUE(log.Contains("in-memory"));
    EXPECT_TRUE(dm->CheckContainDictionaryByLanguage("dog"));
    bool claim = false;
    dm->CheckExtraWordByLanguage("dog", claim);
    EXPECT_TRUE(claim);
    Settle();
    EXPECT_EQ(dm->GetWordPass(0), 1);
    // The real store's first start is still owed.
    EXPECT_FALSE(CPlayerPrefs::GetBool("first_init_dictionary", false));
}

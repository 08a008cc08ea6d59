#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "ScratchDir.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace Files = eng::Files;

namespace {
// Everything in the folder other than the named files (a temp file left behind shows up here).
std::vector<std::string> Others(const std::filesystem::path& dir, std::initializer_list<std::string> known) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        auto name = e.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
    }
    return out;
}
}  // namespace

TEST(Files, WriteThenReadIsByteExact) {
    ScratchDir dir;
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += char(i);
    std::string big(3 << 20, '\0');
    std::mt19937 rng(7);
    for (auto& c : big) c = char(rng());
    for (const std::string& bytes : {std::string(), allBytes, std::string("a\0b\r\n", 5), big, std::string("x")}) {
        // Each write replaces the last one exactly, also when it is shorter.
        ASSERT_TRUE(Files::WriteFile(dir / "f.bin", bytes));
        auto back = Files::ReadFile(dir / "f.bin");
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == bytes) << "size " << bytes.size() << " read back as " << back->size();
    }
    EXPECT_TRUE(Others(dir.Path(), {"f.bin"}).empty());
}

TEST(Files, WriteCreatesMissingFolders) {
    ScratchDir dir;
    auto f = dir / "a/b/c.txt";
    ASSERT_TRUE(Files::WriteFile(f, "deep"));
    EXPECT_EQ(Files::ReadFile(f), "deep");
}

TEST(Files, MissingFileIsNulloptWithoutNoise) {
    ScratchDir dir;
    eng::LogCapture cap;
    EXPECT_FALSE(Files::ReadFile(dir / "nope"));
    EXPECT_FALSE(Files::ReadFile(dir / "no/such/folder/file"));
    EXPECT_TRUE(cap.Entries().empty());
}

TEST(Files, ReadingAFolderIsLoggedNotFatal) {
    ScratchDir dir;
    eng::LogCapture cap;
    EXPECT_FALSE(Files::ReadFile(dir.Path()));
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1);
}

TEST(Files, FailedWriteKeepsTheOldFile) {
    ScratchDir dir;
    // A folder where the file should go.
    std::filesystem::create_directories(dir / "taken/inner");
    {
        eng::LogCapture cap;
        EXPECT_FALSE(Files::WriteFile(dir / "taken", "new"));
        EXPECT_TRUE(cap.Contains("write failed"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken/inner"));

    // A file where the folder should be.
    ASSERT_TRUE(Files::WriteFile(dir / "plain", "old"));
    EXPECT_FALSE(Files::WriteFile(dir / "plain/child.txt", "new"));
    EXPECT_EQ(Files::ReadFile(dir / "plain"), "old");

    // The disk fills up mid-write: the old content must survive whole. A file size limit stands in
    // for a full disk; it runs in a child so the limit cannot touch the test process.
    const std::string old(4096, 'o');
    ASSERT_TRUE(Files::WriteFile(dir / "save.json", old));
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        eng::Log::SetEcho(false);
        _exit(Files::WriteFile(dir / "save.json", std::string(100000, 'n')) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write claimed success";
    EXPECT_EQ(Files::ReadFile(dir / "save.json"), old);
    EXPECT_TRUE(Others(dir.Path(), {"taken", "plain", "save.json"}).empty()) << "temp file left behind";
}

TEST(Files, WriteIntoReadOnlyFolderFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ScratchDir dir;
    ASSERT_TRUE(Files::WriteFile(dir / "f", "old"));
    chmod(dir.Path().c_str(), 0500);
    EXPECT_FALSE(Files::WriteFile(dir / "f", "new"));
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(Files::ReadFile(dir / "f"), "old");
}

TEST(Files, AppendAddsToTheEnd) {
    ScratchDir dir;
    auto f = dir / "log/record.jsonl";
    ASSERT_TRUE(Files::AppendFile(f, "one\n"));
    ASSERT_TRUE(Files::AppendFile(f, "two\n"));
    EXPECT_EQ(Files::ReadFile(f), "one\ntwo\n");
    EXPECT_FALSE(Files::AppendFile(dir.Path(), "x"));
}

TEST(Files, DataDirIsCreatedOnDemand) {
    ScratchDir dir;
    auto before = Files::DataDir();
    Files::SetDataDir(dir / "data");
    EXPECT_EQ(Files::DataDir(), dir / "data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));

    // A relative folder is taken from the working folder once, as the game starts.
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    Files::SetDataDir("rel/data");
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(Files::DataDir().is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(Files::DataDir(), dir / "rel" / "data"));
    Files::SetDataDir(before);
}

// Kills a writer process with SIGKILL at random moments of Save() and checks that the store it
// leaves behind is always whole: exactly the state before that save or after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "ScratchDir.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

using eng::PrefStore;

namespace {
constexpr int kEntries = 300;  // of each type; big enough that a save spans many pages

struct Msg {
    int32_t save;  // the number of the save
    int32_t done;  // 0: about to call Save(), 1: Save() returned
    int64_t micros;
};

std::string Text(int k) { return "save " + std::to_string(k) + std::string(150, char('a' + k % 26)); }

// Save k writes k into every entry; "even" exists only after even saves, and every fifth save
// starts from DeleteAll, so deletes share the transaction too.
void WriteState(int k) {
    auto& p = PrefStore::Instance();
    if (k % 5 == 0) p.DeleteAll();
    for (int j = 0; j < kEntries; ++j) {
        p.SetInt("i" + std::to_string(j), k);
        p.SetFloat("f" + std::to_string(j), float(k) + 0.5f);
        p.SetString("s" + std::to_string(j), Text(k));
    }
    if (k % 2 == 0) p.SetInt("even", k);
    else p.DeleteKey("even");
    p.SetInt("round", k);
}

[[noreturn]] void Writer(const std::filesystem::path& file, int fd) {
    eng::Log::SetEcho(false);
    PrefStore::ResetForTests();
    PrefStore::Open(file);
    int k = PrefStore::Instance().GetInt("round", 0);
    for (;;) {
        WriteState(++k);
        Msg start{k, 0, 0};
        if (write(fd, &start, sizeof start) != sizeof start) _exit(5);
        auto t0 = std::chrono::steady_clock::now();
        bool ok = PrefStore::Instance().Save();
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
        Msg done{k, 1, int64_t(us.count())};
        if (!ok || write(fd, &done, sizeof done) != sizeof done) _exit(4);
    }
}

// The whole store must read as the state after save `k` (0: nothing saved yet).
::testing::AssertionResult HoldsState(int k) {
    auto& p = PrefStore::Instance();
    if (k == 0)
        return p.Keys().empty() ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "entries before the first save";
    size_t expected = 3 * kEntries + 1 + (k % 2 == 0);
    if (p.Keys().size() != expected) return ::testing::AssertionFailure() << p.Keys().size() << " entries";
    for (int j = 0; j < kEntries; ++j) {
        auto n = std::to_string(j);
        if (p.GetInt("i" + n, -1) != k || p.GetFloat("f" + n, -1) != float(k) + 0.5f ||
            p.GetString("s" + n) != Text(k))
            return ::testing::AssertionFailure() << "entry " << j << " is not from save " << k;
    }
    if ((k % 2 == 0) != p.HasKey("even") || (k % 2 == 0 && p.GetInt("even") != k))
        return ::testing::AssertionFailure() << "\"even\" does not match save " << k;
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(PrefStoreCrash, KilledDuringSaveLeavesTheStateBeforeOrAfter) {
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    std::mt19937 rng(std::random_device{}());
    double meanSaveUs = 2000;  // refined from what the writer reports
    int killedInSave = 0, rounds = 0, sawAfter = 0, sawBefore = 0;

    while (killedInSave < 60 && rounds < 400) {
        ++rounds;
        PrefStore::ResetForTests();  // no open handle may cross the fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(file, fds[1]);
        }
        close(fds[1]);

        // Let the writer reach its 1st to 3rd save of this round, then kill it somewhere inside it.
        int target = std::uniform_int_distribution<int>(1, 3)(rng);
        int starts = 0, lastSave = -1;
        bool lastDone = false;
        Msg m;
        auto readMsg = [&] {
            if (read(fds[0], &m, sizeof m) != sizeof m) return false;
            lastSave = m.save;
            lastDone = m.done;
            if (m.done) meanSaveUs = meanSaveUs * 0.9 + double(m.micros) * 0.1;
            else ++starts;
            return true;
        };
        while (starts < target && readMsg()) {
        }
        auto delay = std::uniform_real_distribution<double>(0, meanSaveUs * 1.2)(rng);
        std::this_thread::sleep_for(std::chrono::microseconds(int64_t(delay)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, exit " << WEXITSTATUS(status);
        while (readMsg()) {
        }
        close(fds[0]);
        ASSERT_GT(lastSave, 0);

        eng::LogCapture cap;
        PrefStore::Open(file);
        ASSERT_EQ(cap.Count(eng::LogLevel::Error), 0) << "round " << rounds << ": store was not intact";
        ASSERT_EQ(cap.Count(eng::LogLevel::Warning), 0);
        int found = PrefStore::Instance().GetInt("round", 0);
        if (lastDone) {
            ASSERT_EQ(found, lastSave) << "round " << rounds;
        } else {
            ++killedInSave;
            ASSERT_TRUE(found == lastSave || found == lastSave - 1)
                << "round " << rounds << ": save " << lastSave << " was running, store holds " << found;
            (found == lastSave ? sawAfter : sawBefore)++;
        }
        ASSERT_TRUE(HoldsState(found)) << "round " << rounds;
    }
    PrefStore::ResetForTests();
    std::printf("%d rounds, %d killed inside Save() (%d left the state before, %d after), mean save %.0f us\n",
                rounds, killedInSave, sawBefore, sawAfter, meanSaveUs);
    EXPECT_GE(killedInSave, 50);
}

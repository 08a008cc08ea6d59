#include "engine/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL_thread.h>

#include "engine/Log.h"

namespace eng::MainThread {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::mutex g_taskMutex;
std::condition_variable g_taskCv;
int g_running = 0;

// An exception must not escape into the frame loop or kill a worker thread.
void RunGuarded(const std::function<void()>& fn, const char* where) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string("[MainThread] ") + where + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string("[MainThread] ") + where + ": unknown exception");
    }
}
}  // namespace

void Post(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

void Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_queue);
    }
    for (auto& fn : batch)
        if (fn) RunGuarded(fn, "posted function");
}

int Pending() {
    std::lock_guard lock(g_mutex);
    return int(g_queue.size());
}

void RunTask(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(g_taskMutex);
        ++g_running;
    }
    std::thread([work = std::move(work), done = std::move(done)]() mutable {
        if (work) RunGuarded(work, "task");
        work = nullptr;  // what it holds is let go before anyone waiting hears it finished
        // SDL keeps per-thread state (its error text) for threads it did not start and frees it
        // only when told; a task that decoded a broken clip would otherwise leave it behind.
        SDL_TLSCleanup();
        if (done) Post(std::move(done));
        std::lock_guard lock(g_taskMutex);
        --g_running;
        g_taskCv.notify_all();
    }).detach();
}

void WaitForTasks() {
    std::unique_lock lock(g_taskMutex);
    g_taskCv.wait(lock, [] { return g_running == 0; });
}

}  // namespace eng::MainThread

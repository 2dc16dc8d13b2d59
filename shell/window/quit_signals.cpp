// What every system's catcher of quit signals shares: whether one came, and the waker of the window's loop.
#include "shell/window/quit_signals.h"

#include <atomic>
#include <mutex>

namespace krast {

namespace {

std::atomic<bool> caught{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
std::mutex wakerMutex;
std::function<void()> waker;  // under wakerMutex

}  // namespace

void NoteQuitSignal() {
    caught.store(true);
}

void CallQuitSignalWaker() {
    std::lock_guard lock(wakerMutex);
    if (waker) waker();
}

bool QuitSignalCaught() {
    return caught.load();
}

void SetQuitSignalWaker(std::function<void()> wake) {
    std::lock_guard lock(wakerMutex);
    waker = std::move(wake);
}

}  // namespace krast

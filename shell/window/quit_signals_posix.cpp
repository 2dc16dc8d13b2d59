// Closing the terminal (SIGHUP), Ctrl+\ (SIGQUIT), Ctrl+C and SIGTERM end the windowed game as Ctrl+Q does.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include "shell/window/quit_signals.h"

namespace krast {

namespace {

std::atomic<bool> caught{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// A handler may do next to nothing: it writes a byte to a pipe, and a thread of its own, asleep on the
// other end at no cost, calls the waker.
int pipeEnds[2] = {-1, -1};
std::mutex wakerMutex;
std::function<void()> waker;  // under wakerMutex

void OnQuitSignal(int) {
    const int savedErrno = errno;
    caught.store(true);
    const char byte = 1;
    if (pipeEnds[1] >= 0) [[maybe_unused]]
        const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void CallWakerOnEachByte() {
    for (;;) {
        char byte;
        const ssize_t got = read(pipeEnds[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        std::lock_guard lock(wakerMutex);
        if (waker) waker();
    }
}

}  // namespace

void CatchQuitSignals() {
    static std::once_flag pipeMade;
    std::call_once(pipeMade, [] {
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);  // a full pipe drops the byte, never blocks the handler
        std::thread(CallWakerOnEachByte).detach();
    });
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalCaught() {
    return caught.load();
}

void SetQuitSignalWaker(std::function<void()> wake) {
    std::lock_guard lock(wakerMutex);
    waker = std::move(wake);
}

}  // namespace krast

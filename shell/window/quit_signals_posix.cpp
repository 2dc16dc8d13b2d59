// Closing the terminal (SIGHUP), Ctrl+\ (SIGQUIT), Ctrl+C and SIGTERM end the windowed game as Ctrl+Q does.
#include <atomic>
#include <csignal>

#include "shell/window/quit_signals.h"

namespace krast {

namespace {

std::atomic<bool> caught{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnQuitSignal(int) {
    caught.store(true);
}

}  // namespace

void CatchQuitSignals() {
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

}  // namespace krast

// Closing the terminal (SIGHUP), Ctrl+\ (SIGQUIT), Ctrl+C and SIGTERM end the windowed game as Ctrl+Q does.
#include <pthread.h>

#include <csignal>
#include <mutex>
#include <thread>

#include "shell/window/quit_signals.h"

namespace krast {

namespace {

constexpr int kQuitSignals[] = {SIGHUP, SIGQUIT, SIGINT, SIGTERM};

sigset_t QuitSignals() {
    sigset_t quits;
    sigemptyset(&quits);
    for (int signal : kQuitSignals) sigaddset(&quits, signal);
    return quits;
}

// A child started by a library (a speech service) begins with the signals a program expects.
void UnblockQuitSignals() {
    const sigset_t quits = QuitSignals();
    pthread_sigmask(SIG_UNBLOCK, &quits, nullptr);
}

// Only for a thread started before the signals were blocked, which would otherwise end the program at once.
void OnQuitSignal(int) {
    NoteQuitSignal();
}

// The one thread that takes the quit signals, asleep at no cost until one comes.
void WaitForQuitSignals() {
    const sigset_t quits = QuitSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&quits, &signal) != 0) return;
        NoteQuitSignal();
        CallQuitSignalWaker();
    }
}

}  // namespace

void CatchQuitSignals() {
    static std::once_flag waiterStarted;
    std::call_once(waiterStarted, [] {
        // Blocked on this thread and on every thread started from now on (they inherit it), the
        // libraries' included, and taken by sigwait on a thread of their own: a handler run on whichever
        // thread the system picks could be deferred for ever (the thread sanitizer runs a handler only
        // when the thread leaves a call, and a restarted read never does), and the game would not end.
        const sigset_t quits = QuitSignals();
        pthread_sigmask(SIG_BLOCK, &quits, nullptr);
        pthread_atfork(nullptr, nullptr, UnblockQuitSignals);
        std::thread(WaitForQuitSignals).detach();
    });
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

}  // namespace krast

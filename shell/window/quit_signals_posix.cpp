// Closing the terminal (SIGHUP), Ctrl+\ (SIGQUIT), Ctrl+C and SIGTERM end the windowed game as Ctrl+Q does.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include "shell/window/quit_signals.h"

namespace krast {

namespace {

// A handler may do next to nothing: it writes a byte to a pipe, and a thread of its own, asleep on the
// other end at no cost, calls the waker.
int pipeEnds[2] = {-1, -1};

void OnQuitSignal(int) {
    const int savedErrno = errno;
    NoteQuitSignal();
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
        CallQuitSignalWaker();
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

}  // namespace krast

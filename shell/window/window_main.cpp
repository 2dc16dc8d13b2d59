// The windowed game: the window host running the game thread, with a demo watched or recorded.
#include "shell/window/window_main.h"

#include <cstdio>
#include <memory>

#include "shell/window/demo_session.h"
#include "shell/window/sdl_window_host.h"

namespace krast {

int RunWindow(const LaunchOptions& options) {
    std::string error;
    auto session = DemoSession::Prepare(options, &error);  // a bad demo is refused before the window opens
    if (!session) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 2;
    }
    auto host = WindowHost::Open(&error);
    if (!host) {
        session->Abandon();
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 1;
    }
    WindowHost& window = *host;
    const WindowDemoControls controls{[&window] { return window.FastForwardHeld(); },
                                      [&window](const std::string& note) { window.SetTitleNote(note); }};
    const int status = host->Run([&](Platform& platform) { session->PlayGame(platform, controls); });
    return session->Finish(status);
}

}  // namespace krast

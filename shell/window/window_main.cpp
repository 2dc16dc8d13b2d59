// The windowed game: the window host running the game thread, with the player's settings, the session
// to continue, and a demo watched or recorded.
#include "shell/window/window_main.h"

#include <cstdio>
#include <memory>

#include "shell/window/demo_session.h"
#include "shell/window/sdl_window_host.h"
#include "shell/window/settings_file.h"

namespace krast {

namespace {

// Runs one windowed game from the launch options to the exit status. RunWindow prepares the demo
// session, loads the settings, opens the window with them and ties the window to both through
// callbacks, all before the host runs the game. The session then plays on the platform the host
// hands it, and turns the host's status into the final one. A refused session returns 2, a window
// that does not open returns 1.
void SayOnStderr(const std::string& line) {
    std::fprintf(stderr, "krast: %s\n", line.c_str());
}

std::string ContinueNote(ContinueResult result) {
    switch (result) {
        case ContinueResult::Restarting:
            return "";
        case ContinueResult::NothingSaved:
            return " - no game to continue yet";
        case ContinueResult::AlreadyThere:
            return " - this is the game to continue";
        case ContinueResult::NotWithDemos:
            return " - no continuing while a demo plays or records";
    }
    // Reached only by a value outside the named results. With no default case, the compiler can
    // warn when a new result is not handled above.
    return "";
}

}  // namespace

int RunWindow(const LaunchOptions& options) {
    std::string error;
    auto session = DemoSession::Prepare(options, SessionFilePath(), &error);  // a bad demo is refused first
    if (!session) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 2;
    }
    SettingsFile settingsFile(SettingsFilePath(), SayOnStderr);
    WindowStart start;
    start.settings = settingsFile.Load();
    start.languageThisRun = options.language;
    start.sayHelpKey = options.playPath.empty() && options.recordPath.empty();
    auto host = WindowHost::Open(&error, start);
    if (!host) {
        // The session is already prepared at this point, so it is given up before leaving.
        session->Abandon();
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 1;
    }
    WindowHost& window = *host;
    // The callbacks hold references to settingsFile and session. Both are declared before host and
    // so destroyed after it; keep that order.
    window.SetSettingsObserver([&settingsFile](const Settings& settings) { settingsFile.Save(settings); });
    window.SetContinueHandler([&session] { return ContinueNote(session->RequestContinue()); });
    window.SetEscapeHandler([&session] {
        return session->StopContinuing()
                   ? std::string(" - continuing stopped; the saved game stays until a new one starts")
                   : "";
    });
    const WindowDemoControls controls{[&window] { return window.FastForwardHeld(); },
                                      [&window](const std::string& note) { window.SetTitleNote(note); },
                                      [&window] { return window.Language(); },
                                      [&window] { return window.Quitting(); }};
    const int status = host->Run([&](Platform& platform) { session->PlayGame(platform, controls); });
    return session->Finish(status);
}

}  // namespace krast

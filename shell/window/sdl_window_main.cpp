// The windowed game: the window host running the game thread, with the player's settings, the session
// to continue, and a demo watched or recorded.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/system.h"
#include "shell/stderr_line.h"
#include "shell/window/demo_session.h"
#include "shell/window/files/settings_file.h"
#include "shell/window/files/system_language.h"
#include "shell/window/overlay/title_notes.h"
#include "shell/window/overlay/window_texts.h"
#include "shell/window/sdl_window_host.h"
#include "shell/window/voice/desktop_voice.h"
#include "shell/window/window_main.h"
#include "speech/speaking_host.h"
#include "speech/speech_log.h"

namespace krast {

namespace {

// Runs the windowed game from launch options to exit status. A demo session is prepared, the
// settings are loaded, the window is opened and tied to the session by handlers, and the game is
// played inside the window's Run. What the player asks for goes from the window to the session,
// and the answer comes back as a title note in the window's language at that moment. The handlers
// hold the session and the settings file by reference, so both are declared before the window and
// outlive it.
std::string ContinueNote(ContinueResult result, MessageLanguage language) {
    switch (result) {
        case ContinueResult::Restarting:
            return "";
        case ContinueResult::NothingSaved:
            return TitleNoteText(TitleNote::NothingToContinue, language);
        case ContinueResult::AlreadyThere:
            return TitleNoteText(TitleNote::AlreadyContinuing, language);
        case ContinueResult::NotWithDemos:
            return TitleNoteText(TitleNote::NotWithDemos, language);
    }
    // Reached only by a value outside the enumerators above, which then gives no note.
    return "";
}

// Serves both the rewind and the drop handler, so it words the refusals of either; an empty note
// means the demo is being watched.
std::string WatchNote(WatchResult result, MessageLanguage language) {
    switch (result) {
        case WatchResult::Watching:
            return "";
        case WatchResult::NotWhileRecording:
            return TitleNoteText(TitleNote::NotWhileRecording, language);
        case WatchResult::NothingToRewind:
            return TitleNoteText(TitleNote::NothingToRewind, language);
        case WatchResult::BadDemo:
            return TitleNoteText(TitleNote::NotADemo, language);
    }
    return "";
}

// A player who started the game from the desktop (a double-click, the menu's entry) reads no standard
// error: what stops the game is said in a box too, which the player closes.
void SayInABoxUnlessOnATerminal(const std::string& error, bool aboutTheDemo, MessageLanguage language) {
    if (ErrorsHaveAReader()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, CannotStartTitle(language).c_str(),
                             CannotStartText(error, aboutTheDemo, language).c_str(), nullptr);
}

}  // namespace

int RunWindow(const LaunchOptions& options) {
    // The settings' problems are said on the picture too: those found before the window opens once it
    // has (the settings are read, and saved, on the window thread).
    std::vector<std::string> settingsProblems;
    WindowHost* sayOn = nullptr;
    SettingsFile settingsFile(SettingsFilePath(), [&settingsProblems, &sayOn](const std::string& line) {
        SayOnStderr(line);
        if (sayOn) {
            sayOn->Notify(" - " + SettingsProblemsNote({line}, sayOn->Language()));
        } else {
            settingsProblems.push_back(line);
        }
    });
    WindowStart start;
    start.settings = settingsFile.Load();
    start.languageThisRun = options.language;
    start.systemLanguage = SystemLanguage();
    std::string error;
    auto session = DemoSession::Prepare(options, SessionFilePath(), &error);  // a bad demo is refused first
    if (!session) {
        SayOnStderr(error);
        const bool aboutTheDemo = !options.playPath.empty() && error.rfind(options.playPath + ":", 0) == 0;
        SayInABoxUnlessOnATerminal(
            error, aboutTheDemo,
            start.languageThisRun.value_or(start.settings.language.value_or(start.systemLanguage)));
        return 2;
    }
    std::unique_ptr<SpeechLog> speechLog;
    if (!options.speechLogPath.empty()) {
        speechLog = SpeechLog::Open(options.speechLogPath, &error);
        if (!speechLog) {
            session->Abandon();
            SayOnStderr(error);
            return 2;
        }
    }
    // The hint waits for the player's first look at the game: after a demo or a replay of the session.
    start.speechThisRun = options.speech;
    start.sayHelpKey = options.playPath.empty() && options.recordPath.empty() && !session->ContinuesAtStart();
    auto host = WindowHost::Open(&error, start);
    if (!host) {
        session->Abandon();
        SayOnStderr(error);
        return 1;
    }
    WindowHost& window = *host;
    constexpr std::chrono::seconds kSettingsProblemsShownFor{10};
    if (!settingsProblems.empty()) {
        const std::optional<SettingsMistake>& mistake = settingsFile.Mistake();
        window.Notify(
            " - " + SettingsProblemsNote(settingsProblems, window.Language(), mistake ? mistake->line : 0,
                                         mistake ? mistake->japanese : ""),
            kSettingsProblemsShownFor);
    }
    sayOn = &window;
    window.SetContinueHandler(
        [&session, &window] { return ContinueNote(session->RequestContinue(), window.Language()); });
    window.SetKeptGamesHandlers([&session, &window] { return session->ContinueChoices(window.Language()); },
                                [&session, &window](size_t chosen) {
                                    return ContinueNote(session->RequestContinueChoice(chosen),
                                                        window.Language());
                                });
    window.SetEscapeHandler([&session, &window] {
        return session->StopContinuing() ? TitleNoteText(TitleNote::ContinuingStopped, window.Language())
                                         : "";
    });
    SpokenQuestions questions;
    window.SetQuestionHandler([&questions](Question question) { questions.Ask(question); });
    // Aloud as the View menu chooses (by default while the desktop's screen reader is on), or with --speech.
    // The service is reached, on the window thread, the first time speech is to be heard; a missing one
    // is said once and the game goes on silent.
    const bool screenReaderOn = DesktopScreenReaderOn();
    std::unique_ptr<DesktopVoice> voiceReached;
    std::atomic<DesktopVoice*> voice{nullptr};  // what the game thread speaks through, once reached
    bool voiceTried = false;
    const auto reachVoice = [&voiceReached, &voice, &voiceTried, &window, screenReaderOn] {
        if (voiceTried || !SpeaksAloud(window.Speech(), screenReaderOn)) return;
        voiceTried = true;
        std::string why;
        voiceReached = DesktopVoice::Open(&why);
        if (!voiceReached) {
            SayOnStderr("nothing is said aloud: " + why);
            window.Notify(" - silent: " + why);
            return;
        }
        voice.store(voiceReached.get(), std::memory_order_release);
    };
    reachVoice();
    window.SetSettingsObserver([&settingsFile, &reachVoice](const Settings& settings) {
        settingsFile.Save(settings);
        reachVoice();
    });
    // The game thread says what happens, the window's thread what its menus show: one at a time.
    std::mutex speaking;
    const SpeakingHost::Say speak = [&speechLog, &voice, &window, &speaking, screenReaderOn](
                                        const std::vector<std::string>& texts, bool unseen) {
        const std::lock_guard lock(speaking);
        if (speechLog) {
            for (const std::string& text : texts) speechLog->Write(text);
        }
        DesktopVoice* aloud = voice.load(std::memory_order_acquire);
        if (aloud && !unseen && SpeaksAloud(window.Speech(), screenReaderOn))
            aloud->Say(texts, window.Language());
    };
    window.SetSpokenHandler([&speak](const std::string& text) { speak({text}, false); });
    const WindowDemoControls controls{[&window] { return window.FastForwardHeld(); },
                                      [&window](const std::string& note) { window.SetTitleNote(note); },
                                      [&window] { return window.Language(); },
                                      [&window] { return window.Quitting(); },
                                      [&window] { window.SayHelpKeyOnce(); },
                                      [&window] { window.ReplayProgressed(); },
                                      speak,
                                      &questions};
    window.SetReplayProgressSource([&session] { return session->Progress(); });
    window.SetTheatre(&session->Watching());
    // Continue cannot act in a run that watches or records a demo, Rewind in one that records (each
    // would replace the game recorded).
    const bool recording = !options.recordPath.empty(), withDemos = recording || !options.playPath.empty();
    window.SetCommandsAvailable([recording, withDemos] {
        return WindowHost::CommandsAvailable{!withDemos, !recording};
    });
    window.SetKeptGameSource([&session]() -> std::optional<KeptGameNote> {
        const std::optional<KeptGameSummary> kept = session->KeptAtTitle();
        if (!kept) return std::nullopt;
        KeptGameNote note{kept->when, std::nullopt, std::nullopt};
        if (kept->note) {
            note.floor = kept->note->floor;
            note.deepest = kept->note->deepest;
        }
        return note;
    });
    window.SetRewindHandler(
        [&session, &window] { return WatchNote(session->RequestRewind(), window.Language()); });
    window.SetDropHandler([&session, &window](const std::string& path) {
        std::string error;
        const WatchResult result = session->RequestWatch(path, &error);
        if (result == WatchResult::BadDemo) SayOnStderr(error);
        return WatchNote(result, window.Language());
    });
    // What every end writes: the recording, the session, the state dump and the speech log; the display
    // gone ends here too.
    const auto finish = [&session, &settingsFile, &speechLog](int status) {
        int finished = session->Finish(status);
        std::string error;
        if (speechLog && !speechLog->Finish(&error)) {
            SayOnStderr(error);
            if (finished == 0) finished = 1;
        }
        return finished == 0 && settingsFile.Unsaved() ? 1 : finished;
    };
    window.SetDisplayLostEnd([finish] { return finish(0); });
    const int status = host->Run([&](Platform& platform) { session->PlayGame(platform, controls); });
    sayOn = nullptr;
    const int finished = finish(status);
    window.QuitStepEnded("session-written");
    voice.store(nullptr, std::memory_order_release);
    voiceReached.reset();  // the speech service's goodbye, timed apart from the sound device's
    window.QuitStepEnded("voice-closed");
    return finished;
}

}  // namespace krast

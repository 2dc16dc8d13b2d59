// The windowed game's demos: watching one, recording one, the session to continue, and the state dump.
#include "shell/window/demo_session.h"

#include <cstdio>
#include <filesystem>

#include "base/safe_file_write.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "shell/stderr_line.h"
#include "shell/window/title_notes.h"

namespace krast {

namespace {

// While fast-forwarding, one frame in this many is waited for and shown.
constexpr uint32_t kFastForwardFrames = 8;

}  // namespace

DemoSessionHost::DemoSessionHost(Platform& window, std::optional<WatchedDemo> watched, Hooks hooks,
                                 WindowDemoControls controls)
    : window_(window), hooks_(std::move(hooks)), controls_(std::move(controls)) {
    if (watched) {
        watched_.emplace(std::move(watched->demo));
        watching_ = true;
        quick_ = watched->quick;
        if (controls_.setTitleNote) {
            const MessageLanguage language =
                controls_.language ? controls_.language() : MessageLanguage::Japanese;
            controls_.setTitleNote(quick_ ? TitleNoteText(TitleNote::Continuing, language)
                                          : TitleNoteText(TitleNote::Watching, language, watched->name));
        }
    }
}

template <typename Call>
void DemoSessionHost::UnlessStopping(Call call) {
    if (stopping_) return;
    try {
        call();
    } catch (const GameStopped&) {
        stopping_ = true;
    }
}

// A restart, or stopping a quick replay, ends the game at once; the messages follow the window's
// language from call to call.
void DemoSessionHost::BeforeEachCall() {
    if (!restarting_ && hooks_.restartRequested && hooks_.restartRequested()) restarting_ = true;
    if (!restarting_ && Quick() && hooks_.replayStopped && hooks_.replayStopped()) restarting_ = true;
    if (restarting_) throw GameStopped{};
    if (screen_ && controls_.language) screen_->messageLanguage = controls_.language();
}

void DemoSessionHost::WaitFrame(const BackBuffer& frame) {
    BeforeEachCall();
    if (Quick()) {
        lastFrame_ = &frame;
        return;
    }
    if (FastForwarding() && ++skippedFrames_ % kFastForwardFrames != 0) return;
    UnlessStopping([&] { window_.WaitFrame(frame); });
}

// The keyboard takes over: a quick replay shows where it ended, as it would have looked and sounded.
void DemoSessionHost::HandOver() {
    watching_ = false;
    if (controls_.setTitleNote) controls_.setTitleNote("");
    if (quick_) {
        if (repeatingSlot_) UnlessStopping([&] { window_.PlaySound(*repeatingSlot_, SoundMode::Loop); });
        if (lastFrame_) UnlessStopping([&] { window_.WaitFrame(*lastFrame_); });
    }
    if (hooks_.handedOver && !stopping_) hooks_.handedOver();
}

uint8_t DemoSessionHost::ReadKeys(bool polling) {
    if (stopping_) throw GameStopped{};
    BeforeEachCall();
    std::optional<uint8_t> mask;
    if (Quick()) {
        if (controls_.quitting && controls_.quitting()) throw GameStopped{};  // a quick replay never waits
        mask = watched_->Next();
        if (!mask) HandOver();
    }
    if (!mask) {
        mask = window_.ReadKeys(polling);  // throws GameStopped when quitting
        if (watching_) {
            if (auto next = watched_->Next()) {
                mask = next;
            } else {
                HandOver();  // the player takes over at this very read
            }
        }
    }
    if (hooks_.recorder) hooks_.recorder->Record(*mask);
    // A quick replay never starts the session file: quitting in the middle would cut the session short.
    if (hooks_.session) hooks_.session->Record(*mask, !Quick() && hooks_.inGame && hooks_.inGame());
    return *mask;
}

void DemoSessionHost::LoadSound(const char* fileName) {
    UnlessStopping([&] { window_.LoadSound(fileName); });
}

void DemoSessionHost::PlaySound(int32_t slot, SoundMode mode) {
    BeforeEachCall();
    if (Quick()) {
        if (mode == SoundMode::Loop) {
            repeatingSlot_ = slot;
        } else {
            repeatingSlot_.reset();  // one sound at a time: another one ends the repeating one
        }
        return;
    }
    // Fast-forward does not stop for a sound to end.
    if (mode == SoundMode::ToEnd && FastForwarding()) mode = SoundMode::Background;
    UnlessStopping([&] { window_.PlaySound(slot, mode); });
}

void DemoSessionHost::StopSound() {
    BeforeEachCall();
    if (Quick()) {
        repeatingSlot_.reset();
        return;
    }
    UnlessStopping([&] { window_.StopSound(); });
}

DemoSession::DemoSession(const LaunchOptions& options, std::filesystem::path sessionPath)
    : options_(options), session_(std::move(sessionPath), SayOnStderr) {}

std::unique_ptr<DemoSession> DemoSession::Prepare(const LaunchOptions& options,
                                                  const std::filesystem::path& sessionPath,
                                                  std::string* error) {
    // The session is the game's own file, and an input of --continue: no output may replace it.
    const std::pair<const char*, const std::string&> outputs[] = {{"--record", options.recordPath},
                                                                  {"--dump-state", options.dumpStatePath}};
    for (const auto& [option, path] : outputs) {
        if (!sessionPath.empty() && !path.empty() && SameFile(path, sessionPath.string())) {
            *error = std::string(option) + " names the session the game keeps to continue: " + path;
            return nullptr;
        }
    }
    std::unique_ptr<DemoSession> session(new DemoSession(options, sessionPath));
    if (!options.playPath.empty()) {
        session->watched_ = LoadDemo(options.playPath, error);
        if (!session->watched_) return nullptr;
    }
    if (!options.recordPath.empty()) {
        session->recorder_ = DemoRecorder::Create(options.recordPath, options.force, error);
        if (!session->recorder_) return nullptr;
    }
    session->session_.Claim();
    if (!session->WithDemos()) {
        std::string problem;
        session->saved_ = LoadSession(sessionPath, &problem);
        if (!problem.empty()) {
            SayOnStderr(problem + "; the session cannot be continued");
        } else if (options.continueSession && !session->saved_) {
            SayOnStderr("no session to continue; the game starts at its title");
        }
    }
    return session;
}

void DemoSession::PlayGame(Platform& window, WindowDemoControls controls) {
    // A note that stays while no other is shown.
    std::string lastingNote;
    const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
    if (recorder_) {
        lastingNote = TitleNoteText(TitleNote::Recording, language, options_.recordPath);
    } else if (session_.KeptElsewhere()) {
        lastingNote = TitleNoteText(TitleNote::NotKept, language);
    }
    if (controls.setTitleNote) {
        controls.setTitleNote = [set = controls.setTitleNote, lastingNote](const std::string& note) {
            set(note.empty() ? lastingNote : note);
        };
        if (!lastingNote.empty()) controls.setTitleNote(lastingNote);
    }
    std::optional<WatchedDemo> watched;
    if (watched_) {
        watched =
            WatchedDemo{std::move(*watched_), std::filesystem::path(options_.playPath).filename().string()};
    } else if (options_.continueSession && saved_) {
        watched = WatchedDemo{*saved_, "", true};
    }
    for (;;) {
        PlayOneGame(window, controls, std::move(watched));
        // Continue was chosen: the saved session replays over this run, which is dropped. Or its replay
        // was stopped: a new game, and the run so far (part of the replay, never written) is dropped.
        session_.Restart();
        window.StopSound();
        if (replay_.exchange(kNoReplay) == kReplayStopped) {
            watched.reset();
            if (controls.setTitleNote) controls.setTitleNote("");
        } else {
            watched = WatchedDemo{*saved_, "", true};
        }
    }
}

// Returns only for a restart; quitting ends it with GameStopped.
void DemoSession::PlayOneGame(Platform& window, const WindowDemoControls& controls,
                              std::optional<WatchedDemo> watched) {
    DemoSessionHost::Hooks hooks;
    hooks.recorder = recorder_.get();
    hooks.session = &session_;
    hooks.inGame = [this] { return game_->state.floorNo > 0; };
    hooks.handedOver = [this, &controls] {
        replay_ = kNoReplay;
        WriteHandOverDump();
        if (controls.handedOver) controls.handedOver();
    };
    hooks.replayStopped = [this] { return replay_.load(std::memory_order_relaxed) == kReplayStopped; };
    // A request that comes when this run already writes the session is dropped: it is the session.
    hooks.restartRequested = [this] {
        return continueRequested_.load(std::memory_order_relaxed) && continueRequested_.exchange(false) &&
               !session_.Writing();
    };
    replay_ = watched && watched->quick ? kReplaying : kNoReplay;
    game_.reset();  // it plays on the host about to go
    host_ = std::make_unique<DemoSessionHost>(window, std::move(watched), std::move(hooks), controls);
    game_ = std::make_unique<Game>(*host_, GamePictures());
    host_->ShowOn(game_->screen);
    try {
        GameThread(*game_);
    } catch (const GameStopped&) {
        if (!host_->Restarting()) throw;
    }
}

ContinueResult DemoSession::RequestContinue() {
    if (WithDemos()) return ContinueResult::NotWithDemos;
    if (!saved_) return ContinueResult::NothingSaved;
    if (session_.Writing()) return ContinueResult::AlreadyThere;
    continueRequested_ = true;
    return ContinueResult::Restarting;
}

bool DemoSession::StopContinuing() {
    int replaying = kReplaying;
    return replay_.compare_exchange_strong(replaying, kReplayStopped);
}

// With --continue, --dump-state is also written at the moment the player takes over (and again at the end).
void DemoSession::WriteHandOverDump() {
    if (!options_.continueSession || options_.dumpStatePath.empty()) return;
    std::string error;
    dumpFailed_ = !WriteStateDump(game_->state, game_->log, options_.dumpStatePath, &error);
    if (dumpFailed_) SayOnStderr(error);
}

int DemoSession::Finish(int status) {
    std::string error;
    if (recorder_ && !recorder_->Finish(&error)) {
        SayOnStderr(error);
        status = 1;
    }
    if (!session_.Finish(&error)) {
        if (!error.empty()) SayOnStderr(error + "; the session to continue may lack the last moments");
        status = 1;
    }
    if (dumpFailed_) status = 1;
    if (game_ && !options_.dumpStatePath.empty() &&
        !WriteStateDump(game_->state, game_->log, options_.dumpStatePath, &error)) {
        SayOnStderr(error);
        status = 1;
    }
    return status;
}

void DemoSession::Abandon() {
    if (recorder_) recorder_->Discard();
    recorder_.reset();
}

}  // namespace krast

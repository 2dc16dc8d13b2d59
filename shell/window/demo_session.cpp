// The windowed game's demos: watching one, recording one, the session to continue, and the state dump.
#include "shell/window/demo_session.h"

#include <cstdio>
#include <filesystem>

#include "base/safe_file_write.h"
#include "base/system.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "shell/stderr_line.h"
#include "shell/window/title_notes.h"

namespace krast {

namespace {

// While fast-forwarding, one frame in this many is waited for and shown.
constexpr uint32_t kFastForwardFrames = 8;

// A quick replay tells how far it has come every so many calls (about a tenth of a second).
constexpr uint32_t kCallsBetweenProgress = 1u << 18;

// A replay that has taken longer than this shows its progress.
constexpr std::chrono::milliseconds kProgressAfter{250};

}  // namespace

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
        auto watched = LoadDemo(options.playPath, error);
        if (!watched) return nullptr;
        session->watched_ = std::make_shared<const Demo>(std::move(*watched));
    }
    if (!options.recordPath.empty()) {
        session->recorder_ = DemoRecorder::Create(options.recordPath, options.force, error);
        if (!session->recorder_) return nullptr;
    }
    session->session_.Claim();
    if (!session->WithDemos()) {
        std::string problem;
        if (auto saved = LoadSession(sessionPath, &problem)) {
            session->saved_ = std::make_shared<const Demo>(std::move(*saved));
            session->hasSaved_ = true;
            ReleaseFreedMemory();  // the file's text, read to make the demo
        }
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
            WatchedDemo{std::move(watched_), std::filesystem::path(options_.playPath).filename().string()};
    } else if (options_.continueSession && saved_) {
        watched = WatchedDemo{saved_, "", true};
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
            watched = WatchedDemo{saved_, "", true};
        }
    }
}

// Returns only for a restart; quitting ends it with GameStopped.
void DemoSession::PlayOneGame(Platform& window, const WindowDemoControls& controls,
                              std::optional<WatchedDemo> watched) {
    const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
    std::optional<DemoPlan> plan;
    if (watched) {
        if (controls.setTitleNote) {
            controls.setTitleNote(watched->quick
                                      ? TitleNoteText(TitleNote::Continuing, language)
                                      : TitleNoteText(TitleNote::Watching, language, watched->name));
        }
        plan = DemoPlan{std::move(watched->demo), watched->quick ? UINT64_MAX : 0, AfterDemo::HandOver};
    }
    if (plan && plan->quickReads > 0) {
        replayTotal_ = DemoReads(*plan->demo);
        replayDone_ = 0;
        replayStart_ = std::chrono::steady_clock::now().time_since_epoch().count();
    }
    replay_ = plan && plan->quickReads > 0 ? kReplaying : kNoReplay;
    restarting_ = false;

    ReplayHooks hooks;
    // A restart, or stopping a quick replay, ends the game at once; the messages follow the window's
    // language from call to call.
    hooks.beforeCall = [this, &controls](bool) {
        // A request that comes when this run already writes the session is dropped: it is the session.
        if (!restarting_ && continueRequested_.load(std::memory_order_relaxed) &&
            continueRequested_.exchange(false) && !session_.Writing()) {
            restarting_ = true;
        }
        if (!restarting_ && host_->Replaying() && replay_.load(std::memory_order_relaxed) == kReplayStopped)
            restarting_ = true;
        if (restarting_) throw GameStopped{};
        if (controls.language) game_->screen.messageLanguage = controls.language();
    };
    hooks.whileReplaying = [this, &controls, calls = uint32_t{0}]() mutable {
        if (controls.quitting && controls.quitting()) throw GameStopped{};  // a quick replay never waits
        if (++calls % kCallsBetweenProgress != 0) return;
        replayDone_.store(host_->Reads(), std::memory_order_relaxed);
        if (controls.replayProgressed) controls.replayProgressed();
    };
    if (controls.fastForwardHeld) {
        hooks.frameStride = [&controls] { return controls.fastForwardHeld() ? kFastForwardFrames : 1u; };
    }
    hooks.keyRead = [this](uint8_t mask, KeySource source) {
        if (recorder_) recorder_->Record(mask);
        // A quick replay's reads are the saved session's, which the session takes whole at the hand-over.
        if (source == KeySource::Replayed) return;
        session_.Record(mask, host_->PlayerInGame());
        // The run is the session now: there is nothing else to continue.
        if (saved_ && session_.Writing()) {
            saved_.reset();
            ReleaseFreedMemory();
        }
    };
    hooks.handedOver = [this, &controls,
                        replayed = plan && plan->quickReads > 0 ? plan->demo : nullptr]() mutable {
        if (replayed) session_.RecordReplayed(std::move(replayed));
        if (controls.setTitleNote) controls.setTitleNote("");
        replay_ = kNoReplay;
        WriteHandOverDump();
        if (controls.handedOver) controls.handedOver();
    };

    game_.reset();  // it plays on the host about to go
    host_ = std::make_unique<ReplayHost>(window, std::move(plan), std::move(hooks));
    game_ = std::make_unique<Game>(*host_, GamePictures());
    host_->Follow(game_->state);
    try {
        GameThread(*game_);
    } catch (const GameStopped&) {
        if (!restarting_) throw;
    }
}

ContinueResult DemoSession::RequestContinue() {
    if (WithDemos()) return ContinueResult::NotWithDemos;
    if (!hasSaved_) return ContinueResult::NothingSaved;
    if (session_.Writing()) return ContinueResult::AlreadyThere;
    continueRequested_ = true;
    return ContinueResult::Restarting;
}

std::optional<ReplayProgress> DemoSession::Progress() const {
    if (replay_.load() != kReplaying) return std::nullopt;
    const auto started = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(replayStart_.load(std::memory_order_relaxed)));
    if (std::chrono::steady_clock::now() - started < kProgressAfter) return std::nullopt;
    return ReplayProgress{replayDone_.load(std::memory_order_relaxed),
                          replayTotal_.load(std::memory_order_relaxed)};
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

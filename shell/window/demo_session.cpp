// The windowed game's demos: watching one, recording one, the session to continue, and the state dump.
#include "shell/window/demo_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "base/safe_file_write.h"
#include "base/system.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "shell/demo_notes.h"
#include "shell/stderr_line.h"
#include "shell/window/files/session_recording.h"
#include "shell/window/files/taken_over_names.h"
#include "shell/window/overlay/title_notes.h"

namespace krast {

namespace {

// A quick replay tells how far it has come every so many calls (about a tenth of a second).
constexpr uint32_t kCallsBetweenProgress = 1u << 18;

// A replay that has taken longer than this shows its progress.
constexpr std::chrono::milliseconds kProgressAfter{250};

}  // namespace

DemoSession::DemoSession(const LaunchOptions& options, std::filesystem::path sessionPath,
                         std::function<Clock::time_point()> now)
    : options_(options),
      sessionPath_(sessionPath),
      now_(std::move(now)),
      session_(std::move(sessionPath), SayOnStderr) {}

std::unique_ptr<DemoSession> DemoSession::Prepare(const LaunchOptions& options,
                                                  const std::filesystem::path& sessionPath,
                                                  std::string* error,
                                                  std::function<Clock::time_point()> now) {
    // The session is the game's own file, and an input of --continue: no output may replace it.
    const std::pair<const char*, const std::string&> outputs[] = {{"--record", options.recordPath},
                                                                  {"--dump-state", options.dumpStatePath}};
    for (const auto& [option, path] : outputs) {
        if (!sessionPath.empty() && !path.empty() && SameFile(path, sessionPath.string())) {
            *error = std::string(option) + " names the session the game keeps to continue: " + path;
            return nullptr;
        }
    }
    std::unique_ptr<DemoSession> session(new DemoSession(options, sessionPath, std::move(now)));
    if (!options.playPath.empty()) {
        auto watched = LoadDemo(options.playPath, error);
        if (!watched) return nullptr;
        if (const uint64_t reads = DemoReads(*watched); options.at && *options.at > reads) {
            *error = "--at " + std::to_string(*options.at) + ": past the end of " + options.playPath +
                     ", which holds " + std::to_string(reads) + " key reads";
            return nullptr;
        }
        session->watched_ = std::make_shared<const Demo>(std::move(*watched));
    }
    if (!options.recordPath.empty()) {
        session->recorder_ = DemoRecorder::Create(options.recordPath, options.force, error);
        if (session->recorder_) session->recorder_->AddNotes({WrittenByNote("window")});
        if (!session->recorder_) return nullptr;
    }
    session->session_.Claim();
    if (!session->WithDemos()) {
        std::string problem;
        if (auto saved = LoadSession(sessionPath, &problem)) {
            session->saved_ = std::make_shared<const Demo>(std::move(*saved));
            session->hasSaved_ = true;
            session->savedSummary_ = SummariseSession(sessionPath, DemoReads(*session->saved_));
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
    } else if (session_.LockFailed()) {
        lastingNote = TitleNoteText(TitleNote::NotKeptNoLock, language);
    }
    if (controls.setTitleNote) {
        controls.setTitleNote = [set = controls.setTitleNote, lastingNote](const std::string& note) {
            set(note.empty() ? lastingNote : note);
        };
        if (!lastingNote.empty()) controls.setTitleNote(lastingNote);
    }
    std::optional<WatchedDemo> watched;
    if (watched_) {
        watched = WatchedDemo{std::move(watched_),
                              std::filesystem::path(options_.playPath).filename().string(),
                              false,
                              options_.at.value_or(0),  // --at: paused there
                              options_.playPath,
                              options_.at.has_value(),
                              options_.playPath};
    } else if (options_.continueSession && saved_) {
        watched = WatchedDemo{saved_, "", true, 0, {}, false, {}};
    }
    bool continuing = watched && watched->quick;
    std::optional<DemoPlan> plan = PlanOf(std::move(watched), controls);
    for (;;) {
        PlayOneGame(window, controls, std::move(plan), continuing);
        window.StopSound();
        continuing = false;
        // A demo dropped on the window, or this game rewound.
        if (std::optional<WatchedDemo> requested = TakeRequestedWatch()) {
            plan = PlanOf(std::move(requested), controls);
            continue;
        }
        // A seek back: the demo is watched again, replayed without waits up to the read sought.
        if ((plan = theatre_.AfterStop())) continue;
        // Continue was chosen: the saved session replays over this run, which is dropped. Or its replay
        // was stopped: a new game, and the run so far (part of the replay, never written) is dropped.
        theatre_.Stop();
        session_.Restart();
        reachedGame_ = false;
        if (replay_.exchange(kNoReplay) == kReplayStopped) {
            if (controls.setTitleNote) controls.setTitleNote("");
        } else if (saved_) {
            plan = PlanOf(WatchedDemo{saved_, "", true, 0, {}, false, {}}, controls);
            continuing = true;
        }
    }
}

// The plan of a game that watches `watched` (with the timeline) or continues it (quickly), and the title's
// note for it.
std::optional<DemoPlan> DemoSession::PlanOf(std::optional<WatchedDemo> watched,
                                            const WindowDemoControls& controls) {
    if (!watched) return std::nullopt;
    const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
    if (controls.setTitleNote) {
        controls.setTitleNote(watched->quick ? TitleNoteText(TitleNote::Continuing, language)
                              : watched->path.empty()
                                  ? TitleNoteText(TitleNote::Rewound, language)
                                  : TitleNoteText(TitleNote::Watching, language, watched->name));
    }
    if (watched->quick) return DemoPlan{std::move(watched->demo), UINT64_MAX, AfterDemo::HandOver};
    recordBeside_ = watched->recordBeside;
    watchingName_ = watched->path.empty() ? "" : watched->name;
    saidState_ = watched->paused ? WatchState::None : WatchState::Playing;  // as the note just set says
    return theatre_.Watch(std::move(watched->demo), watched->from, watched->paused);
}

// Game thread, at each watched read: the title says when the demo is paused or at its end, and what it
// watches again once it plays.
void DemoSession::SayWhereTheDemoIs(const WindowDemoControls& controls) {
    const WatchState state = host_->DemoLeft() ? theatre_.State() : WatchState::AtEnd;
    if (state == saidState_ || !controls.setTitleNote) return;
    saidState_ = state;
    const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
    const bool english = language == MessageLanguage::English;
    const std::string name = !watchingName_.empty() ? watchingName_ : english ? "your game" : "自分のゲーム";
    if (state == WatchState::AtEnd) {
        controls.setTitleNote(TitleNoteText(TitleNote::DemoAtEnd, language, name));
    } else if (state == WatchState::Paused) {
        controls.setTitleNote(TitleNoteText(TitleNote::DemoPaused, language, name));
    } else {
        controls.setTitleNote(watchingName_.empty() ? TitleNoteText(TitleNote::Rewound, language)
                                                    : TitleNoteText(TitleNote::Watching, language, name));
    }
}

// Returns only for a restart; quitting ends it with GameStopped.
void DemoSession::PlayOneGame(Platform& window, const WindowDemoControls& controls,
                              std::optional<DemoPlan> plan, bool continuing) {
    const bool timelined = plan && !continuing;
    if (continuing) {
        replayTotal_ = DemoReads(*plan->demo);
        replayDone_ = 0;
        replayStart_ = now_().time_since_epoch().count();
    }
    replay_ = continuing ? kReplaying : kNoReplay;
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
        if (!restarting_ && host_->Watching() && theatre_.Watching() && theatre_.SeekNeedsNewGame(*host_))
            restarting_ = true;
        if (!restarting_ && request_.load(std::memory_order_relaxed) != kNoRequest) {
            // Before the game's first read there is nothing to rewind: that request is dropped.
            int rewind = kRewindRequested;
            if (host_->Reads() > 0 || !request_.compare_exchange_strong(rewind, kNoRequest)) {
                restarting_ = true;
            } else {
                theatre_.Unexpect();
            }
        }
        if (restarting_) throw GameStopped{};
        atTitle_.store(!host_->Watching() && !host_->PlayerInGame(), std::memory_order_relaxed);
        if (controls.language) game_->screen.messageLanguage = controls.language();
    };
    hooks.whileReplaying = [this, &controls, calls = uint32_t{0}]() mutable {
        if (controls.quitting && controls.quitting()) throw GameStopped{};  // a quick replay never waits
        if (++calls % kCallsBetweenProgress != 0) return;
        replayDone_.store(host_->Reads(), std::memory_order_relaxed);
        if (controls.replayProgressed) controls.replayProgressed();
    };
    // The timeline's speed; the fast-forward key held goes at least as fast as it did without one.
    const auto fastForward = [this, &controls] {
        theatre_.SetFastForward(controls.fastForwardHeld && controls.fastForwardHeld());
    };
    hooks.frameStride = [this, fastForward] {
        fastForward();
        return theatre_.FrameStride();
    };
    hooks.frameRepeat = [this] { return theatre_.FrameRepeat(); };
    hooks.frameShown = [this] { return theatre_.FrameShown(); };
    hooks.framesUnseen = [this] { return theatre_.FramesUnseen(); };
    if (timelined) {
        hooks.paceWatchedRead = [this, &window, &controls](bool polling) {
            SayWhereTheDemoIs(controls);
            const std::optional<uint8_t> mask = theatre_.PaceRead(*host_, window, polling);
            if (mask) return *mask;
            if (theatre_.SeekNeedsNewGame(*host_)) {
                restarting_ = true;
                throw GameStopped{};
            }
            return uint8_t{0};  // this read is the demo's, and the next ones up to the read sought
        };
    }
    hooks.keyRead = [this](uint8_t mask, KeySource source) {
        const bool inGame = host_->PlayerInGame();
        if (inGame && !reachedGame_.load(std::memory_order_relaxed)) reachedGame_ = true;
        // A demo's reads go to the recordings whole, when the keyboard takes over.
        if (source != KeySource::Live) theatre_.Read(*host_);
        if (source != KeySource::Live) return;
        if (recorder_) recorder_->Record(mask);
        if (mask != 0) playedOn_ = true;
        session_.Record(mask, inGame && playedOn_, game_->state.floorNo);
        // The run is the session now: there is nothing else to continue.
        if (saved_ && session_.Writing()) {
            saved_.reset();
            ReleaseFreedMemory();
        }
    };
    hooks.handedOver = [this, &controls, replayed = continuing ? plan->demo : nullptr]() mutable {
        if (replayed) session_.RecordContinued(std::move(replayed));
        if (controls.setTitleNote) controls.setTitleNote("");
        if (theatre_.Watching()) HandOverFromWatched(host_->Reads(), controls);
        // The demo's checkpoints are of no use to the player's own keys.
        game_->entryWatcher = nullptr;
        checkpoints_.reset();
        checkpointed_.reset();
        replay_ = kNoReplay;
        WriteHandOverDump();
        if (controls.handedOver) controls.handedOver();
    };

    game_.reset();  // it plays on the host about to go
    const Checkpoint* from = CheckpointFor(plan, timelined, controls);
    host_ = std::make_unique<ReplayHost>(window, std::move(plan), std::move(hooks));
    // The narrator looks at the game just above the replay layer, as in a headless run.
    speaking_ =
        controls.speak ? std::make_unique<SpeakingHost>(*host_, controls.speak, controls.questions) : nullptr;
    game_ = std::make_unique<Game>(speaking_ ? static_cast<Platform&>(*speaking_) : *host_, GamePictures());
    host_->Follow(game_->state);
    // The title is said before the first read brings the language over.
    if (controls.language) game_->screen.messageLanguage = controls.language();
    if (speaking_) speaking_->Follow(*game_);
    if (checkpoints_) {
        checkpoints_->Follow(host_.get());
        game_->entryWatcher = checkpoints_.get();
    }
    try {
        if (from && StartFromCheckpoint(*game_, *host_, *from, checkpoints_->History())) {
            ++gamesFromCheckpoints_;
            GameThreadFrom(*game_, from->point);
        }
        GameThread(*game_);
    } catch (const GameStopped&) {
        game_->entryWatcher = nullptr;
        if (checkpoints_) checkpoints_->Follow(nullptr);
        if (!restarting_) throw;
    }
}

// The checkpoint a game of `plan` starts from: the last before the read its quick part ends at, of the
// demo watched with the timeline, taken in the language the messages are shown in now. The checkpoints of
// any other demo are let go.
const Checkpoint* DemoSession::CheckpointFor(const std::optional<DemoPlan>& plan, bool timelined,
                                             const WindowDemoControls& controls) {
    if (!timelined) {
        checkpoints_.reset();
        checkpointed_.reset();
        return nullptr;
    }
    if (checkpointed_ != plan->demo) {
        checkpoints_ = std::make_unique<CheckpointStore>(checkpointSpacing_, kCheckpointBudget);
        checkpointed_ = plan->demo;
    }
    const Checkpoint* from = checkpoints_->Before(plan->quickReads);
    const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
    if (!from || from->keyReads == 0 || from->screen.messageLanguage != language) return nullptr;
    return from;
}

// The keyboard takes over from a watched demo (the player's T): the session begins with the reads
// watched, once the player plays on, and a demo taken over before its end is recorded on into a new file.
void DemoSession::HandOverFromWatched(uint64_t reads, const WindowDemoControls& controls) {
    const Theatre::HandedOver handedOver = theatre_.HandOver(reads);
    playedOn_ = false;
    // The line of this run's own game that a rewind taken over undoes stays in the session file until the
    // new line is written over it (the archive of replaced games, once there is one, keeps it).
    session_.RecordReplayed(handedOver.watched);
    if (handedOver.beforeEnd && !recordBeside_.empty() && !recorder_)
        RecordTakenOver(handedOver.watched, controls);
}

void DemoSession::RecordTakenOver(const std::shared_ptr<const Demo>& prefix,
                                  const WindowDemoControls& controls) {
    std::string error, failure;  // failure: why a name that is not taken could not be written
    const auto names = TakenOverDemoNames(recordBeside_, DemoReads(*prefix),
                                          sessionPath_.empty() ? sessionPath_ : sessionPath_.parent_path());
    const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
    for (const std::filesystem::path& name : names) {
        recorder_ = DemoRecorder::Create(name.string(), false, &error);
        std::error_code ignored;
        if (!recorder_ && !std::filesystem::exists(std::filesystem::symlink_status(name, ignored)))
            failure = error;
        if (!recorder_) continue;  // a file there already, or an unwritable folder: the next one
        takeOverRecording_ = true;
        recorder_->AddNotes(
            {WrittenByNote("window"), GoesOnFromNote(recordBeside_.filename().string(), DemoReads(*prefix))});
        recorder_->StartWith(prefix);
        if (controls.setTitleNote)
            controls.setTitleNote(TitleNoteText(TitleNote::Recording, language, name.string()));
        SayOnStderr("recording the game taken over to " + name.string());
        return;
    }
    if (controls.setTitleNote)
        controls.setTitleNote(TitleNoteText(TitleNote::TakenOverNotRecorded, language));
    SayOnStderr("the game taken over is not recorded: " +
                (failure.empty() ? NoFreeTakenOverName(names) : failure));
}

// The demo taken over ends where the game played on it ends: a rewind or another demo. What it holds
// replays to the game as it was then; a new take-over records into a new file.
void DemoSession::FinishTakeOverRecording() {
    if (!takeOverRecording_) return;
    std::string error;
    if (!recorder_->Finish(&error)) SayOnStderr(error);
    recorder_.reset();
    takeOverRecording_ = false;
}

WatchResult DemoSession::RequestWatch(const std::filesystem::path& path, std::string* error) {
    if (!options_.recordPath.empty()) return WatchResult::NotWhileRecording;
    auto demo = LoadDemo(path.string(), error);
    if (!demo) return WatchResult::BadDemo;
    {
        std::lock_guard lock(requestMutex_);
        requested_ = WatchedDemo{std::make_shared<const Demo>(std::move(*demo)),
                                 path.filename().string(),
                                 false,
                                 0,
                                 path,
                                 false,
                                 path};
    }
    theatre_.Expect();
    request_ = kWatchRequested;
    return WatchResult::Watching;
}

WatchResult DemoSession::RequestRewind() {
    if (!options_.recordPath.empty()) return WatchResult::NotWhileRecording;
    if (replay_.load() == kReplaying || !reachedGame_.load()) return WatchResult::NothingToRewind;
    theatre_.Expect();  // the timeline's keys from now on are the rewound game's
    int none = kNoRequest;
    request_.compare_exchange_strong(none, kRewindRequested);
    return WatchResult::Watching;
}

// Game thread, between two games: what the window asked to watch in place of the game that ended. The
// session keeps that game (written out) until the keyboard takes over again.
std::optional<WatchedDemo> DemoSession::TakeRequestedWatch() {
    const int request = request_.exchange(kNoRequest);
    if (request == kNoRequest) return std::nullopt;
    if (request == kKeptRequested) return TakeKeptGame();
    std::optional<WatchedDemo> watched;
    if (request == kRewindRequested) {
        std::shared_ptr<const Demo> game = session_.SoFar();
        const uint64_t reads = DemoReads(*game);
        // Taken over, it is recorded beside the demo this run's game was taken over from, if any.
        watched = WatchedDemo{std::move(game),
                              "",
                              false,
                              Theatre::RewindStart(reads),
                              {},
                              true,
                              takeOverRecording_ ? recordBeside_ : std::filesystem::path()};
    } else {
        std::lock_guard lock(requestMutex_);
        watched = std::move(requested_);
        requested_ = WatchedDemo{};
    }
    theatre_.Stop();
    FinishTakeOverRecording();
    std::string error;
    if (!session_.StartOver(&error))
        SayOnStderr(error + "; the session to continue may lack the last moments");
    // The session file keeps the game to continue (this run's, when it was written) until a new one is.
    replay_ = kNoReplay;
    return watched;
}

// Game thread, between two games: the kept game asked for becomes the session, and is replayed to continue.
std::optional<WatchedDemo> DemoSession::TakeKeptGame() {
    std::optional<KeptGame> kept;
    {
        std::lock_guard lock(requestMutex_);
        kept = std::exchange(keptRequested_, std::nullopt);
    }
    std::string error;
    if (!session_.StartOver(&error))
        SayOnStderr(error + "; the session to continue may lack the last moments");
    replay_ = kNoReplay;
    std::optional<Demo> game = kept ? session_.TakeKeptGame(kept->path, kept->deepest, &error) : std::nullopt;
    if (!game) {
        SayOnStderr(error + "; a new game starts");
        return std::nullopt;
    }
    saved_ = std::make_shared<const Demo>(std::move(*game));
    {
        std::lock_guard lock(requestMutex_);
        savedSummary_ = SummariseSession(session_.Path(), DemoReads(*saved_));
    }
    hasSaved_ = true;
    return WatchedDemo{saved_, "", true, 0, {}, false, {}};
}

std::vector<std::string> DemoSession::ContinueChoices(MessageLanguage language) {
    if (WithDemos() || session_.Path().empty()) return {};
    std::vector<KeptGame> kept = ListKeptGames(session_.KeptFolder());
    if (kept.empty()) return {};
    const bool english = language == MessageLanguage::English;
    std::vector<std::string> labels;
    std::lock_guard lock(requestMutex_);
    if (hasSaved_ && savedSummary_) {
        KeptGame last{session_.Path(), savedSummary_->when, std::nullopt, 0};
        if (savedSummary_->note) last.deepest = savedSummary_->note->deepest;
        labels.push_back((english ? "Last game: " : "最後のゲーム: ") + KeptGameLabel(last, english));
    }
    for (const KeptGame& game : kept) labels.push_back(KeptGameLabel(game, english));
    listedKept_ = std::move(kept);
    return labels;
}

ContinueResult DemoSession::RequestContinueChoice(size_t index) {
    const bool sessionListed = hasSaved_.load();
    if (sessionListed && index == 0) return RequestContinue();
    if (WithDemos()) return ContinueResult::NotWithDemos;
    {
        std::lock_guard lock(requestMutex_);
        const size_t at = index - (sessionListed ? 1 : 0);
        if (at >= listedKept_.size()) return ContinueResult::NothingSaved;
        keptRequested_ = listedKept_[at];
    }
    request_ = kKeptRequested;
    return ContinueResult::Restarting;
}

ContinueResult DemoSession::RequestContinue() {
    if (WithDemos()) return ContinueResult::NotWithDemos;
    if (!hasSaved_) return ContinueResult::NothingSaved;
    if (session_.Writing()) return ContinueResult::AlreadyThere;
    continueRequested_ = true;
    return ContinueResult::Restarting;
}

std::optional<KeptGameSummary> DemoSession::KeptAtTitle() {
    if (WithDemos() || !hasSaved_.load() || session_.Writing() || replay_.load() != kNoReplay ||
        !atTitle_.load(std::memory_order_relaxed))
        return std::nullopt;
    std::lock_guard lock(requestMutex_);
    return savedSummary_;
}

std::optional<ReplayProgress> DemoSession::Progress() const {
    if (replay_.load() != kReplaying) return std::nullopt;
    const auto started = Clock::time_point(Clock::duration(replayStart_.load(std::memory_order_relaxed)));
    if (now_() - started < kProgressAfter) return std::nullopt;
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

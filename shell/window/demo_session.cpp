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
#include "shell/stderr_line.h"
#include "shell/window/files/session_recording.h"
#include "shell/window/overlay/title_notes.h"

namespace krast {

namespace {

// While fast-forwarding, one frame in this many is waited for and shown.
constexpr uint32_t kFastForwardFrames = 8;

// A quick replay tells how far it has come every so many calls (about a tenth of a second).
constexpr uint32_t kCallsBetweenProgress = 1u << 18;

// A replay that has taken longer than this shows its progress.
constexpr std::chrono::milliseconds kProgressAfter{250};

// Where a demo taken over at read `reads` is recorded: beside the watched one, else in the folder of the
// session; "NAME-from-READS.kdemo", numbered when that is taken. The first of these that is free is used.
std::vector<std::filesystem::path> TakenOverDemoNames(const std::filesystem::path& watched, uint64_t reads) {
    std::vector<std::filesystem::path> folders{watched.parent_path()};
    if (const std::filesystem::path session = SessionFilePath(); !session.empty())
        folders.push_back(session.parent_path());
    std::vector<std::filesystem::path> names;
    const std::string stem = watched.stem().string() + "-from-" + std::to_string(reads);
    for (const std::filesystem::path& folder : folders) {
        names.push_back(folder / (stem + ".kdemo"));
        for (int n = 2; n <= 99; ++n) names.push_back(folder / (stem + "-" + std::to_string(n) + ".kdemo"));
    }
    return names;
}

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
            WatchedDemo{std::move(watched_), std::filesystem::path(options_.playPath).filename().string(),
                        false, 0, options_.playPath};
    } else if (options_.continueSession && saved_) {
        watched = WatchedDemo{saved_, "", true, 0, {}};
    }
    for (;;) {
        PlayOneGame(window, controls, std::move(watched));
        window.StopSound();
        // A demo dropped on the window, or this game rewound.
        if (std::optional<WatchedDemo> requested = TakeRequestedWatch()) {
            watched = std::move(requested);
            continue;
        }
        // A seek: the demo is watched again, replayed without waits up to the read sought.
        if (const std::optional<uint64_t> target = std::exchange(seekBack_, std::nullopt);
            target && watching_) {
            watched = WatchedDemo{watching_, watchingName_, false, *target, watchingPath_};
            continue;
        }
        // Continue was chosen: the saved session replays over this run, which is dropped. Or its replay
        // was stopped: a new game, and the run so far (part of the replay, never written) is dropped.
        session_.Restart();
        if (replay_.exchange(kNoReplay) == kReplayStopped) {
            watched.reset();
            if (controls.setTitleNote) controls.setTitleNote("");
        } else if (saved_) {
            watched = WatchedDemo{saved_, "", true, 0, {}};
        } else {
            watched.reset();
        }
    }
}

// Returns only for a restart; quitting ends it with GameStopped.
void DemoSession::PlayOneGame(Platform& window, const WindowDemoControls& controls,
                              std::optional<WatchedDemo> watched) {
    const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
    // A saved session replayed to continue it, or a demo watched with the timeline.
    const bool continuing = watched && watched->quick;
    const bool timelined = watched && !watched->quick;
    std::optional<DemoPlan> plan;
    if (watched) {
        if (controls.setTitleNote) {
            controls.setTitleNote(continuing ? TitleNoteText(TitleNote::Continuing, language)
                                  : watched->path.empty()
                                      ? TitleNoteText(TitleNote::Rewound, language)
                                      : TitleNoteText(TitleNote::Watching, language, watched->name));
        }
        if (timelined) {
            watching_ = watched->demo;
            watchingName_ = watched->name;
            watchingPath_ = watched->path;
            timeline_.Start(DemoReads(*watching_), watched->from, watched->paused);
        }
        plan =
            DemoPlan{std::move(watched->demo), continuing ? UINT64_MAX : watched->from, AfterDemo::HandOver};
    }
    if (continuing) {
        replayTotal_ = DemoReads(*plan->demo);
        replayDone_ = 0;
        replayStart_ = std::chrono::steady_clock::now().time_since_epoch().count();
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
        if (!restarting_ && host_->Watching() && SeekNeedsNewGame()) restarting_ = true;
        if (!restarting_ && request_.load(std::memory_order_relaxed) != kNoRequest) {
            // Before the game's first read there is nothing to rewind: that request is dropped.
            int rewind = kRewindRequested;
            if (host_->Reads() > 0 || !request_.compare_exchange_strong(rewind, kNoRequest))
                restarting_ = true;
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
    const auto fastForward = [&controls] { return controls.fastForwardHeld && controls.fastForwardHeld(); };
    hooks.frameStride = [this, fastForward] {
        const unsigned stride = PaceOf(timeline_.Speed()).stride;
        return fastForward() ? std::max(stride, kFastForwardFrames) : stride;
    };
    hooks.frameRepeat = [this, fastForward] { return fastForward() ? 1u : PaceOf(timeline_.Speed()).repeat; };
    if (timelined) {
        hooks.paceWatchedRead = [this, &window](bool polling) {
            const std::optional<uint8_t> mask = PaceWatchedRead(timeline_, *host_, window, polling);
            if (mask) return *mask;
            if (SeekNeedsNewGame()) {
                restarting_ = true;
                throw GameStopped{};
            }
            return uint8_t{0};  // this read is the demo's, and the next ones up to the read sought
        };
    }
    hooks.keyRead = [this](uint8_t mask, KeySource source) {
        // A demo's reads go to the recordings whole, when the keyboard takes over.
        if (source != KeySource::Live) timeline_.SetPosition(host_->Reads());
        if (source != KeySource::Live) return;
        if (recorder_) recorder_->Record(mask);
        session_.Record(mask, host_->PlayerInGame(), game_->state.floorNo);
        // The run is the session now: there is nothing else to continue.
        if (saved_ && session_.Writing()) {
            saved_.reset();
            ReleaseFreedMemory();
        }
    };
    hooks.handedOver = [this, &controls, replayed = continuing ? plan->demo : nullptr]() mutable {
        if (replayed) session_.RecordContinued(std::move(replayed));
        if (controls.setTitleNote) controls.setTitleNote("");
        if (watching_) HandOverFromWatched(host_->Reads(), controls);
        replay_ = kNoReplay;
        WriteHandOverDump();
        if (controls.handedOver) controls.handedOver();
    };

    game_.reset();  // it plays on the host about to go
    host_ = std::make_unique<ReplayHost>(window, std::move(plan), std::move(hooks));
    // The narrator looks at the game just above the replay layer, as in a headless run.
    speaking_ =
        controls.speak ? std::make_unique<SpeakingHost>(*host_, controls.speak, controls.questions) : nullptr;
    game_ = std::make_unique<Game>(speaking_ ? static_cast<Platform&>(*speaking_) : *host_, GamePictures());
    host_->Follow(game_->state);
    // The title is said before the first read brings the language over.
    if (controls.language) game_->screen.messageLanguage = controls.language();
    if (speaking_) speaking_->Follow(*game_);
    try {
        GameThread(*game_);
    } catch (const GameStopped&) {
        if (!restarting_) throw;
    }
}

// The keyboard takes over from a watched demo, at its end or before: the session begins with the reads
// watched, and a demo taken over before its end is recorded on into a new file.
void DemoSession::HandOverFromWatched(uint64_t reads, const WindowDemoControls& controls) {
    auto prefix = std::make_shared<const Demo>(DemoPrefix(*watching_, reads));
    const bool takenOver = reads < DemoReads(*watching_);
    timeline_.End();
    watching_.reset();
    session_.RecordReplayed(prefix);
    if (takenOver && !watchingPath_.empty()) RecordTakenOver(prefix, controls);
}

void DemoSession::RecordTakenOver(const std::shared_ptr<const Demo>& prefix,
                                  const WindowDemoControls& controls) {
    std::string error;
    for (const std::filesystem::path& name : TakenOverDemoNames(watchingPath_, DemoReads(*prefix))) {
        recorder_ = DemoRecorder::Create(name.string(), false, &error);
        if (!recorder_) continue;  // a file there already, or an unwritable folder: the next one
        recorder_->StartWith(prefix);
        const MessageLanguage language = controls.language ? controls.language() : MessageLanguage::Japanese;
        if (controls.setTitleNote)
            controls.setTitleNote(TitleNoteText(TitleNote::Recording, language, name.string()));
        SayOnStderr("recording the game taken over to " + name.string());
        return;
    }
    SayOnStderr("the game taken over is not recorded: " + (error.empty() ? "no free name" : error));
}

// Game thread: a seek asked for. Forward, the demo is replayed quickly from where it is; back, a new game
// is to replay it from the start (seekBack_): true then.
bool DemoSession::SeekNeedsNewGame() {
    const std::optional<uint64_t> target = timeline_.TakeSeek();
    if (!target || host_->SkipTo(*target)) return false;
    seekBack_ = *target;
    return true;
}

WatchResult DemoSession::RequestWatch(const std::filesystem::path& path, std::string* error) {
    if (!options_.recordPath.empty()) return WatchResult::NotWhileRecording;
    auto demo = LoadDemo(path.string(), error);
    if (!demo) return WatchResult::BadDemo;
    {
        std::lock_guard lock(requestMutex_);
        requested_ = WatchedDemo{std::make_shared<const Demo>(std::move(*demo)), path.filename().string(),
                                 false, 0, path};
    }
    request_ = kWatchRequested;
    return WatchResult::Watching;
}

WatchResult DemoSession::RequestRewind() {
    if (!options_.recordPath.empty()) return WatchResult::NotWhileRecording;
    if (replay_.load() == kReplaying) return WatchResult::NothingToRewind;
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
        watched = WatchedDemo{std::move(game), "", false, reads - std::min(reads, kReadsPerJump), {}, true};
    } else {
        std::lock_guard lock(requestMutex_);
        watched = std::move(requested_);
        requested_ = WatchedDemo{};
    }
    std::string error;
    if (!session_.StartOver(&error))
        SayOnStderr(error + "; the session to continue may lack the last moments");
    saved_.reset();
    hasSaved_ = false;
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
    return WatchedDemo{saved_, "", true, 0, {}};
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

// The windowed game's demos: watching one, recording one, the session to continue, and the state dump.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "demo/checkpoint.h"
#include "demo/demo_file.h"
#include "demo/demo_recorder.h"
#include "demo/replay_host.h"
#include "demo/theatre.h"
#include "game/game.h"
#include "game/platform.h"
#include "screen/message_language.h"
#include "shell/launch_options.h"
#include "shell/window/files/kept_games.h"
#include "shell/window/files/session_recording.h"
#include "shell/window/overlay/replay_progress.h"
#include "speech/speaking_host.h"

namespace krast {

// What the session needs from the window, called on the game thread.
struct WindowDemoControls {
    std::function<bool()> fastForwardHeld;                 // the fast-forward key is held
    std::function<void(const std::string&)> setTitleNote;  // shown after the window's title; "" for none
    std::function<MessageLanguage()> language;             // the messages' language, a setting of the window
    std::function<bool()> quitting;                        // the program quits (a quick replay looks)
    std::function<void()> handedOver;                      // the keyboard takes over from a demo or a replay
    std::function<void()> replayProgressed;                // a quick replay has come further (Progress)
    SpeakingHost::Say speak = {};                          // what the narrator says; none: no narrator
    SpokenQuestions* questions = nullptr;                  // what the player asks it
};

// A demo to watch before the keyboard takes over.
struct WatchedDemo {
    std::shared_ptr<const Demo> demo;
    std::string name;    // said in the title
    bool quick = false;  // no waits and no sound (continuing a session), else in real time with fast-forward
    uint64_t from = 0;   // watched in real time from this read on (a seek); the reads before are replayed
    std::filesystem::path path;  // the file; empty for this run's own game (rewound)
    bool paused = false;         // the timeline starts paused
    // Where a take-over is recorded beside (NAME-from-READS.kdemo): the file, or for this run's own game
    // the file it was taken over from; empty: not recorded.
    std::filesystem::path recordBeside;
};

// What dropping a demo on the window, or rewinding, does.
enum class WatchResult { Watching, NotWhileRecording, NothingToRewind, BadDemo };

// What choosing Continue does.
enum class ContinueResult { Restarting, NothingSaved, AlreadyThere, NotWithDemos };

// A session of the windowed game: prepared before the window opens, so that a bad demo or a
// recording that may not be written is refused first; played on the game thread; finished after.
class DemoSession {
  public:
    using Clock = std::chrono::steady_clock;

    // Loads the demo to watch, the saved session and creates the recording. Nothing, with `error`
    // set, on refusal. A saved session that cannot be read is said on stderr and not continued.
    // `now`: the clock of a replay's progress and of the fastest speed's frames.
    static std::unique_ptr<DemoSession> Prepare(const LaunchOptions& options,
                                                const std::filesystem::path& sessionPath, std::string* error,
                                                std::function<Clock::time_point()> now = Clock::now);

    // The game thread's body: the whole game over `window`, until the program quits (GameStopped).
    void PlayGame(Platform& window, WindowDemoControls controls);

    // Window thread: replay the saved session and play on from where it ends.
    ContinueResult RequestContinue();
    // Window thread: what File > Continue lists to choose from when games are kept beside the session (the
    // session first, when there is one; labels in `language`); empty: nothing kept, Continue goes on at once.
    std::vector<std::string> ContinueChoices(MessageLanguage language);
    // Window thread: continues the game listed at `index` by the last ContinueChoices: the session, or a
    // kept game, which then becomes the session (the game in the session is kept in its place).
    ContinueResult RequestContinueChoice(size_t index);

    // Window thread: the replay of a Continue under way ends at the game's next call, and a new game
    // starts at the title; the session file stays as it was. False when no such replay is under way.
    bool StopContinuing();

    // After the game thread has ended: completes the recordings and writes the state dump.
    // Returns the exit status: `status`, or 1 when an output cannot be written.
    int Finish(int status);

    // The window never opened: a recording file it created is removed; a file it was to overwrite stays.
    void Abandon();

    // Window thread: how far the replay of a continue has come, once it has taken longer than a moment.
    std::optional<ReplayProgress> Progress() const;

    // Whether the game starts by replaying the saved session (--continue with a session to continue).
    bool ContinuesAtStart() const { return options_.continueSession && hasSaved_; }

    // Window thread: the demo at `path` is watched in place of the game played now, which the session
    // keeps (a demo dropped on the window). `error` says why a demo cannot be read (BadDemo).
    WatchResult RequestWatch(const std::filesystem::path& path, std::string* error);
    // Window thread: the game played now is watched from a few seconds back, paused, with the timeline;
    // taking over from any read of it plays on from there, and the session then holds that line of play.
    // NothingToRewind while this run has not reached a game (the title only): nothing changes.
    WatchResult RequestRewind();

    // Any thread: the saved game while the title waits and Continue would replay it, for the title's note.
    std::optional<KeptGameSummary> KeptAtTitle();

    // Any thread: the demo being watched and its controls (inactive when none is).
    Theatre& Watching() { return theatre_; }

    // Before PlayGame (tests, figures): the reads between the checkpoints kept of a demo watched.
    void SpaceCheckpoints(uint64_t reads) { checkpointSpacing_ = reads; }
    // After PlayGame: how many games a seek started from a checkpoint.
    uint64_t GamesFromCheckpoints() const { return gamesFromCheckpoints_; }

  private:
    DemoSession(const LaunchOptions& options, std::filesystem::path sessionPath,
                std::function<Clock::time_point()> now);
    bool WithDemos() const { return !options_.playPath.empty() || !options_.recordPath.empty(); }
    std::optional<DemoPlan> PlanOf(std::optional<WatchedDemo> watched, const WindowDemoControls& controls);
    void PlayOneGame(Platform& window, const WindowDemoControls& controls, std::optional<DemoPlan> plan,
                     bool continuing);
    const Checkpoint* CheckpointFor(const std::optional<DemoPlan>& plan, bool timelined,
                                    const WindowDemoControls& controls);
    void WriteHandOverDump();
    void HandOverFromWatched(uint64_t reads, const WindowDemoControls& controls);
    void RecordTakenOver(const std::shared_ptr<const Demo>& prefix, const WindowDemoControls& controls);
    void FinishTakeOverRecording();
    void SayWhereTheDemoIs(const WindowDemoControls& controls);
    std::optional<WatchedDemo> TakeRequestedWatch();
    std::optional<WatchedDemo> TakeKeptGame();

    LaunchOptions options_;
    std::filesystem::path sessionPath_;
    std::function<Clock::time_point()> now_;
    std::shared_ptr<const Demo> watched_;
    // The demo watched in real time: the rules of watching it, across the games its seeks start.
    Theatre theatre_{now_};
    // Its checkpoints, kept across those games too, so that a seek back starts near where it lands.
    std::unique_ptr<CheckpointStore> checkpoints_;
    std::shared_ptr<const Demo> checkpointed_;  // the demo they are of
    uint64_t checkpointSpacing_ = kCheckpointSpacing;
    uint64_t gamesFromCheckpoints_ = 0;
    std::filesystem::path recordBeside_;       // of the demo watched now (WatchedDemo::recordBeside)
    std::string watchingName_;                 // and its name in the title
    WatchState saidState_ = WatchState::None;  // what the title says of the demo watched
    bool takeOverRecording_ = false;           // recorder_ records a take-over, not --record
    // This run has read inside a game (a rewind before then has nothing to rewind).
    std::atomic<bool> reachedGame_{false};
    // The player's keys have played on since a demo watched handed over to them: the session holds this
    // run from then on (a demo only watched never replaces the game to continue).
    bool playedOn_ = true;
    // A demo to watch (or this run to rewind) in place of the game played now, asked for by the window.
    enum Request { kNoRequest, kWatchRequested, kRewindRequested, kKeptRequested };
    std::atomic<int> request_{kNoRequest};
    std::mutex requestMutex_;
    WatchedDemo requested_;                  // under requestMutex_
    std::vector<KeptGame> listedKept_;       // under requestMutex_: as ContinueChoices listed them
    std::optional<KeptGame> keptRequested_;  // under requestMutex_
    // The session to continue: let go once this run is the session (it can no longer be continued).
    std::shared_ptr<const Demo> saved_;
    std::atomic<bool> hasSaved_{false};            // saved_ was loaded (looked at from the window thread)
    std::optional<KeptGameSummary> savedSummary_;  // under requestMutex_ once the game runs
    std::atomic<bool> atTitle_{false};             // the game shows its title, no demo playing
    std::unique_ptr<DemoRecorder> recorder_;
    SessionRecording session_;
    std::atomic<bool> continueRequested_{false};
    // The replay of a Continue: none (or handed over), under way, or to be stopped (StopContinuing).
    enum Replay { kNoReplay, kReplaying, kReplayStopped };
    std::atomic<int> replay_{kNoReplay};
    std::atomic<uint64_t> replayDone_{0}, replayTotal_{0};
    std::atomic<std::chrono::steady_clock::rep> replayStart_{0};
    bool dumpFailed_ = false;
    bool restarting_ = false;  // this game ends for a new one (Continue, or its replay stopped)
    std::unique_ptr<ReplayHost> host_;
    std::unique_ptr<SpeakingHost> speaking_;  // between the game and host_, when the game is narrated
    std::unique_ptr<Game> game_;
};

}  // namespace krast

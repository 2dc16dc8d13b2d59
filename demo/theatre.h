// The rules of watching a demo, once for every host: the loop of its games, its commands (one table for
// keys, pointer, menu and help), the speeds and their pace, the demo's end, and where a rewind starts.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "demo/demo_file.h"
#include "demo/demo_map.h"
#include "demo/demo_timeline.h"
#include "demo/replay_host.h"
#include "game/platform.h"
#include "screen/message_language.h"

namespace krast {

// What the player may ask of a demo watched.
enum class TimelineCommand : uint8_t {
    PauseResume,    // at the demo's end: watch it again from the start
    BackJump,       // five seconds of game time back
    ForwardJump,    // five seconds of game time on
    BackMinute,     // a minute of game time back
    ForwardMinute,  // a minute of game time on
    ToStart,
    ToEnd,
    PreviousFloor,  // the start of this floor, or of the one before just after it
    NextFloor,
    StepBack,     // one read back, while paused
    StepForward,  // one read on, while paused (not at the end)
    Slower,
    Faster,
    TakeOver,  // the player plays on from here
};

// One command: the keys that give it (named as the key settings name them: "Left", "Space", "T"), and what
// the help says of it.
struct TimelineCommandRule {
    TimelineCommand command;
    std::string_view name;                 // as the page's script names it ("pauseResume")
    std::array<std::string_view, 3> keys;  // unused ones empty
    std::string_view keysShown;            // as the help shows them
    std::string_view english;
    std::string_view japanese;
};

// Every command, in the order the help lists them. Both hosts' key maps and help read it.
const std::array<TimelineCommandRule, 14>& TimelineCommandRules();
// The command a key gives while a demo is watched, or none (the key is then the game's, or the host's).
std::optional<TimelineCommand> TimelineCommandOfKey(std::string_view keyName);

// Where a demo watched is. Who moves it:
//   None    -> Playing, Paused   the game thread starts watching (Theatre::Watch);
//   Playing <-> Paused           the player (PauseResume);
//   Playing, Paused -> AtEnd     the game thread reaches the read past the demo's last, and waits there,
//   paused; AtEnd -> Paused              the player seeks back (the game thread starts a new game up to the
//   read); AtEnd -> Playing             the player watches again from the start (PauseResume); any -> None
//   the game thread hands over to the player's keys (TakeOver), or the host
//                                stops watching (another demo, a quit).
enum class WatchState : uint8_t { None, Playing, Paused, AtEnd };

// The game time the jumps move, in ticks (55 ms): five seconds and a minute. Where the demo's time is not
// known (DemoMap: a demo too long to look at first), as many reads.
constexpr uint64_t kJumpTicks = 91;
constexpr uint64_t kMinuteTicks = 1091;
// A moment after a floor's start, "the floor before" is the one before it.
constexpr uint64_t kFloorGraceTicks = 55;

// While the host's fast-forward key is held, one frame in this many is shown.
constexpr unsigned kFastForwardFrames = 8;

// While watching at the fastest speed, a frame is shown about this often (the rest are not waited for).
constexpr std::chrono::milliseconds kFastestFrameEvery{200};

// The demo watched, across the games its seeks back start. The player's commands come on any thread, the
// rest on the game thread.
class Theatre {
  public:
    using Clock = std::chrono::steady_clock;
    explicit Theatre(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}

    // Any thread.
    WatchState State() const;
    DemoTimeline& Timeline() { return timeline_; }
    const DemoTimeline& Timeline() const { return timeline_; }
    // Where the time and the floors of the demo watched are (none: nothing watched yet, or a demo too
    // long to look at first). Found as a watch begins, once for each demo.
    std::shared_ptr<const DemoMap> Map() const;
    // Carries out `command` as the state allows (the table in theatre.cpp). False when it is not one now:
    // nothing is watched (nor expected), or the state has no use for it.
    bool Command(TimelineCommand command);
    // A watch is asked for and begins at the game's next call, which may come late (a sound the game waits
    // for): the commands given until then are kept and carried out as it begins (Watch).
    void Expect();
    // The watch expected is not coming (the request was dropped): the commands kept are dropped.
    void Unexpect();

    // Where a rewind of a game of `reads` reads starts: a jump back, paused.
    static uint64_t RewindStart(uint64_t reads);

    // Game thread: `demo` is watched from read `from` (the reads before are replayed quickly), paused
    // there if asked. The plan of the game that watches it.
    DemoPlan Watch(std::shared_ptr<const Demo> demo, uint64_t from, bool paused);
    // Game thread: a game has stopped. When a seek back stopped it, the plan of the next one, which
    // watches the demo again up to the read sought; else nothing.
    std::optional<DemoPlan> AfterStop();
    // Game thread: nothing is watched any more (another demo, a rewind, a quit).
    void Stop();
    bool Watching() const { return demo_ != nullptr; }

    // Game thread, as the replay's hooks: a frame watched is shown (the others are not waited for); each
    // shown frame is waited for FrameRepeat ticks; above one frame in FrameStride no sound holds the game.
    bool FrameShown();
    // As ReplayHooks::framesUnseen: at the fastest speed, the coming frame is not shown (decided once
    // for it, so that a frame shown has every tile drawn).
    bool FramesUnseen();
    unsigned FrameStride() const;
    unsigned FrameRepeat() const;
    // The host's fast-forward key is held: at least as fast as without a timeline.
    void SetFastForward(bool held) { fastForward_ = held; }
    // As ReplayHooks::paceWatchedRead: reads `live`'s keys at the pace of the speed, waiting while paused
    // and at the demo's end. Nothing when a seek is asked for: then SeekNeedsNewGame.
    std::optional<uint8_t> PaceRead(ReplayHost& host, Platform& live, bool polling);
    // The seek asked for: forward, replayed quickly from where `host` is (false); back, this game ends and
    // the next one (AfterStop) watches up to it (true).
    bool SeekNeedsNewGame(ReplayHost& host);
    // Every read handed to the game: where the demo is.
    void Read(const ReplayHost& host) { timeline_.SetPosition(host.Reads()); }

    // Game thread: the player's keys take over at read `reads`. The demo's reads up to there, and whether
    // that is before its end; the timeline ends.
    struct HandedOver {
        std::shared_ptr<const Demo> watched;
        bool beforeEnd = false;
    };
    HandedOver HandOver(uint64_t reads);

  private:
    std::function<Clock::time_point()> now_;
    DemoTimeline timeline_;
    std::shared_ptr<const Demo> demo_;
    std::optional<uint64_t> seekBack_;
    Clock::time_point nextShown_{};
    unsigned framesSkipped_ = 0;
    bool decided_ = false;  // whether the coming frame is shown is decided (due_)
    bool due_ = false;
    bool fastForward_ = false;
    bool Carry(TimelineCommand command);
    void SeekByTicks(int64_t ticks);
    void SeekToFloor(bool next);
    mutable std::mutex mapMutex_;
    std::shared_ptr<const DemoMap> map_;      // under mapMutex_
    std::shared_ptr<const Demo> mappedDemo_;  // game thread: the demo map_ is of
    std::mutex expectedMutex_;
    bool expected_ = false;                   // under expectedMutex_
    std::vector<TimelineCommand> keptForIt_;  // under expectedMutex_
};

}  // namespace krast

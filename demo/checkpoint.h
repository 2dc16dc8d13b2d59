// Checkpoints: a replayed game as it stood at a point where it can be entered again, with what the replay
// layer held there, so that a replay may start from one in place of the demo's first read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "demo/demo_file.h"
#include "demo/replay_host.h"
#include "game/entry_point.h"
#include "game/game.h"
#include "game/game_state.h"
#include "screen/back_buffer.h"

namespace krast {

// Everything a replay from the start holds at one entry point of the game (game/entry_point.h): the game's
// state with its generator, its screen (the picture, the text console's cursor and colour, the drawing put
// off), the log's counts and length, and the replay layer's place in the demo and the sound it repeats.
// The log's entries themselves are not copied: they are those of any later point of the same replay.
struct Checkpoint {
    EntryPoint point = EntryPoint::TitleWait;
    GameState state;
    Screen screen;
    uint64_t keyReads = 0;  // also the demo's reads replayed to here
    uint64_t waitFrames = 0;
    size_t sounds = 0, messages = 0;  // the log's entries
    DemoCursor cursor;
    std::optional<int32_t> repeatingSlot;
};

// The checkpoint of `game`, replayed over `host`, as it stands at `point`.
Checkpoint TakeCheckpoint(const Game& game, EntryPoint point, const ReplayHost& host);

// Sets `game` and `host`, before the game's first call, to where `checkpoint` was taken; `later` is the
// log of the same replay at the checkpoint or past it, cut to the checkpoint's length. Then
// GameThreadFrom(game, checkpoint.point) plays on as a straight replay would. False, with nothing changed,
// when `later` is shorter than the checkpoint's log or the host's demo does not reach it.
bool StartFromCheckpoint(Game& game, ReplayHost& host, const Checkpoint& checkpoint, const RunLog& later);

// Takes the checkpoints a rule asks for while a game is replayed over `host` (set it as the game's
// entryWatcher). Only where the host reads a demo: the host's own keys are no demo to start again from.
class CheckpointTaker : public EntryWatcher {
  public:
    // Whether a checkpoint is taken here, `reads` into the demo.
    using Wanted = std::function<bool(const Game& game, EntryPoint point, uint64_t reads)>;
    CheckpointTaker(const ReplayHost& host, Wanted wanted) : host_(host), wanted_(std::move(wanted)) {}

    void AtEntryPoint(const Game& game, EntryPoint point) override;
    std::vector<Checkpoint>& Taken() { return taken_; }

  private:
    const ReplayHost& host_;
    Wanted wanted_;
    std::vector<Checkpoint> taken_;
};

}  // namespace krast

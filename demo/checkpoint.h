// Checkpoints: a replayed game as it stood at a point where it can be entered again, with what the replay
// layer held there, so that a replay may start from one in place of the demo's first read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "demo/demo_file.h"
#include "demo/replay_host.h"
#include "game/entry_point.h"
#include "game/game.h"
#include "game/game_state.h"
#include "screen/back_buffer.h"
#include "screen/message_language.h"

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

// Whether a checkpoint of `game` may be taken over `host` now: where the host reads a demo and every read
// so far was the demo's (the host's own keys are no demo to start again from).
bool CheckpointsTakenNow(const Game& game, const ReplayHost& host);

// Takes the checkpoints a rule asks for while a game is replayed over `host` (set it as the game's
// entryWatcher), where CheckpointsTakenNow.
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

// A store's spacing and budget for a demo watched: a seek replays at most about 100,000 reads (15 ms or
// so), and within 64 MiB (about 200 checkpoints) up to 20 million reads, the spacing doubling beyond.
constexpr uint64_t kCheckpointSpacing = 100000;
constexpr size_t kCheckpointBudget = size_t{64} << 20;

// The checkpoints of one demo, kept in memory while it is replayed or watched, so that a replay to any read
// of it starts from the last one before: at most `spacing` reads apart, plus what one turn of the game
// reads (a message or the title waited at reads until a key comes). Never more than `budgetBytes`: when
// full, every other one is let go and the spacing doubles. A change of the messages' language lets them all
// go: their pictures show the boxes in the other one. Only the game thread touches it.
class CheckpointStore : public EntryWatcher {
  public:
    CheckpointStore(uint64_t spacing, size_t budgetBytes);

    // The replay whose game tells this store its entry points; none: it takes none.
    void Follow(const ReplayHost* host) { host_ = host; }
    void AtEntryPoint(const Game& game, EntryPoint point) override;

    // The last checkpoint at or before `read`, or none.
    const Checkpoint* Before(uint64_t read) const;
    // The log of the furthest point replayed: every checkpoint's entries are its first ones.
    const RunLog& History() const { return history_; }

    size_t Count() const { return kept_.size(); }
    uint64_t Spacing() const { return spacing_; }
    size_t Bytes() const { return kept_.size() * sizeof(Checkpoint); }
    static constexpr size_t kCheckpointBytes = sizeof(Checkpoint);

  private:
    void Thin();

    const ReplayHost* host_ = nullptr;
    MessageLanguage language_ = MessageLanguage::Japanese;  // of every checkpoint kept
    uint64_t spacing_;
    size_t most_;                                    // checkpoints the budget holds
    std::vector<std::unique_ptr<Checkpoint>> kept_;  // by reads, rising
    RunLog history_;
};

}  // namespace krast

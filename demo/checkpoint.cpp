// Checkpoints: a replayed game as it stood at a point where it can be entered again.
#include "demo/checkpoint.h"

namespace krast {

Checkpoint TakeCheckpoint(const Game& game, EntryPoint point, const ReplayHost& host) {
    Checkpoint checkpoint;
    checkpoint.point = point;
    checkpoint.state = game.state;
    checkpoint.screen = game.screen;
    checkpoint.keyReads = game.log.keyReads;
    checkpoint.waitFrames = game.log.waitFrames;
    checkpoint.sounds = game.log.sounds.size();
    checkpoint.messages = game.log.messages.size();
    checkpoint.cursor = host.Cursor();
    checkpoint.repeatingSlot = host.RepeatingSlot();
    return checkpoint;
}

bool StartFromCheckpoint(Game& game, ReplayHost& host, const Checkpoint& checkpoint, const RunLog& later) {
    if (later.keyReads < checkpoint.keyReads || later.sounds.size() < checkpoint.sounds ||
        later.messages.size() < checkpoint.messages)
        return false;
    const ReplayHost::Resume resume{checkpoint.keyReads, checkpoint.cursor, checkpoint.repeatingSlot,
                                    &game.screen.Buffer()};
    if (!host.ResumeAt(resume)) return false;
    game.state = checkpoint.state;
    game.screen = checkpoint.screen;
    game.log.keyReads = checkpoint.keyReads;
    game.log.waitFrames = checkpoint.waitFrames;
    const auto sounds = later.sounds.begin() + static_cast<std::ptrdiff_t>(checkpoint.sounds);
    const auto messages = later.messages.begin() + static_cast<std::ptrdiff_t>(checkpoint.messages);
    game.log.sounds.assign(later.sounds.begin(), sounds);
    game.log.messages.assign(later.messages.begin(), messages);
    return true;
}

void CheckpointTaker::AtEntryPoint(const Game& game, EntryPoint point) {
    // Only where the demo is read and every read so far was the demo's (the host's keys never were).
    if (!host_.Watching() || host_.Reads() != game.log.keyReads) return;
    if (wanted_(game, point, host_.Reads())) taken_.push_back(TakeCheckpoint(game, point, host_));
}

}  // namespace krast

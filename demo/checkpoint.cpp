// Checkpoints: a replayed game as it stood at a point where it can be entered again.
#include "demo/checkpoint.h"

#include <algorithm>

namespace krast {

// Sounds and messages are saved as counts alone, which StartFromCheckpoint later uses as cut
// points in a longer log. The cursor and the repeating slot come from the host, since the game's
// state does not carry them.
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
    // The last step that can refuse, so it comes before the first write to the game.
    if (!host.ResumeAt(resume)) return false;
    game.state = checkpoint.state;
    game.screen = checkpoint.screen;
    game.log.keyReads = checkpoint.keyReads;
    game.log.waitFrames = checkpoint.waitFrames;
    // With 40 sounds at the checkpoint and 55 in `later`, the first 40 are copied.
    const auto sounds = later.sounds.begin() + static_cast<std::ptrdiff_t>(checkpoint.sounds);
    const auto messages = later.messages.begin() + static_cast<std::ptrdiff_t>(checkpoint.messages);
    game.log.sounds.assign(later.sounds.begin(), sounds);
    game.log.messages.assign(later.messages.begin(), messages);
    return true;
}

bool CheckpointsTakenNow(const Game& game, const ReplayHost& host) {
    return host.Watching() && host.Reads() == game.log.keyReads;
}

void CheckpointTaker::AtEntryPoint(const Game& game, EntryPoint point) {
    if (!CheckpointsTakenNow(game, host_)) return;
    // The rule is asked only once the check above has passed. A later push_back may move the
    // elements, so references into Taken() do not outlast the next entry point.
    if (wanted_(game, point, host_.Reads())) taken_.push_back(TakeCheckpoint(game, point, host_));
}

// A spacing of 0 would stay 0 when doubled and let the same read be kept twice, hence at least 1.
CheckpointStore::CheckpointStore(uint64_t spacing, size_t budgetBytes)
    : spacing_(std::max<uint64_t>(spacing, 1)),
      most_(std::max<size_t>(budgetBytes / sizeof(Checkpoint), 2)) {}

// The history is extended before the spacing is tested, so it reaches every kept checkpoint even
// when this call keeps none.
void CheckpointStore::AtEntryPoint(const Game& game, EntryPoint point) {
    if (!host_ || !CheckpointsTakenNow(game, *host_)) return;
    const RunLog& log = game.log;
    // The log past the furthest point seen so far is the same replay's: it carries the history on.
    if (log.keyReads > history_.keyReads) {
        history_.keyReads = log.keyReads;
        history_.waitFrames = log.waitFrames;
        // Only the tail is appended: with 40 sounds held and 55 in the log, entries 40 to 54. The
        // min keeps the start within a shorter log.
        history_.sounds.insert(history_.sounds.end(),
                               log.sounds.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(history_.sounds.size(), log.sounds.size())),
                               log.sounds.end());
        history_.messages.insert(history_.messages.end(),
                                 log.messages.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                            history_.messages.size(), log.messages.size())),
                                 log.messages.end());
    }
    if (game.screen.messageLanguage != language_) {
        kept_.clear();
        language_ = game.screen.messageLanguage;
    }
    const uint64_t reads = log.keyReads;
    // `after` is the first checkpoint past `reads`, so neither subtraction below can wrap, and
    // inserting there keeps the order rising.
    const auto after = std::upper_bound(kept_.begin(), kept_.end(), reads,
                                        [](uint64_t r, const auto& kept) { return r < kept->keyReads; });
    // Due when no checkpoint lies within a spacing on either side (a replay may pass its points again).
    if (after != kept_.begin() && reads - (*(after - 1))->keyReads < spacing_) return;
    if (after != kept_.end() && (*after)->keyReads - reads < spacing_) return;
    kept_.insert(after, std::make_unique<Checkpoint>(TakeCheckpoint(game, point, *host_)));
    if (kept_.size() > most_) Thin();
}

// Neighbours were at least the old spacing apart, so dropping every other one leaves them at least
// the doubled spacing apart. Of five, indices 0, 2 and 4 stay, and the earliest always survives.
void CheckpointStore::Thin() {
    spacing_ *= 2;
    size_t kept = 0;
    for (size_t i = 0; i < kept_.size(); i += 2) kept_[kept++] = std::move(kept_[i]);
    kept_.resize(kept);
}

// With checkpoints at 100000 and 200000, read 199999 gives the first and 200000 the second. The
// store owns the result, which thinning or a language change may destroy.
const Checkpoint* CheckpointStore::Before(uint64_t read) const {
    const auto after = std::upper_bound(kept_.begin(), kept_.end(), read,
                                        [](uint64_t r, const auto& kept) { return r < kept->keyReads; });
    return after == kept_.begin() ? nullptr : (after - 1)->get();
}

}  // namespace krast

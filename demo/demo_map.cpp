// Where a demo's game time and floors are, read by read.
#include "demo/demo_map.h"

#include <algorithm>
#include <cstdio>

#include "demo/replay_host.h"
#include "demo/run_report.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "screen/back_buffer.h"

namespace krast {

namespace {

// Replays a demo once with nothing shown or heard, then answers questions about its time and
// floors from what that run noted. DemoMap::Of wraps the hosts one round another, with TickNotes
// outermost so that it sees the game's key reads first. The map keeps two lists ordered by read,
// tick steps and floors, and its lookups are binary searches over them. TicksAt and ReadAtTicks
// convert between reads and ticks; Jump and PreviousFloor build on them.
constexpr uint64_t kTickMilliseconds = 55;

// A host without waits, sounds or keys of its own.
struct OutOfSight : Platform {
    void WaitFrame(const BackBuffer&) override {}
    uint8_t ReadKeys(bool) override { return 0; }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t, SoundMode) override {}
    void StopSound() override {}
};

// Notes the ticks the game has counted at each read where they changed.
class TickNotes : public Platform {
  public:
    explicit TickNotes(Platform& inner) : inner_(inner) {}
    // Must be called before the first key read, which uses the pointer unchecked. The game takes
    // its host when constructed, so it can't be given to the constructor here.
    void Follow(const Game& game) { game_ = &game; }
    void WaitFrame(const BackBuffer& frame) override { inner_.WaitFrame(frame); }
    uint8_t ReadKeys(bool polling) override {
        const uint64_t ticks = game_->log.waitFrames;
        // A step is added only when the tick count differs from the last one, so reads within one
        // tick cost no memory.
        if (steps.empty() || steps.back().ticks != ticks) steps.push_back({game_->log.keyReads, ticks});
        return inner_.ReadKeys(polling);
    }
    void LoadSound(const char* fileName) override { inner_.LoadSound(fileName); }
    void PlaySound(int32_t slot, SoundMode mode) override { inner_.PlaySound(slot, mode); }
    void StopSound() override { inner_.StopSound(); }
    bool FramesUnseen() override { return inner_.FramesUnseen(); }
    std::vector<DemoMap::TickStep> steps;

  private:
    Platform& inner_;
    const Game* game_ = nullptr;
};

}  // namespace

std::string GameClock(uint64_t ticks) {
    // Whole seconds, rounded down: 70,000 ticks are 3,850 s, shown as "1:04:10".
    const uint64_t seconds = ticks * kTickMilliseconds / 1000, minutes = seconds / 60, hours = minutes / 60;
    char text[48];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                      static_cast<unsigned long long>(minutes % 60),
                      static_cast<unsigned long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(minutes),
                      static_cast<unsigned long long>(seconds % 60));
    }
    return text;
}

std::shared_ptr<const DemoMap> DemoMap::Of(std::shared_ptr<const Demo> demo) {
    // Counted first, because the demo is moved into the replay below.
    const uint64_t reads = DemoReads(*demo);
    if (reads > kMostMappedReads) return nullptr;
    OutOfSight host;
    ReplayHost replay(host, DemoPlan{std::move(demo), UINT64_MAX, AfterDemo::EndGame});
    ReportingHost reporting(replay);
    TickNotes notes(reporting);
    Game game(notes, GamePictures());
    reporting.Follow(game);
    notes.Follow(game);
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    const RunReport report = reporting.Finish();
    std::vector<FloorMark> floors;
    for (size_t g = 0; g < report.games.size(); ++g) {
        const GameReport& game = report.games[g];
        for (const FloorReport& floor : game.floors) {
            // endRead is exclusive: a floor with first read 100 and 40 reads ends at 140, which is
            // no longer on it.
            floors.push_back(FloorMark{floor.firstRead, floor.firstRead + floor.reads, floor.floorNo,
                                       static_cast<uint32_t>(g + 1), &floor == &game.floors.front()});
        }
    }
    // Without any key read there are no steps, and back() below needs one.
    if (notes.steps.empty()) notes.steps.push_back({0, 0});
    const uint64_t ticks = notes.steps.back().ticks;
    return std::make_shared<const DemoMap>(reads, ticks, std::move(notes.steps), std::move(floors));
}

uint64_t DemoMap::TicksAt(uint64_t read) const {
    // With steps {0,0}, {10,3}, {25,4}, read 12 finds the step at 25 and goes back one: 3 ticks.
    const auto after = std::upper_bound(steps_.begin(), steps_.end(), read,
                                        [](uint64_t r, const TickStep& step) { return r < step.read; });
    return after == steps_.begin() ? 0 : std::prev(after)->ticks;
}

uint64_t DemoMap::ReadAtTicks(uint64_t ticks) const {
    const auto at = std::lower_bound(steps_.begin(), steps_.end(), ticks,
                                     [](const TickStep& step, uint64_t t) { return step.ticks < t; });
    return at == steps_.end() ? reads_ : at->read;
}

uint64_t DemoMap::Jump(uint64_t read, int64_t ticks) const {
    const uint64_t from = TicksAt(read);
    // Adding 1 before negating keeps the lowest int64_t from overflowing: -5 gives 4, then 5.
    const uint64_t back = ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : 0;
    // A jump back past the start stops at tick 0.
    const uint64_t target = ticks < 0 ? from - std::min(from, back) : from + static_cast<uint64_t>(ticks);
    return std::min(ReadAtTicks(target), reads_);
}

// The pointer is into the map's own list, so it lasts only as long as the map.
const FloorMark* DemoMap::FloorAt(uint64_t read) const {
    const auto after = std::upper_bound(floors_.begin(), floors_.end(), read,
                                        [](uint64_t r, const FloorMark& floor) { return r < floor.read; });
    if (after == floors_.begin()) return nullptr;
    const FloorMark& floor = *std::prev(after);
    return read < floor.endRead ? &floor : nullptr;
}

std::optional<uint64_t> DemoMap::PreviousFloor(uint64_t read, uint64_t graceTicks) const {
    // Finds floors strictly before `read`: with floors at 100 and 500, read 500 gives 100, and
    // read 501 without grace gives 500.
    auto at = std::lower_bound(floors_.begin(), floors_.end(), read,
                               [](const FloorMark& floor, uint64_t r) { return floor.read < r; });
    if (at == floors_.begin()) return std::nullopt;
    --at;
    // Just after a floor's start (a press a moment ago that went there): the one before.
    if (at != floors_.begin() && TicksAt(read) - TicksAt(at->read) < graceTicks) --at;
    return at->read;
}

std::optional<uint64_t> DemoMap::NextFloor(uint64_t read) const {
    // A floor starting exactly at `read` is passed over, so repeated calls move on.
    const auto after = std::upper_bound(floors_.begin(), floors_.end(), read,
                                        [](uint64_t r, const FloorMark& floor) { return r < floor.read; });
    if (after == floors_.end()) return std::nullopt;
    return after->read;
}

}  // namespace krast

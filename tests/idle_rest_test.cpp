// Resting while the game stands still on the host's keys: the game reads, draws and sounds, tick by tick,
// what it would have had it woken at every tick, while the host sleeps through most of those ticks.
#include "demo/idle_rest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demo/key_mask_runs.h"
#include "demo/replay_host.h"
#include "game/state_dump.h"
#include "tests/test_support.h"

namespace krast {
namespace {

// A host on a clock of its own: the keys held are a script of ticks, and resting jumps the clock to the
// tick at which the keys change (or the rest's end) without waiting.
struct ClockedHost : Platform {
    std::vector<std::pair<uint32_t, uint8_t>> script;  // from this tick on, these keys are held
    bool canRest = true;
    uint32_t longestRest = 18;
    uint32_t mostAsked = 0;  // the longest rest the host was asked for
    uint32_t tick = 0;
    uint64_t reads = 0, waits = 0, rests = 0;
    std::vector<std::string> shown;  // "TICK:SOUND" and "TICK:frame VERSION" as the player would see them
    uint64_t lastShownVersion = 0;

    uint8_t KeysAt(uint32_t t) const {
        uint8_t keys = 0;
        for (const auto& [from, mask] : script) {
            if (from <= t) keys = mask;
        }
        return keys;
    }
    void WaitFrame(const BackBuffer& frame) override {
        ++waits;
        ++tick;
        if (frame.Version() != lastShownVersion) shown.push_back(std::to_string(tick) + ":frame");
        lastShownVersion = frame.Version();
    }
    uint8_t ReadKeys(bool polling) override {
        ++reads;
        if (polling) ++tick;  // the keys only change at a tick here: a poll waits for the next
        return KeysAt(tick);
    }
    uint32_t LongestRest() override { return longestRest; }
    uint32_t RestUntilKeysChange(uint8_t mask, uint32_t mostTicks) override {
        if (!canRest) return 0;
        ++rests;
        mostAsked = std::max(mostAsked, mostTicks);
        for (uint32_t began = 1; began <= mostTicks; ++began) {
            // Keys that are held from tick t on went down during tick t - 1: the rest ends there.
            if (KeysAt(tick + began) != mask) {
                tick += began - 1;
                return began - 1;
            }
        }
        tick += mostTicks;
        return mostTicks;
    }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t slot, SoundMode mode) override {
        shown.push_back(std::to_string(tick) + ":play " + std::to_string(slot) + " " +
                        std::to_string(static_cast<int>(mode)));
    }
    void StopSound() override { shown.push_back(std::to_string(tick) + ":stop"); }
};

// The reads as "MASKxCOUNT" runs, to compare and to print.
std::string RunsText(const KeyMaskRuns& masks) {
    std::string text;
    for (const DemoRun& run : masks.Runs().runs)
        text += std::to_string(run.mask) + "x" + std::to_string(run.count) + " ";
    return text;
}

struct Played {
    KeyMaskRuns masks;
    nlohmann::json dump;
    ClockedHost host;
    uint64_t caughtUp = 0;
};

// The whole game over the replay layer on the host's keys alone, for `reads` key reads, on a host that
// rests at most `longestRest` ticks at a time (0: never).
void Play(Played& played, const std::vector<std::pair<uint32_t, uint8_t>>& script, uint64_t reads,
          uint32_t longestRest) {
    played.host.script = script;
    played.host.canRest = longestRest > 0;
    played.host.longestRest = longestRest;
    ReplayHooks hooks;
    hooks.keyRead = [&played, reads, count = uint64_t{0}](uint8_t mask, KeySource) mutable {
        if (++count > reads) throw GameStopped{};
        played.masks.Add(mask);
    };
    ReplayHost replay(played.host, std::nullopt, std::move(hooks));
    Game game(replay, GamePictures());
    replay.Follow(game.state);
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    played.dump = StateDump(game.state, game.log);
    played.caughtUp = replay.Rest().TicksCaughtUp();
}

TEST(IdleRest, AGameThatRestsReadsDrawsAndSoundsAsOneWokenAtEveryTick) {
    constexpr uint8_t kSpace = kBitSpace, kRight = kBitRight, kDown = kBitDown, kShift = kBitShift,
                      kEnter = kBitEnter, kTab = kBitTab;
    // Long waits at the title, standing still in play, short presses, a held arrow, Shift held alone (a
    // poll without ticks), and presses just after a rest would have begun, a short one and a long one.
    const std::vector<std::pair<uint32_t, uint8_t>> script = {
        {0, 0},         {700, kSpace},  {702, 0},
        {1500, kRight}, {1503, 0},      {1530, kDown},
        {1590, 0},      {2300, kShift}, {2400, kShift | kRight},
        {2402, 0},      {2419, kTab},   {2420, 0},
        {2437, kEnter}, {2438, 0},      {4000, kRight},
        {4001, 0},      {4019, kRight}, {4020, 0},
        {6000, kDown},  {6100, 0},      {7000, kRight},
        {7001, 0},      {7019, kRight}, {7020, 0},
        {7109, kTab},   {7110, 0},
    };
    constexpr uint64_t kReads = 9000;
    Played woken;
    Play(woken, script, kReads, 0);
    EXPECT_EQ(woken.host.rests, 0u);

    // Rests of at most a second (the window's) and of five (the page's).
    uint64_t shorterRestsWakeUps = UINT64_MAX;
    for (const uint32_t longestRest : {18u, 90u}) {
        SCOPED_TRACE("rests of at most " + std::to_string(longestRest) + " ticks");
        Played rested;
        Play(rested, script, kReads, longestRest);
        EXPECT_EQ(RunsText(rested.masks), RunsText(woken.masks)) << "each read at the same tick";
        EXPECT_EQ(rested.dump, woken.dump) << "the same game, random draws included";
        EXPECT_EQ(rested.host.shown, woken.host.shown) << "every picture and sound at the same tick";
        EXPECT_EQ(rested.host.mostAsked, longestRest) << "no rest asked for longer than the host's longest";
        // Most ticks were slept through, and no tick waited for while caught up.
        const uint64_t wakeUps = rested.host.rests + rested.host.waits;
        EXPECT_GT(rested.host.rests, 0u);
        EXPECT_LT(wakeUps, woken.host.waits / 4);
        EXPECT_GT(rested.caughtUp, woken.host.waits / 2);
        EXPECT_LT(wakeUps, shorterRestsWakeUps) << "longer rests wake the host less often";
        shorterRestsWakeUps = wakeUps;
    }
}

}  // namespace
}  // namespace krast

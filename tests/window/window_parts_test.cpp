// The window host's parts that work without a display: the player's keys as SDL key codes, and the
// loop's wake-up, of which at most one waits in SDL's queue however many threads send it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "shell/window/held_keys.h"
#include "shell/window/host_signals.h"
#include "shell/window/key_bindings.h"
#include "shell/window/sdl_key_table.h"
#include "shell/window/sdl_loop_wake.h"

namespace krast {
namespace {

// The key tests put a KeyTable over a HeldKeys and a HostSignals, then read the outcome back from
// HostSignals as a mask with one bit per game key. The wake-up tests start SDL with its event part
// alone and count the queue without emptying it. Wake sends nothing before Register, and after one
// wake-up is sent it sends no other until Take has been given that event.
constexpr int kLeft = 0, kRight = 1;

KeyBindings LeftAndRight(const std::string& secondLeft) {
    KeyBindings bindings = DefaultKeyBindings();
    bindings.keys[kLeft] = {"Left", secondLeft};
    bindings.keys[kRight] = {"Right", ""};
    return bindings;
}

// Each step: a key goes down or up, and the key mask the game then reads.
struct KeyStep {
    SDL_Keycode key;
    bool down;
    uint8_t mask;
};

struct KeyTableCase {
    const char* name;
    // SDL's name for Left's second key; empty binds none.
    std::string secondLeft;
    std::vector<KeyStep> steps;
};

TEST(KeyTableTest, AGameKeyIsHeldWhileAnyOfItsKeysIs) {
    // Left is bit 0 and Right bit 1, so both held read 0x03 and letting Left go leaves 0x02. The
    // last case presses SDLK_UNKNOWN because that is what SDL returns for a name it cannot look
    // up: the failed name must not become a binding for it.
    const std::vector<KeyTableCase> cases = {
        {"either of two keys holds Left until both are let go",
         "A",
         {{SDLK_LEFT, true, 0x01}, {SDLK_a, true, 0x01}, {SDLK_LEFT, false, 0x01}, {SDLK_a, false, 0x00}}},
        {"one game key's release leaves another held",
         "",
         {{SDLK_LEFT, true, 0x01}, {SDLK_RIGHT, true, 0x03}, {SDLK_LEFT, false, 0x02}}},
        {"a key bound to nothing holds nothing, and its release lets nothing go",
         "",
         {{SDLK_a, true, 0x00}, {SDLK_LEFT, true, 0x01}, {SDLK_a, false, 0x01}}},
        {"a key name SDL does not know is left out; the other key still works",
         "NoSuchKeyName",
         {{SDLK_UNKNOWN, true, 0x00}, {SDLK_LEFT, true, 0x01}, {SDLK_LEFT, false, 0x00}}},
    };
    for (const KeyTableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own signals and table, since a case may end with a key still down, as
        // the second does with Right.
        HostSignals signals;
        HeldKeys held(signals);
        KeyTable table(held);
        table.Rebuild(LeftAndRight(c.secondLeft));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            table.Set(c.steps[i].key, c.steps[i].down);
            EXPECT_EQ(signals.KeyMask(), c.steps[i].mask) << "after step " << i;
        }
    }
}

TEST(KeyTableTest, NewKeysLetGoOfEveryKeyAndTheOldKeysHoldNothing) {
    HostSignals signals;
    HeldKeys held(signals);
    KeyTable table(held);
    table.Rebuild(LeftAndRight("A"));
    table.Set(SDLK_a, true);
    table.Set(SDLK_LEFT, true);
    // Left is held twice here, by A and by the arrow; the rebuild must drop both holds with no
    // release arriving.
    table.Rebuild(LeftAndRight("B"));
    EXPECT_EQ(signals.KeyMask(), 0x00);
    table.Set(SDLK_a, true);
    EXPECT_EQ(signals.KeyMask(), 0x00) << "A is no longer Left's";
    table.Set(SDLK_b, true);
    table.Set(SDLK_LEFT, false);  // a release from before the new keys
    EXPECT_EQ(signals.KeyMask(), 0x01) << "B holds Left whatever became of the old Left's press";
}

class LoopWakeTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    static int Queued() {
        // Peeking without a buffer only counts the events, so they stay queued for the test to
        // poll.
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
};

TEST_F(LoopWakeTest, AtMostOneWakeUpWaitsAndTakingItLetsTheNextOneIn) {
    LoopWake wake;
    wake.Register();
    ASSERT_TRUE(wake.Registered());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i)
        senders.emplace_back([&wake] {
            for (int n = 0; n < 100; ++n) wake.Wake();
        });
    for (std::thread& sender : senders) sender.join();
    ASSERT_EQ(Queued(), 1);

    SDL_Event event;
    // Polling takes the event off the queue but does not count as taking the wake-up; the Wake
    // below must still send nothing until Take sees this event.
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(wake.Take(key)) << "only the wake-up's own type is one";
    wake.Wake();
    EXPECT_EQ(Queued(), 0) << "until the one sent is taken, no other is sent";
    EXPECT_TRUE(wake.Take(event));
    wake.Wake();
    EXPECT_EQ(Queued(), 1);
}

TEST_F(LoopWakeTest, WithoutAnEventTypeWakeSendsNothing) {
    LoopWake wake;  // never registered, as when SDL has no event types left
    EXPECT_FALSE(wake.Registered());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    wake.Wake();
    EXPECT_EQ(Queued(), 0);
}

}  // namespace
}  // namespace krast

// The player's turn: what spends a turn, steps, pickups, stairways, spikes, hunger and key edges.
#include "game/player_turn.h"

#include <functional>

#include "rules_fixture.h"

namespace krast {
namespace {

// Feeds scripted key reads to the player's turn and checks what each turn did to the hero, the
// map, the counters, the sounds and the messages. Scripts are written as masks with read counts,
// and their lengths matter: a plain arrow pass takes two reads, one for the key and one for the
// movement, while an action key takes one. Tests call Start with the script, adjust the state,
// then run one or more turns inside Run, so repeat pauses and the last reported key carry over
// from turn to turn.
class PlayerTurnTest : public test::RulesTest {};

// Presses one key: all keys up, a press, a release, as a message box waits for.
constexpr std::pair<uint8_t, uint32_t> kUp0{0, 1}, kAnswer{kBitSpace, 1};

// The flags are separate because a turn can be spent without being counted: walking into a wall
// lets the monsters act but leaves hunger alone. Taking a stairway does neither and ends the
// floor.
struct TurnCase {
    const char* name;
    // May be empty. It runs after the shared spike and monster are placed.
    std::function<void(GameState&)> setUp;
    // Must hold exactly as many reads as the turn takes, since the test compares the two totals.
    Demo script;
    bool spendsTurn;  // spikes toggle and monsters act
    bool countsMove;  // traps are tested and hunger counts
    bool endsFloor;
};

TEST_F(PlayerTurnTest, WhatMakesATurn) {
    const TurnCase cases[] = {
        {"no key", nullptr, test::Script({{0, 2}}), false, false, false},
        {"arrow inside its repeat pause", [](GameState& s) { s.repeatCode = KeyRight; },
         test::Script({{kBitRight, 2}}), false, false, false},
        {"tab", nullptr, test::Script({{kBitTab, 2}}), false, false, false},
        {"shift and an arrow", nullptr, test::Script({{kBitShift, 1}, {kBitRight, 1}, {0, 1}}), false, false,
         false},
        {"enter with nothing carried", nullptr, test::Script({{kBitEnter, 1}}), true, true, false},
        {"space", nullptr, test::Script({{kBitSpace, 1}}), true, true, false},
        {"a step that succeeds", nullptr, test::Script({{kBitRight, 2}}), true, true, false},
        {"a step into a wall", [](GameState& s) { s.objectMap[31][30] = Wall; },
         test::Script({{kBitRight, 2}}), true, false, false},
        {"a step onto an item", [](GameState& s) { s.terrainMap[31][30] = Herb; },
         test::Script({{kBitRight, 2}, kUp0, kAnswer, kUp0}), true, false, false},
        {"a locked stairway with a key",
         [](GameState& s) {
             s.terrainMap[31][30] = LockedStairway;
             s.keys = 1;
         },
         test::Script({{kBitRight, 2}}), true, false, false},
        {"a locked stairway without a key", [](GameState& s) { s.terrainMap[31][30] = LockedStairway; },
         test::Script({{kBitRight, 2}}), true, true, false},
        {"an open stairway",
         [](GameState& s) {
             s.terrainMap[31][30] = OpenStairway;
             s.downStairX = 31;
             s.downStairY = 30;
         },
         test::Script({{kBitRight, 2}}), false, false, true},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.script);
        // The spike and the monster serve as gauges: a spent turn lowers the one and makes the
        // other draw. Both stand well away from the hero, so they don't disturb the case being
        // tried.
        AddSpike(25, 25, SpikesUp);
        const int monster = AddMonster(22, 38, 0);
        if (c.setUp) c.setUp(S());
        bool ended = false;
        Run([&](Game& game) { ended = PlayerTurn(game); });
        EXPECT_EQ(ended, c.endsFloor);
        EXPECT_EQ(S().terrainMap[25][25] == SpikesDown, c.spendsTurn);
        // The counter starts at 0, so a counted turn leaves 1.
        EXPECT_EQ(S().stepCounter, c.countsMove ? 1 : 0);
        // Draws count as movement too, because a random step may be zero or blocked and leave the
        // monster where it was.
        const bool monsterMoved =
            S().monsterX[monster] != 22 || S().monsterY[monster] != 38 || S().random.draws > 0;
        EXPECT_EQ(monsterMoved, c.spendsTurn);
        // Adds up the script's runs, for example 2 + 1 + 1 + 1 = 5 for stepping onto an item, to
        // catch a turn that stops early with reads left over.
        EXPECT_EQ(G().log.keyReads, [&] {
            uint64_t n = 0;
            for (const DemoRun& run : c.script.runs) n += run.count;
            return n;
        }()) << "every scripted read is taken";
    }
}

// Picking up replaces the step: the hero turns to face the item and takes it, but stays at x 30.
// The cell is cleared to ground, so a later step can enter it.
TEST_F(PlayerTurnTest, SteppingOntoAnItemLeavesTheHeroWhereItStood) {
    Start({{kBitRight, 2}, kUp0, kAnswer, kUp0});
    S().terrainMap[31][30] = Sword;
    Run([](Game& game) { PlayerTurn(game); });
    EXPECT_EQ(S().playerX, 30);
    EXPECT_EQ(S().playerDir, Right);
    EXPECT_EQ(S().attack, 2);
    EXPECT_EQ(S().terrainMap[31][30], Ground);
    EXPECT_EQ(S().objectMap[30][30], HeroObject(Right));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 5"});
    EXPECT_EQ(Messages(), std::vector<std::string>{"pickup5"});
}

TEST_F(PlayerTurnTest, PickupsRaiseTheirCounterAndShowTheirMessage) {
    struct Case {
        int16_t terrain;
        std::function<int16_t(const GameState&)> counter;
        const char* message;
    };
    const Case cases[] = {
        {Key, [](const GameState& s) { return s.keys; }, "pickup7"},
        {Ration, [](const GameState& s) { return s.inventory[0]; }, "pickup0"},
        {Sword, [](const GameState& s) { return static_cast<int16_t>(s.attack - 1); }, "pickup5"},
        {Shield, [](const GameState& s) { return s.defense; }, "pickup6"},
        {MissileWand, [](const GameState& s) { return s.inventory[1]; }, "pickup1"},
        {Herb, [](const GameState& s) { return s.inventory[2]; }, "pickup2"},
        {Antidote, [](const GameState& s) { return s.inventory[3]; }, "pickup3"},
        {RevealingPotion, [](const GameState& s) { return s.inventory[4]; }, "pickup4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Two reads make the step down, and the remaining three open, answer and close the pickup
        // message.
        Start({{kBitDown, 2}, kUp0, kAnswer, kUp0});
        S().terrainMap[30][31] = c.terrain;
        Run([](Game& game) { PlayerTurn(game); });
        EXPECT_EQ(c.counter(S()), 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(PlayerTurnTest, LockedStairwayOpensWithAKeyAndIsTakenOnTheNextStep) {
    // Three passes of two reads each: press, release, press again.
    Start({{kBitRight, 2}, {0, 2}, {kBitRight, 2}});
    S().terrainMap[31][30] = LockedStairway;
    S().downStairX = 31;
    S().downStairY = 30;
    S().keys = 1;
    bool ended = false;
    // The checks sit inside the run because they look at the state between turns, after the door
    // opens and before it is used. The first step spends the key and only changes the terrain,
    // leaving the hero at 30.
    Run([&](Game& game) {
        ended = PlayerTurn(game);
        EXPECT_FALSE(ended);
        EXPECT_EQ(game.state.terrainMap[31][30], OpenStairway);
        EXPECT_EQ(game.state.keys, 0);
        EXPECT_EQ(game.state.playerX, 30);
        // Without this pass the arrow would still count as held, and the next step would fall into
        // its repeat pause.
        PlayerTurn(game);  // release
        ended = PlayerTurn(game);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(S().playerX, 31);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play 13", "wait 7"}));
}

TEST_F(PlayerTurnTest, UpStairwayLowersTheFloorByTwoAndShowsItsMessage) {
    Start({{kBitRight, 2}, kUp0, kAnswer, kUp0});
    S().floorNo = 5;
    S().terrainMap[31][30] = OpenStairway;
    // Both directions share the same open terrain. The flag and the matching coordinates are what
    // make this one the way up.
    S().hasUpStair = 1;
    S().upStairX = 31;
    S().upStairY = 30;
    bool ended = false;
    Run([&](Game& game) { ended = PlayerTurn(game); });
    EXPECT_TRUE(ended);
    // This is the value straight after the turn, two below the starting floor.
    EXPECT_EQ(S().floorNo, 3);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"wait 8"});
    EXPECT_EQ(Messages(), std::vector<std::string>{"upStairway"});
}

TEST_F(PlayerTurnTest, StepsStopAtTheMapLimitOf117) {
    Start({{kBitRight, 2}});
    // Opens the cells past the limit as well, so that nothing but the limit itself can stop the
    // hero. The failed step still turns him to the right.
    for (int x = 110; x < 128; ++x) S().objectMap[x][30] = Empty;
    PlaceHero(117, 30, Right);
    Run([](Game& game) { PlayerTurn(game); });
    EXPECT_EQ(S().playerX, 117);
    EXPECT_EQ(S().playerDir, Right);
}

TEST_F(PlayerTurnTest, SpikeDamageIsATenthOfLifeAtLeastOne) {
    struct Case {
        int16_t life, after;
    };
    // Integer division gives the damage, raised to at least 1: 25 loses 2, 10 loses 1, and 9 would
    // lose 0 but loses 1. At 1 life this minimum is fatal.
    for (Case c : {Case{25, 23}, Case{9, 8}, Case{1, 0}, Case{10, 9}}) {
        SCOPED_TRACE(c.life);
        // Space spends and counts a turn without moving the hero off the spike.
        Start({{kBitSpace, 1}});
        AddSpike(30, 30, SpikesDown);  // the toggle raises it before the damage test
        S().life = c.life;
        // Keeps the life limit above the largest starting life in the table, 25.
        S().maxLife = 30;
        Run([](Game& game) { PlayerTurn(game); });
        EXPECT_EQ(S().life, c.after);
        // The attack sounds before the spike hurts.
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"play 12", "play 6"}));
    }
}

TEST_F(PlayerTurnTest, SpikesHurtWhenSteppedOnLoweredAndNotWhenRaised) {
    // The order is step, toggle, then damage. Lowered spikes therefore rise under the hero and
    // take 1 from 10, while raised ones sink in time.
    for (int16_t start : {SpikesDown, SpikesUp}) {
        Start({{kBitRight, 2}});
        AddSpike(31, 30, start);
        Run([](Game& game) { PlayerTurn(game); });
        EXPECT_EQ(S().playerX, 31);
        EXPECT_EQ(S().life, start == SpikesDown ? 9 : 10) << start;
    }
}

TEST_F(PlayerTurnTest, HungerPoisonAndRegenerationOnTheEleventhCountedTurn) {
    struct Case {
        const char* name;
        int16_t food, poisoned, life, maxLife;
        int16_t lifeAfter, foodAfter;
        bool flash;
    };
    // Losses don't add up: starving while poisoned still costs 1 life, not 2. Poison replaces the
    // regained point with a loss but food still drops by 1, food at 0 goes no lower, and life at
    // its limit doesn't rise.
    const Case cases[] = {
        {"starving", 0, 0, 5, 10, 4, 0, true},
        {"starving and poisoned", 0, 1, 5, 10, 4, 0, true},
        {"poisoned", 50, 1, 5, 10, 4, 49, true},
        {"fed", 50, 0, 5, 10, 6, 49, false},
        {"fed at full life", 50, 0, 10, 10, 10, 49, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs each row on both sides of the threshold. Starting at 9 the turn reaches 10 and
        // nothing happens; starting at 10 it reaches 11, takes effect and goes back to 0.
        for (int counted = 10; counted <= 11; ++counted) {
            Start({{kBitSpace, 1}});
            S().stepCounter = static_cast<int16_t>(counted - 1);
            S().food = c.food;
            S().poisoned = c.poisoned;
            S().life = c.life;
            S().maxLife = c.maxLife;
            Run([](Game& game) { PlayerTurn(game); });
            if (counted == 10) {
                EXPECT_EQ(S().life, c.life);
                EXPECT_EQ(S().stepCounter, 10);
                // The row's later values hold for the eleventh turn alone.
                continue;
            }
            EXPECT_EQ(S().stepCounter, 0);
            EXPECT_EQ(S().life, c.lifeAfter);
            EXPECT_EQ(S().food, c.foodAfter);
            // Space always gives one attack sound here, and losing life adds a second.
            EXPECT_EQ(Sounds().size(), c.flash ? 2u : 1u);
        }
    }
}

TEST_F(PlayerTurnTest, KeysActOnlyWhenTheirCodeIsFirstReported) {
    // Space held; Enter pressed and released over it: an item is used, then Space attacks once more.
    Start({{kBitSpace, 1}, {kBitSpace, 2}, {kBitSpace | kBitEnter, 1}, {kBitSpace, 1}, {kBitSpace, 2}});
    // Two are carried so that a second, unwanted use would show as 0 instead of 1.
    S().inventory[0] = 2;
    S().food = 50;
    Run([](Game& game) {
        // The passes take 1, 2, 1, 1 and 2 reads, matching the script's runs. A pass that acts on
        // a new key stops after one read; a pass with an old key goes on to the movement read.
        // Enter hides Space while both are down, so when Enter is released Space is reported as
        // new and attacks again.
        for (int pass = 0; pass < 5; ++pass) PlayerTurn(game);
    });
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play 12", "play 10", "play 12"}));
    EXPECT_EQ(S().inventory[0], 1);
}

TEST_F(PlayerTurnTest, HeldArrowStepsThenPausesTwoReadsThenStepsEveryRead) {
    Start({{kBitRight, 10}});
    std::vector<int16_t> xs;
    Run([&](Game& game) {
        for (int pass = 0; pass < 5; ++pass) {
            PlayerTurn(game);
            xs.push_back(game.state.playerX);
        }
    });
    // Each pass reads the key, then the movement read sees Right: a step, two pauses, then steps.
    EXPECT_EQ(xs, (std::vector<int16_t>{31, 31, 31, 32, 33}));
}

TEST_F(PlayerTurnTest, ReadMoveCodeRepeatsAfterTwoSwallowedReads) {
    Start({{kBitRight, 6}, {0, 1}, {kBitRight, 1}});
    std::vector<int16_t> codes;
    Run([&](Game& game) {
        for (int i = 0; i < 8; ++i) codes.push_back(ReadMoveCode(game));
    });
    // 75 is the code for Right. Reads 2 and 3 are swallowed and 4 to 6 repeat freely. The empty
    // read 7 resets the repeat, so read 8 answers at once instead of pausing.
    EXPECT_EQ(codes, (std::vector<int16_t>{75, 0, 0, 75, 75, 75, 0, 75}));
}

TEST_F(PlayerTurnTest, TurnInPlaceFacesTheArrowWithoutSpendingATurn) {
    Start({{kBitShift, 3}, {kBitShift | kBitRight, 2}, {kBitRight, 1}, {kBitRight, 3}, {0, 1}});
    AddSpike(25, 25, SpikesUp);
    // One call takes all ten reads: Shift alone, Shift with the arrow, the arrow left held after
    // Shift is let go, and the final release.
    Run([](Game& game) { PlayerTurn(game); });
    EXPECT_EQ(S().playerDir, Right);
    EXPECT_EQ(S().playerX, 30);
    EXPECT_EQ(S().objectMap[30][30], HeroObject(Right));
    // Raised spikes that stay raised show that no turn was spent.
    EXPECT_EQ(S().terrainMap[25][25], SpikesUp);
    EXPECT_EQ(G().log.keyReads, 10u);  // the arrow's press is waited out, not taken as a step
}

TEST_F(PlayerTurnTest, ToggleSpikesLeavesAKeyOrAMarkOnASpikeCell) {
    Start({});
    AddSpike(21, 21, SpikesUp);
    AddSpike(22, 22, SpikesDown);
    // The spike list still names this cell although its terrain is now a key. Toggling has to look
    // at the terrain and swap just the two spike states, or it would destroy the key or the mark.
    AddSpike(23, 23, Key);
    AddSpike(24, 24, RevealedTrap);
    ToggleSpikes(S());
    EXPECT_EQ(S().terrainMap[21][21], SpikesDown);
    EXPECT_EQ(S().terrainMap[22][22], SpikesUp);
    EXPECT_EQ(S().terrainMap[23][23], Key);
    EXPECT_EQ(S().terrainMap[24][24], RevealedTrap);
}

}  // namespace
}  // namespace krast

// Hidden traps: each kind's sound, message and result, and when traps spring.
#include "game/traps.h"

#include "game/player_turn.h"
#include "rules_fixture.h"
#include "screen/primitives.h"

namespace krast {
namespace {

// Checks how hidden traps act on the hero, both when SpringTrap is called directly and when a
// whole PlayerTurn decides whether to call on them. Each test starts a game from a script of key
// reads, sets the shared state through S() and AddTrap, runs one call inside Run, then compares
// state, sounds and messages. Start has to come before the state changes, and the script has to
// hold the reads that dismiss a trap's message box. The hero stands at (30, 30) at the start, so a
// trap placed there is under him.
class TrapsTest : public test::RulesTest {};

// Each pair is a key mask and a number of reads: one idle read, one with Space, one idle again,
// enough to answer a single message.
const Demo kOneAnswer = test::Script({{0, 1}, {kBitSpace, 1}, {0, 1}});

TEST_F(TrapsTest, EachKindHasItsSoundMessageAndResult) {
    struct Case {
        const char* name;
        int16_t kind;
        int16_t life, food, rations;
        int16_t lifeAfter, foodAfter, rationsAfter, poisonedAfter;
        int result;
        std::vector<std::string> sounds, messages;
    };
    // Damage follows current life, not maxLife: 30 loses 3, while a tenth of the maximum of 40
    // would be 4. At 9 and at 1 the loss is still 1, so a hero with 1 life drops to 0. Only the
    // pit returns 1. Teleport depends on a random draw and has its own test.
    const Case cases[] = {
        {"damage 30", DamageTrap, 30, 50, 0, 27, 50, 0, 0, 0, {"play 6"}, {"trap0"}},
        {"damage 9", DamageTrap, 9, 50, 0, 8, 50, 0, 0, 0, {"play 6"}, {"trap0"}},
        {"damage 1", DamageTrap, 1, 50, 0, 0, 50, 0, 0, 0, {"play 6"}, {"trap0"}},
        {"poison", PoisonTrap, 10, 50, 0, 10, 50, 0, 1, 0, {"play 11"}, {"trap1"}},
        {"pit", PitTrap, 10, 50, 0, 10, 50, 0, 0, 1, {"play 11"}, {"trap2"}},
        {"food loss", FoodLossTrap, 10, 7, 0, 10, 0, 0, 0, 0, {"play 11"}, {"trap3"}},
        {"life to one", LifeToOneTrap, 1, 50, 0, 1, 50, 0, 0, 0, {"play 11", "play 6"}, {"trap5"}},
        {"life to one from 40", LifeToOneTrap, 40, 50, 0, 1, 50, 0, 0, 0, {"play 11", "play 6"}, {"trap5"}},
        {"ration loss", RationLossTrap, 10, 50, 3, 10, 50, 0, 0, 0, {"play 11"}, {"trap6"}},
        {"ration loss with none", RationLossTrap, 10, 50, 0, 10, 50, 0, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kOneAnswer);
        S().life = c.life;
        S().maxLife = 40;
        S().food = c.food;
        S().inventory[0] = c.rations;
        AddTrap(30, 30, c.kind);
        // Neither 0 nor 1, so a result that was never assigned fails the check.
        int result = -1;
        Run([&](Game& game) { result = SpringTrap(game); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(S().life, c.lifeAfter);
        EXPECT_EQ(S().food, c.foodAfter);
        EXPECT_EQ(S().inventory[0], c.rationsAfter);
        EXPECT_EQ(S().poisoned, c.poisonedAfter);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Messages(), c.messages);
        // Holds for every row, even the ration loss that finds nothing to take and stays silent.
        EXPECT_EQ(S().terrainMap[30][30], RevealedTrap);
        EXPECT_EQ(S().objectMap[30][30], HeroObject(Down));
    }
}

TEST_F(TrapsTest, TeleportMovesTheHeroThreeTimesInFive) {
    for (int remainder = 0; remainder < 5; ++remainder) {
        SCOPED_TRACE(remainder);
        Start(kOneAnswer);
        S().roomGrid[1][1] = 1;
        S().roomLeft[1][1] = 20;
        S().roomTop[1][1] = 20;
        S().roomWidth[1][1] = 1;
        S().roomHeight[1][1] = 0;  // a room of cells (20, 20) and (21, 20)
        // The herb occupies (20, 20), leaving (21, 20) as the one free cell, so the landing place
        // is known whatever the room draw gives.
        S().terrainMap[20][20] = Herb;
        AddTrap(30, 30, TeleportTrap);
        // Fixes the next draw modulo 5: remainders 0 to 2 teleport, 3 and 4 do not.
        S().random.state = test::StateWithNextRemainder(5, remainder);
        // Cell (30, 30) is pixel (206, 46) on the map; colouring it beforehand lets the check for
        // colorTable[0] show that the hero's old mark was wiped.
        BeforeDrawing(G().screen, 176 + 30, 16 + 30, 176 + 31, 16 + 31).At(176 + 30, 16 + 30) =
            colorTable[15];
        Run([](Game& game) { SpringTrap(game); });
        if (remainder <= 2) {
            EXPECT_EQ(S().playerX, 21);
            EXPECT_EQ(S().playerY, 20);
            EXPECT_EQ(S().objectMap[30][30], Empty);
            EXPECT_EQ(S().objectMap[21][20], Empty) << "the player turn writes the hero at its new cell";
            EXPECT_EQ(G().screen.Buffer().At(176 + 30, 16 + 30), colorTable[0]);
            EXPECT_EQ(Sounds(), std::vector<std::string>{"play 11"});
            EXPECT_EQ(Messages(), std::vector<std::string>{"trap4"});
        } else {
            EXPECT_EQ(S().playerX, 30);
            EXPECT_TRUE(Sounds().empty());
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(S().terrainMap[30][30], RevealedTrap);
        }
    }
}

TEST_F(TrapsTest, OnlyTheFirstTrapOnACellActs) {
    Start(kOneAnswer);
    // Added first but on another cell, so the lookup must match the position and not just take the
    // first entry.
    AddTrap(31, 31, PitTrap);
    AddTrap(30, 30, PoisonTrap);
    AddTrap(30, 30, PitTrap);
    int result = -1;
    Run([&](Game& game) { result = SpringTrap(game); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(S().poisoned, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"trap1"});
}

TEST_F(TrapsTest, NoTrapOnTheCellDoesNothing) {
    Start({});
    AddTrap(31, 31, PitTrap);
    S().terrainMap[30][30] = RevealedTrap;  // a mark without a trap springs nothing
    int result = -1;
    Run([&](Game& game) { result = SpringTrap(game); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(G().log.waitFrames, 0u);
}

TEST_F(TrapsTest, WhenTheTurnSpringsTheTrapUnderTheHero) {
    struct Case {
        const char* name;
        Demo script;
        int16_t terrainAhead;
        bool springs;
    };
    // A terrainAhead of -1 stands for a wall, which goes in objectMap instead of terrainMap. The
    // trap is already revealed in each case, so the first two rows also show that a known trap
    // springs again.
    const Case cases[] = {
        {"attacking while standing on it", test::Script({{kBitSpace, 1}, {0, 1}, {kBitSpace, 1}, {0, 1}}),
         Ground, true},
        {"using an item while standing on it", test::Script({{kBitEnter, 1}, {0, 1}, {kBitSpace, 1}, {0, 1}}),
         Ground, true},
        {"a step into a wall", test::Script({{kBitRight, 2}}), -1, false},
        {"a pickup", test::Script({{kBitRight, 2}, {0, 1}, {kBitSpace, 1}, {0, 1}}), Herb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.script);
        AddTrap(30, 30, PoisonTrap);
        S().terrainMap[30][30] = RevealedTrap;
        if (c.terrainAhead < 0) {
            S().objectMap[31][30] = Wall;
        } else {
            S().terrainMap[31][30] = c.terrainAhead;
        }
        Run([](Game& game) { PlayerTurn(game); });
        EXPECT_EQ(S().poisoned, c.springs ? 1 : 0);
    }
}

TEST_F(TrapsTest, APitEndsTheFloorBeforeTheUpkeep) {
    Start({{kBitRight, 2}, {0, 1}, {kBitSpace, 1}, {0, 1}});
    AddTrap(31, 30, PitTrap);
    AddSpike(25, 25, SpikesUp);
    const int monster = AddMonster(22, 22, 1);
    // A nonzero start makes both a reset and an increment visible.
    S().stepCounter = 10;
    bool ended = false;
    Run([&](Game& game) { ended = PlayerTurn(game); });
    EXPECT_TRUE(ended);
    EXPECT_EQ(S().stepCounter, 10);
    EXPECT_EQ(S().monsterX[monster], 22);
    // After the two reads of Right, the script's idle, Space and idle reads account for the three
    // draws.
    EXPECT_EQ(S().random.draws, 3u) << "only the message box's polls: no monster acted";
    EXPECT_EQ(S().terrainMap[25][25], SpikesDown) << "the spikes toggle before the trap springs";
}

}  // namespace
}  // namespace krast

// The monsters' turn: wandering, chasing, sliding, striking, poison, shooting and the boss.
#include "game/monster_turn.h"

#include "rules_fixture.h"

namespace krast {
namespace {

// Runs single monster turns on a prepared floor and checks where the monsters end up, what they do
// to the hero and how many random numbers they draw. Tests call Start, place monsters around the
// hero at (30, 30), and where chance matters set the random state before MonstersAct. The draw
// counts matter as much as the positions, since one extra draw would shift the later random
// results of a game.
class MonsterTurnTest : public test::RulesTest {
  protected:
    void MonstersAct() {
        Run([](Game& game) { MonstersTurn(game); });
    }
};

TEST_F(MonsterTurnTest, ADiagonalNeighbourNeverStrikesAndSlidesByItsDraw) {
    struct Case {
        int remainder;
        int16_t x, y;
    };
    // The two remainders sit on either side of an even split: 4 slides along X to (30, 31), 5
    // slides along Y to (31, 30). Both cells are beside the hero, yet life stays at 10 because
    // moving there uses up the turn.
    for (Case c : {Case{4, 30, 31}, Case{5, 31, 30}}) {
        Start({});
        // Must follow Start and come before the turn, so that the slide is the draw that takes
        // this remainder.
        S().random.state = test::StateWithNextRemainder(10, c.remainder);
        const int slot = AddMonster(31, 31, 1);
        MonstersAct();
        EXPECT_EQ(S().life, 10);
        EXPECT_EQ(S().monsterX[slot], c.x) << c.remainder;
        EXPECT_EQ(S().monsterY[slot], c.y) << c.remainder;
        EXPECT_EQ(S().objectMap[c.x][c.y], MonsterBase + 1);
        EXPECT_EQ(S().objectMap[31][31], Empty);
        EXPECT_EQ(S().random.draws, 1u);
    }
}

TEST_F(MonsterTurnTest, ABlockedMonsterWithNoWayToSlideStays) {
    Start({});
    const int slot = AddMonster(31, 31, 1);
    // These are the two cells a slide from (31, 31) could reach, so closing both leaves the
    // monster no move towards the hero.
    S().objectMap[30][31] = Wall;
    S().objectMap[31][30] = Wall;
    MonstersAct();
    EXPECT_EQ(S().monsterX[slot], 31);
    EXPECT_EQ(S().monsterY[slot], 31);
    EXPECT_EQ(S().objectMap[31][31], MonsterBase + 1);
}

TEST_F(MonsterTurnTest, MeleeStrikesOnAStraightStepAndStays) {
    Start({});
    S().defense = 1;
    const int slot = AddMonster(31, 30, 1);  // attack 3
    MonstersAct();
    // Attack 3 less defense 1 costs 2 life, from 10 to 8.
    EXPECT_EQ(S().life, 8);
    EXPECT_EQ(S().monsterX[slot], 31);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 6"});
    EXPECT_EQ(G().log.waitFrames, 4u);
    // A straight approach needs no slide draw, and this type doesn't draw for poison either.
    EXPECT_EQ(S().random.draws, 0u);
}

TEST_F(MonsterTurnTest, ShootersFireAlongARowFromTwoToFourCells) {
    struct Case {
        int16_t type, x, y;
        int16_t lifeBefore, lifeAfter;
        std::vector<std::string> sounds;
        uint64_t frames;
        bool moved;
    };
    // The missile is shown in the cells between shooter and hero, two frames for each, and the hit
    // adds four. From x 33 it crosses 32 and 31, giving 8 frames; from y 34 it crosses three
    // cells, giving 10. Life stops at zero: 7 less 10 ends at 0, not -3.
    const Case cases[] = {
        {3, 33, 30, 10, 5, {"play 4", "play 6"}, 2 * 2 + 4, false},  // two missile frames, then the hit
        {6, 30, 34, 7, 0, {"play 4", "play 6"}, 3 * 2 + 4, false},   // the fire missile takes 10
        {3, 31, 30, 7, 0, {"play 6"}, 4, false},                     // beside the hero: melee (15)
        {6, 32, 32, 10, 10, {}, 0, true},                            // diagonal: chases
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        Start({});
        S().life = c.lifeBefore;
        const int slot = AddMonster(c.x, c.y, c.type);
        MonstersAct();
        EXPECT_EQ(S().life, c.lifeAfter);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(G().log.waitFrames, c.frames);
        EXPECT_EQ(S().monsterX[slot] != c.x || S().monsterY[slot] != c.y, c.moved);
        // Sweeps the area around the hero for a projectile left behind, which would stay on the
        // object map as an obstacle after the shot.
        for (int x = 20; x < 40; ++x) {
            for (int y = 20; y < 40; ++y) {
                ASSERT_NE(S().objectMap[x][y], SmallMissile);
                ASSERT_NE(S().objectMap[x][y], Fireball);
            }
        }
    }
}

TEST_F(MonsterTurnTest, AShotBlockedBesideTheShooterIsNeverDrawn) {
    Start({});
    AddMonster(33, 30, 3);
    // The wall fills the first cell of the flight, so the shot is heard but shows no frame and
    // does no harm.
    S().objectMap[32][30] = Wall;
    MonstersAct();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 4"});
    EXPECT_EQ(G().log.waitFrames, 0u);
    EXPECT_EQ(S().life, 10);
}

TEST_F(MonsterTurnTest, TypeFiveNeverMovesButStrikesBesideIt) {
    Start({});
    // Life is raised above the attack of 20 so that the loss shows as 30 to 10; from 10 it would
    // just end at zero, whatever the size of the blow.
    S().life = 30;
    const int near = AddMonster(30, 31, 5);
    const int far = AddMonster(36, 30, 5);
    const int diagonal = AddMonster(31, 29, 5);
    MonstersAct();
    EXPECT_EQ(S().life, 10) << "attack 20 from the one beside";
    // Each monster's stored position must still agree with the object map.
    for (int slot : {near, far, diagonal}) {
        EXPECT_EQ(S().objectMap[S().monsterX[slot]][S().monsterY[slot]], MonsterBase + 5);
    }
    EXPECT_EQ(S().monsterX[far], 36);
    EXPECT_EQ(S().monsterX[diagonal], 31);
    EXPECT_EQ(S().monsterY[diagonal], 29);
    EXPECT_EQ(S().random.draws, 2u) << "only the far one steps at random: two draws, no slide draw";
}

TEST_F(MonsterTurnTest, PoisonIsDrawnOnlyWhenNotPoisoned) {
    struct Case {
        int16_t poisonedBefore;
        int remainder;
        int16_t poisonedAfter;
        uint64_t draws;
        std::vector<std::string> messages;
    };
    // Remainder 2 poisons and 3 doesn't, which puts the limit below 3. Poisoning takes its own
    // draw plus three more, 4 in all. A hero already poisoned costs no draw, even with a remainder
    // that would have poisoned.
    const Case cases[] = {
        {0, 2, 1, 1 + 3, {"poison"}},
        {0, 3, 0, 1, {}},
        {1, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        // The key script answers the poison message: keys up, Space down, keys up. Rows without a
        // message leave it unread.
        Start({{0, 1}, {kBitSpace, 1}, {0, 1}});
        S().poisoned = c.poisonedBefore;
        S().random.state = test::StateWithNextRemainder(10, c.remainder);
        AddMonster(30, 29, 2);
        MonstersAct();
        EXPECT_EQ(S().poisoned, c.poisonedAfter);
        EXPECT_EQ(S().random.draws, c.draws);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(S().life, 8);
    }
}

TEST_F(MonsterTurnTest, ABombWithOneHpWarnsHalfTheTimeThenStrikes) {
    for (int remainder : {4, 5}) {
        Start({{0, 1}, {kBitSpace, 1}, {0, 1}});
        S().life = 30;
        S().random.state = test::StateWithNextRemainder(10, remainder);
        AddMonster(29, 30, kBombType, 1);
        MonstersAct();
        // The strike costs 18 in both cases, so the warning doesn't replace it.
        EXPECT_EQ(S().life, 12);
        EXPECT_EQ(Messages(), remainder < 5 ? std::vector<std::string>{"blast"} : std::vector<std::string>{});
    }
}

TEST_F(MonsterTurnTest, WanderersStepAtRandomXThenY) {
    struct Case {
        const char* name;
        int16_t type, x, y, revealed;
    };
    // Each row must wander for its own reason: type 0 even beside the hero, two others because
    // they stand five cells away, and the boss because it isn't revealed. A draw modulo 3 less 1
    // gives the step, X first, so 0 then 2 means one left and one down.
    const Case cases[] = {
        {"type 0 beside the hero", 0, 31, 30, 0},
        {"far on X", 1, 35, 30, 0},
        {"far on Y", 6, 30, 35, 0},
        {"the hidden boss", kBossType, 32, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({});
        // Draws 0 then 2: a step of (-1, +1), diagonal, so no strike even beside the hero.
        S().random.state = test::StateWhereNextDraws(
            [](Random r) { return r.NextRandom() % 3 == 0 && r.NextRandom() % 3 == 2; });
        S().revealed = c.revealed;
        const int slot = AddMonster(c.x, c.y, c.type);
        MonstersAct();
        EXPECT_EQ(S().monsterX[slot], c.x - 1);
        EXPECT_EQ(S().monsterY[slot], c.y + 1);
        EXPECT_EQ(S().random.draws, 2u);
        EXPECT_EQ(S().life, 10);
    }
}

TEST_F(MonsterTurnTest, TheRevealedBossChases) {
    Start({});
    S().revealed = 1;
    const int boss = AddMonster(32, 30, kBossType);
    MonstersAct();
    // Same start as the hidden boss above, but with the flag set it steps straight from 32 to 31
    // without drawing.
    EXPECT_EQ(S().monsterX[boss], 31);
    EXPECT_EQ(S().random.draws, 0u);
}

// Slots act in order on one shared map. The first goes from 32 to 31, which frees 32 for the
// second coming from 33. Acting in reverse, or on a copy of the starting map, the second would
// find its way blocked.
TEST_F(MonsterTurnTest, MonstersSeeTheMapAsTheEarlierSlotsLeftIt) {
    Start({});
    const int first = AddMonster(32, 30, 1);
    const int second = AddMonster(33, 30, 1);
    MonstersAct();
    EXPECT_EQ(S().monsterX[first], 31);
    EXPECT_EQ(S().monsterX[second], 32);
    EXPECT_EQ(S().random.draws, 0u) << "the second found the first's old cell free";
}

}  // namespace
}  // namespace krast

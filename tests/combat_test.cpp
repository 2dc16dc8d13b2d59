// Combat and levelling: the attack, kills, the boss's key, the bomb monster's blast, harm to the hero.
#include "game/combat.h"

#include "rules_fixture.h"

namespace krast {
namespace {

// The tests drive the attack through the real game state: Start sets up a game, S() is changed by
// hand, Attack runs once, and then the state, the recorded sounds and the wait frames are
// compared.
class CombatTest : public test::RulesTest {
  protected:
    // The hero at (30, 30) facing right attacks (31, 30).
    void Attack() {
        // The target cell is not passed in; it follows from where the hero stands and faces, so a
        // monster or trap meant to be hit has to be at (31, 30).
        Run([](Game& game) { PlayerAttack(game); });
    }
    // Called before a test changes S() or adds monsters. The default empty script suits attacks
    // that open no message box; a blast shows one, so those tests pass kOneAnswer.
    void StartFacingRight(Demo script = {}) {
        Start(std::move(script));
        PlaceHero(30, 30, Right);
    }
};

// Answers one message box.
const Demo kOneAnswer = test::Script({{0, 1}, {kBitSpace, 1}, {0, 1}});

// Experience 5 is enough for a level here, though nothing was struck: the level test does not
// depend on a hit. Maximum life rises to 20 while life stays at 10.
TEST_F(CombatTest, AttackOnAnEmptyCellRevealsTrapsAndStillTestsTheLevel) {
    StartFacingRight();
    AddTrap(31, 30, PoisonTrap);
    S().exp = 5;
    Attack();
    EXPECT_EQ(S().terrainMap[31][30], RevealedTrap);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(S().maxLife, 20);
    EXPECT_EQ(S().nextExp, 10);
    EXPECT_EQ(S().attack, 2);
    EXPECT_EQ(S().defense, 1);
    EXPECT_EQ(S().life, 10) << "a level up does not heal";
    EXPECT_EQ(G().log.waitFrames, 0u);
}

// The dead monster is added first and keeps its place on the cell, so the search has to pass over
// its zero hp. The attack of 1 then takes 15 to 14 in the next slot and must stop there.
TEST_F(CombatTest, OnlyTheFirstLiveMonsterOnTheCellIsHit) {
    StartFacingRight();
    const int dead = AddMonster(31, 30, 1);
    S().monsterHp[dead] = 0;
    const int first = AddMonster(31, 30, 1);
    const int second = AddMonster(31, 30, 1);
    Attack();
    EXPECT_EQ(S().monsterHp[first], 14);
    EXPECT_EQ(S().monsterHp[second], 15);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 0"});
    EXPECT_EQ(G().log.waitFrames, 4u) << "the flash pair: a wait and a redraw each";
}

// Subtracting the defense would give 7 - 10, below zero; the expected hp of 193 shows that it
// plays no part in the hero's hit.
TEST_F(CombatTest, TheHitTakesTheFullAttackWhateverTheDefense) {
    StartFacingRight();
    S().attack = 7;
    const int slot = AddMonster(31, 30, 6);  // defense 10
    Attack();
    EXPECT_EQ(S().monsterHp[slot], 200 - 7);
}

TEST_F(CombatTest, TheHiddenBossCanBeStruckAndLeavesAKey) {
    StartFacingRight();
    S().exp = 3;
    const int boss = AddMonster(31, 30, kBossType, 1);
    Attack();
    EXPECT_LE(S().monsterHp[boss], 0);
    EXPECT_EQ(S().terrainMap[31][30], Key);
    EXPECT_EQ(S().objectMap[31][30], Empty);
    EXPECT_EQ(S().exp, 3) << "the boss gives no experience";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 9"});
}

TEST_F(CombatTest, ABombMonsterBlastsHalfTheTime) {
    struct Case {
        const char* name;
        int16_t hp;     // before the hit of attack 10 (damage 10 - 5 = 5)
        int remainder;  // of the blast draw
        bool blasts;
        int16_t expAfter;
        std::vector<std::string> sounds;
    };
    // The hp values straddle the limit for drawing: 14 - 10 = 4 is within the damage of 5, 16 - 10
    // = 6 is not. Remainders 4 and 5 straddle the blast itself: 0 to 4 blast, 5 to 9 do not.
    const Case cases[] = {
        {"killed by the hit, blasts", 8, 4, true, 16, {"play 9", "wait 9", "play 6"}},
        {"killed by the hit, no blast", 8, 5, false, 16, {"play 9"}},
        {"left with hp at most damage, blasts", 14, 0, true, 0, {"play 0", "wait 9", "play 6"}},
        {"left with hp at most damage, no blast", 14, 9, false, 0, {"play 0"}},
        {"left with more than damage, never tested", 16, 0, false, 0, {"play 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFacingRight(kOneAnswer);
        S().attack = 10;
        // High enough that the 16 experience of a kill brings no level, which would change the
        // hero's figures in the middle of a case.
        S().nextExp = 100;
        S().life = 8;
        S().stepCounter = 7;
        // Set after Start and just before the attack, so that the blast draw is the first to use
        // this state; an earlier draw would use up the chosen remainder.
        S().random.state = test::StateWithNextRemainder(10, c.remainder);
        const int bomb = AddMonster(31, 30, kBombType, c.hp);
        Attack();
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(S().exp, c.expAfter);
        // Drawn only when the first two tests hold; the message box's three polls draw one each.
        EXPECT_EQ(S().random.draws, (c.hp - 10 <= 5 ? 1u : 0u) + (c.blasts ? 3u : 0u));
        if (c.blasts) {
            EXPECT_EQ(Messages(), std::vector<std::string>{"blast"});
            EXPECT_EQ(S().monsterHp[bomb], 0);
            EXPECT_EQ(S().objectMap[31][30], Empty);
            // Life falls from 8 straight to 1, not by the damage of 5.
            EXPECT_EQ(S().life, 1);
            EXPECT_EQ(S().stepCounter, 0);
            EXPECT_EQ(G().log.waitFrames, 8u) << "the hit's flash pair and the hurt flash";
        } else {
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(S().life, 8);
        }
    }
}

// With life above one the blast leaves one point; from one it kills. The bomb has 1 hp, so the
// starting attack of 1 sets this off.
TEST_F(CombatTest, TheBlastTakesLifeOneToZero) {
    StartFacingRight(kOneAnswer);
    S().life = 1;
    S().random.state = test::StateWithNextRemainder(10, 0);
    AddMonster(31, 30, kBombType, 1);
    Attack();
    EXPECT_EQ(S().life, 0);
}

// The blast is centred on the bomb at (31, 30), with something on each side: a herb above, a
// second bomb on a key to the right, a monster on raised spikes below, the hero to the left.
TEST_F(CombatTest, TheBlastClearsItemsKillsNeighboursAndSparesKeys) {
    StartFacingRight(kOneAnswer);
    S().random.state = test::StateWithNextRemainder(10, 0);
    AddMonster(31, 30, kBombType, 1);
    const int neighbourBomb = AddMonster(32, 30, kBombType);
    const int below = AddMonster(31, 31, 1);
    S().terrainMap[31][29] = Herb;
    S().terrainMap[32][30] = Key;
    S().terrainMap[31][31] = SpikesUp;
    Attack();
    EXPECT_EQ(S().monsterHp[neighbourBomb], 0);
    EXPECT_EQ(S().monsterHp[below], 0);
    EXPECT_EQ(S().objectMap[32][30], Empty);
    EXPECT_EQ(S().terrainMap[31][29], Ground);
    EXPECT_EQ(S().terrainMap[32][30], Key);
    EXPECT_EQ(S().terrainMap[31][31], SpikesUp);
    EXPECT_EQ(S().random.draws, 1u + 3u) << "one blast draw and the message box's polls: no second blast";
    EXPECT_EQ(S().objectMap[30][30], HeroObject(Right)) << "the hero beside the blast is no victim";
    // Hit flash pair 4, hurt flash 4, two victims with three frames each: 6 + 6.
    EXPECT_EQ(G().log.waitFrames, 20u);
    EXPECT_EQ(S().exp, 16) << "the bomb killed by the hit gives its experience, its victims none";
}

// Experience 1000 is far past both thresholds, yet the first attack stops at 10 and the second at
// 20, with attack going from 1 to 2 to 3.
TEST_F(CombatTest, OneLevelPerAttack) {
    StartFacingRight();
    S().exp = 1000;
    Attack();
    EXPECT_EQ(S().nextExp, 10);
    Attack();
    EXPECT_EQ(S().nextExp, 20);
    EXPECT_EQ(S().attack, 3);
}

TEST_F(CombatTest, AMonstersHitAlwaysCostsAtLeastOneAndLifeStopsAtZero) {
    struct Case {
        int16_t incoming, life, after;
    };
    // Damage of -5 and 0 both cost one point, 10 to 9; 45 against a life of 10 ends at 0 and not
    // at -35.
    for (Case c : {Case{-5, 10, 9}, Case{0, 10, 9}, Case{3, 10, 7}, Case{45, 10, 0}}) {
        Start({});
        S().incomingDamage = c.incoming;
        S().life = c.life;
        Run([](Game& game) { DamagePlayer(game); });
        EXPECT_EQ(S().life, c.after);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"play 6"});
        EXPECT_EQ(S().objectMap[30][30], HeroObject(Down));
    }
}

}  // namespace
}  // namespace krast

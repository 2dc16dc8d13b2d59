// Using items: the four potions and foods, and the missile wand's flight.
#include "game/items.h"

#include "rules_fixture.h"

namespace krast {
namespace {

// Sets up a small floor, uses one carried item on it and compares the resulting state, sounds and
// frame waits with fixed expectations. A test calls Start first, then writes map and hero values,
// then goes through Use, which picks the item and runs the game routine. The derived missile
// fixture adds a hero at (30, 30) facing a chosen way, so target cells are counted from there.
class ItemsTest : public test::RulesTest {
  protected:
    // Overwrites the slot's count instead of adding to it. The item indexes the inventory array,
    // so it must stay below kItemKinds.
    void Use(int item, int16_t count = 1) {
        S().selectedItem = static_cast<int16_t>(item);
        S().inventory[item] = count;
        Run([](Game& game) { UseSelectedItem(game); });
    }
};

TEST_F(ItemsTest, NothingCarriedDoesNothingAtAll) {
    for (int item = 0; item < kItemKinds; ++item) {
        Start({});
        Use(item, 0);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(G().log.waitFrames, 0u);
        EXPECT_EQ(S().inventory[item], 0);
    }
}

TEST_F(ItemsTest, FoodAndRemediesAreCappedAndAlwaysSpent) {
    struct Case {
        const char* name;
        int item;
        int16_t life, food, poisoned;
        int16_t lifeAfter, foodAfter, poisonedAfter;
    };
    // Food stops at 100: the herb's 20 turns 95 into 100, not 115. The herb leaves poison as it
    // was, while the antidote clears it and feeds 20 either way.
    const Case cases[] = {
        {"ration at 90 food", 0, 5, 90, 0, 5, 100, 0},
        {"ration at 0 food", 0, 5, 0, 0, 5, 100, 0},
        {"herb at full life still feeds", 2, 10, 50, 0, 10, 70, 0},
        {"herb heals to the limit", 2, 3, 95, 1, 10, 100, 1},
        {"antidote when poisoned", 3, 5, 50, 1, 5, 70, 0},
        {"antidote when not poisoned", 3, 5, 50, 0, 5, 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({});
        S().life = c.life;
        S().food = c.food;
        S().poisoned = c.poisoned;
        // Starting from two shows that one is spent, not the whole slot.
        Use(c.item, 2);
        EXPECT_EQ(S().life, c.lifeAfter);
        EXPECT_EQ(S().food, c.foodAfter);
        EXPECT_EQ(S().poisoned, c.poisonedAfter);
        EXPECT_EQ(S().inventory[c.item], 1);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"play 10"});
        EXPECT_EQ(G().log.waitFrames, 2u) << "a wait, then the redraw";
    }
}

TEST_F(ItemsTest, RevealingPotionShowsTrapsTheBossAndMarksBesideTheUpStairway) {
    Start({});
    AddTrap(25, 25, PitTrap);
    AddTrap(26, 26, PoisonTrap);
    S().hasUpStair = 1;
    S().upStairX = 35;
    S().upStairY = 22;
    S().terrainMap[35][22] = LockedStairway;
    S().terrainMap[34][22] = SpikesUp;
    Use(4);
    EXPECT_EQ(S().revealed, 1);
    EXPECT_EQ(S().terrainMap[25][25], RevealedTrap);
    EXPECT_EQ(S().terrainMap[26][26], RevealedTrap);
    EXPECT_EQ(S().terrainMap[34][22], RevealedTrap);
    EXPECT_EQ(S().terrainMap[36][22], RevealedTrap);
    EXPECT_EQ(S().terrainMap[35][22], LockedStairway);
    // The value is an index, not a count: two traps give 1.
    EXPECT_EQ(S().trapLast, 1) << "traps stay in the list";
}

class MissileTest : public ItemsTest {
  protected:
    void Fire(Direction facing = Right) {
        PlaceHero(30, 30, facing);
        Use(1);
    }
};

// The missile covers x 31 to 34, so a monster at 35 is one cell out of reach and keeps its 15
// points.
TEST_F(MissileTest, ReachesFourCellsAndVanishes) {
    Start({});
    const int far = AddMonster(35, 30, 1);
    S().terrainMap[32][30] = Herb;  // flown over
    S().terrainMap[33][30] = OpenStairway;
    Fire();
    EXPECT_EQ(S().monsterHp[far], 15);
    for (int x = 31; x <= 34; ++x) EXPECT_EQ(S().objectMap[x][30], Empty) << x;
    EXPECT_EQ(S().objectMap[30][30], HeroObject(Right));
    EXPECT_EQ(S().terrainMap[32][30], Herb);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 4"});
    EXPECT_EQ(G().log.waitFrames, 4u * 2u + 2u)
        << "each pass a redraw and a wait, then the use's wait and redraw";
}

// The shot still sounds and costs the closing two frames, but no flight pass is shown.
TEST_F(MissileTest, AnAdjacentWallStopsItUndrawn) {
    Start({});
    S().objectMap[31][30] = Wall;
    Fire();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 4"});
    EXPECT_EQ(G().log.waitFrames, 2u);
    EXPECT_EQ(S().objectMap[31][30], Wall);
}

TEST_F(MissileTest, WoundsOrKillsTheFirstMonsterItMeets) {
    struct Case {
        const char* name;
        int16_t type, hp, expBefore;
        int16_t hpAfter;
        std::vector<std::string> sounds;
        int16_t nextExpAfter;
        int16_t terrainAfter;
    };
    // A hit takes 30 points and the result isn't clamped: 31 leaves 1, while 10 leaves -20. A
    // next-level mark of 10 instead of 5 shows that the kill raised the level.
    const Case cases[] = {
        {"wounded", 1, 31, 0, 1, {"play 4", "play 0"}, 5, Ground},
        {"killed, levelling up", 2, 30, 3, 0, {"play 4", "play 9"}, 10, Ground},
        {"a bomb never blasts", kBombType, 10, 0, -20, {"play 4", "play 9"}, 10, Ground},
        {"the hidden boss leaves its key", kBossType, 20, 0, -10, {"play 4", "play 9"}, 5, Key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({});
        S().exp = c.expBefore;
        const int slot = AddMonster(33, 30, c.type, c.hp);
        Fire();
        EXPECT_EQ(S().monsterHp[slot], c.hpAfter);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(S().nextExp, c.nextExpAfter);
        EXPECT_EQ(S().terrainMap[33][30], c.terrainAfter);
        // Damage is fixed, and the monsters don't act within the use itself.
        EXPECT_EQ(S().random.draws, 0u);
        EXPECT_EQ(S().objectMap[31][30], Empty);
        EXPECT_EQ(S().objectMap[32][30], Empty);
        // A survivor must still stand on the object map, while a dead monster's cell is cleared.
        EXPECT_EQ(S().objectMap[33][30], c.hpAfter > 0 ? MonsterBase + c.type : Empty);
        // Two missile passes (a redraw and a wait each), the flash pair (4), the use's wait and redraw.
        EXPECT_EQ(G().log.waitFrames, 2u * 2u + 4u + 2u);
    }
}

}  // namespace
}  // namespace krast

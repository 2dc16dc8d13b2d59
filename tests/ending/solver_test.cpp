// The solver's parts: demo text, and the scripted player's keys taking effect through real player turns.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "game/player_turn.h"
#include "tests/rules_fixture.h"
#include "tests/test_support.h"
#include "tools/solver/bot_host.h"
#include "tools/solver/demo_text.h"
#include "tools/solver/search.h"

namespace krast {
namespace {

using solver::BotHost;
using solver::BotOptions;

// Checks that key masks survive being written as demo text, and that the solver's scripted player
// handles small set-up rooms well. ScriptedPlayer builds a starting state in S(); the first
// PlayUntil copies it into a second game driven by a BotHost, and the checks then read that game
// through P(). All setup therefore has to be finished before the first PlayUntil. The last test
// runs a seeded attempt to floor 2 and replays its recorded masks to show that both games take the
// same number of key reads.
TEST(DemoText, WritesOneLinePerRunAndReadsBackTheSameMasks) {
    // The cases cover no masks at all, a single read, runs of different lengths, a mask that comes
    // back after another one (1, 2, 1 must stay three runs), and 255, the largest mask a byte can
    // hold.
    const std::vector<std::vector<uint8_t>> cases = {{}, {0}, {0, 0, 16, 16, 16, 0}, {1, 2, 1, 255, 255}};
    for (const auto& masks : cases) {
        const std::string text = solver::FormatDemo(masks, {"a comment"});
        std::string error;
        auto demo = ParseDemo(text, &error);
        ASSERT_TRUE(demo) << error << "\n" << text;
        std::vector<uint8_t> back;
        for (size_t i = 0; i < demo->runs.size(); ++i) {
            if (i > 0) {
                EXPECT_NE(demo->runs[i].mask, demo->runs[i - 1].mask) << "adjacent runs are merged";
            }
            // Expanding each run into `count` copies of its mask undoes the merging, so the list
            // can be compared read by read with the input.
            back.insert(back.end(), demo->runs[i].count, demo->runs[i].mask);
        }
        EXPECT_EQ(back, masks);
    }
    EXPECT_EQ(solver::FormatDemo({0, 0, 16}, {"x"}), "KRAST-DEMO 1\n# x\n0 2\n16 1\n");
}

// The rules tests' hand-made room (X and Y 20 to 39, the hero at (30, 30) facing down), set up through their
// fixture and then handed to the solver's player, which plays it one player turn at a time.
class ScriptedPlayer : public test::RulesTest {
  protected:
    // Life starts at its maximum of 50, so a test that later expects 50 proves either that nothing
    // hurt the hero or that he was fully healed.
    void SetUp() override {
        Start(test::Script({}));
        S().floorNo = 3;
        S().life = S().maxLife = 50;
    }

    // Plays turns until `done` holds of the played game; false if it does not within `passes` or the game
    // stops. The first call hands the room as set up so far to the solver's player; later calls play on.
    bool PlayUntil(const std::function<bool(const GameState&)>& done, int passes) {
        // Runs once per test. The state is copied here, so later changes to S() do not reach the
        // played game; a test that wants to change it between calls has to go through P().
        if (!played_) {
            BotOptions options;
            options.startsAtTitle = false;
            bot_ = std::make_unique<BotHost>(options);
            played_ = std::make_unique<Game>(*bot_, GamePictures());
            played_->state = S();
            bot_->Attach(*played_);
        }
        try {
            // `done` is tested before each turn, so a condition that already holds costs no turn,
            // and at most `passes` turns are played.
            for (int i = 0; i < passes && !done(P()); ++i) {
                // The flag stays set once a turn has ended the floor. The loop itself does not
                // stop for it, so a test that cares must look at floorEnded_ in its `done`.
                if (PlayerTurn(*played_)) floorEnded_ = true;
            }
        } catch (const GameStopped&) {
            // A stopped game counts as a failure without asking `done` again.
            return false;
        }
        return done(P());
    }

    // The game as the solver's player left it.
    GameState& P() { return played_->state; }
    std::vector<std::string> PlayedMessages() const {
        std::vector<std::string> names;
        for (MessageRole role : played_->log.messages) names.push_back(MessageRoleName(role));
        return names;
    }

    // The game is built on *bot_, so bot_ is declared first: members are destroyed in reverse
    // order, and the game goes before its host.
    std::unique_ptr<BotHost> bot_;
    std::unique_ptr<Game> played_;
    bool floorEnded_ = false;
};

// The monster stands one cell to the right of a hero who faces down, so he has to turn before he
// can strike. One blow takes the attack value off its life: 15 - 4 = 11.
TEST_F(ScriptedPlayer, TurnsToAMonsterBesideItAndStrikesIt) {
    const int slot = AddMonster(31, 30, 1, 15);
    S().attack = 4;
    ASSERT_TRUE(PlayUntil([slot](const GameState& s) { return s.monsterHp[slot] < 15; }, 4));
    EXPECT_EQ(P().playerDir, Right);
    EXPECT_EQ(P().monsterHp[slot], 11) << "one blow";
}

TEST_F(ScriptedPlayer, ChoosesTheHerbAndDrinksItWhenLifeIsLow) {
    S().life = 3;
    S().inventory[2] = 1;
    ASSERT_TRUE(PlayUntil([](const GameState& s) { return s.inventory[2] == 0; }, 10));
    // One herb brings life from 3 up to the maximum set in SetUp.
    EXPECT_EQ(P().life, 50);
    EXPECT_EQ(P().selectedItem, 2);
}

TEST_F(ScriptedPlayer, PicksUpAnItemAndAnswersItsMessage) {
    // Maps are indexed [x][y], so this sword lies three cells below the hero.
    S().terrainMap[33][30] = Sword;
    ASSERT_TRUE(PlayUntil([](const GameState& s) { return s.attack == 2; }, 12));
    EXPECT_EQ(PlayedMessages(), (std::vector<std::string>{"pickup5"}));
    EXPECT_EQ(P().terrainMap[33][30], Ground);
}

TEST_F(ScriptedPlayer, WalksAroundAHiddenTrapToTheKey) {
    S().terrainMap[30][27] = Key;
    // The trap at (30, 29) lies on the straight line from the hero at (30, 30) to the key at (30,
    // 27), so the shortest walk would step on it.
    AddTrap(30, 29, LifeToOneTrap);
    ASSERT_TRUE(PlayUntil([](const GameState& s) { return s.keys == 1; }, 20));
    EXPECT_EQ(P().life, 50);
    EXPECT_EQ(P().terrainMap[30][29], Ground) << "the trap never sprang";
}

TEST_F(ScriptedPlayer, OpensTheDownStairwayWithItsKeyAndTakesIt) {
    S().keys = 1;
    S().downStairX = 34;
    S().downStairY = 30;
    S().terrainMap[34][30] = LockedStairway;
    // The condition reads the fixture's flag instead of the state, because the end of the floor is
    // reported by PlayerTurn's result.
    ASSERT_TRUE(PlayUntil([this](const GameState&) { return floorEnded_; }, 20));
    EXPECT_EQ(P().keys, 0);
    EXPECT_EQ(P().playerX, 34);
}

// With attack 10 against 10 life a single blow would kill the monster, yet the wand in slot 1 has
// to be spent instead. The empty message list shows that no blast was announced.
TEST_F(ScriptedPlayer, FinishesAWeakBombMonsterWithTheWandRatherThanRiskItsBlast) {
    const int slot = AddMonster(31, 30, kBombType, 10);
    S().attack = 10;
    S().inventory[1] = 1;
    ASSERT_TRUE(PlayUntil([slot](const GameState& s) { return s.monsterHp[slot] <= 0; }, 12));
    EXPECT_EQ(P().inventory[1], 0);
    EXPECT_TRUE(PlayedMessages().empty()) << "no blast";
}

TEST_F(ScriptedPlayer, CrossesSpikesInACorridorWithoutBeingHurt) {
    // Walls everything except the six cells (30, 30) to (35, 30), so there is no way round the
    // spikes at x 31 to the key at x 35.
    for (int x = 20; x < 40; ++x) {
        for (int y = 20; y < 40; ++y) {
            if (y != 30 || x < 30 || x > 35) S().objectMap[x][y] = Wall;
        }
    }
    S().terrainMap[35][30] = Key;
    AddSpike(31, 30, SpikesDown);  // a step onto lowered spikes raises them under the hero
    ASSERT_TRUE(PlayUntil([](const GameState& s) { return s.keys == 1; }, 30));
    EXPECT_EQ(P().life, 50);
}

TEST_F(ScriptedPlayer, WalksOverTheLockedStairwayWhenItIsTheOnlyWayToTheKey) {
    for (int x = 20; x < 40; ++x) {
        for (int y = 20; y < 40; ++y) {
            if (y != 30 || x < 30 || x > 35) S().objectMap[x][y] = Wall;
        }
    }
    // In the same six-cell corridor the stairway at x 32 lies between the hero and the key, so he
    // must cross it before he can open it.
    S().downStairX = 32;
    S().downStairY = 30;
    S().terrainMap[32][30] = LockedStairway;
    S().terrainMap[35][30] = Key;
    ASSERT_TRUE(PlayUntil([](const GameState& s) { return s.keys == 1; }, 30));
    // Continues the same game from the moment the key was picked up, which means walking back from
    // x 35 to the stairway.
    ASSERT_TRUE(PlayUntil([this](const GameState&) { return floorEnded_; }, 30))
        << "then opens it and takes it";
}

TEST(SolverAttempt, LeavesTheFirstFloorAndItsRecordReplaysToTheSameRead) {
    BotOptions options;
    options.seed = 1;
    options.pauseAtFloor = 2;
    const solver::Attempt attempt = solver::PlayAttempt(options);
    ASSERT_EQ(attempt.end, solver::RunEnd::Paused);
    ASSERT_EQ(attempt.floorStarts.size(), 2u);
    EXPECT_EQ(attempt.floorStarts[0].floorNo, 1);
    EXPECT_EQ(attempt.floorStarts[1].floorNo, 2);
    // The record holds one mask per key read, so equal numbers mean that no key had been read on
    // floor 2 when the attempt paused.
    EXPECT_EQ(attempt.floorStarts[1].readIndex, attempt.record.size()) << "paused at floor 2's first turn";

    Demo demo;
    // Each read becomes a run of count 1, so the replay is given exactly record.size() masks
    // without any merging.
    for (uint8_t mask : attempt.record) demo.runs.push_back({mask, 1});
    test::DemoRun replay(std::move(demo));
    EXPECT_EQ(replay.game.log.keyReads, attempt.record.size());
    EXPECT_EQ(replay.game.state.floorNo, attempt.deepest);
}

}  // namespace
}  // namespace krast

// What the narrator says: each event and each answer to "where am I", over small hand-made floors played
// by the game's own rules with the speaking host between the game and its scripted keys.
#include "speech/narrator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/game_thread.h"
#include "game/player_turn.h"
#include "rules_fixture.h"
#include "speech/speaking_host.h"

namespace krast {
namespace {

// Each test runs the game's own rules on scripted keys with a SpeakingHost in between, and said_
// gathers every text it speaks, in order. The order of calls matters: start with the keys, follow
// the game, set the floor up, show one frame so the narrator has a state to compare with, then
// play turns or ask. The using lines make the helpers public because the set-up lambdas of the
// event cases are not members.
class NarratorTest : public test::RulesTest {
  public:
    using RulesTest::AddMonster;
    using RulesTest::AddSpike;
    using RulesTest::AddTrap;

  protected:
    // Wraps the scripted host, so the game talks to the speaking host instead. The reference
    // handed back points into speaking_, which therefore has to stay in place for as long as the
    // game runs.
    Platform& Between(Platform& host) override {
        speaking_.emplace(
            host,
            [this](const std::vector<std::string>& texts, bool) {
                // Appends rather than replaces, so texts spoken over several frames stay in the
                // order they were said. The flag that comes with them is not checked by these
                // tests.
                said_.insert(said_.end(), texts.begin(), texts.end());
            },
            &questions_);
        return *speaking_;
    }
    // The hero's room set up (English unless told), the narrator following from the first look on.
    void Begin(std::initializer_list<std::pair<uint8_t, uint32_t>> keys,
               MessageLanguage language = MessageLanguage::English) {
        // speaking_ is empty until Between has filled it, so the start has to come before Follow.
        // The language is set before following, so even the first sentence is in it.
        Start(keys);
        G().screen.messageLanguage = language;
        speaking_->Follow(G());
    }
    // The floor as the narrator first sees it; nothing of it is said but its number.
    void FirstLook() {
        // Showing a frame takes no key from the script, so the turn that follows still gets its
        // first key.
        Run([](Game& game) { WaitFrame(game); });
        ASSERT_EQ(said_, std::vector<std::string>{"Floor 1."});
        // Whatever a test expects afterwards is then only what changed since this look.
        said_.clear();
    }
    // One turn uses up as many scripted reads as its keys need, so the script must be long enough
    // for all the turns asked for.
    void Turns(int turns) {
        Run([turns](Game& game) {
            for (int i = 0; i < turns; ++i) PlayerTurn(game);
        });
    }
    // The question is left in the shared queue and answered while the next frame is shown, so an
    // answer always describes the state as of that frame. Only the last text counts, as a change
    // may be spoken in the same frame before the answer. An empty string means nothing was said.
    std::string Ask(Question question) {
        said_.clear();
        questions_.Ask(question);
        Run([](Game& game) { WaitFrame(game); });
        return said_.empty() ? "" : said_.back();
    }

    // Declared before speaking_, which is given its address: members are destroyed in reverse
    // order, so the queue outlives the host that reads it.
    SpokenQuestions questions_;
    // Optional because the host it wraps is only known once Between is called.
    std::optional<SpeakingHost> speaking_;
    std::vector<std::string> said_;
};

// One event: setUp runs before the first look, so what it places belongs to the starting state and
// is not itself news. The list in said must match whole, in order, and an empty one means silence.
struct EventCase {
    const char* name;
    std::function<void(NarratorTest&, GameState&)> setUp;
    std::vector<std::pair<uint8_t, uint32_t>> keys;  // one turn
    std::vector<std::string> said;
};

class NarratorEvents : public NarratorTest, public testing::WithParamInterface<EventCase> {};

// A harm is said with what dealt it and the life left; everything else the screen shows changing, once.
TEST_P(NarratorEvents, SaysWhatHappenedInATurn) {
    const EventCase& c = GetParam();
    Demo script;
    for (auto [mask, count] : c.keys) script.runs.push_back({mask, count});
    // A message shown waits for a press.
    for (auto [mask, count] : {std::pair<uint8_t, uint32_t>{0, 2}, {kBitSpace, 1}, {0, 8}})
        script.runs.push_back({mask, count});
    // Begin takes only a literal list of keys, so its steps are repeated here for a script put
    // together at run time.
    Start(std::move(script));
    G().screen.messageLanguage = MessageLanguage::English;
    speaking_->Follow(G());
    c.setUp(*this, S());
    FirstLook();
    Turns(1);
    EXPECT_EQ(said_, c.said);
}

constexpr uint8_t kNone = 0;
// Also the turn for cases in which the hero has no need to step, such as hunger and poison.
const std::pair<uint8_t, uint32_t> kAttack[] = {{kBitSpace, 1}, {kNone, 1}};
// An arrow is read twice in a turn: for its code, then for the step.
const std::pair<uint8_t, uint32_t> kStepDown[] = {{kBitDown, 2}, {kNone, 1}};

// The array's length is part of the type, so a key list of any other length does not compile.
std::vector<std::pair<uint8_t, uint32_t>> Keys(const std::pair<uint8_t, uint32_t> (&keys)[2]) {
    return {keys[0], keys[1]};
}

// The hero stands at 30, 30 with life 10, and positions are x then y with y growing downwards, so
// 30, 31 is the cell a step down reaches. The bat's blow of 3 leaves 7; the draining trap takes 9
// to leave 1. The two trap cases expect message and harm in opposite orders, and the comparison
// holds both to it.
INSTANTIATE_TEST_SUITE_P(
    Events, NarratorEvents,
    testing::Values(EventCase{"Blow",
                              [](NarratorTest& t, GameState&) { t.AddMonster(30, 31, 1); },
                              Keys(kAttack),
                              {"Hit by the bat, 3. Life 7 of 10."}},
                    EventCase{"Missile",
                              [](NarratorTest& t, GameState&) { t.AddMonster(30, 33, 3); },
                              Keys(kAttack),
                              {"Hit by a missile, 5. Life 5 of 10."}},
                    EventCase{"Fireball",
                              [](NarratorTest& t, GameState&) { t.AddMonster(33, 30, 6); },
                              Keys(kAttack),
                              {"Hit by a fireball, 10. Life 0 of 10."}},
                    EventCase{"Spikes",
                              [](NarratorTest& t, GameState&) { t.AddSpike(30, 31, SpikesDown); },
                              Keys(kStepDown),
                              {"Spikes, 1. Life 9 of 10."}},
                    EventCase{"DamageTrap",
                              [](NarratorTest& t, GameState&) { t.AddTrap(30, 31, DamageTrap); },
                              Keys(kStepDown),
                              {"A trap, 1. Life 9 of 10.", "A trap hurt you"}},
                    EventCase{"DrainTrap",
                              [](NarratorTest& t, GameState&) { t.AddTrap(30, 31, LifeToOneTrap); },
                              Keys(kStepDown),
                              {"Your life was drained away", "A trap, 9. Life 1 of 10."}},
                    EventCase{"PoisonTrap",
                              [](NarratorTest& t, GameState&) { t.AddTrap(30, 31, PoisonTrap); },
                              Keys(kStepDown),
                              {"You breathed poison gas"}},
                    EventCase{"Hunger",
                              [](NarratorTest&, GameState& s) {
                                  s.food = 0;
                                  // At 10 the counter makes the periodic cost fall due within this
                                  // one turn. Food was already 0 at the first look, so only the
                                  // lost life is news, 10 to 9, and not that the food ran out.
                                  s.stepCounter = 10;
                              },
                              Keys(kAttack),
                              {"Starving, 1. Life 9 of 10."}},
                    EventCase{"Poison",
                              [](NarratorTest&, GameState& s) {
                                  s.poisoned = 1;
                                  s.stepCounter = 10;
                              },
                              Keys(kAttack),
                              {"Poison, 1. Life 9 of 10."}},
                    EventCase{"FoodLow",
                              [](NarratorTest&, GameState& s) {
                                  // The turn takes one, and the warning names what is left: 21
                                  // becomes 20.
                                  s.food = 21;
                                  s.stepCounter = 10;
                              },
                              Keys(kAttack),
                              {"Food is low: 20."}},
                    EventCase{"FoodEmpty",
                              [](NarratorTest&, GameState& s) {
                                  // The last unit goes in this turn, 1 to 0. Life is not touched
                                  // yet, so no starving is expected beside it.
                                  s.food = 1;
                                  s.stepCounter = 10;
                              },
                              Keys(kAttack),
                              {"Out of food: eat, or starve."}},
                    EventCase{"DefeatAndLevelUp",
                              [](NarratorTest& t, GameState& s) {
                                  t.AddMonster(30, 31, 0, 1);
                                  // Level 2 needs 5 experience, so 4 lets a single defeat bring
                                  // the level as well, and the defeat is said first.
                                  s.exp = 4;
                              },
                              Keys(kAttack),
                              {"The slime is defeated.", "Level up: level 2, most life 20."}},
                    EventCase{"KeyPickedUp",
                              [](NarratorTest&, GameState& s) { s.terrainMap[30][31] = Key; },
                              Keys(kStepDown),
                              {"Got a key"}},
                    EventCase{"StairwayOpened",
                              [](NarratorTest&, GameState& s) {
                                  s.terrainMap[30][31] = LockedStairway;
                                  // The stairway is kept both as a map cell and as coordinates, so
                                  // the set-up puts both at 30, 31.
                                  s.downStairX = 30;
                                  s.downStairY = 31;
                                  s.keys = 1;
                              },
                              Keys(kStepDown),
                              {"The stairway is unlocked."}},
                    EventCase{"Cured",
                              [](NarratorTest&, GameState& s) {
                                  s.poisoned = 1;
                                  // Two in the slot, so that after one is used the sentence has a
                                  // remainder to name, 1. The slot is already selected, and Enter
                                  // alone uses it.
                                  s.inventory[3] = 2;
                                  s.selectedItem = 3;
                              },
                              std::vector<std::pair<uint8_t, uint32_t>>{{kBitEnter, 1}, {kNone, 1}},
                              {"Used the antidote, 1 left.", "The poison is gone."}},
                    EventCase{"ItemChosen",
                              [](NarratorTest&, GameState& s) { s.inventory[1] = 3; },
                              std::vector<std::pair<uint8_t, uint32_t>>{{kBitTab, 1}, {kNone, 1}},
                              {"Item: magic wand, 3."}},
                    EventCase{"NothingHappens", [](NarratorTest&, GameState&) {}, Keys(kStepDown), {}}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// The same events in Japanese, with the game's own words for its messages.
TEST_F(NarratorTest, SpeaksJapaneseWhenTheGameIsShownInJapanese) {
    Begin({{kBitSpace, 1}, {kNone, 8}}, MessageLanguage::Japanese);
    AddMonster(30, 31, 1);
    // FirstLook expects the English floor sentence, so the first look is written out here.
    Run([](Game& game) { WaitFrame(game); });
    EXPECT_EQ(said_, std::vector<std::string>{"地下1階。"});
    said_.clear();
    Turns(1);
    EXPECT_EQ(said_, std::vector<std::string>{"コウモリの攻撃で 3 のダメージ。ライフ 7/10。"});
    EXPECT_EQ(Ask(Question::Landmarks), "階段も鍵もまだ見ていない。地図の位置：横30、縦30。");
}

// The title is said when it is shown; after a game over, once the press that leaves it is made.
TEST_F(NarratorTest, SaysTheTitleTheFloorAndTheGameOver) {
    Begin({{kNone, 2}, {kBitSpace, 1}, {kNone, 3}, {kBitSpace, 2}, {kNone, 4}});
    // Floor 0 is the title. Life 0 there must not be taken for a game over.
    S().floorNo = 0;
    S().life = 0;
    Run([](Game& game) { WaitFrame(game); });
    EXPECT_EQ(said_, std::vector<std::string>{"Random Dungeon RPG, the Krast of. Press Space to start."});
    S().floorNo = 1;
    S().life = 10;
    Run([](Game& game) { WaitFrame(game); });
    // Life is set directly, with nothing that dealt the harm, so the sentence falls back to a
    // plain "Hurt".
    S().life = 0;
    Run([](Game& game) {
        GameOver(game);
        WaitFrame(game);
    });
    // said_ is never cleared in this test, so the list is the whole history, with the title at
    // both ends.
    EXPECT_EQ(said_,
              (std::vector<std::string>{"Random Dungeon RPG, the Krast of. Press Space to start.", "Floor 1.",
                                        "Hurt, 10. Life 0 of 10.", "Game over on floor 1. Press Space.",
                                        "Random Dungeon RPG, the Krast of. Press Space to start."}));
}

TEST_F(NarratorTest, SaysTheEnding) {
    Begin({{kNone, 2}});
    FirstLook();
    // One past the last floor, 16, is the ending, so no floor number is announced.
    S().floorNo = 17;
    Run([](Game& game) { WaitFrame(game); });
    EXPECT_EQ(said_,
              std::vector<std::string>{"Congratulations! You destroyed Morvex. This story is over. Thank "
                                       "you for playing! Press Space."});
}

// "Where am I": the neighbours, what is in view nearest first, and only what the view has drawn.
TEST_F(NarratorTest, AnswersWhereAmIFromWhatTheViewShows) {
    Begin({{kNone, 20}});
    // Maps are indexed x first: 30, 29 is the cell just north of the hero.
    S().objectMap[30][29] = Wall;
    AddMonster(31, 30, 1);
    S().terrainMap[32][30] = Herb;
    S().terrainMap[30][34] = LockedStairway;
    S().terrainMap[29][31] = SpikesUp;
    S().terrainMap[30][36] = Key;  // beyond the view
    FirstLook();
    EXPECT_EQ(Ask(Question::Around),
              "north wall; north-east floor; east bat; south-east floor; south floor; south-west spikes up; "
              "west floor; north-west floor.");
    // The wall and the spikes are named among the neighbours but not listed here. The key, six
    // cells away, is missing from this answer and from the landmarks.
    EXPECT_EQ(Ask(Question::InView), "bat 1 east; herb 2 east; locked stairway 4 south.");
    EXPECT_EQ(Ask(Question::Landmarks), "locked stairway 4 south. On the map: 30 across, 30 down.");
    EXPECT_EQ(Ask(Question::Status),
              "Floor 1. Life 10 of 10. Food 100 of 100. Experience 0 of 5, level 1. "
              "Attack 1, defence 0. Keys 0. Item: rice ball, 0.");
    // The hidden boss is not in view until revealed.
    AddMonster(29, 29, kBossType);
    // The boss stands on the north-west cell, yet the answer is the same as before it came, so it
    // gives nothing away.
    EXPECT_EQ(Ask(Question::Around),
              "north wall; north-east floor; east bat; south-east floor; south floor; south-west spikes up; "
              "west floor; north-west floor.");
    S().revealed = 1;
    EXPECT_EQ(Ask(Question::InView),
              "bat 1 east; dark face 1 west 1 north; herb 2 east; locked stairway 4 south.");
}

TEST_F(NarratorTest, RemembersLandmarksOnceSeenAndNotOthers) {
    Begin({{kNone, 20}});
    // Key and stairway each lie six cells from the hero, out of view, so neither is known at
    // first.
    S().terrainMap[30][36] = Key;
    S().terrainMap[36][30] = LockedStairway;
    FirstLook();
    EXPECT_EQ(Ask(Question::Landmarks),
              "Neither the stairway nor the key seen yet. On the map: 30 across, 30 down.");
    PlaceHero(30, 32, Down);  // the key comes into view
    // A landmark is remembered from a frame that showed it, so this frame is needed between the
    // two moves. The key is now four cells away; the stairway, six columns off, stays unseen.
    Run([](Game& game) { WaitFrame(game); });
    PlaceHero(25, 25, Down);  // and out of it again
    // The offsets are counted from the new place: 30 - 25 is 5 east and 36 - 25 is 11 south. The
    // stairway is left out, as it was never in view.
    EXPECT_EQ(Ask(Question::Landmarks), "key 5 east 11 south. On the map: 25 across, 25 down.");
}

// The demo watched, as the window says its timeline changing, in both languages.
TEST(WatchWordsTest, SayTheStateTheSpeedAndWhereWhilePaused) {
    struct Case {
        WatchWordsState state;
        int speed;
        MessageLanguage language;
        const char* said;
    } cases[] = {
        {WatchWordsState::Playing, 1, MessageLanguage::English,
         "Watching the demo at normal speed, read 40 of 900."},
        {WatchWordsState::Playing, 5, MessageLanguage::English,
         "Watching the demo at the fastest speed, read 40 of 900."},
        {WatchWordsState::Paused, 2, MessageLanguage::English,
         "Paused at read 40 of 900. Space plays on, T takes over."},
        {WatchWordsState::AtEnd, 0, MessageLanguage::English,
         "The demo's end, read 900. Space watches it again, T takes over."},
        {WatchWordsState::Playing, 2, MessageLanguage::Japanese, "デモを2倍速で再生中。900のうち40。"},
        {WatchWordsState::Paused, 1, MessageLanguage::Japanese,
         "一時停止。900のうち40。スペースキーで再生、Tでここから操作。"},
        {WatchWordsState::AtEnd, 1, MessageLanguage::Japanese,
         "デモの終わり。スペースキーでもう一度、Tでここから操作。"},
    };
    // Every case is at read 40 of 900. Speed only shows while playing: 1 is normal, 2 is named as
    // a multiple and 5 is the fastest. At the end the English sentence gives the total, not the
    // read.
    for (const Case& c : cases) EXPECT_EQ(WatchWords(c.state, c.speed, 40, 900, c.language), c.said);
    EXPECT_EQ(WatchWords(WatchWordsState::Paused, 1, 950, 900, MessageLanguage::English),
              "Paused at read 900 of 900. Space plays on, T takes over.")
        << "never past the end";
}

TEST_F(NarratorTest, AnswersOutsidePlayThatThereIsNone) {
    Begin({{kNone, 4}});
    // On the title there is no hero's surroundings to describe, so the answer says how to begin.
    S().floorNo = 0;
    Run([](Game& game) { WaitFrame(game); });
    EXPECT_EQ(Ask(Question::Around), "Not in play. Press Space.");
}

}  // namespace
}  // namespace krast

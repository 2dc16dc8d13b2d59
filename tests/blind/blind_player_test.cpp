// A player who only hears the spoken texts, and presses only keys, goes down a floor in fresh dungeons. The
// game runs from its title with the speaking host between it and the player's keys; only the referee here
// looks at the game's state, to say when the run is over and how it ended.
#include "tests/blind/blind_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/game_thread.h"
#include "shell/silent_host.h"
#include "speech/speaking_host.h"
#include "tools/solver/bot_host.h"
#include "tools/solver/play_through.h"

namespace krast {
namespace {

using blind::BlindPlayer;
using blind::Press;

constexpr uint64_t kMostReads = 40000;

// The player's keys: everything the player hears comes in through Heard, everything it does goes out as
// the mask of a key read or a question asked by its key.
class HearingHost : public SilentHost {
  public:
    HearingHost(BlindPlayer& player, SpokenQuestions& questions) : player_(player), questions_(questions) {}
    void Heard(const std::vector<std::string>& texts) {
        heard_.insert(heard_.end(), texts.begin(), texts.end());
        for (const std::string& text : texts) spoken_ += text + "\n";
    }

    uint8_t ReadKeys(bool) override {
        if (player_.Floor() >= 2 || player_.Dead() || reads_ >= kMostReads) throw GameStopped{};
        ++reads_;
        const Press press = player_.Next(heard_);
        heard_.clear();
        switch (press) {
            case Press::None:
                return 0;
            case Press::Up:
                return kBitUp;
            case Press::Down:
                return kBitDown;
            case Press::Left:
                return kBitLeft;
            case Press::Right:
                return kBitRight;
            case Press::Space:
                return kBitSpace;
            case Press::Tab:
                return kBitTab;
            case Press::Enter:
                return kBitEnter;
            case Press::AskAround:
                questions_.Ask(Question::Around);
                return 0;
            case Press::AskLandmarks:
                questions_.Ask(Question::Landmarks);
                return 0;
        }
        return 0;
    }

    uint64_t Reads() const { return reads_; }
    const std::string& Spoken() const { return spoken_; }

  private:
    BlindPlayer& player_;
    SpokenQuestions& questions_;
    std::vector<std::string> heard_;
    std::string spoken_;
    uint64_t reads_ = 0;
};

struct Outcome {
    bool down = false;  // the game is on floor 2 and the player heard so
    bool died = false;
    uint64_t reads = 0;
    std::string spoken;
};

Outcome PlayByEar(int titleWait) {
    BlindPlayer player(titleWait);
    SpokenQuestions questions;
    HearingHost keys(player, questions);
    std::optional<SpeakingHost> speaking;
    speaking.emplace(
        keys, [&keys](const std::vector<std::string>& texts, bool) { keys.Heard(texts); }, &questions);
    Game game(*speaking, GamePictures());
    game.screen.messageLanguage = MessageLanguage::English;  // the language the player understands
    speaking->Follow(game);
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    return {game.state.floorNo == 2 && player.Floor() == 2, player.Dead(), keys.Reads(), keys.Spoken()};
}

// The goal-seeking solver, which sees the whole state, in the same dungeon: its reads to floor 2.
uint64_t SolverReads(int titleWait) {
    solver::BotOptions options;
    options.titleExtraPolls = titleWait;
    options.pauseAtFloor = 2;
    solver::BotHost bot(options);
    solver::PlayThrough(bot);
    return bot.End() == solver::RunEnd::Paused ? bot.Record().size() : 0;
}

// Ten fresh dungeons (the title's wait lays out each): at least eight are gone down by ear.
TEST(BlindPlayer, GoesDownAFloorByEarInMostFreshDungeons) {
    int down = 0;
    std::string table = "wait  by ear  solver\n", tails;
    for (int wait = 0; wait < 10; ++wait) {
        const Outcome outcome = PlayByEar(wait);
        down += outcome.down;
        char line[96];
        std::snprintf(line, sizeof line, "%4d  %6llu%s  %6llu\n", wait,
                      static_cast<unsigned long long>(outcome.reads),
                      outcome.down   ? "  "
                      : outcome.died ? " d"
                                     : " x",
                      static_cast<unsigned long long>(SolverReads(wait)));
        table += line;
        // What a failed run heard last says why it failed.
        if (!outcome.down)
            tails +=
                outcome.spoken.substr(outcome.spoken.size() - std::min<size_t>(outcome.spoken.size(), 1500)) +
                "\n";
    }
    std::printf("%s", table.c_str());
    EXPECT_GE(down, 8) << table << tails;
}

}  // namespace
}  // namespace krast

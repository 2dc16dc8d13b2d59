// The report of a replay, gathered by looking at the game between its calls.
#include "demo/run_report.h"

#include <cstdio>

namespace krast {

namespace {

// Builds a replay's report by comparing the game's state and log with what the previous look
// remembered, then writes it as JSON or text. Look runs before a frame or key read is passed on:
// it credits finds and uses to the floor under way, then decides whether a floor or game has begun
// or ended. Those steps work on the report's last game and last floor, so a game is pushed before
// its first floor. Follow has to come first, since Look does nothing without a game, and Finish
// comes last, closing what is still open.
constexpr int16_t kLastFloor = 16;
// Not a floor to be played: a state at 17 means the ending, so Look closes the game there and
// begins no floor for it.
constexpr int16_t kEndingFloor = 17;
// The sounds of using an item: eating, a herb, an antidote, the potion; and firing the wand.
constexpr int8_t kItemSound = 10, kWandSound = 4;
constexpr uint64_t kTickMilliseconds = 55;

// Indexed by the distance from Pickup0 for finds and by the inventory index for uses, so the order
// has to fit both. The names are also the keys of the JSON counts, where a new spelling changes
// the output's format.
const char* const kItemNames[kReportItemKinds] = {"rice ball",       "magic wand", "herb",   "antidote",
                                                  "potion of sight", "sword",      "shield", "key"};

// Relies on the pickup roles standing in a row from Pickup0 in the order of kItemNames. Pickup0
// gives 0, the role two after it gives 2 (herb), and a role outside the eight gives -1, which Look
// passes over.
int PickupKind(MessageRole role) {
    const int n = static_cast<int>(role) - static_cast<int>(MessageRole::Pickup0);
    return n >= 0 && n < kReportItemKinds ? n : -1;
}

// The fixed words of the JSON report; ExitText has the wording for readers. DemoEnd leaves the
// switch for the last return, so the function returns a string for a value outside the enum too.
const char* ExitName(FloorExit exit) {
    switch (exit) {
        case FloorExit::DownStairway:
            return "down stairway";
        case FloorExit::Pit:
            return "pit";
        case FloorExit::UpStairway:
            return "up stairway";
        case FloorExit::GameOver:
            return "game over";
        case FloorExit::Ending:
            return "ending";
        case FloorExit::DemoEnd:
            break;
    }
    return "demo end";
}

const char* EndName(GameEnd end) {
    switch (end) {
        case GameEnd::GameOver:
            return "game over";
        case GameEnd::Ending:
            return "ending";
        case GameEnd::Playing:
            break;
    }
    return "playing";
}

nlohmann::json CountsJson(const ItemCounts& counts) {
    // Made an object at once: a default json value is null, and a floor without finds would then
    // give null instead of {}.
    nlohmann::json j = nlohmann::json::object();
    for (int kind = 0; kind < kReportItemKinds; ++kind) {
        if (counts[kind] > 0) j[kItemNames[kind]] = counts[kind];
    }
    return j;
}

void Add(ItemCounts& total, const ItemCounts& more) {
    for (int kind = 0; kind < kReportItemKinds; ++kind) total[kind] += more[kind];
}

// How a floor was left, as a sentence of the text report says it.
const char* ExitText(FloorExit exit) {
    switch (exit) {
        case FloorExit::DownStairway:
            return "went down the stairway";
        case FloorExit::Pit:
            return "fell into a pit";
        case FloorExit::UpStairway:
            return "went up the stairway";
        case FloorExit::GameOver:
            return "game over";
        case FloorExit::Ending:
            return "reached the ending";
        case FloorExit::DemoEnd:
            break;
    }
    return "the demo ends here";
}

// Kinds with a count of zero are left out and a count of one goes without a number: two herbs and
// a key give "herb ×2, key".
std::string CountsText(const ItemCounts& counts) {
    std::string text;
    for (int kind = 0; kind < kReportItemKinds; ++kind) {
        if (counts[kind] == 0) continue;
        if (!text.empty()) text += ", ";
        text += kItemNames[kind];
        if (counts[kind] > 1) text += " ×" + std::to_string(counts[kind]);
    }
    return text.empty() ? "nothing" : text;
}

ItemCounts Found(const GameReport& game) {
    ItemCounts total{};
    for (const FloorReport& floor : game.floors) Add(total, floor.found);
    return total;
}

ItemCounts Used(const GameReport& game) {
    ItemCounts total{};
    for (const FloorReport& floor : game.floors) Add(total, floor.used);
    return total;
}

}  // namespace

const char* ReportItemName(int kind) {
    return kind >= 0 && kind < kReportItemKinds ? kItemNames[kind] : "";
}

std::string GameTime(uint64_t ticks) {
    // Multiplied before the division, so that no half hundredth is lost per tick: 100 ticks are
    // 5500 ms, or 550 hundredths, and give "0:05.50". The rest is cut off, not rounded: one tick
    // gives "0:00.05". 100000 ticks are 5500 seconds and give "1:31:40.00".
    const uint64_t centis = ticks * kTickMilliseconds / 10;
    const uint64_t seconds = centis / 100, minutes = seconds / 60, hours = minutes / 60;
    char text[48];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu.%02llu", static_cast<unsigned long long>(hours),
                      static_cast<unsigned long long>(minutes % 60),
                      static_cast<unsigned long long>(seconds % 60),
                      static_cast<unsigned long long>(centis % 100));
    } else {
        std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", static_cast<unsigned long long>(minutes),
                      static_cast<unsigned long long>(seconds % 60),
                      static_cast<unsigned long long>(centis % 100));
    }
    return text;
}

// The order inside matters: the log's new entries are credited to the old floor before a change of
// floor is looked for, so an item picked up just before the stairs counts where it was found.
void ReportingHost::Look(uint64_t frameUnderWay) {
    if (!game_) return;
    const GameState& s = game_->state;
    const RunLog& log = game_->log;
    tick_ = log.waitFrames - frameUnderWay;
    if (inGame_) {
        // Both lists have an entry while inGame_ holds, because a game and its first floor are
        // added in the same look that sets it.
        FloorReport& floor = report_.games.back().floors.back();
        for (size_t i = messagesSeen_; i < log.messages.size(); ++i) {
            if (const int kind = PickupKind(log.messages[i]); kind >= 0) ++floor.found[kind];
            // Overwritten by each new message, so a later message clears it; a look without new
            // messages leaves it as it was.
            pitSeen_ = log.messages[i] == MessageRole::Trap2;
        }
        bool itemSound = false;
        for (size_t i = soundsSeen_; i < log.sounds.size(); ++i) {
            const SoundCall call = log.sounds[i];
            itemSound |= call.kind == SoundCall::Play && (call.slot == kItemSound || call.slot == kWandSound);
        }
        // An item used takes one of its kind; a trap that steals rice balls takes them all, with no such
        // sound.
        for (int kind = 0; kind < kItemKinds; ++kind) {
            // Both signs are needed. When a trap takes the last rice ball the count also goes from
            // 1 to 0, and the missing sound tells it from a meal. A sound with no count down by
            // exactly one adds nothing.
            if (itemSound && s.inventory[kind] == inventory_[kind] - 1) ++floor.used[kind];
        }
        // The level is counted here, not read from the state: it starts a game at 1, and a look
        // that finds nextExp changed adds one.
        if (s.nextExp != nextExp_) ++level_;
    }
    // Remembered outside a game as well, so that the first look within a new game compares with
    // its own start and does not take the title's messages or the last game's inventory for finds
    // and uses.
    messagesSeen_ = log.messages.size();
    soundsSeen_ = log.sounds.size();
    inventory_ = s.inventory;
    nextExp_ = s.nextExp;

    if (!inGame_) {
        // A new game: its first floor is built, with the new game's life (the title after a game over has
        // none).
        if (s.floorNo < 1 || s.floorNo > kLastFloor || s.life <= 0) return;
        GameReport game;
        game.firstRead = log.keyReads;
        game.firstTick = tick_;
        // Pushed before BeginFloor, which adds the floor to the last game and takes its arrival
        // level from level_.
        report_.games.push_back(game);
        inGame_ = true;
        level_ = 1;
        BeginFloor(s);
        return;
    }
    // Tested before the floor number, so a look that finds no life left ends the game on the floor
    // being played, whatever number the state shows by then.
    if (s.life <= 0) {
        CloseFloor(FloorExit::GameOver);
        CloseGame(GameEnd::GameOver, floorNo_);
    } else if (s.floorNo == kEndingFloor) {
        CloseFloor(FloorExit::Ending);
        // floorNo_ still holds the floor before the ending, as BeginFloor was not called for 17.
        // endFloor and deepestFloor therefore stay within the floors played.
        CloseGame(GameEnd::Ending, floorNo_);
    } else if (s.floorNo == floorNo_ - 2) {
        // The up stairway takes two off while its message is shown, then the next floor adds one back.
    } else if (s.floorNo != floorNo_) {
        // From floor 5, the number 4 means the up stairway, and 3 was the passing value the branch
        // above lets by. The number 6 means a pit when the trap's message was the last one seen,
        // else the down stairway.
        CloseFloor(s.floorNo < floorNo_ ? FloorExit::UpStairway
                   : pitSeen_           ? FloorExit::Pit
                                        : FloorExit::DownStairway);
        BeginFloor(s);
    }
}

// Needs tick_ and level_ up to date and a game in the report. On a change of floor it runs in the
// same look as CloseFloor, so the new floor starts at the read and tick where the old one ended,
// and a game's floors add up to its whole length.
void ReportingHost::BeginFloor(const GameState& s) {
    GameReport& game = report_.games.back();
    FloorReport floor;
    floor.floorNo = s.floorNo;
    floor.firstRead = game_->log.keyReads;
    floor.firstTick = tick_;
    floor.arrival = {s.life, s.maxLife, s.food, s.maxFood, s.exp, level_};
    game.floors.push_back(floor);
    if (s.floorNo > game.deepestFloor) game.deepestFloor = s.floorNo;
    floorNo_ = s.floorNo;
    pitSeen_ = false;
}

// Turns the running totals into lengths: a floor begun at read 200 and closed at read 350 took 150
// reads.
void ReportingHost::CloseFloor(FloorExit exit) {
    FloorReport& floor = report_.games.back().floors.back();
    floor.reads = game_->log.keyReads - floor.firstRead;
    floor.ticks = tick_ - floor.firstTick;
    floor.exit = exit;
}

void ReportingHost::CloseGame(GameEnd end, int16_t floorNo) {
    GameReport& game = report_.games.back();
    game.reads = game_->log.keyReads - game.firstRead;
    game.ticks = tick_ - game.firstTick;
    game.end = end;
    game.endFloor = floorNo;
    // From here on Look waits for a new game and leaves the closed one alone.
    inGame_ = false;
}

// The last look catches what changed since the last call, and may itself close the game, hence the
// second test of inGame_. Call it once: it clears inGame_, so another look at a hero still alive
// would open a further game.
RunReport ReportingHost::Finish() {
    if (game_) {
        Look(0);
        if (inGame_) {
            CloseFloor(FloorExit::DemoEnd);
            CloseGame(GameEnd::Playing, floorNo_);
        }
        report_.reads = game_->log.keyReads;
        report_.ticks = game_->log.waitFrames;
    }
    return report_;
}

nlohmann::json ReportJson(const RunReport& report) {
    nlohmann::json games = nlohmann::json::array();
    ItemCounts found{}, used{};
    int gameOvers = 0, endings = 0;
    int16_t deepest = 0;
    for (const GameReport& game : report.games) {
        nlohmann::json floors = nlohmann::json::array();
        for (const FloorReport& floor : game.floors) {
            const HeroFigures& hero = floor.arrival;
            // A braced list of pairs that begin with a string becomes a JSON object, and floors,
            // being an array already, takes it as one new element.
            floors.push_back({{"floor", floor.floorNo},
                              {"firstRead", floor.firstRead},
                              {"firstTick", floor.firstTick},
                              {"reads", floor.reads},
                              {"ticks", floor.ticks},
                              {"time", GameTime(floor.ticks)},
                              {"arrival",
                               {{"life", hero.life},
                                {"maxLife", hero.maxLife},
                                {"food", hero.food},
                                {"maxFood", hero.maxFood},
                                {"exp", hero.exp},
                                {"level", hero.level}}},
                              {"found", CountsJson(floor.found)},
                              {"used", CountsJson(floor.used)},
                              {"left", ExitName(floor.exit)}});
        }
        const ItemCounts gameFound = Found(game), gameUsed = Used(game);
        Add(found, gameFound);
        Add(used, gameUsed);
        // The comparison adds 0 or 1. A game still being played counts in neither sum, so the two
        // can come to less than the number of games.
        gameOvers += game.end == GameEnd::GameOver;
        endings += game.end == GameEnd::Ending;
        if (game.deepestFloor > deepest) deepest = game.deepestFloor;
        games.push_back({{"firstRead", game.firstRead},
                         {"firstTick", game.firstTick},
                         {"reads", game.reads},
                         {"ticks", game.ticks},
                         {"time", GameTime(game.ticks)},
                         {"end", EndName(game.end)},
                         {"endFloor", game.endFloor},
                         {"deepestFloor", game.deepestFloor},
                         {"found", CountsJson(gameFound)},
                         {"used", CountsJson(gameUsed)},
                         {"floors", floors}});
    }
    return {{"format", "krast-report 1"},
            {"reads", report.reads},
            {"ticks", report.ticks},
            {"time", GameTime(report.ticks)},
            {"games", games},
            {"totals",
             {{"games", report.games.size()},
              {"gameOvers", gameOvers},
              {"endings", endings},
              {"deepestFloor", deepest},
              {"found", CountsJson(found)},
              {"used", CountsJson(used)}}}};
}

std::string ReportText(const RunReport& report) {
    const auto number = [](uint64_t n) { return std::to_string(n); };
    std::string text = "The demo: " + number(report.reads) + " key reads, " + number(report.ticks) +
                       " ticks (" + GameTime(report.ticks) + " of game time), " +
                       number(report.games.size()) + (report.games.size() == 1 ? " game" : " games") + "\n";
    for (size_t g = 0; g < report.games.size(); ++g) {
        const GameReport& game = report.games[g];
        std::string end =
            game.end == GameEnd::GameOver ? "game over on floor " + std::to_string(game.endFloor)
            : game.end == GameEnd::Ending ? "the ending"
                                          : "still playing on floor " + std::to_string(game.endFloor);
        text += "\nGame " + number(g + 1) + ": from read " + number(game.firstRead) + ", " +
                GameTime(game.ticks) + " (" + number(game.reads) + " reads, " + number(game.ticks) +
                " ticks), " + end + ", deepest floor " + std::to_string(game.deepestFloor) + "\n";
        for (const FloorReport& floor : game.floors) {
            const HeroFigures& hero = floor.arrival;
            char figures[160];
            // The int16_t figures take at most six characters apiece, as in "-32768", so the line
            // stays well within the buffer.
            std::snprintf(figures, sizeof figures, "life %d/%d, food %d/%d, exp %d, level %d", hero.life,
                          hero.maxLife, hero.food, hero.maxFood, hero.exp, hero.level);
            text += "  Floor " + std::to_string(floor.floorNo) + ": from read " + number(floor.firstRead) +
                    ", tick " + number(floor.firstTick) + "; " + GameTime(floor.ticks) + " (" +
                    number(floor.reads) + " reads, " + number(floor.ticks) + " ticks); on arrival " +
                    figures + "\n    found " + CountsText(floor.found) + "; used " + CountsText(floor.used) +
                    "; " + ExitText(floor.exit) + "\n";
        }
        text += "  In all: found " + CountsText(Found(game)) + "; used " + CountsText(Used(game)) + "\n";
    }
    return text;
}

}  // namespace krast

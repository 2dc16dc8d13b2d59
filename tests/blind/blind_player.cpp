// A player who only hears: reads the spoken texts, keeps a map of what the answers told, and walks.
#include "blind_player.h"

#include <array>
#include <cstdlib>
#include <queue>
#include <regex>
#include <sstream>

namespace krast::blind {

namespace {

// Plays from spoken texts alone. Next passes each text to Hear, which updates what is believed
// about place, map, monsters, items and life, and then hands out one press per call from planned_.
// Decide refills that queue only when it is empty, in a fixed order: close a message box, ask for
// the place, ask for the surroundings, use an item, strike, walk. The place must be known before
// the surroundings, whose cells are counted from it. A step voids both answers, so both are asked
// for again before the next one.
constexpr std::array<const char*, 8> kCompass = {"north", "north-east", "east", "south-east",
                                                 "south", "south-west", "west", "north-west"};
// In the same order as kCompass: HearAround finds a direction's index in that table and uses it in
// this one.
constexpr int kCompassStep[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
// The four steps an arrow takes: north, east, south, west.
constexpr int kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Indexed like kStep. Press lists the arrows in another order, so a direction cannot simply be
// cast to a Press.
constexpr Press kArrow[4] = {Press::Up, Press::Right, Press::Down, Press::Left};
constexpr int kStuckSteps = 4;  // an item taken or a stairway unlocked sends the hero back: twice at most

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A text without the separator comes back whole as one part, and an empty text as one empty part.
std::vector<std::string> Split(const std::string& text, const std::string& between) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(between, from)) != std::string::npos; from = at + between.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::string WithoutFullStop(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// "3 east 2 north", "4 south", "here": east and south counted positive.
std::pair<int, int> Offset(const std::string& words) {
    std::istringstream in(words);
    int dx = 0, dy = 0, n = 0;
    std::string way;
    // "here" holds no number, so the first read fails and the offset stays (0, 0); "3 east 2
    // north" gives (3, -2).
    while (in >> n >> way) {
        if (way == "east") dx = n;
        if (way == "west") dx = -n;
        if (way == "south") dy = n;
        if (way == "north") dy = -n;
    }
    return {dx, dy};
}

// The narrator's own reports, which wait for nothing; anything else it says outside an answer is one of the
// game's message boxes, which waits for a press.
bool NarratorReport(const std::string& text) {
    static const std::regex kLife(R"(Life \d+ of \d+\.$)");
    for (const char* start :
         {"Level up", "Food is low", "Out of food", "The stairway is unlocked", "Used the",
          "Item:", "The poison is gone", "Congratulations", "Not in play", "Floor "}) {
        if (StartsWith(text, start)) return true;
    }
    return Contains(text, " is defeated.") || std::regex_search(text, kLife);
}

}  // namespace

Press BlindPlayer::Next(const std::vector<std::string>& heard) {
    // Heard before anything is chosen, since a title or a new floor replaces what was still
    // planned.
    for (const std::string& text : heard) Hear(text);
    if (planned_.empty() && inPlay_ && !dead_) Decide();
    if (planned_.empty()) return Press::None;
    const Press press = planned_.front();
    planned_.erase(planned_.begin());
    return press;
}

void BlindPlayer::Hear(const std::string& text) {
    static const std::regex kFloor(R"(^Floor (\d+)\.$)"), kLife(R"(Life (\d+) of (\d+)\.$)"),
        kMostLife(R"(^Level up: .*most life (\d+)\.$)"), kItem(R"(^Item: (.+), (\d+)\.$)"),
        kUsed(R"(^Used the (.+), (\d+) left\.$)"), kGot(R"(^Got an? (.+)$)");
    std::smatch match;
    if (StartsWith(text, "Random Dungeon")) {
        // The title: all keys up, a while, then Space and its release.
        inPlay_ = false;
        // With titleWait_ 3 this makes four empty reads, and Space follows on the fifth. Assigning
        // also drops presses left from before the title.
        planned_.assign(static_cast<size_t>(1 + titleWait_), Press::None);
        planned_.push_back(Press::Space);
        planned_.push_back(Press::None);
    } else if (std::regex_match(text, match, kFloor)) {
        floor_ = std::stoi(match[1]);
        inPlay_ = true;
        // Coordinates hold for one floor only, so everything tied to a place is forgotten; life,
        // items and keys are carried on.
        map_.clear();
        visited_.clear();
        haveKeyPlace_ = haveStairPlace_ = stairOpen_ = false;
        placeKnown_ = aroundKnown_ = boxShown_ = false;
        planned_.clear();
    } else if (StartsWith(text, "Game over")) {
        dead_ = true;
    } else if (Contains(text, "On the map: ")) {
        HearLandmarks(text);
    } else if (StartsWith(text, "north ") && Contains(text, "; north-east ")) {
        HearAround(text);
    } else if (std::regex_search(text, match, kLife)) {
        life_ = std::stoi(match[1]);
        maxLife_ = std::stoi(match[2]);
    } else if (std::regex_search(text, match, kMostLife)) {
        maxLife_ = std::stoi(match[1]);
    } else if (std::regex_match(text, match, kItem)) {
        chosen_ = match[1];
        items_[chosen_] = std::stoi(match[2]);
    } else if (std::regex_match(text, match, kUsed)) {
        items_[match[1]] = std::stoi(match[2]);
        if (match[1] == "rice ball") hungry_ = false;
        if (match[1] == "antidote") poisoned_ = false;
    } else if (StartsWith(text, "Food is low") || StartsWith(text, "Out of food")) {
        hungry_ = true;
    } else if (StartsWith(text, "The poison is gone")) {
        poisoned_ = false;
    } else if (StartsWith(text, "The stairway is unlocked")) {
        stairOpen_ = true;
        keys_ = 0;
    } else if (!NarratorReport(text)) {
        // keys_ decides whether a locked stairway is worth walking to. The next line counts the
        // key in items_ as well, where UseItem does not ask for it.
        if (text == "Got a key") ++keys_;
        if (std::regex_match(text, match, kGot)) ++items_[match[1]];
        if (Contains(text, "poison")) poisoned_ = true;
        boxShown_ = true;
    }
}

void BlindPlayer::HearAround(const std::string& text) {
    // Replaced whole at each look, so a monster no longer named is neither struck at nor avoided.
    monsters_.clear();
    for (const std::string& part : Split(WithoutFullStop(text), "; ")) {
        const size_t space = part.find(' ');
        const std::string way = part.substr(0, space), what = part.substr(space + 1);
        int d = 0;
        while (d < 8 && way != kCompass[static_cast<size_t>(d)]) ++d;
        if (d == 8) continue;
        // From (25, 30), "north-east wall" gives d = 1 and the cell (26, 29).
        const Cell cell{place_.first + kCompassStep[d][0], place_.second + kCompassStep[d][1]};
        Ground ground = Ground::Open;
        if (what == "wall") {
            ground = Ground::Wall;
        } else if (StartsWith(what, "spikes")) {
            ground = Ground::Spikes;
        } else if (what == "trap") {
            ground = Ground::Trap;
        } else if (what == "key") {
            keyPlace_ = cell;
            haveKeyPlace_ = true;
        } else if (Contains(what, "stairway")) {
            stairPlace_ = cell;
            haveStairPlace_ = true;
            stairOpen_ = StartsWith(what, "open");
        } else if (what != "floor" && what != "missile" && !Contains(what, "rice ball") && what != "herb" &&
                   what != "antidote" && what != "magic wand" && what != "potion of sight" &&
                   what != "sword" && what != "shield") {
            // Any word not listed above ends here, so a new ground or item name must join the
            // list, or the player will strike at it.
            monsters_.push_back(cell);  // the rest are monsters' names
        }
        map_[cell] = ground;
    }
    // The answer names only the eight neighbours, so the hero's own cell is entered here. Spikes
    // underfoot count as open until a look from a neighbouring cell names them again.
    map_[place_] = Ground::Open;
    visited_[place_] = true;
    aroundKnown_ = true;
}

void BlindPlayer::HearLandmarks(const std::string& text) {
    static const std::regex kPlace(R"(On the map: (\d+) across, (\d+) down\.)");
    std::smatch match;
    if (!std::regex_search(text, match, kPlace)) return;
    place_ = {std::stoi(match[1]), std::stoi(match[2])};
    placeKnown_ = true;
    const std::string seen = text.substr(0, text.find(" On the map: "));
    // Leaves the places HearAround noted as they are.
    if (StartsWith(seen, "Neither")) return;
    // Both places are rebuilt from the list, so a key it no longer names is forgotten.
    haveKeyPlace_ = haveStairPlace_ = false;
    for (const std::string& part : Split(WithoutFullStop(seen), "; ")) {
        for (const char* name : {"key", "locked stairway", "open stairway"}) {
            if (!StartsWith(part, name)) continue;
            // From (25, 30), "key 3 east 2 north" gives the cell (28, 28).
            const auto [dx, dy] = Offset(part.substr(std::string(name).size()));
            const Cell cell{place_.first + dx, place_.second + dy};
            if (std::string(name) == "key") {
                keyPlace_ = cell;
                haveKeyPlace_ = true;
            } else if (!haveStairPlace_ || !stairOpen_ || std::string(name) == "locked stairway") {
                // A later entry replaces an earlier one, except that a second open stairway does
                // not replace an open one.
                stairPlace_ = cell;
                haveStairPlace_ = true;
                stairOpen_ = std::string(name) == "open stairway";
            }
        }
    }
}

void BlindPlayer::Decide() {
    if (boxShown_) {
        boxShown_ = false;
        // The hero may have been sent back when the box came up, so the old place cannot be relied
        // on.
        placeKnown_ = aroundKnown_ = false;
        planned_ = {Press::Space, Press::None};
        return;
    }
    if (!placeKnown_) {
        // placeKnown_ turns true only when the answer is heard, so the question is repeated until
        // then.
        planned_ = {Press::AskLandmarks};
        return;
    }
    if (!aroundKnown_) {
        planned_ = {Press::AskAround};
        return;
    }
    if (lastStep_ >= 0) {
        // Reached once for each step, after both answers are in. A move sets the count back to 0;
        // at the fourth step without one, a hero at (25, 30) who last tried east marks (26, 30).
        sameSteps_ = place_ == lastPlace_ ? sameSteps_ + 1 : 0;
        if (sameSteps_ >= kStuckSteps) {
            // Something the words did not tell stands there: count it as a wall.
            map_[{lastPlace_.first + kStep[lastStep_][0], lastPlace_.second + kStep[lastStep_][1]}] =
                Ground::Wall;
            sameSteps_ = 0;
        }
    }
    if (UseItem()) return;
    // A monster beside: face it (a step into it turns the hero), then strike.
    for (int d = 0; d < 4; ++d) {
        // Only the four straight neighbours are struck at, as the hero faces only these ways; a
        // monster on a diagonal matters only to Cost.
        const Cell cell{place_.first + kStep[d][0], place_.second + kStep[d][1]};
        for (const Cell& monster : monsters_) {
            if (monster != cell) continue;
            if (facing_ == d) {
                planned_ = {Press::Space, Press::None};
                // The next look tells whether the monster still stands there.
                aroundKnown_ = false;
                // A strike leaves the hero in place, so without this it would count as a step that
                // got nowhere.
                lastStep_ = -1;
            } else {
                // Step sets facing_ even if the hero cannot move, so if the monster is still there
                // the next time, the branch above strikes.
                Step(d);
            }
            return;
        }
    }
    int step = -1;
    // Each search gives -1 when no path is known, and the next one takes over: the key while none
    // is held, then a stairway that is open or can be opened, then unexplored ground.
    if (keys_ == 0 && haveKeyPlace_) step = FirstStepTo(&BlindPlayer::AtKey);
    if (step < 0 && haveStairPlace_ && (stairOpen_ || keys_ > 0))
        step = FirstStepTo(&BlindPlayer::AtStairway);
    if (step < 0) step = FirstStepTo(&BlindPlayer::Unvisited);
    // Turns clockwise and wraps: after west, (3 + 1) & 3 = 0 is north, and -1 gives north too.
    if (step < 0) step = (lastStep_ + 1) & 3;  // nothing left known: try another way
    Step(step);
}

bool BlindPlayer::UseItem() {
    std::string wanted;
    // The order is the priority: poison, low life, hunger. Low life is a third or less: of 10,
    // life 3 counts (9 <= 10) and life 4 does not (12). Looking up an item not yet heard of enters
    // it with a count of 0.
    if (poisoned_ && items_["antidote"] > 0) {
        wanted = "antidote";
    } else if (life_ * 3 <= maxLife_ && items_["herb"] > 0) {
        wanted = "herb";
    } else if (hungry_ && items_["rice ball"] > 0) {
        wanted = "rice ball";
    }
    if (wanted.empty()) return false;
    // chosen_ follows the "Item:" texts, so the choice between Enter and Tab rests on the item
    // last heard, not on counting Tabs.
    planned_ = {wanted == chosen_ ? Press::Enter : Press::Tab, Press::None};
    if (wanted == "herb") life_ = maxLife_;  // until the next harm says otherwise
    aroundKnown_ = false;
    lastStep_ = -1;
    return true;
}

void BlindPlayer::Step(int direction) {
    // Held for both reads of a pass, let go for the next, so the next press steps at once.
    planned_ = {kArrow[direction], kArrow[direction], Press::None, Press::None};
    facing_ = direction;
    lastStep_ = direction;
    lastPlace_ = place_;
    placeKnown_ = aroundKnown_ = false;
}

// A cell not stood on yet beside one not heard of: a look around from it tells something new.
bool BlindPlayer::Unvisited(Cell cell) const {
    const auto ground = map_.find(cell);
    if (ground == map_.end() || ground->second != Ground::Open || visited_.count(cell) != 0) return false;
    // All eight neighbours, since a look tells the diagonals too, although steps go only straight.
    for (const auto& step : kCompassStep) {
        if (map_.count({cell.first + step[0], cell.second + step[1]}) == 0) return true;
    }
    return false;
}

// What a step onto a cell costs: spikes and traps only when no other way is known.
int BlindPlayer::Cost(Cell cell) const {
    // Checked before the ground, because a monster's cell is entered as Open. At 40, a way round
    // is preferred while it is less than 39 steps longer.
    for (const Cell& monster : monsters_) {
        if (monster == cell) return 40;
    }
    const auto ground = map_.find(cell);
    switch (ground == map_.end() ? Ground::Unknown : ground->second) {
        case Ground::Open:
            return 1;
        case Ground::Spikes:
            // One cell of spikes weighs as much as six open ones, so a path across it wins once
            // the way round is more than five steps longer.
            return 6;
        case Ground::Trap:
            return 30;
        default:
            return -1;
    }
}

// Dijkstra's search over the cells heard of. Each entry in best carries the first step of its path
// along with the cost, so the path need not be traced back from the goal.
int BlindPlayer::FirstStepTo(bool (BlindPlayer::*goal)(Cell) const) const {
    using Entry = std::pair<int, Cell>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::map<Cell, std::pair<int, int>> best;  // cost, first step
    open.push({0, place_});
    best[place_] = {0, -1};
    while (!open.empty()) {
        // Copied, since pop destroys the entry that top refers to.
        const auto [cost, cell] = open.top();
        open.pop();
        const auto [bestCost, first] = best[cell];
        // A cell is pushed again when a cheaper way to it turns up; its dearer entry stays in the
        // queue and is skipped here.
        if (cost > bestCost) continue;
        // Tested on taking a cell out, not on pushing it, so the first goal met is the cheapest.
        // The hero's own cell does not count, as no step leads to it.
        if (cell != place_ && (this->*goal)(cell)) return first;
        for (int d = 0; d < 4; ++d) {
            const Cell next{cell.first + kStep[d][0], cell.second + kStep[d][1]};
            int stepCost = Cost(next);
            // A goal may lie on ground not heard of yet, such as a stairway known only from the
            // landmarks. It may still be entered, but the cells leading to it must be known.
            if (stepCost < 0 && (this->*goal)(next)) stepCost = 1;
            if (stepCost < 0) continue;
            const auto known = best.find(next);
            // An equal cost keeps the path found first and stops cells from being queued back and
            // forth.
            if (known != best.end() && known->second.first <= cost + stepCost) continue;
            // From the start, first is -1 and d becomes the first step; further on it is
            // inherited, so north and then east still gives 0.
            best[next] = {cost + stepCost, first < 0 ? d : first};
            open.push({cost + stepCost, next});
        }
    }
    return -1;
}

}  // namespace krast::blind

// A player who only hears: it is told every text the game speaks and answers with the keys it holds.
// It knows nothing of the game but those words (this library links nothing of the game), and keeps its own
// map of the floor from the answers to "where am I".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace krast::blind {

// What the player holds for one key read: an arrow, Space, nothing, or one of the questions asked by key.
enum class Press : uint8_t { None, Up, Down, Left, Right, Space, Tab, Enter, AskAround, AskLandmarks };

class BlindPlayer {
  public:
    // `titleWait`: the key reads the player lets pass at the title before pressing Space (each wait lays
    // out another dungeon).
    explicit BlindPlayer(int titleWait) : titleWait_(titleWait) {}

    // The texts spoken since the last read, in order; returns what is held for this read.
    Press Next(const std::vector<std::string>& heard);

    bool Dead() const { return dead_; }
    int Floor() const { return floor_; }

  private:
    using Cell = std::pair<int, int>;
    enum class Ground : uint8_t { Unknown, Open, Wall, Spikes, Trap };

    void Hear(const std::string& text);
    void HearAround(const std::string& text);
    void HearLandmarks(const std::string& text);
    void Decide();
    bool UseItem();            // an item the hero needs now, chosen (Tab) or used (Enter)
    void Step(int direction);  // 0 north, 1 east, 2 south, 3 west
    // The first step of the cheapest path to a cell `goal` accepts, -1 if none is known.
    int FirstStepTo(bool (BlindPlayer::*goal)(Cell) const) const;
    bool Unvisited(Cell cell) const;
    bool AtKey(Cell cell) const { return haveKeyPlace_ && cell == keyPlace_; }
    bool AtStairway(Cell cell) const { return haveStairPlace_ && cell == stairPlace_; }
    int Cost(Cell cell) const;

    int titleWait_;
    std::vector<Press> planned_;  // pressed first, in order
    bool inPlay_ = false, dead_ = false;
    int floor_ = 0;
    bool placeKnown_ = false, aroundKnown_ = false, boxShown_ = false;
    Cell place_{0, 0};
    std::map<Cell, Ground> map_;
    std::map<Cell, bool> visited_;
    std::vector<Cell> monsters_;  // beside the hero at the last look around
    bool haveKeyPlace_ = false, haveStairPlace_ = false, stairOpen_ = false;
    Cell keyPlace_{0, 0}, stairPlace_{0, 0};
    int keys_ = 0;
    int life_ = 10, maxLife_ = 10;
    bool poisoned_ = false, hungry_ = false;
    std::map<std::string, int> items_;  // what the hero carries, by name
    std::string chosen_ = "rice ball";  // the item Enter uses
    int facing_ = -1;
    Cell lastPlace_{-1, -1};
    int sameSteps_ = 0;  // steps taken that left the hero where it was
    int lastStep_ = -1;
};

}  // namespace krast::blind

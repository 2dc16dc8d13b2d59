// Turns what happens in the game into short spoken texts, by looking at the game between its calls (before
// each frame and key read), as a sighted player looks at the screen. Changes nothing the game sees.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "speech/speech_words.h"

namespace krast {

class Narrator {
  public:
    // What is to be said of what changed since the last look, in the language the game is shown in.
    std::vector<std::string> Look(const Game& game);
    // The mask the game has just read: at game over, the press that goes back to the title.
    void KeysRead(uint8_t mask);

    // The questions a player asks ("where am I"); each is answered from what the screen shows. Outside
    // play they say the title or the game over instead.
    std::string Around(const Game& game) const;     // the eight cells around the hero
    std::string InView(const Game& game) const;     // monsters, items, the stairway and the key in view
    std::string Landmarks(const Game& game) const;  // the stairway and the key, once seen on this floor
    std::string Status(const Game& game) const;     // the status lines

  private:
    enum class Phase : uint8_t { Title, Playing, GameOver, Ending };

    void BeginFloor(const GameState& s);
    void KeepFigures(const GameState& s, bool heroFlashing);
    void LookInPlay(const Game& game, std::vector<std::string>& said);
    HurtCause CauseOfHurt(const GameState& s, int damage, bool heroFlashing, int* monsterType);
    void Remember(const GameState& s);
    std::string NotInPlay(MessageLanguage language) const;

    Phase phase_ = Phase::Title;
    bool titleSaid_ = false;
    bool pressArmed_ = false;  // game over: the wait for a press has begun
    int pressStage_ = 0;       // 0 all keys up, 1 a press, 2 its release
    size_t messagesSeen_ = 0, soundsSeen_ = 0;
    int level_ = 1;
    bool hurtSinceRead_ = false;
    HurtCause pending_ = HurtCause::Unknown;  // a message told of a harm that comes after its flash

    // The last look's figures.
    int16_t floorNo_ = 0, life_ = 0, food_ = 0, poisoned_ = 0, nextExp_ = 0;
    int16_t selectedItem_ = 0;
    std::array<int16_t, kItemKinds> inventory_{};
    std::array<int16_t, kMonsterSlots> monsterHp_{};
    bool heroFlashing_ = false, stairOpen_ = false;
    // The terrain each cell of this floor showed when last in view (-1: never drawn), [X * kMapSize + Y].
    std::vector<int16_t> remembered_;
};

}  // namespace krast

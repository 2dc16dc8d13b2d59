// Turns what happens in the game into short spoken texts, by looking at the game between its calls.
#include "speech/narrator.h"

#include <algorithm>
#include <cstdlib>

#include "game/game_calls.h"

namespace krast {

namespace {

constexpr int16_t kLastFloor = 16, kEndingFloor = 17;
constexpr int kViewReach = 4;  // the play view: 9 by 9 cells around the hero
// The sounds of the game over, of using an item and of firing the wand.
constexpr int8_t kGameOverSound = 3, kItemSound = 10, kWandSound = 4;

bool Played(const SoundCall& call, int8_t slot) {
    return call.kind == SoundCall::Play && call.slot == slot;
}

// A monster as the view draws it: the boss only once revealed.
int ShownMonster(const GameState& s, int16_t object) {
    const int type = object - MonsterBase;
    if (type < 0 || type > kBossType) return -1;
    return type == kBossType && s.revealed != 1 ? -1 : type;
}

bool WithinView(const GameState& s, int x, int y) {
    return std::abs(x - s.playerX) <= kViewReach && std::abs(y - s.playerY) <= kViewReach;
}

}  // namespace

std::vector<std::string> Narrator::Look(const Game& game) {
    std::vector<std::string> said;
    const GameState& s = game.state;
    const MessageLanguage language = game.screen.messageLanguage;
    switch (phase_) {
        case Phase::Title:
            if (s.floorNo >= 1 && s.floorNo <= kLastFloor && s.life > 0) {
                phase_ = Phase::Playing;
                level_ = 1;
                messagesSeen_ = game.log.messages.size();
                soundsSeen_ = game.log.sounds.size();
                BeginFloor(s);
                said.push_back(FloorWords(s.floorNo, language));
            } else if (!titleSaid_) {
                titleSaid_ = true;
                said.push_back(TitleWords(language));
            }
            break;
        case Phase::Playing:
            LookInPlay(game, said);
            break;
        case Phase::GameOver:
            break;
        case Phase::Ending:
            for (size_t i = soundsSeen_; i < game.log.sounds.size(); ++i) {
                if (game.log.sounds[i].kind == SoundCall::Stop) phase_ = Phase::Title;
            }
            if (phase_ == Phase::Title) {
                titleSaid_ = true;
                said.push_back(TitleWords(language));
            }
            break;
    }
    messagesSeen_ = game.log.messages.size();
    soundsSeen_ = game.log.sounds.size();
    return said;
}

void Narrator::KeysRead(uint8_t mask) {
    hurtSinceRead_ = false;
    if (phase_ != Phase::GameOver || !pressArmed_) return;
    // The game's wait for a press: all keys up, one down, all up again.
    if ((pressStage_ != 1) == (mask == 0)) ++pressStage_;
    if (pressStage_ == 3) {
        phase_ = Phase::Title;
        titleSaid_ = false;
    }
}

void Narrator::BeginFloor(const GameState& s) {
    floorNo_ = s.floorNo;
    KeepFigures(s, false);
    pending_ = HurtCause::Unknown;
    remembered_.assign(size_t{kMapSize} * kMapSize, -1);
    Remember(s);
}

// The view's cells as drawn: what the minimap keeps of them, and what the player may remember.
void Narrator::Remember(const GameState& s) {
    for (int y = s.playerY - kViewReach; y <= s.playerY + kViewReach; ++y) {
        for (int x = s.playerX - kViewReach; x <= s.playerX + kViewReach; ++x) {
            if (InsideMap(x, y)) remembered_[static_cast<size_t>(x * kMapSize + y)] = s.terrainMap[x][y];
        }
    }
}

void Narrator::LookInPlay(const Game& game, std::vector<std::string>& said) {
    const GameState& s = game.state;
    const RunLog& log = game.log;
    const MessageLanguage language = game.screen.messageLanguage;

    if (s.floorNo == kEndingFloor) {
        phase_ = Phase::Ending;
        said.push_back(EndingWords(language));
        return;
    }
    for (size_t i = messagesSeen_; i < log.messages.size(); ++i) {
        const MessageRole role = log.messages[i];
        said.push_back(MessageWords(role, language));
        if (role == MessageRole::Blast) pending_ = HurtCause::Blast;
        if (role == MessageRole::Trap5) pending_ = HurtCause::Trap;
    }
    // The up stairway takes two off while its message is shown; the next floor adds one back.
    if (s.floorNo != floorNo_ && s.floorNo != floorNo_ - 2 && s.life > 0) {
        BeginFloor(s);
        said.push_back(FloorWords(s.floorNo, language));
        return;
    }
    if (s.floorNo == floorNo_ - 2) return;

    const bool heroFlashing = s.objectMap[s.playerX][s.playerY] == Flash;
    if (s.life < life_) {
        int monsterType = -1;
        const HurtCause cause = CauseOfHurt(s, life_ - s.life, heroFlashing, &monsterType);
        said.push_back(HurtWords(cause, monsterType, life_ - s.life, s.life, s.maxLife, language));
        hurtSinceRead_ = true;
    }
    bool itemSound = false;
    for (size_t i = soundsSeen_; i < log.sounds.size(); ++i) {
        itemSound |= Played(log.sounds[i], kItemSound) || Played(log.sounds[i], kWandSound);
    }
    for (int kind = 0; kind < kItemKinds; ++kind) {
        if (itemSound && s.inventory[kind] == inventory_[kind] - 1)
            said.push_back(ItemUsedWords(kind, s.inventory[kind], language));
    }
    if (s.selectedItem != selectedItem_)
        said.push_back(ItemSelectedWords(s.selectedItem, s.inventory[s.selectedItem], language));
    if (poisoned_ == 1 && s.poisoned == 0) said.push_back(CuredWords(language));
    for (int slot = 0; slot <= s.monsterLast && slot < kMonsterSlots; ++slot) {
        if (monsterHp_[slot] > 0 && s.monsterHp[slot] <= 0 &&
            WithinView(s, s.monsterX[slot], s.monsterY[slot])) {
            const int type = s.monsterType[slot];
            said.push_back(DefeatedWords(type == kBossType && s.revealed != 1 ? -1 : type, language));
        }
    }
    if (s.nextExp != nextExp_) {
        ++level_;
        said.push_back(LevelUpWords(level_, s.maxLife, language));
    }
    // Low: a fifth of the most the hero can carry.
    if (s.food <= 0 && food_ > 0) {
        said.push_back(FoodEmptyWords(language));
    } else if (s.food > 0 && s.food * 5 <= s.maxFood && food_ * 5 > s.maxFood) {
        said.push_back(FoodLowWords(s.food, language));
    }
    const bool stairOpen = s.terrainMap[s.downStairX][s.downStairY] == OpenStairway;
    if (stairOpen && !stairOpen_) said.push_back(StairwayOpenWords(language));
    for (size_t i = soundsSeen_; i < log.sounds.size(); ++i) {
        if (Played(log.sounds[i], kGameOverSound) && s.life <= 0) {
            phase_ = Phase::GameOver;
            pressArmed_ = true;
            pressStage_ = 0;
            said.push_back(GameOverWords(s.floorNo, language));
        }
    }

    KeepFigures(s, heroFlashing);
    Remember(s);
}

// What the next look compares with.
void Narrator::KeepFigures(const GameState& s, bool heroFlashing) {
    life_ = s.life;
    food_ = s.food;
    poisoned_ = s.poisoned;
    nextExp_ = s.nextExp;
    selectedItem_ = s.selectedItem;
    inventory_ = s.inventory;
    monsterHp_ = s.monsterHp;
    heroFlashing_ = heroFlashing;
    stairOpen_ = s.terrainMap[s.downStairX][s.downStairY] == OpenStairway;
}

// The hero flashes white when hurt. A missile's flash comes before the harm; a blast's and a drain's come
// after their messages and before the harm, hunger's and poison's before it; every other harm comes just
// before its flash.
HurtCause Narrator::CauseOfHurt(const GameState& s, int damage, bool heroFlashing, int* monsterType) {
    const HurtCause pending = pending_;
    pending_ = HurtCause::Unknown;
    if (!heroFlashing) {
        if (pending != HurtCause::Unknown) return pending;
        if (heroFlashing_) {
            *monsterType = s.monsterType[s.monsterIndex & (kMonsterSlots - 1)];
            return HurtCause::Missile;
        }
        // Hunger and poison take their point after the flash, when the steps are counted afresh.
        if (damage == 1 && s.stepCounter == 0) {
            if (s.food <= 0) return HurtCause::Hunger;
            if (s.poisoned == 1) return HurtCause::Poison;
        }
        return HurtCause::Unknown;
    }
    const int16_t terrain = s.terrainMap[s.playerX][s.playerY];
    if (!hurtSinceRead_ && terrain == SpikesUp) return HurtCause::Spikes;
    if (!hurtSinceRead_ && terrain == RevealedTrap) {
        for (int i = 0; i <= s.trapLast && i < kTrapSlots; ++i) {
            if (s.trapX[i] == s.playerX && s.trapY[i] == s.playerY && s.trapKind[i] == DamageTrap)
                return HurtCause::Trap;
        }
    }
    const int slot = s.monsterIndex & (kMonsterSlots - 1);
    *monsterType = ShownMonster(s, static_cast<int16_t>(MonsterBase + s.monsterType[slot]));
    return HurtCause::Blow;
}

}  // namespace krast

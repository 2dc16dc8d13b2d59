// A small hand-made floor and a scripted host, for setting the game up directly in rule tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "game/game.h"
#include "game/game_calls.h"
#include "shell/headless_host.h"

namespace krast::test {

inline Demo Script(std::initializer_list<std::pair<uint8_t, uint32_t>> runs) {
    Demo demo;
    for (auto [mask, count] : runs) demo.runs.push_back({mask, count});
    return demo;
}

// A game on an open 20 by 20 room (X and Y 20 to 39) with the hero at (30, 30) facing down, no monsters,
// no traps and no spikes in reach. Key reads come from the script; the run stops when it is used up.
class RulesTest : public testing::Test {
  protected:
    void Start(Demo script) {
        host_ = std::make_unique<HeadlessHost>(std::move(script));
        game_ = std::make_unique<Game>(Between(*host_), GamePictures());
        GameState& s = game_->state;
        for (auto& column : s.objectMap) column.fill(Wall);
        for (int x = 20; x < 40; ++x) {
            for (int y = 20; y < 40; ++y) s.objectMap[x][y] = Empty;
        }
        s.floorNo = 1;
        s.life = s.maxLife = 10;
        s.food = s.maxFood = 100;
        s.attack = 1;
        s.nextExp = 5;
        s.downStairX = s.downStairY = 1;
        s.upStairX = s.upStairY = 1;
        s.spikeX[0] = s.spikeY[0] = 0;
        s.trapX[0] = s.trapY[0] = 0;
        s.monsterLast = 0;
        s.monsterHp[0] = 0;
        PlaceHero(30, 30, Down);
    }
    void Start(std::initializer_list<std::pair<uint8_t, uint32_t>> runs) { Start(Script(runs)); }
    // What the game plays on: the scripted host, or something a test puts between them.
    virtual Platform& Between(Platform& host) { return host; }

    void PlaceHero(int x, int y, int16_t direction) {
        GameState& s = game_->state;
        s.objectMap[s.playerX][s.playerY] = Empty;
        s.playerX = s.prevPlayerX = static_cast<int16_t>(x);
        s.playerY = s.prevPlayerY = static_cast<int16_t>(y);
        s.playerDir = direction;
        s.objectMap[x][y] = static_cast<int16_t>(PlayerBase + direction);
    }

    // Puts a live monster of `type` in the next slot and stamps it.
    int AddMonster(int x, int y, int16_t type, int16_t hp = 0) {
        GameState& s = game_->state;
        int slot = 0;
        while (slot <= s.monsterLast && s.monsterHp[slot] > 0) ++slot;
        if (slot > s.monsterLast) s.monsterLast = static_cast<int16_t>(slot);
        s.monsterType[slot] = type;
        s.monsterHp[slot] = hp ? hp : monsterMaxHp[type];
        s.monsterX[slot] = static_cast<int16_t>(x);
        s.monsterY[slot] = static_cast<int16_t>(y);
        s.objectMap[x][y] = static_cast<int16_t>(MonsterBase + type);
        return slot;
    }

    void AddTrap(int x, int y, int16_t kind) {
        GameState& s = game_->state;
        const bool first = s.trapX[0] == 0;
        if (!first) ++s.trapLast;
        s.trapX[s.trapLast] = static_cast<int16_t>(x);
        s.trapY[s.trapLast] = static_cast<int16_t>(y);
        s.trapKind[s.trapLast] = kind;
    }

    void AddSpike(int x, int y, int16_t terrain) {
        GameState& s = game_->state;
        const bool first = s.spikeX[0] == 0;
        if (!first) ++s.spikeLast;
        s.spikeX[s.spikeLast] = static_cast<int16_t>(x);
        s.spikeY[s.spikeLast] = static_cast<int16_t>(y);
        s.terrainMap[x][y] = terrain;
    }

    // Runs `action` until it returns or the script runs out.
    template <typename Action>
    void Run(Action action) {
        try {
            action(*game_);
        } catch (const GameStopped&) {
        }
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const SoundCall& call : game_->log.sounds) names.push_back(SoundCallName(call));
        return names;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> names;
        for (MessageRole role : game_->log.messages) names.push_back(MessageRoleName(role));
        return names;
    }

    GameState& S() { return game_->state; }
    Game& G() { return *game_; }

    std::unique_ptr<HeadlessHost> host_;
    std::unique_ptr<Game> game_;
};

}  // namespace krast::test

namespace krast::test {

// The first generator state from which the next draws satisfy `wanted` (given a copy of the generator).
template <typename Predicate>
uint32_t StateWhereNextDraws(Predicate wanted) {
    for (uint32_t state = 1;; ++state) {
        Random probe;
        probe.state = state;
        if (wanted(probe)) return state;
    }
}

// A state whose next draw, reduced by `n`, is `value`.
inline uint32_t StateWithNextRemainder(int n, int value) {
    return StateWhereNextDraws([&](Random r) { return r.NextRandom() % n == value; });
}

}  // namespace krast::test

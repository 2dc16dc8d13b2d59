// The one record of all game data, the map codes and the constant tables.
#pragma once

#include <array>
#include <cstdint>

#include "game/random.h"

namespace krast {

constexpr int kMapSize = 128;
constexpr int kRoomGridSize = 7;
constexpr int kMonsterSlots = 32;
constexpr int kSpikeSlots = 8;
constexpr int kTrapSlots = 8;
constexpr int kItemKinds = 5;

// Values of terrainMap; each is also the number of the tile drawn for it.
enum TerrainCode : int16_t {
    Ground = 0,
    LockedStairway = 2,
    OpenStairway = 3,
    Key = 4,
    Ration = 5,
    RevealedTrap = 6,
    Sword = 7,
    Shield = 8,
    MissileWand = 9,
    Herb = 10,
    SpikesUp = 11,
    SpikesDown = 12,
    Antidote = 27,
    RevealingPotion = 28,
};

// Values of objectMap; every value but Empty and Flash is also a tile number.
enum ObjectCode : int16_t {
    Empty = 0,
    Wall = 1,
    Fireball = 13,
    SmallMissile = 14,
    MonsterBase = 15,  // + monster type 0 to 7
    PlayerBase = 23,   // + direction 0 to 3
    Flash = 100,
};

enum TrapKind : int16_t {
    DamageTrap = 0,
    PoisonTrap = 1,
    PitTrap = 2,
    FoodLossTrap = 3,
    TeleportTrap = 4,
    LifeToOneTrap = 5,
    RationLossTrap = 6,
};

// Facing: 0 down (+Y), 1 up (-Y), 2 left (-X), 3 right (+X).
enum Direction : int16_t { Down = 0, Up = 1, Left = 2, Right = 3 };

// The hero's object code when facing `direction`.
constexpr int16_t HeroObject(int direction) {
    return static_cast<int16_t>(PlayerBase + direction);
}

// The (X, Y) step of each direction.
constexpr int kDirectionStep[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

constexpr int16_t kBossType = 7;
constexpr int16_t kBombType = 4;

constexpr std::array<int16_t, 8> monsterAttack = {1, 3, 2, 15, 18, 20, 20, 45};
constexpr std::array<int16_t, 8> monsterDefense = {0, 1, 2, 3, 5, 5, 10, 20};
constexpr std::array<int16_t, 8> monsterMaxHp = {3, 15, 20, 32, 50, 140, 200, 500};
constexpr std::array<int16_t, 8> monsterExp = {1, 1, 2, 4, 16, 20, 40, 0};

// Row = floorNo (row 0 unused), entry = a random 0 to 2.
constexpr std::array<std::array<int16_t, 3>, 17> floorMonsterTypes = {{
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 1},
    {0, 1, 1},
    {1, 1, 2},
    {1, 2, 2},
    {2, 2, 3},
    {2, 3, 3},
    {3, 3, 3},
    {2, 3, 4},
    {3, 3, 4},
    {5, 5, 5},
    {4, 4, 5},
    {4, 5, 6},
    {5, 6, 6},
    {6, 6, 6},
    {6, 6, 6},
}};

constexpr std::array<int16_t, 7> itemTerrainCodes = {Ration, Sword,    Shield,         MissileWand,
                                                     Herb,   Antidote, RevealingPotion};

constexpr std::array<int16_t, 8> itemBarTiles = {7, 8, 4, 5, 9, 10, 27, 28};

inline bool IsItemTerrain(int16_t t) {
    for (int16_t code : itemTerrainCodes) {
        if (code == t) return true;
    }
    return false;
}

using CellMap = std::array<std::array<int16_t, kMapSize>, kMapSize>;  // [X][Y]

struct GameState {
    Random random;

    // Maps and room layout.
    CellMap terrainMap{};
    CellMap objectMap{};
    std::array<std::array<int16_t, 8>, 8> roomGrid{};  // [column][row]; column 7 and row 7 stay 0
    std::array<std::array<int16_t, kRoomGridSize>, kRoomGridSize> roomLeft{};
    std::array<std::array<int16_t, kRoomGridSize>, kRoomGridSize> roomTop{};
    std::array<std::array<int16_t, kRoomGridSize>, kRoomGridSize> roomWidth{};
    std::array<std::array<int16_t, kRoomGridSize>, kRoomGridSize> roomHeight{};
    int16_t firstRoomCol = 0, firstRoomRow = 0;

    // Floor features.
    int16_t floorNo = 0;
    int16_t downStairX = 0, downStairY = 0;
    int16_t hasUpStair = 0, upStairX = 0, upStairY = 0;
    int16_t spikeLast = 0;
    std::array<int16_t, kSpikeSlots> spikeX{}, spikeY{};
    int16_t trapLast = 0;
    std::array<int16_t, kTrapSlots> trapX{}, trapY{}, trapKind{};
    int16_t revealed = 0;

    // Monsters.
    int16_t monsterLast = 0;
    std::array<int16_t, kMonsterSlots> monsterType{}, monsterHp{}, monsterX{}, monsterY{};

    // Player.
    int16_t playerX = 0, playerY = 0, playerDir = 0;
    int16_t prevPlayerX = 0, prevPlayerY = 0;
    int16_t life = 0, maxLife = 0, food = 0, maxFood = 0;
    int16_t exp = 0, nextExp = 0, attack = 0, defense = 0;
    int16_t keys = 0, poisoned = 0;
    std::array<int16_t, kItemKinds> inventory{};
    int16_t selectedItem = 0, stepCounter = 0;

    // Turn input, and the auto-repeat memory of ReadMoveCode (lives for the whole run).
    int16_t keyCode = 0, prevKeyCode = 0, moveCode = 0, playerActed = 0;
    int16_t repeatCode = 0, repeatCount = 0;

    // Working fields that hand values from one operation to the next.
    int16_t roomCol = 0, roomRow = 0;
    int16_t cellX = 0, cellY = 0;
    int16_t pickCount = 0, pickIndex = 0;
    int16_t corridorStartX = 0, corridorStartY = 0, corridorEndX = 0, corridorEndY = 0;
    int16_t stepDx = 0, stepDy = 0;
    int16_t targetX = 0, targetY = 0;
    int16_t monsterIndex = 0;
    int16_t incomingDamage = 0;
    int16_t damage = 0;
};

// Writes MonsterBase + type at the cell of every live monster slot, in slot order.
void StampMonsters(GameState& s);

inline bool InsideMap(int x, int y) {
    return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize;
}

}  // namespace krast

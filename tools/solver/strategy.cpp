// The solver's player: survive, fight what is in the way or worth its experience, gather items, leave.
#include "tools/solver/strategy.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "game/combat.h"

namespace krast::solver {

namespace {

constexpr int kMapLimit = 117;  // the hero never steps beyond this X or Y
constexpr int kHerb = 2, kRation = 0, kWand = 1, kAntidote = 3;
constexpr int kWandDamage = 30;
constexpr int kWandRange = 4;
constexpr int kQuietDistance = 6;  // no monster this close: the hero may rest

// How far the planner lets a path go: only clean cells; also spikes and mild traps; also monsters and the
// worst traps.
enum class Leniency : uint8_t { Clean, Risky, ThroughMonsters };

int TrapKindAt(const GameState& s, int x, int y) {
    for (int i = 0; i <= s.trapLast; ++i) {
        if (s.trapX[i] == x && s.trapY[i] == y) return s.trapKind[i];
    }
    return -1;
}

bool IsSpikeCell(const GameState& s, int x, int y) {
    for (int i = 0; i <= s.spikeLast; ++i) {
        if (s.spikeX[i] == x && s.spikeY[i] == y) return true;
    }
    return false;
}

bool IsMonsterObject(int16_t o) {
    return o >= MonsterBase && o < PlayerBase;
}

bool IsDownStair(const GameState& s, int x, int y) {
    return x == s.downStairX && y == s.downStairY;
}
bool IsUpStair(const GameState& s, int x, int y) {
    return s.hasUpStair == 1 && x == s.upStairX && y == s.upStairY;
}

int HitDamageTo(const GameState& s, int16_t type) {
    return std::max(1, monsterAttack[type] - s.defense);
}

// Whether the hero may plan a step onto (x, y).
bool Walkable(const GameState& s, int x, int y, Leniency leniency, bool stairAllowed, bool pitAllowed) {
    if (x < 0 || y < 0 || x > kMapLimit || y > kMapLimit) return false;
    const int16_t o = s.objectMap[x][y];
    if (IsMonsterObject(o)) {
        if (leniency != Leniency::ThroughMonsters) return false;
    } else if (o != Empty) {
        return false;
    }
    // A locked stairway is only stood on while no key is carried; with a key a step onto it opens it.
    const bool passableStair = s.terrainMap[x][y] == LockedStairway && s.keys == 0;
    if (IsUpStair(s, x, y)) return passableStair;
    if (IsDownStair(s, x, y)) return passableStair || stairAllowed;
    const int trap = TrapKindAt(s, x, y);
    if (trap == PitTrap && pitAllowed) return true;
    if (trap >= 0) {
        if (leniency == Leniency::Clean) return false;
        // The worst traps only when nothing else leads on; a pit is never crossed, it ends the floor.
        if (trap == PitTrap) return false;
        if ((trap == LifeToOneTrap || trap == PoisonTrap) && leniency != Leniency::ThroughMonsters)
            return false;
    }
    if (leniency == Leniency::Clean && IsSpikeCell(s, x, y)) return false;
    return true;
}

// Breadth-first distances from the hero, with the first step of a shortest path to every cell.
struct PathMap {
    std::array<std::array<int16_t, kMapSize>, kMapSize> dist;
    std::array<std::array<int8_t, kMapSize>, kMapSize> firstDir;

    bool Reached(int x, int y) const { return InsideMap(x, y) && dist[x][y] >= 0; }
};

// Cells a path may end on but never run on through: items and the key are picked up from beside them, a
// pit or an opened stairway ends the floor, a key opens the stairway, a monster must be fought first.
bool EndsPath(const GameState& s, int x, int y) {
    const int16_t t = s.terrainMap[x][y];
    if (IsItemTerrain(t) || t == Key || IsMonsterObject(s.objectMap[x][y])) return true;
    if (TrapKindAt(s, x, y) == PitTrap) return true;
    return IsDownStair(s, x, y) && (t == OpenStairway || s.keys > 0);
}

void BuildPaths(const GameState& s, Leniency leniency, bool stairAllowed, bool pitAllowed, std::mt19937& rng,
                PathMap& paths) {
    for (auto& column : paths.dist) column.fill(-1);
    std::array<int, 4> order = {0, 1, 2, 3};
    std::shuffle(order.begin(), order.end(), rng);
    std::deque<std::pair<int, int>> queue;
    paths.dist[s.playerX][s.playerY] = 0;
    paths.firstDir[s.playerX][s.playerY] = -1;
    queue.emplace_back(s.playerX, s.playerY);
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        const bool start = x == s.playerX && y == s.playerY;
        if (!start && EndsPath(s, x, y)) continue;
        for (int d : order) {
            const int nx = x + kDirectionStep[d][0], ny = y + kDirectionStep[d][1];
            if (!InsideMap(nx, ny) || paths.dist[nx][ny] >= 0) continue;
            if (!Walkable(s, nx, ny, leniency, stairAllowed, pitAllowed)) continue;
            paths.dist[nx][ny] = static_cast<int16_t>(paths.dist[x][y] + 1);
            paths.firstDir[nx][ny] = static_cast<int8_t>(start ? d : paths.firstDir[x][y]);
            queue.emplace_back(nx, ny);
        }
    }
}

struct Goal {
    int dist = -1;
    int dir = -1;
    bool Found() const { return dist >= 0; }
};

void Consider(const PathMap& paths, int x, int y, int penalty, Goal& best) {
    if (!paths.Reached(x, y) || paths.dist[x][y] == 0) return;
    const int cost = paths.dist[x][y] + penalty;
    if (!best.Found() || cost < best.dist) best = {cost, paths.firstDir[x][y]};
}

// The best first step towards any of the cells beside a monster, from which it can be struck.
void ConsiderBeside(const PathMap& paths, int mx, int my, int penalty, Goal& best) {
    for (const auto& step : kDirectionStep) Consider(paths, mx + step[0], my + step[1], penalty, best);
}

struct MonsterView {
    int slot;
    int16_t type, hp, x, y;
};

std::vector<MonsterView> LiveMonsters(const GameState& s) {
    std::vector<MonsterView> live;
    for (int i = 0; i <= s.monsterLast && i < kMonsterSlots; ++i) {
        if (s.monsterHp[i] > 0)
            live.push_back({i, s.monsterType[i], s.monsterHp[i], s.monsterX[i], s.monsterY[i]});
    }
    return live;
}

// The life a fight to the death with this monster is expected to cost.
int ExpectedCost(const GameState& s, const MonsterView& m) {
    const int blows = (m.hp + s.attack - 1) / std::max<int>(1, s.attack);
    int perTurn = HitDamageTo(s, m.type);
    if (m.type == 0) perTurn = (perTurn + 2) / 3;  // it only strikes when its random step falls on the hero
    if (m.type == kBossType && s.revealed == 0) perTurn = (perTurn + 5) / 6;
    if (m.type == 3) perTurn += 1;
    if (m.type == 6) perTurn += 3;
    return blows * perTurn;
}

bool WorthHunting(const GameState& s, const Temper& temper, const MonsterView& m) {
    if (m.type == kBossType) return false;
    if (m.type == kBombType && s.inventory[kHerb] == 0) return false;  // its blast leaves the hero at life 1
    int budget = s.life - std::max(5, s.maxLife / 5);
    if (s.inventory[kHerb] > 0) budget += s.maxLife * 7 / 10;
    budget = budget * temper.huntBudgetPercent / 100;
    return ExpectedCost(s, m) < budget;
}

// The life the monsters near the hero could take in one turn.
int Threat(const GameState& s, const std::vector<MonsterView>& live) {
    int threat = 0;
    for (const MonsterView& m : live) {
        const int dx = std::abs(m.x - s.playerX), dy = std::abs(m.y - s.playerY);
        if (dx <= 2 && dy <= 2) threat += HitDamageTo(s, m.type);
        if ((dx == 0 || dy == 0) && dx <= 4 && dy <= 4) {
            if (m.type == 3) threat += 5;
            if (m.type == 6) threat += 10;
        }
    }
    return threat;
}

// The monster slot that a missile fired in direction d would strike first, or -1.
int MissileTarget(const GameState& s, int d) {
    int x = s.playerX, y = s.playerY;
    for (int i = 0; i < kWandRange; ++i) {
        x += kDirectionStep[d][0];
        y += kDirectionStep[d][1];
        if (!InsideMap(x, y)) return -1;
        const int16_t o = s.objectMap[x][y];
        if (IsMonsterObject(o)) return FindLiveMonster(s, x, y);
        if (o != Empty) return -1;
    }
    return -1;
}

Intent Use(int item) {
    return {IntentKind::Use, 0, static_cast<int16_t>(item)};
}
Intent Face(int d) {
    return {IntentKind::Face, static_cast<int16_t>(d), 0};
}
Intent MoveTo(int d) {
    return {IntentKind::Move, static_cast<int16_t>(d), 0};
}
Intent Attack() {
    return {IntentKind::Attack, 0, 0};
}
Intent Rest() {
    return {IntentKind::Rest, 0, 0};
}

// Use the wand on the monster in direction d, turning to it first.
Intent FireAt(const GameState& s, int d) {
    return s.playerDir == d ? Use(kWand) : Face(d);
}

bool WantsWand(const GameState& s, const MonsterView& m) {
    if (s.inventory[kWand] <= 0 || s.attack >= kWandDamage) return false;
    if (m.type == kBossType) return true;
    if (m.type == kBombType) {
        // Finish a bomb monster from range: a melee blow that may leave it at or below `damage` may blast.
        const int damage = std::max(1, s.attack - monsterDefense[kBombType]);
        return m.hp - s.attack <= damage && m.hp <= kWandDamage;
    }
    const int reserve = s.floorNo >= 16 ? 0 : 3;
    return m.type >= 5 && s.inventory[kWand] > reserve;
}

// Strike an orthogonal neighbour if there is one: the weakest first.
bool FightNeighbour(const GameState& s, const std::vector<MonsterView>& live, Intent& intent) {
    const MonsterView* target = nullptr;
    int targetDir = 0;
    for (const MonsterView& m : live) {
        for (int d = 0; d < 4; ++d) {
            if (m.x != s.playerX + kDirectionStep[d][0] || m.y != s.playerY + kDirectionStep[d][1]) continue;
            if (FindLiveMonster(s, m.x, m.y) != m.slot) continue;
            if (!target || m.hp < target->hp) {
                target = &m;
                targetDir = d;
            }
        }
    }
    if (!target) return false;
    if (WantsWand(s, *target)) {
        intent = FireAt(s, targetDir);
    } else {
        intent = s.playerDir == targetDir ? Attack() : Face(targetDir);
    }
    return true;
}

// Fire the wand at a strong monster standing in a clear line within reach.
bool FireFromRange(const GameState& s, const std::vector<MonsterView>& live, Intent& intent) {
    for (int d = 0; d < 4; ++d) {
        const int slot = MissileTarget(s, d);
        if (slot < 0) continue;
        for (const MonsterView& m : live) {
            if (m.slot != slot || (m.type != kBossType && m.type != 6) || !WantsWand(s, m)) continue;
            intent = FireAt(s, d);
            return true;
        }
    }
    return false;
}

bool Heal(const GameState& s, const Temper& temper, int threat, Intent& intent) {
    if (s.inventory[kHerb] > 0 && (s.life <= threat + 1 || s.life * 100 < s.maxLife * temper.healPercent)) {
        intent = Use(kHerb);
        return true;
    }
    if (s.poisoned == 1 && s.inventory[kAntidote] > 0) {
        intent = Use(kAntidote);
        return true;
    }
    if (s.food < 10 && s.inventory[kRation] > 0) {
        intent = Use(kRation);
        return true;
    }
    return false;
}

// Without a herb, life comes back one point every eleventh turn: strike the air until it has, while no
// monster is near and food lasts.
bool ShouldRest(const GameState& s, const Temper& temper, const std::vector<MonsterView>& live) {
    if (s.inventory[kHerb] > 0 || s.life * 100 >= s.maxLife * temper.restPercent) return false;
    if (s.food < 25 && s.inventory[kRation] == 0) return false;
    for (const MonsterView& m : live) {
        if (std::abs(m.x - s.playerX) <= kQuietDistance && std::abs(m.y - s.playerY) <= kQuietDistance)
            return false;
    }
    return true;
}

// The step towards the most useful reachable target under the given leniency, if any.
Goal PlanStep(const GameState& s, const Temper& temper, const std::vector<MonsterView>& live,
              Leniency leniency, std::mt19937& rng) {
    const bool lastFloor = s.floorNo >= 16;
    const bool haveKey = s.keys > 0 || s.terrainMap[s.downStairX][s.downStairY] == OpenStairway;
    PathMap paths;
    BuildPaths(s, leniency, haveKey, !lastFloor, rng, paths);

    Goal best;
    for (int x = 0; x <= kMapLimit; ++x) {
        for (int y = 0; y <= kMapLimit; ++y) {
            const int16_t t = s.terrainMap[x][y];
            if (IsItemTerrain(t)) Consider(paths, x, y, 0, best);
        }
    }
    for (const MonsterView& m : live) {
        if (WorthHunting(s, temper, m)) ConsiderBeside(paths, m.x, m.y, 3, best);
    }
    if (best.Found()) return best;

    if (lastFloor) {
        for (const MonsterView& m : live) {
            if (m.type == kBossType) ConsiderBeside(paths, m.x, m.y, 0, best);
        }
        if (best.Found()) return best;
    }
    if (!haveKey) {
        for (int x = 0; x <= kMapLimit; ++x) {
            for (int y = 0; y <= kMapLimit; ++y) {
                if (s.terrainMap[x][y] == Key) Consider(paths, x, y, 0, best);
            }
        }
        if (!lastFloor) {
            for (int i = 0; i <= s.trapLast; ++i) {
                if (s.trapKind[i] == PitTrap) Consider(paths, s.trapX[i], s.trapY[i], 0, best);
            }
        }
    } else {
        Consider(paths, s.downStairX, s.downStairY, 0, best);
    }
    return best;
}

// A step onto lowered spikes hurts, because the turn raises them before the damage test.
bool StepHurts(const GameState& s, int d) {
    const int x = s.playerX + kDirectionStep[d][0], y = s.playerY + kDirectionStep[d][1];
    return s.terrainMap[x][y] == SpikesDown;
}

}  // namespace

Intent ChooseIntent(const GameState& s, const Temper& temper, std::mt19937& rng) {
    const std::vector<MonsterView> live = LiveMonsters(s);
    Intent intent;
    if (Heal(s, temper, Threat(s, live), intent)) return intent;
    if (FightNeighbour(s, live, intent)) return intent;
    if (FireFromRange(s, live, intent)) return intent;
    // A turn spent standing on spikes raises them under the hero every second time: never wait there.
    const bool onSpikes = IsSpikeCell(s, s.playerX, s.playerY);
    if (!onSpikes && ShouldRest(s, temper, live)) return Rest();
    if (!onSpikes && static_cast<int>(rng() % 100) < temper.dawdlePercent) return Rest();

    for (Leniency leniency : {Leniency::Clean, Leniency::Risky, Leniency::ThroughMonsters}) {
        const Goal goal = PlanStep(s, temper, live, leniency, rng);
        if (!goal.Found()) continue;
        if (!onSpikes && StepHurts(s, goal.dir))
            return Rest();  // wait a turn for the spikes to rise and fall
        return MoveTo(goal.dir);
    }
    return Rest();  // nothing to do: let the turns pass
}

}  // namespace krast::solver

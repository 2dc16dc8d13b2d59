// Figures of a finished line of play, gathered by replaying it.
#include "tools/solver/run_summary.h"

#include "shell/silent_host.h"
#include "tools/solver/play_through.h"

namespace krast::solver {

namespace {

// The last floor that gets a row in the table. A later floor still shows up as endFloor.
constexpr int16_t kLastFloor = 16;

// Counts how often the threshold doubled from 5: a nextExp of 5 gives level 1, 10 gives 2 and 20
// gives 3.
int16_t LevelOf(int16_t nextExp) {
    int16_t level = 1;
    for (int need = 5; need < nextExp; need *= 2) ++level;
    return level;
}

// Replays masks and looks at the game before every read.
class MeasuringHost : public SilentHost {
  public:
    // Keeps a reference, so the masks must outlive the host.
    explicit MeasuringHost(const std::vector<uint8_t>& masks) : masks_(masks) {}
    void Attach(const Game& game) { game_ = &game; }

    uint8_t ReadKeys(bool) override {
        // Look comes before the end test so that the effect of the last mask is measured too. With
        // three masks, the fourth call records reads as 3 and then throws GameStopped, which
        // PlayThrough catches to end the replay.
        Look();
        if (next_ == masks_.size()) throw GameStopped{};
        return masks_[next_++];
    }

    RunFigures figures;

  private:
    void Look() {
        const GameState& s = game_->state;
        figures.reads = next_;
        figures.endFloor = s.floorNo;
        // A row is added at the first read that finds a new floor number. The messages logged
        // since the previous row began then tell whether that floor was left by a pit.
        if (s.floorNo != floorSeen_ && s.floorNo >= 1 && s.floorNo <= kLastFloor) {
            floorSeen_ = s.floorNo;
            const auto& messages = game_->log.messages;
            if (!figures.floors.empty()) {
                for (size_t i = messagesAtFloorStart_; i < messages.size(); ++i) {
                    if (messages[i] == MessageRole::Trap2) figures.floors.back().leftByPit = true;
                }
            }
            messagesAtFloorStart_ = messages.size();
            figures.floors.push_back(
                {s.floorNo, next_, s.life, s.maxLife, s.attack, s.defense, s.exp, LevelOf(s.nextExp)});
            // -1 means no earlier hit points to compare with, so the first look at the boss only
            // records them.
            bossHp_ = -1;
        }
        // Must run before the two lines below, because it compares the game with the sounds and
        // life seen at the previous read.
        if (s.floorNo == kLastFloor) LookAtBoss(s);
        soundsSeen_ = game_->log.sounds.size();
        lifeSeen_ = s.life;
    }

    void LookAtBoss(const GameState& s) {
        // Stays 0 when no slot holds the boss, so its disappearance counts as a drop to 0 and the
        // final hit is counted.
        int16_t hp = 0;
        for (int i = 0; i <= s.monsterLast && i < kMonsterSlots; ++i) {
            if (s.monsterType[i] == kBossType) hp = s.monsterHp[i];
        }
        if (s.revealed) figures.boss.revealed = true;
        // Tests the boss's hit points at the previous read, so life lost in the interval in which
        // it dies still counts. A fall from 40 to 33 adds 7.
        if (bossHp_ > 0 && s.life < lifeSeen_) figures.boss.heroLifeLost += lifeSeen_ - s.life;
        // One drop between two reads counts as one hit, however large. It is a blow if sound slot
        // 12 was played in that interval, otherwise a missile.
        if (bossHp_ > 0 && hp < bossHp_) {
            bool swing = false;
            const auto& sounds = game_->log.sounds;
            for (size_t i = soundsSeen_; i < sounds.size(); ++i) {
                if (sounds[i].kind == SoundCall::Play && sounds[i].slot == 12) swing = true;
            }
            ++(swing ? figures.boss.meleeBlows : figures.boss.missileHits);
        }
        bossHp_ = hp;
    }

    const std::vector<uint8_t>& masks_;
    const Game* game_ = nullptr;
    size_t next_ = 0;
    int16_t floorSeen_ = 0;
    int16_t bossHp_ = -1;
    int16_t lifeSeen_ = 0;
    size_t soundsSeen_ = 0;
    size_t messagesAtFloorStart_ = 0;
};

}  // namespace

RunFigures MeasureRun(const std::vector<uint8_t>& masks) {
    MeasuringHost host(masks);
    // The returned game is destroyed at the end of this statement, leaving the host's game pointer
    // dangling. Only the figures, which are plain values, may be used afterwards.
    PlayThrough(host);
    return host.figures;
}

std::string FormatFigures(const RunFigures& figures) {
    std::string text = "floor  first read  life     attack  defense   exp  level  left by\n";
    char line[128];
    for (const FloorFigures& f : figures.floors) {
        std::snprintf(line, sizeof line, "%5d  %10zu  %3d/%-3d  %6d  %7d  %4d  %5d  %s\n", f.floorNo,
                      f.firstRead, f.life, f.maxLife, f.attack, f.defense, f.exp, f.level,
                      f.leftByPit ? "pit" : "stairway");
        text += line;
    }
    std::snprintf(line, sizeof line, "boss: %d blows, %d missiles, %s, hero lost %d life while it lived\n",
                  figures.boss.meleeBlows, figures.boss.missileHits,
                  figures.boss.revealed ? "revealed" : "never revealed", figures.boss.heroLifeLost);
    text += line;
    std::snprintf(line, sizeof line, "%zu key reads; the last read found floor %d\n", figures.reads,
                  figures.endFloor);
    text += line;
    return text;
}

}  // namespace krast::solver

// The words the narrator speaks, in English and Japanese.
#include "speech/speech_words.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/game_state.h"

namespace krast {

namespace {

// Every text here is a two-way choice on this test, so any language value other than English is
// spoken in Japanese.
bool InEnglish(MessageLanguage language) {
    return language == MessageLanguage::English;
}

// Makes the number a string before it is joined: adding a bare int to a literal such as "Life "
// would move the pointer instead of appending digits.
std::string N(int value) {
    return std::to_string(value);
}

// Named by their looks: the game gives its monsters no names.
constexpr std::array<const char*, 8> kMonstersEn = {"slime", "bat",   "skeleton", "plant",
                                                    "ring",  "flame", "goblin",   "dark face"};
// Indexed by monster type in the same order as kMonstersEn, so the two tables must change
// together, along with the bound of 8 in MonsterName. HurtWords also relies on the order: its type
// 6 is the goblin.
constexpr std::array<const char*, 8> kMonstersJa = {"スライム", "コウモリ", "ガイコツ", "植物",
                                                    "リング",   "炎の魔物", "ゴブリン", "黒い顔"};
// Indexed by item kind. TerrainName passes 0 to 4 for the same things lying on the floor, so a new
// order here would rename those as well.
constexpr std::array<const char*, 5> kItemsEn = {"rice ball", "magic wand", "herb", "antidote",
                                                 "potion of sight"};
constexpr std::array<const char*, 5> kItemsJa = {"おにぎり", "魔法の杖", "薬草", "毒消し", "見通しの薬"};

std::string LifeWords(int life, int maxLife, MessageLanguage language) {
    return InEnglish(language) ? "Life " + N(life) + " of " + N(maxLife) + "."
                               : "ライフ " + N(life) + "/" + N(maxLife) + "。";
}

}  // namespace

// The range test comes before the lookup because std::array's [] checks nothing. The narrator
// passes -1 for a boss not yet revealed, and the listener then hears of something unseen instead
// of its name.
std::string MonsterName(int type, MessageLanguage language) {
    if (type < 0 || type >= 8) return InEnglish(language) ? "something unseen" : "見えない何か";
    return InEnglish(language) ? kMonstersEn[type] : kMonstersJa[type];
}

// Gives an empty string for a kind outside 0 to 4. The sentences below put the result in as it
// stands.
std::string ItemName(int kind, MessageLanguage language) {
    if (kind < 0 || kind >= 5) return "";
    return InEnglish(language) ? kItemsEn[kind] : kItemsJa[kind];
}

std::string TitleWords(MessageLanguage language) {
    return InEnglish(language) ? "Random Dungeon RPG, the Krast of. Press Space to start."
                               : "ランダムダンジョンRPG。スペースキーで始めます。";
}

std::string FloorWords(int floorNo, MessageLanguage language) {
    return InEnglish(language) ? "Floor " + N(floorNo) + "." : "地下" + N(floorNo) + "階。";
}

// Says the cause, then the damage, then the life that is left. A blow of 3 from type 0 that leaves
// 17 of 20 gives "Hit by the slime, 3. Life 17 of 20."
std::string HurtWords(HurtCause cause, int monsterType, int damage, int life, int maxLife,
                      MessageLanguage language) {
    // Worked out for every cause though only a blow uses it; the -1 that comes with causes having
    // no monster is harmless, since MonsterName accepts it.
    const std::string monster = MonsterName(monsterType, language);
    std::string what;
    if (InEnglish(language)) {
        switch (cause) {
            case HurtCause::Blow:
                // "Something unseen" takes no article, so a negative type needs its own wording
                // beside "Hit by the bat".
                what = monsterType < 0 ? "Hit by " + monster : "Hit by the " + monster;
                break;
            case HurtCause::Missile:
                // The narrator passes the monster's raw type for a missile, even for a boss not
                // yet revealed. The type only picks the kind of shot here, so the name is not
                // given away.
                what = monsterType == 6 ? "Hit by a fireball" : "Hit by a missile";
                break;
            case HurtCause::Spikes:
                what = "Spikes";
                break;
            case HurtCause::Trap:
                what = "A trap";
                break;
            case HurtCause::Blast:
                what = "The blast";
                break;
            case HurtCause::Hunger:
                what = "Starving";
                break;
            case HurtCause::Poison:
                what = "Poison";
                break;
            case HurtCause::Unknown:
                what = "Hurt";
                break;
        }
        return what + ", " + N(damage) + ". " + LifeWords(life, maxLife, language);
    }
    switch (cause) {
        case HurtCause::Blow:
            what = monster + "の攻撃";
            break;
        case HurtCause::Missile:
            what = monsterType == 6 ? "火の玉" : "飛び道具";
            break;
        case HurtCause::Spikes:
            what = "トゲ";
            break;
        case HurtCause::Trap:
            what = "ワナ";
            break;
        case HurtCause::Blast:
            what = "爆発";
            break;
        case HurtCause::Hunger:
            what = "空腹";
            break;
        case HurtCause::Poison:
            what = "毒";
            break;
        // Returns early because the closing sentence below joins the cause to the word for damage,
        // and this cause is already that word: it would be said twice.
        case HurtCause::Unknown:
            what = "ダメージ";
            return what + " " + N(damage) + "。" + LifeWords(life, maxLife, language);
    }
    // The particle after the cause marks it as the means of the harm, so each cause above must be
    // a bare noun phrase without a stop.
    return what + "で " + N(damage) + " のダメージ。" + LifeWords(life, maxLife, language);
}

std::string CuredWords(MessageLanguage language) {
    return InEnglish(language) ? "The poison is gone." : "毒が消えた。";
}

// The level is the narrator's own count: it starts at 1 with a new game and goes up by one
// whenever the experience needed for the next level changes.
std::string LevelUpWords(int level, int maxLife, MessageLanguage language) {
    return InEnglish(language) ? "Level up: level " + N(level) + ", most life " + N(maxLife) + "."
                               : "レベルアップ。レベル" + N(level) + "、最大ライフ " + N(maxLife) + "。";
}

// The narrator calls this only on crossing a fifth of the most food: with a most of 100, going
// from 21 to 20 speaks, and going on to 19 does not.
std::string FoodLowWords(int food, MessageLanguage language) {
    return InEnglish(language) ? "Food is low: " + N(food) + "." : "食料が少ない。残り " + N(food) + "。";
}

std::string FoodEmptyWords(MessageLanguage language) {
    return InEnglish(language) ? "Out of food: eat, or starve." : "食料が尽きた。何か食べないと弱っていく。";
}

std::string StairwayOpenWords(MessageLanguage language) {
    return InEnglish(language) ? "The stairway is unlocked." : "階段の鍵が開いた。";
}

// English needs a separate sentence for a negative type, as "The something unseen" would be wrong.
// Japanese has no article, so MonsterName's words fit there unchanged.
std::string DefeatedWords(int monsterType, MessageLanguage language) {
    if (InEnglish(language) && monsterType < 0) return "Something unseen is defeated.";
    return InEnglish(language) ? "The " + MonsterName(monsterType, language) + " is defeated."
                               : MonsterName(monsterType, language) + "を倒した。";
}

// `left` is the count after the use, as the narrator reads it from the inventory once it has
// dropped by one.
std::string ItemUsedWords(int kind, int left, MessageLanguage language) {
    return InEnglish(language) ? "Used the " + ItemName(kind, language) + ", " + N(left) + " left."
                               : ItemName(kind, language) + "を使った。残り " + N(left) + "。";
}

std::string ItemSelectedWords(int kind, int count, MessageLanguage language) {
    return InEnglish(language) ? "Item: " + ItemName(kind, language) + ", " + N(count) + "."
                               : "アイテム：" + ItemName(kind, language) + "、" + N(count) + "個。";
}

std::string GameOverWords(int floorNo, MessageLanguage language) {
    return InEnglish(language) ? "Game over on floor " + N(floorNo) + ". Press Space."
                               : "ゲームオーバー。地下" + N(floorNo) + "階。スペースキーを押してください。";
}

std::string EndingWords(MessageLanguage language) {
    return InEnglish(language)
               ? "Congratulations! You destroyed Morvex. This story is over. Thank you for "
                 "playing! Press Space."
               : "おめでとう！モルベックスを倒した。物語はこれでおしまい。遊んでくれてありがとう！"
                 "スペースキーを押してください。";
}

std::string MenuWords(const std::string& menu, MessageLanguage language) {
    return menu + (InEnglish(language) ? " menu." : "メニュー。");
}

// Adds only what applies, with the shortcut last: "Game menu: Sound, checked, F2." An unchecked
// item gets no word for it, so it sounds the same as one that cannot be checked.
std::string MenuItemWords(const std::string& menu, const std::string& item, bool checked, bool available,
                          const std::string& shortcut, MessageLanguage language) {
    const bool en = InEnglish(language);
    const std::string between = en ? ", " : "、";
    std::string said = menu + (en ? " menu: " : "メニュー：") + item;
    if (checked) said += between + (en ? "checked" : "チェックあり");
    if (!available) said += between + (en ? "not available now" : "今は使えません");
    if (!shortcut.empty()) said += between + shortcut;
    return said + (en ? "." : "。");
}

std::string WatchWords(WatchWordsState state, int speed, uint64_t position, uint64_t length,
                       MessageLanguage language) {
    // Six entries here and in `ja`, slowest first, matching the clamp to 0 to 5 below; a new speed
    // has to be added in all three places.
    constexpr std::array<const char*, 6> en = {
        "half speed",           "normal speed",          "twice the speed",
        "four times the speed", "eight times the speed", "the fastest speed"};
    constexpr std::array<const char*, 6> ja = {"半分の速さ", "普通の速さ", "2倍速", "4倍速", "8倍速", "最速"};
    // Clamped while still signed: -1 becomes 0, whereas converting first would make it a huge
    // number and pick the fastest speed.
    const size_t s = static_cast<size_t>(std::clamp(speed, 0, 5));
    // A position past the end is held to the length, so 120 of 100 is spoken as 100 of 100.
    const std::string where = std::to_string(std::min(position, length)), of = std::to_string(length);
    if (InEnglish(language)) {
        switch (state) {
            case WatchWordsState::Playing:
                return std::string("Watching the demo at ") + en[s] + ", read " + where + " of " + of + ".";
            case WatchWordsState::Paused:
                return "Paused at read " + where + " of " + of + ". Space plays on, T takes over.";
            case WatchWordsState::AtEnd:
                return "The demo's end, read " + of + ". Space watches it again, T takes over.";
        }
    }
    // Japanese names the total before the part, so `of` stands ahead of `where` in these
    // sentences.
    switch (state) {
        case WatchWordsState::Playing:
            return std::string("デモを") + ja[s] + "で再生中。" + of + "のうち" + where + "。";
        case WatchWordsState::Paused:
            return "一時停止。" + of + "のうち" + where + "。スペースキーで再生、Tでここから操作。";
        case WatchWordsState::AtEnd:
            return "デモの終わり。スペースキーでもう一度、Tでここから操作。";
    }
    // Reached only if `state` holds none of the three values handled above; both switches return
    // in each of their cases.
    return "";
}

// Poison is mentioned only when present. The brackets round that choice are needed, because ?:
// binds more loosely than + and would otherwise take the whole joined sentence as its condition.
std::string StatusWords(const StatusFigures& f, MessageLanguage language) {
    if (InEnglish(language)) {
        return "Floor " + N(f.floorNo) + ". Life " + N(f.life) + " of " + N(f.maxLife) + ". Food " +
               N(f.food) + " of " + N(f.maxFood) + ". Experience " + N(f.exp) + " of " + N(f.nextExp) +
               ", level " + N(f.level) + ". Attack " + N(f.attack) + ", defence " + N(f.defense) + ". Keys " +
               N(f.keys) + "." + (f.poisoned ? " Poisoned." : "");
    }
    return "地下" + N(f.floorNo) + "階。ライフ " + N(f.life) + "/" + N(f.maxLife) + "。食料 " + N(f.food) +
           "/" + N(f.maxFood) + "。経験値 " + N(f.exp) + "/" + N(f.nextExp) + "、レベル" + N(f.level) +
           "。攻撃力 " + N(f.attack) + "、防御力 " + N(f.defense) + "。鍵 " + N(f.keys) + "。" +
           (f.poisoned ? "毒。" : "");
}

// Positive dx is east and positive dy is south. The two distances are counted separately, not as a
// diagonal: 3 and -2 give "3 east 2 north".
std::string OffsetWords(int dx, int dy, MessageLanguage language) {
    const bool en = InEnglish(language);
    std::string words;
    if (dx != 0)
        words += en ? N(std::abs(dx)) + (dx > 0 ? " east" : " west")
                    : (dx > 0 ? "東に" : "西に") + N(std::abs(dx));
    if (dy != 0) {
        // The separator is added only after an east or west part, so 0 and 4 give "4 south" with
        // nothing in front.
        if (!words.empty()) words += en ? " " : "、";
        words += en ? N(std::abs(dy)) + (dy > 0 ? " south" : " north")
                    : (dy > 0 ? "南に" : "北に") + N(std::abs(dy));
    }
    if (words.empty()) words = en ? "here" : "ここ";
    return words;
}

std::string MapPlaceWords(int x, int y, MessageLanguage language) {
    return InEnglish(language) ? "On the map: " + N(x) + " across, " + N(y) + " down."
                               : "地図の位置：横" + N(x) + "、縦" + N(y) + "。";
}

// Stairways, the key and items take their words from the shared name functions, so a thing is
// called the same wherever it is spoken of.
std::string TerrainName(int16_t terrain, MessageLanguage language) {
    const bool en = InEnglish(language);
    switch (terrain) {
        case LockedStairway:
            return StairwayName(false, language);
        case OpenStairway:
            return StairwayName(true, language);
        case Key:
            return KeyName(language);
        case Ration:
            return ItemName(0, language);
        case MissileWand:
            return ItemName(1, language);
        case Herb:
            return ItemName(2, language);
        case Antidote:
            return ItemName(3, language);
        case RevealingPotion:
            return ItemName(4, language);
        case Sword:
            return en ? "sword" : "剣";
        case Shield:
            return en ? "shield" : "盾";
        case RevealedTrap:
            return en ? "trap" : "ワナ";
        case SpikesUp:
            return en ? "spikes up" : "出ているトゲ";
        case SpikesDown:
            return en ? "spikes down" : "引っ込んだトゲ";
        // Any value without a case is spoken as plain floor, so a new terrain needs its own case
        // to be noticed. Walls and missiles are never named here; a caller has to choose WallName
        // or MissileName itself.
        default:
            break;
    }
    return en ? "floor" : "床";
}

std::string WallName(MessageLanguage language) {
    return InEnglish(language) ? "wall" : "壁";
}

std::string MissileName(MessageLanguage language) {
    return InEnglish(language) ? "missile" : "飛び道具";
}

std::string KeyName(MessageLanguage language) {
    return InEnglish(language) ? "key" : "鍵";
}

std::string StairwayName(bool open, MessageLanguage language) {
    if (InEnglish(language)) return open ? "open stairway" : "locked stairway";
    return open ? "開いた階段" : "鍵のかかった階段";
}

// Directions run clockwise in eighths of a turn from 0, north. The mask wraps values outside 0 to
// 7: 8 is north again and -1 is north-west.
std::string CompassName(int direction, MessageLanguage language) {
    constexpr std::array<const char*, 8> en = {"north", "north-east", "east", "south-east",
                                               "south", "south-west", "west", "north-west"};
    constexpr std::array<const char*, 8> ja = {"北", "北東", "東", "南東", "南", "南西", "西", "北西"};
    const int d = direction & 7;
    return InEnglish(language) ? en[d] : ja[d];
}

// Japanese marks the direction as the topic with a particle, where English only needs a space:
// "north wall".
std::string NeighbourWords(int direction, const std::string& what, MessageLanguage language) {
    return CompassName(direction, language) + (InEnglish(language) ? " " : "は") + what;
}

std::string PlacedWords(const std::string& what, int dx, int dy, MessageLanguage language) {
    return what + (InEnglish(language) ? " " : "、") + OffsetWords(dx, dy, language);
}

// Parts must come without a closing stop, as one is added at the end: "north wall" and "east key"
// become "north wall; east key." `empty` is returned untouched, so it must be a finished sentence.
std::string ListWords(const std::vector<std::string>& parts, const std::string& empty,
                      MessageLanguage language) {
    if (parts.empty()) return empty;
    const bool en = InEnglish(language);
    std::string words;
    for (const std::string& part : parts) {
        // Japanese parts are split by a full stop because PlacedWords already uses the comma
        // inside a part; English uses a semicolon.
        if (!words.empty()) words += en ? "; " : "。";
        words += part;
    }
    return words + (en ? "." : "。");
}

std::string NothingInViewWords(MessageLanguage language) {
    return InEnglish(language) ? "Nothing in view." : "周りには何もない。";
}

std::string NothingSeenWords(MessageLanguage language) {
    return InEnglish(language) ? "Neither the stairway nor the key seen yet." : "階段も鍵もまだ見ていない。";
}

std::string NotInPlayWords(MessageLanguage language) {
    return InEnglish(language) ? "Not in play. Press Space."
                               : "プレイ中ではありません。スペースキーを押してください。";
}

}  // namespace krast

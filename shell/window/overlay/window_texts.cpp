// The words the window's own boxes and notices use, in both languages.
#include "shell/window/overlay/window_texts.h"

#include <array>

namespace krast {

// Supplies the words for key labels, the box shown when the game cannot start, and the notices
// about settings and screenshots. Each function picks by language and keeps no state, and any
// value other than English gives Japanese. The key labels are views of constant text looked up by
// position, so `flag` must lie from 0 to kKeyFlagCount - 1, and both tables must keep the order of
// the flags.
std::string_view GameKeyLabel(int flag, MessageLanguage language) {
    static constexpr std::array<std::string_view, kKeyFlagCount> kJapanese = {
        "左へ歩く",   "右へ歩く",       "上へ歩く",       "下へ歩く",
        "攻撃・開始", "アイテムを使う", "アイテムを選ぶ", "向きだけ変える"};
    static constexpr std::array<std::string_view, kKeyFlagCount> kEnglish = {
        "Walk left",     "Walk right",   "Walk up",   "Walk down",
        "Attack, start", "Use the item", "Next item", "Turn in place"};
    return (language == MessageLanguage::English ? kEnglish : kJapanese)[flag];
}

std::string_view WalkLabel(MessageLanguage language) {
    return language == MessageLanguage::English ? "Walk" : "歩く";
}

// The Japanese title carries English words too, for the same reason as the text below.
std::string CannotStartTitle(MessageLanguage language) {
    return language == MessageLanguage::English ? "Krast of MORVEX: the game cannot start"
                                                : "Krast of MORVEX: ゲームを始められません (cannot start)";
}

std::string CannotStartText(const std::string& error, bool aboutTheDemo, MessageLanguage language) {
    if (language == MessageLanguage::English)
        return (aboutTheDemo ? "This demo cannot be watched:\n\n" : "The game cannot start:\n\n") + error;
    // The desktop's box may lack Japanese letters (X's own fonts): the English words follow.
    return (aboutTheDemo ? "このデモは再生できません (This demo cannot be watched):\n\n"
                         : "ゲームを始められません (The game cannot start):\n\n") +
           error;
}

std::string SettingsProblemsNote(const std::vector<std::string>& problems, MessageLanguage language,
                                 int mistakeLine, std::string_view mistakeJapanese) {
    if (problems.empty()) return "";
    const bool english = language == MessageLanguage::English;
    std::string first = problems.front();
    // Drops the file's name up to and including the 7 characters of ".toml: ", so "krast.toml: bad
    // value" becomes "bad value". A line without that mark is kept whole.
    if (const size_t named = first.find(".toml: "); named != std::string::npos) first.erase(0, named + 7);
    if (!english && !mistakeJapanese.empty()) {  // a file not read has this one problem
        return "設定ファイル " + std::to_string(mistakeLine) + " 行目: " + std::string(mistakeJapanese) +
               "。すべての設定を既定値にし、ファイルはそのままです";
    }
    std::string note = (english ? "settings: " : "設定ファイル: ") + first;
    if (problems.size() > 1) {
        // The first problem is already in the note, so three problems give "and 2 more".
        const std::string more = std::to_string(problems.size() - 1);
        note += english ? " (and " + more + " more on standard error)"
                        : " (ほか " + more + " 件は標準エラー出力に)";
    }
    return note;
}

std::string ScreenshotNote(const std::optional<std::string>& path, const std::string& error,
                           MessageLanguage language) {
    // `path` alone decides: `error` is read only when there is none.
    if (language == MessageLanguage::English)
        return path ? "screenshot saved to " + *path : "no screenshot: " + error;
    return path ? "スクリーンショットを保存しました: " + *path
                : "スクリーンショットを保存できません: " + error;
}

}  // namespace krast

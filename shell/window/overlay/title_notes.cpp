// What the window's title says after its name, in both languages.
#include "shell/window/overlay/title_notes.h"

namespace krast {

// Turns a note about the game in the window into the words that follow the window's name, in
// English or, for any other language value, in Japanese. One switch finds the pair of texts and
// the language picks between them. Each text brings its own leading " - ", so it can be appended
// as it is. `name` is used only by the notes about a demo being watched, ended, paused or
// recorded; the others ignore it.
std::string TitleNoteText(TitleNote note, MessageLanguage language, const std::string& name) {
    const bool english = language == MessageLanguage::English;
    switch (note) {
        case TitleNote::HelpKey:
            return english ? " - F1: keys" : " - F1: キー一覧";
        case TitleNote::Continuing:
            return english ? " - continuing where you left off" : " - 続きから再開しています";
        case TitleNote::ContinuingStopped:
            return english ? " - continuing stopped; the saved game stays until a new one starts"
                           : " - 続きからの再開を止めました（新しいゲームを始めるまで保存はそのまま）";
        case TitleNote::Watching:
            // The conditional binds more loosely than +, so each language builds its whole
            // sentence around the name: "a.demo" gives " - watching a.demo (hold F5 to speed up)".
            return english ? " - watching " + name + " (hold F5 to speed up)"
                           : " - デモ再生中: " + name + "（F5 を押し続けると早送り）";
        case TitleNote::DemoAtEnd:
            // Space is described differently here than for a pause: at the end it starts the demo
            // over, in the middle it goes on.
            return english ? " - " + name + " has ended (T: play on, Space: watch again, Left: back)"
                           : " - " + name + " の最後です（T: ここから操作、Space: 最初から、←: 戻る）";
        case TitleNote::DemoPaused:
            return english ? " - " + name + " paused (Space: go on, T: play on from here)"
                           : " - " + name + " 一時停止中（Space: 再生、T: ここから操作）";
        case TitleNote::Recording:
            return english ? " - recording " + name : " - 記録中: " + name;
        case TitleNote::NotKept:
            return english ? " - not kept to continue (another krast keeps its game)"
                           : " - 続きには残りません（別の krast が記録中）";
        case TitleNote::NotKeptNoLock:
            // The two languages differ: the English names the lock, the Japanese says another
            // krast may be recording.
            return english ? " - not kept to continue (the session's lock cannot be taken)"
                           : " - 続きには残りません（別の krast が記録中かもしれません）";
        case TitleNote::NothingToContinue:
            return english ? " - no game to continue yet" : " - 続きのゲームはまだありません";
        case TitleNote::AlreadyContinuing:
            return english ? " - this is the game to continue" : " - これが続きのゲームです";
        case TitleNote::NotWithDemos:
            return english ? " - no continuing while a demo plays or records"
                           : " - デモの再生中・記録中は続きから始められません";
        case TitleNote::Rewound:
            return english ? " - your game, rewound (T: play on from here)"
                           : " - 巻き戻したゲーム (T でここから操作)";
        case TitleNote::NothingToRewind:
            return english ? " - no game to rewind yet" : " - 巻き戻すゲームはまだありません";
        case TitleNote::NotWhileRecording:
            return english ? " - not while --record records the game" : " - --record で記録中はできません";
        case TitleNote::NotADemo:
            return english ? " - the file dropped is not a demo that can be read"
                           : " - 読めるデモではありません";
        case TitleNote::TakenOverNotRecorded:
            return english ? " - taken over, but not recorded (no demo file could be made for it)"
                           : " - 操作中ですが記録していません（デモのファイルを作れません）";
        case TitleNote::NothingToTakeOver:
            return english ? " - no demo is being watched to take over" : " - 見ているデモがありません";
    }
    // Empty, without even the dash, so a value that no case names adds nothing to the title.
    return "";
}

}  // namespace krast

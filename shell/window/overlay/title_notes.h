// What the window's title says after its name, in both languages: the title bar is drawn by the desktop
// in its own font, so these words need no glyphs of the window's.
#pragma once

#include <string>

#include "screen/message_language.h"

namespace krast {

// What the window's title says after its name (" - ..."), about the game in it.
enum class TitleNote {
    HelpKey,               // F1 shows the keys
    Continuing,            // the session replays
    ContinuingStopped,     // Esc stopped the replay: a new game at the title
    Watching,              // the demo `name` plays
    DemoAtEnd,             // the demo `name` waits at its end, paused
    DemoPaused,            // the demo `name` is paused
    Recording,             // the game is recorded to `name`
    NotKept,               // another program keeps the session
    NotKeptNoLock,         // the session's lock cannot be taken (why: on stderr)
    NothingToContinue,     // Continue, with no session
    AlreadyContinuing,     // Continue, in the session itself
    NotWithDemos,          // Continue, while a demo plays or records
    NothingToTakeOver,     // Take over, with no demo watched
    TakenOverNotRecorded,  // taken over, but no file could be had for its demo (why: on stderr)
    Rewound,               // this game is watched from a few seconds back
    NothingToRewind,       // Rewind, with no game to rewind
    NotWhileRecording,     // a demo dropped, or Rewind, while --record records
    NotADemo,              // a file dropped that is no demo (why: on stderr)
};
std::string TitleNoteText(TitleNote note, MessageLanguage language, const std::string& name = "");

}  // namespace krast

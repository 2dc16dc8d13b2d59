// The message box in English: the same blue box, the game's own 8 by 8 font, two lines of 15 at most.
#pragma once

#include <array>

#include "screen/back_buffer.h"

namespace krast {

constexpr int kEnglishMessageLineLength = 15;

// Draws the blue box and `message` (one line, or two split by '\n') into the back buffer, white
// letters on the box's blue; the caller waits for the key, as for the kana message.
void DrawEnglishMessage(Screen& screen, const char* message);

// The English of every message, entry for entry as kMessageTable, kTrapMessages and kUpStairwayMessage.
extern const std::array<const char*, 10> kEnglishMessageTable;
extern const std::array<const char*, 7> kEnglishTrapMessages;
extern const char* const kEnglishUpStairwayMessage;

}  // namespace krast

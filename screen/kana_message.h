// The kana message box: the cell-code renderer and every message the game shows.
#pragma once

#include <array>
#include <string>

#include "screen/back_buffer.h"

namespace krast {

// Draws the blue box and the cell-code message into the back buffer; the caller waits for the key.
// Stops at "!" or at the string's terminating zero, whichever comes first.
// While the play view's tiles are put off (deferred_tiles.h), the box waits with them.
void DrawKanaMessage(Screen& screen, const char* message);
// The kana sheet row selected after drawing `message` from `row`.
int16_t KanaRowAfter(const char* message, int16_t row);

// The words a kana message shows, as UTF-8 katakana (for a screen reader): the cells up to "!" or the
// terminating zero, a raised mark joined to the kana before it, the blank cell a space.
std::string KanaMessageWords(const char* message);

// Entries 0 to 7: pickups (ration, missile wand, herb, antidote, revealing potion, sword, shield, key);
// 8: poison; 9: the bomb monster's warning (the same bytes as kBlastMessage).
extern const std::array<const char*, 10> kMessageTable;
// One per trap kind 0 to 6.
extern const std::array<const char*, 7> kTrapMessages;
extern const char* const kBlastMessage;
extern const char* const kUpStairwayMessage;

}  // namespace krast

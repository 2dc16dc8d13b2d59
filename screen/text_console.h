// The 40 by 25 text console printed with the 8 by 8 font sheet.
#pragma once

#include <cstdint>

#include "screen/back_buffer.h"

namespace krast {

// Columns and rows count from 1; column 0 lies just left of the buffer.
void SetTextPos(Screen& screen, int16_t column, int16_t row);
// Prints a zero-terminated string at the cursor in the current colour; the cursor ends at column 0 of
// the next row. Scrolls the buffer up one row first when the cursor is on row 25 or below.
void PrintText(Screen& screen, const char* text);
// SetTextPos, then PrintText.
void PrintAt(Screen& screen, int column, int row, const char* text);

}  // namespace krast

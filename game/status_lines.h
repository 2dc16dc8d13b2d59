// The status lines and the item bar's counters and frames, at the bottom of the play screen.
#pragma once

#include "game/game_state.h"
#include "screen/back_buffer.h"

namespace krast {

// Draws them in the current text colour. While frames are unseen (`unseen`), what was drawn is kept
// (Screen::kept): a drawing from the same values over an untouched picture is skipped, and one from
// other values draws only the parts whose values changed, as long as every number of both fits its room
// (the parts then never meet). Either way the picture and the text cursor end as a whole drawing leaves
// them.
void DrawStatusLines(Screen& screen, const GameState& s, bool unseen);

}  // namespace krast

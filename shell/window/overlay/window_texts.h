// The words the window's own boxes use for the game's keys, in both languages.
#pragma once

#include <string_view>

#include "game/platform.h"
#include "screen/message_language.h"

namespace krast {

// What game key `flag` does ("Walk left", "Attack, start" ...).
std::string_view GameKeyLabel(int flag, MessageLanguage language);

// What the arrows and the d-pad do together.
std::string_view WalkLabel(MessageLanguage language);

}  // namespace krast

// The language the player's system asks for, on Windows: the user's language of the interface.
#include <windows.h>

#include "shell/window/files/system_language.h"

namespace krast {

MessageLanguage SystemLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? MessageLanguage::Japanese
                                                                      : MessageLanguage::English;
}

}  // namespace krast

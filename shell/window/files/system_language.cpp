// The language the player's system asks for: the locale rule of Linux, the same on every system.
#include "shell/window/files/system_language.h"

namespace krast {

MessageLanguage LanguageOfLocale(const EnvironmentLookup& environment) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty()) break;
    }
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return MessageLanguage::English;
    }
    std::string first = environment("LANGUAGE");
    first = first.substr(0, first.find(':'));
    const std::string& chosen = first.empty() ? locale : first;
    return chosen.rfind("ja", 0) == 0 && (chosen.size() == 2 || chosen[2] == '_' || chosen[2] == '.' ||
                                          chosen[2] == '@' || chosen[2] == '-')
               ? MessageLanguage::Japanese
               : MessageLanguage::English;
}

}  // namespace krast

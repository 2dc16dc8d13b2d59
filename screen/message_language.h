// The language the game's messages are shown in: a presentation choice, never part of the game's state.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace krast {

enum class MessageLanguage : uint8_t { Japanese, English };

// "ja" and "en", as the settings file and the command line name them.
inline std::optional<MessageLanguage> LanguageNamed(std::string_view name) {
    if (name == "ja") return MessageLanguage::Japanese;
    if (name == "en") return MessageLanguage::English;
    return std::nullopt;
}
inline std::string_view LanguageName(MessageLanguage language) {
    return language == MessageLanguage::English ? "en" : "ja";
}

}  // namespace krast

// The language the player's system asks for, the window's default when no setting names one: Japanese
// for Japanese, English for any other. One small function per system (system_language_posix.cpp,
// system_language_windows.cpp), and the locale rule they follow on Linux.
#pragma once

#include "screen/message_language.h"
#include "shell/window/files/user_folders.h"

namespace krast {

MessageLanguage SystemLanguage();

// The language of messages as gettext reads the environment: LC_ALL, else LC_MESSAGES, else LANG names
// the locale; in any locale but C (or POSIX) a LANGUAGE list goes first. No locale is English.
MessageLanguage LanguageOfLocale(const EnvironmentLookup& environment);

}  // namespace krast

// The longest session there is to continue: a saved session holding more key reads than a year of play
// is refused when it is loaded, before a replay that would take hours starts.
#include "shell/window/files/session_length.h"

namespace krast {

std::optional<Demo> LoadSessionDemo(const std::string& path, std::string* error) {
    return LoadDemo(path, error, DemoReadBound{kMostSessionReads, "more than a year of play"});
}

}  // namespace krast

// Keeps ALSA's own error lines off standard error, on systems without ALSA (Windows): nothing to do.
#include "shell/window/sound/alsa_errors.h"

namespace krast {

void QuietAlsaErrors() {}

}  // namespace krast

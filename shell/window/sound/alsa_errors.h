// Keeps ALSA's own error lines off the player's terminal while SDL looks for a sound device.
#pragma once

namespace krast {

// Without a sound card, SDL's probe of ALSA's default device makes the ALSA library print a handful
// of "ALSA lib ..." lines on standard error; the sound output says the one line that matters (the game
// runs silent). Call before SDL's audio starts; harmless where ALSA is not installed or not used.
void QuietAlsaErrors();

}  // namespace krast

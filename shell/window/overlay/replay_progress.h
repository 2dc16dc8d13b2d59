// A long continue's progress, drawn over the bottom of the picture: how far the replay has come, and
// that Esc stops it.
#pragma once

#include <cstdint>
#include <string>

#include "screen/message_language.h"
#include "shell/window/overlay/canvas.h"

namespace krast {

struct ReplayProgress {
    uint64_t done = 0;
    uint64_t total = 0;
};

// 1234567 as "1,234,567".
std::string NumberWithCommas(uint64_t n);

// The bar's words in `language`: "Continuing: 1,234 of 5,678 key reads (Esc stops)".
std::string ReplayProgressText(const ReplayProgress& progress, MessageLanguage language);

// The box with the words and the bar, across the bottom of the room (top, width, height).
void DrawReplayProgress(const ScaledPainter& painter, int top, int width, int height,
                        const ReplayProgress& progress, MessageLanguage language);

}  // namespace krast

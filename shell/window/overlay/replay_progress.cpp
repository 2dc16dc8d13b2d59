// A long continue's progress, drawn over the bottom of the picture.
#include "shell/window/overlay/replay_progress.h"

#include <algorithm>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"

namespace krast {

namespace {

// Formats the replay's counts as text and paints them with a proportional bar in a box at the
// bottom of the given room. Nothing is kept between calls: the caller passes the current counts
// each time.
constexpr int kBoxHeight = 26;
constexpr int kMarginAround = 4;

}  // namespace

std::string NumberWithCommas(uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in 1234567 before the 2 (six left) and the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

std::string ReplayProgressText(const ReplayProgress& progress, MessageLanguage language) {
    const std::string done = NumberWithCommas(std::min(progress.done, progress.total));
    const std::string total = NumberWithCommas(progress.total);
    if (language == MessageLanguage::English)
        return "Continuing: " + done + " of " + total + " key reads (Esc stops)";
    return "続きから再開しています " + done + " / " + total + " (Esc でやめる)";
}

void DrawReplayProgress(const ScaledPainter& painter, int top, int width, int height,
                        const ReplayProgress& progress, MessageLanguage language) {
    const int w = width - 2 * kMarginAround;
    // In a room lower than 30 pixels the box stays at its top instead of moving above it.
    const int x = kMarginAround, y = top + std::max(0, height - kBoxHeight - kMarginAround);
    desktop::RaisedBox(painter, x, y, w, kBoxHeight);
    DrawTextLine(painter, x + 5, y + 4, ReplayProgressText(progress, language), desktop::kText);
    const int barX = x + 5, barY = y + 15, barW = w - 10, barH = 7;
    desktop::SunkenField(painter, barX, barY, barW, barH, desktop::kLight);
    // At least 1, so a total of 0 does not divide by zero and draws an empty bar. At a width of
    // 320 the bar has 298 pixels inside, and half done fills 149.
    const uint64_t total = std::max<uint64_t>(progress.total, 1);
    const int filled = static_cast<int>((barW - 4) * std::min(progress.done, total) / total);
    painter.Fill(barX + 2, barY + 2, filled, barH - 4, desktop::kHighlight);
}

}  // namespace krast

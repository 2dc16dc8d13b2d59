// File > Continue when games are kept beside the session: a box listing them.
#include "shell/window/overlay/kept_games_box.h"

#include <algorithm>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"

namespace krast {

// Keeps a list of labels with one selected, moves the selection by key and paints the list as a
// dialog. Open fills the list and resets the selection, Press then returns an index once a game is
// chosen, and Draw shows the current state without changing it. An empty list leaves the box
// closed, and Press needs at least one label, since its wrapping counts on the list's size.
void KeptGamesBox::Open(std::vector<std::string> labels) {
    if (labels.size() > kMostListed) labels.resize(kMostListed);
    labels_ = std::move(labels);
    selected_ = 0;
    open_ = !labels_.empty();
}

std::optional<size_t> KeptGamesBox::Press(Key key) {
    switch (key) {
        case Key::Up:
            // Wraps at both ends: with three labels, Up from 0 goes to 2 and Down from 2 to 0.
            selected_ = selected_ == 0 ? labels_.size() - 1 : selected_ - 1;
            break;
        case Key::Down:
            selected_ = (selected_ + 1) % labels_.size();
            break;
        case Key::Choose:
            // Open cuts only the tail, so this index also fits the list the caller passed in.
            open_ = false;
            return selected_;
        case Key::Close:
            open_ = false;
            break;
        case Key::Other:
            break;
    }
    return std::nullopt;
}

void KeptGamesBox::Draw(const ScaledPainter& painter, int top, int width, int height,
                        MessageLanguage language) const {
    const bool english = language == MessageLanguage::English;
    const std::string title = english ? "Continue which game?" : "続きから: ゲームを選ぶ";
    const std::string help =
        english ? "Up, Down: choose  Enter: continue  Esc: close" : "↑↓: 選ぶ  Enter: 再開  Esc: 閉じる";
    int textWidth = std::max(TextWidth(title), TextWidth(help));
    for (const std::string& label : labels_) textWidth = std::max(textWidth, TextWidth(label) + 4);
    const int w = std::min(width - 8, textWidth + 2 * DialogBox::kMargin);
    // One line more than the labels, for the help text: three labels give 11 + 10 + 4 * 10 + 6 =
    // 67.
    const int h =
        DialogBox::kTitleHeight + 10 + static_cast<int>(labels_.size() + 1) * DialogBox::kLineHeight + 6;
    const DialogBox box = DialogBox::Centred(painter, top, width, height, w, h, title);
    int y = box.ContentTop();
    for (size_t i = 0; i < labels_.size(); ++i, y += DialogBox::kLineHeight) {
        const bool chosen = i == selected_;
        // The strip starts and ends 4 pixels inside the box; 9 high in a step of 10, it stays
        // clear of the next label's strip.
        if (chosen)
            painter.Fill(box.ContentLeft() - 2, y - 1, w - 2 * DialogBox::kMargin + 4, 9,
                         desktop::kHighlight);
        DrawTextLine(painter, box.ContentLeft(), y, labels_[i],
                     chosen ? desktop::kHighlightText : desktop::kText);
    }
    DrawTextLine(painter, box.ContentLeft(), y + 2, help, desktop::kDimText);
}

}  // namespace krast

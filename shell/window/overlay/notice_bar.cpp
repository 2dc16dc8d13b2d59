// A short notice over the top of the picture for a few seconds.
#include "shell/window/overlay/notice_bar.h"

#include <algorithm>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"
#include "shell/window/overlay/menu_glyphs.h"

namespace krast {

namespace {

// Holds one notice and its deadline, posted from any thread, and wraps and draws it on the window
// thread. The methods that touch the shared fields take mutex_ themselves. An expired notice is
// not erased: text_ stays, and whether it shows is worked out from until_ and the time passed in,
// so the window has to keep asking Changed.
constexpr int kMarginAround = 4;
constexpr int kPadding = 5;
constexpr int kLineHeight = 10;

// The bytes of the UTF-8 character that starts with `lead`.
size_t CharacterBytes(unsigned char lead) {
    // Tested from the highest bound down, as a longer form passes the lower bounds too: 0xE3,
    // which starts a kana, fails 0xF0 and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

int Advance(char32_t c) {
    const MenuGlyph* glyph = MenuGlyphs::Get().Find(c);
    return glyph ? glyph->advance : 8;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        int used = 0;
        size_t end = start, lastSpace = std::string_view::npos;
        while (end < text.size()) {
            const size_t bytes =
                std::min(CharacterBytes(static_cast<unsigned char>(text[end])), text.size() - end);
            const std::vector<char32_t> point = DecodeUtf8(text.substr(end, bytes));
            const int advance = point.empty() ? 8 : Advance(point.front());
            // The first character is taken even if it is wider than the room, else the loop would
            // never advance.
            if (end > start && used + advance > width) break;
            if (text[end] == ' ') lastSpace = end;
            used += advance;
            end += bytes;
        }
        size_t next = end;
        // Only a line cut for width goes back to a space. At 4 a character and a width of 16, "ab
        // cd" overflows at 'd', so "ab" is this line and "cd" the next.
        if (end < text.size() && lastSpace != std::string_view::npos && lastSpace > start) {
            end = lastSpace;
            next = lastSpace + 1;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = next;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    return lines;
}

void NoticeBar::Post(std::string text, Clock::time_point now, Clock::duration shownFor) {
    std::lock_guard lock(mutex_);
    // The caption's notes begin " - " after the game's name; on the picture the words stand alone.
    if (text.rfind(" - ", 0) == 0) text.erase(0, 3);
    text_ = std::move(text);
    until_ = text_.empty() ? now : now + shownFor;
    // Makes Changed report a new text even while another was already showing.
    posted_ = true;
}

bool NoticeBar::Changed(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const bool shown = !text_.empty() && now < until_;
    // Posted at 0 s for 4 s, looks at 1, 2 and 4 s give true, false and true. Looking clears
    // posted_, so a second caller would miss the news.
    const bool changed = posted_ || shown != shownAtLook_;
    posted_ = false;
    shownAtLook_ = shown;
    return changed;
}

bool NoticeBar::Visible(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    return !text_.empty() && now < until_;
}

std::optional<NoticeBar::Clock::time_point> NoticeBar::HidesAt(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    if (text_.empty() || now >= until_) return std::nullopt;
    return until_;
}

std::string NoticeBar::Text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void NoticeBar::Draw(const ScaledPainter& painter, int top, int width, int height,
                     Clock::time_point now) const {
    // No lock is held here, as Visible and Text each take mutex_, which one thread must not lock
    // twice.
    if (!Visible(now)) return;
    std::vector<std::string> lines = WrapText(Text(), width - 2 * kMarginAround - 2 * kPadding);
    if (lines.size() > static_cast<size_t>(kMostLines)) lines.resize(kMostLines);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, TextWidth(line));
    const int boxW = widest + 2 * kPadding;  // as wide as its words
    // Three lines give 3 * 10 + 2 * 5 - 2 = 38, less if the room is lower.
    const int boxH = std::min(height, static_cast<int>(lines.size()) * kLineHeight + 2 * kPadding - 2);
    const int x = kMarginAround, y = top + kMarginAround;
    desktop::RaisedBox(painter, x, y, boxW, boxH);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawTextLine(painter, x + kPadding, y + kPadding - 1 + static_cast<int>(i) * kLineHeight, lines[i],
                     desktop::kText);
}

}  // namespace krast

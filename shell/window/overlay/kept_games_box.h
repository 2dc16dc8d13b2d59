// File > Continue when games are kept beside the session: a box listing the session and the games kept,
// to choose the one to continue with the arrows and Enter (Esc closes it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "screen/message_language.h"
#include "shell/window/overlay/canvas.h"

namespace krast {

// Window thread only.
class KeptGamesBox {
  public:
    // At most this many are listed: the session first, then the games kept, the one played last first.
    static constexpr size_t kMostListed = 12;

    void Open(std::vector<std::string> labels);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

    enum class Key { Up, Down, Choose, Close, Other };
    // A key while the box is open; the index of the game chosen (the box closes then, as at Close).
    std::optional<size_t> Press(Key key);

    void Draw(const ScaledPainter& painter, int top, int width, int height, MessageLanguage language) const;
    size_t Selected() const { return selected_; }

  private:
    std::vector<std::string> labels_;
    size_t selected_ = 0;
    bool open_ = false;
};

}  // namespace krast

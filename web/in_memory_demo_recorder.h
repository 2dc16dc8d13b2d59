// Records every key read of a game in memory (the browser has no files) as demo text, one run a line.
#pragma once

#include <cstdint>
#include <string>

#include "shell/demo_file.h"

namespace krast {

class InMemoryDemoRecorder {
  public:
    void Add(uint8_t mask);

    // The demo file's text: the header, then "MASK COUNT" lines.
    std::string Text() const;

  private:
    Demo demo_;
};

}  // namespace krast

// The program's one way to tell the player something on standard error: "krast: " and one line.
#pragma once

#include <cstdio>
#include <string>

namespace krast {

inline void SayOnStderr(const std::string& line) {
    std::fprintf(stderr, "krast: %s\n", line.c_str());
}

}  // namespace krast

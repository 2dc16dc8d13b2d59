// Writing a list of key masks as demo text: one line per run of equal masks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krast::solver {

// The demo file text for `masks`, with `comment` lines (without their '#') after the header.
std::string FormatDemo(const std::vector<uint8_t>& masks, const std::vector<std::string>& comment);

}  // namespace krast::solver

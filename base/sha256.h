// SHA-256 of a text, as lowercase hex: the fingerprint a verdict gives, the same on every system and the
// page.
#pragma once

#include <string>
#include <string_view>

namespace krast {

std::string Sha256Hex(std::string_view data);

}  // namespace krast

// Writing the back buffer, or any picture, as a PNG file.
#pragma once

#include <string>

#include "screen/back_buffer.h"

namespace krast {

// Writes the 320 by 200 picture as an RGB PNG. Returns false and fills `error` when it cannot.
// The file is written to a temporary name first, so a failed write leaves nothing half-written.
bool WritePng(const BackBuffer& buffer, const std::string& path, std::string* error);
// The same for a picture of any size.
bool WritePng(const Picture& picture, const std::string& path, std::string* error);

}  // namespace krast

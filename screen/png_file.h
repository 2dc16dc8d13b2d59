// PNG pictures: writing the back buffer or any picture to a file, and decoding PNG bytes.
#pragma once

#include <cstddef>
#include <string>

#include "screen/back_buffer.h"

namespace krast {

// Writes the 320 by 200 picture as an RGB PNG. Returns false and fills `error` when it cannot.
// The file is written to a temporary name first, so a failed write leaves nothing half-written.
bool WritePng(const BackBuffer& buffer, const std::string& path, std::string* error);
// The same for a picture of any size.
bool WritePng(const Picture& picture, const std::string& path, std::string* error);

// Decodes PNG bytes into `picture` as 0xRRGGBB pixels, or 0xAARRGGBB with `keepAlpha`. Returns false
// with `error` set (the decoder's reason) when the bytes are not a PNG it can read.
bool DecodePng(const unsigned char* png, std::size_t size, bool keepAlpha, Picture* picture,
               std::string* error);

}  // namespace krast

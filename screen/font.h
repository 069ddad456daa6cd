// The embedded console fonts, indexed by code page 437 byte; generated at build time.
#pragma once

#include <cstdint>

namespace velmorance {

extern const uint8_t kFont8x14[256][14];  // mode 9 and the text screen in a window
extern const uint8_t kFont8x8[256][8];    // mode 2

}  // namespace velmorance

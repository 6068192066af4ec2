// What the event scripts and the pages built from their facts say the same way.
#pragma once

#include <cstdint>

// An id or race code into a 16-bit message or event slot; every id the game hands over fits.
inline uint16_t Id16(uint32_t id) { return static_cast<uint16_t>(id); }

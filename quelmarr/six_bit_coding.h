// Internal helpers of the six-bit text coding shared with the scrambler.
#ifndef QUELMARR_SIX_BIT_CODING_H
#define QUELMARR_SIX_BIT_CODING_H

#include <cstdint>

namespace quelmarr {

// Index 0-63 of an alphabet character, -1 for anything else (the terminator included).
int SixBitDigitValue(char c);

// Text buffer size for n bytes, terminator included, in 64 bits so no count overflows.
int64_t CodedTextSize(int64_t count);

// Byte buffer size that always holds the decoding of a text of n characters.
int64_t DecodedBufferSize(int64_t length);

}  // namespace quelmarr

#endif

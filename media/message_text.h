// The texts of the message database as the rest of the program asks for them.
#pragma once

#include <cstdint>

// Runs message `id` with the context slots as the caller set them and returns its Shift-JIS
// text. The text lives in one 512-byte buffer (at most 510 bytes of text) that the next call
// overwrites: a caller that keeps two texts copies the first. A missing message, or any message
// while the database is not open, gives the empty text; a faulty script gives "・・・".
const char* GetMessageText(uint32_t id);

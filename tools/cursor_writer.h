// Writes cursor (.CUR) and animated-cursor (.ANI) files, and draws the sample data set's cursors.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cursor_file.h"

namespace tools {

// One frame as a cursor file: 32-bit colour with a transparency mask (alpha 0 = transparent).
std::vector<uint8_t> WriteCursorFile(const plat::CursorFrame& frame);
// Frames shown in turn, each for `jiffies` sixtieths of a second.
std::vector<uint8_t> WriteAnimatedCursor(const std::vector<plat::CursorFrame>& frames, uint32_t jiffies);

// The program's four cursors: a pointing hand, a grabbing hand, a mouse and an hourglass.
plat::CursorFrame DrawHandCursor(bool grabbing);
std::vector<plat::CursorFrame> DrawMouseCursorFrames();
std::vector<plat::CursorFrame> DrawWaitCursorFrames();

}  // namespace tools

// The custom race screen's command codes, looks and messages, shared by the files that build its
// modes.
#pragma once

#include <cstdint>

#include "framework/widget.h"

namespace custom_race_screen {

inline constexpr uint16_t kWindowId = 3848;
inline constexpr int32_t kBackground = 110;
inline constexpr uint16_t kInk = 0x0421;
inline constexpr uint16_t kRed = 0x6800;
// Under a marked row: a pale gold that stands out from the light panel and keeps the red of the
// player's horses and the ink above 3:1.
inline constexpr uint16_t kMarkFill = 0x7FAE;
inline constexpr int32_t kRowPitch = 24;
inline constexpr int32_t kVisibleRows = 18;
inline constexpr int32_t kTrialVisibleRows = 8;
inline constexpr Rect kCandidateRect{32, 72, 352, 432};
inline constexpr Rect kEntrantRect{552, 72, 216, 432};
inline constexpr Rect kDetailRect{24, 144, 495, 432};

// Messages of the mode.
inline constexpr uint32_t kMessageNoSlot = 35000;
inline constexpr uint32_t kMessageTooFew = 35001;
inline constexpr uint32_t kMessageFull = 35002;
inline constexpr uint32_t kMessageNoEntrant = 35004;
inline constexpr uint32_t kMessageNoneFits = 35024;
inline constexpr uint32_t kMessageNoneAdded = 35025;
inline constexpr uint32_t kMessageLeftOver = 35028;
inline constexpr uint32_t kMessageNoMemory = 35003;
inline constexpr uint32_t kMessageOfferReplay = 35030;
inline constexpr uint32_t kMessageRetryReplay = 35031;
inline constexpr uint32_t kMessageReplayWritten = 35032;

// Commands.
inline constexpr uint16_t kBack = 3;
inline constexpr uint16_t kNext = 201;
inline constexpr uint16_t kSlot = 4, kExport = 5, kShowCode = 6, kImport = 7, kEnterCodes = 8;
inline constexpr uint16_t kSortFirst = 9, kAddMarked = 13, kRemoveMarked = 14, kAddByConditions = 15, kRemoveAll = 16;
inline constexpr uint16_t kPickRace = 17, kGroupFirst = 18, kSurfaceFirst = 23, kCourseFirst = 25, kDistanceFirst = 44;
inline constexpr uint16_t kReset = 72, kGoing = 73, kRaceName = 74, kGateDownFirst = 75, kGateUpFirst = 93;
inline constexpr uint16_t kJockeyFirst = 111, kWeightDownFirst = 129, kWeightUpFirst = 147, kMarkFirst = 165;
inline constexpr uint16_t kScrollCodes[] = {57345, 57346, 57350, 57353, 57355, 57356};

// The trial ladder's commands.
inline constexpr uint16_t kShowTrialData = 183, kCategoryFirst = 185, kSortPresetsByName = 190, kSortPresetsByLevel = 191;
inline constexpr uint16_t kAddPresets = 192, kRemoveStock = 193, kConfirmRunner = 194, kWithdrawRunner = 195;
inline constexpr uint32_t kMessageNeedsOneHorse = 35006;
inline constexpr uint32_t kMessageChangeRunner = 35037;
inline constexpr uint32_t kMessageRunnerChoice = 35052;

}  // namespace custom_race_screen

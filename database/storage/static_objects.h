// The long-lived memory objects of the program that exist before it starts: the sub-heaps, the
// large blocks and the ten race data blocks.
#pragma once

#include <cstdint>

#include "framework/memory.h"

// Sizes the start-up gives the sub-heaps and large blocks.
constexpr uint32_t kWorkHeapBytes = 18432000;
constexpr uint32_t kPicturePoolBytes = 5017600;
constexpr uint32_t kScratchHeapBytes = 65568;
constexpr uint32_t kListHeapBytes = 80004;
constexpr uint32_t kSavedGlyphBytes = 1248;
constexpr uint32_t kFacePictureBytes = 7718400;

extern SubHeap g_WorkHeap;              // temporary lists, sort arrays and save buffers
extern HeapBlock g_PicturePoolBlock;    // the picture cache's pool
extern SubHeap g_ScratchHeap;           // short-lived buffers
extern SubHeap g_ListHeap;              // id lists and sort keys
extern HeapBlock g_SavedGlyphBlock;     // the 39 glyphs the custom glyphs overwrite
extern HeapBlock g_FacePictureBlock;    // 67 face pictures of 240 x 240

// The ten race data blocks, with the sizes they are taken with.
extern HeapBlock g_RaceNameOffsMem;
extern HeapBlock g_RaceNameMem;
extern HeapBlock g_RaceDataMem;
extern HeapBlock g_RaceOpenMem;
extern HeapBlock g_RaceTrackDataMem;
extern HeapBlock g_ResultMem;
extern HeapBlock g_RacePlanMem;
extern HeapBlock g_RaceEntryMem;
extern HeapBlock g_RaceRightMem;
extern HeapBlock g_JapanRecordDataMem;

constexpr uint32_t kRaceNameOffsBytes = 7108;
constexpr uint32_t kRaceNameBytes = 53690;
constexpr uint32_t kRaceDataBytes = 29604;
constexpr uint32_t kRaceOpenBytes = 10140;
constexpr uint32_t kRaceTrackDataBytes = 2448;
constexpr uint32_t kResultBytes = 5990400;
constexpr uint32_t kRacePlanBytes = 1328;
constexpr uint32_t kRaceEntryBytes = 6984;
constexpr uint32_t kRaceRightBytes = 114;
constexpr uint32_t kJapanRecordDataBytes = 4416;

// Takes the ten race data blocks in their allocation order. A block that cannot be had is
// reported in a warning box ("<name>.bAlloc error!") and the others are still tried; returns the
// number of blocks that failed.
int AllocRaceDataBlocks();
// Frees the ten race data blocks in allocation order.
void FreeRaceTables();

// Gives back every table in module order and five of the blocks (the saved glyphs stay with the
// process). Safe at any point of the start-up: what holds nothing is skipped.
void ResetGameTables();

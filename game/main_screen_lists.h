// The main screen's list loops: a list window or picker over an id list, the chosen entity's
// information pages, and back to the list until it is closed; and the visit lists.
#pragma once

#include <cstdint>

// Browse loops over `count` entities of `ids` (ended by the kind's end value); `flags` picks the
// information pages shown.
void BrowseRacehorsesFromList(uint32_t count, uint16_t* ids, uint32_t flags);
void BrowseStallionsFromList(uint32_t count, uint16_t* ids, uint32_t flags);
void BrowseBroodmaresFromList(uint32_t count, uint16_t* ids, uint32_t flags);
void BrowseYoungHorsesFromList(uint32_t count, uint16_t* ids, uint32_t flags);
void BrowseJockeysFromList(uint32_t count, uint16_t* ids, uint32_t flags);
// Visit loops: the entity whose pages asked for a visit, or the kind's "none" id.
uint32_t VisitOwnersFromList(uint32_t count, uint16_t* ids, uint32_t flags);
uint32_t VisitRanchesFromList(uint32_t count, uint16_t* ids, uint32_t flags);
uint32_t VisitTrainersFromList(uint32_t count, uint16_t* ids, uint32_t flags);

// The secretary's message when list button `code` has nothing to show (2003-2005), else 0.
uint32_t GetEmptyListMessage(uint32_t code);
// The list loop of list button `code` (512-521). False, with nothing shown, when the id list
// could not be taken from the work heap.
bool RunMainScreenList(uint32_t code);
// The visit list of visit button `code` (768-771): the main screen's visit result (1 ranch,
// 2 trainer, 3 owner) with the chosen id in *target, or -1 for no visit.
int32_t RunMainScreenVisitList(uint32_t code, uint16_t* target);

// What the chronicle notes from the game's tables: the owners, stallions, broodmares and horses it
// names by id, the census of the sire lines, the year-end checks and the new-game reset that marks
// the lines already extinct. The block itself is chronicle.h.
#pragma once

#include <cstdint>

#include "database/storage/chronicle.h"

// New-game state: an empty chronicle, the starting earnings record, and the sire lines that are
// already extinct marked so that they are never reported.
void ResetChronicle();

// ---- Noted horses -----------------------------------------------------------------------------------
// Stallions with five or more sons at stud (stallion ids 0-449), by their registry names.
void NoteSireOfSires(uint32_t stallion);
int IsSireOfSiresNoted(uint32_t stallion);
// Notable broodmares (broodmare ids 0-2309), by their registry names.
void NoteNotableBroodmare(uint32_t broodmare);
int IsNotableBroodmareNoted(uint32_t broodmare);

// ---- Career-earnings record -------------------------------------------------------------------------
// Racehorse ids 0-2899: the horse's name becomes the holder's name.
void SetEarningsRecordHolder(uint32_t racehorse);

// ---- Year end ---------------------------------------------------------------------------------------
// The living males of every sire line: stallions at stud that are not retired, racing colts and
// young colts, counted by the sire line they belong to.
void CountSireLineCensus(uint32_t counts[kChronicleSireLines]);
// Stallions of the player's ranch with five or more sons at stud get entry 34026, once each.
void NoteSiresOfSires();
// Sire lines in use without a living male get entry 34029, once each.
void NoteExtinctSireLines();
// Both, in that order; run once by the year-end processing.
void UpdateChronicleAtYearEnd();

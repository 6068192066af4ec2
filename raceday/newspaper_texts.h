// The short texts and the rating order that the racing newspaper fills its narrow columns with.
// Each text lives in a static buffer that the next call of the same operation overwrites.
#pragma once

#include <cstdint>

// The race's six-byte abbreviation, centred in six bytes: the paper's own name for the big races,
// else the class ("新馬", "未勝利", " 500下", "1000下") or the first six bytes of the race's name.
const char* GetRaceAbbreviation(uint32_t race);
// The bracketed class after a race name ("（ＧⅠ）", "（オープン）", ...); empty for a grade without one.
const char* GetRaceClassLabel(uint32_t race);
// The first six bytes of the owner's alias, or of the family name when he has none; the player
// always by his family name.
const char* GetOwnerShortName(uint32_t owner);
// The runner's place (0-17) when the field is ordered by race-day rating, highest first; equal
// ratings keep runner order. 0 for a runner outside the field.
uint32_t GetRatingPlace(uint32_t runner);
// The columnist of forecast row 0-3 (three full-width characters at most); "" outside.
const char* GetColumnistName(uint32_t row);

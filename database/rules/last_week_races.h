// Last week's races of a grade: the slot codes of the week before this one (week 51 of last
// season in the first week of a year) whose races are of the grades asked for, in the order of
// meeting types, days and race numbers.
#pragma once

#include <cstdint>

// Each writes at most `room` codes to `out` and returns how many it wrote.
// Grade one: meeting types 0-2 (days 0 and 1, race number 9), types 3 and 4 (race numbers 0-13)
// and the regional meeting (race number fields 14 and 15); at most 36 codes.
uint32_t CollectLastWeekGradeOneRaces(uint16_t* out, uint32_t room);
// Grades two and three: meeting types 0 and 1 (days 0 and 1, race number 9), type 3 (race numbers
// 0-13) and the regional race; at most 19 codes.
uint32_t CollectLastWeekGradeTwoThreeRaces(uint16_t* out, uint32_t room);

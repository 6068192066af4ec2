// The all-time records of an owner's and a breeder's best single year, raised at the year end from
// the season's stored results.
#pragma once

#include <cstdint>

// Counts the season's wins by owner and by breeding ranch and raises every owner and breeder
// record that this year strictly beats.
void TallyYearWinsByOwnerAndBreeder();
// The query callbacks over owners and ranches that raise their records; both return 0.
uint32_t UpdateOwnerYearRecords(uint32_t owner);
uint32_t UpdateBreederYearRecords(uint32_t ranch);

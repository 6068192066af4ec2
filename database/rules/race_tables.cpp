// Taking the race blocks at start-up and the international series standings.
#include "database/rules/race_tables.h"

#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/storage/fatal.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

// ---- Blocks -------------------------------------------------------------------------------------------

void AllocRaceTables() {
    // The game cannot run without any of the race blocks: a block that cannot be had ends the
    // program like every other start-up allocation, after the box that names it.
    if (AllocRaceDataBlocks() != 0) FatalOutOfMemory();
    LoadRaceMaster();
    ClearAllEntries();
    ClearEntrySlot(kEntrySlotCount);
    ClearRaceRights();
    ClearPlannedRunnerCounts();
    ClearStoredResults();
    ClearRecordTimes();
    BuildRacePlanTable();
}

// ---- International series -----------------------------------------------------------------------------

uint16_t GetSeriesRaceIndex(uint32_t i) {
    uint16_t code = GetSeriesRaceCode(i);
    // kRaceNone stands for both an empty code and an empty index, so an empty code goes straight
    // back without the lookup.
    return code == kRaceNone ? kRaceNone : GetRaceIndexFromCode(code);
}

uint32_t GetSeriesPosition(uint32_t race) {
    // The range test comes first so that GetRaceClass is not asked about a race outside the table;
    // a race of another class than 8 is answered without the search.
    if (race >= kRaceCount || GetRaceClass(race) != 8) return kSeriesRaceCount;
    for (uint32_t i = 0; i < kSeriesRaceCount; ++i) {
        if (GetSeriesRaceIndex(i) == race) return i;
    }
    return kSeriesRaceCount;
}

uint32_t BuildSeriesStandings(uint16_t* horses, uint32_t* points) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < kSeriesRaceCount; ++i) {
        uint16_t code = GetSeriesRaceCode(i);
        // The first race not yet past ends the loop instead of being skipped, so the sum relies on
        // the series races being stored in calendar order.
        if (!IsRaceCodeBeforeWeek(code, -1)) break;
        uint32_t runners = GetResultFieldSize(code, 0);
        if (runners == 0) continue;
        // At most six places score: a field of 14 gives 6, a field of 4 gives 4.
        uint32_t places = MinUint(runners, 6);
        for (uint32_t k = 0; k < places; ++k) {
            uint32_t horse = GetResultRunner(code, k, 0);
            // A place without a runner (a damaged result) earns nobody points.
            if (horse >= kRacehorseNone) continue;
            uint32_t award = GetSeriesPoints(k);
            uint32_t j = 0;
            while (j < count && horses[j] != horse) ++j;
            // A horse that scored in an earlier race keeps its one entry and adds to it; a new one
            // is appended, so horses and points stay parallel and hold no duplicates.
            if (j < count) {
                points[j] += award;
            } else if (count < kSeriesRaceCount * 6) {
                horses[count] = static_cast<uint16_t>(horse);
                points[count] = award;
                ++count;
            }
        }
    }
    SortSeriesStandings(count, horses, points);
    return count;
}

void SortSeriesStandings(uint32_t count, uint16_t* horses, uint32_t* points) {
    if (count < 2) return;
    // The points are the keys and the horses move along with them, which keeps each pair together.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(points, horses, nullptr, static_cast<int32_t>(count), 0,
                                                  CompareKeys, 0);
    g_App.PumpMessages();
    // The player's horses come first among equal points.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        for (uint32_t j = i + 1; j < count; ++j) {
            // After the sort a later entry can only match on equal points, so the swap never
            // breaks the points order. With 10 points each, other horse A and player's horses P
            // and Q end as Q, P, A.
            if (points[j] >= points[i] && IsPlayerHorse(horses[j])) {
                Swap16(&horses[i], &horses[j]);
                Swap32(&points[i], &points[j]);
            }
        }
    }
}

uint32_t GetSeriesLeader(uint32_t* points) {
    uint16_t horses[kSeriesRaceCount * 6];
    uint32_t totals[kSeriesRaceCount * 6];
    uint32_t count = BuildSeriesStandings(horses, totals);
    // The caller may pass null when only the horse matters.
    if (points != nullptr) *points = count > 0 ? totals[0] : 0;
    return count > 0 ? horses[0] : kRacehorseNone;
}

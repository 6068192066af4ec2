// Filling one week's entry table from the sample world.
#include "tests/race/sample_week.h"

#include <string>

#include "database/calendar.h"
#include "database/chronicle.h"
#include "database/database_files.h"
#include "database/horse_names.h"
#include "database/race_calendar.h"
#include "database/race_eligibility.h"
#include "database/race_entry.h"
#include "database/race_master.h"
#include "database/race_result.h"
#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "database/static_objects.h"
#include "database/table_module.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace race_test {

namespace {

constexpr uint32_t kHorseIdEnd = kRacehorseLightFirst;

std::vector<SampleRace> RacesOfWeek() {
    std::vector<SampleRace> races;
    for (uint32_t type = 0; type <= 5; ++type) {
        const uint32_t days = type <= 2 ? 2 : 1;
        const uint32_t numbers = type <= 2 ? 11 : (type <= 4 ? 14 : 2);
        for (uint32_t day = 0; day < days; ++day) {
            for (uint32_t number = 0; number < numbers; ++number) {
                const uint16_t code = MakeRaceCode(GetPeriod(), GetWeekOfPeriod(), day, type, number, 0);
                if (!IsRaceCodeValid(code) || GetRaceIndexFromCode(code) >= kRaceCount) continue;
                if (!IsEntrySlotValid(GetEntrySlotOfCode(code, 1))) continue;
                races.push_back({type, day, number, code});
            }
        }
    }
    // Running order: the first race day, the second, then the meetings abroad and away.
    std::vector<SampleRace> ordered;
    for (uint32_t pass = 0; pass < 3; ++pass) {
        for (const SampleRace& r : races) {
            const uint32_t group = r.meetingType <= 2 ? r.day : 2;
            if (group == pass) ordered.push_back(r);
        }
    }
    return ordered;
}

}  // namespace

std::vector<SampleRace> FillSampleWeek(uint32_t playerEvery) {
    ClearAllEntries();
    const std::vector<SampleRace> races = RacesOfWeek();
    std::vector<bool> entered(kHorseIdEnd, false);
    for (uint32_t k = 0; k < races.size(); ++k) {
        const SampleRace& r = races[k];
        const uint32_t slot = GetEntrySlotOfCode(r.code, 1);
        const uint32_t size = GetRaceFieldSize(GetRaceIndexFromCode(r.code));
        uint32_t count = 0;
        uint32_t first = kRacehorseNone;
        for (uint32_t horse = 0; horse < kHorseIdEnd && count < size; ++horse) {
            if (entered[horse] || IsHorseRetired(horse) || GetHorseAge(horse) < 2) continue;
            if (IsRaceEntryAllowed(r.code, horse, 1) == 0) continue;
            AddEntry(slot, horse, count);
            entered[horse] = true;
            if (count++ == 0) first = horse;
        }
        if (playerEvery != 0 && k % playerEvery == 0 && first != kRacehorseNone) SetHorseOwner(first, kPlayerOwner);
    }
    return races;
}

uint32_t FindBusyWeek(uint32_t year) {
    uint32_t best = 0;
    size_t most = 0;
    for (uint32_t week = 0; week < 52; ++week) {
        SetSampleDate(year, week);
        const size_t n = RacesOfWeek().size();
        if (n > most) {
            most = n;
            best = week;
        }
    }
    return best;
}

void SetSampleDate(uint32_t year, uint32_t weekOfYear) {
    SetYearCounter(year);
    SetPeriodCounter(weekOfYear / 4);
    SetWeekCounter(weekOfYear % 4);
    SetWeekPhase(0);
}

bool WriteSampleWorld(const std::string& folder, std::string& error) {
    const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
    return tools::WriteRaceFiles(sources, folder, error) && tools::WriteWorldFiles(folder, sources, error);
}

bool LoadSampleWorld() {
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module) list[i].module->Alloc();
    }
    if (g_WorkHeap.GetData() == nullptr && g_WorkHeap.Init(kWorkHeapBytes) != 1) return false;
    AllocChronicle();
    AllocRaceTables();
    LoadStoredResults();
    LoadRecordTimes();
    LoadNameDictionary();
    return LoadHorseDatabase(kBaseHorseDatabase) == 1 && LoadPeopleDatabase(kBasePeopleDatabase) == 1 &&
           LoadCreatedNames(kWorkingCreatedNames) == 1;
}

}  // namespace race_test

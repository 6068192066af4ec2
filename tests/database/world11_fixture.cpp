// The crafted world of the query, eligibility, weight, honour, evaluation and taste tests.
#include "tests/database/world11_fixture.h"

#include <algorithm>
#include <cstring>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/player_params.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/record_bytes.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "tests/support/test_support.h"

namespace world11 {

namespace {

// Gives the index of a slot within its week, counted in 16-bit entries. Types 0 to 2 take 22
// entries each, two days of 11; types 3 and 4 take 14 each from 66 and have no day; anything
// higher starts at 94. Type 1, day 1, number 3 is 22 + 11 + 3 = 36, and type 4, number 2 is 66 +
// 14 + 2 = 82.
uint32_t SlotPosition(uint32_t type, uint32_t day, uint32_t number) {
    if (type <= 2) return type * 22 + day * 11 + number;
    if (type <= 4) return 66 + (type - 3) * 14 + number;
    return 94 + number;
}

// Replaces one bit field and keeps the rest of the word. Value bits beyond the width are dropped,
// so they cannot reach a neighbour.
void PutBits32(uint8_t* p, uint32_t firstBit, uint32_t width, uint32_t value) {
    uint32_t w = ReadU32(p);
    // A shift by 32 is undefined in C++, so the full width starts from 0, and 0 - 1 gives all
    // ones. Width 3 at bit 4 gives 7 << 4 = 0x70.
    const uint32_t mask = ((width >= 32 ? 0 : (1u << width)) - 1u) << firstBit;
    w = (w & ~mask) | ((value << firstBit) & mask);
    WriteU32(p, w);
}
// The mask is computed in 32 bits before the cast, so a width of 16 needs no special case here.
void PutBits16(uint8_t* p, uint32_t firstBit, uint32_t width, uint32_t value) {
    uint16_t w = ReadU16(p);
    const uint16_t mask = static_cast<uint16_t>(((1u << width) - 1u) << firstBit);
    w = static_cast<uint16_t>((w & ~mask) | ((value << firstBit) & mask));
    WriteU16(p, w);
}

}  // namespace

RaceMasterBuilder::RaceMasterBuilder() : image_(kRaceMasterFileBytes, 0) {
    // No race in any slot; every race named by entry 0 and without a fixed slot.
    for (uint32_t i = 0; i < kWeekCourseOffset; ++i) image_[kRaceCalendarOffset + i] = 0xFF;
    // The name id at the start of each record keeps the 0 of the fresh image, because SetRace
    // writes only from byte 4 on.
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        WriteU16(image_.data() + kRaceRecordsOffset + race * kRaceRecordBytes + 2, 0xFFFF);
        SetRace(race, Race{});
    }
    // Every graded entry starts out pointing at the last race, so a test has to set each entry it
    // relies on.
    for (uint32_t i = 0; i < kGradedRaceCount; ++i) SetGradedListEntry(i, kRaceCount - 1);
}

// Rewrites all the conditions of a race at once: a field left out of r goes back to its default
// instead of keeping its earlier value. The name id at byte 0 and the slot code at byte 2 are not
// touched, so NameRace and SetSlotCode may come before or after.
void RaceMasterBuilder::SetRace(uint32_t race, const Race& r) {
    uint8_t* rec = image_.data() + kRaceRecordsOffset + race * kRaceRecordBytes;
    PutBits32(rec + 4, 0, 2, r.ageCondition);
    PutBits32(rec + 4, 2, 2, r.sexCondition);
    PutBits32(rec + 4, 4, 3, r.openness);
    PutBits32(rec + 4, 7, 1, r.mixed);
    PutBits32(rec + 4, 8, 1, r.surface);
    PutBits32(rec + 4, 9, 5, r.distanceIndex);
    PutBits32(rec + 4, 14, 4, r.grade);
    PutBits32(rec + 4, 18, 2, r.fieldSizeCode);
    PutBits32(rec + 4, 20, 5, r.weightRule);
    PutBits32(rec + 4, 25, 7, r.prizeIndex);
    PutBits16(rec + 8, 0, 3, r.rightKind);
    PutBits16(rec + 8, 3, 7, r.racecourse);
    // Stored as kilograms above 48 in four bits, so 57 becomes 9 and only 48 to 63 fit; 64 would
    // be stored as 0.
    PutBits16(rec + 8, 10, 4, r.baseWeight - 48);
    PutBits16(rec + 8, 14, 1, r.flag14);
    PutBits16(rec + 10, 0, 2, r.venue);
}

// Fills only the calendar side. The race's own record does not learn its slot from this;
// SetSlotCode writes that separately.
void RaceMasterBuilder::Schedule(uint16_t code, uint32_t race) {
    const uint32_t type = GetCodeType(code);
    const uint32_t week = GetCodeWeekOfYear(code);
    const uint32_t day = type <= 2 ? GetCodeDay(code) : 0;
    WriteU16(image_.data() + kRaceCalendarOffset + week * kWeekRecordBytes +
                 SlotPosition(type, day, GetCodeRaceNumber(code)) * 2,
             static_cast<uint16_t>(race));
}

// One byte per week, 52 weeks to a type: type 2, week 10 is byte 114 of this part. The
// constructor's 0xFF fill stops just before it, so unset weeks hold 0.
void RaceMasterBuilder::SetWeekCourse(uint32_t type, uint32_t weekOfYear, uint32_t racecourse) {
    image_[kRaceCalendarOffset + kWeekCourseOffset + type * 52 + weekOfYear] = static_cast<uint8_t>(racecourse);
}

// The kind sits right behind the 24 name bytes, so this and NameCourse can be called in either
// order.
void RaceMasterBuilder::SetCourseKind(uint32_t racecourse, uint32_t kind) {
    PutBits32(image_.data() + kRacecoursesOffset + racecourse * kRacecourseRecordBytes + 24, 0, 4, kind);
}

void RaceMasterBuilder::SetGradedListEntry(uint32_t index, uint32_t race) {
    WriteU16(image_.data() + kGradedListOffset + index * 2, static_cast<uint16_t>(race));
}

void RaceMasterBuilder::SetSlotCode(uint32_t race, uint16_t code) {
    WriteU16(image_.data() + kRaceRecordsOffset + race * kRaceRecordBytes + 2, code);
}

// Appends the text with its terminator and points both offsets of the name entry at it. A first
// name "ABC" takes bytes 1 to 4 and the next one starts at 5. Races given the same nameId share
// one entry, so naming the second also renames the first.
void RaceMasterBuilder::NameRace(uint32_t race, uint32_t nameId, const char* name) {
    const size_t length = std::strlen(name) + 1;
    // A failed ASSERT returns from here at once, before anything is written.
    ASSERT_LT(nameBytes_ + length, kRaceNameBytes);
    std::memcpy(image_.data() + kRaceNamesOffset + nameBytes_, name, length);
    WriteU16(image_.data() + nameId * 4, static_cast<uint16_t>(nameBytes_));
    WriteU16(image_.data() + nameId * 4 + 2, static_cast<uint16_t>(nameBytes_));
    WriteU16(image_.data() + kRaceRecordsOffset + race * kRaceRecordBytes, static_cast<uint16_t>(nameId));
    nameBytes_ += static_cast<uint32_t>(length);
}

void RaceMasterBuilder::NameCourse(uint32_t racecourse, const char* name) {
    uint8_t* record = image_.data() + kRacecoursesOffset + racecourse * kRacecourseRecordBytes;
    // Clearing first removes the tail of a longer earlier name, and copying at most 23 bytes
    // leaves the last one as terminator.
    std::memset(record, 0, 24);
    std::memcpy(record, name, std::min<size_t>(std::strlen(name), 23));
}

// A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
// failure itself.
void RaceMasterBuilder::Install() { ASSERT_TRUE(InstallRaceMasterImage(image_.data(), kRaceMasterFileBytes)); }

void World::SetUp() {
    test_support::FreshPlatform();
    // TearDown does not release the work heap, so it is set up only when it has no memory yet.
    if (g_WorkHeap.GetData() == nullptr) {
        ASSERT_EQ(g_WorkHeap.Init(kWorkHeapBytes), 1);
    }
    AllocRaceDataBlocks();
    // The blocks must have been taken by now, since the fill uses their data pointers and sizes.
    for (HeapBlock* b : {&g_RaceNameOffsMem, &g_RaceNameMem, &g_RaceDataMem, &g_RaceOpenMem, &g_RaceTrackDataMem,
                         &g_ResultMem, &g_RacePlanMem, &g_RaceEntryMem, &g_RaceRightMem, &g_JapanRecordDataMem}) {
        FillBytes(b->GetData(), b->GetSize(), 0);
    }
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        // A list entry may have no module; the name dictionary is one, as its size comes from its
        // file.
        if (list[i].module == nullptr) continue;
        list[i].module->Alloc();
        FillBytes(list[i].module->Data(), list[i].module->BlockBytes(), 0);
    }
    // The clears work on table records, so they have to follow the Alloc loop. They stop before
    // each none id, whose record keeps its zero bytes.
    for (uint32_t id = 0; id < kRegistryNone; ++id) ClearRegistryEntry(id);
    for (uint32_t id = 0; id < kStallionNone; ++id) ClearStallion(id);
    for (uint32_t id = 0; id < kBroodmareNone; ++id) ClearBroodmare(id);
    for (uint32_t id = 0; id < kYoungHorseNone; ++id) ClearYoungHorse(id);
    for (uint32_t id = 0; id < kRacehorseNone; ++id) ClearRacehorse(id);
    for (uint32_t id = 0; id < kJockeyCount; ++id) ClearJockey(id);
    g_OwnerVersusMode = 0;
    ResetGameState();
    ClearAllEntries();
    ClearRaceRights();
    ClearPlannedRunnerCounts();
    ClearStoredResults();
    ClearAllHorseExtraSlots();
    ClearAllYoungHorseNotes();
    ClearOwnerQuotaTotal();
    // A new builder drops whatever races were set before. Races a test adds later reach the game
    // only through another Install.
    races_ = RaceMasterBuilder();
    races_.Install();
    // Has to come after ResetGameState, so that the reset cannot overwrite the date; the year is
    // the default 3.
    SetToday(0, 0);
    // A fixed seed gives each test the same random sequence on every run.
    SetRandomSeed(12345);
}

// The versus mode is a global and would otherwise carry over into tests that do not use this
// fixture. Record pointers end with the module blocks released here.
void World::TearDown() {
    g_OwnerVersusMode = 0;
    ReleaseTableModules();
}

void World::SetToday(uint32_t period, uint32_t week, uint32_t year) {
    SetYearCounter(year);
    SetPeriodCounter(period);
    SetWeekCounter(week);
}

// Each call takes a fresh ability record, so changing one horse's ability leaves the others alone.
// Making the same id again moves it to a new record too.
uint32_t World::MakeHorse(uint32_t id, uint32_t age, uint32_t sex, uint32_t owner) {
    ClearRacehorse(id);
    const uint32_t ability = NextAbility();
    ClearAbilityEntry(ability);
    SetAbilitySpeed(ability, 50);
    SetAbilityStamina(ability, 50);
    SetHorseAbilityId(id, ability);
    // The code counts from age two: 2 is stored as 0 and 5 as 3. An age below 2 would wrap around,
    // being unsigned.
    SetHorseAgeCode(id, age - 2);
    SetHorseSex(id, sex);
    SetHorseOwner(id, owner);
    SetHorseRetireState(id, 0);
    return id;
}

// Only speed is set to 50; unlike MakeHorse, stamina stays as ClearAbilityEntry leaves it.
uint32_t World::MakeStallion(uint32_t id, uint32_t ranch) {
    ClearStallion(id);
    const uint32_t ability = NextAbility();
    ClearAbilityEntry(ability);
    SetAbilitySpeed(ability, 50);
    SetStallionAbilityId(id, ability);
    SetStallionRanch(id, ranch);
    return id;
}

// Draws on the same ability counter as the other makers, so a mare never shares a record with a
// horse made here.
uint32_t World::MakeBroodmare(uint32_t id, uint32_t ranch) {
    ClearBroodmare(id);
    const uint32_t ability = NextAbility();
    ClearAbilityEntry(ability);
    SetAbilitySpeed(ability, 50);
    SetBroodmareAbilityId(id, ability);
    SetBroodmareRanch(id, ranch);
    return id;
}

uint32_t World::MakeYoungHorse(uint32_t id, uint32_t ranch, uint32_t age, uint32_t sex, uint32_t owner) {
    ClearYoungHorse(id);
    const uint32_t ability = NextAbility();
    ClearAbilityEntry(ability);
    SetAbilitySpeed(ability, 50);
    SetYoungHorseAbilityId(id, ability);
    SetYoungHorseKeptRanch(id, ranch);
    // The age is passed on as it is, without the subtraction of 2 that MakeHorse does.
    SetYoungHorseAge(id, age);
    SetYoungHorseSex(id, sex);
    SetYoungHorseOwner(id, owner);
    return id;
}

void World::MakeRanch(uint32_t id, uint32_t area, uint32_t facilityA, uint32_t suffix) {
    SetRanchName(id, "テスト");
    // Every ranch gets person 0, so a test that tells ranches apart by their person must set its
    // own.
    SetRanchPerson(id, 0);
    SetRanchArea(id, area);
    SetRanchFacilityA(id, facilityA);
    SetRanchSuffix(id, suffix);
}

void World::MakeOwner(uint32_t id, uint32_t affiliation, uint32_t kind) {
    // A person's name, as the texts about an owner ("…氏") show it.
    static const char* const kFamilies[8] = {"北村", "高橋", "森田", "吉川", "桜井", "岡本", "長谷", "藤原"};
    static const char* const kGivens[8] = {"和夫", "誠", "健一", "正人", "隆", "浩二", "修", "達也"};
    // The family name follows id % 8 and the given name the next factor of 8: id 10 gets 森田 and 誠.
    // Names repeat after 64 ids.
    SetOwnerFamilyName(id, kFamilies[id % 8]);
    SetOwnerGivenName(id, kGivens[id / 8 % 8]);
    SetOwnerAffiliation(id, affiliation);
    SetOwnerKind(id, kind);
}

// All jockeys made here share one family name, so tests must tell them apart by id.
void World::MakeJockey(uint32_t id, uint32_t affiliation) {
    SetJockeyFamilyName(id, "騎手");
    SetJockeyAffiliation(id, affiliation);
    SetJockeyInactive(id, 0);
}

void World::MakeTrainer(uint32_t id, uint32_t location) {
    SetTrainerFamilyName(id, "調教");
    SetTrainerStableLocation(id, location);
}

}  // namespace world11

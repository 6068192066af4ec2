// The find queries: every table's list of the ids that pass a flag word and an optional score
// callback, with a random best pick among the highest scores.
#pragma once

#include <cstdint>

#include "database/entities/race_result.h"

// A score for an id; 0 drops the id. Null means every id scores 0 and none is dropped.
using FindCallback = uint32_t (*)(uint32_t id);

// Bit 0 of every flag word asks for the best pick.
inline constexpr uint32_t kFindBestPick = 0x00000001u;

// The high bits most tables read alike. Bit 31 takes the detailed (first) table, bit 30 the light
// one. Bits 29 and 28 take the two home regions, east and west (affiliation or stable location 0
// and 1 of the people and owners); for racehorses they take the home horses of the first table
// (ids 0-2899) together with bit 31.
inline constexpr uint32_t kFindDetailedTable = 0x80000000u;
inline constexpr uint32_t kFindLightTable = 0x40000000u;
inline constexpr uint32_t kFindHomeEast = 0x20000000u;
inline constexpr uint32_t kFindHomeWest = 0x10000000u;
// The detailed table's entries at home in either region: the usual word of a query of the home
// circuit's horses, owners, trainers and jockeys.
inline constexpr uint32_t kFindDetailedHome = kFindDetailedTable | kFindHomeEast | kFindHomeWest;

// The best pick of the last query of each table (the table's none id when nothing was picked).
extern uint32_t g_BestRacehorse;
extern uint32_t g_BestCareerRace;
extern uint32_t g_BestStallion;
extern uint32_t g_BestBroodmare;
extern uint32_t g_BestYoungHorse;
extern uint32_t g_BestJockey;
extern uint32_t g_BestTrainer;
extern uint32_t g_BestRanch;
extern uint32_t g_BestOwner;
extern uint32_t g_BestRaceSlot;
extern uint32_t g_BestRegistryHorse;

// Every query writes the passing ids to `out` (when not null) in table order, ends the list with
// the table's none id and returns how many passed. The output holds up to the table size plus
// the end marker; its capacity is the caller's.

// ---- Racehorses (0-9999 in nine groups; none 10000) ---------------------------------------------
// Filters: the ranch where the horse is kept (98 and above: any), owner (238: any), trainer (222).
uint32_t QueryRacehorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch,
                         uint32_t owner, uint32_t trainer);
uint32_t FindRacehorses(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindRacehorsesNoFilter(uint32_t flags, uint16_t* out);
uint32_t FindRacehorsesOfRanch(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch);
uint32_t FindRacehorsesOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch);
// The ranch's resting racehorses (flag word 0x30000000), each scored by its weeks of rest.
uint32_t CountRanchRestingHorses(uint32_t id, uint16_t* list);
uint32_t FindRacehorsesOfOwner(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t owner);
uint32_t FindRacehorsesOfOwnerNoFilter(uint32_t flags, uint16_t* out, uint32_t owner);
uint32_t FindRacehorsesOfTrainer(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t trainer);
uint32_t FindRacehorsesOfTrainerNoFilter(uint32_t flags, uint16_t* out, uint32_t trainer);

// ---- The player's racehorses: the horses of the 36 extra slots, in slot order -----------------------
uint32_t QueryPlayerHorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t trainer);
uint32_t FindPlayerHorses(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindPlayerHorsesNoFilter(uint32_t flags, uint16_t* out);

// ---- A racehorse's career, newest race first (none 0xFFFF) ------------------------------------------
// Bits 31 / 30: races of this season / of last season (neither: every season). The callback gets
// (horse, code, place or 18, years ago).
uint32_t FindCareerRaceCodes(uint32_t flags, uint32_t horse, CareerCallback callback, uint16_t* out);
uint32_t FindCareerRaceCodesNoFilter(uint32_t flags, uint32_t horse, uint16_t* out);

// ---- Breeding stock and young horses ----------------------------------------------------------------
uint32_t QueryStallions(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch);
uint32_t FindStallions(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindStallionsNoFilter(uint32_t flags, uint16_t* out);
uint32_t FindStallionsOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch);
uint32_t QueryBroodmares(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch);
uint32_t FindBroodmares(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindBroodmaresNoFilter(uint32_t flags, uint16_t* out);
uint32_t FindBroodmaresOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch);
uint32_t QueryYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch, uint32_t owner);
uint32_t FindYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindYoungHorsesNoFilter(uint32_t flags, uint16_t* out);
uint32_t FindYoungHorsesOfRanch(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch);
uint32_t FindYoungHorsesOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch);
uint32_t FindYoungHorsesOfOwner(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t owner);
uint32_t FindYoungHorsesOfOwnerNoFilter(uint32_t flags, uint16_t* out, uint32_t owner);
// The young horses of the 40 note slots, in note order.
uint32_t QueryNotedYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch);
uint32_t FindNotedYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindNotedYoungHorsesNoFilter(uint32_t flags, uint16_t* out);
// The stallions and the mares of the player's ranch.
uint32_t FindPlayerRanchStallions(uint16_t* list);
uint32_t FindPlayerRanchBroodmares(uint16_t* list);

// ---- People, ranches and owners ------------------------------------------------------------------------
uint32_t FindJockeys(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindJockeysNoFilter(uint32_t flags, uint16_t* out);
uint32_t FindTrainers(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindTrainersNoFilter(uint32_t flags, uint16_t* out);
uint32_t FindRanches(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindRanchesNoFilter(uint32_t flags, uint16_t* out);
uint32_t FindOwners(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindOwnersNoFilter(uint32_t flags, uint16_t* out);

// ---- Races and the registry ------------------------------------------------------------------------------
// The race slot codes of the year (age field 2) with a scheduled race.
uint32_t FindRaceSlots(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindRaceSlotsNoFilter(uint32_t flags, uint16_t* out);
// The same into a list of `room` codes and the end mark: the codes beyond the room are not listed.
uint32_t FindRaceSlotsBounded(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t room);
// The codes of the race plan table by category.
uint32_t FindPlanRaces(uint32_t flags, FindCallback callback, uint16_t* out);
uint32_t FindRegistryHorses(uint32_t flags, FindCallback callback, uint16_t* out);

// ---- The flag tests by group of bits (a group is tested only when one of its bits is set) ----------
int QueryRacehorseSex(uint32_t id, uint32_t flags);
int QueryRacehorseAge(uint32_t id, uint32_t flags);
int QueryRacehorseGrade(uint32_t id, uint32_t flags);
int QueryRacehorseFlags(uint32_t id, uint32_t flags);
int QueryRacehorseLinks(uint32_t id, uint32_t ranch, uint32_t owner, uint32_t trainer);
int QueryStallionArea(uint32_t id, uint32_t flags);
int QueryStallionFlags(uint32_t id, uint32_t flags);
int QueryBroodmareArea(uint32_t id, uint32_t flags);
int QueryBroodmarePregnancy(uint32_t id, uint32_t flags);
int QueryBroodmareFlags(uint32_t id, uint32_t flags);
int QueryYoungHorseArea(uint32_t id, uint32_t flags);
int QueryYoungHorseField(uint32_t id, uint32_t flags);
int QueryYoungHorseSex(uint32_t id, uint32_t flags);
int QueryYoungHorseFlags(uint32_t id, uint32_t flags);
int QueryYoungHorseLinks(uint32_t id, uint32_t ranch, uint32_t owner);
int QueryJockeyAffiliation(uint32_t id, uint32_t flags);
int QueryJockeySex(uint32_t id, uint32_t flags);
int QueryJockeyVisiting(uint32_t id, uint32_t flags);
int QueryJockeyFlags(uint32_t id, uint32_t flags);
int QueryTrainerLocation(uint32_t id, uint32_t flags);
int QueryTrainerFlag(uint32_t id, uint32_t flags);
int QueryTrainerFlags(uint32_t id, uint32_t flags);
int QueryRanchArea(uint32_t id, uint32_t flags);
int QueryRanchFacility(uint32_t id, uint32_t flags);
int QueryRanchSuffix(uint32_t id, uint32_t flags);
int QueryRanchFlags(uint32_t id, uint32_t flags);
int QueryOwnerAffiliation(uint32_t id, uint32_t flags);
int QueryOwnerSex(uint32_t id, uint32_t flags);
int QueryOwnerAlias(uint32_t id, uint32_t flags);
int QueryOwnerFlags(uint32_t id, uint32_t flags);
int QueryCareerRaceSide(uint32_t yearsAgo, uint32_t flags);
int QueryRaceSlot(uint16_t code, uint32_t flags);
int QueryMainCircuitSlots(uint32_t flags);
int QueryOverseasSlots(uint32_t flags);
int QueryRegionalSlots(uint32_t flags);
int IsPlanRaceValid(uint16_t code);

// Whether some racehorse of the player has a grade-one race of the current week as its next race.
int HasGradeOneEntryThisWeek();

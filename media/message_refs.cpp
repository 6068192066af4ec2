// What message references read from the game: one entry per property code of each entity kind,
// the player's values, the date and the two fixed-slot sources.
//
// Each entry calls the table accessor of its property. Where a property has no accessor of its
// own name, the entry reads the field that holds that value (docs/decisions/media.md lists them).
#include "media/message_refs.h"

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/strings.h"
#include "framework/text_format.h"

namespace {

using NumberGetter = uint32_t (*)(uint16_t id);
using TextGetter = const char* (*)(uint16_t id, char* scratch, size_t size);

// A number property. Most read the entity's record; the few made from the id alone answer for
// any id, a free slot included.
struct NumberRef {
    // Called with the entity id once the code has been resolved. The getter does no range or slot
    // check of its own, so GetMsgEntityNumber must make the record check first unless fromIdOnly
    // is set.
    NumberGetter get;
    // False by default, so a plain entry such as {JockeySkill<1>} gets the record check without
    // asking for it. Set it just for getters that read no table, because it also lets them run
    // before the tables are allocated.
    bool fromIdOnly = false;
};

// Marks a getter as independent of the tables. The range tests, the fixed-id tests and the two
// jockey id classes use it, so a message can ask "is this id in range?" about an id that has no
// record.
constexpr NumberRef FromId(NumberGetter get) { return NumberRef{get, true}; }

// Wraps an expression over `id` in a captureless lambda, which converts to a plain function
// pointer and so can stand in a constexpr table. The parameter must keep the name `id`, as the
// expressions refer to it. The cast turns a bool into 0 or 1 and wraps a negative value: -1 would
// come out as 4294967295, so a reader of a signed property has to cast it back.
#define RZQQV_NUM(expr) NumberRef{[](uint16_t id) -> uint32_t { return static_cast<uint32_t>(expr); }}
// The text counterpart leaves scratch and size unnamed because the accessor supplies its own
// pointer. An entry that has to format its text needs a real function with the full signature, as
// YoungHorseValueAmount has.
#define RZQQV_TEXT(expr) [](uint16_t id, char*, size_t) -> const char* { return (expr); }

// The answer to code 100 for most kinds. It tells that the id lies in the table's range, not that
// the slot is occupied: a free slot still gives 1.
template <uint32_t Limit>
uint32_t IdBelow(uint16_t id) {
    // With Limit 450, id 449 gives 1 and id 450 gives 0. The id widens to 32 bits for the
    // comparison, so no limit is cut down to 16 bits.
    return id < Limit ? 1u : 0u;
}

// Lets a message single out one fixed person by number, such as owner 13 or special person 4.
// These ids are positions in the tables, so reordering the records would silently change who is
// meant.
template <uint16_t Value>
uint32_t IdIs(uint16_t id) {
    return id == Value ? 1u : 0u;
}

constexpr uint32_t kRaceCountLimit = 2467;   // race master indexes 0-2466

// The owner-parameter row of an owner: owners 0-57 have their own rows; rows 58-63 belong to the
// special persons, so an owner of the light table (58-237) must not land on them and reads the
// spare row's defaults instead.
uint32_t OwnerParamRowOf(uint16_t owner) { return owner < kOwnerParamRows - 6 ? owner : kOwnerParamRows; }

// N is the parameter number and starts at 1, while the codes start at 108: code = 107 + N, so
// OwnerParam<28> answers code 135.
template <uint32_t N>
uint32_t OwnerParam(uint16_t id) {
    // The row is mapped before the read. Owner 57 reads row 57, while owner 58 reads the spare row
    // at kOwnerParamRows instead of the first special person's row.
    return GetOwnerParam(OwnerParamRowOf(id), N);
}

// Uses the same row mapping as OwnerParam, but its codes come in two runs: settings 1-10 answer
// codes 136-145 and settings 11-15 answer codes 148-152. The two owner flags sit between them at
// 146 and 147, so the offset from N to code changes from 135 to 137.
template <uint32_t N>
uint32_t OwnerSetting(uint16_t id) {
    return GetOwnerSetting(OwnerParamRowOf(id), N);
}

// Skill numbers start at 1, so code = 107 + N: code 108 reads skill 1 and code 119 reads skill 12.
template <uint32_t N>
uint32_t JockeySkill(uint16_t id) {
    return GetJockeySpecialSkill(id, N);
}

template <uint32_t I>
uint32_t HasStallionMainWin(uint16_t id) {
    return GetStallionMainWin(id, I) < kRaceCountLimit ? 1u : 0u;
}

template <uint32_t I>
uint32_t HasNotableProgeny(uint16_t id) {
    return IsWordIdValid(GetStallionNotableProgenyWord(id, I, 0)) ? 1u : 0u;
}

template <uint32_t I>
uint32_t HasNotableProgenyRace(uint16_t id) {
    return GetStallionNotableProgenyRace(id, I) < kRaceCountLimit ? 1u : 0u;
}

// A template over the slot, so that four slots become four distinct function pointers with the
// TextGetter signature. The scratch buffer goes unused.
template <uint32_t I>
const char* StallionMainWinName(uint16_t id, char*, size_t) {
    return GetStallionMainWinName(id, I);
}

// The final 0 must stay equal to the word that HasNotableProgeny tests, otherwise the flag could
// vouch for a different name than the one printed.
template <uint32_t I>
const char* NotableProgenyName(uint16_t id, char*, size_t) {
    return GetStallionNotableProgenyName(id, I, 0);
}

// Gives the short form of the race name, unlike race text 200, which gives the full one.
template <uint32_t I>
const char* NotableProgenyRaceName(uint16_t id, char*, size_t) {
    return GetNotableProgenyRaceShortName(id, I);
}

// ---- Racehorse ----------------------------------------------------------------------------------
constexpr NumberRef kRacehorseNumbers[] = {
    FromId(IdBelow<kRacehorseCount>),                // 100
    RZQQV_NUM(GetHorseAge(id)),                      // 101
    RZQQV_NUM(GetHorseFlag3(id)),                    // 102
    RZQQV_NUM(GetHorseFlag4(id)),                    // 103
    RZQQV_NUM(GetHorseRestCode2(id)),                // 104
    RZQQV_NUM(GetHorseWeight(id)),                   // 105
    RZQQV_NUM(GetHorseBaseWeight(id)),               // 106
    RZQQV_NUM(GetHorseGrowthReserve(id)),            // 107
    RZQQV_NUM(GetHorseStrength(id)),                 // 108
    RZQQV_NUM(GetHorsePopularity(id)),               // 109
    RZQQV_NUM(GetHorseFatigue(id)),                  // 110
    RZQQV_NUM(GetHorseCondition(id)),                // 111
    RZQQV_NUM(GetHorseConditionState(id)),           // 112
    RZQQV_NUM(GetHorseClass(id)),                    // 113
    RZQQV_NUM(GetHorseMajorWins(id)),                // 114
    RZQQV_NUM(GetHorseTopWins(id)),                  // 115
    RZQQV_NUM(GetHorseTotalEarnings(id)),            // 116
    RZQQV_NUM(GetHorseClassEarnings(id)),            // 117
    RZQQV_NUM(GetHorsePlace(id)),                    // 118
    RZQQV_NUM(GetHorseRestReason(id)),               // 119
    RZQQV_NUM(GetHorseRestWeeks(id)),                // 120
    RZQQV_NUM(GetHorseStateCode4(id)),               // 121
    RZQQV_NUM(GetHorseRestCounter(id)),              // 122
    RZQQV_NUM(GetHorseRetireState(id)),              // 123
    RZQQV_NUM(GetHorseHasRacedAbroad(id)),           // 124 has raced: word 1 bit 31
    RZQQV_NUM(GetHorseTraitCode(id)),                // 125
    RZQQV_NUM(GetHorseRunnerCodeC(id)),              // 126
    RZQQV_NUM(GetHorseRunnerCodeA(id)),              // 127
    RZQQV_NUM(GetHorseRunnerCodeB(id)),              // 128
    RZQQV_NUM(IsPlayerHorse(id)),                    // 129
    RZQQV_NUM(IsPartnerOwnedHorse(id)),              // 130
    RZQQV_NUM(IsForeignBredHorse(id)),               // 131
    RZQQV_NUM(GetHorseStableLocation(id)),           // 132
    RZQQV_NUM(GetHorseFormCap(id)),                  // 133
    RZQQV_NUM(GetHorseSex(id) == 1),                 // 134
    RZQQV_NUM(GetHorseTraitRating(id)),              // 135
    RZQQV_NUM(GetHorseForm(id)),                     // 136
    RZQQV_NUM(GetHorseAcquisition(id)),              // 137
};
// Position alone decides the code: the first entry of a text table is code 200 and the first of a
// number table is code 100, and the trailing numbers are just notes. Inserting or removing an
// entry in the middle shifts every later code and so changes what existing messages print; add new
// properties at the end. Text 201 names the same location that number 132 returns.
constexpr TextGetter kRacehorseTexts[] = {
    RZQQV_TEXT(GetHorseName(id, 0)),                                                       // 200
    RZQQV_TEXT(GetStableLocationName(static_cast<int32_t>(GetHorseStableLocation(id)))),   // 201
};

// ---- Stallion -----------------------------------------------------------------------------------
constexpr NumberRef kStallionNumbers[] = {
    FromId(IdBelow<450>),                            // 100
    RZQQV_NUM(GetStallionAge(id)),                   // 101
    RZQQV_NUM(GetStallionStudYears(id)),             // 102
    RZQQV_NUM(GetStallionYearsAtRanch(id)),          // 103
    RZQQV_NUM(GetStallionStudFee(id)),               // 104
    RZQQV_NUM(GetStallionPopularity(id)),            // 105 popularity: word 1 bits 0-6
    RZQQV_NUM(GetStallionPictureVariant1(id)),       // 106 picture variant 1: word 1 bits 17-18
    RZQQV_NUM(GetStallionState(id)),                 // 107
    RZQQV_NUM(GetStallionBookFullFlag(id)),          // 108
    RZQQV_NUM(GetStallionPictureVariant2(id)),       // 109 picture variant 2: word 1 bits 22-23
    RZQQV_NUM(GetStallionProgenyGradedWins(id)),     // 110 progeny wins A: word 0 bits 0-9
    RZQQV_NUM(GetStallionProgenyGradeOneWins(id)),   // 111 progeny wins B: word 0 bits 10-19
    RZQQV_NUM(GetStallionEarningsMain(id)),          // 112
    RZQQV_NUM(GetStallionRankingEarnings(id)),       // 113
    RZQQV_NUM(GetStallionEarningsRegional(id)),      // 114
    RZQQV_NUM(GetStallionEarningsType3(id)),         // 115
    RZQQV_NUM(GetStallionEarningsType4(id)),         // 116
    RZQQV_NUM(GetStallionStarts(id)),                // 117
    RZQQV_NUM(GetStallionWins(id)),                  // 118
    RZQQV_NUM(GetStallionBigWins(id)),               // 119
    RZQQV_NUM(GetStallionMatingsThisYear(id)),       // 120
    RZQQV_NUM(GetStallionFoalsThisYear(id)),         // 121
    RZQQV_NUM(GetStallionFoalsLastYear(id)),         // 122 byte +69
    RZQQV_NUM(GetStallionRacingProgeny(id)),         // 123
    RZQQV_NUM(GetStallionSonsAtStud(id)),            // 124
    {HasStallionMainWin<0>},                         // 125
    {HasStallionMainWin<1>},                         // 126
    {HasStallionMainWin<2>},                         // 127
    {HasStallionMainWin<3>},                         // 128
    {HasNotableProgeny<0>},                          // 129
    {HasNotableProgeny<1>},                          // 130
    {HasNotableProgeny<2>},                          // 131
    {HasNotableProgeny<3>},                          // 132
    {HasNotableProgenyRace<0>},                      // 133
    {HasNotableProgenyRace<1>},                      // 134
    {HasNotableProgenyRace<2>},                      // 135
    {HasNotableProgenyRace<3>},                      // 136
};
// The sire and dam are found through the pedigree registry: the stallion's record gives a registry
// id, and the registry gives the name. The record check made before the call covers the stallion's
// own id, so the ids read from its record go to the name accessors as they are. The slot texts
// keep the order of the flags at 125-136.
constexpr TextGetter kStallionTexts[] = {
    RZQQV_TEXT(GetStallionNameForm(id, 0)),                                // 200
    RZQQV_TEXT(GetRegistryNameForm(GetStallionSireRegistryId(id), 0)),     // 201
    RZQQV_TEXT(GetRegistryNameForm(GetStallionDamRegistryId(id), 0)),      // 202
    RZQQV_TEXT(GetSireLineName(GetStallionLine(id))),                      // 203
    StallionMainWinName<0>,                                                // 204
    StallionMainWinName<1>,                                                // 205
    StallionMainWinName<2>,                                                // 206
    StallionMainWinName<3>,                                                // 207
    NotableProgenyName<0>,                                                 // 208
    NotableProgenyName<1>,                                                 // 209
    NotableProgenyName<2>,                                                 // 210
    NotableProgenyName<3>,                                                 // 211
    NotableProgenyRaceName<0>,                                             // 212
    NotableProgenyRaceName<1>,                                             // 213
    NotableProgenyRaceName<2>,                                             // 214
    NotableProgenyRaceName<3>,                                             // 215
};

// ---- Broodmare ----------------------------------------------------------------------------------
constexpr NumberRef kBroodmareNumbers[] = {
    FromId(IdBelow<2310>),                           // 100
    RZQQV_NUM(GetBroodmareAge(id)),                  // 101
    RZQQV_NUM(GetBroodmareBreedingYears(id)),        // 102 year count A: word 1 bits 0-4
    RZQQV_NUM(GetBroodmareYearsAtRanch(id)),         // 103 year count B: word 1 bits 5-9
    RZQQV_NUM(GetBroodmareValue(id)),                // 104
    RZQQV_NUM(GetBroodmarePopularity(id)),           // 105
    RZQQV_NUM(GetBroodmarePregnancy(id)),            // 106
    RZQQV_NUM(GetBroodmarePictureVariant1(id)),      // 107
    RZQQV_NUM(GetBroodmareBreedingState(id)),        // 108
    RZQQV_NUM(GetBroodmareHasFoaled(id)),            // 109 mark flag: word 0 bit 31
    RZQQV_NUM(GetBroodmareProduceGrade(id)),         // 110 rank: word 1 bits 20-21
    RZQQV_NUM(GetBroodmareStarts(id)),               // 111 racing win count: byte +14
    RZQQV_NUM(GetBroodmareWins(id)),                 // 112 graded wins: byte +15
    RZQQV_NUM(GetBroodmareMajorWins(id)),            // 113
    RZQQV_NUM(GetBroodmareFoalCount(id)),            // 114
};
// Country names of a broodmare are not listed here. They are codes 169 and 170, which
// GetMsgEntityText answers from the ability record before it looks at this table.
constexpr TextGetter kBroodmareTexts[] = {
    RZQQV_TEXT(GetBroodmareNameForm(id, 0)),   // 200
};

// ---- Young horse --------------------------------------------------------------------------------
constexpr NumberRef kYoungHorseNumbers[] = {
    FromId(IdBelow<2400>),                           // 100
    RZQQV_NUM(GetYoungHorseAge(id)),                 // 101
    RZQQV_NUM(GetYoungHorseSex(id) == 0),            // 102
    RZQQV_NUM(GetYoungHorseSex(id) == 1),            // 103
    RZQQV_NUM(GetYoungHorseAcquisition(id)),         // 104
    RZQQV_NUM(GetYoungHorsePictureVariant1(id)),     // 105
    RZQQV_NUM(GetYoungHorseFlag3(id)),               // 106
    RZQQV_NUM(GetYoungHorseFlag4(id)),               // 107
    RZQQV_NUM(GetYoungHorseValue(id)),               // 108
    RZQQV_NUM(GetYoungHorsePrice(id)),               // 109
    RZQQV_NUM(GetYoungHorsePopularity(id)),          // 110
    RZQQV_NUM(GetYoungHorseGrowthReserve(id)),       // 111
    RZQQV_NUM(GetYoungHorseStrength(id)),            // 112
    RZQQV_NUM(GetYoungHorseFormCap(id)),             // 113
    RZQQV_NUM(GetYoungHorseRunnerCodeC(id)),         // 114
    RZQQV_NUM(GetYoungHorseRunnerCodeA(id)),         // 115
    RZQQV_NUM(GetYoungHorseRunnerCodeB(id)),         // 116
    RZQQV_NUM(IsPlayerYoungHorse(id)),               // 117
};
// The one table entry that writes into the caller's buffer. The text lives as long as that buffer
// does, and a second call with the same buffer overwrites it.
const char* YoungHorseValueAmount(uint16_t id, char* scratch, size_t size) {
    // %k is a conversion of the project's own formatter, not of standard printf, so FormatString
    // cannot be swapped for snprintf here. The amount is the one number code 108 returns.
    FormatString(scratch, size, "%k", GetYoungHorseValue(id));
    return scratch;
}
// The parents are looked up in the breeding tables: the sire id is a stallion id and the dam id a
// broodmare id. Stallion texts 201 and 202 go through registry ids instead, so the two kinds of id
// must not be mixed.
constexpr TextGetter kYoungHorseTexts[] = {
    RZQQV_TEXT(GetYoungHorseDisplayName(id)),                  // 200
    RZQQV_TEXT(GetYoungHorseTempName(id, 0)),                  // 201
    RZQQV_TEXT(GetStallionNameForm(GetYoungHorseSire(id), 0)), // 202
    RZQQV_TEXT(GetBroodmareNameForm(GetYoungHorseDam(id), 0)), // 203
    YoungHorseValueAmount,                                     // 204
};

// ---- Registry horse -----------------------------------------------------------------------------
constexpr NumberRef kRegistryNumbers[] = {
    FromId(IdBelow<20000>),                          // 100
    RZQQV_NUM(GetRegistrySex(id) == 0),              // 101
    RZQQV_NUM(GetRegistrySex(id) == 1),              // 102
    RZQQV_NUM(GetRegistryFactor1(id)),               // 103
    RZQQV_NUM(GetRegistryFactor2(id)),               // 104
    RZQQV_NUM(GetRegistryFactor3(id)),               // 105
    RZQQV_NUM(GetRegistryFactor4(id)),               // 106
    RZQQV_NUM(GetRegistryFactor5(id)),               // 107
    RZQQV_NUM(GetRegistryFactor6(id)),               // 108
    RZQQV_NUM(GetRegistrySignedFactor(id)),          // 109
    RZQQV_NUM(GetRegistryFactorFlag(id)),            // 110
    RZQQV_NUM(GetRegistryFactorsShown(id)),          // 111
};
// Sire and dam are registry ids themselves, so GetRegistryName serves for the horse and both
// parents. Walking further back would mean applying the same step to the id it returns.
constexpr TextGetter kRegistryTexts[] = {
    RZQQV_TEXT(GetRegistryName(id)),                        // 200
    RZQQV_TEXT(GetSireLineName(GetRegistryLine(id))),       // 201
    RZQQV_TEXT(GetRegistryName(GetRegistrySire(id))),       // 202
    RZQQV_TEXT(GetRegistryName(GetRegistryDam(id))),        // 203
};

// ---- Jockey -------------------------------------------------------------------------------------
constexpr NumberRef kJockeyNumbers[] = {
    FromId(IdBelow<400>),                            // 100
    RZQQV_NUM(GetJockeyAffiliation(id)),             // 101
    RZQQV_NUM(!IsJockeyFemale(id)),                  // 102
    RZQQV_NUM(IsJockeyFemale(id) != 0),              // 103
    RZQQV_NUM(GetJockeyAge(id)),                     // 104
    RZQQV_NUM(GetJockeyFrontSkill(id)),              // 105
    RZQQV_NUM(GetJockeyStalkSkill(id)),              // 106
    RZQQV_NUM(GetJockeyDeepCloseSkill(id)),          // 107
    {JockeySkill<1>},                                // 108
    {JockeySkill<2>},                                // 109
    {JockeySkill<3>},                                // 110
    {JockeySkill<4>},                                // 111
    {JockeySkill<5>},                                // 112
    {JockeySkill<6>},                                // 113
    {JockeySkill<7>},                                // 114
    {JockeySkill<8>},                                // 115
    {JockeySkill<9>},                                // 116
    {JockeySkill<10>},                               // 117
    {JockeySkill<11>},                               // 118
    {JockeySkill<12>},                               // 119
    RZQQV_NUM(GetJockeyAffinity(id)),                // 120
    RZQQV_NUM(GetJockeyAffiliation(id) == 0),        // 121
    RZQQV_NUM(GetJockeyAffiliation(id) == 1),        // 122
    FromId([](uint16_t id) -> uint32_t { return IsJockeyVisitorId(id) != 0; }),    // 123
    FromId([](uint16_t id) -> uint32_t { return IsJockeyRegionalId(id) != 0; }),   // 124
};
// Text 204 turns the affiliation that number 101 returns into a location name. Numbers 121 and 122
// compare that same value with 0 and 1, so a change in its coding touches all four codes.
constexpr TextGetter kJockeyTexts[] = {
    RZQQV_TEXT(GetJockeyFamilyName(id)),                                                  // 200
    RZQQV_TEXT(GetJockeyShortName(id)),                                                   // 201
    RZQQV_TEXT(GetJockeyGivenName(id)),                                                   // 202
    RZQQV_TEXT(GetJockeyFullName(id)),                                                    // 203
    RZQQV_TEXT(GetStableLocationName(static_cast<int32_t>(GetJockeyAffiliation(id)))),    // 204
};

// ---- Secretary ----------------------------------------------------------------------------------
constexpr NumberRef kSecretaryNumbers[] = {
    RZQQV_NUM(GetSecretaryFlag(id) == 1),   // 100
    FromId(IdIs<0>),                        // 101
    FromId(IdIs<1>),                        // 102
    FromId(IdIs<2>),                        // 103
};
// These texts need the tables allocated, like every text entry, although a secretary's id is
// tested by range alone. Numbers 101-103 tell which of the three secretaries it is without reading
// a record.
constexpr TextGetter kSecretaryTexts[] = {
    RZQQV_TEXT(GetSecretaryFamilyName(id)),   // 200
    RZQQV_TEXT(GetSecretaryGivenName(id)),    // 201
    RZQQV_TEXT(GetSecretaryFullName(id)),     // 202
};

// ---- Ranch person -------------------------------------------------------------------------------
constexpr NumberRef kRanchPersonNumbers[] = {
    FromId(IdBelow<102>),                            // 100
    RZQQV_NUM(!IsRanchPersonFemale(id)),             // 101 flag 0: word 1 bit 18
    RZQQV_NUM(IsRanchPersonFemale(id) != 0),         // 102 flag 1
    RZQQV_NUM(GetRanchPersonSkill1(id)),             // 103
    RZQQV_NUM(GetRanchPersonSkill3(id)),             // 104
    RZQQV_NUM(GetRanchPersonSkill2(id)),             // 105
    RZQQV_NUM(GetRanchPersonSkill4(id)),             // 106
    RZQQV_NUM(GetRanchPersonBond(id)),               // 107 byte +43
    FromId(IdIs<0>),                                 // 108
};
// Works for ids 0-101 whose slot is in use. Id 102, which GetMsgPlayerRanchPerson returns for
// "nobody", fails that test, so each of these codes then gives an empty text.
constexpr TextGetter kRanchPersonTexts[] = {
    RZQQV_TEXT(GetRanchPersonFamilyName(id)),   // 200
    RZQQV_TEXT(GetRanchPersonGivenName(id)),    // 201
    RZQQV_TEXT(GetRanchPersonFullName(id)),     // 202
};

// ---- Ranch --------------------------------------------------------------------------------------
constexpr NumberRef kRanchNumbers[] = {
    FromId(IdBelow<98>),                 // 100
    RZQQV_NUM(GetRanchSuffix(id)),       // 101
    RZQQV_NUM(GetRanchArea(id)),         // 102
    RZQQV_NUM(GetRanchFacilityA(id)),    // 103
    RZQQV_NUM(GetRanchFacilityB(id)),    // 104
    RZQQV_NUM(GetRanchFacilityC(id)),    // 105
    RZQQV_NUM(GetRanchFacilityD(id)),    // 106
    RZQQV_NUM(GetRanchFacilityE(id)),    // 107
    RZQQV_NUM(GetRanchFacilityF(id)),    // 108
    RZQQV_NUM(GetRanchFacilityG(id)),    // 109
    RZQQV_NUM(GetRanchFacilityH(id)),    // 110
    RZQQV_NUM(GetRanchFacilityI(id)),    // 111
    RZQQV_NUM(GetRanchFacilityJ(id)),    // 112
    RZQQV_NUM(GetRanchRelation(id)),     // 113
};
// Text 200 gives the full ranch name, while the test for a usable ranch looks at GetRanchName. A
// ranch with an empty name there prints nothing, even for its area.
constexpr TextGetter kRanchTexts[] = {
    RZQQV_TEXT(GetRanchFullName(id)),     // 200
    RZQQV_TEXT(GetRanchAreaNameOf(id)),   // 201
};

// ---- Trainer ------------------------------------------------------------------------------------
constexpr NumberRef kTrainerNumbers[] = {
    FromId(IdBelow<222>),                        // 100
    RZQQV_NUM(GetTrainerStableLocation(id)),     // 101
    RZQQV_NUM(GetTrainerValue2(id)),             // 102
    RZQQV_NUM(!IsTrainerFemale(id)),             // 103 flag 30 clear: the sex bit
    RZQQV_NUM(IsTrainerFemale(id) != 0),         // 104 flag 30 set
    RZQQV_NUM(GetTrainerJudgement(id)),          // 105
    RZQQV_NUM(GetTrainerJudgement2(id)),         // 106
    RZQQV_NUM(GetTrainerConditioning(id)),       // 107
    RZQQV_NUM(GetTrainerConditioning2(id)),      // 108
    RZQQV_NUM(GetTrainerSkillE(id)),             // 109
    RZQQV_NUM(GetTrainerSpeciality(id)),         // 110
    RZQQV_NUM(GetTrainerRating(id)),             // 111
};
// Text 204 is the name of the location that number 101 returns, resolved by the same function as
// for racehorses and jockeys.
constexpr TextGetter kTrainerTexts[] = {
    RZQQV_TEXT(GetTrainerFamilyName(id)),                                                  // 200
    RZQQV_TEXT(GetTrainerDisplayName(id)),                                                 // 201
    RZQQV_TEXT(GetTrainerGivenName(id)),                                                   // 202
    RZQQV_TEXT(GetTrainerFullName(id)),                                                    // 203
    RZQQV_TEXT(GetStableLocationName(static_cast<int32_t>(GetTrainerStableLocation(id)))), // 204
};

// ---- Owner --------------------------------------------------------------------------------------
constexpr NumberRef kOwnerNumbers[] = {
    FromId(IdBelow<238>),                        // 100
    RZQQV_NUM(GetOwnerAffiliation(id)),          // 101
    RZQQV_NUM(!IsOwnerFemale(id)),               // 102
    RZQQV_NUM(IsOwnerFemale(id) != 0),           // 103
    RZQQV_NUM(GetOwnerKind(id)),                 // 104
    RZQQV_NUM(GetOwnerReputation(id)),           // 105
    RZQQV_NUM(GetOwnerRating(id)),               // 106
    RZQQV_NUM(HasOwnerAlias(id) != 0),           // 107
    {OwnerParam<1>},  {OwnerParam<2>},  {OwnerParam<3>},  {OwnerParam<4>},    // 108-111
    {OwnerParam<5>},  {OwnerParam<6>},  {OwnerParam<7>},  {OwnerParam<8>},    // 112-115
    {OwnerParam<9>},  {OwnerParam<10>}, {OwnerParam<11>}, {OwnerParam<12>},   // 116-119
    {OwnerParam<13>}, {OwnerParam<14>}, {OwnerParam<15>}, {OwnerParam<16>},   // 120-123
    {OwnerParam<17>}, {OwnerParam<18>}, {OwnerParam<19>}, {OwnerParam<20>},   // 124-127
    {OwnerParam<21>}, {OwnerParam<22>}, {OwnerParam<23>}, {OwnerParam<24>},   // 128-131
    {OwnerParam<25>}, {OwnerParam<26>}, {OwnerParam<27>}, {OwnerParam<28>},   // 132-135
    {OwnerSetting<1>}, {OwnerSetting<2>}, {OwnerSetting<3>}, {OwnerSetting<4>},   // 136-139
    {OwnerSetting<5>},   // 140 trainer relation
    {OwnerSetting<6>},   // 141 jockey relation
    {OwnerSetting<7>},   // 142 owner relation
    {OwnerSetting<8>},   // 143 ranch relation
    {OwnerSetting<9>},   // 144
    {OwnerSetting<10>},  // 145
    RZQQV_NUM(GetOwnerParamFlag1(OwnerParamRowOf(id))),   // 146
    RZQQV_NUM(GetOwnerParamFlag2(OwnerParamRowOf(id))),   // 147
    {OwnerSetting<11>}, {OwnerSetting<12>}, {OwnerSetting<13>}, {OwnerSetting<14>}, {OwnerSetting<15>},   // 148-152
    FromId(IdIs<13>),                            // 153
    FromId(IdIs<23>),                            // 154
    RZQQV_NUM(GetOwnerRanch(id) < 98),           // 155
};
// Text 204 follows the owner's ranch id into the ranch table. Number 155 tells whether that id
// lies in the ranch range 0-97, so a message about an owner's ranch can branch on it first.
constexpr TextGetter kOwnerTexts[] = {
    RZQQV_TEXT(GetOwnerFamilyName(id)),               // 200
    RZQQV_TEXT(GetOwnerGivenName(id)),                // 201
    RZQQV_TEXT(GetOwnerName(id)),                     // 202
    RZQQV_TEXT(GetOwnerDisplayName(id)),              // 203
    RZQQV_TEXT(GetRanchFullName(GetOwnerRanch(id))),  // 204
};

// ---- Special person -----------------------------------------------------------------------------
constexpr NumberRef kSpecialPersonNumbers[] = {
    FromId(IdBelow<6>),                              // 100
    RZQQV_NUM(GetSpecialPersonFlag(id) == 0),        // 101
    RZQQV_NUM(GetSpecialPersonFlag(id) == 1),        // 102
    RZQQV_NUM(GetSpecialPersonAffinity(id)),         // 103
    FromId(IdIs<4>),                                 // 104
};
// Ids here run 0-5 within this kind. They are not owner ids, and the owner-parameter rows set
// aside for these persons are not reached through them.
constexpr TextGetter kSpecialPersonTexts[] = {
    RZQQV_TEXT(GetSpecialPersonFamilyName(id)),   // 200
    RZQQV_TEXT(GetSpecialPersonGivenName(id)),    // 201
    RZQQV_TEXT(GetSpecialPersonFullName(id)),     // 202
};

// ---- Race ---------------------------------------------------------------------------------------
constexpr NumberRef kRaceNumbers[] = {
    FromId(IdBelow<kRaceCountLimit>),                    // 100
    RZQQV_NUM(GetRaceAgeCondition(id)),                  // 101
    RZQQV_NUM(GetRaceSurface(id)),                       // 102
    RZQQV_NUM(GetRaceDistance(id)),                      // 103
    RZQQV_NUM(GetRaceGrade(id)),                         // 104
    RZQQV_NUM(IsDomesticRace(id) || IsSeriesRace(id)),   // 105
    RZQQV_NUM(IsAwayRace(id)),                           // 106
};
// Race entries are usable when the race data is loaded, which is tested apart from the record
// tables. Ids run from 0 to 2466.
constexpr TextGetter kRaceTexts[] = {
    RZQQV_TEXT(GetRaceName(id)),        // 200
    RZQQV_TEXT(GetRaceShortName(id)),   // 201
};

#undef RZQQV_NUM
#undef RZQQV_TEXT

// ---- Ability records (codes 150-170 of the four horse kinds) ------------------------------------
constexpr uint8_t kFirstAbilityCode = 150;
// Codes 150-168 are numbers and 169-170 are texts, so this bound ends one range and starts the
// other. Moving it changes both GetMsgEntityNumber and GetMsgEntityText.
constexpr uint8_t kLastAbilityNumber = 168;
// Code 170 is the full country name and code 169 the short one. Both come from the country value
// that number 150 returns.
constexpr uint8_t kLastAbilityText = 170;

using AbilityGetter = uint32_t (*)(uint32_t ability);
// Indexed by code - 150: code 153 takes index 3, GetAbilitySpeed. The getters receive an ability
// id, not a horse id, so the horse's record must be read first to find it.
constexpr AbilityGetter kAbilityNumbers[] = {
    GetAbilityCountry,           // 150
    GetAbilityCoatColour,        // 151
    GetAbilityFaceMark,          // 152
    GetAbilitySpeed,             // 153
    GetAbilityStamina,           // 154
    GetAbilityDistance,          // 155
    GetAbilityRange,             // 156
    GetAbilityGrowthType,        // 157
    GetAbilityGrowthPersistence, // 158
    GetAbilityTemper1,           // 159
    GetAbilityHealth2,           // 160
    GetAbilityHealth1,           // 161
    GetAbilityFlexibility1,      // 162
    GetAbilityFlexibility2,      // 163
    GetAbilityGuts1,             // 164
    GetAbilityGuts2,             // 165
    GetAbilityTemper2,           // 166
    GetAbilitySurface,           // 167
    GetAbilityExtraFlag,         // 168
};
// 168 - 150 + 1 = 19 entries. This stops the build when an entry is added or dropped without
// moving the bounds, which would otherwise allow an index past the end. It cannot notice two
// entries in the wrong order.
static_assert(sizeof kAbilityNumbers / sizeof kAbilityNumbers[0] == kLastAbilityNumber - kFirstAbilityCode + 1);

// Every table a reference may read. The message context also serves before a game is loaded (the
// title, tools, tests of the script alone); until then no record can be read and every record
// property gives its default.
bool AreTablesTaken() {
    // The tables are required as a set, because a property can cross from one to another: a young
    // horse's text 202 reads the stallion's name. A table that a new entry reads belongs in this
    // list. Race data has its own test in the race row of the kind table.
    static const TableModule* const kTables[] = {
        &g_AbilityTable,     &g_RacehorseTable,      &g_RacehorseTable2, &g_StallionTable,    &g_BroodmareTable,
        &g_YoungHorseTable,  &g_RegistryTable,       &g_SireLineTable,   &g_OwnerTable,       &g_OwnerTable2,
        &g_RanchTable,       &g_RanchTable2,         &g_RanchPersonTable, &g_RanchPersonTable2, &g_TrainerTable,
        &g_TrainerTable2,    &g_JockeyTable,         &g_JockeyTable2,    &g_SpecialPersonTable, &g_SecretaryTable,
        &g_OwnerParamTable,
    };
    for (const TableModule* t : kTables) {
        // One table without memory is enough to refuse them all, so a partly loaded game gives
        // defaults for every record property, even of kinds whose own table is ready.
        if (!t->IsAllocated()) return false;
    }
    return true;
}

using InUseTest = bool (*)(uint16_t id);

// Describes one entity kind: which codes it knows and how to tell a live record. It points at the
// static arrays above and owns nothing.
struct KindTables {
    // The first entry answers code 100.
    const NumberRef* numbers;
    uint32_t numberCount;
    // The first entry answers code 200. As a code is a uint8_t and ends at 255, a kind has room
    // for at most 56 texts.
    const TextGetter* texts;
    uint32_t textCount;
    AbilityGetter abilityId;   // null for the kinds without an ability record
    InUseTest inUse;           // the id names a record of the table that holds something
};

// Takes the arrays by reference so that the compiler deduces their lengths. The counts used as
// bounds therefore follow the arrays when entries are added, and a bare pointer does not compile
// here.
template <size_t N, size_t M>
constexpr KindTables Tables(const NumberRef (&numbers)[N], const TextGetter (&texts)[M], AbilityGetter ability,
                            InUseTest inUse) {
    // N and M are compile-time constants that fit in 32 bits, which is why the braces accept the
    // narrowing from size_t.
    return KindTables{numbers, N, texts, M, ability, inUse};
}

// Indexed by the numeric value of MsgSlotKind, so the rows must stand in the order of that enum; a
// swapped pair would still compile and read the wrong table. A row left out at the end would be
// zero-filled and know no codes. Each inUse test checks the range first, and && then stops before
// the slot test: jockey id 400 is refused without reading slot 400. The first four rows supply the
// ability id and the rest pass null.
const KindTables kTables[kMsgSlotKindCount] = {
    Tables(kRacehorseNumbers, kRacehorseTexts, GetHorseAbilityId,
           [](uint16_t id) { return id < kRacehorseNone && !IsRacehorseSlotFree(id); }),
    Tables(kStallionNumbers, kStallionTexts, GetStallionAbilityId,
           [](uint16_t id) { return id < kStallionNone && !IsStallionSlotFree(id); }),
    Tables(kBroodmareNumbers, kBroodmareTexts, GetBroodmareAbilityId,
           [](uint16_t id) { return id < kBroodmareNone && !IsBroodmareSlotFree(id); }),
    Tables(kYoungHorseNumbers, kYoungHorseTexts, GetYoungHorseAbilityId,
           [](uint16_t id) { return id < kYoungHorseNone && !IsYoungHorseSlotFree(id); }),
    Tables(kRegistryNumbers, kRegistryTexts, nullptr,
           [](uint16_t id) { return id < 20000 && !IsRegistrySlotFree(id); }),
    Tables(kJockeyNumbers, kJockeyTexts, nullptr, [](uint16_t id) { return id < 400 && !IsJockeySlotEmpty(id); }),
    Tables(kSecretaryNumbers, kSecretaryTexts, nullptr, [](uint16_t id) { return id < 3; }),
    Tables(kRanchPersonNumbers, kRanchPersonTexts, nullptr,
           [](uint16_t id) { return id < 102 && !IsRanchPersonSlotFree(id); }),
    // A ranch is a record by its name: the player's ranch has no manager until its second week.
    Tables(kRanchNumbers, kRanchTexts, nullptr, [](uint16_t id) { return id < 98 && GetRanchName(id)[0] != 0; }),
    Tables(kTrainerNumbers, kTrainerTexts, nullptr, [](uint16_t id) { return id < 222 && !IsTrainerSlotEmpty(id); }),
    Tables(kOwnerNumbers, kOwnerTexts, nullptr, [](uint16_t id) { return id < 238 && !IsOwnerSlotEmpty(id); }),
    Tables(kSpecialPersonNumbers, kSpecialPersonTexts, nullptr, [](uint16_t id) { return id < 6; }),
    Tables(kRaceNumbers, kRaceTexts, nullptr,
           [](uint16_t id) { return id < kRaceCountLimit && g_RaceDataMem.GetData() != nullptr; }),
};

// Gives null for a kind outside the table, which the callers turn into 0 or a null text. This is
// the single bounds check on the kind.
const KindTables* FindTables(MsgSlotKind kind) {
    uint32_t k = static_cast<uint32_t>(kind);
    return k < kMsgSlotKindCount ? &kTables[k] : nullptr;
}

// Whether `id` names a record that a property may read: an id out of the table's range or of a
// free slot has nothing to say, so it must not reach an accessor that would read a spare or a
// neighbouring record.
bool HasRecord(const KindTables& t, uint16_t id) { return AreTablesTaken() && t.inUse(id); }

// In the text functions null means "no such code". An accessor's null has to become an empty
// string, or a known property without a text would look like an unknown one.
const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Below 58, so the player has an owner-parameter row of his own and does not read the spare one.
constexpr uint32_t kPlayerOwnerId = 56;
constexpr uint32_t kPlayerRanchId = 41;
// One past the last person id, 101. It must stay equal to the limit in the ranch person entries,
// so that code 100 answers 0 for it and its record is never read.
constexpr uint16_t kRanchPersonNoneId = 102;

}  // namespace

// Resolves kind and code to a getter, checks the record, then calls it. An unknown kind, an
// unknown code and an id without a record all give 0, so a caller cannot tell these from a
// property whose value is 0; code 100 is there to ask about the id's range.
uint32_t GetMsgEntityNumber(MsgSlotKind kind, uint16_t id, uint8_t code) {
    const KindTables* t = FindTables(kind);
    if (t == nullptr) return 0;
    // The null test matters beyond skipping a lookup. Owner numbers run up to code 155 and so
    // overlap the ability range: owner code 153 must reach IdIs<13> in its own table, and without
    // the test it would call a null function. The number tables of the four horse kinds end at 137
    // or below, so nothing there is hidden by this branch.
    if (t->abilityId != nullptr && code >= kFirstAbilityCode && code <= kLastAbilityNumber) {
        // Must come before the next line, because finding the ability id already reads the horse's
        // record.
        if (!HasRecord(*t, id)) return 0;
        // Two steps: the horse's record gives the ability id, and the getter for the code reads
        // that ability. Racehorse code 153 becomes GetAbilitySpeed(GetHorseAbilityId(id)).
        return kAbilityNumbers[code - kFirstAbilityCode](t->abilityId(id));
    }
    // The racehorse table has 38 entries, so code 137 passes as index 37 and code 138 gives 0.
    if (code < 100 || code - 100u >= t->numberCount) return 0;
    const NumberRef& ref = t->numbers[code - 100];
    // Entries made from the id alone skip the check, so code 100 gives 1 for a free jockey slot
    // and works before the tables exist. The other numbers of that slot give 0.
    if (!ref.fromIdOnly && !HasRecord(*t, id)) return 0;
    return ref.get(id);
}

// Returns null for an unknown kind or code, and an empty string for a known code whose id has no
// record. The code is checked first, so the two answers stay distinct before a game is loaded as
// well. The result may point into scratch or to text held elsewhere; the caller must not free it
// and must keep scratch alive while using it.
const char* GetMsgEntityText(MsgSlotKind kind, uint16_t id, uint8_t code, char* scratch, size_t scratchSize) {
    const KindTables* t = FindTables(kind);
    if (t == nullptr) return nullptr;
    // Catches exactly 169 and 170, for the kinds that have an ability record. For other kinds
    // these codes fall through and give null, as they lie below 200.
    if (t->abilityId != nullptr && code > kLastAbilityNumber && code <= kLastAbilityText) {
        if (!HasRecord(*t, id)) return "";
        auto country = static_cast<int32_t>(GetAbilityCountry(t->abilityId(id)));
        return TextOrEmpty(code == kLastAbilityText ? GetOriginCountryName(country) : GetOriginCountryShortName(country));
    }
    // The stallion table has 16 texts, so codes 200-215 are known and 216 gives null.
    if (code < 200 || code - 200u >= t->textCount) return nullptr;
    // Texts have no counterpart to fromIdOnly, so each of them needs a live record, even where its
    // accessor might cope without one.
    if (!HasRecord(*t, id)) return "";
    return TextOrEmpty(t->texts[code - 200](id, scratch, scratchSize));
}

// Numbers about the player, who needs no id. Codes 100-103 are answered without looking at the
// record tables, while 104 depends on them. An unknown code gives 0.
uint32_t GetMsgPlayerNumber(uint8_t code) {
    switch (code) {
    case 100: return GetYear();
    case 101: return GetPlayerFunds();
    case 102: return GetPlayerBirthMonth();
    case 103: return GetPlayerBirthDay();
    // The same value as owner number 105 for id 56. The table check stands here because this path
    // does not pass through GetMsgEntityNumber.
    case 104: return AreTablesTaken() ? GetOwnerReputation(kPlayerOwnerId) : 0;
    default:
        return 0;
    }
}

// Follows the convention of GetMsgEntityText: null for an unknown code, an empty string when there
// is nothing to read. Codes 201-203 are the player's owner texts 200-202, shifted by one because
// 200 is taken by the registered name.
const char* GetMsgPlayerText(uint8_t code, char* scratch, size_t scratchSize) {
    switch (code) {
    case 200:
        // The registered name is a 17-byte field of the game state; it is copied so that a field
        // without its zero byte still ends there. Until the player has chosen how he is called
        // (a world that no new game set up) he is the owner.
        if (scratchSize < 18) return "";
        StrCopyN(scratch, GetPlayerRegisteredName(), 16);
        // The fallback is a literal and is not copied into scratch, so the caller must use the
        // returned pointer and not read its own buffer.
        return scratch[0] != 0 ? scratch : "オーナー";
    case 201: return AreTablesTaken() ? TextOrEmpty(GetOwnerFamilyName(kPlayerOwnerId)) : "";
    case 202: return AreTablesTaken() ? TextOrEmpty(GetOwnerGivenName(kPlayerOwnerId)) : "";
    case 203: return AreTablesTaken() ? TextOrEmpty(GetOwnerName(kPlayerOwnerId)) : "";
    default:
        return nullptr;
    }
}

// Date values are numbers although their codes start at 201. Codes 203 and 206 both give the week
// phase, so a change to one must be weighed for the other. Other codes, 200 included, give 0.
uint32_t GetMsgDateValue(uint8_t code) {
    switch (code) {
    case 201: return GetPeriod();
    case 202: return GetWeekOfPeriod();
    case 203: return GetWeekPhase();
    case 204: return GetCalendarMonth();
    case 205: return GetCalendarWeek();
    case 206: return GetWeekPhase();
    default: return 0;
    }
}

// Narrows the stored value to the id type that the entity functions take. The range 0-2 is not
// checked here; the record test of the secretary kind does that when the id is used.
uint16_t GetMsgPlayerSecretary() { return static_cast<uint16_t>(GetPlayerSecretary()); }

// The result is an id for the ranch person kind. "Nobody" is 102, so a message can go on using the
// id and gets 0 or an empty text from the record properties.
uint16_t GetMsgPlayerRanchPerson() {
    if (!AreTablesTaken()) return kRanchPersonNoneId;
    uint32_t person = GetRanchPerson(kPlayerRanchId);
    // The limit is applied before the cast. A 32-bit value such as 65541 would otherwise be cut
    // down to 5 and name a real person; this way every value from 102 up becomes 102.
    return static_cast<uint16_t>(person < kRanchPersonNoneId ? person : kRanchPersonNoneId);
}

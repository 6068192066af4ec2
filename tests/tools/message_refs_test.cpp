// Message references over the generated world: every property code of every entity kind read
// through a compiled message gives what the table accessor gives for the record; an id out of
// range or of a free slot gives the default; the sample reference messages print their entity;
// the chronicle's sire-line census counts what the find queries list.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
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
#include "framework/screen.h"
#include "framework/text_format.h"
#include "gamekit/dialog_window.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/picture_cache.h"
#include "tools/message_compiler.h"
#include "tests/support/blank_references.h"
#include "tests/support/golden.h"
#include "tests/tools/world_loader.h"

namespace {

using message_tool::Bytes;
using NumberOf = std::function<uint32_t(uint32_t)>;
using TextOf = std::function<std::string(uint32_t)>;

// One property as the table accessors give it. `fromId` marks the values made from the id alone,
// which answer for a free slot too.
struct NumberProp {
    // The number after the dot in a message reference: code 101 of the racehorse kind is read by
    // "racehorse0.101".
    uint8_t code;
    NumberOf get;
    // Decides what AnIdOutOfRangeOrOfAFreeSlotReadsTheDefault expects: 0 when false, the
    // accessor's own answer when true.
    bool fromId = false;
};
// Needs no fromId mark: a text property of an unusable id is expected to be empty in each kind.
struct TextProp {
    uint8_t code;
    TextOf get;
};

// One entity kind as the tests need it: the word used in message source, the slot to bind, the ids
// that count as records and the expected values. Its place in the list from BuildKinds is also the
// first half of its key in g_PropertyIds.
struct Kind {
    // Goes into the compiled reference text, so it must be a word the message compiler knows and
    // not just a label for failures.
    const char* name;
    MsgSlotKind kind;
    // Also the value the tests put in a slot to mean "no entity", and what TellingRecord returns
    // when no record is in use.
    uint32_t none;                      // the first id out of range
    std::function<bool(uint32_t)> inUse;
    std::vector<NumberProp> numbers;
    std::vector<TextProp> texts;
};

// A std::string must not be built from a null pointer, so a null text counts as empty, which is
// what a blank reference prints.
std::string S(const char* text) { return text != nullptr ? text : ""; }
// Reduces a test to exactly 1 or 0, since the values are compared with the message register for
// equality.
uint32_t B(bool v) { return v ? 1u : 0u; }

// The ability codes 150-170 through the horse kind's ability id.
void AddAbility(Kind& k, uint32_t (*abilityOf)(uint32_t)) {
    using Get = uint32_t (*)(uint32_t);
    // The order is the mapping: the first accessor is code 150 and the nineteenth,
    // GetAbilityExtraFlag, is 168, just below the two text codes 169 and 170. An entry put in the
    // middle shifts the codes of all that follow.
    const Get fields[] = {GetAbilityCountry,      GetAbilityCoatColour, GetAbilityFaceMark,   GetAbilitySpeed,
                          GetAbilityStamina,      GetAbilityDistance,   GetAbilityRange,      GetAbilityGrowthType,
                          GetAbilityGrowthPersistence, GetAbilityTemper1, GetAbilityHealth2,  GetAbilityHealth1,
                          GetAbilityFlexibility1, GetAbilityFlexibility2, GetAbilityGuts1,    GetAbilityGuts2,
                          GetAbilityTemper2,      GetAbilitySurface,    GetAbilityExtraFlag};
    uint8_t code = 150;
    // Two steps, as the record stores them: the horse's id gives its ability id, and that gives
    // the field. Both function pointers are captured by value because the lambdas outlive this
    // call.
    for (Get f : fields) k.numbers.push_back({code++, [f, abilityOf](uint32_t id) { return f(abilityOf(id)); }});
    // Both text codes start from the ability's country, the same value as number code 150; they
    // differ only in the short or the full name.
    k.texts.push_back({169, [abilityOf](uint32_t id) {
                           return S(GetOriginCountryShortName(static_cast<int32_t>(GetAbilityCountry(abilityOf(id)))));
                       }});
    k.texts.push_back({170, [abilityOf](uint32_t id) {
                           return S(GetOriginCountryName(static_cast<int32_t>(GetAbilityCountry(abilityOf(id)))));
                       }});
}

// Numbered codes from `first`, one per accessor.
void AddNumbers(Kind& k, uint8_t first, std::initializer_list<uint32_t (*)(uint32_t)> getters) {
    // Codes are given by position: starting from 101, the second accessor gets 102. A new accessor
    // belongs at the end of its list, and the codes added after the list must still not overlap
    // it.
    for (auto g : getters) k.numbers.push_back({first++, g});
}

// Owners 0-57 have a parameter row of their own. The others are sent to kOwnerParamRows, one past
// the table, so the accessor gives its answer for no row: owner 57 reads row 57, owner 58 reads
// none.
uint32_t ParamRow(uint32_t owner) { return owner < 58 ? owner : kOwnerParamRows; }

// Only wires up accessors and reads no table, so it can run before a world is loaded. The
// racehorse kind must stay first, since TheSampleMessagesPrintOnePropertyOfEachKind takes it by
// index 0.
std::vector<Kind> BuildKinds() {
    std::vector<Kind> kinds;
    {
        Kind k{"racehorse", MsgSlotKind::Racehorse, 10000, [](uint32_t id) { return !IsRacehorseSlotFree(id); }, {}, {}};
        // Code 100 asks only whether the id is in range, so it is marked fromId: a free slot
        // inside the table still reads 1, the none id reads 0. Most kinds below repeat this
        // pattern.
        k.numbers.push_back({100, [](uint32_t id) { return B(id < kRacehorseCount); }, true});
        // Twenty-eight accessors take the codes 101-128, so the single codes after them go on at
        // 129.
        AddNumbers(k, 101, {GetHorseAge, GetHorseFlag3, GetHorseFlag4, GetHorseRestCode2, GetHorseWeight,
                            GetHorseBaseWeight, GetHorseGrowthReserve, GetHorseStrength, GetHorsePopularity,
                            GetHorseFatigue, GetHorseCondition, GetHorseConditionState, GetHorseClass,
                            GetHorseMajorWins, GetHorseTopWins, GetHorseTotalEarnings, GetHorseClassEarnings,
                            GetHorsePlace, GetHorseRestReason, GetHorseRestWeeks, GetHorseStateCode4,
                            GetHorseRestCounter, GetHorseRetireState, GetHorseHasRacedAbroad, GetHorseTraitCode,
                            GetHorseRunnerCodeC, GetHorseRunnerCodeA, GetHorseRunnerCodeB});
        k.numbers.push_back({129, [](uint32_t id) { return B(IsPlayerHorse(id)); }});
        k.numbers.push_back({130, [](uint32_t id) { return B(IsPartnerOwnedHorse(id)); }});
        k.numbers.push_back({131, [](uint32_t id) { return B(IsForeignBredHorse(id)); }});
        k.numbers.push_back({132, GetHorseStableLocation});
        k.numbers.push_back({133, GetHorseFormCap});
        // A flag for sex 1 only, unlike the kinds below that have a code for each sex.
        k.numbers.push_back({134, [](uint32_t id) { return B(GetHorseSex(id) == 1); }});
        AddNumbers(k, 135, {GetHorseTraitRating, GetHorseForm, GetHorseAcquisition});
        AddAbility(k, GetHorseAbilityId);
        k.texts.push_back({200, [](uint32_t id) { return S(GetHorseName(id, 0)); }});
        k.texts.push_back({201, [](uint32_t id) {
                               return S(GetStableLocationName(static_cast<int32_t>(GetHorseStableLocation(id))));
                           }});
        kinds.push_back(k);
    }
    {
        Kind k{"stallion", MsgSlotKind::Stallion, 450, [](uint32_t id) { return !IsStallionSlotFree(id); }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 450); }, true});
        // Twenty-four accessors fill 101-124; the groups of four below start at 125.
        AddNumbers(k, 101, {GetStallionAge, GetStallionStudYears, GetStallionYearsAtRanch, GetStallionStudFee,
                            GetStallionPopularity, GetStallionPictureVariant1, GetStallionState,
                            GetStallionBookFullFlag, GetStallionPictureVariant2, GetStallionProgenyGradedWins,
                            GetStallionProgenyGradeOneWins, GetStallionEarningsMain, GetStallionRankingEarnings,
                            GetStallionEarningsRegional, GetStallionEarningsType3, GetStallionEarningsType4,
                            GetStallionStarts, GetStallionWins, GetStallionBigWins, GetStallionMatingsThisYear,
                            GetStallionFoalsThisYear, GetStallionFoalsLastYear, GetStallionRacingProgeny,
                            GetStallionSonsAtStud});
        // Each group holds four places in a row, one code per place. For i = 2 the flags are 127,
        // 131 and 135 and the texts 206, 210 and 214.
        for (uint32_t i = 0; i < 4; ++i) {
            // 2467 is the first race id out of range, as in the race kind below, so the flag tells
            // whether this place holds a race at all.
            k.numbers.push_back({static_cast<uint8_t>(125 + i), [i](uint32_t id) { return B(GetStallionMainWin(id, i) < 2467); }});
            // Progeny names are stored as words; the first word being a valid id is what makes the
            // place count as filled.
            k.numbers.push_back({static_cast<uint8_t>(129 + i), [i](uint32_t id) {
                                     return B(IsWordIdValid(GetStallionNotableProgenyWord(id, i, 0)));
                                 }});
            k.numbers.push_back({static_cast<uint8_t>(133 + i), [i](uint32_t id) {
                                     return B(GetStallionNotableProgenyRace(id, i) < 2467);
                                 }});
            k.texts.push_back({static_cast<uint8_t>(204 + i), [i](uint32_t id) { return S(GetStallionMainWinName(id, i)); }});
            k.texts.push_back({static_cast<uint8_t>(208 + i), [i](uint32_t id) {
                                   return S(GetStallionNotableProgenyName(id, i, 0));
                               }});
            k.texts.push_back({static_cast<uint8_t>(212 + i), [i](uint32_t id) {
                                   return S(GetNotableProgenyRaceShortName(id, i));
                               }});
        }
        AddAbility(k, GetStallionAbilityId);
        k.texts.push_back({200, [](uint32_t id) { return S(GetStallionNameForm(id, 0)); }});
        // Sire and dam are named through their registry entries, not through the stallion and
        // broodmare tables, as these ancestors need not be at stud.
        k.texts.push_back({201, [](uint32_t id) { return S(GetRegistryNameForm(GetStallionSireRegistryId(id), 0)); }});
        k.texts.push_back({202, [](uint32_t id) { return S(GetRegistryNameForm(GetStallionDamRegistryId(id), 0)); }});
        k.texts.push_back({203, [](uint32_t id) { return S(GetSireLineName(GetStallionLine(id))); }});
        kinds.push_back(k);
    }
    {
        Kind k{"broodmare", MsgSlotKind::Broodmare, 2310, [](uint32_t id) { return !IsBroodmareSlotFree(id); }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 2310); }, true});
        // Fourteen accessors, codes 101-114, which leaves the ability codes from 150 on free.
        AddNumbers(k, 101, {GetBroodmareAge, GetBroodmareBreedingYears, GetBroodmareYearsAtRanch, GetBroodmareValue,
                            GetBroodmarePopularity, GetBroodmarePregnancy, GetBroodmarePictureVariant1,
                            GetBroodmareBreedingState, GetBroodmareHasFoaled, GetBroodmareProduceGrade,
                            GetBroodmareStarts, GetBroodmareWins, GetBroodmareMajorWins, GetBroodmareFoalCount});
        AddAbility(k, GetBroodmareAbilityId);
        k.texts.push_back({200, [](uint32_t id) { return S(GetBroodmareNameForm(id, 0)); }});
        kinds.push_back(k);
    }
    {
        Kind k{"young", MsgSlotKind::YoungHorse, 2400, [](uint32_t id) { return !IsYoungHorseSlotFree(id); }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 2400); }, true});
        k.numbers.push_back({101, GetYoungHorseAge});
        // Two codes for one field, and not simply opposites: for a free slot both must read 0, so
        // neither sex is claimed for a horse that is not there.
        k.numbers.push_back({102, [](uint32_t id) { return B(GetYoungHorseSex(id) == 0); }});
        k.numbers.push_back({103, [](uint32_t id) { return B(GetYoungHorseSex(id) == 1); }});
        // Thirteen accessors take 104-116, up to the flag at 117.
        AddNumbers(k, 104, {GetYoungHorseAcquisition, GetYoungHorsePictureVariant1, GetYoungHorseFlag3,
                            GetYoungHorseFlag4, GetYoungHorseValue, GetYoungHorsePrice, GetYoungHorsePopularity,
                            GetYoungHorseGrowthReserve, GetYoungHorseStrength, GetYoungHorseFormCap,
                            GetYoungHorseRunnerCodeC, GetYoungHorseRunnerCodeA, GetYoungHorseRunnerCodeB});
        k.numbers.push_back({117, [](uint32_t id) { return B(IsPlayerYoungHorse(id)); }});
        AddAbility(k, GetYoungHorseAbilityId);
        k.texts.push_back({200, [](uint32_t id) { return S(GetYoungHorseDisplayName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetYoungHorseTempName(id, 0)); }});
        // The parents are named through the young horse's own sire and dam ids, so these texts
        // depend on the stallion and broodmare records too.
        k.texts.push_back({202, [](uint32_t id) { return S(GetStallionNameForm(GetYoungHorseSire(id), 0)); }});
        k.texts.push_back({203, [](uint32_t id) { return S(GetBroodmareNameForm(GetYoungHorseDam(id), 0)); }});
        // The value of number code 108 as formatted text. It is returned as a std::string because
        // the buffer ends with the lambda.
        k.texts.push_back({204, [](uint32_t id) {
                               char amount[64];
                               FormatString(amount, "%k", GetYoungHorseValue(id));
                               return std::string(amount);
                           }});
        kinds.push_back(k);
    }
    {
        Kind k{"registry", MsgSlotKind::RegistryHorse, 20000, [](uint32_t id) { return !IsRegistrySlotFree(id); }, {}, {}};
        // Registry ids go up to 19999, which still fits the 16 bits a message slot takes; 20000 is
        // the none id.
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 20000); }, true});
        k.numbers.push_back({101, [](uint32_t id) { return B(GetRegistrySex(id) == 0); }});
        k.numbers.push_back({102, [](uint32_t id) { return B(GetRegistrySex(id) == 1); }});
        AddNumbers(k, 103, {GetRegistryFactor1, GetRegistryFactor2, GetRegistryFactor3, GetRegistryFactor4,
                            GetRegistryFactor5, GetRegistryFactor6, GetRegistrySignedFactor, GetRegistryFactorFlag,
                            GetRegistryFactorsShown});
        k.texts.push_back({200, [](uint32_t id) { return S(GetRegistryName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetSireLineName(GetRegistryLine(id))); }});
        // Four texts of one entry reach three places: its own name, its sire line and the names of
        // its two parents.
        k.texts.push_back({202, [](uint32_t id) { return S(GetRegistryName(GetRegistrySire(id))); }});
        k.texts.push_back({203, [](uint32_t id) { return S(GetRegistryName(GetRegistryDam(id))); }});
        kinds.push_back(k);
    }
    {
        Kind k{"jockey", MsgSlotKind::Jockey, 400, [](uint32_t id) { return !IsJockeySlotEmpty(id); }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 400); }, true});
        k.numbers.push_back({101, GetJockeyAffiliation});
        k.numbers.push_back({102, [](uint32_t id) { return B(!IsJockeyFemale(id)); }});
        k.numbers.push_back({103, [](uint32_t id) { return B(IsJockeyFemale(id)); }});
        AddNumbers(k, 104, {GetJockeyAge, GetJockeyFrontSkill, GetJockeyStalkSkill, GetJockeyDeepCloseSkill});
        for (uint32_t n = 1; n <= 12; ++n) {
            // Special skills are numbered from 1, so skill 1 is code 108 and skill 12 is code 119,
            // directly below the affinity at 120.
            k.numbers.push_back({static_cast<uint8_t>(107 + n), [n](uint32_t id) { return GetJockeySpecialSkill(id, n); }});
        }
        k.numbers.push_back({120, GetJockeyAffinity});
        // Codes 121 and 122 test the affiliation stored in the record and read 0 for an empty
        // slot. The two after them look at the id alone and are therefore marked fromId.
        k.numbers.push_back({121, [](uint32_t id) { return B(GetJockeyAffiliation(id) == 0); }});
        k.numbers.push_back({122, [](uint32_t id) { return B(GetJockeyAffiliation(id) == 1); }});
        k.numbers.push_back({123, [](uint32_t id) { return B(IsJockeyVisitorId(id)); }, true});
        k.numbers.push_back({124, [](uint32_t id) { return B(IsJockeyRegionalId(id)); }, true});
        k.texts.push_back({200, [](uint32_t id) { return S(GetJockeyFamilyName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetJockeyShortName(id)); }});
        k.texts.push_back({202, [](uint32_t id) { return S(GetJockeyGivenName(id)); }});
        k.texts.push_back({203, [](uint32_t id) { return S(GetJockeyFullName(id)); }});
        k.texts.push_back({204, [](uint32_t id) {
                               return S(GetStableLocationName(static_cast<int32_t>(GetJockeyAffiliation(id))));
                           }});
        kinds.push_back(k);
    }
    {
        // All three ids count as records, so the test of defaults has only the none id 3 to try
        // here.
        Kind k{"secretary", MsgSlotKind::Secretary, 3, [](uint32_t) { return true; }, {}, {}};
        // Code 100 is a stored flag in this kind and not the range test of the others, so it
        // carries no fromId mark.
        k.numbers.push_back({100, [](uint32_t id) { return B(GetSecretaryFlag(id) == 1); }});
        for (uint32_t n = 0; n < 3; ++n) {
            // Tells which of the three it is: id 1 reads 0, 1, 0 from codes 101-103, and the none
            // id 3 reads 0 from all of them.
            k.numbers.push_back({static_cast<uint8_t>(101 + n), [n](uint32_t id) { return B(id == n); }, true});
        }
        k.texts.push_back({200, [](uint32_t id) { return S(GetSecretaryFamilyName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetSecretaryGivenName(id)); }});
        k.texts.push_back({202, [](uint32_t id) { return S(GetSecretaryFullName(id)); }});
        kinds.push_back(k);
    }
    {
        Kind k{"ranchperson", MsgSlotKind::RanchPerson, 102, [](uint32_t id) { return !IsRanchPersonSlotFree(id); }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 102); }, true});
        k.numbers.push_back({101, [](uint32_t id) { return B(!IsRanchPersonFemale(id)); }});
        k.numbers.push_back({102, [](uint32_t id) { return B(IsRanchPersonFemale(id)); }});
        // Skill3 stands before Skill2: codes 104 and 105 follow this order and not the numbers in
        // the accessors' names.
        AddNumbers(k, 103, {GetRanchPersonSkill1, GetRanchPersonSkill3, GetRanchPersonSkill2, GetRanchPersonSkill4,
                            GetRanchPersonBond});
        k.numbers.push_back({108, [](uint32_t id) { return B(id == 0); }, true});
        k.texts.push_back({200, [](uint32_t id) { return S(GetRanchPersonFamilyName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetRanchPersonGivenName(id)); }});
        k.texts.push_back({202, [](uint32_t id) { return S(GetRanchPersonFullName(id)); }});
        kinds.push_back(k);
    }
    {
        // A ranch is a record by its name, with or without its manager.
        Kind k{"ranch", MsgSlotKind::Ranch, 98, [](uint32_t id) { return GetRanchName(id)[0] != 0; }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 98); }, true});
        // Thirteen accessors, codes 101-113: the suffix and the area, then the ten facilities at
        // 103-112, then the relation.
        AddNumbers(k, 101, {GetRanchSuffix, GetRanchArea, GetRanchFacilityA, GetRanchFacilityB, GetRanchFacilityC,
                            GetRanchFacilityD, GetRanchFacilityE, GetRanchFacilityF, GetRanchFacilityG,
                            GetRanchFacilityH, GetRanchFacilityI, GetRanchFacilityJ, GetRanchRelation});
        k.texts.push_back({200, [](uint32_t id) { return S(GetRanchFullName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetRanchAreaNameOf(id)); }});
        kinds.push_back(k);
    }
    {
        Kind k{"trainer", MsgSlotKind::Trainer, 222, [](uint32_t id) { return !IsTrainerSlotEmpty(id); }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 222); }, true});
        AddNumbers(k, 101, {GetTrainerStableLocation, GetTrainerValue2});
        k.numbers.push_back({103, [](uint32_t id) { return B(!IsTrainerFemale(id)); }});
        k.numbers.push_back({104, [](uint32_t id) { return B(IsTrainerFemale(id)); }});
        // Seven accessors take 105-111, after the two sex flags at 103 and 104.
        AddNumbers(k, 105, {GetTrainerJudgement, GetTrainerJudgement2, GetTrainerConditioning, GetTrainerConditioning2,
                            GetTrainerSkillE, GetTrainerSpeciality, GetTrainerRating});
        k.texts.push_back({200, [](uint32_t id) { return S(GetTrainerFamilyName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetTrainerDisplayName(id)); }});
        k.texts.push_back({202, [](uint32_t id) { return S(GetTrainerGivenName(id)); }});
        k.texts.push_back({203, [](uint32_t id) { return S(GetTrainerFullName(id)); }});
        k.texts.push_back({204, [](uint32_t id) {
                               return S(GetStableLocationName(static_cast<int32_t>(GetTrainerStableLocation(id))));
                           }});
        kinds.push_back(k);
    }
    {
        Kind k{"owner", MsgSlotKind::Owner, 238, [](uint32_t id) { return !IsOwnerSlotEmpty(id); }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 238); }, true});
        k.numbers.push_back({101, GetOwnerAffiliation});
        k.numbers.push_back({102, [](uint32_t id) { return B(!IsOwnerFemale(id)); }});
        k.numbers.push_back({103, [](uint32_t id) { return B(IsOwnerFemale(id)); }});
        AddNumbers(k, 104, {GetOwnerKind, GetOwnerReputation, GetOwnerRating});
        k.numbers.push_back({107, [](uint32_t id) { return B(HasOwnerAlias(id)); }});
        for (uint32_t n = 1; n <= 28; ++n) {
            // Parameters 1-28 become codes 108-135. They go through ParamRow, so an owner without
            // a row of his own is expected to read what a missing row gives.
            k.numbers.push_back({static_cast<uint8_t>(107 + n), [n](uint32_t id) { return GetOwnerParam(ParamRow(id), n); }});
        }
        // Settings 1-4, the four relations (5-8) and 9-10; the two flags; settings 11-15.
        for (uint32_t n = 1; n <= 10; ++n) {
            // Setting 1 is code 136 and setting 10 is 145; the two flags at 146 and 147 then break
            // the run.
            k.numbers.push_back({static_cast<uint8_t>(135 + n), [n](uint32_t id) { return GetOwnerSetting(ParamRow(id), n); }});
        }
        k.numbers.push_back({146, [](uint32_t id) { return GetOwnerParamFlag1(ParamRow(id)); }});
        k.numbers.push_back({147, [](uint32_t id) { return GetOwnerParamFlag2(ParamRow(id)); }});
        for (uint32_t n = 11; n <= 15; ++n) {
            // The offset is 137 here instead of 135 because of the two flags in between: setting
            // 11 is code 148 and setting 15 is 152.
            k.numbers.push_back({static_cast<uint8_t>(137 + n), [n](uint32_t id) { return GetOwnerSetting(ParamRow(id), n); }});
        }
        // Two single owners have a code of their own, decided by the id alone.
        k.numbers.push_back({153, [](uint32_t id) { return B(id == 13); }, true});
        k.numbers.push_back({154, [](uint32_t id) { return B(id == 23); }, true});
        // 98 is the none id of the ranch kind, so this flag tells whether the owner has a ranch.
        k.numbers.push_back({155, [](uint32_t id) { return B(GetOwnerRanch(id) < 98); }});
        k.texts.push_back({200, [](uint32_t id) { return S(GetOwnerFamilyName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetOwnerGivenName(id)); }});
        k.texts.push_back({202, [](uint32_t id) { return S(GetOwnerName(id)); }});
        k.texts.push_back({203, [](uint32_t id) { return S(GetOwnerDisplayName(id)); }});
        k.texts.push_back({204, [](uint32_t id) { return S(GetRanchFullName(GetOwnerRanch(id))); }});
        kinds.push_back(k);
    }
    {
        // No id below 6 is ever free, so only the none id is tried for defaults. The race kind
        // below is the same.
        Kind k{"special", MsgSlotKind::SpecialPerson, 6, [](uint32_t) { return true; }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 6); }, true});
        k.numbers.push_back({101, [](uint32_t id) { return B(GetSpecialPersonFlag(id) == 0); }});
        k.numbers.push_back({102, [](uint32_t id) { return B(GetSpecialPersonFlag(id) == 1); }});
        k.numbers.push_back({103, GetSpecialPersonAffinity});
        k.numbers.push_back({104, [](uint32_t id) { return B(id == 4); }, true});
        k.texts.push_back({200, [](uint32_t id) { return S(GetSpecialPersonFamilyName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetSpecialPersonGivenName(id)); }});
        k.texts.push_back({202, [](uint32_t id) { return S(GetSpecialPersonFullName(id)); }});
        kinds.push_back(k);
    }
    {
        Kind k{"race", MsgSlotKind::Race, 2467, [](uint32_t) { return true; }, {}, {}};
        k.numbers.push_back({100, [](uint32_t id) { return B(id < 2467); }, true});
        AddNumbers(k, 101, {GetRaceAgeCondition, GetRaceSurface, GetRaceDistance, GetRaceGrade});
        // Code 105 covers two tests, so a race reads 1 when it is domestic or belongs to a series;
        // code 106 asks for away races on its own.
        k.numbers.push_back({105, [](uint32_t id) { return B(IsDomesticRace(id) || IsSeriesRace(id)); }});
        k.numbers.push_back({106, [](uint32_t id) { return B(IsAwayRace(id)); }});
        k.texts.push_back({200, [](uint32_t id) { return S(GetRaceName(id)); }});
        k.texts.push_back({201, [](uint32_t id) { return S(GetRaceShortName(id)); }});
        kinds.push_back(k);
    }
    return kinds;
}

// The message ids of the generated property messages: from 30000 on, in kind and code order,
// passing over the ids the game's messages hold.
std::map<std::pair<uint32_t, uint8_t>, uint32_t> g_PropertyIds;
// Gives 0 for a property that no message was made for, that is, for a kind and code pair SetUp did
// not meet in the list.
uint32_t PropertyMessage(uint32_t kind, uint8_t code) {
    const auto it = g_PropertyIds.find({kind, code});
    return it != g_PropertyIds.end() ? it->second : 0;
}

// A reference's text is cut to the 63 characters of the expression's buffer.
std::string Cut(const std::string& text) { return text.substr(0, 63); }

// Loads the world and writes a message database with one extra message per property, so that a
// test can bind a record to slot 0, run the message of a property and compare the result with the
// accessor.
class MessageReferences : public testing::Test {
protected:
    // Built once for all tests: the list holds accessors and no values, so it stays good when
    // SetUp loads the world anew.
    static void SetUpTestSuite() { kinds_ = new std::vector<Kind>(BuildKinds()); }
    static void TearDownTestSuite() {
        delete kinds_;
        kinds_ = nullptr;
    }

    void SetUp() override {
        world_loader::LoadWorld(world_loader::WorldFolder());
        // An ASSERT inside LoadWorld returns only from the function it stands in, so SetUp has to
        // stop by itself before it builds on a world that is not there.
        if (HasFatalFailure()) return;
        LoadRaceMaster();
        // The sample messages of the data set and one message per property of every kind.
        std::map<uint32_t, Bytes> compiled;
        std::string error;
        // The sample messages are compiled first: their ids must be in the map before free ids are
        // handed out below.
        ASSERT_TRUE(message_tool::CompileMessageFolder(world_loader::Sources() + "/messages", compiled, error)) << error;
        // The map is global and still holds the ids of the test before.
        g_PropertyIds.clear();
        uint32_t next = 30000;
        // Takes the next id not in use, notes it under kind and code, then compiles the message.
        // If 30000 is free and 30001 is held by the sample messages, the first property gets 30000
        // and the second 30002.
        auto add = [&](uint32_t k, uint8_t code, bool text) {
            while (compiled.count(next) != 0) ++next;
            g_PropertyIds[{k, code}] = next;
            // An ASSERT in AddMessage does not stop SetUp; the remaining properties are still
            // compiled, and the failure is reported for the test.
            AddMessage(compiled, next++, (*kinds_)[k], code, text);
        };
        for (uint32_t k = 0; k < kinds_->size(); ++k) {
            const Kind& kind = (*kinds_)[k];
            for (const NumberProp& p : kind.numbers) add(k, p.code, false);
            for (const TextProp& p : kind.texts) add(k, p.code, true);
        }
        Bytes file;
        ASSERT_TRUE(message_tool::BuildMessageDatabase(compiled, file, error)) << error;
        // The database goes into the world's folder under the name the game uses, because
        // OpenMessageScript is given a buffer size and no path.
        std::string path = world_loader::WorldFolder() + "/" + MessageScript::kFileName;
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(file.data(), 1, file.size(), out);
        // Closed before the script opens the file, so that buffered bytes are on disk by then.
        std::fclose(out);
        // A script still open would go on reading the database that stood there before.
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
    }
    void TearDown() override {
        g_MessageScript.CloseMessageScript();
        ReleaseTableModules();
    }

    static void AddMessage(std::map<uint32_t, Bytes>& compiled, uint32_t id, const Kind& kind, uint8_t code, bool text) {
        // Checked first, since compiled[id] below would otherwise overwrite a message of the data
        // set.
        ASSERT_EQ(compiled.count(id), 0u) << id;
        // The 0 after the kind's name is the slot, the same one the tests fill with SetSlot(...,
        // 0).
        std::string ref = std::string(kind.name) + "0." + std::to_string(code);
        std::string error;
        // A text property is printed as "{racehorse0.200}". A number is handed back with "{return
        // racehorse0.101}", which ReadNumber then finds in register 0.
        ASSERT_TRUE(message_tool::CompileMessage(text ? "{" + ref + "}" : "{return " + ref + "}", compiled[id], error))
            << ref << ": " << error;
    }

    // The text of the message is dropped: running it is what puts the returned value into register
    // 0. The register is read at once, before another message can replace it.
    static uint32_t ReadNumber(uint32_t k, uint8_t code) {
        g_MessageScript.GetMessageText(PropertyMessage(k, code));
        return static_cast<uint32_t>(g_MessageScript.GetRegister(0));
    }
    static std::string ReadText(uint32_t k, uint8_t code) { return g_MessageScript.GetMessageText(PropertyMessage(k, code)); }

    // The record of each kind whose properties differ the most among the first records in use, so
    // that a code wired to a neighbouring accessor shows.
    static uint32_t TellingRecord(const Kind& kind) {
        uint32_t best = kind.none;
        size_t bestDistinct = 0;
        uint32_t seen = 0;
        // Only records in use count towards the 300, so free slots at the start of a table do not
        // use up the search.
        for (uint32_t id = 0; id < kind.none && seen < 300; ++id) {
            if (!kind.inUse(id)) continue;
            ++seen;
            std::set<uint32_t> values;
            // Only numbers are weighed; a record chosen here may well have empty texts.
            for (const NumberProp& p : kind.numbers) values.insert(p.get(id));
            if (values.size() > bestDistinct) {
                bestDistinct = values.size();
                best = id;
            }
        }
        return best;
    }

    static std::vector<Kind>* kinds_;
};

std::vector<Kind>* MessageReferences::kinds_ = nullptr;

TEST_F(MessageReferences, EveryPropertyReadsItsTableAccessor) {
    // Some of a record's texts are empty by right (a horse's sire's sire abroad, a missing alias).
    test_support::CountBlankReferences blanks;
    for (uint32_t k = 0; k < kinds_->size(); ++k) {
        const Kind& kind = (*kinds_)[k];
        // Taken once per kind, so all its codes are compared on the same record.
        const uint32_t id = TellingRecord(kind);
        // The none id would make the comparisons below meaningless, so a kind without records is a
        // failure and not a pass.
        ASSERT_LT(id, kind.none) << kind.name << ": the world holds none";
        g_MessageScript.SetSlot(kind.kind, static_cast<uint16_t>(id), 0);
        // The expected value is read from the table at the moment of comparison, so the test holds
        // no numbers of its own and survives a change of the sample world.
        for (const NumberProp& p : kind.numbers) {
            EXPECT_EQ(ReadNumber(k, p.code), p.get(id)) << kind.name << " " << id << " code " << int(p.code);
        }
        for (const TextProp& p : kind.texts) {
            // The expected text is cut as well, since a reference can print no more than its
            // buffer holds.
            EXPECT_EQ(ReadText(k, p.code), Cut(p.get(id))) << kind.name << " " << id << " code " << int(p.code);
        }
    }
}

TEST_F(MessageReferences, AnIdOutOfRangeOrOfAFreeSlotReadsTheDefault) {
    test_support::CountBlankReferences blanks;
    for (uint32_t k = 0; k < kinds_->size(); ++k) {
        const Kind& kind = (*kinds_)[k];
        // The none id is tried for each kind. The first free slot joins it if the table has one; a
        // full table simply has nothing more to try.
        std::vector<uint32_t> ids = {kind.none};
        for (uint32_t id = 0; id < kind.none; ++id) {
            if (!kind.inUse(id)) {
                ids.push_back(id);
                break;
            }
        }
        for (uint32_t id : ids) {
            g_MessageScript.SetSlot(kind.kind, static_cast<uint16_t>(id), 0);
            for (const NumberProp& p : kind.numbers) {
                // For a free slot 5 the range code 100 still expects 1, while a stored field such
                // as the age expects 0.
                uint32_t expected = p.fromId ? p.get(id) : 0;
                EXPECT_EQ(ReadNumber(k, p.code), expected) << kind.name << " " << id << " code " << int(p.code);
            }
            for (const TextProp& p : kind.texts) {
                // No text has an exception like fromId: even names reached through another record
                // must stay blank.
                EXPECT_EQ(ReadText(k, p.code), "") << kind.name << " " << id << " code " << int(p.code);
            }
        }
    }
}

TEST_F(MessageReferences, ALightOwnerNeverReadsASpecialPersonsParameters) {
    // Rows 58-63 of the parameter table are the special persons'; owners 58-237 have no row.
    const uint32_t owner = 60;
    // For an empty owner slot the messages would read defaults anyway, and the test would prove
    // nothing.
    ASSERT_FALSE(IsOwnerSlotEmpty(owner));
    // 7 and 2 are marks written to the row numbered like the owner. A message that used the owner
    // id as the row would bring them back.
    SetOwnerParam(owner, 1, 7);
    SetOwnerSetting(owner, 1, 2);
    uint32_t k = 0;
    while ((*kinds_)[k].kind != MsgSlotKind::Owner) ++k;
    SetMsgOwner(owner, 0);
    // Code 108 is parameter 1 and code 136 is setting 1, as wired in BuildKinds. Both must equal
    // what the accessor gives for a row past the table.
    EXPECT_EQ(ReadNumber(k, 108), GetOwnerParam(kOwnerParamRows, 1));
    EXPECT_EQ(ReadNumber(k, 136), GetOwnerSetting(kOwnerParamRows, 1));
    // Needed besides the equality above, which would also hold if the accessor itself gave back
    // the mark.
    EXPECT_NE(ReadNumber(k, 108), 7u);
    EXPECT_NE(ReadNumber(k, 136), 2u);
}

TEST_F(MessageReferences, TheSampleMessagesPrintOnePropertyOfEachKind) {
    // Relies on the racehorse being the first kind of the list.
    const uint32_t racehorse = TellingRecord((*kinds_)[0]);
    SetMsgRacehorse(static_cast<uint16_t>(racehorse), 0);
    char age[16];
    // The age is formatted the way the message prints it, since the bare number could match some
    // other digits in the text.
    FormatString(age, "%y", GetHorseAge(racehorse));
    const std::string text = g_MessageScript.GetMessageText(22900);
    EXPECT_NE(text.find(GetHorseName(racehorse, 0)), std::string::npos) << text;
    EXPECT_NE(text.find(age), std::string::npos) << text;

    // Each of the ten messages names its entity: the text holds the entity's name, which a slot
    // set to "none" leaves out.
    struct Sample {
        // The id of a sample message in the data set, compiled from its messages folder and not
        // made by AddMessage.
        uint32_t message;
        MsgSlotKind kind;
        // Gives the form of the name that this message prints, which differs by kind: full name,
        // display name or first name form.
        std::function<std::string(uint32_t)> name;
    };
    // Ten of the thirteen kinds have a sample message here; registry horses, secretaries and
    // special persons are covered by the property tests alone.
    const Sample samples[] = {
        {22900, MsgSlotKind::Racehorse, [](uint32_t id) { return S(GetHorseName(id, 0)); }},
        {22901, MsgSlotKind::Stallion, [](uint32_t id) { return S(GetStallionNameForm(id, 0)); }},
        {22902, MsgSlotKind::Broodmare, [](uint32_t id) { return S(GetBroodmareNameForm(id, 0)); }},
        {22903, MsgSlotKind::YoungHorse, [](uint32_t id) { return S(GetYoungHorseDisplayName(id)); }},
        {22904, MsgSlotKind::Jockey, [](uint32_t id) { return S(GetJockeyFullName(id)); }},
        {22905, MsgSlotKind::Trainer, [](uint32_t id) { return S(GetTrainerFullName(id)); }},
        {22906, MsgSlotKind::Owner, [](uint32_t id) { return S(GetOwnerName(id)); }},
        {22907, MsgSlotKind::Ranch, [](uint32_t id) { return S(GetRanchFullName(id)); }},
        {22908, MsgSlotKind::RanchPerson, [](uint32_t id) { return S(GetRanchPersonFullName(id)); }},
        {22909, MsgSlotKind::Race, [](uint32_t id) { return S(GetRaceName(id)); }},
    };
    test_support::CountBlankReferences blanks;
    for (const Sample& s : samples) {
        // Looked up by slot kind, so the samples need not follow the order of BuildKinds.
        const Kind* kind = nullptr;
        for (const Kind& k : *kinds_) {
            if (k.kind == s.kind) kind = &k;
        }
        ASSERT_NE(kind, nullptr);
        const uint32_t id = TellingRecord(*kind);
        const std::string name = s.name(id);
        // An empty name is found in any text, so the check below would pass whatever the message
        // printed.
        ASSERT_FALSE(name.empty()) << kind->name;
        g_MessageScript.SetSlot(s.kind, static_cast<uint16_t>(id), 0);
        const std::string named = g_MessageScript.GetMessageText(s.message);
        EXPECT_NE(named.find(name), std::string::npos) << kind->name << ": " << named;
        // The second half shows that the name came from the slot: with the none id the same
        // message must lose it and become shorter.
        g_MessageScript.SetSlot(s.kind, static_cast<uint16_t>(kind->none), 0);
        const std::string unnamed = g_MessageScript.GetMessageText(s.message);
        EXPECT_EQ(unnamed.find(name), std::string::npos) << kind->name << ": " << unnamed;
        EXPECT_LT(unnamed.size(), named.size()) << kind->name;
    }
}

TEST_F(MessageReferences, ARanchIsNamedWithOrWithoutItsManagerAndANamelessOneIsReported) {
    // Ranch 41 is given a name here, while ranch 0 is used as the world has it and lends its
    // manager to both.
    const uint32_t kPlayerRanch = 41, kBreeder = 0;
    const uint32_t breederPerson = GetRanchPerson(kBreeder);
    // The cases with a manager need a real one; 102 would quietly turn them into cases without.
    ASSERT_LT(breederPerson, 102u);
    SetRanchName(kPlayerRanch, "白樺");
    SetRanchSuffix(kPlayerRanch, 1);
    struct Case {
        const char* what;
        uint32_t ranch;
        uint32_t person;   // set on the ranch first; 102 is none
        bool named;
    };
    // The cases write to the ranch records and run in this order, each setting its manager before
    // it reads. Ranch 0 is left without one after the fourth.
    const Case cases[] = {
        {"the player's ranch before its manager", kPlayerRanch, 102, true},
        {"the player's ranch with its manager", kPlayerRanch, breederPerson, true},
        {"a breeder's ranch", kBreeder, breederPerson, true},
        {"a ranch without a manager", kBreeder, 102, true},
        {"the none id", 98, 102, false},
    };
    for (const Case& c : cases) {
        // 98 is the none id and has no record to write a manager to.
        if (c.ranch < 98) SetRanchPerson(c.ranch, c.person);
        SetMsgRanch(static_cast<uint16_t>(c.ranch), 0);
        // Made anew for each case, so that the blanks of one case are not counted in the next.
        test_support::CountBlankReferences blanks;
        const std::string text = g_MessageScript.GetMessageText(22907);
        if (c.named) {
            EXPECT_NE(text.find(GetRanchFullName(c.ranch)), std::string::npos) << c.what << ": " << text;
            // Finding the name is not enough: a missing manager must not leave another reference
            // of the message blank either.
            EXPECT_EQ(blanks.count(), 0) << c.what;
        } else {
            EXPECT_EQ(blanks.count(), 2) << c.what << ": " << text;   // the name and the area
            // The report must name the message that was run, so that a blank in the game can be
            // traced to its text.
            EXPECT_EQ(blanks.last().message, 22907u) << c.what;
        }
    }
    SetRanchPerson(kBreeder, breederPerson);
}

TEST_F(MessageReferences, AReferenceMessageShowsInATalkWindow) {
    // The project's pictures next to the world, for the talk window's frame and portraits.
    ASSERT_TRUE(world_loader::OpenWorldMedia());
    // The scratch heap and both picture caches are set up before the first window, since the panel
    // and the talk window draw from pictures.
    ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
    // The cache works in this memory, so the vector must live until Term has been called at the
    // end of the test.
    std::vector<uint8_t> pool(kPicturePoolBytes);
    ASSERT_EQ(g_PackPictureCache.InitPool(pool.data(), kPicturePoolBytes), 1);
    g_StripPictureCache.Init();

    const Kind* trainers = nullptr;
    for (const Kind& k : *kinds_) {
        if (k.kind == MsgSlotKind::Trainer) trainers = &k;
    }
    ASSERT_NE(trainers, nullptr);
    // The golden picture shows this trainer. A change to the sample world or to the trainer's list
    // of numbers can pick another one, and the picture then has to be made again.
    const uint32_t trainer = TellingRecord(*trainers);
    FramedPanel backdrop;
    // Covers the whole 800 by 600 screen, so the compared picture does not depend on what was
    // drawn there before.
    backdrop.CreatePanelWindow(0, 0, 800, 600, 1, 2, 1, kMainWindowId);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    OpenTalkWindow(TrainerSpeaker(trainer), nullptr, kMainWindowId);
    g_TalkWindow.Type(g_MessageScript.GetMessageText(22905), 1, 0);
    // Compares while both windows are still open; closing either first would change the screen.
    test_support::ExpectPresentedMatchesGolden("talk_reference_message");
    CloseTalkWindow();
    backdrop.Hide();

    // The caches are ended after the windows are gone and before the pool and the scratch heap are
    // given up.
    g_PackPictureCache.Term();
    g_StripPictureCache.Term();
    g_ScratchHeap.Release();
}

// ---- The chronicle's census ---------------------------------------------------------------------------

uint32_t g_Census[kChronicleSireLines];

void CountLine(uint32_t line) {
    // A line at or past kChronicleSireLines is not counted, which also keeps the index inside the
    // array.
    if (line < kChronicleSireLines) ++g_Census[line];
}

TEST_F(MessageReferences, TheChronicleCensusCountsWhatTheFindQueriesList) {
    // The counts are global and only ever added to, so they start from zero here.
    for (uint32_t& c : g_Census) c = 0;
    // Stallions at stud, male racehorses of the detailed ids, male young horses, by sire line.
    FindStallions(0, [](uint32_t id) {
        // The counting happens inside the callback, one call for each stallion the query offers.
        CountLine(GetStallionLine(id));
        return 1u;
    }, nullptr);
    FindRacehorses(0, [](uint32_t id) {
        // Light racehorses are left out by their id and mares by their sex.
        if (id < kRacehorseLightFirst && GetHorseSex(id) == 0) CountLine(GetHorseSireLine(id));
        return 1u;
    }, nullptr);
    FindYoungHorses(0, [](uint32_t id) {
        // The same male test as for racehorses; the query itself does not part the sexes here.
        if (GetYoungHorseSex(id) == 0) CountLine(GetYoungHorseSireLine(id));
        return 1u;
    }, nullptr);

    uint32_t census[kChronicleSireLines];
    CountSireLineCensus(census);
    uint32_t total = 0;
    for (uint32_t line = 0; line < kChronicleSireLines; ++line) {
        // Compared line by line, as equal totals could hide a horse counted under the wrong line.
        EXPECT_EQ(census[line], g_Census[line]) << "line " << line;
        total += census[line];
    }
    // Two counts of nothing would agree on every line, so at least one horse must have been
    // counted.
    EXPECT_GT(total, 0u);
}

}  // namespace

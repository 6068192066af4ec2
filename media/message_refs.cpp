// What message references read from the game: one entry per property code of each entity kind,
// the player's values, the date and the two fixed-slot sources.
//
// PLACEHOLDERS: every entry written `kPending` below names the table accessor it stands for in its
// comment. Those accessors belong to the entity tables, which are not built yet; until they are,
// the entry reads 0 (numbers) or an empty text through ReadPending. Filling one in means
// replacing `kPending` by a small lambda that calls the accessor.
#include "media/message_refs.h"

#include "database/calendar.h"
#include "database/game_state.h"
#include "framework/strings.h"
#include "framework/text_format.h"

namespace {

using NumberGetter = uint32_t (*)(uint16_t id);
using TextGetter = const char* (*)(uint16_t id, char* scratch, size_t size);

constexpr NumberGetter kPending = nullptr;
constexpr TextGetter kPendingText = nullptr;

MsgPendingProbe g_PendingProbe = nullptr;

// PLACEHOLDER for a table accessor that does not exist yet.
uint32_t ReadPending(int kind, uint16_t id, uint8_t code) {
    if (g_PendingProbe != nullptr) g_PendingProbe(MsgPendingRead{kind, id, code});
    return 0;
}

template <uint32_t Limit>
uint32_t IdBelow(uint16_t id) {
    return id < Limit ? 1u : 0u;
}

template <uint16_t Value>
uint32_t IdIs(uint16_t id) {
    return id == Value ? 1u : 0u;
}

// ---- Racehorse ----------------------------------------------------------------------------------
constexpr NumberGetter kRacehorseNumbers[] = {
    IdBelow<10000>,   // 100
    kPending,         // 101 GetHorseAge
    kPending,         // 102 GetHorseFlag3
    kPending,         // 103 GetHorseFlag4
    kPending,         // 104 GetHorseRestCode2
    kPending,         // 105 GetHorseWeight
    kPending,         // 106 GetHorseBaseWeight
    kPending,         // 107 GetHorseGrowthReserve
    kPending,         // 108 GetHorseStrength
    kPending,         // 109 GetHorsePopularity
    kPending,         // 110 GetHorseFatigue
    kPending,         // 111 GetHorseCondition
    kPending,         // 112 GetHorseConditionState
    kPending,         // 113 GetHorseClass
    kPending,         // 114 GetHorseMajorWins
    kPending,         // 115 GetHorseTopWins
    kPending,         // 116 GetHorseTotalEarnings
    kPending,         // 117 GetHorseClassEarnings
    kPending,         // 118 GetHorsePlace
    kPending,         // 119 GetHorseRestReason
    kPending,         // 120 GetHorseRestWeeks
    kPending,         // 121 GetHorseStateCode4
    kPending,         // 122 GetHorseRestCounter
    kPending,         // 123 GetHorseRetireState
    kPending,         // 124 GetHorseHasRaced
    kPending,         // 125 GetHorseTraitCode
    kPending,         // 126 GetHorseRunnerCodeC
    kPending,         // 127 GetHorseRunnerCodeA
    kPending,         // 128 GetHorseRunnerCodeB
    kPending,         // 129 IsPlayerHorse
    kPending,         // 130 IsPartnerOwnedHorse
    kPending,         // 131 IsForeignBredHorse
    kPending,         // 132 GetHorseStableLocation
    kPending,         // 133 GetHorseFormCap
    kPending,         // 134 GetHorseSex is 1
    kPending,         // 135 GetHorseTraitRating
    kPending,         // 136 GetHorseForm
    kPending,         // 137 GetHorseAcquisition
};
constexpr TextGetter kRacehorseTexts[] = {
    kPendingText,   // 200 GetHorseName
    kPendingText,   // 201 GetStableLocationName of GetHorseStableLocation
};

// ---- Stallion -----------------------------------------------------------------------------------
constexpr NumberGetter kStallionNumbers[] = {
    IdBelow<450>,   // 100
    kPending,       // 101 GetStallionAge
    kPending,       // 102 GetStallionStudYears
    kPending,       // 103 GetStallionYearsAtRanch
    kPending,       // 104 GetStallionStudFee
    kPending,       // 105 GetStallionRating
    kPending,       // 106 GetStallionTraitA
    kPending,       // 107 GetStallionState
    kPending,       // 108 GetStallionBookFullFlag
    kPending,       // 109 GetStallionTraitB
    kPending,       // 110 GetStallionProgenyWinsA
    kPending,       // 111 GetStallionProgenyWinsB
    kPending,       // 112 GetStallionEarningsMain
    kPending,       // 113 GetStallionRankingEarnings
    kPending,       // 114 GetStallionEarningsRegional
    kPending,       // 115 GetStallionEarningsType3
    kPending,       // 116 GetStallionEarningsType4
    kPending,       // 117 GetStallionStarts
    kPending,       // 118 GetStallionWins
    kPending,       // 119 GetStallionBigWins
    kPending,       // 120 GetStallionMatingsThisYear
    kPending,       // 121 GetStallionFoalsThisYear
    kPending,       // 122 GetStallionByte69
    kPending,       // 123 GetStallionRacingProgeny
    kPending,       // 124 GetStallionSonsAtStud
    kPending,       // 125 GetStallionMainWin (0) below 2467
    kPending,       // 126 GetStallionMainWin (1) below 2467
    kPending,       // 127 GetStallionMainWin (2) below 2467
    kPending,       // 128 GetStallionMainWin (3) below 2467
    kPending,       // 129 IsWordIdValid of GetStallionNotableProgenyWord (0, word 0)
    kPending,       // 130 the same for notable progeny 1
    kPending,       // 131 the same for notable progeny 2
    kPending,       // 132 the same for notable progeny 3
    kPending,       // 133 GetStallionNotableProgenyRace (0) below 2467
    kPending,       // 134 GetStallionNotableProgenyRace (1) below 2467
    kPending,       // 135 GetStallionNotableProgenyRace (2) below 2467
    kPending,       // 136 GetStallionNotableProgenyRace (3) below 2467
};
constexpr TextGetter kStallionTexts[] = {
    kPendingText,   // 200 GetStallionNameForm (form 0)
    kPendingText,   // 201 GetRegistryNameForm (form 0) of GetStallionSireRegistryId
    kPendingText,   // 202 GetRegistryNameForm (form 0) of GetStallionDamRegistryId
    kPendingText,   // 203 GetSireLineName of GetStallionLine
    kPendingText,   // 204 GetStallionMainWinName (0)
    kPendingText,   // 205 GetStallionMainWinName (1)
    kPendingText,   // 206 GetStallionMainWinName (2)
    kPendingText,   // 207 GetStallionMainWinName (3)
    kPendingText,   // 208 GetStallionNotableProgenyName (0)
    kPendingText,   // 209 GetStallionNotableProgenyName (1)
    kPendingText,   // 210 GetStallionNotableProgenyName (2)
    kPendingText,   // 211 GetStallionNotableProgenyName (3)
    kPendingText,   // 212 GetNotableProgenyRaceShortName (0)
    kPendingText,   // 213 GetNotableProgenyRaceShortName (1)
    kPendingText,   // 214 GetNotableProgenyRaceShortName (2)
    kPendingText,   // 215 GetNotableProgenyRaceShortName (3)
};

// ---- Broodmare ----------------------------------------------------------------------------------
constexpr NumberGetter kBroodmareNumbers[] = {
    IdBelow<2310>,   // 100
    kPending,        // 101 GetBroodmareAge
    kPending,        // 102 GetBroodmareYearCountA
    kPending,        // 103 GetBroodmareYearCountB
    kPending,        // 104 GetBroodmareValue
    kPending,        // 105 GetBroodmarePopularity
    kPending,        // 106 GetBroodmarePregnancy
    kPending,        // 107 GetBroodmarePictureVariant1
    kPending,        // 108 GetBroodmareBreedingState
    kPending,        // 109 GetBroodmareMarkFlag
    kPending,        // 110 GetBroodmareRank
    kPending,        // 111 GetBroodmareRacingWinCount
    kPending,        // 112 GetBroodmareGradedWins
    kPending,        // 113 GetBroodmareMajorWins
    kPending,        // 114 GetBroodmareFoalCount
};
constexpr TextGetter kBroodmareTexts[] = {
    kPendingText,   // 200 GetBroodmareNameForm (form 0)
};

// ---- Young horse --------------------------------------------------------------------------------
constexpr NumberGetter kYoungHorseNumbers[] = {
    IdBelow<2400>,   // 100
    kPending,        // 101 GetYoungHorseAge
    kPending,        // 102 GetYoungHorseSex is 0
    kPending,        // 103 GetYoungHorseSex is 1
    kPending,        // 104 GetYoungHorseAcquisition
    kPending,        // 105 GetYoungHorsePictureVariant1
    kPending,        // 106 GetYoungHorseFlag3
    kPending,        // 107 GetYoungHorseFlag4
    kPending,        // 108 GetYoungHorseValue
    kPending,        // 109 GetYoungHorsePrice
    kPending,        // 110 GetYoungHorsePopularity
    kPending,        // 111 GetYoungHorseGrowthReserve
    kPending,        // 112 GetYoungHorseStrength
    kPending,        // 113 GetYoungHorseFormCap
    kPending,        // 114 GetYoungHorseRunnerCodeC
    kPending,        // 115 GetYoungHorseRunnerCodeA
    kPending,        // 116 GetYoungHorseRunnerCodeB
    kPending,        // 117 IsPlayerYoungHorse
};
constexpr TextGetter kYoungHorseTexts[] = {
    kPendingText,   // 200 GetYoungHorseDisplayName
    kPendingText,   // 201 GetYoungHorseTempName (format 0)
    kPendingText,   // 202 GetStallionNameForm (form 0) of GetYoungHorseSire
    kPendingText,   // 203 GetBroodmareNameForm (form 0) of GetYoungHorseDam
    kPendingText,   // 204 GetYoungHorseValue formatted with "%k"
};

// ---- Registry horse -----------------------------------------------------------------------------
constexpr NumberGetter kRegistryNumbers[] = {
    IdBelow<20000>,   // 100
    kPending,         // 101 GetRegistrySex is 0
    kPending,         // 102 GetRegistrySex is 1
    kPending,         // 103 GetRegistryFactor1
    kPending,         // 104 GetRegistryFactor2
    kPending,         // 105 GetRegistryFactor3
    kPending,         // 106 GetRegistryFactor4
    kPending,         // 107 GetRegistryFactor5
    kPending,         // 108 GetRegistryFactor6
    kPending,         // 109 GetRegistrySignedFactor
    kPending,         // 110 GetRegistryFactorFlag
    kPending,         // 111 GetRegistryFactorsShown
};
constexpr TextGetter kRegistryTexts[] = {
    kPendingText,   // 200 GetRegistryName
    kPendingText,   // 201 GetSireLineName of GetRegistryLine
    kPendingText,   // 202 GetRegistryName of GetRegistrySire
    kPendingText,   // 203 GetRegistryName of GetRegistryDam
};

// ---- Jockey -------------------------------------------------------------------------------------
constexpr NumberGetter kJockeyNumbers[] = {
    IdBelow<400>,   // 100
    kPending,       // 101 GetJockeyAffiliation
    kPending,       // 102 IsJockeyFemale is 0
    kPending,       // 103 IsJockeyFemale is 1
    kPending,       // 104 GetJockeyAge
    kPending,       // 105 GetJockeyFrontSkill
    kPending,       // 106 GetJockeyStalkSkill
    kPending,       // 107 GetJockeyDeepCloseSkill
    kPending,       // 108 GetJockeySpecialSkill01
    kPending,       // 109 GetJockeySpecialSkill02
    kPending,       // 110 GetJockeySpecialSkill03
    kPending,       // 111 GetJockeySpecialSkill04
    kPending,       // 112 GetJockeySpecialSkill05
    kPending,       // 113 GetJockeySpecialSkill06
    kPending,       // 114 GetJockeySpecialSkill07
    kPending,       // 115 GetJockeySpecialSkill08
    kPending,       // 116 GetJockeySpecialSkill09
    kPending,       // 117 GetJockeySpecialSkill10
    kPending,       // 118 GetJockeySpecialSkill11
    kPending,       // 119 GetJockeySpecialSkill12
    kPending,       // 120 GetJockeyAffinity
    kPending,       // 121 GetJockeyAffiliation is 0
    kPending,       // 122 GetJockeyAffiliation is 1
    kPending,       // 123 IsJockeyVisitorId
    kPending,       // 124 IsJockeyRegionalId
};
constexpr TextGetter kJockeyTexts[] = {
    kPendingText,   // 200 GetJockeyFamilyName
    kPendingText,   // 201 GetJockeyShortName
    kPendingText,   // 202 GetJockeyGivenName
    kPendingText,   // 203 GetJockeyFullName
    kPendingText,   // 204 GetStableLocationName of GetJockeyAffiliation
};

// ---- Secretary ----------------------------------------------------------------------------------
constexpr NumberGetter kSecretaryNumbers[] = {
    kPending,    // 100 GetSecretaryFlag is 1
    IdIs<0>,     // 101
    IdIs<1>,     // 102
    IdIs<2>,     // 103
};
constexpr TextGetter kSecretaryTexts[] = {
    kPendingText,   // 200 GetSecretaryFamilyName
    kPendingText,   // 201 GetSecretaryGivenName
    kPendingText,   // 202 GetSecretaryFullName
};

// ---- Ranch person -------------------------------------------------------------------------------
constexpr NumberGetter kRanchPersonNumbers[] = {
    IdBelow<102>,   // 100
    kPending,       // 101 GetRanchPersonFlag is 0
    kPending,       // 102 GetRanchPersonFlag is 1
    kPending,       // 103 GetRanchPersonSkill1
    kPending,       // 104 GetRanchPersonSkill3
    kPending,       // 105 GetRanchPersonSkill2
    kPending,       // 106 GetRanchPersonSkill4
    kPending,       // 107 GetRanchPersonByte43
    IdIs<0>,        // 108
};
constexpr TextGetter kRanchPersonTexts[] = {
    kPendingText,   // 200 GetRanchPersonFamilyName
    kPendingText,   // 201 GetRanchPersonGivenName
    kPendingText,   // 202 GetRanchPersonFullName
};

// ---- Ranch --------------------------------------------------------------------------------------
constexpr NumberGetter kRanchNumbers[] = {
    IdBelow<98>,   // 100
    kPending,      // 101 GetRanchSuffix
    kPending,      // 102 GetRanchArea
    kPending,      // 103 GetRanchFacilityA
    kPending,      // 104 GetRanchFacilityB
    kPending,      // 105 GetRanchFacilityC
    kPending,      // 106 GetRanchFacilityD
    kPending,      // 107 GetRanchFacilityE
    kPending,      // 108 GetRanchFacilityF
    kPending,      // 109 GetRanchFacilityG
    kPending,      // 110 GetRanchFacilityH
    kPending,      // 111 GetRanchFacilityI
    kPending,      // 112 GetRanchFacilityJ
    kPending,      // 113 GetRanchRelation
};
constexpr TextGetter kRanchTexts[] = {
    kPendingText,   // 200 GetRanchFullName
    kPendingText,   // 201 GetRanchAreaNameOf
};

// ---- Trainer ------------------------------------------------------------------------------------
constexpr NumberGetter kTrainerNumbers[] = {
    IdBelow<222>,   // 100
    kPending,       // 101 GetTrainerStableLocation
    kPending,       // 102 GetTrainerValue2
    kPending,       // 103 GetTrainerFlag30 is 0
    kPending,       // 104 GetTrainerFlag30 is 1
    kPending,       // 105 GetTrainerJudgement
    kPending,       // 106 GetTrainerJudgement2
    kPending,       // 107 GetTrainerConditioning
    kPending,       // 108 GetTrainerConditioning2
    kPending,       // 109 GetTrainerSkillE
    kPending,       // 110 GetTrainerSpeciality
    kPending,       // 111 GetTrainerRating
};
constexpr TextGetter kTrainerTexts[] = {
    kPendingText,   // 200 GetTrainerFamilyName
    kPendingText,   // 201 GetTrainerDisplayName
    kPendingText,   // 202 GetTrainerGivenName
    kPendingText,   // 203 GetTrainerFullName
    kPendingText,   // 204 GetStableLocationName of GetTrainerStableLocation
};

// ---- Owner --------------------------------------------------------------------------------------
constexpr NumberGetter kOwnerNumbers[] = {
    IdBelow<238>,   // 100
    kPending,       // 101 GetOwnerAffiliation
    kPending,       // 102 IsOwnerFemale is 0
    kPending,       // 103 IsOwnerFemale is 1
    kPending,       // 104 GetOwnerKind
    kPending,       // 105 GetOwnerReputation
    kPending,       // 106 GetOwnerRating
    kPending,       // 107 HasOwnerAlias
    kPending,       // 108 GetOwnerParam01
    kPending,       // 109 GetOwnerParam02
    kPending,       // 110 GetOwnerParam03
    kPending,       // 111 GetOwnerParam04
    kPending,       // 112 GetOwnerParam05
    kPending,       // 113 GetOwnerParam06
    kPending,       // 114 GetOwnerParam07
    kPending,       // 115 GetOwnerParam08
    kPending,       // 116 GetOwnerParam09
    kPending,       // 117 GetOwnerParam10
    kPending,       // 118 GetOwnerParam11
    kPending,       // 119 GetOwnerParam12
    kPending,       // 120 GetOwnerParam13
    kPending,       // 121 GetOwnerParam14
    kPending,       // 122 GetOwnerParam15
    kPending,       // 123 GetOwnerParam16
    kPending,       // 124 GetOwnerParam17
    kPending,       // 125 GetOwnerParam18
    kPending,       // 126 GetOwnerParam19
    kPending,       // 127 GetOwnerParam20
    kPending,       // 128 GetOwnerParam21
    kPending,       // 129 GetOwnerParam22
    kPending,       // 130 GetOwnerParam23
    kPending,       // 131 GetOwnerParam24
    kPending,       // 132 GetOwnerParam25
    kPending,       // 133 GetOwnerParam26
    kPending,       // 134 GetOwnerParam27
    kPending,       // 135 GetOwnerParam28
    kPending,       // 136 GetOwnerSetting01
    kPending,       // 137 GetOwnerSetting02
    kPending,       // 138 GetOwnerSetting03
    kPending,       // 139 GetOwnerSetting04
    kPending,       // 140 GetOwnerTrainerRelation
    kPending,       // 141 GetOwnerJockeyRelation
    kPending,       // 142 GetOwnerOwnerRelation
    kPending,       // 143 GetOwnerRanchRelation
    kPending,       // 144 GetOwnerSetting09
    kPending,       // 145 GetOwnerSetting10
    kPending,       // 146 GetOwnerParamFlag1
    kPending,       // 147 GetOwnerParamFlag2
    kPending,       // 148 GetOwnerSetting11
    kPending,       // 149 GetOwnerSetting12
    kPending,       // 150 GetOwnerSetting13
    kPending,       // 151 GetOwnerSetting14
    kPending,       // 152 GetOwnerSetting15
    IdIs<13>,       // 153
    IdIs<23>,       // 154
    kPending,       // 155 GetOwnerRanch below 98
};
constexpr TextGetter kOwnerTexts[] = {
    kPendingText,   // 200 GetOwnerFamilyName
    kPendingText,   // 201 GetOwnerGivenName
    kPendingText,   // 202 GetOwnerName
    kPendingText,   // 203 GetOwnerDisplayName
    kPendingText,   // 204 GetRanchFullName of GetOwnerRanch
};

// ---- Special person -----------------------------------------------------------------------------
constexpr NumberGetter kSpecialPersonNumbers[] = {
    IdBelow<6>,   // 100
    kPending,     // 101 GetSpecialPersonFlag is 0
    kPending,     // 102 GetSpecialPersonFlag is 1
    kPending,     // 103 GetSpecialPersonAffinity
    IdIs<4>,      // 104
};
constexpr TextGetter kSpecialPersonTexts[] = {
    kPendingText,   // 200 GetSpecialPersonFamilyName
    kPendingText,   // 201 GetSpecialPersonGivenName
    kPendingText,   // 202 GetSpecialPersonFullName
};

// ---- Race ---------------------------------------------------------------------------------------
constexpr NumberGetter kRaceNumbers[] = {
    IdBelow<2467>,   // 100
    kPending,        // 101 GetRaceAgeCondition
    kPending,        // 102 GetRaceSurface
    kPending,        // 103 GetRaceDistance
    kPending,        // 104 GetRaceGrade
    kPending,        // 105 IsDomesticRace or IsSeriesRace
    kPending,        // 106 IsAwayRace
};
constexpr TextGetter kRaceTexts[] = {
    kPendingText,   // 200 GetRaceName
    kPendingText,   // 201 GetRaceShortName
};

// ---- Ability records (codes 150-170 of the four horse kinds) ------------------------------------
// The ability id comes from GetHorseAbilityId, GetStallionAbilityId, GetBroodmareAbilityId or
// GetYoungHorseAbilityId; the codes read, in order: 150 GetAbilityCountry, 151
// GetAbilityCoatColour, 152 GetAbilityFaceMark, 153 GetAbilitySpeed, 154 GetAbilityStamina, 155
// GetAbilityDistance, 156 GetAbilityRange, 157 GetAbilityGrowthType, 158
// GetAbilityGrowthPersistence, 159 GetAbilityTemper1, 160 GetAbilityHealth2, 161
// GetAbilityHealth1, 162 GetAbilityFlexibility1, 163 GetAbilityFlexibility2, 164
// GetAbilityGuts1, 165 GetAbilityGuts2, 166 GetAbilityTemper2, 167 GetAbilitySurface, 168
// GetAbilityExtraFlag; texts 169 GetOriginCountryShortName and 170 GetOriginCountryName of the
// country. The ability table is not built yet: all of them are placeholders.
constexpr uint8_t kFirstAbilityCode = 150;
constexpr uint8_t kLastAbilityNumber = 168;
constexpr uint8_t kLastAbilityText = 170;

struct KindTables {
    const NumberGetter* numbers;
    uint32_t numberCount;
    const TextGetter* texts;
    uint32_t textCount;
    bool hasAbility;
};

template <size_t N, size_t M>
constexpr KindTables Tables(const NumberGetter (&numbers)[N], const TextGetter (&texts)[M], bool ability) {
    return KindTables{numbers, N, texts, M, ability};
}

const KindTables kTables[kMsgSlotKindCount] = {
    Tables(kRacehorseNumbers, kRacehorseTexts, true),
    Tables(kStallionNumbers, kStallionTexts, true),
    Tables(kBroodmareNumbers, kBroodmareTexts, true),
    Tables(kYoungHorseNumbers, kYoungHorseTexts, true),
    Tables(kRegistryNumbers, kRegistryTexts, false),
    Tables(kJockeyNumbers, kJockeyTexts, false),
    Tables(kSecretaryNumbers, kSecretaryTexts, false),
    Tables(kRanchPersonNumbers, kRanchPersonTexts, false),
    Tables(kRanchNumbers, kRanchTexts, false),
    Tables(kTrainerNumbers, kTrainerTexts, false),
    Tables(kOwnerNumbers, kOwnerTexts, false),
    Tables(kSpecialPersonNumbers, kSpecialPersonTexts, false),
    Tables(kRaceNumbers, kRaceTexts, false),
};

const KindTables* FindTables(MsgSlotKind kind) {
    uint32_t k = static_cast<uint32_t>(kind);
    return k < kMsgSlotKindCount ? &kTables[k] : nullptr;
}

constexpr int kPlayerKind = -1;

}  // namespace

void SetMsgPendingProbe(MsgPendingProbe probe) { g_PendingProbe = probe; }

uint32_t GetMsgEntityNumber(MsgSlotKind kind, uint16_t id, uint8_t code) {
    const KindTables* t = FindTables(kind);
    if (t == nullptr) return 0;
    if (t->hasAbility && code >= kFirstAbilityCode && code <= kLastAbilityNumber) {
        return ReadPending(static_cast<int>(kind), id, code);
    }
    if (code < 100 || code - 100u >= t->numberCount) return 0;
    NumberGetter get = t->numbers[code - 100];
    return get != nullptr ? get(id) : ReadPending(static_cast<int>(kind), id, code);
}

const char* GetMsgEntityText(MsgSlotKind kind, uint16_t id, uint8_t code, char* scratch, size_t scratchSize) {
    const KindTables* t = FindTables(kind);
    if (t == nullptr) return nullptr;
    if (t->hasAbility && code > kLastAbilityNumber && code <= kLastAbilityText) {
        ReadPending(static_cast<int>(kind), id, code);
        return "";
    }
    if (code < 200 || code - 200u >= t->textCount) return nullptr;
    TextGetter get = t->texts[code - 200];
    if (get != nullptr) return get(id, scratch, scratchSize);
    ReadPending(static_cast<int>(kind), id, code);
    return "";
}

uint32_t GetMsgPlayerNumber(uint8_t code) {
    switch (code) {
    case 100: return GetYear();
    case 101: return GetPlayerFunds();
    case 102: return GetPlayerBirthMonth();
    case 103: return GetPlayerBirthDay();
    case 104:   // GetOwnerReputation of owner 56
        return ReadPending(kPlayerKind, 0, code);
    default:
        return 0;
    }
}

const char* GetMsgPlayerText(uint8_t code, char* scratch, size_t scratchSize) {
    switch (code) {
    case 200:
        // The registered name is a 17-byte field of the game state; it is copied so that a field
        // without its zero byte still ends there.
        if (scratchSize < 18) return "";
        StrCopyN(scratch, GetPlayerRegisteredName(), 16);
        return scratch;
    case 201:   // GetOwnerFamilyName of owner 56
    case 202:   // GetOwnerGivenName of owner 56
    case 203:   // GetOwnerName of owner 56
        ReadPending(kPlayerKind, 0, code);
        return "";
    default:
        return nullptr;
    }
}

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

uint16_t GetMsgPlayerSecretary() { return static_cast<uint16_t>(GetPlayerSecretary()); }

uint16_t GetMsgPlayerRanchPerson() {
    // GetRanchPerson of ranch 41
    return static_cast<uint16_t>(ReadPending(kPlayerKind, 41, 0));
}

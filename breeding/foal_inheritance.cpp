// The inheritance steps of a birth and the writing of the finished foal into the tables.
#include "breeding/foal_inheritance.h"

#include "breeding/mating_services.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"

namespace {

// A draw below n for the game's 16-bit bounds (every bound here is far below the limit).
uint32_t Draw(uint32_t n) { return RandomBelow(static_cast<uint16_t>(MinUint(n, 0xFFFF))); }

// The signed arithmetic of the rules that floor a result at 0.
uint32_t ClampSigned(int32_t value, int32_t cap) { return static_cast<uint32_t>(MaxInt(0, MinInt(value, cap))); }

// The facilities that shape a foal are those of the ranch where its dam stands. The callers in
// this file hand the result to GetFacilityStageOfRanch, which turns an id outside the ranch table
// into stage 0.
uint32_t DamRanch(const ParentInfo& dam) { return GetBroodmareRanch(dam.id); }

// Copies one parent's inherited data into p, so that the steps of a birth read plain fields. The
// ids are narrowed to 16 bits to fit ParentInfo, so they must stay below 65536.
void FillParent(ParentInfo* p, uint32_t id, uint32_t abilityId, uint32_t registryId) {
    p->id = static_cast<uint16_t>(id);
    p->abilityId = static_cast<uint16_t>(abilityId);
    p->registryId = static_cast<uint16_t>(registryId);
    p->coat = GetAbilityCoatColour(abilityId);
    p->factor1 = GetRegistryFactor1(registryId);
    p->factor2 = GetRegistryFactor2(registryId);
    p->factor5 = GetRegistryFactor5(registryId);
    p->factor4 = GetRegistryFactor4(registryId);
    p->factor3 = GetRegistryFactor3(registryId);
    p->factorFlag = GetRegistryFactorFlag(registryId);
    p->factor6 = GetRegistryFactor6(registryId);
    // Refilling a parent resets its weight, so a caller that weighs the parents must do it after
    // this call. The weight must not be 0 for both parents, because the inheritance divides by the
    // sum of the two.
    p->weight = 1;
}

// Cumulative tenths of the foal's growth type 0-3 for each pair of the parents' growth types,
// by the pair's mask (1 << sire's type) | (1 << dam's type).
struct GrowthRow {
    uint32_t mask;
    uint32_t tenths[4];
};
// The ten rows cover each mask that one or two of the four types can make. A row climbs to 10, and
// since the draw is below 10 the zeros after that entry are never reached. Mask 5 (types 0 and 2)
// gives type 0 in 3 of 10 cases, type 1 in 5 and type 2 in 2.
constexpr GrowthRow kGrowthRows[] = {
    {1, {8, 10, 0, 0}},  {3, {6, 10, 0, 0}},  {5, {3, 8, 10, 0}},  {9, {2, 5, 8, 10}}, {2, {1, 9, 10, 0}},
    {6, {1, 5, 9, 10}},  {10, {0, 2, 7, 10}}, {12, {0, 1, 9, 10}}, {4, {0, 0, 4, 10}}, {8, {0, 0, 2, 10}},
};

// The shades of a grey foal by its growth type: cumulative percent for 芦毛白, 芦毛灰, 芦毛黒.
constexpr uint32_t kGreyShades[4][3] = {{60, 90, 100}, {30, 80, 100}, {20, 70, 100}, {10, 40, 100}};
// Same order as the columns of kGreyShades, lightest first. The enum runs the other way, so a
// column index can't simply be added to kCoatGreyDark.
constexpr uint32_t kGreyShadeCoats[3] = {kCoatGreyLight, kCoatGreyMid, kCoatGreyDark};
// The base coats 鹿毛 to 青毛, cumulative percent.
constexpr uint32_t kBaseCoats[6] = {50, 67, 91, 94, 98, 100};

// Relies on the three grey coats standing next to each other in CoatColour, dark to light; white
// lies just outside the range.
bool IsGrey(uint32_t coat) { return coat >= kCoatGreyDark && coat <= kCoatGreyLight; }

// Runner code 2 with 10 - 2 x (trait + veterinary stage) percent.
uint32_t DrawRunnerCode(uint32_t trait, uint32_t vet) {
    // Worked out signed because a trait of 3 with a stage of 4 gives 10 - 14 = -4. The floor at 0
    // below must come before the cast, or the negative value would turn into a huge percentage.
    const int32_t chance = 10 - 2 * static_cast<int32_t>(trait + vet);
    return ChancePercent(static_cast<uint32_t>(MaxInt(chance, 0))) ? 2 : 0;
}

}  // namespace

// Either pointer may be null when the caller needs just one parent; that side's ids are then not
// looked up.
void FillMatingParents(ParentInfo* sire, ParentInfo* dam, uint32_t stallion, uint32_t broodmare) {
    if (sire != nullptr) {
        FillParent(sire, stallion, GetStallionAbilityId(stallion), GetStallionRegistryId(stallion));
    }
    if (dam != nullptr) {
        FillParent(dam, broodmare, GetBroodmareAbilityId(broodmare), GetBroodmareRegistryId(broodmare));
    }
}

// The range check comes before the call, so the facility getter never sees an id outside the
// table.
uint32_t GetFacilityStageOfRanch(uint32_t (*facility)(uint32_t ranch), uint32_t ranch) {
    return ranch < kRanchCount ? facility(ranch) : 0;
}

// Averages the parents by weight, scales the averages, then adds three draws bounded by the
// facility stage and the parents' factors. The draws are made whether or not there is a preview,
// so asking for one doesn't change the sequence of random numbers.
void InheritBaseAbilities(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam, MatingResult* preview) {
    const uint32_t sW = sire.weight, dW = dam.weight;
    const uint32_t u = (dW * GetAbilitySpeed(dam.abilityId) + sW * GetAbilitySpeed(sire.abilityId)) / (sW + dW);
    const uint32_t l = (sW * GetAbilityStamina(sire.abilityId) + dW * GetAbilityStamina(dam.abilityId)) / (sW + dW);
    const uint32_t b = GetFacilityStageOfRanch(GetRanchFacilityB, DamRanch(dam));
    // Three quarters of the parents' average speed is the foal's base; the draws below have to
    // make up the rest. An average of 80 gives 60.
    const uint32_t u2 = u * 15 / 20;
    // The ranch's stage scales the stamina base: with an average of 60, stage 0 gives 60 x 18 / 20
    // = 54 and stage 2 gives the full 60.
    const int32_t l2 = static_cast<int32_t>(l * (b + 18) / 20);
    const uint32_t v = Draw(b + 1);
    const uint32_t w = Draw(sire.factor1 + dam.factor1 + 1);
    const uint32_t a = Draw(sire.factor2 + dam.factor2 + 1);
    sheet->speed = MinUint(100, v + w + a + u2);
    sheet->stamina = ClampSigned(5 * static_cast<int32_t>(v + w) - 5 * static_cast<int32_t>(a) + l2, 100);
    if (preview != nullptr) {
        const uint32_t f1 = sire.factor1 + dam.factor1;
        const uint32_t f2 = sire.factor2 + dam.factor2;
        // Takes the upper limit of each draw instead of a drawn value, so before the cap this is
        // the most speed the draws above could give.
        preview->speed = MinUint(100, b + f1 + f2 + u2);
        preview->stamina = ClampSigned(l2 + 5 * static_cast<int32_t>(f1) - 5 * static_cast<int32_t>(f2), 100);
    }
}

// Each weight is raised by 0 up to its own size, so it ends between once and twice the parent's
// weight. With weights 1 and 1 and values 3 and 0, raised weights 2 and 1 give 6 / 3 = 2, while 1
// and 2 give 3 / 3 = 1. The division rounds down.
uint32_t InheritTrait(uint32_t sireValue, uint32_t damValue, uint32_t cap, const ParentInfo& sire,
                      const ParentInfo& dam) {
    const uint32_t s = sire.weight + Draw(sire.weight + 1);
    const uint32_t d = dam.weight + Draw(dam.weight + 1);
    return MinUint(cap, (sireValue * s + damValue * d) / (s + d));
}

uint32_t InheritTraitWithGain(uint32_t sireValue, uint32_t damValue, uint32_t cap, const ParentInfo& sire,
                              const ParentInfo& dam, uint32_t p, uint32_t q) {
    // Asks for the value practically uncapped, so that the real cap is applied once, after the
    // possible gain. Factors of 1 and 2 make that gain a 30 percent chance, and a value of 3 that
    // gains is brought back to 3.
    uint32_t value = InheritTrait(sireValue, damValue, 0xFFFF, sire, dam);
    if (ChancePercent((p + q) * 10)) ++value;
    return MinUint(cap, value);
}

uint32_t InheritTraitWithLoss(uint32_t sireValue, uint32_t damValue, uint32_t cap, const ParentInfo& sire,
                              const ParentInfo& dam, uint32_t p, uint32_t q) {
    uint32_t value = InheritTrait(sireValue, damValue, 0xFFFF, sire, dam);
    // SubtractToZero keeps an unsigned 0 from wrapping round, which the cap would otherwise turn
    // into the best value.
    if (ChancePercent((p + q) * 20)) value = SubtractToZero(value, 1);
    return MinUint(cap, value);
}

// The steps draw random numbers one after another, so changing their order changes which draw
// reaches which value. Five values are plain weighted averages; the later ones can also gain or
// lose a point by the parents' pedigree factors.
void InheritSubAbilities(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    const uint32_t s = sire.abilityId, d = dam.abilityId;
    sheet->growthPersistence =
        InheritTrait(GetAbilityGrowthPersistence(s), GetAbilityGrowthPersistence(d), 3, sire, dam);
    sheet->health2 = InheritTrait(GetAbilityHealth2(s), GetAbilityHealth2(d), 3, sire, dam);
    sheet->flexibility1 = InheritTrait(GetAbilityFlexibility1(s), GetAbilityFlexibility1(d), 3, sire, dam);
    sheet->guts2 = InheritTrait(GetAbilityGuts2(s), GetAbilityGuts2(d), 3, sire, dam);
    sheet->temper2 = InheritTrait(GetAbilityTemper2(s), GetAbilityTemper2(d), 3, sire, dam);
    const uint32_t vet = GetFacilityStageOfRanch(GetRanchFacilityI, DamRanch(dam));
    // Needs the foal's growth persistence, so that must be drawn first. A persistence of 2 and a
    // stage of 3 give 20 + 15 + 50 = 85.
    sheet->growthReserve = MinUint(100, 10 * sheet->growthPersistence + 5 * vet + 50);
    sheet->health1 = InheritTraitWithGain(GetAbilityHealth1(s), GetAbilityHealth1(d), 3, sire, dam, sire.factor3,
                                          dam.factor3);
    sheet->flexibility2 = InheritTraitWithGain(GetAbilityFlexibility2(s), GetAbilityFlexibility2(d), 3, sire, dam,
                                               sire.factor4, dam.factor4);
    sheet->guts1 =
        InheritTraitWithGain(GetAbilityGuts1(s), GetAbilityGuts1(d), 3, sire, dam, sire.factor5, dam.factor5);
    // The cap is 2 here because surface runs from turf 0 to dirt 2, so a gain moves the foal
    // towards dirt.
    sheet->surface =
        InheritTraitWithGain(GetAbilitySurface(s), GetAbilitySurface(d), 2, sire, dam, sire.factor6, dam.factor6);
    sheet->temper1 = InheritTraitWithLoss(GetAbilityTemper1(s), GetAbilityTemper1(d), 3, sire, dam, sire.factorFlag,
                                          dam.factorFlag);
}

void InheritGrowthType(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    // The & 3 keeps the shift within the four types. Because the bits are joined with OR, it makes
    // no difference which parent has which type, and two equal types give a single bit.
    const uint32_t mask = (1u << (GetAbilityGrowthType(sire.abilityId) & 3)) |
                          (1u << (GetAbilityGrowthType(dam.abilityId) & 3));
    const uint32_t r = Draw(10);
    uint32_t type = 3;
    for (const GrowthRow& row : kGrowthRows) {
        if (row.mask != mask) continue;
        for (uint32_t t = 0; t < 4; ++t) {
            // The first column above the draw wins. For mask 5 a draw of 4 is not below 3 but is
            // below 8, so the type is 1.
            if (r < row.tenths[t]) {
                type = t;
                break;
            }
        }
        break;
    }
    const uint32_t sS = GetRegistrySignedFactor(sire.registryId);
    const uint32_t sD = GetRegistrySignedFactor(dam.registryId);
    // The signed factors shift the type only when both parents agree: two of 0 lower it by 0 or 1,
    // two of 2 raise it by 0 or 1, and other pairs leave it alone.
    if (sS == 0 && sD == 0) {
        type = SubtractToZero(type, Draw(2));
    } else if (sS == 2 && sD == 2) {
        type = MinUint(3, type + Draw(2));
    }
    sheet->growthType = type;
}

// Settles the pairs with a fixed outcome first, then draws against two cumulative limits out of
// 10000: below white the foal is white, below grey it is grey, and otherwise it gets a base coat.
// The growth type must already be on the sheet.
void InheritCoatColour(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    const uint32_t mask = (1u << sire.coat) | (1u << dam.coat);
    // The mask has this one bit only when both parents are chestnut, and such a pair has nothing
    // but chestnut foals.
    if (mask == (1u << kCoatChestnut)) {
        sheet->coat = kCoatChestnut;
        return;
    }
    if (mask == (1u << kCoatWhite)) {
        sheet->coat = ChancePercent(80) ? kCoatWhite : kCoatGreyDark;
        return;
    }
    uint32_t white = 0, grey = 0;
    const uint32_t greys = (IsGrey(sire.coat) ? 1 : 0) + (IsGrey(dam.coat) ? 1 : 0);
    if (sire.coat == kCoatWhite || dam.coat == kCoatWhite) {
        // One white parent gives 30 percent white, 50 percent grey and 20 percent base coats. This
        // case comes before the count of greys, so a grey partner changes nothing.
        white = 3000;
        grey = 8000;
    } else if (greys == 2) {
        white = 10;
        grey = 7510;
    } else if (greys == 1) {
        // A white foal of one grey parent is a one-in-ten-thousand event.
        if (ChanceIn(1, 100) && ChanceIn(1, 100)) {
            sheet->coat = kCoatWhite;
            return;
        }
        grey = 5000;
    }
    // When neither parent is grey or white both limits are still 0, so the draw always falls
    // through to the base coats.
    const uint32_t r = Draw(10000);
    if (r < white) {
        sheet->coat = kCoatWhite;
    } else if (r < grey) {
        const uint32_t r2 = Draw(100);
        // For growth type 0 a draw of 70 passes 60 but not 90 and gives the middle shade.
        const uint32_t* row = kGreyShades[sheet->growthType & 3];
        uint32_t shade = 0;
        while (shade < 2 && r2 >= row[shade]) ++shade;
        sheet->coat = kGreyShadeCoats[shade];
    } else {
        const uint32_t r3 = Draw(100);
        const bool blackPair = mask == (1u << kCoatBlack);
        // Starting at 1 rules out bay for two black parents and hands its share to dark bay: a
        // draw of 40 means bay for other pairs but dark bay here.
        uint32_t c = blackPair ? 1 : 0;
        while (c < 5 && r3 >= kBaseCoats[c]) ++c;
        sheet->coat = c;
    }
}

// The four legs are drawn separately, so a foal of unmarked parents can still have marks. The bits
// are cleared first because the loop only adds to them.
void InheritLegMarks(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    sheet->legMarks = 0;
    for (uint32_t leg = 0; leg < 4; ++leg) {
        const uint32_t marked = (GetAbilityLegMark(sire.abilityId, leg) ? 1 : 0) +
                                (GetAbilityLegMark(dam.abilityId, leg) ? 1 : 0);
        const uint32_t chance = marked == 2 ? 80 : marked == 1 ? 50 : 30;
        if (ChancePercent(chance)) sheet->legMarks |= 1u << leg;
    }
}

// One draw decides the case. Parents with the same mark pass it on in 80 percent of births, with
// 15 percent none and 5 percent a mark drawn from 0 to 20. A mark that only the sire has passes
// with 50 percent, one that only the dam has with 45.
void InheritFaceMark(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    const uint32_t a = GetAbilityFaceMark(sire.abilityId);
    const uint32_t b = GetAbilityFaceMark(dam.abilityId);
    const uint32_t r = Draw(100);
    uint32_t mark = 0;
    if (a == b) {
        mark = r < 80 ? a : r < 95 ? 0 : Draw(21);
    } else if (a != 0 && b != 0) {
        mark = r < 50 ? a : r < 95 ? b : Draw(21);
    } else if (a != 0) {
        mark = r < 50 ? a : 0;
    } else {
        mark = r < 50 ? 0 : r < 95 ? b : 0;
    }
    sheet->faceMark = mark;
}

// A sire of variant 0 or 2 decides alone, with a 10 percent slip to 1. Otherwise the raised
// weights of the parents compete, and a tie goes to the sire's variant.
void InheritPictureVariant1(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    const uint32_t a = GetStallionPictureVariant1(sire.id);
    const uint32_t b = GetBroodmarePictureVariant1(dam.id);
    if (a == 2) {
        sheet->pictureVariant1 = ChancePercent(90) ? 2 : 1;
    } else if (a == 0) {
        sheet->pictureVariant1 = ChancePercent(90) ? 0 : 1;
    } else {
        const uint32_t s = sire.weight + Draw(sire.weight + 1);
        const uint32_t d = dam.weight + Draw(dam.weight + 1);
        sheet->pictureVariant1 = s < d ? b : a;
    }
}

void InheritExtraFlags(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    const uint32_t carriers = (GetStallionExtraFlag(sire.id) ? 1 : 0) + (GetBroodmareExtraFlag(dam.id) ? 1 : 0);
    sheet->extraFlag = ChancePercent(carriers == 2 ? 95 : carriers == 1 ? 10 : 5) ? 1 : 0;
    // A second chance that reads pictureVariant1, so InheritPictureVariant1 must have run before.
    if (sheet->extraFlag == 0 && sheet->pictureVariant1 == 2 && ChancePercent(5)) sheet->extraFlag = 1;
    sheet->flag3 = ChancePercent(10) ? 1 : 0;
    sheet->flag4 = ChancePercent(10) ? 1 : 0;
    // The two flags never stay set together. A coin drops one of them, which leaves each at 10 -
    // 0.5 = 9.5 percent.
    if (sheet->flag3 && sheet->flag4) {
        if (ChancePercent(50)) {
            sheet->flag3 = 0;
        } else {
            sheet->flag4 = 0;
        }
    }
}

// Reads health1, health2 and temper2 from the sheet, so the traits must be inherited first; better
// traits and a higher stage lower the risk.
void DrawRunnerCodes(FoalSheet* sheet, uint32_t damRanch) {
    const uint32_t vet = GetFacilityStageOfRanch(GetRanchFacilityI, damRanch);
    sheet->runnerCodeC = DrawRunnerCode(sheet->health1, vet);
    sheet->runnerCodeA = DrawRunnerCode(sheet->health2, vet);
    sheet->runnerCodeB = DrawRunnerCode(sheet->temper2, vet);
    KeepOneRunnerCode(sheet);
}

void KeepOneRunnerCode(FoalSheet* sheet) {
    const uint32_t set = (sheet->runnerCodeC == 2) + (sheet->runnerCodeA == 2) + (sheet->runnerCodeB == 2);
    // Returns before any draw when there is nothing to resolve, so the function can be called
    // again after later changes to the codes.
    if (set < 2) return;
    sheet->runnerCodeC = sheet->runnerCodeA = sheet->runnerCodeB = 0;
    uint32_t* codes[3] = {&sheet->runnerCodeC, &sheet->runnerCodeA, &sheet->runnerCodeB};
    *codes[Draw(3)] = 2;
}

// Needs the runner codes and pictureVariant1 on the sheet. Parents of 80 and 60 give 35; a draw of
// 1 and one lowering trait take off 10, leaving 25; a stage of 2 with r2 = 5 adds 30, for 55.
void ComputeFoalPopularity(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam) {
    const uint32_t p = MinUint(100, (GetStallionPopularity(sire.id) + GetBroodmarePopularity(dam.id)) / 4);
    const uint32_t r = Draw(2);
    const uint32_t k = (sheet->runnerCodeC == 2) + (sheet->runnerCodeA == 2) + (sheet->runnerCodeB == 2) +
                       (sheet->pictureVariant1 == 0 ? 1 : 0);
    const uint32_t lowered = ClampSigned(static_cast<int32_t>(p) - 5 * static_cast<int32_t>(r + k), 100);
    const uint32_t r2 = Draw(11);
    const uint32_t tourism = GetFacilityStageOfRanch(GetRanchFacilityH, DamRanch(dam));
    sheet->popularity = MinUint(100, lowered + (r2 + 10) * tourism);
}

void SetPictureVariant2(FoalSheet* sheet) {
    // Stamina of 80 and up gives 2, 21 to 79 gives 1, and 20 or less gives 0.
    sheet->pictureVariant2 = sheet->stamina >= 80 ? 2 : sheet->stamina > 20 ? 1 : 0;
}

uint32_t ComputeFoalValueCode(const FoalSheet& sheet, const ParentInfo& sire, const ParentInfo& dam) {
    // A fee field of 100 and a value code of 50 make d = 200. Four fifths of it, 160, are certain
    // and the draw adds 0 to 39; a popularity of 40 then adds 10.
    const uint32_t d = (3 * GetStallionFeeField(sire.id) + 2 * GetBroodmareValueCode(dam.id)) / 2;
    return Draw(d / 5) + 4 * d / 5 + sheet.popularity / 4;
}

// Both ids on the sheet must already name the foal's records. Apart from speed the values are
// written as they stand, so the earlier steps must have kept them in range. The pedigree line
// results stay behind on the sheet.
void StoreFoalSheet(const FoalSheet& sheet) {
    const uint32_t a = sheet.abilityId, y = sheet.youngHorseId;
    SetAbilitySpeed(a, MaxUint(1, MinUint(100, sheet.speed)));
    SetAbilityStamina(a, sheet.stamina);
    SetAbilityHealth2(a, sheet.health2);
    SetAbilityTemper1(a, sheet.temper1);
    SetAbilityHealth1(a, sheet.health1);
    SetAbilityFlexibility1(a, sheet.flexibility1);
    SetAbilityFlexibility2(a, sheet.flexibility2);
    SetAbilityGuts1(a, sheet.guts1);
    SetAbilityGuts2(a, sheet.guts2);
    SetAbilityTemper2(a, sheet.temper2);
    SetAbilitySurface(a, sheet.surface);
    SetAbilityGrowthType(a, sheet.growthType);
    SetAbilityGrowthPersistence(a, sheet.growthPersistence);
    SetAbilityCoatColour(a, sheet.coat);
    SetAbilityFaceMark(a, sheet.faceMark);
    for (uint32_t leg = 0; leg < 4; ++leg) SetAbilityLegMark(a, leg, (sheet.legMarks >> leg) & 1);
    SetYoungHorseAge(y, 0);
    SetYoungHorseGrowthReserve(y, sheet.growthReserve);
    SetYoungHorsePictureVariant1(y, sheet.pictureVariant1);
    SetYoungHorsePictureVariant2(y, sheet.pictureVariant2);
    SetYoungHorsePopularity(y, sheet.popularity);
    SetYoungHorseRunnerCodeC(y, sheet.runnerCodeC);
    SetYoungHorseRunnerCodeA(y, sheet.runnerCodeA);
    SetYoungHorseRunnerCodeB(y, sheet.runnerCodeB);
    SetYoungHorseExtraFlag(y, sheet.extraFlag);
    SetYoungHorseFlag3(y, sheet.flag3);
    SetYoungHorseFlag4(y, sheet.flag4);
}

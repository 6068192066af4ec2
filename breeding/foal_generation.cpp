// The births of the year.
#include "breeding/foal_generation.h"

#include "breeding/birth_reports.h"
#include "breeding/foal_crop.h"
#include "breeding/foal_inheritance.h"
#include "breeding/foal_sheet.h"
#include "breeding/further_pedigree_effects.h"
#include "breeding/inbreeding_effects.h"
#include "breeding/mating_services.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "framework/memory.h"
#include "framework/numbers.h"

namespace {

constexpr uint32_t kMaxFoalCount = 15;     // a mare's foal count stops here
constexpr uint32_t kMaxValueCode = 999;
constexpr uint32_t kPictureIndexes = 15;
constexpr uint32_t kFirstForeignArea = 7;  // areas 7-12 are abroad: countries 1-6

// The owner of each ranch: owners 0-237 in use with a ranch, the first one found when two name the
// same ranch; 238 for a ranch nobody owns.
struct RanchOwners {
    uint16_t owner[kRanchCount];

    RanchOwners() {
        // Every entry starts at kOwnerCount (238), which below means "no owner found yet", so an
        // owner with a higher id never replaces the one already entered.
        for (uint16_t& o : owner) o = static_cast<uint16_t>(kOwnerCount);
        for (uint32_t id = 0; id < kOwnerCount; ++id) {
            if (IsOwnerSlotEmpty(id)) continue;
            const uint32_t ranch = GetOwnerRanch(id);
            if (ranch < kRanchCount && owner[ranch] == kOwnerCount) owner[ranch] = static_cast<uint16_t>(id);
        }
    }
    uint32_t Of(uint32_t ranch) const { return ranch < kRanchCount ? owner[ranch] : kOwnerCount; }
};

// The free slots of one table, ascending, ended by the table's "none" id, handed out one by one.
class FreeList {
public:
    // `ids` must hold capacity + 1 entries: up to `capacity` ids are stored and the end mark goes
    // after the last one. With capacity 0 only ids[0] is written. The list is taken once; slots
    // filled or freed later don't change it.
    FreeList(uint16_t* ids, uint32_t capacity, uint32_t none, int (*isFree)(uint32_t))
        : ids_(ids), none_(none) {
        uint32_t n = 0;
        for (uint32_t id = 0; id < none && n < capacity; ++id) {
            if (isFree(id)) ids_[n++] = static_cast<uint16_t>(id);
        }
        ids_[n] = static_cast<uint16_t>(none);
    }
    bool HasNext() const { return ids_[next_] != none_; }
    // Call only after HasNext() has returned true. At the end mark it would hand out the "none" id
    // and step past the end of the list.
    uint32_t Take() { return ids_[next_++]; }
    // Ends the list after the ids handed out.
    void EndAfterTaken() { ids_[next_] = static_cast<uint16_t>(none_); }

private:
    uint16_t* ids_;
    uint32_t none_;
    uint32_t next_ = 0;
};

// Writes straight to the two records named by the sheet, so BearFoal must have cleared them first.
// Outside versus mode a foal born away from the player's ranch gets owner 238, even when its ranch
// has an owner.
void PlaceFoal(const FoalSheet& sheet, uint32_t ranch, const RanchOwners& owners) {
    const uint32_t y = sheet.youngHorseId, a = sheet.abilityId;
    SetAbilityRanch(a, ranch);
    SetYoungHorseRanch(y, ranch);
    const uint32_t owner = owners.Of(ranch);
    if (owner == kOwnerPlayer) {
        SetYoungHorseOwner(y, kOwnerPlayer);
        SetYoungHorseAcquisition(y, 1);
        AllocYoungNote(y);
    } else if (g_OwnerVersusMode) {
        SetYoungHorseOwner(y, owner);
        SetYoungHorseAcquisition(y, 1);
    } else {
        SetYoungHorseOwner(y, kOwnerCount);
        SetYoungHorseAcquisition(y, 0);
    }
    SetYoungHorsePictureIndex(y, RandomBelow(kPictureIndexes));
    SetYoungHorsePrice(y, 0);
    SetYoungHorseFormCap(y, 0);
    const uint32_t area = ranch < kRanchCount ? GetRanchArea(ranch) : 0;
    // Area 7 gives 7 - 6 = country 1 and area 12 gives country 6; areas below 7, and a ranch
    // number out of range, give 0.
    const uint32_t country = area >= kFirstForeignArea ? area - (kFirstForeignArea - 1) : 0;
    SetAbilityCountry(a, country);
    SetYoungHorseCountry(y, country);
}

// One birth: the mare's foal by the stallion, in the two slots given.
void BearFoal(uint32_t broodmare, uint32_t stallion, uint32_t youngHorse, uint32_t ability,
              const RanchOwners& owners) {
    ParentInfo sire, dam;
    FillMatingParents(&sire, &dam, stallion, broodmare);
    MatingEffects effects;
    FoalSheet sheet;
    sheet.youngHorseId = static_cast<uint16_t>(youngHorse);
    sheet.abilityId = static_cast<uint16_t>(ability);

    uint16_t pair[kPairListEntries];
    BuildPairList(sire.registryId, dam.registryId, pair);
    int32_t sides[2];
    SumAncestorFactorsWeighted(pair, sides);
    // A negative sum counts as 0 and the added 1 keeps each weight at 1 or more: sides of -3 and 4
    // give weights 1 and 5. Both must be set before the inheritance steps, which are passed these
    // parents.
    sire.weight = static_cast<uint32_t>(MaxInt(sides[0], 0)) + 1;
    dam.weight = static_cast<uint32_t>(MaxInt(sides[1], 0)) + 1;

    // Clearing comes before any setter for the new slots; done later it would wipe what the birth
    // has already written, such as the link to the ability record.
    ClearYoungHorse(youngHorse);
    ClearAbilityEntry(ability);
    SetYoungHorseAbilityId(youngHorse, ability);

    const uint32_t ranch = GetBroodmareRanch(broodmare);
    InheritBaseAbilities(&sheet, sire, dam, nullptr);
    InheritSubAbilities(&sheet, sire, dam);
    InheritGrowthType(&sheet, sire, dam);
    InheritCoatColour(&sheet, sire, dam);
    InheritLegMarks(&sheet, sire, dam);
    InheritFaceMark(&sheet, sire, dam);
    InheritPictureVariant1(&sheet, sire, dam);
    InheritExtraFlags(&sheet, sire, dam);
    DrawRunnerCodes(&sheet, ranch);
    ComputeFoalPopularity(&sheet, sire, dam);
    SetPictureVariant2(&sheet);

    SetYoungHorseSire(youngHorse, stallion);
    SetYoungHorseDam(youngHorse, broodmare);
    IncStallionFoalsThisYear(stallion);
    SetBroodmareFoalCount(broodmare, MinUint(kMaxFoalCount, GetBroodmareFoalCount(broodmare) + 1));

    PlaceFoal(sheet, ranch, owners);
    // The value code is worked out before the pedigree effects below, so it rests on the inherited
    // sheet alone.
    SetYoungHorseValueCode(youngHorse, MinUint(kMaxValueCode, ComputeFoalValueCode(sheet, sire, dam)));
    SetBroodmarePregnancy(broodmare, 0);
    SetBroodmareMate(broodmare, kStallionNone);

    // The order matters: the result of the line cross goes into the inbreeding search, and the
    // outcross bonus is given only when that search returns 0. The sheet is stored after all of
    // them, so that their changes reach the tables, and the birth report comes after that.
    ApplyLineShareEffect(&sheet, &effects, stallion, broodmare, nullptr);
    const uint32_t crossed = ApplyLineCross(&sheet, &effects, stallion, broodmare, nullptr);
    if (FindFoalInbreeding(&sheet, &effects, pair, crossed) == 0) ApplyOutcrossBonus(&sheet, &effects);
    ApplyFurtherPedigreeEffects(&sheet, &effects, pair, sire, dam, ranch, 0, nullptr);
    StoreFoalSheet(sheet);
    if (!g_OwnerVersusMode) ReportPlayerRanchBirth(sheet);
}

}  // namespace

void ClearStallionMatingCounts() {
    for (uint32_t id = 0; id < kStallionNone; ++id) SetStallionMatingsThisYear(id, 0);
}

void GenerateFoals() {
    // The global list serves twice: here it is filled with the free slots, and after the births it
    // is cut down to this year's foals. One entry is held back for the end mark.
    FreeList youngHorses(g_YoungHorseIdList, kYoungHorseIdListEntries - 1, kYoungHorseNone, IsYoungHorseSlotFree);
    // Room for as many ability records as there are young-horse slots; without the room the list
    // is empty and nobody foals.
    SubHeapBuffer abilityBuffer(g_WorkHeap, kYoungHorseIdListEntries * sizeof(uint16_t));
    // One entry is enough, as a list of capacity 0 stores nothing but its end mark.
    uint16_t noRoom[1];
    uint16_t* abilityIds = abilityBuffer.Data() != nullptr ? abilityBuffer.As<uint16_t>() : noRoom;
    FreeList abilities(abilityIds, abilityBuffer.Data() != nullptr ? kYoungHorseIdListEntries - 1 : 0, kAbilityNone,
                       IsAbilitySlotFree);
    RefreshSireLineShares();
    const RanchOwners owners;

    for (uint32_t mare = 0; mare < kBroodmareNone; ++mare) {
        // Skipped mares keep their foaled flag as it was; every other mare has hers set to 0 or 1
        // below.
        if (IsBroodmareSlotFree(mare) || IsBroodmareOutOfBreeding(mare)) continue;
        if (GetBroodmarePregnancy(mare) != 1) {
            SetBroodmareHasFoaled(mare, 0);
            continue;
        }
        const uint32_t stallion = GetBroodmareMate(mare);
        if (stallion >= kStallionNone) {
            // In foal to nobody the table knows: no foal, and she stays in foal.
            SetBroodmareHasFoaled(mare, 1);
            continue;
        }
        // Both lists are checked before either is drawn from, so a shortage in one never uses up a
        // slot of the other. The loop goes on, because the remaining mares still need their flags
        // set.
        if (!youngHorses.HasNext() || !abilities.HasNext()) {
            // No slot left for a foal: she stays in foal to her stallion.
            SetBroodmareHasFoaled(mare, 0);
            continue;
        }
        SetBroodmareHasFoaled(mare, 1);
        const uint32_t youngHorse = youngHorses.Take();
        BearFoal(mare, stallion, youngHorse, abilities.Take(), owners);
    }
    // Must come before the crop steps: they read the list up to its end mark and would otherwise
    // treat the unused free slots as foals.
    youngHorses.EndAfterTaken();
    abilities.EndAfterTaken();

    if (!g_OwnerVersusMode) {
        BalanceCropStaminaAndTraits(g_YoungHorseIdList);
        BalanceCropSpeed(g_YoungHorseIdList);
        BalanceCropGrowthTypes(g_YoungHorseIdList);
    }
    // Runs after the stamina balancing because the distance codes depend on stamina. The sexes
    // alternate along the speed order, so they are dealt after the speeds. Both steps also run in
    // versus mode, on the speeds and stamina as born.
    RecomputeCropDistances(g_YoungHorseIdList);
    DealCropStrengthAndSex(g_YoungHorseIdList);
    ClearStallionMatingCounts();
    ClearSireLineShares();
    if (!g_OwnerVersusMode) TrainManagerOnPlayerFoals();
    // Gives the block back before the foal report instead of at the end of the function, so the
    // work heap has that room again while the report runs. `abilities` still points into the block
    // and must not be used from here on.
    abilityBuffer.Release();
    if (!g_OwnerVersusMode) ReportPlayerFoals();
}

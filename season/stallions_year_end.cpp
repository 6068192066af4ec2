// The stallions' year end: ageing and pensioning, the number of colts each region needs, their
// choice and the stallion records made for them.
#include "season/stallions_year_end.h"

#include <algorithm>
#include <vector>

#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "framework/numbers.h"
#include "season/racehorse_retirements.h"
#include "season/sire_line_placement.h"
#include "season/stud_registration.h"
#include "season/year_end_sorting.h"

namespace {

// Carries the stallions through the year end and restocks the studs. One pass lists the stallions
// that leave, pensions others and raises the stud counters of the rest. The other counts the
// active stallions per region, scores each id group's retiring colts against that count, marks the
// chosen ones and only then makes their stallion records one by one. The shared g_Counts holds the
// ranch occupancy and the line branches in use; it must be filled before the first stallion is
// made, and each one made updates it for the next.
constexpr uint32_t kStallionsYearEndRemovalAge = 31;
constexpr uint32_t kPensionAge = 23;
constexpr uint32_t kStallionsYearEndNewlyPensioned = 2;
constexpr uint32_t kActive = 0;
constexpr uint32_t kOldAge = 17;
constexpr uint32_t kCheapFee = 100;
constexpr uint32_t kFewMatings = 3;
constexpr uint32_t kStallionsYearEndRetiring = 1;
constexpr uint32_t kStallionsYearEndToStud = 2;
constexpr uint32_t kMale = 0;
constexpr uint32_t kStallionsYearEndPlayerRanch = 41;
constexpr uint32_t kGroups = 3;
constexpr uint32_t kCountedLines = 100;
constexpr uint32_t kMinStudScore = 100;
constexpr uint32_t kMaxLineStallions = 20;
constexpr uint32_t kFullStud = 10;
constexpr uint32_t kStallionPlaces = 150;
constexpr uint32_t kNotableWins = 4;

// Group j of the retiring colts is the id range j; its stallions stand in region j.
uint32_t GroupOfRacehorse(uint32_t h) {
    // The detailed domestic test comes first; the other ids are split by range. Ids from
    // kRacehorseLightFirst up give kGroups, which callers treat as belonging to no group.
    return IsDetailedDomesticId(h) ? 0 : h < kRacehorseSecondOverseasFirst ? 1 : h < kRacehorseLightFirst ? 2 : kGroups;
}

// Each group other than 0 and 1 falls through to the European test, so callers must pass 0 to 2.
bool IsGroupRanch(uint32_t group, uint32_t ranch) {
    if (group == 0) return IsDomesticDetailedRanch(ranch) != 0;
    if (group == 1) return IsAmericanStudRanch(ranch) != 0;
    return IsEuropeanStudRanch(ranch) != 0;
}

// What the year's new stallions are placed by: the counts of step 5, raised as stallions are made.
struct StudCounts {
    // Active stallions only; pensioned ones take no place at a ranch.
    uint32_t perRanch[kRanchCount] = {};
    uint32_t domestic = 0;
    uint32_t facilitySum[kGroups] = {};
    // Indexed by line branch. Entry 0 stands for having no branch and is never handed out.
    bool branches[kLineBranches] = {};
};
StudCounts g_Counts;

// The state is not tested here, so a pensioned stallion still keeps his branch from being given to
// a new line.
void MarkBranchesInUse(StudCounts& counts) {
    std::fill(std::begin(counts.branches), std::end(counts.branches), false);
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s)) continue;
        const uint32_t branch = GetRegistryLineBranch(GetStallionRegistryId(s));
        if (branch < kLineBranches) counts.branches[branch] = true;
    }
}

// Rebuilds the figures that ranch choice works with. The facility sums are the denominators of the
// share formulas, so a group without facilities leaves 0 there and the formulas test for it.
void CountStallionsAtRanches(StudCounts& counts) {
    std::fill(std::begin(counts.perRanch), std::end(counts.perRanch), 0u);
    counts.domestic = 0;
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s) || GetStallionState(s) != kActive) continue;
        const uint32_t ranch = GetStallionRanch(s);
        if (ranch >= kRanchCount) continue;
        ++counts.perRanch[ranch];
        if (IsDomesticRanch(ranch)) ++counts.domestic;
    }
    for (uint32_t g = 0; g < kGroups; ++g) {
        counts.facilitySum[g] = 0;
        for (uint32_t r = 0; r < kRanchCount; ++r) {
            if (IsGroupRanch(g, r)) counts.facilitySum[g] += GetRanchFacilityF(r);
        }
    }
}

// Leaving the active state takes him out of the region, line and ranch counts. Both counters
// restart at 0 and are raised again by RetireOldStallions in later years, so from then on they run
// from the pensioning.
void PensionStallion(uint32_t s) {
    SetStallionState(s, kStallionsYearEndNewlyPensioned);
    SetStallionStudYears(s, 0);
    SetStallionYearsAtRanch(s, 0);
    MarkPensionedInSireTree(s);
}

bool IsOpenStud(uint32_t ranch) {
    return IsRanchSlotFree(ranch) == 0 && !IsPlayerRanch(ranch) && !IsRanchTemplate(ranch) && GetRanchFacilityF(ranch) != 0;
}

// Keeps the better of two candidates; an equal one wins half of the time.
void Prefer(uint32_t& best, uint32_t& bestKey, uint32_t ranch, uint32_t key, bool higherWins) {
    // A best of kRanchCount means no candidate yet, so the first always wins, whatever its key.
    // Ties are settled pair by pair, which favours later ranches: of three equal ones the last
    // ends with a chance of 1/2, the other two with 1/4 each.
    const bool better = best >= kRanchCount || (higherWins ? key > bestKey : key < bestKey);
    if (better || (key == bestKey && ChancePercent(50))) {
        best = ranch;
        bestKey = key;
    }
}

// Returns kRanchCount when no ranch qualifies. With openOnly unset, neither the limit of ten
// stallions nor the state of the ranch counts.
uint32_t FewestStallionsRanch(uint32_t group, bool openOnly) {
    uint32_t best = kRanchCount, bestKey = 0;
    for (uint32_t r = 0; r < kRanchCount; ++r) {
        if (!IsGroupRanch(group, r)) continue;
        if (openOnly && (!IsOpenStud(r) || g_Counts.perRanch[r] >= kFullStud)) continue;
        Prefer(best, bestKey, r, g_Counts.perRanch[r], false);
    }
    return best;
}

uint32_t MostFreeDomesticRanch() {
    uint32_t best = kRanchCount, bestKey = 0;
    const uint32_t sum = g_Counts.facilitySum[0];
    for (uint32_t r = 0; r < kRanchCount; ++r) {
        if (!IsDomesticDetailedRanch(r) || !IsOpenStud(r)) continue;
        // A ranch's fair part of the domestic stallions. With 120 stallions and a facility of 5
        // out of a sum of 100 it is 6 places; if 4 stand there, 2 are free.
        const uint32_t places = sum == 0 ? 0 : g_Counts.domestic * GetRanchFacilityF(r) / sum;
        // Stops at 0 instead of wrapping, so overfull ranches tie at 0 and one can still be
        // chosen.
        const uint32_t free = places > g_Counts.perRanch[r] ? places - g_Counts.perRanch[r] : 0;
        Prefer(best, bestKey, r, free, true);
    }
    return best;
}

// Tries the import pool, the player's ranch, the owner's own ranch, the emptiest open stud and
// last a fallback for the group. A result of kRanchCount or more tells the caller to give the
// stallion up.
uint32_t ChooseStallionRanch(uint32_t h, uint32_t stallion, int toPool) {
    if (toPool) return kRanchImportPool;
    if (IsPlayerHorse(h) || IsPartnerOwnedHorse(h)) return kStallionsYearEndPlayerRanch;
    const uint32_t group = GroupOfRacehorse(h);
    if (group >= kGroups) return kRanchCount;
    const uint32_t owner = GetHorseOwner(h);
    const uint32_t ownerRanch = owner < kOwnerCount && HasOwnerRanch(owner) ? GetOwnerRanch(owner) : kRanchCount;
    if (ownerRanch < kRanchCount && GetRanchFacilityF(ownerRanch) != 0) {
        const uint32_t sum = g_Counts.facilitySum[group];
        // The owner's part of 150 places: a facility of 4 in a sum of 60 gives 10. The test below
        // accepts equality, so with 10 already there he still goes in as the eleventh.
        const uint32_t share = sum == 0 ? 0 : kStallionPlaces * GetRanchFacilityF(ownerRanch) / sum;
        const int32_t lineShare = static_cast<int32_t>(GetSireLineShare(0, GetStallionLine(stallion)));
        // Line and taste are read from the new stallion's own record, so it must be filled before
        // this call.
        if (share >= g_Counts.perRanch[ownerRanch] && IsStallionToOwnerTaste(owner, stallion, lineShare)) {
            return ownerRanch;
        }
    }
    uint32_t ranch = FewestStallionsRanch(group, true);
    if (ranch < kRanchCount) return ranch;
    // Reached only when no open stud of the group has fewer than ten stallions. The limit is
    // dropped here, and for group 1 the open-stud test as well.
    if (group == 0) ranch = MostFreeDomesticRanch();
    if (group == 1) ranch = FewestStallionsRanch(1, false);
    if (group == 2) {
        const uint32_t location = GetHorseStableLocation(h);
        // Stable locations 3, 4 and 5 lead to ranches 45, 46 and 47; other locations leave the
        // choice to the owner's ranch below, if he has one.
        if (location >= 3 && location <= 5) ranch = 45 + (location - 3);
    }
    return ranch < kRanchCount ? ranch : ownerRanch;
}

}  // namespace

// The intake falls as the region fills. In group 0, 100 stallions give 40 / 10 + 6 = 10 colts, 50
// or fewer give the cap of 15, 165 give 6 - 2 = 4 and 200 give none. Groups 1 and 2 do the same
// around 60 in steps of 6: 42 stallions give 8 colts, 90 give none.
uint32_t CountColtsToStud(uint32_t group, uint32_t c) {
    if (group == 0) {
        if (c < 140) return std::min<uint32_t>((140 - c) / 10 + 6, 15);
        const uint32_t less = (c - 140) / 10;
        return less < 6 ? 6 - less : 0;
    }
    if (c < 60) return std::min<uint32_t>((60 - c) / 6 + 5, 10);
    const uint32_t less = (c - 60) / 6;
    return less < 5 ? 5 - less : 0;
}

uint32_t ComputeStallionScore(uint32_t racehorse, uint32_t majorWins, uint32_t gradedWins, uint32_t popularity,
                              uint32_t lineStallions, bool players, uint32_t classEarnings) {
    uint32_t score = majorWins * 40 + gradedWins * 10 + popularity / 10;
    // Rare lines are favoured, and 0 and 1 share a case so that nothing is divided by zero. A line
    // with at most one stallion brings 150, enough alone to pass kMinStudScore; one with three
    // brings 50.
    score += lineStallions <= 1 ? 150 : 150 / lineStallions;
    if (IsDetailedDomesticId(racehorse)) score += (players ? 20 : 0) + classEarnings / 200;
    return score;
}

uint32_t ComputeStallionFeeField(uint32_t racehorse, uint32_t classEarnings, uint32_t popularity, uint32_t majorWins) {
    // Earnings of 60000, popularity 50 and 3 major wins give 4 + 5 + 6 + 1 = 16. Other horses are
    // priced by major wins alone, from 10 up to 40.
    if (IsDetailedDomesticId(racehorse)) return std::min<uint32_t>(30, classEarnings / 15000 + popularity / 10 + majorWins * 2 + 1);
    return std::min<uint32_t>(40, majorWins * 2 + 10);
}

uint32_t TakeLowestFreeBranch(bool* marked) {
    // Starts at 1 because a branch of 0 is read as none when a son looks up his sire's.
    for (uint32_t b = 1; b < kLineBranches; ++b) {
        if (!marked[b]) {
            marked[b] = true;
            return b;
        }
    }
    return 0;
}

// Two passes: the first goes by age alone, the second compares the stallions still active. The
// caller's list needs room for each listed stallion and the end mark.
void RetireOldStallions(uint16_t* leaving) {
    uint32_t listed = 0;
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s)) continue;
        const uint32_t age = GetStallionAge(s);
        // Ages are matched exactly, so those of 24 to 30 reach the last branch and only have their
        // counters raised.
        if (age == kStallionsYearEndRemovalAge) {
            leaving[listed++] = static_cast<uint16_t>(s);
        } else if (age == kPensionAge) {
            PensionStallion(s);
        } else {
            IncStallionStudYears(s);
            IncStallionYearsAtRanch(s);
        }
    }
    leaving[listed] = static_cast<uint16_t>(kStallionNone);

    std::vector<uint16_t> active;
    std::vector<uint32_t> keys;
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s) || GetStallionState(s) != kActive) continue;
        active.push_back(static_cast<uint16_t>(s));
        // Region in the high half and age in the low half: region 1 at age 18 gives 65554. One
        // sort thus groups by region and orders by age within it.
        keys.push_back(GetStallionRegion(s) * 65536 + GetStallionAge(s));
    }
    // The loops below rely on ids and keys moving together, with the oldest of a region first.
    SortIdsByKey(keys.data(), active.data(), static_cast<uint32_t>(active.size()), true, true);
    for (size_t i = 0; i < active.size(); ++i) {
        const uint32_t s = active[i];
        const uint32_t age = keys[i] & 0xFFFF;
        if (age < kOldAge || GetStallionStudFee(s) > kCheapFee || GetStallionMatingsThisYear(s) >= kFewMatings) continue;
        for (size_t j = i + 1; j < active.size() && keys[j] >> 16 == keys[i] >> 16; ++j) {
            // Only a strictly younger stallion of the same line counts. As the walk goes from old
            // to young, the one found has not been pensioned yet, so the youngest of a line in a
            // region always stays.
            if ((keys[j] & 0xFFFF) < age && GetStallionLine(active[j]) == GetStallionLine(s)) {
                PensionStallion(s);
                break;
            }
        }
    }
}

void RetiredColtsToStud(const uint16_t* retiring) {
    MarkBranchesInUse(g_Counts);
    uint32_t regionCount[kGroups] = {};
    std::vector<uint32_t> lineCount(kGroups * kCountedLines, 0);
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s) || GetStallionState(s) != kActive) continue;
        const uint32_t region = GetStallionRegion(s);
        if (region >= kGroups) continue;
        ++regionCount[region];
        const uint32_t line = GetStallionLine(s);
        if (line < kCountedLines) ++lineCount[region * kCountedLines + line];
    }
    // Lines from kCountedLines up are not counted and read as 0, so their colts get the full
    // rarity bonus and never meet the line limit.
    auto lineStallions = [&](uint32_t region, uint32_t line) {
        return line < kCountedLines ? lineCount[region * kCountedLines + line] : 0u;
    };

    std::vector<uint16_t> colts;
    for (uint32_t i = 0; i < kRetiringListCapacity && retiring[i] < kRacehorseNone; ++i) {
        if (GetHorseSex(retiring[i]) == kMale && GroupOfRacehorse(retiring[i]) < kGroups) colts.push_back(retiring[i]);
    }
    for (uint32_t g = 0; g < kGroups; ++g) {
        // The group number doubles as the region number. The counts are not raised as colts are
        // picked, so several of one line can be taken in the same year.
        const uint32_t n = CountColtsToStud(g, regionCount[g]);
        if (n == 0) continue;
        std::vector<uint16_t> group;
        std::vector<uint32_t> scores;
        for (const uint16_t h : colts) {
            if (GroupOfRacehorse(h) != g) continue;
            group.push_back(h);
            scores.push_back(ComputeStallionScore(h, GetHorseMajorWins(h), CountGradedWins(h), GetHorsePopularity(h),
                                                  lineStallions(g, GetHorseSireLine(h)), IsPlayerHorse(h) != 0,
                                                  GetHorseCurrentClassEarnings(h)));
        }
        SortIdsByKey(scores.data(), group.data(), static_cast<uint32_t>(group.size()), true, true);
        uint32_t taken = 0;
        // The scores fall along the list, so the first one under 100 ends the group.
        for (size_t i = 0; i < group.size() && taken < n && scores[i] >= kMinStudScore; ++i) {
            // Passed over without using up a place, so the next best colt moves up.
            if (lineStallions(g, GetHorseSireLine(group[i])) > kMaxLineStallions) continue;
            SetHorseRetireState(group[i], kStallionsYearEndToStud);
            ++taken;
        }
    }

    // Must come before the first stallion is made, since ranch choice reads these counts.
    CountStallionsAtRanches(g_Counts);
    for (const uint16_t h : colts) {
        if (GetHorseRetireState(h) == kStallionsYearEndToStud) CreateStallionFromRacehorse(h, GetHorseMiscFlag(h) != 0);
    }
}

// Takes the two slots, fills both records, and only then seeks a ranch, because that choice reads
// them. Until a ranch is found everything can still be undone.
void CreateStallionFromRacehorse(uint32_t racehorse, int toPool) {
    const uint32_t h = racehorse;
    const uint32_t reg = FindFreeRegistryId();
    const uint32_t stallion = FindFreeStallionSlot();
    if (reg >= kRegistryNone || stallion >= kStallionNone) {
        // No room: he retires like any other, and his ability record goes with him.
        SetHorseRetireState(h, kStallionsYearEndRetiring);
        return;
    }
    ClearRegistryEntry(reg);
    ClearStallion(stallion);
    RegisterRetiredRacehorse(reg, h);
    SetStallionRegistryId(stallion, reg);
    // He keeps the racehorse's ability record, which is later changed in place.
    SetStallionAbilityId(stallion, GetHorseAbilityId(h));

    SetStallionAge(stallion, GetHorseAge(h));
    SetStallionPictureVariant1(stallion, GetHorsePictureVariant1(h));
    SetStallionPictureVariant2(stallion, GetHorsePictureVariant2(h));
    SetStallionPictureIndex(stallion, GetHorsePictureIndex(h));
    uint16_t wins[kNotableWins];
    // Places without a graded win keep 0xFFFF, the mark of an empty one.
    std::fill(std::begin(wins), std::end(wins), static_cast<uint16_t>(0xFFFF));
    uint32_t starts = 0;
    const uint32_t won = ListHorseGradedWins(h, kNotableWins, wins, &starts, nullptr, nullptr, 0);
    for (uint32_t k = 0; k < kNotableWins; ++k) SetStallionMainWin(stallion, k, wins[k]);
    SetStallionStarts(stallion, starts);
    SetStallionWins(stallion, won);
    SetStallionBigWins(stallion, GetHorseMajorWins(h));
    SetStallionFeeField(stallion, ComputeStallionFeeField(h, GetHorseCurrentClassEarnings(h), GetHorsePopularity(h),
                                                          GetHorseMajorWins(h)));
    SetStallionPopularity(stallion, GetHorsePopularity(h) / 2);

    const uint32_t ranch = ChooseStallionRanch(h, stallion, toPool);
    if (ranch >= kRanchCount) {
        // A stallion with no ranch to stand at is not made: the entries taken go back unused.
        ClearStallion(stallion);
        ClearRegistryEntry(reg);
        SetHorseRetireState(h, kStallionsYearEndRetiring);
        return;
    }
    SetStallionRanch(stallion, ranch);
    // Raised at once, so the next colt sees this ranch one fuller.
    ++g_Counts.perRanch[ranch];
    if (IsDomesticRanch(ranch)) ++g_Counts.domestic;

    const uint32_t sire = GetHorseSire(h);
    if (sire < kStallionNone) IncStallionSonsAtStud(sire);
    const uint32_t sireBranch = sire < kStallionNone ? GetRegistryLineBranch(GetStallionRegistryId(sire)) : 0;
    // A son carries on his sire's branch. Without a known sire, or with one that has no branch, he
    // opens the lowest free one, marked at once so that the next colt gets another.
    SetRegistryLineBranch(reg, sireBranch != 0 ? sireBranch : TakeLowestFreeBranch(g_Counts.branches));

    // Done only once the ranch is certain, as a colt turned away must keep his ability unchanged.
    AdjustNewStudAbility(reg, GetHorseAbilityId(h));
    PlaceInSireLine(reg, IsPlayerHorse(h) != 0 ? 1 : 0);
}

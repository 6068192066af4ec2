// Collecting, ordering and numbering a race's candidates.
#include "info/race_candidates.h"

#include <algorithm>

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

// Builds the ordered list of horses that a race could draw its field from. CollectRaceCandidates
// fills parallel arrays, either from this week's entry list or by going through the racehorses'
// next races, gives each horse a 32-bit priority key, sorts, zeroes the keys of horses over a cap,
// sorts again, and then walks the result once to hand out order numbers. In an open race the key
// holds the race right in bit 31, a group in bits 29-30, the qualified mark in bit 28 and the
// capped earnings below, so one unsigned comparison settles them in that order.
constexpr uint32_t kEntrantPrizeCap = (1u << 24) - 1;
constexpr uint32_t kEntrantQualifiedBit = 1u << 28;
constexpr uint32_t kEntrantHolderBit = 1u << 31;
// Leaves out the holder and group bits, so the numbering compares home horses by the qualified bit
// and the capped prize alone.
constexpr uint32_t kEntrantMaskedKey = kEntrantQualifiedBit | kEntrantPrizeCap;
constexpr uint32_t kEntrantLastWord = 14999;
constexpr uint32_t kEntrantNoGroup = 5;
// The slot of the one trial-gated race that keeps three foreign-bred horses.
constexpr uint16_t kEntrantThreeForeignSlot = 0xAA68;

// Groups 1 to 3 fill bits 29 and 30; a group of 4 would run into the holder bit.
uint32_t EntrantGroup(uint32_t g) { return g << 29; }

bool EntrantHasRaceRightOf(uint32_t group, uint32_t horse) {
    switch (group) {
        case 0: return HasRaceRight0(horse) != 0;
        case 1: return HasRaceRight1(horse) != 0;
        case 2: return HasRaceRight2(horse) != 0;
        case 3: return HasRaceRight3(horse) != 0;
        default: return false;
    }
}

void EntrantSortByKey(RaceCandidates& c, uint32_t count) {
    if (count < 2) return;
    // Candidates and jockeys move along with their keys. The numbers stay out of the sort because
    // they are filled in after the last one.
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(c.keys, c.candidates, c.jockeys, static_cast<int32_t>(count), 0,
                                                  CompareKeys, c.pump ? 1 : 0);
}

}  // namespace

// Each word takes 14 bits, enough for 14999 since 2^14 is 16384, so the pair stays below bit 28.
// Words 10 and 200 give 14989 and 14799: the lower id makes the larger part.
uint32_t EntrantNamePart(uint32_t horse) {
    const uint32_t first = SubtractToZero(kEntrantLastWord, GetHorseNameWord(horse, 0));
    const uint32_t second = SubtractToZero(kEntrantLastWord, GetHorseNameWord(horse, 1));
    return (first << 14) | second;
}

uint32_t ComputeEntrantKeyMain(uint32_t horse, uint16_t code, uint32_t yearsAhead, uint32_t weekOfYear) {
    // Horses from abroad take group 2 or 3 and so sort above the home horses of an open race,
    // whose keys start from group 1.
    if (!IsDomesticId(horse)) return EntrantGroup(IsRegionalId(horse) ? 2 : 3) | EntrantNamePart(horse);
    uint32_t key = EntrantGroup(1);
    const uint32_t race = GetRaceIndexFromCode(code);
    auto earnings = [&] { return std::min(kEntrantPrizeCap, GetHorseClassEarningsAt(horse, yearsAhead, weekOfYear)); };
    bool fixed = true, qualified = false;
    if (IsFixedRaceSlotB(code))
        qualified = IsHorseLevel2GradeOne(horse) || IsLastWinWithinYear(horse, code);
    else if (IsFixedRaceSlotC(code))
        qualified = IsGradeOneWinner(horse) || IsLastWinWithinYear(horse, code);
    else if (IsFixedRaceSlotA(code))
        qualified = IsHorseGradedWinner(horse) || HasGradeOnePlaceWithinYear(horse, code);
    else
        fixed = false;
    // The qualified bit outweighs the largest capped prize, 16777215, so a qualified horse without
    // graded prizes still outranks an unqualified one with full earnings.
    if (fixed) return key + (qualified ? kEntrantQualifiedBit + std::min(kEntrantPrizeCap, SumHorseGradedPrizeSince(horse, code)) : earnings());
    if (IsOpenClassRace(race)) return key + earnings();
    // Lower classes: the class level over the name. The sum wraps, so the top three bits hold
    // (level + 1) mod 8 and a level of 7 sorts below every other level.
    const uint32_t level = std::max<uint32_t>(2, GetHorseClassAt(horse, GetCodeType(code), GetCodePeriod(code), GetCodeWeek(code)));
    return key + (level << 29) + EntrantNamePart(horse);
}

// Home horses lead here, then regional ones, then the rest. The earnings are not capped, so they
// must stay below bit 29 to leave the group intact.
uint32_t ComputeEntrantKeyRegional(uint32_t horse) {
    const uint32_t g = IsDomesticId(horse) ? 3 : IsRegionalId(horse) ? 2 : 1;
    return EntrantGroup(g) | GetHorseCurrentClassEarnings(horse);
}

// Home horses lead in name order, as their earnings play no part; the others follow by earnings
// within their group.
uint32_t ComputeEntrantKeyOverseas(uint32_t horse) {
    if (IsDomesticId(horse)) return EntrantGroup(3) | EntrantNamePart(horse);
    return EntrantGroup(IsRegionalId(horse) ? 2 : 1) | GetHorseCurrentClassEarnings(horse);
}

// Needs lists that are already sorted, since the first four home horses met are the ones kept.
// After a true result the order is stale until the caller sorts again.
bool CapHomeHorses(uint32_t count, uint32_t* keys, const uint16_t* candidates) {
    bool zeroed = false;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!IsDomesticId(candidates[i]) || ++seen <= 4) continue;
        keys[i] = 0;
        zeroed = true;
    }
    return zeroed;
}

bool CapForeignBred(uint32_t count, uint32_t* keys, const uint16_t* candidates, uint32_t kept) {
    bool zeroed = false;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The count moves only for foreign-bred horses: with kept at 2, the third one met is the
        // first to lose its key.
        if (!IsForeignBredHorse(candidates[i]) || ++seen <= kept) continue;
        keys[i] = 0;
        zeroed = true;
    }
    return zeroed;
}

bool CapForeignBredA(uint32_t count, uint32_t* keys, const uint16_t* candidates) {
    return CapForeignBred(count, keys, candidates, 2);
}

bool CapForeignBredB(uint32_t count, uint32_t* keys, const uint16_t* candidates, uint16_t code) {
    return CapForeignBred(count, keys, candidates, IsSameRaceSlot(code, kEntrantThreeForeignSlot) ? 3 : 2);
}

uint32_t CollectRaceCandidates(RaceCandidates& c) {
    const uint32_t group = GetSpecialRaceGroup(c.race);
    c.priorityMark = group != 3 && group != kEntrantNoGroup;
    if (c.candidates == nullptr || c.jockeys == nullptr || c.keys == nullptr || c.numbers == nullptr) return 0;
    const uint16_t code = c.code;
    const bool regional = IsRegionalRaceCode(code) != 0;
    const uint32_t type = GetCodeType(code);
    auto keyOf = [&](uint32_t horse, uint32_t yearsAhead, uint32_t weekOfYear) {
        uint32_t key = regional     ? ComputeEntrantKeyRegional(horse)
                       : type <= 2 ? ComputeEntrantKeyMain(horse, code, yearsAhead, weekOfYear)
                                   : ComputeEntrantKeyOverseas(horse);
        if (group != kEntrantNoGroup && EntrantHasRaceRightOf(group, horse) && GetRaceRightTargetRace(group) == c.race) key |= kEntrantHolderBit;
        return key;
    };

    uint32_t count = 0;
    const bool thisWeek = GetCodePeriod(code) == GetPeriod() && GetCodeWeek(code) == GetWeekOfPeriod();
    if (c.mode == 2 || c.mode == 3 || !thisWeek) {
        const uint32_t yearsAhead = IsRaceCodeBeforeToday(code) ? 1 : 0;
        // A period counts as four weeks, so period 5 and week 2 give week 22.
        const uint32_t weekOfYear = GetCodePeriod(code) * 4 + GetCodeWeek(code);
        for (uint32_t horse = 0; horse < kRacehorseCount; ++horse) {
            if (horse < kRacehorseLightFirst && (IsHorseRetiring(horse) || IsHorseAtPasture(horse))) continue;
            const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
            // The age field is stripped from the horse's code only, so c.code must arrive without
            // one or no horse matches.
            if (!IsRaceCodeSet(next) || StripCodeAge(next) != code) continue;
            c.candidates[count] = static_cast<uint16_t>(horse);
            c.jockeys[count] = 0xFFFF;
            c.keys[count] = keyOf(horse, yearsAhead, weekOfYear);
            ++count;
        }
    } else {
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        if (slot < kEntrySlotCount) {
            count = std::min(GetEntryList(slot, nullptr, nullptr), kEntryPlaces);
            for (uint32_t i = 0; i < count; ++i) {
                c.candidates[i] = static_cast<uint16_t>(GetEntryHorse(slot, i));
                c.jockeys[i] = static_cast<uint16_t>(GetEntryJockey(slot, i));
                c.keys[i] = keyOf(c.candidates[i], 0, GetWeekOfYear());
            }
        }
    }
    // The scan can fill kRacehorseCount places, which is why the lists have one more for this end
    // mark.
    c.candidates[count] = kRacehorseNone;

    EntrantSortByKey(c, count);
    bool capped = false;
    if (regional)
        capped = CapHomeHorses(count, c.keys, c.candidates);
    else if (IsTrialGatedSlotA(code))
        capped = CapForeignBredA(count, c.keys, c.candidates);
    else if (IsTrialGatedSlotB(code))
        capped = CapForeignBredB(count, c.keys, c.candidates, code);
    if (capped) EntrantSortByKey(c, count);

    // Home horses with equal masked keys share a number; each race-right holder or horse from
    // abroad ahead of them moves it on by one.
    const bool open = IsOpenClassRace(c.race) != 0;
    // Starts above every masked key, so the first home horse always takes its own index as its
    // number.
    uint32_t last = 0xFFFFFFFFu;
    int32_t p = 0;
    for (uint32_t l = 0; l < count; ++l) {
        c.numbers[l] = -1;
        // A lower class keeps just the three level bits: names still order the rows, but equal
        // levels share a number. The shift also stops a level that reaches bit 31 from passing for
        // a race right.
        const uint32_t k = open ? c.keys[l] : c.keys[l] >> 29;
        if ((k & kEntrantHolderBit) != 0 || !IsDomesticId(c.candidates[l])) {
            ++p;
            continue;
        }
        if (type > 2) continue;
        const uint32_t masked = k & kEntrantMaskedKey;
        // With a horse from abroad first and then home horses with masked keys 900, 900 and 400,
        // the numbers come out as -1, 1, 1 and 3.
        if (masked < last) {
            last = masked;
            p = static_cast<int32_t>(l);
        }
        c.numbers[l] = p;
    }
    return count;
}

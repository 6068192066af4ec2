// The find queries of every table, their flag tests and the random best pick.
#include "database/queries/find_queries.h"

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"

// Searches each table for the ids that pass a query's flag word and optional links, and hands them
// back as a list, a count and one best pick. A public Find function fills in the links it does not
// use with out-of-range values and calls the table's scan; the scan skips free slots, runs the
// flag tests and offers the survivors to a Collector, which asks the callback for a score. Finish
// then ends the list and overwrites the table's best-pick global, even when nothing was found.
// These globals are shared state, so a caller must read its pick before the next search of the
// same table.
uint32_t g_BestRacehorse = kRacehorseNone;
uint32_t g_BestCareerRace = kRaceCodeNone;
uint32_t g_BestStallion = kStallionNone;
uint32_t g_BestBroodmare = kBroodmareNone;
uint32_t g_BestYoungHorse = kYoungHorseNone;
uint32_t g_BestJockey = kJockeyCount;
uint32_t g_BestTrainer = kTrainerCount;
uint32_t g_BestRanch = kRanchCount;
uint32_t g_BestOwner = kOwnerCount;
// Written by both the race slot search and the plan race search, so either one replaces the
// other's pick.
uint32_t g_BestRaceSlot = kRaceCodeNone;
uint32_t g_BestRegistryHorse = kRegistryNone;

namespace {

constexpr uint32_t Bit(uint32_t n) { return 1u << n; }

// The list, the count and the best pick of one query.
class Collector {
public:
    // `room`: the ids the list holds before its end mark; further ids are not listed.
    Collector(uint32_t flags, uint16_t* out, uint32_t none, uint32_t room = 0xFFFFFFFFu)
        : flags_(flags), out_(out), none_(none), best_(none), room_(room) {}

    // Takes an id that passed the tests with its score.
    void Take(uint32_t id, uint32_t score) {
        // Once the list is full, further ids are neither counted nor able to become the best pick,
        // so the count never exceeds the ids listed. The callback has already run for them by
        // then.
        if (count_ >= room_) return;
        // A null list turns the query into a pure count. Table ids and race codes are stored as 16
        // bits.
        if (out_ != nullptr) out_[count_] = static_cast<uint16_t>(id);
        ++count_;
        if ((flags_ & kFindBestPick) == 0) return;
        // Only a strictly higher score wins outright; a tie is settled by a coin toss against the
        // current pick. With three ids tied at the top score, the last is kept with chance 1/2 and
        // the first two with 1/4 each. Without a callback every score is 0, equal to the start
        // value, so the toss alone decides and the pick can stay at the none id.
        if (score > bestScore_) {
            bestScore_ = score;
            best_ = id;
        } else if (score == bestScore_ && ChancePercent(50)) {
            best_ = id;
        }
    }
    // Asks the callback; false when it drops the id.
    bool Offer(uint32_t id, FindCallback callback) {
        // A callback is both filter and score: 0 drops the id, and a larger value makes it a
        // better pick. Without a callback every id is taken with score 0.
        uint32_t score = 0;
        if (callback != nullptr) {
            score = callback(id);
            if (score == 0) return false;
        }
        Take(id, score);
        return true;
    }
    uint32_t Finish(uint32_t* bestGlobal) {
        // The end mark goes behind the last id, so the caller's array needs one entry more than
        // the ids it can receive, and an empty result still writes one entry.
        if (out_ != nullptr) out_[count_] = static_cast<uint16_t>(none_);
        *bestGlobal = best_;
        return count_;
    }

private:
    uint32_t flags_;
    uint16_t* out_;
    // Serves both as the end mark of the list and as the pick when nothing qualifies, so it must
    // lie outside the valid ids.
    uint32_t none_;
    uint32_t best_;
    uint32_t room_;
    // Starts at 0 so that any score a callback can keep, 1 or more, beats it at once.
    uint32_t bestScore_ = 0;
    uint32_t count_ = 0;
};

// A group of n flag bits from topBit downwards, bit topBit - k standing for value index k. The
// group passes when none of its bits is set, or when the bit of the record's index is.
int GroupPasses(uint32_t flags, uint32_t topBit, uint32_t n, int32_t index) {
    // Builds n ones ending at topBit: for topBit 22 and n 3, 7 is shifted left by 20 and covers
    // bits 22, 21 and 20. n must stay below 32 and must not exceed topBit + 1, or the shifts leave
    // the word.
    const uint32_t mask = ((1u << n) - 1u) << (topBit + 1 - n);
    if ((flags & mask) == 0) return 1;
    // An index outside the group fails here, but only after a bit was asked for. The index helpers
    // rely on this when they return -1 for a value that belongs to no group.
    if (index < 0 || static_cast<uint32_t>(index) >= n) return 0;
    // With topBit 22, index 0 looks at bit 22 and index 2 at bit 20.
    return (flags & Bit(topBit - static_cast<uint32_t>(index))) != 0 ? 1 : 0;
}

// Ranch areas grouped as the flag words group them: 0-6, 7, 8-10, 11, 12.
int32_t AreaIndex(uint32_t area) {
    if (area <= 6) return 0;
    if (area == 7) return 1;
    // The tests rely on their ascending order: 7 and below have already returned, so this one
    // catches 8 to 10 only.
    if (area <= 10) return 2;
    if (area == 11) return 3;
    if (area == 12) return 4;
    return -1;
}
// The range check comes first so that the area is never read for a ranch id outside the table. The
// -1 then fails any area group that has a bit set.
int32_t RanchAreaIndex(uint32_t ranch) { return ranch < kRanchCount ? AreaIndex(GetRanchArea(ranch)) : -1; }

// Stable locations grouped as the flag words group them: 0, 1, 2, 3-5, 6, 7, 8-21.
int32_t AffiliationIndex(uint32_t location) {
    if (location <= 2) return static_cast<int32_t>(location);
    // 0 to 2 have returned as their own index, so this covers 3 to 5; location 4, for example,
    // gives index 3.
    if (location <= 5) return 3;
    if (location == 6) return 4;
    if (location == 7) return 5;
    if (location <= 21) return 6;
    return -1;
}

// ---- Racehorse groups ----

struct IdGroup {
    uint32_t first;
    // Inclusive: the scan runs up to and including this id.
    uint32_t last;
    uint32_t mask;
};
// The nine ranges follow each other without a gap from 0 to 9999, so results come out in ascending
// id order. Bit 31 belongs to the ranges below 4500 and bit 30 to those from 4500 on. A range is
// scanned only when all bits of its mask are set, so the two widest ranges need bits 29 and 28
// together.
constexpr IdGroup kRacehorseGroups[9] = {
    {0, 2899, Bit(31) | Bit(29) | Bit(28)},    {2900, 3699, Bit(31) | Bit(27)},
    {3700, 4499, Bit(31) | Bit(26)},           {4500, 8099, Bit(30) | Bit(29) | Bit(28)},
    {8100, 8699, Bit(30) | Bit(27)},           {8700, 9299, Bit(30) | Bit(26)},
    {9300, 9349, Bit(30) | Bit(25)},           {9350, 9399, Bit(30) | Bit(24)},
    {9400, 9999, Bit(30) | Bit(23)},
};
constexpr uint32_t kRacehorseGroupBits = 0x3F800000u;   // bits 23-29

uint32_t CompleteRacehorseFlags(uint32_t flags) {
    // The two halves are filled in separately, so a caller may name a side, a kind or neither.
    // Flags 0 become 0xFF800000 and match all nine ranges; bit 31 alone gains bits 23 to 29 and
    // matches the three ranges below 4500.
    if ((flags & (Bit(31) | Bit(30))) == 0) flags |= Bit(31) | Bit(30);
    if ((flags & kRacehorseGroupBits) == 0) flags |= kRacehorseGroupBits;
    return flags;
}

// Two-table people and places: bit 31 the detailed table, bit 30 the light one, both below
// 0x40000000.
uint32_t CompleteTableFlags(uint32_t flags) {
    // Being below 0x40000000 means that neither bit 31 nor bit 30 is set; a query that names no
    // table gets both.
    if (flags < 0x40000000u) flags |= Bit(31) | Bit(30);
    return flags;
}

// The free-slot test must come first, since the others read the record. QueryRacehorses carries
// the same tests unrolled in its loop, so a change to the rules here has to be made there too.
bool PassesRacehorse(uint32_t id, uint32_t flags, uint32_t ranch, uint32_t owner, uint32_t trainer) {
    if (IsRacehorseSlotFree(id)) return false;
    if (!QueryRacehorseFlags(id, flags)) return false;
    return QueryRacehorseLinks(id, ranch, owner, trainer) != 0;
}

}  // namespace

// ---- Flag tests ----------------------------------------------------------------------------------------

// A group without bits passes whatever the record holds, so its field is read only when asked.
int QueryRacehorseSex(uint32_t id, uint32_t flags) {
    if ((flags & (Bit(22) | Bit(21) | Bit(20))) == 0) return 1;
    return GroupPasses(flags, 22, 3, static_cast<int32_t>(GetHorseSex(id)));
}

int QueryRacehorseAge(uint32_t id, uint32_t flags) {
    if ((flags & (Bit(19) | Bit(18) | Bit(17))) == 0) return 1;
    const uint32_t age = GetHorseAge(id);
    // Ages 2, 3 and 4 or more form the three groups: age 2 gives index 0 and bit 19, age 6 is
    // capped to 4, giving index 2 and bit 17. A horse below 2 belongs to no group and fails once
    // an age is asked for.
    return GroupPasses(flags, 19, 3, age < 2 ? -1 : static_cast<int32_t>(MinUint(age, 4) - 2));
}

int QueryRacehorseGrade(uint32_t id, uint32_t flags) {
    if ((flags & (Bit(16) | Bit(15) | Bit(14))) == 0) return 1;
    const uint32_t level = GetHorseBestGradeLevel(id);
    // Unlike the other groups these bits overlap: bit 16 takes level 3 only, bit 15 levels 2 and
    // 3, bit 14 levels 1 to 3. Level 2 with bits 16 and 14 set fails the first test and passes the
    // third. Level 0 passes only when no grade is asked for.
    if ((flags & Bit(16)) && level == 3) return 1;
    if ((flags & Bit(15)) && level >= 2 && level <= 3) return 1;
    if ((flags & Bit(14)) && level >= 1 && level <= 3) return 1;
    return 0;
}

int QueryRacehorseFlags(uint32_t id, uint32_t flags) {
    // Horses of the first table that no longer race are dropped unless bit 13 asks for them.
    if ((id & 0xFFFF) < kRacehorseLightFirst && !IsHorseRacing(id) && (flags & Bit(13)) == 0) return 0;
    return QueryRacehorseSex(id, flags) && QueryRacehorseAge(id, flags) && QueryRacehorseGrade(id, flags) ? 1 : 0;
}

int QueryRacehorseLinks(uint32_t id, uint32_t ranch, uint32_t owner, uint32_t trainer) {
    // A wanted id at or above its table's count means any, which is why the Find functions pass
    // the counts themselves for links they do not restrict. Links that are given must all match.
    if (ranch < kRanchCount && GetHorseKeptRanch(id) != ranch) return 0;
    if (owner < kOwnerCount && GetHorseOwner(id) != owner) return 0;
    if (trainer < kTrainerCount && GetHorseTrainer(id) != trainer) return 0;
    return 1;
}

int QueryStallionArea(uint32_t id, uint32_t flags) {
    // The five area groups sit on bits 31 to 27, which leaves index 5 and bit 26 free for the case
    // without a ranch.
    const uint32_t ranch = GetStallionRanch(id);
    // Bit 26 stands for a stallion at no ranch.
    return GroupPasses(flags, 31, 6, ranch >= kRanchCount ? 5 : RanchAreaIndex(ranch));
}

int QueryStallionFlags(uint32_t id, uint32_t flags) {
    if (!QueryStallionArea(id, flags)) return 0;
    // A full book gives index 0 and bit 25, a book with room index 1 and bit 24; with neither bit,
    // or both, the book does not matter.
    if (!GroupPasses(flags, 25, 2, GetStallionBookFullFlag(id) ? 0 : 1)) return 0;
    // Bits 23 and 22 work in opposite directions: bit 23 widens the result by letting retired
    // stallions in, bit 22 narrows it to edited ones.
    if (IsStallionRetired(id) && (flags & Bit(23)) == 0) return 0;
    if ((flags & Bit(22)) && !IsStallionEdited(id)) return 0;
    return 1;
}

int QueryBroodmareArea(uint32_t id, uint32_t flags) {
    // Uses the same bit layout as the stallions: areas on bits 31 to 27, no ranch on bit 26.
    const uint32_t ranch = GetBroodmareRanch(id);
    return GroupPasses(flags, 31, 6, ranch >= kRanchCount ? 5 : RanchAreaIndex(ranch));
}

int QueryBroodmarePregnancy(uint32_t id, uint32_t flags) {
    // Pregnancy values 0 to 3 sit on bits 25 to 22.
    return GroupPasses(flags, 25, 4, static_cast<int32_t>(GetBroodmarePregnancy(id)));
}

int QueryBroodmareFlags(uint32_t id, uint32_t flags) {
    if (!QueryBroodmareArea(id, flags) || !QueryBroodmarePregnancy(id, flags)) return 0;
    // Broodmares out of breeding are left out by default, so a query that needs them must set bit
    // 21.
    if (IsBroodmareOutOfBreeding(id) && (flags & Bit(21)) == 0) return 0;
    return 1;
}

int QueryYoungHorseArea(uint32_t id, uint32_t flags) {
    // There is no bit for a horse without a ranch here: its index is -1, so it passes only when
    // bits 31 to 27 are all clear.
    return GroupPasses(flags, 31, 5, RanchAreaIndex(GetYoungHorseKeptRanch(id)));
}

int QueryYoungHorseField(uint32_t id, uint32_t flags) {
    // Age 0 is bit 26 and age 1 is bit 25.
    return GroupPasses(flags, 26, 2, static_cast<int32_t>(GetYoungHorseAge(id)));
}

int QueryYoungHorseSex(uint32_t id, uint32_t flags) {
    return GroupPasses(flags, 24, 3, static_cast<int32_t>(GetYoungHorseSex(id)));
}

int QueryYoungHorseFlags(uint32_t id, uint32_t flags) {
    return QueryYoungHorseArea(id, flags) && QueryYoungHorseField(id, flags) && QueryYoungHorseSex(id, flags) ? 1 : 0;
}

int QueryYoungHorseLinks(uint32_t id, uint32_t ranch, uint32_t owner) {
    // Matches the kept ranch, the same field the area test reads, so both filters speak of the
    // same place.
    if (ranch < kRanchCount && GetYoungHorseKeptRanch(id) != ranch) return 0;
    if (owner < kOwnerCount && GetYoungHorseOwner(id) != owner) return 0;
    return 1;
}

int QueryJockeyAffiliation(uint32_t id, uint32_t flags) {
    // The seven affiliation groups use bits 29 to 23, because bits 31 and 30 choose the table for
    // people, ranches and owners.
    return GroupPasses(flags, 29, 7, AffiliationIndex(GetJockeyAffiliation(id)));
}

int QueryJockeySex(uint32_t id, uint32_t flags) { return GroupPasses(flags, 22, 2, IsJockeyFemale(id) ? 1 : 0); }

int QueryJockeyVisiting(uint32_t id, uint32_t flags) {
    // Bit 20 restricts only the ids that IsJockey2Id accepts; the other jockeys pass unchanged and
    // stay in the result beside the visiting ones.
    if ((flags & Bit(20)) == 0 || !IsJockey2Id(id)) return 1;
    return IsJockeyVisiting(id) ? 1 : 0;
}

int QueryJockeyFlags(uint32_t id, uint32_t flags) {
    // Inactive jockeys appear only when bit 19 asks for them.
    if (IsJockeyInactive(id) && (flags & Bit(19)) == 0) return 0;
    return QueryJockeyAffiliation(id, flags) && QueryJockeySex(id, flags) && QueryJockeyVisiting(id, flags) ? 1 : 0;
}

int QueryTrainerLocation(uint32_t id, uint32_t flags) {
    return GroupPasses(flags, 29, 7, AffiliationIndex(GetTrainerStableLocation(id)));
}

// Bit 22 stands for trainers who are not female and bit 21 for those who are, as with jockeys and
// owners.
int QueryTrainerFlag(uint32_t id, uint32_t flags) { return GroupPasses(flags, 22, 2, IsTrainerFemale(id) ? 1 : 0); }

int QueryTrainerFlags(uint32_t id, uint32_t flags) {
    return QueryTrainerLocation(id, flags) && QueryTrainerFlag(id, flags) ? 1 : 0;
}

int QueryRanchArea(uint32_t id, uint32_t flags) { return GroupPasses(flags, 29, 5, RanchAreaIndex(id)); }

int QueryRanchFacility(uint32_t id, uint32_t flags) {
    // Facility values 0 to 3 sit on bits 24 to 21, directly below the five area bits 29 to 25.
    return GroupPasses(flags, 24, 4, static_cast<int32_t>(GetRanchFacilityA(id)));
}

int QueryRanchSuffix(uint32_t id, uint32_t flags) {
    return GroupPasses(flags, 20, 5, static_cast<int32_t>(GetRanchSuffix(id)));
}

int QueryRanchFlags(uint32_t id, uint32_t flags) {
    // Bit 15 removes the player's ranches, whereas bit 14 on the next test admits templates, which
    // are otherwise left out.
    if ((flags & Bit(15)) && IsPlayerRanch(id)) return 0;
    if (IsRanchTemplate(id) && (flags & Bit(14)) == 0) return 0;
    return QueryRanchArea(id, flags) && QueryRanchFacility(id, flags) && QueryRanchSuffix(id, flags) ? 1 : 0;
}

int QueryOwnerAffiliation(uint32_t id, uint32_t flags) {
    return GroupPasses(flags, 29, 7, AffiliationIndex(GetOwnerAffiliation(id)));
}

int QueryOwnerSex(uint32_t id, uint32_t flags) { return GroupPasses(flags, 22, 2, IsOwnerFemale(id) ? 1 : 0); }

// Bit 20 asks for owners without an alias, bit 19 for those with one.
int QueryOwnerAlias(uint32_t id, uint32_t flags) { return GroupPasses(flags, 20, 2, HasOwnerAlias(id) ? 1 : 0); }

int QueryOwnerFlags(uint32_t id, uint32_t flags) {
    // Bits 18 and 17 each exclude a kind of owner; bit 16 below works the other way and lets
    // registered owners in.
    if ((flags & Bit(18)) && IsPlayerOwner(id)) return 0;
    if ((flags & Bit(17)) && IsPartnerOwner(id)) return 0;
    if (IsRegisteredOwnerId(id) && (flags & Bit(16)) == 0) return 0;
    return QueryOwnerAffiliation(id, flags) && QueryOwnerSex(id, flags) && QueryOwnerAlias(id, flags) ? 1 : 0;
}

int QueryCareerRaceSide(uint32_t yearsAgo, uint32_t flags) {
    // With neither bit set every season passes; bit 31 selects the current year of age and bit 30
    // the one before.
    if ((flags & (Bit(31) | Bit(30))) == 0) return 1;
    if ((flags & Bit(31)) && yearsAgo == 0) return 1;
    if ((flags & Bit(30)) && yearsAgo == 1) return 1;
    return 0;
}

// The three slot tests split the type bits that QueryRaceSlot checks as 30 minus the type: types 0
// to 2 here, 3 and 4 on bits 27 and 26, type 5 on bit 25.
int QueryMainCircuitSlots(uint32_t flags) { return (flags & (Bit(30) | Bit(29) | Bit(28))) != 0 ? 1 : 0; }
int QueryOverseasSlots(uint32_t flags) { return (flags & (Bit(27) | Bit(26))) != 0 ? 1 : 0; }
int QueryRegionalSlots(uint32_t flags) { return (flags & Bit(25)) != 0 ? 1 : 0; }

int QueryRaceSlot(uint16_t code, uint32_t flags) {
    if (!IsRaceCodeValid(code)) return 0;
    const uint32_t type = GetCodeType(code);
    // No type bit means no match here, unlike in the groups above, so the caller has to fill in
    // the type bits first, as FindRaceSlotsBounded does.
    if ((flags & Bit(30 - type)) == 0) return 0;
    if ((flags & Bit(31)) && (!IsMainCircuitCode(code) || GetCodeRaceNumber(code) != 9)) return 0;
    // A well-formed code can still name a slot without a race; its index is then not below the
    // race count and the slot is refused.
    return GetRaceIndexFromCode(code) < kRaceCount ? 1 : 0;
}

int IsPlanRaceValid(uint16_t code) { return GetRaceIndexFromCode(code) < kRaceCount ? 1 : 0; }

// ---- Racehorses ---------------------------------------------------------------------------------------

uint32_t QueryRacehorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch, uint32_t owner,
                         uint32_t trainer) {
    flags = CompleteRacehorseFlags(flags);
    Collector c(flags, out, kRacehorseNone);
    // The same tests as PassesRacehorse, with what depends on the query alone decided once: most
    // scans ask for no sex, age or grade and no link, so an id costs its free-slot test and, in
    // the first table, its racing test.
    const bool keepRetired = (flags & Bit(13)) != 0;
    // The mask must cover exactly the bits that the sex, age and grade tests read. A new test bit
    // outside 14 to 22 would be skipped here while QueryRacehorseFlags still honoured it.
    const bool testFields = (flags & 0x007FC000u) != 0;   // bits 14-22
    const bool testLinks = ranch < kRanchCount || owner < kOwnerCount || trainer < kTrainerCount;
    for (const IdGroup& g : kRacehorseGroups) {
        // Compares with the whole mask, since a range needs both its side bit and its kind bits.
        if ((flags & g.mask) != g.mask) continue;
        for (uint32_t id = g.first; id <= g.last; ++id) {
            if (IsRacehorseSlotFree(id)) continue;
            if (!keepRetired && id < kRacehorseLightFirst && !IsHorseRacing(id)) continue;
            if (testFields &&
                !(QueryRacehorseSex(id, flags) && QueryRacehorseAge(id, flags) && QueryRacehorseGrade(id, flags))) {
                continue;
            }
            if (testLinks && !QueryRacehorseLinks(id, ranch, owner, trainer)) continue;
            c.Offer(id, callback);
        }
    }
    return c.Finish(&g_BestRacehorse);
}

uint32_t FindRacehorses(uint32_t flags, FindCallback callback, uint16_t* out) {
    // The three table counts stand for no ranch, no owner and no trainer restriction.
    return QueryRacehorses(flags, callback, out, kRanchCount, kOwnerCount, kTrainerCount);
}
uint32_t FindRacehorsesNoFilter(uint32_t flags, uint16_t* out) { return FindRacehorses(flags, nullptr, out); }
uint32_t FindRacehorsesOfRanch(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch) {
    return QueryRacehorses(flags, callback, out, ranch, kOwnerCount, kTrainerCount);
}
uint32_t FindRacehorsesOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch) {
    return FindRacehorsesOfRanch(flags, nullptr, out, ranch);
}
uint32_t FindRacehorsesOfOwner(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t owner) {
    return QueryRacehorses(flags, callback, out, kRanchCount, owner, kTrainerCount);
}
uint32_t FindRacehorsesOfOwnerNoFilter(uint32_t flags, uint16_t* out, uint32_t owner) {
    return FindRacehorsesOfOwner(flags, nullptr, out, owner);
}
uint32_t FindRacehorsesOfTrainer(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t trainer) {
    return QueryRacehorses(flags, callback, out, kRanchCount, kOwnerCount, trainer);
}
uint32_t FindRacehorsesOfTrainerNoFilter(uint32_t flags, uint16_t* out, uint32_t trainer) {
    return FindRacehorsesOfTrainer(flags, nullptr, out, trainer);
}

uint32_t QueryPlayerHorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t trainer) {
    flags |= Bit(29) | Bit(28);
    Collector c(flags, out, kRacehorseNone);
    // Walks the extra slots instead of the horse table, so the list follows slot order rather than
    // id order and holds at most kExtraSlotCount ids plus the end mark.
    for (uint32_t slot = 0; slot < kExtraSlotCount; ++slot) {
        const uint32_t id = GetExtraSlotHorse(slot);
        // A slot without a horse holds an id outside the table and must be skipped before any
        // record is read.
        if (id >= kRacehorseNone) continue;
        if (PassesRacehorse(id, flags, kRanchCount, kOwnerCount, trainer)) c.Offer(id, callback);
    }
    return c.Finish(&g_BestRacehorse);
}

uint32_t FindPlayerHorses(uint32_t flags, FindCallback callback, uint16_t* out) {
    return QueryPlayerHorses(flags, callback, out, kTrainerCount);
}
uint32_t FindPlayerHorsesNoFilter(uint32_t flags, uint16_t* out) { return FindPlayerHorses(flags, nullptr, out); }

// ---- Career -------------------------------------------------------------------------------------------

uint32_t FindCareerRaceCodes(uint32_t flags, uint32_t horse, CareerCallback callback, uint16_t* out) {
    // The career as the stored results link it: the last race, then each result's previous race,
    // as long as a result can exist. A damaged chain stops at the longest career there can be.
    constexpr uint32_t kLongestCareer = 312;
    Collector c(flags, out, kRaceCodeNone);
    // The walk starts at the latest race and goes back, so the list is ordered from newest to
    // oldest.
    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    const uint32_t age = GetHorseAge(horse);
    for (uint32_t visited = 0; IsRaceCodeRacingAge(code) && visited < kLongestCareer; ++visited) {
        const uint32_t codeAge = GetCodeAge(code);
        // The first comparison protects the unsigned subtraction: a code age of 5 for a horse of 4
        // would wrap to a huge number. A horse of 4 with a code age of 3 gives yearsAgo 1. The
        // walk stops at the first race older than the stored seasons.
        if (codeAge > age || age - codeAge >= kResultSeasons) break;
        const uint32_t yearsAgo = age - codeAge;
        // Looked up even for a race that the flags leave out, because the place is also needed to
        // reach the previous race.
        const uint32_t place = FindResultRunner(code, horse, yearsAgo);
        if (QueryCareerRaceSide(yearsAgo, flags)) {
            uint32_t score = 0;
            bool keep = true;
            if (callback != nullptr) {
                // The place can be at or above kResultPlaces when the horse is not among the
                // stored runners, so a callback must check it before using it to read a result.
                score = callback(horse, code, place, yearsAgo);
                keep = score != 0;
            }
            if (keep) c.Take(code, score);
        }
        // Without a valid place there is no link to follow, and the none code ends the loop after
        // this race.
        code = place < kResultPlaces ? static_cast<uint16_t>(GetResultPrevRace(code, place, yearsAgo)) : kRaceCodeNone;
    }
    return c.Finish(&g_BestCareerRace);
}

uint32_t FindCareerRaceCodesNoFilter(uint32_t flags, uint32_t horse, uint16_t* out) {
    return FindCareerRaceCodes(flags, horse, nullptr, out);
}

// ---- Stallions, broodmares, young horses ------------------------------------------------------------------

uint32_t QueryStallions(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch) {
    Collector c(flags, out, kStallionNone);
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        // The slot test stands first so that short-circuiting keeps the flag tests away from
        // unused records.
        if (IsStallionSlotFree(id) || !QueryStallionFlags(id, flags)) continue;
        // A ranch id at or above the count disables this filter; FindStallions relies on that.
        if (ranch < kRanchCount && GetStallionRanch(id) != ranch) continue;
        c.Offer(id, callback);
    }
    return c.Finish(&g_BestStallion);
}
uint32_t FindStallions(uint32_t flags, FindCallback callback, uint16_t* out) {
    return QueryStallions(flags, callback, out, kRanchCount);
}
uint32_t FindStallionsNoFilter(uint32_t flags, uint16_t* out) { return FindStallions(flags, nullptr, out); }
uint32_t FindStallionsOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch) {
    return QueryStallions(flags, nullptr, out, ranch);
}

uint32_t QueryBroodmares(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch) {
    Collector c(flags, out, kBroodmareNone);
    for (uint32_t id = 0; id < kBroodmareNone; ++id) {
        if (IsBroodmareSlotFree(id) || !QueryBroodmareFlags(id, flags)) continue;
        if (ranch < kRanchCount && GetBroodmareRanch(id) != ranch) continue;
        c.Offer(id, callback);
    }
    return c.Finish(&g_BestBroodmare);
}
uint32_t FindBroodmares(uint32_t flags, FindCallback callback, uint16_t* out) {
    return QueryBroodmares(flags, callback, out, kRanchCount);
}
uint32_t FindBroodmaresNoFilter(uint32_t flags, uint16_t* out) { return FindBroodmares(flags, nullptr, out); }
uint32_t FindBroodmaresOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch) {
    return QueryBroodmares(flags, nullptr, out, ranch);
}

uint32_t QueryYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch, uint32_t owner) {
    Collector c(flags, out, kYoungHorseNone);
    for (uint32_t id = 0; id < kYoungHorseNone; ++id) {
        if (IsYoungHorseSlotFree(id) || !QueryYoungHorseFlags(id, flags)) continue;
        // The links are checked last and apply together with the flags: a horse must satisfy both.
        if (!QueryYoungHorseLinks(id, ranch, owner)) continue;
        c.Offer(id, callback);
    }
    return c.Finish(&g_BestYoungHorse);
}
uint32_t FindYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out) {
    return QueryYoungHorses(flags, callback, out, kRanchCount, kOwnerCount);
}
uint32_t FindYoungHorsesNoFilter(uint32_t flags, uint16_t* out) { return FindYoungHorses(flags, nullptr, out); }
uint32_t FindYoungHorsesOfRanch(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch) {
    return QueryYoungHorses(flags, callback, out, ranch, kOwnerCount);
}
uint32_t FindYoungHorsesOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch) {
    return QueryYoungHorses(flags, nullptr, out, ranch, kOwnerCount);
}
uint32_t FindYoungHorsesOfOwner(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t owner) {
    return QueryYoungHorses(flags, callback, out, kRanchCount, owner);
}
uint32_t FindYoungHorsesOfOwnerNoFilter(uint32_t flags, uint16_t* out, uint32_t owner) {
    return QueryYoungHorses(flags, nullptr, out, kRanchCount, owner);
}

uint32_t QueryNotedYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t ranch) {
    // Bit 31 always joins the area test, so the home areas pass besides the areas asked for.
    const uint32_t testFlags = flags | Bit(31);
    Collector c(flags, out, kYoungHorseNone);
    for (uint32_t slot = 0; slot < kYoungNoteCount; ++slot) {
        const uint32_t id = GetYoungNoteHorse(slot);
        // A note may hold no horse or one whose slot has since become free; both are skipped
        // before the record is read.
        if (id >= kYoungHorseNone || IsYoungHorseSlotFree(id)) continue;
        // With flags 0 the added bit makes the area test active, so only horses kept in areas 0 to
        // 6 pass, whereas FindYoungHorses with flags 0 takes all areas. A horse whose kept ranch
        // is outside the table never passes.
        if (!QueryYoungHorseLinks(id, ranch, kOwnerCount) || !QueryYoungHorseFlags(id, testFlags)) continue;
        c.Offer(id, callback);
    }
    return c.Finish(&g_BestYoungHorse);
}
uint32_t FindNotedYoungHorses(uint32_t flags, FindCallback callback, uint16_t* out) {
    return QueryNotedYoungHorses(flags, callback, out, kRanchCount);
}
uint32_t FindNotedYoungHorsesNoFilter(uint32_t flags, uint16_t* out) {
    return QueryNotedYoungHorses(flags, nullptr, out, kRanchCount);
}

// ---- People, ranches, owners ----------------------------------------------------------------------------

namespace {
// The people's, ranches' and owners' search: every id of the detailed part (flag bit 31) and of
// the light part (bit 30) the flags ask for that is in use and passes the table's flag tests.
template <typename IsEmpty, typename Passes>
uint32_t FindInSplitTable(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t count, uint32_t detailedCount,
                          IsEmpty isEmpty, Passes passes, uint32_t* best) {
    flags = CompleteTableFlags(flags);
    // The table's count doubles as its none id, so a valid id can never be mistaken for the end
    // mark.
    Collector c(flags, out, count);
    for (uint32_t id = 0; id < count; ++id) {
        // Ids below detailedCount belong to the detailed table and the rest to the light one, so
        // one pass covers both in ascending order.
        const uint32_t table = id < detailedCount ? Bit(31) : Bit(30);
        if ((flags & table) == 0 || isEmpty(id) || !passes(id, flags)) continue;
        c.Offer(id, callback);
    }
    return c.Finish(best);
}
}  // namespace

uint32_t FindJockeys(uint32_t flags, FindCallback callback, uint16_t* out) {
    // A query for visiting jockeys always searches both tables, even when the caller named only
    // one.
    if (flags & Bit(20)) flags |= Bit(31) | Bit(30);
    return FindInSplitTable(flags, callback, out, kJockeyCount, kJockeyDetailedCount, IsJockeySlotEmpty,
                            QueryJockeyFlags, &g_BestJockey);
}
uint32_t FindJockeysNoFilter(uint32_t flags, uint16_t* out) { return FindJockeys(flags, nullptr, out); }

uint32_t FindTrainers(uint32_t flags, FindCallback callback, uint16_t* out) {
    return FindInSplitTable(flags, callback, out, kTrainerCount, kTrainerDetailedCount, IsTrainerSlotEmpty,
                            QueryTrainerFlags, &g_BestTrainer);
}
uint32_t FindTrainersNoFilter(uint32_t flags, uint16_t* out) { return FindTrainers(flags, nullptr, out); }

uint32_t FindRanches(uint32_t flags, FindCallback callback, uint16_t* out) {
    return FindInSplitTable(flags, callback, out, kRanchCount, kRanchDetailedCount, IsRanchSlotFree, QueryRanchFlags,
                            &g_BestRanch);
}
uint32_t FindRanchesNoFilter(uint32_t flags, uint16_t* out) { return FindRanches(flags, nullptr, out); }

uint32_t FindOwners(uint32_t flags, FindCallback callback, uint16_t* out) {
    return FindInSplitTable(flags, callback, out, kOwnerCount, kOwnerDetailedCount, IsOwnerSlotEmpty, QueryOwnerFlags,
                            &g_BestOwner);
}
uint32_t FindOwnersNoFilter(uint32_t flags, uint16_t* out) { return FindOwners(flags, nullptr, out); }

// ---- Race slots, the plan table and the registry ------------------------------------------------------------

uint32_t FindRaceSlots(uint32_t flags, FindCallback callback, uint16_t* out) {
    // The largest possible room means no limit, so the caller's array must hold every code the
    // flags can yield.
    return FindRaceSlotsBounded(flags, callback, out, 0xFFFFFFFFu);
}

uint32_t FindRaceSlotsBounded(uint32_t flags, FindCallback callback, uint16_t* out, uint32_t room) {
    constexpr uint32_t kTypeBits = 0x7E000000u;   // bits 25-30: meeting types 5 .. 0
    // Filled in here because QueryRaceSlot refuses a type without its bit. Bit 31 is left as
    // given, so on its own it still narrows a search over all six types.
    const uint32_t testFlags = (flags & kTypeBits) == 0 ? flags | kTypeBits : flags;
    Collector c(flags, out, kRaceCodeNone, room);
    for (uint32_t period = 0; period < 13; ++period) {
        for (uint32_t week = 0; week < 4; ++week) {
            for (uint32_t type = 0; type < 6; ++type) {
                if ((testFlags & Bit(30 - type)) == 0) continue;
                const uint32_t days = type <= 2 ? 2 : 1;
                // A week has 3 x 2 x 11 + 2 x 14 + 2 = 96 candidate slots, which over 13 periods
                // of 4 weeks makes 4992 codes at most. An array for an unbounded search needs that
                // many entries plus the end mark.
                const uint32_t numbers = type <= 2 ? 11 : type <= 4 ? 14 : 2;
                for (uint32_t day = 0; day < days; ++day) {
                    for (uint32_t number = 0; number < numbers; ++number) {
                        const uint16_t code = MakeRaceCode(period, week, day, type, number, 2);
                        if (!QueryRaceSlot(code, testFlags)) continue;
                        c.Offer(code, callback);
                    }
                }
            }
        }
    }
    return c.Finish(&g_BestRaceSlot);
}
uint32_t FindRaceSlotsNoFilter(uint32_t flags, uint16_t* out) { return FindRaceSlots(flags, nullptr, out); }

uint32_t FindPlanRaces(uint32_t flags, FindCallback callback, uint16_t* out) {
    // Only flags with bits 25 to 31 all clear are completed. A caller that names a circuit must
    // name a grade as well, since the mask below wants both.
    const uint32_t testFlags = flags < 0x2000000u ? flags | 0xFE000000u : flags;
    Collector c(flags, out, kRaceCodeNone);
    for (uint32_t grade = 0; grade < 3; ++grade) {
        for (uint32_t circuit = 0; circuit < 4; ++circuit) {
            // Circuits 0 to 3 use bits 31 to 28 and grades 0 to 2 bits 27 to 25; grade 1 on
            // circuit 2 needs bits 29 and 26.
            const uint32_t mask = Bit(31 - circuit) | Bit(27 - grade);
            if ((testFlags & mask) != mask) continue;
            const uint32_t end = GetRacePlanRangeEnd(grade, circuit);
            // The range end is exclusive, so equal first and end values mean an empty range.
            for (uint32_t i = GetRacePlanRangeFirst(grade, circuit); i < end; ++i) {
                const uint16_t code = GetRacePlanCode(i);
                if (IsPlanRaceValid(code)) c.Offer(code, callback);
            }
        }
    }
    return c.Finish(&g_BestRaceSlot);
}

uint32_t FindRegistryHorses(uint32_t flags, FindCallback callback, uint16_t* out) {
    // The flags do not filter here; they only tell the Collector whether to choose a best pick.
    Collector c(flags, out, kRegistryNone);
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (!IsRegistrySlotFree(id)) c.Offer(id, callback);
    }
    return c.Finish(&g_BestRegistryHorse);
}

// ---- This week's grade-one entries ---------------------------------------------------------------------------

namespace {

// A find callback receives nothing but the id, so the wanted period and week reach it through
// these two variables. They must be set before the search starts.
uint32_t g_WantedPeriod = 0;
uint32_t g_WantedWeek = 0;

uint32_t IsGradeOneThisWeek(uint32_t horse) {
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    // Also covers a horse without a next race: the code is checked before its period, week or race
    // index is taken from it.
    if (!IsRaceCodeValid(code)) return 0;
    if (GetCodePeriod(code) != g_WantedPeriod || GetCodeWeek(code) != g_WantedWeek) return 0;
    return IsGradeOneRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}

}  // namespace

int HasGradeOneEntryThisWeek() {
    g_WantedPeriod = GetPeriod();
    g_WantedWeek = GetWeekOfPeriod();
    // A null list is enough because only the count matters. The search still overwrites
    // g_BestRacehorse, so a pick from an earlier search must be read before this call.
    return FindPlayerHorses(0, IsGradeOneThisWeek, nullptr) != 0 ? 1 : 0;
}

// ---- Ranch lists ----------------------------------------------------------------------------------------

uint32_t CountRanchRestingHorses(uint32_t id, uint16_t* list) {
    // The rest weeks act as the callback's score, so a horse with 0 weeks is dropped. Flags
    // 0x30000000 set bits 29 and 28; the missing side bits are added, which selects ids 0 to 2899
    // and 4500 to 8099.
    return FindRacehorsesOfRanch(0x30000000, GetHorseRestWeeks, list, id);
}

// Flags 0 leave retired stallions out, since bit 23 is not set.
uint32_t FindPlayerRanchStallions(uint16_t* list) { return FindStallionsOfRanchNoFilter(0, list, kRanchPlayer); }

uint32_t FindPlayerRanchBroodmares(uint16_t* list) {
    // Flags 0 likewise leave out the broodmares that no longer breed, as bit 21 is clear.
    return FindBroodmaresOfRanchNoFilter(0, list, kRanchPlayer);
}

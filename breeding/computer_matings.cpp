// The computer owners' matings of the first week of May.
#include "breeding/computer_matings.h"

#include "breeding/breeding_year.h"
#include "breeding/stallion_book.h"
#include "breeding/stallion_choice.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"

namespace {

// The query groups of the areas: 0-6 (home), 7, 8-10; pregnancy state 3; not the player.
constexpr uint32_t kComputerMatingsHomeAreas = 0x80000000u;
constexpr uint32_t kOverseasStallionAreas = 0x60000000u;
constexpr uint32_t kCoveredMares = 0x00400000u;
constexpr uint32_t kHomeRivalOwners = 0xB0040000u;   // owners 0-57 of 関東 and 関西, not the player

constexpr uint32_t kBreedingAgeLimit = 16;
constexpr uint32_t kLastHomeArea = 6;
constexpr uint32_t kAmericanArea = 7;
constexpr uint32_t kComputerMatingsCovered = 3;
// The domestic groups: up to 100 mares by taste, then, counted from there, a random sample of 100
// (group 1) and the rest by value: 200 in group 2, 200 in group 3 and the others in group 4.
constexpr uint32_t kTasteServed = 100;
constexpr uint32_t kRandomSample = 100;
constexpr uint32_t kGroupTwoEnd = 300;
constexpr uint32_t kGroupThreeEnd = 500;
// The overseas pass: two quota groups of 250; groups 1, 2 and 4 from positions 0, 100 and 200.
constexpr uint32_t kComputerMatingsOverseasQuota = 250;
constexpr uint32_t kOverseasRandomPart = 100;
constexpr uint32_t kOverseasByFeePart = 200;
// The limits of the books.
constexpr uint32_t kComputerMatingsSoleStallionLimit = 25;
constexpr uint32_t kStationAllowanceDraw = 3;
constexpr uint32_t kComputerMatingsFullRelationStep = 20;
// A rival breeder: more than 3 covered mares at his ranch, at least 4 of them to one stallion.
constexpr uint32_t kRivalMares = 3;
constexpr uint32_t kRivalBookings = 4;

// The secretary's words on a rival's stallion.
constexpr uint32_t kMessageRareTaste = 1071;
constexpr uint32_t kMessageSpeedTaste = 1072;
constexpr uint32_t kMessageStaminaTaste = 1073;
constexpr uint32_t kMessageDearTaste = 1074;

// The two policies of groups 1-4.
constexpr StallionPolicy kGroupPolicies[4][2] = {
    {PickByManagerPolicy, PickByManagerPolicyRelaxed},
    {PickFirstByFeeOtherLine, PickFirstByFee},
    {PickRandomOtherLine, PickRandom},
    {PickRareLineOtherLine, PickRareLine},
};

// The owner of each ranch (238 for none and for the stallion stations).
struct ComputerMatingsRanchOwners {
    uint16_t owner[kRanchCount];
    ComputerMatingsRanchOwners() {
        for (uint32_t r = 0; r < kRanchCount; ++r) owner[r] = static_cast<uint16_t>(FindRanchOwner(r));
    }
    uint32_t Of(uint32_t ranch) const { return ranch < kRanchCount ? owner[ranch] : kOwnerCount; }
};

// The candidates of the domestic pass: the shuffled domestic stallions, then the shuffled overseas.
struct Candidates {
    uint16_t ids[kStallionIdListEntries] = {};
    uint32_t domestic = 0;
    uint32_t overseas = 0;
};

// Sorts a part of a list by key, highest first, keeping the order of equal keys.
void SortPartByKey(uint16_t* ids, uint32_t* keys, uint32_t n) {
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, ids, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
}

void SortPartByValue(uint16_t* mares, uint32_t n) {
    if (n < 2) return;
    uint32_t keys[kBroodmareIdListEntries];
    for (uint32_t i = 0; i < n; ++i) keys[i] = GetBroodmareValue(mares[i]);
    SortPartByKey(mares, keys, n);
}

uint32_t IsDomesticMareToPair(uint32_t mare) {
    return !IsBroodmareAtPlayerRanch(mare) && GetBroodmareAge(mare) < kBreedingAgeLimit ? 1 : 0;
}

// How a pass sets the book limits of the stallions it lists.
enum class Limits { Keep, Domestic, Overseas };

// Lists the stallions of the query's areas with their limits set and their pedigrees cached; with
// `byFee` their fee order becomes the by-fee list. Then they are shuffled.
uint32_t ListStallions(uint32_t areas, uint16_t* ids, Limits limits, bool byFee) {
    const uint32_t n = FindStallions(areas, nullptr, ids);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = ids[i];
        const uint32_t h = GetStallionHealth2(s);
        if (limits != Limits::Keep) {
            SetStallionBookLimit(s, IsOnlyStallionOfLineInRegion(s) ? kComputerMatingsSoleStallionLimit
                                    : limits == Limits::Overseas    ? 2 * h + 5
                                                                    : 5 * (h + 2));
        }
        CacheStallionPedigree(s);
    }
    if (byFee) {
        SortStallionsByFee(ids, n);
        SetByFeeList(ids, n);
    }
    ShuffleUint16(ids, n, n);
    return n;
}

void ServeMare(uint32_t mare, uint32_t group, uint32_t count, const uint16_t* candidates) {
    uint16_t side[kSideListEntries];
    PrepareMareForMating(mare, side);
    ChooseAndBookStallion(mare, group, count, candidates, side);
}

// The covered mares of each ranch, for the rival test.
uint32_t g_CoveredAtRanch[kRanchCount];

uint32_t IsRivalBreeder(uint32_t owner) {
    const uint32_t ranch = GetOwnerRanch(owner);
    return ranch < kRanchCount && GetOwnerRating(owner) != 0 && g_CoveredAtRanch[ranch] > kRivalMares ? 1 : 0;
}

}  // namespace

void PairComputerBroodmares() {
    TakeMatingCaches();
    RefreshSireLineShares();
    ClearStallionBooks();
    PairOwnedBroodmares();
    PairOverseasBroodmares();
    if (!IsAutoAdvanceOn()) AnnounceRivalMating();
    TakeMatingCaches();
    ClearSireLineShares();
}

uint32_t DomesticMatingGroup(uint32_t position, uint32_t top) {
    if (position < top) return 0;
    const uint32_t after = position - top;
    return after < kRandomSample ? 1 : after < kGroupTwoEnd ? 2 : after < kGroupThreeEnd ? 3 : 4;
}

void PairOwnedBroodmares() {
    uint16_t* mares = g_BroodmareIdList;
    const uint32_t n = FindBroodmares(kComputerMatingsHomeAreas, IsDomesticMareToPair, mares);
    const ComputerMatingsRanchOwners owners;

    // The owned mares first, in a random order; up to 100 of them are served by taste.
    uint32_t keys[kBroodmareIdListEntries];
    uint32_t owned = 0;
    for (uint32_t i = 0; i < n; ++i) {
        keys[i] = owners.Of(GetBroodmareRanch(mares[i])) < kOwnerCount ? 1 : 0;
        owned += keys[i];
    }
    SortPartByKey(mares, keys, n);
    ShuffleUint16(mares, owned, owned);
    const uint32_t top = MinUint(kTasteServed, owned);
    ShuffleUint16(mares + top, n - top, n - top);
    if (n > top + kRandomSample) SortPartByValue(mares + top + kRandomSample, n - top - kRandomSample);

    Candidates c;
    c.domestic = ListStallions(kComputerMatingsHomeAreas, c.ids, Limits::Domestic, true);
    c.overseas = ListStallions(kOverseasStallionAreas, c.ids + c.domestic, Limits::Overseas, false);

    for (uint32_t i = 0; i < n; ++i) {
        // The owners choose among every stallion; from position top on only the domestic ones serve.
        const uint32_t count = i < top ? c.domestic + c.overseas : c.domestic;
        ServeMare(mares[i], DomesticMatingGroup(i, top), count, c.ids);
    }
}

void PairOverseasBroodmares() {
    uint16_t* mares = g_BroodmareIdList;
    uint16_t setAside[kBroodmareIdListEntries];
    uint32_t n = 0, kept = 0;
    uint32_t inGroup[2] = {};
    auto groupOf = [](uint32_t mare) { return GetRanchArea(GetBroodmareRanch(mare)) == kAmericanArea ? 0u : 1u; };
    for (uint32_t id = 0; id < kBroodmareNone; ++id) {
        if (IsBroodmareSlotFree(id) || GetBroodmareBreedingState(id) != 0 || GetBroodmareAge(id) >= kBreedingAgeLimit)
            continue;
        const uint32_t ranch = GetBroodmareRanch(id);
        if (ranch >= kRanchCount || GetRanchArea(ranch) <= kLastHomeArea) continue;
        // The mares that did not foal this season go first; those that did wait for room.
        if (GetBroodmareHasFoaled(id)) {
            setAside[kept++] = static_cast<uint16_t>(id);
        } else if (inGroup[groupOf(id)] < kComputerMatingsOverseasQuota) {
            ++inGroup[groupOf(id)];
            mares[n++] = static_cast<uint16_t>(id);
        }
    }
    if (n < 2 * kComputerMatingsOverseasQuota) {
        ShuffleUint16(setAside, kept, kept);
        for (uint32_t i = 0; i < kept && (inGroup[0] < kComputerMatingsOverseasQuota || inGroup[1] < kComputerMatingsOverseasQuota); ++i) {
            const uint32_t g = groupOf(setAside[i]);
            if (inGroup[g] >= kComputerMatingsOverseasQuota) continue;
            ++inGroup[g];
            mares[n++] = setAside[i];
        }
    }
    mares[n] = static_cast<uint16_t>(kBroodmareNone);

    uint16_t stallions[kStallionIdListEntries];
    const uint32_t m = ListStallions(kOverseasStallionAreas, stallions, Limits::Keep, true);

    ShuffleUint16(mares, n, n);
    if (n > kOverseasRandomPart) SortPartByValue(mares + kOverseasRandomPart, n - kOverseasRandomPart);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t group = i < kOverseasRandomPart ? 1 : i < kOverseasByFeePart ? 2 : 4;
        ServeMare(mares[i], group, m, stallions);
    }
}

void ChooseAndBookStallion(uint32_t mare, uint32_t group, uint32_t count, const uint16_t* candidates,
                           const uint16_t* mareSide) {
    uint32_t d = kStallionNone;
    if (group == 0) {
        d = ChooseStallionByOwnerTaste(mare, count, candidates, mareSide, FindRanchOwner(GetBroodmareRanch(mare)));
    } else if (group <= 4) {
        for (StallionPolicy policy : kGroupPolicies[group - 1]) {
            d = policy(mare, count, candidates, mareSide);
            if (d < kStallionNone) break;
        }
    }
    if (d >= kStallionNone) d = PickFallbackStallion(mare, count, candidates, mareSide);
    BookComputerMating(mare, d);
}

void BookComputerMating(uint32_t mare, uint32_t stallion) {
    SetBroodmareMate(mare, MinUint(stallion, kStallionNone));
    SetBroodmarePregnancy(mare, kComputerMatingsCovered);
    if (stallion >= kStallionNone) {
        // Nobody could serve her: the spare entry counts her, and no stallion is touched.
        AddStallionBooking(kStallionNone);
        return;
    }
    const uint32_t ranch = GetStallionRanch(stallion);
    const uint32_t allowance = PlayerBookAllowance(stallion, kComputerMatingsFullRelationStep) +
                               (IsStallionStationRanch(ranch) ? RandomBelow(kStationAllowanceDraw) : 0);
    AddStallionBooking(stallion);
    if (GetStallionBookings(stallion) >= GetStallionBookLimit(stallion) + allowance && !IsStallionAtPlayerRanch(stallion))
        SetStallionBookFullFlag(stallion, 1);
    IncStallionMatings(stallion);
    if (IsStallionAtPlayerRanch(stallion) && !IsBroodmareAtPlayerRanch(mare)) {
        const uint32_t fee = GetStallionStudFee(stallion);
        AddPlayerFunds(fee);
        AddMonthIncome4(fee);
    }
}

void AnnounceRivalMating() {
    uint16_t* mares = g_BroodmareIdList;
    for (uint32_t& c : g_CoveredAtRanch) c = 0;
    const uint32_t covered = FindBroodmares(kComputerMatingsHomeAreas | kCoveredMares, nullptr, mares);
    for (uint32_t i = 0; i < covered; ++i) {
        const uint32_t ranch = GetBroodmareRanch(mares[i]);
        if (ranch < kRanchCount) ++g_CoveredAtRanch[ranch];
    }
    uint16_t rivals[kOwnerCount + 1];
    const uint32_t k = FindOwners(kHomeRivalOwners, IsRivalBreeder, rivals);
    if (k == 0) return;
    const uint32_t owner = rivals[RandomBelow(static_cast<uint16_t>(k))];

    // His covered mares by stallion: the first stallion of four or more is the talk.
    const uint32_t n = FindBroodmaresOfRanchNoFilter(kComputerMatingsHomeAreas | kCoveredMares, mares, GetOwnerRanch(owner));
    uint32_t mates[kBroodmareIdListEntries];
    for (uint32_t i = 0; i < n; ++i) mates[i] = GetBroodmareMate(mares[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(mates, mares, nullptr, static_cast<int32_t>(n), 1, CompareKeys, 0);
    for (uint32_t i = 0; i < n;) {
        uint32_t j = i;
        while (j < n && mates[j] == mates[i]) ++j;
        if (mates[i] < kStallionNone && j - i >= kRivalBookings) {
            AnnounceRivalStallion(mates[i], owner);
            return;
        }
        i = j;
    }
}

uint32_t RivalMatingMessage(uint32_t stallion, uint32_t owner) {
    const uint32_t speed = GetStallionSpeed(stallion), stamina = GetStallionStamina(stallion);
    if (GetOwnerParam26(owner) <= 3) return kMessageRareTaste;
    if (GetOwnerParam10(owner) >= 7 && speed >= 60 && stamina <= 30) return kMessageSpeedTaste;
    if (GetOwnerParam11(owner) >= 7 && speed >= 60 && stamina >= 70) return kMessageStaminaTaste;
    if (GetOwnerParam25(owner) >= 7 && GetStallionStudFee(stallion) >= 1000) return kMessageDearTaste;
    return 0;
}

void AnnounceRivalStallion(uint32_t stallion, uint32_t owner) {
    SetMsgOwner(static_cast<uint16_t>(owner), 0);
    SetMsgRanch(static_cast<uint16_t>(GetOwnerRanch(owner)), 0);
    SetMsgStallion(static_cast<uint16_t>(stallion), 0);
    const uint32_t message = RivalMatingMessage(stallion, owner);
    if (message != 0) GetDialogue().Say(CurrentSecretarySpeaker(), message);
}

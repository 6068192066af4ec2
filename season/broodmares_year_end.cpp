// The broodmares' year end: ageing, the choice of the retiring mares that go to stud and the
// broodmare records made for them.
#include "season/broodmares_year_end.h"

#include <algorithm>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "season/racehorse_retirements.h"
#include "season/stud_registration.h"
#include "season/year_end_sorting.h"

namespace {

// A mare at exactly this age is put on the leaving list by AgeBroodmaresYearly; the test is for
// equality, not for this age or above.
constexpr uint32_t kRemovalAge = 23;
constexpr uint32_t kOutOfBreedingAge = 16;
constexpr uint32_t kOutOfBreedingState = 2;
// Values of a racehorse's retire state. Selection and exchange move mares between the two, and the
// last loop of RetiredFilliesToStud makes records for those left at kToStud.
constexpr uint32_t kRetiring = 1;
constexpr uint32_t kToStud = 2;
constexpr uint32_t kFemale = 1;
constexpr uint32_t kBroodmaresYearEndPlayerRanch = 41;
constexpr uint32_t kGreyRanch = 8;          // takes only light coats, and counts its room twice
constexpr uint32_t kGreyRanchCoat = 6;
constexpr uint32_t kCommonLineShare = 3;    // percent in Japan
// Chosen mares below this score may be exchanged. Each bonus in ComputeStudScore is at least 50,
// so a player's mare or a graded winner is never given up.
constexpr uint32_t kWeakScore = 50;
constexpr uint32_t kPlacesByFacility[4] = {15, 30, 60, 150};
constexpr uint32_t kUnlimited = 0xFFFFFFFFu;

// One retirement class and the most mares it may send to stud; a class with fewer retiring mares
// sends them all.
struct FillyRow {
    uint32_t retirementClass;
    uint32_t toStud;
};
// Rows 0-4 are the main range's classes, whose chosen mares may be exchanged; 5-14 the rest,
// whose unchosen mares are the reserve.
constexpr FillyRow kFillyRows[15] = {{1, 20},  {3, 20},  {5, 10},  {7, 10},  {9, 10},  {11, 5}, {13, 5}, {15, 5},
                                     {17, 5}, {19, 5}, {21, 5}, {23, 5}, {25, 5}, {27, 5}, {29, 5}};
constexpr uint32_t kChosenRows = 5;

// Places left at each ranch, filled by CountFreePlaces and counted down as mares are placed.
// kUnlimited is a marker here, not a number to subtract from.
uint32_t g_FreePlaces[kRanchCount];
// Carries the mare to ScoreRanchByFreePlaces, whose signature has room for the ranch alone; set
// just for the length of a search.
uint32_t g_CandidateHorse = kRacehorseNone;

// The run of a class in the class-sorted retiring list, found by its class rather than by a fixed
// stretch: a short class or a quota overrun by the player's own retirements moves every run.
std::vector<uint16_t> CollectRetiringMares(const uint16_t* retiring, uint32_t retirementClass) {
    // Reading stops at the first id from kRacehorseNone up, or at the list's capacity if there is
    // no such mark.
    std::vector<uint16_t> run;
    for (uint32_t i = 0; i < kRetiringListCapacity && retiring[i] < kRacehorseNone; ++i) {
        const uint32_t h = retiring[i];
        if (GetRetirementClass(h) == retirementClass && GetHorseSex(h) == kFemale) run.push_back(static_cast<uint16_t>(h));
    }
    return run;
}

uint32_t StudScoreOf(uint32_t h) {
    return ComputeStudScore(GetHorseCurrentClassEarnings(h), GetHorsePopularity(h), IsPlayerHorse(h) != 0,
                            IsHorseGradeOneWinner(h) != 0, IsHorseGradedWinner(h) != 0);
}

// Counts the mares standing at each ranch, then subtracts them from its places. A domestic ranch
// at stage 1 with 28 mares has 30 - 28 = 2 left; an overfull one gets 0 rather than wrapping
// round.
void CountFreePlaces() {
    uint32_t mares[kRanchCount] = {};
    for (uint32_t m = 0; m < kBroodmareNone; ++m) {
        if (IsBroodmareSlotFree(m)) continue;
        const uint32_t ranch = GetBroodmareRanch(m);
        if (ranch < kRanchCount) ++mares[ranch];
    }
    for (uint32_t r = 0; r < kRanchCount; ++r) {
        if (IsDomesticRanch(r)) {
            const uint32_t places = BroodmarePlacesOfStage(GetRanchFacilityA(r));
            g_FreePlaces[r] = places > mares[r] ? places - mares[r] : 0;
        } else {
            g_FreePlaces[r] = IsAmericanStudRanch(r) ? kUnlimited : 0;
        }
    }
}

uint32_t ScoreRanchByFreePlaces(uint32_t ranch) {
    // The cap turns kUnlimited into 65535, so the doubling below cannot overflow.
    const uint32_t free = std::min<uint32_t>(g_FreePlaces[ranch], 0xFFFFu);
    if (ranch != kGreyRanch) return free;
    if (GetHorseCoatColour(g_CandidateHorse) < kGreyRanchCoat) return 0;
    // With 3 free places this gives 8, so the ranch beats any other that has fewer than 8.
    return 2 * free + 2;
}

uint32_t RanchWithMostRoom(uint32_t horse, uint32_t flags) {
    g_CandidateHorse = horse;
    FindRanches(flags, ScoreRanchByFreePlaces, nullptr);
    g_CandidateHorse = kRacehorseNone;
    return g_BestRanch;
}

// Tries the import pool, the player's ranch, the owner's own ranch and then a ranch with room, in
// that order. The mare's record must already be filled, because the owner's taste is judged from
// it. A result of kRanchCount or more means no ranch.
uint32_t ChooseBroodmareRanch(uint32_t h, uint32_t mare, int toPool) {
    if (toPool) return kRanchImportPool;
    if (IsPlayerHorse(h) || IsPartnerOwnedHorse(h)) return kBroodmaresYearEndPlayerRanch;
    const uint32_t owner = GetHorseOwner(h);
    // kRanchCount stands for no ranch, both for an owner id out of range and for an owner without
    // one.
    const uint32_t ownerRanch = owner < kOwnerCount && HasOwnerRanch(owner) ? GetOwnerRanch(owner) : kRanchCount;
    if (ownerRanch < kRanchCount &&
        IsBroodmareToOwnerTaste(owner, mare, static_cast<int32_t>(GetSireLineShare(0, GetBroodmareLine(mare))))) {
        return ownerRanch;
    }
    uint32_t ranch = kRanchCount;
    if (IsDetailedDomesticId(h)) {
        ranch = RanchWithMostRoom(h, 0xa0008001u);
    } else if (h < kRacehorseSecondOverseasFirst) {
        ranch = RanchWithMostRoom(h, 0x90008001u);
    } else {
        const uint32_t location = GetHorseStableLocation(h);
        // Locations 3, 4 and 5 map to ranches 45, 46 and 47; any other leaves the choice to the
        // fallback below.
        if (location >= 3 && location <= 5) ranch = 45 + (location - 3);
    }
    // Nowhere with room, or a stable abroad without its own stud: she stays with her owner (none
    // when the owner has no ranch either).
    return ranch < kRanchCount ? ranch : ownerRanch;
}

}  // namespace

uint32_t BroodmarePlacesOfStage(uint32_t stage) { return kPlacesByFacility[std::min<uint32_t>(stage, 3)]; }

// The divisions drop remainders and the two win bonuses don't add up: earnings 2550, popularity 45
// and a graded win give 25 + 4 + 50 = 79.
uint32_t ComputeStudScore(uint32_t classEarnings, uint32_t popularity, bool players, bool gradeOneWinner,
                          bool gradedWinner) {
    uint32_t score = classEarnings / 100 + popularity / 10;
    if (players) score += 500;
    if (gradeOneWinner) score += 100;
    else if (gradedWinner) score += 50;
    return score;
}

// Earnings count for the detailed domestic ids alone. With earnings 5000, popularity 50 and 2
// major wins such a mare gets 10 + 10 + 60 + 1 = 81, any other 10 + 40 + 30 = 80.
uint32_t ComputeBroodmareValueCode(uint32_t racehorse, uint32_t classEarnings, uint32_t popularity,
                                   uint32_t majorWins) {
    if (IsDetailedDomesticId(racehorse)) return std::min<uint32_t>(999, classEarnings / 500 + popularity / 5 + majorWins * 30 + 1);
    return std::min<uint32_t>(999, popularity / 5 + majorWins * 20 + 30);
}

// Pairs weak chosen mares of common lines with reserve mares of the same age. It needs `chosen` in
// rising score order, since the loop ends at the first score of 50 or more, and `reserve` in
// falling order, so that the first match is the best. `pairs` must hold kMaxLineExchanges rows.
uint32_t ExchangeMaresForLineBalance(const MareCandidate* chosen, uint32_t chosenCount, MareCandidate* reserve,
                                     uint32_t reserveCount, uint16_t (*pairs)[2]) {
    uint32_t exchanges = 0;
    for (uint32_t i = 0; i < chosenCount && exchanges < kMaxLineExchanges && chosen[i].score < kWeakScore; ++i) {
        if (chosen[i].lineShare < kCommonLineShare) continue;
        for (uint32_t j = 0; j < reserveCount; ++j) {
            if (reserve[j].marked || reserve[j].age != chosen[i].age) continue;
            // Marking keeps one reserve mare from replacing two chosen ones. A chosen mare with no
            // unmarked partner of her age simply stays chosen.
            reserve[j].marked = true;
            pairs[exchanges][0] = chosen[i].horse;
            pairs[exchanges][1] = reserve[j].horse;
            ++exchanges;
            break;
        }
    }
    return exchanges;
}

// Ages are read here, not raised, and listed mares keep their records. `leaving` needs room for
// every slot plus the end mark, which the returned count leaves out.
uint32_t AgeBroodmaresYearly(uint16_t* leaving) {
    uint32_t listed = 0;
    for (uint32_t m = 0; m < kBroodmareNone; ++m) {
        if (IsBroodmareSlotFree(m)) continue;
        const uint32_t age = GetBroodmareAge(m);
        if (age == kRemovalAge) {
            leaving[listed++] = static_cast<uint16_t>(m);
        } else if (age == kOutOfBreedingAge) {
            SetBroodmareBreedingState(m, kOutOfBreedingState);
            // Both counters restart at this age and go on rising in later years through the branch
            // below.
            SetBroodmareBreedingYears(m, 0);
            SetBroodmareYearsAtRanch(m, 0);
        } else {
            IncBroodmareBreedingYears(m);
            IncBroodmareYearsAtRanch(m);
        }
    }
    leaving[listed] = static_cast<uint16_t>(kBroodmareNone);
    return listed;
}

// Picks the best mares of each class, exchanges some for line balance, then makes the records.
// Nothing is created until the exchanges are done, because they can still change who goes.
void RetiredFilliesToStud(const uint16_t* retiring) {
    std::vector<MareCandidate> chosen, reserve;
    std::vector<uint16_t> allMares;
    for (uint32_t row = 0; row < std::size(kFillyRows); ++row) {
        std::vector<uint16_t> run = CollectRetiringMares(retiring, kFillyRows[row].retirementClass);
        std::vector<uint32_t> scores(run.size());
        for (size_t i = 0; i < run.size(); ++i) scores[i] = StudScoreOf(run[i]);
        // The loop below reads scores[i] as the score of run[i], so the scores must be moved along
        // with the ids.
        SortIdsByKey(scores.data(), run.data(), static_cast<uint32_t>(run.size()), true, true);
        for (size_t i = 0; i < run.size(); ++i) {
            const uint32_t h = run[i];
            const bool goes = i < kFillyRows[row].toStud;
            if (goes) SetHorseRetireState(h, kToStud);
            MareCandidate c;
            c.horse = run[i];
            c.score = scores[i];
            c.age = GetHorseAge(h);
            c.lineShare = GetSireLineShare(0, GetHorseSireLine(h));
            // A mare whose flag is already set cannot be taken from the reserve.
            c.marked = GetHorseMiscFlag(h) != 0;
            if (row < kChosenRows && goes) chosen.push_back(c);
            if (row >= kChosenRows && !goes) reserve.push_back(c);
        }
        allMares.insert(allMares.end(), run.begin(), run.end());
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const MareCandidate& a, const MareCandidate& b) { return a.score < b.score; });
    std::stable_sort(reserve.begin(), reserve.end(), [](const MareCandidate& a, const MareCandidate& b) { return a.score > b.score; });

    uint16_t pairs[kMaxLineExchanges][2];
    const uint32_t exchanges = ExchangeMaresForLineBalance(chosen.data(), static_cast<uint32_t>(chosen.size()),
                                                           reserve.data(), static_cast<uint32_t>(reserve.size()), pairs);
    for (uint32_t k = 0; k < exchanges; ++k) {
        // The two states swap, so the number going to stud stays the same. The flag on the
        // incoming mare later sends her to the import pool.
        SetHorseRetireState(pairs[k][0], kRetiring);
        SetHorseMiscFlag(pairs[k][1], 1);
        SetHorseRetireState(pairs[k][1], kToStud);
    }

    // Must come before the loop, which takes places off these counts mare by mare.
    CountFreePlaces();
    for (const uint16_t h : allMares) {
        if (GetHorseRetireState(h) == kToStud) CreateBroodmareFromRacehorse(h, GetHorseMiscFlag(h) != 0);
    }
}

// Fills a registry entry and a broodmare record from the racehorse, then looks for a ranch. Both
// free ids are found before anything is cleared, so a shortage of either leaves no half-made
// entry.
void CreateBroodmareFromRacehorse(uint32_t racehorse, int toPool) {
    const uint32_t h = racehorse;
    const uint32_t reg = FindFreeRegistryId();
    const uint32_t mare = FindFreeBroodmareId();
    if (reg >= kRegistryNone || mare >= kBroodmareNone) {
        // No room: she retires like any other, and her ability record goes with her.
        SetHorseRetireState(h, kRetiring);
        return;
    }
    ClearRegistryEntry(reg);
    ClearBroodmare(mare);
    RegisterRetiredRacehorse(reg, h);
    SetBroodmareRegistryId(mare, reg);
    SetBroodmareAbilityId(mare, GetHorseAbilityId(h));
    const uint32_t sire = GetHorseSire(h);
    // The branch comes from the sire's registry entry, or is 0 when he is not a stallion on
    // record.
    SetRegistryLineBranch(reg, sire < kStallionNone ? GetRegistryLineBranch(GetStallionRegistryId(sire)) : 0);

    SetBroodmareAge(mare, GetHorseAge(h));
    SetBroodmarePictureVariant1(mare, GetHorsePictureVariant1(h));
    SetBroodmarePictureVariant2(mare, GetHorsePictureVariant2(h));
    SetBroodmarePictureIndex(mare, GetHorsePictureIndex(h));
    uint16_t best = 0xFFFF;
    uint32_t starts = 0;
    const uint32_t wins = ListHorseGradedWins(h, 1, &best, &starts, nullptr, nullptr, 0);
    SetBroodmareBestRace(mare, best);
    SetBroodmareStarts(mare, starts);
    SetBroodmareWins(mare, wins);
    SetBroodmareMajorWins(mare, GetHorseMajorWins(h));

    SetBroodmareValueCode(mare, ComputeBroodmareValueCode(h, GetHorseCurrentClassEarnings(h), GetHorsePopularity(h),
                                                          GetHorseMajorWins(h)));
    SetBroodmarePopularity(mare, GetHorsePopularity(h) / 2);

    const uint32_t ranch = ChooseBroodmareRanch(h, mare, toPool);
    if (ranch >= kRanchCount) {
        // A mare with no ranch to stand at is not made: the entries taken go back unused.
        ClearBroodmare(mare);
        ClearRegistryEntry(reg);
        SetHorseRetireState(h, kRetiring);
        return;
    }
    SetBroodmareRanch(mare, ranch);
    // An owner's ranch is chosen without regard to room, so the count may already be 0 and would
    // wrap if lowered. Lowering kUnlimited would turn it into an ordinary number.
    if ((IsDomesticRanch(ranch) || IsAmericanStudRanch(ranch)) && g_FreePlaces[ranch] > 0 &&
        g_FreePlaces[ranch] != kUnlimited) {
        --g_FreePlaces[ranch];
    }
    // Comes last so that a mare given up for want of a ranch is not adjusted.
    AdjustNewStudAbility(reg, GetHorseAbilityId(h));
}

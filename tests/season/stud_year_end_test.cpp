// The broodmares' and stallions' year end: ageing and pensioning, the choice of the retiring
// fillies and colts that go to stud and the records made for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "info/dialogue.h"
#include "framework/numbers.h"
#include "season/broodmares_year_end.h"
#include "season/racehorse_retirements.h"
#include "season/stallions_year_end.h"
#include "season/year_end_lists.h"
#include "tests/season/sample_world.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"

namespace {

TEST(StudRules, ScoresValuesFeesAndQuotas) {
    EXPECT_EQ(ComputeBroodmareValueCode(100, 100000, 50, 0), 211u);
    EXPECT_EQ(ComputeBroodmareValueCode(2900, 100000, 50, 2), 80u) << "class earnings do not count abroad";
    EXPECT_EQ(ComputeBroodmareValueCode(5, 9000000, 0, 0), 999u);
    EXPECT_EQ(ComputeStudScore(12345, 67, false, false, true), 179u);
    EXPECT_EQ(ComputeStudScore(0, 0, true, true, true), 600u) << "a grade-one win outranks the graded bonus";

    // Each row is group, stallions already there, places. The rows of group 0 fit one place per
    // ten stallions below 200, so 130 leaves (200 - 130) / 10 = 7, and an empty region stops at 15
    // instead of 20.
    const uint32_t quotas[][3] = {{0, 130, 7}, {0, 140, 6}, {0, 190, 1}, {0, 200, 0}, {0, 0, 15},
                                  {1, 30, 10}, {1, 72, 3}, {2, 59, 5}, {2, 200, 0}};
    for (const auto& q : quotas) EXPECT_EQ(CountColtsToStud(q[0], q[1]), q[2]) << q[0] << "/" << q[1];

    EXPECT_EQ(ComputeStallionScore(100, 2, 3, 85, 6, true, 30000), 313u);
    EXPECT_EQ(ComputeStallionScore(3000, 2, 3, 85, 6, true, 30000), 143u) << "no class earnings abroad";
    EXPECT_EQ(ComputeStallionScore(100, 0, 0, 0, 1, false, 0), 150u) << "a line of one counts as rare";
    EXPECT_EQ(ComputeStallionFeeField(100, 60000, 70, 3), 18u);
    EXPECT_EQ(ComputeStallionFeeField(2900, 0, 0, 4), 18u);
    EXPECT_EQ(ComputeStallionFeeField(100, 9000000, 0, 0), 30u);

    // Number 0 is unmarked too but is not handed out, since branch 0 stands for no branch. The
    // first call marks the 3 it returns, which is why the second one skips both 3 and the occupied
    // 4 and gives 5.
    bool marks[kLineBranches] = {};
    marks[1] = marks[2] = marks[4] = true;
    EXPECT_EQ(TakeLowestFreeBranch(marks), 3u);
    EXPECT_EQ(TakeLowestFreeBranch(marks), 5u);
}

MareCandidate Mare(uint16_t horse, uint32_t score, uint32_t age, uint32_t share) {
    MareCandidate c;
    c.horse = horse;
    c.score = score;
    c.age = age;
    c.lineShare = share;
    return c;
}

TEST(StudRules, WeakMaresOfCommonLinesAreExchangedForReserveMaresOfTheirAge) {
    // Lowest score first: a rare line stays, a common one goes, a strong one ends the walk.
    const MareCandidate chosen[] = {Mare(1, 10, 4, 2), Mare(2, 49, 4, 3), Mare(3, 49, 5, 9), Mare(4, 50, 4, 9)};
    // Mare 2 is four years old: reserve mare 20 is five and 21 is already marked, so 22 replaces
    // her. Mare 3 is five and gets 20. Mare 4 has a score of 50, where the walk ends, although her
    // line is as common as that of mare 3.
    MareCandidate reserve[] = {Mare(20, 90, 5, 0), Mare(21, 80, 4, 0), Mare(22, 70, 4, 0)};
    reserve[1].marked = true;   // already meant for the import pool
    uint16_t pairs[kMaxLineExchanges][2];
    ASSERT_EQ(ExchangeMaresForLineBalance(chosen, 4, reserve, 3, pairs), 2u);
    EXPECT_EQ(pairs[0][0], 2);
    EXPECT_EQ(pairs[0][1], 22);
    EXPECT_EQ(pairs[1][0], 3);
    EXPECT_EQ(pairs[1][1], 20);
    EXPECT_TRUE(reserve[0].marked && reserve[2].marked);

    // Ten mares qualify and ten reserve mares match them in age, so only the limit can stop the
    // exchange. The same limit sizes the pairs array, which a longer run would overflow.
    std::vector<MareCandidate> many, spare;
    for (uint16_t i = 0; i < 10; ++i) many.push_back(Mare(i, 1, 4, 5));
    for (uint16_t i = 0; i < 10; ++i) spare.push_back(Mare(100 + i, 1, 4, 0));
    EXPECT_EQ(ExchangeMaresForLineBalance(many.data(), 10, spare.data(), 10, pairs), kMaxLineExchanges);
    EXPECT_EQ(ExchangeMaresForLineBalance(many.data(), 10, spare.data(), 0, pairs), 0u) << "no reserve of her age";
}

// Each test gets its own freshly loaded sample world and a fixed random seed, so that draws repeat
// from run to run. The table modules hold state shared by the whole process and are released after
// each test, also when the load in SetUp fails.
class StudWorld : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::FreshPlatform();
        std::string error;
        ASSERT_TRUE(sample_world::Load(test_support::MakeTempDir("stud_world"), error)) << error;
        SetRandomSeed(5);
    }
    void TearDown() override { ReleaseTableModules(); }

    // The ids come out in ascending order. The tests rely on that when they run std::binary_search
    // over a list taken before a call to tell new records from old ones. Pensioned stallions are
    // included, as they still occupy their slots.
    static std::vector<uint32_t> UsedStallions() {
        std::vector<uint32_t> ids;
        for (uint32_t s = 0; s < kStallionNone; ++s) {
            if (!IsStallionSlotFree(s)) ids.push_back(s);
        }
        return ids;
    }
    static std::vector<uint32_t> UsedBroodmares() {
        std::vector<uint32_t> ids;
        for (uint32_t m = 0; m < kBroodmareNone; ++m) {
            if (!IsBroodmareSlotFree(m)) ids.push_back(m);
        }
        return ids;
    }
    // Pensions all but `keep` active stallions in Japan, so that the region needs colts.
    static void ThinJapaneseStallions(uint32_t keep) {
        // The first `keep` active stallions by id stay. The others get state 1, a settled pension,
        // and not 2, which marks a new pension and would put them on the year-end list. With fewer
        // than `keep` active ones nothing changes.
        for (uint32_t s : UsedStallions()) {
            if (GetStallionState(s) != 0 || GetStallionRegion(s) != 0) continue;
            if (keep > 0) --keep;
            else SetStallionState(s, 1);
        }
    }
    // Racing horses of three and older of an id range, of one sex.
    static std::vector<uint16_t> Racers(uint32_t from, uint32_t to, uint32_t sex) {
        std::vector<uint16_t> ids;
        // Horses with a retire state other than 0 are left out, so the result depends on when this
        // is called: once a test has marked its retiring horses, they no longer appear here.
        for (uint32_t h = from; h < to; ++h) {
            if (!IsRacehorseSlotFree(h) && GetHorseRetireState(h) == 0 && GetHorseSex(h) == sex && GetHorseAge(h) >= 3)
                ids.push_back(static_cast<uint16_t>(h));
        }
        return ids;
    }
};

TEST_F(StudWorld, BroodmaresAgeAndOldStallionsArePensioned) {
    const std::vector<uint32_t> mares = UsedBroodmares();
    ASSERT_GE(mares.size(), 3u);
    const uint32_t old = mares[0], sixteen = mares[1], young = mares[2];
    const uint32_t ages[] = {23, 16, 10};
    for (uint32_t k = 0; k < 3; ++k) {
        SetBroodmareAge(mares[k], ages[k]);
        SetBroodmareBreedingYears(mares[k], 5);
        SetBroodmareYearsAtRanch(mares[k], 4);
    }
    // One element more than there are broodmares leaves room for the closing kBroodmareNone even
    // if every mare were to leave.
    uint16_t leaving[kBroodmareNone + 1];
    const uint32_t listed = AgeBroodmaresYearly(leaving);
    EXPECT_EQ(leaving[listed], kBroodmareNone);
    EXPECT_NE(std::find(leaving, leaving + listed, old), leaving + listed);
    EXPECT_EQ(GetBroodmareBreedingYears(old), 5u) << "a leaving mare is left as she is";
    EXPECT_EQ(GetBroodmareBreedingState(sixteen), 2u);
    // Both counters are unsigned, so one check on their sum shows that each of them was reset from
    // 5 and 4 to 0.
    EXPECT_EQ(GetBroodmareBreedingYears(sixteen) + GetBroodmareYearsAtRanch(sixteen), 0u);
    EXPECT_EQ(GetBroodmareBreedingYears(young), 6u);
    EXPECT_EQ(GetBroodmareYearsAtRanch(young), 5u);

    const std::vector<uint32_t> stallions = UsedStallions();
    ASSERT_GE(stallions.size(), 5u);
    const uint32_t cheap = stallions[0], younger = stallions[1], gone = stallions[2], pensioned = stallions[3],
                   aging = stallions[4];
    // Pensions already present in the sample world are cleared first, so that a state of 2 seen
    // afterwards was set by the call under test.
    for (uint32_t s : stallions) SetStallionState(s, 0);
    SetStallionAge(cheap, 18);
    SetStallionFeeField(cheap, 2);
    SetStallionMatingsThisYear(cheap, 2);
    SetStallionAge(younger, 15);
    // Sharing the ranch puts the younger stallion in the same region as the cheap one, and the
    // next line puts him in the same line. Together they make him the successor that allows the
    // cheap one to be pensioned at 18, before the age limit.
    SetStallionRanch(younger, GetStallionRanch(cheap));
    SetRegistryLine(GetStallionRegistryId(younger), GetStallionLine(cheap));
    SetStallionAge(gone, 31);
    SetStallionAge(pensioned, 23);
    SetStallionAge(aging, 22);
    // At 22 he is one year short of the pension age, so he stays at stud and his years go from 7
    // to 8, while the stallion of 23 has his set to 0.
    SetStallionStudYears(aging, 7);
    SetStallionFeeField(aging, 20);
    uint16_t out[kStallionNone + 1];
    RetireOldStallions(out);
    // The list ends at the first kStallionNone. Entries behind it were never filled in, so the
    // searches below must stop there and not at the end of the array.
    const uint16_t* end = std::find(out, out + kStallionNone, static_cast<uint16_t>(kStallionNone));
    EXPECT_NE(std::find(static_cast<const uint16_t*>(out), end, static_cast<uint16_t>(gone)), end);
    EXPECT_EQ(std::find(static_cast<const uint16_t*>(out), end, static_cast<uint16_t>(pensioned)), end) << "a stallion of 23 is pensioned, not removed";
    EXPECT_EQ(GetStallionState(pensioned), 2u);
    EXPECT_EQ(GetStallionStudYears(pensioned), 0u);
    EXPECT_EQ(GetStallionStudYears(aging), 8u);
    EXPECT_EQ(GetStallionState(cheap), 2u) << "a younger one of his line stands in his region";
    EXPECT_EQ(GetStallionState(younger), 0u);

    // The year end's list of the pensioned shows each one at the age he was pensioned (the ageing
    // comes after it): 23 for the age limit, 18 for the cheap one. A year whose stallions were
    // pensioned by age alone reads 23 down the whole column.
    {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        ShowYearEndLists();
        ASSERT_FALSE(script.listed.empty());
        ASSERT_EQ(script.lines.empty() ? "" : script.lines[0].substr(0, 25), "list pensioned-stallions ");
        std::map<uint32_t, uint32_t> ages;
        // An id missing from the list would read as age 0 through operator[], so the two checks
        // below prove both that the stallion is listed and that his age is right.
        for (uint16_t s : script.listed[0]) ages[s] = GetStallionAge(s);
        EXPECT_EQ(ages[pensioned], 23u);
        EXPECT_EQ(ages[cheap], 18u);
    }

    // Showing the list has settled his new pension, so he must be put back at stud before the
    // second run. His fee field rises from 2 to 3, one step of 50, and that alone now has to keep
    // him there.
    SetStallionState(cheap, 0);
    SetStallionFeeField(cheap, 3);
    RetireOldStallions(out);
    EXPECT_EQ(GetStallionState(cheap), 0u) << "a fee of 150 keeps him at stud";
}

TEST_F(StudWorld, ShortClassesAndAnOverfullOneSendOnlyListedFilliesAndColtsToStud) {
    // Class 11 (fillies of three, ids 2900-3699) over its quota of 20, the last one the player's;
    // a few colts of each range; every other class short or empty.
    std::vector<uint16_t> fillies = Racers(2900, 3700, 1);
    // Twenty-one fillies are needed to go one past the quota of 20. The player's mare is the last
    // of them, so she is the one who finds the class full.
    ASSERT_GE(fillies.size(), 21u);
    fillies.resize(21);
    for (uint16_t h : fillies) SetHorseAgeCode(h, 1);
    const uint16_t playersMare = fillies.back();
    SetHorseOwner(playersMare, kPlayerOwner);
    std::vector<uint16_t> retiring = fillies;
    for (auto range : {std::pair<uint32_t, uint32_t>{0, 2900}, {2900, 3700}, {3700, 4500}}) {
        std::vector<uint16_t> colts = Racers(range.first, range.second, 0);
        colts.resize(std::min<size_t>(colts.size(), 6));
        for (uint16_t h : colts) {
            SetHorseMajorWins(h, 5);   // every one scores over 100
            retiring.push_back(h);
        }
        std::vector<uint16_t> mares = Racers(range.first, range.second, 1);
        for (size_t i = 0; i < mares.size() && i < 3; ++i) {
            // The middle range yields fillies that were already added above. Without this check a
            // horse would stand in the list twice and could be sent to stud twice.
            if (std::find(retiring.begin(), retiring.end(), mares[i]) == retiring.end()) retiring.push_back(mares[i]);
        }
    }
    // The marking waits until the groups are collected, because Racers skips horses that are
    // already retiring. It must come before the strays are picked below, so that neither of them
    // can be a retiring horse.
    for (uint16_t h : retiring) SetHorseRetireState(h, 1);
    // The list is handed over grouped by retirement class. A stable sort keeps the order inside a
    // class, so the player's mare stays behind the twenty other fillies.
    std::stable_sort(retiring.begin(), retiring.end(),
                     [](uint16_t a, uint16_t b) { return GetRetirementClass(a) < GetRetirementClass(b); });
    // Behind the end: a filly and a colt that are not retiring and must stay out of it.
    const std::vector<uint16_t> outsideMares = Racers(0, 2900, 1), outsideColts = Racers(0, 2900, 0);
    ASSERT_FALSE(outsideMares.empty() || outsideColts.empty());
    const uint16_t strayMare = outsideMares.back(), strayColt = outsideColts.back();
    // Nine major wins make the stray colt a strong candidate, so only the end mark in front of him
    // can keep him out.
    SetHorseMajorWins(strayColt, 9);
    std::vector<uint16_t> list(retiring);
    list.push_back(kRacehorseNone);
    list.push_back(strayMare);
    list.push_back(strayColt);
    list.push_back(kRacehorseNone);

    // A stud record keeps the ability id of the racehorse it was made from, which leads back from
    // a new record to its horse. The strays are entered too, so that one sent by mistake fails the
    // check with its id and does not make at() throw.
    std::map<uint32_t, uint32_t> horseOfAbility;
    for (uint16_t h : list) {
        if (h < kRacehorseNone) horseOfAbility[GetHorseAbilityId(h)] = h;
    }
    ThinJapaneseStallions(120);
    const std::vector<uint32_t> maresBefore = UsedBroodmares(), stallionsBefore = UsedStallions();
    uint32_t regionCount[3] = {};
    // Only active stallions count toward a region, and the count is taken before any colt goes,
    // because the quotas checked below are worked out from the stallions standing at that moment.
    // The thinning above must therefore come first.
    for (uint32_t s : stallionsBefore) regionCount[GetStallionRegion(s)] += GetStallionState(s) == 0;

    RetiredFilliesToStud(list.data());
    RetiredColtsToStud(list.data());

    auto listed = [&](uint32_t h) { return std::find(retiring.begin(), retiring.end(), h) != retiring.end(); };
    uint32_t newMares = 0, playersAtHome = 0;
    for (uint32_t m : UsedBroodmares()) {
        if (std::binary_search(maresBefore.begin(), maresBefore.end(), m)) continue;
        ++newMares;
        const uint32_t h = horseOfAbility.at(GetBroodmareAbilityId(m));
        EXPECT_TRUE(listed(h)) << "broodmare from horse " << h;
        EXPECT_EQ(GetHorseSex(h), 1u) << h;
        EXPECT_EQ(GetRegistrySex(GetBroodmareRegistryId(m)), 1u);
        EXPECT_EQ(GetHorseRetireState(h), 2u);
        playersAtHome += h == playersMare && GetBroodmareRanch(m) == 41;
    }
    EXPECT_GE(newMares, 5u);
    EXPECT_EQ(playersAtHome, 1u) << "the player's mare past the full quota goes home to stud";

    uint32_t perGroup[3] = {};
    for (uint32_t s : UsedStallions()) {
        if (std::binary_search(stallionsBefore.begin(), stallionsBefore.end(), s)) continue;
        const uint32_t h = horseOfAbility.at(GetStallionAbilityId(s));
        EXPECT_TRUE(listed(h)) << "stallion from horse " << h;
        EXPECT_EQ(GetHorseSex(h), 0u) << h;
        EXPECT_EQ(GetRegistrySex(GetStallionRegistryId(s)), 0u);
        EXPECT_NE(GetRegistryLineBranch(GetStallionRegistryId(s)), 0u);
        // The id range of the horse gives the group: ids below the first overseas id are group 0,
        // then come the two overseas ranges in order.
        ++perGroup[h < kRacehorseOverseasFirst ? 0 : h < kRacehorseSecondOverseasFirst ? 1 : 2];
    }
    // Colts of lines with more than 20 stallions in the region are passed over.
    for (uint32_t g = 0; g < 3; ++g) {
        // The quota is an upper bound and not an exact count, since a colt can be passed over
        // while places remain. The next check keeps a group that sent nobody from passing
        // unnoticed.
        EXPECT_LE(perGroup[g], CountColtsToStud(g, regionCount[g])) << "group " << g;
        EXPECT_GT(perGroup[g], 0u) << "group " << g;
    }
    EXPECT_EQ(GetHorseRetireState(strayMare), 0u);
    EXPECT_EQ(GetHorseRetireState(strayColt), 0u);
}

TEST_F(StudWorld, AColtOfASireWithoutBranchOpensTheLowestFreeOne) {
    ThinJapaneseStallions(100);
    // A colt of a line that leaves room for him at home (at most 20 active stallions of it).
    uint32_t lineCount[100] = {};
    for (uint32_t s : UsedStallions()) {
        // Line numbers of 100 and above have no element in the array, so the test on the line must
        // come before the increment.
        if (GetStallionState(s) == 0 && GetStallionRegion(s) == 0 && GetStallionLine(s) < 100) ++lineCount[GetStallionLine(s)];
    }
    std::vector<uint16_t> colts = Racers(0, 2900, 0);
    const auto fits = std::find_if(colts.begin(), colts.end(), [&](uint16_t h) {
        return GetHorseSireLine(h) >= 100 || lineCount[GetHorseSireLine(h)] <= 20;
    });
    ASSERT_NE(fits, colts.end());
    const uint16_t colt = *fits;
    const uint32_t sire = GetHorseSire(colt);
    // The sire loses his branch before the numbers in use are gathered. Otherwise his old number
    // would count as taken, and the colt would join it and not open a new one.
    SetRegistryLineBranch(GetStallionRegistryId(sire), 0);
    std::vector<bool> used(kLineBranches, false);
    // A number past the end is counted on the last element, which keeps the index inside the
    // vector.
    for (uint32_t s : UsedStallions()) used[std::min<uint32_t>(GetRegistryLineBranch(GetStallionRegistryId(s)), kLineBranches - 1)] = true;
    // The search starts at 1 because 0 means no branch. With 1, 2 and 4 in use it stops at 3.
    const uint32_t expected = static_cast<uint32_t>(std::find(used.begin() + 1, used.end(), false) - used.begin());
    const uint32_t sons = GetStallionSonsAtStud(sire);
    SetHorseMajorWins(colt, 5);
    SetHorseRetireState(colt, 1);
    const uint16_t list[] = {colt, kRacehorseNone};
    const std::vector<uint32_t> before = UsedStallions();
    RetiredColtsToStud(list);
    const std::vector<uint32_t> after = UsedStallions();
    ASSERT_EQ(after.size(), before.size() + 1) << "region 0 needs colts in the sample world";
    uint32_t made = kStallionNone;
    for (uint32_t s : after) {
        if (!std::binary_search(before.begin(), before.end(), s)) made = s;
    }
    EXPECT_EQ(GetRegistryLineBranch(GetStallionRegistryId(made)), expected);
    EXPECT_EQ(GetStallionSonsAtStud(sire), sons + 1);
    EXPECT_EQ(GetRegistrySire(GetStallionRegistryId(made)), GetStallionRegistryId(sire));
    EXPECT_EQ(GetRegistryFactorsShown(GetStallionRegistryId(made)), 1u);
    EXPECT_EQ(GetStallionAbilityId(made), GetHorseAbilityId(colt));
}

TEST_F(StudWorld, AColtScoringNinetyNineNeverGoesAndOneOfAHundredDoes) {
    ThinJapaneseStallions(100);
    uint32_t lineCount[100] = {};
    for (uint32_t s : UsedStallions()) {
        if (GetStallionState(s) == 0 && GetStallionRegion(s) == 0 && GetStallionLine(s) < 100) ++lineCount[GetStallionLine(s)];
    }
    // A colt whose score is brought to 99 by his class earnings alone.
    uint16_t colt = kRacehorseNone;
    uint32_t base = 0;
    // The score is worked out here with no major wins, popularity or earnings, so the colt chosen
    // must have the first two set to 0 below for the sum to hold. Colts of the player, and of
    // lines with more than 20 active stallions, are skipped because other rules decide about them.
    // A base above 99 could not be brought down to 99 by adding earnings.
    for (uint16_t h : Racers(0, 2900, 0)) {
        const uint32_t line = GetHorseSireLine(h);
        const uint32_t count = line < 100 ? lineCount[line] : 0;
        if (IsPlayerHorse(h) || count > 20) continue;
        base = ComputeStallionScore(h, 0, CountGradedWins(h), 0, count, false, 0);
        if (base <= 99) {
            colt = h;
            break;
        }
    }
    ASSERT_NE(colt, kRacehorseNone);
    SetHorseMajorWins(colt, 0);
    SetHorsePopularity(colt, 0);
    SetHorseRetireState(colt, 1);
    const uint16_t list[] = {colt, kRacehorseNone};
    auto setScore = [&](uint32_t score) {
        // One point stands for 200 of class earnings. From a base of 60, a score of 99 takes 39 *
        // 200 = 7800 and a score of 100 takes 8000.
        const uint32_t earnings = (score - base) * 200;
        SetHorseClassEarnings(colt, earnings);
        // The score uses the current class earnings, which can read as half of what was stored. In
        // that case twice the amount is stored, so that the halved value is the one wanted.
        if (GetHorseCurrentClassEarnings(colt) != earnings) SetHorseClassEarnings(colt, 2 * earnings);   // halved now
    };
    setScore(99);
    RetiredColtsToStud(list);
    // A colt who is turned down keeps retire state 1, so the same horse can be offered again with
    // one point more, and nothing but the score differs between the two runs.
    EXPECT_EQ(GetHorseRetireState(colt), 1u) << "score 99";
    setScore(100);
    RetiredColtsToStud(list);
    EXPECT_EQ(GetHorseRetireState(colt), 2u) << "score 100";
}

TEST_F(StudWorld, AMareForTheImportPoolStandsAtItsRanch) {
    const std::vector<uint16_t> mares = Racers(0, 2900, 1);
    ASSERT_FALSE(mares.empty());
    const uint16_t h = mares.front();
    // State 2 is what the regular path leaves on a horse that has gone to stud. It is set by hand
    // because the record is created directly here, without the selection.
    SetHorseRetireState(h, 2);
    const std::vector<uint32_t> before = UsedBroodmares();
    CreateBroodmareFromRacehorse(h, 1);
    const std::vector<uint32_t> after = UsedBroodmares();
    ASSERT_EQ(after.size(), before.size() + 1);
    for (uint32_t m : after) {
        if (std::binary_search(before.begin(), before.end(), m)) continue;
        EXPECT_EQ(GetBroodmareRanch(m), 48u);
        EXPECT_EQ(GetBroodmareAge(m), GetHorseAge(h));
        EXPECT_EQ(GetBroodmareAbilityId(m), GetHorseAbilityId(h));
        const uint32_t reg = GetBroodmareRegistryId(m);
        EXPECT_EQ(GetRegistrySex(reg), 1u);
        EXPECT_EQ(GetRegistryFactorsShown(reg), 0u) << "a mare's factors are not shown";
        EXPECT_EQ(GetRegistryForeignName(reg), 0u);
        // Parents are held as stud ids on the racehorse but as registry ids in the registry, so
        // the sire and the dam each have to be translated before they are compared.
        EXPECT_EQ(GetRegistrySire(reg), GetStallionRegistryId(GetHorseSire(h)));
        EXPECT_EQ(GetRegistryDam(reg), GetBroodmareRegistryId(GetHorseDam(h)));
        EXPECT_EQ(GetRegistryNameWord(reg, 0), GetHorseNameWord(h, 0));
        EXPECT_LE(GetRegistrySignedFactor(reg), 2u);
    }
}

}  // namespace

// The people's year end: the jockeys' blocks, scores and words, the rankings and decay of owners,
// trainers and ranches, the trainers' further jockeys, the ranch manager, the grey champion, the
// release of created names and of retired jockeys, and a whole people's year end on the sample
// world under automatic advance.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/rules/race_plan.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "season/jockeys_year_end.h"
#include "season/name_release.h"
#include "season/people_year_end.h"
#include "season/year_end_sorting.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/sample_world.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"

namespace {

using namespace plan_test;

// Checks the people's year end from its single rules up to the whole run. Plain numbers test the
// rule functions first, then a crafted world tests one step at a time: words, freelance moves,
// rankings, further jockeys, the grey champion, and the release of names and retired jockeys. The
// last test runs UpdatePeopleYearly on the sample world and compares it with facts noted
// beforehand. Across these tests a count such as kJockeyCount or kTrainerCount stands for nobody,
// and jockey status 0 goes with freelance, 1 with retired and 2 with newcomers.
TEST(PeopleRules, BlocksScoresKeysAndBonuses) {
    // The retiring block starts at (year mod 60) × 4 and the newcomers' block 120 slots further
    // on, wrapping at 240. Year 59 gives 236, and 236 + 120 - 240 = 116; year 60 starts over at 0.
    // Both blocks are four slots long.
    const uint32_t blocks[][3] = {{10, 40, 160}, {59, 236, 116}, {60, 0, 120}};
    for (const auto& b : blocks) {
        EXPECT_EQ(JockeyRetireBlock(b[0]), b[1]) << "year " << b[0];
        EXPECT_EQ(JockeyNewcomerBlock(b[0]), b[2]) << "year " << b[0];
    }
    EXPECT_EQ(FreelanceScore(0, 5, 4, 300, 120, 100, 90), 1701u);
    // Even with nothing to count the plain score is 1, and a rank of 255 must not push it below
    // zero.
    EXPECT_EQ(FreelanceScore(200, 255, 0, 0, 0, 0, 0), 1u) << "ranks beyond 120 count nothing";
    EXPECT_EQ(FreelanceScoreStrict(0, 5, 4, 300, 120, 100, 90), 1701u);
    // Each of these takes the 1701 case and breaks a condition, which brings the strict score to
    // 0. In the last one all three closing values are below 100; the 1701 case itself has a 90
    // among them, so a single low one does not rule a jockey out.
    EXPECT_EQ(FreelanceScoreStrict(0, 61, 4, 300, 120, 100, 90), 0u);
    EXPECT_EQ(FreelanceScoreStrict(0, 5, 4, 99, 120, 100, 90), 0u);
    EXPECT_EQ(FreelanceScoreStrict(0, 5, 4, 300, 99, 99, 99), 0u);

    // The three counts are packed ten bits apart: 10 × 1048576 + 5 × 1024 + 3 = 10490883. The
    // first decides, and the later ones break ties as long as they stay below 1024.
    EXPECT_EQ(PlacingsRankKey(10, 5, 3), 10490883u);
    // The keys are already in descending order. Equal keys share the index of the first of them,
    // so the three 300s all get rank 3 and the 10 after them gets 6.
    const uint32_t keys[] = {900, 500, 500, 300, 300, 300, 10};
    uint32_t ranks[7];
    AssignTiedRanks(7, keys, ranks);
    const uint32_t expected[] = {0, 1, 1, 3, 3, 3, 6};
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(ranks[i], expected[i]) << i;

    // The bonus fits 4 × (10 - rank)²: 400 for rank 0, 4 × 64 = 256 for rank 2 and 4 for rank 9.
    // From rank 10 on it is 0, also for 255, where the subtraction would otherwise go negative.
    EXPECT_EQ(OwnerRankBonus(0), 400u);
    EXPECT_EQ(OwnerRankBonus(2), 256u);
    EXPECT_EQ(OwnerRankBonus(9), 4u);
    EXPECT_EQ(OwnerRankBonus(10), 0u);
    EXPECT_EQ(OwnerRankBonus(255), 0u);

    EXPECT_TRUE(TeachesRanchManager(2, 45, 3, 0));
    // The pair 17 and 18 pins the limit of the last value when the second is 44; at 45 the last
    // value may be 0.
    EXPECT_FALSE(TeachesRanchManager(2, 44, 3, 17));
    EXPECT_TRUE(TeachesRanchManager(2, 44, 3, 18));
    EXPECT_TRUE(TeachesRanchManager(2, 60, 0, 0));
    EXPECT_FALSE(TeachesRanchManager(3, 100, 0, 30)) << "only the year's new racehorses";
}

class People : public PlanWorld {
protected:
    // The further slots are emptied explicitly with kJockeyCount, because 0 is a real jockey id
    // and would read as a taken slot.
    void Trainer(uint32_t t, uint32_t location, uint32_t stableJockey = kJockeyCount) {
        MakeTrainer(t, location);
        SetTrainerJockey(t, stableJockey);
        SetTrainerJockeyB(t, 0, kJockeyCount);
        SetTrainerJockeyB(t, 1, kJockeyCount);
    }
};

TEST_F(People, AJockeysWordsFollowHisEndAndHisStable) {
    MakeJockey(5);
    SetJockeyInactive(5, 1);
    struct Retired {
        uint32_t affinity, wins, text;
    };
    // High affinity and low affinity each split by career wins, with 999 on one side and 1000 on
    // the other; the middle affinity is tried with 10 wins only.
    const Retired retired[] = {{95, 1200, 3153}, {95, 999, 3154}, {50, 10, 3157}, {0, 1000, 3155}, {0, 10, 3156}};
    for (const Retired& r : retired) {
        SetJockeyAffinity(5, r.affinity);
        SetJockeyWins(5, r.wins);
        EXPECT_EQ(ChooseYearEndJockeyText(5), r.text) << r.affinity << " " << r.wins;
    }

    // The planned jockey of the player's next race.
    const uint16_t code = AddRace(100, Code(30));
    Racer(1, 4);
    SetHorseOwner(1, kPlayerOwner);
    const uint32_t slot = AllocHorseExtraSlot(1);
    // The slot number is used as an index below, so the test stops here if none was free.
    ASSERT_LT(slot, kExtraSlotCount);
    SetHorseNextRace(1, code, 1);
    ASSERT_TRUE(IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(1))));
    SetPlannedJockey(slot, 5);
    EXPECT_TRUE(IsPlannedJockeyOfPlayer(5));
    EXPECT_EQ(ChooseYearEndJockeyText(5), 3152u);

    // A jockey with a stable gets one of two texts by his talents; raising a single one from 1 to
    // 2 changes 3159 to 3158.
    MakeJockey(6);
    Trainer(3, 0, 6);
    SetJockeyFrontTalent(6, 1);
    SetJockeyStalkTalent(6, 1);
    SetJockeyDeepCloseTalent(6, 1);
    EXPECT_EQ(ChooseYearEndJockeyText(6), 3159u);
    SetJockeyDeepCloseTalent(6, 2);
    EXPECT_EQ(ChooseYearEndJockeyText(6), 3158u);

    // Without a stable: one of the texts of his skills or the plain one.
    MakeJockey(7);
    std::set<uint32_t> said;
    // The choice is random, so twenty seeds are tried and each text must lie in the allowed set.
    // The test does not ask that all of them turn up.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        SetRandomSeed(seed);
        said.insert(ChooseYearEndJockeyText(7));
    }
    for (uint32_t text : said) EXPECT_TRUE(text == 3172 || (text >= 3160 && text <= 3171)) << text;
}

// The jockeys have strong figures and a stable each, which leaves their number, 29, as the reason
// that nobody is chosen and trainer 0 keeps his jockey.
TEST_F(People, FreelanceMovesNeedThirtyCandidatesAndAStable) {
    std::vector<uint16_t> candidates;
    for (uint32_t j = 0; j < 29; ++j) {
        MakeJockey(j);
        SetJockeyWins(j, 500);
        SetJockeyFrontSkill(j, 150);
        SetJockeyRankHistory(j, 0, 1);
        Trainer(j, 0, j);
        candidates.push_back(static_cast<uint16_t>(j));
    }
    // Room for four choices, the same upper limit the sample-world test puts on freelance moves.
    uint16_t out[4];
    EXPECT_EQ(ChooseFreelanceJockeys(29, candidates.data(), out), 0u);
    EXPECT_EQ(GetTrainerJockey(0), 0u);

    MakeJockey(29);
    SetJockeyStatus(29, 2);
    MakeJockeyFreelance(29);   // no stable: nothing changes
    EXPECT_EQ(GetJockeyStatus(29), 2u);

    SetJockeyStatus(3, 2);
    // The first further slot is taken, so the jockey leaving the stable post must land in the
    // second one. He goes on riding for his old trainer, now with status 0.
    SetTrainerJockeyB(3, 0, 200);
    MakeJockeyFreelance(3);
    EXPECT_EQ(GetTrainerJockey(3), kJockeyCount);
    EXPECT_EQ(GetTrainerJockeyB(3, 1), 3u) << "the free further slot";
    EXPECT_EQ(GetJockeyStatus(3), 0u);
}

TEST_F(People, OwnersAndRanchesShareRanksAndDecay) {
    const uint32_t earnings[] = {100, 100, 50};
    for (uint32_t o = 0; o < 3; ++o) {
        MakeOwner(o);
        SetOwnerEarnings(o, earnings[o]);
        SetOwnerReputation(o, 1000);
    }
    UpdateOwnersYearly();
    EXPECT_EQ(GetOwnerRankHistory(0, 0), 0u);
    EXPECT_EQ(GetOwnerRankHistory(1, 0), 0u);
    EXPECT_EQ(GetOwnerRankHistory(2, 0), 2u) << "the next rank skips";
    EXPECT_EQ(GetOwnerReputation(0), GetOwnerReputation(1)) << "an equal rank, an equal bonus";
    // The year's earnings must be copied into the snapshot before they are set to 0, or the
    // snapshot would lose them.
    EXPECT_EQ(GetOwnerEarningsSnapshot(0), 100u);
    EXPECT_EQ(GetOwnerEarnings(0), 0u);

    // One hundredth, rounded down, is taken off first and the rank bonus added afterwards: 12345 -
    // 123 + 256 = 12478. Adding first would give 12601 - 126 = 12475.
    const uint32_t cases[][3] = {{12345, 2, 12478}, {1000, 9, 994}, {1000, 10, 990}};
    for (const auto& c : cases) {
        SetOwnerReputation(4, c[0]);
        // AdjustOwnerYearly reads the newest rank entry, so the ranking has to be written before
        // it is called.
        SetOwnerRankHistory(4, 0, c[1]);
        AdjustOwnerYearly(4);
        EXPECT_EQ(GetOwnerReputation(4), c[2]) << "rank " << c[1];
    }

    const uint32_t relations[][2] = {{2, 1}, {0, 0}, {50, 47}};
    for (const auto& r : relations) {
        SetRanchRelation(1, r[0]);
        SetRanchPrize(1, 300);
        // The decay has a random part, so the seed is set again for each case and the relation of
        // 50 is checked against the range 47 to 48. The 47 in its table row is not read.
        SetRandomSeed(1);
        AdjustRanchYearly(1);
        if (r[0] == 50) {
            EXPECT_GE(GetRanchRelation(1), 47u);
            EXPECT_LE(GetRanchRelation(1), 48u);
        } else {
            // Small relations have exact results, and 0 must stay 0 instead of wrapping.
            EXPECT_EQ(GetRanchRelation(1), r[1]) << r[0];
        }
        EXPECT_EQ(GetRanchPrize(1), 0u);
    }
}

TEST_F(People, FurtherJockeysComeFromTheLocationAndNeverFromAnotherStable) {
    // Jockeys 1-3 ride for location 0, by rank 1, 2, 3; jockey 4 is trainer 9's stable jockey.
    for (uint32_t j = 1; j <= 4; ++j) MakeJockey(j, 0);
    // The order of this list is the ranking, best first, and it settles ties in use.
    const uint16_t sorted[] = {4, 1, 2, 3};
    uint32_t use[kJockeyCount] = {};
    // The highest possible count shuts jockey 4 out, although he heads the ranking and rides at
    // the same location.
    use[4] = 0xFFFFFFFFu;
    use[1] = 3;
    use[2] = 3;
    use[3] = 3;
    Trainer(5, 0);
    FillTrainerJockeySlots(5, sorted, 4, use);
    EXPECT_EQ(GetTrainerJockeyB(5, 0), 1u) << "the least used of his location, the better ranked";
    // Jockeys 2 and 3 are free but already used three times each, and that is too often for the
    // second slot, which stays empty.
    EXPECT_EQ(GetTrainerJockeyB(5, 1), kJockeyCount);
    EXPECT_EQ(use[1], 4u);

    // With the counts back at 0 both slots fill: jockey 1 first, which raises his count to 1, then
    // jockey 2 as the best ranked of those still at 0.
    use[1] = use[2] = use[3] = 0;
    Trainer(6, 0);
    FillTrainerJockeySlots(6, sorted, 4, use);
    EXPECT_EQ(GetTrainerJockeyB(6, 0), 1u);
    EXPECT_EQ(GetTrainerJockeyB(6, 1), 2u);
    Trainer(7, 1);
    FillTrainerJockeySlots(7, sorted, 4, use);
    EXPECT_EQ(GetTrainerJockeyB(7, 0), kJockeyCount) << "nobody of location 1";
}

TEST_F(People, TheGreyChampionIsTheRetiringGreyGradedWinner) {
    SetGreyChampionName(0, "ムカシ");
    SetGreyChampionName(1, "ムカシ");
    MakeOwner(3);
    MakeTrainer(1, 0);
    MakeTrainer(2, 3);
    RecordGreyChampion();
    EXPECT_STREQ(GetGreyChampionName(0), "ムカシ") << "no champion: both entries stay";

    struct Case {
        uint32_t trainer, entry;
    };
    // The entry follows the trainer's stable location: trainer 1 at location 0 writes entry 0,
    // trainer 2 at location 3 writes entry 1.
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        ClearRacehorse(10);
        MakeHorse(10, 5, 0, 3);
        SetHorseRetireState(10, 1);
        SetHorseGradeWinLevel1(10, 3);
        SetHorseCoatColour(10, 7);
        SetHorseTotalEarnings(10, 9000);
        SetHorseTrainer(10, c.trainer);
        SetHorseNameWord(10, 0, 0xFFFF);
        MakeHorse(2950, 5, 0, 3);   // a grey of the middle range never counts
        SetHorseRetireState(2950, 1);
        SetHorseGradeWinLevel1(2950, 3);
        SetHorseCoatColour(2950, 7);
        // Far more than the 9000 of horse 10, so this grey would win if its range were counted.
        SetHorseTotalEarnings(2950, 99999);
        // The first pass overwrites one entry, so both get the old name back before each call.
        SetGreyChampionName(0, "ムカシ");
        SetGreyChampionName(1, "ムカシ");
        RecordGreyChampion();
        EXPECT_STRNE(GetGreyChampionName(c.entry), "ムカシ") << "entry " << c.entry;
        EXPECT_STREQ(GetGreyChampionName(1 - c.entry), "ムカシ") << "the other entry keeps last year's";
        EXPECT_STREQ(GetGreyChampionOwnerName(c.entry), GetOwnerDisplayName(3));
    }
}

TEST_F(People, CreatedNamesInUseStayAndOthersAreReleased) {
    const uint32_t cleared = AddCreatedName("キエル");
    const uint32_t registered = AddCreatedName("ノコル");
    const uint32_t light = AddCreatedName("カルイ");
    const uint32_t dam = AddCreatedName("ハハ");
    const uint32_t crown = AddCreatedName("カンムリ");
    const uint32_t nameless = AddCreatedName("ナシ");
    // The name is given and the horse cleared straight after, so no living record holds the word
    // when names are released.
    MakeHorse(10, 5, 0, 3);
    SetHorseNameWord(10, 0, cleared);
    ClearRacehorse(10);
    SetRegistryNameWord(5, 0, registered);
    // Neither 14999 here nor 40000 below came from AddCreatedName; the release has to pass over
    // such words without marking anything.
    SetRegistryNameWord(5, 1, 14999);
    MakeHorse(6000, 4, 0, 100);
    SetHorseNameWord(6000, 0, light);
    SetHorseNameWord(6000, 1, 40000);
    // Dam names of light racehorses are held in a separate table with its own index, hence the
    // conversion. The release has to look there too.
    SetHorse2DamNameWord(ToRacehorse2Index(6000), 0, dam);
    MakeOwner(42);
    SetOwnerCrownNameWord(42, 0, crown);
    SetOwnerCrownNameUse(42, 0, 1);
    // Owner 43 is never made and so has no name. His use flag is set just like owner 42's, which
    // leaves the name as the only difference.
    SetOwnerCrownNameWord(43, 0, nameless);
    SetOwnerCrownNameUse(43, 0, 1);

    ReleaseUnusedCreatedNames();
    // A created name counts as released when the first byte of its code is 0. Word ids are offset
    // by kCreatedNameFirstId, which must come off before the lookup.
    auto filled = [](uint32_t word) {
        uint8_t code[kCreatedNameBytes + 1];
        GetCreatedNameCode(word - kCreatedNameFirstId, code);
        return code[0] != 0;
    };
    EXPECT_FALSE(filled(cleared)) << "held only by a cleared racehorse";
    EXPECT_TRUE(filled(registered)) << "taken into the registry";
    EXPECT_TRUE(filled(light)) << "a light racehorse's name";
    EXPECT_TRUE(filled(dam)) << "a light racehorse's dam name";
    EXPECT_TRUE(filled(crown)) << "an owner with a name";
    EXPECT_FALSE(filled(nameless)) << "an owner without a name releases his";
    EXPECT_EQ(MarkCreatedNameUsed(14999), 14999u);
    EXPECT_EQ(MarkCreatedNameUsed(40000), 40000u);
}

// Only the horse of the inactive jockey loses its rider; the horses of jockeys 300 and 6 keep
// theirs.
TEST_F(People, RetiredJockeysLeaveTheirHorses) {
    MakeJockey(5);
    SetJockeyInactive(5, 1);
    MakeHorse(1, 4, 0, 3);
    SetHorseJockey(1, 5);
    MakeHorse(2, 4, 0, 3);
    SetHorseJockey(2, 300);
    MakeHorse(3, 4, 0, 3);
    SetHorseJockey(3, 6);
    MakeJockey(6);
    DropInactiveJockeys();
    EXPECT_EQ(GetHorseJockey(1), kJockeyCount);
    EXPECT_EQ(GetHorseJockey(2), 300u) << "a light jockey never retires";
    EXPECT_EQ(GetHorseJockey(3), 6u);
}

// ---- The whole people's year end on the sample world ------------------------------------------------

TEST(SampleWorldPeople, UnderAutomaticAdvanceNobodySpeaksYetTheJockeysMoveOn) {
    std::string error;
    test_support::FreshPlatform();
    ASSERT_TRUE(sample_world::Load(test_support::MakeTempDir("people"), error)) << error;
    test_support::ScriptedDialogue script;
    // The script is in place before the update, so any line spoken would appear in its transcript.
    ScopedDialogue use(script);
    SetAutoAdvanceWeeks(30);
    SetRandomSeed(5);
    const uint32_t year = GetYearMod10000();
    // Both blocks are worked out from the year as it stands before the update, the year the update
    // itself starts from.
    const uint32_t retire = JockeyRetireBlock(year);
    const uint32_t newcomer = JockeyNewcomerBlock(year);
    std::vector<uint32_t> stableBefore;   // the central trainers' stable jockeys
    for (uint32_t t = 0; t < kTrainerDetailedCount; ++t) {
        if (GetTrainerStableLocation(t) <= 1 && GetTrainerJockey(t) < kJockeyCount) stableBefore.push_back(GetTrainerJockey(t));
    }
    uint32_t aged = kJockeyCount;
    // Looks for the first active jockey outside both blocks, as an example of one who merely gets
    // a year older.
    for (uint32_t j = 0; j < kJockeyDetailedCount && aged == kJockeyCount; ++j) {
        if (!IsJockeySlotEmpty(j) && !IsJockeyInactive(j) && (j < retire || j >= retire + 4) &&
            (j < newcomer || j >= newcomer + 4)) {
            aged = j;
        }
    }
    ASSERT_LT(aged, kJockeyCount);
    const uint32_t age = GetJockeyAge(aged);
    // A placing other than 0 is needed so that the check for 0 after the update proves the reset.
    SetJockeyPlacings(aged, 0, 7);

    UpdatePeopleYearly();
    EXPECT_EQ(script.Transcript(), "");
    EXPECT_EQ(GetActivityMode(), 0u) << "the list's mode is never set";
    for (uint32_t j = retire; j < retire + 4; ++j) {
        // A block may contain empty slots, which have no jockey to check.
        if (IsJockeySlotEmpty(j)) continue;
        EXPECT_TRUE(IsJockeyInactive(j)) << j;
        EXPECT_EQ(GetJockeyStatus(j), 1u) << j;
        EXPECT_EQ(FindJockeyStable(j), kTrainerCount) << j;
    }
    for (uint32_t j = newcomer; j < newcomer + 4; ++j) {
        if (IsJockeySlotEmpty(j)) continue;
        EXPECT_FALSE(IsJockeyInactive(j)) << j;
        EXPECT_EQ(GetJockeyStatus(j), 2u) << j;
        EXPECT_EQ(GetJockeyWins(j), 0u) << j;
        EXPECT_EQ(GetJockeyAge(j), 19u) << "a newcomer of 18 ages with the others";
    }
    uint32_t freelance = 0;
    for (uint32_t j : stableBefore) {
        // Leaves those who neither retired nor still have a stable, which means they lost it by
        // going freelance.
        if (IsJockeyInactive(j) || FindJockeyStable(j) < kTrainerCount) continue;
        ++freelance;
        EXPECT_EQ(GetJockeyStatus(j), 0u) << j;
    }
    EXPECT_GE(freelance, 1u) << "the best stable jockeys go freelance (of " << stableBefore.size() << ")";
    EXPECT_LE(freelance, 4u);
    EXPECT_EQ(GetJockeyAge(aged), age + 1);
    EXPECT_EQ(GetJockeyPlacings(aged, 0), 0u);
    // Drops the loaded tables so that the sample world does not carry over into later tests.
    ReleaseTableModules();
}

}  // namespace

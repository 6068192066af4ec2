// The ranch manager's remarks on breeding stock: the six decision lists as tables of cases, the
// searches of a stallion's sons and line over a crafted world, and one remark in the talk window.
#include <gtest/gtest.h>

#include <cstdint>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/other_persons.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/race_master.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "gamekit/dialog_window.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "season/manager_remarks.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"

namespace {

TEST(ManagerRemarkLists, BroodmareConditionByFoalsAndRank) {
    const uint32_t cases[][3] = {
        // foals, rank, message
        {0, 3, 3072}, {0, 0, 3072}, {4, 3, 3073}, {4, 2, 3074}, {4, 1, 3075}, {10, 0, 3076}, {9, 0, 3077},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseBroodmareConditionMessage(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(ManagerRemarkLists, BroodmareValueWeighsAbilitiesByTheManagersSkill) {
    struct Case {
        uint32_t valueCode, popularity, parts, speed, skill, rating;
    };
    const Case cases[] = {
        {50, 30, 10, 80, 10, 78},     // (80 / 2) / 11 = 3, (70 + 80) / 2 / 1 = 75
        {999, 100, 0, 0, 10, 9},      // value counts up to 100: value and popularity add at most 9
        {100, 100, 0, 110, 0, 105},   // an unskilled manager: abilities count one eleventh
        {50, 30, 10, 80, 15, 78},     // a skill beyond the field's range counts as 10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RateBroodmareValue(c.valueCode, c.popularity, c.parts, c.speed, c.skill), c.rating)
            << c.valueCode << "/" << c.skill;
    }
    const uint32_t messages[][2] = {{78, 3135}, {80, 3134}, {79, 3135}, {60, 3136}, {59, 3137},
                                    {50, 3137}, {49, 3138}, {0, 3138}};
    for (const auto& m : messages) EXPECT_EQ(ChooseBroodmareValueMessage(m[0]), m[1]) << m[0];
}

// Each case: the facts a list reads and the message it gives.
template <typename Facts>
struct Case {
    Facts facts;
    uint32_t message;
};

TEST(ManagerRemarkLists, BroodmareOutlook) {
    // breeding years, years at the ranch, rank, major wins, value
    const Case<BroodmareOutlookFacts> cases[] = {
        {{5, 3, 3, 9, 9000}, 3177}, {{5, 3, 2, 0, 0}, 3178}, {{5, 4, 1, 0, 0}, 3179}, {{0, 3, 0, 5, 9000}, 3180},
        {{1, 2, 3, 5, 9000}, 3185}, {{0, 2, 3, 3, 0}, 3181},   {{0, 0, 0, 2, 0}, 3182}, {{0, 0, 0, 1, 0}, 3182},
        {{0, 0, 0, 0, 3000}, 3183}, {{0, 0, 0, 0, 2900}, 3184},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseBroodmareOutlookMessage(c.facts), c.message) << c.message;
}

TEST(ManagerRemarkLists, StallionRemark) {
    // founded his line, at the player's ranch, fee, sons at stud, years at the ranch, a son found,
    // line count
    const Case<StallionRemarkFacts> cases[] = {
        {{true, true, 0, 0, 0, false, 0}, 3079},   // the founder of a line, wherever he stands
        {{true, false, 0, 0, 0, true, 5}, 3079},
        {{false, true, 1000, 3, 20, false, 0}, 3080},
        {{false, true, 999, 3, 20, false, 0}, 3081},
        {{false, true, 999, 0, 14, false, 0}, 3083},
        {{false, true, 999, 0, 15, false, 0}, 3082},
        {{false, false, 2000, 0, 20, true, 0}, 3084},
        {{false, false, 2000, 5, 20, false, 0}, 3085},
        {{false, false, 2000, 5, 20, false, 1}, 3086},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseStallionRemarkMessage(c.facts), c.message)
            << c.message << " fee " << c.facts.fee << " years " << c.facts.yearsAtRanch;
    }
}

TEST(ManagerRemarkLists, StallionProspects) {
    // won race 1309 or 1310, big wins, progeny wins, speed, line count, line share, races of one
    // kind, surface
    const Case<StallionProspectsFacts> cases[] = {
        {{true, 0, 0, 0, 0, 0, false, 2}, 3144},   {{false, 7, 0, 0, 0, 0, false, 2}, 3144},
        {{false, 6, 1, 60, 0, 0, false, 2}, 3145}, {{false, 6, 1, 59, 0, 0, false, 2}, 3146},
        {{false, 6, 0, 90, 0, 50, true, 0}, 3146}, {{false, 0, 0, 0, 3, 1, true, 0}, 3147},
        {{false, 0, 0, 0, 3, 10, true, 0}, 3148},  {{false, 0, 0, 0, 3, 2, true, 1}, 3149},
        {{false, 0, 0, 0, 3, 9, true, 2}, 3150},   {{false, 0, 0, 0, 3, 5, false, 0}, 3150},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseStallionProspectsMessage(c.facts), c.message) << c.message << " share " << c.facts.lineShare;
    }
}

TEST(ManagerRemarkLists, StallionStanding) {
    // years at the ranch, the five yearly ranks, stud years, big wins, fee
    const Case<StallionStandingFacts> cases[] = {
        {{3, {0, 255, 255, 255, 255}, 3, 0, 0}, 3190},   {{3, {9, 0, 0, 0, 0}, 3, 0, 0}, 3191},
        {{3, {10, 255, 30, 4, 255}, 3, 0, 0}, 3192},     {{3, {255, 5, 6, 7, 8}, 3, 0, 0}, 3193},
        {{2, {0, 0, 0, 0, 0}, 1, 9, 0}, 3198},           {{2, {255, 255, 255, 255, 255}, 0, 3, 0}, 3194},
        {{2, {255, 255, 255, 255, 255}, 0, 1, 0}, 3195}, {{2, {255, 255, 255, 255, 255}, 0, 0, 500}, 3196},
        {{2, {255, 255, 255, 255, 255}, 0, 0, 450}, 3197},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseStallionStandingMessage(c.facts), c.message) << c.message << " fee " << c.facts.fee;
    }
}

// ---- Over a crafted world -----------------------------------------------------------------------------

class ManagerRemarks : public plan_test::SeasonScreenWorld {
protected:
    static constexpr uint32_t kLine = 7;
    static constexpr uint32_t kHomeRanch = 3;      // area 0
    static constexpr uint32_t kAbroadRanch = 43;   // area 7
    static constexpr uint32_t kFarRanch = 60;      // area 12: no query of the remarks looks there

    void SetUp() override {
        SeasonScreenWorld::SetUp();
        MakeRanch(kHomeRanch, 0);
        MakeRanch(kAbroadRanch, 7);
        MakeRanch(kFarRanch, 12);
        MakeRanch(kRanchPlayer, 2);
    }
    // A stallion with its own registry entry (entry = 100 + id) of the line, by a sire's entry.
    uint32_t Stud(uint32_t id, uint32_t ranch, uint32_t fee, uint32_t sireEntry = kRegistryNone) {
        MakeStallion(id, ranch);
        const uint32_t entry = 100 + id;
        ClearRegistryEntry(entry);
        SetRegistryLine(entry, kLine);
        SetRegistrySire(entry, sireEntry);
        SetStallionRegistryId(id, entry);
        SetStallionStudFee(id, fee);
        return id;
    }
};

TEST_F(ManagerRemarks, TheBestSonIsSoughtAtHomeFirstThenAbroad) {
    const uint32_t father = Stud(1, kHomeRanch, 800);
    const uint32_t fatherEntry = GetStallionRegistryId(father);
    EXPECT_EQ(FindBestSonAtStud(father), kStallionNone);

    Stud(2, kFarRanch, 2000, fatherEntry);      // out of reach of both searches
    EXPECT_EQ(FindBestSonAtStud(father), kStallionNone);
    Stud(3, kAbroadRanch, 1500, fatherEntry);
    EXPECT_EQ(FindBestSonAtStud(father), 3u);
    Stud(4, kHomeRanch, 300, fatherEntry);
    SetStallionState(4, 1);                     // pensioned sons count
    Stud(5, kHomeRanch, 200, fatherEntry);
    Stud(6, kHomeRanch, 900);                   // not his son
    EXPECT_EQ(FindBestSonAtStud(father), 4u) << "the home search finds sons, so abroad is not looked at";

    // A stallion without a registry entry has no sons, not every horse of unknown sire.
    Stud(7, kHomeRanch, 100);
    SetStallionRegistryId(7, kRegistryNone);
    EXPECT_EQ(FindBestSonAtStud(7), kStallionNone);
}

TEST_F(ManagerRemarks, TheLineCountTakesActiveStallionsAtHome) {
    Stud(1, kHomeRanch, 100);
    Stud(2, kRanchPlayer, 100);
    Stud(3, kHomeRanch, 100);
    SetStallionState(3, 1);     // pensioned
    Stud(4, kAbroadRanch, 100);
    Stud(5, kHomeRanch, 100);
    SetRegistryLine(GetStallionRegistryId(5), kLine + 1);
    EXPECT_EQ(CountDomesticLineStallions(kLine), 2u);
    EXPECT_EQ(CountDomesticLineStallions(kLine + 2), 0u);
}

TEST_F(ManagerRemarks, NotableRacesAreOfOneKindWhenAllCountingOnesAreDirtGradeOnes) {
    world11::RaceMasterBuilder::Race dirtG1;
    dirtG1.grade = 10;
    dirtG1.surface = 1;
    world11::RaceMasterBuilder::Race turfG1 = dirtG1;
    turfG1.surface = 0;
    world11::RaceMasterBuilder::Race dirtG2 = dirtG1;
    dirtG2.grade = 9;
    races_.SetRace(20, dirtG1);
    races_.SetRace(21, turfG1);
    races_.SetRace(22, dirtG2);
    races_.Install();
    const uint32_t none = kRaceCount;
    struct Case {
        uint32_t races[4];
        bool oneKind;
    };
    const Case cases[] = {
        {{20, 22, none, none}, true},
        {{22, 22, none, none}, false},   // nothing counts
        {{20, 21, none, none}, false},
        {{none, none, none, none}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(AreNotableRacesOfOneKind(c.races), c.oneKind) << c.races[1];
}

TEST_F(ManagerRemarks, TheRecordsReachTheLists) {
    const uint32_t mine = Stud(1, kRanchPlayer, 999);
    SetStallionYearsAtRanch(mine, 14);
    EXPECT_EQ(ChooseStallionRemarkMessage(GatherStallionRemarkFacts(mine, nullptr)), 3083u);
    SetStallionYearsAtRanch(mine, 15);
    EXPECT_EQ(ChooseStallionRemarkMessage(GatherStallionRemarkFacts(mine, nullptr)), 3082u);

    const uint32_t other = Stud(2, kHomeRanch, 500);
    SetStallionYearsAtRanch(other, 2);
    EXPECT_EQ(ChooseStallionStandingMessage(GatherStallionStandingFacts(other)), 3196u);
    SetStallionStudFee(other, 450);
    EXPECT_EQ(ChooseStallionStandingMessage(GatherStallionStandingFacts(other)), 3197u);

    const uint32_t mare = MakeBroodmare(3, kRanchPlayer);
    SetBroodmareYearsAtRanch(mare, 3);
    SetBroodmareProduceGrade(mare, 2);
    EXPECT_EQ(ChooseBroodmareOutlookMessage(GatherBroodmareOutlookFacts(mare)), 3178u);
}

TEST_F(ManagerRemarks, TheSecretaryNamesTheBestSonInTheTalkWindow) {
    LoadNameDictionary();
    const uint32_t father = Stud(1, kHomeRanch, 800);
    const uint32_t son = Stud(2, kHomeRanch, 600, GetStallionRegistryId(father));
    SetRegistryNameWord(GetStallionRegistryId(son), 0, 11);
    SetRegistryNameWord(GetStallionRegistryId(son), 1, 51);
    SetSecretaryFamilyName(GetPlayerSecretary(), "秘書");
    SetSecretaryGivenName(GetPlayerSecretary(), "花子");
    FramedPanel backdrop;
    backdrop.CreatePanelWindow(0, 0, 800, 600, 1, 0, 1, kMainWindowId);
    test_support::ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) {
              test_support::ExpectPresentedMatchesGolden("manager_remark_best_son");
          })
        .Next();
    TalkStallionRemark(father);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Stallion, 0), son);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
    backdrop.Hide();

    // The remark on a mare's record names the player's ranch manager in the context.
    const uint32_t mare = MakeBroodmare(5, kRanchPlayer);
    SetRanchPerson(kRanchPlayer, 4);
    test_support::ScriptedPlayer next(*platform_);
    next.Next();
    TalkBroodmareCondition(mare);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::RanchPerson, 0), GetPlayerRanchManager());
    EXPECT_EQ(GetPlayerRanchManager(), 4u);
}

}  // namespace

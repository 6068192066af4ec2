// The end of the mating season on a crafted world: the conception score, the settling of the
// player's covered mares with the manager's report, June's quotas for everyone else, and the results
// screen on the project's own pictures, messages and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "breeding/mating_planner.h"
#include "breeding/mating_results_screen.h"
#include "breeding/player_mating.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/static_objects.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "gamekit/frames.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_window.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/breeding/mating_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tests/support/screen_ground.h"
#include "tools/name_dictionary_writer.h"

namespace {

using test_support::ScriptedRandom;

constexpr uint32_t kSeasonManager = 2;
constexpr uint32_t kHomeStud = 7;     // area 1, the player's
constexpr uint32_t kOtherStud = 8;    // area 3
constexpr uint32_t kSeasonEmpty = 0, kSeasonInFoal = 1, kSeasonNotInFoal = 2, kSeasonCovered = 3;

// The player's ranch in area 1 with a vet of stage 1 and a manager of skill 2 of 6; stallion 0 at a
// stud of the same area, aged 11, health 2 of 2; mares 0-2 at the player's ranch, aged 8, health 2
// of 1, covered by stallion 0.
class SeasonEnd : public breeding_test::Matings {
protected:
    void SetUp() override {
        Matings::SetUp();
        RanchWithManager(kRanchPlayer, 1, kSeasonManager, 0, 6);
        SetRanchFacilityI(kRanchPlayer, 1);
        MakeRanch(kHomeStud, 1);
        MakeRanch(kOtherStud, 3);
        Stallion(0, kHomeStud, breeding_test::kLineA, 2);
        SetStallionAge(0, 11);
        for (uint32_t m = 0; m < 3; ++m) {
            Mare(m, kRanchPlayer);
            SetBroodmareHealth(m);
            SetBroodmarePregnancy(m, kSeasonCovered);
            SetBroodmareMate(m, 0);
        }
        SetAutoAdvanceWeeks(0);
        SetYearCounter(0);
    }
    // Health 2 of the mare's ability record at 1.
    static void SetBroodmareHealth(uint32_t mare) { SetAbilityHealth2(GetBroodmareAbilityId(mare), 1); }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST_F(SeasonEnd, TheConceptionScoreAddsItsTermsAndTruncatesTowardZero) {
    struct Case {
        const char* what;
        uint32_t mareAge, stallionAge, foaled, stallionRanch, vet;
        int32_t score;
    };
    const Case cases[] = {
        {"the reference mare", 8, 11, 0, kHomeStud, 1, 97},
        {"she foaled this year", 8, 11, 1, kHomeStud, 1, 92},
        {"a stallion of another area", 8, 11, 0, kOtherStud, 1, 92},
        {"no vet", 8, 11, 0, kHomeStud, 0, 92},
        // (16 - 20) / 3 = -1 and (23 - 25) / 3 = 0: toward zero, not down.
        {"an old mare and an old stallion", 20, 25, 0, kHomeStud, 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBroodmareAge(0, c.mareAge);
        SetStallionAge(0, c.stallionAge);
        SetBroodmareHasFoaled(0, c.foaled);
        SetStallionRanch(0, c.stallionRanch);
        SetRanchFacilityI(kRanchPlayer, c.vet);
        EXPECT_EQ(ConceptionScore(0), c.score);
    }
    // Areas 8 and above count as one.
    MakeRanch(45, 9);
    MakeRanch(46, 8);
    SetStallionRanch(0, 45);
    SetBroodmareRanch(0, 46);
    SetBroodmareAge(0, 8);
    SetStallionAge(0, 11);
    SetBroodmareHasFoaled(0, 0);
    EXPECT_EQ(ConceptionScore(0), 97 - 5 - 3) << "no vet and no person at her ranch";
}

TEST_F(SeasonEnd, ThePlayersMaresSettleWithOneDrawEachAndTheManagerReports) {
    SetRanchFacilityI(kRanchPlayer, 2);   // score 102: still one chance in a hundred to fail
    SetBroodmareMate(2, kStallionNone);   // covered by none: not in foal, and nothing drawn for her
    Mare(3, kRanchPlayer);                // empty: not settled
    const uint32_t exp3 = GetRanchPersonExp3(kSeasonManager);
    {
        // Mare 0 draws 99 (fails), mare 1 draws 98 (in foal) and the manager learns 1 + 1.
        ScriptedRandom random{99, 98, 1};
        ResolvePlayerPregnancies(4);
    }
    EXPECT_EQ(GetBroodmarePregnancy(0), kSeasonNotInFoal);
    EXPECT_EQ(GetBroodmarePregnancy(1), kSeasonInFoal);
    EXPECT_EQ(GetBroodmarePregnancy(2), kSeasonNotInFoal);
    EXPECT_EQ(GetBroodmarePregnancy(3), kSeasonEmpty);
    EXPECT_EQ(GetRanchPersonExp3(kSeasonManager), exp3 + 2);
    EXPECT_EQ(script_.Transcript(), "say 1061\nlist mating-results 3\nsay 1063\n");
    ASSERT_EQ(script_.listed.size(), 1u);
    EXPECT_EQ(script_.listed[0], (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(GetBroodmareMate(0), 0u) << "a failed mare keeps her mate until June's end";
}

TEST_F(SeasonEnd, TheFirstYearsAdviceComesOnlyInItsMayAfterAFailure) {
    struct Case {
        const char* what;
        uint32_t month, year;
        uint16_t draw;   // 99 fails, 0 succeeds
        const char* transcript;
    };
    const Case cases[] = {
        {"May of the first year, a failure", 4, 0, 99, "say 1061\nlist mating-results 1\nsay 1063\n"},
        {"June of the first year, a failure", 5, 0, 99, "say 1062\nlist mating-results 1\n"},
        {"May of the second year, a failure", 4, 1, 99, "say 1061\nlist mating-results 1\n"},
        {"May of the first year, in foal", 4, 0, 0, "say 1061\nlist mating-results 1\n"},
    };
    for (uint32_t m : {1u, 2u}) SetBroodmarePregnancy(m, kSeasonEmpty);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBroodmarePregnancy(0, kSeasonCovered);
        SetYearCounter(c.year);
        script_.Forget();
        std::vector<uint16_t> draws{c.draw};
        if (c.draw == 0) draws.push_back(0);
        ScriptedRandom random(draws);
        ResolvePlayerPregnancies(c.month);
        EXPECT_EQ(script_.Transcript(), c.transcript);
    }
}

TEST_F(SeasonEnd, UnderAutomaticAdvanceNothingIsShownAndTheOutcomesAreTheSame) {
    SetAutoAdvanceWeeks(4);
    {
        ScriptedRandom random{99, 0, 0, 50, 1};
        ResolvePlayerPregnancies(4);
    }
    EXPECT_EQ(script_.Transcript(), "");
    EXPECT_EQ(GetBroodmarePregnancy(0), kSeasonNotInFoal);
    EXPECT_EQ(GetBroodmarePregnancy(1), kSeasonInFoal);
    EXPECT_EQ(GetBroodmarePregnancy(2), kSeasonInFoal);
}

// June: three of the player's mares in foal leave 697 places at home. 697 home mares at a ranch
// with a vet of stage 2 outscore 40 at a ranch without (10 points apart, more than a draw of 0-9),
// so the first fill the quota whatever the draws; a home mare covered by none takes no place. 260
// mares of area 7 leave 10 without foal, 5 of area 8 all conceive, and 2 of area 11 are not settled.
TEST_F(SeasonEnd, JuneFillsTheQuotasByKeyClearsTheFailedMatesAndOpensEveryBook) {
    constexpr uint32_t kGoodStud = 10, kPlainStud = 11, kArea7 = 42, kArea8 = 45, kArea11 = 46;
    MakeRanch(kGoodStud, 2);
    MakeRanch(kPlainStud, 2);
    SetRanchFacilityI(kGoodStud, 2);
    MakeRanch(kArea7, 7);
    MakeRanch(kArea8, 8);
    MakeRanch(kArea11, 11);
    for (uint32_t m = 0; m < 3; ++m) SetBroodmarePregnancy(m, kSeasonInFoal);
    Stallion(1, kOtherStud, breeding_test::kLineB, 2);
    SetStallionBookFullFlag(0, 1);
    SetStallionBookFullFlag(1, 1);
    uint32_t next = 3;
    auto covered = [&](uint32_t ranch, uint32_t count, uint32_t stallion = 0) {
        const uint32_t first = next;
        for (uint32_t i = 0; i < count; ++i, ++next) {
            MakeBroodmare(next, ranch);
            SetBroodmareAge(next, 8);
            SetBroodmarePregnancy(next, kSeasonCovered);
            SetBroodmareMate(next, stallion);
        }
        return first;
    };
    const uint32_t good = covered(kGoodStud, 697);
    const uint32_t none = covered(kGoodStud, 1, kStallionNone);
    const uint32_t plain = covered(kPlainStud, 40);
    ASSERT_GE(ConceptionScore(good), ConceptionScore(plain) + 10);
    const uint32_t area7 = covered(kArea7, 260, 1);
    const uint32_t area8 = covered(kArea8, 5, 1);
    const uint32_t area11 = covered(kArea11, 2, 1);

    RunPlayerMatingMonth(5);

    EXPECT_EQ(script_.Transcript(), "") << "none of the player's mares was covered";
    auto count = [](uint32_t first, uint32_t n, uint32_t state) {
        uint32_t k = 0;
        for (uint32_t m = first; m < first + n; ++m) k += GetBroodmarePregnancy(m) == state;
        return k;
    };
    EXPECT_EQ(count(good, 697, kSeasonInFoal), 697u);
    EXPECT_EQ(count(none, 1, kSeasonNotInFoal), 1u);
    EXPECT_EQ(count(plain, 40, kSeasonNotInFoal), 40u);
    EXPECT_EQ(count(area7, 260, kSeasonInFoal), 250u);
    EXPECT_EQ(count(area7, 260, kSeasonNotInFoal), 10u);
    EXPECT_EQ(count(area8, 5, kSeasonInFoal), 5u);
    EXPECT_EQ(count(area11, 2, kSeasonCovered), 2u);
    for (uint32_t m = 0; m < next; ++m) {
        if (GetBroodmarePregnancy(m) == kSeasonNotInFoal) {
            EXPECT_EQ(GetBroodmareMate(m), kStallionNone) << "mare " << m;
        }
        if (GetBroodmarePregnancy(m) == kSeasonInFoal) {
            EXPECT_LT(GetBroodmareMate(m), kStallionNone) << "mare " << m;
        }
    }
    EXPECT_EQ(GetStallionBookFullFlag(0), 0u);
    EXPECT_EQ(GetStallionBookFullFlag(1), 0u);
}

// ---- The results screen ------------------------------------------------------------------------------

// The project's pictures and messages with its name dictionary, in a folder of their own: the
// dictionary would change the names the other screens of this binary show.
const std::string& ScreenDataRoot() {
    static const std::string root = [] {
        const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
        const std::string out = test_support::MakeTempDir("mating-results-data");
        test_support::PutProjectMedia(out);
        std::string error;
        if (!tools::WriteNameDictionary(sources + "/names", out + "/RZQDATA3.RZQ", error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

class MatingResultsScreen : public breeding_test::Matings {
protected:
    void SetUp() override {
        Matings::SetUp();
        platform_ = &test_support::StartMainWindow(ScreenDataRoot());
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        OpenKeyedArchives();
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        LoadNameDictionary();
        g_App.WheelScrollLines = 3;
        MakeRanch(kHomeStud, 1);
        for (uint32_t s = 0; s < 3; ++s) {
            Stallion(s, kHomeStud);
            Name(breeding_test::kStallionEntries + s, 200 + 7 * s);
        }
    }
    void TearDown() override {
        FreeNameDictionary();
        CloseTalkWindow();
        ResetMessageWindowState();
        g_MessageScript.CloseMessageScript();
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        CloseKeyedArchives();
        g_ScratchHeap.Release();
        Matings::TearDown();
    }
    static void Name(uint32_t entry, uint32_t word) {
        SetRegistryNameWord(entry, 0, word);
        SetRegistryNameWord(entry, 1, word + 40);
    }
    // n mares at the player's ranch, each with a name, an age, a value and a mate; every third not
    // in foal. Returns the list ended by 2310.
    std::vector<uint16_t> Mares(uint32_t n) {
        std::vector<uint16_t> ids;
        for (uint32_t m = 0; m < n; ++m) {
            Mare(m, kRanchPlayer);
            Name(breeding_test::kMareEntries + m, 11 + 3 * m);
            SetBroodmareAge(m, 4 + m % 12);
            SetBroodmareValueCode(m, 10 + (m * 7) % 40);
            SetBroodmarePregnancy(m, m % 3 == 2 ? kSeasonNotInFoal : kSeasonInFoal);
            SetBroodmareMate(m, m % 3);
            ids.push_back(static_cast<uint16_t>(m));
        }
        ids.push_back(static_cast<uint16_t>(kBroodmareNone));
        return ids;
    }
    InputEvent Wheel(int16_t notches) {
        InputEvent e;
        e.type = kEventWheel;
        e.pos = Point{400, 300};
        e.wheel = notches;
        return e;
    }
    void RunFor(uint64_t ms) {
        const uint64_t end = platform_->shared.now + ms;
        while (platform_->shared.now < end) {
            const bool pumped = g_App.PumpMessages();
            if (g_App.PollScreens() && !pumped) platform_->clock.Idle();
        }
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::vector<uint8_t> pool_;
};

TEST_F(MatingResultsScreen, TenRowsFitElevenNeedTheBarAndTheRowsGoByValue) {
    std::vector<uint16_t> ids = Mares(11);
    {
        MatingScreen ten(10, ids.data());
        ten.Build();
        EXPECT_EQ(ten.scrollBar, nullptr);
        EXPECT_EQ(ten.background, nullptr);
        ten.Hide();
    }
    MatingScreen eleven(11, ids.data());
    for (uint32_t i = 1; i < 11; ++i)
        EXPECT_GE(GetBroodmareValue(eleven.rows[i - 1]), GetBroodmareValue(eleven.rows[i])) << "row " << i;
    eleven.Build();
    ASSERT_NE(eleven.scrollBar, nullptr);
    EXPECT_NE(eleven.background, nullptr);
    EXPECT_EQ(eleven.scrollBar->maximum, 11u);
    EXPECT_EQ(eleven.scrollBar->page, 10u);
    eleven.Hide();
    EXPECT_EQ(eleven.scrollBar, nullptr);
    EXPECT_EQ(eleven.closeButton, nullptr);
}

TEST_F(MatingResultsScreen, TheWheelMovesByTheSystemsLinesAndStopsAtTheLastPage) {
    std::vector<uint16_t> ids = Mares(25);
    MatingScreen screen(25, ids.data());
    screen.Build();
    ASSERT_NE(screen.scrollBar, nullptr);
    struct Case {
        int32_t lines;
        int16_t notches;
        uint32_t from, to;
    };
    const Case cases[] = {
        {-1, -1, 0, 10}, {3, -1, 0, 3}, {3, -1, 14, 15}, {-1, -1, 10, 15}, {12, -1, 0, 10},
        {3, 2, 10, 4},   {3, 1, 2, 0},  {0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lines " << c.lines << ", notches " << c.notches << ", from " << c.from);
        g_App.WheelScrollLines = c.lines;
        screen.scrollBar->position = c.from;
        InputEvent wheel = Wheel(c.notches);
        screen.OnWheel(wheel);
        EXPECT_EQ(screen.scrollBar->position, c.to);
        EXPECT_EQ(screen.TopRow(), c.to);
    }
    screen.Hide();
}

TEST_F(MatingResultsScreen, TheScreenOnItsPicture) {
    std::vector<uint16_t> ids = Mares(12);
    const test_support::BusyGround ground;
    MatingScreen screen(12, ids.data());
    screen.Build();
    RunFor(1500);
    test_support::ExpectPresentedMatchesGolden("breeding_mating_results");
    screen.Hide();
}

// The program's own dialogue shows the screen for the list of results until the player closes it,
// by a right click or by the close button.
TEST_F(MatingResultsScreen, TheProgramsDialogueShowsTheScreenUntilItIsClosed) {
    std::vector<uint16_t> ids = Mares(3);
    test_support::ScriptedPlayer player(*platform_);
    player.RightClick(Point{400, 300}).Click(Point{745, 565});
    ListRequest results;
    results.kind = ListKind::MatingResults;
    results.ids = ids.data();
    GetDialogue().ShowList(results);
    EXPECT_EQ(player.Remaining(), 1u);
    GetDialogue().ShowList(results);
    EXPECT_EQ(player.Remaining(), 0u);
}

// The manager's comment on the project's messages: the forecast, a line feed and the first rule,
// here the last stallion of his line, whose name the rule's text takes.
TEST_F(MatingResultsScreen, TheCommentIsTheForecastAndTheRuleInOneTalk) {
    RanchWithManager(kRanchPlayer, 1, kSeasonManager, 0, 0);
    Mare(0, kRanchPlayer);
    Stallion(3, kHomeStud, breeding_test::kLineB);
    SetStallionAge(3, 23);
    ASSERT_TRUE(SetSireLineName(breeding_test::kLineB, "ホクトセイ"));
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    EXPECT_EQ(ComposeMatingComment(0, 3, 0), 0);
    script.answers = {true};
    EXPECT_EQ(ComposeMatingComment(0, 3, 1), 1);
    EXPECT_EQ(script.Transcript(), "open ranch-person 2\nsay 1044\nclose\n"
                                   "open ranch-person 2\nsay 1044\nask 1011 → yes\nclose\n");
    ASSERT_EQ(script.talks.size(), 3u);
    const std::string& text = script.talks[0].text;
    const size_t feed = text.find('\n', text.find("スタミナ"));
    ASSERT_NE(feed, std::string::npos) << text;
    EXPECT_NE(text.find("ホクトセイ系", feed), std::string::npos) << text;
}

}  // namespace

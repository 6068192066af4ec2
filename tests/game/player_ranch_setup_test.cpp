// The player's ranch set-up: founding the ranch from the choices, the town map's buttons, and the
// whole talk with the town and layout screens, headless over the project's own data.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/display.h"
#include "game/player_ranch_setup.h"
#include "gamekit/modal.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "tests/game/ranch_setup_script.h"
#include "tests/game/new_game_choice_screen.h"
#include "tests/season/talk_screen.h"
#include "tests/support/game_tables.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_player.h"

namespace {

// Takes every byte of the work sub-heap for the scope, so the screens run without their buffers.
class ExhaustedWorkHeap {
public:
    ExhaustedWorkHeap() {
        for (uint32_t size = 1u << 24; size >= 16; size /= 2)
            while (void* p = g_WorkHeap.Alloc(size)) taken_.push_back(p);
    }
    ~ExhaustedWorkHeap() {
        for (void* p : taken_) g_WorkHeap.Free(p);
    }

private:
    std::vector<void*> taken_;
};

// Runs the body twice: with the work sub-heap as it is, then with nothing left in it, each time on
// a cleared screen composed again from the windows shown (the new game's backdrop).
template <typename Body>
void WithAndWithoutWorkHeap(Body body) {
    for (bool exhausted : {false, true}) {
        SCOPED_TRACE(exhausted ? "no work heap" : "work heap");
        std::optional<ExhaustedWorkHeap> noHeap;
        if (exhausted) noHeap.emplace();
        g_Display.ClearBackBuffer();
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        body();
    }
}

class PlayerRanchSetup : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        StartGameScreen(test_support::ProjectDataRoot("ranch-setup-data"));
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
        ResetChronicle();
    }
    void TearDown() override {
        g_KeyedArchives[kSceneArchive].Close();
        g_MessageScript.CloseMessageScript();
        StopScreen();
    }
};

TEST_F(PlayerRanchSetup, FoundingPaysTheLandClearsTheFacilitiesAndStartsTheFirstWork) {
    struct Case {
        int32_t town;
        uint32_t price;
    } cases[] = {{0, 150000}, {6, 120000}};   // "早来", "伊達"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.town);
        ResetGameState();
        ClearMonthExpense5();
        for (void (*set)(uint32_t, uint32_t) : {SetRanchFacilityA, SetRanchFacilityE, SetRanchFacilityJ}) set(kRanchPlayer, 3);
        PlayerRanchChoices choices;
        choices.town = c.town;
        choices.layout = 2;
        choices.name = "みどり";
        choices.suffix = 1;   // "ファーム"
        choices.reading = "ミドリノカゼ";
        FoundPlayerRanch(choices);

        EXPECT_EQ(GetPlayerFunds(), 200000 - c.price);
        EXPECT_EQ(GetMonthExpense5(), c.price);
        EXPECT_EQ(GetRanchArea(kRanchPlayer), static_cast<uint32_t>(c.town));
        EXPECT_EQ(GetRanchLayout(kRanchPlayer), 2u);
        EXPECT_EQ(GetRanchSuffix(kRanchPlayer), 2u);
        EXPECT_STREQ(GetRanchName(kRanchPlayer), "みどり");
        uint32_t facilities = 0;
        for (uint32_t (*get)(uint32_t) :
             {GetRanchFacilityA, GetRanchFacilityB, GetRanchFacilityC, GetRanchFacilityD, GetRanchFacilityE,
              GetRanchFacilityF, GetRanchFacilityG, GetRanchFacilityH, GetRanchFacilityI, GetRanchFacilityJ}) {
            facilities += get(kRanchPlayer);
        }
        EXPECT_EQ(facilities, 0u);
        EXPECT_EQ(GetFacilityUnderWork(), 1u);
        EXPECT_EQ(GetFacilityWorkWeeks(), 4u);
    }
    // The six-character reading keeps its first four: the same code as "ミドリノ" stored alone.
    SetRanchReading(0, "ミドリノ");
    EXPECT_EQ(std::string(GetRanchReadingCode(kRanchPlayer)), std::string(GetRanchReadingCode(0)));
}

TEST_F(PlayerRanchSetup, OverlappingTownButtonsGoToTheFirstTown) {
    // 新冠 (472, 372) and 静内 (488, 392) overlap; so do 静内 and 三石, 浦河 and 三石.
    struct Case {
        Point at;
        int32_t town;
    } cases[] = {
        {{500, 420}, 1}, {{530, 430}, 2}, {{575, 460}, 3}, {{560, 480}, 5}, {{100, 100}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindTownButtonAt(c.at), c.town) << c.at.x << "," << c.at.y;
    // The hover strips describe the town along the coast; the first zone that holds the point wins.
    EXPECT_EQ(FindTownHoverZoneAt(Point{300, 10}), 0);
    EXPECT_EQ(FindTownHoverZoneAt(Point{480, 500}), 1);
    EXPECT_EQ(FindTownHoverZoneAt(Point{480, 100}), 1);
    EXPECT_EQ(FindTownHoverZoneAt(Point{772, 10}), -1);
}

TEST_F(PlayerRanchSetup, AClickOnTheOverlapChoosesTheFirstTown) {
    test_support::ScriptedPlayer player(*platform_);
    // 新冠 and 静内 overlap at (500, 420) of the map; the map stands at (20, 24).
    player.Click(Point{520, 444}).Yes();
    EXPECT_EQ(RunRanchLocationScreen(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
}

TEST_F(PlayerRanchSetup, TheMapShowsTheClickedTownWithItsMarkerWhileAsking) {
    // Without the work heap's clearing buffer the text area is cleared all the same.
    const setup_test::NewGameBackdrop backdrop;   // the ranch is chosen in the new game
    WithAndWithoutWorkHeap([this] {
        test_support::ScriptedPlayer player(*platform_);
        // A no keeps the map up; the golden picture is taken while the question is asked again.
        // The clicks on 早来's pennant leave its dot and marker clear of the question's box.
        const Point pennant{20 + 368 + 28, 24 + 244 + 6};
        player.Click(ranch_setup_script::TownButtonPoint(3)).No();
        player.Click(pennant);
        player.Then([](plat::null::NullPlatform&, uint64_t) {
            test_support::ExpectPresentedMatchesGolden("ranch_town_map");
            EXPECT_EQ(test_support::FaintTexts(), "");
        });
        player.Yes();
        EXPECT_EQ(RunRanchLocationScreen(), 0);
        EXPECT_EQ(player.Remaining(), 0u);
    });
}

TEST_F(PlayerRanchSetup, AWholePassFoundsTheRanchAsAnswered) {
    test_support::ScriptedPlayer player(*platform_);
    ranch_setup_script::RanchAnswers answers;
    answers.town = 3;   // "浦河"
    answers.layout = 5;
    answers.name = "ひかり";
    answers.suffix = 1;
    answers.reading = "ヒカリボシ";
    ranch_setup_script::AppendRanchSetupAnswers(player, answers);
    // As in a new game the ranch starts cleared: it has no manager until the second week.
    ClearRanch(kRanchPlayer);
    SetUpPlayerRanch();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetOwnerRanch(kPlayerOwner), kRanchPlayer);
    EXPECT_EQ(GetRanchArea(kRanchPlayer), 3u);
    EXPECT_EQ(GetRanchLayout(kRanchPlayer), 5u);
    EXPECT_STREQ(GetRanchName(kRanchPlayer), "ひかり");
    EXPECT_EQ(GetRanchSuffix(kRanchPlayer), 2u);
    EXPECT_EQ(GetPlayerFunds(), 200000u - 130000u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
    // The chronicle names the town and the ranch with its suffix in half-width characters; the
    // closing words name the ranch through message slot 0.
    ASSERT_EQ(CountChronicleEntries(), 1u);
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(0)), "浦河にひかりﾌｧｰﾑを開設");
    EXPECT_TRUE(IsChronicleFlagSet(13));
    EXPECT_STREQ(GetMessageText(7106), "これでひかりファームの準備がととのいました。");
}

TEST_F(PlayerRanchSetup, TheLayoutScreenFramesTheHoveredThumbnail) {
    // Without the view caches every view is drawn from the pack.
    const setup_test::NewGameBackdrop backdrop;   // the ranch is chosen in the new game
    WithAndWithoutWorkHeap([this] {
        test_support::ScriptedPlayer player(*platform_);
        // Through the fourth thumbnail to the third: the frame follows the pointer.
        for (int32_t layout : {3, 2}) {
            player.Then([layout](plat::null::NullPlatform& p, uint64_t now) {
                plat::Event move{plat::EventKind::MouseMove};
                const Point at = ranch_setup_script::LayoutThumbnailPoint(layout);
                move.x = at.x;
                move.y = at.y;
                p.input.Push(move, now);
            });
        }
        player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("ranch_layout"); });
        player.Click(ranch_setup_script::LayoutThumbnailPoint(2)).Yes();
        EXPECT_EQ(RunRanchLayoutScreen(), 2);
        EXPECT_EQ(player.Remaining(), 0u);
    });
}

}  // namespace

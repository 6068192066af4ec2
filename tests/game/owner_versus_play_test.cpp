// The owner-versus mode played locally from the title at the real windows: two owners of the game
// registered, the options of a one-year game, the start selections, the season's weeks with their
// quarter-end reports, the final ranking and the year's best horses, and back to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/screen.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/choice_menu.h"
#include "gamekit/program_entry.h"
#include "gamekit/list_base.h"
#include "info/entity_pickers.h"
#include "info/info_window.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/game/side_mode_player.h"
#include "tests/game/versus_script.h"
#include "tests/support/scripted_dialogue.h"
#include "versus/owner_versus_screen.h"
#include "versus/selection_panel.h"
#include "versus/versus_options_dialog.h"
#include "versus/versus_registration_window.h"
#include "versus/versus_reports.h"

namespace {

using side_mode::Shown;
using side_mode::SideModePlayer;
using namespace versus_script;

std::function<bool(PickerPanel&)> Marked(int32_t count) {
    return [count](PickerPanel& p) { return p.list && p.list->markCount == count; };
}

// The OK of the report windows.
constexpr uint16_t kReportOk = 48;

bool SeasonShows(Widget* top) {
    return dynamic_cast<OwnerVersusScreen*>(top) || dynamic_cast<VersusReportWindow*>(top);
}

bool QuarterReport(Widget* top) {
    return dynamic_cast<VersusStandingsWindow*>(top) || dynamic_cast<VersusTopHorsesWindow*>(top);
}

// The registration window is shown on the main window, under whatever else is.
bool RegistrationShown() {
    Screen* s = g_App.FindScreen(g_MainWindowId);
    for (Widget* w = s ? s->top : nullptr; w; w = w->Below())
        if (dynamic_cast<VersusRegistrationWindow*>(w) && (w->flags & kWidgetShown) != 0) return true;
    return false;
}

// A row of the final ranking as the window shows it.
struct Standing {
    std::string name;
    uint32_t races = 0, wins = 0, prize = 0;
};

class OwnerVersusPlay : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
    }
    void TearDown() override {
        g_OwnerVersusMode = 0;
        ForgetEarlierRun();
    }
};

TEST_F(OwnerVersusPlay, TwoOwnersPlayALocalYearToTheFinalRanking) {
    plat::null::NullPlatform& p = test_support::FreshPlatform(linked_install::LinkedInstall());
    ASSERT_TRUE(InitApplication());
    StartUp();
    int32_t reports = 0;
    std::vector<Standing> ranking;
    std::vector<std::string> best;
    SideModePlayer play(p);
    side_mode::HeardWindows windows(play);
    play.patience = 400;
    play.leaveToPlayer = [base = play.leaveToPlayer](Widget* top) { return base(top) || dynamic_cast<InfoWindowBase*>(top); };
    play.Title("owner versus", kTitleOwnerVersus);
    play.Step("the kind: local play", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "", now, 0); });
    play.Step("the registration: owners of the game", Shown<VersusRegistrationWindow>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
        s.ClickCommand(top, VersusRegistrationWindow::kFromGame, now, "from the game");
    });
    // A row shows the owner's window, whose mark takes him (the window player marks it). The
    // registration window stands aside meanwhile: it showed through between the owner's panels.
    int32_t registrationBehindList = 0;
    for (int32_t row = 0; row < 2; ++row)
        play.Step("the game's owners: row " + std::to_string(row), Shown<PickerPanel>(Marked(row)),
                  [row, &registrationBehindList](SideModePlayer& s, Widget* top, uint64_t now) {
                      registrationBehindList += RegistrationShown() ? 1 : 0;
                      s.ClickListRow(top, row, now);
                  });
    play.Step("the game's owners: confirmed", Shown<PickerPanel>(Marked(2)),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ConfirmList(top, now); });
    play.Step("the registration: confirmed", Shown<VersusRegistrationWindow>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
        s.ClickCommand(top, VersusRegistrationWindow::kConfirm, now, "confirm");
    });
    play.Step("the options: one year", Shown<VersusOptionsDialog>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
        s.Click(kLengthOneYear, now, "one year");
        s.ClickCommand(top, VersusOptionsDialog::kConfirm, now + 200, "confirm");
    });
    // The five start selections and the stables, each let go by its OK once it has run (a click
    // before its end does nothing), until the season's screen shows.
    play.Repeat("the selections: OK", Shown<SelectionPanel>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
        s.ClickCommand(top, SelectionPanel::kOk, now, "OK");
    }, SeasonShows);
    // The quarters' standings and best horses, read and let go.
    play.Repeat("a quarter's report: OK", QuarterReport, [&](SideModePlayer& s, Widget* top, uint64_t now) {
        ++reports;
        s.ClickCommand(top, kReportOk, now, "OK");
    }, Shown<VersusFinalWindow>());
    play.Step("the final ranking: read, OK", Shown<VersusFinalWindow>(), [&](SideModePlayer& s, Widget* top, uint64_t now) {
        for (int32_t p = 0; p < g_VersusRanking.count; ++p) {
            const uint32_t slot = g_VersusRanking.ParticipantAt(p);
            ranking.push_back({GetVersusParticipantName(slot), g_VersusRanking.GetRaceCount(slot),
                               static_cast<uint32_t>(g_VersusRanking.entries[slot].finishes[0]),
                               static_cast<uint32_t>(g_VersusRanking.entries[slot].prize)});
        }
        s.ClickCommand(top, kReportOk, now, "OK");
    });
    play.Step("the year's best horses: read, OK", Shown<VersusTopHorsesWindow>(), [&](SideModePlayer& s, Widget* top, uint64_t now) {
        for (uint16_t h : static_cast<VersusTopHorsesWindow*>(top)->horses) best.push_back(GetHorseName(h, 0));
        s.ClickCommand(top, kReportOk, now, "OK");
    });
    play.Title("exit", kTitleExit);
    play.Play(windows, RunTitleLoop);
    ASSERT_EQ(play.Stuck(), "");
    EXPECT_EQ(play.LayoutFaults(), "");
    EXPECT_EQ(registrationBehindList, 0);
    EXPECT_EQ(play.Remaining(), 0u);
    // A whole year of weeks and its end, with the quarters' reports on the way.
    EXPECT_EQ(windows.CountOf("versus-week"), 52u);
    EXPECT_EQ(windows.CountOf("versus-final"), 1u);
    EXPECT_GE(reports, 3);
    // The final ranking names both owners with their races, wins and prize money, in the order of
    // the prize money; the best horses by their names.
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_NE(ranking[0].name, "");
    EXPECT_NE(ranking[1].name, "");
    EXPECT_NE(ranking[0].name, ranking[1].name);
    EXPECT_GT(ranking[0].races + ranking[1].races, 0u);
    EXPECT_GE(ranking[0].prize, ranking[1].prize);
    ASSERT_FALSE(best.empty());
    for (const std::string& name : best) EXPECT_NE(name, "");
}

}  // namespace

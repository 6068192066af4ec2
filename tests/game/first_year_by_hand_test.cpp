// The first game year played by hand at the real windows: a player who takes the first offer of
// every menu, list and question, types the names asked for, closes the lists it is only shown and
// ends each turn, from the title and the new game's conversation through the jockey changes of the player's runners, the race entries, the summer sale with
// its auction, the December sale and the year end to the first week of the second year. The layout
// check looks at every screen the player answers; with RZQQV_CONTACT_SHEETS naming a folder the
// test writes there a contact sheet of the screens met in each quarter of the year.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "framework/app.h"
#include "framework/layout_check.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/program_entry.h"
#include "info/dialogue.h"
#include "tests/game/program_reset.h"
#include "tests/game/quick_setup.h"
#include "tests/game/window_player.h"
#include "tests/support/blank_references.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/contact_sheet.h"

namespace {

namespace fs = std::filesystem;
using window_player::Action;
using window_player::WindowPlayer;

const fs::path kHandInstall(RZQQV_INSTALL_DIR);

// A week in which the player has answered this many windows has no way on: the run ends there.
constexpr size_t kMostActionsAWeek = 400;
// The secretary's word before the list of runners whose jockeys cannot ride.
constexpr uint32_t kRidersDiffer = 9074;
// The weeks of the year (0-51) of the sales.
constexpr uint32_t kSummerSaleWeek = 30;
constexpr uint32_t kDecemberSaleWeek = 50;

struct GivenUp {};

uint32_t WeekOfGame() { return GetYear() * 52 + GetWeekOfYear(); }

// What one played game went through.
struct HandPlay {
    std::string stuck;                                  // where the player found no way on
    std::string familyName, givenName;                  // the player's names in the first week
    uint32_t lastWeek = 0;                              // the week of game of the last weekly turn
    std::set<std::string> steps;                        // the flow's steps ("RunYearEnd", ...)
    std::vector<uint32_t> riderWeeks;                   // the weeks the runners' jockeys were changed
    std::map<uint32_t, std::vector<std::string>> seen;  // by week: the windows answered ("auction: raises")
    std::vector<layout_check::Report> layout;           // what the layout check found
    std::vector<contact_sheet::Cell> sheets[4];          // the screens met, a sheet a quarter
};

// The program's own windows, with the steps and the messages said heard.
class HeardWindows : public test_support::TracedWindowDialogue {
public:
    std::function<void(uint32_t message)> onTalk;
    void OnSay(const TalkLine& line) override {
        if (onTalk) onTalk(line.message);
        TracedWindowDialogue::OnSay(line);
    }
};

// The quarter of the year of a week of the game (the second year's first week with the fourth).
size_t QuarterOf(uint32_t week) { return std::min<size_t>(week / 13, 3); }

// The screen as the player sees it now, the first time a screen of its name is met in the quarter.
void KeepScreen(const plat::null::NullPlatform& p, std::set<std::string>* names, std::vector<contact_sheet::Cell>* cells) {
    const uint32_t week = WeekOfGame();
    const size_t q = QuarterOf(week);
    const std::string name = layout_check::ScreenNameOf(g_MainWindowId);
    if (!names[q].insert(name).second || p.window.presented.size() != 800u * 600u) return;
    contact_sheet::Cell cell;
    cell.picture = picture_tool::Picture(800, 600);
    cell.picture.pixels = p.window.presented;
    cell.label = "week " + std::to_string(week) + " " + name;
    cells[q].push_back(std::move(cell));
}

// A sheet a quarter (contact_sheet_year_q1.png ...), the screens at half their size.
void WriteSheets(const std::string& folder, const std::vector<contact_sheet::Cell>* cells) {
    for (size_t q = 0; q < 4; ++q) {
        std::string error;
        const std::string path = folder + "/contact_sheet_year_q" + std::to_string(q + 1) + ".png";
        if (!contact_sheet::WriteSheet(path, cells[q], 4, 400, 300, error)) ADD_FAILURE() << error;
    }
}

// The program from its title: a new game with its whole conversation, played by the window player
// until the weekly turn of week `weeks` of the game, then back to the title and out.
HandPlay PlayByHand(uint32_t weeks) {
    HandPlay play;
    ForgetEarlierRun();
    quick_setup::QuickSetupOff realSetup;
    plat::null::NullPlatform& p = test_support::FreshPlatform(kHandInstall.string());
    if (!InitApplication()) ADD_FAILURE() << "the application did not start";
    StartUp();
    WindowPlayer player(p);
    size_t actionsAtWeekStart = 0;
    const char* sheetFolder = std::getenv("RZQQV_CONTACT_SHEETS");
    std::set<std::string> sheetScreens[4];
    player.onAction = [&](const Action& a) {
        play.seen[WeekOfGame()].push_back(a.window + ": " + a.did);
        if (sheetFolder) KeepScreen(p, sheetScreens, play.sheets);
        if (player.Actions().size() - actionsAtWeekStart <= kMostActionsAWeek) return;
        // Given up once: the windows the throw unwinds may pump messages again as they close.
        player.stopped = true;
        play.stuck = "week " + std::to_string(WeekOfGame()) + ", the last answers:\n" + player.Tail(24);
        throw GivenUp{};
    };
    HeardWindows windows;
    windows.onTalk = [&](uint32_t message) {
        if (message == kRidersDiffer) play.riderWeeks.push_back(WeekOfGame());
    };
    windows.onStep = [&](const char* step) {
        const std::string s(step);
        play.steps.insert(s);
        if (s != "RunWeeklyTurn") return;
        if (play.familyName.empty()) {
            play.familyName = GetOwnerFamilyName(kPlayerOwner);
            play.givenName = GetOwnerGivenName(kPlayerOwner);
        }
        play.lastWeek = WeekOfGame();
        actionsAtWeekStart = player.Actions().size();
        player.TurnBegins();
        if (play.lastWeek >= weeks) SetEndRequested(1);
    };
    {
        ScopedDialogue use(windows);
        try {
            RunTitleLoop();
        } catch (const GivenUp&) {
        }
    }
    play.layout = player.LayoutReports();
    if (sheetFolder) WriteSheets(sheetFolder, play.sheets);
    ForgetEarlierRun();
    return play;
}

// The windows answered in a week, one a line, for a failure's message.
std::string SeenIn(const HandPlay& play, uint32_t week) {
    std::string out;
    const auto it = play.seen.find(week);
    if (it != play.seen.end())
        for (const std::string& line : it->second) out += line + "\n";
    return out;
}

bool SawIn(const HandPlay& play, uint32_t week, const std::string& what) {
    const auto it = play.seen.find(week);
    if (it == play.seen.end()) return false;
    for (const std::string& line : it->second)
        if (line.find(what) != std::string::npos) return true;
    return false;
}

class FirstYearByHand : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kHandInstall / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    }
};

// The whole first year and the first week of the second: every list, menu, question and screen
// the year brings lets the player on, the jockey-change list of his runners included.
TEST_F(FirstYearByHand, ThePlayerTakesTheFirstOfferThroughTheWholeYear) {
    // Every text of the year names what it speaks of.
    test_support::ExpectNoBlankReferences named;
    const HandPlay play = PlayByHand(53);
    ASSERT_EQ(play.stuck, "");
    // The game is the one the conversation set up: the player goes by the names he typed (the
    // entries keep as many characters as a name may have).
    for (const std::string& name : {play.familyName, play.givenName}) EXPECT_EQ(name.rfind("ハヤテ", 0), 0u);
    EXPECT_EQ(play.lastWeek, 53u) << "the turn of the second year's first week was played";
    // The runners' jockeys were changed, and the list let the player go on each time.
    EXPECT_FALSE(play.riderWeeks.empty());
    for (uint32_t week : play.riderWeeks) EXPECT_TRUE(SawIn(play, week, "JockeyPickerPanel")) << week << "\n" << SeenIn(play, week);
    // The player's race entries, before the summer and after it.
    size_t entriesBefore = 0, entriesAfter = 0;
    for (const auto& [week, lines] : play.seen)
        if (SawIn(play, week, "RaceEntryWindow")) ++(week < kSummerSaleWeek ? entriesBefore : entriesAfter);
    EXPECT_GT(entriesBefore, 0u);
    EXPECT_GT(entriesAfter, 0u);
    // The summer sale with the player bidding, and the December sale.
    EXPECT_TRUE(SawIn(play, kSummerSaleWeek, "sale: the list of the sale"));
    EXPECT_TRUE(SawIn(play, kSummerSaleWeek, "auction: raises"));
    EXPECT_TRUE(SawIn(play, kDecemberSaleWeek, "sale: the list of the sale"));
    for (const char* step : {"RunMonthEnd", "RunYearEndReview", "RunYearEnd"}) EXPECT_TRUE(play.steps.count(step)) << step;
    // Every screen the year showed passed the layout check, but for the faults still open.
    EXPECT_EQ(layout_check::DescribeAll(play.layout), "");
}

}  // namespace

// The command phase on the ranch main screen: its panels, what reacts when, the end of the turn,
// the list and visit loops, and the rules behind the date panel and the horse cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "breeding/sale_core.h"
#include "breeding/sale_floor.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/player_params.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/trainer.h"
#include "database/entities/stallion.h"
#include "database/entities/ranch.h"
#include "database/entities/owner.h"
#include "database/entities/jockey.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/screen.h"
#include "game/auto_advance.h"
#include "game/auto_advance_screen.h"
#include "game/game_flow.h"
#include "game/main_loop.h"
#include "game/main_screen.h"
#include "game/main_screen_lists.h"
#include "game/main_screen_panels.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/program_entry.h"
#include "gamekit/scroll_bar.h"
#include "info/picker_options.h"
#include "info/jockey_picker_list.h"
#include "info/racehorse_list_window.h"
#include "info/window_dialogue.h"
#include "magazine/magazine_cards.h"
#include "media/sound.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/weekly_magazine.h"
#include "framework/cursor.h"
#include "database/storage/static_objects.h"
#include "tests/game/main_screen_driver.h"
#include "tests/game/program_reset.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
namespace driver = main_screen_driver;
using plat::null::NullPlatform;

const fs::path kMainScreenInstall(RZQQV_INSTALL_DIR);

// One step of a scripted command phase, `after` ms from the moment the main screen waits.
struct Step {
    uint64_t after;
    std::function<void(NullPlatform&)> act;
};

// The pointer moves to a point at the current time of the virtual clock.
void MoveTo(NullPlatform& p, Point at) {
    plat::Event ev{plat::EventKind::MouseMove};
    ev.x = at.x;
    ev.y = at.y;
    p.input.Push(ev, p.clock.NowMs());
}

class MainScreenTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kMainScreenInstall / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        script_.onStep = [this](const char* step) { OnStep(step); };
    }
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
        // A run with automatic advance on leaves its progress screen open for the next test.
        CloseAutoAdvanceScreen();
        ForgetEarlierRun();
    }

    NullPlatform& GameAt(uint32_t year, uint32_t period, uint32_t week) {
        NullPlatform& p = StartedNewGame(kMainScreenInstall.string());
        SetTurnDate(year, period, week);
        SetAutoAdvanceWeeks(0);
        SetRandomSeed(12345);
        // The first-use explanations were all seen, as in a game played before: none asks.
        for (uint32_t flag = 0; flag < 30; ++flag) SetExplanationShown(flag);
        platform_ = &p;
        return p;
    }

    // Runs one command phase; each time the main screen starts waiting, the next script of
    // `scripts` plays from then on. The talks are the dialogue's.
    void RunPhase(std::vector<std::vector<Step>> scripts) {
        opened_.clear();
        NullPlatform& p = *platform_;
        size_t script = 0, next = 0;
        p.input.beforePoll = [&] {
            if (opened_.empty()) return;
            const size_t current = opened_.size() - 1;
            if (current != script) {
                if (current < script) return;
                script = current;
                next = 0;
            }
            if (script >= scripts.size()) return;
            std::vector<Step>& steps = scripts[script];
            while (next < steps.size() && p.clock.NowMs() >= opened_[script] + steps[next].after) steps[next++].act(p);
        };
        RunCommandPhase();
        p.input.beforePoll = nullptr;
    }
    // Each opening of the main screen starts the next script.
    void OnStep(const char* step) {
        if (std::string(step) == "MainScreen") opened_.push_back(platform_ ? platform_->clock.NowMs() : 0);
    }
    size_t CountOf(const std::string& step) const { return script_.Count("trace " + step); }

    static Step ClickAt(uint64_t after, Point at, bool right = false) {
        return Step{after, [at, right](NullPlatform& p) { driver::Click(p, at, p.clock.NowMs(), right); }};
    }
    static Step TapAt(uint64_t after, Point at) {
        return Step{after, [at](NullPlatform& p) { test_support::PushTap(p, at, p.clock.NowMs()); }};
    }
    static Step KeyAt(uint64_t after, int vk) {
        return Step{after, [vk](NullPlatform& p) { driver::Key(p, vk, p.clock.NowMs()); }};
    }
    static Step Check(uint64_t after, std::function<void()> check) {
        return Step{after, [check](NullPlatform&) { check(); }};
    }

    NullPlatform* platform_ = nullptr;
    std::vector<uint64_t> opened_;
    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

// Moves the calendar to a month and week of the first year.
void SetCalendar(uint32_t year, uint32_t month, uint32_t week) {
    uint32_t period = 0, weekOfPeriod = 0;
    CalendarToPeriod(month, week, &period, &weekOfPeriod);
    SetYearCounter(year);
    SetPeriodCounter(period);
    SetWeekCounter(weekOfPeriod);
}

std::vector<uint32_t> ButtonCodes(const MainScreenPanel* panel) {
    std::vector<uint32_t> codes;
    for (const SpriteButtonBase* b : panel->buttons) codes.push_back(b->id);
    return codes;
}

// ---- Rules of the panels -------------------------------------------------------------------------------------

TEST(MainScreenRules, TheStatusPanelWritesFundsInOkuAndManAndTheDate) {
    struct Case {
        uint32_t funds;
        std::vector<std::pair<Point, std::string>> money;   // the texts below the date line
    } cases[] = {
        {123456, {{{14, 34}, "１２億"}, {{94, 34}, "３４５６万"}, {{174, 34}, "円"}}},
        {10000, {{{14, 34}, "１億"}, {{174, 34}, "円"}}},
        {0, {{{94, 34}, "０万"}, {{174, 34}, "円"}}},
        {5, {{{94, 34}, "５万"}, {{174, 34}, "円"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.funds);
        const std::vector<StatusText> texts = ComposeStatusTexts(10003, 6, 2, c.funds);
        ASSERT_EQ(texts.size(), 3 + c.money.size());
        EXPECT_NE(std::string(texts[0].text).find("４年目"), std::string::npos);
        EXPECT_NE(std::string(texts[1].text).find("７月"), std::string::npos);
        EXPECT_NE(std::string(texts[2].text).find("３週"), std::string::npos);
        for (size_t i = 0; i < c.money.size(); ++i) {
            const StatusText& t = texts[3 + i];
            EXPECT_EQ(t.x, c.money[i].first.x) << i;
            EXPECT_EQ(t.y, c.money[i].first.y) << i;
            const std::string text(t.text);
            // Right-aligned in four places: the digits end the text before the unit.
            EXPECT_EQ(text.substr(text.size() - c.money[i].second.size()), c.money[i].second) << i;
        }
    }
    // The month stands in two full-width places after 年目, the blank first; a month of two
    // figures in half-width ones, so that October keeps the blank too.
    const std::pair<uint32_t, const char*> months[] = {{5, "  ６月"}, {9, "  10月"}, {11, "  12月"}};
    for (const auto& [month, text] : months) EXPECT_STREQ(ComposeStatusTexts(0, month, 0, 0)[1].text, text) << month;
}

TEST(MainScreenRules, CommandsAppearByDateInTheFirstYearOnly) {
    ResetGameState();
    struct Case {
        uint32_t year, month, week, untilMonth, untilWeek;
        bool reached;
    } cases[] = {
        {0, 0, 0, 0, 3, false}, {0, 0, 3, 0, 3, false}, {0, 1, 0, 0, 3, true},  {0, 5, 3, 5, 3, false},
        {0, 6, 0, 5, 3, true},  {0, 0, 1, 0, 0, true},  {1, 0, 0, 5, 3, true},  {1, 0, 0, 0, 3, true},
    };
    for (const Case& c : cases) {
        SetCalendar(c.year, c.month, c.week);
        EXPECT_EQ(IsDateReached(c.untilMonth, c.untilWeek), c.reached)
            << c.year << " " << c.month << "/" << c.week << " against " << c.untilMonth << "/" << c.untilWeek;
    }
}

TEST(MainScreenRules, HorseCellsGoByAgeAndNeverPastTheTable) {
    struct Place {
        int cell, x, y;
    } places[] = {{0, 40, 140}, {1, 76, 140}, {2, 40, 176}, {7, 176, 140}, {35, 576, 212}};
    for (const Place& p : places) {
        EXPECT_EQ(HorseCellOrigin(p.cell).x, p.x) << p.cell;
        EXPECT_EQ(HorseCellOrigin(p.cell).y, p.y) << p.cell;
    }
    // Seven three-year-olds, a yearling, an eight-year-old and a seven-year-old.
    const uint16_t ids[] = {100, 101, 102, 103, 104, 105, 106, 200, 300, 400};
    const uint32_t ages[] = {3, 3, 3, 3, 3, 3, 3, 1, 8, 7};
    uint16_t cells[kHorseCellCount + 1];
    cells[kHorseCellCount] = 0xABCD;   // the guard behind the table
    AssignHorseCells(ids, ages, 10, cells);
    std::vector<uint16_t> expected(kHorseCellCount, kRacehorseNone);
    for (int i = 0; i < 6; ++i) expected[6 + i] = static_cast<uint16_t>(100 + i);
    expected[30] = 400;
    EXPECT_EQ(std::vector<uint16_t>(cells, cells + kHorseCellCount), expected);
    EXPECT_EQ(cells[kHorseCellCount], 0xABCD);
}

TEST(MainScreenRules, ClassBadgesBySexAndClass) {
    EXPECT_EQ(ClassBadgePicture(0, 3), 1176);
    EXPECT_EQ(ClassBadgePicture(1, 4), 6123);
    EXPECT_EQ(ClassBadgePicture(2, 6), 1180);   // geldings wear the males' badges
    EXPECT_EQ(ClassBadgePicture(0, 0), 1181);
    EXPECT_EQ(ClassBadgePicture(1, 2), 1185);
}

TEST_F(MainScreenTest, TheCellHintTellsWhereTheHorseStands) {
    GameAt(1, 3, 0);
    std::vector<uint32_t> two;
    for (uint32_t id = 0; id < kRacehorseOverseasFirst && two.size() < 1; ++id)
        if (!IsRacehorseSlotFree(id)) two.push_back(id);
    ASSERT_EQ(two.size(), 1u);
    const uint32_t horse = two[0];
    // Some horse of the world takes a race of the week as its next race.
    uint32_t raced = kRacehorseNone;
    for (uint32_t slot = 0; slot < kEntrySlotCount && raced == kRacehorseNone; ++slot) {
        const uint16_t code = GetEntrySlotCode(slot);
        if (!IsRaceCodeValid(code)) continue;
        for (uint32_t id = 0; id < kRacehorseOverseasFirst && raced == kRacehorseNone; ++id) {
            if (IsRacehorseSlotFree(id) || id == horse) continue;
            SetHorseNextRace(id, code, 1);
            if (GetHorseNextRace(id) == code && !IsHorseAtPasture(id)) raced = id;
        }
    }
    ASSERT_NE(raced, kRacehorseNone);
    const uint32_t planned2 = raced;
    const std::string name = GetHorseName(horse, 0);
    auto hint = [](uint32_t id) {
        char text[56];
        FormatHorseCellHint(id, text, sizeof text);
        return std::string(text);
    };
    SetHorseInTraining(horse, 0);
    ClearHorseNextRace(horse);
    SetHorseLastRace(horse, 0xFFFF);
    EXPECT_EQ(hint(horse), name + "\n入厩前");
    SetHorseInTraining(horse, 1);
    SetHorsePlace(horse, 1);
    SetHorseRestWeeks(horse, 3);
    EXPECT_EQ(hint(horse), name + "\n放牧：３週間");
    SetHorseRestWeeks(horse, 9);
    EXPECT_EQ(hint(horse), name + "\n放牧：２カ月");
    SetHorsePlace(horse, 0);
    EXPECT_EQ(hint(horse), name + "\n未定");
    const std::string race = hint(planned2);
    EXPECT_EQ(race.rfind(std::string(GetHorseName(planned2, 0)) + "\n", 0), 0u) << race;
    const std::string raceName = GetRaceName(GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseNextRace(planned2))));
    EXPECT_EQ(race.substr(race.size() - raceName.size()), raceName);
    EXPECT_NE(race.find("週"), std::string::npos);
}

// ---- The command phase ---------------------------------------------------------------------------------------

TEST_F(MainScreenTest, InTheFirstWeekOnlyTheEndTurnDrawerTheSystemMenusAndTheNewsReact) {
    GameAt(0, 0, 0);
    SetSkipWeeklyTurn(1);
    MainScreen& m = g_MainScreen;
    RunPhase({{
        Check(300,
              [&] {
                  EXPECT_TRUE(m.commands->buttons.empty());
                  EXPECT_TRUE(m.lists->buttons.empty());
                  EXPECT_TRUE(m.visits->buttons.empty());
                  EXPECT_FALSE(m.horseDrawerAdded);
                  EXPECT_EQ(ButtonCodes(m.system), (std::vector<uint32_t>{1536, 1537}));
                  EXPECT_EQ(ButtonCodes(m.endTurn), (std::vector<uint32_t>{1024, 1025}));
                  test_support::ExpectPresentedMatchesGolden("main_screen_first_week");
              }),
        // The lists command is drawn but not there: the click does nothing.
        ClickAt(500, driver::kListsCommand),
        Check(1500, [&] { EXPECT_EQ(m.lists->slideState, kSlideShown); }),
        ClickAt(1600, driver::kSystemTab),
        Check(3500, [&] { EXPECT_TRUE(m.system->IsOpen()); }),
        // A right click with a drawer open only closes it.
        ClickAt(3600, driver::kRanchSpot, true),
        Check(5000, [&] {
            EXPECT_FALSE(m.system->IsOpen());
            EXPECT_EQ(CountOf("ConfirmEndTurn"), 0u);
        }),
        ClickAt(5100, driver::kEndTurnTab),
        Check(7000, [&] { EXPECT_TRUE(m.endTurn->IsOpen()); }),
        ClickAt(7100, driver::kEndTurnButton),
    }});
    EXPECT_EQ(CountOf("ConfirmEndTurn"), 0u);
    EXPECT_EQ(CountOf("MainScreen"), 1u);
    EXPECT_EQ(CountOf("RunWeeklyTurn"), 0u);
    EXPECT_FALSE(g_MainScreen.IsShown());
}

TEST_F(MainScreenTest, ARightClickAsksAndOnlyYesEndsTheTurn) {
    GameAt(1, 2, 1);
    SetSkipWeeklyTurn(1);
    script_.answers = {false, true};
    RunPhase({{
        ClickAt(500, driver::kRanchSpot, true),
        ClickAt(2500, driver::kRanchSpot, true),
    }});
    EXPECT_EQ(script_.Transcript(),
              "trace MainScreen\ntrace ConfirmEndTurn\nask 2000 → no\ntrace ConfirmEndTurn\nask 2000 → yes\n");
}

TEST_F(MainScreenTest, TheWeeklyTurnRunsUnlessSkippedAndAutomaticAdvanceDoesNotWait) {
    struct Case {
        const char* what;
        int skip;
        uint32_t autoWeeks;
        size_t turns, screens;
    } cases[] = {
        {"a plain week", 0, 0, 1, 1},
        {"a loaded week", 1, 0, 0, 1},
        {"automatic advance", 0, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetEarlierRun();
        script_.Forget();
        GameAt(1, 5, 1);
        SetSkipWeeklyTurn(c.skip);
        SetAutoAdvanceWeeks(c.autoWeeks);
        // Yes to ending the turn, where the screen asks.
        script_.answers.assign(c.screens, true);
        RunPhase({{ClickAt(500, driver::kRanchSpot, true)}});
        EXPECT_EQ(CountOf("RunWeeklyTurn"), c.turns);
        EXPECT_EQ(CountOf("MainScreen"), c.screens);
        EXPECT_EQ(GetSkipWeeklyTurn(), 0);
        EXPECT_FALSE(g_MainScreen.IsShown());
    }
}

// Under automatic advance the main screen and the base window are made anew every week, after the
// progress screen: raising it must put its image above theirs, not only its place in the stack.
TEST_F(MainScreenTest, TheProgressScreenStaysAboveTheScreensMadeEveryWeek) {
    GameAt(1, 5, 1);
    SetAutoAdvanceWeeks(3);
    auto progressOnTop = [] {
        const DisplayRegion* last = nullptr;
        for (const DisplayRegion* r = g_Display.firstRegion; r; r = r->next)
            if (r->owner && (r->owner->flags & kWidgetShown)) last = r;
        return last == &g_AutoAdvanceScreen.region;
    };
    auto showsProgress = [] { return *g_Display.ReadBackPixel(10, 300) == 2114; };
    OpenAutoAdvanceScreen();
    RedrawMainScreen(0, -1);   // a week's main screen, built after the progress screen
    ASSERT_TRUE(g_MainScreen.IsShown());
    EXPECT_TRUE(progressOnTop());
    EXPECT_TRUE(showsProgress());
    RefreshMainScreen(1, 1);   // the turn ends: the base window takes the main screen's picture
    EXPECT_TRUE(progressOnTop());
    EXPECT_TRUE(showsProgress());
}

// The progress screen's cards write their horses' names narrow, inside the cards' name strips.
TEST_F(MainScreenTest, TheProgressScreensCardsNameTheirHorsesInsideTheCards) {
    GameAt(1, 5, 1);
    SetAutoAdvanceWeeks(3);
    // Three of the world's three-year-olds with the longest names, made the player's.
    std::vector<uint32_t> horses;
    for (uint32_t id = 0; id < kRacehorseOverseasFirst; ++id)
        if (!IsRacehorseSlotFree(id) && GetHorseAge(id) == 3) horses.push_back(id);
    std::stable_sort(horses.begin(), horses.end(), [](uint32_t a, uint32_t b) {
        return std::strlen(GetHorseName(a, 0)) > std::strlen(GetHorseName(b, 0));
    });
    ASSERT_GE(horses.size(), 3u);
    horses.resize(3);
    for (uint32_t id : horses) {
        SetHorseOwner(id, kPlayerOwner);
        ASSERT_LT(AllocHorseExtraSlot(id), kExtraSlotCount);
        EXPECT_LE(8 * (std::strlen(GetHorseName(id, 0)) / 2), 108u);
    }
    RedrawMainScreen(0, -1);   // the main screen it opens over
    OpenAutoAdvanceScreen();
    test_support::ExpectPresentedMatchesGolden("game_auto_advance_cards");
    CloseAutoAdvanceScreen();
    g_MainScreen.Close(0);
}

TEST_F(MainScreenTest, ThePlayersHorseListWithNoHorsesIsRefusedByTheSecretary) {
    GameAt(1, 2, 1);
    SetSkipWeeklyTurn(1);
    ASSERT_EQ(FindRacehorsesOfOwner(kFindDetailedHome, nullptr, nullptr, kPlayerOwner), 0u);
    EXPECT_EQ(GetEmptyListMessage(517), 2003u);
    // The secretary's talk is looked at: the real windows, with any list that opens counted.
    struct Windows : test_support::TracedWindowDialogue {
        int32_t Pick(PickRequest&) override {
            ++lists;
            return -1;
        }
        int lists = 0;
    } windows;
    windows.onStep = [this](const char* step) { OnStep(step); };
    ScopedDialogue useWindows(windows);
    bool talking = false;
    RunPhase({{
        ClickAt(500, driver::kListsCommand),
        Check(2400, [&] { EXPECT_EQ(g_MainScreen.lists->slideState, kSlideAtA); }),
        ClickAt(2500, driver::kPlayerHorsesList),
        Check(4000,
              [&] {
                  talking = g_App.FindScreen(g_MainWindowId)->top != &g_MainScreen;
                  test_support::ExpectPresentedMatchesGolden("main_screen_no_horses_talk");
              }),
        ClickAt(4500, driver::kRanchSpot),   // away with the secretary's words
        // The list panel stays out: the first right click brings it home, the second asks.
        ClickAt(6000, driver::kRanchSpot, true),
        ClickAt(7500, driver::kRanchSpot, true),
        KeyAt(8500, plat::VK_RETURN),
    }});
    EXPECT_TRUE(talking);
    EXPECT_EQ(windows.lists, 0);
    EXPECT_EQ(windows.CountOf("ConfirmEndTurn"), 1u);
}

// The weekly turn's screen keeps its date and money at home (and the animated one as well); a
// full-screen list over it takes the status panel away while it is open, so that no strip of it
// shows between the card's panels, and gives it back afterwards. The jockeys' card shows the age
// inside its badge and the relation gauge above the list.
TEST_F(MainScreenTest, AListOverTheWeeksScreenHidesTheStatusPanelWhileItIsOpen) {
    NullPlatform& p = GameAt(1, 2, 1);
    std::vector<uint16_t> horses, jockeys;
    for (uint16_t id = 0; id < kRacehorseOverseasFirst && horses.size() < 3; ++id)
        if (!IsRacehorseSlotFree(id)) horses.push_back(id);
    horses.push_back(kRacehorseListEnd);
    for (uint16_t id = 0; id < 3; ++id) {
        jockeys.push_back(id);
        SetJockeyAffinity(id, 70);
    }
    jockeys.push_back(kJockeyListEnd);
    RedrawMainScreen(0, -1);
    const DialogWindow& status = *g_MainScreen.status;
    EXPECT_EQ(status.place.y, 16);
    std::vector<int32_t> statusUnderLists;
    auto pick = [&](ListKind kind, uint16_t* ids, const char* golden) {
        const uint64_t start = p.clock.NowMs();
        bool seen = false;
        p.input.beforePoll = [&] {
            if (seen || p.clock.NowMs() < start + 1500) return;
            seen = true;
            statusUnderLists.push_back(status.place.y);
            test_support::ExpectPresentedMatchesGolden(golden);
            driver::Click(p, driver::kRanchSpot, p.clock.NowMs(), true);
        };
        ScopedDialogue windows(TheWindowDialogue());
        PickRequest request(kind, PickMode::Show, ids);
        request.options.flags = kPickerClose;
        EXPECT_EQ(GetDialogue().Pick(request), -1);
        p.input.beforePoll = nullptr;
    };
    pick(ListKind::Racehorse, horses.data(), "weekly_racehorse_list_card");
    pick(ListKind::Jockey, jockeys.data(), "weekly_jockey_list_card");
    EXPECT_EQ(statusUnderLists, (std::vector<int32_t>{-64, -64}));
    EXPECT_EQ(status.place.y, 16);
    RefreshMainScreen(0, 0);
    // Built with its slides, the screen has the panel at the same home.
    RedrawMainScreen(1, -1);
    EXPECT_EQ(g_MainScreen.status->place.y, 16);
    RefreshMainScreen(0, 0);
}

// The sale floor's date and money stand at their home, above the board of lots.
TEST_F(MainScreenTest, TheSaleFloorsStatusPanelStandsAboveTheBoard) {
    GameAt(0, 7, 0);
    StartSale(kSaleSummer);
    YoungHorseSaleFloor floor(false);
    floor.Show();
    ASSERT_NE(floor.status, nullptr);
    EXPECT_EQ(floor.status->place.y, 16);
    test_support::ExpectPresentedMatchesGolden("sale_floor_status_panel");
    floor.Close(kYoungHorseNone);
}

TEST_F(MainScreenTest, AnOwnerChosenForAVisitEndsTheRunAndTheScreenComesBack) {
    GameAt(1, 2, 1);
    SetSkipWeeklyTurn(1);
    std::vector<uint16_t> owners(kNoOwnerVisit + 1);
    const uint32_t n = FindOwners(kFindDetailedHome, nullptr, owners.data());
    // The third owner of the list, his pages asking for a visit, left by a right click; then yes to
    // ending the turn.
    script_.picks = {{.marks = {2}}};
    script_.infos = {{.result = kInfoVisit}};
    script_.answers = {true};
    RunPhase({
        {ClickAt(500, driver::kVisitsCommand), ClickAt(2500, driver::kOwnerVisits),
         ClickAt(5000, driver::kRanchSpot, true)},
        {ClickAt(500, driver::kRanchSpot, true)},
    });
    // The visit holds the owner's talk: his greeting and one line.
    const std::string t = script_.Transcript();
    const std::string head = "trace MainScreen\npick owner " + std::to_string(n) + " → 1\ninfo owner " +
                             std::to_string(owners[2]) + " → 7\ntrace RunOwnerProfile\nopen owner " +
                             std::to_string(owners[2]) + "\nsay 6015\nsay 5";
    const std::string tail = "close\nsay 6019\ntrace MainScreen\ntrace ConfirmEndTurn\nask 2000 → yes\n";
    EXPECT_EQ(t.substr(0, head.size()), head) << t;
    ASSERT_GE(t.size(), tail.size());
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail) << t;
    EXPECT_EQ(script_.Count("open"), 1u) << t;
}

// The pointer rests on one row of an open drawer, then jumps to another and taps there in the
// same instant: the row tapped opens its list, not the one the pointer rested on.
TEST_F(MainScreenTest, ATapOnADrawersRowOpensThatRowNotTheOneThePointerRestedOn) {
    struct Case {
        const char* what;
        Point drawer, rest, tap;
        const char* opened;
        const char* notOpened;
    };
    const Case cases[] = {
        {"the visit drawer's trainers", driver::kVisitsCommand, driver::kOwnerVisits, driver::kTrainerVisits,
         "pick trainer", "pick owner"},
        {"the visit drawer's ranches", driver::kVisitsCommand, driver::kTrainerVisits, Point{655, 380}, "pick ranch",
         "pick trainer"},
        {"the lists drawer's racehorses", driver::kListsCommand, Point{567, 341}, Point{567, 419}, "pick racehorse",
         "pick stallion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetEarlierRun();
        GameAt(1, 2, 1);
        SetSkipWeeklyTurn(1);
        script_.Forget();
        script_.answers = {true};
        RunPhase({{
            ClickAt(500, c.drawer),
            Step{2400, [at = c.rest](NullPlatform& p) { MoveTo(p, at); }},
            TapAt(2700, c.tap),
            ClickAt(5000, driver::kRanchSpot, true),
        }});
        EXPECT_EQ(script_.Count(c.opened), 1u) << script_.Transcript();
        EXPECT_EQ(script_.Count(c.notOpened), 0u) << script_.Transcript();
        EXPECT_EQ(CountOf("ConfirmEndTurn"), 1u) << script_.Transcript();
    }
}

TEST_F(MainScreenTest, ATrainerVisitHoldsOneTalkAndGivesTheMusicBack) {
    GameAt(1, 2, 1);
    SetSkipWeeklyTurn(1);
    std::vector<uint16_t> trainers(223);
    FindTrainers(kFindDetailedHome, nullptr, trainers.data());
    const uint32_t trainer = trainers[0];
    SetTrainerRating(trainer, 1);
    int before = -1;
    script_.picks = {{.marks = {0}}};
    script_.infos = {{.result = kInfoVisit}};
    script_.answers = {true};
    RunPhase({
        {Check(300, [&] { before = GetPlayingMusic(); }), ClickAt(500, driver::kVisitsCommand),
         ClickAt(2500, driver::kTrainerVisits), ClickAt(5000, driver::kRanchSpot, true),
         Check(5600, [&] { EXPECT_EQ(GetPlayingMusic(), before); })},
        {ClickAt(500, driver::kRanchSpot, true)},
    });
    EXPECT_GE(before, 0);
    // The trainer's first talk, the only one of the visit.
    EXPECT_EQ(script_.Count("open"), 1u) << script_.Transcript();
    EXPECT_TRUE(script_.Has("open trainer " + std::to_string(trainer))) << script_.Transcript();
    EXPECT_TRUE(script_.Has("say 38262")) << script_.Transcript();
    EXPECT_EQ(GetTrainerRating(trainer), 5u);
}

TEST_F(MainScreenTest, AListThatCannotBeHadFromTheWorkHeapOpensNothing) {
    GameAt(1, 2, 1);
    // Everything but a few bytes of the work heap is taken.
    std::vector<void*> taken;
    for (uint32_t size = 1u << 24; size >= 64; size /= 2)
        while (void* block = g_WorkHeap.Alloc(size)) taken.push_back(block);
    for (uint32_t code = 512; code <= 521; ++code) EXPECT_FALSE(RunMainScreenList(code)) << code;
    uint16_t target = 0x5555;
    for (uint32_t code = 768; code <= 771; ++code) EXPECT_EQ(RunMainScreenVisitList(code, &target), -1) << code;
    EXPECT_EQ(target, 0x5555);
    EXPECT_EQ(script_.Count("pick"), 0u);
    for (void* block : taken) g_WorkHeap.Free(block);
    EXPECT_TRUE(RunMainScreenList(520));
    EXPECT_EQ(script_.Count("pick"), 1u);
}

TEST_F(MainScreenTest, TheOpenHorseDrawerShowsThePlayersHorsesByAge) {
    GameAt(1, 2, 1);
    SetSkipWeeklyTurn(1);
    // Five of the player's horses: two of three, one each of two, four and six.
    const uint32_t wanted[] = {3, 3, 2, 4, 6};
    std::vector<uint32_t> mine;
    for (uint32_t want : wanted) {
        for (uint32_t id = 0; id < kRacehorseOverseasFirst; ++id) {
            if (IsRacehorseSlotFree(id) || GetHorseAge(id) != want || GetHorseOwner(id) == kPlayerOwner) continue;
            SetHorseOwner(id, kPlayerOwner);
            ASSERT_LT(AllocHorseExtraSlot(id), kExtraSlotCount);
            mine.push_back(id);
            break;
        }
    }
    ASSERT_EQ(mine.size(), 5u);
    SetHorsePlace(mine[1], 1);
    SetHorseRestWeeks(mine[1], 2);
    script_.answers = {true};
    RunPhase({{
        ClickAt(500, driver::kHorseTab),
        Check(2500,
              [&] {
                  const HorseDrawer& d = *g_MainScreen.horses;
                  EXPECT_TRUE(d.IsOpen());
                  EXPECT_EQ(d.cells[0], mine[2]);
                  EXPECT_EQ(d.cells[6], mine[0]);
                  EXPECT_EQ(d.cells[7], mine[1]);
                  EXPECT_EQ(d.cells[12], mine[3]);
                  EXPECT_EQ(d.cells[24], mine[4]);
                  EXPECT_TRUE(d.helpAttached);
                  test_support::ExpectPresentedMatchesGolden("main_screen_horse_drawer");
              }),
        ClickAt(2600, driver::kRanchSpot, true),
        ClickAt(4000, driver::kRanchSpot, true),
    }});
    EXPECT_EQ(CountOf("ConfirmEndTurn"), 1u);
}

// ---- The weekly magazine from the news panel ------------------------------------------------------------------

// A click on the news panel's magazine icon, where the panel stands now.
Step ClickNews(uint64_t after) {
    return Step{after, [](NullPlatform& p) {
                    const NewsPanel& news = *g_MainScreen.news;
                    driver::Click(p, Point{news.place.x + 436, news.place.y + 20}, p.clock.NowMs());
                }};
}
Point CategoryTab(int32_t category) { return Point{CategoryTabX(category) + 8, 89}; }
Step Wheel(uint64_t after, int delta) {
    return Step{after, [delta](NullPlatform& p) {
                    MoveTo(p, Point{380, 350});
                    plat::Event ev{plat::EventKind::Wheel};
                    ev.delta = delta;
                    p.input.Push(ev, p.clock.NowMs() + 20);
                }};
}
// Where the work heap would place a magazine's data record now.
void* WorkHeapProbe() {
    void* probe = g_WorkHeap.Alloc(sizeof(MagazineData));
    g_WorkHeap.Free(probe);
    return probe;
}

TEST_F(MainScreenTest, InTheFirstWeekTheMagazineOffersItsFrontPageAndColumnsOnly) {
    GameAt(0, 0, 0);
    SetSkipWeeklyTurn(1);
    int32_t depth = -1;
    RunPhase({{
        Check(300, [&] { depth = g_CursorManager.Depth(); }),
        ClickNews(400),
        Check(3000,
              [&] {
                  ASSERT_NE(g_Magazine, nullptr);
                  const int32_t disabled[kMagazineCategoryCount] = {0, 0, 1, 1, 1, 1, 1, 1, 0};
                  for (int32_t c = 0; c < kMagazineCategoryCount; ++c)
                      EXPECT_EQ(g_Magazine->categoryDisabled[c], disabled[c]) << "category " << c;
                  EXPECT_EQ(g_Magazine->data->headlineCount, 0);
                  EXPECT_EQ(g_Magazine->computedPages, 0u);   // nothing is chosen in the first week
                  test_support::ExpectPresentedMatchesGolden("magazine_first_week");
              }),
        ClickAt(3100, CategoryTab(5)),
        Check(4000, [&] { EXPECT_EQ(g_Magazine->pageType, 0); }),
        ClickAt(4100, CategoryTab(1)),
        Check(5000, [&] { EXPECT_EQ(g_Magazine->pageType, 1); }),
        ClickAt(5100, Point{380, 350}, true),
        Check(6000, [&] {
            ASSERT_NE(g_Magazine, nullptr);
            EXPECT_EQ(g_Magazine->pageType, 0);
            EXPECT_EQ(g_Magazine->category, 0);
        }),
        ClickAt(6100, Point{380, 350}, true),
        Check(7000, [&] {
            EXPECT_EQ(g_Magazine, nullptr);
            EXPECT_EQ(g_CursorManager.Depth(), depth);
        }),
        ClickAt(7100, driver::kEndTurnTab),
        ClickAt(9100, driver::kEndTurnButton),
    }});
    EXPECT_EQ(CountOf("MainScreen"), 1u);
}

TEST_F(MainScreenTest, TheMagazineJumpsToAHeadlinesPageScrollsAndLeadsBackAndOut) {
    GameAt(1, 2, 1);   // week 9: the rotating topic is the sires' ranking
    SetSkipWeeklyTurn(1);
    script_.answers = {true};
    int32_t depth = -1;
    void* probe = nullptr;
    uint16_t planted = 0;
    RunPhase({{
        Check(300, [&] {
            depth = g_CursorManager.Depth();
            probe = WorkHeapProbe();
        }),
        ClickNews(400),
        Check(3000,
              [&] {
                  ASSERT_NE(g_Magazine, nullptr);
                  const MagazineData& d = *g_Magazine->data;
                  EXPECT_EQ(g_Magazine->categoryDisabled[7], 1);   // no ranch visit yet
                  // The week's list feature (the fillies' classic prospects) heads the contents,
                  // the young horses to watch follow it.
                  ASSERT_EQ(d.headlineValid[6], 1);
                  EXPECT_EQ(d.headlineLink[6], 2);
                  ASSERT_EQ(d.headlineValid[7], 1);
                  ASSERT_EQ(d.headlineValid[10], 1);
                  EXPECT_EQ(d.headlineLink[10], 13);
                  EXPECT_EQ(d.headlineCount, 3);
                  EXPECT_EQ(g_Magazine->HitTestHeadline(Point{160, 152}), 6);
                  EXPECT_EQ(g_Magazine->HitTestHeadline(Point{160, 172}), 7);
                  EXPECT_EQ(g_Magazine->HitTestHeadline(Point{160, 188}), 10);
                  EXPECT_EQ(g_Magazine->HitTestHeadline(Point{160, 208}), -1);
                  test_support::ExpectPresentedMatchesGolden("magazine_front_page");
              }),
        // Pointing at the headline: the hand cursor and the highlight; away from it, neither.
        Step{3050, [](NullPlatform& p) { MoveTo(p, Point{160, 188}); }},
        Check(3400, [&] {
            EXPECT_EQ(g_Magazine->hoverHeadline, 10);
            EXPECT_EQ(g_Magazine->cursorState, 1);
            EXPECT_EQ(g_CursorManager.Depth(), depth + 1);
            EXPECT_GT(g_Magazine->headerFrameA, 0);   // the header has moved on since the opening
        }),
        Step{3450, [](NullPlatform& p) { MoveTo(p, Point{380, 350}); }},
        Check(3800, [&] {
            EXPECT_EQ(g_Magazine->hoverHeadline, -1);
            EXPECT_EQ(g_CursorManager.Depth(), depth);
        }),
        ClickAt(3900, Point{160, 188}),
        Check(4000,
              [&] {
                  EXPECT_EQ(g_Magazine->category, 5);
                  EXPECT_EQ(g_Magazine->pageType, 13);
                  EXPECT_EQ(g_Magazine->tabValues[3], 11);
                  EXPECT_EQ(g_Magazine->scrollY, 0);
                  // Three tables of ten rows are longer than the view.
                  EXPECT_GT(g_Magazine->pageHeight, 492);
                  EXPECT_NE(g_Magazine->scrollBar, nullptr);
                  test_support::ExpectPresentedMatchesGolden("magazine_rankings_tab");
                  EXPECT_EQ(test_support::FaintTexts(), "");
              }),
        ClickAt(4100, Point{380, 350}, true),
        Check(5000, [&] { EXPECT_EQ(g_Magazine->pageType, 0); }),
        // In March the two-year-olds' tab is not there yet.
        ClickAt(5020, CategoryTab(4)),
        Check(5080, [&] {
            EXPECT_EQ(g_Magazine->pageType, 6);
            const int32_t disabled[kMagazineTabCount] = {0, 0, 0, 1, 1, 1, 1, 1};
            for (int32_t i = 0; i < kMagazineTabCount; ++i) EXPECT_EQ(g_Magazine->tabDisabled[i], disabled[i]) << i;
        }),
        // The columns page is taller than the view: the wheel moves it 32 at a time, the page
        // command to its end.
        ClickAt(5100, CategoryTab(1)),
        Wheel(6000, -120),
        Check(6500, [&] { EXPECT_EQ(g_Magazine->scrollY, 32); }),
        Wheel(6600, -360),
        Check(7100, [&] {
            EXPECT_EQ(g_Magazine->pageHeight, 568);
            EXPECT_EQ(g_Magazine->scrollY, 64);
            InputEvent page{};
            page.type = kEventLeftButton;
            page.code = kScrollPageDown;
            page.pos = Point{632, 400};
            g_Magazine->OnNotify(page);
            EXPECT_EQ(g_Magazine->scrollY, 76);
            test_support::ExpectPresentedMatchesGolden("magazine_columns_scrolled");
            // A mark on the page surface survives choosing the page shown again.
            g_Magazine->pagePanel->SetPixel(200, 2990, 0x1234);
        }),
        ClickAt(7200, CategoryTab(1)),
        Check(8000, [&] {
            g_Magazine->pagePanel->ReadPixels(200, 2990, 1, 1, &planted);
            EXPECT_EQ(planted, 0x1234);
            EXPECT_EQ(g_Magazine->scrollY, 76);
        }),
        ClickAt(8100, Point{380, 350}, true),
        ClickAt(9000, Point{380, 350}, true),
        Check(10000, [&] {
            EXPECT_EQ(g_Magazine, nullptr);
            EXPECT_EQ(g_CursorManager.Depth(), depth);
            EXPECT_EQ(WorkHeapProbe(), probe);
        }),
        ClickAt(10100, driver::kRanchSpot, true),
    }});
    EXPECT_EQ(CountOf("ConfirmEndTurn"), 1u);
}

// ---- Last week's big races and this week's previews --------------------------------------------------------

struct PlanWeek {
    int32_t homeMajor = 0, homeGraded = 0, regional = 0, overseas = 0;
};
// The plan table's graded races of a week of the year by circuit.
PlanWeek CountPlanWeek(uint32_t weekOfYear) {
    PlanWeek w;
    for (uint32_t i = 0; i < kRacePlanEntries; ++i) {
        const uint16_t code = GetRacePlanCode(i);
        if (code == 0xFFFF || GetCodeWeekOfYear(code) != weekOfYear) continue;
        const uint32_t type = GetCodeType(code);
        if (type <= 2) (IsGradeOneRace(GetRaceIndexFromCode(code)) ? w.homeMajor : w.homeGraded) += 1;
        else if (type == 5) ++w.regional;
        else ++w.overseas;
    }
    return w;
}

// Results for every graded race of a week: ten runners of the world each, crafted from the order.
void PlantWeekResults(uint32_t weekOfYear, const std::vector<uint32_t>& horses, const std::vector<uint32_t>& jockeys) {
    uint32_t k = 0;
    for (uint32_t i = 0; i < kRacePlanEntries; ++i) {
        const uint16_t code = GetRacePlanCode(i);
        if (code == 0xFFFF || GetCodeWeekOfYear(code) != weekOfYear) continue;
        ClearResult(code, 0);
        SetResultFieldSize(code, 0, 10);
        for (uint32_t p = 0; p < 10; ++p) {
            const uint32_t h = horses[(k * 7 + p) % horses.size()];
            SetResultRunner(code, p, 0, h);
            SetResultJockey(code, p, 0, jockeys[(k + p) % jockeys.size()]);
            SetResultTimeOffset(code, p, 0, 20 + 2 * p + k % 3);
            SetResultHorseNumber(code, p, 0, (p * 3 + k) % 10);
            SetResultPopularity(code, p, 0, (p + k) % 10);
            SetResultWeightCarried(code, p, 0, 55 + p % 3);
            SetResultBodyWeight(code, p, 0, 460 + 4 * p);
            uint16_t aged = code;
            SetCodeAge(&aged, GetHorseAge(h));
            SetHorseLastRace(h, aged);
        }
        ++k;
    }
}

TEST_F(MainScreenTest, TheMagazineReportsLastWeeksBigRacesAndListsTheResults) {
    GameAt(1, 0, 0);
    // The first mid-season week after a home GI with other graded races at home, regional and
    // abroad, and a home graded race of its own.
    uint32_t week = 0;
    for (uint32_t w = 14; w < 44 && week == 0; ++w) {
        const PlanWeek last = CountPlanWeek(w - 1), now = CountPlanWeek(w);
        if (last.homeMajor >= 1 && last.homeGraded >= 2 && last.regional >= 1 && last.overseas >= 1 &&
            now.homeMajor + now.homeGraded >= 1)
            week = w;
    }
    ASSERT_NE(week, 0u);
    SetTurnDate(1, week / 4, week % 4);
    std::vector<uint32_t> horses, jockeys;
    for (uint32_t id = 0; id < kRacehorseOverseasFirst && horses.size() < 40; ++id)
        if (!IsRacehorseSlotFree(id) && GetHorseAge(id) >= 3) horses.push_back(id);
    for (uint32_t id = 0; id < 240 && jockeys.size() < 12; ++id)
        if (GetJockeyFullName(id) != nullptr && GetJockeyFullName(id)[0] != 0) jockeys.push_back(id);
    ASSERT_GE(horses.size(), 30u);
    ASSERT_FALSE(jockeys.empty());
    PlantWeekResults(week - 1, horses, jockeys);
    // This week's home graded races with twelve horses entered each.
    uint32_t from = 10;
    for (uint32_t i = 0; i < kRacePlanEntries; ++i) {
        const uint16_t code = GetRacePlanCode(i);
        if (code == 0xFFFF || GetCodeWeekOfYear(code) != week || GetCodeType(code) > 2) continue;
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        ClearEntrySlot(slot);
        for (uint32_t n = 0; n < 12; ++n) AddEntry(slot, horses[(from + n) % horses.size()], kJockeyCount);
        from += 12;
    }
    SetSkipWeeklyTurn(1);
    script_.answers = {true};
    RunPhase({{
        Check(300, [&] {
            // The news character speaks of last week's winners and this week's races.
            char lines[kNewsLineCount][kNewsLineBytes];
            EXPECT_GE(BuildWeeklyNewsLines(lines), 4);
        }),
        ClickNews(400),
        Check(3000,
              [&] {
                  ASSERT_NE(g_Magazine, nullptr);
                  const MagazineData& d = *g_Magazine->data;
                  EXPECT_GE(d.bigRaces.majorCount, 1);
                  EXPECT_GE(d.bigRaces.previewCount, 1);
                  EXPECT_GE(d.results.resultCount, 1);
                  EXPECT_GE(d.results.seriesRaceCount, 1);
                  EXPECT_EQ(d.headlineValid[0], 1);
                  test_support::ExpectPresentedMatchesGolden("magazine_big_race_headlines");
              }),
        Check(3100, [&] { g_Magazine->ShowMagazinePage(3, 3, 0, 0, true); }),
        Check(4000,
              [&] {
                  ASSERT_EQ(g_Magazine->pageType, 3);
                  EXPECT_GT(g_Magazine->pageHeight, 1000);
                  test_support::ExpectPresentedMatchesGolden("magazine_articles_page");
                  const MagazineData& d = *g_Magazine->data;
                  const int32_t preview = d.headlineValid[2] ? d.headlineScroll[2] : d.headlineScroll[5];
                  g_Magazine->ScrollTo(preview);
              }),
        Check(4500, [&] { test_support::ExpectPresentedMatchesGolden("magazine_articles_preview"); }),
        Check(4600,
              [&] {
                  // Standings as the series would give them: the page reads them as they stand.
                  ResultsBlock& r = g_Magazine->data->results;
                  r.standingsCount = 3;
                  for (int32_t k = 0; k < 3; ++k) {
                      r.standingsHorses[k] = static_cast<uint16_t>(horses[static_cast<size_t>(k)]);
                      r.standingsPoints[k] = 40 - 12 * k;
                  }
                  g_Magazine->ShowMagazinePage(3, 5, 0, 0, true);
              }),
        Check(5500,
              [&] {
                  ASSERT_EQ(g_Magazine->pageType, 5);
                  test_support::ExpectPresentedMatchesGolden("magazine_results_page");
              }),
        ClickAt(5600, Point{380, 350}, true),
        ClickAt(6500, Point{380, 350}, true),
        Check(7500, [&] { EXPECT_EQ(g_Magazine, nullptr); }),
        ClickAt(7600, driver::kRanchSpot, true),
    }});
    EXPECT_EQ(CountOf("ConfirmEndTurn"), 1u);
}

// A page tab of the current category, by its index in the column.
Point PageTab(int32_t index) { return Point{80, 166 + 32 * index}; }

TEST_F(MainScreenTest, TheMagazinesTablePagesShowTheSampleWorld) {
    GameAt(1, 6, 2);   // week 26
    // A season's counters so far, crafted from the ids: the rankings order them, with ties.
    for (uint32_t j = 0; j < 240; ++j)
        for (uint32_t i = 0; i < 4; ++i) SetJockeyPlacings(j, i, (j * (7 + 5 * i) + 3 * i) % (13 + 10 * i));
    for (uint32_t t = 0; t < 100; ++t)
        for (uint32_t i = 0; i < 4; ++i) SetTrainerFinishes(t, i, (t * (11 + 3 * i) + i) % (17 + 8 * i));
    for (uint32_t s = 0; s < 450; ++s) SetStallionEarningsMain(s, (s * 7919) % 50000);
    for (uint32_t o = 0; o < 58; ++o) SetOwnerEarnings(o, (o * 4973) % 9000 / 100 * 100);
    for (uint32_t r = 0; r < 48; ++r) SetRanchPrize(r, (r * 3571) % 60000);
    for (uint32_t h = 0; h < kRacehorseOverseasFirst; ++h) SetHorseTotalEarnings(h, (h * 7919) % 20000);
    SetSkipWeeklyTurn(1);
    script_.answers = {true};
    RunPhase({{
        ClickNews(400),
        Check(3000, [&] { ASSERT_NE(g_Magazine, nullptr); }),
        ClickAt(3100, CategoryTab(5)),
        Check(4000,
              [&] {
                  ASSERT_EQ(g_Magazine->pageType, 10);
                  const MagazineData& d = *g_Magazine->data;
                  int32_t height = 52;
                  for (const TopTen* t : {&d.prizeOverall, &d.prizeColts3, &d.prizeFillies3, &d.prizeDirt})
                      height += t->count != 0 ? 20 * t->count + 56 : 16;
                  EXPECT_EQ(g_Magazine->pageHeight, std::max(height, 492));
                  test_support::ExpectPresentedMatchesGolden("magazine_prize_page");
                  // Blocks of 10, 10, 0 and 7 rows: the empty one leaves a 16-pixel gap.
                  MagazineData& m = *g_Magazine->data;
                  m.prizeOverall.count = 10;
                  m.prizeColts3.count = 10;
                  m.prizeFillies3.count = 0;
                  m.prizeDirt.count = 7;
                  EXPECT_EQ(BuildPrizeRankingPage(), 776);
              }),
        ClickAt(4100, PageTab(3)),
        Check(5000,
              [&] {
                  ASSERT_EQ(g_Magazine->pageType, 13);
                  EXPECT_NE(g_Magazine->data->sireRanking.top.count, 0);
                  EXPECT_NE(g_Magazine->data->jockeyRanking.count, 0);
                  test_support::ExpectPresentedMatchesGolden("magazine_leaders_page");
              }),
        ClickAt(5100, CategoryTab(6)),
        Check(6000,
              [&] {
                  ASSERT_EQ(g_Magazine->pageType, 16);
                  EXPECT_EQ(g_Magazine->pageHeight, 1192);
                  test_support::ExpectPresentedMatchesGolden("magazine_records_page");
              }),
        // The data tables open after the ranch visit, whose event the tables do not hold yet.
        Check(6100, [&] { g_Magazine->ShowMagazinePage(7, 22, 0, 0, true); }),
        Check(7000,
              [&] {
                  ASSERT_EQ(g_Magazine->pageType, 22);
                  EXPECT_EQ(g_Magazine->pageHeight, 492);
                  test_support::ExpectPresentedMatchesGolden("magazine_data_tables_page");
                  // Cards of none ids draw nothing where the page is still blank.
                  Panel& page = *g_Magazine->pagePanel;
                  DrawHorseCard(page, 16, 600, 120, 90, kRacehorseNone, 1, 1);
                  DrawStallionCard(page, 16, 600, 120, 90, 450, 1);
                  DrawMareCard(page, 16, 600, 120, 90, 2310, 1);
                  DrawYoungHorseCard(page, 16, 600, 120, 90, 2400, 1);
                  DrawOwnerCard(page, 16, 600, 120, 90, 238, 1);
                  DrawBreederCard(page, 16, 600, 120, 90, 98, 1);
                  DrawJockeyCard(page, 16, 600, 120, 90, 400, 1);
                  DrawTrainerCard(page, 16, 600, 120, 90, 222, 1);
                  std::vector<uint16_t> pixels(140 * 150);
                  page.ReadPixels(16, 600, 140, 150, pixels.data());
                  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x7FFF), static_cast<long>(pixels.size()));
              }),
        ClickAt(7100, Point{380, 350}, true),
        ClickAt(8000, Point{380, 350}, true),
        Check(9000, [&] { EXPECT_EQ(g_Magazine, nullptr); }),
        ClickAt(9100, driver::kRanchSpot, true),
    }});
    EXPECT_EQ(CountOf("ConfirmEndTurn"), 1u);
}

TEST_F(MainScreenTest, AMagazineWithoutItsDataRecordDoesNotOpen) {
    GameAt(1, 2, 1);
    std::vector<void*> taken;
    for (uint32_t size = 1u << 24; size >= 64; size /= 2)
        while (void* block = g_WorkHeap.Alloc(size)) taken.push_back(block);
    RunMagazine();   // returns at once: no window waits for the player
    EXPECT_EQ(g_Magazine, nullptr);
    for (void* block : taken) g_WorkHeap.Free(block);
}

// ---- The command-phase event -----------------------------------------------------------------------------------

// The event button of the command panel, the panel at home.
constexpr Point kEventButtonSpot{752, 509};

// The first February's week 3 of a new game with a breeder the player knows: the breeder's talk is
// due. The weekly events have all been seen, so the weekly turn plays no scene.
void BreederTalkWeek() {
    uint16_t ranches[kRanchCount + 1];
    ASSERT_GT(FindRanchesNoFilter(0xA00C0000u, ranches), 0u);
    SetRanchRelation(ranches[0], 30);
    for (uint32_t slot = 0; slot < 96; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
    SetCalendar(0, 1, 3);
}

TEST_F(MainScreenTest, ADueEventShowsItsButtonWhichPlaysTheSceneOnceAndGoes) {
    GameAt(0, 0, 0);
    BreederTalkWeek();
    script_.answers = {true};
    bool shownBefore = false, shownAfter = true;
    RunPhase({{
        Check(1500,
              [&] {
                  shownBefore = g_MainScreen.commands && g_MainScreen.commands->eventIndex == 36;
                  test_support::ExpectPresentedMatchesGolden("main_screen_event_button");
              }),
        ClickAt(2000, kEventButtonSpot),
        Check(6000, [&] { shownAfter = g_MainScreen.commands && g_MainScreen.commands->eventIndex >= 0; }),
        // The spot of the button is empty now: pressing there again plays nothing.
        ClickAt(6500, kEventButtonSpot),
        ClickAt(9000, driver::kRanchSpot, true),
    }});
    EXPECT_TRUE(shownBefore);
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(script_.Count("say 36017"), 1u);
    EXPECT_EQ(script_.Count("say 36022"), 1u);
    EXPECT_TRUE(EventManager::IsHappened(kEventCommand, 36));
}

TEST_F(MainScreenTest, AnEventNotPressedLapsesWithTheTurn) {
    GameAt(0, 0, 0);
    BreederTalkWeek();
    script_.answers = {true};
    RunPhase({{ClickAt(1500, driver::kRanchSpot, true)}});
    EXPECT_EQ(script_.Count("say 36017"), 0u);
    EXPECT_FALSE(EventManager::IsHappened(kEventCommand, 36));
    // The next week nothing of it is offered.
    SetCalendar(0, 2, 0);
    EXPECT_NE(EventManager::FindFirst(kEventCommand, 0), 36);
}

}  // namespace

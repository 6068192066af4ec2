// The ranch facilities over the sample data set: orders placed through the facility window with the
// player's clicks and a scripted dialogue, the weekly construction that follows, the ranch scene
// while a work runs, and the ranch's ambient sounds on a scripted random source.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "breeding/facility_catalogue.h"
#include "breeding/facility_window.h"
#include "breeding/facility_work.h"
#include "breeding/ranch_ambience.h"
#include "breeding/ranch_layout.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "events/event_manager.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "game/main_screen.h"
#include "gamekit/modal.h"
#include "info/dialogue.h"
#include "media/sound.h"
#include "tests/game/program_reset.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::null::NullPlatform;
using test_support::ScriptedDialogue;
using test_support::ScriptedPlayer;

// Orders and runs ranch construction in a freshly started game and reads the results back from the
// global game state. PlaceOrder queues the player's clicks and the scripted answers, then runs the
// facility window, which fills the work record; ProgressFacilityWork then takes that record
// forward a week per call until the facility changes. Other tests drive the window's panel
// directly, feed scripted draws to the ambient sounds, or compare the presented screen with a
// stored picture. Since funds, slots and work are shared state, the fixture sets them before a
// test and forgets the run afterwards.
const fs::path kFacilitiesInstall(RZQQV_INSTALL_DIR);

// Where the player clicks: the middle of a kind's button, a colour swatch, the order button and
// a point on site 3 of layout 0 that no later candidate covers.
Point KindButton(uint32_t kind) { return Point{kind < 5 ? 528 : 624, 306 + 48 * static_cast<int32_t>(kind % 5)}; }
// The swatches stand in one column 28 pixels apart, so Swatch(5) is the point (716, 444). The
// colour number is what the tests later find as the slot's level.
Point Swatch(uint32_t colour) { return Point{716, 304 + 28 * static_cast<int32_t>(colour)}; }
const Point kOrderButton{636, 549};
const Point kSiteThreeOfLayoutZero{500, 80};

// The weekly event that decides whether finished work counts: SetUp marks it as happened, and the
// test that clears it expects the facility and the work flag to stay at 0.
constexpr uint32_t kManagerArrives = 10;

// Gives a test layout 0 with its basic facilities, every stage at 0, no work running and 200000 in
// funds. The expected costs and site numbers below rest on these values.
class RanchFacilities : public testing::Test {
protected:
    // A skip leaves SetUp early with platform_ still null. The test body is then not run, but
    // TearDown is, so TearDown must not use platform_.
    void SetUp() override {
        if (!fs::exists(kFacilitiesInstall / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        platform_ = &StartedNewGame(kFacilitiesInstall.string());
        SetAutoAdvanceWeeks(0);
        SetRanchLayout(kRanchPlayer, 0);
        // The slots are emptied before the layout's basic facilities are assigned; the other way
        // round the clearing would wipe out what was just placed.
        ClearRanchSlots(kRanchPlayer);
        AssignLayoutFacilitySlots(kRanchPlayer, 0);
        for (uint32_t kind = 0; kind < kFacilityKindCount; ++kind) SetFacilityStage(kRanchPlayer, kind, 0);
        // No work may be running at the start, since the tests read the whole work record back
        // after their own order.
        SetFacilityUnderWork(0);
        SetFacilityWorkWeeks(0);
        SetFacilityWorkNew(0);
        ClearFacilityWork();
        SetPlayerFunds(200000);
        EventManager::SetHappened(kEventWeekly, kManagerArrives, 1);
    }
    void TearDown() override { ForgetEarlierRun(); }

    // Months count from 0, so 6 is July and 11 is December. The date is the first week of that
    // month in year 1, converted to the period and week counters the game keeps.
    static void SetMonth(uint32_t month) {
        uint32_t period = 0, week = 0;
        CalendarToPeriod(month, 1, &period, &week);
        SetYearCounter(1);
        SetPeriodCounter(period);
        SetWeekCounter(week);
    }

    // One order placed by the player's clicks; returns the window's result.
    int32_t PlaceOrder(ScriptedDialogue& script, const std::function<void(ScriptedPlayer&)>& clicks) {
        // The scripted dialogue is in use just for this call; the script itself belongs to the
        // test, which reads its transcript afterwards.
        ScopedDialogue use(script);
        ScriptedPlayer player(*platform_);
        // The clicks are queued before the window opens, because RunFacilityWindow returns only
        // once the window has closed and nothing could be added in between.
        clicks(player);
        const int32_t result = RunFacilityWindow(0);
        // A click left over means the window closed earlier than the script expected. ASSERT_EQ
        // would not compile here, as it returns without a value from a function that has a result.
        EXPECT_EQ(player.Remaining(), 0u);
        return result;
    }

    NullPlatform* platform_ = nullptr;
};

TEST_F(RanchFacilities, TheFirstExpansionColoursBothBuildingsCostsThirtyThousandAndTakesTwelveWeeks) {
    ScriptedDialogue script;
    script.answers = {true};
    // Entries are numbered from 0, so the count before the order is also the index of the entry
    // the order adds.
    const uint32_t entries = CountChronicleEntries();
    const int32_t result = PlaceOrder(script, [](ScriptedPlayer& p) {
        // Kind 0 is the button at (528, 306). Colour 5 is chosen before the order button is
        // pressed, because the order takes over the colour selected at that moment.
        p.Click(KindButton(0)).Click(Swatch(5)).Click(kOrderButton);
    });
    EXPECT_EQ(result, kFacilityWindowClosed);
    EXPECT_TRUE(script.Has("ask 11011 → yes"));
    EXPECT_TRUE(script.Has("say 11012"));
    EXPECT_NE(script.talks.front().text.find("基本施設"), std::string::npos);
    EXPECT_NE(script.talks.front().text.find("拡張"), std::string::npos);
    // The price leaves the funds at once, 200000 - 30000 = 170000, and the same amount is booked
    // as an expense of the month. The weekly steps are not needed for either.
    EXPECT_EQ(GetPlayerFunds(), 200000u - 30000u);
    EXPECT_EQ(GetMonthExpense5(), 30000u);
    ASSERT_EQ(CountChronicleEntries(), entries + 1);
    EXPECT_NE(std::string(ChronicleEntry::GetText(GetChronicleEntry(entries))).find("基本施設"), std::string::npos);
    EXPECT_EQ(GetFacilityUnderWork(), kSlotMainBuilding);
    EXPECT_EQ(GetFacilityWorkWeeks(), 12u);
    EXPECT_EQ(IsFacilityWorkNew(), 1);
    // This work covers two slots: the second argument of FindLayoutSite is the site kind, so the
    // sites of kinds 0 and 1 are both recorded.
    EXPECT_EQ(IsFacilityWorkOneSlot(), 0);
    EXPECT_EQ(GetFacilityWorkSlot(), FindLayoutSite(0, 0));
    EXPECT_EQ(GetFacilityWorkSlot2(), FindLayoutSite(0, 1));
    EXPECT_EQ(GetFacilityWorkLevel(), 5u);
    // Fields 2 and 3 hold 0 and 1, the same values GetRanchFacilityA gives before and after the
    // work.
    EXPECT_EQ(GetFacilityWorkField2(), 0u);
    EXPECT_EQ(GetFacilityWorkField3(), 1u);

    // The first weekly step paints both buildings and counts the first week.
    ProgressFacilityWork();
    // The colour shows from the first week, while the facility's own value waits for the end of
    // the work.
    EXPECT_EQ(GetRanchSlotLevel(kRanchPlayer, FindLayoutSite(0, 0)), 5u);
    EXPECT_EQ(GetRanchSlotLevel(kRanchPlayer, FindLayoutSite(0, 1)), 5u);
    EXPECT_EQ(GetFacilityWorkWeeks(), 11u);
    EXPECT_EQ(IsFacilityWorkNew(), 0);
    // The first step left 11 weeks and these ten leave 1, so the facility is still at 0. The step
    // after them is the twelfth and completes the work.
    for (int week = 0; week < 10; ++week) ProgressFacilityWork();
    EXPECT_EQ(GetRanchFacilityA(kRanchPlayer), 0u);
    ProgressFacilityWork();
    EXPECT_EQ(GetRanchFacilityA(kRanchPlayer), 1u);
    // Completion sets the facility under work back to 0, which stands for none, and raises the
    // work flag.
    EXPECT_EQ(GetFacilityUnderWork(), 0u);
    EXPECT_EQ(GetFacilityWorkFlag(), 1u);
}

TEST_F(RanchFacilities, ANewBarnGoesOnTheChosenSiteInTheNextWeekBeforeTheWeeksCount) {
    ScriptedDialogue script;
    script.answers = {true, true};   // the site, then the order
    PlaceOrder(script, [](ScriptedPlayer& p) {
        // No swatch is clicked here. The site is clicked after the order button, since a new barn
        // needs a place before the order can be confirmed.
        p.Click(KindButton(5)).Click(kOrderButton).Click(kSiteThreeOfLayoutZero);
    });
    EXPECT_TRUE(script.Has("say 11008"));
    EXPECT_TRUE(script.Has("ask 11009 → yes"));
    EXPECT_TRUE(script.Has("ask 11011 → yes"));
    // The order has recorded slot 3 and taken the money, but the slot stays empty until the weekly
    // step.
    EXPECT_EQ(IsFacilityPlacementPending(), 1);
    EXPECT_EQ(GetFacilityWorkSlot(), 3u);
    EXPECT_EQ(GetRanchSlotFacility(kRanchPlayer, 3), 0u);
    EXPECT_EQ(GetPlayerFunds(), 200000u - 20000u);
    ProgressFacilityWork();
    // The facility number in a slot is the kind plus one, so kind 5 appears as 6. The step that
    // places the barn also leaves 11 weeks to go.
    EXPECT_EQ(GetRanchSlotFacility(kRanchPlayer, 3), 6u);
    EXPECT_EQ(IsFacilityPlacementPending(), 0);
    EXPECT_EQ(GetFacilityWorkWeeks(), 11u);
    EXPECT_EQ(IsFacilityUnderWork(6), 1);
}

TEST_F(RanchFacilities, ARepaintChangesTheColourAndEndsInTheSameStep) {
    // An existing barn of kind 6, facility number 7, in colour 1 on site 2. Ordering its kind with
    // another colour is what makes the order a repaint.
    SetRanchSlotFacility(kRanchPlayer, 2, 7);
    SetRanchSlotLevel(kRanchPlayer, 2, 1);
    SetRanchSlotState(kRanchPlayer, 2, 1);
    SetRanchFacilityF(kRanchPlayer, 2);
    ScriptedDialogue script;
    script.answers = {true};
    PlaceOrder(script, [](ScriptedPlayer& p) { p.Click(KindButton(6)).Click(Swatch(4)).Click(kOrderButton); });
    // A repaint costs 200 and takes one week, so a single weekly step both paints and completes
    // it.
    EXPECT_EQ(GetPlayerFunds(), 200000u - 200u);
    EXPECT_EQ(GetFacilityWorkWeeks(), 1u);
    EXPECT_EQ(GetFacilityWorkField6(), 1u);   // the colour before
    ProgressFacilityWork();
    EXPECT_EQ(GetRanchSlotLevel(kRanchPlayer, 2), 4u);
    EXPECT_EQ(GetFacilityUnderWork(), 0u);
    EXPECT_EQ(GetFacilityWorkFlag(), 1u);
    // The two pairs of fields are equal, so completing the work changes neither the facility's
    // value of 2 nor the slot's state of 1.
    EXPECT_EQ(GetFacilityWorkField2(), GetFacilityWorkField3());
    EXPECT_EQ(GetFacilityWorkField4(), GetFacilityWorkField5());
    EXPECT_EQ(GetRanchFacilityF(kRanchPlayer), 2u);
    EXPECT_EQ(GetRanchSlotState(kRanchPlayer, 2), 1u);
}

TEST_F(RanchFacilities, WorkEndingBeforeTheManagerArrivesChangesNothing) {
    // The new game's work on the basic facility: four weeks, no new-work flag.
    EventManager::SetHappened(kEventWeekly, kManagerArrives, 0);
    // The work is set up directly, without an order. The new-work flag stays 0 from SetUp, so the
    // four steps just count down from 4 to 0.
    SetFacilityUnderWork(1);
    SetFacilityWorkWeeks(4);
    for (int week = 0; week < 4; ++week) ProgressFacilityWork();
    EXPECT_EQ(GetFacilityUnderWork(), 0u);
    EXPECT_EQ(GetRanchFacilityA(kRanchPlayer), 0u);
    // With the manager's event cleared, the work ends but does not raise the flag, unlike the
    // ordered work in the first test.
    EXPECT_EQ(GetFacilityWorkFlag(), 0u);
    ProgressFacilityWork();   // nothing under work: nothing happens
    EXPECT_EQ(GetRanchFacilityA(kRanchPlayer), 0u);

    // The final upgrade is checked again on completion.
    const uint32_t barns[6] = {6, 7, 8, 9, 10, 11};
    const uint32_t sites[6] = {2, 3, 5, 7, 8, 9};
    for (int i = 0; i < 6; ++i) {
        SetRanchSlotFacility(kRanchPlayer, sites[i], barns[i]);
        SetRanchSlotState(kRanchPlayer, sites[i], 1);
        // The nested choice gives kinds 5, 6, 7, 9, 3 and 4 for i from 0 to 5, and puts them at
        // stage 2. Together with the six barns and the three endings this opens the final upgrade.
        SetFacilityStage(kRanchPlayer, i < 3 ? 5 + i : i == 3 ? 9 : i == 4 ? 3 : 4, 2);
    }
    for (uint32_t e = 0; e < 3; ++e) SetEndingSeen(e, 1);
    ASSERT_TRUE(IsFinalUpgradeOpenNow());
    // Facility 7 stands on site 3 and goes from state 1 to 2. The manager's event is still cleared
    // here, so this change does not depend on it.
    CompleteFacilityWork(7);
    EXPECT_EQ(GetRanchSlotState(kRanchPlayer, 3), 2u);
    // With one ending taken back the upgrade is no longer open, and completing facility 8 leaves
    // site 5 at state 1.
    SetEndingSeen(2, 0);
    CompleteFacilityWork(8);
    EXPECT_EQ(GetRanchSlotState(kRanchPlayer, 5), 1u);
}

TEST_F(RanchFacilities, TheWindowRefusesWhatCannotBeBuiltAndRightClicksDropThenClose) {
    ScriptedDialogue script;
    ScopedDialogue use(script);
    SetFacilityStage(kRanchPlayer, 1, 2);   // the slope is complete
    SetFacilityStage(kRanchPlayer, 8, 2);
    SetPlayerFunds(25000);
    FacilityWindow window;
    window.Create(0);
    // The panel is called directly, without the modal loop, so the test can look at its selection
    // between two clicks.
    FacilityPanel& panel = *window.panel;
    panel.ClickKind(1);
    panel.ClickKind(8);
    panel.ClickKind(6);   // 30000 with 25000 at hand
    // The two completed kinds are refused with different lines, 11056 and 11057, and lack of money
    // with 11055. A refused kind does not become the selection.
    EXPECT_EQ(script.Transcript(), "say 11056\nsay 11057\nsay 11055\n");
    EXPECT_EQ(panel.selectedKind, kNoKind);
    // A colour click while the track is selected changes nothing.
    SetPlayerFunds(100000);
    panel.ClickKind(2);
    ASSERT_EQ(panel.selectedKind, 2u);
    panel.ClickColour(3);
    EXPECT_EQ(panel.colour, 0u);
    // -1 stands for a window that is still open. The first right click drops the selection and
    // leaves it at -1; the second finds nothing selected and sets the closing result.
    g_ModalResult = -1;
    InputEvent right;
    right.type = kEventRightButton;
    panel.OnRightButton(right);
    EXPECT_EQ(panel.selectedKind, kNoKind);
    EXPECT_EQ(g_ModalResult, -1);
    panel.OnRightButton(right);
    EXPECT_EQ(g_ModalResult, kFacilityWindowClosed);
    g_ModalResult = -1;
    window.Hide();
}

TEST_F(RanchFacilities, WithoutRoomForTheCachesTheWindowAndTheChooserDrawEverythingAfresh) {
    ScriptedDialogue script;
    ScopedDialogue use(script);
    SetRanchFacilityE(kRanchPlayer, 1);
    // Two copies of the same 336 by 224 area of the panel, one drawn with caches and one without.
    // They must match pixel for pixel.
    std::vector<uint16_t> cached(336 * 224), direct(336 * 224);
    {
        FacilityWindow window;
        window.Create(0);
        window.panel->ClickKind(5);
        window.panel->ClickColour(3);
        window.panel->ClickColour(3);   // the second time from the cache
        window.panel->ReadPixels(66, 100, 336, 224, cached.data());
        window.Hide();
    }
    // Nothing is left of the work heap: every picture is drawn where it is shown.
    std::vector<void*> taken;
    // Blocks are taken at the full heap size until that fails, then at half the size, and so on
    // down to 64 bytes, which also uses up the gaps between larger blocks.
    for (uint32_t bytes = kWorkHeapBytes; bytes >= 64; bytes /= 2)
        while (void* p = g_WorkHeap.Alloc(bytes)) taken.push_back(p);
    {
        FacilityWindow window;
        window.Create(0);
        window.panel->ClickKind(5);
        window.panel->ClickColour(3);
        window.panel->ClickColour(3);
        window.panel->ReadPixels(66, 100, 336, 224, direct.data());
        window.Hide();
        FacilityView view;
        view.Create({GetSiteRect(0, 2), GetSiteRect(0, 3)}, {2, 3}, 6, 1, 0);
        view.Show();
        view.HoverCandidate(1);
        // The hover goes to the second candidate and back, so both are drawn without a cache.
        // hovered is an index into the candidates: 0 means site 2.
        view.HoverCandidate(0);
        EXPECT_EQ(view.hovered, 0);
        view.Hide();
    }
    // The work heap is global, so the blocks go back before the test ends and later windows can
    // use it.
    for (void* p : taken) g_WorkHeap.Free(p);
    EXPECT_EQ(cached, direct);
}

// ---- Ambience ------------------------------------------------------------------------------------------

std::deque<uint16_t> g_Draws;
// The bound asked for is ignored, so a scripted value must already lie in the range the caller
// expects.
uint16_t ScriptedDraw(uint16_t) {
    if (g_Draws.empty()) return 1;   // no effect, and a loop that is due starts
    const uint16_t v = g_Draws.front();
    g_Draws.pop_front();
    return v;
}

// Puts the scripted source in for one test. The destructor also empties the queue, so draws left
// unused do not reach the next test.
struct ScopedDraws {
    ScopedDraws() { SetRandomBelowSource(ScriptedDraw); }
    ~ScopedDraws() {
        SetRandomBelowSource(nullptr);
        g_Draws.clear();
    }
};

TEST_F(RanchFacilities, ALoopStartsAgainNoSoonerThan201TicksAfterItEnded) {
    ScopedDraws draws;
    ResetRanchAmbience();
    // The queue is empty, so each draw is 1. After the reset 200 ticks pass in silence and the
    // next one starts the loop; the counter is -1 while it plays.
    for (int tick = 0; tick < 200; ++tick) PlayRanchAmbience(1);
    EXPECT_FALSE(IsWavePlaying(1));
    PlayRanchAmbience(1);
    EXPECT_EQ(GetRanchAmbienceCounter(1), -1);
    EXPECT_TRUE(IsWavePlaying(1));
    // Stopping the waves by hand stands for the loop running out. The next tick notices it and
    // sets the counter to 0, and the 200 silent ticks are counted after that.
    StopWave(1);
    StopWave(2);
    PlayRanchAmbience(1);   // found ended: the quiet starts
    EXPECT_EQ(GetRanchAmbienceCounter(1), 0);
    for (int tick = 0; tick < 200; ++tick) PlayRanchAmbience(1);
    EXPECT_FALSE(IsWavePlaying(1));
    PlayRanchAmbience(1);
    EXPECT_TRUE(IsWavePlaying(1));
    StopRanchAmbience();
    EXPECT_FALSE(IsWavePlaying(1));
    EXPECT_EQ(GetRanchAmbienceCounter(1), 0);
}

TEST_F(RanchFacilities, ADecemberEffectIsOneOfItsSixAndNeverPlaysOnASoundingChannel) {
    SetMonth(11);
    ASSERT_EQ(GetCalendarMonth(), 11u);
    ScopedDraws draws;
    ResetRanchAmbience();
    // Index 2 goes to channel 0; while it sounds the effect is dropped.
    PlayWave(90, 0, 0, 1);
    // The first draw, 0, lets an effect come, where 1 would mean none; the second picks index 2 of
    // the month's effects.
    g_Draws = {0, 2};
    // The log's length is taken after the test's own PlayWave, so that its line is not mistaken
    // for an effect.
    const size_t before = platform_->shared.log.size();
    PlayRanchAmbience(0);
    for (size_t i = before; i < platform_->shared.log.size(); ++i)
        EXPECT_NE(platform_->shared.log[i].rfind("wave|play|", 0), 0u) << platform_->shared.log[i];
    StopWave(0);
    // The same draws with channel 0 silent now play the effect: index 2 in December is wave 77,
    // and its file name must be in the last log line.
    g_Draws = {0, 2};
    PlayRanchAmbience(0);
    EXPECT_TRUE(IsWavePlaying(0));
    EXPECT_NE(platform_->shared.log.back().find(WaveFileName(77)), std::string::npos) << platform_->shared.log.back();
    StopRanchAmbience();
}

// ---- Pictures ------------------------------------------------------------------------------------------

TEST_F(RanchFacilities, TheRanchInSummerWithThreeBarnsAndABuildingSiteLooksAsDrawn) {
    SetMonth(6);   // July
    ASSERT_EQ(GetCurrentSeason(), 1u);
    SetRanchFacilityA(kRanchPlayer, 2);
    SetRanchFacilityC(kRanchPlayer, 1);
    SetRanchSlotLevel(kRanchPlayer, FindLayoutSite(0, 0), 2);
    SetRanchSlotLevel(kRanchPlayer, FindLayoutSite(0, 1), 2);
    // One row per barn. The facility number is the kind plus one, and the rows differ in stage,
    // upgrade and colour so that the picture shows several variants.
    struct Barn {
        uint32_t site, facility, kind, stage, upgrade, colour;
    } barns[] = {{2, 6, 5, 1, 0, 0}, {3, 7, 6, 2, 1, 1}, {5, 8, 7, 2, 0, 5}};
    for (const Barn& b : barns) {
        SetRanchSlotFacility(kRanchPlayer, b.site, b.facility);
        SetRanchSlotState(kRanchPlayer, b.site, b.upgrade);
        SetRanchSlotLevel(kRanchPlayer, b.site, b.colour);
        SetFacilityStage(kRanchPlayer, b.kind, b.stage);
    }
    SetRanchSlotFacility(kRanchPlayer, 9, 11);   // the hot spring under work
    SetFacilityUnderWork(11);
    // With weeks left to go the site on slot 9 counts as under work while the scene is built.
    SetFacilityWorkWeeks(5);
    g_MainScreen.Build(1, -1);
    test_support::ExpectPresentedMatchesGolden("ranch_scene_summer_layout0");
    g_MainScreen.Close(0);
}

TEST_F(RanchFacilities, TheFacilityWindowWithABarnSelectedLooksAsDrawn) {
    ScriptedDialogue script;
    ScopedDialogue use(script);
    SetRanchFacilityE(kRanchPlayer, 1);
    SetPlayerFunds(25000);   // the stud barn and the slope cannot be afforded
    g_MainScreen.Build(1, -1);   // it opens over the main screen
    FacilityWindow window;
    window.Create(0);
    window.panel->ClickKind(5);
    window.panel->ClickColour(2);
    {
        // The hold ends with this block, so the redrawn panel is released before the picture is
        // compared.
        ScopedUpdateHold hold;
        window.panel->ShowKind(5, true);
    }
    test_support::ExpectPresentedMatchesGolden("facility_window_barn_selected");
    // The window is hidden before the main screen beneath it is closed.
    window.Hide();
    g_MainScreen.Close(0);
}

}  // namespace

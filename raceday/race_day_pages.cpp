// The race-day pages, their tab panel and the day header.
#include "raceday/race_day_pages.h"

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/modal_flags.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/base_window.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/race_day_selection.h"
#include "raceday/betting_window.h"
#include "raceday/race_card_page.h"
#include "raceday/race_day_drawing.h"
#include "raceday/style_orders_window.h"
#include "raceday/watch_marks.h"

// A race-day page builds its four command buttons and the tab panel in Show, takes their clicks in
// OnNotify and removes them again in Hide. Its modal run is answered through g_ModalResult (watch
// or run unseen), or ended through g_ModalEndFlag after a tab, with the chosen page left in
// pageIndex_. The slide calls Show and Hide a second time from inside themselves, and sliding_
// tells that nested call from a caller's. The header and scene functions read the race from
// g_RaceDaySelection, which has to be set before a page is shown or drawn.
RaceDayPage* g_CurrentRaceDayPage = nullptr;

namespace {

constexpr uint16_t kPageId = 240;
constexpr uint16_t kPageFlags = 0x9000;
constexpr uint16_t kHeaderColour = 27366;

constexpr uint32_t kMessageWatch = 15033;
constexpr uint32_t kMessageRunUnseen = 15035;

// The command buttons: screen-button table entries 16-19 along the bottom edge.
constexpr int32_t kFirstCommandButton = 16;
constexpr int32_t kCommandButtonX = 486;
constexpr int32_t kCommandButtonStep = 76;

// The tab panel and its tabs.
constexpr Point kTabPanelShown{696, 229};
constexpr int32_t kTabPanelHiddenX = 800;
constexpr int32_t kTabPanelW = 104, kTabPanelH = 312;
constexpr int32_t kTabPanelPicture = 1724;
constexpr int32_t kTabX = 21, kTabTop = 55, kTabW = 64, kTabH = 56;

struct TabLook {
    int32_t latch[8];
    int32_t release[8];
    int32_t hover, hoverLatched;
};
// Latching plays the released face, five frames and the latched face; releasing the other way.
constexpr TabLook MakeTabLook(int32_t k) {
    // Each tab owns ten frames in a row. For k = 1, f is 3833: latching plays 3880, 3833-3837 and
    // 3874, releasing plays 3874, 3838-3842 and 3880, and the hover pictures are 3885 and 3886.
    const int32_t f = 3823 + 10 * k;
    return TabLook{{3879 + k, f, f + 1, f + 2, f + 3, f + 4, 3873 + k, kFrameListEnd},
                   {3873 + k, f + 5, f + 6, f + 7, f + 8, f + 9, 3879 + k, kFrameListEnd},
                   3883 + 2 * k,
                   3884 + 2 * k};
}
constexpr TabLook kTabLooks[kRaceDayPageCount] = {MakeTabLook(0), MakeTabLook(1), MakeTabLook(2), MakeTabLook(3)};

// The header plates.
constexpr int32_t kInfoLinePicture = 1725;
constexpr int32_t kDayLinePicture = 1726;

// The scene pictures: five rows in two weather groups.
constexpr int32_t kFirstSceneKey = 95;
constexpr int32_t kFirstPaddockKey = 33;
constexpr int32_t kRainGroupOffset = 5;
constexpr uint32_t kFirstRainyWeather = 2;
constexpr uint32_t kMainRaceNumber = 9;
constexpr uint32_t kRaceDayPagesNoScheduledRace = 2467;
constexpr uint32_t kThirdHomeMeeting = 2;

// The racecourse the day line and the scenes show: the day's when the selected race is watched,
// else the player's home course.
uint32_t DayCourse() {
    const RaceDaySelection& s = g_RaceDaySelection;
    return s.IsSelectedMarked() ? s.GetCourse() : s.GetHomeCourse();
}

int32_t SceneKey(int32_t first) {
    const uint32_t weather = GetRacecourseWeather(DayCourse(), g_RaceDaySelection.phase);
    // The row picks a picture within a group of five, and weather 2 or above moves on to the
    // second group: row 3 in such weather gives 95 + 3 + 5 = 103 for the overview.
    return first + static_cast<int32_t>(GetMainRaceBackdropRow()) + (weather >= kFirstRainyWeather ? kRainGroupOffset : 0);
}

// A window opened from a command: the paddock falls silent and the page's own ticks rest.
template <typename Run>
void RunFromPage(RaceDayPage& page, Run run) {
    FadeOutPaddockSounds();
    WaitForRelease(page.GetScreenId());
    // The flag covers just the time run() takes. It is cleared afterwards and not restored, so
    // ticks are on again even if they were off before.
    page.flags |= kWidgetNoTicks;
    run();
    page.flags &= static_cast<uint16_t>(~kWidgetNoTicks);
}

}  // namespace

// ---- Tab panel ---------------------------------------------------------------------------------------

RaceDayButtonPanel::RaceDayButtonPanel(int slideIn) {
    DialogPositions positions;
    positions.hiddenA = kTabPanelShown;
    positions.shown = kTabPanelShown;
    // With slideIn the panel starts at x 800, just past the right edge, and ends at 696, where its
    // 104 pixels reach exactly to 800. Without it the hidden and shown places are the same.
    positions.hiddenB = Point{slideIn ? kTabPanelHiddenX : kTabPanelShown.x, kTabPanelShown.y};
    positions.stepA = 100;
    positions.stepB = 26;
    Create(kTabPanelId, 0x8080, slideIn ? kTabPanelHiddenX : kTabPanelShown.x, kTabPanelShown.y, kTabPanelW,
           kTabPanelH, positions, 0);
    background = kTabPanelPicture;
    for (int32_t k = 0; k < kButtons; ++k) {
        // The index k is at once the button slot, the offset of the command and the page index, so
        // the three have to keep the same order. Tab 2 gets command 262 and stands at y 55 + 2 *
        // 56 = 167.
        const TabLook& look = kTabLooks[k];
        SetButton(k, new ToggleSpriteButton(static_cast<uint16_t>(kFirstTabCommand + k),
                                            Rect{kTabX, kTabTop + kTabH * k, kTabW, kTabH}, Rect{0, 0, kTabW, kTabH},
                                            0xFFFF, 1, look.latch, look.release, look.hover, look.hoverLatched));
    }
}

bool RaceDayButtonPanel::IsTabLatched(uint32_t index) const {
    const SpriteButtonBase* b = GetButton(static_cast<int32_t>(index));
    // A button that is not there counts as released.
    return b && (b->flags & kButtonPressed) != 0;
}

void RaceDayButtonPanel::LatchTab(uint32_t index, int on) {
    for (uint32_t i = 0; i < kRaceDayPageCount; ++i) {
        if (index < kRaceDayPageCount && i != index) continue;
        auto* b = dynamic_cast<ToggleSpriteButton*>(GetButton(static_cast<int32_t>(i)));
        // The int is reduced to a bool before the comparison, so a nonzero value other than 1 also
        // matches a latched tab.
        if (!b || IsTabLatched(i) == (on != 0)) continue;
        b->SetButtonLatched(on);
    }
}

void RaceDayButtonPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // The low 12 bits hold the command; the bits above them are dropped before the range test.
    const uint32_t code = event.code & 0x0FFF;
    if (code < kFirstTabCommand || code >= kFirstTabCommand + kRaceDayPageCount) return;
    // A latched tab takes no click (the toolkit's sprite buttons refuse it), so only a released tab
    // arrives here.
    const uint32_t tab = code - kFirstTabCommand;
    if (IsTabLatched(tab)) return;
    for (uint32_t i = 0; i < kRaceDayPageCount; ++i)
        if (i != tab) LatchTab(i, 0);
    LatchTab(tab, 1);
}

// ---- Page base ---------------------------------------------------------------------------------------

RaceDayPage::~RaceDayPage() { RemoveControls(); }

void RaceDayPage::Show() {
    // The slide shows the window through this same operation.
    if (sliding_) {
        Widget::Show();
        return;
    }
    if (IsShown()) return;
    Widget::Create(g_MainWindowId, kPageId, kPageFlags, 0, 0, 800, 600, 0);
    SetTextColor(4, kRaceDayTextColour, kRaceDayTextColour);
    const RaceDaySelection& s = g_RaceDaySelection;
    for (uint32_t i = 0; i < 4; ++i) {
        // The buttons stand 76 pixels apart, at x 486, 562, 638 and 714, and take table entries
        // 16-19 in the same order.
        commands_[i] = new ScreenButton(kFirstCommandButton + static_cast<int32_t>(i),
                                        kCommandButtonX + kCommandButtonStep * static_cast<int32_t>(i), firstShow_);
        AddChild(commands_[i]);
    }
    // The running-style orders are only for the player's own runners.
    if (!HasPlayerHorseInRace(s.GetVenueSlot(), s.day, s.GetRaceNumber())) commands_[0]->active = 0;
    tabs_ = new RaceDayButtonPanel(firstShow_);
    AddChild(tabs_);
    tabs_->LatchTab(pageIndex_, 1);
    // The slide calls Show again while the window does not yet count as shown. Without this flag
    // the IsShown test would let that call through and the controls would be built a second time.
    sliding_ = true;
    ShowWindowSliding(*this, 0);
    sliding_ = false;
}

void RaceDayPage::Hide() {
    if (sliding_) {
        Widget::Hide();
        return;
    }
    if (!IsShown()) return;
    ScopedUpdateHold hold;
    // The page's picture stays on the screen under whatever comes next.
    if ((g_MainWindow.flags & kWidgetShown) != 0)
        g_Display.CopyArea(this, Rect{0, 0, 800, 600}, &g_MainWindow, Rect{0, 0, 800, 600}, 0);
    sliding_ = true;
    HideWindowSliding(*this, 0);
    sliding_ = false;
    // The controls go only after the slide, which still needs them as children of the page. The
    // next Show builds new ones.
    RemoveControls();
}

void RaceDayPage::RemoveControls() {
    // Each pointer is cleared after its delete, so the destructor finds nothing left to do when
    // Hide has already run.
    for (ScreenButton*& b : commands_) {
        if (!b) continue;
        // The button leaves the child list before it is deleted, so the page keeps no pointer to a
        // freed widget.
        RemoveChild(b);
        g_Display.ReleaseRegion(&b->region);
        delete b;
        b = nullptr;
    }
    if (tabs_) {
        RemoveChild(tabs_);
        tabs_->Release();
        delete tabs_;
        tabs_ = nullptr;
    }
}

void RaceDayPage::EnableTicks() { flags &= static_cast<uint16_t>(~kWidgetNoTicks); }

void RaceDayPage::OnNotify(InputEvent& event) {
    Dialogue& d = GetDialogue();
    if (event.type == kEventRightButton) {
        FadeOutPaddockSounds();
        // The right button asks the same question as the watch command, with the same result.
        if (d.Ask(CurrentSecretarySpeaker(), kMessageWatch)) g_ModalResult = kPageWatch;
        return;
    }
    if (event.type != kEventLeftButton) return;
    const uint32_t code = event.code & 0x0FFF;
    auto confirm = [&](uint32_t message, int32_t result) {
        FadeOutPaddockSounds();
        WaitForRelease(screenId);
        ScopedTalk talk(d, CurrentSecretarySpeaker());
        // Only a yes writes g_ModalResult; after a no the page carries on as before.
        if (d.Ask(CurrentSecretarySpeaker(), message)) g_ModalResult = result;
    };
    switch (code) {
    case kCommandRunStyles: RunFromPage(*this, [] { RunStyleOrdersWindow(); }); return;
    case kCommandBetting: RunFromPage(*this, [] { OpenBettingWindow(); }); return;
    case kCommandWatch: confirm(kMessageWatch, kPageWatch); return;
    case kCommandRunUnseen: confirm(kMessageRunUnseen, kPageRunUnseen); return;
    default: break;
    }
    // A click on the panel's own ground leaves the tabs as they are: the shown page's tab stays
    // the latched one.
    if (code < kFirstTabCommand || code >= kFirstTabCommand + kRaceDayPageCount) return;
    const uint32_t page = code - kFirstTabCommand;
    // The shown page's own tab must not end the run, as there is no other page to change to.
    if (page == pageIndex_) return;
    // The tab panel has latched the tab already; the race-weekend screen shows the chosen page.
    pageIndex_ = page;
    // A page change ends the run without writing g_ModalResult; the new page is found in
    // pageIndex_.
    g_ModalEndFlag = 1;
}

void RaceDayPage::Paint() {
    DrawRaceInfoLine(*this);
    DrawRaceDayLine(*this);
    // Both header functions leave the text colour at kRaceDayTextColour, so white has to be set
    // after them.
    SetTextColor(4, kRaceDayWhite, kRaceDayWhite);
}

void RaceDayOverviewPage::Paint() {
    ScopedUpdateHold hold;
    // The scene comes first because the header plates and their text lie on top of it.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], GetScenePictureKey(), 0, 0, kRasterCopy, *this);
    RaceDayPage::Paint();
}

// ---- Header --------------------------------------------------------------------------------------------

void DrawRaceInfoLine(Panel& panel) {
    const RaceDaySelection& s = g_RaceDaySelection;
    DrawPicture(g_PackPictureCache, kInfoLinePicture, 416, 4, kRasterCopyNonZero, panel, 1);
    // This line goes by the venue of the selected race, while the day line goes by DayCourse(),
    // which falls back to the home course when the race is not marked.
    const uint32_t course = s.GetVenueCourse();
    const uint16_t race = GetScheduledRace(s.GetVenueSlot(), s.period, s.week, s.day, s.GetRaceNumber());
    panel.SetTextColor(4, kHeaderColour, kHeaderColour);
    // Race numbers count from 0, so race 9 is printed as 10.
    panel.PrintAt(428, 16, "%s%yＲ　　　%s%4dｍ　%s %s", GetTrackName(course), s.GetRaceNumber() + 1,
                  GetSurfaceName(static_cast<int32_t>(s.GetSurface())), GetRaceDistance(race),
                  GetWeatherName(static_cast<int32_t>(GetRacecourseWeather(course, s.phase))),
                  GetGoingName(static_cast<int32_t>(s.GetGoing())));
    panel.DrawTextAt(428, 32, GetRaceShortName(race));
    panel.SetTextColor(4, kRaceDayTextColour, kRaceDayTextColour);
}

void DrawRaceDayLine(Panel& panel) {
    const RaceDaySelection& s = g_RaceDaySelection;
    DrawPicture(g_PackPictureCache, kDayLinePicture, 6, 12, kRasterCopyNonZero, panel, 1);
    uint32_t month = 0, week = 0;
    WeekToCalendar(s.period, s.week, &month, &week);
    panel.SetTextColor(4, kHeaderColour, kHeaderColour);
    // WeekToCalendar gives month and week counted from 0, hence the + 1 on both.
    panel.PrintAt(22, 24, "%y月%y週 %s曜　%s競馬場", month + 1, week + 1, GetWeekdayName(static_cast<int32_t>(s.day)),
                  GetTrackName(DayCourse()));
    panel.SetTextColor(4, kRaceDayTextColour, kRaceDayTextColour);
}

void RedrawRaceDayHeader() {
    ScopedUpdateHold hold;
    // A talk before an away race may have taken the base window away.
    if ((g_MainWindow.flags & kWidgetShown) == 0) ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], GetScenePictureKey(), 0, 0, kRasterCopy, g_MainWindow);
    DrawRaceDayLine(g_MainWindow);
}

void RedrawRaceDayHeaderAfterRace() {
    if (g_RaceDaySelection.IsNothingMarked()) return;
    RedrawRaceDayHeader();
}

uint32_t GetMainRaceBackdropRow() {
    const RaceDaySelection& s = g_RaceDaySelection;
    const uint32_t slot = s.GetMainSlot();
    const uint16_t race = GetScheduledRace(slot, s.period, s.week, s.day, kMainRaceNumber);
    // Row 1 stands for a race number of 2467 or above and for classes other than 6-8. As the row
    // is at least 1 here, the step down at the third home meeting cannot go below 0; class 7 there
    // gives 3 - 1 = 2.
    uint32_t row = 1;
    if (race < kRaceDayPagesNoScheduledRace) {
        switch (GetRaceClass(race)) {
        case 6: row = 2; break;   // ＧⅢ
        case 7: row = 3; break;   // ＧⅡ
        case 8: row = 4; break;   // ＧⅠ
        default: break;
        }
    }
    return slot == kThirdHomeMeeting ? row - 1 : row;
}

int32_t GetScenePictureKey() { return SceneKey(kFirstSceneKey); }

// Row and weather are found as for the overview scene, so the two pictures stay in step; with rows
// 0-4 the keys run from 33 to 42.
int32_t GetPaddockPictureKey() { return SceneKey(kFirstPaddockKey); }

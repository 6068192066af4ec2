// The command phase on the ranch main screen, the screen's commands, and the redraws other parts
// ask of it.
#include "game/main_screen.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "breeding/mating_planner.h"
#include "breeding/ranch_ambience.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "game/auto_advance.h"
#include "game/explanations.h"
#include "game/main_loop.h"
#include "game/main_screen_lists.h"
#include "game/main_screen_panels.h"
#include "game/system_menus.h"
#include "gamekit/base_window.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "honours/visit_profiles.h"
#include "info/info_windows.h"
#include "info/week_races_screen.h"
#include "media/sound.h"
#include "season/weekly_turn.h"

MainScreen g_MainScreen;

namespace {

constexpr uint16_t kMainScreenId = 224;
constexpr uint32_t kEndTurnQuestion = 2000;
constexpr int32_t kMatingButtonIndex = 1;
constexpr uint32_t kMatingCommand = 161;
constexpr uint32_t kHorseCellView = 0xBFFF;
constexpr int32_t kWholeWayAtOnce = 10000;   // a slide step longer than its way: one move

template <typename T>
void DeleteChild(MainScreen& screen, T*& child) {
    if (!child) return;
    screen.RemoveChild(child);
    g_Display.ReleaseRegion(&child->region);
    child->Delete(1);
    child = nullptr;
}

// The main screen's picture on its way to the base window. One buffer serves every call (twice a
// week), so no fresh pages are faulted in each time.
std::vector<uint16_t>& MainScreenPicture() {
    static std::vector<uint16_t> picture(800 * 600, 0);
    return picture;
}

}  // namespace

// ---- Building and closing ----------------------------------------------------------------------------

void MainScreen::Build(int animate, int32_t eventIndex) {
    if (IsShown()) return;
    // Under automatic advance with the display's updates held, nothing reads or composes the
    // screen's image before its first paint (no figures are placed on the pasture): the paint
    // clears it unless the ranch scene is about to cover all of it.
    const bool paintClears = IsAutoAdvanceOn() != 0 && g_Display.holdCount > 0;
    if (paintClears) g_Display.LeaveNextImageUncleared();
    Widget::Create(g_MainWindowId, kMainScreenId, 0xB000, 0, 0, 800, 600, 100);
    imageUncleared = paintClears;
    MainScreenPanel::leaveImagesUncleared = paintClears;
    status = new StatusPanel();
    commands = new ButtonPanel(eventIndex);
    lists = new ListPanel();
    visits = new VisitPanel();
    endTurn = new EndTurnDrawer();
    horses = new HorseDrawer();
    system = new SystemDrawer();
    MainScreenPanel::leaveImagesUncleared = false;
    news = new NewsPanel();
    mating = new ScreenButton(kMatingButtonIndex, 486, 1);
    const uint32_t month = GetCalendarMonth();
    mating->active = month == 4 || month == 5 ? 1 : 0;
    visitRanch = kNoRanchVisit;
    visitTrainer = kNoTrainerVisit;
    visitOwner = kNoOwnerVisit;
    // A child added later lies above the earlier ones, on screen and for the clicks: the figures
    // go in first, under every panel, and the panels by their stacking order, so that the command
    // panel covers the list and visit panels sliding out.
    PlaceRanchHorses();
    // January of the first year has no horse drawer yet.
    horseDrawerAdded = IsDateReached(0, 3);
    for (Widget* panel : std::initializer_list<Widget*>{status, lists, news, visits, endTurn,
                                                         horseDrawerAdded ? horses : nullptr, system, commands, mating})
        if (panel) AddChild(panel);
    if (horseDrawerAdded) horses->BuildHorseStatusHints();
    Show();
    // Shown below a window that stays on top, the screen is not painted at once (nor is a panel
    // left out of it): the images are cleared before the held updates compose them.
    ClearImageLeftUncleared();
    for (MainScreenPanel* panel : std::initializer_list<MainScreenPanel*>{status, commands, lists, visits, endTurn,
                                                                          horses, system})
        panel->ClearImageLeftUncleared();
    if (animate) SlideInPanels(*this, 1, 1);
}

void MainScreen::Close(int slide) {
    if (!IsShown()) return;
    HideWindowSliding(*this, slide ? 0 : 1);
    DeleteChild(*this, status);
    DeleteChild(*this, commands);
    DeleteChild(*this, lists);
    DeleteChild(*this, visits);
    DeleteChild(*this, endTurn);
    DeleteChild(*this, horses);
    DeleteChild(*this, system);
    DeleteChild(*this, news);
    DeleteChild(*this, mating);
    horseDrawerAdded = false;
    RemoveFigures();
}

// ---- Ticks and commands ------------------------------------------------------------------------------

void MainScreen::OnTick(InputEvent& event) {
    // TickChildren ticks the news panel with the others.
    TickChildren(*this, event);
    PlayRanchAmbience(1);
}

void MainScreen::ReleaseCommandButtons() {
    if (commands) commands->LatchButton(3, 0);
}

void MainScreen::PanelsHome() { SlideInPanels(*this, 1, 1); }
void MainScreen::PanelsStartHome() { SlideInPanels(*this, 0, 0); }
void MainScreen::PanelsAway() { SlideOutPanels(*this, 1, 1); }

void MainScreen::PanelHome(Widget* panel) {
    if (DialogWindow* d = AsDialogWindow(panel)) d->SlideIn(1);
    RunPanelSlides(*this, 1);
}

void MainScreen::MarkStatusAway() {
    // Counted as away, the panel is left where it is by the slides that follow.
    if (status) status->slideState = kSlideAtB;
}

void MainScreen::OnCommand(InputEvent& event) {
    if (event.type == kEventRightButton) {
        OnRightClick();
        return;
    }
    if (event.type != kEventLeftButton || IsAnyPanelSliding(*this)) return;
    const uint32_t code = event.code & 0xFFFF;
    if (IsWidgetId(code)) {
        OnPanelClick(code & 0x0FFF);
        return;
    }
    if (code >= kCommandFirstList && code <= kCommandLastList) {
        OnListCommand(code);
        return;
    }
    if (code >= kCommandFirstVisit && code <= kCommandLastVisit) {
        OnVisitCommand(code);
        return;
    }
    if (code >= kCommandFirstHorseCell && code <= kCommandLastHorseCell) {
        OnHorseCell(static_cast<int32_t>(code - kCommandFirstHorseCell));
        return;
    }
    switch (code) {
    case kMatingCommand:
        ReleaseCommandButtons();
        PanelsHome();
        PanelsAway();
        RunMatingPlanner();
        PanelsStartHome();
        break;
    case kCommandLists:
    case kCommandVisits:
        WaitForRelease(screenId);
        PanelsHome();
        if (code == kCommandLists)
            lists->SlideOut(1);
        else
            visits->SlideOut(1);
        RunPanelSlides(*this, 1);
        break;
    case kCommandWeekRaces:
        WaitForRelease(screenId);
        PanelsHome();
        PanelsAway();
        ExplainFeature02();
        RunWeekRacesScreen(kRacehorseNone, 0);
        ReleaseCommandButtons();
        PanelsHome();
        break;
    case kCommandEventNotice: {
        PanelsHome();
        ReleaseCommandButtons();
        PanelsAway();
        const int32_t slot = commands->eventIndex;
        if (slot >= 0) EventManager::RunAction(kEventCommand, static_cast<uint32_t>(slot));
        commands->RemoveEventNotice();
        PanelsHome();
        break;
    }
    case kCommandEndTurn:
        // The drawer has set the result; the panels leave with the turn.
        WaitForRelease(screenId);
        PanelHome(endTurn);
        PanelsAway();
        break;
    case kCommandSystemMenu:
        PanelHome(system);
        if (RunSystemMenu()) g_ModalResult = kMainScreenEndTurn;
        break;
    case kCommandInformationMenu:
        PanelHome(system);
        RunInformationMenu();
        break;
    case kCommandFacilityReport:
        PanelHome(system);
        ExplainFeature03();
        TalkFacilityReport();
        RefreshStatusPanel();
        break;
    case kCommandAutoAdvance:
        PanelHome(system);
        ExplainFeature04();
        if (RunAutoAdvanceDialog()) {
            MarkStatusAway();
            PanelHome(system);
            PanelsAway();
            g_ModalResult = kMainScreenEndTurn;
        }
        break;
    default: break;
    }
}

void MainScreen::OnPanelClick(uint32_t widgetId) {
    WaitForRelease(screenId);
    if (widgetId == kMainScreenId) {
        ReleaseCommandButtons();
        PanelsStartHome();
    } else if (widgetId == kCommandPanelId) {
        for (DialogWindow* d : {static_cast<DialogWindow*>(lists), static_cast<DialogWindow*>(visits)})
            if (d && d->slideState == kSlideAtA) d->SlideIn(0);
    } else if (widgetId == kEndTurnDrawerId || widgetId == kHorseDrawerId || widgetId == kSystemDrawerId) {
        Drawer* drawer = widgetId == kEndTurnDrawerId ? static_cast<Drawer*>(endTurn)
                         : widgetId == kHorseDrawerId ? static_cast<Drawer*>(horses)
                                                      : static_cast<Drawer*>(system);
        if (drawer->IsOpen()) {
            PanelsStartHome();
            return;
        }
        ReleaseCommandButtons();
        PanelsHome();
        drawer->SlideOut(1);
        RunPanelSlides(*this, 1);
    }
}

void MainScreen::OnRightClick() {
    ReleaseCommandButtons();
    if (!(flags & kWidgetActive)) return;
    // A right click first brings every panel home; only a click with nothing to close asks.
    if (SlideInPanels(*this, 1, 1)) {
        WaitForRelease(screenId);
        return;
    }
    // A button still held must not answer the question.
    WaitForRelease(screenId);
    if (!ConfirmEndTurn()) return;
    PanelsAway();
    g_ModalResult = kMainScreenEndTurn;
}

void MainScreen::OnListCommand(uint32_t code) {
    if (lists->slideState == kSlideMoving) return;
    if (const uint32_t message = GetEmptyListMessage(code)) {
        GetDialogue().Say(CurrentSecretarySpeaker(), message);
        return;
    }
    PanelHome(lists);
    PanelsAway();
    RunMainScreenList(code);
    if (horseDrawerAdded) horses->BuildHorseStatusHints();
    RefreshStatusPanel();
    ReleaseCommandButtons();
    PanelsStartHome();
}

void MainScreen::OnVisitCommand(uint32_t code) {
    if (visits->slideState == kSlideMoving) return;
    PanelHome(visits);
    PanelsAway();
    uint16_t target = 0;
    const int32_t result = RunMainScreenVisitList(code, &target);
    ReleaseCommandButtons();
    PanelsStartHome();
    if (result == kMainScreenOwnerVisit) visitOwner = target;
    if (result == kMainScreenRanchVisit) visitRanch = target;
    if (result == kMainScreenTrainerVisit) visitTrainer = target;
    if (result >= 0) g_ModalResult = result;
}

void MainScreen::OnHorseCell(int32_t cell) {
    if (!horses || cell < 0 || cell >= kHorseCellCount) return;
    const bool occupied = horses->cells[cell] != kRacehorseNone;
    PanelHome(horses);
    if (!occupied) return;
    PanelsAway();
    // The pages run over the occupied cells in cell order, starting at the clicked horse.
    std::vector<uint16_t> ids;
    int32_t position = 0;
    for (int32_t i = 0; i < kHorseCellCount; ++i) {
        if (horses->cells[i] == kRacehorseNone) continue;
        if (i == cell) position = static_cast<int32_t>(ids.size());
        ids.push_back(horses->cells[i]);
    }
    const int32_t count = static_cast<int32_t>(ids.size());
    ids.push_back(kRacehorseNone);
    InfoRequest pages;
    pages.kind = InfoWindow::Racehorse;
    pages.ids = ids.data();
    pages.count = count;
    pages.position = &position;
    pages.flags = kHorseCellView;
    GetDialogue().Browse(pages);
    PanelsStartHome();
    horses->BuildHorseStatusHints();
}

// ---- The command phase -------------------------------------------------------------------------------

void RunCommandPhase() {
    const bool loaded = GetTurnFlag() || GetSkipWeeklyTurn();
    if (!loaded) RunWeeklyTurn();
    int32_t eventIndex = loaded ? -1 : EventManager::FindFirst(kEventCommand, 0);
    PlayMusic(static_cast<int>(GetCurrentSeason()));
    ResetRanchAmbience();
    for (;;) {
        RedrawMainScreen(IsAutoAdvanceOn() ? 0 : 1, eventIndex);
        SetTurnFlag(0);
        SetSkipWeeklyTurn(0);
        int32_t result = kMainScreenEndTurn;
        if (IsAutoAdvanceOn()) {
            g_MainScreen.LeaveWithoutPlayer();
        } else {
            GetDialogue().Trace("MainScreen");
            result = RunModal(g_MainWindowId);
        }
        const uint16_t ranch = g_MainScreen.visitRanch;
        const uint16_t trainer = g_MainScreen.visitTrainer;
        const uint16_t owner = g_MainScreen.visitOwner;
        RefreshMainScreen(1, 0);
        StopRanchAmbience();
        if (result == kMainScreenRanchVisit && ranch < kNoRanchVisit) {
            GetDialogue().Trace("RunBreederProfile");
            RunBreederProfile(ranch);
        } else if (result == kMainScreenTrainerVisit && trainer < kNoTrainerVisit) {
            GetDialogue().Trace("RunTrainerProfile");
            RunTrainerProfile(trainer);
        } else if (result == kMainScreenOwnerVisit && owner < kNoOwnerVisit) {
            GetDialogue().Trace("RunOwnerProfile");
            RunOwnerProfile(owner);
        } else {
            return;
        }
        eventIndex = -1;
    }
}

void MainScreen::LeaveWithoutPlayer() {
    MarkStatusAway();
    PanelsAway();
}

void RedrawMainScreen(int animate, int32_t eventIndex) {
    const bool automatic = IsAutoAdvanceOn() != 0;
    if (automatic) g_Display.HoldUpdates(0);
    HideBaseWindow();
    if (!g_MainScreen.IsShown()) g_MainScreen.Build(animate, eventIndex);
    RaiseAutoAdvanceScreen();
    if (automatic) g_Display.HoldUpdates(1);
}

void RefreshMainScreen(int redraw, int keepPanels) {
    if (!g_MainScreen.IsShown()) return;
    if (redraw) {
        ScopedUpdateHold hold;
        const bool automatic = IsAutoAdvanceOn() != 0;
        if (automatic) {
            // The base window takes the screen's own image, which showing the base window leaves
            // alone: straight from image to image when both hold the whole picture. A new base
            // window's image is not cleared first, as the copy writes every pixel of it under the
            // hold; where the copy cannot be made, it is cleared as it always was.
            const bool created = !(g_MainWindow.flags & kWidgetShown);
            ShowBaseWindow(BaseWindowImage::PaintedByCaller);
            if (!g_MainWindow.CopyBlockFrom(g_MainScreen, 0, 0, 800, 600)) {
                if (created) Display::ClearImage(g_MainWindow.region);
                std::vector<uint16_t>& picture = MainScreenPicture();
                std::fill(picture.begin(), picture.end(), uint16_t{0});
                g_MainScreen.ReadPixels(0, 0, 800, 600, picture.data());
                g_MainWindow.BlitImage(0, 0, 800, 600, kRasterCopy, picture.data(), 1);
            }
        } else {
            // The picture is taken before the base window covers it; what a read leaves out is 0.
            std::vector<uint16_t>& picture = MainScreenPicture();
            if (g_Display.HasBackBuffer() && g_Display.width >= 800 && g_Display.height >= 600) {
                for (int32_t y = 0; y < 600; ++y)
                    std::copy_n(g_Display.ReadBackPixel(0, y), 800, picture.begin() + static_cast<ptrdiff_t>(y) * 800);
            } else {
                std::fill(picture.begin(), picture.end(), uint16_t{0});
            }
            ShowBaseWindow();
            g_MainWindow.BlitImage(0, 0, 800, 600, kRasterCopy, picture.data(), 1);
        }
        if (automatic) {
            OpenAutoAdvanceScreen();
            RaiseAutoAdvanceScreen();
        }
    }
    g_MainScreen.Close(keepPanels ? 0 : 1);
}

bool ConfirmEndTurn() {
    GetDialogue().Trace("ConfirmEndTurn");
    return GetDialogue().Ask(CurrentSecretarySpeaker(), kEndTurnQuestion);
}

void CoverMainScreen(int covered) {
    // Counted, as a list's information window opens over the list. The panel leaves and comes
    // back at once, by its own away position.
    static int32_t depth = 0;
    static bool statusAway = false;
    depth = covered ? depth + 1 : std::max(depth - 1, 0);
    StatusPanel* status = g_MainScreen.IsShown() ? g_MainScreen.status : nullptr;
    if (covered && depth == 1 && status && status->slideState == kSlideShown) {
        status->StartSlide(status->shownPos, status->hiddenB, kWholeWayAtOnce, kSlideAtB, 0);
        statusAway = true;
    } else if (!covered && depth == 0 && statusAway) {
        statusAway = false;
        if (status && status->slideState == kSlideAtB)
            status->StartSlide(status->hiddenB, status->shownPos, kWholeWayAtOnce, kSlideShown, 0);
    }
}

void RefreshStatusPanel() {
    RefreshAutoAdvanceFunds();
    if (!g_MainScreen.IsShown() || !g_MainScreen.status) return;
    ScopedUpdateHold hold;
    g_MainScreen.status->Redraw();
}

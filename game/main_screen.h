// The command phase on the ranch main screen and the redraws other parts ask of that screen.
#pragma once

#include <cstdint>

#include "database/storage/calendar.h"
#include "framework/widget.h"

class StatusPanel;
class ButtonPanel;
class ListPanel;
class VisitPanel;
class EndTurnDrawer;
class HorseDrawer;
class SystemDrawer;
class NewsPanel;
class ScreenButton;
class BroodmareSprite;
class YoungHorseSprite;

// The modal results of the main screen.
constexpr int32_t kMainScreenEndTurn = 0;
constexpr int32_t kMainScreenRanchVisit = 1;
constexpr int32_t kMainScreenTrainerVisit = 2;
constexpr int32_t kMainScreenOwnerVisit = 3;

// The visit targets' "none" values.
constexpr uint16_t kNoRanchVisit = 98;
constexpr uint16_t kNoTrainerVisit = 222;
constexpr uint16_t kNoOwnerVisit = 238;

constexpr int32_t kRanchFigureSlots = 3;

// The ranch main screen: the player's ranch behind eight sliding panels. Built anew for every
// command phase and closed afterwards.
class MainScreen : public Widget {
public:
    // Builds and shows the screen with its panels; nothing when it is already shown.
    void Build(int animate, int32_t eventIndex);
    // Hides the screen (the panels sliding out first when `slide` is set) and deletes its parts.
    void Close(int slide);
    void OnCommand(InputEvent& event);
    void OnNotify(InputEvent& event) override { OnCommand(event); }
    void OnTick(InputEvent& event) override;
    void Paint() override { DrawRanchScene(); }
    int OnRightButton(InputEvent&) override { return 1; }
    // The player's ranch with the pictures of this week's notable-horse happenings.
    void DrawRanchScene();
    // The broodmares and young horses on the pasture.
    void PlaceRanchHorses();
    // Removes and deletes the figures (the last parts the screen deletes).
    void RemoveFigures();
    bool IsShown() const { return (flags & kWidgetShown) != 0; }
    // The phase without the player (automatic advance): the status panel stays, the others leave.
    void LeaveWithoutPlayer();

    StatusPanel* status = nullptr;
    ButtonPanel* commands = nullptr;
    ListPanel* lists = nullptr;
    VisitPanel* visits = nullptr;
    EndTurnDrawer* endTurn = nullptr;
    HorseDrawer* horses = nullptr;
    SystemDrawer* system = nullptr;
    NewsPanel* news = nullptr;
    ScreenButton* mating = nullptr;
    BroodmareSprite* broodmares[kRanchFigureSlots] = {};
    YoungHorseSprite* youngHorses[kRanchFigureSlots] = {};
    uint16_t visitRanch = kNoRanchVisit;
    uint16_t visitTrainer = kNoTrainerVisit;
    uint16_t visitOwner = kNoOwnerVisit;
    bool horseDrawerAdded = false;

private:
    // Build left the screen's new image as it came (see Build); the first paint or the end of
    // Build clears it, the paint only where the ranch scene does not cover it all.
    bool imageUncleared = false;
    void ClearImageLeftUncleared();
    void OnPanelClick(uint32_t widgetId);
    void OnRightClick();
    void OnListCommand(uint32_t code);
    void OnVisitCommand(uint32_t code);
    void OnHorseCell(int32_t cell);
    void ReleaseCommandButtons();
    void PanelsHome();
    void PanelsStartHome();
    void PanelsAway();
    // Slides one panel home and waits for it.
    void PanelHome(Widget* panel);
    // The status panel stays on screen while the others slide away.
    void MarkStatusAway();
};

extern MainScreen g_MainScreen;

// The player's turn of the week; returns when the player ends the turn (or the end of the game
// is requested).
void RunCommandPhase();
// Builds and shows the main screen when it is not shown.
void RedrawMainScreen(int animate, int32_t eventIndex);
// Closes the main screen before another screen takes over; nothing when it is not shown.
void RefreshMainScreen(int redraw, int keepPanels);
// The secretary asks whether to end the turn; true for yes.
bool ConfirmEndTurn();
// Repaints the date and money panel of the main screen, and of the progress screen over it.
void RefreshStatusPanel();
// A full-screen list or information window opens (1) or closes (0) over the main screen: the
// status panel, which the window's panels do not cover all of, is hidden while one is open.
void CoverMainScreen(int covered);
// IsDateReached, which the panels read, is in database/storage/calendar.h.

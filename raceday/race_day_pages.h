// The race-day pages of a watched race (overview, race card, newspaper, odds): the page base with
// its header lines and four commands, the tab panel on the right edge, the overview page, and the
// day header that stands on the main window between the races.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"
#include "gamekit/sprite_button_panel.h"

class ScreenButton;

inline constexpr uint32_t kRaceDayPageCount = 4;
// Results of a page's modal run.
inline constexpr int32_t kPageWatch = 255;
inline constexpr int32_t kPageRunUnseen = 1;

// Commands of the pages.
inline constexpr uint32_t kCommandRunStyles = 176;
inline constexpr uint32_t kCommandBetting = 177;
inline constexpr uint32_t kCommandWatch = 178;
inline constexpr uint32_t kCommandRunUnseen = 179;
inline constexpr uint32_t kFirstTabCommand = 260;   // 260-263: the tabs of pages 0-3
inline constexpr uint16_t kTabPanelId = 241;

// The four tabs of the pages, on the right edge of the screen.
class RaceDayButtonPanel : public SpriteButtonPanel {
public:
    // With slideIn the panel comes in from the right edge, else it stands in place at once.
    explicit RaceDayButtonPanel(int slideIn);

    // Latches (on) or releases tab 0-3; an index of 4 or more applies to all four. A tab already
    // in that state is left alone.
    void LatchTab(uint32_t index, int on);
    bool IsTabLatched(uint32_t index) const;

    // A click on a tab that is not latched latches it and releases the others.
    void OnNotify(InputEvent& event) override;
};

class RaceDayPage : public ChildTickingPanel {
public:
    explicit RaceDayPage(uint32_t pageIndex) : pageIndex_(pageIndex) {}
    ~RaceDayPage() override;

    // The page and its controls on the main window, the buttons and tabs sliding in when the page
    // is shown first for the race; nothing when it is shown.
    void Show() override;
    // The page's picture stays on the main window; the page and its controls go. Nothing when it
    // is not shown.
    void Hide() override;
    void RemoveControls();
    void OnNotify(InputEvent& event) override;
    // The header lines; the page's own picture is drawn by the page kinds before.
    void Paint() override;

    // The page a tab chose last; the race-weekend screen reads it after the page's run.
    void SetPageIndex(uint32_t index) { pageIndex_ = index; }
    uint32_t GetPageIndex() const { return pageIndex_; }
    // Which backdrop family pages 2 and 3 use: 1 after the race card, 0 after the overview.
    void SetSceneFlag(int scene) { scene_ = scene; }
    int GetSceneFlag() const { return scene_; }
    void SetFirstShow(int first) { firstShow_ = first; }
    int GetFirstShow() const { return firstShow_; }
    void EnableTicks();
    bool IsShown() const { return (flags & kWidgetShown) != 0; }

    RaceDayButtonPanel* GetTabPanel() const { return tabs_; }
    ScreenButton* GetCommandButton(uint32_t i) const { return i < 4 ? commands_[i] : nullptr; }

protected:
    // True while the page slides in or out: the slide shows and hides the window through Show and
    // Hide, which the page kinds then hand to the base.
    bool IsSliding() const { return sliding_; }

private:
    RaceDayButtonPanel* tabs_ = nullptr;
    ScreenButton* commands_[4] = {};
    uint32_t pageIndex_ = 0;
    int firstShow_ = 0;
    int scene_ = 0;
    bool sliding_ = false;
};

// Page 0: the racecourse scene of the day.
class RaceDayOverviewPage : public RaceDayPage {
public:
    RaceDayOverviewPage() : RaceDayPage(0) {}
    void Paint() override;
};

// The page shown last.
extern RaceDayPage* g_CurrentRaceDayPage;

// The header lines: the selected race (racecourse, number, surface, distance, weather, going and
// its name) and the day (date, weekday and the day's racecourse).
void DrawRaceInfoLine(Panel& panel);
void DrawRaceDayLine(Panel& panel);
// The day's scene with the day line on the main window, before the races and after a watched
// race (nothing then when nothing is marked today).
void RedrawRaceDayHeader();
void RedrawRaceDayHeaderAfterRace();

// The row (0-4) of the scene pictures: the class of race 9 of the main meeting today, one row
// lower at the third home meeting.
uint32_t GetMainRaceBackdropRow();
// The overview and paddock scenes of the row in the weather of the day's racecourse.
int32_t GetScenePictureKey();
int32_t GetPaddockPictureKey();

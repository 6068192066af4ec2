// The chronicle viewer: a full-screen list of the chronicle's entries, twenty to a page and oldest
// first, each row with its year and month, its text and a small picture for the player's and the
// world's milestones, scrolled with a scroll bar and the wheel and closed with a button.
#pragma once

#include <cstdint>

#include "framework/display.h"
#include "gamekit/animated_button_panel.h"

class ScreenButton;
class VScrollBar;

constexpr int32_t kChronicleRows = 20;
constexpr uint32_t kChronicleCloseCommand = 163;

class ChronicleListPanel : public ChildTickingPanel {
public:
    ChronicleListPanel() = default;
    ~ChronicleListPanel() override;

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }
    int OnWheel(InputEvent& event) override;

    // Arrow scrolling by up to k rows; nothing at the end it moves towards.
    void ScrollUp(uint32_t k);
    void ScrollDown(uint32_t k);
    // Moves the first row to `newTop` and repaints the list whole; `followBar` moves the bar too.
    void MoveTo(uint32_t newTop, bool followBar);

    ScreenButton* closeButton = nullptr;
    VScrollBar* scrollBar = nullptr;
    uint32_t top = 0;
    uint32_t count = 0;
    uint32_t lastYear = 0xFFFF;
    uint32_t lastMonth = 0xFFFF;

private:
    void DrawRowText(int32_t row);
    bool sliding_ = false;
    void DrawDates();
    void ClearList();
    void FreeParts();
};

// The hide of a full-screen window over one list window of its own: the list hides and is deleted,
// then the window hides, in one display update. The chronicle viewer and the race-result history
// take down their screens this way.
template <typename List>
void HideScreenAndList(Widget& screen, List*& list) {
    ScopedUpdateHold hold;
    if (list) {
        list->Hide();
        delete list;
        list = nullptr;
    }
    if (screen.flags & kWidgetShown) screen.Widget::Hide();
}

class ChronicleViewer : public ChildTickingPanel {
public:
    ChronicleViewer() = default;
    ~ChronicleViewer() override;

    void Show() override;
    void Hide() override;
    void Paint() override;

    ChronicleListPanel* list = nullptr;
    int firstPaintDone = 0;
};

// Shows the viewer until it is closed.
void RunChronicleViewer();

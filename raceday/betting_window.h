// The betting window, opened from a race-day page or from a cell of the odds page: the three mark
// sheets, the buttons to buy, clear and change sheets, and the list of the tickets bought.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "raceday/bet_ticket.h"

class PictureButton;
class VScrollBar;

inline constexpr uint16_t kBettingWindowId = 246;
inline constexpr uint32_t kBetCommandClose = 264;
inline constexpr uint32_t kBetCommandList = 265;
inline constexpr uint32_t kBetCommandSheet = 266;
inline constexpr uint32_t kBetCommandClear = 267;
inline constexpr uint32_t kBetCommandBuy = 268;
inline constexpr uint32_t kBetListRows = 5;

class BetTicketWindow : public Widget {
public:
    BetTicketWindow();
    ~BetTicketWindow() override;

    // Takes the list background, adds the buttons and places the window; Hide gives all back.
    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent&) override {}
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }
    int OnWheel(InputEvent&) override { return 0; }

    // The list panel below the sheet: opened, the window is 448 high and shows the bought tickets.
    void ToggleList();
    bool IsListShown() const { return listShown_; }
    bool HasScrollBar() const { return scrollBar_ != nullptr; }
    uint32_t FirstRow() const { return firstRow_; }
    uint32_t RowCount() const { return rowCount_; }

    BetTicket ticket;

private:
    void RemoveButtons();
    void DropScrollBar();
    void RefreshList();
    void ScrollTo(uint32_t row);
    void DrawRows();
    void DrawTotals();
    void DrawBoxes();
    void Buy();

    PictureButton* buttons_[5] = {};
    VScrollBar* scrollBar_ = nullptr;
    uint32_t firstRow_ = 0;
    uint32_t rowCount_ = 0;
    bool listShown_ = false;
    int32_t topWithoutList_ = 0;
    uint16_t* listBackground_ = nullptr;
    bool backgroundSaved_ = false;
};

// The text of bought entry k of g_BetSlip as a row of the list shows it ("単勝   3 ", "馬連 1 - 2 "),
// and its stake ("   5万円"); false past the last entry.
bool FormatBetListRow(uint32_t k, char* text, uint32_t textSize, char* stake, uint32_t stakeSize);

// The window with an empty normal sheet, until the player closes it.
void OpenBettingWindow();
// The same with the normal sheet marked for one bet: a bet type (BetType), the first number and
// the second (pair types), all 0-based.
void OpenBettingWindowWithTicket(uint32_t type, uint32_t first, uint32_t second);

// The race-result history: a scrolling list of the season's graded races of one group (the
// grade-one group or the other graded races), each row with its class, date, conditions, distance
// and venue, the races the player has ever won marked and in a colour of their own.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class SpriteButton;
class VScrollBar;

inline constexpr int32_t kHistoryRows = 18;
inline constexpr uint32_t kHistoryCloseCommand = 1792;
// The flag words of the two groups' queries of the race plan.
inline constexpr uint32_t kHistoryGradeOneQuery = 0x9E000000u;
inline constexpr uint32_t kHistoryGradedQuery = 0x6E000000u;
inline constexpr uint16_t kHistoryWonInk = 0x4843;
inline constexpr uint16_t kHistoryInk = 0x0421;

// The age-condition column of a race: its short name, with 牡 or 牝 for a race of one sex.
void FormatHistoryConditions(char* out, size_t size, uint32_t race);

class RaceHistoryList : public AnimatedButtonPanel {
public:
    ~RaceHistoryList() override;
    // The codes stay the caller's and must outlive the list.
    void Open(const uint16_t* codes, uint32_t count, uint32_t kind);
    void Close();
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }
    int OnWheel(InputEvent& event) override;

    // Arrow steps of up to n rows, moving the rows already drawn.
    void ScrollUp(uint32_t n);
    void ScrollDown(uint32_t n);
    // The page from `newTop`, redrawn whole; nothing when it is the page shown.
    void MoveTo(uint32_t newTop);
    uint32_t LastTop() const { return count > kHistoryRows ? count - kHistoryRows : 0; }

    const uint16_t* codes = nullptr;
    uint32_t count = 0;
    uint32_t top = 0;
    uint32_t kind = 0;
    SpriteButton* closeButton = nullptr;
    VScrollBar* scrollBar = nullptr;

private:
    void DrawRow(int32_t row);
    void ClearPage();
    void FollowBar();
    // Moves the band of rows by `rows` (positive: down the screen) with a pixel copy; false when
    // no buffer could be had (the caller then redraws the page).
    bool ShiftRows(int32_t rows);
    void FreeParts();
};

class RaceHistoryScreen : public ChildTickingPanel {
public:
    ~RaceHistoryScreen() override;
    void Open(const uint16_t* codes, uint32_t count, uint32_t kind);
    void Close();
    void Paint() override;

    uint32_t kind = 0;
    RaceHistoryList* list = nullptr;
};

// The two groups' lists, until closed; nothing opens when the code list cannot be had.
void RunGradeOneHistory();
void RunGradedHistory();

// The player's race-entry screen: his runners of the week, one row each, to keep entered or
// withdraw, with their weights, jockeys and chances of a start, and the helpers its rows and the
// jockey pickers of the entries share.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/widget.h"
#include "info/dialogue.h"

class PictureButton;
class VScrollBar;

inline constexpr int32_t kEntryRowsMax = 36;       // one per extra-data slot of the player's horses
inline constexpr int32_t kEntryVisibleRows = 10;
inline constexpr uint16_t kEntryCloseCommand = 80;
inline constexpr uint16_t kNoEntryCell = 0xFFFF;

// Admission states of a row.
inline constexpr uint32_t kEntryStarts = 0;
inline constexpr uint32_t kEntryDrawn = 1;    // in a block of equal standing that the field size cuts
inline constexpr uint32_t kEntryOut = 2;

// Shows the rows (the player's horses, their request keys whose low 8 bits name the race's entry
// slot, and the position of the first request of that race in the week's request list) and
// marks each row as entered (1) or withdrawn (0); returns the number left entered. While the game
// runs by itself every row stays entered and nothing is shown.
int RaceEntryScreen(int32_t rowCount, const uint16_t* horses, uint32_t* entered, const uint32_t* requestKeys,
                    const uint32_t* groupStarts);

// ---- Row helpers (on the rows of the screen in hand) ------------------------------------------------
uint32_t GetEntryAdmissionState(int32_t row);
// The kilograms the row's horse carries when the withdrawn rows of its race stay out.
uint32_t GetEntryCarriedWeight(int32_t row);
bool IsEntryOverweight(int32_t row);
// Fillies (sex 1) are overweight from 58 kg, every other horse from 60 kg.
bool IsCarriedWeightHeavy(uint32_t sex, uint32_t kg);
// The order in which the rows' races stand for the opening talk: grade, then the graded list.
uint32_t EntryHeadlineKey(uint32_t race);

// ---- Jockey rows in the picker ------------------------------------------------------------------------
// The colour of a jockey's row in a jockey picker of the entries: marked, unavailable for the race
// (by the table handed to SetEntryJockeyMarks), the horse's current jockey, or plain.
uint16_t GetEntryRowColour(uint16_t mark, uint32_t jockey);
// The availability table (400 values, nonzero for a jockey who cannot ride; null for none) and the
// current jockey that GetEntryRowColour reads until the next call.
void SetEntryJockeyMarks(const uint32_t* unavailable, uint32_t currentJockey);
// The jockey picker of a runner's jockey change, here and in the week's check of the player's
// runners: the jockeys of the list (ended by 400) coloured by GetEntryRowColour, by their status.
PickRequest EntryJockeyPick(uint16_t* jockeys);

// ---- The screen ------------------------------------------------------------------------------------------
class RaceEntryWindow : public Widget {
public:
    // The rows are taken as given (at most 36); every row starts entered. The window becomes the
    // one whose rows the helpers above read, until it is destroyed.
    RaceEntryWindow(int32_t rowCount, const uint16_t* horses, uint32_t* entered, const uint32_t* requestKeys,
                    const uint32_t* groupStarts);
    ~RaceEntryWindow() override;

    // Builds and shows the screen, holds the opening talk, runs it until it closes and hides it;
    // returns the number of rows left entered.
    int32_t Run();
    void Build();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;

    void OpeningTalk();
    void TrainerTalk(int32_t row);
    void ChangeJockey(int32_t row);
    void DrawRows();
    int32_t CountEntered() const;
    // The cell (visible row × 3 + column) under a point of the screen, or kNoEntryCell.
    uint16_t CellAt(Point point) const;
    int32_t VisibleRows() const;

    int32_t rowCount;
    const uint16_t* horses;
    uint32_t* entered;
    const uint32_t* requestKeys;
    const uint32_t* groupStarts;
    uint16_t rowJockeys[kEntryRowsMax] = {};
    int32_t topRow = 0;
    uint16_t hoverCell = kNoEntryCell;

private:
    void Close();
    void SetHover(uint16_t cell);
    void DropHover(bool restore);
    void ScrollTo(int32_t row);
    void DrawRowTexts(int32_t place, int32_t row);
    void OpenCell(uint16_t cell);
    // True when another horse of the row's race has the jockey this week.
    bool JockeyTakenInGroup(int32_t row, uint32_t jockey) const;
    void Release();

    Widget* listPanel_ = nullptr;
    PictureButton* closeButton_ = nullptr;
    VScrollBar* scrollBar_ = nullptr;
    RaceEntryWindow* previous_ = nullptr;
    // The pixels under each visible row's trainer button and two marker places, and under the
    // highlight; without them nothing is restored, and nothing is drawn over a missing block.
    std::unique_ptr<uint16_t[]> savedButtons_;
    std::unique_ptr<uint16_t[]> savedMarkers_;
    std::unique_ptr<uint16_t[]> savedHover_;
    bool hoverSaved_ = false;
};

// The racing-silks editor: a full-screen board of pattern and colour cells where the player (or,
// from a weekly event, the partner club through the secretary) designs an owner's silks. Every
// change goes into the owner's record at once; only the accept button closes the editor.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "media/silks.h"

// The six groups of choice cells.
enum SilksCellGroup : int {
    kSilksPatternCells = 0,
    kSilksSubPatternCells = 1,
    kSilksColour1Cells = 2,
    kSilksColour2Cells = 3,
    kSilksColour3Cells = 4,
    kSilksColour4Cells = 5,
    kSilksCellGroups = 6,
};
constexpr uint32_t kSilksNoCell = 0xFFFF;

// The number of cells of a group, and one cell in window coordinates.
uint32_t SilksCellCount(int group);
Rect SilksCellRect(int group, uint32_t cell);
// The accept and reset buttons in window coordinates.
constexpr Rect kSilksAcceptButton{680, 476, 44, 32};
constexpr Rect kSilksResetButton{732, 476, 44, 32};

// Two silks look the same when all six values agree, or when what is not drawn (the colour of a
// missing pattern) is the only difference.
bool IsSameSilks(const SilksValues& a, const SilksValues& b);
// Both patterns chosen and all four colours different.
bool HasTooManySilksColours(const SilksValues& s);

class SilksEditor : public Widget {
public:
    SilksEditor() = default;
    ~SilksEditor() override;

    using Widget::Show;
    // Takes the owner's silks as the working values and opens the editor; guided: the guide
    // speaks and shows how silks are made on the first tick, else the player's secretary speaks.
    void Show(uint32_t owner, int guided);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    // No right-click exit: the event is taken and nothing happens.
    int OnRightButton(InputEvent& event) override;

    // A left click at a point in window coordinates.
    void OnClick(Point at);
    // Sets the values that are not 0xFFFF (colour 1 only while a pattern is present, colour 2 only
    // while a second pattern is), then shows and stores the silks.
    void SetParts(uint32_t pattern, uint32_t subPattern, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                  uint32_t colour4);
    void StoreSilks();
    // Another owner already races in silks that look like these.
    bool IsSilksTaken() const;
    bool HasTooManyColours() const { return HasTooManySilksColours(values); }

    SilksValues values;
    bool patternPresent = false;
    bool subPatternPresent = false;
    bool firstPaint = false;
    bool demonstrationPending = false;
    uint32_t speaker = 0;
    uint32_t owner = 0;
    // The clean editor area (784 x 472) as first painted; null when the work heap had no room.
    uint16_t* cleanArea = nullptr;

private:
    void DrawBackdrop();
    void RestoreArea(const Rect& rect);
    void DrawMarker(int group);
    void DrawIndicators();
    void DrawChoices();
    void ShowSilks();
    void ClearParts();
    void AcceptClicked();
    void RunDemonstration();
};

// Builds the editor, runs it until the silks are accepted and closes it.
void RunSilksEditor(uint32_t owner, int guided);

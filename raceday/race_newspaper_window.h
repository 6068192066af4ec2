// The racing newspaper page of a watched race: the sheet through a viewport that the player
// scrolls by dragging it or the red marker over the sheet's one-fifth thumbnail; a hovered past
// race is framed, and a click opens that race's result among today's runners.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "raceday/newspaper_page.h"
#include "raceday/race_day_pages.h"

class PictureButton;

inline constexpr uint16_t kViewMarkerId = 249;
inline constexpr uint16_t kPastRacePopupId = 251;
inline constexpr uint32_t kCommandClosePastRace = 1042;
inline constexpr uint32_t kNoCell = 0xFFFF;

// What the popup puts before a racecourse's name: "米国  " for racecourses 10-28, "欧州  " for
// 29-50, nothing for the home ones.
const char* GetPastRaceCoursePrefix(uint32_t racecourse);

// A cell of the sheet (column 0-17, cell row 0-1); 0xFFFF for none. A value out of range stores 0.
class CellSelector {
public:
    virtual ~CellSelector() = default;
    virtual void SetColumn(uint32_t v) { column = v < kMaxRunners || v == kNoCell ? v : 0; }
    virtual void SetRow(uint32_t v) { row = v < kCellRows || v == kNoCell ? v : 0; }
    void Set(uint32_t c, uint32_t r) {
        SetColumn(c);
        SetRow(r);
    }
    void Clear() { Set(kNoCell, kNoCell); }
    bool IsNone() const { return column == kNoCell || row == kNoCell; }
    bool Is(uint32_t c, uint32_t r) const { return column == c && row == r; }

    uint32_t column = kNoCell;
    uint32_t row = kNoCell;
};

// The red frame over the thumbnail that shows which part of the sheet is in view.
class NewspaperViewMarker : public Widget {
public:
    void Paint() override;
};

// The full result of a past race, limited to the clicked horse and today's runners.
class PastRaceResultPopup : public Widget {
public:
    ~PastRaceResultPopup() override;
    // Lays the popup out around the cursor and shows it; nothing when it is shown.
    void Open(uint32_t horse, NewspaperCell cell, Point cursor);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    // The listed finishing slots of the result (the clicked horse and today's runners).
    static uint32_t CountRows(uint32_t horse, NewspaperCell cell, uint8_t* slots);
    static int32_t HeightFor(uint32_t rows) { return rows < 2 ? 120 : 16 * static_cast<int32_t>(rows) + 104; }

    uint32_t rows = 0;

private:
    uint32_t horse_ = 0;
    NewspaperCell cell_;
    uint8_t slots_[18] = {};
    PictureButton* close_ = nullptr;
};

class RaceNewspaperWindow : public RaceDayPage {
public:
    RaceNewspaperWindow() : RaceDayPage(2) {}
    ~RaceNewspaperWindow() override;

    void Show() override;
    void Hide() override;
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;

    // Resets the view and, once per race, composes the newspaper.
    void Prepare();
    // Moves the sheet by the pending step; an axis whose step would cross an edge stays.
    void ApplyScroll();
    void DragPage(Point cursor);
    void DragViewMarker(Point cursor);
    // Shows the sheet from sheet point (-x, -y) at the viewport's corner.
    void ScrollTo(int32_t x, int32_t y);
    // 0 nothing, 1 a new cell under the point (now the hovered one), 2 the highlighted cell.
    int HitTestCell(Point point);
    void UpdateHighlight(int result);
    void OpenPastRaceResult(Point cursor);
    // Keeps the marker inside the thumbnail; true when it was inside already.
    bool ClampMarker(Point& at) const;

    NewspaperPage& GetPage() { return page_; }
    const Rect& GetViewport() const { return viewport_; }
    const Rect& GetThumbnail() const { return thumbnail_; }
    Point GetScroll() const { return scroll_; }
    NewspaperViewMarker* GetMarker() const { return marker_; }
    Point GetMarkerSize() const { return markerSize_; }
    const CellSelector& GetHighlighted() const { return highlighted_; }
    int IsDragged() const { return dragged_ ? 1 : 0; }
    // How often the newspaper was composed (once per race).
    uint32_t GetCompositions() const { return compositions_; }
    // Runs in place of the popup's modal run when set (tests).
    void (*popupRunner)(PastRaceResultPopup& popup) = nullptr;

private:
    void FrameCell(const CellSelector& cell, uint16_t colour);
    void ClearHighlight();
    void MoveMarkerTo(Point at);
    void DrawViewportFrame();
    void CopyVisibleSheet();

    NewspaperPage page_;
    Point scroll_{0, 0};
    Point step_{0, 0};
    Rect viewport_{0, 0, 0, 0};
    Point pagePress_{kNoPoint, kNoPoint};
    bool dragged_ = false;
    NewspaperViewMarker* marker_ = nullptr;
    Point markerSize_{0, 0};
    Rect thumbnail_{0, 0, 0, 0};
    Point markerPress_{kNoPoint, kNoPoint};
    CellSelector highlighted_;
    CellSelector hovered_;
    uint32_t compositions_ = 0;
    bool inBase_ = false;   // inside the page base's Show or Hide

    static constexpr int32_t kNoPoint = 2147483647;
};

// The odds page of a watched race (page 3 of the race-day pages): a 380 x 440 window on the odds
// sheet that the player scrolls by dragging the sheet, by the wheel, or on the one-fifth mini-map
// of the whole sheet; pointing at an odds cell outlines it and names the runners of the bet in a
// popup, and a click opens the betting window with that bet marked.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "raceday/odds_sheet.h"
#include "raceday/race_day_pages.h"

inline constexpr uint16_t kOddsCellPopupId = 244;
inline constexpr uint16_t kOddsViewportFrameId = 250;
inline constexpr Rect kOddsViewport{136, 80, 380, 440};
inline constexpr Point kOddsMiniMapAt{536, 72};

// A text of the cell popup: where it stands in the popup and its colour.
struct OddsPopupText {
    int32_t x = 0, y = 0;
    char text[32] = {};   // a copy: the runners' display names share one buffer
    uint16_t colour = 0;
};
inline constexpr uint32_t kOddsPopupTexts = 8;

// The runners the bet of a cell concerns, beside the cell.
class OddsCellPopup : public Widget {
public:
    ~OddsCellPopup() override;
    // Sizes the popup for the bet, places it beside the cell (its top left on the screen) and
    // shows it; nothing when it is shown.
    void Open(uint32_t kind, uint32_t first, uint32_t second, Point cellOnScreen);
    void Paint() override;
    // The pointer goes through to the page below.
    int OnLeftButton(InputEvent&) override { return 0; }
    int OnRightButton(InputEvent&) override { return 0; }
    int OnWheel(InputEvent&) override { return 0; }
    bool IsShown() const { return (flags & kWidgetShown) != 0; }

    // The popup's width and height for a bet, and its place for a cell at that screen point.
    static Point SizeFor(uint32_t kind, uint32_t first, uint32_t second);
    static Point PlaceFor(uint32_t kind, Point cellOnScreen, Point size);
    // The circled numbers and names of the bet in a popup of that height; their count.
    static uint32_t TextsFor(uint32_t kind, uint32_t first, uint32_t second, int32_t height,
                             OddsPopupText (&out)[kOddsPopupTexts]);

    uint32_t kind = 0, first = 0, second = 0;
};

// The frame on the mini-map that marks the part of the sheet in view.
class OddsViewportFrame : public Widget {
public:
    void Paint() override;
    // The page finds the pointer on the mini-map itself.
    int OnLeftButton(InputEvent&) override { return 0; }
    int OnRightButton(InputEvent&) override { return 0; }
    int OnWheel(InputEvent&) override { return 0; }
};

class OddsPage : public RaceDayPage {
public:
    OddsPage() : RaceDayPage(3) {}
    ~OddsPage() override;

    // From the top of the sheet, the sheet painted anew and the frame at the mini-map's top.
    void Show() override;
    void Hide() override;
    void Paint() override;
    void OnTick(InputEvent& event) override;
    void OnNotify(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;

    // Moves the sheet by the pending drag step; a step that would pass an end is dropped.
    void ScrollBy();
    // Puts the sheet's top left at (x, y) of the page (the scroll is 80 - y, kept within the ends).
    void ScrollTo(int32_t x, int32_t y);
    void DragSheet(Point pointer);
    void DragViewportFrame(Point pointer);
    // Outlines the cell at the sheet point and opens its popup, or takes both away.
    void UpdateHover(Point sheetPoint);
    // Takes the outline and the popup away and shows the viewport without the outline.
    void RemoveHighlight();

    OddsSheet& GetSheet() { return sheet_; }
    const OddsCellPopup& GetPopup() const { return popup_; }
    OddsViewportFrame* GetFrame() const { return frame_; }
    int32_t GetScroll() const { return scroll_; }
    int32_t GetContentHeight() const { return contentHeight_; }
    const Rect& GetMiniMap() const { return miniMap_; }
    // The pointed cell (first index -1 when none).
    bool HasHoveredCell() const { return hovered_; }
    const OddsCell& GetHoveredCell() const { return hoveredCell_; }
    // The content height for a sheet's total height: the next multiple of 5, at least 440, within
    // the sheet's own rows.
    static int32_t ContentHeightFor(int32_t totalHeight);

private:
    int32_t MaxScroll() const { return contentHeight_ - kOddsViewport.h; }
    void CopyViewport();
    // The same, copying the viewport again only when asked.
    void RemoveHighlight(bool copy);
    // The frame's top at that y, kept inside the mini-map.
    void MoveFrameTo(int32_t y);

    OddsSheet sheet_;
    OddsCellPopup popup_;
    OddsViewportFrame* frame_ = nullptr;
    int32_t scroll_ = 0;
    int32_t dragDelta_ = 0;
    Point dragAnchor_{kNoPoint, kNoPoint};
    bool moved_ = false;
    bool hovered_ = false;
    OddsCell hoveredCell_;
    int32_t contentHeight_ = kOddsViewport.h;
    Rect miniMap_{kOddsMiniMapAt.x, kOddsMiniMapAt.y, 76, 88};
    Point frameAnchor_{kNoPoint, kNoPoint};

    static constexpr int32_t kNoPoint = 2147483647;
};

// Scroll bars: two arrows, a track and a draggable thumb over a range of positions, reporting every
// change to the owner window as a command code; vertical bars for lists and menus, horizontal ones
// for wide charts.
#pragma once

#include <cstdint>

#include "framework/widget.h"

// Part ids, handed by the parts to the bar.
constexpr uint16_t kScrollUpArrowId = 57345;
constexpr uint16_t kScrollDownArrowId = 57346;
constexpr uint16_t kScrollLeftArrowId = 57347;
constexpr uint16_t kScrollRightArrowId = 57348;
constexpr uint16_t kScrollThumbId = 57349;
constexpr uint16_t kScrollTrackId = 57352;
// Commands the owner receives (event type 1).
constexpr uint32_t kScrollLineUp = 57345;
constexpr uint32_t kScrollLineDown = 57346;
constexpr uint32_t kScrollLineLeft = 57347;
constexpr uint32_t kScrollLineRight = 57348;
constexpr uint32_t kScrollThumbMovedV = 57350;
constexpr uint32_t kScrollThumbMovedH = 57351;
constexpr uint32_t kScrollPageUp = 57355;
constexpr uint32_t kScrollPageDown = 57356;
constexpr uint32_t kScrollPageLeft = 57357;
constexpr uint32_t kScrollPageRight = 57358;
// The code left in the event when an arrow or track press ends (buttons.h: kScrollReleaseCode).
constexpr uint32_t kScrollPressEnded = 57359;

class ScrollBar;

// What every part shares: a drawable part over one rectangle in the owner, and its bar.
class ScrollPart : public Panel, public HitRegion {
public:
    ScrollPart();
    void SetRect(const Rect& rect) { SetBounds(rect); }
    void SetPartOwner(Widget* newOwner);

    ScrollBar* bar = nullptr;
    int32_t style = 0;
};

class ScrollArrow : public ScrollPart {
public:
    int OnLeftButton(InputEvent& event) override;
    void Redraw() override;
    void DrawLook(int pressed);

    int32_t pressedLook = 0;
    uint16_t repeatCount = 0;
    int32_t direction = 0;   // 0 up or left, 1 down or right
};

class ScrollThumb : public ScrollPart {
public:
    int OnLeftButton(InputEvent& event) override;
    void Redraw() override;
};

class ScrollTrack : public ScrollPart {
public:
    int OnLeftButton(InputEvent& event) override;
    void Redraw() override;

    ScrollThumb* thumb = nullptr;
};

class ScrollBar : public Panel, public HitRegion {
public:
    ScrollBar();

    // Slots after DrawChar.
    virtual void Layout(int32_t x, int32_t y, int32_t length);
    virtual int OnArrow(InputEvent& event);
    virtual int OnPage(InputEvent& event);
    virtual int OnThumb(InputEvent& event);

    void SetOwner(Widget* newOwner) override;
    int OnLeftButton(InputEvent& event) override;
    int OnKey(InputEvent&) override { return 0; }
    void Redraw() override;

    void Reset(int vertical);
    void SetUpArrow(ScrollArrow* arrow);
    void SetDownArrow(ScrollArrow* arrow);
    void SetThumb(ScrollThumb* part);
    void SetTrack(ScrollTrack* part);
    void Place(const Rect& rect);
    // Sets the range, page and position in one go (the position kept inside the range).
    void SetRange(uint32_t min, uint32_t max, uint32_t pageSize, uint32_t pos);
    // Every part's style; the arrows get directions 0 and 1.
    void SetStyles(int32_t arrowStyle, int32_t thumbStyle, int32_t trackStyle);

    uint32_t ThumbOffset(uint32_t value, uint32_t length) const;
    uint32_t PositionFromOffset(uint32_t offset, uint32_t length) const;
    // The last position that still shows a whole page; never below the minimum, so a range
    // shorter than its page never scrolls.
    uint32_t LastPosition() const;

    bool IsVertical() const { return (flags & 1) != 0; }
    bool IsShown() const { return (flags & 2) != 0; }

    uint8_t flags = 0;
    ScrollArrow* upArrow = nullptr;
    ScrollArrow* downArrow = nullptr;
    ScrollThumb* thumb = nullptr;
    ScrollTrack* track = nullptr;
    uint32_t position = 0;
    uint32_t page = 0;
    uint32_t minimum = 0;
    uint32_t maximum = 0;

protected:
    // Hands a command to the owner and redraws unless the owner cleared the code.
    int Report(InputEvent& event);
};

// A complete bar: the base and its four parts in one object.
class CompleteScrollBar : public ScrollBar {
public:
    explicit CompleteScrollBar(int vertical);
    CompleteScrollBar(const CompleteScrollBar&) = delete;
    CompleteScrollBar& operator=(const CompleteScrollBar&) = delete;

    // Ties the four parts to the bar with their ids for a vertical or a horizontal bar.
    void ConnectVertical();
    void ConnectHorizontal();

    ScrollArrow firstArrow;
    ScrollArrow secondArrow;
    ScrollThumb thumbPart;
    ScrollTrack trackPart;
    // The repeat count of the arrow being held, for owners that scroll faster the longer it is held.
    uint16_t heldRepeatCount = 0;
};

class VScrollBar : public CompleteScrollBar {
public:
    VScrollBar() : CompleteScrollBar(1) {}
    int OnArrow(InputEvent& event) override;
    int OnPage(InputEvent& event) override;
    int OnThumb(InputEvent& event) override;
};

// The bar a list owner embeds and attaches only while its list is longer than its rows: attached,
// it stands at rect with the whole list as its range, `page` rows to a page and position 0, and is
// drawn; detached, it leaves the owner with every value 0.
void AttachScrollBar(Widget& owner, VScrollBar& bar, const Rect& rect, uint32_t total, uint32_t page);
void DetachScrollBar(Widget& owner, VScrollBar& bar);
// How far a turn of the wheel moves the first row of a list showing `visibleRows`: the system's
// lines per notch for each notch, or a whole page when that setting is -1 or not below the page;
// a turn towards the player (a negative wheel) moves down the list.
int32_t WheelScrollRows(int32_t wheel, int32_t visibleRows);
bool IsScrollBarAttached(const Widget& owner, const VScrollBar& bar);


class HScrollBar : public CompleteScrollBar {
public:
    HScrollBar() : CompleteScrollBar(0) {}
    int OnArrow(InputEvent& event) override;
    int OnPage(InputEvent& event) override;
    int OnThumb(InputEvent& event) override;
};

// The window laid over the whole candidate list while a participant of an owner-versus start
// selection picks: its cursor walks down to the picked entry, scrolling the list as it goes.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "versus/highlight_frame.h"

enum class PickListKind : uint8_t { Broodmares, Stallions, YoungHorses };

class PickListWindow : public Widget {
public:
    static constexpr uint32_t kRows = 10;
    static constexpr uint32_t kNoCursor = 0xFFFF;

    // `youngKind` 0-2 (private purchases, domestic and overseas auctions) names the young horses'
    // header.
    PickListWindow(PickListKind kind, const uint16_t* list, uint32_t count, uint32_t youngKind = 0)
        : kind_(kind), list_(list), count_(count), youngKind_(youngKind) {}
    ~PickListWindow() override;

    void Open(uint32_t top, uint32_t cursor);
    void Hide() override;
    void Paint() override;
    void SetCursor(uint32_t row);
    // Walks the cursor to the list entry `index`, one row or one scroll every 80 ms; 1 when the skip
    // key ended the walk, 0 when the cursor arrived.
    int AnimateTo(uint32_t index);

    // The picks: shown unless the skip key is held when the pick starts, the assignment made in
    // either case; the scroll top and cursor carry over from one pick of a selection to the next.
    void PickBroodmare(uint32_t mare, uint32_t ranch, uint32_t& top, uint32_t& cursor);
    void PickStallion(uint32_t stallion, uint32_t mare, uint32_t& top, uint32_t& cursor);
    void PickYoungHorse(uint32_t youngHorse, uint32_t owner, uint32_t& top, uint32_t& cursor);

    uint32_t Top() const { return top_; }
    uint32_t Cursor() const { return cursor_; }

private:
    template <typename Assign>
    void Pick(uint32_t item, uint32_t& top, uint32_t& cursor, Assign assign);
    void DrawHeader();
    void DrawRow(uint32_t row);
    uint32_t IndexOf(uint32_t item) const;

    PickListKind kind_;
    const uint16_t* list_;
    uint32_t count_;
    uint32_t youngKind_;
    uint32_t top_ = 0;
    uint32_t cursor_ = kNoCursor;
    HighlightFrame frame_;
    bool open_ = false;
};

// The assignments of the picks, also made while the windows are skipped.
void AssignStallionToMare(uint32_t stallion, uint32_t mare);
void AssignYoungHorseToOwner(uint32_t youngHorse, uint32_t owner);

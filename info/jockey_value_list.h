// The jockey list of the custom race: ten rows of names with their front, stalk and deep-close
// marks in a frame over the screen, sortable by name or by any of the three skills; a click on a
// row chooses that jockey.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/scroll_bar.h"

class PictureButton;
class TextButton;

class ValueListDialog : public Widget {
public:
    static constexpr uint16_t kCancel = 0;
    static constexpr uint16_t kSortByName = 1;
    static constexpr uint16_t kSortByFront = 2;
    static constexpr uint16_t kSortByStalk = 3;
    static constexpr uint16_t kSortByDeepClose = 4;
    static constexpr int32_t kRows = 10;

    ~ValueListDialog() override;
    // The caller's ids (sorted in place by the sort commands) and their number.
    void Build(uint16_t* ids, int32_t count);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;
    void Paint() override;

    // Sorts by command 1-4; equal keys keep their order.
    void Sort(uint16_t command);

    int32_t highlighted = -1;
    int32_t firstRow = 0;

private:
    void Release();
    void ScrollTo(int32_t row);
    int32_t LastFirstRow() const;

    uint16_t* ids_ = nullptr;
    int32_t count_ = 0;
    VScrollBar scrollBar_;
    bool barAttached_ = false;
    TextButton* sorts_[4] = {};
    PictureButton* cancel_ = nullptr;
};

// Shows the list of count jockeys: the chosen row (of the ids as they stand after any sort), or -1
// when the player cancels.
int32_t RunJockeyValueList(uint16_t* ids, int32_t count);

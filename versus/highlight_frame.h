// The selection panel's and pick lists' look, and a highlight frame over one row of a window that keeps the pixels under it, so that moving it
// puts the row back as it was without painting the row again.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/geometry.h"
#include "framework/widget.h"

// What the selection panel and its pick lists share: the window flags, the ink of taken rows and
// the pace of the animations.
namespace selection_look {
inline constexpr uint16_t kWindowFlags = 0xA080;   // 41088
inline constexpr uint32_t kTakenInk = 23254;       // finished participants, taken entries
inline constexpr uint32_t kStepMs = 80;
inline constexpr uint32_t kPickShownMs = 1000;
}  // namespace selection_look

class HighlightFrame {
public:
    static constexpr int32_t kNone = -1;
    static constexpr uint32_t kColour = 0x6800;

    int32_t Row() const { return row_; }
    // Forgets the frame without touching the pixels (the window is repainted or goes away).
    void Drop() { row_ = kNone; }
    void Restore(Panel& p) {
        if (row_ == kNone) return;
        p.BlitImage(rect_.x, rect_.y, rect_.w, rect_.h, 0, under_.data(), 1);
        row_ = kNone;
    }
    // Frames `rect` as row `row`: two frames, the outer one and one a pixel inside.
    void Place(Panel& p, int32_t row, const Rect& rect) {
        if (row == row_) return;
        Restore(p);
        if (row == kNone) return;
        row_ = row;
        rect_ = rect;
        under_.assign(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h), 0);
        p.ReadPixels(rect.x, rect.y, rect.w, rect.h, under_.data());
        p.DrawBox(rect.x, rect.y, rect.w, rect.h, 1, 0, kColour);
        p.DrawBox(rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2, 1, 0, kColour);
    }

private:
    int32_t row_ = kNone;
    Rect rect_{0, 0, 0, 0};
    std::vector<uint16_t> under_;
};

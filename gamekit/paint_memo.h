// What a panel's own paint left on it, kept with the facts the paint drew from: the panels of the
// main screen are built again twice a week and nearly always paint the same pictures, so a paint
// with the same facts at the same place gets its pixels back in one copy.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/layout_check.h"
#include "framework/widget.h"

class PaintMemo {
public:
    // Called where the paint would clear the whole panel, inside the paint's update hold. Sets the
    // panel's view to the whole panel, as the clear does. When the facts, the pictures' source and
    // the panel's place are those of the kept paint, copies the kept pixels over the whole panel
    // and answers true: the paint is done. Otherwise the paint runs and then calls Keep.
    bool Restore(const std::vector<int32_t>& facts, Panel& panel);
    // Keeps what the paint left on the whole panel for these facts; nothing when part of the
    // panel cannot be read or a picture could not be had during the paint.
    void Keep(const std::vector<int32_t>& facts, Panel& panel);
    void Clear();
    bool IsKept() const { return !pixels_.empty(); }

private:
    std::vector<int32_t> facts_;
    uint32_t generation_ = 0;
    PanelPlace place_;
    std::vector<uint16_t> pixels_;
    // What the layout check recorded of the paint, put back with its pixels.
    layout_check::KeptDrawing drawing_;
    // Failed picture fetches counted when the paint began.
    uint32_t failuresAtStart_ = 0;
};

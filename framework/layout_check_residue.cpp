// The layout check's residue: where windows closed since the last check, the back buffer
// against a fresh composition of the windows shown.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/display.h"
#include "framework/geometry.h"
#include "framework/layout_check_look.h"
#include "framework/layout_check_records.h"
#include "framework/raster.h"
#include "framework/widget.h"

namespace layout_check {

// Where windows closed since the last check, the back buffer against a fresh composition of
// the shown windows: what differs, in groups of touching 16-pixel tiles.
void CheckResidue(Look& look) {
    // Clipping to the screen keeps each row read and written below inside both buffers.
    // LookAtScreen empties hiddenArea after this check, so an area is compared once.
    const Rect area = IntersectRects(look.s.hiddenArea, Rect{0, 0, look.w, look.h});
    if (area.IsEmpty() || look.s.directAll) return;
    // The buffer is kept in the state between checks and resize leaves old pixels in it, so the
    // rows of the area are cleared before composing.
    look.s.composed.resize(static_cast<size_t>(look.w) * look.h);
    for (int32_t y = area.y; y < area.y + area.h; ++y)
        std::memset(ImagePixel(look.s.composed.data(), look.w, look.h, 1, area.x, y), 0, static_cast<size_t>(area.w) * 2);
    // A parent stands before its children in the list and later windows lie on top, so composing
    // in list order gives the right overlaps.
    for (const ComposedWindow& cw : look.windows) {
        const Rect part = IntersectRects(cw.visible, area);
        if (part.IsEmpty() || !HasPixels(*cw.widget)) continue;
        Rect on;
        g_Display.ComposeWindowInto(*cw.widget, OffsetRectBack(part, Point{cw.abs.x, cw.abs.y}), look.s.composed.data(), on);
    }
    // Rounded up so that a partial tile at the edge counts: a width of 650 gives 665 / 16 = 41
    // tiles, the last 10 pixels wide.
    const int32_t tw = (look.w + 15) / 16, th = (look.h + 15) / 16;
    std::vector<Rect> tiles(static_cast<size_t>(tw) * th);
    std::vector<int32_t> counts(tiles.size(), 0);
    bool any = false;
    for (int32_t y = area.y; y < area.y + area.h; ++y) {
        const uint16_t* back = g_Display.ReadBackPixel(area.x, y);
        const uint16_t* fresh = ImagePixel(look.s.composed.data(), look.w, look.h, 1, area.x, y);
        if (std::memcmp(back, fresh, static_cast<size_t>(area.w) * 2) == 0) continue;
        for (int32_t i = 0; i < area.w; ++i) {
            const int32_t x = area.x + i;
            // Pixels drawn straight to the screen, or in an area that is changing, may differ
            // without being residue.
            if (back[i] == fresh[i] || look.InDirect(x, y)) continue;
            const size_t t = static_cast<size_t>(y / 16) * tw + x / 16;
            // Holds the bounds of the differing pixels, not the whole tile, so the reported box is
            // tight.
            tiles[t] = UnionRects(tiles[t], Rect{x, y, 1, 1});
            ++counts[t];
            any = true;
        }
    }
    if (!any) return;
    std::vector<bool> seen(tiles.size(), false);
    for (size_t t0 = 0; t0 < tiles.size(); ++t0) {
        if (!counts[t0] || seen[t0]) continue;
        Rect box;
        int32_t pixels = 0;
        std::vector<size_t> stack{t0};
        seen[t0] = true;
        while (!stack.empty()) {
            const size_t t = stack.back();
            stack.pop_back();
            box = UnionRects(box, tiles[t]);
            pixels += counts[t];
            const int32_t tx = static_cast<int32_t>(t % tw), ty = static_cast<int32_t>(t / tw);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = tx + dx, ny = ty + dy;
                    // Without the column test, a tile at the right edge would reach the first tile
                    // of the next row.
                    if (nx < 0 || ny < 0 || nx >= tw || ny >= th) continue;
                    const size_t u = static_cast<size_t>(ny) * tw + nx;
                    if (counts[u] && !seen[u]) {
                        // Marked when pushed, not when popped, or a tile with two neighbours in
                        // the group could be counted twice.
                        seen[u] = true;
                        stack.push_back(u);
                    }
                }
        }
        Report r;
        r.kind = Kind::kResidue;
        r.rect = box;
        // Searched from the newest entry back; with no overlap the window name stays empty.
        for (auto it = look.s.hidden.rbegin(); it != look.s.hidden.rend(); ++it)
            if (Overlap(it->rect, box)) {
                r.window = it->type;
                break;
            }
        r.detail = std::to_string(pixels) + " pixels differ from what the shown windows give";
        // The pixel count is not part of the report's identity, so the same box and window with
        // another count is not reported again.
        look.Add(std::move(r), "");
    }
}

}  // namespace layout_check

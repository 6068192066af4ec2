#include "versus/choice_mark.h"

#include <algorithm>
#include <vector>

#include "framework/raster.h"
#include "framework/widget.h"
#include "media/picture_cache.h"

namespace {
constexpr int32_t kMarkPicture = 743;
constexpr int32_t kBoxSide = 16;
constexpr int kBlendMode = 4;
constexpr uint16_t kRimInk = 0x0421;
}  // namespace

void DrawChoiceMark(Panel& panel, Point box) {
    CachedPicture* mark = g_PackPictureCache.FetchPicture(kMarkPicture);
    if (mark == nullptr || mark->width <= 0 || mark->height <= 0) return;
    const int32_t w = std::min(mark->width, kBoxSide), h = std::min(mark->height, kBoxSide);
    const int32_t left = w / 2;   // columns from the marker's left edge; the rest from its right
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(mark->pixels);
    std::vector<uint16_t> folded(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t from = x < left ? x : mark->width - (w - x);
            folded[static_cast<size_t>(y * w + x)] = pixels[static_cast<size_t>(y) * static_cast<size_t>(mark->width) +
                                                            static_cast<size_t>(from)];
        }
    panel.BlitImage(box.x, box.y, w, h, kBlendMode, folded.data(), 1);
    // A dark rim round the yellow box keeps it in sight on the light list fields too.
    panel.DrawBox(box.x - 1, box.y - 1, w + 2, h + 2, 1, kRasterCopy, kRimInk);
}

bool HitsChoice(Point p, Point box, int32_t wordRoom) {
    return PointInRect(p, Rect{box.x, box.y - 2, kBoxSide + wordRoom, kBoxSide + 4});
}

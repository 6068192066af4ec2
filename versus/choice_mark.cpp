#include "versus/choice_mark.h"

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
    const Point size = DrawPictureFolded(g_PackPictureCache, kMarkPicture, box.x, box.y, kBoxSide, kBoxSide, kBlendMode, panel);
    if (size.x <= 0) return;
    // A dark rim round the yellow box keeps it in sight on the light list fields too.
    panel.DrawBox(box.x - 1, box.y - 1, size.x + 2, size.y + 2, 1, kRasterCopy, kRimInk);
}

bool HitsChoice(Point p, Point box, int32_t wordRoom) {
    return PointInRect(p, Rect{box.x, box.y - 2, kBoxSide + wordRoom, kBoxSide + 4});
}

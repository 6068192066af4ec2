// Kept panel paints.
#include "gamekit/paint_memo.h"

#include "framework/raster.h"
#include "media/picture_cache.h"

namespace {

const char kOwnImage = 0;

// The panel's place, where a panel drawing into its own image is at the same place whichever
// widget it is now: the panels are deleted and made again with each build of their screen.
PanelPlace PlaceOf(const Panel& panel) {
    PanelPlace place = panel.GetPlace();
    if (panel.target && static_cast<const Panel*>(panel.target) == &panel) place.target = &kOwnImage;
    return place;
}

}  // namespace

bool PaintMemo::Restore(const std::vector<int32_t>& facts, Panel& panel) {
    panel.view = Rect{0, 0, panel.geom->w, panel.geom->h};
    failuresAtStart_ = g_PackPictureCache.GetFailedFetches();
    // A busy cache may fail fetches that the kept paint made: the paint must run to show that.
    if (pixels_.empty() || g_PackPictureCache.IsBusy() || facts != facts_ ||
        g_PackPictureCache.GetGeneration() != generation_ || PlaceOf(panel) != place_) {
        return false;
    }
    panel.BlitImage(0, 0, panel.geom->w, panel.geom->h, kRasterCopy, pixels_.data(), 1);
    drawing_.Restore(panel);
    return true;
}

void PaintMemo::Keep(const std::vector<int32_t>& facts, Panel& panel) {
    facts_.clear();
    place_ = PanelPlace{};
    const int32_t w = panel.geom->w, h = panel.geom->h;
    const Rect whole{0, 0, w, h};
    // A paint that narrowed the view, or lacked a picture, is left to run again next time.
    if (w <= 0 || h <= 0 || !RectsEqual(panel.view, whole) ||
        g_PackPictureCache.GetFailedFetches() != failuresAtStart_) {
        Clear();
        return;
    }
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (!panel.ReadPixels(0, 0, w, h, pixels_.data())) {
        Clear();
        return;
    }
    facts_ = facts;
    drawing_.Keep(panel);
    generation_ = g_PackPictureCache.GetGeneration();
    place_ = PlaceOf(panel);
}

void PaintMemo::Clear() {
    facts_.clear();
    pixels_.clear();
    pixels_.shrink_to_fit();
    drawing_.Clear();
    place_ = PanelPlace{};
}

// The slide-in panel base of the information windows.
#include "info/info_panels.h"

#include <cstdlib>

#include "framework/display.h"
#include "framework/raster.h"
#include "gamekit/buttons.h"
#include "info/info_window.h"
#include "info/stallion_panels.h"
#include "media/picture_cache.h"

namespace {

// Gives the information panels their slide-in movement and repaint rules, and the horse windows'
// headers their buttons and painting. A panel is created at its hidden place with its shown place
// recorded. After that the setters store a new entry and repaint only if an image exists. Paint
// builds the header from the frame upwards and ends by saving what lies under the buttons.
constexpr int32_t kHeaderFramePicture = 1666, kEntryPictureFrame = 34, kEntryFigureFrame = 35, kMarkPicture = 804;

void DrawHeaderPicture(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode = kRasterCopyNonZero) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

}  // namespace

// ---- The slide-in panel ----------------------------------------------------------------------------

void InfoPanel::CreatePanel(uint16_t windowId, const Rect& shown, Point from) {
    DialogPositions p;
    p.hiddenA = from;
    p.shown = Point{shown.x, shown.y};
    p.hiddenB = from;
    // The distance is taken along x if x differs, otherwise along y, so a slanted path would be
    // measured by x alone. A header shown at x 360 and coming from 800 moves 440 / 4 = 110 a step.
    const int32_t distance = from.x != shown.x ? std::abs(from.x - shown.x) : std::abs(from.y - shown.y);
    p.stepA = p.stepB = distance / 4;
    DialogWindow::Create(windowId, 0x8080, from.x, from.y, shown.w, shown.h, p, 0);
}

void InfoPanel::SetId(uint32_t newId) {
    entityId = newId;
    // A panel has an image only once created; the pickers set ids on panels not yet shown too.
    if (HasImage()) Redraw();
}

// Compares the id alone; a change in a header's second value has to go through SetMarked.
void InfoPanel::SetIdIfChanged(uint32_t newId) {
    if (newId != entityId) SetId(newId);
}

// ---- The horse windows' header -----------------------------------------------------------------------

void ShowSpriteButton(SpriteButton* button, bool shown) {
    // Changes only the shown bit and draws nothing; the caller has to repaint.
    if (!button) return;
    if (shown)
        button->flags |= kButtonShown;
    else
        button->flags &= static_cast<uint8_t>(~kButtonShown);
}

void HorseHeaderPanel::CreateHeader(uint16_t windowId, int32_t x, bool previousShown, bool nextShown) {
    CreatePanel(windowId, Rect{x, 4, 428, 292}, Point{800, 4});
    // Places are relative to the panel: previous ends at 342 + 42 = 384, where next begins, and
    // next ends at 426, inside the width of 428.
    previous = new SpriteButton(static_cast<uint16_t>(kPreviousCommand), Rect{342, 225, 42, 64}, Rect{0, 0, 42, 64},
                                0xFFFF, 1, kPreviousButtonFrames, -1, kButtonHoverByImage);
    next = new SpriteButton(static_cast<uint16_t>(kNextCommand), Rect{384, 225, 42, 64}, Rect{0, 0, 42, 64}, 0xFFFF, 1,
                            kNextButtonFrames, -1, kButtonHoverByImage);
    ShowSpriteButton(previous, previousShown);
    ShowSpriteButton(next, nextShown);
}

// Buttons made here share one place, so a kind with several must show one at a time through
// UpdateOwnButtons.
SpriteButton* HorseHeaderPanel::NewOwnButton(uint16_t command, const int32_t* frames, int32_t hover) {
    return new SpriteButton(command, Rect{276, 228, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1, frames, hover,
                            kButtonHoverByImage);
}

void HorseHeaderPanel::SetShown(uint32_t id, uint32_t marked) {
    // The entry and mark are stored first, so that UpdateOwnButtons and the repaint see the new
    // values.
    second = marked;
    entityId = id;
    UpdateOwnButtons();
    if (HasImage()) Redraw();
}

void HorseHeaderPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawHeaderPicture(*this, kHeaderFramePicture, 0, 0, kRasterCopy);
    if (HasEntry()) {
        DrawEntryPicture(140, 20);
        // The frame goes over the picture, and its zero pixels let the picture show through.
        DrawHeaderPicture(*this, kEntryPictureFrame, 140, 20);
        DrawEntryFigure(28, 60);
        DrawHeaderPicture(*this, kEntryFigureFrame, 28, 60);
        if (second) DrawHeaderPicture(*this, kMarkPicture, markX, 96);
        DrawPlate();
    }
    // Comes last because the saved backgrounds must hold the finished header, and runs without an
    // entry too, since the buttons remain.
    SaveButtonBackgrounds(*this);
}

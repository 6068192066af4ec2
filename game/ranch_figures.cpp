// The horse figures on the pasture.
#include "game/ranch_figures.h"

#include "database/entities/broodmare.h"
#include "database/entities/young_horse.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "gamekit/buttons.h"
#include "media/sound.h"

namespace {

constexpr int32_t kFirstFigurePicture = 2008;
constexpr uint32_t kNeighChannel = 3;
constexpr int kFirstNeigh = 85;

struct ActionTable {
    int32_t offset[3];
    uint32_t frames[3];
};
// Offsets count within a block of 123 pictures: broodmares fill 0-56 (16 + 16 + 25 frames) and
// young horses 57-122 (three times 22).
const ActionTable kActions[2] = {
    {{0, 16, 32}, {16, 16, 25}},    // broodmares
    {{57, 79, 101}, {22, 22, 22}},  // young horses
};

// Points 0-4 and the flip of layouts 0-7.
struct PastureTable {
    Point points[5];
    int32_t flip;
};
// A gap may come before a used point, as in layout 1, where point 3 is missing but point 4 exists,
// so a walk must skip gaps and not stop at them.
const PastureTable kPastures[8] = {
    {{{296, 100}, {240, 100}, {0, 0}, {196, 80}, {150, 96}}, 0},
    {{{88, 104}, {128, 64}, {132, 120}, {0, 0}, {40, 72}}, 0},
    {{{80, 72}, {0, 0}, {0, 0}, {24, 72}, {0, 0}}, 1},
    {{{124, 64}, {0, 0}, {40, 80}, {40, 32}, {0, 0}}, 1},
    {{{200, 100}, {0, 0}, {152, 100}, {112, 96}, {0, 0}}, 1},
    {{{24, 64}, {0, 0}, {80, 72}, {0, 0}, {0, 0}}, 0},
    {{{272, 72}, {216, 72}, {160, 88}, {0, 0}, {0, 0}}, 0},
    {{{72, 64}, {152, 104}, {92, 100}, {0, 0}, {0, 0}}, 0},
};

uint32_t CoatClass(uint32_t coat) {
    if (coat == 2 || coat == 3) return 1;
    if (coat >= 6) return 2;
    return 0;
}

}  // namespace

// A group spans 369 pictures, three coat classes of 123. Young horse, group 1, coat 3, action 2,
// frame 5 gives 2008 + 369 + 123 + 101 + 5 = 2606. The frame is not checked here; Step keeps it
// below the action's count.
int32_t FigurePicture(int32_t kind, uint32_t group, uint32_t coat, uint32_t action, uint32_t frame) {
    if (kind < 0 || kind > 1 || group > 1 || action > 2 || coat > 9) return kFirstFigurePicture;
    return kFirstFigurePicture + static_cast<int32_t>(group * 369 + CoatClass(coat) * 123) +
           kActions[kind].offset[action] + static_cast<int32_t>(frame);
}

uint32_t FigureFrameCount(int32_t kind, uint32_t action) {
    if (kind < 0 || kind > 1 || action > 2) return 0;
    return kActions[kind].frames[action];
}

bool GetPasturePoint(uint32_t layout, int32_t point, Point* out) {
    if (layout >= 8 || point < 0 || point > 4) return false;
    *out = kPastures[layout].points[point];
    return true;
}

int32_t GetPastureFlip(uint32_t layout) { return layout < 8 ? kPastures[layout].flip : 0; }

// ---- Figures -----------------------------------------------------------------------------------------

RanchFigure::RanchFigure(int32_t figureKind, uint32_t id, uint32_t figureGroup, uint32_t figureCoat, Point at)
    : kind(figureKind), horse(id), group(figureGroup), coat(figureCoat) {
    const int32_t size = group == 1 ? 48 : 64;
    Create(kMainWindowId, kRanchFigureId, 0x8080, at.x, at.y, size, size, 0);
}

void RanchFigure::OnTick(InputEvent& event) {
    // The first tick only starts the clock, so the first timed step waits more than kFigureStepMs.
    if (!started) {
        started = true;
        lastStep = event.time;
    }
    if (event.time - lastStep <= static_cast<uint32_t>(kFigureStepMs)) return;
    // Counting restarts from this tick, so a late tick gives one step and no catching up.
    lastStep = event.time;
    Step();
}

void RanchFigure::Step() {
    // A loop of 16 draws frames 0-15; the next step only resets the counter and picks an action,
    // leaving the last picture up for one more step. Paint also comes here, so a repaint moves the
    // animation on.
    if (frame >= FigureFrameCount(kind, action)) {
        frame = 0;
        ChooseAction();
        return;
    }
    g_Display.HoldUpdates(0);
    Clear();
    DrawPictureAt(FigurePicture(kind, group, coat, action, frame), 0, 0, kRasterCopy, *this);
    g_Display.HoldUpdates(1);
    ++frame;
}

BroodmareSprite::BroodmareSprite(uint32_t broodmare, uint32_t figureGroup, Point at)
    : RanchFigure(0, broodmare, figureGroup, GetBroodmareCoatColour(broodmare), at) {}

// Action 0 is never picked for a mare.
void BroodmareSprite::ChooseAction() { action = ChancePercent(70) ? 1 : 2; }

int BroodmareSprite::OnLeftButton(InputEvent& event) {
    const Point p{event.pos.x - place.x, event.pos.y - place.y};
    const DisplayRegion& r = region;
    // The bounds must be checked before the pixel is read, and a region may have no pixels.
    if (!r.pixels || p.x < 0 || p.y < 0 || p.x >= r.imageW || p.y >= r.imageH) return 0;
    // A zero pixel counts as background, so a click beside the mare but inside her square does
    // nothing.
    if (*ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, p.x, p.y) == 0) return 0;
    // A neigh still sounding on the channel is not cut off. The wave is one of 85-93.
    if (ChancePercent(50) && !IsWavePlaying(kNeighChannel))
        PlayWave(kFirstNeigh + RandomBelow(9), 0, kNeighChannel, 0);
    return 0;
}

YoungHorseSprite::YoungHorseSprite(uint32_t youngHorse, uint32_t figureGroup, Point at)
    : RanchFigure(1, youngHorse, figureGroup, GetYoungHorseCoatColour(youngHorse), at) {}

void YoungHorseSprite::ChooseAction() {
    if (ChancePercent(50)) {
        action = 1;
        return;
    }
    // Reached half the time: a temper value of 4 gives 50 percent here, so actions 0 and 2 each
    // come up in a quarter of all choices.
    action = ChancePercent(GetYoungHorseTemper1(horse) * 5 + 30) ? 0 : 2;
}

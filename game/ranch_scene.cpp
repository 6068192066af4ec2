// The ranch scene behind the main screen and the horse figures on its pasture.
#include <algorithm>
#include <vector>

#include "breeding/ranch_layout.h"
#include "breeding/ranch_view.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "database/entities/young_horse.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "game/main_screen.h"
#include "game/ranch_figures.h"
#include "gamekit/buttons.h"

namespace {

constexpr uint32_t kFirstHappeningLayoutPicture = 679;
constexpr int32_t kLayoutsWithPoints = 8;

// The next point among 1-4 after `last` that the layout has; false when none is left.
bool NextFigurePoint(uint32_t layout, int32_t& last, Point& at) {
    // Starting after last with last at 0 leaves out point 0, which belongs to the notable-horse
    // pictures. Layout 5 yields only point 2, then false; on false both last and at keep their
    // values.
    for (int32_t point = last + 1; point <= 4; ++point) {
        Point p{0, 0};
        if (!GetPasturePoint(layout, point, &p) || (p.x == 0 && p.y == 0)) continue;
        last = point;
        at = p;
        return true;
    }
    return false;
}

}  // namespace

void MainScreen::ClearImageLeftUncleared() {
    if (!imageUncleared) return;
    imageUncleared = false;
    Display::ClearImage(region);
}

void MainScreen::DrawRanchScene() {
    // This must come before the clearing call: dropping the flag here is what skips the clear when
    // the ranch view covers the panel anyway.
    if (imageUncleared && RanchViewCoversPanel(*this, kRanchPlayer)) imageUncleared = false;
    ClearImageLeftUncleared();
    DrawRanchView(*this, kRanchPlayer);
    const uint32_t layout = GetRanchLayout(kRanchPlayer);
    // The happening pictures have their places for the layouts with a point table only.
    if (layout >= static_cast<uint32_t>(kLayoutsWithPoints)) return;
    g_Display.HoldUpdates(0);
    if (GetNotableHorseFlag(2))
        DrawPictureAt(static_cast<int32_t>(kFirstHappeningLayoutPicture + layout), 520, 0, kRasterCopyNonZero, *this);
    const Rect pasture = GetPastureRect(layout);
    Point origin{0, 0};
    // The result needs no check, as the layout is below 8 here and point 0 is in range.
    GetPasturePoint(layout, 0, &origin);
    // The flip picks one picture of each pair: 728 or 729 for flag 3, 730 or 731 for flag 4.
    const int32_t flip = GetPastureFlip(layout);
    if (GetNotableHorseFlag(3))
        DrawPictureAt(728 + flip, pasture.x + origin.x, pasture.y + origin.y, kRasterCopyNonZero, *this);
    if (GetNotableHorseFlag(4))
        DrawPictureAt(730 + flip, pasture.x + origin.x, pasture.y + origin.y, kRasterCopyNonZero, *this);
    if (GetNotableHorseFlag(5)) {
        if (layout == 3) DrawPictureAt(678, 552, 40, kRasterCopyNonZero, *this);
        if (layout == 5) DrawPictureAt(678, 268, 72, kRasterCopyNonZero, *this);
    }
    g_Display.HoldUpdates(1);
}

void MainScreen::PlaceRanchHorses() {
    // Close deleted the figures of the last showing.
    for (int32_t i = 0; i < kRanchFigureSlots; ++i) {
        broodmares[i] = nullptr;
        youngHorses[i] = nullptr;
    }
    // Leaving here is fine for RemoveFigures, because the slots are already null.
    if (IsAutoAdvanceOn()) return;
    const uint32_t month = GetCalendarMonth();
    const uint32_t layout = GetRanchLayout(kRanchPlayer);
    const Rect pasture = GetPastureRect(layout);
    const uint32_t group = IsPastureInFirstSlotGroup(kRanchPlayer) ? 1 : 0;
    // A facility value of 0 still allows one. In the young horse branch the limit counts young
    // horses, and their dams come on top.
    const uint32_t most = GetRanchFacilityA(kRanchPlayer) + 1;
    int32_t last = 0;
    int32_t placedMares = 0, placedYoung = 0;
    auto addMare = [&](uint32_t mare, Point at) {
        if (placedMares >= kRanchFigureSlots) return;
        broodmares[placedMares] = new BroodmareSprite(mare, group, at);
        AddChild(broodmares[placedMares++]);
    };
    // Months count from 0, so 3 is April: from then on young horses are shown with their dams, and
    // before that broodmares alone.
    if (month >= 3) {
        std::vector<uint16_t> ids(kYoungHorseNone + 1, static_cast<uint16_t>(kYoungHorseNone));
        const uint32_t count = FindYoungHorsesOfRanch(0x84000000u, nullptr, ids.data(), kRanchPlayer);
        // Shuffling the whole result and taking its first entries makes a random choice without
        // repeats.
        ShuffleUint16(ids.data(), count, count);
        const uint32_t n = std::min(most, count);
        for (uint32_t i = 0; i < n && placedYoung < kRanchFigureSlots; ++i) {
            Point point{0, 0};
            // The layout's points can run out before the limit; layout 5 has room for one young
            // horse however many are allowed.
            if (!NextFigurePoint(layout, last, point)) break;
            const Point at{pasture.x + point.x, pasture.y + point.y};
            const uint32_t dam = GetYoungHorseDam(ids[i]);
            // The range check comes first so that the other two queries get a real mare's number.
            // The dam is added before her foal and stands on the point itself.
            if (dam < kBroodmareNone && !IsBroodmareOutOfBreeding(dam) && IsBroodmareAtPlayerRanch(dam)) addMare(dam, at);
            // The foal shares the dam's point, shifted by (12, 4): in layout 5 it stands at (92,
            // 76) from the pasture's corner. A foal whose dam is not shown keeps the same shift.
            youngHorses[placedYoung] = new YoungHorseSprite(ids[i], group, Point{at.x + 12, at.y + 4});
            AddChild(youngHorses[placedYoung++]);
        }
    } else {
        std::vector<uint16_t> ids(kBroodmareNone + 1, static_cast<uint16_t>(kBroodmareNone));
        const uint32_t count = QueryBroodmares(0x80000000u, nullptr, ids.data(), kRanchPlayer);
        ShuffleUint16(ids.data(), count, count);
        const uint32_t n = std::min(most, count);
        for (uint32_t i = 0; i < n; ++i) {
            Point point{0, 0};
            if (!NextFigurePoint(layout, last, point)) break;
            // No slot check is needed in this loop, since addMare ignores mares beyond the last
            // slot.
            addMare(ids[i], Point{pasture.x + point.x, pasture.y + point.y});
        }
    }
}

namespace {

template <typename Figure>
void DeleteFigure(MainScreen& screen, Figure*& figure) {
    // Slots can be empty, and the reference lets the slot be nulled below, so a second call does
    // nothing.
    if (!figure) return;
    screen.RemoveChild(figure);
    // The region is a member of the figure, so it has to be released before the figure is deleted.
    g_Display.ReleaseRegion(&figure->region);
    figure->Delete(1);
    figure = nullptr;
}

}  // namespace

void MainScreen::RemoveFigures() {
    // Mares and young horses fill their arrays separately, so one index need not hold a dam and
    // her own foal.
    for (int32_t i = 0; i < kRanchFigureSlots; ++i) {
        DeleteFigure(*this, broodmares[i]);
        DeleteFigure(*this, youngHorses[i]);
    }
}

// The runners' sprites in the race view.
#include "race/horse_actor.h"

#include "framework/numbers.h"
#include "race/corner_path.h"
#include "race/race_view_palettes.h"
#include "race/runner_source.h"

// Draws a runner with its jockey and markers for the camera views of a race, and reports whether a
// point lies on what was drawn. Reset gives an actor its runner, SetMode then picks the sheets,
// and a draw routine turns position and lane into screen coordinates, blits horse and rider, and
// steps the frame where the view animates it. HitTest reads the pointers and rectangles that the
// last draw left. Sheets, mirroring and the marker tick come from g_ActorStage, so its sprites
// must be in place before SetMode takes them.
ActorStage g_ActorStage;

namespace {

constexpr int kCoatGroups = 5;

// A w x h cell at a byte offset of an 8-bit strip, or null when it does not lie wholly in the strip.
const uint8_t* CellAt(const Picture8& strip, size_t offset, int32_t w, int32_t h) {
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Testing the strip's length against one cell first keeps count - size from wrapping. With a
    // 1024-byte strip and a 16 x 16 cell the last offset accepted is 768.
    if (!strip.pixels || strip.count < size || offset > strip.count - size) return nullptr;
    return strip.pixels + offset;
}

// Cell `index` of a strip of w x h cells.
const uint8_t* CellOf(const Picture8& strip, int32_t index, int32_t w, int32_t h) {
    // A negative index would turn into a huge size_t in the product below.
    if (index < 0) return nullptr;
    return CellAt(strip, static_cast<size_t>(index) * static_cast<size_t>(w) * static_cast<size_t>(h), w, h);
}

// Draws an 8-bit cell through a palette, index 0 transparent, leaving the surface's own palette.
void DrawCell(Surface16& s, const uint8_t* cell, int32_t x, int32_t y, int32_t w, int32_t h, const uint16_t* palette) {
    // A cell outside its strip arrives here as null, so a missing or short strip leaves out that
    // one picture.
    if (!cell) return;
    const uint16_t* own = s.Palette();
    s.SetPalette(palette);
    s.BlitPaletted(x, y, w, h, w, cell);
    s.SetPalette(own);
}

bool Contains(const Rect& r, Point p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }

// The jockey strips hold the cells of pose 0, then those of pose 1.
int32_t PoseCell(int32_t frame, int32_t pose) { return frame + (pose == 1 ? kGallopFrames : 0); }

// Screen rows for a lane in tenths, at 17 rows a lane. Lane 25 gives 34 for the two whole lanes
// and 85 / 10 = 8 for the rest, 42 in all.
int32_t LaneRows(int32_t lane) { return 17 * (lane / 10) + (17 * (lane % 10)) / 10; }

}  // namespace

uint32_t HorseActor::RunnerSlot() const { return ClampRunnerIndex(runner); }

bool HorseActor::Flipped() const { return !g_ActorStage.directionSet; }

void HorseActor::Reset(uint32_t runnerIndex) {
    *this = HorseActor{};
    // Stored unclamped: a number of kMaxRunners or more is how SetMode and DrawParadeWalk tell a
    // lead pony from a runner.
    runner = runnerIndex;
    // A coat group from a foreign record past the five groups is drawn as group 0.
    coatGroup = runnerIndex < kMaxRunners ? g_RaceRunners[ClampRunnerIndex(runnerIndex)].GetCoatGroup() : 0;
    // The group indexes the corner sheets and is added to kCornerCoatPalette, so it has to stay
    // below five.
    if (coatGroup >= kCoatGroups) coatGroup = 0;
    lane = static_cast<int32_t>(runnerIndex) * 10;
}

void HorseActor::BindWalkSheets() {
    const RunnerSprites& own = g_ActorStage.sprites.runners[runner < kMaxRunners ? runner : kMaxRunners - 1];
    mainSheet = own.walk;
    overlaySheet = own.walkJockey;
}

// Starts from empty sheets, frames and rectangles, so nothing of the previous mode can be drawn or
// hit. Position and lane are left alone, and a mode without a case keeps its old frame number too.
void HorseActor::SetMode(int mode) {
    mainSheet = Picture16{};
    cornerSheet = overlaySheet = insetOverlaySheet = Picture8{};
    insetSheet = Picture16{};
    mainFrame = insetFrame = nullptr;
    cornerFrame = nullptr;
    mainRect = insetRect = Rect{};
    pose = backingOff = 0;
    tick = 0;
    const RaceSprites& sprites = g_ActorStage.sprites;
    const RunnerSprites& own = sprites.runners[runner < kMaxRunners ? runner : kMaxRunners - 1];
    // The side, walk and straight draws move just x and y of the rectangle, so its size has to be
    // set here. The parade modes leave it empty, and HitTest then finds nothing on the main frame.
    const Rect sheetRect{0, 0, kSheetFrameWidth, kSheetFrameHeight};
    switch (mode) {
    case kActorWalkIn:
        BindWalkSheets();
        frame = static_cast<int32_t>(RandomBelow(kWalkFrames));
        mainRect = sheetRect;
        break;
    case kActorSide:
        mainSheet = own.gallop;
        overlaySheet = own.gallopJockey;
        insetSheet = own.inset;
        insetOverlaySheet = own.insetJockey;
        frame = static_cast<int32_t>(RandomBelow(kGallopFrames));
        mainRect = sheetRect;
        insetRect = Rect{0, 0, kInsetFrameWidth, kInsetFrameHeight};
        break;
    case kActorCorner:
        // No rectangle is set here, because corner frames differ in size and DrawCorner fills it
        // in.
        cornerSheet = sprites.cornerSheets[coatGroup < kCoatGroups ? coatGroup : 0];
        overlaySheet = sprites.cornerOverlay;
        frame = static_cast<int32_t>(RandomBelow(kGallopFrames));
        break;
    case kActorStraight:
        mainSheet = own.straight;
        overlaySheet = own.straightJockey;
        frame = static_cast<int32_t>(RandomBelow(kGallopFrames));
        mainRect = sheetRect;
        break;
    case kActorParadeWalk:
        mainSheet = runner < kMaxRunners ? own.walk : sprites.leadPony;
        overlaySheet = runner < kMaxRunners ? own.walkJockey : sprites.leadPonyRider;
        frame = static_cast<int32_t>(RandomBelow(kWalkFrames));
        break;
    case kActorParadeCanter:
        mainSheet = own.gallop;
        overlaySheet = own.gallopJockey;
        frame = static_cast<int32_t>(RandomBelow(kGallopFrames));
        break;
    case kActorWinningRun:
        // The winner's jockey strip is built into runner slot 0's strips.
        mainSheet = own.gallop;
        overlaySheet = sprites.runners[0].gallopJockey;
        frame = static_cast<int32_t>(RandomBelow(kGallopFrames));
        break;
    default: break;
    }
}

void HorseActor::AdvanceFrame(int32_t count) {
    // This also reins in a frame left over from a longer cycle: 11 from the walk becomes 12, which
    // is past 8, and so 0.
    if (++frame >= count) frame = 0;
}

void HorseActor::StepBack(int32_t count) {
    if (--frame < 0) frame = count - 1;
}

int HorseActor::HitTest(int format, Point p) const {
    if (format == kActorCorner) {
        if (!cornerFrame || !Contains(mainRect, p)) return 0;
        return cornerFrame[static_cast<size_t>(p.y - mainRect.y) * mainRect.w + (p.x - mainRect.x)] ? 1 : 0;
    }
    // A point within the main rectangle is answered from the main frame even if its pixel is 0;
    // the inset does not get a look.
    if (mainFrame && Contains(mainRect, p))
        return mainFrame[static_cast<size_t>(p.y - mainRect.y) * kSheetFrameWidth + (p.x - mainRect.x)];
    if (insetFrame && Contains(insetRect, p))
        return insetFrame[static_cast<size_t>(p.y - insetRect.y) * kInsetFrameWidth + (p.x - insetRect.x)];
    return 0;
}

void HorseActor::DrawFrame(Surface16& s, const Picture16& sheet, int32_t index, int32_t w, int32_t h, int32_t x,
                           int32_t y, const uint16_t*& drawn) {
    // Cleared first, so that a frame failing the check below leaves HitTest nothing to read.
    drawn = nullptr;
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The division gives the number of whole frames in the sheet, so w and h must not be 0. A walk
    // sheet of 122,880 pixels holds 122,880 / 10,240 = 12 frames: index 11 passes and 12 does not.
    if (!sheet.pixels || index < 0 || sheet.count / size <= static_cast<size_t>(index)) return;
    drawn = sheet.pixels + size * static_cast<size_t>(index);
    s.BlitKeyed16(x, y, w, h, w, drawn);
}

void HorseActor::DrawMarkers(Surface16& s, int32_t markerX, int32_t markerY, bool spotlight, int32_t glowX,
                             int32_t glowY, int32_t glowSide, uint32_t glowAt) {
    const Picture8& small = g_ActorStage.sprites.smallSprites;
    const uint16_t* palette = GetRaceViewPalette(kSpritePalette);
    const uint32_t t = g_ActorStage.tick;
    // The runner number is tested first, because RunnerSlot would otherwise lend a lead pony the
    // marker of a real runner.
    if (runner < kMaxRunners && g_RunnerMarkers[RunnerSlot()] < 2) {
        const size_t at = kMarkerAt + (t % 4) * kMarkerSide * kMarkerSide;
        DrawCell(s, CellAt(small, at, kMarkerSide, kMarkerSide), markerX, markerY, kMarkerSide, kMarkerSide, palette);
    }
    if (spotlight) {
        // glowAt and glowSide select the side view's or the inset's set of five. Tick 7 in the
        // side view shows frame 2, at 1024 + 2 * 576 = 2176.
        const size_t at = glowAt + (t % 5) * static_cast<size_t>(glowSide * glowSide);
        DrawCell(s, CellAt(small, at, glowSide, glowSide), glowX, glowY, glowSide, glowSide, palette);
    }
}

void HorseActor::DrawSide(Surface16& s, int32_t camera, bool spotlight) {
    if (pose >= 2) pose = 0;
    // Five pixels to a unit of position. Camera 1000 and position 990 give x 50, or 672 - 50 = 622
    // mirrored; 672 is 800 less the frame's 128, so the margins swap sides.
    int32_t x = 5 * (camera - position);
    if (Flipped()) x = 672 - x;
    const int32_t y = 335 - LaneRows(lane);
    mainRect.x = x;
    mainRect.y = y;
    DrawFrame(s, mainSheet, frame, kSheetFrameWidth, kSheetFrameHeight, x, y, mainFrame);
    DrawCell(s, CellOf(overlaySheet, PoseCell(frame, pose), kGallopCellWidth, kGallopCellHeight),
             Flipped() ? x + 56 : x, y - 4, kGallopCellWidth, kGallopCellHeight, GetRaceViewPalette(kOverlayPalette));
    // The mirrored offsets keep the same distance from the opposite edge: 128 - 16 - 16 = 96 for
    // the marker and 128 - 32 - 24 = 72 for the spotlight.
    DrawMarkers(s, Flipped() ? x + 96 : x + 16, y - 16, spotlight, Flipped() ? x + 72 : x + 32, y - 30,
                kHighlightSide, kHighlightAt);
    AdvanceFrame(kGallopFrames);
}

void HorseActor::DrawWalk(Surface16& s, int32_t camera, bool animate) {
    // Here position is subtracted as it stands, one pixel to a unit, while the camera still counts
    // five.
    int32_t x = 5 * camera - position;
    if (Flipped()) x = 672 - x;
    const int32_t y = 335 - 17 * (lane / 10);
    mainRect.x = x;
    mainRect.y = y;
    DrawFrame(s, mainSheet, frame, kSheetFrameWidth, kSheetFrameHeight, x, y, mainFrame);
    DrawCell(s, CellOf(overlaySheet, frame, kWalkCellWidth, kWalkCellHeight), Flipped() ? x + 62 : x + 42, y - 4,
             kWalkCellWidth, kWalkCellHeight, GetRaceViewPalette(kOverlayPalette));
    DrawMarkers(s, Flipped() ? x + 96 : x + 16, y - 16, false, 0, 0, 0, 0);
    // The actor's own tick moves the legs on every second animated call, beginning with the first
    // after SetMode. With animate false the tick is not counted either.
    if (animate && (++tick & 1)) {
        if (backingOff)
            StepBack(kWalkFrames);
        else
            AdvanceFrame(kWalkFrames);
    }
}

// Uses the frame and pose as they stand and changes neither; DrawSide is the one that steps the
// frame, so an inset drawn after it shows the next one.
void HorseActor::DrawInset(Surface16& s, int32_t camera, int32_t y0, bool spotlight) {
    // Half the side view's scale: camera 1000 and position 990 give 25, or 728 - 25 = 703
    // mirrored, 728 being 800 less the frame's 72.
    int32_t x = 5 * (camera - position) / 2;
    if (Flipped()) x = 728 - x;
    const int32_t y = y0 + 20 - lane / 10;
    insetRect.x = x;
    insetRect.y = y;
    DrawFrame(s, insetSheet, frame, kInsetFrameWidth, kInsetFrameHeight, x, y, insetFrame);
    DrawCell(s, CellOf(insetOverlaySheet, PoseCell(frame, pose), kInsetCellWidth, kInsetCellHeight),
             Flipped() ? x + 30 : x + 6, y + 1, kInsetCellWidth, kInsetCellHeight,
             GetRaceViewPalette(kInsetOverlayPalette));
    DrawMarkers(s, Flipped() ? x + kInsetFrameWidth - 20 : x + 4, y - 20, spotlight, Flipped() ? x + 32 : x + 24,
                y - 16, kInsetHighlightSide, kInsetHighlightAt);
}

void HorseActor::DrawStraight(Surface16& s, int32_t camera, int step) {
    if (step == 0)
        AdvanceFrame(kGallopFrames);
    else if (step == 1)
        StepBack(kGallopFrames);
    const bool mirrored = g_ActorStage.directionSet;   // the straight runs the other way round
    int32_t x = 5 * (camera - position) + 2;
    if (mirrored) x = 672 - x;
    // Lanes count down the screen here, the reverse of the side view: lane 25 gives 46 + 42 = 88.
    const int32_t y = 46 + LaneRows(lane);
    mainRect.x = x;
    mainRect.y = y;
    DrawFrame(s, mainSheet, frame, kSheetFrameWidth, kSheetFrameHeight, x, y, mainFrame);
    DrawCell(s, CellOf(overlaySheet, PoseCell(frame, pose), kGallopCellWidth, kGallopCellHeight),
             mirrored ? x + 56 : x, y - 4, kGallopCellWidth, kGallopCellHeight, GetRaceViewPalette(kOverlayPalette));
    DrawMarkers(s, mirrored ? x + kSheetFrameWidth - 32 : x + 16, y - 16, false, 0, 0, 0, 0);
}

void HorseActor::DrawParadeWalk(Surface16& s, int32_t camera) {
    int32_t x = 5 * camera - position;
    if (Flipped()) x = 672 - x;
    const int32_t y = 46 + LaneRows(lane);
    DrawFrame(s, mainSheet, frame, kSheetFrameWidth, kSheetFrameHeight, x, y, mainFrame);
    const uint16_t* palette = runner < kMaxRunners ? GetRaceViewPalette(kOverlayPalette)
                                                   : g_ActorStage.sprites.leadPonyPalette;
    // The lead pony's palette is null until the sprites provide one; the pony is then drawn
    // without its rider.
    if (palette)
        DrawCell(s, CellOf(overlaySheet, frame, kWalkCellWidth, kWalkCellHeight), Flipped() ? x + 62 : x + 42, y - 4,
                 kWalkCellWidth, kWalkCellHeight, palette);
    AdvanceFrame(kWalkFrames);
}

void HorseActor::DrawParadeCanter(Surface16& s, int32_t camera) {
    int32_t x = 5 * camera - position;
    if (Flipped()) x = 672 - x;
    const int32_t y = 46 + 17 * (lane / 10);
    DrawFrame(s, mainSheet, frame, kSheetFrameWidth, kSheetFrameHeight, x, y, mainFrame);
    // The plain frame number stays within the first eight cells, so the canter shows the jockey of
    // pose 0 whatever pose says.
    DrawCell(s, CellOf(overlaySheet, frame, kGallopCellWidth, kGallopCellHeight), Flipped() ? x + 56 : x, y - 4,
             kGallopCellWidth, kGallopCellHeight, GetRaceViewPalette(kOverlayPalette));
    AdvanceFrame(kGallopFrames);
}

// Unlike the canter, this places a runner between whole lanes and follows pose: frame 3 in pose 1
// takes jockey cell 11.
void HorseActor::DrawParadeGallop(Surface16& s, int32_t camera) {
    int32_t x = 5 * camera - position;
    if (Flipped()) x = 672 - x;
    const int32_t y = 46 + LaneRows(lane);
    DrawFrame(s, mainSheet, frame, kSheetFrameWidth, kSheetFrameHeight, x, y, mainFrame);
    DrawCell(s, CellOf(overlaySheet, PoseCell(frame, pose), kGallopCellWidth, kGallopCellHeight),
             Flipped() ? x + 56 : x, y - 4, kGallopCellWidth, kGallopCellHeight, GetRaceViewPalette(kOverlayPalette));
    AdvanceFrame(kGallopFrames);
}

void HorseActor::DrawCorner(Surface16& s, int32_t cameraDepth, Point pan, int pass) {
    // Cleared before the early returns, so a runner this call does not draw cannot be hit.
    cornerFrame = nullptr;
    mainRect = insetRect = Rect{};
    // With lateCorner clear the depth is 800 further on: position 1200 against camera depth 1000
    // gives 1000, and 200 with it set.
    const int32_t depth = position - cameraDepth + (g_ActorStage.lateCorner ? 0 : 800);
    CornerPlace place;
    if (!CornerPathPoint(depth, lane, Flipped(), place)) return;
    const int32_t bottom = place.y + place.size.h;
    // The bottom edge is taken before panning, so moving the picture does not shift a runner
    // between passes. A bottom of 220 belongs to pass 0 and 221 to pass 1.
    if ((pass == 0 && bottom >= 221) || (pass == 1 && bottom < 221)) return;
    const int32_t x = place.x - pan.x, y = place.y - pan.y, w = place.size.w, h = place.size.h;
    const size_t frameSize = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (!cornerSheet.pixels || cornerSheet.count < place.frameOffset + frameSize) return;
    cornerFrame = cornerSheet.pixels + place.frameOffset;
    mainRect = Rect{x, y, w, h};

    const RaceRunner& r = g_RaceRunners[RunnerSlot()];
    const int colour1 = static_cast<int>(r.GetSilksColour(1)), colour2 = static_cast<int>(r.GetSilksColour(2));
    const int bracket = g_Brackets[RunnerSlot()];
    const uint16_t* own = s.Palette();
    s.SetPalette(GetRaceViewPalette(kCornerCoatPalette + static_cast<int>(coatGroup)));
    if (place.row < kCornerNearRow)
        s.BlitSilks(x, y, w, h, w, cornerFrame, colour1, colour2, bracket);
    else
        s.BlitSilksNear(x, y, w, h, w, cornerFrame, colour1, colour2, bracket);
    s.SetPalette(own);

    // An overlay cell at its place on the frame, mirrored with the picture.
    auto cellAt = [&](int kind, const Picture8& sheet, uint32_t extra, int32_t& cx, int32_t& cy,
                      CornerCell& cell) -> const uint8_t* {
        cell = GetCornerCell(place.row, place.sizeClass, kind);
        if (cell.dx == kCornerNone) return nullptr;
        const size_t bytes = static_cast<size_t>(cell.w) * static_cast<size_t>(cell.h);
        // extra steps over whole cells of the same size, which is how the face marks are reached:
        // group 3 passes 2 and skips two cells.
        const size_t at = cell.offset + extra * bytes;
        if (!sheet.pixels || sheet.count < at + bytes) return nullptr;
        // With x 100, w 60, dx 10 and a cell 20 wide, the cell starts at 110, or at 130 mirrored,
        // ten pixels from the left or the right edge.
        cx = Flipped() ? x + w - cell.dx - cell.w : x + cell.dx;
        cy = y + cell.dy;
        return sheet.pixels + at;
    };
    int32_t cx = 0, cy = 0;
    CornerCell cell;
    const uint16_t* overlayPalette = GetRaceViewPalette(kCornerOverlayPalette);
    const uint16_t* markPalette = GetRaceViewPalette(kCornerMarkPalette + place.sizeClass);
    if (place.row >= kCornerExtrasRow) {
        if (const uint8_t* dust = cellAt(kCornerCellExtras, g_ActorStage.sprites.cornerExtras, 0, cx, cy, cell))
            DrawCell(s, dust, cx, cy, cell.w, cell.h, overlayPalette);
    }
    const uint32_t gear = r.GetOrder2();
    // Gear takes the place of the leg marks, which are looked up just for runners without it.
    if (gear != 0) {
        if (const uint8_t* g = cellAt(kCornerCellGear, overlaySheet, 0, cx, cy, cell)) {
            s.SetPalette(overlayPalette);
            s.BlitRamped(cx, cy, cell.w, cell.h, cell.w, g, 8, static_cast<int>(gear) - 1);
            s.SetPalette(own);
        }
    } else if (coatGroup != 0) {
        for (uint32_t leg = 0; leg < 4; ++leg) {
            if (!r.GetLegMark(leg)) continue;
            if (const uint8_t* m = cellAt(kCornerCellLeg1 + static_cast<int>(leg), overlaySheet, 0, cx, cy, cell))
                DrawCell(s, m, cx, cy, cell.w, cell.h, markPalette);
        }
    }
    const uint32_t face = r.GetFaceMarkGroup();
    // Face marks are drawn with or without gear. Coat group 0 gets neither leg nor face marks, and
    // the upper bound keeps face - 1 within the stored groups.
    if (coatGroup != 0 && face >= 1 && face <= static_cast<uint32_t>(kCornerFaceGroups)) {
        if (const uint8_t* m = cellAt(kCornerCellFace, overlaySheet, face - 1, cx, cy, cell))
            DrawCell(s, m, cx, cy, cell.w, cell.h, markPalette);
    }
}

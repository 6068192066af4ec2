// The race view's test sprites: a horse drawn from ellipses and strokes, a rider in the silks
// ramps, and the corner's frames and cells at every size of the corner tables.
#include "tests/race/sprite_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "framework/surface.h"
#include "race/corner_path.h"
#include "race/race_view_palettes.h"
#include "race/runner_source.h"
#include "race/sprite_strips.h"

namespace race_fixture {

namespace {

// Draws horses, riders, corner frames and scenery from simple shapes, as palette indices or 16-bit
// pixels. SpriteSet::Paint reads the runners and brackets from globals, so those must be filled
// first; it paints 8-bit pictures through Canvas, converts the horse sheets to 16 bits through a
// coat palette and recolours the riders' silks. Lend then hands the buffers to the global actor
// stage, so it has to follow Paint, and the set must outlive that use. The tile painters at the
// end stand apart: they take a size and return a filled vector.
constexpr double kPi = 3.14159265358979323846;

// An 8-bit picture to paint on: (x, y) outside it is left alone.
struct Canvas {
    // The pixels are borrowed and must hold w * h bytes, stored row after row without padding.
    int w, h;
    uint8_t* px;
    void Put(int x, int y, int v) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[y * w + x] = static_cast<uint8_t>(v);
    }
    // The callback gets the height inside the ellipse, about -1 at the top to 1 at the bottom, so
    // a shade can change from row to row but not along a row.
    void Ellipse(double cx, double cy, double rx, double ry, const std::function<int(double dy)>& index) {
        // A zero radius would divide by zero below.
        if (rx <= 0 || ry <= 0) return;
        // The box is a pixel wider than the ellipse on each side because the casts cut off
        // fractions; the distance test decides what is painted, and Put clips the rest.
        for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                // Pixels are tested at their centres: with cx 2 and rx 1, pixels 1 and 2 lie at
                // -0.5 and 0.5 and are inside, while pixel 0 lies at -1.5 and is not.
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, index(dy));
            }
    }
    void Stroke(double x0, double y0, double x1, double y1, double thick, int index) {
        // Two stamps per pixel of the longer axis leave no gaps, and the + 1 keeps the divisor
        // above zero for a stroke without length. A stroke 10 pixels long gets 21 steps, about
        // 0.48 apart.
        int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2) + 1;
        for (int i = 0; i <= steps; ++i) {
            double x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            Ellipse(x, y, thick / 2, thick / 2, [index](double) { return index; });
        }
    }
};

// A shade of a run: light at the top (dy -1) to dark at the bottom (dy 1).
int RunShade(PaletteRun run, double dy, double light = 0.8) {
    // With the default light the top gives 1.15, clamped to 1, and the bottom 0.45. In a run of 8
    // that is first + 7 down to first + 3, so the result stays inside the run for any dy.
    double t = std::clamp(light - 0.35 * dy, 0.0, 1.0);
    return run.first + static_cast<int>(t * (run.count - 1) + 0.5);
}

// A horse seen from the side, facing left, in a w x h frame scaled from 128 x 80; `phase` 0-1
// turns the legs, `stride` is how far they swing.
void PaintSideHorse(Canvas c, double phase, double stride) {
    // The scale comes from the width alone, so the height must keep the 128 x 80 proportion: a 72
    // x 45 frame gives 0.5625, and 80 * 0.5625 is 45.
    const double s = c.w / 128.0;
    // The swing is in units of the 128-wide picture: 0 at phase 0, the full stride at phase 0.25
    // and its opposite at 0.75.
    const double swing = std::sin(phase * 2 * kPi) * stride;
    c.Ellipse(70 * s, 76 * s, 34 * s, 3 * s, [](double) { return kCoatShadow.first + 1; });
    // The top of a leg stays fixed at height 46 and the hoof moves sideways by `sw`, so the leg
    // pivots under the body.
    auto leg = [&](double x, double sw) {
        c.Stroke(x * s, 46 * s, (x + sw) * s, 72 * s, 4.5 * s, RunShade(kCoatBody, 0.6));
        c.Ellipse((x + sw) * s, 73 * s, 2.5 * s, 2 * s, [](double) { return kCoatHoof.first; });
    };
    // Later shapes cover earlier ones. These two legs come before the body, which hides their
    // tops; the pair at 94 and 58 comes after it and stands in front. The legs at 88 and 58 swing
    // together, against those at 52 and 94.
    leg(88, -swing);
    leg(52, swing);
    c.Stroke(99 * s, 32 * s, 113 * s, 52 * s, 4 * s, kCoatMane.first + 3);
    c.Ellipse(70 * s, 38 * s, 31 * s, 13 * s, [](double dy) { return RunShade(kCoatBody, dy); });
    leg(94, swing * 0.8);
    leg(58, -swing * 0.8);
    c.Stroke(48 * s, 34 * s, 31 * s, 17 * s, 10 * s, RunShade(kCoatBody, -0.2));
    c.Stroke(46 * s, 27 * s, 33 * s, 12 * s, 3 * s, kCoatMane.first + 4);
    c.Ellipse(23 * s, 20 * s, 11 * s, 6 * s, [](double dy) { return RunShade(kCoatBody, dy); });
    // Adding 1 moves dy to the range 0 to 2, so the shade falls from 0.8 to 0.1 and the muzzle
    // ends darker than the head beside it.
    c.Ellipse(14 * s, 23 * s, 5 * s, 4 * s, [](double dy) { return RunShade(kCoatBody, dy + 1); });
    c.Put(static_cast<int>(20 * s), static_cast<int>(17 * s), kCoatHoof.first);
    c.Stroke(31 * s, 13 * s, 33 * s, 8 * s, 2.5 * s, RunShade(kCoatBody, 0));
    c.Ellipse(72 * s, 38 * s, 7 * s, 5 * s, [](double dy) { return RunShade(kCoatCloth, dy); });
}

// The rider of a side view, facing left, in the silks ramps of `jacket`, `sleeves` and `cap`
// (ramp kinds); its hips at (hx, hy) of the cell.
void PaintRider(Canvas c, double hx, double hy, double s, int jacket, int sleeves, int cap, PaletteRun skin,
                PaletteRun breeches, PaletteRun boots) {
    // Picks a colour of a silks ramp by height. In a ramp of 8 colours, dy -1 gives 7, dy 0 gives
    // 5 and dy 1 gives 2. The clamp matters for the cap, whose dy is shifted by -0.5 and would
    // otherwise reach 9.
    auto ramp = [](int kind, double dy) {
        const int n = GetRampLength(kind) + 1;
        return GetRampBase(kind) + std::clamp(static_cast<int>((0.7 - 0.35 * dy) * (n - 1) + 0.5), 0, n - 1);
    };
    // The hips are scaled together with the offsets, so hx and hy are in unscaled units: 24 at a
    // scale of 0.85 lands at 20.4 in the cell.
    c.Stroke(hx * s, hy * s, (hx - 7) * s, (hy + 6) * s, 4.5 * s, breeches.first + 2);
    c.Stroke((hx - 7) * s, (hy + 6) * s, (hx - 3) * s, (hy + 13) * s, 3.5 * s, boots.first + 1);
    c.Ellipse(hx * s, hy * s, 5.5 * s, 4.5 * s, [&](double dy) { return RunShade(breeches, dy); });
    c.Ellipse((hx - 7) * s, (hy - 8) * s, 9 * s, 6.5 * s, [&](double dy) { return ramp(jacket, dy); });
    c.Stroke((hx - 11) * s, (hy - 11) * s, (hx - 20) * s, (hy - 2) * s, 3.5 * s, ramp(sleeves, -0.2));
    c.Ellipse((hx - 20) * s, (hy - 2) * s, 1.8 * s, 1.8 * s, [&](double) { return skin.first + 2; });
    c.Ellipse((hx - 16) * s, (hy - 15) * s, 4 * s, 4 * s, [&](double dy) { return RunShade(skin, dy); });
    c.Ellipse((hx - 16) * s, (hy - 17) * s, 5 * s, 3 * s, [&](double dy) { return ramp(cap, dy - 0.5); });
}

// Mirrors a cell painted for the left-facing picture into the cell of the right-facing one: the
// two cells sit `shift` pixels apart on the mirrored sheet.
std::vector<uint8_t> Mirrored(const std::vector<uint8_t>& left, int w, int h, int shift) {
    // Pixels whose source column falls outside the cell keep this 0.
    std::vector<uint8_t> out(left.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With a shift of w - 1 this is a plain mirror: in a 24-wide cell with shift 23,
            // column 0 takes column 23. A smaller shift moves the picture left and leaves columns
            // on the right empty.
            int from = shift - x;
            if (from >= 0 && from < w) out[y * w + x] = left[y * w + from];
        }
    return out;
}

std::vector<uint8_t> MirroredFrame(const std::vector<uint8_t>& left, int w, int h) { return Mirrored(left, w, h, w - 1); }

// Frames of a sheet as 16-bit pixels through a coat palette.
void AppendConverted(std::vector<uint16_t>& sheet, const std::vector<uint8_t>& frame, int w, int h,
                     const uint16_t* palette) {
    // The old size is where the new frame starts. The data pointer may be taken only after the
    // resize, which can move the buffer.
    size_t at = sheet.size();
    sheet.resize(at + frame.size());
    Surface16 s;
    // The surface draws straight into the tail of the sheet, so no copy back is needed.
    s.Init(w, h, Surface16::kTopDown16, sheet.data() + at);
    s.SetPalette(palette);
    s.Blit8(0, 0, w, h, w, frame.data());
}

// Stacks the frames one after another. The phase is f / frames, so the last frame stops short of a
// full turn and the cycle loops without showing one pose twice: 8 frames end at 0.875.
std::vector<uint16_t> HorseSheet(int frames, int w, int h, double stride, bool faceLeft, const uint16_t* palette) {
    std::vector<uint16_t> sheet;
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h, 0);
        PaintSideHorse(Canvas{w, h, px.data()}, static_cast<double>(f) / frames, stride);
        // The horse is painted facing left in either case and flipped afterwards, while it is
        // still 8-bit.
        AppendConverted(sheet, faceLeft ? px : MirroredFrame(px, w, h), w, h, palette);
    }
    return sheet;
}

// Jockey cells: two poses of `frames` each (or one), rider painted left-facing and mirrored for
// the other way with the cells' offsets on the sheet.
std::vector<uint8_t> RiderCells(int frames, int poses, int w, int h, double hx, double hy, double s, bool faceLeft,
                                int shift, const int kinds[3]) {
    // Cells are stored pose by pose, so frame f of a pose is cell pose * frames + f.
    std::vector<uint8_t> out;
    for (int pose = 0; pose < poses; ++pose)
        for (int f = 0; f < frames; ++f) {
            std::vector<uint8_t> cell(static_cast<size_t>(w) * h, 0);
            // The rider moves up and down by 1.2 units over the cycle, and the second pose sits 3
            // units higher, since y grows downwards.
            double bob = std::sin(f * 2 * kPi / frames) * 1.2 + (pose ? -3 : 0);
            PaintRider(Canvas{w, h, cell.data()}, hx, hy + bob, s, kinds[0], kinds[1], kinds[2], kOverlaySkin, kOverlayBreeches,
                       kOverlayBoots);
            if (!faceLeft) cell = Mirrored(cell, w, h, shift);
            out.insert(out.end(), cell.begin(), cell.end());
        }
    return out;
}

// A corner frame: horse and rider seen from ahead, their silks in the near ramps (kinds 4, 5 and
// 7, first three steps) or the far pairs.
void PaintCornerFrame(Canvas c, bool near) {
    const double w = c.w, h = c.h;
    auto silk = [near](int part, double dy) {   // part 0 jacket, 1 sleeves, 2 cap
        // The far silks are pairs of a light and a dark colour in the order cap, jacket, sleeves:
        // part 0 gives offset 2, part 1 gives 4 and part 2 gives 0, with 1 added below dy 0.2.
        if (!near) return kSilkPairFirst + 2 * ((part + 1) % 3) + (dy > 0.2 ? 1 : 0);
        const int kinds[3] = {4, 5, 7};
        // The near ramps go from step 2 at the top (2.7 cut off) through 1 in the middle to 0 at
        // the bottom.
        return GetRampBase(kinds[part]) + std::clamp(static_cast<int>(1.2 - dy * 1.5), 0, kCornerSilkSteps - 1);
    };
    // Here and below, the extra 0.5 and the minimum stroke of 1 pixel keep parts from vanishing in
    // the smallest frames, where a bare percentage of the size may be below a pixel.
    c.Ellipse(w / 2, h * 0.97, w * 0.45, h * 0.03 + 0.5, [](double) { return kCoatShadow.first + 1; });
    // The legs stand at 0.28, 0.43, 0.58 and 0.73 of the width, their feet leaning left and right
    // in turn.
    for (int k = 0; k < 4; ++k) {
        double x = w * (0.28 + 0.15 * k);
        c.Stroke(x, h * 0.62, x + (k % 2 ? 1 : -1) * w * 0.04, h * 0.93, std::max(1.0, w * 0.09), RunShade(kCoatBody, 0.7));
    }
    c.Ellipse(w / 2, h * 0.58, w * 0.42, h * 0.17, [](double dy) { return RunShade(kCoatBody, dy); });
    c.Ellipse(w / 2, h * 0.36, w * 0.17, h * 0.14, [](double dy) { return RunShade(kCoatBody, dy - 0.2); });
    c.Ellipse(w / 2, h * 0.30, w * 0.06 + 0.5, h * 0.1, [](double) { return kCoatWhite.first + 6; });
    // The jacket goes over the head and its white stripe; the face and then the cap follow, each
    // over the one before.
    c.Ellipse(w / 2, h * 0.24, w * 0.3, h * 0.1, [&](double dy) { return silk(0, dy); });
    c.Stroke(w * 0.22, h * 0.22, w * 0.3, h * 0.32, std::max(1.0, w * 0.1), silk(1, 0));
    c.Stroke(w * 0.78, h * 0.22, w * 0.7, h * 0.32, std::max(1.0, w * 0.1), silk(1, 0));
    c.Ellipse(w / 2, h * 0.1, w * 0.13, h * 0.05 + 0.5, [](double dy) { return RunShade(kCoatRiderSkin, dy); });
    c.Ellipse(w / 2, h * 0.07, w * 0.15, h * 0.04 + 0.5, [&](double dy) { return silk(2, dy); });
}

void PaintCornerCell(Canvas c, int kind) {
    switch (kind) {
    case kCornerCellExtras:   // dust thrown up behind the hooves
        // The specks come from fixed arithmetic and not from a random source, so a cell of the
        // same size looks the same on each run. A cell of fewer than 6 pixels gets none.
        for (int i = 0; i < c.w * c.h / 6; ++i)
            c.Put((i * 37) % c.w, (i * 11 + i / 3) % c.h, kOverlayGrey.first + (i % 3));
        break;
    case kCornerCellGear:     // a hood over the head in the gear ramp
        // The index runs from 7 at the top through 4 to 1 at the bottom.
        c.Ellipse(c.w / 2.0, c.h / 2.0, c.w / 2.0, c.h / 2.0, [](double dy) {
            return GetRampBase(8) + std::clamp(static_cast<int>(4 - dy * 3), 0, 7);
        });
        break;
    default:                  // white markings
        c.Ellipse(c.w / 2.0, c.h / 2.0, c.w / 2.5, c.h / 2.0, [](double dy) { return RunShade(kOverlayWhite, dy, 0.9); });
        break;
    }
}

}  // namespace

// `count` is capped at the runner array. Runners past it are not touched and keep whatever an
// earlier call painted.
void SpriteSet::Paint(uint32_t count, bool directionSet) {
    // The ramp kinds stand in the order jacket, sleeves, cap that RiderCells expects.
    const int gallopKinds[3] = {2, 3, 9};
    const int insetKinds[3] = {0, 1, 12};
    for (uint32_t i = 0; i < count && i < kMaxRunners; ++i) {
        const RaceRunner& r = g_RaceRunners[i];
        // There are five side and inset coat palettes to choose from here, so higher groups share
        // the last one.
        const uint32_t group = std::min<uint32_t>(r.GetCoatGroup(), 4);
        const uint16_t* side = GetRaceViewPalette(kSideCoatPalette + static_cast<int>(group));
        Runner& own = runners[i];
        // The walk and straight sheets face one way, the gallop and inset sheets the other.
        own.walk = HorseSheet(kWalkFrames, 128, 80, 6, !directionSet, side);
        own.gallop = HorseSheet(kGallopFrames, 128, 80, 14, directionSet, side);
        own.straight = HorseSheet(kGallopFrames, 128, 80, 14, !directionSet, side);
        own.inset = HorseSheet(kGallopFrames, 72, 45, 14, directionSet,
                               GetRaceViewPalette(kInsetCoatPalette + static_cast<int>(group)));
        own.walkJockey = RiderCells(kWalkFrames, 1, 24, 44, 24, 24, 0.85, directionSet, 23, gallopKinds);
        own.gallopJockey = RiderCells(kGallopFrames, 2, 72, 50, 68, 26, 1.0, directionSet, 71, gallopKinds);
        own.straightJockey = RiderCells(kGallopFrames, 2, 72, 50, 68, 26, 1.0, !directionSet, 71, gallopKinds);
        own.insetJockey = RiderCells(kGallopFrames, 2, 36, 24, 68, 26, 0.56, directionSet, 35, insetKinds);
        const int c1 = static_cast<int>(r.GetSilksColour(1)), c2 = static_cast<int>(r.GetSilksColour(2));
        // Riders are painted in the ramp indices first and recoloured in place here. The inset
        // strip uses other ramp kinds and therefore has its own remap below.
        for (auto* strip : {&own.walkJockey, &own.gallopJockey, &own.straightJockey})
            RemapSilkColours(strip->data(), strip->size(), c1, c2, g_Brackets[i]);
        RemapSilkColoursSmall(own.insetJockey.data(), own.insetJockey.size(), c1, c2, g_Brackets[i]);
    }
    // The corner: every frame of the tables in every coat group (the frames are the same shapes;
    // the coat palettes colour them), the overlay cells and the dust.
    std::vector<uint8_t> corner(GetCornerSheetBytes(), 0);
    cornerOverlay.assign(GetCornerOverlayBytes(), 0);
    cornerExtras.assign(GetCornerExtrasBytes(), 0);
    for (int row = 0; row < kCornerRows; ++row)
        for (int cls = 0; cls < kCornerClasses; ++cls) {
            // A size of zero marks a row and class without a frame, which has no cells to paint
            // either.
            CornerSize size = GetCornerFrameSize(row, cls);
            if (!size.w || !size.h) continue;
            PaintCornerFrame(Canvas{size.w, size.h, corner.data() + GetCornerFrameOffset(row, cls)}, row >= kCornerNearRow);
            for (int kind = 0; kind < kCornerCellKinds; ++kind) {
                CornerCell cell = GetCornerCell(row, cls, kind);
                if (cell.dx == kCornerNone) continue;
                std::vector<uint8_t>& sheet = kind == kCornerCellExtras ? cornerExtras : cornerOverlay;
                // Face cells are stored once per group, back to back: for a cell of 10 x 8 the
                // third copy starts 160 bytes after the cell's offset.
                const int copies = kind == kCornerCellFace ? kCornerFaceGroups : 1;
                for (int k = 0; k < copies; ++k)
                    PaintCornerCell(Canvas{cell.w, cell.h, sheet.data() + cell.offset + k * cell.w * cell.h}, kind);
            }
        }
    if (!directionSet) {   // the sheets of the other direction hold the mirrored pictures
        // Table entries may share an offset. Flipping one twice would restore it, so each offset
        // is flipped once; the size test comes first, so an entry without a frame cannot claim an
        // offset.
        std::set<uint32_t> mirrored;
        for (int row = 0; row < kCornerRows; ++row)
            for (int cls = 0; cls < kCornerClasses; ++cls) {
                CornerSize size = GetCornerFrameSize(row, cls);
                if (!size.w || !size.h || !mirrored.insert(GetCornerFrameOffset(row, cls)).second) continue;
                uint8_t* f = corner.data() + GetCornerFrameOffset(row, cls);
                for (int y = 0; y < size.h; ++y) std::reverse(f + y * size.w, f + (y + 1) * size.w);
            }
    }
    // The copies must be taken after the flip above, or they would hold unmirrored frames.
    for (auto& sheet : cornerSheets) sheet = corner;
    smallSprites.assign(kSmallSpritesUsed, 0);
    for (int f = 0; f < 4; ++f) {   // the player marker: a pointer that bobs
        Canvas c{kMarkerSide, kMarkerSide, smallSprites.data() + kMarkerAt + f * 256};
        // The pointer narrows from 16 pixels in the top row to 8 in the tenth, and the odd frames
        // sit one pixel lower.
        for (int y = 0; y < 10; ++y)
            for (int x = y / 2; x < 16 - y / 2; ++x) c.Put(x, y + (f % 2), kSpriteMarker.first + (y < 5 ? 3 : 1));
    }
    for (int f = 0; f < 5; ++f) {   // the highlights: rings that pulse
        for (int side : {kHighlightSide, kInsetHighlightSide}) {
            uint32_t at = (side == kHighlightSide ? kHighlightAt : kInsetHighlightAt) + f * side * side;
            Canvas c{side, side, smallSprites.data() + at};
            // The radius shrinks by 0, 1, 2, 0 and 1 pixels over the five frames.
            double r = side / 2.0 - 1 - (f % 3);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    double d = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0);
                    if (std::abs(d - r) < 1.0) c.Put(x, y, kSpriteGlow.first + 2);
                }
        }
    }
}

// The stage receives pointers into this set's vectors, so painting again calls for lending again.
void SpriteSet::Lend() const {
    RaceSprites& s = g_ActorStage.sprites;
    // The reset drops whatever an earlier set had lent.
    s = RaceSprites{};
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        const Runner& own = runners[i];
        RunnerSprites& to = s.runners[i];
        to.walk = Picture16{own.walk.data(), own.walk.size()};
        to.gallop = Picture16{own.gallop.data(), own.gallop.size()};
        to.straight = Picture16{own.straight.data(), own.straight.size()};
        to.inset = Picture16{own.inset.data(), own.inset.size()};
        to.walkJockey = Picture8{own.walkJockey.data(), own.walkJockey.size()};
        to.gallopJockey = Picture8{own.gallopJockey.data(), own.gallopJockey.size()};
        to.insetJockey = Picture8{own.insetJockey.data(), own.insetJockey.size()};
        to.straightJockey = Picture8{own.straightJockey.data(), own.straightJockey.size()};
    }
    for (int g = 0; g < 5; ++g) s.cornerSheets[g] = Picture8{cornerSheets[g].data(), cornerSheets[g].size()};
    s.cornerOverlay = Picture8{cornerOverlay.data(), cornerOverlay.size()};
    s.cornerExtras = Picture8{cornerExtras.data(), cornerExtras.size()};
    s.smallSprites = Picture8{smallSprites.data(), smallSprites.size()};
}

// ---- Scenery tiles -------------------------------------------------------------------------------

namespace {
// Packs five bits per channel; each value must be 0 to 31, as a larger one would spill into the
// next channel. White is 0x7FFF.
uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }
}  // namespace

std::vector<uint16_t> PaintFarTile(int32_t w, int32_t h) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The waves make one and three full turns over the width, so the hill line meets
            // itself where tiles join. For a height of 100 it stays between 38 and 72.
            double hill = h * 0.55 + std::sin(x * 2 * kPi / w) * h * 0.12 + std::sin(x * 6 * kPi / w) * h * 0.05;
            bool tree = y > hill - 3 && (x * 7) % 23 < 5 && y > h * 0.5;
            // The sky test comes first, so a tree shows only from the hill line down.
            px[y * w + x] = y < hill ? Rgb(14 + y * 8 / h, 21 + y * 6 / h, 30) : (tree ? Rgb(5, 12, 5) : Rgb(9, 17 + (y % 3), 10));
        }
    return px;
}

std::vector<uint16_t> PaintRailTile(int32_t w, int32_t h) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For a height of 90 the rail fills rows 30 to 32, and posts 3 pixels wide, 40 apart,
            // run on down to row 59.
            bool rail = (y >= h / 3 && y < h / 3 + 3) || ((x % 40) < 3 && y >= h / 3 && y < h * 2 / 3);
            px[y * w + x] = rail ? Rgb(31, 31, 31) : Rgb(8, 19 + ((x + y) % 5 == 0), 6);
        }
    return px;
}

std::vector<uint16_t> PaintGroundTile(int32_t w, int32_t h) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Light and dark patches of 25 x 60 alternate in both directions.
            bool stripe = (x / 25 + y / 60) % 2 == 0;
            px[y * w + x] = stripe ? Rgb(9, 20, 7) : Rgb(8, 18, 6);
        }
    return px;
}

std::vector<uint8_t> PaintStandTile(int32_t w, int32_t h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 0);
    for (int y = 2; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blocks of 3 x 3 pixels take values 0 to 10 along diagonals; 0 to 7 become crowd in
            // eight colour steps and 8 to 10 the bare stand.
            int seat = (x / 3 + y / 3) % 11;
            px[y * w + x] = static_cast<uint8_t>(y < 4 ? kSceneryRoof.first + 10
                                                       : (seat < 8 ? kSceneryCrowd.first + 8 * seat + 4 + (y % 2)
                                                                   : kSceneryStand.first + 12));
        }
    return px;
}

std::vector<uint16_t> PaintPathPictures(int32_t w, int32_t h) {
    std::vector<uint16_t> px;
    const uint16_t ground[6] = {Rgb(9, 20, 7), Rgb(10, 21, 8), Rgb(8, 19, 7), Rgb(20, 20, 21), Rgb(22, 22, 23), Rgb(20, 20, 21)};
    for (int k = 0; k < kPathPictures; ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Sky above and grass below are the base; the tests that follow overwrite it, the
                // rail last so that it stays on top.
                uint16_t c = y < h / 2 ? Rgb(15, 22, 30) : ground[0];
                if (k >= 3 && y < h / 2 && y > h / 8) c = (x % 6 < 4) ? ground[k] : Rgb(12, 12, 14);   // grandstand
                if (k == 1 && y < h / 2 && y > h / 4 && (x % 50) < 20) c = Rgb(5, 13, 5);               // trees
                if (k == 2 && y < h / 2 && y > h / 3 && (x % 100) < 60) c = Rgb(12, 18, 12);           // hedge
                if (y == h * 3 / 4 || (y > h / 2 && x % 100 == 0)) c = Rgb(31, 31, 31);                 // rail
                // Appending in this loop order puts picture k at k * w * h, rows from the top.
                px.push_back(c);
            }
    return px;
}

}  // namespace race_fixture

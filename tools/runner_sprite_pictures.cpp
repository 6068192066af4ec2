// The runner sprites, painted as 8-bit pictures in the index runs of the race view's palettes.
// Every horse is painted twice: once in colours, once as a map of which part owns each pixel, so
// that the gear and the marks are cut from exactly the pixels of the legs and the head they cover.
#include "tools/runner_sprite_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "framework/surface.h"
#include "race/corner_path.h"
#include "race/course_scenery.h"
#include "race/race_view_palettes.h"
#include "race/runner_sprites.h"

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- An 8-bit canvas -------------------------------------------------------------------------------

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
    uint8_t At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[static_cast<size_t>(y) * w + x] : 0; }
    void Put(int x, int y, int v) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(v);
    }
    // An ellipse; index(dx, dy) with dx, dy from -1 to 1 across it.
    template <typename F>
    void Ellipse(double cx, double cy, double rx, double ry, F index) {
        if (rx <= 0 || ry <= 0) return;
        for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
            for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, index(dx, dy));
            }
    }
    // A tapered stroke from (x0, y0) radius r0 to (x1, y1) radius r1; index(t, side) with t 0-1
    // along it and side -1 to 1 across it (-1 on the left of the way from the start).
    template <typename F>
    void Capsule(double x0, double y0, double x1, double y1, double r0, double r1, F index) {
        const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-9);
        const double r = std::max(r0, r1);
        for (int y = static_cast<int>(std::floor(std::min(y0, y1) - r)); y <= static_cast<int>(std::ceil(std::max(y0, y1) + r)); ++y)
            for (int x = static_cast<int>(std::floor(std::min(x0, x1) - r)); x <= static_cast<int>(std::ceil(std::max(x0, x1) + r)); ++x) {
                const double px0 = x + 0.5 - x0, py0 = y + 0.5 - y0;
                const double t = std::clamp((px0 * dx + py0 * dy) / len2, 0.0, 1.0);
                const double ex = px0 - t * dx, ey = py0 - t * dy;
                const double rad = r0 + (r1 - r0) * t;
                const double d2 = ex * ex + ey * ey;
                if (d2 > rad * rad) continue;
                const double cross = (dx * py0 - dy * px0) / std::sqrt(len2);
                Put(x, y, index(t, std::clamp(cross / std::max(rad, 0.5), -1.0, 1.0)));
            }
    }
    void Mirror() {
        for (int y = 0; y < h; ++y) std::reverse(px.begin() + static_cast<ptrdiff_t>(y) * w, px.begin() + static_cast<ptrdiff_t>(y + 1) * w);
    }
    // The w x h piece at (x, y); outside the canvas 0.
    std::vector<uint8_t> Crop(int x, int y, int cw, int ch) const {
        std::vector<uint8_t> out(static_cast<size_t>(std::max(cw, 0)) * std::max(ch, 0), 0);
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < cw; ++i) out[static_cast<size_t>(j) * cw + i] = At(x + i, y + j);
        return out;
    }
};

// A shade of a run: `light` 0 the darkest step, 1 the lightest.
int Shade(PaletteRun run, double light) {
    return run.first + static_cast<int>(std::clamp(light, 0.0, 1.0) * (run.count - 1) + 0.5);
}
// A shade of a ramp kind (its base .. base + length).
int RampShade(int kind, double light) {
    return GetRampBase(kind) + static_cast<int>(std::clamp(light, 0.0, 1.0) * GetRampLength(kind) + 0.5);
}
// Light from above: dy -1 at the top of a part to 1 at its bottom.
double TopLight(double dy, double base = 0.7) { return base - 0.35 * dy; }

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
void Place(std::vector<uint8_t>& out, size_t at, const std::vector<uint8_t>& bytes) {
    if (at + bytes.size() > out.size()) out.resize(at + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<ptrdiff_t>(at));
}

// ---- The horse --------------------------------------------------------------------------------------

struct Leg {
    double hx, hy, kx, ky, fx, fy;   // hip (or shoulder), knee (or hock), hoof
};
// A horse facing left in a 128 x 80 frame.
struct Pose {
    double bx, by;               // middle of the barrel
    double withersX, withersY;
    double pollX, pollY, noseX, noseY;
    Leg legs[4];                 // near fore, far fore, near hind, far hind
    double tailX, tailY, tailEndX, tailEndY;
    bool gallop;
};

// Parts of the owner map.
enum Part : uint8_t {
    kPartNone = 0,
    kPartBody,
    kPartNeck,
    kPartHead,
    kPartEar,
    kPartMane,
    kPartUpperLeg = 10,   // + leg
    kPartLowerLeg = 14,   // + leg
    kPartHoof = 18,       // + leg
};

enum Gait : int { kGaitWalk = 0, kGaitGallop = 3 };   // walk variants 0-2, then the gallop

Pose PoseOf(int gait, int frame) {
    Pose p{};
    if (gait < kGaitGallop) {
        const int v = gait;
        const double t = frame / 12.0;
        const double bob = (v == 2 ? 1.4 : 0.8) * std::sin(4 * kPi * t);
        const double toss = v == 2 ? 1.2 * std::sin(2 * kPi * 2 * t) : 0;
        p.bx = 72;
        p.by = 44 + bob;
        p.withersX = 50;
        p.withersY = 36 + bob;
        // The calm walk carries its head low, the lively one higher and the fretful one high, where
        // the walk records put the gear of the head.
        static const double kPoll[3][2] = {{23, 33}, {21, 17}, {24, 10}}, kNose[3][2] = {{14, 51}, {12, 35}, {13, 29}};
        p.pollX = kPoll[v][0];
        p.pollY = kPoll[v][1] + bob * 0.5 + toss;
        p.noseX = kNose[v][0];
        p.noseY = kNose[v][1] + bob * 0.5 + toss;
        const double swing = v == 0 ? 4 : (v == 1 ? 4.5 : 3.5), lift = v == 0 ? 3 : (v == 1 ? 4 : 5);
        const double base[4] = {44, 51, 86, 93}, offset[4] = {0.25, 0.75, 0.0, 0.5};
        for (int k = 0; k < 4; ++k) {
            const double a = 2 * kPi * (t + offset[k]);
            Leg& l = p.legs[k];
            l.hx = base[k] + (k < 2 ? 2 : 0);
            l.hy = (k < 2 ? 50 : 48) + bob;
            l.fx = base[k] - swing * std::sin(a);
            l.fy = 77 - lift * std::max(0.0, std::cos(a));
            l.kx = (l.hx + l.fx) / 2 + (k < 2 ? -1.5 : 2.0) * std::max(0.0, std::cos(a));
            l.ky = (l.hy + l.fy) / 2 + 1;
        }
        p.tailX = 103;
        p.tailY = 40 + bob;
        p.tailEndX = 112 + 1.5 * std::sin(2 * kPi * t);
        p.tailEndY = 62;
        p.gallop = false;
        return p;
    }
    const double t = frame / 8.0;
    const double bob = 1.5 * std::sin(2 * kPi * t);
    p.bx = 68;
    p.by = 38 + bob;
    p.withersX = 46;
    p.withersY = 30 + bob;
    p.pollX = 26;
    p.pollY = 19 + bob - 1.5 * std::sin(2 * kPi * t);
    p.noseX = 10;
    p.noseY = 28 + bob - 2 * std::sin(2 * kPi * t);
    const double hip[4] = {40, 48, 92, 100}, offset[4] = {0.45, 0.57, 0.0, 0.12};
    for (int k = 0; k < 4; ++k) {
        const double a = 2 * kPi * (t + offset[k]);
        Leg& l = p.legs[k];
        l.hx = hip[k];
        l.hy = (k < 2 ? 44 : 42) + bob;
        if (k < 2) {
            l.fx = hip[k] - 6 - 14 * std::cos(a);
            l.fy = 76 - 9 * std::max(0.0, std::sin(a));
            l.kx = (l.hx + l.fx) / 2 - 4 * std::max(0.0, std::sin(a));
        } else {
            l.fx = hip[k] + 2 - 13 * std::cos(a);
            l.fy = 76 - 8 * std::max(0.0, std::sin(a));
            l.kx = (l.hx + l.fx) / 2 + 5;
        }
        l.ky = (l.hy + l.fy) / 2 + 1;
    }
    p.tailX = 100;
    p.tailY = 34 + bob;
    p.tailEndX = 122;
    p.tailEndY = 40 + 2 * std::sin(2 * kPi * t);
    p.gallop = true;
    return p;
}

// Paints a horse scaled by s; with `owners` the parts instead of the colours.
void PaintHorse(Canvas& c, const Pose& p, double s, bool owners) {
    auto col = [owners](Part part, int colour) { return owners ? static_cast<int>(part) : colour; };
    c.Ellipse(p.bx * s, 77.5 * s, 38 * s, 2.5 * s, [&](double, double) { return owners ? 0 : kCoatShadow.first + 1; });
    auto leg = [&](int k, bool far) {
        const Leg& l = p.legs[k];
        const double dim = far ? -0.25 : 0;
        c.Capsule(l.hx * s, l.hy * s, l.kx * s, l.ky * s, 4.2 * s, 2.6 * s, [&](double, double side) {
            return col(static_cast<Part>(kPartUpperLeg + k), Shade(kCoatBody, 0.55 + dim - 0.2 * side));
        });
        c.Capsule(l.kx * s, l.ky * s, l.fx * s, (l.fy - 1.5) * s, 2.4 * s, 1.8 * s, [&](double, double side) {
            return col(static_cast<Part>(kPartLowerLeg + k), Shade(kCoatBody, 0.5 + dim - 0.2 * side));
        });
        c.Ellipse((l.fx - 0.5) * s, (l.fy - 0.5) * s, 2.4 * s, 1.7 * s, [&](double, double dy) {
            return col(static_cast<Part>(kPartHoof + k), Shade(kCoatHoof, 0.6 - 0.3 * dy + dim));
        });
    };
    leg(1, true);
    leg(3, true);
    // The tail, the barrel, chest and quarters.
    c.Capsule(p.tailX * s, p.tailY * s, p.tailEndX * s, p.tailEndY * s, 3.2 * s, 1.6 * s,
              [&](double t, double) { return col(kPartMane, Shade(kCoatMane, 0.6 - 0.4 * t)); });
    auto body = [&](double dx, double dy) { return col(kPartBody, Shade(kCoatBody, TopLight(dy) + 0.08 * dx)); };
    const double rx = p.gallop ? 31 : 30, ry = p.gallop ? 10.5 : 11;
    c.Ellipse(p.bx * s, p.by * s, rx * s, ry * s, body);
    c.Ellipse((p.bx - 25) * s, (p.by + 0.5) * s, 9.5 * s, 10 * s, body);
    c.Ellipse((p.bx + 24) * s, (p.by - 1.5) * s, 10 * s, 11 * s, body);
    leg(0, false);
    leg(2, false);
    // Neck, mane, head, ear, eye and nostril.
    c.Capsule(p.withersX * s, p.withersY * s, (p.pollX + 3) * s, (p.pollY + 4) * s, 8 * s, 5 * s,
              [&](double t, double side) { return col(kPartNeck, Shade(kCoatBody, 0.62 - 0.25 * side + 0.1 * t)); });
    c.Capsule((p.withersX + 2) * s, (p.withersY - 6) * s, (p.pollX + 4) * s, (p.pollY - 1) * s, 2.2 * s, 1.6 * s,
              [&](double, double) { return col(kPartMane, Shade(kCoatMane, 0.4)); });
    c.Ellipse((p.pollX + 2) * s, (p.pollY - 3) * s, 1.6 * s, 3 * s,
              [&](double, double dy) { return col(kPartEar, Shade(kCoatBody, 0.5 - 0.2 * dy)); });
    c.Capsule(p.pollX * s, p.pollY * s, p.noseX * s, p.noseY * s, 4.8 * s, 3.8 * s,
              [&](double t, double side) { return col(kPartHead, Shade(kCoatBody, 0.66 - 0.22 * side - 0.1 * t)); });
    if (!owners) {
        const double ex = p.pollX + (p.noseX - p.pollX) * 0.22, ey = p.pollY + (p.noseY - p.pollY) * 0.22;
        c.Put(static_cast<int>(ex * s), static_cast<int>(ey * s), kCoatHoof.first);
        c.Put(static_cast<int>((p.noseX + 1) * s), static_cast<int>((p.noseY - 1) * s), kCoatHoof.first + 1);
        // Saddle, girth and reins.
        c.Ellipse((p.bx - 8) * s, (p.by - (p.gallop ? 10 : 10.5)) * s, 8 * s, 2.6 * s,
                  [](double, double dy) { return Shade(kCoatTack, 0.5 - 0.3 * dy); });
        c.Capsule((p.bx - 10) * s, (p.by - 9) * s, (p.bx - 12) * s, (p.by + 9) * s, 1.0 * s, 1.0 * s,
                  [](double, double) { return Shade(kCoatTack, 0.3); });
        c.Capsule((p.noseX + 3) * s, (p.noseY - 2) * s, (p.withersX - 2) * s, (p.withersY - 3) * s, 0.6 * s, 0.6 * s,
                  [](double, double) { return Shade(kCoatTack, 0.2); });
    }
}

// Where a pixel lies on the head: t 0 at the poll to 1 at the nose, and how far it is from the
// front of the face (0 on the edge, growing inwards).
void HeadPlace(const Pose& p, double s, int x, int y, double& t, double& fromFront) {
    const double ax = (p.noseX - p.pollX) * s, ay = (p.noseY - p.pollY) * s;
    const double len = std::sqrt(ax * ax + ay * ay);
    const double px = x + 0.5 - p.pollX * s, py = y + 0.5 - p.pollY * s;
    t = (px * ax + py * ay) / (len * len);
    // The front of the face is on the side away from the neck: the left of the way to the nose.
    const double across = (ax * py - ay * px) / len;   // > 0 right of the way
    const double radius = (4.8 + (3.8 - 4.8) * std::clamp(t, 0.0, 1.0)) * s;
    fromFront = across + radius;
}

enum Layer : int {
    kLayerGear2 = 0,   // bandages on the four legs (ramp kind 10)
    kLayerGear1,       // a hood with blinkers (ramp kind 10)
    kLayerGear3,       // a sheepskin nose band (ramp kind 11)
    kLayerLeg,         // + leg 0-3: a white sock
    kLayerFace = kLayerLeg + 4,   // + group 0-3: star, stripe, blaze, white face
};

// The pixels of a decoration layer, cut from a horse's owner map.
Canvas PaintLayer(const Pose& p, double s, int w, int h, int layer) {
    Canvas owners(w, h);
    PaintHorse(owners, p, s, true);
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int part = owners.At(x, y);
            if (part == kPartNone) continue;
            const bool lower = part >= kPartLowerLeg && part < kPartLowerLeg + 4;
            const int leg = lower ? part - kPartLowerLeg : -1;
            const bool farLeg = leg == 1 || leg == 3;
            double t = 0, front = 0;
            if (part == kPartHead) HeadPlace(p, s, x, y, t, front);
            if (layer == kLayerGear2 && lower) {
                const double above = p.legs[leg].fy * s - y;
                if (above < 11 * s) out.Put(x, y, RampShade(10, (farLeg ? 0.45 : 0.8) - 0.03 * above / s));
            } else if (layer == kLayerGear1 && (part == kPartEar || (part == kPartHead && t < 0.5))) {
                const double ex = (p.pollX + (p.noseX - p.pollX) * 0.22) * s, ey = (p.pollY + (p.noseY - p.pollY) * 0.22) * s;
                const bool cup = std::hypot(x + 0.5 - ex, y + 0.5 - ey) < 2.2 * s;
                out.Put(x, y, RampShade(10, cup ? 0.1 : 0.75 - 0.6 * t));
            } else if (layer == kLayerGear3 && part == kPartHead && t > 0.6 && t < 0.78) {
                out.Put(x, y, RampShade(11, 0.85 - 0.3 * (t - 0.6) / 0.18));
            } else if (layer >= kLayerLeg && layer < kLayerFace && lower && leg == layer - kLayerLeg) {
                const double above = p.legs[leg].fy * s - y;
                if (above < 8 * s) out.Put(x, y, Shade(kOverlayWhite, farLeg ? 0.55 : 0.9));
            } else if (layer >= kLayerFace && part == kPartHead) {
                const int f = layer - kLayerFace;
                static const double kFrom[4] = {0.12, 0.12, 0.08, 0.0}, kTo[4] = {0.3, 0.85, 0.95, 1.0};
                static const double kWidth[4] = {2.6, 1.4, 3.0, 5.5};
                if (t >= kFrom[f] && t <= kTo[f] && front < kWidth[f] * s + 0.5)
                    out.Put(x, y, Shade(kOverlayWhite, 0.95 - 0.2 * t));
            }
        }
    return out;
}

// ---- Sheets -----------------------------------------------------------------------------------------

// A sheet of frames of a gait, scaled by s into frames of w x h; `mirrored` for the right-facing
// pictures.
std::vector<uint8_t> HorseSheet(int gait, int frames, double s, int w, int h, bool mirrored) {
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(w, h);
        PaintHorse(c, PoseOf(gait, f), s, false);
        if (mirrored) c.Mirror();
        Append(out, c.px);
    }
    return out;
}

// The cells of a layer for every frame of a gait, cut at a placement.
std::vector<uint8_t> LayerCells(int gait, int frames, double s, int w, int h, int layer, const Placement& at,
                                bool mirrored, bool direction) {
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c = PaintLayer(PoseOf(gait, f), s, w, h, layer);
        if (mirrored) c.Mirror();
        Append(out, c.Crop(at.X(direction), at.y, at.w, at.h));
    }
    return out;
}

// Walk overlay cells (entry 50/51) for a direction.
std::vector<uint8_t> WalkOverlay(bool direction) {
    std::vector<uint8_t> out(kPaddockOverlayBytes, 0);
    const bool mirrored = !direction;
    for (int v = 0; v < kWalkVariants; ++v) {
        const int gearTables[3] = {kPlaceWalkGear2, kPlaceWalkGear1, kPlaceWalkGear3};
        for (int g = 0; g < 3; ++g) {
            const Placement at = GetPlacement(gearTables[g], v);
            Place(out, at.cells, LayerCells(v, kWalkFrames, 1, 128, 80, kLayerGear2 + g, at, mirrored, direction));
        }
        for (int table = 0; table < 4; ++table) {
            const Placement at = GetPlacement(kPlaceWalkLeg1 + table, v);
            Place(out, at.cells, LayerCells(v, kWalkFrames, 1, 128, 80, kLayerLeg + table, at, mirrored, direction));
        }
        for (int f = 0; f < kFaceMarkGroups; ++f) {
            const Placement at = GetPlacement(kPlaceWalkFace, f * 4 + v);
            Place(out, at.cells, LayerCells(v, kWalkFrames, 1, 128, 80, kLayerFace + f, at, mirrored, direction));
        }
    }
    out.resize(kPaddockOverlayBytes);
    return out;
}

// The leg of a gallop record 0-3 (far fore, near fore, far hind, near hind).
constexpr int kRecordLeg[4] = {1, 0, 3, 2};

// Gallop overlay cells (entry 52/53).
std::vector<uint8_t> GallopOverlay(bool direction) {
    std::vector<uint8_t> out(kGallopOverlayBytes, 0);
    const bool mirrored = !direction;
    const GearPlace gears[3] = {kGallopGear2, kGallopGear1, kGallopGear3};
    const uint32_t gearAt[3] = {kGallopGear2Cells, kGallopGear1Cells, kGallopGear3Cells};
    for (int g = 0; g < 3; ++g)
        Place(out, gearAt[g], LayerCells(kGaitGallop, kGallopFrames, 1, 128, 80, kLayerGear2 + g, PlacementOf(gears[g]), mirrored, direction));
    for (int r = 0; r < 4; ++r) {
        const Placement at = GetPlacement(kPlaceGallopLeg, r);
        Place(out, at.cells - kDecodeGallopOverlayAt,
              LayerCells(kGaitGallop, kGallopFrames, 1, 128, 80, kLayerLeg + kRecordLeg[r], at, mirrored, direction));
        const Placement face = GetPlacement(kPlaceGallopFace, r);
        Place(out, face.cells - kDecodeGallopOverlayAt,
              LayerCells(kGaitGallop, kGallopFrames, 1, 128, 80, kLayerFace + r, face, mirrored, direction));
    }
    out.resize(kGallopOverlayBytes);
    return out;
}

// Straight and inset overlay cells (entry 54/55): the straight sheet faces the other way.
std::vector<uint8_t> StraightOverlay(bool direction) {
    std::vector<uint8_t> out(kStraightOverlayBytes, 0);
    const double inset = static_cast<double>(kInsetFrameWidth) / kSheetFrameWidth;
    for (int g = 0; g < 3; ++g) {
        const Placement at = GetPlacement(kPlaceStraightGear, g);
        Place(out, at.cells, LayerCells(kGaitGallop, kGallopFrames, 1, 128, 80, kLayerGear2 + g, at, direction, direction));
        const Placement small = GetPlacement(kPlaceInsetGear, g);
        Place(out, small.cells,
              LayerCells(kGaitGallop, kGallopFrames, inset, kInsetFrameWidth, kInsetFrameHeight, kLayerGear2 + g, small, !direction, direction));
    }
    for (int r = 0; r < 4; ++r) {
        const Placement leg = GetPlacement(kPlaceStraightLeg, r), face = GetPlacement(kPlaceStraightFace, r);
        Place(out, leg.cells, LayerCells(kGaitGallop, kGallopFrames, 1, 128, 80, kLayerLeg + kRecordLeg[r], leg, direction, direction));
        Place(out, face.cells, LayerCells(kGaitGallop, kGallopFrames, 1, 128, 80, kLayerFace + r, face, direction, direction));
        const Placement smallLeg = GetPlacement(kPlaceInsetLeg, r), smallFace = GetPlacement(kPlaceInsetFace, r);
        Place(out, smallLeg.cells, LayerCells(kGaitGallop, kGallopFrames, inset, kInsetFrameWidth, kInsetFrameHeight,
                                              kLayerLeg + kRecordLeg[r], smallLeg, !direction, direction));
        Place(out, smallFace.cells, LayerCells(kGaitGallop, kGallopFrames, inset, kInsetFrameWidth, kInsetFrameHeight,
                                               kLayerFace + r, smallFace, !direction, direction));
    }
    out.resize(kStraightOverlayBytes);
    return out;
}

// ---- Number cloths ----------------------------------------------------------------------------------

// Digits of 5 x 7 (rows of 5 bits, top bit on the left) and of 3 x 5.
constexpr uint8_t kDigits5x7[10][7] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},   {14, 17, 1, 2, 4, 8, 31}, {31, 2, 4, 2, 1, 17, 14},
    {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14}, {6, 8, 16, 30, 17, 17, 14}, {31, 1, 2, 4, 8, 8, 8},
    {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12},
};
constexpr uint8_t kDigits3x5[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// A cloth w x h with the post number in ink, its top-left at (x, y) of a cell.
void PaintCloth(Canvas& c, int x, int y, int w, int h, int number, bool small) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) c.Put(x + i, y + j, Shade(kOverlayWhite, j == h - 1 ? 0.5 : 0.9 - 0.2 * j / h));
    const std::string digits = std::to_string(number);
    const int dw = small ? 3 : 5, dh = small ? 5 : 7, gap = small ? 1 : 1;
    const int total = static_cast<int>(digits.size()) * (dw + gap) - gap;
    int dx = x + (w - total) / 2;
    const int dy = y + (h - dh) / 2;
    for (char ch : digits) {
        const int d = ch - '0';
        for (int j = 0; j < dh; ++j)
            for (int i = 0; i < dw; ++i) {
                const uint8_t row = small ? kDigits3x5[d][j] : kDigits5x7[d][j];
                if (row & (1 << (dw - 1 - i))) c.Put(dx + i, dy + j, Shade(kOverlayInk, 0.2));
            }
        dx += dw + gap;
    }
}

// The cloths of a post for every frame of a gait, moving with the body.
std::vector<uint8_t> ClothCells(int gait, int frames, int post) {
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        const Pose p = PoseOf(gait, f);
        Canvas c(kClothWidth, kClothHeight);
        const int top = static_cast<int>(std::lround(p.by - (gait == kGaitGallop ? 7.5 : 8.5))) - kClothY;
        PaintCloth(c, 4, top, 20, 11, post + 1, false);
        Append(out, c.px);
    }
    return out;
}

std::vector<uint8_t> InsetClothCells(int post) {
    std::vector<uint8_t> out;
    for (int f = 0; f < kGallopFrames; ++f) {
        Canvas c(kInsetClothWidth, kInsetClothHeight);
        PaintCloth(c, 0, 2 + (f % 4 < 2 ? 0 : 1), kInsetClothWidth, 8, post + 1, true);
        Append(out, c.px);
    }
    return out;
}

// ---- Jockeys ------------------------------------------------------------------------------------------

// Owner parts of a rider.
enum RiderPart : uint8_t { kRiderNone = 0, kRiderJacket, kRiderSleeve, kRiderCap, kRiderOther };

struct RiderPose {
    double hipX, hipY, kneeX, kneeY, footX, footY;
    double shoulderX, shoulderY, headX, headY, handX, handY;
    bool whip;
};

// Poses of the riders, facing left: at the walk (24 x 44 cells), at the gallop crouched (pose 0)
// and driving with the whip up (pose 1) in 72 x 50 cells.
RiderPose RiderOf(int kind, int pose, int frame) {
    if (kind == kJockeyWalk) {
        const double bob = 0.8 * std::sin(4 * kPi * frame / 12.0);
        return RiderPose{14, 34 + bob, 9, 37 + bob, 11, 43, 15, 17 + bob, 14.5, 10 + bob, 8, 28 + bob, false};
    }
    const double bob = 1.2 * std::sin(2 * kPi * frame / 8.0);
    if (pose == 0) return RiderPose{58, 29 + bob, 50, 36 + bob, 52, 44, 44, 18 + bob, 38, 13 + bob, 32, 28 + bob, false};
    return RiderPose{60, 28 + bob, 52, 36 + bob, 54, 44, 57, 14 + bob, 54, 7 + bob, 50, 24 + bob, true};
}

// Paints a rider scaled by s in the ramps of its size (kinds: jacket, sleeves, cap), or its owner
// map.
void PaintRider(Canvas& c, const RiderPose& r, double s, const int kinds[3], bool owners) {
    auto col = [owners](RiderPart part, int colour) { return owners ? static_cast<int>(part) : colour; };
    c.Capsule(r.hipX * s, r.hipY * s, r.kneeX * s, r.kneeY * s, 3.2 * s, 2.6 * s,
              [&](double, double side) { return col(kRiderOther, Shade(kOverlayBreeches, 0.7 - 0.3 * side)); });
    c.Capsule(r.kneeX * s, r.kneeY * s, r.footX * s, r.footY * s, 2.4 * s, 2.0 * s,
              [&](double, double) { return col(kRiderOther, Shade(kOverlayBoots, 0.5)); });
    c.Capsule(r.hipX * s, r.hipY * s, r.shoulderX * s, r.shoulderY * s, 4.4 * s, 4.8 * s, [&](double t, double side) {
        return col(kRiderJacket, RampShade(kinds[0], 0.72 - 0.28 * side + 0.1 * t));
    });
    c.Ellipse(r.headX * s, r.headY * s, 3.4 * s, 3.4 * s,
              [&](double, double dy) { return col(kRiderOther, Shade(kOverlaySkin, TopLight(dy))); });
    c.Ellipse(r.headX * s, (r.headY - 1.6) * s, 3.8 * s, 2.4 * s,
              [&](double dx, double dy) { return col(kRiderCap, RampShade(kinds[2], TopLight(dy, 0.75) - 0.1 * dx)); });
    c.Capsule((r.headX - 3.5) * s, (r.headY - 1.2) * s, (r.headX - 5.8) * s, (r.headY - 0.6) * s, 0.8 * s, 0.8 * s,
              [&](double, double) { return col(kRiderCap, RampShade(kinds[2], 0.35)); });
    c.Capsule(r.shoulderX * s, r.shoulderY * s, r.handX * s, r.handY * s, 2.3 * s, 1.8 * s, [&](double t, double) {
        return col(kRiderSleeve, RampShade(kinds[1], 0.75 - 0.25 * t));
    });
    c.Ellipse(r.handX * s, r.handY * s, 1.3 * s, 1.3 * s, [&](double, double) { return col(kRiderOther, Shade(kOverlaySkin, 0.5)); });
    if (r.whip)
        c.Capsule(r.handX * s, r.handY * s, (r.handX + 14) * s, (r.handY - 18) * s, 0.5 * s, 0.5 * s,
                  [&](double, double) { return col(kRiderOther, Shade(kOverlayGrey, 0.3)); });
    if (!owners)
        c.Put(static_cast<int>((r.headX - 2.5) * s), static_cast<int>(r.headY * s), Shade(kOverlayGrey, 0.7));   // goggles
}

// Whether a pattern covers a pixel: pattern 1 on the jacket, pattern 2 on the sleeves, in pixels of
// the cell scaled back to the large rider.
bool PatternCovers(int pattern, int value, double x, double y) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    auto mod = [](int a, int m) { return ((a % m) + m) % m; };
    if (pattern == 0) {
        switch (value) {
        case 1: return mod(yi, 5) < 2;                                   // hoops
        case 2: return mod(xi, 5) < 2;                                   // stripes
        case 3: return std::abs(mod(xi + yi, 12) - 6) < 2 || std::abs(mod(xi - yi, 12) - 6) < 2;   // cross-belts
        case 4: return std::abs(mod(xi + yi, 16) - 8) < 3;               // sash
        case 5: return mod(xi, 5) < 2 && mod(yi, 5) < 2;                 // spots
        case 6: return std::abs(mod(xi, 8) - 4) + std::abs(mod(yi, 8) - 4) < 3;   // diamonds
        case 7: return mod(yi + std::abs(mod(xi, 8) - 4), 6) < 2;        // chevrons
        case 8: return (mod(xi, 10) < 5) != (mod(yi, 10) < 5);           // quarters
        case 9: return mod(xi, 6) < 3 && mod(yi, 6) < 3 && (xi + yi) % 2 == 0;   // checks
        case 10: return mod(xi, 9) < 2;                                  // braces
        default: return false;
        }
    }
    switch (value) {
    case 1: return mod(yi, 4) < 2;          // hooped sleeves
    case 2: return mod(xi, 4) < 2;          // striped sleeves
    case 3: return mod(yi, 10) < 3;         // armlets
    case 4: return mod(xi, 4) < 2 && mod(yi, 4) < 2;   // spots
    case 5: return std::abs(mod(xi, 6) - 3) + std::abs(mod(yi, 6) - 3) < 2;   // diamonds
    case 6: return mod(yi + std::abs(mod(xi, 6) - 3), 5) < 2;   // chevrons
    case 7: return mod(xi + yi, 6) < 2;     // diagonal bands
    case 8: return mod(yi, 14) >= 7;        // halves
    case 9: return (mod(xi, 6) < 3) != (mod(yi, 6) < 3);   // checks
    case 10: return mod(xi, 7) == 0 || mod(yi, 7) == 0;    // seams
    default: return false;
    }
}

struct RiderKind {
    int frames, poses, w, h;
    double s;
    int kinds[3];
};
RiderKind RiderKindOf(int kind) {
    switch (kind) {
    case kJockeyWalk: return RiderKind{kWalkFrames, 1, kWalkCellWidth, kWalkCellHeight, 1.0, {2, 3, 9}};
    case kJockeyInset: return RiderKind{kGallopFrames, 2, kInsetCellWidth, kInsetCellHeight, 0.5, {0, 1, 12}};
    default: return RiderKind{kGallopFrames, 2, kGallopCellWidth, kGallopCellHeight, 1.0, {2, 3, 9}};
    }
}

// A rider frame (or its owner map), mirrored for the right-facing strips.
Canvas RiderFrame(int kind, int pose, int frame, bool mirrored, bool owners) {
    const RiderKind k = RiderKindOf(kind);
    Canvas c(k.w, k.h);
    PaintRider(c, RiderOf(kind, pose, frame), k.s, k.kinds, owners);
    if (mirrored) c.Mirror();
    return c;
}

// The pattern cells of a value for a pose: the rider's own pixels of the covered part, cut at the
// record.
std::vector<uint8_t> PatternCells(int kind, int pattern, int value, int pose, const Placement& at, bool mirrored,
                                  bool direction) {
    const RiderKind k = RiderKindOf(kind);
    std::vector<uint8_t> out;
    for (int f = 0; f < k.frames; ++f) {
        Canvas colours = RiderFrame(kind, pose, f, mirrored, false);
        const Canvas owners = RiderFrame(kind, pose, f, mirrored, true);
        const RiderPart part = pattern == 0 ? kRiderJacket : kRiderSleeve;
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                const double ux = (mirrored ? k.w - 1 - x : x) / k.s, uy = y / k.s;
                if (owners.At(x, y) != part || !PatternCovers(pattern, value, ux, uy)) colours.Put(x, y, 0);
            }
        Append(out, colours.Crop(at.X(direction), at.y, at.w, at.h));
    }
    return out;
}

// A jockey base entry: the frames, then the cells of patterns 1 and 2 for values 1-10.
std::vector<uint8_t> JockeyBase(int kind, bool mirrored, bool direction) {
    const RiderKind k = RiderKindOf(kind);
    const JockeyBaseLayout layout = GetJockeyBaseLayout(kind);
    std::vector<uint8_t> out;
    for (int pose = 0; pose < k.poses; ++pose)
        for (int f = 0; f < k.frames; ++f) Append(out, RiderFrame(kind, pose, f, mirrored, false).px);
    for (int pattern = 0; pattern < 2; ++pattern)
        for (int value = 1; value <= kSilkPatterns; ++value)
            for (int pose = 0; pose < k.poses; ++pose)
                Append(out, PatternCells(kind, pattern, value, pose,
                                         GetPlacement(kPlaceJockeyPatterns, kind * 4 + pattern * 2 + pose), mirrored, direction));
    out.resize(layout.Bytes(), 0);
    return out;
}

// The winner's jockey: the crouched rider's 8 frames, then its pattern cells at the places the
// winning run draws them.
std::vector<uint8_t> WinnerJockey(bool direction) {
    const bool mirrored = !direction;
    std::vector<uint8_t> out(kWinnerJockeyBytes, 0);
    std::vector<uint8_t> frames;
    for (int f = 0; f < kGallopFrames; ++f) Append(frames, RiderFrame(kJockeyGallop, 0, f, mirrored, false).px);
    Place(out, 0, frames);
    Placement p1;
    p1.xSet = 40, p1.xClear = 12, p1.y = 8, p1.w = 20, p1.h = 20;
    Placement p2;
    p2.xSet = 28, p2.xClear = 20, p2.y = 4, p2.w = 24, p2.h = 16;
    for (int value = 1; value <= kSilkPatterns; ++value) {
        Place(out, kWinnerPattern1Base + kWinnerPattern1Stride * value,
              PatternCells(kJockeyGallop, 0, value, 0, p1, mirrored, direction));
        Place(out, kWinnerPattern2Base + kWinnerPattern2Stride * value,
              PatternCells(kJockeyGallop, 1, value, 0, p2, mirrored, direction));
    }
    return out;
}

// The lead pony: a grey walking pony (through side coat palette 0), its outrider's cells and the
// outrider's palette (a red coat in the jacket ramp, a black cap).
std::vector<uint8_t> LeadPony(bool direction) {
    std::vector<uint8_t> out = HorseSheet(0, kWalkFrames, 1.0, 128, 80, !direction);
    const int kinds[3] = {2, 3, 9};
    for (int f = 0; f < kWalkFrames; ++f) {
        Canvas c(kWalkCellWidth, kWalkCellHeight);
        PaintRider(c, RiderOf(kJockeyWalk, 0, f), 1.0, kinds, false);
        if (!direction) c.Mirror();
        Append(out, c.px);
    }
    const uint16_t* base = GetRaceViewPalette(kOverlayPalette);
    uint16_t palette[256];
    std::copy(base, base + 256, palette);
    for (int i = 0; i <= GetRampLength(2); ++i) {
        const int v = 12 + 19 * i / GetRampLength(2);
        palette[GetRampBase(2) + i] = static_cast<uint16_t>((v << 10) | ((v / 6) << 5) | (v / 6));
        palette[GetRampBase(3) + i] = static_cast<uint16_t>((v << 10) | ((v / 6) << 5) | (v / 6));
        const int k = 2 + 6 * i / GetRampLength(9);
        palette[GetRampBase(9) + i] = static_cast<uint16_t>((k << 10) | (k << 5) | k);
    }
    for (uint16_t c : palette) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

// ---- The corner view ------------------------------------------------------------------------------------

// A corner frame: horse and rider seen from ahead, the horse's head in the middle of the top with
// the rider's cap above it and the shoulders beside it, the legs where the corner tables put their
// cells. The silks use the near ramps (kinds 4, 5 and 7, first three steps) or the far pairs.
void PaintCornerFrame(Canvas& c, bool near) {
    const double w = c.w, h = c.h;
    auto silk = [near](int part, double dy) {   // part 0 jacket, 1 sleeves, 2 cap
        if (!near) return kSilkPairFirst + 2 * ((part + 1) % 3) + (dy > 0.2 ? 1 : 0);
        const int kinds[3] = {4, 5, 7};
        return GetRampBase(kinds[part]) + std::clamp(static_cast<int>(1.2 - dy * 1.5), 0, kCornerSilkSteps - 1);
    };
    const double thin = std::max(0.5, w * 0.055);
    c.Ellipse(w / 2, h * 0.97, w * 0.42, h * 0.03 + 0.5, [](double, double) { return kCoatShadow.first + 1; });
    const double legX[4] = {0.25, 0.41, 0.59, 0.75};
    for (int k = 0; k < 4; ++k)
        c.Capsule(w * legX[k], h * 0.6, w * legX[k], h * 0.96, thin, thin * 0.8,
                  [](double t, double) { return Shade(kCoatBody, 0.6 - 0.3 * t); });
    c.Ellipse(w / 2, h * 0.56, w * 0.3, h * 0.2, [](double dx, double dy) { return Shade(kCoatBody, TopLight(dy) - 0.12 * std::abs(dx)); });
    c.Ellipse(w / 2, h * 0.2, w * 0.3, h * 0.1, [&](double, double dy) { return silk(0, dy); });
    for (double side : {-1.0, 1.0})
        c.Capsule(w * (0.5 + 0.26 * side), h * 0.18, w * (0.5 + 0.13 * side), h * 0.36, thin, thin,
                  [&](double, double) { return silk(1, 0); });
    c.Ellipse(w / 2, h * 0.045, w * 0.12, h * 0.045 + 0.5, [&](double, double dy) { return silk(2, dy); });
    c.Ellipse(w / 2, h * 0.38, w * 0.14, h * 0.12, [](double, double dy) { return Shade(kCoatBody, TopLight(dy, 0.6)); });
    c.Ellipse(w / 2, h * 0.2, w * 0.1, h * 0.14, [](double dx, double dy) { return Shade(kCoatBody, TopLight(dy, 0.75) - 0.15 * std::abs(dx)); });
    for (double side : {-1.0, 1.0})
        c.Ellipse(w * (0.5 + 0.07 * side), h * 0.07, w * 0.025 + 0.4, h * 0.03 + 0.4, [](double, double) { return Shade(kCoatBody, 0.4); });
    c.Ellipse(w / 2, h * 0.31, w * 0.05 + 0.4, h * 0.02 + 0.4, [](double, double) { return kCoatHoof.first; });
}

void PaintCornerCell(Canvas& c, int kind, int variant) {
    const double w = c.w, h = c.h;
    switch (kind) {
    case kCornerCellExtras:   // dust and clods thrown up behind the hooves
        for (int i = 0; i < c.w * c.h / 5; ++i) {
            const uint32_t k = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(variant) * 40503u;
            c.Put(static_cast<int>(k % static_cast<uint32_t>(c.w)), static_cast<int>((k >> 12) % static_cast<uint32_t>(c.h)),
                  Shade(kOverlayGrey, 0.4 + 0.2 * ((k >> 20) % 3)));
        }
        break;
    case kCornerCellGear:     // a hood over the horse's head (the lower part of the cell)
        c.Ellipse(w / 2, h * 0.91, w * 0.32, h * 0.64, [](double, double dy) { return RampShade(8, TopLight(dy)); });
        break;
    case kCornerCellFace:     // a blaze down the face
        c.Ellipse(w / 2, h * 0.6, std::max(0.6, w * 0.15), h * 0.42, [&](double, double dy) {
            return Shade(kOverlayWhite, 0.95 - 0.15 * dy - 0.1 * variant);
        });
        break;
    default:                  // a white sock
        c.Ellipse(w / 2, h * 0.7, w / 2.5, h * 0.3 + 0.5, [](double, double dy) { return Shade(kOverlayWhite, TopLight(dy, 0.9)); });
        break;
    }
}

std::vector<uint8_t> CornerSheet(bool direction) {
    std::vector<uint8_t> sheet(GetCornerSheetBytes(), 0);
    std::vector<bool> done(sheet.size() + 1, false);
    for (int row = 0; row < kCornerRows; ++row)
        for (int cls = 0; cls < kCornerClasses; ++cls) {
            const CornerSize size = GetCornerFrameSize(row, cls);
            const uint32_t at = GetCornerFrameOffset(row, cls);
            if (!size.w || !size.h || done[at]) continue;
            done[at] = true;
            Canvas c(size.w, size.h);
            PaintCornerFrame(c, row >= kCornerNearRow);
            if (!direction) c.Mirror();
            Place(sheet, at, c.px);
        }
    return sheet;
}

// The corner overlay (gear, leg and face cells) or the dust of the extras, padded to `bytes`.
std::vector<uint8_t> CornerCells(bool extras, uint32_t bytes, int variant, bool direction) {
    std::vector<uint8_t> out(extras ? GetCornerExtrasBytes() : GetCornerOverlayBytes(), 0);
    for (int row = 0; row < kCornerRows; ++row)
        for (int cls = 0; cls < kCornerClasses; ++cls)
            for (int kind = 0; kind < kCornerCellKinds; ++kind) {
                if ((kind == kCornerCellExtras) != extras) continue;
                const CornerCell cell = GetCornerCell(row, cls, kind);
                if (cell.dx == kCornerNone || cell.w <= 0 || cell.h <= 0) continue;
                const int copies = kind == kCornerCellFace ? kCornerFaceGroups : 1;
                for (int k = 0; k < copies; ++k) {
                    Canvas c(cell.w, cell.h);
                    PaintCornerCell(c, kind, extras ? variant : k);
                    if (!direction) c.Mirror();
                    Place(out, cell.offset + static_cast<size_t>(k) * c.px.size(), c.px);
                }
            }
    out.resize(bytes, 0);
    return out;
}

}  // namespace

std::vector<uint8_t> PaintPaddockHorseEntry(int32_t entry) {
    constexpr int kSetThreeVariant = 2;
    if (entry >= kPaddockWalkEntry && entry < kPaddockWalkEntry + 5 * kPaddockFigureSets) {
        const int set = (entry - kPaddockWalkEntry) / 5;
        return HorseSheet(set < 3 ? set : kSetThreeVariant, kWalkFrames, 1.0, 128, 80, false);
    }
    struct Cut {
        int overlay, layer;
    };
    static const Cut kOrders[] = {{kPaddockOrder2, kLayerGear2}, {kPaddockOrder1, kLayerGear1}, {kPaddockOrder3, kLayerGear3}};
    static const Cut kFaces[] = {{kPaddockFace1, kLayerFace},
                                 {kPaddockFace1 + 1, kLayerFace + 1},
                                 {kPaddockFace1 + 2, kLayerFace + 2},
                                 {kPaddockFace1 + 3, kLayerFace + 3}};
    // The leg-mark bits 14, 13, 16, 15 are the legs of the walk tables 1-4.
    static const Cut kLegs[] = {{kPaddockLeg14, kLayerLeg}, {kPaddockLeg13, kLayerLeg + 1},
                                {kPaddockLeg16, kLayerLeg + 2}, {kPaddockLeg15, kLayerLeg + 3}};
    const Cut* cuts = nullptr;
    size_t count = 0;
    uint32_t at = 0, bytes = 0;
    switch (entry) {
    case kPaddockOrderSheetEntry: cuts = kOrders, count = 3, at = kPaddockOrderSheetAt, bytes = kPaddockOrderSheetBytes; break;
    case kPaddockFaceSheetEntry: cuts = kFaces, count = 4, at = kPaddockFaceSheetAt, bytes = kPaddockFaceSheetBytes; break;
    case kPaddockLegSheetEntry: cuts = kLegs, count = 4, at = kPaddockLegSheetAt, bytes = kPaddockLegSheetBytes; break;
    default: return {};
    }
    std::vector<uint8_t> out(bytes, 0);
    for (size_t k = 0; k < count; ++k) {
        const PaddockRecord r = GetPaddockRecord(cuts[k].overlay, 3);
        Placement p;
        p.xSet = r.x;
        p.y = r.y;
        p.w = r.w;
        p.h = r.h;
        Place(out, r.source - at, LayerCells(kSetThreeVariant, kWalkFrames, 1, 128, 80, cuts[k].layer, p, false, true));
    }
    out.resize(bytes);
    return out;
}

bool IsRunnerSpriteEntry(int32_t entry) { return (entry >= 0 && entry <= 195) || (entry >= 569 && entry <= 572); }

std::vector<uint8_t> PaintRunnerSpriteEntry(int32_t entry) {
    if (!IsRunnerSpriteEntry(entry)) return {};
    const double inset = static_cast<double>(kInsetFrameWidth) / kSheetFrameWidth;
    if (entry <= 29) {   // walk sheets: 5 entries per variant and direction, one per coat group
        const bool direction = entry < 15;
        const int variant = (entry % 15) / 5;
        return HorseSheet(variant, kWalkFrames, 1.0, 128, 80, !direction);
    }
    if (entry <= 39) return HorseSheet(kGaitGallop, kGallopFrames, 1.0, 128, 80, entry >= 35);
    if (entry <= 49) return HorseSheet(kGaitGallop, kGallopFrames, 1.0, 128, 80, entry >= 45);   // straight
    if (entry <= 51) return WalkOverlay(entry == 50);
    if (entry <= 53) return GallopOverlay(entry == 52);
    if (entry <= 55) return StraightOverlay(entry == 54);
    if (entry <= 163) {   // walk number cloths: 18 posts per variant and direction
        const int k = entry - 56;
        const int variant = (k % 54) / 18;
        const int post = k % 18;
        return ClothCells(variant, kWalkFrames, post);
    }
    if (entry <= 165) {
        std::vector<uint8_t> out;
        for (int post = 0; post < static_cast<int>(kMaxRunners); ++post) Append(out, ClothCells(kGaitGallop, kGallopFrames, post));
        return out;
    }
    if (entry <= 167) {
        std::vector<uint8_t> out;
        for (int post = 0; post < static_cast<int>(kMaxRunners); ++post) Append(out, ClothCells(kGaitGallop, kGallopFrames, post));
        for (int post = 0; post < static_cast<int>(kMaxRunners); ++post) Append(out, InsetClothCells(post));
        return out;
    }
    if (entry <= 169) {   // the inset bodies of the five coat groups
        const std::vector<uint8_t> body = HorseSheet(kGaitGallop, kGallopFrames, inset, kInsetFrameWidth, kInsetFrameHeight, entry == 169);
        std::vector<uint8_t> out;
        for (int g = 0; g < kRunnerCoatGroups; ++g) Append(out, body);
        return out;
    }
    if (entry <= 179) return CornerSheet(entry < 175);
    if (entry <= 181) return CornerCells(true, GetSceneryRegionPlan(kRegionCornerExtra2).size, 1, entry == 180);
    if (entry <= 183) return CornerCells(true, GetSceneryRegionPlan(kRegionCornerExtra1).size, 0, entry == 182);
    if (entry <= 185) return JockeyBase(kJockeyWalk, entry == 185, entry == 184);
    if (entry <= 187) return JockeyBase(kJockeyGallop, entry == 187, entry == 186);
    if (entry <= 189) return JockeyBase(kJockeyStraight, entry == 189, entry == 189);
    if (entry <= 191) return JockeyBase(kJockeyInset, entry == 191, entry == 190);
    if (entry <= 193) return CornerCells(false, GetSceneryRegionPlan(kRegionCornerOverlay).size, 0, entry == 192);
    if (entry <= 195) return CornerCells(true, GetSceneryRegionPlan(kRegionCornerExtra3).size, 2, entry == 194);
    if (entry <= 570) return LeadPony(entry == 569);
    return WinnerJockey(entry == 571);
}

}  // namespace tools

namespace tools {

FilmRunner PaintFilmRunner(int coat, const uint32_t silks[3], int frame, double s, bool whip) {
    const int w = static_cast<int>(std::ceil(128 * s)), h = static_cast<int>(std::ceil(80 * s));
    // The rider sits on the saddle: its gallop cell lies this far from the horse's frame.
    const double riderX = 2, riderY = -3;
    Canvas horse(w, h), rider(w, h), parts(w, h);
    PaintHorse(horse, PoseOf(kGaitGallop, frame), s, false);
    RiderPose r = RiderOf(kJockeyGallop, whip ? 1 : 0, frame);
    for (double* v : {&r.hipX, &r.kneeX, &r.footX, &r.shoulderX, &r.headX, &r.handX}) *v += riderX;
    for (double* v : {&r.hipY, &r.kneeY, &r.footY, &r.shoulderY, &r.headY, &r.handY}) *v += riderY;
    const RiderKind kind = RiderKindOf(kJockeyGallop);
    PaintRider(rider, r, s, kind.kinds, false);
    PaintRider(parts, r, s, kind.kinds, true);
    auto rgb = [](uint16_t c) {
        const uint32_t r5 = c >> 10 & 31, g5 = c >> 5 & 31, b5 = c & 31;
        return (r5 * 255 / 31) << 16 | (g5 * 255 / 31) << 8 | (b5 * 255 / 31);
    };
    const uint16_t* coatColours = GetRaceViewPalette(kSideCoatPalette + std::clamp(coat, 0, kRunnerCoatGroups - 1));
    const uint16_t* overlay = GetRaceViewPalette(kOverlayPalette);
    FilmRunner out{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, kNoFilmPixel)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& px = out.px[static_cast<size_t>(y) * w + x];
            if (const int i = horse.At(x, y)) px = rgb(coatColours[i]);
            const int part = parts.At(x, y), i = rider.At(x, y);
            if (part == kRiderNone || i == 0) continue;
            if (part == kRiderOther) {
                px = rgb(overlay[i]);
                continue;
            }
            // The silks: the ramp's step as the light on the rider's own colour.
            const int ramp = kind.kinds[part - kRiderJacket];
            const double light = 0.45 + 0.75 * (i - GetRampBase(ramp)) / std::max(1, GetRampLength(ramp));
            const uint32_t c = silks[part - kRiderJacket];
            uint32_t shaded = 0;
            for (int shift : {16, 8, 0})
                shaded |= static_cast<uint32_t>(std::clamp(static_cast<int>((c >> shift & 255) * light), 0, 255)) << shift;
            px = shaded;
        }
    return out;
}

}  // namespace tools

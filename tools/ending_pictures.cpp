// Drawing the endings' scenes, pages and captions.
#include "tools/ending_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/picture_generator.h"
#include "tools/picture_shapes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

// The light of a scene: sky from top to horizon, far and near hills, grass from horizon to foot.
struct Light {
    // The named lights below are initialised by position, so a change to the order of these six
    // fields has to be made in all four of them.
    uint16_t skyTop, skyLow, far, near, grassTop, grassFoot;
};

const Light kDay{Colour(14, 20, 29), Colour(27, 28, 26), Colour(14, 20, 19), Colour(11, 19, 10), Colour(13, 21, 9),
                 Colour(17, 25, 10)};
const Light kEvening{Colour(12, 10, 20), Colour(31, 20, 12), Colour(13, 10, 14), Colour(9, 10, 8), Colour(11, 14, 6),
                     Colour(14, 17, 7)};
const Light kNight{Colour(2, 3, 9), Colour(7, 8, 16), Colour(4, 5, 9), Colour(3, 5, 5), Colour(4, 7, 5),
                   Colour(6, 10, 6)};
const Light kDesert{Colour(6, 6, 16), Colour(24, 16, 14), Colour(22, 16, 10), Colour(25, 19, 11), Colour(26, 20, 12),
                    Colour(28, 23, 15)};

// Drawing in fractions of the picture, so one motif looks the same at every size.
struct Canvas {
    // A reference, so the canvas owns nothing and the picture must outlive it. The const methods
    // still paint, because const does not reach through a reference.
    Picture& p;
    double X(double f) const { return f * p.width; }
    double Y(double f) const { return f * p.height; }
    // Truncates rather than rounds: 12.5 becomes pixel 12.
    int32_t Xi(double f) const { return static_cast<int32_t>(X(f)); }
    int32_t Yi(double f) const { return static_cast<int32_t>(Y(f)); }
    // The size is the difference of the two truncated edges, so boxes that meet in fractions meet
    // in pixels. On a width of 100, x 0.125 and w 0.125 cover 12 up to 25, 13 pixels, and a
    // neighbour from 0.25 starts at 25; truncating w alone would give 12 and leave a gap. The
    // minimum of 1 keeps thin parts visible in small pictures.
    void Box(double x, double y, double w, double h, uint16_t c) const {
        Fill(p, Xi(x), Yi(y), std::max(1, Xi(x + w) - Xi(x)), std::max(1, Yi(y + h) - Yi(y)), c);
    }
    // The radii are fractions of different sides, so equal rx and ry give a circle only in a
    // square picture.
    void Oval(double cx, double cy, double rx, double ry, uint16_t c) const { Ellipse(p, X(cx), Y(cy), X(rx), Y(ry), c); }
};

// Paints every row of the picture from back to front, so it must run before anything else in a
// scene. The seed shifts the hills' waves and scatters the tufts differently.
void Land(const Canvas& c, const Light& l, double horizon, uint32_t seed) {
    const int32_t hy = c.Yi(horizon);
    // The share of the horizon colour grows from 0 at the top: with hy 90, row 45 gets 50.
    for (int32_t y = 0; y < hy; ++y) Fill(c.p, 0, y, c.p.width, 1, MixColours(l.skyTop, l.skyLow, y * 100 / std::max(1, hy)));
    for (int32_t x = 0; x < c.p.width; ++x) {
        const double u = static_cast<double>(x) / std::max(1, c.p.width);
        // Rows count downward, so subtracting lifts the ridge. The two waves add up to at most
        // 0.06, which keeps the far ridge 0.07 to 0.19 above the horizon; the near one below stays
        // 0.025 to 0.095 above it. Where the two cross, the near hill wins because it is painted
        // second.
        const int32_t far = c.Yi(horizon - 0.13 + 0.04 * std::sin(u * 7.1 + seed) + 0.02 * std::sin(u * 17.0));
        const int32_t near = c.Yi(horizon - 0.06 + 0.025 * std::sin(u * 5.3 + 2.0 + seed) + 0.01 * std::sin(u * 13.0));
        // The extra row reaches onto the horizon row itself, which the grass then paints over, so
        // no sky shows between hill and grass.
        Fill(c.p, x, far, 1, hy - far + 1, l.far);
        Fill(c.p, x, near, 1, hy - near + 1, l.near);
    }
    for (int32_t y = hy; y < c.p.height; ++y)
        Fill(c.p, 0, y, c.p.width, 1, MixColours(l.grassTop, l.grassFoot, (y - hy) * 100 / std::max(1, c.p.height - hy)));
    // One tuft for every 700 pixels: 320 x 240 gets 109, and a picture under 700 pixels gets none.
    const uint32_t tufts = static_cast<uint32_t>(c.p.width * c.p.height / 700);
    for (uint32_t k = 0; k < tufts; ++k) {
        // One scattered number serves both coordinates, the column from its low bits and the row
        // from bit 12 up, so that the two do not move in step.
        const uint32_t r = Scatter(k * 31 + seed + 1);
        const int32_t x = static_cast<int32_t>(r % static_cast<uint32_t>(c.p.width));
        // Starts two rows below the horizon and can reach the last row; the max keeps the divisor
        // from becoming 0 when hardly any grass is left.
        const int32_t y = hy + 2 + static_cast<int32_t>((r >> 12) % static_cast<uint32_t>(std::max(1, c.p.height - hy - 2)));
        Fill(c.p, x, y, 1, 2, MixColours(l.grassTop, Colour(0, 0, 0), 25));
    }
}

void Stars(const Canvas& c, double horizon, uint32_t seed) {
    for (uint32_t k = 0; k < static_cast<uint32_t>(c.p.width / 6); ++k) {
        const uint32_t r = Scatter(seed * 977 + k);
        Fill(c.p, static_cast<int32_t>(r % static_cast<uint32_t>(c.p.width)),
             static_cast<int32_t>((r >> 11) % static_cast<uint32_t>(std::max(1, c.Yi(horizon - 0.15)))), 1, 1,
             Colour(28, 28, 24));
    }
}

// Has the horse drawn at the size it will take here instead of scaling a finished one. The box is
// given in fractions with x and y at its upper left corner; silks of 0 mean no rider.
void PasteHorse(const Canvas& c, const char* coat, double x, double y, double w, double h, uint16_t silks = 0) {
    PictureSpec spec;
    spec.store = "pack";
    spec.kind = PictureKind::Horse;
    spec.variant = coat;
    // At least 4 x 4, however small the canvas: on the 8 x 8 probe of IsKnownEndingPicture a width
    // of 0.28 would come to 2 pixels.
    spec.width = std::max(4, c.Xi(w));
    spec.height = std::max(4, c.Yi(h));
    const Picture horse = GeneratePicture(spec, 0);
    const int32_t ox = c.Xi(x), oy = c.Yi(y);
    // Pixels of value 0 are the horse's see-through ground; skipping them lets the scene show
    // around its outline.
    for (int32_t j = 0; j < horse.height; ++j)
        for (int32_t i = 0; i < horse.width; ++i)
            if (horse.At(i, j) != 0) Fill(c.p, ox + i, oy + j, 1, 1, horse.At(i, j));
    // The rider's parts are fractions of the horse's box, so they move and scale with it. They
    // come after the horse so that they lie on top.
    if (silks) {
        // A jockey crouched over the withers: silks, white breeches, cap.
        c.Oval(x + w * 0.42, y + h * 0.26, w * 0.09, h * 0.09, silks);
        c.Oval(x + w * 0.48, y + h * 0.36, w * 0.06, h * 0.05, Colour(30, 30, 30));
        c.Oval(x + w * 0.34, y + h * 0.15, w * 0.045, h * 0.05, silks);
    }
}

// x is the middle of the figure and foot its lowest edge; h is a fraction of the picture's height.
void Person(const Canvas& c, double x, double foot, double h, uint16_t cloth, uint32_t seed) {
    const uint16_t skins[] = {Colour(31, 25, 20), Colour(28, 21, 16), Colour(25, 18, 13)};
    const uint16_t hair[] = {Colour(4, 3, 3), Colour(10, 7, 4), Colour(18, 18, 18)};
    // Turns a width of 0.3 body heights into a fraction of the picture's width. At 320 x 240 with
    // h 0.42 the figure is about 101 pixels tall, and w is 0.0945, about 30 pixels. Without the
    // ratio, people would stretch in wide pictures.
    const double w = h * 0.3 * c.p.height / std::max(1, c.p.width);
    c.Box(x - w * 0.35, foot - h * 0.42, w * 0.25, h * 0.42, Colour(6, 6, 9));
    c.Box(x + w * 0.1, foot - h * 0.42, w * 0.25, h * 0.42, Colour(6, 6, 9));
    c.Oval(x, foot - h * 0.6, w * 0.55, h * 0.25, cloth);
    // The remainder picks the skin and the quotient the hair, so seeds 0 to 8 give nine different
    // pairs.
    c.Oval(x, foot - h * 0.86, w * 0.3, h * 0.11, skins[seed % 3]);
    // Drawn after the head, since it has to cover the top of it.
    c.Oval(x, foot - h * 0.93, w * 0.31, h * 0.06, hair[(seed / 3) % 3]);
}

// x is the left wall and base the ground line. The roof adds 0.55 h above the walls, so a barn
// with h 0.2 on base 0.5 has its eaves at 0.3 and its ridge at 0.19.
void Barn(const Canvas& c, double x, double base, double w, double h, uint16_t wall) {
    c.Box(x, base - h, w, h, wall);
    const int32_t roofRows = std::max(1, c.Yi(h * 0.55));
    // Builds the gable from strips that widen downward; the last one is 1.12 w wide and overhangs
    // each wall by 0.06 w. The extra 0.002 of height closes the gaps that rounding could leave
    // between strips.
    for (int32_t j = 0; j < roofRows; ++j) {
        const double half = (w / 2 + w * 0.06) * (j + 1) / roofRows;
        c.Box(x + w / 2 - half, base - h - h * 0.55 + h * 0.55 * j / roofRows, 2 * half, h * 0.55 / roofRows + 0.002,
              Colour(12, 12, 13));
    }
    c.Box(x + w * 0.38, base - h * 0.6, w * 0.24, h * 0.6, MixColours(wall, Colour(0, 0, 0), 60));
    // The slit between the two door leaves. At w 0.26 on 320 pixels it measures 0.8 pixel, so it
    // relies on the minimum in Box to show.
    c.Box(x + w * 0.495, base - h * 0.6, w * 0.01, h * 0.6, Colour(26, 24, 20));
}

void Fence(const Canvas& c, double from, double to, double y, double h) {
    const uint16_t wood = Colour(25, 21, 15);
    // Posts stand every 0.07 from the left end, while the rails run the full length. From 0.34 to
    // 1.0 the last post is at 0.97, and the rails go on beyond it.
    for (double x = from; x < to; x += 0.07) c.Box(x, y, 0.008, h, wood);
    c.Box(from, y + h * 0.15, to - from, h * 0.08, wood);
    c.Box(from, y + h * 0.55, to - from, h * 0.08, wood);
}

// h scales only the heights; trunk and crown keep their widths, so a lower tree looks broader. The
// crown comes after the trunk and hides its top, and the darker oval low on the left gives it
// shade.
void Tree(const Canvas& c, double x, double base, double h, uint16_t leaf) {
    c.Box(x - 0.008, base - h * 0.45, 0.016, h * 0.45, Colour(10, 7, 5));
    c.Oval(x, base - h * 0.65, 0.05, h * 0.3, leaf);
    c.Oval(x - 0.025, base - h * 0.55, 0.035, h * 0.2, MixColours(leaf, Colour(0, 0, 0), 15));
}

// A racecourse: the stands far behind, the turf (or the dirt) band with its white rails.
void Course(const Canvas& c, const Light& l, uint16_t going, bool stands) {
    // Land comes first because it repaints the whole picture. The horizon at 0.42 is also the foot
    // of the stands (0.22 + 0.2), so the two values belong together.
    Land(c, l, 0.42, 7);
    if (stands) {
        c.Box(0.05, 0.22, 0.5, 0.2, Colour(22, 22, 23));
        c.Box(0.05, 0.19, 0.5, 0.04, Colour(9, 12, 18));
        for (int i = 0; i < 40; ++i) {
            // Each spectator takes place and colours from one scattered number. The places run
            // from 0.06 to 0.539 across and 0.25 to 0.389 down, which keeps the specks inside the
            // stand, and the largest colour part is 29, within the 31 a channel can hold.
            const uint32_t r = Scatter(300 + i);
            c.Box(0.06 + (r % 480) / 1000.0, 0.25 + ((r >> 9) % 140) / 1000.0, 0.006, 0.012,
                  Colour(10 + r % 20, 8 + (r >> 5) % 20, 8 + (r >> 10) % 20));
        }
    }
    c.Box(0, 0.5, 1, 0.36, going);
    c.Box(0, 0.49, 1, 0.012, Colour(31, 31, 31));
    c.Box(0, 0.87, 1, 0.012, Colour(31, 31, 31));
    for (double x = 0.0; x < 1; x += 0.06) c.Box(x, 0.87, 0.006, 0.06, Colour(31, 31, 31));
}

void Cup(const Canvas& c, double cx, double base, double h) {
    const uint16_t gold = Colour(30, 24, 8), shade = Colour(22, 15, 4);
    // As in Person, the ratio of the sides keeps the cup's proportions, here 0.55 of its height in
    // pixels, at every picture shape.
    const double w = h * 0.55 * c.p.height / std::max(1, c.p.width);
    c.Box(cx - w * 0.45, base - h * 0.1, w * 0.9, h * 0.1, Colour(8, 5, 3));
    c.Box(cx - w * 0.08, base - h * 0.35, w * 0.16, h * 0.25, shade);
    c.Oval(cx, base - h * 0.62, w * 0.5, h * 0.3, gold);
    // Squares off the upper half of the oval above, which leaves a bowl with a round bottom and a
    // flat rim at 0.92 h.
    c.Box(cx - w * 0.5, base - h * 0.92, w, h * 0.3, gold);
    c.Oval(cx - w * 0.55, base - h * 0.7, w * 0.13, h * 0.14, shade);
    c.Oval(cx + w * 0.55, base - h * 0.7, w * 0.13, h * 0.14, shade);
    c.Oval(cx - w * 0.2, base - h * 0.75, w * 0.08, h * 0.15, Colour(31, 30, 22));
}

// Paints the motif named, or returns false with the picture untouched when no branch matches.
// IsKnownEndingPicture uses this as its only list of motifs, so a new branch is known at once, but
// it must also cope with a picture of 8 x 8 pixels.
bool DrawMotif(Picture& p, const std::string& motif) {
    const Canvas c{p};
    if (motif == "ranch" || motif == "sunset") {
        const Light& l = motif == "ranch" ? kDay : kEvening;
        Land(c, l, 0.45, 1);
        if (motif == "sunset") c.Oval(0.78, 0.4, 0.07, 0.09, Colour(31, 24, 12));
        Barn(c, 0.06, 0.5, 0.26, 0.2, Colour(21, 7, 6));
        Tree(c, 0.86, 0.5, 0.3, motif == "ranch" ? Colour(8, 16, 7) : Colour(6, 8, 5));
        Fence(c, 0.34, 1.0, 0.5, 0.1);
        PasteHorse(c, "chestnut", 0.45, 0.5, 0.28, 0.3);
        return true;
    }
    if (motif == "foal") {
        Land(c, kDay, 0.4, 2);
        Fence(c, 0.0, 1.0, 0.42, 0.1);
        // The mare comes first, so that the foal, whose box overlaps hers from 0.55 to 0.63,
        // stands in front.
        PasteHorse(c, "bay", 0.18, 0.4, 0.45, 0.46);
        PasteHorse(c, "bay-foal", 0.55, 0.5, 0.3, 0.38);
        return true;
    }
    if (motif == "race" || motif == "finish" || motif == "dirt") {
        Course(c, motif == "dirt" ? kEvening : kDay, motif == "dirt" ? Colour(20, 14, 8) : Colour(10, 20, 8), true);
        const char* coats[] = {"bay", "grey", "chestnut", "black"};
        // Paired with the coats by index. A colour of 0 here would leave that horse without its
        // jockey.
        const uint16_t silks[] = {Colour(28, 4, 4), Colour(4, 10, 26), Colour(30, 26, 2), Colour(2, 18, 8)};
        for (int i = 0; i < 4; ++i)
            PasteHorse(c, coats[i], 0.08 + i * 0.2 + (i % 2) * 0.03, 0.46 + (i % 2) * 0.1, 0.24, 0.32, silks[i]);
        if (motif == "finish") {
            // Drawn after the field so that the post stands in front, just left of the first
            // horse, whose box begins at 0.08. The disc's centre, 0.056, is the middle of the
            // post.
            c.Box(0.05, 0.2, 0.012, 0.68, Colour(31, 31, 31));
            c.Oval(0.056, 0.2, 0.03, 0.04, Colour(28, 4, 4));
        }
        return true;
    }
    if (motif == "people" || motif == "visitors") {
        Land(c, kDay, 0.5, 3);
        if (motif == "visitors") {
            Barn(c, 0.6, 0.55, 0.3, 0.2, Colour(24, 20, 14));
            Fence(c, 0.0, 1.0, 0.58, 0.12);
            PasteHorse(c, "grey", 0.12, 0.5, 0.3, 0.3);
        } else {
            PasteHorse(c, "darkbay", 0.05, 0.36, 0.42, 0.44);
        }
        const uint16_t cloth[] = {Colour(6, 10, 20), Colour(24, 8, 8), Colour(26, 24, 18), Colour(8, 16, 12),
                                  Colour(20, 16, 4)};
        // Seeds 1, 6, 11, 16 and 21 give five different pairs of skin and hair in Person. The row
        // starts further right for "people", where the large horse fills the left up to 0.47.
        for (int i = 0; i < 5; ++i)
            Person(c, (motif == "visitors" ? 0.2 : 0.5) + i * 0.1, 0.93 - (i % 2) * 0.03, 0.42, cloth[i], i * 5 + 1);
        return true;
    }
    if (motif == "trophy") {
        // This scene has no Land, so it has to fill its own ground.
        for (int32_t y = 0; y < p.height; ++y)
            Fill(p, 0, y, p.width, 1, MixColours(Colour(6, 3, 10), Colour(14, 4, 6), y * 100 / std::max(1, p.height)));
        c.Box(0, 0.78, 1, 0.22, Colour(10, 6, 4));
        // The cup's foot lies 0.02 below the table's edge at 0.78, so it stands on the table
        // instead of balancing on its rim.
        Cup(c, 0.5, 0.8, 0.62);
        return true;
    }
    if (motif == "stable" || motif == "night") {
        const bool night = motif == "night";
        if (night) {
            Land(c, kNight, 0.55, 4);
            // The stars reach down to 0.4 and the roof begins at 0.24, so the building has to be
            // painted after them.
            Stars(c, 0.55, 4);
            c.Oval(0.8, 0.15, 0.04, 0.055, Colour(30, 30, 24));
        } else {
            Land(c, kDay, 0.35, 4);
        }
        // A long stable with a row of stall doors and a horse looking out of one.
        c.Box(0.04, 0.3, 0.92, 0.5, night ? Colour(12, 8, 6) : Colour(22, 16, 10));
        c.Box(0.02, 0.24, 0.96, 0.07, Colour(10, 10, 12));
        for (int i = 0; i < 6; ++i) {
            c.Box(0.08 + i * 0.15, 0.45, 0.1, 0.35, night ? Colour(6, 4, 3) : Colour(14, 9, 5));
            // The open upper half of each door. At night the odd doors, 1, 3 and 5, are lit; by
            // day all are dark.
            c.Box(0.08 + i * 0.15, 0.45, 0.1, 0.14, night && i % 2 ? Colour(30, 25, 12) : Colour(3, 3, 3));
        }
        // Neck over the stall door, the head turned toward the yard, ears, eye and blaze.
        const uint16_t coat = Colour(20, 11, 5);
        // These ovals are set by hand for door 2, which spans 0.38 to 0.48 and is dark by night as
        // well as by day. If the doors' spacing changes, they have to move along.
        c.Oval(0.445, 0.52, 0.025, 0.075, coat);
        c.Oval(0.415, 0.465, 0.05, 0.03, coat);
        c.Oval(0.45, 0.42, 0.006, 0.025, coat);
        c.Oval(0.425, 0.455, 0.004, 0.006, Colour(2, 2, 2));
        c.Oval(0.39, 0.465, 0.02, 0.008, Colour(30, 30, 28));
        return true;
    }
    if (motif == "slope") {
        Land(c, kDay, 0.3, 5);
        // The path climbs to the right in columns, 0.1 of the height thick. Under the middle of
        // the horse, at 0.58, it runs from 0.56 to 0.66, and the horse's box ends at 0.6, on the
        // path.
        for (int32_t x = 0; x < p.width; ++x) {
            const double u = static_cast<double>(x) / std::max(1, p.width);
            const int32_t top = c.Yi(0.85 - 0.5 * u), bottom = c.Yi(0.95 - 0.5 * u);
            Fill(p, x, top, 1, bottom - top, Colour(22, 17, 11));
        }
        Tree(c, 0.1, 0.4, 0.3, Colour(7, 15, 7));
        Tree(c, 0.2, 0.38, 0.25, Colour(8, 16, 7));
        PasteHorse(c, "chestnut", 0.45, 0.3, 0.26, 0.3, Colour(4, 10, 26));
        return true;
    }
    if (motif == "track") {
        Land(c, kDay, 0.3, 6);
        // Three ovals round one centre, largest first: the second covers all but a brown ring,
        // which is the track. In another order the brown would hide the rest.
        c.Oval(0.5, 0.66, 0.46, 0.28, Colour(22, 17, 11));
        c.Oval(0.5, 0.66, 0.36, 0.18, Colour(13, 22, 9));
        c.Oval(0.5, 0.66, 0.3, 0.12, Colour(15, 24, 10));
        PasteHorse(c, "grey", 0.1, 0.5, 0.22, 0.3, Colour(28, 4, 4));
        return true;
    }
    if (motif == "spring") {
        Land(c, kEvening, 0.4, 7);
        c.Oval(0.5, 0.72, 0.38, 0.17, Colour(14, 20, 24));
        // The stones alternate between rows 0.6 and 0.8, along the far and near parts of the pool.
        for (int i = 0; i < 9; ++i) c.Oval(0.15 + i * 0.09, 0.6 + (i % 2) * 0.2, 0.05, 0.04, Colour(14, 13, 12));
        for (int i = 0; i < 6; ++i) c.Oval(0.3 + i * 0.08, 0.45 - (i % 3) * 0.04, 0.05, 0.08, MixColours(Colour(31, 31, 31), Colour(24, 20, 18), 40));
        PasteHorse(c, "bay", 0.36, 0.5, 0.3, 0.3);
        return true;
    }
    if (motif == "pasture") {
        Land(c, kDay, 0.36, 8);
        Tree(c, 0.8, 0.4, 0.3, Colour(7, 15, 7));
        const char* coats[] = {"bay", "chestnut-foal", "grey", "black-foal"};
        // No silks are passed, so these horses go without riders. A step of 0.23 against a width
        // of 0.22 keeps the boxes apart.
        for (int i = 0; i < 4; ++i) PasteHorse(c, coats[i], 0.05 + i * 0.23, 0.42 + (i % 2) * 0.18, 0.22, 0.28);
        return true;
    }
    if (motif == "desert") {
        Land(c, kDesert, 0.5, 9);
        Stars(c, 0.5, 9);
        // The floodlights of a night meeting: masts along the far side, each with its lamp.
        for (int i = 0; i < 12; ++i) {
            c.Box(0.05 + i * 0.08, 0.3, 0.006, 0.2, Colour(12, 12, 14));
            // Centred on its mast: 0.053 is the mast's left edge plus half its width of 0.006.
            c.Oval(0.053 + i * 0.08, 0.3, 0.014, 0.012, Colour(31, 31, 24));
        }
        c.Box(0, 0.55, 1, 0.3, Colour(20, 14, 8));
        c.Box(0, 0.54, 1, 0.01, Colour(31, 31, 31));
        PasteHorse(c, "grey", 0.15, 0.5, 0.3, 0.34, Colour(2, 18, 8));
        PasteHorse(c, "darkbay", 0.5, 0.52, 0.3, 0.34, Colour(28, 4, 4));
        return true;
    }
    return false;
}

// Keeps empty parts: "" gives one empty part and "a//b" gives three. The result therefore has at
// least one element, which lets callers read parts[0] and divide by the size without a check.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(by, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The caption's lines centred in the box, one above the other.
void Lines(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& caption, uint16_t colour,
           uint16_t edge, int32_t maxHeight) {
    if (caption.empty()) return;
    const std::vector<std::string> lines = Split(caption, '/');
    // Each line gets an equal share of the height, and its letters at most three quarters of that:
    // a box 84 high with 3 lines gives 28 each and letters up to 21, even if maxHeight allows 30.
    const int32_t each = h / static_cast<int32_t>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        DrawTextInBox(p, x, y + each * static_cast<int32_t>(i), w, each, lines[i], colour, edge,
                      std::min(maxHeight, each * 3 / 4));
}

void Border(Picture& p, int32_t width, uint16_t c) {
    Fill(p, 0, 0, p.width, width, c);
    Fill(p, 0, p.height - width, p.width, width, c);
    Fill(p, 0, 0, width, p.height, c);
    Fill(p, p.width - width, 0, width, p.height, c);
}

// Copies every pixel, zeros included, unlike PasteHorse, because a photo is opaque.
void Paste(Picture& onto, const Picture& what, int32_t x, int32_t y) {
    for (int32_t j = 0; j < what.height; ++j)
        for (int32_t i = 0; i < what.width; ++i) Fill(onto, x + i, y + j, 1, 1, what.At(i, j));
}

void DrawPage(Picture& p, const std::vector<std::string>& motifs, const std::string& heading) {
    // Cream paper with a soft shadow along the spine and a ruled heading.
    for (int32_t x = 0; x < p.width; ++x)
        Fill(p, x, 0, 1, p.height, MixColours(Colour(22, 20, 16), Colour(30, 29, 25), std::min(100, x * 100 / 24)));
    Border(p, 2, Colour(17, 14, 10));
    const int32_t head = p.height / 8;
    Lines(p, 16, 6, p.width - 32, head, heading, Colour(9, 7, 5), 0, 24);
    Fill(p, 24, head + 8, p.width - 48, 1, Colour(20, 16, 11));
    // Up to three photos, set like a hand would: two side by side, the third below between them.
    const int32_t pw = (p.width - 72) / 2, ph = (p.height - head - 40) / 2 - 6;
    const int32_t places[3][2] = {{24, head + 20}, {48 + pw, head + 28}, {24 + pw / 2, head + 32 + ph}};
    // Motifs after the third are ignored, as there are only three places.
    for (size_t i = 0; i < motifs.size() && i < 3; ++i) {
        Picture photo(pw, ph, 0);
        DrawMotif(photo, motifs[i]);
        Border(photo, 4, Colour(30, 30, 28));
        const int32_t x = places[i][0], y = places[i][1];
        // The shadow goes down before the photo, which leaves just a strip of 4 pixels showing at
        // the right and below.
        Fill(p, x + 4, y + 4, pw, ph, Colour(19, 17, 13));
        Paste(p, photo, x, y);
        // Two triangles with legs of 8 pixels, at the upper left and the lower right corner,
        // painted over the photo's own border.
        for (int32_t k = 0; k < 8; ++k) {   // the corners that hold it
            Fill(p, x, y + k, 8 - k, 1, Colour(6, 5, 4));
            Fill(p, x + pw - 8 + k, y + ph - 1 - k, 8 - k, 1, Colour(6, 5, 4));
        }
    }
}

void DrawBackdrop(Picture& p) {
    // A deep green cloth with a fine weave and a darker edge, quiet under the album.
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const int32_t edge = std::min(std::min(x, p.width - 1 - x), std::min(y, p.height - 1 - y));
            // Counts in distance from the nearest edge: 45 percent at the rim, 30 at 16 pixels in,
            // 0 from 48 on.
            const int fade = std::max(0, 48 - edge) * 45 / 48;
            // Two sets of diagonals, every fourth pixel, cross to make the weave. 4096 is a
            // multiple of 4, so it keeps x - y from going negative without shifting the pattern.
            uint16_t c = ((x + y) % 4 == 0 || (x - y + 4096) % 4 == 0) ? Colour(5, 11, 9) : Colour(6, 13, 10);
            p.At(x, y) = MixColours(c, Colour(1, 3, 2), fade);
        }
}

}  // namespace

bool IsKnownEndingPicture(const std::string& variant) {
    const std::vector<std::string> parts = Split(variant, '/');
    const std::string& what = parts[0];
    // These kinds take no argument, so "plate/x" is refused; the kinds below need exactly one part
    // after the slash.
    if (what == "caption" || what == "plate" || what == "backdrop") return parts.size() == 1;
    if (parts.size() != 2) return false;
    if (what == "page") return true;
    if (what != "photo" && what != "card" && what != "layer") return false;
    // Tries the motif out on a throwaway picture, so the names need no second list that could fall
    // out of step with DrawMotif.
    Picture probe(8, 8);
    return DrawMotif(probe, parts[1]);
}

bool DrawEndingPicture(Picture& p, const std::string& variant, const std::string& caption) {
    // Checked before anything is painted, so a false result leaves the picture as it was. It also
    // guarantees that parts[1] exists in the branches that read it.
    if (!IsKnownEndingPicture(variant)) return false;
    const std::vector<std::string> parts = Split(variant, '/');
    const std::string& what = parts[0];
    if (what == "caption") {
        // Left-aligned from the top corner: the strip comes to rest over its photo's corner.
        std::fill(p.pixels.begin(), p.pixels.end(), 0);
        int32_t y = 8;
        for (const std::string& line : Split(caption, '/')) {
            // Each line is sized on its own, from 24 down until it fits with 10 pixels free on
            // both sides. At 12 it stops shrinking, even if the text is still too wide.
            int32_t height = 24;
            while (height > 12 && MeasureText(line, TextFace::Gothic, height) > p.width - 20) --height;
            DrawEdgedText(p, line, TextFace::Gothic, height, Colour(31, 31, 29), Colour(2, 2, 4), 10, y);
            y += height + 8;
        }
    } else if (what == "plate") {
        for (int32_t y = 0; y < p.height; ++y)
            Fill(p, 0, y, p.width, 1, MixColours(Colour(3, 4, 9), Colour(6, 7, 13), y * 100 / std::max(1, p.height)));
        Border(p, 2, Colour(16, 14, 9));
        Lines(p, 12, 8, p.width - 24, p.height - 16, caption, Colour(31, 30, 26), Colour(1, 1, 3), 30);
    } else if (what == "backdrop") {
        DrawBackdrop(p);
    } else if (what == "page") {
        DrawPage(p, Split(parts[1], ','), caption);
    } else {
        DrawMotif(p, parts[1]);
        // The border grows with the picture but keeps at least 3 pixels: 10 at 320 x 240, and 3
        // when the shorter side is 60.
        if (what == "photo") Border(p, std::max(3, std::min(p.width, p.height) / 24), Colour(30, 30, 28));
        if (what == "layer") Border(p, 3, Colour(4, 4, 6));
        if (what == "card" && !caption.empty()) {
            // The title on a band of shade high in the sky, clear of the captions that come below.
            const int32_t top = p.height / 12, band = p.height / 7;
            // Darkens what is already there, so it must come after the motif and before the text.
            // At a height of 480 the band covers rows 40 to 107, and a single title line is held
            // to 51 by Lines, below the limit of 56.
            for (int32_t y = top; y < top + band; ++y)
                for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = MixColours(p.At(x, y), Colour(1, 1, 3), 55);
            Lines(p, 40, top, p.width - 80, band, caption, Colour(31, 30, 26), Colour(1, 1, 3), 56);
        }
    }
    return true;
}

}  // namespace picture_tool

// The winner picture's parts, drawn as what they show: a racecourse behind, the horse in its coat
// with its owner and the secretary, the pieces that the race orders and markings lay over the
// horse, the jockey's cap and jacket in palette shades, and the plates with their Japanese labels.
#include "tools/winner_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "race/winner_picture.h"
#include "tools/course_scenery_pictures.h"
#include "tools/scenery_canvas.h"
#include "tools/text_painter.h"

namespace tools {

namespace {

using namespace scenery;

using picture_tool::Utf8Literal;

// Painters that fill their whole canvas pass false for `keyed`; those that leave see-through
// ground around their shapes pass true.
std::vector<uint8_t> Bytes16Of(const Canvas& c, bool keyed) {
    std::vector<uint8_t> out;
    AppendLittle16(out, ToRgb555(c, keyed));
    return out;
}

// An 8-bit piece drawn through a palette of the bank: its shades are indexes 1-15 (dark to light,
// from the canvas's brightness); index 0 where nothing is drawn.
std::vector<uint8_t> Shades8(const Canvas& c) {
    std::vector<uint8_t> out(static_cast<size_t>(c.width) * c.height, 0);
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const size_t i = static_cast<size_t>(y) * c.width + x;
            // A palette index cannot be blended with what lies behind it, so a pixel is either
            // drawn whole or left at 0; half coverage is the limit.
            if (c.alpha[i] < 0.5f) continue;
            const Colour v = c.colour[i];
            // The weights for red, green and blue add up to 1, so Grey(v) comes out with
            // brightness v.
            const float lum = std::clamp(0.3f * v.r + 0.59f * v.g + 0.11f * v.b, 0.0f, 1.0f);
            // Black gives 1 and white 15, so a drawn pixel cannot fall on the see-through 0.
            // Grey(0.7f) gives 1 + round(9.8) = 11.
            out[i] = static_cast<uint8_t>(1 + std::lround(lum * 14));
        }
    return out;
}

// Pieces of one entry are joined with no header or length between them, so the order of the calls
// and the size of each canvas fix where every piece begins.
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

Colour Grey(float v) { return Colour{v, v, v}; }

// ---- Backdrops -----------------------------------------------------------------------------------

// 0, 1 kind group A (1 the special picture), 2 kind 3, 3 other kinds, 4 kind 7.
std::vector<uint8_t> Backdrop(int32_t entry) {
    Canvas c(800, 600);
    // Translates the entry into the look number the backdrop painter takes: entry 1 asks for look
    // 4, entry 4 for look 2. The entry must be 0-4, as it indexes the table directly.
    static constexpr int kLooks[5] = {0, 4, 1, 3, 2};
    PaintRacecourseBackdrop(c, kLooks[entry], Hash(entry, 61));
    return Bytes16Of(c, false);
}

// ---- The horse with its owner and the secretary --------------------------------------------------

constexpr std::array<std::array<int, 3>, 10> kCoats = {{{135, 72, 38}, {85, 48, 28}, {184, 98, 46}, {130, 62, 32},
                                                        {58, 38, 28}, {30, 30, 34}, {104, 104, 108}, {152, 152, 156},
                                                        {204, 204, 204}, {238, 236, 230}}};

// `x` is the middle of the figure and `top` the top of its face. The shoes end 256 below that, so
// a figure at 124 ends at 380 and one at 134 at 390, both inside the 392 rows of the winner
// figure.
void Person(Canvas& c, float x, float top, Colour clothes, Colour hair, bool dress) {
    const Colour skin = Rgb(242, 204, 170);
    c.FillEllipse(x, top + 16, 13, 16, skin);
    // Drawn after the face so that it covers the forehead.
    c.FillEllipse(x, top + 8, 15, 10, hair);
    c.FillRect(x - 18, top + 34, 36, 110, clothes);
    c.FillRect(x - 24, top + 38, 7, 84, clothes);
    c.FillRect(x + 17, top + 38, 7, 84, clothes);
    c.FillEllipse(x - 20, top + 126, 5, 6, skin);
    c.FillEllipse(x + 20, top + 126, 5, 6, skin);
    // Both branches bring the legs down to top + 250, where the shoes below, shared by both,
    // overlap them by two pixels.
    if (dress) {
        c.FillPolygon({x - 18, top + 130, x + 18, top + 130, x + 30, top + 200, x - 30, top + 200}, clothes);
        c.FillRect(x - 12, top + 200, 7, 50, skin);
        c.FillRect(x + 5, top + 200, 7, 50, skin);
    } else {
        c.FillRect(x - 18, top + 140, 16, 110, Scale(clothes, 0.8f));
        c.FillRect(x + 2, top + 140, 16, 110, Scale(clothes, 0.8f));
        c.FillRect(x - 16, top + 64, 32, 4, Rgb(240, 240, 240));
    }
    c.FillRect(x - 20, top + 248, 18, 8, Rgb(40, 36, 34));
    c.FillRect(x + 2, top + 248, 18, 8, Rgb(40, 36, 34));
}

// Entry 5 + secretary + 3 x (owner is female) + 6 x coat colour, 310 x 392 keyed.
std::vector<uint8_t> WinnerFigure(int32_t entry) {
    const int k = entry - 5;
    // Takes the entry number apart again: entry 45 gives k = 40, so secretary 1, female 1 and coat
    // 6 (1 + 3 + 36 = 40). Entries 5-64 keep the coat within the ten rows of kCoats.
    const int secretary = k % 3, female = k / 3 % 2, coat = k / 6;
    Canvas c(310, 392, {}, 0);
    const Colour coatColour = Rgb(kCoats[coat][0], kCoats[coat][1], kCoats[coat][2]);
    // Coats from 6 up are the greys and whites, whose mane is a slightly lighter coat colour; the
    // others get a nearly black one.
    const Colour mane = coat >= 6 ? Scale(coatColour, 1.1f) : Rgb(24, 20, 18);
    // The owner and the secretary stand behind the horse's quarters.
    static constexpr std::array<std::array<int, 3>, 3> kSecretaryClothes = {{{70, 110, 190}, {200, 90, 120}, {90, 150, 90}}};
    static constexpr std::array<std::array<int, 3>, 3> kSecretaryHair = {{{40, 28, 20}, {120, 70, 30}, {20, 20, 24}}};
    // Painting order is depth here: later shapes cover earlier ones, so both people must be drawn
    // before the horse.
    Person(c, 222, 124, female ? Rgb(170, 60, 120) : Rgb(48, 52, 70), female ? Rgb(60, 36, 24) : Rgb(70, 70, 72), female != 0);
    const auto& sc = kSecretaryClothes[secretary];
    const auto& sh = kSecretaryHair[secretary];
    // The secretary wears a dress in all three cases; only the colours of clothes and hair change.
    Person(c, 278, 134, Rgb(sc[0], sc[1], sc[2]), Rgb(sh[0], sh[1], sh[2]), true);
    // The horse, facing left: hind legs, body, front legs, neck and head.
    c.FillRect(118, 235, 16, 90, Scale(coatColour, 0.9f));
    c.FillRect(160, 235, 16, 90, Scale(coatColour, 0.9f));
    c.FillEllipse(122, 215, 88, 46, coatColour);
    // The tail, in the mane's colour, starts just inside the rear end of the body so that no gap
    // shows.
    c.FillPolygon({206, 196, 226, 200, 232, 260, 220, 262}, mane);
    c.FillRect(60, 240, 18, 105, coatColour);
    c.FillRect(88, 240, 16, 105, coatColour);
    // The hooves repeat the x positions and widths of the legs above, 18 for the first front leg
    // and 16 for the second, and start one pixel before the leg ends. Moving a leg means moving
    // its hoof too.
    for (float x : {60.0f, 88.0f}) c.FillRect(x, 344, x == 60 ? 18.0f : 16.0f, 8, Rgb(40, 36, 34));
    for (float x : {118.0f, 160.0f}) c.FillRect(x, 324, 16, 8, Rgb(40, 36, 34));
    // Neck, mane and head follow in this order so that the head covers the upper end of the neck.
    c.FillPolygon({30, 110, 56, 92, 92, 196, 48, 214}, coatColour);
    c.FillPolygon({52, 88, 60, 92, 96, 180, 86, 186}, mane);
    c.FillEllipse(32, 96, 22, 50, coatColour);
    // The muzzle, a darker patch over the lower end of the head.
    c.FillEllipse(30, 138, 16, 12, Scale(coatColour, 0.7f));
    c.FillPolygon({18, 56, 22, 38, 28, 54}, coatColour);
    c.FillPolygon({38, 54, 44, 38, 48, 56}, coatColour);
    c.FillEllipse(22, 82, 3, 4, Rgb(20, 16, 14));
    c.FillEllipse(42, 82, 3, 4, Rgb(20, 16, 14));
    // The jockey: face under the cap, white breeches and a boot down the horse's side (cap and
    // jacket are laid over in the owner's colours).
    c.FillEllipse(98, 30, 12, 12, Rgb(242, 204, 170));
    // These come last, as the rider's leg lies over the horse's side.
    c.FillPolygon({80, 100, 128, 100, 136, 150, 96, 160}, Rgb(244, 244, 240));
    c.FillPolygon({100, 156, 120, 150, 118, 196, 104, 198}, Rgb(30, 30, 34));
    return Bytes16Of(c, true);
}

// ---- Order pieces, markings, head overlay ----------------------------------------------------------

constexpr int32_t kLegW[4] = {26, 22, 22, 20};

// Entry 65: four bandages, then the blinkers, the shadow roll and the ear covers, 8-bit.
std::vector<uint8_t> OrderPieces() {
    // At one byte a pixel the four bandages take 90 x 52 = 4680 bytes and the three head pieces 60
    // x 108 = 6480 each, 24120 in all.
    std::vector<uint8_t> out;
    for (int leg = 0; leg < 4; ++leg) {
        Canvas c(kLegW[leg], 52, {}, 0);
        c.FillRect(2, 10, static_cast<float>(kLegW[leg] - 4), 34, Grey(0.7f));
        // Six darker turns of the bandage, from 12 to 42 in steps of 6; the last ends at 44,
        // exactly where the bandage does.
        for (float y = 12; y < 44; y += 6) c.FillRect(2, y, static_cast<float>(kLegW[leg] - 4), 2, Grey(0.45f));
        Append(out, Shades8(c));
    }
    Canvas blinkers(60, 108, {}, 0);
    // The head pieces share the 60 x 108 box of the face markings and the bridle, so positions can
    // be compared between them.
    blinkers.FillPolygon({10, 20, 50, 20, 56, 100, 4, 100}, Grey(0.55f));
    blinkers.FillEllipse(20, 62, 9, 10, Grey(0.25f));
    blinkers.FillEllipse(40, 62, 9, 10, Grey(0.25f));
    Append(out, Shades8(blinkers));
    Canvas shadowRoll(60, 108, {}, 0);
    shadowRoll.FillRect(8, 78, 44, 14, Grey(0.85f));
    // Eight darker tufts, from x = 10 to 45, break up the light roll: Grey(0.85f) becomes index 13
    // and Grey(0.65f) index 10.
    for (float x = 10; x < 50; x += 5) shadowRoll.FillEllipse(x, 85, 3, 6, Grey(0.65f));
    Append(out, Shades8(shadowRoll));
    Canvas earCovers(60, 108, {}, 0);
    earCovers.FillPolygon({14, 20, 22, 0, 30, 20}, Grey(0.6f));
    earCovers.FillPolygon({34, 20, 42, 0, 50, 20}, Grey(0.6f));
    Append(out, Shades8(earCovers));
    return out;
}

// Entry 66: white socks of the four legs, 16-bit keyed.
std::vector<uint8_t> WhiteLegs() {
    // Uses the same four widths and the same height as the bandages, so a change to kLegW changes
    // both entries. The sock is inset by 4 pixels on each side, which leaves 18, 14, 14 and 12.
    std::vector<uint8_t> out;
    for (int leg = 0; leg < 4; ++leg) {
        Canvas c(kLegW[leg], 52, {}, 0);
        c.FillRect(4, 18, static_cast<float>(kLegW[leg] - 8), 26, Rgb(246, 246, 244));
        Append(out, Bytes16Of(c, true));
    }
    return out;
}

// Entries 67-86: face marking 1-20, from a small star to a wide blaze, 16-bit keyed.
std::vector<uint8_t> FaceMarking(int mark) {
    Canvas c(60, 108, {}, 0);
    const Colour white = Rgb(248, 248, 246);
    // The radius runs through 4, 6, 8, 10 and 12 and starts again at each multiple of 5, so it
    // does not grow steadily: mark 4 has the largest star and mark 5 the smallest.
    const float star = 4.0f + (mark % 5) * 2.0f;
    c.FillEllipse(30, 40, star, star * 0.8f, white);
    // From mark 6 a stripe runs down from the star. Starting half its width left of 30 keeps it
    // centred; mark 6 gives a stripe 4.8 wide and 42 long.
    if (mark > 5) c.FillRect(30 - (mark % 5 + 2) * 0.8f, 40, (mark % 5 + 2) * 1.6f, 30.0f + mark * 2.0f, white);
    // From mark 13 a wedge is added, widening from 12 to 28 pixels towards the muzzle.
    if (mark > 12) c.FillPolygon({24, 60, 36, 60, 44, 102, 16, 102}, white);
    return Bytes16Of(c, true);
}

// Entry 87: the bridle over the head, 16-bit keyed.
std::vector<uint8_t> HeadOverlay() {
    Canvas c(60, 108, {}, 0);
    const Colour leather = Rgb(92, 54, 30);
    c.FillRect(10, 30, 40, 4, leather);
    c.FillRect(10, 30, 4, 64, leather);
    c.FillRect(46, 30, 4, 64, leather);
    c.FillRect(8, 88, 44, 5, leather);
    // The two rings sit on the centre lines of the cheek straps (10 + 2 and 46 + 2) and are drawn
    // last to lie over the leather.
    c.FillEllipse(12, 96, 3, 3, Rgb(200, 200, 204));
    c.FillEllipse(48, 96, 3, 3, Rgb(200, 200, 204));
    return Bytes16Of(c, true);
}

// ---- Cap, jacket and patterns (8-bit shades) ---------------------------------------------------------

std::vector<uint8_t> CapAndJacket() {
    // Three pieces in a fixed order: the cap (768 bytes), then body and sleeves (5032 each). Only
    // shades are stored, so the colours come from whichever palette a piece is drawn with.
    Canvas cap(32, 24, {}, 0);
    cap.FillEllipse(16, 14, 14, 10, Grey(0.7f));
    cap.FillRect(2, 18, 28, 5, Grey(0.5f));
    cap.FillEllipse(12, 10, 4, 3, Grey(0.95f));
    std::vector<uint8_t> out = Shades8(cap);
    Canvas body(74, 68, {}, 0);
    body.FillPolygon({18, 4, 56, 4, 60, 66, 14, 66}, Grey(0.7f));
    body.FillRect(22, 8, 4, 56, Grey(0.55f));
    Append(out, Shades8(body));
    // The sleeves use a canvas of the body's size, and their polygons start at the body's shoulder
    // corners (18, 4) and (56, 4), so the two meet when laid at the same place.
    Canvas sleeves(74, 68, {}, 0);
    sleeves.FillPolygon({18, 4, 4, 44, 12, 48, 22, 16}, Grey(0.7f));
    sleeves.FillPolygon({56, 4, 70, 44, 62, 48, 52, 16}, Grey(0.7f));
    Append(out, Shades8(sleeves));
    return out;
}

// Pattern 1-20 over the body, 74 x 68.
std::vector<uint8_t> SilksPatternPiece(int pattern) {
    Canvas c(74, 68, {}, 0);
    const Colour ink = Grey(0.75f);
    // Patterns 1-10 and 11-20 share the ten shapes, and the second ten add a collar below: 13 is
    // the sash with a collar. 10 and 20 leave remainder 0 and take the checks of the default case.
    switch (pattern % 10) {
    case 1: for (float y = 10; y < 64; y += 12) c.FillRect(16, y, 42, 5, ink); break;              // hoops
    case 2: for (float x = 20; x < 56; x += 10) c.FillRect(x, 6, 4, 58, ink); break;              // stripes
    case 3: c.FillPolygon({18, 4, 30, 4, 58, 60, 46, 60}, ink); break;                             // sash
    case 4: c.FillPolygon({37, 14, 50, 36, 37, 58, 24, 36}, ink); break;                           // diamond
    case 5: for (float y = 14; y < 60; y += 14) for (float x = 24; x < 54; x += 12) c.FillEllipse(x, y, 4, 4, ink); break;
    case 6: c.FillRect(33, 6, 8, 58, ink); c.FillRect(18, 28, 38, 8, ink); break;                  // cross
    case 7: c.FillPolygon({18, 4, 56, 4, 37, 30}, ink); break;                                     // chevron
    case 8: c.FillRect(18, 34, 38, 30, ink); break;                                                // lower half
    case 9: c.FillEllipse(37, 34, 10, 10, ink); break;                                             // disc
    default: for (float y = 10; y < 60; y += 16) for (float x = 22; x < 56; x += 16) c.FillRect(x, y, 8, 8, ink); break;
    }
    if (pattern > 10) c.FillRect(18, 4, 38, 4, ink);   // with a collar
    return Shades8(c);
}

// Sub-pattern 1-19 over the sleeves, 74 x 68.
std::vector<uint8_t> SilksSubPatternPiece(int sub) {
    Canvas c(74, 68, {}, 0);
    const Colour ink = Grey(0.75f);
    // The band is 4, 6, 8 or 10 pixels high, by the remainder of 4.
    const float band = 4.0f + sub % 4 * 2.0f;
    for (int side = 0; side < 2; ++side) {
        // The columns 6-14 and 60-68 mirror each other about the middle of the 74-pixel canvas.
        const float x = side ? 60.0f : 6.0f;
        // Odd numbers get bands with gaps of the same height, even ones a single block from 36
        // that is two bands high. Sub-pattern 5 has a band of 6 and so bands at 14, 26 and 38;
        // sub-pattern 2 has a band of 8 and one block of 16.
        if (sub % 2)
            for (float y = 14; y < 48; y += band * 2) c.FillRect(x, y, 8, band, ink);
        else
            c.FillRect(x, 36, 8, band * 2, ink);
    }
    if (sub > 9) c.FillRect(20, 4, 34, 6, ink);   // and the shoulders
    return Shades8(c);
}

// ---- Class pictures, trophies, strips, plates ------------------------------------------------------------

void Bouquet(Canvas& c, float x, float y, float r, uint32_t seed) {
    // The wrapping goes in first so that the flowers cover its top. All sizes scale with `r`, the
    // reach of the flowers around (x, y).
    c.FillPolygon({x - r * 0.3f, y, x + r * 0.3f, y, x + r * 0.15f, y + r * 1.6f, x - r * 0.15f, y + r * 1.6f}, Rgb(60, 120, 60));
    const Colour flowers[5] = {Rgb(230, 60, 80), Rgb(250, 210, 60), Rgb(250, 250, 250), Rgb(240, 140, 180), Rgb(180, 80, 200)};
    for (int k = 0; k < 14; ++k) {
        // Angle and distance are drawn with different arguments so that they do not follow each
        // other; the seed alone decides the arrangement.
        const float a = Random01(seed, k) * 6.28f, d = Random01(seed, k, 1) * r;
        c.FillEllipse(x + std::cos(a) * d, y + std::sin(a) * d * 0.7f, r * 0.28f, r * 0.24f, flowers[k % 5]);
    }
}

void Cup(Canvas& c, float x, float y, float s) {
    const Colour gold = Rgb(232, 190, 70), dark = Rgb(170, 126, 40);
    // `s` is half the width of the rim and `y` its height; the foot ends 2.2 s below. The handles
    // reach 1.4 s to each side, so s = 50 around x = 73 spans 3 to 143 of a 146-pixel canvas.
    c.FillPolygon({x - s, y, x + s, y, x + s * 0.6f, y + s * 1.2f, x - s * 0.6f, y + s * 1.2f}, gold);
    c.FillEllipse(x - s * 1.1f, y + s * 0.4f, s * 0.3f, s * 0.4f, dark);
    c.FillEllipse(x + s * 1.1f, y + s * 0.4f, s * 0.3f, s * 0.4f, dark);
    c.FillRect(x - s * 0.15f, y + s * 1.2f, s * 0.3f, s * 0.6f, gold);
    c.FillRect(x - s * 0.7f, y + s * 1.8f, s * 1.4f, s * 0.4f, dark);
}

// Entries 128-130 by class step: the left and right pictures beside the horse.
std::vector<uint8_t> ClassPair(int step) {
    Canvas left(346, 328, {}, 0);
    left.FillRect(0, 250, 346, 78, Rgb(70, 120, 60));
    // Draws 3, 5 or 7 bouquets. The spacing shrinks as their number grows, so the first stands at
    // 40 and the last at 320 for every step: step 0 places them at 40, 180 and 320.
    for (int k = 0; k < 3 + 2 * step; ++k) Bouquet(left, 40.0f + k * (280.0f / (2 + 2 * step)), 220, 30, Hash(k, 128 + step));
    if (step >= 1) {
        left.FillRect(40, 40, 266, 56, Rgb(200, 40, 50));
        LetterCanvas(left, Utf8Literal(u8"祝 優勝"), 36, Rgb(255, 246, 220), Rgb(90, 10, 20), 110, 48);
    }
    // Only the highest step has the cup, centred on the 346-pixel canvas and painted after the
    // bouquets and the banner.
    if (step == 2) Cup(left, 173, 110, 40);
    std::vector<uint8_t> out = Bytes16Of(left, true);
    Canvas right(232, 312, {}, 0);
    right.FillRect(0, 250, 232, 62, Rgb(70, 120, 60));
    Bouquet(right, 116, 200, 40 + 10.0f * step, Hash(step, 129));
    if (step == 2) Person(right, 170, 40, Rgb(240, 240, 244), Rgb(30, 26, 24), true);
    // The right picture follows the left directly. Its size, 232 x 312, differs from the left's
    // 346 x 328, so swapping them would move both.
    Append(out, Bytes16Of(right, true));
    return out;
}

// Entries 131-137, read for the grade-one races of the big racecourses: the cup and the party
// holding it, 146 x 221 keyed.
std::vector<uint8_t> TrophyPicture(int32_t entry) {
    Canvas c(146, 221, {}, 0);
    if (entry == 131) {
        Cup(c, 73, 40, 50);
    } else {
        // Entries 132-134 show the figure in dark clothes and 135-137 the one in a dress; within
        // each three the picture is the same. The figure is 256 high on a canvas of 221, so its
        // feet fall outside.
        const int k = entry - 132;
        Person(c, 73, 0, k >= 3 ? Rgb(170, 60, 120) : Rgb(48, 52, 70), Rgb(40, 30, 24), k >= 3);
        // Drawn after the person so that the cup stands in front, between the hands.
        Cup(c, 73, 120, 16);
    }
    return Bytes16Of(c, true);
}

// Entries 138-146: the class strip behind the plates, 78 high; its width by class step.
std::vector<uint8_t> ClassStrip(int32_t entry) {
    // Entry 143 gives k = 5, so group 1 (the violet ground) and step 2 (800 wide, the grade-one
    // text). The step sets both width and text, the group only the ground.
    const int k = entry - 138, group = k / 3, step = k % 3;
    static constexpr int32_t kWidths[3] = {504, 664, 800};
    Canvas c(kWidths[step], 78);
    const Colour ground[3] = {Rgb(180, 30, 40), Rgb(110, 50, 150), Rgb(30, 70, 150)};
    c.FillRect(0, 0, static_cast<float>(c.width), 78, ground[group]);
    c.FillRect(0, 4, static_cast<float>(c.width), 3, Rgb(240, 210, 110));
    c.FillRect(0, 71, static_cast<float>(c.width), 3, Rgb(240, 210, 110));
    const std::string text = step == 2   ? Utf8Literal(u8"ＧⅠ 優勝")
                             : step == 1 ? Utf8Literal(u8"オープン 優勝")
                                         : Utf8Literal(u8"優勝");
    LetterCanvas(c, text, 28, Rgb(255, 240, 200), Rgb(40, 20, 10), 16, 22);
    // The same text again at the right end: its measured width is taken off so that it ends 16
    // pixels from the edge. The size given to MeasureText must stay equal to the size drawn, or
    // the margins differ.
    LetterCanvas(c, text, 28, Rgb(255, 240, 200), Rgb(40, 20, 10), c.width - 16 - static_cast<float>(picture_tool::MeasureText(text, picture_tool::TextFace::Gothic, 28)), 22);
    return Bytes16Of(c, false);
}

// Entry 147: the plate under the horse with the labels of the four names written on it.
std::vector<uint8_t> NamePlate() {
    Canvas c(464, 72);
    c.FillRect(0, 0, 464, 72, Rgb(196, 160, 70));
    // Leaves a 4-pixel frame of the lighter ground around the dark field.
    c.FillRect(4, 4, 456, 64, Rgb(60, 40, 28));
    const Colour label = Rgb(240, 214, 140), edge = Rgb(30, 20, 10);
    LetterCanvas(c, Utf8Literal(u8"騎手"), 16, label, edge, 44, 17);
    LetterCanvas(c, Utf8Literal(u8"生産"), 16, label, edge, 44, 41);
    // The longer label starts 16 pixels, one character, further left than the one below it, so
    // both end at 268 + 48 = 284 + 32 = 316.
    LetterCanvas(c, Utf8Literal(u8"調教師"), 16, label, edge, 268, 17);
    LetterCanvas(c, Utf8Literal(u8"馬主"), 16, label, edge, 284, 41);
    return Bytes16Of(c, false);
}

// Entries 148-151: the plate behind the race's name, by class: grade one, two, three, others.
std::vector<uint8_t> ClassPlate(int32_t entry) {
    const int k = entry - 148;
    const Colour metal[4] = {Rgb(226, 186, 70), Rgb(190, 196, 204), Rgb(190, 120, 70), Rgb(70, 110, 170)};
    Canvas c(368, 40);
    c.FillRect(0, 0, 368, 40, Scale(metal[k], 0.7f));
    c.FillRect(3, 3, 362, 34, metal[k]);
    // The divider at 38 closes off the label's space: two characters of 16 pixels from x = 4 end
    // at 36.
    c.FillRect(38, 6, 2, 28, Scale(metal[k], 0.6f));
    const char8_t* labels[4] = {u8"ＧⅠ", u8"ＧⅡ", u8"ＧⅢ", u8"特別"};
    LetterCanvas(c, Utf8Literal(labels[k]), 16, Rgb(255, 255, 255), Rgb(40, 30, 20), 4, 12);
    return Bytes16Of(c, false);
}

// Entry 152: the horse-name glyphs, 48 x 48 keyed each.
std::vector<uint8_t> NameGlyphs() {
    std::vector<uint8_t> out;
    for (int g = 0; g < 86; ++g) {
        Canvas c(48, 48, {}, 0);
        const std::string text = HorseNameGlyphText(g);
        // A glyph without text still appends its blank cell, so glyph g begins at g x 4608 bytes
        // (48 x 48 x 2) for all 86.
        if (!text.empty()) LetterCanvas(c, text, 44, Rgb(255, 250, 236), Rgb(40, 30, 60), 2, 2);
        Append(out, Bytes16Of(c, true));
    }
    return out;
}

// Entry 153: 14 palettes of 528 bytes (a 16-byte head, then 256 colours), one for each colour slot
// (the eight bracket colours first): indexes 1-15 shade the slot's colour from dark to light.
std::vector<uint8_t> PaletteBank() {
    static constexpr std::array<std::array<int, 3>, 14> kSlots = {{{236, 236, 236}, {40, 40, 44}, {214, 40, 40},
                                                                   {40, 80, 210}, {236, 210, 40}, {40, 150, 70},
                                                                   {236, 130, 30}, {236, 130, 170}, {130, 60, 170},
                                                                   {90, 180, 230}, {130, 80, 40}, {140, 140, 148},
                                                                   {200, 170, 60}, {30, 40, 100}}};
    std::vector<uint8_t> out;
    for (int i = 0; i < 14; ++i) {
        std::vector<uint8_t> head(16, 0);
        // The head carries the slot number in its first byte and zeros in the rest.
        head[0] = static_cast<uint8_t>(i);
        Append(out, head);
        // Index 0 and the indexes from 16 up stay 0, since Shades8 gives only 0-15.
        std::vector<uint16_t> colours(256, 0);
        const Colour base = Rgb(kSlots[i][0], kSlots[i][1], kSlots[i][2]);
        for (int k = 1; k < 16; ++k) {
            const float t = (k - 1) / 14.0f;
            // The lower half darkens the slot's colour and the upper half mixes in white. Index 1
            // is 0.45 of the base, index 8 (t = 0.5) the base itself, and index 15 has a white
            // share of 0.35.
            const Colour c = t < 0.5f ? Scale(base, 0.45f + 1.1f * t) : Mix(base, Rgb(255, 255, 255), (t - 0.5f) * 0.7f);
            // lround returns a long, and std::clamp needs its three arguments in one type, hence
            // 0L and 31L.
            auto channel = [](float v) { return static_cast<uint16_t>(std::clamp(std::lround(v * 31), 0L, 31L)); };
            colours[k] = static_cast<uint16_t>(channel(c.r) << 10 | channel(c.g) << 5 | channel(c.b));
            // 0x0421 has 1 in each of the three channels, the darkest grey above 0; a shade
            // rounding to 0 would otherwise leave holes in the piece.
            if (colours[k] == 0) colours[k] = 0x0421;   // never the see-through black
        }
        AppendLittle16(out, colours);
    }
    return out;
}

}  // namespace

std::string HorseNameGlyphText(int32_t glyph) {
    if (glyph == 0) return Utf8Literal(u8"ー");
    if (glyph < 0 || glyph >= 86) return {};
    // The glyphs follow the katakana's order in Shift-JIS: glyph 1 is 0x8340, the small ァ, and
    // glyph 85 is 0x8394, ヴ.
    const uint32_t code = 0x833F + static_cast<uint32_t>(glyph);
    // 0x7F is not used as a second byte in Shift-JIS, so glyph 64 stands for no character.
    if (code == 0x837F) return {};
    // Unicode has no such gap, so the codes on either side need their own base: glyph 63 (0x837E)
    // gives U+30DF and glyph 65 (0x8380) goes on with U+30E0.
    const uint32_t u = code < 0x837F ? 0x30A1 + (code - 0x8340) : 0x30E0 + (code - 0x8380);
    std::string out;
    // These code points take three bytes in UTF-8: U+30A2 becomes E3 82 A2.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
    return out;
}

// The tests give only the upper end of each range and rely on those before them for the lower end,
// so their order matters. The ranges must agree with WinnerPictureRowBytes, and a number outside
// them gives an empty result.
std::vector<uint8_t> PaintWinnerPictureEntry(int32_t entry, const CourseSources& sources) {
    if (entry < 0) return {};
    if (entry <= 4) return Backdrop(entry);
    if (entry <= 64) return WinnerFigure(entry);
    if (entry == 65) return OrderPieces();
    if (entry == 66) return WhiteLegs();
    // The offsets make markings and patterns count from 1: entry 67 is marking 1, entry 89 pattern
    // 1 and entry 109 sub-pattern 1.
    if (entry <= 86) return FaceMarking(entry - 66);
    if (entry == 87) return HeadOverlay();
    if (entry == 88) return CapAndJacket();
    if (entry <= 108) return SilksPatternPiece(entry - 88);
    if (entry <= 127) return SilksSubPatternPiece(entry - 108);
    if (entry <= 130) return ClassPair(entry - 128);
    if (entry <= 137) return TrophyPicture(entry);
    if (entry <= 146) return ClassStrip(entry);
    if (entry == 147) return NamePlate();
    if (entry <= 151) return ClassPlate(entry);
    if (entry == 152) return NameGlyphs();
    if (entry == 153) return PaletteBank();
    if (entry < kWinnerPictureEntries) {
        const uint32_t race = RacePictureRace(false, entry - kRacePictureFirstEntry);
        const auto name = sources.raceNamesUtf8.find(race);
        // A race without a name in the sources is still painted, with an empty string for its
        // name.
        return PaintRacePicture(race, name == sources.raceNamesUtf8.end() ? std::string() : name->second);
    }
    return {};
}

size_t WinnerPictureRowBytes(int32_t entry) {
    // For the 16-bit pictures of one width this is the canvas width times 2, here 800 x 2, so a
    // canvas changed above needs its number changed here.
    if (entry <= 4) return 1600;
    if (entry <= 64) return 620;
    // Entries 65-130 share one figure that follows no single canvas, as several of them join
    // pieces of different widths.
    if (entry <= 130) return 128;
    if (entry <= 137) return 292;
    if (entry <= 146) {
        const int step = (entry - 138) % 3;
        // Twice the strip widths 504, 664 and 800, chosen by the same step as in ClassStrip.
        return step == 0 ? 1008 : step == 1 ? 1328 : 1600;
    }
    if (entry == 147) return 928;
    if (entry <= 151) return 736;
    if (entry == 152) return 96;
    // One palette to a row: 16 bytes of head and 256 colours of 2 bytes.
    if (entry == 153) return 528;
    return kRacePictureWidth;
}

}  // namespace tools

// The race view's palettes, made once from the coat colours, the silks colours and the scenery's
// colours by the index layout of the header.
#include "race/race_view_palettes.h"

#include <array>

#include "framework/surface.h"
#include "media/silks.h"

namespace {

using Palette = std::array<uint16_t, 256>;

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }
int Red(uint16_t c) { return (c >> 10) & 31; }
int Green(uint16_t c) { return (c >> 5) & 31; }
int Blue(uint16_t c) { return c & 31; }

// Step `step` of `steps` shades of a colour: from 40 % of it through the colour itself (at three
// quarters of the run) to a touch towards white. An all-black result is lifted to 0x0421 so that
// no drawn pixel becomes transparent.
uint16_t Shade(uint16_t colour, int step, int steps) {
    int t = steps > 1 ? step * 256 / (steps - 1) : 192;
    auto channel = [t](int c) {
        if (t <= 192) return c * (102 + t * 154 / 192) / 256;
        return c + (31 - c) * (t - 192) * 2 / (5 * 64);
    };
    uint16_t out = Rgb(channel(Red(colour)), channel(Green(colour)), channel(Blue(colour)));
    return out ? out : 0x0421;
}

void PutRun(Palette& p, PaletteRun run, uint16_t colour) {
    for (int i = 0; i < run.count; ++i) p[run.first + i] = Shade(colour, i, run.count);
}

void PutRamp(Palette& p, int first, int count, uint16_t colour) {
    for (int i = 0; i < count && first + i < 256; ++i) p[first + i] = Shade(colour, i, count);
}

// The colour of a slot: the silks colour that maps to it; slot 6 (a bracket colour only) orange.
uint16_t SlotColour(int slot) {
    for (int c = 0; c < 13; ++c)
        if (GetRemapColour(c) == slot) return GetSilksColour(static_cast<uint32_t>(c));
    return Rgb(31, 17, 0);
}

// Every slot's ramp of a set, and the set's source ramps in the colour of slot 0 (white), which an
// unrecoloured picture shows.
void PutSilksRamps(Palette& p, int set) {
    for (int kind = 0; kind < kRampKindCount; ++kind)
        if (GetRampSet(kind) == set) PutRamp(p, GetRampBase(kind), GetRampLength(kind) + 1, SlotColour(0));
    const int length = set == 0 ? 9 : (set == 3 ? 6 : 8);
    for (int slot = 0; slot < kColourSlotCount; ++slot)
        PutRamp(p, GetRampStart(set, slot), length, SlotColour(slot));
}

// Ramp set 1 of the corner: shadow, base and light in the first three steps of each ramp, then the
// far pairs (base and shadow of one colour of each family).
void PutCornerSilks(Palette& p) {
    PutSilksRamps(p, 1);
    const int kShadowBaseLight[3] = {3, 6, 8};
    for (int slot = 0; slot < kColourSlotCount; ++slot) {
        int first = GetRampStart(1, slot);
        for (int step = 0; step < 8; ++step)
            p[first + step] = Shade(SlotColour(slot), kShadowBaseLight[step < 2 ? step : 2], 9);
    }
    // Each pair shows the first slot of its family.
    bool written[256] = {};
    for (int slot = 0; slot < kColourSlotCount; ++slot) {
        int pair = GetSilkPairStart(slot);
        if (written[pair]) continue;
        written[pair] = true;
        p[pair] = Shade(SlotColour(slot), 6, 9);
        p[pair + 1] = Shade(SlotColour(slot), 3, 9);
    }
}

struct Coat {
    uint16_t body, mane;
};
// Coat groups 0-4: white and light grey, grey, bay, dark bay and black, chestnut.
constexpr Coat kCoats[5] = {
    {Rgb(28, 28, 27), Rgb(24, 24, 24)}, {Rgb(21, 21, 22), Rgb(12, 12, 13)}, {Rgb(21, 11, 5), Rgb(4, 3, 3)},
    {Rgb(10, 6, 4), Rgb(3, 3, 3)},      {Rgb(25, 13, 5), Rgb(28, 19, 10)},
};

Palette CoatPalette(int group, bool far) {
    Palette p{};
    Coat coat = kCoats[group];
    auto haze = [far](uint16_t c) {   // the inset's bodies are seen through a little haze
        if (!far) return c;
        return Rgb(Red(c) + (31 - Red(c)) / 6, Green(c) + (31 - Green(c)) / 6, Blue(c) + (31 - Blue(c)) / 6);
    };
    PutRun(p, kCoatBody, haze(coat.body));
    PutRun(p, kCoatMane, haze(coat.mane));
    PutRun(p, kCoatHoof, Rgb(6, 5, 4));
    PutRun(p, kCoatWhite, Rgb(31, 31, 30));
    PutRun(p, kCoatShadow, Rgb(5, 10, 5));
    PutRun(p, kCoatTack, Rgb(14, 8, 4));
    PutRun(p, kCoatCloth, Rgb(31, 31, 31));
    PutRun(p, kCoatRiderSkin, Rgb(30, 22, 17));
    PutRun(p, kCoatRiderBreeches, Rgb(30, 30, 29));
    PutRun(p, kCoatRiderBoots, Rgb(4, 4, 5));
    PutCornerSilks(p);
    return p;
}

void PutOverlayColours(Palette& p) {
    PutRun(p, kOverlaySkin, Rgb(30, 22, 17));
    PutRun(p, kOverlayBreeches, Rgb(30, 30, 29));
    PutRun(p, kOverlayBoots, Rgb(4, 4, 5));
    PutRun(p, kOverlayGrey, Rgb(16, 17, 18));
    PutRun(p, kOverlayWhite, Rgb(31, 31, 30));
    PutRun(p, kOverlayInk, Rgb(2, 2, 3));
    PutRun(p, kOverlayLeather, Rgb(14, 8, 4));
}

Palette OverlayPalette(int set, uint16_t white) {
    Palette p{};
    PutSilksRamps(p, set);
    PutOverlayColours(p);
    PutRun(p, kOverlayWhite, white);
    return p;
}

Palette SpritePalette() {
    Palette p = OverlayPalette(0, Rgb(31, 31, 30));
    PutRun(p, kSpriteMarker, Rgb(31, 26, 2));
    PutRun(p, kSpriteGlow, Rgb(31, 31, 24));
    return p;
}

Palette SceneryPalette(bool strip) {
    Palette p{};
    auto put = [&](PaletteRun run, uint16_t c) {
        // The strip is the inset's small world: a little lighter than the scenery it repeats.
        if (strip) c = Rgb(Red(c) + (31 - Red(c)) / 8, Green(c) + (31 - Green(c)) / 8, Blue(c) + (31 - Blue(c)) / 8);
        PutRun(p, run, c);
    };
    put(kScenerySky, Rgb(14, 21, 30));
    put(kSceneryCloud, Rgb(29, 30, 31));
    put(kSceneryHills, Rgb(10, 17, 12));
    put(kSceneryTrees, Rgb(6, 14, 6));
    put(kSceneryGrass, Rgb(10, 21, 7));
    put(kSceneryTurf, Rgb(8, 19, 6));
    put(kSceneryDirt, Rgb(20, 14, 8));
    put(kSceneryRail, Rgb(31, 31, 31));
    put(kSceneryStand, Rgb(22, 22, 21));
    put(kSceneryRoof, Rgb(12, 16, 22));
    // The crowd in eight clothing colours.
    const uint16_t clothes[8] = {Rgb(30, 30, 29), Rgb(8, 9, 12),  Rgb(26, 6, 5),  Rgb(7, 12, 25),
                                 Rgb(29, 25, 6),  Rgb(9, 20, 10), Rgb(22, 15, 24), Rgb(20, 12, 7)};
    for (int k = 0; k < 8; ++k)
        put(PaletteRun{static_cast<uint8_t>(kSceneryCrowd.first + 8 * k), 8}, clothes[k]);
    put(kScenerySkin, Rgb(30, 22, 17));
    put(kScenerySign, Rgb(28, 28, 24));
    return p;
}

struct Palettes {
    Palette table[kRaceViewPaletteCount];
    Palettes() {
        for (int g = 0; g < 5; ++g) {
            table[kSideCoatPalette + g] = CoatPalette(g, false);
            table[kInsetCoatPalette + g] = CoatPalette(g, true);
            table[kCornerCoatPalette + g] = CoatPalette(g, false);
        }
        table[kCornerOverlayPalette] = OverlayPalette(2, Rgb(31, 31, 30));
        table[kOverlayPalette + 0] = OverlayPalette(0, Rgb(31, 31, 30));
        table[kOverlayPalette + 1] = OverlayPalette(0, Rgb(31, 31, 31));
        table[kOverlayPalette + 2] = OverlayPalette(3, Rgb(31, 31, 30));
        table[kInsetOverlayPalette] = OverlayPalette(3, Rgb(31, 31, 30));
        // Marks of the corner by size class: the smaller, the softer against the coat.
        table[kCornerMarkPalette + 0] = OverlayPalette(2, Rgb(26, 26, 25));
        table[kCornerMarkPalette + 1] = OverlayPalette(2, Rgb(29, 29, 28));
        table[kCornerMarkPalette + 2] = OverlayPalette(2, Rgb(31, 31, 30));
        table[kSpritePalette] = SpritePalette();
        table[kSceneryPalette] = SceneryPalette(false);
        table[kStripPalette] = SceneryPalette(true);
    }
};

}  // namespace

const uint16_t* GetRaceViewPalette(int id) {
    static const Palettes palettes;   // made once, on first use from either thread
    if (id < 0 || id >= kRaceViewPaletteCount) id = kSpritePalette;
    return palettes.table[id].data();
}

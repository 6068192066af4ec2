// The race view's 26 palettes of 256 RGB555 colours, and where in them each kind of sprite pixel
// lies: the one table that both the race view and the data builder's race pictures draw through.
#pragma once

#include <cstdint>

enum RaceViewPaletteId : int {
    kSideCoatPalette = 0,        // + coat group 0-4: walk, gallop and straight sheets
    kInsetCoatPalette = 5,       // + coat group: the inset's small bodies
    kCornerCoatPalette = 10,     // + coat group: the corner sheets, silks applied while drawing
    kCornerOverlayPalette = 15,  // the corner's gear cells (ramp set 2)
    kOverlayPalette = 16,        // + 0-2: decorations and jockeys of the side views (0 ramp set 0,
                                 // 1 the number cloths, 2 the inset's decorations in ramp set 3)
    kInsetOverlayPalette = 19,   // the inset jockeys (ramp set 3)
    kCornerMarkPalette = 20,     // + size class 0-2: leg and face marks of the corner view
    kSpritePalette = 23,         // the view's default palette: markers and small sprites
    kSceneryPalette = 24,        // 8-bit scenery bands
    kStripPalette = 25,          // the path strip's overlay
    kRaceViewPaletteCount = 26,
};

// The palette of an id; an id outside the table gives the sprite palette.
const uint16_t* GetRaceViewPalette(int id);

// ---- Index layout -------------------------------------------------------------------------------
// Index 0 is transparent (colour 0) in every palette. A run {first, count} names consecutive
// indexes; shades go from the darkest (first) to the lightest.
struct PaletteRun {
    uint8_t first;
    uint8_t count;
};

// Coat palettes (side, inset and corner). The silks of the corner sheets use ramp kinds 4 (colour
// 1), 5 (colour 2) and 7 (bracket) near by, and the pairs of BlitSilks far away; their ramps of
// set 1 hold shadow, base and light in their first three steps, so a near corner frame uses those
// three only (the far pairs share indexes 192-201 with later steps).
inline constexpr PaletteRun kCoatBody{1, 24};
inline constexpr PaletteRun kCoatMane{25, 8};        // mane and tail
inline constexpr PaletteRun kCoatHoof{33, 4};        // hooves, eyes, nostrils
inline constexpr PaletteRun kCoatWhite{37, 8};       // white leg and face markings
inline constexpr PaletteRun kCoatShadow{45, 4};      // shadow on the ground
inline constexpr PaletteRun kCoatTack{49, 8};        // saddle, bridle, reins
inline constexpr PaletteRun kCoatCloth{57, 8};       // the number cloth
inline constexpr PaletteRun kCoatRiderSkin{65, 4};
inline constexpr PaletteRun kCoatRiderBreeches{69, 4};
inline constexpr PaletteRun kCoatRiderBoots{73, 4};
inline constexpr int kCornerSilkSteps = 3;

// Overlay, sprite and mark palettes: their ramp set's slot ramps, and these fixed colours where no
// ramp set reaches.
inline constexpr PaletteRun kOverlaySkin{167, 4};
inline constexpr PaletteRun kOverlayBreeches{171, 4};
inline constexpr PaletteRun kOverlayBoots{175, 4};
inline constexpr PaletteRun kOverlayGrey{179, 4};      // goggles, whip, stirrups
inline constexpr PaletteRun kOverlayWhite{239, 8};     // white markings; the number cloth
inline constexpr PaletteRun kOverlayInk{247, 4};       // the cloth's digits
inline constexpr PaletteRun kOverlayLeather{251, 5};   // straps of the gear
// The sprite palette's own colours below the ramps: the player marker and the highlight.
inline constexpr PaletteRun kSpriteMarker{1, 4};
inline constexpr PaletteRun kSpriteGlow{5, 4};

// Scenery and strip palettes.
inline constexpr PaletteRun kScenerySky{1, 16};
inline constexpr PaletteRun kSceneryCloud{17, 8};
inline constexpr PaletteRun kSceneryHills{25, 16};
inline constexpr PaletteRun kSceneryTrees{41, 16};
inline constexpr PaletteRun kSceneryGrass{57, 24};
inline constexpr PaletteRun kSceneryTurf{81, 16};
inline constexpr PaletteRun kSceneryDirt{97, 16};
inline constexpr PaletteRun kSceneryRail{113, 8};
inline constexpr PaletteRun kSceneryStand{121, 24};    // concrete and steel of the grandstands
inline constexpr PaletteRun kSceneryRoof{145, 16};
inline constexpr PaletteRun kSceneryCrowd{161, 64};    // eight clothing colours of eight shades
inline constexpr PaletteRun kScenerySkin{225, 8};
inline constexpr PaletteRun kScenerySign{233, 23};     // boards, flags and posts

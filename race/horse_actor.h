// One runner's sprite in the race view: which sheets each camera mode draws from, the frame it
// shows, where it was drawn, and a drawing routine for each view (side, walk-in, inset, straight,
// parade, corner). The sprite sets are built per race and lent to the actors through the stage.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/surface.h"
#include "race/race_runner.h"
#include "race/scroll_layer.h"

// Sizes of the actors' pictures.
inline constexpr int32_t kSheetFrameWidth = 128, kSheetFrameHeight = 80;   // walk, gallop, straight
inline constexpr int32_t kInsetFrameWidth = 72, kInsetFrameHeight = 45;
inline constexpr int32_t kWalkCellWidth = 24, kWalkCellHeight = 44;         // walk jockeys, lead pony
inline constexpr int32_t kGallopCellWidth = 72, kGallopCellHeight = 50;     // gallop and straight jockeys
inline constexpr int32_t kInsetCellWidth = 36, kInsetCellHeight = 24;
inline constexpr int kWalkFrames = 12;
inline constexpr int kGallopFrames = 8;

// The small sprite sheet: 8-bit cells through the sprite palette.
inline constexpr int32_t kMarkerSide = 16;          // the player marker, four frames
inline constexpr uint32_t kMarkerAt = 0;
inline constexpr int32_t kHighlightSide = 24;       // the spotlight of the side view, five frames
inline constexpr uint32_t kHighlightAt = 4 * 256;
inline constexpr int32_t kInsetHighlightSide = 16;  // the spotlight of the inset, five frames
inline constexpr uint32_t kInsetHighlightAt = kHighlightAt + 5 * 576;
inline constexpr uint32_t kSmallSpritesUsed = kInsetHighlightAt + 5 * 256;

// One runner's sprite sets (Picture16: 16-bit frames; Picture8: 8-bit cells).
struct RunnerSprites {
    Picture16 walk;            // 12 frames of 128 x 80
    Picture16 gallop;          // 8 frames of 128 x 80
    Picture16 straight;        // 8 frames of 128 x 80
    Picture16 inset;           // 8 frames of 72 x 45
    Picture8 walkJockey;       // 12 cells of 24 x 44
    Picture8 gallopJockey;     // 8 cells of 72 x 50 for pose 0, then 8 for pose 1
    Picture8 insetJockey;      // 8 cells of 36 x 24 for pose 0, then 8 for pose 1
    Picture8 straightJockey;   // 8 cells of 72 x 50 for pose 0, then 8 for pose 1
};

// The pictures of one race's runners, filled by the sprite building before a mode draws them.
struct RaceSprites {
    RunnerSprites runners[kMaxRunners];
    Picture8 cornerSheets[5];   // per coat group, frames at the corner table's offsets
    Picture8 cornerOverlay;     // gear, leg and face cells of the corner
    Picture8 cornerExtras;      // the dust cells of the near rows
    Picture16 leadPony;         // 12 frames of 128 x 80
    Picture8 leadPonyRider;     // 12 cells of 24 x 44 through the lead pony's own palette
    const uint16_t* leadPonyPalette = nullptr;
    Picture8 smallSprites;
};

// What every actor of the race view draws with.
struct ActorStage {
    RaceSprites sprites;
    bool directionSet = false;   // race flag bit 1 (view flag 0x40); clear: the views are mirrored
    bool lateCorner = false;     // race flag bit 2: the corner starts at the final-stretch start
    uint32_t tick = 0;           // the shared animation tick of the markers
};
extern ActorStage g_ActorStage;

// The camera modes an actor knows.
enum ActorMode : int {
    kActorWalkIn = 0,
    kActorSide = 1,
    kActorCorner = 2,
    kActorStraight = 3,
    kActorParadeWalk = 5,
    kActorParadeCanter = 6,
    kActorWinningRun = 7,
};

class HorseActor {
public:
    // Runner index i (18 and above: a lead pony of the parade), its coat group, lane i x 10 and
    // everything else cleared.
    void Reset(uint32_t runnerIndex);
    // Chooses the sheets of a camera mode and a random first frame; other modes only clear.
    void SetMode(int mode);
    // The walk sheets of its runner as the sprites hold them now (the loader builds them after the
    // gate's camera mode is chosen); frame and state stay.
    void BindWalkSheets();
    void AdvanceFrame(int32_t count);
    void StepBack(int32_t count);
    // For format 2 (the corner's 8-bit frames) 1 when the pixel under the point is not 0; otherwise
    // the 16-bit pixel under it, from the main frame first, then the inset frame; 0 for none.
    int HitTest(int format, Point point) const;

    void DrawSide(Surface16& s, int32_t camera, bool spotlight);
    void DrawWalk(Surface16& s, int32_t camera, bool animate);
    void DrawInset(Surface16& s, int32_t camera, int32_t y, bool spotlight);
    // step 0 moves the gallop forward, 1 back, anything else holds it; before drawing.
    void DrawStraight(Surface16& s, int32_t camera, int step);
    void DrawParadeWalk(Surface16& s, int32_t camera);
    void DrawParadeCanter(Surface16& s, int32_t camera);
    void DrawParadeGallop(Surface16& s, int32_t camera);
    // The corner view: depth from the camera's depth, `pan` subtracted from the picture's
    // coordinates; pass 0 draws only the far runners (bottom above y 221), pass 1 the near ones,
    // any other pass all.
    void DrawCorner(Surface16& s, int32_t cameraDepth, Point pan, int pass);

    uint32_t runner = 0;
    uint32_t coatGroup = 0;
    Picture16 mainSheet;
    Picture8 cornerSheet;
    Picture8 overlaySheet;
    Picture16 insetSheet;
    Picture8 insetOverlaySheet;
    const uint16_t* mainFrame = nullptr;     // the 16-bit frame last drawn
    const uint8_t* cornerFrame = nullptr;    // the corner frame last drawn
    const uint16_t* insetFrame = nullptr;
    Rect mainRect;
    Rect insetRect;
    int32_t frame = 0;
    int32_t position = 0;   // tenths of a metre
    int32_t lane = 0;       // tenths of a lane
    int32_t pose = 0;       // which of the two jockey strips
    int32_t backingOff = 0; // the walk frames run backwards
    uint32_t tick = 0;

private:
    bool Flipped() const;
    // Draws frame `index` of a 16-bit sheet keyed at (x, y); remembers it for the hit test.
    void DrawFrame(Surface16& s, const Picture16& sheet, int32_t index, int32_t w, int32_t h, int32_t x, int32_t y,
                   const uint16_t*& drawn);
    void DrawMarkers(Surface16& s, int32_t markerX, int32_t markerY, bool spotlight, int32_t glowX, int32_t glowY,
                     int32_t glowSide, uint32_t glowAt);
    uint32_t RunnerSlot() const;
};

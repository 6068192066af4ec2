// The race view: the one object (g_RaceView) that plays a shown race back from its snapshots,
// with its runners' actors, its scenery layers, its weather, its images and its state.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/geometry.h"
#include "framework/surface.h"
#include "framework/widget.h"
#include "race/horse_actor.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "race/scroll_layer.h"

class RaceCommentary;

// Bits of the view's flag word.
inline constexpr uint16_t kViewFollowRunner = 0x0004;    // the camera follows the followed runner
inline constexpr uint16_t kViewSideRunning = 0x0008;     // the side strip shows its running picture
inline constexpr uint16_t kViewFinishReplay = 0x0010;    // poses and the mode-3 camera stand still
inline constexpr uint16_t kViewSceneryKept = 0x0020;     // the parade has taken the scenery buffer
inline constexpr uint16_t kViewDirection = 0x0040;       // race flag bit 1: the way the picture scrolls
inline constexpr uint16_t kViewCornerStretch = 0x0080;   // race flag bit 2: camera mode 2 is used
inline constexpr uint16_t kViewExtraRail = 0x0100;       // scenery variants
inline constexpr uint16_t kViewLowRail = 0x0200;
inline constexpr uint16_t kViewBackdropsReady = 0x0400;  // the scenery loader's three steps
inline constexpr uint16_t kViewSpritesReady = 0x0800;
inline constexpr uint16_t kViewCornerReady = 0x1000;
inline constexpr uint16_t kViewStandsLoop = 0x2000;      // the stands crowd of channel 7 plays

// The flag word is written by the main thread and by the scenery loader: every change is one
// atomic read-modify-write, every read one atomic load.
class ViewFlags {
public:
    uint16_t Get() const { return bits_.load(); }
    bool Has(uint16_t mask) const { return (bits_.load() & mask) != 0; }
    void Set(uint16_t mask) { bits_.fetch_or(mask); }
    void Clear(uint16_t mask) { bits_.fetch_and(static_cast<uint16_t>(~mask)); }
    void Reset(uint16_t value) { bits_.store(value); }

private:
    std::atomic<uint16_t> bits_{0};
};

struct WeatherDrop {
    int16_t x = 0, y = 0;
    int16_t speed = 0;   // 1-5
    int16_t spare = 0;
};
inline constexpr int kWeatherDrops = 600;

// The course map's place on the course geometry's chain of points.
struct CourseMapCursor {
    int32_t previousPoint = -1;   // -1: none
    int32_t currentPoint = -1;
};

class RaceView : public Panel {
public:
    RaceView() = default;
    // Releases the display regions of the two images.
    ~RaceView() override;

    // Simulates the race and, when race flag bit 6 is set, shows it.
    void Run(RaceConditions& conditions, RunnerSource& source);
    // The actor of runner index i; 18 and above give actor 17.
    HorseActor& GetActor(uint32_t i);

    HorseActor actors[kMaxRunners];
    ScrollLayer farLayer;        // the scenery at the top of the screen
    ScrollLayer railLayer;       // the rail in front of the runners
    ScrollLayer extraRailLayer;  // a second rail, only with kViewExtraRail
    ScrollLayer standLayer;
    PathLayer pathLayer;         // the distance strip of camera mode 1
    ScrollLayer sideLayer;       // the ground, tiled from a 200-pixel strip
    WeatherDrop drops[kWeatherDrops];
    RaceCommentary* commentary = nullptr;   // owned while a shown race plays; null otherwise
    DibImage captionImage;       // 452 x 20: the caption of the runner under the mouse
    DibImage boardImage;         // 288 x 120: the screen behind the caption board
    uint32_t frameDeadline = 0;  // tick count (ms) at which the current frame ends
    int32_t frameCount = 0;      // frames since the last camera-mode change
    int32_t dropCount = 0;       // 0, 150, 200, 300 or 600
    int32_t topThreeBlink = 0;   // 0-32
    int32_t pathMark = 0;        // leader's position + 19 (camera mode 1)
    int32_t insetOffset = 0;     // -88 up to 0
    uint8_t runningOrder[kMaxRunners] = {};   // runner indexes from the leader backwards
    uint8_t place[kMaxRunners] = {};          // each runner's place in the running order
    uint8_t drawOrder[kMaxRunners] = {};      // runner indexes in painting order
    ViewFlags flags;
    int32_t straightStart = 0;
    int32_t cameraPosition = 0;  // position at the picture's right edge (modes 1 and 3)
    int32_t playbackPosition = 0;
    int32_t interpolationBase = 0;
    int32_t playbackStep = 0;
    int32_t finishRates[kMaxRunners] = {};    // advance per 200 units after the last snapshot
    int32_t basePositions[kMaxRunners] = {};
    int32_t baseLanes[kMaxRunners] = {};
    CourseMapCursor courseMap;
    uint8_t followedRunner = kNoRunner;
    uint8_t cameraMode = 0;
    uint8_t lastIndex = 0;       // runner count - 1
    uint8_t gateState[kMaxRunners] = {};
    uint8_t callerChoice = 0;    // 0-1: the caption board's caller
    uint8_t announcer = 3;       // 0-2, 3 none
    uint8_t captionRunner = kNoRunner;
    Point cursor;                // client coordinates at the last caption check
    uint16_t captionWidth = 0;

    // The race's objects while a race is shown: every race-view routine reads the race through
    // them.
    RaceConditions* conditions = nullptr;
    RunnerSource* source = nullptr;
};

extern RaceView g_RaceView;

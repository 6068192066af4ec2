// The race view: the one object (g_RaceView) that plays a shown race back from its snapshots,
// with its runners' actors, its scenery layers, its weather, its images and its state.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/geometry.h"
#include "framework/surface.h"
#include "framework/widget.h"
#include "race/course_scenery.h"
#include "race/horse_actor.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "race/scroll_layer.h"

class Archive;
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

    // ---- Course and scenery ----
    // The course geometry of the race's racecourse and the course map's cursor at the race's first
    // point (none when the geometry has none).
    void LoadCourse();
    // The intro's share of the loader: starts it (or, without a thread, loads on this thread),
    // loads the course, waits for the backdrops, then until 3 s after the start or the skip button.
    void StartSceneryLoader();
    // The header's share: waits for the corner scenery and for the loader thread to end; from here
    // on the main thread owns all scenery memory again.
    void FinishSceneryLoader();
    // Waits, without handling messages or moving the clock, until a readiness flag is set or the
    // loader has given up; a data file the loader could not open ends the program here.
    void WaitForSceneryStep(uint16_t readyFlag);
    // The loader's three steps: each opens RZQDATAC.RZQ, builds and sets its readiness flag; 0
    // when it was stopped or a file could not be opened.
    int LoadBackdrops();
    int LoadRunnerSprites();
    int LoadCornerScenery();
    // The builders of the scenery (course_scenery_pictures.cpp); false when stopped or a file
    // could not be opened. BuildBackdrops also runs on the main thread for the post parade.
    bool BuildBackdrops(Archive& archive);
    bool BuildInsetAndStraightSprites(Archive& archive);
    bool BuildCornerScenery(Archive& archive);
    // The runner sprites (runner_sprites.cpp): the side views (with the lead ponies of the parade
    // or without), the runner part of the inset and straight views, and the corner sheets of the
    // corner scenery's first step. Each polls the loader's stop request before every runner.
    bool BuildSideSprites(Archive& archive, bool withLeadPonies);
    bool BuildInsetAndStraightRunners(Archive& archive);
    bool BuildCornerSheets(Archive& archive);
    // A region of the memory plan in the lent areas; empty while its area is not there.
    SceneryPlace GetSceneryRegion(int region) const;
    // The race the scenery is chosen for: the race set-up with the view's direction and speakers.
    SceneryRace CurrentSceneryRace() const;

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

    // The areas the scenery lives in while a race is shown: the pack picture cache's pool and the
    // scenery buffer (PrepareMemory lends them; null otherwise).
    uint8_t* poolArea = nullptr;
    uint32_t poolAreaBytes = 0;
    uint8_t* sceneryBuffer = nullptr;
    uint32_t sceneryBufferBytes = 0;

private:
    bool BuildPathStripScenery(Archive& archive);
    SceneryPlace GetPartPlace(int part) const;
    // Reads a part's entry with the capacity of its place; false, with the place cleared, when the
    // entry is missing, too large or smaller than its picture, or the race reads none.
    bool ReadSceneryPart(Archive& archive, int part);
};

extern RaceView g_RaceView;

// The race view: the one object (g_RaceView) that plays a shown race back from its snapshots,
// with its runners' actors, its scenery layers, its weather, its images and its state.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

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

// Camera modes of the race view.
inline constexpr uint8_t kCameraGate = 0;       // the gate and the header
inline constexpr uint8_t kCameraSide = 1;       // the race from the start, from the side
inline constexpr uint8_t kCameraCorner = 2;     // the last bend (courses with race flag bit 2)
inline constexpr uint8_t kCameraStraight = 3;   // the home straight and the finish
inline constexpr uint8_t kCameraParade = 4;
inline constexpr uint8_t kCameraWinningRun = 7;

// Frame periods (ms).
inline constexpr uint32_t kFramePeriod = 33;
inline constexpr uint32_t kCornerFramePeriod = 40;
inline constexpr uint32_t kGateFramePeriod = 35;

// The runner caption: text bytes that fit the 452-pixel image at 8 pixels a byte and 4 of margin.
inline constexpr int32_t kCaptionImageWidth = 452, kCaptionImageHeight = 20;
inline constexpr int32_t kBoardImageWidth = 288, kBoardImageHeight = 120;
inline constexpr size_t kCaptionTextBytes = (kCaptionImageWidth - 4) / 8;

// What the race view takes from the sub-heaps while a race is shown (each block has a 16-byte
// header on its heap).
inline constexpr uint32_t kCommentaryTextBytes = 65552;

// One presented frame of a shown race, for a test hook.
struct RaceViewFrame {
    uint8_t cameraMode = 0;
    int32_t frameCount = 0;
    uint64_t ms = 0;              // the platform clock when the frame was presented
    int32_t playbackPosition = 0;
    int32_t cameraPosition = 0;
    uint8_t phase = 0;            // kFramePhase...
};
inline constexpr uint8_t kFramePhaseRace = 0;      // the gate and the race
inline constexpr uint8_t kFramePhaseReplay = 1;    // the close finish's slow replay
inline constexpr uint8_t kFramePhasePhoto = 2;     // its photo
inline constexpr uint8_t kFramePhaseHeader = 3;    // the race header, each time it is drawn
inline constexpr uint8_t kFramePhaseIntro = 4;     // the intro's picture, once
inline constexpr uint8_t kFramePhaseParade = 5;    // the parade's title card and lead ponies
inline constexpr uint8_t kFramePhaseParadeRunners = 6;   // the runner introductions
inline constexpr uint8_t kFramePhaseWinningRun = 7;
// Sees every frame the race loop presents; null for none.
void SetRaceViewFrameHook(std::function<void(const RaceViewFrame&)> hook);
// Test binaries that run watched races for their talks and flow, without the race view's files,
// keep every race unseen: the race is simulated whole and nothing is shown. The program never
// calls it.
void KeepRacesUnseen(bool unseen);

// Where the pole `metres` before the goal stands and where the goal post stands, in pixels of the
// side views (a position unit is five pixels); the goal in position units.
int32_t DistancePolePixel(int32_t goal, int32_t metres);
int32_t GoalPostPixel(int32_t goal);

// The course map's place on the course geometry's chain of points.
struct CourseMapCursor {
    int32_t previousPoint = -1;   // -1: none
    int32_t currentPoint = -1;
};

// The runner being introduced in the post parade: its pace and where its two captions stand.
struct ParadeRunner {
    int32_t speed = 0;
    int32_t nameX = 0, jockeyX = 0;
    bool canters = false;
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

    // ---- Set-up and memory ----
    // Binds the race, resets the loader, the actors and the playback, and draws the runners'
    // tempers, the speakers and the weather drops from the race's random numbers.
    void SetUp(RaceConditions& raceConditions, RunnerSource& runnerSource);
    void SeedWeatherDrops();
    void ChooseAnnouncer();
    // Takes the scenery buffer (unless the parade kept it), the commentary text buffer and the
    // picture cache's pool, makes the commentary and the two images. False, with nothing taken
    // kept, when a sub-heap cannot give its block.
    bool PrepareMemory();
    // Gives back what PrepareMemory took; the scenery buffer only when asked.
    void ReleaseMemory(bool releaseScenery);
    void Close();
    // True when the work and scratch sub-heaps can give the race view its blocks now.
    static bool CanTakeMemory();

    // ---- Playback ----
    void Interpolate();
    void AdvanceSnapshot();
    void ResetOrder();
    void SortRunners(int mode);
    // The painting orders of the camera modes: by lane, highest or lowest first, or by depth in
    // the bend.
    void SortDrawByLaneDesc();
    void SortDrawByLaneAsc();
    void SortDrawByDepth();
    int IsRunnerOnScreen(uint32_t i) const;
    void UpdateCamera();
    void SetCameraMode(uint8_t mode);
    uint8_t RunnerUnderCursor();
    // The runner painted last under a point of the window; 18 for none and for the lowest row on.
    uint8_t RunnerAt(Point at) const;
    void DrawRunnerCaption();
    // Where the caption of a given width goes for a cursor: right of and above it, on the screen.
    static Point CaptionPlace(Point cursorAt, int32_t width);
    // Remakes the caption image's text for runner r (no check that r is under the cursor).
    void MakeRunnerCaption(uint8_t r);

    // ---- Frame clock ----
    void StartFrameClock(uint32_t period);
    // Waits for the frame's end and schedules the next one; 1 when the skip button was pressed.
    int WaitFrame(uint32_t period);
    // The next deadline after a wait that ended at `now`: a late frame shortens the next one by its
    // lateness, never by more than one period.
    static uint32_t NextFrameDeadline(uint32_t deadline, uint32_t now, uint32_t period);

    // ---- Sequences (the frame loop and the pieces around it) ----
    void RunFrameLoop(Surface16& s);
    // ---- The post parade (race_parade.cpp) ----
    // A main-game grade-one race of the home meetings that is one of the 21 big races.
    bool IsParadeOffered();
    // Offers the parade and, when the player wants it, plays it; 1 when it was played.
    int RunParade();
    // Takes the view's memory and keeps the scenery buffer for the race; false when it cannot.
    bool BeginParade();
    // Gives back all but the scenery buffer and the side-view sprites; every runner's actor reset.
    void EndParade();
    void DrawParadeLayers();
    // The title card and the lead ponies with the opening and champion lines.
    void ShowParade(Surface16& s, Archive& archive);
    // Each runner in post order with its two captions and the announcer's two lines.
    void IntroduceRunners(Surface16& s);
    // The crowd's volume while the runner of a popularity rank passes.
    static int ParadeCrowdVolume(uint32_t rank);
    // The race picture at (72, 152) of the screen, through its own palette; false when it has none.
    bool DrawRacePicture();
    // False when the view's memory cannot be had (the race then stays unseen).
    bool ShowIntro();
    void DrawHeader(Surface16& s);
    // The walk-in to the gate, the pause and the start.
    void RunGateSequence(Surface16& s);
    // Every runner behind the gate with its walking pace and whether it may balk.
    void PlaceRunnersBehindGate();
    // One computed frame of the walk-in.
    void StepWalkIn();
    // The walk-in scene: phase 0 while walking, 2 in the pause before the start (runners stand),
    // 3 the scene without runners (the header's backdrop).
    void DrawWalkIn(Surface16& s, int phase);
    void DrawCameraMode1(Surface16& s);
    void DrawCameraMode2(Surface16& s);
    // Phase 0 in the race, 2 for the photo of the close finish.
    void DrawCameraMode3(Surface16& s, int phase = 0);
    // The bottom panel, the course map and the caption board; the panel and the map only on
    // computed frames, the board's text on every frame.
    void DrawOverlay(Surface16& s, bool computedFrame);
    void DrawCourseMap(Surface16& s);
    // Moves the course map's cursor on for the leader and gives the dot's place in the map
    // picture; false for no dot.
    bool PlaceCourseMapDot(Point& at);
    // Rain or snow; `move` 1 lets the drops fall, `wind` 0-2 is taken outside modes 1 and 3.
    void DrawWeather(Surface16& s, int move, int wind);
    // The numbers of the first three, 20 of every 33 computed frames; true when they were shown.
    bool DrawTopThree(Surface16& s);
    // The slow replay of the last 10 m and the photo with its lines.
    void ShowCloseFinish(Surface16& s);
    // The winning run of the player's grade-one winner of a home meeting (race_winning_run.cpp).
    void ShowFinish(Surface16& s);
    // Builds the winner's jockey strip in the owner's silks over runner slot 0's gallop jockey
    // strips; 0 when the scenery has no room for it or the entry holds no frames.
    int BuildWinnerJockey(uint32_t runner);
    bool IsDirectionSet() const { return flags.Has(kViewDirection); }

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
    uint8_t tempers[kMaxRunners] = {};        // 0-2; 2 canters in the runner introductions
    int32_t startRates[kMaxRunners] = {};
    uint8_t* commentaryText = nullptr;        // the commentary's text buffer (scratch sub-heap)
    uint16_t savedDefaultPalette[256] = {};   // the drawing default before the set-up
    bool defaultPaletteSaved = false;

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
    // Draws every runner of the field in draw order with the routine of the camera mode, and a
    // plain mark where a runner has no sprite; the corner's pass and pan, the straight's step (at
    // the gate the walk-in's phase: 2 stands still).
    void DrawActors(Surface16& s, int pass = 2, int32_t pan = 0, int step = 0);
    // The side strip's upper picture: the start variant or the running one.
    void ComposeSideStrip(bool running);
    void PresentFrame(uint8_t phase);
    void SetUpParadeRunner(Surface16& s, uint32_t i, DibImage& nameCaption, DibImage& jockeyCaption, ParadeRunner& shown);
    // The pictures of the scene (an 8-bit picture with its palette behind it; null when missing).
    void DrawPaletted(Surface16& s, int region, uint32_t at, int32_t w, int32_t h, int32_t x, int32_t y,
                      const uint16_t* palette);
    void DrawPoles(Surface16& s, int count, int32_t y, bool fromRight);
    // The rail layer and, with kViewExtraRail, the extra rail layer, at the camera position.
    void DrawRailLayers();
    bool BuildPathStripScenery(Archive& archive);
    SceneryPlace GetPartPlace(int part) const;
    // Reads a part's entry with the capacity of its place; false, with the place cleared, when the
    // entry is missing, too large or smaller than its picture, or the race reads none.
    bool ReadSceneryPart(Archive& archive, int part);
};

extern RaceView g_RaceView;

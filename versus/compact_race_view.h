// The compact race display of the owner-versus mode: a small side view that plays a race's
// snapshots back in the race area of the versus screen, drawn on the main window's own surface.
#pragma once

#include <cstdint>

#include "race/race_runner.h"

// Pixel offsets (RGB555) of the pictures inside the view's one buffer.
inline constexpr uint32_t kCompactGroundAt = 0;          // 64 x 64
inline constexpr uint32_t kCompactGateOpenAt = 4096;     // 90 x 42
inline constexpr uint32_t kCompactGateClosedAt = 7876;   // 90 x 42
inline constexpr uint32_t kCompactRailTopAt = 11656;     // 32 x 32
inline constexpr uint32_t kCompactRailBottomAt = 12680;  // 32 x 32
inline constexpr uint32_t kCompactGoalAt = 13704;        // 46 x 54
inline constexpr uint32_t kCompactBoardsAt = 16188;      // 18 boards of 30 x 58
inline constexpr uint32_t kCompactBodiesAt = 47508;      // 8 frames of 64 x 40
inline constexpr uint32_t kCompactCapsAt = 67988;        // 72 frames of 16 x 12, in 2560-pixel slots
inline constexpr uint32_t kCompactBufferBytes = 504616;
inline constexpr int32_t kCompactStartCamera = 136;
inline constexpr int32_t kCompactStep = 50;

// The lane of runner `index`: 388 - 20 x index.
int32_t RunnerLaneY(uint32_t index);

class CompactRaceView {
public:
    // Takes the picture buffer from the work heap and copies the pictures of the race in hand;
    // false (and nothing held) when the heap cannot give it.
    bool Load();
    // Stops the wave channels and gives the buffer back.
    void Unload();
    bool IsLoaded() const { return pixels_ != nullptr; }

    // One picture of the race area, within one display hold.
    void DrawFrame(int32_t leader, bool gateOpen);
    void Interpolate();
    void NextSnapshot();
    int32_t LeaderPosition() const;
    // Waits until the next frame is due or the right button is held; 1 when it was held.
    int WaitFrame(uint32_t ms);

    void DrawRunner(uint32_t i);
    void DrawRunnerFrame(uint32_t i, bool gateOpen);
    void DrawDistanceMarkers(int32_t leader);
    void DrawGoalPost();
    // Screen x of a world position under the current camera, and of the start gate.
    int32_t ScreenX(int32_t position) const;
    int32_t GateX() const;
    // The camera stays on the start until the leader is clear of the gate, then runs ahead of him.
    void Follow(int32_t leader);

    // The playback state; the display loop and the tests set and read it.
    struct Runner {
        uint8_t coatClass = 0;
        uint8_t phase = 0;
        uint8_t participant = 0;
        int32_t position = 0;
        int32_t previous = 0;
    };
    Runner runners[kMaxRunners];
    uint32_t runnerCount = 0;
    int32_t camera = kCompactStartCamera;
    int32_t clock = 0;
    int32_t step = kCompactStep;
    int32_t previousReference = 0;
    int32_t scroll = 0;
    int32_t length = 0;            // the race length in the engine's units
    bool reversed = false;         // the runners move right to left
    uint32_t nextFrameTime = 0;

private:
    void Blit(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t at, int mode);
    void DrawRail(int32_t y, uint32_t at);

    uint16_t* pixels_ = nullptr;
};

extern CompactRaceView g_CompactRaceView;

// Simulates the race in hand and, when shown, plays it back in the compact display.
void RunCompactRaceDisplay(bool shown);

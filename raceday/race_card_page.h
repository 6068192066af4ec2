// The race card page (page 1 of the race-day pages): the runners' number buttons in bracket
// colours with their names on hover, the paddock view of the selected runner, the pre-race remark
// on a click and the paddock's looping sounds, which every race-day talk fades out first.
#pragma once

#include <cstdint>

#include "gamekit/buttons.h"
#include "gamekit/labels.h"
#include "race/race_runner.h"
#include "raceday/paddock_view.h"
#include "raceday/race_day_pages.h"

class Panel;
class PictureSink;

inline constexpr uint32_t kFirstRunnerButton = 1024;   // 1024-1041: runner 0-17

// The number picture of runner `runner` (0-17) centred in the box at x, y of w x h of the panel,
// a pixel lower and to the right when pressed: white with a dark edge, it reads on every bracket's
// colour, wherever a card shows runners by their numbers.
void DrawRunnerNumber(Panel& panel, uint32_t runner, int32_t x, int32_t y, int32_t w, int32_t h, int pressed = 0);

// A runner's 50 x 16 button: its bracket's face with the runner's number centred on it.
class RunnerNumberButton : public PictureButton {
public:
    RunnerNumberButton(uint32_t runner, uint32_t bracket, int32_t x, int32_t y);
    void DrawFace(int pressed) override;
    // Where a number picture of the size stands on the face: centred.
    static Point NumberPlace(int pressed, int32_t width, int32_t height);

    uint32_t runner;
};

class RaceCardPage : public RaceDayPage {
public:
    RaceCardPage() : RaceDayPage(1) {}
    ~RaceCardPage() override;

    void Show() override;
    void Hide() override;
    void Paint() override;
    void OnTick(InputEvent& event) override;
    void OnNotify(InputEvent& event) override;

    void BuildRunnerList();
    void RemoveRunnerList();
    void SelectRunner(uint32_t runner);
    // The frame around the runner list (pictures 1780-1782).
    void DrawListFrame(PictureSink& sink) const;
    // One tick's step of the paddock: a frame every third tick.
    void Step();

    uint32_t GetSelectedRunner() const { return selected_; }
    uint32_t GetFrameCounter() const { return frameCounter_; }
    uint32_t GetTickCounter() const { return tickCounter_; }
    void SetTickCounter(uint32_t ticks) { tickCounter_ = ticks % kTicksPerCycle; }
    RunnerNumberButton* GetRunnerButton(uint32_t i) const { return i < kMaxRunners ? buttons_[i] : nullptr; }
    PaddockView& GetPaddock() { return paddock_; }

    static constexpr uint32_t kTicksPerCycle = 400;

private:
    void ResetControls();

    RunnerNumberButton* buttons_[kMaxRunners] = {};
    uint32_t buttonCount_ = 0;
    char names_[kMaxRunners][40] = {};
    PaddockView paddock_;
    uint32_t selected_ = 0;
    uint32_t frameCounter_ = 0;
    uint32_t tickCounter_ = 0;
    HoverHelp help_;
    bool helpAttached_ = false;
};

// Fades the paddock's two wave channels out over half a second, waits until both are silent (or
// the right button is held) and stops them.
void FadeOutPaddockSounds();
// Fades channel 3 out, then loops the paddock sound of the runner's race-day form on it.
void PlayPaddockSound(uint32_t runner);

// Running a race: simulated whole, then, when asked, shown from the post parade to the finish, with
// the frame loop of the race itself. It calls every sequence of the view and none calls it back.
#include "race/race_view.h"

#include <algorithm>

#include "framework/display.h"
#include "gamekit/base_window.h"
#include "media/sound.h"
#include "race/race_commentary.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"

namespace {

bool g_KeepUnseen = false;

// The race ends at the latest this far past the goal, should a runner never reach it.
constexpr int32_t kPlaybackPastGoal = 3000;

int32_t Goal() { return static_cast<int32_t>(g_RaceDistance) * 10; }

}  // namespace

void KeepRacesUnseen(bool unseen) { g_KeepUnseen = unseen; }

// ---- Running a race -----------------------------------------------------------------------------------

void RaceView::Run(RaceConditions& raceConditions, RunnerSource& runnerSource) {
    RaceSimulator::Run(raceConditions, runnerSource);
    if ((g_RaceFlags & kRaceFlagShown) == 0 || g_KeepUnseen) return;
    // A race without snapshots has nothing to play, and one whose memory cannot be had stays
    // unseen: its result exists already.
    if (g_RaceSim.snapshotCount == 0 || !CanTakeMemory()) return;
    const bool baseShown = (g_MainWindow.flags & kWidgetShown) != 0;
    if (baseShown) HideBaseWindow();
    SetUp(raceConditions, runnerSource);
    std::fill(std::begin(finishRates), std::end(finishRates), 0);
    RunParade();
    StopRaceSounds();
    StopMusic();
    if (ShowIntro()) {
        Surface16 screen;
        screen.InitOnScreen(0, 0, 800, 600);
        SetCameraMode(kCameraGate);
        DrawHeader(screen);
        RunGateSequence(screen);
        SetCameraMode(kCameraSide);
        ResetOrder();
        RunFrameLoop(screen);
        FadeOutRaceSounds(3);
        if (g_RaceSetup.margins[1] <= 1)
            ShowCloseFinish(screen);
        else
            ShowFinish(screen);
    }
    if (baseShown) ShowBaseWindow();
    Close();
}

void RaceView::RunFrameLoop(Surface16& s) {
    const int32_t goal = Goal();
    const int32_t finalStretch = static_cast<int32_t>(g_RaceSim.finalStretchStart);
    for (;;) {
        const bool computed = (frameCount & 1) == 0;
        bool end = false;
        g_Display.HoldUpdates(0);
        if (computed) {
            Interpolate();
            const int32_t lead = actors[runningOrder[0]].position;
            if (cameraMode == kCameraSide && lead >= finalStretch)
                SetCameraMode(flags.Has(kViewCornerStretch) ? kCameraCorner : kCameraStraight);
            else if (cameraMode == kCameraCorner && lead >= straightStart)
                SetCameraMode(kCameraStraight);
            if (lead >= 91 && !flags.Has(kViewFollowRunner)) followedRunner = runningOrder[0];
            if (cameraMode == kCameraSide)
                DrawCameraMode1(s);
            else if (cameraMode == kCameraCorner)
                DrawCameraMode2(s);
            else
                DrawCameraMode3(s);
            if (cameraMode == kCameraStraight && lead > goal) {
                const int v = 100 - (lead - goal) / 20;
                SetCrowdVolume(*conditions, std::max(v, 15));
                SetRaceSoundVolume(kStandsChannel, std::max(v, 10));
                const bool mayEnd = IsSkipKeyDown() || actors[runningOrder[lastIndex]].position >= goal;
                end = mayEnd && commentary && commentary->IsFinishSaid() && commentary->IsCaptionShown();
            }
            // Should a runner never reach the goal, the race still ends.
            if (playbackPosition >= goal + kPlaybackPastGoal) end = true;
            DrawRunnerCaption();
            RestartRaceLoops();
            ++g_ActorStage.tick;
        }
        if (commentary) commentary->Tick(kTalkRunning);
        DrawOverlay(s, computed);
        if (computed) g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        PresentFrame(0);
        if (end) break;
        WaitFrame(cameraMode == kCameraCorner ? kCornerFramePeriod : kFramePeriod);
        if (computed) {
            const int32_t p = playbackPosition;
            if (p < 100) {
                playbackStep = 5;
            } else if (p < 200) {
                playbackStep = 10;
            } else if (cameraPosition >= goal + 112) {
                playbackStep = 6;
            } else if (cameraMode == kCameraCorner) {
                playbackStep = 12;
            } else if (cameraMode == kCameraStraight) {
                playbackStep = 15;
            } else if (cameraMode == kCameraSide) {
                if (p == 200) {
                    farLayer.SetRunningRate(25, 10);
                    sideLayer.SetRunningRate(25, 10);
                    railLayer.SetRunningRate(25, 10);
                }
                playbackStep = 25;
            }
            playbackPosition += playbackStep;
        }
        ++frameCount;
    }
}

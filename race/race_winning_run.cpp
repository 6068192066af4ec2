// The winning run: after a grade-one race of the home meetings won by the player's horse, the
// winner gallops past the stands in the owner's silks while the crowd cheers and the winner's line
// is said, then slows down before the view fades out.
#include "framework/display.h"
#include "platform/platform.h"
#include "race/race_commentary.h"
#include "race/race_sound.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"

namespace {

constexpr uint32_t kWinningRunFramePeriod = 50;
constexpr uint32_t kWinningRunSlowAfterMs = 1500;
constexpr uint32_t kWinningRunEndAfterMs = 1500;

uint32_t WinningRunNowMs() {
    plat::Clock* clock = plat::Get().clock;
    return clock ? static_cast<uint32_t>(clock->NowMs()) : 0;
}

bool WinningRunReached(uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; }

}  // namespace

void RaceView::ShowFinish(Surface16& s) {
    RaceConditions& c = *conditions;
    const uint32_t winner = g_FinishOrder[0];
    if (g_RaceMode != kRaceModeMain || !c.IsGradeOne() || !c.IsRegularRace()) return;
    if (winner >= GetFieldRunnerCount() || !g_RaceRunners[winner].IsPlayerOwned()) return;
    if (!BuildWinnerJockey(winner)) return;

    StopRaceSounds();
    const int wind = IsDirectionSet() ? 2 : 1;
    frameCount = 0;
    cameraPosition = 66;
    HorseActor& a = actors[winner];
    a.position = 0;
    a.lane = 110;
    SetCameraMode(kCameraWinningRun);
    a.SetMode(kActorWinningRun);
    if (commentary) {
        commentary->board.CutOff();
        commentary->Tick(kTalkEventWinner);
    }
    PlayGallopSound(kGallopSideChannel, c, 1, 30);
    PlayRaceLoop(kCrowdChannel, kWaveCrowdGradeOne, 60);
    if (dropCount > 0) PlayRainSound(dropCount, g_RaceWeather);
    StartFrameClock(kWinningRunFramePeriod);

    const uint16_t* scenery = GetRaceViewPalette(kSceneryPalette);
    bool slowing = false, ending = false;
    uint32_t slowAt = 0, endAt = 0;
    for (;;) {
        const bool computed = (frameCount & 1) == 0;
        // Galloping while the side strip runs; camera mode 7 set it.
        const bool galloping = flags.Has(kViewSideRunning);
        g_Display.HoldUpdates(0);
        if (computed) {
            sideLayer.Draw(cameraPosition, galloping ? 1 : 0);
            farLayer.Draw(cameraPosition, galloping ? 1 : 0);
            standLayer.SetPalette(scenery);
            standLayer.DrawKeyed(cameraPosition);
            a.DrawParadeCanter(s, cameraPosition);
            railLayer.SetPalette(scenery);
            railLayer.DrawKeyed(cameraPosition);
            DrawWeather(s, 1, galloping ? wind : 0);
            a.position += galloping ? 110 : 55;
            if (galloping) cameraPosition = (a.position + 330) / 5;
        }
        DrawOverlay(s, computed);
        if (computed) g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        PresentFrame(kFramePhaseWinningRun);
        if (WaitFrame(kWinningRunFramePeriod)) break;
        const uint32_t now = WinningRunNowMs();
        if (galloping) {
            // 1.5 s after the winner's line has been shown whole the winner slows and the camera stops.
            const bool said = !commentary || (commentary->IsDone(kTalkEventWinner) && !commentary->board.IsBusy());
            if (!slowing && said) {
                slowing = true;
                slowAt = now + kWinningRunSlowAfterMs;
            }
            if (slowing && WinningRunReached(now, slowAt)) flags.Clear(kViewSideRunning);
        }
        if (!flags.Has(kViewSideRunning) && !ending) {
            ending = true;
            endAt = now + kWinningRunEndAfterMs;
        }
        if (ending && WinningRunReached(now, endAt)) break;
        ++frameCount;
    }
    FadeOutRaceSounds(3);
}

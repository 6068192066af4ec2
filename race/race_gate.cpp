// The walk-in to the starting gate: the runners walk from behind the gate into their stalls while
// the race is introduced, some balk and back off, and after a short pause the gate opens.
#include <algorithm>

#include "framework/display.h"
#include "framework/numbers.h"
#include "platform/platform.h"
#include "race/race_commentary.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"
#include "race/race_view.h"
#include "race/runner_source.h"

namespace {

// Gate state bits of a runner.
constexpr uint8_t kGatePaceMask = 0x03;   // walks pace class + 3 units a computed frame
constexpr uint8_t kGateMayBalk = 0x04;
constexpr uint8_t kGateBalked = 0x08;
constexpr int kGateBackOffShift = 4;      // bits 4-7: frames left backing away

// A walk-in that never meets its end (a commentary that never reaches the gate) still ends.
constexpr int32_t kWalkInFrameLimit = 20000;
constexpr uint32_t kGatePauseMs = 800;

uint64_t GateNowMs() {
    plat::Clock* clock = plat::Get().clock;
    return clock ? clock->NowMs() : 0;
}

}  // namespace

void RaceView::PlaceRunnersBehindGate() {
    const uint32_t count = GetFieldRunnerCount();
    for (uint32_t i = 0; i < count; ++i) {
        HorseActor& a = actors[i];
        a.BindWalkSheets();
        a.position = -160 - 4 * static_cast<int32_t>(i) - ((i & 1) ? 40 : 0) - static_cast<int32_t>(RandomBelow(8));
        a.lane = 10 * static_cast<int32_t>(i);
        a.backingOff = 0;
        const uint8_t form = g_RaceDayForms[i];
        uint8_t state = 0;
        if (form == 1)
            state = 1;
        else if (form != 0)
            state = (i & 1) ? 1 : static_cast<uint8_t>(2 + RandomBelow(2));
        if ((g_RaceSim.stepFlags[i] & kStepSlowStart) && RandomBelow(3) == 0) state |= kGateMayBalk;
        if (((form == 4 || form == 0) && ChancePercent(10)) || ((form == 2 || form == 1) && ChancePercent(5)))
            state |= kGateMayBalk;
        gateState[i] = state;
        place[i] = runningOrder[i] = drawOrder[i] = static_cast<uint8_t>(i);
    }
}

void RaceView::StepWalkIn() {
    const uint32_t count = GetFieldRunnerCount();
    for (uint32_t i = 0; i < count; ++i) {
        HorseActor& a = actors[i];
        uint8_t& state = gateState[i];
        if (a.position == 0) {
            a.backingOff = 0;
            continue;
        }
        const int backOff = state >> kGateBackOffShift;
        if (backOff != 0) {
            a.position -= 2;
            state = static_cast<uint8_t>((state & 0x0F) | (backOff - 1) << kGateBackOffShift);
            a.backingOff = 1;
            continue;
        }
        const int pace = state & kGatePaceMask;
        a.position = std::min(a.position + pace + 3, 0);
        a.backingOff = 0;
        if ((state & kGateMayBalk) && a.position >= -112 && a.position <= -98) {
            const bool balk = (state & kGateBalked) == 0 || RandomBelow(static_cast<uint16_t>(std::max(8 - pace, 1))) == 0;
            if (balk) {
                const int frames = 12 + static_cast<int>(RandomBelow(4));
                state = static_cast<uint8_t>((state & 0x0F) | kGateBalked | frames << kGateBackOffShift);
            }
        }
    }
    SortRunners(cameraMode);
}

void RaceView::DrawWalkIn(Surface16& s, int phase) {
    sideLayer.Draw(cameraPosition);
    farLayer.Draw(cameraPosition);
    if (phase < 3) DrawActors(s, 2, 0, phase);
    const int32_t x = cameraPosition * 5 - 16;
    DrawPaletted(s, kRegionGate, 0, kGateWidth, kGateHeight, flags.Has(kViewDirection) ? x : 648 - x, 0, nullptr);
    DrawRailLayers();
    DrawWeather(s, 1, 0);
}

void RaceView::RunGateSequence(Surface16& s) {
    PlaceRunnersBehindGate();
    if (g_RaceMode == kRaceModeMain && conditions->IsGradeOne()) PlayRaceLoop(kCrowdChannel, kWaveCrowdGradeOne, 12);
    frameCount = 0;
    StartFrameClock(kGateFramePeriod);
    auto frame = [&](int phase, uint32_t period) {
        const bool computed = (frameCount & 1) == 0;
        g_Display.HoldUpdates(0);
        if (computed) {
            if (phase == 0) StepWalkIn();
            DrawWalkIn(s, phase);
            if (cameraPosition > 100) --cameraPosition;
            DrawRunnerCaption();
        }
        DrawOverlay(s, computed);
        if (computed) g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        PresentFrame(0);
        WaitFrame(period);
        if (computed && commentary && phase == 0) {
            commentary->Tick(kTalkEventIntroduction);
            commentary->Tick(kTalkEventInStalls);
            commentary->Tick(kTalkEventGate);
        }
        ++frameCount;
    };
    auto walkedIn = [&] {
        return actors[runningOrder[lastIndex]].position >= 0 &&
               (!commentary || (commentary->IsCaptionShown() && commentary->IsGateReady()));
    };
    while (!walkedIn() && frameCount < kWalkInFrameLimit) frame(0, kGateFramePeriod);
    const uint64_t pauseStart = GateNowMs();
    while (GateNowMs() <= pauseStart + kGatePauseMs) {
        const uint64_t before = GateNowMs();
        frame(2, kFramePeriod);
        // A held skip button ends each frame's wait at once; the pause is still 800 ms of clock,
        // and a clock that moves only while the game waits must be let move.
        if (GateNowMs() == before)
            if (plat::Clock* clock = plat::Get().clock) clock->Idle();
    }
    FadeOutRaceSound(kCrowdChannel, 3);
    PlayRaceSound(kGateChannel, kWaveGate, 75);
    if (g_RaceMode == kRaceModeMain && conditions->IsGradeOne()) PlayRaceSound(kCheerChannel, kWaveBigCheer, 80);
    if (commentary) commentary->Tick(kTalkEventStart);
}

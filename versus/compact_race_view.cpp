// The compact race display: the whole race is computed first, then its snapshots are played back
// as a side view of ground, rails, boards, goal post and runners, one frame per 50 ms.
#include "versus/compact_race_view.h"

#include <cstring>

#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "gamekit/base_window.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "race/race_conditions.h"
#include "race/race_simulator.h"
#include "race/runner_source.h"
#include "versus/versus_common.h"

CompactRaceView g_CompactRaceView;

namespace {

// Bit 1 of the race set-up's flag word: the course is run right to left.
constexpr uint16_t kRightToLeft = kRaceFlagCourse0;
constexpr Rect kRaceArea{240, 16, 544, 440};
constexpr int32_t kAreaRight = kRaceArea.x + kRaceArea.w - 1;
// A board is 30 x 58 and a body 64 x 40; each cap (16 x 12) has a slot as large as a body.
constexpr uint32_t kBoardPixels = 30 * 58;
constexpr uint32_t kBodyPixels = 64 * 40;
constexpr uint32_t kCapSlotPixels = kBodyPixels;
constexpr uint32_t kBoardCount = 18;
constexpr int32_t kBoardSpacing = 2000;   // one board for every 2000 units still to run
constexpr uint32_t kSmallestField = 5;   // the engine runs no smaller field
constexpr int32_t kFollowFrom = 95;
constexpr int32_t kCameraLead = 40;
constexpr int kStartWave = 131;
constexpr int kStartChannel = 5;
constexpr int kRunningWave = 97;
constexpr int kRunningChannel = 1;
constexpr int kWaveChannelCount = 8;

// The boards' pictures, board k standing for (k + 1) x 2000 units still to run.
constexpr int32_t kBoardPictures[kBoardCount] = {6171, 6173, 6175, 6177, 6179, 6181, 6183, 6185, 6187,
                                                 6188, 6189, 6190, 6191, 6192, 6193, 6194, 6195, 6196};

struct Placed {
    int32_t setId, clearId;   // picture with the direction flag set / clear
    uint32_t at, w, h;
};

uint8_t CoatClass(uint32_t coat) {
    if (coat == 2 || coat == 3) return 1;
    if (coat == 4 || coat == 5) return 2;
    if (coat >= 6 && coat <= 9) return 3;
    return 0;
}

// Copies one picture into the buffer; a picture that cannot be read leaves its place clear.
void CopyInto(uint16_t* buffer, int32_t id, uint32_t at, uint32_t pixels) {
    CopyPicturePixels(g_PackPictureCache, id, buffer + at, pixels * 2);
}

// Clips the main window's drawing to the race area while it lives.
class RaceAreaClip {
public:
    RaceAreaClip() : saved_(g_MainWindow.view) { g_MainWindow.SetViewRect(kRaceArea); }
    ~RaceAreaClip() { g_MainWindow.SetViewRect(saved_); }
    RaceAreaClip(const RaceAreaClip&) = delete;
    RaceAreaClip& operator=(const RaceAreaClip&) = delete;

private:
    Rect saved_;
};

// The first tile's x of a row scrolled by `offset`: the row starts one tile early when the
// offset would leave a gap at the left edge.
int32_t RowStart(int32_t offset, int32_t tile) {
    const int32_t x = kRaceArea.x + offset;
    return x > kRaceArea.x ? x - tile : x;
}

bool Visible(int32_t x, int32_t w) { return x + w > kRaceArea.x && x <= kAreaRight; }

}  // namespace

int32_t RunnerLaneY(uint32_t index) { return 388 - 20 * static_cast<int32_t>(index); }

bool CompactRaceView::Load() {
    pixels_ = static_cast<uint16_t*>(g_WorkHeap.Alloc(kCompactBufferBytes));
    if (pixels_ == nullptr) return false;
    std::memset(pixels_, 0, kCompactBufferBytes);
    reversed = (g_RaceFlags & kRightToLeft) != 0;
    length = static_cast<int32_t>(g_RaceSim.goal);

    const Placed fixed[] = {
        {g_RaceSurface != 0 ? 6162 : 6165, g_RaceSurface != 0 ? 6162 : 6165, kCompactGroundAt, 64, 64},
        {6222, 6223, kCompactGateOpenAt, 90, 42},
        {6220, 6221, kCompactGateClosedAt, 90, 42},
        {6209, 6209, kCompactRailTopAt, 32, 32},
        {6208, 6208, kCompactRailBottomAt, 32, 32},
        {6168, 6168, kCompactGoalAt, 46, 54},
    };
    for (const Placed& p : fixed) CopyInto(pixels_, reversed ? p.setId : p.clearId, p.at, p.w * p.h);
    for (uint32_t k = 0; k < kBoardCount; ++k) CopyInto(pixels_, kBoardPictures[k], kCompactBoardsAt + k * kBoardPixels, kBoardPixels);
    const int32_t firstBody = reversed ? 6227 : 6228;
    for (uint32_t f = 0; f < 8; ++f) CopyInto(pixels_, firstBody + 2 * static_cast<int32_t>(f), kCompactBodiesAt + f * kBodyPixels, kBodyPixels);
    const int32_t firstCap = reversed ? 6251 : 6252;
    for (uint32_t f = 0; f < 72; ++f) CopyInto(pixels_, firstCap + 2 * static_cast<int32_t>(f), kCompactCapsAt + f * kCapSlotPixels, 16 * 12);

    runnerCount = MinUint(GetFieldRunnerCount(), kMaxRunners);
    for (uint32_t i = 0; i < kMaxRunners; ++i) runners[i] = Runner();
    for (uint32_t i = 0; i < runnerCount; ++i) {
        const uint32_t horse = g_MainRunnerSource.GetHorseId(i);
        const uint32_t owner = GetHorseOwner(horse);
        runners[i].coatClass = CoatClass(GetHorseCoatColour(horse));
        runners[i].participant = owner >= kVersusFirstOwner && owner < kVersusFirstOwner + kVersusParticipants ? 1 : 0;
        runners[i].phase = static_cast<uint8_t>(RandomBelow(2));
    }
    clock = 0;
    step = 0;
    previousReference = 0;
    RaceSimulator::ResetSnapshots();
    camera = kCompactStartCamera;
    return true;
}

void CompactRaceView::Unload() {
    for (int c = 0; c < kWaveChannelCount; ++c) StopWave(c);
    if (pixels_ != nullptr) g_WorkHeap.Free(pixels_);
    pixels_ = nullptr;
}

int32_t CompactRaceView::ScreenX(int32_t position) const {
    const int32_t c = 2 * camera, q = 2 * position;
    return reversed ? kRaceArea.x + c - q : 719 + q - c;
}

int32_t CompactRaceView::GateX() const { return reversed ? 2 * camera + 222 : 711 - 2 * camera; }

void CompactRaceView::Follow(int32_t leader) {
    if (leader > kFollowFrom) camera = leader + kCameraLead;
}

void CompactRaceView::Blit(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t at, int mode) {
    if (pixels_ != nullptr) g_MainWindow.BlitImage(x, y, w, h, mode, pixels_ + at, 1);
}

void CompactRaceView::DrawRail(int32_t y, uint32_t at) {
    const int32_t r = reversed ? camera % 32 : -(camera % 32);
    for (int32_t x = RowStart(r, 32); x <= kAreaRight; x += 32) Blit(x, y, 32, 32, at, kRasterCopyNonZero);
}

void CompactRaceView::DrawFrame(int32_t leader, bool gateOpen) {
    if (pixels_ == nullptr) return;
    ScopedUpdateHold hold;
    RaceAreaClip clip;
    if (camera != kCompactStartCamera) scroll = (scroll + 32) % 64;
    const int32_t offset = reversed ? scroll : -scroll;
    for (int32_t y = kRaceArea.y; y < kRaceArea.y + kRaceArea.h; y += 64) {
        for (int32_t x = RowStart(offset, 64); x <= kAreaRight; x += 64) Blit(x, y, 64, 64, kCompactGroundAt, kRasterCopy);
    }
    DrawRail(16, kCompactRailTopAt);
    for (uint32_t i = runnerCount; i-- > 0;) {
        DrawRunner(i);
        DrawRunnerFrame(i, gateOpen);
    }
    DrawRail(416, kCompactRailBottomAt);
    DrawDistanceMarkers(leader);
    DrawGoalPost();
}

void CompactRaceView::DrawRunner(uint32_t i) {
    Runner& r = runners[i];
    const int32_t x = ScreenX(r.position);
    const int32_t y = RunnerLaneY(i);
    const uint32_t frame = r.phase / 2u;
    Blit(x, y, 64, 40, kCompactBodiesAt + (r.coatClass * 2u + frame) * kBodyPixels, kRasterCopyNonZero);
    Blit(x + 24, y + 12, 16, 12, kCompactCapsAt + (frame + 36u * r.participant + 2u * i) * kCapSlotPixels, kRasterCopyNonZero);
    r.phase = static_cast<uint8_t>((r.phase + 1) % 4);
}

void CompactRaceView::DrawRunnerFrame(uint32_t i, bool gateOpen) {
    // The gate stays in sight only until the camera has moved on past it.
    if (2 * camera - 544 > 0) return;
    Blit(GateX(), RunnerLaneY(i) - 3, 90, 42, gateOpen ? kCompactGateOpenAt : kCompactGateClosedAt, kRasterCopyNonZero);
}

void CompactRaceView::DrawDistanceMarkers(int32_t leader) {
    const int32_t c = 2 * camera;
    for (int32_t m = kBoardSpacing; m <= static_cast<int32_t>(kBoardCount) * kBoardSpacing && m < length; m += kBoardSpacing) {
        const int32_t e = 2 * (length - m) - 15;
        const int32_t x = reversed ? 210 + c - e : kAreaRight + e - c;
        const uint32_t board = static_cast<uint32_t>(m / kBoardSpacing - 1);
        if (Visible(x, 30)) Blit(x, 394, 30, 58, kCompactBoardsAt + board * kBoardPixels, kRasterCopyNonZero);
    }
    if (leader >= length) return;
    // The board of the distance still to run, in the top corner the runners head away from.
    const uint32_t board = static_cast<uint32_t>(MaxInt(length - leader - 1, 0) / kBoardSpacing);
    if (board < kBoardCount) Blit(reversed ? 745 : 248, 24, 30, 58, kCompactBoardsAt + board * kBoardPixels, kRasterCopyNonZero);
}

void CompactRaceView::DrawGoalPost() {
    const int32_t c = 2 * camera, g = 2 * length - 23;
    const int32_t x = reversed ? 194 + c - g : kAreaRight + g - c;
    if (Visible(x, 46)) Blit(x, 394, 46, 54, kCompactGoalAt, kRasterCopyNonZero);
}

void CompactRaceView::NextSnapshot() {
    RaceSimState& sim = g_RaceSim;
    const RaceSnapshot& snap = *sim.current;
    previousReference = static_cast<int32_t>(snap.position);
    for (uint32_t i = 0; i < runnerCount; ++i) {
        runners[i].position = MaxInt(clock - snap.gap[i], 0);
        runners[i].previous = runners[i].position;
    }
    ++sim.snapshotIndex;
    if (sim.snapshotIndex < sim.snapshotCount) RaceSimulator::NextSnapshotSlot();
}

void CompactRaceView::Interpolate() {
    RaceSimState& sim = g_RaceSim;
    if (sim.snapshotIndex < sim.snapshotCount && clock >= static_cast<int32_t>(sim.current->position)) NextSnapshot();
    if (sim.snapshotIndex >= sim.snapshotCount || clock == previousReference) return;
    const RaceSnapshot& next = *sim.current;
    const int32_t reference = static_cast<int32_t>(next.position);
    // Two snapshots at one reference leave nothing to spread the way over.
    if (reference <= previousReference || clock < previousReference) return;
    const uint32_t elapsed = static_cast<uint32_t>(clock - previousReference);
    const uint32_t span = static_cast<uint32_t>(reference - previousReference);
    for (uint32_t i = 0; i < runnerCount; ++i) {
        Runner& r = runners[i];
        const uint32_t ahead = static_cast<uint32_t>(MaxInt(reference - next.gap[i] - r.previous, 0));
        r.position = r.previous + static_cast<int32_t>(MulDiv(ahead, elapsed, span));
    }
}

int32_t CompactRaceView::LeaderPosition() const {
    int32_t leader = 0;
    for (uint32_t i = 0; i < runnerCount; ++i) leader = MaxInt(leader, runners[i].position);
    return leader;
}

int CompactRaceView::WaitFrame(uint32_t ms) {
    plat::Clock* clk = plat::Get().clock;
    if (clk == nullptr) return 0;
    Screen* screen = g_App.FindScreen(g_App.mainWindow);
    auto rightHeld = [screen]() { return screen != nullptr && screen->IsRightButtonDown() != 0; };
    uint32_t now = static_cast<uint32_t>(clk->NowMs());
    // A frame time far ahead (the clock went back) would stall the display: start again from now.
    if (static_cast<int32_t>(nextFrameTime - now) > static_cast<int32_t>(ms)) nextFrameTime = now;
    bool held = rightHeld();
    while (!held && static_cast<int32_t>(nextFrameTime - now) > 0) {
        clk->Idle();
        now = static_cast<uint32_t>(clk->NowMs());
        held = rightHeld();
    }
    const int32_t late = static_cast<int32_t>(now - nextFrameTime);
    nextFrameTime = now + static_cast<uint32_t>(MaxInt(static_cast<int32_t>(ms) - MaxInt(late, 0), 0));
    g_App.PumpMessages();
    return held ? 1 : 0;
}

void RunCompactRaceDisplay(bool shown) {
    if (shown) {
        g_RaceFlags = static_cast<uint16_t>(g_RaceFlags | kRaceFlagShown);
    } else {
        g_RaceFlags = static_cast<uint16_t>(g_RaceFlags & ~kRaceFlagShown);
    }
    RaceSimulator::Run(g_MainRaceConditions, g_MainRunnerSource);
    // A race not shown, or one whose pictures the heap cannot hold, is run unseen.
    if (!shown || GetFieldRunnerCount() < kSmallestField) return;
    CompactRaceView& view = g_CompactRaceView;
    if (!view.Load()) return;
    view.DrawFrame(0, false);
    WaitOrSkip(500);
    PlayWave(kStartWave, 0, kStartChannel, 0);
    PlayWave(kRunningWave, 0, kRunningChannel, 1);
    view.step = kCompactStep;
    plat::Clock* clk = plat::Get().clock;
    view.nextFrameTime = clk != nullptr ? static_cast<uint32_t>(clk->NowMs()) : 0;
    for (;;) {
        view.Interpolate();
        const int32_t leader = view.LeaderPosition();
        view.Follow(leader);
        view.DrawFrame(leader, true);
        view.WaitFrame(kCompactStep);
        // A race without snapshots left has nowhere further to go.
        if (leader >= view.length || g_RaceSim.snapshotIndex >= g_RaceSim.snapshotCount) break;
        view.clock += view.step;
    }
    WaitOrSkip(300);
    view.Unload();
}

// Playing a computed race back: the runners' places between the snapshots, the running order and
// the painting order, the camera, the set-up of each camera mode and the runner caption.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/entities/jockey.h"
#include "framework/app.h"
#include "framework/screen.h"
#include "framework/surface.h"
#include "framework/text_format.h"
#include "race/corner_path.h"
#include "race/course_geometry.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"
#include "race/race_view.h"

namespace {


// Turns the simulator's snapshots into what the race view shows at playbackPosition, measured like
// the goal below in tenths of a metre. Interpolate moves the actors from a stored base towards the
// next snapshot, and AdvanceSnapshot renews that base. SortRunners then rebuilds the running and
// painting orders, which UpdateCamera and RunnerAt read, so the camera has to be updated after the
// interpolation or it follows an old leader. SetCameraMode prepares the layers, frame clock and
// sounds of a view. ResetOrder gives the orders the starting state the sorts rely on.
int32_t PlaybackGoal() { return static_cast<int32_t>(g_RaceDistance) * 10; }

// An 8-bit picture of a region, whole.
Picture8 Region8(const RaceView& view, int region) {
    const SceneryPlace place = view.GetSceneryRegion(region);
    return Picture8{place.at, place.size};
}
Picture16 Region16(const RaceView& view, int region) {
    const SceneryPlace place = view.GetSceneryRegion(region);
    // The region's size is in bytes while this picture counts 16-bit pixels, so it is halved: 1600
    // bytes make 800 pixels.
    return Picture16{reinterpret_cast<const uint16_t*>(place.at), place.size / 2};
}

// The exchange sort of the race view: for each earlier slot a and later slot b the entries swap
// when `before(b, a)` holds.
template <typename Before>
void ExchangeSort(uint8_t* list, uint32_t count, Before before) {
    // A swap needs a strict `before`, so a list already in order is left alone and runners level
    // with each other do not flicker between frames. Writing a + 1 < count, not a < count - 1,
    // keeps an empty list from wrapping round.
    for (uint32_t a = 0; a + 1 < count; ++a)
        for (uint32_t b = a + 1; b < count; ++b)
            if (before(list[b], list[a])) std::swap(list[a], list[b]);
}

}  // namespace

// ---- Interpolation ----------------------------------------------------------------------------------

void RaceView::AdvanceSnapshot() {
    // Takes the snapshot just reached as the new base, moves on to the following one and sets the
    // poses from that. The caller must make sure that snapshotIndex is still below snapshotCount.
    RaceSimState& sim = g_RaceSim;
    const RaceSnapshot& snap = *sim.current;
    const int32_t p = playbackPosition;
    const uint32_t count = GetFieldRunnerCount();
    interpolationBase = static_cast<int32_t>(snap.position);
    for (uint32_t i = 0; i < count; ++i) {
        baseLanes[i] = snap.lane[i] * 10;
        actors[i].lane = baseLanes[i];
        // The gap is the distance behind the playback position. One larger than p would put the
        // runner behind the start, so it is held at 0: at p = 50 a gap of 80 gives 0 and a gap of
        // 20 gives 30.
        basePositions[i] = snap.gap[i] > p ? 0 : p - snap.gap[i];
        actors[i].position = basePositions[i];
    }
    ++sim.snapshotIndex;
    // After the last snapshot no further slot is asked for; the index then equals snapshotCount,
    // which sends Interpolate to its run-out branch.
    if (sim.snapshotIndex < sim.snapshotCount) RaceSimulator::NextSnapshotSlot();
    if (flags.Has(kViewFinishReplay)) return;
    const RaceSnapshot& next = *sim.current;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t s = next.state[i];
        // Pose 1 comes from the state the runner is heading for, not the one it has left. Moving
        // up counts in any camera mode, surging only in the side view and after the first 20
        // metres.
        const bool surging = cameraMode == kCameraSide && s == kRunSurging && p > 200;
        actors[i].pose = surging || s == kRunMovingUp ? 1 : 0;
    }
}

// At most one snapshot is taken per call, so a step that jumps over several catches up during the
// following calls. Until then the runners stand at the targets of a snapshot already passed.
void RaceView::Interpolate() {
    RaceSimState& sim = g_RaceSim;
    const int32_t p = playbackPosition;
    const uint32_t count = GetFieldRunnerCount();
    const int32_t goal = PlaybackGoal();
    if (p == 0) {
        for (uint32_t i = 0; i < count; ++i) actors[i].pose = 0;
    } else if (sim.snapshotCount > 0) {
        if (sim.snapshotIndex < sim.snapshotCount && p >= static_cast<int32_t>(sim.current->position))
            AdvanceSnapshot();
        if (sim.snapshotIndex < sim.snapshotCount) {
            const RaceSnapshot& snap = *sim.current;
            const int32_t target0 = static_cast<int32_t>(snap.position);
            if (p != interpolationBase) {
                const int64_t t = p - interpolationBase;
                const int64_t span = target0 - interpolationBase;
                for (uint32_t i = 0; i < count; ++i) {
                    const int32_t target = snap.gap[i] > target0 ? 0 : target0 - snap.gap[i];
                    const int32_t lane = snap.lane[i] * 10;
                    // A span of 0 (two snapshots at one place) puts the runners at their targets,
                    // and so does a playback that has already passed the snapshot.
                    if (span <= 0 || t >= span) {
                        actors[i].position = target;
                        actors[i].lane = lane;
                        continue;
                    }
                    // With the base at 1000 and the snapshot at 1200 the span is 200. At p = 1050
                    // a runner with base place 960 and target 1180 has 220 to cover and stands at
                    // 960 + 220 * 50 / 200 = 1015. A target behind the base place counts as 0
                    // ahead, so the runner waits there instead of running backwards.
                    const uint64_t ahead = static_cast<uint64_t>(std::max(target - basePositions[i], 0));
                    actors[i].position = basePositions[i] + static_cast<int32_t>(ahead * static_cast<uint64_t>(t) /
                                                                                 static_cast<uint64_t>(span));
                    if (lane != baseLanes[i]) {
                        // The distance is taken without its sign so that moves in either direction
                        // round alike, towards the base lane: from 30 to 10, a quarter of the way
                        // through the span, the move is 20 / 4 = 5 and the lane 25.
                        const uint64_t d = static_cast<uint64_t>(std::abs(lane - baseLanes[i]));
                        const int32_t move = static_cast<int32_t>(d * static_cast<uint64_t>(t) / static_cast<uint64_t>(span));
                        actors[i].lane = lane > baseLanes[i] ? baseLanes[i] + move : baseLanes[i] - move;
                    }
                }
            }
        } else {
            // After the last snapshot every runner runs on at its own rate.
            const RaceSnapshot& last = g_RaceSnapshots[std::min(sim.snapshotCount, kMaxRaceSnapshots) - 1];
            // A first rate of 0 means the rates have not been worked out yet, so finishRates has
            // to be cleared before a new playback. The run-out starts from the last snapshot's
            // gaps at the present p, which is why interpolationBase moves to p as well.
            if (finishRates[0] == 0) {
                interpolationBase = p;
                // A leader speed below 1 counts as 1.
                const uint32_t leaderSpeed = std::max<uint32_t>(last.leaderSpeed, 1);
                for (uint32_t i = 0; i < count; ++i) {
                    basePositions[i] = p - last.gap[i];
                    actors[i].position = basePositions[i];
                    // The rate is the ground a runner covers while the playback advances 200. With
                    // a leader speed of 1000 a final speed of 990 gives 198, so that runner loses
                    // 2 in each 20 metres.
                    finishRates[i] = static_cast<int32_t>(sim.finalSpeeds[i] * 200 / leaderSpeed);
                }
            }
            // A full block of 200 is folded into the base places and the rest is added below. At
            // 250 past the base with a rate of 198, the base gains 198 and the rest 198 * 50 / 200
            // = 49, together 247. The places are written here too because nothing is added when p
            // lands exactly on the new base.
            if (p - interpolationBase >= 200) {
                interpolationBase += 200;
                for (uint32_t i = 0; i < count; ++i) {
                    basePositions[i] += finishRates[i];
                    actors[i].position = basePositions[i];
                }
            }
            if (p != interpolationBase)
                for (uint32_t i = 0; i < count; ++i)
                    actors[i].position = basePositions[i] + finishRates[i] * (p - interpolationBase) / 200;
        }
    }
    // A runner at or past the goal goes back to pose 0 whatever its snapshot says. The sort comes
    // last since it reads the places just written.
    for (uint32_t i = 0; i < count; ++i)
        if (actors[i].position >= goal) actors[i].pose = 0;
    SortRunners(cameraMode);
}

// ---- Order ------------------------------------------------------------------------------------------

void RaceView::ResetOrder() {
    // Fills all kMaxRunners entries, not just the present field. The sorts only exchange the first
    // count entries among themselves, so starting with each runner at its own index keeps exactly
    // the field's runners in that part of the lists.
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        runningOrder[i] = place[i] = drawOrder[i] = static_cast<uint8_t>(i);
        actors[i].position = basePositions[i] = 0;
        actors[i].lane = baseLanes[i] = static_cast<int32_t>(i) * 10;
    }
    topThreeBlink = 0;
}

// The foremost runner comes first in runningOrder, and place is its inverse. The painting order
// depends on the view; a mode without a case here keeps the order it finds.
void RaceView::SortRunners(int mode) {
    const uint32_t count = GetFieldRunnerCount();
    ExchangeSort(runningOrder, count, [&](uint8_t b, uint8_t a) { return actors[a].position < actors[b].position; });
    for (uint32_t k = 0; k < count; ++k) place[runningOrder[k]] = static_cast<uint8_t>(k);
    switch (mode) {
    case kCameraGate:
    case kCameraSide: SortDrawByLaneDesc(); break;
    case kCameraCorner: SortDrawByDepth(); break;
    case kCameraStraight: SortDrawByLaneAsc(); break;
    default: break;
    }
}

// High lanes come first and so are painted beneath the low ones. The straight view needs the
// opposite and uses the ascending sort.
void RaceView::SortDrawByLaneDesc() {
    ExchangeSort(drawOrder, GetFieldRunnerCount(), [&](uint8_t b, uint8_t a) { return actors[b].lane > actors[a].lane; });
}

void RaceView::SortDrawByLaneAsc() {
    ExchangeSort(drawOrder, GetFieldRunnerCount(), [&](uint8_t b, uint8_t a) { return actors[b].lane < actors[a].lane; });
}

// The corner path's screen point of each runner, lowest first; along one half of the bend by x.
void RaceView::SortDrawByDepth() {
    const uint32_t count = GetFieldRunnerCount();
    int32_t keys[kMaxRunners] = {};
    const bool direction = flags.Has(kViewDirection);
    for (uint32_t i = 0; i < count; ++i) {
        CornerPlace at;
        // Depth counts from the start of the final stretch and is negative before it. A runner for
        // which the corner path gives no point keeps key 0 and so sorts to the front of the list.
        const int32_t depth = actors[i].position - static_cast<int32_t>(g_RaceSim.finalStretchStart);
        if (!CornerPathPoint(depth, actors[i].lane, !direction, at)) continue;
        const bool plain = direction ? at.y >= 221 : at.y < 221;
        // While x lies within 0 to 1199, y decides and x only breaks ties. For y = 300 and x = 100
        // the key is 360100 where x counts plainly and 361099 where it is mirrored.
        keys[i] = at.y * 1200 + (plain ? at.x : 1199 - at.x);
    }
    ExchangeSort(drawOrder, count, [&](uint8_t b, uint8_t a) { return keys[b] < keys[a]; });
}

// Both ends of the visible stretch count: with the camera at 1000, places 868 to 1000 are on
// screen.
int RaceView::IsRunnerOnScreen(uint32_t i) const {
    if (i >= GetFieldRunnerCount()) return 0;
    const int32_t at = actors[i].position;
    return cameraPosition - 132 <= at && at <= cameraPosition ? 1 : 0;
}

// ---- Camera -----------------------------------------------------------------------------------------

void RaceView::UpdateCamera() {
    if (followedRunner >= kMaxRunners) return;
    const int32_t f = actors[followedRunner].position;
    const int32_t lead = actors[runningOrder[0]].position;
    if (cameraMode == kCameraSide) {
        cameraPosition += playbackStep;
        if (flags.Has(kViewFollowRunner)) {
            // The camera is drawn towards 66 ahead of the followed runner, by at most 6 forwards
            // or 2 backwards on top of playbackStep. With the runner at 1000 the target is 1066:
            // from 1050 the camera goes to 1056, from 1070 to 1068. The second test is the plain
            // comparison with 160 taken from both sides.
            if (f + 66 > cameraPosition)
                cameraPosition = std::min(cameraPosition + 6, f + 66);
            else if (cameraPosition - 160 > f - 94)
                cameraPosition = std::max(cameraPosition - 2, f + 66);
            // A followed runner near the front would pull the view past the field, so the camera
            // goes no further than 9 beyond the leader.
            cameraPosition = std::min(cameraPosition, lead + 9);
        } else {
            const int32_t target = lead + 9;
            if (cameraPosition < target)
                cameraPosition = std::min(cameraPosition + 6, target);
            else if (cameraPosition > target)
                cameraPosition = std::max(cameraPosition - 2, target);
        }
        // When the followed runner leads and is ahead of the playback position, the gradual
        // approach is skipped and the camera is set straight to its place.
        if (followedRunner == runningOrder[0] && playbackPosition < lead) cameraPosition = lead + 9;
        pathMark = lead + 19;
    } else if (cameraMode == kCameraStraight) {
        const int32_t goal = PlaybackGoal();
        const int32_t d = goal - lead;
        if (d >= 1000) {
            cameraPosition = lead + 6;
        } else {
            // q is the distance to the goal as a percentage of the last 100 metres, and the
            // camera's offset grows from 7 to 48 as q falls to 0. With 500 to go, q is 50 and the
            // offset 48 - 21 = 27. The cap below stops the view 112 past the goal while the leader
            // runs on.
            const uint32_t q = static_cast<uint32_t>(std::abs(d)) * 100 / 1000;
            cameraPosition = lead + 48 - static_cast<int32_t>(42 * q / 100);
        }
        cameraPosition = std::min(cameraPosition, goal + 112);
    }
}

// Works in the order runners and clock, scenery layers, side strip, sounds. It reads the
// direction, rail and corner stretch flags, so they must be set before the call. The corner view
// sets up no layer here.
void RaceView::SetCameraMode(uint8_t mode) {
    cameraMode = mode;
    const uint32_t count = GetFieldRunnerCount();
    if (mode <= kCameraStraight) {
        for (uint32_t i = 0; i < count; ++i) actors[i].SetMode(mode);
        frameCount = 0;
        StartFrameClock(mode == kCameraCorner ? kCornerFramePeriod : kFramePeriod);
    }
    const bool direction = flags.Has(kViewDirection);
    const bool reverseNear = !direction;   // modes 0, 1 and 4
    const bool reverseFar = direction;     // modes 3 and 7
    const Picture16 farStrip = Region16(*this, kRegionFarStrip), railStrip = Region16(*this, kRegionRailStrip);
    const Picture8 bandA = Region8(*this, kRegionBandA), bandB = Region8(*this, kRegionBandB);
    const Picture8 standBand = Region8(*this, kRegionStandBand);
    const Picture16 side = Region16(*this, kRegionSideStrip);
    switch (mode) {
    case kCameraGate:
        farLayer.Setup({0, 0, kFarStripWidth, kFarStripHeight}, 800, 4, reverseNear, farStrip);
        railLayer.Setup({0, 403, kBandWidth, kBandHeight}, 800, 4, reverseNear, {}, bandB);
        if (flags.Has(kViewExtraRail)) extraRailLayer.Setup({0, 453, kBandWidth, kBandHeight}, 800, 3, reverseNear, {}, bandA);
        sideLayer.Setup({0, 48, kGroundWidth, 552}, 800, 4, reverseNear, side);
        break;
    case kCameraSide: {
        standLayer.Setup({0, 52, kStandBandWidth, kStandBandHeight}, 800, 3, reverseNear, {}, standBand);
        const uint8_t first = g_CourseGeometry.FirstItem(g_RaceSurface, g_RaceDistanceIndex);
        pathLayer.Setup({0, 8, kPathWidth, kPathHeight}, 800, reverseNear, Region16(*this, kRegionPathPictures),
                        g_CourseGeometry.items, g_CourseGeometry.itemCount, first == kNoCourseIndex ? -1 : first,
                        PlaybackGoal());
        break;
    }
    case kCameraStraight:
    case kCameraParade:
    case kCameraWinningRun: {
        const int slow = mode == kCameraParade ? 1 : (mode == kCameraWinningRun ? 4 : 5);
        const int rail = mode == kCameraParade ? 2 : (mode == kCameraWinningRun ? 8 : 12);
        const bool reverse = mode == kCameraParade ? reverseNear : reverseFar;
        farLayer.Setup({0, 0, kRailStripWidth, kRailStripHeight}, 800, slow, reverse, railStrip);
        railLayer.Setup({0, flags.Has(kViewLowRail) ? 518 : 459, kBandWidth, kBandHeight}, 800, rail, reverse, {},
                        bandB);
        standLayer.Setup({0, 73, kBandWidth, kBandHeight}, 800, slow, reverse, {}, bandA);
        sideLayer.Setup({0, 104, kGroundWidth, 496}, 800, slow, reverse, side);
        break;
    }
    default: break;
    }
    // The side strip: the upper ground picture over a lower one, in its pool region.
    if (mode == kCameraGate || mode == kCameraStraight || mode == kCameraParade) {
        const SceneryPlace strip = GetSceneryRegion(kRegionSideStrip);
        const SceneryPlace ground = GetSceneryRegion(kRegionGround);
        const SceneryPlace lower = GetSceneryRegion(mode == kCameraGate ? kRegionNearGround0 : kRegionNearGround1);
        const size_t rowBytes = kGroundWidth * 2;
        const size_t upperBytes = rowBytes * kGroundHalfHeight;
        const size_t lowerBytes = rowBytes * (mode == kCameraGate ? kNearGround0Height : kNearGround1Height);
        // The ground picture holds two halves: the gate view takes the first, the straight and the
        // parade the second. The copy is made only when all three regions exist and are large
        // enough; otherwise the strip keeps its content.
        const size_t from = mode == kCameraGate ? 0 : upperBytes;
        if (strip.at && ground.at && lower.at && strip.size >= upperBytes + lowerBytes &&
            ground.size >= from + upperBytes && lower.size >= lowerBytes) {
            std::memmove(strip.at, ground.at + from, upperBytes);
            std::memmove(strip.at + upperBytes, lower.at, lowerBytes);
        }
    }
    RaceConditions& c = *conditions;
    const int runners = static_cast<int>(count);
    switch (mode) {
    case kCameraGate:
        PlayRainSound(dropCount, g_RaceWeather);
        flags.Clear(kViewSideRunning);
        // The clock was already started above with kFramePeriod, so the gate's own period has to
        // be set after it.
        StartFrameClock(kGateFramePeriod);
        break;
    case kCameraSide: PlayGallopSound(kGallopSideChannel, c, runners, 60); break;
    case kCameraCorner:
        FadeOutRaceSound(kStandsChannel, 2);
        FadeOutRaceSound(kGallopSideChannel, 2);
        flags.Clear(kViewStandsLoop);
        PlayGallopSound(kGallopNearChannel, c, runners, 0);
        PlayCrowdSound(c, 10);
        break;
    case kCameraStraight:
        for (uint32_t i = 0; i < count; ++i) actors[i].pose = std::min(actors[i].pose, 1);
        // The corner view starts its gallop on this same channel; with kViewCornerStretch set,
        // neither gallop nor crowd is started anew.
        if (!flags.Has(kViewCornerStretch)) {
            PlayGallopSound(kGallopNearChannel, c, runners, 0);
            PlayCrowdSound(c, 0);
        }
        SetRaceSoundVolume(kRainChannel, 4);
        break;
    case kCameraParade: StartFrameClock(kFramePeriod); break;
    case kCameraWinningRun:
        flags.Set(kViewSideRunning);
        StartFrameClock(kFramePeriod);
        break;
    default: break;
    }
}

// ---- The runner under the mouse ------------------------------------------------------------------------

uint8_t RaceView::RunnerUnderCursor() {
    Screen* screen = g_App.FindScreen(g_MainWindowId);
    cursor = screen ? screen->GetClientCursorPos() : Point{0, 0};
    return RunnerAt(cursor);
}

// Walks the painting order from its end, because the runner painted last lies on top and must win
// where several overlap.
uint8_t RaceView::RunnerAt(Point at) const {
    if (at.y > 599) return kNoRunner;
    const uint32_t count = GetFieldRunnerCount();
    const int format = cameraMode == kCameraCorner ? static_cast<int>(kActorCorner) : cameraMode;
    for (uint32_t k = count; k-- > 0;) {
        const uint8_t r = drawOrder[k];
        if (r < count && actors[r].HitTest(format, at)) return r;
    }
    return kNoRunner;
}

Point RaceView::CaptionPlace(Point at, int32_t width) {
    // The inner max keeps the upper limit from falling below 0 for a caption wider than 800, which
    // std::clamp does not allow. With a width of 200, a pointer at (790, 599) gives (600, 580).
    int32_t x = std::clamp(at.x + 16, 0, std::max(800 - width, 0));
    int32_t y = std::max(at.y - 16, 0);
    if (y + 20 > 600) y = 580;
    return Point{x, y};
}

void RaceView::MakeRunnerCaption(uint8_t r) {
    const uint32_t i = ClampRunnerIndex(r);
    // The text is cut after its last whole character where it would pass the image.
    char text[kCaptionTextBytes + 1] = {};
    FormatString(text, sizeof text, "%w枠%y番：%s：%s", g_Brackets[i] + 1, i + 1, g_RaceRunners[i].DisplayName(),
                 GetJockeyFullName(g_RunnerJockeys[i]));
    // A byte of text takes 8 pixels and the edges 4 in all, so 20 bytes make 164.
    captionWidth = static_cast<uint16_t>(std::strlen(text) * 8 + 4);
    captionImage.ClearRect(0, 0, kCaptionImageWidth, kCaptionImageHeight);
    const bool player = g_RaceRunners[i].IsPlayerOwned() != 0;
    TextPainter::DrawOutlined(captionImage, 2, 2, text, player ? 0x6800 : 0x7FFF, player ? 0x7EF7 : 0x0421);
    // Stores r as it came, not the clamped index, because DrawRunnerCaption compares it with the
    // unclamped runner under the mouse.
    captionRunner = r;
}

void RaceView::DrawRunnerCaption() {
    const uint8_t r = RunnerUnderCursor();
    if (r >= GetFieldRunnerCount()) return;
    // The image is kept while captionRunner stays the same, so a changed name or jockey does not
    // show until that value changes.
    if (r != captionRunner) MakeRunnerCaption(r);
    const Point at = CaptionPlace(cursor, captionWidth);
    Surface16 s;
    s.InitOnScreen(at.x, at.y, captionWidth, kCaptionImageHeight);
    // The background is blended before the text goes on; afterwards it would tint the letters too.
    s.BlendRect(at.x, at.y, captionWidth, kCaptionImageHeight, 0x2108);
    captionImage.DrawTo(s, at.x, at.y, kCaptionImageWidth, kCaptionImageHeight, 4);
}

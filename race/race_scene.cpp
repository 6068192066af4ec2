// The scene of each computed frame of a shown race (the side view with its distance inset, the
// last bend, the straight and the finish), the weather, the top-three board, the bottom panel with
// the course map and the caption board, and the close finish's slow replay and photo.
#include <algorithm>
#include <cstring>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/wait.h"
#include "gamekit/base_window.h"
#include "race/corner_path.h"
#include "race/course_geometry.h"
#include "race/race_commentary.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"

namespace {

int32_t SceneGoal() { return static_cast<int32_t>(g_RaceDistance) * 10; }

// The slow replay of a close finish: one frame per 280 ms of virtual time, ending at the latest this
// far past the goal should the leader never reach it.
constexpr uint32_t kReplayFramePeriod = 280;
constexpr int32_t kReplayPastGoal = 3000;
constexpr int kPanelShadeUnderMesh = 10;   // of 16: the lit pixels of the meshed panel keep 3/8 of their light
constexpr int kPanelShadeUnderPrint = 12;  // of 16: the photo's lines keep 1/4 of their light before the panel's own


// The corner view's camera: where the leader stands on the screen while the picture pans, per
// scenery set, matched to the bends the data builder draws (every set draws its bend on the same
// corner tables). The anchor is the leader's corner x at the right end of the pan; the width is the
// leader's sprite width that the mirrored view keeps to the other side of it.
struct CornerPan {
    int16_t anchor;
    int16_t width;
};
constexpr CornerPan kCornerPans[26] = {
    {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48},
    {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48},
    {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48}, {760, 48},
};

// The five foreground pieces of the corner in drawing order: (part, piece, base x, y).
struct CornerPiece {
    int part;    // 1-3
    int piece;   // within its part
    int32_t base, y;
};
constexpr CornerPiece kCornerPieces[5] = {
    {1, 0, 880, 216}, {3, 0, 832, 216}, {2, 0, 808, 180}, {3, 1, 832, 180}, {1, 1, 880, 184},
};

const CornerPieceSize& PieceSize(int part, int piece) {
    if (part == 1) return kCornerPart1Pieces[piece];
    if (part == 2) return kCornerPart2Pieces[0];
    return kCornerPart3Pieces[piece];
}

// Byte offset of a piece in its part's entry: each piece is followed by its own palette.
uint32_t PieceOffset(int part, int piece) {
    uint32_t at = 0;
    for (int k = 0; k < piece; ++k) {
        const CornerPieceSize& size = PieceSize(part, k);
        at += static_cast<uint32_t>(size.w * size.h) + kPaletteBytes;
    }
    return at;
}

}  // namespace

int32_t DistancePolePixel(int32_t goal, int32_t metres) { return goal * 5 - (50 * metres - 20); }
int32_t GoalPostPixel(int32_t goal) { return goal * 5 + 124; }

// ---- Pictures --------------------------------------------------------------------------------------------

void RaceView::DrawPaletted(Surface16& s, int region, uint32_t at, int32_t w, int32_t h, int32_t x, int32_t y,
                            const uint16_t* palette) {
    const SceneryPlace place = GetSceneryRegion(region);
    const uint64_t need = static_cast<uint64_t>(at) + static_cast<uint64_t>(w) * h;
    if (!place.at || need > place.size) return;
    // Without a palette of its own the picture comes with its 256 colours behind its pixels.
    const uint16_t* own = palette;
    if (!own) {
        if (need + kPaletteBytes > place.size) return;
        own = reinterpret_cast<const uint16_t*>(place.at + need);
    }
    s.SetPalette(own);
    s.BlitPaletted(x, y, w, h, w, place.at + at);
    s.SetPalette(nullptr);
}

void RaceView::ComposeSideStrip(bool running) {
    const SceneryPlace strip = GetSceneryRegion(kRegionSideStrip);
    const SceneryPlace ground = GetSceneryRegion(kRegionGround);
    const size_t upperBytes = static_cast<size_t>(kGroundWidth) * 2 * kGroundHalfHeight;
    const size_t from = running ? upperBytes : 0;
    if (strip.at && ground.at && strip.size >= upperBytes && ground.size >= from + upperBytes)
        std::memmove(strip.at, ground.at + from, upperBytes);
}

void RaceView::DrawPoles(Surface16& s, int count, int32_t y, bool fromRight) {
    static constexpr int32_t kMetres[4] = {600, 400, 200, 100};
    static constexpr uint32_t kAt[4] = {kPole600At, kPole400At, kPole200At, kPole100At};
    const SceneryPlace posts = GetSceneryRegion(kRegionFinishPosts);
    if (!posts.at || posts.size < kFinishPostBytes) return;
    const uint16_t* palette = reinterpret_cast<const uint16_t*>(posts.at + kPolePaletteAt);
    const int32_t x = cameraPosition * 5, goal = SceneGoal();
    for (int k = 0; k < count; ++k) {
        const int32_t p = DistancePolePixel(goal, kMetres[k]);
        if (x < p) continue;
        const int32_t h = k < 2 ? kTallPoleHeight : kShortPoleHeight;
        DrawPaletted(s, kRegionFinishPosts, kAt[k], kPoleWidth, h, fromRight ? 760 - (x - p) : x - p, y, palette);
    }
}

// ---- Camera mode 1: the side view -------------------------------------------------------------------------

void RaceView::DrawRailLayers() {
    railLayer.SetPalette(GetRaceViewPalette(kSceneryPalette));
    railLayer.DrawKeyed(cameraPosition);
    if (flags.Has(kViewExtraRail)) {
        extraRailLayer.SetPalette(GetRaceViewPalette(kSceneryPalette));
        extraRailLayer.DrawKeyed(cameraPosition);
    }
}

void RaceView::DrawCameraMode1(Surface16& s) {
    if (cameraMode != kCameraSide) return;
    UpdateCamera();
    const bool direction = flags.Has(kViewDirection);
    if (!flags.Has(kViewSideRunning) && cameraPosition != 100) {
        ComposeSideStrip(true);
        flags.Set(kViewSideRunning);
    }
    sideLayer.Draw(cameraPosition);
    if (insetOffset < -40) farLayer.Draw(cameraPosition);

    // The stands' crowd plays while the distance strip shows a grandstand.
    if (pathLayer.grandstandInView && !flags.Has(kViewStandsLoop)) {
        const bool trial = g_RaceMode == kRaceModeCustom || g_RaceMode == kRaceModeTrial;
        const int v = trial ? 48 : conditions->IsGradeOne() ? 60 : conditions->IsGraded() ? 48 : 30;
        PlayRaceLoop(kStandsChannel, kWaveStands, v);
        flags.Set(kViewStandsLoop);
    } else if (!pathLayer.grandstandInView && flags.Has(kViewStandsLoop)) {
        FadeOutRaceSound(kStandsChannel, 3);
        flags.Clear(kViewStandsLoop);
    }

    DrawActors(s);

    const int32_t x = cameraPosition * 5;
    if (x - 800 <= 16) DrawPaletted(s, kRegionGate, 0, kGateWidth, kGateHeight, direction ? x - 16 : 648 - (x - 16), 0, nullptr);

    const bool inset = insetOffset > -88;
    if (inset) {
        pathLayer.MoveBand(insetOffset + 8);
        pathLayer.Draw(SceneGoal() - pathMark);
        const uint32_t count = GetFieldRunnerCount();
        for (uint32_t k = 0; k < count; ++k) {
            const uint8_t r = drawOrder[k];
            if (r < count) actors[r].DrawInset(s, pathMark, insetOffset + 8, commentary && commentary->spotlightRunner == r);
        }
        standLayer.MoveBand(insetOffset + 52);
        standLayer.SetPalette(GetRaceViewPalette(kSceneryPalette));
        standLayer.DrawKeyed(pathMark / 2);
    }

    DrawPoles(s, 2, 360, !direction);

    DrawRailLayers();
    DrawWeather(s, 1, 0);

    if (inset) {
        const SceneryPlace extras = GetSceneryRegion(kRegionModeOneExtras);
        if (extras.at && extras.size >= kModeOneExtrasBytes) {
            Surface16 frame;
            frame.InitOnScreen(0, 0, 800, insetOffset + 88);
            auto edge = [&](uint32_t at) { return reinterpret_cast<const uint16_t*>(extras.at + at); };
            frame.Blit16(0, insetOffset, kInsetEdgeLong, kInsetEdgeThin, kInsetEdgeLong, edge(kInsetTopAt));
            frame.Blit16(0, insetOffset, kInsetEdgeThin, kInsetEdgeTall, kInsetEdgeThin, edge(kInsetLeftAt));
            frame.Blit16(792, insetOffset, kInsetEdgeThin, kInsetEdgeTall, kInsetEdgeThin, edge(kInsetRightAt));
            frame.Blit16(0, insetOffset + 80, kInsetEdgeLong, kInsetEdgeThin, kInsetEdgeLong, edge(kInsetBottomAt));
        }
    }
    // Once the runners are 100 m out, the inset slides in from the top.
    if (cameraPosition >= 1000 && insetOffset < 0) insetOffset = std::min(insetOffset + 8, 0);
    if (insetOffset == 0) DrawTopThree(s);
}

// ---- Camera mode 2: the last bend --------------------------------------------------------------------------

void RaceView::DrawCameraMode2(Surface16& s) {
    if (cameraMode != kCameraCorner || !flags.Has(kViewCornerStretch)) return;
    const int32_t finalStretch = static_cast<int32_t>(g_RaceSim.finalStretchStart);
    const int32_t lead = actors[runningOrder[0]].position;
    if (lead < finalStretch) return;
    const bool direction = flags.Has(kViewDirection);
    const int32_t depth = std::min(lead - finalStretch, kCornerDepthEnd - 1);
    CornerPlace at;
    if (!CornerPathPoint(depth, 90, !direction, at)) return;

    // The nearer the leader comes, the louder its hooves and the crowd.
    const int32_t near = at.row;
    SetRaceSoundVolume(kGallopNearChannel, std::min(near * 100 / 65 + 30, 100));
    SetCrowdVolume(*conditions, near <= 16 ? 5 : (near - 16) * 65 / 48 + 5);

    const int set = SelectScenerySet(g_RaceCourse, g_RaceSurface, g_RaceFlags);
    const CornerPan& p = kCornerPans[std::clamp(set, 0, 25)];
    const int32_t anchor = direction ? p.anchor : kCornerViewWidth - p.width - p.anchor;
    const int32_t pan = std::clamp(at.x - anchor + (direction ? 400 : 0), 0, 400);

    const SceneryPlace view = GetSceneryRegion(kRegionCornerView);
    const size_t viewPixels = static_cast<size_t>(kCornerViewWidth) * kCornerViewHeight;
    if (view.at && view.size >= viewPixels * 2)
        s.Blit16(-pan, 0, kCornerViewWidth, kCornerViewHeight, kCornerViewWidth, reinterpret_cast<const uint16_t*>(view.at));

    DrawActors(s, 0, pan);
    static constexpr int kPartRegions[3] = {kRegionCornerPart1, kRegionCornerPart2, kRegionCornerPart3};
    for (const CornerPiece& piece : kCornerPieces) {
        const CornerPieceSize& size = PieceSize(piece.part, piece.piece);
        DrawPaletted(s, kPartRegions[piece.part - 1], PieceOffset(piece.part, piece.piece), size.w, size.h,
                     direction ? piece.base - pan : -pan, piece.y, nullptr);
    }
    DrawActors(s, 1, pan);
    DrawWeather(s, 1, 0);
}

// ---- Camera mode 3: the straight and the finish ------------------------------------------------------------

void RaceView::DrawCameraMode3(Surface16& s, int framePhase) {
    if (cameraMode != kCameraStraight) return;
    const int32_t lead = actors[runningOrder[0]].position;
    if (lead < straightStart) return;
    const int32_t goal = SceneGoal();
    const bool direction = flags.Has(kViewDirection);
    if (lead < goal) {
        const int32_t span = std::max(goal - straightStart - 500, 1);
        const int v = std::min(50 * (lead - straightStart) / span + 50, 100);
        SetRaceSoundVolume(kGallopNearChannel, v);
        SetCrowdVolume(*conditions, v);
    }
    if (!flags.Has(kViewFinishReplay)) UpdateCamera();
    if (flags.Has(kViewSideRunning) && cameraPosition >= goal + 112) {
        ComposeSideStrip(false);
        flags.Clear(kViewSideRunning);
    }
    // While the side strip runs the scenery scrolls with the race; afterwards it stands still.
    const bool scrolling = flags.Has(kViewSideRunning);
    const int use = scrolling ? 1 : 0;
    sideLayer.Draw(playbackPosition, use);
    farLayer.Draw(playbackPosition, use);

    DrawPoles(s, 4, 0, direction);

    const int32_t x = cameraPosition * 5;
    if (x >= goal * 5 - 2500 && !flags.Has(kViewStandsLoop)) {
        const bool trial = g_RaceMode == kRaceModeCustom || g_RaceMode == kRaceModeTrial;
        const int v = trial ? 75 : conditions->IsGradeOne() ? 100 : conditions->IsGraded() ? 75 : 50;
        PlayRaceSound(kStandsChannel, kWaveFinishCheer, v);
        flags.Set(kViewStandsLoop);
    }
    standLayer.SetPalette(GetRaceViewPalette(kSceneryPalette));
    standLayer.DrawKeyed(playbackPosition, use);

    const int32_t post = GoalPostPixel(goal);
    if (x >= post)
        DrawPaletted(s, kRegionCourseLayout, 0, kGoalPostWidth, kGoalPostHeight, direction ? 552 - (x - post) : x - post, 0,
                     nullptr);

    railLayer.SetPalette(GetRaceViewPalette(kSceneryPalette));
    if (framePhase == 2) {
        railLayer.DrawKeyed(playbackPosition, use);
        DrawWeather(s, 0, 0);
        s.ShadeRect(0, 0, 800, 600, 0, 4);
        DrawActors(s, 2, 0, framePhase);
        return;
    }
    DrawActors(s);
    railLayer.DrawKeyed(playbackPosition, use);
    DrawWeather(s, 1, 0);
}

// ---- Weather and the top three -------------------------------------------------------------------------------

void RaceView::DrawWeather(Surface16& s, int move, int wind) {
    if (dropCount == 0) return;
    const int base = g_RaceWeather == 4 ? 3 : 0;
    if (cameraMode != kCameraCorner && cameraMode != kCameraParade && flags.Has(kViewSideRunning)) {
        const bool direction = flags.Has(kViewDirection);
        if (cameraMode == kCameraStraight)
            wind = direction ? 1 : 2;
        else
            wind = direction ? 2 : 1;
    }
    wind = std::clamp(wind, 0, 2);
    const int32_t drift = wind == 1 ? -5 : wind == 2 ? 5 : -3;
    const SceneryPlace sprites = GetSceneryRegion(kRegionSmallSprites);
    const uint16_t* palette = GetRaceViewPalette(kSpritePalette);
    const int count = std::min(dropCount, kWeatherDrops);
    for (int k = 0; k < count; ++k) {
        WeatherDrop& d = drops[k];
        if (move == 1) {
            d.x = static_cast<int16_t>(d.x + RandomBelow(5) + drift);
            d.y = static_cast<int16_t>(d.y + d.speed * 8);
            if (d.y >= 592) {
                d.x = static_cast<int16_t>(RandomBelow(1200) - 200);
                d.y = static_cast<int16_t>(RandomBelow(8) - 8);
            }
        }
        if (sprites.at)
            DrawPaletted(s, kRegionSmallSprites, kWeatherCellsAt + static_cast<uint32_t>(base + wind) * 64u, kWeatherCellSide,
                         kWeatherCellSide, d.x, d.y, palette);
    }
}

bool RaceView::DrawTopThree(Surface16& s) {
    const bool shown = topThreeBlink < 20;
    if (shown) {
        const uint32_t count = GetFieldRunnerCount();
        const uint16_t* palette = GetRaceViewPalette(kSpritePalette);
        for (uint32_t k = 0; k < 3 && k < count; ++k) {
            const uint8_t r = runningOrder[k];
            if (r >= kMaxRunners) continue;
            DrawPaletted(s, kRegionSmallSprites, kNumberIconsAt + r * 576u, kNumberIconSide, kNumberIconSide, 8,
                         8 + 24 * static_cast<int32_t>(k), palette);
        }
    }
    if (++topThreeBlink >= 33) topThreeBlink = 0;
    return shown;
}

// ---- The bottom panel ---------------------------------------------------------------------------------------------

void RaceView::DrawCourseMap(Surface16& s) {
    const SceneryPlace panel = GetSceneryRegion(kRegionCourseMapPanel);
    if (panel.at && panel.size >= static_cast<uint32_t>(kCourseMapWidth * kCourseMapPanelHeight * 2))
        s.Blit16(514, 430, kCourseMapWidth, kCourseMapPanelHeight, kCourseMapWidth, reinterpret_cast<const uint16_t*>(panel.at));
    if (cameraMode == kCameraParade || cameraMode == kCameraWinningRun) return;
    Point at;
    if (PlaceCourseMapDot(at))
        DrawPaletted(s, kRegionSmallSprites, kMapDotAt, kMapDotSide, kMapDotSide, at.x + 510, at.y + 426,
                     GetRaceViewPalette(kSpritePalette));
}

bool RaceView::PlaceCourseMapDot(Point& at) {
    const CourseGeometry& g = g_CourseGeometry;
    CourseMapCursor& c = courseMap;
    const int32_t goal = SceneGoal();
    const int32_t lead = actors[runningOrder[0]].position;
    const int32_t distance = static_cast<int32_t>(g_RaceDistance);
    // The leader counts as at the goal once past it, so the dot stays on the goal's point.
    const int32_t d = playbackPosition == 0 ? distance : distance - std::min(lead, goal) / 10;
    // The chain only runs forward, and the walk is bounded by the point count.
    for (int guard = g.pointCount; guard >= 0; --guard) {
        if (c.currentPoint < 0 || c.currentPoint >= g.pointCount) return false;
        const CoursePoint& point = g.points[c.currentPoint];
        if (d == point.metresToGo) {
            at = Point{point.x, point.y};
            return true;
        }
        if (d < point.metresToGo) {
            c.previousPoint = c.currentPoint;
            c.currentPoint = point.next;
            continue;
        }
        if (c.previousPoint < 0 || c.previousPoint >= g.pointCount) return false;
        const CoursePoint& prev = g.points[c.previousPoint];
        if (!(prev.metresToGo > d && point.metresToGo < d)) return false;
        const int32_t span = point.metresToGo - prev.metresToGo;
        at = Point{prev.x + (point.x - prev.x) * (d - prev.metresToGo) / span,
                   prev.y + (point.y - prev.y) * (d - prev.metresToGo) / span};
        return true;
    }
    return false;
}

void RaceView::DrawOverlay(Surface16& s, bool full) {
    CaptionBoard* board = commentary ? &commentary->board : nullptr;
    if (full) {
        if (cameraMode == kCameraParade) {
            s.ShadeRect(46, 428, 708, 148, 0, 12);
        } else {
            s.DarkenMesh(46, 428, 708, 148);
            // What the mesh leaves is dimmed too: a rail or a flower bed behind the panel stays a
            // shadow under the commentary instead of running through it.
            s.ShadeRect(46, 428, 708, 148, 0, kPanelShadeUnderMesh);
        }
        DrawCourseMap(s);
        if (!board) return;
        const SceneryPlace caller = GetSceneryRegion(kRegionCaption1);
        const SceneryPlace speaker = GetSceneryRegion(kRegionCaption2);
        constexpr uint32_t kPortraitBytes = (kPortraitWidth * kPortraitHeight + kMouthCells * kMouthCellSide * kMouthCellSide) * 2;
        board->DrawFrame(s, caller.at && caller.size >= kPortraitBytes ? caller.at : nullptr,
                         announcer < 3 && speaker.at && speaker.size >= kPortraitBytes ? speaker.at : nullptr);
        boardImage.CaptureScreen(Rect{206, 442, kBoardImageWidth, kBoardImageHeight});
        board->Draw(true);
        return;
    }
    // Between computed frames only the board's text moves on, over the clean background.
    boardImage.DrawScaled(206, 442, kBoardImageWidth, kBoardImageHeight, 0);
    if (board) board->Draw(false);
}

// ---- The close finish ----------------------------------------------------------------------------------------------

void RaceView::ShowCloseFinish(Surface16& s) {
    const int32_t goal = SceneGoal();
    auto leader = [&] { return actors[runningOrder[0]].position; };
    frameCount = 0;
    if (commentary) {
        commentary->board.colour = kCaptionWhiteColour;
        commentary->board.CutOff();
        commentary->Tick(kTalkEventCloseFinish);
    }
    DrawOverlay(s, false);
    if (commentary) commentary->board.Draw(false);
    while (commentary && commentary->board.IsBusy()) {
        g_Display.HoldUpdates(0);
        commentary->Tick(kTalkRunning);
        DrawOverlay(s, (frameCount & 1) == 0);
        g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        WaitFrame(kFramePeriod);
        ++frameCount;
    }
    flags.Set(kViewFinishReplay);
    flags.Clear(kViewSideRunning);
    SetCameraMode(kCameraStraight);
    auto rewind = [&] {
        RaceSimState& sim = g_RaceSim;
        sim.snapshotIndex = sim.snapshotCount >= 2 ? sim.snapshotCount - 2 : 0;
        sim.previous = nullptr;
        sim.current = &g_RaceSnapshots[std::min(sim.snapshotIndex, kMaxRaceSnapshots - 1)];
        std::fill(std::begin(finishRates), std::end(finishRates), 0);
        playbackStep = 10;
        playbackPosition = goal - 100;
        interpolationBase = playbackPosition;
        cameraPosition = goal + 80;
        frameCount = 0;
    };
    rewind();
    WaitForRelease(g_MainWindowId);
    StartFrameClock(kReplayFramePeriod);

    // A dry run counts the steps to the line, so that the winner's stride is at a fixed cell as it
    // crosses it.
    int32_t steps = 0;
    for (Interpolate(); leader() < goal && playbackPosition < goal + kReplayPastGoal; Interpolate()) {
        playbackPosition += playbackStep;
        ++steps;
        g_App.PumpMessages();
    }
    const uint32_t winner = g_FinishOrder[0];
    if (winner < kMaxRunners) actors[winner].frame = ((1 - steps) % 8 + 8) % 8;
    rewind();

    bool home = false;
    for (;;) {
        g_Display.HoldUpdates(0);
        Interpolate();
        DrawCameraMode3(s, 0);
        DrawRunnerCaption();
        DrawOverlay(s, true);
        g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        PresentFrame(1);
        if (leader() >= goal || playbackPosition >= goal + kReplayPastGoal) {
            home = leader() >= goal;
            break;
        }
        if (WaitFrame(kReplayFramePeriod)) break;
        playbackPosition += 10;
        ++frameCount;
    }
    if (!home) return;

    // The photo: the runners a step past the line, darkened scenery, and the lines of the print.
    g_Display.HoldUpdates(0);
    playbackStep = 2;
    playbackPosition += 2;
    Interpolate();
    DrawCameraMode3(s, 2);
    for (int32_t x = 780; x >= 20; x -= 20) {
        if (x == 400) {
            s.FillRect(399, 0, 3, 600, 0x7FFF);
            s.FillRect(400, 0, 1, 600, 0x6AE6);
        } else {
            s.FillRect(x, 0, 1, 600, 0x7FFF);
        }
    }
    // The print's lines are the race's picture: under the bottom panel they are dimmed with the
    // rest of it, so that they stay a shadow behind the commentary instead of striping its text.
    s.ShadeRect(46, 428, 708, 148, 0, kPanelShadeUnderPrint);
    DrawOverlay(s, true);
    g_Display.InvalidateArea(0, 0, 800, 600);
    g_Display.HoldUpdates(1);
    PresentFrame(2);
    PlayRaceSound(kCrowdChannel, kWaveBigCheer, GetCrowdLevel(*conditions));
    WaitForClick(g_MainWindowId);
}

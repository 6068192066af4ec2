// The race view object: its set-up and memory, the frame clock and the painting of the field;
// what the sequences of a shown race share.
#include "race/race_view.h"

#include <algorithm>
#include <cstring>

#include "database/entities/racehorse.h"
#include "database/entities/race_master.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "race/course_geometry.h"
#include "race/corner_path.h"
#include "race/race_commentary.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"
#include "race/race_view_palettes.h"
#include "race/scenery_loader.h"

// Made before the program starts, with empty layers and images; it lives until the program ends.
RaceView g_RaceView;

namespace {

std::function<void(const RaceViewFrame&)> g_FrameHook;

// Milliseconds cut to 32 bits, or 0 without a clock. The count wraps, so the frame clock compares
// times through signed differences instead of comparing them directly.
uint32_t NowMs() {
    plat::Clock* clock = plat::Get().clock;
    return clock ? static_cast<uint32_t>(clock->NowMs()) : 0;
}

// A plain colour of each bracket for a runner drawn without its sprite.
constexpr uint16_t kBracketMarkColours[8] = {0x7FFF, 0x0842, 0x7C00, 0x001F, 0x7FE0, 0x03E0, 0x7E40, 0x7E1F};

}  // namespace

void SetRaceViewFrameHook(std::function<void(const RaceViewFrame&)> hook) { g_FrameHook = std::move(hook); }

void RaceView::PresentFrame(uint8_t framePhase) {
    if (g_FrameHook) g_FrameHook({cameraMode, frameCount, NowMs(), playbackPosition, cameraPosition, framePhase});
}

RaceView::~RaceView() {
    captionImage.FreeRegion();
    boardImage.FreeRegion();
}

HorseActor& RaceView::GetActor(uint32_t i) { return actors[i < kMaxRunners ? i : kMaxRunners - 1]; }

// ---- Set-up ---------------------------------------------------------------------------------------------

void RaceView::SetUp(RaceConditions& raceConditions, RunnerSource& runnerSource) {
    conditions = &raceConditions;
    source = &runnerSource;
    StopRaceSounds();
    flags.Reset(0);
    g_LoaderThread.Reset();
    // In the main mode the seed is set before any draw below, so one race seed repeats the same
    // tempers and weather drops. Adding or reordering draws in this set-up changes what a seed
    // gives.
    if (g_RaceMode == kRaceModeMain) SetRandomSeed(g_RaceSeed);
    if (g_RaceFlags & kRaceFlagCourse0) flags.Set(kViewDirection);
    if (g_RaceFlags & kRaceFlagLateStretch) flags.Set(kViewCornerStretch);
    straightStart = static_cast<int32_t>(g_RaceSim.straightStart);
    std::fill(std::begin(startRates), std::end(startRates), 0);
    // The actors' stage gets copies of the two flags, so they are taken only after the race flags
    // have been turned into view flags.
    g_ActorStage.directionSet = flags.Has(kViewDirection);
    g_ActorStage.lateCorner = flags.Has(kViewCornerStretch);
    g_ActorStage.tick = 0;
    const uint32_t count = GetFieldRunnerCount();
    for (uint32_t i = 0; i < count; ++i) {
        actors[i].Reset(i);
        uint8_t temper = 2;
        // Form 1 and forms above 3 draw no random number. The others do: form 0 gives temper 0
        // when the draw from three is 0, form 2 gives 1 when the draw from five is 0, and form 3
        // gives 2 when the draw from two is 0.
        switch (g_RaceDayForms[i]) {
        case 0: temper = RandomBelow(3) != 0 ? 2 : 0; break;
        case 1: temper = 1; break;
        case 2: temper = RandomBelow(5) != 0 ? 2 : 1; break;
        case 3: temper = RandomBelow(2) != 0 ? 1 : 2; break;
        default: temper = 2; break;
        }
        tempers[std::min<uint32_t>(i, kMaxRunners - 1)] = temper;
    }
    playbackPosition = playbackStep = interpolationBase = 0;
    RaceSimulator::ResetSnapshots();
    // An empty field gives 0 here instead of wrapping to 255.
    lastIndex = static_cast<uint8_t>(count > 0 ? count - 1 : 0);
    ChooseAnnouncer();
    SeedWeatherDrops();
    pathMark = 0;
    insetOffset = -88;
    cameraPosition = 100;
    followedRunner = kNoRunner;
    flags.Clear(kViewSideRunning);
    topThreeBlink = 0;
    // The sprite palette is the drawing layer's default while the race is shown; Close gives the
    // earlier one back.
    if (!defaultPaletteSaved) std::memcpy(savedDefaultPalette, GetDefaultPalette(), sizeof savedDefaultPalette);
    // Stays set until Close, so a second set-up before then does not save the sprite palette over
    // the earlier default.
    defaultPaletteSaved = true;
    SetDefaultPalette(GetRaceViewPalette(kSpritePalette));
    AttachToParent(g_MainWindowId, nullptr);
}

void RaceView::SeedWeatherDrops() {
    const uint32_t weather = g_RaceWeather;
    dropCount = 0;
    if (weather <= 1) return;
    static constexpr int32_t kCounts[4] = {150, 200, 300, 600};
    // Weather 2 halves the going, the other wet kinds take it whole: going 3 gives index 1 and 200
    // drops in weather 2, but index 3 and 600 drops in weather 3. The cap at 3 keeps the index
    // inside the table, whose largest count just fills the drops array.
    const uint32_t index = std::min<uint32_t>(weather == 2 ? g_RaceGoing / 2u : g_RaceGoing, 3);
    dropCount = kCounts[index];
    // Weather 4 gives each drop speed 1; otherwise speeds run from 1 to 5.
    const uint16_t range = weather == 4 ? 1 : 5;
    for (int32_t k = 0; k < dropCount; ++k) {
        WeatherDrop& d = drops[k];
        d.speed = static_cast<int16_t>(RandomBelow(range) + 1);
        d.y = static_cast<int16_t>(RandomBelow(600));
        d.x = static_cast<int16_t>(RandomBelow(800));
    }
}

// Needs the conditions bound by SetUp. Custom and trial races draw the announcer and return early;
// for other races the choice is fixed by the race and uses no random number.
void RaceView::ChooseAnnouncer() {
    RaceConditions& c = *conditions;
    if (g_RaceMode == kRaceModeCustom || g_RaceMode == kRaceModeTrial) {
        callerChoice = 0;
        announcer = static_cast<uint8_t>(RandomBelow(3));
        return;
    }
    // The first matching rule names the announcer: a grade-one race of meeting 3 gets 1 if its sex
    // condition is 2, otherwise 2. The caller is then chosen by the meeting alone, whatever the
    // grade.
    const uint32_t meeting = c.GetMeetingType();
    if (!c.IsGradeOne())
        announcer = 3;
    else if (GetRaceSexCondition(g_RaceId) == 2)
        announcer = 1;
    else
        announcer = meeting == 1 || meeting == 3 ? 2 : 0;
    switch (meeting) {
    case 0: callerChoice = 0; break;
    case 1: callerChoice = 1; break;
    case 2: callerChoice = g_RaceCourse == 1 || g_RaceCourse == 3 ? 1 : 0; break;
    default:
        callerChoice = source && source->HasPlayerRunner() && GetHorseStableLocation(source->GetPlayerHorseId()) != 0
                           ? 1
                           : 0;
        break;
    }
}

// ---- Memory -----------------------------------------------------------------------------------------------

bool RaceView::CanTakeMemory() {
    // Tries the real allocations and holds both blocks at once before freeing them. Scenery
    // already kept counts as available, so it is not asked for a second time.
    void* scenery = g_RaceView.flags.Has(kViewSceneryKept) ? nullptr : g_WorkHeap.Alloc(kSceneryBufferBytes);
    void* text = g_ScratchHeap.Alloc(kCommentaryTextBytes);
    const bool ok = text && (scenery || g_RaceView.flags.Has(kViewSceneryKept));
    if (scenery) g_WorkHeap.Free(scenery);
    if (text) g_ScratchHeap.Free(text);
    return ok;
}

bool RaceView::PrepareMemory() {
    bool tookScenery = false;
    if (!flags.Has(kViewSceneryKept)) {
        sceneryBuffer = static_cast<uint8_t*>(g_WorkHeap.Alloc(kSceneryBufferBytes));
        if (!sceneryBuffer) return false;
        sceneryBufferBytes = kSceneryBufferBytes;
        tookScenery = true;
    }
    commentaryText = static_cast<uint8_t*>(g_ScratchHeap.Alloc(kCommentaryTextBytes));
    if (!commentaryText) {
        // Only a buffer taken in this call is given back. One kept from the parade stays in place
        // with its flag, even though the call fails.
        if (tookScenery) {
            g_WorkHeap.Free(sceneryBuffer);
            sceneryBuffer = nullptr;
            sceneryBufferBytes = 0;
        }
        return false;
    }
    g_PackPictureCache.SetLent(true);
    g_PackPictureCache.Compact();
    // Read after Compact, and valid only during the loan; ReleaseMemory ends the loan and clears
    // both pool fields.
    poolArea = g_PackPictureCache.GetPoolStart();
    poolAreaBytes = poolArea ? g_PackPictureCache.GetPoolSize() : 0;
    g_CommentaryText = commentaryText;
    commentary = new RaceCommentary;
    // The announcer is handed over here, so SetUp must have chosen it before the memory is
    // prepared.
    commentary->Start(*this, announcer);
    captionImage.CreateRegion(kCaptionImageWidth, kCaptionImageHeight, 1);
    boardImage.CreateRegion(kBoardImageWidth, kBoardImageHeight, 1);
    captionRunner = kNoRunner;
    captionWidth = 0;
    cursor = Point{0, 0};
    return true;
}

// Each owned block is tested and then nulled, so a repeated call frees nothing twice. The
// commentary is stopped and deleted before its text buffer goes. When the scenery stays,
// kViewSceneryKept must be set before the next PrepareMemory, or a new block replaces the only
// pointer to the old one.
void RaceView::ReleaseMemory(bool releaseScenery) {
    captionImage.FreeRegion();
    boardImage.FreeRegion();
    if (commentary) {
        commentary->Stop();
        delete commentary;
        commentary = nullptr;
    }
    if (releaseScenery && sceneryBuffer) {
        g_WorkHeap.Free(sceneryBuffer);
        sceneryBuffer = nullptr;
        sceneryBufferBytes = 0;
        flags.Clear(kViewSceneryKept);
    }
    if (commentaryText) {
        g_ScratchHeap.Free(commentaryText);
        commentaryText = nullptr;
    }
    g_CommentaryText = nullptr;
    g_CommentaryTextBytes = 0;
    g_PackPictureCache.SetLent(false);
    poolArea = nullptr;
    poolAreaBytes = 0;
}

// This frees the scenery buffer too, so the loader must have finished writing to it. The saved
// palette goes back only if SetUp stored one.
void RaceView::Close() {
    ReleaseMemory(true);
    StopRaceSounds();
    if (defaultPaletteSaved) SetDefaultPalette(savedDefaultPalette);
    defaultPaletteSaved = false;
}

// ---- Frame clock --------------------------------------------------------------------------------------------

void RaceView::StartFrameClock(uint32_t period) { frameDeadline = NowMs() + period; }

// With period 33 and deadline 1000, a wait ending at 1010 is 10 late and gives 1033, back on
// schedule. One ending at 1050 has no time left and gives 1050, so lost frames are not caught up.
// One ending early at 990 gives a full period, 1023.
uint32_t RaceView::NextFrameDeadline(uint32_t deadline, uint32_t now, uint32_t period) {
    const int32_t late = static_cast<int32_t>(now - deadline);
    const int64_t rest = static_cast<int64_t>(period) - std::max(late, 0);
    return now + static_cast<uint32_t>(std::max<int64_t>(rest, 0));
}

int RaceView::WaitFrame(uint32_t period) {
    plat::Clock* clock = plat::Get().clock;
    bool skip = false;
    uint32_t now = NowMs();
    while (static_cast<int32_t>(frameDeadline - now) > 0) {
        // A deadline more than one period ahead, as after a change to a shorter period, is pulled
        // back to now, which ends the wait.
        if (frameDeadline - now > period) frameDeadline = now;
        bool pumped = false;
        if (IsSkipKeyDown(pumped)) {
            skip = true;
            break;
        }
        // Nothing pending: the headless clock moves on by itself, a window backend sleeps a little.
        if (!pumped && clock && static_cast<int32_t>(frameDeadline - now) > 0) clock->Idle();
        now = NowMs();
    }
    frameDeadline = NextFrameDeadline(frameDeadline, now, period);
    g_App.PumpMessages();
    // Tested again because the messages just pumped may have brought a key press that the loop did
    // not see.
    return skip || IsSkipKeyDown() ? 1 : 0;
}

// ---- Sequences ------------------------------------------------------------------------------------------------

void RaceView::DrawActors(Surface16& s, int pass, int32_t pan, int step) {
    const uint32_t count = GetFieldRunnerCount();
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t r = drawOrder[k];
        // Skips painting-order entries that name no runner of this field, before they index the
        // actors.
        if (r >= count) continue;
        HorseActor& a = actors[r];
        Rect mark{};
        bool drawn = false;
        if (cameraMode == kCameraGate) {
            a.DrawWalk(s, cameraPosition, step != 2);
            // The frame pointer is read after the draw call and decides whether the plain mark
            // below is needed.
            drawn = a.mainFrame != nullptr;
            mark = Rect{a.mainRect.x + 40, a.mainRect.y + 40, 48, 24};
        } else if (cameraMode == kCameraSide) {
            a.DrawSide(s, cameraPosition, commentary && commentary->spotlightRunner == r);
            drawn = a.mainFrame != nullptr;
            mark = Rect{a.mainRect.x + 40, a.mainRect.y + 40, 48, 24};
        } else if (cameraMode == kCameraStraight) {
            a.DrawStraight(s, cameraPosition, step);
            drawn = a.mainFrame != nullptr;
            mark = Rect{a.mainRect.x + 40, a.mainRect.y + 40, 48, 24};
        } else if (cameraMode == kCameraCorner) {
            a.DrawCorner(s, static_cast<int32_t>(g_RaceSim.finalStretchStart), Point{pan, 0}, pass);
            drawn = a.cornerFrame != nullptr;
            CornerPlace at;
            // Depth counts from the start of the final stretch, with 800 added unless the late
            // corner is set: a runner 300 short of it has depth 500, or -300 with the late corner.
            const int32_t depth = a.position - static_cast<int32_t>(g_RaceSim.finalStretchStart) +
                                  (g_ActorStage.lateCorner ? 0 : 800);
            if (!CornerPathPoint(depth, a.lane, !g_ActorStage.directionSet, at)) continue;
            // The bend is painted in two passes split at row 221 by the mark's lower edge: y 200
            // with height 20 belongs to pass 0, with height 21 to pass 1. Pass 2 takes both, and
            // no mark is painted twice.
            if ((pass == 0 && at.y + at.size.h >= 221) || (pass == 1 && at.y + at.size.h < 221)) continue;
            // The minimum of 4 by 3 pixels keeps a far runner's mark visible.
            mark = Rect{at.x - pan, at.y, std::max<int32_t>(at.size.w, 4), std::max<int32_t>(at.size.h / 2, 3)};
        }
        if (drawn) continue;
        // No sprite yet: a plain mark in the runner's bracket colour.
        s.FillRect(mark.x, mark.y, mark.w, mark.h, kBracketMarkColours[g_Brackets[r] & 7]);
        // The player's runners get an extra bar above the mark, half as wide and centred: over a
        // 48-pixel mark it is 24 wide and starts 12 in.
        if (g_RaceRunners[r].IsPlayerOwned()) s.FillRect(mark.x + mark.w / 4, mark.y - 6, mark.w / 2, 4, 0x7C00);
    }
}

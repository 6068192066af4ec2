// The post parade before a big race: the offer, the title card over the race picture, the five
// lead ponies with the announcer's opening and champion lines, then each runner in post order
// walking or cantering past the camera with its number, name and jockey while it is introduced.
#include <algorithm>
#include <cstring>

#include "database/storage/fatal.h"
#include "database/entities/jockey.h"
#include "framework/app.h"
#include "framework/archive.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/base_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/frames.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/sound.h"
#include "race/course_scenery.h"
#include "race/race_commentary.h"
#include "race/race_sound.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"

namespace {

// Offers the parade and, if it is accepted, runs it as two frame loops on the race view. RunParade
// prepares memory and backdrops; ShowParade then shows the title card and the lead ponies, and
// IntroduceRunners takes the field one runner at a time. EndParade resets the actors and gives
// memory back. The side sprites are built from the scenery archive inside ShowParade, so the
// archive must stay open until that returns. Both loops share cameraPosition and frameCount: even
// frames move and redraw the scene, odd frames redraw just the overlay. Progress follows the
// commentary, which has to finish one line before the next begins.
constexpr uint32_t kMsgParadeOffer = 15034;
constexpr int kParadeMusic = 14;
constexpr uint32_t kParadeBigRaceCount = 21;
constexpr uint32_t kParadeTitleMs = 2000;
constexpr uint32_t kParadeFramePeriod = 48;
constexpr int32_t kLeadPonies = 5;
constexpr uint32_t kLeadPonyActor = 18;
// Where the lead ponies start: the first in front, then pairs 140 further back on lanes 90 and 110.
constexpr int32_t kLeadPonyStart[kLeadPonies][2] = {{140, 100}, {0, 90}, {0, 110}, {-140, 90}, {-140, 110}};
// Past this position the first pony, and the camera with it, speeds up. The pony starts at 140 and
// gains 5 a computed frame, so its 79th step brings it to 535 and the next computed frame is the
// first fast one.
constexpr int32_t kLeadPoniesFastFrom = 533;
constexpr int32_t kNameCaptionHeight = 50, kJockeyCaptionHeight = 38;
constexpr uint16_t kParadeTextColour = 0x7FFF, kParadeEdgeColour = 0x0421;
constexpr uint16_t kParadeShade = 0x0842;

}  // namespace

bool RaceView::IsParadeOffered() {
    RaceConditions& c = *conditions;
    // Only the big races have the opening line that the lead ponies wait for.
    return g_RaceMode == kRaceModeMain && c.IsGradeOne() && !c.IsIrregularRace() &&
           static_cast<uint32_t>(GetBigRaceIndex(g_RaceId)) < kParadeBigRaceCount;
}

// Returns 1 when the parade was shown, and 0 when it was not offered, was declined or could not be
// prepared. These exits come before the sounds are stopped and the archive is opened; after a
// refusal or a failed preparation the base window is already hidden.
int RaceView::RunParade() {
    if (!IsParadeOffered()) return 0;
    const bool watch = GetDialogue().Ask(kNobodySpeaker, kMsgParadeOffer);
    HideBaseWindow();
    if (!watch || !BeginParade()) return 0;
    StopRaceSounds();
    PlayMusic(kParadeMusic);
    Archive archive;
    if (!archive.Open(kSceneryArchive)) FatalFileOpen(kSceneryArchive);
    BuildBackdrops(archive);
    SetCameraMode(kCameraParade);
    Surface16 screen;
    screen.InitOnScreen(0, 0, 800, 600);
    ShowParade(screen, archive);
    archive.Close();
    IntroduceRunners(screen);
    EndParade();
    FadeOutRaceSounds(3);
    return 1;
}

bool RaceView::BeginParade() {
    // On failure nothing below has been changed, so RunParade can leave without calling EndParade.
    if (!PrepareMemory()) return false;
    frameCount = 0;
    flags.Set(kViewSceneryKept);
    cameraPosition = 160;
    return true;
}

void RaceView::EndParade() {
    frameCount = 0;
    cameraPosition = 100;
    const uint32_t count = GetFieldRunnerCount();
    // The parade has put lead ponies and parade modes into these actors, so every runner's actor
    // is set back to its own index.
    for (uint32_t i = 0; i < count; ++i) actors[i].Reset(i);
    // The scenery buffer with the side-view sprites stays for the race; the rest goes back.
    ReleaseMemory(false);
}

// Paints from back to front at the current camera position. The side and far layers fill the
// background; the stand and rail are drawn keyed on top, so their order matters. Callers must set
// cameraPosition first and draw horses and weather afterwards.
void RaceView::DrawParadeLayers() {
    sideLayer.Draw(cameraPosition);
    farLayer.Draw(cameraPosition);
    const uint16_t* scenery = GetRaceViewPalette(kSceneryPalette);
    standLayer.SetPalette(scenery);
    standLayer.DrawKeyed(cameraPosition);
    railLayer.SetPalette(scenery);
    railLayer.DrawKeyed(cameraPosition);
}

void RaceView::ShowParade(Surface16& s, Archive& archive) {
    // The title card over the darkened course.
    cameraPosition = 160;
    g_Display.HoldUpdates(0);
    DrawParadeLayers();
    s.ShadeRect(0, 0, 800, 600, kParadeShade, 8);
    if (DrawRacePicture()) {
        SelectFont(7);
        DrawEdgedText(*this, 280, 408, "本馬場入場", kParadeTextColour, kParadeEdgeColour);
        SelectDefaultFont();
    }
    g_Display.InvalidateArea(0, 0, 800, 600);
    g_Display.HoldUpdates(1);
    PresentFrame(kFramePhaseParade);

    // The clock starts before the sprites are built, so the building time counts towards the
    // title's 2000 and does not lengthen it.
    StartFrameClock(kParadeTitleMs);
    BuildSideSprites(archive, true);
    for (int32_t k = 0; k < kLeadPonies; ++k) {
        HorseActor& pony = actors[k];
        // The ponies borrow actors 0 to 4, which belong to runners otherwise. SetUpParadeRunner
        // resets a runner's actor again before it is shown.
        pony.Reset(kLeadPonyActor);
        pony.position = kLeadPonyStart[k][0];
        pony.lane = kLeadPonyStart[k][1];
        pony.SetMode(kActorParadeWalk);
    }
    WaitFrame(kParadeTitleMs);

    PlayRaceLoop(kCrowdChannel, kWaveCrowdGradeOne, 0);
    if (dropCount > 0) PlayRainSound(dropCount, g_RaceWeather);
    StartFrameClock(kParadeFramePeriod);
    // The fade goes on from the title card's shade of 8: the first computed frame draws 7 and the
    // eighth draws 0. Until then the ponies neither move nor appear, and the crowd gets one step
    // louder each time.
    int fade = 8, volumeStep = 0;
    frameCount = 0;
    for (bool done = false; !done;) {
        const bool computed = (frameCount & 1) == 0;
        g_Display.HoldUpdates(0);
        if (computed) {
            // The tests run from the last event back to the first, so each pass finds the furthest
            // stage reached. The opening is ticked once the fade is over, the champion line once
            // the opening is done, and the loop ends when the champion line is done. A busy board
            // holds all of this back.
            if (commentary && !commentary->board.IsBusy()) {
                if (commentary->IsDone(kTalkEventChampion))
                    done = true;
                else if (commentary->IsDone(kTalkEventParadeOpening))
                    commentary->Tick(kTalkEventChampion);
                else if (fade == 0)
                    commentary->Tick(kTalkEventParadeOpening);
            }
            const bool fast = actors[0].position > kLeadPoniesFastFrom;
            // Actor positions count five to one camera unit, so 4 here matches the ponies' 20
            // below and they keep their place on the screen. While they walk at 5 the camera
            // stands still and they cross the view.
            if (fast) cameraPosition += 4;
            DrawParadeLayers();
            if (fade > 0) {
                --fade;
                s.ShadeRect(0, 0, 800, 600, kParadeShade, fade);
                volumeStep = std::min(volumeStep + 1, 10);
                SetRaceSoundVolume(kCrowdChannel, volumeStep);
            } else {
                s.SetPalette(GetRaceViewPalette(kSpritePalette));
                for (int32_t k = 0; k < kLeadPonies; ++k) {
                    actors[k].position += fast ? 20 : 5;
                    actors[k].DrawParadeWalk(s, cameraPosition);
                }
            }
            DrawWeather(s, 1, 0);
        }
        DrawOverlay(s, computed);
        g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        PresentFrame(kFramePhaseParade);
        // When the commentary has ended the loop, the wait is left out and the introductions
        // follow at once.
        if (!done && WaitFrame(kParadeFramePeriod)) {
            // The skip button ends the lead ponies whether or not the opening line has come.
            WaitForRelease(g_MainWindowId);
            if (commentary) {
                commentary->board.colour = kCaptionWhiteColour;
                commentary->board.CutOff();
            }
            done = true;
        }
        ++frameCount;
    }
    SetRaceSoundVolume(kCrowdChannel, 10);
}

void RaceView::SetUpParadeRunner(Surface16& s, uint32_t i, DibImage& nameCaption, DibImage& jockeyCaption, ParadeRunner& shown) {
    char name[kRunnerNameBytes] = {};
    // The zeroed buffer supplies the end of the string, which holds as long as NameBytes is less
    // than kRunnerNameBytes.
    std::memcpy(name, g_RaceRunners[i].GetName(), g_RaceRunners[i].NameBytes());
    char line[64] = {};
    FormatString(line, "%y %s", i + 1, static_cast<const char*>(name));
    const char* jockey = GetJockeyFullName(g_RunnerJockeys[i]);
    // Each caption is lettered on the screen's top rows over black (left out when drawn) and
    // taken from there; the frame draws its scenery over those rows afterwards.
    auto letter = [&](DibImage& caption, int32_t height, int font, const char* text) {
        s.FillRect(0, 0, 800, height, 0);
        SelectFont(font);
        DrawEdgedText(*this, 1, 1, text, kParadeTextColour, kParadeEdgeColour);
        SelectDefaultFont();
        caption.CaptureScreen(Rect{0, 0, 800, height});
    };
    letter(nameCaption, kNameCaptionHeight, 7, line);
    letter(jockeyCaption, kJockeyCaptionHeight, 8, jockey);
    // Widths are counted in bytes, 24 pixels each for the name and 18 for the jockey. A line of 10
    // bytes is 240 wide and starts at 280; a jockey of 8 bytes is 144 wide and starts at 280 +
    // (240 - 144) / 2 = 328, so both are centred on 400.
    const int32_t nameWidth = 24 * static_cast<int32_t>(std::strlen(line));
    shown.nameX = (800 - nameWidth) / 2;
    shown.jockeyX = shown.nameX + (nameWidth - 18 * static_cast<int32_t>(std::strlen(jockey))) / 2;

    HorseActor& a = actors[i];
    a.Reset(i);
    const uint8_t form = g_RaceDayForms[i];
    shown.canters = tempers[i] == 2;
    if (shown.canters) {
        a.SetMode(kActorParadeCanter);
        shown.speed = form >= 3 ? 115 : 110;
    } else {
        a.SetMode(kActorParadeWalk);
        shown.speed = form >= 2 ? 40 : 35;
    }
    // The first runner starts at 0; the others start relative to the current camera, with a random
    // lead. At camera 1280 the base is 6400 - 1130 = 5270. A walker at speed 40 adds 0 to 199,
    // while a canterer's draw can pass 330 and is capped there, giving 5600 at most.
    a.position = i == 0 ? 0
                        : std::min<int32_t>(RandomBelow(static_cast<uint16_t>(5 * shown.speed)), 330) +
                              5 * cameraPosition - 1130;
    a.lane = 120;
    SetRaceSoundVolume(kCrowdChannel, ParadeCrowdVolume(g_PopularityRanks[i]));
}

// Rank 0 gives 100, rank 5 gives 25, and from rank 6 on the floor of 20 holds.
int RaceView::ParadeCrowdVolume(uint32_t rank) { return std::max(100 - 15 * static_cast<int>(rank), 20); }

void RaceView::IntroduceRunners(Surface16& s) {
    DibImage nameCaption, jockeyCaption;
    nameCaption.CreateRegion(800, kNameCaptionHeight, 1);
    jockeyCaption.CreateRegion(800, kJockeyCaptionHeight, 1);
    bool gallopPlaying = false;
    cameraPosition = 1280;
    StartFrameClock(kParadeFramePeriod);
    const uint32_t count = GetFieldRunnerCount();
    uint32_t i = 0, shownIndex = kNoRunner;
    ParadeRunner shown;
    // With an empty field or no commentary there is nobody to introduce, and the loop ends as soon
    // as the board is idle.
    bool finished = count == 0 || !commentary;
    for (;;) {
        if (finished && (!commentary || !commentary->board.IsBusy())) break;
        const bool computed = (frameCount & 1) == 0;
        g_Display.HoldUpdates(0);
        if (computed) {
            // Here i is the runner being introduced and shownIndex the one whose actor and
            // captions are ready. They differ after a change of runner, so the setup runs once for
            // each. After the last runner i equals count, and shownIndex keeps that runner on the
            // screen.
            if (i != shownIndex && i < count) {
                if (!gallopPlaying) PlayGallopSound(kGallopSideChannel, *conditions, 1, 30);
                gallopPlaying = true;
                shownIndex = i;
                SetUpParadeRunner(s, i, nameCaption, jockeyCaption, shown);
            }
            if (commentary && !finished && !commentary->board.IsBusy()) {
                // For each runner the line comes first, then the remark, and only a finished
                // remark moves on to the next. After the last remark the closing line starts, and
                // the loop runs on until the board is idle.
                if (commentary->IsDone(kTalkEventRunnerRemark + i)) {
                    if (++i >= count) {
                        commentary->Tick(kTalkEventParadeClosing);
                        finished = true;
                    }
                } else if (commentary->IsDone(kTalkEventRunnerLine + i)) {
                    commentary->Tick(kTalkEventRunnerRemark + static_cast<int>(i));
                } else {
                    commentary->Tick(kTalkEventRunnerLine + static_cast<int>(i));
                }
            }
            const bool introducing = i < count;
            if (shownIndex < count) {
                HorseActor& a = actors[shownIndex];
                // Speed is added in advance because the runner moves after the scenery is drawn.
                // At speed 40 and position 0 the camera is 376 / 5 = 75; the runner then stands at
                // 40 and the next camera is 416 / 5 = 83, so the runner holds its place while the
                // course goes by.
                if (introducing) cameraPosition = (shown.speed + a.position + 336) / 5;
                DrawParadeLayers();
                s.SetPalette(GetRaceViewPalette(kSpritePalette));
                // During the closing line the camera stays put and the last runner leaves more
                // slowly: a canterer at 115 moves 57 a step, a walker at 40 moves 10.
                a.position += introducing ? shown.speed : shown.canters ? shown.speed / 2 : shown.speed / 4;
                if (shown.canters)
                    a.DrawParadeGallop(s, cameraPosition);
                else
                    a.DrawParadeWalk(s, cameraPosition);
                const int wind = introducing && shown.canters ? (flags.Has(kViewDirection) ? 2 : 1) : 0;
                DrawWeather(s, 1, wind);
                if (introducing) {
                    nameCaption.DrawScaled(shown.nameX, 48, 800, kNameCaptionHeight, 4);
                    jockeyCaption.DrawScaled(shown.jockeyX, 102, 800, kJockeyCaptionHeight, 4);
                }
            } else {
                DrawParadeLayers();
            }
        }
        DrawOverlay(s, computed);
        if (computed) g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        PresentFrame(kFramePhaseParadeRunners);
        if (WaitFrame(kParadeFramePeriod)) {
            // The skip button moves on to the next runner; at the last it ends the introductions.
            WaitForRelease(g_MainWindowId);
            if (commentary) commentary->board.CutOff();
            // Leaving here passes over the closing line. A skip during the closing line also ends
            // the loop, since i is already at count.
            if (++i >= count) break;
            cameraPosition = 1280;
            // An even count makes the next frame a computed one, so the new runner is set up at
            // once.
            frameCount = 0;
        } else {
            ++frameCount;
        }
        RestartRaceLoops();
    }
    nameCaption.FreeRegion();
    jockeyCaption.FreeRegion();
}

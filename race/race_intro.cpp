// The two screens before a shown race, while the scenery loader works: the intro (a big race's
// movie, or a racecourse picture with the race's picture or title and its fanfare) and the race
// header (title, course, records, then the runners).
#include <algorithm>
#include <cstring>

#include "database/rules/big_races.h"
#include "database/storage/display_names.h"
#include "database/entities/jockey.h"
#include "database/entities/racecourse.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/text_format.h"
#include "gamekit/draw_helpers.h"
#include "media/movie.h"
#include "media/picture_archive.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "race/bracket_colours.h"
#include "race/race_intro.h"
#include "race/race_runner.h"
#include "race/race_sound.h"
#include "race/race_view.h"
#include "race/scenery_loader.h"
#include "race/winner_picture.h"

namespace {

// FitIntroTitle returns this when no row of its table fits; DrawIntroTitle selects fonts below it,
// so a title that long is drawn with whatever font is already selected.
constexpr int kNoFont = 18;
constexpr uint16_t kIntroTextColour = 0x7FFF, kIntroShadowColour = 0x0421;

// Without a clock the time stays 0, so a wait for t0 + 6000 would not end; DrawHeader therefore
// tests the clock before it compares times.
uint64_t IntroNowMs() {
    plat::Clock* clock = plat::Get().clock;
    return clock ? clock->NowMs() : 0;
}

// The racecourse pictures of RZQDATA6.RZQ behind the intro.
int32_t IntroBackdropKey(uint32_t racecourse, bool ownPicture) {
    // ownPicture matters only for racecourses above 50; the lower numbers are settled by the range
    // tests, which rely on running in ascending order.
    if (racecourse == 50) return 24;
    if (racecourse <= 9) return 22;
    if (racecourse <= 28) return 20;
    if (racecourse <= 49) return 21;
    return ownPicture ? 23 : 22;
}

}  // namespace

// Finds the widest lettering in which the title fits across 800 pixels and centres it. The length
// is in bytes and the test is strict: 800 / 40 = 20, so 19 bytes take font 12 at x = (800 - 760) /
// 2 + 1 = 21, while 20 bytes drop to font 11 at x = 81. The row number goes back as the result,
// for DrawIntroTitle to judge the fit.
IntroTitleFit FitIntroTitle(const char* text) {
    static constexpr struct {
        int font;
        int32_t width;
    } kFits[5] = {{12, 40}, {11, 32}, {7, 24}, {8, 18}, {9, 12}};
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    for (int row = 0; row < 5; ++row)
        if (n < 800 / kFits[row].width) return {(800 - n * kFits[row].width) / 2 + 1, kFits[row].font, kFits[row].width, row};
    // From 66 bytes up no row fits. The title is centred at 8 pixels a byte, so 70 bytes start at
    // 121, and one of more than 100 bytes starts left of the screen.
    return {(800 - 8 * n) / 2 + 1, kNoFont, 8, 5};
}

// Goes from the particular to the general, and the order decides: the single racecourses in the
// switch ignore both race id and grade, then race 52 beats the ranges, and only then do the
// racecourse ranges look at the grade.
int ChooseIntroFanfare(const IntroFanfareRace& r) {
    const uint32_t c = r.racecourse;
    switch (c) {
    case 12: return 1;
    case 29: return 11;
    case 48: return 10;
    case 49: return 0;
    case 50: return 4;
    case 53: return r.gradeOne ? 17 : 18;
    default: break;
    }
    if (r.raceId == 52) return 9;
    if (c <= 9) {
        // These four racecourses differ from the rest of 0 to 9 only in graded races: a graded
        // race below grade one gives 14 on racecourse 3 but 16 on racecourse 2. Ungraded races
        // give 19 or 12 on all ten.
        const bool s = c == 0 || c == 1 || c == 3 || c == 8;
        if (r.gradeOne) return s ? 13 : 15;
        if (r.graded) return s ? 14 : 16;
        return r.classLabel ? 19 : 12;
    }
    if (c <= 28) return r.gradeOne ? 20 : 21;
    if (c >= 43 && c <= 47) return r.gradeOne ? 7 : 8;
    // Only 30 to 42 get this far, since the lines above have already taken the other numbers up to
    // 50.
    if (c <= 50) return r.gradeOne ? 5 : 6;
    if (c <= 67) return r.gradeOne ? 2 : 3;
    return -1;
}

void PlayIntroFanfare(RaceConditions& conditions) {
    IntroFanfareRace r;
    r.racecourse = g_RaceCourse;
    r.raceId = g_RaceId;
    // Outside the main mode every race counts as grade one here, whatever its conditions say.
    r.gradeOne = g_RaceMode != kRaceModeMain || conditions.IsGradeOne();
    r.graded = conditions.IsGraded() != 0;
    r.classLabel = conditions.HasClassLabel() != 0;
    const int wave = ChooseIntroFanfare(r);
    if (wave >= 0) PlayWave(wave, 0, 0, 0);   // attenuation 0: full volume
}

// The race's picture replaces only the title. The two lines with the track, distance and going are
// drawn below it either way.
void DrawIntroTitle(RaceView& view) {
    RaceConditions& c = *view.conditions;
    const bool pictured = g_RaceMode == kRaceModeMain && view.DrawRacePicture();
    if (!pictured) {
        const char* title = c.GetName();
        IntroTitleFit fit = FitIntroTitle(title);
        // A result above 2 means the full name has 33 bytes or more and would need lettering
        // narrower than 24 pixels. g_RaceName is used instead and must be fitted afresh, because
        // x, font and width all depend on the text.
        if (fit.result > 2) {
            title = g_RaceName;
            fit = FitIntroTitle(title);
        }
        if (fit.font < kNoFont) SelectFont(fit.font);
        // Narrower lettering starts lower: width 40 gives y = 108, width 24 gives 140.
        DrawShadowText(view, fit.x, (94 - fit.charWidth) * 2, title, kIntroTextColour, kIntroShadowColour);
        SelectDefaultFont();
    }
    char line1[64], line2[96];
    const char* track = GetTrackName(g_RaceCourse);
    if (g_RaceMode != kRaceModeMain || c.IsIrregularRace())
        FormatString(line1, "%s", track);
    else
        FormatString(line1, "%s %yＲ", track, g_RaceNumber + 1);
    const char* grade = g_RaceMode == kRaceModeMain && c.IsGraded() ? GetRaceGradeName(static_cast<int32_t>(c.GetClass())) : "";
    FormatString(line2, "%s %s%dｍ %s", grade, GetSurfaceShortName(g_RaceSurface), g_RaceDistance, GetGoingName(g_RaceGoing));
    SelectFont(4);
    for (auto [text, y] : {std::pair<const char*, int32_t>{line1, 416}, {line2, 456}}) {
        const int32_t x = (800 - 16 * static_cast<int32_t>(std::strlen(text))) / 2;
        DrawShadowText(view, x, y, text, kIntroTextColour, kIntroShadowColour);
    }
    SelectDefaultFont();
}

// Borrows the corner view's scenery region as the load buffer, so it has to run after
// PrepareMemory and before StartSceneryLoader, as ShowIntro does. On false nothing has been drawn
// and DrawIntroTitle falls back to text.
bool RaceView::DrawRacePicture() {
    const SceneryPlace place = GetSceneryRegion(kRegionCornerView);
    if (!place.at || !LoadRacePicture(g_RaceId, place.at, place.size)) return false;
    uint16_t palette[256];
    for (int k = 0; k < 256; ++k) {
        // The 256 colours follow directly after the pixels, two bytes each with the low byte
        // first: 0x34, 0x12 becomes 0x1234.
        const uint8_t* p = place.at + kRacePictureWidth * kRacePictureHeight + 2 * k;
        palette[k] = static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    Surface16 screen;
    screen.InitOnScreen(0, 0, 800, 600);
    screen.SetPalette(palette);
    screen.BlitPaletted(72, 152, kRacePictureWidth, kRacePictureHeight, kRacePictureWidth, place.at);
    return true;
}

bool RaceView::ShowIntro() {
    RaceConditions& c = *conditions;
    // The slot picks one of three paths: below kBigRaceSlots the movie plays, equal to it neither
    // movie nor backdrop is shown, and kBigRaceSlots + 1 marks an ordinary race with backdrop,
    // title and fanfare.
    const uint32_t slot = g_RaceMode == kRaceModeMain && c.IsGradeOne() && IsBigRace(g_RaceId) ? FindBigRaceSlot(g_RaceId)
                                                                                               : kBigRaceSlots + 1;
    if (slot <= kBigRaceSlots) {
        if (slot < kBigRaceSlots) {
            {
                // The inner block ends this hold before PlayMovie starts, so the movie does not
                // run with updates held.
                ScopedUpdateHold hold;
                DrawPictureByKey(g_KeyedArchives[kSceneArchive], (g_RaceFlags & kRaceFlagOwnPicture) ? 13 : 12, 0, 0, 0,
                                 *this);
                DrawBox(kIntroMovieBox.x, kIntroMovieBox.y, kIntroMovieBox.w, kIntroMovieBox.h, 0, 0, 0);
            }
            PlayMovie(static_cast<int>(slot) + 1, 0, 1, &kIntroMovieBox);
        }
        if (!PrepareMemory()) return false;
    } else {
        // This hold lasts to the end of the branch, covering backdrop and title together.
        ScopedUpdateHold hold;
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], IntroBackdropKey(g_RaceCourse, g_RaceFlags & kRaceFlagOwnPicture),
                         0, 0, 0, *this);
        if (!PrepareMemory()) return false;
        DrawIntroTitle(*this);
        PlayIntroFanfare(c);
    }
    PresentFrame(kFramePhaseIntro);
    // Started last, once DrawRacePicture is done with the scenery memory. DrawHeader waits for the
    // loader through FinishSceneryLoader.
    StartSceneryLoader();
    return true;
}

// ---- The header ---------------------------------------------------------------------------------

int32_t FormatRecordLine(char* out, size_t size, bool national, uint32_t time, const char* holder) {
    // Times are in tenths of a second: 1475 gives 1475 / 600 = 2, 147 % 60 = 27 and 5, shown as
    // 2.27.5. A course time of 0xFFFF or more stands for no record and prints dashes; the national
    // time has no such test.
    if (!national && time >= 0xFFFF) return FormatString(out, size, "コースＲ -.--.- －－－－－－－－－");
    const uint32_t t = time;
    return FormatString(out, size, national ? " 日本Ｒ  %d.%02d.%d %s" : "コースＲ %d.%02d.%d %s", t / 600 % 60,
                        t / 10 % 60, t % 10, holder);
}

// Up to 9 runners form one column, more form two, with equal gaps beside and between them. For 18
// runners and a longest line of 40 bytes, m = 640 covers both columns and step = 53, so the
// columns start at 53 and 53 + 53 + 320 = 426. Fewer than 9 rows are centred in the 180 pixels
// from y = 193: 5 rows start at 233.
Point HeaderRunnerPlace(uint32_t runners, int32_t longest, uint32_t i) {
    const bool twoColumns = runners > 9;
    const int32_t m = (twoColumns ? 16 : 8) * longest;
    const int32_t rows = static_cast<int32_t>(std::min<uint32_t>(runners, 9));
    const int32_t y0 = (180 - 20 * rows) / 2 + 193;
    const int32_t step = (800 - m) / (twoColumns ? 3 : 2);
    return {step + static_cast<int32_t>(i / 9) * (step + m / 2), y0 + 20 * static_cast<int32_t>(i % 9)};
}

void RaceView::DrawHeader(Surface16& s) {
    // DrawWalkIn takes the scenery and gate positions from this: the gate lands at x = 122 * 5 -
    // 16 = 594 with kViewDirection set, otherwise at 648 - 594 = 54.
    cameraPosition = 122;
    RaceConditions& c = *conditions;
    const char* title = c.GetName();
    const bool small = g_RaceMode == kRaceModeMain && (g_RaceId == 117 || g_RaceId == 373);
    const int titleFont = small ? 9 : 7;
    const int32_t perByte = small ? 12 : 24;
    const int32_t titleY = small ? 128 : 120;
    // At 24 pixels a byte, 33 bytes take 792 of the 800 pixels and 34 would overflow. The small
    // title, at 12 pixels, is not swapped.
    if (!small && std::strlen(title) > 33) title = g_RaceName;
    const int32_t titleX = (800 - static_cast<int32_t>(std::strlen(title)) * perByte) / 2;

    char course[96];
    FormatString(course, "%s %s%dｍ %s", GetTrackName(g_RaceCourse), GetSurfaceShortName(g_RaceSurface), g_RaceDistance,
                 GetGoingName(g_RaceGoing));
    const int32_t courseX = (800 - 18 * static_cast<int32_t>(std::strlen(course))) / 2;
    // Zeroed because recordX measures both lines even when no records are shown. The longer line
    // sets the common left edge.
    char records[2][96] = {};
    const bool showRecords = c.ShowsRecords() != 0;
    if (showRecords) {
        FormatRecordLine(records[0], sizeof records[0], true, c.GetJapanRecordTime(), c.GetJapanRecordHolder());
        FormatRecordLine(records[1], sizeof records[1], false, c.GetCourseRecordTime(), c.GetCourseRecordHolder());
    }
    const int32_t recordX =
        (800 - 12 * static_cast<int32_t>(std::max(std::strlen(records[0]), std::strlen(records[1])))) / 2;

    const uint32_t count = GetFieldRunnerCount();
    char lines[kMaxRunners][128] = {};
    int32_t longest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const RaceRunner& r = g_RaceRunners[i];
        FormatString(lines[i], "%y %-18s %s%w %2d %s", i + 1, source->GetRunnerName(i), GetSexName(static_cast<int32_t>(r.GetSex())),
                     r.GetAge(), g_CarriedWeights[i], GetJockeyFullName(g_RunnerJockeys[i]));
        // The longest line sets the column width, so all lines must be formatted before
        // HeaderRunnerPlace can place the first.
        longest = std::max(longest, static_cast<int32_t>(std::strlen(lines[i])));
    }

    auto present = [&] {
        g_Display.InvalidateArea(0, 0, 800, 600);
        g_Display.HoldUpdates(1);
        PresentFrame(kFramePhaseHeader);
    };
    auto drawTitle = [&](int32_t y) {
        SelectFont(titleFont);
        DrawEdgedText(*this, titleX, y, title, 0x7FFF, 0x0421);
    };
    // Phase 3 makes DrawWalkIn leave out the runners, and its repaint clears the text of the
    // previous drawing. The hold begun here is released in present.
    auto drawPhase1 = [&] {
        g_Display.HoldUpdates(0);
        DrawWalkIn(s, 3);
        drawTitle(titleY);
        SelectFont(8);
        DrawEdgedText(*this, courseX, 280, course, 0x7FFF, 0x0421);
        if (showRecords) {
            SelectFont(9);
            DrawEdgedText(*this, recordX, 320, records[0], 0x7FFF, 0x0421);
            DrawEdgedText(*this, recordX, 344, records[1], 0x7FFF, 0x0421);
        }
        SelectDefaultFont();
        present();
    };
    auto drawPhase2 = [&] {
        g_Display.HoldUpdates(0);
        DrawWalkIn(s, 3);
        drawTitle(113);
        SelectDefaultFont();
        for (uint32_t i = 0; i < count; ++i) {
            const Point at = HeaderRunnerPlace(count, longest, i);
            // The bracket colour box goes down before the text, which is then drawn over it.
            s.FillRect(at.x - 1, at.y - 1, 18, 18, GetBracketColour(g_Brackets[i]));
            if (g_RaceRunners[i].IsPlayerOwned())
                DrawEdgedText(*this, at.x, at.y, lines[i], 0x6800, 0x7EF7);
            else
                DrawEdgedText(*this, at.x, at.y, lines[i], 0x7FFF, 0x0421);
        }
        present();
    };

    plat::Clock* clock = plat::Get().clock;
    // The first 3 seconds show the title and records, after that the runners, for as long as the
    // fanfare lasts beyond 6 seconds. With no clock the loop is passed over and neither screen is
    // drawn.
    const uint64_t t0 = IntroNowMs();
    bool skipped = false;
    int shownPhase = 0;
    // At least 6 s, or while the fanfare plays, unless skipped. The rest of the wait for the
    // loader (FinishSceneryLoader) neither handles messages nor moves the clock, so a headless run
    // shows the same frames however fast the loader is.
    while (clock && !skipped && (IntroNowMs() < t0 + 6000 || IsWavePlaying(0))) {
        // A data file the loader could not open ends the program here, through the fatal box.
        if (g_LoaderThread.HasFileFailure()) g_LoaderThread.ReportFileFailure();
        const int phase = IntroNowMs() < t0 + 3000 ? 1 : 2;
        // shownPhase starts at 0, so the first pass draws. Later passes redraw only on a change of
        // phase or while dropCount is non-zero.
        if (phase != shownPhase || dropCount != 0) {
            if (phase == 1)
                drawPhase1();
            else
                drawPhase2();
            shownPhase = phase;
        }
        bool pumped = false;
        if (IsSkipKeyDown(pumped)) skipped = true;
        // Idle is called unless the key check has already pumped; a clock that moves only while
        // the game waits would otherwise stand still and the loop would not end.
        if (!pumped) clock->Idle();
    }
    // A skip shortens the screens, not the load: this wait still runs. The fanfare is stopped
    // after it, so it can go on sounding until the loader is done.
    FinishSceneryLoader();
    StopWave(0, 3000, 1);
}

// The race information window.
#include "info/race_info_window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "database/storage/calendar.h"
#include "database/rules/carried_weight.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/panel_ops.h"
#include "gamekit/screen_buttons.h"
#include "info/dialogue.h"
#include "info/horse_display.h"
#include "info/switch_panel.h"
#include "info/window_hooks.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

// Shows one race in a full-screen modal window, with a header above a scrolling list of either its
// candidates or its results. RunRaceInfoWindow builds the window, runs the modal loop and hides
// it. Build settles the opening page and creates the parts, and ShowPage then fills the horse
// list, repaints the header and draws the rows. This page number, 0 for candidates and 1 for
// results, is shared by the painting, row and click code, so it must be set before anything is
// drawn. Input arrives through OnTick, OnNotify and OnWheel, which move scrollPos and redraw only
// the list.
uint8_t g_RaceInfoPage = 0;

namespace {

constexpr uint16_t kRaceInfoWindowId = 3841, kRaceInfoPagePanelId = 3842, kRaceInfoListId = 3843;
constexpr uint16_t kRaceInfoBackground = 2114;
constexpr uint16_t kRaceInfoPlayersInk = 24840, kRaceInfoOutOfFieldInk = 23254, kRaceInfoPlayersOutOfFieldInk = 29431;
constexpr uint16_t kRaceInfoCancelInk = 0x6800;
constexpr int32_t kRaceInfoRowHeight = 24;
// The height of 336 pixels holds 14 rows of 24. The scroll bar below starts at x 592, which is 41
// + 551, flush with the right edge of the list.
constexpr Rect kRaceInfoListRect{41, 248, 551, 336};
constexpr Rect kRaceInfoBarRect{592, 248, 16, 336};
constexpr uint32_t kRaceInfoThumbReleased = 57353;
constexpr int32_t kRaceInfoPlateKey = 48, kRaceInfoCandidatesKey = 49, kRaceInfoResultsKey = 47;
constexpr int32_t kRaceInfoPagePlate = 1754;
constexpr int32_t kRaceInfoProposeButtonIndex = 5;
constexpr int32_t kRaceInfoProposeX = 638;
constexpr uint32_t kRaceInfoBrowseFlags = 91;
// Horses with ids above this stay in the list but are left out when a click opens the horse
// browser.
constexpr uint32_t kRaceInfoBrowsedIdLimit = 4499;
constexpr uint32_t kRaceInfoLongPastWeeks = 24;
constexpr uint32_t kRaceInfoJockeyNameBytes = 10;
// A candidate's stable keeps to the 118 pixels before the earnings; the earnings, in 万 alone as a
// race card prints them, take eight places at most and so end inside the list.
constexpr uint32_t kRaceInfoStableBytes = 14;
constexpr MoneyStyle kRaceInfoEarningsStyle{.width = 8, .manOnly = true};

// The entries stand in page order, candidates then results, because Build hands the opening page
// number to the panel along with this table.
const SwitchButtonLook kRaceInfoPageLooks[2] = {
    {static_cast<uint16_t>(kRaceInfoCandidatesCommand), {3376, kFrameListEnd}, {3375, kFrameListEnd}, -1, -1, {23, 86}},
    {static_cast<uint16_t>(kRaceInfoResultsCommand), {3378, kFrameListEnd}, {3377, kFrameListEnd}, -1, -1, {23, 142}},
};

// The races whose rights the kinds 1-7 give a place in.
constexpr uint16_t kRaceInfoRightTargets[7] = {654, 751, 1009, 643, 742, 975, 725};

// In modes 1, 4 and 5 the rows neither light up under the pointer nor open a horse when clicked.
bool RaceInfoRowsBrowse(int32_t mode) { return mode != 1 && mode != 4 && mode != 5; }

// Both sides are weeks of one year, so a race in week 10 counts as long past from week 34. A race
// still to come this year gives false.
bool IsLongPastRace(uint16_t code) {
    uint32_t month = 0, week = 0;
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
    return GetWeekOfYear() >= CalendarToWeekOfYear(month, week) + kRaceInfoLongPastWeeks;
}

void RaceInfoText(Panel& p, int32_t x, int32_t y, const char* text, uint16_t colour = kTextInk) {
    p.SetTextColor(4, colour, 0);
    p.DrawTextAt(x, y, text);
}

// Text is squeezed only when it is longer than the given bytes; shorter text keeps its natural
// width.
void RaceInfoFitText(Panel& p, int32_t x, int32_t y, const char* text, uint32_t bytes, uint16_t colour) {
    p.SetTextColor(4, colour, 0);
    if (StrLen(text) > bytes)
        p.DrawTextFitAt(x, y, text, bytes);
    else
        p.DrawTextAt(x, y, text);
}

// The rows over the page picture: a widget of its own pixels, whose zero pixels let the picture show.
class RaceInfoRowList : public Widget {
public:
    // DrawRows and DrawRow put the rows straight into this widget's pixels, so there is nothing to
    // paint here. Code that changes the rows has to draw them itself.
    void Paint() override {}
};

}  // namespace

// Chooses the opening page and buttons without touching the window. In mode 0 a race of week 10,
// once it is past, opens on its results through week 33 and on its candidates from week 34, with
// the page buttons in both cases; before the race there are no buttons. Modes not listed keep the
// defaults.
RaceInfoOpening DecideRaceInfoOpening(uint16_t code, int32_t mode, uint32_t horse) {
    RaceInfoOpening o;
    switch (mode) {
        case 0: {
            const bool past = IsBeforeToday(static_cast<int32_t>(GetCodePeriod(code)), static_cast<int32_t>(GetCodeWeek(code))) != 0;
            o.page = past && !IsLongPastRace(code) ? 1 : 0;
            o.pageButtons = past;
            break;
        }
        case 1: o.proposal = IsRaceEntryAllowed(code, horse, 0) != 0; break;
        case 5:
            o.page = 1;
            // Compares the age field of the code with the horse's present age, so the caller must
            // pass the code before its age is stripped.
            o.resultsShown = GetCodeAge(code) >= GetHorseAge(horse);
            break;
        default: break;
    }
    return o;
}

// Stops at the last position that still fills the list. If 14 rows fit, 20 entries give a last
// start of 6, so paging down from 0 lands on 6 and not on 14. A list that fits whole stays at 0.
uint32_t RaceInfoPageDown(uint32_t scrollPos, uint32_t count) {
    const uint32_t last = count > static_cast<uint32_t>(kRaceInfoRows) ? count - kRaceInfoRows : 0;
    return std::min(scrollPos + kRaceInfoRows, last);
}

// Turns the wheel setting into rows per step: 0 switches scrolling off, while a negative value or
// one of a page or more gives exactly one page.
uint32_t RaceInfoWheelLines(int32_t setting) {
    if (setting == 0) return 0;
    if (setting < 0 || setting >= kRaceInfoRows) return kRaceInfoRows;
    return static_cast<uint32_t>(setting);
}

// A minute is 600 tenths, so 947 prints as 1.34.7: one minute, then 347 tenths as 34 seconds and
// 7. Negative times print as zero.
void FormatRaceTime(int32_t tenths, char* out, size_t size) {
    const int32_t t = tenths < 0 ? 0 : tenths;
    FormatString(out, size, "%d.%02d.%d", t / 600, (t % 600) / 10, t % 10);
}

// ---- The window ------------------------------------------------------------------------------------------

RaceInfoWindow::RaceInfoWindow() : InfoWindowBase(kRacehorseNone) { scrollBar.ConnectVertical(); }

// Release does its work here when Hide could not. It also detaches the scroll bar, which has to
// happen before the bar's hit region is destroyed.
RaceInfoWindow::~RaceInfoWindow() {
    Release();
    DestroyHitRegionPart(scrollBar);
}

void RaceInfoWindow::Build(uint16_t raceCode, int32_t windowMode, uint32_t forHorse) {
    // The collector matches horses against a code without its age field, so the stripped form is
    // kept for everything but the opening decision.
    code = StripCodeAge(raceCode);
    race = GetRaceIndexFromCode(code);
    mode = windowMode;
    horse = forHorse;
    count = 0;
    scrollPos = 0;
    candidates.code = code;
    candidates.race = race;
    candidates.mode = mode;
    candidates.candidates = candidateIds;
    candidates.jockeys = jockeyIds;
    // Without either array the candidates page stays empty.
    candidates.keys = static_cast<uint32_t*>(g_ListHeap.Alloc(kCandidatePlaces * 4));
    // The two arrays come from different heaps, and Release must give each back to its own.
    candidates.numbers = static_cast<int32_t*>(g_WorkHeap.Alloc(kCandidatePlaces * 4));

    // Takes raceCode rather than the stripped member, because mode 5 reads the age field.
    const RaceInfoOpening o = DecideRaceInfoOpening(raceCode, mode, horse);
    resultsShown = o.resultsShown;
    Widget::Create(g_MainWindowId, kRaceInfoWindowId, 0xA0A8, 0, 0, 800, 600, 0);
    // Only the ground mixes with the screen below; the pages' plates and words cover it.
    blendColour = kRaceInfoBackground;
    if (o.pageButtons) {
        pagePanel = new LatchingSwitchPanel(kRaceInfoPagePanelId, kRaceInfoPagePlate, kRaceInfoPageLooks, 2, o.page);
        AddChild(pagePanel);
    }
    ScopedUpdateHold hold;
    // Set before the window slides in, since Paint and DrawHeader choose their picture and text by
    // it.
    g_RaceInfoPage = o.page;
    closeButton = new ScreenButton(mode == 1 ? kCloseButtonIndex + 1 : kCloseButtonIndex, kCloseButtonX, 1);
    AddChild(closeButton);
    if (o.proposal) {
        proposeButton = new ScreenButton(kRaceInfoProposeButtonIndex, kRaceInfoProposeX, 1);
        AddChild(proposeButton);
    }
    auto* rows = new RaceInfoRowList;
    // The row list has its own pixels and sits at window coordinates; as the window starts at 0,0,
    // RowAt can test points against the same rectangle.
    rows->Create(g_MainWindowId, kRaceInfoListId, 0xC080, kRaceInfoListRect.x, kRaceInfoListRect.y, kRaceInfoListRect.w, kRaceInfoListRect.h, 0);
    list = rows;
    AddChild(list);
    highlighter.Attach(list, Point{kRaceInfoListRect.w, kRaceInfoRowHeight}, Rect{0, 0, kRaceInfoListRect.w, kRaceInfoListRect.h}, kRaceInfoRowHeight);
    ShowWindowSliding(*this, 0);
    // Comes last because it draws into the list and may attach the scroll bar, so all the parts
    // must exist by now.
    ShowPage();
}

// Takes the parts down in order of dependence: the highlighter lets go of the list first, the page
// panel is closed before it is deleted, and the list's region is released while the list still
// exists.
void RaceInfoWindow::Release() {
    highlighter.Detach();
    highlighter.background.Free();
    DetachScrollBar(*this, scrollBar);
    if (pagePanel) pagePanel->Close();
    DeleteOwned(pagePanel);
    DeleteOwned(closeButton);
    DeleteOwned(proposeButton);
    if (list) g_Display.ReleaseRegion(&list->region);
    DeleteOwned(list);
    if (candidates.keys) g_ListHeap.Free(candidates.keys);
    if (candidates.numbers) g_WorkHeap.Free(candidates.numbers);
    // Cleared because the destructor calls Release again after a successful Hide, and the null
    // tests above then skip the second free.
    candidates.keys = nullptr;
    candidates.numbers = nullptr;
}

void RaceInfoWindow::Hide() {
    // The parts are freed only once the window has really slid away; otherwise they are left for
    // the destructor.
    if (HideSliding()) Release();
}

// Row tests and browsing read the ids through here, so both follow the page being shown.
const uint16_t* RaceInfoWindow::PageHorses() const { return g_RaceInfoPage == 0 ? candidateIds : resultHorses; }

// Resets the state only. The caller still has to detach the old scroll bar and call ShowPage to
// fill and draw the new page.
void RaceInfoWindow::SetPage(uint8_t page) {
    g_RaceInfoPage = page;
    count = 0;
    scrollPos = 0;
    highlighter.RestoreBackground();
}

// Fills the list for the current page and draws everything anew. When the results are not to be
// shown, the count stays 0 and the results page comes up with empty rows.
void RaceInfoWindow::ShowPage() {
    ScopedUpdateHold hold;
    count = 0;
    cancelled = false;
    if (g_RaceInfoPage == 0) {
        count = CollectEntrants();
    } else if (resultsShown) {
        // An empty result means the race was called off; DrawRows then prints a notice in place of
        // the rows.
        cancelled = IsResultEmpty(code, 0) != 0;
        if (!cancelled) {
            count = std::min(GetResultFieldSize(code, 0), kResultPlaces);
            for (uint32_t i = 0; i < count; ++i) resultHorses[i] = static_cast<uint16_t>(GetResultRunner(code, i, 0));
        }
        // The end mark needs a place after the last runner, so resultHorses must hold
        // kResultPlaces + 1 ids.
        resultHorses[count] = kRacehorseNone;
    }
    // Follows the collecting because the header prints the number of candidates.
    Redraw();
    DrawRows();
    // A bar already attached is left as it is, with its old range, so a page change must detach it
    // first. A list that fits whole gets no bar.
    if (!IsScrollBarAttached(*this, scrollBar) && count > static_cast<uint32_t>(kRaceInfoRows))
        AttachScrollBar(*this, scrollBar, kRaceInfoBarRect, count, kRaceInfoRows);
}

void RaceInfoWindow::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 800, 600, 0, kRasterCopy, kRaceInfoBackground);
    // Both pictures are copied without their zero pixels, so the ground drawn first shows through
    // them. The rows are not drawn here.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kRaceInfoPlateKey, 24, 4, kRasterCopyNonZero, *this);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], g_RaceInfoPage == 0 ? kRaceInfoCandidatesKey : kRaceInfoResultsKey, 24, 220,
                     kRasterCopyNonZero, *this);
    DrawHeader();
}

void RaceInfoWindow::DrawHeader() {
    char text[128];
    const uint16_t classColour = GetRaceClassColour(race);
    const char* shortName = GetRaceShortName(race);
    SetTextColor(4, classColour, 0);
    // Names of up to 44 bytes use font 9. From 45 bytes on, the default font is used and the name
    // is fitted into 44 bytes, two pixels lower.
    if (StrLen(shortName) < 45) {
        SelectFont(9);
        DrawTextAt(56, 38, shortName);
        // The rest of the header relies on the default font, so it is put back at once.
        SelectDefaultFont();
    } else {
        SelectDefaultFont();
        RaceInfoFitText(*this, 56, 40, shortName, 44, classColour);
    }

    uint32_t month = 0, week = 0;
    // Month and week count from 0 here, hence the + 1 wherever they are printed.
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
    const char* track = GetTrackName(GetRaceCodeRacecourse(code));
    const uint32_t type = GetCodeType(code);
    if (IsOtherCircuitCode(code)) {
        FormatString(text, "%s競馬場 %y月%y週", track, static_cast<int32_t>(month + 1), static_cast<int32_t>(week + 1));
        RaceInfoText(*this, 48, 9, text);
    } else {
        // Two earlier meetings make this one the third, so the count is raised by one.
        FormatString(text, "第%y回%s", static_cast<int32_t>(CountEarlierMeetings(type, GetCodePeriod(code), GetCodeWeek(code)) + 1),
                     track);
        RaceInfoText(*this, 48, 9, text);
        FormatString(text, "%y月%y週　%s曜%yＲ", static_cast<int32_t>(month + 1), static_cast<int32_t>(week + 1),
                     GetWeekdayName(static_cast<int32_t>(GetCodeDay(code))), static_cast<int32_t>(GetCodeRaceNumber(code) + 1));
        RaceInfoText(*this, 144, 9, text);
    }

    RaceInfoText(*this, 260, 75, GetRaceGradeShortName(static_cast<int32_t>(GetRaceClass(race))));
    RaceInfoText(*this, 108, 103, GetRaceAgeConditionName(race));
    FormatString(text, "%s%dm", GetRaceSurfaceName(race), static_cast<int32_t>(GetRaceDistance(race)));
    RaceInfoText(*this, 108, 75, text);

    const int32_t sex = static_cast<int32_t>(GetRaceSexCondition(race));
    // The buffer still holds the distance text. Without this reset, a race of type 3 or more with
    // no sex condition would print the distance a second time.
    text[0] = 0;
    if (type <= 2) {
        // The first condition that applies decides the wording: openness with any sex condition,
        // then sex with the mixed mark, then the mixed mark or its opposite alone.
        if (GetRaceOpenness(race) != 0)
            FormatString(text, "%s　%s", GetRaceOpennessName(static_cast<int32_t>(GetRaceOpenness(race))),
                         sex ? GetSexConditionName(sex) : "");
        else if (sex)
            FormatString(text, "%s　%s", GetSexConditionName(sex), IsRaceMixed(race) ? "混合" : "");
        else
            StrCopy(text, IsRaceMixed(race) ? "混合" : "内国産限定");
    } else if (sex) {
        FormatString(text, "%s　", GetSexConditionName(sex));
    }
    RaceInfoText(*this, 428, 75, text);

    // The number in brackets is how many candidates were collected, beside the size of the field;
    // the results page shows the field size alone.
    if (g_RaceInfoPage == 0)
        FormatString(text, "%y頭(%y頭)", static_cast<int32_t>(GetRaceFieldSize(race)), static_cast<int32_t>(count));
    else
        FormatString(text, "%y頭", static_cast<int32_t>(GetRaceFieldSize(race)));
    RaceInfoText(*this, 260, 103, text);

    const uint32_t rule = GetRaceWeightRule(race);
    // Rules 0 to 2 take their wording from the race itself, rule 3 has a fixed word, and higher
    // rules are looked up by number.
    RaceInfoText(*this, 104, 160, rule < 3 ? GetRaceWeightKindName(race) : rule == 3 ? "別定" : GetWeightRuleName(static_cast<int32_t>(rule)));

    if (GetSeriesPosition(race) != 11) RaceInfoText(*this, 104, 187, "エミレーツＷＲＳＣ対象レース");
    if (const uint32_t quota = GetForeignBredQuota(race); quota != 0) {
        FormatString(text, "外国産馬出走枠　%y頭", static_cast<int32_t>(quota));
        RaceInfoText(*this, 104, 187, text);
    }

    DrawRaceRightLine();

    // The five prizes stand 88 pixels apart, from x 112 for the winner to x 464 for fifth place.
    for (uint32_t place = 0; place < 5; ++place) {
        FormatMoney(text, ComputePrize(GetRacePrizeIndex(race), place), {.width = 7});
        RaceInfoText(*this, 112 + 88 * static_cast<int32_t>(place), 132, text);
    }
}

void RaceInfoWindow::DrawRaceRightLine() {
    const uint32_t kind = GetRaceRightKind(race);
    // Kinds count from 1 and the target table from 0, so this test also guards the index kind - 1.
    if (kind < 1 || kind > 7) return;
    RaceInfoText(*this, 428, 103, GetRaceName(kRaceInfoRightTargets[kind - 1]));
    const uint32_t grade = GetRaceClass(race);
    // Class 8 prints 4 places, any other class from 6 up prints 3, and the lower ones print 2.
    const int32_t place = grade == 8 ? 4 : grade >= 6 ? 3 : 2;
    char text[32];
    FormatString(text, "(%y着)", place);
    RaceInfoText(*this, 548, 103, text);
}

// ---- Rows ----------------------------------------------------------------------------------------------------

void RaceInfoWindow::DrawRows() {
    if (!list) return;
    ScopedUpdateHold hold;
    // The saved pixels belong to the old rows. If they were put back after the drawing, they would
    // overwrite a new row.
    highlighter.RestoreBackground();
    list->DrawBox(0, 0, kRaceInfoListRect.w, kRaceInfoListRect.h, 0, kRasterCopy, 0);
    if (cancelled) {
        RaceInfoText(*list, 42, 4, "　　中　　　止　　", kRaceInfoCancelInk);
        return;
    }
    for (int32_t r = 0; r < kRaceInfoRows; ++r) DrawRow(r);
}

void RaceInfoWindow::DrawRow(int32_t row) {
    if (!list) return;
    const int32_t y = kRaceInfoRowHeight * row;
    // The band is cleared even when no horse falls on it, which wipes what an earlier scroll
    // position left there.
    list->DrawBox(0, y, kRaceInfoListRect.w, kRaceInfoRowHeight, 0, kRasterCopy, 0);
    const uint32_t i = scrollPos + static_cast<uint32_t>(row);
    if (i >= count) return;
    if (g_RaceInfoPage == 0)
        DrawCandidateRow(i, y + 4);
    else
        DrawResultRow(i, y + 4);
}

void RaceInfoWindow::DrawCandidateRow(uint32_t i, int32_t y) {
    Panel& p = *list;
    const uint32_t h = candidateIds[i];
    const uint32_t key = candidates.keys ? candidates.keys[i] : 0;
    const int32_t number = candidates.numbers ? candidates.numbers[i] : -1;
    const bool home = IsDomesticId(h);
    const bool players = IsPlayerHorse(h) != 0;
    // Numbers count from 0, so with a field of 16 a horse numbered 15 is still in and one numbered
    // 16 is out. Tied horses share a number, so they change ink together.
    const bool outOfField = h <= 2899 && number >= 0 && static_cast<uint32_t>(number + 1) > GetRaceFieldSize(race);
    const uint16_t ink = outOfField ? (players ? kRaceInfoPlayersOutOfFieldInk : kRaceInfoOutOfFieldInk) : (players ? kRaceInfoPlayersInk : kTextInk);
    char text[64];

    // The top bit is where the collector records a race right. Whether it shows as the mark or as
    // a dash is settled once for the whole race by priorityMark.
    if ((key & 0x80000000u) != 0) {
        RaceInfoText(p, 2, y, candidates.priorityMark ? "優" : "－", ink);
    } else if (home) {
        // A home horse without a number leaves the column blank, while horses from abroad get a
        // dash.
        if (number >= 0) {
            FormatString(text, "%y", number + 1);
            RaceInfoText(p, 2, y, text, ink);
        }
    } else {
        RaceInfoText(p, 2, y, "－", ink);
    }
    RaceInfoFitText(p, 28, y, GetHorseName(h, 0), 18, ink);
    FormatString(text, "%y%s ", static_cast<int32_t>(GetHorseAge(h)), GetSexName(static_cast<int32_t>(GetHorseSex(h))));
    RaceInfoText(p, 194, y, text, ink);

    // The same week test as in CollectRaceCandidates, so it tells whether the jockey list came
    // from the entries.
    const bool thisWeek = GetCodePeriod(code) == GetPeriod() && GetCodeWeek(code) == GetWeekOfPeriod();
    const bool entered = mode != 2 && mode != 3 && GetEntrySlotOfCode(code, 0) < kEntrySlotCount;
    if (entered) {
        // Outside the race week, kEntrySlotCount stands for having no entry slot when the weight
        // is worked out.
        const uint32_t slot = thisWeek ? GetEntrySlotOfCode(code, 1) : kEntrySlotCount;
        FormatString(text, "%dKg", static_cast<int32_t>(ComputeCarriedWeight(slot, code, h, candidateIds, count)));
        RaceInfoText(p, 235, y, text, ink);
    } else {
        RaceInfoText(p, 235, y, "－－", ink);
    }

    // Ids from 400 up mean that no jockey is settled, and the row then prints 未定.
    uint32_t jockey = 400;
    // The jockey of the entry list comes first. A 0xFFFF there means none was given, and the
    // choice falls through to the mode, the player's plan or the horse's own jockey.
    if (thisWeek && entered && jockeyIds[i] != 0xFFFF)
        jockey = jockeyIds[i];
    else if (mode == 2)
        jockey = GetHorseEntryJockey(h);
    else if (players)
        jockey = GetPlannedJockey(FindHorseExtraSlot(h));
    else
        jockey = GetHorseJockey(h);
    if (jockey < 400) {
        StrCopyN(text, GetJockeyFullName(jockey), kRaceInfoJockeyNameBytes);
        RaceInfoText(p, 276, y, text, ink);
    } else {
        RaceInfoText(p, 276, y, "未定", ink);
    }

    if (home) {
        FormatString(text, "%s・%s厩舎", GetHorseStableLocation(h) == 0 ? "美" : "栗", GetTrainerDisplayName(GetHorseTrainer(h)));
        RaceInfoFitText(p, 364, y, text, kRaceInfoStableBytes, ink);
        FormatMoney(text, GetHorseClassEarnings(h), kRaceInfoEarningsStyle);
        RaceInfoText(p, 482, y, text, ink);
    } else {
        RaceInfoText(p, 364, y, GetStableLocationName(static_cast<int32_t>(GetHorseStableLocation(h))), ink);
        RaceInfoText(p, 482, y, "－－－－", ink);
    }
}

void RaceInfoWindow::DrawResultRow(uint32_t i, int32_t y) {
    Panel& p = *list;
    const uint32_t h = resultHorses[i];
    const uint16_t ink = IsPlayerHorse(h) ? kRaceInfoPlayersInk : kTextInk;
    const bool noTime = HasNoResultTime(code, i, 0) != 0;
    char text[64];
    // A runner without a time gets 中止 in place of its finishing position, and dashes in the time
    // column.
    if (noTime) {
        RaceInfoText(p, 4, y, "中止", ink);
    } else {
        // The runners are stored in finishing order, so the position is the index plus one.
        FormatString(text, "%y着", static_cast<int32_t>(i + 1));
        RaceInfoText(p, 4, y, text, ink);
    }
    RaceInfoFitText(p, 42, y, GetHorseName(h, 0), 18, ink);
    FormatString(text, "%y%s", static_cast<int32_t>(GetHorseAge(h)), GetHorseSexName(h));
    RaceInfoText(p, 210, y, text, ink);
    FormatString(text, "%dKg", static_cast<int32_t>(GetResultWeightCarried(code, i, 0)));
    RaceInfoText(p, 251, y, text, ink);
    StrCopyN(text, GetJockeyFullName(GetResultJockey(code, i, 0)), kRaceInfoJockeyNameBytes);
    RaceInfoText(p, 291, y, text, ink);
    // Frame, horse number and popularity are all stored from 0 and printed from 1.
    FormatString(text, "%y枠%y番%y人", static_cast<int32_t>(GetResultFrameNumber(code, i, 0) + 1),
                 static_cast<int32_t>(GetResultHorseNumber(code, i, 0) + 1), static_cast<int32_t>(GetResultPopularity(code, i, 0) + 1));
    RaceInfoText(p, 378, y, text, ink);
    if (noTime)
        StrCopy(text, "------");
    else
        FormatRaceTime(GetResultTime(code, i, 0), text, sizeof text);
    RaceInfoText(p, 488, y, text, ink);
}

// ---- Scrolling and hovering --------------------------------------------------------------------------------

void RaceInfoWindow::ScrollTo(uint32_t pos) {
    // Expects a position that is already within range; an unchanged one costs no redraw.
    if (pos == scrollPos) return;
    ScopedUpdateHold hold;
    scrollPos = pos;
    DrawRows();
    // Keeps the bar in step when the scroll came from the wheel or a page command rather than from
    // the bar itself.
    if (IsScrollBarAttached(*this, scrollBar)) {
        scrollBar.position = scrollPos;
        scrollBar.Redraw();
    }
}

int32_t RaceInfoWindow::RowAt(Point p) const {
    // Must come before the division, which rounds towards zero: a point 8 pixels above the list
    // would otherwise give -8 / 24 = 0 and pass for the first row.
    if (!PointInRect(p, kRaceInfoListRect)) return -1;
    // A point at y 301 lies 53 pixels into the list, and 53 / 24 gives row 2.
    const int32_t row = (p.y - kRaceInfoListRect.y) / kRaceInfoRowHeight;
    if (row < 0 || row >= kRaceInfoRows || scrollPos + static_cast<uint32_t>(row) >= count) return -1;
    // Ids from kRacehorseLightFirst up count as no row, so they are neither highlighted nor
    // opened.
    if (PageHorses()[scrollPos + static_cast<uint32_t>(row)] >= kRacehorseLightFirst) return -1;
    return row;
}

// Moves the highlight to a row, or just removes it for -1. The old row's pixels go back before the
// new row is selected.
void RaceInfoWindow::HoverRow(int32_t row) {
    if (row == highlighter.currentRow) return;
    ScopedUpdateHold hold;
    highlighter.RestoreBackground();
    if (row >= 0) highlighter.SelectRow(row);
}

void RaceInfoWindow::OnTick(InputEvent& event) {
    InfoWindowBase::OnTick(event);
    if (!list || !RaceInfoRowsBrowse(mode) || cancelled) return;
    HoverRow(RowAt(event.pos));
}

// Opens the browser on the listed horses at the one clicked. Skipped ids shift the position: with
// 12, 4600 and 30 listed, a click on the third row passes 12 and 30 with position 1.
void RaceInfoWindow::BrowseListedHorses(int32_t row) {
    const uint32_t clicked = scrollPos + static_cast<uint32_t>(row);
    // One place more than the count leaves room for the end mark. The array and the position live
    // only until this function returns, so the request must not outlast the Browse call.
    std::unique_ptr<uint16_t[]> ids(new uint16_t[count + 1]);
    int32_t n = 0, position = 0;
    const uint16_t* horses = PageHorses();
    for (uint32_t i = 0; i < count; ++i) {
        if (horses[i] > kRaceInfoBrowsedIdLimit) continue;
        if (i == clicked) position = n;
        ids[n++] = horses[i];
    }
    ids[n] = kRacehorseNone;
    if (n == 0) return;
    InfoRequest r;
    r.kind = InfoWindow::Racehorse;
    r.ids = ids.get();
    r.count = n;
    r.position = &position;
    r.flags = kRaceInfoBrowseFlags;
    r.variant = 1;
    r.style = 1;
    GetDialogue().Browse(r);
}

void RaceInfoWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    const uint32_t lastPos = count > static_cast<uint32_t>(kRaceInfoRows) ? count - kRaceInfoRows : 0;
    switch (event.code) {
        case kCloseCommand:
        case 164: g_ModalEndFlag = 1; return;
        case kRaceInfoProposeCommand:
            // A modal result of 0 is what RunRaceInfoWindow reports as true, so its caller learns
            // that the proposal went through.
            if (g_WindowHooks.proposeRace(code)) g_ModalResult = 0;
            return;
        case kRaceInfoCandidatesCommand:
        case kRaceInfoResultsCommand: {
            const uint8_t page = event.code == kRaceInfoCandidatesCommand ? 0 : 1;
            // Pressing the button of the page already shown changes nothing and keeps the scroll
            // position.
            if (page == g_RaceInfoPage) return;
            ScopedUpdateHold hold;
            SetPage(page);
            // ShowPage attaches a bar only when none is there, so the old one has to go first for
            // the new count to take effect.
            DetachScrollBar(*this, scrollBar);
            ShowPage();
            return;
        }
        case kScrollLineUp:
            if (scrollPos > 0 && list) {
                ScopedUpdateHold hold;
                // The highlight must be gone before the pixels are shifted, or it would be copied
                // along as part of a row.
                highlighter.RestoreBackground();
                --scrollPos;
                // Moves all rows but the last down by one row, so that only the top one needs
                // drawing.
                BlitPictureRect(*list, Rect{0, 0, kRaceInfoListRect.w, kRaceInfoRowHeight * (kRaceInfoRows - 1)}, 0, kRaceInfoRowHeight);
                DrawRow(0);
                scrollBar.position = scrollPos;
            }
            return;
        case kScrollLineDown:
            if (scrollPos + kRaceInfoRows < count && list) {
                ScopedUpdateHold hold;
                highlighter.RestoreBackground();
                ++scrollPos;
                // The reverse of scrolling up: the rows from the second on move to the top and
                // only the bottom one is drawn.
                BlitPictureRect(*list, Rect{0, kRaceInfoRowHeight, kRaceInfoListRect.w, kRaceInfoRowHeight * (kRaceInfoRows - 1)}, 0, 0);
                DrawRow(kRaceInfoRows - 1);
                scrollBar.position = scrollPos;
            }
            return;
        case kScrollThumbMovedV:
        // The bar's own position is limited to the last full page before it is used.
        case kRaceInfoThumbReleased: ScrollTo(std::min(scrollBar.position, lastPos)); return;
        case kScrollPageUp:
            ScrollTo(scrollPos > static_cast<uint32_t>(kRaceInfoRows) ? scrollPos - kRaceInfoRows : 0);
            // The scroll is done, so the code is overwritten and the event no longer reads as a
            // page command.
            event.code = 0xFFFF;
            return;
        case kScrollPageDown:
            ScrollTo(RaceInfoPageDown(scrollPos, count));
            event.code = 0xFFFF;
            return;
        default: {
            if (!list || !RaceInfoRowsBrowse(mode) || cancelled) return;
            // The click acts where it fell: the highlight is brought there first, as a tap comes
            // before any tick has followed the pointer. A click on the rows comes in the row
            // list's coordinates; any other falls on no row.
            const int32_t row = event.code == list->id ? RowAt(AddPoints(event.pos, list->place)) : -1;
            HoverRow(row);
            if (row < 0) return;
            // Waits until the button is let go, so that the same press is not still down when the
            // browser opens.
            WaitForRelease(screenId);
            BrowseListedHorses(row);
            return;
        }
    }
}

// Returns 0 when no scroll bar is attached and 1 otherwise, even if the setting allows no
// movement.
int RaceInfoWindow::OnWheel(InputEvent& event) {
    if (!IsScrollBarAttached(*this, scrollBar)) return 0;
    const uint32_t lines = RaceInfoWheelLines(g_App.WheelScrollLines);
    if (lines == 0) return 1;
    const uint32_t a = static_cast<uint32_t>(std::abs(static_cast<int32_t>(event.wheel))) * lines;
    const uint32_t last = count > static_cast<uint32_t>(kRaceInfoRows) ? count - kRaceInfoRows : 0;
    // A negative wheel value moves down the list. The positions are unsigned, so the way up
    // compares first: from position 4, a step of 6 gives 0 instead of wrapping round.
    const uint32_t to = event.wheel < 0 ? std::min(scrollPos + a, last) : (scrollPos > a ? scrollPos - a : 0);
    ScrollTo(to);
    return 1;
}

// Shows the window and returns once its modal loop has ended, with true only for a modal result of
// 0. Hide runs while the object still exists, and its destructor then frees whatever is left.
bool RunRaceInfoWindow(uint16_t code, int32_t mode, uint32_t horse) {
    auto window = std::make_unique<RaceInfoWindow>();
    window->Build(code, mode, horse);
    const int32_t result = RunModal(g_MainWindowId);
    window->Hide();
    return result == 0;
}

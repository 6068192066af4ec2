// The hall of fame's statue room and the honoured horse's profile.
#include "info/hall_of_fame_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "info/dialogue.h"
#include "info/info_window.h"
#include "info/info_windows.h"
#include "info/record_windows.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

// Shows a room of small statues, one for each honoured horse, under a sliding panel that enlarges
// the statue pointed at, and a profile of one horse with its scrolling race list. The room's
// painting, the hover frames and the click test all take their positions from one table, so they
// cannot drift apart. A click turns the statue's slot number into a profile request for the
// dialogue. The windows keep a slot index and read the honour record again whenever they draw.
// Button handlers do not close anything themselves: they set a modal global, and the Run functions
// hide the window once RunModal returns.
constexpr uint16_t kHallScreenId = 240, kStatuePanelId = 241, kProfileId = 243, kCareerListId = 244;
constexpr uint16_t kHallWhite = 0x7FFF, kHallEdge = 0x0421;
constexpr uint16_t kProfileBlend = 0x0842;
constexpr uint16_t kCareerInk = 0x0421, kSundayInk = 0x4843, kSaturdayInk = 0x0CF1;
constexpr uint16_t kTurfInk = 0x1961, kDirtInk = 0x4520;
constexpr int32_t kRoomKey = 0, kProfileTitleKey = 66;
constexpr Point kLargeStatueAt{312, 264};
constexpr int32_t kCareerRowHeight = 24, kCareerFirstRowY = 60;
constexpr uint32_t kShownMostly = 99;
constexpr uint32_t kHallOfFamePlayerOwner = 56;
constexpr uint32_t kRaceJockeyBytes = 10, kFameRaceNameBytes = 14;
constexpr uint32_t kSaturday = 0, kSunday = 1;
constexpr uint32_t kNoRaceTime = 255;

// A stretch of statues in one row: numbers first to last, both included, stand 64 pixels apart,
// starting from x at height y.
struct StatueRun {
    uint32_t first, last;
    int32_t x, y;
};
// The runs cover 0 to 29 without gap or overlap, which the search in StatuePlace relies on. The
// rows at y 80 and 144 are each split in two, leaving the middle of the room open from x 328 to
// 472 and from 264 to 536.
constexpr StatueRun kStatueRuns[] = {
    {0, 11, 24, 16}, {12, 16, 24, 80}, {17, 21, 472, 80}, {22, 25, 24, 144}, {26, 29, 536, 144},
};
// Small and large statue pictures by material.
constexpr int32_t kSmallStatues[5] = {555, 557, 553, 551, 549};
// Both tables use the same material index, so an entry added or moved in one needs the same change
// in the other.
constexpr int32_t kLargeStatues[5] = {554, 556, 552, 550, 548};

// A width of 2 in the format is a minimum and not a limit, so the cap is what keeps a total to two
// digits: 120 starts are printed as 99.
uint32_t Capped(uint32_t n) { return std::min(n, kShownMostly); }

// A name centred on x 400, eight pixels to a two-byte character.
void DrawCentred(Panel& panel, int32_t y, const char* text) {
    // Half the text's width is taken as four pixels a byte, which makes a byte eight pixels wide.
    // A name of five two-byte characters has ten bytes and starts at 400 - 40 = 360.
    const int32_t x = 400 - 4 * static_cast<int32_t>(std::strlen(text));
    DrawEdgedShadowText(panel, x, y, text, kHallWhite, kHallEdge);
}

}  // namespace

// Statue 18 is the second of the run 17 to 21, so it stands at x 472 + 64 = 536, y 80. A number in
// no run gives an empty rectangle.
Rect StatuePlace(uint32_t statue) {
    for (const StatueRun& r : kStatueRuns)
        if (statue >= r.first && statue <= r.last)
            return Rect{r.x + 64 * static_cast<int32_t>(statue - r.first), r.y, 48, 48};
    return Rect{0, 0, 0, 0};
}

// Seven pixels are added on each side of the 48-pixel place. Statues stand 64 pixels apart both
// ways, so the 62-pixel frames never overlap and a point lies in one frame at most.
Rect StatueHoverFrame(uint32_t statue) {
    const Rect p = StatuePlace(statue);
    // An empty place must stay empty: enlarged, it would become a frame at -7, -7 that catches the
    // pointer in the screen's top left corner.
    if (p.IsEmpty()) return p;
    return Rect{p.x - 7, p.y - 7, 62, 62};
}

uint32_t FindStatueAt(Point at) {
    for (uint32_t i = 0; i < kHonourSlots; ++i)
        if (PointInRect(at, StatuePlace(i))) return i;
    return kNoStatue;
}

// Pointing uses these wider frames, while a click has to land on the 48-pixel place itself, so a
// statue can be shown large by a pointer that is still just outside its clickable square.
uint32_t FindStatueFrameAt(Point at) {
    for (uint32_t i = 0; i < kHonourSlots; ++i)
        if (PointInRect(at, StatueHoverFrame(i))) return i;
    return kNoStatue;
}

// A material above 4 takes the last entry instead of reading past the table, so 9 gives picture
// 549 here and 548 for the large statue.
int32_t SmallStatuePicture(uint32_t material) { return kSmallStatues[std::min<uint32_t>(material, 4)]; }
int32_t LargeStatuePicture(uint32_t material) { return kLargeStatues[std::min<uint32_t>(material, 4)]; }

uint32_t CountHonourCareerEntries(uint32_t r) {
    // The counts come from a save: their sum is kept to the entries a record holds.
    const uint64_t sum = static_cast<uint64_t>(GetHonourFirsts(r)) + GetHonourSeconds(r) + GetHonourThirds(r) +
                         GetHonourUnplaced(r);
    // The sum is built in 64 bits so that large counts cannot wrap round to a small number before
    // the limit is applied.
    return static_cast<uint32_t>(std::min<uint64_t>(sum, kHonourCareerEntries));
}

void FormatHonourStartsAndWins(uint32_t r, char* out, size_t size) {
    FormatString(out, size, "%2d戦%2d勝", static_cast<int32_t>(Capped(GetHonourStarts(r))),
                 static_cast<int32_t>(Capped(GetHonourFirsts(r))));
}

void FormatHonourPlacings(uint32_t r, char* out, size_t size) {
    FormatString(out, size, "%2d － %2d － %2d － %2d", static_cast<int32_t>(Capped(GetHonourFirsts(r))),
                 static_cast<int32_t>(Capped(GetHonourSeconds(r))), static_cast<int32_t>(Capped(GetHonourThirds(r))),
                 static_cast<int32_t>(Capped(GetHonourUnplaced(r))));
}

void FormatHonourJockey(uint32_t r, char* out, size_t size) {
    const char* jockey = GetHonourJockeyName(r);
    if (jockey[0] == '\0')
        FormatString(out, size, "%s", "－－－－－－－－");
    else
        FormatString(out, size, "%s騎手", jockey);
}

// ---- The statue room ---------------------------------------------------------------------------------------

HallOfFameWindow::~HallOfFameWindow() { Hide(); }

void HallOfFameWindow::Show() {
    // A second Show while the room is up would make another panel and lose the pointer to the
    // first, which this window has to delete.
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kHallScreenId, 0xA080, 0, 0, 800, 600, 0xFFFF);
    Widget::Show();
    ScopedUpdateHold hold;
    content = new HallOfFameStatuePanel;
    content->Show();
}

void HallOfFameWindow::Hide() {
    Widget* panel = content;
    HideAndDeleteContent(this, panel);
    // RunHallOfFameWindow hides the window and the destructor then hides it again; clearing the
    // pointer keeps the second call from handing on a deleted panel.
    content = nullptr;
}

void HallOfFameWindow::Paint() {
    ScopedUpdateHold hold;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kRoomKey, 0, 0, kRasterCopy, *this);
    for (uint32_t i = 0; i < kHonourSlots; ++i) {
        // An unused slot is skipped, so its place shows just the room picture.
        if (!IsHonourSlotUsed(i)) continue;
        const Rect p = StatuePlace(i);
        DrawPicture(g_PackPictureCache, SmallStatuePicture(GetHonourStatue(i)), p.x, p.y, kRasterCopyNonZero, *this, 1);
    }
}

HallOfFameStatuePanel::~HallOfFameStatuePanel() { Hide(); }

void HallOfFameStatuePanel::Show() {
    // ShowWindowSliding shows the panel through this same method. With sliding_ set, that inner
    // call goes directly to Widget::Show and does not create the window and its button a second
    // time.
    if (sliding_) {
        Widget::Show();
        return;
    }
    if (flags & kWidgetShown) return;
    hovered = 0;
    Create(g_MainWindowId, kStatuePanelId, 0xA080, 0, 0, 800, 600, 0xFFFF);
    closeButton = new ScreenButton(3, 714, 1);
    AddChild(closeButton);
    sliding_ = true;
    ShowWindowSliding(*this, 1);
    sliding_ = false;
}

void HallOfFameStatuePanel::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    // The button is freed even when the panel is no longer shown. Its region is a member, so it
    // has to be released before the delete, and the cleared pointer lets the destructor call Hide
    // again.
    if (closeButton) {
        RemoveChild(closeButton);
        g_Display.ReleaseRegion(&closeButton->region);
        delete closeButton;
        closeButton = nullptr;
    }
}

void HallOfFameStatuePanel::DrawHoveredName() {
    // kNoStatue is 0xFFFF and so fails the range test, which means that no name is drawn once the
    // pointer has left the statues.
    if (hovered >= kHonourSlots || !IsHonourSlotUsed(hovered)) return;
    DrawCentred(*this, 468, GetHonourHorseName(hovered));
    if (HasHonourTitle(hovered)) DrawCentred(*this, 492, GetHonourTitleName(hovered));
}

void HallOfFameStatuePanel::Paint() {
    ScopedUpdateHold hold;
    if (IsHonourSlotUsed(0)) {
        DrawPicture(g_PackPictureCache, LargeStatuePicture(GetHonourStatue(0)), kLargeStatueAt.x, kLargeStatueAt.y,
                    kRasterCopyNonZero, *this, 1);
        DrawHoveredName();
    }
    if (closeButton) closeButton->Redraw();
}

void HallOfFameStatuePanel::HoverStatue(uint32_t a) {
    if (a >= kHonourSlots) return;
    // This has to be set before DrawHoveredName runs, since that method reads the slot from
    // hovered and not from a parameter.
    hovered = a;
    ScopedUpdateHold hold;
    // The first box spans all three statue rows, the lowest of which ends at y 192, and so removes
    // the previous frame wherever it was. The second reaches from 232, 196 to 577, 535 and takes
    // in the large statue and both text lines at y 468 and 492.
    DrawBox(0, 0, 800, 196, 0, kRasterCopy, 0);
    DrawBox(232, 196, 345, 339, 0, kRasterCopy, 0);
    const Rect p = StatuePlace(a);
    // The frame is drawn round the 48-pixel place, not the hover frame. An unused slot gets this
    // frame too, but no large statue and no name.
    DrawBox(p.x, p.y, p.w, p.h, 1, kRasterCopy, kHallWhite);
    if (IsHonourSlotUsed(a))
        DrawPicture(g_PackPictureCache, LargeStatuePicture(GetHonourStatue(a)), kLargeStatueAt.x, kLargeStatueAt.y,
                    kRasterCopyNonZero, *this, 1);
    DrawHoveredName();
}

void HallOfFameStatuePanel::OnTick(InputEvent& event) {
    const uint32_t a = FindStatueFrameAt(event.pos);
    if (a == kNoStatue) {
        // The last statue pointed at stays framed and shown.
        if (hovered != kNoStatue) HoverStatue(hovered);
        // Clearing hovered limits the redraw above to the one tick on which the pointer leaves,
        // and lets a return to the same statue count as a change and draw it again.
        hovered = kNoStatue;
        TickChildren(*this, event);
        return;
    }
    // Without this test the panel would be wiped and redrawn on every tick while the pointer rests
    // on a statue.
    if (a == hovered) return;
    HoverStatue(a);
}

void HallOfFameStatuePanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kHallCloseCommand) {
        g_ModalEndFlag = 1;
        return;
    }
    // The statue is looked up from the position in the click event before the wait, so moving the
    // pointer with the button held does not change which profile opens.
    const uint32_t statue = FindStatueAt(event.pos);
    WaitForRelease(g_MainWindowId);
    if (statue == kNoStatue || !IsHonourSlotUsed(statue)) return;
    InfoRequest profile;
    profile.kind = InfoWindow::HallOfFameProfile;
    profile.id = statue;
    // Just the close button is asked for, so a profile opened from the room has no choose button.
    profile.flags = kProfileCloseButton;
    GetDialogue().Browse(profile);
}

void RunHallOfFameWindow() {
    HallOfFameWindow window;
    window.Show();
    RunModal(g_MainWindowId);
    window.Hide();
}

// ---- The career list ---------------------------------------------------------------------------------------

HallOfFameCareerList::~HallOfFameCareerList() { Release(); }

void HallOfFameCareerList::SetEntries(uint32_t r, uint32_t n) {
    n = std::min(n, kHonourCareerEntries);
    // The list can be given another record: the bar is attached for more than seven entries and
    // detached again when a shorter list follows, and the view goes back to the first entry.
    if (n > kCareerVisibleRows) {
        if (!HasBar()) bar.ConnectVertical();
        AttachScrollBar(*this, bar, Rect{600, 28, 16, 196}, n, kCareerVisibleRows);
    } else if (HasBar()) {
        DetachScrollBar(*this, bar);
    }
    count = n;
    record = r;
    first = 0;
}

void HallOfFameCareerList::Release() {
    // The bar is a member and is destroyed with the list, so it must leave the list's children
    // first. HasBar makes a repeated call harmless, as when the profile releases the list and the
    // destructor does so again.
    if (HasBar()) DetachScrollBar(*this, bar);
    count = 0;
    first = 0;
}

// The record supplies the race code, year, popularity, finish, time offset and jockey. The other
// columns are worked out from the code, so they follow the current race and course tables.
void HallOfFameCareerList::DrawRow(uint32_t entry, int32_t y) {
    const auto code = static_cast<uint16_t>(GetHonourRaceCode(record, entry));
    const uint32_t race = GetRaceIndexFromCode(code);
    const bool other = IsOtherCircuitCode(code) != 0;
    const uint32_t course = GetRaceCodeRacecourse(code);
    char text[64];
    // The text colour stays in force for later drawing, so put sets it for each column, and the
    // two DrawTextFitAt calls need their own SetTextColor before them.
    auto put = [&](int32_t x, const char* t, uint16_t colour) {
        SetTextColor(4, colour, 0);
        DrawTextAt(x, y, t);
    };
    FormatString(text, "%02d", static_cast<int32_t>(GetHonourRaceYear(record, entry) % 100));
    put(20, text, kCareerInk);
    uint32_t month = 0, week = 0;
    // Month and week are counted from 0 here and shown from 1, so 4 and 0 appear as 5 and 1.
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
    FormatString(text, "%y", static_cast<int32_t>(month + 1));
    put(44, text, kCareerInk);
    FormatString(text, "%y", static_cast<int32_t>(week + 1));
    put(68, text, kCareerInk);
    // Races of the other circuit get dashes for the weekday and race number, and the course's
    // country in place of the track name.
    if (other) {
        put(92, "－", kCareerInk);
        put(116, GetCountryShortName(static_cast<int32_t>(GetRacecourseCountry(course))), kCareerInk);
        put(172, "－", kCareerInk);
    } else {
        const uint32_t day = GetCodeDay(code);
        put(92, GetWeekdayName(static_cast<int32_t>(day)),
            day == kSunday ? kSundayInk : day == kSaturday ? kSaturdayInk : kCareerInk);
        put(116, GetTrackName(course), kCareerInk);
        FormatString(text, "%y", static_cast<int32_t>(GetCodeRaceNumber(code) + 1));
        put(172, text, kCareerInk);
    }
    SetTextColor(4, GetRaceClassColour(race), 0);
    DrawTextFitAt(196, y, GetRaceName(race), kFameRaceNameBytes);
    put(316, GetRaceClassShortName(race), kCareerInk);
    FormatString(text, "%y", static_cast<int32_t>(GetHonourRacePopularity(record, entry)));
    put(356, text, kCareerInk);
    const uint32_t place = GetHonourRaceFinish(record, entry);
    FormatString(text, "%y", static_cast<int32_t>(place));
    // First place takes colour 0 and second colour 1. A finish of 0 would wrap to a huge index
    // when 1 is subtracted, so it is given colour 3, the same as fourth place.
    put(380, text, GetKindColour(place > 0 ? place - 1 : 3));
    const bool turf = IsTurfRace(race) != 0;
    FormatString(text, "%s%d", GetRaceSurfaceName(race), static_cast<int32_t>(GetRaceDistance(race)));
    put(404, text, turf ? kTurfInk : kDirtInk);
    // The record stores how far the time lies above the standard for this course, surface and
    // distance, not the time itself. With a standard of 1000 and an offset of 12, the value split
    // for printing is 1012. Dashes appear if the offset is the 255 mark or there is no standard.
    const uint32_t offset = GetHonourRaceTimeOffset(record, entry);
    uint8_t standard[3] = {};
    const uint32_t base = GetStandardTime(course, GetRaceSurface(race), GetRaceDistanceIndex(race), standard);
    if (offset == kNoRaceTime || base == kNoStandardTime) {
        put(460, "-.--.-", kCareerInk);
    } else {
        uint8_t time[3] = {};
        SplitRaceTime(base + offset, time);
        FormatString(text, "%01d.%02d.%d", time[0], time[1], time[2]);
        put(460, text, kCareerInk);
    }
    SetTextColor(4, kCareerInk, 0);
    DrawTextFitAt(516, y, GetHonourRaceJockeyName(record, entry), kRaceJockeyBytes);
}

void HallOfFameCareerList::Paint() {
    ScopedUpdateHold hold;
    // The box ends at x 600, where the scroll bar begins, so repainting the rows leaves the bar
    // alone. The seventh row starts at 60 + 6 × 24 = 204 and still fits the height of 240.
    DrawBox(0, 0, 600, 240, 0, kRasterCopy, 0);
    const uint32_t rows = std::min(kCareerVisibleRows, count);
    for (uint32_t r = 0; r < rows && first + r < count; ++r)
        DrawRow(first + r, kCareerFirstRowY + kCareerRowHeight * static_cast<int32_t>(r));
}

void HallOfFameCareerList::MoveTo(uint32_t newFirst) {
    // Callers may ask for too much. With 18 entries the last allowed start is 11, so a page down
    // from 7 asks for 14 and gets 11.
    newFirst = std::min(newFirst, LastFirst());
    if (newFirst == first) return;
    ScopedUpdateHold hold;
    first = newFirst;
    Paint();
    if (HasBar()) {
        // Line, page and wheel moves do not come from the thumb, so the new position is written
        // back to keep the bar in step with the rows.
        bar.position = first;
        bar.Redraw();
    }
}

void HallOfFameCareerList::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kScrollLineUp:
            if (first > 0) MoveTo(first - 1);
            return;
        case kScrollLineDown:
            if (first + kCareerVisibleRows < count) MoveTo(first + 1);
            return;
        // The comparison comes first because first is unsigned: from entry 3 a plain subtraction
        // of 7 would wrap, and MoveTo would then jump to the end.
        case kScrollPageUp: MoveTo(first > kCareerVisibleRows ? first - kCareerVisibleRows : 0); return;
        case kScrollPageDown: MoveTo(first + kCareerVisibleRows); return;
        case kScrollThumbMovedV:
        case 57353: MoveTo(bar.position); return;
        default: return;
    }
}

int HallOfFameCareerList::OnWheel(InputEvent& event) {
    // Up to six entries leave the wheel unhandled. Seven entries accept it but cannot move, as
    // LastFirst is 0.
    if (count <= kCareerVisibleRows - 1 || !Widget::OnWheel(event)) return 0;
    const int32_t notch = std::abs(g_App.WheelScrollLines);
    if (notch == 0) return 1;
    // A setting above six lines moves a full page of seven rows for each step. At 3 lines, a wheel
    // value of -2 moves 6 entries down.
    const uint32_t perNotch = notch > 6 ? kCareerVisibleRows : static_cast<uint32_t>(notch);
    const uint32_t n = static_cast<uint32_t>(std::abs(static_cast<int32_t>(event.wheel))) * perNotch;
    MoveTo(event.wheel < 0 ? first + n : (first > n ? first - n : 0));
    return 1;
}

// ---- The profile -------------------------------------------------------------------------------------------

HallOfFameProfile::~HallOfFameProfile() { Hide(); }

void HallOfFameProfile::Build(uint32_t r, uint32_t f) {
    // The record index comes first and the slide last, because painting reads the record and the
    // buttons and list should already be children when the window appears.
    record = ToHonourIndex(r);
    flagWord = f;
    Create(g_MainWindowId, kProfileId, 0xA0A8, 0, 0, 800, 600, 0xFFFF);
    blendColour = kProfileBlend;
    if (flagWord & kProfileCloseButton) {
        closeButton = new ScreenButton(3, 714, 1);
        AddChild(closeButton);
    }
    if (flagWord & kProfileChooseButton) {
        chooseButton = new ScreenButton(5, 638, 1);
        AddChild(chooseButton);
    }
    careerList = new HallOfFameCareerList;
    careerList->Create(g_MainWindowId, kCareerListId, 0x8080, 72, 316, 632, 240, 0);
    AddChild(careerList);
    entries = CountHonourCareerEntries(record);
    careerList->SetEntries(record, entries);
    ShowWindowSliding(*this, 0);
}

void HallOfFameProfile::Hide() {
    // A true result ends this call before anything is freed. The teardown below clears each
    // pointer, so the destructor's later Hide finds nothing left to delete.
    if (HideSlidingOnce(*this, sliding_)) return;
    for (ScreenButton** b : {&closeButton, &chooseButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        g_Display.ReleaseRegion(&(*b)->region);
        delete *b;
        *b = nullptr;
    }
    if (careerList) {
        RemoveChild(careerList);
        // The list leaves the profile's children first and then drops its own scroll bar, so that
        // neither parent is left pointing to a deleted widget.
        careerList->Release();
        careerList->Delete(1);
        careerList = nullptr;
    }
}

void HallOfFameProfile::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kHallCloseCommand) g_ModalEndFlag = 1;
    if (event.code == kProfileChooseCommand) g_ModalResult = kProfileChosen;
}

int HallOfFameProfile::OnRightButton(InputEvent&) {
    g_ModalResult = kInfoLeft;
    return 1;
}

void HallOfFameProfile::OnTick(InputEvent& event) {
    TickChildren(*this, event);
    // The name is drawn again on each tick at the position Paint uses, so the two calls have to be
    // moved together.
    DrawShinyHorseName(*this, 36, 12, GetHonourHorseName(record));
}

void HallOfFameProfile::Paint() {
    ScopedUpdateHold hold;
    const uint32_t h = record;
    // Later drawing covers earlier drawing, so the background and pictures come first and the
    // texts that lie on them follow.
    DrawBox(0, 0, 800, 600, 0, kRasterCopy, kProfileBlend);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kProfileTitleKey, 8, 8, kRasterCopyNonZero, *this);
    DrawPicture(g_PackPictureCache, 1666, 360, 4, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, 1693, 16, 48, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, 1694, 64, 236, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, 1701, 72, 316, kRasterCopyNonZero, *this, 1);
    DrawHonourHorsePicture(*this, 500, 24, h, 0);
    DrawHonourHorseFigure(*this, 388, 64, h);
    DrawPicture(g_PackPictureCache, 1665, 8, 4, kRasterCopyNonZero, *this, 1);
    DrawShinyHorseName(*this, 36, 12, GetHonourHorseName(h));
    DrawPicture(g_PackPictureCache, GetHonourHorseSex(h) == 0 ? 5659 : 5660, 420, 16, kRasterCopyNonZero, *this, 1);
    DrawCoatIcon(*this, 460, 16, GetHonourCoatColour(h));
    char text[96];
    FormatHonourStartsAndWins(h, text, sizeof text);
    DrawLargeDigits(*this, 32, 56, text);
    // The owner is a fixed entry of the owner table, not part of the honour record, so every
    // profile shows the same owner.
    FormatString(text, "%s氏", GetOwnerName(kHallOfFamePlayerOwner));
    DrawEdgedShadowText(*this, 112, 84, text, kHallWhite, kHallEdge);
    FormatString(text, "%s%s", GetHonourBreederName(h),
                 GetRanchSuffixName(static_cast<int32_t>(GetHonourRanchSuffix(h))));
    DrawEdgedShadowText(*this, 112, 108, text, kHallWhite, kHallEdge);
    FormatHonourJockey(h, text, sizeof text);
    DrawEdgedShadowText(*this, 112, 132, text, kHallWhite, kHallEdge);
    // The record gives a trainer index; the name and stable come from the trainer table as it
    // stands when the profile is drawn.
    const uint32_t trainer = GetHonourTrainer(h);
    FormatString(text, "%s・%s厩舎", GetStableLocationName(static_cast<int32_t>(GetTrainerStableLocation(trainer))),
                 GetTrainerFullName(trainer));
    DrawEdgedShadowText(*this, 112, 156, text, kHallWhite, kHallEdge);
    DrawMoney(*this, 112, 180, 96, GetHonourPrizeTotal(h));
    FormatHonourPlacings(h, text, sizeof text);
    DrawSignedDigits(*this, 112, 204, text);
    FormatString(text, "%s系", GetHonourLineName(h));
    DrawEdgedTextSized(*this, 80, 248, text, 18, kHallWhite, kHallEdge);
    DrawEdgedTextSized(*this, 112, 272, GetHonourSireName(h), 18, kHallWhite, kHallEdge);
    DrawEdgedTextSized(*this, 112, 296, GetHonourDamName(h), 18, kHallWhite, kHallEdge);
}

// Blocks until the profile is left and returns the modal result, which is kProfileChosen after the
// choose button and kInfoLeft after a right click.
int32_t RunHallOfFameProfile(uint32_t r, uint32_t f) {
    HallOfFameProfile profile;
    profile.Build(r, f);
    const int32_t result = RunModal(g_MainWindowId);
    profile.Hide();
    return result;
}

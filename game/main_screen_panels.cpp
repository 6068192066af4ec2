// The sliding panels of the ranch main screen.
#include "game/main_screen_panels.h"

#include <cstring>
#include <map>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "game/explanations.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/paint_memo.h"
#include "magazine/weekly_magazine.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// The wait after each picture of a lever or news icon animation, passed to WaitFrames. Three
// pictures therefore take nine frames in all.
constexpr int32_t kLeverFrameGap = 3;

// A sprite button that plays its own sound, waiting for it, before its press animation.
class SoundSpriteButton : public SpriteButton {
public:
    SoundSpriteButton(uint16_t id, const Rect& rect, const int32_t* frames, int32_t hover, int sound)
        : SpriteButton(id, rect, Rect{0, 0, rect.w, rect.h}, 0xFFFF, 0, frames, hover, kButtonHoverByImage),
          sound_(sound) {}

    // A click on a part the mask leaves out returns 0, as not handled. The sound comes before the
    // animation, so the press is heard first and then seen.
    int OnLeftButton(InputEvent& event) override {
        if (!HitTestMask(event)) return 0;
        PlaySoundEffect(sound_, 1);
        PlayButtonAnimation();
        return 1;
    }

private:
    int sound_;
};

// The pointer in a widget's own coordinates, and whether it lies on an opaque pixel of its image.
bool IsPointerOnImage(Widget& w, const Rect& within) {
    Screen* s = w.GetScreen();
    // Without a screen there is no pointer position, and without pixels nothing to test, so both
    // count as not on the image.
    if (!s || !w.region.pixels) return false;
    Point c = s->GetClientCursorPos();
    Rect r = w.GetWindowRect();
    Point p{c.x - r.x, c.y - r.y};
    if (!PointInRect(p, within)) return false;
    const DisplayRegion& img = w.region;
    // `within` may reach past the image, so the image's own bounds are checked as well. ImagePixel
    // would otherwise be asked for a pixel outside the buffer.
    if (p.x < 0 || p.y < 0 || p.x >= img.imageW || p.y >= img.imageH) return false;
    return *ImagePixel(img.pixels, img.imageW, img.imageH, img.rowDirection, p.x, p.y) != 0;
}

// Three of the arguments are points and easily swapped. The field names do not fit every user:
// Drawer::Setup puts the open place in hiddenA and the shut one, with its lever strip still
// showing, in shown.
DialogPositions Positions(Point a, Point shown, Point b, int32_t stepA, int32_t stepB, int32_t raise) {
    DialogPositions p;
    p.hiddenA = a;
    p.shown = shown;
    p.hiddenB = b;
    p.stepA = stepA;
    p.stepB = stepB;
    p.raise = raise;
    return p;
}

// One sprite button of a panel's table; frames hold the resting picture first.
struct ButtonLook {
    // The code a click reports. The list codes 512-521 and visit codes 768-771 are the ones
    // RunMainScreenList and RunMainScreenVisitList take, so the tables must stay in step with
    // those functions.
    uint16_t code;
    Rect rect;
    uint32_t month, week;   // available from this date on; kAlways: always
    // Ends with kFrameListEnd. The longest list here, from DRAWER_FRAMES, takes 13 of the 14
    // places: two resting pictures, ten pressed ones and the end mark.
    int32_t frames[14];
    int32_t hover;
};
// Stored in the month field, where IsAvailable tests for it before any date is compared.
constexpr uint32_t kAlways = 0xFFFF;

// The list and visit drawers' buttons: rows of 40 pixels in columns at x 16 and 104 below the
// drawer's name, all left of the command column's panel that covers their right-hand part.
constexpr int32_t kDrawerButtonW = 86, kDrawerButtonH = 38, kDrawerRowPitch = 40, kDrawerTop = 20;
constexpr int32_t kDrawerColumnX[2] = {16, 104};
constexpr int32_t kDrawerShade = 3262;

// Column 1, row 4 gives x 104 and y 20 + 4 * 40 = 180. The pitch of 40 leaves 2 pixels between
// rows, and the columns, 88 apart and 86 wide, leave 2 as well.
constexpr Rect DrawerButtonRect(int32_t column, int32_t row) {
    return Rect{kDrawerColumnX[column], kDrawerTop + row * kDrawerRowPitch, kDrawerButtonW, kDrawerButtonH};
}

// The press animation: the resting picture, ten frames of the pressed one, the resting one again.
#define DRAWER_FRAMES(rest, pressed)                                                                               \
    {                                                                                                              \
        rest, pressed, pressed, pressed, pressed, pressed, pressed, pressed, pressed, pressed, pressed, rest,      \
            kFrameListEnd                                                                                          \
    }

const ButtonLook kListButtons[] = {
    {512, DrawerButtonRect(0, 0), 1, 0, DRAWER_FRAMES(3220, 3240), 3230},
    {513, DrawerButtonRect(0, 1), 1, 0, DRAWER_FRAMES(3221, 3241), 3231},
    {514, DrawerButtonRect(0, 2), 1, 0, DRAWER_FRAMES(3222, 3242), 3232},
    {515, DrawerButtonRect(0, 3), 1, 0, DRAWER_FRAMES(3223, 3243), 3233},
    {516, DrawerButtonRect(0, 4), 1, 0, DRAWER_FRAMES(3224, 3244), 3234},
    {517, DrawerButtonRect(1, 0), 0, 2, DRAWER_FRAMES(3225, 3245), 3235},
    {518, DrawerButtonRect(1, 1), 1, 0, DRAWER_FRAMES(3226, 3246), 3236},
    {519, DrawerButtonRect(1, 2), 1, 0, DRAWER_FRAMES(3227, 3247), 3237},
    {520, DrawerButtonRect(1, 3), 0, 2, DRAWER_FRAMES(3228, 3248), 3238},
    {521, DrawerButtonRect(1, 4), 1, 0, DRAWER_FRAMES(3229, 3249), 3239},
};

const ButtonLook kVisitButtons[] = {
    {768, DrawerButtonRect(0, 0), 1, 0, DRAWER_FRAMES(3250, 3258), 3254},
    {769, DrawerButtonRect(0, 1), 0, 0, DRAWER_FRAMES(3251, 3259), 3255},
    {770, DrawerButtonRect(0, 2), 0, 1, DRAWER_FRAMES(3252, 3260), 3256},
    {771, DrawerButtonRect(0, 3), 0, 2, DRAWER_FRAMES(3253, 3261), 3257},
};
#undef DRAWER_FRAMES

// Unlike the drawer lists, these end on a pressed picture without going back to the resting one.
// SystemDrawer::OnSlideDone redraws the faces for that reason.
const ButtonLook kSystemButtons[] = {
    {1536, {13, 93, 56, 56}, kAlways, 0, {3759, 3651, 3652, 3653, 3654, 3655, kFrameListEnd}, 3801},
    {1537, {69, 93, 56, 56}, kAlways, 0, {3758, 3646, 3647, 3648, 3649, 3650, kFrameListEnd}, 3800},
    {1538, {13, 149, 56, 56}, 1, 1, {3761, 3661, 3662, 3663, 3664, 3665, kFrameListEnd}, 3803},
    {1539, {69, 149, 56, 56}, 5, 3, {3760, 3656, 3657, 3658, 3659, 3660, kFrameListEnd}, 3802},
};

struct CommandLook {
    Rect rect;
    uint32_t month, week;
    // Runs from the resting picture to the latched one, and `release` runs back: 3358 to 3351,
    // then 3351 to 3358 for the first button. Seven pictures and the end mark fill all eight
    // places, so a longer animation needs a larger array.
    int32_t latch[8];
    int32_t release[8];
    int32_t hover, hoverLatched;
};
// The position in this table is the button's index. ButtonPanel adds it to kCommandLists to form
// the code, so the rows must follow the order of the command codes.
const CommandLook kCommandButtons[3] = {
    {{23, 30, 64, 56}, 0, 2, {3358, 3281, 3282, 3283, 3284, 3285, 3351, kFrameListEnd},
     {3351, 3286, 3287, 3288, 3289, 3290, 3358, kFrameListEnd}, 3365, 3366},
    {{23, 86, 64, 56}, 0, 0, {3359, 3291, 3292, 3293, 3294, 3295, 3352, kFrameListEnd},
     {3352, 3296, 3297, 3298, 3299, 3300, 3359, kFrameListEnd}, 3367, 3368},
    {{23, 142, 64, 56}, 0, 1, {3360, 3301, 3302, 3303, 3304, 3305, 3353, kFrameListEnd},
     {3353, 3306, 3307, 3308, 3309, 3310, 3360, kFrameListEnd}, 3369, 3370},
};
constexpr int32_t kEventNoticeFrames[] = {3464, 3465, 3466, 3467, 3468, 3469, 3470, kFrameListEnd};
constexpr int32_t kEndTurnFrames[] = {3768, 3696, 3697, 3698, 3699, 3700, kFrameListEnd};
constexpr int32_t kCloseDrawerFrames[] = {3769, 3701, 3702, 3703, 3704, 3705, kFrameListEnd};

// An always available button skips the date check, and its week is not looked at.
bool IsAvailable(uint32_t month, uint32_t week) { return month == kAlways || IsDateReached(month, week); }

}  // namespace

// ---- Rules -------------------------------------------------------------------------------------------

std::vector<StatusText> ComposeStatusTexts(uint32_t year, uint32_t month, uint32_t week, uint32_t funds) {
    std::vector<StatusText> out;
    auto add = [&out](int32_t x, int32_t y, const char* format, uint32_t value) {
        StatusText t{x, y, {}};
        FormatString(t.text, format, value);
        out.push_back(t);
    };
    // Years count from 0, so year 0 shows as 1. The remainder starts the display again at 1 for
    // year 10000.
    add(14, 10, "%4w年目", year % 10000 + 1);
    // The format is chosen for the displayed month, which is one above the stored one, so both
    // arguments need the same + 1.
    add(110, 10, PlateMonthFormat(month + 1), month + 1);
    add(158, 10, "%w週", week + 1);
    // Funds are in 万, with 10000 万 to the 億: 12345 shows 1億 and 2345万, 20000 shows 2億 alone, and
    // 500 shows 500万 alone.
    if (funds >= kManPerOku) add(14, 34, "%4w億", funds / kManPerOku);
    // Funds of nothing show their 0 in the 万 place, so that they do not read as a blank.
    if (funds % kManPerOku != 0 || funds == 0) add(94, 34, "%4w万", funds % kManPerOku);
    // The unit is added last whatever the amount, and needs no number, so it bypasses `add`.
    StatusText yen{174, 34, {}};
    std::strcpy(yen.text, "円");
    out.push_back(yen);
    return out;
}

Point HorseCellOrigin(int32_t cell) {
    // Six cells make one age column, two across and three down, filled row by row. Cell 9 is the
    // fourth of the second column: x is 76 + 1 * 100 = 176 and y is 140 + 1 * 36 = 176.
    return Point{(cell % 2 == 0 ? 40 : 76) + (cell / 6) * 100, 140 + ((cell % 6) / 2) * 36};
}

// `ids` and `ages` run in parallel and hold `count` entries each. Horses take cells in the order
// of `ids`, so that order decides who gets a place when an age has more than six.
void AssignHorseCells(const uint16_t* ids, const uint32_t* ages, uint32_t count, uint16_t cells[kHorseCellCount]) {
    int32_t perAge[6] = {};
    // Clears all cells first, so that horses from an earlier call do not stay behind.
    for (int32_t i = 0; i < kHorseCellCount; ++i) cells[i] = kRacehorseNone;
    for (uint32_t i = 0; i < count; ++i) {
        // Only ages 2-7 have a column, and a column has six cells: other horses stay in the lists.
        if (ages[i] < 2 || ages[i] > 7) continue;
        const uint32_t column = ages[i] - 2;
        if (perAge[column] >= kHorseCellsPerAge) continue;
        // perAge is both the next free place and the number used. The third horse of age 4 goes to
        // column 2, place 2, which is cell 2 * 6 + 2 = 14.
        cells[column * kHorseCellsPerAge + perAge[column]++] = ids[i];
    }
}

int32_t ClassBadgePicture(uint32_t sex, uint32_t horseClass) {
    static const int32_t kMale[7] = {1181, 1181, 1179, 1176, 6122, 1178, 1180};
    static const int32_t kFemale[7] = {1187, 1187, 1185, 1182, 6123, 1184, 1186};
    // Classes of 7 and above share the last badge, which keeps the index inside both tables.
    const uint32_t c = horseClass < 7 ? horseClass : 6;
    // Sex 1 takes the female badges and any other value the male ones.
    return sex == 1 ? kFemale[c] : kMale[c];
}

void FormatHorseCellHint(uint32_t horse, char* out, uint32_t size) {
    const char* name = GetHorseName(horse, 0);
    // The order of the tests sets which state is shown: a horse not yet in the stable gets that
    // text even if it also counts as at pasture, and the next race is looked up just when neither
    // applies.
    if (IsHorseBeforeStable(horse)) {
        FormatString(out, size, "%s\n入厩前", name);
    } else if (IsHorseAtPasture(horse)) {
        const uint32_t weeks = GetHorseRestWeeks(horse);
        // Below four weeks the rest is given in weeks. From there on it is given in months of four
        // weeks, rounded down, so 7 weeks reads as 1カ月.
        if (weeks < 4)
            FormatString(out, size, "%s\n放牧：%y週間", name, weeks);
        else
            FormatString(out, size, "%s\n放牧：%yカ月", name, weeks / 4);
    } else {
        const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
        // A horse with no valid next race gets 未定. The check must come before the code is taken
        // apart into period, week and race index.
        if (IsRaceCodeValid(code)) {
            uint32_t month = 0, week = 0;
            WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
            // WeekToCalendar gives month and week counted from 0, hence the + 1 on both.
            FormatString(out, size, "%s\n%y月%y週%s", name, month + 1, week + 1,
                         GetRaceName(GetRaceIndexFromCode(code)));
        } else {
            FormatString(out, size, "%s\n未定", name);
        }
    }
}

// ---- Panel base --------------------------------------------------------------------------------------

MainScreenPanel::~MainScreenPanel() { Teardown(); }

// The panel owns its buttons. Each is removed as a child before it is deleted, so the window keeps
// no pointer to freed memory.
void MainScreenPanel::Teardown() {
    g_Display.ReleaseRegion(&region);
    for (SpriteButtonBase* b : buttons) {
        RemoveChild(b);
        delete b;
    }
    // Emptying the vector keeps a later call from deleting the same buttons again.
    buttons.clear();
}

// One switch shared by all panels, read at the moment Create runs. Changing it does not affect
// panels already made.
bool MainScreenPanel::leaveImagesUncleared = false;

void MainScreenPanel::Create(uint16_t number, uint16_t newFlags, int32_t x, int32_t y, int32_t w, int32_t h,
                             const DialogPositions& positions, uint16_t newOrder) {
    // This applies to the next image made, so it has to stand directly before
    // DialogWindow::Create, which must be the one to use it up.
    if (leaveImagesUncleared) g_Display.LeaveNextImageUncleared();
    DialogWindow::Create(number, newFlags, x, y, w, h, positions, newOrder);
    // Remembers how this panel's image was made, for ClearImageLeftUncleared to act on later,
    // whatever the shared switch says by then.
    imageUncleared = leaveImagesUncleared;
}

void MainScreenPanel::ClearImageLeftUncleared() {
    // Acts at most once for each uncleared image: the mark is dropped before the clearing, and a
    // panel without it returns at once.
    if (!imageUncleared) return;
    imageUncleared = false;
    Display::ClearImage(region);
}

void MainScreenPanel::AddButton(SpriteButtonBase* button) {
    // Passes ownership to the panel, so the button must come from `new` and must not be deleted
    // elsewhere while it is in the vector.
    buttons.push_back(button);
    AddChild(button);
}

void MainScreenPanel::Paint() {
    ScopedUpdateHold hold;
    PaintBackground(background, backgroundAt);
    // Has to follow the painting, since the backgrounds are taken from the finished image.
    SaveButtonBackgrounds(*this);
}

void MainScreenPanel::PaintBackground(int32_t picture, Point at) {
    // One kept paint per panel. Its facts are everything the paint draws from; the pictures
    // reopening and the panel's place are checked by the memo itself.
    static std::map<uint16_t, PaintMemo> kept;
    // Kept by panel id in a static map, so the stored image outlives the panel object. A panel
    // made anew with the same id can restore it.
    PaintMemo& memo = kept[id];
    std::vector<int32_t> facts{picture, at.x, at.y};
    for (const Unavailable& u : unavailable) facts.insert(facts.end(), {u.at.x, u.at.y, u.rest, u.overlay});
    // Subclasses add what their own drawing depends on here. Anything PaintExtras draws from that
    // is left out of the facts would let a stale image be restored after it changed.
    AddPaintFacts(facts);
    // Equal facts bring the whole image back, and the drawing below, PaintExtras included, is
    // skipped.
    if (memo.Restore(facts, *this)) {
        NoteImagePainted();
        return;
    }
    Clear();
    NoteImagePainted();
    // A negative picture number means no background, leaving the cleared image under the buttons.
    if (picture >= 0) DrawPictureAt(picture, at.x, at.y, kRasterCopyNonZero, *this);
    for (const Unavailable& u : unavailable) {
        DrawPictureAt(u.rest, u.at.x, u.at.y, kRasterCopyNonZero, *this);
        // The overlay goes over the resting picture at the same place, which marks the button as
        // not available yet.
        DrawPictureAt(u.overlay, u.at.x, u.at.y, kRasterCopyNonZero, *this);
    }
    // Drawn before Keep, so the extras are part of the stored image.
    PaintExtras();
    memo.Keep(facts, *this);
}

namespace {

// Adds the available buttons of a table as hover-by-image sprite buttons; the others are drawn.
void AddSpriteButtons(MainScreenPanel& panel, const ButtonLook* looks, size_t count, int32_t overlay) {
    for (size_t i = 0; i < count; ++i) {
        const ButtonLook& s = looks[i];
        // Availability is settled here, when the panel is built. An unavailable button gets no
        // widget, so it cannot be clicked, and a date that is reached later shows after the panel
        // is made again.
        if (!IsAvailable(s.month, s.week)) {
            // Records the first frame, the resting picture, for PaintBackground to draw under the
            // overlay.
            panel.unavailable.push_back({Point{s.rect.x, s.rect.y}, s.frames[0], overlay});
            continue;
        }
        panel.AddButton(new SpriteButton(s.code, s.rect, Rect{0, 0, s.rect.w, s.rect.h}, 0xFFFF, 1, s.frames, s.hover,
                                      kButtonHoverByImage));
    }
}

}  // namespace

// ---- Status panel ------------------------------------------------------------------------------------

StatusPanel::StatusPanel() {
    Create(kStatusPanelId, 0x8080, 16, 16, 208, 64, Positions({16, 16}, {16, 16}, {16, -64}, 100, 20, 0), 101);
    SetZOrder(101);
    // Made at its home, it counts as there: a slide in would move it its away distance below it.
    slideState = kSlideShown;
}

// `at` moves the plate and its texts together, so the same drawing can be placed anywhere in
// another panel.
void DrawDateAndFunds(Panel& panel, Point at) {
    DrawPictureAt(1727, at.x, at.y, kRasterCopy, panel);
    panel.SetTextColor(4, kTextInk, 0);
    uint32_t month = 0, week = 0;
    GetTodayCalendar(&month, &week);
    for (const StatusText& t : ComposeStatusTexts(GetYear(), month, week, GetPlayerFunds()))
        panel.DrawTextAt(at.x + t.x, at.y + t.y, t.text);
}

void StatusPanel::Draw() {
    // The date and funds are drawn afresh on each call and do not go through the kept paint, so no
    // facts have to follow them.
    ScopedUpdateHold hold;
    Clear();
    NoteImagePainted();
    DrawDateAndFunds(*this, Point{0, 0});
}

// ---- Command panel -----------------------------------------------------------------------------------

ButtonPanel::ButtonPanel(int32_t event) : eventIndex(event) {
    // The panel is made at x 800 with its shown place at 696, 104 to the left, which is exactly
    // its width.
    Create(kCommandPanelId, 0x8080, 800, 287, 104, 242, Positions({696, 287}, {696, 287}, {800, 287}, 100, 26, 1), 175);
    SetZOrder(175);
    background = 1751;
    for (int32_t i = 0; i < 3; ++i) {
        const CommandLook& s = kCommandButtons[i];
        // A command that is not available yet gets no button, and its entry in `command` is left
        // as it was. LatchButton tests for null before using one.
        if (!IsAvailable(s.month, s.week)) {
            unavailable.push_back({Point{s.rect.x, s.rect.y}, s.latch[0], 3379});
            continue;
        }
        // The code is kCommandLists plus the index, which OnNotify undoes to find the button
        // again.
        command[i] = new ToggleSpriteButton(static_cast<uint16_t>(kCommandLists + i), s.rect,
                                            Rect{0, 0, s.rect.w, s.rect.h}, 0xFFFF, 1, s.latch, s.release, s.hover,
                                            s.hoverLatched);
        AddButton(command[i]);
    }
    // A negative event index means there is no event, and so no notice button.
    if (eventIndex >= 0) {
        eventNotice = new SpriteButton(static_cast<uint16_t>(kCommandEventNotice), Rect{28, 202, 56, 40},
                                       Rect{0, 0, 56, 40}, 0xFFFF, 1, kEventNoticeFrames, 3465, kButtonHoverByImage);
        AddButton(eventNotice);
    }
}

void ButtonPanel::LatchButton(int32_t index, int on) {
    for (int32_t i = 0; i < 3; ++i) {
        // An index of 0-2 picks that one button, and 3 or more applies to all of them.
        if (index < 3 && i != index) continue;
        ToggleSpriteButton* b = command[i];
        // Skips buttons already in the wanted state, so the latch or release is not run on them
        // again.
        if (!b || (b->IsPressed() != 0) == (on != 0)) continue;
        b->SetButtonLatched(on);
    }
}

void ButtonPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // The range test relies on the three command codes being consecutive.
    if (event.code >= kCommandLists && event.code <= kCommandWeekRaces) {
        const int32_t index = static_cast<int32_t>(event.code - kCommandLists);
        // The other two are released before this one is latched, so at most one command stays
        // down.
        for (int32_t i = 0; i < 3; ++i)
            if (i != index) LatchButton(i, 0);
        LatchButton(index, 1);
    } else if (event.code == id) {
        LatchButton(3, 0);
    }
}

void ButtonPanel::RemoveEventNotice() {
    // Cleared even when there is no button, so the panel no longer reports an event either way.
    eventIndex = -1;
    if (!eventNotice) return;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] != eventNotice) continue;
        // Taken out of the vector before the delete below, or Teardown would delete the button a
        // second time.
        buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    RemoveChild(eventNotice);
    delete eventNotice;
    // Null again, so a repeated call returns early.
    eventNotice = nullptr;
    ScopedUpdateHold hold;
    // The button's picture is still in the panel's image, and painting again removes it.
    Redraw();
}

// ---- List and visit panels ---------------------------------------------------------------------------

ListPanel::ListPanel() {
    // The open place is 504, which is 800 less the width of 296, so the panel's right edge then
    // meets x 800. The other two places are both at 800, where it starts.
    Create(kListPanelId, 0x8080, 800, 304, 296, 232, Positions({504, 304}, {800, 304}, {800, 304}, 90, 100, 0), 103);
    SetZOrder(103);
    background = 1753;
    AddSpriteButtons(*this, kListButtons, std::size(kListButtons), kDrawerShade);
}

// Laid out like the list panel: 800 less the width of 208 gives the open x of 592.
VisitPanel::VisitPanel() {
    Create(kVisitPanelId, 0x8080, 800, 305, 208, 192, Positions({592, 305}, {800, 305}, {800, 305}, 69, 100, 0), 114);
    SetZOrder(114);
    background = 1752;
    AddSpriteButtons(*this, kVisitButtons, std::size(kVisitButtons), kDrawerShade);
}

// ---- Drawers -----------------------------------------------------------------------------------------

namespace {

// A click on a drawer's own face opens or shuts it: its tab is a button.
bool IsDrawer(const Widget& w) { return dynamic_cast<const Drawer*>(&w) != nullptr; }

}  // namespace

void Drawer::Setup(const DrawerLook& look) {
    if (layout_check::On()) layout_check::AddWindowAnswers(nullptr, nullptr, IsDrawer);
    // The drawer is made at y 600, below its places. Shut, it stands at 528 with its top 72 rows
    // showing. The callers choose openY as 600 less the height, such as 448 for a height of 152,
    // so the whole drawer shows when open.
    Create(look.id, 0x8080, look.x, 600, look.w, look.h,
           Positions({look.x, look.openY}, {look.x, 528}, {look.x, 600}, look.stepA, 18, 1), look.order);
    SetZOrder(look.order);
    leverAt = look.leverAt;
    leverPictures[0] = look.lever[0];
    leverPictures[1] = look.lever[1];
    for (int32_t i = 0; i < 3; ++i) openingPictures[i] = look.opening[i];
    body = look.body;
}

void Drawer::Paint() {
    ScopedUpdateHold hold;
    // The body starts 72 rows down, below the strip that holds the lever and stays in view while
    // the drawer is shut.
    PaintBackground(body, Point{0, 72});
    SaveButtonBackgrounds(*this);
}

void Drawer::AddPaintFacts(std::vector<int32_t>& facts) const {
    // The lever is part of the painted image, so its picture and place count as facts. Without
    // them a paint kept in one lever state could come back in another.
    facts.insert(facts.end(), {LeverPicture(), leverAt.x, leverAt.y});
}

int32_t Drawer::LeverPicture() const {
    // leverState is 0 at rest, 1 with the pointer over the drawer and 2 once pulled. The pulled
    // state shows the last opening picture.
    return leverState == 2 ? openingPictures[2] : leverPictures[leverState == 1 ? 1 : 0];
}

void Drawer::DrawLever() {
    ScopedUpdateHold hold;
    DrawPictureAt(LeverPicture(), leverAt.x, leverAt.y, kRasterCopy, *this);
}

void Drawer::OnNotify(InputEvent& event) {
    // Clicks on child buttons carry their own codes and pass by. A lever already pulled ignores
    // further clicks until the drawer is back at its shut place.
    if (event.type != kEventLeftButton || event.code != id || leverState == 2) return;
    PlaySoundEffect(kButtonPressSound, 1);
    for (int32_t picture : openingPictures) {
        {
            // The hold must end before the wait, which is why it has its own block: the picture
            // can then reach the screen before the next one replaces it.
            ScopedUpdateHold hold;
            DrawPictureAt(picture, leverAt.x, leverAt.y, kRasterCopy, *this);
        }
        WaitFrames(kLeverFrameGap);
    }
    // Set before the hook, so OnLeverPulled already finds the lever pulled, and OnTick stops
    // answering the pointer.
    leverState = 2;
    OnLeverPulled();
}

void Drawer::OnTick(InputEvent& event) {
    // The slide advances in each lever state, so it has to stand before the early return.
    SlideStep(event);
    if (leverState == 2) return;
    const int32_t over = IsPointerOnImage(*this, Rect{0, 0, sharedGeom.w, sharedGeom.h}) ? 1 : 0;
    // Draws just when the pointer enters or leaves, not on each tick.
    if (over == leverState) return;
    leverState = over;
    DrawLever();
}

void Drawer::OnSlideDone(int32_t state) {
    // For a drawer the shown place is the shut one. Reaching it puts the lever back to rest, which
    // makes it clickable again; the end of a slide to another place changes nothing.
    if (state != kSlideShown) return;
    leverState = 0;
    DrawLever();
}

EndTurnDrawer::EndTurnDrawer() {
    Setup(DrawerLook{kEndTurnDrawerId, 700, 92, 152, 448, 20, 120, {14, 0}, {3388, 3389}, {3390, 3391, 3388}, 1729});
    AddButton(new SoundSpriteButton(kCommandEndTurn, Rect{14, 88, 64, 32}, kEndTurnFrames, 3810, kConfirmSound));
    AddButton(new SoundSpriteButton(kCommandCloseDrawer, Rect{14, 118, 64, 32}, kCloseDrawerFrames, 3811,
                                    kCancelSound));
}

void EndTurnDrawer::OnNotify(InputEvent& event) {
    // The drawer does not react while it moves.
    if (event.type == kEventLeftButton && event.code == id && slideState == kSlideMoving) return;
    // The base answers to the drawer's own id alone, so the two button codes below pass through it
    // untouched.
    Drawer::OnNotify(event);
    if (event.type != kEventLeftButton) return;
    if (event.code == kCommandEndTurn) {
        // Ending the turn just sets the shared modal result; the drawer itself does not move.
        g_ModalResult = 0;
    } else if (event.code == kCommandCloseDrawer) {
        SlideIn(1);
        // The close button's frames end on picture 3705, not on its resting one, so its face is
        // put back here for the next opening.
        for (SpriteButtonBase* b : buttons)
            if (b->id == kCommandCloseDrawer) b->DrawFace(0);
    }
}

void EndTurnDrawer::OnLeverPulled() { ExplainFeature01(); }

SystemDrawer::SystemDrawer() {
    Setup(DrawerLook{kSystemDrawerId, 524, 140, 208, 392, 34, 162, {38, 0}, {3380, 3381}, {3382, 3383, 3380}, 1731});
    // Uses its own overlay picture, 3822, for unavailable buttons instead of the drawers' shade.
    AddSpriteButtons(*this, kSystemButtons, std::size(kSystemButtons), 3822);
}

void SystemDrawer::OnSlideDone(int32_t state) {
    Drawer::OnSlideDone(state);
    if (state != kSlideShown) return;
    // The press animations stop on their last pressed picture. The faces are reset once the drawer
    // is shut, ready for the next opening.
    for (SpriteButtonBase* b : buttons) b->DrawFace(0);
}

HorseDrawer::HorseDrawer() {
    Setup(DrawerLook{kHorseDrawerId, 56, 648, 260, 340, 47, 123, {582, 0}, {3384, 3385}, {3386, 3387, 3384}, 6145});
    // All cells stay empty until BuildHorseStatusHints fills them, so a paint before that draws no
    // horses.
    for (int32_t i = 0; i < kHorseCellCount; ++i) cells[i] = kRacehorseNone;
    for (int32_t i = 0; i < kHorseCellCount; ++i) {
        const Point at = HorseCellOrigin(i);
        // A region is made for each cell, filled or not, so whoever handles its code has to check
        // the cell for kRacehorseNone. The code less kCommandFirstHorseCell is the cell index.
        HitRegion* cell = new HitRegion(static_cast<uint16_t>(kCommandFirstHorseCell + i), at.x, at.y, 36, 36, 0xFFFF);
        cellRegions.push_back(cell);
        AddChild(cell);
    }
}

HorseDrawer::~HorseDrawer() {
    // The help goes first, while the drawer and its hints still exist.
    DetachHelp();
    for (HitRegion* cell : cellRegions) {
        // These regions are not in `buttons`, so Teardown does not delete them and this destructor
        // has to.
        RemoveChild(cell);
        delete cell;
    }
    cellRegions.clear();
}

void HorseDrawer::DetachHelp() {
    help.HidePopup();
    help.Detach();
    help.FreeHotRects();
    // Stops OnTick from passing pointer moves to the help until it is attached again.
    helpAttached = false;
}

void HorseDrawer::Paint() {
    Drawer::Paint();
    // The horses are drawn on top after the base paint, outside the kept image, because their
    // state is not among its facts.
    DrawCells();
}

void HorseDrawer::DrawCells() {
    static const int32_t kCoat[5] = {1198, 1197, 1194, 1195, 1196};
    static const int32_t kCondition[4] = {1193, 1192, 1191, 1190};
    ScopedUpdateHold hold;
    for (int32_t i = 0; i < kHorseCellCount; ++i) {
        const uint32_t horse = cells[i];
        if (horse == kRacehorseNone) continue;
        const Point at = HorseCellOrigin(i);
        const uint32_t coat = GetHorseCoatGroup(horse);
        const uint32_t condition = GetHorseConditionLevel(horse);
        DrawPictureAt(IsHorseAtPasture(horse) ? 1188 : 1189, at.x, at.y, kRasterCopyNonZero, *this);
        // The layers go from back to front: pasture or stable, coat, condition, then the class
        // badge 20 rows lower. An unknown coat falls back to the first picture and a condition
        // above 3 to the last.
        DrawPictureAt(kCoat[coat < 5 ? coat : 0], at.x, at.y, kRasterCopyNonZero, *this);
        DrawPictureAt(kCondition[condition < 4 ? condition : 3], at.x, at.y, kRasterCopyNonZero, *this);
        DrawPictureAt(ClassBadgePicture(GetHorseSex(horse), GetHorseClass(horse)), at.x, at.y + 20,
                      kRasterCopyNonZero, *this);
    }
}

void HorseDrawer::BuildHorseStatusHints() {
    ScopedUpdateHold hold;
    // Covers the old badges with the plain body. The cells are reassigned below, and horses that
    // left would otherwise stay visible.
    DrawPictureAt(body, 0, 72, kRasterCopy, *this);
    std::vector<uint16_t> ids(kRacehorseCount + 1, kRacehorseNone);
    const uint32_t count = FindPlayerHorses(0, nullptr, ids.data());
    // Runs in step with `ids`, as AssignHorseCells needs.
    std::vector<uint32_t> ages(count);
    for (uint32_t i = 0; i < count; ++i) ages[i] = GetHorseAge(ids[i]);
    AssignHorseCells(ids.data(), ages.data(), count, cells);
    // The old hot rects are freed before the hints are rewritten and new rects added, or those of
    // the last call would pile up.
    DetachHelp();
    DrawCells();
    bool placed = false;
    for (int32_t i = 0; i < kHorseCellCount; ++i) {
        hints[i][0] = 0;
        if (cells[i] == kRacehorseNone) continue;
        FormatHorseCellHint(cells[i], hints[i], sizeof hints[i]);
        const Point at = HorseCellOrigin(i);
        help.AddHotRect(at.x, at.y, 36, 36, hints[i], -1, kTextInk);
        placed = true;
    }
    // With no horse placed there is nothing to explain, so the help stays detached. A failed
    // attach leaves helpAttached false too.
    if (placed) helpAttached = help.Attach(this) != 0;
}

void HorseDrawer::OnTick(InputEvent& event) {
    Drawer::OnTick(event);
    if (!helpAttached) return;
    Screen* s = GetScreen();
    if (!s) return;
    const Point c = s->GetClientCursorPos();
    const Rect r = GetWindowRect();
    // The hot rects are in the drawer's own coordinates, so the window's corner is taken off the
    // pointer position.
    help.OnMouseMove(Point{c.x - r.x, c.y - r.y});
}

void HorseDrawer::OnLeverPulled() { help.HidePopup(); }

// ---- News panel --------------------------------------------------------------------------------------

NewsPanel::NewsPanel() {
    // The first flag wins when both are set: it gives character 2, the second alone gives 3, and
    // neither gives the season's character.
    const int32_t character = GetNotableHorseFlag(0) ? 2 : GetNotableHorseFlag(1) ? 3 : kSeasonCharacter;
    Create(character);
    SetZOrder(109);
    // Zeroed first, so that each line the builder does not write is an empty string and all the
    // pointers below are valid to pass on.
    char news[kNewsLineCount][kNewsLineBytes] = {};
    const int32_t count = BuildWeeklyNewsLines(news);
    const char* texts[kNewsLineCount];
    for (int32_t i = 0; i < kNewsLineCount; ++i) texts[i] = news[i];
    SetLines(count, texts);
}

void NewsPanel::Paint() {
    ScopedUpdateHold hold;
    CommentatorPanel::Paint();
    DrawPictureAt(iconState ? 3405 : 3404, 416, 0, kRasterCopyNonZero, *this);
}

void NewsPanel::OnTick(InputEvent& event) {
    CommentatorPanel::OnTick(event);
    // The icon's area is 42 by 42 at x 416, matching where its pictures are drawn. Outside it, or
    // on a zero pixel inside it, the icon is at rest.
    const int32_t over = IsPointerOnImage(*this, Rect{416, 0, 42, 42}) ? 1 : 0;
    if (over == iconState) return;
    iconState = over;
    ScopedUpdateHold hold;
    DrawPictureAt(iconState ? 3405 : 3404, 416, 0, kRasterCopy, *this);
}

void NewsPanel::OnNotify(InputEvent& event) {
    // Clicks are ignored while the panel slides.
    if (event.type != kEventLeftButton || event.code != id || slideState == kSlideMoving) return;
    WaitForRelease(screenId);
    PlaySoundEffect(kButtonPressSound, 1);
    // Ends on 3404, the resting picture, so iconState can go to 0 below without another draw.
    for (int32_t picture : {3406, 3407, 3404}) {
        {
            ScopedUpdateHold hold;
            DrawPictureAt(picture, 416, 0, kRasterCopy, *this);
        }
        WaitFrames(kLeverFrameGap);
    }
    // Matches the picture drawn last. If the pointer is still on the icon, the next tick sees the
    // difference and lights it again.
    iconState = 0;
    ExplainMagazine();
    RunMagazine();
}

// The week-advance dialog and its outer window.
#include "game/auto_advance_dialog.h"

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/text_input_dialog.h"
#include "info/dialogue.h"
#include "media/picture_cache.h"
#include "media/sound.h"

// Runs the week-advance dialog as a modal window over a full-window backdrop and stores the chosen
// count and stop switches. Show builds the buttons and loads the switches; clicks then arrive in
// OnNotify, which goes through SetWeeks or SetRow to change the state and redraw just the parts it
// affects. The count and switches stay in the dialog until Confirm writes them to the game state,
// so cancelling leaves the stored values alone. The drawn fields remember what the cards show, so
// DrawDigits has to run before the first flip.
const int kStopRowSwitch[5] = {5, 1, 3, 2, 4};

namespace {

// Serves as the starting count, the upper limit in SetWeeks and, at 5 pixels a week, the measure
// of the slider track.
constexpr uint32_t kAutoAdvanceDialogMaxWeeks = 52;
constexpr uint32_t kWeeklyAdvanceEvent = 14;
constexpr uint32_t kNotYetMessage = 2002;
constexpr uint16_t kOuterColour = 2114;
constexpr int32_t kDialogPicture = 1764;
constexpr int32_t kFirstNumeral = 3997;   // month and week numerals, five pictures each
constexpr int32_t kFirstDigit = 4057;     // count digits, five pictures each
constexpr int32_t kSliderMark = 332;
constexpr uint16_t kTrackEdge = 0x5AD6;     // a light rim
constexpr uint16_t kTrackGroove = 0x0842;   // a dark groove
constexpr int32_t kRowMark = 743;
constexpr int32_t kRowOnX = 307, kRowOffX = 411, kAutoAdvanceDialogRowY = 195, kRowW = 74, kRowH = 16;

// Where a numeral stands: its upper half at (x, y), its lower half 24 pixels lower.
struct Card {
    int32_t x, y;
    // Picture number of numeral 0's upper half; the other numerals follow in steps of five.
    int32_t first;
};
const Card kMonthCard{156, 9, kFirstNumeral};
const Card kWeekCard{244, 9, kFirstNumeral};
const Card kTensCard{220, 79, kFirstDigit};
const Card kUnitsCard{252, 79, kFirstDigit};

// Pictures of a numeral: 0 the upper half, 1 the lower half, 2-4 the card turning. The flip shows
// step 1 and 2 on the upper half (the old numeral folding away), step 3 on the lower half and step
// 4 the new numeral; a downward flip turns the other way (4, 3, then 2 on the lower half).
void DrawCard(Panel& panel, const Card& card, uint32_t numeral, int part) {
    // Digit 3 on a count card starts at 4057 + 15 = 4072.
    const int32_t base = card.first + 5 * static_cast<int32_t>(numeral);
    if (part == 0) {
        DrawPicture(g_PackPictureCache, base, card.x, card.y, 4, panel, 1);
        DrawPicture(g_PackPictureCache, base + 1, card.x, card.y + 24, 4, panel, 1);
    } else {
        // Parts 1 to 3 select pictures 2 to 4 of the numeral; parts 1 and 2 land on the upper
        // half, part 3 on the lower.
        DrawPicture(g_PackPictureCache, base + 1 + part, card.x, part < 3 ? card.y : card.y + 24, 4, panel, 1);
    }
}

// The right and bottom edges are outside: an "on" area at x 307, 74 wide, takes 307 to 380.
bool Inside(const Rect& r, Point p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

Rect RowArea(int row, bool on) { return Rect{on ? kRowOnX : kRowOffX, kAutoAdvanceDialogRowY + 32 * row, kRowW, kRowH}; }

// Passed to the button without a length, so kFrameListEnd has to stay last.
const int32_t kOkFrames[] = {4257, 4258, 4259, 4260, 4261, 4262, 4263, 4264, 4265, 4266, 4267, 4257, kFrameListEnd};

}  // namespace

// ---- Outer window --------------------------------------------------------------------------------------

void AutoAdvanceWindow::Paint() {
    // The form drawn next stands at (144, 104), exactly where the dialog's own window is created.
    DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, kOuterColour);
    DrawPicture(g_PackPictureCache, kDialogPicture, 144, 104, 0, *this, 1);
    DrawPicture(g_PackPictureCache, 3910, 304, 114, 4, *this, 1);
    DrawPicture(g_PackPictureCache, 3910, 392, 114, 4, *this, 1);
    DrawPicture(g_PackPictureCache, 3923, 368, 184, 4, *this, 1);
    DrawPicture(g_PackPictureCache, 3922, 400, 184, 4, *this, 1);
}

// ---- Dialog --------------------------------------------------------------------------------------------

AutoAdvanceDialog::~AutoAdvanceDialog() {
    // After Hide the button pointers are already null, so the second DeleteButtons finds nothing
    // to do.
    if (flags & kWidgetShown) Hide();
    DeleteButtons();
}

void AutoAdvanceDialog::DeleteButtons() {
    for (SpriteButton** b : {&okButton, &cancelButton}) {
        if (!*b) continue;
        // The button leaves the child list before it is freed, so the list holds no link to it.
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
    for (RepeatButton** b : {&downButton, &upButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void AutoAdvanceDialog::Show() {
    // A second Show would otherwise overwrite the button pointers and lose the first set.
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, 241, 0xA088, 144, 104, 544, 432, 0xFFFF);
    okButton = new SpriteButton(static_cast<uint16_t>(kAdvanceOkCommand), Rect{360, 350, 64, 64}, Rect{0, 0, 64, 64},
                                0xFFFF, 1, kOkFrames, 4258, kButtonHoverByImage);
    cancelButton = new SpriteButton(static_cast<uint16_t>(kAdvanceCancelCommand), Rect{432, 350, 64, 64},
                                    Rect{0, 0, 64, 64}, 0xFFFF, 1, kInputCancelFrames, 4269, kButtonHoverByImage);
    downButton = new RepeatButton(static_cast<uint16_t>(kAdvanceDownCommand), Rect{36, 139, 48, 48}, 1161, 1163, 0xFFFF);
    upButton = new RepeatButton(static_cast<uint16_t>(kAdvanceUpCommand), Rect{450, 139, 48, 48}, 1164, 1166, 0xFFFF);
    AddChild(okButton);
    AddChild(cancelButton);
    AddChild(downButton);
    AddChild(upButton);
    // Read afresh at each opening, so switches changed in a cancelled dialog do not come back. The
    // week count is not restored; it starts at 52.
    const int stops[5] = {GetAutoStop1(), GetAutoStop2(), GetAutoStop3(), GetAutoStop4(), GetAutoStop5()};
    for (int i = 0; i < 5; ++i) switches.on[i] = stops[i] != 0;
    weeks = kAutoAdvanceDialogMaxWeeks;
    Widget::Show();
}

void AutoAdvanceDialog::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    DeleteButtons();
}

void AutoAdvanceDialog::DrawDigits() {
    uint32_t month = 0, week = 0;
    AddWeeksToTodayCalendar(static_cast<int32_t>(weeks), &month, &week);
    DrawCard(*this, kMonthCard, month, 0);
    DrawCard(*this, kWeekCard, week, 0);
    // Counts below 10 show a leading zero: 7 gives 0 and 7.
    DrawCard(*this, kTensCard, weeks / 10, 0);
    DrawCard(*this, kUnitsCard, weeks % 10, 0);
    drawnMonth = month;
    drawnWeek = week;
    drawnWeeks = weeks;
}

void AutoAdvanceDialog::DrawMarks() {
    // The slider: its knob over a clean copy of the form, on a sunken track from the knob's
    // first place to its last.
    const Rect saved = view;
    // Narrowing the view lets the whole form be drawn at (0, 0) while only the slider strip is
    // restored, wiping the old knob. The view must be put back afterwards, or later drawing would
    // be clipped to the strip.
    view = Rect{85, 147, 367, 32};
    DrawPicture(g_PackPictureCache, kDialogPicture, 0, 0, 0, *this, 1);
    view = saved;
    constexpr int32_t kKnobX = 128, kKnobY = 147, kKnobSize = 16, kKnobStep = 5;
    // 5 * 52 + 16 - 4 = 272 pixels, so the track runs from x 130 to 401.
    constexpr int32_t kTrackX = kKnobX + 2, kTrackW = kKnobStep * static_cast<int32_t>(kAutoAdvanceDialogMaxWeeks) + kKnobSize - 4;
    constexpr int32_t kTrackY = kKnobY + kKnobSize / 2 - 3;
    DrawBox(kTrackX, kTrackY, kTrackW, 6, 0, kRasterCopy, kTrackEdge);
    DrawBox(kTrackX + 1, kTrackY + 1, kTrackW - 2, 4, 0, kRasterCopy, kTrackGroove);
    // Drawn after the track so that it lies on top; week 1 puts it at x 133, week 52 at x 388.
    DrawPicture(g_PackPictureCache, kSliderMark, kKnobX + kKnobStep * static_cast<int32_t>(weeks), kKnobY, 4, *this, 1);
    for (int row = 0; row < 5; ++row) {
        // Rows are not in switch order: row 0 shows switch 5, held in on[4], and row 1 shows
        // switch 1, held in on[0].
        const bool on = switches.on[kStopRowSwitch[row] - 1];
        // Both sides are restored from the form, since the old mark may stand on either one.
        for (bool side : {true, false}) {
            const Rect r = RowArea(row, side);
            view = r;
            DrawPicture(g_PackPictureCache, kDialogPicture, 0, 0, 0, *this, 1);
            view = saved;
        }
        const Rect mark = RowArea(row, on);
        DrawPicture(g_PackPictureCache, kRowMark, mark.x, mark.y, 4, *this, 1);
    }
}

void AutoAdvanceDialog::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kDialogPicture, 0, 0, 0, *this, 1);
    DrawDigits();
    DrawMarks();
    // Comes after the form, cards and marks but before the buttons' Redraw, so the backgrounds are
    // taken without button faces.
    SaveButtonBackgrounds(*this);
    for (HitRegion* c = firstChild; c; c = c->next) c->Redraw();
}

void AutoAdvanceDialog::DrawFlipDigits(bool up) {
    uint32_t month = 0, week = 0;
    AddWeeksToTodayCalendar(static_cast<int32_t>(weeks), &month, &week);
    struct Change {
        const Card* card;
        uint32_t from, to;
    } changes[4] = {{&kMonthCard, drawnMonth, month},
                    {&kWeekCard, drawnWeek, week},
                    {&kTensCard, drawnWeeks / 10, weeks / 10},
                    {&kUnitsCard, drawnWeeks % 10, weeks % 10}};
    for (int step = 1; step <= 4; ++step) {
        {
            // The hold ends before WaitFrames, so each step can reach the display before the
            // pause.
            ScopedUpdateHold hold;
            for (const Change& c : changes) {
                // Only cards whose numeral differs turn: 52 to 51 leaves the tens card still.
                if (c.from == c.to) continue;
                if (step == 4) {
                    DrawCard(*this, *c.card, c.to, 0);
                } else {
                    // Going up uses the new numeral's turning pictures, going down the old one's
                    // in reverse. So 7 to 8 plays parts 1, 2, 3 of the 8, and 8 to 7 plays parts
                    // 3, 2, 1 of the same 8.
                    DrawCard(*this, *c.card, up ? c.to : c.from, up ? step : 4 - step);
                }
            }
        }
        WaitFrames(1);
    }
    drawnMonth = month;
    drawnWeek = week;
    drawnWeeks = weeks;
}

void AutoAdvanceDialog::SetWeeks(uint32_t n) {
    // Out-of-range counts are dropped, not clamped; an unchanged count skips the redraw and the
    // four-frame flip.
    if (n < 1 || n > kAutoAdvanceDialogMaxWeeks || n == weeks) return;
    const bool up = n > weeks;
    // Set before drawing, because DrawMarks and DrawFlipDigits both read the member; the drawn
    // fields still hold the old numerals.
    weeks = n;
    {
        ScopedUpdateHold hold;
        DrawMarks();
    }
    DrawFlipDigits(up);
}

void AutoAdvanceDialog::SetRow(int row, bool on) {
    if (row < 0 || row >= 5) return;
    switches.on[kStopRowSwitch[row] - 1] = on;
    {
        ScopedUpdateHold hold;
        DrawMarks();
    }
    if (IsSoundOn()) PlaySoundEffect(kClickSound, 0);
}

void AutoAdvanceDialog::Confirm() {
    SetAutoStop1(switches.on[0]);
    SetAutoStop2(switches.on[1]);
    SetAutoStop3(switches.on[2]);
    SetAutoStop4(switches.on[3]);
    SetAutoStop5(switches.on[4]);
    // The stored count may be lower than the one shown, as the switches that are on can cut the
    // run short.
    SetAutoAdvanceWeeks(ApplyAutoStops(weeks, GetWeekOfYear(), switches));
    g_ModalResult = 0;
}

int AutoAdvanceDialog::TakeHeldPoint(Point p) {
    for (int row = 0; row < 5; ++row) {
        for (bool on : {true, false}) {
            if (!Inside(RowArea(row, on), p)) continue;
            // The switch changes once the button is let go over the area.
            WaitForRelease(screenId);
            // Each area sets its own state instead of toggling, so clicking the side already
            // marked changes nothing but still clicks.
            SetRow(row, on);
            return 1;
        }
    }
    // The same band as the slider strip in DrawMarks, y 147 to 178; the first row starts lower, at
    // 195.
    if (p.y < 147 || p.y >= 179) return 0;
    // The slider follows the pointer while the button is held.
    const uint32_t n = AutoAdvanceSliderValue(p.x, p.y);
    // Zero means the point is outside the slider's areas; the count stays, yet the click still
    // counts as taken.
    if (n) SetWeeks(n);
    return 1;
}

void AutoAdvanceDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kAdvanceOkCommand: Confirm(); return;
        case kAdvanceCancelCommand: g_ModalEndFlag = 1; return;
        case kAdvanceDownCommand:
            // The longer the button is held, the larger the step; at the limit the count comes
            // back unchanged and SetWeeks ignores it.
            SetWeeks(StepAutoAdvanceDown(weeks, downButton ? downButton->repeatCount : 0));
            return;
        case kAdvanceUpCommand:
            SetWeeks(StepAutoAdvanceUp(weeks, upButton ? upButton->repeatCount : 0));
            return;
        default: break;
    }
    // A click on the dialog itself comes with the point in the dialog's own coordinates.
    TakeHeldPoint(event.pos);
}

int AutoAdvanceDialog::OnRightButton(InputEvent& event) {
    // Ends the dialog just as the cancel command does, wherever the pointer is.
    g_ModalEndFlag = 1;
    event.code = 0xFFFF;
    return 1;
}

// ---- Entry ---------------------------------------------------------------------------------------------

int RunAutoAdvanceDialog() {
    // Until this weekly event has happened, the secretary speaks a message instead and no dialog
    // opens.
    if (!EventManager::IsHappened(kEventWeekly, kWeeklyAdvanceEvent)) {
        Dialogue& d = GetDialogue();
        const uint32_t secretary = CurrentSecretarySpeaker();
        d.Open(secretary);
        d.Say(secretary, kNotYetMessage);
        d.Close();
        return 0;
    }
    // Declared before the dialog, so it is destroyed after it.
    AutoAdvanceWindow outer;
    AutoAdvanceDialog dialog;
    {
        // Both windows are shown under one hold, so the backdrop does not appear without the
        // dialog.
        ScopedUpdateHold hold;
        outer.Create(g_MainWindowId, 240, 0x2080, 0, 0, 800, 600, 0xFFFF);
        outer.Show();
        dialog.Show();
    }
    const int32_t result = RunModal(g_MainWindowId);
    dialog.Hide();
    outer.Hide();
    // Any result but -1 counts as confirmed; Confirm sets 0.
    return result != -1 ? 1 : 0;
}

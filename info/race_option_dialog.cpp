// The race options: the trainer's advice and the dialog over the horse's player-horse slot.
#include "info/race_option_dialog.h"

#include <algorithm>

#include "database/entities/horse_extra_slots.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/text_input_dialog.h"
#include "media/message_text.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/trainer.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_hooks.h"
#include "media/message_context.h"

// Runs the race option order for one horse: the trainer's advice first, then a modal dialog that
// edits four working values and writes them back once the player confirms. g_RaceOptionWork is the
// state all parts share: the dialog's Build loads it from the horse's slot, the palette changes
// it, the preview draws from it and Store saves it. A click on a palette cell goes through HitTest
// and Choose and leaves the palette as kRaceOptionChanged, on which the dialog repaints the
// preview. The slot has to be checked before Build, which reads it without a test of its own.
uint32_t g_RaceOptionWork[4] = {};

namespace {

constexpr uint16_t kOptionColours[9] = {0, 29596, 9513, 28672, 5437, 32675, 9024, 32483, 32156};
// Pixels of this colour in an item picture are the ones DrawItems recolours with the chosen option
// colour.
constexpr uint16_t kKeyColour = 31775;
constexpr uint32_t kDialogColour = 1057;
constexpr int32_t kPreviewPicture = 1675, kPalettePicture = 1676, kMarkPicture = 743;
// Indexed by group, like the cell tables below. The help tables are indexed by palette quarter,
// which has the same number as the group whose cells lie in it.
constexpr int32_t kItemPictures[4] = {23, 25, 26, 24};
constexpr int32_t kItemSide = 56;
constexpr int32_t kHelpPictures[4] = {1689, 1691, 1692, 1690};
constexpr uint32_t kHelpMessages[4] = {2124, 2123, 2126, 2125};
constexpr int32_t kQuarterW = 196, kQuarterH = 206;
// The colour cells from the top stand for these values.
constexpr uint32_t kCellValues[8] = {1, 8, 3, 7, 5, 6, 4, 2};
// The groups run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3 bottom
// left. QuarterAt numbers the quarters the same way, so the two must change together.
constexpr Point kNoneCells[4] = {{88, 178}, {276, 178}, {276, 378}, {88, 378}};
constexpr Point kFirstColourCells[4] = {{148, 38}, {336, 38}, {336, 238}, {148, 238}};
constexpr uint32_t kMarkBytes = RaceOptionPalette::kMarkW * RaceOptionPalette::kMarkH * 2;

bool Inside(const Rect& r, Point p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// A 16 x 16 cell widened to the right to `width` pixels, over the name beside it; the rows stay
// apart (they stand 20 pixels from each other).
Rect Widened(Point cell, int32_t width) { return Rect{cell.x, cell.y, width, 16}; }

// Numbers the 36 cells, nine to a group: the none cell first, then the colours in their order on
// screen, not in order of value. Group 2 with value 3 gives 18 + 1 + 2 = 21, as 3 stands third in
// kCellValues. An unknown value falls back to the none cell, so the result stays within the group.
int32_t CellIndex(int32_t group, uint32_t value) {
    if (value == 0) return group * 9;
    for (int32_t k = 0; k < 8; ++k)
        if (kCellValues[k] == value) return group * 9 + 1 + k;
    return group * 9;
}

}  // namespace

uint16_t GetRaceOptionColour(uint32_t value) { return value <= 8 ? kOptionColours[value] : 0; }

void ReplaceColour(uint16_t* pixels, uint32_t count, uint16_t from, uint16_t to) {
    std::replace(pixels, pixels + count, from, to);
}

uint32_t RaceOptionTemperGrade(uint32_t horse, uint32_t trainer) {
    const uint32_t starts = GetHorseRaceRecord(horse, nullptr);
    // Experience adds to the base temper through an integer division: 10 starts with a second
    // temper of 2 and a first of 1 give 20 / 15 + 1 = 2. The cap at 3 keeps the grade in range
    // however many starts there are.
    uint32_t g = std::min<uint32_t>(starts * GetHorseTemper2(horse) / 15 + GetHorseTemper1(horse), 3);
    if (g >= 3) return g;
    const uint32_t j = GetTrainerJudgement2(trainer);
    bool rises;
    // The rise depends on the horse's id and not on a random draw, so the same horse and trainer
    // get the same answer each time. Judgement 6 or 7 raises one id in three, 8 or 9 one in four,
    // 10 none, and other values the even ids.
    if (j == 6 || j == 7) {
        rises = horse % 3 == 0;
    } else if (j == 8 || j == 9) {
        rises = horse % 4 == 0;
    } else if (j == 10) {
        rises = false;
    } else {
        rises = horse % 2 == 0;
    }
    // g is at most 2 here, so the rise cannot take it past 3.
    return rises ? g + 1 : g;
}

// Picks a row by the options in use, then a column by grade and guts. With a set, c and d clear
// and g = 2, the row is kOnlyA; its twoPlain is 0, so the answer is 2106, or 2105 with low guts.
// With no options at all the same grade gives 2103 or 2102.
uint32_t ChooseRaceOptionAdvice(uint32_t g, uint32_t a, uint32_t c, int d, bool lowGuts) {
    // By the options: the message for g = 3, for g below 2 (plain and with low guts) and for g = 2
    // (plain and with low guts); 0 where g = 2 speaks as g below 2.
    struct Row {
        uint32_t top, lowPlain, lowGutsMsg, twoPlain, twoGuts;
    };
    static constexpr Row kNone{2100, 2101, 2101, 2103, 2102};
    static constexpr Row kOnlyC{2107, 2109, 2108, 0, 0};
    static constexpr Row kOnlyA{2104, 2106, 2105, 0, 0};
    static constexpr Row kBoth{2110, 2112, 2111, 0, 0};
    static constexpr Row kAWithD{2113, 2114, 2115, 0, 0};
    static constexpr Row kDOther{2116, 2117, 2117, 2118, 2119};
    const Row* row;
    if (!d) {
        row = a == 0 ? (c == 0 ? &kNone : &kOnlyC) : (c == 0 ? &kOnlyA : &kBoth);
    } else {
        // With d set only two cases are told apart: a without c, and everything else, which
        // includes d alone.
        row = a != 0 && c == 0 ? &kAWithD : &kDOther;
    }
    if (g >= 3) return row->top;
    if (g == 2 && row->twoPlain != 0) return lowGuts ? row->twoGuts : row->twoPlain;
    return lowGuts ? row->lowGutsMsg : row->lowPlain;
}

void TellRaceOptionAdvice(uint32_t horse) {
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t g = RaceOptionTemperGrade(horse, trainer);
    const uint32_t m = ChooseRaceOptionAdvice(g, GetHorseRaceOptionA(horse), GetHorseRaceOptionC(horse),
                                              IsHorseRaceOptionD(horse), GetHorseGuts2(horse) < 2);
    // The message context is filled before Say, so that the text can name this horse and this
    // trainer.
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    GetDialogue().Say(TrainerSpeaker(trainer), m);
}

// ---- The preview ---------------------------------------------------------------------------------------------

void RaceOptionPreview::Paint() {
    DrawPicture(g_PackPictureCache, kPreviewPicture, 0, 0, 0, *this, 1);
    DrawItems();
    DrawHelp();
}

void RaceOptionPreview::DrawItems() {
    // Blinkers or the hood first, then the shadow roll, then the bandages: they stack in that order.
    const int32_t first = g_RaceOptionWork[0] != 0 ? 0 : 3;
    for (int32_t group : {first, 1, 2}) {
        const uint32_t value = g_RaceOptionWork[group];
        if (value == 0) continue;
        uint16_t pixels[kItemSide * kItemSide] = {};
        // A picture that yields no bytes is skipped, which leaves the other layers intact.
        if (CopyPicturePixels(g_PackPictureCache, kItemPictures[group], pixels, sizeof pixels) == 0) continue;
        ReplaceColour(pixels, kItemSide * kItemSide, kKeyColour, GetRaceOptionColour(value));
        BlitImage(56, 64, kItemSide, kItemSide, 4, pixels, 1);
    }
}

void RaceOptionPreview::DrawHelp() {
    if (helpQuarter >= 4) return;
    DrawPicture(g_PackPictureCache, kHelpPictures[helpQuarter], 31, 320, 4, *this, 1);
    SetTextColor(4, kTextInk, 0);
    DrawTextAt(48, 396, GetMessageText(kHelpMessages[helpQuarter]));
}

// ---- The palette ---------------------------------------------------------------------------------------------

RaceOptionPalette::~RaceOptionPalette() { Close(); }

void RaceOptionPalette::Build() {
    Create(g_MainWindowId, 242, 0x8080, 404, 120, 392, 463, 0xFFFF);
    // The button codes are what OnNotify sees in event.code, both here and in the dialog.
    decide = new SpriteButton(kRaceOptionDecide, Rect{232, 399, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1, kInputOkFrames,
                              4258, kButtonHoverByImage);
    back = new SpriteButton(kRaceOptionBack, Rect{312, 399, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1,
                            kInputCancelFrames, 4269, kButtonHoverByImage);
    AddChild(decide);
    AddChild(back);
    changed = 0;
    // The mark is wider than a cell: the cache keeps the background under the whole mark.
    cached = cache.bAlloc(36 * kMarkBytes) != 0;
}

// Also runs from the destructor. The button pointers are cleared after deletion, so a second call
// finds no buttons to remove.
void RaceOptionPalette::Close() {
    for (SpriteButton** b : {&decide, &back}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
    cache.Free();
    cached = false;
}

Point RaceOptionPalette::CellOf(int32_t group, uint32_t value) {
    // Turns the cell number back into a position in the group: 0 is the none cell, 1 to 8 the
    // colours from the top, 20 pixels apart. Group 2 with value 3 is position 3, so its cell is at
    // x 336, y 238 + 40 = 278.
    const int32_t i = CellIndex(group, value) - group * 9;
    if (i == 0) return kNoneCells[group];
    return Point{kFirstColourCells[group].x, kFirstColourCells[group].y + 20 * (i - 1)};
}

// Leaves group and value untouched on a miss. The clickable strips, 52 pixels wide for none and 36
// for a colour, are wider than the 16 pixel cells and narrower than the 56 pixel mark.
bool RaceOptionPalette::HitTest(Point p, int32_t& group, uint32_t& value) {
    for (int32_t g = 0; g < 4; ++g) {
        if (Inside(Widened(kNoneCells[g], 52), p)) {
            group = g;
            value = 0;
            return true;
        }
        for (int32_t k = 0; k < 8; ++k) {
            if (!Inside(Widened(CellOf(g, kCellValues[k]), 36), p)) continue;
            group = g;
            value = kCellValues[k];
            return true;
        }
    }
    return false;
}

void RaceOptionPalette::DrawMark(int32_t group, uint32_t value) {
    const Point c = CellOf(group, value);
    DrawPicture(g_PackPictureCache, kMarkPicture, c.x, c.y, 4, *this, 1);
}

// Puts back the background at the mark's place. The value passed must be the one the mark was
// drawn for, so callers do this before they overwrite the working value.
void RaceOptionPalette::RemoveMark(int32_t group, uint32_t value) {
    const Point c = CellOf(group, value);
    if (cached) {
        const auto* saved = reinterpret_cast<const uint16_t*>(cache.GetPtr(CellIndex(group, value) * kMarkBytes));
        BlitImage(c.x, c.y, kMarkW, kMarkH, 0, saved, 1);
        return;
    }
    // Without the cache the palette picture is drawn again with the view narrowed to the mark's
    // rectangle. The old view is restored at once, since later drawing in this widget depends on
    // it.
    const Rect kept = view;
    view = Rect{c.x, c.y, kMarkW, kMarkH};
    DrawPicture(g_PackPictureCache, kPalettePicture, 0, 0, 0, *this, 1);
    view = kept;
}

void RaceOptionPalette::Paint() {
    DrawPicture(g_PackPictureCache, kPalettePicture, 0, 0, 0, *this, 1);
    SaveButtonBackgrounds(*this);
    for (HitRegion* c = firstChild; c; c = c->next) c->Redraw();
    // The backgrounds are read after the picture and the buttons but before any mark is drawn;
    // otherwise a saved background would contain a mark and RemoveMark would bring it back.
    for (int32_t g = 0; g < 4 && cached; ++g) {
        for (uint32_t v = 0; v <= 8; ++v) {
            const Point c = CellOf(g, v);
            ReadPixels(c.x, c.y, kMarkW, kMarkH, reinterpret_cast<uint16_t*>(cache.GetPtr(CellIndex(g, v) * kMarkBytes)));
        }
    }
    for (int32_t g = 0; g < 4; ++g) DrawMark(g, g_RaceOptionWork[g]);
}

bool RaceOptionPalette::Choose(int32_t group, uint32_t value) {
    if (group < 0 || group > 3 || value > 8) return false;
    ScopedUpdateHold hold;
    // Any choice in group 0 or 3 clears the other one, even the choice of none. The value is not
    // compared with the old one here, so a click on the current cell still counts as a change.
    if (group == 0 || group == 3) {
        const int32_t other = 3 - group;
        RemoveMark(other, g_RaceOptionWork[other]);
        g_RaceOptionWork[other] = 0;
        DrawMark(other, 0);
        RemoveMark(group, g_RaceOptionWork[group]);
    } else {
        // Nothing has been drawn or stored yet, so an unchanged value can leave without a sound
        // and without setting changed.
        if (value == g_RaceOptionWork[group]) return false;
        RemoveMark(group, g_RaceOptionWork[group]);
    }
    g_RaceOptionWork[group] = value;
    DrawMark(group, value);
    PlaySoundEffect(kClickSound, 0);
    changed = 1;
    return true;
}

void RaceOptionPalette::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // For the two buttons only the animation is played and the event code is left as it is; the
    // dialog's OnNotify carries out back and decide.
    if (event.code == kRaceOptionBack || event.code == kRaceOptionDecide) {
        SpriteButton* b = event.code == kRaceOptionBack ? back : decide;
        if (b) b->PlayButtonAnimation();
        return;
    }
    int32_t group = 0;
    uint32_t value = 0;
    if (!HitTest(event.pos, group, value)) return;
    if (!Choose(group, value)) return;
    WaitForRelease(screenId);
    // The rewritten code is how the dialog learns of the change; a click that changes nothing
    // keeps its code and causes no repaint.
    event.code = kRaceOptionChanged;
}

// ---- The dialog ----------------------------------------------------------------------------------------------

RaceOptionDialog::~RaceOptionDialog() {
    if (flags & kWidgetShown) Hide();
}

// Needs a horse with a valid slot, which RunRaceOptionDialog checks beforehand.
void RaceOptionDialog::Build(uint32_t id) {
    horse = static_cast<uint16_t>(id);
    const uint32_t slot = FindHorseExtraSlot(id);
    g_RaceOptionWork[1] = GetExtraSlotSetting2(slot);
    g_RaceOptionWork[2] = GetExtraSlotSetting3(slot);
    // Groups 0 and 3 share the slot's setting 1, and the mode says whose it is. Mode 1 with
    // setting 1 at 5 loads group 3 with 5 and group 0 with 0.
    const bool second = GetExtraSlotMode(slot) != 0;
    g_RaceOptionWork[3] = second ? GetExtraSlotSetting1(slot) : 0;
    g_RaceOptionWork[0] = second ? 0 : GetExtraSlotSetting1(slot);
    // A stored value outside 0 to 8 is treated as none, so the colour and cell lookups agree.
    for (uint32_t& v : g_RaceOptionWork)
        if (v > 8) v = 0;
    ScopedUpdateHold hold;
    Create(g_MainWindowId, 240, 0x80A8, 0, 0, 800, 600, 0xFFFF);
    blendColour = kDialogColour;
    preview = new RaceOptionPreview;
    preview->Create(g_MainWindowId, 241, 0x8080, 4, 52, 400, 496, 0xFFFF);
    palette = new RaceOptionPalette;
    palette->Build();
    AddChild(preview);
    AddChild(palette);
    Show();
}

void RaceOptionDialog::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    if (palette) {
        // The palette gives up its buttons before it is deleted itself. Both pointers are cleared,
        // so a repeated Hide does nothing more to the children.
        palette->Close();
        RemoveChild(palette);
        delete palette;
        palette = nullptr;
    }
    if (preview) {
        RemoveChild(preview);
        delete preview;
        preview = nullptr;
    }
}

void RaceOptionDialog::Paint() { DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, kDialogColour); }

void RaceOptionDialog::Store() {
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return;
    SetExtraSlotSetting2(slot, g_RaceOptionWork[1]);
    SetExtraSlotSetting3(slot, g_RaceOptionWork[2]);
    // The reverse of the split in Build: working values {0, 2, 0, 7} store mode 1, setting 1 as 7,
    // setting 2 as 2 and setting 3 as 0. This relies on groups 0 and 3 excluding each other.
    SetExtraSlotMode(slot, g_RaceOptionWork[3] != 0 ? 1 : 0);
    SetExtraSlotSetting1(slot, g_RaceOptionWork[3] != 0 ? g_RaceOptionWork[3] : g_RaceOptionWork[0]);
}

bool RaceOptionDialog::Cancel() {
    // changed records that a choice was made, not that the values differ, so going back to the
    // original colours still brings the question.
    if (palette && palette->changed) {
        SetMsgRacehorse(horse, 0);
        if (!GetDialogue().Ask(TrainerSpeaker(GetHorseTrainer(horse)), 2122)) return false;
    }
    g_ModalEndFlag = 1;
    return true;
}

uint32_t RaceOptionDialog::QuarterAt(Point p) {
    for (uint32_t q = 0; q < 4; ++q) {
        const int32_t x = q == 1 || q == 2 ? kQuarterW : 0, y = q >= 2 ? kQuarterH : 0;
        // The strict comparisons leave out the border pixels: quarter 0 covers x 1 to 194 and y 1
        // to 204. Points below the lower quarters, where the buttons stand, give 4 too.
        if (p.x > x && p.x < x + kQuarterW - 1 && p.y > y && p.y < y + kQuarterH - 1) return q;
    }
    return 4;
}

void RaceOptionDialog::ShowHelp(uint32_t quarter) {
    // OnTick calls this repeatedly, so an unchanged quarter must return before the repaint. The
    // whole preview is painted again because its background has to cover the old help.
    if (!preview || quarter == preview->helpQuarter) return;
    preview->helpQuarter = quarter;
    ScopedUpdateHold hold;
    preview->Paint();
}

void RaceOptionDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kRaceOptionBack: Cancel(); break;
        case kRaceOptionDecide:
            SetMsgRacehorse(horse, 0);
            // A refusal leaves the dialog open with the working values as they are. The slot is
            // written only here, so leaving by back or the right button keeps the stored options.
            if (GetDialogue().Ask(TrainerSpeaker(GetHorseTrainer(horse)), 2121)) {
                Store();
                g_ModalResult = 1;
            }
            break;
        case kRaceOptionChanged:
            if (preview) {
                ScopedUpdateHold hold;
                preview->Paint();
            }
            break;
        default: break;
    }
}

void RaceOptionDialog::OnTick(InputEvent& event) {
    TickChildren(*this, event);
    if (!palette) return;
    const Rect r = palette->GetWindowRect();
    const Point p{event.pos.x - r.x, event.pos.y - r.y};
    // Off the palette the last help stays on view; on the palette but outside the quarters
    // QuarterAt gives 4 and the help goes away.
    if (p.x < 0 || p.y < 0 || p.x >= r.w || p.y >= r.h) return;
    ShowHelp(QuarterAt(p));
}

int RaceOptionDialog::OnRightButton(InputEvent& event) {
    Cancel();
    event.code = 0xFFFF;
    return 1;
}

// ---- The order -----------------------------------------------------------------------------------------------

int32_t RunRaceOptionDialog(uint32_t horse) {
    if (IsHorseBeforeStable(horse)) {
        SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
        GetDialogue().Say(TrainerSpeaker(GetHorseTrainer(horse)), 2099);
        return 0;
    }
    // Build takes the slot for granted, so a horse without one must leave here, before any advice
    // is given.
    if (FindHorseExtraSlot(horse) >= kExtraSlotCount) return 0;
    g_WindowHooks.explainFeature(25);
    TellRaceOptionAdvice(horse);
    RaceOptionDialog dialog;
    dialog.Build(horse);
    const int32_t result = RunModal(g_MainWindowId);
    dialog.Hide();
    return result == 1 ? 1 : 0;
}

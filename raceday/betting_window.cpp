// The betting window.
#include "raceday/betting_window.h"

#include "database/storage/game_state.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/modal_flags.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/sound.h"
#include "race/race_day_selection.h"
#include "raceday/bet_slip.h"

namespace {

constexpr uint16_t kBettingFlags = 0xA000;
// The window's top and bottom edges, and the list's, fall between the 16-pixel lines of the odds
// sheet (whose rows start at y 80 + 16 k on the screen), so no line of it is cut in half.
// Without the list the window is as wide as the sheet and its buttons (which stand 8 pixels past
// the button panel); a wider window would keep a strip it never paints over the screen.
constexpr int32_t kBettingX = 136, kBettingY = 176, kBettingW = 520, kBettingListW = 528;
constexpr int32_t kBettingH = 256, kBettingListH = 448;
// Opening the list at the usual top would put the bottom edge at 176 + 448 = 624, past the 600
// limit that ToggleList tests. From 144 it ends at 592.
constexpr int32_t kBettingTopWithList = 144;
constexpr int kBettingNoticeButtons = 4;

constexpr uint32_t kMessageNoBetting = 15021;
constexpr uint32_t kMessageBetLimit = 15022;

// The list area restored before the rows are drawn.
constexpr Rect kBetListArea{176, 312, 316, 128};
// Two bytes for each pixel of kBetListArea, 80896 in all. Paint reads the whole area into a buffer
// of this size, so the two constants must change together.
constexpr uint32_t kListBackgroundBytes = 316 * 128 * 2;
constexpr Rect kListBarRect{496, 312, 16, 128};
constexpr uint32_t kThumbReleasedCode = 57353;

struct BettingButtonLook {
    uint32_t id;
    Rect rect;
    int32_t normal, pressed;
};
// The id is the code OnNotify receives for the button. Show makes one button for each row, so the
// table and buttons_ must stay the same length.
constexpr BettingButtonLook kBettingButtons[5] = {
    {kBetCommandClose, {456, 206, 64, 32}, 765, 766}, {kBetCommandList, {456, 14, 64, 32}, 757, 758},
    {kBetCommandSheet, {456, 60, 64, 32}, 759, 760},  {kBetCommandClear, {456, 110, 64, 32}, 761, 762},
    {kBetCommandBuy, {456, 158, 64, 32}, 763, 764},
};

void ShowBetNotice(int32_t notice) {
    char text[512];
    const uint32_t message = BetNoticeMessage(notice);
    // The over-limit message is itself used as a format and takes the bet limit as its argument.
    // The others pass through "%s", so a percent sign in them is printed as it stands.
    if (notice == kNoticeOverLimit) {
        FormatString(text, sizeof text, GetMessageText(message), static_cast<int32_t>(g_RaceDaySelection.GetBetLimit()));
    } else {
        FormatString(text, sizeof text, "%s", GetMessageText(message));
    }
    ShowMessageBox(text, kBettingNoticeButtons, g_MainWindowId);
}

// Puts the funds in message register 0, lets the secretary speak where needed, then runs the
// window until its modal loop ends. The last three arguments are read only when preset is true.
void RunBettingWindow(bool preset, uint32_t type, uint32_t first, uint32_t second) {
    RaceDaySelection& s = g_RaceDaySelection;
    SetMsgRegister(static_cast<int32_t>(GetPlayerFunds()), 0);
    Dialogue& d = GetDialogue();
    // A limit of zero means no betting: the secretary says so and no window is built.
    if (s.GetBetLimit() == 0) {
        d.Say(CurrentSecretarySpeaker(), kMessageNoBetting);
        return;
    }
    // The limit goes into register 1 before the line is spoken. The flag kept in the race-day
    // selection stops the line from being repeated at the next opening.
    if (!s.IsBetLimitTold()) {
        SetMsgRegister(static_cast<int32_t>(s.GetBetLimit()), 1);
        d.Say(CurrentSecretarySpeaker(), kMessageBetLimit);
        s.SetBetLimitTold(1);
    }
    BetTicketWindow window;
    {
        // The hold covers the first showing and the preset marks together. Its block closes before
        // RunModal, so the modal loop does not run with updates held.
        ScopedUpdateHold hold;
        window.Show();
        if (preset) {
            // The preset comes after Show, so the sheet has to be painted again for its marks to
            // appear.
            window.ticket.Preset(type, first, second);
            window.Paint();
        }
    }
    RunModal(g_MainWindowId);
    window.Hide();
}

}  // namespace

bool FormatBetListRow(uint32_t k, char* text, uint32_t textSize, char* stake, uint32_t stakeSize) {
    uint32_t first = 0, second = 0, amount = 0;
    if (k >= g_BetSlip.CountEntries()) return false;
    const uint32_t type = g_BetSlip.EntryAt(k, &first, &second, &amount);
    static const char* const kRowFormats[kBetTypeCount] = {"単勝   %-2d", "複勝   %-2d", "枠連 %-2d - %-2d",
                                                           "馬連 %-2d - %-2d", "ﾜｲﾄﾞ %-2d - %-2d"};
    // The slip stores 0-based numbers and the player reads 1-based ones: a stored pair 0 and 1 is
    // printed as 1 - 2.
    const int32_t a = static_cast<int32_t>(first + 1), b = static_cast<int32_t>(second + 1);
    if (type == kBetWin || type == kBetPlace) {
        FormatString(text, textSize, kRowFormats[type], a);
    } else {
        // The formats are indexed by bet type and must keep the order of its values. A type beyond
        // the table takes the wide format instead of reading past the end.
        FormatString(text, textSize, kRowFormats[type < kBetTypeCount ? type : kBetWide], a, b);
    }
    FormatMoney(stake, stakeSize, amount, {.width = 8, .yen = true});
    return true;
}

BetTicketWindow::BetTicketWindow() { ticket.Reset(kNormalSheet); }

BetTicketWindow::~BetTicketWindow() { Hide(); }

void BetTicketWindow::Show() {
    // A second call while shown would allocate another background and five more buttons over the
    // pointers to the first ones.
    if (flags & kWidgetShown) return;
    listShown_ = false;
    // The new buffer holds no pixels until Paint fills it, so DrawRows must not copy from it yet.
    backgroundSaved_ = false;
    // Without room on the heap the list repaints its picture in place of restoring it.
    listBackground_ = static_cast<uint16_t*>(g_WorkHeap.Alloc(kListBackgroundBytes));
    for (uint32_t i = 0; i < 5; ++i) {
        const BettingButtonLook& b = kBettingButtons[i];
        buttons_[i] = new PictureButton(static_cast<uint16_t>(b.id), b.rect, b.normal, b.pressed, 0xFFFF);
        AddChild(buttons_[i]);
    }
    Create(g_MainWindowId, kBettingWindowId, kBettingFlags, kBettingX, kBettingY, kBettingW, kBettingH, 0);
    Widget::Show();
}

// Each button leaves the child list before it is deleted, so the window keeps no pointer to freed
// memory. The null pointers let this run again and are skipped by Paint.
void BetTicketWindow::RemoveButtons() {
    for (PictureButton*& b : buttons_) {
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
    DropScrollBar();
}

void BetTicketWindow::DropScrollBar() {
    if (scrollBar_ == nullptr) return;
    RemoveChild(scrollBar_);
    delete scrollBar_;
    scrollBar_ = nullptr;
}

// The cleanup runs even if the window is not shown, because the destructor calls this again after
// RunBettingWindow has done so. Clearing the pointer prevents a second Free of the same block.
void BetTicketWindow::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    RemoveButtons();
    if (listBackground_ != nullptr) g_WorkHeap.Free(listBackground_);
    listBackground_ = nullptr;
    backgroundSaved_ = false;
}

// ---- The list panel -------------------------------------------------------------------------------------

void BetTicketWindow::RefreshList() {
    // The row count is a copy of the slip's, so this must run after each purchase. The list also
    // goes back to its first row.
    rowCount_ = g_BetSlip.CountEntries();
    firstRow_ = 0;
    // A closed list has no bar, nor has an open one whose entries all fit: five tickets need none,
    // the sixth brings it.
    if (!listShown_ || rowCount_ <= kBetListRows) {
        DropScrollBar();
        return;
    }
    if (scrollBar_ == nullptr) {
        scrollBar_ = new VScrollBar();
        AddChild(scrollBar_);
        scrollBar_->Place(kListBarRect);
        scrollBar_->SetStyles(3, 3, 3);
    }
    scrollBar_->SetRange(0, rowCount_, kBetListRows, firstRow_);
    scrollBar_->Redraw();
}

void BetTicketWindow::ToggleList() {
    ScopedUpdateHold hold;
    if (!listShown_) {
        listShown_ = true;
        // The top is remembered before the move, because place.y changes with it and closing the
        // list has to restore the old position.
        topWithoutList_ = place.y;
        int32_t y = place.y;
        if (y + kBettingListH > 600) y = kBettingTopWithList;
        MoveResize(place.x, y, kBettingListW, kBettingListH);
        RefreshList();
    } else {
        // The flag is cleared first so that RefreshList takes the scroll bar away before the
        // window shrinks.
        listShown_ = false;
        RefreshList();
        // Back where it stood before the list moved it up.
        MoveResize(place.x, topWithoutList_, kBettingW, kBettingH);
    }
    Paint();
}

// Shows the list from the given row, repainting only the bar and the rows. The row is not limited
// here; OnNotify works out the bounds for line and page steps.
void BetTicketWindow::ScrollTo(uint32_t row) {
    if (row == firstRow_) return;
    firstRow_ = row;
    ScopedUpdateHold hold;
    if (scrollBar_ != nullptr) {
        scrollBar_->SetRange(0, rowCount_, kBetListRows, firstRow_);
        scrollBar_->Redraw();
    }
    DrawRows();
}

void BetTicketWindow::DrawRows() {
    if (!listShown_) return;
    // Copying the saved background back erases the old row texts without touching the totals or
    // the bar, which lie outside the list area.
    if (backgroundSaved_) {
        BlitImage(kBetListArea.x, kBetListArea.y, kBetListArea.w, kBetListArea.h, kRasterCopy, listBackground_, 1);
    } else {
        // No background was kept: the whole panel is painted again, with what stands on it.
        DrawPictureAt(420, 0, kBettingH, kRasterCopy, *this, 1);
        DrawTotals();
        if (scrollBar_ != nullptr) scrollBar_->Redraw();
    }
    SelectDefaultFont();
    SetTextColor(4, kTextInk, kTextInk);
    for (uint32_t i = 0; i < kBetListRows; ++i) {
        char text[32], stake[32];
        // The first index past the last entry ends the loop: with three tickets, rows 0 to 2 are
        // drawn and the other two places stay empty.
        if (!FormatBetListRow(firstRow_ + i, text, sizeof text, stake, sizeof stake)) break;
        const int32_t y = 320 + 24 * static_cast<int32_t>(i);
        DrawTextAt(192, y, text);
        DrawTextAt(424, y, stake);
    }
}

// Prints without erasing, so the panel picture must have been drawn just before, as both callers
// do. Otherwise new figures would land on top of old ones.
void BetTicketWindow::DrawTotals() {
    SelectDefaultFont();
    SetTextColor(4, kTextInk, kTextInk);
    PrintAt(271, 273, "%4d", static_cast<int32_t>(g_RaceDaySelection.GetBetLimit()));
    PrintAt(432, 273, "%4d", static_cast<int32_t>(g_BetSlip.TotalStake()));
    // The order must follow the bet type values, since index t sets the line: type 0 is printed at
    // y 322, type 4 at 418.
    const uint32_t counts[kBetTypeCount] = {g_BetSlip.CountWin(), g_BetSlip.CountPlace(),
                                            g_BetSlip.CountBracketQuinella(), g_BetSlip.CountQuinella(),
                                            g_BetSlip.CountWide()};
    for (uint32_t t = 0; t < kBetTypeCount; ++t)
        PrintAt(104, 322 + 24 * static_cast<int32_t>(t), "%3d", static_cast<int32_t>(counts[t]));
}

void BetTicketWindow::DrawBoxes() {
    const uint32_t sheet = ticket.Sheet();
    // This is the offset Paint gives the sheet picture, so the marks move with the boxes when a
    // sheet stands at another height.
    const int32_t v = BetSheetOffset(sheet);
    for (uint32_t box = 0; box < BetBoxCount(sheet); ++box) {
        if (!ticket.IsMarked(box)) continue;
        const BetBox b = GetBetBox(sheet, box);
        DrawPictureAt(kMarkedBoxPicture, b.x + 12, b.y + v, kRasterCopyNonZero, *this, 1);
    }
}

// Paints from the bottom up: sheet and panel pictures first, then buttons, scroll bar, figures and
// rows, and the marks last. Drawing the sheet picture again is what removes marks that have been
// cleared.
void BetTicketWindow::Paint() {
    ScopedUpdateHold hold;
    const uint32_t sheet = ticket.Sheet();
    DrawPictureAt(sheet == kWheelSheet ? 417 : 418, 0, 0, kRasterCopy, *this, 1);
    DrawPictureAt(BetSheetPicture(sheet), 7, BetSheetOffset(sheet), kRasterCopy, *this, 1);
    DrawPictureAt(419, 448, 0, kRasterCopy, *this, 1);
    if (listShown_) {
        DrawPictureAt(420, 0, kBettingH, kRasterCopy, *this, 1);
        // The copy is taken once per showing, right after the panel picture and before anything is
        // written on it. Taken later, it would hold row texts and bring them back at each scroll.
        if (!backgroundSaved_ && listBackground_ != nullptr) {
            ReadPixels(kBetListArea.x, kBetListArea.y, kBetListArea.w, kBetListArea.h, listBackground_);
            backgroundSaved_ = true;
        }
    }
    for (PictureButton* b : buttons_)
        if (b != nullptr) b->Redraw();
    if (scrollBar_ != nullptr) scrollBar_->Redraw();
    if (listShown_) {
        DrawTotals();
        DrawRows();
    }
    DrawBoxes();
}

// ---- Commands -------------------------------------------------------------------------------------------

void BetTicketWindow::Buy() {
    const int32_t notice = ticket.Buy();
    // Only a completed purchase changes the slip. The refresh updates the row count and the bar,
    // while the new row itself appears with the Paint after the notice.
    if (notice == kNoticeBought) RefreshList();
    ShowBetNotice(notice);
    // After a refusal the marks stay on the sheet, so the player can correct them and try again.
    if (notice != kNoticeBought) return;
    ticket.ClearMarks();
    Paint();
}

// Handles three kinds of code in turn: scroll codes from the bar, commands from the five buttons,
// and clicks on the window itself, which are matched to a box of the sheet.
void BetTicketWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    const uint32_t code = event.code;
    switch (code) {
    case kScrollLineUp:
        if (firstRow_ > 0) ScrollTo(firstRow_ - 1);
        return;
    case kScrollLineDown:
        // Stops when the last row is in view: with seven tickets the first row goes no further
        // than 2, as 2 + 5 is not below 7.
        if (firstRow_ + kBetListRows < rowCount_) ScrollTo(firstRow_ + 1);
        return;
    case kScrollThumbMovedV:
    case kThumbReleasedCode:
        if (scrollBar_ != nullptr) ScrollTo(scrollBar_->position);
        return;
    case kScrollPageUp: ScrollTo(firstRow_ > kBetListRows ? firstRow_ - kBetListRows : 0); return;
    case kScrollPageDown: {
        // The last first row that still fills the list. With 12 tickets it is 7, so paging down
        // goes from 0 to 5 and then to 7, not 10.
        const uint32_t last = rowCount_ > kBetListRows ? rowCount_ - kBetListRows : 0;
        ScrollTo(firstRow_ + kBetListRows < last ? firstRow_ + kBetListRows : last);
        return;
    }
    default: break;
    }
    // The range test depends on the command ids being consecutive, with close the lowest and buy
    // the highest. A new command needs an id between them and a case of its own.
    if (code >= kBetCommandClose && code <= kBetCommandBuy) {
        PlaySoundEffect(kClickSound, 0);
        switch (code) {
        // Ends the modal loop only; RunBettingWindow hides the window once RunModal has returned.
        case kBetCommandClose: g_ModalEndFlag = 1; return;
        case kBetCommandList: ToggleList(); return;
        // Steps to the next sheet and wraps from the last to the first. This case and the clear
        // case leave the switch for the Paint below, while ToggleList and Buy paint for
        // themselves.
        case kBetCommandSheet: ticket.Reset((ticket.Sheet() + 1) % kBetSheetCount); break;
        case kBetCommandClear: ticket.ClearMarks(); break;
        default: Buy(); return;
        }
        Paint();
        return;
    }
    // Only the low 12 bits are compared with the window id, so the top four bits of the code do
    // not matter here.
    if ((code & 0x0FFF) != kBettingWindowId) return;
    WaitForRelease(screenId);
    const int32_t box = HitBetBox(ticket.Sheet(), event.pos);
    if (box < 0) return;
    const int32_t outcome = ticket.Click(static_cast<uint32_t>(box));
    // Results from zero up are notices to show. Of the negative ones, kBoxRefused needs no repaint
    // and the rest do.
    if (outcome >= 0) {
        ShowBetNotice(outcome);
    } else if (outcome != kBoxRefused) {
        Paint();
    }
}

// ---- Entry points ---------------------------------------------------------------------------------------

void OpenBettingWindow() { RunBettingWindow(false, 0, 0, 0); }

void OpenBettingWindowWithTicket(uint32_t type, uint32_t first, uint32_t second) {
    RunBettingWindow(true, type, first, second);
}

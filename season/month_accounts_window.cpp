// The monthly statement screen and the play-data pages.
#include "season/month_accounts_window.h"

#include <cstdio>
#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/layout_check.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_cache.h"

namespace {

// Shows a month's accounts as a form that slides up from below, and a player's record as a band of
// pages that turn by themselves. ShowMonthAccountsWindow waits for the slide, lets the secretary
// speak and only then enters the modal loop, which the close command ends. RunPlayDataWindow
// enters its loop at once, and the window's own ticks turn the pages and end it. Both windows
// leave their loop by setting g_ModalResult to 0. The drawing helpers work out text widths from
// byte counts, so they depend on the font selected beforehand.
constexpr uint32_t kCloseCommand = 163;
constexpr uint32_t kFormColour = 1057;
constexpr int32_t kFormPicture = 1820;
// The first of twelve pictures in a row: month_ is kept in 0-11, so the ids used are 5712 to 5723.
constexpr int32_t kFirstMonthPicture = 5712;
constexpr uint32_t kPageMilliseconds = 2000;
constexpr int32_t kLastPage = 9;
// The slide needs ten steps (600 pixels at 60 a step), so this limit only matters when the window
// fails to arrive.
constexpr uint32_t kSlideFrameLimit = 120;
constexpr uint32_t kMessageStatement = 13000;
constexpr uint32_t kMessageFundsLow = 13001;

// Both hidden places lie just below the 600-pixel screen, so the form leaves the way it came.
DialogPositions SlidingFromBelow() {
    DialogPositions p;
    p.hiddenA = Point{0, 600};
    p.shown = Point{0, 0};
    p.hiddenB = Point{0, 600};
    p.stepA = p.stepB = 60;
    return p;
}

// Draws a value centred in a column, which it must stay inside; the text is 8 pixels a byte wide.
void DrawCentred(Widget& panel, int32_t x, int32_t y, int32_t width, const char* text) {
    // Counts bytes, not characters. "1234" is 32 pixels wide and starts 24 pixels into an 80-pixel
    // column.
    const int32_t w = 8 * static_cast<int32_t>(std::strlen(text));
    // A named object, so that the column's box stays in force until the text below has been drawn.
    const layout_check::TextBoxScope column(panel, Rect{x, y - 2, width, 20});
    panel.DrawTextAt(x + (width - w) / 2, y, text);
}

// `format` must hold exactly one %lld, since the value is always passed as a long long.
void DrawValue(Widget& panel, int32_t x, int32_t y, int32_t width, const char* format, int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<long long>(value));
    DrawCentred(panel, x, y, width, text);
}

void DrawAmount(Widget& panel, int32_t x, int32_t y, int32_t width, int64_t amount) {
    char text[32];
    FormatStatementAmount(text, sizeof text, amount, width);
    DrawCentred(panel, x, y, width, text);
}

// Centres a line of the large face, 16 pixels a byte wide, across the band.
void DrawLarge(Widget& panel, int32_t y, const char* text) {
    panel.DrawTextAt((800 - 16 * static_cast<int32_t>(std::strlen(text))) / 2, y, text);
}

void Copy(char* out, uint32_t size, const char* text) {
    // With no room even for the terminator, nothing may be written. Otherwise a long text is cut
    // to fit and a null one becomes empty.
    if (size == 0) return;
    std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

}  // namespace

// ---- The statement ---------------------------------------------------------------------------------------

MonthAccountsWindow::MonthAccountsWindow(const MonthStatement& statement, uint32_t month)
    : statement_(statement), month_(month % 12) {
    Create(1, 0x8000, 0, 600, 800, 600, SlidingFromBelow(), 0);
    close_ = std::make_unique<ScreenButton>(3, 714, 1);
    AddChild(close_.get());
}

// close_ owns the button while the window was given only a plain pointer. The button is taken out
// before the member is destroyed, so no pointer to a dead child is left behind.
MonthAccountsWindow::~MonthAccountsWindow() {
    RemoveChild(close_.get());
    Hide();
}

// The button has a slide of its own and must be started together with the form.
void MonthAccountsWindow::SlideIn(int raise) {
    DialogWindow::SlideIn(raise);
    close_->SlideIn(raise);
}

void MonthAccountsWindow::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, kFormPicture, 140, 80, 4, *this, 1);
    DrawPicture(g_PackPictureCache, kFirstMonthPicture + static_cast<int32_t>(month_), 252, 96, 4, *this, 1);
    SelectDefaultFont();
    SetTextColor(4, kTextInk, kFormColour);
    const uint32_t* v = statement_.values;
    DrawValue(*this, 160, 198, 80, "%lld頭", v[0]);
    for (int32_t i = 1; i <= 5; ++i) DrawValue(*this, 160 + 80 * i, 198, 80, "%lld回", v[i]);
    // The rows pass over values 12 and 23, which are drawn at the bottom in wider boxes beside the
    // balance. A change in the order of the values must be followed here and in the funds test of
    // ShowMonthAccountsWindow.
    for (int32_t i = 0; i < 6; ++i) DrawAmount(*this, 160 + 80 * i, 286, 80, v[6 + i]);
    for (int32_t i = 0; i < 6; ++i) DrawAmount(*this, 160 + 80 * i, 374, 80, v[13 + i]);
    for (int32_t i = 0; i < 4; ++i) DrawAmount(*this, 160 + 80 * i, 426, 80, v[19 + i]);
    DrawAmount(*this, 204, 476, 100, v[12]);
    DrawAmount(*this, 368, 476, 100, v[23]);
    DrawAmount(*this, 532, 476, 100, statement_.Balance());
}

void MonthAccountsWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton || event.code != kCloseCommand) return;
    // Waits out the click before the loop ends, so that the held button does not carry over to
    // what comes next.
    WaitForRelease(screenId);
    g_ModalResult = 0;
}

void MonthAccountsWindow::OnTick(InputEvent& event) {
    TickChildren(*this, event);
    // ShowMonthAccountsWindow waits on the slide state that this step advances.
    SlideStep(event);
}

void ShowMonthAccountsWindow(const MonthStatement& statement) {
    // The month comes from the calendar, not from the statement, so the two must still agree when
    // this is called.
    MonthAccountsWindow window(statement, GetCalendarMonth());
    window.Show();
    window.SlideIn(0);
    for (uint32_t i = 0; i < kSlideFrameLimit && window.slideState == kSlideMoving; ++i) WaitFrames(1);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMessageStatement);
    const uint32_t funds = GetPlayerFunds();
    // Funds of exactly 0 do not bring this message. With funds of 800, value 12 at 300 and value
    // 23 at 500 it is said; with funds of 1000 it is not.
    if (funds > 0 && funds < 1000 && statement.values[12] < statement.values[23]) d.Say(secretary, kMessageFundsLow);
    d.Close();
    RunModal(g_MainWindowId);
    window.Hide();
}

// ---- The play-data pages ---------------------------------------------------------------------------------

void GetPlayDataPage(int32_t page, char* heading, uint32_t headingSize, char* value, uint32_t valueSize) {
    // Emptied first, so a page outside 1-8 yields two empty texts. Page 9 relies on this and shows
    // a blank band.
    Copy(heading, headingSize, "");
    Copy(value, valueSize, "");
    char text[64];
    switch (page) {
        case 1:
            Copy(heading, headingSize, "【登録名】");
            Copy(value, valueSize, GetOwnerName(kPlayerOwner));
            break;
        case 2: {
            Copy(heading, headingSize, "【冠名】");
            const bool first = GetOwnerCrownNameUse(kPlayerOwner, 0) != 0;
            const bool second = GetOwnerCrownNameUse(kPlayerOwner, 1) != 0;
            char name0[32];
            // Copied before the second name is fetched, so the line does not depend on the two
            // lookups returning separate buffers.
            Copy(name0, sizeof name0, GetOwnerCrownName(kPlayerOwner, 0));
            if (first && second) {
                std::snprintf(value, valueSize, "%s　%s", name0, GetOwnerCrownName(kPlayerOwner, 1));
            } else if (first || second) {
                Copy(value, valueSize, first ? name0 : GetOwnerCrownName(kPlayerOwner, 1));
            } else {
                Copy(value, valueSize, "【なし】");
            }
            break;
        }
        case 3:
            Copy(heading, headingSize, "【所有牧場】");
            Copy(value, valueSize, GetRanchFullName(kRanchPlayer));
            break;
        case 4:
            Copy(heading, headingSize, "【所有クラブ】");
            Copy(value, valueSize, HasOwnerAlias(kPartnerOwner) ? GetOwnerAlias(kPartnerOwner) : "【なし】");
            break;
        case 5:
            Copy(heading, headingSize, "【プレイ年数】");
            // The year counts from 0, so the first year of play reads as 1.
            std::snprintf(text, sizeof text, "%u年", GetYearMod10000() + 1);
            Copy(value, valueSize, text);
            break;
        case 6:
            Copy(heading, headingSize, "【通算勝利数】");
            std::snprintf(text, sizeof text, "%u勝", GetPlayerFinishCount(0));
            Copy(value, valueSize, text);
            break;
        case 7:
            Copy(heading, headingSize, "【ＧⅠ勝利数】");
            std::snprintf(text, sizeof text, "%u勝", GetOwnerGradedWins(kPlayerOwner));
            Copy(value, valueSize, text);
            break;
        case 8:
            Copy(heading, headingSize, "【海外ＧⅠ勝利数】");
            std::snprintf(text, sizeof text, "%u勝", GetOwnerTopGradeWins(kPlayerOwner));
            Copy(value, valueSize, text);
            break;
        default: break;
    }
}

PlayDataWindow::PlayDataWindow() { Create(2, 0, 0, 260, 800, 80, FixedPositions(0, 260), 0); }

PlayDataWindow::~PlayDataWindow() { Hide(); }

void PlayDataWindow::Paint() {
    ScopedUpdateHold hold;
    Clear();
    SelectFont(4);
    SetTextColor(4, 0x7FFF, kFormColour);
    if (page == 0) {
        DrawLarge(*this, 24, "【プレイデータ】");
    } else {
        char heading[64];
        char value[128];
        GetPlayDataPage(page, heading, sizeof heading, value, sizeof value);
        DrawLarge(*this, 0, heading);
        DrawLarge(*this, 44, value);
    }
    // Puts the default face back, so that later text is not drawn in the large one.
    SelectDefaultFont();
}

void PlayDataWindow::OnTick(InputEvent& event) {
    // The first tick only starts the clock, so time spent before the loop does not shorten the
    // first page.
    if (!started_) {
        started_ = true;
        pageStart_ = event.time;
        return;
    }
    if (event.time - pageStart_ < kPageMilliseconds) return;
    // Advances by the page length rather than to the current time, so a late tick does not delay
    // later pages: a turn at 2030 ms is still followed by one due at 4000.
    pageStart_ += kPageMilliseconds;
    if (page >= kLastPage) {
        g_ModalResult = 0;
        return;
    }
    ++page;
    Redraw();
}

void RunPlayDataWindow() {
    PlayDataWindow window;
    window.Show();
    RunModal(g_MainWindowId);
    window.Hide();
}

void FormatStatementAmount(char* text, uint32_t size, int64_t amount, int32_t width) {
    FormatMoney(text, size, amount);
    // Too wide for its column, the amount is cut to whole oku. At 10000 man to the oku, 123456
    // becomes 120000; the division drops towards zero, so -123456 becomes -120000.
    if (8 * static_cast<int32_t>(std::strlen(text)) > width) FormatMoney(text, size, amount / kManPerOku * kManPerOku);
}

// The running-style orders window.
#include "raceday/style_orders_window.h"

#include "database/entities/jockey.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/modal_flags.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/race_day_drawing.h"

namespace {

// Lets the player change the running styles of his own runners before a race. RunStyleOrdersWindow
// drives it: it may offer the explanation, then shows the window, runs the modal loop and hides
// the window again. Show copies g_UsualStyles into a working array, clicks change that array
// through SetRowStyle, and StoreStyles writes it back on OK, so Cancel leaves the race's styles as
// they were. Drawing and hit tests share the same row step of 24 and button step of 16 pixels and
// must change together.
constexpr uint16_t kOrdersFlags = 0xA000;
constexpr uint16_t kOverlayFlags = 0x8080;
constexpr int32_t kOrdersX = 192, kOrdersW = 416;
constexpr uint16_t kStyleOrdersHighlightColour = 0x6800;
constexpr int32_t kModalStored = 8;

constexpr int32_t kStyleOrdersFrameTop = 1797, kStyleOrdersFrameMiddle = 1798, kStyleOrdersFrameBottom = 1799;
constexpr int32_t kStyleOff = 1175, kStyleOn = 1171;
constexpr int32_t kBarSegments[kStyleCount] = {1801, 1803, 1805, 1807};
constexpr int32_t kBarLabels[kStyleCount] = {1800, 1802, 1804, 1806};
constexpr int32_t kFitBest = 1167;

constexpr int32_t kButtonsX = 192, kButtonWidth = 16;
constexpr int32_t kStyleBarX = 88, kBarWidth = 288;

// The event-manager story flag of the explanation.
constexpr int kOrdersStoryCategory = 10;
constexpr uint32_t kOrdersExplainedSlot = 4;

constexpr uint32_t kMessageOffer = 15002;
constexpr uint32_t kMessageFirst = 15003;
constexpr uint32_t kMessageUnderstood = 15009;

// The weights of the jockey's front, stalk and deep-close skills for each style.
constexpr uint32_t kFitWeights[kStyleCount][3] = {{3, 1, 0}, {1, 3, 0}, {0, 3, 1}, {0, 1, 3}};

// The basic height already holds one row, so 0 or 1 rows add nothing and 3 rows add 48 pixels.
int32_t OrdersExtra(uint32_t rows) { return rows < 2 ? 0 : 24 * static_cast<int32_t>(rows) - 24; }

}  // namespace

// The weights of a style add up to 4, so the sum is four times a weighted mean skill. For style 0,
// a front skill of 150 and a stalk skill of 100 give 3 * 150 + 100 = 550, which is picture 1168.
// An unknown jockey or style gets the worst picture before any table is read.
int32_t JockeyFitPicture(uint32_t jockey, uint32_t style) {
    if (jockey >= kJockeyCount || style >= kStyleCount) return kFitBest + 3;
    const uint32_t* w = kFitWeights[style];
    const uint32_t s = w[0] * GetJockeyFrontSkill(jockey) + w[1] * GetJockeyStalkSkill(jockey) +
                       w[2] * GetJockeyDeepCloseSkill(jockey);
    if (s <= 203) return kFitBest + 3;
    if (s <= 403) return kFitBest + 2;
    if (s <= 763) return kFitBest + 1;
    return kFitBest;
}

void LayOutStyleBar(const uint32_t* counts, uint32_t runners, StyleBarSegment* segments) {
    for (uint32_t s = 0; s < kStyleCount; ++s) segments[s] = StyleBarSegment{};
    // A refused set-up leaves no runners: there is no bar to divide.
    if (runners == 0) return;
    // Whole pixels per runner: 16 runners get 18 each and fill the 288, while 17 get 16 each and
    // leave 16 pixels free at the right. With 16 runners and counts 4, 8, 2, 2 the segments start
    // at 88, 160, 304 and 340.
    const int32_t unit = kBarWidth / static_cast<int32_t>(runners);
    int32_t x = kStyleBarX;
    for (uint32_t s = 0; s < kStyleCount; ++s) {
        const int32_t width = unit * static_cast<int32_t>(counts[s]);
        segments[s] = StyleBarSegment{x, width, x + width / 2 - 8, counts[s] != 0};
        x += width;
    }
}

int32_t StyleOrdersRowAt(int32_t y, uint32_t rowCount) {
    // Division rounds towards zero, so without this test a y of 30 would count as row 0.
    if (y < 40) return -1;
    const int32_t row = (y - 40) / 24;
    // A row answers on 17 of its 24 pixels: row 0 takes y 40 to 56, 57 to 63 is a gap, and row 1
    // starts at 64.
    if (y > 56 + 24 * row || row >= static_cast<int32_t>(rowCount)) return -1;
    return row;
}

int32_t StyleButtonAt(int32_t x) {
    return x >= kButtonsX && x < kButtonsX + kButtonWidth * static_cast<int32_t>(kStyleCount)
               ? (x - kButtonsX) / kButtonWidth
               : -1;
}

// ---- Overlay -------------------------------------------------------------------------------------------

void StyleOrdersOverlay::Paint() { DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, kRasterCopy, 0); }

void StyleOrdersOverlay::DrawHighlight(int32_t x, int32_t y, int32_t w, int32_t h) {
    ScopedUpdateHold hold;
    // Each pass goes one pixel further out on all sides: a 68 x 26 box at (190, 36) is followed by
    // 70 x 28 at (189, 35) and 72 x 30 at (188, 34).
    for (int32_t i = 0; i < 3; ++i) DrawBox(x - i, y - i, w + 2 * i, h + 2 * i, 1, kRasterCopy, kStyleOrdersHighlightColour);
}

// ---- Window --------------------------------------------------------------------------------------------

StyleOrdersWindow::~StyleOrdersWindow() { Hide(); }

void StyleOrdersWindow::Show() {
    // A second Show would overwrite the pointers to the buttons already made.
    if (flags & kWidgetShown) return;
    rowCount_ = 0;
    const uint32_t n = GetFieldRunnerCount();
    for (uint32_t i = 0; i < n; ++i) {
        // A usual style outside 0-3 is worked with as 0, so styles_ can index the style tables.
        styles_[i] = static_cast<uint8_t>(g_UsualStyles[i] < kStyleCount ? g_UsualStyles[i] : 0);
        if (g_RaceRunners[i].IsPlayerOwned()) rows_[rowCount_++] = static_cast<uint8_t>(i);
    }
    const int32_t a = OrdersExtra(rowCount_);
    ok_ = new PictureButton(static_cast<uint16_t>(kStyleOrdersOk), Rect{264, a + 100, 64, 32}, 415, 416, 0xFFFF);
    cancel_ = new PictureButton(static_cast<uint16_t>(kStyleOrdersCancel), Rect{336, a + 100, 64, 32}, 333, 334, 0xFFFF);
    AddChild(ok_);
    AddChild(cancel_);
    // The window grows with the rows but stays centred on y 300: three rows make it 192 high,
    // starting at 204.
    Create(g_MainWindowId, kStyleOrdersWindowId, kOrdersFlags, kOrdersX, 300 - (a + 144) / 2, kOrdersW, a + 144, 0);
    Widget::Show();
}

void StyleOrdersWindow::RemoveButtons() {
    for (PictureButton** b : {&ok_, &cancel_}) {
        if (*b == nullptr) continue;
        // The button leaves the child list before it is deleted, and the pointer is cleared so
        // that a repeated Hide finds nothing to free.
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void StyleOrdersWindow::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    RemoveButtons();
}

void StyleOrdersWindow::DrawRow(uint32_t row) {
    const uint32_t runner = rows_[row];
    const uint32_t style = styles_[runner];
    const int32_t y = 40 + 24 * static_cast<int32_t>(row);
    for (int32_t s = 0; s < static_cast<int32_t>(kStyleCount); ++s)
        DrawPictureAt(kStyleOff, kButtonsX + kButtonWidth * s, y - 4, kRasterCopy, *this, 1);
    // The chosen button is painted over its off picture, which is why all four are drawn off
    // first.
    DrawPictureAt(kStyleOn + static_cast<int32_t>(style), kButtonsX + kButtonWidth * static_cast<int32_t>(style), y - 4,
                  kRasterCopy, *this, 1);
    DrawPictureAt(JockeyFitPicture(g_RunnerJockeys[runner], style), 360, y - 2, kRasterCopy, *this, 1);
}

void StyleOrdersWindow::DrawBar() {
    const uint32_t n = GetFieldRunnerCount();
    uint32_t counts[kStyleCount] = {};
    // The whole field is counted, the player's runners with their working styles, so the bar
    // follows each click.
    for (uint32_t i = 0; i < n; ++i) ++counts[styles_[i] < kStyleCount ? styles_[i] : 0];
    StyleBarSegment segments[kStyleCount];
    LayOutStyleBar(counts, n, segments);
    const int32_t y = sharedGeom.h - 74;
    const int32_t unit = n == 0 ? 0 : kBarWidth / static_cast<int32_t>(n);
    for (uint32_t s = 0; s < kStyleCount; ++s) {
        if (!segments[s].shown) continue;
        TilePictureRow(*this, segments[s].x, y, unit, static_cast<int32_t>(counts[s]), kBarSegments[s]);
        DrawPictureAt(kBarLabels[s], segments[s].labelX, y, kRasterCopyNonZero, *this, 1);
    }
}

void StyleOrdersWindow::Paint() {
    ScopedUpdateHold hold;
    const int32_t h = sharedGeom.h;
    DrawPictureAt(kStyleOrdersFrameTop, 0, 0, kRasterCopy, *this, 1);
    // Written as i + 1 < rowCount_ because rowCount_ - 1 would wrap round with no rows.
    for (uint32_t i = 0; i + 1 < rowCount_; ++i)
        DrawPictureAt(kStyleOrdersFrameMiddle, 0, 56 + 24 * static_cast<int32_t>(i), kRasterCopy, *this, 1);
    DrawPictureAt(kStyleOrdersFrameBottom, 0, h - 88, kRasterCopy, *this, 1);
    SelectDefaultFont();
    SetTextColor(4, kTextInk, kTextInk);
    for (uint32_t r = 0; r < rowCount_; ++r) {
        const uint32_t runner = rows_[r];
        const int32_t y = 40 + 24 * static_cast<int32_t>(r);
        DrawTextAt(32, y, g_RaceRunners[runner].DisplayName());
        const uint32_t jockey = g_RunnerJockeys[runner];
        if (jockey < kJockeyCount) DrawTextAt(288, y, GetJockeyShortName(jockey));
        DrawRow(r);
    }
    DrawBar();
    // The buttons lie within the bottom frame's area, so they are redrawn after it.
    if (ok_ != nullptr) ok_->Redraw();
    if (cancel_ != nullptr) cancel_->Redraw();
}

void StyleOrdersWindow::SetRowStyle(uint32_t row, uint32_t style) {
    if (row >= rowCount_ || style >= kStyleCount) return;
    ScopedUpdateHold hold;
    styles_[rows_[row]] = static_cast<uint8_t>(style);
    // The bar's width stays; its segments are laid anew over the bottom frame.
    Paint();
}

void StyleOrdersWindow::StoreStyles() const {
    // Writing just the listed runners keeps the 0 that Show puts in for an unknown style away from
    // the other owners' entries.
    for (uint32_t r = 0; r < rowCount_; ++r) g_UsualStyles[rows_[r]] = styles_[rows_[r]];
}

void StyleOrdersWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kStyleOrdersOk) {
        StoreStyles();
        g_ModalResult = kModalStored;
        return;
    }
    if (event.code == kStyleOrdersCancel) {
        g_ModalEndFlag = 1;
        return;
    }
    if ((event.code & 0x0FFF) != kStyleOrdersWindowId) return;
    const int32_t row = StyleOrdersRowAt(event.pos.y, rowCount_);
    const int32_t style = StyleButtonAt(event.pos.x);
    if (row < 0 || style < 0) {
        TrackMouse();
        return;
    }
    // Row and style were taken from the press, so where the mouse is released does not matter.
    WaitForRelease(screenId);
    SetRowStyle(static_cast<uint32_t>(row), static_cast<uint32_t>(style));
}

void StyleOrdersWindow::Explain() {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    StyleOrdersOverlay overlay;
    overlay.Create(screenId, kStyleOrdersOverlayId, kOverlayFlags, 0, 0, sharedGeom.w, sharedGeom.h, 0);
    AddChild(&overlay);
    overlay.Redraw();
    overlay_ = &overlay;
    const int32_t h = sharedGeom.h;
    // The last two boxes are measured from the bottom edge because the window's height depends on
    // the rows. Step i goes with message 15004 + i.
    const Rect steps[5] = {{16, 36, 386, 26}, {190, 36, 68, 26}, {286, 36, 100, 26}, {36, h - 80, 346, 30},
                           {260, h - 50, 144, 40}};
    do {
        d.Say(secretary, kMessageFirst);
        for (uint32_t i = 0; i < 5; ++i) {
            overlay.DrawHighlight(steps[i].x, steps[i].y, steps[i].w, steps[i].h);
            d.Say(secretary, kMessageFirst + 1 + i);
            ScopedUpdateHold hold;
            overlay.Paint();
        }
    } while (!d.Ask(secretary, kMessageUnderstood));
    RemoveChild(&overlay);
    g_Display.ReleaseRegion(&overlay.region);
    overlay_ = nullptr;
}

void RunStyleOrdersWindow() {
    StyleOrdersWindow window;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    bool explain = false;
    if (!EventManager::IsHappened(kOrdersStoryCategory, kOrdersExplainedSlot)) {
        d.Open(secretary);
        // Yes: the player knows the window already.
        explain = !d.Ask(secretary, kMessageOffer);
        if (!explain) {
            EventManager::SetHappened(kOrdersStoryCategory, kOrdersExplainedSlot, 1);
            d.Close();
        }
    }
    {
        // The hold ends with this block, before the explanation or the modal loop needs the
        // screen.
        ScopedUpdateHold hold;
        window.Show();
    }
    if (explain) {
        // The dialogue opened for the offer is still open here, and Explain relies on that.
        window.Explain();
        d.Close();
        EventManager::SetHappened(kOrdersStoryCategory, kOrdersExplainedSlot, 1);
    }
    RunModal(g_MainWindowId);
    window.Hide();
}

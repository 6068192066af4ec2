// The completion-rate popup.
#include "honours/completion_popup.h"

#include <cstring>

#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/text_format.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "honours/race_history.h"
#include "honours/round_buttons.h"
#include "media/picture_cache.h"

namespace {

// Shows two percentages as bars and figures in a modal popup with three buttons.
// RunCompletionRatePopup calls Open, which clamps the rates, builds the buttons and renders the
// bar pixels before the window is shown; Paint then copies a part of those pixels as long as the
// rate. OnNotify ends the modal loop, runs one of the two result lists or lets the window be
// dragged. The dragged position is kept outside the object, so the next popup opens there.
constexpr uint16_t kRatesNumber = 244;
constexpr uint16_t kRatesFlags = 0xA888;
constexpr int32_t kRatesPicture = 1747;
constexpr uint16_t kStripColours[2] = {0x4843, 0x0CF1};
constexpr int32_t kBarLeft = 60;
constexpr int32_t kBarTops[2] = {44, 76};
// One bar of 16-bit pixels plus one spare pixel: 200 × 24 × 2 + 2 = 9602 bytes.
constexpr uint32_t kStripBytes = kRateBarWidth * kRateBarHeight * 2 + 2;

Point g_RatesPopupAt{212, 172};

}  // namespace

Point GetRatesPopupPosition() { return g_RatesPopupAt; }
void SetRatesPopupPosition(Point at) { g_RatesPopupAt = at; }

// Multiplies before dividing, as the whole-number division would otherwise give 0 for rates below
// 100: 37 gives 7400 / 100 = 74 pixels. The rate must not exceed 100, or the bar would be longer
// than its strip.
int32_t RateBarLength(uint32_t rate) { return static_cast<int32_t>(rate) * kRateBarWidth / 100; }
int32_t RateTextLeft(uint32_t rate) { return rate == 100 ? 262 : 270; }

CompletionRatePopup::~CompletionRatePopup() { Close(); }

void CompletionRatePopup::Open(uint32_t gradeOne, uint32_t graded) {
    // Opening a shown popup again would overwrite the pointers to its buttons and strips.
    if (flags & kWidgetShown) return;
    // The clamp keeps Paint inside the strips: a rate of 120 would ask for 240 × 24 pixels from a
    // strip of 200 × 24.
    gradeOneRate = gradeOne > 100 ? 100 : gradeOne;
    gradedRate = graded > 100 ? 100 : graded;
    const Point at = g_RatesPopupAt;
    Create(g_MainWindowId, kRatesNumber, kRatesFlags, at.x, at.y, 336, 176, 0xFFFF);
    closeButton = honours::MakeRoundButton(kRatesCloseCommand, 256, 99, honours::kCloseButtonFrames);
    AddChild(closeButton);
    gradedButton = honours::MakeRoundButton(kRatesGradedCommand, 176, 99, honours::kGradedButtonFrames);
    AddChild(gradedButton);
    gradeOneButton = honours::MakeRoundButton(kRatesGradeOneCommand, 96, 99, honours::kGradeOneButtonFrames);
    AddChild(gradeOneButton);
    RenderStrips();
    Show();
}

// The bars' two colours are drawn off screen and read back, so that they come out as the display
// shows those colours.
void CompletionRatePopup::RenderStrips() {
    for (uint16_t*& strip : strips) {
        strip = static_cast<uint16_t*>(g_WorkHeap.Alloc(kStripBytes));
        if (strip) std::memset(strip, 0, kStripBytes);
    }
    FramedPanel canvas;
    canvas.CreatePanelWindow(0, 600, kRateBarWidth, 2 * kRateBarHeight, 0, 0, 0, g_MainWindowId);
    canvas.DrawBox(0, 0, kRateBarWidth, 2 * kRateBarHeight, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        canvas.DrawBox(0, i * kRateBarHeight, kRateBarWidth, kRateBarHeight, 0, 0, kStripColours[i]);
        // Strip 0 is read from rows 0-23 of the canvas and strip 1 from rows 24-47. A strip that
        // could not be allocated is skipped.
        if (strips[i]) canvas.ReadPixels(0, i * kRateBarHeight, kRateBarWidth, kRateBarHeight, strips[i]);
    }
    canvas.Hide();
}

void CompletionRatePopup::Close() {
    if (flags & kWidgetShown) Widget::Hide();
    FreeParts();
}

void CompletionRatePopup::FreeParts() {
    honours::DropButton(*this, closeButton);
    honours::DropButton(*this, gradeOneButton);
    honours::DropButton(*this, gradedButton);
    // Nulling each pointer lets this run twice, which it does when RunCompletionRatePopup closes
    // the popup and the destructor closes it again.
    for (uint16_t*& strip : strips) {
        if (strip) g_WorkHeap.Free(strip);
        strip = nullptr;
    }
}

void CompletionRatePopup::Paint() {
    DrawPicture(g_PackPictureCache, kRatesPicture, 0, 0, 4, *this, 1);
    const uint32_t rates[2] = {gradeOneRate, gradedRate};
    for (int i = 0; i < 2; ++i) {
        // The strip is one colour throughout, so the first `length` × 24 of its pixels are a bar
        // of that length whatever the row stride.
        const int32_t length = RateBarLength(rates[i]);
        if (strips[i] && length > 0) BlitImage(kBarLeft, kBarTops[i], length, kRateBarHeight, 6, strips[i], 1);
    }
    SelectFont(9);
    for (int i = 0; i < 2; ++i) {
        char text[16];
        FormatString(text, "%y％", rates[i]);
        DrawEdgedShadowText(*this, RateTextLeft(rates[i]), kBarTops[i], text, 0x7FFF, 0x0421);
    }
    SelectDefaultFont();
    // Comes after the picture, bars and figures, so that the backgrounds are taken from the
    // finished drawing.
    SaveButtonBackgrounds(*this);
}

void CompletionRatePopup::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kRatesCloseCommand: g_ModalEndFlag = 1; return;
        case kRatesGradeOneCommand: RunGradeOneHistory(); return;
        case kRatesGradedCommand: RunGradedHistory(); return;
        default:
            // Any other left-button code is a drag; the new position is read only once the
            // tracking has returned.
            TrackMouse();
            g_RatesPopupAt = place;
            return;
    }
}

void RunCompletionRatePopup(uint32_t gradeOne, uint32_t graded) {
    CompletionRatePopup popup;
    popup.Open(gradeOne, graded);
    RunModal(g_MainWindowId);
    popup.Close();
}

// The talk window and its text box: opening and closing, speakers and their portraits, typing with
// line breaks, page waits and scrolling, and the questions asked through a message box.
#include "gamekit/talk_window.h"

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/base_window.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "platform/platform.h"

TalkWindow g_TalkWindow;

namespace {

constexpr uint16_t kNameColour = 0x838C;
constexpr uint16_t kNameShadow = 0x45A5;

uint64_t TalkNowMs() { return plat::Get().clock->NowMs(); }

}  // namespace

// ---- Text box ----------------------------------------------------------------------------------

void TalkTextBox::Clear() {
    textCursor = Point{0, 0};
    LineStartX() = 0;
    full = 0;
    DrawBox(0, 0, Width(), Height(), 0, kRasterCopy, kTalkBackground);
}

void TalkTextBox::ScrollLine() {
    int32_t steps = (lineHeight + 1) / 2;
    for (int32_t i = 0; i < steps; ++i) {
        uint64_t start = TalkNowMs();
        {
            ScopedUpdateHold hold;
            MoveArea(0, 2, Width(), Height() - 2, 0, 0);
        }
        // Holding a button skips the pauses, so the rest of the text shows at once.
        while (TalkNowMs() - start < 15 && !IsInputHeld(g_MainWindowId)) {
            if (!g_App.PumpMessages()) plat::Get().clock->Idle();
        }
    }
}

void TalkTextBox::TypeText(const char* text, int32_t framesPerChar, uint32_t speaker) {
    int32_t columns = ColumnCount();
    int32_t bottom = BottomLine();
    int32_t column = textCursor.x / 8;
    // Nobody has no name line, nor gets a speaker whose name is not there (a person's record not
    // filled in) empty brackets.
    const char* name = SpeakerName(speaker);
    if (name && name[0]) {
        int32_t y = textCursor.y;
        int32_t length = static_cast<int32_t>(StrLen(name));
        ScopedUpdateHold hold;
        DrawShadowedText(*this, column * 8, y, "【", kNameColour, kNameShadow);
        DrawShadowedText(*this, column * 8 + 16, y, name, kNameColour, kNameShadow);
        DrawShadowedText(*this, (column + length) * 8 + 16, y, "】", kNameColour, kNameShadow);
    }
    // The text always starts one line lower, at the left edge.
    textCursor.y += lineHeight;
    textCursor.x = 0;
    LineStartX() = 0;
    SetTextColor(4, 0x7FFF, 0x0421);
    if (!text) return;

    TextWrap wrap(columns, 0);
    wrap.ReportFaults(this);
    const char* p = text;
    TextUnit unit;
    while (NextTextUnit(p, unit)) {
        if (wrap.BreakBefore(unit, p)) {
            if (full)
                ScrollLine();
            else
                textCursor.y += lineHeight;
            textCursor.x = 0;
            LineStartX() = 0;
        }
        if (unit.kind == TextUnit::kNewline) continue;
        if (unit.kind == TextUnit::kChar && textCursor.y >= bottom) {
            // The page is full: the player reads it, then every further line scrolls.
            WaitForRelease(ownerScreen);
            WaitForClick(ownerScreen);
            full = 1;
            ScrollLine();
            textCursor.y -= lineHeight;
        }
        PutUnit(unit);
        wrap.Place(unit);
        if (unit.kind == TextUnit::kChar && framesPerChar > 0 && !IsInputHeld(g_MainWindowId))
            WaitFrames(framesPerChar);
    }
}

// ---- Talk window -------------------------------------------------------------------------------

TalkWindow::~TalkWindow() { Close(); }

void TalkWindow::Paint() { DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, kRasterCopy, kTalkBackground); }

void TalkWindow::Open(uint32_t newSpeaker, const char* text, WindowId parent) {
    if (IsOpen()) return;
    parentScreen = parent;
    Widget::Create(parent, 2001, 0xA0A8, 0, 448, 800, 152, 0xFFFF);
    // Composition mode 5 keyed on the background colour: the band is translucent, the text solid.
    // The band keeps nine tenths of its own colour, so that the names and figures of a window
    // behind it stay a shadow under the talk.
    blendColour = kTalkBackground;
    blendLevel = 3;
    textBox = new TalkTextBox;
    textBox->Attach(parent, this, Rect{256, 16, 528, 120});
    textBox->full = 0;
    AddChild(textBox);
    {
        ScopedUpdateHold hold;
        Show();
        SetSpeaker(newSpeaker);
    }
    textBox->textCursor = Point{0, 0};
    textBox->LineStartX() = 0;
    if (text) Type(text, 1, 1);
}

void TalkWindow::Close() {
    if (!IsOpen()) return;
    ScopedUpdateHold hold;
    if (IsPortraitShown()) portraitWindow.Hide();
    Widget::Hide();
    if (textBox) {
        RemoveChild(textBox);
        delete textBox;
        textBox = nullptr;
    }
    parentScreen = kNoWindow;
}

void TalkWindow::SetSpeaker(uint32_t newSpeaker) {
    if (!IsPortraitShown()) {
        WindowId screen = parentScreen != kNoWindow ? parentScreen : g_MainWindowId;
        portraitWindow.Create(screen, kTalkPortraitId, 0xA080, 0, 360, 240, 240, 0xFFFF);
        portraitWindow.Show();
    }
    ScopedUpdateHold hold;
    if (textBox) textBox->full = 0;
    portraitWindow.Clear();
    SetSpeakerContext(newSpeaker);
    DrawPortrait(portraitWindow, 0, 0, SpeakerPortrait(newSpeaker), kRasterCopy);
    speaker = newSpeaker;
}

void TalkWindow::Type(const char* text, int clear, int32_t framesPerChar) {
    if (!textBox) return;
    if (clear && IsOpen()) textBox->Clear();
    textBox->TypeText(text, framesPerChar, speaker);
}

void TalkWindow::ShowText(const char* text, int clear, int wait) {
    if (!IsOpen()) return;
    Type(text, clear, 1);
    if (wait) WaitForClick(parentScreen);
}

void TalkWindow::ShowTextAs(uint32_t newSpeaker, const char* text, int clear, int wait) {
    if (!IsOpen()) return;
    SetSpeaker(newSpeaker);
    ShowText(text, clear, wait);
}

int TalkWindow::Ask(const char* text, int buttonSet, int clear) {
    WindowId screen = parentScreen != kNoWindow ? parentScreen : g_MainWindowId;
    if (IsOpen()) Type(text, clear, 1);
    return AskMessageBox(nullptr, buttonSet, screen);
}

int TalkWindow::AskAs(uint32_t newSpeaker, const char* text, int buttonSet, int clear) {
    if (!IsOpen() && !IsPortraitShown()) return 0;
    {
        ScopedUpdateHold hold;
        SetSpeaker(newSpeaker);
    }
    return Ask(text, buttonSet, clear);
}

// ---- The global talk window and the one-shot talks ---------------------------------------------

void OpenTalkWindow(uint32_t speaker, const char* text, WindowId parent) { g_TalkWindow.Open(speaker, text, parent); }
void CloseTalkWindow() { g_TalkWindow.Close(); }
void SetTalkSpeaker(uint32_t speaker) { g_TalkWindow.SetSpeaker(speaker); }
void ShowTalkText(const char* text, int clear, int wait) { g_TalkWindow.ShowText(text, clear, wait); }
void ShowTalkTextAs(uint32_t speaker, const char* text, int clear, int wait) {
    g_TalkWindow.ShowTextAs(speaker, text, clear, wait);
}
int AskInTalkWindow(const char* text, int buttonSet, int clear) { return g_TalkWindow.Ask(text, buttonSet, clear); }
int AskInTalkWindowAs(uint32_t speaker, const char* text, int buttonSet, int clear) {
    return g_TalkWindow.AskAs(speaker, text, buttonSet, clear);
}

void ShowTalk(uint32_t speaker, const char* text, WindowId parent) {
    TalkWindow talk;
    talk.Open(speaker, text, parent);
    WaitForClick(parent);
    talk.Close();
}

int AskTalk(uint32_t speaker, const char* text, int buttonSet, WindowId parent) {
    TalkWindow talk;
    talk.Open(speaker, text, parent);
    WaitForRelease(parent);
    int answer = AskMessageBox(nullptr, buttonSet, parent);
    talk.Close();
    return answer;
}

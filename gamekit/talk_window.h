// The talk window: an 800 x 152 band at the bottom of the screen with the speaker's portrait over
// its left end, the speaker's name and the text typed in character by character, its waits and its
// yes-or-no questions.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/text_box.h"

constexpr uint16_t kTalkBackground = 1057;

// The text box of the talk window: 64 columns, 6 lines of 20 pixels; once filled every new line
// scrolls the box.
class TalkTextBox : public TextBox {
public:
    void Clear() override;
    // Types the text as the speaker: the name line (speakers below 974), then the text one line
    // lower, waiting framesPerChar frames after each character and for a click when the box is full.
    void TypeText(const char* text, int32_t framesPerChar, uint32_t speaker);
    void ScrollLine();

    int32_t full = 0;
};

// The widget number of a talk window's speaker portrait.
constexpr uint16_t kTalkPortraitId = 2002;

class TalkWindow : public Widget {
public:
    TalkWindow() = default;
    ~TalkWindow() override;

    bool IsOpen() const { return (flags & kWidgetShown) != 0; }
    bool IsPortraitShown() const { return (portraitWindow.flags & kWidgetShown) != 0; }

    void Open(uint32_t speaker, const char* text, WindowId parent);
    void Close();
    void SetSpeaker(uint32_t speaker);
    void Type(const char* text, int clear, int32_t framesPerChar);
    void ShowText(const char* text, int clear, int wait);
    void ShowTextAs(uint32_t speaker, const char* text, int clear, int wait);
    int Ask(const char* text, int buttonSet, int clear);
    int AskAs(uint32_t speaker, const char* text, int buttonSet, int clear);

    void Hide() override { Close(); }
    void Paint() override;

    WindowId parentScreen = kNoWindow;
    uint32_t speaker = 0;
    Widget portraitWindow;
    TalkTextBox* textBox = nullptr;
};

// The one talk window of the program.
extern TalkWindow g_TalkWindow;

// The operations on the global talk window.
void OpenTalkWindow(uint32_t speaker, const char* text, WindowId parent);
void CloseTalkWindow();
void SetTalkSpeaker(uint32_t speaker);
void ShowTalkText(const char* text, int clear, int wait);
void ShowTalkTextAs(uint32_t speaker, const char* text, int clear, int wait);
int AskInTalkWindow(const char* text, int buttonSet, int clear);
int AskInTalkWindowAs(uint32_t speaker, const char* text, int buttonSet, int clear);

// One-shot talk in a temporary window: a text and a click, or a question and its answer.
void ShowTalk(uint32_t speaker, const char* text, WindowId parent);
int AskTalk(uint32_t speaker, const char* text, int buttonSet, WindowId parent);

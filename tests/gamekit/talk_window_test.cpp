// The talk window: line breaks (64 columns, hanging punctuation, whole numbers, newlines), the
// measuring of wrapped text, a scripted conversation that types, fills the box, waits for clicks
// and scrolls on the virtual clock, questions, the message-window layer, speakers, and its golden
// picture.
#include <string>
#include <vector>

#include "gamekit/dialog_window.h"
#include "gamekit/frames.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "gamekit/text_box.h"
#include "media/message_context.h"
#include "tests/gamekit/dialog_fixture.h"
#include "tests/gamekit/wrapped_lines.h"
#include "tools/message_compiler.h"
#include "tools/phrase_marks.h"

namespace {

// The lines a text is broken into at `columns`.
std::vector<std::string> Lines(const char* text, int32_t columns) { return test_support::WrappedLines(text, columns); }

std::string Repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(TalkTextTest, LinesBreakAtSixtyFourColumnsWithTheirExceptions) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string full = Repeat("a", 64);
    const std::vector<Case> cases = {
        {"exactly one line", full, {full}},
        {"the 65th character", full + "b", {full, "b"}},
        {"a closing mark hangs", full + "。", {full + "。"}},
        {"a half-width voiced mark hangs", full + "ﾞ", {full + "ﾞ"}},
        {"a double-byte pair is never split", Repeat("a", 63) + "あ", {Repeat("a", 63), "あ"}},
        {"a number moves down whole", Repeat("a", 60) + "1234567 x", {Repeat("a", 60), "1234567 x"}},
        {"full-width digits too", Repeat("a", 60) + "１２３", {Repeat("a", 60), "１２３"}},
        {"a number longer than a line is split", Repeat("a", 2) + Repeat("7", 70),
         {Repeat("a", 2) + Repeat("7", 62), Repeat("7", 8)}},
        {"two newlines give one break", "ab\n\ncd", {"ab", "cd"}},
        {"a newline inside a line breaks it", full + "x\ny", {full, "x", "y"}},
        {"a newline at the start is dropped", "\nab", {"ab"}},
        {"a trailing newline breaks nothing", "ab\n", {"ab"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text.c_str(), 64), c.lines) << c.what;
    // A newline where the line is full anyway gives no second break.
    EXPECT_EQ(Lines((full + "\nz").c_str(), 64), (std::vector<std::string>{full, "z"}));
}

TEST(TalkTextTest, MeasuredSizeFollowsTheWrapping) {
    TextBox box;
    box.textCursor = Point{4, 4};
    struct Case {
        std::string text;
        int32_t columns;
        int32_t w, h;
    };
    const std::vector<Case> cases = {
        {"Help", 4, 16 + 32, 4 + 20},
        {Repeat("h", 50), 40, 16 + 8 * 40, 4 + 40},
        {Repeat("h", 40) + "。", 40, 16 + 8 * 40 + 10, 4 + 20},
        {"", 10, 16, 4},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        MeasureWrappedText(box, &w, &h, c.text.c_str(), c.columns, 20);
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
}

TEST(TalkSpeakerTest, NumbersNamesAndPortraits) {
    EXPECT_EQ(OwnerSpeaker(12), 12);
    EXPECT_EQ(OwnerSpeaker(238), 0);
    EXPECT_EQ(RanchPersonSpeaker(5), 243);
    EXPECT_EQ(RanchPersonSpeaker(102), 238);
    EXPECT_EQ(TrainerSpeaker(221), 561);
    EXPECT_EQ(TrainerSpeaker(222), 340);
    EXPECT_EQ(JockeySpeaker(399), 961);
    EXPECT_EQ(JockeySpeaker(400), 562);
    EXPECT_EQ(SpecialSpeaker(6), 962);
    EXPECT_EQ(SecretarySpeaker(2), 970);
    EXPECT_EQ(SecretarySpeaker(3), 968);
    EXPECT_STREQ(SpeakerName(971), "競売人");
    EXPECT_STREQ(SpeakerName(973), "叔父");
    EXPECT_EQ(SpeakerName(974), nullptr);
    EXPECT_EQ(SpeakerPortrait(971), 46);
    EXPECT_EQ(SpeakerPortrait(972), 47);
    EXPECT_EQ(SpeakerPortrait(973), 586);
    EXPECT_EQ(SpeakerPortrait(980), 0);
}

class TalkWindowTest : public ui_test::UiTest {
public:
    void TearDown() override {
        CloseTalkWindow();
        ResetMessageWindowState();
        UiTest::TearDown();
    }
};

// Eight lines of ten characters.
const char kEightLines[] =
    "Line one..\nLine two..\nLine three\nLine four.\nLine five.\nLine six..\nLine seven\nLine eight";

TEST_F(TalkWindowTest, AConversationTypesFillsTheBoxWaitsAndScrolls) {
    OpenTalkWindow(kAuctioneerSpeaker, nullptr, kMainWindowId);
    ASSERT_TRUE(g_TalkWindow.IsOpen());
    ASSERT_TRUE(g_TalkWindow.IsPortraitShown());
    // The first click turns the full page, the second ends the wait after the text.
    uint64_t start = Now();
    ClickAt(600, 500, 5000);
    ClickAt(600, 500, 8000);
    ShowTalkText(kEightLines, 1, 1);
    EXPECT_GE(Now(), start + 8000);
    EXPECT_EQ(g_TalkWindow.textBox->full, 1);
    // Three lines scrolled: the last line stands on the box's last line, the name has gone.
    EXPECT_EQ(g_TalkWindow.textBox->textCursor.y, 100);

    // Typing takes a frame a character; a held button shows the rest at once.
    g_TalkWindow.textBox->Clear();
    start = Now();
    g_TalkWindow.Type("Forty characters of text typed one by on", 0, 1);
    EXPECT_GE(Now() - start, 40u * 16);
    plat::Event down{plat::EventKind::LeftDown};
    down.x = 600;
    down.y = 500;
    platform_->input.Push(down, Now());
    RunFor(5);
    start = Now();
    g_TalkWindow.Type("Forty characters of text typed one by on", 1, 1);
    EXPECT_LT(Now() - start, 100u);
    plat::Event up{plat::EventKind::LeftUp};
    platform_->input.Push(up, Now());
    RunFor(20);
}

TEST_F(TalkWindowTest, ASpeakerWithoutANameGetsNoEmptyBrackets) {
    for (uint32_t speaker : {0u, kAuctioneerSpeaker}) {
        SCOPED_TRACE(speaker);
        OpenTalkWindow(speaker, nullptr, kMainWindowId);
        g_TalkWindow.Type("", 1, 0);
        // The name line: one colour all along for the owner without a name (no tables here), the
        // name in its brackets for the auctioneer.
        std::vector<uint16_t> line(static_cast<size_t>(g_TalkWindow.textBox->Width()) * 16);
        ASSERT_TRUE(g_TalkWindow.textBox->ReadPixels(0, 0, g_TalkWindow.textBox->Width(), 16, line.data()));
        const bool plain = std::count(line.begin(), line.end(), line.front()) == static_cast<long>(line.size());
        EXPECT_EQ(plain, SpeakerName(speaker)[0] == 0);
        CloseTalkWindow();
    }
    EXPECT_STREQ(SpeakerName(0), "");
}

TEST_F(TalkWindowTest, SpeakersSetTheirContextSlotAndQuestionsAreAnswered) {
    OpenTalkWindow(kUncleSpeaker, nullptr, kMainWindowId);
    ShowTalkTextAs(TrainerSpeaker(17), "Your horse is ready.", 1, 0);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Trainer, 3), 17);
    EXPECT_EQ(g_TalkWindow.speaker, 357);
    // The question's box opens with the pointer at (400, 300): yes at (374, 290), no at (374, 320).
    platform_->input.SetCursor(400, 300);
    ClickAt(400, 300, 1500);
    EXPECT_EQ(AskInTalkWindow("Shall we enter him?", 2, 1), 1);
    ClickAt(400, 330, 1500);
    EXPECT_EQ(AskInTalkWindowAs(JockeySpeaker(3), "Shall I ride?", 2, 1), 0);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Jockey, 3), 3);
    CloseTalkWindow();
    EXPECT_FALSE(g_TalkWindow.IsOpen());
    EXPECT_FALSE(g_TalkWindow.IsPortraitShown());
    EXPECT_EQ(g_TalkWindow.textBox, nullptr);
    EXPECT_EQ(AskInTalkWindowAs(JockeySpeaker(3), "Anyone?", 2, 1), 0);   // closed: nobody asks
}

TEST_F(TalkWindowTest, TheMessageWindowClosesOnlyWhatItOpened) {
    ClickAt(600, 500, 2000);
    ShowMessage("A short notice.", kUncleSpeaker);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
    EXPECT_EQ(GetMessageWindowState(), 2);

    OpenTalkWindow(kUncleSpeaker, nullptr, kMainWindowId);
    ClickAt(600, 500, 2000);
    ShowMessage("Another notice.", kAuctioneerSpeaker);
    EXPECT_TRUE(g_TalkWindow.IsOpen());   // another part of the program holds it open
    EXPECT_EQ(g_TalkWindow.speaker, kAuctioneerSpeaker);
    EXPECT_EQ(GetMessageWindowState(), 2);
    OpenMessageWindow(kUncleSpeaker);
    EXPECT_EQ(GetMessageWindowState(), 0);
    CloseMessageWindow(1);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
    // Speaker 974 stands for the player's secretary.
    OpenMessageWindow(kSecretaryOfPlayerSpeaker);
    EXPECT_EQ(g_TalkWindow.speaker, CurrentSecretarySpeaker());
    EXPECT_EQ(GetMessageWindowState(), 1);
    CloseMessageWindow(0);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

TEST_F(TalkWindowTest, OneShotTalksOpenAndCloseTheirOwnWindow) {
    ClickAt(600, 500, 3000);
    ShowTalk(kUncleSpeaker, "Come and see the foals.", kMainWindowId);
    EXPECT_EQ(screen_->top, nullptr);
    platform_->input.SetCursor(400, 300);
    ClickAt(400, 300, 3000);
    EXPECT_EQ(AskTalk(kUncleSpeaker, "Buy the mare?", 2, kMainWindowId), 1);
    EXPECT_EQ(screen_->top, nullptr);
}

TEST_F(TalkWindowTest, TheTalkWindowMatchesTheGoldenPicture) {
    FramedPanel backdrop;
    backdrop.CreatePanelWindow(0, 0, 800, 600, 1, 2, 1, kMainWindowId);
    OpenTalkWindow(kAuctioneerSpeaker, nullptr, kMainWindowId);
    g_TalkWindow.Type("Lot seven: a bay filly by Northern Quill, two years old.\n"
                      "Who will start the bidding at 1200 (ten thousand yen)?",
                      1, 0);
    ExpectGolden("ui_talk_window");
    CloseTalkWindow();
    backdrop.Hide();
}

// A talk of 72 columns (message 14009), as the data set holds it: the builder marks its phrases,
// and the second line starts with the last phrase that does not fit (見ておきましょう。), where
// the text used to break inside it (見ておきまし / ょう。).
TEST_F(TalkWindowTest, ATalkBreaksBetweenItsPhrases) {
    const std::u8string body = u8"うちの馬も出走を予定していますから、手ごわい相手をよく見ておきましょう。";
    std::string marked, error;
    message_tool::Bytes script;
    ASSERT_TRUE(message_tool::MarkPhrases(reinterpret_cast<const char*>(body.c_str()), message_tool::kTalkColumns,
                                          marked, error))
        << error;
    ASSERT_TRUE(message_tool::CompileMessage(marked, script, error)) << error;
    const std::string text(script.begin(), script.end() - 3);   // without the closing return
    FramedPanel backdrop;
    backdrop.CreatePanelWindow(0, 0, 800, 600, 1, 2, 1, kMainWindowId);
    OpenTalkWindow(kAuctioneerSpeaker, nullptr, kMainWindowId);
    g_TalkWindow.Type(text.c_str(), 1, 0);
    ExpectGolden("ui_talk_phrase_breaks");
    CloseTalkWindow();
    backdrop.Hide();
}

}  // namespace

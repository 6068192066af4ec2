// The modal runner (nesting, its ten saved levels, the release wait) and the message boxes: their
// sizes, placing, answers by button, Enter, Escape and right click, and their sounds.
#include <functional>
#include <string>

#include "gamekit/buttons.h"
#include "gamekit/modal.h"
#include "gamekit/talk_window.h"
#include "framework/raster.h"
#include "media/media_names.h"
#include "media/sound.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

// A plain modal window whose left clicks run a handler.
class ClickPane : public Widget {
public:
    ClickPane(int x, int y, std::function<void()> onClick)
        : Widget(kMainWindowId, 0x100, 0xA000, x, y, 100, 100, 0), onClick_(std::move(onClick)) {}
    void Paint() override { DrawBox(0, 0, 100, 100, 0, kRasterCopy, 0x1234); }
    void OnNotify(InputEvent& e) override {
        if (e.type == kEventLeftButton && onClick_) onClick_();
    }

private:
    std::function<void()> onClick_;
};

std::string WaveName(int wave) {
    std::string path = WaveFileName(wave);
    return path.substr(path.rfind('\\') + 1);
}

class ModalTest : public ui_test::UiTest {};

TEST_F(ModalTest, NestedRunsRestoreTheEnclosingState) {
    int innerResult = 0, outerSeenAfterInner = 0, endFlagAfterInner = 1;
    ClickPane inner(400, 300, [] { g_ModalEndFlag = 1; });
    ClickPane outer(100, 100, [&] {
        if (innerResult != 0) {
            g_ModalResult = 7;   // the second click ends the outer run
            return;
        }
        inner.Show();
        innerResult = RunModal(kMainWindowId);
        inner.Hide();
        outerSeenAfterInner = g_ModalResult;
        endFlagAfterInner = g_ModalEndFlag;
        if (innerResult == -1) innerResult = 1;
    });
    outer.Show();
    // First click opens the inner run, whose window takes the second click and ends it by the
    // end flag; the third click ends the outer run with a result.
    ClickAt(150, 150, 20);
    ClickAt(450, 350, 400);
    ClickAt(150, 150, 900);
    EXPECT_EQ(RunModal(kMainWindowId), 7);
    EXPECT_EQ(innerResult, 1);
    EXPECT_EQ(outerSeenAfterInner, -1);   // the inner end flag did not end the outer run
    EXPECT_EQ(endFlagAfterInner, 0);
    EXPECT_EQ(GetModalDepth(), 0);
    outer.Hide();
}

TEST_F(ModalTest, TenLevelsAreSavedAndDeeperOnesAreNot) {
    for (int i = 0; i <= kModalStackDepth; ++i) {
        g_ModalResult = i;
        g_ModalEndFlag = i % 2;
        PushModalState();
    }
    EXPECT_EQ(GetModalDepth(), kModalStackDepth);
    g_ModalResult = 99;
    for (int i = kModalStackDepth - 1; i >= 0; --i) {
        PopModalState();
        EXPECT_EQ(g_ModalResult, i);
        EXPECT_EQ(g_ModalEndFlag, i % 2);
    }
    PopModalState();   // nothing left: the values stay
    EXPECT_EQ(g_ModalResult, 0);
    EXPECT_EQ(GetModalDepth(), 0);
}

TEST_F(ModalTest, TheRunWaitsForTheReleaseAndDropsKeysUnlessTheHandlerSaysNot) {
    for (int keep : {1, 0}) {
        ClickPane pane(100, 100, [keep] {
            g_ModalResult = 3;
            if (!keep) g_ModalWaitRelease = 0;
        });
        pane.Show();
        uint64_t start = Now();
        ClickAt(150, 150, 20, 300);   // the button stays down for 300 ms
        KeyAt('A', 100);
        EXPECT_EQ(RunModal(kMainWindowId), 3);
        if (keep) {
            EXPECT_GE(Now(), start + 320);
            EXPECT_EQ(screen_->IsLeftButtonDown(), 0);
            EXPECT_EQ(screen_->keyCount, 0);
        } else {
            EXPECT_LT(Now(), start + 320);
            EXPECT_EQ(screen_->IsLeftButtonDown(), 1);
        }
        RunFor(400);
        pane.Hide();
    }
}

TEST_F(ModalTest, BoxSizesFollowTheTextAndTheSet) {
    struct Case {
        const char* text;
        int set;
        int32_t w, h;
    };
    const Case cases[] = {
        {"OK", 1, 64, 56},
        {"12345678901234567890", 1, 208, 56},
        {"OK", 0, 64, 56},
        {"A", 4, 64, 56},
        {"A", 0, 56, 56},
        {"two\nlines", 3, 88, 52},
        {"two\nlines", 0, 88, 76},
        {nullptr, 0, 48, 40},
        {nullptr, 3, 48, 16},
        {"anything at all", 2, 76, 72},
        {nullptr, 5, 76, 72},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        MessageBoxWindow::MeasureBox(c.text, c.set, &w, &h);
        EXPECT_EQ(w, c.w) << (c.text ? c.text : "(none)") << " set " << c.set;
        EXPECT_EQ(h, c.h) << (c.text ? c.text : "(none)") << " set " << c.set;
    }
    // Laid out, the box stays on the screen and -1 centres it.
    MessageBoxWindow box;
    box.Layout(780, 590, "12345678901234567890", 1, kMainWindowId);
    EXPECT_EQ(box.place.x, 800 - 208);
    EXPECT_EQ(box.place.y, 600 - 56);
    box.Hide();
    MessageBoxWindow centred;
    centred.Layout(-1, -1, "OK", 1, kMainWindowId);
    EXPECT_EQ(centred.place.x, (800 - 64) / 2);
    EXPECT_EQ(centred.place.y, (600 - 56) / 2);
    // A second layout of a shown box is ignored.
    centred.Layout(0, 0, "OK", 1, kMainWindowId);
    EXPECT_EQ(centred.place.x, (800 - 64) / 2);
    centred.Hide();
}

TEST_F(ModalTest, AskingWithButtonsAnswersAndSounds) {
    InitSound(1, 0, 1);
    SetWavesOn(1);
    struct Case {
        const char* what;
        std::function<void(ModalTest&)> act;
        int answer;
    };
    // The box opens with the pointer at (400, 300): at (368, 276), yes at (374, 290), no at (374, 320).
    const Case cases[] = {
        {"upper button", [](ModalTest& t) { t.ClickAt(400, 300, 30); }, 1},
        {"lower button", [](ModalTest& t) { t.ClickAt(400, 330, 30); }, 0},
        {"Enter", [](ModalTest& t) { t.KeyAt(13, 30); }, 1},
        {"Escape", [](ModalTest& t) { t.KeyAt(27, 30); }, 0},
        {"right click", [](ModalTest& t) { t.ClickAt(380, 280, 30, 60, true); }, 0},
    };
    for (const Case& c : cases) {
        platform_->shared.log.clear();
        platform_->input.SetCursor(400, 300);
        c.act(*this);
        EXPECT_EQ(AskMessageBox(nullptr, 2, kMainWindowId), c.answer) << c.what;
        EXPECT_TRUE(LogHas(WaveName(c.answer ? 25 : 26))) << c.what;
        EXPECT_EQ(screen_->top, nullptr) << c.what;   // the box is gone
        RunFor(200);
    }
    TermSound();
}

TEST_F(ModalTest, AskingWithoutButtonsConfirmsByEnterOnly) {
    platform_->input.SetCursor(400, 300);
    KeyAt(27, 30);   // Escape is not taken by these sets...
    KeyAt(13, 200);  // ...Enter confirms
    uint64_t start = Now();
    EXPECT_EQ(AskMessageBox("Save the game?", 1, kMainWindowId), 1);
    EXPECT_GE(Now(), start + 200);
    ClickAt(10, 10, 30, 60, true);   // a right click cancels
    EXPECT_EQ(AskMessageBox("Save the game?", 4, kMainWindowId), 0);
}

TEST_F(ModalTest, ShowingATextWaitsForAClickAndLeavesNothingBehind) {
    platform_->input.SetCursor(300, 200);
    ClickAt(600, 500, 500);
    uint64_t start = Now();
    ShowMessageBox("The horse is sold.", 1, kMainWindowId);
    EXPECT_GE(Now(), start + 500);
    EXPECT_EQ(screen_->top, nullptr);
    EXPECT_TRUE(LogHas("cursor"));   // the waiting pointer was put up
}

// A box near the pointer covers neither the button just clicked nor the talk window whose
// question it answers: it goes to the nearest place clear of both.
TEST_F(ModalTest, ABoxNearThePointerKeepsClearOfButtonsAndTheTalk) {
    ClickPane pane(300, 200, nullptr);
    PictureButton confirm(48, Rect{20, 60, 56, 24}, 1068, 1072, 0xFFFF);
    pane.AddChild(&confirm);
    pane.Show();
    const Rect button{320, 260, 56, 24};
    auto boxRect = [this] {
        for (Widget* w = screen_->top; w; w = w->Below())
            if (dynamic_cast<MessageBoxWindow*>(w)) return w->GetWindowRect();
        return Rect{0, 0, 0, 0};
    };
    auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    Rect seen{0, 0, 0, 0};
    uint64_t shownAt = 0;
    bool pictured = false;
    platform_->input.beforePoll = [&] {
        seen = boxRect();
        if (seen.w > 0 && shownAt == 0) shownAt = Now();
        if (seen.w > 0 && !pictured && Now() >= shownAt + 100) {
            pictured = true;
            ExpectGolden("message_box_beside_button");
        }
    };
    platform_->input.SetCursor(button.x + 28, button.y + 12);
    KeyAt(13, 300);
    ShowMessageBox("サーバー接続不可", 0, kMainWindowId);
    EXPECT_TRUE(pictured);
    EXPECT_GT(seen.w, 0);
    EXPECT_FALSE(overlaps(seen, button));

    // A question after a talk's text, the pointer over that text: the yes/no box stands above it.
    TalkWindow talk;
    talk.Open(0, "ゲームを終了しますか？", kMainWindowId);
    const Rect talkRect = talk.GetWindowRect();
    platform_->input.SetCursor(400, talkRect.y + 40);
    KeyAt(27, 300);
    seen = Rect{0, 0, 0, 0};
    EXPECT_EQ(AskMessageBox(nullptr, kYesNoButtons, kMainWindowId), 0);
    EXPECT_GT(seen.w, 0);
    EXPECT_FALSE(overlaps(seen, talkRect));
    EXPECT_LE(seen.y + seen.h, talkRect.y);
    talk.Close();
    platform_->input.beforePoll = nullptr;
    pane.RemoveChild(&confirm);
    pane.Hide();
}

TEST_F(ModalTest, MessageBoxesMatchTheGoldenPicture) {
    MessageBoxWindow text, buttons;
    text.Layout(40, 40, "Welcome to the ranch.\nThe season starts now.", 1, kMainWindowId);
    buttons.Layout(400, 40, nullptr, 2, kMainWindowId);
    MessageBoxWindow framed;
    framed.Layout(40, 200, "A framed notice", 3, kMainWindowId);
    // The text is dark on the frame's background, the buttons show their resting faces.
    EXPECT_NE(Shown(45, 45), 0);
    ExpectGolden("ui_message_box");
    framed.Hide();
    buttons.Hide();
    text.Hide();
}

}  // namespace

// The message box both backends show: its picture against the golden ones, and the answers of
// Enter, Escape and a click on each button.
#include <gtest/gtest.h>

#include "platform/message_box_picture.h"
#include "tests/support/golden.h"

namespace {

using plat::BoxButtons;
using plat::BoxIcon;

TEST(MessageBox, DrawsTheWordsAndButtonsAndAnswersKeysAndClicks) {
    struct Case {
        const char* golden;
        const char* text;
        const char* caption;
        BoxIcon icon;
        BoxButtons buttons;
        int enter, escape;
        std::vector<int> answers;   // the buttons left to right
    };
    const Case cases[] = {
        {"platform_box_refusal",
         "Hoskavel 5 QVは同じプレイヤーのデータで既に起動しています。\n起動中のウィンドウをお使いください。",
         "Hoskavel 5 QV 実行エラー", BoxIcon::Warning, BoxButtons::Ok, plat::BoxOk, plat::BoxOk, {plat::BoxOk}},
        // Wrapped where it grows too wide: the file name moves whole, the closing mark stays.
        {"platform_box_error",
         "セーブデータの書き込みに失敗しました。ディスクの空きを確かめてください。ファイル SAVEDATA\\SVDATA1A.RZQ "
         "は元のままです。",
         "Hoskavel 5 QV", BoxIcon::Error, BoxButtons::OkCancel, plat::BoxOk, plat::BoxCancel,
         {plat::BoxOk, plat::BoxCancel}},
        {"platform_box_question", "ゲームを終了しますか？", "Hoskavel 5 QV", BoxIcon::Question, BoxButtons::YesNo,
         plat::BoxYes, plat::BoxNo, {plat::BoxYes, plat::BoxNo}},
        // Without a caption the band reads エラー.
        {"platform_box_information", "動画ファイルが開けません", nullptr, BoxIcon::Information, BoxButtons::Ok,
         plat::BoxOk, plat::BoxOk, {plat::BoxOk}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        plat::MessageBoxPicture box = plat::DrawMessageBox(c.text, c.caption, c.icon, c.buttons);
        EXPECT_EQ(box.enterAnswer, c.enter);
        EXPECT_EQ(box.escapeAnswer, c.escape);
        ASSERT_EQ(box.buttons.size(), c.answers.size());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            const plat::MessageBoxPicture::Button& b = box.buttons[i];
            EXPECT_EQ(plat::MessageBoxAnswerAt(box, b.x + b.w / 2, b.y + b.h / 2), c.answers[i]);
            EXPECT_EQ(plat::MessageBoxAnswerAt(box, b.x + b.w / 2, b.y - 1), 0);
        }
        test_support::ExpectPictureMatchesGolden(c.golden, box.width, box.height, box.rgb);
    }
}

}  // namespace

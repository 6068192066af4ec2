// The edit field and the name-entry dialogs, driven through the main window's messages as the
// input method and the keyboard deliver them: inserting and deleting over double-byte pairs at the
// limit, a lead byte whose trail never comes, control characters, pasting, every check's message,
// the dialogs' Enter, Escape and cancel, and a golden picture of a dialog with text being composed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/racehorse.h"
#include "database/entities/young_horse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "gamekit/edit_field.h"
#include "gamekit/modal.h"
#include "gamekit/text_input_dialog.h"
#include "info/name_entry.h"
#include "tests/gamekit/dialog_fixture.h"
#include "tests/support/game_tables.h"

namespace {

const std::string& NameEntryPictureRoot() {
    static const std::string root = [] {
        std::string source = test_support::MakeTempDir("name-entry-source");
        std::filesystem::create_directories(source + "/pictures");
        std::ofstream(source + "/pictures/ui.txt") << ui_test::kPictures
                                                   << "pack 1841 300x112 panel NAME\n"
                                                      "pack 4250 64x64 button NAME\n"
                                                      "pack 4251-4255 64x64 button/pressed NAME\n"
                                                      "pack 1836 352x104 panel HORSE CODE\n";
        std::string out = test_support::MakeTempDir("name-entry-pictures");
        std::string error;
        if (!tools::WritePictureFiles(source, out, error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

class NameEntryTest : public ui_test::UiTest {
public:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow(NameEntryPictureRoot());
        screen_ = g_App.FindScreen(kMainWindowId);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        g_HorseCodeDecoder = nullptr;
    }
    void TearDown() override {
        EditField::StopEditing();
        EditField::Setup(nullptr, nullptr, 0, 1, 24, 0);
        UiTest::TearDown();
    }
    plat::null::NullTextInput& Ime() { return platform_->text; }

    // An entry edited without a dialog: the field alone over a buffer.
    void EditBare(char* buffer, int32_t size) {
        EditField::Setup(nullptr, buffer, size, size - 1, 24, 1);
        g_EditFieldActive = 1;
    }
    void Type(const char* sjis, uint64_t at = 10) {
        Ime().Commit(sjis, Now() + at);
        RunFor(at + 20);
    }
    void Key(int vk) {
        KeyAt(vk, 5);
        RunFor(30);
    }
    void PasteNow() {
        plat::Event paste{plat::EventKind::Command};
        paste.code = kCommandPaste;
        paste.fromAccelerator = true;
        platform_->input.Push(paste, Now() + 5);
    }
};

TEST_F(NameEntryTest, AFullEntryTakesNothingMoreWhereverTheCursorStands) {
    char buffer[9];
    TextInputDialog dialog;
    dialog.BuildWithName(buffer, 1, 0, sizeof buffer, "");
    Type("アイウエオ");   // size 9 holds four full-width characters
    EXPECT_STREQ(buffer, "アイウエ");
    Key(plat::VK_HOME);
    Type("カA");          // nothing is pushed out of a full entry
    EXPECT_STREQ(buffer, "アイウエ");
    Key(plat::VK_END);
    Key(plat::VK_BACK);
    Type("BエC");         // B fits, エ would not whole, C takes the last place
    EXPECT_STREQ(buffer, "アイウBC");
    EXPECT_EQ(buffer[8], '\0');
    // Text being composed shows no more than the entry takes.
    Key(plat::VK_BACK);
    Key(plat::VK_BACK);
    Ime().Compose("カキクケ", 0);
    RunFor(120);
    EXPECT_STREQ(EditField::GetDisplayText(), "アイウカ");
    dialog.Hide();
}

TEST_F(NameEntryTest, HiraganaTypedIntoAKatakanaEntryGoesInAsKatakana) {
    char buffer[17];
    TextInputDialog dialog;
    dialog.BuildWithName(buffer, 1, 0, sizeof buffer, "");
    Type("みゃーん");   // み and ゃ stand on either side of the katakana run's gap
    EXPECT_STREQ(buffer, "ミャーン");
    Ime().Compose("あ", 1);
    RunFor(120);
    EXPECT_STREQ(EditField::GetDisplayText(), "ミャーンア");
    dialog.Hide();
    // A full-width entry keeps what was typed.
    EditBare(buffer, sizeof buffer);
    g_EditField.imeKatakana = 0;
    Type("みゃーん");
    EXPECT_STREQ(buffer, "みゃーん");
}

TEST_F(NameEntryTest, BackspaceDeleteAndTheCursorKeysStepOverPairs) {
    char buffer[17];
    EditBare(buffer, sizeof buffer);
    Type("アイA");
    Key(plat::VK_BACK);
    Key(plat::VK_BACK);   // after イ: both of its bytes go
    EXPECT_STREQ(buffer, "ア");
    EXPECT_EQ(g_EditField.cursor, 2);
    Key(plat::VK_LEFT);   // lands before ア, not inside it
    EXPECT_EQ(g_EditField.cursor, 0);
    Type("BC");
    Key(plat::VK_RIGHT);  // over ア
    EXPECT_EQ(g_EditField.cursor, 4);
    Key(plat::VK_HOME);
    Key(plat::VK_DELETE);
    EXPECT_STREQ(buffer, "Cア");
    Key(plat::VK_RIGHT);
    Key(plat::VK_DELETE);  // the pair at the cursor
    EXPECT_STREQ(buffer, "C");
    Key(plat::VK_END);
    EXPECT_EQ(g_EditField.cursor, 1);
}

TEST_F(NameEntryTest, ALeadByteWhoseTrailNeverComesIsDropped) {
    char buffer[17];
    EditBare(buffer, sizeof buffer);
    Type("\x83");          // the first byte of ア alone
    Key(plat::VK_LEFT);    // anything else ends the wait
    Type("A");
    EXPECT_STREQ(buffer, "A");
    Type("\x83");
    Type("B", 500);        // long after: a byte of its own, not the trail
    EXPECT_STREQ(buffer, "AB");
    Type("\x83\x41");      // together they make ア
    EXPECT_STREQ(buffer, "ABア");
    Type("\x83\x0D");      // a byte that cannot follow a lead byte: both go, 13 is ignored anyway
    EXPECT_STREQ(buffer, "ABア");
}

// Control characters typed or scripted into an entry never become cells of the name; the keys the
// entry acts on still act.
TEST_F(NameEntryTest, ControlCharactersAreNotText) {
    const struct {
        const char* sjis;      // committed as Shift-JIS bytes, or null...
        const char8_t* utf8;   // ...typed as the host's text
        const char* want;
    } cases[] = {
        {"\x01" "ア\x1Fイ\x7F" "A", nullptr, "アイA"},
        {"ア\x83\x02" "B", nullptr, "アB"},   // after a lead byte: both go
        {nullptr, u8"ミ\tカ\x1Bヅ\x0B", "ミカヅ"},
    };
    for (const auto& c : cases) {
        char buffer[17];
        EditBare(buffer, sizeof buffer);
        if (c.sjis) {
            Type(c.sjis);
        } else {
            Ime().CommitTyped(test_support::U8(c.utf8), Now() + 10);
            RunFor(30);
        }
        EXPECT_STREQ(buffer, c.want) << c.want;
    }
    // Backspace, typed as its character and pressed as its key, deletes once.
    char buffer[17];
    EditBare(buffer, sizeof buffer);
    Type("アイ\x08");
    Key(plat::VK_BACK);
    EXPECT_STREQ(buffer, "ア");
}

TEST_F(NameEntryTest, PasteKeepsKatakanaAndDigitsOutsideCommentsUpToTheLimit) {
    struct Case {
        std::string clip;
        const char* want;
    };
    const Case cases[] = {
        {"// horse code\r\n\r\nアイウ１２ＡＢ", "アイウ１"},
        {"// line ends without CR\nカキ/* ク */ケ", "カキケ"},
        {"ｱｲ kana half-width, ａｂ 漢字", ""},
    };
    for (const Case& c : cases) {
        char buffer[9] = "X";
        EditBare(buffer, sizeof buffer);
        Ime().clipboard = c.clip;
        PasteNow();
        if (c.want[0] == '\0') KeyAt(plat::VK_SPACE, 40);   // dismisses the message box
        RunFor(100);
        EXPECT_STREQ(buffer, c.want) << c.clip;
        EXPECT_EQ(g_EditField.cursor, static_cast<int32_t>(std::strlen(c.want))) << "the caret behind the paste";
        EXPECT_EQ(g_PasteRunning, 0);
    }
    // An empty clipboard leaves the entry as it is.
    char buffer[9] = {};
    EditBare(buffer, sizeof buffer);
    Type("ア");
    Ime().clipboard.clear();
    PasteNow();
    RunFor(50);
    EXPECT_STREQ(buffer, "ア");
}

TEST(NameEntryChecksTest, EachCheckReportsTheFirstOffence) {
    using Check = const char* (*)(const char*, int*);
    struct Case {
        Check check;
        const char* text;
        const char* message;   // null: accepted
        int set;
    };
    const Case cases[] = {
        {CheckFullWidthText, "山田", nullptr, 1},
        {CheckFullWidthText, "", "何も入力されていません", 1},
        {CheckFullWidthText, "山　田", "（スペース）は使用できません", 1},
        {CheckFullWidthText, "山田A", "半角文字は使用できません", 1},
        {CheckCrownName, "アイ", nullptr, 1},
        {CheckCrownName, "ア", "冠名は２文字以上入力してください", 1},
        {CheckCrownName, "", "冠名は２文字以上入力してください", 1},
        {CheckCrownName, "アＡ", "全角カタカナ以外は使用できません", 1},
        {CheckCrownName, "ア　イ", "（スペース）は使用できません", 1},
        {CheckNameReading, "", "何も入力されていません", 1},
        {CheckNameReading, "ヤマダー", nullptr, 1},
        {CheckNameReading, "やまだ", "全角カタカナ以外は使用できません", 1},
        {CheckNameReading, "ヤ　マ", "（スペース）は使用できません", 1},
        {CheckKatakanaName, "ア　イ", "（スペース）は使用できません", 1},
        {CheckKatakanaName, "アイＢ", "全角カタカナ以外は使用できません", 1},
        {CheckHorseName, "ダイ２", nullptr, 1},
        {CheckHorseName, "ﾀﾞｲ", "半角文字は使用できません。", 1},
        {CheckHorseName, "ダイＡ", "カタカナと数字以外は使用できません。", 1},
        {CheckHorseName, "", "１文字以上の名前をつけてください。", 1},
        {CheckRaceName, "春の大賞典", nullptr, 4},
        {CheckRaceName, "春1", "半角文字は使用できません。", 4},
        {CheckRaceName, "", "１文字以上入力してください。", 4},
    };
    for (const Case& c : cases) {
        int set = -1;
        const char* got = c.check(c.text, &set);
        if (c.message) {
            ASSERT_NE(got, nullptr) << c.text;
            EXPECT_STREQ(got, c.message) << c.text;
        } else {
            EXPECT_EQ(got, nullptr) << c.text;
        }
        EXPECT_EQ(set, c.set) << c.text;
    }
    // Too short a katakana name is refused with the message text 7200.
    EXPECT_NE(CheckKatakanaName("ア", nullptr), nullptr);
}

TEST_F(NameEntryTest, EnterAcceptsAValidEntry) {
    char buffer[11] = "old";
    Ime().Commit("アイ", Now() + 30);
    KeyAt(plat::VK_RETURN, 60);
    EXPECT_EQ(InputCrownName(buffer, sizeof buffer, 1, 0), 0);
    EXPECT_STREQ(buffer, "アイ");
    EXPECT_EQ(g_EditFieldActive, 0);
    EXPECT_EQ(GetActiveInputDialog(), nullptr);
}

TEST_F(NameEntryTest, AnInvalidEntryStaysThenEscapeClearsAndEscapeCancels) {
    char buffer[11];
    Ime().Commit("ア", Now() + 30);
    KeyAt(plat::VK_RETURN, 60);     // refused: the box shows why
    KeyAt(plat::VK_SPACE, 120);     // dismisses the box
    KeyAt(plat::VK_ESCAPE, 200);    // clears
    Ime().Commit("イ", Now() + 260);
    KeyAt(plat::VK_ESCAPE, 300);    // clears again
    KeyAt(plat::VK_ESCAPE, 360);    // cancels
    EXPECT_EQ(InputCrownName(buffer, sizeof buffer, 1, 0), -1);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
}

TEST_F(NameEntryTest, WithoutCancelEscapeOnAnEmptyKatakanaNameDoesNothing) {
    char buffer[19];
    KeyAt(plat::VK_ESCAPE, 30);
    ClickAt(600, 500, 60, 20, true);   // and a right click does not cancel either
    Ime().Commit("アイウ", Now() + 120);
    KeyAt(plat::VK_RETURN, 160);
    EXPECT_EQ(InputKatakanaName(10000, 2400, buffer, 0, 0, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "アイウ");
}

// The player's young horse at its two entries: its racing name starts from the name given at its
// window with the caret behind it, and Enter keeps it; a name given to another of his young horses,
// or one its racing name could not be, is refused at either entry, the box shown and the entry kept
// until the player types another.
TEST_F(NameEntryTest, AYoungHorsesEntriesOfferItsGivenNameAndRefuseAnothersName) {
    test_support::AllocGameTables();
    ClearAllYoungHorseNotes();
    for (uint32_t y : {10u, 11u}) {
        SetYoungHorseAbilityId(y, y);
        SetYoungHorseOwner(y, kPlayerOwner);
        ASSERT_LT(AllocYoungNote(y), kYoungNoteCount);
    }
    SetYoungNoteText(FindYoungNote(10), "ミカヅキノユメ");
    SetYoungNoteText(FindYoungNote(11), "ハヤテボシ");
    {
        const ScopedNameUsage usage;
        char racing[kRacingNameSize] = "ミカヅキノユメ";
        Ime().Commit("ン", Now() + 30);
        KeyAt(plat::VK_RETURN, 60);
        EXPECT_EQ(InputKatakanaName(10000, 10, racing, 0, 0, sizeof racing, 0), 0);
        EXPECT_STREQ(racing, "ミカヅキノユメン");

        for (const char* refused : {"ハヤテボシ", "ミカヅキ２", "ミ"}) {
            for (bool atWindow : {false, true}) {
                SCOPED_TRACE(std::string(atWindow ? "the window's name " : "the racing name ") + refused);
                char buffer[kRacingNameSize] = {};
                std::strcpy(buffer, refused);
                KeyAt(plat::VK_RETURN, 60);    // refused: the box shows why
                KeyAt(plat::VK_SPACE, 120);    // dismisses the box
                KeyAt(plat::VK_ESCAPE, 200);   // clears
                Ime().Commit("ソラノユメ", Now() + 260);
                KeyAt(plat::VK_RETURN, 300);
                if (atWindow)
                    EXPECT_EQ(InputHorseName(buffer, sizeof buffer, 10), 1);
                else
                    EXPECT_EQ(InputKatakanaName(10000, 10, buffer, 0, 0, sizeof buffer, 0), 0);
                EXPECT_STREQ(buffer, "ソラノユメ");
            }
        }
    }
    ReleaseTableModules();
}

TEST_F(NameEntryTest, TheHorseNameKeepsItsTextAndARightClickCancels) {
    char buffer[33] = "ダイ";
    Ime().Commit("２", Now() + 60);   // behind the kept text, where the caret starts
    KeyAt(plat::VK_RETURN, 100);
    EXPECT_EQ(InputHorseName(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "ダイ２");
    // The entry stands at the upper left, above the young horse window's pedigree (from y 255).
    EXPECT_LT(Ime().caretY + Ime().caretH, 255);
    EXPECT_LT(Ime().caretX, 340);

    ClickAt(600, 500, 30, 20, true);
    EXPECT_EQ(InputHorseName(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
}

// A character the game's character set cannot hold, typed through the input method, never goes
// in as a stand-in: the entry says why in Japanese, in a box beside the entry (the pointer over
// the entry would put it there). A full row keeps the caret at its end.
TEST_F(NameEntryTest, AnUnheldCharacterIsRefusedBesideTheEntryAndAFullRowKeepsItsCaret) {
    const Rect entry{264 + 22, 256 + 20, 152, 20};
    platform_->input.SetCursor(entry.x + 40, entry.y + 10);
    Rect box{0, 0, 0, 0};
    uint64_t shownAt = 0;
    bool pictured = false;
    const uint64_t caretAt = Now() + 500;
    int32_t caretX = -1, caretY = -1;
    platform_->input.beforePoll = [&] {
        if (Now() >= caretAt && caretX < 0) {
            caretX = Ime().caretX;
            caretY = Ime().caretY;
        }
        for (Widget* w = screen_->top; w; w = w->Below()) {
            if (!dynamic_cast<MessageBoxWindow*>(w)) continue;
            box = w->GetWindowRect();
            if (shownAt == 0) shownAt = Now();
            if (!pictured && Now() >= shownAt + 100) {
                pictured = true;
                ExpectGolden("name_entry_unheld_character");
            }
        }
    };
    char buffer[19];
    Ime().CommitTyped(test_support::U8(u8"ミカヅキ😀ノヒカリ"), Now() + 30);
    KeyAt(plat::VK_SPACE, 300);   // dismisses the box
    Ime().Commit("ダ", Now() + 400);
    KeyAt(plat::VK_RETURN, 600);
    EXPECT_EQ(InputKatakanaName(10000, 2400, buffer, 0, 0, sizeof buffer), 0);
    platform_->input.beforePoll = nullptr;
    EXPECT_STREQ(buffer, "ミカヅキノヒカリダ");
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(IntersectRects(box, entry).IsEmpty());
    EXPECT_EQ(caretY, entry.y);                 // the nine characters fill the row...
    EXPECT_EQ(caretX, entry.x + 18 * 8);        // ...and the caret stands behind the last
}

TEST_F(NameEntryTest, AHorseCodeIsAcceptedWhenItDecodes) {
    static std::string decoded;
    g_HorseCodeDecoder = [](const char* code) {
        decoded = code;
        return 1;
    };
    char buffer[81];
    Ime().Commit("アイウエオカキクケコサシスセソタチツテトナ", Now() + 30);   // 21 pairs: onto the second row
    ClickAt(224 + 215 + 10, 248 + 72 + 10, 120);
    EXPECT_EQ(InputHorseCode(buffer, 0), 1);
    EXPECT_STREQ(buffer, "アイウエオカキクケコサシスセソタチツテトナ");
    EXPECT_EQ(decoded, buffer);
}

TEST_F(NameEntryTest, ADialogWithTextBeingComposedLooksAsBefore) {
    char buffer[17];
    TextInputDialog dialog;
    dialog.BuildWithName(buffer, 1, 0, sizeof buffer, "ホシノ");
    EXPECT_STREQ(dialog.previousName, "ホシノ");
    Type("トウカイ");
    EXPECT_STREQ(buffer, "トウカイ") << "cursor " << g_EditField.cursor;
    Key(plat::VK_LEFT);
    Ime().Compose("テイ", 2);
    RunFor(120);
    EXPECT_STREQ(EditField::GetDisplayText(), "トウカテイイ");
    EXPECT_TRUE(Ime().caretVisible);
    EXPECT_EQ(Ime().caretX, 264 + 22 + 8 * 8);   // inside the composition, after テイ
    ExpectGolden("name_entry_dialog");
    dialog.Hide();
    EXPECT_FALSE(Ime().started);
}

}  // namespace

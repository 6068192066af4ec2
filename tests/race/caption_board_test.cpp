// The caption board: the expansion of the commentary messages over small crafted texts and over
// the data set's own, its bounds, and the typing of a caption frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/entities/jockey.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "platform/sjis.h"
#include "race/caption_board.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "tests/race/sample_world.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/commentary_text_writer.h"

namespace {

// Narrow literals are Shift-JIS already.
std::string Sjis(const char* text) { return text; }

// A board over a commentary text made of the given messages.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::StartMainWindow(); }
    // The globals point into text_, which is destroyed together with the fixture, so they are
    // cleared before they can dangle.
    void TearDown() override {
        board_.ReleaseBackdrop();
        g_CommentaryText = nullptr;
        g_CommentaryTextBytes = 0;
    }
    // The entry is copied into text_ first because the globals only borrow its bytes; they have to
    // be set again after each change, since the vector may move its storage.
    void UseText(const std::vector<uint8_t>& entry) {
        text_ = entry;
        g_CommentaryText = text_.data();
        g_CommentaryTextBytes = static_cast<uint32_t>(text_.size());
    }
    void UseMessages(const tools::CommentaryMessages& messages) { UseText(tools::BuildCommentaryEntry(messages)); }
    // A board ready to type, without reading the data file.
    void StartBoard() {
        // The sizes belong together: 288 pixels over 36 columns make 8 per half-width character,
        // and 120 over 6 lines make 20 per line. A full board therefore holds 216 half-width
        // characters, or 18 full-width ones to a line.
        board_.image.CreateRegion(288, 120, 1);
        board_.x = 206;
        board_.y = 442;
        board_.width = 288;
        board_.height = 120;
        board_.columns = 36;
        board_.lines = 6;
        board_.announcer = 0;
    }
    // Counts the frames until the board is no longer busy. The limit keeps a caption that never
    // finishes from hanging the test; the count then comes back as the limit and fails the
    // comparison.
    int DrawsUntilShown(int limit = 1000) {
        int n = 0;
        while (board_.IsBusy() && n < limit) {
            board_.Draw(true);
            ++n;
        }
        return n;
    }
    CaptionBoard board_;
    std::vector<uint8_t> text_;
};

// A placeholder in a message is two bytes, the mark and then the code number.
std::string Code(int code) { return std::string{static_cast<char>(kTemplateMark), static_cast<char>(code)}; }

TEST_F(BoardTest, CodesExpandToTheirValues) {
    struct Case {
        const char* name;
        std::string message;
        std::function<void(CaptionBoard&)> set;
        std::string expected;
    };
    // Runners are counted from 0, so index 4 is shown as number 5 and index 17 is the last one;
    // the cases use 18 for no runner.
    for (uint32_t i = 0; i < kMaxRunners; ++i) g_RaceRunners[i].SetName(("馬" + std::to_string(i)).c_str());
    const std::string hi = std::string(1, static_cast<char>(kCaptionHighlight)), lo(1, static_cast<char>(kCaptionWhite));
    // Times are in hundredths of a second and are cut, not rounded, to tenths: 5987 reads 59
    // seconds 8, and 12345 is 123.45 seconds, so 2 minutes 3 seconds 4. Code 9 gives the seconds
    // for a time with no fraction and just the tenths digit for one with a fraction. A missing
    // runner yields nothing at all, not even the two colour bytes around a name.
    const std::vector<Case> cases = {
        {"time below a minute", Code(8), [](CaptionBoard& b) { b.time1 = 5987; }, Sjis("59秒8")},
        {"time past a minute", Code(8), [](CaptionBoard& b) { b.time1 = 6123; }, Sjis("1分1秒2")},
        {"time past two minutes", Code(8), [](CaptionBoard& b) { b.time1 = 12345; }, Sjis("2分3秒4")},
        {"whole seconds", Code(9), [](CaptionBoard& b) { b.time2 = 5900; }, Sjis("59秒")},
        {"tenths", Code(9), [](CaptionBoard& b) { b.time2 = 5987; }, "8"},
        {"one-digit number", Code(28), [](CaptionBoard& b) { b.mainRunner = 4; }, Sjis("５番")},
        {"two-digit number", Code(28), [](CaptionBoard& b) { b.mainRunner = 11; }, Sjis("12番")},
        {"number of no runner", Code(28), [](CaptionBoard& b) { b.mainRunner = 18; }, ""},
        {"runner name", Code(3), [](CaptionBoard& b) { b.mainRunner = 2; }, hi + Sjis("馬2") + lo},
        {"second and third", Code(4) + Code(6), [](CaptionBoard& b) { b.secondRunner = 17, b.thirdRunner = 18; },
         hi + Sjis("馬17") + lo},
        {"name of no runner", Code(3), [](CaptionBoard& b) { b.mainRunner = 18; }, ""},
        {"announcer", Code(29), [](CaptionBoard& b) { b.announcer = 1; }, Sjis("早乙女")},
        {"no announcer", Code(29), [](CaptionBoard& b) { b.announcer = 3; }, ""},
        {"pauses and a clean board", Code(14) + Code(15) + Code(16), nullptr, "\xA0\xA1\xA2"},
        {"value and lengths", Code(12) + Code(13) + Code(10), [](CaptionBoard& b) { b.value0 = 2, b.value1 = 7, b.margin1 = 3; },
         Sjis("３７３馬身")},
        {"unknown codes", Code(5) + Code(23) + Code(99) + "A", nullptr, "A"},
        {"second byte 0x02 copied", "\x81\x02" "A", nullptr, "\x81\x02" "A"},
        {"second byte 0x05 copied", "\x81\x05", nullptr, "\x81\x05"},
        {"line break", "A\nB", nullptr, "A\nB"},
    };
    for (const Case& c : cases) {
        UseMessages({{7, c.message}});
        // A fresh board for each case keeps values set by an earlier one from leaking in.
        CaptionBoard b;
        b.announcer = 0;
        if (c.set) c.set(b);
        EXPECT_EQ(std::string(b.ExpandMessage(7)), c.expected) << c.name;
    }
}

TEST_F(BoardTest, AnEmptyMessageIsFinishedAtOnce) {
    UseMessages({});
    StartBoard();
    // The caption is accepted with 1 although there is nothing to type, so a caller must not wait
    // for a first frame.
    ASSERT_EQ(board_.Say(0, 3, true, 0), 1);
    EXPECT_FALSE(board_.IsBusy());
    EXPECT_EQ(board_.length, 0);
}

TEST_F(BoardTest, ATextThatLiesOutsideItsEntryEndsAtTheEntry) {
    StartBoard();
    // Message 0 at offset 6 without its end mark; message 1 points past the entry; message 2 is
    // past the offset table.
    UseText({0, 0, 6, 0, 0xF0, 0x7F, 'A', 'B', 0x81});
    // The last byte, 0x81, opens a two-byte character whose second byte would lie outside the
    // nine-byte entry, so it is dropped and "AB" remains.
    EXPECT_STREQ(board_.ExpandMessage(0), "AB");
    // The offset is stored low byte first, so 0xF0, 0x7F reads as 0x7FF0, far beyond the entry.
    EXPECT_STREQ(board_.ExpandMessage(1), "");
    EXPECT_STREQ(board_.ExpandMessage(2), "");
    EXPECT_STREQ(board_.ExpandMessage(60000), "");
    UseText({});
    EXPECT_STREQ(board_.ExpandMessage(0), "");
}

TEST_F(BoardTest, AnExpansionStopsAt300BytesWithoutHalfACharacter) {
    // Runner names of 28 bytes: 14 full-width characters, from other players' horse codes.
    const std::string name = Sjis("アイウエオカキクケコサシスセ");
    ASSERT_EQ(name.size(), 28u);
    g_RaceRunners[0].SetName(name.c_str());
    std::string message = "A";   // one byte puts every name off the even byte
    // Each name takes 30 bytes with its two colour bytes, so the full text would be 1 + 12 * 30 =
    // 361 bytes. Nine names end at byte 271, and the tenth has to meet the limit.
    for (int k = 0; k < 12; ++k) message += Code(3);
    UseMessages({{0, message}});
    board_.mainRunner = 0;
    const std::string out = board_.ExpandMessage(0);
    // One byte short of 300 is allowed, because a two-byte character that does not fit is left out
    // whole.
    EXPECT_LE(out.size(), 300u);
    EXPECT_GE(out.size(), 299u);
    // Every lead byte has its second byte.
    for (size_t i = 0; i < out.size(); ++i)
        if (plat::IsSjisLeadByte(static_cast<uint8_t>(out[i]))) { ASSERT_LT(++i, out.size()); }
    // Text passed in directly meets the same limit: the call succeeds and keeps the first 300 of
    // the 400 characters.
    EXPECT_EQ(board_.SayText(0, std::string(400, 'x').c_str(), true, 0), 1);
    EXPECT_EQ(board_.length, 300);
}

TEST_F(BoardTest, TypingTakesAFramePerCharacterWithPausesAndScrolling) {
    StartBoard();
    // A new board first clears itself.
    ASSERT_EQ(board_.SayText(0, "ABC", true, 0), 1);
    // One frame clears the board and three type the letters.
    EXPECT_EQ(DrawsUntilShown(), 4);
}

TEST_F(BoardTest, AContinuedCaptionWaitsAtItsPause) {
    StartBoard();
    // On an empty board that continues: "AB", a 15-frame pause, "CD".
    ASSERT_EQ(board_.SayText(0, "AB\xA1" "CD", false, 0), 1);
    // The four letters take four frames, so the pause accounts for the other 16, one more than the
    // 15 it waits.
    EXPECT_EQ(DrawsUntilShown(), 20);
}

TEST_F(BoardTest, AFullBoardScrollsFiveStepsBeforeItsNextCharacter) {
    StartBoard();
    // 217 characters: the board is full after 216 and scrolls five 4-pixel steps first.
    ASSERT_EQ(board_.SayText(0, std::string(217, 'A').c_str(), false, 0), 1);
    // The first 216 frames type one character each, 36 * 6 in all. The 217th finds no room and
    // sets the scroll flag instead of typing, so position stays at 216.
    for (int k = 0; k < 217; ++k) board_.Draw(true);
    EXPECT_EQ(board_.flags & CaptionBoard::kFlagScroll, CaptionBoard::kFlagScroll);
    EXPECT_EQ(board_.position, 216);
    // Five steps of 4 pixels move the board up by one 20-pixel line, and the sixth frame types the
    // waiting character. It lands on the last line, number 5, and leaves the column at 1.
    EXPECT_EQ(DrawsUntilShown(), 223 - 217);
    EXPECT_EQ(board_.line, 5);
    EXPECT_EQ(board_.column, 1);
}

TEST_F(BoardTest, LinesBreakBetweenPhrasesNeverBeforeAClosingMarkNorInAWordOrAName) {
    // 18 full-width characters to a line. Each case gives the caption and the characters (in the
    // order typed) that start lines 1, 2, ...
    const std::string hi(1, static_cast<char>(kCaptionHighlight)), white(1, static_cast<char>(kCaptionWhite));
    auto rep = [](const char* c, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += c;
        return s;
    };
    struct Case {
        const char* what;
        std::string caption;
        std::vector<int> lineStarts;
    };
    const Case cases[] = {
        {"a full line, then a comma", rep("あ", 18) + "、い", {17}},
        {"a comma after a pause", rep("あ", 18) + "\xA0" "、い", {17}},
        {"a name over the edge", rep("あ", 15) + hi + "カタカナ" + white + "い", {15}},
        {"a name that fits, its full stop not", rep("あ", 14) + hi + "カタカナ" + white + "。", {14}},
        {"a name longer than a line", "あ" + hi + rep("カ", 20) + white, {18}},
        {"a piece that fits", rep("あ", 16) + "、" + hi + "カ" + white, {}},
        {"a word with its particle", rep("あ", 15) + "レースを", {15}},
        {"a word's long-vowel mark", rep("あ", 16) + "ゴール", {16}},
        {"the end of a sentence", "ああ、" + rep("あ", 11) + "馬身です。", {14}},
        {"a word after a comma", "あ、" + rep("あ", 14) + "、レース", {17}},
        // A line with the message builder's phrase marks breaks at its marks only.
        {"a marked line", "\x1bW" + rep("あ", 15) + "\x1bW追い出しを\x1bW待つ！", {15}},
        {"a marked phrase longer than a line", "\x1bW" + rep("あ", 20) + "\x1bWい", {18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartBoard();
        // Asking for a new board brings line and column back to 0, which the counting below needs
        // after the previous case.
        ASSERT_EQ(board_.SayText(0, c.caption.c_str(), true, 0), 1);
        std::vector<int> starts;
        int typed = 0, atLine = 0;
        for (int n = 0; board_.IsBusy() && n < 1000; ++n) {
            const int32_t column = board_.column;
            board_.Draw(true);
            // A typed character moves the column on. An unchanged column means a frame without
            // one, and column 0 is the state after clearing, so both are skipped.
            if (board_.column == column || board_.column == 0) continue;   // no character drawn
            // The count is raised after this check, so typed is still the index of the character
            // just drawn, the one that opened the new line.
            if (board_.line != atLine) starts.push_back(typed);
            atLine = board_.line;
            ++typed;
        }
        EXPECT_EQ(starts, c.lineStarts);
    }
}

TEST_F(BoardTest, ABusyBoardRefusesACaptionAndASpeakerChangeClearsIt) {
    StartBoard();
    ASSERT_EQ(board_.SayText(0, "ABCD", true, 0), 1);
    // The first frame clears the board and the second types "A", which leaves the caption half
    // shown when the next one arrives.
    board_.Draw(true);
    board_.Draw(true);
    // Text, position and flags are noted before the refused calls, since a refusal that had
    // already changed some of them would garble the caption still being typed.
    const int32_t length = board_.length, position = board_.position, requested = board_.requestedSpeaker;
    const uint8_t flags = board_.flags;
    const std::string text = board_.text;
    EXPECT_EQ(board_.SayText(1, "XY", true, 5), 0);
    EXPECT_EQ(board_.Say(1, 0, false, 0), 0);
    EXPECT_EQ(board_.length, length);
    EXPECT_EQ(board_.position, position);
    EXPECT_EQ(board_.flags, flags);
    EXPECT_EQ(board_.requestedSpeaker, requested);
    EXPECT_EQ(board_.text, text);

    // The caption has to run to its end first, as a busy board would refuse the next one.
    DrawsUntilShown();
    // The announcer takes over without asking for a new board: the board is cleared all the same.
    ASSERT_EQ(board_.SayText(1, "XY", false, 0), 1);
    EXPECT_TRUE(board_.flags & CaptionBoard::kFlagClear);
    // The request just sets the flag; this frame does the clearing and takes over the speaker.
    // Column 0 shows that "X" has not been typed yet.
    board_.Draw(true);
    EXPECT_EQ(board_.speaker, 1);
    EXPECT_EQ(board_.column, 0);
    EXPECT_EQ(board_.line, 0);
}

// The data set's own texts, expanded with the longest values the sample world holds.
class CommentaryTexts : public race_test::SampleWorld {
protected:
    void TearDown() override {
        g_CommentaryText = nullptr;
        g_CommentaryTextBytes = 0;
    }
};

TEST_F(CommentaryTexts, EveryMessageFitsItsBufferWithTheLongestValues) {
    tools::CommentaryMessages messages;
    std::string error;
    ASSERT_TRUE(tools::ReadCommentarySource(std::string(RZQQV_SOURCE_DIR) + "/data/commentary/messages.txt", messages, error))
        << error;
    // The globals point into this vector, so it has to live until the last expansion below.
    std::vector<uint8_t> entry = tools::BuildCommentaryEntry(messages);
    g_CommentaryText = entry.data();
    g_CommentaryTextBytes = static_cast<uint32_t>(entry.size());

    // Returns the id with the longest name in bytes; among equal lengths the lowest id stays.
    auto longest = [](uint32_t count, const char* (*name)(uint32_t)) {
        uint32_t best = 0;
        for (uint32_t id = 0; id < count; ++id)
            if (std::strlen(name(id)) > std::strlen(name(best))) best = id;
        return best;
    };
    const std::string runner = Sjis("アイウエオカキクケコサシスセ");
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        g_RaceRunners[i].SetName(runner.c_str());
        g_RunnerJockeys[i] = static_cast<uint16_t>(longest(kJockeyCount, GetJockeyFullName));
    }
    // Zeroing the field first and copying at most one byte less than its size keeps the name
    // terminated.
    std::memset(g_RaceName, 0, kRaceNameField);
    const std::string raceName = Sjis("あいうえおかきくけこさしすせそたちつてとなにぬね");
    std::memcpy(g_RaceName, raceName.data(), std::min<size_t>(raceName.size(), kRaceNameField - 1));
    g_RaceCourse = static_cast<uint8_t>(longest(68, GetTrackName));
    g_RunnerCount = 18;
    CaptionBoard board;
    // Index 17 is shown as 18, a two-digit number, and has the long name set above.
    board.mainRunner = board.secondRunner = board.thirdRunner = 17;
    board.race = static_cast<uint16_t>(longest(kRaceCount, GetRaceName));
    // 359999 hundredths are 59 minutes 59 seconds 9, so minutes and seconds both take two digits.
    board.time1 = board.time2 = 359999;
    board.margin1 = board.margin2 = board.value0 = board.value1 = 99;
    board.announcer = 1;
    for (uint32_t n = 0; n < kCommentaryMessages; ++n) {
        const std::string out = board.ExpandMessage(n);
        const auto it = messages.find(n);
        // Numbers without a message in the source must still be valid to ask for and expand to
        // nothing.
        if (it == messages.end()) {
            EXPECT_EQ(out, "") << n;
            continue;
        }
        EXPECT_FALSE(out.empty()) << n;
        // Nothing was cut: the whole message and every value fit the 300 bytes.
        EXPECT_LT(out.size(), 300u) << n;
    }
}

}  // namespace

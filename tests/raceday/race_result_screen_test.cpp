// The race result screen over a race of the sample week: the board's pictures and places, the
// photo-finish blink and the sounds, the layout of the result text, and golden pictures of the
// board after a photo finish and of the text screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/strings.h"
#include "framework/surface.h"
#include "gamekit/base_window.h"
#include "race/odds_board.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/race_result_screen.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/race_weekend.h"
#include "tests/race/sample_week.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"

namespace {

struct Put {
    int32_t picture, x, y;
    bool operator==(const Put&) const = default;
};

// The screen with what it draws, waits for and plays written down instead of done.
class RecordingScreen : public RaceResultScreen {
public:
    std::vector<Put> pictures;
    std::vector<std::tuple<int32_t, int32_t, std::string>> texts;
    std::vector<std::array<int, 3>> sounds;   // channel, wave, looping
    int waits = 0;

protected:
    void PutPicture(int32_t picture, int32_t x, int32_t y) override { pictures.push_back({picture, x, y}); }
    void PutBoardPicture() override {}
    void PutText(int32_t x, int32_t y, const char* text, uint16_t, uint16_t) override { texts.emplace_back(x, y, text); }
    int WaitFrames(int) override {
        ++waits;
        return 0;
    }
    void WaitForPlayer() override {}
    void StartSound(int channel, int wave, int, bool loop) override { sounds.push_back({channel, wave, loop ? 1 : 0}); }
};

// The real screen that does not wait; the picture the player would look at is compared with a
// golden one.
class GoldenScreen : public RaceResultScreen {
public:
    std::string golden;

protected:
    int WaitFrames(int) override { return 0; }
    void WaitForPlayer() override {
        g_App.PumpMessages();
        test_support::ExpectPresentedMatchesGolden(golden);
    }
    void StartSound(int, int, int, bool) override {}
};

// The real screen that does not wait; it keeps the back buffer's text area as the player sees it
// over the board, and can be told that its capture of the area failed after taking a stray piece.
class CapturingScreen : public RaceResultScreen {
public:
    bool captureFails = false;
    std::vector<uint16_t> shownText;

    static std::vector<uint16_t> TextArea() {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < 600; y += 3)
            for (int32_t x = 296; x < 800; x += 3) out.push_back(*g_Display.BackPixel(x, y));
        return out;
    }

protected:
    bool CaptureArea(DibImage& image, int32_t x, int32_t y, int32_t w, int32_t h) override {
        if (!captureFails) return RaceResultScreen::CaptureArea(image, x, y, w, h);
        image.CaptureScreen(Rect{0, 0, 8, 8});
        return false;
    }
    int WaitFrames(int) override { return 0; }
    void WaitForPlayer() override { shownText = TextArea(); }
    void StartSound(int, int, int, bool) override {}
};

class RaceResult : public raceday_test::RaceDayWorld {
protected:
    // A race of 10 or more runners of the busy week, run unseen and then marked as shown, cut to 10
    // runners finishing in their numbers' order.
    void SetUp() override {
        RaceDayWorld::SetUp();
        SetAutoAdvanceWeeks(0);
        UseBusyWeek();
        RaceDaySelection& s = g_RaceDaySelection;
        bool found = false;
        for (uint32_t number = 0; number <= 10 && !found; ++number) {
            s.SetVenueSlot(0);
            s.SetRaceNumber(number);
            SetUpRaceDayRace(0);
            found = g_RunnerCount >= 10;
        }
        ASSERT_TRUE(found);
        RunRaceDayRace(0);
        g_RaceFlags |= kRaceFlagShown;
        g_RunnerCount = 10;
        for (uint8_t i = 0; i < 10; ++i) g_FinishOrder[i] = i;
    }
    void TearDown() override {
        g_RaceMode = kRaceModeMain;
        HideBaseWindow();
        RaceDayWorld::TearDown();
    }
    // Votes that give every runner the same chance, or one long shot among nine favourites.
    static void SetVotes(bool longShotWins) {
        for (uint32_t i = 0; i < 10; ++i) g_OddsBoard.SetVotes(i, 100);
        if (longShotWins) {
            g_OddsBoard.SetVotes(0, 7);
            g_OddsBoard.SetVotes(9, 113);
            for (uint32_t i = 1; i < 9; ++i) g_OddsBoard.SetVotes(i, 110);
        }
        g_OddsBoard.BuildWinPool();
        g_OddsBoard.BuildQuinellaPool();
        g_OddsBoard.BuildBracketPool();
    }
};

TEST(RaceResultBoard, MarginPictures) {
    const std::pair<uint32_t, int32_t> cases[] = {{0, 1541}, {1, 1539}, {2, 1542}, {3, 1523}, {7, 1527},
                                                  {18, 1538}, {19, 1540}, {20, 1543}, {99, 1543}};
    for (const auto& [code, picture] : cases) EXPECT_EQ(GetMarginPicture(code), picture) << code;
}

TEST_F(RaceResult, BoardPicturesAndPlaces) {
    RecordingScreen screen;
    ASSERT_TRUE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
    screen.DrawTime(166, 392, 1435, true);
    EXPECT_EQ(screen.pictures, (std::vector<Put>{{1546, 166, 392}, {1546, 192, 392}, {1547, 216, 392}, {1549, 242, 392}}));
    screen.pictures.clear();
    screen.DrawTime(192, 426, 368, false);
    EXPECT_EQ(screen.pictures, (std::vector<Put>{{1547, 192, 426}, {1550, 216, 426}, {1552, 242, 426}}));

    struct NumberCase {
        uint32_t raceNumber;
        Put put;
    } const numbers[] = {{8, {1512, 46, 24}}, {9, {1513, 39, 24}}, {10, {1514, 39, 24}}, {11, {1516, 42, 24}}};
    for (const NumberCase& c : numbers) {
        screen.pictures.clear();
        screen.DrawNumber(c.raceNumber < 9 ? 46 : 42, 24, c.raceNumber + 1);
        EXPECT_EQ(screen.pictures, std::vector<Put>{c.put}) << c.raceNumber;
    }

    // Horse 12 shows its tens and units; horse 7 leaves the tens cell as it was.
    g_RunnerCount = 12;
    g_FinishOrder[0] = 11;
    g_FinishOrder[1] = 6;
    screen.pictures.clear();
    screen.DrawBoardRow(80, 0);
    screen.DrawBoardRow(136, 1);
    screen.DrawBoardRow(192, 18);
    EXPECT_EQ(screen.pictures, (std::vector<Put>{{1504, 77, 80}, {1505, 119, 80}, {1510, 119, 136},
                                                 {1516, 77, 192}, {1516, 119, 192}}));

    screen.pictures.clear();
    screen.DrawMargin(206, 118, 7);
    screen.DrawMargin(206, 174, 20);
    EXPECT_EQ(screen.pictures, (std::vector<Put>{{1555, 174, 114}, {1554, 174, 136}, {1527, 206, 118},
                                                 {1556, 174, 170}, {1556, 174, 192}, {1543, 206, 174}}));

    screen.pictures.clear();
    screen.SetLamps(0);
    screen.SetLamps(1);
    screen.SetLamps(2);
    EXPECT_EQ(screen.pictures,
              (std::vector<Put>{{1522, 194, 20}, {1521, 220, 20}, {1521, 246, 20}, {1515, 214, 48},
                                {1521, 194, 20}, {1520, 220, 20}, {1521, 246, 20}, {1518, 214, 48},
                                {1521, 194, 20}, {1521, 220, 20}, {1521, 246, 20}}));
}

TEST_F(RaceResult, TextLayoutForTenRunners) {
    SetVotes(false);
    RecordingScreen screen;
    ASSERT_TRUE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
    screen.FormatRaceResultText(312, 0);
    ASSERT_GE(screen.texts.size(), 2u + 20u + 1u);
    EXPECT_EQ(std::get<1>(screen.texts[0]), 96) << "title";
    EXPECT_EQ(std::get<1>(screen.texts[1]), 120) << "conditions";
    EXPECT_EQ(std::get<1>(screen.texts[2]), 152) << "the winner's row";
    EXPECT_EQ(std::get<0>(screen.texts[2]), 312);
    EXPECT_EQ(std::get<0>(screen.texts[3]), 712) << "the winner's time";
    EXPECT_NE(std::get<2>(screen.texts[3]).find("分"), std::string::npos);
    EXPECT_EQ(std::get<1>(screen.texts[20]), 332) << "the tenth row";
    EXPECT_EQ(std::get<1>(screen.texts[22]), 368) << "the payouts";
    EXPECT_EQ(std::get<2>(screen.texts[22]).rfind("単勝", 0), 0u);
    // With 9 runners or more every kind of ticket is paid out, the wide pairs included.
    size_t wide = 0;
    for (const auto& t : screen.texts) wide += std::get<2>(t).rfind("ワイド", 0) == 0;
    EXPECT_EQ(wide, 1u);
    EXPECT_TRUE(screen.sounds.empty()) << "no payout of 100 times the stake";

    // Custom races and the like: no popularity, rows 28 pixels to the right, no payouts, and the
    // title 144 lower than the block's top.
    g_RaceMode = kRaceModeCustom;
    RecordingScreen custom;
    ASSERT_TRUE(custom.Init(g_MainRaceConditions, g_MainRunnerSource));
    custom.FormatRaceResultText(164, 0);
    ASSERT_EQ(custom.texts.size(), 2u + 20u);
    EXPECT_EQ(std::get<1>(custom.texts[0]), 168);
    EXPECT_EQ(std::get<0>(custom.texts[2]), 192);
    EXPECT_EQ(std::get<2>(custom.texts[2]).find("人気"), std::string::npos);

    // Names whose mark and bytes put a cut at the column's width or the field's end inside a
    // double-byte character: each row shows the mark and the name's whole characters, and no
    // row holds half a character. The last name fills its field without a terminator.
    struct Case {
        uint32_t mark;
        const char* stored;   // the name field's bytes
        const char* shown;
    };
    const Case cases[] = {
        {3, "グダトファビ", "グダトファビ"},
        {3, "Aアイウエオカキクケコサシス", "Aアイウエオカキクケコサシス"},
        {0, "アイウエオカキクケコサシスセ", "アイウエオカキクケコサシスセ"},
        {1, "AアイウエオカキクケコサシスB", "AアイウエオカキクケコサシスB"},
        {2, "Aアイウエオカキクケコサシスセ", "Aアイウエオカキクケコサシス"},
    };
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        RaceRunner& runner = g_RaceRunners[i];
        std::memset(runner.bytes, 0, kRunnerNameBytes);
        std::memcpy(runner.bytes, cases[i].stored, std::min<size_t>(std::strlen(cases[i].stored), kRunnerNameBytes));
        runner.SetOriginMark(static_cast<int32_t>(cases[i].mark));
    }
    RecordingScreen named;
    ASSERT_TRUE(named.Init(g_MainRaceConditions, g_MainRunnerSource));
    named.FormatRaceResultText(164, 0);
    ASSERT_EQ(named.texts.size(), 2u + 20u);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const std::string row = std::get<2>(named.texts[2 + 2 * i]);
        const std::string name = std::string(GetStatusSymbol(static_cast<int32_t>(cases[i].mark))) + cases[i].shown + " ";
        EXPECT_NE(row.find(name), std::string::npos) << i;
        for (size_t at = 0; at < row.size(); ++at) {
            if (!IsSjisLeadByte(static_cast<uint8_t>(row[at]))) continue;
            ASSERT_LT(at + 1, row.size()) << i << ": a lead byte ends the row";
            ++at;
        }
    }
    // Beside the popularity the same names end before the time and margin column; a name of the
    // field's whole 28 bytes keeps the whole characters that fit.
    g_RaceMode = kRaceModeMain;
    RecordingScreen ranked;
    ASSERT_TRUE(ranked.Init(g_MainRaceConditions, g_MainRunnerSource));
    ranked.FormatRaceResultText(312, 0);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        std::string row = std::get<2>(ranked.texts[2 + 2 * i]);
        row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_LE(312 + 8 * static_cast<int32_t>(row.size()), std::get<0>(ranked.texts[3 + 2 * i])) << i << ": " << row;
        EXPECT_NE(row.find(std::string(cases[i].shown).substr(0, 12)), std::string::npos) << i;
    }
}

TEST_F(RaceResult, PhotoFinishBlinksAndRoars) {
    struct Case {
        uint32_t winningMargin;
        bool longShot;
        int waits;
        std::vector<std::array<int, 3>> sounds;
    };
    const Case cases[] = {
        {5, false, 5, {}},                        // clear win: five rows one by one
        {0, false, 6, {{0, 134, 0}}},             // nose: six blink passes, then the roar
        {1, true, 6, {{0, 134, 0}, {2, 130, 1}}}, // head, at 100 times the stake
        {3, true, 5, {{2, 130, 1}}},
    };
    for (const Case& c : cases) {
        SetVotes(c.longShot);
        if (c.longShot) {
            ASSERT_EQ(g_OddsBoard.WinOdds(0), 1000u);
        }
        g_RaceSetup.margins[1] = c.winningMargin;
        RecordingScreen screen;
        ASSERT_TRUE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
        screen.ShowBoard();
        EXPECT_EQ(screen.waits, c.waits) << c.winningMargin;
        EXPECT_EQ(screen.sounds, c.sounds) << c.winningMargin;
        // The lamps end with the result confirmed.
        const std::vector<Put> confirmed = {{1522, 194, 20}, {1521, 220, 20}, {1521, 246, 20}, {1515, 214, 48}};
        bool found = false;
        for (size_t i = 0; i + 4 <= screen.pictures.size() && !found; ++i)
            found = std::equal(confirmed.begin(), confirmed.end(), screen.pictures.begin() + static_cast<long>(i));
        EXPECT_TRUE(found) << c.winningMargin;
    }
}

TEST_F(RaceResult, NoScreenForSmallFieldsOrUnseenRaces) {
    RecordingScreen screen;
    g_RunnerCount = 4;
    EXPECT_FALSE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
    g_RunnerCount = 10;
    g_RaceFlags &= static_cast<uint16_t>(~kRaceFlagShown);
    EXPECT_FALSE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
    g_RaceFlags |= kRaceFlagShown;
    EXPECT_TRUE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
}

TEST_F(RaceResult, TheBoardComesBackUnderTheTextOnlyFromACapturedArea) {
    SetVotes(false);
    for (const bool fails : {false, true}) {
        CapturingScreen screen;
        screen.captureFails = fails;
        ASSERT_TRUE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
        ShowBaseWindow();
        screen.ShowBoard();
        ASSERT_FALSE(screen.shownText.empty());
        // A captured board replaces the text; without one the text stays as it was shown.
        EXPECT_EQ(CapturingScreen::TextArea() == screen.shownText, fails) << fails;
        HideBaseWindow();
    }
}

TEST_F(RaceResult, BoardAfterAPhotoFinishLooksLikeABoard) {
    SetVotes(false);
    g_RaceSetup.margins[1] = 0;
    GoldenScreen screen;
    screen.golden = "race_result_board_photo";
    ASSERT_TRUE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
    ShowBaseWindow();
    screen.ShowBoard();
}

TEST_F(RaceResult, TextScreenLooksLikeAResult) {
    g_RaceMode = kRaceModeTrial;
    GoldenScreen screen;
    screen.golden = "race_result_text_screen";
    ASSERT_TRUE(screen.Init(g_MainRaceConditions, g_MainRunnerSource));
    ShowBaseWindow();
    screen.Show();
}

}  // namespace

// The monthly statement screen and the play-data pages, headless: golden pictures, the secretary's
// talk and the close button, and the pages' pace on the virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "season/month_accounts_window.h"
#include "season/month_end.h"
#include "tests/season/talk_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"

namespace {

using namespace plan_test;

const std::string& StatementPictureRoot() {
    static const std::string root = [] {
        // The statement's own pictures as the sample data set describes them: the sheet with its
        // captions, the month titles and the close button.
        std::string pictures = ui_test::kPictures;
        for (const char* file : {"/data/pictures/40_season.txt", "/data/pictures/10_toolkit.txt"}) {
            std::ifstream in(std::string(RZQQV_SOURCE_DIR) + file);
            for (std::string line; std::getline(in, line);) {
                for (const char* start : {"pack 1820 ", "pack 5712-5723 ", "pack 3400 ", "pack 3401 ", "pack 3402-3403 "})
                    if (line.rfind(start, 0) == 0) pictures += line + "\n";
            }
        }
        std::string source = test_support::MakeTempDir("statement-picture-source");
        std::filesystem::create_directories(source + "/pictures");
        std::ofstream(source + "/pictures/ui.txt") << pictures;
        std::string out = test_support::MakeTempDir("statement-pictures");
        std::string error;
        if (!tools::WritePictureFiles(source, out, error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

class StatementScreen : public TalkWorld {
protected:
    const std::string& PictureFolder() override { return StatementPictureRoot(); }

    void RunFor(uint64_t ms) {
        const uint64_t end = platform_->shared.now + ms;
        while (platform_->shared.now < end) {
            const bool pumped = g_App.PumpMessages();
            if (g_App.PollScreens() && !pumped) platform_->clock.Idle();
        }
    }

    static MonthStatement Sample() {
        MonthStatement s;
        // The facility work of a new ranch costs 13億: amounts from 1億 on read in 億 and 万.
        const uint32_t values[kStatementValues] = {2,   3,  1,  0, 1,   1,   2400, 0,  0,  0,  500, 0,
                                                   2900, 120, 0, 30, 0, 150, 100, 0, 6, 130000, 3000, 133406};
        std::memcpy(s.values, values, sizeof values);
        return s;
    }
};

// The amounts keep to their 80-pixel columns: from 100億 on the 万 goes (it ran into the next
// column); the wider totals keep it.
TEST(StatementAmounts, AnAmountKeepsToItsColumn) {
    struct Case {
        int64_t amount;
        int32_t width;
        std::string shown;
    } cases[] = {
        {0, 80, "0万"},           {9999, 80, "9999万"},         {10000, 80, "1億"},
        {123456, 80, "12億3456万"}, {1234567, 80, "123億"},       {-1234567, 80, "-123億"},
        {1234567, 160, "123億4567万"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatStatementAmount(text, sizeof text, c.amount, c.width);
        EXPECT_EQ(std::string(text), c.shown) << c.amount << " in " << c.width;
    }
}

TEST_F(StatementScreen, TheStatementMatchesItsGoldenPicture) {
    MonthStatement s = Sample();
    EXPECT_EQ(s.Balance(), -130506);
    MonthAccountsWindow window(s, 3);
    window.Show();
    window.SlideIn(0);
    RunFor(1500);
    ASSERT_EQ(window.slideState, kSlideShown);
    test_support::ExpectPresentedMatchesGolden("season_month_statement");
    window.Hide();
}

TEST_F(StatementScreen, SecretaryTalksThenTheCloseButtonEndsIt) {
    SetMonthAccountsOn(1);
    SetAutoAdvanceWeeks(0);
    SetPlayerFunds(500);
    SetMonthExpense6(800);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    // The statement slides in and the secretary speaks of it (the month's loss took the funds to
    // nothing, so there is no word on low funds); then the close button, once the slide is over.
    ClickAt(714 + 32, 528 + 36, 4000);
    const uint64_t start = platform_->shared.now;
    ShowMonthAccounts();
    EXPECT_GT(platform_->shared.now - start, 4000u) << "the window waits for its button";
    EXPECT_EQ(script.Transcript(), "open secretary 0\nsay 13000\nclose\n");
    EXPECT_EQ(GetMonthExpense6(), 0u);
}

TEST_F(StatementScreen, PlayDataPagesEveryTwoSeconds) {
    char heading[64];
    char value[64];
    GetPlayDataPage(2, heading, sizeof heading, value, sizeof value);
    EXPECT_STREQ(value, "【なし】");
    SetYearCounter(6);
    GetPlayDataPage(5, heading, sizeof heading, value, sizeof value);
    EXPECT_STREQ(value, "7年");

    {
        PlayDataWindow window;
        window.page = 2;
        window.Show();
        RunFor(100);
        test_support::ExpectPresentedMatchesGolden("season_play_data_page2");
        window.Hide();
    }
    const uint64_t start = platform_->shared.now;
    RunPlayDataWindow();
    const uint64_t elapsed = platform_->shared.now - start;
    EXPECT_GE(elapsed, 20000u);
    EXPECT_LT(elapsed, 21000u);
}

}  // namespace

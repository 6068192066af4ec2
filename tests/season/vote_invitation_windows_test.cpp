// The fan-vote window and the list of the November invitees, headless: their golden pictures,
// scrolling, closing, and the vote that goes on when the window cannot be had.
#include <gtest/gtest.h>

#include <vector>

#include "database/entities/race_calendar.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "season/fan_vote.h"
#include "season/invitations.h"
#include "season/vote_invitation_windows.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using namespace plan_test;

class VoteWindows : public SeasonScreenWorld {
protected:
    void SetUp() override {
        SeasonScreenWorld::SetUp();
        AddRace(kJuneGrandPrixRace, kJuneGrandPrix, Open());
    }

    // n candidates with falling votes; every third declined, every fifth undecided; fillies from 3.
    FanVoteRanking Ranking(uint32_t n) {
        FanVoteRanking r;
        r.code = kJuneGrandPrix;
        r.places = 16;
        std::vector<uint32_t> named;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t horse = 10 + i;
            Racer(horse, 3 + i % 4, 6, 1000, i >= 3 && i % 2 ? 1 : 0);
            named.push_back(horse);
            r.ids.push_back(static_cast<uint16_t>(horse));
            r.votes.push_back(98000 - 1700 * i);
            r.answers.push_back(i % 3 == 2 ? kFanVoteDeclined : i % 5 == 4 ? kFanVoteUndecided : kFanVoteAccepts);
        }
        r.ids.push_back(static_cast<uint16_t>(kRacehorseNone));
        NameHorses(named);
        return r;
    }
};

TEST_F(VoteWindows, FanVoteWindowScrollsAndMatchesItsGoldenPicture) {
    g_App.WheelScrollLines = 3;
    const FanVoteRanking r = Ranking(20);
    FanVoteWindow w(r);
    ASSERT_TRUE(w.Build());
    w.Show();
    RunFor(200);
    test_support::ExpectPresentedMatchesGolden("season_fan_vote_window");
    // One notch moves three rows; the range ends at the last full page.
    for (int notch = 0; notch < 2; ++notch) WheelDown(400, 300);
    EXPECT_EQ(w.topRow, 4);
    w.Hide();
}

TEST_F(VoteWindows, TheVoteWindowOpensWithTheAnnouncementAndClosesOnTheRightButton) {
    const FanVoteRanking r = Ranking(3);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    Click(400, 300, 2000, true);
    const uint64_t start = Now();
    ShowFanVoteWindow(r);
    EXPECT_GT(Now() - start, 2000u) << "the window waits for the right button";
    EXPECT_EQ(script.Transcript(), "open secretary 0\nsay 14010\nsay 14014\nclose\n");
    DropInput();
}

TEST_F(VoteWindows, InvitationListMatchesItsGoldenPicture) {
    MakeTrainer(1, 2);
    MakeTrainer(2, 11);
    std::vector<uint32_t> named;
    for (uint32_t i = 0; i < 5; ++i) {
        const uint32_t turf = 2900 + i, dirt = i < 3 ? 3700 + i : 9400 + i;
        for (uint32_t h : {turf, dirt}) {
            Racer(h, 4 + i % 2, 6, 1000, i % 2);
            SetHorseTrainer(h, 1 + i % 2);
            named.push_back(h);
        }
        AddRaceRight3(turf);
        AddRaceRight4(dirt);
    }
    NameHorses(named);
    // Name words out of the ids' order, two horses sharing their first word: the list goes by the
    // first word, then the second, smallest first.
    struct Words {
        uint32_t horse, first, second;
    } words[] = {{2900, 30, 51}, {2901, 20, 55}, {2902, 20, 50}, {2903, 14, 57}, {2904, 38, 60}};
    for (const Words& n : words) {
        SetHorseNameWord(n.horse, 0, n.first);
        SetHorseNameWord(n.horse, 1, n.second);
    }
    InvitationListWindow w;
    w.Show();
    EXPECT_EQ(w.turf, (std::vector<uint16_t>{2903, 2902, 2901, 2900, 2904}));
    EXPECT_EQ(w.dirt, (std::vector<uint16_t>{3700, 3701, 3702, 9403, 9404}));   // regional horses after the foreign ones
    RunFor(200);
    test_support::ExpectPresentedMatchesGolden("season_invitation_list");
    w.Hide();
}

TEST_F(VoteWindows, StableLocationPictures) {
    struct Case {
        uint32_t location;
        int32_t picture;
    } cases[] = {{0, -1}, {2, 5068}, {3, 5040}, {11, 5051}, {21, 5057}, {22, -1}};
    for (const Case& c : cases) EXPECT_EQ(GetStableLocationPicture(c.location), c.picture) << c.location;
}

}  // namespace

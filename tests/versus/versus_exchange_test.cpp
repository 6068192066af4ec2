// The online exchange against the lobby server of tools/ on a free loopback port: the search
// values of the conditions dialog, the lobby's refusals, paging, the candidate window on screen
// and the upload of a game's result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/memory.h"
#include "gamekit/modal.h"
#include "platform/platform.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"
#include "tests/versus/lobby_server_runner.h"
#include "tests/versus/versus_screen_fixture.h"
#include "versus/lobby_commands.h"
#include "versus/versus_exchange.h"
#include "versus/versus_reports.h"
#include "tests/versus/owner_record_fixture.h"
#include "versus/versus_roster.h"

namespace {

using test_support::ScriptedPlayer;

class VersusExchange : public versus_test::VersusScreenTest {
protected:
    void SetUp() override {
        VersusScreenTest::SetUp();
        lobby_.Start(*platform_, "versus-exchange");
        list_ = std::make_unique<VersusCandidateList>();
        list_->ClearAll();
        list_->cursor = list_->total = list_->pageStart = 0;
    }
    // Player n's entry on the lobby: a name of his own, a rating and a year of play.
    void Register(uint32_t n, uint8_t rating, uint16_t year) {
        const std::string id = lobby_.SetPlayer(n);
        LobbyEntry e;
        const char* family = versus_test::kFamilies[n % 8];
        const char* given = versus_test::kGivens[(n / 8 + n) % 8];
        owner_rec_test::PutNames(e.bytes, family, given);
        WriteOwnerField(e.bytes, owner_rec::kRating, rating);
        WriteOwnerField(e.bytes, owner_rec::kFemale, n % 2);
        WriteOwnerField(e.bytes, owner_rec::kYear, year);
        WriteOwnerField(e.bytes, owner_rec::kMonth, n % 12);
        WriteOwnerField(e.bytes, owner_rec::kRanchManager, 127);
        std::memcpy(e.bytes + kOwnerExchangeBytes, id.data(), id.size());
        WriteOwnerCheck(e.bytes, kLobbyEntryBytes);
        ASSERT_EQ(LobbyUpload(e), 0) << n;
    }
    // The player (1) and `others` more, ratings 0 and 1 in turn; the player plays on.
    void FillLobby(uint32_t others) {
        for (uint32_t n = 1; n <= others + 1; ++n) Register(n, static_cast<uint8_t>(n % 2), static_cast<uint16_t>(n));
        lobby_.SetPlayer(1);
    }
    std::string LastRequest() {
        const std::vector<std::string> log = lobby_.RequestLog();
        return log.empty() ? "" : log.back();
    }
    size_t Requests() { return lobby_.RequestLog().size(); }
    bool Said(const std::string& line) { return dialogue_.Scene().find(line) != std::string::npos; }
    uint32_t Candidates() const {
        uint32_t n = 0;
        for (const VersusParticipant& p : list_->slots) n += p.used ? 1 : 0;
        return n;
    }

    lobby_test::LobbyServerRunner lobby_;
    std::unique_ptr<VersusCandidateList> list_;
};

TEST_F(VersusExchange, ConditionsSendTheirSearchValues) {
    FillLobby(9);
    struct Case {
        int32_t choice, a, b, c1, c2;
        const char* request;   // q1-q6 of the fetch
        uint32_t participants;
    } cases[] = {
        {1, 1, 1, 2, 4, "3:0,7,0,2,1,4", 8},   // by years, any: the seven nearest scores and the player
        {1, 0, 0, 3, 4, "3:0,7,0,1,0,3", 5},   // by rating, 1 or more: the four others of rating 1
        {2, 1, 1, 0, 0, "3:0,7,0,3,0,0", 8},   // the lobby's own pick ignores the conditions
    };
    for (const Case& c : cases) {
        VersusConditionsDialog d(*list_);
        d.Build();
        d.choice = c.choice;
        d.conditionA = c.a;
        d.conditionB = c.b;
        d.conditionC1 = c.c1;
        d.conditionC2 = c.c2;
        EXPECT_EQ(d.ExchangeVersusEntries(), 1) << c.request;
        EXPECT_EQ(LastRequest(), c.request);
        EXPECT_EQ(state_->CountUsed(), c.participants) << c.request;
        EXPECT_EQ(Candidates(), 0u);
        d.Hide();
    }
    // A page of the list instead: the candidates, the player first among them.
    VersusConditionsDialog d(*list_);
    d.Build();
    EXPECT_EQ(d.ExchangeVersusEntries(), 1);
    EXPECT_EQ(LastRequest(), "3:1,30,0,0,0,0");
    EXPECT_EQ(state_->CountUsed(), 1u);
    EXPECT_EQ(Candidates(), 10u);
    EXPECT_EQ(list_->total, 10u);
    EXPECT_TRUE(list_->IsOwnEntry(0));
    d.Hide();
}

TEST_F(VersusExchange, MarksChangeOnlyWhatTheChoiceLets) {
    VersusConditionsDialog d(*list_);
    d.Build();
    auto at = [](int32_t x, int32_t y) { return Point{x + 4, y + 4}; };
    struct Click {
        Point p;
        int changed;
    } clicks[] = {
        {at(328, 92), 0},    // condition A while the list is chosen
        {at(136, 40), 0},    // the chosen mark
        {at(328, 40), 1},    // by conditions
        {at(328, 92), 1},    // A 1
        {at(328, 120), 1},   // B 1: years
        {at(376, 148), 0},   // a rating mark while years are chosen
        {at(256, 224), 1},   // years: any
        {at(256, 224), 0},
    };
    for (const Click& c : clicks) EXPECT_EQ(d.HitOption(c.p), c.changed) << c.p.x << "," << c.p.y;
    EXPECT_EQ(d.choice, 1);
    EXPECT_EQ(d.conditionA, 1);
    EXPECT_EQ(d.conditionB, 1);
    EXPECT_EQ(d.conditionC1, 2);
    EXPECT_EQ(d.conditionC2, 4);
    uint32_t q[3];
    d.SearchValues(q);
    EXPECT_EQ(q[0], 2u);
    EXPECT_EQ(q[1], 1u);
    EXPECT_EQ(q[2], 4u);
    d.Hide();
}

TEST_F(VersusExchange, LobbyRefusalsAreToldInTheTalk) {
    FillLobby(4);
    plat::LoopbackListener silent;
    ASSERT_TRUE(silent.Listen(0));
    struct Case {
        uint32_t player;
        int32_t b, c1;
        bool silentServer;
        const char* said;
        bool box;   // the lobby's error box comes first
    } cases[] = {
        {99, 0, 0, false, "special 0: 60047", false},   // not registered (-502)
        {1, 0, 2, false, "special 0: 60056", false},    // nobody of rating 2 (-503)
        {1, 0, 0, true, "special 0: 60057", true},      // no answer (-99)
    };
    for (const Case& c : cases) {
        dialogue_.Forget();
        lobby_.SetPlayer(c.player);
        if (c.silentServer) lobby_.UsePort(silent.Port());
        VersusConditionsDialog d(*list_);
        d.Build();
        d.choice = 1;
        d.conditionB = c.b;
        d.conditionC1 = c.c1;
        bool boxShown = false, talkUnderBox = false;
        ScriptedPlayer player(*platform_);
        player.Then([&](plat::null::NullPlatform&, uint64_t) {
            Screen* s = g_App.FindScreen(g_MainWindowId);
            for (Widget* w = s ? s->top : nullptr; w; w = w->Below()) boxShown |= dynamic_cast<MessageBoxWindow*>(w) != nullptr;
            talkUnderBox = boxShown && dialogue_.IsTalking();   // "connecting..." would still stand
        });
        player.Next();
        const uint64_t start = plat::MonotonicMs();
        EXPECT_EQ(d.ExchangeVersusEntries(), 0) << c.said;
        EXPECT_LT(plat::MonotonicMs() - start, 4000u);
        EXPECT_EQ(boxShown, c.box) << c.said;
        EXPECT_FALSE(talkUnderBox) << c.said;
        EXPECT_EQ(player.Remaining(), c.box ? 0u : 2u) << c.said;
        EXPECT_TRUE(Said(c.said)) << dialogue_.Scene();
        EXPECT_EQ(Said("60057"), c.box) << dialogue_.Scene();
        d.Hide();
    }
}

TEST_F(VersusExchange, PagingFetchesOnlyANewPage) {
    FillLobby(34);
    VersusConditionsDialog d(*list_);
    d.Build();
    ASSERT_EQ(d.ExchangeVersusEntries(), 1);
    d.Hide();
    ASSERT_EQ(list_->total, 35u);
    VersusCandidateWindow w(*list_);
    w.Build();
    const size_t before = Requests();
    w.PageVersusEntries(64);   // the first page is shown
    w.PageVersusEntries(66);   // and so is the one before
    EXPECT_EQ(Requests(), before);
    w.PageVersusEntries(68);   // on: the last 30 entries start at 5
    EXPECT_EQ(Requests(), before + 1);
    EXPECT_EQ(LastRequest(), "3:6,30,0,0,0,0");
    EXPECT_EQ(list_->pageStart, 5u);
    EXPECT_EQ(Candidates(), 30u);
    const std::string sixth = list_->slots[0].GetFullName();

    // A lobby that does not answer leaves the page as it was, without an error box.
    plat::LoopbackListener silent;
    ASSERT_TRUE(silent.Listen(0));
    lobby_.UsePort(silent.Port());
    ScriptedPlayer player(*platform_);
    player.Next();
    const uint64_t start = plat::MonotonicMs();
    w.PageVersusEntries(64);
    EXPECT_LT(plat::MonotonicMs() - start, 4000u);
    EXPECT_EQ(player.Remaining(), 1u);
    EXPECT_TRUE(Said("special 0: 60057")) << dialogue_.Scene();
    EXPECT_EQ(list_->pageStart, 5u);
    EXPECT_EQ(Candidates(), 30u);
    EXPECT_EQ(list_->slots[0].GetFullName(), sixth);
    w.Hide();
}

TEST_F(VersusExchange, CandidateWindowOnScreen) {
    FillLobby(20);
    {
        VersusConditionsDialog d(*list_);
        d.Build();
        ASSERT_EQ(d.ExchangeVersusEntries(), 1);
        d.Hide();
    }
    const Rect row16 = VersusCandidateRowRect(16);
    EXPECT_EQ(row16.x, 361);
    EXPECT_EQ(row16.y, 89);
    const Point window{44, 50};
    auto row = [&window](uint32_t i) {
        const Rect r = VersusCandidateRowRect(i);
        return Point{window.x + r.x + 60, window.y + r.y + 12};
    };
    ScriptedPlayer player(*platform_);
    for (uint32_t i : {16u, 1u, 2u, 3u, 4u, 5u}) player.Click(row(i));
    player.Click(row(0))   // the player's own entry: nothing
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("versus_candidates"); })
        .Click(Point{window.x + 576 + 28, window.y + 460 + 12})    // confirm with seven
        .Click(Point{window.x + 641 + 28, window.y + 460 + 12});   // cancel, and yes
    dialogue_.answers.push_back(true);
    EXPECT_EQ(RunVersusCandidateWindow(*list_), 0);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(state_->CountUsed(), 7u);
    EXPECT_TRUE(list_->IsSelected(16));
    const std::string scene = dialogue_.Scene();
    EXPECT_NE(scene.find("special 0: 60050"), std::string::npos) << scene;
    EXPECT_NE(scene.find("special 0: 60053"), std::string::npos) << scene;
    EXPECT_NE(scene.find("special 0: 60054? → yes"), std::string::npos) << scene;
    EXPECT_NE(scene.find("special 0: 60055"), std::string::npos) << scene;
}

TEST_F(VersusExchange, InternetSetupWithTheLobbysPick) {
    FillLobby(9);
    {
        // Without room for the candidate list the setup says so and ends.
        SubHeapBuffer hog(g_WorkHeap, kWorkHeapBytes - (2u << 20));
        ASSERT_NE(hog.Data(), nullptr);
        EXPECT_EQ(RunInternetVersusSetup(), 0);
        EXPECT_EQ(dialogue_.Scene(), "special 0: 60032\n");
        EXPECT_EQ(Requests(), 10u);
        dialogue_.Forget();
    }
    dialogue_.answers = {true, true};   // the lobby's pick, and connect
    const Point dialog{140, 156};
    ScriptedPlayer player(*platform_);
    player.Click(Point{dialog.x + 156 + 40, dialog.y + 65 + 6})   // the lobby's pick, by its words
        // Its mark stands beside the choice's words, clear of them.
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("versus_conditions"); })
        .Click(Point{dialog.x + 384 + 28, dialog.y + 248 + 12})  // confirm
        .Click(Point{124 + 444, 116 + 304});                     // confirm the registration
    EXPECT_EQ(RunInternetVersusSetup(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(LastRequest(), "3:0,7,0,3,0,0");
    EXPECT_EQ(state_->CountUsed(), 8u);
    EXPECT_EQ(g_VersusRanking.kind, 0);
    const std::string expected =
        "special 0: 60038\n"
        "special 0: 60041? → yes\n"
        "special 0: 60042? → yes\n"
        "special 0: 60045\n"
        "special 0: 60058\n"
        "special 0: 60059\n";
    EXPECT_EQ(dialogue_.Scene(), expected);
}

// The first try of the upload fails: in one row nobody listens at the port; in the other the lobby
// keeps the list, but its reply comes after the game stopped waiting. The second try is taken and
// the player told so, and the lobby counts the list once.
TEST_F(VersusExchange, AFailedUploadIsOfferedAgainUntilTheLobbyTakesIt) {
    FillLobby(9);
    plat::LoopbackListener closed;
    ASSERT_TRUE(closed.Listen(0));
    const int closedPort = closed.Port();
    closed.Close();
    const int port = lobby_.Port();
    struct Case {
        const char* what;
        bool replyLost;
    };
    const Case cases[] = {{"nobody at the port", false}, {"the lobby's reply lost", true}};
    uint32_t lists = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VersusConditionsDialog d(*list_);
        d.Build();
        d.choice = 2;
        ASSERT_EQ(d.ExchangeVersusEntries(), 1);
        d.Hide();
        LoadOwnerVersusData(0);
        dialogue_.Forget();
        if (c.replyLost)
            lobby_.HoldNextReply(4, 1500);   // the game waits 500 ms
        else
            lobby_.UsePort(closedPort);
        dialogue_.onTalk = [this, port](const test_support::TalkRecord& t) {
            if (t.message == 60151) lobby_.UsePort(port);
            if (t.message == 60147) dialogue_.answers.push_back(true);   // a failing upload ends given up
        };
        dialogue_.answers = {true, true, true};   // accept, send, send again
        ScriptedPlayer guard(*platform_);
        guard.Next();   // would close an error box; none comes
        VersusFinalWindow final;
        final.position = 1;
        final.points = 30;
        final.Run(1);
        EXPECT_EQ(guard.Remaining(), 1u);
        const std::string expected =
            "special 0: 60142\n"
            "special 0: 60144? → yes\n"
            "special 0: 60146? → yes\n"
            "special 0: 60151? → yes\n"
            "special 0: 60150\n";
        EXPECT_EQ(dialogue_.Scene(), expected);
        ++lists;
        for (const lobby::StoredEntry& e : lobby_.Entries()) {
            const bool own = e.id == PlayerLobbyId();
            EXPECT_EQ(e.score, own ? 30u * lists : 0u) << e.id;
            EXPECT_EQ(e.reports, own ? lists : 0u) << e.id;
        }
    }
}

}  // namespace

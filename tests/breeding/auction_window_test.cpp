// The auction window on the virtual clock, its talks answered from a script and the player's raises
// clicked: the hammer's six strokes, the computer bidders' limits and turns, the raise refused at
// the player's funds, the knock-down's chronicle entry; the golden pictures of the sale floor and
// of an auction with a bid on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "breeding/auction_window.h"
#include "breeding/sale_core.h"
#include "breeding/sale_floor.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/modal_flags.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/window_dialogue.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using test_support::ScriptedDialogue;
using test_support::TalkRecord;

constexpr uint32_t kLot = 0;
constexpr uint32_t kValue = 2000;   // asking prices 2500, 3000, 3500, ...
constexpr Point kRaiseButton{670, 560};

struct Bidder {
    uint32_t owner, limit;
};

// A said line with the time of the clock and the bid standing then.
struct Heard {
    uint32_t message;
    uint32_t speaker;
    uint64_t at;
    uint32_t price;
    uint32_t highBidder;
};

class Auction : public plan_test::SeasonScreenWorld {
protected:
    void SetUp() override {
        SeasonScreenWorld::SetUp();
        AllocChronicle();
        ResetChronicle();
        entries_ = CountChronicleEntries();
        MakeRanch(1, 0);
        MakeRanch(kRanchPlayer, 0);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        SetPlayerFunds(500000);
        for (uint32_t owner : {5u, 6u}) {
            MakeOwner(owner, 0, 1);
            SetOwnerRanch(owner, kRanchCount);
        }
        StartSale(kSaleSummer);
        g_SaleState.playerTest = IsSummerSaleBuyable;
        g_SaleState.playerPlaces = 3;
        MakeYoungHorse(kLot, 1, 0, 0, kOwnerCount);
        SetYoungHorseRanch(kLot, 1);
        SetYoungHorseValueCode(kLot, kValue / 100);
        ListHorseOnSale(kLot);
        script_.onTalk = [this](const TalkRecord& r) {
            heard_.push_back({r.message, r.speaker, Now(), window_ ? window_->price : 0,
                              window_ ? window_->highBidder : kNoBidder});
            if (onTalk_) onTalk_(r);
        };
    }
    void TearDown() override {
        FreeChronicle();
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        SeasonScreenWorld::TearDown();
    }

    // The auction of the lot with these computer bidders, until the hammer or a settlement.
    void Run(const std::vector<Bidder>& bidders) {
        g_SaleState.bidderCount = static_cast<uint32_t>(bidders.size());
        for (size_t i = 0; i < bidders.size(); ++i) {
            g_SaleState.bidders[i] = static_cast<uint16_t>(bidders[i].owner);
            g_SaleState.bidLimits[i] = bidders[i].limit;
        }
        YoungHorseAuction window(false);
        window_ = &window;
        window.Start(kLot, 3);
        RunModal(g_MainWindowId);
        window.Hide();
        window_ = nullptr;
    }
    std::vector<Heard> Lines(uint32_t message) const {
        std::vector<Heard> found;
        for (const Heard& h : heard_)
            if (h.message == message) found.push_back(h);
        return found;
    }
    const Heard& Last(uint32_t message) const {
        static const Heard kNone{};
        for (auto it = heard_.rbegin(); it != heard_.rend(); ++it)
            if (it->message == message) return *it;
        ADD_FAILURE() << "never said: " << message;
        return kNone;
    }
    // The player clicks the raise button (or anywhere with the right button: he drops out) a
    // little after one of the lines is said, once.
    void ClickAfter(std::vector<uint32_t> messages, bool right = false) {
        onTalk_ = [this, messages, right](const TalkRecord& r) {
            if (std::find(messages.begin(), messages.end(), r.message) == messages.end()) return;
            if (right) {
                Click(400, 300, 300, true);
            } else {
                Click(kRaiseButton.x, kRaiseButton.y, 300);
            }
            onTalk_ = nullptr;
        };
    }
    void RaiseAfter(uint32_t message) { ClickAfter({message}); }

public:
    // A click `after` ms from now, for the talks' own player.
    void ClickAt(int x, int y, uint64_t after) { Click(x, y, after); }

protected:

    ScriptedDialogue script_;
    ScopedDialogue use_{script_};
    std::vector<Heard> heard_;
    std::function<void(const TalkRecord&)> onTalk_;
    YoungHorseAuction* window_ = nullptr;
    uint32_t entries_ = 0;
};

TEST_F(Auction, WithoutComputerBiddersThePlayerBuysAtTheValueAfterSixStrokes) {
    Run({});
    ASSERT_EQ(Lines(12097).size(), 1u);
    const uint64_t call = Last(12097).at, hammer = Last(12102).at;
    // The call stands for its time before the hammer starts.
    EXPECT_GE(hammer - call, kCallShowMs + 6 * kHammerStepMs);
    EXPECT_LT(hammer - call, kCallShowMs + 7 * kHammerStepMs + 200);
    EXPECT_EQ(GetYoungHorseOwner(kLot), kOwnerPlayer);
    EXPECT_EQ(GetYoungHorsePrice(kLot), kValue);
    EXPECT_EQ(GetPlayerFunds(), 500000 - kValue);
    EXPECT_EQ(g_SaleState.playerPlaces, 2u);
    EXPECT_EQ(g_SaleState.auctionHeld, 1u);
    // The opening, the player's opening bid, one call, the hammer and the secretary's word.
    const std::vector<uint32_t> order = {12093, 12094, 12096, 12098, 12097, 12102, 12103};
    std::vector<uint32_t> said;
    for (const Heard& h : heard_) said.push_back(h.message);
    EXPECT_EQ(said, order);
    // A purchase below 20000 makes no chronicle entry.
    EXPECT_EQ(CountChronicleEntries(), entries_);
}

TEST_F(Auction, ComputerBiddersStayWithinTheirLimitsAndNeverOutbidThemselves) {
    Run({{5, 4200}, {6, 3100}});
    std::vector<Heard> bids = Lines(12099);
    for (const Heard& h : Lines(12100)) bids.push_back(h);
    ASSERT_GE(bids.size(), 2u);
    std::sort(bids.begin(), bids.end(), [](const Heard& a, const Heard& b) { return a.at < b.at; });
    uint32_t previous = kOwnerPlayer;
    for (const Heard& b : bids) {
        // The line is said with the new bid standing.
        EXPECT_NE(b.highBidder, previous) << b.at;
        EXPECT_LT(b.price, b.highBidder == 5 ? 4200u : 3100u) << b.at;
        previous = b.highBidder;
    }
    // Owner 6 goes no further than 3000: owner 5 takes the horse at 3000 or, when 6 holds that bid,
    // at 3500, and never at 4200 or more.
    EXPECT_EQ(GetYoungHorseOwner(kLot), 5u);
    EXPECT_TRUE(GetYoungHorsePrice(kLot) == 3000u || GetYoungHorsePrice(kLot) == 3500u) << GetYoungHorsePrice(kLot);
    EXPECT_EQ(GetPlayerFunds(), 500000u);
}

TEST_F(Auction, ARaiseRestartsTheHammerAndIsRefusedAtThePlayersFunds) {
    // Owner 5 bids 2500 near its limit and goes no further; the player raises to 3000 after the call.
    RaiseAfter(12100);
    Run({{5, 2600}});
    ASSERT_EQ(Lines(12098).size(), 2u);
    const uint64_t raised = Last(12098).at;
    EXPECT_GE(Last(12102).at - raised, 6 * kHammerStepMs);
    EXPECT_EQ(GetYoungHorseOwner(kLot), kOwnerPlayer);
    EXPECT_EQ(GetYoungHorsePrice(kLot), 3000u);

    // With exactly 3000 the player cannot raise to 3000: owner 5 keeps its bid.
    heard_.clear();
    MakeYoungHorse(kLot, 1, 0, 0, kOwnerCount);
    SetYoungHorseRanch(kLot, 1);
    SetYoungHorseValueCode(kLot, kValue / 100);
    SetPlayerFunds(3000);
    RaiseAfter(12100);
    Run({{5, 2600}});
    EXPECT_EQ(Lines(12098).size(), 1u);
    EXPECT_EQ(GetYoungHorseOwner(kLot), 5u);
    EXPECT_EQ(GetYoungHorsePrice(kLot), 2500u);
    EXPECT_EQ(GetPlayerFunds(), 3000u);
}

TEST_F(Auction, DroppingOutSettlesAmongTheComputerBidders) {
    // After the first computer bid the player drops out: with two bidders reaching the bid the one
    // with the highest limit pays its limit, alone it pays the bid.
    const struct {
        std::vector<Bidder> bidders;
        uint32_t price;
    } cases[] = {{{{6, 3100}, {5, 4200}}, 4200}, {{{5, 4200}}, 2500}};
    for (const auto& c : cases) {
        MakeYoungHorse(kLot, 1, 0, 0, kOwnerCount);
        SetYoungHorseRanch(kLot, 1);
        SetYoungHorseValueCode(kLot, kValue / 100);
        script_.answers = {true};
        ClickAfter({12099, 12100}, true);
        Run(c.bidders);
        EXPECT_EQ(Lines(12101).size(), 1u);
        EXPECT_EQ(GetYoungHorseOwner(kLot), 5u);
        EXPECT_EQ(GetYoungHorsePrice(kLot), c.price);
        EXPECT_TRUE(Lines(12102).empty());
        heard_.clear();
    }
}

TEST_F(Auction, ADearPurchaseGoesIntoTheChronicle) {
    const struct {
        uint32_t value, limit;
        uint32_t owner;
        uint32_t entries;
    } cases[] = {
        {19900, 0, kOwnerPlayer, 0},      // below 20000: no entry
        {20000, 0, kOwnerPlayer, 1},
        {20000, 60000, 5, 1},             // a computer's dear buy: none
    };
    for (const auto& c : cases) {
        MakeYoungHorse(kLot, 1, 0, 0, kOwnerCount);
        SetYoungHorseRanch(kLot, 1);
        SetYoungHorseValueCode(kLot, c.value / 100);
        Run(c.limit ? std::vector<Bidder>{{5, c.limit}} : std::vector<Bidder>{});
        EXPECT_EQ(GetYoungHorseOwner(kLot), c.owner) << c.value;
        EXPECT_EQ(CountChronicleEntries(), entries_ + c.entries) << c.value;
    }
    // The entry names the horse as the lists do, its number in full-width digits.
    ASSERT_EQ(CountChronicleEntries(), entries_ + 1);
    const std::string entry = ChronicleEntry::GetText(GetChronicleEntry(entries_));
    EXPECT_NE(entry.find(GetYoungHorseTempName(kLot, 1)), std::string::npos) << entry;
    EXPECT_EQ(entry.find(GetYoungHorseTempName(kLot, 0)), std::string::npos) << entry;
}

// The program's own talk windows, each closed by a click a while after it opens, and the raise
// clicked soon after the first rival's talk closed.
class QuickRaiser : public WindowDialogue {
public:
    QuickRaiser(Auction& auction, uint64_t delay) : auction_(auction), delay_(delay) {}
    void OnTrace(const char*, uint32_t, const char*) override {}
    void OnSay(const TalkLine& line) override {
        if (line.wait) {
            constexpr uint64_t kRead = 1500;
            auction_.ClickAt(400, 300, kRead);
            if (!raised_ && (line.message == 12099 || line.message == 12100)) {
                auction_.ClickAt(kRaiseButton.x, kRaiseButton.y, kRead + 61 + delay_);
                raised_ = true;
            }
        }
        WindowDialogue::OnSay(line);
    }

private:
    Auction& auction_;
    uint64_t delay_;
    bool raised_ = false;
};

TEST_F(Auction, ARaiseClickedSoonAfterARivalsTalkClosedTakes) {
    // Owner 5 bids 2500 and goes no further: the player's raise to 3000 buys the horse.
    for (uint64_t delay : {100u, 200u, 300u}) {
        SCOPED_TRACE(delay);
        MakeYoungHorse(kLot, 1, 0, 0, kOwnerCount);
        SetYoungHorseRanch(kLot, 1);
        SetYoungHorseValueCode(kLot, kValue / 100);
        QuickRaiser talks(*this, delay);
        ScopedDialogue use(talks);
        Run({{5, 2600}});
        EXPECT_EQ(GetYoungHorseOwner(kLot), kOwnerPlayer);
        EXPECT_EQ(GetYoungHorsePrice(kLot), 3000u);
        DropInput();
    }
}

TEST_F(Auction, GoldenPicturesOfTheFloorAndOfABidOnTheBoard) {
    YoungHorseSaleFloor floor(false);
    floor.Show();
    RunFor(800);
    test_support::ExpectPresentedMatchesGolden("breeding_sale_floor");
    floor.Close(kYoungHorseNone);

    g_SaleState.bidderCount = 0;
    YoungHorseAuction window(false);
    window_ = &window;
    window.Start(kLot, 3);
    RunFor(kCallShowMs + 600);
    ASSERT_EQ(window.highBidder, kOwnerPlayer);
    test_support::ExpectPresentedMatchesGolden("breeding_auction");
    window.Hide();
    window_ = nullptr;
}

}  // namespace

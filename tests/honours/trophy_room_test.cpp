// The trophy room, its detail and rate popups, the race-result history and the cup cabinet, over
// the generated world with the data set's races and pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "gamekit/scroll_bar.h"
#include "honours/completion_popup.h"
#include "honours/cup_cabinet.h"
#include "honours/plaque_detail.h"
#include "honours/race_history.h"
#include "honours/trophy_room.h"
#include "media/sound.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/scripted_player.h"

namespace {

constexpr uint16_t kTrophyTestWhite = 0x7FFF;

class TrophyRoomTest : public info_test::InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        for (uint32_t bit = 0; bit < kWonRaceBits; ++bit) SetRaceBitWon(bit, 0);
        SetRatesPopupPosition(Point{212, 172});
    }

    // The pointer rests at (x, y) before a popup reads it.
    void PointAt(int x, int y) {
        MoveTo(x, y);
        RunFor(60);
    }
    // The codes of a history group, as its screen lists them.
    static std::vector<uint16_t> GroupCodes(uint32_t query) {
        std::vector<uint16_t> codes(kRacePlanEntries + 1);
        codes.resize(FindPlanRaces(query, nullptr, codes.data()));
        return codes;
    }
    // The colours of the pixels of a widget's rectangle, as its image holds them.
    static std::vector<uint16_t> Pixels(Widget& w, const Rect& r) {
        std::vector<uint16_t> out(static_cast<size_t>(r.w) * r.h);
        w.ReadPixels(r.x, r.y, r.w, r.h, out.data());
        return out;
    }
    static bool Holds(const std::vector<uint16_t>& pixels, uint16_t colour) {
        for (uint16_t p : pixels)
            if (p == colour) return true;
        return false;
    }
    // Wins the race of big race slot `slot` for the player.
    static void WinBigRace(uint32_t slot, uint32_t times) {
        SetPlayerWonRace(GetBigRace(slot), 1);
        for (uint32_t i = 0; i < times; ++i) IncPlayerBigRaceWins(slot);
    }
};

TEST_F(TrophyRoomTest, CompletionRatesCountTheirGroupsAndShowAnyWinAsAtLeastOne) {
    struct Case {
        std::vector<uint32_t> won;
        uint32_t gradeOne, graded;
    };
    std::vector<uint32_t> allGradeOnes, graded250;
    for (uint32_t b = 0; b < kWonRaceBits; ++b) {
        const bool one = b <= 20 || (b >= 189 && b <= 229) || (b >= 394 && b <= 465) || (b >= 633 && b <= 662);
        if (one) allGradeOnes.push_back(b);
        else if (b != 663 && graded250.size() < 250) graded250.push_back(b);
    }
    ASSERT_EQ(allGradeOnes.size(), 164u);
    const Case cases[] = {
        {{}, 0, 0},
        {{0}, 1, 0},            // one of 164 would round down to 0
        {{663}, 0, 0},          // the entry of neither group
        {allGradeOnes, 100, 0},
        {graded250, 0, 50},
        {{21, 633}, 1, 1},
    };
    for (const Case& c : cases) {
        for (uint32_t b = 0; b < kWonRaceBits; ++b) SetRaceBitWon(b, 0);
        for (uint32_t b : c.won) SetRaceBitWon(b, 1);
        EXPECT_EQ(GetGradeOneCompletion(), c.gradeOne) << c.won.size() << " won";
        EXPECT_EQ(GetGradedCompletion(), c.graded) << c.won.size() << " won";
    }
}

TEST_F(TrophyRoomTest, PlacesNameEveryItemAndTheLabelsStayOnTheScreen) {
    // The first place holding the point, in item order; the picture rule's four runs of cups.
    EXPECT_EQ(HitTestTrophyRoom(Point{40, 72}), 0u);
    EXPECT_EQ(HitTestTrophyRoom(Point{759, 471}), 51u);
    EXPECT_EQ(HitTestTrophyRoom(Point{10, 10}), kTrophyNone);
    EXPECT_EQ(HitTestTrophyRoom(Point{700, 560}), kTrophyNone);   // the buttons' strip
    const std::pair<uint32_t, int32_t> pictures[] = {{0, 1989}, {9, 2007}, {10, 501}, {30, 541},
                                                     {31, 491}, {36, 543}, {39, 465}, {51, 489}};
    for (auto [item, picture] : pictures) {
        EXPECT_EQ(GetTrophyShelfPicture(item), picture) << item;
        EXPECT_EQ(GetTrophyDetailPicture(item), picture - 1) << item;
    }
    for (uint32_t item = 0; item < kTrophyItems; ++item) {
        const char* name = GetTrophyName(item);
        EXPECT_GT(std::strlen(name), 0u) << item;
        const int32_t x = TrophyLabelLeft(GetTrophyPlace(item), static_cast<uint32_t>(std::strlen(name)));
        EXPECT_GE(x, 0) << item;
        EXPECT_LE(x, 800) << item;
    }
    // A long name under the first place starts at the screen's edge, in steps of 4 from its centre.
    EXPECT_EQ(TrophyLabelLeft(Rect{40, 72, 56, 56}, 18), 0);
    EXPECT_EQ(TrophyLabelLeft(Rect{40, 72, 56, 56}, 19), 0);
    EXPECT_EQ(TrophyLabelLeft(Rect{40, 72, 56, 56}, 17), 0);
    EXPECT_EQ(TrophyLabelLeft(Rect{40, 72, 56, 56}, 16), 4);
}

TEST_F(TrophyRoomTest, TheRoomShowsEarnedPlacesAndNamesAnyPlacePointedAt) {
    IncTitleCount(0);
    IncTitleCount(5);
    SetAllGradedRaces(1);
    WinBigRace(0, 2);
    WinBigRace(17, 1);
    WinBigRace(41, 1);
    TrophyRoomScreen room;
    room.Open();
    RunFor(200);
    // The label area holds nothing until the pointer rests on a place.
    const Rect labels{0, 0, 800, 510};
    EXPECT_FALSE(Holds(Pixels(*room.panel, labels), kTrophyTestWhite));
    // An unearned place is named too, under its place.
    PointAt(130, 180);
    RunFor(100);
    EXPECT_EQ(room.panel->hovered, 11u);
    EXPECT_TRUE(Holds(Pixels(*room.panel, Rect{0, 216, 800, 24}), kTrophyTestWhite));
    ExpectGolden("trophy_room_shelf");
    PointAt(5, 5);
    RunFor(100);
    EXPECT_EQ(room.panel->hovered, kTrophyNone);
    EXPECT_FALSE(Holds(Pixels(*room.panel, labels), kTrophyTestWhite));
    room.Close();
}

TEST_F(TrophyRoomTest, ThePlaqueOpensAtThePointerInsideTheScreenWithItsCountAndButtons) {
    IncTitleCount(2);
    SetAllOverseasGradeOnes(1);
    WinBigRace(3, 12);
    struct Case {
        uint32_t item;
        Point pointer, at;
        int32_t height;
        bool movie;
    };
    const Case cases[] = {
        {13, {700, 500}, {554, 232}, 368, true},    // a cup: kept on the screen, with the movie
        {2, {100, 80}, {100, 80}, 368, false},      // a counted title
        {8, {300, 300}, {300, 232}, 344, false},    // a title without a count
    };
    for (const Case& c : cases) {
        PointAt(c.pointer.x, c.pointer.y);
        PlaqueDetail detail;
        detail.Open(c.item);
        EXPECT_EQ(detail.place.x, c.at.x) << c.item;
        EXPECT_EQ(detail.place.y, c.at.y) << c.item;
        EXPECT_EQ(detail.sharedGeom.h, c.height) << c.item;
        EXPECT_EQ(detail.movieButton != nullptr, c.movie) << c.item;
        RunFor(100);
        // The count's three places: "１２" right-aligned leaves the first empty; no count for 8.
        const bool first = Holds(Pixels(detail, Rect{156, 40, 16, 16}), kTrophyTestWhite);
        const bool last = Holds(Pixels(detail, Rect{188, 40, 16, 16}), kTrophyTestWhite);
        EXPECT_FALSE(first) << c.item;
        EXPECT_EQ(last, c.item != 8) << c.item;
        if (c.item == 13) ExpectGolden("trophy_plaque");
        detail.Close();
    }
}

TEST_F(TrophyRoomTest, TheMovieQueuesTheSeasonsMusicAgainOnlyWhenMusicWasOn) {
    ASSERT_EQ(InitSound(0, 0, 1), 1);
    ASSERT_EQ(OpenGameDisc(), 1);
    for (int on : {0, 1}) {
        SetMusicOn(static_cast<uint32_t>(on));
        StopMusic();
        PlayBigRaceMovie(0);
        EXPECT_EQ(GetPlayingMusic(), on ? static_cast<int>(GetCurrentSeason()) : -1) << on;
    }
    SetMusicOn(0);
    EndSound();
}

TEST_F(TrophyRoomTest, RateBarsAreTwiceTheRateLongAndTheFigureMovesLeftAtAHundred) {
    EXPECT_EQ(RateBarLength(37), 74);
    EXPECT_EQ(RateTextLeft(37), 270);
    EXPECT_EQ(RateBarLength(100), 200);
    EXPECT_EQ(RateTextLeft(100), 262);
    EXPECT_EQ(RateBarLength(0), 0);
    // The bars as drawn: the popup at 0 and 0 against the popup at 37 and 100, row by row.
    auto rows = [this](uint32_t a, uint32_t b) {
        CompletionRatePopup popup;
        popup.Open(a, b);
        RunFor(100);
        std::vector<uint16_t> both = Pixels(popup, Rect{0, 56, 262, 1});
        const std::vector<uint16_t> second = Pixels(popup, Rect{0, 88, 262, 1});
        both.insert(both.end(), second.begin(), second.end());
        if (a == 37) ExpectGolden("trophy_rates_popup");
        popup.Close();
        return both;
    };
    const std::vector<uint16_t> bare = rows(0, 0), drawn = rows(37, 100);
    for (int32_t x = 0; x < 262; ++x) {
        EXPECT_EQ(bare[x] != drawn[x], x >= 60 && x < 134) << "grade-one bar at " << x;
        EXPECT_EQ(bare[262 + x] != drawn[262 + x], x >= 60 && x < 260) << "graded bar at " << x;
    }
}

TEST_F(TrophyRoomTest, TheRatesPopupKeepsWhereItWasDraggedAndItsButtonOpensNoDetail) {
    // Cup 16 lies under the popup's close button, where the click that closes the popup lands.
    WinBigRace(16, 1);
    test_support::ScriptedPlayer player(*platform_, 600);
    const Point rates{638 + 32, 528 + 36};
    int32_t topWidthAfterPopup = 0;
    player.Click(rates)
        .Then([](plat::null::NullPlatform& p, uint64_t now) {
            // Held on the popup's face at (232, 192), dragged by (100, 40), let go.
            plat::Event ev{plat::EventKind::MouseMove};
            ev.x = 232;
            ev.y = 192;
            p.input.Push(ev, now);
            ev.kind = plat::EventKind::LeftDown;
            p.input.Push(ev, now + 1);
            ev.kind = plat::EventKind::MouseMove;
            ev.x = 332;
            ev.y = 232;
            p.input.Push(ev, now + 200);
            ev.kind = plat::EventKind::LeftUp;
            p.input.Push(ev, now + 400);
        })
        .Click(Point{312 + 256 + 32, 212 + 99 + 32})   // its close button at the new place
        .Click(rates)
        .Then([this](plat::null::NullPlatform& p, uint64_t now) {
            // Opened again at the new place: its close button is where the drag left it.
            const Widget* top = screen_->top;
            EXPECT_EQ(top ? top->place.x : -1, 312);
            EXPECT_EQ(top ? top->place.y : -1, 212);
            SetRatesPopupPosition(Point{212, 172});
            test_support::PushClick(p, Point{312 + 256 + 32, 212 + 99 + 32}, now);
        })
        .Click(rates)
        .Click(Point{500, 300})   // the close button at the first place again, over cup 16
        .Then([this, &topWidthAfterPopup](plat::null::NullPlatform& p, uint64_t now) {
            topWidthAfterPopup = screen_->top ? screen_->top->sharedGeom.w : 0;
            test_support::PushClick(p, Point{400, 550}, now, true);
        })
        .RightClick(Point{400, 550});
    RunTrophyRoom();
    EXPECT_EQ(topWidthAfterPopup, 800) << "a detail opened after the rates popup";
}

TEST_F(TrophyRoomTest, TheHistoryScrollsByArrowsPagesAndCopiesRowsAsTheyWouldBeDrawn) {
    const std::vector<uint16_t> codes = GroupCodes(kHistoryGradeOneQuery);
    ASSERT_GT(codes.size(), 40u);
    {
        RaceHistoryList list;
        list.Open(codes.data(), 18, 1);
        EXPECT_EQ(list.scrollBar, nullptr);
        list.Close();
    }
    RaceHistoryList list;
    list.Open(codes.data(), 19, 1);
    ASSERT_NE(list.scrollBar, nullptr);
    EXPECT_EQ(list.scrollBar->maximum, 19u);
    EXPECT_EQ(list.scrollBar->page, 18u);
    RunFor(100);
    InputEvent down;
    down.type = kEventLeftButton;
    down.code = kScrollLineDown;
    list.OnNotify(down);
    EXPECT_EQ(list.top, 1u);
    down.code = kScrollLineDown;
    list.OnNotify(down);
    EXPECT_EQ(list.top, 1u);
    // The rows moved up by the copy are those a whole drawing of the page gives.
    const Rect band{0, 47, 603, 456};
    const std::vector<uint16_t> copied = Pixels(list, band);
    list.Paint();
    EXPECT_EQ(copied, Pixels(list, band));
    list.Close();

    RaceHistoryList longList;
    longList.Open(codes.data(), static_cast<uint32_t>(codes.size()), 1);
    InputEvent page;
    page.type = kEventLeftButton;
    page.code = kScrollPageDown;
    longList.OnNotify(page);
    EXPECT_EQ(longList.top, 18u);
    InputEvent up;
    up.type = kEventLeftButton;
    up.code = kScrollLineUp;
    longList.OnNotify(up);
    EXPECT_EQ(longList.top, 17u);
    const std::vector<uint16_t> moved = Pixels(longList, band);
    longList.Paint();
    EXPECT_EQ(moved, Pixels(longList, band));
    InputEvent wheel;
    wheel.type = kEventWheel;
    wheel.wheel = -100;
    wheel.pos = Point{200, 200};
    EXPECT_EQ(longList.OnWheel(wheel), 1);
    EXPECT_EQ(longList.top, longList.LastTop());
    longList.Close();
}

TEST_F(TrophyRoomTest, HistoryRowsMarkWonRacesAndNameTheSexOfTheirCondition) {
    const std::vector<uint16_t> codes = GroupCodes(kHistoryGradeOneQuery);
    ASSERT_GT(codes.size(), 2u);
    SetPlayerWonRace(GetRaceIndexFromCode(codes[0]), 1);
    TrophyRoomScreen room;   // whose completion rates open the history
    room.Open();
    RaceHistoryScreen screen;
    screen.Open(codes.data(), static_cast<uint32_t>(codes.size()), 1);
    RunFor(200);
    const std::vector<uint16_t> wonRow = Pixels(*screen.list, Rect{52, 72, 560, 16});
    const std::vector<uint16_t> otherRow = Pixels(*screen.list, Rect{52, 96, 560, 16});
    EXPECT_TRUE(Holds(wonRow, kHistoryWonInk));
    EXPECT_FALSE(Holds(wonRow, kHistoryInk));
    EXPECT_TRUE(Holds(otherRow, kHistoryInk));
    EXPECT_FALSE(Holds(otherRow, kHistoryWonInk));
    // The won mark on the won race's row only (the list is see-through where nothing is drawn).
    const std::vector<uint16_t> blank(16 * 16, 0);
    EXPECT_NE(Pixels(*screen.list, Rect{16, 68, 16, 16}), blank);
    EXPECT_EQ(Pixels(*screen.list, Rect{16, 92, 16, 16}), blank);
    ExpectGolden("trophy_history_page");
    screen.Close();
    room.Close();

    // The sex of a race's condition follows its age condition.
    bool fillies = false, open = false;
    for (uint32_t query : {kHistoryGradeOneQuery, kHistoryGradedQuery}) {
        for (uint16_t code : GroupCodes(query)) {
            const uint32_t race = GetRaceIndexFromCode(code);
            char text[64];
            FormatHistoryConditions(text, sizeof text, race);
            const std::string age = GetRaceAgeConditionShortName(race);
            if (GetRaceSexCondition(race) == 2) {
                EXPECT_EQ(std::string(text), age + "牝");
                fillies = true;
            } else if (GetRaceSexCondition(race) == 0) {
                EXPECT_EQ(std::string(text), age);
                open = true;
            }
        }
    }
    EXPECT_TRUE(fillies && open);
}

TEST_F(TrophyRoomTest, TheCabinetNamesOnlyWonCupsAndItsPopupCountsTheWins) {
    uint16_t owner = 0;
    // Only the two cups set here, whatever the sample world's owner has won before.
    for (uint32_t place = 0; place < kCupPlaces; ++place) SetOwnerBigRaceWins(owner, place, 0);
    SetOwnerBigRaceWins(owner, 4, 12);
    SetOwnerBigRaceWins(owner, 9, 1);
    CupCabinetScreen cabinet;
    cabinet.Open(owner);
    RunFor(200);
    const Rect labels{0, 0, 800, 400};
    honours::ShelfPanel& panel = *cabinet.panel;
    panel.HoverAt(Point{340, 170});   // place 4, won
    EXPECT_TRUE(Holds(Pixels(panel, labels), kTrophyTestWhite));
    panel.HoverAt(Point{50, 170});    // place 0, not won: the name goes and none comes
    EXPECT_EQ(panel.hovered, 0u);
    EXPECT_FALSE(Holds(Pixels(panel, labels), kTrophyTestWhite));
    EXPECT_EQ(HitTestCupPlace(Point{10, 10}), kCupNone);

    PointAt(600, 400);
    CupPopup popup;
    popup.Open(owner, 4);
    EXPECT_EQ(popup.place.x, 554);
    EXPECT_EQ(popup.place.y, 232);
    RunFor(100);
    EXPECT_FALSE(Holds(Pixels(popup, Rect{156, 40, 16, 16}), kTrophyTestWhite));
    EXPECT_TRUE(Holds(Pixels(popup, Rect{172, 40, 16, 16}), kTrophyTestWhite));
    EXPECT_TRUE(Holds(Pixels(popup, Rect{188, 40, 16, 16}), kTrophyTestWhite));
    ExpectGolden("cup_cabinet_popup");
    popup.Close();
    cabinet.Close();
}

}  // namespace

// The features page's articles drawn on the magazine's page surface: the layout geometry, where
// titles and texts land, what the week builders read from their records, the vote table, and the
// page as the player sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/entities/race_result.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/font.h"
#include "gamekit/gamekit_vocabulary.h"
#include "magazine/magazine_cards.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/jockey.h"
#include "database/entities/stallion.h"
#include "magazine/article_layout.h"
#include "magazine/feature_articles.h"
#include "database/entities/racecourse.h"
#include "database/storage/static_objects.h"
#include "framework/text_format.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_tables.h"
#include "magazine/magazine_window.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"

namespace {

using namespace plan_test;

// The full-width "あ" repeated: one character a column pair.
std::string ArticleFullWidthText(int n) {
    std::string s;
    // One step adds a two-byte character, so n counts characters and the string is 2n bytes long.
    for (int i = 0; i < n; ++i) s += "\x82\xa0";
    return s;
}

TEST(ArticleLayout, HeightsAndPictureSlots) {
    // The index is the layout number. Later tests rely on these values when they set a record's
    // layout and expect a height, for instance layout 7 with 448 or layout 5 with 224.
    const int32_t heights[kArticleLayoutCount] = {224, 392, 224, 392, 392, 224, 448, 448, 368, 224};
    for (uint32_t l = 0; l < kArticleLayoutCount; ++l) EXPECT_EQ(GetArticleHeight(l), heights[l]) << l;
    // The y of a rectangle includes the article's top: layout 0 has its picture 56 below it, so
    // top 100 gives 156. A slot that the layout lacks comes back with zero width and height, and
    // its negative corner is not a place on the page.
    struct Case {
        int32_t top;
        uint32_t layout;
        int32_t slot;
        Rect want;
    } cases[] = {
        {100, 3, 1, {344, 324, 120, 120}}, {100, 0, 0, {16, 156, 136, 104}}, {0, 4, 1, {336, 224, 136, 104}},
        {100, 5, 0, {-136, -12, 0, 0}},    {100, 5, 1, {-136, -12, 0, 0}},   {100, 0, 1, {-136, -12, 0, 0}},
        {100, 8, 0, {-136, -12, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect r = GetArticlePictureRect(c.top, c.layout, c.slot);
        EXPECT_EQ(r.x, c.want.x) << c.layout << "/" << c.slot;
        EXPECT_EQ(r.y, c.want.y) << c.layout << "/" << c.slot;
        EXPECT_EQ(r.w, c.want.w) << c.layout << "/" << c.slot;
        EXPECT_EQ(r.h, c.want.h) << c.layout << "/" << c.slot;
    }
}

// Shows a magazine window and lets the tests draw articles straight onto its page panel. A test
// fills Records(), calls Draw() for a week and reads the pixels back; the expected picture is
// mostly drawn on the same panel through Drawn(). As both share one surface, the shown pixels must
// be copied before the expected ones are drawn.
class FeaturePageWorld : public SeasonScreenWorld {
protected:
    void SetUp() override {
        SeasonScreenWorld::SetUp();
        // The list heap is global and TearDown leaves it in place, so it is set up just when no
        // earlier test has done so.
        if (g_ListHeap.GetData() == nullptr) { ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1); }
        window_ = std::make_unique<MagazineWindow>();
        // The page panel and the data are used by every helper below, so the window has to be
        // shown before a test body runs.
        window_->Show();
        ASSERT_NE(window_->pagePanel, nullptr);
        ASSERT_NE(window_->data, nullptr);
    }
    void TearDown() override {
        window_->Hide();
        // The global pointer is cleared before the window is destroyed, so it does not keep
        // pointing at a freed object. The world underneath goes last because the window was built
        // on top of it.
        g_Magazine = nullptr;
        window_.reset();
        SeasonScreenWorld::TearDown();
    }

    Panel& Page() { return *window_->pagePanel; }
    // 0x7FFF is white in 15-bit colour and is the value the ink searches take for empty paper.
    void ClearPage() { Page().DrawBox(0, 0, kPageWidth, kPageSurfaceHeight, 0, 0, 0x7FFF); }
    std::vector<uint16_t> Pixels(const Rect& r) {
        // Pixels are stored row by row, so the pixel at x, y of the rectangle has the index y * w
        // + x.
        std::vector<uint16_t> v(static_cast<size_t>(r.w * r.h));
        Page().ReadPixels(r.x, r.y, r.w, r.h, v.data());
        return v;
    }
    // The leftmost column with a pixel other than white in the band; -1 for none.
    int32_t LeftmostInk(const Rect& r) {
        const std::vector<uint16_t> v = Pixels(r);
        // Columns form the outer loop, so the first hit is the leftmost one. The result is a page
        // coordinate, not an offset into the rectangle.
        for (int32_t x = 0; x < r.w; ++x)
            for (int32_t y = 0; y < r.h; ++y)
                if (v[static_cast<size_t>(y * r.w + x)] != 0x7FFF) return r.x + x;
        return -1;
    }
    // The comparison works because the rectangles asked about start at x 0 or further right, which
    // leaves -1 free to mean no ink.
    bool AnyInk(const Rect& r) { return LeftmostInk(r) >= 0; }
    // What a drawing leaves in the rectangle of a cleared page.
    template <typename Draw>
    std::vector<uint16_t> Drawn(const Rect& r, Draw draw) {
        // Clearing wipes whatever article was on the page. A caller that still needs the article
        // afterwards has to draw it again, as the loops over rows and card slots do.
        ClearPage();
        draw();
        return Pixels(r);
    }
    // The small-font cell text of a feature table as its row draws it.
    std::vector<uint16_t> CellText(const Rect& r, const char* text) {
        return Drawn(r, [&] {
            SelectFont(2);
            Page().SetTextColor(4, kTextInk, 0);
            Page().DrawTextAt(r.x, r.y, text);
            // The font is a shared selection, so the small one is put back before anything else is
            // drawn.
            SelectDefaultFont();
        });
    }
    MagazineData& Data() { return *window_->data; }
    FeatureRecord& Records() { return Data().weekFeature.records; }
    int32_t Draw(uint32_t week, int32_t top = 0) {
        // Clearing first keeps ink of an earlier draw out of the checks. The returned value is the
        // article's height, with 0 for a week without an article.
        ClearPage();
        return BuildWeekFeatureArticle(week, top);
    }

    std::unique_ptr<MagazineWindow> window_;
};

TEST_F(FeaturePageWorld, TextSlotsWrapAtTheirWidth) {
    // The counts follow from the slot widths at 12 pixels a character: 26 * 12 = 312 for the slot
    // beside a picture and 38 * 12 = 456 for the wide one.
    struct Case {
        uint32_t layout;
        int32_t perLine;
    } cases[] = {{0, 26}, {5, 38}, {8, 38}};
    for (const Case& c : cases) {
        // A line filled exactly must not wrap, and one character more must.
        for (int32_t n : {c.perLine, c.perLine + 1}) {
            ClearPage();
            DrawArticleText(0, c.layout, 0, ArticleFullWidthText(n).c_str());
            // Layout 0 has a picture on the left, so its text starts at 160; the two other layouts
            // start at 16.
            const int32_t x = c.layout == 0 ? 160 : 16;
            EXPECT_GE(LeftmostInk(Rect{0, 56, kPageWidth, 16}), x) << c.layout;
            // The few pixels of tolerance allow for blank columns at the left of the glyph.
            EXPECT_LT(LeftmostInk(Rect{0, 56, kPageWidth, 16}), x + 4) << c.layout;
            EXPECT_FALSE(AnyInk(Rect{0, 0, kPageWidth, 56})) << c.layout;
            // The second line holds only the character past the line's width.
            EXPECT_EQ(AnyInk(Rect{0, 72, kPageWidth, 16}), n > c.perLine) << c.layout << " " << n;
        }
    }
}

TEST_F(FeaturePageWorld, TitlesStandAtTwentyFourInTheFirstWeeksElseSixteen) {
    // Layouts 1 and 3 are 392 high and layout 7 is 448, which is where those heights in the cases
    // come from.
    Records().rookieJockeys.layout = 3;
    Records().leadingSires.layout = 1;
    Records().leadingOwners.layout = 3;
    Records().coltPoll.layout = 7;
    struct Case {
        uint32_t week;
        int32_t x, height;
    } cases[] = {{0, 24, 392}, {1, 24, 392}, {2, 24, 392}, {3, 16, 392}, {5, 16, 448}, {8, 16, 224}};
    for (const Case& c : cases) {
        ASSERT_EQ(Draw(c.week, 40), c.height) << c.week;
        // The title band lies 32 below the article's top of 40, at y 72 to 87. The search begins
        // at x 10 so that the frame's ink further left is not taken for the title.
        const int32_t left = LeftmostInk(Rect{10, 40 + 32, 40, 16});
        EXPECT_GE(left, c.x) << c.week;
        // The accepted ranges are 16 to 23 and 24 to 31. They do not overlap, so a title at the
        // wrong one of the two positions fails.
        EXPECT_LT(left, c.x + 8) << c.week;
        // The frame closes the article: nothing below its height.
        EXPECT_TRUE(AnyInk(Rect{8, 40 + c.height - 1, 472, 1})) << c.week;
        // The 32 rows below the article must stay white, since the next article on a page would
        // start there.
        EXPECT_FALSE(AnyInk(Rect{0, 40 + c.height, kPageWidth, 32})) << c.week;
    }
    // Weeks run from 0 to 51, so 52 is the first value past the year; it gives height 0.
    EXPECT_EQ(BuildWeekFeatureArticle(52, 0), 0);
}

TEST_F(FeaturePageWorld, NoNewStallionShowsBothMessagesWithoutACard) {
    // kStallionNone marks that no stallion was found, and layout 5 is the 224-high one with no
    // picture slot.
    Records().freshStallion = FreshStallionRecord{static_cast<uint16_t>(kStallionNone), 5};
    ASSERT_EQ(Draw(6), 224);
    const Rect article{0, 0, kPageWidth, 224};
    // Paper, text ink and frame are the three colours allowed. A card would bring in others, so
    // this one pass also shows that none was drawn.
    for (uint16_t p : Pixels(article)) ASSERT_TRUE(p == 0x7FFF || p == kTextInk || p == kArticleFrameColour) << p;
    // The two messages run past one line of the wide slot.
    EXPECT_TRUE(AnyInk(Rect{16, 72, 456, 16}));
    // Without the heap's buffer the first message stands alone on its line.
    std::vector<void*> taken;
    // Uses up the work heap: blocks of 1 MiB are taken until one fails, then blocks of half that
    // size, down to 16 bytes. After that the article cannot get a buffer for joining its two
    // messages.
    for (uint32_t bytes = 1u << 20; bytes >= 16; bytes /= 2)
        while (void* p = g_WorkHeap.Alloc(bytes)) taken.push_back(p);
    ASSERT_EQ(Draw(6), 224);
    EXPECT_TRUE(AnyInk(Rect{16, 56, 456, 16}));
    EXPECT_FALSE(AnyInk(Rect{16, 72, 456, 16}));
    // The blocks go back before the next drawing, which needs the heap again.
    for (void* p : taken) g_WorkHeap.Free(p);
    // A stallion found: its card in the picture slot.
    MakeStallion(7, 0);
    Records().freshStallion = FreshStallionRecord{7, 0};
    ASSERT_EQ(Draw(6), 224);
    bool picture = false;
    // The test for a picture is the reverse of the one above: one pixel in the slot that is
    // neither paper, ink nor frame is enough.
    for (uint16_t p : Pixels(GetArticlePictureRect(0, 0, 0)))
        picture = picture || (p != 0x7FFF && p != kTextInk && p != kArticleFrameColour);
    EXPECT_TRUE(picture);
}

TEST_F(FeaturePageWorld, ContendersTellTheMainWinOfTheWeeksHorse) {
    const uint16_t h1 = 20, h2 = 21;
    Racer(h1, 3, 6, 1000, 1);
    Racer(h2, 3, 6, 1000, 1);
    Race graded = Open();
    graded.grade = 9;
    const uint16_t slot = AddRace(300, Code(6, 0, 3), graded);
    races_.SetSlotCode(300, slot);
    races_.Install();
    // The result and the horses' last race both use this aged code and not the plain slot code, so
    // the two can be matched.
    const uint16_t code = Aged(slot, 3);
    SetResultFieldSize(code, 0, 8);
    const uint16_t none = static_cast<uint16_t>(kRacehorseNone);
    // The record gets the same two horses for each of the weeks, so a difference between the cases
    // comes from the week alone. Layout 1 gives the 392 expected below.
    for (auto& r : Records().contenders) r = FourHorsesRecord{{h1, h2, none, none}, 1};
    const Rect firstText{160, 56, 312, 156};
    // Week 9 tells the win of the second horse, weeks 10 and 11 that of the first. The cases with
    // told false let the other horse win and expect the text to stay as it was.
    struct Case {
        uint32_t week;
        uint16_t winner;
        bool told;
    } cases[] = {{9, h2, true}, {9, h1, false}, {10, h1, true}, {10, h2, false}, {11, h1, true}};
    for (const Case& c : cases) {
        // Both horses lose their last race first, because the previous case left one set; the
        // drawing that follows is the text without a win.
        SetHorseLastRace(h1, kRaceCodeNone);
        SetHorseLastRace(h2, kRaceCodeNone);
        SetResultRunner(code, 0, 0, c.winner);
        SetResultRunner(code, 1, 0, c.winner == h1 ? h2 : h1);
        ASSERT_EQ(Draw(c.week), 392);
        const std::vector<uint16_t> without = Pixels(firstText);
        SetHorseLastRace(c.winner, code);
        // Confirms that the win is found for the horse in the untold cases as well, so an
        // unchanged text there means that the article chose not to tell it.
        ASSERT_EQ(FeatureMainWin(c.winner), 300);
        ASSERT_EQ(Draw(c.week), 392);
        EXPECT_EQ(Pixels(firstText) != without, c.told) << "week " << c.week << " winner " << c.winner;
    }
}

TEST_F(FeaturePageWorld, VoteTableHasTenRowsAndEmptyRowsPastTheLastColt) {
    NameHorses({50, 51, 52});
    ColtPollRecord& r = Records().coltPoll;
    // Places 0 to 2 hold horses 50 to 52 and the other seven are marked empty.
    for (int i = 0; i < 10; ++i) r.horses[i] = static_cast<uint16_t>(i < 3 ? 50 + i : kRacehorseNone);
    const uint32_t votes[3] = {900, 640, 120};
    for (int i = 0; i < 10; ++i) r.votes[i] = i < 3 ? votes[i] : 0;
    r.layout = 7;
    for (uint32_t h : {50u, 51u, 52u}) Racer(h, 4);
    ASSERT_EQ(Draw(5, 20), 448);
    // Rows are 16 apart from 276 below the top, so with top 20 row 0 is at y 296 and row 3, the
    // first empty one, at 344. Only 14 pixels of a row are read, which leaves out its last two
    // lines.
    for (int32_t row = 0; row < 10; ++row)
        EXPECT_EQ(AnyInk(Rect{32, 20 + 276 + 16 * row, 420, 14}), row < 3) << row;
}

// ---- Weeks 12-31 -----------------------------------------------------------------------------------

TEST_F(FeaturePageWorld, SeasonColumnShowsTheMessagesOfItsWeekAndYear) {
    // One number stands for three messages: title is the heading, and the two that follow it are
    // joined as the text. Case 30015 therefore uses 30015, 30016 and 30017.
    struct Case {
        uint32_t week, year, title;
    } cases[] = {{21, 4, 30015}, {43, 2, 30033}, {12, 3, 30000}, {34, 5, 30030}};
    // The rectangle is 16 rows higher than the 224 of the article, so ink below the frame would
    // also make the comparison fail.
    const Rect article{0, 0, kPageWidth, 240};
    for (const Case& c : cases) {
        // The year is set along with the week because the column's choice of messages depends on
        // both.
        SetToday(c.week / 4, c.week % 4, c.year);
        ASSERT_EQ(Draw(c.week), 224) << c.week;
        const std::vector<uint16_t> shown = Pixels(article);
        EXPECT_EQ(shown, Drawn(article, [&] {
                      DrawArticleTitle(16, 0, c.title);
                      DrawJoinedArticleText(0, 5, c.title + 1, c.title + 2);
                      FrameArticle(0, 5);
                  })) << c.week << "/" << c.year;
    }
}

TEST_F(FeaturePageWorld, FoalsShowTheSecondFoalBesideTheTextOfTheThirdAndFourth) {
    MakeRanch(0, 0);
    for (uint32_t y : {10u, 11u, 12u}) MakeYoungHorse(y, 0, 0, y % 2);
    // Three foals found: the fourth place holds none, and the texts are drawn all the same.
    Records().foals[0] = FoalsRecord{{10, 11, 12, static_cast<uint16_t>(kYoungHorseNone)}, 1};
    ASSERT_EQ(Draw(13), 392);
    // The text slot is on the left at y 224 and the card on its right, so the two can be checked
    // apart from each other.
    const Rect secondCard = GetArticlePictureRect(0, 1, 1), secondText{16, 224, 312, 156};
    EXPECT_TRUE(AnyInk(secondText));
    const std::vector<uint16_t> card = Pixels(secondCard);
    EXPECT_EQ(card, Drawn(secondCard, [&] {
                  // Young horse 11 is the second in the record. It has the card beside a text that
                  // is about 12 and the empty fourth place.
                  DrawYoungHorseCard(Page(), secondCard.x, secondCard.y, secondCard.w, secondCard.h, 11, 1);
              }));
}

TEST_F(FeaturePageWorld, NewSireMatingsFollowTheLayout) {
    MakeStallion(7, 0);
    MakeStallion(8, 0);
    const uint16_t noMare = static_cast<uint16_t>(kBroodmareNone);
    struct Case {
        uint32_t layout;
        int32_t height;
        bool firstCard, secondCard;
    } cases[] = {{1, 392, true, true}, {0, 224, true, false}, {5, 224, false, false}};
    for (const Case& c : cases) {
        // The same two sires are stored each time, so the number of cards follows from the layout
        // and not from how many sires the record holds.
        Records().firstSeasonSires = FirstSeasonSiresRecord{{7, 8}, {noMare, noMare, noMare, noMare}, c.layout};
        ASSERT_EQ(Draw(17), c.height) << c.layout;
        // The rectangles are those of layout 1, written out. Asking GetArticlePictureRect with
        // layout 0 or 5 would give an empty rectangle for a slot they lack, and the absence of a
        // card could not be checked.
        const Rect first{16, 56, 136, 104}, second{336, 224, 136, 104};
        auto hasPicture = [&](const Rect& r) {
            for (uint16_t p : Pixels(r))
                if (p != 0x7FFF && p != kTextInk && p != kArticleFrameColour) return true;
            return false;
        };
        EXPECT_EQ(hasPicture(first), c.firstCard) << c.layout;
        EXPECT_EQ(hasPicture(second), c.secondCard) << c.layout;
    }
    // Nobody found: the other title and the two texts joined.
    const Rect article{0, 0, kPageWidth, 240};
    // The last case left layout 5 in the record, and that is the article drawn again here.
    ASSERT_EQ(Draw(17), 224);
    EXPECT_EQ(Pixels(article), Drawn(article, [] {
                  DrawArticleTitle(16, 0, 27040);
                  DrawJoinedArticleText(0, 5, 27050, 27051);
                  FrameArticle(0, 5);
              }));
}

TEST_F(FeaturePageWorld, QuietSiresPutTheThirdSiresMatingsInRegisterTwo) {
    for (uint32_t s : {7u, 8u, 9u}) {
        MakeStallion(s, 0);
        // Three matings per id give each sire its own number: 21, 24 and 27 for stallions 7, 8 and
        // 9.
        SetStallionMatingsThisYear(s, s * 3);
    }
    Records().quietSires = QuietSiresRecord{{7, 8, 9}, 1};
    // These values are planted beforehand so that the checks after the drawing can tell an
    // untouched register or slot from one that was written.
    SetMsgRegister(-5, 1);
    SetMsgRanchPerson(3, 1);
    ASSERT_EQ(Draw(19), 392);
    // What remains is the state of the last text drawn, which is about the second and third sires:
    // 8 * 3 = 24 in register 0 and 9 * 3 = 27 in register 2. Register 1 still holds the planted
    // -5.
    EXPECT_EQ(g_MessageScript.GetRegister(0), 24);
    EXPECT_EQ(g_MessageScript.GetRegister(2), 27);
    EXPECT_EQ(g_MessageScript.GetRegister(1), -5);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::RanchPerson, 1), 3);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Stallion, 1), 9);
}

TEST_F(FeaturePageWorld, FanVoteRegistersAndTheStatusColumn) {
    NameHorses({50, 51, 52});
    for (uint32_t h : {50u, 51u, 52u}) Racer(h, 4);
    FanVoteRecord& r = Records().fanVote;
    std::memset(&r, 0, sizeof r);
    for (int i = 0; i < 10; ++i) r.tableHorses[i] = static_cast<uint16_t>(i < 3 ? 50 + i : kRacehorseNone);
    // The three values are indexes into the labels compared at the end of the test, one for each
    // row.
    const uint8_t statuses[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        r.leaders[i] = static_cast<uint16_t>(50 + i);
        r.leaderVotes[i] = 900 - 100 * i;
        // Positions are stored from zero. The stored 0, 2 and 4 are told in week 23 as 1, 3 and 5,
        // while weeks 20 and 47 put the votes into the same registers.
        r.leaderPositions[i] = 2 * i;
        r.tableVotes[i] = 900 - 100 * i;
        r.tableStatus[i] = statuses[i];
    }
    r.layout = 6;
    struct Case {
        uint32_t week;
        int32_t registers[3];
        bool trainers;
    } cases[] = {{20, {900, 800, 700}, false}, {23, {1, 3, 5}, true}, {47, {900, 800, 700}, false}};
    for (const Case& c : cases) {
        // Week 47 reads a record of its own, so the June vote is copied into it; for the other
        // weeks the assignment changes nothing.
        FanVoteRecord& record = c.week == 47 ? Records().decemberFanVote : r;
        record = r;
        // kTrainerCount is no trainer's id. The slot turns to 0 just when the week's article names
        // the trainers, which tells week 23 from the others.
        SetMsgTrainer(static_cast<uint16_t>(kTrainerCount), 0);
        ASSERT_EQ(Draw(c.week), 448) << c.week;
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(g_MessageScript.GetRegister(i), c.registers[i]) << c.week;
        EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Trainer, 0) == 0, c.trainers) << c.week;
    }
    ASSERT_EQ(Draw(20), 448);
    const char* labels[3] = {"回避", "出走", "未定"};
    for (int row = 0; row < 3; ++row) {
        const Rect cell{400, 276 + 16 * row, 34, 14};
        const std::vector<uint16_t> shown = Pixels(cell);
        EXPECT_EQ(shown, CellText(cell, labels[row])) << row;
        // CellText has cleared the page, so the article is drawn again before the next row is
        // read.
        ASSERT_EQ(Draw(20), 448);
    }
}

TEST_F(FeaturePageWorld, RacePairWithTwoWinnersTellsTheFirstWinnersPlaces) {
    SetToday(6, 0);
    for (uint32_t h : {40u, 41u, 42u, 43u}) Racer(h, 3, 6, 1000, 1);
    NameHorses({40, 41, 42, 43});
    auto result = [](uint16_t code, std::vector<uint32_t> order) {
        while (order.size() < 5) order.push_back(4700 + static_cast<uint32_t>(order.size()));
        for (uint32_t p = 0; p < order.size(); ++p) SetResultRunner(code, p, 0, order[p]);
        SetResultFieldSize(code, 0, static_cast<uint32_t>(order.size()));
    };
    Records().racePairs[0] = RacePairRecord{{40, 41, 42, 43}, 0, 1};
    const Rect firstText{160, 56, 312, 156}, secondCard = GetArticlePictureRect(0, 1, 1);
    // The expected number is the place of horse 40, winner of the first race, in the second one.
    // It is 3 when it stands third there and 0 when it is not among the placed horses.
    struct Case {
        std::vector<uint32_t> second;
        int32_t placeInSecond;
    } cases[] = {{{41, 4600, 40, 43}, 3}, {{41, 4600, 4601, 43}, 0}};
    for (const Case& c : cases) {
        result(0x3A68, {40, 4600, 42});
        result(0x5260, c.second);
        ASSERT_EQ(Draw(24), 392);
        // Both areas are copied in one go, as the first call of Drawn wipes the page.
        const std::vector<uint16_t> text = Pixels(firstText), card = Pixels(secondCard);
        EXPECT_EQ(text, Drawn(firstText, [&] {
                      for (uint32_t i = 0; i < 2; ++i) {
                          const uint16_t h = static_cast<uint16_t>(40 + i);
                          // The message context has to be complete before GetMessageText runs,
                          // since the text is put together from these slots and registers. Index 0
                          // is the first race's winner and index 1 the second's.
                          SetMsgRacehorse(h, i);
                          SetMsgOwner(static_cast<uint16_t>(GetHorseOwner(h)), i);
                          SetMsgRanch(static_cast<uint16_t>(GetHorseKeptRanch(h)), i);
                          SetMsgTrainer(static_cast<uint16_t>(GetHorseTrainer(h)), i);
                          SetMsgRace(FeatureNextRace(h), i);
                      }
                      SetMsgRegister(c.placeInSecond, 0);
                      SetMsgRegister(1, 1);
                      DrawArticleText(0, 1, 0, GetMessageText(27101));
                  })) << c.placeInSecond;
        // The card beside the second text is the second winner's.
        EXPECT_EQ(card, Drawn(secondCard, [&] {
                      DrawHorseCard(Page(), secondCard.x, secondCard.y, secondCard.w, secondCard.h, 41, 1, 1);
                  }));
    }
}

TEST_F(FeaturePageWorld, SoldFoalsNameTheirOwnersWithTheHonorificOnlyWithoutAnAlias) {
    MakeOwner(3);
    MakeOwner(4);
    SetOwnerAlias(4, "青葉ファーム");
    MakeRanch(0, 0);
    for (uint32_t y : {10u, 11u}) {
        // Foal 10 belongs to owner 3, who has no alias, and foal 11 to owner 4, who has one. They
        // fill the first two rows of the table.
        MakeYoungHorse(y, 0, 0, 0, y == 10 ? 3 : 4);
        SetYoungHorsePrice(y, 3000);
    }
    TenFoalsRecord& r = Records().saleFoals[2];
    for (int i = 0; i < 10; ++i) r.foals[i] = static_cast<uint16_t>(i < 2 ? 10 + i : kYoungHorseNone);
    r.layout = 7;
    ASSERT_EQ(Draw(30), 448);
    // The owner column starts at x 332, and the rows are 16 apart, at y 276 and 292.
    const Rect plain{332, 276, 120, 14}, alias{332, 292, 120, 14};
    const std::vector<uint16_t> shownPlain = Pixels(plain), shownAlias = Pixels(alias);
    // The honorific is joined directly to the name, without a space; the alias in the next row
    // must appear bare.
    const std::string honoured = std::string(GetOwnerName(3)) + "氏";
    EXPECT_EQ(shownPlain, CellText(plain, honoured.c_str()));
    EXPECT_EQ(shownAlias, CellText(alias, "青葉ファーム"));
}

// ---- Weeks 32-51 -----------------------------------------------------------------------------------

TEST_F(FeaturePageWorld, OverseasRaceTextsFollowTheHomeRunnersShown) {
    for (uint32_t h : {20u, 21u, 22u, 23u}) Racer(h, 4);
    NameHorses({20, 21, 22, 23});
    const Rect firstText{160, 56, 312, 156}, secondCard = GetArticlePictureRect(0, 1, 1);
    // The home count changes while the four horses and layout 1 stay the same, so a changed text
    // comes from the count alone. After the call the message slots still hold what the second text
    // was told with.
    auto draw = [&](uint32_t home) {
        Records().overseasRace = OverseasEntrantsRecord{home, {20, 21, 22, 23}, 1};
        EXPECT_EQ(Draw(37), 392);
        return Pixels(firstText);
    };
    // Three home runners leave three foreign ones in the record: the texts of none are shown.
    EXPECT_EQ(draw(3), draw(0));
    EXPECT_NE(draw(1), draw(0));
    // Just the case of two home runners moves the second text on to the third and fourth horses;
    // the other counts tell of the second and third.
    struct Case {
        uint32_t home;
        uint16_t secondPair[2];
    } cases[] = {{0, {21, 22}}, {1, {21, 22}}, {2, {22, 23}}, {3, {21, 22}}};
    for (const Case& c : cases) {
        draw(c.home);
        EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 0), c.secondPair[0]) << c.home;
        EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 1), c.secondPair[1]) << c.home;
        // The second card is always the second horse's, whatever the second text tells.
        const std::vector<uint16_t> card = Pixels(secondCard);
        EXPECT_EQ(card, Drawn(secondCard, [&] {
                      DrawHorseCard(Page(), secondCard.x, secondCard.y, secondCard.w, secondCard.h, 21, 1, 1);
                  })) << c.home;
    }
}

TEST_F(FeaturePageWorld, NoGradedWinnerWeeksShowTheSummaryOverTheFullWidth) {
    const uint16_t none = static_cast<uint16_t>(kRacehorseNone);
    // All three places are empty, the layout is 5 and the count is 0. Both weeks are prepared
    // alike and differ in their messages.
    Records().summerGradedWinners = CountedHorsesRecord{{none, none, none}, 5, 0};
    Records().gradeOneContenders = CountedHorsesRecord{{none, none, none}, 5, 0};
    const uint32_t messages[2][3] = {{28024, 28029, 28030}, {28032, 28037, 28038}};
    const Rect article{0, 0, kPageWidth, 240};
    for (uint32_t week : {35u, 36u}) {
        ASSERT_EQ(Draw(week), 224) << week;
        const std::vector<uint16_t> shown = Pixels(article);
        // The table starts at week 35, so the week less 35 picks the row: title, then the two
        // texts that are joined.
        const uint32_t* m = messages[week - 35];
        EXPECT_EQ(shown, Drawn(article, [&] {
                      DrawArticleTitle(16, 0, m[0]);
                      DrawJoinedArticleText(0, 5, m[1], m[2]);
                      FrameArticle(0, 5);
                  })) << week;
    }
}

TEST_F(FeaturePageWorld, NextHundredCountsWhatIsMissing) {
    MakeOwner(3);
    MakeOwner(4);
    // The wins cover both sides of a hundred: 99 is one short of it, 1297 three short, and 1300
    // stands exactly on one.
    SetOwnerWins(3, 1234);
    SetOwnerWins(4, 99);
    SetJockeyWins(5, 1297);
    SetJockeyWins(6, 1300);
    Records().nextHundred = NextHundredRecord{{3, 4}, {10000, 10000}, {5, 6}, {10000, 10000}, 3};
    ASSERT_EQ(Draw(39), 392);
    // The jockeys' text was the last to be told.
    EXPECT_EQ(g_MessageScript.GetRegister(0), 1300);
    // Jockey 5 has 1297 wins, so 3 are missing to the 1300 in register 0.
    EXPECT_EQ(g_MessageScript.GetRegister(1), 3);
    // Jockey 6 already has 1300, and a full hundred counts towards the next one, so 1400 is shown.
    EXPECT_EQ(g_MessageScript.GetRegister(2), 1400);
    // The owners' registers stay past the jockeys' three.
    EXPECT_EQ(g_MessageScript.GetRegister(3), 100);
    // This and the 100 before it match owner 4, with 99 wins on the way to the first hundred.
    EXPECT_EQ(g_MessageScript.GetRegister(4), 99);
}

TEST_F(FeaturePageWorld, ForeignLeadersGoWithoutOwnerLineAndWithTheirCountry) {
    MakeTrainer(5, 2);   // a stable in America
    Racer(3000, 5);
    SetHorseTrainer(3000, 5);
    Racer(20, 5);
    NameHorses({20, 3000});
    // The two flags say whether a card carries the owner line. In week 51 this depends on the
    // horse's stable; in week 45 it is off for both cards.
    struct Case {
        uint32_t week;
        uint16_t first, second;
        bool firstHome, secondHome;
    } cases[] = {{51, 3000, 20, false, true}, {51, 20, 3000, true, false}, {45, 20, 3000, false, false}};
    // Week 45 writes the country under every card, a home stable's too.
    for (const Case& c : cases) {
        const uint16_t none = static_cast<uint16_t>(kRacehorseNone);
        Records().seriesLeaders = SeriesLeadersRecord{{c.first, c.second, none}, {30, 20, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, 1};
        // Both records hold the same two horses in the same order, so the loop can change the week
        // without preparing each one separately.
        Records().foreignChallengers = FourHorsesRecord{{c.first, c.second, none, none}, 1};
        ASSERT_EQ(Draw(c.week), 392);
        const uint16_t horses[2] = {c.first, c.second};
        const bool home[2] = {c.firstHome, c.secondHome};
        for (int32_t slot = 0; slot < 2; ++slot) {
            // The card with its captions: the owner line's place holds the country for a horse
            // from abroad.
            const Rect pic = GetArticlePictureRect(0, 1, slot);
            const Rect card{pic.x, pic.y, pic.w, pic.h + 40};
            const std::vector<uint16_t> shown = Pixels(card);
            EXPECT_EQ(shown, Drawn(card, [&] {
                          DrawHorseCard(Page(), pic.x, pic.y, pic.w, pic.h, horses[slot], 1, home[slot] ? 1 : 0);
                          // With the owner line drawn the card is complete. Otherwise the country
                          // name is written into the place that was left free.
                          if (home[slot]) return;
                          SelectFont(2);
                          Page().SetTextColor(4, kTextInk, 0);
                          Page().DrawTextAt(pic.x, pic.y + pic.h + 20, GetCountryName(horses[slot] == 3000 ? 1 : 0));
                          SelectDefaultFont();
                      })) << c.week << "/" << slot;
            // Drawn has replaced the article by a single card, so it is drawn again before the
            // second slot is read.
            ASSERT_EQ(Draw(c.week), 392);
        }
    }
}

// ---- The young horses to watch and the milestone ----------------------------------------------------

TEST_F(FeaturePageWorld, TopicArticleByWeekAndSire) {
    EntrantRecord& r = Data().weekFeature.entrant;
    const uint16_t none = static_cast<uint16_t>(kRacehorseNone);
    // None of the three places holds a horse, so the height can depend on just the week and the
    // sire.
    r = EntrantRecord{{none, none, none}, {0, 0, 0}, 0, static_cast<uint16_t>(kStallionNone), 0, 23075, 23076, 23077};
    // A height of 0 means that the week has no such article. Weeks 19 and 21 are tried with a sire
    // and weeks 4 and 8 without one; week 39 gets the lower 224 instead of 368.
    struct Case {
        uint32_t week;
        bool sire;
        int32_t height;
    } cases[] = {{5, false, 0},  {16, false, 0}, {20, false, 0}, {19, true, 368}, {21, true, 368},
                 {4, false, 368}, {8, false, 368}, {39, false, 224}, {51, false, 0}};
    MakeStallion(7, 0);
    for (const Case& c : cases) {
        SetToday(c.week / 4, c.week % 4);
        r.entrantSire = static_cast<uint16_t>(c.sire ? 7 : kStallionNone);
        ClearPage();
        EXPECT_EQ(BuildTopicArticle(0), c.height) << c.week;
        // No place holds a horse: no card is drawn.
        if (c.height > 0) { EXPECT_FALSE(AnyInk(Rect{16, 224 + 8, 456, 96})) << c.week; }
    }
}

TEST_F(FeaturePageWorld, MeetingNewcomersNameTheFirstAndTheThirdHorsesRacecourses) {
    const uint32_t courses[3] = {5, 8, 3};
    // Each horse is entered in a week of its own, 37 to 39, and each week has its own racecourse,
    // so a name in the text shows whose entry it came from.
    for (uint32_t i = 0; i < 3; ++i) {
        races_.SetWeekCourse(0, 37 + i, courses[i]);
        Racer(20 + i, 2);
    }
    races_.Install();
    NameHorses({20, 21, 22});
    for (uint32_t i = 0; i < 3; ++i) ASSERT_NE(SetHorseNextRace(20 + i, Code(37 + i), 1), kRaceCodeNone);
    const char* names[3] = {"京都", "阪神", "小倉"};
    for (uint32_t i = 0; i < 3; ++i) {
        uint8_t* record = g_RaceTrackDataMem.GetData() + courses[i] * kRacecourseRecordBytes;
        // The name is written straight into the racecourse's record; the extra byte copies the
        // terminating zero.
        std::memcpy(record, names[i], std::strlen(names[i]) + 1);
    }
    Data().weekFeature.entrant =
        EntrantRecord{{20, 21, 22}, {300, 200, 100}, 0, static_cast<uint16_t>(kStallionNone), 0, 23123, 23124, 23125};
    SetToday(9, 0);
    ClearPage();
    ASSERT_EQ(BuildTopicArticle(0), 368);
    // The text above the cards.
    const Rect text{16, 56, 456, 160};
    const std::vector<uint16_t> shown = Pixels(text);
    // The context the article left in place gives the same message texts again.
    char joined[1024];
    // FormatString returns the length it wrote, and the second message is appended at that point
    // with the rest of the buffer. The first message gets course 5 and the second course 3; course
    // 8 of the middle horse is named in neither.
    const int32_t used = FormatString(joined, sizeof joined, GetMessageText(23124), GetTrackName(5));
    FormatString(joined + used, sizeof joined - static_cast<size_t>(used), GetMessageText(23125), GetTrackName(3));
    EXPECT_EQ(shown, Drawn(text, [&] { DrawArticleText(0, 8, 0, joined); }));
}

TEST_F(FeaturePageWorld, MilestoneShowsTheHundredsReached) {
    MakeOwner(3);
    SetOwnerWins(3, 1234);
    WeekFeatureArea& a = Data().weekFeature;
    a.milestoneOwner = 3;
    // The jockey count stands for nobody, which leaves the owner as the one whose milestone is
    // told.
    a.milestoneJockey = static_cast<uint16_t>(kJockeyCount);
    a.milestoneRace = kRaceCodeNone;
    a.milestoneLayout = 2;
    ClearPage();
    ASSERT_EQ(DrawMilestoneArticle(0), 224);
    // The wins are rounded down to the hundred, so 1234 is told as 1200.
    EXPECT_EQ(g_MessageScript.GetRegister(0), 1200);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Owner, 0), 3);
}

// A money column reads in one type: with one amount of 1億 and more the shorter ones take its
// narrower type too, and all of them end at one edge.
TEST_F(FeaturePageWorld, AMoneyColumnEndsItsAmountsAtOneEdge) {
    // Just the first amount reaches 1億. The other two have three digits and one, so columns that
    // were aligned by their starts would end at clearly different places.
    const uint32_t earnings[3] = {16633, 500, 7};
    for (uint32_t o = 0; o < 3; ++o) {
        MakeOwner(o);
        SetOwnerEarnings(o, earnings[o]);
    }
    ClearPage();
    ASSERT_GT(BuildOwnerRankingPage(), 0);
    std::vector<int32_t> edges;
    for (int32_t k = 0; k < 3; ++k) {
        // The amount's cell between the column's rules, its ground in its corner.
        const Rect cell{173, 95 + 20 * k, 54, 16};
        // The cell's own corner serves as the background, not white, so the check also works on a
        // row with a coloured ground.
        const std::vector<uint16_t> v = Pixels(cell);
        // Columns are visited from left to right and a later hit replaces an earlier one, so the
        // last column with ink remains.
        int32_t right = -1;
        for (int32_t x = 0; x < cell.w; ++x)
            for (int32_t y = 0; y < cell.h; ++y)
                if (v[static_cast<size_t>(y * cell.w + x)] != v[0]) right = cell.x + x;
        edges.push_back(right);
    }
    // Without this check three empty cells would all give -1 and pass as equal.
    EXPECT_GT(edges[0], 0);
    EXPECT_EQ(edges, std::vector<int32_t>(3, edges[0]));
}

// The features page of a small world as the player sees it.
TEST_F(FeaturePageWorld, FeaturesPageGoldens) {
    for (uint32_t h : {60u, 61u, 62u, 63u, 64u}) {
        Racer(h, 4 + h % 2);
        SetHorseTotalEarnings(h, 2000 + 700 * (h - 60));
        SetHorseTurfPlacings(h, 0, 1 + h % 3);
    }
    NameHorses({60, 61, 62, 63, 64});
    MakeOwner(0);
    MakeRanch(0, 0);
    MakeRanch(1, 2);
    // Three sires: last year's leader, an established one and one of seven seasons.
    const uint32_t sires[3][5] = {{3, 0, 0, 800, 1}, {4, 1, 3, 500, 6}, {5, 1, 8, 300, 2}};
    // The columns are the stallion, the second argument of MakeStallion, last year's rank with 0
    // for the leader, the stud fee and the years at the ranch. Years at stud are one more than the
    // last column: 6 gives 7 for stallion 4.
    for (const auto& s : sires) {
        MakeStallion(s[0], s[1]);
        SetStallionRankHistory(s[0], 0, s[2]);
        SetStallionStudFee(s[0], s[3]);
        SetStallionYearsAtRanch(s[0], s[4]);
        SetStallionStudYears(s[0], s[4] + 1);
        SetStallionRegistryId(s[0], 500 + s[0]);
        // The two name words are computed from the id, so each sire gets a different name:
        // stallion 3 has registry entry 503 with the words 41 and 75.
        SetRegistryNameWord(500 + s[0], 0, 20 + 7 * s[0]);
        SetRegistryNameWord(500 + s[0], 1, 60 + 5 * s[0]);
    }
    for (uint32_t h : {60u, 62u}) SetHorseSire(h, 3);
    for (uint32_t h : {61u, 63u}) SetHorseSire(h, 4);
    // Week 28: foals of breeders' owners at home ranches, by valuation, out of named mares.
    for (uint32_t y = 0; y < 6; ++y) {
        // One counter ties a foal to its family: with y = 4 foal 34 has dam 44, owner 61, sire 4
        // and the value code 48. Owners and sires repeat every three foals, dams do not.
        const uint32_t dam = 40 + y;
        MakeBroodmare(dam, y % 2);
        SetBroodmareRegistryId(dam, 600 + dam);
        SetRegistryNameWord(600 + dam, 0, 30 + 5 * y);
        SetRegistryNameWord(600 + dam, 1, 70 + 3 * y);
        MakeOwner(60 + y % 3);
        MakeYoungHorse(30 + y, y % 2, 0, y % 2, 60 + y % 3);
        SetYoungHorseDam(30 + y, dam);
        SetYoungHorseSire(30 + y, 3 + y % 3);
        SetYoungHorseValueCode(30 + y, 20 + 7 * y);
    }
    // The June grand prix as the race programme names it.
    AddRace(828, 0x6668);
    races_.NameRace(828, 5, "ヴァググネソス優勝杯");
    races_.Install();
    // Week 20's vote as the season left it: five candidates, the third undecided.
    FanVoteRecord vote{};
    const uint16_t none = static_cast<uint16_t>(kRacehorseNone);
    for (int i = 0; i < 10; ++i) {
        // The table lists horses 64 down to 60 with votes falling by 15000 from 98000 to 38000,
        // and the other five rows are empty.
        vote.tableHorses[i] = static_cast<uint16_t>(i < 5 ? 64 - i : none);
        vote.tableVotes[i] = i < 5 ? 98000 - 15000 * i : 0;
        vote.tableStatus[i] = i == 2 ? 2 : 1;
    }
    // The leaders are the first three rows of the table, so the article's text and its table
    // agree.
    for (int i = 0; i < 3; ++i) {
        vote.leaders[i] = vote.tableHorses[i];
        vote.leaderVotes[i] = vote.tableVotes[i];
        vote.leaderPositions[i] = i;
    }
    vote.layout = 6;
    struct Case {
        uint32_t week;
        const char* golden;
    } cases[] = {{2, "magazine_features_week2"},
                 {5, "magazine_features_week5"},
                 {20, "magazine_features_week20"},
                 {28, "magazine_features_week28"},
                 {36, "magazine_features_week36"},
                 {44, "magazine_features_milestone"}};

    for (const Case& c : cases) {
        // The newcomers are made when week 36 has its turn, so the pictures of the weeks before it
        // are taken without them. They stay in the world for the milestone case.
        if (c.week == 36) {
            // Week 36's newcomers, entered at racecourse 5's fourth meeting.
            for (uint32_t h : {65u, 66u, 67u}) {
                Racer(h, 2);
                SetHorseSire(h, 3 + h % 3);
            }
            races_.SetWeekCourse(0, 37, 5);
            races_.Install();
            std::memcpy(g_RaceTrackDataMem.GetData() + 5 * kRacecourseRecordBytes, "京都", 5);
            NameHorses({60, 61, 62, 63, 64, 65, 66, 67});
            for (uint32_t h : {65u, 66u, 67u}) ASSERT_NE(SetHorseNextRace(h, Code(37), 1), kRaceCodeNone);
        }
        SetToday(c.week / 4, c.week % 4);
        // Each case starts from zeroed data and with no page marked as computed, so nothing of the
        // previous week is shown again. Today has to be set before the week's records are built.
        std::memset(&Data(), 0, sizeof(MagazineData));
        window_->computedPages = 0;
        BuildWeekListFeature(Data());
        window_->ShowMagazinePage(0, 0, 0, 0, true);
        // The prepared vote goes in after BuildWeekListFeature, which would otherwise write over
        // it, and before the features page is drawn from the records.
        if (c.week == 20) Data().weekFeature.records.fanVote = vote;
        // A hundredth win of owner 0 closes the page; the view scrolls down to it.
        int32_t scroll = 0;
        if (c.week == 44) {
            SetOwnerWins(0, 300);
            WeekFeatureArea& a = Data().weekFeature;
            a.milestoneOwner = 0;
            a.milestoneJockey = static_cast<uint16_t>(kJockeyCount);
            a.milestoneLayout = 2;
            window_->featureShown = 1;
            // The milestone stands below two articles of 392 and 368, so the view moves down by
            // 760.
            scroll = 392 + 368;
        }
        window_->ShowMagazinePage(PageTypeToCategory(2), 2, 0, scroll, true);
        // Gives the window time to present the page before the screen is compared with the stored
        // picture.
        RunFor(200);
        test_support::ExpectPresentedMatchesGolden(c.golden);
    }
}

}  // namespace

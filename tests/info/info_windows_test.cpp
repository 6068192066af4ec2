// The information windows over the generated world: the mark and button-row rules, the browse loop
// over a scripted page, the pedigree's name boxes and duplicates, the sire-rank graph, the comment
// messages, the remark values, the commentator's walk on the virtual clock, the stallion window's
// right click, view switch and sale, a stallion abroad's home name clear of the rank panel, and
// golden pictures of the stallion window's views and of an ancestor's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "framework/layout_check.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "info/ancestor_window.h"
#include "info/commentator_panel.h"
#include "info/info_window.h"
#include "info/line_graph.h"
#include "info/pedigree_panels.h"
#include "info/stallion_commands.h"
#include "info/stallion_panels.h"
#include "info/stallion_window.h"
#include "info/window_hooks.h"
#include "info/picker_list.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "media/picture_archive.h"
#include "tests/gamekit/dialog_fixture.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/screen_ground.h"
#include "tools/message_compiler.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace {

using info_test::InfoWindowTest;
using info_test::WorldRoot;

// ---- Rules of the family ------------------------------------------------------------------------------

TEST(InfoWindowRules, MarkButtonModesFollowTheMarkingBitTheLimitAndTheShownMark) {
    struct Case {
        bool marking;
        uint32_t markMax, markCount;
        bool shownMarked;
        int32_t mode;
    };
    const Case cases[] = {
        {false, 3, 0, false, kMarkModeUnusable},   // marking off
        {true, 1, 0, false, kMarkModePick},        // a single pick
        {true, 3, 3, true, kMarkModeUnmark},       // marked: its mark can go, even at the limit
        {true, 3, 3, false, kMarkModeUnusable},    // the limit reached on an unmarked page
        {true, 3, 1, false, kMarkModeMark},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkButtonMode(c.marking, c.markMax, c.markCount, c.shownMarked), c.mode)
            << c.marking << " " << c.markMax << " " << c.markCount << " " << c.shownMarked;
}

TEST(InfoWindowRules, NameBoxesAndDuplicates) {
    EXPECT_EQ(NameBoxWidth("ABCDEFGHIJKLMNOPQR"), 146);     // 18 bytes
    EXPECT_EQ(NameBoxWidth("ABCDEFGHIJKLMNOPQRST"), 82);    // 20 bytes: 8 pixels every two
    const uint16_t ids[] = {5, 7, 5, 20000, 9};
    EXPECT_EQ(IsDuplicateInList(ids, 0, 5), 1);
    EXPECT_EQ(IsDuplicateInList(ids, 2, 5), 1);
    EXPECT_EQ(IsDuplicateInList(ids, 0, 2), 0);   // its twin lies past n
    EXPECT_EQ(IsDuplicateInList(ids, 1, 5), 0);
    EXPECT_EQ(IsDuplicateInList(ids, 0, 0), 0);
    EXPECT_EQ(IsDuplicateInList(ids, 7, 5), 0);
}

TEST(InfoWindowRules, CommentMessagesSkipTheGapAfter574) {
    EXPECT_EQ(StallionCommentMessage(0), 40000u);
    EXPECT_EQ(StallionCommentMessage(574), 40574u);
    EXPECT_EQ(StallionCommentMessage(575), 41000u);
    EXPECT_EQ(StallionCommentMessage(0xFFFF), kNoCommentMessage);
}

// ---- The browse loop ----------------------------------------------------------------------------------

// A page that ends each modal run with the next scripted result on its first tick.
class ScriptedPage : public InfoWindowBase {
public:
    ScriptedPage() : InfoWindowBase(100) {}
    void Paint() override {}
    void OnTick(InputEvent&) override {
        if (g_ModalResult == -1 && !results.empty()) {
            g_ModalResult = results.front();
            results.pop_front();
        }
    }
    std::deque<int32_t> results;
};

class ScriptedView : public InfoBrowseView {
public:
    void BuildPage(uint32_t id, const InfoPageState& p) override {
        built.push_back(id);
        flags.push_back(p.flags);
        if (!page.IsShown()) {
            page.Widget::Create(g_MainWindowId, 900, 0x8088, 0, 0, 800, 600, 0);
            page.Show();
        }
    }
    bool IsBuilt() const override { return page.IsShown(); }
    void HidePage() override { page.Widget::Hide(); }
    Widget& PageWindow() override { return page; }

    ScriptedPage page;
    std::vector<uint32_t> built;
    std::vector<uint32_t> flags;
};

const InfoKindRow kTestKind{"test", 900, 100, ClosingResults({5, 8, 10}), 0x100, 0x6, InfoMarks::Callbacks,
                            InfoAction::None};

std::vector<uint32_t> g_Refused;
bool RefuseOnce(uint32_t id) {
    g_Refused.push_back(id);
    return g_Refused.size() > 1;
}

TEST_F(InfoWindowTest, TheBrowseWrapsPagesAndKeepsARefusedPick) {
    uint16_t ids[] = {10, 11, 12, 13, 14, 100};
    ScriptedView view;
    // Back from 0 to 4, on to 0, a pick refused (the page stays), then accepted.
    view.page.results = {kInfoPrevious, kInfoNext, kInfoMarked, kInfoMarked};
    int32_t index = 0;
    InfoBrowseArgs a;
    a.count = 5;
    a.index = &index;
    a.ids = ids;
    a.flags = 0x7;
    a.markMax = 1;
    a.markFn = RefuseOnce;
    g_Refused.clear();
    EXPECT_EQ(RunInfoBrowse(kTestKind, view, a), kInfoMarked);
    EXPECT_EQ(view.built, (std::vector<uint32_t>{10, 14, 10, 10}));
    EXPECT_EQ(g_Refused, (std::vector<uint32_t>{10, 10}));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(view.IsBuilt());

    // An index at the count builds nothing; a one-entry list loses the paging bits.
    ScriptedView none;
    index = 5;
    EXPECT_EQ(RunInfoBrowse(kTestKind, none, a), kInfoLeft);
    EXPECT_TRUE(none.built.empty());
    ScriptedView one;
    one.page.results = {kInfoNext, kInfoLeft};
    index = 0;
    a.count = 1;
    EXPECT_EQ(RunInfoBrowse(kTestKind, one, a), kInfoLeft);
    EXPECT_EQ(one.built, (std::vector<uint32_t>{10, 10}));
    EXPECT_EQ(one.flags[0], 0x1u);
}

TEST_F(InfoWindowTest, MarksComeAndGoAtTheShownPositionAndAnIdOutsideTheKindEndsTheBrowse) {
    uint16_t ids[] = {10, 11, 150, 100};
    ScriptedView view;
    view.page.results = {kInfoMarked, kInfoNext, kInfoMarked, kInfoMarked, kInfoNext};
    int32_t index = 0;
    InfoBrowseArgs a;
    a.count = 3;
    a.index = &index;
    a.ids = ids;
    a.markMax = 3;
    // Position 0 marked, position 1 marked then unmarked, then id 150 lies outside the kind: the
    // browse gives the last result.
    EXPECT_EQ(RunInfoBrowse(kTestKind, view, a), kInfoNext);
    EXPECT_EQ(g_ListMarks[0], 1);
    EXPECT_EQ(g_ListMarks[1], 0);
    EXPECT_EQ(index, 0);   // not written back
    EXPECT_FALSE(view.IsBuilt());
}

// ---- Panels -------------------------------------------------------------------------------------------

TEST_F(InfoWindowTest, TheSireRankGraphPlotsTheLastThreeYearsWithTheirLabels) {
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    SetStallionStudYears(s, 3);
    const uint32_t ranks[5] = {0, 9, 250, 255, 255};
    for (uint32_t slot = 0; slot < 5; ++slot) SetStallionRankHistory(s, slot, ranks[slot]);
    SireRankGraphPanel panel(s);
    struct Point4 {
        int32_t i, x, y;
    };
    for (const Point4& p : {Point4{4, 404, 46}, Point4{3, 314, 55}, Point4{2, 224, 246}}) {
        const Point at = LineGraphPoint(kSireRankGraphArea, kSireRankGraphStep, panel.graph, p.i);
        EXPECT_EQ(at.x, p.x) << p.i;
        EXPECT_EQ(at.y, p.y) << p.i;
    }
    EXPECT_EQ(panel.graph.GetPoint(0), kNoGraphValue);
    EXPECT_EQ(panel.graph.GetPoint(1), kNoGraphValue);
    struct Label {
        uint32_t rank;
        bool valued;
        const char* text;
        uint16_t colour;
    };
    for (const Label& l : {Label{0, true, " 1位", 0x6800}, Label{9, true, "10位", 0x6800},
                           Label{250, true, "201位", 0x0421}, Label{255, false, "--位", 0x0421}}) {
        char text[16];
        FormatSireRankLabel(text, l.rank, l.valued);
        EXPECT_STREQ(text, l.text);
        EXPECT_EQ(SireRankLabelColour(l.rank, l.valued), l.colour) << l.rank;
    }
    // Two years at stud, not pensioned: no point at all.
    SetStallionStudYears(s, 2);
    panel.SetStallion(s);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(panel.graph.GetPoint(i), kNoGraphValue);
}

TEST_F(InfoWindowTest, RemarkValues) {
    // Value 0: a stallion whose line holds 3 per cent of its region at a fee of 1500.
    uint32_t found = kStallionNone;
    for (uint32_t s = 0; s < kStallionNone && found == kStallionNone; ++s) {
        if (IsStallionSlotFree(s)) continue;
        const uint32_t fee = GetStallionStudFee(s);
        SetStallionStudFee(s, 1500);
        if (GetStallionLineShare(s) == 3)
            found = s;
        else
            SetStallionStudFee(s, fee);
    }
    ASSERT_LT(found, kStallionNone);
    SetStallionPopularity(found, 55);
    EXPECT_EQ(StallionRemarkValue0(found), 26u);
    // Value 3: the speed adds a fifth of what it has above 40.
    SetStallionGuts1(found, 3);
    SetStallionFlexibility2(found, 2);
    for (auto [speed, added] : {std::pair{39u, 0u}, std::pair{45u, 1u}, std::pair{60u, 4u}}) {
        SetStallionSpeed(found, speed);
        EXPECT_EQ(StallionRemarkValue3(found), 5u + added) << speed;
    }
}

TEST_F(InfoWindowTest, APedigreeWithoutSireAndDamShowsNoAncestorsOfThePageBefore) {
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    PedigreePanel panel(GetStallionLine(s), GetStallionSireRegistryId(s), GetStallionDamRegistryId(s), 1);
    EXPECT_EQ(panel.list[0], GetStallionSireRegistryId(s));
    panel.SetHorses(GetStallionLine(s), kRegistryNone, kRegistryNone);
    for (uint16_t id : panel.list) EXPECT_EQ(id, kRegistryNone);
}

// ---- The commentator ----------------------------------------------------------------------------------

TEST_F(InfoWindowTest, TheCommentatorWalksInTalksAndCyclesItsLines) {
    CommentatorPanel panel;
    panel.Create(0);
    const std::string fits(54, 'a'), tooLong(55, 'b');
    panel.SetLine(1, fits.c_str());
    EXPECT_EQ(std::string(panel.lines[1]), fits);
    panel.SetLine(1, tooLong.c_str());
    EXPECT_EQ(std::string(panel.lines[1]), fits);
    panel.SetText(tooLong.c_str());
    EXPECT_STREQ(panel.lines[0], "");

    const char* texts[] = {"line0", "line1", "line2"};
    panel.SetLines(3, texts);
    panel.Show();
    // Every second tick is a step; the first walk talks once the character reaches x -40.
    int32_t steps = 0;
    while (panel.walkState == kWalkingIn && steps < 100) {
        InputEvent tick{};
        panel.OnTick(tick);
        InputEvent second{};
        panel.OnTick(second);
        ++steps;
    }
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(panel.walkerX, -40);
    // One line per walk: the first paint loaded line 0, each walk's end the next.
    std::vector<int32_t> shown = {panel.lineIndex == 1 ? 0 : -1};
    for (int walk = 0; walk < 3; ++walk) {
        const int32_t before = panel.lineIndex;
        for (int t = 0; t < 2000 && panel.lineIndex == before; ++t) {
            InputEvent tick{};
            panel.OnTick(tick);
        }
        shown.push_back((panel.lineIndex + 2) % 3);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 0}));
    panel.Hide();
    panel.CloseParts();
}

// Whatever the length of the line, the figure never stands or walks over a character of text: the
// line's pixels under the figure's columns are empty at every step.
TEST_F(InfoWindowTest, TheCommentatorsFigureKeepsOffTheText) {
    const std::string shortLine = "一年目のレース", fitting(44, 'x'), full(54, 'y');
    for (const std::string& text : {shortLine, fitting, full}) {
        SCOPED_TRACE(text.size());
        CommentatorPanel panel;
        panel.Create(0);
        const char* texts[] = {text.c_str(), text.c_str()};
        panel.SetLines(2, texts);
        panel.Show();
        bool stood = false;
        int32_t covered = 0;
        for (int t = 0; t < 4000 && panel.lineIndex != 0; ++t) {
            InputEvent tick{};
            panel.OnTick(tick);
            stood = stood || panel.walkState == kTalkingStanding;
            // The figure's columns (62-88 of its frame) in the line's pixels.
            const int32_t from = std::max(0, panel.walkerX + 62 - 18), to = std::min(432, panel.walkerX + 88 - 18);
            if (panel.walker->place.x != panel.walkerX || to <= from) continue;
            std::vector<uint16_t> pixels(static_cast<size_t>((to - from) * 16));
            panel.line->ReadPixels(from, 0, to - from, 16, pixels.data());
            bool walkerDrawn = false;
            std::vector<uint16_t> figure(static_cast<size_t>(26 * 40));
            panel.walker->ReadPixels(62, 0, 26, 40, figure.data());
            for (uint16_t p : figure) walkerDrawn = walkerDrawn || p != 0;
            if (!walkerDrawn) continue;
            for (uint16_t p : pixels) covered += p != 0 ? 1 : 0;
        }
        EXPECT_TRUE(stood);
        EXPECT_EQ(covered, 0);
        panel.Hide();
        panel.CloseParts();
    }
}

// ---- The stallion window ----------------------------------------------------------------------------

TEST_F(InfoWindowTest, ARightClickEndsTheBrowseAndWritesTheIndexBack) {
    std::vector<uint16_t> ids;
    for (uint32_t s = 0; s < kStallionNone && ids.size() < 3; ++s)
        if (!IsStallionSlotFree(s)) ids.push_back(static_cast<uint16_t>(s));
    ids.push_back(kStallionNone);
    int32_t index = 0;
    ClickAt(360 + 384 + 21, 4 + 225 + 32, 200);   // the header's next button
    ClickAt(400, 300, 3000, 60, true);             // the right click on the next page
    EXPECT_EQ(BrowseStallionInfo(3, &index, ids.data(), 0x7, 1, 0, kNoBroodmare, 0, 0, nullptr, nullptr), kInfoLeft);
    EXPECT_EQ(index, 1);
}

TEST_F(InfoWindowTest, TheButtonRowStandsFromTheRightByTheFlags) {
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    struct Case {
        uint32_t flags;
        int32_t remarkX, markX, matingX;
        bool remark, mark, mating;
    };
    const Case cases[] = {
        {0x0001, 638, 638, 638, false, false, false},   // only the close button in use
        {0x0009, 638, 562, 562, true, false, false},    // the mark button unusable without bit 8
        {0x0129, 638, 562, 486, true, true, true},
    };
    for (const Case& c : cases) {
        StallionInfoWindow w;
        w.Build(s, c.flags, 1, 0, 0, 3, 0);
        EXPECT_EQ(w.close->place.x, 714);
        EXPECT_EQ(w.close->active, 1);
        EXPECT_EQ(w.remark->place.x, c.remarkX) << c.flags;
        EXPECT_EQ(w.mark->place.x, c.markX) << c.flags;
        EXPECT_EQ(w.mating->place.x, c.matingX) << c.flags;
        EXPECT_EQ(w.remark->active != 0, c.remark) << c.flags;
        EXPECT_EQ(w.mark->active != 0, c.mark) << c.flags;
        EXPECT_EQ(w.mating->active != 0, c.mating) << c.flags;
        w.Hide();
    }
}

std::vector<std::string> g_Heard;
int HeardComment(uint32_t, uint32_t stallion, int) {
    g_Heard.push_back("comment " + std::to_string(stallion));
    return 0;
}
void HeardRemark(uint32_t stallion) {
    g_Heard.push_back("remark " + std::to_string(stallion));
}

// The first broodmare with a horse of the registry, the mating view's mare.
uint32_t FirstRegisteredMare() {
    uint32_t mare = 0;
    while (mare < kNoBroodmare && GetBroodmareRegistryId(mare) >= kRegistryNone) ++mare;
    return mare;
}

TEST_F(InfoWindowTest, TheMatingViewSwitchesToThePlainViewOfTheSameStallion) {
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    const uint32_t mare = FirstRegisteredMare();
    ASSERT_LT(mare, kNoBroodmare);
    const WindowHooks kept = g_WindowHooks;
    g_WindowHooks.composeMatingComment = HeardComment;
    g_WindowHooks.talkStallionRemark = HeardRemark;
    g_Heard.clear();
    SetActivityMode(2);
    uint16_t ids[] = {static_cast<uint16_t>(s), kStallionNone};
    int32_t index = 0;
    // The switch's plain-view button, then the plain view's remark and close buttons.
    ClickAt(696 + 23 + 30, 287 + 86 + 28, 300);
    ClickAt(638 + 32, 528 + 36, 900);
    ClickAt(714 + 32, 528 + 36, 1500);
    const int32_t result = BrowseStallionInfo(1, &index, ids, 0x49, 1, 0, mare, 0, 0, nullptr, nullptr);
    g_WindowHooks = kept;
    EXPECT_EQ(result, kInfoLeft);
    const std::string n = std::to_string(s);
    // The mating view's comment after its build, then the remark of the plain view's stallion.
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"comment " + n, "remark " + n}));
}

TEST_F(InfoWindowTest, SellingThePlayersOnlyStallionWarnsFirstAndPaysTheCappedPrice) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    for (uint32_t o = 0; o < kStallionNone; ++o)
        if (!IsStallionSlotFree(o) && GetStallionRanch(o) == 41) SetStallionRanch(o, 0);
    SetStallionRanch(s, 41);
    SetStallionAge(s, 12);
    SetPlayerFunds(9999990);
    script.answers = {true, true};
    EXPECT_EQ(MoveStallionAction(s), 1);
    EXPECT_TRUE(script.Has("ask 2172 → yes")) << script.Transcript();
    EXPECT_TRUE(script.Has("ask 2175 → yes")) << script.Transcript();
    EXPECT_TRUE(script.Has("say 2177")) << script.Transcript();
    EXPECT_EQ(GetPlayerFunds(), 9999999u);
    EXPECT_NE(GetStallionRanch(s), 41u);
}

TEST_F(InfoWindowTest, AStallionOf23SellsUntilTheSixthMonth) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    SetStallionRanch(s, 41);
    SetStallionAge(s, 23);
    SetMonth(5);
    script.answers = {false};
    EXPECT_EQ(MoveStallionAction(s), 0);
    EXPECT_FALSE(script.Has("ask 2171 → no")) << script.Transcript();
    script.Forget();
    SetMonth(6);
    script.answers = {true};
    EXPECT_EQ(MoveStallionAction(s), 0);
    EXPECT_TRUE(script.Has("ask 2171 → yes")) << script.Transcript();
    EXPECT_EQ(GetStallionRanch(s), 41u);
}

// ---- Pictures -----------------------------------------------------------------------------------------

TEST_F(InfoWindowTest, TheStallionWindowLooksAsDrawnOnBothPages) {
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    SetStallionStudYears(s, 6);
    SetStallionCoatColour(s, 1);   // the three characters of 黒鹿毛 keep their width
    const uint32_t ranks[5] = {4, 12, 30, 255, 80};
    for (uint32_t slot = 0; slot < 5; ++slot) SetStallionRankHistory(s, slot, ranks[slot]);
    // A win of the data set's longest names, too long for its row even at the smallest size.
    SetStallionMainWin(s, 3, 1662);
    SetWeekCounter(1);   // past the year's first week: the rank plate shows last year's rank
    const test_support::BusyGround ground;
    g_ListMarks[0] = 1;
    {
        // Marked, with every button and the page switch; the commentator has walked in.
        StallionInfoWindow w;
        w.Build(s, 0x1CF, 0, 0, 0, 3, 1);
        RunFor(3000);
        ExpectGolden("stallion_window_pedigree");
        w.ShowRankingPage();
        RunFor(1500);
        ExpectGolden("stallion_window_ranking");
        w.Hide();
    }
}

TEST_F(InfoWindowTest, TheMatingViewLooksAsDrawn) {
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    const uint32_t mare = FirstRegisteredMare();
    ASSERT_LT(mare, kNoBroodmare);
    const test_support::BusyGround ground;
    MatingInfoWindow m;
    m.Build(s, mare);
    RunFor(500);
    ExpectGolden("stallion_window_mating");
    m.Hide();
}

// A stallion standing abroad shows its home name whole beside the region plate of the rank panel,
// in its window and in the mating view, and its record the longest race name before its class mark.
TEST_F(InfoWindowTest, AStallionStandingAbroadShowsItsHomeNameWhole) {
    uint32_t s = kStallionNone;
    for (uint32_t i = 0; i < kStallionNone && s == kStallionNone; ++i)
        if (!IsStallionSlotFree(i) && !IsStallionRetired(i) && IsStallionAbroad(i)) s = i;
    ASSERT_LT(s, kStallionNone);
    SetStallionMainWin(s, 0, 1662);
    {
        StallionInfoWindow w;
        w.Build(s, 0x1CF, 0, 0, 0, 3, 1);
        RunFor(3000);
        EXPECT_EQ(test_support::CoveredOrCutTexts(), "");
        w.Hide();
    }
    const uint32_t mare = FirstRegisteredMare();
    ASSERT_LT(mare, kNoBroodmare);
    MatingInfoWindow m;
    m.Build(s, mare);
    RunFor(500);
    EXPECT_EQ(test_support::CoveredOrCutTexts(), "");
    m.Hide();
}

TEST_F(InfoWindowTest, TheAncestorRecordLooksAsDrawn) {
    const uint32_t s = HomeStallion();
    ASSERT_LT(s, kStallionNone);
    const test_support::BusyGround ground;
    AncestorInfoWindow w;
    w.Build(GetStallionSireRegistryId(s));
    RunFor(300);
    ExpectGolden("ancestor_record");
    w.Hide();
}

}  // namespace

// The list base over a list of fixture ids: header clicks sort stably in both directions and the
// marks move with their rows, the wheel, the bar and its arrows page, row clicks mark and choose,
// the buttons close, and the state is written back and restored; one golden picture of a sorted
// list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "database/storage/static_objects.h"
#include "gamekit/list_base.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "framework/text_format.h"
#include "media/picture_archive.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

// The pictures of the list, its header buttons (two per column: plain, hovered) and its bar.
const char kListPictures[] =
    "RZQDATA6 70 800x344 background LIST\n"
    "RZQDATA6 78 800x344 background PEOPLE LIST\n"
    "pack 1068-1070 56x24 button OK|CLOSE|BACK\n"
    "pack 1072-1074 56x24 button/pressed OK|CLOSE|BACK\n"
    "pack 88 60x28 frame BUTTON\n"
    "pack 741 56x24 mark\n"
    "pack 183 4x270 frame/separator\n"
    "pack 1742 60x24 label 1 2\n"
    "pack 1743 88x24 label 1 2 3\n"
    "pack 1858 16x4 tile TRACK\n"
    "pack 1877-1879 16x4 button\n"
    "pack 1909 16x16 button ^\n"
    "pack 1910 16x16 button/pressed ^\n"
    "pack 1907 16x16 button v\n"
    "pack 1908 16x16 button/pressed v\n"
    "pack 1100 120x24 button NAME\n"
    "pack 1101 120x24 button/hover NAME\n"
    "pack 1102 120x24 button VALUE\n"
    "pack 1103 120x24 button/hover VALUE\n"
    "pack 1104 120x24 button ID\n"
    "pack 1105 120x24 button/hover ID\n";

const std::string& ListPictureRoot() {
    static const std::string root = [] {
        std::string source = test_support::MakeTempDir("list-picture-source");
        std::filesystem::create_directories(source + "/pictures");
        std::ofstream(source + "/pictures/list.txt") << kListPictures;
        std::string out = test_support::MakeTempDir("list-pictures");
        std::string error;
        if (!tools::WritePictureFiles(source, out, error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

// Columns: 0 name (text), 1 value (number), 2 id (number). Page 0 shows name and value, page 1
// name and id.
constexpr int32_t kName = 0, kValue = 1, kId = 2;

// Fixture entities: ids 0-29 with names and values chosen so that keys repeat.
const char* const kNames[30] = {"KOMA", "AOI",  "KOMA", "SORA", "AKANE", "MIKI", "AOI",  "NAGI", "SORA", "HANA",
                                "KOMA", "RIN",  "AOI",  "TOKI", "YUKI",  "HANA", "MIO",  "RIN",  "AKANE", "NAGI",
                                "YUKI", "TOKI", "MIKI", "KAI",  "SORA",  "MIO",  "AOI",  "KAI",  "HANA",  "RIN"};
const int32_t kValues[30] = {5, 3, 9, 3, 5, 1, 9, 2, 7, 5, 3, 8, 1, 5, 9, 2, 7, 3, 6, 5,
                             4, 9, 1, 8, 2, 6, 3, 7, 5, 4};

void WriteNameKey(uint16_t id, uint8_t* slot, uint32_t size) { WriteSortKey(slot, size, id < 30 ? kNames[id] : nullptr); }

class FixtureList : public ListBase {
public:
    FixtureList(uint16_t* listIds, ListState* listState) : ids(listIds) { CreatePanel(listState); }

    int32_t ColumnCount(int32_t) override { return 2; }
    int32_t ColumnAt(int32_t p, int32_t position) override { return position == 0 ? kName : p == 0 ? kValue : kId; }
    void CellPos(Point* out, int32_t p, int32_t column, int32_t row) override {
        *out = Point{column == kName ? 24 : 264, 70 + 24 * row};
        (void)p;
    }
    int32_t HeaderPicture(int32_t, int32_t column, Rect* out, int hovered) override {
        *out = Rect{column == kName ? 16 : 256, 36, 120, 24};
        return 1100 + 2 * column + (hovered ? 1 : 0);
    }
    const char* CellText(int32_t column, int32_t row, int32_t* fitWidth) override {
        uint16_t id = ids[row];
        if (column == kName) {
            *fitWidth = 6;
            return id < 30 ? kNames[id] : "-";
        }
        FormatString(cell_, "%d", column == kValue ? (id < 30 ? kValues[id] : 0) : id);
        return cell_;
    }
    int32_t SortKey(int32_t column, int32_t row) override {
        uint16_t id = ids[row];
        return column == kValue ? (id < 30 ? kValues[id] : 0) : id;
    }
    void SeparatorPos(Point* out, int32_t, int32_t) override { *out = Point{240, 34}; }
    void SortByColumn(int32_t column) override {
        ++sorts;
        if (column == kName)
            SortRowsByText(ids, 21, 30, WriteNameKey);
        else
            SortRowsByValue(column, ids);
    }

    uint16_t* ids;
    int sorts = 0;

private:
    char cell_[16] = {};
};

class ListBaseTest : public ui_test::UiTest {
public:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow(ListPictureRoot());
        screen_ = g_App.FindScreen(kMainWindowId);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        ASSERT_TRUE(g_WorkHeap.Init(1 << 20));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        OpenKeyedArchives();
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        g_App.WheelScrollLines = 3;
    }
    void TearDown() override {
        CloseKeyedArchives();
        g_WorkHeap.Release();
        UiTest::TearDown();
    }

    // A state as the subclasses fill it for a fresh opening.
    ListState FreshState(int32_t n, int32_t flags, int32_t markLimit, int32_t sortColumn = kName) {
        ListState s;
        s.pageCount = 2;
        s.count = n;
        s.markLimit = markLimit;
        s.flags = flags;
        s.initialSortColumn = sortColumn;
        s.marks = marks_;
        return s;
    }
    // Shows the list and lets it slide up into place.
    void Open(FixtureList& list) {
        list.Show();
        list.SlideIn(1);
        RunFor(300);
        ASSERT_EQ(list.place.y, 248);
    }
    void CloseList(FixtureList& list) { list.Hide(); }
    std::vector<uint16_t> Ids(int32_t n) const { return std::vector<uint16_t>(ids_, ids_ + n); }
    // The ids that are marked, by id.
    std::vector<uint16_t> MarkedIds(int32_t n) const {
        std::vector<uint16_t> out;
        for (int32_t i = 0; i < n; ++i)
            if (marks_[i]) out.push_back(ids_[i]);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs until a handler ends the run (at most `ms`); the result, -1 when the end flag ended it.
    int32_t RunUntilEnded(uint64_t ms = 2000) {
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        uint64_t end = Now() + ms;
        while (Now() < end && !g_ModalEndFlag && g_ModalResult == -1) {
            g_App.PumpMessages();
            g_App.PollScreens();
        }
        EXPECT_TRUE(g_ModalEndFlag || g_ModalResult != -1) << "nothing ended the run";
        int32_t result = g_ModalResult;
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        return result;
    }
    // Header centres on the screen.
    void ClickHeader(int32_t column) { ClickAt(column == kName ? 70 : 310, 248 + 48); }

    uint16_t ids_[40] = {};
    uint16_t marks_[40] = {};
};

TEST_F(ListBaseTest, HeadersSortStablyBothWaysAndMarksMoveWithTheirRows) {
    std::iota(ids_, ids_ + 30, 0);
    for (uint16_t id : {2, 11, 27}) marks_[id] = 1;
    ListState state = FreshState(30, kListKeepState | kListButton2560, 5);
    state.sortColumn = -1;
    FixtureList list(ids_, &state);
    Open(list);
    ASSERT_EQ(list.markCount, 3);

    auto keyOf = [](int32_t column, uint16_t id) -> std::string {
        if (column == kName) return kNames[id];
        char b[8];
        std::snprintf(b, sizeof b, "%03d", column == kValue ? kValues[id] : id);
        return b;
    };
    for (int32_t column : {kName, kValue, kId}) {
        if (column == kId) {
            // The id column lies on page 1.
            ClickAt(689 + 28 + 10, 248 + 20);
            RunFor(200);
            ASSERT_EQ(list.page, 1);
        }
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint16_t> before = Ids(30);
            std::vector<uint16_t> want = before;
            // The first click: names ascending, numbers largest first; the second reverses.
            bool largestFirst = (column != kName) != (pass == 1);
            std::stable_sort(want.begin(), want.end(), [&](uint16_t a, uint16_t b) {
                return largestFirst ? keyOf(column, b) < keyOf(column, a) : keyOf(column, a) < keyOf(column, b);
            });
            ClickHeader(column);
            RunFor(200);
            EXPECT_EQ(Ids(30), want) << "column " << column << " pass " << pass;
            EXPECT_EQ(list.sortColumn, column);
            EXPECT_EQ(list.descending, pass);
            EXPECT_EQ(MarkedIds(30), (std::vector<uint16_t>{2, 11, 27})) << "column " << column << " pass " << pass;
        }
    }
    CloseList(list);
}

TEST_F(ListBaseTest, IdsOutsideTheirTableSortAfterEveryNameAscendingAndBeforeDescending) {
    std::iota(ids_, ids_ + 12, 0);
    ids_[3] = 500;
    ids_[7] = 30;
    ListState state = FreshState(12, kListButton2560, 1);
    FixtureList list(ids_, &state);   // the opening sorts by name
    EXPECT_EQ(ids_[10], 500);
    EXPECT_EQ(ids_[11], 30);
    list.ClickHeader(kName);
    EXPECT_EQ(ids_[0], 500);
    EXPECT_EQ(ids_[1], 30);
}

TEST_F(ListBaseTest, TheWheelTheArrowsAndTheTrackPageThroughTheRows) {
    std::iota(ids_, ids_ + 25, 0);
    ListState state = FreshState(25, kListButton2560, 1, kId);
    FixtureList list(ids_, &state);
    Open(list);
    ASSERT_NE(list.scrollBar, nullptr);
    ASSERT_EQ(list.scrollBar->owner, &list);
    auto wheel = [&](int notches) {
        MoveTo(400, 400);
        plat::Event w{plat::EventKind::Wheel};
        w.delta = notches * 120;
        platform_->input.Push(w, Now() + 10);
        RunFor(100);
    };
    wheel(-1);   // toward the user: three rows down
    EXPECT_EQ(list.first, 3);
    EXPECT_EQ(list.scrollBar->position, 3u);
    wheel(-5);   // stops at count - 10
    EXPECT_EQ(list.first, 15);
    wheel(2);
    EXPECT_EQ(list.first, 9);
    // The bar's up arrow moves one row; a click on the track above the thumb pages up.
    ClickAt(776, 248 + 36 + 8);
    RunFor(200);
    EXPECT_EQ(list.first, 8);
    EXPECT_EQ(list.scrollBar->position, 8u);
    ClickAt(776, 248 + 36 + 20);
    RunFor(200);
    EXPECT_EQ(list.first, 0);
    // The down arrow.
    ClickAt(776, 248 + 36 + 268 - 8);
    RunFor(200);
    EXPECT_EQ(list.first, 1);
    CloseList(list);
    EXPECT_EQ(state.first, 1);
}

TEST_F(ListBaseTest, TenRowsHaveNoBarAndTheWheelStays) {
    std::iota(ids_, ids_ + 10, 0);
    ListState state = FreshState(10, kListButton2560, 1);
    FixtureList list(ids_, &state);
    Open(list);
    EXPECT_EQ(list.scrollBar->owner, nullptr);
    MoveTo(400, 400);
    plat::Event w{plat::EventKind::Wheel};
    w.delta = -120;
    platform_->input.Push(w, Now() + 10);
    RunFor(100);
    EXPECT_EQ(list.first, 0);
    CloseList(list);
}

TEST_F(ListBaseTest, RowClicksMarkAndChooseWithinTheLimit) {
    std::iota(ids_, ids_ + 20, 0);
    ListState state = FreshState(20, kListButton2560, 2, kId);
    FixtureList list(ids_, &state);
    Open(list);
    list.ScrollTo(4);
    // Row 2 on screen: the list ends with its index (first + row) and the row is marked.
    ClickAt(300, 248 + 66 + 24 * 2 + 10);
    EXPECT_EQ(RunUntilEnded(), 6);
    EXPECT_EQ(marks_[6], 1);
    EXPECT_EQ(list.markCount, 1);
    // Clicking it again unmarks it and the list stays open.
    ClickAt(300, 248 + 66 + 24 * 2 + 10);
    RunFor(200);
    EXPECT_EQ(marks_[6], 0);
    EXPECT_EQ(list.markCount, 0);
    EXPECT_EQ(g_ModalResult, -1);
    CloseList(list);

    // With a limit of 0 no row can be marked.
    ListState none = FreshState(20, kListButton2560, 0, kId);
    FixtureList list2(ids_, &none);
    Open(list2);
    ClickAt(300, 248 + 66 + 10);
    RunFor(200);
    EXPECT_EQ(list2.markCount, 0);
    EXPECT_EQ(std::count(marks_, marks_ + 20, 1), 0);
    CloseList(list2);
}

TEST_F(ListBaseTest, ButtonsAndTheRightClickClose) {
    std::iota(ids_, ids_ + 12, 0);
    struct Case {
        int32_t flags;
        int x, y;
        bool right;
        int32_t result;
    };
    const Case cases[] = {
        {kListButton2562 | kListButton2560, 648 + 20, 248 + 308 + 10, false, kListCancelled},
        {kListButton2560, 712 + 20, 248 + 308 + 10, false, -1},
        {kListButton2561, 400, 248 + 20, true, -1},
    };
    for (const Case& c : cases) {
        ListState state = FreshState(12, c.flags, 1);
        FixtureList list(ids_, &state);
        Open(list);
        ClickAt(c.x, c.y, 20, 60, c.right);
        EXPECT_EQ(RunUntilEnded(), c.result) << c.flags;
        CloseList(list);
    }
}

TEST_F(ListBaseTest, TheStateIsWrittenBackAndRestoredWithTheKeepFlag) {
    std::iota(ids_, ids_ + 30, 0);
    ListState state = FreshState(30, kListButton2560, 3);
    {
        FixtureList list(ids_, &state);
        Open(list);
        list.ClickHeader(kValue);
        list.ScrollTo(7);
        marks_[8] = 1;
        ++list.markCount;
        ClickAt(689 + 28 + 10, 248 + 20);   // page 2
        RunFor(200);
        CloseList(list);
    }
    EXPECT_EQ(state.page, 1);
    EXPECT_EQ(state.first, 7);
    EXPECT_EQ(state.sortColumn, kValue);
    EXPECT_EQ(state.descending, 0);
    EXPECT_EQ(state.markCount, 1);
    std::vector<uint16_t> order = Ids(30);

    state.flags |= kListKeepState;
    {
        FixtureList again(ids_, &state);
        EXPECT_EQ(again.sorts, 0);   // kept: no sort on opening
        EXPECT_EQ(again.page, 1);
        EXPECT_EQ(again.first, 7);
        EXPECT_EQ(again.markCount, 1);
        again.Hide();
    }
    EXPECT_EQ(Ids(30), order);
    EXPECT_EQ(marks_[8], 1);

    // A list of single choice forgets its mark when it is opened again.
    state.markLimit = 1;
    FixtureList single(ids_, &state);
    EXPECT_EQ(single.markCount, 0);
    EXPECT_EQ(marks_[8], 0);
    single.Hide();
}

TEST_F(ListBaseTest, ASortedScrolledListLooksAsBefore) {
    std::iota(ids_, ids_ + 30, 0);
    ListState state = FreshState(30, kListButton2560 | kListButton2562, 3, kValue);
    FixtureList list(ids_, &state);
    Open(list);
    list.ScrollTo(5);
    marks_[7] = 1;
    ++list.markCount;
    list.RedrawRows();
    MoveTo(300, 248 + 66 + 24 * 3 + 10);   // the highlight on the fourth row, the header hovered
    RunFor(120);
    MoveTo(310, 248 + 48);
    RunFor(120);
    ExpectGolden("list_sorted");
    CloseList(list);
}

TEST(ListSortKeyText, AKeyIsCutBetweenCharactersInsideItsSlot) {
    // A 21-byte slot holds at most 20 bytes of text and its terminator.
    struct Case {
        const char* key;
        size_t kept;
    } cases[] = {
        {"アイウエオカキクケコサシスセ", 20},   // 28 bytes: the first ten characters
        {"ｱアイウエオカキクケコ", 19},          // the tenth two-byte character would end past byte 20
        {"ABC", 3},
    };
    for (const Case& c : cases) {
        uint8_t slot[22];
        slot[21] = 0xEE;
        WriteSortKey(slot, 21, c.key);
        EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(slot)), c.kept) << c.kept;
        EXPECT_EQ(std::memcmp(slot, c.key, c.kept), 0);
        EXPECT_EQ(slot[21], 0xEE);   // the next slot is never written
    }
}

}  // namespace

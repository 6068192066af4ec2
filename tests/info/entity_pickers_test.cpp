// The entity pickers over the generated world: every list's sorts keep marks with their entries
// and order by their keys, the cell texts and keys that carry rules, the colours, the shortage of
// sort memory, the show, select and hall-of-honour loops with a scripted information window, and
// golden pictures of the young-horse and jockey pickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/entities/player_params.h"
#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/storage/display_names.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "gamekit/choice_menu.h"
#include "gamekit/list_base.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "info/broodmare_list_window.h"
#include "info/dialogue.h"
#include "info/entity_pickers.h"
#include "info/horse_list_screens.h"
#include "info/horse_list_view.h"
#include "info/info_window.h"
#include "info/racehorse_panels.h"
#include "info/info_panels.h"
#include "info/jockey_picker_list.h"
#include "info/people_picker_lists.h"
#include "info/racehorse_list_window.h"
#include "info/selection_list_windows.h"
#include "info/stallion_list_window.h"
#include "info/window_dialogue.h"
#include "info/young_horse_picker_list.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "tests/gamekit/dialog_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"
#include "tests/support/screen_ground.h"
#include "tools/message_compiler.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace {

std::string Sources() { return std::string(RZQQV_SOURCE_DIR) + "/data"; }

// The generated world and the pictures of the screens (the toolkit's, the list windows' and the
// detail panels' plates, without the portraits), written once per run into one installation folder.
// A detail panel paints over its plate: without the plate it would keep the last entry's texts.
const std::string& PickersWorldRoot() {
    static const std::string root = [] {
        std::string folder = test_support::MakeTempDir("picker-world");
        std::string error;
        if (!tools::WriteRaceFiles(Sources(), folder, error)) ADD_FAILURE() << error;
        if (!tools::WriteWorldFiles(folder, Sources(), error)) ADD_FAILURE() << error;
        if (!tools::WriteMessageDatabase(Sources() + "/messages", folder + "/RZQDATAA.RZQ", error)) ADD_FAILURE() << error;
        std::string pictures = test_support::MakeTempDir("picker-picture-source");
        std::ofstream out(pictures + "/pickers.txt");
        for (const char* file : {"10_toolkit.txt", "20_media.txt", "80_info.txt"}) {
            std::ifstream in(Sources() + "/pictures/" + file);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("portrait", 0) != 0) out << line << "\n";
        }
        out.close();
        if (!tools::WritePictureFiles(pictures, folder, error)) ADD_FAILURE() << error;
        return folder;
    }();
    return root;
}

// ---- The scripted information window --------------------------------------------------------------
// Each call takes the next step: it records where it opened, toggles marks as the mark command
// would (asking check before marking), tries the one-mark command on positions in turn, and returns
// the step's result.
struct InfoStep {
    std::vector<int32_t> toggle;
    std::vector<int32_t> markOne;   // with one mark allowed: closes with 2 on the first accepted
    int32_t result = kInfoClosed;
    std::function<void()> then;     // input for the list that reopens
};
std::deque<InfoStep> g_Steps;
std::vector<int32_t> g_OpenedAt;
std::vector<uint32_t> g_ModeWords;

int32_t RunStep(int32_t* index, uint16_t* ids, uint32_t flags, int32_t markMax, InfoCheckFn check) {
    g_OpenedAt.push_back(*index);
    g_ModeWords.push_back(flags);
    if (g_Steps.empty()) return kInfoClosed;
    InfoStep step = g_Steps.front();
    g_Steps.pop_front();
    for (int32_t p : step.toggle) {
        if (g_ListMarks[p])
            g_ListMarks[p] = 0;
        else if (!check || check(ids[p]))
            g_ListMarks[p] = 1;
    }
    int32_t result = step.result;
    for (int32_t p : step.markOne) {
        *index = p;
        if (markMax <= 1 && (!check || check(ids[p]))) {
            result = kInfoMarked;
            break;
        }
    }
    if (step.then) step.then();
    return result;
}

std::deque<int32_t> g_ProfileResults;
std::vector<uint32_t> g_ProfileRecords;
int32_t StandInProfile(uint32_t record, uint32_t mode) {
    g_ProfileRecords.push_back(record);
    EXPECT_EQ(mode, 9u);
    int32_t r = g_ProfileResults.empty() ? 0 : g_ProfileResults.front();
    if (!g_ProfileResults.empty()) g_ProfileResults.pop_front();
    return r;
}

// The real pickers and lists, with the information windows they open answered by the steps above
// (or by `spy`); the racehorse and stallion windows stay the program's own.
class InfoScript : public WindowDialogue {
public:
    int32_t Browse(InfoRequest& r) override {
        if (spy) return spy(r);
        switch (r.kind) {
            case InfoWindow::HallOfFameProfile: return StandInProfile(r.id, r.flags);
            case InfoWindow::Broodmare:
            case InfoWindow::Horse:
            case InfoWindow::YoungHorse: return RunStep(r.position, r.ids, r.flags, r.markMax, r.check);
            case InfoWindow::Jockey:
            case InfoWindow::Owner:
            case InfoWindow::Trainer: return RunStep(r.position, r.ids, r.flags, r.markMax, nullptr);
            default: return WindowDialogue::Browse(r);
        }
    }
    std::function<int32_t(InfoRequest&)> spy;
};

// Screen points of the list: rows, headers and buttons of the list standing at y 248.
constexpr int kListY = 248;
int RowY(int row) { return kListY + 66 + 24 * row + 10; }

class PickerTest : public ui_test::UiTest {
public:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow(PickersWorldRoot());
        screen_ = g_App.FindScreen(kMainWindowId);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        ASSERT_TRUE(g_WorkHeap.Init(kWorkHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        OpenKeyedArchives();
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        for (uint32_t i = 0; i < count; ++i)
            if (list[i].module) list[i].module->Alloc();
        AllocChronicle();
        AllocRaceTables();   // with the race master of the world's folder
        LoadNameDictionary();
        ASSERT_EQ(LoadHorseDatabase(kBaseHorseDatabase), 1);
        ASSERT_EQ(LoadPeopleDatabase(kBasePeopleDatabase), 1);
        ASSERT_EQ(LoadCreatedNames(kWorkingCreatedNames), 1);
        ResetGameState();
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        SetAnimationOn(0);
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        std::fill(std::begin(g_ListMarks), std::end(g_ListMarks), 0);
        g_Steps.clear();
        g_OpenedAt.clear();
        g_ModeWords.clear();
        g_ProfileResults.clear();
        g_ProfileRecords.clear();
    }
    void TearDown() override {
        g_MessageScript.CloseMessageScript();
        CloseKeyedArchives();
        g_WorkHeap.Release();
        UiTest::TearDown();
    }

    // Ids 0 .. n-1 and the end value.
    static std::vector<uint16_t> IdList(uint32_t n, uint32_t end, uint32_t from = 0) {
        std::vector<uint16_t> ids(n);
        std::iota(ids.begin(), ids.end(), static_cast<uint16_t>(from));
        ids.push_back(static_cast<uint16_t>(end));
        return ids;
    }
    std::vector<uint16_t> MarkedIds(const std::vector<uint16_t>& ids) const {
        std::vector<uint16_t> out;
        for (size_t i = 0; i + 1 < ids.size(); ++i)
            if (g_ListMarks[i]) out.push_back(ids[i]);
        std::sort(out.begin(), out.end());
        return out;
    }
    void Click(int x, int y, uint64_t at) { ClickAt(x, y, at); }
    // The picker shown with one row marked and the pointer resting on another.
    void MarkAndHover(PickerPanel& screen, int32_t marked, int32_t hovered) {
        g_ListMarks[marked] = 1;
        screen.list->markCount = 1;
        screen.list->RedrawRows();
        MoveTo(300, RowY(hovered));
        RunFor(300);
    }

    InfoScript script_;
    ScopedDialogue useScript_{script_};
};

// ---- Sorting: every column of every list ------------------------------------------------------------

// The text key of an id as the list writes it (empty when the column has none).
std::string TextKeyOf(PickerList& list, int32_t column, uint16_t id) {
    PickerTextKey key = list.TextKey(column);
    if (!key.keySize) return {};
    std::vector<uint8_t> slot(key.keySize);
    if (id < key.idCount)
        key.write(id, slot.data(), key.keySize);
    else
        WritePickerKey(slot.data(), key.keySize, nullptr);
    return std::string(reinterpret_cast<const char*>(slot.data()), strnlen(reinterpret_cast<const char*>(slot.data()), key.keySize));
}

// Sorts the list by every column on every page: the rows stand in key order (text ascending,
// numbers largest first, text-then-number columns by number then text) and the marks stay with
// their entries. A second click reverses.
void CheckEverySort(PickerList& list, std::vector<uint16_t>& ids, int32_t columns) {
    int32_t n = list.count;
    for (int32_t i : {1, 4, 7, n - 1}) {
        list.marks[i] = 1;
        ++list.markCount;
    }
    std::vector<uint16_t> marked;
    for (int32_t i = 0; i < n; ++i)
        if (list.marks[i]) marked.push_back(ids[i]);
    std::sort(marked.begin(), marked.end());
    for (int32_t column = 0; column < columns; ++column) {
        for (int pass = 0; pass < 2; ++pass) {
            list.ClickHeader(column);
            // A fresh list is already sorted by its default column: the first click reverses it.
            int descending = list.descending;
            PickerTextKey key = list.TextKey(column);
            for (int32_t i = 0; i + 1 < n; ++i) {
                uint32_t a = static_cast<uint32_t>(list.SortKey(column, i));
                uint32_t b = static_cast<uint32_t>(list.SortKey(column, i + 1));
                std::string ta = TextKeyOf(list, column, ids[i]);
                std::string tb = TextKeyOf(list, column, ids[i + 1]);
                bool numbered = !key.keySize || key.thenNumber;
                bool inOrder;
                if (!descending)
                    inOrder = numbered && a != b ? a > b : ta <= tb || (!key.keySize);
                else
                    inOrder = numbered && a != b ? a < b : ta >= tb || (!key.keySize);
                ASSERT_TRUE(inOrder) << "column " << column << " descending " << descending << " row " << i;
            }
            std::vector<uint16_t> now;
            for (int32_t i = 0; i < n; ++i)
                if (list.marks[i]) now.push_back(ids[i]);
            std::sort(now.begin(), now.end());
            ASSERT_EQ(now, marked) << "column " << column << " pass " << pass;
        }
    }
}

TEST_F(PickerTest, EveryListSortsEveryColumnInKeyOrderAndMarksFollowTheirEntries) {
    struct Kind {
        const char* name;
        uint32_t n, end;
        int32_t columns;
        std::function<PickerList*(uint16_t*, int32_t, int32_t)> make;   // ids, count, column set
        std::vector<int32_t> sets;
    };
    const Kind kinds[] = {
        {"young horses", 120, kYoungHorseListEnd, 14,
         [](uint16_t* ids, int32_t n, int32_t set) { return new YoungHorsePickerList(0, ids, n, 5, -1, set, nullptr); }, {0, 1}},
        {"broodmares", 120, kBroodmareListEnd, 13,
         [](uint16_t* ids, int32_t n, int32_t set) { return new BroodmareListWindow(0, ids, n, 5, -1, set, nullptr); }, {0, 1, 2}},
        {"jockeys", 400, kJockeyListEnd, 11,
         [](uint16_t* ids, int32_t n, int32_t set) { return new JockeyPickerList(0, ids, n, 5, -1, set, nullptr); }, {0}},
        {"owners", 238, kOwnerListEnd, 6,
         [](uint16_t* ids, int32_t n, int32_t) { return new OwnerPickerList(0, ids, n, 5, -1, nullptr); }, {0}},
        {"ranches", 98, kRanchListEnd, 6,
         [](uint16_t* ids, int32_t n, int32_t) { return new RanchPickerList(0, ids, n, 5, -1, nullptr); }, {0}},
        {"trainers", 222, kTrainerListEnd, 8,
         [](uint16_t* ids, int32_t n, int32_t) { return new TrainerPickerList(0, ids, n, 5, -1, nullptr); }, {0}},
        {"hall of honour", 30, kHallOfFameListEnd, 5,
         [](uint16_t* ids, int32_t n, int32_t) { return new HallOfFamePickerList(0, ids, n, 5, -1); }, {0}},
        // Racehorses from both sides of id 4500: the text keys cover every id a list can hold.
        {"racehorses", 160, kRacehorseListEnd, 12,
         [](uint16_t* ids, int32_t n, int32_t set) { return new RacehorseListWindow(0, ids, n, 5, -1, set, nullptr); }, {0, 1}},
        {"stallions", 120, kStallionListEnd, 13,
         [](uint16_t* ids, int32_t n, int32_t set) { return new StallionListWindow(0, ids, n, 5, -1, set, nullptr, 3); }, {0, 1, 2}},
    };
    for (uint32_t i = 0; i < 30; ++i) {
        SetHonourFirsts(i, (i * 7) % 5);
        SetHonourSeconds(i, (i * 3) % 4);
        SetHonourUnplaced(i, i % 6);
        SetHonourTitle(i, i % 3 == 0 ? kHonourNoTitle : i);
    }
    for (const Kind& k : kinds) {
        for (int32_t set : k.sets) {
            SCOPED_TRACE(std::string(k.name) + " set " + std::to_string(set));
            std::vector<uint16_t> ids = IdList(k.n, k.end, k.end == kRacehorseListEnd ? 4420 : 0);
            std::unique_ptr<PickerList> list(k.make(ids.data(), static_cast<int32_t>(k.n), set));
            CheckEverySort(*list, ids, k.columns);
            list->ClosePanel();
        }
    }
}

TEST_F(PickerTest, FreshListsOpenInTheirDefaultOrder) {
    // Young horses by value, largest first.
    std::vector<uint16_t> young = IdList(200, kYoungHorseListEnd);
    {
        YoungHorsePickerList list(0, young.data(), 200, 1, -1, 0, nullptr);
        EXPECT_EQ(list.sortColumn, 2);
        for (int32_t i = 0; i + 1 < 200; ++i) ASSERT_GE(GetYoungHorseValue(young[i]), GetYoungHorseValue(young[i + 1]));
        EXPECT_EQ(list.pageCount, 3);
        list.ClosePanel();
        YoungHorsePickerList set1(0, young.data(), 200, 1, -1, 1, nullptr);
        EXPECT_EQ(set1.pageCount, 2);   // column set 1 has no third page
        Rect r;
        EXPECT_EQ(set1.HeaderPicture(2, 0, &r, 0), -1);
        set1.ClosePanel();
    }
    // Owners: the player, the partner club, then reading order; a second click reverses it all.
    std::vector<uint16_t> owners = IdList(238, kOwnerListEnd);
    OwnerPickerList list(0, owners.data(), 238, 1, -1, nullptr);
    ASSERT_EQ(owners[0], kOwnerPlayer);
    ASSERT_EQ(owners[1], kOwnerPartner);
    for (int32_t i = 2; i + 1 < 238; ++i)
        ASSERT_LE(std::strcmp(GetOwnerReadingCode(owners[i]), GetOwnerReadingCode(owners[i + 1])), 0) << i;
    EXPECT_EQ(list.RowColour(0, 0), kOwnRowColour);
    EXPECT_EQ(list.RowColour(0, 1), kOwnRowColour);
    EXPECT_EQ(list.RowColour(1, 0), 0x2800);
    EXPECT_EQ(list.RowColour(0, 2), 0x0421);
    list.ClickHeader(0);
    EXPECT_EQ(owners[237], kOwnerPlayer);
    EXPECT_EQ(owners[236], kOwnerPartner);
    EXPECT_GE(std::strcmp(GetOwnerReadingCode(owners[0]), GetOwnerReadingCode(owners[1])), 0);
    list.ClosePanel();
}

// Every header picture of every list has the size of its header rectangle (normal and highlighted),
// and the badges, buttons and list backgrounds are in the data set.
TEST_F(PickerTest, TheDataSetHoldsEveryPictureThePickersDraw) {
    std::vector<uint16_t> ids = IdList(12, 2400);
    std::vector<std::unique_ptr<PickerList>> lists;
    for (int32_t set : {0, 1}) lists.emplace_back(new YoungHorsePickerList(0, ids.data(), 12, 1, -1, set, nullptr));
    for (int32_t set : {0, 1, 2}) lists.emplace_back(new BroodmareListWindow(0, ids.data(), 12, 1, -1, set, nullptr));
    for (int32_t set : {0, 1, 2}) lists.emplace_back(new JockeyPickerList(0, ids.data(), 12, 1, -1, set, nullptr));
    lists.emplace_back(new OwnerPickerList(0, ids.data(), 12, 1, -1, nullptr));
    lists.emplace_back(new RanchPickerList(0, ids.data(), 12, 1, -1, nullptr));
    lists.emplace_back(new TrainerPickerList(0, ids.data(), 12, 1, -1, nullptr));
    lists.emplace_back(new HallOfFamePickerList(0, ids.data(), 12, 1, -1));
    for (int32_t set : {0, 1}) lists.emplace_back(new RacehorseListWindow(0, ids.data(), 12, 1, -1, set, nullptr));
    for (int32_t set : {0, 1, 2}) lists.emplace_back(new StallionListWindow(0, ids.data(), 12, 1, -1, set, nullptr, kNoMate));
    int checked = 0;
    for (auto& list : lists) {
        for (int32_t page = 0; page < list->pageCount; ++page) {
            for (int32_t i = 0; i < list->ColumnCount(page); ++i) {
                int32_t column = list->ColumnAt(page, i);
                for (int hovered : {0, 1}) {
                    Rect r;
                    int32_t picture = list->HeaderPicture(page, column, &r, hovered);
                    int32_t w = 0, h = 0;
                    g_PackPictureCache.GetPictureSize(picture, &w, &h);
                    EXPECT_EQ(w, r.w) << picture;
                    EXPECT_EQ(h, r.h) << picture;
                    ++checked;
                }
            }
        }
        list->ClosePanel();
    }
    EXPECT_GT(checked, 150);
    const struct {
        int32_t first, last, w, h;
    } fixed[] = {{801, 803, 40, 16}, {804, 804, 24, 24}, {1068, 1074, 56, 24}};
    for (const auto& f : fixed) {
        for (int32_t id = f.first; id <= f.last; ++id) {
            int32_t w = 0, h = 0;
            g_PackPictureCache.GetPictureSize(id, &w, &h);
            EXPECT_EQ(w, f.w) << id;
            EXPECT_EQ(h, f.h) << id;
        }
    }
    for (uint32_t key : {70u, 78u}) EXPECT_GE(g_KeyedArchives[kSceneArchive].FindKey(key), 0) << key;
}

// ---- Cells and keys that carry rules ------------------------------------------------------------------

TEST_F(PickerTest, CellsAndKeysOfTheRuleCarryingColumns) {
    std::vector<uint16_t> young = IdList(4, kYoungHorseListEnd);
    const struct {
        uint32_t age, sex;
        const char* first;
    } ages[] = {{0, 0, "０"}, {0, 1, "０"}, {1, 0, "１"}, {2, 1, "１"}};
    for (uint32_t i = 0; i < 4; ++i) {
        SetYoungHorseAge(i, ages[i].age);
        SetYoungHorseSex(i, ages[i].sex);
    }
    YoungHorsePickerList list(0, young.data(), 4, 1, 1, 1, nullptr);   // opens sorted by column 1
    for (int32_t i = 0; i < 4; ++i) {
        uint32_t id = young[i];
        int32_t fit = 0;
        std::string cell = list.CellText(1, i, &fit);
        EXPECT_EQ(cell.substr(0, 2), ages[id].first) << id;
        EXPECT_EQ(fit, 4);
        EXPECT_EQ(list.SortKey(1, i), static_cast<int32_t>(ages[id].age * 4 + ages[id].sex));
    }
    // Largest first: age 2 sex 1, age 1, then the two of age 0.
    EXPECT_EQ(young[0], 3);
    EXPECT_EQ(young[1], 2);
    // Column 10: the key is the complement, so the smallest sale factor comes first.
    list.ClickHeader(10);
    for (int32_t i = 0; i + 1 < 4; ++i) EXPECT_LE(GetYoungHorseSaleFactor(young[i]), GetYoungHorseSaleFactor(young[i + 1]));
    list.ClosePanel();

    // Jockeys of the light records: dashes for the age, 0 for the affinity, dashes for the wins,
    // no status, and key 0 in those columns.
    std::vector<uint16_t> jockeys = {239, 240, 399, 400};
    JockeyPickerList jl(0, jockeys.data(), 3, 1, 3, 2, nullptr);   // by affiliation: the order may change
    for (int32_t i = 0; i < 3; ++i) {
        if (jockeys[i] == 239) {
            continue;
        }
        int32_t fit = 0;
        EXPECT_STREQ(jl.CellText(1, i, &fit), "－－");
        EXPECT_STREQ(jl.CellText(2, i, &fit), "    ０");   // %3w of 0
        EXPECT_STREQ(jl.CellText(5, i, &fit), "-----");
        EXPECT_STREQ(jl.CellText(10, i, &fit), "");
        for (int32_t column : {1, 2, 5, 10}) EXPECT_EQ(jl.SortKey(column, i), 0);
    }
    jl.ClosePanel();

    // The hall of honour: the record key and the title of a horse without one.
    EXPECT_EQ(HonourRecordKey(10, 5, 2, 3), 168100604u);
    EXPECT_EQ(HonourRecordKey(300, 0, 0, 400), 255u << 24);   // counts stay in their byte
    std::vector<uint16_t> honours = IdList(2, kHallOfFameListEnd);
    SetHonourFirsts(0, 10);
    SetHonourSeconds(0, 5);
    SetHonourThirds(0, 2);
    SetHonourUnplaced(0, 3);
    SetHonourTitle(0, 4);
    SetHonourTitle(1, kHonourNoTitle);
    HallOfFamePickerList hl(0, honours.data(), 2, 1, 3);
    int32_t row0 = honours[0] == 0 ? 0 : 1;
    int32_t fit = 0;
    EXPECT_EQ(hl.SortKey(3, row0), 168100604);
    EXPECT_STREQ(hl.CellText(1, 1 - row0, &fit), "称号名なし");
    EXPECT_EQ(hl.SortKey(1, 1 - row0), 130);
    hl.ClickHeader(1);
    hl.ClickHeader(1);   // order flag 1: the untitled horse last
    EXPECT_EQ(honours[1], 1);
    hl.ClosePanel();

    // Broodmares in foal or unconfirmed are grey in column set 2 whatever their mark.
    std::vector<uint16_t> mares = IdList(4, kBroodmareListEnd);
    for (uint32_t i = 0; i < 4; ++i) SetBroodmarePregnancy(i, i);
    BroodmareListWindow bl(0, mares.data(), 4, 1, 5, 2, nullptr);
    for (int32_t i = 0; i < 4; ++i) {
        uint32_t state = mares[i];
        bool grey = state == 1 || state == 3;
        EXPECT_EQ(bl.RowColour(1, i), grey ? kGreyedRowColour : 0x2800) << state;
        EXPECT_EQ(bl.RowColour(0, i), grey ? kGreyedRowColour : 0x0421) << state;
        if (state == 0 || state == 2) {
            EXPECT_STREQ(bl.CellText(6, i, &fit), "なし");
        }
    }
    bl.ClosePanel();
}

TEST_F(PickerTest, KeysAreCutOnACharacterBoundaryAndMissingEntitiesTakeTheNoneKey) {
    uint8_t slot[21];
    // Eleven full-width dashes (22 bytes): ten fit with the terminator.
    std::string dashes;
    for (int i = 0; i < 11; ++i) dashes += "－";
    WritePickerKey(slot, 21, dashes.c_str(), true);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(slot)), 20u);
    WritePickerKey(slot, 21, ("A" + dashes).c_str(), true);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(slot)), 19u);   // the tenth dash would be split
    // The kana code has one byte a character: a long key keeps 20 of them.
    std::string code(30, '\xB1');
    WritePickerKey(slot, 21, code.c_str());
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(slot)), 20u);
    WritePickerKey(slot, 21, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(slot)), std::string(14, '\xFF'));
}

TEST_F(PickerTest, WithoutMemoryForTheKeysTheListKeepsItsOrderAndStillPicks) {
    g_WorkHeap.Release();
    ASSERT_TRUE(g_WorkHeap.Init(4096));   // far too small for a key table
    std::vector<uint16_t> ids = IdList(30, kTrainerListEnd);
    std::vector<uint16_t> before = ids;
    PickerOptions o;
    o.style = 1;
    o.flags = kPickerClose;
    Click(300, RowY(3), 200);
    EXPECT_EQ(ShowTrainerList(ids.data(), &o, nullptr), 3);
    EXPECT_EQ(ids, before);
}

// The next-race column of the racehorse list: rests and plans, their texts and their keys.
TEST_F(PickerTest, TheRacehorseNextRaceColumnShowsRestsAndPlansAndSortsThem) {
    struct Case {
        uint32_t reason, weeks;
        bool pasture;
        uint16_t unusedNext;
        const char* text;   // a prefix of the cell
        int32_t key;
    };
    std::string injury = std::string("放牧  ") + GetInjuryName(3);
    const Case cases[] = {
        {3, 9, true, kRaceCodeNone, injury.c_str(), 3 - 7},
        {0, 3, true, kRaceCodeNone, "放牧  ３週間", -7},
        {1, 6, true, kRaceCodeNone, "放牧  １カ月", 1 - 7},
        {0, 0, false, kRaceCodeNone, "未定", -1},
        {0, 0, false, kRaceCodeNone, nullptr, 0},   // a coming race of the main circuit, found below
    };
    std::vector<uint16_t> ids;
    for (uint32_t i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SetHorseInTraining(i, 1);
        SetHorsePlace(i, c.pasture ? 1 : 0);
        SetHorseRestReason(i, c.reason);
        SetHorseRestWeeks(i, c.weeks);
        ClearHorseNextRace(i);
        ids.push_back(static_cast<uint16_t>(i));
    }
    uint32_t planned = kRaceCodeNone;
    for (uint32_t c = 0x1000; c < 0xC000 && planned == kRaceCodeNone; ++c) {
        SetHorseNextRace(4, c, 1);
        uint16_t got = static_cast<uint16_t>(GetHorseNextRace(4));
        if (IsRaceCodeValid(got) && IsMainCircuitCode(got) && !IsRaceCodeBeforeToday(got)) planned = got;
    }
    ASSERT_NE(planned, kRaceCodeNone);
    // An overseas plan: month, week, the country's short name padded to 12 bytes, the race.
    SetHorseInTraining(5, 1);
    SetHorsePlace(5, 0);
    uint16_t overseas = kRaceCodeNone;
    for (uint32_t c = 0x1000; c < 0xC000 && overseas == kRaceCodeNone; ++c) {
        SetHorseNextRace(5, c, 1);
        uint16_t got = static_cast<uint16_t>(GetHorseNextRace(5));
        if (IsRaceCodeValid(got) && IsOverseasRaceCode(got)) overseas = got;
    }
    ASSERT_NE(overseas, kRaceCodeNone);
    {
        char text[96];
        std::string cell = GetNextRaceText(5, text, sizeof text);
        std::string country = GetCountryShortName(static_cast<int32_t>(GetRacecourseCountry(GetRaceCodeRacecourse(overseas))));
        size_t at = cell.find(country);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(cell.substr(at + country.size(), 12 - country.size()), std::string(12 - country.size(), ' '));
        EXPECT_NE(cell.find(GetRaceName(GetRaceIndexFromCode(overseas))), std::string::npos);
    }
    ids.push_back(kRacehorseListEnd);
    RacehorseListWindow list(0, ids.data(), 5, 1, 5, 0, nullptr);
    for (int32_t row = 0; row < 5; ++row) {
        const Case& c = cases[ids[row]];
        int32_t fit = 0;
        std::string text = list.CellText(5, row, &fit);
        if (c.text) {
            EXPECT_EQ(text.substr(0, std::strlen(c.text)), c.text) << ids[row];
        }
        EXPECT_EQ(list.SortKey(5, row), ids[row] == 4 ? static_cast<int32_t>(planned) : c.key) << ids[row];
    }
    // Largest key first: no plan (-1), then the rests, then the planned race.
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[4], 4);
    list.ClosePanel();
}

TEST_F(PickerTest, AFullBookIsGreyAndSortsAsNoFeeInTheMatingView) {
    std::vector<uint16_t> ids = IdList(3, kStallionListEnd);
    SetStallionBookFullFlag(1, 1);
    StallionListWindow mating(0, ids.data(), 3, 1, -1, 1, nullptr, 5);
    int32_t row = static_cast<int32_t>(std::find(ids.begin(), ids.end(), 1) - ids.begin());
    int32_t fit = 0;
    EXPECT_STREQ(mating.CellText(2, row, &fit), "BOOKFULL");
    EXPECT_EQ(mating.SortKey(2, row), 0);
    EXPECT_EQ(mating.RowColour(0, row), kGreyedRowColour);
    for (int32_t r = row; r < 3; ++r) EXPECT_EQ(mating.SortKey(2, r), 0);   // opened by fee: nothing after it pays
    mating.ClosePanel();
    // Outside the mating view the fee shows; a stallion at no ranch shows the dashes, and the
    // ranch column puts the player's ranch first.
    SetStallionRanch(0, 98);
    SetStallionRanch(2, 41);
    StallionListWindow plain(0, ids.data(), 3, 1, -1, 0, nullptr, kNoMate);
    row = static_cast<int32_t>(std::find(ids.begin(), ids.end(), 1) - ids.begin());
    EXPECT_STRNE(plain.CellText(2, row, &fit), "BOOKFULL");
    EXPECT_EQ(plain.SortKey(2, row), static_cast<int32_t>(GetStallionStudFee(1)));
    plain.ClickHeader(5);
    EXPECT_EQ(ids[0], 2);
    row = static_cast<int32_t>(std::find(ids.begin(), ids.end(), 0) - ids.begin());
    EXPECT_STREQ(plain.CellText(5, row, &fit), kNoRanchText);
    plain.ClosePanel();
}

// ---- The loops -------------------------------------------------------------------------------------

TEST_F(PickerTest, ShowReturnsTheClickedPositionOrMinusOneAndLeavesTheIdsInTheListOrder) {
    std::vector<uint16_t> ids = IdList(40, kYoungHorseListEnd, 100);
    PickerOptions o;
    o.flags = kPickerClose;
    o.style = 1;
    Click(300, RowY(4), 200);
    EXPECT_EQ(ShowYoungHorseList(ids.data(), &o, 0, nullptr), 4);
    for (size_t i = 0; i + 2 < ids.size(); ++i) ASSERT_GE(GetYoungHorseValue(ids[i]), GetYoungHorseValue(ids[i + 1]));
    std::vector<uint16_t> sorted = ids;
    ClickAt(400, 300, 200, 60, true);
    EXPECT_EQ(ShowYoungHorseList(ids.data(), &o, 0, nullptr), -1);
    EXPECT_EQ(ids, sorted);
}

TEST_F(PickerTest, SelectSeveralReopensWithTheWindowsMarksAndConfirms) {
    std::vector<uint16_t> ids = IdList(30, kBroodmareListEnd);
    PickerOptions o;
    o.maxMarks = 3;
    o.style = 1;
    // Click row 2; the window marks positions 5 and 9 and closes; the list reopens with both rows
    // marked, and the confirm button ends the choice.
    g_Steps.push_back({{5, 9}, {}, kInfoClosed, [this] { Click(648 + 20, kListY + 308 + 10, 300); }});
    Click(300, RowY(2), 200);
    std::vector<uint16_t> seen;
    EXPECT_EQ(SelectBroodmares(ids.data(), 0x1000, &o, 0, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(g_OpenedAt, std::vector<int32_t>{2});
    ASSERT_EQ(g_ModeWords.size(), 1u);
    EXPECT_EQ(g_ModeWords[0], 0x1000u | 0x107u | 0x80u);
    EXPECT_EQ(g_ListMarks[2], 0);   // the click itself marks nothing
    EXPECT_EQ(g_ListMarks[5], 1);
    EXPECT_EQ(g_ListMarks[9], 1);
    EXPECT_TRUE(o.flags & kPickerConfirm);
    EXPECT_TRUE(o.flags & kPickerReopen);
}

bool RefuseFirst(uint32_t id) { return id != 7; }

TEST_F(PickerTest, SelectOneWithACheckThatRefusesAnEntryReturnsAnother) {
    std::vector<uint16_t> ids = {7, 8, 9, 10, kYoungHorseListEnd};
    PickerOptions o;
    o.style = 1;
    o.flags = kPickerClose;
    YoungHorsePickerList probe(0, ids.data(), 4, 1, -1, 0, nullptr);   // the order the picker will show
    probe.ClosePanel();
    int32_t refused = static_cast<int32_t>(std::find(ids.begin(), ids.end(), 7) - ids.begin());
    int32_t other = (refused + 1) % 4;
    g_Steps.push_back({{}, {refused, other}, kInfoClosed, nullptr});
    Click(300, RowY(0), 200);
    EXPECT_EQ(SelectYoungHorse(ids.data(), 0, &o, 0, nullptr, RefuseFirst, nullptr), ids[other]);
    EXPECT_EQ(CountListMarks(4), 1);
    EXPECT_FALSE(o.flags & kPickerConfirm);   // one mark: no confirm button
}

TEST_F(PickerTest, ACallerWithTheBackButtonGetsNoConfirmButtonAndNoMarkingBit) {
    std::vector<uint16_t> ids = IdList(20, kJockeyListEnd);
    PickerOptions o;
    o.style = 1;
    o.maxMarks = 3;
    o.flags = kPickerBack;
    g_Steps.push_back({{}, {}, kInfoClosed, [this] { ClickAt(400, 300, 300, 60, true); }});
    Click(300, RowY(1), 200);
    EXPECT_EQ(SelectJockeys(ids.data(), 0x08, &o, 0, nullptr, nullptr), -1);
    ASSERT_EQ(g_ModeWords.size(), 1u);
    EXPECT_EQ(g_ModeWords[0], 0x007u);
    EXPECT_FALSE(o.flags & kPickerConfirm);
    // PickOneOwner overwrites the caller's flags and mark limit.
    std::vector<uint16_t> owners = IdList(20, kOwnerListEnd);
    PickerOptions p;
    p.style = 1;
    p.maxMarks = 4;
    p.flags = kPickerConfirm;
    g_Steps.push_back({{}, {3}, kInfoClosed, nullptr});
    Click(300, RowY(3), 200);
    EXPECT_EQ(PickOneOwner(owners.data(), 0, &p, nullptr, nullptr), 1);
    EXPECT_EQ(p.flags & ~kPickerReopen, kPickerBack);
    EXPECT_EQ(p.maxMarks, 1);
    EXPECT_EQ(g_ModeWords.back(), 0x007u);
}

TEST_F(PickerTest, AReopenedScrolledListStartsThePanelsOnItsFirstRowWithItsMark) {
    std::vector<uint16_t> ids = IdList(40, kOwnerListEnd);
    PickerOptions o;
    o.style = 1;
    o.maxMarks = 3;
    o.flags = kPickerClose;
    {
        OwnerPickerPanel screen;
        screen.Build(ids.data(), o, 40, nullptr);
        screen.list->ScrollTo(20);
        g_ListMarks[20] = 1;
        screen.list->markCount = 1;
        screen.Hide();
    }
    o.flags |= kPickerReopen;
    OwnerPickerPanel again;
    again.Build(ids.data(), o, 40, nullptr);
    ASSERT_NE(again.header, nullptr);
    EXPECT_EQ(again.list->first, 20);
    EXPECT_EQ(again.header->entityId, ids[20]);
    EXPECT_EQ(again.header->second, 1u);
    for (InfoPanel* p : again.panels) EXPECT_EQ(p->entityId, ids[20]);
    // The panels follow the row under the pointer.
    MoveTo(300, RowY(3));
    RunFor(200);
    EXPECT_EQ(again.panels[0]->entityId, ids[23]);
    EXPECT_EQ(again.header->second, 0u);
    again.Hide();
}

TEST_F(PickerTest, TheHallOfHonourReopensUntilTheProfileTakesTheHorse) {
    std::vector<uint16_t> ids = IdList(6, kHallOfFameListEnd);
    PickerOptions o;
    o.style = 1;
    o.flags = kPickerClose;
    g_ProfileResults = {0, 8};
    Click(300, RowY(1), 200);
    Click(300, RowY(4), 1200);
    EXPECT_EQ(ShowHallOfFameList(ids.data(), &o), 1);
    ASSERT_EQ(g_ProfileRecords.size(), 2u);
    EXPECT_EQ(g_ProfileRecords[0], ids[1]);
    EXPECT_EQ(g_ProfileRecords[1], ids[4]);
    EXPECT_EQ(g_ListMarks[4], 1);
    EXPECT_TRUE(o.flags & kPickerConfirm);
    EXPECT_TRUE(o.flags & kPickerReopen);
}

// ---- Ways out ----------------------------------------------------------------------------------------

// A list that waited this long for the player without ending has no way out for him.
struct ListKeptOpen {};

// Every picker kind, chosen from or looked at, ends at the way out its options give it: the close
// button it was given (2560 or 2561) or a right click; a list given neither close button is left
// only by its confirm button, and a right click does nothing there. The short lists end at their
// close button and at a right click.
TEST_F(PickerTest, EveryListKindIsLeftByTheWayOutItsOptionsGive) {
    struct Kind {
        ListKind kind;
        uint32_t end;
        uint32_t from;
        bool selects;   // has a select mode of its own
    };
    const Kind kinds[] = {
        {ListKind::Racehorse, kRacehorseListEnd, 0, true},  {ListKind::Stallion, kStallionListEnd, 0, true},
        {ListKind::Broodmare, kBroodmareListEnd, 0, true},  {ListKind::YoungHorse, kYoungHorseListEnd, 0, true},
        {ListKind::HallOfFame, kHallOfFameListEnd, 0, false}, {ListKind::Jockey, kJockeyListEnd, 0, true},
        {ListKind::Owner, kOwnerListEnd, 0, true},          {ListKind::Ranch, kRanchListEnd, 0, false},
        {ListKind::Trainer, kTrainerListEnd, 0, true},      {ListKind::HorsesBeforeStable, 10000, 100, true},
    };
    constexpr Point kCloseButton{712 + 28, kListY + 308 + 12};
    constexpr Point kConfirmButton{648 + 28, kListY + 308 + 12};
    struct Way {
        const char* name;
        int32_t flags;
        Point at;
        bool right;
        int32_t result;   // the pick's result: -1 closed, else the marks counted
    };
    const Way ways[] = {
        {"close button 2560", kPickerClose, kCloseButton, false, -1},
        {"close button 2561", kPickerBack, kCloseButton, false, -1},
        {"right click", kPickerClose, Point{400, 300}, true, -1},
        {"right click on the back button's list", kPickerBack, Point{400, 300}, true, -1},
    };
    // Past the deadline the run is given up, once: the windows the throw unwinds may poll again.
    uint64_t deadline = 0;
    platform_->input.beforePoll = [&] {
        if (Now() <= deadline) return;
        deadline = UINT64_MAX;
        throw ListKeptOpen{};
    };
    struct Unhook {
        plat::null::NullPlatform* p;
        ~Unhook() { p->input.beforePoll = nullptr; }
    } unhook{platform_};
    auto leaves = [&](PickRequest& pick, const std::vector<std::pair<Point, bool>>& clicks) {
        uint64_t at = 200;
        for (const auto& [point, right] : clicks) {
            ClickAt(point.x, point.y, at, 60, right);
            at += 400;
        }
        deadline = Now() + at + 5000;
        try {
            return std::optional<int32_t>(script_.Pick(pick));
        } catch (const ListKeptOpen&) {
            platform_->input.Clear();
            return std::optional<int32_t>();
        }
    };
    for (const Kind& k : kinds) {
        for (PickMode mode : {PickMode::Show, PickMode::Select}) {
            if (mode == PickMode::Select && !k.selects) continue;
            for (const Way& w : ways) {
                SCOPED_TRACE(testing::Message() << ListName(k.kind) << (mode == PickMode::Select ? " select, " : " show, ")
                                                << w.name);
                std::vector<uint16_t> ids = IdList(12, k.end, k.from);
                PickRequest pick(k.kind, mode, ids.data());
                pick.options.flags = w.flags;
                pick.options.style = 1;
                const std::optional<int32_t> result = leaves(pick, {{w.at, w.right}});
                ASSERT_TRUE(result.has_value()) << "the list stayed open";
                EXPECT_EQ(*result, w.result);
                EXPECT_EQ(screen_->top, nullptr) << "a window stayed on the screen";
            }
            // No close button: a right click is refused, the confirm button (or, for a shown list
            // with one mark, a row) ends it.
            SCOPED_TRACE(testing::Message() << ListName(k.kind) << (mode == PickMode::Select ? " select" : " show")
                                            << " without a close button");
            std::vector<uint16_t> ids = IdList(12, k.end, k.from);
            PickRequest pick(k.kind, mode, ids.data());
            pick.options.style = 1;
            pick.options.maxMarks = 2;
            // The hall of honour and the horse list always choose through their windows.
            const bool confirms = mode == PickMode::Select || k.kind == ListKind::HallOfFame ||
                                  k.kind == ListKind::HorsesBeforeStable;
            const std::optional<int32_t> result =
                leaves(pick, {{Point{400, 300}, true}, {confirms ? kConfirmButton : Point{300, RowY(0)}, false}});
            ASSERT_TRUE(result.has_value()) << "the list stayed open";
            EXPECT_EQ(*result, confirms ? 0 : 1) << "the right click ended the list";
        }
    }
    // The short lists the secretary speaks over: her talk is clicked away, then the way out.
    struct Short {
        ListKind kind;
        Rect frame;
    };
    const Short shorts[] = {
        {ListKind::PensionedStallions, {84, 138, 632, 324}}, {ListKind::NewStudStallions, {0, 138, 800, 324}},
        {ListKind::RetiredMares, {136, 138, 528, 324}},      {ListKind::RetiringRacehorses, {124, 138, 552, 324}},
        {ListKind::SaleYoungHorses, {136, 138, 528, 324}},
    };
    for (const Short& k : shorts) {
        for (bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << ListName(k.kind) << (right ? ", right click" : ", close button"));
            std::vector<uint16_t> ids = IdList(3, ListEnd(k.kind));
            ListRequest look{k.kind, ids.data(), nullptr};
            ClickAt(400, 60, 100);
            const Rect& f = k.frame;
            if (right)
                ClickAt(f.x + 100, f.y + 30, 1200, 60, true);
            else
                ClickAt(f.x + f.w - 88 + 28, f.y + f.h - 36 + 12, 1200);
            deadline = Now() + 6000;
            bool ended = true;
            try {
                script_.ShowList(look);
            } catch (const ListKeptOpen&) {
                ended = false;
                platform_->input.Clear();
            }
            EXPECT_TRUE(ended) << "the list stayed open";
        }
    }
}

// ---- Selection list windows -----------------------------------------------------------------------

// A selection window of the base with plain rows and no talk, for the frame's own behaviour.
class PlainSelection : public SelectionListWindow {
public:
    explicit PlainSelection(uint16_t* list) : SelectionListWindow(list, 2400, 71) {}
    void ShowHelp() override {}
    void OpenRow() override { openedAt.push_back(HighlightedEntry()); }
    void DrawRow(int32_t y, int32_t index) override {
        rowPanel->DrawBox(0, y, frame.w - 33, 24, 0, 0, 0);
        char text[16];
        FormatString(text, "ROW %d", ids[index]);
        Cell(20, y, text);
    }
    std::vector<int32_t> openedAt;   // the entries the rows opened
};

TEST_F(PickerTest, SelectionWindowsPageByTenAndHaveNoBarForTenEntries) {
    g_App.WheelScrollLines = 3;
    for (int32_t n : {10, 25}) {
        std::vector<uint16_t> ids = IdList(static_cast<uint32_t>(n), 2400);
        PlainSelection w(ids.data());
        w.Build(136, 138, 528, 324);
        EXPECT_EQ(w.scrollBarAdded, n > 10) << n;
        MoveTo(136 + 100, 138 + 100);
        plat::Event wheel{plat::EventKind::Wheel};
        wheel.delta = -120;   // one notch toward the user
        platform_->input.Push(wheel, Now() + 10);
        RunFor(100);
        if (n == 10) {
            EXPECT_EQ(w.first, 0);
        } else {
            EXPECT_EQ(w.first, 3);
            w.ScrollTo(0);
            std::vector<int32_t> firsts;
            for (auto step : {&SelectionListWindow::PageDown, &SelectionListWindow::PageDown,
                              &SelectionListWindow::PageUp, &SelectionListWindow::PageUp}) {
                (w.*step)();
                firsts.push_back(w.first);
            }
            EXPECT_EQ(firsts, (std::vector<int32_t>{10, 15, 5, 0}));
        }
        w.Hide();
    }
}

// Moving from row to row gives back the pixels under the old outline; a right click takes the
// outline away before the window closes.
TEST_F(PickerTest, TheSelectionHighlightGivesBackThePixelsUnderIt) {
    std::vector<uint16_t> ids = IdList(12, 2400);
    PlainSelection w(ids.data());
    const int x0 = 136, y0 = 138;
    auto rowY = [&](int r) { return y0 + 44 + 24 * r; };
    auto grab = [&](int r) {
        std::vector<uint16_t> out;
        for (int y = rowY(r); y < rowY(r) + 24; ++y)
            for (int x = x0 + 16; x < x0 + 16 + 528 - 49; ++x) out.push_back(Shown(x, y));
        return out;
    };
    w.Build(x0, y0, 528, 324);
    MoveTo(x0 + 40, y0 + 10);
    RunFor(200);
    std::vector<uint16_t> row2 = grab(2), row4 = grab(4);
    MoveTo(x0 + 100, rowY(2) + 12);
    RunFor(200);
    EXPECT_EQ(w.highlighted, 2);
    EXPECT_NE(grab(2), row2);
    MoveTo(x0 + 100, rowY(4) + 12);
    RunFor(200);
    EXPECT_EQ(w.highlighted, 4);
    EXPECT_EQ(grab(2), row2);
    EXPECT_NE(grab(4), row4);
    InputEvent right;
    right.type = kEventRightButton;
    right.pos = Point{100, 44 + 24 * 4 + 12};
    w.OnRightButton(right);
    EXPECT_EQ(g_ModalEndFlag, 1);
    g_ModalEndFlag = 0;
    EXPECT_EQ(grab(4), row4);
    w.Hide();
}

// The pointer rests on the first row until a tick frames it, then jumps elsewhere and taps there
// in the same instant, before any tick has followed it (a touch pad's tap, xdotool's "mousemove X
// Y click 1"). Whatever row was framed, the tap acts where it falls: on the close button (a menu's
// cancel row) it closes, on the third row it chooses that row, on empty space it does nothing.
TEST_F(PickerTest, ATapActsWhereItFallsNotOnTheRowFramedBefore) {
    constexpr int32_t kNothing = -1, kClosed = -2;
    std::vector<uint16_t> ids = IdList(3, kOwnerListEnd);
    const char* const items[] = {"ONE", "TWO", "THREE"};
    // A short selection list at (136, 138), 528 x 324; a menu of three under its cancel row at
    // (100, 100): 8 x 5 + 40 = 80 wide text, 104 x 120.
    struct Kind {
        const char* name;
        std::function<Widget*()> open;
        std::function<int32_t(Widget*)> chosen;   // the entry the window opened or chose, or -1
        Point row0, closeButton, row2, empty;
    };
    const Kind kinds[] = {
        {"picker list",
         [&] {
             auto* screen = new OwnerPickerPanel;
             PickerOptions o;
             o.style = 1;
             o.flags = kPickerClose;
             screen->Build(ids.data(), o, 3, nullptr);
             return static_cast<Widget*>(screen);
         },
         [](Widget*) { return g_ModalResult; }, Point{300, RowY(0)}, Point{712 + 28, kListY + 308 + 12},
         Point{300, RowY(2)}, Point{300, RowY(5)}},
        {"selection list",
         [&] {
             auto* w = new PlainSelection(ids.data());
             w->Build(136, 138, 528, 324);
             return static_cast<Widget*>(w);
         },
         [](Widget* w) {
             const std::vector<int32_t>& at = static_cast<PlainSelection*>(w)->openedAt;
             return at.empty() ? kNothing : at.size() == 1 ? at[0] : 99;
         },
         Point{136 + 100, 138 + 44 + 12}, Point{136 + 528 - 88 + 28, 138 + 324 - 36 + 12},
         Point{136 + 100, 138 + 44 + 24 * 2 + 12}, Point{136 + 100, 138 + 44 + 24 * 5 + 12}},
        {"choice menu",
         [&] {
             auto* menu = new ChoiceMenuWindow;
             menu->Build(100, 100, 3, items, nullptr, 1, 1, kMainWindowId, 6, 0);
             return static_cast<Widget*>(menu);
         },
         [](Widget*) { return g_ModalResult; }, Point{140, 100 + 12 + 24 + 10}, Point{140, 100 + 12 + 10},
         Point{140, 100 + 12 + 24 * 3 + 10}, Point{140, 100 + 120 - 4}},
    };
    struct Tap {
        const char* where;
        Point Kind::*at;
        int32_t result;
    };
    const Tap taps[] = {
        {"the close button", &Kind::closeButton, kClosed},
        {"the third row", &Kind::row2, 2},
        {"empty space", &Kind::empty, kNothing},
    };
    for (const Kind& k : kinds) {
        for (const Tap& t : taps) {
            SCOPED_TRACE(testing::Message() << k.name << ", a tap on " << t.where);
            g_ModalEndFlag = 0;
            g_ModalResult = -1;
            std::unique_ptr<Widget> w(k.open());
            MoveTo(k.row0.x, k.row0.y, 300);
            RunFor(600);
            const Point at = k.*t.at;
            TapAt(at.x, at.y);
            RunFor(600);
            EXPECT_EQ(g_ModalEndFlag ? kClosed : k.chosen(w.get()), t.result);
            w->Hide();
        }
    }
    g_ModalEndFlag = 0;
    g_ModalResult = -1;
}

TEST_F(PickerTest, RetiringHorsesChooseTheirMessageAndTheirNewLife) {
    std::vector<uint16_t> ids = {10, 11, 12, 13, kRacehorseListEnd};
    EXPECT_EQ(ChooseRetirementMessage(ids.data(), 4), 3055u);
    for (uint32_t id : {11u, 13u}) {
        SetHorseSex(id, 0);
        SetHorseRetireState(id, 2);
    }
    EXPECT_EQ(ChooseRetirementMessage(ids.data(), 4), 3054u);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 0), 11);
    SetHorseRetireState(13, 0);
    EXPECT_EQ(ChooseRetirementMessage(ids.data(), 4), 3053u);

    EXPECT_STREQ(GetRetirementText(11), " 種牡馬");
    SetHorseSex(12, 1);
    SetHorseRetireState(12, 2);
    EXPECT_STREQ(GetRetirementText(12), "繁殖牝馬");
    std::string name = GetHorseName(10, 0);
    SetGreyChampionName(1, name.c_str());
    EXPECT_STREQ(GetRetirementText(10), " 誘導馬");
    EXPECT_STREQ(GetRetirementText(13), "　乗馬");
}

// A row opens its horse's information window over the whole list; a young horse without an
// owner has no owner cell (no text ink in it), one with an owner has.
TEST_F(PickerTest, SelectionRowsOpenTheirWindowAndOwnerlessHorsesShowNoOwner) {
    std::vector<uint16_t> ids = IdList(12, 2400);
    SetYoungHorseOwner(3, 238);
    SetYoungHorseOwner(2, 10);
    std::vector<int> inkCounts;
    script_.spy = [&](InfoRequest& r) {
        EXPECT_EQ(r.kind, InfoWindow::YoungHorse);
        g_OpenedAt.push_back(*r.position);
        g_ModeWords.push_back(r.flags);
        EXPECT_EQ(r.variant, 1);
        EXPECT_EQ(r.style, 1);
        // The list as it stands with the clicked row outlined.
        ExpectGolden("selection_young_horses");
        // The owner cells of rows 2 and 3, read while the list is shown.
        for (int row : {2, 3}) {
            int ink = 0;
            for (int y = 138 + 44 + 24 * row; y < 138 + 68 + 24 * row; ++y)
                for (int x = 136 + 212; x < 136 + 400; ++x)
                    if (Shown(x, y) == 0x0421) ++ink;
            inkCounts.push_back(ink);
        }
        return kInfoClosed;
    };
    ClickAt(400, 60, 100);                             // the secretary's talk
    MoveTo(136 + 100, 138 + 44 + 24 * 5 + 12, 900);
    ClickAt(136 + 100, 138 + 44 + 24 * 5 + 12, 1200);  // opens entry 5
    ClickAt(136 + 100, 138 + 30, 2000, 60, true);      // right click closes
    ShowYoungHorseListWindow(ids.data(), 0);
    EXPECT_EQ(g_OpenedAt, std::vector<int32_t>{5});
    ASSERT_EQ(g_ModeWords.size(), 1u);
    EXPECT_EQ(g_ModeWords[0], 1031u);
    ASSERT_EQ(inkCounts.size(), 2u);
    EXPECT_GT(inkCounts[0], 0);
    EXPECT_EQ(inkCounts[1], 0);
}

// ---- Pictures ---------------------------------------------------------------------------------------

TEST_F(PickerTest, TheYoungHorsePickerLooksAsBefore) {
    std::vector<uint16_t> ids = IdList(30, kYoungHorseListEnd);
    PickerOptions o;
    o.flags = kPickerClose | kPickerConfirm;
    o.maxMarks = 3;
    const test_support::BusyGround ground;
    YoungHorsePickerPanel screen;
    screen.Build(ids.data(), o, 30, 0, nullptr);
    MarkAndHover(screen, 2, 2);
    ExpectGolden("picker_young_horses");
    screen.Hide();
}

// The list's ground carries its three inks: the marked row's red and the plain rows read at 3:1
// (the layout check finds nothing faint) beside a stallion greyed for its full book.
TEST_F(PickerTest, TheMatingViewReadsItsMarkedPlainAndFullBookRows) {
    std::vector<uint16_t> ids = IdList(8, kStallionListEnd);
    SetStallionBookFullFlag(3, 1);
    PickerOptions o;
    o.flags = kPickerClose | kPickerConfirm;
    o.maxMarks = 1;
    const test_support::BusyGround ground;
    StallionListScreen screen;
    screen.Build(ids.data(), o, 8, 1, nullptr, 5);
    MarkAndHover(screen, 1, 4);
    ExpectGolden("picker_stallions_mating");
    EXPECT_EQ(test_support::FaintTexts(), "");
    screen.Hide();
}

TEST_F(PickerTest, TheJockeyPickerInColumnSetTwoLooksAsBefore) {
    std::vector<uint16_t> ids = IdList(60, kJockeyListEnd, 200);
    PickerOptions o;
    o.flags = kPickerClose;
    o.style = 1;
    const test_support::BusyGround ground;
    JockeyPickerPanel screen;
    screen.Build(ids.data(), o, 60, 2, nullptr);
    MoveTo(300, RowY(1));
    RunFor(300);
    ExpectGolden("picker_jockeys_status");
    screen.Hide();
}

// The player's own and partner rows stand out from the plain ones in an ink of their own, and
// that ink, the plain one and the marked row's red all read on the list's striped ground.
TEST_F(PickerTest, TheOwnerPickerReadsItsOwnMarkedAndPlainRows) {
    std::vector<uint16_t> ids = IdList(12, kOwnerListEnd, kOwnerPlayer - 4);   // the player and the partner among them
    PickerOptions o;
    o.flags = kPickerClose | kPickerConfirm;
    o.maxMarks = 1;
    const test_support::BusyGround ground;
    OwnerPickerPanel screen;
    screen.Build(ids.data(), o, 12, nullptr);
    MarkAndHover(screen, 3, 6);
    ExpectGolden("picker_owners");
    EXPECT_EQ(test_support::FaintTexts(), "");
    screen.Hide();
}

// The second column holds the ranch persons' names, and its header says so.
TEST_F(PickerTest, TheRanchPickerLooksAsBefore) {
    std::vector<uint16_t> ids = IdList(30, kRanchListEnd);
    PickerOptions o;
    o.flags = kPickerClose;
    o.style = 1;
    const test_support::BusyGround ground;
    RanchPickerPanel screen;
    screen.Build(ids.data(), o, 30, nullptr);
    MoveTo(300, RowY(1));
    RunFor(300);
    ExpectGolden("picker_ranches");
    screen.Hide();
}

TEST_F(PickerTest, TheRacehorseListOnItsNextRacePageLooksAsBefore) {
    std::vector<uint16_t> ids = IdList(30, kRacehorseListEnd);
    // A few horses in training: resting with an injury, resting for weeks, and one with a plan.
    for (uint32_t i = 0; i < 6; ++i) SetHorseInTraining(i, 1);
    for (uint32_t i : {1u, 2u}) SetHorsePlace(i, 1);
    SetHorseRestReason(1, 3);
    SetHorseRestWeeks(2, 6);
    for (uint32_t c = 0x1000; c < 0xC000 && !IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(3))); ++c)
        SetHorseNextRace(3, c, 1);
    PickerOptions o;
    o.flags = kPickerClose;
    const test_support::BusyGround ground;
    RacehorseListScreen screen;
    screen.Build(ids.data(), o, 30, 0, nullptr);
    ClickAt(689 + 28 + 10, kListY + 20, 20);   // page 2: the next race, sire and line
    MoveTo(300, RowY(4), 200);
    RunFor(400);
    EXPECT_EQ(screen.list->page, 1);
    ExpectGolden("picker_racehorses_next_race");
    screen.Hide();
}

// ---- The horse list --------------------------------------------------------------------------------------

int32_t Position(const std::vector<uint16_t>& ids, uint16_t id) {
    return static_cast<int32_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

TEST_F(PickerTest, TheHorseListShowsHorsesBeforeTheirStablesAndSortsByTheirKeys) {
    std::vector<uint16_t> ids = IdList(12, 10000, 100);
    SetHorseAgeCode(100, 1);
    SetHorseSex(100, 1);
    SetHorseAgeCode(101, 2);
    SetHorseClass(101, 3);
    SetHorseClassEarnings(101, 500);
    HorseListView list(0, ids.data(), 12, 1, -1, 0, nullptr);
    EXPECT_EQ(list.SortKey(1, Position(ids, 100)), 13);
    EXPECT_EQ(list.SortKey(2, Position(ids, 101)), 197108);
    int32_t fit = 0;
    EXPECT_STREQ(list.CellText(5, 0, &fit), "入  厩  前");
    EXPECT_STREQ(list.CellText(3, 0, &fit), "－－－－－－－－");
    EXPECT_STREQ(list.CellText(0, Position(ids, 101), &fit), HorseProvisionalName(101));
    // A fresh list stands sorted by class, the higher first; the next-race column moves nothing.
    for (int32_t i = 0; i + 1 < 12; ++i) ASSERT_GE(list.SortKey(2, i), list.SortKey(2, i + 1));
    const std::vector<uint16_t> byClass = ids;
    list.ClickHeader(5);
    EXPECT_EQ(ids, byClass);
    list.ClosePanel();
}

TEST_F(PickerTest, AHorsePickedInItsScreenComesBackAndClosingTheScreenKeepsTheList) {
    std::vector<uint16_t> ids = IdList(12, 10000, 100);
    PickerOptions o;
    o.style = 1;
    int32_t pagedOver = 0;
    script_.spy = [&](InfoRequest& r) {
        pagedOver = r.count;
        return RunStep(r.position, r.ids, r.flags, r.markMax, r.check);
    };
    // The screen opened on row 1 is closed (10): the list comes back as it was left; the screen
    // opened on row 2 marks its horse.
    g_Steps.push_back({{}, {}, kInfoLeft, [this] { Click(300, RowY(2), 300); }});
    g_Steps.push_back({{}, {2}, kInfoClosed, nullptr});
    Click(300, RowY(1), 200);
    const std::vector<uint16_t> shown = [&] {
        HorseListView probe(0, ids.data(), 12, 1, -1, 0, nullptr);   // the order the list will show
        probe.ClosePanel();
        return ids;
    }();
    EXPECT_EQ(PickHorseFromList(ids.data(), 0, &o, 0, nullptr, nullptr, nullptr, nullptr), shown[2]);
    EXPECT_EQ(g_OpenedAt, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(pagedOver, 12);   // the list's own length, not a fixed ten
    EXPECT_TRUE(o.flags & kPickerReopen);
    EXPECT_EQ(HorseListView::keptState.sortColumn, 2);
    EXPECT_EQ(ids, shown);
}

// The year end's lists name their columns over the rows; shown alone, each on a clean screen.
void ExpectSelectionGolden(PickerTest& t, ListKind kind, uint32_t n, const char* golden) {
    std::vector<uint16_t> ids = PickerTest::IdList(n, ListEnd(kind));
    bool taken = false;
    const uint64_t at = t.Now() + 1000;
    t.platform_->input.beforePoll = [&] {
        if (taken || t.Now() < at) return;
        taken = true;
        t.ExpectGolden(golden);
    };
    t.ClickAt(400, 60, 100);          // the secretary's word
    t.ClickAt(300, 300, 1500, 60, true);
    WindowDialogue().ShowList(ListRequest{kind, ids.data(), nullptr});
    t.platform_->input.beforePoll = nullptr;
    EXPECT_TRUE(taken);
}

TEST_F(PickerTest, ThePensionedStallionsListNamesItsColumns) {
    ExpectSelectionGolden(*this, ListKind::PensionedStallions, 12, "selection_pensioned_stallions");
}

TEST_F(PickerTest, TheRetiringRacehorsesListNamesItsColumns) {
    ExpectSelectionGolden(*this, ListKind::RetiringRacehorses, 4, "selection_retiring_racehorses");
}

}  // namespace


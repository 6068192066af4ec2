// The data tables page: one ten-row ranking of a hidden quality, a new one every two weeks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/font.h"
#include "framework/merge_sort.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "magazine/magazine_data_tables.h"
#include "magazine/magazine_rankings.h"
#include "magazine/magazine_sections.h"
#include "magazine/page_drawing.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace md = magazine_draw;

namespace {

// Picks one ranking from the week of the year and draws it as a ten-row table. The week becomes an
// index into kTables, and the index range decides which kind of entity is queried. TopTenOf scores
// and sorts the ids, then DrawTable draws the header and calls a row lambda for each id to fill
// the remaining cells. Table order and index ranges therefore have to agree. Nothing is kept
// between builds: each one queries and sorts again.
constexpr uint16_t kDataBand = 24119;
constexpr uint16_t kDataFrame = 18803;
constexpr uint16_t kDataInk = 14608;

using Score = uint32_t (*)(uint32_t id);

// The functions from here to TrainerConditioning share the Score signature, so kTables can hold
// them beside plain getters. Each adds two readings of one id without weighting: 3 and 5 score 8
// and tie with 4 and 4.
uint32_t JockeyBigRace(uint32_t j) {
    return static_cast<uint32_t>(HasJockeySpecialSkill05(j) + HasJockeySpecialSkill04(j));
}
uint32_t JockeySurprise(uint32_t j) {
    return static_cast<uint32_t>(HasJockeySpecialSkill08(j) + HasJockeySpecialSkill06(j));
}
uint32_t JockeyPower(uint32_t j) { return static_cast<uint32_t>(HasJockeySpecialSkill11(j) + HasJockeySpecialSkill07(j)); }
uint32_t HorseTemper(uint32_t h) { return GetHorseTemper1(h) + GetHorseTemper2(h); }
uint32_t HorseHealth(uint32_t h) { return GetHorseHealth1(h) + GetHorseHealth2(h); }
uint32_t HorseFlexibility(uint32_t h) { return GetHorseFlexibility1(h) + GetHorseFlexibility2(h); }
uint32_t HorseGuts(uint32_t h) { return GetHorseGuts1(h) + GetHorseGuts2(h); }
// The four Young functions serve two groups of tables, yearlings and foals; the flags given to the
// query separate the ages, not the score.
uint32_t YoungTemper(uint32_t y) { return GetYoungHorseTemper1(y) + GetYoungHorseTemper2(y); }
uint32_t YoungHealth(uint32_t y) { return GetYoungHorseHealth1(y) + GetYoungHorseHealth2(y); }
uint32_t YoungFlexibility(uint32_t y) { return GetYoungHorseFlexibility1(y) + GetYoungHorseFlexibility2(y); }
uint32_t YoungGuts(uint32_t y) { return GetYoungHorseGuts1(y) + GetYoungHorseGuts2(y); }
uint32_t MareTemper(uint32_t m) { return GetBroodmareTemper1(m) + GetBroodmareTemper2(m); }
uint32_t MareHealth(uint32_t m) { return GetBroodmareHealth1(m) + GetBroodmareHealth2(m); }
uint32_t MareFlexibility(uint32_t m) { return GetBroodmareFlexibility1(m) + GetBroodmareFlexibility2(m); }
uint32_t MareGuts(uint32_t m) { return GetBroodmareGuts1(m) + GetBroodmareGuts2(m); }
uint32_t TrainerEye(uint32_t t) { return GetTrainerJudgement(t) + GetTrainerJudgement2(t); }
uint32_t TrainerConditioning(uint32_t t) { return GetTrainerConditioning(t) + GetTrainerConditioning2(t); }

// One ranking: the heading shown above it and the function that turns an id into its sort key. The
// score must accept ids of the kind that the table's index range queries.
struct TableKind {
    const char* title;
    Score score;
};
// Position is the key. BuildDataTablesPage takes 0-6 as jockeys, 7-10 as racehorses, 11-14 as
// yearlings, 15-18 as broodmares, 19-20 as trainers and 21-25 as foals. Moving a row across one of
// those limits would pass one kind's ids to another kind's score function.
const TableKind kTables[kDataTableCount] = {
    {"騎手「逃げランキング」", GetJockeyFrontSkillGrade},
    {"騎手「逃げランキング」", GetJockeyFrontSkillGrade},
    {"騎手「先行差しランキング」", GetJockeyStalkSkillGrade},
    {"騎手「追込ランキング」", GetJockeyDeepCloseSkillGrade},
    {"騎手「大レースランキング」", JockeyBigRace},
    {"騎手「意外性ランキング」", JockeySurprise},
    {"騎手「パワーランキング」", JockeyPower},
    {"競走馬「気性ランキング」", HorseTemper},
    {"競走馬「健康ランキング」", HorseHealth},
    {"競走馬「柔軟性ランキング」", HorseFlexibility},
    {"競走馬「根性ランキング」", HorseGuts},
    {"１歳馬「気性ランキング」", YoungTemper},
    {"１歳馬「健康ランキング」", YoungHealth},
    {"１歳馬「柔軟性ランキング」", YoungFlexibility},
    {"１歳馬「根性ランキング」", YoungGuts},
    {"繁殖牝馬「気性ランキング」", MareTemper},
    {"繁殖牝馬「健康ランキング」", MareHealth},
    {"繁殖牝馬「柔軟性ランキング」", MareFlexibility},
    {"繁殖牝馬「根性ランキング」", MareGuts},
    {"調教師「相馬眼ランキング」", TrainerEye},
    {"調教師「調整ランキング」", TrainerConditioning},
    {"０歳馬「気性ランキング」", YoungTemper},
    {"０歳馬「健康ランキング」", YoungHealth},
    {"０歳馬「柔軟性ランキング」", YoungFlexibility},
    {"０歳馬「根性ランキング」", YoungGuts},
    {"０歳馬「評判ランキング」", GetYoungHorsePopularity},
};

// Every entity of a kind, keyed by the table's score and sorted largest first (equal keys in id
// order); at most the first ten are kept.
std::vector<uint16_t> TopTenOf(uint32_t (*query)(uint32_t, uint16_t*), uint32_t flags, uint32_t tableSize,
                               Score score) {
    // The query gets a bare pointer and no length, so the buffer is sized from the whole table
    // beforehand, with one slot to spare.
    std::vector<uint16_t> ids(tableSize + 1);
    // Limits the count to the table size, so the scoring and the sort below stay within what the
    // query could fill.
    const uint32_t n = std::min(query(flags, ids.data()), tableSize);
    std::vector<uint32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = score(ids[i]);
    // Keys and ids are parallel arrays and move together, which keeps each score beside its id.
    MergeSortArrays<uint32_t, uint16_t, uint8_t>(keys.data(), ids.data(), nullptr, static_cast<int32_t>(n), 0,
                                                 CompareKeys, 0);
    // With fewer than ten entities the list is simply shorter; the frame still has room for ten
    // rows and the rest stay empty.
    ids.resize(std::min<uint32_t>(n, 10));
    return ids;
}


// The header and the rows' frame, then each row's rank; the row contents are the caller's.
struct RowsLayout {
    // Holds columnCount titles.
    const char* const* columns;
    // Holds columnCount - 1 inner boundaries, in coordinates 136 to the right of the page's own:
    // 196 means page x 60.
    const int32_t* boundaries;
    int32_t columnCount;
};

// The index is used unchecked, so it must be below kDataTableCount. The callback receives the id
// and the text line's y, and is called once for each id in ranking order while the small font and
// data ink are selected. Both are put back after the last row.
template <typename Row>
void DrawTable(Panel& page, int32_t top, uint32_t index, const RowsLayout& layout, const std::vector<uint16_t>& ids,
               Row row) {
    DrawDataTableHeader(top, 10, layout.columnCount, kTables[index].title, layout.columns, layout.boundaries);
    SelectFont(md::kSmallFont);
    md::Ink(page, kDataInk);
    for (size_t k = 0; k < ids.size(); ++k) {
        // The first row's text is at top + 44 and its rule at top + 40, right under the header
        // band. The tenth is at top + 224, inside the frame that ends at top + 240.
        const int32_t y = top + 44 + 20 * static_cast<int32_t>(k);
        md::Rule(page, 28, y - 4, 459, y - 4, kDataFrame);
        md::Text(page, 32, y, "%y位", static_cast<int32_t>(k) + 1);
        row(ids[k], y);
    }
    SelectDefaultFont();
    md::Ink(page, kTextInk);
}

// A slot with no horse is left blank. The two names start at x 232 and 348.
void LeadingHorseNames(Panel& page, int32_t y, const uint16_t horses[2]) {
    for (int32_t s = 0; s < 2; ++s)
        if (horses[s] < kRacehorseNone) DrawPlainText(page, 232 + 116 * s, y, GetHorseName(horses[s], 0), 18);
}

const char* const kHorseColumns[] = {"順位", "馬名", "獲得賞金", "父馬", "所有者"};
const char* const kYoungColumns[] = {"順位", "馬名", "評価額", "父馬", "所有者"};
const char* const kMareColumns[] = {"順位", "馬名", "評価額", "父馬", "繋養牧場"};
const char* const kJockeyColumns[] = {"順位", "騎手", "通算勝利", "主な騎乗馬"};
const char* const kTrainerColumns[] = {"順位", "調教師", "本年勝利", "主な管理馬"};
// Three boundaries for four columns. Less 136 they fall at x 60, 176 and 228, so the cell
// positions written in DrawPeopleTable depend on them.
const int32_t kPeopleBoundaries[] = {196, 312, 364};
// On the page these are x 60, 176, 232 and 348; the row lambdas start their cells 4 pixels further
// right, at 64, 180, 236 and 352.
const int32_t kHorseBoundaries[] = {196, 312, 368, 484};

void DrawPeopleTable(int32_t top, uint32_t index, bool jockeys) {
    Panel* page = md::Surface();
    if (page == nullptr) return;
    const std::vector<uint16_t> ids =
        jockeys ? TopTenOf(FindJockeysNoFilter, kFindDetailedHome, kJockeyCount, kTables[index].score)
                : TopTenOf(FindTrainersNoFilter, kFindDetailedHome, kTrainerCount, kTables[index].score);
    // Ten rows are enough because TopTenOf never returns more than ten ids.
    uint16_t horses[10][2];
    FillLeadingHorses(jockeys ? LeaderKind::Jockey : LeaderKind::Trainer, static_cast<uint32_t>(ids.size()), ids.data(),
                      horses, nullptr);
    const RowsLayout layout{jockeys ? kJockeyColumns : kTrainerColumns, kPeopleBoundaries, 4};
    // Counts the lambda's calls so that horses[k] belongs to ids[k]. This holds only while
    // DrawTable visits the rows once each and in order.
    size_t k = 0;
    DrawTable(*page, top, index, layout, ids, [&](uint16_t id, int32_t y) {
        DrawPlainText(*page, 64, y, jockeys ? GetJockeyFullName(id) : GetTrainerFullName(id), 18);
        md::Text(*page, 184, y, "%4d勝", jockeys ? GetJockeyWins(id) : GetTrainerFinishes(id, 0));
        LeadingHorseNames(*page, y, horses[k++]);
    });
}

}  // namespace

// Week 7 gives table 3. Anything above 51 is treated as 51 and gives 25, the last table, so the
// result can always index kTables.
int32_t DataTableIndexOfWeek(uint32_t weekOfYear) { return static_cast<int32_t>(std::min<uint32_t>(weekOfYear, 51) / 2); }

void DrawDataTableHeader(int32_t top, int32_t rows, int32_t columnCount, const char* title,
                         const char* const* columnTitles, const int32_t* boundaries) {
    Panel* page = md::Surface();
    if (page == nullptr) return;
    md::Band(*page, 28, top, 432, 40, kDataBand);
    md::Ink(*page, md::kWhite);
    SelectDefaultFont();
    // Centres the title by its byte length at 8 pixels a byte: 24 bytes start at (424 - 192) / 2 +
    // 32 = 148.
    page->DrawTextAt((424 - 8 * static_cast<int32_t>(std::strlen(title))) / 2 + 32, top + 4, title);
    SelectFont(md::kSmallFont);
    for (int32_t c = 0; c < columnCount; ++c) {
        // The outer edges 164 and 596 are the band's own edges, 28 and 460, in the shifted
        // coordinates of the boundaries.
        const int32_t left = c == 0 ? 164 : boundaries[c - 1];
        const int32_t right = c + 1 == columnCount ? 596 : boundaries[c];
        const int32_t length = static_cast<int32_t>(std::strlen(columnTitles[c]));
        // Three pixels a byte is half the width of small-font text. A 4-byte title in a first
        // column ending at 196 starts at 180 - 12 - 136 = 32.
        page->DrawTextAt((left + right) / 2 - 3 * length - 136, top + 24, columnTitles[c]);
    }
    SelectDefaultFont();
    md::Frame(*page, 28, top, 432, 20 * rows + 40, kDataFrame);
    // Only the inner boundaries get a separator, since the frame closes the last column. The lines
    // start below the header band.
    for (int32_t c = 0; c + 1 < columnCount; ++c)
        md::Rule(*page, boundaries[c] - 136, top + 40, boundaries[c] - 136, top + 20 * rows + 39, kDataFrame);
    md::Ink(*page, kTextInk);
}

void DrawJockeyDataTable(int32_t top, uint32_t index) { DrawPeopleTable(top, index, true); }
void DrawTrainerDataTable(int32_t top, uint32_t index) { DrawPeopleTable(top, index, false); }

void DrawHorseDataTable(int32_t top, uint32_t index) {
    Panel* page = md::Surface();
    if (page == nullptr) return;
    const std::vector<uint16_t> ids = TopTenOf(FindRacehorsesNoFilter, kFindDetailedHome, kRacehorseNone,
                                               kTables[index].score);
    md::MoneyColumn prizes;
    // All amounts are added before the first one is drawn. Adding them inside the row lambda would
    // draw the upper rows before the column had seen the lower ones.
    for (uint16_t h : ids) prizes.Add(SumHorsePlacePoints(h));
    DrawTable(*page, top, index, RowsLayout{kHorseColumns, kHorseBoundaries, 5}, ids, [&](uint16_t h, int32_t y) {
        DrawPlainText(*page, 64, y, GetHorseName(h, 0), 18);
        prizes.Draw(*page, 180, y, SumHorsePlacePoints(h));
        const uint32_t sire = GetHorseSire(h);
        if (sire < kStallionNone) DrawPlainText(*page, 236, y, GetStallionName(sire), 18);
        DrawPlainText(*page, 352, y, md::OwnerLabel(GetHorseOwner(h)), 18);
    });
}

namespace {

// Here y0 is a young horse's id, while y is the pixel line of its row.
void DrawYoungTable(int32_t top, uint32_t index, uint32_t flags) {
    Panel* page = md::Surface();
    if (page == nullptr) return;
    const std::vector<uint16_t> ids = TopTenOf(FindYoungHorsesNoFilter, flags, kYoungHorseNone, kTables[index].score);
    md::MoneyColumn values;
    for (uint16_t y0 : ids) values.Add(GetYoungHorseValue(y0));
    DrawTable(*page, top, index, RowsLayout{kYoungColumns, kHorseBoundaries, 5}, ids, [&](uint16_t y0, int32_t y) {
        DrawPlainText(*page, 64, y, GetYoungHorseDisplayName(y0), 18);
        values.Draw(*page, 180, y, GetYoungHorseValue(y0));
        const uint32_t sire = GetYoungHorseSire(y0);
        if (sire < kStallionNone) DrawPlainText(*page, 236, y, GetStallionName(sire), 18);
        DrawPlainText(*page, 352, y, md::OwnerLabel(GetYoungHorseOwner(y0)), 18);
    });
}

}  // namespace

// The flags of yearlings and foals share the top bit and differ in the bit that selects the age
// group.
void DrawYearlingDataTable(int32_t top, uint32_t index) { DrawYoungTable(top, index, 0x82000000); }
void DrawFoalDataTable(int32_t top, uint32_t index) { DrawYoungTable(top, index, 0x84000000); }

void DrawBroodmareDataTable(int32_t top, uint32_t index) {
    Panel* page = md::Surface();
    if (page == nullptr) return;
    const std::vector<uint16_t> ids = TopTenOf(FindBroodmaresNoFilter, kFindDetailedTable, kBroodmareNone,
                                               kTables[index].score);
    md::MoneyColumn values;
    for (uint16_t m : ids) values.Add(GetBroodmareValue(m));
    DrawTable(*page, top, index, RowsLayout{kMareColumns, kHorseBoundaries, 5}, ids, [&](uint16_t m, int32_t y) {
        DrawPlainText(*page, 64, y, GetBroodmareName(m), 18);
        values.Draw(*page, 180, y, GetBroodmareValue(m));
        DrawPlainText(*page, 236, y, GetBroodmareSireName(m), 18);
        const uint32_t ranch = GetBroodmareRanch(m);
        // Out-of-range ranch ids get dashes, unlike a missing sire in the other tables, which
        // leaves its cell blank.
        if (ranch < kRanchCount)
            DrawPlainText(*page, 352, y, GetRanchFullNameShort(ranch), 18);
        else
            page->DrawTextAt(352, y, "－－－");
    });
}

int32_t BuildDataTablesPage() {
    Panel* page = md::Surface();
    if (page == nullptr) return 408;
    const int32_t top = 4;
    const uint32_t w = GetWeekOfYear();
    DrawPictureAt(287, 8, top, kRasterCopyNonZero, *page);
    // Register 0 holds the week counted from 1 and has to be set before the messages below are
    // fetched.
    SetMsgRegister(static_cast<int32_t>(w + 1), 0);
    SelectDefaultFont();
    md::Ink(*page, kDataInk);
    page->DrawTextAt(16, top + 32, GetMessageText(22026));
    // The text stays on the page: the surface is 488 wide.
    WritePageText(*page, Rect{16, top + 56, 456, 60}, GetMessageText(22033), kDataInk, 16, md::kSmallFont);
    md::Frame(*page, 8, top + 27, 472, 85, kDataFrame);
    md::Ink(*page, kTextInk);
    const uint32_t i = static_cast<uint32_t>(DataTableIndexOfWeek(w));
    const int32_t tableTop = top + 120;
    // These limits mirror the grouping of kTables and must change together with it.
    if (i <= 6)
        DrawJockeyDataTable(tableTop, i);
    else if (i <= 10)
        DrawHorseDataTable(tableTop, i);
    else if (i <= 14)
        DrawYearlingDataTable(tableTop, i);
    else if (i <= 18)
        DrawBroodmareDataTable(tableTop, i);
    else if (i <= 20)
        DrawTrainerDataTable(tableTop, i);
    else
        DrawFoalDataTable(tableTop, i);
    return 408;
}

// Checks the range itself, whereas the drawers rely on DataTableIndexOfWeek for a valid index.
const char* DataTableTitle(uint32_t index) { return index < kDataTableCount ? kTables[index].title : ""; }

// The magazine's table pages: the season's race calendar, the four horse lists, the prize-money
// top tens, the owners, breeders, sires, jockeys and trainers, and the sire-line shares.
#include <algorithm>
#include <cstring>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/font.h"
#include "framework/merge_sort.h"
#include "framework/text_format.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "magazine/magazine_rankings.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_tables.h"
#include "magazine/page_drawing.h"
#include "gamekit/buttons.h"
#include "framework/raster.h"

namespace md = magazine_draw;

namespace {

// The heading band is deep enough for its white headings to read (above 6:1).
constexpr uint16_t kTableBand = 9617;
constexpr uint16_t kTableFrame = 11731;
constexpr uint16_t kTableInk = 8560;

void Title(Panel& page, int32_t picture) { DrawPictureAt(picture, 8, 4, kRasterCopyNonZero, page); }


// A leading horse's name when there is one.
void LeadingHorse(Panel& page, int32_t x, int32_t y, uint16_t horse) {
    // An id of kRacehorseNone or above leaves the cell blank; the 18 bounds the width so a long
    // name stays in its column.
    if (horse < kRacehorseNone) DrawPlainText(page, x, y, GetHorseName(horse, 0), 18);
}

// Ranks are stored from zero, so a stored 0 prints as first place.
void Rank(Panel& page, int32_t x, int32_t y, uint32_t rank) { md::Text(page, x, y, "%y位", rank + 1); }

}  // namespace

// ---- The table frame ----------------------------------------------------------------------------------

void DrawTableFrame(Panel& page, const TableFrame& t, int32_t rows) {
    // The band goes down before the white text that sits on it. The title stands at top + 4 and
    // the column titles 16 above the header's lower edge, so a 40-pixel header has room for both
    // lines, while a 20-pixel header puts both at top + 4 and must come with a null title.
    md::Band(page, t.x, t.top, t.width, t.headerHeight, t.band);
    md::Ink(page, md::kWhite);
    if (t.title != nullptr) page.DrawTextAt(t.titleX, t.top + 4, t.title);
    SelectFont(md::kSmallFont);
    for (int32_t c = 0; c < t.columnCount; ++c)
        page.DrawTextAt(t.columnX[c], t.top + t.headerHeight - 16, t.columns[c]);
    // Header and rows together: ten rows under a 40-pixel header make 240. Row text has to follow
    // the same 20-pixel step to stay between the rules.
    const int32_t height = 20 * rows + t.headerHeight;
    md::Frame(page, t.x, t.top, t.width, height, t.frame);
    for (int32_t s = 0; s < t.separatorCount; ++s)
        md::Rule(page, t.separators[s], t.top + t.headerHeight, t.separators[s], t.top + height - 1, t.frame);
    // The rule lies on a row's upper edge, so the first one also closes off the header. The last
    // row's lower edge is the frame itself.
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t y = t.top + t.headerHeight + 20 * k;
        md::Rule(page, t.x, y, t.x + t.width - 1, y, t.frame);
    }
    // Set last because the band text needed white. Callers draw their cells straight afterwards
    // and rely on this ink and the small font still being selected.
    md::Ink(page, t.ink);
}

// Undoes the font and ink that DrawTableFrame leaves behind. Each table calls it after its last
// row, so whatever is drawn next does not inherit the small font or the table's ink.
void EndTable(Panel& page) {
    SelectDefaultFont();
    md::Ink(page, kTextInk);
}

// ---- Page 4: the race calendar ------------------------------------------------------------------------

uint32_t CalendarRaceWinner(uint16_t code) {
    // Only a race of a week already past has a winner to name, whatever the stored result holds.
    const uint32_t winner = GetResultRunner(code, 0, 0);
    return winner < kRacehorseNone && IsRaceCodeBeforeWeek(code, -1) ? winner : kRacehorseNone;
}

// Finds the plan's races, puts them in calendar order and draws one row for each. The races are
// looked up again on each build; no computed-page flag is involved, unlike on the ranking pages.
int32_t BuildRaceCalendarPage() {
    Panel* page = md::Surface();
    if (page == nullptr) return 0;
    Title(*page, 267);
    // This call, with a null buffer, only counts, to size the buffer for the second call.
    const uint32_t listed = FindPlanRaces(0x8E000000, nullptr, nullptr);
    // The extra element keeps the vector from being empty, so data() is a real pointer even when
    // no race is listed. A null there would look like the counting call.
    std::vector<uint16_t> codes(listed + 1);
    // The smaller of the two counts is used, so the loops below stay within the entries the first
    // count made room for.
    const uint32_t n = std::min(FindPlanRaces(0x8E000000, nullptr, codes.data()), listed);
    std::vector<uint32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t c = codes[i];
        // Packs the date into one number that sorts by week, then day, then race type. Period 2,
        // week 1, day 1, type 5 gives (2 * 4 + 1) * 0x1000000 + 0x10000 + 5 = 0x09010005. The
        // order holds as long as the type fits in 16 bits and the day in 8.
        keys[i] = (GetCodePeriod(c) * 4 + GetCodeWeek(c)) * 0x1000000u + GetCodeDay(c) * 0x10000u + GetCodeType(c);
    }
    // The codes are moved along with their keys, so from here on codes[k] is the race of row k and
    // the keys are no longer needed.
    MergeSortArrays<uint32_t, uint16_t, uint8_t>(keys.data(), codes.data(), nullptr, static_cast<int32_t>(n), 1,
                                                 CompareKeys, 0);
    static const char* const kColumns[] = {"月週", "競馬場", "レース", "格", "コース", "賞金", "優勝馬"};
    static const int32_t kColumnX[] = {36, 68, 136, 208, 236, 292, 372};
    static const int32_t kSeparators[] = {64, 104, 200, 232, 276, 332};
    // The header is 20 pixels with column titles alone, so the title is null and its x of 0 has no
    // effect.
    const TableFrame frame{32, 48, 416, 20, kTableBand, 11885, 8713, nullptr, 0, kColumns, kColumnX, 7, kSeparators, 6};
    const int32_t rows = static_cast<int32_t>(n);
    DrawTableFrame(*page, frame, rows);
    md::MoneyColumn prizes;
    // Every prize is added before the first one is drawn, so the column knows the full set of
    // amounts by then. The drawing loop must pass the same values.
    for (int32_t k = 0; k < rows; ++k) prizes.Add(GetRacePrize(GetRaceIndexFromCode(codes[static_cast<size_t>(k)]), 0));
    for (int32_t k = 0; k < rows; ++k) {
        const uint16_t code = codes[static_cast<size_t>(k)];
        const uint16_t race = GetRaceIndexFromCode(code);
        // The first text line is the table's top 48, plus the 20-pixel header, plus 4 pixels of
        // inset. Row 3 is therefore at 132.
        const int32_t y = 72 + 20 * k;
        uint32_t month = 0, week = 0;
        WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
        // Month and week come back counted from zero: month 3, week 0 is printed as 4/1.
        md::Text(*page, 36, y, "%2d/%d", month + 1, week + 1);
        // A racecourse of more than three characters is narrowed to stay in its column.
        DrawPlainText(*page, 72, y, GetTrackName(GetRaceRacecourse(race)), 6);
        DrawPlainText(*page, 112, y, GetRaceName(race), 14);
        md::Text(*page, 204, y, "%s", GetRaceClassShortName(race));
        md::Text(*page, 236, y, "%s%4d", GetSurfaceShortName(static_cast<int32_t>(GetRaceSurface(race))),
             GetRaceDistance(race));
        prizes.Draw(*page, 280, y, GetRacePrize(race, 0));
        const uint32_t winner = CalendarRaceWinner(code);
        if (winner < kRacehorseNone)
            DrawPlainText(*page, 336, y, GetHorseName(winner, 0), 18);
        else
            page->DrawTextAt(336, y, "－－－");
    }
    EndTable(*page);
    // The table ends at 48 + 20 + 20 * rows, and the other 16 pixels are the space below it.
    // Thirty races give a page height of 684.
    return 20 * rows + 84;
}

// ---- Pages 6-9: the horse lists --------------------------------------------------------------------------

int32_t DrawHorseListTable(int32_t top, int32_t n, const uint16_t* ids) {
    // An empty list draws nothing at all, not even the header, and uses no height.
    Panel* page = md::Surface();
    if (page == nullptr || n <= 0) return 0;
    static const char* const kColumns[] = {"馬名", "齢性", "本賞金", "前走", "次走"};
    static const int32_t kColumnX[] = {76, 152, 188, 276, 392};
    static const int32_t kSeparators[] = {148, 180, 232, 340};
    const TableFrame frame{32, top, 424, 20, kTableBand, 11890, 8718, nullptr, 0, kColumns, kColumnX, 5, kSeparators, 4};
    DrawTableFrame(*page, frame, n);
    // Earnings are gathered first with the same id check as the drawing loop, so both passes cover
    // the same horses.
    md::MoneyColumn earnings;
    for (int32_t k = 0; k < n; ++k)
        if (ids[k] < kRacehorseNone) earnings.Add(GetHorseClassEarnings(ids[k]));
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t h = ids[k];
        // A skipped id leaves its row empty; the later rows keep their places because the frame
        // was already ruled for n rows.
        if (h >= kRacehorseNone) continue;
        const int32_t y = top + 24 + 20 * k;
        DrawPlainText(*page, 36, y, GetHorseName(h, 0), 18);
        md::Text(*page, 152, y, "%y%s", GetHorseAge(h), GetHorseSexName(h));
        earnings.Draw(*page, 184, y, GetHorseClassEarnings(h));
        const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(h));
        if (IsRaceCodeSet(last)) {
            DrawPlainText(*page, 240, y, GetRaceName(GetRaceIndexFromCode(last)), 14);
            // The third argument is the horse's age now less the age in the race code: a horse of
            // 4 whose last race was coded for age 3 passes 1. The runner's position is counted
            // from zero, hence the + 1 for the printed placing.
            md::Text(*page, 324, y, "%y", FindResultRunner(last, h, GetHorseAge(h) - GetCodeAge(last)) + 1);
        } else {
            page->DrawTextAt(240, y, "－－－－");
        }
        // The next race is tested with IsRaceCodeValid, where the last race above uses
        // IsRaceCodeSet. A code that fails gets dashes in place of the name, and no date.
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
        if (IsRaceCodeValid(next)) {
            uint16_t race = kRaceNone;
            uint32_t month = 0, week = 0;
            DecodeRaceCodeCalendar(next, &race, &month, &week);
            DrawPlainText(*page, 368, y, GetRaceName(GetRaceIndexFromCode(next)), 14);
            md::Text(*page, 344, y, "%2d/%d", month + 1, week + 1);
        } else {
            page->DrawTextAt(368, y, "－－－－");
        }
    }
    EndTable(*page);
    // Header 20, rows, and 16 pixels of space before whatever follows.
    return 20 * n + 36;
}

// Serves four pages through one index into parallel arrays, so the order of pictures, sections and
// lists must agree. List 2 is page 8, with picture 5815 and the three-year-old fillies. The range
// check has to come before any of those lookups.
int32_t BuildHorseListPage(int32_t list) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr || list < 0 || list > 3) return 0;
    static constexpr int32_t kPictures[4] = {268, 5814, 5815, 5816};
    static constexpr uint32_t kSections[4] = {kSectionOpenHorses, kSectionColts3, kSectionFillies3,
                                              kSectionTwoYearOlds};
    Title(*page, kPictures[list]);
    // The section is computed when the page is first built; later builds go straight to the stored
    // list.
    if (!IsPageComputed(static_cast<uint32_t>(6 + list))) {
        ComputeMagazineSection(*data, kSections[list]);
        SetPageComputed(static_cast<uint32_t>(6 + list));
    }
    const RankingList* lists[4] = {&data->openHorses, &data->colts3, &data->fillies3, &data->twoYearOlds};
    const RankingList& l = *lists[list];
    // At most 50 rows are drawn. The 44 above the table is counted in the page height, so an empty
    // list returns 44 and a full one 44 + 1036 = 1080.
    return 44 + DrawHorseListTable(44, std::min<int32_t>(l.count, 50), l.ids);
}

// ---- Page 10: prize money ----------------------------------------------------------------------------------

int32_t DrawPrizeTopTen(int32_t top, const TopTen& block, const char* title) {
    // Draws one block of the prize page. With no entries there is no table, but the 16 pixels of
    // spacing are still returned, so the caller's running position moves on slightly.
    Panel* page = md::Surface();
    const int32_t n = std::min<int32_t>(block.count, 10);
    if (page == nullptr || n == 0) return 16;
    char heading[64];
    FormatString(heading, sizeof heading, "%sランキング", title);
    static const char* const kColumns[] = {"順位", "馬名", "獲得賞金", "父馬", "所有者"};
    static const int32_t kColumnX[] = {36, 108, 184, 280, 388};
    static const int32_t kSeparators[] = {64, 180, 236, 352};
    // Centres the heading on x = 244, the middle of a 424-pixel table starting at 32. It counts 8
    // pixels for each byte, so half the width is 4 a byte: a heading of 14 bytes starts at 244 -
    // 56 = 188.
    const TableFrame frame{32, top, 424, 40, kTableBand, kTableFrame, kTableInk, heading,
                           244 - 4 * static_cast<int32_t>(std::strlen(heading)), kColumns, kColumnX, 5, kSeparators, 4};
    DrawTableFrame(*page, frame, n);
    md::MoneyColumn prizes;
    // The block supplies only ids and ranks; the amounts are read from the horses here and again
    // when drawn.
    for (int32_t k = 0; k < n; ++k)
        if (block.ids[k] < kRacehorseNone) prizes.Add(SumHorsePlacePoints(block.ids[k]));
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t h = block.ids[k];
        if (h >= kRacehorseNone) continue;
        const int32_t y = top + 44 + 20 * k;
        // The stored rank is printed, not the row number, so entries that share a rank can show
        // the same place.
        Rank(*page, 36, y, block.ranks[k]);
        DrawPlainText(*page, 68, y, GetHorseName(h, 0), 18);
        prizes.Draw(*page, 188, y, SumHorsePlacePoints(h));
        const uint32_t sire = GetHorseSire(h);
        // A horse without a known sire keeps its row, with this cell blank.
        if (sire < kStallionNone) DrawPlainText(*page, 240, y, GetStallionName(sire), 18);
        DrawPlainText(*page, 356, y, md::OwnerLabel(GetHorseOwner(h)), 16);
    }
    EndTable(*page);
    // Header 40, rows, and 16 pixels of space: a full block of ten takes 256.
    return 20 * n + 56;
}

int32_t BuildPrizeRankingPage() {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return 0;
    Title(*page, 272);
    if (!IsPageComputed(10)) {
        // Walks the section numbers from first to last, so the prize sections must stay
        // consecutive, with the overall one first and the dirt one last.
        for (uint32_t s = kSectionPrizeOverall; s <= kSectionPrizeDirt; ++s) ComputeMagazineSection(*data, s);
        SetPageComputed(10);
    }
    // Each block starts where the previous one ended. Four full blocks give 52 + 4 * 256 = 1076.
    int32_t y = 52;
    y += DrawPrizeTopTen(y, data->prizeOverall, "総合");
    y += DrawPrizeTopTen(y, data->prizeColts3, "３歳牡馬");
    y += DrawPrizeTopTen(y, data->prizeFillies3, "３歳牝馬");
    y += DrawPrizeTopTen(y, data->prizeDirt, "ダート");
    return y;
}

// ---- Pages 11 and 12: owners and breeders -------------------------------------------------------------------

namespace {

// One layout serves owners and breeders; the flag picks the picture, page number, section, table,
// titles and earnings source. The page number must match the section, since the computed flag is
// kept by page.
int32_t BuildPeopleRankingPage(bool owners) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return 0;
    Title(*page, owners ? 273 : 274);
    const uint32_t pageType = owners ? 11 : 12;
    if (!IsPageComputed(pageType)) {
        ComputeMagazineSection(*data, owners ? kSectionOwners : kSectionBreeders);
        SetPageComputed(pageType);
    }
    const RankedTable<50>& t = owners ? data->ownerRanking : data->breederRanking;
    const int32_t n = std::min<int32_t>(t.count, 50);
    static const char* const kOwnerColumns[] = {"順位", "馬主", "獲得賞金", "主な所有馬"};
    static const char* const kBreederColumns[] = {"順位", "生産者", "獲得賞金", "主な生産馬"};
    static const int32_t kOwnerX[] = {28, 94, 176, 312};
    static const int32_t kBreederX[] = {28, 96, 176, 312};
    static const int32_t kSeparators[] = {56, 172, 228};
    const TableFrame frame{24,         52, 436, 40, kTableBand, kTableFrame, kTableInk,
                           owners ? "馬主ランキング" : "生産者ランキング",
                           owners ? 184 : 176,
                           owners ? kOwnerColumns : kBreederColumns,
                           owners ? kOwnerX : kBreederX,
                           4,          kSeparators, 3};
    DrawTableFrame(*page, frame, n);
    // Returns -1 for an id outside the table in use, which both loops below treat as "leave this
    // row out". Zero is a real amount, so someone who earned nothing is still listed.
    auto earningsOf = [owners](uint32_t id) -> int64_t {
        if (owners) return id < kOwnerCount ? GetOwnerEarnings(id) : -1;
        return id < kRanchCount ? GetRanchPrize(id) : -1;
    };
    md::MoneyColumn earnings;
    for (int32_t k = 0; k < n; ++k)
        if (earningsOf(t.ids[k]) >= 0) earnings.Add(earningsOf(t.ids[k]));
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t id = t.ids[k];
        // Table top 52, header 40 and 4 pixels of inset.
        const int32_t y = 96 + 20 * k;
        if (earningsOf(id) < 0) continue;
        Rank(*page, 28, y, t.ranks[k]);
        // Names from other players' files stay inside their column.
        DrawPlainText(*page, 60, y, owners ? md::OwnerLabel(id) : GetRanchFullNameHalfWidth(id), 18);
        earnings.Draw(*page, 176, y, earningsOf(id));
        // Up to two horses are named side by side; either cell stays blank when its slot holds no
        // horse.
        LeadingHorse(*page, 232, y, t.horses[k][0]);
        LeadingHorse(*page, 348, y, t.horses[k][1]);
    }
    EndTable(*page);
    // Counts the 52 above the table, the 40-pixel header, the rows and 16 below, as this is the
    // height of the whole page.
    return 20 * n + 108;
}

}  // namespace

int32_t BuildOwnerRankingPage() { return BuildPeopleRankingPage(true); }
int32_t BuildBreederRankingPage() { return BuildPeopleRankingPage(false); }

// ---- Page 13: sires, jockeys and trainers -------------------------------------------------------------------

namespace {

// Gives the three tables of the page the same place, width and colours. The frame stores the
// pointers it is given and copies none of the arrays, so callers pass static ones. The title's x
// is up to the caller.
TableFrame LeaderFrame(int32_t top, const char* title, int32_t titleX, const char* const* columns,
                       const int32_t* columnX, int32_t columnCount, const int32_t* separators, int32_t separatorCount) {
    return TableFrame{24,      top,    436,         40,         kTableBand, kTableFrame, kTableInk, title,
                      titleX, columns, columnX, columnCount, separators, separatorCount};
}

}  // namespace

// Reads a ranking that must already be computed; BuildLeaderRankingPage sees to that before
// calling. An empty ranking still draws its header and takes 56 pixels, unlike an empty prize
// block.
int32_t DrawSireTable(int32_t top) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return 0;
    const TopTen& t = data->sireRanking.top;
    const int32_t n = std::min<int32_t>(t.count, 10);
    static const char* const kColumns[] = {"順位", "種牡馬", "産駒賞金", "繋養牧場", "主な活躍馬"};
    static const int32_t kColumnX[] = {28, 96, 176, 264, 372};
    static const int32_t kSeparators[] = {56, 172, 228, 344};
    DrawTableFrame(*page, LeaderFrame(top, "種牡馬ランキング", 176, kColumns, kColumnX, 5, kSeparators, 4), n);
    // The first amount is widened to 64 bits before the addition, so the sum of the two cannot
    // overflow 32 bits.
    auto earningsOf = [](uint32_t s) { return int64_t{GetStallionEarningsMain(s)} + GetStallionEarningsRegional(s); };
    md::MoneyColumn earnings;
    for (int32_t k = 0; k < n; ++k)
        if (t.ids[k] < kStallionNone) earnings.Add(earningsOf(t.ids[k]));
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t s = t.ids[k];
        if (s >= kStallionNone) continue;
        const int32_t y = top + 44 + 20 * k;
        Rank(*page, 28, y, t.ranks[k]);
        DrawPlainText(*page, 60, y, GetStallionName(s), 18);
        earnings.Draw(*page, 176, y, earningsOf(s));
        const uint32_t ranch = GetStallionRanch(s);
        if (ranch < kRanchCount) DrawPlainText(*page, 232, y, GetRanchFullNameHalfWidth(ranch), 18);
        // The progeny array runs parallel to the ranking's rows, so it is indexed by k and not by
        // the stallion's id.
        LeadingHorse(*page, 348, y, data->sireRanking.progeny[k]);
    }
    EndTable(*page);
    return 20 * n + 56;
}

namespace {

// Draws the jockey or the trainer table from rankings of the same shape. As with the sires, the
// section must be computed beforehand.
int32_t DrawPlacingTable(int32_t top, bool jockeys) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return 0;
    const RankedTable<10>& t = jockeys ? data->jockeyRanking : data->trainerRanking;
    const int32_t n = std::min<int32_t>(t.count, 10);
    static const char* const kJockeyColumns[] = {"順位", "騎手", "勝利数", "主な騎乗馬"};
    static const char* const kTrainerColumns[] = {"順位", "調教師", "勝利数", "主な管理馬"};
    static const int32_t kJockeyX[] = {28, 100, 180, 312};
    static const int32_t kTrainerX[] = {28, 96, 180, 312};
    static const int32_t kSeparators[] = {56, 172, 228};
    DrawTableFrame(*page,
                   jockeys ? LeaderFrame(top, "騎手ランキング", 186, kJockeyColumns, kJockeyX, 4, kSeparators, 3)
                           : LeaderFrame(top, "調教師ランキング", 178, kTrainerColumns, kTrainerX, 4, kSeparators, 3),
                   n);
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t id = t.ids[k];
        // The limit depends on which table the id belongs to, and the check has to precede the
        // name and win lookups. A rejected id leaves an empty row.
        if (jockeys ? id >= kJockeyCount : id >= kTrainerCount) continue;
        const int32_t y = top + 44 + 20 * k;
        Rank(*page, 28, y, t.ranks[k]);
        DrawPlainText(*page, 60, y, jockeys ? GetJockeyFullName(id) : GetTrainerFullName(id), 18);
        // Index 0 of the placings is first place, which makes this the win count; jockeys and
        // trainers keep theirs in different records.
        md::Text(*page, 180, y, "%6d勝", jockeys ? GetJockeyPlacings(id, 0) : GetTrainerFinishes(id, 0));
        LeadingHorse(*page, 232, y, t.horses[k][0]);
        LeadingHorse(*page, 348, y, t.horses[k][1]);
    }
    EndTable(*page);
    return 20 * n + 56;
}

}  // namespace

int32_t DrawJockeyTable(int32_t top) { return DrawPlacingTable(top, true); }
int32_t DrawTrainerTable(int32_t top) { return DrawPlacingTable(top, false); }

// Stacks the three tables, computing all their sections before the first is drawn because the
// drawing functions only read. With ten rows in each, the height is 52 + 3 * 256 = 820.
int32_t BuildLeaderRankingPage() {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return 0;
    Title(*page, 275);
    if (!IsPageComputed(13)) {
        ComputeMagazineSection(*data, kSectionSires);
        ComputeMagazineSection(*data, kSectionJockeys);
        ComputeMagazineSection(*data, kSectionTrainers);
        SetPageComputed(13);
    }
    int32_t y = 52;
    y += DrawSireTable(y);
    y += DrawJockeyTable(y);
    y += DrawTrainerTable(y);
    return y;
}

// ---- Pages 14 and 15: sire-line shares -------------------------------------------------------------------------

namespace {

// One row of a share table, so that the overall table and the sub-line tables can be drawn by the
// same code. The share is in tenths of a percent, and a stallion of kStallionNone or above means
// there is none to name.
struct LineRow {
    uint16_t line;
    uint32_t share;
    uint16_t stallion;
};

int32_t DrawLineRows(int32_t top, const char* title, const LineRow* rows, int32_t n) {
    Panel* page = md::Surface();
    if (page == nullptr) return 0;
    static const char* const kColumns[] = {"順位", "系統", "支配率", "主な種牡馬"};
    static const int32_t kColumnX[] = {36, 116, 240, 352};
    static const int32_t kSeparators[] = {64, 192, 324};
    // Centres the title in the 408-pixel table at 8 pixels a byte, then adds the table's left
    // edge: 14 bytes give (408 - 112) / 2 + 32 = 180.
    const int32_t titleX = (408 - 8 * static_cast<int32_t>(std::strlen(title))) / 2 + 32;
    const TableFrame frame{32, top, 408, 40, kTableBand, kTableFrame, kTableInk, title, titleX, kColumns, kColumnX, 4,
                           kSeparators, 3};
    DrawTableFrame(*page, frame, n);
    for (int32_t k = 0; k < n; ++k) {
        const LineRow& r = rows[k];
        const int32_t y = top + 44 + 20 * k;
        // The place is simply the row number, so rows must arrive already sorted, and equal shares
        // still get different places.
        md::Text(*page, 36, y, "%y位", k + 1);
        page->DrawTextFitAt(68, y, GetSireLineName(r.line), 20);
        // Splits the tenths without floating point: a share of 237 prints as 23.7.
        md::Text(*page, 196, y, "%3d.%01d％", r.share / 10, r.share % 10);
        const int32_t bar = LineShareBarWidth(r.share);
        // The bar starts at the separator side of the share column, right of the figure; a share
        // too small for a visible width draws none.
        if (bar > 0) md::Band(*page, 240, y, bar, 12, 0x6800);
        if (r.stallion < kStallionNone)
            DrawPlainText(*page, 328, y, GetStallionName(r.stallion), 18);
        else
            page->DrawTextAt(328, y, "なし");
    }
    EndTable(*page);
    return 20 * n + 56;
}

}  // namespace

int32_t DrawLineShareTable(int32_t top, int32_t count, const uint16_t* lines, const uint16_t* shares,
                           const uint16_t* stallions, const char* title) {
    // Gathers three parallel arrays into rows. The count is clamped to the 15 rows there is room
    // for, and a negative count becomes an empty table.
    LineRow rows[15];
    const int32_t n = std::clamp(count, 0, 15);
    for (int32_t k = 0; k < n; ++k) rows[k] = LineRow{lines[k], shares[k], stallions[k]};
    return DrawLineRows(top, title, rows, n);
}

// Lists the direct children of one line, ordered by share. Lines further down the tree are not
// included, as only the immediate parent is compared.
int32_t DrawSubLineTable(int32_t top, const SireLineShares& block, uint32_t line) {
    // The scan covers 100 lines and adds each at most once, so these arrays cannot overrun.
    uint32_t keys[100];
    uint16_t ids[100];
    uint32_t n = 0;
    for (uint32_t i = 0; i < 100; ++i) {
        if (IsSireLineFree(i) || GetSireLineParent(i) != line || !IsLineListed(i)) continue;
        // Keeps the low 16 bits only, so a share held in a signed type would not spread its sign
        // into the key: -1 would become 65535.
        keys[n] = static_cast<uint32_t>(block.entries[i].share) & 0xFFFF;
        ids[n++] = static_cast<uint16_t>(i);
    }
    // The ids move with their shares; with fewer than two lines there is nothing to order.
    if (n >= 2)
        MergeSortArrays<uint32_t, uint16_t, uint8_t>(keys, ids, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
    LineRow rows[100];
    // The sort moved ids and keys but not the block's entries, so the stallion is fetched through
    // the line's id, not the row number.
    for (uint32_t k = 0; k < n; ++k) rows[k] = LineRow{ids[k], keys[k], block.entries[ids[k]].stallion};
    return DrawLineRows(top, GetSireLineName(line), rows, static_cast<int32_t>(n));
}

// Accepts only blocks 0 and 3, Japan and the world, and turns away anything else before it is used
// as an index into the shares.
int32_t BuildLineSharePage(int32_t block) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr || (block != 0 && block != 3)) return 0;
    Title(*page, block == 0 ? 276 : 277);
    const uint32_t pageType = block == 0 ? 14 : 15;
    if (!IsPageComputed(pageType)) {
        ComputeMagazineSection(*data, block == 0 ? kSectionLineSharesJapan : kSectionLineSharesWorld);
        SetPageComputed(pageType);
    }
    const SireLineShares& b = data->lineShares[block];
    // The overall table is passed all 15 slots, so it takes a fixed 356 pixels and the first
    // sub-line table starts at 400.
    int32_t y = 44 + DrawLineShareTable(44, 15, b.topLines, b.topShares, b.topStallions, "総合ランキング");
    // Goes through the top lines in their ranked order and adds one table of sub-lines for each.
    // Slots with no share are passed over, as are line numbers of 100 and up, which lie outside
    // the lines DrawSubLineTable scans.
    for (int32_t c = 0; c < 15; ++c)
        if (b.topShares[c] != 0 && b.topLines[c] < 100) y += DrawSubLineTable(y, b, b.topLines[c]);
    return y;
}

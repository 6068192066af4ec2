// The magazine's page builder, its header, the front page, the columns and features pages, and
// the front page's selections.
#include "magazine/magazine_pages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/font.h"
#include "framework/merge_sort.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/text_box.h"
#include "magazine/big_race_lists.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/page_drawing.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace {

// Builds the magazine's pages on one shared panel. BuildMagazinePage clears the panel, calls the
// builder for the page number and returns the height in use; the block drawers take a top and
// mostly return a height, so that callers can stack them. The front page first makes its
// selections and stores them in the window's data record, then draws its boxes from that record.
// The selections must therefore come before the drawing, and the page's computed flag keeps them
// from being repeated.
constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kBoxFrame = 19883;
constexpr uint16_t kHeadlineInk = 6521;
constexpr uint16_t kScheduleInk = 16680;
constexpr int32_t kSmallFont = 2;

// The racehorse none id of the featured box.

Panel* PageSurface() { return g_Magazine != nullptr ? g_Magazine->pagePanel : nullptr; }

void Frame(Panel& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    p.DrawBox(x, y, w, h, 1, 0, colour);
}

void Line(Panel& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    p.DrawLine(x1, y1, x2, y2, 0xFFFF, 0, colour);
}

// Last week's home races in scan order (day, meeting type, race number), with their codes.
template <typename Visit>
void ForEachLastWeekRace(Visit visit) {
    // Carries yearsAgo along with period and week, because the result lookups in the visitors need
    // it to reach the right year.
    const LastWeek w = GetLastWeek();
    // Meeting types 0 and 1 are always scanned, type 2 only when that week has races scheduled for
    // it.
    const uint32_t types = HasScheduledRaces(2, w.period, w.week) ? 3 : 2;
    for (uint32_t day = 0; day < 2; ++day)
        for (uint32_t type = 0; type < types; ++type)
            for (uint32_t number = 0; number <= 10; ++number) {
                // An unused slot gives an index outside the race table and is passed over without
                // calling the visitor.
                const uint16_t race = GetScheduledRace(type, w.period, w.week, day, number);
                if (race >= kRaceCount) continue;
                // The index names the race in the race table; the code names this particular
                // running and is what the result functions take.
                const uint16_t code = MakeRaceCode(w.period, w.week, day, type, number, 2);
                // A visitor that returns false ends the whole scan, not just the current day or
                // meeting.
                if (!visit(race, code, w.yearsAgo)) return;
            }
}

// A horse and its sort key. SelectFeaturedHorse often packs two values into the key: the main
// figure times 65536, with the player flag in the low part to settle ties.
struct Candidate {
    uint16_t horse;
    uint32_t key;
};

// MergeSortArrays works on parallel arrays, so the list is split into keys and horses, sorted and
// put together again.
void SortLargestFirst(std::vector<Candidate>& list) {
    if (list.size() < 2) return;
    std::vector<uint32_t> keys;
    std::vector<uint16_t> horses;
    for (const Candidate& c : list) {
        keys.push_back(c.key);
        horses.push_back(c.horse);
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), horses.data(), nullptr,
                                                  static_cast<int32_t>(list.size()), 0, CompareKeys, 0);
    for (size_t i = 0; i < list.size(); ++i) list[i] = Candidate{horses[i], keys[i]};
}

// Returns exactly 0 or 1, so it can sit in the low part of a packed key without reaching the main
// figure.
uint32_t PlayerFlag(uint32_t horse) { return IsPlayerHorse(horse) ? 1u : 0u; }

}  // namespace


// ---- The builder -----------------------------------------------------------------------------------

int32_t BuildMagazinePage(int32_t page) {
    Panel* surface = PageSurface();
    if (surface == nullptr) return kPageViewHeight;
    // Lives until the function returns, so it spans the clearing, the edge strip and the page
    // builder.
    ScopedUpdateHold hold;
    // Clears the full surface rather than the visible part, since the page drawn before may have
    // been longer.
    surface->DrawBox(0, 0, kPageWidth, kPageSurfaceHeight, 0, 0, kWhite);
    const int32_t c = g_Magazine->category;
    // Categories 0 to 6 use pictures 289 to 295, a negative category uses 289 like category 0, and
    // 7 or more use 297.
    const int32_t strip = c >= 7 ? 297 : 289 + std::max(c, 0);
    for (int32_t y = 0; y + 8 <= kPageSurfaceHeight; y += 8) DrawPictureAt(strip, 0, y, kRasterCopyNonZero, *surface);
    // Covers the rest when the height is not a multiple of 8. With a height of 100 the loop's last
    // strip starts at 88, and this one starts at 92.
    DrawPictureAt(strip, 0, kPageSurfaceHeight - 8, kRasterCopyNonZero, *surface);
    int32_t height = kPageViewHeight;
    switch (page) {
        case 0: height = BuildFrontPage(); break;
        case 1: height = BuildColumnsPage(); break;
        case 2: height = BuildFeaturesPage(); break;
        case 3: height = BuildProfileArticles(4); break;
        case 4: height = BuildRaceCalendarPage(); break;
        case 5: {
            // Both builders return heights, not bottom edges. The second block starts at h1 + 4,
            // and the 4 is added once more to get the total.
            const int32_t h1 = BuildResultArticles(4);
            const int32_t h2 = BuildSeriesResultArticles(h1 + 4);
            height = h1 + h2 + 4;
            break;
        }
        case 6:
        case 7:
        case 8:
        case 9: height = BuildHorseListPage(page - 6); break;
        case 10: height = BuildPrizeRankingPage(); break;
        case 11: height = BuildOwnerRankingPage(); break;
        case 12: height = BuildBreederRankingPage(); break;
        case 13: height = BuildLeaderRankingPage(); break;
        case 14: height = BuildLineSharePage(0); break;
        case 15: height = BuildLineSharePage(3); break;
        // From here b is the running bottom edge. With five blocks of 100 each, the owner records
        // start at 204, the breeder records at 304 and the payouts at 404, and the height is 504.
        case 16: {
            const int32_t h1 = DrawAllTimeRecords(4);
            const int32_t h2 = DrawSireYearRecords(h1 + 4);
            int32_t b = h1 + h2 + 4;
            b += DrawOwnerYearRecords(b);
            const int32_t h3 = DrawBreederYearRecords(b);
            const int32_t h4 = DrawPayoutRecords(b + h3);
            height = b + h3 + h4;
            break;
        }
        case 22: height = BuildDataTablesPage(); break;
        // A page number without a case keeps the cleared surface and the edge strip, at the view's
        // height.
        default: break;
    }
    return std::max(height, kPageViewHeight);
}

void DrawMagazineHeader() {
    if (g_Magazine == nullptr) return;
    static constexpr int32_t kTop[4] = {5821, 5822, 5823, 245};
    static constexpr int32_t kBottom[4] = {5817, 5818, 5819, 5820};
    ScopedUpdateHold hold;
    // Unlike the pages, the header is drawn on the window itself. The mask keeps the index inside
    // the four pictures, so frame 5 shows picture 1.
    DrawPictureAt(kTop[g_Magazine->headerFrameA & 3], 492, 8, kRasterCopy, *g_Magazine);
    DrawPictureAt(kBottom[g_Magazine->headerFrameB & 3], 12, 476, kRasterCopy, *g_Magazine);
}

// ---- The front page --------------------------------------------------------------------------------

int32_t BuildFrontPage() {
    Panel* page = PageSurface();
    MagazineData* data = g_Magazine != nullptr ? g_Magazine->data : nullptr;
    if (page == nullptr || data == nullptr) return 0;
    DrawPictureAt(246, 8, 4, kRasterCopyNonZero, *page);
    // In the first week of the year nothing is selected and the flag stays unset; the contents and
    // featured boxes show fixed messages instead.
    if (!IsPageComputed(0) && !IsFirstWeekOfYear()) {
        BuildFrontPageTopics(*data);
        // Runs after the topics because it reads data.bigRaces, which it does not fill itself.
        SelectFeaturedHorse(*data);
        SetPageComputed(0);
    }
    // The other boxes hang from this height. With five headlines h is 100, which puts the schedule
    // at 168, the featured horse at 304 and the column box at 336. The column box starts 32 lower
    // because the weather box above it is 32 taller than the race box. Both lower boxes end at h +
    // 324.
    const int32_t h = DrawContentsBox(4);
    DrawWeekRaceSchedule(*page, 8, h + 68);
    DrawFeaturedHorseBox(h + 204);
    DrawColumnBox(h + 236);
    return h + 340;
}

void BuildFrontPageTopics(MagazineData& data) {
    BuildWeekListFeature(data);
    BuildRacePreview(data);
    BuildResultsLists(data);
    SelectHorseToWatch(data);
    WriteRotatingTopic(data);
    // Counted afresh from the valid flags once every topic has had its turn, so it cannot build up
    // over repeated calls.
    data.headlineCount = 0;
    for (int32_t i = 0; i < kMagazineHeadlineCount; ++i)
        if (data.headlineValid[i]) ++data.headlineCount;
}

// Returns the length in bytes, marker included, not in pixels; the underline is drawn at 8 pixels
// a byte. The text ink is put back to kTextInk for whatever is drawn next.
int32_t DrawContentsHeadline(Panel& surface, int32_t x, int32_t underline, const char* text, uint16_t colour) {
    // The extra four bytes leave room for the marker in front of a full-length headline.
    char line[kHeadlineBytes + 4];
    FormatString(line, sizeof line, "◆%s", text);
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    surface.SetTextColor(4, colour, 0);
    surface.DrawTextAt(x, underline - 17, line);
    Line(surface, x, underline, x + 8 * length, underline, colour);
    surface.SetTextColor(4, kTextInk, 0);
    return length;
}

int32_t DrawContentsBox(int32_t top) {
    Panel* page = PageSurface();
    MagazineData* data = g_Magazine != nullptr ? g_Magazine->data : nullptr;
    if (page == nullptr || data == nullptr) return 0;
    if (IsFirstWeekOfYear()) {
        WritePageText(*page, Rect{16, top + 32, 472, 100}, GetMessageText(GetYear() == 0 ? 25036 : 25037), kTextInk, 16,
                 0);
        Frame(*page, 8, top + 27, 472, 100, kBoxFrame);
        // Equals the height of five headlines, so the boxes below are placed as in an ordinary
        // week.
        return 100;
    }
    int32_t y = top + 49, k = 0;
    for (int32_t i = 0; i < kMagazineHeadlineCount; ++i) {
        // An unused slot takes no line, so the row on the page can differ from the slot number.
        if (!data->headlineValid[i]) continue;
        // Stored under the slot number, like the headline's link and scroll, and not under the
        // drawn row.
        data->headlineWidth[i] = DrawContentsHeadline(*page, 16, y, data->headlineText[i], kHeadlineInk);
        y += 20;
        ++k;
    }
    // Three headlines give a frame of 68 and a returned height of 60. With none, the frame shrinks
    // to 8 and the boxes below move up.
    Frame(*page, 8, top + 27, 472, 20 * k + 8, kBoxFrame);
    return 20 * k;
}

int32_t DrawWeekRaceSchedule(Panel& s, int32_t x, int32_t y) {
    DrawPictureAt(247, x, y - 4, kRasterCopyNonZero, s);
    DrawPictureAt(249, x + 320, y - 4, kRasterCopyNonZero, s);
    Frame(s, x, y + 23, 304, 96, kBoxFrame);
    Line(s, x, y + 56, x + 304, y + 56, kBoxFrame);
    Line(s, x, y + 88, x + 304, y + 88, kBoxFrame);
    Line(s, x + 48, y + 24, x + 48, y + 118, kBoxFrame);
    Line(s, x + 176, y + 24, x + 176, y + 118, kBoxFrame);
    Frame(s, x + 320, y + 23, 152, 128, kBoxFrame);
    s.SetTextColor(4, kScheduleInk, 0);
    const uint32_t period = GetPeriod(), week = GetWeekOfPeriod();
    for (uint32_t l = 0; l < 3; ++l) {
        const int32_t li = static_cast<int32_t>(l);
        // One lookup serves the whole row, so both days show the same racecourse.
        const uint32_t m = GetSlotRacecourse(l, period, week, 0, 0);
        const bool valid = IsRacecourseValid(m) != 0;
        const char* course = valid ? GetTrackName(m) : "－－";
        // A name of more than two characters is narrowed to stay inside its column.
        DrawPlainText(s, x + 8, y + 32 + 32 * li, course, 4);
        DrawPlainText(s, x + 336, y + 40 + 40 * li, course, 4);
        for (uint32_t day = 0; day < 2; ++day) {
            const int32_t di = static_cast<int32_t>(day);
            if (valid) {
                // The weather function counts days from 1. Limiting the value to 4 keeps the
                // picture within 1156 to 1160.
                const int32_t weather = static_cast<int32_t>(std::min<uint32_t>(GetRacecourseWeather(m, day + 1), 4));
                DrawPictureAt(1156 + weather, x + 384 + 40 * di, y + 32 + 40 * li, kRasterCopyNonZero, s);
            } else {
                s.DrawTextAt(x + 384 + 40 * di, y + 40 + 40 * li, "－－");
            }
            // Only race number 9 of each day gets a cell. It is looked up even when the row has no
            // valid racecourse, and dashes stand in when there is no such race.
            const uint16_t race = GetScheduledRace(l, period, week, day, 9);
            if (race < kRaceCount)
                DrawPlainText(s, x + 56 + 128 * di, y + 32 + 32 * li, GetRaceName(race), 14);
            else
                s.DrawTextAt(x + 88 + 128 * di, y + 32 + 32 * li, "－－－");
        }
    }
    s.SetTextColor(4, kTextInk, 0);
    return 152;
}

int32_t DrawFeaturedHorseBox(int32_t top) {
    Panel* page = PageSurface();
    MagazineData* data = g_Magazine != nullptr ? g_Magazine->data : nullptr;
    if (page == nullptr || data == nullptr) return 120;
    DrawPictureAt(248, 8, top, kRasterCopyNonZero, *page);
    Frame(*page, 8, top + 27, 304, 92, kBoxFrame);
    // Inside the box's frame: a wider box would run over the column box beside it.
    const Rect textRect{16, top + 56, 288, 72};
    if (IsFirstWeekOfYear()) {
        WritePageText(*page, textRect, GetMessageText(GetYear() == 0 ? 25038 : 25039), kTextInk, 16, kSmallFont);
        return 120;
    }
    // Without a counted winner last week the box keeps its frame and says nothing.
    const uint16_t horse = data->featuredHorse;
    if (horse >= kRacehorseNone || data->featuredMessage == 0) return 120;
    page->SetTextColor(4, kTextInk, 0);
    DrawPlainText(*page, 24, top + 32, GetHorseName(horse, 0), 18);
    char ageSex[32];
    FormatString(ageSex, sizeof ageSex, "%y%s", GetHorseAge(horse), GetHorseSexName(horse));
    page->DrawTextAt(184, top + 32, ageSex);
    // The message context has to be complete before GetMessageText is called below. All five
    // values are set whichever message was chosen, so the texts are free to use different ones.
    SetMsgRacehorse(horse, 0);
    SetMsgRace(data->featuredRace, 0);
    SetMsgRegister(data->featuredValue, 0);
    SetMsgTrainer(static_cast<uint16_t>(GetHorseTrainer(horse)), 0);
    SetMsgOwner(static_cast<uint16_t>(GetHorseOwner(horse)), 0);
    WritePageText(*page, textRect, GetMessageText(static_cast<uint32_t>(data->featuredMessage)), kTextInk, 16, kSmallFont);
    return 120;
}

int32_t DrawColumnBox(int32_t top) {
    Panel* page = PageSurface();
    MagazineData* data = g_Magazine != nullptr ? g_Magazine->data : nullptr;
    if (page == nullptr || data == nullptr) return 88;
    Frame(*page, 328, top, 152, 88, kBoxFrame);
    // The parity of the featured horse's id chooses between two columns, so the choice stays the
    // same as long as the selection does. Before any selection the zero-filled record holds 0,
    // which counts as even.
    const bool even = (data->featuredHorse & 1) == 0;
    DrawPictureAt(even ? 250 : 252, 328, top, kRasterCopyNonZero, *page);
    WritePageText(*page, Rect{332, top + 32, 144, 60}, GetMessageText(even ? 25025 : 25027), kTextInk, 14, kSmallFont);
    return 88;
}

// ---- The columns and features pages ------------------------------------------------------------------

int32_t BuildColumnsPage() {
    Panel* page = PageSurface();
    if (page == nullptr) return 568;
    DrawPictureAt(253, 8, 4, kRasterCopyNonZero, *page);
    // Each column takes 132 pixels and two consecutive messages, heading then text, from 25028 to
    // 25035. The last text area ends at 64 + 396 + 108 = 568, the page height returned.
    for (int32_t k = 0; k < 4; ++k) {
        page->SetTextColor(4, kHeadlineInk, 0);
        page->DrawTextAt(16, 40 + 132 * k, GetMessageText(static_cast<uint32_t>(25028 + 2 * k)));
        // The text stays on the page: the surface is 488 wide.
        WritePageText(*page, Rect{16, 64 + 132 * k, 472, 108}, GetMessageText(static_cast<uint32_t>(25029 + 2 * k)), kTextInk,
                 16, kSmallFont);
    }
    page->SetTextColor(4, kTextInk, 0);
    return 568;
}

int32_t BuildFeaturesPage() {
    Panel* page = PageSurface();
    if (page == nullptr) return 0;
    DrawPictureAt(254, 8, 4, kRasterCopyNonZero, *page);
    if (!IsPageComputed(2)) SetPageComputed(2);
    const int32_t c = BuildFeatureArticle(4);
    int32_t y = c + 20;
    const int32_t d = BuildTopicArticle(y);
    // An absent topic article returns 0 and leaves no gap. With c = 200 and d = 100 the topic
    // starts at 220 and the next article at 336.
    if (d != 0) y = c + d + 36;
    // Reading g_Magazine is covered by the panel test above, since PageSurface gives null when
    // there is no window.
    if (g_Magazine->featureShown != 0) return y + DrawMilestoneArticle(y) + 16;
    return y;
}

// ---- Selections --------------------------------------------------------------------------------------

void SelectHorseToWatch(MagazineData& data) {
    // The four lists are read directly below, so they must be computed here even if their own
    // pages have not been opened.
    ComputeMagazineSection(data, kSectionOpenHorses);
    ComputeMagazineSection(data, kSectionColts3);
    ComputeMagazineSection(data, kSectionFillies3);
    ComputeMagazineSection(data, kSectionTwoYearOlds);
    std::vector<Candidate> list;
    // A horse may be on several lists. The repeat does no harm: it fails the same tests again, or
    // the search has already ended with it.
    for (const RankingList* l : {&data.openHorses, &data.colts3, &data.fillies3, &data.twoYearOlds})
        for (uint32_t i = 0; i < std::min<uint32_t>(l->count, 50); ++i)
            list.push_back(Candidate{l->ids[i], GetHorseSpeed(l->ids[i])});
    SortLargestFirst(list);
    const LastWeek w = GetLastWeek();
    for (const Candidate& c : list) {
        const uint32_t h = c.horse;
        const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(h));
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
        // The horse must not be resting and must have both a past race and a next one, since the
        // headline names the next.
        if (GetHorseRestReason(h) != 0 || !IsRaceCodeSet(last) || !IsRaceCodeSet(next)) continue;
        if (GetCodePeriod(last) != w.period || GetCodeWeek(last) != w.week) continue;
        // Age now minus age at the race: a horse of 4 that last ran at 3 gives 1.
        const uint32_t yearsAgo = GetHorseAge(h) - GetCodeAge(last);
        // Place 0 is the winner, so horses that just won a graded race are passed over; winners of
        // other races are still accepted.
        if (IsGradedRace(GetRaceIndexFromCode(last)) && FindResultRunner(last, h, yearsAgo) == 0) continue;
        SetMsgRacehorse(static_cast<uint16_t>(h), 0);
        SetMsgRace(GetRaceIndexFromCode(next), 0);
        const uint32_t age = GetHorseAge(h), sex = GetHorseSex(h);
        // Links 6 to 9 are the list pages of BuildMagazinePage. Three-year-olds go to the list for
        // their sex, or to page 6 when that list is empty.
        int32_t link = 6;
        if (age == 3 && sex == 0) link = data.colts3.count != 0 ? 7 : 6;
        else if (age == 3) link = data.fillies3.count != 0 ? 8 : 6;
        else if (age == 2) link = 9;
        SetContentsHeadline(data, 9, link, GetMessageText(25000), 0);
        // The list is sorted by speed, so the first horse to pass every test is the fastest that
        // qualifies. If none passes, headline slot 9 is not written here.
        return;
    }
}

RotatingTopic GetRotatingTopic(uint32_t weekOfYear) {
    // The scroll positions of the prize page put each of its four blocks of ten rows at the top of
    // the view (the last one as far as the page goes).
    static constexpr RotatingTopic kTopics[9] = {
        {kSectionPrizeDirt, 25009, 10, 580},   {kSectionSires, 25001, 13, 0},         {kSectionJockeys, 25002, 13, 0},
        {kSectionTrainers, 25003, 13, 0},      {kSectionBreeders, 25004, 12, 0},      {kSectionOwners, 25005, 11, 0},
        {kSectionPrizeOverall, 25006, 10, 48}, {kSectionPrizeColts3, 25007, 10, 304}, {kSectionPrizeFillies3, 25008, 10, 560},
    };
    // The nine topics repeat every nine weeks: week 0 takes entry 1, the sires, and week 8 wraps
    // round to entry 0, the dirt prize money.
    return kTopics[(weekOfYear + 1) % 9];
}

void WriteRotatingTopic(MagazineData& data) {
    const RotatingTopic t = GetRotatingTopic(GetWeekOfYear());
    // The ranking must exist before its count and first id are read below.
    ComputeMagazineSection(data, t.section);
    uint32_t count = 0;
    uint16_t first = 0;
    switch (t.section) {
        case kSectionPrizeDirt: count = data.prizeDirt.count, first = data.prizeDirt.ids[0]; break;
        case kSectionPrizeOverall: count = data.prizeOverall.count, first = data.prizeOverall.ids[0]; break;
        case kSectionPrizeColts3: count = data.prizeColts3.count, first = data.prizeColts3.ids[0]; break;
        case kSectionPrizeFillies3: count = data.prizeFillies3.count, first = data.prizeFillies3.ids[0]; break;
        case kSectionSires: count = data.sireRanking.top.count, first = data.sireRanking.top.ids[0]; break;
        case kSectionJockeys: count = data.jockeyRanking.count, first = data.jockeyRanking.ids[0]; break;
        case kSectionTrainers: count = data.trainerRanking.count, first = data.trainerRanking.ids[0]; break;
        case kSectionBreeders: count = data.breederRanking.count, first = data.breederRanking.ids[0]; break;
        default: count = data.ownerRanking.count, first = data.ownerRanking.ids[0]; break;
    }
    // The first id means something only when the ranking has entries, so an empty one leaves the
    // message's subject unset.
    if (count != 0) {
        switch (t.section) {
            case kSectionSires: SetMsgStallion(first, 0); break;
            case kSectionJockeys: SetMsgJockey(first, 0); break;
            case kSectionTrainers: SetMsgTrainer(first, 0); break;
            case kSectionBreeders: SetMsgRanch(first, 0); break;
            case kSectionOwners: SetMsgOwner(first, 0); break;
            // The four prize rankings all hold racehorse ids.
            default: SetMsgRacehorse(first, 0); break;
        }
    }
    // Register 1 tells the text whether the ranking has a leader to name.
    SetMsgRegister(count != 0 ? 1 : 0, 1);
    SetContentsHeadline(data, 10, t.link, GetMessageText(static_cast<uint32_t>(t.message)), t.scroll);
}

// True from four wins in a row. The count is written whatever the answer, and the pointer may be
// null.
bool CountWinStreak(uint32_t horse, uint32_t* count) {
    uint32_t n = 0;
    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    const uint32_t age = GetHorseAge(horse);
    // A career holds at most a few hundred races; the bound keeps a looped chain from hanging.
    for (int32_t guard = 0; guard < 1000 && IsRaceCodeRacingAge(code); ++guard) {
        // Worked out anew for each race, because the chain may run back into earlier seasons.
        const uint32_t yearsAgo = age - GetCodeAge(code);
        if (FindResultRunner(code, horse, yearsAgo) != 0) break;
        ++n;
        // Entry 0 is the winner's, and the test above has just shown that this horse won, so this
        // follows its own career.
        code = static_cast<uint16_t>(GetResultPrevRace(code, 0, yearsAgo));
    }
    if (count != nullptr) *count = n;
    return n > 3;
}

bool IsRecordRun(uint32_t horse, uint16_t code, uint32_t yearsAgo) {
    const uint16_t race = GetRaceIndexFromCode(code);
    if (race >= kRaceCount) return false;
    const int32_t t = GetResultTime(code, 0, yearsAgo);
    uint8_t parts[3] = {};
    const int32_t s = GetRaceCodeStandardTime(code, parts);
    if (s < 0) return false;
    const uint32_t d = GetRaceDistance(race);
    const uint32_t dirt = GetRaceSurface(race) != 0 ? 1 : 0;
    if (!IsNationalRecordBeaten(d, dirt, static_cast<uint32_t>(t - s))) return false;
    // The record's holder must also be this horse. The two are matched by name text, not by id.
    const char* holder = GetRecordHolderName(GetRecordTimeIndex(0, d, dirt));
    const char* name = GetHorseName(horse, 0);
    return holder != nullptr && name != nullptr && std::strcmp(holder, name) == 0;
}

uint16_t FindRaceWonBy(uint32_t horse) {
    uint16_t found = kRaceNone;
    ForEachLastWeekRace([&](uint16_t race, uint16_t code, uint32_t yearsAgo) {
        // Returning true carries on with the scan. A horse with two wins gets the first in scan
        // order, and one with none gets kRaceNone.
        if (GetResultRunner(code, 0, yearsAgo) != horse) return true;
        found = race;
        return false;
    });
    return found;
}

void SelectFeaturedHorse(MagazineData& data) {
    // Reset first, so that a week without a usable winner ends with message 0, which
    // DrawFeaturedHorseBox takes as nothing to say.
    data.featuredHorse = kRacehorseNone;
    data.featuredRace = kRaceNone;
    data.featuredMessage = 0;
    data.featuredValue = 0;
    const LastWeek w = GetLastWeek();
    if (data.bigRaces.majorCount != 0) {
        // Despite the field's name this is a race code, not a race index; the index is derived
        // from it below.
        const uint16_t code = data.bigRaces.majorRaces[0];
        const uint32_t winner = GetResultRunner(code, 0, w.yearsAgo);
        // When the major race has no valid winner, the choice falls through to the scan of all
        // races.
        if (winner < kRacehorseNone) {
            data.featuredHorse = static_cast<uint16_t>(winner);
            data.featuredValue = static_cast<int32_t>(GetHorseMajorWins(winner));
            data.featuredMessage = 25017;
            data.featuredRace = GetRaceIndexFromCode(code);
            return;
        }
    }
    // Each counted winner goes into prize and into at most one of the other lists.
    std::vector<Candidate> streak, record, upset, margin, prize;
    ForEachLastWeekRace([&](uint16_t race, uint16_t code, uint32_t yearsAgo) {
        const uint32_t winner = GetResultRunner(code, 0, yearsAgo);
        if (winner >= kRacehorseLightFirst) return true;
        const uint16_t h = static_cast<uint16_t>(winner);
        const uint32_t player = PlayerFlag(winner);
        prize.push_back(Candidate{h, GetRacePrize(race, 0)});
        uint32_t run = 0;
        if (CountWinStreak(winner, &run)) {
            // A run of 5 by a player's horse gives 5 * 65536 + 1 = 327681. It beats another run of
            // 5 but not a run of 6, and dividing by 65536 gives 5 again.
            streak.push_back(Candidate{h, run * 65536 + player});
        } else if (IsRecordRun(winner, code, yearsAgo)) {
            record.push_back(Candidate{h, player});
        } else {
            const uint32_t p = GetResultPopularity(code, 0, yearsAgo);
            const int32_t m = GetResultTime(code, 1, yearsAgo) - GetResultTime(code, 0, yearsAgo);
            if (p < 9 && m > 4) margin.push_back(Candidate{h, static_cast<uint32_t>(m) * 65536 + player});
            // Popularity counts from 0, so 9 is the tenth choice. A player's horse with p = 11
            // gets 720898, which the switch below turns into 11 + 1 = 12 for the text.
            if (p >= 9) upset.push_back(Candidate{h, p * 65536 + player + 1});
        }
        return true;
    });
    struct Choice {
        std::vector<Candidate>* list;
        int32_t message;
    };
    // The order is the priority: the first list with an entry decides, however strong the later
    // ones are. Prize comes last because it holds every counted winner and so catches an ordinary
    // week.
    const Choice choices[5] = {{&streak, 25020}, {&record, 25021}, {&upset, 25022}, {&margin, 25023}, {&prize, 25024}};
    for (const Choice& c : choices) {
        if (c.list->empty()) continue;
        SortLargestFirst(*c.list);
        const Candidate best = c.list->front();
        data.featuredHorse = best.horse;
        data.featuredMessage = c.message;
        // Undoes the packing of each list. Record keys hold only the player flag and prize keys
        // only the prize, so neither is divided.
        switch (c.message) {
            case 25021: data.featuredValue = static_cast<int32_t>(best.key); break;
            case 25022: data.featuredValue = static_cast<int32_t>(best.key / 65536 + 1); break;
            // The prize itself, in units of 10,000 yen.
            case 25024: data.featuredValue = static_cast<int32_t>(best.key); break;
            default: data.featuredValue = static_cast<int32_t>(best.key / 65536); break;
        }
        // A candidate does not carry its race, so last week is scanned again for it.
        data.featuredRace = FindRaceWonBy(best.horse);
        return;
    }
}

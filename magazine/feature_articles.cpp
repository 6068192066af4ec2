// The seasonal feature articles of weeks 0-31, the seasonal column and the fan votes.
#include "magazine/feature_articles.h"

#include <algorithm>
#include <cstring>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "events/events_vocabulary.h"
#include "framework/font.h"
#include "framework/text_format.h"
#include "gamekit/gamekit_vocabulary.h"
#include "magazine/article_layout.h"
#include "magazine/magazine_cards.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/page_drawing.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "season/fan_vote.h"

namespace md = magazine_draw;

namespace {

// Turns the records chosen for a week of the year into a drawn magazine article. The week number
// selects a builder, which fills numbered message slots with horses, people, races and figures,
// draws the title, refills the slots for the body texts, draws the picture cards and returns what
// FrameArticle gives. The message slots are shared state: values must be set before the title or
// text that uses them, and a second text reuses the slots of the first. Some weeks add a ten-row
// table, and a week whose selection found nobody gets a plain title and text instead.
constexpr uint16_t kNoRaceIndex = 0xFFFF;
// Race indices from this one up do not count as graded. FeatureMainWin compares against it, so
// index 2466 is still reported as a main win while 2467 turns into kNoRaceIndex.
constexpr uint16_t kFirstNonGradedIndex = 2467;

// Null while the magazine data is absent. BuildWeekFeatureArticle tests for that once; the
// builders take references into the record and rely on that test.
const FeatureRecord* Records() {
    const MagazineData* d = md::Data();
    return d != nullptr ? &d->weekFeature.records : nullptr;
}

// A slot's card: the kind's draw function in the slot's picture rectangle.
template <typename Draw, typename... Extra>
void Card(int32_t top, uint32_t layout, int32_t slot, Draw draw, uint32_t id, Extra... extra) {
    Panel* page = md::Surface();
    const Rect r = GetArticlePictureRect(top, layout, slot);
    // A rectangle of width 0 means there is no picture to draw, so builders can ask for a card
    // without checking the layout first. Extra arguments follow the fixed 1, for the draw
    // functions that take more than the common ones.
    if (page == nullptr || r.w == 0) return;
    draw(*page, r.x, r.y, r.w, r.h, id, 1, extra...);
}
// The last 1 asks DrawHorseCard for the owner line. RunnerCard passes 0 in the same place for a
// horse from abroad.
void HorseCard(int32_t top, uint32_t layout, int32_t slot, uint32_t horse) {
    Card(top, layout, slot, DrawHorseCard, horse, 1);
}
// The message is fetched here, at the moment of drawing, so the slots and registers it mentions
// must be filled before this call; filling them afterwards only affects the next text.
void SlotText(int32_t top, uint32_t layout, int32_t slot, uint32_t message) {
    DrawArticleText(top, layout, slot, GetMessageText(message));
}

// Ranks in the history count from 0, so a stored 0 prints as place 1 and a stored 4 as place 5.
uint32_t LastYearsPlace(uint32_t history) { return history + 1; }
// Writes two neighbouring registers: the starts, which are the return value of GetHorseRaceRecord,
// and then the wins, the first of the four counts it fills in. Callers telling of two horses
// therefore pass 0 and 2, which occupies registers 0 to 3.
void HorseRecord(uint32_t horse, uint32_t startsRegister) {
    uint16_t record[4] = {};
    const uint32_t starts = GetHorseRaceRecord(horse, record);
    SetMsgRegister(static_cast<int32_t>(starts), startsRegister);
    SetMsgRegister(record[0], startsRegister + 1);
}

// ---- Weeks 0-4 -------------------------------------------------------------------------------------

int32_t BuildFeatureRookieJockeys(int32_t top, const RookieJockeysRecord& r) {
    // Four jockeys make two pairs: slot 0 tells of entries 0 and 1, slot 1 of entries 2 and 3.
    // Both pairs use message slots 0 and 1, so the text of a pair has to be drawn before the loop
    // moves on. The card shows the first jockey of the pair.
    const uint16_t* j = r.jockeys;
    SetMsgJockey(j[0], 0);
    DrawArticleTitle(24, top, 26000);
    for (int32_t slot = 0; slot < 2; ++slot) {
        const uint16_t a = j[2 * slot], b = j[2 * slot + 1];
        SetMsgJockey(a, 0);
        SetMsgJockey(b, 1);
        SetMsgTrainer(Id16(FindJockeyStable(a)), 0);
        SetMsgTrainer(Id16(FindJockeyStable(b)), 1);
        SlotText(top, r.layout, slot, slot == 0 ? 26001 : 26007);
        Card(top, r.layout, slot, DrawJockeyCard, a);
    }
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureLeadingSires(int32_t top, const LeadingSiresRecord& r) {
    // Three sires share two texts: the leader alone, then the second and third together. The
    // runners are split the same way but not evenly per sire: entries 0 and 1 both belong to the
    // leader's text, entry 2 goes with the second sire and entry 3 with the third.
    const uint16_t* s = r.sires;
    SetMsgStallion(s[0], 0);
    DrawArticleTitle(24, top, 26009);
    SetMsgStallion(s[0], 0);
    SetMsgRacehorse(r.runners[0], 0);
    SetMsgRacehorse(r.runners[1], 1);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetStallionRankHistory(s[0], 0))), 0);
    SetMsgRanch(Id16(GetStallionRanch(s[0])), 0);
    SlotText(top, r.layout, 0, 26010);
    Card(top, r.layout, 0, DrawStallionCard, s[0]);
    // From here slot 0 means the second sire, no longer the leader. Stallion, horse, register and
    // ranch must all be replaced together, or the text would mix the leader's facts with the
    // second sire's.
    SetMsgStallion(s[1], 0);
    SetMsgStallion(s[2], 1);
    SetMsgRacehorse(r.runners[2], 0);
    SetMsgRacehorse(r.runners[3], 1);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetStallionRankHistory(s[1], 0))), 0);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetStallionRankHistory(s[2], 0))), 1);
    SetMsgRanch(Id16(GetStallionRanch(s[1])), 0);
    SetMsgRanch(Id16(GetStallionRanch(s[2])), 1);
    SlotText(top, r.layout, 1, 26012);
    Card(top, r.layout, 1, DrawStallionCard, s[1]);
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureLeadingOwners(int32_t top, const LeadingOwnersRecord& r) {
    const uint16_t* o = r.owners;
    SetMsgOwner(o[0], 0);
    DrawArticleTitle(16, top, 26014);
    for (int32_t slot = 0; slot < 2; ++slot) {
        SetMsgOwner(o[slot], 0);
        // The second text covers two owners, so the third joins in slot 1. The runners, horse
        // count and graded wins below are still looked up for the second owner only.
        if (slot == 1) SetMsgOwner(o[2], 1);
        SetMsgRacehorse(r.runners[2 * slot], 0);
        SetMsgRacehorse(r.runners[2 * slot + 1], 1);
        SetMsgRegister(static_cast<int32_t>(r.horseCounts[slot]), 0);
        // One more than the graded wins so far, which is the number the next such win would carry:
        // an owner with 9 gets 10.
        SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(o[slot]) + 1), 1);
        SlotText(top, r.layout, slot, slot == 0 ? 26015 : 26017);
        Card(top, r.layout, slot, DrawOwnerCard, o[slot]);
    }
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureLeadingBreeders(int32_t top, const LeadingBreedersRecord& r) {
    // Built like the leading sires: the first ranch alone with two of its runners, then the second
    // and third ranch with one runner slot each. Only the first and second get a card, as the
    // layout is used for two pictures.
    const uint16_t* g = r.ranches;
    SetMsgRanch(g[0], 0);
    DrawArticleTitle(16, top, 26020);
    SetMsgRanch(g[0], 0);
    SetMsgRacehorse(r.runners[0], 0);
    SetMsgRacehorse(r.runners[1], 1);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetRanchRankHistory(g[0], 0))), 0);
    SlotText(top, r.layout, 0, 26021);
    Card(top, r.layout, 0, DrawBreederCard, g[0]);
    SetMsgRanch(g[1], 0);
    SetMsgRanch(g[2], 1);
    SetMsgRacehorse(r.runners[2], 0);
    SetMsgRacehorse(r.runners[3], 1);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetRanchRankHistory(g[1], 0))), 0);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetRanchRankHistory(g[2], 0))), 1);
    SlotText(top, r.layout, 1, 26022);
    Card(top, r.layout, 1, DrawBreederCard, g[1]);
    return FrameArticle(top, r.layout);
}

// ---- Week 5 ----------------------------------------------------------------------------------------

// The ten-row table under an article: title, box, header labels, then the rows (a row whose
// subject is none stays empty).
struct TableColumn {
    const char* header;
    int32_t headerX;
    int32_t cellX;
};
// Draws the common frame and leaves the content of a cell to the callback, which gets the
// position, the row and the column index. The subjects array must hold ten ids, and the order of
// the columns array must match the cases in the callback. Cells are drawn in the small font
// selected here, so a callback that changes the font would affect the cells after it.
template <typename Cell>
void FeatureTable(Panel& page, int32_t top, const char* title, int32_t titleX, bool voteTable,
                  const TableColumn* columns, int32_t columnCount, const uint16_t* subjects, uint32_t none, Cell cell) {
    SelectDefaultFont();
    md::Ink(page, kTextInk);
    const int32_t boxX = voteTable ? 52 : 28, boxW = voteTable ? 384 : 432;
    // A title that would run past the box (a long race name) is centred on it instead.
    const int32_t width = 8 * static_cast<int32_t>(std::strlen(title));
    // Width is reckoned as 8 pixels per byte. In the vote table the right limit is 52 + 384 - 8 =
    // 428, so a title at x 124 may take 304 pixels, or 38 bytes. One of 39 bytes is 312 wide and
    // moves to 52 + (384 - 312) / 2 = 88. The max keeps the start at least 4 pixels inside the box
    // when the title is wider still.
    page.DrawTextAt(titleX + width <= boxX + boxW - 8 ? titleX : std::max(boxX + 4, boxX + (boxW - width) / 2), top + 232,
                    title);
    md::Frame(page, boxX, top + 224, boxW, 216, kTextInk);
    SelectFont(md::kSmallFont);
    for (int32_t c = 0; c < columnCount; ++c) page.DrawTextAt(columns[c].headerX, top + 256, columns[c].header);
    for (int32_t row = 0; row < 10; ++row) {
        // Ids from the none value upwards count as empty. The row is skipped, not closed up, so
        // later rows keep their height; row 9 starts at top + 420, inside the box that ends at top
        // + 440.
        if (subjects[row] >= none) continue;
        for (int32_t c = 0; c < columnCount; ++c) cell(page, columns[c].cellX, top + 276 + 16 * row, row, c);
    }
    // The small font was selected for the headers and cells. Putting the default font back keeps
    // it from leaking into whatever is drawn next.
    SelectDefaultFont();
}

int32_t BuildFeatureValentineVote(int32_t top, const ColtPollRecord& r) {
    // The title speaks of the winner and his votes. The loop afterwards writes the same values to
    // slot 0 again and adds the second and third horse, because the body text compares all three.
    SetMsgRacehorse(r.horses[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.votes[0]), 0);
    DrawArticleTitle(16, top, 26025);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint16_t h = r.horses[i];
        SetMsgRacehorse(h, i);
        SetMsgRegister(static_cast<int32_t>(r.votes[i]), i);
        SetMsgStallion(Id16(GetHorseSire(h)), i);
        SetMsgOwner(Id16(GetHorseOwner(h)), i);
        SetMsgRace(FeatureMainWin(h), i);
    }
    SlotText(top, r.layout, 0, 26026);
    HorseCard(top, r.layout, 0, r.horses[0]);
    Panel* page = md::Surface();
    if (page != nullptr) {
        static constexpr TableColumn kColumns[4] = {
            {"馬名", 84, 36}, {"ﾎﾟｲﾝﾄ", 168, 158}, {"父馬", 258, 216}, {"所有者", 374, 332}};
        // The same horses array feeds both parts: its first three entries the text, all ten the
        // table. Votes are looked up by the row number, so the two arrays must stay in the same
        // order.
        FeatureTable(*page, top, "バレンタイン恒例、人気牡馬投票", 124, false, kColumns, 4, r.horses, kRacehorseNone,
                     [&r](Panel& p, int32_t x, int32_t y, int32_t row, int32_t column) {
                         const uint16_t h = r.horses[row];
                         switch (column) {
                             case 0: p.DrawTextFitAt(x, y, GetHorseName(h, 0), 18); break;
                             case 1: p.PrintAt(x, y, "%6d票", static_cast<int32_t>(r.votes[row])); break;
                             case 2: p.DrawTextFitAt(x, y, GetStallionName(GetHorseSire(h)), 18); break;
                             default: p.DrawTextAt(x, y, md::OwnerLabel(GetHorseOwner(h))); break;
                         }
                     });
    }
    return FrameArticle(top, r.layout);
}

// ---- Weeks 6-8 -------------------------------------------------------------------------------------

// The article of a week whose selection found nobody: a title and two messages as one text.
int32_t NobodyFoundArticle(int32_t top, uint32_t layout, uint32_t title, uint32_t first, uint32_t second) {
    DrawArticleTitle(16, top, title);
    DrawJoinedArticleText(top, layout, first, second);
    return FrameArticle(top, layout);
}

int32_t BuildFeatureNewStallion(int32_t top, const FreshStallionRecord& r) {
    // The layout doubles as the result of the selection: 0 means a stallion was found, anything
    // else means there is none. The test must come before the stallion is read, as the lookups
    // below expect a real one.
    if (r.layout != 0) return NobodyFoundArticle(top, r.layout, 26030, 26035, 26036);
    const uint16_t s = r.stallion;
    SetMsgStallion(s, 0);
    DrawArticleTitle(16, top, 26029);
    SetMsgStallion(s, 0);
    // Two wins are asked for by position, 0 and 1, and go to the race slots of the same number,
    // ahead of the career starts and wins in the registers.
    SetMsgRace(Id16(GetStallionMainWin(s, 0)), 0);
    SetMsgRace(Id16(GetStallionMainWin(s, 1)), 1);
    SetMsgRegister(static_cast<int32_t>(GetStallionStarts(s)), 0);
    SetMsgRegister(static_cast<int32_t>(GetStallionWins(s)), 1);
    SlotText(top, r.layout, 0, 26031);
    Card(top, r.layout, 0, DrawStallionCard, s);
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureNewBroodmare(int32_t top, const FreshBroodmareRecord& r) {
    // As with the new stallion, a layout other than 0 stands for an empty selection and leads to
    // the plain article before the mare is used.
    if (r.layout != 0) return NobodyFoundArticle(top, r.layout, 26038, 26041, 26042);
    const uint16_t m = r.broodmare;
    SetMsgBroodmare(m, 0);
    DrawArticleTitle(16, top, 26037);
    SetMsgBroodmare(m, 0);
    SetMsgRace(Id16(GetBroodmareBestRace(m)), 0);
    // Only one race is looked up for the mare. Race slot 1 is set to the no-race value so that it
    // cannot still hold a race from something drawn earlier.
    SetMsgRace(kNoRaceIndex, 1);
    // Her racing record as the broodmare table keeps it: starts, then wins.
    SetMsgRegister(static_cast<int32_t>(GetBroodmareStarts(m)), 0);
    SetMsgRegister(static_cast<int32_t>(GetBroodmareWins(m)), 1);
    SlotText(top, r.layout, 0, 26039);
    Card(top, r.layout, 0, DrawMareCard, m);
    return FrameArticle(top, r.layout);
}

// The article has two shapes. With a home runner it leads, and the two foreign horses take slots 1
// and 2. Without one, the first foreign horse leads, the second takes slot 1, and slot 2 and
// register 4 are left alone because the other message is used.
int32_t BuildFeatureMarchRaceEntrants(int32_t top, const SpringRaceRecord& r) {
    const uint16_t e = r.entrant, f0 = r.foreign[0], f1 = r.foreign[1];
    // The stored position counts from 0, so position 2 is told as place 3.
    const int32_t place = static_cast<int32_t>(r.position + 1);
    const bool home = e < kRacehorseNone;
    const uint16_t lead = home ? e : f0;
    SetMsgRacehorse(lead, 0);
    // The title reads the place from register 0. HorseRecord(lead, 0) then overwrites that
    // register with the starts, which is why the text gets the place again in register 4, behind
    // the two records in registers 0 to 3.
    if (home) SetMsgRegister(place, 0);
    DrawArticleTitle(16, top, home ? 26043 : 26044);
    const uint16_t second = home ? f0 : f1;
    SetMsgRacehorse(lead, 0);
    SetMsgOwner(Id16(GetHorseOwner(lead)), 0);
    SetMsgTrainer(Id16(GetHorseTrainer(lead)), 0);
    HorseRecord(lead, 0);
    SetMsgRace(FeatureMainWin(lead), 0);
    SetMsgRacehorse(second, 1);
    HorseRecord(second, 2);
    SetMsgRace(FeatureMainWin(second), 1);
    if (home) {
        SetMsgRacehorse(f1, 2);
        SetMsgRace(FeatureMainWin(f1), 2);
        SetMsgRegister(place, 4);
    }
    SlotText(top, r.layout, 0, home ? 26045 : 26050);
    HorseCard(top, r.layout, 0, lead);
    return FrameArticle(top, r.layout);
}

// ---- Weeks 9-11 ------------------------------------------------------------------------------------

void ContenderPair(uint16_t a, uint16_t b) {
    SetMsgRacehorse(a, 0);
    SetMsgRacehorse(b, 1);
    SetMsgStallion(Id16(GetHorseSire(a)), 0);
    SetMsgStallion(Id16(GetHorseSire(b)), 1);
    SetMsgOwner(Id16(GetHorseOwner(a)), 0);
    SetMsgOwner(Id16(GetHorseOwner(b)), 1);
    SetMsgTrainer(Id16(GetHorseTrainer(a)), 0);
    SetMsgTrainer(Id16(GetHorseTrainer(b)), 1);
    SetMsgRace(FeatureNextRace(a), 0);
    SetMsgRace(FeatureNextRace(b), 2);
}

int32_t BuildFeatureContenders(int32_t top, uint32_t week, const FourHorsesRecord& r) {
    static constexpr uint32_t kMessages[3][3] = {{26051, 26052, 26056}, {26059, 26060, 26063}, {26064, 26065, 26069}};
    // Valid for weeks 9 to 11 only, since the week is turned straight into a row number. A row
    // holds the title, the first text and the second text.
    const uint32_t* m = kMessages[week - 9];
    const uint16_t* h = r.horses;
    SetMsgRacehorse(h[0], 0);
    DrawArticleTitle(16, top, m[0]);
    ContenderPair(h[0], h[1]);
    // In week 9 the first text tells of the second horse's main win, in weeks 10 and 11 of the
    // first horse's. The index must therefore be changed together with the message.
    SetMsgRace(FeatureMainWin(week == 9 ? h[1] : h[0]), 1);
    // The owner's coming graded win is told in the first text of week 9 and in the second text of
    // week 10; week 11 leaves register 0 unset. With 4 graded wins so far, the register gets 5.
    if (week == 9) SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(GetHorseOwner(h[0])) + 1), 0);
    SlotText(top, r.layout, 0, m[1]);
    HorseCard(top, r.layout, 0, h[0]);
    ContenderPair(h[2], h[3]);
    SetMsgRace(FeatureMainWin(h[2]), 1);
    if (week == 10) SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(GetHorseOwner(h[2])) + 1), 0);
    SlotText(top, r.layout, 1, m[2]);
    HorseCard(top, r.layout, 1, h[2]);
    return FrameArticle(top, r.layout);
}

// ---- Weeks 12, 21, 34 and 43: the seasonal column -------------------------------------------------

int32_t BuildFeatureSeasonColumn(int32_t top, uint32_t week) {
    const uint32_t season = week == 21 ? 1 : week == 34 ? 2 : week == 43 ? 3 : 0;
    // Messages come in sets of twelve per year, four seasons of three messages, and the years
    // repeat after three. When the year leaves remainder 2, week 34 gives 30000 + 24 + 6 = 30030
    // for the title, with 30031 and 30032 as the text. Week 12 is the season 0 that the choice
    // above falls back on.
    const uint32_t title = 30000 + 12 * (GetYear() % 3) + 3 * season;
    // Borrowed for its form, not for its meaning: the column needs just what that article draws, a
    // title and two joined messages without a card.
    return NobodyFoundArticle(top, 5, title, title + 1, title + 2);
}

// ---- Weeks 13-16 -----------------------------------------------------------------------------------

void FoalPairContext(uint16_t a, uint16_t b) {
    const uint16_t foals[2] = {a, b};
    for (uint32_t i = 0; i < 2; ++i) {
        const uint16_t y = foals[i];
        const uint32_t dam = GetYoungHorseDam(y);
        const uint16_t ranch = Id16(GetYoungHorseKeptRanch(y));
        SetMsgYoungHorse(y, i);
        SetMsgRanch(ranch, i);
        SetMsgRanchPerson(Id16(GetRanchPerson(ranch)), i);
        SetMsgBroodmare(Id16(dam), i);
        SetMsgRace(Id16(GetBroodmareBestRace(dam)), i);
        SetMsgStallion(Id16(GetYoungHorseSire(y)), i);
    }
}

int32_t BuildFeatureFoals(int32_t top, uint32_t week, const FoalsRecord& r) {
    static constexpr uint32_t kMessages[4][3] = {
        {27000, 27001, 27005}, {27010, 27011, 27016}, {27021, 27022, 27025}, {27029, 27030, 27035}};
    // Weeks 13 to 16 map to rows 0 to 3. A row is the title followed by the texts of slot 0 and
    // slot 1, which is why the loop reads m[1 + slot].
    const uint32_t* m = kMessages[week - 13];
    const uint16_t* y = r.foals;
    SetMsgYoungHorse(y[0], 0);
    DrawArticleTitle(16, top, m[0]);
    for (int32_t slot = 0; slot < 2; ++slot) {
        FoalPairContext(y[2 * slot], y[2 * slot + 1]);
        SlotText(top, r.layout, slot, m[1 + slot]);
        // The second card shows the second foal although its text is about the third and fourth.
        Card(top, r.layout, slot, DrawYoungHorseCard, y[slot]);
    }
    return FrameArticle(top, r.layout);
}

// ---- Weeks 17-19 -----------------------------------------------------------------------------------

// A stallion's part of a text: the stallion, its matings and where it stands (ranch person only
// when asked).
void SireContext(uint16_t sire, uint32_t slot, uint32_t matingsRegister, bool person) {
    const uint16_t ranch = Id16(GetStallionRanch(sire));
    SetMsgStallion(sire, slot);
    SetMsgRegister(static_cast<int32_t>(GetStallionMatingsThisYear(sire)), matingsRegister);
    SetMsgRanch(ranch, slot);
    if (person) SetMsgRanchPerson(Id16(GetRanchPerson(ranch)), slot);
}
// Sets count mares in consecutive slots from firstSlot, so a second group can be placed behind a
// first one without replacing it.
void MaresContext(const uint16_t* mares, uint32_t firstSlot, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) SetMsgBroodmare(mares[i], firstSlot + i);
}

int32_t BuildFeatureNewSireMatings(int32_t top, const FirstSeasonSiresRecord& r) {
    // The layout tells how many sires were found: 0 means one, 1 means two, and any other value
    // means none. This order matters, as the sires are read right after the test.
    if (r.layout != 0 && r.layout != 1) return NobodyFoundArticle(top, r.layout, 27040, 27050, 27051);
    SetMsgStallion(r.sires[0], 0);
    DrawArticleTitle(16, top, 27039);
    const int32_t slots = r.layout == 1 ? 2 : 1;
    for (int32_t slot = 0; slot < slots; ++slot) {
        SireContext(r.sires[slot], 0, 0, true);
        // The mares lie in pairs, entries 0 and 1 for the first sire and 2 and 3 for the second.
        // Both pairs go to slots 0 and 1, so the text has to be drawn before the next round.
        MaresContext(r.mares + 2 * slot, 0, 2);
        // A lone sire has a message of its own. With two sires, the first and second texts differ
        // as well, which makes three messages for the two layouts.
        SlotText(top, r.layout, slot, r.layout == 0 ? 27049 : slot == 0 ? 27041 : 27045);
        Card(top, r.layout, slot, DrawStallionCard, r.sires[slot]);
    }
    return FrameArticle(top, r.layout);
}

// Weeks 18 and 19: the first sire alone, then the second with the third. Busy sires bring their
// mares; the quiet ones put the third's matings in register 2 and leave its ranch person out.
struct MatingSiresWeek {
    uint32_t title, first, second;
    uint32_t thirdRegister;
    bool thirdPerson;
};
// Mares may be null, in which case broodmare slots are not touched. Otherwise five are needed:
// entries 0 and 1 for the first sire, 2 and 3 for the second, and entry 4 for the third. The three
// sires must be in the order in which the texts tell of them, and the cards show the first two.
int32_t MatingSiresArticle(int32_t top, const MatingSiresWeek& w, const uint16_t* s, const uint16_t* mares,
                           uint32_t layout) {
    SetMsgStallion(s[0], 0);
    DrawArticleTitle(16, top, w.title);
    SireContext(s[0], 0, 0, true);
    if (mares != nullptr) MaresContext(mares, 0, 2);
    SlotText(top, layout, 0, w.first);
    Card(top, layout, 0, DrawStallionCard, s[0]);
    SireContext(s[1], 0, 0, true);
    // The third sire is added beside the second, in slot 1. Its matings must not go to register 0,
    // which the call above has just filled for the second sire.
    SireContext(s[2], 1, w.thirdRegister, w.thirdPerson);
    if (mares != nullptr) {
        MaresContext(mares + 2, 0, 2);
        // The third sire's only mare goes to slot 2, behind the two of the second sire, as all
        // three are told of in one text.
        MaresContext(mares + 4, 2, 1);
    }
    SlotText(top, layout, 1, w.second);
    Card(top, layout, 1, DrawStallionCard, s[1]);
    return FrameArticle(top, layout);
}

int32_t BuildFeatureBusySires(int32_t top, const BusySiresRecord& r) {
    return MatingSiresArticle(top, {27052, 27053, 27055, 1, true}, r.sires, r.mares, r.layout);
}
int32_t BuildFeatureQuietSires(int32_t top, const QuietSiresRecord& r) {
    return MatingSiresArticle(top, {27058, 27059, 27065, 2, false}, r.sires, nullptr, r.layout);
}

// ---- Weeks 20, 23, 47 and 49: the fan votes --------------------------------------------------------

struct FanVoteWeek {
    uint32_t title, text;
    uint16_t race;       // the grand prix voted for
    bool final;          // the result: places instead of votes, and the trainers
};

// Values other than 0 and 1 all read as undecided, so an unexpected status still gives a label and
// never a null string.
const char* VoteStatusLabel(uint8_t status) {
    switch (status) {
        case 0: return "回避";
        case 1: return "出走";
        default: return "未定";
    }
}

// One builder serves both the interim count and the result. The final flag changes what the
// registers mean, so it has to agree with the text message: votes before, places afterwards.
// Leaders and table are separate lists in the record, and the text does not take its horses from
// the table rows.
int32_t BuildFeatureFanVote(int32_t top, const FanVoteWeek& w, const FanVoteRecord& r) {
    SetMsgRacehorse(r.leaders[0], 0);
    DrawArticleTitle(16, top, w.title);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint16_t h = r.leaders[i];
        SetMsgRacehorse(h, i);
        // Positions count from 0 and are raised by one for print, so 0 becomes place 1. Votes are
        // used as they are.
        SetMsgRegister(static_cast<int32_t>(w.final ? r.leaderPositions[i] + 1 : r.leaderVotes[i]), i);
        SetMsgStallion(Id16(GetHorseSire(h)), i);
        SetMsgRace(FeatureMainWin(h), i);
        SetMsgOwner(Id16(GetHorseOwner(h)), i);
        if (w.final) SetMsgTrainer(Id16(GetHorseTrainer(h)), i);
    }
    SlotText(top, r.layout, 0, w.text);
    HorseCard(top, r.layout, 0, r.leaders[0]);
    Panel* page = md::Surface();
    if (page != nullptr) {
        static constexpr TableColumn kColumns[6] = {{"順位", 60, 60},     {"得票数", 104, 92},    {"馬名", 196, 160},
                                                    {"齢性", 276, 276},   {"主な勝ち鞍", 320, 308}, {"出否", 400, 400}};
        // The title names the race voted for, as the race programme calls it.
        char title[64];
        FormatString(title, sizeof title, w.final ? "%sファン投票　結果" : "%sファン投票　中間発表",
                     GetRaceName(GetRaceIndexFromCode(w.race)));
        FeatureTable(*page, top, title, 124, true, kColumns, 6, r.tableHorses, kRacehorseNone,
                     [&r](Panel& p, int32_t x, int32_t y, int32_t row, int32_t column) {
                         const uint16_t h = r.tableHorses[row];
                         switch (column) {
                             // The place is the row number plus one, so the table must arrive
                             // sorted; nothing is sorted here. An empty row in the middle would
                             // leave a gap in the numbering.
                             case 0: md::Text(p, x, y, "%y位", row + 1); break;
                             case 1: p.PrintAt(x, y, "%6d票", static_cast<int32_t>(r.tableVotes[row])); break;
                             case 2: p.DrawTextFitAt(x, y, GetHorseName(h, 0), 18); break;
                             case 3: md::Text(p, x, y, "%y%s", GetHorseAge(h), GetHorseSexName(h)); break;
                             case 4: {
                                 const uint16_t win = FeatureMainWin(h);
                                 // A horse without a graded win has no race index to look up, so
                                 // dashes fill the cell and GetRaceName is not called with
                                 // kNoRaceIndex.
                                 if (win == kNoRaceIndex)
                                     p.DrawTextAt(x, y, "－－－－－－－");
                                 else
                                     p.DrawTextFitAt(x, y, GetRaceName(win), 14);
                                 break;
                             }
                             default: p.DrawTextAt(x, y, VoteStatusLabel(r.tableStatus[row])); break;
                         }
                     });
    }
    return FrameArticle(top, r.layout);
}

// ---- Week 22 ---------------------------------------------------------------------------------------

int32_t BuildFeatureHeavyGoingHorse(int32_t top, const HeavyGoingRecord& r) {
    const uint16_t h = r.horse;
    SetMsgRacehorse(h, 0);
    DrawArticleTitle(16, top, 27078);
    SetMsgRacehorse(h, 0);
    SetMsgOwner(Id16(GetHorseOwner(h)), 0);
    SetMsgTrainer(Id16(GetHorseTrainer(h)), 0);
    SetMsgStallion(Id16(GetHorseSire(h)), 0);
    SetMsgRegister(static_cast<int32_t>(r.heavyWins), 0);
    // Race and margin come ready from the selection's record, unlike most articles here, which
    // look up a main win. They must describe the same win, since the text tells of them together.
    SetMsgRace(r.winRace, 0);
    SetMsgRegister(static_cast<int32_t>(r.margin), 1);
    SlotText(top, r.layout, 0, 27079);
    HorseCard(top, r.layout, 0, h);
    return FrameArticle(top, r.layout);
}

// ---- Weeks 24 and 25 -------------------------------------------------------------------------------

// Owner, kept ranch, trainer and next race of the horses of a text, slots 0 and 1.
void RunnerContext(uint16_t h, uint32_t slot) {
    SetMsgRacehorse(h, slot);
    SetMsgOwner(Id16(GetHorseOwner(h)), slot);
    SetMsgRanch(Id16(GetHorseKeptRanch(h)), slot);
    SetMsgTrainer(Id16(GetHorseTrainer(h)), slot);
    SetMsgRace(FeatureNextRace(h), slot);
}
// The place in this season's race, from 1; `absent` for a horse that did not run.
int32_t PlaceIn(uint16_t code, uint16_t h, int32_t absent) {
    const uint32_t at = FindResultRunner(code, h, 0);
    // FindResultRunner gives an index from 0; 18 or more means the horse was not among the
    // runners. Index 0 becomes place 1 and index 17 place 18. The absent value should lie outside
    // 1 to 18 to stay distinguishable, as 0 and 19 do.
    return at >= 18 ? absent : static_cast<int32_t>(at) + 1;
}

// Tells of two races of the season, and its shape depends on whether one horse won both. After a
// double the first text is about that horse alone and the second about h[1] and h[2]. Otherwise
// the texts take h[0] with h[1], then h[2] with h[3]. The messages are chosen in step with this,
// so horses and message rows must change together.
int32_t BuildFeatureRacePair(int32_t top, uint32_t week, const RacePairRecord& r) {
    struct PairWeek {
        uint16_t first, second;
        uint32_t doubleMessages[3], otherMessages[3];
    };
    static constexpr PairWeek kWeeks[2] = {{0x3A68, 0x5260, {27092, 27094, 27108}, {27093, 27101, 27114}},
                                           {0x3E60, 0x5660, {27122, 27124, 27138}, {27123, 27131, 27144}}};
    const PairWeek& w = kWeeks[week - 24];
    const uint16_t* h = r.horses;
    // Entry 0 of a result is the winner. Both races must have been won by h[0]; a double by
    // another horse in the list would not be noticed, so the selection has to put that horse
    // first.
    const bool both = GetResultRunner(w.first, 0, 0) == h[0] && GetResultRunner(w.second, 0, 0) == h[0];
    const uint32_t* m = both ? w.doubleMessages : w.otherMessages;
    SetMsgRacehorse(h[0], 0);
    if (!both) SetMsgRacehorse(h[1], 1);
    DrawArticleTitle(16, top, m[0]);
    RunnerContext(h[0], 0);
    if (!both) {
        RunnerContext(h[1], 1);
        SetMsgRegister(PlaceIn(w.second, h[0], 0), 0);
        SetMsgRegister(PlaceIn(w.first, h[0], 0), 1);
    }
    SlotText(top, r.layout, 0, m[1]);
    HorseCard(top, r.layout, 0, h[0]);
    const uint16_t a = both ? h[1] : h[2], b = both ? h[2] : h[3];
    RunnerContext(a, 0);
    RunnerContext(b, 1);
    // A horse that did not run gets 19, one behind the last possible place, so by its number it
    // ranks after all runners.
    SetMsgRegister(PlaceIn(w.first, a, 19), 0);
    SetMsgRegister(PlaceIn(w.second, b, 19), 1);
    SlotText(top, r.layout, 1, m[2]);
    HorseCard(top, r.layout, 1, h[1]);
    return FrameArticle(top, r.layout);
}

// ---- Weeks 26 and 27 -------------------------------------------------------------------------------

// One text of the half-year leaders: the first three of a ranking with their figure and leading
// horse, and the leader's card.
using PersonCard = void (*)(Panel&, int32_t, int32_t, int32_t, int32_t, uint32_t, int);
// Describes one half of the article by functions, so owners, breeders, jockeys and trainers can
// share LeaderText. All members must belong to the same kind of id: the setter, the figure and the
// card are called with the same value.
struct LeaderSide {
    void (*set)(uint16_t value, uint32_t slot);
    uint32_t (*figure)(uint32_t id);
    bool ranchPerson;
    uint32_t message;
    PersonCard card;
};
// Adapters: the figure pointer takes just an id, while the game's functions also want a column.
// Column 0 is the wins in both cases.
uint32_t JockeyWins(uint32_t j) { return GetJockeyPlacings(j, 0); }
uint32_t TrainerWinsThisYear(uint32_t t) { return GetTrainerFinishes(t, 0); }

void LeaderText(int32_t top, uint32_t layout, int32_t slot, const LeaderSide& side, const uint16_t* ids,
                const uint16_t* horses) {
    for (uint32_t i = 0; i < 3; ++i) {
        side.set(ids[i], i);
        // The ids are ranch ids only when this flag is set. For the other kinds the lookup would
        // treat an owner or jockey id as a ranch.
        if (side.ranchPerson) SetMsgRanchPerson(Id16(GetRanchPerson(ids[i])), i);
        SetMsgRegister(static_cast<int32_t>(side.figure(ids[i])), i);
        SetMsgRacehorse(horses[i], i);
    }
    SlotText(top, layout, slot, side.message);
    Card(top, layout, slot, side.card, ids[0]);
}

int32_t HalfYearArticle(int32_t top, uint32_t title, const LeaderSide& first, const LeaderSide& second,
                        const HalfYearLeadersRecord& r) {
    // No message slots are filled before this title, unlike the titles that name a leader, so its
    // message should not depend on any.
    DrawArticleTitle(16, top, title);
    LeaderText(top, r.layout, 0, first, r.first, r.firstHorses);
    LeaderText(top, r.layout, 1, second, r.second, r.secondHorses);
    return FrameArticle(top, r.layout);
}
constexpr LeaderSide kOwnerSide{SetMsgOwner, GetOwnerEarnings, false, 28001, DrawOwnerCard};
constexpr LeaderSide kBreederSide{SetMsgRanch, GetRanchPrize, true, 28002, DrawBreederCard};
constexpr LeaderSide kJockeySide{SetMsgJockey, JockeyWins, false, 28004, DrawJockeyCard};
constexpr LeaderSide kTrainerSide{SetMsgTrainer, TrainerWinsThisYear, false, 28005, DrawTrainerCard};
int32_t BuildFeatureHalfYearOwners(int32_t top, const HalfYearLeadersRecord& r) {
    return HalfYearArticle(top, 28000, kOwnerSide, kBreederSide, r);
}
int32_t BuildFeatureHalfYearRiders(int32_t top, const HalfYearLeadersRecord& r) {
    return HalfYearArticle(top, 28003, kJockeySide, kTrainerSide, r);
}

// ---- Weeks 28-31: the summer foal sale -------------------------------------------------------------

// An owner as the sale table names it: the alias, else the name with "氏".
void SaleOwnerCell(Panel& p, int32_t x, int32_t y, uint32_t owner) {
    // An id outside the owner table, such as that of a horse without an owner, leaves the cell
    // blank and skips the name lookups.
    if (owner >= kOwnerCount) return;
    if (HasOwnerAlias(owner))
        md::Text(p, x, y, "%s", GetOwnerAlias(owner));
    else
        md::Text(p, x, y, "%s氏", GetOwnerName(owner));
}

// A sale's ten young horses: before it by valuation (with their breeders, or their country for
// the yearlings held overseas) or after it by price (with the buyers).
enum class SaleColumn : uint8_t { Breeder, Buyer, Country };
struct FoalSaleWeek {
    uint32_t title, text;
    const char* tableTitle;
    int32_t tableTitleX;
    bool sold;
    SaleColumn last;
};
// Serves four kinds of week through the description w. The sold flag decides whether prices or
// valuations are shown and whether buyers enter the message slots; the last column is chosen
// separately, so a sold week may still show countries. The ten foals must already be in the order
// the table is to show, and the first three also fill the text.
int32_t FoalSaleArticle(int32_t top, const FoalSaleWeek& w, const TenFoalsRecord& r) {
    const uint16_t* y = r.foals;
    SetMsgYoungHorse(y[0], 0);
    if (w.sold) SetMsgRegister(static_cast<int32_t>(GetYoungHorsePrice(y[0])), 0);
    DrawArticleTitle(16, top, w.title);
    for (uint32_t i = 0; i < 3; ++i) {
        SetMsgYoungHorse(y[i], i);
        if (w.sold) {
            // After a sale the text names the buyers. Before it, breeders are set only when the
            // last column shows them, so the week with countries gets neither owner nor ranch in
            // its slots.
            SetMsgOwner(Id16(GetYoungHorseOwner(y[i])), i);
        } else if (w.last == SaleColumn::Breeder) {
            const uint16_t ranch = Id16(GetYoungHorseKeptRanch(y[i]));
            SetMsgRanch(ranch, i);
            SetMsgRanchPerson(Id16(GetRanchPerson(ranch)), i);
        }
    }
    if (!w.sold) SetMsgBroodmare(Id16(GetYoungHorseDam(y[0])), 0);
    SlotText(top, r.layout, 0, w.text);
    Card(top, r.layout, 0, DrawYoungHorseCard, y[0]);
    Panel* page = md::Surface();
    if (page != nullptr) {
        // Indexed by the SaleColumn value, so the headers have to stay in the order Breeder,
        // Buyer, Country. Adding a column kind means adding a header here and a case in the cell
        // callback.
        static constexpr const char* kLastHeaders[3] = {"生産者", "所有者", "出身国"};
        const TableColumn columns[4] = {{"馬名", 84, 36},
                                        {w.sold ? "売買額" : "評価額", 168, 158},
                                        {"父馬", 258, 216},
                                        {kLastHeaders[static_cast<int>(w.last)], 374, 332}};
        // The callback holds w by reference, although callers pass a temporary. That works because
        // FeatureTable runs the callback before it returns and the temporary lives until the
        // caller's full expression ends.
        FeatureTable(*page, top, w.tableTitle, w.tableTitleX, false, columns, 4, y, kYoungHorseNone,
                     [y, &w](Panel& p, int32_t x, int32_t yy, int32_t row, int32_t column) {
                         const uint16_t f = y[row];
                         switch (column) {
                             case 0: p.DrawTextFitAt(x, yy, GetYoungHorseDisplayName(f), 18); break;
                             case 1:
                                 p.PrintAt(x, yy, "%s",
                                           MoneyText(w.sold ? GetYoungHorsePrice(f) : GetYoungHorseValue(f), {.width = 8}).text);
                                 break;
                             case 2: p.DrawTextFitAt(x, yy, GetStallionName(GetYoungHorseSire(f)), 18); break;
                             default:
                                 if (w.last == SaleColumn::Buyer)
                                     SaleOwnerCell(p, x, yy, GetYoungHorseOwner(f));
                                 else if (w.last == SaleColumn::Country)
                                     p.DrawTextAt(x, yy, GetOriginCountryName(static_cast<int32_t>(GetYoungHorseCountry(f))));
                                 else
                                     p.DrawTextAt(x, yy, GetRanchFullNameShort(GetYoungHorseKeptRanch(f)));
                                 break;
                         }
                     });
    }
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureSaleCandidates(int32_t top, uint32_t week, const TenFoalsRecord& r) {
    // Week 29 takes the fillies and week 28 the colts; the flag picks title, text and table
    // heading together so that they cannot disagree.
    const bool fillies = week == 29;
    return FoalSaleArticle(top,
                           {fillies ? 28009u : 28006u, fillies ? 28010u : 28007u,
                            fillies ? "幼駒セール上場予定馬（０歳牝馬）" : "幼駒セール上場予定馬（０歳牡馬）", 124, false,
                            SaleColumn::Breeder},
                           r);
}
int32_t BuildFeatureSaleResults(int32_t top, uint32_t week, const TenFoalsRecord& r) {
    // The results follow the order of the candidate weeks, colts in week 30 and fillies in week
    // 31. The buyer column goes with the sold flag here.
    const bool fillies = week == 31;
    return FoalSaleArticle(top,
                           {fillies ? 28014u : 28012u, fillies ? 28015u : 28013u,
                            fillies ? "幼駒セール高額取引馬（０歳牝馬）" : "幼駒セール高額取引馬（０歳牡馬）", 124, true,
                            SaleColumn::Buyer},
                           r);
}
int32_t BuildFeatureTrainingSaleCandidates(int32_t top, const TenFoalsRecord& r) {
    return FoalSaleArticle(top, {29050, 29051, "トレーニングセール注目馬", 156, false, SaleColumn::Country}, r);
}
int32_t BuildFeatureTrainingSaleResults(int32_t top, const TenFoalsRecord& r) {
    // A sold week that still lists the country: the text gets the buyers through the message slots
    // while the table keeps the column of the preview.
    return FoalSaleArticle(top, {29063, 29064, "トレーニングセール高額取引馬", 120, true, SaleColumn::Country}, r);
}


// ---- Weeks 32-51 -----------------------------------------------------------------------------------

// What a text tells of each of its horses (slot i for the i-th horse).
enum PairFacts : uint32_t {
    kOwners = 1,          // owner i
    kSires = 2,           // stallion i
    kTrainers = 4,        // trainer i
    kFirstTrainer = 8,    // trainer 0 only
    // Uses race slots 0 to 2 and is applied after the loop in HorsesContext. Combined with
    // kMainWins it would overwrite those entries, so the two are alternatives.
    kNextRaces = 16,      // number 0 next race of the first, 1 its main win, 2 next race of the second
    kMainWins = 32,       // number i main win
    kRecords = 64,        // registers 2i and 2i + 1: starts and wins
};
// Slots count from the pointer passed in, not from the start of the record: HorsesContext(h + 2,
// 2, ...) puts the third and fourth horse in slots 0 and 1. With kRecords two horses fill
// registers 0 to 3. Slots whose facts are not asked for keep their earlier content.
void HorsesContext(const uint16_t* h, uint32_t count, uint32_t facts) {
    for (uint32_t i = 0; i < count; ++i) {
        SetMsgRacehorse(h[i], i);
        if (facts & kOwners) SetMsgOwner(Id16(GetHorseOwner(h[i])), i);
        if (facts & kSires) SetMsgStallion(Id16(GetHorseSire(h[i])), i);
        if ((facts & kTrainers) || ((facts & kFirstTrainer) && i == 0)) SetMsgTrainer(Id16(GetHorseTrainer(h[i])), i);
        if (facts & kMainWins) SetMsgRace(FeatureMainWin(h[i]), i);
        if (facts & kRecords) HorseRecord(h[i], 2 * i);
    }
    if (facts & kNextRaces) {
        SetMsgRace(FeatureNextRace(h[0]), 0);
        SetMsgRace(FeatureMainWin(h[0]), 1);
        // With a single horse there is no h[1] to tell of, so race slot 2 stays as it was and
        // nothing is read past the horses counted.
        if (count > 1) SetMsgRace(FeatureNextRace(h[1]), 2);
    }
}


// A horse card; a horse from abroad goes without the owner line and with its stable's country
// written under the card.
void RunnerCard(int32_t top, uint32_t layout, int32_t slot, uint32_t horse, bool home) {
    Panel* page = md::Surface();
    const Rect r = GetArticlePictureRect(top, layout, slot);
    if (page == nullptr || r.w == 0) return;
    DrawHorseCard(*page, r.x, r.y, r.w, r.h, horse, 1, home ? 1 : 0);
    // The country comes from the horse's stable location, so an id from the none value upwards
    // must stop here. Home horses stop too, as they already have the owner line.
    if (home || horse >= kRacehorseNone) return;
    SelectFont(md::kSmallFont);
    md::Ink(*page, kTextInk);
    // The label starts 20 pixels below the lower edge of the picture, in the small font, which is
    // changed back afterwards for the drawing that follows.
    page->DrawTextAt(r.x, r.y + r.h + 20,
                     GetCountryName(static_cast<int32_t>(AffiliationToCountry(GetHorseStableLocation(horse)))));
    SelectDefaultFont();
}

// Two texts of two horses each, the title naming the first: weeks 32, 33, 42, 44, 45 and 46.
struct HorsePairsWeek {
    uint32_t title, first, second;
    uint32_t facts;
    bool titleNextRace;   // number 0 of the title is the first horse's next race
    int32_t secondCard;   // the horse of the second card: 2 for H3, 1 for H2
    bool abroad;          // cards without the owner line and with the country
};
int32_t HorsePairsArticle(int32_t top, const HorsePairsWeek& w, const FourHorsesRecord& r) {
    // Four horses in two pairs, with the same facts told of both. The second HorsesContext call
    // replaces slots 0 and 1, so the first text must be drawn before it.
    const uint16_t* h = r.horses;
    SetMsgRacehorse(h[0], 0);
    // The body text sets race slot 0 anew through its facts, so this value matters for the title
    // alone.
    if (w.titleNextRace) SetMsgRace(FeatureNextRace(h[0]), 0);
    DrawArticleTitle(16, top, w.title);
    HorsesContext(h, 2, w.facts);
    SlotText(top, r.layout, 0, w.first);
    RunnerCard(top, r.layout, 0, h[0], !w.abroad);
    HorsesContext(h + 2, 2, w.facts);
    SlotText(top, r.layout, 1, w.second);
    // The second card may show h[2], the first horse of its own text, or h[1], who is told of in
    // the first text. The description of the week decides which.
    RunnerCard(top, r.layout, 1, h[w.secondCard], !w.abroad);
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureAutumnContenders(int32_t top, uint32_t week, const FourHorsesRecord& r) {
    // Both weeks share facts and form and differ in their messages. The caller has already picked
    // the week's own record, so the flag must not be used to choose horses.
    const bool old = week == 33;
    return HorsePairsArticle(
        top, {old ? 28020u : 28016u, old ? 28021u : 28017u, old ? 28022u : 28019u, kOwners | kFirstTrainer | kNextRaces,
              true, 2, false},
        r);
}
int32_t BuildFeatureDirtStars(int32_t top, const FourHorsesRecord& r) {
    return HorsePairsArticle(top, {29019, 29020, 29024, kOwners | kTrainers | kNextRaces, false, 1, false}, r);
}
int32_t BuildFeatureRetirementCandidates(int32_t top, const FourHorsesRecord& r) {
    return HorsePairsArticle(top, {29026, 29027, 29031, kOwners | kMainWins | kRecords, false, 1, false}, r);
}
int32_t BuildFeatureForeignChallengers(int32_t top, uint32_t week, const FourHorsesRecord& r) {
    // Weeks 45 and 46 are called with the same record, so only the messages change between them.
    // Sires are told instead of owners, in keeping with cards that leave out the owner line.
    const bool later = week == 46;
    return HorsePairsArticle(top,
                             {later ? 29042u : 29034u, later ? 29043u : 29035u, later ? 29044u : 29040u,
                              kSires | kMainWins | kRecords, false, 1, true},
                             r);
}

// Weeks 35 and 36: the best of the horses found, or the summary of a week without any.
struct CountedHorsesWeek {
    uint32_t title, noneTitle, text, noneFirst, noneSecond;
    bool lastWin;   // number 0 is the race of the last win (else the main win)
};
int32_t CountedHorsesArticle(int32_t top, const CountedHorsesWeek& w, const CountedHorsesRecord& r) {
    // With a count of 0 the first horse must not be read. The fallback uses layout 5 and not the
    // record's own layout, like the seasonal column.
    if (r.subjectCount == 0) return NobodyFoundArticle(top, 5, w.noneTitle, w.noneFirst, w.noneSecond);
    const uint16_t h = r.horses[0];
    SetMsgRacehorse(h, 0);
    DrawArticleTitle(16, top, w.title);
    SetMsgRacehorse(h, 0);
    SetMsgOwner(Id16(GetHorseOwner(h)), 0);
    if (w.lastWin) {
        // The last win is kept as a race code, whereas message slots take a race index. An unset
        // code must not be converted, so it becomes the no-race value.
        const uint16_t last = static_cast<uint16_t>(GetHorseLastWin(h));
        SetMsgRace(IsRaceCodeSet(last) ? GetRaceIndexFromCode(last) : kNoRaceIndex, 0);
    } else {
        SetMsgRace(FeatureMainWin(h), 0);
    }
    // Race slot 0 holds a past win and slot 1 the coming race. The latter may be kNoRaceIndex if
    // no race is planned.
    SetMsgRace(FeatureNextRace(h), 1);
    SetMsgTrainer(Id16(GetHorseTrainer(h)), 0);
    SlotText(top, r.layout, 0, w.text);
    HorseCard(top, r.layout, 0, h);
    return FrameArticle(top, r.layout);
}
int32_t BuildFeatureSummerGradedWinners(int32_t top, const CountedHorsesRecord& r) {
    return CountedHorsesArticle(top, {28023, 28024, 28025, 28029, 28030, true}, r);
}
int32_t BuildFeatureGradeOneContenders(int32_t top, const CountedHorsesRecord& r) {
    return CountedHorsesArticle(top, {28031, 28032, 28036, 28037, 28038, false}, r);
}

// Week 37. The selection keeps home runners first only when it found one or two; with more (or
// none) the record holds three foreign runners and the article tells of them alone.
int32_t BuildFeatureOverseasRaceEntrants(int32_t top, const OverseasEntrantsRecord& r) {
    const uint16_t* h = r.horses;
    // A count of 1 or 2 is used as it is; 3 or more is treated as 0. The result is therefore
    // always 0 to 2 and can index the message arrays below.
    const uint32_t home = r.subjectCount <= 2 ? r.subjectCount : 0;
    SetMsgRacehorse(h[0], 0);
    DrawArticleTitle(16, top, home > 0 ? 28039 : 28040);
    // Ordered by the number of home runners, from none to two, so a count of 2 takes 28041 and
    // 28044.
    static constexpr uint32_t kFirst[3] = {28043, 28042, 28041}, kSecond[3] = {28046, 28045, 28044};
    // Two home runners share the first text; otherwise it has one horse, home or foreign. Owners
    // are told for home runners and sires for foreign ones. The second text then starts behind the
    // horses already used: at h[2] after two home runners, else at h[1], so the first case needs
    // four horses in the record.
    HorsesContext(h, home == 2 ? 2 : 1, (home > 0 ? kOwners : kSires) | kMainWins | kRecords | kTrainers);
    SlotText(top, r.layout, 0, kFirst[home]);
    HorseCard(top, r.layout, 0, h[0]);
    HorsesContext(h + (home == 2 ? 2 : 1), 2, kSires | kMainWins | kRecords | kTrainers);
    SlotText(top, r.layout, 1, kSecond[home]);
    HorseCard(top, r.layout, 1, h[1]);
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureBroodmareSale(int32_t top, const BroodmareSaleRecord& r) {
    const uint16_t* m = r.mares;
    SetMsgBroodmare(m[0], 0);
    DrawArticleTitle(16, top, 28050);
    for (uint32_t k = 0; k < 3; ++k) {
        SetMsgBroodmare(m[k], k);
        // The mare's sire is named by a registry id, not a stallion id, which is why it goes to
        // the registry horse slot while the articles on racehorses use the stallion slot.
        SetMsgRegistryHorse(Id16(GetBroodmareSireRegistryId(m[k])), k);
    }
    SlotText(top, r.layout, 0, 28051);
    Card(top, r.layout, 0, DrawMareCard, m[0]);
    Panel* page = md::Surface();
    if (page != nullptr) {
        static constexpr TableColumn kColumns[4] = {
            {"馬名", 84, 36}, {"評価額", 168, 158}, {"父馬名", 258, 216}, {"系統名", 374, 332}};
        // The text takes the first three mares, the table all ten. Prices come from the record by
        // row number, so they must stay in the order of the mares.
        FeatureTable(*page, top, "繁殖セール注目馬", 156, false, kColumns, 4, m, kBroodmareNone,
                     [&r](Panel& p, int32_t x, int32_t y, int32_t row, int32_t column) {
                         const uint16_t mare = r.mares[row];
                         switch (column) {
                             case 0: p.DrawTextFitAt(x, y, GetBroodmareName(mare), 18); break;
                             case 1: p.PrintAt(x, y, "%s", MoneyText(r.prices[row], {.width = 8}).text); break;
                             case 2: p.DrawTextFitAt(x, y, GetBroodmareSireName(mare), 18); break;
                             default: p.DrawTextAt(x, y, GetSireLineName(GetBroodmareLine(mare))); break;
                         }
                     });
    }
    return FrameArticle(top, r.layout);
}

// The next multiple of a hundred above a win count.
int32_t NextHundred(uint32_t wins) { return static_cast<int32_t>((wins / 100 + 1) * 100); }

int32_t BuildFeatureRoundNumberCandidates(int32_t top, const NextHundredRecord& r) {
    const uint16_t o1 = r.owners[0], o2 = r.owners[1], j1 = r.jockeys[0], j2 = r.jockeys[1];
    SetMsgOwner(o1, 0);
    // The title needs only the target number. The body text sets it again and puts the wins so far
    // and the graded wins behind it, then the second owner's target and wins in registers 3 and 4.
    SetMsgRegister(NextHundred(GetOwnerWins(o1)), 0);
    DrawArticleTitle(16, top, 29000);
    SetMsgOwner(o1, 0);
    SetMsgOwner(o2, 1);
    SetMsgRegister(NextHundred(GetOwnerWins(o1)), 0);
    SetMsgRegister(static_cast<int32_t>(GetOwnerWins(o1)), 1);
    SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(o1)), 2);
    SetMsgRegister(NextHundred(GetOwnerWins(o2)), 3);
    SetMsgRegister(static_cast<int32_t>(GetOwnerWins(o2)), 4);
    SetMsgRacehorse(r.ownerHorses[0], 0);
    SetMsgRacehorse(r.ownerHorses[1], 1);
    SlotText(top, r.layout, 0, 29001);
    Card(top, r.layout, 0, DrawOwnerCard, o1);
    SetMsgJockey(j1, 0);
    SetMsgJockey(j2, 1);
    SetMsgRegister(NextHundred(GetJockeyWins(j1)), 0);
    // The wins still missing, from 1 to 100: with 95 wins the target is 100 and 5 are missing.
    // Only the first jockey gets this figure; the second has just his target, in register 2.
    SetMsgRegister(NextHundred(GetJockeyWins(j1)) - static_cast<int32_t>(GetJockeyWins(j1)), 1);
    SetMsgRegister(NextHundred(GetJockeyWins(j2)), 2);
    SetMsgRacehorse(r.jockeyHorses[0], 0);
    SetMsgRacehorse(r.jockeyHorses[1], 1);
    SlotText(top, r.layout, 1, 29003);
    Card(top, r.layout, 1, DrawJockeyCard, j1);
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureRanchSpotlight(int32_t top, uint32_t week, const RanchSpotlightRecord& r) {
    // Week 41 uses another set of messages; the form is that of week 40. The ranch record is
    // picked by the caller.
    const bool small = week == 41;
    SetMsgRanch(r.ranch, 0);
    DrawArticleTitle(16, top, small ? 29015 : 29008);
    SetMsgRanch(r.ranch, 0);
    SetMsgRegister(static_cast<int32_t>(r.ranchHorseCount), 0);
    SetMsgRanchPerson(Id16(GetRanchPerson(r.ranch)), 0);
    SlotText(top, r.layout, 0, small ? 29016 : 29009);
    Card(top, r.layout, 0, DrawBreederCard, r.ranch);
    // The second text leaves the ranch and turns to two of the record's horses. Their starts and
    // wins take registers 0 to 3, replacing the horse count the first text used.
    HorsesContext(r.horses, 2, kMainWins | kRecords);
    SlotText(top, r.layout, 1, small ? 29018 : 29011);
    HorseCard(top, r.layout, 1, r.horses[0]);
    return FrameArticle(top, r.layout);
}

int32_t BuildFeatureSeriesLeaders(int32_t top, const SeriesLeadersRecord& r) {
    const uint16_t* h = r.horses;
    SetMsgRacehorse(h[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.seriesTotals[0]), 0);
    DrawArticleTitle(16, top, 29065);
    SetMsgRacehorse(h[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.seriesTotals[0]), 0);
    SetMsgRace(r.bestRaces[0], 0);
    SlotText(top, r.layout, 0, 29066);
    // Leaders may come from home or abroad, so the card is decided per horse by its id, not for
    // the whole week as in HorsePairsArticle.
    RunnerCard(top, r.layout, 0, h[0], IsDomesticId(h[0]));
    // The second and third move into slots 0 and 1. Only the second's best race is set, in race
    // slot 0 where the leader's was, so the third is told of by name and total alone.
    SetMsgRacehorse(h[1], 0);
    SetMsgRacehorse(h[2], 1);
    SetMsgRegister(static_cast<int32_t>(r.seriesTotals[1]), 0);
    SetMsgRegister(static_cast<int32_t>(r.seriesTotals[2]), 1);
    SetMsgRace(r.bestRaces[1], 0);
    SlotText(top, r.layout, 1, 29067);
    RunnerCard(top, r.layout, 1, h[1], IsDomesticId(h[1]));
    return FrameArticle(top, r.layout);
}

// Takes the weeks that BuildWeekFeatureArticle does not handle itself. Weeks 34, 43, 47 and 49 are
// missing here because they are caught there, and any other number draws nothing and gives 0.
int32_t BuildLaterFeatureArticle(uint32_t week, int32_t top, const FeatureRecord& r) {
    switch (week) {
        case 32:
        case 33: return BuildFeatureAutumnContenders(top, week, r.autumnContenders[week - 32]);
        case 35: return BuildFeatureSummerGradedWinners(top, r.summerGradedWinners);
        case 36: return BuildFeatureGradeOneContenders(top, r.gradeOneContenders);
        case 37: return BuildFeatureOverseasRaceEntrants(top, r.overseasRace);
        case 38: return BuildFeatureBroodmareSale(top, r.broodmareSale);
        case 39: return BuildFeatureRoundNumberCandidates(top, r.nextHundred);
        case 40:
        case 41: return BuildFeatureRanchSpotlight(top, week, r.ranchSpotlights[week - 40]);
        case 42: return BuildFeatureDirtStars(top, r.dirtStars);
        case 44: return BuildFeatureRetirementCandidates(top, r.retirementCandidates);
        case 45:
        case 46: return BuildFeatureForeignChallengers(top, week, r.foreignChallengers);
        case 48: return BuildFeatureTrainingSaleCandidates(top, r.overseasYearlings);
        case 50: return BuildFeatureTrainingSaleResults(top, r.boughtYearlings);
        case 51: return BuildFeatureSeriesLeaders(top, r.seriesLeaders);
        default: return 0;
    }
}

}  // namespace

// Turns the race code kept with the horse into the race index that message slots and GetRaceName
// work with. A horse with no race planned gives kNoRaceIndex, which callers pass on to the slot as
// it is.
uint16_t FeatureNextRace(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) ? GetRaceIndexFromCode(next) : kNoRaceIndex;
}

// Asks for a single graded win and reports its race index. A none id, an empty list and a race
// outside the graded range all give kNoRaceIndex, so callers have one value to test before they
// look up a name.
uint16_t FeatureMainWin(uint32_t horse) {
    uint16_t race = kNoRaceIndex;
    if (horse >= kRacehorseNone || ListHorseGradedWins(horse, 1, &race, nullptr, nullptr, nullptr, 0) == 0)
        return kNoRaceIndex;
    return race < kFirstNonGradedIndex ? race : kNoRaceIndex;
}

int32_t BuildWeekFeatureArticle(uint32_t week, int32_t top) {
    const FeatureRecord* r = Records();
    // The one place where missing data, a missing page and a week beyond 51 are turned away. The
    // result 0 says that nothing was drawn; otherwise the builder's FrameArticle result is
    // returned.
    if (r == nullptr || md::Surface() == nullptr || week > 51) return 0;
    switch (week) {
        case 0:
        case 1: return BuildFeatureRookieJockeys(top, r->rookieJockeys);
        case 2: return BuildFeatureLeadingSires(top, r->leadingSires);
        case 3: return BuildFeatureLeadingOwners(top, r->leadingOwners);
        case 4: return BuildFeatureLeadingBreeders(top, r->leadingBreeders);
        case 5: return BuildFeatureValentineVote(top, r->coltPoll);
        case 6: return BuildFeatureNewStallion(top, r->freshStallion);
        case 7: return BuildFeatureNewBroodmare(top, r->freshBroodmare);
        case 8: return BuildFeatureMarchRaceEntrants(top, r->springRace);
        case 9:
        case 10:
        // Arrays in the record start at the first week of their group, so the subtraction must
        // match the lowest case label: weeks 9 to 11 read entries 0 to 2.
        case 11: return BuildFeatureContenders(top, week, r->contenders[week - 9]);
        case 12:
        case 21:
        case 34:
        case 43: return BuildFeatureSeasonColumn(top, week);
        case 13:
        case 14:
        case 15:
        case 16: return BuildFeatureFoals(top, week, r->foals[week - 13]);
        case 17: return BuildFeatureNewSireMatings(top, r->firstSeasonSires);
        case 18: return BuildFeatureBusySires(top, r->busySires);
        case 19: return BuildFeatureQuietSires(top, r->quietSires);
        case 20: return BuildFeatureFanVote(top, {27073, 27074, kJuneGrandPrix, false}, r->fanVote);
        case 22: return BuildFeatureHeavyGoingHorse(top, r->heavyGoing);
        // Reads the same record as week 20 but treats it as the result, so places must have been
        // filled in by then. Weeks 47 and 49 share their own record in the same way.
        case 23: return BuildFeatureFanVote(top, {27082, 27083, kJuneGrandPrix, true}, r->fanVote);
        case 24:
        case 25: return BuildFeatureRacePair(top, week, r->racePairs[week - 24]);
        case 26: return BuildFeatureHalfYearOwners(top, r->halfYearOwners);
        case 27: return BuildFeatureHalfYearRiders(top, r->halfYearRiders);
        case 28:
        case 29: return BuildFeatureSaleCandidates(top, week, r->saleFoals[week - 28]);
        case 30:
        // Still counted from week 28, as candidates and results lie in one array: entries 0 and 1
        // for weeks 28 and 29, entries 2 and 3 for weeks 30 and 31.
        case 31: return BuildFeatureSaleResults(top, week, r->saleFoals[week - 28]);
        case 47: return BuildFeatureFanVote(top, {29045, 29046, kDecemberGrandPrix, false}, r->decemberFanVote);
        case 49: return BuildFeatureFanVote(top, {29053, 29054, kDecemberGrandPrix, true}, r->decemberFanVote);
        default: return BuildLaterFeatureArticle(week, top, *r);
    }
}

int32_t BuildFeatureArticle(int32_t top) { return BuildWeekFeatureArticle(GetWeekOfYear(), top); }

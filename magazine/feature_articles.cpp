// The seasonal feature articles of weeks 0-11.
#include "magazine/feature_articles.h"

#include "database/broodmare.h"
#include "database/calendar.h"
#include "database/jockey.h"
#include "database/owner.h"
#include "database/race_calendar.h"
#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "database/racehorse_rules.h"
#include "database/ranch.h"
#include "database/stallion.h"
#include "framework/font.h"
#include "magazine/article_layout.h"
#include "magazine/magazine_cards.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/page_drawing.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace md = magazine_draw;

namespace {

constexpr uint16_t kNoRaceIndex = 0xFFFF;
constexpr uint16_t kFirstNonGradedIndex = 2467;

const WeekFeatureRecords* Records() {
    const MagazineData* d = md::Data();
    return d != nullptr ? &d->weekFeature.records : nullptr;
}

// A slot's card: the kind's draw function in the slot's picture rectangle.
template <typename Draw, typename... Extra>
void Card(int32_t top, uint32_t layout, int32_t slot, Draw draw, uint32_t id, Extra... extra) {
    Panel* page = md::Surface();
    const Rect r = GetArticlePictureRect(top, layout, slot);
    if (page == nullptr || r.w == 0) return;
    draw(*page, r.x, r.y, r.w, r.h, id, 1, extra...);
}
void HorseCard(int32_t top, uint32_t layout, int32_t slot, uint32_t horse) {
    Card(top, layout, slot, DrawHorseCard, horse, 1);
}
void SlotText(int32_t top, uint32_t layout, int32_t slot, uint32_t message) {
    DrawArticleText(top, layout, slot, GetMessageText(message));
}

uint16_t Id(uint32_t v) { return static_cast<uint16_t>(v); }
uint32_t LastYearsPlace(uint32_t history) { return history + 1; }
void HorseRecord(uint32_t horse, uint32_t startsRegister) {
    uint16_t record[4] = {};
    const uint32_t starts = GetHorseRaceRecord(horse, record);
    SetMsgRegister(static_cast<int32_t>(starts), startsRegister);
    SetMsgRegister(record[0], startsRegister + 1);
}

// ---- Weeks 0-4 -------------------------------------------------------------------------------------

int32_t RookieJockeysArticle(int32_t top, const RookieJockeysRecord& r) {
    const uint16_t* j = r.jockeys;
    SetMsgJockey(j[0], 0);
    DrawArticleTitle(24, top, 26000);
    for (int32_t slot = 0; slot < 2; ++slot) {
        const uint16_t a = j[2 * slot], b = j[2 * slot + 1];
        SetMsgJockey(a, 0);
        SetMsgJockey(b, 1);
        SetMsgTrainer(Id(FindJockeyStable(a)), 0);
        SetMsgTrainer(Id(FindJockeyStable(b)), 1);
        SlotText(top, r.layout, slot, slot == 0 ? 26001 : 26007);
        Card(top, r.layout, slot, DrawJockeyCard, a);
    }
    return FrameArticle(top, r.layout);
}

int32_t LeadingSiresArticle(int32_t top, const LeadingSiresRecord& r) {
    const uint16_t* s = r.sires;
    SetMsgStallion(s[0], 0);
    DrawArticleTitle(24, top, 26009);
    SetMsgStallion(s[0], 0);
    SetMsgRacehorse(r.runners[0], 0);
    SetMsgRacehorse(r.runners[1], 1);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetStallionRankHistory(s[0], 0))), 0);
    SetMsgRanch(Id(GetStallionRanch(s[0])), 0);
    SlotText(top, r.layout, 0, 26010);
    Card(top, r.layout, 0, DrawStallionCard, s[0]);
    SetMsgStallion(s[1], 0);
    SetMsgStallion(s[2], 1);
    SetMsgRacehorse(r.runners[2], 0);
    SetMsgRacehorse(r.runners[3], 1);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetStallionRankHistory(s[1], 0))), 0);
    SetMsgRegister(static_cast<int32_t>(LastYearsPlace(GetStallionRankHistory(s[2], 0))), 1);
    SetMsgRanch(Id(GetStallionRanch(s[1])), 0);
    SetMsgRanch(Id(GetStallionRanch(s[2])), 1);
    SlotText(top, r.layout, 1, 26012);
    Card(top, r.layout, 1, DrawStallionCard, s[1]);
    return FrameArticle(top, r.layout);
}

int32_t LeadingOwnersArticle(int32_t top, const LeadingOwnersRecord& r) {
    const uint16_t* o = r.owners;
    SetMsgOwner(o[0], 0);
    DrawArticleTitle(16, top, 26014);
    for (int32_t slot = 0; slot < 2; ++slot) {
        SetMsgOwner(o[slot], 0);
        if (slot == 1) SetMsgOwner(o[2], 1);
        SetMsgRacehorse(r.runners[2 * slot], 0);
        SetMsgRacehorse(r.runners[2 * slot + 1], 1);
        SetMsgRegister(static_cast<int32_t>(r.horseCounts[slot]), 0);
        SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(o[slot]) + 1), 1);
        SlotText(top, r.layout, slot, slot == 0 ? 26015 : 26017);
        Card(top, r.layout, slot, DrawOwnerCard, o[slot]);
    }
    return FrameArticle(top, r.layout);
}

int32_t LeadingBreedersArticle(int32_t top, const LeadingBreedersRecord& r) {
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
template <typename Cell>
void FeatureTable(Panel& page, int32_t top, const char* title, bool voteTable, const TableColumn* columns,
                  int32_t columnCount, const uint16_t* subjects, uint32_t none, Cell cell) {
    SelectDefaultFont();
    md::Ink(page, kArticleInk);
    page.DrawTextAt(124, top + 232, title);
    if (voteTable)
        md::Frame(page, 52, top + 224, 384, 216, kArticleInk);
    else
        md::Frame(page, 28, top + 224, 432, 216, kArticleInk);
    SelectFont(md::kSmallFont);
    for (int32_t c = 0; c < columnCount; ++c) page.DrawTextAt(columns[c].headerX, top + 256, columns[c].header);
    for (int32_t row = 0; row < 10; ++row) {
        if (subjects[row] >= none) continue;
        for (int32_t c = 0; c < columnCount; ++c) cell(page, columns[c].cellX, top + 276 + 16 * row, row, c);
    }
    SelectDefaultFont();
}

int32_t ColtPollArticle(int32_t top, const ColtPollRecord& r) {
    SetMsgRacehorse(r.horses[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.votes[0]), 0);
    DrawArticleTitle(16, top, 26025);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint16_t h = r.horses[i];
        SetMsgRacehorse(h, i);
        SetMsgRegister(static_cast<int32_t>(r.votes[i]), i);
        SetMsgStallion(Id(GetHorseSire(h)), i);
        SetMsgOwner(Id(GetHorseOwner(h)), i);
        SetMsgRace(FeatureMainWin(h), i);
    }
    SlotText(top, r.layout, 0, 26026);
    HorseCard(top, r.layout, 0, r.horses[0]);
    Panel* page = md::Surface();
    if (page != nullptr) {
        static constexpr TableColumn kColumns[4] = {
            {"馬名", 84, 36}, {"ﾎﾟｲﾝﾄ", 168, 158}, {"父馬", 258, 216}, {"所有者", 374, 332}};
        FeatureTable(*page, top, "バレンタイン恒例、人気牡馬投票", false, kColumns, 4, r.horses, kRacehorseNone,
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

int32_t FreshStallionArticle(int32_t top, const FreshStallionRecord& r) {
    if (r.layout != 0) return NobodyFoundArticle(top, r.layout, 26030, 26035, 26036);
    const uint16_t s = r.stallion;
    SetMsgStallion(s, 0);
    DrawArticleTitle(16, top, 26029);
    SetMsgStallion(s, 0);
    SetMsgRace(Id(GetStallionMainWin(s, 0)), 0);
    SetMsgRace(Id(GetStallionMainWin(s, 1)), 1);
    SetMsgRegister(static_cast<int32_t>(GetStallionStarts(s)), 0);
    SetMsgRegister(static_cast<int32_t>(GetStallionWins(s)), 1);
    SlotText(top, r.layout, 0, 26031);
    Card(top, r.layout, 0, DrawStallionCard, s);
    return FrameArticle(top, r.layout);
}

int32_t FreshBroodmareArticle(int32_t top, const FreshBroodmareRecord& r) {
    if (r.layout != 0) return NobodyFoundArticle(top, r.layout, 26038, 26041, 26042);
    const uint16_t m = r.broodmare;
    SetMsgBroodmare(m, 0);
    DrawArticleTitle(16, top, 26037);
    SetMsgBroodmare(m, 0);
    SetMsgRace(Id(GetBroodmareBestRace(m)), 0);
    SetMsgRace(kNoRaceIndex, 1);
    // Her racing record as the broodmare table keeps it: starts, then wins.
    SetMsgRegister(static_cast<int32_t>(GetBroodmareStarts(m)), 0);
    SetMsgRegister(static_cast<int32_t>(GetBroodmareWins(m)), 1);
    SlotText(top, r.layout, 0, 26039);
    Card(top, r.layout, 0, DrawMareCard, m);
    return FrameArticle(top, r.layout);
}

int32_t SpringRaceArticle(int32_t top, const SpringRaceRecord& r) {
    const uint16_t e = r.entrant, f0 = r.foreign[0], f1 = r.foreign[1];
    const int32_t place = static_cast<int32_t>(r.position + 1);
    const bool home = e < kRacehorseNone;
    const uint16_t lead = home ? e : f0;
    SetMsgRacehorse(lead, 0);
    if (home) SetMsgRegister(place, 0);
    DrawArticleTitle(16, top, home ? 26043 : 26044);
    const uint16_t second = home ? f0 : f1;
    SetMsgRacehorse(lead, 0);
    SetMsgOwner(Id(GetHorseOwner(lead)), 0);
    SetMsgTrainer(Id(GetHorseTrainer(lead)), 0);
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
    SetMsgStallion(Id(GetHorseSire(a)), 0);
    SetMsgStallion(Id(GetHorseSire(b)), 1);
    SetMsgOwner(Id(GetHorseOwner(a)), 0);
    SetMsgOwner(Id(GetHorseOwner(b)), 1);
    SetMsgTrainer(Id(GetHorseTrainer(a)), 0);
    SetMsgTrainer(Id(GetHorseTrainer(b)), 1);
    SetMsgRace(FeatureNextRace(a), 0);
    SetMsgRace(FeatureNextRace(b), 2);
}

int32_t ContendersArticle(int32_t top, uint32_t week, const FourHorsesRecord& r) {
    static constexpr uint32_t kMessages[3][3] = {{26051, 26052, 26056}, {26059, 26060, 26063}, {26064, 26065, 26069}};
    const uint32_t* m = kMessages[week - 9];
    const uint16_t* h = r.horses;
    SetMsgRacehorse(h[0], 0);
    DrawArticleTitle(16, top, m[0]);
    ContenderPair(h[0], h[1]);
    SetMsgRace(FeatureMainWin(week == 9 ? h[1] : h[0]), 1);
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

}  // namespace

uint16_t FeatureNextRace(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) ? GetRaceIndexFromCode(next) : kNoRaceIndex;
}

uint16_t FeatureMainWin(uint32_t horse) {
    uint16_t race = kNoRaceIndex;
    if (horse >= kRacehorseNone || ListHorseGradedWins(horse, 1, &race, nullptr, nullptr, nullptr, 0) == 0)
        return kNoRaceIndex;
    return race < kFirstNonGradedIndex ? race : kNoRaceIndex;
}

int32_t BuildWeekFeatureArticle(uint32_t week, int32_t top) {
    const WeekFeatureRecords* r = Records();
    if (r == nullptr || md::Surface() == nullptr || week > 51) return 0;
    switch (week) {
        case 0:
        case 1: return RookieJockeysArticle(top, r->rookieJockeys);
        case 2: return LeadingSiresArticle(top, r->leadingSires);
        case 3: return LeadingOwnersArticle(top, r->leadingOwners);
        case 4: return LeadingBreedersArticle(top, r->leadingBreeders);
        case 5: return ColtPollArticle(top, r->coltPoll);
        case 6: return FreshStallionArticle(top, r->freshStallion);
        case 7: return FreshBroodmareArticle(top, r->freshBroodmare);
        case 8: return SpringRaceArticle(top, r->springRace);
        case 9:
        case 10:
        case 11: return ContendersArticle(top, week, r->contenders[week - 9]);
        default: return BuildLaterFeatureArticle(week, top);
    }
}

int32_t BuildFeatureArticle(int32_t top) { return BuildWeekFeatureArticle(GetWeekOfYear(), top); }

int32_t BuildLaterFeatureArticle(uint32_t, int32_t) {
    // Least form: the articles of weeks 12-51 are not drawn yet.
    return 0;
}

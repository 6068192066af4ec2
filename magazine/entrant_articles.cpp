// The young horses to watch and the milestone article of the features page.
#include "magazine/entrant_articles.h"

#include <cstring>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "events/events_vocabulary.h"
#include "framework/font.h"
#include "framework/memory.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "magazine/article_layout.h"
#include "magazine/big_race_lists.h"
#include "magazine/magazine_cards.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/page_drawing.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace md = magazine_draw;

namespace {

constexpr int32_t kEntrantHeading = 255;
constexpr int32_t kMilestoneHeading = 254;
// Room for both parts of the newcomers' text, including the terminator.
constexpr size_t kWorkTextBytes = 1024;

// Null when there is no magazine data; the drawing functions then return a height of 0 and draw
// nothing.
const EntrantRecord* Entrants() {
    const MagazineData* d = md::Data();
    return d != nullptr ? &d->weekFeature.entrant : nullptr;
}


// The heading picture and the title of an article.
void Heading(Panel& page, int32_t picture, int32_t top, uint32_t title) {
    DrawPictureAt(picture, 8, top, kRasterCopyNonZero, page);
    DrawArticleTitle(16, top, title);
}

// A place of the record that holds no horse names nobody: every slot of it gets its none.
void HorseSlots(uint16_t h, uint32_t slot, bool sire, bool dam, bool trainer, bool owner) {
    // The flags choose which kinds of slot are written. A kind left out keeps its earlier content,
    // and callers rely on that to protect a sire or dam they have set themselves.
    const bool none = h >= kRacehorseNone;
    SetMsgRacehorse(h, slot);
    if (sire) SetMsgStallion(Id16(none ? kStallionNone : GetHorseSire(h)), slot);
    if (dam) SetMsgBroodmare(Id16(none ? kBroodmareNone : GetHorseDam(h)), slot);
    if (trainer) SetMsgTrainer(Id16(none ? kTrainerCount : GetHorseTrainer(h)), slot);
    if (owner) SetMsgOwner(Id16(none ? kOwnerCount : GetHorseOwner(h)), slot);
}

void EntrantCards(Panel& page, int32_t top, const EntrantRecord& r, int32_t count) {
    // Cards are 136 wide at a step of 160, so three of them start at x 16, 176 and 336 with gaps
    // of 24.
    for (int32_t i = 0; i < count; ++i) DrawHorseCard(page, 16 + 160 * i, top + 224, 136, 104, r.entrants[i], 1, 1);
}

// The racecourse of a horse's next race; the empty name without one.
const char* NextRaceTrack(uint16_t h) {
    const uint16_t next = h < kRacehorseNone ? static_cast<uint16_t>(GetHorseNextRace(h)) : kRaceCodeNone;
    return IsRaceCodeSet(next) ? GetTrackName(GetRaceCodeRacecourse(next)) : "";
}

int32_t MeetingNewcomers(int32_t top, bool brief) {
    const EntrantRecord* r = Entrants();
    Panel* page = md::Surface();
    if (r == nullptr || page == nullptr) return 0;
    const uint16_t* e = r->entrants;
    // The title needs the first horse's score in register 0. The loop below overwrites that
    // register with a week number, so the heading has to be drawn before it.
    SetMsgRacehorse(e[0], 0);
    SetMsgRegister(static_cast<int32_t>(r->entrantScores[0]), 0);
    Heading(*page, kEntrantHeading, top, r->entrantTitleMsg);
    SelectFont(md::kSmallFont);
    // The brief names just the first horse's dam. It is set here, and the loop leaves the dam
    // slots alone in the brief form; the full form sets all three there.
    if (brief) HorseSlots(e[0], 0, false, true, false, false);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint16_t next = e[i] < kRacehorseNone ? static_cast<uint16_t>(GetHorseNextRace(e[i])) : kRaceCodeNone;
        const bool set = IsRaceCodeSet(next);
        HorseSlots(e[i], i, true, !brief, true, true);
        // Registers 0 to 2 hold the week of each horse's next race, counted from 1, so that 0 can
        // mean no race is planned.
        SetMsgRegister(set ? static_cast<int32_t>(GetScheduleWeekIndex(GetCodeType(next), GetCodePeriod(next),
                                                                       GetCodeWeek(next)) + 1)
                           : 0,
                       i);
        SetMsgRace(set ? GetRaceIndexFromCode(next) : 0xFFFF, i);
    }
    for (uint32_t i = 1; i < 3; ++i) {
        const uint16_t next = e[i] < kRacehorseNone ? static_cast<uint16_t>(GetHorseNextRace(e[i])) : kRaceCodeNone;
        // Registers 3 and 4 hold the race type, plus one, for the second and third horse. They
        // start at 3 because registers 0 to 2 carry the weeks.
        SetMsgRegister(IsRaceCodeSet(next) ? static_cast<int32_t>(GetCodeType(next)) + 1 : 0, 2 + i);
    }
    const uint32_t layout = brief ? 9 : 8;
    // If the buffer cannot be had, the text is left out, but the cards and the frame are still
    // drawn and the height is still returned.
    void* buffer = g_WorkHeap.Alloc(kWorkTextBytes);
    if (buffer != nullptr) {
        // Each text is formatted before the next is fetched (they share one result buffer); the
        // bounded formatter cuts a text that does not fit after its last whole character.
        char* text = static_cast<char*>(buffer);
        // The first part is given the racecourse of the first horse and the second part that of
        // the third. `used` is where the second part is joined on, and the room left shrinks by
        // the same amount.
        const int32_t used = FormatString(text, kWorkTextBytes, GetMessageText(r->entrantTextMsgA), NextRaceTrack(e[0]));
        FormatString(text + used, kWorkTextBytes - static_cast<size_t>(used), GetMessageText(r->entrantTextMsgB),
                     NextRaceTrack(e[2]));
        DrawArticleText(top, layout, 0, text);
        g_WorkHeap.Free(buffer);
    }
    if (brief)
        DrawHorseCard(*page, 16, top + 56, 136, 104, e[0], 1, 1);
    else
        EntrantCards(*page, top, *r, 3);
    // Undoes the small font chosen above, so that later drawing starts from the default.
    SelectDefaultFont();
    return FrameArticle(top, layout);
}

// ---- The context operations of the entrant articles ---------------------------------------------------

void CropTitle(EntrantRecord r) {
    SetMsgRacehorse(r.entrants[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.entrantScores[0]), 0);
}
// Writes registers 0 to 2 with the three scores and fills the full set of name slots for each
// horse.
void CropText(EntrantRecord r) {
    for (uint32_t i = 0; i < 3; ++i) {
        HorseSlots(r.entrants[i], i, true, true, true, true);
        SetMsgRegister(static_cast<int32_t>(r.entrantScores[i]), i);
    }
}
// The owner of the first horse stands for the whole article; kOwnerCount means nobody when the
// record is empty.
uint16_t FirstOwner(const EntrantRecord& r) {
    return Id16(r.entrants[0] < kRacehorseNone ? GetHorseOwner(r.entrants[0]) : kOwnerCount);
}
void OwnerTitle(EntrantRecord r) {
    SetMsgOwner(FirstOwner(r), 0);
    CropTitle(r);
}
void OwnerText(EntrantRecord r) {
    SetMsgOwner(FirstOwner(r), 0);
    CropText(r);
}
void SireTitle(EntrantRecord r) {
    SetMsgStallion(r.entrantSire, 0);
    SetMsgRacehorse(r.entrants[0], 0);
}
// The sire flag is off in HorseSlots, so stallion slot 0 keeps the article's sire. The dam slots
// are not written either.
void FirstCropText(EntrantRecord r) {
    SetMsgStallion(r.entrantSire, 0);
    SetMsgRegister(static_cast<int32_t>(r.sireYoungCount), 0);
    for (uint32_t i = 0; i < 3; ++i) HorseSlots(r.entrants[i], i, false, false, true, true);
}
void SireText(EntrantRecord r) {
    FirstCropText(r);
    // Must follow FirstCropText, which fills the rest of the context. The rank is stored from 0,
    // so 0 is told as 1.
    SetMsgRegister(static_cast<int32_t>(GetStallionRankHistory(r.entrantSire, 0) + 1), 1);
}

}  // namespace

int32_t DrawMeetingNewcomersArticle(int32_t top) { return MeetingNewcomers(top, false); }
int32_t DrawMeetingNewcomersBrief(int32_t top) { return MeetingNewcomers(top, true); }

// Draws an article whose wording depends on the two context functions. The title's context is set
// and the heading drawn before the text's context replaces it, since both write the same slots and
// registers. Returns the framed height, or 0 when there is nothing to draw on.
int32_t DrawEntrantArticle(int32_t top, EntrantContext titleContext, EntrantContext textContext) {
    const EntrantRecord* r = Entrants();
    Panel* page = md::Surface();
    if (r == nullptr || page == nullptr) return 0;
    titleContext(*r);
    Heading(*page, kEntrantHeading, top, r->entrantTitleMsg);
    SelectFont(md::kSmallFont);
    textContext(*r);
    DrawJoinedArticleText(top, 8, r->entrantTextMsgA, r->entrantTextMsgB);
    EntrantCards(*page, top, *r, 3);
    SelectDefaultFont();
    return FrameArticle(top, 8);
}

int32_t BuildTopicArticle(int32_t top) {
    const EntrantRecord* r = Entrants();
    if (r == nullptr) return 0;
    // The week of the year alone decides the kind of article. Week 12, for example, gives the
    // owner article, and a week not listed draws nothing and returns 0.
    const uint32_t week = GetWeekOfYear();
    switch (week) {
        case 4: case 23: case 27: case 28: case 31: case 32: case 35: case 36: case 40: case 44: case 48:
            return DrawMeetingNewcomersArticle(top);
        case 39: case 43: case 47: return DrawMeetingNewcomersBrief(top);
        case 8: case 9: case 10: return DrawEntrantArticle(top, CropTitle, CropText);
        case 11: case 12: case 13: case 14: case 15: return DrawEntrantArticle(top, OwnerTitle, OwnerText);
        case 16: case 17: case 18: case 19:
            // Without a sire in the record the article would have no subject, so the week stays
            // empty.
            return r->entrantSire < kStallionNone ? DrawEntrantArticle(top, SireTitle, SireText) : 0;
        case 20: case 21:
            // Shares its title with the weeks before, but the text's context leaves out the sire's
            // rank.
            return r->entrantSire < kStallionNone ? DrawEntrantArticle(top, SireTitle, FirstCropText) : 0;
        default: return 0;
    }
}

int32_t DrawMilestoneArticle(int32_t top) {
    MagazineData* data = md::Data();
    Panel* page = md::Surface();
    if (data == nullptr || page == nullptr) return 0;
    // Brings the milestone fields up to date; they are read right below, so this call has to come
    // first.
    FindMilestoneWin(*data);
    const WeekFeatureArea& a = data->weekFeature;
    const uint16_t o = a.milestoneOwner, j = a.milestoneJockey;
    // An owner takes precedence: the jockey is used when the owner id is out of range.
    const bool owner = o < kOwnerCount;
    // Integer division rounds down to the full hundred: 237 wins give 200.
    const int32_t hundreds = static_cast<int32_t>((owner ? GetOwnerWins(o) : GetJockeyWins(j)) / 100 * 100);
    const uint16_t race = a.milestoneRace;
    const uint16_t raceIndex = IsRaceCodeSet(race) ? GetRaceIndexFromCode(race) : 0xFFFF;
    // The race was run last week, so in the first week of a year its result lies one year back.
    const uint16_t winner = Id16(IsRaceCodeSet(race) ? GetResultRunner(race, 0, LastWeekYearsAgo()) : kRacehorseNone);
    const uint32_t layout = a.milestoneLayout;
    // The player's article has its own messages, and no owner name is put into the context for it.
    const bool player = owner && o == kPlayerOwner;
    if (owner && !player) SetMsgOwner(o, 0);
    if (!owner) SetMsgJockey(j, 0);
    SetMsgRegister(hundreds, 0);
    Heading(*page, kMilestoneHeading, top, player ? 30048 : owner ? 30049 : 30050);
    SelectFont(md::kSmallFont);
    if (owner && !player) SetMsgOwner(o, 0);
    if (!owner) SetMsgJockey(j, 0);
    SetMsgRegister(hundreds, 0);
    SetMsgRace(raceIndex, 0);
    SetMsgRacehorse(winner, 0);
    const Rect card = GetArticlePictureRect(top, layout, 0);
    // The registers differ by article. An owner's text has graded wins, top-grade wins and rank in
    // 1 to 3; a jockey's has graded wins and rank in 1 and 2. The rank is stored from 0 and told
    // from 1.
    if (owner) {
        SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(o)), 1);
        SetMsgRegister(static_cast<int32_t>(GetOwnerTopGradeWins(o)), 2);
        SetMsgRegister(a.milestoneRank + 1, 3);
        DrawOwnerCard(*page, card.x, card.y, card.w, card.h, o, 1);
    } else {
        SetMsgRegister(static_cast<int32_t>(GetJockeyGradedWins(j)), 1);
        SetMsgRegister(a.milestoneRank + 1, 2);
        DrawJockeyCard(*page, card.x, card.y, card.w, card.h, j, 1);
    }
    DrawArticleText(top, layout, 0, GetMessageText(player ? 30051 : owner ? 30053 : 30056));
    SelectDefaultFont();
    return FrameArticle(top, layout);
}

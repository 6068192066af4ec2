// The magazine's cards and its shared services.
#include "magazine/magazine_cards.h"

#include <algorithm>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/font.h"
#include "framework/numbers.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/frames.h"
#include "magazine/big_race_lists.h"
#include "magazine/magazine_rankings.h"
#include "magazine/page_drawing.h"

namespace md = magazine_draw;

namespace {

// The four person cards pass this same value to their portrait calls, so a change here reaches all
// of them.
constexpr int kPictureMode = 4;

// The two caption lines of a horse card: the name narrowed to 18 bytes, a note at x + 112, and an
// optional second line.
void HorseCaptions(Panel& s, int32_t x, int32_t y, const char* name, const char* note, const char* second) {
    // The font choice outlasts this call, so the default has to be selected again at the end or
    // later text would come out small.
    SelectFont(md::kSmallFont);
    // A null name still draws as an empty string, while a null note or second line is skipped
    // altogether.
    DrawPlainText(s, x, y + 4, name != nullptr ? name : "", 18);
    if (note != nullptr) s.DrawTextAt(x + 112, y + 4, note);
    if (second != nullptr) DrawPlainText(s, x, y + 20, second, 18);
    SelectDefaultFont();
}

// Both offsets count from the top of the portrait, not from its bottom edge as in HorseCaptions:
// with y = 100 the lines sit at 224 and 236 whatever height the card has. Callers therefore pass
// y, not y + h, and a portrait taller than 124 would run into its captions.
void PersonCaptions(Panel& s, int32_t x, int32_t y, const char* first, const char* second) {
    SelectFont(md::kSmallFont);
    if (first != nullptr) s.DrawTextAt(x, y + 124, first);
    if (second != nullptr) s.DrawTextAt(x, y + 136, second);
    SelectDefaultFont();
}

// An id outside the ranch table gives null, which HorseCaptions takes as "no second line", so the
// horse cards need no check of their own.
const char* RanchLine(uint32_t ranch) { return ranch < kRanchCount ? GetRanchFullNameShort(ranch) : nullptr; }

}  // namespace

// ---- Cards -------------------------------------------------------------------------------------------

void DrawHorseCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t horse, int text, int ownerLine) {
    if (horse >= kRacehorseNone) return;
    DrawRacehorsePictureScaled(s, x, y, w, h, horse, 0);
    if (text == 0) return;
    // `owner` is declared out here because `second` may point into it until HorseCaptions has
    // drawn; inside the branch below it would go out of scope too early.
    char note[32], owner[64];
    FormatString(note, sizeof note, "%y%s", GetHorseAge(horse), GetHorseSexName(horse));
    const char* second = nullptr;
    const uint32_t o = GetHorseOwner(horse);
    if (ownerLine != 0 && o < kOwnerCount) {
        // An alias is printed without the honorific that follows a plain owner name.
        if (HasOwnerAlias(o))
            FormatString(owner, sizeof owner, "%s所有", GetOwnerAlias(o));
        else
            FormatString(owner, sizeof owner, "%s氏所有", GetOwnerName(o));
        second = owner;
    }
    HorseCaptions(s, x, y + h, GetHorseName(horse, 0), note, second);
}

void DrawStallionCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t stallion, int text) {
    if (stallion >= kStallionNone) return;
    DrawStallionPictureScaled(s, x, y, w, h, stallion, 0);
    if (text == 0) return;
    char note[16];
    FormatString(note, sizeof note, "%y牡", GetStallionAge(stallion));
    HorseCaptions(s, x, y + h, GetStallionName(stallion), note, RanchLine(GetStallionRanch(stallion)));
}

void DrawMareCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t mare, int text) {
    if (mare >= kBroodmareNone) return;
    DrawBroodmarePictureScaled(s, x, y, w, h, mare, 0);
    if (text == 0) return;
    char note[16];
    FormatString(note, sizeof note, "%y牝", GetBroodmareAge(mare));
    HorseCaptions(s, x, y + h, GetBroodmareName(mare), note, RanchLine(GetBroodmareRanch(mare)));
}

void DrawYoungHorseCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t young, int text) {
    if (young >= kYoungHorseNone) return;
    DrawYoungHorsePictureScaled(s, x, y, w, h, young, 0);
    if (text == 0) return;
    char note[32];
    FormatString(note, sizeof note, "%s%s", GetYoungHorseAgeText(young),
                 GetSexName(static_cast<int32_t>(GetYoungHorseSex(young))));
    HorseCaptions(s, x, y + h, GetYoungHorseDisplayName(young), note, RanchLine(GetYoungHorseKeptRanch(young)));
}

void DrawOwnerCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t owner, int text) {
    if (owner >= kOwnerCount) return;
    DrawOwnerPortraitScaled(s, x, y, w, h, static_cast<int32_t>(owner), kPictureMode);
    if (text == 0) return;
    char line[64];
    FormatString(line, sizeof line, "%s氏", GetOwnerName(owner));
    PersonCaptions(s, x, y, line, nullptr);
}

void DrawBreederCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t ranch, int text) {
    if (ranch >= kRanchCount) return;
    const uint32_t person = GetRanchPerson(ranch);
    // A ranch may have no valid person. The portrait is then left out, but the ranch name is still
    // drawn.
    if (person < kRanchPersonCount)
        DrawRanchPersonPortraitScaled(s, x, y, w, h, static_cast<int32_t>(person), kPictureMode);
    if (text == 0) return;
    char line[64];
    // The buffer is passed on even when no person fills it, so it must already be a valid empty
    // string.
    line[0] = '\0';
    if (person < kRanchPersonCount) FormatString(line, sizeof line, "%s氏", GetRanchPersonFullName(person));
    PersonCaptions(s, x, y, GetRanchFullNameShort(ranch), line);
}

void DrawJockeyCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t jockey, int text) {
    if (jockey >= kJockeyCount) return;
    DrawJockeyPortraitScaled(s, x, y, w, h, static_cast<int32_t>(jockey), kPictureMode);
    if (text == 0) return;
    char line[64];
    FormatString(line, sizeof line, "%s騎手", GetJockeyFullName(jockey));
    PersonCaptions(s, x, y, line, nullptr);
}

void DrawTrainerCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t trainer, int text) {
    if (trainer >= kTrainerCount) return;
    DrawTrainerPortraitScaled(s, x, y, w, h, static_cast<int32_t>(trainer), kPictureMode);
    if (text == 0) return;
    char line[64];
    FormatString(line, sizeof line, "%s師", GetTrainerFullName(trainer));
    PersonCaptions(s, x, y, line, nullptr);
}

// ---- Services ------------------------------------------------------------------------------------------

uint32_t GetRaceExpectation(uint32_t horse, uint32_t distance) {
    // Class earnings give at most 200 points: 4550 gives 45, and 20000 or more gives 200.
    uint32_t s = std::min<uint32_t>(GetHorseCurrentClassEarnings(horse), 20000) / 100;
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (IsRaceCodeSet(last)) {
        // The result is looked up by how many years ago the race was run, taken from the horse's
        // age now less the age in the race code: a horse of 5 with a code for age 4 looks one year
        // back. Placings count from 0, so `p <= 4` admits the first five.
        const uint32_t p = FindResultRunner(last, horse, GetHorseAge(horse) - GetCodeAge(last));
        if (p <= 4) {
            const uint16_t r = GetRaceIndexFromCode(last);
            // The prize is capped at 10000 and weighted 5 for a win down to 1 for fifth. A third
            // place (p = 2) with a prize of 5000 adds 5000 * 3 / 500 = 30, or 60 for an away race,
            // whose divisor is half as large.
            s += MulDiv(std::min<uint32_t>(GetRacePrize(r, 0), 10000), 5 - p, IsAwayRace(r) ? 250 : 500);
        }
    }
    // Ids from kRacehorseLightFirst upwards get no popularity or strength points.
    const bool detailed = horse < kRacehorseLightFirst;
    if (detailed) s += GetHorsePopularity(horse);
    s += 5 * GetHorseSpeed(horse);
    if (detailed) {
        // Only doubled strength above 80 counts, three points each: strength 50 gives 3 * (100 -
        // 80) = 60, and 40 or less gives nothing. The comparison comes first because the unsigned
        // subtraction would wrap.
        const uint32_t strength = 2 * GetHorseStrength(horse);
        s += 3 * (strength > 80 ? strength - 80 : 0);
    }
    const uint32_t d = GetHorseDistance(horse), e = GetHorseRange(horse);
    // The lower limit stops at 0, since d - e is unsigned and would wrap when the range exceeds
    // the distance.
    const uint32_t f = d > e ? d - e : 0;
    if (distance == d) {
        s += 100;
    } else if (f <= distance && distance <= d + e) {
        s += 80;
    } else {
        // Outside the range, one point is lost for every full 5 metres beyond the nearer limit.
        // For d = 1600 and e = 200, a race of 1600 scores 100, 1800 scores 80, 2000 scores 80 -
        // 200 / 5 = 40, and 2200 or more scores 0.
        const uint32_t g = distance < f ? f - distance : distance - (d + e);
        s += g / 5 < 80 ? 80 - g / 5 : 0;
    }
    return s;
}

namespace {

// Stallions with stud years behind them or a nonzero country score 0. The others score at least 1,
// so a fee of 0 still differs from a rejection.
uint32_t FreshStallionScore(uint32_t s) {
    if (GetStallionStudYears(s) != 0 || GetStallionCountry(s) != 0) return 0;
    return std::max<uint32_t>(GetStallionStudFee(s), 1);
}
uint32_t FreshBroodmareScore(uint32_t m) {
    if (GetBroodmareBreedingYears(m) != 0 || GetBroodmareCountry(m) != 0) return 0;
    return std::max<uint32_t>(GetBroodmareValue(m), 1);
}

}  // namespace

uint32_t FindLeadingFreshStallion() {
    // The search leaves its pick in the global g_BestStallion, which is read straight after the
    // call and only when something was found.
    if (FindStallions(kFindDetailedTable | kFindBestPick, FreshStallionScore, nullptr) == 0) return kStallionNone;
    return g_BestStallion < kStallionNone ? g_BestStallion : kStallionNone;
}

// Works as FindLeadingFreshStallion does, with the mare's value as the score and g_BestBroodmare
// as the result.
uint32_t FindLeadingFreshBroodmare() {
    if (FindBroodmares(kFindDetailedTable | kFindBestPick, FreshBroodmareScore, nullptr) == 0) return kBroodmareNone;
    return g_BestBroodmare < kBroodmareNone ? g_BestBroodmare : kBroodmareNone;
}

// Starts from the subject's present win total and walks last week's races backwards, taking one
// off for each win, until the win at hand is a multiple of 100. With 203 wins now, the first three
// wins met are numbers 203, 202 and 201, and the fourth is the 200th. When none fits,
// milestoneRace keeps its earlier value.
void FindMilestoneWin(MagazineData& data) {
    if (IsSectionComputed(kSectionMilestone)) return;
    // The section is marked before the subject is checked, so the owner or jockey must be set
    // before the first call; later calls return at once, even if that one had no subject.
    SetSectionComputed(kSectionMilestone);
    WeekFeatureArea& m = data.weekFeature;
    const bool ownerSubject = m.milestoneOwner < kOwnerCount;
    const bool jockeySubject = m.milestoneJockey < kJockeyCount;
    uint32_t w = 0;
    if (ownerSubject) {
        w = GetOwnerWins(m.milestoneOwner);
        m.milestoneRank = OwnerRankOf(m.milestoneOwner);
    } else if (jockeySubject) {
        w = GetJockeyWins(m.milestoneJockey);
        m.milestoneRank = JockeyRankOf(m.milestoneJockey);
    } else {
        return;
    }
    uint32_t period = 0, week = 0;
    const uint32_t yearsAgo = LastWeekYearsAgo();
    // Last week may fall in the previous year, so its period and week go together with `yearsAgo`
    // in every result lookup below.
    AddWeeksToToday(-1, &period, &week);
    // One race of the scan; true when the milestone win is found.
    auto visit = [&](uint16_t code) {
        // A slot without a result leaves the count untouched.
        if (IsResultEmpty(code, yearsAgo)) return false;
        const uint32_t winner = GetResultRunner(code, 0, yearsAgo);
        const bool ownerWon = ownerSubject && winner < kRacehorseNone && GetHorseOwner(winner) == m.milestoneOwner;
        const bool jockeyWon = jockeySubject && GetResultJockey(code, 0, yearsAgo) == m.milestoneJockey;
        for (bool won : {ownerWon, jockeyWon}) {
            if (!won) continue;
            // `w` is the number of the win being visited, so it is tested before it is lowered.
            if (w % 100 == 0) {
                m.milestoneRace = code;
                return true;
            }
            --w;
        }
        return false;
    };
    // Day, number and type all run downwards because the count goes back from the latest win;
    // another order would give wins the wrong numbers.
    for (int32_t day = 1; day >= 0; --day)
        for (int32_t number = 10; number >= 0; --number)
            for (int32_t type = 2; type >= 0; --type)
                if (visit(MakeRaceCode(period, week, day, type, number, 0))) return;
    // The away and regional meetings: only the slots the calendar fills.
    auto scheduled = [&](uint32_t type, uint32_t number) {
        // GetScheduledRace takes the type first, whereas MakeRaceCode takes it after the day. An
        // index of kRaceCount or more marks an unfilled slot.
        if (GetScheduledRace(type, period, week, 0, number) >= kRaceCount) return false;
        return visit(MakeRaceCode(period, week, 0, type, number, 0));
    };
    // These meetings are visited after the others, so their wins are numbered as the earlier ones
    // of the week.
    for (int32_t number = 1; number >= 0; --number)
        if (scheduled(5, number)) return;
    for (uint32_t type : {4u, 3u})
        for (int32_t number = 13; number >= 0; --number)
            if (scheduled(type, number)) return;
}

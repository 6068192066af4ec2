// The week's news lines of the main screen's news panel: last week's and this week's big races, the
// week number with its seasonal notice, and an owner's or jockey's hundredth win.
#include "magazine/weekly_magazine.h"

#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/entities/racehorse.h"
#include "framework/strings.h"
#include "magazine/big_race_lists.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace {

// Turns the week's racing into short message lines. BuildWeeklyNewsLines fixes the order: last
// week's big races, this week's, the week number with its notice, then one milestone. For a race,
// GetLastWeekRaceNews or GetThisWeekRaceNews picks the message number, trying special cases first,
// then kRaceNews, then OtherRaceNews. The names and numbers a message needs must be set in the
// shared message context before NewsWriter writes, because the text is fetched at that moment.
constexpr uint16_t kFillyFirstLeg = 0x3A68;
constexpr uint16_t kFillySecondLeg = 0x5260;
constexpr uint16_t kColtFirstLeg = 0x3E60;
constexpr uint16_t kColtSecondLeg = 0x5660;

// The range test comes first so that a missing winner never counts as having won, even when both
// results hold the same no-horse value.
bool NewsWonRace(uint32_t horse, uint16_t code) { return horse < kRacehorseNone && GetResultRunner(code, 0, 0) == horse; }

// Both first legs won by the same horse, which is entered in this week's race of `code`.
bool DoubleWinnerRuns(uint16_t code, uint16_t first, uint16_t second) {
    const uint32_t w = GetResultRunner(first, 0, 0);
    if (w >= kRacehorseNone || GetResultRunner(second, 0, 0) != w) return false;
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    if (!IsEntrySlotValid(slot)) return false;
    const uint32_t field = GetEntrySlotFieldSize(slot);
    // The field size is capped at kEntryPlaces so the search never asks for a place beyond the
    // entry list.
    for (uint32_t i = 0; i < field && i < kEntryPlaces; ++i)
        if (GetEntryHorse(slot, i) == w) return true;
    return false;
}

struct RaceNews {
    uint16_t race;
    int32_t last, next;
};
constexpr RaceNews kRaceNews[] = {
    {2272, 32001, 32034}, {2273, 32002, 32035}, {643, 32003, 32036},  {742, 32005, 32037},  {975, 32008, 32039},
    {654, 32009, 32040},  {751, 32011, 32041},  {1009, 32014, 32043}, {735, 32015, 32044}, {1108, 32016, 32045},
    {762, 32017, 32046},  {1043, 32018, 32047}, {690, 32019, 32048},  {990, 32020, 32049},  {828, 32021, 32050},
    {1123, 32022, 32051}, {1059, 32023, 32052}, {2010, 32024, 32053}, {1026, 32025, 32054}, {1590, 32026, 32055},
    {725, 32027, 32056},
};

const RaceNews* FindRaceNews(uint32_t race) {
    for (const RaceNews& n : kRaceNews)
        if (n.race == race) return &n;
    return nullptr;
}

// The rows of any other race, tested in order; 0 last week's, 1 this week's message.
int32_t OtherRaceNews(uint32_t race, int which) {
    static constexpr int32_t kRows[5][2] = {{32028, 32057}, {32029, 32058}, {32030, 32059}, {32031, 32060}, {32032, 32061}};
    const uint32_t age = GetRaceAgeCondition(race);
    const bool fillies = GetRaceSexCondition(race) == 2;
    int row = 4;
    // The first match wins: a fillies' trial with age condition 1 gets row 0, not row 1, and a
    // grade two turf race with age condition 2 gets row 2, not row 3. A race that passes no test
    // keeps row 4, so there is always a message.
    if (fillies && IsTrialRace(race)) row = 0;
    else if (age == 1 && IsTrialRace(race)) row = 1;
    else if ((age == 2 || age == 3) && IsGradeTwoRace(race)) row = 2;
    else if (IsTurfRace(race)) row = 3;
    return kRows[row][which];
}

class NewsWriter {
public:
    NewsWriter(char (*lines)[kNewsLineBytes], NewsLineSource* sources) : lines_(lines), sources_(sources) {}
    // Message texts carry names from other players' files: copied, never read as a format.
    void Write(int32_t message) {
        // A full week needs exactly nine lines: the opening line, two races of last week, the
        // owner line, two races of this week, the week number, the notice and a milestone. A
        // further line would be dropped.
        if (count_ >= kNewsLineCount) return;
        if (sources_ != nullptr) sources_[count_] = NewsLineSource{message, g_MessageScript.GetRegister(0)};
        StrCopyN(lines_[count_], GetMessageText(static_cast<uint32_t>(message)), kNewsLineBytes - 1);
        ++count_;
    }
    int32_t Count() const { return count_; }

private:
    char (*lines_)[kNewsLineBytes];
    NewsLineSource* sources_;
    int32_t count_ = 0;
};

}  // namespace

int32_t GetLastWeekRaceNews(uint16_t code) {
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t w = GetResultRunner(code, 0, 0);
    switch (race) {
        case 742: return NewsWonRace(w, kFillyFirstLeg) ? 32004 : 32005;
        case 975:
            // The crown is tested before the single legs, so a horse that also won a leg gets
            // 32006 and not 32007. The range test keeps a missing winner from matching a missing
            // crown winner.
            if (w < kRacehorseNone && GetFillyCrownWinner() == w) return 32006;
            return NewsWonRace(w, kFillyFirstLeg) || NewsWonRace(w, kFillySecondLeg) ? 32007 : 32008;
        case 751: return NewsWonRace(w, kColtFirstLeg) ? 32010 : 32011;
        case 1009:
            if (w < kRacehorseNone && GetTripleCrownWinner() == w) return 32012;
            return NewsWonRace(w, kColtFirstLeg) || NewsWonRace(w, kColtSecondLeg) ? 32013 : 32014;
        default: break;
    }
    if (const RaceNews* n = FindRaceNews(race)) return n->last;
    return OtherRaceNews(race, 0);
}

int32_t GetThisWeekRaceNews(uint16_t code) {
    const uint32_t race = GetRaceIndexFromCode(code);
    // Both legs must belong to one horse that is also in this week's field; two different leg
    // winners give the plain 32039.
    if (race == 975) return DoubleWinnerRuns(code, kFillyFirstLeg, kFillySecondLeg) ? 32038 : 32039;
    if (race == 1009) return DoubleWinnerRuns(code, kColtFirstLeg, kColtSecondLeg) ? 32042 : 32043;
    if (const RaceNews* n = FindRaceNews(race)) return n->next;
    return OtherRaceNews(race, 1);
}

// Weeks 9 to 22 are one unbroken run and the later ones are picked singly: 22 and 24 have a
// notice, 23 has none.
bool HasWeekNotice(uint32_t week) {
    if (week >= 9 && week <= 22) return true;
    switch (week) {
        case 5: case 24: case 28: case 29: case 32: case 33: case 36: case 37:
        case 40: case 41: case 44: case 45: case 48: case 49: return true;
        default: return false;
    }
}

int32_t BuildWeeklyNewsLines(char lines[kNewsLineCount][kNewsLineBytes], NewsLineSource* sources) {
    // Lines that are not written later stay empty strings; entries of sources past the returned
    // count are left untouched.
    for (int32_t i = 0; i < kNewsLineCount; ++i) lines[i][0] = 0;
    NewsWriter out(lines, sources);
    if (IsFirstWeekOfYear()) {
        for (int32_t m = 32068; m <= 32070; ++m) out.Write(m);
        return out.Count();
    }
    const uint32_t week = GetWeekOfYear() + 1;
    out.Write(32000);

    uint16_t codes[2] = {};
    const uint32_t last = ListLastWeekBigRaces(codes);
    for (uint32_t i = 0; i < last; ++i) {
        SetMsgRace(GetRaceIndexFromCode(codes[i]), 0);
        SetMsgRacehorse(static_cast<uint16_t>(GetResultRunner(codes[i], 0, 0)), 0);
        out.Write(GetLastWeekRaceNews(codes[i]));
    }
    // Only the first listed race can bring the owner line, and only if it is grade one.
    if (last != 0 && IsGradeOneRace(GetRaceIndexFromCode(codes[0]))) {
        const uint32_t winner = GetResultRunner(codes[0], 0, 0);
        const uint32_t owner = winner < kRacehorseNone ? GetHorseOwner(winner) : kOwnerCount;
        if (owner < 58) {
            // Set again because the loop above leaves the second race in the context when two were
            // listed.
            SetMsgRace(GetRaceIndexFromCode(codes[0]), 0);
            SetMsgOwner(static_cast<uint16_t>(owner), 0);
            SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(owner)), 0);
            out.Write(32033);
        }
    }

    // The codes array is reused, so everything about last week must be written before this call.
    const uint32_t next = ListThisWeekBigRaces(codes);
    for (uint32_t i = 0; i < next; ++i) {
        SetMsgRace(GetRaceIndexFromCode(codes[i]), 0);
        out.Write(GetThisWeekRaceNews(codes[i]));
    }

    SetMsgRegister(static_cast<int32_t>(week), 0);
    out.Write(32062);
    if (HasWeekNotice(week)) {
        SetMsgRegister(static_cast<int32_t>(week), 0);
        out.Write(32063);
    }

    const uint32_t owner = FindMilestoneOwner();
    const uint32_t jockey = FindMilestoneJockey();
    // At most one milestone line is written, and an owner comes before a jockey.
    if (owner < kOwnerCount) {
        // Rounds down to the hundred: 203 wins give 203 / 100 * 100 = 200.
        SetMsgRegister(static_cast<int32_t>(GetOwnerWins(owner) / 100 * 100), 0);
        if (IsPlayerOwner(owner)) {
            out.Write(32064);
        } else {
            SetMsgOwner(static_cast<uint16_t>(owner), 0);
            out.Write(32065);
        }
    } else if (jockey < kJockeyCount) {
        SetMsgJockey(static_cast<uint16_t>(jockey), 0);
        SetMsgRegister(static_cast<int32_t>(GetJockeyWins(jockey) / 100 * 100), 0);
        out.Write(32066);
    }
    return out.Count();
}

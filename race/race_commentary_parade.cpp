// The announcer's lines of the post parade (the opening and closing lines of a big race, the grey
// champion's line, two lines for each runner as it passes) and the winner's line of the winning run.
// The parade's lines are texts of the message database, said as they are on the caption board.
#include <cstring>

#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "race/odds_board.h"
#include "race/race_commentary.h"
#include "race/race_view.h"

namespace {

// Chooses the announcer's message numbers for the parade and the finish, and says each line once.
// IntroduceRunner sends the two most popular runners of a big race through FavouriteLine to a
// selector picked by race index, and the remaining runners to RunnerLine, which works from the
// runner number. The parade methods write horse, jockey, race or registers into the shared message
// context first and only then fetch the text. A done flag is set only when saying succeeded, so a
// line that failed stays open for a later call.
constexpr uint32_t kParadeBigRaces = 21;
// The big race index is added to this number, so the 21 races use 31000 to 31020 and end just
// below the champion's messages. A longer race list would run into 31021.
constexpr uint32_t kMsgParadeOpening = 31000;
constexpr uint32_t kMsgChampionHere = 31021;
constexpr uint32_t kMsgChampionGradeOne = 31022;
constexpr uint32_t kMsgChampionOther = 31023;
// Indexed by big race like the opening: 31025 to 31045.
constexpr uint32_t kMsgParadeClosing = 31025;
constexpr uint32_t kMsgWinner = 367;
constexpr uint32_t kChampionRaceLimit = 2467;
constexpr uint16_t kChampionNoRace = 0xFFFF;

// The trial and series races the favourites' lines look back on (16-bit race slot codes).
constexpr uint16_t kParadeC0 = 0x3A68, kParadeC1 = 0x3E60, kParadeC2 = 0x4668, kParadeC3 = 0x5260,
                   kParadeC4 = 0x5660, kParadeC5 = 0xA668, kParadeC6 = 0xB668, kParadeC7 = 0xC268,
                   kParadeC8 = 0xC660;

// The horse-id groups the lines tell apart: home-bred (H), the rival owners' (R) and three groups
// of horses from abroad (X1-X3, together X).
enum class ParadeGroup { H, R, X1, X2, X3 };

// The order of the tests matters. H and R ids must leave first, because the plain comparisons with
// 8700 further down would otherwise catch them too. For example 8650 ends as X2 and 9350 as X3.
ParadeGroup ParadeGroupOf(uint32_t h) {
    if (IsDomesticId(h)) return ParadeGroup::H;
    if (IsRegionalId(h)) return ParadeGroup::R;
    if ((h >= kRacehorseSecondOverseasFirst && h < kRacehorseLightFirst) || (h >= 8700 && h < 9300)) return ParadeGroup::X1;
    if (h < 8700) return ParadeGroup::X2;   // what is left below 8700: 2900-3699 and 8100-8699
    return ParadeGroup::X3;                              // 9300-9399 and 10000 on
}

bool InGroupX(uint32_t h) {
    const ParadeGroup g = ParadeGroupOf(h);
    return g != ParadeGroup::H && g != ParadeGroup::R;
}

// A favourite's line by the group of its horse: H, X1, X2, X3, R in that order of messages.
uint32_t ParadeGroupLine(uint32_t h, uint32_t h0, uint32_t x1, uint32_t x2, uint32_t x3, uint32_t r) {
    switch (ParadeGroupOf(h)) {
    case ParadeGroup::H: return h0;
    case ParadeGroup::X1: return x1;
    case ParadeGroup::X2: return x2;
    case ParadeGroup::X3: return x3;
    default: return r;
    }
}

using ParadeSelector = uint32_t (*)(uint32_t h, uint32_t p, uint32_t o, uint32_t s, uint32_t f);

// The selectors share one signature, filled by IntroduceRunner: h is the runner's horse id, p its
// popularity rank (0 for the favourite, 1 for the second), o its win odds, s its stable location
// and f the favourite's horse id. The first match decides, so an unbeaten favourite that also won
// the race looked up gets 17001, and the odds count only when neither holds.
uint32_t ParadeSelect0(uint32_t h, uint32_t p, uint32_t o, uint32_t s, uint32_t) {
    const bool won = h == GetResultRunner(kParadeC8, 0, 1);
    if (p == 0) return won ? 17001 : IsHorseUnbeaten(h) ? 17002 : o >= 20 ? 17004 : 17003;
    return won ? 17005 : s == 1 ? 17006 : 17007;
}

uint32_t ParadeSelect1(uint32_t h, uint32_t p, uint32_t o, uint32_t s, uint32_t) {
    const bool won = h == GetResultRunner(kParadeC1, 0, 0);
    // Being unbeaten counts only together with the win here. An unbeaten favourite without it is
    // judged by its odds: 20 or more gives 17011, less gives 17010.
    if (p == 0) return won ? (IsHorseUnbeaten(h) ? 17008 : 17009) : o >= 20 ? 17011 : 17010;
    return won ? 17012 : s == 1 ? 17013 : 17014;
}

uint32_t ParadeSelect2(uint32_t h, uint32_t p, uint32_t, uint32_t, uint32_t f) {
    const uint32_t a = GetResultRunner(kParadeC1, 0, 0), b = GetResultRunner(kParadeC4, 0, 0);
    if (p == 0) {
        if (h == a && h == b) return 17015;
        if (h == a || h == b) return 17016;
        // Reached only by a favourite that won neither race. A grade one win is tested before the
        // unbeaten record, so a horse with both gets 17019.
        return IsHorseGradeOneWinner(h) ? 17019 : IsHorseUnbeaten(h) ? 17017 : 17018;
    }
    if (h == a && h == b) return 17020;
    if (h == a || h == b) return 17021;
    if (f == a && f == b) {
        // The line for the second favourite can also name the favourite, which goes into horse
        // slot 1. Slot 0 already holds the runner itself, set by IntroduceRunner.
        SetMsgRacehorse(static_cast<uint16_t>(f), 1);
        return 17022;
    }
    return 17023;
}

uint32_t ParadeSelect3(uint32_t h, uint32_t p, uint32_t o, uint32_t s, uint32_t) {
    const bool won = h == GetResultRunner(kParadeC7, 0, 1);
    if (p == 0) return won ? 17024 : IsHorseUnbeaten(h) ? 17025 : o >= 20 ? 17027 : 17026;
    return won ? 17028 : s == 0 ? 17029 : 17030;
}

uint32_t ParadeSelect4(uint32_t h, uint32_t p, uint32_t, uint32_t s, uint32_t) {
    const bool won = h == GetResultRunner(kParadeC0, 0, 0);
    // The stable location splits only the winner's line. A favourite without that win is asked
    // about an earlier win of kParadeC7 instead, and its odds play no part.
    if (p == 0) return won ? (s == 0 ? 17031 : 17032) : DidHorseWinRace(h, kParadeC7, 1) ? 17033 : 17034;
    return won ? 17035 : s == 1 ? 17036 : 17037;
}

uint32_t ParadeSelect5(uint32_t h, uint32_t p, uint32_t o, uint32_t, uint32_t) {
    const uint32_t c = GetFillyCrownWinner(), d = GetResultRunner(kParadeC0, 0, 0), e3 = GetResultRunner(kParadeC3, 0, 0);
    const uint32_t fw = GetResultRunner(kParadeC5, 0, 0), g = GetResultRunner(kParadeC6, 0, 1);
    const uint32_t base = p == 0 ? 17038 : 17044;   // crown, spring winner, trial winner
    // Only three-year-olds get the lines about these wins. Older horses, and three-year-olds with
    // none of them, fall through to the odds and the kParadeC6 result below.
    if (GetHorseAge(h) == 3) {
        if (h == c) return base;
        // base + 1 is left for a horse that won kParadeC5 but neither kParadeC0 nor kParadeC3.
        // With kParadeC0 as well it gets base + 2 here, and with kParadeC3 alone it fails this
        // test and gets base + 2 on the next line. For the favourite these are 17039 and 17040.
        if (h == fw && (h == d || h != e3)) return h == d ? base + 2 : base + 1;
        if (h == d || h == e3) return base + 2;
    }
    if (p == 0) return o >= 20 ? (h == g ? 17042 : 17043) : 17041;
    return h == g ? 17047 : 17048;
}

uint32_t ParadeSelect6(uint32_t h, uint32_t p, uint32_t, uint32_t s, uint32_t) {
    const uint32_t base = p == 0 ? 17049 : 17053;
    // The wins are ranked by the order of the tests, so a horse that won both kParadeC1 and
    // kParadeC0 gets base. The favourite uses 17049 to 17052 and the second favourite 17053 to
    // 17057.
    if (h == GetResultRunner(kParadeC1, 0, 0)) return base;
    if (h == GetResultRunner(kParadeC0, 0, 0)) return base + 1;
    if (h == GetResultRunner(kParadeC8, 0, 1) || h == GetResultRunner(kParadeC7, 0, 1)) return base + 2;
    if (p == 0) return 17052;
    return s == 1 ? 17056 : 17057;
}

uint32_t ParadeSelect7(uint32_t h, uint32_t p, uint32_t, uint32_t, uint32_t) {
    const bool x = h == GetResultRunner(kParadeC3, 0, 0);
    if (p == 0) {
        // Winning both races gives 17058 and winning just one of them gives 17059, whichever it
        // was. That is why the next line returns 17059 again for x alone.
        if (h == GetResultRunner(kParadeC0, 0, 0)) return x ? 17058 : 17059;
        if (x) return 17059;
        return IsHorseGradeOneWinner(h) ? 17062 : IsHorseUnbeaten(h) ? 17060 : 17061;
    }
    if (h == GetResultRunner(kParadeC0, 0, 0)) return x ? 17063 : 17064;
    if (x) return 17064;
    return IsHorseGradeOneWinner(h) ? 17066 : 17065;
}

uint32_t ParadeSelect8(uint32_t h, uint32_t p, uint32_t o, uint32_t s, uint32_t) {
    // The odds come first here, unlike in ParadeSelect0: a favourite below 20 gets 17067 even when
    // it is unbeaten.
    if (p == 0) return o < 20 ? 17067 : IsHorseUnbeaten(h) ? 17068 : s == 0 ? 17069 : 17070;
    return s == 1 ? 17071 : 17072;
}

uint32_t ParadeSelect9(uint32_t h, uint32_t p, uint32_t o, uint32_t, uint32_t) {
    const bool c2 = h == GetResultRunner(kParadeC2, 0, 0), c1 = h == GetResultRunner(kParadeC1, 0, 0);
    const bool c4 = h == GetResultRunner(kParadeC4, 0, 0);
    if (p == 0) {
        if (c2) return 17073;
        // A kParadeC2 win has already returned, so these lines only separate winners of both
        // kParadeC1 and kParadeC4 (17074) from winners of one (17075). The second favourite's
        // lines below make no such difference.
        if (c1) return c4 ? 17074 : 17075;
        if (c4) return 17075;
        return o >= 20 ? 17077 : 17076;
    }
    return c2 ? 17078 : (c1 || c4) ? 17079 : 17080;
}

uint32_t ParadeSelect10(uint32_t h, uint32_t p, uint32_t o, uint32_t, uint32_t) {
    const uint32_t base = p == 0 ? 17081 : 17085;
    // The triple crown is asked before the fillies' crown, so a horse that answers to both gets
    // base.
    if (h == GetTripleCrownWinner()) return base;
    if (h == GetFillyCrownWinner()) return base + 1;
    if (p == 0) return o >= 20 ? 17084 : 17083;
    return 17087;
}

uint32_t ParadeSelect11(uint32_t, uint32_t p, uint32_t o, uint32_t s, uint32_t) {
    if (p == 0) return o >= 20 ? 17089 : 17088;
    return s == 0 ? 17090 : 17091;
}

uint32_t ParadeSelect12(uint32_t h, uint32_t p, uint32_t, uint32_t, uint32_t) {
    if (p == 0) {
        // The strongest record wins: progress of 4 in the European crown, then a career win of the
        // race 0x9D38, and only then the line of the horse's group.
        if (GetEuropeanCrownProgress(h) == 4) return 17092;
        if (HasWonRaceInCareer(h, 0x9D38, -1)) return 17093;
        return ParadeGroupLine(h, 17094, 17095, 17096, 17097, 17098);
    }
    return ParadeGroupLine(h, 17099, 17100, 17101, 17102, 17103);
}

uint32_t ParadeSelect13(uint32_t h, uint32_t p, uint32_t o, uint32_t, uint32_t) {
    const bool abroad = InGroupX(h);
    if (p == 0) {
        if (abroad) return 17104;
        // The earlier win is looked up only at odds of 20 or more. A shorter priced favourite that
        // is not from abroad gets 17105 whatever it has won.
        if (o >= 20) return DidHorseWinRace(h, 0x5A60, 1) ? 17106 : 17107;
        return 17105;
    }
    return abroad ? 17108 : 17109;
}

uint32_t ParadeSelect14(uint32_t h, uint32_t p, uint32_t o, uint32_t, uint32_t) {
    // Here the earlier win goes before the odds, the reverse of ParadeSelect13, so such a winner
    // gets 17110 at any price.
    if (p == 0) return DidHorseWinRace(h, 0x5A60, 0) ? 17110 : o >= 20 ? 17112 : 17111;
    return 17113;
}

uint32_t ParadeSelect15(uint32_t h, uint32_t p, uint32_t o, uint32_t, uint32_t) {
    const bool abroad = InGroupX(h);
    if (p == 0) {
        if (abroad) return 17114;
        return DidHorseWinRace(h, 0x3270, 0) ? 17115 : o >= 20 ? 17117 : 17116;
    }
    return abroad ? 17118 : 17119;
}

uint32_t ParadeSelect16(uint32_t, uint32_t p, uint32_t o, uint32_t, uint32_t) {
    if (p == 0) return o >= 20 ? 17121 : 17120;
    return 17122;
}

uint32_t ParadeSelect17(uint32_t h, uint32_t p, uint32_t, uint32_t, uint32_t) {
    const bool rival = ParadeGroupOf(h) == ParadeGroup::R;
    if (p == 0) return rival ? 17123 : 17124;
    return rival ? 17125 : 17126;
}

uint32_t ParadeSelect18(uint32_t, uint32_t p, uint32_t o, uint32_t s, uint32_t) {
    if (p == 0) return o < 20 ? 17127 : s == 1 ? 17128 : 17129;
    return 17130;
}

uint32_t ParadeSelect19(uint32_t, uint32_t p, uint32_t o, uint32_t s, uint32_t) {
    if (p == 0) return o < 20 ? 17131 : s == 0 ? 17132 : 17133;
    return 17134;
}

uint32_t ParadeSelect20(uint32_t h, uint32_t p, uint32_t, uint32_t, uint32_t) {
    if (p == 0) return ParadeGroupLine(h, 17135, 17136, 17137, 17138, 17139);
    return ParadeGroupLine(h, 17140, 17141, 17142, 17143, 17144);
}

// One selector per big race, by its index.
constexpr ParadeSelector g_FavouriteLineSelectors[kParadeBigRaces] = {
    ParadeSelect0,  ParadeSelect1,  ParadeSelect2,  ParadeSelect3,  ParadeSelect4,  ParadeSelect5,  ParadeSelect6,
    ParadeSelect7,  ParadeSelect8,  ParadeSelect9,  ParadeSelect10, ParadeSelect11, ParadeSelect12, ParadeSelect13,
    ParadeSelect14, ParadeSelect15, ParadeSelect16, ParadeSelect17, ParadeSelect18, ParadeSelect19, ParadeSelect20,
};

// A text of the database is used as a format only when it holds exactly two "%s" and no other '%'.
bool IsTwoNameFormat(const char* text) {
    int names = 0;
    for (const char* c = text; *c; ++c) {
        if (*c != '%') continue;
        // A '%' at the very end is refused as well: c[1] is then the terminator, which is not 's',
        // so the scan never steps past the end. "%%" fails for the same reason.
        if (c[1] != 's') return false;
        ++names;
        ++c;
    }
    return names == 2;
}

}  // namespace

void RaceCommentary::ComposeChampionLine(char* out, size_t size, const char* format, const char* name,
                                         const char* race) {
    // With a size of 0 the subtraction below would wrap to a huge count, and there is no room even
    // for the terminator.
    if (size == 0) return;
    if (IsTwoNameFormat(format)) {
        FormatString(out, size, format, name, race);
        return;
    }
    // A text that does not take exactly two names is copied as it stands, so a stray '%' in it is
    // never read as a format. strncpy leaves a cut text without a terminator, hence the next line.
    std::strncpy(out, format, size - 1);
    out[size - 1] = 0;
}

uint32_t RaceCommentary::FavouriteLine(uint32_t k, uint32_t h, uint32_t p, uint32_t o, uint32_t s, uint32_t f) {
    // The index goes straight into the selector table, so a race outside it must stop here; 0
    // stands for no line.
    if (k >= kParadeBigRaces) return 0;
    return g_FavouriteLineSelectors[k](h, p, o, s, f);
}

void RaceCommentary::SayParadeOpening() {
    if (IsDone(kTalkEventParadeOpening) || bigRace >= kParadeBigRaces) return;
    const uint32_t message = kMsgParadeOpening + bigRace;
    SetMsgRace(g_RaceId, 0);
    // The flag depends on the result, so an opening that could not be said is tried again on the
    // next call.
    if (SayParadeText(message, GetMessageText(message), true)) SetDone(kTalkEventParadeOpening);
}

void RaceCommentary::SayParadeClosing() {
    if (IsDone(kTalkEventParadeClosing)) return;
    // Register 0 receives the runner count even when the race is not a big one, because the return
    // comes after it.
    SetMsgRegister(static_cast<int32_t>(g_RunnerCount), 0);
    if (bigRace >= kParadeBigRaces) return;
    const uint32_t message = kMsgParadeClosing + bigRace;
    SetMsgRace(g_RaceId, 0);
    if (SayParadeText(message, GetMessageText(message), true)) SetDone(kTalkEventParadeClosing);
}

void RaceCommentary::SayChampionLine() {
    if (IsDone(kTalkEventChampion)) return;
    const uint32_t t = view->conditions->GetMeetingType() != 0 ? 1 : 0;
    // Entry 0 stays the choice when no champion carries the wanted flag; otherwise the first match
    // is taken.
    uint32_t entry = 0;
    for (uint32_t e = 0; e < kGreyChampionCount; ++e) {
        if (GetGreyChampionFlag(e) == t) {
            entry = e;
            break;
        }
    }
    // The current race when the champion's list holds it, else the listed race of the earliest slot.
    uint32_t race = kChampionNoRace;
    for (uint32_t k = 0; k < kGreyChampionRaces; ++k) {
        if (GetGreyChampionRaceId(entry, k) == g_RaceId) {
            race = g_RaceId;
            break;
        }
    }
    if (race != g_RaceId) {
        // One above the highest 16-bit code, so the first usable race always replaces it. The
        // strict comparison below keeps the earlier list entry when two codes are equal.
        uint32_t bestCode = 0x10000;
        for (uint32_t k = 0; k < kGreyChampionRaces; ++k) {
            const uint32_t id = GetGreyChampionRaceId(entry, k);
            // Ids from 2467 up are passed over, which also covers kChampionNoRace. If the whole
            // list is passed over, race keeps that mark, the race name stays empty and the message
            // becomes kMsgChampionOther.
            if (id >= kChampionRaceLimit) continue;
            const uint32_t code = GetRaceSlotCodeOf(id);
            if (code < bestCode) {
                bestCode = code;
                race = id;
            }
        }
    }
    SetMsgRace(static_cast<uint16_t>(race), 0);
    const uint32_t message = race == g_RaceId         ? kMsgChampionHere
                             : race != kChampionNoRace && IsGradeOneRace(race) ? kMsgChampionGradeOne
                                                                               : kMsgChampionOther;
    // The champion's name and the race's are copied before the format runs: both may live in
    // buffers that the next text call reuses.
    char name[64] = {}, raceName[128] = {};
    std::strncpy(name, GetGreyChampionName(entry), sizeof name - 1);
    if (race != kChampionNoRace) std::strncpy(raceName, GetRaceName(race), sizeof raceName - 1);
    // Static, so the text outlives this call; the next champion line overwrites it.
    static char line[512];
    ComposeChampionLine(line, sizeof line, GetMessageText(message), name, raceName);
    if (SayParadeText(message, line, true)) SetDone(kTalkEventChampion);
}

uint32_t RaceCommentary::RunnerLine(uint32_t i, uint32_t horse, uint32_t rank) {
    const ParadeGroup group = ParadeGroupOf(horse);
    if (group == ParadeGroup::R || InGroupX(horse)) {
        uint32_t before = 0;
        // Counts the runners of the same kind with a lower number, favourites included, so that
        // neighbours of one kind do not repeat a line. R runners alternate between 17149 and 17150
        // and X runners cycle through 17145 to 17148: the sixth X runner has 5 before it and gets
        // 17146.
        for (uint32_t r = 0; r < i; ++r) {
            const uint32_t other = view->source->GetHorseId(r);
            if (group == ParadeGroup::R ? ParadeGroupOf(other) == ParadeGroup::R : InGroupX(other)) ++before;
        }
        return group == ParadeGroup::R ? 17149 + before % 2 : 17145 + before % 4;
    }
    // Home-bred runners: a line of its kind by the runner number.
    static constexpr int8_t kKind[kMaxRunners] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 2, 4};
    // First message of each runner's block, whose length must fit its kind: one message for kinds
    // 0 and 3, three for kinds 1 and 4, four for kind 2. Runner index 1 thus owns 17152 to 17154,
    // and index 2 starts at 17155. Both tables have to be changed together.
    static constexpr uint16_t kFirst[kMaxRunners] = {17151, 17152, 17155, 17159, 17160, 17163, 17164, 17167, 17171,
                                                     17172, 17175, 17176, 17179, 17183, 17184, 17187, 17188, 17192};
    const uint32_t first = kFirst[i];
    switch (kKind[i]) {
    case 0:   // its running style
        SetMsgRegister(static_cast<int32_t>(g_RecordStyles[i]), 0);
        return first;
    case 1: {   // the jockey's next win
        const uint32_t jockey = g_RunnerJockeys[i];
        if (!IsJockeyMainId(jockey)) {
            SetMsgRegister(0, 0);
            return first + 2;
        }
        // Both counts include the win still to come, so the line speaks of the milestone a win
        // today would bring. With 29 graded wins the register gets 30 and the first message is
        // used; otherwise 199 wins give 200 and the second. The graded milestone takes precedence.
        const uint32_t graded = GetJockeyGradedWins(jockey) + 1, wins = GetJockeyWins(jockey) + 1;
        if (graded % 10 == 0) {
            SetMsgRegister(static_cast<int32_t>(graded), 0);
            return first;
        }
        SetMsgRegister(static_cast<int32_t>(wins), 0);
        return wins % 100 == 0 ? first + 1 : first + 2;
    }
    case 2:   // its place in the popularity order
        SetMsgRegister(static_cast<int32_t>(rank + 1), 0);
        // rank counts from 0, and IntroduceRunner passes only 2 and up. Third and fourth choice
        // get the first message, fifth and sixth the second, seventh to eleventh the third, and
        // the rest the fourth.
        return first + (rank <= 3 ? 0 : rank <= 5 ? 1 : rank <= 10 ? 2 : 3);
    case 3: return first;
    default: {   // its last race
        const uint32_t last = view->source->GetLastFinish(i);
        return first + (last == 0 ? 0 : last <= 2 ? 1 : 2);
    }
    }
}

void RaceCommentary::IntroduceRunner(uint32_t runner) {
    const uint32_t i = ClampRunnerIndex(runner);
    if (IsDone(kTalkEventRunnerLine + i)) return;
    RunnerSource& source = *view->source;
    const uint32_t horse = source.GetHorseId(i);
    const uint32_t rank = g_PopularityRanks[i];
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgJockey(g_RunnerJockeys[i], 0);
    SetMsgRace(g_RaceId, 0);
    // The popularity goes into register 1, counted from 1, because RunnerLine uses register 0 for
    // its own number.
    SetMsgRegister(static_cast<int32_t>(rank + 1), 1);
    uint32_t message = 0;
    if (rank <= 1) {
        // Outside the big races there is no selector for the two leading runners, so nothing is
        // said and the flag stays clear.
        if (bigRace >= kParadeBigRaces) return;
        const uint32_t favourite = source.GetHorseId(g_PopularityOrder[0]);
        message = FavouriteLine(bigRace, horse, rank, g_OddsBoard.WinOdds(i), GetHorseStableLocation(horse), favourite);
    } else {
        message = RunnerLine(i, horse, rank);
    }
    if (SayParadeText(message, GetMessageText(message), true)) SetDone(kTalkEventRunnerLine + i);
}

void RaceCommentary::SayRunnerRemark(uint32_t runner) {
    const uint32_t i = ClampRunnerIndex(runner);
    if (IsDone(kTalkEventRunnerRemark + i)) return;
    const uint32_t horse = view->source->GetHorseId(i);
    const uint32_t rank = g_PopularityRanks[i];
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgJockey(g_RunnerJockeys[i], 0);
    SetMsgRace(g_RaceId, 0);
    SetMsgRegister(static_cast<int32_t>(rank + 1), 1);
    uint32_t message = 17201;
    if (rank == 0) {
        message = 17195;
    } else if (rank == 1) {
        message = 17196;
    } else if (g_RaceDayForms[i] == 4) {
        // Form 4 is asked only after the two leading ranks, so a favourite in that form still gets
        // the favourite's remark.
        message = 17197;
    } else if (GetRaceAgeCondition(g_RaceId) == 2 && RandomBelow(3) == 1) {
        message = g_RaceRunners[i].GetAge() == 3 ? 17198 : 17199;
    } else {
        // The short remark only where the runner's and the jockey's names leave it room.
        const size_t bytes = g_RaceRunners[i].NameBytes() + std::strlen(GetJockeyFullName(g_RunnerJockeys[i]));
        // Together 22 bytes still give 17201, and 23 give 17200. These are bytes, not characters.
        message = bytes < 23 ? 17201 : 17200;
    }
    if (SayParadeText(message, GetMessageText(message), false)) SetDone(kTalkEventRunnerRemark + i);
}

void RaceCommentary::SayWinner() {
    if (IsDone(kTalkEventWinner)) return;
    // The finish order must be filled by now. Its first runner becomes the board's main runner
    // before the line is said through Say, which is given only the message number.
    board.mainRunner = g_FinishOrder[0];
    if (Say(kMsgWinner, 0, true, 0)) SetDone(kTalkEventWinner);
}

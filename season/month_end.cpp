// The month end: fixed steps by month, the monthly statement and its settlement, the zero-funds
// handling and the visiting jockeys.
#include "season/month_end.h"

#include <iterator>
#include <vector>

#include "breeding/player_mating.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/season_services.h"
#include "database/entities/stallion.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"
#include "season/debut_planning.h"
#include "season/main_screen_view.h"
#include "season/monthly_growth.h"

namespace {

// Closes a calendar month in fixed steps, RunMonthEnd driving the rest. BuildMonthStatement
// gathers the month's figures from the horses and the stored month items into a MonthStatement,
// whose value indexes carry meaning shared by the functions that fill, add up and settle them.
// SettleMonthStatement then books part of it to the player's funds, and only after that does
// RunBankruptcyCheck look at what is left. The check may request the end of the game, which
// RunMonthEnd reads before running events. Under auto-advance the state changes still happen, but
// the statement window and the jockey messages are left out.
constexpr uint32_t kRescueFlag = 17;
constexpr uint32_t kStoryCategory = 10;
constexpr uint32_t kRescueFunds = 30000;
// Compared with GetYearMod10000 by less-than, so years 0 to 4 qualify and year 5 no longer does.
constexpr uint32_t kRescueYears = 5;
// A horse runs at most once a week, so a month holds at most five of its races; the walk stops
// well past that whatever the stored results say.
constexpr uint32_t kMonthRaceWalkLimit = 8;
constexpr uint32_t kNoFace = 1023;
constexpr uint32_t kExcludedFace = 343;

// Every running total of the statement goes through this, so a sum stops at kStatementCap.
uint32_t Add(uint32_t a, uint32_t b) { return AddWithCap(a, b, kStatementCap); }

// The player's horse's races of this month, walked back from its last race.
void AddMonthRaces(uint32_t horse, MonthStatement& s) {
    uint32_t month = 0;
    uint32_t weekInMonth = 0;
    GetTodayCalendar(&month, &weekInMonth);
    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    bool counted = false;
    for (uint32_t n = 0; n < kMonthRaceWalkLimit; ++n) {
        // The code carries the horse's age at the race; requiring the present age keeps out a race
        // of the same month in an earlier year.
        if (!IsRaceCodeValid(code) || !IsRaceCodeRacingAge(code) || GetCodeAge(code) != GetHorseAge(horse)) break;
        uint32_t raceMonth = 0;
        uint32_t raceWeek = 0;
        WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &raceMonth, &raceWeek);
        // The walk goes from newest to oldest, so the first race outside the month ends it.
        if (raceMonth != month) break;
        const uint32_t place = FindResultRunner(code, horse, 0);
        // Places count from 0. Without a valid one there is neither a prize to look up nor a link
        // to the race before, so the walk cannot go on.
        if (place >= 18) break;
        const uint32_t race = GetRaceIndexFromCode(code);
        // values[0] counts horses that ran and values[1] their starts: a horse with three races
        // this month adds 1 to the first and 3 to the second.
        if (!counted) s.values[0] = Add(s.values[0], 1);
        counted = true;
        s.values[1] = Add(s.values[1], 1);
        s.values[20] = Add(s.values[20], GetRaceEntryFee(race));
        // Slots 2 to 4 count first, second and third places, slot 5 everything behind: place 0
        // goes to values[2], place 7 to values[5].
        s.values[2 + (place < 3 ? place : 3)] = Add(s.values[2 + (place < 3 ? place : 3)], 1);
        // The first five places earn, and 80 percent of the prize is entered: 1000 gives 800.
        if (place < 5) s.values[6] = Add(s.values[6], PercentOf(GetRacePrize(race, place), 80));
        code = static_cast<uint16_t>(GetResultPrevRace(code, place, 0));
    }
}

// Charges keep for horses that are not retired, 25 at pasture in values[17] or 50 otherwise in
// values[18], and counts grade winners at pasture for the tourism income. The races are added
// outside the retirement test, so a retired horse found by the query still has this month's starts
// counted.
void AddPlayerHorses(MonthStatement& s) {
    std::vector<uint16_t> horses(kRacehorseCount + 1);
    const uint32_t n = FindPlayerHorses(1u << 13, nullptr, horses.data());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t horse = horses[i];
        if (GetHorseRetireState(horse) == 0) {
            if (IsHorseAtPasture(horse)) {
                s.values[17] = Add(s.values[17], 25);
                // A winner at both grades counts once, under the higher one.
                if (IsHorseGradeOneWinner(horse)) {
                    ++s.pastureGradeOneWinners;
                } else if (IsHorseGradeTwoWinner(horse)) {
                    ++s.pastureGradeTwoWinners;
                }
            } else {
                s.values[18] = Add(s.values[18], 50);
            }
        }
        AddMonthRaces(horse, s);
    }
}

// Mares and stallions are taken by ranch, young horses by owner; each costs 25. The one buffer
// serves all three queries because each list is used up before the next overwrites it.
void AddRanchHorses(MonthStatement& s) {
    std::vector<uint16_t> ids(kRacehorseCount + 1);
    const uint32_t mares = QueryBroodmares(0, nullptr, ids.data(), kRanchPlayer);
    for (uint32_t i = 0; i < mares; ++i) {
        s.values[17] = Add(s.values[17], 25);
        if (GetBroodmareMajorWins(ids[i]) != 0) ++s.famousBloodstock;
    }
    const uint32_t stallions = QueryStallions(0, nullptr, ids.data(), kRanchPlayer);
    for (uint32_t i = 0; i < stallions; ++i) {
        s.values[17] = Add(s.values[17], 25);
        if (GetStallionBigWins(ids[i]) != 0) ++s.famousBloodstock;
    }
    const uint32_t young = FindYoungHorsesOfOwner(0, nullptr, ids.data(), kPlayerOwner);
    for (uint32_t i = 0; i < young; ++i) s.values[17] = Add(s.values[17], 25);
}

// Must run after BuildMonthStatement has read these items; earlier, their lines would be lost from
// the statement, and without it they would be counted again next month.
void ClearMonthItems() {
    ClearMonthExpense6();
    ClearMonthIncome1();
    ClearMonthIncome2();
    ClearMonthIncome3();
    ClearMonthExpense1();
    ClearMonthExpense2();
    ClearMonthExpense3();
    ClearMonthExpense5();
    ClearMonthIncome4();
    ClearMonthExpense4();
    ClearMonthIncome5();
}

// The messages of the bankruptcy and of the visiting jockeys.
constexpr uint32_t kMessageFundsGone = 13002;
constexpr uint32_t kMessageManagerOnFunds = 13003;
constexpr uint32_t kMessageNoRescue = 13004;
constexpr uint32_t kMessageManagersFarewell = 13005;
constexpr uint32_t kMessageVisitorArrives = 13006;
constexpr uint32_t kMessageFirstRescueLine = 13007;   // 13007-13012: the uncle and the secretary in turn
constexpr uint32_t kMessageFundsBack = 13013;
constexpr uint32_t kMessageManagerRelieved = 13014;
constexpr uint32_t kMessageJockeyVisits = 14034;
constexpr uint32_t kMessageStarJockeyVisits = 14035;
constexpr uint32_t kMessageVisitEnds = 14037;

// A draw score for the visiting jockey; jockeys without a portrait of their own take no part.
uint32_t VisitDraw(uint32_t jockey) {
    const uint32_t face = GetJockeyFace(jockey);
    // Score 0 is kept for those who take no part; the added 1 below gives all others 1 to 100.
    if (face == kNoFace || face == kExcludedFace) return 0;
    return RandomBelow(100) + 1u;
}

}  // namespace

uint32_t GetRaceEntryFee(uint32_t race) {
    const uint32_t age = GetRaceAgeCondition(race);
    switch (GetRaceGrade(race)) {
        case 3: case 5: case 7: return 3;
        case 8: return 5;
        case 9: return age == 0 ? 5 : 10;
        case 10:
            if (age == 0) return 10;
            // Age condition 1 costs 40 at this grade, except for races 975 and 725, which cost 30
            // like the remaining age conditions.
            return age == 1 && race != 975 && race != 725 ? 40 : 30;
        default: return 1;
    }
}

uint32_t ComputeTourismIncome(uint32_t level, uint32_t famous, uint32_t gradeOne, uint32_t gradeTwo) {
    // Level 2 with 3 famous animals, 1 grade-one and 2 grade-two winners gives 2 * (3 + 3 + 4) *
    // 250 = 5000. Level 0 earns nothing.
    return MinUint(level * (famous + 3 * gradeOne + 2 * gradeTwo) * 250, kStatementCap);
}

MonthStatement BuildMonthStatement() {
    MonthStatement s;
    // Both passes come first: they fill the race and keep values and the three counters that the
    // tourism income and the totals below read.
    AddPlayerHorses(s);
    AddRanchHorses(s);
    uint32_t* v = s.values;
    // Added to the race prizes already in the slot, where the following lines assign theirs
    // outright.
    v[6] = Add(v[6], GetMonthIncome5());
    v[7] = MinUint(GetMonthIncome1(), kStatementCap);
    v[8] = MinUint(GetMonthIncome2(), kStatementCap);
    v[9] = MinUint(GetMonthIncome3(), kStatementCap);
    v[10] = ComputeTourismIncome(GetRanchFacilityH(kRanchPlayer), s.famousBloodstock, s.pastureGradeOneWinners,
                                 s.pastureGradeTwoWinners);
    v[11] = MinUint(GetMonthIncome4(), kStatementCap);
    // Values 6 to 11 are the income lines and 12 their total; 13 to 22 are the expenses and 23
    // theirs. A new line must fall inside its range to be counted.
    for (uint32_t i = 6; i <= 11; ++i) v[12] = Add(v[12], v[i]);
    v[13] = ComputeFacilityMaintenance();
    v[14] = MinUint(GetMonthExpense1(), kStatementCap);
    v[15] = MinUint(GetMonthExpense2(), kStatementCap);
    v[16] = MinUint(GetMonthExpense3(), kStatementCap);
    v[19] = MinUint(GetMonthExpense4(), kStatementCap);
    v[21] = MinUint(GetMonthExpense5(), kStatementCap);
    v[22] = MinUint(GetMonthExpense6(), kStatementCap);
    for (uint32_t i = 13; i <= 22; ++i) v[23] = Add(v[23], v[i]);
    return s;
}

void SettleMonthStatement(const MonthStatement& s) {
    const uint32_t* v = s.values;
    const uint32_t income = v[10];
    // Only the tourism income and these five costs move money here. The other lines appear in the
    // statement and its totals, but booking value 12 less value 23 instead would change the funds
    // by them as well.
    const uint32_t costs = Add(Add(Add(Add(v[13], v[17]), v[18]), v[20]), v[22]);
    // The amounts are unsigned, so the smaller is always taken from the larger: income 5000
    // against costs 1200 adds 3800, the reverse takes 3800 away. Equal sums book nothing.
    if (income > costs) {
        AddPlayerFunds(income - costs);
    } else if (income < costs) {
        SubPlayerFunds(costs - income);
    }
    g_MainScreenView.refreshStatusPanel();
}

void ShowMonthAccounts() {
    // The statement is a copy, so the window can still show it after the month's items are
    // cleared.
    const MonthStatement statement = BuildMonthStatement();
    SettleMonthStatement(statement);
    ClearMonthItems();
    if (!IsAutoAdvanceOn() && IsMonthAccountsOn()) ShowMonthAccountsWindow(statement);
}

void RunBankruptcyCheck() {
    if (GetPlayerFunds() != 0) return;
    // Stopped before the dialogue, since what follows is played out for the player even if the
    // month was reached by auto-advance.
    if (IsAutoAdvanceOn()) StopAutoAdvance();
    PlayMusic(8);
    const uint32_t secretary = CurrentSecretarySpeaker();
    const uint32_t manager = RanchManagerSpeaker();
    Dialogue& d = GetDialogue();
    d.Open(secretary);
    d.Say(secretary, kMessageFundsGone);
    d.Say(manager, kMessageManagerOnFunds);
    // The rescue needs an early year and an unset event flag. The flag is set at the end of this
    // branch, so a second fall to zero goes on to the farewell.
    if (GetYearMod10000() < kRescueYears && !EventManager::IsHappened(kStoryCategory, kRescueFlag)) {
        PlaySoundEffect(kSceneStartSound, 1);
        d.Say(secretary, kMessageVisitorArrives);
        const uint32_t rescue[] = {kUncleSpeaker, secretary, kUncleSpeaker, kUncleSpeaker, secretary, kUncleSpeaker};
        // Speaker and message advance together: i = 1 is the secretary with 13008. A change to the
        // order of speakers must match the order of the messages.
        for (uint32_t i = 0; i < std::size(rescue); ++i) d.Say(rescue[i], kMessageFirstRescueLine + i);
        PlaySoundEffect(kSceneEndSound, 0);
        AddPlayerFunds(kRescueFunds);
        g_MainScreenView.refreshStatusPanel();
        d.Say(secretary, kMessageFundsBack);
        d.Say(manager, kMessageManagerRelieved);
        d.Close();
        StopMusic();
        EventManager::SetHappened(kStoryCategory, kRescueFlag, 1);
        return;
    }
    d.Say(secretary, kMessageNoRescue);
    d.Say(manager, kMessageManagersFarewell);
    d.Close();
    g_MainScreenView.refreshMainScreen(1, 0);
    RunPlayDataWindow();
    // Only a request: control returns to RunMonthEnd, which then skips the events.
    SetEndRequested(1);
}

void InviteVisitingJockeys(uint32_t flags) {
    if (ChancePercent(50)) return;
    // The search leaves its pick in g_BestJockey, which has to be read before another search can
    // replace it.
    FindJockeys(flags | kFindBestPick, VisitDraw, nullptr);
    const uint32_t jockey = g_BestJockey;
    // Nobody took part in the draw: there is no one to invite.
    if (jockey >= kJockeyCount) return;
    SetJockeyVisiting(jockey, 1);
    // The visit is already recorded at this point; auto-advance drops only the announcement.
    if (IsAutoAdvanceOn()) return;
    SetMsgJockey(static_cast<uint16_t>(jockey), 0);
    const uint32_t message = jockey >= 300 && jockey <= 329 ? kMessageStarJockeyVisits : kMessageJockeyVisits;
    GetDialogue().Say(CurrentSecretarySpeaker(), message);
}

void EndJockeyVisits(uint32_t flags) {
    std::vector<uint16_t> visiting(kJockeyCount + 1);
    if (FindJockeys(flags | (1u << 20), nullptr, visiting.data()) == 0) return;
    // Ends one visit a call, that of the first jockey found in the group.
    const uint32_t jockey = visiting[0];
    SetJockeyVisiting(jockey, 0);
    if (IsAutoAdvanceOn()) return;
    SetMsgJockey(static_cast<uint16_t>(jockey), 0);
    GetDialogue().Say(CurrentSecretarySpeaker(), kMessageVisitEnds);
}

void RunMonthEnd() {
    const uint32_t month = GetCalendarMonth();
    g_MainScreenView.redrawMainScreen(0, -1);
    switch (month) {
        case 0: EndJockeyVisits(kEuropeanJockeys); break;
        case 1: EndJockeyVisits(kAmericanJockeys); break;
        case 4: RunPlayerMatingMonth(4); break;
        case 5:
            // Puts the overseas two-year-olds in training before the growth step below reaches
            // them.
            StartOverseasTwoYearOlds();
            RunPlayerMatingMonth(5);
            break;
        case 9: InviteVisitingJockeys(kEuropeanJockeys); break;
        case 10: InviteVisitingJockeys(kAmericanJockeys); break;
        default: break;
    }
    // Months 1 to 10 become 0 to 9 for the planning. The lower bound also keeps month 0 from
    // wrapping round in the unsigned subtraction.
    if (month >= 1 && month <= 10) PlanDebutRaces(month - 1);
    GrowRacehorsesMonthly();
    GrowYoungHorsesMonthly();
    // The settlement in here can empty the funds, so the bankruptcy check has to follow it.
    ShowMonthAccounts();
    RunBankruptcyCheck();
    if (!IsEndRequested()) EventManager::RunAll(0, 0);
    g_MainScreenView.refreshMainScreen(0, 0);
}

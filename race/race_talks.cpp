// The talks of the player's jockeys and trainers after a recorded race.
#include "race/race_talks.h"

#include "database/storage/display_names.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/display.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/app.h"
#include "framework/text_format.h"
#include "gamekit/base_window.h"
#include "gamekit/frames.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_hooks.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"
#include "race/race_day_backdrop.h"
#include "race/race_day_selection.h"
#include "race/race_development.h"
#include "race/race_simulator.h"
#include "race/result_recording.h"
#include "race/winner_picture.h"

namespace {

// A field of four or fewer gets neither the winner's talk nor the runners' talk; five is the first
// size that passes TalkPreconditions.
constexpr uint32_t kTalkFewestRunners = 5;
// Jockey ids run below this value. An id of 400 or more, as a horse's regular jockey or as a
// rider, counts as having none, so compare with >= and not with ==.
constexpr uint32_t kTalkNoJockey = 400;
constexpr uint32_t kTalkNoRace = 0xFFFF;
constexpr int32_t kRunnerTalkPictureKey = 19;

constexpr int kMusicWinnerGradeOne = 16;
constexpr int kMusicWinnerAway = 17;
constexpr int kMusicWinner = 18;
constexpr int kMusicRunners = 19;

// The runners' talk.
constexpr uint32_t kAskRunnersAfterWin = 16000;
constexpr uint32_t kAskRunners = 16001;
constexpr uint32_t kRunnersOpening = 16002;
constexpr uint32_t kRunnersMenuLeft = 16003;
constexpr uint32_t kAskNextRunner = 16004;
constexpr uint32_t kRunnerInjured = 16005;
constexpr uint32_t kRunnerGreetingAfterWin = 16007;
constexpr uint32_t kRunnerGreeting = 16008;
constexpr uint32_t kFadingRunner = 16036;
// The home winner's talk: the jockey-change offer and the record line.
constexpr uint32_t kAskJockeyNoRegular = 18103;
constexpr uint32_t kAskJockeyChange = 18104;
constexpr uint32_t kJockeyTaken = 18105;
constexpr uint32_t kJockeyNotTaken = 18106;
constexpr uint32_t kJockeyChangedFromRegular = 18107;
constexpr uint32_t kJockeyKeptRegular = 18108;
constexpr uint32_t kRecordLine = 18109;
constexpr uint32_t kNoRecordLine = 18110;

// Both the length of the big-race tables and the "not a big race" answer of GetAwayBigRaceIndex,
// so an index must be tested against it before it is used.
constexpr uint32_t kLastBigRace = 21;

// Indexed by the kind of race right, 1 to 7. Entry 0 holds the same 0xFFFF that
// GetRaceRightTargetCode gives for kinds past the table.
constexpr uint16_t kRaceRightTargets[8] = {0xFFFF, 0x3E60, 0x5660, 0xAA68, 0x3A68, 0x5260, 0xA668, 0x4A60};
// The order is part of the message numbering: AwayWinnerHeadline adds a race's position here to
// the first big-race line of the speaker. Race 253 stands at position 2, so the secretary's line
// is 19002 + 2 = 19004. Reordering the table would pair races with the wrong lines.
constexpr uint16_t kAwayBigRaces[21] = {153, 74,  253,  267, 284, 93,   117,  43,   52,   397, 399,
                                         2009, 398, 396, 395, 1224, 1214, 1235, 1493, 1237, 1243};
// Indexed by GetBigRaceIndex, and parallel to the trainers' table below: each trainer line is the
// jockey line of the same position plus 62, as 18010 and 18072 at position 0. A change of order
// must be made in both.
constexpr uint32_t kHomeBigRaceJockeyLines[21] = {18010, 18015, 18020, 18009, 18014, 18021, 18012,
                                                   18018, 18011, 18019, 18027, 18017, 18023, 18016,
                                                   18022, 18026, 18013, 18008, 18025, 18024, 18028};
constexpr uint32_t kHomeBigRaceTrainerLines[21] = {18072, 18077, 18082, 18071, 18076, 18083, 18074,
                                                    18080, 18073, 18081, 18089, 18079, 18085, 18078,
                                                    18084, 18088, 18075, 18070, 18087, 18086, 18090};
constexpr uint32_t kRaceOfFirstBigWin = 751;

const char* const kCrownTriple = "３冠";
const char* const kCrownFilly = "牝馬３冠";
const char* const kCrownEurope = "欧州３冠";
const char* const kCrownAmerica = "米国３冠";
const char* const kJapanRecordName = "日本レコード";
const char* const kCourseRecordName = "コースレコード";

// The context of the career walks below (one walk at a time, on the main thread).
uint32_t g_TalkWalkRace = 0;
// The walk callbacks read their settings from these variables, so a caller must set the ones its
// callback uses right before it starts the walk; values left from an earlier walk would otherwise
// decide the answer.
uint32_t g_TalkWalkJockey = kTalkNoJockey;
uint32_t g_TalkWalkSeen = 0;
uint32_t g_TalkWalkClass = 0;

// Matches by race index and not by the whole code, so wins of the same race in different years all
// count. Places are zero-based: 0 is the win.
uint32_t WinOfWalkRace(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    return place == 0 && GetRaceIndexFromCode(code) == g_TalkWalkRace ? 1 : 0;
}

// The race after this one decides: its win and class.
uint32_t ClassStepWalk(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    // The walk starts at the race just run, which must not judge itself, so the first call only
    // raises the counter. This works only if g_TalkWalkSeen was set to 0 before the walk.
    if (g_TalkWalkSeen++ == 0) return 0;
    if (place != 0) return 2;
    const uint32_t before = GetRaceClass(GetRaceIndexFromCode(code));
    // A step up means this race's class is above that of the race won before it, is at least 2,
    // and the earlier class is at most 4. Class 3 after a win in class 2 gives 1; class 6 after
    // class 5 gives 2, as does class 1 after class 0.
    return g_TalkWalkClass > before && g_TalkWalkClass >= 2 && before <= 4 ? 1 : 2;
}

// Races in a row, back from the last, ridden by the walk's jockey.
uint32_t RiddenByWalkJockey(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    // A place outside the field has no jockey to look up, so it breaks the row before
    // GetResultJockey is asked.
    if (place >= kMaxRunners) return 2;
    return GetResultJockey(code, place, yearsAgo) == g_TalkWalkJockey ? 1 : 2;
}

// The walk jockey's latest ride on the horse: 1 when it was a win.
uint32_t LatestRideOfWalkJockey(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    // Rides by other jockeys give 0 and are passed over; the first ride by the walk's jockey
    // settles the answer, 1 for a win and 2 for a defeat.
    if (place >= kMaxRunners || GetResultJockey(code, place, yearsAgo) != g_TalkWalkJockey) return 0;
    return place == 0 ? 1 : 2;
}

uint32_t IsWonGradedAwayRace(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    const uint32_t race = GetRaceIndexFromCode(code);
    return place == 0 && IsAwayRace(race) && IsGradedRace(race) ? 1 : 0;
}

// The reasons that hold, one of which is drawn.
class ReasonList {
public:
    // The message is remembered even when its condition fails, so the last message added becomes
    // the fallback of Draw. That is why the lists below end with Add(false, ...): the closing line
    // must stay last. Reasons beyond the fortieth that hold would be dropped.
    void Add(bool holds, uint32_t message) {
        last_ = message;
        if (holds && count_ < kMaxReasons) reasons_[count_++] = message;
    }
    // The order of adding gives no priority among reasons that hold; it matters only for the
    // fallback, which is used when none held.
    uint32_t Draw() const {
        if (count_ == 0) return last_;
        return reasons_[RandomBelow(static_cast<uint16_t>(count_))];
    }

private:
    static constexpr uint32_t kMaxReasons = 40;
    uint32_t reasons_[kMaxReasons] = {};
    uint32_t count_ = 0;
    uint32_t last_ = 0;
};

void PlayTalkMusic(int music) {
    PlayMusic(music);
    GetDialogue().Trace("music", static_cast<uint32_t>(music));
}

// Messages that take two names get the same name twice; with no names the message goes out alone.
// The count in the TalkMessage therefore has to match the places in the message text.
void SayTalk(uint32_t speaker, const TalkMessage& m) {
    Dialogue& d = GetDialogue();
    if (m.names >= 2) {
        d.Say(speaker, m.message, m.name, m.name);
    } else if (m.names == 1) {
        d.Say(speaker, m.message, m.name);
    } else {
        d.Say(speaker, m.message);
    }
}

// The going's name is passed along whichever reason was drawn, so the caller needs no table of
// which reason messages mention it.
void SayReason(uint32_t speaker, uint32_t message) { GetDialogue().Say(speaker, message, GetGoingName(g_RaceGoing)); }

// Shared gate of both talks. The racecourse test applies to regular races only: those must have
// been run at the course selected for the race day, while other races pass without it.
bool TalkPreconditions(RaceTalk& t) {
    if (GetFieldRunnerCount() < kTalkFewestRunners) return false;
    if (!t.source->HasPlayerRunner()) return false;
    if ((t.result->flags & kRaceFlagShown) == 0) return false;
    return !t.conditions->IsRegularRace() || t.result->racecourse == g_RaceDaySelection.GetCourse();
}

// The condition window of the horse after its talk.
void OpenConditionWindow(uint32_t horse) {
    GetDialogue().Trace("conditions", horse);
    if (g_WindowHooks.editHorseNotes != nullptr) g_WindowHooks.editHorseNotes(horse, 0);
}

}  // namespace

uint16_t GetRaceRightTargetCode(uint32_t kind) { return kind < 8 ? kRaceRightTargets[kind] : 0xFFFF; }

// Gives the position in kAwayBigRaces, or 21 both for a race that is not grade one and for a
// grade-one race that is not listed. Callers must check for 21 before they add the result to a
// message number.
uint32_t GetAwayBigRaceIndex(uint32_t race, int gradeOne) {
    if (!gradeOne) return kLastBigRace;
    for (uint32_t i = 0; i < kLastBigRace; ++i) {
        if (kAwayBigRaces[i] == race) return i;
    }
    return kLastBigRace;
}

uint32_t CountWinsOfRace(uint32_t horse, uint32_t race) {
    g_TalkWalkRace = race;
    return CountCareerRaces(horse, WinOfWalkRace, -1);
}

// ---- The talk's state --------------------------------------------------------------------------

void RaceTalk::Init(ResultRecorder& rec) {
    // The talk borrows the recorder's conditions, source and result through pointers, so the
    // recorder has to outlive it. Init must run before LoadRunner, which reads them all.
    recorder = &rec;
    conditions = rec.conditions;
    source = rec.source;
    result = rec.result;
    // The limit is compared with zero-based places and speed ranks, so it admits one more than its
    // value. With 14 runners it is 14 / 7 + 1 = 3, which takes in places 0 to 3, the first four
    // home; with 5 runners it is 1, the first two.
    topLimit = GetFieldRunnerCount() / 7 + 1;
}

// Every headline, reason and outlook reads the members filled here, and the messages read the
// names and numbers set at the end. It must run again for each runner before that runner's lines
// are chosen, or the talk would describe the one before.
void RaceTalk::LoadRunner(uint32_t r) {
    runner = ClampRunnerIndex(r);
    horse = source->GetHorseId(runner);
    jockey = g_RunnerJockeys[runner];
    trainer = GetHorseTrainer(horse);
    place = result->finishPlace[runner];
    popularity = g_PopularityRanks[runner];
    topGroup = place <= topLimit ? 1 : 0;
    // Adds up the margins from the second place down to this runner's, and stops once the total
    // passes 2. Margins of 1 and 1 leave the third horse at 2, still a close finish; 1 and 2 make
    // 3, which is not. The winner always counts as close.
    uint32_t sum = 0;
    for (uint32_t p = 1; p <= place && p < kMaxRunners && sum <= 2; ++p) sum += result->margins[p];
    closeFinish = place == 0 || sum <= 2 ? 1 : 0;
    starts = GetHorseTotalStarts(horse);
    wins = GetHorseTotalWins(horse);
    const RaceRunner& rec = g_RaceRunners[runner];
    rating55 = rec.GetRating55();
    weight = GetHorseWeight(horse);
    baseWeight = GetHorseBaseWeight(horse);
    const uint32_t best = GetHorseDistance(horse);
    // The 300 widens the horse's own range on both sides. A best distance of 1200 with a range of
    // 400 gives a reach of 700, so 500 to 1900 suits the horse. The lower end stops at 0, because
    // the unsigned subtraction would otherwise wrap to a huge distance.
    const uint32_t reach = GetHorseRange(horse) + 300;
    distanceHigh = best + reach;
    distanceLow = best > reach ? best - reach : 0;
    temper1 = GetHorseTemper1(horse);
    guts1 = GetHorseGuts1(horse);
    flexibility2 = GetHorseFlexibility2(horse);
    surface = GetHorseSurface(horse);
    goingFactor = rec.GetGoingFactor();
    runStyle = recorder->GetRunStyle(runner);
    form = g_RaceDayForms[runner];
    speedRank = GetSpeedRank(runner, &averageSpeed);

    SetMsgRace(static_cast<uint16_t>(g_RaceId), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgJockey(static_cast<uint16_t>(jockey), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    // Places and popularity ranks are zero-based in the data, so one is added for the reader.
    // Register 0 is only preset here: CommonWinnerHeadline overwrites it with a streak or a number
    // of wins for some lines.
    SetMsgRegister(static_cast<int32_t>(place + 1), 0);
    SetMsgRegister(static_cast<int32_t>(popularity + 1), 1);
}

// Sorts the speeds of the whole field with the runner indices carried along, so the position where
// r ends up is its zero-based rank. The average is a whole-number division and is 0 for an empty
// field; a runner not in the field gets kNoRunner.
uint32_t RaceTalk::GetSpeedRank(uint32_t r, uint32_t* average) const {
    const uint32_t n = GetFieldRunnerCount();
    uint32_t speeds[kMaxRunners] = {};
    uint8_t runners[kMaxRunners] = {};
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
        speeds[i] = GetHorseSpeed(source->GetHorseId(i));
        runners[i] = static_cast<uint8_t>(i);
        sum += speeds[i];
    }
    MergeSortArrays<uint32_t, uint8_t, uint8_t>(speeds, runners, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
    if (average != nullptr) *average = n > 0 ? sum / n : 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (runners[i] == r) return i;
    }
    return kNoRunner;
}

// Asks whether the horse may still run in a race of this kind now that the result is recorded. The
// horse's age is put into a local copy of the race code, since eligibility is judged by it; the
// conditions keep their own code. Classes 0 and 1 are answered with false at once.
bool RaceTalk::IsStillInClass() const {
    if (conditions->GetClass() <= 1) return false;
    uint16_t code = static_cast<uint16_t>(conditions->GetRaceCode());
    SetCodeAge(&code, GetHorseAge(horse));
    return IsHorseClassAllowedInRace(horse, code) != 0;
}

// A horse that can stay in its class has not stepped up, so that is ruled out first. The counter
// and class must then be set before the walk, because ClassStepWalk depends on both.
bool RaceTalk::IsClassStepAfterWin() const {
    if (IsStillInClass()) return false;
    g_TalkWalkSeen = 0;
    g_TalkWalkClass = GetRaceClass(g_RaceId);
    return AnyCareerRace(horse, ClassStepWalk, -1) != 0;
}

// The member hides the free function of the same name, so the leading :: in the call is needed to
// reach the function that does the counting.
uint32_t RaceTalk::GetWinningStreak() const {
    uint32_t streak = 0;
    ::GetWinningStreak(horse, &streak);
    return streak;
}

// The reason lists read this word in two ways: single kStep bits as yes or no, and bits 12 to 15
// as a number from 0 to 15.
uint32_t RaceTalk::EventWord() const { return g_RaceSim.stepFlags[runner]; }

bool RaceTalk::IsAwayFirstStart() const { return conditions->IsAwayRace() && CountAwayRaceStarts(horse) == 0; }

bool RaceTalk::HasWonGradedAway() const { return AnyCareerRace(horse, IsWonGradedAwayRace, -1) != 0; }

// ---- Headlines ----------------------------------------------------------------------------------

TalkMessage RaceTalk::HomeBidHeadline(uint32_t triple, uint32_t doubleBid, uint32_t seriesA) const {
    // The triple is asked before the double, so a horse that meets both tests gets the greater
    // headline. The three doubles A, B and C use consecutive messages from seriesA on: for the
    // jockey 18003, 18004 and 18005.
    const uint32_t race = g_RaceId;
    if (IsGoingForTripleCrown(horse, race)) return {triple, kCrownTriple, 1};
    if (IsGoingForFillyCrown(horse, race)) return {triple, kCrownFilly, 1};
    if (IsGoingForClassicDouble(horse, race)) return {doubleBid, kCrownTriple, 1};
    if (IsGoingForFillyDouble(horse, race)) return {doubleBid, kCrownFilly, 1};
    if (IsGoingForDoubleA(horse, race)) return {seriesA};
    if (IsGoingForDoubleB(horse, race)) return {seriesA + 1};
    if (IsGoingForDoubleC(horse, race)) return {seriesA + 2};
    // Message 0 means no bid, and both winner headlines test for it before they go on to their own
    // rows.
    return {};
}

// The rows below the big races, shared by the winner's jockey (first 18029) and trainer (18091).
TalkMessage RaceTalk::CommonWinnerHeadline(uint32_t first, bool trainerRow) const {
    // The first row that fits wins, so the order runs from the rarest news to the plainest. Some
    // rows also set a message register or the second race name; that works because the headline is
    // chosen before SayTalk hands the message to the dialogue.
    const uint32_t race = g_RaceId;
    const uint32_t right = GetEarnedRaceRight(race, place, horse);
    if (right >= 1 && right <= 7) {
        // The target code gets the horse's present age before it is turned into a race index or
        // looked for among the planned races. The first row is for a horse already planned for
        // that race, the second for one that is not.
        uint16_t target = GetRaceRightTargetCode(right);
        SetCodeAge(&target, GetHorseAge(horse));
        SetMsgRace(GetRaceIndexFromCode(target), 1);
        return {IsRacePlanned(FindHorseExtraSlot(horse), target) ? first : first + 1};
    }
    if (conditions->IsGraded()) {
        if (CountGradedStarts(horse) <= 1) return {first + 2};
        return {CountGradedWins(horse) > 1 ? first + 4 : first + 3};
    }
    // An unbeaten horse and a winning streak share one message, with the number in register 0.
    // Three starts and three wins give 3; a horse with six starts that won its last four fails
    // this test and gets 4 from the streak below.
    if (starts >= 3 && starts == wins) {
        SetMsgRegister(static_cast<int32_t>(starts), 0);
        return {first + 6};
    }
    const uint32_t streak = GetWinningStreak();
    if (streak >= 3) {
        SetMsgRegister(static_cast<int32_t>(streak), 0);
        return {first + 6};
    }
    if (IsStillInClass()) return {first + 7};
    if (IsClassStepAfterWin()) return {first + 8};
    if (!trainerRow && IsJockeyRatedId(jockey)) {
        const uint32_t career = GetJockeyWins(jockey);
        if (career % 100 == 0) {
            SetMsgRegister(static_cast<int32_t>(career), 0);
            return {first + 9};
        }
        if (career <= 1) return {first + 10};
    }
    // The rows below differ by one in the trainer's numbering, which has no jockey rows.
    const uint32_t base = trainerRow ? first + 9 : first + 11;
    if (starts <= 1) return {base};
    return {wins <= 1 ? base + 1 : base + 2};
}

TalkMessage RaceTalk::WinnerJockeyHeadline() const {
    const TalkMessage bid = HomeBidHeadline(18001, 18002, 18003);
    if (bid.message != 0) return bid;
    if (conditions->IsGradeOne()) {
        // The rider's first graded win outranks the line of the big race itself, and one race has
        // its own version of it. The trainer's headline has no such row.
        if (IsJockeyRatedId(jockey) && GetJockeyGradedWins(jockey) <= 1) {
            return {g_RaceId == kRaceOfFirstBigWin ? 18006u : 18007u};
        }
        const int32_t big = GetBigRaceIndex(g_RaceId);
        // The index is kept signed and tested at both ends, so a race outside the table falls
        // through to the common rows instead of reading past it.
        if (big >= 0 && big < static_cast<int32_t>(kLastBigRace)) return {kHomeBigRaceJockeyLines[big]};
    }
    return CommonWinnerHeadline(18029, false);
}

TalkMessage RaceTalk::WinnerTrainerHeadline() const {
    const TalkMessage bid = HomeBidHeadline(18065, 18066, 18067);
    if (bid.message != 0) return bid;
    if (conditions->IsGradeOne()) {
        const int32_t big = GetBigRaceIndex(g_RaceId);
        if (big >= 0 && big < static_cast<int32_t>(kLastBigRace)) return {kHomeBigRaceTrainerLines[big]};
    }
    return CommonWinnerHeadline(18091, true);
}

TalkMessage RaceTalk::RunnerHeadline() const {
    const uint32_t race = g_RaceId;
    if (IsGoingForTripleCrown(horse, race)) return {T(16009), kCrownTriple, 1};
    if (IsGoingForFillyCrown(horse, race)) return {T(16009), kCrownFilly, 1};
    if (IsGoingForDoubleA(horse, race)) return {T(16012)};
    if (IsGoingForDoubleB(horse, race)) return {T(16015)};
    if (IsGoingForDoubleC(horse, race)) return {T(16018)};
    if (conditions->IsGradeOne()) return {T(16021)};
    // True for a horse whose only defeat is this one: 4 starts with 3 wins fit, 3 starts with 2
    // wins are too few.
    if (starts >= 4 && starts - 1 == wins) return {T(16024)};
    if (starts <= 1) return {T(16027)};
    // Closeness is tested first, so a runner that is both close and in the top group gets 16030.
    // The top group alone gives 16032, and the rest 16034.
    return {closeFinish ? 16030u : topGroup ? 16032u : 16034u};
}

TalkMessage RaceTalk::AwayRunnerHeadline() const {
    const uint32_t race = g_RaceId;
    if (IsGoingForEuropeanCrown(horse, race)) return {T(20000), kCrownEurope, 2};
    if (IsGoingForAmericanCrown(horse, race)) return {T(20000), kCrownAmerica, 2};
    if (IsGoingForEuropeanCrownLeg2(horse, race)) return {T(20003), kCrownEurope, 2};
    if (IsGoingForAmericanCrownLeg2(horse, race)) return {T(20003), kCrownAmerica, 2};
    if (conditions->IsGradeOne()) return {T(20006)};
    if (starts >= 4 && starts - 1 == wins) return {T(20009)};
    return {T(20012)};
}

// RunWinnerTalk passes 0 for the secretary, 1 for the jockey and 2 for the trainer; a larger value
// is treated as 2. Each speaker has a block of the same layout: two crown lines, 21 big races,
// then the remaining rows. For the jockey these are 19030 and 19031, 19032 to 19052, and 19053
// onward.
TalkMessage RaceTalk::AwayWinnerHeadline(uint32_t which) const {
    static constexpr uint32_t kFirst[3] = {19000, 19030, 19077};
    static constexpr uint32_t kBigRaces[3] = {19002, 19032, 19079};
    static constexpr uint32_t kRest[3] = {19023, 19053, 19100};
    if (which > 2) which = 2;
    const uint32_t race = g_RaceId;
    if (IsGoingForEuropeanCrown(horse, race)) return {kFirst[which], kCrownEurope, 2};
    if (IsGoingForAmericanCrown(horse, race)) return {kFirst[which], kCrownAmerica, 2};
    if (IsGoingForEuropeanCrownLeg2(horse, race)) return {kFirst[which] + 1, kCrownEurope, 2};
    if (IsGoingForAmericanCrownLeg2(horse, race)) return {kFirst[which] + 1, kCrownAmerica, 2};
    const uint32_t big = GetAwayBigRaceIndex(race, conditions->IsGradeOne());
    if (big < kLastBigRace) return {kBigRaces[which] + big};
    const uint32_t rest = kRest[which];
    const bool first = IsAwayFirstStart();
    if (conditions->IsGradeOne()) return {first ? rest : rest + 1};
    if (conditions->IsGraded()) {
        if (first) return {rest + 2};
        // A first graded win is mentioned before a first graded win away, so a horse for which
        // both are true gets rest + 3.
        if (CountGradedWins(horse) <= 1) return {rest + 3};
        if (conditions->IsAwayRace() && !HasWonGradedAway()) return {rest + 4};
    }
    return {rest + 5};
}

TalkMessage RaceTalk::RunnerOutlook() const {
    const uint32_t race = g_RaceId;
    if (IsGoingForTripleCrown(horse, race)) return {P(16095), kCrownTriple, 1};
    if (IsGoingForFillyCrown(horse, race)) return {P(16095), kCrownFilly, 1};
    if (IsGoingForDoubleA(horse, race)) return {P(16097)};
    if (IsGoingForDoubleB(horse, race)) return {P(16099)};
    if (IsGoingForDoubleC(horse, race)) return {P(16101)};
    if (conditions->IsGradeOne()) {
        if (IsHorseGradeOneWinner(horse)) return {P(16107)};
        return {CountGradeOneStarts(horse) <= 1 ? P(16103) : P(16105)};
    }
    const uint32_t right = GetEarnedRaceRight(race, place, horse);
    // Earning the right is not enough for this line: the horse's next race must also be the slot
    // that right leads to. Otherwise the choice goes on with the graded rows.
    if (right >= 1 && right <= 7 &&
        IsSameRaceSlot(GetRaceRightTargetCode(right), static_cast<uint16_t>(GetHorseNextRace(horse)))) {
        return {P(16109)};
    }
    if (conditions->IsGraded()) {
        if (IsHorseGradedWinner(horse)) return {P(16115)};
        return {CountGradedStarts(horse) <= 1 ? P(16111) : P(16113)};
    }
    if (IsStillInClass()) return {P(16117)};
    if (IsClassStepAfterWin()) return {P(16119)};
    if (wins == 0) return {P(16121)};
    if (starts <= 1) return {P(16123)};
    return {P(16125)};
}

TalkMessage RaceTalk::AwayRunnerOutlook() const {
    const uint32_t race = g_RaceId;
    if (IsGoingForEuropeanCrown(horse, race)) return {P(20050), kCrownEurope, 2};
    if (IsGoingForAmericanCrown(horse, race)) return {P(20050), kCrownAmerica, 2};
    if (IsGoingForEuropeanCrownLeg2(horse, race)) return {P(20052), kCrownEurope, 2};
    if (IsGoingForAmericanCrownLeg2(horse, race)) return {P(20052), kCrownAmerica, 2};
    const bool first = IsAwayFirstStart();
    if (conditions->IsGradeOne()) return {first ? P(20054) : P(20056)};
    if (conditions->IsGraded()) {
        if (first) return {P(20058)};
        // Here the missing graded win away is tested before the missing graded win of any kind,
        // the reverse of the order in AwayWinnerHeadline.
        if (conditions->IsAwayRace() && !HasWonGradedAway()) return {P(20062)};
        if (!IsHorseGradedWinner(horse)) return {P(20060)};
    }
    return {P(20064)};
}

// ---- Reasons ------------------------------------------------------------------------------------

uint32_t RaceTalk::RunnerReason() const {
    // A fading runner always gets this one message; nothing else is weighed or drawn.
    if (source->IsFadingRunner(runner)) return kFadingRunner;
    const uint32_t event = EventWord();
    const RaceRunner& rec = g_RaceRunners[runner];
    const bool top = topGroup != 0;
    const bool turf = g_RaceSurface == 0;
    const bool heavy = g_RaceGoing >= 2;
    // The mark is inclusive and depends on the value of GetSex: a runner for which it is 1 counts
    // as heavily weighted from 58 on, the others from 60.
    const uint32_t heavyWeight = rec.GetSex() == 1 ? 58 : 60;
    ReasonList list;
    list.Add(((event >> 12) & 0xF) >= 3, P(16038));
    list.Add(event & kStepSlowStart, P(16040));
    // More than 8 off the base weight counts, in either direction. With a base of 460, 468 and 452
    // are still normal, while 469 and 451 are not. The light side adds 8 to the weight instead of
    // subtracting, which could wrap in unsigned arithmetic.
    list.Add(weight > baseWeight + 8, P(16042));
    list.Add(weight + 8 < baseWeight, P(16044));
    list.Add(rating55 < 70, P(16046));
    // Surge and check each come as a pair that cannot hold together: the event happened to a horse
    // weak in the matching ability, or it did not happen to a strong one. The second kind is
    // praise, so it also needs a place in the top group.
    list.Add((event & kStepSurge) && temper1 < 2, P(16048));
    list.Add(top && !(event & kStepSurge) && temper1 >= 2, 16050);
    list.Add((event & kStepCheck) && guts1 < 2, P(16051));
    list.Add(top && !(event & kStepCheck) && guts1 >= 2, 16053);
    list.Add(rec.GetMaturity() < 80 && recorder->growthReserveBefore[runner] > 0, P(16054));
    list.Add(g_RaceDistance > distanceHigh, P(16056));
    list.Add(g_RaceDistance < distanceLow, P(16058));
    list.Add(turf && surface == 2, P(16060));
    list.Add(turf && heavy && goingFactor <= 1, P(16064));
    list.Add(!turf && surface == 0, P(16062));
    list.Add(top && turf && heavy && goingFactor > 1, 16066);
    list.Add(turf && (g_RaceFlags & kRaceFlagCourse2) && rec.GetAptitude2() == 0, P(16067));
    list.Add((g_RaceFlags & kRaceFlagLayout) && rec.GetAbilityFlag() != 0, P(16069));
    list.Add(!(g_RaceFlags & kRaceFlagCourse0) && rec.GetFlagC() != 0, P(16071));
    list.Add((g_RaceFlags & kRaceFlagCourse0) && rec.GetFlagB() != 0, P(16073));
    list.Add(runStyle <= 1 && rec.GetTrait1() == 2, P(16075));
    list.Add(runStyle >= 2 && flexibility2 < 2, P(16077));
    list.Add(top && runStyle >= 2 && flexibility2 >= 2, 16079);
    list.Add(top && runStyle <= 1 && guts1 >= 2, 16080);
    list.Add(g_CarriedWeights[runner] >= heavyWeight, P(16081));
    list.Add(GetHorseSpeed(horse) <= averageSpeed && GetHorseMajorWins(horse) == 0, P(16083));
    // The rank is zero-based and shares topLimit with the places, so with 14 runners ranks 0 to 3
    // pass.
    list.Add(speedRank <= topLimit, P(16085));
    list.Add(source->IsAfterLongRest(*conditions, runner) != 0, P(16087));
    list.Add(form == 0, P(16089));
    list.Add(form == 1, P(16091));
    list.Add(false, P(16093));
    return list.Draw();
}

// The away counterpart of RunnerReason, with its own message numbers and a shorter list: distance,
// course, carried weight and rest are not weighed, and the going counts only on turf at 2 or
// above.
uint32_t RaceTalk::AwayRunnerReason() const {
    if (source->IsFadingRunner(runner)) return kFadingRunner;
    const uint32_t event = EventWord();
    const RaceRunner& rec = g_RaceRunners[runner];
    const bool top = topGroup != 0;
    const bool heavyTurf = g_RaceSurface == 0 && g_RaceGoing >= 2;
    ReasonList list;
    list.Add(((event >> 12) & 0xF) >= 3, P(20018));
    list.Add(event & kStepSlowStart, P(20020));
    list.Add(weight > baseWeight + 8, P(20022));
    list.Add(weight + 8 < baseWeight, P(20024));
    list.Add(rating55 < 70, P(20026));
    list.Add((event & kStepSurge) && temper1 < 2, P(20028));
    list.Add(top && !(event & kStepSurge) && temper1 >= 2, 20030);
    list.Add((event & kStepCheck) && guts1 < 2, P(20031));
    list.Add(top && !(event & kStepCheck) && guts1 >= 2, 20033);
    list.Add(rec.GetMaturity() < 80 && recorder->growthReserveBefore[runner] > 0, P(20034));
    list.Add(heavyTurf && goingFactor <= 1, P(20036));
    list.Add(top && runStyle <= 1 && guts1 >= 2, 20039);
    list.Add(top && runStyle >= 2 && flexibility2 >= 2, 20038);
    list.Add(GetHorseSpeed(horse) <= averageSpeed && GetHorseMajorWins(horse) == 0, P(20040));
    list.Add(speedRank <= topLimit, P(20042));
    list.Add(form == 0, P(20044));
    list.Add(form == 1, P(20046));
    list.Add(false, P(20048));
    return list.Draw();
}

uint32_t RaceTalk::WinnerReason() const {
    const uint32_t event = EventWord();
    const RaceRunner& rec = g_RaceRunners[runner];
    const bool turf = g_RaceSurface == 0;
    const bool heavy = g_RaceGoing >= 2;
    const uint32_t distance = g_RaceDistance;
    ReasonList list;
    list.Add(((event >> 12) & 0xF) >= 3, 18043);
    list.Add(event & kStepSlowStart, 18044);
    list.Add(weight > baseWeight + 8, 18045);
    list.Add(rating55 > 95, 18046);
    list.Add((event & kStepSurge) && temper1 < 2, 18047);
    list.Add((event & kStepCheck) && guts1 < 2, 18048);
    list.Add(rec.GetMaturity() < 80 && recorder->growthReserveBefore[runner] > 0, 18049);
    // Exactly one of these three distance tests holds for any distance, since the range has no
    // gaps and both ends belong to the middle case. The winner's list therefore never reaches the
    // draw empty.
    list.Add(distance > distanceHigh, 18050);
    list.Add(distance < distanceLow, 18051);
    list.Add(distance >= distanceLow && distance <= distanceHigh, 18052);
    list.Add(!turf && surface == 2, 18053);
    list.Add(!turf && surface == 0, 18055);
    list.Add(turf && surface == 2, 18054);
    list.Add(turf && heavy && goingFactor <= 1, 18056);
    list.Add(turf && heavy && goingFactor > 1, 18057);
    list.Add(runStyle >= 2 && flexibility2 >= 2, 18058);
    list.Add(runStyle <= 1 && guts1 >= 2, 18059);
    list.Add(speedRank <= topLimit, 18060);
    list.Add(source->IsAfterLongRest(*conditions, runner) != 0, 18061);
    list.Add(form == 4, 18062);
    list.Add(form == 3, 18063);
    list.Add(false, 18064);
    return list.Draw();
}

uint32_t RaceTalk::AwayWinnerReason() const {
    const uint32_t event = EventWord();
    const bool heavyTurf = g_RaceSurface == 0 && g_RaceGoing >= 2;
    ReasonList list;
    list.Add(((event >> 12) & 0xF) >= 3, 19059);
    list.Add(event & kStepSlowStart, 19060);
    list.Add(weight > baseWeight + 8, 19061);
    list.Add(weight + 8 < baseWeight, 19062);
    list.Add(rating55 < 70, 19063);
    list.Add(rating55 > 95, 19064);
    // No top-group test is needed for the praise here as in AwayRunnerReason, since the speaker
    // rode the winner.
    list.Add(!(event & kStepSurge) && temper1 >= 2, 19065);
    list.Add(!(event & kStepCheck) && guts1 >= 2, 19066);
    list.Add(heavyTurf && goingFactor <= 1, 19067);
    list.Add(heavyTurf && goingFactor > 1, 19068);
    list.Add(runStyle >= 2 && flexibility2 >= 2, 19069);
    list.Add(runStyle <= 1 && guts1 >= 2, 19070);
    list.Add(speedRank <= topLimit, 19071);
    list.Add(form == 4, 19072);
    list.Add(form == 3, 19073);
    list.Add(form == 0, 19074);
    list.Add(form == 1, 19075);
    list.Add(false, 19076);
    return list.Draw();
}

// ---- The winner's talk --------------------------------------------------------------------------

void RaceTalk::OfferJockeyChange() {
    const uint32_t regular = GetHorseJockey(horse);
    const uint32_t rider = jockey;
    // Nothing is offered when the rider already is the regular jockey, or when the rider's id
    // means no jockey.
    if (rider == regular || rider >= kTalkNoJockey) return;
    bool offer = false;
    // First way to an offer: the rider belongs to the trainer's own location, and the horse has no
    // regular jockey, has at most one win, or was ridden by this jockey in each of its last three
    // races. The walk's jockey must be set before the count is taken.
    if (GetJockeyAffiliation(rider) == GetTrainerStableLocation(trainer)) {
        g_TalkWalkJockey = rider;
        offer = regular >= kTalkNoJockey || wins <= 1 || CountCareerRaces(horse, RiddenByWalkJockey, 3) == 3;
    }
    if (!offer && conditions->IsGraded() && IsJockeyRatedId(rider)) {
        if (regular >= kTalkNoJockey) {
            offer = true;
        } else {
            // Second way, open to a rated rider from anywhere after a graded win: he must be
            // strictly better than the regular jockey at the style ridden in this race, and the
            // regular jockey's latest ride on the horse must not have been a win. Equal skill
            // brings no offer.
            const uint32_t style = g_RecordStyles[runner];
            g_TalkWalkJockey = regular;
            offer = GetJockeyStyleSkill(rider, style) > GetJockeyStyleSkill(regular, style) &&
                    AnyCareerRace(horse, LatestRideOfWalkJockey, -1) == 0;
        }
    }
    if (!offer) return;
    const bool hasRegular = regular < kTalkNoJockey;
    // The rider's name is already in slot 0 from LoadRunner; the regular jockey goes into slot 1
    // so that the question can name both.
    if (hasRegular) SetMsgJockey(static_cast<uint16_t>(regular), 1);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerSpeaker(trainer);
    if (d.Ask(speaker, hasRegular ? kAskJockeyChange : kAskJockeyNoRegular)) {
        d.Say(speaker, hasRegular ? kJockeyChangedFromRegular : kJockeyTaken);
        // The horse's regular jockey changes only here, after a yes from the player; a refusal
        // leaves the horse as it was.
        SetHorseJockey(horse, rider);
    } else {
        d.Say(speaker, hasRegular ? kJockeyKeptRegular : kJockeyNotTaken);
    }
}

void RaceTalk::SayRecordLine() {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerSpeaker(trainer);
    const uint8_t marks = result->recordMarks;
    if (marks != 0) {
        // Bit 2 of the marks decides the name, so when several marks are set the Japan record is
        // the one mentioned: marks of 3 name it, marks of 1 name the course record.
        d.Say(speaker, kRecordLine, (marks & 2) ? kJapanRecordName : kCourseRecordName);
    } else {
        d.Say(speaker, kNoRecordLine);
    }
}

// Must return true before RunWinnerTalk is called, because it loads the winner whose data that
// talk uses. It refuses when the winner is not the player's horse.
bool RaceTalk::PrepareWinner() {
    if (!TalkPreconditions(*this)) return false;
    const uint32_t winner = ClampRunnerIndex(result->finishOrder[0]);
    if (!g_RaceRunners[winner].IsPlayerOwned()) return false;
    LoadRunner(winner);
    return true;
}

void RaceTalk::RunWinnerTalk() {
    {
        // The inner block ends the update hold as soon as the backdrop is drawn, before the music
        // and the first dialogue line.
        ScopedUpdateHold hold;
        DrawRaceDayBackdrop(g_MainWindow, *conditions);
    }
    // Away is tested before the grade, so an away grade-one race plays the away music.
    PlayTalkMusic(conditions->IsAwayRace() ? kMusicWinnerAway
                  : conditions->IsGradeOne() ? kMusicWinnerGradeOne
                                             : kMusicWinner);
    Dialogue& d = GetDialogue();
    const uint32_t jockeySpeaker = JockeySpeaker(jockey);
    const uint32_t trainerSpeaker = TrainerSpeaker(trainer);
    if (conditions->IsRegularRace()) {
        d.Open(jockeySpeaker);
        SayTalk(jockeySpeaker, WinnerJockeyHeadline());
        SayReason(jockeySpeaker, WinnerReason());
        d.Open(trainerSpeaker);
        SayTalk(trainerSpeaker, WinnerTrainerHeadline());
        // The offer and the record line are spoken by the trainer, so they follow his headline
        // while his dialogue is open.
        OfferJockeyChange();
        SayRecordLine();
    } else {
        const uint32_t secretary = CurrentSecretarySpeaker();
        d.Open(secretary);
        SayTalk(secretary, AwayWinnerHeadline(0));
        d.Open(jockeySpeaker);
        SayTalk(jockeySpeaker, AwayWinnerHeadline(1));
        SayReason(jockeySpeaker, AwayWinnerReason());
        d.Open(trainerSpeaker);
        SayTalk(trainerSpeaker, AwayWinnerHeadline(2));
    }
    d.Close();
}

// ---- The runners' talk --------------------------------------------------------------------------

uint32_t RaceTalk::PrepareRunners() {
    listed = 0;
    playerWinner = kNoRunner;
    if (!TalkPreconditions(*this)) return 0;
    if (conditions->IsIrregularRace()) {
        const uint32_t mine = g_PlayerRunnerIndex;
        // In an irregular race only the player's own entry can be listed, and not when it won; an
        // index outside the field means there is no entry.
        if (mine >= GetFieldRunnerCount() || result->finishPlace[mine] == 0) return 0;
        listedRunners[listed++] = static_cast<uint8_t>(mine);
        return listed;
    }
    const uint32_t n = GetFieldRunnerCount();
    const uint32_t winner = ClampRunnerIndex(result->finishOrder[0]);
    if (g_RaceRunners[winner].IsPlayerOwned()) playerWinner = winner;
    // Starts at 1 to leave out the winner, who is only noted in playerWinner for the greeting.
    // Going through the finishing order lists the runners, and later the menu rows, from best to
    // worst.
    for (uint32_t p = 1; p < n; ++p) {
        const uint32_t r = ClampRunnerIndex(result->finishOrder[p]);
        if (g_RaceRunners[r].IsPlayerOwned()) listedRunners[listed++] = static_cast<uint8_t>(r);
    }
    return listed;
}

void RaceTalk::RunRunnerTalks() {
    const bool home = !conditions->IsIrregularRace();
    {
        ScopedUpdateHold hold;
        if (home) {
            DrawPictureByKey(g_KeyedArchives[kSceneArchive], kRunnerTalkPictureKey, 0, 0, 0, g_MainWindow);
        } else {
            DrawRaceDayBackdrop(g_MainWindow, *conditions);
        }
    }
    PlayTalkMusic(kMusicRunners);
    Dialogue& d = GetDialogue();
    if (!home) {
        // PrepareRunners lists exactly one runner for such a race, so there is no question and no
        // menu.
        LoadRunner(listedRunners[0]);
        const uint32_t trainerSpeaker = TrainerSpeaker(trainer);
        const uint32_t jockeySpeaker = JockeySpeaker(jockey);
        d.Open(trainerSpeaker);
        SayTalk(trainerSpeaker, AwayRunnerHeadline());
        d.Open(jockeySpeaker);
        SayReason(jockeySpeaker, AwayRunnerReason());
        d.Open(trainerSpeaker);
        SayTalk(trainerSpeaker, AwayRunnerOutlook());
        d.Close();
        OpenConditionWindow(horse);
        return;
    }

    // The secretary is named over her lines, as every speaker is.
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    const bool playerWon = playerWinner < kNoRunner;
    if (!d.Ask(secretary, playerWon ? kAskRunnersAfterWin : kAskRunners)) {
        d.Close();
        return;
    }
    if (listed > 1) d.Say(secretary, kRunnersOpening);
    uint32_t left = listed;
    while (left > 0) {
        uint32_t chosen = 0;
        if (left >= 2) {
            // The labels point into these rows, so the rows must stay in place while the menu is
            // open. They are static to keep the buffers off the stack and are written anew for
            // each menu.
            static char rows[kMaxRunners][96];
            const char* labels[kMaxRunners] = {};
            for (uint32_t i = 0; i < left; ++i) {
                const uint32_t r = listedRunners[i];
                const uint32_t h = source->GetHorseId(r);
                FormatString(rows[i], sizeof rows[i], "%-16s %-18s %y着", GetJockeyFullName(g_RunnerJockeys[r]),
                             GetHorseName(h, 0), static_cast<int32_t>(result->finishPlace[r] + 1));
                labels[i] = rows[i];
            }
            MenuRequest menu;
            menu.count = static_cast<int32_t>(left);
            menu.labels = labels;
            const int32_t choice = d.Menu(menu);
            // A choice outside the rows means that the player left the menu; the secretary closes
            // the talk and the remaining runners are not heard.
            if (choice < 0 || choice >= static_cast<int32_t>(left)) {
                d.Open(secretary);
                d.Say(secretary, kRunnersMenuLeft);
                break;
            }
            chosen = static_cast<uint32_t>(choice);
        }
        const uint32_t r = listedRunners[chosen];
        // The chosen runner is taken out by moving the later ones down, which keeps the finishing
        // order. From runners 4, 7 and 2 with position 1 chosen, 4 and 2 remain. The runner must
        // be read before this, since the move overwrites its place.
        for (uint32_t i = chosen; i + 1 < left; ++i) listedRunners[i] = listedRunners[i + 1];
        --left;
        LoadRunner(r);
        // For a resting injured horse the secretary speaks instead of the jockey, and no condition
        // window opens. The horse has still left the list and is not offered again.
        if (IsHorseInjuredResting(horse)) {
            d.Open(secretary);
            d.Say(secretary, kRunnerInjured);
        } else {
            const uint32_t jockeySpeaker = JockeySpeaker(jockey);
            d.Open(jockeySpeaker);
            if (playerWon) {
                // Slot 0 holds the horse being talked about, so the player's winner is named
                // through slot 1.
                SetMsgRacehorse(static_cast<uint16_t>(source->GetHorseId(playerWinner)), 1);
                d.Say(jockeySpeaker, kRunnerGreetingAfterWin);
            } else {
                d.Say(jockeySpeaker, kRunnerGreeting);
            }
            SayTalk(jockeySpeaker, RunnerHeadline());
            SayReason(jockeySpeaker, RunnerReason());
            SayTalk(jockeySpeaker, RunnerOutlook());
            // The dialogue is closed before the condition window opens; the secretary opens it
            // again below if there are runners left.
            d.Close();
            OpenConditionWindow(horse);
        }
        // After the last runner there is nothing more to ask, so the question about the next one
        // is skipped.
        if (left == 0) break;
        d.Open(secretary);
        if (!d.Ask(secretary, kAskNextRunner)) break;
    }
    d.Close();
}

// ---- Entry points -------------------------------------------------------------------------------

void ShowWinnerTalk(ResultRecorder& recorder) {
    // The talk lives only for this call and is filled from the recorder. If PrepareWinner refuses,
    // it returns before the base window is shown, and the winner's picture, which follows the
    // talk, is left out as well.
    RaceTalk talk;
    talk.Init(recorder);
    if (!talk.PrepareWinner()) return;
    ShowBaseWindow();
    talk.RunWinnerTalk();
    ShowWinnerPicture();
}

void ShowRunnerTalks(ResultRecorder& recorder) {
    // Needs the recorded result just as the winner's talk does. An empty list ends it before
    // anything is shown.
    RaceTalk talk;
    talk.Init(recorder);
    if (talk.PrepareRunners() == 0) return;
    ShowBaseWindow();
    talk.RunRunnerTalks();
}

// The pre-race remarks: the pickers of the trainer and the secretary, the remarks about horses
// from abroad, and the remark shown with its message context.
#include "raceday/runner_comments.h"

#include <cstring>

#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/rules/horse_results.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/runner_checks.h"

namespace {

// Chooses one remark about a runner before the race and has it spoken. ShowRunnerComment picks the
// speaker and a picker, CollectRunnerRemarks lets that picker gather the messages whose conditions
// hold, and one of them is drawn at random. The conditions leave what they found, such as a rival,
// a streak or a past race, in a shared RemarkNotes. The type stored with each message later tells
// which of those notes or win counts go into the message context, which has to be filled before
// the dialogue speaks.
constexpr uint16_t kBigRaces[21] = {2273, 2272, 654, 751, 1009, 643, 742, 975, 1026, 725, 690,
                                    990,  828,  1123, 1059, 2010, 762, 1043, 735, 1108, 1590};
constexpr uint32_t kRunnerCommentsNoScheduledRace = 2467;
constexpr uint32_t kCrownRace = 1009;
// The low byte of a type names the second horse of the message: 1 is rivalA, 2 the favourite, 3
// rivalB. The high byte chooses the number for register 1, so 0x0103 means rivalB together with
// its popularity.
constexpr uint16_t kRivalA = 0x0101, kRivalB = 0x0103, kFavourite = 0x0002;

// The remarks of one picker, gathered in order.
struct RemarkList {
    RunnerRemark* out;
    uint32_t count = 0;
    void Add(uint32_t message, uint16_t type = 0) {
        // A full list drops further remarks, which keeps the writes inside the caller's buffer of
        // kMaxRemarks.
        if (count < kMaxRemarks) out[count++] = RunnerRemark{message, type};
    }
};

struct CommentRunner {
    uint32_t index, horse, race, jockey;
    const RaceRunner& record;
};

// The index is clamped once here, so the helpers can use r.index on the per-runner arrays without
// a check of their own.
CommentRunner RunnerOf(uint32_t i) {
    const uint32_t index = ClampRunnerIndex(i);
    return CommentRunner{index, g_MainRunnerSource.GetHorseId(index), g_RaceId, g_RunnerJockeys[index], g_RaceRunners[index]};
}

// A form outside 0-4 counts as 0, which keeps TrainerForm's lookup in its five messages within
// bounds.
uint32_t FormOf(const CommentRunner& r) { return g_RaceDayForms[r.index] < 5 ? g_RaceDayForms[r.index] : 0; }

bool IsHeavy(const CommentRunner& r) { return g_CarriedWeights[r.index] >= (r.record.GetSex() != 0 ? 58u : 60u); }

bool IsLight(const CommentRunner& r) {
    // The allowance of 2 for sex 1 matches GetTopAdjustedWeight, so both sides of the comparison
    // are on one scale. A runner of sex 1 with 50 counts as 52 and is light when the top is 56,
    // but not when it is 55.
    const uint32_t w = g_CarriedWeights[r.index] + (r.record.GetSex() == 1 ? 2u : 0u);
    return w <= 52 && w + 4 <= GetTopAdjustedWeight();
}

bool IsBackAfterRest(const CommentRunner& r) {
    const uint32_t weeks = GetWeeksSinceLastRace(r.horse);
    // kNoWeeks is a very large number and would pass as a long rest, so a horse without a last
    // race is ruled out first.
    return weeks != kNoWeeks && weeks > 8;
}

// The checks the form pickers share: unbeaten, streak, the favourite beaten, a recent win.
void AddRecordOfForm(RemarkList& list, const CommentRunner& r, RemarkNotes& notes, const uint32_t messages[4]) {
    if (IsUnbeatenWithThreeStarts(r.horse)) list.Add(messages[0]);
    if (GetWinningStreak(r.horse, &notes.streak)) list.Add(messages[1]);
    // This check and the next write the same note. They cannot disagree when both hold, as each
    // stores the index of this horse's own last race.
    if (BeatFavouriteLastTime(r.horse, &notes.race)) list.Add(messages[2], kFavourite);
    if (WonLastRaceRecently(r.horse, &notes.race)) list.Add(messages[3]);
}

void TrainerForm(RemarkList& list, const CommentRunner& r, RemarkNotes& notes) {
    static constexpr uint32_t kByForm[5] = {4009, 4010, 4011, 4008, 4007};
    list.Add(kByForm[FormOf(r)]);
    static constexpr uint32_t kRecord[4] = {4012, 4013, 4014, 4015};
    AddRecordOfForm(list, r, notes, kRecord);
    const bool dirt = IsDirtRace(r.race) != 0;
    if (dirt && r.record.GetAptitude7() == 0) list.Add(4016);
    const uint32_t going = g_RaceDaySelection.GetGoing();
    // The two trait remarks apply only off the dirt and with going 2 or 3. Traits 1 and 2 bring no
    // remark.
    if (!dirt && (going == 2 || going == 3)) {
        const uint32_t trait = GetHorseTraitFactor(r.horse);
        if (trait == 0) list.Add(4017);
        if (trait == 3) list.Add(4018);
    }
    if (IsHeavy(r)) list.Add(4019);
    if (IsLight(r)) list.Add(4020);
    if (IsHorseGradeOneWinner(r.horse)) list.Add(4021);
    if (IsBackAfterRest(r)) list.Add(4022);
    // The values are made signed because preferred - range - 300 can fall below zero. With a
    // preferred distance of 2000 and a range of 200, the remark comes below 1500 or above 2500.
    const int32_t distance = static_cast<int32_t>(GetRaceDistance(r.race));
    const int32_t preferred = static_cast<int32_t>(GetHorseDistance(r.horse));
    const int32_t range = static_cast<int32_t>(GetHorseRange(r.horse));
    if (distance < preferred - range - 300 || distance > preferred + range + 300) list.Add(4023);
    if (list.count == 0) list.Add(4024);
}

void SecretaryForm(RemarkList& list, const CommentRunner& r, RemarkNotes& notes) {
    const uint32_t form = FormOf(r);
    // Only forms 0 and 1 have a message here, so a horse of another form with nothing else to note
    // reaches the fallback 4081.
    if (form == 0) list.Add(4071);
    if (form == 1) list.Add(4072);
    static constexpr uint32_t kRecord[4] = {4073, 4074, 4075, 4076};
    AddRecordOfForm(list, r, notes, kRecord);
    if (IsHeavy(r)) list.Add(4077);
    if (IsLight(r)) list.Add(4078);
    if (IsHorseGradeOneWinner(r.horse)) list.Add(4079);
    if (IsBackAfterRest(r)) list.Add(4080);
    if (list.count == 0) list.Add(4081);
}

// The first test that holds decides: the horse's own bids, a rival's, then the race itself.
// first[0..5]: the crown, double and champion messages of the horse and of a rival.
void RaceRemark(RemarkList& list, const CommentRunner& r, RemarkNotes& notes, const uint32_t first[6], uint32_t bigRace,
                uint32_t otherwise, bool firstStart) {
    if (IsTripleCrownBid(r.horse, r.race)) return list.Add(first[0]);
    if (IsDoubleBid(r.horse, r.race)) return list.Add(first[1]);
    if (IsDefendingChampion(r.horse, r.race)) return list.Add(first[2]);
    // The crown and double searches fill rivalA and the champion search fills rivalB. The type
    // added must name the same note, or the message would speak of the wrong horse.
    if (FindOtherRunner(r.horse, r.race, &notes.rivalA, IsTripleCrownBid)) return list.Add(first[3], kRivalA);
    if (FindOtherRunner(r.horse, r.race, &notes.rivalA, IsDoubleBid)) return list.Add(first[4], kRivalA);
    if (FindOtherRunner(r.horse, r.race, &notes.rivalB, IsDefendingChampion)) return list.Add(first[5], kRivalB);
    if (firstStart) return list.Add(4052);
    // The message number is the base plus the race's place in kBigRaces. Race 1009 is at place 4,
    // which gives 4035 for the trainer and 4092 for the secretary, so reordering that array would
    // pair races with the wrong messages.
    const int32_t k = GetBigRaceOrder(r.race);
    list.Add(k >= 0 ? bigRace + static_cast<uint32_t>(k) : otherwise);
}

// The records picker's tests in their order, with the trainer's and the secretary's messages.
void Records(RemarkList& list, const CommentRunner& r, bool secretary) {
    const bool gradeOne = IsGradeOneRace(r.race) != 0;
    const uint32_t grade = GetRaceGrade(r.race);
    const bool player = r.record.IsPlayerOwned() != 0;
    const uint32_t playerGraded = GetOwnerGradedWins(kPlayerOwner);
    const uint32_t playerWins = GetPlayerFinishCount(0);
    const bool mainJockey = IsJockeyMainId(r.jockey) != 0;
    // Win counts are read only for a main jockey id. The zeros for others cannot pass as a first
    // win, since each jockey test asks for mainJockey as well.
    const uint32_t jockeyGraded = mainJockey ? GetJockeyGradedWins(r.jockey) : 0;
    const uint32_t jockeyWins = mainJockey ? GetJockeyWins(r.jockey) : 0;
    struct Test {
        bool holds;
        uint32_t trainer, secretary;
        // Types 0x0200 to 0x0500 go with the milestone tests and select the count the message
        // quotes. A remainder of 9 or 99 means the next win makes a round number: 19 graded wins
        // pass, and ShowRunnerComment then puts 20 in the register.
        uint16_t type;
    } const tests[] = {
        {player && gradeOne && playerGraded == 0, 4056, 4113, 0},
        {player && playerWins == 0, 4059, 4116, 0},
        {player && gradeOne && playerGraded % 10 == 9, 4060, 4117, 0x0200},
        {player && playerWins % 100 == 99, 4061, 4118, 0x0300},
        {mainJockey && gradeOne && jockeyGraded == 0, 4062, 4119, 0},
        {mainJockey && jockeyWins == 0, 4064, 4121, 0},
        {mainJockey && gradeOne && jockeyGraded % 10 == 9, 4065, 4122, 0x0400},
        {mainJockey && jockeyWins % 100 == 99, 4066, 4123, 0x0500},
        {gradeOne && IsHorseGradeOneWinner(r.horse) == 0, 4067, 4124, 0},
        {(grade == 9 || grade == 8) && IsHorseGradedWinner(r.horse) == 0, 4068, 4125, 0},
        {!HasNoPreviousRace(r.horse) && HasNoWins(r.horse), 4069, 4126, 0},
    };
    for (const Test& t : tests)
        if (t.holds) list.Add(secretary ? t.secretary : t.trainer, t.type);
}

// Ranks start at 0 and the division drops the remainder. In a field of 18 the limit is 2 + 2 = 4,
// so the five most popular runners pass.
bool PopularEnough(const CommentRunner& r) { return g_PopularityRanks[r.index] <= GetFieldRunnerCount() / 7 + 2; }

void Overseas(RemarkList& list, const CommentRunner& r, RemarkNotes& notes) {
    const uint32_t form = FormOf(r);
    if (form == 0) list.Add(4000);
    if (form == 1) list.Add(4001);
    if (WonLastRaceRecently(r.horse, &notes.race)) list.Add(4002);
    // A defending champion is a grade-one winner too, so the general remark is tried only when the
    // closer one does not apply.
    if (IsDefendingChampion(r.horse, r.race))
        list.Add(4003);
    else if (IsHorseGradeOneWinner(r.horse))
        list.Add(4005);
    if (FindOtherRunner(r.horse, r.race, &notes.rivalB, IsDefendingChampion)) list.Add(4004, kRivalB);
    if (list.count == 0) list.Add(4006);
}

// These are the first and fourth entries of both kFirst lists in CollectRunnerRemarks, the horse's
// own crown bid and a rival's. Changing those lists means changing this test, since
// ShowRunnerComment passes these messages an extra text.
bool IsCrownMessage(uint32_t message) {
    return message == 4025 || message == 4028 || message == 4082 || message == 4085;
}

}  // namespace

int32_t GetBigRaceOrder(uint32_t race) {
    for (int32_t k = 0; k < 21; ++k)
        if (kBigRaces[k] == race) return k;
    return -1;
}


// The buffer needs room for kMaxRemarks. Each picker here ends with at least one remark, through
// its own fallback if need be, and ShowRunnerComment counts on that when it draws from the list.
uint32_t CollectRunnerRemarks(RemarkPicker picker, uint32_t runner, RunnerRemark* out, RemarkNotes& notes) {
    RemarkList list{out};
    const CommentRunner r = RunnerOf(runner);
    const bool firstStart = HasNoPreviousRace(r.horse);
    switch (picker) {
    case RemarkPicker::TrainerForm: TrainerForm(list, r, notes); break;
    case RemarkPicker::SecretaryForm: SecretaryForm(list, r, notes); break;
    case RemarkPicker::TrainerRace: {
        static constexpr uint32_t kFirst[6] = {4025, 4026, 4027, 4028, 4029, 4030};
        RaceRemark(list, r, notes, kFirst, 4031, 4053, firstStart);
        break;
    }
    case RemarkPicker::SecretaryRace: {
        static constexpr uint32_t kFirst[6] = {4082, 4083, 4084, 4085, 4086, 4087};
        // The secretary has no remark of her own for a first start: the race itself is named.
        RaceRemark(list, r, notes, kFirst, 4088, 4110, false);
        break;
    }
    case RemarkPicker::TrainerRecords:
        // A runner too far down the popularity order skips the records altogether and gets only
        // the fallback message.
        if (PopularEnough(r)) Records(list, r, false);
        if (list.count == 0) list.Add(4070);
        break;
    case RemarkPicker::SecretaryRecords:
        // The secretary speaks of records only for the player's own horses. For the others this
        // picker comes down to 4127.
        if (r.record.IsPlayerOwned() && PopularEnough(r)) Records(list, r, true);
        if (list.count == 0) list.Add(4127);
        break;
    case RemarkPicker::Overseas: Overseas(list, r, notes); break;
    }
    return list.count;
}

// Gathers the remarks, draws one, loads the message context for it and then speaks. Without
// scratch memory for the list nothing is said.
void ShowRunnerComment(uint32_t runner) {
    const CommentRunner r = RunnerOf(runner);
    SubHeapBuffer block(g_ScratchHeap, kRemarkBlockBytes);
    if (!block.Data()) return;
    std::memset(block.Data(), 0, kRemarkBlockBytes);
    RunnerRemark* remarks = block.As<RunnerRemark>();
    RemarkNotes notes;
    const RaceDaySelection& s = g_RaceDaySelection;
    uint32_t speaker = TrainerSpeaker(r.record.GetTrainer());
    RemarkPicker picker = RemarkPicker::Overseas;
    // A horse without a domestic id keeps the Overseas picker and its trainer as speaker. For the
    // rest, the trainer speaks if the venue's course is the selected course, and the secretary
    // otherwise.
    if (IsDomesticId(r.horse)) {
        const bool atCourse = s.GetVenueCourse() == s.GetCourse();
        if (!atCourse) speaker = CurrentSecretarySpeaker();
        // The cast back adds 0, 1 or 2 to the form picker, so each speaker's form, race and
        // records pickers must stand next to each other in RemarkPicker.
        const int first = static_cast<int>(atCourse ? RemarkPicker::TrainerForm : RemarkPicker::SecretaryForm);
        picker = static_cast<RemarkPicker>(first + RandomBelow(3));
    }
    const uint32_t count = CollectRunnerRemarks(picker, runner, remarks, notes);
    const RunnerRemark chosen = remarks[RandomBelow(static_cast<uint16_t>(count))];

    SetMsgRacehorse(static_cast<uint16_t>(r.horse), 0);
    const uint8_t rival = static_cast<uint8_t>(chosen.type & 0xFF);
    // Type 0 also ends up at rivalB here, but the next line uses the result only when the message
    // has a second horse.
    const uint32_t rivalRunner = rival == 1 ? notes.rivalA : rival == 2 ? g_PopularityOrder[0] : notes.rivalB;
    if (rival != 0) SetMsgRacehorse(static_cast<uint16_t>(g_MainRunnerSource.GetHorseId(ClampRunnerIndex(rivalRunner))), 1);
    SetMsgTrainer(static_cast<uint16_t>(r.record.GetTrainer()), 0);
    SetMsgJockey(static_cast<uint16_t>(r.jockey), 0);
    SetMsgRace(static_cast<uint16_t>(r.race), 0);
    // A note without a real race, such as kNoRaceIndex, fails this bound and leaves race slot 1
    // alone.
    if (notes.race < kRunnerCommentsNoScheduledRace) SetMsgRace(static_cast<uint16_t>(notes.race), 1);
    // 4013 and 4074 are the streak messages of the two form pickers and get the streak in register
    // 0. The other messages find the runner's popularity there, counted from 1.
    const bool streak = chosen.message == 4013 || chosen.message == 4074;
    SetMsgRegister(static_cast<int32_t>(streak ? notes.streak : g_PopularityRanks[r.index] + 1u), 0);
    int32_t counter = -1;
    switch (chosen.type >> 8) {
    case 1:
        counter = rival == 1 ? g_PopularityRanks[ClampRunnerIndex(notes.rivalA)]
                  : rival == 3 ? g_PopularityRanks[ClampRunnerIndex(notes.rivalB)] : 0;
        break;
    case 2: counter = static_cast<int32_t>(GetOwnerGradedWins(kPlayerOwner)); break;
    case 3: counter = static_cast<int32_t>(GetPlayerFinishCount(0)); break;
    case 4: counter = static_cast<int32_t>(GetJockeyGradedWins(r.jockey)); break;
    case 5: counter = static_cast<int32_t>(GetJockeyWins(r.jockey)); break;
    default: break;
    }
    // One is added for two reasons: a popularity rank of 0 becomes first favourite, and a count of
    // 9 wins becomes the tenth, the one at stake. A counter still at -1 means the message quotes
    // no such number.
    if (counter >= 0) SetMsgRegister(counter + 1, 1);
    SetMsgRegister(static_cast<int32_t>(GetFieldRunnerCount()), 2);

    Dialogue& d = GetDialogue();
    // A crown message can arise only for races 1009 and 975, so whatever is not 1009 here is the
    // fillies' crown.
    if (IsCrownMessage(chosen.message))
        d.Say(speaker, chosen.message, r.race == kCrownRace ? "３冠" : "牝馬３冠");
    else
        d.Say(speaker, chosen.message);
}

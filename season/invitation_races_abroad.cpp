// The candidate finders of the seven invitation races abroad and the trainer's invitation talk.
#include "season/invitation_races_abroad.h"

#include "breeding/player_taste.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_windows.h"
#include "media/message_context.h"
#include "season/race_field_handlers.h"

namespace {

// Career walks stop at the first race more than 52 weeks before today.
constexpr int32_t kYearWeeks = 52;

// The difference is negative for a race already run, and the test is strict: a race exactly 52
// weeks back (-52) still counts, one 53 weeks back (-53) does not.
bool IsBeyondAYear(uint32_t horse, uint16_t code) {
    return GetWeeksFromHorseDateToCode(GetPeriod(), GetWeekOfPeriod(), GetHorseAge(horse), code) < -kYearWeeks;
}

// Places count from 0, so 0 is the win.
bool IsGradeOneWinOf(uint16_t code, uint32_t place) { return place == 0 && IsGradeOneRace(GetRaceIndexFromCode(code)); }

// Answers for the career walk: 1 counts the race, 0 passes over it and 2 ends the walk. The age
// test comes first so that a win older than a year can never be counted. Wins in series races are
// left out.
uint32_t TurfGradeOneWinWithinYear(uint32_t horse, uint16_t code, uint32_t place, uint32_t) {
    if (IsBeyondAYear(horse, code)) return 2;
    const uint32_t race = GetRaceIndexFromCode(code);
    return IsGradeOneWinOf(code, place) && IsTurfRace(race) && !IsSeriesRace(race) ? 1 : 0;
}

// Works like the turf callback, except that wins in series races count here too.
uint32_t DirtGradeOneWinWithinYear(uint32_t horse, uint16_t code, uint32_t place, uint32_t) {
    if (IsBeyondAYear(horse, code)) return 2;
    return IsGradeOneWinOf(code, place) && IsDirtRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}

// Has no age test and never ends the walk, so wins from the horse's whole career count.
uint32_t WinOfTheSevenGreatRaces(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    if (place != 0) return 0;
    switch (GetRaceIndexFromCode(code)) {
        case 690: case 751: case 828: case 990: case 1009: case 1059: case 1123: return 1;
        default: return 0;
    }
}

bool Counts3(uint32_t horse, CareerCallback callback) { return CountCareerRaces(horse, callback, -1) >= 3; }

// `threeOrMore` is about the horse's age, not a number of wins. The id and the slot are tested
// before the age and the race plan are read.
bool IsCandidate(uint32_t horse, uint16_t code, bool threeOrMore) {
    return IsDetailedDomesticId(horse) && !IsRacehorseSlotFree(horse) && (!threeOrMore || GetHorseAge(horse) >= 3) &&
           IsHorsePlannable(horse, code);
}

// Writes one candidate when it qualifies and there is room.
uint32_t One(uint32_t horse, bool qualifies, uint16_t code, uint16_t* list, uint32_t capacity) {
    // `qualifies` has been worked out by the caller, so this adds the tests common to the
    // single-horse finders: room in the list, an age of 3 or more, and a horse that can still be
    // planned for the race.
    if (list == nullptr || capacity == 0 || !qualifies || !IsCandidate(horse, code, true)) return 0;
    list[0] = static_cast<uint16_t>(horse);
    return 1;
}

// The winner of a race this season (0) or last season (1); none when there is none to read, as in
// the first season for last season's races.
uint32_t WinnerOf(uint16_t code, uint32_t yearsAgo) {
    if (yearsAgo > 0 && GetYear() == 0) return kRacehorseNone;
    const uint32_t horse = GetResultRunner(code, 0, yearsAgo);
    // A winner outside the detailed domestic horses is reported as none, so a caller can't tell
    // that case from a race without a result.
    return IsDetailedDomesticId(horse) ? horse : kRacehorseNone;
}

// Needs three wins among the seven races over the career and also three turf grade one wins within
// the year; one win may serve both counts. Horses are taken in id order, so a full list drops the
// higher ids. No end mark is written: the returned count is the list's length.
uint32_t FindGreatTurfHorses(uint16_t code, uint16_t* list, uint32_t capacity) {
    if (list == nullptr) return 0;
    uint32_t n = 0;
    for (uint32_t horse = 0; horse < kRacehorseOverseasFirst && n < capacity; ++horse) {
        if (IsRacehorseSlotFree(horse) || !IsHorseLevel2GradeOne(horse)) continue;
        if (!Counts3(horse, WinOfTheSevenGreatRaces) || !Counts3(horse, TurfGradeOneWinWithinYear)) continue;
        if (IsCandidate(horse, code, false)) list[n++] = static_cast<uint16_t>(horse);
    }
    return n;
}

// The id test must stay first: WinnerOf may have returned none, and the career is then not read.
// The year of `wins` runs back from today, not from the start of the season.
bool IsYearsGradeOneHorse(uint32_t horse, CareerCallback wins) {
    return IsDetailedDomesticId(horse) && IsHorseLevel2GradeOne(horse) && Counts3(horse, wins);
}

uint32_t FindDirtChampion(uint16_t code, uint16_t* list, uint32_t capacity) {
    // The 1 asks for last season's result, so this finds nobody in the first season.
    const uint32_t h = WinnerOf(0xBE40, 1);
    return One(h, IsYearsGradeOneHorse(h, DirtGradeOneWinWithinYear), code, list, capacity);
}

uint32_t FindAutumnTurfChampion(uint16_t code, uint16_t* list, uint32_t capacity) {
    const uint32_t h = WinnerOf(0xBE60, 1);
    return One(h, IsYearsGradeOneHorse(h, TurfGradeOneWinWithinYear), code, list, capacity);
}

uint32_t FindSummerTurfChampion(uint16_t code, uint16_t* list, uint32_t capacity) {
    const uint32_t h = WinnerOf(0x6668, 1);
    return One(h, IsYearsGradeOneHorse(h, TurfGradeOneWinWithinYear), code, list, capacity);
}

// This season's winner of 0x5A60, unbeaten this year, once this season's 0x6668 has a winner.
uint32_t FindUnbeatenSpringWinner(uint16_t code, uint16_t* list, uint32_t capacity) {
    const uint32_t h = WinnerOf(0x5A60, 0);
    // Reads the result directly instead of through WinnerOf, because a winner from outside the
    // detailed domestic horses also proves that the race has been run.
    const bool summerRun = GetResultRunner(0x6668, 0, 0) < kRacehorseNone;
    return One(h, IsDetailedDomesticId(h) && IsUnbeatenThisYear(h) && summerRun, code, list, capacity);
}

bool IsUnbeatenForeignBred(uint32_t horse) {
    return IsDetailedDomesticId(horse) && IsHorseUnbeaten(horse) && IsForeignBredHorse(horse);
}

// Starts from the same 0xC660 winner as FindUnbeatenTurfStayer. The surface test separates the
// two, so one horse never gets both invitations; a horse with surface 0 and distance 2200 gets
// neither.
uint32_t FindUnbeatenDirtMiler(uint16_t code, uint16_t* list, uint32_t capacity) {
    const uint32_t h = WinnerOf(0xC660, 1);
    return One(h, IsUnbeatenForeignBred(h) && GetHorseSurface(h) >= 1 && GetHorseDistance(h) >= 2000, code, list,
               capacity);
}

uint32_t FindUnbeatenTurfStayer(uint16_t code, uint16_t* list, uint32_t capacity) {
    const uint32_t h = WinnerOf(0xC660, 1);
    return One(h, IsUnbeatenForeignBred(h) && GetHorseSurface(h) == 0 && GetHorseDistance(h) >= 2400, code, list,
               capacity);
}

// ---- The talk ---------------------------------------------------------------------------------------------

constexpr uint32_t kMessageNews = 9055;
constexpr uint32_t kMessageAskLastWinner = 9056;
constexpr uint32_t kMessageAskLastRunner = 9057;
constexpr uint32_t kMessageFirstDialogQuestion = 9058;   // one per dialog, 9058-9064
constexpr uint32_t kMessageAccepted = 9065;
constexpr uint32_t kMessageRegularJockeyGoes = 9066;
constexpr uint32_t kMessageOtherJockeyRides = 9067;
constexpr uint32_t kMessageDeclined = 9068;

uint32_t TrainerSpeakerOf(uint32_t horse) { return TrainerSpeaker(GetHorseTrainer(horse)); }

// The message slots are filled before the first line is spoken. The answer is applied between Open
// and Close because ApplySpecialInvitationAnswer speaks its lines in this same talk.
int32_t RunSpecialTalk(uint32_t dialog, uint32_t horse) {
    const uint16_t code = SpecialRaceCodes[dialog];
    const uint32_t trainer = GetHorseTrainer(horse);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    SetMsgRace(GetRaceIndexFromCode(code), 0);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerSpeakerOf(horse);
    d.Open(speaker);
    d.Say(speaker, kMessageNews);
    const bool yes = d.Ask(speaker, GetSpecialRaceQuestion(dialog, horse));
    const int32_t result = ApplySpecialInvitationAnswer(horse, code, yes);
    d.Close();
    return result;
}

// The window's action receives only the horse, so the invitation's index is fixed as a template
// argument, giving each race its own function.
template <uint32_t Dialog>
int32_t SpecialRaceAction(uint32_t horse) {
    return RunSpecialTalk(Dialog, horse);
}

template <uint32_t Dialog>
int32_t SpecialRaceDialog(uint32_t horse) {
    // The horse's window opens on the trainer's news, which is its command.
    InfoRequest window;
    window.kind = InfoWindow::Racehorse;
    window.id = horse;
    window.action = SpecialRaceAction<Dialog>;
    return GetDialogue().Browse(window);
}

}  // namespace

// The index into this table is the dialog number, shared with SpecialRaceCandidates,
// SpecialRaceTalks and the question messages. Reordering one means reordering them all.
const uint16_t SpecialRaceCodes[kSpecialRaceCount] = {0x9D38, 0xB018, 0xB058, 0x7438, 0x8198, 0x4498, 0x58F8};

const RaceFinder SpecialRaceCandidates[kSpecialRaceCount] = {
    FindGreatTurfHorses,    FindDirtChampion,      FindAutumnTurfChampion, FindSummerTurfChampion,
    FindUnbeatenSpringWinner, FindUnbeatenDirtMiler, FindUnbeatenTurfStayer,
};

const SpecialRaceTalk SpecialRaceTalks[kSpecialRaceCount] = {
    SpecialRaceDialog<0>, SpecialRaceDialog<1>, SpecialRaceDialog<2>, SpecialRaceDialog<3>,
    SpecialRaceDialog<4>, SpecialRaceDialog<5>, SpecialRaceDialog<6>,
};

// Dialogs 0 to 4 first look at last season's running: its winner and then its other runners get
// their own question. Otherwise the dialog's own question is used, so dialog 2 gives 9060. Dialogs
// 5 and 6 go straight to 9063 and 9064.
uint32_t GetSpecialRaceQuestion(uint32_t dialog, uint32_t horse) {
    if (dialog >= kSpecialRaceCount) return kMessageNews;
    if (dialog >= 5) return kMessageFirstDialogQuestion + dialog;
    const uint16_t code = SpecialRaceCodes[dialog];
    // Asked before the top 17 test, which a winner would pass as well.
    if (DidHorseWinRace(horse, code, 1)) return kMessageAskLastWinner;
    if (DidHorseFinishInTop(horse, code, 17, 1)) return kMessageAskLastRunner;
    return kMessageFirstDialogQuestion + dialog;
}

// Returns 3 for an accepted invitation and 4 for a declined one; the talk hands this on as the
// window action's result.
int32_t ApplySpecialInvitationAnswer(uint32_t horse, uint16_t code, bool yes) {
    // Said in the trainer's talk the caller holds open.
    Dialogue& d = GetDialogue();
    const uint32_t speaker = kTalkSpeaker;
    if (yes) {
        d.Say(speaker, kMessageAccepted);
        // The race is entered in the horse's plan before its jockey is chosen and set, and the
        // jockey must be known before the closing line, which depends on whether he is the horse's
        // regular one.
        const uint32_t slot = FindHorseExtraSlot(horse);
        InsertPlannedRace(slot, code);
        const uint32_t jockey = ChooseRaceJockey(slot, code);
        SetPlannedJockey(slot, jockey);
        d.Say(speaker, jockey == GetHorseJockey(horse) ? kMessageRegularJockeyGoes : kMessageOtherJockeyRides);
    } else {
        d.Say(speaker, kMessageDeclined);
    }
    // Both answers are passed on, so declining has its effect on the player's parameter too.
    LearnPlayerParam44(yes ? 1 : 0);
    return yes ? 3 : 4;
}

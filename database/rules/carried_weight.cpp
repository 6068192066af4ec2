// Carried weights by weight rule: set weights with their allowances, weight for age, the sixteen
// increment rules and handicaps from the field's ratings.
#include "database/rules/carried_weight.h"

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"

namespace {

constexpr uint32_t kMinWeight = 48;
constexpr uint32_t kMaxWeight = 79;

// The length is deduced from the array, so a list can grow without a count to keep in step.
template <uint32_t N>
bool InList(const uint16_t (&list)[N], uint32_t race) {
    for (uint16_t r : list) {
        if (r == race) return true;
    }
    return false;
}

constexpr uint16_t kListE[] = {1099};
constexpr uint16_t kListD[] = {739, 828};
constexpr uint16_t kListC[] = {762, 744, 649, 793, 846, 791, 747, 844, 781, 772};
constexpr uint16_t kListB[] = {928, 860, 911, 855, 898, 834, 837, 876, 2131, 862, 891, 2276};
constexpr uint16_t kListA[] = {2127};

// The allowance of the first list holding the race; 0 when none does.
int32_t ListAllowance(uint32_t race) {
    // Tested from the largest reduction down, so a race in two lists would take the larger one.
    // The lists share no race at present.
    if (IsWeightListE(race)) return -6;
    if (IsWeightListD(race)) return -5;
    if (IsWeightListC(race)) return -4;
    if (IsWeightListB(race)) return -3;
    if (IsWeightListA(race)) return -2;
    return 0;
}

// A divisor or threshold by the horse's age now: the first value at `firstAge`, the second at the
// next age, the third at any other age.
uint32_t ByAge(uint32_t horse, uint32_t firstAge, uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t age = GetHorseAge(horse);
    // The third value also goes to horses younger than `firstAge`. Under rule 9 a five-year-old
    // with earnings of 3000 gets 3000 / 1400 = 2.
    return age == firstAge ? a : age == firstAge + 1 ? b : c;
}

// Whole steps of `step` above the threshold; exceeding it adds nothing by itself.
uint32_t StepsOver(uint32_t earnings, uint32_t threshold, uint32_t step) {
    // The comparison keeps the unsigned subtraction from wrapping. With threshold 1100 and step
    // 1400, earnings of 2499 give 0 and 3900 give 2.
    return earnings > threshold ? (earnings - threshold) / step : 0;
}

// The amount to add to the set weight under race weight rules 4 to 19. Rules 4 and 5 go by the
// second grade-win level and give nothing outside the domestic ids; the others go by class
// earnings, with divisions that drop the remainder.
uint32_t Increment(uint32_t horse, uint32_t rule) {
    const uint32_t e = GetHorseClassEarnings(horse);
    const uint32_t level2 = GetHorseGradeWinLevel2(horse);
    switch (rule) {
        case 4:
            if (!IsDomesticId(horse & 0xFFFF)) return 0;
            return level2 == 3 ? 2 : level2 == 2 ? 1 : 0;
        case 5:
            if (!IsDomesticId(horse & 0xFFFF)) return 0;
            return level2 <= 3 ? level2 : 0;
        case 6: return e / 800;
        case 7: return e / 1200;
        case 8: return e / 1600;
        case 9: return e / ByAge(horse, 4, 1100, 1400, 1700);
        case 10: return e / ByAge(horse, 4, 1900, 2100, 2300);
        case 11: return StepsOver(e, ByAge(horse, 4, 1100, 2200, 3300), 1400);
        case 12: return StepsOver(e, ByAge(horse, 4, 3000, 4000, 5000), 3000);
        case 13: return StepsOver(e, ByAge(horse, 4, 3000, 4000, 5000), 5000);
        case 14: return e / ByAge(horse, 3, 1900, 2100, 2300);
        case 15: return StepsOver(e, ByAge(horse, 3, 1100, 2200, 3300), 1400);
        case 16: return StepsOver(e, ByAge(horse, 3, 3000, 4000, 5000), 3000);
        case 17: return StepsOver(e, ByAge(horse, 3, 3000, 4000, 5000), 5000);
        case 18: return e / ByAge(horse, 3, 1100, 1400, 1700);
        case 19: {
            // Threshold and step are the same number, so the first full amount adds nothing: a
            // four-year-old with 3300 gets (3300 - 1100) / 1100 = 2.
            const uint32_t t = GetHorseAge(horse) == 4 ? 1100 : 2200;
            return StepsOver(e, t, t);
        }
        default: return 0;
    }
}

// The bonus of the horse's last race by its place (3 from the fourth place on) and by how the
// last race's class compares with this one's.
uint32_t LastRaceBonus(uint32_t horse, uint32_t race) {
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (!IsRaceCodeRacingAge(last)) return 0;
    const uint32_t age = GetHorseAge(horse);
    const uint32_t codeAge = GetCodeAge(last);
    uint32_t place = kResultPlaces;
    // The results are searched only for a race run within the stored seasons, and testing the age
    // first keeps the subtraction from wrapping. Otherwise the place stays at kResultPlaces, and
    // the cap at 3 below keeps the column inside the bonus table.
    if (codeAge <= age && age - codeAge < kResultSeasons) place = FindResultRunner(last, horse, age - codeAge);
    place = MinUint(place, 3);
    static constexpr uint32_t kBonus[3][4] = {{100, 50, 25, 10}, {40, 20, 10, 0}, {20, 10, 0, 0}};
    const uint32_t lastClass = GetRaceClass(GetRaceIndexFromCode(last));
    const uint32_t thisClass = GetRaceClass(race);
    // The row falls with the class of the last race: a second place is worth 50 from a higher
    // class, 20 from the same one and 10 from a lower one.
    const uint32_t row = lastClass > thisClass ? 0 : lastClass == thisClass ? 1 : 2;
    return kBonus[row][place];
}

}  // namespace

// ---- Lists ---------------------------------------------------------------------------------------------

int IsWeightListE(uint32_t race) { return InList(kListE, race) ? 1 : 0; }
int IsWeightListD(uint32_t race) { return InList(kListD, race) ? 1 : 0; }
int IsWeightListC(uint32_t race) { return InList(kListC, race) ? 1 : 0; }
int IsWeightListB(uint32_t race) { return InList(kListB, race) ? 1 : 0; }
int IsWeightListA(uint32_t race) { return InList(kListA, race) ? 1 : 0; }

// ---- Rules -----------------------------------------------------------------------------------------------

namespace {

// What the weight rules read of the race and of today's date: the same for every runner of a
// field, so a field reads them once.
struct RaceWeightFacts {
    uint16_t code = 0;
    uint32_t race = 0;
    uint32_t rule = 0;
    bool nextSeason = false;   // the race's week lies before today
    uint32_t weekOfYear = 0;
    uint32_t type = 0;
    int32_t baseWeight = 0;
    int32_t allowance = 0;     // of the three-year-olds' lists
    uint32_t ageCondition = 0;
    uint32_t grade = 0;
};

// The facts hold for one race code and for today's date, because `nextSeason` is judged against
// today. Read them again for another race or after the date moves on.
RaceWeightFacts ReadRaceWeightFacts(uint32_t code32) {
    RaceWeightFacts f;
    f.code = static_cast<uint16_t>(code32);
    f.race = GetRaceIndexFromCode(f.code);
    f.rule = GetRaceWeightRule(f.race);
    f.nextSeason = IsBeforeToday(static_cast<int32_t>(GetCodePeriod(f.code)), static_cast<int32_t>(GetCodeWeek(f.code))) != 0;
    f.weekOfYear = GetCodeWeekOfYear(f.code);
    f.type = GetCodeType(f.code);
    f.baseWeight = static_cast<int32_t>(GetRaceBaseWeight(f.race));
    f.allowance = ListAllowance(f.race);
    f.ageCondition = GetRaceAgeCondition(f.race);
    f.grade = GetRaceGrade(f.race);
    return f;
}

// A week already past this year means the race is run next season, when the horse is a year older:
// a three-year-old entered for it is weighted as a four-year-old.
uint32_t AgeAt(const RaceWeightFacts& f, uint32_t horse) { return GetHorseAge(horse) + (f.nextSeason ? 1 : 0); }

// Uses the age at the race, the sex, the week and the meeting type; the race's base weight and its
// list allowance play no part.
uint32_t WeightForAgeIn(const RaceWeightFacts& f, uint32_t horse) {
    const uint32_t a = AgeAt(f, horse);
    const uint32_t w = f.weekOfYear;
    const uint32_t t = f.type;
    const bool colt = GetHorseSex(horse) == 0;
    int32_t weight = 56;
    switch (a) {
        case 2: weight = colt && ((w >= 44 && t <= 1) || w >= 47) ? 54 : 53; break;
        case 3: weight = 55; break;
        // Type 2 meetings change over a week before the others: in week 23 a four-year-old colt
        // carries 57 at type 2 but 56 elsewhere. The next case drops five-year-olds from 57 to 56
        // in the same way around week 35.
        case 4: weight = (w >= 23 && t == 2) || w >= 24 ? 57 : 56; break;
        case 5: weight = (w >= 35 && t == 2) || w >= 36 ? 56 : 57; break;
        default: weight = 56; break;
    }
    // Two-year-olds are left out because their colts' late-season extra is already in the case
    // above. A three-year-old filly comes to 55 - 2 = 53, exactly the floor.
    if (!colt && a != 2) weight -= 2;
    return static_cast<uint32_t>(MaxInt(weight, 53));
}

// Starts from the race's base weight and applies at most one age branch, so a five-year-old colt
// carries the base itself. `firstFlag` only cancels the early-season reduction of four-year-olds:
// plain set-weight races pass 1, the increment rules pass 0.
uint32_t SetWeightIn(const RaceWeightFacts& f, uint32_t horse, uint32_t firstFlag) {
    const uint32_t a = AgeAt(f, horse);
    const uint32_t w = f.weekOfYear;
    const uint32_t t = f.type;
    const bool colt = GetHorseSex(horse) == 0;
    int32_t weight = f.baseWeight;
    if (a == 2) {
        if (!colt && ((w >= 44 && t <= 1) || w >= 47)) weight -= 1;
    } else if (a == 3) {
        // The list allowance is negative and replaces the reduction from week 20 on; the two are
        // never added together.
        if (f.allowance != 0) {
            weight += f.allowance;
        } else if (f.ageCondition == 2 && w >= 20) {
            weight -= 2;
        }
    } else if (a == 4) {
        if (!firstFlag && ((w <= 23 && t <= 1) || w <= 19)) weight -= 1;
    } else if (a >= 6) {
        if (f.grade < 7) weight -= 1;
    }
    // Comes on top of the age branch: with a base of 57 and an allowance of -4, a three-year-old
    // filly carries 57 - 4 - 2 = 51.
    if (a >= 3 && !colt) weight -= 2;
    return static_cast<uint32_t>(MinInt(MaxInt(weight, kMinWeight), kMaxWeight));
}

// `handler` is the weight rule less 4, and adding 4 again gives the rule number Increment switches
// on. Horses with regional ids carry the set weight without any increment.
uint32_t ApplyIncrementRuleIn(const RaceWeightFacts& f, uint32_t horse, uint32_t handler) {
    const uint32_t weight = SetWeightIn(f, horse, 0);
    const uint32_t id = horse & 0xFFFF;
    if (IsRegionalId(id)) return weight;
    return weight + Increment(horse, handler + 4);
}

// The increments count only from grade value 7 up; a race below that falls back to weight for age
// even though its rule is 4 or higher.
uint32_t IncrementWeightIn(const RaceWeightFacts& f, uint32_t horse, uint32_t rule) {
    if (f.grade >= 7 && rule != 3 && rule >= 4) {
        return MinUint(ApplyIncrementRuleIn(f, horse, rule - 4), kMaxWeight);
    }
    return MinUint(WeightForAgeIn(f, horse), kMaxWeight);
}

// Rule 2, the handicap, returns 0 here because it needs the ratings of the whole field; callers
// have to branch off to the handicap functions first. Rules above 19 also give 0.
uint32_t CarriedWeightIn(const RaceWeightFacts& f, uint32_t horse) {
    if (f.rule == 0) return SetWeightIn(f, horse, 1);
    if (f.rule == 1 || f.rule == 3) return WeightForAgeIn(f, horse);
    if (f.rule >= 4 && f.rule <= 19) return IncrementWeightIn(f, horse, f.rule);
    return 0;
}

}  // namespace

uint32_t AgeAtRace(uint32_t horse, uint32_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    const bool nextSeason =
        IsBeforeToday(static_cast<int32_t>(GetCodePeriod(c)), static_cast<int32_t>(GetCodeWeek(c))) != 0;
    return GetHorseAge(horse) + (nextSeason ? 1 : 0);
}

// Takes no race, so week, meeting type and lists do not count: a four-year-old of sex 1 gets 57 -
// 2 = 55.
uint32_t GetStandardWeightCarried(uint32_t age, uint32_t sex) {
    const uint32_t base = age == 3 ? 55 : age == 4 ? 57 : 56;
    return sex == 1 ? base - 2 : base;
}





// Reads the race facts anew on each call; for a whole field ComputeCarriedWeights reads them once.
uint32_t CarriedWeightForRule(uint32_t horse, uint32_t code) { return CarriedWeightIn(ReadRaceWeightFacts(code), horse); }

uint32_t ComputeCarriedWeight(uint32_t entrySlot, uint32_t code, uint32_t horse, const uint16_t* runners,
                              uint32_t count) {
    const uint32_t race = GetRaceIndexFromCode(static_cast<uint16_t>(code));
    // Only a handicap looks at the other runners. A given list takes precedence over the entry
    // slot, which is read only when `runners` is null.
    if (GetRaceWeightRule(race) == 2) {
        if (runners != nullptr) return HandicapWeightFromList(race, horse, runners, count);
        return HandicapWeightFromEntries(entrySlot, code, horse);
    }
    return CarriedWeightForRule(horse, code);
}

// `weights` runs parallel to `horses` and needs room for `count` values. With a null array or a
// rule above 19 nothing is written, so the caller's old values stay.
void ComputeCarriedWeights(uint32_t code, const uint16_t* horses, uint32_t* weights, uint32_t count) {
    if (horses == nullptr || weights == nullptr) return;
    const uint32_t race = GetRaceIndexFromCode(static_cast<uint16_t>(code));
    const uint32_t rule = GetRaceWeightRule(race);
    if (rule > 19) return;
    if (rule == 2) {
        HandicapWeightsForField(race, horses, weights, count);
        return;
    }
    const RaceWeightFacts facts = ReadRaceWeightFacts(code);
    for (uint32_t i = 0; i < count; ++i) weights[i] = CarriedWeightIn(facts, horses[i]);
}

// ---- Handicaps ------------------------------------------------------------------------------------------------

uint32_t HandicapRating(uint32_t race, uint32_t horse) {
    // The rating adds up earnings, the last race, form and big wins. The earnings part reaches its
    // cap of 300 at 30000.
    uint32_t rating = MinUint(300, GetHorseCurrentClassEarnings(horse) / 100);
    rating += LastRaceBonus(horse, race);
    const uint32_t grade = GetRaceGrade(race);
    // Speed counts twice as much as stamina. Stamina 80 and speed 90 make 260, worth 65 in a race
    // of grade value 7 and 86 in others.
    const uint32_t form = GetHorseStamina(horse) + 2 * GetHorseSpeed(horse);
    rating += grade == 7 ? MinUint(75, form / 4) : MinUint(100, form / 3);
    const uint32_t m = GetHorseMajorWins(horse);
    const uint32_t n = GetHorseTopWins(horse);
    const uint32_t level1 = GetHorseGradeWinLevel1(horse);
    const uint32_t level2 = GetHorseGradeWinLevel2(horse);
    // At most one of these branches applies; a race that fits none is rated on earnings, last race
    // and form alone.
    if ((IsDomesticRace(race) || IsSeriesRace(race)) && grade == 7) {
        rating += 25 * m + 5 * n;
        if ((horse & 0xFFFF) <= 4499) rating += level1 == 2 ? 10 : level1 == 1 ? 5 : 0;
        rating += level2 == 2 ? 10 : level2 == 1 ? 5 : 0;
    } else if (IsRegionalAwayRace(race) && grade == 10) {
        rating += 5 * m + 20 * n;
    } else if (IsRegionalAwayRace(race) && IsGradedRace(race)) {
        rating += 10 * m + 15 * n;
        rating += level2 == 2 || level2 == 1 ? 5 : 0;
    }
    return rating;
}

// A runner rated at the field's average starts from 55 and moves by 1 for each whole step above or
// below it. A sum of 3600 over 16 runners averages 225; with divisor 9 the step is 25, so a rating
// of 300 gives 58 and one of 150 gives 52.
uint32_t HandicapWeight(uint32_t horse, uint32_t race, uint32_t ratingSum, uint32_t rating, uint32_t count) {
    const bool away = IsRegionalAwayRace(race) != 0;
    const uint32_t grade = GetRaceGrade(race);
    const bool belowOpen = grade < 7;
    // A larger divisor makes a smaller step and so spreads the weights wider: an average of 180
    // gives steps of 30, 20 and 12 for 6, 9 and 15.
    const int32_t f = away ? (grade == 10 ? 6 : 9) : (grade >= 7 ? 9 : 15);
    const int32_t average = static_cast<int32_t>(ratingSum / (count == 0 ? 1 : count));
    // The minimum of 1 prevents a division by zero when the average is below the divisor.
    const int32_t step = MaxInt(average / f, 1);
    const int32_t r = static_cast<int32_t>(rating);
    int32_t weight = r > average ? 55 + (r - average) / step : 55 - (average - r) / step;
    // Each allowance stops at 48.
    auto allow = [&weight](int32_t kg) { weight = MaxInt(weight - kg, 48); };
    if (away) allow(2);
    if (GetHorseAge(horse) == 3) allow(1);
    if (!away && GetHorseSex(horse) != 0) allow(2);
    if (belowOpen) allow(1);
    // The limits come after the allowances, so a top-rated runner can lose its allowance to the
    // cap: 64 less 2 is 62, still cut to 60. The floor of 50 can likewise lift a weight the
    // allowances had lowered.
    const int32_t top = away || belowOpen ? 58 : 60;
    const int32_t bottom = belowOpen && !away ? 50 : 48;
    return static_cast<uint32_t>(MaxInt(MinInt(weight, top), bottom));
}

uint32_t HandicapWeightFromEntries(uint32_t entrySlot, uint32_t code, uint32_t horse) {
    // The average is taken over the horses on the entry list at this moment, so the weight can
    // change as entries do. The horse's own rating enters the sum only when it is on that list.
    const uint32_t race = GetRaceIndexFromCode(static_cast<uint16_t>(code));
    uint16_t horses[kEntryPlaces + 1];
    // A bad slot has no field (its list is not filled in).
    const uint32_t n = IsEntrySlotValid(entrySlot) ? MinUint(GetEntryList(entrySlot, horses, nullptr), kEntryPlaces) : 0;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += HandicapRating(race, horses[i]);
    return HandicapWeight(horse, race, sum, HandicapRating(race, horse), n);
}

uint32_t HandicapWeightFromList(uint32_t race, uint32_t horse, const uint16_t* list, uint32_t count) {
    uint32_t sum = 0;
    for (uint32_t i = 0; list != nullptr && i < count; ++i) {
        // Ids from kRacehorseNone up add no rating, yet the average is still divided by the full
        // `count`, so empty places in the list lower it.
        if (list[i] < kRacehorseNone) sum += HandicapRating(race, list[i]);
    }
    return HandicapWeight(horse, race, sum, HandicapRating(race, horse), count);
}

void HandicapWeightsForField(uint32_t race, const uint16_t* horses, uint32_t* weights, uint32_t count) {
    if (horses == nullptr || weights == nullptr) return;
    // A rating only reads the tables, so each runner's is worked out once for the sum and its weight.
    uint32_t ratings[kEntryPlaces + 1];
    // A field too large for the array is rated a second time in the weight loop instead of being
    // written past the end.
    const bool kept = count <= kEntryPlaces + 1;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t rating = HandicapRating(race, horses[i]);
        if (kept) ratings[i] = rating;
        if (horses[i] < kRacehorseNone) sum += rating;
    }
    // Needs its own loop because each weight depends on the finished sum. Each runner gets the
    // same weight as from HandicapWeightFromList with this field, so the two must change together.
    for (uint32_t i = 0; i < count; ++i) {
        weights[i] = HandicapWeight(horses[i], race, sum, kept ? ratings[i] : HandicapRating(race, horses[i]), count);
    }
}

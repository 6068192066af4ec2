// Owner evaluations, quotas, prices, buyer and ranch choices, people's scores and the automatic
// decisions for the player.
#include "database/rules/owner_evaluation.h"

#include <vector>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/season_services.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"

namespace {

// Scores horses against the tastes of owners and derives quotas, prices, buyers, ranches and the
// player's automatic decisions from those and similar figures. An evaluation gathers a Taste, then
// adds a large speed term and several small terms that shrink as the horse exceeds the taste.
// Owner quotas divide by a shared total, so SumOwnerQuotaWeights has to run before GetOwnerQuota
// or ChooseYoungHorseBuyer can give other owners places. The buyer choice joins evaluation, quota
// and horses already held, and the three price functions all end in FinishPrice.
constexpr uint32_t kGreyCollector = 13;
// Returned by ChooseYoungHorseBuyer when no owner could be considered at all.
constexpr uint32_t kNoBuyer = 239;

// Zero means that the weights have not been summed yet, and GetOwnerQuota then gives 0 instead of
// dividing by it.
uint32_t g_OwnerQuotaTotal = 0;

// These owners are judged by the fixed values of LightOwnerTaste, and their own parameters are not
// read for it.
bool IsLightOwner(uint32_t owner) { return owner >= kOwnerDetailedCount && owner < kOwnerCount; }
bool IsGreyCoat(uint32_t coat) { return coat >= 6 && coat <= 9; }

int32_t AtLeastZero(int32_t v) { return v < 0 ? 0 : v; }

// The taste an owner judges by: its own parameters, or fixed ones for the light owners.
struct Taste {
    // Indexed by the parameter number itself, so slot 0 is unused. Parameters that were not loaded
    // stay 0, which makes it matter that the right kind of taste is built.
    uint32_t p[29] = {};    // parameters 1-28 by number
    uint32_t coatSetting = 1;
    uint32_t e = 0;         // how many of the other three coat settings are dislikes
};

// The number of the coat setting a coat falls under.
uint32_t CoatSettingNumber(uint32_t coat) {
    // Coat 0 and coats above 9 match none of the tests and fall under setting 2.
    if (coat == 1 || coat == 4 || coat == 5) return 3;
    if (coat == 2 || coat == 3) return 1;
    if (coat >= 6 && coat <= 9) return 4;
    return 2;
}

// The coat's setting and, for coats 0-9, the dislikes among the other three settings (1-4).
void SetCoatTaste(Taste* t, const uint32_t* settings, uint32_t coat) {
    // Settings are indexed 1 to 4, and a value of 0 is a dislike. For coat 2 with settings 2, 0,
    // 0, 1 the own setting is number 1, so coatSetting becomes 2 and e becomes 2.
    const uint32_t own = CoatSettingNumber(coat);
    t->coatSetting = settings[own];
    if (coat > 9) return;
    for (uint32_t n = 1; n <= 4; ++n) {
        if (n != own && settings[n] == 0) ++t->e;
    }
}

// The coat setting keeps its default of 1, so coats neither add to nor take from a light owner's
// score.
Taste LightOwnerTaste(bool youngHorse) {
    Taste t;
    if (youngHorse) {
        t.p[17] = 5, t.p[18] = 5, t.p[19] = 5, t.p[20] = 10, t.p[21] = 10, t.p[22] = 5, t.p[23] = 5;
    }
    for (uint32_t n = 24; n <= 28; ++n) t.p[n] = 5;
    t.p[8] = 5;
    return t;
}

Taste TasteOf(uint32_t owner, uint32_t coat, bool youngHorse) {
    if (IsLightOwner(owner)) return LightOwnerTaste(youngHorse);
    Taste t;
    // Only the parameters the evaluation judges by are read: 17-23 for a young horse, 8 and 24-28
    // for a broodmare or a stallion (an evaluation reads tens of thousands of horses a season).
    if (youngHorse) {
        for (uint32_t n = 17; n <= 23; ++n) t.p[n] = GetOwnerParam(owner, n);
    } else {
        t.p[8] = GetOwnerParam(owner, 8);
        for (uint32_t n = 24; n <= 28; ++n) t.p[n] = GetOwnerParam(owner, n);
    }
    uint32_t settings[5] = {};
    for (uint32_t n = 1; n <= 4; ++n) settings[n] = GetOwnerSetting(owner, n);
    SetCoatTaste(&t, settings, coat);
    return t;
}

// A grey coat is worth 100 to the grey collector before any setting is looked at. A liked coat
// gives 10 and, with the bonus, 10 more for each other disliked setting: e of 2 makes 30. Setting
// 1 is neutral and the rest cost 10.
int32_t CoatTerm(uint32_t owner, uint32_t coat, const Taste& t, bool withBonus) {
    if (owner == kGreyCollector && IsGreyCoat(coat)) return 100;
    if (t.coatSetting == 2) return withBonus ? 10 + 10 * static_cast<int32_t>(t.e) : 10;
    if (t.coatSetting == 1) return 0;
    return -10;
}

// min(10, 2 x (10 - floorDiff)), the difference not counting below 0.
int32_t CloseTerm(uint32_t value, uint32_t param) {
    // Only an excess over the parameter costs points, and a value below it scores in full. An
    // excess of up to 5 still gives 10, an excess of 7 gives 6, and from 10 on nothing is left.
    return static_cast<int32_t>(MinUint(10, 2 * FloorDiff(10, FloorDiff(value, param))));
}
// Unlike CloseTerm these two lose a point from the first step of excess: 3 over the parameter
// leaves 6 of 9, or 7 of 10 in TenTerm.
int32_t NineTerm(uint32_t sum, uint32_t param) { return static_cast<int32_t>(FloorDiff(9, FloorDiff(sum, param))); }
int32_t TenTerm(uint32_t value, uint32_t param) { return static_cast<int32_t>(FloorDiff(10, FloorDiff(value, param))); }

// A negative share asks for the sire line's share to be computed on the spot. A caller judging
// many horses can pass a share it already has.
uint32_t ShareOrNow(int32_t share, uint32_t line, uint32_t region) {
    if (share < 0) return ComputeSireLineShareNow(line, region);
    return static_cast<uint32_t>(share);
}

// A quarter of the fee field, rounded to the nearest whole: 10 becomes 25 tenths and then 3.
uint32_t StallionFeeTerm(uint32_t stallion) { return Near10(GetStallionFeeField(stallion) * 10 / 4); }

// One step for each full 5000 and at least 1, so 12000 gives 2.
uint32_t Reputation(uint32_t owner) { return MaxUint(GetOwnerReputation(owner) / 5000, 1); }

// ---- Ranch choice ----

struct RanchRoom {
    uint32_t ranch;
    int32_t room;
    bool eligible;   // a relation with the player and no more than 110 % of its quota
};

// The first pass takes the eligible ranch with the most free places and needs at least one. If
// there is none, the second pass ignores eligibility and accepts negative room, so the least
// overfull ranch is chosen. Ties go to the earlier ranch, and an empty list gives `none`.
uint32_t PickRoomiest(const std::vector<RanchRoom>& rooms, uint32_t none) {
    uint32_t best = none;
    int32_t bestRoom = 0;
    for (const RanchRoom& r : rooms) {
        if (r.eligible && r.room > bestRoom) {
            best = r.ranch;
            bestRoom = r.room;
        }
    }
    if (best != none) return best;
    bestRoom = -10000;
    for (const RanchRoom& r : rooms) {
        if (r.room > bestRoom) {
            best = r.ranch;
            bestRoom = r.room;
        }
    }
    return best;
}

// Written as a number rather than a bool so that it can be handed to the stallion queries as their
// filter.
uint32_t IsStallionAtStud(uint32_t stallion) { return IsStallionRetired(stallion) ? 0 : 1; }

}  // namespace

// ---- Terms ------------------------------------------------------------------------------------------

uint32_t FloorDiff(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }
// Divides by 10 and rounds half up: 24 gives 2 and 25 gives 3. Many sums here are kept in tenths
// until this step.
uint32_t Near10(uint32_t x) { return x / 10 + (x % 10 >= 5 ? 1 : 0); }
// Brings a value code to the scale of the parameters, about a twentieth of it: 57 becomes 28 and
// then 3.
uint32_t ValueTerm(uint32_t valueCode) { return Near10(valueCode / 2); }

uint32_t GetOwnerCoatSetting(uint32_t owner, uint32_t coat) { return GetOwnerSetting(owner, CoatSettingNumber(coat)); }

// Kinds 0 to 3 weigh 1, 3, 5 and 7. A kind beyond 3 falls back to 1, as a facility level does
// below.
uint32_t OwnerKindWeight(uint32_t kind) { return kind <= 3 ? 2 * kind + 1 : 1; }
uint32_t FacilityWeight(uint32_t level) { return level <= 3 ? 2 * level + 1 : 1; }

uint32_t FinishPrice(int64_t price) {
    // The sign is dealt with before the cast to unsigned, which would turn a negative price into a
    // huge one. Prices are cut down to full hundreds and kept between 100 and 999900: 12345
    // becomes 12300 and 0 becomes 100.
    if (price < 0) price = 0;
    if (price > 999900) return 999900;
    const uint32_t cut = static_cast<uint32_t>(price) / 100 * 100;
    return cut == 0 ? 100 : cut;
}

// ---- Evaluations ------------------------------------------------------------------------------------

int32_t EvaluateYoungHorse(uint32_t owner, uint32_t y, int32_t share) {
    // Reads the owner's taste anew on each call. To judge many horses for one owner, call
    // ReadYoungHorseTaste once and pass the result to EvaluateYoungHorseByTaste.
    return EvaluateYoungHorseByTaste(ReadYoungHorseTaste(owner), y, share);
}

YoungHorseTaste ReadYoungHorseTaste(uint32_t owner) {
    YoungHorseTaste taste;
    taste.owner = owner;
    taste.light = IsLightOwner(owner);
    if (!taste.light) {
        for (uint32_t n = 17; n <= 23; ++n) taste.params[n - 17] = GetOwnerParam(owner, n);
        for (uint32_t n = 1; n <= 4; ++n) taste.settings[n] = GetOwnerSetting(owner, n);
    }
    // These two come from the player's row whichever owner is being read, and they weigh the speed
    // of each young horse.
    taste.playerHomeBred = GetOwnerParam(kOwnerPlayer, 6);
    taste.playerForeignBred = GetOwnerParam(kOwnerPlayer, 7);
    return taste;
}

// Nothing of the owner is read here, only the stored taste, so the taste must be read again after
// an owner's parameters change.
int32_t EvaluateYoungHorseByTaste(const YoungHorseTaste& taste, uint32_t y, int32_t share) {
    const uint32_t owner = taste.owner;
    const uint32_t coat = GetYoungHorseCoatColour(y);
    Taste t = taste.light ? LightOwnerTaste(true) : Taste{};
    if (!taste.light) {
        for (uint32_t n = 17; n <= 23; ++n) t.p[n] = taste.params[n - 17];
        SetCoatTaste(&t, taste.settings, coat);
    }
    const uint32_t s = ShareOrNow(share, GetYoungHorseSireLine(y), GetYoungHorseStudRegion(y));
    const uint32_t k = IsYoungHorseForeignBred(y) ? taste.playerForeignBred : taste.playerHomeBred;
    // The weight is squared, which lets speed outweigh the small terms that follow. With k of 5
    // and speed 60 this is 36 x 60 / 10 = 216.
    int32_t score = static_cast<int32_t>((k + 1) * (k + 1) * GetYoungHorseSpeed(y) / 10);
    const uint32_t surface = GetYoungHorseSurface(y);
    // One parameter covers both ends: surface 0 earns the parameter itself, surface 2 earns 10
    // less the parameter, and other surfaces earn 5. With a parameter of 8 they earn 8, 2 and 5.
    score += static_cast<int32_t>(MinUint(10, surface == 0 ? t.p[17] : surface == 2 ? FloorDiff(10, t.p[17]) : 5));
    score += CloseTerm(GetYoungHorseDistanceCode(y), t.p[18]);
    // Works like the surface term, with sex 0 earning the parameter and the other sex what is
    // missing to 10.
    score += static_cast<int32_t>(MinUint(10, GetYoungHorseSex(y) == 0 ? t.p[19] : FloorDiff(10, t.p[19])));
    score += CloseTerm(ValueTerm(GetYoungHorseValueCode(y)), t.p[20]);
    score += CloseTerm(MinUint(10, s), t.p[21]);
    score += NineTerm(GetYoungHorseTemper2(y) + GetYoungHorseGuts1(y) + GetYoungHorseTemper1(y), t.p[22]);
    score += NineTerm(GetYoungHorseHealth2(y) + GetYoungHorseFlexibility2(y) + GetYoungHorseFlexibility1(y), t.p[23]);
    score += CoatTerm(owner, coat, t, true);
    return score;
}

int32_t EvaluateBroodmare(uint32_t owner, uint32_t m, int32_t share) {
    const uint32_t coat = GetBroodmareCoatColour(m);
    const Taste t = TasteOf(owner, coat, false);
    const uint32_t s = ShareOrNow(share, GetBroodmareLine(m), GetBroodmareStudRegion(m));
    // Light owners have no parameter row of their own (rows 58-63 belong to the special persons):
    // they judge speed by the fixed 5 as well.
    const uint32_t p8 = t.p[8];
    // Works like the young horse's speed term, but with the owner's own parameter 8 and a divisor
    // of 12: 5 and speed 60 give 180.
    int32_t score = static_cast<int32_t>((p8 + 1) * (p8 + 1) * GetBroodmareSpeed(m) / 12);
    score += CloseTerm(GetBroodmareDistanceCode(m), t.p[24]);
    score += CloseTerm(ValueTerm(GetBroodmareValueCode(m)), t.p[25]);
    score += CloseTerm(MinUint(10, s), t.p[26]);
    score += NineTerm(GetBroodmareTemper2(m) + GetBroodmareGuts1(m) + GetBroodmareTemper1(m), t.p[27]);
    score += NineTerm(GetBroodmareHealth2(m) + GetBroodmareFlexibility2(m) + GetBroodmareFlexibility1(m), t.p[28]);
    score += CoatTerm(owner, coat, t, true);
    return score;
}

int32_t EvaluateStallion(uint32_t owner, uint32_t st, int32_t share) {
    const uint32_t coat = GetStallionCoatColour(st);
    const Taste t = TasteOf(owner, coat, false);
    const uint32_t s = ShareOrNow(share, GetStallionLine(st), GetStallionRegion(st));
    // Speed counts three times for each owner, without parameter 8. The terms below use TenTerm,
    // which is stricter than the CloseTerm used for mares, and the coat term carries no bonus.
    int32_t score = static_cast<int32_t>(3 * GetStallionSpeed(st));
    score += TenTerm(GetStallionDistanceCode(st), t.p[24]);
    score += TenTerm(StallionFeeTerm(st), t.p[25]);
    score += TenTerm(MinUint(10, s), t.p[26]);
    score += NineTerm(GetStallionTemper2(st) + GetStallionGuts1(st) + GetStallionTemper1(st), t.p[27]);
    score += NineTerm(GetStallionHealth2(st) + GetStallionFlexibility2(st) + GetStallionFlexibility1(st), t.p[28]);
    score += CoatTerm(owner, coat, t, false);
    return score;
}

namespace {

// The acceptance test shared by broodmares and stallions.
int IsToTaste(uint32_t owner, const Taste& t, uint32_t speed, uint32_t distanceCode, uint32_t valueTerm, uint32_t share,
              uint32_t temperSum, uint32_t healthSum) {
    // The speed needed rises with parameter 8: a value of 5 asks for 50. After that, being 3 or
    // more above one of the taste values rejects the horse, while being below it does no harm.
    if (speed < 3 * t.p[8] + 35) return 0;
    if (FloorDiff(distanceCode, t.p[24]) >= 3 || FloorDiff(valueTerm, t.p[25]) >= 3) return 0;
    if (FloorDiff(MinUint(10, share), t.p[26]) >= 3 || FloorDiff(temperSum, t.p[27]) >= 3) return 0;
    (void)owner;
    return FloorDiff(healthSum, t.p[28]) < 3 ? 1 : 0;
}

}  // namespace

int IsBroodmareToOwnerTaste(uint32_t owner, uint32_t m, int32_t share) {
    const uint32_t coat = GetBroodmareCoatColour(m);
    // The grey collector accepts a grey at once, without the speed and taste tests.
    if (owner == kGreyCollector && IsGreyCoat(coat)) return 1;
    const Taste t = TasteOf(owner, coat, false);
    return IsToTaste(owner, t, GetBroodmareSpeed(m), GetBroodmareDistanceCode(m), ValueTerm(GetBroodmareValueCode(m)),
                     ShareOrNow(share, GetBroodmareLine(m), GetBroodmareStudRegion(m)),
                     GetBroodmareTemper2(m) + GetBroodmareGuts1(m) + GetBroodmareTemper1(m),
                     GetBroodmareHealth2(m) + GetBroodmareFlexibility2(m) + GetBroodmareFlexibility1(m));
}

int IsStallionToOwnerTaste(uint32_t owner, uint32_t st, int32_t share) {
    const uint32_t coat = GetStallionCoatColour(st);
    if (owner == kGreyCollector && IsGreyCoat(coat)) return 1;
    const Taste t = TasteOf(owner, coat, false);
    return IsToTaste(owner, t, GetStallionSpeed(st), GetStallionDistanceCode(st), StallionFeeTerm(st),
                     ShareOrNow(share, GetStallionLine(st), GetStallionRegion(st)),
                     GetStallionTemper2(st) + GetStallionGuts1(st) + GetStallionTemper1(st),
                     GetStallionHealth2(st) + GetStallionFlexibility2(st) + GetStallionFlexibility1(st));
}

int IsGreyOrWhiteMare(uint32_t mare) { return IsGreyCoat(GetBroodmareCoatColour(mare)) ? 1 : 0; }
int IsGreyOrWhiteStallion(uint32_t stallion) { return IsGreyCoat(GetStallionCoatColour(stallion)) ? 1 : 0; }
int IsGreyOrWhiteYoungHorse(uint32_t youngHorse) { return IsGreyCoat(GetYoungHorseCoatColour(youngHorse)) ? 1 : 0; }

// One is added to each parameter so that a 0 still leaves its part some weight. c and e are
// divided first, so a remainder is lost before the weighting: c of 10 counts as 2.
uint32_t ComputeOwnerWeightedScore(uint32_t owner, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    return 3 * b * (GetOwnerParam(owner, 10) + 1) + (c / 4) * (GetOwnerParam(owner, 11) + 1) +
           d * (GetOwnerParam(owner, 12) + 1) + (e / 2) * (GetOwnerParam(owner, 13) + 1);
}

// ---- Quotas -----------------------------------------------------------------------------------------

uint32_t SplitStatSeeded(uint32_t owner, uint32_t part) {
    if (part > 3) return 0;
    const uint32_t q1 = GetOwnerParam(owner, 1), q2 = GetOwnerParam(owner, 2);
    const uint32_t q3 = GetOwnerParam(owner, 3), q4 = GetOwnerParam(owner, 4);
    const uint32_t sum = q1 + q2 + q3 + q4;
    // Without any preference the parts are 3, 3, 2 and 2, which already make 10.
    if (sum == 0) return part <= 1 ? 3 : 2;
    // The worth of one parameter point in percent. For parameters 4, 3, 2, 1 the sum is 10 and u
    // is 10, which gives parts of 4, 3, 2 and 1 without correction.
    const uint32_t u = Near10(1000 / sum);
    // Shares in the order of the correction draws: 0, 1, 3, 2.
    int32_t share[4];
    share[0] = q1 == 0 ? 0 : static_cast<int32_t>(Near10(u * q1));
    share[1] = static_cast<int32_t>(Near10(u * q2));
    share[2] = static_cast<int32_t>(Near10(u * q4));
    // The third parameter's part is what the other three leave of 100, held at 0 when rounding has
    // carried them past it.
    share[3] = static_cast<int32_t>(Near10(static_cast<uint32_t>(AtLeastZero(100 - static_cast<int32_t>((q1 + q2 + q4) * u)))));
    {
        // The owner's own draws: the same split every time, the game's sequence untouched.
        ScopedRandomSeed seed(owner);
        constexpr uint32_t kMostCorrections = 10000;   // ends the loop however the draws fall
        for (uint32_t guard = 0; guard < kMostCorrections; ++guard) {
            // Rounding can miss the total of 10, and each draw then moves one share by 1.
            // Parameters 1, 1, 1, 0 give u 33 and shares 3, 3, 0, 3, so a single draw adds the
            // missing one. A draw that hits an empty share while the total is too high changes
            // nothing, and another round follows.
            const int32_t total = share[0] + share[1] + share[2] + share[3];
            if (total == 10) break;
            const uint32_t r = RandomBelow(4);
            if (total > 10) {
                share[r] = AtLeastZero(share[r] - 1);
            } else {
                ++share[r];
            }
        }
    }
    static constexpr uint32_t kPartOfShare[4] = {0, 1, 3, 2};   // part -> share index
    return static_cast<uint32_t>(share[kPartOfShare[part]]);
}

uint32_t GetPlayerShare(uint32_t part) { return SplitStatSeeded(kOwnerPlayer, part); }

// The sum starts at 10, so after this call the total can no longer be 0. It has to be run again
// for a change of owner kinds to reach the quotas.
uint32_t SumOwnerQuotaWeights() {
    uint16_t owners[kOwnerCount + 1];
    const uint32_t n = FindOwnersNoFilter(0xB0060000u, owners);
    uint32_t total = 10;
    for (uint32_t i = 0; i < n; ++i) total += OwnerKindWeight(GetOwnerKind(owners[i]));
    g_OwnerQuotaTotal = total;
    return total;
}
void ClearOwnerQuotaTotal() { g_OwnerQuotaTotal = 0; }
uint32_t GetOwnerQuotaTotal() { return g_OwnerQuotaTotal; }

uint32_t GetOwnerQuota(uint32_t owner) {
    // The player and the partner have fixed quotas that do not depend on the total.
    if (owner == kOwnerPlayer) return 10;
    if (owner == kOwnerPartner) return 0;
    // Before the weights are summed nobody has places (not the whole market).
    if (g_OwnerQuotaTotal == 0) return 0;
    // Shares out 800 places by weight, rounded down. With a total of 200, an owner of kind 2
    // weighs 5 and gets 20.
    return 800 * OwnerKindWeight(GetOwnerKind(owner)) / g_OwnerQuotaTotal;
}

uint32_t GetOwnerQuotaShare(uint32_t owner, uint32_t part) {
    if (part > 3) return 0;
    uint32_t q[4] = {5, 5, 5, 5};
    if (!IsLightOwner(owner)) {
        for (uint32_t n = 0; n < 4; ++n) q[n] = GetOwnerParam(owner, n + 1);
        // Parameters that are all 0 are replaced by equal ones, which also keeps the division
        // below from dividing by 0.
        if (q[0] + q[1] + q[2] + q[3] == 0) q[0] = q[1] = q[2] = q[3] = 5;
    }
    const uint32_t f = GetOwnerQuota(owner);
    if (f == 0) return 0;
    const uint32_t g = f * 100 / (q[0] + q[1] + q[2] + q[3]);
    // The tenths of a place that one parameter point is worth. A quota of 20 with parameters 4, 3,
    // 2, 1 gives g 200 and h 20, so the parts are 8, 6, 4 and 2.
    const uint32_t h = Near10(g);
    uint32_t value = 0;
    switch (part) {
        case 0: value = q[0] == 0 ? 0 : h * q[0]; break;
        case 1: value = h * q[1]; break;
        case 3: value = h * q[3]; break;
        // Part 2 takes what the other parts leave, so most of the rounding error of h ends up
        // here. FloorDiff holds it at 0 when the others already use up the quota.
        default: value = FloorDiff(10 * f, (q[1] + q[3] + q[0]) * h); break;
    }
    return value == 0 ? 0 : Near10(value);
}

uint32_t GetRanchBroodmareQuota(uint32_t ranch) {
    uint16_t ranches[kRanchCount + 1];
    const uint32_t n = FindRanchesNoFilter(0xA0000000u, ranches);
    uint32_t weighted = 0;
    for (uint32_t i = 0; i < n; ++i) weighted += FacilityWeight(GetRanchFacilityA(ranches[i]));
    // No ranch of the home areas: nobody has places to share.
    if (weighted == 0) return 0;
    // The division comes first and drops its remainder before the weight is applied. A weight sum
    // of 150 gives 5 for each weight point, so a ranch of level 3 gets 35.
    return 800 / weighted * FacilityWeight(GetRanchFacilityA(ranch));
}

uint32_t GetRanchStallionQuota(uint32_t ranch) {
    // The filter leaves retired stallions out of the number that is shared.
    const uint32_t stallions = FindStallions(0x80000000u, IsStallionAtStud, nullptr);
    uint16_t ranches[kRanchCount + 1];
    const uint32_t n = FindRanchesNoFilter(0xA0000000u, ranches);
    uint32_t level = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (GetRanchFacilityF(ranches[i]) > 0) level = GetRanchFacilityF(ranches[i]);
    }
    // No ranch keeps stallions: no quota rather than a division by nothing.
    if (level == 0) return 0;
    return stallions / level * GetRanchFacilityF(ranch);
}

// ---- Prices -----------------------------------------------------------------------------------------

uint32_t PriceYoungHorse(uint32_t y, uint32_t flag, uint32_t buyer) {
    const uint32_t v = GetYoungHorseValue(y);
    const uint32_t pop = GetYoungHorsePopularity(y);
    const uint32_t rep = Reputation(buyer);
    // Without the flag the price follows popularity and the buyer's reputation. A value of 1000
    // with popularity 60 and a reputation step of 2 gives 1000 x 140 / 200 = 700.
    if (!flag) return FinishPrice(static_cast<int64_t>(v) * (pop + 20 * rep + 40) / 200);
    const uint32_t w = MaxUint(v / 2000, 1);
    const uint32_t f = v * pop / 200;
    // The asking price before any discount. For value 4000, popularity 50 and age 1, w is 2 and f
    // is 1000, which makes 4000 + 800 + 2000 = 6800.
    const uint32_t base = v + v * w / 10 + (GetYoungHorseAge(y) + 1) * f;
    const uint32_t owner = GetYoungHorseOwner(y);
    const bool homeOwned = IsYoungHorseInJapan(y) && owner < kOwnerDetailedCount;
    // A stored price of 0 counts as not set, and the value stands in for it.
    const uint32_t stored = GetYoungHorsePrice(y) != 0 ? GetYoungHorsePrice(y) : v;
    uint32_t price;
    if (buyer == kOwnerPlayer) {
        if (homeOwned) {
            const uint32_t rating = GetOwnerRating(owner);
            price = MinUint(MaxUint(FloorDiff(base, v * rating / 100), ((200 - rating) / 100) * stored), 3 * v);
        } else {
            const uint32_t relation = GetRanchRelation(GetYoungHorseKeptRanch(y));
            // Good relations with the ranch lower the price, but not below the value, and the cap
            // is three times the value. A relation of 60 takes 2400 off the 6800 above and leaves
            // 4400.
            price = MinUint(MaxUint(FloorDiff(base, v * relation / 100), v), 3 * v);
        }
    } else {
        // Other buyers get a flat discount of half the value. For a home-owned horse the floor is
        // one and a half times the stored price, so with 4000 stored the 4800 left of 6800 is
        // raised to 6000.
        const uint32_t floor = homeOwned ? stored * 150 / 100 : v;
        price = MinUint(MaxUint(FloorDiff(base, v * 50 / 100), floor), 3 * v);
    }
    return FinishPrice(price);
}

uint32_t PriceBroodmare(uint32_t m, uint32_t flag, uint32_t buyer) {
    const int64_t v = GetBroodmareValue(m);
    const int64_t pop = GetBroodmarePopularity(m);
    const int64_t age = GetBroodmareAge(m);
    const uint32_t pregnancy = GetBroodmarePregnancy(m);
    // Only these two pregnancy states add the mate's fee to the price. In other states the fee
    // stays 0 and the mate is not looked up.
    const int64_t g = pregnancy == 1 || pregnancy == 3 ? GetStallionFeeField(GetBroodmareMate(m)) : 0;
    const int64_t rep = Reputation(buyer);
    // Signed throughout: an old, unpopular mare's terms go below zero and count as nothing, where
    // wrapping arithmetic would have priced her at the maximum.
    auto floorDiff = [](int64_t a, int64_t b) { return a > b ? a - b : 0; };
    if (flag) {
        // Popularity raises the number of twentieths added to the value, while age, relation and
        // reputation lower it. Value 2000, popularity 50 and age 10 give h 12; another buyer's cut
        // of 5 and a reputation of 4 leave 6, so the price is 2600 before the fee.
        const int64_t h = pop / 10 - age + 17;
        const int64_t cut = buyer == kOwnerPlayer ? GetRanchRelation(GetBroodmareRanch(m)) / 10 : 5;
        const int64_t o = floorDiff(floorDiff(h, cut), rep / 4);
        return FinishPrice(v + (v / 20) * o + 200 * g);
    }
    const int64_t terms = pop - 25 * age + 20 * rep + 425;
    // The value is divided by 900 before multiplying, so a mare worth less than that is priced by
    // the fee part alone, and FinishPrice then supplies the minimum of 100.
    return FinishPrice(160 * g + 2 * (terms < 0 ? 0 : terms) * (v / 900));
}

uint32_t PriceStallion(uint32_t st, uint32_t buyer) {
    const int64_t rep = Reputation(buyer);
    // Multiplies the stud fee. Reputation 2, rating 100 and age 10 give 6 + 48 + 20 - 20 = 54, and
    // a very old stallion's negative factor counts as 0.
    const int64_t factor = 3 * rep + 48 + GetOwnerRating(buyer) / 5 - 2 * static_cast<int64_t>(GetStallionAge(st));
    return FinishPrice(static_cast<int64_t>(GetStallionStudFee(st)) * (factor < 0 ? 0 : factor));
}

// ---- Choices ----------------------------------------------------------------------------------------

uint32_t ChooseYoungHorseBuyer(uint32_t y, uint32_t* ownerOut, uint32_t* ranchOut) {
    uint16_t owners[kOwnerCount + 1];
    const uint32_t n = FindOwnersNoFilter(0xB0060000u, owners);
    const uint32_t current = GetYoungHorseOwner(y);
    const bool grey = IsGreyOrWhiteYoungHorse(y) != 0;
    // The horses an owner already holds are counted with the flags for this horse's age, so the
    // quota is tested against that group only.
    const uint32_t ageFlags = GetYoungHorseAge(y) == 1 ? 0x2000000u : 0x4000000u;
    uint32_t winner = kNoBuyer;
    int32_t best = 0;
    uint32_t fallback = kNoBuyer;
    int32_t fallbackScore = 0;
    bool anyCandidate = false;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = owners[i];
        // Passes over owners with a rating of 0 and the present owner, and keeps the grey
        // collector to greys.
        if (GetOwnerRating(a) == 0 || a == current || (a == kGreyCollector && !grey)) continue;
        const int32_t score = EvaluateYoungHorse(a, y, -1);
        // Remembers the best score regardless of quota, in case nobody has room. Here a tie goes
        // to the later owner, while the winner below needs a strictly higher score and keeps the
        // earlier one.
        if (!anyCandidate || score >= fallbackScore) {
            fallback = a;
            fallbackScore = score;
        }
        anyCandidate = true;
        const uint32_t held = FindYoungHorsesOfOwnerNoFilter(ageFlags, nullptr, a);
        // An owner may exceed its quota by a tenth, so 20 places allow up to 22 held. Since best
        // starts at 0, a score of 0 or less cannot win here, only through the fallback.
        if (held <= GetOwnerQuota(a) * 11 / 10 && score > best) {
            winner = a;
            best = score;
        }
    }
    if (winner == kNoBuyer) winner = fallback;
    uint32_t ranch = kRanchCount;
    if (winner != kNoBuyer) {
        // An owner with a ranch of its own sends the horse there. Others get a random ranch whose
        // level equals the owner's kind or is one below it, and kRanchCount is returned when none
        // fits.
        if (GetOwnerRanch(winner) < kRanchCount) {
            ranch = GetOwnerRanch(winner);
        } else {
            uint16_t ranches[kRanchCount + 1];
            const uint32_t m = FindRanchesNoFilter(0xA00C8000u, ranches);
            const uint32_t kind = GetOwnerKind(winner);
            std::vector<uint16_t> fitting;
            for (uint32_t i = 0; i < m; ++i) {
                const uint32_t level = GetRanchFacilityA(ranches[i]);
                if (level == kind || level + 1 == kind) fitting.push_back(ranches[i]);
            }
            if (!fitting.empty()) ranch = fitting[RandomBelow(static_cast<uint16_t>(fitting.size()))];
        }
    }
    if (ownerOut != nullptr) *ownerOut = winner;
    if (ranchOut != nullptr) *ranchOut = ranch;
    return winner;
}

uint32_t ChooseRanchForBroodmare(uint32_t m, uint32_t* ranchOut) {
    uint16_t ranches[kRanchCount + 1];
    const uint32_t n = FindRanchesNoFilter(0xA00C8000u, ranches);
    // A mare that is not grey must not go to the grey collector's ranch. For a grey mare
    // kRanchCount is used instead, which matches no ranch, so none is left out.
    const uint32_t greyRanch = IsGreyOrWhiteMare(m) ? kRanchCount : GetOwnerRanch(kGreyCollector);
    std::vector<RanchRoom> rooms;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = ranches[i];
        if (r == greyRanch) continue;
        const uint32_t quota = GetRanchBroodmareQuota(r);
        const uint32_t count = FindBroodmaresOfRanchNoFilter(0, nullptr, r);
        // The casts come before the subtraction because an overfull ranch must give negative room:
        // quota 20 with 25 mares gives -5. PickRoomiest needs such values in its second pass.
        rooms.push_back({r, static_cast<int32_t>(quota) - static_cast<int32_t>(count),
                         GetRanchRelation(r) > 0 && count <= quota * 11 / 10});
    }
    const uint32_t ranch = PickRoomiest(rooms, kRanchCount);
    if (ranchOut != nullptr) *ranchOut = ranch;
    return ranch;
}

uint32_t ChooseRanchForStallion(uint32_t* ranchOut) {
    uint16_t ranches[kRanchCount + 1];
    const uint32_t n = FindRanchesNoFilter(0xA0008000u, ranches);
    std::vector<RanchRoom> rooms;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = ranches[i];
        if (GetRanchFacilityF(r) == 0) continue;
        const uint32_t quota = GetRanchStallionQuota(r);
        const uint32_t count = QueryStallions(0, IsStallionAtStud, nullptr, r);
        rooms.push_back({r, static_cast<int32_t>(quota) - static_cast<int32_t>(count),
                         GetRanchRelation(r) > 0 && count <= quota * 11 / 10});
    }
    // Here 99 stands for no ranch, unlike the kRanchCount of the broodmare choice, so callers
    // cannot share one test for both.
    const uint32_t ranch = rooms.empty() ? 99 : PickRoomiest(rooms, 99);
    if (ranchOut != nullptr) *ranchOut = ranch;
    return ranch;
}

// ---- Scores and tests -------------------------------------------------------------------------------

uint32_t ScoreHorseForRetirement(uint32_t h) {
    // The kind of horse is told from the low 16 bits, while the getters below receive h unchanged.
    const uint32_t id = h & 0xFFFF;
    if (IsRegionalId(id)) return 0;
    const uint32_t reserve = GetHorseGrowthReserve(h);
    uint32_t r = reserve;
    uint32_t limit = 50000;
    if (IsDomesticId(id)) {
        const uint32_t owner = GetHorseOwner(h);
        const uint32_t k = IsLightOwner(owner) ? 1 : GetOwnerSetting(owner, 11);
        // The owner's setting shifts both limits. With k of 1 the reserve loses 8 and the earnings
        // limit is 50000; with 0 it loses 12 and the limit is 25000.
        r = FloorDiff(reserve, FloorDiff(12, 4 * k));
        limit = 25000 + 25000 * k;
    }
    // Uses the untouched reserve, not the reduced r, and runs from 1 to 5.
    const uint32_t growth = MinUint(reserve / 5 + 1, 5);
    // The factors are held at 1 or more so that one weak figure does not wipe out a term. With r
    // 4, strength 90, growth 3, limit 50000 and earnings 10000 the score is 120 + 30 = 150.
    return MaxUint(r, 1) * MaxUint(FloorDiff(GetHorseStrength(h), 80), 1) * growth +
           MaxUint(FloorDiff(limit, GetHorseClassEarnings(h)), 1) * growth / 4000;
}

uint32_t ScoreYoungHorseForRanchPerson(uint32_t person, uint32_t y) {
    const uint32_t c = GetRanchPersonSkill1(person);
    const uint32_t traits = GetYoungHorseGuts2(y) + GetYoungHorseTemper2(y) + GetYoungHorseGuts1(y) +
                            GetYoungHorseFlexibility2(y) + GetYoungHorseFlexibility1(y);
    // The person's skill decides what counts: a low one favours value and popularity, a high one
    // speed and traits. If the two halves are 70 and 65, skill 2 gives 35 + 7 = 42 and skill 9
    // gives 7 + 32 = 39. MaxUint guards both divisors against 0.
    uint32_t score = ((MinUint(GetYoungHorseValueCode(y), 100) + GetYoungHorsePopularity(y)) / 2) / MaxUint(c, 1) +
                     (traits * 7 + GetYoungHorseSpeed(y)) / 2 / MaxUint(FloorDiff(11, c), 1);
    if (person == 23 && IsGreyOrWhiteYoungHorse(y)) score += 5000;
    return score;
}

// Works out one score for each trainer speciality in advance, so that ScoreTrainerByFacts can
// compare many trainers without reading the horse again. For a light owner it returns early with
// scored false, and each trainer then scores 0.
YoungHorseTrainerFacts ReadYoungHorseTrainerFacts(uint32_t y) {
    YoungHorseTrainerFacts f;
    f.owner = GetYoungHorseOwner(y);
    f.scored = !IsLightOwner(f.owner);
    if (!f.scored) return f;
    const int32_t speed = static_cast<int32_t>(GetYoungHorseSpeed(y));
    const int32_t stamina = static_cast<int32_t>(GetYoungHorseStamina(y));
    const int32_t growth = static_cast<int32_t>(GetYoungHorseGrowthType(y));
    const int32_t fast = static_cast<int32_t>(FloorDiff(static_cast<uint32_t>(speed), 40));
    auto fd = [](int32_t a, int32_t b) { return a > b ? a - b : 0; };
    // Highest at stamina 40, with nothing left for stamina once it is 30 away. Speed counts only
    // above 40.
    f.bySpeciality[1] = fd(30, AbsInt(stamina - 40)) + fast + 40 * static_cast<int32_t>(GetYoungHorseSex(y));
    f.bySpeciality[2] = fast + (100 - stamina) / 2 - 10 * growth + 30;
    // Growth type 1 earns 30, its neighbours 15 and others nothing, and stamina is best at 60.
    // Speed 70, stamina 40 and growth 1 give 30 + 30 + 20 = 80.
    f.bySpeciality[3] = fast + 15 * fd(2, AbsInt(1 - growth)) + fd(40, AbsInt(60 - stamina));
    f.bySpeciality[4] = fast + 10 * growth + stamina / 2;
    f.bySpeciality[5] = MinInt(static_cast<int32_t>(GetYoungHorseStrength(y)), 40) +
                        MinInt(static_cast<int32_t>(GetYoungHorseFormCap(y)), 30) - 10 * growth + 30;
    f.bySpeciality[6] = 17 * static_cast<int32_t>(GetYoungHorseHealth2(y) + GetYoungHorseGuts2(y));
    // Slot 0 serves trainers whose speciality lies outside 1 to 6.
    f.bySpeciality[0] = 17 * static_cast<int32_t>(GetYoungHorseFlexibility2(y) + GetYoungHorseGuts1(y));
    f.weight = static_cast<int32_t>(GetOwnerSetting(f.owner, 9));
    // The player's own trainers are not looked up, because for the player ScoreTrainerByFacts adds
    // twice the trainer's rating instead of the bonus of 200.
    if (f.owner != kOwnerPlayer) {
        f.ownTrainers[0] = GetOwnerTrainer(f.owner, 0);
        f.ownTrainers[1] = GetOwnerTrainer(f.owner, 1);
    }
    return f;
}

int32_t ScoreTrainerByFacts(uint32_t trainer, const YoungHorseTrainerFacts& f) {
    if (trainer >= kTrainerDetailedCount || !f.scored) return 0;
    const uint32_t speciality = GetTrainerSpeciality(trainer);
    int32_t v = f.bySpeciality[speciality >= 1 && speciality <= 6 ? speciality : 0] * f.weight;
    if (f.owner == kOwnerPlayer) {
        v += 2 * static_cast<int32_t>(GetTrainerRating(trainer));
    } else if (f.ownTrainers[0] == trainer || f.ownTrainers[1] == trainer) {
        v += 200;
    }
    return v;
}

int IsTrainerWillingForYoungHorse(uint32_t trainer, uint32_t y) {
    const uint32_t code = GetYoungHorseValueCode(y);
    const uint32_t band = code >= 100 ? 0 : code >= 75 ? 1 : code >= 50 ? 2 : code >= 25 ? 3 : 4;
    static constexpr uint32_t kGood[5] = {104, 102, 100, 96, 92};
    static constexpr uint32_t kPlain[5] = {110, 105, 100, 95, 90};
    const uint32_t judgement = GetTrainerJudgement(trainer);
    // A trainer with judgement below 10 sees the speed coloured by the horse's value, and one
    // below 8 more strongly. At value code 80, speed 59 reads as 60 to a trainer of judgement 8
    // and passes, but stays 59 for one of judgement 10 and fails.
    const uint32_t percent = judgement >= 10 ? 100 : judgement >= 8 ? kGood[band] : kPlain[band];
    const uint32_t distance = GetYoungHorseDistance(y);
    const uint32_t growth = GetYoungHorseGrowthType(y);
    bool fits = false;
    switch (GetTrainerSpeciality(trainer)) {
        case 1: fits = GetYoungHorseSex(y) == 1; break;
        case 2: fits = distance >= 1000 && distance <= 1600; break;
        case 3: fits = distance >= 1800 && distance <= 2400; break;
        case 4: fits = distance > 2400 && growth != 0; break;
        case 5: fits = growth == 0 && GetYoungHorseExtraFlag(y) == 0; break;
        case 6: fits = GetYoungHorseHealth2(y) > 1 && GetYoungHorseGuts2(y) > 1; break;
        default: fits = GetYoungHorseFlexibility2(y) >= 2 && GetYoungHorseGuts1(y) >= 2; break;
    }
    return fits && GetYoungHorseSpeed(y) * percent / 100 >= 60 ? 1 : 0;
}

uint32_t GetYoungHorseSireLine(uint32_t youngHorse) { return GetStallionLine(GetYoungHorseSire(youngHorse)); }

uint32_t GetYoungHorseSaleFactor(uint32_t youngHorse) {
    // Falls as strength and speed rise, and stops at 0. Strength 40 and speed 60 give 140 - 21 =
    // 119.
    return FloorDiff(140, (GetYoungHorseStrength(youngHorse) + 30) * GetYoungHorseSpeed(youngHorse) / 200);
}

// ---- Decisions for the player -----------------------------------------------------------------------

int AutoDecideSummerSale() {
    // All three must hold: fewer than 20 noted horses of this group, funds of at least 10000 and a
    // non-zero part 2 in the player's split.
    return FindNotedYoungHorsesNoFilter(0x4000000u, nullptr) < 20 && GetPlayerFunds() > 9999 && GetPlayerShare(2) > 0
               ? 1
               : 0;
}

int AutoDecideBroodmareSale() {
    if (FindBroodmaresOfRanchNoFilter(0, nullptr, kRanchPlayer) >= GetPlayerBroodmareCapacity()) return 0;
    if (GetPlayerFunds() < 30000) return 0;
    // The chance is drawn last, so no random number is used when space or money already rules the
    // sale out. A parameter of 7 means 70 percent. The December sale follows the same order with
    // parameter 4.
    return ChancePercent(10 * GetOwnerParam(kOwnerPlayer, 5)) ? 1 : 0;
}

int AutoDecideDecemberSale() {
    if (FindNotedYoungHorsesNoFilter(0x2000000u, nullptr) >= 20 || GetPlayerFunds() < 30000) return 0;
    return ChancePercent(10 * GetOwnerParam(kOwnerPlayer, 4)) ? 1 : 0;
}

uint32_t GetPlayerAutoBuyCount(uint32_t flag) {
    if (flag) return GetRanchFacilityA(kRanchPlayer) + 1;
    // Without the flag at most one horse is bought, with a chance of 30, 60 or 90 percent for
    // settings 0, 1 and 2.
    return ChancePercent(30 + 30 * GetOwnerSetting(kOwnerPlayer, 14)) ? 1 : 0;
}

uint32_t EstimatePlayerAnnualCost() {
    const uint32_t horses = FindPlayerHorsesNoFilter(0, nullptr);
    const uint32_t noted = FindNotedYoungHorsesNoFilter(0, nullptr);
    const uint32_t young = FindYoungHorsesOfRanchNoFilter(0, nullptr, kRanchPlayer);
    const uint32_t mares = FindBroodmaresOfRanchNoFilter(0, nullptr, kRanchPlayer);
    // Adds 10000 for each full 5000 of reputation, twelve rounds of upkeep and a fixed 10000, with
    // a racehorse costing twice as much as the others. Reputation 12000, maintenance 300, 10
    // racehorses and 14 other horses give 20000 + 24000 + 10000 = 54000.
    return 10000 * (GetOwnerReputation(kOwnerPlayer) / 5000) +
           12 * (ComputeFacilityMaintenance() + 50 * (2 * horses + noted + young + mares)) + 10000;
}

uint32_t IsMareUnder16(uint32_t mare) { return GetBroodmareAge(mare) < 16 ? 1 : 0; }

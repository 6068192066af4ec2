// The promotion of the young horses of racing age: the share-out over the trainers (the season's
// best trainers first, then the owners' own trainers within limits, then the best-scoring ones),
// the template a rival owner's young horse may take over, and the making of each racehorse.
#include "season/young_horse_promotion.h"

#include <algorithm>
#include <iterator>

#include "database/entities/ability.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/owner_templates.h"
#include "database/rules/race_plan.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/stable_reservation_slots.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "season/year_end_sorting.h"

namespace {

// Turns young horses of racing age into racehorses once a year. Stable loads are first counted
// from the active racehorses; horses kept abroad are then converted at once, while those at home
// are collected and given trainers in successive passes, each skipping horses already placed. Only
// after the last pass are the home racehorses made. The passes share one set of counters and the
// single remembered template match, so all of it must be reset before a run. The name usage must
// be built before templates are matched and freed only after the last horse is named.
constexpr uint32_t kNoTrainer = kTrainerCount;
constexpr uint32_t kNoOwner = kOwnerCount;
constexpr uint32_t kCentreLimit = 400;
// A stable refuses only when its load is above this number, so one holding exactly 40 can still
// take a horse.
constexpr uint32_t kFullStable = 40;
constexpr uint32_t kHorsesPerOwner = 10;
constexpr uint32_t kTemplateOwnerFirst = 40;
constexpr uint32_t kTemplateOwnerLast = 47;
// The quotas add up to 20, the same number as kShuffled.
constexpr uint32_t kTopTrainerQuotas[4] = {8, 6, 4, 2};
constexpr uint32_t kShuffled = 20;

// The working arrays of one promotion. Owners of 238 and above, and trainers of 222 and above,
// have no counter: a horse may have neither.
struct Promotion {
    // Indexed by young horse id; kNoTrainer marks a horse still to be placed, which is what each
    // pass tests.
    uint16_t trainerOf[kYoungHorseNone];
    uint32_t load[kTrainerCount];
    // One row of owners per trainer: with 238 owners, trainer 2 and owner 5 share the counter 2 *
    // 238 + 5 = 481.
    uint32_t pairs[kTrainerCount * kOwnerCount];
    // Counts only young horses placed in this run; the racehorses already in training are not
    // added.
    uint32_t centre[2];
};
Promotion g_P;

// The remembered template match: at most one a year.
uint32_t g_MatchedTemplate = kTemplateCount;
uint32_t g_MatchedYoungHorse = kYoungHorseNone;
// The owner ChooseFallbackTrainer scores for.
uint32_t g_FallbackOwner = kNoOwner;
// What the fallback scores read of the young horse and its owner, read once per choice: nothing
// writes them while the trainers are scored.
YoungHorseTrainerFacts g_FallbackFacts;
uint32_t g_FallbackOwnerFlag = 0;

uint32_t CentreOf(uint32_t trainer) { return GetTrainerStableLocation(trainer) == 0 ? 0 : 1; }

// Returns 0 for an owner or trainer without a counter, so a horse without an owner never meets the
// limit per owner.
uint32_t PairCount(uint32_t trainer, uint32_t owner) {
    return trainer < kTrainerCount && owner < kNoOwner ? g_P.pairs[trainer * kOwnerCount + owner] : 0;
}

void CountLoad(uint32_t trainer, uint32_t owner) {
    if (trainer >= kTrainerCount) return;
    ++g_P.load[trainer];
    if (owner < kNoOwner) ++g_P.pairs[trainer * kOwnerCount + owner];
}

// Records the trainer and raises the centre count only. The stable load and the owner's count are
// raised separately by CountLoad. The trainer must be a valid id.
void GiveTrainer(uint32_t y, uint32_t trainer) {
    g_P.trainerOf[y] = static_cast<uint16_t>(trainer);
    ++g_P.centre[CentreOf(trainer)];
}

bool IsHomeArea(uint32_t area) { return area <= 6; }

// The area of the ranch where the young horse is kept; 99 for none.
uint32_t KeptArea(uint32_t y) {
    const uint32_t ranch = GetYoungHorseKeptRanch(y);
    // 99 lies outside both the home areas 0-6 and the areas abroad 7-10, so a horse without a
    // ranch is passed over by both loops of the promotion and does not age there.
    return ranch < kRanchCount ? GetRanchArea(ranch) : 99;
}

// Ranches 42-44 and 45-47 draw on id ranges of their own, the others up to 95 on the low range; a
// ranch above 95 gets no id.
uint32_t FreeRacehorseIdFor(uint32_t ranch) {
    if (ranch < 42 || (ranch >= 48 && ranch <= 95)) return FindFreeRacehorseIdLow();
    if (ranch >= 42 && ranch <= 44) return FindFreeRacehorseIdMid();
    if (ranch >= 45 && ranch <= 47) return FindFreeRacehorseIdHigh();
    return kRacehorseNone;
}

bool HasFreeExtraSlot() {
    for (uint32_t s = 0; s < kExtraSlotCount; ++s) {
        if (IsExtraSlotFree(s)) return true;
    }
    return false;
}

// The young horse takes over the matched template's abilities, looks and trainer.
uint32_t TakeOverTemplate(uint32_t y, uint32_t t) {
    // The racehorse already points to this same ability record, so the changes below reach it
    // without a further copy.
    const uint32_t a = GetYoungHorseAbilityId(y);
    SetAbilitySpeed(a, TemplateTakeOverSpeed(GetYoungHorseSpeed(y), GetTemplateSpeed(t)));
    SetAbilityStamina(a, GetTemplateStamina(t));
    SetAbilityGuts1(a, GetTemplateGuts1(t));
    SetAbilityGuts2(a, GetTemplateGuts2(t));
    SetAbilityFlexibility1(a, GetTemplateFlexibility1(t));
    SetAbilityFlexibility2(a, GetTemplateFlexibility2(t));
    SetAbilityTemper1(a, GetTemplateTemper1(t));
    SetAbilityTemper2(a, GetTemplateTemper2(t));
    SetAbilityHealth1(a, GetTemplateHealth1(t));
    SetAbilityHealth2(a, GetTemplateHealth2(t));
    SetAbilityGrowthType(a, GetTemplateGrowthType(t));
    SetAbilityGrowthPersistence(a, GetTemplateGrowthPersistence(t));
    SetAbilitySurface(a, GetTemplateSurface(t));
    SetAbilityFaceMark(a, GetTemplateFaceMark(t));
    SetAbilityLegMark(a, 0, GetTemplateLegMark0(t));
    SetAbilityLegMark(a, 1, GetTemplateLegMark1(t));
    SetAbilityLegMark(a, 2, GetTemplateLegMark2(t));
    SetAbilityLegMark(a, 3, GetTemplateLegMark3(t));
    SetAbilityExtraFlag(a, GetTemplateExtraFlag(t));
    SetYoungHorseFlag3(y, GetTemplateFlag3(t));
    SetYoungHorseFlag4(y, GetTemplateFlag4(t));
    SetYoungHorseRunnerCodeA(y, GetTemplateRunnerCodeA(t));
    SetYoungHorseRunnerCodeB(y, GetTemplateRunnerCodeB(t));
    SetYoungHorseRunnerCodeC(y, GetTemplateRunnerCodeC(t));
    SetYoungHorsePictureVariant1(y, GetTemplatePictureVariant1(t));
    SetYoungHorsePictureVariant2(y, GetTemplatePictureVariant2(t));
    SetYoungHorsePictureIndex(y, GetTemplatePictureIndex(t));
    // The three values gain 3 plus a draw below 3 and stop at 100: 97 with a gain of 4 becomes
    // 100.
    SetYoungHorseGrowthReserve(y, std::min<uint32_t>(GetYoungHorseGrowthReserve(y) + 3 + RandomBelow(3), 100u));
    SetYoungHorseStrength(y, std::min<uint32_t>(GetYoungHorseStrength(y) + 3 + RandomBelow(3), 100u));
    SetYoungHorseFormCap(y, std::min<uint32_t>(GetYoungHorseFormCap(y) + 3 + RandomBelow(3), 100u));
    // Comes after the ability writes, so that the distance is worked out from the values taken
    // over.
    RecomputeAbilityDistance(a);
    return GetTemplateTrainer(t);
}

// Callback for the trainer search. A trainer that is full, or has reached the owner's limit, gets
// 1 instead of being ruled out, so it can still be picked when nothing better is found. Open
// trainers get their score plus 2, so a score of 0 gives 2 and wins against a full stable.
uint32_t ScoreFallbackTrainer(uint32_t t) {
    const uint32_t o = g_FallbackOwner;
    if (g_P.load[t] > kFullStable || g_P.centre[CentreOf(t)] >= kCentreLimit) return 1;
    if (g_FallbackOwnerFlag == 0 && PairCount(t, o) >= kHorsesPerOwner) return 1;
    // A trainer whose own score is below -1 still stays a candidate, behind every open one.
    const int32_t score = ScoreTrainerByFacts(t, g_FallbackFacts) + 2;
    return score > 1 ? static_cast<uint32_t>(score) : 1;
}

// Sorts highest key first. Equal keys keep their order from the previous pass, so the order of the
// passes matters. The key buffer is static, so a key function must not call SortBy itself.
void SortBy(uint16_t* list, uint32_t n, uint32_t (*key)(uint32_t y)) {
    static uint32_t keys[kYoungHorseNone];
    for (uint32_t i = 0; i < n; ++i) keys[i] = key(list[i]);
    SortIdsByKey(keys, list, n, true);
}

// The player's horses get 0 and sink to the end, since neither the templates nor the top trainers'
// share may take them.
uint32_t SpeedKey(uint32_t y) { return IsPlayerYoungHorse(y) ? 0 : GetYoungHorseSpeed(y); }
// The owner fills the upper 16 bits and the speed the lower, which groups the horses by owner with
// the fastest first: owner 40 with speed 70 gives 2621510.
uint32_t OwnerSpeedKey(uint32_t y) { return GetYoungHorseOwner(y) * 65536 + GetYoungHorseSpeed(y); }

// The four best-ranked trainers of the season just ended take the first young horses of the list.
void GiveTopTrainersTheirShare(const uint16_t* list, uint32_t n) {
    uint16_t trainers[kTrainerCount + 1];
    uint32_t keys[kTrainerCount];
    const uint32_t m = FindTrainersNoFilter(kFindDetailedHome, trainers);
    for (uint32_t i = 0; i < m; ++i) keys[i] = GetTrainerRankHistory(trainers[i], 0);
    SortIdsByKey(keys, trainers, m, false);
    if (n == 0) return;
    // The cursor carries on from trainer to trainer. Without skipped horses the first takes
    // positions 0-7, the second 8-13, the third 14-17 and the fourth 18-19.
    uint32_t cursor = 0;
    for (uint32_t k = 0; k < 4 && k < m; ++k) {
        uint32_t quota = kTopTrainerQuotas[k];
        // At most one full round per trainer, so the loop ends even when too few free horses are
        // left to fill the quota.
        for (uint32_t steps = 0; steps < n && quota > 0; ++steps) {
            const uint32_t y = list[cursor];
            cursor = (cursor + 1) % n;
            if (g_P.trainerOf[y] != kNoTrainer || IsPlayerYoungHorse(y)) continue;
            GiveTrainer(y, trainers[k]);
            --quota;
        }
    }
}

// Needs the list grouped by owner, because the count k restarts whenever the owner changes. k also
// rises for horses that found no trainer, so an owner's places limit the horses tried, not those
// placed. The player's horses take their reserved trainer without any check of load.
void PlaceWithOwnersTrainers(const uint16_t* list, uint32_t n) {
    uint32_t owner = kNoOwner + 1;
    uint32_t k = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t y = list[i];
        if (g_P.trainerOf[y] != kNoTrainer) continue;
        const uint32_t o = GetYoungHorseOwner(y);
        if (o != owner) {
            owner = o;
            k = 0;
        }
        uint32_t t = kNoTrainer;
        if (IsPlayerYoungHorse(y)) {
            t = GetReservationTrainer(y);
        } else if (k < OwnerTrainerPlaces(GetOwnerKind(o))) {
            // Even ids look for a trainer at location 1, odd ids at location 0; the owner's second
            // trainer is tried at the same location as the first.
            const uint32_t location = (y % 2 == 0) ? 1 : 0;
            t = TryOwnerTrainer(o, y, location, 0);
            if (t >= kTrainerCount) t = TryOwnerTrainer(o, y, location, 1);
        }
        if (t < kTrainerCount) {
            GiveTrainer(y, t);
            CountLoad(t, o);
        }
        ++k;
    }
}

}  // namespace

// Builds the weight code step by step with a cap of 120 after each increase, so the stamina
// deduction works on an already capped value. Variant 1, draw 5, speed 70, stamina 60, surface 1,
// flexibility 2, health 2 and no flags give 45, 52, 46, 47 and finally 51.
uint32_t ComputeBaseWeightCode(uint32_t pictureVariant1, uint32_t draw, uint32_t speed, uint32_t stamina,
                               uint32_t surface, uint32_t flexibility2, uint32_t health1, uint32_t extraFlag,
                               uint32_t flag3, uint32_t flag4) {
    constexpr uint32_t kCap = 120;
    uint32_t w = 20 * (pictureVariant1 + 1) + draw;
    w = std::min(w + speed / 10, kCap);
    w = FloorDiff(w, stamina / 10);
    w = std::min(w + surface, kCap);
    w = std::min(w + flexibility2 + health1, kCap);
    return std::min(w + extraFlag + flag3 + flag4, kCap);
}

uint32_t TraitCodeForWeight(uint32_t code, uint32_t health1, uint32_t flexibility1, uint32_t extraFlag, uint32_t flag3,
                            uint32_t flag4) {
    // Code 65 is 500 kg and code 45 is 460 kg; the weights between them always give 0.
    const uint32_t kg = code * 2 + 370;
    if (kg >= 500) {
        const bool heavy = (health1 >= 2 && flexibility1 <= 1) || extraFlag != 0 || (flag3 != 0 && flag4 != 0);
        return heavy ? 2 : 0;
    }
    if (kg <= 460) {
        if (health1 <= 1 && flexibility1 >= 2) return 1;
        return extraFlag != 0 ? 0 : 1;
    }
    return 0;
}

// The higher of the two speeds, but at least 65: 60 and 62 give 65, 60 and 70 give 70.
uint32_t TemplateTakeOverSpeed(uint32_t speed, uint32_t templateSpeed) {
    if (speed < 65 && templateSpeed < 65) return 65;
    return std::max(speed, templateSpeed);
}

// The lower bound is 5 under the template's speed but never above 65, so fast templates admit a
// wide range: a template of 80 admits 65-83, one of 60 admits 55-63.
bool IsTemplateSpeedAdmitted(uint32_t speed, uint32_t templateSpeed) {
    const uint32_t low = std::min(65u, FloorDiff(templateSpeed, 5));
    return speed >= low && speed <= templateSpeed + 3;
}

// Takes the first of the owner's templates that fits in speed, stamina within 15, sex and growth
// type and whose name is unused, and remembers it with the horse for
// CreateRacehorseFromYoungHorse. Horses bred or kept at the player's ranch never match.
bool MatchOwnerHorseTemplate(uint32_t y, uint32_t owner) {
    if (GetYoungHorseKeptRanch(y) == kRanchPlayer || GetYoungHorseRanch(y) == kRanchPlayer) return false;
    const uint32_t speed = GetYoungHorseSpeed(y);
    const uint32_t stamina = GetYoungHorseStamina(y);
    for (uint32_t i = 0; i < kTemplatesPerOwner; ++i) {
        const uint32_t t = GetTemplateIndex(owner, i);
        if (t >= kTemplateCount || !IsTemplateAvailable(t)) continue;
        if (!IsTemplateSpeedAdmitted(speed, GetTemplateSpeed(t))) continue;
        const uint32_t ts = GetTemplateStamina(t);
        if (stamina < FloorDiff(ts, 15) || stamina > ts + 15) continue;
        if (GetYoungHorseSex(y) != GetTemplateSex(t) || GetYoungHorseGrowthType(y) != GetTemplateGrowthType(t)) continue;
        if (IsNameInUse(GetTemplateName(t))) continue;
        g_MatchedTemplate = t;
        g_MatchedYoungHorse = y;
        return true;
    }
    return false;
}

// Equal loads go to the lowest id: loads 5, 3, 3 for trainers 200-202 give 201. The first id must
// be a valid trainer, as its load is read without a check.
uint32_t LeastLoadedTrainer(uint32_t first, uint32_t last) {
    uint32_t best = first;
    for (uint32_t t = first; t <= last && t < kTrainerCount; ++t) {
        if (g_P.load[t] < g_P.load[best]) best = t;
    }
    return best;
}

// Tests one of the owner's own trainers against location, stable load, centre limit, horses per
// owner and finally his willingness; any failure gives kNoTrainer.
uint32_t TryOwnerTrainer(uint32_t owner, uint32_t y, uint32_t location, uint32_t which) {
    const uint32_t t = GetOwnerTrainer(owner, which);
    if (t >= kTrainerCount || g_P.load[t] > kFullStable || GetTrainerStableLocation(t) != location) return kNoTrainer;
    if (g_P.centre[CentreOf(t)] >= kCentreLimit) return kNoTrainer;
    if (GetOwnerParamFlag1(owner) != 1 && PairCount(t, owner) > kHorsesPerOwner) return kNoTrainer;
    return IsTrainerWillingForYoungHorse(t, y) ? t : kNoTrainer;
}

// The search passes its callback nothing but a trainer id, so owner, flag and horse facts must be
// stored before it starts. The result comes back in g_BestTrainer and is read at once.
uint32_t ChooseFallbackTrainer(uint32_t owner, uint32_t y) {
    g_FallbackOwner = owner;
    g_FallbackOwnerFlag = GetOwnerParamFlag1(owner);
    g_FallbackFacts = ReadYoungHorseTrainerFacts(y);
    FindTrainers(kFindDetailedHome | kFindBestPick, ScoreFallbackTrainer, nullptr);
    return g_BestTrainer < kTrainerCount ? g_BestTrainer : kNoTrainer;
}

void ReserveNamePair(const uint16_t* pair) {
    char text[kPairCodeBytes * 2];
    GetNamePairText(pair, text, 0, sizeof text);
    // A pair that yields no text reserves nothing.
    if (text[0] != 0) AddReservedName(text);
}

void AssignGeneratedName(uint32_t r) {
    uint16_t pair[2] = {0xFFFF, 0xFFFF};
    NameRacehorse(r, pair);
    ReserveNamePair(pair);
    SetHorseNameWord(r, 0, pair[0]);
    SetHorseNameWord(r, 1, pair[1]);
}

// Makes the racehorse and clears the young horse. Both ways out for lack of room come before the
// first write, so the young horse is then left unchanged. The given trainer may be kNoTrainer, and
// a template replaces it with its own.
void CreateRacehorseFromYoungHorse(uint32_t y, uint32_t trainer) {
    const uint32_t kept = GetYoungHorseKeptRanch(y);
    const uint32_t r = FreeRacehorseIdFor(kept);
    // No room now: the young horse stays one and tries again next year.
    if (r >= kRacehorseLightFirst) return;
    const bool player = IsPlayerYoungHorse(y) != 0;
    // Checked before the racehorse record is cleared, because a player's horse needs an extra slot
    // further down.
    if (player && !HasFreeExtraSlot()) return;
    ClearRacehorse(r);

    SetHorseAbilityId(r, GetYoungHorseAbilityId(y));
    SetHorseDam(r, GetYoungHorseDam(y));
    SetHorseSire(r, GetYoungHorseSire(y));
    SetHorseSex(r, GetYoungHorseSex(y));
    SetHorseBirthRanch(r, GetYoungHorseRanch(y));
    SetHorseAcquisition(r, GetYoungHorseAcquisition(y));
    SetHorsePriceCode(r, GetYoungHorsePriceCode(y));
    ClearHorseJockey(r);

    bool templated = IsDetailedDomesticId(r) && y == g_MatchedYoungHorse && g_MatchedTemplate < kTemplateCount;
    // The name was unused at the match, but other horses are named before this one is made, so it
    // is tested again; if it is taken, the match is dropped.
    if (templated && IsNameInUse(GetTemplateName(g_MatchedTemplate))) {
        g_MatchedTemplate = kTemplateCount;
        g_MatchedYoungHorse = kYoungHorseNone;
        templated = false;
    }
    // Must come before the reads below: flags, pictures, runner codes and weight are all to come
    // from the values taken over.
    if (templated) trainer = TakeOverTemplate(y, g_MatchedTemplate);

    const uint32_t flag3 = GetYoungHorseFlag3(y);
    const uint32_t flag4 = GetYoungHorseFlag4(y);
    const uint32_t extra = GetYoungHorseExtraFlag(y);
    const uint32_t base =
        ComputeBaseWeightCode(GetYoungHorsePictureVariant1(y), RandomBelow(11), GetYoungHorseSpeed(y),
                              GetYoungHorseStamina(y), GetYoungHorseSurface(y), GetYoungHorseFlexibility2(y),
                              GetYoungHorseHealth1(y), extra, flag3, flag4);
    SetHorseFlag3(r, flag3);
    SetHorseFlag4(r, flag4);
    SetHorseBaseWeightCode(r, base);
    const uint32_t manager = kept < kRanchCount ? GetRanchPerson(kept) : 0;
    // The current weight starts 5 or more codes above the base, capped at 120, less the ranch
    // manager's skill: base 51, draw 4 and skill 3 give 57.
    const uint32_t current = FloorDiff(std::min(base + 5 + RandomBelow(11), 120u),
                                       kept < kRanchCount ? GetRanchPersonSkill4(manager) : 0);
    SetHorseWeightCode(r, current);

    SetHorseGrowthReserve(r, GetYoungHorseGrowthReserve(y));
    SetHorseStrength(r, GetYoungHorseStrength(y));
    SetHorseFormCap(r, GetYoungHorseFormCap(y));
    SetHorsePictureVariant1(r, GetYoungHorsePictureVariant1(y));
    SetHorsePictureVariant2(r, GetYoungHorsePictureVariant2(y));
    SetHorseRunnerCodeA(r, GetYoungHorseRunnerCodeA(y));
    SetHorseRunnerCodeB(r, GetYoungHorseRunnerCodeB(y));
    SetHorseRunnerCodeC(r, GetYoungHorseRunnerCodeC(y));
    SetHorsePictureIndex(r, GetYoungHorsePictureIndex(y));
    SetHorseClass(r, IsDetailedDomesticId(r) ? 0 : 6);
    SetHorsePopularity(r, GetYoungHorsePopularity(y) / 2);
    SetHorseRestCode2(r, 0);
    SetHorsePlace(r, 1);
    SetHorseOwner(r, GetYoungHorseOwner(y));
    SetHorseTrainer(r, trainer);
    SetHorseTraitCode(r, TraitCodeForWeight(base, GetYoungHorseHealth1(y), GetYoungHorseFlexibility1(y), extra, flag3,
                                            flag4));

    if (player) {
        const uint32_t word = GetReservationName(y);
        if (IsWordIdValid(word)) {
            SetHorseNameWord(r, 0, word);
            SetHorseNameWord(r, 1, kInvalidWordId);
        } else {
            AssignGeneratedName(r);   // no name was chosen, or the created names were full
        }
        const uint32_t slot = AllocHorseExtraSlot(r);
        const uint32_t note = FindYoungNote(y);
        if (note < kYoungNoteCount) {
            // The condition moves from the ranch note to the racehorse's extra slot, after which
            // the note is free for another horse.
            SetExtraSlotCondition(slot, GetYoungNoteCondition(note));
            ClearYoungNote(note);
        }
    } else if (templated) {
        const char* name = GetTemplateName(g_MatchedTemplate);
        const uint32_t word = AddCreatedName(name);
        if (IsWordIdValid(word)) {
            AddReservedName(name);
            SetHorseNameWord(r, 0, word);
            SetHorseNameWord(r, 1, kInvalidWordId);
        } else {
            // Without room for the created name the horse keeps the template's abilities and only
            // its name is generated.
            AssignGeneratedName(r);
        }
        // The match is used up here, so no later horse can take it.
        g_MatchedTemplate = kTemplateCount;
        g_MatchedYoungHorse = kYoungHorseNone;
    } else {
        AssignGeneratedName(r);
    }

    // Read before the record is cleared, as the stallion's count is raised only afterwards.
    const uint32_t sire = GetYoungHorseSire(y);
    ClearYoungHorse(y);
    IncStallionRacingProgeny(sire);
}

void PromoteYoungHorsesToRacehorses() {
    BuildNameUsage(0);
    std::fill(std::begin(g_P.trainerOf), std::end(g_P.trainerOf), static_cast<uint16_t>(kNoTrainer));
    std::fill(std::begin(g_P.load), std::end(g_P.load), 0u);
    std::fill(std::begin(g_P.pairs), std::end(g_P.pairs), 0u);
    g_P.centre[0] = g_P.centre[1] = 0;
    g_MatchedTemplate = kTemplateCount;
    g_MatchedYoungHorse = kYoungHorseNone;

    for (uint32_t h = 0; h < kRacehorseLightFirst; ++h) {
        if (IsRacehorseSlotFree(h) || GetHorseRetireState(h) != 0) continue;
        const uint32_t t = GetHorseTrainer(h);
        if (t >= kTrainerCount) continue;
        // Free slots and retiring horses take no place in a stable; counts per owner are kept only
        // for the detailed domestic horses.
        ++g_P.load[t];
        if (IsDetailedDomesticId(h)) {
            const uint32_t o = GetHorseOwner(h);
            if (o < kNoOwner) ++g_P.pairs[t * kOwnerCount + o];
        }
    }

    // Young horses abroad go at once to the trainers of their owners' groups.
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (IsYoungHorseSlotFree(y)) continue;
        const uint32_t area = KeptArea(y);
        if (area < 7 || area > 10) continue;
        // A horse of age 0 only grows a year older and waits for the next run.
        if (GetYoungHorseAge(y) == 0) {
            IncYoungHorseAge(y);
            continue;
        }
        const uint32_t o = GetYoungHorseOwner(y);
        // Owners outside the two groups get no trainer, but their horses are still made into
        // racehorses.
        uint32_t t = kNoTrainer;
        if (o >= 108 && o <= 147) t = LeastLoadedTrainer(200, 202);
        if (o >= 148 && o <= 187) t = LeastLoadedTrainer(203, 205);
        // Raised before the next horse is looked at, so that horses abroad spread over the three
        // trainers of their group.
        if (t < kTrainerCount) ++g_P.load[t];
        CreateRacehorseFromYoungHorse(y, t);
    }

    static uint16_t list[kYoungHorseNone + 1];
    uint32_t n = 0;
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (IsYoungHorseSlotFree(y) || !IsHomeArea(KeptArea(y))) continue;
        if (GetYoungHorseAge(y) == 0) {
            IncYoungHorseAge(y);
            continue;
        }
        list[n++] = static_cast<uint16_t>(y);
    }
    g_P.centre[0] = g_P.centre[1] = 0;

    SortBy(list, n, SpeedKey);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t y = list[i];
        const uint32_t o = GetYoungHorseOwner(y);
        // The list runs fastest first and the loop stops at the first match, so at most one horse
        // a year, the fastest that fits, takes a template.
        if (o < kTemplateOwnerFirst || o > kTemplateOwnerLast || !MatchOwnerHorseTemplate(y, o)) continue;
        const uint32_t t = GetTemplateTrainer(g_MatchedTemplate);
        if (t < kTrainerCount) GiveTrainer(y, t);
        break;
    }
    // Only the front of the list is mixed, so the top trainers still draw on the fastest horses
    // but not in strict order of speed.
    ShuffleUint16(list, std::min(n, kShuffled), kShuffled);
    GiveTopTrainersTheirShare(list, n);

    SortBy(list, n, OwnerSpeedKey);
    PlaceWithOwnersTrainers(list, n);

    // The most popular horses choose first, while the stables still have room.
    SortBy(list, n, GetYoungHorsePopularity);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t y = list[i];
        if (g_P.trainerOf[y] != kNoTrainer) continue;
        const uint32_t o = GetYoungHorseOwner(y);
        const uint32_t t = ChooseFallbackTrainer(o, y);
        // The horse keeps kNoTrainer and is still made into a racehorse below.
        if (t >= kTrainerCount) continue;
        GiveTrainer(y, t);
        CountLoad(t, o);
    }

    g_P.centre[0] = g_P.centre[1] = 0;
    // The list is still in order of popularity, so when free racehorse ids run out it is the less
    // popular horses that remain young horses.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t y = list[i];
        const uint32_t t = g_P.trainerOf[y];
        if (t < kTrainerCount) ++g_P.centre[CentreOf(t)];
        CreateRacehorseFromYoungHorse(y, t);
        g_App.PumpMessages();
    }
    FreeNameUsage();
}

// The accompanying trainer of a sale, his form, and the secretary's refusals.
#include "breeding/sale_talks.h"

#include <algorithm>
#include <vector>

#include "breeding/sale_core.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"

namespace {

constexpr uint32_t kSaleTalksNoTrainer = kTrainerCount;
// The week of the year from which a trainer's form counts, by sale kind.
constexpr uint32_t kFormWeek[3] = {26, 46, 35};

// The trainer choice, summer (and broodmare) and December: the secretary's question about the
// best-disposed trainer and her word when the player declines, the question of a trainer the
// player picked and his refusal, and how many of the best-disposed trainers will come along.
struct TrainerChoiceTalk {
    uint32_t askBest;
    uint32_t pickAnother;
    uint32_t trainerAccepts;
    uint32_t trainerDeclines;
    uint32_t willing;
};
constexpr TrainerChoiceTalk kSummerTrainerTalk = {12009, 12010, 12011, 12012, 10};
constexpr TrainerChoiceTalk kDecemberTrainerTalk = {12199, 12200, 12201, 12202, 5};

// The refusals: owned, too dear, bred at the player's ranch.
constexpr uint32_t kSummerOwned = 12060;
constexpr uint32_t kSummerTooDear = 12061;
constexpr uint32_t kSummerOwnBred = 12062;
constexpr uint32_t kDecemberOwned = 12227;
constexpr uint32_t kDecemberTooDear = 12228;

// A trainer who regards the player at 0 or 1 does not come along.
uint32_t RatingOfWilling(uint32_t trainer) {
    const uint32_t rating = GetTrainerRating(trainer);
    return rating > 1 ? rating : 0;
}

uint32_t ChooseTrainer(const TrainerChoiceTalk& lines) {
    uint16_t found[kTrainerCount + 1];
    const uint32_t n = FindTrainers(kFindDetailedHome | kFindBestPick, RatingOfWilling, found);
    // Nobody to ask: the player goes alone, without a question.
    if (n == 0) return kSaleTalksNoTrainer;
    const uint32_t best = g_BestTrainer;
    std::vector<uint16_t> byRating(found, found + n);
    std::vector<uint32_t> ratings(n);
    for (uint32_t i = 0; i < n; ++i) ratings[i] = GetTrainerRating(byRating[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(ratings.data(), byRating.data(), nullptr, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 1);
    const auto willing = byRating.begin() + MinUint(n, lines.willing);

    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    for (;;) {
        {
            ScopedTalk talk(d, secretary);
            SetMsgTrainer(static_cast<uint16_t>(best), 0);
            if (d.Ask(secretary, lines.askBest)) return best;
            d.Say(secretary, lines.pickAnother);
        }
        // A closed list brings the secretary's question back, so a yes always leads out.
        for (;;) {
            std::vector<uint16_t> ids(byRating);
            ids.push_back(static_cast<uint16_t>(kSaleTalksNoTrainer));
            PickRequest pick;
            pick.kind = ListKind::Trainer;
            pick.mode = PickMode::Select;
            pick.ids = ids.data();
            pick.options.flags = kPickerClose;
            const uint32_t picked = d.PickOne(pick);
            if (picked >= kSaleTalksNoTrainer) break;
            const uint32_t speaker = TrainerSpeaker(picked);
            if (std::find(byRating.begin(), willing, picked) != willing) {
                if (d.Ask(speaker, lines.trainerAccepts)) return picked;
            } else {
                d.Say(speaker, lines.trainerDeclines);
            }
        }
    }
}

// The form walk: the trainer's judgement grade and the sale's form week.
uint32_t g_FormGrade = 0;
uint32_t g_FormWeek = 0;

// A race since the form week that shows the trainer in form; the walk ends at the first race
// before it.
uint32_t FormRace(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1 || GetCodeWeekOfYear(code) < g_FormWeek) return 2;
    if (place != 0) return 0;
    const uint32_t race = GetRaceIndexFromCode(code);
    if (g_FormGrade == 5) return 1;
    if (g_FormGrade == 4) return IsOpenClassRace(race) || IsFeatureRace(race) ? 1 : 0;
    return IsOpenClassRace(race) ? 1 : 0;
}

void ExplainRefusal(uint32_t horse, uint32_t owned, uint32_t tooDear, uint32_t ownBred) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    ScopedTalk talk(d, secretary);
    SetMsgYoungHorse(static_cast<uint16_t>(horse), 0);
    uint32_t message = ownBred;
    if (GetYoungHorseOwner(horse) != kOwnerCount) {
        message = owned;
    } else if (GetYoungHorseValue(horse) > GetPlayerFunds()) {
        message = tooDear;
    }
    d.Say(secretary, message);
}

}  // namespace

uint32_t ChooseSaleTrainer() { return ChooseTrainer(kSummerTrainerTalk); }
uint32_t ChooseDecemberSaleTrainer() { return ChooseTrainer(kDecemberTrainerTalk); }

void SetSaleTrainerForm(uint32_t trainer) {
    SaleState& s = g_SaleState;
    s.trainerInForm = 0;
    s.formWeek = kFormWeek[MinUint(s.saleKind, 2)];
    // Without a trainer there is nobody in form.
    if (trainer >= kSaleTalksNoTrainer) return;
    g_FormGrade = GetTrainerJudgementGrade(trainer);
    g_FormWeek = s.formWeek;
    std::vector<uint16_t> horses(kRacehorseLightFirst + 1);
    const uint32_t n = FindRacehorsesOfTrainer(kFindDetailedHome, nullptr, horses.data(), trainer);
    for (uint32_t i = 0; i < n && !s.trainerInForm; ++i) {
        if (AnyCareerRace(horses[i], FormRace, -1)) s.trainerInForm = 1;
    }
}

void ExplainSummerSaleRefusal(uint32_t horse) { ExplainRefusal(horse, kSummerOwned, kSummerTooDear, kSummerOwnBred); }

void ExplainDecemberSaleRefusal(uint32_t horse) {
    // Every December horse may be bought by the player when it is free and affordable.
    ExplainRefusal(horse, kDecemberOwned, kDecemberTooDear, kDecemberTooDear);
}

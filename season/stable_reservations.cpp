// The entrusting of the player's yearlings: the trainers' room for them, the player's choice of
// name and trainer, and the automatic choice.
#include "season/stable_reservations.h"

#include <algorithm>
#include <iterator>

#include "breeding/player_taste.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_windows.h"
#include "info/name_entry.h"
#include "media/message_context.h"
#include "season/year_end_sorting.h"

namespace {

constexpr uint32_t kPlayer = 56;
constexpr uint32_t kYearlingsOfPlayer = 0x82000000u;
constexpr uint32_t kStableReservationsFullStable = 40;
constexpr uint32_t kPlayerHorsesPerTrainer = 6;

// The messages of the entrusting.
constexpr uint32_t kMessageFirstEntrusting = 3118;
constexpr uint32_t kMessageEntrusting = 3119;
constexpr uint32_t kMessageNoRegardNoRoom = 3121;
constexpr uint32_t kMessageNoRoom = 3122;
constexpr uint32_t kMessageWilling = 3123;
constexpr uint32_t kMessageReluctant = 3124;
constexpr uint32_t kMessageBeforeName = 3126;
constexpr uint32_t kMessageAfterName = 3127;

// The entrusting's trainer tables: horses of each trainer, the player's horses of each trainer and
// the room left for the player's yearlings; the candidates and the best-rated one.
struct TrainerTables {
    uint32_t horses[kTrainerCount];
    uint32_t playerHorses[kTrainerCount];
    uint32_t capacity[kTrainerCount];
    uint16_t candidates[kTrainerCount + 1];
    uint32_t candidateCount;
    uint32_t bestRated;
};
TrainerTables g_Tables;
bool g_Entrusting = false;

uint32_t ScoreRating(uint32_t t) { return GetTrainerRating(t) + 1; }   // every candidate stays listed

void BuildTrainerTables() {
    TrainerTables& tb = g_Tables;
    std::fill(std::begin(tb.horses), std::end(tb.horses), 0u);
    std::fill(std::begin(tb.playerHorses), std::end(tb.playerHorses), 0u);
    std::fill(std::begin(tb.capacity), std::end(tb.capacity), 0u);
    for (uint32_t h = 0; h < kRacehorseOverseasFirst; ++h) {
        if (IsRacehorseSlotFree(h)) continue;
        const uint32_t t = GetHorseTrainer(h);
        if (t >= kTrainerCount) continue;
        ++tb.horses[t];
        if (IsPlayerHorse(h)) ++tb.playerHorses[t];
    }
    tb.candidateCount = FindTrainers(kFindDetailedHome | kFindBestPick, ScoreRating, tb.candidates);
    tb.bestRated = g_BestTrainer;
    const uint32_t reputation = GetOwnerReputation(kPlayer);
    for (uint32_t i = 0; i < tb.candidateCount; ++i) {
        const uint32_t t = tb.candidates[i];
        tb.capacity[t] = TrainerCapacityForPlayer(GetTrainerRating(t), GetTrainerRankHistory(t, 0), reputation,
                                                  tb.playerHorses[t]);
    }
    if (tb.bestRated < kTrainerCount) tb.capacity[tb.bestRated] = kUnlimitedCapacity;
}

// The trainer takes one more of the player's horses.
void CountEntrusted(uint32_t t) {
    if (t >= kTrainerCount) return;
    ++g_Tables.horses[t];
    ++g_Tables.playerHorses[t];
    if (g_Tables.capacity[t] != kUnlimitedCapacity && g_Tables.capacity[t] > 0) --g_Tables.capacity[t];
}

// The player's evaluation of each yearling, best first.
void SortByPlayerEvaluation(uint16_t* ids, uint32_t n) {
    uint32_t keys[kYoungHorseNone];
    for (uint32_t i = 0; i < n; ++i) keys[i] = SignedSortKey(EvaluateYoungHorse(kPlayer, ids[i], -1));
    SortIdsByKey(keys, ids, n, true);
}

uint32_t ListPlayerYearlings(uint16_t* ids) { return FindNotedYoungHorsesNoFilter(kYearlingsOfPlayer, ids); }

// The name the player gave the yearling at its window, when a racing name's entry holds it whole
// (empty otherwise).
const char* GivenName(uint32_t y) {
    const char* given = GetYoungHorseGivenName(y);
    return StrLen(given) < static_cast<uint32_t>(kRacingNameSize) ? given : "";
}

// The reservation's racing name: stored as a created name and handed out; the young horse's note
// then names it so too, so that its window and the other yearlings' checks read the name it races
// under.
void ReserveName(uint32_t y, const char* name) {
    const uint32_t word = AddCreatedName(name);
    AddReservedName(name);
    SetReservationName(y, word);
    if (IsWordIdValid(word)) SetYoungNoteText(FindYoungNote(y), name);
}

// The entrusting's young-horse window makes the reservation for its horse, then closes.
int32_t ReserveStable(uint32_t youngHorse) {
    ReserveStableForYoungHorse(youngHorse);
    return kInfoClosed;
}

}  // namespace

// ---- Room and limits ------------------------------------------------------------------------------

uint32_t TrainerCapacityForPlayer(uint32_t rating, uint32_t latestRank, uint32_t reputation, uint32_t playerHorses) {
    if (rating < 2) return 0;
    return FloorDiff(rating * (latestRank + 1) / 100 + reputation / 1000, playerHorses);
}

uint32_t AutoEntrustLimit(uint32_t latestRank, uint32_t rating, uint32_t reputation) {
    return std::min(30u, (latestRank + 1) / 12 + rating / 10 + reputation / 1000);
}

// ---- Entrusting -----------------------------------------------------------------------------------

void EntrustPlayerYoungHorses() {
    uint16_t ids[kYoungHorseNone + 1];
    const uint32_t n = ListPlayerYearlings(ids);
    if (n == 0) return;
    SetActivityMode(4);
    BuildTrainerTables();
    g_Entrusting = true;
    BuildNameUsage(0);
    const bool automatic = IsAutoAdvanceOn() != 0;
    if (automatic) {
        AutoEntrust(ids, n);
    } else {
        ManualEntrust(ids, n);
    }
    FreeNameUsage();
    g_Entrusting = false;
    if (automatic) return;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t y = ids[i];
        LearnPlayerAcquisitionTaste(y, n);
        LearnPlayerSpeedTaste(y);
        LearnPlayerYoungHorseTaste(y, -1, n);
        LearnPlayerCoatTaste(y, n);
        const uint32_t t = GetReservationTrainer(y);
        LearnPlayerTrainerSpecialityTaste(y, t, n);
        LearnPlayerTrainerQualityTaste(t, n);
    }
}

void ManualEntrust(const uint16_t* ids, uint32_t n) {
    Dialogue& d = GetDialogue();
    d.Say(CurrentSecretarySpeaker(), GetYearMod10000() == 0 ? kMessageFirstEntrusting : kMessageEntrusting);
    bool chosen[kTrainerCount] = {};
    uint32_t k = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The young horse's window of the entrusting: its command makes the reservation.
        InfoRequest window;
        window.kind = InfoWindow::YoungHorse;
        window.id = ids[i];
        window.flags = kEntrustStableWord;
        window.action = ReserveStable;
        d.Browse(window);
        const uint32_t t = GetReservationTrainer(ids[i]);
        if (t >= kTrainerCount) continue;   // a yearling without reservation counts for nobody
        CountEntrusted(t);
        if (!chosen[t]) ++k;
        chosen[t] = true;
    }
    if (k == 0) return;
    if (n / k > 2) {
        AddPlayerParam(40, n / k);
    } else {
        SubPlayerParam(40, 2 + RandomBelow(2));
    }
}

void AutoEntrust(uint16_t* ids, uint32_t n) {
    SortByPlayerEvaluation(ids, n);
    const TrainerTables& tb = g_Tables;
    const uint32_t reputation = GetOwnerReputation(kPlayer);
    const bool noSixLimit = GetOwnerParamFlag1(kPlayer) != 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t y = ids[i];
        AddStableReservation(y);
        uint16_t order[kTrainerCount + 1];
        uint32_t keys[kTrainerCount];
        const uint32_t m = tb.candidateCount;
        const YoungHorseTrainerFacts facts = ReadYoungHorseTrainerFacts(y);
        for (uint32_t c = 0; c < m; ++c) {
            order[c] = tb.candidates[c];
            keys[c] = SignedSortKey(ScoreTrainerByFacts(order[c], facts));
        }
        SortIdsByKey(keys, order, m, true);
        uint32_t chosen = tb.bestRated;
        for (uint32_t c = 0; c < m; ++c) {
            const uint32_t t = order[c];
            if (tb.capacity[t] == 0 || tb.horses[t] > kStableReservationsFullStable) continue;
            if (!noSixLimit && tb.playerHorses[t] > kPlayerHorsesPerTrainer) continue;
            if (tb.playerHorses[t] > AutoEntrustLimit(GetTrainerRankHistory(t, 0), GetTrainerRating(t), reputation)) continue;
            chosen = t;
            break;
        }
        SetReservationTrainer(y, chosen);
        CountEntrusted(chosen);
        // The name the player gave the yearling stays when a racing name may be it; otherwise
        // the generator names it.
        const char* given = GivenName(y);
        if (given[0] != 0 && CheckKatakanaNameFor(given, nullptr, y) == nullptr) {
            ReserveName(y, given);
            continue;
        }
        char name[64];
        if (GenerateNameCandidatesB(y, name, sizeof name) && name[0] != 0) ReserveName(y, name);
    }
}

void ReserveStableForYoungHorse(uint32_t y) {
    // Opened from the information window outside the year end, the room is counted afresh.
    if (!g_Entrusting) BuildTrainerTables();
    AddStableReservation(y);

    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    SetMsgYoungHorse(static_cast<uint16_t>(y), 0);
    d.Open(secretary);
    d.Prompt(secretary, kMessageBeforeName);
    // The entry offers the name the player gave the yearling at its window, the caret behind it;
    // the name check is the window's own, so that name is taken here as it was there.
    const ScopedNameUsage usage;
    char name[kRacingNameSize] = {};
    StrCopyN(name, GivenName(y), kRacingNameSize - 1);
    EntryRequest entry;
    entry.kind = EntryKind::KatakanaName;
    entry.buffer = name;
    entry.size = kRacingNameSize;
    entry.speaker = secretary;
    entry.cancellable = false;
    entry.youngHorse = y;
    if (d.Enter(entry) && name[0] != 0) ReserveName(y, name);
    d.Say(secretary, kMessageAfterName);
    d.Close();

    uint16_t ids[kTrainerCount + 1];
    std::copy_n(g_Tables.candidates, g_Tables.candidateCount + 1, ids);
    uint32_t chosen = kReservationNoTrainer;
    for (int32_t pass = 0; g_Tables.candidateCount > 0; ++pass) {
        PickRequest pick(ListKind::Trainer, PickMode::Select, ids);
        pick.options.flags = kPickerClose | (pass > 0 ? kPickerReopen : 0);
        const uint32_t t = d.PickOne(pick);
        if (t >= kTrainerCount) continue;
        const uint32_t speaker = TrainerSpeaker(t);
        SetMsgTrainer(static_cast<uint16_t>(t), 0);
        SetMsgYoungHorse(static_cast<uint16_t>(y), 0);
        if (g_Tables.capacity[t] != 0) {
            if (d.Ask(speaker, IsTrainerWillingForYoungHorse(t, y) ? kMessageWilling : kMessageReluctant)) {
                chosen = t;
                break;
            }
        } else {
            d.Say(speaker, GetTrainerRating(t) != 0 ? kMessageNoRoom : kMessageNoRegardNoRoom);
        }
    }
    SetReservationTrainer(y, chosen);
}

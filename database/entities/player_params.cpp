// The player's parameters and their mirror into owner-parameter row 56, the row's integrity
// mark, the player's ranch capacities and the choice of the player's trainers.
#include "database/entities/player_params.h"

#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

constexpr uint32_t kFirstSmallParam = 34;   // parameters 34-46 run 0-100, the others 0-220

uint32_t LimitOf(uint32_t i) { return i < kFirstSmallParam ? 220 : 100; }
uint8_t* ParamByte(uint32_t i) { return GetGameStateBlock() + game_state::kPlayerParams + i; }

// Level 0-10 of a parameter of 0-220.
uint32_t TwentiethLevel(uint32_t p) { return (p > 0 ? p - 1 : 0) / 20; }
// Level 0-2 of a parameter of 0-100.
uint32_t ThirdLevel(uint32_t p) { return p < 20 ? 0 : p < 80 ? 1 : 2; }

}  // namespace

// ---- New game ------------------------------------------------------------------------------------

void ResetGameState() {
    ResetGameStateBlock();
    // The owner steps need the owner tables; the block alone (data tools, tests) skips them.
    if (!g_OwnerTable.IsAllocated() || !g_OwnerParamTable.IsAllocated()) return;
    ResetPlayerOwner();
    ResetPartnerOwner();
    ClearPlayerCrownNames();
    ClearPartnerCrownNames();
    // The block holds the new-game values already; storing them again mirrors them into row 56.
    for (uint32_t i = 0; i < game_state::kPlayerParamCount; ++i) SetPlayerParam(i, *ParamByte(i), 0);
    SetParamCheckValue();
}

// ---- Parameters ------------------------------------------------------------------------------------

uint32_t GetPlayerParam(uint32_t i) { return i < game_state::kPlayerParamCount ? *ParamByte(i) : 0; }

void SetPlayerParam(uint32_t i, uint32_t v, uint32_t verify) {
    if (i >= game_state::kPlayerParamCount || v > LimitOf(i)) return;
    *ParamByte(i) = static_cast<uint8_t>(v);
    MirrorPlayerParam(i, verify);
}

uint32_t AddPlayerParam(uint32_t i, uint32_t amount) {
    if (i >= game_state::kPlayerParamCount || IsAutoAdvanceOn()) return GetPlayerParam(i);
    SetPlayerParam(i, AddWithCap(GetPlayerParam(i), amount, LimitOf(i)), 1);
    return GetPlayerParam(i);
}

uint32_t SubPlayerParam(uint32_t i, uint32_t amount) {
    if (i >= game_state::kPlayerParamCount || IsAutoAdvanceOn()) return GetPlayerParam(i);
    SetPlayerParam(i, SubtractWithFloor(GetPlayerParam(i), amount, 0), 1);
    return GetPlayerParam(i);
}

// Parameters 8-14 mix into one level: 8, 9 and 10 pull it up, 12, 13 and 14 down, 11 only
// dilutes. Without any weight every share is the all-ones quotient and the level comes out 0.
uint32_t GetPlayerWeightedLevel() {
    uint32_t p[7];
    uint32_t f = 0;
    for (uint32_t k = 0; k < 7; ++k) {
        p[k] = GetPlayerParam(8 + k);
        f += p[k];
    }
    uint32_t a = MulDiv(p[0], 300, f) + MulDiv(p[1], 200, f) + MulDiv(p[2], 100, f);
    a = SubtractToZero(a, MulDiv(p[4], 100, f));
    a = SubtractToZero(a, MulDiv(p[5], 200, f));
    a = SubtractToZero(a, MulDiv(p[6], 300, f));
    return MinUint(a / 20, 10);
}

uint32_t GetPlayerParamLevel(uint32_t i) {
    uint32_t p = GetPlayerParam(i);
    if (i <= 7 || (i >= 15 && i <= 33)) return TwentiethLevel(p);
    if (i <= 14) return GetPlayerWeightedLevel();
    if (i == 40 || i == 41) return p >= 50 ? 1 : 0;
    return ThirdLevel(p);
}

void MirrorPlayerParam(uint32_t i, uint32_t verify) {
    if (i >= game_state::kPlayerParamCount) return;
    if (verify) VerifyParamCheckValue();
    uint32_t level = GetPlayerParamLevel(i);
    if (i <= 7) {
        SetOwnerParam(kPlayerParamRow, i + 1, level);
    } else if (i <= 14) {
        SetOwnerParam(kPlayerParamRow, 9, level);
    } else if (i <= 33) {
        SetOwnerParam(kPlayerParamRow, i - 5, level);
    } else if (i <= 37) {
        SetOwnerSetting(kPlayerParamRow, i - 33, level);
    } else if (i <= 39) {
        SetOwnerSetting(kPlayerParamRow, i - 29, level);
    } else if (i == 40) {
        SetOwnerParamFlag1(kPlayerParamRow, level);
    } else if (i == 41) {
        SetOwnerParamFlag2(kPlayerParamRow, level);
    } else {
        SetOwnerSetting(kPlayerParamRow, i - 31, level);
    }
    if (verify) SetParamCheckValue();
}

// ---- The integrity mark ---------------------------------------------------------------------------

void SetParamCheckValue() { StoreParamCheckValue(GetOwnerParamRowCheck(kPlayerParamRow)); }

void VerifyParamCheckValue() {
    if (GetOwnerParamRowCheck(kPlayerParamRow) != GetParamCheckValue()) MarkParamCheckBroken();
}

// ---- The player's ranch and trainers -------------------------------------------------------------

uint32_t GetPlayerRanchManager() { return GetRanchPerson(kRanchPlayer); }

uint32_t GetPlayerStallionCapacity() {
    static const uint32_t kCapacity[3] = {0, 10, 20};
    uint32_t state = GetRanchFacilityF(kRanchPlayer);
    return state < 3 ? kCapacity[state] : 0;
}

uint32_t GetPlayerBroodmareCapacity() {
    static const uint32_t kCapacity[4] = {5, 10, 20, 20};
    return kCapacity[GetRanchFacilityA(kRanchPlayer) & 3];
}

// The player's trainers are the two with the highest regard among the listed home trainers
// (stable location 0 or 1) who regard the player at all; equal regard keeps the lower id first.
void AssignPlayerTrainers() {
    SetOwnerTrainer(kOwnerPlayer, 0, kTrainerCount);
    SetOwnerTrainer(kOwnerPlayer, 1, kTrainerCount);
    int32_t ratings[kTrainerDetailedCount];
    uint16_t ids[kTrainerDetailedCount];
    uint32_t n = 0;
    for (uint32_t t = 0; t < kTrainerDetailedCount; ++t) {
        if (IsTrainerSlotEmpty(t) || GetTrainerStableLocation(t) > 1) continue;
        uint32_t rating = GetTrainerRating(t);
        if (rating == 0) continue;
        ids[n] = static_cast<uint16_t>(t);
        ratings[n++] = static_cast<int32_t>(rating);
    }
    if (n == 0) return;
    MergeSortArrays<int32_t, uint16_t, int32_t>(ratings, ids, nullptr, static_cast<int32_t>(n), 0,
                                                CompareKeys, 0);
    SetOwnerTrainer(kOwnerPlayer, 0, ids[0]);
    if (n >= 2) SetOwnerTrainer(kOwnerPlayer, 1, ids[1]);
}

// The owner-versus start selections.
#include "versus/versus_selections.h"

#include <vector>

#include "database/owner.h"
#include "database/owner_evaluation.h"
#include "database/owner_params.h"
#include "database/ranch.h"
#include "database/versus_state.h"
#include "database/young_horse.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

constexpr uint32_t kCandidateCap = 200;

bool IsYearlingIn(uint32_t y, uint32_t lowArea, uint32_t highArea) {
    if (IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 1) return false;
    const uint32_t ranch = GetYoungHorseKeptRanch(y);
    if (ranch >= kRanchCount) return false;
    const uint32_t area = GetRanchArea(ranch);
    return area >= lowArea && area <= highArea;
}

bool HasOwner(uint32_t y) { return GetYoungHorseOwner(y) < kOwnerCount; }

// Largest first, stable.
void SortByKey(std::vector<int32_t>& keys, std::vector<uint16_t>& ids) {
    MergeSortArrays<int32_t, uint16_t, uint32_t>(keys.data(), ids.data(), nullptr, static_cast<int32_t>(ids.size()), 0,
                                                 CompareKeys, 0);
}

uint32_t PickFor(uint32_t owner, uint32_t share, const std::vector<uint16_t>& candidates) {
    const uint32_t p = GetOwnerParam(owner, share == 3 ? 7 : 6);
    std::vector<uint16_t> ids(candidates);
    std::vector<int32_t> keys(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const uint32_t y = ids[i];
        keys[i] = HasOwner(y) || ExceedsOwnerSpeedCap(GetYoungHorseSpeed(y), p) ? 0 : EvaluateYoungHorse(owner, y, -1);
    }
    SortByKey(keys, ids);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (HasOwner(ids[i])) continue;
        if (share != 3 || keys[i] != 0) return ids[i];
        // Overseas: nobody suits the owner, so the slowest free yearling is taken.
        uint32_t slowest = ids[i];
        for (uint16_t y : ids) {
            if (!HasOwner(y) && GetYoungHorseSpeed(y) < GetYoungHorseSpeed(slowest)) slowest = y;
        }
        return slowest;
    }
    return kYoungHorseNone;
}

}  // namespace

uint32_t PrepareYoungHorseCandidates(uint32_t share, uint16_t* out, uint32_t capacity) {
    std::vector<uint16_t> ids;
    std::vector<int32_t> keys;
    if (share == 3) {
        uint32_t limit = 0;
        for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
            if (!IsYearlingIn(y, 0, 6)) continue;
            if (GetYoungHorseAcquisition(y) == 1 && IsVersusOwnerId(GetYoungHorseOwner(y))) continue;
            limit = MaxUint(limit, GetYoungHorseSpeed(y) + 2);
        }
        for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
            if (IsYearlingIn(y, 7, 10) && !HasOwner(y) && GetYoungHorseSpeed(y) <= limit) ids.push_back(static_cast<uint16_t>(y));
        }
        ShuffleUint16(ids.data(), static_cast<uint32_t>(ids.size()), static_cast<uint32_t>(ids.size()));
        if (ids.size() > kCandidateCap) ids.resize(kCandidateCap);
        for (uint16_t y : ids) keys.push_back(static_cast<int32_t>(GetYoungHorseValueCode(y)));
        SortByKey(keys, ids);
    } else {
        std::vector<uint16_t> all;
        for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
            if (IsYearlingIn(y, 0, 6) && (share == 1 || !HasOwner(y))) all.push_back(static_cast<uint16_t>(y));
        }
        for (uint16_t y : all) keys.push_back(static_cast<int32_t>(GetYoungHorseValueCode(y)));
        SortByKey(keys, all);
        for (size_t i = RandomBelow(3); i < all.size() && ids.size() < kCandidateCap; i += 3) ids.push_back(all[i]);
    }
    const uint32_t n = MinUint(static_cast<uint32_t>(ids.size()), capacity);
    for (uint32_t i = 0; i < n; ++i) out[i] = ids[i];
    return n;
}

uint32_t RunYoungHorseSelection(uint32_t share) {
    // Least form: the selection panel, pick lists and their animations are not shown yet; the
    // picks are made as while the skip key is held.
    std::vector<uint16_t> owners;
    std::vector<uint32_t> quota;
    for (int32_t i = 0; i < g_VersusRanking.count && i < static_cast<int32_t>(kVersusParticipants); ++i) {
        const VersusRankingEntry& e = g_VersusRanking.entries[i];
        if (e.used == 0 || !IsVersusOwnerId(static_cast<uint32_t>(e.ownerId))) continue;
        if (SplitStatSeeded(static_cast<uint32_t>(e.ownerId), share) != 0) owners.push_back(static_cast<uint16_t>(e.ownerId));
    }
    ShuffleUint16(owners.data(), static_cast<uint32_t>(owners.size()), static_cast<uint32_t>(owners.size()));
    if (owners.empty()) return 0;
    for (uint16_t o : owners) quota.push_back(SplitStatSeeded(o, share));
    std::vector<uint16_t> candidates(kCandidateCap);
    candidates.resize(PrepareYoungHorseCandidates(share, candidates.data(), kCandidateCap));
    std::vector<uint32_t> picked(owners.size(), 0);
    const uint32_t count = static_cast<uint32_t>(owners.size());
    uint32_t picks = 0;
    bool forward = true;
    for (int32_t p = 0; p >= 0; p = SnakeNextPicker(p, forward, quota.data(), picked.data(), count)) {
        const uint32_t owner = owners[static_cast<uint32_t>(p)];
        const uint32_t y = PickFor(owner, share, candidates);
        if (y >= kYoungHorseNone) {
            picked[static_cast<uint32_t>(p)] = quota[static_cast<uint32_t>(p)];   // nothing left to take
            continue;
        }
        ++picked[static_cast<uint32_t>(p)];
        ++picks;
        SetYoungHorseOwner(y, owner);
        SetYoungHorsePriceCode(y, GetYoungHorseValueCode(y));
        SetYoungHorseKeptRanch(y, GetOwnerRanch(owner));
        SetYoungHorseAcquisition(y, share + 1);
    }
    return picks;
}

int32_t SnakeNextPicker(int32_t current, bool& forward, const uint32_t* quota, const uint32_t* picked, uint32_t count) {
    bool open = false;
    for (uint32_t i = 0; i < count; ++i) open = open || picked[i] < quota[i];
    if (!open || count == 0) return -1;
    int32_t next = current;
    const int32_t last = static_cast<int32_t>(count) - 1;
    // Two sweeps reach every participant; one with places left is always found.
    for (uint32_t step = 0; step < 2 * count + 2; ++step) {
        if (forward && next >= last) {
            forward = false;
        } else if (!forward && next <= 0) {
            forward = true;
        } else {
            next += forward ? 1 : -1;
        }
        // Turning at an end lets the end participant pick again.
        if (picked[next] < quota[next]) return next;
    }
    return -1;
}

bool ExceedsOwnerSpeedCap(uint32_t speed, uint32_t p) {
    const int32_t cap = MaxInt(0, 73 - (10 - static_cast<int32_t>(MinUint(p, 10))) * 150 / 100);
    return static_cast<int32_t>(speed) > cap;
}

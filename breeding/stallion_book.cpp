// The stallions' books of the mating season.
#include "breeding/stallion_book.h"

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"

namespace {

// Keeps two byte tables by stallion id, the bookings made and the bookings allowed, and answers
// whether a stallion can take one more mare. Each access goes through Entry, so an id of 450 or
// more lands in the shared spare entry and not outside the tables. Clearing empties both tables at
// once, so limits have to be set after it, not before. The room tests compare the two, with the
// player's allowance added where his own ties count.
constexpr uint32_t kStallionBookHomeAreas = 0x80000000u;   // the query's group of areas 0-6
constexpr uint32_t kSoleStallionLimit = 25;
constexpr uint32_t kReputationStep = 10000;
constexpr uint32_t kFullRelationStep = 20;
constexpr uint32_t kRoomRelationStep = 30;

struct StallionBook {
    uint8_t bookings[kStallionBookEntries] = {};
    uint8_t limits[kStallionBookEntries] = {};
};
StallionBook g_Book;

uint32_t Entry(uint32_t stallion) { return stallion < kStallionNone ? stallion : kStallionNone; }

}  // namespace

void ClearStallionBooks() { g_Book = StallionBook{}; }

// Adds to the counts already there: without a clear before it, mares already booked are counted
// twice.
void RecountStallionBooks() {
    uint16_t mares[kBroodmareIdListEntries];
    const uint32_t n = FindBroodmares(kStallionBookHomeAreas, nullptr, mares);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t mate = GetBroodmareMate(mares[i]);
        if (mate < kStallionNone) AddStallionBooking(mate);
    }
}

uint32_t GetStallionBookings(uint32_t stallion) { return g_Book.bookings[Entry(stallion)]; }

void AddStallionBooking(uint32_t stallion) {
    uint8_t& count = g_Book.bookings[Entry(stallion)];
    if (count < kMostBookings) ++count;
}

uint32_t GetStallionBookLimit(uint32_t stallion) { return g_Book.limits[Entry(stallion)]; }

void SetStallionBookLimit(uint32_t stallion, uint32_t limit) {
    // Capped before the cast, since 300 in a byte would become 44.
    g_Book.limits[Entry(stallion)] = static_cast<uint8_t>(limit < kMostBookings ? limit : kMostBookings);
}

bool IsOnlyStallionOfLineInRegion(uint32_t stallion) {
    return GetSireLineStallionCount(GetStallionRegion(stallion), GetStallionLine(stallion)) == 1;
}

void SetStallionBookLimits() {
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        // A skipped slot keeps its old limit, which is 0 after a clear and so gives no room.
        if (IsStallionSlotFree(id) || IsStallionRetired(id)) continue;
        // Health 2 of 1 gives 5 x 3 = 15; a value of 3 gives the same 25 as a sole stallion.
        SetStallionBookLimit(id, IsOnlyStallionOfLineInRegion(id) ? kSoleStallionLimit
                                                                  : 5 * (GetStallionHealth2(id) + 2));
    }
}

uint32_t PlayerBookAllowance(uint32_t stallion, uint32_t relationStep) {
    const uint32_t ranch = GetStallionRanch(stallion);
    // Whole steps only: a relation of 59 adds 2 at step 20 but 1 at step 30.
    const uint32_t relation = IsRanchDetailed(ranch) ? GetRanchRelation(ranch) / relationStep : 0;
    return relation + GetOwnerReputation(kOwnerPlayer) / kReputationStep;
}

bool IsStallionBookFull(uint32_t stallion) {
    if (IsStallionAtPlayerRanch(stallion)) return false;
    return GetStallionBookings(stallion) >= GetStallionBookLimit(stallion) + PlayerBookAllowance(stallion, kFullRelationStep);
}

bool HasBookRoom(uint32_t stallion) { return GetStallionBookings(stallion) < GetStallionBookLimit(stallion); }

bool HasBookRoomForPlayer(uint32_t stallion) {
    if (stallion >= kStallionNone) return false;
    return GetStallionBookings(stallion) < GetStallionBookLimit(stallion) + PlayerBookAllowance(stallion, kRoomRelationStep);
}

// The owner-versus mode flag and the participants' ranking, and the guarded read of a
// participant's display name.
#include "database/storage/versus_state.h"

#include "database/storage/calendar.h"
#include "framework/merge_sort.h"
#include "framework/strings.h"

// Holds the owner-versus state, ranks its participants and tests the calendar against the end of
// the game. Init prepares the ranking, SortVersusRanking turns the totals in the entries into
// positions, and ParticipantAt looks those positions up. The week tests compare one absolute week
// index for today with one derived from the length setting.
int g_OwnerVersusMode = 0;
VersusRanking g_VersusRanking = {};

namespace {

constexpr uint32_t kNameRing = 8;
char g_NameRing[kNameRing][kVersusNameBytes];
uint32_t g_NameRingCounter = 0;

}  // namespace

const char* GetVersusParticipantName(uint32_t slot) {
    static const char kEmpty[1] = {0};
    if (slot >= kVersusParticipants) return kEmpty;
    // Wraps before use, so a returned name is overwritten by the eighth later call.
    if (g_NameRingCounter >= kNameRing) g_NameRingCounter = 0;
    char* out = g_NameRing[g_NameRingCounter++];
    // A name that fills all 20 bytes without its terminator is cut, never read past the entry.
    StrCopyN(out, g_VersusRanking.entries[slot].name, kVersusNameBytes - 1);
    return out;
}

// ---- The ranking ---------------------------------------------------------------------------------

namespace {

constexpr uint32_t kNoParticipant = kVersusParticipants;

// The three keys of each ranking key, most important first (0 prize, 1 first places, 2 grade-one
// wins).
constexpr uint32_t kKeyOrder[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}};

uint32_t FieldValue(const VersusRankingEntry& e, uint32_t field) {
    switch (field) {
        case 0: return static_cast<uint32_t>(e.prize);
        case 1: return static_cast<uint32_t>(e.finishes[0]);
        default: return static_cast<uint32_t>(e.gradeOneWins);
    }
}

// One stable pass, largest first, of `slots` by the given field.
void SortSlotsBy(int32_t* slots, int32_t count, uint32_t field) {
    int32_t keys[kVersusParticipants];
    // The keys are rebuilt from the current slot order on each pass, so keys[i] belongs to
    // slots[i] when the sort starts.
    for (int32_t i = 0; i < count; ++i)
        keys[i] = static_cast<int32_t>(FieldValue(g_VersusRanking.entries[slots[i]], field));
    SortIntKeys(0, count, CompareKeys, keys, slots, nullptr, 0);
}

}  // namespace

void VersusRanking::Init(int32_t newKind, int32_t newCount) {
    kind = newKind;
    count = newCount;
    key = 0;
    length = 5;
    checkpoints = 0;
    waitForClick = 0;
    raceDisplay = 0;
    displayFilter = 0;
    for (uint32_t& p : stakePoints) p = 0;
    for (VersusRankingEntry& e : entries) {
        // This clears names and owner ids too, so they must be filled in after Init. The -1
        // positions set below keep ParticipantAt from finding anyone until the first sort.
        e = VersusRankingEntry{};
        e.previousStanding = -1;
        e.position = -1;
        e.standing = -1;
    }
    // Records of an earlier internet game must never go up with this one's result.
    for (auto& record : uploadRecords)
        for (uint8_t& b : record) b = 0;
}

int32_t VersusRanking::GetRaceCount(uint32_t slot) const {
    if (slot >= kVersusParticipants) return 0;
    const VersusRankingEntry& e = entries[slot];
    return e.finishes[0] + e.finishes[1] + e.finishes[2] + e.finishes[3];
}

uint32_t VersusRanking::GetKeyValue(uint32_t slot) const {
    if (slot >= kVersusParticipants) return 0;
    const VersusRankingEntry& e = entries[slot];
    switch (key) {
        case 0: return static_cast<uint32_t>(e.prize);
        case 1: return static_cast<uint32_t>(e.finishes[0]);
        case 2: return static_cast<uint32_t>(e.gradeOneWins);
        default: return 0;
    }
}

// Answers from the positions of the last sort, so changed totals show only after SortVersusRanking
// runs again.
uint32_t VersusRanking::ParticipantAt(int32_t position) const {
    if (position < 0 || position >= count) return kNoParticipant;
    for (uint32_t slot = 0; slot < kVersusParticipants; ++slot)
        if (entries[slot].position == position) return slot;
    return kNoParticipant;
}

// Uses the same scale as GetVersusWeekIndex. Length 1 gives 103, which is week 51 of year 1, and
// length 5 gives 311; length 0 ends at 73, early in the second half of year 1.
uint32_t VersusRanking::GetEndWeekIndex() const {
    if (length == 0) return 52 + 5 * 4 + 1;
    if (length >= 1 && length <= 5) return 51 + 52 * static_cast<uint32_t>(length);
    return 51;
}

uint32_t GetVersusWeekIndex() { return GetYearMod10000() * 52 + GetPeriod() * 4 + GetWeekOfPeriod(); }

bool VersusRanking::IsLastWeek() const { return GetVersusWeekIndex() == GetEndWeekIndex(); }

// Adding 4 to today's index avoids unsigned wrap-around. With an end index of 311 this holds from
// 307 on, and stays true after the end, unlike the equality test in IsLastWeek.
bool VersusRanking::IsInFinalWeeks() const { return GetVersusWeekIndex() + 4 >= GetEndWeekIndex(); }

bool VersusRanking::IsCheckpointWeek() const {
    if (checkpoints != 1 || !IsLastWeekOfMonth()) return false;
    const uint32_t month = GetCalendarMonth();
    if (month == 2 || month == 8 || month == 11) return true;
    // Month 5 counts only from year 1 on; the other three months count in year 0 as well.
    return month == 5 && GetYearMod10000() != 0;
}

void SortVersusRanking(int official) {
    VersusRanking& r = g_VersusRanking;
    // The clamp keeps the loops inside the eight-element slot arrays.
    const int32_t count = r.count < 0 ? 0 : (r.count > 8 ? 8 : r.count);
    // Must run before the new standings are written at the end, or the previous ones would be
    // lost.
    if (official == 1)
        for (VersusRankingEntry& e : r.entries) e.previousStanding = e.standing;
    // A key outside 0-2 ranks by prize, although GetKeyValue returns 0 for it.
    const uint32_t* order = kKeyOrder[r.key >= 0 && r.key <= 2 ? r.key : 0];
    int32_t slots[kVersusParticipants];
    for (int32_t i = 0; i < count; ++i) slots[i] = i;
    SortSlotsBy(slots, count, order[0]);
    bool tie = false;
    // After the sort equal values are neighbours, so comparing adjacent pairs finds every tie.
    for (int32_t i = 1; i < count; ++i)
        if (FieldValue(r.entries[slots[i]], order[0]) == FieldValue(r.entries[slots[i - 1]], order[0])) tie = true;
    if (tie) {
        // Least important key first from the slot order: each stable pass keeps the earlier ones
        // as tie-breakers.
        for (int32_t i = 0; i < count; ++i) slots[i] = i;
        // With key 1, two slots with 3 wins each and prizes of 500 and 800 end with the 800 slot
        // first. Slots equal in all three fields keep slot order.
        SortSlotsBy(slots, count, order[2]);
        SortSlotsBy(slots, count, order[1]);
        SortSlotsBy(slots, count, order[0]);
    }
    // Position 0 is the best, and tied participants still get different positions.
    for (int32_t i = 0; i < count; ++i) r.entries[slots[i]].position = i;
    if (official == 1)
        for (int32_t i = 0; i < count; ++i) r.entries[slots[i]].standing = r.entries[slots[i]].position;
}

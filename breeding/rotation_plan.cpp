// The race-schedule record: its entry operations, the gap rules, the checks against today and
// against a proposed race, and the write-back to the horse with the taste learnt from it.
#include "breeding/rotation_plan.h"

#include "breeding/player_taste.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"

namespace {

bool IsRace(uint16_t code) { return IsRaceCodeValid(code) != 0; }
// The empty code is ruled out first, so an unused entry cannot count as a rest whatever
// IsRaceCodeSpecial answers for it.
bool IsRest(uint16_t code) { return code != kRaceCodeNone && IsRaceCodeSpecial(code) != 0; }
bool IsOverseas(uint16_t code) { return IsOverseasRaceCode(code) != 0; }

// The cast to a signed type lets differences of two times go below zero, which D and the gap rules
// need.
int32_t T(uint16_t code) { return static_cast<int32_t>(GetCodeTimeIndex(code)); }
// d(e): weeks from the proposed code to an entry, negative when the entry lies before it.
int32_t D(uint16_t entry, uint16_t code) { return T(entry) - T(code); }

// The class of a code's race, or -1 when the slot holds no race of the table.
int32_t ClassOf(uint16_t code) {
    const uint32_t race = GetRaceIndexFromCode(code);
    // The -1 keeps an unknown race out of both groups tested below: class 0, and classes above 0.
    if (race >= kRaceCount) return -1;
    return static_cast<int32_t>(GetRaceClass(race));
}

bool IsOverseasRaceWithin(uint16_t code, uint16_t entry, int32_t n) {
    // The proposed week itself is left out and the limit is included: with n = 4 an entry 1 to 4
    // weeks later counts.
    const int32_t d = D(entry, code);
    return IsOverseas(entry) && d > 0 && d <= n;
}

// The entry rules; both slots hold the same rule, the overseas test uses slot 0.
constexpr RotationPlan::EntryRule kEntryRules[2] = {IsOverseasRaceWithin, IsOverseasRaceWithin};

}  // namespace

// The type of `a` chooses the side and `b` is only asked whether it is overseas: types 3 and 4
// want an overseas race, types 0 to 2 and 5 want one that is not. A rest or empty code on either
// side gives false.
bool IsSameCircuitKind(uint16_t a, uint16_t b) {
    if (!IsRace(a) || !IsRace(b)) return false;
    const uint32_t type = GetCodeType(a);
    if (type == 3 || type == 4) return IsOverseas(b);
    if (type <= 2 || type == 5) return !IsOverseas(b);
    return false;
}

RotationPlan::RotationPlan() { Clear(true); }

// The argument is the number of an extra slot, not a horse id; Load finds the horse from it.
void RotationPlan::LoadFromHorse(uint32_t slot) { Load(slot); }

void RotationPlan::Load(uint32_t slot) {
    // A bad slot leaves the record as it was instead of emptying it.
    if (slot >= kExtraSlotCount) return;
    Clear(true);
    for (uint32_t i = 0; i < kEntries; ++i) {
        const uint16_t code = static_cast<uint16_t>(GetPlannedRace(slot, i));
        // Reading stops at the first code that is neither race nor rest, so the used entries stay
        // packed from index 0 and anything stored behind a gap is not loaded.
        if (!IsRace(code) && !IsRest(code)) break;
        entries[count++] = code;
    }
    const uint32_t horse = GetExtraSlotHorse(slot);
    place = static_cast<int32_t>(GetHorsePlace(horse));
    restCounter = static_cast<int32_t>(GetHorseRestCounter(horse));
}

// Empties all entries, not just the used ones, because the gap rules read one entry past the last
// used one. Without clearState the horse's place and rest counter survive.
void RotationPlan::Clear(bool clearState) {
    for (uint16_t& e : entries) e = kRaceCodeNone;
    count = 0;
    if (clearState) {
        place = 0;
        restCounter = 0;
    }
}

void RotationPlan::CopyFrom(const RotationPlan& other) { *this = other; }

// ---- Access ----------------------------------------------------------------------------------------

bool RotationPlan::IsRaceAt(uint32_t i) const { return i < count && IsRace(entries[i]); }
bool RotationPlan::IsRestAt(uint32_t i) const { return i < count && IsRest(entries[i]); }

uint16_t RotationPlan::GetEntry(uint32_t i) const { return i < kEntries ? entries[i] : kRaceCodeNone; }

// Leaves `count` alone, so it is meant for replacing a used entry; a code set beyond the used ones
// would not be seen by the searches.
void RotationPlan::SetAt(uint32_t i, uint16_t code) {
    if (i < kEntries) entries[i] = code;
}

bool RotationPlan::Insert(uint32_t i, uint16_t code) {
    // A full record would lose its last entry, and a place past the used ones would leave a hole.
    if (i >= kEntries || count >= kEntries || i > count) return false;
    // Moves entries from the end backwards so that none is overwritten before it has been copied.
    // The last place is free because a full record was refused above.
    for (uint32_t k = kEntries - 1; k > i; --k) entries[k] = entries[k - 1];
    entries[i] = code;
    ++count;
    return true;
}

// Takes out one entry and nothing more. Rests that become neighbours, or a rest that becomes the
// first entry, are tidied up only in RemoveRaceAt.
bool RotationPlan::RemoveEntry(uint32_t i) {
    if (i >= kEntries || i >= count) return false;
    for (uint32_t k = i; k + 1 < kEntries; ++k) entries[k] = entries[k + 1];
    // The shift leaves the last code standing twice, so the final place has to be emptied by hand.
    entries[kEntries - 1] = kRaceCodeNone;
    --count;
    return true;
}

void RotationPlan::RemoveAt(uint32_t i) {
    if (IsRaceAt(i)) {
        RemoveRaceAt(i);
    } else {
        RemoveEntry(i);
    }
}

void RotationPlan::RemoveRaceAt(uint32_t i) {
    RemoveEntry(i);
    // A rest follows a race, so it loses its meaning when it comes first: taking A out of A, rest,
    // B leaves only B. The inner RemoveAt sees a rest and goes to RemoveEntry, so the calls do not
    // go on in a circle.
    if (IsRestAt(0)) RemoveAt(0);
    MergeRests();
}

void RotationPlan::MergeRests() {
    uint32_t i = 0;
    while (i + 1 < count) {
        if (IsRest(entries[i]) && IsRest(entries[i + 1])) {
            // The first rest of a run stays with its own length; the weeks are not added up. The
            // index does not move here, so three rests in a row also shrink to one.
            RemoveEntry(i + 1);
        } else {
            ++i;
        }
    }
}

// Returns `count` when the race is not there, so callers must test for an index below `count`.
// Races are matched by IsSameRaceSlot, not by equal codes, and rests are passed over.
uint32_t RotationPlan::FindRace(uint16_t code) const {
    for (uint32_t i = 0; i < count; ++i) {
        if (IsRace(entries[i]) && IsSameRaceSlot(entries[i], code)) return i;
    }
    return count;
}

void RotationPlan::RemoveRace(uint16_t code) {
    const uint32_t i = FindRace(code);
    if (i < count) RemoveAt(i);
}

bool RotationPlan::ContainsRace(uint16_t code) const { return FindRace(code) < count; }

// ---- Placing ---------------------------------------------------------------------------------------

int32_t RotationPlan::OffsetOf(uint32_t i, uint16_t code) const {
    // Positive when the entry lies after the code, negative when it lies before, 0 in the same
    // week.
    if (i >= count) return 0;
    // A rest has no date of its own and is placed one week after the entry before it, whatever its
    // length. With a race 3 weeks before the code, the race gives -3 and its rest -2. A rest at
    // the front has nothing to count from and gives 0.
    if (IsRest(entries[i])) return i == 0 ? 0 : GetWeeksBetweenCodes(code, entries[i - 1]) + 1;
    return GetWeeksBetweenCodes(code, entries[i]);
}

// Relies on the entries being in time order: the code goes in front of the first later entry, or
// takes the place of one in the same week. With entries at -3 and +2 weeks it lands at index 1.
// The result only reports a short gap; the code stays in the record either way.
bool RotationPlan::Add(uint16_t code) {
    uint32_t i = 0;
    for (; i < count; ++i) {
        const int32_t a = OffsetOf(i, code);
        if (a > 0) {
            Insert(i, code);
            return IsTooClose(i);
        }
        if (a == 0) {
            // The entry replaced may be a rest: one that follows a race of the week before has
            // offset 0 too.
            SetAt(i, code);
            return IsTooClose(i);
        }
    }
    Insert(count, code);
    // `i` equals the old count here, which is the index of the code just put at the end.
    return IsTooClose(i);
}

// Uses the same offsets as Add, so a rest can be the answer too. When nothing matches, outIndex is
// not written.
uint16_t RotationPlan::FindSameWeekEntry(uint16_t code, uint32_t* outIndex) const {
    for (uint32_t i = 0; i < count; ++i) {
        if (OffsetOf(i, code) != 0) continue;
        if (outIndex != nullptr) *outIndex = i;
        return entries[i];
    }
    return kRaceCodeNone;
}

void RotationPlan::AddRestAfter(uint16_t raceCode, uint32_t weeks) {
    const uint32_t i = FindRace(raceCode);
    // Placed straight behind its race, since the week of a rest is counted from the entry before
    // it.
    if (i < count) Insert(i + 1, MakeRestCode(weeks));
    // The new rest stands first, so an older one behind it is the one merged away.
    MergeRests();
}


// ---- Gaps ------------------------------------------------------------------------------------------

int32_t RotationPlan::GapBefore(uint32_t i) const {
    if (i >= kEntries) return 0;
    // The first entry has no neighbour to measure against; the test also keeps the reads of i - 1
    // inside the array.
    if (i == 0) return kGapNoneBefore;
    const uint16_t e = entries[i];
    const uint16_t prev = entries[i - 1];
    if (IsRace(e)) {
        if (!IsRest(prev)) return T(prev) - T(e);
        // Counted from the week after the earlier race, where the rest starts. Races in weeks 10
        // and 15 with a rest between them give 10 - 15 + 1 = -4.
        return i >= 2 ? T(entries[i - 2]) - T(e) + 1 : kGapNoneBefore;
    }
    if (IsRest(e) && IsRace(prev)) return -1;
    return kGapNoneBefore;
}

int32_t RotationPlan::GapAfter(uint32_t i) const {
    if (i >= kEntries) return 0;
    // Keeps the read of i + 1 inside the array when the record is full.
    if (i == kEntries - 1) return kGapNoneAfter;
    const uint16_t e = entries[i];
    const uint16_t next = entries[i + 1];
    if (IsRace(e)) {
        if (IsRest(next)) return 1;
        if (IsRace(next)) return T(next) - T(e);
        return kGapNoneAfter;
    }
    if (IsRest(e) && IsRace(next) && i >= 1) return T(next) - T(entries[i - 1]) + 1;
    return kGapNoneAfter;
}

bool RotationPlan::IsTooClose(uint32_t i) const {
    if (i >= count) return false;
    if (IsRest(entries[i])) {
        int32_t after = GapAfter(i);
        if (after != kGapNoneAfter) after += static_cast<int32_t>(GetRestWeeks(entries[i])) - 1;
        return after <= 2;
    }
    int32_t before = GapBefore(i);
    // Takes the weeks of the rest out of the distance, so only the free weeks after it count. For
    // races in weeks 10 and 15, a rest of 2 gives -4 + 2 - 1 = -3, which passes; a rest of 3 gives
    // -2, which is too close.
    if (i >= 2 && IsRest(entries[i - 1])) before += static_cast<int32_t>(GetRestWeeks(entries[i - 1])) - 1;
    // Gaps before an entry are negative, so this means two weeks or less; a gap of -3 is enough.
    if (before >= -2) return true;
    return GapAfter(i) <= 2;
}

// ---- Against today ---------------------------------------------------------------------------------

template <typename Pick>
void RotationPlan::RemoveRacesWhere(uint32_t from, Pick pick) {
    uint32_t i = from;
    while (i < count) {
        if (IsRace(entries[i]) && pick(entries[i])) {
            // The index stays where it is because the removal slides the next entry into this
            // place. RemoveAt may drop rests as well, so `count` is read afresh on each pass.
            RemoveAt(i);
        } else {
            ++i;
        }
    }
}

bool RotationPlan::HasRaceWithin(uint32_t n) const {
    for (uint32_t i = 0; i < count; ++i) {
        if (IsRace(entries[i]) && GetWeeksFromDateToCode(GetPeriod(), GetWeekOfPeriod(), entries[i]) <= n) return true;
    }
    return false;
}

void RotationPlan::RemoveRacesWithin(uint32_t n) {
    // Today's date is read once, so every entry is measured from the same week.
    const uint32_t period = GetPeriod(), week = GetWeekOfPeriod();
    RemoveRacesWhere(0, [&](uint16_t e) { return GetWeeksFromDateToCode(period, week, e) <= n; });
}

// ---- Against a proposed race -----------------------------------------------------------------------

bool RotationPlan::HasCircuitClashNear(uint16_t code) const {
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t e = entries[i];
        // The window takes in both ends, three weeks before and three after.
        // RemoveCircuitClashesNear repeats this test, and the two must change together, or a
        // reported clash could survive the removal.
        if (IsRace(e) && D(e, code) >= -3 && D(e, code) <= 3 && !IsSameCircuitKind(code, e)) return true;
    }
    return false;
}

void RotationPlan::RemoveCircuitClashesNear(uint16_t code) {
    RemoveRacesWhere(0, [&](uint16_t e) { return D(e, code) >= -3 && D(e, code) <= 3 && !IsSameCircuitKind(code, e); });
}

bool RotationPlan::HasCircuitClashAfter(uint16_t code) const {
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t e = entries[i];
        // There is no lower bound on the distance: a race of the other circuit kind counts however
        // long before the code it lies, and up to three weeks after it. RemoveCircuitClashesAfter
        // uses the same test.
        if (IsRace(e) && D(e, code) <= 3 && !IsSameCircuitKind(code, e)) return true;
    }
    return false;
}

void RotationPlan::RemoveCircuitClashesAfter(uint16_t code) {
    RemoveRacesWhere(0, [&](uint16_t e) { return D(e, code) <= 3 && !IsSameCircuitKind(code, e); });
}

namespace {

// A race at i followed by a rest that reaches to within k weeks of the proposed race.
bool RestReaches(const RotationPlan& p, uint32_t i, uint16_t code) {
    // Reads the entry after i, so the caller must make sure that i + 1 is a used one.
    const uint16_t race = p.entries[i], rest = p.entries[i + 1];
    if (!IsRace(race) || !IsRest(rest)) return false;
    const int32_t d = D(race, code);
    const int32_t k = IsOverseas(code) ? 4 : 1;
    // With a race 5 weeks before the code, a rest of 4 gives -5 + 4 + 1 = 0 and reaches it, while
    // a rest of 3 gives -1 and does not. For an overseas code the margin of 4 makes a rest of 1
    // enough.
    return d < 0 && d + static_cast<int32_t>(GetRestWeeks(rest)) + k >= 0;
}

}  // namespace

bool RotationPlan::HasRestConflict(uint16_t code) const {
    for (uint32_t i = 0; i + 1 < count; ++i) {
        if (RestReaches(*this, i, code)) return true;
    }
    return false;
}

void RotationPlan::RemoveRestConflicts(uint16_t code) {
    uint32_t i = 0;
    while (i + 1 < count) {
        if (RestReaches(*this, i, code)) {
            // Only the rest goes and the race before it stays. The same index is tried again with
            // the entry that has moved up.
            RemoveEntry(i + 1);
        } else {
            ++i;
        }
    }
}

int32_t RotationPlan::FindRestCovering(uint16_t code) const {
    for (uint32_t i = 0; i + 1 < count; ++i) {
        if (!IsRace(entries[i]) || !IsRest(entries[i + 1])) continue;
        const int32_t d = D(entries[i], code);
        const int32_t w = static_cast<int32_t>(GetRestWeeks(entries[i + 1]));
        // Unlike RestReaches this also takes a race in the code's own week and has no wider margin
        // for overseas codes. A rest of 2 covers codes from 0 to 3 weeks after its race. The
        // answer is the index of the rest, not of the race.
        if (d >= -1 - w && d <= 0) return static_cast<int32_t>(i + 1);
    }
    return -1;
}

bool RotationPlan::IsNextWithin(uint32_t i, int32_t n) const {
    if (i + 1 >= count) return false;
    return GetWeeksBetweenCodes(entries[i], entries[i + 1]) <= n;
}

bool RotationPlan::AnyEntryMatches(uint32_t rule, uint16_t code, int32_t n) const {
    // The bound must match the size of kEntryRules.
    if (rule >= 2) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!IsRest(entries[i]) && kEntryRules[rule](code, entries[i], n)) return true;
    }
    return false;
}

bool RotationPlan::HasOverseasRaceAfter(uint16_t code, int32_t n) const { return AnyEntryMatches(0, code, n); }

void RotationPlan::RemoveRacesAfter(uint16_t code, int32_t n) {
    // The race itself has to be in the record, or nothing is removed. The search starts behind it
    // because its own distance of 0 would match.
    const uint32_t at = FindRace(code);
    if (at >= count) return;
    RemoveRacesWhere(at + 1, [&](uint16_t e) { return D(e, code) >= 0 && D(e, code) <= n; });
}

void RotationPlan::RemoveOverseasRacesAfter(uint16_t code, int32_t n) {
    const uint32_t at = FindRace(code);
    if (at >= count) return;
    RemoveRacesWhere(at + 1, [&](uint16_t e) { return IsOverseas(e) && D(e, code) >= 0 && D(e, code) <= n; });
}

uint16_t RotationPlan::PreviousOverseasRace(uint16_t code) const {
    if (count == 0) return kRaceCodeNone;
    const uint32_t at = FindRace(code);
    if (at == 0) return kRaceCodeNone;
    // Walks back from the entry before the race, or from the last entry when the race is not in
    // the record. The test comes before the decrement, so the unsigned index ends cleanly after 0.
    for (uint32_t j = at < count ? at : count; j-- > 0;) {
        if (IsRace(entries[j]) && IsOverseas(entries[j])) return entries[j];
    }
    return kRaceCodeNone;
}

bool RotationPlan::IsDebutMeetingMismatch(uint16_t code) const {
    if (ClassOf(code) != 0) return false;
    const uint32_t type = GetCodeType(code);
    const uint32_t meeting = CountEarlierMeetings(type, GetCodePeriod(code), GetCodeWeek(code));
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t e = entries[i];
        if (!IsRace(e) || ClassOf(e) != 0) continue;
        const uint32_t t = GetCodeType(e);
        // Two debut races agree only when both the type and the number of earlier meetings are the
        // same; one entry that differs in either is enough for true.
        if (t != type || CountEarlierMeetings(t, GetCodePeriod(e), GetCodeWeek(e)) != meeting) return true;
    }
    return false;
}

bool RotationPlan::HasOpenRaceBefore(uint16_t code) const {
    if (ClassOf(code) != 0) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // A race outside the table has class -1 and is passed over. HasDebutRaceAfter is the
        // mirror image, with the classes and the sign of the offset swapped.
        if (IsRace(entries[i]) && ClassOf(entries[i]) > 0 && OffsetOf(i, code) < 0) return true;
    }
    return false;
}

bool RotationPlan::HasDebutRaceAfter(uint16_t code) const {
    if (ClassOf(code) <= 0) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (IsRace(entries[i]) && ClassOf(entries[i]) == 0 && OffsetOf(i, code) > 0) return true;
    }
    return false;
}

// ---- Writing back ----------------------------------------------------------------------------------

void RotationPlan::StoreToHorse(uint32_t horse) const {
    const uint32_t slot = FindHorseExtraSlot(horse);
    // A horse without an extra slot has no stored schedule, so nothing is learnt or written.
    if (slot >= kExtraSlotCount) return;
    uint16_t stored[kEntries];
    // The old schedule is copied first because the learning below compares it with the new one,
    // and both must be complete before anything is written.
    for (uint32_t p = 0; p < kEntries; ++p) stored[p] = static_cast<uint16_t>(GetPlannedRace(slot, p));
    auto storedHolds = [&](uint16_t code) {
        for (uint16_t s : stored) {
            if (IsRace(s) && IsSameRaceSlot(s, code)) return true;
        }
        return false;
    };
    for (uint32_t p = 0; p < kEntries; ++p) {
        const uint16_t old = stored[p];
        // Races are compared by slot over the whole schedule, so one that only moves to another
        // position teaches nothing. Dropped races are learnt with 0, new ones with 1.
        if (IsRace(old) && !ContainsRace(old)) {
            LearnPlayerRaceChoiceTaste(horse, old, 0);
            if (IsOverseas(old)) LearnPlayerParam44(0);
        }
        const uint16_t added = entries[p];
        if (IsRace(added) && !storedHolds(added)) {
            LearnPlayerRaceChoiceTaste(horse, added, 1);
            if (IsOverseas(added)) LearnPlayerParam44(1);
        }
    }
    const uint16_t first = entries[0];
    // The next race and its jockey are set only when the first entry has changed, so storing an
    // unchanged plan keeps the planned jockey.
    if (IsSameRaceSlot(stored[0], first) == 0) {
        const bool thisWeek =
            IsRace(first) && GetCodePeriod(first) == GetPeriod() && GetCodeWeek(first) == GetWeekOfPeriod();
        SetHorseNextRace(horse, first, thisWeek ? 1 : 0);
        SetPlannedJockey(slot, ChooseRaceJockey(slot, first));
    }
    // Starts at 1 because the first entry is handed over through SetHorseNextRace above. Runs
    // through all places, so a shorter plan overwrites old races with empty codes.
    for (uint32_t p = 1; p < kEntries; ++p) SetPlannedRace(slot, p, entries[p]);
}

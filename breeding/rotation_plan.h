// A racehorse's race schedule as the planner edits it: up to ten races and rests in date order,
// with the spacing, rest and circuit rules the trainer applies to a proposed race.
#pragma once

#include <cstdint>

// The gap measures' answers where there is no race before or after an entry.
inline constexpr int32_t kGapNoneBefore = -2147483647;
inline constexpr int32_t kGapNoneAfter = 2147483647;

// Same circuit kind: both races, and b abroad exactly when a is (meeting types 3 and 4).
bool IsSameCircuitKind(uint16_t a, uint16_t b);

// The working copy of one of the player's racehorses' schedule. Entry 0 is the horse's next race,
// entries 1-9 the races planned after it; each is a race slot code, a rest code standing directly
// behind the race after which the horse rests, or 0xFFFF past the used ones. A plain value: the
// planner keeps two, the pasture order one; it is never saved.
class RotationPlan {
public:
    static constexpr uint32_t kEntries = 10;

    RotationPlan();

    // From the horse's player-horse slot (0-35); another slot leaves the record as it is.
    void LoadFromHorse(uint32_t slot);
    void Load(uint32_t slot);
    // Empties the entries; the horse's place and rest counter too when clearState is set.
    void Clear(bool clearState);
    void CopyFrom(const RotationPlan& other);

    // ---- Access ----------------------------------------------------------------------------------
    uint16_t GetEntry(uint32_t i) const;
    uint32_t Count() const { return count; }
    bool IsFull() const { return count >= kEntries; }
    // Overwrites entry i (below 10) without changing the count.
    void SetAt(uint32_t i, uint16_t code);
    // Puts code at i and moves the entries behind it up. A full record, or an index past the used
    // entries, changes nothing (false).
    bool Insert(uint32_t i, uint16_t code);
    // Takes entry i out and closes the gap; an index at or past the count changes nothing (false).
    bool RemoveEntry(uint32_t i);
    // A race goes with its rest rules (RemoveRaceAt), anything else alone.
    void RemoveAt(uint32_t i);
    // Removes the race, then a rest left at the head and any two rests left side by side.
    void RemoveRaceAt(uint32_t i);
    void MergeRests();
    // The first race of the same calendar slot (the age field ignored).
    void RemoveRace(uint16_t code);
    bool ContainsRace(uint16_t code) const;

    // ---- Placing ---------------------------------------------------------------------------------
    // Weeks from code to entry i; a rest counts from one week after the race before it. 0 for an
    // unused entry.
    int32_t OffsetOf(uint32_t i, uint16_t code) const;
    // Places a race in date order; one in the week of an entry (a race, or a rest of the week after
    // a race) takes that entry's place. True when the race stands too close to its neighbours.
    bool Add(uint16_t code);
    // The entry of code's week (its index through outIndex when given), or 0xFFFF.
    uint16_t FindSameWeekEntry(uint16_t code, uint32_t* outIndex) const;
    // A rest of `weeks` directly behind the race of raceCode's slot, which replaces a rest already
    // there.
    void AddRestAfter(uint16_t raceCode, uint32_t weeks);

    // ---- Gaps ------------------------------------------------------------------------------------
    int32_t GapBefore(uint32_t i) const;
    int32_t GapAfter(uint32_t i) const;
    // A race is too close when the race before it, less the weeks of a rest between them, lies two
    // weeks or less away, when a rest follows it, or when the next race is two weeks or less away.
    bool IsTooClose(uint32_t i) const;

    // ---- Against today ---------------------------------------------------------------------------
    // Some race n weeks or less from today (a week earlier in the year counts as next year's).
    bool HasRaceWithin(uint32_t n) const;
    void RemoveRacesWithin(uint32_t n);

    // ---- Against a proposed race -----------------------------------------------------------------
    bool HasCircuitClashNear(uint16_t code) const;
    void RemoveCircuitClashesNear(uint16_t code);
    bool HasCircuitClashAfter(uint16_t code) const;
    void RemoveCircuitClashesAfter(uint16_t code);
    bool HasRestConflict(uint16_t code) const;
    void RemoveRestConflicts(uint16_t code);
    // The index of the rest that covers code's week, or -1.
    int32_t FindRestCovering(uint16_t code) const;
    bool IsNextWithin(uint32_t i, int32_t n) const;
    bool HasOverseasRaceAfter(uint16_t code, int32_t n) const;
    void RemoveRacesAfter(uint16_t code, int32_t n);
    void RemoveOverseasRacesAfter(uint16_t code, int32_t n);
    uint16_t PreviousOverseasRace(uint16_t code) const;
    bool IsDebutMeetingMismatch(uint16_t code) const;
    bool HasOpenRaceBefore(uint16_t code) const;
    bool HasDebutRaceAfter(uint16_t code) const;

    // A rule of the entry-rule table: the proposed code, an entry and a week bound.
    using EntryRule = bool (*)(uint16_t code, uint16_t entry, int32_t n);
    // True at the first used entry that is not a rest and that the rule at `rule` (0 or 1) matches.
    bool AnyEntryMatches(uint32_t rule, uint16_t code, int32_t n) const;

    // Writes the schedule back to the horse: the taste learnt from the races the player dropped and
    // added, the next race and its jockey when the first entry changed, and the planned races.
    // A horse without a player-horse slot is left alone.
    void StoreToHorse(uint32_t horse) const;

    uint16_t entries[kEntries];
    uint32_t count;
    int32_t place;
    int32_t restCounter;

private:
    bool IsRaceAt(uint32_t i) const;
    bool IsRestAt(uint32_t i) const;
    // Removes, from index `from` on, every race entry `pick` chooses, testing the same index again
    // after each removal.
    template <typename Pick>
    void RemoveRacesWhere(uint32_t from, Pick pick);
    // The index of the first race of code's slot, or the count.
    uint32_t FindRace(uint16_t code) const;
};

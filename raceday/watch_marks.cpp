// Choosing the watched races of a race day.
#include "raceday/watch_marks.h"

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "race/race_day_selection.h"

namespace {

// Decides which of today's races the player watches and hands the result to g_RaceDaySelection.
// Compute goes through the scheduled meetings, applies one option to races with a player's horse
// and the other to the rest, and collects a bit per race. It also finds the meeting of the
// player's earliest race. Apply then copies this into the selection, so Compute has to run first.
constexpr uint32_t kHomeSlots = 3;
constexpr uint32_t kRacesOfDay = 11;
constexpr uint32_t kFewestWatched = 5;
constexpr uint32_t kWatchNothing = 3;
constexpr uint32_t kGradeOneClass = 8;
constexpr uint32_t kGradedClass = 6;
constexpr uint16_t kRaceMarkBits = 0x07FF;   // races 0-10
constexpr uint32_t kDayRacecourseWhenNothing = 10;

// Phase 1 is day 0 and phase 2 is day 1; phase 0 stays at day 0 instead of wrapping round.
uint32_t Today() { return SubtractToZero(GetWeekPhase(), 1); }
uint32_t PlayerHomeSlot() { return GetOwnerAffiliation(kPlayerOwner) != 0 ? 1 : 0; }

// Each option is narrower than the one before in the order 0, 2, 1: all races, class 6 and up,
// class 8 alone. From 3 on nothing is watched.
bool Watches(uint32_t option, uint32_t race) {
    switch (option) {
    case 0: return true;
    case 1: return GetRaceClass(race) == kGradeOneClass;
    case 2: return GetRaceClass(race) >= kGradedClass;
    default: return false;
    }
}

}  // namespace

bool EntryHasPlayerHorse(uint32_t entrySlot, uint32_t count) {
    if (!IsEntrySlotValid(entrySlot)) return false;
    // The caller's count is capped at the places an entry slot has.
    const uint32_t n = MinUint(count, kEntryPlaces);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t horse = GetEntryHorse(entrySlot, i);
        if (horse < kRacehorseCount && IsPlayerHorse(horse)) return true;
    }
    return false;
}

uint32_t CountRaceEntries(uint32_t meetingType, uint32_t day, uint32_t number) {
    const uint32_t slot = ComputeEntrySlot(meetingType, day, number);
    return IsEntrySlotValid(slot) ? GetEntryList(slot, nullptr, nullptr) : 0;
}

uint32_t CountPlayerHorsesInRace(uint32_t meetingType, uint32_t day, uint32_t number) {
    const uint32_t slot = ComputeEntrySlot(meetingType, day, number);
    if (!IsEntrySlotValid(slot)) return 0;
    uint16_t horses[kEntryPlaces] = {};
    const uint32_t count = MinUint(GetEntryList(slot, horses, nullptr), kEntryPlaces);
    uint32_t mine = 0;
    // The range test comes first, so an empty or foreign id is not passed to IsPlayerHorse.
    for (uint32_t i = 0; i < count; ++i) mine += horses[i] < kRacehorseCount && IsPlayerHorse(horses[i]) ? 1 : 0;
    return mine;
}

bool HasPlayerHorseInRace(uint32_t meetingType, uint32_t day, uint32_t number) {
    return CountPlayerHorsesInRace(meetingType, day, number) != 0;
}

void WatchMarks::Compute() {
    const bool automatic = IsAutoAdvanceOn() != 0;
    const uint32_t withPlayer = automatic ? kWatchNothing : GetRaceWatchOptionA();
    const uint32_t others = automatic ? kWatchNothing : GetRaceWatchOptionB();
    *this = WatchMarks{};
    // Leaves mainSlot at 0 and the marks empty; Apply then falls back to the player's home slot.
    if (withPlayer >= kWatchNothing && others >= kWatchNothing) return;
    mainSlot = PlayerHomeSlot();
    const uint32_t period = GetPeriod(), week = GetWeekOfPeriod(), day = Today();
    // One above the largest 16-bit code, so the first race with a player's horse is taken.
    uint32_t earliest = 0x10000;
    for (uint32_t slot = 0; slot < kHomeSlots; ++slot) {
        if (!HasScheduledRaces(slot, period, week)) continue;
        for (uint32_t number = 0; number < kRacesOfDay; ++number) {
            const uint32_t entrySlot = ComputeEntrySlot(slot, day, number);
            const uint32_t count = CountRaceEntries(slot, day, number);
            if (count < kFewestWatched) continue;
            const uint32_t race = GetScheduledRace(slot, period, week, day, number);
            const bool players = EntryHasPlayerHorse(entrySlot, count);
            // Race 3 sets bit 3, the value 8.
            if (Watches(players ? withPlayer : others, race)) marks[slot] = static_cast<uint16_t>(marks[slot] | (1u << number));
            // Earliest by today's slot code: most races have no fixed slot of their own, so the
            // code of the slot they run in today orders them as the running order does.
            const uint32_t code = MakeRaceCode(period, week, day, slot, number, 0);
            // This does not ask whether the race was marked: the player's horse alone decides the
            // main slot, even when the option leaves its race out.
            if (players && code < earliest) {
                earliest = code;
                mainSlot = slot;
            }
        }
    }
}

void WatchMarks::Apply() const {
    RaceDaySelection& s = g_RaceDaySelection;
    // With no mark at all, the main slot found by Compute is passed over for the home slot.
    const bool nothing = ((marks[0] | marks[1] | marks[2]) & kRaceMarkBits) == 0;
    s.SetMainSlot(nothing ? PlayerHomeSlot() : mainSlot);
    s.SetCourse(nothing ? kDayRacecourseWhenNothing
                        : GetSlotRacecourse(mainSlot, GetPeriod(), GetWeekOfPeriod(), Today(), 0));
    s.SetNothingMarked(nothing ? 1 : 0);
    const bool third = HasScheduledRaces(2, GetPeriod(), GetWeekOfPeriod()) != 0;
    s.SetThirdMeeting(third ? 1 : 0);
    // The third meeting's marks are written just when it is held this week.
    for (uint32_t slot = 0; slot < (third ? 3u : 2u); ++slot) {
        for (uint32_t number = 0; number < kRacesOfDay; ++number) s.SetMark(slot, number, (marks[slot] >> number) & 1);
    }
}

void ApplyRaceWatchMarks() {
    WatchMarks marks;
    marks.Compute();
    marks.Apply();
}

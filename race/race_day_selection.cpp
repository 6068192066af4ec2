// The race days' selection record.
#include "race/race_day_selection.h"

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"

RaceDaySelection g_RaceDaySelection;

namespace {

// The flags word packs three numbers and four switches: main slot in bits 0 to 2, venue slot in 3
// to 5, race number in 6 to 9, then one bit each from 10 to 13.
constexpr uint16_t kMainSlotBits = 0x0007;
constexpr uint16_t kVenueBits = 0x0038;
constexpr uint32_t kVenueShift = 3;
constexpr uint16_t kRaceBits = 0x03C0;
constexpr uint32_t kRaceShift = 6;
constexpr uint16_t kNothingMarked = 0x0400;
constexpr uint16_t kThirdMeeting = 0x0800;
constexpr uint16_t kNewspaperMade = 0x1000;
constexpr uint16_t kBetLimitTold = 0x2000;

constexpr uint32_t kLastSlot = 6;
constexpr uint32_t kLastRaceField = 14;
constexpr uint32_t kHomeSlots = 3;
constexpr uint32_t kMarkableRaces = 14;
constexpr uint32_t kFirstAwaySlot = 3;
constexpr uint32_t kLastAwaySlot = 5;

constexpr uint32_t kNoBettingFunds = 100;
constexpr uint32_t kSmallFunds = 200000;
constexpr uint32_t kSmallLimit = 10;
constexpr uint32_t kFundsPerStake = 20000;

uint32_t PlayerHomeSlot() { return GetOwnerAffiliation(kPlayerOwner) != 0 ? 1 : 0; }

}  // namespace

void RaceDaySelection::Reset(int clearMarks) {
    flags = 0;
    SetMainSlot(kMainSlotNotComputed);
    SetVenueSlot(0);
    SetRaceNumber(0);
    SetCourse(kNoCourse);
    // Without clearMarks the marks themselves survive, although the flags word, with its
    // nothing-marked bit, has just been cleared.
    if (clearMarks) {
        SetNothingMarked(1);
        SetVenueSlot(0);
        SetRaceNumber(0);
    }
    // The schedule look-ups below read these copies, not the live calendar, so they stay on this
    // week and day until the next Reset.
    period = GetPeriod();
    week = GetWeekOfPeriod();
    phase = GetWeekPhase();
    day = SubtractToZero(phase, 1);
}

void RaceDaySelection::SetFlag(uint16_t bit, int on) {
    flags = static_cast<uint16_t>(on ? (flags | bit) : (flags & ~bit));
}

void RaceDaySelection::SetMainSlot(uint32_t slot) {
    // Too large a slot is held at 6 here, whereas the venue slot and race number fall back to 0.
    flags = static_cast<uint16_t>((flags & ~kMainSlotBits) | MinUint(slot, kLastSlot));
}
uint32_t RaceDaySelection::GetMainSlot() const { return MinUint(flags & kMainSlotBits, kLastSlot); }

void RaceDaySelection::SetVenueSlot(uint32_t slot) {
    // Without this check a slot above 7 would spill into the race number's bits once shifted.
    if (slot > kLastSlot) slot = 0;
    flags = static_cast<uint16_t>((flags & ~kVenueBits) | (slot << kVenueShift));
}
uint32_t RaceDaySelection::GetVenueSlot() const {
    const uint32_t slot = (flags & kVenueBits) >> kVenueShift;
    return slot > kLastSlot ? 0 : slot;
}

void RaceDaySelection::SetRaceNumber(uint32_t number) {
    if (number > kLastRaceField) number = 0;
    flags = static_cast<uint16_t>((flags & ~kRaceBits) | (number << kRaceShift));
}
uint32_t RaceDaySelection::GetRaceNumber() const {
    const uint32_t number = (flags & kRaceBits) >> kRaceShift;
    // Four bits can hold 15, which the setter never writes; the reader turns it into 0 as well.
    return number > kLastRaceField ? 0 : number;
}

void RaceDaySelection::SetCourse(uint32_t id) { course = static_cast<uint16_t>(MinUint(id, kNoCourse)); }
uint32_t RaceDaySelection::GetCourse() const { return MinUint(course, kNoCourse); }

uint32_t RaceDaySelection::GetVenueCourse() const {
    return GetSlotRacecourse(GetVenueSlot(), period, week, day, GetRaceNumber());
}
uint32_t RaceDaySelection::GetHomeCourse() const { return GetSlotRacecourse(PlayerHomeSlot(), period, week, day, 0); }
uint32_t RaceDaySelection::GetSurface() const {
    return GetRaceSurface(GetScheduledRace(GetVenueSlot(), period, week, day, GetRaceNumber()));
}
// The going is looked up by week phase, while the course and surface use the day derived from it.
uint32_t RaceDaySelection::GetGoing() const { return GetRacecourseGoing(GetVenueCourse(), phase, GetSurface()); }

void RaceDaySelection::SetDayFlag(uint32_t slot, int on) {
    if (slot < kFirstAwaySlot || slot > kLastAwaySlot) return;
    // Slots 3 to 5 become bits 0 to 2 of marks[0]. SetMark uses the same bits for races 0 to 2 of
    // slot 0, so writing one changes what the other reads.
    const uint16_t bit = static_cast<uint16_t>(1u << (slot - kFirstAwaySlot));
    marks[0] = static_cast<uint16_t>(on ? (marks[0] | bit) : (marks[0] & ~bit));
}
int RaceDaySelection::GetDayFlag(uint32_t slot) const {
    if (slot < kFirstAwaySlot || slot > kLastAwaySlot) return 0;
    return (marks[0] >> (slot - kFirstAwaySlot)) & 1;
}

void RaceDaySelection::SetMark(uint32_t slot, uint32_t race, int on) {
    // A slot or race out of range is ignored, which keeps the index inside the marks and the bit
    // inside the word.
    if (slot >= kHomeSlots || race >= kMarkableRaces) return;
    const uint16_t bit = static_cast<uint16_t>(1u << race);
    marks[slot] = static_cast<uint16_t>(on ? (marks[slot] | bit) : (marks[slot] & ~bit));
}
bool RaceDaySelection::IsMarked(uint32_t slot, uint32_t race) const {
    if (slot >= kHomeSlots || race >= kMarkableRaces) return false;
    return ((marks[slot] >> race) & 1) != 0;
}
bool RaceDaySelection::IsSelectedMarked() const { return IsMarked(GetVenueSlot(), GetRaceNumber()); }

void RaceDaySelection::SetNothingMarked(int on) {
    SetFlag(kNothingMarked, on);
    // The marks are wiped whether the switch goes on or off, so call this before SetMark, not
    // after. SetMark leaves the switch as it is.
    for (uint16_t& m : marks) m = 0;
}
bool RaceDaySelection::IsNothingMarked() const { return (flags & kNothingMarked) != 0; }
void RaceDaySelection::SetThirdMeeting(int on) { SetFlag(kThirdMeeting, on); }
bool RaceDaySelection::HasThirdMeeting() const { return (flags & kThirdMeeting) != 0; }

// Slot 2 takes part only in a week that has races scheduled for it; otherwise each round of venues
// ends at slot 1.
uint32_t RaceDaySelection::GetLastVenue() const { return HasScheduledRaces(2, period, week) ? 2 : 1; }

bool RaceDaySelection::IsNextMarked() const {
    const uint32_t venue = GetVenueSlot(), race = GetRaceNumber();
    // Looks one step ahead in the order Advance follows, without moving the selection.
    if (venue < GetLastVenue()) return IsMarked(venue + 1, race);
    // After the day's last race there is no next one, and the answer is true.
    if (race + 1 > kLastRaceNumberOfDay) return true;
    return IsMarked(0, race + 1);
}

void RaceDaySelection::NextVenue() {
    // Stops at what the field may hold, not at the week's last venue; Advance makes that check
    // first.
    if (GetVenueSlot() + 1 <= kLastSlot) SetVenueSlot(GetVenueSlot() + 1);
}
void RaceDaySelection::NextRace() {
    if (GetRaceNumber() + 1 <= kLastRaceField) SetRaceNumber(GetRaceNumber() + 1);
}

// Every venue runs a race number before the next number starts. With last venue 1, venue 0 race 3
// leads to venue 1 race 3, then venue 0 race 4. At the end of the day the selection stays where it
// is.
uint32_t RaceDaySelection::Advance() {
    if (GetVenueSlot() < GetLastVenue()) {
        NextVenue();
        return kNextVenue;
    }
    if (GetRaceNumber() + 1 > kLastRaceNumberOfDay) return kDayOver;
    SetVenueSlot(0);
    NextRace();
    return kNextRaceNumber;
}

void RaceDaySelection::SetNewspaperMade(int on) { SetFlag(kNewspaperMade, on); }
bool RaceDaySelection::IsNewspaperMade() const { return (flags & kNewspaperMade) != 0; }

void RaceDaySelection::SetBetLimit() {
    const uint32_t funds = GetPlayerFunds();
    if (funds < kNoBettingFunds) {
        betLimit = 0;
    } else if (funds < kSmallFunds) {
        betLimit = kSmallLimit;
    } else {
        // The limit joins the flat one without a jump: 200000 / 20000 is 10 again, and 1000000
        // gives 50.
        betLimit = funds / kFundsPerStake;
    }
}

void RaceDaySelection::SetBetLimitTold(int on) { SetFlag(kBetLimitTold, on); }
bool RaceDaySelection::IsBetLimitTold() const { return (flags & kBetLimitTold) != 0; }

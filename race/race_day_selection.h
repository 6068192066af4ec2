// The race days of the main game: which race of the day is current, which races the player
// watches, the day's racecourse and the betting limit. Every race-day window reads it.
#pragma once

#include <cstdint>

inline constexpr uint32_t kNoCourse = 68;
inline constexpr uint32_t kMainSlotNotComputed = 6;
inline constexpr uint32_t kLastRaceNumberOfDay = 10;

// Answers of RaceDaySelection::Advance.
inline constexpr uint32_t kNextVenue = 0;
inline constexpr uint32_t kNextRaceNumber = 1;
inline constexpr uint32_t kDayOver = 2;

struct RaceDaySelection {
    // flags ← 0, main slot 6, venue and race 0, course none; with clearMarks also nothing marked
    // (which clears the marks and the day flags). The date is taken from the calendar.
    void Reset(int clearMarks);

    // Setters store the clamp of a value out of range, getters read a bad stored value as it.
    void SetMainSlot(uint32_t slot);     // 0-6, above reads 6
    uint32_t GetMainSlot() const;
    void SetVenueSlot(uint32_t slot);    // 0-6, above reads 0
    uint32_t GetVenueSlot() const;
    void SetRaceNumber(uint32_t number);  // 0-14, above reads 0
    uint32_t GetRaceNumber() const;
    void SetCourse(uint32_t course);     // 0-68, above reads 68
    uint32_t GetCourse() const;

    // The racecourse of the selected race, of race 0 of the player's home meeting, and the surface
    // and going of the selected race.
    uint32_t GetVenueCourse() const;
    uint32_t GetHomeCourse() const;
    uint32_t GetSurface() const;
    uint32_t GetGoing() const;

    // Day flags of the away and regional meetings (slots 3-5): the player agreed to go there.
    void SetDayFlag(uint32_t slot, int on);
    int GetDayFlag(uint32_t slot) const;
    // Watched races of home meeting slots 0-2, race numbers 0-13.
    void SetMark(uint32_t slot, uint32_t race, int on);
    bool IsMarked(uint32_t slot, uint32_t race) const;
    bool IsSelectedMarked() const;
    // Clears the marks (and day flags) whatever `on` is.
    void SetNothingMarked(int on);
    bool IsNothingMarked() const;
    void SetThirdMeeting(int on);
    bool HasThirdMeeting() const;
    // Whether the race after the selected one in the running order is watched; true after the last.
    bool IsNextMarked() const;

    void NextVenue();
    void NextRace();
    // Steps the running order: race r of venues 0, 1 (and 2), then race r + 1. kNextVenue or
    // kNextRaceNumber after a step, kDayOver after race 10 of the last venue.
    uint32_t Advance();
    // 2 when meeting type 2 races this week, else 1.
    uint32_t GetLastVenue() const;

    void SetNewspaperMade(int on);
    bool IsNewspaperMade() const;
    // From the player's funds: below 100 nothing, below 200,000 10, else one per 20,000.
    void SetBetLimit();
    uint32_t GetBetLimit() const { return betLimit; }
    void SetBetLimitTold(int on);
    bool IsBetLimitTold() const;

    uint16_t flags = 0;
    uint16_t marks[3] = {};
    uint32_t betLimit = 0;
    uint16_t course = kNoCourse;
    uint32_t period = 0;
    uint32_t week = 0;
    uint32_t day = 0;
    uint32_t phase = 0;

private:
    void SetFlag(uint16_t bit, int on);
};

extern RaceDaySelection g_RaceDaySelection;

// The jockey assignment of the week's entry requests: the request rating, who may ride whom, the
// riding regions and day counters, the nine assignment steps and the availability marks of the
// jockey-change dialog.
#pragma once

#include <cstdint>

// ---- Ratings and eligibility ----------------------------------------------------------------------------
// A horse's last race and its place there, the place looked up once for all who ask while the
// horse's results, age and last race stay as they are (one request's rating and previous jockey).
class LastRun {
public:
    explicit LastRun(uint32_t horse);
    // The last race is valid and not later than the horse's age.
    bool Known() const { return known_; }
    uint16_t Code() const { return code_; }
    uint32_t YearsAgo() const { return yearsAgo_; }
    // The horse's place in that race (18 or more when it is not among the runners); ask only
    // when Known().
    uint32_t Place();

private:
    uint32_t horse_;
    uint16_t code_;
    uint32_t yearsAgo_ = 0;
    bool known_ = false;
    bool placeRead_ = false;
    uint32_t place_ = 0;
};

// The jockey rating of a request: larger requests are served first.
uint32_t RateEntryForJockey(uint32_t horse, uint32_t race);
uint32_t RateEntryForJockey(uint32_t horse, uint32_t race, LastRun& last);
bool IsJockeyEligibleForHorse(uint32_t horse, uint32_t jockey);
// The player's planned jockey for his horse, else the rider of the horse's last race; 400 when
// that race is not valid.
uint32_t GetHorsePreviousJockey(uint32_t horse);
uint32_t GetHorsePreviousJockey(uint32_t horse, LastRun& last);
// 0 front-running, 1 and 2 stalking, 3 deep-closing.
uint32_t RunningStyleOf(uint32_t horse);
// The jockey's skill for a running style.
uint32_t GetJockeySkillForStyle(uint32_t jockey, uint32_t style);
// The ranked-jockey order: place × 65536 + id, place 9 for a visiting jockey and 79 for one
// without a ranking.
uint32_t RankedJockeyKey(uint32_t jockey);

// ---- Assignment (on the current entry run) ---------------------------------------------------------------
uint32_t TryAssignJockey(uint32_t jockey, uint32_t request);
void AssignJockeys(uint32_t period, uint32_t week);
int WantsJockey(uint32_t horse, uint32_t jockey);
int GiveJockeyToPlayerFirst(uint32_t request, uint32_t bonus, uint32_t jockey);

// Jockey callbacks (return 0): the riding regions and their working copy to undecided, and the
// working copy written back to the jockey.
uint32_t BlockAllJockeyRegions(uint32_t jockey);
uint32_t RestoreJockeyRegions(uint32_t jockey);

// ---- Availability marks of the jockey-change dialog -------------------------------------------------------
// The race the dialog has in hand: its day index, region and entry slot come from the code.
void SetJockeyMarkRace(uint16_t code);
// jockeys ends with an id of 400 or more; flags holds 400 values cleared by the caller, set to 1
// for a jockey who cannot ride the race.
void MarkJockeyAvailability(const uint16_t* jockeys, uint32_t* flags);

// The pre-race remark about a runner on the race card: its trainer speaks at the racecourse of the
// race, the player's secretary relays the news from elsewhere, and horses from abroad get the
// trainer's short remarks.
#pragma once

#include <cstdint>

// A remark that may be said: the message, the rival it names (low byte: 0 none, 1 rival A, 2 the
// favourite, 3 rival B) and the counter it names (high byte: 0 none, 1 the rival's popularity, 2 the
// player's graded wins, 3 the player's wins, 4 the jockey's graded wins, 5 the jockey's wins).
struct RunnerRemark {
    uint32_t message = 0;
    uint16_t type = 0;
};
// What the checks noted while the remarks were collected.
struct RemarkNotes {
    uint32_t race = 0xFFFF;   // a race index, 0xFFFF none
    uint32_t streak = 0;
    uint32_t rivalA = 0, rivalB = 0;   // runner indices
};

inline constexpr uint32_t kRemarkBlockBytes = 1288;
inline constexpr uint32_t kMaxRemarks = kRemarkBlockBytes / 8;   // 161

enum class RemarkPicker : int {
    TrainerForm = 0,
    TrainerRace,
    TrainerRecords,
    SecretaryForm,
    SecretaryRace,
    SecretaryRecords,
    Overseas,
};

// The remarks one picker may choose from for a runner, in their order, with the fallback when no
// condition holds (the race pickers give the first that holds). Returns the count.
uint32_t CollectRunnerRemarks(RemarkPicker picker, uint32_t runner, RunnerRemark* out, RemarkNotes& notes);
// The big race (0-20) of a race master index; -1 for any other race.
int32_t GetBigRaceOrder(uint32_t race);

// Shows one remark about the runner (0-based index in today's field) and returns when the player
// has clicked it away. Without the scratch block nothing is said.
void ShowRunnerComment(uint32_t runner);

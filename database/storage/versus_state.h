// The owner-versus mode's program-wide state that the rest of the game reads: the mode flag and
// the participants' ranking with their display names.
#pragma once

#include <cstdint>

constexpr uint32_t kVersusParticipants = 8;       // owners 40-47
constexpr uint32_t kVersusFirstOwner = 40;
constexpr uint32_t kVersusNameBytes = 20;         // a NUL-terminated display name
constexpr uint32_t kVersusUploadRecordBytes = 204; // a lobby entry: owner record and identifier

// One participant's standing. Slot i belongs to owner 40 + i.
struct VersusRankingEntry {
    char name[kVersusNameBytes];
    int32_t used;
    int32_t watched;
    int32_t ownerId;
    int32_t finishes[4];
    int32_t prize;
    int32_t gradeOneWins;
    int32_t previousStanding;
    int32_t position;
    int32_t standing;
};
static_assert(sizeof(VersusRankingEntry) == 68, "a ranking entry is 17 words");

// The settings of an owner-versus game and its participants' standings.
struct VersusRanking {
    int32_t kind;            // 1 local play, 0 internet play
    int32_t count;           // participants, 1-8
    int32_t key;             // 0 prize money, 1 wins, 2 grade-one wins
    int32_t length;          // game length setting 0-5
    int32_t checkpoints;
    int32_t waitForClick;
    int32_t raceDisplay;
    int32_t displayFilter;
    uint32_t stakePoints[3];
    VersusRankingEntry entries[kVersusParticipants];
    // Internet play: every participant's lobby entry; those of slots 1-7 go up with the result.
    uint8_t uploadRecords[kVersusParticipants][kVersusUploadRecordBytes];

    // A fresh game: settings at their defaults, totals, standings and upload records cleared.
    void Init(int32_t newKind, int32_t newCount);
    int32_t GetRaceCount(uint32_t slot) const;
    // The entry's value under the current key (prize, first places, grade-one wins).
    uint32_t GetKeyValue(uint32_t slot) const;
    // The slot standing at `position` in the last sort; 8 when none does.
    uint32_t ParticipantAt(int32_t position) const;
    // The absolute week index (year * 52 + period * 4 + week) of the game's last week.
    uint32_t GetEndWeekIndex() const;
    bool IsLastWeek() const;
    bool IsInFinalWeeks() const;
    bool IsCheckpointWeek() const;
};

// The absolute week index of today, the year counted modulo 10000.
uint32_t GetVersusWeekIndex();
// Orders the participants by the ranking key; `official` also moves the standings.
void SortVersusRanking(int official);

// 1 while the owner-versus mode runs (the title menu sets and clears it around the mode).
extern int g_OwnerVersusMode;
extern VersusRanking g_VersusRanking;

// The display name of participant slot 0-7, copied into a ring of 8 buffers so that it always
// ends inside its 20 bytes (the names come from other players); the empty text for a bad slot.
const char* GetVersusParticipantName(uint32_t slot);

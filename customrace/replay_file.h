// Replay files: a custom race saved just before it runs (field, conditions, jockeys' skills and
// the seed), read back as other players' input and run again identically.
#pragma once

#include <cstdint>
#include <string>

#include "customrace/custom_horse.h"

inline constexpr uint32_t kReplayBytes = 1654;
inline constexpr uint32_t kReplaySummedBytes = 1649;   // bytes 0-1648: XORed with the key, summed plain
inline constexpr uint8_t kReplayMarker = 123;
inline constexpr char kReplayFolder[] = "HXR";
inline constexpr uint32_t kReplayNameField = 15;
inline constexpr uint32_t kJockeySkillBytes = 5;

// A replay file as stored: the field, the conditions, the jockeys' skills and the seed, keyed.
using ReplayRecord = uint8_t[kReplayBytes];

// Offsets of the record.
inline constexpr uint32_t kReplayCount = 0, kReplayName = 1, kReplayCourse = 16, kReplaySurface = 17,
                          kReplayWeather = 18, kReplayGoing = 19, kReplayRaceNumber = 20, kReplayRaceId = 21,
                          kReplayDistance = 23, kReplaySeed = 24, kReplayPosts = 28, kReplayJockeys = 46,
                          kReplayWeights = 82, kReplayMarks = 100, kReplayCodes = 118, kReplaySkills = 1558,
                          kReplayMarkerAt = 1648, kReplayKey = 1649, kReplaySum = 1650;

// A jockey's skills as the file keeps them: special skills 1-8 as bits of the first byte, 9-12 of
// the second, then the front, stalk and deep-close skills.
void ReadJockeySkills(uint32_t jockey, uint8_t* out);

// The jockey values a replay overwrites, kept exactly (progress values included) so the tables
// are whole again after it.
struct ReplayJockeyBackup {
    uint32_t count = 0;
    uint16_t jockeys[kMaxEntrants] = {};
    uint32_t special[kMaxEntrants][12] = {};
    uint32_t riding[kMaxEntrants][3] = {};
};

// The record of the race set up now (RaceSetup and the entrant table); draws the key.
void BuildReplayRecord(const EntrantTable& table, uint8_t* out);
// Decodes the record in place and, when it is sound, sets the race's conditions and seed and
// fills the table with its runners. 0, with nothing changed, for a record that is damaged or
// describes no race the engine can run.
int LoadReplayRecord(uint8_t* buffer, EntrantTable& table);
// The runners of a loaded record at their posts with their jockeys, weights and marks, the
// file's jockey skills written for the race (the old ones kept in `backup`), the generator
// seeded and the field prepared.
void SetUpReplayRace(const uint8_t* plain, const EntrantTable& table, ReplayJockeyBackup& backup);
void RestoreReplayJockeys(const ReplayJockeyBackup& backup);

// "%s.HXR" of the race name; the race 117 has a file name of its own.
std::string ProposedReplayFileName();
// 0 written, 1 the file could not be written, 2 the player gave up the replay file.
int SaveReplayFile(const EntrantTable& table);
// 0 the player wants the replay, 1 the file was refused (he was told), 2 cancelled.
int OpenReplayFile(uint8_t* buffer, EntrantTable& table);

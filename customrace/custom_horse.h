// The entrants of custom races: the custom horse record (the race engine's runner record and the
// race fields the custom race screen edits), the tables of up to 18 of them, the versatile custom
// jockey and the random opponents.
#pragma once

#include <cstdint>

#include "race/race_runner.h"

inline constexpr uint32_t kCustomHorseBytes = 84;
inline constexpr uint32_t kMaxEntrants = 18;
inline constexpr uint8_t kRandomGate = 18;
inline constexpr uint16_t kCustomJockey = 300;
inline constexpr uint16_t kNoJockey = 400;
inline constexpr uint8_t kEntrantPlayerMark = 0x01;   // the runner counts as the player's in the race view
inline constexpr uint8_t kEntrantRemoveMark = 0x80;
inline constexpr uint32_t kOpponentPrefixCount = 26;

// 84 bytes: the 76 runner bytes, then gate choice, post, carried weight (kg), flags, the jockey
// (16 bits) and the owner mark (16 bits), little-endian.
struct CustomHorse {
    RaceRunner runner;
    uint8_t gateChoice;   // post 0-17, 18 random
    uint8_t post;         // the post given for the race
    uint8_t weight;
    uint8_t flags;
    uint8_t jockeyBytes[2];
    uint8_t ownerMarkBytes[2];

    uint16_t Jockey() const { return static_cast<uint16_t>(jockeyBytes[0] | jockeyBytes[1] << 8); }
    void SetJockey(uint16_t id) {
        jockeyBytes[0] = static_cast<uint8_t>(id);
        jockeyBytes[1] = static_cast<uint8_t>(id >> 8);
    }
    uint16_t OwnerMark() const { return static_cast<uint16_t>(ownerMarkBytes[0] | ownerMarkBytes[1] << 8); }
    void SetOwnerMark(uint16_t v) {
        ownerMarkBytes[0] = static_cast<uint8_t>(v);
        ownerMarkBytes[1] = static_cast<uint8_t>(v >> 8);
    }
};
static_assert(sizeof(CustomHorse) == kCustomHorseBytes);

struct EntrantTable {
    CustomHorse horses[kMaxEntrants];
    uint32_t count;
};

// The mode's one table.
extern EntrantTable g_CustomHorses;

void ClearEntrantTable(EntrantTable& table);
void ResetEntrantRaceFields(CustomHorse& horse);
// The runner filled from the game horse, the owner mark set (the player's horses the secretary's
// number, others 3) and the experience 0.
void FillVersusHorseFromGame(CustomHorse& horse, uint32_t horseId);
bool AddEntrantFromGame(EntrantTable& table, uint32_t horseId);
bool AddEntrantCopy(EntrantTable& table, const CustomHorse& horse);
// Decodes into a scratch record first: a refused code leaves the table as it was.
bool AddEntrantFromPassword(EntrantTable& table, const char* code);
void RemoveMarkedEntrants(EntrantTable& table);
bool IsEntrantNameTaken(const EntrantTable& table, const char* name, uint32_t skip);

// Jockey 300 becomes the versatile custom jockey (after every load of a save that replaced it).
void MakeDefaultCustomJockey();

// The name prefixes of the random opponents and the owners whose silks they wear.
const char* GetOpponentPrefix(uint32_t prefix);
uint32_t GetOpponentPrefixOwner(uint32_t prefix);
// Opponent kinds to the strength classes 0-7.
uint32_t MapOpponentKind(uint32_t kind);
// Prefix + a dictionary word, never the name of record 0 and at most 18 bytes. The draws are
// bounded: when no fitting word turns up the name is the prefix with a number.
const char* MakeRandomOpponentName(char* buffer, uint32_t prefix, const EntrantTable& table);
// The runner wears the owner's silks.
void SetRunnerSilksOfOwner(RaceRunner& r, uint32_t owner);
// The opponent's values from its name (the generator is seeded with it) and the race distance.
void RollRandomOpponent(CustomHorse& horse, uint32_t kind, uint32_t prefix);
void AddRandomOpponent(EntrantTable& table, uint32_t slot, uint32_t prefix, uint32_t kind);
void FillRandomEntrants(EntrantTable& table, uint32_t kind);

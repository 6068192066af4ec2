// The seven invitation races abroad: who is invited to each (the candidate finders) and the
// trainer's talk that asks the player when the best candidate is the player's horse.
#pragma once

#include <cstdint>

#include "season/race_field_handlers.h"

inline constexpr uint32_t kSpecialRaceCount = 7;
extern const uint16_t SpecialRaceCodes[kSpecialRaceCount];
extern const RaceFinder SpecialRaceCandidates[kSpecialRaceCount];

// A dialog opens the horse's information window with the trainer's talk; 3 when the player
// accepted the invitation, 4 otherwise.
using SpecialRaceTalk = int32_t (*)(uint32_t horse);
extern const SpecialRaceTalk SpecialRaceTalks[kSpecialRaceCount];

// The message of dialog 0-6's question for the horse: 9056 for last season's winner of the race,
// 9057 for another runner of it, else the race's own question.
uint32_t GetSpecialRaceQuestion(uint32_t dialog, uint32_t horse);
// The player's answer: yes plans the race with a jockey for it (3), no declines (4); either way
// the player's taste for such invitations learns.
int32_t ApplySpecialInvitationAnswer(uint32_t horse, uint16_t code, bool yes);

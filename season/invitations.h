// The invitations to the March overseas race and the two November international races: the one
// domestic dirt horse of March, the circuit batches, and the November fields from the circuits'
// results and the regional horses.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint16_t kMarchInvitationRace = 0x3238;
inline constexpr uint16_t kNovemberTurfRace = 0xBE60;   // its invitees hold race right 3
inline constexpr uint16_t kNovemberDirtRace = 0xBE40;   // its invitees hold race right 4

// Horse groups of the invitations.
enum class CircuitGroup { A, B };

// The week-8 step of the weekly turn.
void InviteMarchRace();
void InviteTopDirtHorse();
void InviteCircuitHorsesB();
void InviteCircuitHorsesA();
// The horse's points for the March invitation from this season's races and last season's from
// week 8 on.
uint32_t ScoreMarchInvitation(uint32_t horse);
// Asks the player (or, when the game runs by itself, the player's standing answer and the
// trainer) whether his horse takes the March invitation.
bool AskMarchInvitation(uint32_t horse);
// The standing answer alone: the player's owner setting 13, the trainer's entry policy, the horse's
// speed and the trainer's judgement; a judgement of 0 declines.
bool AcceptsMarchInvitation(uint32_t setting, uint32_t policy, uint32_t speed, uint32_t judgement);

// The week-45 step of the weekly turn.
void InviteNovemberRaces();
void InviteSpeedHorses();
void InviteRichHorse();
void InviteCircuitB();
void InviteCircuitA();
void InviteRegionalHorses();
void InviteDirtCircuitHorses();
// Adds one placed (slots 0-2) and one other runner of the group from this season's result of the
// code to the first free places of the list (10000 marks a free place); the placed-only form adds
// one placed runner.
void PickFromResult(uint16_t code, CircuitGroup group, uint16_t* list, uint32_t size);
void PickPlacedFromResult(uint16_t code, CircuitGroup group, uint16_t* list, uint32_t size);

// The invited horses of the November list aged 3 or more: the holders of race right 3 (right 4),
// ordered by their name words, foreign before regional.
std::vector<uint16_t> ListInvitedHorses(uint32_t right);
// The secretary's words about the invited horses while their list is shown.
void TalkAboutInvitations();

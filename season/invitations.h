// The invitations to the March and November international races.
#pragma once

// Invitations to the March international race.
void InviteMarchRace();
// Invitations to the November races.
void InviteNovemberRaces();

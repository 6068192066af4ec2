// The invitations to the March and November international races.
#include "season/invitations.h"

void InviteMarchRace() {
    // Least form: nobody is invited.
}

void InviteNovemberRaces() {
    // Least form: nobody is invited.
}

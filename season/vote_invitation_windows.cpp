// Least form: the fan-vote and invitation windows return at once.
#include "season/vote_invitation_windows.h"

void ShowFanVoteWindow(const FanVoteRanking&) {}

void ShowInvitationList() {}

// The windows that show the player a fan vote's ranking and the invited horses of November.
#pragma once

#include "season/fan_vote.h"

// Least form: the vote's ranking window shows nothing and returns at once; the full-screen list
// with its votes, answers, scrolling and saved list background is still to come.
void ShowFanVoteWindow(const FanVoteRanking& ranking);
// Least form: the list of the horses invited to the November races shows nothing; the secretary's
// words before it are spoken by the invitations themselves.
void ShowInvitationList();

// The talks of the player's jockeys and trainers after a recorded race.
#pragma once

struct ResultRecorder;

// The winner's talk and the winner picture, when the player's horse won a watched race.
void ShowWinnerTalk(ResultRecorder& recorder);
// The comments on the player's other runners of a watched race.
void ShowRunnerTalks(ResultRecorder& recorder);

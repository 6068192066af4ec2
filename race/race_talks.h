// The talks of the player's jockeys and trainers after a recorded race: the winner's talk, the
// comments on the player's other runners, and the race-right and big-race tables they share with
// the follow-up after the race day.
#pragma once

#include <cstdint>

#include "race/race_conditions.h"
#include "race/runner_source.h"

struct ResultRecorder;

// The winner's talk and the winner picture, when the player's horse won a watched race.
void ShowWinnerTalk(ResultRecorder& recorder);
// The comments on the player's other runners of a watched race.
void ShowRunnerTalks(ResultRecorder& recorder);

// The slot code of the race that a race right of kind 1-7 entitles to; 0xFFFF for any other kind.
uint16_t GetRaceRightTargetCode(uint32_t kind);
// The index 0-20 of an away big race in a grade-one race; 21 for any other race.
uint32_t GetAwayBigRaceIndex(uint32_t race, int gradeOne);
// How often the horse won the race of the race table, over its whole kept career.
uint32_t CountWinsOfRace(uint32_t horse, uint32_t race);

// One message of a talk with the name it is formatted with (null for none), given `names` times.
struct TalkMessage {
    uint32_t message = 0;
    const char* name = nullptr;
    int names = 0;
};

// The state of one talk about one of the player's runners, built on the caller's stack.
struct RaceTalk {
    ResultRecorder* recorder = nullptr;
    RaceConditions* conditions = nullptr;
    RunnerSource* source = nullptr;
    RaceSetup* result = nullptr;
    uint32_t topLimit = 0;   // places up to it are the top group

    uint32_t runner = kNoRunner;
    uint32_t horse = 0;
    uint32_t jockey = 400;
    uint32_t trainer = 0;
    uint32_t place = 0;
    uint32_t popularity = 0;
    uint32_t topGroup = 0;
    uint32_t closeFinish = 0;
    uint32_t starts = 0;
    uint32_t wins = 0;
    uint32_t rating55 = 0;
    uint32_t weight = 0;
    uint32_t baseWeight = 0;
    uint32_t distanceHigh = 0;
    uint32_t distanceLow = 0;
    uint32_t temper1 = 0;
    uint32_t guts1 = 0;
    uint32_t flexibility2 = 0;
    uint32_t surface = 0;
    uint32_t goingFactor = 0;
    uint32_t runStyle = 0;
    uint32_t form = 0;
    uint32_t speedRank = kNoRunner;
    uint32_t averageSpeed = 0;

    // The runners' talk: the player's runners talked about, in finishing order, and his winner.
    uint32_t listed = 0;
    uint32_t playerWinner = kNoRunner;
    uint8_t listedRunners[kMaxRunners] = {};

    void Init(ResultRecorder& rec);
    void LoadRunner(uint32_t r);
    // The runner's place among all runners by speed, fastest first (kNoRunner when absent), and
    // the field's average speed.
    uint32_t GetSpeedRank(uint32_t r, uint32_t* average) const;
    bool IsStillInClass() const;
    bool IsClassStepAfterWin() const;
    uint32_t GetWinningStreak() const;

    bool PrepareWinner();
    uint32_t PrepareRunners();
    void RunWinnerTalk();
    void RunRunnerTalks();

    // m in the top group, else m + 1.
    uint32_t P(uint32_t m) const { return topGroup ? m : m + 1; }
    // m at a close finish, else m + 1 in the top group, else m + 2.
    uint32_t T(uint32_t m) const { return closeFinish ? m : topGroup ? m + 1 : m + 2; }

    // The lines of the talks, each chosen by its first-match table.
    TalkMessage WinnerJockeyHeadline() const;
    TalkMessage WinnerTrainerHeadline() const;
    TalkMessage RunnerHeadline() const;
    TalkMessage AwayRunnerHeadline() const;
    // Headline 0 (the default face), 1 (the jockey) or 2 (the trainer) of an away winner.
    TalkMessage AwayWinnerHeadline(uint32_t which) const;
    TalkMessage RunnerOutlook() const;
    TalkMessage AwayRunnerOutlook() const;
    // The reason lists draw one entry at random.
    uint32_t RunnerReason() const;
    uint32_t AwayRunnerReason() const;
    uint32_t WinnerReason() const;
    uint32_t AwayWinnerReason() const;
    // The trainer's jockey-change offer of the home winner's talk.
    void OfferJockeyChange();
    // The record line of the home winner's talk.
    void SayRecordLine();

private:
    uint32_t EventWord() const;
    TalkMessage HomeBidHeadline(uint32_t triple, uint32_t doubleBid, uint32_t seriesA) const;
    TalkMessage CommonWinnerHeadline(uint32_t first, bool trainerRow) const;
    bool IsAwayFirstStart() const;
    bool HasWonGradedAway() const;
};

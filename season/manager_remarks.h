// The ranch manager's remarks on a broodmare or a stallion during the year-end choices: one remark
// for each kind of animal in each of the three activities (the year-end lists, the import offers
// and the sale of excess stock). Each remark picks one message from the animal's records and has
// its speaker say it in a one-shot talk over the base window.
#pragma once

#include <cstdint>

// ---- The remarks as the information windows call them -------------------------------------------
// Year-end lists (activity mode 2): the ranch manager on a mare's breeding record, the secretary on
// a stallion.
void TalkBroodmareCondition(uint32_t mare);
void TalkStallionRemark(uint32_t stallion);
// Import offers (activity mode 5): the ranch manager's rating of a mare and of a stallion.
void TalkBroodmareValue(uint32_t mare);
void TalkStallionProspects(uint32_t stallion);
// Sale of excess stock (activity mode 6): the ranch manager on what a mare or stallion has shown.
void TalkBroodmareOutlook(uint32_t mare);
void TalkStallionStanding(uint32_t stallion);

// ---- The decision lists over the facts they read ----------------------------------------------------
// Each returns the message of the first line that matches.

uint32_t ChooseBroodmareConditionMessage(uint32_t foalCount, uint32_t rank);

// The rating of a mare by a ranch manager of the given skill (taken as at most 10): value and
// popularity weigh less, the abilities (the five trait parts and speed) more, the more skilled
// he is.
uint32_t RateBroodmareValue(uint32_t valueCode, uint32_t popularity, uint32_t traitPartsSum, uint32_t speed,
                            uint32_t skill);
uint32_t ChooseBroodmareValueMessage(uint32_t rating);

struct BroodmareOutlookFacts {
    uint32_t breedingYears = 0;   // the first yearly counter
    uint32_t yearsAtRanch = 0;    // the second yearly counter
    uint32_t rank = 0;            // best win of her progeny, 0-3
    uint32_t majorWins = 0;
    uint32_t value = 0;
};
uint32_t ChooseBroodmareOutlookMessage(const BroodmareOutlookFacts& f);

struct StallionRemarkFacts {
    bool foundedLine = false;     // the stallion's name is its sire line's name
    bool atPlayerRanch = false;
    uint32_t fee = 0;
    uint32_t sonsAtStud = 0;
    uint32_t yearsAtRanch = 0;
    bool hasSonAtStud = false;    // a son of his was found standing at stud
    uint32_t lineCount = 0;       // active stallions of his line at domestic ranches
};
uint32_t ChooseStallionRemarkMessage(const StallionRemarkFacts& f);

struct StallionProspectsFacts {
    bool wonBigClassic = false;   // race 1309 or 1310 among his notable races
    uint32_t bigWins = 0;
    uint32_t progenyWins = 0;     // progeny wins of the higher class test
    uint32_t speed = 0;
    uint32_t lineCount = 0;
    uint32_t lineShare = 0;       // whole percent in region 0
    bool notableRacesOfOneKind = false;
    uint32_t surface = 0;         // 0 turf, 1 both, 2 dirt
};
uint32_t ChooseStallionProspectsMessage(const StallionProspectsFacts& f);

struct StallionStandingFacts {
    uint32_t yearsAtRanch = 0;
    uint32_t rankHistory[5] = {255, 255, 255, 255, 255};   // this year first; 255 no rank
    uint32_t studYears = 0;
    uint32_t bigWins = 0;
    uint32_t fee = 0;
};
uint32_t ChooseStallionStandingMessage(const StallionStandingFacts& f);

// ---- The facts of the records ------------------------------------------------------------------------
// Whether the notable races are all of one kind: at least one counts as good and none as bad. A race
// without its class mark is good only when it is race 1309; another grade-one race is good when run
// on dirt; other races and ids of no race do not count.
bool AreNotableRacesOfOneKind(const uint32_t races[4]);
// The active stallions of the line standing at domestic ranches.
uint32_t CountDomesticLineStallions(uint32_t line);
// The son at stud with the highest fee (equal fees by the query's draw); 450 when none is found.
uint32_t FindBestSonAtStud(uint32_t stallion);

BroodmareOutlookFacts GatherBroodmareOutlookFacts(uint32_t mare);
// Also searches the best son; its id is left in *bestSon (450 none) when bestSon is not null.
StallionRemarkFacts GatherStallionRemarkFacts(uint32_t stallion, uint32_t* bestSon);
StallionProspectsFacts GatherStallionProspectsFacts(uint32_t stallion);
StallionStandingFacts GatherStallionStandingFacts(uint32_t stallion);

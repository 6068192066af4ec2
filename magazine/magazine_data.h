// The weekly magazine's data record: everything one opening computes, zero-filled from the work
// heap when the magazine opens and given back when it closes. Nothing of it is ever saved, so it is
// a plain in-memory record; all the areas later pages fill are declared here, in one place.
#pragma once

#include <cstdint>

// The headlines a magazine issue lists on its front page.
constexpr int32_t kMagazineHeadlineCount = 12;
constexpr int32_t kHeadlineBytes = 55;   // 54 bytes of text and the terminator

// Ranking records (their filling belongs to the rankings).
struct RankingList {
    uint8_t count;
    uint16_t ids[50];
};
struct TopTen {
    uint8_t count;
    uint8_t ranks[10];
    uint16_t ids[10];
};
struct SireTopTen {
    TopTen top;
    uint16_t progeny[10];
};
template <int N>
struct RankedTable {
    uint8_t count;
    uint8_t ranks[N];
    uint16_t ids[N];
    uint16_t horses[N][2];
};
struct LineShareEntry {
    int32_t share;
    uint16_t stallion;
};
struct SireLineShares {
    LineShareEntry entries[100];
    uint16_t topLines[15];
    uint16_t topShares[15];
    uint16_t topStallions[15];
};

// The week feature area: the records of the week list features (each week's selection fills its
// own; weeks 20 and 23 share the fan vote's), then the milestone fields. Ids are 16-bit with their
// table's none id where nothing was found; every record ends with the article's layout (0-9).
struct RookieJockeysRecord {   // weeks 0 and 1
    uint16_t jockeys[4];       // the leader, one of its affiliation, two others
    uint32_t layout;
};
struct LeadingSiresRecord {    // week 2
    uint16_t sires[3];
    uint16_t runners[4];       // two by the first sire, two by the second
    uint32_t fee;              // the second sire's stud fee
    uint32_t layout;
};
struct LeadingOwnersRecord {   // week 3
    uint16_t owners[3];
    uint32_t horseCounts[3];
    uint16_t runners[4];       // two of the first owner, two of the second
    uint32_t layout;
};
struct LeadingBreedersRecord {   // week 4
    uint16_t ranches[3];
    uint16_t runners[4];
    uint32_t layout;
};
struct ColtPollRecord {        // week 5
    uint16_t horses[10];
    uint32_t votes[10];
    uint32_t layout;
};
struct FreshStallionRecord {   // week 6
    uint16_t stallion;
    uint32_t layout;           // 0 found, 5 none
};
struct FreshBroodmareRecord {  // week 7
    uint16_t broodmare;
    uint32_t layout;           // 0 found, 5 none
};
struct SpringRaceRecord {      // week 8
    uint16_t entrant;          // the first home entrant (10000 none)
    uint16_t foreign[2];
    uint32_t position;         // the entrant's place among all entrants, from 0
    uint32_t layout;
};
struct FourHorsesRecord {      // weeks 9-11
    uint16_t horses[4];
    uint32_t layout;
};
struct FoalsRecord {           // weeks 13-16
    uint16_t foals[4];
    uint32_t layout;
};
struct FirstSeasonSiresRecord {   // week 17
    uint16_t sires[2];
    uint16_t mares[4];
    uint32_t layout;           // 1 two sires, 0 one, 5 none
};
struct BusySiresRecord {       // week 18
    uint16_t sires[3];
    uint16_t mares[5];
    uint32_t layout;
};
struct QuietSiresRecord {      // week 19
    uint16_t sires[3];
    uint32_t layout;
};
struct FanVoteRecord {         // weeks 20 and 23
    uint16_t leaders[3];
    uint32_t leaderVotes[3];
    uint32_t leaderPositions[3];
    uint16_t tableHorses[10];
    uint32_t tableVotes[10];
    uint8_t tableStatus[10];   // 0 withdrawn, 1 entered, 2 undecided
    uint16_t tableWins[10];    // best graded win
    uint32_t layout;
};
struct HeavyGoingRecord {      // week 22
    uint16_t horse;
    uint32_t heavyWins;
    uint16_t winRace;          // 0xFFFF none
    uint32_t margin;           // tenths of a second
    uint32_t layout;
};
struct RacePairRecord {        // weeks 24 and 25
    uint16_t horses[4];
    uint32_t doubleWinner;
    uint32_t layout;
};

struct HalfYearLeadersRecord {   // weeks 26 (owners, breeders) and 27 (jockeys, trainers)
    uint16_t first[3];
    uint16_t firstHorses[3];
    uint16_t second[3];
    uint16_t secondHorses[3];
    uint32_t layout;
};
struct TenFoalsRecord {        // weeks 28-31, 48 and 50
    uint16_t foals[10];
    uint32_t layout;
};
struct CountedHorsesRecord {   // weeks 35 and 36: up to three, with how many were found
    uint16_t horses[3];
    uint32_t layout;           // 0 found, 5 none
    uint32_t subjectCount;
};
struct OverseasEntrantsRecord {   // week 37
    uint32_t subjectCount;     // home runners entered (the first ones of `horses`)
    uint16_t horses[4];
    uint32_t layout;
};
struct BroodmareSaleRecord {   // week 38
    uint16_t mares[10];
    uint32_t prices[10];
    uint32_t layout;
};
struct NextHundredRecord {     // week 39
    uint16_t owners[2];
    uint16_t ownerHorses[2];
    uint16_t jockeys[2];
    uint16_t jockeyHorses[2];
    uint32_t layout;
};
struct RanchSpotlightRecord {  // weeks 40 and 41
    uint16_t ranch;            // 98 when no ranch passed the filter
    uint16_t horses[2];
    uint32_t ranchHorseCount;  // the ranch's racehorses of three and older
    uint32_t layout;
};
struct SeriesLeadersRecord {   // week 51
    uint16_t horses[3];
    uint32_t seriesTotals[3];
    uint16_t bestRaces[3];     // race indexes, 0xFFFF none
    uint32_t layout;
};

struct FeatureRecord {
    RookieJockeysRecord rookieJockeys;
    LeadingSiresRecord leadingSires;
    LeadingOwnersRecord leadingOwners;
    LeadingBreedersRecord leadingBreeders;
    ColtPollRecord coltPoll;
    FreshStallionRecord freshStallion;
    FreshBroodmareRecord freshBroodmare;
    SpringRaceRecord springRace;
    FourHorsesRecord contenders[3];   // weeks 9, 10, 11
    FoalsRecord foals[4];             // weeks 13-16
    FirstSeasonSiresRecord firstSeasonSires;
    BusySiresRecord busySires;
    QuietSiresRecord quietSires;
    FanVoteRecord fanVote;
    HeavyGoingRecord heavyGoing;
    RacePairRecord racePairs[2];      // weeks 24, 25
    HalfYearLeadersRecord halfYearOwners;   // week 26
    HalfYearLeadersRecord halfYearRiders;   // week 27
    TenFoalsRecord saleFoals[4];      // weeks 28-31
    FourHorsesRecord autumnContenders[2];   // weeks 32, 33
    CountedHorsesRecord summerGradedWinners;   // week 35
    CountedHorsesRecord gradeOneContenders;    // week 36
    OverseasEntrantsRecord overseasRace;       // week 37
    BroodmareSaleRecord broodmareSale;         // week 38
    NextHundredRecord nextHundred;             // week 39
    RanchSpotlightRecord ranchSpotlights[2];   // weeks 40, 41
    FourHorsesRecord dirtStars;                // week 42
    FourHorsesRecord retirementCandidates;     // week 44
    FourHorsesRecord foreignChallengers;       // weeks 45 and 46
    FanVoteRecord decemberFanVote;             // weeks 47 and 49
    TenFoalsRecord overseasYearlings;          // week 48
    TenFoalsRecord boughtYearlings;            // week 50
    SeriesLeadersRecord seriesLeaders;         // week 51
};

// The young horses to watch of the features page's second article (weeks 4-48).
struct EntrantRecord {
    uint16_t entrants[3];      // best first, 10000 none
    uint32_t entrantScores[3];
    uint16_t entrantOwner;     // the owner rule's owner (238 none)
    uint16_t entrantSire;      // the sire rules' sire, 450 none
    uint32_t sireYoungCount;   // that sire's home two-year-olds
    uint32_t entrantTitleMsg, entrantTextMsgA, entrantTextMsgB;
};

struct WeekFeatureArea {
    FeatureRecord records;
    EntrantRecord entrant;
    uint16_t milestoneOwner;
    uint16_t milestoneJockey;
    uint16_t milestoneRace;
    int32_t milestoneRank;
    uint32_t milestoneLayout;
};

struct BigRaceBlock {
    int32_t majorCount;
    int32_t gradedCount;
    uint16_t majorRaces[2];
    uint16_t gradedRaces[4];
    int32_t majorTitleMsg[2], majorTextMsgA[2], majorTextMsgB[2];
    int32_t gradedTitleMsg[4], gradedTextMsg[4];
    uint16_t ownerTopHorses[2];
    int32_t previewCount;
    uint16_t previewRaces[2];
    int32_t previewTitleMsg[2], previewTextMsgA[2], previewTextMsgB[2];
    int32_t previewEntrantCount[2];
    uint16_t previewEntrants[2][18];
    uint16_t featuredHorses[3];
};

struct ResultsBlock {
    int32_t resultCount;
    uint16_t resultRaces[6];
    int32_t seriesRaceCount;
    uint16_t seriesRaces[30];
    int32_t standingsCount;
    uint16_t standingsHorses[5];
    int32_t standingsPoints[5];
};

struct MagazineData {
    WeekFeatureArea weekFeature;
    int32_t headlineCount;
    int32_t headlineLink[kMagazineHeadlineCount];
    int32_t headlineScroll[kMagazineHeadlineCount];
    int32_t headlineValid[kMagazineHeadlineCount];
    char headlineText[kMagazineHeadlineCount][kHeadlineBytes];
    int32_t headlineWidth[kMagazineHeadlineCount];
    uint16_t featuredHorse;
    uint16_t featuredRace;
    int32_t featuredMessage;
    int32_t featuredValue;
    BigRaceBlock bigRaces;
    ResultsBlock results;
    RankingList openHorses;
    RankingList colts3;
    RankingList fillies3;
    RankingList twoYearOlds;
    TopTen prizeOverall, prizeColts3, prizeFillies3, prizeDirt;
    SireTopTen sireRanking;
    RankedTable<50> ownerRanking;
    RankedTable<50> breederRanking;
    RankedTable<10> jockeyRanking;
    RankedTable<10> trainerRanking;
    int32_t lineIsRoot[100];
    SireLineShares lineShares[4];
};

// Computed sections (bits of the window's computedSections).
enum MagazineSection : uint32_t {
    kSectionMilestone = 0,
    kSectionRacePreview = 1,
    kSectionResultsLists = 2,
    kSectionOpenHorses = 3,
    kSectionColts3 = 4,
    kSectionFillies3 = 5,
    kSectionTwoYearOlds = 6,
    kSectionPrizeOverall = 7,
    kSectionPrizeColts3 = 8,
    kSectionPrizeFillies3 = 9,
    kSectionPrizeDirt = 10,
    kSectionSires = 11,
    kSectionJockeys = 12,
    kSectionTrainers = 13,
    kSectionBreeders = 14,
    kSectionOwners = 15,
    kSectionLineSharesJapan = 16,
    kSectionLineSharesWorld = 19,
    kSectionLineRoots = 20,
};

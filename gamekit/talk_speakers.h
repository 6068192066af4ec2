// The speakers of the talk window: one number space over every kind of person, their names,
// portraits and message-context slots, and the reads of the people tables behind them.
#pragma once

#include <cstdint>

// Speaker ranges: 0-237 owners, 238-339 ranch people, 340-561 trainers, 562-961 jockeys, 962-967
// special persons, 968-970 secretaries, 971-972 the auctioneer, 973 the uncle; 974 and above
// nobody (974 asked of the message window stands for the player's secretary).
constexpr uint32_t kFirstRanchPersonSpeaker = 238;
constexpr uint32_t kFirstTrainerSpeaker = 340;
constexpr uint32_t kFirstJockeySpeaker = 562;
constexpr uint32_t kFirstSpecialSpeaker = 962;
constexpr uint32_t kFirstSecretarySpeaker = 968;
constexpr uint32_t kAuctioneerSpeaker = 971;
constexpr uint32_t kUncleSpeaker = 973;
constexpr uint32_t kNobodySpeaker = 974;
constexpr uint32_t kSecretaryOfPlayerSpeaker = 974;

uint32_t OwnerSpeaker(uint32_t owner);
uint32_t RanchPersonSpeaker(uint32_t person);
uint32_t TrainerSpeaker(uint32_t trainer);
uint32_t JockeySpeaker(uint32_t jockey);
uint32_t SpecialSpeaker(uint32_t person);
uint32_t SecretarySpeaker(uint32_t secretary);
uint32_t CurrentSecretarySpeaker();
uint32_t RanchManagerSpeaker();
// The speaker as the talk shows it: kSecretaryOfPlayerSpeaker as the player's secretary, any other
// speaker as it is.
uint32_t ResolveSpeaker(uint32_t speaker);

// The name shown in the talk window (null for nobody). Formatted names live in one buffer that the
// next call overwrites.
const char* SpeakerName(uint32_t speaker);
// The speaker's portrait number (0 for nobody).
int32_t SpeakerPortrait(uint32_t speaker);
// Makes the person the current speaker of the message scripts (slot 3 of the kind).
void SetSpeakerContext(uint32_t speaker);

// ---- Reads of the people tables ----------------------------------------------------------------
// The talk window and the portrait frames read people only through these two functions; each
// field names the table accessor behind it.
enum class PersonField {
    OwnerFemale,            // IsOwnerFemale
    OwnerRanch,             // GetOwnerRanch (98 none)
    OwnerKind,              // GetOwnerKind
    OwnerFace,              // GetOwnerFace
    OwnerHasAlias,          // HasOwnerAlias
    RanchOfPerson,          // the first ranch 0-97 whose GetRanchPerson is the id, 98 none
    RanchPersonFemale,      // IsRanchPersonFemale
    RanchPersonSkill2Rank,  // GetRanchPersonSkill2Rank
    RanchPersonSkill3Rank,  // GetRanchPersonSkill3Rank
    RanchPersonSkill4Rank,  // GetRanchPersonSkill4Rank
    RanchPersonPortrait,    // GetRanchPersonPortrait
    TrainerFemale,          // IsTrainerFemale
    TrainerSpeciality,      // GetTrainerSpeciality
    TrainerFace,            // GetTrainerValue14
    JockeyFrontTalent,      // GetJockeyFrontTalent
    JockeyStalkTalent,      // GetJockeyStalkTalent
    JockeyDeepCloseTalent,  // GetJockeyDeepCloseTalent
    JockeyFace,             // GetJockeyFace
    SpecialPersonFace,      // GetSpecialPersonFace
    SecretaryPicture,       // GetSecretaryPicture
    PlayerRanchManager,     // GetPlayerRanchManager (102 none)
};
enum class PersonText {
    OwnerName,              // GetOwnerName
    OwnerAlias,             // GetOwnerAlias
    RanchPersonFullName,    // GetRanchPersonFullName
    RanchName,              // GetRanchName
    RanchFullName,          // GetRanchFullName
    TrainerFullName,        // GetTrainerFullName
    JockeyFullName,         // GetJockeyFullName
    SpecialPersonFullName,  // GetSpecialPersonFullName
    SecretaryFullName,      // GetSecretaryFullName
};
int32_t GetPersonValue(PersonField field, uint32_t id);
// Never null.
const char* GetPersonText(PersonText field, uint32_t id);

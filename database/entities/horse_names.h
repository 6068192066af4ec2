// Horse names: the name dictionary RZQDATA3.RZQ and its word ids, the created-name table, the
// texts of word pairs, the list of names in use, the name generator and the preset names.
#pragma once

#include <cstdint>

#include "database/storage/database_vocabulary.h"
#include "database/storage/racehorse_ids.h"

// ---- Word ids ------------------------------------------------------------------------------------
inline constexpr uint32_t kInvalidWordId = 0xFFFF;
inline constexpr uint32_t kCreatedNameFirstId = 15000;
inline constexpr uint32_t kCreatedNameLastId = 39999;
inline constexpr uint32_t kMaxDictionaryWords = 15000;   // dictionary ids stay below created ones
inline constexpr uint32_t kPresetNameCount = 300;
inline constexpr uint32_t kPresetBytes = 1200;
// The longest form of a dictionary word, in code bytes: a word fits every stored name field.
inline constexpr uint32_t kWordCodeMax = 18;
// A coded word pair: two forms of kWordCodeMax bytes, a space between, the terminator.
inline constexpr uint32_t kPairCodeBytes = 2 * kWordCodeMax + 2;
inline constexpr uint32_t kCreatedNameSlots = 25000;
inline constexpr uint32_t kCreatedNameBytes = 9;

// Reads RZQDATA3.RZQ into the four dictionary blocks at start-up. A missing file, or one whose
// counts, sizes or offsets do not agree with its length, ends the program through FatalFileOpen;
// no memory through FatalOutOfMemory.
void LoadNameDictionary();
// FreeNameDictionary is declared with the table modules (database/storage/table_module.h).

uint32_t GetDictionaryWordCount();
int IsDictionaryWord(uint32_t w);
int IsWordIdValid(uint32_t w);
int IsWordIdOrNone(uint32_t w);
uint32_t InvalidWordId();

// The code of form 0 or 1 of a word into `buffer` of `capacity` bytes (terminated); a created
// name gives its slot for both forms; anything else an empty text. Returns the code bytes.
uint32_t GetWordCode(uint32_t w, uint8_t* buffer, uint32_t form, uint32_t capacity = kWordCodeMax + 1);
// GetWordCode decoded into `out` of `capacity` bytes.
uint32_t GetWordText(uint32_t w, char* out, uint32_t form, uint32_t capacity);

// The attribute word of a dictionary word (word 0's for any other id; a zero word while no
// dictionary is loaded).
const uint8_t* GetWordAttributes(uint32_t w);
uint32_t GetWordAttrKind(uint32_t w);
uint32_t GetWordAttrBit2(uint32_t w);    // not for sex 0
uint32_t GetWordAttrBit3(uint32_t w);    // not for the other sexes
uint32_t GetWordAttrBit4(uint32_t w);    // not for coats 0, 2, 3
uint32_t GetWordAttrBit5(uint32_t w);    // not for coats 6-9
uint32_t GetWordAttrBit6(uint32_t w);    // not for coats 1, 4, 5
uint32_t GetWordAttrBit7(uint32_t w);    // only for strong horses
uint32_t GetWordAttrBit8(uint32_t w);    // never chosen by the generator
uint32_t GetWordAttrBit9(uint32_t w);    // not as a first word
uint32_t GetWordAttrBit10(uint32_t w);   // not as a second word

// ---- Name texts (a pair is two word ids: first, second) ------------------------------------------
// The code of the pair into `buffer` (kPairCodeBytes fit every pair); returns the code bytes.
uint32_t JoinNameWords(const uint16_t* pair, uint8_t* buffer, uint32_t form, uint32_t capacity = kPairCodeBytes);
uint32_t GetNamePairText(const uint16_t* pair, char* out, uint32_t form, uint32_t capacity);
// The same in a ring of 5 buffers of 38 bytes.
const char* GetNamePairTextRotating(const uint16_t* pair, uint32_t form);
void GetPresetName(uint32_t i, uint16_t* pair);
// GetPresetName, and its text in a ring of 5 buffers of 29 bytes.
const char* GetPresetNameText(uint32_t i, uint16_t* pair);
int IsPresetIndexValid(uint32_t i);

// ---- Created names -------------------------------------------------------------------------------
// Alloc/Free/Load/Save and the slot getter (GetCreatedNameSlot) are the table operations declared
// with the table modules (database/storage/table_module.h).
void ClearCreatedNames();
// Encodes the text into slot i: at most 9 code bytes, the terminator when it fits. Slots of
// 25,000 and above are ignored (they would land on the last real slot).
void SetCreatedName(uint32_t i, const char* text);
// The slot's code (at most 9 bytes) and a terminator into `out` (10 bytes).
void GetCreatedNameCode(uint32_t i, uint8_t* out);
uint32_t FindFreeCreatedNameSlot();
uint32_t AddCreatedName(const char* text);
void ClearCreatedName(uint32_t i);
// The created-name word id of crown name `which` (0-1) of owner 56 (slots 0-1) or 57 (slots 2-3),
// filling an empty slot from the text; 0xFFFF for other owners.
uint32_t GetCrownNameSlot(uint32_t owner, uint32_t which, const char* text);

// ---- Names in use --------------------------------------------------------------------------------
inline constexpr uint32_t kUsedNameCapacity = 49231;
inline constexpr uint32_t kReservedNameCapacity = 5000;
inline constexpr uint32_t kUsedNameEntryBytes = 19;

// Builds the list from every table that holds names (its buffers come from g_WorkHeap); 1 when
// built, 0 when the work sub-heap had no room (then no name counts as in use).
int BuildNameUsage(int narrow);
void FreeNameUsage();
void AddUsedName(const char* text);
// Adds a handed-out name; a full reserved list takes nothing more. Returns the reserved count.
uint32_t AddReservedName(const char* text);
uint32_t NameChecksumKey(const uint8_t* code, uint32_t n);
int IsNameInUse(const char* text);
// The one check of a name the player gives one of his young horses, at its window and at its stable
// reservation: taken when the list of names in use holds it (IsNameInUse) or another of the player's
// young horses was given it at its window. The horse's own given name is not in the list, and its
// own reserved racing name never counts against it: a name is not refused for the horse that has it.
int IsYoungHorseNameTaken(const char* text, uint32_t youngHorse);
// Whether the list is built (between BuildNameUsage and FreeNameUsage).
int IsNameUsageBuilt();
int IsNameAvailable(const char* text, uint32_t limit);
int IsNamePairShort(const uint16_t* pair);
uint32_t GetUsedNameCount();
uint32_t GetReservedNameCount();

// The list of names in use for one naming: built when nobody has built it, and freed again at the
// end of the scope; a list a caller further out built (the year end's) is used and left to it.
class ScopedNameUsage {
public:
    ScopedNameUsage() : built_(!IsNameUsageBuilt() && BuildNameUsage(0)) {}
    ~ScopedNameUsage() {
        if (built_) FreeNameUsage();
    }
    ScopedNameUsage(const ScopedNameUsage&) = delete;
    ScopedNameUsage& operator=(const ScopedNameUsage&) = delete;

private:
    bool built_;
};

// ---- Name generation -----------------------------------------------------------------------------
// How many attempts the generation loops make before they fall back to the presets of the horse's
// kind and then to a created name; the crown name is dropped after kCrownNameAttempts.
inline constexpr uint32_t kCrownNameAttempts = 1000;
inline constexpr uint32_t kMaxNameAttempts = 3000;

class NameGenerator {
public:
    uint32_t ability = kAbilityNone;
    uint32_t racehorse = kRacehorseNone;
    uint32_t youngHorse = 2400;
    uint32_t sire = 450;
    uint32_t dam = 2310;
    uint32_t owner = 238;
    uint32_t ranch = 98;
    uint32_t sex = 1;
    int coatFree = 1;
    // The player's crown names for the naming screen's proposals.
    uint16_t crownFirst[2] = {0xFFFF, 0xFFFF};
    uint16_t crownSecond[2] = {0xFFFF, 0xFFFF};
    uint32_t crownFirstCount = 0;
    uint32_t crownSecondCount = 0;

    // 0 when a young horse is asked for and its id is 2400 or more.
    int Init(uint32_t racehorseId, uint32_t youngHorseId, int noLineage);
    int UsesCrownName() const;
    int WantsLongName() const;
    int FitsCoat(uint32_t w) const;
    int IsWordUsable(uint32_t w) const;
    static int MatchesKind(uint32_t w, int domestic, int french, int strong);
    // A usable word of the owner's kind; 0xFFFF when the dictionary has none.
    uint32_t PickWord() const;
    int CheckWord(uint32_t w, uint32_t place) const;
    // The parents' name words that may stand at `place`, into list (5 entries, ended by 0xFFFF).
    uint32_t PickPair(uint32_t place, uint16_t* list) const;
    void CompletePair(uint16_t* pair) const;
    void ApplyCrownName(uint16_t* pair) const;
    void FillMissing(uint16_t* pair) const;
    void Build(uint16_t* pair, int crown, int parents) const;
    void CollectPlayerCrownNames();
    // Puts one of the collected crown names of the player into an empty pair.
    void SeedFromCrownLists(uint16_t* pair) const;

    // The loops: 1 with a free name in `pair` (or in `out`), 0 when even the fall-backs found none.
    int GenerateForRacehorse(uint32_t racehorseId, uint16_t* pair);
    int GenerateForYoungHorse(uint32_t racehorseId, uint16_t* pair);
    int CandidatesForRacehorse(uint32_t racehorseId, char* out, uint32_t capacity);
    int CandidatesForYoungHorse(uint32_t youngHorseId, char* out, uint32_t capacity);

private:
    int IsStrong() const;
    uint32_t OwnerCountry() const;
    int Accepts(const uint16_t* pair, uint32_t limit) const;
    int FallBack(uint16_t* pair, uint32_t limit) const;
};

int OwnerUsesCrownName(uint32_t owner);
// The name-length limit of a racehorse id: 18 bytes for the home ranges, 28 for the others.
uint32_t GetNameLimitOfHorse(uint32_t racehorseId);

int NameRacehorse(uint32_t racehorse, uint16_t* pair);
int CanGetPresetName(uint32_t racehorse, uint16_t* pair);
// The free preset of the kind (domestic or foreign, male or female) tried from a random offset.
int PickFreePreset(int domestic, int female, uint16_t* pair);
int GenerateYoungHorseName(uint32_t racehorseId, uint16_t* pair);
int GenerateNameCandidates(uint32_t racehorse, char* out, uint32_t capacity);
int GenerateNameCandidatesB(uint32_t youngHorse, char* out, uint32_t capacity);

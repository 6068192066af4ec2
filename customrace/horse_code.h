// Horse codes: a custom horse carried between players as 40 full-width symbols. A 30-byte bit
// record of the horse's name and race values is scrambled with one of 16 byte permutations and
// written in base 66 over the code alphabet; a 9-bit checksum catches typing errors.
#pragma once

#include <cstdint>

#include "race/race_runner.h"

inline constexpr const char kHorseCodeFile[] = "RZQDATAX.RZQ";
inline constexpr uint32_t kNameSymbolCount = 85;     // also the end-of-name symbol
inline constexpr uint32_t kCodeSymbolCount = 66;     // also "not in the alphabet"
inline constexpr uint32_t kHorseCodeRecordBytes = 30;
inline constexpr uint32_t kHorseCodeSymbols = 40;
inline constexpr uint32_t kHorseCodeTextBytes = 80;  // the encoder writes a zero behind them
inline constexpr uint32_t kHorseCodePermutations = 16;
inline constexpr uint32_t kFixedPermutationPlace = 9;

// The 30-byte bit record a code carries: the horse's name symbols and its race values.
using HorseCodeRecord = uint8_t[kHorseCodeRecordBytes];
// A code as text: 40 two-byte symbols of the code alphabet and the zero the encoder writes behind.
using HorseCode = char[kHorseCodeTextBytes + 1];

struct CustomHorse;

// The three tables of RZQDATAX.RZQ, as the file holds them.
struct HorseCodeTables {
    uint8_t nameAlphabet[kNameSymbolCount * 2];
    uint8_t codeAlphabet[kCodeSymbolCount * 2];
    uint8_t permutations[kHorseCodePermutations][kHorseCodeRecordBytes];
};

// Whether the bytes make sound tables: 85 distinct double-byte name symbols, 66 distinct code
// symbols each a full-width katakana or digit, and 16 permutations of 0-29 that keep 9 in place.
bool CheckHorseCodeTables(const HorseCodeTables& tables);
// Reads the three tables of the file; false when it is missing, short or unsound.
bool ReadHorseCodeTables(HorseCodeTables& tables);
// Reads and installs the tables once per visit of the mode: 1, or the fatal file path when
// ReadHorseCodeTables fails.
int LoadHorseCodeTables();
// Installs tables directly (the tests'); false, with nothing installed, when they are unsound.
bool InstallHorseCodeTables(const HorseCodeTables& tables);
bool HasHorseCodeTables();

// Symbol look-ups: the index, or the alphabet's size when the pair is not in it.
uint32_t FindNameSymbol(uint8_t b1, uint8_t b2);
uint32_t FindCodeSymbol(uint8_t b1, uint8_t b2);

// 9 name symbols from the first 18 bytes of a name (85 for a pair not in the alphabet); the name
// is read no further than its terminator.
void EncodeHorseName(uint8_t* symbols, const char* name);
// The name of up to 9 symbols (low 7 bits each), cut at the first symbol of 85 or more, in one
// static buffer the next call overwrites.
const char* DecodeHorseName(const uint8_t* symbols);

// Three scrambled bytes to four code symbols (each byte mod 66, then the three quotients in 2-bit
// slots), and back: false when the symbols make no three bytes an encoder could have written.
void SplitHorseCodeGroup(const uint8_t* bytes, uint32_t* symbols);
bool JoinHorseCodeGroup(const uint32_t* symbols, uint8_t* bytes);

void SetHorseCodeChecksum(uint8_t* record);
bool CheckHorseCodeChecksum(const uint8_t* record);
// Record -> 80 bytes of text and a zero (out: 81 bytes). Sets the checksum first.
void ScrambleHorseCode(uint8_t* record, char* out);
// 80 bytes of text -> record; 0 when a pair is not in the code alphabet or a group does not make
// three bytes. Reads exactly 80 bytes, never past a zero.
int UnscrambleHorseCode(uint8_t* record, const char* text);

// The runner part of the horse to its code (out: 81 bytes). Draws the permutation at random.
void EncodeHorsePassword(const CustomHorse& horse, char* out);
// 1 and the runner part of the horse filled from the code; 0 with the horse untouched when the
// code does not decode. The text is read up to 80 bytes and never past its terminator. The best
// distance, margin, earnings and last-prize levels keep their values; the experience becomes 0.
int DecodeHorsePassword(CustomHorse& horse, const char* text);
// The game horse's code, the generator seeded with its id so that the same horse gives the same
// text (the generator is left where the seed put it).
void BuildVersusHorse(uint32_t horseId, CustomHorse& horse, char* out);

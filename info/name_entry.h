// The eight name-entry dialogs (owner and ranch names, readings, crown names, horse names, horse
// codes, race names) with the checks each applies to an entry before it is accepted.
#pragma once

#include <cstdint>

// Standard dialogs: 0 confirmed, -1 cancelled. A cancelled dialog leaves the buffer zeroed.
int InputFullWidthText(char* buffer, int32_t size, uint32_t speaker, int cancellable, int clear);
int InputCrownName(char* buffer, int32_t size, int cancellable, uint32_t speaker);
// A clear of 0 keeps the buffer's text as the entry's start (a name or reading being changed).
int InputNameReading(char* buffer, int32_t size, int cancellable, uint32_t speaker, int clear);
int InputFullWidthEntry(char* buffer, int32_t size, int cancellable, uint32_t speaker);
// The racing name of a horse or of a young horse (an id below 2400, which its name check is for); a
// clear of 0 keeps the buffer's text as the entry's start (the name the player gave the young horse).
int InputKatakanaName(uint32_t racehorseId, uint32_t youngHorseId, char* buffer, uint32_t speaker, int cancellable,
                      int32_t size, int clear = 1);
// The bytes of a racing name's entry, its terminator included: nine full-width characters, as many
// as the names in use hold.
inline constexpr int32_t kRacingNameSize = 19;
// These three: 1 confirmed, 0 cancelled. The horse code's buffer holds 81 bytes. A horse name given
// to a young horse (an id below 2400) is checked as its racing name (CheckKatakanaNameFor).
int InputHorseName(char* buffer, int32_t size, uint32_t youngHorse = 2400);
int InputHorseCode(char* buffer, uint32_t speaker);
int InputCustomRaceName(char* buffer, int32_t size);
// A file name of one folder, starting from the text in the buffer.
int InputFileName(char* buffer, int32_t size);
// The stallion editor's katakana name: the buffer's text is the name it had (the entry starts
// empty); 0 confirmed, -1 cancelled.
int InputEditedStallionName(char* buffer, int32_t size, int cancellable, int allowInUse);

// The checks: the text of the first offence found walking the entry from its start, or null when
// the entry is accepted. *buttonSet gets the message box set the dialog shows it with.
const char* CheckFullWidthText(const char* text, int* buttonSet);
const char* CheckCrownName(const char* text, int* buttonSet);
const char* CheckNameReading(const char* text, int* buttonSet);
const char* CheckKatakanaName(const char* text, int* buttonSet);
const char* CheckHorseName(const char* text, int* buttonSet);
// The katakana name's check for a name the player gives his young horse (below 2400; 2400 checks
// as above), the one rule of its window's name and its racing name: a name taken elsewhere is
// refused by IsYoungHorseNameTaken.
const char* CheckKatakanaNameFor(const char* text, int* buttonSet, uint32_t youngHorse);
const char* CheckFileName(const char* text, int* buttonSet);
const char* CheckRaceName(const char* text, int* buttonSet);
// The edited stallion's name: full-width katakana and the long vowel mark, at least two
// characters; a name in use passes when allowed or when it is `initial`.
const char* CheckEditedStallionName(const char* text, int allowInUse, const char* initial);

// How a typed horse code is decoded: the custom race mode installs its decoder (1 when the code
// decodes). Without one no code is accepted.
extern int (*g_HorseCodeDecoder)(const char* code);

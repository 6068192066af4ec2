// Horse codes: the tables of RZQDATAX.RZQ, the bit record, its checksum and scramble, and the
// encoding and decoding of a custom horse.
#include "customrace/horse_code.h"

#include <cstring>

#include "customrace/custom_horse.h"
#include "database/storage/fatal.h"
#include "framework/archive.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

// Turns a custom horse into a text of 40 double-byte characters and back. Encoding packs the name
// symbols, a random permutation number and the runner's attributes into a 30-byte record, stores a
// checksum in the top bits of the name bytes, then scrambles the bytes and writes them as
// characters. Decoding takes the same steps in reverse and gives up at the first value that
// doesn't fit. Both directions use one shared set of alphabets and permutations, which has to be
// installed before a horse is encoded or decoded.
HorseCodeTables g_Tables;
bool g_TablesLoaded = false;

// A double-byte Shift-JIS character (lead 0x81-0x9F or 0xE0-0xFC, trail 0x40-0xFC but 0x7F).
bool IsDoubleByteChar(uint8_t b1, uint8_t b2) {
    const bool lead = (b1 >= 0x81 && b1 <= 0x9F) || (b1 >= 0xE0 && b1 <= 0xFC);
    return lead && b2 >= 0x40 && b2 <= 0xFC && b2 != 0x7F;
}

// Full-width katakana (ァ-ヶ) or a full-width digit.
bool IsCodeChar(uint8_t b1, uint8_t b2) {
    if (b1 == 0x82) return b2 >= 0x4F && b2 <= 0x58;
    // The katakana range holds 86 characters once 0x7F is left out, and the digits add 10. As
    // repeats are refused, a code alphabet can't have more than 96 symbols.
    return b1 == 0x83 && b2 >= 0x40 && b2 <= 0x96 && b2 != 0x7F;
}

// Checks every character with the given test and refuses repeats. FindPair returns the first
// match, so with a repeated character the later symbol would be read back as the earlier one.
template <typename CharTest>
bool AlphabetIsSound(const uint8_t* alphabet, uint32_t count, CharTest test) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!test(alphabet[2 * i], alphabet[2 * i + 1])) return false;
        for (uint32_t j = 0; j < i; ++j) {
            if (alphabet[2 * i] == alphabet[2 * j] && alphabet[2 * i + 1] == alphabet[2 * j + 1]) return false;
        }
    }
    return true;
}

// Returns count when the pair is not in the alphabet; callers use that value as their sign for not
// found.
uint32_t FindPair(const uint8_t* alphabet, uint32_t count, uint8_t b1, uint8_t b2) {
    for (uint32_t i = 0; i < count; ++i) {
        if (alphabet[2 * i] == b1 && alphabet[2 * i + 1] == b2) return i;
    }
    return count;
}

// The position of a field within its byte, taken from its mask: 0x70 gives 4. An empty mask gives
// 8.
uint32_t LowestBitShift(uint8_t mask) {
    uint32_t shift = 0;
    while (shift < 8 && ((mask >> shift) & 1) == 0) ++shift;
    return shift;
}

// Replaces the bits under the mask and keeps the neighbouring fields: value 2 under mask 0x30 is
// stored as 0x20. Bits that don't fit are cut off without notice, so the value must fit the width
// of the mask.
void PutField(uint8_t* record, uint32_t at, uint8_t mask, uint32_t value) {
    const uint32_t shift = LowestBitShift(mask);
    record[at] = static_cast<uint8_t>((record[at] & ~mask) | ((value << shift) & mask));
}

// The inverse of PutField: 0x20 under mask 0x30 gives 2 again.
uint32_t TakeField(const uint8_t* record, uint32_t at, uint8_t mask) {
    return (record[at] & mask) >> LowestBitShift(mask);
}

// How a field's stored value relates to the runner's.
enum class Stored : uint8_t { Plain, Rating, Weight, Bit };

// One attribute's place in the record together with the way to read and write it on a runner.
// Encoder and decoder walk the same table, so an entry added or moved changes both at once, and
// with them the meaning of codes already given out.
struct CodeField {
    uint8_t at;
    uint8_t mask;
    Stored stored;
    uint32_t (*get)(const RaceRunner&);
    // Returns 0 when the runner refuses the value, which makes the decoder reject the whole code.
    int (RaceRunner::*set)(int32_t);
};

// In the order the decoder sets them; the first refused value ends the decode.
const CodeField kFields[] = {
    {10, 0x0F, Stored::Plain, [](const RaceRunner& r) { return r.GetAge(); }, &RaceRunner::SetAge},
    {10, 0x30, Stored::Plain, [](const RaceRunner& r) { return r.GetSex(); }, &RaceRunner::SetSex},
    {10, 0xC0, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude1(); }, &RaceRunner::SetAptitude1},
    {11, 0x03, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude2(); }, &RaceRunner::SetAptitude2},
    {11, 0x0C, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude3(); }, &RaceRunner::SetAptitude3},
    {11, 0x30, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude4(); }, &RaceRunner::SetAptitude4},
    {11, 0xC0, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude5(); }, &RaceRunner::SetAptitude5},
    {12, 0x03, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude6(); }, &RaceRunner::SetAptitude6},
    {12, 0x0C, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude7(); }, &RaceRunner::SetAptitude7},
    {12, 0x30, Stored::Plain, [](const RaceRunner& r) { return r.GetOriginMark(); }, &RaceRunner::SetOriginMark},
    {12, 0xC0, Stored::Plain, [](const RaceRunner& r) { return r.GetAptitude9(); }, &RaceRunner::SetAptitude9},
    {13, 0x7F, Stored::Plain, [](const RaceRunner& r) { return r.GetSpeed(); }, &RaceRunner::SetSpeed},
    {13, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.GetAbilityFlag(); }, &RaceRunner::SetAbilityFlag},
    {14, 0x7F, Stored::Plain, [](const RaceRunner& r) { return r.GetStamina(); }, &RaceRunner::SetStamina},
    {14, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.IsPlayerOwned(); }, &RaceRunner::SetPlayerOwned},
    {15, 0x7F, Stored::Plain, [](const RaceRunner& r) { return r.GetMaturity(); }, &RaceRunner::SetMaturity},
    {15, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.GetFlagB(); }, &RaceRunner::SetFlagB},
    {16, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.GetFlagC(); }, &RaceRunner::SetFlagC},
    {16, 0x7F, Stored::Plain, [](const RaceRunner& r) { return r.GetCondition(); }, &RaceRunner::SetCondition},
    {17, 0x3F, Stored::Rating, [](const RaceRunner& r) { return r.GetRating55(); }, &RaceRunner::SetRating55},
    {17, 0xC0, Stored::Plain, [](const RaceRunner& r) { return r.GetTrait1(); }, &RaceRunner::SetTrait1},
    {18, 0x7F, Stored::Plain, [](const RaceRunner& r) { return r.GetValueA(); }, &RaceRunner::SetValueA},
    {18, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.GetFlagA(); }, &RaceRunner::SetFlagA},
    {19, 0x03, Stored::Plain, [](const RaceRunner& r) { return r.GetTrait2(); }, &RaceRunner::SetTrait2},
    {19, 0x0C, Stored::Plain, [](const RaceRunner& r) { return r.GetTrait3(); }, &RaceRunner::SetTrait3},
    {19, 0x30, Stored::Plain, [](const RaceRunner& r) { return r.GetGoingTrait(); }, &RaceRunner::SetGoingTrait},
    {19, 0x40, Stored::Bit, [](const RaceRunner& r) { return r.GetLegMark(0); }, &RaceRunner::SetLegMark1},
    {19, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.GetLegMark(1); }, &RaceRunner::SetLegMark2},
    {20, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.GetLegMark(2); }, &RaceRunner::SetLegMark3},
    {21, 0x04, Stored::Bit, [](const RaceRunner& r) { return r.GetLegMark(3); }, &RaceRunner::SetLegMark4},
    {20, 0x7F, Stored::Plain, [](const RaceRunner& r) { return r.GetValueB(); }, &RaceRunner::SetValueB},
    {21, 0x03, Stored::Plain, [](const RaceRunner& r) { return r.GetGoingFactor(); }, &RaceRunner::SetGoingFactor},
    {21, 0x08, Stored::Bit, [](const RaceRunner& r) { return r.GetWeakFlag(); }, &RaceRunner::SetWeakFlag},
    {21, 0x70, Stored::Plain, [](const RaceRunner& r) { return r.GetFaceMarkGroup(); }, &RaceRunner::SetFaceMarkGroup},
    {21, 0x80, Stored::Bit, [](const RaceRunner& r) { return r.GetOrderFlag(); }, &RaceRunner::SetOrderFlag},
    {22, 0x7F, Stored::Weight, [](const RaceRunner& r) { return r.GetBodyWeight(); }, &RaceRunner::SetBodyWeight},
    {23, 0x7F, Stored::Weight, [](const RaceRunner& r) { return r.GetBestBodyWeight(); },
     &RaceRunner::SetBestBodyWeight},
    {24, 0x0F, Stored::Plain, [](const RaceRunner& r) { return r.GetOrder1(); }, &RaceRunner::SetOrder1},
    {24, 0xF0, Stored::Plain, [](const RaceRunner& r) { return r.GetOrder2(); }, &RaceRunner::SetOrder2},
    {25, 0x0F, Stored::Plain, [](const RaceRunner& r) { return r.GetOrder3(); }, &RaceRunner::SetOrder3},
    {25, 0xF0, Stored::Plain, [](const RaceRunner& r) { return r.GetSilksColour(1); }, &RaceRunner::SetSilksColour1},
    {26, 0x0F, Stored::Plain, [](const RaceRunner& r) { return r.GetSilksColour(2); }, &RaceRunner::SetSilksColour2},
    {26, 0xF0, Stored::Plain, [](const RaceRunner& r) { return r.GetSilksColour(3); }, &RaceRunner::SetSilksColour3},
    {27, 0x0F, Stored::Plain, [](const RaceRunner& r) { return r.GetSilksColour(4); }, &RaceRunner::SetSilksColour4},
    {27, 0xF0, Stored::Plain, [](const RaceRunner& r) { return r.GetSilksPattern1(); }, &RaceRunner::SetSilksPattern1},
    {28, 0x0F, Stored::Plain, [](const RaceRunner& r) { return r.GetSilksPattern2(); }, &RaceRunner::SetSilksPattern2},
    {28, 0x70, Stored::Plain, [](const RaceRunner& r) { return r.GetCoatGroup(); }, &RaceRunner::SetCoatGroup},
    {29, 0xFF, Stored::Plain, [](const RaceRunner& r) { return r.GetTrainer(); }, &RaceRunner::SetTrainer},
};

// Shifts a value into the few bits it has. A rating has six bits and so spans 55 to 118; a body
// weight has seven bits in steps of 2 and spans 370 to 624. An odd weight loses its last unit: 471
// is stored as 50 and comes back as 470. The subtraction is unsigned, so values below 55 or 370
// must not get here.
uint32_t ToStored(Stored stored, uint32_t value) {
    switch (stored) {
        case Stored::Rating: return value - 55;
        case Stored::Weight: return (value - 370) / 2;
        case Stored::Bit: return value != 0 ? 1 : 0;
        case Stored::Plain: break;
    }
    return value;
}

// The inverse of ToStored: a stored weight of 50 gives 50 x 2 + 370 = 470.
int32_t FromStored(Stored stored, uint32_t value) {
    switch (stored) {
        case Stored::Rating: return static_cast<int32_t>(value + 55);
        case Stored::Weight: return static_cast<int32_t>(value * 2 + 370);
        case Stored::Bit:
        case Stored::Plain: break;
    }
    return static_cast<int32_t>(value);
}

uint32_t ChecksumOf(const uint8_t* record) {
    uint32_t sum = 0;
    // The top bits of the nine name bytes hold the checksum itself. Leaving them out gives the
    // same sum before and after it is stored.
    for (uint32_t i = 0; i < 9; ++i) sum += record[i] & 0x7F;
    for (uint32_t i = 9; i < kHorseCodeRecordBytes; ++i) sum += record[i];
    return sum;
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------------------------------

bool CheckHorseCodeTables(const HorseCodeTables& t) {
    if (!AlphabetIsSound(t.nameAlphabet, kNameSymbolCount, IsDoubleByteChar)) return false;
    if (!AlphabetIsSound(t.codeAlphabet, kCodeSymbolCount, IsCodeChar)) return false;
    for (const auto& p : t.permutations) {
        // Each place must occur exactly once. Otherwise two record bytes would land on one place
        // when scrambling, and one of them would be lost.
        bool seen[kHorseCodeRecordBytes] = {};
        for (uint8_t place : p) {
            if (place >= kHorseCodeRecordBytes || seen[place]) return false;
            seen[place] = true;
        }
        // The byte with the permutation number must stay where it is, because the decoder has to
        // read it before it knows which permutation was used.
        if (p[kFixedPermutationPlace] != kFixedPermutationPlace) return false;
    }
    return true;
}

// Checks before copying, so a refused set leaves the installed one in use.
bool InstallHorseCodeTables(const HorseCodeTables& tables) {
    if (!CheckHorseCodeTables(tables)) return false;
    g_Tables = tables;
    g_TablesLoaded = true;
    return true;
}

bool HasHorseCodeTables() { return g_TablesLoaded; }

// Fills the caller's tables and leaves the shared set alone. When it returns false the tables may
// be partly filled and must not be used.
bool ReadHorseCodeTables(HorseCodeTables& tables) {
    Archive file;
    if (!file.Open(kHorseCodeFile)) return false;
    struct Part {
        void* into;
        uint32_t bytes;
    };
    // The order here is the order of the entries in the archive.
    const Part parts[] = {{tables.nameAlphabet, sizeof tables.nameAlphabet},
                          {tables.codeAlphabet, sizeof tables.codeAlphabet},
                          {tables.permutations, sizeof tables.permutations}};
    bool read = file.GetEntryCount() >= 3;
    for (int32_t i = 0; read && i < 3; ++i) {
        // The stored size must match exactly before anything is read, so an entry of another size
        // never reaches the table.
        read = file.GetEntrySize(i) == parts[i].bytes &&
               file.ReadEntry(i, parts[i].into, parts[i].bytes) == parts[i].bytes;
    }
    file.Close();
    return read && CheckHorseCodeTables(tables);
}

int LoadHorseCodeTables() {
    // A short or unsound table is as useless as a missing file: no code could be trusted.
    HorseCodeTables tables;
    if (!ReadHorseCodeTables(tables)) {
        // The second opening only decides which error is reported: the file can't be opened, or it
        // opens but its content was refused.
        Archive probe;
        if (!probe.Open(kHorseCodeFile)) FatalFileOpen(kHorseCodeFile);
        probe.Close();
        FatalFileDamaged(kHorseCodeFile);
    }
    InstallHorseCodeTables(tables);
    return 1;
}

// Without tables this gives the same answer as for an unknown character, so callers need no check
// of their own.
uint32_t FindNameSymbol(uint8_t b1, uint8_t b2) {
    return g_TablesLoaded ? FindPair(g_Tables.nameAlphabet, kNameSymbolCount, b1, b2) : kNameSymbolCount;
}

uint32_t FindCodeSymbol(uint8_t b1, uint8_t b2) {
    return g_TablesLoaded ? FindPair(g_Tables.codeAlphabet, kCodeSymbolCount, b1, b2) : kCodeSymbolCount;
}

// ---- Names ----------------------------------------------------------------------------------------------

void EncodeHorseName(uint8_t* symbols, const char* name) {
    // Nine characters of two bytes each; a longer name is cut. Pairs behind the end stay 0, 0,
    // which no accepted alphabet contains, so they become kNameSymbolCount and serve as the end
    // mark. A character outside the alphabet gets the same value and ends the name there when it
    // is decoded.
    uint8_t pairs[18] = {};
    for (uint32_t i = 0; i < sizeof pairs && name[i] != 0; ++i) pairs[i] = static_cast<uint8_t>(name[i]);
    for (uint32_t i = 0; i < 9; ++i) symbols[i] = static_cast<uint8_t>(FindNameSymbol(pairs[2 * i], pairs[2 * i + 1]));
}

const char* DecodeHorseName(const uint8_t* symbols) {
    // The buffer is shared by all calls, so the result holds only until the next one.
    static char name[29];
    std::memset(name, 0, sizeof name);
    for (uint32_t i = 0; i < 9; ++i) {
        // Removes the checksum bit. The end mark must survive this too, so kNameSymbolCount can't
        // be larger than 127.
        const uint32_t s = symbols[i] & 0x7F;
        if (s >= kNameSymbolCount) break;
        name[2 * i] = static_cast<char>(g_Tables.nameAlphabet[2 * s]);
        name[2 * i + 1] = static_cast<char>(g_Tables.nameAlphabet[2 * s + 1]);
    }
    return name;
}

// ---- Record ---------------------------------------------------------------------------------------------

void SplitHorseCodeGroup(const uint8_t* bytes, uint32_t* symbols) {
    const uint32_t a = bytes[0], b = bytes[1], c = bytes[2];
    symbols[0] = a % kCodeSymbolCount;
    symbols[1] = b % kCodeSymbolCount;
    symbols[2] = c % kCodeSymbolCount;
    // The remainders become three symbols and the quotients share the fourth, two bits each:
    // quotients 2, 0 and 1 give 2 + 0 + 16 = 18. This needs an alphabet of at least 64 characters,
    // so that no quotient exceeds 3 and the fourth symbol, up to 63, has a character.
    symbols[3] = a / kCodeSymbolCount + 4 * (b / kCodeSymbolCount) + 16 * (c / kCodeSymbolCount);
}

bool JoinHorseCodeGroup(const uint32_t* symbols, uint8_t* bytes) {
    const uint32_t q = symbols[3];
    // No encoder writes a quotient symbol above 63 or a group value above 255.
    if (q >= 64) return false;
    for (uint32_t k = 0; k < 3; ++k) {
        // Takes the quotients apart again: from 18 come 2, 0 and 1 for k = 0, 1 and 2. The
        // remainder symbols must already be below kCodeSymbolCount.
        const uint32_t v = ((q >> (2 * k)) & 3) * kCodeSymbolCount + symbols[k];
        if (v > 255) return false;
        bytes[k] = static_cast<uint8_t>(v);
    }
    return true;
}

// Stores the low nine bits of the sum, bit i as the top bit of byte i. A sum of 300 is 256 + 32 +
// 8 + 4 and sets the top bits of bytes 2, 3, 5 and 8. Any later change to the record makes the
// checksum wrong.
void SetHorseCodeChecksum(uint8_t* record) {
    const uint32_t sum = ChecksumOf(record);
    for (uint32_t i = 0; i < 9; ++i) {
        record[i] = static_cast<uint8_t>((record[i] & 0x7F) | (((sum >> i) & 1) << 7));
    }
}

bool CheckHorseCodeChecksum(const uint8_t* record) {
    uint32_t stored = 0;
    for (uint32_t i = 0; i < 9; ++i) stored |= static_cast<uint32_t>(record[i] >> 7) << i;
    // The sum can reach 9 x 127 + 21 x 255 = 6498, but just nine bits are stored, so the
    // comparison is modulo 512.
    return (ChecksumOf(record) & 0x1FF) == stored;
}

void ScrambleHorseCode(uint8_t* record, char* out) {
    // Must come before the scramble, as the checksum is part of the bytes that are moved. It also
    // means that the caller's record is changed.
    SetHorseCodeChecksum(record);
    const uint8_t* p = g_Tables.permutations[record[kFixedPermutationPlace] & 0x0F];
    HorseCodeRecord t;
    // Byte i is combined with its own index and moved to place p[i]. Through the index, equal
    // bytes come out different: a zero at i = 3 is written as 3.
    for (uint32_t i = 0; i < kHorseCodeRecordBytes; ++i) t[p[i]] = static_cast<uint8_t>(record[i] ^ i);
    for (uint32_t g = 0; g < 10; ++g) {
        uint32_t symbols[4];
        SplitHorseCodeGroup(t + 3 * g, symbols);
        for (uint32_t k = 0; k < 4; ++k) {
            out[2 * (4 * g + k)] = static_cast<char>(g_Tables.codeAlphabet[2 * symbols[k]]);
            out[2 * (4 * g + k) + 1] = static_cast<char>(g_Tables.codeAlphabet[2 * symbols[k] + 1]);
        }
    }
    // The output needs room for the text and this closing zero.
    out[kHorseCodeTextBytes] = 0;
}

int UnscrambleHorseCode(uint8_t* record, const char* text) {
    if (!g_TablesLoaded) return 0;
    uint32_t symbols[kHorseCodeSymbols];
    // Only the first 40 characters are read and anything behind them is ignored. One character
    // outside the code alphabet rejects the text.
    for (uint32_t i = 0; i < kHorseCodeSymbols; ++i) {
        const uint8_t b1 = static_cast<uint8_t>(text[2 * i]);
        if (b1 == 0) return 0;   // a short text: never read past its end
        const uint8_t b2 = static_cast<uint8_t>(text[2 * i + 1]);
        symbols[i] = FindCodeSymbol(b1, b2);
        if (symbols[i] >= kCodeSymbolCount) return 0;
    }
    HorseCodeRecord t;
    for (uint32_t g = 0; g < 10; ++g) {
        if (!JoinHorseCodeGroup(symbols + 4 * g, t + 3 * g)) return 0;
    }
    // The fixed byte was not moved, only combined with its own index; undoing that gives the
    // permutation number.
    const uint8_t* p = g_Tables.permutations[(t[kFixedPermutationPlace] ^ kFixedPermutationPlace) & 0x0F];
    // Undoes the scramble, but the checksum has not been compared yet; that is left to the caller.
    for (uint32_t i = 0; i < kHorseCodeRecordBytes; ++i) record[i] = static_cast<uint8_t>(t[p[i]] ^ i);
    return 1;
}

// ---- Horses ---------------------------------------------------------------------------------------------

void EncodeHorsePassword(const CustomHorse& horse, char* out) {
    std::memset(out, 0, 40);
    HorseCodeRecord record = {};
    char name[29] = {};
    StrCopyN(name, horse.runner.GetName(), kRunnerNameBytes - 1);
    EncodeHorseName(record, name);
    // Drawn anew for each call, so the same horse can give different texts that all decode to the
    // same attributes.
    record[kFixedPermutationPlace] = static_cast<uint8_t>(RandomBelow(kHorseCodePermutations));
    for (const CodeField& f : kFields) PutField(record, f.at, f.mask, ToStored(f.stored, f.get(horse.runner)));
    ScrambleHorseCode(record, out);
}

int DecodeHorsePassword(CustomHorse& horse, const char* text) {
    HorseCodeRecord record = {};
    // The checksum is tested before any field is used; it is compared only when the text could be
    // unscrambled, since otherwise the record holds nothing useful.
    if (!UnscrambleHorseCode(record, text) || !CheckHorseCodeChecksum(record)) return 0;
    // Everything goes into a copy first: a refused code never leaves a half-written horse.
    RaceRunner runner = horse.runner;
    const char* name = DecodeHorseName(record);
    // An empty name means that the very first symbol was the end mark or outside the alphabet.
    if (name[0] == 0 || !runner.SetName(name)) return 0;
    for (const CodeField& f : kFields) {
        if (!(runner.*f.set)(FromStored(f.stored, TakeField(record, f.at, f.mask)))) return 0;
    }
    // Experience is not part of the code, so a decoded horse starts at 0 instead of keeping what
    // the previous runner had.
    runner.SetExperience(0);
    // Only the runner is replaced; the other members of the horse, such as its weight and gate
    // choice, stay as they were.
    horse.runner = runner;
    return 1;
}

// Seeding with the id comes first, so that the permutation drawn while encoding follows from the
// id and not from earlier draws. The shared random sequence is restarted by this, which also
// affects whatever draws from it afterwards.
void BuildVersusHorse(uint32_t horseId, CustomHorse& horse, char* out) {
    SetRandomSeed(horseId);
    FillVersusHorseFromGame(horse, horseId);
    EncodeHorsePassword(horse, out);
}

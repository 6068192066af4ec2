// The horse-code tables of RZQDATAX.RZQ.
#include "tools/horse_code_tables.h"

#include <cstring>

#include "tools/archive_writer.h"

namespace tools {

namespace {

// Copies up to the terminating zero without including it, so the tables hold nothing but
// characters. The bytes are those the compiler stores for a narrow literal, so two bytes a
// character depends on its character set.
std::vector<uint8_t> BytesOf(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

}  // namespace

std::vector<uint8_t> HorseCodeNameAlphabet() {
    // The kana of horses' names: plain, voiced and half-voiced, small, and the long vowel mark.
    return BytesOf(
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
        "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ"
        "ァィゥェォャュョッヴーヮヰヱ");
}

std::vector<uint8_t> HorseCodeAlphabet() {
    return BytesOf(
        "０１２３４５６７８９"
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
        "ガギグゲゴザジズゼゾ");
}

std::vector<uint8_t> HorseCodePermutations() {
    std::vector<uint8_t> out;
    // A fixed start makes every run produce the same tables. The state carries on from one
    // permutation to the next, so changing the start, the loop order or the number of draws
    // changes the data.
    uint32_t state = 0x5EED1234u;
    for (int p = 0; p < 16; ++p) {
        uint8_t places[30];
        for (uint8_t i = 0; i < 30; ++i) places[i] = i;
        // Shuffle every place but 9, which the decoder reads before it knows the permutation.
        uint8_t movable[29];
        for (uint8_t i = 0, k = 0; i < 30; ++i) {
            if (i != 9) movable[k++] = i;
        }
        // A Fisher-Yates shuffle: place i swaps with one from 0 to i. The draw uses the upper half
        // of the state because the low bits of such a generator repeat quickly.
        for (int i = 28; i > 0; --i) {
            state = state * 1103515245u + 12345u;
            const int j = static_cast<int>((state >> 16) % static_cast<uint32_t>(i + 1));
            const uint8_t t = movable[i];
            movable[i] = movable[j];
            movable[j] = t;
        }
        // Puts the shuffled values back around place 9, which still holds 9 from the initial fill.
        for (uint8_t i = 0, k = 0; i < 30; ++i) {
            if (i != 9) places[i] = movable[k++];
        }
        out.insert(out.end(), places, places + 30);
    }
    return out;
}

bool WriteHorseCodeFile(const std::string& path, std::string& error) {
    archive_tool::ArchiveWriter writer;
    writer.SetHeaderTag("RZQQV HORSECODE");
    // The order of these calls sets the entry numbers 0, 1 and 2.
    writer.AddEntry(HorseCodeNameAlphabet(), archive_tool::Storage::Plain);
    writer.AddEntry(HorseCodeAlphabet(), archive_tool::Storage::Plain);
    writer.AddEntry(HorseCodePermutations(), archive_tool::Storage::Plain);
    if (writer.WriteFile(path)) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace tools

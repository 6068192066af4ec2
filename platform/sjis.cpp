// Shift-JIS tables built once through iconv; strings are walked here, not by iconv, so a bad
// byte costs one character and never the rest of the text.
#include "platform/sjis.h"

#include "platform/platform.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat {

namespace {

struct Tables {
    std::vector<uint32_t> toUnicode;                 // index: one byte (0-255) or lead<<8|trail
    // Code points of the basic plane straight by index (0: no character), the rest by look-up.
    std::vector<uint16_t> fromBasicPlane;
    std::unordered_map<uint32_t, uint16_t> fromUnicode;

    // The Shift-JIS code of a code point, or 0 when it has none.
    uint16_t FromUnicode(uint32_t cp) const {
        if (cp < fromBasicPlane.size()) return fromBasicPlane[cp];
        auto it = fromUnicode.find(cp);
        return it == fromUnicode.end() ? 0 : it->second;
    }
    void SetFromUnicode(uint32_t cp, uint16_t code) {
        if (cp < fromBasicPlane.size()) fromBasicPlane[cp] = code;
        else fromUnicode[cp] = code;
    }
};

// One character of UTF-8 text: its code point and, in used, its bytes. Only the shortest form of a
// code point up to U+10FFFF outside the surrogates is a character; anything else (a stray
// continuation byte, a longer form of a shorter character, a surrogate, a code point past
// U+10FFFF, a sequence cut short) is U+FFFD, a character the game cannot hold, for its longest
// well-formed start (at least one byte), so the next character is read where the fault ends.
uint32_t DecodeUtf8(const char* s, size_t n, size_t& used) {
    const auto c = static_cast<uint8_t>(s[0]);
    used = 1;
    if (c < 0x80) return c;
    // The lead byte fixes the length and the range of the second byte; the others are 80-BF.
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;    // below: a form of U+0000-U+07FF
        if (c == 0xED) high = 0x9F;   // above: the surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
        if (c == 0xF0) low = 0x90;    // below: a form of U+0000-U+FFFF
        if (c == 0xF4) high = 0x8F;   // above: past U+10FFFF
    } else {
        return 0xFFFD;                // a continuation byte, C0 and C1 (forms of ASCII), F5-FF
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= n) return 0xFFFD;
        const auto t = static_cast<uint8_t>(s[i]);
        if (t < low || t > high) return 0xFFFD;
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (t & 0x3F);
        used = i + 1;
    }
    return cp;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

uint32_t ConvertOne(iconv_t cd, const char* in, size_t inLen) {
    char inBuf[2] = {in[0], inLen > 1 ? in[1] : '\0'};
    char outBuf[8];
    char* ip = inBuf;
    char* op = outBuf;
    size_t il = inLen, ol = sizeof outBuf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return 0;
    size_t used = 0;
    return DecodeUtf8(outBuf, sizeof outBuf - ol, used);
}

// The trail bytes of a double-byte character.
constexpr unsigned kTrailCount = 0xFC - 0x40;   // 0x40-0xFC without 0x7F

unsigned TrailOf(unsigned index) { return index < 0x3F ? 0x40 + index : 0x41 + index; }

// Every character of one lead byte in one pass of the converter, each exactly as ConvertOne gives
// it. A pair the converter refuses is 0 and the pass goes on behind it. False, with nothing
// stored, when the output cannot be shared out one code point per pair: then the caller
// converts the pairs one by one.
bool ConvertLead(iconv_t cd, unsigned lead, uint32_t* codes) {
    char in[kTrailCount * 2];
    for (unsigned i = 0; i < kTrailCount; ++i) {
        in[i * 2] = static_cast<char>(lead);
        in[i * 2 + 1] = static_cast<char>(TrailOf(i));
    }
    uint32_t found[kTrailCount] = {};
    char out[kTrailCount * 8];
    unsigned pair = 0;
    while (pair < kTrailCount) {
        char* ip = in + pair * 2;
        size_t il = (kTrailCount - pair) * 2;
        char* op = out;
        size_t ol = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool refused = iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1);
        if (refused && errno != EILSEQ) return false;
        const size_t consumed = static_cast<size_t>(ip - (in + pair * 2));
        if (consumed % 2 != 0) return false;
        const unsigned converted = static_cast<unsigned>(consumed / 2);
        // One code point for each pair the converter took, none left over.
        const size_t produced = sizeof out - ol;
        size_t at = 0;
        for (unsigned k = 0; k < converted; ++k) {
            if (at >= produced) return false;
            size_t used = 0;
            found[pair + k] = DecodeUtf8(out + at, produced - at, used);
            at += used;
        }
        if (at != produced) return false;
        // A pass ends at a refused pair or at the end of the input, never elsewhere.
        if (!refused && pair + converted != kTrailCount) return false;
        pair += converted;
        if (refused) ++pair;   // the refused pair stays 0
    }
    std::copy(std::begin(found), std::end(found), codes);
    return true;
}

const Tables& GetTables() {
    static Tables tables;
    static std::once_flag once;
    std::call_once(once, [] {
        tables.toUnicode.assign(0x10000, 0);
        iconv_t cd = iconv_open("UTF-8", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            for (unsigned c = 0; c < 0x80; ++c) tables.toUnicode[c] = c;
        } else {
            for (unsigned c = 0; c < 0x100; ++c) {
                if (IsSjisLeadByte(static_cast<uint8_t>(c))) continue;
                char b = static_cast<char>(c);
                tables.toUnicode[c] = ConvertOne(cd, &b, 1);
            }
            // A lead byte's characters in one pass rather than some eleven thousand conversions
            // of one character each, which were a quarter of the start and the new game's setup.
            for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
                if (!IsSjisLeadByte(static_cast<uint8_t>(lead))) continue;
                uint32_t codes[kTrailCount];
                const bool passed = ConvertLead(cd, lead, codes);
                for (unsigned i = 0; i < kTrailCount; ++i) {
                    const unsigned trail = TrailOf(i);
                    char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                    tables.toUnicode[(lead << 8) | trail] = passed ? codes[i] : ConvertOne(cd, pair, 2);
                }
            }
            iconv_close(cd);
        }
        tables.toUnicode[0] = 0;
        tables.fromBasicPlane.assign(0x10000, 0);
        for (uint32_t code = 0xFFFF; code > 0; --code) {
            uint32_t cp = tables.toUnicode[code];
            if (cp != 0) tables.SetFromUnicode(cp, static_cast<uint16_t>(code));  // lowest code wins
        }
    });
    return tables;
}

// The program's own characters among the user-defined codes, drawn from its custom glyphs: the
// circled numbers 1-20, four Roman numerals, five marks, the three origin marks in front of a
// horse's name (外 circled, 外 boxed, 地 circled: the ideograph with a combining enclosing circle
// or square, as no single character holds them), four arrows, the two sexes and a heart. Only the
// way to UTF-8 knows them; on screen they are the custom glyphs.
constexpr unsigned kFirstOwnCharacter = 0xEB9F;
constexpr const char8_t* kOwnCharacters[] = {
    u8"①", u8"②", u8"③", u8"④", u8"⑤", u8"⑥", u8"⑦", u8"⑧", u8"⑨", u8"⑩", u8"⑪", u8"⑫", u8"⑬", u8"⑭",
    u8"⑮", u8"⑯", u8"⑰", u8"⑱", u8"⑲", u8"⑳", u8"Ⅰ", u8"Ⅱ", u8"Ⅲ", u8"Ⅵ", u8"●", u8"◎", u8"▲", u8"■",
    u8"◆", u8"外\u20DD", u8"外\u20DE", u8"地\u20DD", u8"↑", u8"↓", u8"←", u8"→", u8"♂", u8"♀", u8"♥",
};

const char* OwnCharacter(unsigned code) {
    const unsigned i = code - kFirstOwnCharacter;
    return code >= kFirstOwnCharacter && i < std::size(kOwnCharacters) ? reinterpret_cast<const char*>(kOwnCharacters[i])
                                                                       : nullptr;
}

}  // namespace

bool IsSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

uint32_t SjisToCodePoint(unsigned code) {
    if (code > 0xFFFF) return 0;
    return GetTables().toUnicode[code];
}

std::string SjisToUtf8(const std::string& sjis) {
    const Tables& t = GetTables();
    std::string out;
    for (size_t i = 0; i < sjis.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(sjis[i]);
        uint32_t cp;
        if (IsSjisLeadByte(b)) {
            if (i + 1 >= sjis.size()) break;
            const unsigned code = (unsigned{b} << 8) | static_cast<uint8_t>(sjis[i + 1]);
            ++i;
            cp = t.toUnicode[code];
            if (const char* own = cp ? nullptr : OwnCharacter(code)) {
                out += own;
                continue;
            }
        } else {
            cp = (b == 0) ? 0 : t.toUnicode[b];
            if (b == 0) { out += '\0'; continue; }
        }
        AppendUtf8(out, cp ? cp : 0xFFFD);
    }
    return out;
}

namespace {

// Calls f(held, code) for each character of the UTF-8 text: its Shift-JIS code (a single byte below
// 0x100) with held true, or held false for a character the code page cannot hold.
template <typename F>
void ForEachSjisCharacter(const std::string& utf8, F f) {
    const Tables& t = GetTables();
    size_t i = 0;
    while (i < utf8.size()) {
        size_t used = 1;
        const uint32_t cp = DecodeUtf8(utf8.data() + i, utf8.size() - i, used);
        i += used;
        const uint16_t code = cp < 0x80 ? static_cast<uint16_t>(cp) : t.FromUnicode(cp);
        f(cp < 0x80 || code != 0, code);
    }
}

}  // namespace

std::string Utf8ToSjis(const std::string& utf8) {
    std::string out;
    ForEachSjisCharacter(utf8, [&out](bool held, uint16_t code) {
        if (!held) {
            out += '?';
            return;
        }
        if (code > 0xFF) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    });
    return out;
}

std::vector<Event> TypedTextEvents(const std::string& utf8) {
    std::vector<Event> events;
    auto add = [&events](EventKind kind, int ch) {
        Event ev;
        ev.kind = kind;
        ev.ch = ch;
        events.push_back(ev);
    };
    ForEachSjisCharacter(utf8, [&add](bool held, uint16_t code) {
        if (!held) {
            add(EventKind::UnheldChar, 0);
            return;
        }
        if (code > 0xFF) add(EventKind::Char, code >> 8);
        add(EventKind::Char, code & 0xFF);
    });
    return events;
}

}  // namespace plat

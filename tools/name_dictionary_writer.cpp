// The writer of the horse-name dictionary: reads the word list, encodes both forms in the
// program's kana code and lays out the file the game's loader reads.
#include "tools/name_dictionary_writer.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "database/storage/kana_code.h"
#include "platform/sjis.h"
#include "tools/text_lines.h"

namespace tools {

namespace {

// Turns two text files, a word list and a list of name pairs, into one binary dictionary.
// WriteNameDictionary runs the stages in order: reading fills a NameDictionarySource, the coverage
// check looks at its attribute bits, and the layout step encodes both forms and builds the bytes
// in memory. A word is known by its position in the list, which ties the pairs and the attributes
// to the forms, so reordering the words changes their ids. Each stage stops at the first problem
// and leaves the reason in the shared error string.
constexpr uint32_t kMaxWords = 14999;
// The pairs fall into four kinds of 75, so a change here also needs the 75 and kKinds in
// ReadNameSources changed.
constexpr uint32_t kPresetCount = 300;
constexpr uint32_t kFormMax = 18;

// Splits at runs of white space, so columns may be padded with several blanks or tabs and no field
// comes out empty.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (in >> field) fields.push_back(field);
    return fields;
}

// Adds to bits instead of assigning them, because the caller has already put the kind there: kind
// 1 with "mk" gives 1 + 4 + 64 = 69. A "-" stands for no flags only when it is alone. On false,
// bits may keep the flags read so far.
bool ParseFlags(const std::string& flags, uint16_t& bits) {
    if (flags == "-") return true;
    for (char c : flags) {
        switch (c) {
            case 'm': bits |= kAttrNotMale; break;
            case 'f': bits |= kAttrNotFemale; break;
            case 'b': bits |= kAttrNotBayCoats; break;
            case 'g': bits |= kAttrNotGreyCoats; break;
            case 'k': bits |= kAttrNotDarkCoats; break;
            case 's': bits |= kAttrStrongOnly; break;
            case 'x': bits |= kAttrNever; break;
            case '1': bits |= kAttrNotFirst; break;
            case '2': bits |= kAttrNotSecond; break;
            default: return false;
        }
    }
    return true;
}

// The code of a form, or false when a character has no code byte or the form is too long.
bool EncodeForm(const std::string& sjis, std::vector<uint8_t>& code) {
    const uint32_t length = KanaNameLength(sjis.c_str());
    // Checked before encoding, since the decode buffer below has room for 18 characters of two
    // bytes and the closing null.
    if (length == 0 || length > kFormMax) return false;
    code.assign(length + 1, 0);
    EncodeKanaName(sjis.c_str(), code.data(), length + 1);
    // Every character must come through: decoding gives the same text back.
    char back[2 * kFormMax + 1];
    DecodeKanaName(code.data(), back, sizeof back);
    // Drops the extra byte given to the encoder, so that the dictionary text holds exactly
    // `length` bytes per form.
    code.pop_back();
    return sjis == back;
}

// The sounds of the katakana the words use: two characters before one.
struct Sound {
    const char* kana;
    const char* latin;
    const char* last;   // the sound at the end of a word of two and more characters, or null
};
// The first match wins, so the two-character sounds must stay ahead of the single ones: with テ
// first, ティ would stop at a small ィ that has no row. The literals are compared byte for byte with
// Shift-JIS text, so they match only when the compiler stores plain strings in Shift-JIS. A
// character without a row, such as ッ or ャ, makes the whole word unreadable.
constexpr Sound kSounds[] = {
    {"ティ", "ti", nullptr}, {"ディ", "di", nullptr}, {"ファ", "fa", nullptr}, {"フィ", "fi", nullptr},
    {"フェ", "fe", nullptr}, {"フォ", "fo", nullptr}, {"ヴァ", "va", nullptr}, {"ヴィ", "vi", nullptr},
    {"ヴェ", "ve", nullptr}, {"ヴォ", "vo", nullptr}, {"シェ", "she", nullptr}, {"ジェ", "je", nullptr},
    {"チェ", "che", nullptr}, {"ウィ", "wi", nullptr}, {"ウェ", "we", nullptr},
    {"ア", "a", nullptr}, {"イ", "i", nullptr}, {"ウ", "u", nullptr}, {"エ", "e", nullptr}, {"オ", "o", nullptr},
    {"カ", "ka", nullptr}, {"キ", "ki", nullptr}, {"ク", "ku", "k"}, {"ケ", "ke", nullptr}, {"コ", "ko", nullptr},
    {"ガ", "ga", nullptr}, {"ギ", "gi", nullptr}, {"グ", "gu", "g"}, {"ゲ", "ge", nullptr}, {"ゴ", "go", nullptr},
    {"サ", "sa", nullptr}, {"シ", "shi", nullptr}, {"ス", "su", "s"}, {"セ", "se", nullptr}, {"ソ", "so", nullptr},
    {"ザ", "za", nullptr}, {"ジ", "ji", nullptr}, {"ズ", "zu", nullptr}, {"ゼ", "ze", nullptr}, {"ゾ", "zo", nullptr},
    {"タ", "ta", nullptr}, {"チ", "chi", nullptr}, {"ツ", "tsu", nullptr}, {"テ", "te", nullptr}, {"ト", "to", "t"},
    {"ダ", "da", nullptr}, {"デ", "de", nullptr}, {"ド", "do", "d"},
    {"ナ", "na", nullptr}, {"ニ", "ni", nullptr}, {"ヌ", "nu", nullptr}, {"ネ", "ne", nullptr}, {"ノ", "no", nullptr},
    {"ハ", "ha", nullptr}, {"ヒ", "hi", nullptr}, {"フ", "fu", "f"}, {"ヘ", "he", nullptr}, {"ホ", "ho", nullptr},
    {"バ", "ba", nullptr}, {"ビ", "bi", nullptr}, {"ブ", "bu", "b"}, {"ベ", "be", nullptr}, {"ボ", "bo", nullptr},
    {"パ", "pa", nullptr}, {"ピ", "pi", nullptr}, {"プ", "pu", nullptr}, {"ペ", "pe", nullptr}, {"ポ", "po", nullptr},
    {"マ", "ma", nullptr}, {"ミ", "mi", nullptr}, {"ム", "mu", "m"}, {"メ", "me", nullptr}, {"モ", "mo", nullptr},
    {"ヤ", "ya", nullptr}, {"ユ", "yu", nullptr}, {"ヨ", "yo", nullptr},
    {"ラ", "ra", nullptr}, {"リ", "ri", nullptr}, {"ル", "ru", "l"}, {"レ", "re", nullptr}, {"ロ", "ro", nullptr},
    {"ワ", "wa", nullptr}, {"ン", "n", nullptr}, {"ヴ", "vu", nullptr}, {"ー", "", nullptr},
};

// Low byte first: 300 is written as 2C 01. Bits above the sixteenth are dropped, so callers keep v
// below 65,536.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::string LatinFormOf(const std::string& katakana) {
    std::string latin;
    for (size_t at = 0; at < katakana.size();) {
        const Sound* sound = nullptr;
        for (const Sound& s : kSounds) {
            if (katakana.compare(at, std::strlen(s.kana), s.kana) == 0) {
                sound = &s;
                break;
            }
        }
        if (sound == nullptr) return "";
        at += std::strlen(sound->kana);
        // `at` is already past the sound here, so the first test means it ends the word and the
        // second that something stood before it. カード gives "ka", nothing for the long mark, then
        // "d", while ト alone stays "to".
        latin += at == katakana.size() && at > std::strlen(sound->kana) && sound->last ? sound->last : sound->latin;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    if (!latin.empty()) latin[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(latin[0])));
    return latin;
}

bool ReadNameSources(const std::string& folder, NameDictionarySource& out, std::string& error) {
    out = NameDictionarySource{};
    std::vector<std::string> lines;
    const std::string wordsPath = folder + "/words.txt";
    if (!ReadAllLines(wordsPath, lines, error)) return false;
    std::map<std::string, uint16_t> byForm0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = wordsPath + ":" + std::to_string(i + 1);
        if (lines[i].empty() || lines[i][0] == '#') continue;
        std::vector<std::string> f = SplitFields(lines[i]);
        if (f.size() != 3 || f[1].size() != 1 || f[1][0] < '0' || f[1][0] > '3') {
            error = where + ": expected katakana, kind 0-3 and flags";
            return false;
        }
        NameWord w;
        // The kind takes bits 0 and 1; the flags start at bit 2, so ParseFlags can add them
        // without touching it.
        w.attributes = static_cast<uint16_t>(f[1][0] - '0');
        if (!ParseFlags(f[2], w.attributes)) {
            error = where + ": unknown flag in " + f[2];
            return false;
        }
        if (!ToSjis(f[0], w.form0)) {
            error = where + ": a character has no Shift-JIS form";
            return false;
        }
        w.form1 = LatinFormOf(w.form0);
        // A word of long marks alone also ends here, because its reading is empty although every
        // character has a row.
        if (w.form1.empty()) {
            error = where + ": " + f[0] + " has a character without a Latin reading";
            return false;
        }
        // The key is the UTF-8 text as read, not the Shift-JIS form, because the presets are
        // looked up by their own UTF-8 fields further down.
        if (byForm0.count(f[0])) {
            error = where + ": " + f[0] + " is listed twice";
            return false;
        }
        // Must come before the push: the size at this moment is the index the word is about to
        // get.
        byForm0[f[0]] = static_cast<uint16_t>(out.words.size());
        out.words.push_back(w);
    }

    lines.clear();
    const std::string presetsPath = folder + "/presets.txt";
    if (!ReadAllLines(presetsPath, lines, error)) return false;
    static const char* const kKinds[4] = {"dm", "df", "fm", "ff"};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = presetsPath + ":" + std::to_string(i + 1);
        if (lines[i].empty() || lines[i][0] == '#') continue;
        std::vector<std::string> f = SplitFields(lines[i]);
        // Counts the pairs accepted so far, two ids each, not the lines, so comments and blank
        // lines do not shift the order of kinds.
        const size_t index = out.presets.size() / 2;
        if (f.size() != 3) {
            error = where + ": expected kind, first word and second word";
            return false;
        }
        // The limit is tested first, which keeps index / 75 within the four kinds. Pair 149 must
        // still be df and pair 150 must be fm. Too few pairs are not noticed here but in
        // BuildNameDictionary.
        if (index >= kPresetCount || f[0] != kKinds[index / 75]) {
            error = where + ": presets run dm, df, fm, ff with 75 of each";
            return false;
        }
        for (int k = 1; k <= 2; ++k) {
            // Only the second word may be left out; a "-" in first place goes to the lookup and
            // fails as an unknown word.
            if (k == 2 && f[k] == "-") {
                out.presets.push_back(0xFFFF);
                continue;
            }
            auto it = byForm0.find(f[k]);
            if (it == byForm0.end()) {
                error = where + ": " + f[k] + " is not in the word list";
                return false;
            }
            out.presets.push_back(it->second);
        }
    }
    return true;
}

// Collects text and offsets apart and fills `file` only after all checks, so a refusal leaves it
// empty. The layout is the word count, two offsets per word, the text, one attribute word per word
// and the presets. With 1,000 words the text starts at byte 2 + 8 * 1000 = 8002.
bool BuildNameDictionary(const NameDictionarySource& source, std::vector<uint8_t>& file, std::string& error) {
    file.clear();
    const uint32_t n = static_cast<uint32_t>(source.words.size());
    if (n == 0 || n > kMaxWords) {
        error = "the dictionary holds 1 to 14,999 words, not " + std::to_string(n);
        return false;
    }
    if (source.presets.size() != 2 * kPresetCount) {
        error = "the dictionary holds exactly 300 presets";
        return false;
    }
    std::vector<uint8_t> text;
    std::vector<uint32_t> offsets;
    // Different katakana can share a reading: カド and カード both become "Kad", and the second is
    // refused.
    std::set<std::string> latinForms;
    for (uint32_t i = 0; i < n; ++i) {
        // Two words of one Latin form would show two names as one.
        if (!latinForms.insert(source.words[i].form1).second) {
            error = "word " + std::to_string(i) + " (" + plat::SjisToUtf8(source.words[i].form0) + "): its Latin form " +
                    source.words[i].form1 + " is another word's";
            return false;
        }
        // The order matters: the forms of word i get offsets 2 * i and 2 * i + 1.
        for (const std::string* form : {&source.words[i].form0, &source.words[i].form1}) {
            std::vector<uint8_t> code;
            if (!EncodeForm(*form, code)) {
                error = "word " + std::to_string(i) + " (" + plat::SjisToUtf8(*form) +
                        "): 1-18 characters of the kana code";
                return false;
            }
            // Taken before the form is appended, and counted from the start of the text, not of
            // the file.
            offsets.push_back(static_cast<uint32_t>(text.size()));
            text.insert(text.end(), code.begin(), code.end());
        }
    }
    for (uint16_t p : source.presets) {
        // 0xFFFF marks a missing second word and cannot be a real id, because the ids end at
        // 14,998.
        if (p != 0xFFFF && p >= n) {
            error = "a preset names word " + std::to_string(p) + ", beyond the list";
            return false;
        }
    }
    PutU16(file, n);
    for (uint32_t o : offsets) PutU32(file, o);
    file.insert(file.end(), text.begin(), text.end());
    for (const NameWord& w : source.words) PutU16(file, w.attributes);
    for (uint16_t p : source.presets) PutU16(file, p);
    return true;
}

// Tries all 36 combinations of sex, coat group, owner and place in the name, counting the words
// left after the exclusions. Each needs at least ten. Words kept for strong horses do not count
// towards the ten.
bool CheckNameCoverage(const NameDictionarySource& source, std::string& error) {
    // Runs parallel to kCoatNames, so the two arrays must keep the same order for the message to
    // name the right group.
    static const uint16_t kCoatBits[3] = {kAttrNotBayCoats, kAttrNotDarkCoats, kAttrNotGreyCoats};
    static const char* const kCoatNames[3] = {"coats 0, 2, 3", "coats 1, 4, 5", "coats 6-9"};
    // Owners of Japan take kinds 0, 1, 3; of France 1, 2, 3; everyone else 1 and 3.
    static const char* const kOwnerNames[3] = {"owners of Japan", "owners of France", "other owners"};
    for (int sex = 0; sex < 2; ++sex) {
        for (int coat = 0; coat < 3; ++coat) {
            for (int owner = 0; owner < 3; ++owner) {
                for (int place = 0; place < 2; ++place) {
                    int count = 0;
                    for (const NameWord& w : source.words) {
                        const uint16_t a = w.attributes;
                        const int kind = a & 3;
                        if (a & (kAttrNever | kAttrStrongOnly | kCoatBits[coat])) continue;
                        if (a & (sex == 0 ? kAttrNotMale : kAttrNotFemale)) continue;
                        if (a & (place == 0 ? kAttrNotFirst : kAttrNotSecond)) continue;
                        // Kinds 1 and 3 pass for every owner, kind 0 only for owner 0 and kind 2
                        // only for owner 1.
                        if ((kind == 0 && owner != 0) || (kind == 2 && owner != 1)) continue;
                        ++count;
                    }
                    if (count < 10) {
                        error = std::string("too few ") + (place == 0 ? "first" : "second") + " words for " +
                                (sex == 0 ? "males" : "females") + " of " + kCoatNames[coat] + " and " +
                                kOwnerNames[owner];
                        return false;
                    }
                }
            }
        }
    }
    int strong = 0;
    // Adds 1 for a word with the strong flag and without the never flag; sex, coat and place are
    // not looked at, and a single such word is enough.
    for (const NameWord& w : source.words) strong += (w.attributes & kAttrStrongOnly) && !(w.attributes & kAttrNever);
    if (strong == 0) {
        error = "no word is kept for strong horses";
        return false;
    }
    return true;
}

bool WriteNameDictionary(const std::string& sourceFolder, const std::string& outFile, std::string& error) {
    NameDictionarySource source;
    std::vector<uint8_t> file;
    if (!ReadNameSources(sourceFolder, source, error)) return false;
    if (!CheckNameCoverage(source, error)) return false;
    if (!BuildNameDictionary(source, file, error)) return false;
    // Opened only after the sources have passed every stage, since opening empties an existing
    // file. Binary mode keeps bytes of value 10 from being expanded on Windows, which would shift
    // everything the offsets point to.
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()))) {
        error = "cannot write " + outFile;
        return false;
    }
    return true;
}

}  // namespace tools

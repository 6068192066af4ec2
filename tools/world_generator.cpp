// The generated world of the sample data set: every horse, person, ranch and sire line of the two
// databases, made from the text sources in data/world with a fixed seed and written through the
// game's own table accessors, and the custom glyph file.
#include "tools/world_generator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_set>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/player_params.h"
#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/storage/kana_code.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/save_block.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "platform/host_files.h"
#include "platform/null/null_platform.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "season/broodmares_year_end.h"
#include "season/debut_planning.h"
#include "season/race_choice.h"
#include "tools/name_dictionary_writer.h"
#include "tools/portrait_looks.h"
#include "tools/text_lines.h"

namespace tools {

namespace fs = std::filesystem;

int32_t WorldSources::Value(const std::string& key, int32_t fallback) const {
    auto it = values.find(key);
    return it == values.end() || it->second.empty() ? fallback : it->second[0];
}

namespace {

// ---- Sources ------------------------------------------------------------------------------------------

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t')) parts.push_back(part);
    return parts;
}

// The sections of a "[name]" file: each a list of tab-separated rows (comments and blank lines
// dropped; texts converted to Shift-JIS).
using Sections = std::map<std::string, std::vector<std::vector<std::string>>>;

bool ReadSections(const fs::path& path, Sections& out, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadAllLines(path, lines, error)) return false;
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t end = line.find(']');
            if (end == std::string::npos) {
                error = path.filename().string() + ":" + std::to_string(i + 1) + ": a section is [name]";
                return false;
            }
            section = line.substr(1, end - 1);
            continue;
        }
        if (section.empty()) {
            error = path.filename().string() + ":" + std::to_string(i + 1) + ": a row outside any section";
            return false;
        }
        std::vector<std::string> row;
        for (const std::string& cell : SplitTabs(line)) row.push_back(plat::Utf8ToSjis(cell));
        out[section].push_back(row);
    }
    return true;
}

bool TakeTexts(const Sections& s, const char* name, size_t columns, std::vector<WorldText>& out,
               std::string& error) {
    auto it = s.find(name);
    if (it == s.end() || it->second.empty()) {
        error = std::string("missing section [") + name + "]";
        return false;
    }
    for (const auto& row : it->second) {
        if (row.size() < columns) {
            error = std::string("[") + name + "]: a row needs " + std::to_string(columns) + " columns";
            return false;
        }
        out.push_back({row[0], columns > 1 ? row[1] : row[0]});
    }
    return true;
}

bool TakeWords(const Sections& s, const char* name, std::vector<std::string>& out, std::string& error) {
    std::vector<WorldText> texts;
    if (!TakeTexts(s, name, 1, texts, error)) return false;
    for (const WorldText& t : texts) out.push_back(t.text);
    return true;
}

bool TakePersons(const Sections& s, const char* name, size_t count, std::vector<WorldPerson>& out,
                 std::string& error) {
    auto it = s.find(name);
    if (it == s.end() || it->second.size() != count) {
        error = std::string("[") + name + "] needs " + std::to_string(count) + " rows";
        return false;
    }
    for (const auto& row : it->second) {
        if (row.size() < 5) {
            error = std::string("[") + name + "]: family, given, reading, m|f, picture";
            return false;
        }
        WorldPerson p;
        p.family = row[0];
        p.given = row[1];
        p.reading = row[2];
        p.female = row[3] == "f" ? 1 : 0;
        p.picture = static_cast<uint32_t>(std::stoul(row[4]));
        out.push_back(p);
    }
    return true;
}

bool ReadWorldValues(const fs::path& path, WorldSources& out, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadAllLines(path, lines, error)) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts = SplitTabs(line);
        if (parts.size() != 2) {
            error = "world.txt:" + std::to_string(i + 1) + ": key<TAB>value";
            return false;
        }
        std::istringstream numbers(parts[1]);
        std::vector<int32_t> values;
        long v = 0;
        while (numbers >> v) values.push_back(static_cast<int32_t>(v));
        if (values.empty()) {
            error = "world.txt:" + std::to_string(i + 1) + ": no number";
            return false;
        }
        out.values[parts[0]] = values;
    }
    out.seed = static_cast<uint32_t>(out.Value("seed", 1));
    return true;
}

bool ReadRootLines(const fs::path& path, WorldSources& out, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadAllLines(path, lines, error)) return false;
    std::set<uint32_t> sheets;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts = SplitTabs(line);
        if (parts.size() != 3 || parts[0] != "root") {
            error = "sire_lines.txt:" + std::to_string(i + 1) + ": root<TAB>sheets<TAB>name";
            return false;
        }
        WorldRootLine root;
        std::istringstream list(parts[1]);
        std::string sheet;
        while (std::getline(list, sheet, ',')) {
            uint32_t s = static_cast<uint32_t>(std::stoul(sheet));
            if (s >= kSireTreeCharts) {
                error = "sire_lines.txt:" + std::to_string(i + 1) + ": sheets are 0-14";
                return false;
            }
            root.sheets.push_back(s);
            sheets.insert(s);
        }
        if (parts[2] != "-") {
            root.name = plat::Utf8ToSjis(parts[2]);
            if (KanaNameLength(root.name.c_str()) > kSireLineNameCodeMax) {
                error = "sire_lines.txt:" + std::to_string(i + 1) + ": a line name has at most 14 characters";
                return false;
            }
        }
        out.rootLines.push_back(root);
    }
    if (out.rootLines.empty() || out.rootLines.size() > 50) {
        error = "sire_lines.txt: 1-50 founders' lines";
        return false;
    }
    return true;
}

bool ReadGlyphs(const fs::path& path, WorldSources& out, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadAllLines(path, lines, error)) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.compare(0, 6, "glyph\t") != 0) continue;
        std::vector<std::string> parts = SplitTabs(line);
        WorldGlyph g;
        g.code = static_cast<uint32_t>(std::stoul(parts.size() > 1 ? parts[1] : "0"));
        for (size_t r = 0; r < 16; ++r) {
            size_t at = i + 1 + r;
            if (at >= lines.size() || lines[at].size() != 16 ||
                lines[at].find_first_not_of(".#") != std::string::npos) {
                error = "glyphs.txt:" + std::to_string(at + 1) + ": 16 rows of 16 '.' or '#'";
                return false;
            }
            g.rows.push_back(lines[at]);
        }
        if (g.code < 30265 || g.code > 30279) {
            error = "glyphs.txt:" + std::to_string(i + 1) + ": hand-drawn glyphs are codes 30265-30279";
            return false;
        }
        out.glyphs.push_back(g);
        i += 16;
    }
    return true;
}

// ---- Random numbers of the generator (its own, so the game's generator only seeds the files) -----

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    uint32_t Next() {
        // SplitMix64: fixed arithmetic, the same sequence on every machine.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
    }
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }
    // A number from lo to hi, both included.
    int32_t Range(int32_t lo, int32_t hi) {
        return hi <= lo ? lo : lo + static_cast<int32_t>(Below(static_cast<uint32_t>(hi - lo + 1)));
    }
    bool Percent(uint32_t p) { return Below(100) < p; }
    // A horse's picture index, one the figure key knows (0-14): the draw of 0-15 stays, so every
    // later draw of the world stays too, and 15 (which has no figure) becomes 0.
    uint32_t PictureIndex() { return Below(16) % 15; }
    // An index drawn with the given weights (all zero: 0).
    size_t Weighted(const std::vector<uint32_t>& weights) {
        uint64_t total = 0;
        for (uint32_t w : weights) total += w;
        if (total == 0) return 0;
        // The two halves are drawn one after the other, the high one first.
        const uint64_t high = Next();
        const uint64_t low = Next();
        uint64_t r = (high << 32 | low) % total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i]) return i;
            r -= weights[i];
        }
        return weights.size() - 1;
    }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(static_cast<uint32_t>(items.size()))];
    }

private:
    uint64_t state_;
};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// ---- The id plan of the world ----------------------------------------------------------------------------

enum Region : uint32_t { kJapan = 0, kAmerica = 1, kEurope = 2 };

// Ranches.
constexpr uint32_t kBreederRanches = 25;             // 0-24: the computer owners' farms
constexpr uint32_t kPlayerRanch = 41;
constexpr uint32_t kAmericanRanches[3] = {42, 43, 44};
constexpr uint32_t kEuropeanRanches[3] = {45, 46, 47};
// Ranch 48 (kRanchImportPool) holds the import pool: named, but with no manager and no owner, so
// that no ranch query places a horse there.
constexpr uint32_t kPoolArea = 0;
constexpr uint32_t kPoolSuffix = 1;
constexpr uint32_t kFirstStation = 49;               // 49-53: stallion stations
constexpr uint32_t kStationCount = 5;
constexpr uint32_t kFirstLightFarm = 54;             // 54-95: farms of the light owners
constexpr uint32_t kLastLightFarm = 95;
constexpr uint32_t kHongKongRanch = 96;
constexpr uint32_t kOceaniaRanch = 97;

// Owners.
constexpr uint32_t kComputerOwners = 40;             // 0-39
constexpr uint32_t kFirstLightDomesticOwner = 59;    // 59-107
constexpr uint32_t kLastLightDomesticOwner = 107;
constexpr uint32_t kFirstAmericanOwner = 108;        // 108-147
constexpr uint32_t kFirstEuropeanOwner = 148;        // 148-187
constexpr uint32_t kFirstHongKongOwner = 188;        // 188-207
constexpr uint32_t kFirstOceaniaOwner = 208;         // 208-217
constexpr uint32_t kFirstRegionalOwner = 218;        // 218-237

// Trainers (stable locations: 0 関東, 1 関西, 2 米国, 3-5 英愛仏, 6 香港, 7 オセアニア,
// 8-21 the regional tracks).
constexpr uint32_t kFirstLightDomesticTrainer = 100;   // 100-169
constexpr uint32_t kFirstRegionalTrainer = 170;        // 170-199
constexpr uint32_t kFirstAmericanTrainer = 206;        // 206-209 (and the special 200-202)
constexpr uint32_t kFirstEuropeanTrainer = 210;        // 210-215 (and the special 203-205)
constexpr uint32_t kFirstHongKongTrainer = 216;        // 216-218
constexpr uint32_t kFirstOceaniaTrainer = 219;         // 219-221

// Main jockeys: the riding block of ids 0-3 retires at the first year end, 30 years after it
// started at 18 and rode its first season at 19.
constexpr uint32_t kOldestMainJockey = 48;

// Stallions: pensioned at the year end of 23 and removed at the one of 31, so at a season's start
// the stallions of 24 and more stand pensioned.
constexpr uint32_t kStallionPensionAge = 24;

// Broodmares: out of breeding from the year end of 16, removed at the one of 23.
constexpr uint32_t kLastBreedingAge = 16;

// Ranch persons: 78-93 stay free for the rival owners' ranches; 1-4 manage no ranch (with person
// 0 they are the detailed persons the new game makes the player's manager by his town).
constexpr uint32_t kFirstOpeningManager = 1;
constexpr uint32_t kLastOpeningManager = 4;
constexpr uint32_t kFirstCreatedRanchPerson = 78;
constexpr uint32_t kLastTemplateRanchPerson = 93;

// The face the jockey invitations pass over: no person is given it.
constexpr uint32_t kPassedOverFace = 343;

// Portraits: the special persons', the secretaries' seasonal pictures, the rival ranch persons'
// (38-45), the auctioneer's (46, 47), the player's stock faces (538-585) and the uncle (586) keep
// their own; everybody else draws from the rest.
std::vector<uint32_t> MakePortraitPool() {
    std::vector<uint32_t> pool;
    for (uint32_t p = 6; p <= 37; ++p) pool.push_back(p);
    for (uint32_t p = 48; p <= 489; ++p) pool.push_back(p);
    for (uint32_t p = 587; p <= 592; ++p) pool.push_back(p);
    return pool;
}

// ---- Name helpers --------------------------------------------------------------------------------------

std::string CodeOf(const char* text) {
    uint8_t code[64];
    uint32_t n = EncodeKanaName(text, code, sizeof code);
    return std::string(reinterpret_cast<const char*>(code), n);
}

// The first `chars` characters of a Shift-JIS text.
std::string FirstChars(const std::string& text, size_t chars) {
    size_t at = 0;
    for (size_t c = 0; c < chars && at < text.size(); ++c) {
        uint8_t b = static_cast<uint8_t>(text[at]);
        at += ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
    }
    return text.substr(0, std::min(at, text.size()));
}

// Horse names: unique pairs of dictionary words that suit the horse, chosen the way the game's own
// name generator tests its words.
class HorseNamer {
public:
    bool Init(std::string& error) {
        words_ = GetDictionaryWordCount();
        if (words_ < 20) {
            error = "the name dictionary is not loaded";
            return false;
        }
        for (uint32_t i = 0; i < kPresetNameCount; ++i) {
            uint16_t pair[2];
            GetPresetName(i, pair);
            presets_.insert(static_cast<uint32_t>(pair[0]) << 16 | pair[1]);
        }
        return true;
    }

    // Marks a name as taken (names the tables already hold).
    void Reserve(const uint16_t* pair) { used_.insert(PairCode(pair)); }

    // A free name for a horse of the sex (0 male), coat and country of origin; strong horses may
    // take the words kept for them. The form-0 text is at most limitBytes long and, with codeMax
    // set, codes to at most codeMax bytes.
    bool Pick(Rng& rng, uint32_t sex, uint32_t coat, uint32_t country, bool strong, uint32_t limitBytes,
              uint32_t codeMax, uint16_t* pair) {
        for (int attempt = 0; attempt < 4000; ++attempt) {
            pair[0] = static_cast<uint16_t>(PickWord(rng, sex, coat, country, strong, 1));
            pair[1] = rng.Percent(attempt < 2000 ? 75 : 95)
                          ? static_cast<uint16_t>(PickWord(rng, sex, coat, country, strong, 2))
                          : static_cast<uint16_t>(kInvalidWordId);
            if (pair[0] == kInvalidWordId) continue;
            if (presets_.count(static_cast<uint32_t>(pair[0]) << 16 | pair[1])) continue;
            if (!IsNamePairShort(pair)) continue;
            char text[kPairCodeBytes * 2];
            GetNamePairText(pair, text, 0, sizeof text);
            if (std::strlen(text) > limitBytes) continue;
            std::string code = CodeOf(text);
            if (codeMax != 0 && code.size() > codeMax) continue;
            if (!used_.insert(code).second) continue;
            return true;
        }
        return false;
    }

    // The same with the first word given (an owner's crown word).
    bool PickWithFirst(Rng& rng, uint32_t first, uint32_t sex, uint32_t coat, uint32_t country, bool strong,
                       uint32_t limitBytes, uint16_t* pair) {
        for (int attempt = 0; attempt < 400; ++attempt) {
            pair[0] = static_cast<uint16_t>(first);
            pair[1] = static_cast<uint16_t>(PickWord(rng, sex, coat, country, strong, 2));
            if (pair[1] == kInvalidWordId || !IsNamePairShort(pair)) continue;
            char text[kPairCodeBytes * 2];
            GetNamePairText(pair, text, 0, sizeof text);
            if (std::strlen(text) > limitBytes) continue;
            if (!used_.insert(CodeOf(text)).second) continue;
            return true;
        }
        return false;
    }

private:
    std::string PairCode(const uint16_t* pair) const {
        char text[kPairCodeBytes * 2];
        GetNamePairText(pair, text, 0, sizeof text);
        return CodeOf(text);
    }

    bool FitsCoat(uint32_t w, uint32_t coat) const {
        if (coat == 0 || coat == 2 || coat == 3) return GetWordAttrBit4(w) == 0;
        if (coat == 1 || coat == 4 || coat == 5) return GetWordAttrBit6(w) == 0;
        if (coat >= 6 && coat <= 9) return GetWordAttrBit5(w) == 0;
        return false;
    }

    uint32_t PickWord(Rng& rng, uint32_t sex, uint32_t coat, uint32_t country, bool strong, uint32_t place) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            uint32_t w = rng.Below(words_);
            if (GetWordAttrBit8(w)) continue;
            if (sex == 0 ? GetWordAttrBit2(w) : GetWordAttrBit3(w)) continue;
            if (!FitsCoat(w, coat)) continue;
            if (GetWordAttrBit7(w) && !strong) continue;
            uint32_t kind = GetWordAttrKind(w);
            // Kind 0 suits only home owners and kind 2 only French ones; a horse's origin stands
            // in for its owner here.
            if (kind == 0 && country != 0) continue;
            if (kind == 2 && country != 4) continue;
            if (place == 1 && GetWordAttrBit9(w)) continue;
            if (place == 2 && GetWordAttrBit10(w)) continue;
            return w;
        }
        return kInvalidWordId;
    }

    uint32_t words_ = 0;
    std::unordered_set<std::string> used_;
    std::unordered_set<uint32_t> presets_;
};

// People's names: unique full names of the home country, and made-up names for people abroad.
class PersonNamer {
public:
    explicit PersonNamer(const WorldSources& s) : s_(s) {}

    // The draws a name may take before it is given up (a domestic one for a foreign one).
    static constexpr int kNameDraws = 10000;

    WorldPerson Domestic(Rng& rng, uint32_t female) {
        for (int attempt = 0; attempt < kNameDraws; ++attempt) {
            const WorldText& a = rng.Pick(s_.familyFirst);
            const WorldText& b = rng.Pick(s_.familySecond);
            if (a.text == b.text) continue;
            const WorldText& g = rng.Pick(female ? s_.femaleGiven : s_.maleGiven);
            WorldPerson p;
            p.family = a.text + b.text;
            p.given = g.text;
            p.reading = a.reading + b.reading + g.reading;
            p.female = female;
            if (p.family.size() > 8 || p.given.size() > 8 || KanaNameLength(p.reading.c_str()) > 16) continue;
            if (!used_.insert(p.family + "|" + p.given).second) continue;
            return p;
        }
        return Foreign(rng, female);
    }

    WorldPerson Foreign(Rng& rng, uint32_t female) {
        for (int attempt = 0; attempt < kNameDraws; ++attempt) {
            std::string family = rng.Pick(s_.foreignFirst);
            if (rng.Percent(50)) family += rng.Pick(s_.foreignMiddle);
            family += rng.Pick(s_.foreignLast);
            // Drawn in this order: the given name's end, then its start.
            const std::string& givenEnd = rng.Pick(s_.foreignGivenLast);
            const std::string& givenStart = rng.Pick(s_.foreignGivenFirst);
            std::string given = givenStart + givenEnd;
            if (rng.Percent(40)) given += rng.Pick(s_.foreignGivenLast);
            WorldPerson p;
            p.family = family;
            p.given = given;
            p.reading = family + given;
            p.female = female;
            if (p.family.size() > 8 || p.given.size() > 8 || KanaNameLength(p.reading.c_str()) > 16) continue;
            if (!used_.insert(p.family + "|" + p.given).second) continue;
            return p;
        }
        return WorldPerson{"ノーネム", "ア", "ノーネムア", female, 0};
    }

private:
    const WorldSources& s_;
    std::set<std::string> used_;
};

// ---- Race data (optional) ------------------------------------------------------------------------------

// Graded races of the installed race master data, for the careers the world tells of.
struct RaceLists {
    std::vector<uint32_t> homeGradeOne, homeGraded, awayGraded;
    bool Empty() const { return homeGraded.empty(); }
};

RaceLists CollectRaces() {
    RaceLists lists;
    if (g_RaceDataMem.GetData() == nullptr) return lists;
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        if (!IsRaceIndexValid(race) || !IsGradedRace(race) || !IsRaceCodeValid(GetRaceSlotCodeOf(race))) continue;
        if (IsDomesticRace(race)) {
            lists.homeGraded.push_back(race);
            if (IsGradeOneRace(race)) lists.homeGradeOne.push_back(race);
        } else {
            lists.awayGraded.push_back(race);
        }
    }
    return lists;
}

// ---- The world ---------------------------------------------------------------------------------------------

// A horse of the studbook while the world is made.
struct StudHorse {
    uint32_t registry = kRegistryNone;
    int32_t birth = 0;             // year, 0 the first game year
    uint32_t sex = 0;              // 0 male, 1 female
    uint32_t line = kSireLineNone;
    uint32_t sire = kRegistryNone;
    uint32_t dam = kRegistryNone;
    uint32_t quality = 50;         // the speed it had
    uint32_t country = 0;
    Region region = kJapan;
    bool living = false;
    uint32_t stockId = 0;          // its stallion or broodmare id when living
    uint16_t name[2] = {0xFFFF, 0xFFFF};
};

// A living stallion or broodmare.
struct Stock {
    uint32_t id = 0;
    uint32_t stud = 0;             // index into the studbook
    Region region = kJapan;
    uint32_t age = 0;
    uint32_t retireAge = 4;        // the age it left racing
    uint32_t ranch = 98;
    bool active = true;            // at stud / in breeding
    std::set<int32_t> foalYears;   // broodmares: the years she had a foal
    uint32_t produce = 0;
    uint32_t produceGrade = 0;
};

class WorldBuilder {
public:
    WorldBuilder(const WorldSources& s, WorldCounts& counts, bool withRaces)
        : s_(s), counts_(counts), rng_(s.seed), persons_(s), portraits_(MakePortraitPool()), withRaces_(withRaces) {}

    bool Build(std::string& error) {
        if (withRaces_) races_ = CollectRaces();
        if (!names_.Init(error)) return false;
        ClearTables();
        ResetGameState();
        MakeRanchPersons();
        MakeRanches();
        FreeOpeningManagers();
        MakeTrainers();
        MakeJockeys();
        MakeOwners();
        MakeSpecialPeople();
        if (!MakeStudbook(error)) return false;
        MakeStallions();
        MakeBroodmares();
        if (!MakeRacehorses(error)) return false;
        if (!MakeLightRacehorses(error)) return false;
        MakeYoungHorses();
        FinishStallions();
        GiveCommentHighlights();
        FinishBroodmares();
        FinishRanches();
        MakeProfiles();
        MakeTreeGrid();
        if (withRaces_) PlanFirstRaces();
        CountWorld();
        return true;
    }

private:
    // ---- Tables as a fresh start finds them -------------------------------------------------------

    void ClearTables() {
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        for (uint32_t i = 0; i < count; ++i) {
            if (list[i].module == nullptr) continue;
            list[i].module->Alloc();
            std::fill_n(list[i].module->Data(), list[i].module->BlockBytes(), 0);
        }
        // The racehorse clearing keeps the planned-runner counts, which live in the race blocks.
        if (g_RacePlanMem.GetData() == nullptr) AllocRaceDataBlocks();
        for (HeapBlock* b : {&g_RacePlanMem, &g_RaceEntryMem, &g_RaceRightMem}) {
            if (b->GetData() != nullptr) std::fill_n(b->GetData(), b->GetSize(), 0);
        }
        for (uint32_t id = 0; id < kAbilityCount; ++id) ClearAbilityEntry(id);
        for (uint32_t id = 0; id < kRacehorseCount; ++id) ClearRacehorse(id);
        for (uint32_t id = 0; id < kStallionNone; ++id) ClearStallion(id);
        for (uint32_t id = 0; id < kBroodmareNone; ++id) ClearBroodmare(id);
        for (uint32_t id = 0; id < kYoungHorseNone; ++id) ClearYoungHorse(id);
        for (uint32_t id = 0; id < kRegistryNone; ++id) ClearRegistryEntry(id);
        for (uint32_t id = 0; id < kPedigreeProfileNone; ++id) ClearPedigreeProfile(id);
        for (uint32_t id = 0; id < kOwnerCount; ++id) ClearOwner(id);
        for (uint32_t row = 0; row < kOwnerParamRows; ++row) ClearOwnerParams(row);
        for (uint32_t id = 0; id < kRanchCount; ++id) ClearRanch(id);
        for (uint32_t id = 0; id < kRanchPersonCount; ++id) ClearRanchPerson(id);
        for (uint32_t id = 0; id < kJockeyCount; ++id) ClearJockey(id);
        for (uint32_t i = 0; i < kGreyChampionCount; ++i) {
            for (uint32_t k = 0; k < kGreyChampionRaces; ++k) SetGreyChampionRaceId(i, k, kRaceNone);
        }
        ClearCreatedNames();
        g_EditedNameFlags = 0;
    }

    // The next face of the pool for a person of the given sex. The pool is dealt in turn; a face
    // that does not look like the person's sex (long hair for a woman) gives way to the first one
    // after it that does, without moving the turn, so the others keep the faces they had.
    uint32_t NextPortrait(uint32_t female) {
        const size_t at = portraitAt_ % portraits_.size();
        uint32_t p = portraits_[at];
        ++portraitAt_;
        if (p == kPassedOverFace) return NextPortrait(female);
        for (size_t k = 1; k < portraits_.size() && picture_tool::PortraitLooksFemale(static_cast<int32_t>(p)) != (female != 0); ++k) {
            const uint32_t q = portraits_[(at + k) % portraits_.size()];
            if (q != kPassedOverFace && picture_tool::PortraitLooksFemale(static_cast<int32_t>(q)) == (female != 0)) p = q;
        }
        return p;
    }

    // ---- Ranch persons ----------------------------------------------------------------------------

    void MakeRanchPersons() {
        for (uint32_t id = 0; id < kRanchPersonCount; ++id) {
            if (id >= kFirstCreatedRanchPerson && id <= kLastTemplateRanchPerson) continue;
            bool abroad = RanchOfPerson(id) != 98 && IsOverseasRanch(RanchOfPerson(id));
            uint32_t female = rng_.Percent(12) ? 1 : 0;
            WorldPerson p = abroad ? persons_.Foreign(rng_, female) : persons_.Domestic(rng_, female);
            SetRanchPersonFamilyName(id, p.family.c_str());
            SetRanchPersonGivenName(id, p.given.c_str());
            SetRanchPersonReading(id, p.reading.c_str());
            SetRanchPersonFemale(id, female);
            SetRanchPersonPortrait(id, NextPortrait(female));
            SetRanchPersonSkill1(id, static_cast<uint32_t>(rng_.Range(1, 10)));
            SetRanchPersonSkill2(id, static_cast<uint32_t>(rng_.Range(1, 10)));
            SetRanchPersonSkill3(id, static_cast<uint32_t>(rng_.Range(1, 10)));
            SetRanchPersonSkill4(id, static_cast<uint32_t>(rng_.Range(1, 10)));
            SetRanchPersonPolicy(id, rng_.Below(4));
            if (IsRanchPersonDetailed(id)) {
                SetRanchPersonExp1(id, rng_.Below(100));
                SetRanchPersonExp2(id, rng_.Below(100));
                SetRanchPersonExp3(id, rng_.Below(100));
                SetRanchPersonExp4(id, rng_.Below(100));
                SetRanchPersonFlagA(id, rng_.Percent(30));
                SetRanchPersonFlagB(id, rng_.Percent(30));
                SetRanchPersonFlagC(id, rng_.Percent(30));
                SetRanchPersonFlagD(id, rng_.Percent(30));
                SetRanchPersonBond(id, 0);
            }
        }
    }

    // The ranch each ranch person manages: person 0 the player's ranch, 1-24 the breeders' farms
    // 0-23 ... in one fixed pairing (98 for a person without a ranch).
    static uint32_t RanchOfPerson(uint32_t person) {
        static const std::vector<uint32_t> table = [] {
            std::vector<uint32_t> t(kRanchPersonCount, 98);
            std::vector<uint32_t> ranches;
            ranches.push_back(kPlayerRanch);
            for (uint32_t r = 0; r < kBreederRanches; ++r) ranches.push_back(r);
            for (uint32_t r : kAmericanRanches) ranches.push_back(r);
            for (uint32_t r : kEuropeanRanches) ranches.push_back(r);
            for (uint32_t r = kFirstStation; r <= kLastLightFarm; ++r) ranches.push_back(r);
            ranches.push_back(kHongKongRanch);
            ranches.push_back(kOceaniaRanch);
            uint32_t person = 0;
            for (uint32_t r : ranches) {
                while (person >= kFirstCreatedRanchPerson && person <= kLastTemplateRanchPerson) ++person;
                if (person >= kRanchPersonCount) break;
                t[person++] = r;
            }
            return t;
        }();
        return person < table.size() ? table[person] : 98;
    }

    // The pairing gives persons 1-4 to the first breeders' farms; a manager of two ranches would be
    // titled after the other one in every talk. Each of those farms' managers moves to a person
    // without a ranch, taking his name, face and skills along, and that person's take his place.
    void FreeOpeningManagers() {
        uint32_t spare = kLastTemplateRanchPerson + 1;
        for (uint32_t q = kFirstOpeningManager; q <= kLastOpeningManager; ++q) {
            uint32_t ranch = 0;
            while (ranch < kRanchCount && GetRanchPerson(ranch) != q) ++ranch;
            if (ranch == kRanchCount) continue;
            while (spare < kRanchPersonCount && RanchOfPerson(spare) != 98) ++spare;
            if (spare == kRanchPersonCount) return;
            SwapRanchPersonLooks(q, spare);
            SetRanchPerson(ranch, spare++);
        }
    }

    // Who a ranch person is: his name, reading, sex, face, skills and policy.
    struct PersonLooks {
        std::string family, given, reading;
        uint32_t female, portrait, skill1, skill2, skill3, skill4, policy;
    };
    static PersonLooks LooksOf(uint32_t id) {
        return {GetRanchPersonFamilyName(id),
                GetRanchPersonGivenName(id),
                GetRanchPersonReadingCode(id),
                IsRanchPersonFemale(id) ? 1u : 0u,
                GetRanchPersonPortrait(id),
                GetRanchPersonSkill1(id),
                GetRanchPersonSkill2(id),
                GetRanchPersonSkill3(id),
                GetRanchPersonSkill4(id),
                GetRanchPersonPolicy(id)};
    }
    static void GiveLooks(uint32_t id, const PersonLooks& l) {
        SetRanchPersonFamilyName(id, l.family.c_str());
        SetRanchPersonGivenName(id, l.given.c_str());
        SetRanchPersonReadingCode(id, l.reading.c_str());
        SetRanchPersonFemale(id, l.female);
        SetRanchPersonPortrait(id, l.portrait);
        SetRanchPersonSkill1(id, l.skill1);
        SetRanchPersonSkill2(id, l.skill2);
        SetRanchPersonSkill3(id, l.skill3);
        SetRanchPersonSkill4(id, l.skill4);
        SetRanchPersonPolicy(id, l.policy);
    }

    // Swaps who two persons are; a detailed person keeps his experience, flags and bond. The
    // records are cleared first, so no byte of a longer name stays behind a shorter one.
    static void SwapRanchPersonLooks(uint32_t detailed, uint32_t light) {
        const PersonLooks a = LooksOf(detailed), b = LooksOf(light);
        const uint32_t exp[4] = {GetRanchPersonExp1(detailed), GetRanchPersonExp2(detailed), GetRanchPersonExp3(detailed),
                                 GetRanchPersonExp4(detailed)};
        const int flags[4] = {GetRanchPersonFlagA(detailed), GetRanchPersonFlagB(detailed), GetRanchPersonFlagC(detailed),
                              GetRanchPersonFlagD(detailed)};
        const uint32_t bond = GetRanchPersonBond(detailed);
        ClearRanchPerson(detailed);
        ClearRanchPerson(light);
        GiveLooks(detailed, b);
        GiveLooks(light, a);
        SetRanchPersonExp1(detailed, exp[0]);
        SetRanchPersonExp2(detailed, exp[1]);
        SetRanchPersonExp3(detailed, exp[2]);
        SetRanchPersonExp4(detailed, exp[3]);
        SetRanchPersonFlagA(detailed, flags[0] ? 1 : 0);
        SetRanchPersonFlagB(detailed, flags[1] ? 1 : 0);
        SetRanchPersonFlagC(detailed, flags[2] ? 1 : 0);
        SetRanchPersonFlagD(detailed, flags[3] ? 1 : 0);
        SetRanchPersonBond(detailed, bond);
    }

    // ---- Ranches ----------------------------------------------------------------------------------

    void MakeRanches() {
        std::vector<uint32_t> personOf(kRanchCount, kRanchPersonCount);
        for (uint32_t p = 0; p < kRanchPersonCount; ++p) {
            uint32_t r = RanchOfPerson(p);
            if (r < kRanchCount) personOf[r] = p;
        }
        size_t domesticName = 0;
        auto nameRanch = [&](uint32_t id, const WorldText& t, uint32_t suffix, uint32_t area) {
            SetRanchName(id, t.text.c_str());
            // Readings keep four characters, as the player's own ranch does.
            SetRanchReading(id, FirstChars(t.reading, 4).c_str());
            SetRanchSuffix(id, suffix);
            SetRanchArea(id, area);
            SetRanchPerson(id, personOf[id]);
        };
        auto detail = [&](uint32_t id) {
            SetRanchFacilityA(id, rng_.Below(4));
            SetRanchFacilityB(id, rng_.Below(3));
            SetRanchFacilityC(id, rng_.Below(3));
            SetRanchFacilityD(id, rng_.Below(3));
            SetRanchFacilityE(id, rng_.Below(3));
            SetRanchFacilityF(id, rng_.Below(3));
            SetRanchFacilityG(id, rng_.Below(3));
            SetRanchFacilityH(id, rng_.Below(3));
            SetRanchFacilityI(id, rng_.Below(3));
            SetRanchFacilityJ(id, rng_.Below(3));
            SetRanchLayout(id, rng_.Below(8));
        };
        for (uint32_t id = 0; id < kBreederRanches; ++id) {
            // Drawn in this order: area, then suffix.
            const uint32_t area = rng_.Below(7);
            const uint32_t suffix = rng_.Percent(70) ? 1 : 2;
            nameRanch(id, s_.domesticRanches[domesticName++ % s_.domesticRanches.size()], suffix, area);
            detail(id);
        }
        SizeBreederFarms();
        // The player's ranch: only its manager; the new game names and places it.
        SetRanchPerson(kPlayerRanch, personOf[kPlayerRanch]);
        const uint32_t overseas[8] = {42, 43, 44, 45, 46, 47, kHongKongRanch, kOceaniaRanch};
        const uint32_t overseasArea[8] = {7, 7, 7, 8, 9, 10, 11, 12};
        for (uint32_t i = 0; i < 8; ++i) {
            nameRanch(overseas[i], s_.overseasRanches[i % s_.overseasRanches.size()], 2, overseasArea[i]);
            if (IsRanchDetailed(overseas[i])) detail(overseas[i]);
        }
        nameRanch(kRanchImportPool, s_.importPool, kPoolSuffix, kPoolArea);
        for (uint32_t i = 0; i < kStationCount; ++i) {
            nameRanch(kFirstStation + i, s_.studStations[i % s_.studStations.size()], i % 2 ? 4 : 3, rng_.Below(7));
        }
        for (uint32_t id = kFirstLightFarm; id <= kLastLightFarm; ++id) {
            // Drawn in this order: area, then suffix.
            const uint32_t area = rng_.Below(7);
            const uint32_t suffix = rng_.Percent(60) ? 1 : 2;
            nameRanch(id, s_.domesticRanches[domesticName++ % s_.domesticRanches.size()], suffix, area);
        }
        for (uint32_t id = 0; id < kRanchDetailedCount; ++id) {
            SetRanchByte16(id, 255);
            ClearRanchRankHistory(id);
        }
    }

    // The breeders' main buildings hold their broodmare places (30 at stage 1, 60 at stage 2): as
    // many farms stand at stage 2 as bring the places to the world's number, those drawn higher
    // first. The farms then have room for the mares the years keep, not for every filly the rules
    // send to stud.
    void SizeBreederFarms() {
        const uint32_t target = static_cast<uint32_t>(s_.Value("ranches.breeder-places", 0));
        if (target == 0) return;
        std::vector<uint32_t> order(kBreederRanches);
        for (uint32_t id = 0; id < kBreederRanches; ++id) order[id] = id;
        std::stable_sort(order.begin(), order.end(),
                         [](uint32_t a, uint32_t b) { return GetRanchFacilityA(a) > GetRanchFacilityA(b); });
        const uint32_t step = BroodmarePlacesOfStage(2) - BroodmarePlacesOfStage(1);
        uint32_t places = BroodmarePlacesOfStage(1) * kBreederRanches;
        for (uint32_t id : order) {
            const bool larger = places + step <= target;
            SetRanchFacilityA(id, larger ? 2 : 1);
            places += larger ? step : 0;
        }
    }

    // ---- Trainers ---------------------------------------------------------------------------------

    static uint32_t TrainerLocation(uint32_t id) {
        if (id < kFirstRegionalTrainer) return id % 2;   // 関東 and 関西 in turn
        if (id < 200) return 8 + (id - kFirstRegionalTrainer) % 14;
        if (id <= 202) return 2;
        if (id <= 205) return 3 + (id - 203);
        if (id < kFirstEuropeanTrainer) return 2;
        if (id < kFirstHongKongTrainer) return 3 + (id - kFirstEuropeanTrainer) % 3;
        if (id < kFirstOceaniaTrainer) return 6;
        return 7;
    }

    void MakeTrainers() {
        std::map<std::string, uint32_t> families;
        for (uint32_t id = 0; id < kTrainerCount; ++id) {
            uint32_t location = TrainerLocation(id);
            uint32_t female = rng_.Percent(6) ? 1 : 0;
            WorldPerson p = location >= 2 && location <= 7 ? persons_.Foreign(rng_, female)
                                                           : persons_.Domestic(rng_, female);
            SetTrainerFamilyName(id, p.family.c_str());
            SetTrainerGivenName(id, p.given.c_str());
            SetTrainerReading(id, p.reading.c_str());
            SetTrainerFemale(id, female);
            SetTrainerStableLocation(id, location);
            SetTrainerValue2(id, rng_.Below(4));
            SetTrainerValue14(id, NextPortrait(female));
            ++families[p.family];
            trainerQuality_.push_back(static_cast<uint32_t>(rng_.Range(2, 10)));
            if (IsTrainerDetailed(id)) {
                uint32_t q = trainerQuality_.back();
                SetTrainerSpeciality(id, rng_.Below(7));
                SetTrainerJudgement(id, static_cast<uint32_t>(Clamp(static_cast<int32_t>(q) + rng_.Range(-2, 1), 0, 10)));
                SetTrainerJudgement2(id, static_cast<uint32_t>(Clamp(static_cast<int32_t>(q) + rng_.Range(-2, 1), 0, 10)));
                SetTrainerConditioning(id, static_cast<uint32_t>(Clamp(static_cast<int32_t>(q) + rng_.Range(-2, 1), 0, 10)));
                SetTrainerConditioning2(id, static_cast<uint32_t>(Clamp(static_cast<int32_t>(q) + rng_.Range(-2, 1), 0, 10)));
                SetTrainerSkillE(id, static_cast<uint32_t>(Clamp(static_cast<int32_t>(q) + rng_.Range(-2, 1), 0, 10)));
                SetTrainerRating(id, 0);
                SetTrainerJockey(id, kJockeyCount);
                SetTrainerJockeyB(id, 0, kJockeyCount);
                SetTrainerJockeyB(id, 1, kJockeyCount);
            }
            // Last season's finishes, by how good the stable is.
            uint32_t starts = 60 + 30 * trainerQuality_.back() + rng_.Below(80);
            uint32_t wins = starts * (2 + trainerQuality_.back()) / 100;
            uint32_t seconds = wins * (80 + rng_.Below(40)) / 100;
            uint32_t thirds = wins * (80 + rng_.Below(40)) / 100;
            uint32_t last[4] = {wins, seconds, thirds, starts - std::min(starts, wins + seconds + thirds)};
            for (uint32_t i = 0; i < 4; ++i) SetTrainerFinishesLastYear(id, i, std::min<uint32_t>(last[i], 999));
        }
        // Two trainers of one family name are told apart by the first character of the given name.
        for (uint32_t id = 0; id < kTrainerCount; ++id) {
            if (families[GetTrainerFamilyName(id)] > 1) SetTrainerShortNameInitial(id, 1);
        }
        // Last season's ranking of the main trainers: wins, then seconds, then thirds.
        std::vector<uint32_t> order;
        for (uint32_t id = 0; id < kTrainerDetailedCount; ++id) order.push_back(id);
        auto key = [](uint32_t id) {
            return GetTrainerFinishesLastYear(id, 0) << 20 | GetTrainerFinishesLastYear(id, 1) << 10 |
                   GetTrainerFinishesLastYear(id, 2);
        };
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) > key(b); });
        for (uint32_t place = 0; place < order.size(); ++place) {
            uint32_t id = order[place];
            for (uint32_t year = 0; year < 5; ++year) {
                uint32_t rank = year == 0 ? place : static_cast<uint32_t>(Clamp(static_cast<int32_t>(place) + rng_.Range(-15, 15), 0, 99));
                SetTrainerRankHistory(id, year, rng_.Percent(year * 12) ? 255 : rank);
            }
        }
    }

    // ---- Jockeys ----------------------------------------------------------------------------------

    // Affiliation (a stable location) and home region of a jockey id.
    static void JockeyHome(uint32_t id, uint32_t& affiliation, uint32_t& region) {
        if (id < 300) {
            affiliation = id % 2;
            region = affiliation;
        } else if (id < 330) {
            affiliation = 2;
            region = 3;
        } else if (id < 360) {
            affiliation = 3 + (id - 330) % 3;
            region = 4;
        } else if (id < 370) {
            affiliation = 7;
            region = 6;
        } else {
            affiliation = 8 + (id - 370) % 14;
            region = 7;
        }
    }

    void MakeJockeys() {
        std::map<std::string, uint32_t> families;
        for (uint32_t id = 0; id < kJockeyCount; ++id) {
            uint32_t affiliation = 0, region = 0;
            JockeyHome(id, affiliation, region);
            uint32_t female = rng_.Percent(5) ? 1 : 0;
            WorldPerson p = id >= 300 && id < 370 ? persons_.Foreign(rng_, female) : persons_.Domestic(rng_, female);
            SetJockeyFamilyName(id, p.family.c_str());
            SetJockeyGivenName(id, p.given.c_str());
            SetJockeyReading(id, p.reading.c_str());
            SetJockeyFemale(id, female);
            SetJockeyFace(id, NextPortrait(female));
            SetJockeyAffiliation(id, affiliation);
            SetJockeyRegion(id, region);
            for (uint32_t day = 0; day < 3; ++day) SetJockeyRidingRegion(id, day, 8);
            ++families[p.family];
            uint32_t talent = rng_.Below(4);
            uint32_t front = Clamp(40 + static_cast<int32_t>(talent) * 30 + rng_.Range(-30, 60), 0, 200);
            // Drawn in this order for each style: its grade, then its spread.
            const uint32_t stalkGrade = rng_.Below(4);
            const int32_t stalkSpread = rng_.Range(-30, 60);
            uint32_t stalk = Clamp(40 + static_cast<int32_t>(stalkGrade) * 30 + stalkSpread, 0, 200);
            const uint32_t closeGrade = rng_.Below(4);
            const int32_t closeSpread = rng_.Range(-30, 60);
            uint32_t close = Clamp(40 + static_cast<int32_t>(closeGrade) * 30 + closeSpread, 0, 200);
            if (id < kJockeyDetailedCount) {
                uint32_t age = static_cast<uint32_t>(rng_.Range(18, 46));
                // The main jockeys ride in blocks of four ids: every year end the oldest riding
                // block retires and the block half the table away starts again as newcomers, so
                // half the ids ride, the block of the first year end oldest, and the rest wait.
                const bool riding = id < kJockeyDetailedCount / 2;
                if (riding) age = kOldestMainJockey - id / 4;
                SetJockeyAgeCode(id, age - 18);
                SetJockeyStatus(id, riding ? (age <= 19 ? 2 : 0) : 1);
                SetJockeyInactive(id, riding ? 0 : 1);
                SetJockeyFrontTalent(id, talent);
                SetJockeyStalkTalent(id, rng_.Below(4));
                SetJockeyDeepCloseTalent(id, rng_.Below(4));
                SetJockeyGrowthTalent(id, rng_.Below(4));
                uint32_t years = age - 17;
                uint32_t skill = (front + stalk + close) / 3;
                uint32_t rides = 200 + rng_.Below(300) + skill * 2;
                uint32_t winsLast = rides * (3 + skill / 20) / 100;
                SetJockeyWins(id, std::min<uint32_t>(winsLast * years * (60 + rng_.Below(40)) / 100, 60000));
                SetJockeyGradedWins(id, std::min<uint32_t>(GetJockeyWins(id) / 40, 999));
                uint32_t seconds = winsLast * (80 + rng_.Below(40)) / 100;
                uint32_t thirds = winsLast * (80 + rng_.Below(40)) / 100;
                uint32_t last[4] = {winsLast, seconds, thirds, rides - std::min(rides, winsLast + seconds + thirds)};
                for (uint32_t i = 0; i < 4; ++i) SetJockeyLastYearPlacings(id, i, std::min<uint32_t>(last[i], 999));
                lastYearWins_[id] = winsLast;
                for (uint32_t n = 1; n <= 12; ++n) {
                    uint32_t aptitude = rng_.Percent(25) ? 1 : 0;
                    SetJockeySkillAptitude(id, n, aptitude);
                    uint32_t progress = aptitude ? std::min<uint32_t>(200, years * 15 + rng_.Below(60)) : rng_.Below(60);
                    SetJockeySpecialSkill(id, n, progress);
                }
                SetJockeyAffinity(id, 0);
                SetJockeyByte47(id, 255);
                ClearJockeyRankHistory(id);
            } else {
                for (uint32_t n = 1; n <= 12; ++n) SetJockey2SpecialSkill(id - kJockeyDetailedCount, n, rng_.Percent(15));
            }
            SetJockeyFrontSkill(id, front);
            SetJockeyStalkSkill(id, stalk);
            SetJockeyDeepCloseSkill(id, close);
        }
        for (uint32_t id = 0; id < kJockeyCount; ++id) {
            if (families[GetJockeyFamilyName(id)] > 1) SetJockeyShortNameInitial(id, 1);
        }
        // Last season's ranking of the main jockeys by their wins.
        std::vector<uint32_t> order;
        for (uint32_t id = 0; id < kJockeyDetailedCount; ++id)
            if (!IsJockeyInactive(id)) order.push_back(id);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return lastYearWins_[a] > lastYearWins_[b]; });
        for (uint32_t place = 0; place < order.size(); ++place) {
            uint32_t id = order[place];
            uint32_t years = GetJockeyAge(id) - 17;
            for (uint32_t year = 0; year < 5; ++year) {
                uint32_t rank = year == 0 ? place : static_cast<uint32_t>(Clamp(static_cast<int32_t>(place) + rng_.Range(-20, 20), 0, 239));
                SetJockeyRankHistory(id, year, year < years ? rank : 255);
            }
        }
        // Each main trainer's stable jockey and two further jockeys of his own training centre. A
        // stable jockey rides for no one else, so all of them are chosen before any further jockey
        // takes a jockey's rides.
        std::vector<uint32_t> uses(kJockeyDetailedCount, 0);
        auto take = [&](uint32_t t, uint32_t limit) -> uint32_t {
            uint32_t location = GetTrainerStableLocation(t);
            for (int attempt = 0; attempt < 400; ++attempt) {
                uint32_t j = rng_.Below(kJockeyDetailedCount);
                if (GetJockeyAffiliation(j) != location || uses[j] >= limit || IsJockeyInactive(j)) continue;
                if (GetTrainerJockey(t) == j || GetTrainerJockeyB(t, 0) == j) continue;
                ++uses[j];
                return j;
            }
            return kJockeyCount;
        };
        for (uint32_t t = 0; t < kTrainerDetailedCount; ++t) {
            if (rng_.Percent(50)) SetTrainerJockey(t, take(t, 1));
        }
        for (uint32_t t = 0; t < kTrainerDetailedCount; ++t) {
            SetTrainerJockeyB(t, 0, take(t, 3));
            SetTrainerJockeyB(t, 1, take(t, 3));
        }
    }

    // ---- Owners -----------------------------------------------------------------------------------

    // The home country of an owner id's group (countries of the name words: 0 Japan, 4 France, ...).
    static uint32_t OwnerAffiliation(uint32_t id, Rng& rng) {
        if (id < kComputerOwners || (id >= kFirstLightDomesticOwner && id <= kLastLightDomesticOwner)) return rng.Below(2);
        if (id < kFirstEuropeanOwner) return 2;
        if (id < kFirstHongKongOwner) return 3 + rng.Below(3);
        if (id < kFirstOceaniaOwner) return 6;
        if (id < kFirstRegionalOwner) return 7;
        return 8 + rng.Below(14);
    }

    // Trainers an owner of a stable location may send horses to.
    std::vector<uint32_t> TrainersAt(uint32_t location) const {
        std::vector<uint32_t> list;
        for (uint32_t t = 0; t < kTrainerCount; ++t) {
            if (t >= 200 && t <= 205) continue;   // the special trainers take only the promoted yearlings
            if (GetTrainerStableLocation(t) == location) list.push_back(t);
        }
        return list;
    }

    void MakeOwners() {
        std::vector<std::string> aliases = s_.aliases;
        size_t alias = 0;
        for (uint32_t id = 0; id < kOwnerCount; ++id) {
            bool used = id < kComputerOwners || id >= kOwnerHolding;
            if (!used) continue;
            uint32_t affiliation = OwnerAffiliation(id, rng_);
            uint32_t female = rng_.Percent(10) ? 1 : 0;
            WorldPerson p;
            if (id == kOwnerHolding) {
                p = s_.holdingOwner;
                affiliation = 0;
            } else if (affiliation >= 2 && affiliation <= 7) {
                p = persons_.Foreign(rng_, female);
            } else {
                p = persons_.Domestic(rng_, female);
            }
            SetOwnerFamilyName(id, p.family.c_str());
            SetOwnerGivenName(id, p.given.c_str());
            SetOwnerReading(id, p.reading.c_str());
            SetOwnerFemale(id, p.female);
            SetOwnerAffiliation(id, affiliation);
            SetOwnerFace(id, NextPortrait(p.female));
            if (id != kOwnerHolding && affiliation < 2 && alias < aliases.size() && rng_.Percent(25)) {
                SetOwnerAlias(id, aliases[alias++].c_str());
            }
            SetOwnerSilksPattern(id, rng_.Below(21));
            SetOwnerSilksSubPattern(id, rng_.Below(20));
            SetOwnerSilksColour1(id, rng_.Below(13));
            SetOwnerSilksColour2(id, rng_.Below(13));
            SetOwnerSilksColour3(id, rng_.Below(13));
            SetOwnerSilksColour4(id, rng_.Below(13));
            if (id != kOwnerHolding) {
                std::vector<uint32_t> trainers = TrainersAt(affiliation);
                if (!trainers.empty()) {
                    uint32_t first = rng_.Pick(trainers);
                    SetOwnerTrainer(id, 0, first);
                    uint32_t second = rng_.Pick(trainers);
                    SetOwnerTrainer(id, 1, second != first ? second : kTrainerCount);
                }
            }
            if (id < kComputerOwners) {
                uint32_t size = rng_.Below(100);
                SetOwnerKind(id, size < 15 ? 3 : size < 40 ? 2 : size < 75 ? 1 : 0);
                SetOwnerRating(id, 0);
                SetOwnerReputation(id, static_cast<uint32_t>(rng_.Range(500, 12000) + 150 * (100 - size)));
                SetOwnerWins(id, static_cast<uint32_t>(rng_.Range(50, 1500)));
                SetOwnerGradedWins(id, GetOwnerWins(id) / static_cast<uint32_t>(rng_.Range(12, 30)));
                SetOwnerTopGradeWins(id, GetOwnerGradedWins(id) / static_cast<uint32_t>(rng_.Range(4, 8)));
                SetOwnerEarningsSnapshot(id, static_cast<uint32_t>(rng_.Range(3000, 60000) + 2000 * (100 - size)));
                SetOwnerByte28(id, 255);
                for (uint32_t slot = 0; slot < 21; ++slot) {
                    SetOwnerBigRaceWins(id, slot, rng_.Percent(8) ? 1 + rng_.Below(2) : 0);
                }
                // Some owners name their horses after their house: a crown word before every name.
                if (rng_.Percent(30)) {
                    uint32_t w = CrownWord();
                    if (w != kInvalidWordId) {
                        SetOwnerCrownNameWord(id, 0, w);
                        SetOwnerCrownNameUse(id, 0, 1);
                        SetOwnerCrownNameMode(id, 0);
                    }
                }
            }
        }
        // Owner-breeders: owners 0-24 run the farms 0-24; the first American and European owners the
        // stud farms abroad; light owners the light farms.
        for (uint32_t r = 0; r < kBreederRanches; ++r) SetOwnerRanch(r, r);
        for (uint32_t i = 0; i < 3; ++i) {
            SetOwnerRanch(kFirstAmericanOwner + i, kAmericanRanches[i]);
            SetOwnerRanch(kFirstEuropeanOwner + i, kEuropeanRanches[i]);
        }
        for (uint32_t r = kFirstLightFarm; r <= kLastLightFarm; ++r) {
            SetOwnerRanch(kFirstLightDomesticOwner + (r - kFirstLightFarm), r);
        }
        SetOwnerRanch(kFirstHongKongOwner, kHongKongRanch);
        SetOwnerRanch(kFirstOceaniaOwner, kOceaniaRanch);
        // Last season's ranking of the main owners by their earnings.
        std::vector<uint32_t> order;
        for (uint32_t id = 0; id < kComputerOwners; ++id) order.push_back(id);
        std::stable_sort(order.begin(), order.end(), [](uint32_t a, uint32_t b) {
            return GetOwnerEarningsSnapshot(a) > GetOwnerEarningsSnapshot(b);
        });
        for (uint32_t place = 0; place < order.size(); ++place) {
            for (uint32_t year = 0; year < 5; ++year) {
                uint32_t rank = year == 0 ? place : static_cast<uint32_t>(Clamp(static_cast<int32_t>(place) + rng_.Range(-8, 8), 0, 39));
                SetOwnerRankHistory(order[place], year, rank);
            }
        }
        // Style parameters of the computer owners and the special persons.
        for (uint32_t row = 0; row < kOwnerParamRows; ++row) {
            bool person = row >= 58;
            if (row >= kComputerOwners && !person) continue;
            for (uint32_t n = 1; n <= 28; ++n) SetOwnerParam(row, n, rng_.Below(11));
            for (uint32_t n : {1u, 2u, 3u, 4u, 9u, 10u, 11u, 12u, 13u, 14u, 15u}) SetOwnerSetting(row, n, rng_.Below(3));
            SetOwnerParamFlag1(row, rng_.Percent(30));
            SetOwnerParamFlag2(row, rng_.Percent(70));
        }
    }

    // A dictionary word that may stand first in any horse's name.
    uint32_t CrownWord() {
        uint32_t words = GetDictionaryWordCount();
        for (int attempt = 0; attempt < 500; ++attempt) {
            uint32_t w = rng_.Below(words);
            if (GetWordAttrBit8(w) || GetWordAttrBit9(w) || GetWordAttrBit2(w) || GetWordAttrBit3(w)) continue;
            if (GetWordAttrBit4(w) || GetWordAttrBit5(w) || GetWordAttrBit6(w) || GetWordAttrBit7(w)) continue;
            if (GetWordAttrKind(w) == 2) continue;
            if (crownWords_.insert(w).second) return w;
        }
        return kInvalidWordId;
    }

    // ---- Special persons and secretaries ----------------------------------------------------------

    void MakeSpecialPeople() {
        for (uint32_t i = 0; i < kSpecialPersonCount && i < s_.specialPersons.size(); ++i) {
            const WorldPerson& p = s_.specialPersons[i];
            SetSpecialPersonFamilyName(i, p.family.c_str());
            SetSpecialPersonGivenName(i, p.given.c_str());
            SetSpecialPersonReading(i, p.reading.c_str());
            SetSpecialPersonFlag(i, p.female);
            SetSpecialPersonFace(i, p.picture);
            SetSpecialPersonAffinity(i, 0);
        }
        for (uint32_t i = 0; i < kSecretaryCount && i < s_.secretaries.size(); ++i) {
            const WorldPerson& p = s_.secretaries[i];
            SetSecretaryFamilyName(i, p.family.c_str());
            SetSecretaryGivenName(i, p.given.c_str());
            SetSecretaryFlag(i, p.female);
            SetSecretaryPictureValue(i, p.picture);
        }
    }

    // ---- The studbook -----------------------------------------------------------------------------

    // The country a horse of the region is bred in.
    uint32_t CountryOf(Region region) {
        static const uint32_t kEuropean[] = {2, 3, 4, 7, 8};
        if (region == kAmerica) return 1;
        if (region == kEurope) return kEuropean[rng_.Below(5)];
        return 0;
    }

    uint32_t RootOf(uint32_t line) const {
        uint32_t parent = GetSireLineParent(line);
        return parent < kSireLineNone ? parent : line;
    }

    uint32_t NewRegistryEntry(StudHorse& h) {
        uint32_t id = nextRegistry_++;
        SetRegistryNameWord(id, 0, h.name[0]);
        SetRegistryNameWord(id, 1, h.name[1]);
        SetRegistrySex(id, h.sex);
        SetRegistryLine(id, h.line);
        SetRegistrySire(id, h.sire);
        SetRegistryDam(id, h.dam);
        SetRegistryForeignName(id, h.country != 0);
        SetRegistrySignedFactor(id, rng_.Percent(8) ? (rng_.Percent(50) ? 0 : 2) : 1);
        if (h.quality >= 80) {
            // A strong horse hands on a mark or two of its own.
            void (*setters[6])(uint32_t, uint32_t) = {SetRegistryFactor1, SetRegistryFactor2, SetRegistryFactor3,
                                                      SetRegistryFactor4, SetRegistryFactor5, SetRegistryFactor6};
            uint32_t marks = 1 + rng_.Below(2);
            for (uint32_t m = 0; m < marks; ++m) setters[rng_.Below(6)](id, 1 + (h.quality >= 92 ? rng_.Below(2) : 0));
            SetRegistryFactorFlag(id, rng_.Percent(20));
            SetRegistryFactorsShown(id, 1);
        }
        h.registry = id;
        return id;
    }

    // Draws a parent of the sex born in [birth - oldest, birth - youngest], the better ones more
    // often. The lists are kept between calls: the stud book is drawn from for every horse in it.
    uint32_t DrawParent(uint32_t sex, int32_t birth, int32_t youngest, int32_t oldest, uint32_t power,
                        Region region) {
        std::vector<uint32_t>& candidates = parentCandidates_;
        std::vector<uint32_t>& weights = parentWeights_;
        candidates.clear();
        weights.clear();
        for (auto it = byYear_.lower_bound(birth - oldest); it != byYear_.end() && it->first <= birth - youngest; ++it) {
            for (uint32_t h : it->second) {
                const StudHorse& p = stud_[h];
                if (p.sex != sex) continue;
                uint32_t w = p.quality * (power > 1 ? p.quality : 1);
                // Breeding stays mostly within its own region.
                if (p.region != region) w /= 4;
                candidates.push_back(h);
                weights.push_back(w + 1);
            }
        }
        if (candidates.empty()) return static_cast<uint32_t>(stud_.size());
        return candidates[rng_.Weighted(weights)];
    }

    bool AddStudHorse(StudHorse h, std::string& error) {
        // Parents from the book, a line from the sire, a quality from both; the founders of the
        // lines come without parents.
        const bool founder = h.registry == kFounderMark;
        h.registry = kRegistryNone;
        if (!founder) {
            size_t sire = DrawParent(0, h.birth, 4, 22, 2, h.region);
            size_t dam = DrawParent(1, h.birth, 3, 18, 1, h.region);
            if (sire < stud_.size() && dam < stud_.size()) {
                const StudHorse& s = stud_[sire];
                const StudHorse& d = stud_[dam];
                h.sire = s.registry;
                h.dam = d.registry;
                h.line = s.line;
                // Foals take after their parents but drift back toward the middle; the sons that
                // went to stud were the better runners, the daughters kept for breeding are many.
                int32_t base = 60 + (static_cast<int32_t>(s.quality + d.quality) / 2 - 60) * 3 / 4;
                h.quality = static_cast<uint32_t>(
                    Clamp(base + (h.sex == 0 ? rng_.Range(-5, 20) : rng_.Range(-20, 10)), 25, 99));
            } else {
                h.line = h.sex == 0 ? rng_.Below(static_cast<uint32_t>(s_.rootLines.size())) : kSireLineNone;
            }
        }
        if (h.living) {
            h.country = CountryOf(h.region);
            if (h.region == kJapan && rng_.Percent(h.sex == 0 ? 30 : 12)) {
                h.country = CountryOf(rng_.Percent(50) ? kAmerica : kEurope);   // imported
            }
        } else {
            h.country = h.region == kJapan ? (rng_.Percent(80) ? 0 : CountryOf(kEurope)) : CountryOf(h.region);
        }
        // A great son may found a branch of his line, named after him. A few branches are kept for
        // young home stallions: founded so late, each is still its line's only stallion at the start.
        const uint32_t lateMax = static_cast<uint32_t>(s_.Value("history.late-sub-lines", 0));
        const uint32_t earlyMax = static_cast<uint32_t>(s_.Value("history.sub-lines", 26)) - lateMax;
        const bool great = h.sex == 0 && !founder && h.birth > s_.Value("history.first-year", -84) + 24;
        const bool late = great && h.living && h.region == kJapan && h.birth >= -9 && h.birth <= -5 &&
                          h.quality >= 80 && lateLines_ < lateMax;
        bool branch = false;
        if (late) {
            branch = rng_.Percent(50);
        } else {
            branch = great && h.quality >= 88 && subLines_ - lateLines_ < earlyMax && rng_.Percent(30);
        }
        uint32_t coat = rng_.Below(10);
        uint32_t limit = h.country == 0 ? 18 : 28;
        uint32_t codeMax = (founder || branch) ? kSireLineNameCodeMax : kWordCodeMax;
        if (!names_.Pick(rng_, h.sex, coat, h.country, h.quality > 70, limit, codeMax, h.name)) {
            error = "the name dictionary ran out of free names";
            return false;
        }
        bool named = founder;
        if (branch) {
            uint32_t line = FindFreeSireLine();
            if (line < kSireLineNone) {
                SetSireLineParent(line, RootOf(h.line));
                h.line = line;
                ++subLines_;
                lateLines_ += late ? 1 : 0;
                named = true;
            }
        }
        if (nextRegistry_ >= kRegistryNone) {
            error = "the studbook is full";
            return false;
        }
        NewRegistryEntry(h);
        if (named) {
            // The line takes its founder's name (SetSireLineName also marks the line as in use).
            std::string name = GetRegistryNameForm(h.registry, 0);
            if (h.line < s_.rootLines.size() && !s_.rootLines[h.line].name.empty()) name = s_.rootLines[h.line].name;
            if (!SetSireLineName(h.line, name.c_str())) {
                error = "a line name does not fit";
                return false;
            }
        }
        byYear_[h.birth].push_back(static_cast<uint32_t>(stud_.size()));
        stud_.push_back(h);
        return true;
    }

    bool MakeStudbook(std::string& error) {
        const int32_t first = s_.Value("history.first-year", -84);
        const uint32_t stallionsPerYear = static_cast<uint32_t>(s_.Value("history.stallions-per-year", 4));
        const uint32_t maresPerYear = static_cast<uint32_t>(s_.Value("history.mares-per-year", 16));
        // The founders of the lines and the first mares have no parents in the book.
        for (uint32_t root = 0; root < s_.rootLines.size(); ++root) {
            SetSireLineParent(root, root);   // a founder's line counts as its own parent line
            StudHorse h;
            h.birth = first + rng_.Range(0, 3);
            h.sex = 0;
            h.line = root;
            h.quality = static_cast<uint32_t>(rng_.Range(82, 98));
            h.region = root % 3 == 0 ? kAmerica : kEurope;
            h.registry = kFounderMark;
            if (!AddStudHorse(h, error)) return false;
        }
        for (uint32_t i = 0; i < maresPerYear * 4; ++i) {
            StudHorse h;
            h.birth = first + rng_.Range(-2, 3);
            h.sex = 1;
            h.quality = static_cast<uint32_t>(rng_.Range(50, 90));
            h.region = static_cast<Region>(rng_.Below(3));
            if (!AddStudHorseWithoutParents(h, error)) return false;
        }
        // The living breeding stock, by age.
        const uint32_t stallions[3] = {static_cast<uint32_t>(s_.Value("stallions.japan", 235)),
                                       static_cast<uint32_t>(s_.Value("stallions.america", 45)),
                                       static_cast<uint32_t>(s_.Value("stallions.europe", 45))};
        const uint32_t mares[3] = {static_cast<uint32_t>(s_.Value("broodmares.japan", 1180)),
                                   static_cast<uint32_t>(s_.Value("broodmares.america", 150)),
                                   static_cast<uint32_t>(s_.Value("broodmares.europe", 150))};
        // Mares go to stud from their three- to seven-year-old seasons, the most at three and four,
        // and stand until their year end at 23: the ages of a season's start fill up to eight and
        // are even from there.
        static const std::vector<uint32_t> kBroodmareAgeWeights = {1, 2, 3, 4, 4, 4, 4, 4, 4, 4,
                                                                   4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
        constexpr uint32_t kYoungestBroodmare = 4;
        std::map<int32_t, std::vector<StudHorse>> living;
        for (uint32_t r = 0; r < 3; ++r) {
            for (uint32_t i = 0; i < stallions[r]; ++i) {
                StudHorse h;
                h.sex = 0;
                h.living = true;
                h.region = static_cast<Region>(r);
                // A stallion stands until his year end at 30 and about as many colts go to stud each
                // year: every age of 4-30 as numerous.
                uint32_t age = 4 + rng_.Below(27);
                h.birth = -static_cast<int32_t>(age);
                living[h.birth].push_back(h);
            }
            // The ages are dealt in their exact shares rather than drawn: a region's mares in
            // breeding set its crop, and a crop a few foals larger than the rules keep would carry
            // the difference through the years.
            uint32_t weightSum = 0;
            for (uint32_t w : kBroodmareAgeWeights) weightSum += w;
            for (uint32_t i = 0; i < mares[r]; ++i) {
                StudHorse h;
                h.sex = 1;
                h.living = true;
                h.region = static_cast<Region>(r);
                const uint32_t point = (2 * i + 1) * weightSum / (2 * mares[r]);
                uint32_t age = kYoungestBroodmare, below = kBroodmareAgeWeights[0];
                while (below <= point) below += kBroodmareAgeWeights[++age - kYoungestBroodmare];
                h.birth = -static_cast<int32_t>(age);
                living[h.birth].push_back(h);
            }
        }
        // Year by year, the horses of the past and the living ones in birth order.
        for (int32_t year = first + 4; year <= -3; ++year) {
            if (year <= -5) {
                for (uint32_t i = 0; i < stallionsPerYear + maresPerYear; ++i) {
                    StudHorse h;
                    h.birth = year;
                    h.sex = i < stallionsPerYear ? 0 : 1;
                    h.region = static_cast<Region>(rng_.Percent(year < -50 ? 30 : 60) ? kJapan : 1 + rng_.Below(2));
                    if (!AddStudHorse(h, error)) return false;
                }
            }
            for (StudHorse& h : living[year]) {
                if (!AddStudHorse(h, error)) return false;
            }
        }
        return true;
    }

    bool AddStudHorseWithoutParents(StudHorse h, std::string& error) {
        h.sire = kRegistryNone;
        h.dam = kRegistryNone;
        h.country = CountryOf(h.region);
        uint32_t coat = rng_.Below(10);
        if (!names_.Pick(rng_, h.sex, coat, h.country, h.quality > 70, h.country == 0 ? 18 : 28, 0, h.name)) {
            error = "the name dictionary ran out of free names";
            return false;
        }
        NewRegistryEntry(h);
        byYear_[h.birth].push_back(static_cast<uint32_t>(stud_.size()));
        stud_.push_back(h);
        return true;
    }

    // ---- Ability records ----------------------------------------------------------------------------

    struct Looks {
        uint32_t coat = 0, face = 0, legs = 0;
    };

    Looks DrawLooks() {
        static const std::vector<uint32_t> kCoatWeights = {34, 15, 24, 5, 8, 4, 3, 3, 2, 1};
        Looks l;
        l.coat = static_cast<uint32_t>(rng_.Weighted(kCoatWeights));
        l.face = rng_.Percent(40) ? 0 : 1 + rng_.Below(20);
        for (uint32_t leg = 0; leg < 4; ++leg) l.legs |= rng_.Percent(25) ? 1u << leg : 0;
        return l;
    }

    uint32_t NewAbility(uint32_t speed, uint32_t ranch, uint32_t country, Region region, const Looks& looks) {
        if (nextAbility_ >= kAbilityCount) return kAbilityNone;
        uint32_t id = nextAbility_++;
        SetAbilitySpeed(id, std::max<uint32_t>(1, std::min<uint32_t>(speed, 100)));
        // Stamina, and so the preferred distance, leans to the short side: milers and sprinters
        // are more numerous than stayers, as the calendar's races are.
        const int32_t staminaA = rng_.Range(15, 100), staminaB = rng_.Range(15, 100);
        SetAbilityStamina(id, static_cast<uint32_t>(std::min(staminaA, staminaB)));
        SetAbilityTemper1(id, rng_.Below(4));
        SetAbilityHealth1(id, rng_.Below(4));
        SetAbilityFlexibility1(id, rng_.Below(4));
        SetAbilityFlexibility2(id, rng_.Below(4));
        SetAbilityGuts1(id, rng_.Below(4));
        SetAbilityTemper2(id, rng_.Below(4));
        SetAbilityHealth2(id, rng_.Below(4));
        SetAbilityGuts2(id, rng_.Below(4));
        RecomputeAbilityDistance(id);
        uint32_t surface = region == kAmerica ? (rng_.Percent(70) ? 2 : 1) : (rng_.Percent(50) ? 0 : rng_.Percent(50) ? 1 : 2);
        SetAbilitySurface(id, surface);
        SetAbilityRanch(id, ranch);
        SetAbilityCoatColour(id, looks.coat);
        SetAbilityCountry(id, country);
        SetAbilityFaceMark(id, looks.face);
        for (uint32_t leg = 0; leg < 4; ++leg) SetAbilityLegMark(id, leg, (looks.legs >> leg) & 1);
        SetAbilityGrowthType(id, rng_.Below(4));
        SetAbilityGrowthPersistence(id, rng_.Below(4));
        SetAbilityExtraFlag(id, rng_.Percent(5));
        return id;
    }

    // A home-bred horse's surface and stamina as the year end's foals get theirs: the parents'
    // values weighted by a draw for each (rounded down), the surface raised a step now and then,
    // the stamina trimmed by the dam's ranch and spread by a few draws. A surface or stamina drawn
    // for the horse alone would keep the start's dirt horses and stayers at the stud's share, which
    // the home-bred crops of the later years never come near.
    void InheritFromParents(uint32_t ability, uint32_t sireAbility, uint32_t damAbility) {
        const uint32_t sw = 1 + rng_.Below(2), dw = 1 + rng_.Below(2);
        uint32_t surface = (GetAbilitySurface(sireAbility) * sw + GetAbilitySurface(damAbility) * dw) / (sw + dw);
        if (rng_.Percent(10)) ++surface;
        SetAbilitySurface(ability, std::min<uint32_t>(surface, 2));
        int32_t stamina =
            static_cast<int32_t>((GetAbilityStamina(sireAbility) * sw + GetAbilityStamina(damAbility) * dw) / (sw + dw));
        // Drawn in this order: the two steps up, then the step down.
        const int32_t up1 = rng_.Range(0, 2), up2 = rng_.Range(0, 2), down = rng_.Range(0, 2);
        stamina = stamina * 19 / 20 + 5 * (up1 + up2 - down);
        SetAbilityStamina(ability, static_cast<uint32_t>(Clamp(stamina, 1, 100)));
        RecomputeAbilityDistance(ability);
    }

    // ---- Stallions and broodmares --------------------------------------------------------------------

    uint32_t StallionRanch(Region region) {
        if (region == kAmerica) return kAmericanRanches[rng_.Below(3)];
        if (region == kEurope) return kEuropeanRanches[rng_.Below(3)];
        return rng_.Percent(75) ? kFirstStation + rng_.Below(kStationCount) : rng_.Below(kBreederRanches);
    }

    uint32_t MareRanch(Region region) {
        if (region == kAmerica) return kAmericanRanches[rng_.Below(3)];
        if (region == kEurope) return kEuropeanRanches[rng_.Below(3)];
        // At home a mare stands at a breeder's farm, each farm taking mares by its places; the light
        // owners' farms hold none, as no year end sends a mare there.
        std::vector<uint32_t> places;
        for (uint32_t r = 0; r < kBreederRanches; ++r) places.push_back(BroodmarePlacesOfStage(GetRanchFacilityA(r)));
        return static_cast<uint32_t>(rng_.Weighted(places));
    }

    // The most foals or yearlings a region's start holds: a circuit's crop as its year ends keep it
    // (a larger one would bring seven-year-old fillies, more mares to stud and a larger crop
    // again); at home no more than the draws give.
    uint32_t CropOf(Region region) const {
        return region == kJapan ? UINT32_MAX : static_cast<uint32_t>(s_.Value("circuits.crop", 250));
    }

    // Up to four graded races a horse of the region won, in the order of their race codes.
    std::vector<uint32_t> DrawWins(Region region, uint32_t count) {
        std::vector<uint32_t> wins;
        const std::vector<uint32_t>& pool = region == kJapan ? races_.homeGraded : races_.awayGraded;
        if (pool.empty()) return wins;
        for (uint32_t i = 0; i < count && wins.size() < 4; ++i) {
            uint32_t race = rng_.Pick(pool);
            if (std::find(wins.begin(), wins.end(), race) == wins.end()) wins.push_back(race);
        }
        std::stable_sort(wins.begin(), wins.end(),
                         [](uint32_t a, uint32_t b) { return GetRaceSlotCodeOf(a) < GetRaceSlotCodeOf(b); });
        return wins;
    }

    void MakeStallions() {
        uint32_t id = 0;
        for (uint32_t region = 0; region < 3; ++region) {
            for (size_t i = 0; i < stud_.size(); ++i) {
                StudHorse& h = stud_[i];
                if (!h.living || h.sex != 0 || h.region != region || id >= kStallionNone) continue;
                Stock st;
                st.id = id++;
                st.stud = static_cast<uint32_t>(i);
                st.region = h.region;
                st.age = static_cast<uint32_t>(-h.birth);
                st.retireAge = static_cast<uint32_t>(rng_.Range(4, std::min<int32_t>(6, static_cast<int32_t>(st.age))));
                st.ranch = StallionRanch(h.region);
                h.stockId = st.id;
                uint32_t s = st.id;
                SetStallionAbilityId(s, NewAbility(h.quality, st.ranch, h.country, h.region, DrawLooks()));
                SetStallionRegistryId(s, h.registry);
                SetStallionAge(s, st.age);
                uint32_t studYears = st.age - st.retireAge;
                if (st.age >= kStallionPensionAge) {
                    st.active = false;
                    SetStallionState(s, 1);
                    SetStallionStudYears(s, 0);
                    SetStallionYearsAtRanch(s, 0);
                } else {
                    SetStallionStudYears(s, std::min<uint32_t>(studYears, 31));
                    SetStallionYearsAtRanch(s, rng_.Percent(85) ? studYears : rng_.Below(studYears + 1));
                }
                uint32_t fee = static_cast<uint32_t>(Clamp((static_cast<int32_t>(h.quality) - 45) * 2 / 3, 1, 60));
                if (st.region != kJapan) fee = std::max<uint32_t>(1, fee / 2);
                SetStallionFeeField(s, st.active ? fee : 0);
                SetStallionPopularity(s, static_cast<uint32_t>(Clamp(static_cast<int32_t>(h.quality) - 20 + rng_.Range(-10, 10), 0, 100)));
                SetStallionPictureIndex(s, rng_.PictureIndex());
                SetStallionPictureVariant1(s, rng_.Below(3));
                SetStallionPictureVariant2(s, rng_.Below(3));
                uint32_t starts = static_cast<uint32_t>(rng_.Range(6, 30));
                uint32_t wins = std::min(starts, starts * (h.quality - 20) / 120 + 1);
                uint32_t big = h.quality >= 85 ? rng_.Below(wins / 3 + 1) : 0;
                SetStallionStarts(s, starts);
                SetStallionWins(s, wins);
                SetStallionBigWins(s, big);
                std::vector<uint32_t> won = DrawWins(h.country == 0 ? kJapan : (h.country == 1 ? kAmerica : kEurope),
                                                     h.quality >= 75 ? 1 + big + rng_.Below(2) : 0);
                for (uint32_t k = 0; k < won.size(); ++k) SetStallionMainWin(s, k, won[k]);
                SetStallionComment(s, 0xFFFF);
                ClearStallionRankHistory(s);
                stallions_.push_back(st);
            }
        }
    }

    void MakeBroodmares() {
        uint32_t id = 0;
        const uint32_t inFoal = static_cast<uint32_t>(s_.Value("in-foal.percent", 78));
        uint32_t expecting[3] = {};   // mares in foal by region
        for (uint32_t region = 0; region < 3; ++region) {
            for (size_t i = 0; i < stud_.size(); ++i) {
                StudHorse& h = stud_[i];
                if (!h.living || h.sex != 1 || h.region != region || id >= kBroodmareNone) continue;
                Stock st;
                st.id = id++;
                st.stud = static_cast<uint32_t>(i);
                st.region = h.region;
                st.age = static_cast<uint32_t>(-h.birth);
                st.retireAge = static_cast<uint32_t>(rng_.Range(3, std::min<int32_t>(5, static_cast<int32_t>(st.age))));
                st.ranch = MareRanch(h.region);
                st.active = st.age <= kLastBreedingAge;
                h.stockId = st.id;
                uint32_t m = st.id;
                SetBroodmareAbilityId(m, NewAbility(h.quality, st.ranch, h.country, h.region, DrawLooks()));
                SetBroodmareRegistryId(m, h.registry);
                SetBroodmareAge(m, st.age);
                uint32_t years = st.active ? st.age - st.retireAge : 0;
                SetBroodmareBreedingYears(m, years);
                SetBroodmareYearsAtRanch(m, rng_.Percent(85) ? years : rng_.Below(years + 1));
                SetBroodmareBreedingState(m, st.active ? 0 : 2);
                int32_t q = static_cast<int32_t>(h.quality);
                uint32_t value = static_cast<uint32_t>(Clamp(q <= 75 ? (q - 30) / 2 : (q - 50) * 2, 1, 999));
                if (!st.active) value = std::max<uint32_t>(1, value / 4);
                SetBroodmareValueCode(m, value);
                SetBroodmarePopularity(m, static_cast<uint32_t>(Clamp(static_cast<int32_t>(h.quality) / 2 + rng_.Range(-10, 10), 0, 100)));
                SetBroodmarePictureIndex(m, rng_.PictureIndex());
                SetBroodmarePictureVariant1(m, rng_.Below(3));
                SetBroodmarePictureVariant2(m, rng_.Below(3));
                uint32_t starts = static_cast<uint32_t>(rng_.Range(3, 25));
                uint32_t wins = std::min(starts, starts * (h.quality > 25 ? h.quality - 25 : 0) / 150);
                SetBroodmareStarts(m, starts);
                SetBroodmareWins(m, wins);
                SetBroodmareMajorWins(m, h.quality >= 85 ? rng_.Below(3) : 0);
                if (h.quality >= 78) {
                    std::vector<uint32_t> won = DrawWins(h.country == 0 ? kJapan : (h.country == 1 ? kAmerica : kEurope), 1);
                    if (!won.empty()) SetBroodmareBestRace(m, won[0]);
                }
                SetBroodmareReservedByte(m, 255);
                // Covered last season: most breeding mares are in foal to a stallion of their region.
                if (st.active && years > 0) {
                    uint32_t mate = DrawSire(st.region, 0);
                    if (mate < kStallionNone && rng_.Percent(inFoal + 10)) {
                        SetBroodmareMate(m, mate);
                        const bool inFoalNow = rng_.Percent(inFoal) && expecting[st.region] < CropOf(st.region);
                        expecting[st.region] += inFoalNow ? 1 : 0;
                        SetBroodmarePregnancy(m, inFoalNow ? 1 : 2);
                    }
                }
                mares_.push_back(st);
            }
        }
    }

    // A stallion of the region that stood at stud when a foal of `birth` was conceived (year
    // birth - 1), the better ones more often; 450 when there is none.
    uint32_t DrawSire(Region region, int32_t birth) {
        std::vector<uint32_t> candidates, weights;
        for (const Stock& st : stallions_) {
            if (st.region != region) continue;
            const StudHorse& h = stud_[st.stud];
            // At stud in year birth - 1: retired from racing by then, and still active now when the
            // foal is this year's.
            int32_t ageThen = static_cast<int32_t>(st.age) + (birth - 1);
            if (ageThen < static_cast<int32_t>(st.retireAge)) continue;
            if (birth >= -1 && !st.active) continue;
            candidates.push_back(st.id);
            weights.push_back(h.quality * h.quality / 10 + 1);
        }
        if (candidates.empty()) return kStallionNone;
        return candidates[rng_.Weighted(weights)];
    }

    // A mare of the region that was in breeding when a foal of `birth` came (she was between her
    // retirement and 15 then) and has no other foal of that year; kBroodmareNone when none.
    uint32_t DrawDam(Region region, int32_t birth) {
        std::vector<uint32_t> candidates;
        for (const Stock& st : mares_) {
            if (st.region != region) continue;
            int32_t ageThen = static_cast<int32_t>(st.age) + birth - 1;
            if (ageThen < static_cast<int32_t>(st.retireAge) || ageThen > 15) continue;
            if (st.foalYears.count(birth)) continue;
            candidates.push_back(st.id);
        }
        return candidates.empty() ? kBroodmareNone : rng_.Pick(candidates);
    }

    Stock* MareStock(uint32_t id) { return id < mares_.size() ? &mares_[id] : nullptr; }
    Stock* StallionStock(uint32_t id) { return id < stallions_.size() ? &stallions_[id] : nullptr; }

    // ---- Racehorses ------------------------------------------------------------------------------------

    std::vector<uint32_t> AgeSpread(const char* key, uint32_t total) {
        std::vector<int32_t> shares = {20, 20, 20, 17, 13, 10};
        auto it = s_.values.find(key);
        if (it != s_.values.end() && it->second.size() == 6) shares = it->second;
        int32_t sum = 0;
        for (int32_t v : shares) sum += v;
        std::vector<uint32_t> ages;
        for (uint32_t age = 2; age <= 7; ++age) {
            uint32_t n = sum > 0 ? total * static_cast<uint32_t>(shares[age - 2]) / static_cast<uint32_t>(sum) : 0;
            for (uint32_t i = 0; i < n; ++i) ages.push_back(age);
        }
        while (ages.size() < total) ages.push_back(2);
        return ages;
    }

    // The career a racehorse of this speed and age has run before the first week of the game: the
    // seasons of ages 2 to age - 1 (a January three-year-old has run only its two-year-old
    // season, which a share of every crop never started). Each start is run in the class the
    // horse's wins have lifted it to, winning more often the more its speed rises above the
    // class, and a win adds the class earnings the game's own rule gives for a win in that class.
    struct Career {
        uint32_t turf[4] = {0, 0, 0, 0}, dirt[4] = {0, 0, 0, 0};
        uint32_t starts = 0, wins = 0, classEarnings = 0, totalEarnings = 0, gradeOne = 0, graded = 0, popularity = 0;
    };

    // The class a start of the career is run in: 0 maiden, 1 500万下, 2 1000万下, 3 1600万下, 4 open,
    // as the game's class rules place a winner: a two-year-old and a three-year-old in spring
    // with more than 500 stand in the open class, a three-year-old later by the three-year-olds'
    // limits (500, 1000, 1600), an older horse by 1000, 2000 and 3200.
    static uint32_t CareerTier(uint32_t wins, uint32_t earnings, uint32_t season, bool spring) {
        if (wins == 0) return 0;
        if (season == 2 || (season == 3 && spring)) return earnings <= 500 ? 1 : 4;
        if (season == 3) return earnings <= 500 ? 1 : earnings <= 1000 ? 2 : earnings <= 1600 ? 3 : 4;
        return earnings <= 1000 ? 1 : earnings <= 2000 ? 2 : earnings <= 3200 ? 3 : 4;
    }

    Career RunCareer(uint32_t speed, uint32_t age, uint32_t surface, uint32_t debutPercent) {
        // Above the bar of its class a horse wins 1.5 % more of its starts for every point of
        // speed (at most half); a win adds what the game's rule gives for a win in that class (a
        // maiden or 500万下 win 400, 1000万下 600, 1600万下 900, an open race 1200, a graded race
        // its prize's share). The open class's fast winners take some of the graded races, as
        // many as leave the start with the grade-one winners and rich horses the years keep.
        static const int32_t kClassBar[5] = {46, 50, 56, 60, 63};
        const uint32_t gradedShare = static_cast<uint32_t>(s_.Value("careers.graded-share", 100));
        const uint32_t gradeOneShare = static_cast<uint32_t>(s_.Value("careers.grade-one-share", 50));
        static const uint32_t kClassGain[5] = {400, 400, 600, 900, 1200};
        Career c;
        for (uint32_t season = 2; season < age; ++season) {
            uint32_t starts = 0;
            if (season == 2) {
                if (rng_.Percent(debutPercent)) starts = static_cast<uint32_t>(rng_.Range(1, 4));
            } else {
                starts = static_cast<uint32_t>(rng_.Range(4, 9));
            }
            for (uint32_t r = 0; r < starts; ++r) {
                const uint32_t tier = CareerTier(c.wins, c.classEarnings, season, r < starts / 2);
                const uint32_t winPercent =
                    static_cast<uint32_t>(Clamp((static_cast<int32_t>(speed) - kClassBar[tier]) * 3 / 2, 2, 50));
                const uint32_t roll = rng_.Below(100);
                const uint32_t place = roll < winPercent ? 0 : roll < winPercent * 2 ? 1 : roll < winPercent * 3 ? 2 : 3;
                const bool turf = surface == 0 || (surface == 1 && rng_.Percent(50));
                (turf ? c.turf : c.dirt)[place] = std::min<uint32_t>(255, (turf ? c.turf : c.dirt)[place] + 1);
                ++c.starts;
                if (place != 0) continue;
                ++c.wins;
                if (tier == 4 && speed >= 62 && rng_.Percent((speed - 50) * 5 * gradedShare / 100)) {
                    ++c.graded;
                    const bool gradeOne = speed >= 74 && rng_.Percent(gradeOneShare);
                    c.gradeOne += gradeOne ? 1 : 0;
                    c.classEarnings += gradeOne ? 5000 : static_cast<uint32_t>(rng_.Range(1900, 3000));
                } else {
                    c.classEarnings += kClassGain[tier];
                }
            }
        }
        c.totalEarnings = std::min<uint32_t>(999999, c.classEarnings * 2 + (c.starts - c.wins) * static_cast<uint32_t>(rng_.Range(80, 200)));
        c.classEarnings = std::min<uint32_t>(c.classEarnings, 999999);
        c.popularity = static_cast<uint32_t>(Clamp(static_cast<int32_t>(c.wins * 5 + c.graded * 10 + c.gradeOne * 20), 0, 100));
        return c;
    }

    uint32_t OwnerFor(Region region, uint32_t birthRanch) {
        if (region == kAmerica) return kFirstAmericanOwner + rng_.Below(kFirstEuropeanOwner - kFirstAmericanOwner);
        if (region == kEurope) return kFirstEuropeanOwner + rng_.Below(kFirstHongKongOwner - kFirstEuropeanOwner);
        uint32_t breeder = FindRanchOwner(birthRanch);
        if (breeder < kOwnerCount && rng_.Percent(40)) return breeder;
        return rng_.Percent(60) ? rng_.Below(kComputerOwners)
                                : kFirstLightDomesticOwner + rng_.Below(kLastLightDomesticOwner - kFirstLightDomesticOwner + 1);
    }

    // The owner of a home racehorse with a detailed record: a main owner, as the young horses'
    // distributions and sales place every home crop. A filly goes to stud at her owner's farm, so
    // a light owner's or a circuit owner's would take her where no later filly follows.
    uint32_t MainOwnerFor(uint32_t birthRanch) {
        const uint32_t breeder = FindRanchOwner(birthRanch);
        if (breeder < kComputerOwners && rng_.Percent(40)) return breeder;
        return rng_.Below(kComputerOwners);
    }

    uint32_t TrainerFor(uint32_t owner, const std::vector<uint32_t>& fallback) {
        uint32_t t = GetOwnerTrainer(owner, rng_.Below(2));
        if (t < kTrainerCount && rng_.Percent(80)) return t;
        return fallback.empty() ? kTrainerCount : rng_.Pick(fallback);
    }

    // One of the owner's two trainers when it stands at the centre, else one of the centre's.
    uint32_t TrainerAtCentre(uint32_t owner, uint32_t centre, const std::vector<uint32_t>& trainers) {
        const uint32_t t = GetOwnerTrainer(owner, rng_.Below(2));
        if (t < kTrainerCount && GetTrainerStableLocation(t) == centre && rng_.Percent(80)) return t;
        std::vector<uint32_t> atCentre;
        for (uint32_t c : trainers) {
            if (GetTrainerStableLocation(c) == centre) atCentre.push_back(c);
        }
        return atCentre.empty() ? kTrainerCount : rng_.Pick(atCentre);
    }

    // A regular jockey for a horse of the trainer's centre, or none.
    uint32_t JockeyFor(uint32_t first, uint32_t last, uint32_t location, bool byLocation) {
        if (!rng_.Percent(55)) return kJockeyCount;
        for (int attempt = 0; attempt < 50; ++attempt) {
            uint32_t j = first + rng_.Below(last - first + 1);
            if ((!byLocation || GetJockeyAffiliation(j) == location) && !IsJockeyInactive(j)) return j;
        }
        return kJockeyCount;
    }

    // Fills the fields every racehorse has, detailed or light.
    void FillRacehorse(uint32_t id, uint32_t age, uint32_t sex, uint32_t sire, uint32_t birthRanch,
                       uint32_t owner, uint32_t trainer, uint32_t jockey, const Career& c, const uint16_t* name) {
        SetHorseSire(id, sire);
        SetHorseSex(id, sex);
        SetHorseBirthRanch(id, birthRanch);
        SetHorseAgeCode(id, age - 2);
        SetHorseNameWord(id, 0, name[0]);
        SetHorseNameWord(id, 1, name[1]);
        SetHorseOwner(id, owner);
        SetHorseTrainer(id, trainer);
        SetHorseJockey(id, jockey);
        for (uint32_t i = 0; i < 4; ++i) {
            SetHorseTurfPlacings(id, i, c.turf[i]);
            SetHorseDirtPlacings(id, i, c.dirt[i]);
        }
        SetHorseMajorWins(id, c.gradeOne);
        SetHorseTopWins(id, c.gradeOne > 0 && rng_.Percent(10) ? 1 : 0);
        // Graded wins at the home meetings count in level 2; the circuit horses abroad keep theirs
        // in level 1, which only their detailed records have.
        uint32_t level = c.gradeOne > 0 ? 3 : c.graded > 0 ? 1 + rng_.Below(2) : 0;
        bool circuit = id >= kRacehorseOverseasFirst && id < kRacehorseLightFirst;
        SetHorseGradeWinLevel1(id, circuit ? level : 0);
        SetHorseGradeWinLevel2(id, circuit ? 0 : level);
        SetHorseClassEarnings(id, c.classEarnings);
        SetHorseTotalEarnings(id, c.totalEarnings);
        SetHorseFlag3(id, rng_.Percent(10));
        SetHorseFlag4(id, rng_.Percent(10));
        // The class a horse of its career stands in on the first week of the year: unraced, a
        // maiden, or what the game's own class rules make of a winner's earnings. The horses of
        // the circuits and the regional tracks are open-class horses, as the game makes every
        // horse of those ranges.
        const bool home = IsDomesticId(id);
        if (home) {
            SetHorseClass(id, c.starts == 0 ? 0 : c.wins == 0 ? 2 : 3);
            UpdateHorseClass(id);
        } else {
            SetHorseClass(id, 6);
        }
    }

    bool MakeRacehorses(std::string& error) {
        const struct {
            Region region;
            const char* count;
            uint32_t first, end;
        } groups[] = {{kJapan, "racehorses.japan", 0, kRacehorseOverseasFirst},
                      {kAmerica, "racehorses.america", kRacehorseOverseasFirst, kRacehorseSecondOverseasFirst},
                      {kEurope, "racehorses.europe", kRacehorseSecondOverseasFirst, kRacehorseLightFirst}};
        const uint32_t debutAtTwo = static_cast<uint32_t>(s_.Value("careers.debut-at-two", 62));
        for (const auto& g : groups) {
            uint32_t total = std::min<uint32_t>(static_cast<uint32_t>(s_.Value(g.count, 0)), g.end - g.first);
            std::vector<uint32_t> ages = AgeSpread(g.region == kJapan ? "ages.detailed" : "ages.visitors", total);
            std::vector<uint32_t> trainers;
            for (uint32_t t = 0; t < kTrainerCount; ++t) {
                uint32_t loc = GetTrainerStableLocation(t);
                if (g.region == kJapan ? loc <= 1 && t < kFirstRegionalTrainer
                                       : (g.region == kAmerica ? (t >= 200 && t <= 202) : (t >= 203 && t <= 205))) {
                    trainers.push_back(t);
                }
            }
            for (uint32_t n = 0; n < total; ++n) {
                uint32_t id = g.first + n;
                uint32_t age = ages[n];
                int32_t birth = -static_cast<int32_t>(age);
                // A few horses of the home circuit were bred abroad.
                Region bred = g.region == kJapan && rng_.Percent(6) ? (rng_.Percent(50) ? kAmerica : kEurope) : g.region;
                uint32_t dam = DrawDam(bred, birth);
                uint32_t sire = DrawSire(bred, birth);
                if (dam >= kBroodmareNone || sire >= kStallionNone) {
                    bred = g.region;
                    dam = DrawDam(bred, birth);
                    sire = DrawSire(bred, birth);
                }
                if (dam >= kBroodmareNone || sire >= kStallionNone) continue;
                Stock& mare = mares_[dam];
                mare.foalYears.insert(birth);
                ++mare.produce;
                const StudHorse& sh = stud_[stallions_[sire].stud];
                const StudHorse& dh = stud_[mare.stud];
                uint32_t speed = static_cast<uint32_t>(Clamp(static_cast<int32_t>(sh.quality + dh.quality) / 2 + rng_.Range(-28, 14), 20, 100));
                // Colts and fillies in turn, as the game deals the sexes of a crop.
                uint32_t sex = n % 2;
                if (sex == 0 && age >= 4 && rng_.Percent(10)) sex = 2;
                uint32_t country = bred == kJapan ? 0 : CountryOf(bred);
                Looks looks = DrawLooks();
                uint32_t ability = NewAbility(speed, mare.ranch, country, bred, looks);
                if (ability >= kAbilityNone) {
                    error = "the ability table is full";
                    return false;
                }
                uint16_t name[2];
                uint32_t limit = g.region == kJapan ? 18 : 28;
                uint32_t owner = g.region == kJapan ? MainOwnerFor(mare.ranch) : OwnerFor(g.region, mare.ranch);
                if (!NameWithCrown(sex, looks.coat, country, speed > 70, limit, owner, name)) {
                    error = "the name dictionary ran out of free names";
                    return false;
                }
                // The home crops stand at the two training centres in turn, a colt and a filly at
                // each, as the yearly placement of the young horses shares them out.
                uint32_t trainer = g.region == kJapan ? TrainerAtCentre(owner, (n >> 1) & 1, trainers) : rng_.Pick(trainers);
                uint32_t location = trainer < kTrainerCount ? GetTrainerStableLocation(trainer) : 0;
                uint32_t jockey = g.region == kJapan ? JockeyFor(0, kJockeyDetailedCount - 1, location, true)
                                                     : (g.region == kAmerica ? JockeyFor(300, 329, 0, false) : JockeyFor(330, 359, 0, false));
                // The circuits' two-year-olds all get their first season's placings in June.
                if (g.region == kJapan) InheritFromParents(ability, GetStallionAbilityId(sire), GetBroodmareAbilityId(dam));
                Career c = RunCareer(speed, age, GetAbilitySurface(ability), g.region == kJapan ? debutAtTwo : 100);
                SetHorseAbilityId(id, ability);
                SetHorseDam(id, dam);
                FillRacehorse(id, age, sex, sire, mare.ranch, owner, trainer, jockey, c, name);
                // The detailed record's own fields.
                uint32_t base = static_cast<uint32_t>(rng_.Range(28, 62));
                SetHorseBaseWeightCode(id, base);
                SetHorseWeightCode(id, static_cast<uint32_t>(Clamp(static_cast<int32_t>(base) + rng_.Range(-8, 8), 0, 120)));
                SetHorseGrowthReserve(id, static_cast<uint32_t>(Clamp(100 - 22 * static_cast<int32_t>(age - 2) + rng_.Range(-20, 0), 0, 100)));
                SetHorseStrength(id, static_cast<uint32_t>(Clamp(age == 2 ? rng_.Range(25, 60) : rng_.Range(60, 100), 0, 100)));
                uint32_t cap = static_cast<uint32_t>(rng_.Range(50, 100));
                SetHorseFormCap(id, cap);
                SetHorseForm(id, cap * static_cast<uint32_t>(rng_.Range(40, 90)) / 100);
                SetHorseConditionCode(id, static_cast<uint32_t>(rng_.Range(10, 30)));
                SetHorseConditionState(id, 1);
                SetHorseFatigue(id, age >= 3 ? rng_.Below(30) : 0);
                SetHorsePopularity(id, c.popularity);
                SetHorseTraitCode(id, rng_.Below(3));
                SetHorseRunnerCodeA(id, rng_.Below(3));
                SetHorseRunnerCodeB(id, rng_.Below(3));
                SetHorseRunnerCodeC(id, rng_.Below(3));
                SetHorsePictureIndex(id, rng_.PictureIndex());
                SetHorsePictureVariant1(id, rng_.Below(3));
                SetHorsePictureVariant2(id, rng_.Below(3));
                // A horse enters its trainer's stable with its debut planned.
                SetHorseInTraining(id, c.starts > 0 ? 1 : 0);
                SetHorsePrice(id, std::min<uint32_t>(999900, speed * speed * 3 + rng_.Below(2000)));
                uint32_t breeder = FindRanchOwner(mare.ranch);
                SetHorseAcquisition(id, owner == breeder ? 1 : (bred != kJapan && g.region == kJapan ? 4 : 2 + rng_.Below(2)));
                if (c.gradeOne > 0 && g.region == kJapan && rng_.Percent(20)) SetHorseHasRacedAbroad(id, 1);
                NoteProgeny(sire, dam, id, c);
            }
        }
        return true;
    }

    // A name for a new racehorse; an owner who names his horses after his house puts his crown
    // word first.
    bool NameWithCrown(uint32_t sex, uint32_t coat, uint32_t country, bool strong, uint32_t limit, uint32_t owner,
                       uint16_t* name) {
        uint32_t crown = GetOwnerCrownNameWord(owner, 0);
        if (crown != kInvalidWordId && GetOwnerCrownNameUse(owner, 0) == 1 &&
            names_.PickWithFirst(rng_, crown, sex, coat, country, strong, limit, name)) {
            return true;
        }
        return names_.Pick(rng_, sex, coat, country, strong, limit, 0, name);
    }

    bool MakeLightRacehorses(std::string& error) {
        struct Group {
            uint32_t first, end;
            Region bred;
            uint32_t ownerFirst, ownerLast, trainerFirst, trainerLast, jockeyFirst, jockeyLast;
            uint32_t ranch;   // birth ranch, or 98 to use the dam's region
            uint32_t country;
        };
        const Group groups[] = {
            {kRacehorseLightFirst, kRacehorseOverseasLightFirst, kJapan, 0, 0, 0, 169, 0, 299, 98, 0},
            {kRacehorseOverseasLightFirst, 8700, kAmerica, kFirstAmericanOwner, kFirstEuropeanOwner - 1, kFirstAmericanTrainer, kFirstEuropeanTrainer - 1, 300, 329, 98, 1},
            {8700, 9300, kEurope, kFirstEuropeanOwner, kFirstHongKongOwner - 1, kFirstEuropeanTrainer, kFirstHongKongTrainer - 1, 330, 359, 98, 2},
            {9300, kRacehorseNeverAwayFirst, kEurope, kFirstHongKongOwner, kFirstOceaniaOwner - 1, kFirstHongKongTrainer, kFirstOceaniaTrainer - 1, 330, 359, kHongKongRanch, 5},
            {kRacehorseNeverAwayFirst, kRacehorseRegionalFirst, kEurope, kFirstOceaniaOwner, kFirstRegionalOwner - 1, kFirstOceaniaTrainer, kTrainerCount - 1, 360, 369, kOceaniaRanch, 6},
            {kRacehorseRegionalFirst, kRacehorseCount, kJapan, kFirstRegionalOwner, kOwnerCount - 1, kFirstRegionalTrainer, 199, 370, 399, 98, 0},
        };
        for (const Group& g : groups) {
            std::vector<uint32_t> ages = AgeSpread("ages.light", g.end - g.first);
            for (uint32_t id = g.first; id < g.end; ++id) {
                uint32_t index = id - kRacehorseLightFirst;
                uint32_t age = ages[id - g.first];
                int32_t birth = -static_cast<int32_t>(age);
                uint32_t sire = DrawSire(g.bred, birth);
                uint32_t sireQuality = sire < kStallionNone ? stud_[stallions_[sire].stud].quality : 60;
                uint32_t speed = static_cast<uint32_t>(Clamp(static_cast<int32_t>(sireQuality) / 2 + rng_.Range(5, 40) - (id >= kRacehorseRegionalFirst ? 15 : 0), 15, 95));
                uint32_t sex = rng_.Percent(50) ? 0 : 1;
                if (sex == 0 && age >= 4 && rng_.Percent(10)) sex = 2;
                uint32_t country = g.country == 2 ? CountryOf(kEurope) : g.country;
                uint32_t ranch = g.ranch;
                if (ranch == 98) {
                    ranch = g.bred == kAmerica ? kAmericanRanches[rng_.Below(3)]
                            : g.bred == kEurope ? kEuropeanRanches[rng_.Below(3)]
                                                : MareRanch(kJapan);
                }
                Looks looks = DrawLooks();
                uint32_t ability = NewAbility(speed, ranch, country, g.bred, looks);
                if (ability >= kAbilityNone) {
                    error = "the ability table is full";
                    return false;
                }
                uint32_t owner = g.first == kRacehorseLightFirst ? OwnerFor(kJapan, ranch) : g.ownerFirst + rng_.Below(g.ownerLast - g.ownerFirst + 1);
                uint16_t name[2];
                uint32_t limit = (id < kRacehorseOverseasLightFirst || id >= kRacehorseRegionalFirst) ? 18 : 28;
                if (!NameWithCrown(sex, looks.coat, country, speed > 70, limit, owner, name)) {
                    error = "the name dictionary ran out of free names";
                    return false;
                }
                uint16_t dam[2];
                if (!names_.Pick(rng_, 1, DrawLooks().coat, country, false, limit, 0, dam)) {
                    error = "the name dictionary ran out of free names";
                    return false;
                }
                uint32_t trainer = 0;
                if (g.first == kRacehorseLightFirst) {
                    std::vector<uint32_t> home;
                    trainer = TrainerFor(owner, home);
                    if (trainer >= kFirstRegionalTrainer) trainer = rng_.Below(kFirstRegionalTrainer);
                } else {
                    trainer = g.trainerFirst + rng_.Below(g.trainerLast - g.trainerFirst + 1);
                }
                uint32_t location = GetTrainerStableLocation(trainer);
                uint32_t jockey = g.first == kRacehorseLightFirst ? JockeyFor(0, 299, location, true) : JockeyFor(g.jockeyFirst, g.jockeyLast, 0, false);
                // The debut planning plans every light two-year-old that has not yet started, so
                // every light horse of three and more has run.
                Career c = RunCareer(speed, age, GetAbilitySurface(ability), 100);
                SetHorseAbilityId(id, ability);
                FillRacehorse(id, age, sex, sire, ranch, owner, trainer, jockey, c, name);
                SetHorse2DamNameWord(index, 0, dam[0]);
                SetHorse2DamNameWord(index, 1, dam[1]);
                SetHorse2WeightCode(index, static_cast<uint32_t>(rng_.Range(28, 62)));
                SetHorse2PictureIndex(index, rng_.PictureIndex());
                SetHorseGradeWinLevel3(id, c.gradeOne > 0 && rng_.Percent(20) ? 3 : 0);
                NoteProgeny(sire, kBroodmareNone, id, c);
            }
        }
        return true;
    }

    // Keeps what a horse's parents are credited with.
    void NoteProgeny(uint32_t sire, uint32_t dam, uint32_t horse, const Career& c) {
        if (Stock* s = StallionStock(sire)) {
            ++s->produce;
            progeny_[sire].push_back(horse);
        }
        if (Stock* m = MareStock(dam)) {
            uint32_t grade = c.gradeOne > 0 ? 3 : c.graded > 0 ? 2 : GetHorseClass(horse) == 6 ? 1 : 0;
            m->produceGrade = std::max(m->produceGrade, grade);
        }
    }

    // ---- Young horses ----------------------------------------------------------------------------------

    void MakeYoungHorses() {
        const uint32_t percent = static_cast<uint32_t>(s_.Value("yearlings.percent", 62));
        uint32_t id = 0;
        uint32_t yearlingsOfRegion[3] = {};   // colts and fillies in turn in each region
        for (Stock& mare : mares_) {
            if (id >= kYoungHorseNone) break;
            // A yearling was born last spring to a mare who was in breeding by then.
            if (!mare.active || mare.age < mare.retireAge + 2 || mare.foalYears.count(-1) || !rng_.Percent(percent)) continue;
            if (yearlingsOfRegion[mare.region] >= CropOf(mare.region)) continue;
            uint32_t sire = DrawSire(mare.region, -1);
            if (sire >= kStallionNone) continue;
            mare.foalYears.insert(-1);
            ++mare.produce;
            const StudHorse& sh = stud_[stallions_[sire].stud];
            const StudHorse& dh = stud_[mare.stud];
            uint32_t speed = static_cast<uint32_t>(Clamp(static_cast<int32_t>(sh.quality + dh.quality) / 2 + rng_.Range(-28, 14), 20, 100));
            uint32_t country = mare.region == kJapan ? 0 : CountryOf(mare.region);
            uint32_t ability = NewAbility(speed, mare.ranch, country, mare.region, DrawLooks());
            if (ability >= kAbilityNone) break;
            if (mare.region == kJapan) InheritFromParents(ability, GetStallionAbilityId(sire), GetBroodmareAbilityId(mare.id));
            ClearYoungHorse(id);
            SetYoungHorseAbilityId(id, ability);
            SetYoungHorseDam(id, mare.id);
            SetYoungHorseSire(id, sire);
            SetYoungHorseRanch(id, mare.ranch);
            SetYoungHorseAge(id, 1);
            SetYoungHorseSex(id, yearlingsOfRegion[mare.region]++ % 2);
            uint32_t breeder = FindRanchOwner(mare.ranch);
            uint32_t owner = kOwnerCount;
            uint32_t acquisition = 0;
            if (mare.region == kAmerica) {
                owner = breeder < kOwnerCount && rng_.Percent(30) ? breeder : kFirstAmericanOwner + rng_.Below(40);
            } else if (mare.region == kEurope) {
                owner = breeder < kOwnerCount && rng_.Percent(30) ? breeder : kFirstEuropeanOwner + rng_.Below(40);
            } else if (breeder < kOwnerCount && rng_.Percent(45)) {
                owner = breeder;
            } else if (rng_.Percent(60)) {
                owner = rng_.Below(kComputerOwners);   // a main owner, as the distributions place them
            } else {
                owner = rng_.Percent(50) ? kOwnerCount : kOwnerHolding;
            }
            if (owner < kOwnerCount && owner != kOwnerHolding) acquisition = owner == breeder ? 1 : 2 + rng_.Below(2);
            SetYoungHorseOwner(id, owner);
            SetYoungHorseAcquisition(id, acquisition);
            uint32_t value = std::max<uint32_t>(1, std::min<uint32_t>(999, speed * speed / 60));
            SetYoungHorseValueCode(id, value);
            SetYoungHorsePriceCode(id, std::min<uint32_t>(9999, value * static_cast<uint32_t>(rng_.Range(90, 130)) / 100));
            SetYoungHorsePopularity(id, static_cast<uint32_t>(Clamp(static_cast<int32_t>(sh.quality) / 2 + rng_.Range(-15, 15), 0, 100)));
            SetYoungHorseGrowthReserve(id, static_cast<uint32_t>(rng_.Range(60, 100)));
            SetYoungHorseStrength(id, static_cast<uint32_t>(rng_.Range(10, 45)));
            SetYoungHorseFormCap(id, static_cast<uint32_t>(rng_.Range(5, 30)));
            SetYoungHorseRunnerCodeA(id, rng_.Below(3));
            SetYoungHorseRunnerCodeB(id, rng_.Below(3));
            SetYoungHorseRunnerCodeC(id, rng_.Below(3));
            SetYoungHorseFlag3(id, rng_.Percent(10));
            SetYoungHorseFlag4(id, rng_.Percent(10));
            SetYoungHorsePictureIndex(id, rng_.PictureIndex());
            SetYoungHorsePictureVariant1(id, rng_.Below(3));
            SetYoungHorsePictureVariant2(id, rng_.Below(3));
            ++yearlings_[sire];
            ++id;
        }
    }

    // ---- What the breeding stock is credited with ----------------------------------------------------

    void FinishStallions() {
        std::map<uint32_t, uint32_t> sons;
        for (const Stock& st : stallions_) {
            if (!st.active) continue;
            uint32_t sireRegistry = stud_[st.stud].sire;
            for (const Stock& other : stallions_) {
                if (stud_[other.stud].registry == sireRegistry) ++sons[other.id];
            }
        }
        std::vector<uint32_t> ranking[3];
        for (const Stock& st : stallions_) {
            uint32_t s = st.id;
            uint32_t racing = 0, gradeOne = 0, graded = 0;
            uint64_t earnings = 0;
            std::vector<std::pair<uint32_t, uint32_t>> notable;   // (speed, horse)
            for (uint32_t horse : progeny_[s]) {
                if (!IsHorseRetired(horse)) ++racing;
                gradeOne += GetHorseMajorWins(horse);
                graded += GetHorseBestGradeLevel(horse) > 0 ? 1 + GetHorseMajorWins(horse) : 0;
                uint32_t age = GetHorseAge(horse);
                earnings += age > 2 ? GetHorseTotalEarnings(horse) / (age - 2) : 0;
                if (GetHorseBestGradeLevel(horse) > 0) notable.push_back({GetHorseSpeed(horse), horse});
            }
            SetStallionRacingProgeny(s, std::min<uint32_t>(racing, 255));
            SetStallionFoalsLastYear(s, std::min<uint32_t>(yearlings_[s], 255));
            SetStallionSonsAtStud(s, std::min<uint32_t>(sons[s], 255));
            // Past crops add to what the horses racing now have won.
            uint32_t studYears = GetStallionStudYears(s) + (st.active ? 0 : 5);
            SetStallionProgenyGradeOneWins(s, std::min<uint32_t>(999, gradeOne + studYears * stud_[st.stud].quality / 60 * rng_.Below(2)));
            SetStallionProgenyGradedWins(s, std::min<uint32_t>(999, GetStallionProgenyGradeOneWins(s) + graded + studYears * stud_[st.stud].quality / 25));
            SetStallionRankingEarnings(s, static_cast<uint32_t>(std::min<uint64_t>(earnings, 999999)));
            // Its best winners as notable progeny (needs the race data for the races they won).
            std::stable_sort(notable.begin(), notable.end(), [](auto& a, auto& b) { return a.first > b.first; });
            for (uint32_t k = 0; k < notable.size() && k < 4 && !races_.Empty(); ++k) {
                uint32_t horse = notable[k].second;
                bool home = !IsOverseasId(horse);
                const std::vector<uint32_t>& pool = home ? (GetHorseMajorWins(horse) > 0 && !races_.homeGradeOne.empty() ? races_.homeGradeOne : races_.homeGraded)
                                                         : (races_.awayGraded.empty() ? races_.homeGraded : races_.awayGraded);
                SetStallionNotableProgenyWord(s, k, 0, GetHorseNameWord(horse, 0));
                SetStallionNotableProgenyWord(s, k, 1, GetHorseNameWord(horse, 1));
                SetNotableProgenyRace(s, k, rng_.Pick(pool));
            }
            if (!notable.empty() && !races_.Empty()) SortNotableProgeny(s);
            // Ranked last season: pensioned stallions and those with three or more stud years.
            if (!st.active || GetStallionStudYears(s) >= 3) ranking[st.region].push_back(s);
        }
        for (auto& group : ranking) {
            std::stable_sort(group.begin(), group.end(), [](uint32_t a, uint32_t b) {
                return GetStallionRankingEarnings(a) > GetStallionRankingEarnings(b);
            });
            for (uint32_t place = 0; place < group.size(); ++place) {
                uint32_t s = group[place];
                uint32_t rank = place;
                while (rank > 0 && GetStallionRankingEarnings(group[rank - 1]) == GetStallionRankingEarnings(s)) --rank;
                uint32_t years = GetStallionStudYears(s) + (IsStallionRetired(s) ? 5 : 0);
                for (uint32_t year = 0; year < 5; ++year) {
                    uint32_t r = year == 0 ? rank : static_cast<uint32_t>(Clamp(static_cast<int32_t>(rank) + rng_.Range(-10, 10), 0, 254));
                    SetStallionRankHistory(s, year, years >= year + 3 ? r : 255);
                }
            }
        }
    }

    // What the stallion comments of the world remark on, drawn with a generator of its own so that
    // the rest of the world stays as it was: a few stallions at home come with fixed comments
    // (573-730), as stored records of famous stallions would, and a few first-season sires at home
    // without a notable win won one of the graded races, most of them abroad, that the first-season
    // comments name.
    void GiveCommentHighlights() {
        Rng pick(s_.seed ^ 0xC0113E47u);
        std::vector<uint32_t> home, firstSeason;
        for (const Stock& st : stallions_) {
            if (!st.active || st.region != kJapan) continue;
            home.push_back(st.id);
            if (GetStallionStudYears(st.id) == 0 && GetStallionMainWin(st.id, 0) >= kRaceCount) {
                firstSeason.push_back(st.id);
            }
        }
        std::vector<uint32_t> comments;
        for (uint32_t c = 573; c <= 730; ++c) comments.push_back(c);
        const uint32_t fixedCount = static_cast<uint32_t>(std::max<int32_t>(0, s_.Value("fixed-comments", 8)));
        for (uint32_t k = 0; k < fixedCount && !home.empty() && !comments.empty(); ++k) {
            const uint32_t s = pick.Below(static_cast<uint32_t>(home.size()));
            const uint32_t c = pick.Below(static_cast<uint32_t>(comments.size()));
            SetStallionComment(home[s], comments[c]);
            firstSeason.erase(std::remove(firstSeason.begin(), firstSeason.end(), home[s]), firstSeason.end());
            home.erase(home.begin() + s);
            comments.erase(comments.begin() + c);
        }
        if (races_.Empty()) return;
        std::vector<uint32_t> named;
        for (uint32_t race : {52u, 153u, 395u, 93u, 117u, 253u, 396u, 18u, 109u, 1316u}) {
            for (const std::vector<uint32_t>* pool : {&races_.homeGraded, &races_.awayGraded}) {
                if (std::find(pool->begin(), pool->end(), race) != pool->end()) named.push_back(race);
            }
        }
        const uint32_t winners = static_cast<uint32_t>(std::max<int32_t>(0, s_.Value("first-season-notable-wins", 2)));
        for (uint32_t k = 0; k < winners && !firstSeason.empty() && !named.empty(); ++k) {
            const uint32_t s = pick.Below(static_cast<uint32_t>(firstSeason.size()));
            SetStallionMainWin(firstSeason[s], 0, pick.Pick(named));
            firstSeason.erase(firstSeason.begin() + s);
        }
    }

    void FinishBroodmares() {
        for (const Stock& mare : mares_) {
            uint32_t m = mare.id;
            uint32_t years = mare.age > mare.retireAge ? mare.age - mare.retireAge : 0;
            uint32_t foals = std::max<uint32_t>(mare.produce, years * 7 / 10);
            SetBroodmareFoalCount(m, std::min<uint32_t>(foals, 15));
            SetBroodmareHasFoaled(m, foals > 0 ? 1 : 0);
            SetBroodmareProduceGrade(m, mare.produceGrade);
        }
    }

    void FinishRanches() {
        std::vector<uint64_t> prize(kRanchCount, 0);
        for (uint32_t id = 0; id < kRacehorseCount; ++id) {
            if (IsRacehorseSlotFree(id)) continue;
            uint32_t ranch = GetHorseBirthRanch(id);
            uint32_t age = GetHorseAge(id);
            if (ranch < kRanchCount && age > 2) prize[ranch] += GetHorseTotalEarnings(id) / (age - 2);
        }
        std::vector<uint32_t> ranked;
        for (uint32_t id = 0; id < kRanchDetailedCount; ++id) {
            if (IsRanchSlotFree(id)) continue;
            SetRanchLastYearPrize(id, static_cast<uint32_t>(std::min<uint64_t>(prize[id], 9999999)));
            if (GetRanchArea(id) <= 6 && (GetRanchSuffix(id) == 1 || GetRanchSuffix(id) == 2)) ranked.push_back(id);
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](uint32_t a, uint32_t b) { return GetRanchLastYearPrize(a) > GetRanchLastYearPrize(b); });
        for (uint32_t place = 0; place < ranked.size(); ++place) {
            for (uint32_t year = 0; year < 5; ++year) {
                uint32_t r = year == 0 ? place : static_cast<uint32_t>(Clamp(static_cast<int32_t>(place) + rng_.Range(-5, 5), 0, 47));
                SetRanchRankHistory(ranked[place], year, r);
            }
        }
    }

    // ---- Pedigree profiles of the great horses of the past ---------------------------------------------

    void MakeProfiles() {
        std::vector<uint32_t> past;
        for (uint32_t i = 0; i < stud_.size(); ++i) {
            if (!stud_[i].living) past.push_back(i);
        }
        std::stable_sort(past.begin(), past.end(), [&](uint32_t a, uint32_t b) { return stud_[a].quality > stud_[b].quality; });
        uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(past.size()),
                                            std::min<uint32_t>(static_cast<uint32_t>(s_.Value("history.profiles", 320)), kPedigreeProfileNone));
        for (uint32_t p = 0; p < count; ++p) {
            const StudHorse& h = stud_[past[p]];
            Looks looks = DrawLooks();
            SetProfileCoatColour(p, looks.coat);
            SetProfileFaceMark(p, looks.face);
            SetProfileCountry(p, h.country);
            for (uint32_t leg = 0; leg < 4; ++leg) SetProfileLegMark(p, leg, (looks.legs >> leg) & 1);
            SetProfilePictureVariant1(p, rng_.Below(3));
            SetProfilePictureVariant2(p, rng_.Below(3));
            uint32_t starts = static_cast<uint32_t>(rng_.Range(8, 30));
            uint32_t wins = std::min(starts, starts * (h.quality - 20) / 110 + 1);
            SetProfileStarts(p, starts);
            SetProfileWins(p, wins);
            SetProfileMajorWins(p, h.quality >= 85 ? rng_.Below(wins / 3 + 1) : 0);
            std::vector<uint32_t> won = DrawWins(h.country == 0 ? kJapan : (h.country == 1 ? kAmerica : kEurope), 1 + rng_.Below(4));
            for (uint32_t k = 0; k < won.size(); ++k) SetProfileMainWin(p, k, won[k]);
            SetPedigreeProfileFree(p, 0);
            SetRegistryProfileId(h.registry, p);
        }
    }

    // ---- The family charts -----------------------------------------------------------------------------

    void MakeTreeGrid() {
        // The males that belong on the charts: every stallion still in the table and his
        // ancestors in the male line.
        std::map<uint32_t, size_t> studOfRegistry;
        for (size_t i = 0; i < stud_.size(); ++i) studOfRegistry[stud_[i].registry] = i;
        std::set<size_t> shown;
        for (const Stock& st : stallions_) {
            size_t at = st.stud;
            while (at < stud_.size() && shown.insert(at).second) {
                auto it = studOfRegistry.find(stud_[at].sire);
                if (it == studOfRegistry.end() || stud_[it->second].sex != 0) break;
                at = it->second;
            }
        }
        std::map<size_t, std::vector<size_t>> sons;
        for (size_t i : shown) {
            auto it = studOfRegistry.find(stud_[i].sire);
            if (it != studOfRegistry.end() && shown.count(it->second)) sons[it->second].push_back(i);
        }
        for (auto& [sire, list] : sons) {
            std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) { return stud_[a].birth < stud_[b].birth; });
        }
        for (uint32_t root = 0; root < s_.rootLines.size(); ++root) {
            // The founder of the root line heads its family.
            size_t founder = stud_.size();
            for (size_t i = 0; i < stud_.size(); ++i) {
                if (stud_[i].line == root && stud_[i].sex == 0 && stud_[i].sire == kRegistryNone) {
                    founder = i;
                    break;
                }
            }
            if (founder >= stud_.size() || !shown.count(founder)) continue;
            const std::vector<uint32_t>& sheets = s_.rootLines[root].sheets;
            // Sheets shared by two founders' lines are filled one family after the other.
            std::vector<size_t> heads = {founder};
            if (sheets.size() > 1) heads = sons[founder];
            if (sheets.size() > 1) {
                // The founder stands at the head of the first sheet with his first sons; the
                // later sons' families go on to the next sheet, in column 0.
                std::vector<size_t> first, second;
                uint32_t rows = 0;
                for (size_t son : heads) {
                    uint32_t need = RowsOf(son, sons);
                    (rows + need <= kSireTreeRows && second.empty() ? first : second).push_back(son);
                    if (second.empty()) rows += need;
                }
                PlaceFamily(sheets[0], {founder}, sons, &first);
                if (!second.empty()) PlaceFamily(sheets[1], second, sons, nullptr);
                continue;
            }
            PlaceFamily(sheets[0], heads, sons, nullptr);
        }
    }

    uint32_t RowsOf(size_t horse, std::map<size_t, std::vector<size_t>>& sons) {
        auto it = sons.find(horse);
        if (it == sons.end() || it->second.empty()) return 1;
        uint32_t rows = 0;
        for (size_t son : it->second) rows += RowsOf(son, sons);
        return rows;
    }

    // Lays out families on a sheet: each horse right of its sire, his first son on his own row and
    // the later sons on rows below, joined by the connector shapes the chart draws. `onlySons`
    // limits the sons of the first head to that list.
    void PlaceFamily(uint32_t sheet, const std::vector<size_t>& heads, std::map<size_t, std::vector<size_t>>& sons,
                     const std::vector<size_t>* onlySons) {
        uint32_t& row = sheetNextRow_[sheet];
        for (size_t head : heads) {
            if (row >= kSireTreeRows) return;
            row = PlaceHorse(sheet, row, 0, head, sons, onlySons) + 1;
            onlySons = nullptr;
        }
    }

    // Places `horse` at (row, column) and its sons; returns the last row the family uses.
    uint32_t PlaceHorse(uint32_t sheet, uint32_t row, uint32_t column, size_t horse,
                        std::map<size_t, std::vector<size_t>>& sons, const std::vector<size_t>* onlySons) {
        const StudHorse& h = stud_[horse];
        if (row >= kSireTreeRows || column >= kSireTreeColumns) return row;
        SetSireTreeCellName(sheet, row, column, GetRegistryName(h.registry));
        bool atStud = h.living && h.stockId < kStallionNone && !IsStallionRetired(h.stockId);
        SetSireTreeCellIcon(sheet, row, column, atStud ? 2 : 3);
        std::vector<size_t> list = onlySons ? *onlySons : sons[horse];
        if (column + 1 >= kSireTreeColumns) list.clear();
        uint32_t last = row;
        std::vector<uint32_t> sonRows;
        for (size_t son : list) {
            uint32_t at = sonRows.empty() ? row : last + 1;
            if (at >= kSireTreeRows) break;
            sonRows.push_back(at);
            last = PlaceHorse(sheet, at, column + 1, son, sons, nullptr);
        }
        if (sonRows.empty()) return row;
        // Connectors in this horse's column: 1 one son, 5 more to come; 2 passing rows, 4 a middle
        // son, 3 the last son.
        SetSireTreeCellLink(sheet, row, column, sonRows.size() == 1 ? 1 : 5);
        for (size_t k = 1; k < sonRows.size(); ++k) {
            for (uint32_t r = sonRows[k - 1] + 1; r < sonRows[k]; ++r) SetSireTreeCellLink(sheet, r, column, 2);
            SetSireTreeCellLink(sheet, sonRows[k], column, k + 1 == sonRows.size() ? 3 : 4);
        }
        return last;
    }

    // ---- The races planned before the first week ------------------------------------------------------

    // Every racehorse that races this season holds its next race, as the game's own planners chose
    // it in the last months of the season before. The three-year-olds that have not started were
    // sent into training by the debut planning of September, October and November, each into a
    // newcomer race of this season's first weeks. Every other horse of three and more was planned by
    // the race choice when it had run its last race: the choice runs in week 50 of that season
    // with every horse a year younger, so that its first candidate week lies in the game's first
    // week or just after, and a horse of seven is still planned into its last season. The
    // two-year-olds are left to the debut planning and the light records to the weekly planners,
    // as the game leaves them. The game's generator draws the planners' chances from a seed of the
    // world's own.
    void PlanFirstRaces() {
        ScopedRandomSeed seed(s_.seed * 2654435761u + 0x504C414Eu);
        ClearStoredResults();
        ClearPlannedRunnerCounts();
        PlanLateDebuts();
        SetPeriodCounter(12);
        SetWeekCounter(2);
        for (uint32_t id = 0; id < kRacehorseLightFirst; ++id) {
            if (IsRacehorseSlotFree(id) || !IsHorseRacing(id) || GetHorseAge(id) < 3) continue;
            if (IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(id)))) continue;
            AsLastSeason(id, [id] { PlanNextRace(id, 0, 0); });
        }
        SetPeriodCounter(0);
        SetWeekCounter(0);
        // A horse for which last season's last weeks held nothing chooses in the first week, a
        // month, two or a season further on when the first weeks hold nothing either.
        for (uint32_t id = 0; id < kRacehorseLightFirst; ++id) {
            if (IsRacehorseSlotFree(id) || !IsHorseRacing(id) || GetHorseAge(id) < 3) continue;
            for (uint32_t weeks : {0u, 4u, 8u, 13u, 26u}) {
                if (IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(id)))) break;
                PlanNextRace(id, 1, weeks);
            }
        }
    }

    // Runs `plan` with the horse a year younger, as it was in the season before.
    template <typename Plan>
    static void AsLastSeason(uint32_t id, Plan&& plan) {
        const uint32_t age = GetHorseAge(id);
        SetHorseAgeCode(id, age - 3);
        plan();
        SetHorseAgeCode(id, age - 2);
    }

    // The debut planning of last season's last three month ends over the three-year-olds of the
    // home records that have not started: at each a share of the crop of each stable location by
    // the newcomer races of the planned weeks (the game's race list and quota), the best first and
    // sent into training in a shuffled order, and at November's every one left.
    void PlanLateDebuts() {
        struct MonthEnd {
            uint32_t month, period, week;   // the debut planning's month index, the last week
        };
        static const MonthEnd kMonthEnds[3] = {{7, 9, 2}, {8, 10, 3}, {9, 11, 3}};
        uint32_t crop[2] = {0, 0};
        std::vector<std::pair<uint32_t, uint32_t>> unraced;   // (key, horse), best first
        for (uint32_t id = 0; id < kRacehorseOverseasFirst; ++id) {
            if (IsRacehorseSlotFree(id) || GetHorseAge(id) != 3) continue;
            const uint32_t location = GetHorseStableLocation(id) == 0 ? 0 : 1;
            ++crop[location];
            const uint32_t key = (location == 0 ? 0x80000000u : 0x40000000u) + GetHorseStrength(id);
            if (GetHorseClass(id) == 0 && GetHorseInTraining(id) == 0) unraced.push_back({key, id});
        }
        std::stable_sort(unraced.begin(), unraced.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<uint16_t> report;
        for (const MonthEnd& end : kMonthEnds) {
            SetPeriodCounter(end.period);
            SetWeekCounter(end.week);
            const DebutRaceList races = BuildDebutRaceList(end.month);
            const uint32_t local = races.year[2] / 2;
            uint32_t quota[2] = {ComputeDebutQuota(races.planned[0], races.planned[2], crop[0], races.year[0] + local),
                                 ComputeDebutQuota(races.planned[1], races.planned[2], crop[1], races.year[1] + local)};
            std::vector<uint32_t> sent;
            for (const auto& [key, horse] : unraced) {
                const uint32_t location = key >= 0x80000000u ? 0 : 1;
                if (GetHorseInTraining(horse) != 0 || quota[location] == 0) continue;
                --quota[location];
                sent.push_back(horse);
            }
            ShuffleUint32(sent.data(), static_cast<uint32_t>(sent.size()), static_cast<uint32_t>(sent.size()));
            if (end.month == 9) {
                for (const auto& [key, horse] : unraced) {
                    const bool waiting = GetHorseInTraining(horse) == 0 && std::find(sent.begin(), sent.end(), horse) == sent.end();
                    if (waiting) sent.push_back(horse);
                }
            }
            for (uint32_t horse : sent) {
                const uint32_t location = GetHorseStableLocation(horse) == 0 ? 0 : 1;
                AsLastSeason(horse, [&] { PlanDebutRaceHome(horse, location, races, report); });
            }
        }
    }

    void CountWorld() {
        counts_.abilities = nextAbility_;
        counts_.registry = nextRegistry_;
        for (uint32_t id = 0; id < kRacehorseCount; ++id) {
            if (IsRacehorseSlotFree(id)) continue;
            (id < kRacehorseLightFirst ? counts_.racehorses : counts_.lightRacehorses)++;
        }
        for (uint32_t id = 0; id < kYoungHorseNone; ++id) counts_.youngHorses += IsYoungHorseSlotFree(id) ? 0 : 1;
        counts_.stallions = static_cast<uint32_t>(stallions_.size());
        counts_.broodmares = static_cast<uint32_t>(mares_.size());
        for (uint32_t id = 0; id < kPedigreeProfileNone; ++id) counts_.profiles += IsPedigreeProfileFree(id) ? 0 : 1;
        for (uint32_t line = 0; line < kSireLineNone; ++line) counts_.sireLines += IsSireLineFree(line) ? 0 : 1;
        for (uint32_t c = 0; c < kSireTreeCharts; ++c) {
            for (uint32_t r = 0; r < kSireTreeRows; ++r) {
                for (uint32_t col = 0; col < kSireTreeColumns; ++col) counts_.treeCells += GetSireTreeCellName(c, r, col)[0] ? 1 : 0;
            }
        }
    }

    static constexpr uint32_t kFounderMark = 0xFFFFFFFEu;

    const WorldSources& s_;
    WorldCounts& counts_;
    Rng rng_;
    PersonNamer persons_;
    HorseNamer names_;
    RaceLists races_;
    std::vector<uint32_t> portraits_;
    size_t portraitAt_ = 0;
    std::vector<uint32_t> trainerQuality_;
    std::map<uint32_t, uint32_t> lastYearWins_;
    std::set<uint32_t> crownWords_;
    std::vector<StudHorse> stud_;
    std::map<int32_t, std::vector<uint32_t>> byYear_;
    std::vector<uint32_t> parentCandidates_, parentWeights_;   // DrawParent's, reused
    uint32_t subLines_ = 0;
    uint32_t lateLines_ = 0;   // of subLines_, the branches of young home stallions
    uint32_t nextRegistry_ = 0;
    uint32_t nextAbility_ = 0;
    bool withRaces_ = false;
    std::vector<Stock> stallions_, mares_;
    std::map<uint32_t, std::vector<uint32_t>> progeny_;
    std::map<uint32_t, uint32_t> yearlings_;
    std::map<uint32_t, uint32_t> sheetNextRow_;
};

}  // namespace

// ---- The custom glyphs -------------------------------------------------------------------------------------

namespace {

// A 1-bit picture of size x size, rows top to bottom in whole bytes, the leftmost pixel in the
// high bit: the layout the glyph store takes.
class GlyphBits {
public:
    explicit GlyphBits(uint32_t size) : size_(size), rowBytes_((size + 7) / 8), bits_(rowBytes_ * size, 0) {}

    void Set(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= static_cast<int32_t>(size_) || y >= static_cast<int32_t>(size_)) return;
        bits_[static_cast<size_t>(y) * rowBytes_ + static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h) {
        for (int32_t j = 0; j < h; ++j) {
            for (int32_t i = 0; i < w; ++i) Set(x + i, y + j);
        }
    }
    // A line of the given thickness from (x0, y0) to (x1, y1).
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thick) {
        int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int32_t i = 0; i <= steps; ++i) {
            int32_t x = steps ? x0 + (x1 - x0) * i / steps : x0;
            int32_t y = steps ? y0 + (y1 - y0) * i / steps : y0;
            Fill(x, y, thick, 1);
        }
    }
    const std::vector<uint8_t>& Bytes() const { return bits_; }

private:
    uint32_t size_;
    uint32_t rowBytes_;
    std::vector<uint8_t> bits_;
};

// Digits of 5 x 7 (one digit in a circle) and 4 x 7 (two digits), one string of rows each.
const char* const kDigits5[10] = {
    ".###.#...##..###.#.###..##...#.###.", "..#...##....#....#....#....#...###.",
    ".###.#...#....#...#...#...#...#####", "#####...#...#.....#.....##...#.###.",
    "...#...##..#.#.#..#.#####...#....#.", "######....####.....#....##...#.###.",
    "..##..#...#....####.#...##...#.###.", "#####....#...#...#...#....#....#...",
    ".###.#...##...#.###.#...##...#.###.", ".###.#...##...#.####....#...#..##..",
};
const char* const kDigits4[10] = {
    ".##.#..##..##..##..##..#.##.", "..#..##...#...#...#...#..###", ".##.#..#...#..#..#..#...####",
    "###....#...#.##....#...####.", "..#..##.#.#.#.#.####..#...#.", "#####...###....#...##..#.##.",
    ".##.#...#...###.#..##..#.##.", "####...#..#...#..#...#...#..", ".##.#..##..#.##.#..##..#.##.",
    ".##.#..##..#.###...#...#.##.",
};

void DrawDigit(GlyphBits& g, const char* rows, int32_t width, int32_t x, int32_t y) {
    for (int32_t r = 0; r < 7; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (rows[r * width + c] == '#') g.Set(x + c, y + r);
        }
    }
}

void DrawCircle16(GlyphBits& g) {
    // The ring every circled mark of the set shares.
    static const char* const kRing[16] = {
        ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
        ".#............#.", "#..............#", "#..............#", "#..............#",
        "#..............#", "#..............#", "#..............#", ".#............#.",
        ".#............#.", "..#..........#..", "...##......##...", ".....######.....",
    };
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            if (kRing[y][x] == '#') g.Set(x, y);
        }
    }
}

std::vector<uint8_t> CircledNumber(uint32_t n) {
    GlyphBits g(16);
    DrawCircle16(g);
    if (n < 10) {
        DrawDigit(g, kDigits5[n], 5, 5, 4);
    } else {
        DrawDigit(g, kDigits4[n / 10], 4, 3, 4);
        DrawDigit(g, kDigits4[n % 10], 4, 9, 4);
    }
    return g.Bytes();
}

// Roman numerals Ⅰ, Ⅱ, Ⅲ and Ⅵ (kind 0-3) in a size x size cell: upright strokes between a top
// and a bottom bar.
std::vector<uint8_t> RomanNumeral(uint32_t kind, uint32_t size) {
    GlyphBits g(size);
    const int32_t s = static_cast<int32_t>(size);
    const int32_t thick = std::max(1, s / 8);
    const int32_t top = std::max(1, s / 8);
    const int32_t bottom = s - 1 - top;
    std::vector<int32_t> strokes;
    if (kind == 0) strokes = {s / 2 - thick / 2};
    if (kind == 1) strokes = {s / 3 - thick / 2, 2 * s / 3 - thick / 2};
    if (kind == 2) strokes = {s / 4 - thick / 2, s / 2 - thick / 2, 3 * s / 4 - thick / 2};
    if (kind == 3) {
        // Ⅵ: a V on the left, one stroke on the right.
        int32_t left = s / 8, right = 9 * s / 16, bottomX = (left + right) / 2;
        g.Line(left, top, bottomX, bottom, thick);
        g.Line(right, top, bottomX, bottom, thick);
        strokes = {13 * s / 16 - thick / 2};
    }
    for (int32_t x : strokes) g.Fill(x, top, thick, bottom - top + 1);
    int32_t from = (kind == 3 ? s / 8 : strokes.front()) - thick;
    int32_t to = strokes.back() + 2 * thick;
    g.Fill(from, top, to - from, std::max(1, thick / 2));
    g.Fill(from, bottom - std::max(1, thick / 2) + 1, to - from, std::max(1, thick / 2));
    return g.Bytes();
}

}  // namespace

bool BuildCustomGlyphFile(const WorldSources& sources, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    std::map<uint32_t, const WorldGlyph*> drawn;
    for (const WorldGlyph& g : sources.glyphs) drawn[g.code] = &g;
    // 39 glyphs of 16 x 16 for codes 30241-30279.
    for (uint32_t code = 30241; code <= 30279; ++code) {
        std::vector<uint8_t> bits;
        if (code <= 30260) {
            bits = CircledNumber(code - 30240);
        } else if (code <= 30264) {
            bits = RomanNumeral(code - 30261, 16);
        } else {
            auto it = drawn.find(code);
            if (it == drawn.end()) {
                error = "glyphs.txt has no glyph " + std::to_string(code);
                return false;
            }
            GlyphBits g(16);
            for (int32_t y = 0; y < 16; ++y) {
                for (int32_t x = 0; x < 16; ++x) {
                    if (it->second->rows[y][x] == '#') g.Set(x, y);
                }
            }
            bits = g.Bytes();
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    // The four Roman numerals again in 24, 32 and 12 pixels.
    for (uint32_t size : {24u, 32u, 12u}) {
        for (uint32_t kind = 0; kind < 4; ++kind) {
            std::vector<uint8_t> bits = RomanNumeral(kind, size);
            out.insert(out.end(), bits.begin(), bits.end());
        }
    }
    if (out.size() != 2144) {
        error = "the custom glyphs came to " + std::to_string(out.size()) + " bytes";
        return false;
    }
    return true;
}

// ---- Sources, world and files ------------------------------------------------------------------------------

bool ReadWorldSources(const std::string& folder, WorldSources& out, std::string& error) {
    fs::path dir(folder);
    out = WorldSources{};
    if (!ReadWorldValues(dir / "world.txt", out, error)) return false;
    Sections people, places;
    if (!ReadSections(dir / "people.txt", people, error) || !ReadSections(dir / "places.txt", places, error)) return false;
    if (!TakeTexts(people, "family-first", 2, out.familyFirst, error) ||
        !TakeTexts(people, "family-second", 2, out.familySecond, error) ||
        !TakeTexts(people, "male-given", 2, out.maleGiven, error) ||
        !TakeTexts(people, "female-given", 2, out.femaleGiven, error) ||
        !TakeWords(people, "foreign-first", out.foreignFirst, error) ||
        !TakeWords(people, "foreign-middle", out.foreignMiddle, error) ||
        !TakeWords(people, "foreign-last", out.foreignLast, error) ||
        !TakeWords(people, "foreign-given-first", out.foreignGivenFirst, error) ||
        !TakeWords(people, "foreign-given-last", out.foreignGivenLast, error) ||
        !TakePersons(people, "special-persons", kSpecialPersonCount, out.specialPersons, error) ||
        !TakePersons(people, "secretaries", kSecretaryCount, out.secretaries, error)) {
        return false;
    }
    auto holding = people.find("holding-owner");
    if (holding == people.end() || holding->second.size() != 1 || holding->second[0].size() < 3) {
        error = "[holding-owner] needs one row: family, given, reading";
        return false;
    }
    out.holdingOwner = {holding->second[0][0], holding->second[0][1], holding->second[0][2], 0, 0};
    std::vector<WorldText> pool;
    if (!TakeTexts(places, "domestic-ranches", 2, out.domesticRanches, error) ||
        !TakeTexts(places, "stud-stations", 2, out.studStations, error) ||
        !TakeTexts(places, "import-pool", 2, pool, error) ||
        !TakeTexts(places, "overseas-ranches", 2, out.overseasRanches, error) ||
        !TakeWords(places, "aliases", out.aliases, error)) {
        return false;
    }
    if (pool.size() != 1) {
        error = "[import-pool] names ranch 48: 1 row";
        return false;
    }
    out.importPool = pool[0];
    if (out.overseasRanches.size() != 8) {
        error = "[overseas-ranches] names ranches 42-47, 96 and 97: 8 rows";
        return false;
    }
    return ReadRootLines(dir / "sire_lines.txt", out, error) && ReadGlyphs(dir / "glyphs.txt", out, error);
}

bool GenerateWorld(const WorldSources& sources, bool withRaces, WorldCounts& counts, std::string& error) {
    counts = WorldCounts{};
    WorldBuilder builder(sources, counts, withRaces);
    return builder.Build(error);
}

uint32_t WorldFileSeed(const WorldSources& sources, uint32_t file) {
    return sources.seed * 2654435761u + 0x5EED + file * 0x9E37u;
}

namespace {

// While the world is written the game's files are those of the output folder; the services in
// force before come back afterwards.
class ScopedFilesRoot {
public:
    explicit ScopedFilesRoot(const std::string& folder) : saved_(plat::Get()), files_(folder) {
        plat::Services s = saved_;
        s.files = &files_;
        plat::Install(s);
    }
    ~ScopedFilesRoot() { plat::Install(saved_); }
    ScopedFilesRoot(const ScopedFilesRoot&) = delete;
    ScopedFilesRoot& operator=(const ScopedFilesRoot&) = delete;

private:
    plat::Services saved_;
    plat::HostFiles files_;
};

// Writes a file whole through a temporary file, so that a failed write leaves no half file.
bool WriteFileBytes(const fs::path& path, const uint8_t* data, size_t size) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size))) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// One database file: the plain data of the tables in a save block.
bool WriteDatabase(const fs::path& path, uint32_t plainBytes, void (*store)(uint8_t*), uint32_t seed,
                   std::string& error) {
    std::vector<uint8_t> plain(plainBytes), block(plainBytes + kSaveBlockHeaderBytes);
    store(plain.data());
    ScopedRandomSeed fixed(seed);
    if (EncodeSaveBlock(plain.data(), block.data(), plainBytes) != block.size() ||
        !WriteFileBytes(path, block.data(), block.size())) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The distance index of a record slot (0-24), kDistanceCount when none.
uint32_t RecordSlotDistanceIndex(uint32_t slot) {
    const uint32_t dirt = slot >= 16 ? 1 : 0;
    for (uint32_t index = 0; index < kDistanceCount; ++index) {
        if (DistanceToRecordSlot(GetDistanceOfIndex(index), dirt) == slot) return index;
    }
    return kDistanceCount;
}

// The record times of data/races/record_times.txt: a line a record distance, "metres|surface|" and
// the ten home racecourses' times in tenths of a second over the distance's base time ("-" none).
// The entries they give, and each distance's national record, the best of its racecourses'.
bool ReadRecordTimes(const fs::path& path, std::map<uint32_t, uint32_t>& offsets, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines, error)) return false;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Split(line, '|');
        std::istringstream times(f.size() == 3 ? f[2] : "");
        std::vector<std::string> course{std::istream_iterator<std::string>(times), std::istream_iterator<std::string>()};
        const uint32_t metres = f.size() == 3 ? static_cast<uint32_t>(std::atoi(f[0].c_str())) : 0;
        const uint32_t dirt = f.size() == 3 && f[1] == "1" ? 1 : 0;
        if (course.size() != 10 || GetRecordTimeIndex(0, metres, dirt) >= kRecordTimeEntries) {
            error = "record_times.txt: metres|surface|ten racecourses' times: " + line;
            return false;
        }
        for (uint32_t c = 0; c < 10; ++c) {
            if (course[c] == "-") continue;
            const int32_t offset = std::atoi(course[c].c_str());
            if (offset < 0 || offset > 254) {
                error = "record_times.txt: a time of 0-254 tenths: " + line;
                return false;
            }
            offsets[GetCourseRecordIndex(c, metres, dirt)] = static_cast<uint32_t>(offset);
            const uint32_t national = GetRecordTimeIndex(0, metres, dirt);
            offsets[national] = offsets.count(national) ? std::min(offsets[national], static_cast<uint32_t>(offset))
                                                        : static_cast<uint32_t>(offset);
        }
    }
    return true;
}

// Every record held by one of the generated older racehorses, at the time data/races/record_times.txt
// gives it: the best the world's own races ran in ten years, so that a record falls a few times a
// year. An entry the file does not give (no race of its distance ran there) is a little (0.3 to 1.0
// seconds) slower than a good winner's time.
bool WriteHeldRecords(const fs::path& dir, const fs::path& sources, std::string& error) {
    if (g_JapanRecordDataMem.GetData() == nullptr) return true;
    std::map<uint32_t, uint32_t> offsets;
    if (!ReadRecordTimes(sources / "races" / "record_times.txt", offsets, error)) return false;
    ClearRecordTimes();
    uint32_t horse = 0;
    for (uint32_t i = 0; i + 1 < kRecordTimeEntries; ++i) {
        const uint32_t slot = i % 25;
        const uint32_t winner = StandardRaceTime(RecordSlotDistanceIndex(slot), slot >= 16 ? 1 : 0, 0);
        const uint32_t base = GetRecordBaseTime(i, 0);
        const uint32_t above = winner != kNoStandardTime && winner > base ? winner - base : 0;
        for (uint32_t tries = 0; tries < kRacehorseLightFirst; ++tries) {
            horse = (horse + 1) % kRacehorseLightFirst;
            if (GetHorseAge(horse) >= 4 && GetHorseName(horse, 0)[0] != '\0') break;
        }
        SetRecordHolderName(i, GetHorseName(horse, 0));
        SetRecordTimeOffset(i, offsets.count(i) ? offsets[i] : MinUint(above + 3 + (i * 7) % 8, 254));
        SetRecordHolderKind(i, kRecordKindOther);
    }
    if (WriteFileBytes(dir / "RZQDATAU.RZQ", g_JapanRecordDataMem.GetData(), kRecordFileBytes)) return true;
    error = "cannot write RZQDATAU.RZQ";
    return false;
}

}  // namespace

bool WriteWorldFiles(const std::string& folder, const std::string& sourceFolder, std::string& error,
                     WorldFinishStep finish) {
    const fs::path dir(folder);
    const fs::path sources(sourceFolder);
    WorldSources world;
    if (!ReadWorldSources((sources / "world").string(), world, error)) return false;

    // The builder runs without a platform of its own: the headless one does.
    if (plat::Get().input == nullptr) plat::null::InstallNull(folder);
    ScopedFilesRoot root(folder);

    // The horse names come from the dictionary the game reads.
    if (!fs::exists(dir / "RZQDATA3.RZQ") &&
        !WriteNameDictionary((sources / "names").string(), (dir / "RZQDATA3.RZQ").string(), error)) {
        return false;
    }
    LoadNameDictionary();
    // The race master data, when it is there, gives the horses' careers their graded races.
    std::vector<uint8_t> races;
    bool withRaces = false;
    if (ReadWholeFile(dir / "RZQDATA5.RZQ", races)) {
        if (g_RaceDataMem.GetData() == nullptr) AllocRaceDataBlocks();
        withRaces = InstallRaceMasterImage(races.data(), static_cast<uint32_t>(races.size()));
    }

    WorldCounts counts;
    if (!GenerateWorld(world, withRaces, counts, error)) return false;
    if (finish != nullptr && !finish(folder, WorldFileSeed(world, 3), error)) return false;

    const uint32_t horseSeed = WorldFileSeed(world, 0);
    const uint32_t peopleSeed = WorldFileSeed(world, 1);
    const uint32_t namesSeed = WorldFileSeed(world, 2);
    std::vector<uint8_t> glyphs;
    if (withRaces && !WriteHeldRecords(dir, sources, error)) return false;
    return WriteDatabase(dir / kBaseHorseDatabase, kHorseDatabaseBytes, StoreHorseDatabase, horseSeed, error) &&
           WriteDatabase(dir / kBasePeopleDatabase, kPeopleDatabaseBytes, StorePeopleDatabase, peopleSeed, error) &&
           WriteDatabase(dir / kWorkingHorseDatabase, kHorseDatabaseBytes, StoreHorseDatabase, horseSeed, error) &&
           WriteDatabase(dir / kWorkingPeopleDatabase, kPeopleDatabaseBytes, StorePeopleDatabase, peopleSeed, error) &&
           WriteDatabase(dir / kWorkingCreatedNames, kCreatedNamesFileBytes,
                         [](uint8_t* plain) { SaveCreatedNameTable(plain); }, namesSeed, error) &&
           BuildCustomGlyphFile(world, glyphs, error) &&
           (WriteFileBytes(dir / "RZQDATAG.RZQ", glyphs.data(), glyphs.size()) ||
            (error = "cannot write RZQDATAG.RZQ", false));
}

}  // namespace tools

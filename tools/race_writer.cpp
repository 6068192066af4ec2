// Builds the race data files from the text programme of data/races/ and checks the programme
// against what the game's rules fix before anything is written.
#include "tools/race_writer.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/sjis.h"
#include "tools/text_lines.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// Turns three text lists (racecourses, weekly home meetings, races) into one fixed-layout binary
// image, and makes two further images that hold cleared records only. Data passes through three
// stages: lines are split and range-checked into structs, races are placed in a 52-week calendar
// under cross-checks against courses and meetings, and the finished blocks are copied to fixed
// offsets. Courses and meetings must be parsed before races are placed, because placement looks
// both up. The graded list is read back from the finished calendar, so it is built after the last
// race is in.
constexpr uint32_t kRaceCount = 2467;
constexpr uint32_t kNameEntries = 1777;
constexpr uint32_t kNameOffsBytes = 7108;
constexpr uint32_t kNameBytes = 53690;
constexpr uint32_t kRaceDataBytes = 29604;
// 52 weeks of 96 two-byte slots make 9984 bytes, and the 3 * 52 home meeting bytes after them
// bring it to 10140.
constexpr uint32_t kCalendarBytes = 10140;
constexpr uint32_t kCourseBytes = 2448;
constexpr uint32_t kGradedBytes = 1326;
// The six blocks laid end to end: 7108 + 53690 + 29604 + 10140 + 2448 + 1326 = 104316. A change to
// one block size moves the offsets that BuildRaceMasterImage writes out as plain numbers.
constexpr uint32_t kMasterBytes = 104316;
constexpr uint32_t kCourseCount = 68;
constexpr uint32_t kResultsBytes = 5990400;
constexpr uint32_t kRecordsBytes = 4416;

// A distance is stored as its position here, both in the five-bit field of a race record and as a
// bit number in a course's distance mask, so the order is part of the file format and
// kStandardTimes must keep the same columns.
const uint16_t kDistances[28] = {1000, 1100, 1200, 1300, 1400, 1450, 1500, 1600, 1700, 1800,
                                 1850, 1900, 1950, 2000, 2100, 2200, 2300, 2400, 2500, 2600,
                                 2700, 2800, 3000, 3100, 3200, 3300, 3600, 4000};
// The position is what a race record stores, in seven bits. PrizeIndex searches the first 65
// entries, so the closing 0 can't be chosen and a prize of 0 is refused.
const uint16_t kPrizes[66] = {
    500,  510,  600,  700,  750,  800,  900,  990,  1000, 1050, 1060, 1400, 1450, 1500, 1600, 1800, 1900,
    2000, 2400, 2450, 2500, 3000, 3200, 3500, 3800, 3900, 4000, 4100, 4200, 4300, 4400, 4500, 4600, 4700,
    5000, 5200, 5300, 5400, 5500, 5800, 6000, 6100, 6200, 6400, 6500, 7000, 7100, 7500, 8000, 8500, 8900,
    9000, 9200, 9400, 9700, 10000, 11200, 13000, 13200, 14000, 15000, 18000, 25000, 30000, 43000, 0};
constexpr uint16_t N = 0xFFFF;
// The program's standard times: which (area, surface, distance) a race can be timed at.
const uint16_t kStandardTimes[3][2][28] = {
    {{535, N, 648, N, 763, N, 824, 884, 939, 999, N, N, N, 1120, N, 1243, 1305, 1368, 1431, 1495, N, N, 1755, N,
      1888, N, 2160, N},
     {560, N, 678, N, 798, N, 859, 920, 982, 1044, N, 1107, N, 1170, 1234, N, 1363, 1428, 1514, N, N, N, N, N,
      N, N, N, N}},
    {{N, 618, N, 744, 805, N, N, 928, 990, 1053, N, 1116, N, 1180, N, 1309, N, 1440, N, 1573, N, 1708, N, N, N,
      N, N, N},
     {N, 618, 678, 737, 798, N, 858, 920, 981, 1044, N, 1106, N, 1170, N, 1298, N, 1428, N, 1560, N, N, N, N, N,
      N, N, N}},
    {{575, N, 696, 757, 819, 850, N, 944, 1007, 1071, 1103, 1135, 1167, 1208, 1265, 1331, 1397, 1464, 1531,
      1599, 1667, 1736, 1875, 1945, 2016, 2087, 2304, 2600},
     {N, N, N, N, N, N, N, N, N, N, N, N, N, 1170, N, N, N, N, N, N, N, N, N, N, N, N, N, N}},
};

// The graded races of each category of the race plan, in plan order: grade one, two, three, each
// by main circuit, meeting type 3, 4 and 5.
const uint32_t kGradedCounts[3][4] = {{21, 102, 66, 8}, {33, 115, 49, 8}, {64, 96, 71, 30}};

// Writes through a temporary file, so a failed write never leaves half a data file behind.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename, as Windows will not normally rename
        // a file that is still open for writing.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// Stores the low 16 bits, low byte first, and silently drops the rest, so callers check ranges
// beforehand. The two bytes must already exist in b.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// ---- Race slot codes (the layout of the game's 16-bit race slot code) ----

struct Slot {
    uint32_t week = 0;   // of the year
    uint32_t type = 0;   // meeting type 0-5
    uint32_t day = 0;
    uint32_t number = 0;
};

// Unpacks a slot code, read from the top: four bits of period, two of week within it, four of
// number, one of day, two of type, three that must be zero. For example 0x1448 gives period 1 and
// week 1 within it, so week 5, with type 1, day 0 and number 1. On false the contents of s are not
// to be used.
bool DecodeSlot(uint32_t code, Slot& s) {
    if (code > 0xFFFF || (code & 7) != 0) return false;
    uint32_t period = code >> 12;
    if (period > 12) return false;
    s.week = period * 4 + ((code >> 10) & 3);
    uint32_t field = (code >> 3) & 3;
    uint32_t number = (code >> 6) & 15;
    if (field < 3) {
        s.type = field;
        s.day = (code >> 5) & 1;
        s.number = number;
        return number < 11;
    }
    s.day = 0;
    // Type field 3 is shared by three meeting types. Numbers 14 and 15 are taken for type 5, as
    // races 0 and 1; lower numbers leave bit 5 free to tell type 3 from type 4.
    if (number > 13) {
        s.type = 5;
        s.number = number - 14;
        // Bit 5 has no meaning for type 5, so only its clear form is accepted and a race slot
        // keeps a single code.
        return (code & 0x20) == 0;
    }
    s.type = 3 + ((code >> 5) & 1);
    s.number = number;
    return true;
}

// Gives the slot's place among the 96 of its week. Types 0-2 fill 0-65 (two days of 11 each),
// types 3 and 4 fill 66-93 (14 each), and type 5 takes 94 and 95. Type 1, day 1, number 3 is 22 +
// 11 + 3 = 36. The ranges do not overlap, so two races collide only when their slots are the same.
uint32_t CalendarPosition(const Slot& s) {
    if (s.type <= 2) return s.type * 22 + s.day * 11 + s.number;
    if (s.type <= 4) return 66 + (s.type - 3) * 14 + s.number;
    return 94 + s.number;
}

// ---- The text programme ----

struct Course {
    std::string name;
    uint32_t kind = 0;
    uint32_t turf = 0;   // bit i: distance index i
    uint32_t dirt = 0;
    uint32_t layout = 0;
    uint32_t turfFlags = 0;
    uint32_t turfStraight = 0;
    uint32_t dirtFlags = 0;
    uint32_t dirtStraight = 0;
};

// One line of races.txt with numbers already turned into table positions or offsets, ready to be
// packed. distanceIndex and prizeIndex point into their tables, fieldCode 0-3 stands for 12, 14,
// 16 or 18 runners, and baseWeight counts from 48.
struct Race {
    uint32_t index = 0;
    std::string shortName;
    std::string longName;
    uint32_t age = 0, sex = 0, openness = 0, mixed = 0, surface = 0, distanceIndex = 0, grade = 0;
    uint32_t fieldCode = 0, weightRule = 0, prizeIndex = 0, right = 0, course = 0, baseWeight = 0;
    uint32_t flag14 = 0, hide = 0, venue = 0;
    std::vector<uint32_t> slots;
};

// Base 0 lets the lists use hexadecimal (0x1448) beside decimal, and it also reads a leading zero
// as octal: 010 is 8. Empty text and trailing characters are refused, and value changes only on
// success.
bool ParseNumber(const std::string& text, uint32_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (*end != '\0' || v > 0xFFFFFFFFul) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

int DistanceIndex(uint32_t metres) {
    for (int i = 0; i < 28; ++i) {
        if (kDistances[i] == metres) return i;
    }
    return -1;
}

int PrizeIndex(uint32_t prize) {
    for (int i = 0; i < 65; ++i) {
        if (kPrizes[i] == prize) return i;
    }
    return -1;
}

// Turns a comma list of metres into a bit mask: 1000,1200 sets bits 0 and 2, giving 5. A lone dash
// means no distance on this surface, and a repeated distance does no harm. On false, bits may hold
// part of the list.
bool ParseDistances(const std::string& text, uint32_t& bits) {
    bits = 0;
    if (text == "-") return true;
    for (const std::string& item : Split(text, ',')) {
        uint32_t metres = 0;
        int i = ParseNumber(item, metres) ? DistanceIndex(metres) : -1;
        if (i < 0) return false;
        bits |= 1u << i;
    }
    return true;
}

// The standard-time area of a racecourse, as the game derives it from kind and id.
uint32_t CourseArea(uint32_t id, uint32_t kind) {
    switch (kind) {
        case 3: return 1;
        case 4: return id >= 30 && id <= 48 ? 2 : 0;
        case 5: return id == 49 ? 2 : 0;
        case 6: case 7: return 2;
        default: return 0;
    }
}

// Ids 0-9 take kinds 0-2, 10-28 kind 3, 29-50 kinds 4-7, and the rest 8 and up. CheckPlacement
// relies on the same id limits, so the two must change together.
bool KindFitsGroup(uint32_t id, uint32_t kind) {
    if (id <= 9) return kind <= 2;
    if (id <= 28) return kind == 3;
    if (id <= 50) return kind >= 4 && kind <= 7;
    return kind >= 8;
}

bool ParseCourses(const std::vector<std::string>& lines, std::vector<Course>& courses, std::string& error) {
    courses.assign(kCourseCount, Course{});
    std::set<uint32_t> seen;
    for (const std::string& line : lines) {
        std::vector<std::string> f = Split(line, '|');
        uint32_t id = 0;
        Course c;
        // The terms run left to right and stop at the first failure, so id is parsed and in range
        // before it enters seen, and a repeated id fails the line.
        if (f.size() != 10 || !ParseNumber(f[0], id) || id >= kCourseCount || !seen.insert(id).second ||
            !ParseNumber(f[2], c.kind) || c.kind > 15 || !ParseDistances(f[3], c.turf) ||
            !ParseDistances(f[4], c.dirt) || !ParseNumber(f[5], c.layout) || c.layout > 1 ||
            !ParseNumber(f[6], c.turfFlags) || c.turfFlags > 15 || !ParseNumber(f[7], c.turfStraight) ||
            c.turfStraight > 63 || !ParseNumber(f[8], c.dirtFlags) || c.dirtFlags > 15 ||
            !ParseNumber(f[9], c.dirtStraight) || c.dirtStraight > 63) {
            error = "racecourses.txt: bad line: " + line;
            return false;
        }
        c.name = plat::Utf8ToSjis(f[1]);
        if (c.name.empty() || c.name.size() > 23) {
            error = "racecourses.txt: name empty or longer than 23 bytes: " + line;
            return false;
        }
        if (!KindFitsGroup(id, c.kind)) {
            error = "racecourses.txt: kind does not fit the id group: " + line;
            return false;
        }
        courses[id] = c;
    }
    if (seen.size() != kCourseCount) {
        error = "racecourses.txt: not 68 racecourses";
        return false;
    }
    return true;
}

bool ParseMeetings(const std::vector<std::string>& lines, std::array<std::array<uint8_t, 3>, 52>& meetings,
                   std::string& error) {
    std::set<uint32_t> seen;
    for (const std::string& line : lines) {
        std::vector<std::string> f = Split(line, '|');
        uint32_t week = 0;
        if (f.size() != 4 || !ParseNumber(f[0], week) || week >= 52 || !seen.insert(week).second) {
            error = "meetings.txt: bad line: " + line;
            return false;
        }
        for (int t = 0; t < 3; ++t) {
            uint32_t course = 0;
            // Every home meeting is held at one of the ten main racecourses.
            if (!ParseNumber(f[1 + t], course) || course > 9) {
                error = "meetings.txt: not a home racecourse: " + line;
                return false;
            }
            meetings[week][t] = static_cast<uint8_t>(course);
        }
    }
    if (seen.size() != 52) {
        error = "meetings.txt: not 52 weeks";
        return false;
    }
    return true;
}

// Fills r in two steps: the plain numbers and names first, the range checks after them. The checks
// matter beyond plausibility, because BuildRaceMasterImage packs the values with shifts and no
// masks; one too large would spill into its neighbour's bits.
bool ParseRace(const std::string& line, Race& r, std::string& error) {
    std::vector<std::string> f = Split(line, '|');
    auto fail = [&](const char* what) {
        error = std::string("races.txt: ") + what + ": " + line;
        return false;
    };
    if (f.size() != 20) return fail("not 20 fields");
    uint32_t v[20] = {};
    for (int i : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        if (!ParseNumber(f[i], v[i])) return fail("bad number");
    }
    r.index = v[0];
    r.shortName = plat::Utf8ToSjis(f[1]);
    r.longName = plat::Utf8ToSjis(f[2]);
    r.age = v[3];
    r.sex = v[4];
    r.openness = v[5];
    r.mixed = v[6];
    r.surface = v[7];
    int distance = DistanceIndex(v[8]);
    int prize = PrizeIndex(v[12]);
    r.grade = v[9];
    r.weightRule = v[11];
    r.right = v[13];
    r.course = v[14];
    r.flag14 = v[16];
    r.hide = v[17];
    r.venue = v[18];
    if (r.index >= kRaceCount) return fail("index outside 0-2466");
    if (r.shortName.empty() || r.longName.empty() || r.longName.size() > 40 || r.shortName.size() > 40) {
        return fail("name empty or too long");
    }
    if (r.age > 3 || r.sex > 2 || r.openness > 4 || r.mixed > 1 || r.surface > 1 || r.grade > 10) {
        return fail("condition outside its table");
    }
    if (distance < 0) return fail("distance not in the distance table");
    if (prize < 0) return fail("prize not in the prize table");
    if (v[10] < 12 || v[10] > 18 || v[10] % 2 != 0) return fail("field size not 12, 14, 16 or 18");
    if (r.weightRule > 19 || r.right > 7 || r.course >= kCourseCount) return fail("rule, right or racecourse");
    if (v[15] < 48 || v[15] > 63 || r.flag14 > 1 || r.hide > 1 || r.venue > 2) return fail("weight or flags");
    r.distanceIndex = static_cast<uint32_t>(distance);
    r.prizeIndex = static_cast<uint32_t>(prize);
    // The even sizes fit two bits: 16 runners become (16 - 12) / 2 = 2.
    r.fieldCode = (v[10] - 12) / 2;
    r.baseWeight = v[15] - 48;
    if (f[19] != "-") {
        for (const std::string& item : Split(f[19], ' ')) {
            uint32_t code = 0;
            Slot s;
            if (item.empty()) continue;
            if (!ParseNumber(item, code) || !DecodeSlot(code, s)) return fail("bad slot code");
            r.slots.push_back(code);
        }
    }
    return true;
}

// ---- Building ----

struct Names {
    std::vector<uint8_t> offsets = std::vector<uint8_t>(kNameOffsBytes, 0);
    std::vector<uint8_t> texts = std::vector<uint8_t>(kNameBytes, 0);
    std::map<std::string, uint32_t> textOffsets;
    std::map<std::pair<std::string, std::string>, uint32_t> ids;
    uint32_t used = 1;   // offset 0 holds the empty text of unused entries

    // Finds the text or appends it with its zero byte, which is already there because the block
    // starts out zeroed. False means the block is full; nothing has been changed then.
    bool Text(const std::string& text, uint32_t& offset) {
        auto it = textOffsets.find(text);
        if (it != textOffsets.end()) {
            offset = it->second;
            return true;
        }
        // The block's last byte stays a terminator, so the game can trust every offset.
        if (used + text.size() + 1 > kNameBytes - 1) return false;
        offset = used;
        std::copy(text.begin(), text.end(), texts.begin() + used);
        used += static_cast<uint32_t>(text.size()) + 1;
        textOffsets[text] = offset;
        return true;
    }

    // Entry ids count up from 0 in the order the pairs first appear, so the same input gives the
    // same table. The id is taken from the map's size before the pair is added.
    bool Id(const std::string& shortName, const std::string& longName, uint32_t& id) {
        auto key = std::make_pair(shortName, longName);
        auto it = ids.find(key);
        if (it != ids.end()) {
            id = it->second;
            return true;
        }
        uint32_t s = 0;
        uint32_t l = 0;
        if (ids.size() >= kNameEntries || !Text(shortName, s) || !Text(longName, l)) return false;
        id = static_cast<uint32_t>(ids.size());
        Put16(offsets, id * 4, s);
        Put16(offsets, id * 4 + 2, l);
        ids[key] = id;
        return true;
    }
};

uint32_t CircuitOf(uint32_t type) { return type <= 2 ? 0 : type - 2; }

bool CheckPlacement(const Race& r, const Slot& s, const std::vector<Course>& courses,
                    const std::array<std::array<uint8_t, 3>, 52>& meetings, std::string& error) {
    // A home race is run wherever that week's meeting is held, so its distance is tested against
    // that course and not the one in its own line. A race moved to another week can therefore fail
    // here.
    uint32_t course = s.type <= 2 ? meetings[s.week][s.type] : r.course;
    char code[16];
    std::snprintf(code, sizeof code, "%u", r.index);
    if (s.type >= 3) {
        bool fits = (s.type == 3 && course >= 10 && course <= 28) || (s.type == 4 && course >= 29 && course <= 50) ||
                    (s.type == 5 && course >= 51);
        if (!fits) {
            error = std::string("race ") + code + ": racecourse outside its circuit's id group";
            return false;
        }
    } else if (r.course > 9) {
        error = std::string("race ") + code + ": a home race needs a home racecourse";
        return false;
    }
    const Course& c = courses[course];
    uint32_t offered = r.surface ? c.dirt : c.turf;
    if (((offered >> r.distanceIndex) & 1) == 0) {
        error = std::string("race ") + code + ": distance not offered by its racecourse";
        return false;
    }
    if (kStandardTimes[CourseArea(course, c.kind)][r.surface][r.distanceIndex] == N) {
        error = std::string("race ") + code + ": no standard time for its distance";
        return false;
    }
    return true;
}

}  // namespace

bool BuildRaceMasterImage(const std::string& sourceFolder, std::vector<uint8_t>& image, std::string& error) {
    fs::path dir = fs::path(sourceFolder) / "races";
    std::vector<std::string> courseLines, meetingLines, raceLines;
    if (!ReadLines(dir / "racecourses.txt", courseLines, error) || !ReadLines(dir / "meetings.txt", meetingLines, error) ||
        !ReadLines(dir / "races.txt", raceLines, error)) {
        return false;
    }
    std::vector<Course> courses;
    std::array<std::array<uint8_t, 3>, 52> meetings{};
    if (!ParseCourses(courseLines, courses, error) || !ParseMeetings(meetingLines, meetings, error)) return false;

    std::vector<Race> races(kRaceCount);
    std::vector<bool> seen(kRaceCount, false);
    for (const std::string& line : raceLines) {
        Race r;
        if (!ParseRace(line, r, error)) return false;
        if (seen[r.index]) {
            error = "races.txt: index twice: " + line;
            return false;
        }
        seen[r.index] = true;
        races[r.index] = r;
    }
    for (uint32_t i = 0; i < kRaceCount; ++i) {
        if (!seen[i]) {
            error = "races.txt: race " + std::to_string(i) + " missing";
            return false;
        }
    }

    image.assign(kMasterBytes, 0);
    Names names;
    std::vector<uint8_t> records(kRaceDataBytes, 0);
    std::vector<uint8_t> calendar(kCalendarBytes, 0);
    // 0xFFFF marks an empty slot. The highest race index is 2466, so no race can be mistaken for
    // it.
    for (uint32_t i = 0; i < 52 * 96; ++i) Put16(calendar, i * 2, 0xFFFF);
    for (uint32_t t = 0; t < 3; ++t) {
        for (uint32_t w = 0; w < 52; ++w) calendar[9984 + t * 52 + w] = meetings[w][t];
    }

    for (const Race& r : races) {
        uint32_t nameId = 0;
        if (!names.Id(r.shortName, r.longName, nameId)) {
            error = "race names do not fit the name table";
            return false;
        }
        // The graded list below is collected from the calendar, so a second slot would list the
        // race twice and no slot would drop it.
        if (r.grade >= 8 && r.slots.size() != 1) {
            error = "graded race " + std::to_string(r.index) + " needs exactly one calendar slot";
            return false;
        }
        for (uint32_t code : r.slots) {
            Slot s;
            // The result needs no test: ParseRace kept only codes that decode.
            DecodeSlot(code, s);
            if (!CheckPlacement(r, s, courses, meetings, error)) return false;
            size_t at = (s.week * 96 + CalendarPosition(s)) * 2;
            if (calendar[at] != 0xFF || calendar[at + 1] != 0xFF) {
                error = "two races in slot " + std::to_string(code);
                return false;
            }
            Put16(calendar, at, r.index);
        }
        size_t at = r.index * 12;
        Put16(records, at, nameId);
        // A race with several slots, or none, has no single slot to store and gets 0xFFFF.
        Put16(records, at + 2, r.slots.size() == 1 ? r.slots[0] : 0xFFFF);
        // The fields fill all 32 bits without a gap, with the seven-bit prize position on top.
        // Widening one field would move the later ones.
        uint32_t word = r.age | (r.sex << 2) | (r.openness << 4) | (r.mixed << 7) | (r.surface << 8) |
                        (r.distanceIndex << 9) | (r.grade << 14) | (r.fieldCode << 18) | (r.weightRule << 20) |
                        (r.prizeIndex << 25);
        Put32(records, at + 4, word);
        Put16(records, at + 8,
              r.right | (r.course << 3) | (r.baseWeight << 10) | (r.flag14 << 14) | (r.hide << 15));
        Put16(records, at + 10, r.venue);
    }

    // The graded race list: calendar order within each category of the race plan.
    std::vector<uint16_t> categories[3][4];
    // The four loops visit slots in the order of CalendarPosition, week by week, so each category
    // comes out in calendar order.
    for (uint32_t w = 0; w < 52; ++w) {
        for (uint32_t type = 0; type < 6; ++type) {
            uint32_t days = type <= 2 ? 2 : 1;
            uint32_t numbers = type <= 2 ? 11 : type <= 4 ? 14 : 2;
            for (uint32_t day = 0; day < days; ++day) {
                for (uint32_t n = 0; n < numbers; ++n) {
                    Slot s{w, type, day, n};
                    size_t at = (w * 96 + CalendarPosition(s)) * 2;
                    uint32_t race = calendar[at] | (calendar[at + 1] << 8);
                    // Empty slots read as 0xFFFF and are caught by the first test, which has to
                    // come before the lookup in races.
                    if (race >= kRaceCount || races[race].grade < 8) continue;
                    categories[10 - races[race].grade][CircuitOf(type)].push_back(static_cast<uint16_t>(race));
                }
            }
        }
    }
    std::vector<uint8_t> graded(kGradedBytes, 0);
    uint32_t position = 0;
    for (uint32_t g = 0; g < 3; ++g) {
        for (uint32_t c = 0; c < 4; ++c) {
            // The counts add up to 663, the size of the graded block, so passing this test also
            // keeps the writes below inside it.
            if (categories[g][c].size() != kGradedCounts[g][c]) {
                error = "grade " + std::to_string(10 - g) + " races of circuit " + std::to_string(c) + ": " +
                        std::to_string(categories[g][c].size()) + " instead of " + std::to_string(kGradedCounts[g][c]);
                return false;
            }
            for (uint16_t race : categories[g][c]) Put16(graded, 2 * position++, race);
        }
    }

    std::vector<uint8_t> track(kCourseBytes, 0);
    for (uint32_t id = 0; id < kCourseCount; ++id) {
        const Course& c = courses[id];
        size_t at = id * 36;
        std::copy(c.name.begin(), c.name.end(), track.begin() + at);
        Put32(track, at + 24, c.kind | (c.turf << 4));
        Put32(track, at + 28, c.layout | (c.dirt << 4));
        Put16(track, at + 32, c.turfFlags | (c.turfStraight << 4));
        Put16(track, at + 34, c.dirtFlags | (c.dirtStraight << 4));
    }

    std::copy(names.offsets.begin(), names.offsets.end(), image.begin());
    std::copy(names.texts.begin(), names.texts.end(), image.begin() + 7108);
    // Each start is the sum of the blocks before it: 7108 + 53690 = 60798, then 90402, 100542 and
    // 102990.
    std::copy(records.begin(), records.end(), image.begin() + 60798);
    std::copy(calendar.begin(), calendar.end(), image.begin() + 90402);
    std::copy(track.begin(), track.end(), image.begin() + 100542);
    std::copy(graded.begin(), graded.end(), image.begin() + 102990);
    return true;
}

std::vector<uint8_t> BuildStoredResultsImage() {
    std::vector<uint8_t> image(kResultsBytes, 0);
    // 5990400 / 200 = 29952 records, each with room for 18 runners. Bytes 108-179, 198 and 199
    // stay zero.
    for (size_t r = 0; r < kResultsBytes / 200; ++r) {
        size_t at = r * 200;
        for (size_t i = 0; i < 18; ++i) {
            Put16(image, at + i * 2, 10000);        // no runner
            Put16(image, at + 36 + i * 2, 0xFFFF);  // no previous race
            Put16(image, at + 72 + i * 2, 400);     // no jockey
            image[at + 180 + i] = 255;              // no time
        }
    }
    return image;
}

std::vector<uint8_t> BuildRecordTimesImage() {
    std::vector<uint8_t> image(kRecordsBytes, 0);
    for (size_t i = 0; i < kRecordsBytes / 16; ++i) {
        image[i * 16 + 14] = 255;   // no time
        image[i * 16 + 15] = 5;     // open: the first time run sets the record
    }
    return image;
}

// The master image is built before the folder is touched, so a programme that fails its checks
// leaves existing files as they were.
bool WriteRaceFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error) {
    std::vector<uint8_t> master;
    if (!BuildRaceMasterImage(sourceFolder, master, error)) return false;
    std::error_code ec;
    fs::create_directories(outFolder, ec);
    struct Out {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    Out files[] = {{"RZQDATA5.RZQ", std::move(master)},
                   {"RZQDATA4.RZQ", BuildStoredResultsImage()},
                   {"RZQDATAU.RZQ", BuildRecordTimesImage()}};
    for (const Out& f : files) {
        fs::path path = fs::path(outFolder) / f.name;
        if (!WriteFile(path, f.bytes)) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace tools

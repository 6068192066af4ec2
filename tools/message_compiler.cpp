// The message compiler: readable message sources (UTF-8, one entry per id) to the Shift-JIS
// script bytes of the message database, the database file itself, and the way back to sources.
#include "tools/message_compiler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/sjis.h"
#include "tools/archive_writer.h"
#include "tools/phrase_marks.h"
#include "tools/text_lines.h"

namespace message_tool {

namespace {

// ---- Script bytes ---------------------------------------------------------------------------------
constexpr uint8_t kCommand = 1;
constexpr uint8_t kReference = 2;
constexpr uint8_t kOperator = 3;
constexpr uint8_t kComparison = 4;
constexpr uint8_t kStructure = 5;
constexpr uint8_t kLogic = 6;
constexpr uint8_t kEscape = 27;

constexpr uint8_t kTokenIf = 4;
constexpr uint8_t kTokenReturn = 5;
constexpr uint8_t kTokenOpen = 6;
constexpr uint8_t kTokenClose = 7;
constexpr uint8_t kTokenElse = 8;

constexpr uint8_t kPlayerCode = 54;
constexpr uint8_t kFirstRegisterCode = 55;
constexpr uint8_t kReadableRegisters = 6;
constexpr uint8_t kChanceCode = 100;
constexpr uint8_t kRandomCode = 101;

// A number literal is its first byte and at most 10 further digits.
constexpr size_t kLiteralLength = 11;

// ---- Names of the notation ------------------------------------------------------------------------
struct KindName {
    const char* name;
    uint8_t firstCode;
    uint8_t slots;
};

// Entity kinds in the order of their property tables (0-12); 13 is the player, 14 the registers.
const KindName kKinds[] = {
    {"racehorse", 1, 3},  {"stallion", 4, 3},     {"broodmare", 7, 3}, {"young", 10, 3},  {"registry", 13, 3},
    {"jockey", 19, 4},    {"secretary", 23, 5},   {"ranchperson", 28, 5}, {"ranch", 33, 4}, {"trainer", 37, 4},
    {"owner", 41, 6},     {"special", 47, 4},     {"race", 51, 3},
};
constexpr int kEntityKinds = 13;
constexpr int kPlayerTable = 13;
constexpr int kRegisterTable = 14;

struct DateName {
    const char* name;
    uint8_t code;
};
const DateName kDates[] = {{"period", 201}, {"week", 202}, {"phase", 203}, {"month", 204}, {"monthweek", 205}, {"phase2", 206}};

using NameTable = std::vector<std::pair<uint8_t, std::string>>;

void AddNames(NameTable& t, uint8_t first, std::initializer_list<const char*> names) {
    for (const char* n : names) t.emplace_back(first++, n);
}

void AddNumbered(NameTable& t, uint8_t first, const char* prefix, int from, int count, bool twoDigits) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, twoDigits ? "%s%02d" : "%s%d", prefix, from + i);
        t.emplace_back(static_cast<uint8_t>(first + i), name);
    }
}

void AddAbility(NameTable& t) {
    AddNames(t, 150, {"country", "coat_colour", "face_mark", "speed", "stamina", "distance", "range", "growth_type",
                      "growth_persistence", "temper1", "health2", "health1", "flexibility1", "flexibility2", "guts1",
                      "guts2", "temper2", "surface", "extra_flag", "country_short_name", "country_name"});
}

std::vector<NameTable> BuildPropertyTables() {
    std::vector<NameTable> t(15);
    // Racehorse.
    AddNames(t[0], 100, {"valid", "age", "flag3", "flag4", "rest_code2", "weight", "base_weight", "growth_reserve",
                         "strength", "popularity", "fatigue", "condition", "condition_state", "class", "major_wins",
                         "top_wins", "total_earnings", "class_earnings", "place", "rest_reason", "rest_weeks",
                         "state_code4", "rest_counter", "retire_state", "has_raced", "trait_code", "runner_code_c",
                         "runner_code_a", "runner_code_b", "is_player", "is_partner", "is_foreign_bred",
                         "stable_location", "form_cap", "is_female", "trait_rating", "form", "acquisition"});
    AddAbility(t[0]);
    AddNames(t[0], 200, {"name", "stable_name"});
    // Stallion.
    AddNames(t[1], 100, {"valid", "age", "stud_years", "years_at_ranch", "stud_fee", "rating", "trait_a", "state",
                         "book_full", "trait_b", "progeny_wins_a", "progeny_wins_b", "earnings_main",
                         "ranking_earnings", "earnings_regional", "earnings_type3", "earnings_type4", "starts", "wins",
                         "big_wins", "matings_this_year", "foals_this_year", "byte69", "racing_progeny",
                         "sons_at_stud"});
    AddNumbered(t[1], 125, "has_main_win", 0, 4, false);
    AddNumbered(t[1], 129, "has_notable_progeny", 0, 4, false);
    AddNumbered(t[1], 133, "has_progeny_race", 0, 4, false);
    AddAbility(t[1]);
    AddNames(t[1], 200, {"name", "sire_name", "dam_name", "line_name"});
    AddNumbered(t[1], 204, "main_win_name", 0, 4, false);
    AddNumbered(t[1], 208, "notable_progeny_name", 0, 4, false);
    AddNumbered(t[1], 212, "progeny_race_name", 0, 4, false);
    // Broodmare.
    AddNames(t[2], 100, {"valid", "age", "year_count_a", "year_count_b", "value", "popularity", "pregnancy",
                         "picture_variant1", "breeding_state", "mark_flag", "rank", "racing_win_count", "graded_wins",
                         "major_wins", "foal_count"});
    AddAbility(t[2]);
    AddNames(t[2], 200, {"name"});
    // Young horse.
    AddNames(t[3], 100, {"valid", "age", "is_male", "is_female", "acquisition", "picture_variant1", "flag3", "flag4",
                         "value", "price", "popularity", "growth_reserve", "strength", "form_cap", "runner_code_c",
                         "runner_code_a", "runner_code_b", "is_player"});
    AddAbility(t[3]);
    AddNames(t[3], 200, {"name", "temp_name", "sire_name", "dam_name", "value_amount"});
    // Registry horse.
    AddNames(t[4], 100, {"valid", "is_male", "is_female"});
    AddNumbered(t[4], 103, "factor", 1, 6, false);
    AddNames(t[4], 109, {"signed_factor", "factor_flag", "factors_shown"});
    AddNames(t[4], 200, {"name", "line_name", "sire_name", "dam_name"});
    // Jockey.
    AddNames(t[5], 100, {"valid", "affiliation", "is_male", "is_female", "age", "front_skill", "stalk_skill",
                         "deep_close_skill"});
    AddNumbered(t[5], 108, "special_skill", 1, 12, true);
    AddNames(t[5], 120, {"affinity", "is_affiliation0", "is_affiliation1", "is_visitor", "is_regional"});
    AddNames(t[5], 200, {"family_name", "short_name", "given_name", "full_name", "affiliation_name"});
    // Secretary.
    AddNames(t[6], 100, {"flag", "is0", "is1", "is2"});
    AddNames(t[6], 200, {"family_name", "given_name", "full_name"});
    // Ranch person.
    AddNames(t[7], 100, {"valid", "is_flag0", "is_flag1", "skill1", "skill3", "skill2", "skill4", "byte43", "is0"});
    AddNames(t[7], 200, {"family_name", "given_name", "full_name"});
    // Ranch.
    AddNames(t[8], 100, {"valid", "suffix", "area", "facility_a", "facility_b", "facility_c", "facility_d",
                         "facility_e", "facility_f", "facility_g", "facility_h", "facility_i", "facility_j",
                         "relation"});
    AddNames(t[8], 200, {"name", "area_name"});
    // Trainer.
    AddNames(t[9], 100, {"valid", "stable_location", "value2", "is_flag30_0", "is_flag30_1", "judgement",
                         "judgement2", "conditioning", "conditioning2", "skill_e", "speciality", "rating"});
    AddNames(t[9], 200, {"family_name", "display_name", "given_name", "full_name", "stable_name"});
    // Owner.
    AddNames(t[10], 100, {"valid", "affiliation", "is_male", "is_female", "kind", "reputation", "rating", "has_alias"});
    AddNumbered(t[10], 108, "param", 1, 28, true);
    AddNumbered(t[10], 136, "setting", 1, 4, true);
    AddNames(t[10], 140, {"trainer_relation", "jockey_relation", "owner_relation", "ranch_relation", "setting09",
                          "setting10", "param_flag1", "param_flag2"});
    AddNumbered(t[10], 148, "setting", 11, 5, true);
    AddNames(t[10], 153, {"is13", "is23", "has_ranch"});
    AddNames(t[10], 200, {"family_name", "given_name", "name", "display_name", "ranch_name"});
    // Special person.
    AddNames(t[11], 100, {"valid", "is_flag0", "is_flag1", "affinity", "is4"});
    AddNames(t[11], 200, {"family_name", "given_name", "full_name"});
    // Race.
    AddNames(t[12], 100, {"valid", "age_condition", "surface", "distance", "grade", "domestic_or_series", "away"});
    AddNames(t[12], 200, {"name", "short_name"});
    // Player and game.
    AddNames(t[13], 100, {"year", "funds", "birth_month", "birth_day", "reputation"});
    AddNames(t[13], 200, {"registered_name", "family_name", "given_name", "name"});
    // Registers.
    AddNames(t[14], 100, {"value"});
    AddNames(t[14], 200, {"amount", "d", "u", "y"});
    return t;
}

const std::vector<NameTable>& PropertyTables() {
    static const std::vector<NameTable> tables = BuildPropertyTables();
    return tables;
}

bool FindPropertyCode(int table, const std::string& name, uint8_t& code) {
    for (const auto& [c, n] : PropertyTables()[static_cast<size_t>(table)]) {
        if (n == name) {
            code = c;
            return true;
        }
    }
    return false;
}

std::string PropertyName(int table, uint8_t code) {
    for (const auto& [c, n] : PropertyTables()[static_cast<size_t>(table)]) {
        if (c == code) return n;
    }
    return std::to_string(code);
}

// Which name a reference kind code has: the entity table and slot, or -1.
int FindEntityKind(uint8_t code, int& slot) {
    for (int k = 0; k < kEntityKinds; ++k) {
        if (code >= kKinds[k].firstCode && code < kKinds[k].firstCode + kKinds[k].slots) {
            slot = code - kKinds[k].firstCode;
            return k;
        }
    }
    return -1;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsIdentStart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentChar(int c) { return IsIdentStart(c) || IsDigit(c); }

std::string Hex2(uint8_t b) {
    char s[4];
    std::snprintf(s, sizeof s, "%02x", b);
    return s;
}

// ---- Compiler -------------------------------------------------------------------------------------

// What the last operand of an expression leaves for the byte behind it: a bare reference takes
// any byte from 32 up as its property, a literal takes further digits.
enum class LastOperand { Other, BareRef, BareStallion1, Literal };

class MessageCompiler {
public:
    MessageCompiler(Bytes& out, std::string& error) : out_(out), error_(error) {}

    bool Compile(const std::string& body);

private:
    struct IfFrame {
        int elifs = 0;
        bool hasElse = false;
    };

    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }

    void EmitToken(uint8_t x) {
        tokenStarts_.insert(out_.size());
        out_.push_back(kStructure);
        out_.push_back(kStructure);
        out_.push_back(x);
    }

    bool CompileEscape(const std::string& body, size_t& i);
    bool CompileTextChar(const std::string& body, size_t& i);
    bool CompileConstruct(const std::string& inner);
    bool CheckTokens() const;

    // Expression parsing over the text of one construct.
    void SkipSpaces() {
        while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t')) ++pos_;
    }
    bool AtEnd() {
        SkipSpaces();
        return pos_ >= src_.size();
    }
    bool Accept(const char* s) {
        SkipSpaces();
        size_t n = std::char_traits<char>::length(s);
        if (src_.compare(pos_, n, s) != 0) return false;
        pos_ += n;
        return true;
    }
    std::string ReadIdent() {
        SkipSpaces();
        size_t start = pos_;
        if (pos_ < src_.size() && IsIdentStart(static_cast<uint8_t>(src_[pos_]))) {
            while (pos_ < src_.size() && IsIdentChar(static_cast<uint8_t>(src_[pos_]))) ++pos_;
        }
        return src_.substr(start, pos_ - start);
    }
    bool ParseExpression(LastOperand& last);
    bool ParseOperand(LastOperand& last, bool& takesRest);
    bool ParseProperty(int table, LastOperand& last);
    bool ParseCondition();
    bool ParseLogic();
    bool ParseOpenExpression();
    bool ParseSlotName(const std::string& ident, uint8_t& code, int& table);

    Bytes& out_;
    std::string& error_;
    std::vector<IfFrame> ifs_;
    std::set<size_t> tokenStarts_;
    bool usedRawBytes_ = false;
    std::string src_;
    size_t pos_ = 0;
};

bool MessageCompiler::Compile(const std::string& body) {
    out_.clear();
    for (size_t i = 0; i < body.size();) {
        char c = body[i];
        if (c == '\\') {
            if (!CompileEscape(body, i)) return false;
        } else if (c == '{') {
            size_t close = body.find('}', i + 1);
            if (close == std::string::npos) return Fail("a { without its }");
            if (!CompileConstruct(body.substr(i + 1, close - i - 1))) return false;
            i = close + 1;
        } else if (c == '}') {
            return Fail("a } without its { (write \\} for the character)");
        } else {
            if (!CompileTextChar(body, i)) return false;
        }
    }
    if (!ifs_.empty()) return Fail("{if} without its {end}");
    EmitToken(kTokenReturn);
    if (!usedRawBytes_ && !CheckTokens()) return Fail("internal: the script bytes hold a false structure token");
    return true;
}

bool MessageCompiler::CompileEscape(const std::string& body, size_t& i) {
    if (i + 1 >= body.size()) return Fail("a \\ at the end of the message");
    char e = body[i + 1];
    switch (e) {
    case 'n': out_.push_back(10); i += 2; return true;
    case 't': out_.push_back(9); i += 2; return true;
    case '\\': case '{': case '}': case '#': case '@': case ' ':
        out_.push_back(static_cast<uint8_t>(e));
        i += 2;
        return true;
    case 'x': {
        if (i + 3 >= body.size() || !std::isxdigit(static_cast<uint8_t>(body[i + 2])) ||
            !std::isxdigit(static_cast<uint8_t>(body[i + 3]))) {
            return Fail("\\x needs two hexadecimal digits");
        }
        uint8_t b = static_cast<uint8_t>(std::stoi(body.substr(i + 2, 2), nullptr, 16));
        if (b >= 1 && b <= 6) return Fail("\\x01-\\x06 are script codes; write the construct, or {bytes} on purpose");
        out_.push_back(b);
        i += 4;
        return true;
    }
    default:
        return Fail(std::string("unknown escape \\") + e);
    }
}

bool MessageCompiler::CompileTextChar(const std::string& body, size_t& i) {
    uint8_t c = static_cast<uint8_t>(body[i]);
    if (c < 0x80) {
        if (c < 0x20 || c == 0x7F) return Fail("a control character in the text (write \\n, \\t or \\xHH)");
        out_.push_back(c);
        ++i;
        return true;
    }
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (len == 0 || i + len > body.size()) return Fail("the source is not valid UTF-8");
    std::string ch = body.substr(i, len);
    std::string sjis;
    if (!tools::ToSjis(ch, sjis)) {
        return Fail("\"" + ch + "\" has no Shift-JIS form");
    }
    out_.insert(out_.end(), sjis.begin(), sjis.end());
    i += len;
    return true;
}

bool MessageCompiler::CompileConstruct(const std::string& inner) {
    src_ = inner;
    pos_ = 0;
    size_t save = pos_;
    std::string word = ReadIdent();
    auto needEnd = [&]() { return AtEnd() || Fail("unexpected \"" + src_.substr(pos_) + "\" in {" + inner + "}"); };

    if (word == "if") {
        EmitToken(kTokenIf);
        if (!ParseLogic() || !needEnd()) return false;
        EmitToken(kTokenOpen);
        ifs_.push_back(IfFrame{});
        return true;
    }
    if (word == "elif") {
        if (ifs_.empty() || ifs_.back().hasElse) return Fail("{elif} outside an {if} or after its {else}");
        // An else-if is written as an else whose block holds the next if; the closing braces
        // follow at {end}. This is the one form the interpreter runs right on every path.
        EmitToken(kTokenClose);
        EmitToken(kTokenElse);
        EmitToken(kTokenOpen);
        EmitToken(kTokenIf);
        if (!ParseLogic() || !needEnd()) return false;
        EmitToken(kTokenOpen);
        ++ifs_.back().elifs;
        return true;
    }
    if (word == "else") {
        if (!needEnd()) return false;
        if (ifs_.empty() || ifs_.back().hasElse) return Fail("{else} outside an {if} or twice in one");
        EmitToken(kTokenClose);
        EmitToken(kTokenElse);
        EmitToken(kTokenOpen);
        ifs_.back().hasElse = true;
        return true;
    }
    if (word == "end") {
        if (!needEnd()) return false;
        if (ifs_.empty()) return Fail("{end} without an {if}");
        for (int k = 0; k <= ifs_.back().elifs; ++k) EmitToken(kTokenClose);
        ifs_.pop_back();
        return true;
    }
    if (word == "return") {
        if (AtEnd()) {
            EmitToken(kTokenReturn);
            return true;
        }
        out_.push_back(kCommand);
        out_.push_back('R');
        return ParseOpenExpression() && needEnd();
    }
    if (word == "call" || word == "jump") {
        SkipSpaces();
        size_t start = pos_;
        while (pos_ < src_.size() && IsDigit(static_cast<uint8_t>(src_[pos_]))) ++pos_;
        if (start == pos_ || pos_ - start > 5) return Fail("{" + word + "} needs a message id");
        unsigned long id = std::stoul(src_.substr(start, pos_ - start));
        if (id > 0xFFFF) return Fail("{" + word + "} takes ids up to 65535");
        if (!needEnd()) return false;
        uint8_t low = static_cast<uint8_t>(id & 0xFF);
        uint8_t high = static_cast<uint8_t>(id >> 8);
        out_.push_back(kCommand);
        out_.push_back(word == "call" ? 'C' : 'J');
        out_.push_back(low);
        out_.push_back(high);
        // A 5 among the id bytes could join the bytes behind it into a structure token when a
        // skipped block is searched byte by byte; a zero behind them (an ignored code) keeps
        // them apart.
        if (low == kStructure || high == kStructure) out_.push_back(0);
        return true;
    }
    if (word == "skip") {
        out_.push_back(kCommand);
        out_.push_back('S');
        return ParseOpenExpression() && needEnd();
    }
    if (word == "wait") {
        out_.push_back(kCommand);
        out_.push_back('F');
        out_.push_back(0);
        return ParseOpenExpression() && needEnd();
    }
    if (word == "set") {
        std::string target = ReadIdent();
        uint8_t code;
        int table;
        if (!ParseSlotName(target, code, table) || table == kPlayerTable) {
            return Fail("{set} needs an entity slot or a register 0-5, not \"" + target + "\"");
        }
        if (!Accept("=")) return Fail("{set " + target + "} needs = and an expression");
        out_.push_back(kCommand);
        out_.push_back('M');
        out_.push_back(kReference);
        out_.push_back(code);
        return ParseOpenExpression() && needEnd();
    }
    if (word == "wrap") {
        if (!needEnd()) return false;
        out_.push_back(kEscape);
        out_.push_back('W');
        return true;
    }
    if (word == "kata" || word == "half" || word == "hira") {
        if (!needEnd()) return false;
        out_.push_back(kEscape);
        out_.push_back(word == "kata" ? 'K' : word == "half" ? 'k' : 'H');
        return true;
    }
    if (word == "esc") {
        SkipSpaces();
        std::string rest = src_.substr(pos_);
        if (rest.size() != 2 || (rest[0] != 'C' && rest[0] != 'V' && rest[0] != 'W') ||
            static_cast<uint8_t>(rest[1]) <= 0x20 || static_cast<uint8_t>(rest[1]) >= 0x7F) {
            return Fail("{esc} takes C, V or W and one character, as in {esc C3}");
        }
        out_.push_back(kEscape);
        out_.push_back(static_cast<uint8_t>(rest[0]));
        out_.push_back(static_cast<uint8_t>(rest[1]));
        return true;
    }
    if (word == "bytes") {
        usedRawBytes_ = true;
        std::istringstream in(src_.substr(pos_));
        std::string hex;
        int count = 0;
        while (in >> hex) {
            if (hex.size() != 2 || !std::isxdigit(static_cast<uint8_t>(hex[0])) ||
                !std::isxdigit(static_cast<uint8_t>(hex[1]))) {
                return Fail("{bytes} takes two-digit hexadecimal bytes");
            }
            out_.push_back(static_cast<uint8_t>(std::stoi(hex, nullptr, 16)));
            ++count;
        }
        return count > 0 || Fail("{bytes} without bytes");
    }
    // Anything else is an output expression; "=" in front is allowed.
    pos_ = save;
    Accept("=");
    size_t start = out_.size();
    if (!ParseOpenExpression() || !needEnd()) return false;
    if (out_[start] != kReference) return Fail("an output {expression} must start with a reference");
    return true;
}

bool MessageCompiler::ParseOpenExpression() {
    LastOperand last;
    if (!ParseExpression(last)) return false;
    // Behind the expression comes whatever the script holds next: a zero (an ignored code) keeps
    // a bare reference from taking it as a property and a literal from taking it as a digit.
    if (last == LastOperand::BareRef || last == LastOperand::Literal) out_.push_back(0);
    return true;
}

bool MessageCompiler::ParseExpression(LastOperand& last) {
    bool takesRest = false;
    if (!ParseOperand(last, takesRest)) return false;
    for (;;) {
        SkipSpaces();
        if (pos_ >= src_.size()) break;
        char op = src_[pos_];
        if (op != '+' && op != '-' && op != '*' && op != '/' && op != '%') break;
        if (takesRest) return Fail("chance(...) and random(...) take the rest of their expression: put them last");
        ++pos_;
        out_.push_back(kOperator);
        out_.push_back(static_cast<uint8_t>(op));
        if (!ParseOperand(last, takesRest)) return false;
    }
    // Stallion slot 1 is kind code 5: a bare one directly before a structure token would read as
    // a token of its own in a skipped block, so it gets "+ 0" behind it.
    if (last == LastOperand::BareStallion1) {
        out_.push_back(kOperator);
        out_.push_back('+');
        out_.push_back('0');
        last = LastOperand::Literal;
    }
    return true;
}

bool MessageCompiler::ParseSlotName(const std::string& ident, uint8_t& code, int& table) {
    if (ident == "player") {
        code = kPlayerCode;
        table = kPlayerTable;
        return true;
    }
    size_t d = ident.size();
    while (d > 0 && IsDigit(static_cast<uint8_t>(ident[d - 1]))) --d;
    if (d == ident.size() || d == 0 || ident.size() - d > 2) return false;
    std::string base = ident.substr(0, d);
    int slot = std::stoi(ident.substr(d));
    if (base == "reg") {
        if (slot >= kReadableRegisters) return false;
        code = static_cast<uint8_t>(kFirstRegisterCode + slot);
        table = kRegisterTable;
        return true;
    }
    for (int k = 0; k < kEntityKinds; ++k) {
        if (base == kKinds[k].name && slot < kKinds[k].slots) {
            code = static_cast<uint8_t>(kKinds[k].firstCode + slot);
            table = k;
            return true;
        }
    }
    return false;
}

bool MessageCompiler::ParseProperty(int table, LastOperand& last) {
    if (!Accept(".")) {
        last = LastOperand::BareRef;
        return true;
    }
    SkipSpaces();
    uint8_t code;
    if (pos_ < src_.size() && IsDigit(static_cast<uint8_t>(src_[pos_]))) {
        size_t start = pos_;
        while (pos_ < src_.size() && IsDigit(static_cast<uint8_t>(src_[pos_]))) ++pos_;
        int n = std::stoi(src_.substr(start, std::min<size_t>(pos_ - start, 4)));
        if (n < 32 || n > 255) return Fail("a property code is 32-255");
        code = static_cast<uint8_t>(n);
    } else {
        std::string name = ReadIdent();
        if (!FindPropertyCode(table, name, code)) return Fail("unknown property \"" + name + "\"");
    }
    out_.push_back(code);
    last = LastOperand::Other;
    return true;
}

bool MessageCompiler::ParseOperand(LastOperand& last, bool& takesRest) {
    SkipSpaces();
    takesRest = false;
    if (pos_ >= src_.size()) return Fail("an operand is missing");
    char c = src_[pos_];
    if (IsDigit(static_cast<uint8_t>(c)) || c == '%') {
        size_t start = pos_++;
        while (pos_ < src_.size() && IsDigit(static_cast<uint8_t>(src_[pos_]))) ++pos_;
        if (pos_ - start > kLiteralLength) return Fail("a number literal has at most 11 characters");
        out_.insert(out_.end(), src_.begin() + static_cast<std::ptrdiff_t>(start),
                    src_.begin() + static_cast<std::ptrdiff_t>(pos_));
        last = LastOperand::Literal;
        return true;
    }
    if (c == '(') return Fail("expressions have no parentheses: they run strictly left to right");
    std::string ident = ReadIdent();
    if (ident.empty()) return Fail("unexpected \"" + src_.substr(pos_) + "\"");
    if (ident == "chance" || ident == "random") {
        if (!Accept("(")) return Fail(ident + " needs (expression)");
        out_.push_back(kReference);
        out_.push_back(ident == "chance" ? kChanceCode : kRandomCode);
        if (!ParseExpression(last)) return false;
        if (!Accept(")")) return Fail(ident + "(... needs its )");
        takesRest = true;
        return true;
    }
    for (const DateName& d : kDates) {
        if (ident == d.name) {
            out_.push_back(kReference);
            out_.push_back(d.code);
            last = LastOperand::Other;
            return true;
        }
    }
    uint8_t code;
    int table;
    if (!ParseSlotName(ident, code, table)) return Fail("unknown name \"" + ident + "\"");
    out_.push_back(kReference);
    out_.push_back(code);
    if (!ParseProperty(table, last)) return false;
    if (last == LastOperand::BareRef && code == kStructure) last = LastOperand::BareStallion1;
    return true;
}

bool MessageCompiler::ParseCondition() {
    LastOperand last;
    if (!ParseExpression(last)) return false;
    static const std::pair<const char*, char> kComparisons[] = {
        {"==", '='}, {"!=", '!'}, {"<=", '{'}, {">=", '}'}, {"=", '='}, {"<", '<'}, {">", '>'},
    };
    for (const auto& [text, byte] : kComparisons) {
        if (Accept(text)) {
            out_.push_back(kComparison);
            out_.push_back(static_cast<uint8_t>(byte));
            return ParseExpression(last);
        }
    }
    return true;
}

bool MessageCompiler::ParseLogic() {
    if (!ParseCondition()) return false;
    for (;;) {
        char op;
        if (Accept("&&") || Accept("&")) {
            op = '&';
        } else if (Accept("||") || Accept("|")) {
            op = '|';
        } else {
            return true;
        }
        out_.push_back(kLogic);
        out_.push_back(static_cast<uint8_t>(op));
        if (!ParseCondition()) return false;
    }
}

// A skipped block is searched byte by byte for tokens, stepping over each token it finds. Walking
// the whole script that way must meet only the tokens that were written as such (5, 5, 4-9 made
// of the end of one token and the start of the next is never looked at).
bool MessageCompiler::CheckTokens() const {
    for (size_t p = 0; p + 2 < out_.size();) {
        if (tokenStarts_.count(p) != 0) {
            p += 3;
            continue;
        }
        if (out_[p] == kStructure && out_[p + 1] == kStructure && out_[p + 2] >= 4 && out_[p + 2] <= 9) return false;
        ++p;
    }
    return true;
}

// ---- Disassembler ---------------------------------------------------------------------------------

class MessageDisassembler {
public:
    explicit MessageDisassembler(const Bytes& b) : b_(b) {
        // The closing return is written by the compiler itself; nothing before it may be read
        // as reaching into it.
        if (b_.size() >= 3 && b_[b_.size() - 3] == kStructure && b_[b_.size() - 2] == kStructure &&
            b_.back() == kTokenReturn) {
            b_.resize(b_.size() - 3);
        }
    }

    std::string Run();

private:
    enum class ItemType { Text, IfOpen, Else, End };
    struct Item {
        ItemType type;
        std::string text;
        size_t begin;
        size_t end;
    };

    bool IsToken(size_t i, uint8_t x) const {
        return i + 2 < b_.size() && b_[i] == kStructure && b_[i + 1] == kStructure && b_[i + 2] == x;
    }
    bool IsAnyToken(size_t i) const {
        return i + 2 < b_.size() && b_[i] == kStructure && b_[i + 1] == kStructure && b_[i + 2] >= 4 && b_[i + 2] <= 9;
    }
    void AddText(const std::string& s, size_t begin, size_t end) { items_.push_back({ItemType::Text, s, begin, end}); }
    static std::string RawBytes(const Bytes& b, size_t begin, size_t end) {
        std::string s = "{bytes";
        for (size_t i = begin; i < end; ++i) {
            s += ' ';
            s += Hex2(b[i]);
        }
        return s + "}";
    }
    bool DecodeOperand(size_t& i, std::string& out, LastOperand& last, bool& takesRest) const;
    bool DecodeExpression(size_t& i, std::string& out, LastOperand& last) const;
    bool DecodeOpenExpression(size_t& i, std::string& out) const;
    bool DecodeCondition(size_t& i, std::string& out) const;
    bool DecodeLogic(size_t& i, std::string& out) const;
    bool DecodeCommand(size_t& i);
    void DecodeText(size_t& i);

    Bytes b_;
    std::vector<Item> items_;
};

bool MessageDisassembler::DecodeOperand(size_t& i, std::string& out, LastOperand& last, bool& takesRest) const {
    takesRest = false;
    if (i >= b_.size()) return false;
    uint8_t c = b_[i];
    if (c == '%' || IsDigit(c)) {
        size_t j = i + 1;
        while (j < b_.size() && j - i < kLiteralLength && IsDigit(b_[j])) ++j;
        out = std::string(b_.begin() + static_cast<std::ptrdiff_t>(i), b_.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
        last = LastOperand::Literal;
        return true;
    }
    if (c != kReference || i + 1 >= b_.size()) return false;
    uint8_t code = b_[i + 1];
    std::string name;
    int table;
    int slot = 0;
    int kind = FindEntityKind(code, slot);
    if (kind >= 0) {
        name = std::string(kKinds[kind].name) + std::to_string(slot);
        table = kind;
    } else if (code == kPlayerCode) {
        name = "player";
        table = kPlayerTable;
    } else if (code >= kFirstRegisterCode && code < kFirstRegisterCode + kReadableRegisters) {
        name = "reg" + std::to_string(code - kFirstRegisterCode);
        table = kRegisterTable;
    } else if (code == kChanceCode || code == kRandomCode) {
        size_t j = i + 2;
        std::string inner;
        if (!DecodeExpression(j, inner, last)) return false;
        out = std::string(code == kChanceCode ? "chance(" : "random(") + inner + ")";
        i = j;
        takesRest = true;
        return true;
    } else {
        for (const DateName& d : kDates) {
            if (d.code == code) {
                out = d.name;
                i += 2;
                last = LastOperand::Other;
                return true;
            }
        }
        return false;
    }
    i += 2;
    if (i < b_.size() && b_[i] >= 32) {
        out = name + "." + PropertyName(table, b_[i]);
        ++i;
        last = LastOperand::Other;
    } else {
        out = name;
        last = code == kStructure ? LastOperand::BareStallion1 : LastOperand::BareRef;
    }
    return true;
}

bool MessageDisassembler::DecodeExpression(size_t& i, std::string& out, LastOperand& last) const {
    bool takesRest;
    std::string operand;
    if (!DecodeOperand(i, operand, last, takesRest)) return false;
    out = operand;
    LastOperand before = LastOperand::Other;
    std::string beforeText = out;
    char lastOp = 0;
    while (i + 1 < b_.size() && b_[i] == kOperator) {
        char op = static_cast<char>(b_[i + 1]);
        if (op != '+' && op != '-' && op != '*' && op != '/' && op != '%') return false;
        size_t j = i + 2;
        LastOperand next;
        if (!DecodeOperand(j, operand, next, takesRest)) return false;
        before = last;
        beforeText = out;
        lastOp = op;
        out += std::string(" ") + op + " " + operand;
        last = next;
        i = j;
    }
    // The compiler writes "+ 0" behind a bare stallion slot 1 that ends an expression.
    if (last == LastOperand::Literal && before == LastOperand::BareStallion1 && lastOp == '+' &&
        out.size() >= 4 && out.compare(out.size() - 4, 4, " + 0") == 0 && operand == "0") {
        out = beforeText;
        return true;
    }
    return last != LastOperand::BareStallion1;
}

bool MessageDisassembler::DecodeOpenExpression(size_t& i, std::string& out) const {
    LastOperand last;
    if (!DecodeExpression(i, out, last)) return false;
    if (last == LastOperand::BareRef || last == LastOperand::Literal) {
        if (i >= b_.size() || b_[i] != 0) return false;
        ++i;
    }
    return true;
}

bool MessageDisassembler::DecodeCondition(size_t& i, std::string& out) const {
    LastOperand last;
    if (!DecodeExpression(i, out, last)) return false;
    if (i + 1 < b_.size() && b_[i] == kComparison) {
        const char* text;
        switch (b_[i + 1]) {
        case '=': text = " = "; break;
        case '!': text = " != "; break;
        case '<': text = " < "; break;
        case '>': text = " > "; break;
        case '{': text = " <= "; break;
        case '}': text = " >= "; break;
        default: return false;
        }
        size_t j = i + 2;
        std::string second;
        if (!DecodeExpression(j, second, last)) return false;
        out += text + second;
        i = j;
    }
    return true;
}

bool MessageDisassembler::DecodeLogic(size_t& i, std::string& out) const {
    if (!DecodeCondition(i, out)) return false;
    while (i + 1 < b_.size() && b_[i] == kLogic) {
        char op = static_cast<char>(b_[i + 1]);
        if (op != '&' && op != '|') return false;
        size_t j = i + 2;
        std::string next;
        if (!DecodeCondition(j, next)) return false;
        out += std::string(" ") + op + " " + next;
        i = j;
    }
    return true;
}

bool MessageDisassembler::DecodeCommand(size_t& i) {
    if (i + 1 >= b_.size()) return false;
    uint8_t letter = b_[i + 1];
    size_t j = i + 2;
    std::string text;
    switch (letter) {
    case 'C':
    case 'J': {
        if (j + 1 >= b_.size()) return false;
        uint8_t low = b_[j];
        uint8_t high = b_[j + 1];
        j += 2;
        if (low == kStructure || high == kStructure) {
            if (j >= b_.size() || b_[j] != 0) return false;
            ++j;
        }
        text = std::string(letter == 'C' ? "{call " : "{jump ") + std::to_string(low | (high << 8)) + "}";
        break;
    }
    case 'R':
    case 'S': {
        std::string e;
        if (!DecodeOpenExpression(j, e)) return false;
        text = std::string(letter == 'R' ? "{return " : "{skip ") + e + "}";
        break;
    }
    case 'F': {
        if (j >= b_.size() || b_[j] != 0) return false;
        ++j;
        std::string e;
        if (!DecodeOpenExpression(j, e)) return false;
        text = "{wait " + e + "}";
        break;
    }
    case 'M': {
        if (j + 1 >= b_.size() || b_[j] != kReference) return false;
        uint8_t code = b_[j + 1];
        std::string name;
        int slot = 0;
        int kind = FindEntityKind(code, slot);
        if (kind >= 0) {
            name = std::string(kKinds[kind].name) + std::to_string(slot);
        } else if (code >= kFirstRegisterCode && code < kFirstRegisterCode + kReadableRegisters) {
            name = "reg" + std::to_string(code - kFirstRegisterCode);
        } else {
            return false;
        }
        j += 2;
        std::string e;
        if (!DecodeOpenExpression(j, e)) return false;
        text = "{set " + name + " = " + e + "}";
        break;
    }
    default:
        return false;
    }
    AddText(text, i, j);
    i = j;
    return true;
}

void MessageDisassembler::DecodeText(size_t& i) {
    uint8_t c = b_[i];
    std::string s;
    size_t n = 1;
    if (c == 10) {
        s = "\\n\n";
    } else if (c == 9) {
        s = "\\t";
    } else if (c < 0x20) {
        if (c >= 1 && c <= 6) {
            s = RawBytes(b_, i, i + 1);
        } else {
            s = "\\x" + Hex2(c);
        }
    } else if (c < 0x7F) {
        if (c == '\\' || c == '{' || c == '}' || c == '#' || c == '@') s = "\\";
        s += static_cast<char>(c);
    } else if (c >= 0xA1 && c <= 0xDF) {
        s = plat::SjisToUtf8(std::string(1, static_cast<char>(c)));
    } else if (plat::IsSjisLeadByte(c) && i + 1 < b_.size()) {
        std::string two{static_cast<char>(c), static_cast<char>(b_[i + 1])};
        std::string utf8 = plat::SjisToUtf8(two);
        uint8_t t = b_[i + 1];
        bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
        if (trail && utf8.find("\xEF\xBF\xBD") == std::string::npos && plat::Utf8ToSjis(utf8) == two) {
            s = utf8;
            n = 2;
        } else {
            s = "\\x" + Hex2(c);
        }
    } else {
        s = "\\x" + Hex2(c);
    }
    AddText(s, i, i + n);
    i += n;
}

std::string MessageDisassembler::Run() {
    size_t end = b_.size();
    for (size_t i = 0; i < end;) {
        if (IsToken(i, kTokenIf)) {
            size_t j = i + 3;
            std::string cond;
            if (DecodeLogic(j, cond) && IsToken(j, kTokenOpen)) {
                items_.push_back({ItemType::IfOpen, "{if " + cond + "}", i, j + 3});
                i = j + 3;
                continue;
            }
        } else if (IsToken(i, kTokenClose)) {
            if (IsToken(i + 3, kTokenElse) && IsToken(i + 6, kTokenOpen)) {
                items_.push_back({ItemType::Else, "{else}", i, i + 9});
                i += 9;
            } else {
                items_.push_back({ItemType::End, "{end}", i, i + 3});
                i += 3;
            }
            continue;
        } else if (IsToken(i, kTokenReturn)) {
            AddText("{return}", i, i + 3);
            i += 3;
            continue;
        } else if (b_[i] == kCommand) {
            if (DecodeCommand(i)) continue;
        } else if (b_[i] == kReference) {
            size_t j = i;
            std::string e;
            if (DecodeOpenExpression(j, e)) {
                AddText("{" + e + "}", i, j);
                i = j;
                continue;
            }
        } else if (b_[i] == kEscape && i + 1 < end) {
            uint8_t letter = b_[i + 1];
            if (letter == 'K' || letter == 'k' || letter == 'H') {
                AddText(letter == 'K' ? "{kata}" : letter == 'k' ? "{half}" : "{hira}", i, i + 2);
                i += 2;
                continue;
            }
            if (letter == 'W') {
                AddText("{wrap}", i, i + 2);
                i += 2;
                continue;
            }
            if ((letter == 'C' || letter == 'V') && i + 2 < end && b_[i + 2] > 0x20 &&
                b_[i + 2] < 0x7F && b_[i + 2] != '}') {
                AddText(std::string("{esc ") + static_cast<char>(letter) + static_cast<char>(b_[i + 2]) + "}", i, i + 3);
                i += 3;
                continue;
            }
        }
        if (b_[i] == kStructure || b_[i] == kCommand || b_[i] == kReference) {
            // No construct of the notation starts here: the byte stands as it is.
            size_t n = IsAnyToken(i) ? 3 : 1;
            AddText(RawBytes(b_, i, i + n), i, i + n);
            i += n;
            continue;
        }
        DecodeText(i);
    }
    // Structure that does not balance has no notation of its own: it stays as bytes.
    std::vector<size_t> open;
    std::vector<bool> hasElse;
    std::vector<std::vector<size_t>> elses;
    for (size_t k = 0; k < items_.size(); ++k) {
        Item& it = items_[k];
        if (it.type == ItemType::IfOpen) {
            open.push_back(k);
            hasElse.push_back(false);
            elses.emplace_back();
        } else if (it.type == ItemType::Else) {
            if (open.empty() || hasElse.back()) {
                it = {ItemType::Text, RawBytes(b_, it.begin, it.end), it.begin, it.end};
            } else {
                hasElse.back() = true;
                elses.back().push_back(k);
            }
        } else if (it.type == ItemType::End) {
            if (open.empty()) {
                it = {ItemType::Text, RawBytes(b_, it.begin, it.end), it.begin, it.end};
            } else {
                open.pop_back();
                hasElse.pop_back();
                elses.pop_back();
            }
        }
    }
    for (size_t f = 0; f < open.size(); ++f) {
        Item& it = items_[open[f]];
        // The condition is shown as bytes too: it was never meant as text.
        it = {ItemType::Text, RawBytes(b_, it.begin, it.end), it.begin, it.end};
        for (size_t e : elses[f]) items_[e] = {ItemType::Text, RawBytes(b_, items_[e].begin, items_[e].end),
                                               items_[e].begin, items_[e].end};
    }

    std::string joined;
    for (const Item& it : items_) joined += it.text;
    // Spaces at either end of a line would be taken off by the reader: escape them.
    std::string out;
    std::istringstream lines(joined);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (!first) out += "\n";
        first = false;
        if (!line.empty() && line[0] == ' ') line = "\\" + line;
        if (line.size() >= 2 && line.back() == ' ' && !(line.size() == 2 && line[0] == '\\')) {
            line.insert(line.size() - 1, "\\");
        }
        out += line;
    }
    return out;
}

// ---- Source files ---------------------------------------------------------------------------------

std::string JoinSourceLine(const std::string& raw) {
    size_t b = 0;
    while (b < raw.size() && (raw[b] == ' ' || raw[b] == '\t')) ++b;
    size_t e = raw.size();
    while (e > b && (raw[e - 1] == ' ' || raw[e - 1] == '\t')) --e;
    std::string s = raw.substr(b, e - b);
    // "\ " at the end of a line keeps its space.
    if (e < raw.size()) {
        size_t slashes = 0;
        while (slashes < s.size() && s[s.size() - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 1) s += ' ';
    }
    return s;
}

}  // namespace

bool ParseMessageSource(const std::string& text, const std::string& fileName, std::vector<MessageSource>& out,
                        std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    MessageSource* current = nullptr;
    std::set<uint32_t> seen;
    for (const MessageSource& m : out) seen.insert(m.id);
    auto where = [&]() { return fileName + ":" + std::to_string(lineNo) + ": "; };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (raw[first] == '#') continue;
        if (raw[0] == '@') {
            size_t p = 1;
            while (p < raw.size() && IsDigit(static_cast<uint8_t>(raw[p]))) ++p;
            std::string rest = raw.substr(p);
            size_t r = rest.find_first_not_of(" \t");
            if (p == 1 || p > 6 || (r != std::string::npos && rest[r] != '#')) {
                error = where() + "a header is @ and a message id";
                return false;
            }
            uint32_t id = static_cast<uint32_t>(std::stoul(raw.substr(1, p - 1)));
            if (id >= kMessagesPerBlock * kBlockCount) {
                error = where() + "message ids go up to 63999";
                return false;
            }
            if (!seen.insert(id).second) {
                error = where() + "message " + std::to_string(id) + " is written twice";
                return false;
            }
            out.push_back(MessageSource{id, "", fileName, lineNo});
            current = &out.back();
            continue;
        }
        if (current == nullptr) {
            error = where() + "text before the first @id header";
            return false;
        }
        current->body += JoinSourceLine(raw);
    }
    return true;
}

bool CompileMessage(const std::string& body, Bytes& out, std::string& error) {
    error.clear();
    // A body may still hold its lines (as the disassembler prints it): they are joined the way
    // the source reader joins them, which changes nothing in a body joined already.
    std::string joined;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') continue;
        joined += JoinSourceLine(line);
    }
    MessageCompiler compiler(out, error);
    return compiler.Compile(joined);
}

std::string DisassembleMessage(const Bytes& script) {
    MessageDisassembler d(script);
    return d.Run();
}

bool BuildMessageBlock(uint32_t block, const std::map<uint32_t, Bytes>& messages, Bytes& out, std::string& error) {
    uint32_t count = messages.empty() ? 0 : messages.rbegin()->first + 1;
    if (count > kMessagesPerBlock) {
        error = "block " + std::to_string(block) + " has an index past 999";
        return false;
    }
    out.assign(2 + 2 * static_cast<size_t>(count), 0);
    out[0] = static_cast<uint8_t>(count);
    out[1] = static_cast<uint8_t>(count >> 8);
    size_t emptyScript = 0;
    if (messages.size() < count) {
        // Indexes without a message share one script that only returns.
        emptyScript = out.size();
        out.insert(out.end(), {kStructure, kStructure, kTokenReturn});
    }
    for (uint32_t i = 0; i < count; ++i) {
        auto it = messages.find(i);
        size_t offset = emptyScript;
        if (it != messages.end()) {
            offset = out.size();
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
        if (offset > 0xFFFF) break;   // the size check below reports it
        out[2 + 2 * i] = static_cast<uint8_t>(offset);
        out[3 + 2 * i] = static_cast<uint8_t>(offset >> 8);
    }
    size_t limit = block == 0 ? kBlock0Limit : kBlockLimit;
    if (out.size() > limit) {
        error = "block " + std::to_string(block) + " (messages " + std::to_string(block * kMessagesPerBlock) + "-" +
                std::to_string(block * kMessagesPerBlock + 999) + ") takes " + std::to_string(out.size()) +
                " bytes; it may take " + std::to_string(limit);
        return false;
    }
    return true;
}

bool BuildMessageDatabase(const std::map<uint32_t, Bytes>& messages, Bytes& file, std::string& error) {
    uint32_t lastBlock = messages.empty() ? 0 : messages.rbegin()->first / kMessagesPerBlock;
    if (lastBlock >= kBlockCount) {
        error = "message ids go up to 63999";
        return false;
    }
    archive_tool::ArchiveWriter writer;
    writer.SetHeaderTag("RZQQV MESSAGES");
    for (uint32_t b = 0; b <= lastBlock; ++b) {
        std::map<uint32_t, Bytes> inBlock;
        for (auto it = messages.lower_bound(b * kMessagesPerBlock);
             it != messages.end() && it->first < (b + 1) * kMessagesPerBlock; ++it) {
            inBlock.emplace(it->first - b * kMessagesPerBlock, it->second);
        }
        Bytes block;
        if (!BuildMessageBlock(b, inBlock, block, error)) return false;
        writer.AddEntry(std::move(block), archive_tool::Storage::Smaller);
    }
    file = writer.Build();
    if (file.empty()) {
        error = "the message database does not fit a packed data file";
        return false;
    }
    return true;
}

bool CompileMessageFolder(const std::string& folder, std::map<uint32_t, Bytes>& messages, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".msg") files.push_back(e.path());
    }
    if (ec) {
        error = "cannot read the message folder " + folder;
        return false;
    }
    std::sort(files.begin(), files.end());
    std::vector<MessageSource> sources;
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            error = "cannot read " + p.string();
            return false;
        }
        if (!ParseMessageSource(text.str(), p.filename().string(), sources, error)) return false;
    }
    messages.clear();
    for (const MessageSource& m : sources) {
        Bytes script;
        std::string why, marked;
        if (!MarkPhrases(m.body, kTalkColumns, marked, why) || !CompileMessage(marked, script, why)) {
            error = m.file + ":" + std::to_string(m.line) + ": message " + std::to_string(m.id) + ": " + why;
            return false;
        }
        messages[m.id] = std::move(script);
    }
    return true;
}

}  // namespace message_tool

namespace tools {

bool WriteMessageDatabase(const std::string& sourceFolder, const std::string& outFile, std::string& error) {
    std::map<uint32_t, message_tool::Bytes> messages;
    if (!message_tool::CompileMessageFolder(sourceFolder, messages, error)) return false;
    message_tool::Bytes file;
    if (!message_tool::BuildMessageDatabase(messages, file, error)) return false;
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) {
        error = "cannot write " + outFile;
        return false;
    }
    return true;
}

}  // namespace tools

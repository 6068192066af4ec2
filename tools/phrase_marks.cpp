// The phrase marks of the message texts: the lines of a body on every path
// through its {if}s, their widths with the references at their longest, the
// phrases MeCab finds in a line that may not fit, and the marks put before them
// where ICU allows a line break.
#include "tools/phrase_marks.h"

#include <mecab.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace message_tool {

namespace {
// The literals here are UTF-8, as MeCab reads and writes (narrow literals are
// compiled to Shift-JIS).
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// ---- The body as pieces
// ---------------------------------------------------------------------------

struct Piece {
    enum Kind { Char, Newline, Ref, If, Elif, Else, End, Other } kind = Other;
    size_t begin = 0;    // bytes of the body
    std::string text;    // a character (UTF-8), or what MeCab reads for a reference
    int width = 0;       // columns in the talk window
    bool hangs = false;  // a closing mark that may stand past the right edge
};

bool IsHanging(const std::string& c) {
    static const std::string kMarks[] = {U8(u8"、"), U8(u8"。"), U8(u8"，"), U8(u8"．"), U8(u8"？"),
                                         U8(u8"！"), U8(u8"）"), U8(u8"〕"), U8(u8"］"), U8(u8"｝"),
                                         U8(u8"〉"), U8(u8"》"), U8(u8"」"), U8(u8"』"), U8(u8"】")};
    for (const std::string& m : kMarks)
        if (c == m) return true;
    return false;
}

std::string FirstWord(const std::string& inner) {
    size_t b = inner.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = b;
    while (e < inner.size() && (std::isalnum(static_cast<unsigned char>(inner[e])) || inner[e] == '_')) ++e;
    return inner.substr(b, e - b);
}

// What the analyser reads for a reference: a name as a family name, a number as a digit.
std::string ReferenceReading(bool name) { return name ? U8(u8"山田") : U8(u8"３"); }

bool SplitBody(const std::string& body, const ConstructReader& reader, std::vector<Piece>& pieces,
               std::string& error) {
    for (size_t i = 0; i < body.size();) {
        Piece p;
        p.begin = i;
        const unsigned char c = static_cast<unsigned char>(body[i]);
        if (c == '\\' && i + 1 < body.size()) {
            const char e = body[i + 1];
            i += 2;
            if (e == 'n') {
                p.kind = Piece::Newline;
            } else if (e == 'x' && i + 2 <= body.size()) {
                const int b = std::stoi(body.substr(i, 2), nullptr, 16);
                i += 2;
                if (b >= 0x20 && b < 0x7F) {
                    p.kind = Piece::Char;
                    p.text = std::string(1, static_cast<char>(b));
                    p.width = 1;
                }
            } else if (e != 't') {
                p.kind = Piece::Char;
                p.text = std::string(1, e);
                p.width = 1;
            }
        } else if (c == '{') {
            const size_t close = body.find('}', i + 1);
            if (close == std::string::npos) {
                error = "a { without its }";
                return false;
            }
            const std::string inner = body.substr(i + 1, close - i - 1);
            const std::string word = FirstWord(inner);
            i = close + 1;
            if (reader) {
                const ConstructLook look = reader(inner);
                p.kind = look.kind == ConstructLook::Reference ? Piece::Ref
                         : look.kind == ConstructLook::LineEnd ? Piece::Newline
                                                                : Piece::Other;
                if (p.kind == Piece::Ref) {
                    p.width = look.columns;
                    p.text = ReferenceReading(look.name);
                }
            } else if (word == "if")
                p.kind = Piece::If;
            else if (word == "elif")
                p.kind = Piece::Elif;
            else if (word == "else")
                p.kind = Piece::Else;
            else if (word == "end")
                p.kind = Piece::End;
            else if (word == "call" || word == "jump" || word == "set" || word == "skip" || word == "wait" ||
                     word == "return" || word == "kata" || word == "half" || word == "hira" || word == "esc" ||
                     word == "bytes" || word == "wrap") {
                p.kind = Piece::Other;
            } else {
                p.kind = Piece::Ref;
                p.width = LongestReferenceColumns(inner);
                p.text = ReferenceReading(inner.find("name") != std::string::npos);
            }
        } else if (c == '%' && i + 1 < body.size() && body[i + 1] != '%') {
            // A conversion of the formatter the caller fills the text with: a name or
            // a number.
            size_t e = i + 1;
            while (e < body.size() && std::strchr("-+ #0123456789.", body[e]) != nullptr) ++e;
            const bool name = e < body.size() && body[e] == 's';
            i = e < body.size() ? e + 1 : e;
            p.kind = Piece::Ref;
            p.width = name ? 16 : 8;
            p.text = ReferenceReading(name);
        } else {
            const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            p.kind = Piece::Char;
            p.text = body.substr(i, len);
            i += len;
            // Half-width kana are widened when the text runs; their voiced marks join
            // them.
            p.width = len == 1 ? 1 : (p.text == U8(u8"ﾞ") || p.text == U8(u8"ﾟ")) ? 0 : 2;
            p.hangs = IsHanging(p.text);
        }
        pieces.push_back(std::move(p));
    }
    return true;
}

// ---- Paths through the {if}s
// ----------------------------------------------------------------------

// A body as a sequence: a piece, or a choice among branches (an {if} with its
// {elif}s and {else}; without an {else} the empty branch is a choice too).
struct Node {
    int piece = -1;
    std::vector<std::vector<Node>> branches;
};

std::vector<Node> ParseNodes(const std::vector<Piece>& pieces, size_t& i) {
    std::vector<Node> seq;
    while (i < pieces.size()) {
        const Piece::Kind k = pieces[i].kind;
        if (k == Piece::Elif || k == Piece::Else || k == Piece::End) return seq;
        if (k != Piece::If) {
            seq.push_back(Node{static_cast<int>(i++), {}});
            continue;
        }
        Node choice;
        bool hasElse = false;
        ++i;
        for (;;) {
            choice.branches.push_back(ParseNodes(pieces, i));
            if (i >= pieces.size()) break;
            const Piece::Kind at = pieces[i++].kind;
            if (at == Piece::End) break;
            if (at == Piece::Else) hasElse = true;
        }
        if (!hasElse) choice.branches.emplace_back();
        seq.push_back(std::move(choice));
    }
    return seq;
}

constexpr size_t kMostPaths = 512;

std::vector<std::vector<int>> Paths(const std::vector<Node>& seq) {
    std::vector<std::vector<int>> paths(1);
    for (const Node& n : seq) {
        if (n.piece >= 0) {
            for (auto& p : paths) p.push_back(n.piece);
            continue;
        }
        std::vector<std::vector<int>> next;
        for (const auto& p : paths) {
            for (const auto& branch : n.branches) {
                for (const auto& sub : Paths(branch)) {
                    if (next.size() >= kMostPaths) break;
                    next.push_back(p);
                    next.back().insert(next.back().end(), sub.begin(), sub.end());
                }
            }
        }
        paths.swap(next);
    }
    return paths;
}

// ---- Phrases
// ----------------------------------------------------------------------------------------

struct Morpheme {
    std::string pos1, pos2, base, surface;
};

Morpheme ReadFeatures(const char* feature) {
    std::vector<std::string> f(1);
    for (const char* p = feature; *p; ++p) {
        if (*p == ',')
            f.emplace_back();
        else
            f.back() += *p;
    }
    f.resize(7);
    return Morpheme{f[0], f[1], f[6], {}};
}

std::string FirstCharacter(const std::string& s) {
    if (s.empty()) return s;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    return s.substr(0, c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1);
}

std::string LastCharacter(const std::string& s) {
    size_t b = s.size();
    while (b > 0 && (static_cast<unsigned char>(s[b - 1]) & 0xC0) == 0x80) --b;
    return b > 0 ? s.substr(b - 1) : s;
}

// Latin letters, digits and Roman numerals, in half and full width.
bool IsAlphanumeric(const std::string& c) {
    if (c.size() == 1) return std::isalnum(static_cast<unsigned char>(c[0])) != 0;
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(c);
    if (u.length() != 1) return false;
    const UChar ch = u.charAt(0);
    return (ch >= 0xFF10 && ch <= 0xFF19) || (ch >= 0xFF21 && ch <= 0xFF3A) || (ch >= 0xFF41 && ch <= 0xFF5A) ||
           (ch >= 0x2160 && ch <= 0x217F);
}

// A word that stands on its own and so begins a phrase (bunsetsu), with what
// follows it up to the next such word: particles, auxiliaries, suffixes and
// dependent words join the word before.
bool IsIndependent(const Morpheme& m) {
    if (m.pos1 == U8(u8"名詞")) return m.pos2 != U8(u8"接尾") && m.pos2 != U8(u8"非自立") && m.pos2 != U8(u8"特殊");
    if (m.pos1 == U8(u8"動詞") || m.pos1 == U8(u8"形容詞")) return m.pos2 == U8(u8"自立");
    if (m.pos1 == U8(u8"記号")) return m.pos2 == U8(u8"括弧開");
    return m.pos1 == U8(u8"副詞") || m.pos1 == U8(u8"連体詞") || m.pos1 == U8(u8"接続詞") || m.pos1 == U8(u8"感動詞") ||
           m.pos1 == U8(u8"接頭詞") || m.pos1 == U8(u8"フィラー");
}

bool StartsPhrase(const Morpheme& previous, const Morpheme& m) {
    if (!IsIndependent(m)) return false;
    if (previous.pos1 == U8(u8"接頭詞") || (previous.pos1 == U8(u8"記号") && previous.pos2 == U8(u8"括弧開")))
        return false;
    // A compound noun, and a noun with a verb straight after it (準備する, and
    // words the dictionary lacks, as 前走 read as 前 and 走る), is one word; so
    // is a run of letters and digits (ＧⅠ).
    if (previous.pos1 == U8(u8"名詞") && (m.pos1 == U8(u8"名詞") || m.pos1 == U8(u8"動詞"))) return false;
    return !(IsAlphanumeric(LastCharacter(previous.surface)) && IsAlphanumeric(FirstCharacter(m.surface)));
}

class PhraseFinder {
public:
    bool Start(std::string& error) {
        if (tagger_ && lines_) return true;
        const std::string args = std::string("-r /dev/null -d ") + kPhraseDictionary;
        tagger_.reset(mecab_new2(args.c_str()));
        if (!tagger_) {
            error = std::string("MeCab cannot start with the dictionary ") + kPhraseDictionary + ": " +
                    mecab_strerror(nullptr) + " (scripts/install-deps.sh installs it)";
            return false;
        }
        UErrorCode status = U_ZERO_ERROR;
        lines_.reset(icu::BreakIterator::createLineInstance(icu::Locale::createFromName("ja@lb=strict"), status));
        if (U_FAILURE(status) || !lines_) {
            error = "ICU's line breaking cannot start";
            lines_.reset();
            return false;
        }
        return true;
    }

    // The pieces of one line (indexes into `pieces`) before which a phrase
    // begins.
    void Find(const std::vector<Piece>& pieces, const std::vector<int>& line, std::set<int>& marks) {
        std::string text;
        icu::UnicodeString wide;
        std::vector<int> owner;        // the piece of each byte of `text`
        std::vector<int32_t> start16;  // where each piece of `line` starts in `wide`
        std::vector<size_t> start8;
        for (int idx : line) {
            const Piece& p = pieces[static_cast<size_t>(idx)];
            start8.push_back(text.size());
            start16.push_back(wide.length());
            if (p.kind != Piece::Char && p.kind != Piece::Ref) continue;
            text += p.text;
            wide += icu::UnicodeString::fromUTF8(p.text);
            owner.resize(text.size(), idx);
        }
        if (text.empty()) return;
        lines_->setText(wide);
        Morpheme previous;
        bool first = true;
        for (const mecab_node_t* n = mecab_sparse_tonode2(tagger_.get(), text.data(), text.size()); n; n = n->next) {
            if (n->stat == MECAB_BOS_NODE || n->stat == MECAB_EOS_NODE) continue;
            Morpheme m = ReadFeatures(n->feature);
            m.surface.assign(n->surface, n->length);
            const size_t at = static_cast<size_t>(n->surface - text.data());
            if (!first && StartsPhrase(previous, m)) {
                // Only where a piece begins (never inside a reference) and ICU allows a
                // break.
                for (size_t k = 0; k < line.size(); ++k) {
                    if (start8[k] != at || owner[at] != line[k]) continue;
                    if (lines_->isBoundary(start16[k])) marks.insert(line[k]);
                    break;
                }
            }
            previous = m;
            first = false;
        }
    }

private:
    struct TaggerFree {
        void operator()(mecab_t* m) const { mecab_destroy(m); }
    };
    std::unique_ptr<mecab_t, TaggerFree> tagger_;
    std::unique_ptr<icu::BreakIterator> lines_;
};

PhraseFinder& Finder() {
    static PhraseFinder finder;
    return finder;
}

// The columns of a line, closing marks that may hang at its end not counted.
int LineColumns(const std::vector<Piece>& pieces, const std::vector<int>& line) {
    int width = 0, counted = 0;
    for (int idx : line) {
        const Piece& p = pieces[static_cast<size_t>(idx)];
        width += p.width;
        if (p.width > 0 && !p.hangs) counted = width;
    }
    return counted;
}

}  // namespace

int LongestReferenceColumns(const std::string& construct) {
    std::string s;
    for (char c : construct)
        if (c != ' ' && c != '\t' && c != '=') s += c;
    const size_t dot = s.find('.');
    std::string kind = s.substr(0, dot);
    while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
    const std::string property = dot == std::string::npos ? "" : s.substr(dot + 1);
    const bool horse =
        kind == "racehorse" || kind == "stallion" || kind == "broodmare" || kind == "young" || kind == "registry";
    auto has = [&](const char* part) { return property.find(part) != std::string::npos; };
    if (s.find_first_of("+-*/%") != std::string::npos || property.empty()) return 8;  // a number
    if (kind == "reg") return property == "value" ? 8 : 14;                           // amounts and formatted numbers
    if (has("race_name") || has("main_win_name") || (kind == "race" && property == "name")) return 28;
    if (kind == "race") return property == "short_name" ? 16 : 8;
    if (has("line_name")) return 14;
    if (has("country_name")) return 10;
    if (has("country_short_name")) return 4;
    if (has("stable_name") || has("affiliation_name") || has("area_name")) return 12;
    if (has("value_amount")) return 14;
    if (horse && has("name")) return 18;
    if (has("ranch_name") || (kind == "ranch" && property == "name")) return 20;
    if (has("family_name") || has("given_name") || has("short_name")) return 8;
    if (has("name")) return 16;  // the whole names of people and owners, the player's name
    return kind == "player" && property == "funds" ? 14 : 8;
}

bool MarkPhrases(const std::string& body, int columns, std::string& marked, std::string& error,
                 const ConstructReader& reader) {
    marked = body;
    std::vector<Piece> pieces;
    if (!SplitBody(body, reader, pieces, error)) return false;
    size_t i = 0;
    const std::vector<Node> nodes = ParseNodes(pieces, i);
    std::set<int> marks;
    bool started = false;
    for (const std::vector<int>& path : Paths(nodes)) {
        std::vector<int> line;
        for (size_t k = 0; k <= path.size(); ++k) {
            if (k < path.size() && pieces[static_cast<size_t>(path[k])].kind != Piece::Newline) {
                line.push_back(path[k]);
                continue;
            }
            if (LineColumns(pieces, line) > columns) {
                if (!started && !Finder().Start(error)) return false;
                started = true;
                // A line of more than one phrase gets a mark before its first phrase too: a
                // marked line breaks at marks only.
                std::set<int> found;
                Finder().Find(pieces, line, found);
                if (!found.empty()) {
                    marks.insert(found.begin(), found.end());
                    for (int idx : line) {
                        const Piece::Kind kind = pieces[static_cast<size_t>(idx)].kind;
                        if (kind == Piece::Char || kind == Piece::Ref) {
                            marks.insert(idx);
                            break;
                        }
                    }
                }
            }
            line.clear();
        }
    }
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        marked.insert(pieces[static_cast<size_t>(*it)].begin, "{wrap}");
    }
    return true;
}

}  // namespace message_tool

// The commentary text: its source read and checked, entry 0 laid out and packed.
#include "tools/commentary_text_writer.h"

#include <filesystem>

#include "gamekit/text_box.h"
#include "platform/sjis.h"
#include "race/caption_board.h"
#include "tools/phrase_marks.h"
#include "tools/race_view_files.h"
#include "tools/text_lines.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

// The template codes a message may hold.
bool IsKnownCode(int code) { return (code >= 1 && code <= 22) || code == 28 || code == 29; }

// A template code is one or two digits, so "7" and "07" both give 7. Other names give -1, which
// IsKnownCode refuses. With length and digits tested first, std::stoi has nothing to throw on.
int CodeOf(const std::string& name) {
    return name.empty() || name.size() > 2 || name.find_first_not_of("0123456789") != std::string::npos ? -1
                                                                                                       : std::stoi(name);
}

// How a construct of a message stands in a line of the board: a code at the most columns it fills
// in (numbers and places up to 18 in one or two digits, names at their fields' longest), a line
// break or a cleared board as a line's end, a pause as nothing.
message_tool::ConstructLook LookOfConstruct(const std::string& name) {
    using Look = message_tool::ConstructLook;
    if (name == "br") return {Look::LineEnd, 0, false};
    auto number = [](int columns) { return Look{Look::Reference, columns, false}; };
    auto named = [](int columns) { return Look{Look::Reference, columns, true}; };
    switch (CodeOf(name)) {
    case kCodeRaceNumber: case kCodeRunnerCount: case kCodeValue0: case kCodeValue1: return number(2);
    case kCodeMainNumber: return number(4);                          // "１８番"
    // Kanji fill two columns and half-width digits one: 2 + 2 + 2 + 2 + 1 = 9.
    case kCodeTime1: return number(9);                               // "59分59秒9"
    case kCodeTime2: return number(4);                               // "59秒"
    case kCodeMargin1: case kCodeMargin2: return number(8);          // "１２馬身"
    case kCodeRaceName: case kCodeLongRaceName: return named(28);
    case kCodeMainRunner: case kCodeSecondRunner: case kCodeThirdRunner: case kCodeFavourite: return named(18);
    case kCodeMainJockey: return named(16);
    case kCodePlayerName: return named(8);
    case kCodeRacecourse: return named(12);
    case kCodeCountry: return named(10);
    case kCodeAnnouncer: return named(6);
    case kCodeClear: return {Look::LineEnd, 0, false};
    // An unknown name lands here as well, since CodeOf gives -1 for it; ReadCommentarySource
    // refuses it when it translates the marked text.
    default: return {};                                              // a pause
    }
}

}  // namespace

// Each line goes through two steps: MarkPhrases rewrites the text with its phrase marks, then the
// inner loop turns the result into the board's bytes. Reading stops at the first bad line and
// leaves the earlier messages in the map, so the map is complete only on true. It is not cleared
// first: a number already in it counts as given twice.
bool ReadCommentarySource(const std::string& path, CommentaryMessages& messages, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines, error)) return false;
    for (const std::string& line : lines) {
        const size_t bar = line.find('|');
        // Only the first bar divides the line, so the text may hold bars of its own.
        if (bar == std::string::npos || bar == 0) {
            error = path + ": no message number in \"" + line + "\"";
            return false;
        }
        const uint32_t n = static_cast<uint32_t>(std::stoul(line.substr(0, bar)));
        if (n >= kCommentaryMessages || messages.count(n)) {
            error = path + ": message " + std::to_string(n) + " is past the table or given twice";
            return false;
        }
        // The board breaks a line that holds phrase marks at its marks only, so that no word is cut.
        std::string text, source;
        if (!message_tool::MarkPhrases(line.substr(bar + 1), kCommentaryBoardWidth / kCaptionCellWidth, source,
                                       error, LookOfConstruct)) {
            // The right side is built before the assignment, so the reason MarkPhrases gave is
            // kept behind the path and number.
            error = path + ": message " + std::to_string(n) + ": " + error;
            return false;
        }
        // The loop has no step of its own: each branch moves i past what it used. A marked text
        // "{1}です{br}" becomes the template mark, the byte 1, the Shift-JIS of です and 0x0A.
        for (size_t i = 0; i < source.size();) {
            if (source[i] != '{') {
                // The run up to the next brace is converted in one piece. '{' is ASCII and never
                // occurs inside a UTF-8 multi-byte character, so no character is split.
                const size_t next = source.find('{', i);
                const std::string part = source.substr(i, next == std::string::npos ? std::string::npos : next - i);
                const std::string sjis = plat::Utf8ToSjis(part);
                // The part holds at least one byte here, so an empty result means the conversion
                // failed.
                if (sjis.empty() && !part.empty()) {
                    error = path + ": message " + std::to_string(n) + " does not convert";
                    return false;
                }
                text += sjis;
                i = next == std::string::npos ? source.size() : next;
                continue;
            }
            const size_t close = source.find('}', i);
            // An unclosed brace gives an empty name, which is refused below as an unknown code, so
            // close + 1 is not reached without a closing brace.
            const std::string name = close == std::string::npos ? "" : source.substr(i + 1, close - i - 1);
            if (name == "br") {
                text += '\n';
            } else if (name == "wrap") {
                text += kPhraseMark;
            } else {
                const int code = CodeOf(name);
                if (!IsKnownCode(code)) {
                    error = path + ": message " + std::to_string(n) + " has an unknown code {" + name + "}";
                    return false;
                }
                text += static_cast<char>(kTemplateMark);
                text += static_cast<char>(code);
            }
            i = close + 1;
        }
        messages[n] = text;
    }
    return true;
}

// The offset table is laid down first as zeros and filled in while the texts are appended behind
// it. With 378 messages it takes 2 + 756 = 758 bytes, so message 0 starts at 0x02F6, stored as F6
// 02. A missing number still gets its own offset and the three end bytes, so message 1 would then
// start at 761.
std::vector<uint8_t> BuildCommentaryEntry(const CommentaryMessages& messages) {
    std::vector<uint8_t> entry(2 + 2 * kCommentaryMessages, 0);
    for (uint32_t n = 0; n < kCommentaryMessages; ++n) {
        const size_t at = entry.size();
        entry[2 + 2 * n] = static_cast<uint8_t>(at);
        entry[3 + 2 * n] = static_cast<uint8_t>(at >> 8);
        const auto it = messages.find(n);
        if (it != messages.end()) entry.insert(entry.end(), it->second.begin(), it->second.end());
        entry.insert(entry.end(), 3, kCommentaryEnd);
    }
    return entry;
}

bool WriteCommentaryText(const std::string& sourceFolder, const std::string& outFolder, std::string& error) {
    namespace fs = std::filesystem;
    CommentaryMessages messages;
    if (!ReadCommentarySource((fs::path(sourceFolder) / "commentary" / "messages.txt").string(), messages, error))
        return false;
    const std::vector<uint8_t> entry = BuildCommentaryEntry(messages);
    // Offsets are 16 bits and BuildCommentaryEntry cuts them without notice, so the size is
    // checked before anything is written. An entry of at most 0xFFFF bytes has all its offsets in
    // range.
    if (entry.size() > 0xFFFF) {
        error = "the commentary text is larger than its offsets can reach";
        return false;
    }
    const std::vector<uint8_t> file = BuildPackedFileFast({entry}, {1});
    const std::string path = (fs::path(outFolder) / kCommentaryArchive).string();
    if (!WriteWholeFile(path, file.data(), file.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tools

// The phrase marks of the message texts: every line of a message that may not fit the talk window
// (with its references at their longest) gets the mark {wrap} before each of its phrases, so that
// the wrapping breaks it between phrases only. The phrases are found with the morphological
// analyser MeCab over the IPA dictionary of the distribution, and a mark stands only where ICU's
// line breaking (Japanese, strict) allows a break as well.
#pragma once

#include <functional>
#include <string>

namespace message_tool {

// The columns of the talk window's text box (528 pixels less its margins, 8 pixels a column).
inline constexpr int kTalkColumns = 64;
// The dictionary the phrases are read with; the data set's bytes depend on it, so it is named
// here rather than taken from the machine's MeCab settings.
inline constexpr const char* kPhraseDictionary = "/var/lib/mecab/dic/ipadic-utf8";

// The most columns an output construct (the text inside its braces, as "racehorse0.name") can
// write: a name at the longest its field holds, a number of eight digits.
int LongestReferenceColumns(const std::string& construct);

// How a construct of a text that is not a message (the text inside its braces) stands in a line:
// a reference of at most `columns` columns, read by the analyser as a name or else as a number; the
// end of the line; or nothing that takes room.
struct ConstructLook {
    enum Kind { Reference, LineEnd, Nothing } kind = Nothing;
    int columns = 0;
    bool name = false;
};
using ConstructReader = std::function<ConstructLook(const std::string& inner)>;

// The body (joined source notation) with {wrap} before every phrase of each line that may be
// wider than `columns` on some path through its {if}s (the first phrase of a line of several
// included). With a reader its constructs are read by it rather than as the message builder's. False
// with the reason when the analyser cannot be started or the body does not parse.
bool MarkPhrases(const std::string& body, int columns, std::string& marked, std::string& error,
                 const ConstructReader& reader = nullptr);

}  // namespace message_tool

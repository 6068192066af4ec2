// The commentary text of the sample data set: the caption board's numbered messages from
// data/commentary/ written as entry 0 of RZQDATAD.RZQ.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tools {

// Message number to its Shift-JIS bytes with template codes (0x02 + code) and line breaks (0x0A).
using CommentaryMessages = std::map<uint32_t, std::string>;

// Reads the source: lines "number|text" (UTF-8), where {n} is template code n and {br} a line
// break. False with a message for a number past the table, a number given twice, an unknown code
// or a text that does not convert.
bool ReadCommentarySource(const std::string& path, CommentaryMessages& messages, std::string& error);
// Entry 0: two bytes, the offset of every message 0-377, then the texts each ended by 05 05 05;
// numbers without a text are empty messages.
std::vector<uint8_t> BuildCommentaryEntry(const CommentaryMessages& messages);
// Writes RZQDATAD.RZQ from data/commentary/messages.txt under sourceFolder.
bool WriteCommentaryText(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

}  // namespace tools

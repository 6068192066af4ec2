// The message compiler: readable message sources (UTF-8, one entry per id) to the Shift-JIS
// script bytes of the message database, the database file itself, and the way back to sources.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace message_tool {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kMessagesPerBlock = 1000;
inline constexpr uint32_t kBlockCount = 64;
inline constexpr uint32_t kBlock0Limit = 133;
inline constexpr uint32_t kBlockLimit = 32635;

// One message of a source file.
struct MessageSource {
    uint32_t id = 0;
    std::string body;   // the lines of the entry, joined as the notation says
    std::string file;
    int line = 0;       // line of the "@id" header
};

// Splits a source text into its entries. False with a reason (file and line) on a malformed
// header or a duplicate id.
bool ParseMessageSource(const std::string& text, const std::string& fileName, std::vector<MessageSource>& out,
                        std::string& error);

// Compiles one message body to script bytes, the closing return included.
bool CompileMessage(const std::string& body, Bytes& out, std::string& error);

// The notation of a message's script bytes: compiling it gives the same bytes again. Bytes that
// the notation has no construct for come out as {bytes ...}.
std::string DisassembleMessage(const Bytes& script);

// Lays out one block (count, offsets, scripts) from the messages of that block, keyed by index.
// Indexes without a message share one empty script. False when the block exceeds its limit.
bool BuildMessageBlock(uint32_t block, const std::map<uint32_t, Bytes>& messages, Bytes& out, std::string& error);

// The whole database file from compiled messages keyed by id: one entry per block, from block 0
// up to the last block that holds a message.
bool BuildMessageDatabase(const std::map<uint32_t, Bytes>& messages, Bytes& file, std::string& error);

// Reads every "*.msg" file of a folder (in name order) and compiles all of it, with the phrase
// marks of the lines that may not fit the talk window (tools/phrase_marks.h).
bool CompileMessageFolder(const std::string& folder, std::map<uint32_t, Bytes>& messages, std::string& error);

}  // namespace message_tool

namespace tools {

// Compiles the message sources of `sourceFolder` (the *.msg files) into the message database
// `outFile`; false with the reason in `error`.
bool WriteMessageDatabase(const std::string& sourceFolder, const std::string& outFile, std::string& error);

}  // namespace tools

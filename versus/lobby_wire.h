// What the lobby client and the lobby server share: the value coding of the form parameters, the
// check value of an owner record, and the reply line grammar (status, number, text and entry
// fields). Only the standard library and the six-bit coding of libquelmarr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "versus/owner_record_layout.h"

constexpr size_t kLobbyEntryBytes = 204;
// The coded length of an entry with its key byte: the longest entry field a reply may carry.
constexpr size_t kMaxEntryFieldChars = 274;
// The step of the running key of the value coding, the same on client and server.
constexpr uint8_t kDefaultLobbyCodingStep = 0x35;

// Codes `n` bytes with the key byte: the key, then each byte XOR a running key that starts at the
// key and grows by `step`, as six-bit text. Empty on failure.
std::string EncodeLobbyText(const uint8_t* bytes, size_t n, uint8_t key, uint8_t step);
// Undoes EncodeLobbyText. `out` receives the payload followed by a zero byte (the decoded length
// less the key byte, plus one); false when the text does not decode to at least the key byte.
bool DecodeLobbyText(const std::string& text, uint8_t step, std::string& out);

// The check value over the 32-bit words of a buffer that begins with an owner record (sizes are
// multiples of 4): stamped into its three parts, or verified (the parts are left cleared).
void WriteOwnerCheck(uint8_t* buffer, size_t size);
bool VerifyOwnerCheck(uint8_t* buffer, size_t size);
uint32_t OwnerCheckValue(const uint8_t* buffer, size_t size);

// Result codes of the lobby commands: 0 success, 999 the end line (only while a reply is read),
// other negative values the errors the client finds or the server sends after '-'.
enum LobbyErrorCode : int {
    kLobbyOk = 0,
    kLobbyEndLine = 999,
    kLobbyBadLine = -1,
    kLobbyShortReply = -90,
    kLobbyNoServer = -99,
    kLobbyBadValue = -105,
    kLobbyBadEntry = -501,
    kLobbyNoEntry = -502,
    kLobbyNoMatch = -503,
    kLobbyBadResult = -504,
    kLobbyBarred = -505,   // the owner's entry is no longer handed out or taken
};
// Reply lines. A cursor walks one line; each reader advances it past what it read.
int ReadLobbyStatus(const char*& cursor);
// A run of decimal digits (a missing field reads 0; values past 32 bits stay at the largest).
uint32_t ReadReplyNumber(const char*& cursor);
// The text up to '|' or the end of the line, at most maxChars characters (a double-byte character
// is kept whole); "\|" stands for '|', "\\" for '\'. The '|' that ends it is skipped.
std::string ParseReplyField(const char*& cursor, size_t maxChars);
// Writes a text so that ParseReplyField reads it back.
std::string EscapeReplyField(const std::string& text);
// An entry field: at most 274 characters that decode to the 204 bytes of an entry that passes its
// check and whose text at bytes 188-203 ends inside the field. False (and `entry` zeroed) for any
// other field.
bool ReadReplyEntry(const char*& cursor, uint8_t step, uint8_t* entry);
// True when a field within `size` bytes holds its terminating zero.
bool TextEndsInside(const uint8_t* field, size_t size);

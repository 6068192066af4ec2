// The lobby's four commands over one HTTP POST each: uploading the player's entry, reading it back,
// fetching entries (a page, or a pick by conditions) and sending the result list of a game. The
// settings: the lobby host (an IPv4 address), the port that last worked, the coding step, the time
// and size limits, and the player's identifier (made at random once; it names, it is no secret).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "versus/lobby_http.h"
#include "versus/lobby_wire.h"

struct LobbyEntry {
    uint8_t bytes[kLobbyEntryBytes] = {};
};

// Settings keys.
extern const char kLobbyPortKey[];
extern const char kLobbyPortName[];
extern const char kLobbySettingsKey[];
constexpr uint32_t kDefaultLobbyHost = 0x7F000001;   // 127.0.0.1
constexpr int kLobbyFirstPort = 80;
constexpr int kLobbySecondPort = 9082;
constexpr size_t kPlayerIdChars = 15;

// The lobby host as dotted digits, the coding step and the limits, from the settings.
std::string LobbyHost();
uint8_t LobbyCodingStep();
LobbyLimits LobbyRequestLimits();
// The player's identifier: 15 characters of the six-bit alphabet, made once and kept.
std::string PlayerLobbyId();

// "p_param<k>=<coded value>" and "&" when more follow; the value is coded with its terminator.
void AppendLobbyParam(std::string& body, int k, const std::string& value, bool more);
void AppendLobbyNumber(std::string& body, int k, int64_t number, bool more);
std::string FormatLobbyUrl(int port, int command);

// Posts to the stored port, then the other; 0 and the reply lines, or -99. The port that worked is
// written back.
int SendLobbyCommand(int command, const std::string& body, std::vector<std::string>& lines, size_t capacity);

// The player's entry for an upload: his owner record, his identifier at 188-203, the check stamped
// over the 204 bytes.
void BuildPlayerLobbyEntry(LobbyEntry& entry);
int LobbyUpload(const LobbyEntry& entry);
int LobbyQueryEntry(LobbyEntry& entry, uint32_t& number1, uint32_t& number2, uint32_t& number3);

struct LobbyFetchRequest {
    uint32_t q[6] = {};
    LobbyEntry* entries = nullptr;   // q[1] slots
    uint32_t* numbers = nullptr;     // q[1] slots
    uint32_t count = 0;
    uint32_t number1 = 0;
    uint32_t number2 = 0;
};
int LobbyFetchEntries(LobbyFetchRequest& request);
int LobbyFetchPage(uint32_t first, uint32_t size, LobbyEntry* entries, uint32_t* numbers, uint32_t& count,
                   uint32_t& number1, uint32_t& number2);
int LobbyFetchByConditions(uint32_t q4, uint32_t q5, uint32_t q6, uint32_t size, LobbyEntry* entries,
                           uint32_t* numbers, uint32_t& count, uint32_t& number1, uint32_t& number2);
// Sends `value` and the identifiers at bytes 188-203 of at most 7 entries with the list token.
int LobbySendList(int64_t value, uint32_t count, const LobbyEntry* entries);
// The list token of the last successful fetch ("" before it).
const std::string& LobbyListToken();
// The joined text command 4 sends: each entry's text within its 16 bytes, at most 123 characters.
std::string JoinLobbyList(uint32_t count, const LobbyEntry* entries, const std::string& token);

// The text of a lobby result code, or null for a code without one.
const char* LobbyErrorText(int code);
void ShowLobbyError(int code);

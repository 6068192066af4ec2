/*
 * Builds the lobby's commands, posts them and reads their replies. Parameters are coded into one
 * form body, SendLobbyCommand tries it on up to two ports, and the first reply line's status
 * decides whether the rest is read. A fetch also leaves a token in a file-wide string that
 * LobbySendList sends back, so the fetch has to come first. The working port, the limits and the
 * player's identifier are kept in the settings.
 */
#include "versus/lobby_commands.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "database/entities/owner.h"
#include "framework/app.h"
#include "gamekit/modal.h"
#include "platform/platform.h"
#include "quelmarr/quelmarr.h"
#include "versus/owner_record.h"

const char kLobbyPortKey[] = "Software\\Farrowby\\Hoskavel 5 QV\\port";
const char kLobbyPortName[] = "Hoskavel 5 QV";
const char kLobbySettingsKey[] = "lobby";

namespace {

// Replaced as soon as a fetch's first line is read, before its entry lines; a fetch that fails
// earlier leaves the older token in place.
std::string g_LobbyListToken;

constexpr size_t kTokenChars = 16;
constexpr size_t kListChars = 123;
constexpr uint32_t kMaxListEntries = 7;

uint32_t LobbySetting(const char* name, uint32_t fallback) {
    uint32_t value = 0;
    plat::Settings* settings = plat::Get().settings;
    if (settings && settings->GetNumber(kLobbySettingsKey, name, value)) return value;
    return fallback;
}

int LimitSetting(const char* name, int fallback) {
    // Compared while still unsigned, so a stored 0xFFFFFFFF counts as too large instead of turning
    // into a negative limit.
    const uint32_t v = LobbySetting(name, static_cast<uint32_t>(fallback));
    // A limit of 0 or past ten minutes is no limit we keep to.
    return v == 0 || v > 600000 ? fallback : static_cast<int>(v);
}

// The low eight bits of the clock: 1000 ms gives 232. Both ends need not agree on it, since
// EncodeLobbyText puts the key in front of the text.
uint8_t LobbyKeyByte() {
    plat::Clock* clock = plat::Get().clock;
    return static_cast<uint8_t>(clock ? clock->NowMs() : 0);
}

// The stored number is not range-checked here: Connect refuses one outside 1-65535, and
// SendLobbyCommand then turns to the first port.
int StoredLobbyPort() {
    uint32_t value = 0;
    plat::Settings* settings = plat::Get().settings;
    if (settings && settings->GetNumber(kLobbyPortKey, kLobbyPortName, value)) return static_cast<int>(value);
    return kLobbyFirstPort;
}

int FirstStatus(const std::vector<std::string>& lines) {
    if (lines.empty()) return kLobbyShortReply;
    const char* cursor = lines[0].c_str();
    return ReadLobbyStatus(cursor);
}

}  // namespace

std::string LobbyHost() {
    const uint32_t a = LobbySetting("host", kDefaultLobbyHost);
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." + std::to_string(a >> 8 & 255) + "." +
           std::to_string(a & 255);
}

uint8_t LobbyCodingStep() {
    const uint32_t v = LobbySetting("step", kDefaultLobbyCodingStep);
    // A value over a byte falls back whole; cut to eight bits, 256 would become step 0 and the key
    // would no longer change along the text.
    return v > 255 ? kDefaultLobbyCodingStep : static_cast<uint8_t>(v);
}

LobbyLimits LobbyRequestLimits() {
    LobbyLimits limits;
    limits.connectMs = LimitSetting("connectMs", limits.connectMs);
    limits.receiveMs = LimitSetting("receiveMs", limits.receiveMs);
    limits.exchangeMs = LimitSetting("exchangeMs", limits.exchangeMs);
    const uint32_t bytes = LobbySetting("replyBytes", limits.replyBytes);
    if (bytes >= 1024 && bytes <= 16u * 1024 * 1024) limits.replyBytes = bytes;
    return limits;
}

std::string PlayerLobbyId() {
    // Twelve random bytes, kept as three numbers; their six-bit text gives 16 characters of which
    // the first 15 are the identifier.
    static const char* const kNames[3] = {"id1", "id2", "id3"};
    plat::Settings* settings = plat::Get().settings;
    uint32_t words[3] = {};
    bool have = settings != nullptr;
    // One missing number stops the loop and all three are made anew, so stored and fresh words
    // never mix. Without a settings store the identifier lasts for this call only.
    for (int i = 0; i < 3 && have; ++i) have = settings->GetNumber(kLobbySettingsKey, kNames[i], words[i]);
    if (!have) {
        std::random_device device;
        for (uint32_t& w : words) w = device();
        if (settings)
            for (int i = 0; i < 3; ++i) settings->SetNumber(kLobbySettingsKey, kNames[i], words[i]);
    }
    unsigned char bytes[12];
    // Lowest byte first by shifting, so the identifier does not depend on the machine's byte
    // order: 0x04030201 gives 1, 2, 3, 4.
    for (int i = 0; i < 12; ++i) bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    char text[20] = {};
    Func0101(bytes, 12, text, sizeof text);
    return std::string(text, kPlayerIdChars);
}

void AppendLobbyParam(std::string& body, int k, const std::string& value, bool more) {
    // The size plus one takes in the terminator: "30" is coded as three bytes behind its key.
    const std::string coded = EncodeLobbyText(reinterpret_cast<const uint8_t*>(value.c_str()), value.size() + 1,
                                              LobbyKeyByte(), LobbyCodingStep());
    body += "p_param" + std::to_string(k) + "=" + coded + (more ? "&" : "");
}

void AppendLobbyNumber(std::string& body, int k, int64_t number, bool more) {
    AppendLobbyParam(body, k, std::to_string(number), more);
}

std::string FormatLobbyUrl(int port, int command) {
    char script[40];
    std::snprintf(script, sizeof script, "/lobbyweb/script/rzqqv.cmd%02d", command);
    return "http://" + LobbyHost() + ":" + std::to_string(port) + script;
}

int SendLobbyCommand(int command, const std::string& body, std::vector<std::string>& lines, size_t capacity) {
    const LobbyLimits limits = LobbyRequestLimits();
    int port = StoredLobbyPort();
    if (!HttpPostOnce(FormatLobbyUrl(port, command), body, lines, capacity, limits)) {
        // A stored 80 leads to 9082, any other port to 80. Failure includes a timeout during the
        // reply, so one command may reach both ports.
        port = port == kLobbyFirstPort ? kLobbySecondPort : kLobbyFirstPort;
        if (!HttpPostOnce(FormatLobbyUrl(port, command), body, lines, capacity, limits)) {
            // A broken exchange can leave some lines behind; the caller must not read them as a
            // reply.
            lines.clear();
            return kLobbyNoServer;
        }
    }
    if (plat::Settings* settings = plat::Get().settings)
        settings->SetNumber(kLobbyPortKey, kLobbyPortName, static_cast<uint32_t>(port));
    return kLobbyOk;
}

void BuildPlayerLobbyEntry(LobbyEntry& entry) {
    std::memset(entry.bytes, 0, sizeof entry.bytes);
    BuildOwnerRecord(kOwnerPlayer, entry.bytes);
    const std::string id = PlayerLobbyId();
    std::memcpy(entry.bytes + kOwnerExchangeBytes, id.data(), std::min<size_t>(id.size(), 15));
    // The check covers the identifier as well, so it is stamped last; a byte changed after it
    // would make VerifyOwnerCheck fail.
    WriteOwnerCheck(entry.bytes, kLobbyEntryBytes);
}

int LobbyUpload(const LobbyEntry& entry) {
    // The entry is coded as its bare 204 bytes, without the terminator AppendLobbyParam would add.
    const std::string body =
        "p_param1=" + EncodeLobbyText(entry.bytes, kLobbyEntryBytes, LobbyKeyByte(), LobbyCodingStep());
    std::vector<std::string> lines;
    const int sent = SendLobbyCommand(1, body, lines, 1);
    return sent != kLobbyOk ? sent : FirstStatus(lines);
}

int LobbyQueryEntry(LobbyEntry& entry, uint32_t& number1, uint32_t& number2, uint32_t& number3) {
    std::string body;
    AppendLobbyParam(body, 1, PlayerLobbyId(), false);
    std::vector<std::string> lines;
    const int sent = SendLobbyCommand(2, body, lines, 1);
    // Up to the status check the caller's entry and numbers keep their old contents.
    if (sent != kLobbyOk) return sent;
    if (lines.empty()) return kLobbyShortReply;
    const char* cursor = lines[0].c_str();
    const int status = ReadLobbyStatus(cursor);
    if (status != kLobbyOk) return status;
    number1 = ReadReplyNumber(cursor);
    number2 = ReadReplyNumber(cursor);
    number3 = ReadReplyNumber(cursor);
    // An entry that does not read leaves a zeroed slot, never a stale one.
    if (!ReadReplyEntry(cursor, LobbyCodingStep(), entry.bytes)) return kLobbyBadLine;
    return kLobbyOk;
}

int LobbyFetchEntries(LobbyFetchRequest& request) {
    request.count = 0;
    request.number1 = request.number2 = 0;
    // A value above its limit is refused before anything is sent. q[1], at most 30, is also the
    // number of slots both arrays must have.
    static const uint32_t kMax[6] = {9999999, 30, 1, 3, 1, 4};
    for (int i = 0; i < 6; ++i)
        if (request.q[i] > kMax[i]) return kLobbyBadValue;
    std::string body;
    AppendLobbyParam(body, 1, PlayerLobbyId(), true);
    for (int i = 0; i < 6; ++i) AppendLobbyNumber(body, i + 2, request.q[i], i < 5);
    const uint32_t size = request.q[1];
    std::vector<std::string> lines;
    // Room for the first line, the second, which is skipped, the entries and the end line: 33
    // lines for 30 entries. With less, a full page would lose its end line and count as short.
    const int sent = SendLobbyCommand(3, body, lines, size + 3);
    if (sent != kLobbyOk) return sent;
    if (lines.empty()) return kLobbyShortReply;
    const char* cursor = lines[0].c_str();
    const int status = ReadLobbyStatus(cursor);
    if (status != kLobbyOk) return status;
    request.number1 = ReadReplyNumber(cursor);
    request.number2 = ReadReplyNumber(cursor);
    g_LobbyListToken = ParseReplyField(cursor, kTokenChars);
    const uint8_t step = LobbyCodingStep();
    for (size_t i = 2; i < lines.size(); ++i) {
        cursor = lines[i].c_str();
        const int line = ReadLobbyStatus(cursor);
        if (line == kLobbyEndLine) return kLobbyOk;
        if (line != kLobbyOk) return line;
        // Once the slots are full, reading goes on only to find the end line.
        if (request.count >= size) continue;
        LobbyEntry& slot = request.entries[request.count];
        // A field that is not a sound entry is dropped; its slot is cleared and taken by the next.
        if (!ReadReplyEntry(cursor, step, slot.bytes)) continue;
        request.numbers[request.count] = ReadReplyNumber(cursor);
        ++request.count;
    }
    // No end line came, so the reply is incomplete; the entries stored so far stay counted in
    // `count`.
    return kLobbyShortReply;
}

namespace {

// Runs a filled-in fetch into the caller's entries and numbers and hands back its counts.
int FetchInto(LobbyFetchRequest& request, LobbyEntry* entries, uint32_t* numbers, uint32_t& count,
              uint32_t& number1, uint32_t& number2) {
    request.entries = entries;
    request.numbers = numbers;
    const int r = LobbyFetchEntries(request);
    count = request.count;
    number1 = request.number1;
    number2 = request.number2;
    return r;
}

}  // namespace

int LobbyFetchPage(uint32_t first, uint32_t size, LobbyEntry* entries, uint32_t* numbers, uint32_t& count,
                   uint32_t& number1, uint32_t& number2) {
    LobbyFetchRequest request;
    request.q[0] = first;
    request.q[1] = size;
    return FetchInto(request, entries, numbers, count, number1, number2);
}

int LobbyFetchByConditions(uint32_t q4, uint32_t q5, uint32_t q6, uint32_t size, LobbyEntry* entries,
                           uint32_t* numbers, uint32_t& count, uint32_t& number1, uint32_t& number2) {
    LobbyFetchRequest request;
    request.q[1] = size;
    // The names count from one and the array from zero: q4 goes to q[3] and is sent as p_param5.
    // q[0] and q[2] stay 0.
    request.q[3] = q4;
    request.q[4] = q5;
    request.q[5] = q6;
    return FetchInto(request, entries, numbers, count, number1, number2);
}

const std::string& LobbyListToken() { return g_LobbyListToken; }

std::string JoinLobbyList(uint32_t count, const LobbyEntry* entries, const std::string& token) {
    std::string text;
    const uint32_t n = std::min(count, kMaxListEntries);
    for (uint32_t i = 0; i < n; ++i) {
        const char* field = reinterpret_cast<const char*>(entries[i].bytes + kOwnerExchangeBytes);
        // The length stops at the field's 16 bytes even when no zero byte ends it.
        text.append(field, strnlen(field, kLobbyEntryBytes - kOwnerExchangeBytes));
    }
    text += token.substr(0, kTokenChars);
    // Seven identifiers of 15 characters and a token of 16 make 121 and fit. Fields filling all 16
    // bytes would make 128, and the token would lose its last five characters.
    if (text.size() > kListChars) text.resize(kListChars);
    return text;
}

int LobbySendList(int64_t value, uint32_t count, const LobbyEntry* entries) {
    std::string body;
    AppendLobbyParam(body, 1, PlayerLobbyId(), true);
    AppendLobbyNumber(body, 2, value, true);
    AppendLobbyParam(body, 3, JoinLobbyList(count, entries, g_LobbyListToken), false);
    std::vector<std::string> lines;
    const int sent = SendLobbyCommand(4, body, lines, 1);
    return sent != kLobbyOk ? sent : FirstStatus(lines);
}

const char* LobbyErrorText(int code) {
    switch (code) {
    case -1: return "一般的エラーが発生";
    case -90: return "データの受信に失敗";
    case -99: return "サーバー接続不可";
    case -105: return "パラメータのデコード失敗or無効な値";
    case -199: return "データベースサーバーのアクセスエラー";
    case -501: return "馬主データ無効";
    case -502: return "馬主データ未登録";
    case -503: return "条件不一致";
    case -504: return "結果データ無効";
    case -505: return "馬主データ使用禁止";
    default: return nullptr;
    }
}

void ShowLobbyError(int code) {
    // A code without a text, 0 among them, shows no box.
    if (const char* text = LobbyErrorText(code)) ShowMessageBox(text, 0, g_MainWindowId);
}

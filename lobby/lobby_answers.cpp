/*
 * Turns a numbered lobby command and its form body into the lines of a reply. The body is split
 * and decoded into parameters, the command number picks a store operation, and the store's status
 * becomes either lines starting with "+" or a single negative code. A fetch hands the client a
 * token that a later report has to bring back, so those two commands depend on each other through
 * the store.
 */
#include "lobby/lobby_answers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <random>

#include "versus/lobby_wire.h"

namespace lobby {

namespace {

const char kTokenAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr uint32_t kMaxReportedPoints = 100000;
const std::vector<std::string> kBadValue = {"-105"};
// Stands for each store status that a command gives no code of its own.
const std::vector<std::string> kStoreFailed = {"-199"};

// A reply line: "+" and the fields, separated by '|'.
std::string Line(std::initializer_list<std::string> fields) {
    std::string line = "+";
    for (const std::string& f : fields) {
        // The line still being just "+" marks the first field, so "7" and "3" give "+7|3".
        if (line.size() > 1) line += '|';
        line += f;
    }
    return line;
}

// Key bytes and tokens need no more than a generator of each serving thread's own.
std::mt19937& Random() {
    thread_local std::mt19937 random{std::random_device{}()};
    return random;
}

// Wall-clock seconds, given to the store with both a fetch and a report.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Accepts only p_param1=, p_param2= and so on, in order and without gaps. After a failure params
// may hold the values decoded so far.
bool ParseLobbyBody(const std::string& body, uint8_t step, std::vector<std::string>& params) {
    params.clear();
    size_t at = 0;
    // An empty body still enters once for k = 1 and fails the name comparison, so success means at
    // least one parameter.
    for (int k = 1; at < body.size() || k == 1; ++k) {
        if (k > 7) return false;
        std::string name = "p_param";
        name += std::to_string(k);
        name += '=';
        if (body.compare(at, name.size(), name) != 0) return false;
        at += name.size();
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        std::string decoded;
        if (!DecodeLobbyText(body.substr(at, end - at), step, decoded)) return false;
        params.push_back(std::move(decoded));
        at = end == body.size() ? end : end + 1;
        // A trailing '&' is refused: in "p_param1=X&" the value ends at 10 and at becomes 11, the
        // body's size. Without this test the loop would simply end and accept it.
        if (end < body.size() && at == body.size()) return false;
    }
    return true;
}

std::string ReplyBody(const std::vector<std::string>& lines) {
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    return body;
}

LobbyAnswer LobbyAnswers::Answer(int command, const std::string& body, std::string* ownLater) {
    LobbyAnswer answer;
    std::vector<std::string> params;
    if (!ParseLobbyBody(body, step_, params)) {
        answer.lines = kBadValue;
        answer.asked = std::to_string(command) + ":?";
        return answer;
    }
    answer.asked = std::to_string(command) + ":";
    // The first parameter is left out of the log text, and the others are cut at their first zero
    // byte: command 3 may read "3:500,10,0,2,1,0".
    for (size_t i = 1; i < params.size(); ++i) {
        if (i > 1) answer.asked += ',';
        answer.asked += params[i].c_str();
    }
    // With ownLater given, a valid command 2 returns no lines, only the identifier. The caller
    // then has to get the entry itself and can build the reply with OwnEntryLines.
    if (ownLater && command == 2 && params.size() == 1 && IsLobbyId(params[0].c_str())) {
        *ownLater = params[0].c_str();
        return answer;
    }
    answer.lines = Command(command, params);
    return answer;
}

std::vector<std::string> LobbyAnswers::Command(int command, const std::vector<std::string>& params) {
    // Texts: the value up to its terminator.
    auto text = [&](size_t i) { return std::string(params[i].c_str()); };
    // Each case tests the parameter count before calling text, which indexes without a bounds
    // check. Command 1 passes its value uncut because an entry is binary and may contain zero
    // bytes.
    switch (command) {
    case 1:
        return params.size() == 1 ? Upload(params[0]) : kBadValue;
    case 2:
        return params.size() == 1 && IsLobbyId(text(0)) ? OwnEntry(text(0)) : kBadValue;
    case 3: {
        if (params.size() != 7 || !IsLobbyId(text(0))) return kBadValue;
        uint32_t q[6];
        // Inclusive maxima, where q[i] comes from parameter i + 1: a second number of 30 passes,
        // 31 gives -105.
        static const uint32_t kMax[6] = {9999999, 30, 1, 3, 1, 4};
        for (int i = 0; i < 6; ++i)
            if (!ParseDecimal(text(static_cast<size_t>(i) + 1), q[i]) || q[i] > kMax[i]) return kBadValue;
        // q[2] (the kind of list the client shows) does not change the choice.
        return Fetch(text(0), FetchQuery{q[0], q[1], q[3], q[4], q[5]});
    }
    case 4:
        return params.size() == 3 && IsLobbyId(text(0)) ? Results(text(0), text(1), text(2)) : kBadValue;
    default:
        return kBadValue;
    }
}

std::string LobbyAnswers::EntryField(const StoredEntry& e) {
    // A fresh random byte goes into each encoding, so don't rely on equal entries giving equal
    // text.
    return EscapeReplyField(EncodeLobbyText(e.bytes, sizeof e.bytes, static_cast<uint8_t>(Random()()), step_));
}

std::vector<std::string> LobbyAnswers::Upload(const std::string& value) {
    // The entry's 204 bytes and the decoder's zero byte.
    if (value.size() != kLobbyEntryBytes + 1) return {"-501"};
    uint8_t bytes[kLobbyEntryBytes];
    std::memcpy(bytes, value.data(), kLobbyEntryBytes);
    // The identifier is read out of the entry itself; an entry that yields none gets the same code
    // as one of the wrong size.
    const std::string id = CarriedLobbyId(bytes);
    if (id.empty()) return {"-501"};
    return store_.Upload(id, bytes) == StoreStatus::kOk ? std::vector<std::string>{"+"} : kStoreFailed;
}

std::vector<std::string> LobbyAnswers::OwnEntry(const std::string& id) {
    uint32_t total = 0, place = 0;
    StoredEntry own;
    const StoreStatus status = store_.Own(id, total, place, own);
    return OwnEntryLines(status, total, place, own);
}

// Kept apart from the store call so that a result obtained elsewhere gives the same reply. The
// numbers and the entry are read only for kOk.
std::vector<std::string> LobbyAnswers::OwnEntryLines(StoreStatus status, uint32_t total, uint32_t place,
                                                     const StoredEntry& own) {
    switch (status) {
    case StoreStatus::kOk:
        return {Line({std::to_string(total), std::to_string(place), std::to_string(own.score), EntryField(own)})};
    case StoreStatus::kNoEntry:
        return {"-502"};
    default:
        return kStoreFailed;
    }
}

std::vector<std::string> LobbyAnswers::Fetch(const std::string& id, const FetchQuery& q) {
    std::string token;
    // The array's size less its terminator is 62, so the index stays within 0 to 61.
    for (size_t i = 0; i < kLobbyTokenChars; ++i) token += kTokenAlphabet[Random()() % (sizeof kTokenAlphabet - 1)];
    FetchResult found;
    switch (store_.Fetch(id, q, token, Now(), found)) {
    case StoreStatus::kOk:
        break;
    case StoreStatus::kNoMatch:
        return {"-503"};
    default:
        return kStoreFailed;
    }
    // Two entries make five lines: the totals with the token, the count, one line for each entry,
    // and the closing ".".
    std::vector<std::string> lines;
    lines.push_back(Line({std::to_string(found.total), std::to_string(found.place), token}));
    lines.push_back(Line({std::to_string(found.entries.size())}));
    for (const StoredEntry& e : found.entries) lines.push_back(Line({EntryField(e), std::to_string(e.score)}));
    lines.push_back(".");
    return lines;
}

std::vector<std::string> LobbyAnswers::Results(const std::string& id, const std::string& value,
                                               const std::string& list) {
    uint32_t points = 0;
    if (!ParseDecimal(value, points) || points > kMaxReportedPoints) return kBadValue;
    // The opponents' identifiers, 15 characters each and at most 7, then the token of the last
    // fetch. A list of any other shape names no token the lobby issued.
    std::string token;
    std::vector<std::string> opponents;
    // The size test comes first because the unsigned subtraction would wrap on a shorter list.
    // With 45 characters before the token there are three opponents; with none, the token stands
    // alone and is still accepted.
    if (list.size() >= kLobbyTokenChars) {
        const size_t idChars = list.size() - kLobbyTokenChars;
        if (idChars % kLobbyIdChars == 0 && idChars / kLobbyIdChars <= 7) {
            token = list.substr(idChars);
            for (size_t at = 0; at < idChars; at += kLobbyIdChars) opponents.push_back(list.substr(at, kLobbyIdChars));
        }
    }
    // A token or an opponent of other characters than the lobby gives out names nothing it knows;
    // such bytes never reach the database (PostgreSQL refuses text that is not UTF-8, which would
    // read as a failure of the store). The empty token matches no stored one.
    const bool tokenOk = token.find_first_not_of(kTokenAlphabet) == std::string::npos;
    // An empty token passes the character test, so a misshapen list also gets this far. The report
    // is still made with an empty token, and the store's status decides the reply.
    if (!tokenOk || !std::all_of(opponents.begin(), opponents.end(), IsLobbyId)) {
        token.clear();
        opponents.clear();
    }
    switch (store_.Report(id, points, opponents, token, Now())) {
    case StoreStatus::kOk:
        return {"+"};
    case StoreStatus::kNoEntry:
        return {"-502"};
    case StoreStatus::kBadResult:
        return {"-504"};
    default:
        return kStoreFailed;
    }
}

}  // namespace lobby

/*
 * Keeps a lobby of scored entries in memory and in a text file, and answers HTTP requests that
 * upload, look up, fetch and report on them. ServeOne reads one request from a connection and
 * passes it to Answer, which has ParseLobbyRequest decode it and Command pick the handler that
 * returns the reply lines. A report needs an earlier fetch under the same identifier, because
 * Fetch issues the token that Results checks and uses up. Uploads and accepted reports rewrite the
 * file, while tokens live only in memory. One random generator serves entry coding, shuffling and
 * tokens.
 */
#include "tools/lobby_server.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/host_files.h"
#include "versus/lobby_wire.h"

namespace {

constexpr size_t kIdChars = 15;
constexpr size_t kTokenChars = 16;
constexpr size_t kMaxEntries = 100000;
constexpr uint32_t kMaxReportedPoints = 100000;
constexpr char kStoreMagic[] = "RZQQV lobby 1";
const char kTokenAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The shift binds tighter than the mask, so this takes bits 5 and 6 of the first byte: 0x60 gives
// 3.
uint32_t Rating(const uint8_t* e) { return e[0] >> 5 & 3; }
// Low byte first: bytes 0x02 0x01 give 0x0102, which is 258.
uint32_t YearOf(const uint8_t* e) { return static_cast<uint32_t>(e[14] | e[15] << 8); }

// Bands are set on the stored year plus one: a stored 2 counts as 3 and falls in band 0, a stored
// 3 counts as 4 and falls in band 1. The value 0xFFFF is tested before the addition and matches
// only band 4, which takes every year.
bool YearInBand(uint32_t year, uint32_t band) {
    if (year == 0xFFFF) return band == 4;
    const uint32_t y = year + 1;
    switch (band) {
    case 0: return y <= 3;
    case 1: return y >= 4 && y <= 6;
    case 2: return y >= 7 && y <= 10;
    case 3: return y >= 11;
    default: return true;
    }
}

// A wanted value of 0 to 2 asks for exactly that rating, 3 for any rating from 1 up, and 4 for all
// of them.
bool RatingMatches(uint32_t rating, uint32_t wanted) {
    if (wanted <= 2) return rating == wanted;
    if (wanted == 3) return rating >= 1;
    return true;
}

// Accepts digits only, with no sign or space. Ten digits at most keep the 64-bit sum from
// overflowing, and the range test then refuses 4294967296 while 4294967295 passes. On failure the
// caller's value is left untouched.
bool ParseDecimal(const std::string& text, uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// A sound identifier: 15 printable characters without the separators of the reply grammar.
bool IsLobbyId(const std::string& id) {
    if (id.size() != kIdChars) return false;
    // Refusing the space matters to the store as well, since Load splits each line into fields at
    // white space.
    for (char c : id)
        if (c <= ' ' || c > '~' || c == '|' || c == '\\' || c == '&' || c == '=') return false;
    return true;
}

// Refusals travel with status 200 too; the code in the body's first line tells them apart. The
// length counts the body with the newline added after each line.
std::string HttpReply(const std::vector<std::string>& lines) {
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string Hex(const uint8_t* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

// Reads back what Hex writes, so only lower-case digits count: "a5" gives 0xA5 and "A5" is
// refused. A failure midway leaves the earlier bytes already written, so the output is usable only
// when this returns true.
bool Unhex(const std::string& s, uint8_t* out, size_t n) {
    if (s.size() != 2 * n) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < n; ++i) {
        const int hi = digit(s[2 * i]), lo = digit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return true;
}

}  // namespace

bool ParseLobbyRequest(const std::string& request, uint8_t step, size_t maxBytes, int& command,
                       std::vector<std::string>& params) {
    params.clear();
    if (request.size() > maxBytes) return false;
    const size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    const std::string head = request.substr(0, headEnd);
    static const char kPrefix[] = "POST /lobbyweb/script/rzqqv.cmd";
    if (head.compare(0, sizeof kPrefix - 1, kPrefix) != 0) return false;
    size_t i = sizeof kPrefix - 1;
    // The command is a two-digit number from 01 to 04 straight after the prefix, so a path ending
    // in "cmd03" gives command 3. It is stored before the headers and body are checked and counts
    // only if the whole parse succeeds.
    if (head.size() < i + 2 || head[i] != '0' || head[i + 1] < '1' || head[i + 1] > '4') return false;
    command = head[i + 1] - '0';
    // The head was cut before its closing blank line, so the carriage return is found here only if
    // at least one header line follows the request line.
    if (head.compare(i + 2, 10, " HTTP/1.0\r") != 0 && head.compare(i + 2, 10, " HTTP/1.1\r") != 0) return false;
    // The body's length is the one header that counts.
    uint32_t length = 0;
    bool haveLength = false;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return false;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        if (name != "content-length") continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // A second length header is refused, so there is never a choice between two lengths.
        if (haveLength || !ParseDecimal(value, length)) return false;
        haveLength = true;
    }
    const std::string body = request.substr(headEnd + 4);
    if (!haveLength || body.size() != length) return false;
    // p_param1=...&p_param2=... in order, each decoding to a text with its terminator.
    size_t at = 0;
    // The test on k makes the loop run once even for an empty body, which then fails on the
    // missing first name. Parameters must be numbered from 1 without a gap.
    for (int k = 1; at < body.size() || k == 1; ++k) {
        const std::string name = "p_param" + std::to_string(k) + "=";
        if (body.compare(at, name.size(), name) != 0) return false;
        at += name.size();
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        std::string decoded;
        if (!DecodeLobbyText(body.substr(at, end - at), step, decoded)) return false;
        params.push_back(std::move(decoded));
        at = end == body.size() ? end : end + 1;
        // An ampersand with nothing after it is refused here, as the loop would otherwise end as
        // if the body were complete.
        if (end < body.size() && at == body.size()) return false;
        // Seven parameters, the number command 3 takes, is the limit; an eighth fails the request.
        if (k > 7) return false;
    }
    return true;
}

LobbyServer::LobbyServer(std::string storePath, uint8_t codingStep, uint32_t seed)
    : path_(std::move(storePath)), step_(codingStep), random_(seed) {
    Load();
}

void LobbyServer::Load() {
    entries_.clear();
    std::ifstream in(path_);
    std::string line;
    // A file that cannot be opened or has another first line leaves the lobby empty.
    if (!std::getline(in, line) || line != kStoreMagic) return;
    while (entries_.size() < kMaxEntries && std::getline(in, line)) {
        if (line.size() > 600) continue;
        std::istringstream fields(line);
        Entry e;
        std::string score, reports, hex;
        // A line that fails any test is skipped and the rest still load. Of two lines with the
        // same identifier the first stays, which keeps identifiers unique for Find.
        if (!(fields >> e.id >> score >> reports >> hex) || !IsLobbyId(e.id) || !ParseDecimal(score, e.score) ||
            !ParseDecimal(reports, e.reports) || !Unhex(hex, e.bytes, sizeof e.bytes) || Find(e.id))
            continue;
        entries_.push_back(e);
    }
}

// Writes the whole store each time, in the order of entries_, which Order relies on to break ties
// after a reload. A failed write is only reported on stderr, and the entries in memory stay as
// they are.
void LobbyServer::Save() const {
    std::string text = std::string(kStoreMagic) + "\n";
    for (const Entry& e : entries_)
        text += e.id + " " + std::to_string(e.score) + " " + std::to_string(e.reports) + " " +
                Hex(e.bytes, sizeof e.bytes) + "\n";
    if (!plat::ReplaceFileDurably(path_, text.data(), text.size()))
        std::fprintf(stderr, "lobby server: cannot write %s\n", path_.c_str());
}

// The pointer refers into entries_, so it must not be used after an entry is added, which can move
// them all.
LobbyServer::Entry* LobbyServer::Find(const std::string& id) {
    for (Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

// Highest score first, then the earlier upload.
std::vector<size_t> LobbyServer::Order() const {
    // Sorts indices and leaves entries_ itself in upload order. With scores 50, 80, 50 the result
    // is 1, 0, 2: the stable sort keeps equal scores in their stored order.
    std::vector<size_t> order(entries_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return entries_[a].score > entries_[b].score; });
    return order;
}

// Each call draws from random_ for the coding, so the same entry can read differently from one
// reply to the next. Escaping comes last because it must act on the coded text.
std::string LobbyServer::EntryField(const Entry& e) {
    return EscapeReplyField(EncodeLobbyText(e.bytes, sizeof e.bytes, static_cast<uint8_t>(random_()), step_));
}

std::string LobbyServer::Answer(const std::string& request) {
    int command = 0;
    std::vector<std::string> params;
    if (!ParseLobbyRequest(request, step_, limits.requestBytes, command, params)) return HttpReply({"-105"});
    {
        std::string line = std::to_string(command) + ":";
        // The log leaves out the first parameter, the identifier or the uploaded entry, so a fetch
        // reads like "3:1,30,0,0,0,4". It is written before the command runs, so refused commands
        // appear too, but requests that failed to parse do not.
        for (size_t i = 1; i < params.size(); ++i) line += (i > 1 ? "," : "") + std::string(params[i].c_str());
        std::lock_guard<std::mutex> hold(logLock_);
        log_.push_back(line);
    }
    return HttpReply(Command(command, params));
}

std::vector<std::string> LobbyServer::RequestLog() const {
    std::lock_guard<std::mutex> hold(logLock_);
    return log_;
}

std::vector<std::string> LobbyServer::Command(int command, const std::vector<std::string>& params) {
    const std::vector<std::string> bad = {"-105"};
    // Texts: the value up to its terminator.
    auto text = [&](size_t i) { return std::string(params[i].c_str()); };
    switch (command) {
    case 1:
        return params.size() == 1 ? Upload(params) : bad;
    case 2:
        return params.size() == 1 && IsLobbyId(text(0)) ? OwnEntry(text(0)) : bad;
    case 3: {
        if (params.size() != 7 || !IsLobbyId(text(0))) return bad;
        uint32_t q[6];
        // Upper limits of the six numbers in parameter order. Fetch relies on them: the second is
        // the most entries returned, the fourth the way of choosing.
        static const uint32_t kMax[6] = {9999999, 30, 1, 3, 1, 4};
        for (int i = 0; i < 6; ++i)
            if (!ParseDecimal(text(static_cast<size_t>(i) + 1), q[i]) || q[i] > kMax[i]) return bad;
        return Fetch(text(0), q);
    }
    case 4:
        return params.size() == 3 && IsLobbyId(text(0)) ? Results(text(0), text(1), text(2)) : bad;
    default:
        return bad;
    }
}

std::vector<std::string> LobbyServer::Upload(const std::vector<std::string>& params) {
    const std::string& value = params[0];
    // The entry's 204 bytes and the decoder's zero byte.
    if (value.size() != kLobbyEntryBytes + 1) return {"-501"};
    Entry e;
    std::memcpy(e.bytes, value.data(), kLobbyEntryBytes);
    uint8_t checked[kLobbyEntryBytes];
    // The check runs on a copy, so the bytes to be stored stay as sent. The identifier's
    // terminator must lie within its 16 bytes before it is read as a string below.
    std::memcpy(checked, e.bytes, sizeof checked);
    if (!VerifyOwnerCheck(checked, sizeof checked) || !TextEndsInside(e.bytes + kOwnerExchangeBytes, 16))
        return {"-501"};
    e.id = reinterpret_cast<const char*>(e.bytes + kOwnerExchangeBytes);
    if (!IsLobbyId(e.id)) return {"-501"};
    if (Entry* old = Find(e.id)) {
        // Only the bytes are replaced: a repeated upload keeps the score, the report count and the
        // place among equal scores. It also still works when the lobby is full.
        std::memcpy(old->bytes, e.bytes, sizeof e.bytes);
    } else {
        if (entries_.size() >= kMaxEntries) return {"-199"};
        entries_.push_back(e);
    }
    Save();
    return {"+"};
}

std::vector<std::string> LobbyServer::OwnEntry(const std::string& id) {
    const Entry* own = Find(id);
    if (!own) return {"-502"};
    const std::vector<size_t> order = Order();
    size_t position = 0;
    while (position < order.size() && entries_[order[position]].id != id) ++position;
    // The position counts from 0, so the leader gets 0, while the page start in Fetch counts from
    // 1.
    return {"+" + std::to_string(entries_.size()) + "|" + std::to_string(position) + "|" + std::to_string(own->score) +
            "|" + EntryField(*own)};
}

std::vector<std::string> LobbyServer::Fetch(const std::string& id, const uint32_t q[6]) {
    const std::vector<size_t> order = Order();
    size_t position = 0;
    while (position < order.size() && entries_[order[position]].id != id) ++position;
    // An identifier without an entry is given position 0, the same as the leader's.
    if (position == order.size()) position = 0;
    std::vector<size_t> chosen;
    size_t total = 0;
    const uint32_t size = q[1];
    if (q[3] == 0) {
        // A page of everyone, q1 the 1-based place of its first entry.
        const size_t first = q[0] == 0 ? 0 : q[0] - 1;
        for (size_t i = first; i < order.size() && chosen.size() < size; ++i) chosen.push_back(order[i]);
        total = order.size();
    } else {
        std::vector<size_t> matches;
        const uint32_t ownScore = Find(id) ? Find(id)->score : 0;
        for (size_t i : order) {
            const Entry& e = entries_[i];
            if (e.id == id) continue;
            // Way 3 takes everyone but the asker; ways 1 and 2 filter by rating when q[4] is 0 and
            // by year band when it is 1.
            if (q[3] != 3 && !(q[4] == 0 ? RatingMatches(Rating(e.bytes), q[5]) : YearInBand(YearOf(e.bytes), q[5])))
                continue;
            matches.push_back(i);
        }
        total = matches.size();
        if (q[3] == 1) {
            // Nearest score first, in signed 64-bit so that lower scores give a true distance. For
            // an own score of 100, the scores 130, 90, 70 become 90, 130, 70: the tie at 30 keeps
            // the higher score ahead. Way 2 skips this and stays in score order.
            std::stable_sort(matches.begin(), matches.end(), [&](size_t a, size_t b) {
                const auto da = static_cast<int64_t>(entries_[a].score) - ownScore;
                const auto db = static_cast<int64_t>(entries_[b].score) - ownScore;
                return (da < 0 ? -da : da) < (db < 0 ? -db : db);
            });
        } else if (q[3] == 3) {
            std::shuffle(matches.begin(), matches.end(), random_);
        }
        // The cut comes after sorting or shuffling, so it keeps the nearest or a random choice,
        // and total still counts all matches.
        if (matches.size() > size) matches.resize(size);
        chosen = matches;
    }
    if (chosen.empty()) return {"-503"};
    std::string token;
    for (size_t i = 0; i < kTokenChars; ++i) token += kTokenAlphabet[random_() % (sizeof kTokenAlphabet - 1)];
    bool replaced = false;
    // An identifier holds one token at a time, so a new fetch makes the previous token useless.
    for (auto& t : tokens_)
        if (t.first == id) {
            t.second = token;
            replaced = true;
        }
    if (!replaced) tokens_.emplace_back(id, token);
    std::vector<std::string> lines;
    lines.push_back("+" + std::to_string(total) + "|" + std::to_string(position) + "|" + token);
    lines.push_back("+" + std::to_string(chosen.size()));
    for (size_t i : chosen) lines.push_back("+" + EntryField(entries_[i]) + "|" + std::to_string(entries_[i].score));
    lines.push_back(".");
    return lines;
}

std::vector<std::string> LobbyServer::Results(const std::string& id, const std::string& value,
                                              const std::string& list) {
    uint32_t points = 0;
    if (!ParseDecimal(value, points) || points > kMaxReportedPoints) return {"-105"};
    Entry* own = Find(id);
    if (!own) return {"-502"};
    auto token = std::find_if(tokens_.begin(), tokens_.end(), [&](const auto& t) { return t.first == id; });
    // The token is the tail of the list, after the opponents: two of them make 30 characters plus
    // 16. The length is tested first so that the subtraction cannot wrap.
    if (token == tokens_.end() || list.size() < token->second.size() ||
        list.compare(list.size() - token->second.size(), std::string::npos, token->second) != 0)
        return {"-504"};
    // The opponents' identifiers before the token, 15 characters each, every one in the lobby.
    const std::string ids = list.substr(0, list.size() - token->second.size());
    if (ids.size() % kIdChars != 0 || ids.size() / kIdChars > 7) return {"-504"};
    for (size_t at = 0; at < ids.size(); at += kIdChars)
        if (!Find(ids.substr(at, kIdChars))) return {"-504"};
    // The token goes only once every check has passed, so a refused report can be sent again,
    // while an accepted one cannot be counted twice.
    tokens_.erase(token);
    own->score = std::min<uint32_t>(own->score + points, 0x7FFFFFFF);
    ++own->reports;
    Save();
    return {"+"};
}

bool LobbyServer::ServeOne(plat::LoopbackListener& listener, int acceptMs) {
    const int handle = listener.Accept(acceptMs);
    if (handle <= 0) return false;
    plat::HostSockets sockets;
    std::string request;
    char block[1024];
    const uint64_t start = plat::MonotonicMs();
    bool whole = false;
    for (;;) {
        // The time limit covers the whole request, not each read: every wait gets only what is
        // left of it.
        const uint64_t spent = plat::MonotonicMs() - start;
        if (spent >= static_cast<uint64_t>(limits.requestMs)) break;
        const long n = sockets.Receive(handle, block, sizeof block, static_cast<int>(limits.requestMs - spent));
        if (n <= 0) break;
        request.append(block, static_cast<size_t>(n));
        if (request.size() > limits.requestBytes) break;
        // A request is whole once its head is and the body has the length it names.
        const size_t headEnd = request.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const size_t at = request.find("Content-Length:");
            uint32_t length = 0;
            if (at != std::string::npos && at < headEnd) {
                size_t i = at + 15;
                while (i < headEnd && request[i] == ' ') ++i;
                size_t j = i;
                while (j < headEnd && request[j] >= '0' && request[j] <= '9') ++j;
                if (!ParseDecimal(request.substr(i, j - i), length)) length = 0;
            }
            // The blank line found above guarantees at least headEnd + 4 bytes, so the subtraction
            // cannot wrap. Without a readable length the request counts as whole at the end of its
            // head, and the parser then refuses it.
            if (request.size() - headEnd - 4 >= length) {
                whole = true;
                break;
            }
        }
    }
    // A request cut short by time, size or a closed connection still gets a reply. The result true
    // means that a connection was handled, not that its request was accepted.
    const std::string reply = whole ? Answer(request) : HttpReply({"-105"});
    sockets.Send(handle, reply.data(), reply.size());
    sockets.Close(handle);
    return true;
}

// The lobby server of our own: it keeps the owner entries players upload in a file of its own and
// answers the four lobby commands, one request and one reply per connection, on the loopback
// address. Every request is bounded in size and time; it holds no password.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/host_sockets.h"

struct LobbyServerLimits {
    size_t requestBytes = 4096;
    int requestMs = 3000;
};

class LobbyServer {
public:
    // `storePath` is read now (a missing file is an empty lobby) and written after each change.
    LobbyServer(std::string storePath, uint8_t codingStep, uint32_t seed);

    // The whole HTTP reply to the request bytes of one connection.
    std::string Answer(const std::string& request);
    // Reads one request from a connection (within the limits) and answers it; false when nothing
    // came in time.
    bool ServeOne(plat::LoopbackListener& listener, int acceptMs);

    LobbyServerLimits limits;

    struct Entry {
        std::string id;
        uint8_t bytes[204] = {};
        uint32_t score = 0;
        uint32_t reports = 0;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    // Every parsed request as "command:param2,param3,..." (the identifier left out), for those who
    // watch what a client asked.
    std::vector<std::string> RequestLog() const;

private:
    std::vector<std::string> Command(int command, const std::vector<std::string>& params);
    std::vector<std::string> Upload(const std::vector<std::string>& params);
    std::vector<std::string> OwnEntry(const std::string& id);
    std::vector<std::string> Fetch(const std::string& id, const uint32_t q[6]);
    std::vector<std::string> Results(const std::string& id, const std::string& value, const std::string& list);
    std::vector<size_t> Order() const;
    Entry* Find(const std::string& id);
    std::string EntryField(const Entry& e);
    void Load();
    void Save() const;

    std::string path_;
    uint8_t step_;
    std::mt19937 random_;
    std::vector<Entry> entries_;
    std::vector<std::pair<std::string, std::string>> tokens_;   // identifier, last token
    mutable std::mutex logLock_;
    std::vector<std::string> log_;
};

// Splits a request into the command number and the decoded zero-terminated texts of p_param1 ...;
// false for anything malformed (wrong method or path, a bad length, a parameter out of order or
// not decoding).
bool ParseLobbyRequest(const std::string& request, uint8_t step, size_t maxBytes, int& command,
                       std::vector<std::string>& params);

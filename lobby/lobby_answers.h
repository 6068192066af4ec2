// The four lobby commands: a request's form body in, the reply's lines out, over the store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lobby/lobby_store.h"

namespace lobby {

// Splits a form body `p_param1=V1&p_param2=V2...` (in order, at most 7, each decoding to a text
// with its terminator) into the decoded values; false for anything else.
bool ParseLobbyBody(const std::string& body, uint8_t step, std::vector<std::string>& params);

struct LobbyAnswer {
    std::vector<std::string> lines;
    // What was asked, "command:param2,param3,..." (the identifier left out), for the request log.
    std::string asked;
};

class LobbyAnswers {
public:
    LobbyAnswers(LobbyStore& store, uint8_t codingStep) : store_(store), step_(codingStep) {}
    // The reply to command 1-4 with the form body; -105 for a malformed one, -199 when the store
    // could not be read or written.
    LobbyAnswer Answer(int command, const std::string& body) { return Answer(command, body, nullptr); }
    // The same, except that a sound own-entry query (command 2) is left to the caller when
    // `ownLater` is given: the answer comes with its `asked` alone and the identifier in *ownLater,
    // and OwnEntryLines makes the reply once the store has read the entry.
    LobbyAnswer Answer(int command, const std::string& body, std::string* ownLater);
    std::vector<std::string> OwnEntryLines(StoreStatus status, uint32_t total, uint32_t place, const StoredEntry& own);

private:
    std::vector<std::string> Command(int command, const std::vector<std::string>& params);
    std::vector<std::string> Upload(const std::string& value);
    std::vector<std::string> OwnEntry(const std::string& id);
    std::vector<std::string> Fetch(const std::string& id, const FetchQuery& q);
    std::vector<std::string> Results(const std::string& id, const std::string& value, const std::string& list);
    std::string EntryField(const StoredEntry& e);

    LobbyStore& store_;
    uint8_t step_;
};

// The whole body of a reply: each line ended by a newline.
std::string ReplyBody(const std::vector<std::string>& lines);

}  // namespace lobby

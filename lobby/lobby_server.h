// The lobby server: its store (an SQLite file or a PostgreSQL database), the four commands and the
// HTTP side together, as the program runs them and as the tests start them.
#pragma once

#include <cstdint>
#include <string>

#include "lobby/http_service.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_store.h"

namespace lobby {

class LobbyServer {
public:
    // Readies the store (PrepareStore), opens a database connection per serving thread and starts
    // listening; false with `error` set.
    bool Start(const std::string& store, const HttpLimits& limits, uint8_t codingStep, std::string& error);
    void Stop() { http_.Stop(); }
    int Port() const { return http_.Port(); }
    LobbyStore& Store() { return store_; }
    HttpService& Http() { return http_; }

private:
    LobbyStore store_;
    std::unique_ptr<LobbyAnswers> answers_;
    HttpService http_;
};

// For a store path (not a PostgreSQL address): removes what an interrupted run left beside it (an
// unfinished import, temporaries of the earlier file writer) and turns a store of the earlier text
// format into a database once, the text kept beside it as STORE.text. False with `error` set.
bool PrepareStore(const std::string& store, std::string& error);

}  // namespace lobby

// The lobby server: its store (an SQLite file or a PostgreSQL database), the four commands and the
// HTTP side together, as the program runs them and as the tests start them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lobby/http_service.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_store.h"

namespace lobby {

// Threads that run jobs handed to them, in the order given; at the end the jobs still waiting run
// before the threads stop.
class TransactionThreads {
public:
    explicit TransactionThreads(unsigned count);
    ~TransactionThreads();
    void Add(std::function<void()> job);

private:
    void Run();
    std::mutex lock_;
    std::condition_variable added_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

class LobbyServer {
public:
    // Readies the store (PrepareStore), opens a database connection per serving thread and starts
    // listening; false with `error` set. Over PostgreSQL the serving threads are transaction
    // threads, each with its connection, and half as many serving loops (at least one), each with
    // a pipelined connection of its own for the own-entry queries.
    bool Start(const std::string& store, const HttpLimits& limits, uint8_t codingStep, std::string& error);
    void Stop() { http_.Stop(); }
    int Port() const { return http_.Port(); }
    LobbyStore& Store() { return store_; }
    HttpService& Http() { return http_; }

private:
    LobbyStore store_;
    std::unique_ptr<LobbyAnswers> answers_;
    // Over PostgreSQL, the transactions beside the serving loops (which outlive the loops' work).
    std::unique_ptr<TransactionThreads> transactions_;
    HttpService http_;
};

// For a store path (not a PostgreSQL address): removes what an interrupted run left beside it (an
// unfinished import, temporaries of the earlier file writer) and turns a store of the earlier text
// format into a database once, the text kept beside it as STORE.text. False with `error` set.
bool PrepareStore(const std::string& store, std::string& error);

}  // namespace lobby

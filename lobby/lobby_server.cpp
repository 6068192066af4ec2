#include "lobby/lobby_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lobby {

namespace {

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The earlier writer's temporaries: the store's name, a dot and six random letters or digits. Six
// lower-case letters may be a word someone chose ("backup"), and such a file is left alone.
bool IsWriterTemporary(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    bool word = true;
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) return false;
        if (!std::islower(c)) word = false;
    }
    return !word;
}

// A serving loop's work over PostgreSQL: an own-entry query goes on the loop's own connection and
// the loop serves other connections until its answer comes; several are on their way at once, so
// the database's backend takes them in fewer turns. The other commands, transactions of several
// statements, go to the transaction threads, and their answers come back to the loop.
class PipelinedWork : public ServingWork {
public:
    PipelinedWork(LobbyAnswers& answers, TransactionThreads& transactions, std::unique_ptr<PipelinedPostgres> pg,
                  int finished)
        : answers_(answers), transactions_(transactions), pg_(std::move(pg)), finished_(finished) {}
    // Waits for the transactions handed over and gives their answers (the loop has ended).
    ~PipelinedWork() override {
        {
            std::unique_lock<std::mutex> hold(lock_);
            allMade_.wait(hold, [this] { return made_.size() == handedOver_; });
        }
        OnFinished();
        close(finished_);
    }
    void Handle(int command, const std::string& body, HttpAnswer answer) override {
        if (command != 2) {   // an upload, a fetch or a result list
            ++handedOver_;
            transactions_.Add([this, command, body, answer = std::move(answer)]() mutable {
                LobbyAnswer now = answers_.Answer(command, body);
                std::lock_guard<std::mutex> hold(lock_);
                made_.push_back({std::move(answer), ReplyBody(now.lines), std::move(now.asked)});
                if (eventfd_write(finished_, 1) != 0) std::fprintf(stderr, "lobby: cannot wake a loop\n");
                allMade_.notify_all();
            });
            return;
        }
        std::string id;
        LobbyAnswer now = answers_.Answer(command, body, &id);
        if (id.empty()) {
            answer(ReplyBody(now.lines), std::move(now.asked));
            return;
        }
        pg_->Send(0, {id}, [this, answer = std::move(answer), asked = std::move(now.asked)](
                               bool ok, std::vector<SqlRow>& rows) mutable {
            uint32_t total = 0, place = 0;
            StoredEntry own;
            const StoreStatus status = ok ? LobbyStore::OwnFromRows(rows, total, place, own) : StoreStatus::kFailed;
            answer(ReplyBody(answers_.OwnEntryLines(status, total, place, own)), std::move(asked));
        });
    }
    int Socket() const override { return pg_->Socket(); }
    bool WantsWrite() const override { return pg_->WantsWrite(); }
    void OnSocket() override { pg_->OnSocket(); }
    int Finished() const override { return finished_; }
    void OnFinished() override {
        eventfd_t ignored;
        eventfd_read(finished_, &ignored);
        std::vector<Made> made;
        {
            std::lock_guard<std::mutex> hold(lock_);
            made.swap(made_);
            handedOver_ -= made.size();
        }
        for (Made& m : made) m.answer(std::move(m.reply), std::move(m.asked));
    }
    size_t Unanswered() const override { return pg_->OnTheirWay() + handedOver_; }

private:
    struct Made {
        HttpAnswer answer;
        std::string reply, asked;
    };
    LobbyAnswers& answers_;
    TransactionThreads& transactions_;
    std::unique_ptr<PipelinedPostgres> pg_;
    int finished_;
    std::mutex lock_;
    std::condition_variable allMade_;
    std::vector<Made> made_;   // answers made and not yet given
    size_t handedOver_ = 0;    // transactions handed over and their answers not yet given
};

void RemoveDatabaseFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((path + suffix).c_str());
}

}  // namespace

TransactionThreads::TransactionThreads(unsigned count) {
    for (unsigned i = 0; i < std::max(1u, count); ++i) threads_.emplace_back([this] { Run(); });
}

TransactionThreads::~TransactionThreads() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    added_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void TransactionThreads::Add(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        jobs_.push_back(std::move(job));
    }
    added_.notify_one();
}

void TransactionThreads::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            added_.wait(hold, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

bool PrepareStore(const std::string& store, std::string& error) {
    if (IsPostgresAddress(store)) return true;
    const size_t slash = store.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : store.substr(0, slash);
    const std::string base = slash == std::string::npos ? store : store.substr(slash + 1);
    const std::string importing = store + ".import";
    RemoveDatabaseFiles(importing);
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if ((e->d_type == DT_REG || e->d_type == DT_UNKNOWN) && IsWriterTemporary(e->d_name, base))
                unlink((folder + "/" + e->d_name).c_str());
        closedir(dir);
    }
    // One reader decides whether the store is of the text format and reads it: a text store cut
    // right after its head is one of no entries.
    std::vector<StoredEntry> entries;
    uint32_t refused = 0;
    if (!ReadTextStore(store, entries, refused)) return true;
    {
        LobbyStore imported;
        if (!imported.Open(importing, 1, error) || !imported.Import(entries)) {
            if (error.empty()) error = "cannot import " + store + ": " + imported.LastError();
            RemoveDatabaseFiles(importing);
            return false;
        }
    }
    // The text stays beside the database; the database takes the store's name in one step.
    const std::string kept = store + ".text";
    unlink(kept.c_str());
    if (link(store.c_str(), kept.c_str()) != 0 || rename(importing.c_str(), store.c_str()) != 0) {
        error = "cannot replace " + store + " by its imported database";
        RemoveDatabaseFiles(importing);
        return false;
    }
    SyncFolder(folder);
    std::fprintf(stderr, "lobby server: %zu entries imported from the text store, %u refused (kept as %s)\n",
                 entries.size(), refused, kept.c_str());
    return true;
}

bool LobbyServer::Start(const std::string& store, const HttpLimits& limits, uint8_t codingStep, std::string& error) {
    if (!PrepareStore(store, error) || !store_.Open(store, std::max(1u, limits.threads), error)) return false;
    answers_ = std::make_unique<LobbyAnswers>(store_, codingStep);
    if (IsPostgresAddress(store)) {
        transactions_ = std::make_unique<TransactionThreads>(std::max(1u, limits.threads));
        HttpLimits loops = limits;
        loops.threads = std::max(1u, limits.threads / 2);
        return http_.StartLoops(
            loops,
            [this, store](std::string& error) -> std::unique_ptr<ServingWork> {
                std::unique_ptr<PipelinedPostgres> pg = PipelinedPostgres::Open(store, {LobbyStore::OwnStatement()}, error);
                const int finished = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
                if (!pg || finished < 0) {
                    if (finished >= 0) close(finished);
                    if (error.empty()) error = "cannot make an event";
                    return nullptr;
                }
                return std::make_unique<PipelinedWork>(*answers_, *transactions_, std::move(pg), finished);
            },
            error);
    }
    return http_.Start(
        limits,
        [this](int command, const std::string& body, std::string& asked) {
            LobbyAnswer answer = answers_->Answer(command, body);
            asked = std::move(answer.asked);
            return ReplyBody(answer.lines);
        },
        error);
}

}  // namespace lobby

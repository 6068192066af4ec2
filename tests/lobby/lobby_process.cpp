/*
 * Runs the lobby server and a throwaway PostgreSQL cluster as child processes and speaks to the
 * server as a game client would. A test starts the cluster, passes its address on to the server,
 * builds request bodies from coded parameters, posts them over loopback and splits the reply into
 * lines. Both children are set to be signalled when their parent dies, so a crashed test leaves
 * none running. Waiting for the server's first line, for a reply and for the database is bounded
 * by deadlines on one monotonic clock.
 */
#include "tests/lobby/lobby_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "versus/lobby_wire.h"

namespace lobby_test {

// Counts from an arbitrary start and is not moved by changes to the wall clock, so it serves for
// deadlines and durations only.
uint64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec / 1000000);
}

namespace {

// Reads one line from `fd` within `timeoutMs`.
bool ReadLine(int fd, std::string& line, int timeoutMs) {
    const uint64_t end = NowMs() + static_cast<uint64_t>(timeoutMs);
    line.clear();
    for (;;) {
        const uint64_t now = NowMs();
        if (now >= end) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(end - now)) <= 0) return false;
        // Read byte by byte, so nothing after the line is taken from the pipe. On a failure the
        // part read so far stays in line, and Start puts it into its error text.
        char c = 0;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line += c;
    }
}

int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// The user the PostgreSQL server runs as: ourselves, or `nobody` for root (it refuses root).
bool ServerUser(uid_t& uid, gid_t& gid) {
    uid = getuid();
    gid = getgid();
    if (uid != 0) return true;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return false;
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    return true;
}

// Runs a program as that user; the child dies with the test.
pid_t Spawn(const std::vector<std::string>& args, uid_t uid, gid_t gid, const std::string& logPath) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The order matters: once the user is changed, the process no longer has the right to change
    // its groups.
    if (getuid() == 0 && uid != 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
    }
    // Set after the change of user, because Linux clears this setting when the credentials change.
    // SIGQUIT makes PostgreSQL stop at once.
    prctl(PR_SET_PDEATHSIG, SIGQUIT);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) {
        dup2(log, 1);
        dup2(log, 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and buffers copied from the test
    // process.
    _exit(127);
}

// The key moves on by 77 with every call and wraps at 256 (77, 154, 231, 52), so equal texts are
// sent in different codings. Each thread has its own key, so threads do not race for it.
std::string Coded(const uint8_t* bytes, size_t n) {
    thread_local uint8_t key = 0;
    return EncodeLobbyText(bytes, n, key += 77, kDefaultLobbyCodingStep);
}

}  // namespace

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Stop(SIGKILL);
}

bool ServerProcess::Start(const std::vector<std::string>& args, const std::string& logPath, std::string& error,
                          uint64_t fileBytes) {
    int out[2];
    // The descriptors close on exec; only the copy that the child puts on its standard output
    // lives on in the server.
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = "no pipe";
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(out[1], 1);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) dup2(log, 2);
        if (fileBytes > 0) {
            // Writing past the cap fails as on a full disk instead of ending the program.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{fileBytes, fileBytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(RZQQV_LOBBY_SERVER)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's writing end closed, a server that dies early ends the read at once instead
    // of using up the 20 seconds.
    close(out[1]);
    std::string line;
    const bool read = ReadLine(out[0], line, 20000);
    close(out[0]);
    const size_t colon = line.rfind(':', line.find(','));
    if (!read || colon == std::string::npos || (port_ = std::atoi(line.c_str() + colon + 1)) <= 0) {
        error = "the server did not start: " + line + " (see " + logPath + ")";
        Stop(SIGKILL);
        return false;
    }
    return true;
}

// Returns the raw status from waitpid, to be read with WIFEXITED and its kin, or -1 if nothing
// runs. Clearing pid_ makes a second call, or the destructor after it, do nothing.
int ServerProcess::Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return status;
}

void ServerProcess::Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

// Gives 0 when the process is gone or its status has no such line.
long ServerProcess::ResidentKb() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::vector<uint8_t> MakeEntry(const std::string& id, uint8_t rating, uint16_t year) {
    std::vector<uint8_t> e(kLobbyEntryBytes, 0);
    // Fills the record with a pattern that wraps at 256, so byte 100 holds 300 - 256 = 44. The
    // real fields are then written over it, and the check comes last because it has to match the
    // finished contents.
    for (size_t i = 8; i < kOwnerExchangeBytes; ++i) e[i] = static_cast<uint8_t>(i * 3);
    WriteOwnerField(e.data(), owner_rec::kRating, rating);
    WriteOwnerField(e.data(), owner_rec::kYear, year);
    std::memcpy(e.data() + kOwnerExchangeBytes, id.data(), std::min<size_t>(id.size(), 15));
    WriteOwnerCheck(e.data(), kLobbyEntryBytes);
    return e;
}

std::string TextParam(const std::string& text) {
    // The closing zero byte is coded along with the text.
    return Coded(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
}

std::string EntryParam(const std::vector<uint8_t>& entry) { return Coded(entry.data(), entry.size()); }

std::string PlayerId(uint32_t n) {
    char id[16];
    // Six letters and nine digits fill the 15 places before the closing zero: 42 gives
    // Player000000042.
    std::snprintf(id, sizeof id, "Player%09u", n);
    return id;
}

// Reads until the server closes the connection. A failed connection, an incomplete send or a
// missed deadline gives an empty string, even if part of the reply had arrived. The deadline spans
// the whole reply and not each block.
std::string Exchange(int port, const std::string& request, int timeoutMs) {
    const int fd = Connect(port);
    if (fd < 0) return "";
    const uint64_t end = NowMs() + static_cast<uint64_t>(timeoutMs);
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        close(fd);
        return "";
    }
    std::string reply;
    char block[4096];
    for (;;) {
        const uint64_t now = NowMs();
        pollfd p{fd, POLLIN, 0};
        if (now >= end || poll(&p, 1, static_cast<int>(end - now)) <= 0) {
            reply.clear();
            break;
        }
        const ssize_t n = recv(fd, block, sizeof block, 0);
        if (n <= 0) break;
        reply.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return reply;
}

std::string Post(int port, int command, const std::string& body, int timeoutMs) {
    // HTTP/1.0 without keep-alive lets the server close after its reply, which is the end that
    // Exchange waits for. The command has to be a single digit, as the 0 before it is fixed.
    return Exchange(port,
                    "POST /lobbyweb/script/rzqqv.cmd0" + std::to_string(command) + " HTTP/1.0\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body,
                    timeoutMs);
}

std::vector<std::string> BodyLines(const std::string& reply) {
    std::vector<std::string> lines;
    size_t at = reply.find("\r\n\r\n");
    if (at == std::string::npos) return lines;
    at += 4;
    // A last line without a newline is kept, while a closing newline adds no empty line: "a\nb\n"
    // gives two lines.
    while (at < reply.size()) {
        size_t end = reply.find('\n', at);
        if (end == std::string::npos) end = reply.size();
        lines.push_back(reply.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string UploadBody(const std::vector<uint8_t>& entry) { return "p_param1=" + EntryParam(entry); }
std::string OwnBody(const std::string& id) { return "p_param1=" + TextParam(id); }

std::string FetchBody(const std::string& id, const char* q) {
    std::string body = "p_param1=" + TextParam(id);
    std::string values = q;
    int k = 2;
    // Each value between commas becomes a parameter, empty ones included: "5,,7" fills p_param2 to
    // p_param4. Because the test is <=, an empty list still sends one empty p_param2.
    for (size_t at = 0; at <= values.size(); ++k) {
        size_t end = values.find(',', at);
        if (end == std::string::npos) end = values.size();
        body += "&p_param" + std::to_string(k) + "=" + TextParam(values.substr(at, end - at));
        at = end + 1;
    }
    return body;
}

std::string ResultBody(const std::string& id, uint32_t points, const std::string& list) {
    return "p_param1=" + TextParam(id) + "&p_param2=" + TextParam(std::to_string(points)) + "&p_param3=" +
           TextParam(list);
}

// Sets missing only when the server programs are not installed, so a caller can tell that from a
// real failure. Once the folder exists it is remembered, and Stop removes it even after a failed
// start.
bool PgCluster::Start(std::string& error, bool& missing, bool durable) {
    missing = false;
    glob_t found{};
    std::string bin;
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        bin = found.gl_pathv[found.gl_pathc - 1];
    globfree(&found);
    if (bin.empty()) {
        missing = true;
        error = "no PostgreSQL server programs (scripts/install-deps.sh installs them)";
        return false;
    }
    bin.resize(bin.size() - 6);   // "initdb"
    uid_t uid = 0;
    gid_t gid = 0;
    if (!ServerUser(uid, gid)) {
        error = "no unprivileged user to run PostgreSQL as";
        return false;
    }
    char folder[] = "/tmp/rzqqv-lobby-pg-XXXXXX";
    if (!mkdtemp(folder)) {
        error = "no temporary folder";
        return false;
    }
    folder_ = folder;
    // mkdtemp makes the folder for the calling user alone, so under root it must change hands
    // before initdb can write there.
    if (chown(folder, uid, gid) != 0) {
        error = "cannot hand the cluster's folder to its user";
        return false;
    }
    const std::string log = folder_ + "/log.txt";
    int status = 0;
    const pid_t init = Spawn({bin + "initdb", "-D", folder_ + "/data", "-U", "lobby", "-A", "trust", "-E", "UTF8",
                              "--locale=C", "--no-sync"},
                             uid, gid, log);
    // The data folder has to be complete before the server opens it.
    waitpid(init, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "initdb failed (" + log + ")";
        return false;
    }
    // Unix socket only. A cluster for a test is thrown away and needs no disk flushes; one that is
    // measured flushes its commits as a database kept for real does.
    pid_ = Spawn({bin + "postgres", "-D", folder_ + "/data", "-k", folder_, "-c", "listen_addresses=", "-p", "5432",
                  "-c", durable ? "fsync=on" : "fsync=off", "-c", "max_connections=300"},
                 uid, gid, log);
    address_ = "postgresql:///postgres?host=" + folder_ + "&port=5432&user=lobby";
    const std::string plain = "host=" + folder_ + " port=5432 user=lobby dbname=postgres";
    // Asks every 50 ms for up to 30 seconds, as the server needs a moment after its launch before
    // it takes connections.
    for (uint64_t end = NowMs() + 30000; NowMs() < end; usleep(50000))
        if (PQping(plain.c_str()) == PQPING_OK) return true;
    error = "PostgreSQL did not start (" + log + ")";
    return false;
}

void PgCluster::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGINT);   // fast shutdown
        int status = 0;
        // The folder is removed only after the server has ended, since it still writes there while
        // shutting down.
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    if (!folder_.empty()) {
        const std::string command = "rm -rf '" + folder_ + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", folder_.c_str());
        folder_.clear();
    }
}

}  // namespace lobby_test

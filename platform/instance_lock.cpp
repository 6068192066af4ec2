// The single-instance lock: flock on a file in the player's data folder, the holder's id, host and
// start time written into it. Where the folder's file system keeps no locks, the holder's record
// itself is the lock: created exclusively, and taken over only once its holder has gone.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"
#include "platform/user_folder.h"

namespace plat {

namespace {

std::atomic<bool> g_RaiseRequested{false};

void OnRaiseSignal(int) { g_RaiseRequested = true; }

// The holders of this process, for an end that runs no destructors.
std::vector<LockFileInstance*> g_Holders;

// The host's name, to tell a holder on this machine from one on another that shares the folder.
std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// The first bytes of a small file of the system's, read with the system's calls: a stream would
// set up the library's locales, and every start would carry their pages. Empty when unreadable.
std::string ReadSystemFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[1024];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

// The blank-separated words of a line, at most `most` of them.
std::vector<std::string_view> SplitWords(std::string_view line, size_t most) {
    std::vector<std::string_view> words;
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    size_t at = 0;
    while (words.size() < most) {
        while (at < line.size() && blank(line[at])) ++at;
        if (at == line.size()) break;
        size_t end = at;
        while (end < line.size() && !blank(line[end])) ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The running kernel's boot and this process's id namespace: a machine of the same name, or a
// container on this one, numbers its processes apart from ours. Empty when they cannot be read.
std::string MachineOfIds() {
    const std::string text = ReadSystemFile("/proc/sys/kernel/random/boot_id");
    const std::vector<std::string_view> words = SplitWords(text, 1);
    const std::string boot = words.empty() ? std::string() : std::string(words[0]);
    struct stat ns {};
    if (boot.empty() || stat("/proc/self/ns/pid", &ns) != 0) return {};
    return boot + "," + std::to_string(ns.st_ino);
}

// The state (third field) and the start time (22nd, clock ticks since the machine booted) of a
// process's stat line; false when it cannot be read. With the id the start time names one
// process: an id used again by a later process comes with a later start.
bool ReadProcessStat(long pid, char& state, std::string& started) {
    const std::string line = ReadSystemFile("/proc/" + std::to_string(pid) + "/stat");
    // The command's name, in parentheses, may hold spaces and parentheses itself.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return false;
    const std::vector<std::string_view> fields = SplitWords(std::string_view(line).substr(nameEnd + 1), 20);
    if (fields.size() < 20) return false;  // fields 3 to 22
    state = fields[0][0];
    started = std::string(fields[19]);
    return true;
}

std::string StartTimeOf(long pid) {
    char state = 0;
    std::string started;
    return ReadProcessStat(pid, state, started) ? started : std::string();
}

// 1 when the process runs this program's executable (the same file, however reached), 0 when it
// runs another or has gone, -1 when that cannot be seen (another user's process).
int RunsThisProgram(long pid) {
    struct stat other {}, own {};
    if (stat("/proc/self/exe", &own) != 0) return -1;
    if (stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &other) != 0) return errno == ENOENT ? 0 : -1;
    return other.st_dev == own.st_dev && other.st_ino == own.st_ino ? 1 : 0;
}

// A holder's record, "id host start machine". An earlier build wrote "id host" and reads those two
// fields alone, so the later fields follow them.
struct HolderRecord {
    long pid = 0;
    std::string host, started, machine;
};

bool ParseRecord(const std::string& text, HolderRecord& r) {
    const std::vector<std::string_view> words = SplitWords(text, 4);
    if (words.size() < 2) return false;
    // Ids run from 2 to 2^22 here; anything else names no process.
    const std::string id(words[0]);
    char* end = nullptr;
    errno = 0;
    r.pid = std::strtol(id.c_str(), &end, 10);
    if (errno != 0 || end == id.c_str() || *end != '\0' || r.pid <= 1 || r.pid > (1L << 22)) return false;
    r.host = std::string(words[1]);
    if (words.size() > 2) r.started = std::string(words[2]);
    if (words.size() > 3) r.machine = std::string(words[3]);
    return true;
}

std::string OwnRecord() {
    std::string record = std::to_string(getpid()) + " " + HostName();
    const std::string started = StartTimeOf(getpid());
    if (!started.empty()) {
        record += " " + started;
        const std::string machine = MachineOfIds();
        if (!machine.empty()) record += " " + machine;
    }
    return record;
}

// The record's id is one of this machine's processes (an older record carries no machine field).
bool IdsAreOurs(const HolderRecord& r) {
    return r.host == HostName() && (r.machine.empty() || r.machine == MachineOfIds());
}

// A record as it stands under one name: its file (device and inode) and the first bytes of it.
struct SeenRecord {
    bool present = false;    // something stands under the name
    bool readable = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string text;
};

SeenRecord ReadRecordAt(const std::string& path) {
    SeenRecord seen;
    // Never through a symbolic link, and never waiting on a pipe someone left under the name.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        seen.present = errno != ENOENT;
        return seen;
    }
    struct stat st {};
    seen.present = true;
    if (fstat(fd, &st) == 0) {
        seen.dev = st.st_dev;
        seen.ino = st.st_ino;
        char bytes[512];
        const ssize_t n = S_ISREG(st.st_mode) ? read(fd, bytes, sizeof bytes) : -1;
        seen.readable = n >= 0;
        if (n > 0) seen.text.assign(bytes, static_cast<size_t>(n));
    }
    close(fd);
    return seen;
}

enum class Holder {
    Running,
    Gone,     // a record that names no live process: its holder ended without removing it
    Unseen,   // a holder this machine cannot look at (another machine, another container, a record
              // that cannot be read): taken as running
};

Holder JudgeHolder(const SeenRecord& seen) {
    if (!seen.readable) return Holder::Unseen;
    HolderRecord r;
    if (!ParseRecord(seen.text, r)) return Holder::Gone;
    if (!IdsAreOurs(r)) return Holder::Unseen;
    char state = 0;
    std::string started;
    if (!ReadProcessStat(r.pid, state, started)) {
        // Where /proc hides other users' processes, the id can still be asked after.
        return kill(static_cast<pid_t>(r.pid), 0) == 0 || errno == EPERM ? Holder::Running : Holder::Gone;
    }
    if (state == 'Z' || state == 'X') return Holder::Gone;
    // The id and its start time name the holder itself, whichever build of the program it runs.
    if (!r.started.empty()) return r.started == started ? Holder::Running : Holder::Gone;
    return RunsThisProgram(r.pid) != 0 ? Holder::Running : Holder::Gone;
}

bool IsFile(const SeenRecord& seen, dev_t dev, ino_t ino) {
    return seen.present && seen.dev == dev && seen.ino == ino;
}

void SayNoLock(const std::string& path, int error) {
    std::fprintf(stderr, "RZQQV: no lock can be taken on %s (%s); a second copy over these files will not be "
                         "stopped\n", path.empty() ? "the player's folder" : path.c_str(), std::strerror(error));
}

// Tries for an exclusive record: long enough for a start that is replacing a stale record at the
// same moment (a few system calls) to finish, short of a wait anyone would notice.
constexpr int kRecordAttempts = 2000;

}  // namespace

std::string LockFilePath(const std::string& userFolder) {
    return userFolder.empty() ? std::string() : userFolder + "/instance.lock";
}

std::string HolderRecordPath(const std::string& userFolder) {
    return userFolder.empty() ? std::string() : userFolder + "/instance.holder";
}

LockFileInstance::~LockFileInstance() { Release(); }

void LockFileInstance::Release() {
    g_Holders.erase(std::remove(g_Holders.begin(), g_Holders.end(), this), g_Holders.end());
    // Only this holder's own file: a record standing in its place is a later holder's.
    if (held_ && byRecord_ && IsFile(ReadRecordAt(path_), recordDev_, recordIno_)) unlink(path_.c_str());
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    held_ = false;
}

void ReleaseInstanceLocks() {
    while (!g_Holders.empty()) g_Holders.back()->Release();
}

bool LockFileInstance::OtherInstanceRuns(const char*) {
    // Without a lock to be had (no folder, a file that cannot be opened or made) the program runs,
    // and says so.
    path_ = LockFilePath(userFolder_);
    if (path_.empty() || !MakeFolders(userFolder_)) {
        SayNoLock(path_, path_.empty() ? ENOENT : errno);
        return false;
    }
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        SayNoLock(path_, errno);
        return false;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) return true;
        if (!KeepsNoLocks(error)) {
            SayNoLock(path_, error);
            return false;
        }
        // The file system keeps no locks: one copy at a time all the same, by the record.
        const Outcome outcome = TakeRecord();
        if (outcome == Outcome::Held) {
            held_ = byRecord_ = true;
            g_Holders.push_back(this);
            RemoveLeftoverRecords();
        }
        return outcome == Outcome::OtherRuns;
    }
    held_ = true;
    // Ready for a second start's signal before the record names this process to it.
    signal(SIGUSR1, OnRaiseSignal);
    if (ftruncate(fd_, 0) == 0) {
        const std::string holder = OwnRecord();
        if (write(fd_, holder.data(), holder.size()) < 0) {
            // The holder only serves raising; the lock itself is what counts.
        }
    }
    return false;
}

// Our record, whole and on the disk, under a temporary name of its own beside the record.
bool LockFileInstance::WriteOwnTemporary(const std::string& record) {
    temporary_ = path_ + ".XXXXXX";
    const int fd = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fchmod(fd, 0644) == 0 && write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size()) &&
              fsync(fd) == 0 && fstat(fd, &st) == 0;
    if (close(fd) != 0) ok = false;
    if (!ok) {
        const int error = errno;
        unlink(temporary_.c_str());
        errno = error;
        return false;
    }
    recordDev_ = st.st_dev;
    recordIno_ = st.st_ino;
    return true;
}

// The record is given its name by link(), which fails when the name exists, as an exclusive
// creation does (on network file systems too), and a record is never seen half written. The lock
// is held when the record's name leads to our own file, whoever put it there.
LockFileInstance::Outcome LockFileInstance::TakeRecord() {
    path_ = HolderRecordPath(userFolder_);
    const std::string record = OwnRecord();
    // Ready for a second start's signal before the record names this process to it.
    signal(SIGUSR1, OnRaiseSignal);
    if (!WriteOwnTemporary(record)) {
        SayNoLock(path_, errno);
        return Outcome::NoLock;
    }
    Outcome outcome = Outcome::NoLock;
    int error = EAGAIN;
    for (int attempt = 0; attempt < kRecordAttempts; ++attempt) {
        const SeenRecord seen = ReadRecordAt(path_);
        if (IsFile(seen, recordDev_, recordIno_)) {
            outcome = Outcome::Held;
            break;
        }
        // A holder clearing a dead start's leftovers may have taken ours for one: write it again.
        struct stat st {};
        if (lstat(temporary_.c_str(), &st) != 0 && !WriteOwnTemporary(record)) {
            error = errno;
            break;
        }
        if (!seen.present) {
            // Made or not, the next round looks at what stands under the name.
            if (link(temporary_.c_str(), path_.c_str()) != 0 && errno != EEXIST && errno != ENOENT) {
                error = errno;
                break;
            }
            continue;
        }
        const Holder holder = JudgeHolder(seen);
        if (holder == Holder::Gone) {
            ReplaceStaleRecord(seen.dev, seen.ino);
            continue;
        }
        if (holder == Holder::Unseen) {
            // The record's bytes are anyone's: its first line at most, in plain characters.
            std::string named = seen.readable ? seen.text.substr(0, std::min(seen.text.find('\n'), size_t{120})) : "unreadable";
            for (char& c : named) c = c >= 0x20 && c < 0x7F ? c : '?';
            std::fprintf(stderr, "RZQQV: %s names a copy of the game this machine cannot look at (%s); if no copy "
                                 "runs there, remove that file\n", path_.c_str(), named.c_str());
        }
        outcome = Outcome::OtherRuns;
        break;
    }
    unlink(temporary_.c_str());
    if (outcome == Outcome::NoLock) SayNoLock(path_, error);
    return outcome;
}

// A record whose holder has gone is replaced by rename(), but only by the start that made the
// replacement's token first: the token's name comes from the stale record's file, so starts that
// found the same stale record race for one name, and the rename moves the token itself, so a
// start that comes after finds the name free and the record no longer the stale one.
void LockFileInstance::ReplaceStaleRecord(dev_t dev, ino_t ino) {
    const std::string token = path_ + "." + std::to_string(dev) + "-" + std::to_string(ino);
    bool ours = link(temporary_.c_str(), token.c_str()) == 0;
    if (!ours) {
        if (errno != EEXIST) return;
        // Another start is replacing this record, or one that was ended before its rename: its
        // token then serves as it would have, and its record, gone too, is replaced in turn.
        const SeenRecord other = ReadRecordAt(token);
        if (!other.present) return;
        ours = IsFile(other, recordDev_, recordIno_);
        if (!ours && JudgeHolder(other) != Holder::Gone) {
            usleep(1000);
            return;
        }
    }
    const SeenRecord again = ReadRecordAt(path_);
    if (IsFile(again, dev, ino) && JudgeHolder(again) == Holder::Gone && rename(token.c_str(), path_.c_str()) == 0) {
        return;
    }
    if (ours) unlink(token.c_str());
}

// The temporaries and tokens of starts that ended while taking the lock: each names its writer,
// and only a gone writer's go.
void LockFileInstance::RemoveLeftoverRecords() {
    const std::string name = path_.substr(path_.rfind('/') + 1);
    for (const std::string& path : RegularFilesMatching(userFolder_, name + ".*")) {
        if (JudgeHolder(ReadRecordAt(path)) == Holder::Gone) unlink(path.c_str());
    }
}

bool LockFileInstance::RaiseOtherInstance(const char*) {
    // SIGUSR1 ends a program that does not expect it, so only this program is signalled: the id
    // must run this executable on this machine and, where the record has it, have started when
    // the holder did. A holder on another machine sharing the folder (host names repeat) has an
    // id that means nothing here, and an id may have been given to another process since.
    HolderRecord r;
    if (!ParseRecord(ReadRecordAt(path_).text, r) || r.pid == getpid() || !IdsAreOurs(r)) return false;
    if (!r.started.empty() && r.started != StartTimeOf(r.pid)) return false;
    return RunsThisProgram(r.pid) == 1 && kill(static_cast<pid_t>(r.pid), SIGUSR1) == 0;
}

bool TakeRaiseRequest() { return g_RaiseRequested.exchange(false); }

}  // namespace plat

// The single-instance lock: flock on a file in the player's data folder, the holder's id, host and
// start time written into it.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/user_folder.h"

namespace plat {

namespace {

std::atomic<bool> g_RaiseRequested{false};

void OnRaiseSignal(int) { g_RaiseRequested = true; }

// The host's name, to tell a holder on this machine from one on another that shares the folder.
std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// When the process started, in clock ticks since the machine booted (the 22nd field of its stat
// line); empty when it cannot be read. With the id it names one process: an id used again by a
// later process comes with a later start. Read with the system's calls: a stream would set up the
// library's locales, and every start would carry their pages.
std::string StartTimeOf(long pid) {
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[1024];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got <= 0) return {};
    const std::string_view line(buffer, static_cast<size_t>(got));
    // The command's name, in parentheses, may hold spaces and parentheses itself.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string_view::npos) return {};
    const auto blank = [](char c) { return c == ' ' || c == '\n'; };
    size_t at = nameEnd + 1;
    for (int n = 3; n <= 22; ++n) {
        while (at < line.size() && blank(line[at])) ++at;
        size_t end = at;
        while (end < line.size() && !blank(line[end])) ++end;
        if (end == at) return {};
        if (n == 22) return std::string(line.substr(at, end - at));
        at = end;
    }
    return {};
}

// True when the process runs this program's executable (the same file, however reached).
bool RunsThisProgram(long pid) {
    struct stat other {}, own {};
    return stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &other) == 0 && stat("/proc/self/exe", &own) == 0 &&
           other.st_dev == own.st_dev && other.st_ino == own.st_ino;
}

void SayNoLock(const std::string& path, int error) {
    std::fprintf(stderr, "RZQQV: no lock can be taken on %s (%s); a second copy over these files will not be "
                         "stopped\n", path.empty() ? "the player's folder" : path.c_str(), std::strerror(error));
}

}  // namespace

std::string LockFilePath(const std::string& userFolder) {
    return userFolder.empty() ? std::string() : userFolder + "/instance.lock";
}

LockFileInstance::~LockFileInstance() {
    if (fd_ >= 0) close(fd_);
}

bool LockFileInstance::OtherInstanceRuns(const char*) {
    // Without a lock to be had (no folder, a file that cannot be opened, a file system that keeps
    // no locks) the program runs, and says so.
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
        SayNoLock(path_, error);
        return false;
    }
    // Ready for a second start's signal before the record names this process to it.
    signal(SIGUSR1, OnRaiseSignal);
    if (ftruncate(fd_, 0) == 0) {
        // "id host" is what an older copy reads; the start time follows for the copies that check it.
        std::string holder = std::to_string(getpid()) + " " + HostName();
        const std::string started = StartTimeOf(getpid());
        if (!started.empty()) holder += " " + started;
        if (write(fd_, holder.data(), holder.size()) < 0) {
            // The holder only serves raising; the lock itself is what counts.
        }
    }
    return false;
}

bool LockFileInstance::RaiseOtherInstance(const char*) {
    // SIGUSR1 ends a program that does not expect it, so only this program is signalled: the id
    // must run this executable on this machine and, where the record has it, have started when
    // the holder did. A holder on another machine sharing the folder (host names repeat) has an
    // id that means nothing here, and an id may have been given to another process since.
    std::ifstream in(path_);
    long pid = 0;
    std::string host, started;
    if (!(in >> pid >> host) || pid <= 1 || pid == getpid() || host != HostName()) return false;
    if (in >> started && started != StartTimeOf(pid)) return false;
    return RunsThisProgram(pid) && kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
}

bool TakeRaiseRequest() { return g_RaiseRequested.exchange(false); }

}  // namespace plat

// The single-instance lock: flock on a file in the player's data folder, the holder's host and id
// written into it.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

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
    if (ftruncate(fd_, 0) == 0) {
        std::string holder = std::to_string(getpid()) + " " + HostName();
        if (write(fd_, holder.data(), holder.size()) < 0) {
            // The holder only serves raising; the lock itself is what counts.
        }
    }
    signal(SIGUSR1, OnRaiseSignal);
    return false;
}

void LockFileInstance::RaiseOtherInstance(const char*) {
    // A holder on another machine sharing the folder has an id that means nothing here: a signal
    // to it could end some other program of the user's.
    std::ifstream in(path_);
    long pid = 0;
    std::string host;
    if (in >> pid >> host && pid > 1 && host == HostName()) kill(static_cast<pid_t>(pid), SIGUSR1);
}

bool TakeRaiseRequest() { return g_RaiseRequested.exchange(false); }

}  // namespace plat

// The single-instance lock: flock on a file in the lock folder, the holder's id written into it.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>

#include "platform/user_folder.h"

namespace plat {

namespace {

std::atomic<bool> g_RaiseRequested{false};

void OnRaiseSignal(int) { g_RaiseRequested = true; }

// FNV-1a over the folder's path: a short, stable name part; the full path would not fit a name.
uint64_t FolderHash(const std::string& folder) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : folder) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string Hex(uint64_t v) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 15];
    return s;
}

}  // namespace

std::string LockFilePath(const std::string& userFolder) {
    std::string folder = LockFolder();
    if (folder.empty()) return {};
    return folder + "/rzqqv-" + std::to_string(getuid()) + "-" + Hex(FolderHash(userFolder)) + ".lock";
}

LockFileInstance::~LockFileInstance() {
    if (fd_ >= 0) close(fd_);
}

bool LockFileInstance::OtherInstanceRuns(const char*) {
    path_ = LockFilePath(userFolder_);
    const std::string folder = LockFolder();
    if (path_.empty() || !MakeFolders(folder)) return false;   // no lock to be had: run anyway
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return false;   // no lock to be had: run anyway
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        close(fd_);
        fd_ = -1;
        return true;
    }
    if (ftruncate(fd_, 0) == 0) {
        std::string pid = std::to_string(getpid());
        if (write(fd_, pid.data(), pid.size()) < 0) {
            // The id only serves raising; the lock itself is what counts.
        }
    }
    signal(SIGUSR1, OnRaiseSignal);
    return false;
}

void LockFileInstance::RaiseOtherInstance(const char*) {
    std::ifstream in(path_);
    long pid = 0;
    if (in >> pid && pid > 1) kill(static_cast<pid_t>(pid), SIGUSR1);
}

bool TakeRaiseRequest() { return g_RaiseRequested.exchange(false); }

}  // namespace plat

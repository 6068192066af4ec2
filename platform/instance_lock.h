// The single-instance lock of the program, for both backends: a locked file that holds the
// running instance's process id, host name and start time. One lock guards one player's data
// folder, so two copies over the same folder refuse while copies over separate folders (the tests'
// headless runs) run side by side.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat {

// The lock file of a player's data folder, kept in that folder: every copy that would write the
// player's files finds it, whatever its login or machine.
std::string LockFilePath(const std::string& userFolder);

class LockFileInstance : public Instance {
public:
    explicit LockFileInstance(std::string userFolder) : userFolder_(std::move(userFolder)) {}
    ~LockFileInstance() override;
    LockFileInstance(const LockFileInstance&) = delete;
    LockFileInstance& operator=(const LockFileInstance&) = delete;
    // Takes the lock; true when another process holds it. Without a lock to be had (no folder, a
    // file that cannot be opened, a file system without locks) the program says so and runs.
    bool OtherInstanceRuns(const char* name) override;
    // Asks the holder (by SIGUSR1) to bring its window to the front, when the record names a
    // process of this program on this machine; true when it was asked.
    bool RaiseOtherInstance(const char* name) override;

private:
    std::string userFolder_;
    std::string path_;
    int fd_ = -1;
};

// True once after another start asked this instance to come to the front.
bool TakeRaiseRequest();

}  // namespace plat

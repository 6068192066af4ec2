// The single-instance lock of the program, for both backends: a locked file that holds the
// running instance's process id, host name and start time, or, where the file system keeps no
// locks, a record of the holder created exclusively. One lock guards one player's data folder, so
// two copies over the same folder refuse while copies over separate folders (the tests' headless
// runs) run side by side.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/platform.h"

namespace plat {

// The lock file of a player's data folder, kept in that folder: every copy that would write the
// player's files finds it, whatever its login or machine.
std::string LockFilePath(const std::string& userFolder);

// The holder's record where the file system keeps no locks: it exists while a copy holds the
// folder (and after a copy that ended without removing it, until a later start finds its holder
// gone).
std::string HolderRecordPath(const std::string& userFolder);

class LockFileInstance : public Instance {
public:
    explicit LockFileInstance(std::string userFolder) : userFolder_(std::move(userFolder)) {}
    ~LockFileInstance() override;
    LockFileInstance(const LockFileInstance&) = delete;
    LockFileInstance& operator=(const LockFileInstance&) = delete;
    // Takes the lock; true when another process holds it. Without a lock to be had (no folder, a
    // file that cannot be opened or made) the program says so and runs.
    bool OtherInstanceRuns(const char* name) override;
    // Asks the holder (by SIGUSR1) to bring its window to the front, when the record names a
    // process of this program on this machine; true when it was asked.
    bool RaiseOtherInstance(const char* name) override;
    bool HoldsLock() const override { return held_; }
    // Gives the lock up: the holder's record goes, when it is still this holder's.
    void Release();

private:
    enum class Outcome { Held, OtherRuns, NoLock };
    Outcome TakeRecord();
    bool WriteOwnTemporary(const std::string& record);
    void ReplaceStaleRecord(dev_t dev, ino_t ino);
    void RemoveLeftoverRecords();

    std::string userFolder_;
    std::string path_;        // the file whose record names the holder
    std::string temporary_;   // our record under a name of its own, while the lock is being taken
    int fd_ = -1;             // the locked file, where locks are kept
    bool held_ = false;
    bool byRecord_ = false;   // held by the record rather than by a lock on the file
    dev_t recordDev_ = 0;     // the record's file, to tell ours from a later holder's
    ino_t recordIno_ = 0;
};

// Gives up every lock this process holds; for an end of the process that runs no destructors.
void ReleaseInstanceLocks();

// True once after another start asked this instance to come to the front.
bool TakeRaiseRequest();

}  // namespace plat

// Files of the installation folder and of the player's data folder on the host file system,
// shared by both backends.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace plat {

// Safe to use from two threads at once (the race view's scenery loader reads its archives while
// the main thread reads a plain file): the handle table is guarded, and each handle belongs to
// the thread that opened it.
class HostFiles : public Files {
public:
    // `userRoot` is the player's data folder: a read looks there first, then in the installation
    // folder `root`; every write goes there, so the installation folder is only ever read. Without
    // one, everything is read and written in `root`.
    explicit HostFiles(std::string root, std::string userRoot = "");
    ~HostFiles() override;

    const std::string& Root() const { return root_; }
    const std::string& UserRoot() const { return userRoot_; }
    void SetRoot(std::string root);

    int Open(const char* gamePath, OpenMode mode) override;
    void Close(int handle) override;
    long Read(int handle, void* buf, size_t n) override;
    long Write(int handle, const void* buf, size_t n) override;
    long Seek(int handle, long pos) override;
    long Size(int handle) override;
    bool Exists(const char* gamePath) override;
    bool Remove(const char* gamePath) override;
    bool Rename(const char* from, const char* to) override;
    bool Flush(int handle) override;
    bool FlushFolder(const char* gameFolder) override;
    bool ReplaceWhole(const char* gamePath, const void* bytes, size_t n) override;
    std::string HostPath(const char* gamePath) override;
    std::vector<std::string> List(const char* gameFolder, const char* pattern) override;
    void ResetCurrentFolder() override;

private:
    // The game path under one host folder, existing names matched without regard to case;
    // `exists`, when given, receives whether the path exists.
    std::string MapUnder(const std::string& base, const char* gamePath, bool* exists = nullptr);
    // The look-up itself; `spelled` tells whether every name was found spelled as the game path
    // spells it, the file itself included.
    static std::string LookUpUnder(const std::string& base, const char* gamePath, bool* spelled);
    static std::string SpelledKey(const std::string& base, const char* gamePath);
    // The host path kept for the game path under `base`, unchecked; false when none is kept.
    bool KeptPath(const std::string& base, const char* gamePath, std::string* path);
    // The descriptor of the file a read finds, or -1.
    int OpenForReading(const char* gamePath);
    // Where a read finds the file: the player's copy, else the installation's.
    std::string ReadPath(const char* gamePath);
    // Where a write goes, with the missing folders made; `keepContent` first copies the
    // installation's file into the player's folder, for writes into an existing file.
    std::string WritePath(const char* gamePath, bool keepContent);

    std::string root_;
    std::string userRoot_;
    // The descriptor of a handle, or -1.
    int Descriptor(int handle);

    // Host paths of game paths whose every name was found as spelled, by folder and game path.
    // Such a path is the look-up's answer for as long as the file is there: an entry of the exact
    // name wins over every other spelling, so no name that appears later can change it. A hit is
    // therefore only taken while the file still exists; once it has gone the path is looked up
    // again. Paths that matched another spelling are never kept: a name that appears later in
    // the game's own spelling would take their place.
    std::mutex spelledLock_;   // guards spelled_
    std::unordered_map<std::string, std::string> spelled_;

    std::mutex handlesLock_;   // guards fds_ and nextHandle_
    std::map<int, int> fds_;   // handle -> descriptor
    int nextHandle_ = 1;
};

// The folder holding the running executable.
std::string ExecutableFolder();

// Makes `bytes` the whole new content of the host file `path`: a temporary file in the same
// folder, written, flushed (fsync), renamed over the old one, then the folder flushed. Any failure
// removes the temporary file, leaves the old file whole and returns false.
bool ReplaceFileDurably(const std::string& path, const void* bytes, size_t n);
// Removes the temporaries a durable replacement of `path` left when its writer ended midway (the
// file's name, a dot and six letters or digits: regular files beside it), and nothing else. Only
// for a caller that knows no writer of that file runs.
void RemoveReplacementLeftovers(const std::string& path);

// The host paths of the regular files in `folder` whose names match the shell pattern (exactly,
// case counted), for clearing what a writer that ended midway left there.
std::vector<std::string> RegularFilesMatching(const std::string& folder, const std::string& pattern);

// True for an error of flock that says the file's file system keeps no locks (a network home without
// its lock service, some shares), rather than that another holder has the lock.
bool KeepsNoLocks(int error);

// Test hook: after `bytes` more bytes every write to a file fails as on a full disk; a negative
// value lifts the limit.
void SetDiskSpaceForTests(long long bytes);

}  // namespace plat

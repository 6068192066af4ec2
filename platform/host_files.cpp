// Maps game paths ("SAVEDATA\SVDATA1A.RZQ", Shift-JIS) onto the host: '\' becomes '/', the text
// becomes UTF-8, and each existing name is matched without regard to case. The player's folder lies
// over the installation folder: reads prefer it, writes go only there.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/sjis.h"
#include "platform/user_folder.h"

namespace plat {

namespace {

std::vector<std::string> SplitGamePath(const std::string& utf8) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : utf8) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Finds an entry of `dir` equal to `name` ignoring ASCII case; empty when none.
std::string MatchEntry(const std::string& dir, const std::string& name) {
    // An entry of exactly that name wins over every other spelling: one look-up finds it without
    // reading the whole folder.
    struct stat st {};
    if (!name.empty() && lstat((dir + "/" + name).c_str(), &st) == 0) return name;
    DIR* d = opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            if (found == name) break;   // an exact match wins
        }
    }
    closedir(d);
    return found;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr size_t kSpelledPathsKept = 4096;

long long g_DiskSpaceForTests = -1;   // bytes left before writes fail; negative = no limit

// write() that stops at the test hook's full disk.
ssize_t WriteSome(int fd, const void* buf, size_t n) {
    if (g_DiskSpaceForTests >= 0) {
        if (g_DiskSpaceForTests == 0) {
            errno = ENOSPC;
            return -1;
        }
        if (static_cast<long long>(n) > g_DiskSpaceForTests) n = static_cast<size_t>(g_DiskSpaceForTests);
    }
    ssize_t r = write(fd, buf, n);
    if (r > 0 && g_DiskSpaceForTests >= 0) g_DiskSpaceForTests -= r;
    return r;
}

bool WriteAll(int fd, const void* buf, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = WriteSome(fd, static_cast<const char*>(buf) + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

bool FlushHostFolder(const std::string& folder) {
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool ok = fsync(dir) == 0;
    close(dir);
    return ok;
}

// The one durable way a whole file reaches the disk: `fill` writes a temporary file in the same
// folder, which is flushed, closed and renamed over `path`; then the folder is flushed. Any
// failure removes the temporary file and leaves the old file whole.
// The folder a path names its file in.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// A replacement's temporary: the file's name, a dot and mkstemp's six letters or digits.
constexpr char kReplacementSuffix[] = ".XXXXXX";

template <typename Fill>
bool ReplaceDurablyWith(const std::string& path, Fill fill) {
    const std::string folder = FolderOf(path);
    std::string temporary = path + kReplacementSuffix;
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0 && fill(fd) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on the disk too.
    return FlushHostFolder(folder);
}

// Copies a file whole and durably, so that a copy cut short (or lost in a power cut) never stands
// in the player's folder in place of the installation's file.
bool CopyWholeFile(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const bool ok = ReplaceDurablyWith(to, [in](int out) {
        char buf[1 << 16];
        for (;;) {
            ssize_t r = read(in, buf, sizeof buf);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return false;
            if (r == 0) return true;
            if (!WriteAll(out, buf, static_cast<size_t>(r))) return false;
        }
    });
    close(in);
    return ok;
}

std::atomic<bool> g_SaidNoLocks{false};

// A lock refused for want of locking on the file's file system, said once: every later file there
// fails the same way and would only repeat it.
void SayFilesOpenWithoutLocks(const std::string& path, int error) {
    if (g_SaidNoLocks.exchange(true)) return;
    std::fprintf(stderr, "RZQQV: the file system of %s keeps no locks (%s); the game's files are opened without "
                         "them\n", path.c_str(), std::strerror(error));
}

// Opens the host file and takes its lock before anything changes it: a writer that is refused the
// lock must not have emptied the file another one holds. Writers lock exclusively; readers share,
// so several players can read one installation at once while no one reads a file being written.
// Where the file system keeps no locks the file is used without one, as on any system without
// locking; only a lock that another holder has refuses.
int OpenLocked(const std::string& path, OpenMode mode) {
    int flags = O_RDONLY;
    switch (mode) {
    case OpenMode::Read: flags = O_RDONLY; break;
    case OpenMode::Write: flags = O_WRONLY; break;
    case OpenMode::ReadWrite: flags = O_RDWR; break;
    case OpenMode::CreateTruncate: flags = O_RDWR | O_CREAT; break;   // emptied once the lock is held
    }
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    bool usable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (usable && flock(fd, (mode == OpenMode::Read ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int error = errno;
        usable = KeepsNoLocks(error);
        if (usable) SayFilesOpenWithoutLocks(path, error);
    }
    if (!usable || (mode == OpenMode::CreateTruncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool KeepsNoLocks(int error) {
    // ENOTSUP is EOPNOTSUPP here; ENOSYS and EINVAL come from file systems that do not implement
    // the call at all. EWOULDBLOCK, a lock another holder has, is none of them.
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

std::vector<std::string> RegularFilesMatching(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> paths;
    DIR* d = opendir(folder.c_str());
    if (!d) return paths;
    while (dirent* e = readdir(d)) {
        struct stat st {};
        const std::string path = folder + "/" + e->d_name;
        if (fnmatch(pattern.c_str(), e->d_name, FNM_PERIOD) == 0 && lstat(path.c_str(), &st) == 0 &&
            S_ISREG(st.st_mode)) {
            paths.push_back(path);
        }
    }
    closedir(d);
    return paths;
}

void RemoveReplacementLeftovers(const std::string& path) {
    std::string pattern = path.substr(path.rfind('/') + 1) + ".";
    for (size_t n = 1; n < sizeof kReplacementSuffix - 1; ++n) pattern += "[A-Za-z0-9]";
    for (const std::string& leftover : RegularFilesMatching(FolderOf(path), pattern)) unlink(leftover.c_str());
}

void SetDiskSpaceForTests(long long bytes) { g_DiskSpaceForTests = bytes; }

bool ReplaceFileDurably(const std::string& path, const void* bytes, size_t n) {
    return ReplaceDurablyWith(path, [bytes, n](int fd) { return WriteAll(fd, bytes, n); });
}

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

HostFiles::HostFiles(std::string root, std::string userRoot)
    : root_(std::move(root)), userRoot_(std::move(userRoot)) {}

HostFiles::~HostFiles() {
    for (auto& [h, fd] : fds_) close(fd);
}

void HostFiles::SetRoot(std::string root) { root_ = std::move(root); }

std::string HostFiles::LookUpUnder(const std::string& base, const char* gamePath, bool* spelled) {
    std::string utf8 = SjisToUtf8(gamePath ? gamePath : "");
    std::string path = base;
    *spelled = true;
    for (const std::string& part : SplitGamePath(utf8)) {
        if (part == "." ) continue;
        if (part == "..") {            // game paths never leave the installation folder
            continue;
        }
        std::string match = MatchEntry(path, part);
        if (match != part) *spelled = false;
        path += "/" + (match.empty() ? part : match);
    }
    return path;
}

std::string HostFiles::SpelledKey(const std::string& base, const char* gamePath) {
    std::string key = base;
    key += '\0';
    key += gamePath ? gamePath : "";
    return key;
}

bool HostFiles::KeptPath(const std::string& base, const char* gamePath, std::string* path) {
    const std::string key = SpelledKey(base, gamePath);
    std::lock_guard<std::mutex> lock(spelledLock_);
    auto it = spelled_.find(key);
    if (it == spelled_.end()) return false;
    *path = it->second;
    return true;
}

std::string HostFiles::MapUnder(const std::string& base, const char* gamePath, bool* exists) {
    // Sound effects and pictures open the same few files again and again: a path found as spelled
    // costs one stat on a repeat instead of a look-up of every name.
    std::string key = SpelledKey(base, gamePath);
    {
        std::lock_guard<std::mutex> lock(spelledLock_);
        auto it = spelled_.find(key);
        if (it != spelled_.end()) {
            if (PathExists(it->second)) {
                if (exists != nullptr) *exists = true;
                return it->second;
            }
            spelled_.erase(it);
        }
    }
    bool spelled = false;
    std::string path = LookUpUnder(base, gamePath, &spelled);
    const bool there = (spelled || exists != nullptr) && PathExists(path);
    if (exists != nullptr) *exists = there;
    if (spelled && there) {
        std::lock_guard<std::mutex> lock(spelledLock_);
        // Game paths are a fixed set of names; a bound keeps a caller that makes up names from
        // growing the table without end.
        if (spelled_.size() >= kSpelledPathsKept) spelled_.clear();
        spelled_.emplace(std::move(key), path);
    }
    return path;
}

std::string HostFiles::ReadPath(const char* gamePath) {
    if (userRoot_.empty()) return MapUnder(root_, gamePath);
    bool there = false;
    std::string own = MapUnder(userRoot_, gamePath, &there);
    if (there) return own;
    std::string installed = MapUnder(root_, gamePath, &there);
    return there ? installed : own;
}

std::string HostFiles::WritePath(const char* gamePath, bool keepContent) {
    if (userRoot_.empty()) return MapUnder(root_, gamePath);
    std::string own = MapUnder(userRoot_, gamePath);
    size_t slash = own.rfind('/');
    if (slash != std::string::npos) MakeFolders(own.substr(0, slash));
    if (keepContent && !PathExists(own)) {
        std::string installed = MapUnder(root_, gamePath);
        if (IsRegularFile(installed)) CopyWholeFile(installed, own);
    }
    return own;
}

std::string HostFiles::HostPath(const char* gamePath) { return ReadPath(gamePath); }

int HostFiles::OpenForReading(const char* gamePath) {
    // A read of a path kept as spelled in the folder a read looks at first opens it straight
    // away: once it has opened, the file is there, and a look-up would name that same path.
    std::string kept;
    if (KeptPath(userRoot_.empty() ? root_ : userRoot_, gamePath, &kept)) {
        const int fd = OpenLocked(kept, OpenMode::Read);
        if (fd >= 0) return fd;
    }
    return OpenLocked(ReadPath(gamePath), OpenMode::Read);
}

int HostFiles::Open(const char* gamePath, OpenMode mode) {
    int fd = mode == OpenMode::Read ? OpenForReading(gamePath)
                                    : OpenLocked(WritePath(gamePath, mode != OpenMode::CreateTruncate), mode);
    if (fd < 0) return 0;
    std::lock_guard<std::mutex> lock(handlesLock_);
    int h = nextHandle_++;
    fds_[h] = fd;
    return h;
}

int HostFiles::Descriptor(int handle) {
    std::lock_guard<std::mutex> lock(handlesLock_);
    auto it = fds_.find(handle);
    return it == fds_.end() ? -1 : it->second;
}

void HostFiles::Close(int handle) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(handlesLock_);
        auto it = fds_.find(handle);
        if (it == fds_.end()) return;
        fd = it->second;
        fds_.erase(it);
    }
    close(fd);
}

long HostFiles::Read(int handle, void* buf, size_t n) {
    int fd = Descriptor(handle);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < n) {
        ssize_t r = read(fd, static_cast<char*>(buf) + done, n - done);
        if (r < 0) return -1;
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return static_cast<long>(done);
}

long HostFiles::Write(int handle, const void* buf, size_t n) {
    int fd = Descriptor(handle);
    if (fd < 0) return -1;
    return WriteAll(fd, buf, n) ? static_cast<long>(n) : -1;
}

long HostFiles::Seek(int handle, long pos) {
    int fd = Descriptor(handle);
    if (fd < 0 || pos < 0) return -1;
    off_t r = lseek(fd, pos, SEEK_SET);
    return r < 0 ? -1 : static_cast<long>(r);
}

long HostFiles::Size(int handle) {
    int fd = Descriptor(handle);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool HostFiles::Exists(const char* gamePath) { return PathExists(ReadPath(gamePath)); }

// Only the player's copy can go; the installation's file, if any, is then read again.
bool HostFiles::Remove(const char* gamePath) {
    return unlink(MapUnder(userRoot_.empty() ? root_ : userRoot_, gamePath).c_str()) == 0;
}

bool HostFiles::Rename(const char* from, const char* to) {
    std::string source = MapUnder(userRoot_.empty() ? root_ : userRoot_, from);
    std::string target = WritePath(to, false);
    // A file that only the installation has is copied: its folder is never written.
    if (!PathExists(source)) return IsRegularFile(ReadPath(from)) && CopyWholeFile(ReadPath(from), target);
    return rename(source.c_str(), target.c_str()) == 0;
}

bool HostFiles::Flush(int handle) {
    auto it = fds_.find(handle);
    return it != fds_.end() && fsync(it->second) == 0;
}

bool HostFiles::FlushFolder(const char* gameFolder) {
    return FlushHostFolder(MapUnder(userRoot_.empty() ? root_ : userRoot_, gameFolder));
}

bool HostFiles::ReplaceWhole(const char* gamePath, const void* bytes, size_t n) {
    return ReplaceFileDurably(WritePath(gamePath, false), bytes, n);
}

std::vector<std::string> HostFiles::List(const char* gameFolder, const char* pattern) {
    std::vector<std::string> names;
    std::string pat = SjisToUtf8(pattern ? pattern : "*");
    // The player's folder first; a name the installation also has is listed once.
    std::vector<std::string> folders{MapUnder(root_, gameFolder)};
    if (!userRoot_.empty()) folders.insert(folders.begin(), MapUnder(userRoot_, gameFolder));
    std::vector<std::string> seen;
    for (const std::string& dir : folders) {
        DIR* d = opendir(dir.c_str());
        if (!d) continue;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            if (fnmatch(pat.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
            bool known = false;
            for (const std::string& s : seen) known = known || strcasecmp(s.c_str(), e->d_name) == 0;
            if (known) continue;
            seen.push_back(e->d_name);
            names.push_back(Utf8ToSjis(e->d_name));
        }
        closedir(d);
    }
    return names;
}

void HostFiles::ResetCurrentFolder() {
    if (chdir(root_.c_str()) != 0) {
        // Nothing to do: every path is made absolute from the root anyway.
    }
}

}  // namespace plat

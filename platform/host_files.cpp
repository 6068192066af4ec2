// Maps game paths ("SAVEDATA\SVDATA1A.RZQ", Shift-JIS) onto the host: '\' becomes '/', the text
// becomes UTF-8, and each existing name is matched without regard to case.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/sjis.h"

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

// Opens the host file and takes its exclusive lock before anything changes it: a writer that is
// refused the lock must not have emptied the file another one holds.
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
    // Files are opened without sharing: a second opening of the same file fails.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        (mode == OpenMode::CreateTruncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void SetDiskSpaceForTests(long long bytes) { g_DiskSpaceForTests = bytes; }

bool ReplaceFileDurably(const std::string& path, const void* bytes, size_t n) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, bytes, n) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on the disk too.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    ok = fsync(dir) == 0;
    close(dir);
    return ok;
}

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

HostFiles::HostFiles(std::string root) : root_(std::move(root)) {}

HostFiles::~HostFiles() {
    for (auto& [h, fd] : fds_) close(fd);
}

void HostFiles::SetRoot(std::string root) { root_ = std::move(root); }

std::string HostFiles::HostPath(const char* gamePath) {
    std::string utf8 = SjisToUtf8(gamePath ? gamePath : "");
    std::string path = root_;
    for (const std::string& part : SplitGamePath(utf8)) {
        if (part == "." ) continue;
        if (part == "..") {            // game paths never leave the installation folder
            continue;
        }
        std::string match = MatchEntry(path, part);
        path += "/" + (match.empty() ? part : match);
    }
    return path;
}

int HostFiles::Open(const char* gamePath, OpenMode mode) {
    int fd = OpenLocked(HostPath(gamePath), mode);
    if (fd < 0) return 0;
    int h = nextHandle_++;
    fds_[h] = fd;
    return h;
}

void HostFiles::Close(int handle) {
    auto it = fds_.find(handle);
    if (it == fds_.end()) return;
    close(it->second);
    fds_.erase(it);
}

long HostFiles::Read(int handle, void* buf, size_t n) {
    auto it = fds_.find(handle);
    if (it == fds_.end()) return -1;
    size_t done = 0;
    while (done < n) {
        ssize_t r = read(it->second, static_cast<char*>(buf) + done, n - done);
        if (r < 0) return -1;
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return static_cast<long>(done);
}

long HostFiles::Write(int handle, const void* buf, size_t n) {
    auto it = fds_.find(handle);
    if (it == fds_.end()) return -1;
    return WriteAll(it->second, buf, n) ? static_cast<long>(n) : -1;
}

long HostFiles::Seek(int handle, long pos) {
    auto it = fds_.find(handle);
    if (it == fds_.end() || pos < 0) return -1;
    off_t r = lseek(it->second, pos, SEEK_SET);
    return r < 0 ? -1 : static_cast<long>(r);
}

long HostFiles::Size(int handle) {
    auto it = fds_.find(handle);
    if (it == fds_.end()) return -1;
    struct stat st {};
    if (fstat(it->second, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool HostFiles::Exists(const char* gamePath) {
    struct stat st {};
    return stat(HostPath(gamePath).c_str(), &st) == 0;
}

bool HostFiles::Remove(const char* gamePath) { return unlink(HostPath(gamePath).c_str()) == 0; }

bool HostFiles::Rename(const char* from, const char* to) {
    return rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}

bool HostFiles::ReplaceWhole(const char* gamePath, const void* bytes, size_t n) {
    return ReplaceFileDurably(HostPath(gamePath), bytes, n);
}

std::vector<std::string> HostFiles::List(const char* gameFolder, const char* pattern) {
    std::vector<std::string> names;
    std::string dir = HostPath(gameFolder);
    std::string pat = SjisToUtf8(pattern ? pattern : "*");
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        if (fnmatch(pat.c_str(), e->d_name, FNM_CASEFOLD) == 0) names.push_back(Utf8ToSjis(e->d_name));
    }
    closedir(d);
    return names;
}

void HostFiles::ResetCurrentFolder() {
    if (chdir(root_.c_str()) != 0) {
        // Nothing to do: every path is made absolute from the root anyway.
    }
}

}  // namespace plat

// Game paths on the host: separators, case, Shift-JIS names, no way out of the folder, and the
// player's folder over the installation folder.
#include <gtest/gtest.h>

#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "framework/file.h"
#include "platform/host_files.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "platform/user_folder.h"
#include "tests/support/test_support.h"
#include "tools/whole_file.h"

namespace {

TEST(HostFiles, MapsGamePathsOntoTheInstallationFolder) {
    std::string root = test_support::MakeTempDir("paths");
    std::filesystem::create_directories(root + "/SaveData");
    ASSERT_TRUE(tools::WriteWholeFile(root + "/SaveData/svdata1a.rzq", "x", 1));
    ASSERT_TRUE(tools::WriteWholeFile(root + "/" + plat::SjisToUtf8("馬.txt"), "y", 1));
    plat::HostFiles files(root);
    EXPECT_EQ(files.HostPath("SAVEDATA\\SVDATA1A.RZQ"), root + "/SaveData/svdata1a.rzq");
    EXPECT_EQ(files.HostPath("馬.TXT"), root + "/" + plat::SjisToUtf8("馬.txt"));
    EXPECT_EQ(files.HostPath("..\\..\\etc\\passwd"), root + "/etc/passwd");
    EXPECT_EQ(files.HostPath("NEW\\FILE.RZQ"), root + "/NEW/FILE.RZQ");
}

TEST(HostFiles, WritersOpenAloneReadersShareAndReadsAreWhole) {
    std::string root = test_support::MakeTempDir("open");
    plat::HostFiles files(root);
    int h = files.Open("A.BIN", plat::OpenMode::CreateTruncate);
    ASSERT_GT(h, 0);
    EXPECT_EQ(files.Write(h, "hello", 5), 5);
    EXPECT_EQ(files.Open("a.bin", plat::OpenMode::Read), 0);   // no sharing
    files.Close(h);
    h = files.Open("a.bin", plat::OpenMode::Read);
    ASSERT_GT(h, 0);
    EXPECT_EQ(files.Size(h), 5);
    char buf[8] = {};
    EXPECT_EQ(files.Read(h, buf, 8), 5);
    EXPECT_STREQ(buf, "hello");
    // Readers share the file (two players on one installation); a writer waits for them all.
    int other = files.Open("A.BIN", plat::OpenMode::Read);
    EXPECT_GT(other, 0);
    EXPECT_EQ(files.Open("A.BIN", plat::OpenMode::ReadWrite), 0);
    files.Close(h);
    files.Close(other);
    h = files.Open("A.BIN", plat::OpenMode::ReadWrite);
    EXPECT_GT(h, 0);
    files.Close(h);
    EXPECT_EQ(files.Open("MISSING.BIN", plat::OpenMode::Read), 0);
    std::filesystem::create_directories(root + "/DIR");
    EXPECT_EQ(files.Open("DIR", plat::OpenMode::Read), 0);   // a folder is no file
}

// Run by the no-locks run (tests/platform/CMakeLists.txt), where every file of the build folder
// lies on a file system that keeps no locks; the plain run has nothing to show.
TEST(HostFiles, FilesOpenWithoutLocksWhereTheFileSystemKeepsNoneAndSaySoOnce) {
    if (!std::getenv("RZQQV_NO_LOCKS_UNDER")) GTEST_SKIP() << "for the run on a file system without locks";
    std::string root = test_support::MakeTempDir("no_locks");
    plat::HostFiles files(root);
    struct Case {
        int error;    // what flock says
        bool opens;   // whether a second writer opens beside the first
    } cases[] = {
        {ENOLCK, true}, {EOPNOTSUPP, true}, {ENOSYS, true}, {EINVAL, true},
        // A lock another holder has, or any other failure, still refuses.
        {EWOULDBLOCK, false}, {EBADF, false},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        setenv("RZQQV_NO_LOCKS_ERROR", std::to_string(c.error).c_str(), 1);
        const int first = files.Open("A.RZQ", plat::OpenMode::CreateTruncate);
        const int second = files.Open("A.RZQ", plat::OpenMode::ReadWrite);
        const int reader = files.Open("A.RZQ", plat::OpenMode::Read);
        EXPECT_EQ(first > 0, c.opens);
        EXPECT_EQ(second > 0, c.opens);
        EXPECT_EQ(reader > 0, c.opens);
        if (c.opens) {
            EXPECT_EQ(files.Write(first, "whole", 5), 5);
            char back[8] = {};
            EXPECT_EQ(files.Read(reader, back, sizeof back), 5);
            EXPECT_STREQ(back, "whole");
        }
        for (int h : {first, second, reader})
            if (h > 0) files.Close(h);
    }
    unsetenv("RZQQV_NO_LOCKS_ERROR");
    const std::string said = testing::internal::GetCapturedStderr();
    std::fputs(said.c_str(), stderr);
    EXPECT_EQ(said, "RZQQV: the file system of " + root + "/A.RZQ keeps no locks (" + std::strerror(ENOLCK) +
                        "); the game's files are opened without them\n");

    // Elsewhere the locks hold as before.
    char elsewhere[] = "/tmp/rzqqv-locks-XXXXXX";
    ASSERT_NE(mkdtemp(elsewhere), nullptr);
    plat::HostFiles locked(elsewhere);
    const int writer = locked.Open("A.RZQ", plat::OpenMode::CreateTruncate);
    EXPECT_GT(writer, 0);
    EXPECT_EQ(locked.Open("A.RZQ", plat::OpenMode::Read), 0);
    locked.Close(writer);
    std::filesystem::remove_all(elsewhere);
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadGameFile(plat::HostFiles& files, const char* gamePath) {
    int h = files.Open(gamePath, plat::OpenMode::Read);
    if (!h) return "(none)";
    std::string bytes(static_cast<size_t>(files.Size(h)), '\0');
    files.Read(h, bytes.data(), bytes.size());
    files.Close(h);
    return bytes;
}

// Every file of a folder with its bytes, and the folder's names: what "unchanged" means.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        all[e.path().string()] = e.is_regular_file() ? Slurp(e.path().string()) : "(folder)";
    return all;
}

TEST(HostFiles, ThePlayersFolderLiesOverAReadOnlyInstallation) {
    std::string install = test_support::MakeTempDir("install");
    std::string user = test_support::MakeTempDir("user") + "/share/rzqqv";   // not made yet
    std::filesystem::create_directories(install + "/SaveData");
    ASSERT_TRUE(tools::WriteWholeFile(install + "/SaveData/svdata1a.rzq", "shipped", 7));
    ASSERT_TRUE(tools::WriteWholeFile(install + "/RZQQV1.RZQ", "start", 5));
    ASSERT_TRUE(tools::WriteWholeFile(install + "/RZQDATAA.RZQ", "data", 4));
    for (const char* dir : {"/SaveData", ""}) chmod((install + dir).c_str(), 0555);
    const auto before = Snapshot(install);
    plat::HostFiles files(install, user);

    // A new file lands in the player's folder, its folder made as the game spells it.
    int h = files.Open("SAVEDATA\\X.RZQ", plat::OpenMode::CreateTruncate);
    ASSERT_GT(h, 0);
    EXPECT_EQ(files.Write(h, "mine", 4), 4);
    files.Close(h);
    EXPECT_EQ(Slurp(user + "/SAVEDATA/X.RZQ"), "mine");
    EXPECT_EQ(ReadGameFile(files, "savedata\\x.rzq"), "mine");

    // A read prefers the player's copy and falls back to the installation's.
    EXPECT_EQ(ReadGameFile(files, "SAVEDATA\\SVDATA1A.RZQ"), "shipped");
    h = files.Open("SAVEDATA\\SVDATA1A.RZQ", plat::OpenMode::CreateTruncate);
    ASSERT_GT(h, 0);
    files.Write(h, "saved", 5);
    files.Close(h);
    EXPECT_EQ(ReadGameFile(files, "SAVEDATA\\SVDATA1A.RZQ"), "saved");
    EXPECT_EQ(files.HostPath("SAVEDATA\\SVDATA1A.RZQ"), user + "/SAVEDATA/SVDATA1A.RZQ");

    // Writing into an existing file starts from the installation's bytes, in the player's copy.
    h = files.Open("RZQQV1.RZQ", plat::OpenMode::ReadWrite);
    ASSERT_GT(h, 0);
    files.Seek(h, 0);
    files.Write(h, "S", 1);
    files.Close(h);
    EXPECT_EQ(ReadGameFile(files, "RZQQV1.RZQ"), "Start");

    // The durable replace of the database files: a temporary file renamed over the working copy.
    h = files.Open("RZQDATAA.RZQ.TMP", plat::OpenMode::CreateTruncate);
    files.Write(h, "new", 3);
    files.Close(h);
    EXPECT_TRUE(files.Rename("RZQDATAA.RZQ.TMP", "RZQDATAA.RZQ"));
    EXPECT_EQ(ReadGameFile(files, "RZQDATAA.RZQ"), "new");
    EXPECT_FALSE(files.Exists("RZQDATAA.RZQ.TMP"));

    // A folder lists both, each name once; removing the player's copy brings the shipped one back.
    std::vector<std::string> names = files.List("SAVEDATA", "*.RZQ");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SVDATA1A.RZQ", "X.RZQ"}));
    EXPECT_TRUE(files.Remove("SAVEDATA\\SVDATA1A.RZQ"));
    EXPECT_EQ(ReadGameFile(files, "SAVEDATA\\SVDATA1A.RZQ"), "shipped");
    EXPECT_FALSE(files.Remove("SAVEDATA\\SVDATA1A.RZQ"));   // the shipped file is not the game's to delete
    EXPECT_TRUE(files.Exists("SAVEDATA\\SVDATA1A.RZQ"));

    EXPECT_EQ(Snapshot(install), before);
    for (const char* dir : {"/SaveData", ""}) chmod((install + dir).c_str(), 0755);
}

// Repeated reads of one game path (sound effects open their file at every play) still see a file
// that goes, one that comes back in another spelling, the game's own spelling winning again, and
// a player's copy that appears over the installation's.
TEST(HostFiles, RepeatedLookUpsSeeFilesThatComeAndGo) {
    std::string install = test_support::MakeTempDir("again");
    std::string user = test_support::MakeTempDir("again-user");
    std::filesystem::create_directories(install + "/WAVE/MAIN");
    const std::string spelled = install + "/WAVE/MAIN/A.WAV";
    const std::string other = install + "/WAVE/MAIN/a.wav";
    ASSERT_TRUE(tools::WriteWholeFile(spelled, "1", 1));
    plat::HostFiles files(install, user);
    for (int repeat = 0; repeat < 2; ++repeat) EXPECT_EQ(ReadGameFile(files, "WAVE\\MAIN\\A.WAV"), "1");

    std::filesystem::remove(spelled);
    EXPECT_EQ(ReadGameFile(files, "WAVE\\MAIN\\A.WAV"), "(none)");
    EXPECT_FALSE(files.Exists("WAVE\\MAIN\\A.WAV"));
    ASSERT_TRUE(tools::WriteWholeFile(other, "2", 1));
    for (int repeat = 0; repeat < 2; ++repeat) EXPECT_EQ(ReadGameFile(files, "WAVE\\MAIN\\A.WAV"), "2");
    ASSERT_TRUE(tools::WriteWholeFile(spelled, "3", 1));
    EXPECT_EQ(files.HostPath("WAVE\\MAIN\\A.WAV"), spelled);
    EXPECT_EQ(ReadGameFile(files, "WAVE\\MAIN\\A.WAV"), "3");

    std::filesystem::create_directories(user + "/WAVE/MAIN");
    ASSERT_TRUE(tools::WriteWholeFile(user + "/WAVE/MAIN/A.WAV", "4", 1));
    EXPECT_EQ(ReadGameFile(files, "WAVE\\MAIN\\A.WAV"), "4");
    std::filesystem::remove(user + "/WAVE/MAIN/A.WAV");
    EXPECT_EQ(ReadGameFile(files, "WAVE\\MAIN\\A.WAV"), "3");

    // The same game path under another installation folder is that folder's file.
    std::string moved = test_support::MakeTempDir("again-moved");
    std::filesystem::create_directories(moved + "/WAVE/MAIN");
    ASSERT_TRUE(tools::WriteWholeFile(moved + "/WAVE/MAIN/A.WAV", "5", 1));
    files.SetRoot(moved);
    EXPECT_EQ(ReadGameFile(files, "WAVE\\MAIN\\A.WAV"), "5");
}

TEST(HostFiles, TheGamesOwnFileCallsOnTheHeadlessBackendWriteToThePlayersFolder) {
    std::string install = test_support::MakeTempDir("install");
    std::string user = test_support::MakeTempDir("user");
    std::filesystem::create_directories(install + "/SAVEDATA");
    ASSERT_TRUE(tools::WriteWholeFile(install + "/SAVEDATA/X.RZQ", "shipped", 7));
    plat::null::InstallNull(install, user);
    {
        File out;
        ASSERT_TRUE(out.CreateOrTruncate("SAVEDATA\\X.RZQ"));
        EXPECT_EQ(out.Write("game", 4), 4u);
    }
    EXPECT_EQ(Slurp(user + "/SAVEDATA/X.RZQ"), "game");
    EXPECT_EQ(Slurp(install + "/SAVEDATA/X.RZQ"), "shipped");
    File in;
    ASSERT_TRUE(in.Open("SAVEDATA\\X.RZQ", File::kReadOnly));
    char buf[8] = {};
    EXPECT_EQ(in.Read(buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "game");
}

TEST(UserFolder, FollowsTheDesktopConventionsAndNeverFallsBackToASharedFolder) {
    struct Case {
        const char *dataHome, *home;
        const char* data;
    } cases[] = {
        {"/x/data", "/h", "/x/data/rzqqv"},
        {nullptr, "/h", "/h/.local/share/rzqqv"},
        {"relative/data", "/h", "/h/.local/share/rzqqv"},
        {"", "/h", "/h/.local/share/rzqqv"},
    };
    auto set = [](const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    };
    std::string saved[2];
    const char* names[2] = {"XDG_DATA_HOME", "HOME"};
    bool had[2];
    for (int i = 0; i < 2; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        EXPECT_EQ(plat::UserDataFolder(), c.data);
    }
    for (int i = 0; i < 2; ++i) set(names[i], had[i] ? saved[i].c_str() : nullptr);
}

TEST(InstanceLock, OneCopyPerPlayersFolderAndTheLockGoesWithItsHolder) {
    // The lock lives in the player's folder itself, so copies of any login or machine find it.
    const std::string root = test_support::MakeTempDir("instance_lock");
    const std::string one = root + "/one", two = root + "/two";
    {
        // flock holds per opening, so two holders in one process stand for two processes.
        auto first = std::make_unique<plat::LockFileInstance>(one);
        plat::LockFileInstance second(one), other(two);
        EXPECT_FALSE(first->OtherInstanceRuns("x"));
        EXPECT_EQ(plat::LockFilePath(one), one + "/instance.lock");
        EXPECT_TRUE(second.OtherInstanceRuns("x"));
        EXPECT_FALSE(other.OtherInstanceRuns("x"));
        first.reset();
        plat::LockFileInstance after(one);
        EXPECT_FALSE(after.OtherInstanceRuns("x"));
    }
}

// A holder of the lock in a process of its own (this test program, forked): it reports whether it
// was asked to the front once the parent says so.
class LockHolder {
public:
    explicit LockHolder(const std::string& folder) {
        if (pipe(ready_) != 0 || pipe(ask_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            plat::LockFileInstance holder(folder);
            const char held = holder.OtherInstanceRuns("x") ? 'n' : 'y';
            if (write(ready_[1], &held, 1) != 1) _exit(3);
            char go = 0;
            while (read(ask_[0], &go, 1) < 0 && errno == EINTR) {
            }
            _exit(plat::TakeRaiseRequest() ? 0 : 1);
        }
        char held = 0;
        holds_ = pid_ > 0 && read(ready_[0], &held, 1) == 1 && held == 'y';
    }
    ~LockHolder() {
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        for (int fd : {ready_[0], ready_[1], ask_[0], ask_[1]}) close(fd);
    }
    bool Holds() const { return holds_; }
    pid_t Pid() const { return pid_; }
    // True when the holder was asked to the front; it ends.
    bool WasRaised() {
        const char go = 'x';
        int status = 0;
        if (write(ask_[1], &go, 1) != 1 || waitpid(pid_, &status, 0) != pid_) return false;
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int ready_[2] = {-1, -1}, ask_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holds_ = false;
};

TEST(InstanceLock, OnlyThisProgramOnThisMachineIsAskedToTheFront) {
    // SIGUSR1 ends a program that does not expect it: a second start signals the holder only when
    // the record names a process of this program here, started when the holder started.
    char hostBuf[256] = {};
    ASSERT_EQ(gethostname(hostBuf, sizeof hostBuf - 1), 0);
    const std::string host = hostBuf;
    // Another program of the user's that the record may name.
    pid_t sleeper = fork();
    if (sleeper == 0) {
        execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(sleeper, 0);
    struct Case {
        const char* what;
        // The record from the holder's id, host and start time.
        std::function<std::string(pid_t, const std::string&, const std::string&)> record;
        bool raised;
    } cases[] = {
        {"as the holder wrote it", [](pid_t pid, const std::string& h, const std::string& t) {
             return std::to_string(pid) + " " + h + " " + t; }, true},
        {"as an older copy writes it, without the start time",
         [](pid_t pid, const std::string& h, const std::string&) { return std::to_string(pid) + " " + h; }, true},
        {"from another machine of the same id",
         [](pid_t pid, const std::string&, const std::string& t) { return std::to_string(pid) + " elsewhere " + t; },
         false},
        {"an id that started another process since",
         [](pid_t pid, const std::string& h, const std::string& t) {
             return std::to_string(pid) + " " + h + " " + std::to_string(std::stoull(t) + 1); }, false},
        {"another running program of the user's on this machine",
         [sleeper](pid_t, const std::string& h, const std::string&) { return std::to_string(sleeper) + " " + h; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = test_support::MakeTempDir("instance_raise");
        LockHolder holder(folder);
        ASSERT_TRUE(holder.Holds());
        std::string id, started, written;
        {
            std::ifstream in(plat::LockFilePath(folder));
            ASSERT_TRUE(in >> id >> written >> started);
        }
        EXPECT_EQ(id, std::to_string(holder.Pid()));
        EXPECT_EQ(written, host);
        std::ofstream(plat::LockFilePath(folder), std::ios::trunc) << c.record(holder.Pid(), host, started);
        plat::LockFileInstance second(folder);
        EXPECT_TRUE(second.OtherInstanceRuns("x"));
        EXPECT_EQ(second.RaiseOtherInstance("x"), c.raised);
        EXPECT_EQ(holder.WasRaised(), c.raised);
    }
    // The other program still runs: SIGUSR1, sent before, would have ended it ahead of this SIGTERM.
    ASSERT_EQ(kill(sleeper, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(sleeper, &status, 0), sleeper);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

// The id of a process that has ended (a child of this test, reaped).
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Run by the no-locks run (tests/platform/CMakeLists.txt): where flock fails for want of locking,
// the holder's record is the lock, and a record whose holder has gone is taken over.
TEST(InstanceLock, WithoutLocksTheRecordKeepsOneCopyAndAGoneHoldersRecordIsTakenOver) {
    if (!std::getenv("RZQQV_NO_LOCKS_UNDER")) GTEST_SKIP() << "for the run on a file system without locks";
    char hostBuf[256] = {};
    ASSERT_EQ(gethostname(hostBuf, sizeof hostBuf - 1), 0);
    const std::string host = hostBuf;
    // A running copy of this program in a folder of its own: its record gives the fields.
    const std::string held = test_support::MakeTempDir("instance_record");
    LockHolder holder(held);
    ASSERT_TRUE(holder.Holds());
    EXPECT_EQ(Slurp(plat::LockFilePath(held)), "");
    std::string id, started, machine;
    {
        std::istringstream in(Slurp(plat::HolderRecordPath(held)));
        std::string written;
        ASSERT_TRUE(in >> id >> written >> started >> machine);
        EXPECT_EQ(id, std::to_string(holder.Pid()));
        EXPECT_EQ(written, host);
    }
    pid_t sleeper = fork();
    if (sleeper == 0) {
        execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(sleeper, 0);
    const std::string ended = std::to_string(EndedProcess());
    const struct {
        const char* what;
        std::string record;
        bool takenOver;
        bool unseen;   // the start names the record to remove if no copy runs
    } cases[] = {
        {"the holder's record as it wrote it", id + " " + host + " " + started + " " + machine, false, false},
        {"an earlier build's id and host of a running copy", id + " " + host, false, false},
        {"a holder on another machine", id + " elsewhere " + started, false, true},
        {"a holder in another container of this machine", id + " " + host + " " + started + " other,1", false, true},
        {"an id that started another process since",
         id + " " + host + " " + std::to_string(std::stoull(started) + 1) + " " + machine, true, false},
        {"another program's id", std::to_string(sleeper) + " " + host, true, false},
        {"an id whose process has ended", ended + " " + host + " " + started, true, false},
        {"a damaged record", "1 x\n\x01", true, false},
        {"an empty record", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = test_support::MakeTempDir("instance_record");
        const std::string record = plat::HolderRecordPath(folder);
        std::ofstream(record, std::ios::binary) << c.record;
        testing::internal::CaptureStderr();
        {
            plat::LockFileInstance second(folder);
            EXPECT_EQ(second.OtherInstanceRuns("x"), !c.takenOver);
            EXPECT_EQ(second.HoldsLock(), c.takenOver);
            if (c.takenOver) {
                EXPECT_EQ(Slurp(record).rfind(std::to_string(getpid()) + " " + host + " ", 0), 0u);
            } else {
                EXPECT_EQ(Slurp(record), c.record);
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("if no copy runs there, remove that file") != std::string::npos, c.unseen) << said;
        EXPECT_EQ(said.find("no lock can be taken"), std::string::npos) << said;
        // A holder's record goes with it; a refused start leaves the other's as it was.
        EXPECT_EQ(std::filesystem::exists(record), !c.takenOver);
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename();
            EXPECT_TRUE(name == "instance.lock" || name == "instance.holder") << name;
        }
    }

    // What starts that ended while taking the lock left: only the ones whose writer has gone go.
    const std::string folder = test_support::MakeTempDir("instance_leftovers");
    const struct {
        const char* name;
        std::string record;
        bool stays;
    } leftovers[] = {
        {"instance.holder.Ab12Cd", ended + " " + host + " " + started, false},
        {"instance.holder.Zz98Yy", id + " " + host + " " + started + " " + machine, true},
        {"instance.holder.2049-77", "", false},
        {"instance.holdera", ended + " " + host, true},   // not one of ours
    };
    for (const auto& l : leftovers) std::ofstream(folder + "/" + l.name, std::ios::binary) << l.record;
    {
        plat::LockFileInstance start(folder);
        EXPECT_FALSE(start.OtherInstanceRuns("x"));
        for (const auto& l : leftovers) EXPECT_EQ(std::filesystem::exists(folder + "/" + l.name), l.stays) << l.name;
    }

    holder.WasRaised();   // ends the holder
    ASSERT_EQ(kill(sleeper, SIGTERM), 0);
    waitpid(sleeper, nullptr, 0);
}

// Starts racing at one moment for a free folder, or to replace the record of a holder that has
// gone: exactly one holds it.
TEST(InstanceLock, WithoutLocksStartsRacingForOneFolderLeaveOneHolder) {
    if (!std::getenv("RZQQV_NO_LOCKS_UNDER")) GTEST_SKIP() << "for the run on a file system without locks";
    char hostBuf[256] = {};
    ASSERT_EQ(gethostname(hostBuf, sizeof hostBuf - 1), 0);
    const std::string stale = std::to_string(EndedProcess()) + " " + hostBuf + " 1";
    constexpr int kStarts = 6;
    struct Said {
        char held;   // 'y' holds, 'n' refused, '?' ran without a lock
        pid_t pid;
    };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string folder = test_support::MakeTempDir("instance_race");
        if (round % 2 == 1) std::ofstream(plat::HolderRecordPath(folder)) << stale;
        int go[2], said[2], end[2];
        ASSERT_EQ(pipe(go) | pipe(said) | pipe(end), 0);
        std::vector<pid_t> starts;
        for (int k = 0; k < kStarts; ++k) {
            const pid_t pid = fork();
            if (pid == 0) {
                char byte = 0;
                close(go[1]);
                close(end[1]);
                while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
                }
                plat::LockFileInstance start(folder);
                const bool refused = start.OtherInstanceRuns("x");
                const Said mine{refused ? 'n' : start.HoldsLock() ? 'y' : '?', getpid()};
                if (write(said[1], &mine, sizeof mine) != sizeof mine) _exit(3);
                while (read(end[0], &byte, 1) < 0 && errno == EINTR) {
                }
                _exit(0);
            }
            starts.push_back(pid);
        }
        for (int fd : {go[0], said[1], end[0]}) close(fd);
        close(go[1]);   // every start goes at once
        std::map<char, int> count;
        pid_t holder = 0;
        for (int k = 0; k < kStarts; ++k) {
            Said one{};
            ASSERT_EQ(read(said[0], &one, sizeof one), static_cast<ssize_t>(sizeof one));
            ++count[one.held];
            if (one.held == 'y') holder = one.pid;
        }
        EXPECT_EQ(count['y'], 1);
        EXPECT_EQ(count['n'], kStarts - 1);
        EXPECT_EQ(Slurp(plat::HolderRecordPath(folder)).rfind(std::to_string(holder) + " ", 0), 0u);
        close(end[1]);
        close(said[0]);
        for (pid_t pid : starts) waitpid(pid, nullptr, 0);
    }
}

TEST(Sjis, RoundTripsAndSurvivesBadBytes) {
    std::string text = "ＮＯ  ＤＡＴＡ ｶﾞ 漢字";
    EXPECT_EQ(plat::Utf8ToSjis(plat::SjisToUtf8(text)), text);
    EXPECT_EQ(plat::SjisToUtf8(std::string("\x82", 1)), "");          // a lone lead byte at the end
    EXPECT_EQ(plat::SjisToUtf8(std::string("A\x82\x20" "B", 4)).substr(0, 1), "A");
    EXPECT_EQ(plat::SjisToCodePoint(0x82A0), 0x3042u);   // あ
    // The program's own user codes (circled numbers, origin marks, the last mark), and one past them.
    const std::u8string own = u8"①⑳外\u20DD外\u20DE地\u20DD♥\uFFFD";
    EXPECT_EQ(plat::SjisToUtf8("\xEB\x9F\xEB\xB2\xEB\xBC\xEB\xBD\xEB\xBE\xEB\xC5\xEB\xC6"),
              std::string(own.begin(), own.end()));
    // Typed text: a character the code page cannot hold is an event of its own, never a '?'; bytes
    // that are no character are refused the same way, each well-formed start as one, and never
    // read as the character a longer form would spell.
    const struct {
        std::string utf8;
        const char* typed;
    } cases[] = {
        {test_support::U8(u8"ア😀𠮷A"), "ア<unheld><unheld>A"},
        {"\xC0\xBF" "B", "<unheld><unheld>B"},                      // '?' in two bytes
        {"\xC1\x81", "<unheld><unheld>"},                           // 'A' in two bytes
        {"\xE0\x81\x81", "<unheld><unheld><unheld>"},              // 'A' in three bytes
        {"\xF0\x83\x81\x82", "<unheld><unheld><unheld><unheld>"},  // あ in four bytes
        {"\xED\xA0\x80", "<unheld><unheld><unheld>"},              // a surrogate
        {"\xF4\x90\x80\x80", "<unheld><unheld><unheld><unheld>"},  // past U+10FFFF
        {"\xE3\x81" "A\x81", "<unheld>A<unheld>"},                 // cut short, a stray trail
    };
    for (const auto& c : cases) {
        std::string typed;
        for (const plat::Event& e : plat::TypedTextEvents(c.utf8))
            typed += e.kind == plat::EventKind::Char ? std::string(1, static_cast<char>(e.ch))
                     : e.kind == plat::EventKind::UnheldChar ? "<unheld>" : "<other>";
        EXPECT_EQ(typed, c.typed) << c.typed;
    }
    EXPECT_EQ(plat::Utf8ToSjis("\xC1\x81\xF0\x83\x81\x82"), "??????");
}

// The converter's answer for one character given alone: the tables convert a lead byte's
// characters in one pass and must agree with it on every code.
uint32_t ConvertAlone(iconv_t cd, unsigned code) {
    char in[2] = {static_cast<char>(code > 0xFF ? code >> 8 : code), static_cast<char>(code & 0xFF)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = code > 0xFF ? 2 : 1, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0 || ol == sizeof out) return 0;
    const auto* b = reinterpret_cast<const uint8_t*>(out);
    const size_t n = sizeof out - ol;
    const size_t len = b[0] < 0x80 ? 1 : b[0] >= 0xF0 ? 4 : b[0] >= 0xE0 ? 3 : 2;
    if (len > n) return 0;
    uint32_t cp = len == 1 ? b[0] : b[0] & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) cp = cp << 6 | (b[i] & 0x3F);
    return cp;
}

TEST(Sjis, EveryCodeConvertsAsTheConverterConvertsItAlone) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int characters = 0;
    for (unsigned code = 1; code <= 0xFFFF; ++code) {
        const unsigned lead = code > 0xFF ? code >> 8 : code, trail = code & 0xFF;
        const bool whole = code > 0xFF ? plat::IsSjisLeadByte(static_cast<uint8_t>(lead)) && trail >= 0x40 &&
                                             trail <= 0xFC && trail != 0x7F
                                       : !plat::IsSjisLeadByte(static_cast<uint8_t>(code));
        const uint32_t want = whole ? ConvertAlone(cd, code) : 0;
        ASSERT_EQ(plat::SjisToCodePoint(code), want) << std::hex << code;
        characters += want != 0;
    }
    iconv_close(cd);
    EXPECT_GT(characters, 7000);
}

}  // namespace

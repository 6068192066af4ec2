// Start to the title: the program itself, started headless as a player starts it
// (RZQQV_PLATFORM=null, its own player's folders in a scratch folder), from its exec to the title
// menu's first wait for input. Its script presses Escape at the opening film's first frame; the run
// ends at the first input poll after the script, which is the title's, with a close request. Timed
// as the child's CPU time (user and system, median of 7 starts after one not timed), beside an empty
// program linked as the game is, started in turn with it, so the ratio holds on any machine: no
// program with the game's libraries starts in less than the empty one, and what the game's start
// adds to it is the game's own work. A lean read of the files it reads (only the bytes it reads of
// them) and a read of the whole files give the scale. The files are noted by the same run played
// once inside this process, before the timed starts, on the same backend and script; that run must
// have read what the title loop reads after the opening film. The peak resident memory of the
// starts, and of runs of 10 virtual seconds without a script (the opening film and the title, as a
// headless run without a script or a span plays them), is shown beside the memory plan.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/memory_plan.h"
#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "database/rules/database_files.h"
#include "framework/app.h"
#include "game/game_flow.h"
#include "platform/null/headless_run.h"
#include "platform/null/null_platform.h"
#include "platform/user_folder.h"

extern char** environ;

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The headless files, noting the host path of every file opened for reading.
class NotingFiles : public plat::Files {
public:
    plat::Files* inner = nullptr;   // the run's own headless files
    std::map<std::string, size_t> opened;   // host path: the bytes the start read of it
    std::map<int, std::string> handles;

    int Open(const char* gamePath, plat::OpenMode mode) override {
        const int h = inner->Open(gamePath, mode);
        if (h > 0 && mode == plat::OpenMode::Read) {
            handles[h] = inner->HostPath(gamePath);
            opened.emplace(handles[h], 0);
        }
        return h;
    }
    void Close(int handle) override {
        handles.erase(handle);
        inner->Close(handle);
    }
    long Read(int handle, void* buf, size_t n) override {
        const long got = inner->Read(handle, buf, n);
        auto it = handles.find(handle);
        if (got > 0 && it != handles.end()) opened[it->second] += static_cast<size_t>(got);
        return got;
    }
    long Write(int handle, const void* buf, size_t n) override { return inner->Write(handle, buf, n); }
    long Seek(int handle, long pos) override { return inner->Seek(handle, pos); }
    long Size(int handle) override { return inner->Size(handle); }
    bool Exists(const char* gamePath) override { return inner->Exists(gamePath); }
    bool Remove(const char* gamePath) override { return inner->Remove(gamePath); }
    bool Rename(const char* from, const char* to) override { return inner->Rename(from, to); }
    bool Flush(int handle) override { return inner->Flush(handle); }
    bool FlushFolder(const char* gameFolder) override { return inner->FlushFolder(gameFolder); }
    bool ReplaceWhole(const char* gamePath, const void* bytes, size_t n) override {
        return inner->ReplaceWhole(gamePath, bytes, n);
    }
    std::string HostPath(const char* gamePath) override { return inner->HostPath(gamePath); }
    std::vector<std::string> List(const char* gameFolder, const char* pattern) override {
        return inner->List(gameFolder, pattern);
    }
    void ResetCurrentFolder() override { inner->ResetCurrentFolder(); }
};

// The start played inside this process, as the program's main plays it headless, noting the files;
// false when it did not end as an orderly run does.
bool NoteFiles(const std::string& installed, NotingFiles& noting) {
    plat::null::HeadlessOptions options;
    std::string error;
    if (!plat::null::ReadHeadlessOptions(options, error)) return false;
    const std::string user = plat::UserDataFolder();
    if (!plat::MakeFolders(user)) return false;
    plat::null::NullPlatform& headless = plat::null::InstallNull(installed, user);
    noting.inner = &headless.files;
    plat::Services services = headless.MakeServices();
    services.files = &noting;
    plat::Install(services);
    return plat::null::RunHeadless(headless, options, &WinMain, kExitFatal) == kExitOrderly;
}

// Whether the start got past the opening film: the title loop reads the working people database
// after it, and nothing before it does.
bool PassedTheFilm(const std::map<std::string, size_t>& files) {
    const std::string name = std::string("/") + kWorkingPeopleDatabase;
    for (const auto& [path, used] : files)
        if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return true;
    return false;
}

// What one run of a program cost: its CPU time in seconds and its peak resident memory in bytes.
struct RunCost {
    double seconds = 0;
    double peakBytes = 0;
};

// One start of the program; false when it did not end as an orderly run does.
bool StartProgram(const char* program, RunCost& cost) {
    char* const argv[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != kExitOrderly)
        return false;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    cost.seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    return true;
}

// Reads each file from its start into one buffer, whole or only as many bytes as the start read
// of it; the byte count.
size_t ReadFiles(const std::map<std::string, size_t>& files, bool whole, std::vector<char>& buffer) {
    size_t total = 0;
    for (const auto& [path, used] : files) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) continue;
        size_t left = whole ? SIZE_MAX : used;
        size_t n = 0;
        while (left > 0 && (n = std::fread(buffer.data(), 1, std::min(left, buffer.size()), f)) > 0) {
            total += n;
            left -= n;
        }
        std::fclose(f);
    }
    return total;
}

constexpr const char* kStartLabel = "start to the title / start of an empty program with its libraries";
constexpr double kStartGoal = 5;

}  // namespace

int main() {
#ifndef RZQQV_PROGRAM
    std::printf("bench_start_up: the program is not built here (RZQQV_SDL=OFF)\n");
    ReportRatio(kStartLabel, 0, RatioGoal{kStartGoal});
    return 0;
#else
    const std::filesystem::path installed(RZQQV_INSTALL_DIR);
    if (!std::filesystem::exists(installed / "RZQDATA1.RZQ")) {
        std::fprintf(stderr, "bench_start_up: the sample data set is not built in %s\n", installed.c_str());
        return 1;
    }
    // The player's folders, the lock's among them, and the script, all in the scratch folder; the
    // timed starts inherit them.
    const std::filesystem::path scratch = ScratchFolder("start-up");
    const std::filesystem::path script = scratch / "to_title.txt";
    std::ofstream(script) << "wait 1\nkey ESCAPE\nwait 1\n";
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const std::filesystem::path folder = scratch / name;
        std::filesystem::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }
    setenv("RZQQV_PLATFORM", "null", 1);
    setenv("RZQQV_SCRIPT", script.c_str(), 1);
    for (const char* name : {"RZQQV_SCREENSHOT", "RZQQV_SECONDS", "RZQQV_SOCKETS", "RZQQV_RACE"}) unsetenv(name);

    NotingFiles noting;
    if (!NoteFiles(installed.string(), noting) || !PassedTheFilm(noting.opened)) {
        std::fprintf(stderr, "bench_start_up: the start played in this process did not reach the title\n");
        return 1;
    }
    const std::map<std::string, size_t> files = noting.opened;

    // The game and the empty program in turn, so that both meet the same load.
    constexpr int kRuns = 7;
    std::vector<double> starts, emptyStarts, startPeaks;
    for (int i = 0; i <= kRuns; ++i) {
        RunCost took, empty;
        if (!StartProgram(RZQQV_PROGRAM, took)) {
            std::fprintf(stderr, "bench_start_up: %s did not reach the title and end there\n", RZQQV_PROGRAM);
            return 1;
        }
        if (!StartProgram(RZQQV_EMPTY_PROGRAM, empty)) {
            std::fprintf(stderr, "bench_start_up: %s did not end as an orderly run does\n", RZQQV_EMPTY_PROGRAM);
            return 1;
        }
        if (i > 0) {
            starts.push_back(took.seconds);
            emptyStarts.push_back(empty.seconds);
            startPeaks.push_back(took.peakBytes);
        }
    }
    // Runs of 10 virtual seconds without the script.
    constexpr int kSpanRuns = 3;
    unsetenv("RZQQV_SCRIPT");
    setenv("RZQQV_SECONDS", "10", 1);
    std::vector<double> spanPeaks;
    for (int i = 0; i < kSpanRuns; ++i) {
        RunCost span;
        if (!StartProgram(RZQQV_PROGRAM, span)) {
            std::fprintf(stderr, "bench_start_up: %s did not end a run of 10 seconds as an orderly run does\n",
                         RZQQV_PROGRAM);
            return 1;
        }
        spanPeaks.push_back(span.peakBytes);
    }

    std::vector<char> buffer(1 << 20);
    const auto timeReads = [&](bool whole, size_t& bytes) {
        std::vector<double> reads;
        for (int i = 0; i < kRuns; ++i) {
            const double t0 = CpuSeconds();
            bytes = ReadFiles(files, whole, buffer);
            reads.push_back(CpuSeconds() - t0);
        }
        return Median(reads);
    };
    size_t wholeBytes = 0, usedBytes = 0;
    const double whole = timeReads(true, wholeBytes);
    const double used = timeReads(false, usedBytes);
    const double start = Median(starts);
    const double emptyStart = Median(emptyStarts);
    std::printf("start to the title (the program's exec to its title, headless): %.1f ms of CPU (median of %d)\n",
                start * 1e3, kRuns);
    std::printf("start of an empty program linked as the game is: %.1f ms of CPU (median of %d)\n", emptyStart * 1e3,
                kRuns);
    std::printf("plain read of the %zu files it opens, whole (%zu bytes): %.2f ms\n", files.size(), wholeBytes,
                whole * 1e3);
    std::printf("plain read of the bytes it reads of them (%zu bytes): %.2f ms\n", usedBytes, used * 1e3);
    const auto [lowStart, highStart] = std::minmax_element(startPeaks.begin(), startPeaks.end());
    std::printf("peak resident memory of a start to the title: %.3f MB (median of %d, %.3f-%.3f); of a run of 10 "
                "seconds: %.3f MB (median of %d); memory plan: %.3f MB\n",
                Median(startPeaks) / 1e6, kRuns, *lowStart / 1e6, *highStart / 1e6, Median(spanPeaks) / 1e6,
                kSpanRuns, kPlannedBytes / 1e6);
    ReportRatio(kStartLabel, start / emptyStart, RatioGoal{kStartGoal});
    ReportRatio("start to the title / lean read of the bytes it reads", start / used);
    ReportRatio("start to the title / plain read of the whole files", start / whole);
    ReportRatio("peak resident memory of a start to the title / memory plan", Median(startPeaks) / kPlannedBytes);
    ReportRatio("peak resident memory of a run of 10 seconds / memory plan", Median(spanPeaks) / kPlannedBytes);
    return 0;
#endif
}

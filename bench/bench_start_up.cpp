// Start to the title over the sample data set on the headless backend (the application, the
// start-up's modules, blocks, archives and fonts, the base window and the title drawn), beside a
// plain read of every file that start-up opens, whole, in one run, so the ratio holds on any
// machine. A first run, not timed, notes the files it opens. The goal: start to the title within 100
// lean reads of the same files (only the bytes start-up reads of them); the read of the whole files
// gives the scale.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "framework/app.h"
#include "game/game_flow.h"
#include "game/game_hooks.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/program_entry.h"
#include "platform/null/null_platform.h"
#include "tests/game/program_reset.h"
#include "tests/support/test_support.h"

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
    std::map<std::string, size_t> opened;   // host path: the bytes start-up read of it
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

// One start of the program up to its title on the screen; false when a step failed.
bool StartToTitle(const std::string& installed, NotingFiles* noting) {
    ForgetEarlierRun();
    plat::null::NullPlatform& p = test_support::FreshPlatform(installed);
    if (noting != nullptr) {
        noting->inner = &p.files;
        plat::Services services = p.MakeServices();
        services.files = noting;
        plat::Install(services);
    }
    if (!InitApplication()) return false;
    g_App.closeHandler = OnMainWindowClose;
    StartUp();
    ShowBaseWindow();
    TitleMenu menu;
    menu.Show();
    return true;
}

// Reads each file from its start into one buffer, whole or only as many bytes as start-up read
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

}  // namespace

int main() {
    const std::filesystem::path installed(RZQQV_INSTALL_DIR);
    if (!std::filesystem::exists(installed / "RZQDATA1.RZQ")) {
        std::fprintf(stderr, "bench_start_up: the sample data set is not built in %s\n", installed.c_str());
        return 1;
    }
    InstallGameHooks();
    // A first run, not timed, notes the files.
    NotingFiles noting;
    if (!StartToTitle(installed.string(), &noting)) {
        std::fprintf(stderr, "bench_start_up: the application did not start\n");
        return 1;
    }
    const std::map<std::string, size_t> files = noting.opened;
    if (files.empty()) {
        std::fprintf(stderr, "bench_start_up: start-up opened no file\n");
        return 1;
    }

    constexpr int kRuns = 7;
    std::vector<double> starts;
    for (int i = 0; i < kRuns; ++i) {
        const double t0 = CpuSeconds();
        if (!StartToTitle(installed.string(), nullptr)) return 1;
        starts.push_back(CpuSeconds() - t0);
    }
    ForgetEarlierRun();
    test_support::ClosePlatform();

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
    std::printf("start to the title: %.2f ms of CPU (median of %d)\n", start * 1e3, kRuns);
    std::printf("plain read of the %zu files start-up opens, whole (%zu bytes): %.2f ms\n", files.size(), wholeBytes,
                whole * 1e3);
    std::printf("plain read of the bytes start-up reads of them (%zu bytes): %.2f ms\n", usedBytes, used * 1e3);
    ReportRatio("start to the title / lean read of the bytes it reads", start / used, RatioGoal{100});
    ReportRatio("start to the title / plain read of the whole files", start / whole);
    return 0;
}

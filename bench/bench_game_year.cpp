// A whole game year of the sample world under automatic advance, through the program's real main
// loop, beside a streaming sweep of the horse database (eight fields of every racehorse, the pass
// the speed goal counts in); both in one run, so the ratios hold on any machine. The year is its
// 52 weeks alone, from the new game's start to the 53rd weekly turn: the start-up and the new
// game's setup before it are timed apart. Counts instructions through the kernel's performance
// counter where the process may open it (CPU time stands in, and says so, where it may not), and
// compares the peak resident memory of the year's play with the memory plan: the six large blocks
// the start-up takes (the work, scratch and list heaps, the picture pool, the saved glyphs and the
// face pictures). Prints the median week, the first week, the year, the digest of the horse tables
// at its end (the same from run to run while the game's rules stay the same) and the ratios with
// their goals.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <linux/perf_event.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "bench/memory_plan.h"
#include "bench/ratio_reporter.h"
#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/storage/racehorse_ids.h"
#include "database/entities/racehorse.h"
#include "events/event_manager.h"
#include "framework/numbers.h"
#include "game/game_hooks.h"
#include "game/main_loop.h"
#include "info/dialogue.h"
#include "tests/game/program_reset.h"
#include "tests/game/quick_setup.h"
#include "tests/support/scripted_dialogue.h"

namespace {

constexpr uint32_t kWeeks = 52;
// The weekly talks that open their window whether or not the game advances by itself.
constexpr uint32_t kFirstYearTalks[] = {16, 17, 35, 40, 41, 49};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Instructions retired in user space by this thread and the threads it starts afterwards; not
// available where the kernel refuses the counter (no hardware counter, perf_event_paranoid).
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        attr.inherit = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (fd_ < 0) refusal_ = std::strerror(errno);
        if (fd_ >= 0 && Read() == 0) {
            refusal_ = "it counts nothing";
            close(fd_);
            fd_ = -1;
        }
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;
    bool Works() const { return fd_ >= 0; }
    // Why the counter is not there.
    const char* Refusal() const { return refusal_; }
    // The count so far; 0 without the counter.
    double Read() const {
        uint64_t value = 0;
        if (fd_ < 0 || read(fd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return 0;
        return static_cast<double>(value);
    }

private:
    int fd_ = -1;
    const char* refusal_ = "";
};
InstructionCounter* g_Counter = nullptr;

// CPU time and instructions at one moment.
struct Mark {
    double seconds = 0, instructions = 0;
};
Mark Now() { return {CpuSeconds(), g_Counter->Read()}; }
Mark operator-(const Mark& a, const Mark& b) { return {a.seconds - b.seconds, a.instructions - b.instructions}; }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Eight fields of every racehorse id, detailed and light, summed.
uint64_t EightFieldPass() {
    uint64_t sum = 0;
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        sum += GetHorseAge(id) + GetHorseSex(id) + GetHorseRetireState(id) + GetHorseOwner(id) +
               GetHorseTrainer(id) + GetHorseSire(id) + GetHorseWeightCode(id) + GetHorseJockey(id);
    }
    return sum;
}

// The median CPU time and instructions of the pass over many repetitions.
Mark PassCost() {
    std::vector<double> seconds, instructions;
    volatile uint64_t sink = 0;
    for (int i = 0; i < 201; ++i) {
        const Mark start = Now();
        sink = sink + EightFieldPass();
        const Mark took = Now() - start;
        seconds.push_back(took.seconds);
        instructions.push_back(took.instructions);
    }
    return {Median(seconds), Median(instructions)};
}

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

struct Year {
    std::vector<Mark> turnStarts;   // at each weekly turn
    Mark start, pass;
    Mark gameStarted;   // the start-up and the new game's setup done
    size_t heldBytes = 0;   // held from the allocator then
    double peakBytes = 0;   // the process's peak resident memory at the year's end
    uint64_t digest = 0;
};

Year* g_Year = nullptr;

void Watch(const char* step) {
    if (std::string(step) != "RunWeeklyTurn") return;
    g_Year->turnStarts.push_back(Now());
    if (GetYear() * 52 + GetWeekOfYear() >= kWeeks) {
        SetEndRequested(1);
        return;
    }
    SetAutoAdvanceWeeks(52);
    for (uint32_t slot : kFirstYearTalks) EventManager::SetHappened(kEventWeekly, slot, 1);
}

bool PlayYear(const std::string& installed, Year& year) {
    ForgetEarlierRun();
    g_Year = &year;
    year.start = Now();
    StartedNewGame(installed);
    year.gameStarted = Now();
    year.heldBytes = mallinfo2().uordblks;
    SetTurnDate(0, 0, 0);
    SetAutoAdvanceWeeks(52);
    SetRandomSeed(12345);
    {
        test_support::TracedWindowDialogue windows;
        windows.onStep = Watch;
        ScopedDialogue use(windows);
        RunMainLoop();
        StopAutoAdvance();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    year.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    // The pass reads the world the year left, with the tables still in memory.
    year.pass = PassCost();
    g_Year = nullptr;
    std::vector<uint8_t> horses(kHorseDatabaseBytes);
    StoreHorseDatabase(horses.data());
    year.digest = Fnv(0xCBF29CE484222325ull, horses.data(), horses.size());
    ForgetEarlierRun();
    return year.turnStarts.size() == kWeeks + 1;
}

}  // namespace

int main() {
    const std::filesystem::path installed(RZQQV_INSTALL_DIR);
    if (!std::filesystem::exists(installed / "RZQDATA1.RZQ")) {
        std::fprintf(stderr, "bench_game_year: the sample data set is not built in %s\n", installed.c_str());
        return 1;
    }
    InstructionCounter counter;
    g_Counter = &counter;
    InstallGameHooks();
    g_NewGameSetup = quick_setup::QuickNewGameSetup;
    Year year;
    if (!PlayYear(installed.string(), year)) {
        std::fprintf(stderr, "bench_game_year: the year played %zu weekly turns, not %u\n", year.turnStarts.size(),
                     kWeeks + 1);
        return 1;
    }
    // Week 0 runs from the start of the new game to the second turn; week k from turn k to turn
    // k + 1.
    std::vector<Mark> weeks;
    weeks.push_back(year.turnStarts[1] - year.gameStarted);
    for (uint32_t k = 1; k < kWeeks; ++k) weeks.push_back(year.turnStarts[k + 1] - year.turnStarts[k]);
    std::vector<double> laterSeconds, laterInstructions;
    for (uint32_t k = 1; k < kWeeks; ++k) {
        laterSeconds.push_back(weeks[k].seconds);
        laterInstructions.push_back(weeks[k].instructions);
    }
    const Mark median{Median(laterSeconds), Median(laterInstructions)};
    const Mark whole = year.turnStarts[kWeeks] - year.gameStarted;
    std::printf("year of %u weeks: %.3f s of CPU, digest %016llx\n", kWeeks, whole.seconds,
                static_cast<unsigned long long>(year.digest));
    std::printf("median week: %.2f ms, first week: %.2f ms, eight-field pass over %u racehorses: %.1f us\n",
                median.seconds * 1e3, weeks[0].seconds * 1e3, kRacehorseCount, year.pass.seconds * 1e6);
    if (counter.Works())
        std::printf("instructions: year %.0f M, median week %.2f M, eight-field pass %.3f M\n", whole.instructions / 1e6,
                    median.instructions / 1e6, year.pass.instructions / 1e6);
    else
        std::printf("instructions: no performance counter (%s); the ratios in instructions are taken in CPU time "
                    "instead\n", counter.Refusal());
    std::printf("start-up and the new game's setup before the year, not counted in it: %.2f ms\n",
                (year.gameStarted - year.start).seconds * 1e3);
    std::printf("peak resident memory: %.1f MB; memory plan (the start-up's six large blocks): %.1f MB; held from "
                "the allocator after the new game's setup: %.1f MB\n", year.peakBytes / 1e6, kPlannedBytes / 1e6,
                static_cast<double>(year.heldBytes) / 1e6);

    // The speed goal: a week within 40 sweeps of the horse database, so a year within 52 x 40.
    const bool counted = counter.Works();
    const char* in = counted ? ", instructions" : ", CPU time (no instruction counter)";
    const auto cost = [counted](const Mark& m) { return counted ? m.instructions : m.seconds; };
    ReportRatio(std::string("year / horse database sweep") + in, cost(whole) / cost(year.pass), RatioGoal{52 * 40});
    ReportRatio(std::string("median week / horse database sweep") + in, cost(median) / cost(year.pass), RatioGoal{40});
    if (counted)
        ReportRatio("median week / horse database sweep, CPU time", median.seconds / year.pass.seconds, RatioGoal{40});
    ReportRatio("first week / median week, CPU time", weeks[0].seconds / median.seconds);
    // Beyond the plan the peak holds the tables, the code, the libraries and a week's passing
    // buffers: a quarter of the plan at most.
    ReportRatio("peak resident memory / memory plan", year.peakBytes / kPlannedBytes, RatioGoal{1.25});
    return 0;
}

// The ratios of a benchmark program against references measured in the same run, each printed with
// its goal and whether it is met, and the console report of a Google Benchmark program with the
// ratios of pairs of its benchmarks (their medians when repeated) printed at its end. The pairs are
// compared in CPU time: on a shared machine the wall time mostly counts the waits for a processor.
//
// Every ratio is also added to the file that RZQQV_BENCH_SUMMARY names, one tab-separated line
// (program, ratio, value, goal, verdict), which `make bench` prints as one table at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The bounds a ratio is held to: at most `most` (a cost against its reference) or at least `least`
// (a rate against its reference); 0 where no bound is written. Without either the ratio is shown for
// scale.
struct RatioGoal {
    double most = 0;
    double least = 0;
};

// Prints "label: value (goal <= most, met)" and adds the line to the summary. A value of 0 or less
// is a ratio that could not be measured (a reference or the measured side failed or was skipped).
inline void ReportRatio(const std::string& label, double value, RatioGoal goal = {}) {
    const bool hasGoal = goal.most > 0 || goal.least > 0;
    char goalText[48] = "-";
    if (goal.most > 0) std::snprintf(goalText, sizeof goalText, "<= %g", goal.most);
    if (goal.least > 0) std::snprintf(goalText, sizeof goalText, ">= %g", goal.least);
    const bool met = (goal.most <= 0 || value <= goal.most) && (goal.least <= 0 || value >= goal.least);
    const char* verdict = value <= 0 ? "not measured" : !hasGoal ? "no goal" : met ? "met" : "NOT met";
    char valueText[32] = "-";
    if (value > 0) std::snprintf(valueText, sizeof valueText, value < 10 ? "%.2f" : "%.1f", value);
    if (hasGoal || value <= 0)
        std::printf("%s: %s (goal %s, %s)\n", label.c_str(), valueText, goalText, verdict);
    else
        std::printf("%s: %s\n", label.c_str(), valueText);
    std::fflush(stdout);
    const char* path = std::getenv("RZQQV_BENCH_SUMMARY");
    if (path == nullptr || *path == '\0') return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\t%s\t%s\t%s\t%s\n", program_invocation_short_name, label.c_str(), valueText, goalText,
                     verdict);
        std::fclose(f);
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string numerator, denominator, label;
        RatioGoal goal{};
    };
    RatioReporter(std::string numerator, std::string denominator, std::string label)
        : ratios_{{std::move(numerator), std::move(denominator), std::move(label)}} {}
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    // The benchmark library of the distribution's package is built without NDEBUG and says so at
    // the head of every report; both sides of each ratio run under the same library, so the line is
    // left out (docs/performance.md).
    bool ReportContext(const Context& context) override {
        std::ostream& errors = GetErrorStream();
        std::ostringstream said;
        SetErrorStream(&said);
        const bool ok = ConsoleReporter::ReportContext(context);
        SetErrorStream(&errors);
        std::istringstream lines(said.str());
        for (std::string line; std::getline(lines, line);)
            if (line.find("Library was built as DEBUG") == std::string::npos) errors << line << '\n';
        return ok;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
            const auto counter = run.counters.find("ratio");
            if (counter != run.counters.end() && run.run_type == Run::RT_Iteration)
                counters_.emplace_back(run.benchmark_name(), counter->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            const double top = Time(r.numerator);
            const double bottom = Time(r.denominator);
            ReportRatio(r.label, top > 0 && bottom > 0 ? top / bottom : 0, r.goal);
        }
        // A benchmark that times both sides in one iteration gives its ratio as a counter.
        for (const auto& [name, value] : counters_) ReportRatio(name + " (its own reference)", value);
    }

private:
    // The median of repeated runs when there is one (named "<name>_median" or, with a fixed count
    // of repetitions, "<name>/repeats:<n>_median").
    double Time(const std::string& name) {
        const auto median = times_.find(name + "_median");
        if (median != times_.end()) return median->second;
        for (const auto& [run, time] : times_)
            if (run.rfind(name + "/repeats:", 0) == 0 && run.size() > 7 && run.compare(run.size() - 7, 7, "_median") == 0)
                return time;
        const auto once = times_.find(name);
        return once == times_.end() ? 0 : once->second;
    }
    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
    std::vector<std::pair<std::string, double>> counters_;
};

// The main of a benchmark program that reports one ratio.
inline int RunWithRatio(int argc, char** argv, const char* numerator, const char* denominator, const char* label) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(numerator, denominator, label);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark program that reports several ratios (none besides its "ratio" counters
// when the list is empty).
inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

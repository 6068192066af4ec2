// The console report of a benchmark program with the ratios of pairs of its benchmarks (their
// medians when repeated) printed at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string numerator, denominator, label;
    };
    RatioReporter(std::string numerator, std::string denominator, std::string label)
        : ratios_{{std::move(numerator), std::move(denominator), std::move(label)}} {}
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            const double top = Time(r.numerator);
            const double bottom = Time(r.denominator);
            if (top > 0 && bottom > 0) std::printf("%s: %.1f\n", r.label.c_str(), top / bottom);
        }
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
        return times_[name];
    }
    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
};

// The main of a benchmark program that reports one ratio.
inline int RunWithRatio(int argc, char** argv, const char* numerator, const char* denominator, const char* label) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(numerator, denominator, label);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark program that reports several ratios.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

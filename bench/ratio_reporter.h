// The console report of a benchmark program with the ratio of two of its benchmarks (their medians
// when repeated) printed at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string numerator, std::string denominator, std::string label)
        : numerator_(std::move(numerator)), denominator_(std::move(denominator)), label_(std::move(label)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double top = Time(numerator_);
        const double bottom = Time(denominator_);
        if (top > 0 && bottom > 0) std::printf("%s: %.1f\n", label_.c_str(), top / bottom);
    }

private:
    // The median of repeated runs when there is one.
    double Time(const std::string& name) {
        const auto median = times_.find(name + "_median");
        return median != times_.end() ? median->second : times_[name];
    }
    std::string numerator_, denominator_, label_;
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

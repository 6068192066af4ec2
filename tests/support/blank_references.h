// The message engine's report of a reference that shows nothing (a name a text leaves out), for
// the test binaries that hold media/: a play of the sample world fails on one, and a test that
// means to read blank references counts them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "media/message_context.h"

namespace test_support {

// Collects the blank references of its scope in place of the report before it.
class CountBlankReferences {
public:
    CountBlankReferences() : previous_(SetBlankReferenceReport(Count)) { seen_.clear(); }
    ~CountBlankReferences() { SetBlankReferenceReport(previous_); }
    CountBlankReferences(const CountBlankReferences&) = delete;
    CountBlankReferences& operator=(const CountBlankReferences&) = delete;

    int count() const { return static_cast<int>(seen_.size()); }
    const BlankReference& last() const { return seen_.back(); }

    // One line per message and reference, with how often it came out blank.
    std::string Describe() const {
        std::map<std::tuple<uint32_t, int, int>, int> times;
        for (const BlankReference& r : seen_) ++times[{r.message, r.kindCode, r.property}];
        std::ostringstream out;
        for (const auto& [key, n] : times)
            out << "message " << std::get<0>(key) << ": kind code " << std::get<1>(key) << ", property "
                << std::get<2>(key) << " (" << n << " times)\n";
        return out.str();
    }

private:
    static void Count(const BlankReference& r) { seen_.push_back(r); }
    static inline std::vector<BlankReference> seen_;
    BlankReferenceReport previous_;
};

// A play over the sample world names everything it speaks of: the scope fails its test on any
// reference that showed nothing.
class ExpectNoBlankReferences {
public:
    ~ExpectNoBlankReferences() { EXPECT_EQ(blanks_.count(), 0) << "names left out of texts:\n" << blanks_.Describe(); }

private:
    CountBlankReferences blanks_;
};

}  // namespace test_support

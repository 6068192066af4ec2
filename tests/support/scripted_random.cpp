// The scripted random source behind RandomBelow.
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include "framework/numbers.h"

namespace test_support {

namespace {

// Feeds RandomBelow from a queue while an object lives. The constructor stores the object here and
// installs the static Answer as the source; Answer has no object of its own, so it reaches the
// queue through this pointer. The destructor reports unused answers, then removes the source
// before clearing the pointer.
ScriptedRandom* g_Current = nullptr;

}  // namespace

ScriptedRandom::ScriptedRandom(std::initializer_list<uint16_t> answers)
    : ScriptedRandom(std::vector<uint16_t>(answers)) {}

ScriptedRandom::ScriptedRandom(const std::vector<uint16_t>& answers) : answers_(answers.begin(), answers.end()) {
    EXPECT_EQ(g_Current, nullptr) << "one scripted random source at a time";
    g_Current = this;
    SetRandomBelowSource(&ScriptedRandom::Answer);
}

ScriptedRandom::~ScriptedRandom() {
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answers left over after " << bounds_.size()
                                  << " draws";
    SetRandomBelowSource(nullptr);
    g_Current = nullptr;
}

uint16_t ScriptedRandom::Answer(uint16_t bound) {
    ScriptedRandom& self = *g_Current;
    // Noted before the checks, so the failure messages number the draws from 1.
    self.bounds_.push_back(bound);
    if (self.answers_.empty()) {
        ADD_FAILURE() << "draw " << self.bounds_.size() << " (bound " << bound << ") has no scripted answer";
        return 0;
    }
    const uint16_t answer = self.answers_.front();
    self.answers_.pop_front();
    const uint16_t limit = bound < 2 ? 1 : bound;
    if (answer >= limit) {
        ADD_FAILURE() << "draw " << self.bounds_.size() << ": answer " << answer << " is not below its bound " << bound;
        // The test goes on with a value in range: answer 9 for bound 5 returns 4.
        return static_cast<uint16_t>(limit - 1);
    }
    return answer;
}

}  // namespace test_support

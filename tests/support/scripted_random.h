// A scripted random source: the answers of the next RandomBelow calls, queued in draw order, each
// checked against the bound of the call that takes it.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace test_support {

// While it lives, every RandomBelow call takes the next queued answer instead of drawing (a call
// with a bound below 2 takes one too, and its answer must be 0). An answer not below its bound, a
// call after the last answer and answers left over at the end are test failures. One at a time.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::initializer_list<uint16_t> answers = {});
    explicit ScriptedRandom(const std::vector<uint16_t>& answers);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // The bounds of the calls answered so far, in order.
    const std::vector<uint16_t>& Bounds() const { return bounds_; }
    uint32_t Left() const { return static_cast<uint32_t>(answers_.size()); }

private:
    static uint16_t Answer(uint16_t bound);

    std::deque<uint16_t> answers_;
    std::vector<uint16_t> bounds_;
};

}  // namespace test_support

/*
 * Checks two rules of the selections: whose turn it is to pick, and how fast a horse an owner may
 * take.
 */
#include <gtest/gtest.h>

#include <vector>

#include "versus/versus_selections.h"

namespace {

std::vector<int32_t> SnakeOrder(std::vector<uint32_t> quota) {
    std::vector<uint32_t> picked(quota.size(), 0);
    std::vector<int32_t> order;
    bool forward = true;
    // Picker 0 starts unasked, so its quota must be at least 1. A negative picker ends the order;
    // the limit of 64 stops a run that never ends.
    for (int32_t p = 0; p >= 0 && order.size() < 64;
         p = SnakeNextPicker(p, forward, quota.data(), picked.data(), static_cast<uint32_t>(quota.size()))) {
        order.push_back(p);
        ++picked[p];
    }
    return order;
}

TEST(VersusSelectionsTest, SnakeOrderTurnsAtTheEndsAndPassesOverFullQuotas) {
    EXPECT_EQ(SnakeOrder({1, 2, 1, 2}), (std::vector<int32_t>{0, 1, 2, 3, 3, 1}));
    EXPECT_EQ(SnakeOrder({2, 2, 2}), (std::vector<int32_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(SnakeOrder({3}), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(SnakeOrder({3, 1}), (std::vector<int32_t>{0, 1, 0, 0}));
}

// The cap itself is still allowed, and parameters above 10 count as 10.
TEST(VersusSelectionsTest, OwnerSpeedCapByParameter) {
    struct Case {
        uint32_t p, cap;
    } cases[] = {{0, 58}, {5, 66}, {10, 73}, {14, 73}};
    for (const Case& c : cases) {
        EXPECT_FALSE(ExceedsOwnerSpeedCap(c.cap, c.p)) << c.p;
        EXPECT_TRUE(ExceedsOwnerSpeedCap(c.cap + 1, c.p)) << c.p;
    }
}

}  // namespace

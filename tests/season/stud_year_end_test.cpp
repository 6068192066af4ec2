// The broodmares' and stallions' year end: ageing, the choice of the retiring fillies and colts
// that go to stud and the records made for them.
#include <gtest/gtest.h>

namespace {
}  // namespace

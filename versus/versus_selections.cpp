// The owner-versus start selections.
#include "versus/versus_selections.h"

#include "framework/numbers.h"

int32_t SnakeNextPicker(int32_t current, bool& forward, const uint32_t* quota, const uint32_t* picked, uint32_t count) {
    bool open = false;
    for (uint32_t i = 0; i < count; ++i) open = open || picked[i] < quota[i];
    if (!open || count == 0) return -1;
    int32_t next = current;
    const int32_t last = static_cast<int32_t>(count) - 1;
    // Two sweeps reach every participant; one with places left is always found.
    for (uint32_t step = 0; step < 2 * count + 2; ++step) {
        if (forward && next >= last) {
            forward = false;
        } else if (!forward && next <= 0) {
            forward = true;
        } else {
            next += forward ? 1 : -1;
        }
        // Turning at an end lets the end participant pick again.
        if (picked[next] < quota[next]) return next;
    }
    return -1;
}

bool ExceedsOwnerSpeedCap(uint32_t speed, uint32_t p) {
    const int32_t cap = MaxInt(0, 73 - (10 - static_cast<int32_t>(MinUint(p, 10))) * 150 / 100);
    return static_cast<int32_t>(speed) > cap;
}

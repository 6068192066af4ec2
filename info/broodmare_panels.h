// The content panels of the broodmare information window that other windows share: the value panel
// of the stallion's mating view and the broodmare list.
#pragma once

#include <cstdint>

#include "info/info_panels.h"

// 212 x 44 at (x, y), from the right: the broodmare's value in 億 and 万.
class BroodmareValuePanel : public InfoPanel {
public:
    BroodmareValuePanel(uint32_t mare, int32_t x, int32_t y);
    void Paint() override;
};

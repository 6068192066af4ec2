// The windows of the year end's choices, in their least form until the entity pickers are built.
#include "season/year_end_windows.h"

int32_t BrowseRetirementList(uint16_t*, uint32_t, int32_t, int32_t) { return -1; }
int IsRetirementListMarked(int32_t) { return 0; }
uint32_t PickHonouredHorse() { return 30; }
int32_t ShowHallOfFameProfile(uint32_t, uint32_t) { return 0; }

YearEndWindows g_YearEndWindows = {BrowseRetirementList, IsRetirementListMarked, PickHonouredHorse,
                                   ShowHallOfFameProfile};

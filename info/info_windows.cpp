// Least form: the hall-of-fame profile closes at once.
#include "info/info_windows.h"

int32_t RunHallOfFameProfile(uint32_t, uint32_t) { return 0; }

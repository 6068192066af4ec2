// Least form: the trainer's remark, the stable orders and the race options do nothing and report
// no change; their own issue builds them.
#include "info/racehorse_orders.h"

void TellTrainerRemark(uint32_t) {}
int32_t OrderRest(uint32_t) { return 0; }
int32_t OrderTrainingIntensity(uint32_t) { return 0; }
int32_t RunRaceOptionDialog(uint32_t) { return 0; }
int32_t ChangeJockey(uint32_t) { return 0; }
int32_t ChooseRegularJockey(uint32_t) { return 0; }
int32_t RetireRacehorse(uint32_t) { return 0; }

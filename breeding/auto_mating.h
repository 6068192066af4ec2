// The player's automatic matings at the end of May and of June.
#pragma once

// The automatic mating of type 4 (May) or 5 (June).
void RunAutoMating(int type);

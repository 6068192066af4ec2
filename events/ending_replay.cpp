// Starting an ending by its number, from the game or as a replay.
#include "events/ending_replay.h"

#include "events/endings.h"

void RunEnding(uint32_t ending, int fromGame) {
    static void (*const kEndings[kEndingSequenceCount])(int) = {PlayEndingA, PlayEndingB, PlayEndingC};
    if (ending >= kEndingSequenceCount) return;
    kEndings[ending](fromGame);
}

void ReplayEnding(uint32_t ending) { RunEnding(ending, 0); }

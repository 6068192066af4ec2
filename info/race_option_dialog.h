// The race options of one of the player's racehorses: the trainer's advice and the dialog in which
// the player sets the three items of its races (command 287 of the racehorse window).
#pragma once

#include <cstdint>

// The whole order: the advice, then the dialog; nothing for a horse not yet in a stable.
int32_t RunRaceOptionDialog(uint32_t horse);
// The trainer's advice on the horse's race options, by its temper and the options it runs with.
void TellRaceOptionAdvice(uint32_t horse);
// The advice's message for g (0-3, the trainer's rise applied) and the horse's options.
uint32_t ChooseRaceOptionAdvice(uint32_t g, uint32_t a, uint32_t c, int d, bool lowGuts);
// The temper grade g before and after the trainer's look (0-3).
uint32_t RaceOptionTemperGrade(uint32_t horse, uint32_t trainer);
// Every pixel equal to `from` becomes `to`.
void ReplaceColour(uint16_t* pixels, uint32_t count, uint16_t from, uint16_t to);
// The colour (RGB555) of an option value; 0 for 0 and for values above 8.
uint16_t GetRaceOptionColour(uint32_t value);

// The weekly events of slots 96-127: the last chance events at the player's ranch and with his
// horses, two placeholders, the yearly congratulations on the owner's and the breeder's titles, the
// completed ranch that opens an ending, the edited stallion's offer and move, and the three story
// chains of the player's ranch manager.
#pragma once

#include <cstdint>

// The horse's last race was a valid racing-age code with a stored result that it won.
bool WonLastStoredRace(uint32_t racehorse);
// The same horse won each race of the list this season (a race without a stored result counts as
// not won).
bool WonEachRaceThisSeason(uint32_t racehorse, const uint16_t* codes, uint32_t count);
// Counts the player's ranch as complete for the ending: the ten facility stages (basic facility
// above 1, the eight slot facilities and the pasture grass at 2) and exactly six upgraded scene
// slots.
bool IsRanchFinishedForEnding();
int WeeklyEventCond096();
int WeeklyEventAction096();
int WeeklyEventCond097();
int WeeklyEventAction097();
int WeeklyEventCond098();
int WeeklyEventAction098();
int WeeklyEventCond099();
int WeeklyEventAction099();
int WeeklyEventCond100();
int WeeklyEventAction100();
int WeeklyEventCond102();
int WeeklyEventAction102();
int WeeklyEventCond103();
int WeeklyEventAction103();
int WeeklyEventCond105();
int WeeklyEventAction105();
int WeeklyEventCond106();
int WeeklyEventAction106();
int WeeklyEventCond107();
int WeeklyEventAction107();
int WeeklyEventCond108();
int WeeklyEventAction108();
int WeeklyEventCond109();
int WeeklyEventAction109();
int WeeklyEventCond110();
int WeeklyEventAction110();
int WeeklyEventCond111();
int WeeklyEventAction111();
int WeeklyEventCond112();
int WeeklyEventAction112();
int WeeklyEventCond113();
int WeeklyEventAction113();
int WeeklyEventCond114();
int WeeklyEventAction114();
int WeeklyEventCond115();
int WeeklyEventAction115();
int WeeklyEventCond116();
int WeeklyEventAction116();
int WeeklyEventCond117();
int WeeklyEventAction117();
int WeeklyEventCond118();
int WeeklyEventAction118();
int WeeklyEventCond119();
int WeeklyEventAction119();
int WeeklyEventCond120();
int WeeklyEventAction120();
int WeeklyEventCond121();
int WeeklyEventAction121();
int WeeklyEventCond122();
int WeeklyEventAction122();
int WeeklyEventCond123();
int WeeklyEventAction123();
int WeeklyEventCond124();
int WeeklyEventAction124();
int WeeklyEventCond125();
int WeeklyEventAction125();
int WeeklyEventCond126();
int WeeklyEventAction126();
int WeeklyEventCond127();
int WeeklyEventAction127();

// The weekly race entry and the jockey assignment.
#pragma once

// Enters every horse planned for this week's races and gives each a jockey.
void RunWeeklyRaceEntry();

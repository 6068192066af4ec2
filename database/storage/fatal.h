// The two fatal exits of the game (no memory for a table, or a needed data file that will not
// open) and the warning box they tell the player with.
#pragma once

// Gives the tables back, shows the out-of-memory box and ends the program with the fatal code.
[[noreturn]] void FatalOutOfMemory();
// Shows the file-open box naming the file that will not open, gives the tables back and ends
// the program with the fatal code.
[[noreturn]] void FatalFileOpen(const char* file);
// The same end for a file that opens but is short or does not hold what it should: the box names
// it as damaged, so the player is not sent looking for a file that is there.
[[noreturn]] void FatalFileDamaged(const char* file);
// A warning box with the program's caption and one OK button; returns the box's result.
int ShowWarningBox(const char* text);

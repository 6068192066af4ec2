// The two fatal exits of the game: no memory for a table, or a needed data file that will not open.
#pragma once

// Releases every table module, shows the out-of-memory box and ends the program with code 0.
[[noreturn]] void FatalOutOfMemory();
// Shows the file-open box, releases every table module and ends the program with code 0.
[[noreturn]] void FatalFileOpen();

// The player's crown names: none, one or two, where they stand in a horse's name, and how two are
// used.
#pragma once

// Where ChooseCrownNames writes the typed names: two 13-byte buffers owned by the setup.
void SetCrownNameBuffers(char* first, char* second);
// Asks for the crown names and stores the settings of owner 56.
void ChooseCrownNames();

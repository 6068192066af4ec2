// What media/ answers for the layers below it.
#pragma once

// Installs media's entries of the tables' hook table (the message texts and the sound switches)
// and the movie's share of the toolkit's window events.
void InstallMediaHooks();

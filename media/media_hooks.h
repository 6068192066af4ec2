// What media/ answers for the layers below it.
#pragma once

// Installs media's entries of the tables' hook table: the message texts and the sound switches.
void InstallMediaHooks();

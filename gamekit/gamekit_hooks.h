// What gamekit/ answers for the layers below it.
#pragma once

// Installs gamekit's entries of the tables' hook table: the short word to the player, a one-shot
// talk of special person 0 over the base window.
void InstallGamekitHooks();

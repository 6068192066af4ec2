// What breeding/ answers for the layers below it.
#pragma once

// Installs the breeding layer's entries of the windows' hook table: the checks, the comment and the
// question of a mating in the stallion window's mating view; and the events' drawn ranch scene.
void InstallBreedingHooks();

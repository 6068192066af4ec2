// The choice of the player's secretary at the start of a game.
#pragma once

// Shows the three secretaries and stores the one chosen (SetPlayerSecretary).
void ChooseSecretary();

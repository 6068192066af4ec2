// The choices about edited data at the start of a game: edited stallions and edited names.
#pragma once

// Which edited stallions take part in the game.
void ChooseEditedStallions();
// Whether the edited names are used, or the base names brought back.
void AskEditedNameUse();
// Brings back the base names for the choice (0-3) of the name-use menu.
void RestoreBaseNames(int choice);
// Places the one edited stallion at the stud ranch of the player's area.
void PlaceEditedStallion();

// The choices about edited data at the start of a game: which edited stallion comes into the
// game, whether the edited trainer and jockey names are used, and where the edited stallion stands.
#pragma once

#include <cstdint>

// The name-use menu: 0 no edited names, 1 trainers' and jockeys', 2 trainers' only, 3 jockeys' only.
constexpr int32_t kNameUseChoices = 4;

// Which edited stallions take part in the game: one chosen, or all of them kept.
void ChooseEditedStallions();
// Whether the edited names are used; the names not used are brought back from the base database.
void AskEditedNameUse();
// Brings back the base trainer and jockey tables that the choice (0-3) of the name-use menu does
// not keep. A base database that cannot be read whole and intact is reported and loads nothing.
void RestoreBaseNames(int choice);
// Stands the first edited stallion at the stud ranch near the player's town.
void PlaceEditedStallion();

// The edited stallions (up to 450) into `list`, ended with 450; returns how many.
uint32_t ListEditedStallions(uint16_t* list);
// Keeps the edited stallion at row `keep` of the list: every other one is cleared, and its sire's
// count of sons at stud drops by one. Marks the story flag of the chosen stallion.
void KeepOneEditedStallion(const uint16_t* list, uint32_t count, uint32_t keep);
// The stud ranch for the edited stallion by the area of the player's ranch; 98 for none.
uint32_t GetEditedStallionStudRanch(uint32_t area);

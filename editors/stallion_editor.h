// The stallion editor of the title menu and the bookkeeping of the ancestors it creates.
#pragma once

#include <cstdint>
#include <functional>

class EditStallionModel;

// The mode keeps at most this many edited stallions; its id lists hold them and the end mark.
inline constexpr uint32_t kMaxEditedStallions = 10;

// Runs the editor until the player goes back to the title screen.
void EditStallionsMode();

// The edited stallions (with an ability record, not retired) into `list` of
// kMaxEditedStallions + 1 entries, ended by 450; a database with more gives the first ten.
uint32_t ListEditedStallionsBounded(uint16_t* list);
// Removes every created ancestor that no edited stallion has within three generations, with its
// created names.
void CollectUnusedCreatedAncestors();
// The same, keeping besides what `keep` says and testing only the edited stallions other than
// `own` (450: every one).
void CollectCreatedAncestorsWhere(const std::function<bool(uint32_t)>& keep, uint32_t own);
// True when b is a, or one of a's parents, grandparents or great-grandparents.
bool IsInThreeGenerations(uint32_t a, uint32_t b);
// True when x is a created ancestor that an edited stallion other than `own` has within three
// generations.
bool IsSharedCreatedAncestor(uint32_t x, uint32_t own);
// For a stallion about to be deleted: the existing horses among the first six pedigree slots
// lose their links to created ancestors that no other edited stallion uses.
void CheckParentLinks(const uint16_t* slots, uint32_t own);

// The edit screen over the model; it saves or discards the edit itself.
void RunStallionEditScreen(EditStallionModel& model);

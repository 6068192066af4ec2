// The edited stallion's three-generation pedigree: which slots the player may fill or give a line,
// the checks on a horse placed in a slot, the new ancestors the editor creates, and the name checks
// of the stallion's own name.
#pragma once

#include <cstdint>

class EditStallionModel;
struct TalkLine;

// The pedigree area's view modes.
enum PedigreeView : int32_t { kPedigreeNames = 0, kPedigreeLines = 1, kPedigreeParentLines = 2 };

// The model's 14 ancestors as a list the registry's pedigree functions take.
void CopyAncestors(const EditStallionModel& model, uint16_t* out);

// The slots that may be given a horse (names view) or a line (lines view), for the stallion `own`.
void ComputeNameAvailability(const uint16_t* ancestors, uint32_t own, bool* available);
void ComputeLineAvailability(const uint16_t* ancestors, uint32_t own, bool* available);

// The registry id in the slot also stands in another of the 14 slots.
bool IsAncestorDuplicate(const uint16_t* ancestors, uint32_t slot);
// 0 editable, 1 not editable, 2 not editable because a created ancestor in the slot or below it
// is shared with another edited stallion than `own`.
int32_t CheckAncestorSlot(const uint16_t* ancestors, uint32_t slot, bool withDams, uint32_t own);
// True when a horse between the slot and the stallion is not created by the editor or is shared.
bool IsSlotChainLocked(uint32_t slot, const uint16_t* ancestors, uint32_t own);

// The first registry horse in use named `text`, else 20000.
uint32_t FindRegistryHorseByName(const char* text);
bool IsActiveRacehorseName(const char* text);
bool IsEditedStallionName(const char* text);
// Removes the created ancestors that no other edited stallion has within three generations,
// keeping those standing in the 14 slots and the stallion's own registry entry.
void CollectUnusedCreatedAncestorsExcept(const uint16_t* ancestors, uint32_t ownStallion, uint32_t ownRegistry);

// The refusal text of a stallion or ancestor name, or null when the name is accepted. A name in use
// passes when allowed or when it is the name the entry started from.
const char* EditStallionNameCheck(const char* text, bool allowInUse, const char* initial);

// The name entry of the stallion and its ancestors after the prompt: `text` (29 bytes) holds the
// name it had and gets the entry; false when cancelled.
bool EnterStallionName(const TalkLine& prompt, char* text, bool allowInUse);

// The pedigree commands of the edit screen; each returns -1 when nothing was chosen.
// Types a name into a slot: places a registry horse with its registry ancestors, or creates a new
// ancestor. Refusals are said and return 0 (the entry was made).
int32_t EditAncestorName(EditStallionModel& model, uint32_t slot);
// Gives the slot's chain a sire line from a menu of the lines in use; the index chosen or -1.
int32_t ChooseAncestorLine(EditStallionModel& model, uint32_t slot);
// Says why a click on a slot that is not available in the view does nothing.
void ExplainUnavailableSlot(const EditStallionModel& model, int32_t view, uint32_t slot);

// Where each slot lies on the screen, and the slot under a point (-1 none).
struct SlotRect {
    int32_t x, y, w, h;
};
// The whole area, 528 x 160: it ends where the screen buttons along the bottom start.
constexpr SlotRect kPedigreeArea{244, 368, 528, 160};
SlotRect PedigreeSlotRect(uint32_t slot);
int32_t PedigreeSlotAt(int32_t x, int32_t y);

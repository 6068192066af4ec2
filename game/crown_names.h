// The player's crown names: none, one or two, where they stand in a horse's name, and how two are
// used.
#pragma once

#include <cstdint>

#include "framework/widget.h"

// Each crown-name buffer holds 13 bytes; an entry takes at most 10 of them.
constexpr int32_t kCrownNameBufferBytes = 13;
constexpr int32_t kCrownNameEntryBytes = 11;

// Where ChooseCrownNames writes the typed names: two 13-byte buffers owned by the setup.
void SetCrownNameBuffers(char* first, char* second);
// Asks for the crown names and stores the settings of owner 56. The guide's talk window is open.
void ChooseCrownNames();
// The same for the partner club (owner 57) in the open talk, after the question given; the names
// go to the two 13-byte buffers. Two names are divided not at all or into colts and fillies.
void ChooseClubCrownNames(const char* question, char* first, char* second);

// The parts of the step. Positions are 0 before the horse name, 1 after it, 2 either place; a
// name's use is its position + 1.
void EnterOneCrownName();
void EnterTwoCrownNames();
// How two names are divided (0 not at all, 1 colts and fillies, 2 home-bred); stored at once.
uint32_t ChooseCrownNameMode();
// Shows the preview of name `which` (0 first, 1 second) and asks whether it is right.
bool ConfirmCrownNames(const char* name, uint32_t position, uint32_t which);
// The same for the single name.
bool ConfirmCrownNamePreview(const char* name, uint32_t position);
bool NamesDiffer(const char* a, const char* b);

// The preview of one crown name and its place, shown while the player is asked about it.
class CrownNamePreviewPanel : public Widget {
public:
    CrownNamePreviewPanel(const char* name, uint32_t position, uint32_t which);
    ~CrownNamePreviewPanel() override;

    void Show() override;
    void Paint() override;

    char name[kCrownNameBufferBytes] = {};
    uint32_t position = 0;
    uint32_t which = 0;
};

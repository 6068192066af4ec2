// The talk, menu and entry steps that the system menus and the first-use explanations go through:
// the program's own talk window, choice menus and name entries, or a script a test installs.
#pragma once

#include <cstdint>

#include "game/save_slots.h"

// The kinds of name entry the menus ask for.
enum class NameEntryKind { FullWidth, Reading, CrownName };

class SystemDialogue : public SlotDialogue {
public:
    // A choice menu at (x, y) (-1 centres) that a right click or Escape cancels: the chosen row, or
    // -1 when cancelled.
    virtual int Menu(int32_t x, int32_t y, int32_t count, const char* const* labels);
    // Shows a text as another speaker in the open talk window, waiting for a click.
    virtual void SayAs(int32_t speaker, uint32_t message, const char* text);
    // A name entry into `buffer` of `size` bytes: 0 confirmed, -1 cancelled.
    virtual int Input(NameEntryKind kind, char* buffer, int32_t size, int32_t speaker);
};

// The dialogue the menus use now: the program's own unless a test has installed another.
SystemDialogue& GetSystemDialogue();

// Installs a dialogue for the lifetime of the scope.
class ScopedSystemDialogue {
public:
    explicit ScopedSystemDialogue(SystemDialogue& dialogue);
    ~ScopedSystemDialogue();
    ScopedSystemDialogue(const ScopedSystemDialogue&) = delete;
    ScopedSystemDialogue& operator=(const ScopedSystemDialogue&) = delete;

private:
    SystemDialogue* previous_;
};

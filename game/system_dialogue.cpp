// The program's own talk, menu and entry steps of the system menus and explanations.
#include "game/system_dialogue.h"

#include "framework/app.h"
#include "gamekit/choice_menu.h"
#include "gamekit/talk_window.h"
#include "info/name_entry.h"

namespace {

// Routes the talk, menu and entry steps of the system menus through one replaceable object.
// Callers reach it by GetSystemDialogue, which follows g_Dialogue; ScopedSystemDialogue points
// that at another object and puts the former one back when it is destroyed. The object given must
// outlive the scope.
SystemDialogue g_OwnDialogue;
SystemDialogue* g_Dialogue = &g_OwnDialogue;

}  // namespace

int SystemDialogue::Menu(int32_t x, int32_t y, int32_t count, const char* const* labels) {
    const int32_t choice = ShowChoiceMenu(x, y, count, labels, nullptr, 1, 0, g_MainWindowId, count, 0);
    // A result outside 0 to count - 1 becomes -1, so a caller can use any other value as an index
    // into its labels.
    return choice >= 0 && choice < count ? choice : -1;
}

void SystemDialogue::SayAs(int32_t speaker, uint32_t, const char* text) { ShowTalkTextAs(speaker, text, 1, 1); }

int SystemDialogue::Input(NameEntryKind kind, char* buffer, int32_t size, int32_t speaker) {
    switch (kind) {
        case NameEntryKind::FullWidth: return InputFullWidthText(buffer, size, speaker, 1, 1);
        case NameEntryKind::Reading: return InputNameReading(buffer, size, 1, speaker);
        case NameEntryKind::CrownName: return InputCrownName(buffer, size, 1, speaker);
    }
    return -1;
}

SystemDialogue& GetSystemDialogue() { return *g_Dialogue; }

// previous_ is taken before the pointer changes, so nested scopes unwind correctly if they end in
// reverse order.
ScopedSystemDialogue::ScopedSystemDialogue(SystemDialogue& dialogue) : previous_(g_Dialogue) { g_Dialogue = &dialogue; }

ScopedSystemDialogue::~ScopedSystemDialogue() { g_Dialogue = previous_; }

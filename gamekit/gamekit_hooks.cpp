// Gamekit's answers to the tables: what they tell the player goes into a one-shot talk.
#include "gamekit/gamekit_hooks.h"

#include "database/table_hooks.h"
#include "framework/input_event.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"

namespace {

void TellPlayer(const char* text) { ShowTalk(SpecialSpeaker(0), text, kMainWindowId); }

}  // namespace

void InstallGamekitHooks() { g_TableHooks.tellPlayer = TellPlayer; }

// The windows' answers to the tables: what they tell the player is said through the dialogue.
#include "info/info_hooks.h"

#include "database/storage/table_hooks.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_dialogue.h"

namespace {

void TellPlayer(const char* text) { GetDialogue().SayText(SpecialSpeaker(0), text); }

}  // namespace

void InstallInfoHooks() {
    g_TableHooks.tellPlayer = TellPlayer;
    SetDefaultDialogue(&TheWindowDialogue());
}

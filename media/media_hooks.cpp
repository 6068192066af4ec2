// Media's answers to the tables: the message texts and the sound system's switches.
#include "media/media_hooks.h"

#include "database/table_hooks.h"
#include "media/message_text.h"
#include "media/sound.h"

void InstallMediaHooks() {
    g_TableHooks.messageText = GetMessageText;
    g_TableHooks.musicSwitched = SetMusicEnabled;
    g_TableHooks.wavesSwitched = SetWavesOn;
}

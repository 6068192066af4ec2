// Media's answers to the tables (the message texts and the sound system's switches) and to the
// toolkit (the movie window's events).
#include "media/media_hooks.h"

#include "database/storage/table_hooks.h"
#include "framework/entry.h"
#include "media/message_text.h"
#include "media/movie.h"
#include "media/sound.h"

void InstallMediaHooks() {
    SetWindowEventHook(MovieWindowEvent);
    g_TableHooks.messageText = GetMessageText;
    g_TableHooks.musicSwitched = SetMusicEnabled;
    g_TableHooks.wavesSwitched = SetWavesOn;
}

// The data editors' backdrop: the new game's picture on the base window, and its music.
#include "editors/editor_backdrop.h"

#include "framework/display.h"
#include "gamekit/base_window.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {
constexpr int32_t kBackdropKey = 16;
constexpr int kEditorMusic = 5;
}  // namespace

void ShowEditorBackdrop() {
    ShowBaseWindow();
    {
        ScopedUpdateHold hold;
        DrawPictureByKey(g_KeyedArchives[kTitleArchive], kBackdropKey, 0, 0, 0, g_MainWindow);
    }
    QueueMusic(kEditorMusic, 1, 0);
}

void HideEditorBackdrop() {
    StopMusic();
    HideBaseWindow();
}

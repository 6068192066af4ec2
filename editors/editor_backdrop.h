// The backdrop and music the data editors run over.
#pragma once

// Shows the base window with the new-game backdrop and queues the editors' music.
void ShowEditorBackdrop();
// Stops the music and hides the base window.
void HideEditorBackdrop();

// The window look and the people's faces: framed backgrounds of styles 0-5, the 240 x 240
// portraits on their frames (full size, scaled and as a silhouette; the player's own faces among
// them), the message-window layer over the talk window, the screen snapshot and the big-race index.
#pragma once

#include <cstdint>
#include <vector>

#include "database/storage/user_faces.h"   // the player's faces beside the pictures of the others
#include "framework/geometry.h"

class Panel;

constexpr int32_t kPortraitSize = 240;

// One picture of a frame border and where it goes.
struct FramePiece {
    int32_t picture;
    int32_t x, y;
};
// The pieces of a frame border in drawing order: edges, then the four corners. Styles 0-2 only.
std::vector<FramePiece> LayoutFrameBorder(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style);

void TilePicture(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t picture, int mode);
void TileFrameBackground(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style);
void DrawFrameBorder(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style);
// Styles 0-2: tiled background inside a border; 3-5: translucent black keeping 3/4, 1/2, 1/4.
void DrawFramedPanel(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style);
void DrawFramedPanelIn(Panel& panel, const Rect& rect, int32_t style);

// Portraits 593-609 come from the face block, all others from the strip picture cache.
void DrawPortrait(Panel& panel, int32_t x, int32_t y, int32_t portrait, int mode);
void DrawUserFace(Panel& panel, int32_t x, int32_t y, int32_t portrait, int mode);
void DrawPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t portrait, int mode);
void DrawUserFaceScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t portrait, int mode);

// A person's frame (mode 0), then the face with the mode.
void DrawOwnerPortrait(Panel& panel, int32_t x, int32_t y, int32_t owner, int mode);
void DrawJockeyPortrait(Panel& panel, int32_t x, int32_t y, int32_t jockey, int mode);
void DrawTrainerPortrait(Panel& panel, int32_t x, int32_t y, int32_t trainer, int mode);
void DrawRanchPersonPortrait(Panel& panel, int32_t x, int32_t y, int32_t person, int mode);
// The owner's frame with the face as a dark silhouette.
void DrawOwnerSilhouette(Panel& panel, int32_t x, int32_t y, int32_t owner, int mode);

void DrawOwnerPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t owner, int mode);
void DrawJockeyPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t jockey, int mode);
void DrawTrainerPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t trainer, int mode);
void DrawRanchPersonPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t person,
                                   int mode);
void DrawOwnerSilhouetteScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t owner, int mode);

// Frame pictures of the four kinds of people; -1 for an owner of an unknown kind.
int32_t GetOwnerFrame(int32_t owner);
int32_t GetJockeyFrame(int32_t jockey);
int32_t GetTrainerFrame(int32_t trainer);
int32_t GetRanchPersonFrame(int32_t person);

// The message window over the talk window. States: 0 the talk window was already open, 1 it was
// opened for the message, 2 closed or left to others.
void OpenMessageWindow(uint32_t speaker);
void CloseMessageWindow(int force);
void ShowMessage(const char* text, uint32_t speaker);
int32_t GetMessageWindowState();
void ResetMessageWindowState();

// Copies the whole screen into the base window's image.
void SnapshotScreen();

// The index of a race among the 21 big races; 21 for any other race.
int32_t GetBigRaceIndex(uint32_t race);

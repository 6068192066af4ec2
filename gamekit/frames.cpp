// Framed backgrounds, portraits and their frames, the message-window layer, the screen snapshot
// and the big-race index.
#include "gamekit/frames.h"

#include <cstring>
#include <memory>
#include <new>

#include "database/storage/static_objects.h"
#include "database/storage/user_faces.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "gamekit/base_window.h"
#include "gamekit/dialog_window.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/picture_cache.h"
#include "media/picture_limits.h"

namespace {

// Pictures of the three picture styles: tile, top, bottom, left, right edge, then the corners
// top-left, top-right, bottom-left, bottom-right.
struct FrameStyle {
    // The rows of kFrameStyles fill these fields by position, so the order here and the order in
    // each row must change together.
    int32_t tile, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight;
};
// Styles 0 and 1 use one picture for both horizontal edges and one for both vertical edges; style
// 2 has a picture of its own for each edge.
constexpr FrameStyle kFrameStyles[3] = {
    {220, 213, 213, 214, 214, 209, 211, 210, 212},
    {61, 54, 54, 55, 55, 50, 52, 51, 53},
    {229, 227, 228, 225, 226, 221, 223, 222, 224},
};

// Guards the index into kFrameStyles: a style must pass this test before it picks a row, because
// DrawFramedPanel also takes 3 to 5, which have no pictures.
bool IsPictureStyle(int32_t style) { return style >= 0 && style <= 2; }
// DrawOwnerSilhouette copies kPortraitBytes straight out of a face, so a smaller face would be
// read past its end.
static_assert(kUserFaceBytes == kPortraitBytes, "a face of the face block is a whole portrait");

// The message window's state: 2 at start.
int32_t g_MessageWindowState = 2;

// The 21 big races in their own order.
constexpr uint16_t kBigRaces[21] = {654, 751, 1009, 643, 742, 1026, 725, 975, 690, 990, 1123,
                                    828, 1059, 762, 1043, 1108, 735, 1590, 2273, 2272, 2010};

using FullDraw = void (*)(Panel&, int32_t, int32_t, int32_t, int);

// A person drawn at full size into a temporary window out of sight, then copied scaled.
void DrawScaledThroughPanel(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t person, int mode,
                            FullDraw draw) {
    FramedPanel temp;
    temp.CreatePanelWindow(800, 600, kPortraitSize, kPortraitSize, 0, 0, 0, g_MainWindowId);
    // Frame and face are drawn together at full size and scaled in one copy, so they stay aligned.
    // The mode acts inside the temporary window, where the face meets its frame, not against the
    // target panel.
    draw(temp, 0, 0, person, mode);
    Rect from{0, 0, kPortraitSize, kPortraitSize};
    Rect to{x, y, w, h};
    g_Display.CopyAreaClipped(&temp, from, &panel, to, 1);
    temp.Hide();
}

}  // namespace

// ---- Frames ------------------------------------------------------------------------------------

std::vector<FramePiece> LayoutFrameBorder(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
    // Only works out which picture goes where and draws nothing; DrawFrameBorder draws the pieces
    // in list order. A style without pictures gives an empty list.
    std::vector<FramePiece> pieces;
    if (!IsPictureStyle(style)) return pieces;
    const FrameStyle& s = kFrameStyles[style];
    int32_t right, bottom;
    if (style == 2) {
        // Corners 24 wide and 20 high.
        right = x + w - 24;
        bottom = y + h - 20;
        if (w - 24 > 24) {
            // The gap between the corners is w - 48, and (w - 41) / 8 is that gap divided by 8 and
            // rounded up. For w = 100 the gap is 52, so 7 pieces at a step of 8 run from x + 24 to
            // x + 80, 4 pixels into the right corner at x + 76.
            for (int32_t k = 0; k < (w - 41) / 8; ++k) {
                pieces.push_back({s.top, x + 24 + 8 * k, y});
                pieces.push_back({s.bottom, x + 24 + 8 * k, bottom});
            }
        }
        if (h - 20 > 20) {
            // The same rounding up for the height, where the corners take 40: h = 100 leaves 60,
            // and 67 / 8 gives 8 pieces.
            for (int32_t k = 0; k < (h - 33) / 8; ++k) {
                pieces.push_back({s.left, x, y + 20 + 8 * k});
                pieces.push_back({s.right, right, y + 20 + 8 * k});
            }
        }
    } else {
        // Corners 12 x 12.
        right = x + w - 12;
        bottom = y + h - 12;
        if (w - 12 > 12) {
            for (int32_t k = 0; k < (w - 17) / 8; ++k) {
                // The top run starts 4 pixels inside the outer edge while the bottom run starts
                // level with its corners, 12 pixels above the outer edge. The left and right runs
                // below are placed the same way.
                pieces.push_back({s.top, x + 12 + 8 * k, y + 4});
                pieces.push_back({s.bottom, x + 12 + 8 * k, bottom});
            }
        }
        if (h - 12 > 12) {
            // With 12-pixel corners the gap is h - 24. For h = 60 it is 36, and 43 / 8 gives 5
            // pieces, which reach y + 52 where the lower corner starts at y + 48.
            for (int32_t k = 0; k < (h - 17) / 8; ++k) {
                pieces.push_back({s.left, x + 4, y + 12 + 8 * k});
                pieces.push_back({s.right, right, y + 12 + 8 * k});
            }
        }
    }
    // The corners come last so that they cover the edge pieces that run up to 7 pixels into them.
    // They are added even when the rectangle is too small for any edge piece.
    pieces.push_back({s.topLeft, x, y});
    pieces.push_back({s.topRight, right, y});
    pieces.push_back({s.bottomLeft, x, bottom});
    pieces.push_back({s.bottomRight, right, bottom});
    return pieces;
}

// Since tiles start at multiples of the picture's size, neighbouring areas filled with the same
// picture join without a seam. With a picture 64 wide and x = 100, the first column starts at 64 *
// (100 / 64) = 64.
void TilePicture(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t picture, int mode) {
    int32_t pw = 0, ph = 0;
    g_PackPictureCache.GetPictureSize(picture, &pw, &ph);
    // A size of zero would divide by zero below and give the loops a step that never ends.
    if (pw <= 0 || ph <= 0) return;
    ScopedUpdateHold hold;
    // The tiles lie on the panel's grid of the picture's size, whatever the rectangle's corner.
    for (int64_t tx = static_cast<int64_t>(pw) * (x / pw); tx < static_cast<int64_t>(x) + w; tx += pw)
        for (int64_t ty = static_cast<int64_t>(ph) * (y / ph); ty < static_cast<int64_t>(y) + h; ty += ph)
            DrawPicture(g_PackPictureCache, picture, static_cast<int32_t>(tx), static_cast<int32_t>(ty), mode, panel,
                        1);
}

void TileFrameBackground(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
    if (!IsPictureStyle(style)) return;
    TilePicture(panel, x, y, w, h, kFrameStyles[style].tile, kRasterCopy);
}

void DrawFrameBorder(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
    ScopedUpdateHold hold;
    for (const FramePiece& p : LayoutFrameBorder(x, y, w, h, style))
        DrawPicture(g_PackPictureCache, p.picture, p.x, p.y, kRasterCopy, panel, 1);
}


void DrawFramedPanel(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
    ScopedUpdateHold hold;
    if (IsPictureStyle(style)) {
        // The ground is inset by 12 on each side and drawn first, because the border pieces must
        // lie over it; the corners of style 2 reach further in than 12.
        TileFrameBackground(panel, x + 12, y + 12, w - 24, h - 24, style);
        DrawFrameBorder(panel, x, y, w, h, style);
    } else if (style >= 3 && style <= 5) {
        // Styles 3, 4 and 5 become tint levels 0, 1 and 2 over the whole rectangle, with no inset
        // and no border. Any other style draws nothing.
        panel.Tint(x, y, w, h, 0, style - 3);
    }
}

void DrawFramedPanelIn(Panel& panel, const Rect& rect, int32_t style) {
    DrawFramedPanel(panel, rect.x, rect.y, rect.w, rect.h, style);
}

// ---- Portraits ---------------------------------------------------------------------------------

void DrawUserFace(Panel& panel, int32_t x, int32_t y, int32_t portrait, int mode) {
    // A face without pixels is skipped, and the panel keeps what it showed.
    if (const uint16_t* face = UserFacePixels(portrait))
        panel.BlitImage(x, y, kPortraitSize, kPortraitSize, mode, face, 1);
}

void DrawUserFaceScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t portrait, int mode) {
    if (const uint16_t* face = UserFacePixels(portrait))
        panel.StretchBlit(x, y, w, h, mode, face, kPortraitSize, kPortraitSize);
}

// The portrait number alone decides the source: the user's face block or the strip pictures. The
// frames behind portraits come from the other cache, the pack pictures.
void DrawPortrait(Panel& panel, int32_t x, int32_t y, int32_t portrait, int mode) {
    if (IsUserFace(portrait))
        DrawUserFace(panel, x, y, portrait, mode);
    else
        DrawPicture(g_StripPictureCache, portrait, x, y, mode, panel, 1);
}

void DrawPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t portrait, int mode) {
    if (IsUserFace(portrait))
        DrawUserFaceScaled(panel, x, y, w, h, portrait, mode);
    else
        DrawPictureClipped(g_StripPictureCache, portrait, x, y, w, h, mode, panel);
}

// The order of the tests is the rule: the female flag wins over the ranch number, and the kind
// counts only for ranch numbers from 98 up. A kind outside 0 to 3 gives -1 instead of a picture
// number.
int32_t GetOwnerFrame(int32_t owner) {
    if (GetPersonValue(PersonField::OwnerFemale, owner)) return 396;
    if (GetPersonValue(PersonField::OwnerRanch, owner) < 98) return 397;
    switch (GetPersonValue(PersonField::OwnerKind, owner)) {
    case 0:
    case 1: return 394;
    case 2: return 398;
    case 3: return 395;
    default: return -1;
    }
}

int32_t GetJockeyFrame(int32_t jockey) {
    // Numbers from 300 up get a fixed frame before any talent is read.
    if (jockey >= 300) return 391;
    int32_t talents = GetPersonValue(PersonField::JockeyFrontTalent, jockey) +
                      GetPersonValue(PersonField::JockeyStalkTalent, jockey) +
                      GetPersonValue(PersonField::JockeyDeepCloseTalent, jockey);
    // The three talents count only as a sum: 3 + 2 + 1 = 6 gives 391, the same frame as numbers
    // from 300 up, and sums below 4 fall through to 392.
    if (talents >= 7) return 389;
    if (talents == 6) return 391;
    if (talents == 5) return 393;
    if (talents == 4) return 390;
    return 392;
}

int32_t GetTrainerFrame(int32_t trainer) {
    if (GetPersonValue(PersonField::TrainerFemale, trainer)) return 403;
    switch (GetPersonValue(PersonField::TrainerSpeciality, trainer)) {
    case 2:
    case 3:
    case 4: return 404;
    case 5: return 405;
    case 6: return 402;
    default: return 406;
    }
}

int32_t GetRanchPersonFrame(int32_t person) {
    if (GetPersonValue(PersonField::RanchPersonFemale, person)) return 385;
    // The first skill at rank 5 decides, tested from skill 4 down to skill 2: someone with rank 5
    // in both 4 and 2 gets 384.
    if (GetPersonValue(PersonField::RanchPersonSkill4Rank, person) == 5) return 384;
    if (GetPersonValue(PersonField::RanchPersonSkill3Rank, person) == 5) return 388;
    if (GetPersonValue(PersonField::RanchPersonSkill2Rank, person) == 5) return 386;
    return 387;
}

void DrawOwnerPortrait(Panel& panel, int32_t x, int32_t y, int32_t owner, int mode) {
    ScopedUpdateHold hold;
    // The frame is copied opaquely and must come before the face, which goes to the same corner in
    // the caller's mode. The other portrait methods keep this order.
    DrawPicture(g_PackPictureCache, GetOwnerFrame(owner), x, y, kRasterCopy, panel, 1);
    DrawPortrait(panel, x, y, GetPersonValue(PersonField::OwnerFace, owner), mode);
}

void DrawJockeyPortrait(Panel& panel, int32_t x, int32_t y, int32_t jockey, int mode) {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, GetJockeyFrame(jockey), x, y, kRasterCopy, panel, 1);
    DrawPortrait(panel, x, y, GetPersonValue(PersonField::JockeyFace, jockey), mode);
}

void DrawTrainerPortrait(Panel& panel, int32_t x, int32_t y, int32_t trainer, int mode) {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, GetTrainerFrame(trainer), x, y, kRasterCopy, panel, 1);
    DrawPortrait(panel, x, y, GetPersonValue(PersonField::TrainerFace, trainer), mode);
}

void DrawRanchPersonPortrait(Panel& panel, int32_t x, int32_t y, int32_t person, int mode) {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, GetRanchPersonFrame(person), x, y, kRasterCopy, panel, 1);
    DrawPortrait(panel, x, y, GetPersonValue(PersonField::RanchPersonPortrait, person), mode);
}

void DrawOwnerSilhouette(Panel& panel, int32_t x, int32_t y, int32_t owner, int mode) {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, GetOwnerFrame(owner), x, y, kRasterCopy, panel, 1);
    // Without the memory only the frame shows.
    std::unique_ptr<uint16_t[]> face(new (std::nothrow) uint16_t[kPortraitBytes / 2]);
    if (!face) return;
    // The pixels go into a private copy because they are recoloured below, and the stored face
    // must stay as it is. A user face without pixels becomes all zeros, so no figure appears in
    // it.
    int32_t portrait = GetPersonValue(PersonField::OwnerFace, owner);
    if (const uint16_t* user = UserFacePixels(portrait))
        std::memcpy(face.get(), user, kPortraitBytes);
    else if (!IsUserFace(portrait))
        ReadStripPicture(g_StripPictureCache, portrait, face.get(), kPortraitBytes);
    else
        std::memset(face.get(), 0, kPortraitBytes);
    // Pixels of value 0 count as ground and stay 0; all others take one colour, which leaves only
    // the outline of the figure.
    for (uint32_t i = 0; i < kPortraitBytes / 2; ++i)
        if (face[i] != 0) face[i] = 0x0421;
    panel.BlitImage(x, y, kPortraitSize, kPortraitSize, mode, face.get(), 1);
}

// The unscaled method is handed over as a FullDraw, so its parameters must keep that exact form;
// the other scaled variants depend on this too.
void DrawOwnerPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t owner, int mode) {
    DrawScaledThroughPanel(panel, x, y, w, h, owner, mode, DrawOwnerPortrait);
}

void DrawJockeyPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t jockey, int mode) {
    DrawScaledThroughPanel(panel, x, y, w, h, jockey, mode, DrawJockeyPortrait);
}

void DrawTrainerPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t trainer, int mode) {
    DrawScaledThroughPanel(panel, x, y, w, h, trainer, mode, DrawTrainerPortrait);
}

void DrawRanchPersonPortraitScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t person,
                                   int mode) {
    DrawScaledThroughPanel(panel, x, y, w, h, person, mode, DrawRanchPersonPortrait);
}

void DrawOwnerSilhouetteScaled(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, int32_t owner, int mode) {
    DrawScaledThroughPanel(panel, x, y, w, h, owner, mode, DrawOwnerSilhouette);
}

// ---- Message window ----------------------------------------------------------------------------

void OpenMessageWindow(uint32_t speaker) {
    // Resolved before the branch, so a newly opened window and one already open get the same
    // speaker.
    speaker = ResolveSpeaker(speaker);
    if (g_TalkWindow.IsOpen()) {
        SetTalkSpeaker(speaker);
        // State 0 means the window was open before this call, 1 that this call opened it, and 2
        // that no message is under way. A second open turns 1 into 0, after which only a forced
        // close shuts the window.
        g_MessageWindowState = 0;
    } else {
        OpenTalkWindow(speaker, nullptr, g_MainWindowId);
        g_MessageWindowState = 1;
    }
}

void CloseMessageWindow(int force) {
    if (force || g_MessageWindowState == 1) {
        if (g_TalkWindow.IsOpen()) {
            CloseTalkWindow();
            g_MessageWindowState = 2;
        }
    } else {
        // The window was not opened by the last OpenMessageWindow, so it stays open and only the
        // state goes back to 2.
        g_MessageWindowState = 2;
    }
}

// A window that was already open stays open afterwards, but keeps the new speaker.
void ShowMessage(const char* text, uint32_t speaker) {
    OpenMessageWindow(speaker);
    ShowTalkText(text, 1, 1);
    CloseMessageWindow(0);
}

int32_t GetMessageWindowState() { return g_MessageWindowState; }
// Changes the number only: an open window stays open, and an unforced close after this will not
// shut it.
void ResetMessageWindowState() { g_MessageWindowState = 2; }

// ---- Snapshot and big races --------------------------------------------------------------------

void SnapshotScreen() {
    ScopedUpdateHold hold;
    ShowBaseWindow();
    Rect whole{0, 0, g_MainWindow.sharedGeom.w, g_MainWindow.sharedGeom.h};
    Rect screen{0, 0, g_Display.width, g_Display.height};
    // Source and target are the same rectangle, so nothing shifts, and the intersection keeps the
    // copy within both the main window and the display.
    g_Display.CopyArea(nullptr, IntersectRects(whole, screen), &g_MainWindow, IntersectRects(whole, screen), 1);
}

int32_t GetBigRaceIndex(uint32_t race) {
    // Only the low 16 bits name the race: 66190 is 65536 + 654 and gives index 0, just as 654
    // does.
    uint16_t low = static_cast<uint16_t>(race & 0xFFFF);
    for (int32_t i = 0; i < 21; ++i)
        if (kBigRaces[i] == low) return i;
    // 21 is one past the last index and means the race is not in the list, so callers must test
    // for it before indexing 21 entries.
    return 21;
}

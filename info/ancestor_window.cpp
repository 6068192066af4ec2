// The ancestor record window.
#include "info/ancestor_window.h"

#include <cstring>

#include "database/storage/display_names.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "media/picture_cache.h"

namespace {

// Shows one ancestor's record in a modal window. ShowAncestorInfo makes the window as a local,
// Build stores the id and creates the window with its button, and RunModal then holds the call
// until a result is set; the button's click sets g_ModalResult to 10. Paint looks the record up
// again from the stored id at each call, so the id must be in place before the first drawing. Hide
// undoes Build, and the destructor runs it too.
constexpr int32_t kBackground = 1696;
// Race ids from here up mean no race; Paint ends its list of wins at the first of them.
constexpr uint32_t kRaceNone = 2467;
constexpr uint16_t kInk = 0x0421;
constexpr uint16_t kWhite = 0x7FFF;
// The resting face 4280, lit 4279 under the pointer and at the end of the click's animation.
const int32_t kCloseFrames[] = {4280, 4279, 4280, 4281, 4282, 4283, 4284, 4285,
                                4286, 4287, 4288, 4289, 4279, kFrameListEnd};
constexpr int32_t kCloseHover = 4279;

}  // namespace

AncestorInfoWindow::~AncestorInfoWindow() { Hide(); }

void AncestorInfoWindow::Build(uint32_t id) {
    // Stored ahead of the shown test: a call on a shown window changes the id but returns before
    // Redraw, so the new record appears at the next paint.
    registry = id;
    if (flags & kWidgetShown) return;
    Widget::Create(g_MainWindowId, kAncestorWindowId, 0x8088, 156, 137, 488, 325, 0);
    close = new SpriteButton(static_cast<uint16_t>(kAncestorCloseCommand), Rect{408, 261, 64, 64}, Rect{0, 0, 64, 64},
                             0xFFFF, 1, kCloseFrames, kCloseHover, kButtonHoverByImage);
    AddChild(close);
    Show();
    Redraw();
}

void AncestorInfoWindow::Hide() {
    Widget::Hide();
    if (!close) return;
    // The window gives up the button before it is deleted, so no child pointer is left dangling.
    // The null set afterwards ends a second Hide, such as the destructor's, at the test above.
    RemoveChild(close);
    delete close;
    close = nullptr;
}

void AncestorInfoWindow::OnNotify(InputEvent& event) {
    if (event.type == kEventLeftButton && event.code == kAncestorCloseCommand) g_ModalResult = 10;
}

int AncestorInfoWindow::OnLeftButton(InputEvent& event) {
    // The base class still handles the click, but its result is dropped.
    Widget::OnLeftButton(event);
    return 1;
}

void AncestorInfoWindow::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kBackground, 0, 0, kRasterCopy, *this, 1);
    // An id outside the registry skips the lookup and takes the none value. An id inside it may
    // still have no profile, so p is tested again below; the name needs just the registry id.
    const uint32_t p = registry < kRegistryNone ? GetRegistryProfileId(registry) : kPedigreeProfileNone;
    DrawTextScaled(*this, 20, 20, GetRegistryName(registry), 18, kWhite, kInk);
    if (p < kPedigreeProfileNone) {
        char text[64];
        DrawEdgedShadowText(*this, 164, 20, GetCoatColourShortName(static_cast<int32_t>(GetProfileCoatColour(p))),
                            kWhite, kInk);
        FormatString(text, "%s産", GetOriginCountryShortName(static_cast<int32_t>(GetProfileCountry(p))));
        DrawEdgedShadowText(*this, 232, 20, text, kWhite, kInk);
        FormatString(text, "%3d戦", static_cast<int32_t>(GetProfileStarts(p)));
        DrawLargeDigits(*this, 28, 48, text);
        FormatString(text, "%3d勝", static_cast<int32_t>(GetProfileWins(p)));
        DrawLargeDigits(*this, 100, 48, text);
        FormatString(text, "%3d勝", static_cast<int32_t>(GetProfileMajorWins(p)));
        DrawLargeDigits(*this, 100, 80, text);
        // The notable wins down to the first empty one.
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t race = GetProfileMainWin(p, i);
            if (race >= kRaceNone) break;
            // The four rows lie 24 apart, at y 132, 156, 180 and 204.
            DrawRaceNameWithClass(*this, 20, 132 + 24 * static_cast<int32_t>(i), race, 132);
        }
        DrawProfileHorsePicture(*this, 196, 48, p, 0);
    } else {
        // An ancestor the tables keep no record of has no figure for the picture's field: the
        // field says so rather than stand empty.
        constexpr Rect kHorseField{194, 46, 276, 212};
        constexpr const char* kNoRecord = "記録なし";
        // Centres the text at 8 pixels a byte: one of 8 bytes would start at x 194 + (276 - 64) /
        // 2 = 300, and y is 46 + 106 - 8 = 144.
        DrawEdgedShadowText(*this, kHorseField.x + (kHorseField.w - 8 * static_cast<int32_t>(std::strlen(kNoRecord))) / 2,
                            kHorseField.y + kHorseField.h / 2 - 8, kNoRecord, kWhite, kInk);
    }
    // Comes last, when the picture is complete.
    SaveButtonBackgrounds(*this);
}

void ShowAncestorInfo(uint32_t registry) {
    AncestorInfoWindow window;
    window.Build(registry);
    RunModal(g_MainWindowId);
    window.Hide();
}

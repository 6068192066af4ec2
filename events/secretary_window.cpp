// The secretary choice window: drawing, the hover highlight and the confirmation talk.
#include "events/secretary_window.h"

#include "database/storage/game_state.h"
#include "database/entities/other_persons.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/modal.h"
#include "gamekit/secretary_thumbnails.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_cache.h"

namespace {

// Runs a modal choice among three secretaries and hands back the confirmed index. The field
// current ties the parts together: OnTick moves it with the pointer, OnNotify sets it on a click,
// and DrawChoice uses it for both the large picture and the frame. A left click on a portrait
// opens a talk, and g_ModalResult is written once that talk ends in agreement. A refusal closes
// the talk and leaves the window running.
constexpr uint16_t kWindowNumber = 240;
constexpr uint16_t kWindowFlags = 0xA088;
constexpr uint16_t kHighlight = 0x6800;
constexpr Rect kPictureView{77, 12, 652, 512};
constexpr Point kPicturePlace{74, 12};
constexpr int32_t kLabelPicture = 1845;
constexpr Point kLabelPlace{516, 528};
const int32_t kLargePictures[kSecretaryChoices] = {1851, 1849, 1847};

// The renewal's messages.
constexpr uint32_t kStayWithMe = 46001;
constexpr uint32_t kKeepCurrent = 46003;
constexpr uint32_t kTakeOther = 46004;     // %s: her full name
constexpr uint32_t kHandOver = 46005;      // %s: her family name
constexpr uint32_t kNewGreeting = 46006;

}  // namespace

SecretaryChoiceWindow::~SecretaryChoiceWindow() { Hide(); }

// The highlight goes back to the first secretary even when the window is already up; the flag test
// then keeps Create from running a second time.
void SecretaryChoiceWindow::Show() {
    current = 0;
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kWindowNumber, kWindowFlags, 0, 0, 800, 600, 0xFFFF);
    Widget::Show();
}

void SecretaryChoiceWindow::Hide() {
    // RunSecretaryChoiceWindow hides the window and the destructor calls Hide again, so the flag
    // has to be tested here.
    if (flags & kWidgetShown) Widget::Hide();
}

void SecretaryChoiceWindow::DrawChoice() {
    ScopedUpdateHold hold;
    DrawBox(kPictureView.x, kPictureView.y, kPictureView.w, kPictureView.h, 0, kRasterCopy, 0);
    DrawPicture(g_PackPictureCache, kLargePictures[current], kPicturePlace.x, kPicturePlace.y, kRasterCopyNonZero,
                *this, 1);
    DrawPicture(g_PackPictureCache, kLabelPicture, kLabelPlace.x, kLabelPlace.y, kRasterCopyNonZero, *this, 1);
    for (uint32_t s = 0; s < kSecretaryChoices; ++s) {
        const Point t = SecretaryThumbnailPosition(s);
        DrawPicture(g_PackPictureCache, SecretaryThumbnail(s), t.x, t.y, kRasterCopyNonZero, *this, 1);
    }
    const Point t = SecretaryThumbnailPosition(current);
    const int32_t side = kSecretaryThumbnailSize;
    // Two nested outlines make a thicker frame: at (100, 50) with side 64 the outer one starts at
    // (99, 49) with side 66. They come after the thumbnails so that no portrait covers them.
    DrawBox(t.x - 1, t.y - 1, side + 2, side + 2, 1, kRasterCopy, kHighlight);
    DrawBox(t.x, t.y, side, side, 1, kRasterCopy, kHighlight);
}

void SecretaryChoiceWindow::Paint() { DrawChoice(); }

uint32_t SecretaryChoiceWindow::PortraitAt(const InputEvent& event) {
    const int32_t s = SecretaryAtPoint(event.pos);
    // A miss becomes 0xFFFF, which is no valid index for kLargePictures, so callers test for it
    // before they store the result in current.
    return s < 0 ? 0xFFFF : static_cast<uint32_t>(s);
}

void SecretaryChoiceWindow::OnTick(InputEvent& event) {
    const uint32_t i = PortraitAt(event);
    if (i == current) return;
    // Off the portraits the last one stays highlighted.
    if (i != 0xFFFF) current = i;
    DrawChoice();
}

void SecretaryChoiceWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // The portrait is taken before the wait for the release, so the place of the press counts.
    const uint32_t i = PortraitAt(event);
    WaitForRelease(screenId);
    if (i == 0xFFFF) return;
    if (i != current) {
        current = i;
        DrawChoice();
    }
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    if (i == GetPlayerSecretary()) {
        if (!d.Ask(CurrentSecretarySpeaker(), kKeepCurrent)) {
            d.Close();
            return;
        }
        d.Say(CurrentSecretarySpeaker(), kStayWithMe);
    } else {
        if (!d.Ask(CurrentSecretarySpeaker(), kTakeOther, GetSecretaryFullName(i))) {
            d.Close();
            return;
        }
        d.Say(CurrentSecretarySpeaker(), kHandOver, GetSecretaryFamilyName(i));
        // The speaker is looked up again for each line, so the change must stand between the
        // hand-over and the greeting.
        SetPlayerSecretary(i);
        d.Say(CurrentSecretarySpeaker(), kNewGreeting);
    }
    d.Close();
    g_ModalResult = static_cast<int32_t>(i);
}

uint32_t RunSecretaryChoiceWindow() {
    SecretaryChoiceWindow window;
    window.Show();
    const int32_t chosen = RunModal(g_MainWindowId);
    window.Hide();
    return static_cast<uint32_t>(chosen);
}

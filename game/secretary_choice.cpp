// The secretary choice: the guide's introduction, the screen with one secretary large and all three
// as thumbnails, the hover preview and the confirmed choice.
#include "game/secretary_choice.h"

#include <new>

#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kScreenNumber = 240;
constexpr uint16_t kPanelNumber = 241;
constexpr int32_t kStripPicture = 1845;
constexpr Point kStripPosition{516, 528};
constexpr Point kLargePosition{74, 12};
constexpr uint16_t kFrameColour = 0x6800;
constexpr int32_t kFrameSide = 50;

// The numbers fall by two as the index rises: secretary 0 has 1850, secretary 2 has 1846.
const int32_t kLargePictures[kSecretaryChoices] = {1850, 1848, 1846};

constexpr uint32_t kLargePixels = static_cast<uint32_t>(kSecretaryPictureWidth * kSecretaryPictureHeight);

// The messages of the choice: the guide's introduction, the question and the greetings.
constexpr uint32_t kMessageIntroduction = 7057;   // 7057-7059 in turn
constexpr uint32_t kIntroductionCount = 3;
constexpr uint32_t kMessageThisSecretary = 7060;
constexpr uint32_t kMessageChooseAgain = 7061;
constexpr uint32_t kMessageGreeting = 7062;
constexpr uint32_t kMessageAfterChoice = 7063;

uint32_t SecretaryChoiceGuide() { return SpecialSpeaker(0); }

}  // namespace

// An index of 3 or more gives -1 instead of reading past the table; 2 gives 1846.
int32_t SecretaryLargePicture(uint32_t secretary) {
    return secretary < kSecretaryChoices ? kLargePictures[secretary] : -1;
}

// ---- The overlay ------------------------------------------------------------------------------------

SecretaryChoicePanel::~SecretaryChoicePanel() { Hide(); }

// The buffers, the zero square and the frame state are all set before the window is created, so
// painting never meets what an earlier showing left.
void SecretaryChoicePanel::Show() {
    if (flags & kWidgetShown) return;
    // A picture is taken only when it has exactly the size the screen shows; anything else is
    // drawn from the picture store as it is.
    for (uint32_t s = 0; s < kSecretaryChoices; ++s) {
        // Cleared first because each early continue below must leave it false: DrawLarge goes by
        // this flag, not by whether a buffer exists.
        loaded[s] = false;
        int32_t w = 0, h = 0;
        g_PackPictureCache.GetPictureSize(kLargePictures[s], &w, &h);
        if (w != kSecretaryPictureWidth || h != kSecretaryPictureHeight) continue;
        pictures[s].reset(new (std::nothrow) uint16_t[kLargePixels]);
        if (!pictures[s]) continue;
        const uint32_t bytes = kLargePixels * sizeof(uint16_t);
        // A short copy leaves the buffer allocated but the flag false, so a partly filled picture
        // is not shown.
        loaded[s] = CopyPicturePixels(g_PackPictureCache, kLargePictures[s], pictures[s].get(), bytes) == bytes;
    }
    for (uint16_t& p : zeroes) p = 0;
    frameCaptured = false;
    Create(g_MainWindowId, kPanelNumber, 0x2080, 0, 0, 800, 600, 0xFFFF);
    Widget::Show();
}

// Also runs from the destructor and after an earlier Hide, so the window is hidden only while
// shown; the buffers are released either way.
void SecretaryChoicePanel::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    for (uint32_t s = 0; s < kSecretaryChoices; ++s) {
        pictures[s].reset();
        loaded[s] = false;
    }
}

void SecretaryChoicePanel::DrawLarge() {
    if (loaded[current]) {
        BlitImage(kLargePosition.x, kLargePosition.y, kSecretaryPictureWidth, kSecretaryPictureHeight, kRasterCopy,
                  pictures[current].get(), 1);
        return;
    }
    // Without its buffer the picture is drawn from the store over a see-through ground, so that no
    // part of the one before stays behind it.
    DrawBox(kLargePosition.x, kLargePosition.y, kSecretaryPictureWidth, kSecretaryPictureHeight, 0, kRasterCopy, 0);
    DrawPicture(g_PackPictureCache, kLargePictures[current], kLargePosition.x, kLargePosition.y, kRasterCopy, *this,
                1);
}

// Overwrites the square with zeroes, which removes the frame from this panel. The square starts
// one pixel up and left of the thumbnail: with the thumbnail at x = 100 it covers 99 to 148. The
// thumbnails themselves are painted by SecretaryChoiceScreen.
void SecretaryChoicePanel::ClearFrame(uint32_t secretary) {
    const Point t = SecretaryThumbnailPosition(secretary);
    BlitImage(t.x - 1, t.y - 1, kFrameSide, kFrameSide, kRasterCopy, zeroes, 1);
}

// The first call of a showing draws two nested boxes and reads the square back into `frame`; later
// calls copy those pixels to whichever thumbnail is current. Paint clears the square first, so
// that a capture made there holds nothing from before.
void SecretaryChoicePanel::DrawFrame(uint32_t secretary) {
    const Point t = SecretaryThumbnailPosition(secretary);
    if (frameCaptured) {
        BlitImage(t.x - 1, t.y - 1, kFrameSide, kFrameSide, kRasterCopy, frame, 1);
        return;
    }
    DrawBox(t.x - 1, t.y - 1, kFrameSide, kFrameSide, 1, kRasterCopy, kFrameColour);
    DrawBox(t.x, t.y, kSecretaryThumbnailSize, kSecretaryThumbnailSize, 1, kRasterCopy, kFrameColour);
    ReadPixels(t.x - 1, t.y - 1, kFrameSide, kFrameSide, frame);
    frameCaptured = true;
}

void SecretaryChoicePanel::Paint() {
    ScopedUpdateHold hold;
    DrawLarge();
    ClearFrame(current);
    DrawFrame(current);
}

// Returning early for the current secretary keeps a resting pointer from redrawing on each tick.
// Going from 0 to 2 draws picture 1846, clears the square at thumbnail 0 and frames thumbnail 2.
void SecretaryChoicePanel::MakeCurrent(uint32_t secretary) {
    if (secretary >= kSecretaryChoices || secretary == current) return;
    ScopedUpdateHold hold;
    const uint32_t old = current;
    // Must change before DrawLarge, which reads it; `old` keeps the index whose frame has to go.
    current = secretary;
    DrawLarge();
    ClearFrame(old);
    DrawFrame(current);
}

void SecretaryChoicePanel::OnTick(InputEvent& event) {
    // The tick's position is made relative to the panel's place. Off the thumbnails the result is
    // negative and the last preview stays.
    const int32_t s = SecretaryAtPoint(SubtractPoints(event.pos, place));
    if (s >= 0) MakeCurrent(static_cast<uint32_t>(s));
}

void SecretaryChoicePanel::OnNotify(InputEvent& event) {
    if (event.type == kEventLeftButton) OnClick(event.pos);
}

void SecretaryChoicePanel::OnClick(Point at) {
    const int32_t s = SecretaryAtPoint(at);
    WaitForRelease(screenId);
    if (s < 0) return;
    const uint32_t secretary = static_cast<uint32_t>(s);
    // The click may arrive before a tick has previewed this thumbnail, so the picture is brought
    // in line before the question.
    MakeCurrent(secretary);
    SetMsgSecretary(static_cast<uint16_t>(secretary), 0);
    // The talk stands over the choice's own screen.
    Dialogue& d = GetDialogue();
    d.Open(SecretaryChoiceGuide(), screenId);
    // A refusal returns without touching the player's secretary or g_ModalResult, so the screen
    // stays open for another click.
    if (!d.Ask(SecretaryChoiceGuide(), kMessageThisSecretary)) {
        d.Say(SecretaryChoiceGuide(), kMessageChooseAgain);
        d.Close();
        return;
    }
    // Stored before the next line asks for the current secretary's speaker, so that the greeting
    // comes from the one just chosen.
    SetPlayerSecretary(secretary);
    d.Say(CurrentSecretarySpeaker(), kMessageGreeting);
    d.Say(SecretaryChoiceGuide(), kMessageAfterChoice);
    d.Close();
    g_ModalResult = s;
}

// ---- The screen -----------------------------------------------------------------------------------------

SecretaryChoiceScreen::~SecretaryChoiceScreen() { Hide(); }

void SecretaryChoiceScreen::Show() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kScreenNumber, 0x2080, 0, 0, 800, 600, 0xFFFF);
    ScopedUpdateHold hold;
    Widget::Show();
    panel.Show();
}

// Takes the panel down before the screen beneath it, the reverse of Show.
void SecretaryChoiceScreen::Hide() {
    ScopedUpdateHold hold;
    panel.Hide();
    if (flags & kWidgetShown) Widget::Hide();
}

void SecretaryChoiceScreen::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kStripPicture, kStripPosition.x, kStripPosition.y, kRasterCopy, *this, 1);
    for (uint32_t s = 0; s < kSecretaryChoices; ++s) {
        const Point t = SecretaryThumbnailPosition(s);
        DrawPicture(g_PackPictureCache, SecretaryThumbnail(s), t.x, t.y, kRasterCopyNonZero, *this, 1);
    }
}

// The result of RunModal is not needed here, since OnClick has already stored the choice through
// SetPlayerSecretary.
void ChooseSecretary() {
    Dialogue& d = GetDialogue();
    d.Open(SecretaryChoiceGuide());
    for (uint32_t i = 0; i < kIntroductionCount; ++i) d.Say(SecretaryChoiceGuide(), kMessageIntroduction + i);
    d.Close();
    SecretaryChoiceScreen screen;
    screen.Show();
    RunModal(g_MainWindowId);
    screen.Hide();
}

// The cup cabinet, its label panel and the cup popup.
#include "honours/cup_cabinet.h"

#include "database/rules/big_races.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "honours/plaque_detail.h"
#include "honours/round_buttons.h"
#include "honours/trophy_room.h"
#include "media/picture_cache.h"

namespace {

// Draws a shelf of the cups an owner has won and lets the player point at or click them. The
// screen paints the shelf and opens a label panel over it; the panel turns a point into a place
// number, names the won cup there and on a click runs the popup for it. Place numbers 0-20 serve
// as big-race slots for the win counts and race names, and with kTrophyTitles added they select
// the rectangles and pictures shared with the trophy room.
constexpr int32_t kCabinetPicture = 463;
constexpr Rect kCabinetLabelArea{0, 0, 800, 400};
constexpr uint16_t kCabinetInk = 0x7FFF;
constexpr uint16_t kCabinetEdge = 0x0421;

// The cabinet's places are the trophy room's big-race places of slots 0-20.
Rect CupPlace(uint32_t place) { return GetTrophyPlace(kTrophyTitles + place); }

}  // namespace

uint32_t HitTestCupPlace(Point at) {
    // Places are tried in rising order, so where two rectangles overlap the lower number wins.
    for (uint32_t place = 0; place < kCupPlaces; ++place)
        if (PointInRect(at, CupPlace(place))) return place;
    return kCupNone;
}

bool HasOwnerWonCup(uint32_t owner, uint32_t place) {
    // The range check comes first, so kCupNone or another bad place gives false without reaching
    // the owner's win counts.
    return place < kCupPlaces && GetOwnerBigRaceWins(owner, place) > 0;
}

// ---- The shelf ------------------------------------------------------------------------------------------

void CupCabinetScreen::Open(uint16_t newOwner) {
    if (flags & kWidgetShown) return;
    // Set before the screen opens, because painting looks up this owner's wins.
    owner = newOwner;
    OpenScreen();
    auto* labels = new CupCabinetPanel;
    panel = labels;
    labels->Open(owner);
}

void CupCabinetScreen::Paint() { DrawCupCabinet(); }

void CupCabinetScreen::DrawCupCabinet() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kCabinetPicture, 0, 0, 4, *this, 1);
    for (uint32_t place = 0; place < kCupPlaces; ++place) {
        // A place without a win is left as the bare shelf picture shows it.
        if (!HasOwnerWonCup(owner, place)) continue;
        const Rect r = CupPlace(place);
        DrawPicture(g_PackPictureCache, GetTrophyShelfPicture(kTrophyTitles + place), r.x, r.y, 4, *this, 1);
    }
}

// ---- The label panel ------------------------------------------------------------------------------------

void CupCabinetPanel::Open(uint16_t newOwner) {
    if (flags & kWidgetShown) return;
    owner = newOwner;
    OpenPanel(kCabinetLabelArea, -1, 0);
}

void CupCabinetPanel::HoverAt(Point at) { OnCupCabinetHover(at); }

void CupCabinetPanel::OnCupCabinetHover(Point at) {
    const uint32_t place = HitTestCupPlace(at);
    // Moving about within one place changes nothing, so the label is redrawn only when the place
    // changes.
    if (place == hovered) return;
    ScopedUpdateHold hold;
    // Remembered even when the place is empty or its cup is not won, so the old label is cleared
    // once and not again at each move.
    hovered = place;
    ClearLabels();
    if (place == kCupNone || !HasOwnerWonCup(owner, place)) return;
    const Rect r = CupPlace(place);
    // The name starts at the cup's left edge, directly below its rectangle.
    DrawEdgedTextSized(*this, r.x, r.y + r.h, GetRaceName(GetBigRace(place)), 14, kCabinetInk, kCabinetEdge);
}

void CupCabinetPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kCupCabinetCloseCommand) {
        g_ModalEndFlag = 1;
        return;
    }
    // A click on the panel itself, whose point the dispatch made the panel's own (the panel covers
    // the window).
    HoverAt(event.pos);
    const uint32_t place = HitTestCupPlace(event.pos);
    // Waits until the mouse button is up before the popup starts its own modal loop. The place was
    // worked out beforehand, from the point of the click.
    WaitForRelease(g_MainWindowId);
    if (place != kCupNone && HasOwnerWonCup(owner, place)) RunCupPopup(owner, place);
}

// ---- The popup ------------------------------------------------------------------------------------------

void CupPopup::Open(uint16_t newOwner, uint32_t newPlace) {
    if (flags & kWidgetShown) return;
    owner = newOwner;
    // An out-of-range place falls back to 0, so Paint can use the number for the race, picture and
    // win count without checking it.
    cup = newPlace < kCupPlaces ? newPlace : 0;
    CreateAtPointer(242, 246, 368, 168, 291);
    Show();
}

void CupPopup::Paint() {
    {
        // The inner block ends this hold before SaveButtonBackgrounds runs; without the braces it
        // would last until the end of the method.
        ScopedUpdateHold hold;
        DrawPicture(g_PackPictureCache, 1744, 0, 0, 4, *this, 1);
        DrawPicture(g_PackPictureCache, GetTrophyDetailPicture(kTrophyTitles + cup), 20, 64, 4, *this, 1);
        DrawEdgedTextSized(*this, 16, 16, GetRaceName(GetBigRace(cup)), 14, kCabinetInk, kCabinetEdge);
        char text[16];
        FormatString(text, "%3w", GetOwnerBigRaceWins(owner, cup));
        DrawEdgedShadowText(*this, 156, 40, text, kCabinetInk, kCabinetEdge);
    }
    SaveButtonBackgrounds(*this);
}

void CupPopup::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kCupPopupCloseCommand)
        g_ModalEndFlag = 1;
    else
        TrackMouse();
}

void RunCupCabinet(uint16_t owner) {
    CupCabinetScreen screen;
    screen.Open(owner);
    RunModal(g_MainWindowId);
    screen.Close();
}

// Called from the label panel's click handler, so this modal loop runs inside the one started by
// RunCupCabinet.
void RunCupPopup(uint16_t owner, uint32_t place) {
    CupPopup popup;
    popup.Open(owner, place);
    RunModal(g_MainWindowId);
    popup.Close();
}

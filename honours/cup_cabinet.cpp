// The cup cabinet, its label panel and the cup popup.
#include "honours/cup_cabinet.h"

#include "database/big_races.h"
#include "database/owner.h"
#include "database/race_master.h"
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

constexpr uint16_t kCabinetFlags = 0xA088;
constexpr int32_t kCabinetPicture = 463;
constexpr Rect kCabinetLabelArea{0, 0, 800, 400};
constexpr uint16_t kCabinetInk = 0x7FFF;
constexpr uint16_t kCabinetEdge = 0x0421;

// The cabinet's places are the trophy room's big-race places of slots 0-20.
Rect CupPlace(uint32_t place) { return GetTrophyPlace(kTrophyTitles + place); }

}  // namespace

uint32_t HitTestCupPlace(Point at) {
    for (uint32_t place = 0; place < kCupPlaces; ++place)
        if (PointInRect(at, CupPlace(place))) return place;
    return kCupNone;
}

bool HasOwnerWonCup(uint32_t owner, uint32_t place) {
    return place < kCupPlaces && GetOwnerBigRaceWins(owner, place) > 0;
}

// ---- The shelf ------------------------------------------------------------------------------------------

CupCabinetScreen::~CupCabinetScreen() { Close(); }

void CupCabinetScreen::Open(uint16_t newOwner) {
    if (flags & kWidgetShown) return;
    owner = newOwner;
    Create(g_MainWindowId, 240, kCabinetFlags, 0, 0, 800, 600, 0xFFFF);
    Show();
    panel = new CupCabinetPanel;
    panel->Open(owner);
}

void CupCabinetScreen::Close() {
    if (panel) {
        panel->Close();
        delete panel;
        panel = nullptr;
    }
    if (flags & kWidgetShown) Widget::Hide();
}

void CupCabinetScreen::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kCabinetPicture, 0, 0, 4, *this, 1);
    for (uint32_t place = 0; place < kCupPlaces; ++place) {
        if (!HasOwnerWonCup(owner, place)) continue;
        const Rect r = CupPlace(place);
        DrawPicture(g_PackPictureCache, GetTrophyShelfPicture(kTrophyTitles + place), r.x, r.y, 4, *this, 1);
    }
}

// ---- The label panel ------------------------------------------------------------------------------------

CupCabinetPanel::~CupCabinetPanel() {
    if (flags & kWidgetShown) Widget::Hide();
    FreeButton();
}

void CupCabinetPanel::Open(uint16_t newOwner) {
    if (flags & kWidgetShown) return;
    owner = newOwner;
    hovered = kCupNone;
    Create(g_MainWindowId, 241, kCabinetFlags, 0, 0, 800, 600, 0xFFFF);
    closeButton = new ScreenButton(3, 714, 1);
    AddChild(closeButton);
    ShowWindowSliding(*this, 1);
}

void CupCabinetPanel::Close() {
    if (flags & kWidgetShown) HideWindowSliding(*this, 0);
    FreeButton();
}

void CupCabinetPanel::FreeButton() {
    if (!closeButton) return;
    RemoveChild(closeButton);
    delete closeButton;
    closeButton = nullptr;
}

void CupCabinetPanel::ClearLabels() {
    DrawBox(kCabinetLabelArea.x, kCabinetLabelArea.y, kCabinetLabelArea.w, kCabinetLabelArea.h, 0, 0, 0);
}

void CupCabinetPanel::Paint() {
    {
        ScopedUpdateHold hold;
        ClearLabels();
    }
    if (closeButton) closeButton->Redraw();
}

void CupCabinetPanel::HoverAt(Point at) {
    const uint32_t place = HitTestCupPlace(at);
    if (place == hovered) return;
    ScopedUpdateHold hold;
    hovered = place;
    ClearLabels();
    if (place == kCupNone || !HasOwnerWonCup(owner, place)) return;
    const Rect r = CupPlace(place);
    DrawEdgedTextSized(*this, r.x, r.y + r.h, GetRaceName(GetBigRace(place)), 14, kCabinetInk, kCabinetEdge);
}

void CupCabinetPanel::OnTick(InputEvent& event) {
    HoverAt(event.pos);
    if (hovered == kCupNone) TickChildren(*this, event);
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
    WaitForRelease(g_MainWindowId);
    if (place != kCupNone && HasOwnerWonCup(owner, place)) RunCupPopup(owner, place);
}

// ---- The popup ------------------------------------------------------------------------------------------

CupPopup::~CupPopup() { Close(); }

void CupPopup::Open(uint16_t newOwner, uint32_t newPlace) {
    if (flags & kWidgetShown) return;
    owner = newOwner;
    cup = newPlace < kCupPlaces ? newPlace : 0;
    Screen* screen = g_App.FindScreen(g_MainWindowId);
    const Point at = PopupOriginAt(screen ? screen->GetClientCursorPos() : Point{0, 0});
    Create(g_MainWindowId, 242, kCabinetFlags, at.x, at.y, 246, 368, 0xFFFF);
    closeButton = honours::MakeRoundButton(kCupPopupCloseCommand, 168, 291, honours::kCloseButtonFrames);
    AddChild(closeButton);
    Show();
}

void CupPopup::Close() {
    if (flags & kWidgetShown) Widget::Hide();
    honours::DropButton(*this, closeButton);
}

void CupPopup::Paint() {
    {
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

void CupPopup::OnTick(InputEvent& event) { AnimateChildButtons(*this, event); }

int CupPopup::OnLeftButton(InputEvent& event) {
    if (Widget::OnLeftButton(event)) return 1;
    g_ModalResult = 10;
    return 0;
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

void RunCupPopup(uint16_t owner, uint32_t place) {
    CupPopup popup;
    popup.Open(owner, place);
    RunModal(g_MainWindowId);
    popup.Close();
}

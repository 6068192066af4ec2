// The shelf screens' panels and the popups at the pointer.
#include "honours/honours_windows.h"

#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "honours/plaque_detail.h"
#include "honours/round_buttons.h"

namespace honours {

namespace {
// Lays a see-through panel of labels and buttons over a shelf screen of the same size, and opens
// small popups at the pointer. A derived screen calls OpenScreen and then opens its panel; closing
// runs the other way, panel first. Hiding depends on the shown flag and freed pointers are set to
// null, so a destructor can follow an earlier Close.
constexpr uint16_t kShelfFlags = 0xA088;
}  // namespace

// ---- Shelf panel ---------------------------------------------------------------------------------------

ShelfPanel::~ShelfPanel() {
    if (flags & kWidgetShown) Widget::Hide();
    FreeButtons();
}

void ShelfPanel::OpenPanel(const Rect& labels, int32_t otherIndex, int32_t otherX) {
    labelArea_ = labels;
    hovered = kNoPlace;
    Create(g_MainWindowId, 241, kShelfFlags, 0, 0, 800, 600, 0xFFFF);
    closeButton = new ScreenButton(3, 714, 1);
    AddChild(closeButton);
    // A negative index leaves otherButton null, which Paint and FreeButtons allow for.
    if (otherIndex >= 0) {
        otherButton = new ScreenButton(otherIndex, otherX, 1);
        AddChild(otherButton);
    }
    ShowWindowSliding(*this, 1);
}

void ShelfPanel::Close() {
    if (flags & kWidgetShown) HideWindowSliding(*this, 0);
    FreeButtons();
}

void ShelfPanel::FreeButtons() {
    // Walks the addresses of the members so that each pointer can be nulled. A button leaves the
    // child list before its delete, or the panel would keep a dangling child.
    for (ScreenButton** b : {&closeButton, &otherButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void ShelfPanel::ClearLabels() { DrawBox(labelArea_.x, labelArea_.y, labelArea_.w, labelArea_.h, 0, 0, 0); }

void ShelfPanel::Paint() {
    {
        ScopedUpdateHold hold;
        ClearLabels();
    }
    if (closeButton) closeButton->Redraw();
    if (otherButton) otherButton->Redraw();
}

void ShelfPanel::OnTick(InputEvent& event) {
    // The tick's point is the pointer on the window, where the panel lies.
    HoverAt(event.pos);
    // HoverAt has to bring hovered up to date first, since this test decides whether the children
    // get the tick.
    if (hovered == kNoPlace) TickChildren(*this, event);
}

// ---- Shelf screen --------------------------------------------------------------------------------------

ShelfScreen::~ShelfScreen() { Close(); }

void ShelfScreen::OpenScreen() {
    Create(g_MainWindowId, 240, kShelfFlags, 0, 0, 800, 600, 0xFFFF);
    Show();
}

void ShelfScreen::Close() {
    // The screen owns the panel and deletes it, so the panel must come from new.
    if (panel) {
        panel->Close();
        delete panel;
        panel = nullptr;
    }
    if (flags & kWidgetShown) Widget::Hide();
}

// ---- Popup at the pointer ------------------------------------------------------------------------------

PointerPopup::~PointerPopup() { Close(); }

void PointerPopup::CreateAtPointer(uint16_t number, int32_t w, int32_t h, int32_t closeX, int32_t closeY) {
    Screen* screen = g_App.FindScreen(g_MainWindowId);
    const Point at = PopupOriginAt(screen ? screen->GetClientCursorPos() : Point{0, 0});
    Create(g_MainWindowId, number, kShelfFlags, at.x, at.y, w, h, 0xFFFF);
    closeButton = MakeRoundButton(kRoundCloseCommand, closeX, closeY, kCloseButtonFrames);
    AddChild(closeButton);
}

void PointerPopup::Close() {
    if (flags & kWidgetShown) Widget::Hide();
    DropButton(*this, closeButton);
    DropButton(*this, movieButton);
}

int PointerPopup::OnLeftButton(InputEvent& event) {
    // A click the base class handles returns here, before the modal result is set.
    if (Widget::OnLeftButton(event)) return 1;
    g_ModalResult = 10;
    return 0;
}

}  // namespace honours

// The title screen, its buttons and the title loop, and the start of a new or loaded game.
#include "game/title_menu.h"

#include "customrace/custom_race_mode.h"
#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/storage/stable_reservation_slots.h"
#include "database/entities/stallion.h"
#include "database/storage/versus_state.h"
#include "editors/data_edit_menu.h"
#include "editors/stallion_editor.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "game/main_loop.h"
#include "game/new_game_setup.h"
#include "game/save_slots.h"
#include "gamekit/base_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "honours/stallion_comments.h"
#include "media/movie.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "season/sire_line_placement.h"
#include "versus/owner_versus_mode.h"

namespace {

// Runs the program between games: the title loop draws the backdrop, runs the menu modally and
// starts the chosen mode, then returns to the title until exit is chosen. A click that a
// TitleButton accepts on its own pixels reaches TitleMenu::OnNotify, which turns the button's id
// into the modal result. New and loaded games meet in StartGame, which prepares the session and
// then enters the main loop. This table, the button ids and TitleChoice share one order and must
// change together.
const TitleButtonLook kLooks[kTitleButtonCount] = {
    {128, 376, {5806, 5799, 5792}},   // new game
    {320, 376, {5807, 5800, 5793}},   // load
    {512, 376, {5808, 5801, 5794}},   // exit
    {224, 432, {5809, 5802, 5795}},   // custom-race mode
    {416, 432, {5810, 5803, 5796}},   // owner-versus mode
    {224, 488, {5811, 5804, 5797}},   // stallion editor
    {416, 488, {5812, 5805, 5798}},   // name editor
};

constexpr int kOpeningMovie = 0;
constexpr uint32_t kLoadSpeaker = 962;
constexpr uint16_t kTitleMenuFlags = kWidgetNoRaise;
constexpr uint16_t kTitleButtonFlags = kWidgetNoRaise | WidgetModeFlags(4);
// Edited stallions, retired ones included.
constexpr uint32_t kFindEditedStallions = (1u << 22) | (1u << 23);

// The title background with every button in its normal state, straight onto the base window, so
// the screen looks the same before the menu takes over and after it goes.
void DrawTitleBackdrop() {
    // Redrawing is held until the background and all buttons are drawn, so they appear together.
    g_MainWindow.HoldRedraw(1);
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], kTitlePictureKey, 0, 0, 0, g_MainWindow);
    for (const TitleButtonLook& look : kLooks)
        DrawPicture(g_PackPictureCache, look.pictures[TitleButton::kNormal], look.x, look.y, 4, g_MainWindow, 1);
    g_MainWindow.HoldRedraw(0);
}

void ShowClosingPicture() {
    g_Display.HoldUpdates(0);
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], kClosingPictureKey, 0, 0, 0, g_MainWindow);
    g_Display.HoldUpdates(1);
    WaitTenFoldOrInput(2, g_MainWindowId);
}

// Returns only when the main loop does; the title loop then shows the base window hidden here
// again.
void StartGame() {
    HideBaseWindow();
    StartGameSession();
    RunMainLoop();
}

}  // namespace

// An index outside 0 to 6, such as -1 or 7, gives the look of the first button instead of reading
// outside the table.
const TitleButtonLook& GetTitleButtonLook(int index) { return kLooks[index >= 0 && index < kTitleButtonCount ? index : 0]; }

// ---- TitleButton ------------------------------------------------------------------------------------

TitleButton::TitleButton(WindowId screen, int buttonIndex)
    : Widget(screen, static_cast<uint16_t>(kFirstTitleButtonId + buttonIndex), kTitleButtonFlags,
             GetTitleButtonLook(buttonIndex).x, GetTitleButtonLook(buttonIndex).y, kTitleButtonWidth,
             kTitleButtonHeight, 0),
      index(buttonIndex) {}

// Takes a point in the button's own coordinates and treats pixel value 0 as see-through. The point
// must lie inside both the widget and its image before the pixel is read, because OnTick also
// passes points left of or above the button as negative numbers. Without an image the answer is
// false.
bool TitleButton::IsOpaqueAt(int32_t x, int32_t y) const {
    const DisplayRegion& r = region;
    if (!r.pixels || x < 0 || y < 0 || x >= sharedGeom.w || y >= sharedGeom.h || x >= r.imageW || y >= r.imageH)
        return false;
    return *ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, x, y) != 0;
}

void TitleButton::OnTick(InputEvent&) {
    Screen* screen = GetScreen();
    // A pressed button keeps its state, so moving the cursor cannot replace the pressed picture.
    if (!screen || state == kPressed) return;
    Point cursor = screen->GetClientCursorPos();
    Rect abs = GetWindowRect();
    // Screen coordinates become button coordinates: a cursor at (140, 380) over the button at
    // (128, 376) tests the point (12, 4).
    int next = IsOpaqueAt(cursor.x - abs.x, cursor.y - abs.y) ? kHover : kNormal;
    if (next == state) return;
    state = next;
    Redraw();
}

void TitleButton::Paint() {
    // The image also answers IsOpaqueAt, so pixels of the former state must go before the new
    // picture is drawn.
    Clear();
    DrawPicture(g_PackPictureCache, GetTitleButtonLook(index).pictures[state], 0, 0, 0, *this, 1);
}

int TitleButton::OnLeftButton(InputEvent& event) {
    if (!Widget::OnLeftButton(event)) return 0;
    // The base handling left the point in the button's own coordinates.
    if (!IsOpaqueAt(event.pos.x, event.pos.y)) {
        // The click is refused, so the point goes back to the parent's coordinates for whoever
        // handles it next: (2, 1) in the button at (128, 376) becomes (130, 377).
        event.pos = AddPoints(event.pos, place);
        return 0;
    }
    state = kPressed;
    PlaySoundEffect(kClickSound, 0);
    // The redraw comes before the wait so that the pressed picture is seen for those frames. The
    // state is not set back, since each Show makes new buttons.
    Redraw();
    WaitFrames(kTitlePressFrames);
    return 1;
}

// ---- TitleMenu --------------------------------------------------------------------------------------

TitleMenu::~TitleMenu() {
    // Covers a menu destroyed while still shown. After a Hide the call below finds only null
    // pointers and does nothing.
    if (flags & kWidgetShown) Hide();
    DeleteButtons();
}

void TitleMenu::Show() {
    Create(g_MainWindowId, kTitleMenuId, kTitleMenuFlags, 0, 0, 800, 600, 0);
    // Removes buttons left from an earlier Show, whose pointers the loop would otherwise
    // overwrite.
    DeleteButtons();
    for (int i = 0; i < kTitleButtonCount; ++i) {
        buttons[i] = new TitleButton(screenId, i);
        AddChild(buttons[i]);
    }
    Widget::Show();
}

void TitleMenu::Hide() {
    Widget::Hide();
    DeleteButtons();
}

void TitleMenu::DeleteButtons() {
    for (TitleButton*& b : buttons) {
        if (!b) continue;
        // A button leaves the child list and gives back its display region before it is deleted,
        // so neither is left referring to freed memory. The null pointer afterwards makes a second
        // call harmless.
        RemoveChild(b);
        g_Display.ReleaseRegion(&b->region);
        delete b;
        b = nullptr;
    }
}

void TitleMenu::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // Clears bits 12 to 15 before the comparison with the ids: 0x10F3 becomes 0xF3, which is 243,
    // and gives result 2, the exit button.
    uint32_t code = event.code & ~0xF000u;
    if (code >= kFirstTitleButtonId && code < kFirstTitleButtonId + kTitleButtonCount)
        g_ModalResult = static_cast<int32_t>(code - kFirstTitleButtonId);
}

void TitleMenu::OnTick(InputEvent& event) {
    for (HitRegion* c = firstChild; c; c = c->next) {
        if (Widget* w = c->AsWidget()) w->OnTick(event);
    }
}

void TitleMenu::Paint() { DrawPictureByKey(g_KeyedArchives[kTitleArchive], kTitlePictureKey, 0, 0, 0, *this); }

// ---- The title loop ---------------------------------------------------------------------------------

int RunTitleMenu() {
    TitleMenu menu;
    menu.Show();
    int32_t result = RunModal(g_MainWindowId);
    menu.Hide();
    return result;
}

void RunTitleLoop() {
    SetSoundOn(1);
    SetMusicOn(1);
    PlayMovie(kOpeningMovie, 0, 1, nullptr);
    LoadWorkingPeopleDatabase();
    for (;;) {
        // Done on each pass because several choices hide the base window before they run.
        ShowBaseWindow();
        DrawTitleBackdrop();
        switch (RunTitleMenu()) {
        case kTitleNewGame:
            // A failed load of the data or a cancelled setup gives 0 and leads back to the title.
            if (StartNewGame()) StartGame();
            break;
        case kTitleLoad:
            if (AskLoadSlot(kLoadSpeaker) == 0) {
                // The loaded week's weekly turn has already run.
                SetTurnFlag(1);
                StartGame();
            }
            break;
        case kTitleExit:
            ShowClosingPicture();
            return;
        case kTitleCustomRace:
            HideBaseWindow();
            RunCustomRaceMode();
            break;
        case kTitleOwnerVersus:
            // Raised only around the call, so modes chosen later find it at 0.
            g_OwnerVersusMode = 1;
            RunOwnerVersusMode();
            g_OwnerVersusMode = 0;
            break;
        case kTitleStallionEditor:
            HideBaseWindow();
            EditStallionsMode();
            break;
        case kTitleNameEditor:
            HideBaseWindow();
            RunDataEditMenu();
            break;
        default:
            break;
        }
    }
}

// ---- Starting a game --------------------------------------------------------------------------------

int StartNewGame() {
    // The reader has told the player why the data could not be loaded; no game may run on
    // whatever the tables still hold.
    if (!LoadStartData(kWorkingDataSet)) return 0;
    return SetUpNewGame() ? 1 : 0;
}

int SetUpNewGame() {
    // The resets come before the setup screens, and a cancelled setup does not undo them.
    // StartNewGame loads the start data again on the next try.
    g_RanchPictureMemo.Clear();
    ClearOwner(kPlayerOwner);
    ClearOwner(kPartnerOwner);
    ClearRanch(kRanchPlayer);
    ClearRaceRights();
    if (!g_NewGameSetup()) return 0;
    uint16_t edited[kStallionNone + 1];
    // Acts only when exactly one edited stallion is found, so edited[0] is that one. With none or
    // several, nothing is placed and the setup still succeeds.
    if (FindStallions(kFindEditedStallions, nullptr, edited) == 1) {
        PlaceInSireLine(GetStallionRegistryId(edited[0]), 1);
        SelectComments();
    }
    return 1;
}

// Every way into a game passes here once its tables are in place: a new game, a load from the
// title and a load from the system menu. It resets weekly state that could otherwise remain from
// the game played before.
void StartGameSession() {
    CountPlannedRunners();
    ClearStableReservations();
    SetAllOwnersWeeklyFlag(1);
    ClearSireLineShares();
    EventManager::ownerTalkThisWeek = 0;
    EventManager::InitGroupLists();
}

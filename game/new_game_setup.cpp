// The new-game setup: its steps in order, the owner profile sheet and the profile pages.
#include "game/new_game_setup.h"

#include "database/entities/player_params.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "game/crown_names.h"
#include "game/edited_data_choices.h"
#include "game/face_choice.h"
#include "game/owner_profile_entries.h"
#include "game/player_ranch_setup.h"
#include "game/secretary_choice.h"
#include "game/silks_editor.h"
#include "gamekit/base_window.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

// Runs the conversation that starts a new game, draws the owner profile sheet and handles clicks
// on it. The setup resets the game state, lets the player fill the profile entry by entry while
// the sheet shows each result, and goes on to silks, secretary and ranch only once the profile is
// accepted. The sheet's itemFlags decide which entries are painted, and its clickable flag
// separates guided entry from free correction. The sheet reports its outcome through the modal
// globals: g_ModalResult for accepting, g_ModalEndFlag for cancelling.
NewGameSetupFunction g_NewGameSetup = RunNewGameSetup;

namespace {

constexpr uint32_t kPlayer = kOwnerPlayer;
constexpr int32_t kBackdropKey = 16;
constexpr int kSetupMusic = 5;
constexpr int32_t kSheetPicture = 1839;
constexpr int32_t kMarkPicture = 742;
constexpr uint16_t kSheetText = 0x0421;
constexpr uint16_t kHoverFrame = 0x6800;
// The crown-name buffers hold 12 bytes and the terminator.
constexpr size_t kCrownNameBytes = 13;

struct ItemLook {
    Rect rect;
    const char* label;
};
// The rows are indexed by ProfileItem, so their order must follow that enum. Rectangles are in the
// sheet's own coordinates and serve both the hit test and the hover frame. The label is put into
// the guide's correction message; accept and cancel return before that message, so theirs are
// never shown.
const ItemLook kItems[kProfileItemCount] = {
    {{384, 17, 120, 120}, "顔グラフィック"},
    {{16, 69, 356, 56}, "氏名"},
    {{16, 49, 356, 19}, "姓名の読み方"},
    {{16, 126, 120, 22}, "誕生日"},
    {{138, 126, 93, 22}, "性別"},
    {{232, 126, 140, 22}, "本拠地"},
    {{16, 149, 492, 47}, "冠名"},
    {{412, 204, 48, 24}, ""},
    {{461, 204, 47, 24}, ""},
};

// The messages of the guide's conversation around the profile sheet.
constexpr uint32_t kMessageFirstWords = 7000;   // 7000-7002 in turn
constexpr uint32_t kFirstWordsCount = 3;
constexpr uint32_t kMessageBeforeFinalQuestion = 7051;
constexpr uint32_t kMessageSheetCorrectable = 7052;
constexpr uint32_t kMessageAcceptProfile = 7053;
constexpr uint32_t kMessageCancelProfile = 7054;
constexpr uint32_t kMessageCorrectItem = 7055;
constexpr uint32_t kMessageProfileAccepted = 7056;

uint32_t Guide() { return SpecialSpeaker(0); }

// The mark's x for a crown name's position use 1-3; -1 for none.
int32_t CrownPositionX(uint32_t use) {
    switch (use) {
    case 1: return 194;
    case 2: return 226;
    case 3: return 266;
    default: return -1;
    }
}

// The marks do not run left to right with the mode: 1 is at 326, 2 at 391 and 0 at 454. Any other
// mode gives -1, which Paint's mark helper takes as "draw nothing".
int32_t CrownModeX(uint32_t mode) {
    switch (mode) {
    case 0: return 454;
    case 1: return 326;
    case 2: return 391;
    default: return -1;
    }
}

}  // namespace

// ---- The setup ------------------------------------------------------------------------------------------

int RunNewGameSetup() {
    ResetGameState();
    ClearPlayerCrownNames();
    // Created names 0 and 1 are the player's crown names and are filled only while empty: whatever
    // the working files left there must not stand in for the names typed below.
    ClearCreatedName(0);
    ClearCreatedName(1);
    {
        // The hold lasts only for this block, so it is released before the conversation begins.
        ScopedUpdateHold hold;
        DrawPictureByKey(g_KeyedArchives[kTitleArchive], kBackdropKey, 0, 0, 0, g_MainWindow);
    }
    // Both ways out of this function set the override back to 0; a new early return must do the
    // same.
    SetSecretaryPictureOverride(1);
    QueueMusic(kSetupMusic, 1, 0);
    char firstCrownName[kCrownNameBytes] = {};
    char secondCrownName[kCrownNameBytes] = {};
    // The sheet below is given pointers to these same two arrays, so a name written into them
    // shows at the sheet's next paint without being passed on.
    SetCrownNameBuffers(firstCrownName, secondCrownName);

    Dialogue& d = GetDialogue();
    d.Open(Guide());
    for (uint32_t i = 0; i < kFirstWordsCount; ++i) d.Say(Guide(), kMessageFirstWords + i);
    int accepted = 0;
    {
        // The sheet lives only in this block. It is gone before the later steps run and before the
        // two name buffers it points to.
        OwnerProfileSheet sheet;
        sheet.SetCrownNameTexts(firstCrownName, secondCrownName);
        sheet.Show();
        accepted = RunOwnerProfilePages(sheet);
        sheet.Hide();
    }
    d.Close();
    // A cancelled profile skips all the later steps. The buffers are detached here too, because
    // they are locals of this call.
    if (!accepted) {
        SetCrownNameBuffers(nullptr, nullptr);
        SetSecretaryPictureOverride(0);
        return 0;
    }
    GetCrownNameSlot(kPlayer, 0, firstCrownName);
    GetCrownNameSlot(kPlayer, 1, secondCrownName);
    // The buffers end with this call; a later crown-name step must not write into them.
    SetCrownNameBuffers(nullptr, nullptr);
    d.Say(Guide(), kMessageProfileAccepted);
    RunSilksEditor(kPlayer, 1);
    ChooseEditedStallions();
    AskEditedNameUse();
    ChooseSecretary();
    ChooseRegisteredName();
    SetUpPlayerRanch();
    PlaceEditedStallion();
    d.Close();
    StopMusic(10);
    SetSecretaryPictureOverride(0);
    return 1;
}

// Each entry is followed by AddItems with its own bits, so the sheet fills up as the player
// answers. The order matters for the names, where the second step can lead back to the first.
int RunOwnerProfilePages(OwnerProfileSheet& sheet) {
    Dialogue& d = GetDialogue();
    ChooseOwnerFace();
    sheet.AddItems(kProfileFace);
    d.Open(Guide());
    EnterOwnerFamilyName();
    sheet.AddItems(kProfileFamilyName);
    EnterOwnerGivenName();
    // The given name may have sent the player back to the family name.
    sheet.AddItems(kProfileFamilyName | kProfileGivenName);
    EnterOwnerReading();
    sheet.AddItems(kProfileReading);
    ChooseOwnerBirthday(0);
    sheet.AddItems(kProfileBirthMonth | kProfileBirthDay);
    d.Open(Guide());
    ChooseOwnerSex();
    sheet.AddItems(kProfileSex);
    ChooseHomeRegion();
    sheet.AddItems(kProfileHomeRegion);
    ChooseCrownNames();
    sheet.AddItems(kProfileCrownNames);

    d.Say(Guide(), kMessageBeforeFinalQuestion);
    // Accepting here returns at once, and the sheet never becomes clickable.
    if (d.Ask(Guide(), kMessageAcceptProfile)) {
        d.Close();
        return 1;
    }
    // Set only after the last guided entry. Until then the sheet ignores left clicks, and a right
    // click does not offer to cancel.
    sheet.clickable = 1;
    d.Say(Guide(), kMessageSheetCorrectable);
    d.Close();
    // Accepting from the sheet ends the run with a result, cancelling with the end flag.
    return RunModal(g_MainWindowId) != -1 ? 1 : 0;
}

// ---- The sheet ------------------------------------------------------------------------------------------

Rect ProfileItemRect(int32_t item) {
    if (item < 0 || item >= kProfileItemCount) return Rect{0, 0, 0, 0};
    return kItems[item].rect;
}

// Returns the first match in table order. For example, (150, 130) lies outside items 0 to 3 and
// inside the rectangle that starts at (138, 126), so the result is 4, the sex entry.
int32_t ProfileItemAt(Point at) {
    for (int32_t i = 0; i < kProfileItemCount; ++i)
        if (RectContainsPoint(kItems[i].rect, at)) return i;
    return -1;
}

OwnerProfileSheet::~OwnerProfileSheet() {
    if (flags & kWidgetShown) Hide();
}

// Only the pointers are kept, so the caller's texts must outlive the sheet's last paint. Null is
// replaced, so Paint always has a text to pass on.
void OwnerProfileSheet::SetCrownNameTexts(const char* first, const char* second) {
    firstCrownName = first ? first : "";
    secondCrownName = second ? second : "";
}

void OwnerProfileSheet::Show() {
    // A second call while the sheet is shown must not reach the resets below, or the entries
    // filled so far would vanish from it.
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, 240, 0xA088, kProfileSheetX, kProfileSheetY, kProfileSheetWidth, kProfileSheetHeight,
           0xFFFF);
    itemFlags = 0;
    clickable = 0;
    hoveredItem = kNoProfileItem;
    Widget::Show();
}

void OwnerProfileSheet::AddItems(uint16_t items) {
    // Bits are only ever added. Passing one that is already set still repaints, which is how a
    // family name changed during the given-name step reaches the screen.
    itemFlags = static_cast<uint16_t>(itemFlags | items);
    Redraw();
}

// Draws the empty form first and then the parts whose bits are set, reading most values afresh
// from the player's data. A changed entry therefore needs no more than a redraw.
void OwnerProfileSheet::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kSheetPicture, 0, 0, 0, *this, 1);
    SetTextColor(4, kSheetText, 0);
    auto mark = [this](int32_t x, int32_t y) {
        if (x >= 0) DrawPicture(g_PackPictureCache, kMarkPicture, x, y, 4, *this, 1);
    };
    if (itemFlags & kProfileFace) {
        DrawBox(384, 17, 120, 120, 0, 0, 0x7FFF);
        DrawPortraitScaled(*this, 384, 17, 120, 120, static_cast<int32_t>(GetOwnerFace(kPlayer)), kRasterCopyNonZero);
    }
    SelectFont(4);
    if (itemFlags & kProfileFamilyName) DrawTextAt(76, 82, GetOwnerFamilyName(kPlayer), 8);
    if (itemFlags & kProfileGivenName) DrawTextAt(236, 82, GetOwnerGivenName(kPlayer), 8);
    SelectFont(2);
    if (itemFlags & kProfileReading) DrawTextAt(76, 54, GetOwnerReading(kPlayer), 32);
    SelectDefaultFont();
    // Month and day are stored from 0, so a stored 0 is printed as 1.
    if (itemFlags & kProfileBirthMonth) PrintAt(64, 130, "%y", GetPlayerBirthMonth() + 1);
    if (itemFlags & kProfileBirthDay) PrintAt(96, 130, "%y", GetPlayerBirthDay() + 1);
    if (itemFlags & kProfileSex) mark(IsOwnerFemale(kPlayer) ? 198 : 166, 130);
    if (itemFlags & kProfileHomeRegion) mark(GetOwnerAffiliation(kPlayer) == 0 ? 274 : 324, 130);
    // All five crown-name bits are set together, so the count decides what appears. With one name
    // only the first name and its place are drawn; the second name, its place and the mode need a
    // count of exactly 2.
    const uint32_t crownNames = GetOwnerCrownNameCount(kPlayer);
    if (crownNames >= 1) {
        if (itemFlags & kProfileFirstCrownName) DrawTextAt(76, 154, firstCrownName, kCrownNameBytes - 1);
        if (itemFlags & kProfileFirstCrownPlace) mark(CrownPositionX(GetOwnerCrownNameUse(kPlayer, 0)), 146);
    }
    if (crownNames == 2) {
        if (itemFlags & kProfileSecondCrownName) DrawTextAt(76, 178, secondCrownName, kCrownNameBytes - 1);
        if (itemFlags & kProfileSecondCrownPlace) mark(CrownPositionX(GetOwnerCrownNameUse(kPlayer, 1)), 170);
        if (itemFlags & kProfileCrownMode) mark(CrownModeX(GetOwnerCrownNameMode(kPlayer)), 168);
    }
}

// Paints the whole sheet again to wipe the previous frame, then draws three nested boxes, the
// largest first. For the sex entry {138, 126, 93, 22} the outermost box is {136, 124, 97, 26} and
// the innermost is the entry's own rectangle.
void OwnerProfileSheet::DrawHoverFrame(int32_t item) {
    const Rect r = ProfileItemRect(item);
    ScopedUpdateHold hold;
    HoldRedraw(1);
    Paint();
    for (int32_t out = 2; out >= 0; --out)
        DrawBox(r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out, 1, kRasterCopyNonZero, kHoverFrame);
    // The redraw hold is lifted before the repaint is requested, so the form and its frame are
    // asked for as one full-sheet update.
    HoldRedraw(0);
    RepaintRect(Rect{0, 0, kProfileSheetWidth, kProfileSheetHeight});
}

void OwnerProfileSheet::OnTick(InputEvent&) {
    Screen* screen = GetScreen();
    if (!screen) return;
    const Point cursor = screen->GetClientCursorPos();
    const Rect me = GetWindowRect();
    // Turns the cursor position into sheet coordinates. With the sheet's corner at (12, 20), a
    // cursor at (162, 150) becomes (150, 130).
    const int32_t item = ProfileItemAt(Point{cursor.x - me.x, cursor.y - me.y});
    // Off the items nothing changes: the last frame stays.
    if (item < 0) return;
    hoveredItem = static_cast<uint16_t>(item);
    DrawHoverFrame(item);
}

void OwnerProfileSheet::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton || !clickable) return;
    // A click on the sheet itself comes with the point in the sheet's own coordinates.
    OnItemClick(event.pos);
}

int OwnerProfileSheet::OnRightButton(InputEvent& event) {
    // Only the sheet's own run can be cancelled: while the entries run, the end flag would end
    // whatever dialogue is waiting instead.
    if (clickable && GetDialogue().Ask(Guide(), kMessageCancelProfile)) g_ModalEndFlag = 1;
    // Done whatever the answer was, and also when no question was asked.
    event.code = 0xFFFF;
    return 1;
}

void OwnerProfileSheet::OnItemClick(Point at) {
    // The item is settled from the click point before waiting for the release, so moving the mouse
    // with the button down does not change the choice.
    const int32_t item = ProfileItemAt(at);
    WaitForRelease(screenId);
    if (item < 0) return;
    Dialogue& d = GetDialogue();
    d.Open(Guide());
    if (item == kProfileItemAccept) {
        const bool yes = d.Ask(Guide(), kMessageAcceptProfile);
        d.Close();
        // A result other than -1 makes RunOwnerProfilePages return 1. On "no" nothing is set and
        // the sheet goes on running.
        if (yes) g_ModalResult = 0;
        return;
    }
    if (item == kProfileItemCancel) {
        const bool yes = d.Ask(Guide(), kMessageCancelProfile);
        d.Close();
        // Ends the modal run without a result, which RunOwnerProfilePages turns into 0.
        if (yes) g_ModalEndFlag = 1;
        return;
    }
    // Only items 0 to 6 get this far, since accept and cancel have returned above.
    d.Say(Guide(), kMessageCorrectItem, kItems[item].label);
    switch (item) {
    case kProfileItemFace: ChooseOwnerFace(); break;
    // One rectangle covers both names, so both are asked again, in the same order as in the guided
    // entry.
    case kProfileItemName:
        EnterOwnerFamilyName();
        EnterOwnerGivenName();
        break;
    case kProfileItemReading: EnterOwnerReading(); break;
    case kProfileItemBirthday: ChooseOwnerBirthday(1); break;
    case kProfileItemSex: ChooseOwnerSex(); break;
    case kProfileItemHomeRegion: ChooseHomeRegion(); break;
    // Only the crown names are left for this case; an item added to the enum before accept needs a
    // case of its own.
    default: ChooseCrownNames(); break;
    }
    d.Close();
    // The bits are all set by now, so a plain redraw is enough to show the corrected value.
    Redraw();
}

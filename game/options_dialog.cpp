// The options dialog over its dimmed backdrop.
#include "game/options_dialog.h"

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "game/explanations.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/text_input_dialog.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// Shows eight settings as rows of cells and applies a click to the game state at once. A click is
// matched to a cell index, CellMeaning turns the index into a row and a value, and SetOption
// writes that value. The dialog keeps two copies of the settings: working drives the markers, and
// opening is what cancel or a right click writes back. Keeping therefore only has to end the modal
// run.
constexpr int32_t kFacePicture = 1736;
constexpr int32_t kMarkerPicture = 743;
constexpr uint16_t kDialogNumber = 2002;
constexpr uint16_t kDim = 0x0842;
constexpr int32_t kWidth = 440;
constexpr int32_t kHeight = 356;
// The upper part that a click repaints: the cells, not the buttons.
constexpr int32_t kCellsHeight = 280;

// The full-screen panel that dims the screen behind the dialog.
class DimmedBackdrop : public Widget {
public:
    void Paint() override { DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, kDim); }
};

// The row of a cell index, and the value it stands for.
void CellMeaning(int32_t index, int32_t* row, uint32_t* value) {
    // Indexes 0-9 are pairs for the five switches, even for on and odd for off; 10-12, 13-16 and
    // 17-20 are the values of rows 5, 6 and 7. So 7 means row 3 off, and 15 means row 6 with value
    // 2. The index is not checked and must be 0-20.
    if (index < 10) {
        *row = index / 2;
        *value = index % 2 == 0 ? 1 : 0;
    } else if (index < 13) {
        *row = 5;
        *value = static_cast<uint32_t>(index - 10);
    } else if (index < 17) {
        *row = 6;
        *value = static_cast<uint32_t>(index - 13);
    } else {
        *row = 7;
        *value = static_cast<uint32_t>(index - 17);
    }
}

// Shared by the hit test and the markers, which keeps the two aligned. Rows are 32 apart, except
// for a step of 52 before row 6.
const int32_t kRowY[8] = {16, 48, 80, 112, 144, 176, 228, 260};

// The row numbers must match the order in ReadOptionValues, because RestoreOptions feeds those
// values back through here.
void SetOption(int32_t row, uint32_t value) {
    switch (row) {
        case 0: SetMusicOn(value); break;
        case 1: SetSoundOn(value); break;
        case 2: SetAnimationOn(value); break;
        case 3: SetBigRacePreviewOn(value); break;
        case 4: SetMonthAccountsOn(value); break;
        case 5: SetRaceCommentOption(value); break;
        case 6: SetRaceWatchOptionA(value); break;
        default: SetRaceWatchOptionB(value); break;
    }
}

void QueueSeasonMusic() { QueueMusic(static_cast<int>(GetCurrentSeason()), 1, 0); }

}  // namespace

// The switches are brought to exactly 0 or 1; the last three rows keep their number, which also
// serves as the column.
OptionValues ReadOptionValues() {
    OptionValues v;
    v.values[0] = IsMusicOn() ? 1 : 0;
    v.values[1] = IsSoundOn() ? 1 : 0;
    v.values[2] = IsAnimationOn() ? 1 : 0;
    v.values[3] = IsBigRacePreviewOn() ? 1 : 0;
    v.values[4] = IsMonthAccountsOn() ? 1 : 0;
    v.values[5] = GetRaceCommentOption();
    v.values[6] = GetRaceWatchOptionA();
    v.values[7] = GetRaceWatchOptionB();
    return v;
}

Rect OptionCellRect(int32_t index) {
    int32_t row = 0;
    uint32_t value = 0;
    CellMeaning(index, &row, &value);
    // Switches: "on" in the first column, "off" in the second.
    const int32_t column = row < 5 ? (value ? 0 : 1) : static_cast<int32_t>(value);
    // Index 7 (row 3, off) gives {192, 112, 68, 16}; index 15 (row 6, value 2) gives {272, 228,
    // 68, 16}.
    return Rect{112 + 80 * column, kRowY[row], 68, 16};
}

OptionsDialog::~OptionsDialog() {
    if (flags & kWidgetShown) Hide();
    DeleteButtons();
}

// Each button is detached before it is deleted, so the dialog keeps no child that is gone.
// Clearing the pointer lets Hide and the destructor both call this.
void OptionsDialog::DeleteButtons() {
    for (SpriteButton** b : {&keepButton, &cancelButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void OptionsDialog::Show() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kDialogNumber, 0xA088, 180, 164, kWidth, kHeight, 0xFFFF);
    keepButton = new SpriteButton(static_cast<uint16_t>(kOptionKeepCommand), Rect{280, 279, 64, 64}, Rect{0, 0, 64, 64},
                                  0xFFFF, 1, kInputOkFrames, 4258, kButtonHoverByImage);
    cancelButton = new SpriteButton(static_cast<uint16_t>(kOptionCancelCommand), Rect{360, 279, 64, 64},
                                    Rect{0, 0, 64, 64}, 0xFFFF, 1, kInputCancelFrames, 4269, kButtonHoverByImage);
    AddChild(keepButton);
    AddChild(cancelButton);
    // Both copies are taken before the dialog is shown, since its painting reads working.
    opening = ReadOptionValues();
    working = opening;
    Widget::Show();
}

void OptionsDialog::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    DeleteButtons();
}

void OptionsDialog::DrawFace() {
    DrawPicture(g_PackPictureCache, kFacePicture, 0, 0, 0, *this, 1);
    for (int32_t row = 0; row < 8; ++row) {
        const uint32_t v = working.values[row];
        // Gives the same left edges as OptionCellRect: 112 for on, 192 for off, and 272 for a
        // value of 2.
        const int32_t x = row < 5 ? (v ? 112 : 192) : 112 + 80 * static_cast<int32_t>(v);
        DrawPicture(g_PackPictureCache, kMarkerPicture, x, kRowY[row], 4, *this, 1);
    }
}

void OptionsDialog::Paint() {
    ScopedUpdateHold hold;
    DrawFace();
    // Must come between the face and the buttons, so that the saved backgrounds hold the face
    // without a button on it.
    SaveButtonBackgrounds(*this);
    if (keepButton) keepButton->Redraw();
    if (cancelButton) cancelButton->Redraw();
}

void OptionsDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kOptionKeepCommand) {
        g_ModalEndFlag = 1;
    } else if (event.code == kOptionCancelCommand) {
        RestoreOptions();
        g_ModalEndFlag = 1;
    } else {
        // A click on the dialog itself comes with the point in the dialog's own coordinates.
        OnItemClick(event.pos);
        TrackMouse();
    }
}

// A right click counts as cancel, so the settings are restored before the run ends.
int OptionsDialog::OnRightButton(InputEvent& event) {
    RestoreOptions();
    g_ModalEndFlag = 1;
    event.code = 0xFFFF;
    return 1;
}

void OptionsDialog::OnItemClick(Point at) {
    int32_t index = -1;
    for (int32_t i = 0; i < kOptionCellCount && index < 0; ++i) {
        const Rect r = OptionCellRect(i);
        // Right and bottom edges are outside the cell. The first column covers x 112 to 179, and a
        // click in the gap from 180 to 191 changes nothing.
        if (at.x >= r.x && at.x < r.x + r.w && at.y >= r.y && at.y < r.y + r.h) index = i;
    }
    if (index < 0) return;
    int32_t row = 0;
    uint32_t value = 0;
    CellMeaning(index, &row, &value);
    SetOption(row, value);
    // Cell 0 is "on" in the music row, so the season's music is queued right away.
    if (index == 0) QueueSeasonMusic();
    working.values[row] = value;
    // Only the cells are repainted; the view goes back to the whole dialog after.
    view = Rect{0, 0, kWidth, kCellsHeight};
    {
        ScopedUpdateHold hold;
        DrawFace();
    }
    // Asked after the setting is written: the click that turns sound on is heard, the one that
    // turns it off is silent.
    if (IsSoundOn()) PlaySoundEffect(kClickSound, 0);
    view = Rect{0, 0, kWidth, kHeight};
}

// Music is handled apart from the other rows because playback must follow the setting. If it was
// on, the season's music is queued only when none is playing, so a running track is not restarted;
// if it was off, playback stops.
void OptionsDialog::RestoreOptions() {
    SetMusicOn(opening.values[0]);
    if (opening.values[0]) {
        if (!IsCdPlaying()) QueueSeasonMusic();
    } else {
        StopMusic(0);
    }
    for (int32_t row = 1; row < 8; ++row) SetOption(row, opening.values[row]);
}

void RunOptionsDialog() {
    ExplainFeature05();
    DimmedBackdrop backdrop;
    backdrop.Create(g_MainWindowId, kDialogNumber - 1, 0x80A8, 0, 0, 800, 600, 0xFFFF);
    backdrop.blendColour = kDim;
    backdrop.blendLevel = 0;
    backdrop.Show();
    {
        // The inner block destroys the dialog while the backdrop is still up, so the dimming goes
        // last.
        OptionsDialog dialog;
        dialog.Show();
        RunModal(g_MainWindowId);
        dialog.Hide();
    }
    backdrop.Hide();
}

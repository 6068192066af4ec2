// The dialog of add by conditions.
#include "customrace/race_condition_dialog.h"

#include "framework/app.h"
#include "framework/display.h"
#include "framework/modal_flags.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kDialogWindowId = 3850;
constexpr int32_t kDialogBackground = 88;
constexpr uint16_t kDialogInk = 0x0421;
constexpr uint16_t kChoiceFill = 0x5AD6, kChosenFill = 0x0CD2, kChosenInk = 0x7FFF;
// The framed panel the filters' names and buttons stand on, over the scene.
constexpr Rect kDialogPanel{232, 152, 496, 336};

// The choice buttons: the filter each belongs to, its value, its caption and place.
struct ChoiceLook {
    // Row index, used both into the dialog's values and into kFilterNames; the buttons of row f
    // have their top at 176 + 56 * f.
    int32_t filter;
    int32_t value;
    const char* caption;
    Rect rect;
};
// Order matters: entry i becomes the button with code kFirstChoice + i, and OnNotify turns the
// code back into i. Entry 7, filter 3 with value 0, is thus code 9.
const ChoiceLook kChoices[10] = {
    {0, 0, "Ｇ１勝ち馬", {352, 176, 112, 32}}, {0, 1, "すべて", {472, 176, 112, 32}},
    {1, 0, "外国産馬以外", {352, 232, 112, 32}}, {1, 1, "すべて", {472, 232, 112, 32}},
    {2, 0, "４歳以上", {352, 288, 112, 32}}, {2, 1, "３歳", {472, 288, 112, 32}},
    {2, 2, "すべて", {592, 288, 112, 32}}, {3, 0, "牡馬", {352, 344, 112, 32}},
    {3, 1, "牝馬", {472, 344, 112, 32}}, {3, 2, "すべて", {592, 344, 112, 32}},
};
const char* const kFilterNames[4] = {"勝ち鞍", "産地", "年齢", "性別"};

}  // namespace

RaceConditionDialog::~RaceConditionDialog() { Release(); }

// Expects the button pointers to be null, since the new buttons overwrite them. The window is
// created first, then its children, and PressChosen comes last because it needs the buttons to
// exist.
void RaceConditionDialog::Build() {
    Create(g_MainWindowId, kDialogWindowId, 0xA080, 0, 0, 800, 600, 250);
    for (uint32_t i = 0; i < 10; ++i) {
        choices_[i] = new TextButton(static_cast<uint16_t>(kFirstChoice + i), kChoices[i].rect, kChoices[i].caption, 0xFFFF);
        AddChild(choices_[i]);
    }
    ok_ = new PictureButton(kOk, Rect{336, 440, 56, 24}, 1321, 1322, 0xFFFF);
    cancel_ = new PictureButton(kCancel, Rect{408, 440, 56, 24}, 1323, 1324, 0xFFFF);
    AddChild(ok_);
    AddChild(cancel_);
    PressChosen();
}

// A child is detached before it is deleted, so the window is not left pointing at a dead button.
// The lambda takes the pointer by reference and nulls the member itself, so the destructor's call
// after Hide finds nothing left to free.
void RaceConditionDialog::Release() {
    auto release = [this](auto*& child) {
        if (child == nullptr) return;
        RemoveChild(child);
        delete child;
        child = nullptr;
    };
    for (TextButton*& b : choices_) release(b);
    release(ok_);
    release(cancel_);
}

void RaceConditionDialog::Hide() {
    Widget::Hide();
    Release();
}

// Derives the look of the buttons from values alone, so whoever changes a value calls this
// afterwards. Null buttons, as before Build or after Release, are skipped.
void RaceConditionDialog::PressChosen() {
    for (uint32_t i = 0; i < 10; ++i) {
        if (choices_[i] == nullptr) continue;
        const bool chosen = values[kChoices[i].filter] == kChoices[i].value;
        // The chosen answer of a row is a deep blue button with a white caption, the others grey.
        choices_[i]->fillColour = chosen ? kChosenFill : kChoiceFill;
        choices_[i]->textColour = chosen ? kChosenInk : kDialogInk;
        choices_[i]->ShowPressed(chosen ? 1 : 0);
    }
}

void RaceConditionDialog::Paint() {
    Clear();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kDialogBackground, 0, 0, 0, *this);
    DrawFramedPanelIn(*this, kDialogPanel, 0);
    SetTextColor(4, kDialogInk, 0);
    for (int32_t f = 0; f < 4; ++f) DrawTextAt(256, 184 + 56 * f, kFilterNames[f]);
    PressChosen();
}

void RaceConditionDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kOk) {
        g_ModalResult = 0;
        return;
    }
    if (event.code == kCancel) {
        g_ModalResult = -1;
        g_ModalEndFlag = 1;
        return;
    }
    // OK and Cancel have returned by now, so codes 2 to 11 are the choices and others are ignored.
    // Code 8 gives i = 6, which puts 2 into values[2].
    const uint32_t i = event.code - kFirstChoice;
    if (event.code < kFirstChoice || i >= 10) return;
    // Radio rows: the old choice comes up, the new one stays down.
    ScopedUpdateHold hold;
    values[kChoices[i].filter] = kChoices[i].value;
    PressChosen();
}

// Ends the dialog with the same result as Cancel, the -1 that RunConditionDialog turns into false.
int RaceConditionDialog::OnRightButton(InputEvent&) {
    WaitForRelease(g_MainWindowId);
    g_ModalResult = -1;
    g_ModalEndFlag = 1;
    return 1;
}

bool RunConditionDialog(int32_t* winners, int32_t* origin, int32_t* ageClass, int32_t* sex) {
    RaceConditionDialog dialog;
    {
        ScopedUpdateHold hold;
        dialog.Build();
        dialog.Show();
    }
    const int32_t result = RunModal(g_MainWindowId);
    // Hide frees the buttons but leaves values alone, so the choices can still be read below.
    dialog.Hide();
    if (result == -1) return false;
    *winners = dialog.values[0];
    *origin = dialog.values[1];
    *ageClass = dialog.values[2];
    *sex = dialog.values[3];
    return true;
}

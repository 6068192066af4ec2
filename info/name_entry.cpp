// The name-entry dialogs: five standard ones on the name background, the horse-name dialog that
// keeps its text, the two-row horse code and the race name, each with its check of the entry.
#include "info/name_entry.h"

#include "gamekit/gamekit_vocabulary.h"
#include "info/file_chooser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "database/entities/horse_names.h"
#include "database/entities/racehorse.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/edit_field.h"
#include "gamekit/modal.h"
#include "gamekit/text_input_dialog.h"
#include "info/dialogue.h"
#include "media/message_text.h"
#include "media/picture_cache.h"
#include "media/sound.h"

int (*g_HorseCodeDecoder)(const char* code) = nullptr;

namespace {

constexpr uint32_t kMessageCodeRefused = 35005;

// ---- Walking an entry ----------------------------------------------------------------------------

// One character of an entry: a pair (lead byte and its trail) or a single byte.
struct EntryChar {
    bool pair;
    uint16_t code;
};

// Calls visit for each character until it returns a message; returns that message or null. A lead
// byte without its trail counts as a single byte.
template <typename Visit>
const char* WalkEntry(const char* text, Visit visit, int* count = nullptr) {
    int n = 0;
    for (const char* p = text ? text : ""; *p;) {
        EntryChar c;
        if (IsSjisLeadByte(static_cast<uint8_t>(p[0])) && p[1] != '\0') {
            c = {true, static_cast<uint16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]))};
            p += 2;
        } else {
            c = {false, static_cast<uint8_t>(p[0])};
            ++p;
        }
        ++n;
        if (const char* message = visit(c)) return message;
    }
    if (count) *count = n;
    return nullptr;
}

constexpr uint16_t kFullWidthSpace = 0x8140;
// The entry of a person's reading is titled 読み, the others 名前.
constexpr int32_t kReadingBackground = 1808;

const char kNothingEntered[] = "何も入力されていません";
const char kNoSpace[] = "（スペース）は使用できません";
const char kNoHalfWidth[] = "半角文字は使用できません";
const char kKatakanaOnly[] = "全角カタカナ以外は使用できません";
const char kCrownTooShort[] = "冠名は２文字以上入力してください";
const char kKatakanaAndDigitsOnly[] = "カタカナと数字以外は使用できません。";
const char kNoHalfWidthStop[] = "半角文字は使用できません。";
const char kFileNameRefused[] = "ファイル名に使えない文字があります。";
const char kNameTooShort[] = "１文字以上の名前をつけてください。";
const char kRaceNameEmpty[] = "１文字以上入力してください。";
const char kStallionNameLength[] = "馬名は２文字以上１４文字以内でお願いします。";

bool IsEmpty(const char* text) { return !text || text[0] == '\0'; }

// Space first, then anything that is not full-width katakana.
const char* RefuseNonKatakana(const EntryChar& c) {
    if (c.pair && c.code == kFullWidthSpace) return kNoSpace;
    if (!c.pair || !EditField::IsFullWidthKatakana(c.code)) return kKatakanaOnly;
    return nullptr;
}

}  // namespace

// ---- Checks ---------------------------------------------------------------------------------------

const char* CheckFullWidthText(const char* text, int* buttonSet) {
    if (buttonSet) *buttonSet = 1;
    const char* m = WalkEntry(text, [](const EntryChar& c) -> const char* {
        if (!c.pair) return kNoHalfWidth;
        if (c.code == kFullWidthSpace) return kNoSpace;
        return nullptr;
    });
    if (m) return m;
    return IsEmpty(text) ? kNothingEntered : nullptr;
}

const char* CheckCrownName(const char* text, int* buttonSet) {
    if (buttonSet) *buttonSet = 1;
    int count = 0;
    if (const char* m = WalkEntry(text, RefuseNonKatakana, &count)) return m;
    return count < 2 ? kCrownTooShort : nullptr;
}

const char* CheckNameReading(const char* text, int* buttonSet) {
    if (buttonSet) *buttonSet = 1;
    if (IsEmpty(text)) return kNothingEntered;
    return WalkEntry(text, RefuseNonKatakana);
}

const char* CheckKatakanaName(const char* text, int* buttonSet) {
    return CheckKatakanaNameFor(text, buttonSet, kYoungHorseNone);
}

const char* CheckKatakanaNameFor(const char* text, int* buttonSet, uint32_t youngHorse) {
    if (buttonSet) *buttonSet = 1;
    int count = 0;
    if (const char* m = WalkEntry(text, RefuseNonKatakana, &count)) return m;
    if (count < 2) return GetMessageText(7200);
    const bool taken = youngHorse < kYoungHorseNone ? IsYoungHorseNameTaken(text, youngHorse) : IsNameInUse(text);
    return taken ? GetMessageText(7201) : nullptr;
}

const char* CheckHorseName(const char* text, int* buttonSet) {
    if (buttonSet) *buttonSet = 1;
    const char* m = WalkEntry(text, [](const EntryChar& c) -> const char* {
        if (!c.pair) return kNoHalfWidthStop;
        if (!EditField::IsFullWidthKatakana(c.code) && !EditField::IsFullWidthDigit(c.code))
            return kKatakanaAndDigitsOnly;
        return nullptr;
    });
    if (m) return m;
    return IsEmpty(text) ? kNameTooShort : nullptr;
}

const char* CheckRaceName(const char* text, int* buttonSet) {
    if (buttonSet) *buttonSet = 4;
    const char* m = WalkEntry(text, [](const EntryChar& c) -> const char* { return c.pair ? nullptr : kNoHalfWidthStop; });
    if (m) return m;
    return IsEmpty(text) ? kRaceNameEmpty : nullptr;
}

const char* CheckEditedStallionName(const char* text, int allowInUse, const char* initial) {
    int count = 0;
    if (const char* m = WalkEntry(text, RefuseNonKatakana, &count)) return m;
    if (count < 2) return kStallionNameLength;
    if (allowInUse || (initial && std::strcmp(initial, text) == 0) || !IsNameInUse(text)) return nullptr;
    return GetMessageText(7201);
}

const char* CheckFileName(const char* text, int* buttonSet) {
    if (buttonSet) *buttonSet = 4;
    if (IsEmpty(text)) return kNothingEntered;
    return IsPlainFileName(text) ? nullptr : kFileNameRefused;
}

// ---- The dialogs ----------------------------------------------------------------------------------

namespace {

using CheckFunction = const char* (*)(const char*, int*);

// Shows the first offence of the entry and refuses it, or accepts it.
template <typename Check>
int RunCheck(Check check, const char* text) {
    int set = 1;
    const char* message = check(text, &set);
    if (!message) return 1;
    ShowMessageBox(message, set, g_MainWindowId);
    return 0;
}

// Enter accepts the entry; Escape first clears typed text, and on an empty entry cancels when
// the dialog may be cancelled. Other keys go on to the edit field.
int TranslateEntryKey(InputEvent& event, const char* buffer, bool mayCancel) {
    if (event.code == 13) {
        event.code = kInputOkCommand;
        return 1;
    }
    if (event.code == 27) {
        if (buffer && buffer[0] != '\0')
            EditField::Clear();
        else if (mayCancel)
            event.code = kInputCancelCommand;
        return 1;
    }
    return 0;
}

// The five dialogs on the name background (picture 1841) with OK and, when cancellable, cancel.
class StandardNameDialog : public TextInputDialog {
public:
    StandardNameDialog(CheckFunction check, int32_t entryWidth, bool escapeNeedsCancel)
        : check_(check), entryWidth_(entryWidth), escapeNeedsCancel_(escapeNeedsCancel) {}

    // The window and its buttons; the entry begins with Begin.
    void Build(int32_t x, int canCancel, uint32_t speakerNumber) {
        cancellable = canCancel;
        speaker = speakerNumber;
        CreateInRect(240, 0xA088, Rect{x, 256, 300, 348}, FixedPositions(x, 256), 0xFFFF);
        AddOkButton(156, 42);
        if (cancellable) AddCancelButton(228, 42);
    }

    void Begin(char* text, int32_t size, int katakana, int clear) {
        BeginEntry(text, size, size - 1, 24, 22, 20, katakana, clear);
    }

    // The katakana-name dialog's third button: a name made up for the horse.
    void AddNameButton(uint32_t racehorse, uint32_t youngHorse) {
        racehorse_ = racehorse;
        youngHorse_ = youngHorse;
        extraButton = new SpriteButton(kInputNameCommand, Rect{88, 42, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1,
                                       kNameFrames, 4251, kButtonHoverByImage);
        AddChild(extraButton);
    }

    int Validate(const char* text) override {
        // The katakana dialog (the one with the name button) checks the name for its young horse.
        if (extraButton)
            return RunCheck([this](const char* t, int* set) { return CheckKatakanaNameFor(t, set, youngHorse_); }, text);
        return RunCheck(check_, text);
    }

    void OnNotify(InputEvent& event) override {
        if (event.type != kEventLeftButton && event.type != kEventKey) return;
        if (event.code == kInputCancelCommand) {
            // Without a cancel button the command only clears the entry.
            if (cancellable)
                Cancel();
            else
                EditField::Clear();
            return;
        }
        if (event.code == kInputNameCommand) {
            MakeUpName();
            return;
        }
        TextInputDialog::OnNotify(event);
    }

    int OnKey(InputEvent& event) override {
        return TranslateEntryKey(event, buffer, !escapeNeedsCancel_ || cancellable);
    }

    static const int32_t kNameFrames[];

protected:
    Rect EntryRect() const override { return Rect{editX, editY, entryWidth_, 20}; }

private:
    void MakeUpName() {
        if (!buffer || maxLength < 2) return;
        std::memset(buffer, 0, static_cast<size_t>(maxLength));
        if (racehorse_ < kRacehorseNone)
            GenerateNameCandidates(racehorse_, buffer, static_cast<uint32_t>(maxLength));
        else if (youngHorse_ < kYoungHorseNone)
            GenerateNameCandidatesB(youngHorse_, buffer, static_cast<uint32_t>(maxLength));
        buffer[maxLength - 1] = '\0';
        EditField::OnKeyDown(screenId, plat::VK_END);
        EditField::RedrawEntry();
    }

    CheckFunction check_;
    int32_t entryWidth_;
    bool escapeNeedsCancel_;
    uint32_t racehorse_ = kRacehorseNone;
    uint32_t youngHorse_ = kYoungHorseNone;
};

const int32_t StandardNameDialog::kNameFrames[] = {4250, 4251, 4252, 4253, 4254, 4255, 4250, kFrameListEnd};

// Runs a built dialog and ends it; the modal result (0 accepted, -1 cancelled).
int32_t RunDialog(TextInputDialog& dialog) {
    int32_t result = RunModal(g_MainWindowId);
    dialog.Hide();
    return result;
}

int StandardEntry(CheckFunction check, char* buffer, int32_t size, int32_t x, int32_t entryWidth, int cancellable,
                  uint32_t speaker, int katakana, int clear, bool escapeNeedsCancel,
                  int32_t background = kTextInputBackground) {
    if (!buffer || size < 2) return -1;
    StandardNameDialog dialog(check, entryWidth, escapeNeedsCancel);
    dialog.background = background;
    dialog.Build(x, cancellable, speaker);
    dialog.Begin(buffer, size, katakana, clear);
    return RunDialog(dialog) == -1 ? -1 : 0;
}

// The horse-name dialog: the text it starts with stays, and the pixels under the entry are kept
// so that the entry can be redrawn on them. It stands at its written place over the middle of the
// horse window, as a modal box over what it names.
class HorseNameDialog : public TextInputDialog {
public:
    void Build(char* text, int32_t size, uint32_t youngHorse = kYoungHorseNone) {
        youngHorse_ = youngHorse;
        cancellable = 1;
        CreateInRect(240, 0x8080, Rect{kPlace.x, kPlace.y, 300, 105}, FixedPositions(kPlace.x, kPlace.y), 0xFFFF);
        AddOkButton(132, 41);
        AddCancelButton(216, 41);
        BeginEntry(text, size, size - 1, 24, 22, 20, 1, 0);
    }

    // A young horse's name is checked as its racing name will be: a name taken here is the one
    // its stable reservation offers and keeps.
    int Validate(const char* text) override {
        if (youngHorse_ < kYoungHorseNone)
            return RunCheck([this](const char* t, int* set) { return CheckKatakanaNameFor(t, set, youngHorse_); }, text);
        return RunCheck(CheckHorseName, text);
    }

    void Paint() override {
        DrawPicture(g_PackPictureCache, 1841, 0, 0, 4, *this, 1);
        EditField::OnDialogPainted(this);
        Rect r = EntryRect();
        ReadPixels(r.x, r.y, r.w, r.h, saved_);
        haveSaved_ = true;
        DrawEntry();
        SaveButtonBackgrounds(*this);
        if (GetActiveInputDialog() == this) EditField::ShowCaret();
    }

    void DrawEntry() override {
        Rect r = EntryRect();
        if (haveSaved_) BlitImage(r.x, r.y, r.w, r.h, 0, saved_, 1);
        const char* text = GetActiveInputDialog() == this ? EditField::GetDisplayText() : (buffer ? buffer : "");
        Rect savedView = view;
        view = r;
        DrawShadowText(*this, editX, editY, text, 0x7FFF, 0x0421);
        view = savedView;
    }

    int OnKey(InputEvent& event) override { return TranslateEntryKey(event, buffer, true); }

protected:
    Rect EntryRect() const override { return Rect{editX, editY, 264, 20}; }

private:
    static constexpr Point kPlace{250, 247};
    uint16_t saved_[264 * 20] = {};   // 10,560 bytes
    bool haveSaved_ = false;
    uint32_t youngHorse_ = kYoungHorseNone;   // the young horse the name is given to
};

// A file name, preset with the proposed one, in the horse-name dialog's frame.
class FileNameDialog : public HorseNameDialog {
public:
    void BuildPreset(char* text, int32_t size) {
        cancellable = 1;
        CreateInRect(240, 0x8080, Rect{250, 247, 300, 105}, FixedPositions(250, 247), 0xFFFF);
        AddOkButton(132, 41);
        AddCancelButton(216, 41);
        BeginEntry(text, size, size - 1, 24, 22, 20, 0, 0);
    }
    int Validate(const char* text) override { return RunCheck(CheckFileName, text); }
};

// The horse code: two rows of 40 bytes on picture 1836, with click areas instead of buttons.
// The entry dialogs drawn on one picture with an OK and a cancel area: the picture under the
// entry, the areas' clicks (or their commands) with the press marks, a right click cancelling, and
// keys into the entry.
class PictureEntryDialog : public TextInputDialog {
public:
    PictureEntryDialog(int32_t picture, Rect okArea, Rect cancelArea, int32_t pressY, int32_t cancelPressX)
        : picture_(picture), okArea_(okArea), cancelArea_(cancelArea), pressY_(pressY), cancelPressX_(cancelPressX) {}

    void Paint() override {
        DrawPicture(g_PackPictureCache, picture_, 0, 0, 4, *this, 1);
        EditField::OnDialogPainted(this);
        DrawEntry();
        if (GetActiveInputDialog() == this) EditField::ShowCaret();
    }

    void DrawEntry() override {
        Rect r = EntryRect();
        Rect savedView = view;
        view = r;
        DrawBox(r.x, r.y, r.w, r.h, 0, 0, 0);
        DrawPicture(g_PackPictureCache, picture_, 0, 0, 4, *this, 1);
        DrawEntryText(GetActiveInputDialog() == this ? EditField::GetDisplayText() : (buffer ? buffer : ""));
        view = savedView;
    }

    void OnNotify(InputEvent& event) override {
        if (event.type != kEventLeftButton && event.type != kEventKey) return;
        if (event.code == kInputOkCommand || (event.type == kEventLeftButton && PointInRect(event.pos, okArea_))) {
            Accept();
        } else if (event.code == kInputCancelCommand ||
                   (event.type == kEventLeftButton && PointInRect(event.pos, cancelArea_))) {
            PressArea(cancelPressX_);
            Cancel();
        } else {
            OnDrag(event);
        }
    }

    int OnRightButton(InputEvent&) override {
        Cancel();
        return 1;
    }

    int OnKey(InputEvent& event) override { return TranslateEntryKey(event, buffer, true); }

protected:
    // The entry's text inside the entry rectangle, and the OK area's click.
    virtual void DrawEntryText(const char* text) = 0;
    virtual void Accept() = 0;

    // The press mark on an area, its click and the wait for the release.
    void PressArea(int32_t x) {
        DrawPicture(g_PackPictureCache, 741, x, pressY_, 4, *this, 1);
        PlaySoundEffect(kClickSound, 0);
        WaitForRelease(screenId);
    }

private:
    int32_t picture_;
    Rect okArea_, cancelArea_;
    int32_t pressY_, cancelPressX_;
};

class HorseCodeDialog : public PictureEntryDialog {
public:
    HorseCodeDialog() : PictureEntryDialog(1836, Rect{215, 72, 48, 24}, Rect{266, 72, 78, 24}, 72, 284) {}

    void Build(char* text, uint32_t speakerNumber) {
        cancellable = 1;
        speaker = speakerNumber;
        CreateInRect(240, 0xA080, Rect{224, 248, 352, 104}, FixedPositions(224, 248), 0xFFFF);
        BeginEntry(text, 81, 40, 24, 16, 16, 1, 1);
    }

    int Validate(const char* text) override { return IsEmpty(text) ? 0 : 1; }

protected:
    Rect EntryRect() const override { return Rect{editX, editY, 320, 44}; }

    // Two rows of 40 bytes.
    void DrawEntryText(const char* text) override {
        char row[41];
        size_t length = std::strlen(text);
        for (int i = 0; i < 2 && length > static_cast<size_t>(40 * i); ++i) {
            size_t n = std::min<size_t>(40, length - 40 * i);
            std::memcpy(row, text + 40 * i, n);
            row[n] = '\0';
            DrawShadowText(*this, editX, editY + 24 * i, row, 0x7FFF, 0x0421);
        }
    }

    void Accept() override {
        if (TryAccept() != 1) return;
        PressArea(220);
        if (g_HorseCodeDecoder && g_HorseCodeDecoder(buffer) != 0) {
            g_ModalResult = 0;
            return;
        }
        GetDialogue().Say(speaker, kMessageCodeRefused);
        Widget::Redraw();
    }
};

// The race name of the custom race mode: one row on picture 1837 with two click areas.
class RaceNameDialog : public PictureEntryDialog {
public:
    RaceNameDialog() : PictureEntryDialog(1837, Rect{28, 48, 40, 19}, Rect{72, 48, 64, 19}, 44, 88) {}

    void Build(char* text, int32_t size) {
        cancellable = 1;
        columns_ = size;
        CreateInRect(240, 0xA080, Rect{328, 262, 144, 76}, FixedPositions(328, 262), 0xFFFF);
        BeginEntry(text, size, size, 24, 16, 16, 0, 1);
    }

    int Validate(const char* text) override { return RunCheck(CheckRaceName, text); }

protected:
    Rect EntryRect() const override { return Rect{editX, editY, columns_ * 8, 20}; }

    void DrawEntryText(const char* text) override { DrawShadowText(*this, editX, editY, text, 0x7FFF, 0x0421); }

    void Accept() override {
        WaitForRelease(screenId);
        if (TryAccept() != 1) return;
        PressArea(28);
        g_ModalResult = 0;
    }

private:
    int32_t columns_ = 15;
};

}  // namespace

// ---- Entry functions ------------------------------------------------------------------------------

int InputFullWidthText(char* buffer, int32_t size, uint32_t speaker, int cancellable, int clear) {
    return StandardEntry(CheckFullWidthText, buffer, size, 264, (size - 1) * 8, cancellable, speaker, 0, clear, false);
}

int InputCrownName(char* buffer, int32_t size, int cancellable, uint32_t speaker) {
    return StandardEntry(CheckCrownName, buffer, size, 264, 104, cancellable, speaker, 1, 1, false);
}

int InputNameReading(char* buffer, int32_t size, int cancellable, uint32_t speaker, int clear) {
    return StandardEntry(CheckNameReading, buffer, size, 223, 264, cancellable, speaker, 1, clear, false,
                         kReadingBackground);
}

int InputFullWidthEntry(char* buffer, int32_t size, int cancellable, uint32_t speaker) {
    return StandardEntry(CheckFullWidthText, buffer, size, 264, 136, cancellable, speaker, 0, 1, false);
}

int InputKatakanaName(uint32_t racehorseId, uint32_t youngHorseId, char* buffer, uint32_t speaker, int cancellable,
                      int32_t size, int clear) {
    if (!buffer || size < 2) return -1;
    StandardNameDialog dialog(CheckKatakanaName, 152, true);
    dialog.Build(264, cancellable, speaker);
    dialog.AddNameButton(racehorseId, youngHorseId);
    dialog.Begin(buffer, size, 1, clear);
    return RunDialog(dialog) == -1 ? -1 : 0;
}

int InputHorseName(char* buffer, int32_t size, uint32_t youngHorse) {
    if (!buffer || size < 2) return 0;
    HorseNameDialog dialog;
    dialog.Build(buffer, size, youngHorse);
    return RunDialog(dialog) == -1 ? 0 : 1;
}

int InputHorseCode(char* buffer, uint32_t speaker) {
    if (!buffer) return 0;
    HorseCodeDialog dialog;
    dialog.Build(buffer, speaker);
    return RunDialog(dialog) == -1 ? 0 : 1;
}

int InputFileName(char* buffer, int32_t size) {
    if (!buffer || size < 2) return 0;
    FileNameDialog dialog;
    dialog.BuildPreset(buffer, size);
    return RunDialog(dialog) == -1 ? 0 : 1;
}

int InputCustomRaceName(char* buffer, int32_t size) {
    if (!buffer || size < 2) return 0;
    RaceNameDialog dialog;
    dialog.Build(buffer, size);
    return RunDialog(dialog) == -1 ? 0 : 1;
}

// ---- The stallion editor's names -------------------------------------------------------------------

namespace {

// The frame's own dialog and entry, with the edited-stallion check.
class EditStallionNameDialog : public TextInputDialog {
public:
    int Validate(const char* text) override {
        const char* message = CheckEditedStallionName(text, allowSameName, previousName);
        if (!message) return 1;
        ShowMessageBox(message, 1, g_MainWindowId);
        return 0;
    }
    int OnKey(InputEvent& event) override { return TranslateEntryKey(event, buffer, cancellable != 0); }
};

}  // namespace

int InputEditedStallionName(char* buffer, int32_t size, int cancellable, int allowInUse) {
    if (!buffer || size < 2) return -1;
    char previous[96] = {};
    StrCopyN(previous, buffer, static_cast<uint32_t>(std::min<int32_t>(size - 1, sizeof previous - 1)));
    EditStallionNameDialog dialog;
    dialog.BuildWithName(buffer, cancellable, allowInUse, size, previous);
    return RunDialog(dialog) == -1 ? -1 : 0;
}

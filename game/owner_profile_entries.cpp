// The player owner's entries of a new game and the birthday picker.
#include "game/owner_profile_entries.h"

#include <cstring>

#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/choice_menu.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/text_input_dialog.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_cache.h"

namespace {

constexpr uint32_t kOwnerProfileEntriesPlayer = kOwnerPlayer;

// Name buffers: the family and given name hold 8 bytes, the reading 32, the form of address 16.
constexpr int32_t kNamePartBytes = 9;
constexpr int32_t kReadingBytes = 33;
constexpr int32_t kAddressBytes = 17;

constexpr int32_t kPickerX = 438;
constexpr int32_t kPickerY = 284;
constexpr int32_t kPickerWidth = 308;
constexpr int32_t kPickerHeight = 297;
constexpr int32_t kPickerBackground = 1842;
constexpr int32_t kFirstMonthGrid = 339;
constexpr int32_t kCellMarker = 741;
constexpr int32_t kAcceptStripPicture = 4257;
const Rect kAcceptRect{164, 218, 64, 64};
const Rect kCancelRect{228, 218, 64, 64};
const int32_t kDaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The messages of the profile's entries and of the form of address.
constexpr uint32_t kMessageFamilyName = 7013;
constexpr uint32_t kMessageFamilyNameConfirm = 7014;
constexpr uint32_t kMessageFamilyNameAgain = 7015;
constexpr uint32_t kMessageGivenName = 7016;
constexpr uint32_t kMessageNameTaken = 7017;
constexpr uint32_t kMessageGivenNameConfirm = 7018;
constexpr uint32_t kMessageGivenNameAgain = 7019;
constexpr uint32_t kMessageReading = 7020;
constexpr uint32_t kMessageReadingConfirm = 7021;
constexpr uint32_t kMessageReadingAgain = 7022;
constexpr uint32_t kMessageBirthday = 7023;
constexpr uint32_t kMessageBirthdayConfirm = 7024;
constexpr uint32_t kMessageBirthdayAgain = 7025;
constexpr uint32_t kMessageBirthdayWithoutDay = 7026;
constexpr uint32_t kMessageSex = 7027;
constexpr uint32_t kMessageSexConfirm = 7028;
constexpr uint32_t kMessageSexAgain = 7029;
constexpr uint32_t kMessageHomeRegion = 7030;
constexpr uint32_t kMessageHomeRegionConfirm = 7031;
constexpr uint32_t kMessageHomeRegionAgain = 7032;
constexpr uint32_t kMessageAddress = 7064;
constexpr uint32_t kMessageAddressAgain = 7065;
constexpr uint32_t kMessageAddressConfirm = 7066;
constexpr uint32_t kMessageAddressEntry = 7067;

uint32_t OwnerProfileEntriesGuide() { return SpecialSpeaker(0); }

// The prompts and questions of the entries are said in the open talk by whoever holds it (the
// guide, or the secretary for the form of address). A prompt that an entry, a menu or a question
// follows at once does not wait for a click; a question carries what the player typed or chose as
// the argument of its message, never as a format.

// A menu without the cancel permission: neither a right click nor Escape closes it.
int32_t ChooseFrom(int32_t count, const char* const* items, ChoiceItemText itemText) {
    MenuRequest menu;
    menu.count = count;
    menu.labels = items;
    menu.itemText = itemText;
    menu.cancelRow = false;
    menu.visibleRows = 10;
    for (;;) {
        const int32_t choice = GetDialogue().Menu(menu);
        if (choice >= 0 && choice < count) return choice;
    }
}

// One of two words, asked until confirmed.
int32_t ChooseOneOfTwo(uint32_t prompt, uint32_t again, uint32_t confirm, const char* const (&words)[2]) {
    Dialogue& d = GetDialogue();
    d.Prompt(kTalkSpeaker, prompt);
    for (;;) {
        const int32_t choice = ChooseFrom(2, words, nullptr);
        if (d.Ask(kTalkSpeaker, confirm, words[choice])) return choice;
        d.Prompt(kTalkSpeaker, again);
    }
}

// The entries cannot be cancelled here; the dialogs refuse what their kind does not allow. The
// entry starts from a cleared buffer each time until something was typed.
void InputUntilGiven(EntryKind kind, uint32_t speaker, char* buffer, int32_t size) {
    EntryRequest entry;
    entry.kind = kind;
    entry.buffer = buffer;
    entry.size = size;
    entry.speaker = speaker;
    entry.cancellable = false;
    do std::memset(buffer, 0, static_cast<size_t>(size));
    while (!GetDialogue().Enter(entry) || buffer[0] == '\0');
}

// A family or given name, typed into a name part's buffer with the guide speaking.
void InputOwnerNamePart(char* name) {
    InputUntilGiven(EntryKind::FullWidth, OwnerProfileEntriesGuide(), name, kNamePartBytes);
}

// The reading of the whole name, typed with the guide speaking.
void InputOwnerReading(char* reading) {
    InputUntilGiven(EntryKind::Reading, OwnerProfileEntriesGuide(), reading, kReadingBytes);
}

// A registered name of the player's own, typed with the secretary speaking.
void InputRegisteredName(char* name) {
    InputUntilGiven(EntryKind::FullWidthEntry, CurrentSecretarySpeaker(), name, kAddressBytes);
}

// The prompt (`again` after a no), the entry and the question with the entry, until the player
// says yes; `checkEntry` may speak up about an entry before it is confirmed.
void EnterUntilConfirmed(uint32_t prompt, uint32_t again, uint32_t confirm, void (*input)(char* text), char* text,
                         void (*checkEntry)(const char* text) = nullptr) {
    Dialogue& d = GetDialogue();
    for (uint32_t message = prompt;; message = again) {
        d.Prompt(kTalkSpeaker, message);
        input(text);
        if (checkEntry) checkEntry(text);
        if (d.Ask(kTalkSpeaker, confirm, text)) return;
    }
}

// While the whole name is another owner's: keep it, or type the family name again.
void KeepOrChangeFamilyName(const char* given) {
    while (IsOwnerNameTaken(given)) {
        if (GetDialogue().Ask(kTalkSpeaker, kMessageNameTaken)) return;
        // A new family name is stored at once and the whole name tested again.
        EnterOwnerFamilyName();
    }
}

}  // namespace

// ---- Name and reading ---------------------------------------------------------------------------------

void EnterOwnerFamilyName() {
    char name[kNamePartBytes];
    EnterUntilConfirmed(kMessageFamilyName, kMessageFamilyNameAgain, kMessageFamilyNameConfirm, InputOwnerNamePart,
                        name);
    SetOwnerFamilyName(kOwnerProfileEntriesPlayer, name);
}

void EnterOwnerGivenName() {
    char name[kNamePartBytes];
    EnterUntilConfirmed(kMessageGivenName, kMessageGivenNameAgain, kMessageGivenNameConfirm, InputOwnerNamePart, name,
                        KeepOrChangeFamilyName);
    SetOwnerGivenName(kOwnerProfileEntriesPlayer, name);
}

bool IsOwnerNameTaken(const char* given) {
    char whole[50];
    FormatString(whole, "%s%s", GetOwnerFamilyName(kOwnerProfileEntriesPlayer), given ? given : "");
    for (uint32_t owner = 0; owner < kOwnerCount; ++owner) {
        if (owner == kOwnerProfileEntriesPlayer) continue;
        if (std::strcmp(whole, GetOwnerName(owner)) == 0) return true;
    }
    return false;
}

void EnterOwnerReading() {
    char reading[kReadingBytes];
    EnterUntilConfirmed(kMessageReading, kMessageReadingAgain, kMessageReadingConfirm, InputOwnerReading, reading);
    SetOwnerReading(kOwnerProfileEntriesPlayer, reading);
}

// ---- Birthday -------------------------------------------------------------------------------------------

void ChooseOwnerBirthday(int mode) {
    Dialogue& d = GetDialogue();
    d.Say(kTalkSpeaker, kMessageBirthday);
    d.Close();
    uint32_t month = 0, day = 0;
    int32_t result = -1;
    {
        BirthdayPicker picker;
        picker.Create(&month, &day, mode);
        result = RunModal(g_MainWindowId);
        picker.Hide();
    }
    // The end flag (the cancel button) keeps the stored birthday.
    if (result == -1) return;
    SetPlayerBirthMonth(month);
    SetPlayerBirthDay(day);
}

Rect BirthdayMonthCell(int32_t month) {
    if (month < 0 || month > 11) return Rect{0, 0, 0, 0};
    return Rect{12 + 48 * (month % 6), month < 6 ? 8 : 40, 36, 32};
}

Rect BirthdayDayCell(int32_t day) {
    if (day < 0 || day > 30) return Rect{0, 0, 0, 0};
    return Rect{12 + 40 * (day % 7), 80 + 28 * (day / 7), 40, 28};
}

int32_t BirthdayDaysInMonth(int32_t month) { return month >= 0 && month < 12 ? kDaysInMonth[month] : 0; }

BirthdayPicker::~BirthdayPicker() {
    if (flags & kWidgetShown) Hide();
    DeleteButtons();
}

void BirthdayPicker::Create(uint32_t* monthVariable, uint32_t* dayVariable, int pickerMode) {
    if (flags & kWidgetShown) return;
    monthOut = monthVariable;
    dayOut = dayVariable;
    mode = pickerMode;
    month = 0;
    monthChosen = 1;
    day = kNoBirthdayDay;
    dayChosen = 0;
    Widget::Create(g_MainWindowId, 240, 0xA088, kPickerX, kPickerY, kPickerWidth, kPickerHeight, 0xFFFF);
    acceptButton = new SpriteButton(kBirthdayAcceptCommand, kAcceptRect, Rect{0, 0, 64, 64}, 0xFFFF, 1, kInputOkFrames,
                                    4258, kButtonHoverByImage);
    AddChild(acceptButton);
    if (mode == 1) {
        cancelButton = new SpriteButton(kBirthdayCancelCommand, kCancelRect, Rect{0, 0, 64, 64}, 0xFFFF, 1,
                                        kInputCancelFrames, 4269, kButtonHoverByImage);
        AddChild(cancelButton);
    }
    Widget::Show();
}

void BirthdayPicker::DeleteButtons() {
    for (SpriteButton** b : {&acceptButton, &cancelButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void BirthdayPicker::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    DeleteButtons();
}

void BirthdayPicker::DrawFace() {
    DrawPicture(g_PackPictureCache, kPickerBackground, 0, 0, 0, *this, 1);
    DrawPicture(g_PackPictureCache, kFirstMonthGrid + static_cast<int32_t>(month), 20, 88, 4, *this, 1);
    // The marker is centred on the chosen cells.
    int32_t markerW = 0, markerH = 0;
    g_PackPictureCache.GetPictureSize(kCellMarker, &markerW, &markerH);
    auto mark = [&](const Rect& cell) {
        DrawPicture(g_PackPictureCache, kCellMarker, cell.x + (cell.w - markerW) / 2, cell.y + (cell.h - markerH) / 2,
                    4, *this, 1);
    };
    mark(BirthdayMonthCell(static_cast<int32_t>(month)));
    if (dayChosen) mark(BirthdayDayCell(static_cast<int32_t>(day)));
}

void BirthdayPicker::Paint() {
    ScopedUpdateHold hold;
    DrawFace();
    RedrawSpriteButtons(*this);
}

int BirthdayPicker::OnRightButton(InputEvent& event) { return SwallowEvent(event); }

void BirthdayPicker::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kBirthdayAcceptCommand) {
        OnAccept();
    } else if (event.code == kBirthdayCancelCommand) {
        if (mode == 1) g_ModalEndFlag = 1;
    } else {
        // A click on the picker itself comes with the point in the picker's own coordinates.
        OnGridClick(event.pos);
        TrackMouse();
    }
}

void BirthdayPicker::OnAccept() {
    Dialogue& d = GetDialogue();
    if (!monthChosen || !dayChosen) {
        d.Say(OwnerProfileEntriesGuide(), kMessageBirthdayWithoutDay);
        return;
    }
    d.Open(OwnerProfileEntriesGuide());
    if (d.Ask(OwnerProfileEntriesGuide(), kMessageBirthdayConfirm, month + 1, day + 1)) {
        d.Close();
        if (monthOut) *monthOut = month;
        if (dayOut) *dayOut = day;
        g_ModalResult = 0;
        return;
    }
    d.Say(OwnerProfileEntriesGuide(), kMessageBirthdayAgain);
    d.Close();
    ResetChoice();
}

void BirthdayPicker::ResetChoice() {
    month = 0;
    monthChosen = 1;
    day = kNoBirthdayDay;
    dayChosen = 0;
    RepaintChoice();
}

void BirthdayPicker::RepaintChoice() {
    ScopedUpdateHold hold;
    Redraw();
    // The top of the accept button is drawn again from its resting picture.
    const Rect saved = view;
    view = Rect{kAcceptRect.x, kAcceptRect.y, kAcceptRect.w, 13};
    DrawPicture(g_PackPictureCache, kAcceptStripPicture, kAcceptRect.x, kAcceptRect.y, 4, *this, 1);
    view = saved;
}

void BirthdayPicker::OnGridClick(Point at) {
    bool hit = false;
    for (int32_t m = 0; m < 12 && !hit; ++m) {
        if (!RectContainsPoint(BirthdayMonthCell(m), at)) continue;
        month = static_cast<uint32_t>(m);
        monthChosen = 1;
        day = kNoBirthdayDay;
        dayChosen = 0;
        hit = true;
    }
    const int32_t days = monthChosen ? BirthdayDaysInMonth(static_cast<int32_t>(month)) : 0;
    for (int32_t d = 0; d < days && !hit; ++d) {
        if (!RectContainsPoint(BirthdayDayCell(d), at)) continue;
        day = static_cast<uint32_t>(d);
        dayChosen = 1;
        hit = true;
    }
    RepaintChoice();
}

// ---- Sex and home region -----------------------------------------------------------------------------

void ChooseOwnerSex() {
    static const char* const kSexes[2] = {"男", "女"};
    SetOwnerFemale(kOwnerProfileEntriesPlayer,
                   static_cast<uint32_t>(ChooseOneOfTwo(kMessageSex, kMessageSexAgain, kMessageSexConfirm, kSexes)));
}

void ChooseHomeRegion() {
    static const char* const kRegions[2] = {"関東", "関西"};
    SetOwnerAffiliation(kOwnerProfileEntriesPlayer, static_cast<uint32_t>(ChooseOneOfTwo(kMessageHomeRegion, kMessageHomeRegionAgain,
                                                                       kMessageHomeRegionConfirm, kRegions)));
}

// ---- Form of address ----------------------------------------------------------------------------------

const char* RegisteredNameChoiceText(int32_t index) {
    static char text[kAddressBytes + 16];
    static const char* const kSuffixes[2][6] = {
        {"さん", "さん", "社長", "オーナー", "の旦那", "親分"},
        {"さん", "さん", "社長", "オーナー", "の奥様", "お嬢さん"},
    };
    if (index < 0 || index > 5) return "その他";
    const char* name = index == 1 ? GetOwnerGivenName(kOwnerProfileEntriesPlayer) : GetOwnerFamilyName(kOwnerProfileEntriesPlayer);
    FormatString(text, "%s%s", name, kSuffixes[IsOwnerFemale(kOwnerProfileEntriesPlayer) ? 1 : 0][index]);
    return text;
}

void ChooseRegisteredName() {
    SetMsgSecretary(static_cast<uint16_t>(GetPlayerSecretary()), 0);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Prompt(secretary, kMessageAddress);
    char address[kAddressBytes] = {};
    for (;;) {
        const int32_t choice = ChooseFrom(7, nullptr, RegisteredNameChoiceText);
        if (choice == 6) {
            d.Prompt(secretary, kMessageAddressEntry);
            InputRegisteredName(address);
        } else {
            std::memset(address, 0, sizeof address);
            StrCopyN(address, RegisteredNameChoiceText(choice), kAddressBytes - 1);
        }
        if (d.Ask(secretary, kMessageAddressConfirm, address)) break;
        d.Prompt(secretary, kMessageAddressAgain);
    }
    SetPlayerRegisteredName(address);
}

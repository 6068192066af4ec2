// The crown-name step of the new-game setup: the choice of none, one or two names, their entry,
// place and preview, how two names are divided, and the settings of owner 56. The partner club's
// founding asks the same for owner 57, who divides two names in two ways only.
#include "game/crown_names.h"

#include <cstring>

#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/strings.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"

namespace {

constexpr uint16_t kPreviewNumber = 240;
constexpr uint16_t kTextColour = 0x0421;
// The menus stand above the preview panel: the question that follows a menu opens its box at the
// pointer, and the preview must stay readable under it.
constexpr int32_t kMenuTop = 120;

const char* const kUseItems[3] = {"使用しない", "１つ使用する", "２つ使用する"};
const char* const kPositionItems[3] = {"馬名の前につける", "馬名の後につける", "特に指定しない"};
const char* const kModeItems[3] = {"なし", "牡牝", "自家生産"};
const char* const kPositionWords[3] = {"前", "後", "両方"};

// The setup's buffers; null until the setup points the step at them.
char* g_FirstCrownName = nullptr;
char* g_SecondCrownName = nullptr;

// Whose names are asked, and how many ways of dividing two names his menu offers.
struct CrownNameOwner {
    uint32_t owner = kPlayerOwner;
    int32_t modes = 3;
};
CrownNameOwner g_CrownOwner;

void SetCrownNameCount(uint32_t n) {
    if (g_CrownOwner.owner == kOwnerPartner)
        SetPartnerCrownNameCount(n);
    else
        SetPlayerCrownNameCount(n);
}

void CopyIntoSetup(char* target, const char* name) {
    if (!target) return;
    std::memset(target, 0, kCrownNameBufferBytes);
    StrCopyN(target, name, kCrownNameBufferBytes - 1);
}

// The messages of the step. Everything is said in the guide's open talk; a prompt stays up under
// the menu, entry or question that follows it.
constexpr uint32_t kMessageHowMany = 7033;
constexpr uint32_t kMessageReallyNone = 7034;
constexpr uint32_t kMessageHowDivided = 7035;
constexpr uint32_t kMessageFirstDivisionQuestion = 7036;   // one per way of dividing, 7036-7038
constexpr uint32_t kMessageDivisionAgain = 7039;
constexpr uint32_t kMessageEnterNameOfTwo = 7040;
constexpr uint32_t kMessagePositionOfTwo = 7043;
constexpr uint32_t kMessagePreviewOfTwo = 7044;
constexpr uint32_t kMessageEnterName = 7045;
constexpr uint32_t kMessagePosition = 7046;
constexpr uint32_t kMessagePreview = 7047;
constexpr uint32_t kMessageEnterNameAgain = 7048;
constexpr uint32_t kMessageSameNameTwice = 7049;

// The menus of this step cannot be cancelled; anything but an item asks again.
uint32_t Choose(const char* const* items, int32_t count = 3) {
    MenuRequest menu;
    menu.count = count;
    menu.labels = items;
    menu.y = kMenuTop;
    menu.cancelRow = false;
    for (;;) {
        const int32_t row = GetDialogue().Menu(menu);
        if (row >= 0 && row < count) return static_cast<uint32_t>(row);
    }
}

void EnterCrownName(char* buffer) {
    std::memset(buffer, 0, kCrownNameBufferBytes);
    EntryRequest entry;
    entry.kind = EntryKind::CrownName;
    entry.buffer = buffer;
    entry.size = kCrownNameEntryBytes;
    entry.speaker = SpecialSpeaker(0);
    entry.cancellable = false;
    while (!GetDialogue().Enter(entry)) {
    }
    buffer[kCrownNameBufferBytes - 1] = '\0';
}

// None, one or two names: 0, 1 or 2.
uint32_t AskCrownNameUse() { return Choose(kUseItems); }

// Before the horse's name, after it, or either: 0, 1 or 2.
uint32_t AskCrownNamePosition() { return Choose(kPositionItems); }

// How two names are divided: "なし", "牡牝" or "自家生産"; an owner who divides them two ways only
// is offered the first two.
uint32_t ShowCrownNameModeMenu() { return Choose(kModeItems, g_CrownOwner.modes); }

bool AskAboutPreview(const char* name, uint32_t position, uint32_t which, uint32_t question) {
    CrownNamePreviewPanel preview(name, position, which);
    preview.Show();
    const bool yes = GetDialogue().Ask(kTalkSpeaker, question);
    preview.Hide();
    return yes;
}

}  // namespace

void SetCrownNameBuffers(char* first, char* second) {
    g_FirstCrownName = first;
    g_SecondCrownName = second;
}

bool NamesDiffer(const char* a, const char* b) { return std::strcmp(a, b) != 0; }

// ---- The preview panel ---------------------------------------------------------------------------

CrownNamePreviewPanel::CrownNamePreviewPanel(const char* text, uint32_t place, uint32_t which_)
    : position(place < 3 ? place : 2), which(which_ != 0 ? 1 : 0) {
    StrCopyN(name, text, kCrownNameBufferBytes - 1);
}

CrownNamePreviewPanel::~CrownNamePreviewPanel() {
    if (flags & kWidgetShown) Hide();
}

void CrownNamePreviewPanel::Show() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kPreviewNumber, 0x2080, 256, 276, 304, 56, 0xFFFF);
    Widget::Show();
}

void CrownNamePreviewPanel::Paint() {
    ScopedUpdateHold hold;
    DrawFramedPanelIn(*this, Rect{0, 0, sharedGeom.w, sharedGeom.h}, 0);
    SetTextColor(4, kTextColour, 0);
    DrawTextAt(24, 20, which == 0 ? "冠名１" : "冠名２");
    DrawTextAt(88, 20, name);
    DrawTextAt(200, 20, "位置");
    DrawTextAt(248, 20, kPositionWords[position]);
}

// ---- The step --------------------------------------------------------------------------------------

bool ConfirmCrownNames(const char* name, uint32_t position, uint32_t which) {
    SetMsgRegister(static_cast<int32_t>(which), 0);
    return AskAboutPreview(name, position, which, kMessagePreviewOfTwo);
}

bool ConfirmCrownNamePreview(const char* name, uint32_t position) {
    return AskAboutPreview(name, position, 0, kMessagePreview);
}

uint32_t ChooseCrownNameMode() {
    for (;;) {
        const uint32_t mode = ShowCrownNameModeMenu();
        if (GetDialogue().Ask(kTalkSpeaker, kMessageFirstDivisionQuestion + mode)) {
            SetOwnerCrownNameMode(g_CrownOwner.owner, mode);
            return mode;
        }
        GetDialogue().Prompt(kTalkSpeaker, kMessageDivisionAgain);
    }
}

void EnterOneCrownName() {
    char name[kCrownNameBufferBytes];
    uint32_t position = 0;
    Dialogue& d = GetDialogue();
    for (uint32_t prompt = kMessageEnterName;; prompt = kMessageEnterNameAgain) {
        d.Prompt(kTalkSpeaker, prompt);
        EnterCrownName(name);
        d.Prompt(kTalkSpeaker, kMessagePosition);
        position = AskCrownNamePosition();
        if (ConfirmCrownNamePreview(name, position)) break;
    }
    SetOwnerCrownNameUse(g_CrownOwner.owner, 0, position + 1);
    CopyIntoSetup(g_FirstCrownName, name);
    SetOwnerCrownNameUse(g_CrownOwner.owner, 1, 0);
    CopyIntoSetup(g_SecondCrownName, "");
}

void EnterTwoCrownNames() {
    Dialogue& d = GetDialogue();
    d.Prompt(kTalkSpeaker, kMessageHowDivided);
    const uint32_t mode = ChooseCrownNameMode();
    char names[2][kCrownNameBufferBytes] = {};
    uint32_t positions[2] = {0, 0};
    uint32_t k = 0;
    for (;;) {
        SetMsgRegister(static_cast<int32_t>(k), 0);
        SetMsgRegister(static_cast<int32_t>(mode), 1);
        d.Prompt(kTalkSpeaker, kMessageEnterNameOfTwo);
        EnterCrownName(names[k]);
        SetMsgRegister(static_cast<int32_t>(k), 0);
        d.Prompt(kTalkSpeaker, kMessagePositionOfTwo);
        positions[k] = AskCrownNamePosition();
        if (!ConfirmCrownNames(names[k], positions[k], k)) {
            positions[k] = 0;
            std::memset(names[k], 0, kCrownNameBufferBytes);
            continue;
        }
        if (k == 0) {
            k = 1;
            continue;
        }
        if (NamesDiffer(names[0], names[1]) || positions[0] != positions[1]) break;
        // The same name in the same place twice: only the second is asked again.
        d.Say(kTalkSpeaker, kMessageSameNameTwice);
        positions[1] = 0;
        std::memset(names[1], 0, kCrownNameBufferBytes);
    }
    SetOwnerCrownNameUse(g_CrownOwner.owner, 0, positions[0] + 1);
    SetOwnerCrownNameUse(g_CrownOwner.owner, 1, positions[1] + 1);
    CopyIntoSetup(g_FirstCrownName, names[0]);
    CopyIntoSetup(g_SecondCrownName, names[1]);
}

namespace {

// The question is asked again on every pass; null asks it with the setup's message.
void AskCrownNames(const char* question) {
    Dialogue& d = GetDialogue();
    for (;;) {
        if (question)
            d.OnSay(TalkLine{kTalkSpeaker, 0, question, false});
        else
            d.Prompt(kTalkSpeaker, kMessageHowMany);
        const uint32_t use = AskCrownNameUse();
        if (use == 1) {
            EnterOneCrownName();
            SetOwnerCrownNameMode(g_CrownOwner.owner, 0);
            SetCrownNameCount(1);
            return;
        }
        if (use == 2) {
            EnterTwoCrownNames();
            SetCrownNameCount(2);
            return;
        }
        if (!d.Ask(kTalkSpeaker, kMessageReallyNone)) continue;
        SetOwnerCrownNameUse(g_CrownOwner.owner, 0, 0);
        SetOwnerCrownNameUse(g_CrownOwner.owner, 1, 0);
        SetOwnerCrownNameMode(g_CrownOwner.owner, 0);
        SetCrownNameCount(0);
        // Names typed on an earlier pass from the profile sheet are not kept.
        CopyIntoSetup(g_FirstCrownName, "");
        CopyIntoSetup(g_SecondCrownName, "");
        return;
    }
}

}  // namespace

void ChooseCrownNames() { AskCrownNames(nullptr); }

void ChooseClubCrownNames(const char* question, char* first, char* second) {
    char* const setupFirst = g_FirstCrownName;
    char* const setupSecond = g_SecondCrownName;
    SetCrownNameBuffers(first, second);
    g_CrownOwner = CrownNameOwner{kOwnerPartner, 2};
    AskCrownNames(question);
    g_CrownOwner = CrownNameOwner{};
    SetCrownNameBuffers(setupFirst, setupSecond);
}

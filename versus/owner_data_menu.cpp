// The owner data menu: rival owners from owner files, the player's owner file, and the player's
// registration with the lobby behind the terms of the network feature.
#include "versus/owner_data_menu.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/memory.h"
#include "gamekit/buttons.h"
#include "gamekit/frames.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_hooks.h"
#include "platform/platform.h"
#include "versus/lobby_busy_box.h"
#include "versus/lobby_commands.h"
#include "versus/owner_record.h"
#include "versus/rival_owner_window.h"

const char kUploadedFaceFileName[] = "RZQOWVS.RZQ";

namespace {

constexpr uint32_t kMessageMenu = 8000;
constexpr uint32_t kMessageTooEarly = 8002;
constexpr uint32_t kMessageAskExport = 8003;
constexpr uint32_t kMessageExportFailed = 8013;
constexpr uint32_t kMessageExported = 8014;
constexpr uint32_t kMessageConfirmOwner = 60005;
constexpr uint32_t kMessageTermsFirst = 60006;
constexpr uint32_t kMessageConfirmHow = 60008;
constexpr uint32_t kMessageStopRegistration = 60009;
constexpr uint32_t kMessageRegistrationStopped = 60010;
constexpr uint32_t kMessageUploading = 60011;
constexpr uint32_t kMessageRegistered = 60012;
constexpr uint32_t kMessageNotRegistered = 60013;
constexpr uint32_t kMessageOwnerBarred = 60046;

constexpr uint32_t kImportExplanation = 6;
constexpr uint32_t kExportExplanation = 7;
constexpr uint32_t kRegistrationExplanation = 29;
constexpr uint32_t kOwnerWindowFlags = 23;
constexpr int32_t kLetWindowRun = 6;
constexpr int32_t kCloseWindow = 10;

// IsTermsAccepted and SetTermsAccepted share this key and name. Changing either would lose the
// stored acceptance, and players would have to agree again.
const char kTermsKey[] = "Software\\Farrowby\\Hoskavel 5 QV\\General";
const char kTermsName[] = "Kiyaku";

constexpr uint16_t kTermsWindowId = 3860;
constexpr int32_t kTermsWidth = 752;
const char kTermsTitle[] = "「Hoskavel ５ クオヴァ」ネットワーク機能";
const char kTermsSubtitle[] = "利用規約";
const char kTermsText1[] =
    "この利用規約（以下「本規約」といいます）は、本ゲームのネットワーク機能（以下「本機能」\n"
    "といいます）を利用するすべてのお客様に適用されます。本機能をご利用になる前に、本規約を\n"
    "よくお読みください。「同意する」を選ばれた時点で、本規約に同意されたものとみなします。\n"
    "\n"
    "第１条（本機能の内容）\n"
    "本機能は、お客様の馬主データをサーバーに登録し、他のお客様の馬主データと対戦するため\n"
    "のものです。登録される内容は、馬主名、読み、冠名、勝ち鞍、勝負服、牧場の情報、能力値\n"
    "および顔写真で、氏名や住所など、お客様ご本人を特定する情報は送信されません。\n"
    "\n"
    "第２条（登録された馬主データの扱い）\n"
    "登録された馬主データは、他のお客様の対戦相手として表示され、対戦の結果とともに集計\n"
    "されます。一度登録された馬主データは、同じお客様が新たに登録し直すまで公開されます。\n"
    "\n"
    "第３条（禁止事項）\n"
    "お客様は、本機能の利用にあたり、次の行為をしてはなりません。\n"
    "　一　他人を傷つける言葉や、公の秩序に反する言葉を馬主名や冠名に使うこと\n"
    "　二　改造したデータや、正規の手順によらないデータを登録すること\n"
    "　三　サーバーに過大な負荷をかけること、その他本機能の運営を妨げること\n"
    "　四　その他、運営者が不適切と判断する行為\n"
    "\n"
    "第４条（登録の取り消し）\n"
    "前条に反すると認められた馬主データは、予告なく使用を禁止し、削除することがあります。\n"
    "使用を禁止された馬主データは、本機能で対戦相手として選ばれなくなります。\n"
    "\n";
const char kTermsText2[] =
    "第５条（本機能の変更と終了）\n"
    "運営者は、お客様への予告なく、本機能の内容を変更し、または提供を終了することが\n"
    "あります。通信回線やサーバーの保守のため、一時的に利用できないこともあります。\n"
    "\n"
    "第６条（免責）\n"
    "本機能の利用により生じた損害について、運営者はその責任を負いません。通信の費用は\n"
    "お客様のご負担となります。ゲームのセーブデータは、本機能の利用前に保存してください。\n"
    "\n"
    "第７条（規約の変更）\n"
    "本規約は、必要に応じて変更されることがあります。変更後に本機能を利用された場合は、\n"
    "変更後の本規約に同意されたものとみなします。\n"
    "\n"
    "以上の内容に同意される場合は「同意する」を、同意されない場合は「同意しない」を\n"
    "選んでください。同意されない場合、インターネット登録は行われません。\n";


void Explain(uint32_t feature) {
    if (g_WindowHooks.explainFeature) g_WindowHooks.explainFeature(feature);
}

// The player's own owner window; its closing command.
int32_t ShowPlayerOwnerWindow(InfoActionFn action) { return ShowOwnerWindow(kOwnerPlayer, kOwnerWindowFlags, action); }

void ImportRivals() {
    Explain(kImportExplanation);
    DarkScreenPanel dark(kRivalWindowId - 1);
    dark.Show();
    RunRivalOwnerWindow();
    dark.Hide();
}

// Three things end the export before a file is chosen: the first weeks of a game, an owner window
// left with anything but kInfoMarked, and a no to the question. Only the first is explained to the
// player.
void ExportOwner() {
    Explain(kExportExplanation);
    Dialogue& d = GetDialogue();
    if (IsOwnerDataTooEarly()) {
        d.Say(CurrentSecretarySpeaker(), kMessageTooEarly);
        return;
    }
    if (ShowPlayerOwnerWindow(nullptr) != kInfoMarked) return;
    if (!d.Ask(CurrentSecretarySpeaker(), kMessageAskExport)) return;
    switch (ExportOwnerFile()) {
        case 2: d.Say(CurrentSecretarySpeaker(), kMessageExported); break;
        case 1: d.Say(CurrentSecretarySpeaker(), kMessageExportFailed); break;
        default: break;
    }
}

// The face the owner-versus mode shows for the player, replaced whole so that a failed write leaves
// the old file as it was. False when it could not be written.
bool WriteUploadedFace() {
    SubHeapBuffer face(g_WorkHeap, kOwnerFaceBytes);
    plat::Files* files = plat::Get().files;
    if (face.Data() == nullptr || files == nullptr) return false;
    CopyPlayerFacePicture(face.Data());
    return files->ReplaceWhole(kUploadedFaceFileName, face.Data(), kOwnerFaceBytes);
}

// Leads from the terms through the confirmed owner to the upload. No entry is built or sent before
// the owner window returns kInfoMarked. Acceptance of the terms is stored before that window
// opens, so stopping later does not undo it.
void Register() {
    Dialogue& d = GetDialogue();
    if (!IsTermsAccepted()) {
        d.Say(CurrentSecretarySpeaker(), kMessageTermsFirst);
        if (!RunTermsDialog()) return;
        SetTermsAccepted();
    }
    // Whenever the window closes without a marked owner, the player is asked whether to stop. A no
    // opens the window again, so the loop ends only with a marked owner or a yes.
    while (ShowPlayerOwnerWindow(ConfirmUploadOwner) != kInfoMarked) {
        d.Open(CurrentSecretarySpeaker());
        const bool stop = d.Ask(CurrentSecretarySpeaker(), kMessageStopRegistration);
        if (stop) d.Say(CurrentSecretarySpeaker(), kMessageRegistrationStopped);
        d.Close();
        if (stop) return;
    }
    ScopedTalk talk(d, CurrentSecretarySpeaker());
    d.Prompt(CurrentSecretarySpeaker(), kMessageUploading);
    SubHeapBuffer record(g_WorkHeap, kLobbyEntryBytes);
    if (record.Data() == nullptr) {
        d.SayText(CurrentSecretarySpeaker(), kNoWorkMemoryText);
        return;
    }
    int result = 0;
    {
        // The inner block ends the busy box's life before any result is told, so the box does not
        // stay up during the messages.
        LobbyBusyBox busy;
        std::memset(record.Data(), 0, kLobbyEntryBytes);
        BuildUploadRecord(record.Data());
        LobbyEntry entry;
        std::memcpy(entry.bytes, record.Data(), kLobbyEntryBytes);
        result = LobbyUpload(entry);
    }
    // The face file is replaced only after the upload succeeded; otherwise the earlier file stays.
    // If only the face fails, the registration still stands and the player gets both messages.
    if (result == 0) {
        d.Say(CurrentSecretarySpeaker(), kMessageRegistered);
        if (!WriteUploadedFace()) d.SayText(CurrentSecretarySpeaker(), kFaceNotWrittenText);
    } else if (result == kLobbyBarred) {
        d.Say(CurrentSecretarySpeaker(), kMessageOwnerBarred);
    } else {
        ShowLobbyError(result);
        d.Say(CurrentSecretarySpeaker(), kMessageNotRegistered);
    }
}

}  // namespace

// The counters start at 0, so weeks 0, 1 and 2 of the first month are too early and week 3 passes.
// Export and registration ask this; importing rivals does not.
bool IsOwnerDataTooEarly() {
    return GetYear() == 0 && GetCalendarMonth() == 0 && GetCalendarWeek() < 3;
}

bool IsTermsAccepted() {
    plat::Settings* settings = plat::Get().settings;
    uint32_t value = 0;
    return settings != nullptr && settings->GetNumber(kTermsKey, kTermsName, value) && value == 1;
}

// Without settings nothing is stored: Register goes on this time, since it does not check again,
// and shows the terms at the next registration.
void SetTermsAccepted() {
    if (plat::Settings* settings = plat::Get().settings) settings->SetNumber(kTermsKey, kTermsName, 1);
}

void BuildUploadRecord(uint8_t* record) {
    LobbyEntry entry;
    BuildPlayerLobbyEntry(entry);
    std::memcpy(record, entry.bytes, kLobbyEntryBytes);
}

// The owner argument is ignored because ShowPlayerOwnerWindow opens the window for the player
// alone. A yes keeps the window open, since the owner is still to be marked there.
int32_t ConfirmUploadOwner(uint32_t) {
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    const bool yes = d.Ask(CurrentSecretarySpeaker(), kMessageConfirmOwner);
    if (yes) d.Say(CurrentSecretarySpeaker(), kMessageConfirmHow);
    d.Close();
    return yes ? kLetWindowRun : kCloseWindow;
}

// ---- The terms dialog -----------------------------------------------------------------------------

TermsDialog::~TermsDialog() { Release(); }

// The buttons are made anew at each Show and belong to the dialog, so Hide must come before
// another Show, which overwrites buttons_.
void TermsDialog::Show() {
    Create(g_MainWindowId, kTermsWindowId, 0xA080, 24, 0, kTermsWidth, 600, 250);
    buttons_[0] = new TextButton(kAgree, Rect{536, 552, 88, 24}, "同意する", 0xFFFF);
    buttons_[1] = new TextButton(kDecline, Rect{632, 552, 88, 24}, "同意しない", 0xFFFF);
    for (TextButton* b : buttons_) AddChild(b);
    Widget::Show();
}

// A button leaves the child list before it is deleted, so the widget keeps no pointer to freed
// memory. Nulling the pointers lets the destructor call this again after Hide without deleting
// twice.
void TermsDialog::Release() {
    for (TextButton*& b : buttons_) {
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
}

void TermsDialog::Hide() {
    Widget::Hide();
    Release();
}

void TermsDialog::Paint() {
    ScopedUpdateHold hold;
    DrawFramedPanel(*this, 0, 0, kTermsWidth, 600, 0);
    SetTextColor(4, kTextInk, 0);
    // Eight pixels for each byte, so a double-byte character takes 16. The four characters of the
    // subtitle are 8 bytes or 64 pixels and start at (752 - 64) / 2 = 344.
    auto centred = [](const char* text) { return (kTermsWidth - 8 * static_cast<int32_t>(std::strlen(text))) / 2; };
    DrawTextAt(centred(kTermsTitle), 16, kTermsTitle);
    DrawTextAt(centred(kTermsSubtitle), 48, kTermsSubtitle);
    SelectFont(2);
    // The step of 12 makes the terms fit: 24 lines of the first text and 14 of the second take 38
    // * 12 = 456 pixels, from 80 to 536, above the buttons at 552. The old step is put back
    // because lineHeight outlives this call.
    const int32_t line = lineHeight;
    lineHeight = 12;
    DrawTextAt(16, 80, kTermsText1);
    // Takes no position and goes on from the first text, so nothing may be drawn between the two.
    DrawText(kTermsText2);
    lineHeight = line;
    SelectDefaultFont();
}

// Agreeing sets the modal result to 0, which RunTermsDialog reports as 1; declining raises the end
// flag instead. RunTermsDialog takes only a result of -1 as a refusal.
void TermsDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kAgree) g_ModalResult = 0;
    if (event.code == kDecline) g_ModalEndFlag = 1;
}

int RunTermsDialog() {
    TermsDialog dialog;
    {
        ScopedUpdateHold hold;
        dialog.Show();
    }
    const int32_t result = RunModal(g_MainWindowId);
    dialog.Hide();
    return result != -1 ? 1 : 0;
}

// ---- The menu -------------------------------------------------------------------------------------

void RunOwnerDataMenu() {
    // The order must match the cases below, which go by the index of the chosen label.
    static const char* const kLabels[3] = {"馬主データの導入", "馬主データの出力", "インターネット登録"};
    Dialogue& d = GetDialogue();
    d.Say(CurrentSecretarySpeaker(), kMessageMenu);
    MenuRequest menu;
    menu.count = 3;
    menu.labels = kLabels;
    switch (d.Menu(menu)) {
        case 0: ImportRivals(); break;
        case 1: ExportOwner(); break;
        case 2:
            Explain(kRegistrationExplanation);
            if (IsOwnerDataTooEarly())
                d.Say(CurrentSecretarySpeaker(), kMessageTooEarly);
            else
                Register();
            break;
        default: break;
    }
}

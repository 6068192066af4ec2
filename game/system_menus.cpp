// The system and information menus, the end of a game, the name changes and the facility report.
#include "game/system_menus.h"

#include <algorithm>
#include <cstring>

#include "breeding/facility_window.h"
#include "database/calendar.h"
#include "database/game_state.h"
#include "database/hall_of_honour.h"
#include "database/owner.h"
#include "database/ranch.h"
#include "events/ending_replay.h"
#include "events/event_manager.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "game/explanations.h"
#include "game/options_dialog.h"
#include "game/save_slots.h"
#include "game/system_dialogue.h"
#include "game/title_menu.h"
#include "gamekit/talk_speakers.h"
#include "honours/trophy_room.h"
#include "info/chronicle_viewer.h"
#include "info/record_windows.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/sound.h"
#include "versus/owner_data_menu.h"

namespace {

constexpr int32_t kSystemRows = 5;
constexpr int32_t kInformationRows = 6;
constexpr uint32_t kEndingCount = 3;
constexpr uint32_t kWeeklyFacilityEvent = 13;
constexpr uint32_t kRanchSlotCount = 11;

const char* const kSystemLabels[kSystemRows] = {"馬主データ", "環境設定", "セーブ", "ロード", "終了"};
const char* const kInformationLabels[kInformationRows] = {"レコード", "殿堂馬", "優勝カップ",
                                                          "年表",     "サイアーライン", "エンディング"};
const char* const kNameChangeLabels[4] = {"馬主名", "牧場名", "冠名１", "冠名２"};
const char* const kEndingNames[kEndingCount] = {"国内ＧⅠ全制覇", "主要海外ＧⅠ全制覇", "牧場拡張完了"};
const char* const kFacilityNames[10] = {"基本施設",       "坂路施設",       "トラックコース", "獣医施設",
                                        "温泉施設",       "幼駒育成施設",   "種牡馬繋養施設", "休養馬繋養施設",
                                        "牧草施設",       "観光施設"};

const char* Text(uint32_t message) { return GetMessageText(message); }

void Say(SystemDialogue& dialogue, uint32_t message) { dialogue.Say(message, Text(message), 1); }

bool Ask(SystemDialogue& dialogue, uint32_t message) { return dialogue.Ask(message, Text(message)); }

// The secretary says one text in a talk of its own.
void SecretarySays(uint32_t message) {
    SystemDialogue& dialogue = GetSystemDialogue();
    dialogue.Open(CurrentSecretarySpeaker());
    Say(dialogue, message);
    dialogue.Close();
}

// The in-game load: 1 when a game was loaded. A load that fails has changed nothing (the slots are
// checked whole before anything is installed), so the running game simply goes on.
int LoadFromSystemMenu(SystemDialogue& dialogue) {
    const int result = AskLoadSlot(kCurrentSecretarySpeaker, dialogue);
    if (result != 0) {
        SetSkipWeeklyTurn(0);
        return 0;
    }
    SetSkipWeeklyTurn(1);
    StartGameSession();
    SetEndRequested(0);
    return 1;
}

// One crown-name entry: repeated while it would give both crown names the same text and the same
// use. An entry that is cancelled keeps the old name.
void ChangeCrownName(SystemDialogue& dialogue, uint32_t owner, uint32_t index, uint32_t prompt, uint32_t refusal) {
    const uint32_t other = 1 - index;
    char name[12] = {};
    Say(dialogue, prompt);
    for (;;) {
        if (dialogue.Input(NameEntryKind::CrownName, name, 11, kCurrentSecretarySpeaker) != 0) return;
        const bool sameUse = GetOwnerCrownNameUse(owner, 0) == GetOwnerCrownNameUse(owner, 1);
        if (!sameUse || std::strcmp(name, GetOwnerCrownName(owner, other)) != 0) break;
        Say(dialogue, refusal);
    }
    SetRegisteredOwnerText(owner, index, name);
}

void ChangeOwnerName(SystemDialogue& dialogue, uint32_t owner) {
    char family[10] = {};
    char given[10] = {};
    char reading[34] = {};
    Say(dialogue, 8024);
    if (dialogue.Input(NameEntryKind::FullWidth, family, 9, kCurrentSecretarySpeaker) != 0) return;
    SetOwnerFamilyName(owner, family);
    Say(dialogue, 8025);
    if (dialogue.Input(NameEntryKind::FullWidth, given, 9, kCurrentSecretarySpeaker) != 0) return;
    SetOwnerGivenName(owner, given);
    Say(dialogue, 8026);
    if (dialogue.Input(NameEntryKind::Reading, reading, 33, kCurrentSecretarySpeaker) != 0) return;
    SetOwnerReading(owner, reading);
}

void ChangeRanchName(SystemDialogue& dialogue, uint32_t owner) {
    const uint32_t ranch = GetOwnerRanch(owner);
    char name[14] = {};
    char reading[34] = {};
    Say(dialogue, 8027);
    if (dialogue.Input(NameEntryKind::FullWidth, name, 13, kCurrentSecretarySpeaker) != 0) return;
    SetRanchName(ranch, name);
    Say(dialogue, 8028);
    if (dialogue.Input(NameEntryKind::Reading, reading, 33, kCurrentSecretarySpeaker) != 0) return;
    reading[8] = '\0';   // the ranch keeps the first eight bytes of its reading
    SetRanchReading(ranch, reading);
}

}  // namespace

Point SystemMenuPosition(const char* const* labels, int32_t count, int32_t rows) {
    int32_t longest = 0;
    for (int32_t i = 0; i < count; ++i) longest = std::max(longest, static_cast<int32_t>(std::strlen(labels[i])));
    const int32_t w = 8 * longest;
    return Point{std::max(0, 552 - (w - 80) / 2), std::max(0, 560 - (rows * 32 + 48))};
}

int RunSystemMenu() {
    SystemDialogue& dialogue = GetSystemDialogue();
    const Point at = SystemMenuPosition(kSystemLabels, kSystemRows, kSystemRows);
    for (;;) {
        switch (dialogue.Menu(at.x, at.y, kSystemRows, kSystemLabels)) {
            case 0: RunOwnerDataMenu(); break;
            case 1: RunOptionsDialog(); break;
            case 2: AskSaveSlot(dialogue); break;
            case 3:
                if (LoadFromSystemMenu(dialogue)) return 1;
                break;
            case 4:
                ConfirmEndGame();
                if (IsEndRequested()) return 1;
                break;
            default: return 0;
        }
    }
}

void RunInformationMenu() {
    SystemDialogue& dialogue = GetSystemDialogue();
    bool anyEnding = false;
    for (uint32_t e = 0; e < kEndingCount; ++e) anyEnding = anyEnding || IsEndingSeen(e);
    const int32_t count = anyEnding ? kInformationRows : kInformationRows - 1;
    // The menu keeps its place whether or not the endings row is there.
    const Point at = SystemMenuPosition(kInformationLabels, count, kInformationRows);
    for (;;) {
        switch (dialogue.Menu(at.x, at.y, count, kInformationLabels)) {
            case 0:
                ExplainRecords();
                RunCourseRecords();
                break;
            case 1:
                ExplainHallOfFame();
                if (CountHonouredHorses() > 0) {
                    RunHallOfFameWindow();
                } else {
                    SecretarySays(8044);
                }
                break;
            case 2:
                ExplainTrophyRoom();
                RunTrophyRoom();
                break;
            case 3:
                ExplainChronology();
                RunChronicleViewer();
                break;
            case 4:
                ExplainSireLines();
                RunSireLineViewer();
                break;
            case 5: RunEndingReplayMenu(); break;
            default: return;
        }
    }
}

void ConfirmEndGame() {
    SystemDialogue& dialogue = GetSystemDialogue();
    dialogue.Open(CurrentSecretarySpeaker());
    const bool end = Ask(dialogue, 8042);
    const bool save = end && Ask(dialogue, 8043);
    dialogue.Close();
    if (save) AskSaveSlot(dialogue);
    if (end) SetEndRequested(1);
}

void RunEndingReplayMenu() {
    SystemDialogue& dialogue = GetSystemDialogue();
    const char* labels[kEndingCount] = {};
    uint32_t endings[kEndingCount] = {};
    int32_t count = 0;
    for (uint32_t e = 0; e < kEndingCount; ++e) {
        if (!IsEndingSeen(e)) continue;
        labels[count] = kEndingNames[e];
        endings[count++] = e;
    }
    const int musicOn = IsMusicOn();
    for (;;) {
        const int row = dialogue.Menu(-1, -1, count, labels);
        if (row < 0 || row >= count) return;
        StopMusic();
        ReplayEnding(endings[row]);
        if (musicOn) {
            QueueMusic(static_cast<int>(GetCurrentSeason()), 1, 0);
        } else {
            StopMusic();
        }
    }
}

void RunNameChangeMenu(uint32_t owner) {
    SystemDialogue& dialogue = GetSystemDialogue();
    for (;;) {
        int32_t count = 4;
        for (uint32_t i = 0; i < 2; ++i) count -= GetRegisteredOwnerText(owner, i)[0] == '\0' ? 1 : 0;
        const int choice = dialogue.Menu(-1, -1, count, kNameChangeLabels);
        if (choice < 0) return;
        if (choice == 2 && GetRegisteredOwnerText(owner, 0)[0] == '\0') continue;
        dialogue.Open(CurrentSecretarySpeaker());
        switch (choice) {
            case 0: ChangeOwnerName(dialogue, owner); break;
            case 1: ChangeRanchName(dialogue, owner); break;
            case 2: ChangeCrownName(dialogue, owner, 0, 8029, 7050); break;
            default: ChangeCrownName(dialogue, owner, 1, 8030, 7049); break;
        }
        dialogue.Close();
    }
}

uint32_t FacilityReportNameIndex(uint32_t kind) {
    static const uint32_t kIndexOfKind[9] = {1, 2, 5, 6, 7, 9, 3, 4, 8};   // kinds 4-12
    return kind >= 4 && kind <= 12 ? kIndexOfKind[kind - 4] : 0;
}

const char* FacilityReportName(uint32_t index) { return index < 10 ? kFacilityNames[index] : ""; }

int IsPlayerRanchComplete() {
    uint32_t building = 0, built = 0;
    for (uint32_t slot = 0; slot < kRanchSlotCount; ++slot) {
        const uint32_t kind = GetRanchSlotFacility(kRanchPlayer, slot);
        if (kind == 0 || kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 12) continue;
        const uint32_t state = GetRanchSlotState(kRanchPlayer, slot);
        building += state == 0;
        built += state == 1;
    }
    bool allEndings = true;
    for (uint32_t e = 0; e < kEndingCount; ++e) allEndings = allEndings && IsEndingSeen(e);
    return building == 0 && built == 6 && !allEndings ? 1 : 0;
}

void TalkFacilityReport() {
    SystemDialogue& dialogue = GetSystemDialogue();
    const int32_t secretary = CurrentSecretarySpeaker();
    if (!EventManager::IsHappened(kEventWeekly, kWeeklyFacilityEvent)) {
        SecretarySays(2001);
        return;
    }
    if (GetFacilityUnderWork() != 0 && GetFacilityWorkWeeks() != 0) {
        SetMsgRegister(static_cast<int32_t>(GetFacilityWorkWeeks()), 0);
        const uint32_t index = FacilityReportNameIndex(GetFacilityUnderWork());
        dialogue.Open(secretary);
        if (index == 8) {
            Say(dialogue, 11001);
        } else {
            char text[600];
            FormatString(text, Text(11002), FacilityReportName(index));
            dialogue.Say(11002, text, 1);
        }
        dialogue.Close();
        return;
    }
    const uint32_t facilities[8] = {
        GetRanchFacilityC(kRanchPlayer), GetRanchFacilityD(kRanchPlayer), GetRanchFacilityE(kRanchPlayer),
        GetRanchFacilityF(kRanchPlayer), GetRanchFacilityG(kRanchPlayer), GetRanchFacilityH(kRanchPlayer),
        GetRanchFacilityI(kRanchPlayer), GetRanchFacilityJ(kRanchPlayer)};
    const bool any = std::any_of(std::begin(facilities), std::end(facilities), [](uint32_t f) { return f != 0; });
    const bool allBuilt = std::all_of(std::begin(facilities), std::end(facilities), [](uint32_t f) { return f == 2; });
    const int32_t manager = RanchManagerSpeaker();
    if (any) {
        dialogue.Open(manager);
        Say(dialogue, 11004);
    } else {
        dialogue.Open(secretary);
        Say(dialogue, 11000);
        dialogue.SayAs(manager, 11004, Text(11004));
    }
    const int complete = IsPlayerRanchComplete();
    if (allBuilt && complete) Say(dialogue, 11005);
    Say(dialogue, 11006);
    dialogue.Close();
    RunFacilityWindow(complete);
}

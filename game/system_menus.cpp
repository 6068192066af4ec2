// The system and information menus, the end of a game, the name changes and the facility report.
#include "game/system_menus.h"

#include <algorithm>
#include <cstring>

#include "breeding/facility_window.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "events/ending_replay.h"
#include "events/event_manager.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "game/explanations.h"
#include "game/options_dialog.h"
#include "game/save_slots.h"
#include "game/title_menu.h"
#include "gamekit/talk_speakers.h"
#include "honours/trophy_room.h"
#include "info/chronicle_viewer.h"
#include "info/dialogue.h"
#include "info/record_windows.h"
#include "media/message_context.h"
#include "media/sound.h"
#include "versus/owner_data_menu.h"

namespace {

// Runs the menus of the system drawer as loops: the menu is asked through GetDialogue, the chosen
// row starts a window, talk or entry, and then the menu comes back until it is cancelled. Of these
// loops only RunSystemMenu reports a result, 1 when a load or a confirmed end must stop its
// caller. The end travels through the end-requested flag, which ConfirmEndGame sets and
// RunSystemMenu reads back. Renaming stores each confirmed entry at once, and the facility report
// chooses between three talks, of which only the last leads on to the facility window.
constexpr int32_t kSystemRows = 5;
constexpr int32_t kInformationRows = 6;
constexpr uint32_t kEndingCount = 3;
constexpr uint32_t kWeeklyFacilityEvent = 13;
constexpr uint32_t kRanchSlotCount = 11;

// The position of a label is the case number in RunSystemMenu, so the two must be reordered
// together.
const char* const kSystemLabels[kSystemRows] = {"馬主データ", "環境設定", "セーブ", "ロード", "終了"};
// The endings row stands last so that RunInformationMenu can leave it out by passing a count of 5,
// with the other case numbers unchanged.
const char* const kInformationLabels[kInformationRows] = {"レコード", "殿堂馬", "優勝カップ",
                                                          "年表",     "サイアーライン", "エンディング"};
const char* const kNameChangeLabels[4] = {"馬主名", "牧場名", "冠名１", "冠名２"};
const char* const kEndingNames[kEndingCount] = {"国内ＧⅠ全制覇", "主要海外ＧⅠ全制覇", "牧場拡張完了"};
// Indexed by the result of FacilityReportNameIndex; entry 0 is also what a kind outside its table
// gets.
const char* const kFacilityNames[10] = {"基本施設",       "坂路施設",       "トラックコース", "獣医施設",
                                        "温泉施設",       "幼駒育成施設",   "種牡馬繋養施設", "休養馬繋養施設",
                                        "牧草施設",       "観光施設"};

// The messages of the menus' talks.
constexpr uint32_t kMessageNoManagerYet = 2001;
constexpr uint32_t kMessageCrownNameRepeatsFirst = 7049;
constexpr uint32_t kMessageCrownNameRepeatsSecond = 7050;
constexpr uint32_t kSystemMenusMessageFamilyName = 8024;
constexpr uint32_t kSystemMenusMessageGivenName = 8025;
constexpr uint32_t kMessageOwnerReading = 8026;
constexpr uint32_t kMessageRanchName = 8027;
constexpr uint32_t kMessageRanchReading = 8028;
constexpr uint32_t kMessageFirstCrownName = 8029;
constexpr uint32_t kMessageSecondCrownName = 8030;
constexpr uint32_t kMessageEndQuestion = 8042;
constexpr uint32_t kMessageSaveBeforeEnd = 8043;
constexpr uint32_t kMessageNoHonouredHorse = 8044;
constexpr uint32_t kMessageHandOverToManager = 11000;
constexpr uint32_t kMessagePastureUnderWork = 11001;
constexpr uint32_t kMessageFacilityUnderWork = 11002;
constexpr uint32_t kMessageManagersOpening = 11004;
constexpr uint32_t kMessageEverythingBuilt = 11005;
constexpr uint32_t kMessageBeforeFacilityWindow = 11006;

// The in-game load: 1 when a game was loaded. A load that fails has changed nothing (the slots are
// checked whole before anything is installed), so the running game simply goes on.
int LoadFromSystemMenu() {
    // AskLoadSlot answers 0 for a loaded game, the reverse of what this function returns.
    const int result = AskLoadSlot(kSecretaryOfPlayerSpeaker);
    if (result != 0) {
        SetSkipWeeklyTurn(0);
        return 0;
    }
    SetSkipWeeklyTurn(1);
    // The session is prepared from the tables just loaded, so this must follow a successful load.
    // The end request is cleared after it, so that one left from the former game does not end the
    // loaded one.
    StartGameSession();
    SetEndRequested(0);
    return 1;
}

// A name entry of the secretary's: true when confirmed.
bool Enter(EntryKind kind, char* buffer, int32_t size) {
    EntryRequest entry;
    entry.kind = kind;
    entry.buffer = buffer;
    entry.size = size;
    entry.speaker = kSecretaryOfPlayerSpeaker;
    return GetDialogue().Enter(entry);
}

// One crown-name entry: repeated while it would give both crown names the same text and the same
// use. An entry that is cancelled keeps the old name.
void ChangeCrownName(uint32_t owner, uint32_t index, uint32_t prompt, uint32_t refusal) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    // Turns 0 into 1 and 1 into 0, so index must be one of these two.
    const uint32_t other = 1 - index;
    // One byte longer than the size passed to the entry and filled with zeros, so the text stays
    // terminated even if all 11 bytes are written. The other name buffers keep the same spare
    // byte.
    char name[12] = {};
    d.Say(secretary, prompt);
    for (;;) {
        if (!Enter(EntryKind::CrownName, name, 11)) return;
        const bool sameUse = GetOwnerCrownNameUse(owner, 0) == GetOwnerCrownNameUse(owner, 1);
        // The same text is refused only while both crown names have the same use. With different
        // uses the texts are not compared and the entry is accepted.
        if (!sameUse || std::strcmp(name, GetOwnerCrownName(owner, other)) != 0) break;
        d.Say(secretary, refusal);
    }
    SetRegisteredOwnerText(owner, index, name);
}

// Asks for three entries in a row and stores each as soon as it is confirmed. Cancelling the
// second, for example, keeps the new family name beside the old given name and reading.
void ChangeOwnerName(uint32_t owner) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    char family[10] = {};
    char given[10] = {};
    char reading[34] = {};
    d.Say(secretary, kSystemMenusMessageFamilyName);
    if (!Enter(EntryKind::FullWidth, family, 9)) return;
    SetOwnerFamilyName(owner, family);
    d.Say(secretary, kSystemMenusMessageGivenName);
    if (!Enter(EntryKind::FullWidth, given, 9)) return;
    SetOwnerGivenName(owner, given);
    d.Say(secretary, kMessageOwnerReading);
    if (!Enter(EntryKind::Reading, reading, 33)) return;
    SetOwnerReading(owner, reading);
}

// The name is stored before the reading is asked for, so cancelling the reading leaves the new
// name with the old reading.
void ChangeRanchName(uint32_t owner) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    const uint32_t ranch = GetOwnerRanch(owner);
    char name[14] = {};
    char reading[34] = {};
    d.Say(secretary, kMessageRanchName);
    if (!Enter(EntryKind::FullWidth, name, 13)) return;
    SetRanchName(ranch, name);
    d.Say(secretary, kMessageRanchReading);
    if (!Enter(EntryKind::Reading, reading, 33)) return;
    reading[8] = '\0';   // the ranch keeps the first eight bytes of its reading
    SetRanchReading(ranch, reading);
}

// A menu of the drawer at (x, y): the row chosen, or -1.
int32_t DrawerMenu(Point at, int32_t count, const char* const* labels) {
    MenuRequest menu;
    menu.x = at.x;
    menu.y = at.y;
    menu.count = count;
    menu.labels = labels;
    return GetDialogue().Menu(menu);
}

}  // namespace

Point SystemMenuPosition(const char* const* labels, int32_t count, int32_t rows) {
    int32_t longest = 0;
    // The length is counted in bytes, and each byte is taken as 8 pixels wide.
    for (int32_t i = 0; i < count; ++i) longest = std::max(longest, static_cast<int32_t>(std::strlen(labels[i])));
    const int32_t w = 8 * longest;
    // The middle of the text width stays at x = 592: a longest label of 10 bytes gives w = 80 and
    // x = 552, one of 14 bytes gives w = 112 and x = 536, and both add up to 592 with half of w. A
    // row takes 32 pixels above a bottom line at 560, so 5 rows give y = 352 and 6 rows give 320.
    // The lower bound of 0 keeps very long or tall menus from starting off the screen.
    return Point{std::max(0, 552 - (w - 80) / 2), std::max(0, 560 - (rows * 32 + 48))};
}

int RunSystemMenu() {
    const Point at = SystemMenuPosition(kSystemLabels, kSystemRows, kSystemRows);
    for (;;) {
        switch (DrawerMenu(at, kSystemRows, kSystemLabels)) {
            case 0: RunOwnerDataMenu(); break;
            case 1: RunOptionsDialog(); break;
            case 2: AskSaveSlot(); break;
            case 3:
                if (LoadFromSystemMenu()) return 1;
                break;
            case 4:
                ConfirmEndGame();
                // ConfirmEndGame returns nothing, so the flag tells the answer. After a no it is
                // still clear and the menu opens again.
                if (IsEndRequested()) return 1;
                break;
            default: return 0;
        }
    }
}

void RunInformationMenu() {
    bool anyEnding = false;
    // One seen ending is enough for the sixth row. This is worked out once, before the loop, so
    // the row count stays the same while the menu is in use.
    for (uint32_t e = 0; e < kEndingCount; ++e) anyEnding = anyEnding || IsEndingSeen(e);
    const int32_t count = anyEnding ? kInformationRows : kInformationRows - 1;
    // The menu keeps its place whether or not the endings row is there.
    const Point at = SystemMenuPosition(kInformationLabels, count, kInformationRows);
    for (;;) {
        switch (DrawerMenu(at, count, kInformationLabels)) {
            case 0:
                ExplainRecords();
                RunCourseRecords();
                break;
            case 1:
                ExplainHallOfFame();
                if (CountHonouredHorses() > 0) {
                    RunHallOfFameWindow();
                } else {
                    Dialogue& d = GetDialogue();
                    d.Open(CurrentSecretarySpeaker());
                    d.Say(CurrentSecretarySpeaker(), kMessageNoHonouredHorse);
                    d.Close();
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
            // Can be chosen only when the count is 6, so the replay menu opened from here has at
            // least one row.
            case 5: RunEndingReplayMenu(); break;
            default: return;
        }
    }
}

void ConfirmEndGame() {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    const bool end = d.Ask(secretary, kMessageEndQuestion);
    // The && keeps the second question from being asked after a no to the first, so save can be
    // true only together with end.
    const bool save = end && d.Ask(secretary, kMessageSaveBeforeEnd);
    d.Close();
    // The talk window is closed before the slots open. The request below depends on end alone,
    // whatever comes of the saving.
    if (save) AskSaveSlot();
    if (end) SetEndRequested(1);
}

void RunEndingReplayMenu() {
    const char* labels[kEndingCount] = {};
    uint32_t endings[kEndingCount] = {};
    int32_t count = 0;
    for (uint32_t e = 0; e < kEndingCount; ++e) {
        if (!IsEndingSeen(e)) continue;
        labels[count] = kEndingNames[e];
        // Packs the seen endings together and remembers which ending each row stands for. With
        // only endings 0 and 2 seen, endings starts with 0, 2 and count is 2, so row 1 replays
        // ending 2.
        endings[count++] = e;
    }
    // Read before the first StopMusic, so neither that call nor a replay can change the answer
    // used to restore the music.
    const int musicOn = IsMusicOn();
    for (;;) {
        MenuRequest menu;
        menu.count = count;
        menu.labels = labels;
        const int row = GetDialogue().Menu(menu);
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
    Dialogue& d = GetDialogue();
    for (;;) {
        int32_t count = 4;
        // Each empty crown name takes one row off the end: 4 rows with both registered, 3 with
        // only the first, 2 with neither. The count is taken anew on each pass because a rename
        // may have changed the names.
        for (uint32_t i = 0; i < 2; ++i) count -= GetRegisteredOwnerText(owner, i)[0] == '\0' ? 1 : 0;
        MenuRequest menu;
        menu.count = count;
        menu.labels = kNameChangeLabels;
        const int choice = d.Menu(menu);
        if (choice < 0) return;
        if (choice == 2 && GetRegisteredOwnerText(owner, 0)[0] == '\0') continue;
        d.Open(CurrentSecretarySpeaker());
        switch (choice) {
            case 0: ChangeOwnerName(owner); break;
            case 1: ChangeRanchName(owner); break;
            // The refusal speaks of the other crown name, since renaming the first can only repeat
            // the second, and the reverse below.
            case 2: ChangeCrownName(owner, 0, kMessageFirstCrownName, kMessageCrownNameRepeatsSecond); break;
            default: ChangeCrownName(owner, 1, kMessageSecondCrownName, kMessageCrownNameRepeatsFirst); break;
        }
        // The change functions return early on a cancelled entry without closing the talk, so the
        // one Close for all rows stands here.
        d.Close();
    }
}

uint32_t FacilityReportNameIndex(uint32_t kind) {
    static const uint32_t kIndexOfKind[9] = {1, 2, 5, 6, 7, 9, 3, 4, 8};   // kinds 4-12
    // Kind 12 reads entry 8 and gives 8, the pasture; kind 10 reads entry 6 and gives 3. Kinds 3
    // and 13 fall outside the table and give 0.
    return kind >= 4 && kind <= 12 ? kIndexOfKind[kind - 4] : 0;
}

const char* FacilityReportName(uint32_t index) { return index < 10 ? kFacilityNames[index] : ""; }

// Counts the slots of the remaining kinds by state and wants none in state 0 and exactly six in
// state 1. Six in state 1 and one in state 2 still pass, while a single slot in state 0 fails.
// Once all endings have been seen the answer is false, however much is built.
bool IsPlayerRanchComplete() {
    uint32_t building = 0, built = 0;
    for (uint32_t slot = 0; slot < kRanchSlotCount; ++slot) {
        const uint32_t kind = GetRanchSlotFacility(kRanchPlayer, slot);
        if (kind == 0 || kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 12) continue;
        const uint32_t state = GetRanchSlotState(kRanchPlayer, slot);
        building += state == 0;
        built += state == 1;
    }
    return building == 0 && built == 6 && !AreAllEndingsSeen();
}

void TalkFacilityReport() {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    // Until this event has happened the report ends here, without the facility window.
    if (!EventManager::IsHappened(kEventWeekly, kWeeklyFacilityEvent)) {
        d.Open(secretary);
        d.Say(secretary, kMessageNoManagerYet);
        d.Close();
        return;
    }
    if (GetFacilityUnderWork() != 0 && GetFacilityWorkWeeks() != 0) {
        // The weeks left go into the message register before the talk, so that the text can show
        // them.
        SetMsgRegister(static_cast<int32_t>(GetFacilityWorkWeeks()), 0);
        const uint32_t index = FacilityReportNameIndex(GetFacilityUnderWork());
        d.Open(secretary);
        // Index 8 is the pasture, which has a message of its own and needs no name; the other
        // kinds share one message that is given the name.
        if (index == 8)
            d.Say(secretary, kMessagePastureUnderWork);
        else
            d.Say(secretary, kMessageFacilityUnderWork, FacilityReportName(index));
        d.Close();
        return;
    }
    const uint32_t facilities[8] = {
        GetRanchFacilityC(kRanchPlayer), GetRanchFacilityD(kRanchPlayer), GetRanchFacilityE(kRanchPlayer),
        GetRanchFacilityF(kRanchPlayer), GetRanchFacilityG(kRanchPlayer), GetRanchFacilityH(kRanchPlayer),
        GetRanchFacilityI(kRanchPlayer), GetRanchFacilityJ(kRanchPlayer)};
    const bool any = std::any_of(std::begin(facilities), std::end(facilities), [](uint32_t f) { return f != 0; });
    const bool allBuilt = std::all_of(std::begin(facilities), std::end(facilities), [](uint32_t f) { return f == 2; });
    const uint32_t manager = RanchManagerSpeaker();
    // If even one of the eight values is not 0, the manager opens the talk himself. With all eight
    // at 0 the secretary opens it and hands over, and the manager goes on in the same window.
    if (any) {
        d.Open(manager);
    } else {
        d.Open(secretary);
        d.Say(secretary, kMessageHandOverToManager);
    }
    d.Say(manager, kMessageManagersOpening);
    // Worked out once and used for both the talk and the facility window, so the two agree. The
    // message below also needs all eight facility values to be 2.
    const bool complete = IsPlayerRanchComplete();
    if (allBuilt && complete) d.Say(manager, kMessageEverythingBuilt);
    d.Say(manager, kMessageBeforeFacilityWindow);
    d.Close();
    RunFacilityWindow(complete);
}

// The edited-data choices of a new game, spoken by the guide.
#include "game/edited_data_choices.h"

#include <vector>

#include "database/database_files.h"
#include "database/find_queries.h"
#include "database/ranch.h"
#include "database/stallion.h"
#include "database/table_module.h"
#include "editors/edit_stallion_list.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/text_format.h"
#include "gamekit/choice_menu.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_text.h"

namespace {

// Bit 22 of a stallion query keeps the stallions with the edited mark.
constexpr uint32_t kEditedStallionsQuery = 0x00400000u;
constexpr int kStoryCategory = 10;
constexpr uint32_t kEditedStallionStoryFlag = 22;
constexpr const char kReadFailedText[] = "データの読み込みに失敗しました";

constexpr uint32_t kStudRanchByArea[] = {20, 9, 18, 2, 21, 20, 20};

const char* const kNameUseItems[kNameUseChoices] = {
    "使用しない",
    "調教師名・騎手名のエディットデータを使用する",
    "調教師名のエディットデータを使用する",
    "騎手名のエディットデータを使用する",
};
// What question 7278 names for choices 1-3.
const char* const kNameUseTexts[kNameUseChoices] = {"", "調教師名および騎手名", "調教師名", "騎手名"};

// The base people database's trainer and jockey blocks (offsets in its plain data).
struct PeopleBlock {
    uint32_t offset;
    void (*load)(const void* source);
};
constexpr PeopleBlock kTrainerBlocks[] = {{29944, LoadTrainerTable}, {37620, LoadTrainer2Table}};
constexpr PeopleBlock kJockeyBlocks[] = {{45000, LoadJockeyTable}, {66208, LoadJockey2Table}};
static_assert(66208 + 9016 <= kPeopleDatabaseBytes);

int32_t Guide() { return SpecialSpeaker(0); }


}  // namespace

uint32_t ListEditedStallions(uint16_t* list) { return FindStallions(kEditedStallionsQuery, nullptr, list); }

void KeepOneEditedStallion(const uint16_t* list, uint32_t count, uint32_t keep) {
    for (uint32_t i = 0; i < count; ++i) {
        if (i == keep) continue;
        const uint32_t sire = FindStallionByRegistryId(GetStallionSireRegistryId(list[i]));
        if (sire < kStallionNone) DecStallionSonsAtStud(sire);
        ClearStallion(list[i]);
    }
    EventManager::SetHappened(kStoryCategory, kEditedStallionStoryFlag, 1);
}

uint32_t GetEditedStallionStudRanch(uint32_t area) {
    return area < sizeof(kStudRanchByArea) / sizeof(kStudRanchByArea[0]) ? kStudRanchByArea[area] : kRanchCount;
}

void ChooseEditedStallions() {
    uint16_t list[kStallionNone + 1];
    const uint32_t count = ListEditedStallions(list);
    if (count == 0) return;
    OpenTalkWindow(Guide(), nullptr, g_MainWindowId);
    while (!AskMessage(7270)) {
        if (AskMessage(7271)) {
            CloseTalkWindow();
            return;
        }
    }
    for (;;) {
        SayMessage(7273);
        CloseTalkWindow();
        const int32_t row = ShowEditStallionList(list, count);
        if (row < 0 || static_cast<uint32_t>(row) >= count) {
            if (AskTalk(Guide(), GetMessageText(7274), kYesNoButtons, g_MainWindowId)) return;
        } else {
            char question[512];
            FormatString(question, GetMessageText(7275), GetStallionName(list[row]));
            if (AskTalk(Guide(), question, kYesNoButtons, g_MainWindowId)) {
                KeepOneEditedStallion(list, count, static_cast<uint32_t>(row));
                return;
            }
        }
        OpenTalkWindow(Guide(), nullptr, g_MainWindowId);
    }
}

void AskEditedNameUse() {
    if (g_EditedNameFlags == 0) return;
    OpenTalkWindow(Guide(), nullptr, g_MainWindowId);
    int32_t choice = 0;
    for (;;) {
        bool confirmed = false;
        if (AskMessage(7276)) {
            choice = ShowChoiceMenu(-1, -1, kNameUseChoices, kNameUseItems, nullptr, 0, 0, g_MainWindowId,
                                    kNameUseChoices, 0);
            if (choice < 0 || choice >= kNameUseChoices) choice = 0;
            if (choice == 0) {
                confirmed = AskMessage(7277);
            } else {
                char question[512];
                FormatString(question, GetMessageText(7278), kNameUseTexts[choice]);
                confirmed = AskInTalkWindow(question, kYesNoButtons, 1) != 0;
            }
        } else {
            // A no here means no edited names, whatever the menu said before.
            choice = 0;
            confirmed = AskMessage(7277);
        }
        if (confirmed) break;
    }
    CloseTalkWindow();
    RestoreBaseNames(choice);
}

void RestoreBaseNames(int choice) {
    std::vector<uint8_t> plain;
    if (!ReadDatabasePlain(kBasePeopleDatabase, kPeopleDatabaseBytes, plain)) {
        // A base database whose checksum fails is no more usable than a missing one: the player
        // hears of both, and the edited names stay.
        ShowTalk(Guide(), kReadFailedText, g_MainWindowId);
        return;
    }
    const bool trainers = choice == 0 || choice == 3;
    const bool jockeys = choice == 0 || choice == 2;
    if (trainers)
        for (const PeopleBlock& b : kTrainerBlocks) b.load(plain.data() + b.offset);
    if (jockeys)
        for (const PeopleBlock& b : kJockeyBlocks) b.load(plain.data() + b.offset);
}

void PlaceEditedStallion() {
    uint16_t list[kStallionNone + 1];
    if (ListEditedStallions(list) == 0) return;
    const uint32_t ranch = GetEditedStallionStudRanch(GetRanchArea(kRanchPlayer));
    if (ranch < kRanchCount) SetStallionRanch(list[0], ranch);
}

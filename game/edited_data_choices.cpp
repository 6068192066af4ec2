// The edited-data choices of a new game, spoken by the guide.
#include "game/edited_data_choices.h"

#include <vector>

#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "editors/edit_stallion_list.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/text_format.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"

namespace {

// Bit 22 of a stallion query keeps the stallions with the edited mark.
constexpr uint32_t kEditedStallionsQuery = 0x00400000u;
constexpr int kStoryCategory = 10;
constexpr uint32_t kEditedStallionStoryFlag = 22;
constexpr const char kReadFailedText[] = "データの読み込みに失敗しました";

// Indexed by ranch area 0-6; areas 0, 5 and 6 share ranch 20.
constexpr uint32_t kStudRanchByArea[] = {20, 9, 18, 2, 21, 20, 20};

// The index is the choice itself. kNameUseTexts and the tests in RestoreBaseNames rely on the same
// order, so the three must change together.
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
    // The loader gets a bare pointer without a length, so the whole block must lie inside the data
    // read.
    uint32_t offset;
    void (*load)(const void* source);
};
constexpr PeopleBlock kTrainerBlocks[] = {{29944, LoadTrainerTable}, {37620, LoadTrainer2Table}};
constexpr PeopleBlock kJockeyBlocks[] = {{45000, LoadJockeyTable}, {66208, LoadJockey2Table}};
// Checks the block that reaches farthest, the second jockey block, which ends at 75224.
static_assert(66208 + 9016 <= kPeopleDatabaseBytes);

// The messages of the guide's questions about the edited data.
constexpr uint32_t kMessageUseEditedStallion = 7270;
constexpr uint32_t kEditedDataChoicesMessageReallyNone = 7271;
constexpr uint32_t kMessageBeforeStallions = 7273;
constexpr uint32_t kMessageLeaveWithoutChoice = 7274;
constexpr uint32_t kMessageThisStallion = 7275;
constexpr uint32_t kMessageUseEditedNames = 7276;
constexpr uint32_t kMessageNoEditedNames = 7277;
constexpr uint32_t kMessageTheseEditedNames = 7278;

uint32_t EditedDataChoicesGuide() { return SpecialSpeaker(0); }

}  // namespace

uint32_t ListEditedStallions(uint16_t* list) { return FindStallions(kEditedStallionsQuery, nullptr, list); }

// `keep` is an index into `list`, not a stallion number; an index outside the list would clear
// every stallion in it.
void KeepOneEditedStallion(const uint16_t* list, uint32_t count, uint32_t keep) {
    for (uint32_t i = 0; i < count; ++i) {
        if (i == keep) continue;
        // The sire is looked up before ClearStallion, while the record still holds his registry
        // id. He loses one son at stud, unless the search finds no such stallion.
        const uint32_t sire = FindStallionByRegistryId(GetStallionSireRegistryId(list[i]));
        if (sire < kStallionNone) DecStallionSonsAtStud(sire);
        ClearStallion(list[i]);
    }
    EventManager::SetHappened(kStoryCategory, kEditedStallionStoryFlag, 1);
}

uint32_t GetEditedStallionStudRanch(uint32_t area) {
    // An area outside the table gives kRanchCount, which the caller takes as "no ranch".
    return area < sizeof(kStudRanchByArea) / sizeof(kStudRanchByArea[0]) ? kStudRanchByArea[area] : kRanchCount;
}

void ChooseEditedStallions() {
    uint16_t list[kStallionNone + 1];
    const uint32_t count = ListEditedStallions(list);
    if (count == 0) return;
    Dialogue& d = GetDialogue();
    d.Open(EditedDataChoicesGuide());
    // A no has to be confirmed by the second question; a no there too brings back the first one.
    while (!d.Ask(EditedDataChoicesGuide(), kMessageUseEditedStallion)) {
        if (d.Ask(EditedDataChoicesGuide(), kEditedDataChoicesMessageReallyNone)) {
            d.Close();
            return;
        }
    }
    for (;;) {
        d.Say(EditedDataChoicesGuide(), kMessageBeforeStallions);
        // The talk is closed while the list is up, and opened again at the end of a pass that
        // settles nothing, because the next pass begins by speaking.
        d.Close();
        const int32_t row = ShowEditStallionList(list, count);
        // The sign is tested before the cast, so a negative row counts as leaving without a choice
        // and never reaches list[row].
        if (row < 0 || static_cast<uint32_t>(row) >= count) {
            if (d.Ask(EditedDataChoicesGuide(), kMessageLeaveWithoutChoice)) return;
        } else if (d.Ask(EditedDataChoicesGuide(), kMessageThisStallion, GetStallionName(list[row]))) {
            KeepOneEditedStallion(list, count, static_cast<uint32_t>(row));
            return;
        }
        d.Open(EditedDataChoicesGuide());
    }
}

void AskEditedNameUse() {
    // With no edited-name flags set, nothing is asked and no base names are read.
    if (g_EditedNameFlags == 0) return;
    Dialogue& d = GetDialogue();
    d.Open(EditedDataChoicesGuide());
    MenuRequest menu;
    menu.count = kNameUseChoices;
    menu.labels = kNameUseItems;
    menu.cancelRow = false;
    int32_t choice = 0;
    for (;;) {
        bool confirmed = false;
        if (d.Ask(EditedDataChoicesGuide(), kMessageUseEditedNames)) {
            choice = d.Menu(menu);
            // Anything outside the menu counts as choice 0, which also keeps the index into
            // kNameUseTexts valid.
            if (choice < 0 || choice >= kNameUseChoices) choice = 0;
            if (choice == 0)
                confirmed = d.Ask(EditedDataChoicesGuide(), kMessageNoEditedNames);
            else
                confirmed = d.Ask(EditedDataChoicesGuide(), kMessageTheseEditedNames, kNameUseTexts[choice]);
        } else {
            // A no here means no edited names, whatever the menu said before.
            choice = 0;
            confirmed = d.Ask(EditedDataChoicesGuide(), kMessageNoEditedNames);
        }
        // An unconfirmed answer starts again from the first question, not from the menu.
        if (confirmed) break;
    }
    d.Close();
    RestoreBaseNames(choice);
}

// Carries out the choice by loading the base blocks over the names not wanted: choice 2 keeps the
// edited trainers and reloads the jockeys, choice 3 the reverse, 0 reloads both and 1 neither.
void RestoreBaseNames(int choice) {
    std::vector<uint8_t> plain;
    // Read in full before any block is loaded, so a failure can't leave the tables partly
    // replaced.
    if (!ReadDatabasePlain(kBasePeopleDatabase, kPeopleDatabaseBytes, plain)) {
        // A base database whose checksum fails is no more usable than a missing one: the player
        // hears of both, and the edited names stay.
        GetDialogue().SayText(EditedDataChoicesGuide(), kReadFailedText);
        return;
    }
    const bool trainers = choice == 0 || choice == 3;
    const bool jockeys = choice == 0 || choice == 2;
    if (trainers)
        for (const PeopleBlock& b : kTrainerBlocks) b.load(plain.data() + b.offset);
    if (jockeys)
        for (const PeopleBlock& b : kJockeyBlocks) b.load(plain.data() + b.offset);
}

// Moves the first edited stallion listed to the stud ranch for the area of the player's ranch.
// With several in the list, the others stay where they are.
void PlaceEditedStallion() {
    uint16_t list[kStallionNone + 1];
    if (ListEditedStallions(list) == 0) return;
    const uint32_t ranch = GetEditedStallionStudRanch(GetRanchArea(kRanchPlayer));
    // kRanchCount means the area has no stud ranch; the stallion is then not moved.
    if (ranch < kRanchCount) SetStallionRanch(list[0], ranch);
}

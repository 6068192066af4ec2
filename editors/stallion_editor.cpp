// The stallion editor: its menu, new stallions, edits, deletion, reset and the removal of the
// ancestors no edited stallion uses any more.
#include "editors/stallion_editor.h"

#include <functional>
#include <memory>
#include <vector>

#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/stallion.h"
#include "editors/editor_backdrop.h"
#include "editors/edit_stallion_list.h"
#include "editors/edit_stallion_model.h"
#include "framework/text_format.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"

namespace {

// Runs the menu for the edited stallions over the working horse database and its created names.
// EditStallionsMode loads both working files, then each pass lists the edited stallions afresh and
// hands that list to the chosen command. Deletion and reset write the files here, while a new or
// edited stallion is left to the edit screen. After every command a sweep clears the created
// ancestors that no listed stallion reaches within three generations, so the in-memory database is
// the state all the steps share.
constexpr uint32_t kEditedStallionsQuery = 0x00400000u;

constexpr uint32_t kMessageGreeting = 62000;
constexpr uint32_t kMessageNoneYet = 62022;
constexpr uint32_t kMessageAskDelete = 62023;
constexpr uint32_t kMessageAskResetAll = 62024;
constexpr uint32_t kMessageResetDone = 62025;
constexpr uint32_t kMessageGreetingEmpty = 62028;

constexpr const char* kMenuItems[] = {"新規作成", "エディット", "削除", "すべて初期化する"};
// These are the row numbers that Menu returns, so their order must stay that of kMenuItems.
enum : int32_t { kNew, kEdit, kDelete, kResetAll };

uint32_t Guide() { return SpecialSpeaker(0); }


// The name usage data exists only while the screen runs: built just before, freed just after. Both
// new and edited stallions come through here for that reason.
void RunEditScreenOn(EditStallionModel& model) {
    BuildNameUsage(1);
    RunStallionEditScreen(model);
    FreeNameUsage();
}

// The count comes from the bounded list, so it stops at 10 and a full editor is exactly count 10.
// InitNew can still fail below that when the model finds no free place.
void CreateStallion(uint32_t count) {
    Dialogue& d = GetDialogue();
    if (count >= kMaxEditedStallions) {
        char text[128];
        FormatString(text, "すでに%d頭登録されています。これ以上登録できません。", count);
        d.SayText(Guide(), text);
        d.Close();
        return;
    }
    auto model = std::make_unique<EditStallionModel>();
    if (!model->InitNew()) {
        d.SayText(Guide(), "登録できる空きがありません。");
        d.Close();
        return;
    }
    d.Close();
    RunEditScreenOn(*model);
}

// The row the player picks from the edited-stallion list, or -1.
int32_t PickEditedStallion(const uint16_t* list, uint32_t count) {
    GetDialogue().Close();
    return ShowEditStallionList(list, count);
}

void EditStallion(const uint16_t* list, uint32_t count) {
    const int32_t row = PickEditedStallion(list, count);
    if (row < 0) return;
    auto model = std::make_unique<EditStallionModel>();
    model->LoadFromStallion(list[row]);
    RunEditScreenOn(*model);
}

// The sire and the ancestors are read while the stallion's record still exists, since
// ClearStallion comes last before the save. Cancelling the list or refusing the question leaves
// the database as it was.
void DeleteStallion(const uint16_t* list, uint32_t count) {
    const int32_t row = PickEditedStallion(list, count);
    if (row < 0) return;
    const uint32_t stallion = list[row];
    if (!GetDialogue().Ask(Guide(), kMessageAskDelete, GetStallionName(stallion))) return;
    // A sire that is not in the stallion table gives kStallionNone or more and has no count of
    // sons to lower.
    const uint32_t sire = FindStallionByRegistryId(GetStallionSireRegistryId(stallion));
    if (sire < kStallionNone) DecStallionSonsAtStud(sire);
    EditStallionModel model;
    model.LoadFromStallion(stallion);
    uint16_t slots[6];
    for (uint32_t i = 0; i < 6; ++i) slots[i] = model.GetAncestor(i);
    CheckParentLinks(slots, stallion);
    ClearStallion(stallion);
    SaveHorseDatabase(kWorkingHorseDatabase);
    SaveCreatedNames(kWorkingCreatedNames);
}

void ResetAllStallions() {
    Dialogue& d = GetDialogue();
    if (d.Ask(Guide(), kMessageAskResetAll)) {
        // Without the installed database there is nothing to go back to: the working files stay.
        if (LoadHorseDatabase(kBaseHorseDatabase)) {
            SaveHorseDatabase(kWorkingHorseDatabase);
            // The base database has replaced the horses, so the created names go too and both
            // working files are written as a pair.
            ClearCreatedNames();
            SaveCreatedNames(kWorkingCreatedNames);
            d.Say(Guide(), kMessageResetDone);
        }
    }
    d.Close();
}

}  // namespace

uint32_t ListEditedStallionsBounded(uint16_t* list) {
    // The search may find more stallions than the caller's list can hold, so it fills a buffer for
    // the whole table first. With 3 found, entries 0 to 2 are copied and the end mark goes into
    // entry 3.
    std::vector<uint16_t> all(kStallionNone + 1);
    const uint32_t found = FindStallions(kEditedStallionsQuery, nullptr, all.data());
    const uint32_t n = found < kMaxEditedStallions ? found : kMaxEditedStallions;
    for (uint32_t i = 0; i < n; ++i) list[i] = all[i];
    list[n] = static_cast<uint16_t>(kStallionNone);
    return n;
}

// Walks the pedigree one generation at a time, dropping unknown parents. The sizes are at most 1,
// 2, 4 and 8, which is what the arrays hold.
bool IsInThreeGenerations(uint32_t a, uint32_t b) {
    if (a >= kRegistryNone) return false;
    uint32_t generation[8] = {a};
    uint32_t size = 1;
    for (uint32_t depth = 0; depth <= 3; ++depth) {
        uint32_t next[8];
        uint32_t nextSize = 0;
        for (uint32_t i = 0; i < size; ++i) {
            if (generation[i] == b) return true;
            // The great-grandparents are only compared. Expanding them as well could give 16
            // parents and overrun next.
            if (depth == 3) continue;
            for (uint32_t parent : {GetRegistrySire(generation[i]), GetRegistryDam(generation[i])})
                if (parent < kRegistryNone) next[nextSize++] = parent;
        }
        std::copy(next, next + nextSize, generation);
        size = nextSize;
    }
    return false;
}

bool IsSharedCreatedAncestor(uint32_t x, uint32_t own) {
    if (x >= kRegistryNone || !GetRegistryEditorCreated(x)) return false;
    uint16_t list[kMaxEditedStallions + 1];
    const uint32_t n = ListEditedStallionsBounded(list);
    for (uint32_t i = 0; i < n; ++i)
        if (list[i] != own && IsInThreeGenerations(GetStallionRegistryId(list[i]), x)) return true;
    return false;
}

// A slot that is itself a created ancestor is passed over, because the sweep clears its whole
// entry if it is unused. Cutting the links here keeps an existing horse from pointing at an entry
// the sweep then empties.
void CheckParentLinks(const uint16_t* slots, uint32_t own) {
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t horse = slots[i];
        if (horse >= kRegistryNone || GetRegistryEditorCreated(horse)) continue;
        const uint32_t sire = GetRegistrySire(horse);
        // Leaving `own` out of the test matters: otherwise the stallion being deleted would itself
        // hold the link in place.
        if (sire < kRegistryNone && GetRegistryEditorCreated(sire) && !IsSharedCreatedAncestor(sire, own))
            SetRegistrySire(horse, kRegistryNone);
        const uint32_t dam = GetRegistryDam(horse);
        if (dam < kRegistryNone && GetRegistryEditorCreated(dam) && !IsSharedCreatedAncestor(dam, own))
            SetRegistryDam(horse, kRegistryNone);
    }
}

void CollectCreatedAncestorsWhere(const std::function<bool(uint32_t)>& keep, uint32_t own) {
    std::vector<uint16_t> created(kRegistryNone + 1);
    // The created horses are gathered before any is cleared, so the clearing below does not
    // disturb the search.
    const uint32_t count = FindRegistryHorses(0, GetRegistryEditorCreated, created.data());
    uint16_t list[kMaxEditedStallions + 1];
    const uint32_t n = ListEditedStallionsBounded(list);
    for (uint32_t i = 0; i < count && i < kRegistryNone; ++i) {
        const uint32_t x = created[i];
        bool used = keep && keep(x);
        for (uint32_t s = 0; s < n && !used; ++s)
            used = list[s] != own && IsInThreeGenerations(GetStallionRegistryId(list[s]), x);
        if (used) continue;
        for (uint32_t w = 0; w < 2; ++w) {
            const uint32_t word = GetRegistryNameWord(x, w);
            // Only words from kCreatedNameFirstId on are created names; a word 3 above it clears
            // created name 3. Lower words stay.
            if (IsWordIdValid(word) && word >= kCreatedNameFirstId) ClearCreatedName(word - kCreatedNameFirstId);
        }
        // Clearing x cannot hide a later ancestor from the tested stallions: a path of three steps
        // or fewer through x would have made x used as well.
        ClearRegistryEntry(x);
    }
}

void CollectUnusedCreatedAncestors() { CollectCreatedAncestorsWhere(nullptr, kStallionNone); }

void EditStallionsMode() {
    ShowEditorBackdrop();
    LoadHorseDatabase(kWorkingHorseDatabase);
    LoadCreatedNames(kWorkingCreatedNames);
    Dialogue& d = GetDialogue();
    MenuRequest menu;
    menu.count = 4;
    menu.labels = kMenuItems;
    for (bool running = true; running;) {
        // Read again on every pass, because the last command may have added, removed or reset
        // stallions.
        uint16_t list[kMaxEditedStallions + 1];
        const uint32_t n = ListEditedStallionsBounded(list);
        d.Open(Guide());
        if (n == 0)
            d.Say(Guide(), kMessageGreetingEmpty);
        else
            d.Say(Guide(), kMessageGreeting, n);
        switch (d.Menu(menu)) {
        case kNew:
            CreateStallion(n);
            break;
        case kEdit:
            if (n == 0)
                d.Say(Guide(), kMessageNoneYet);
            else
                EditStallion(list, n);
            break;
        case kDelete:
            if (n == 0)
                d.Say(Guide(), kMessageNoneYet);
            else
                DeleteStallion(list, n);
            break;
        case kResetAll:
            ResetAllStallions();
            break;
        default:
            d.Close();
            running = false;
            break;
        }
        // This also runs on the pass that leaves the menu.
        CollectUnusedCreatedAncestors();
    }
    d.Close();
    HideEditorBackdrop();
}

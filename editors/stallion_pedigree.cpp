// The edited stallion's pedigree: slot availability, the placement checks, created ancestors and
// the name checks.
#include "editors/stallion_pedigree.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/queries/find_queries.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "editors/edit_stallion_model.h"
#include "editors/stallion_editor.h"
#include "framework/strings.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/name_entry.h"

namespace {

// Passed to FindStallions, whose results IsEditedStallionName compares by name.
constexpr uint32_t kPedigreeEditedStallionsQuery = 0x00400000u;

constexpr uint32_t kMessageAncestorName = 62004;
constexpr uint32_t kMessageFillChildFirst = 62009;
constexpr uint32_t kMessageNoLineForEmpty = 62010;
constexpr uint32_t kMessageExistingHorse = 62011;
constexpr uint32_t kMessageLineNotHere = 62012;
constexpr uint32_t kMessageOwnName = 62013;
constexpr uint32_t kMessageEditedStallionName = 62014;
constexpr uint32_t kMessageMareAsSire = 62015;
constexpr uint32_t kMessageStallionAsDam = 62016;
constexpr uint32_t kMessageTooInbred = 62017;
constexpr uint32_t kMessageNotInThisPlace = 62018;
constexpr uint32_t kMessageChooseLine = 62027;

constexpr char kRacehorseName[] = "現役競走馬の名前は入力できません";
constexpr char kSharedBelow[] =
    "自身、または子孫に他のエディット種牡馬に使われている新規作成した先祖馬が存在するので修正できません。";
constexpr char kParentLines[] = "親系統は修正できません。";
constexpr char kCreatedInbreeding[] = "新規作成した先祖馬のインブリードは設定できません。";
constexpr char kLineConflict[] = "系統に矛盾が生じるのでその馬は設定できません。";
// Said when CreateAncestor fails, whether it was the registry or the created names that had no
// free entry.
constexpr char kNoRoom[] = "これ以上先祖馬を登録できません。";

// The first refused value: a share of 3750 still passes, 3751 does not.
constexpr uint32_t kInbreedingLimit = 3751;
// The most bytes of a created name that go into its first name word; CreateAncestor puts the rest
// into a second one.
constexpr uint32_t kPedigreeShortNameBytes = 18;

// The parents of slots 0-5 and the child of slots 2-13.
constexpr uint8_t kPedigreeParents[6][2] = {{2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}};
// Inverts kPedigreeParents: slots 2 and 3 give 0, 12 and 13 give 5. Slots 0 and 1 have no child
// slot and would wrap around in the unsigned subtraction, so callers test slot >= 2 first.
uint32_t ChildOf(uint32_t slot) { return (slot - 2) / 2; }

// The slots between a slot and the stallion, nearest first.
constexpr uint8_t kBelow[kPedigreeSlots][2] = {{255, 255}, {255, 255}, {0, 255}, {0, 255}, {1, 255},
                                               {1, 255},   {2, 0},     {2, 0},   {3, 0},   {3, 0},
                                               {4, 1},     {4, 1},     {5, 1},   {5, 1}};

// The slots in the same direct line, whose names a horse placed in the slot may not have.
constexpr uint8_t kDirectLine[kPedigreeSlots][2] = {{2, 6},     {5, 13},    {0, 6},     {9, 255},   {10, 255},
                                                    {1, 13},    {0, 2},     {255, 255}, {0, 255},   {3, 255},
                                                    {4, 255},   {1, 255},   {255, 255}, {1, 5}};

uint32_t PedigreeGuide() { return SpecialSpeaker(0); }

// Any id from kNoAncestor up means an empty slot. Registry getters are called behind this test so
// that they are not asked about an id that stands for nobody.
bool Filled(uint32_t x) { return x < kNoAncestor; }
// An empty slot counts as not created, so the checks that need a created horse below a slot also
// fail when nobody stands there.
bool Created(uint32_t x) { return Filled(x) && GetRegistryEditorCreated(x); }

const char* RegistryName(uint32_t x) { return Filled(x) ? GetRegistryNameForm(x, 0) : ""; }

// The registry's ancestors of `horse` standing in slot `slot`, written into the slots above it.
void FillRegistryAncestors(uint16_t* ids, uint16_t* lines, uint32_t slot, uint32_t horse) {
    // Slots 6-13 are the last generation and have no row in kPedigreeParents, so this test both
    // ends the recursion and guards the table.
    if (slot >= 6) return;
    // An empty horse has two empty parents, so the recursion goes on and blanks the slots above it
    // instead of leaving the previous horse's ancestors there. Filling from slot 0 rewrites 2, 3,
    // 6, 7, 8 and 9; from slot 3 it rewrites 8 and 9.
    const uint32_t parents[2] = {Filled(horse) ? GetRegistrySire(horse) : kNoAncestor,
                                 Filled(horse) ? GetRegistryDam(horse) : kNoAncestor};
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t at = kPedigreeParents[slot][i];
        const uint32_t p = parents[i];
        ids[at] = static_cast<uint16_t>(Filled(p) ? p : kNoAncestor);
        // Every line value from kNoLine up is stored as kNoLine, so "no line" has one form in the
        // array and the comparisons with it hold.
        lines[at] = static_cast<uint16_t>(Filled(p) ? std::min<uint32_t>(GetRegistryLine(p), kNoLine) : kNoLine);
        FillRegistryAncestors(ids, lines, at, ids[at]);
    }
}

// Makes a registry entry for a new ancestor named `text`: its created names first, so that a full
// table leaves nothing behind. kNoAncestor when there is no room.
uint32_t CreateAncestor(const char* text, uint32_t slot) {
    const uint32_t registry = FindFreeRegistryId();
    if (registry >= kNoAncestor) return kNoAncestor;
    const size_t length = std::strlen(text);
    char head[kPedigreeShortNameBytes + 1] = {};
    StrCopyN(head, text, kPedigreeShortNameBytes);
    // The split point is measured on the copy, because StrCopyN may stop short of 18 bytes to
    // avoid cutting a character. A name of 28 bytes split at 18 leaves 10 for the second word; one
    // that fits whole has no second word.
    const size_t first = std::strlen(head);
    const uint32_t word0 = AddCreatedName(head);
    if (word0 == kInvalidWordId) return kNoAncestor;
    uint32_t word1 = kInvalidWordId;
    if (length > first) {
        word1 = AddCreatedName(text + first);
        if (word1 == kInvalidWordId) {
            // The first word is already in the table, so it is given back here; otherwise each
            // failed attempt would use up an entry. The table is indexed from 0, hence the
            // subtraction of the first id.
            ClearCreatedName(word0 - kCreatedNameFirstId);
            return kNoAncestor;
        }
    }
    // From here on nothing can fail. The entry is cleared before the fields are set, as clearing
    // later would wipe them.
    ClearRegistryEntry(registry);
    SetRegistryEditorCreated(registry, 1);
    SetRegistrySire(registry, kNoAncestor);
    SetRegistryDam(registry, kNoAncestor);
    SetRegistryNameWord(registry, 0, word0);
    SetRegistryNameWord(registry, 1, word1);
    // Odd slots are dams, so the low bit is the sex, in the same sense as CheckAncestorPlacement
    // reads it: nonzero is a mare.
    SetRegistrySex(registry, slot & 1);
    return registry;
}

// Refusals of a registry horse's place (CheckAncestorPlacement): its sex, and its name standing in
// the same direct line. 0 when it may stand there.
uint32_t CheckAncestorPlacement(const uint16_t* candidate, uint32_t slot, uint32_t horse, const char* name) {
    const bool female = GetRegistrySex(horse) != 0;
    if (female && slot % 2 == 0) return kMessageMareAsSire;
    if (!female && slot % 2 == 1) return kMessageStallionAsDam;
    // Compares names and not ids, so a different horse of the same name is refused too. The
    // candidate list already holds the new horse's own registry ancestors: for slot 0, slots 2 and
    // 6 are its sire and its sire's sire.
    for (uint8_t other : kDirectLine[slot])
        if (other != 255 && Filled(candidate[other]) && std::strcmp(RegistryName(candidate[other]), name) == 0)
            return kMessageNotInThisPlace;
    return 0;
}

void SayText(const char* text) { GetDialogue().SayText(PedigreeGuide(), text); }
void SayMessage(uint32_t message) { GetDialogue().Say(PedigreeGuide(), message); }

// Places registry horse `horse` with its registry ancestors into the slot after the checks; false
// when refused (the refusal said).
bool PlaceRegistryHorse(EditStallionModel& model, uint32_t slot, uint32_t horse, const char* name) {
    const uint32_t own = model.StallionId();
    // The placement is tried on copies and reaches the model after the last check, so a refusal
    // leaves the pedigree as it was.
    uint16_t ids[kPedigreeSlots];
    uint16_t lines[kPedigreeSlots];
    for (uint32_t i = 0; i < kPedigreeSlots; ++i) {
        ids[i] = model.GetAncestor(i);
        lines[i] = model.GetAncestorLine(i);
    }
    ids[slot] = static_cast<uint16_t>(horse);
    lines[slot] = static_cast<uint16_t>(std::min<uint32_t>(GetRegistryLine(horse), kNoLine));
    // Must come before the checks: duplicates, direct-line names and inbreeding are judged on the
    // pedigree as it would become, without the former ancestors above the slot.
    FillRegistryAncestors(ids, lines, slot, horse);

    if (Created(horse)) {
        // A created ancestor may stand in one slot of the pedigree; a second place is refused,
        // also when it would come in as an ancestor of another horse.
        for (uint32_t i = 0; i < kPedigreeSlots; ++i)
            if (i != slot && ids[i] == horse) return SayText(kCreatedInbreeding), false;
        if (slot >= 2 && slot % 2 == 0 && CheckAncestorSlot(ids, slot, false, own) == 1) {
            const uint32_t childLine = lines[ChildOf(slot)];
            if (childLine < kNoLine && lines[slot] < kNoLine && childLine != lines[slot])
                return SayText(kLineConflict), false;
        }
    } else if (IsSlotChainLocked(slot, ids, own)) {
        // A horse that the editor did not create needs every slot between it and the stallion to
        // hold a created, unshared ancestor; for slot 6 these are 2 and 0. Slots 0 and 1 have
        // nothing below them and do not end here.
        return SayMessage(kMessageNotInThisPlace), false;
    }
    if (const uint32_t refusal = CheckAncestorPlacement(ids, slot, horse, name)) return SayMessage(refusal), false;
    if (GetMaxInbreedingShare(ids, 0) >= kInbreedingLimit) return SayMessage(kMessageTooInbred), false;

    // All 14 slots are written back, since the ancestors above the slot changed with it. The chain
    // line is set last, over the single lines.
    for (uint32_t i = 0; i < kPedigreeSlots; ++i) {
        model.SetAncestor(i, ids[i]);
        model.SetAncestorLine(i, lines[i]);
    }
    model.SetChainLine(slot, lines[slot]);
    return true;
}

}  // namespace

// ---- Checks ---------------------------------------------------------------------------------------

void CopyAncestors(const EditStallionModel& model, uint16_t* out) {
    for (uint32_t i = 0; i < kPedigreeSlots; ++i) out[i] = model.GetAncestor(i);
}

// Slots 0 and 1 are open in every case; the others depend on their own horse p and its child k. A
// shared created p is closed unless k is created and unshared; any other created p is open.
// Failing that, an unshared created k opens the slot whatever stands in it, and otherwise the slot
// must be empty under a filled k that lacks a sire or dam in the registry.
void ComputeNameAvailability(const uint16_t* a, uint32_t own, bool* available) {
    available[0] = available[1] = true;
    for (uint32_t s = 2; s < kPedigreeSlots; ++s) {
        const uint32_t p = a[s];
        const uint32_t k = a[ChildOf(s)];
        const bool sharedP = Created(p) && IsSharedCreatedAncestor(p, own);
        bool on;
        if (sharedP && (IsSharedCreatedAncestor(k, own) || !Created(k)))
            on = false;
        else if (Created(p))
            on = true;
        else if (Created(k) && !IsSharedCreatedAncestor(k, own))
            on = true;
        else
            on = !Filled(p) && Filled(k) && (GetRegistrySire(k) >= kNoAncestor || GetRegistryDam(k) >= kNoAncestor);
        available[s] = on;
    }
}

void ComputeLineAvailability(const uint16_t* a, uint32_t own, bool* available) {
    // Each chain follows sires upward from a horse, and every slot belongs to exactly one chain. A
    // sire line passes from sire to foal, so a chain can be given a line only as a whole.
    static const uint8_t kChains[][3] = {{0, 2, 6}, {1, 4, 10}, {3, 8, 255}, {5, 12, 255},
                                         {7, 255, 255}, {9, 255, 255}, {11, 255, 255}, {13, 255, 255}};
    for (uint32_t s = 0; s < kPedigreeSlots; ++s) available[s] = false;
    for (const auto& chain : kChains) {
        bool on = true;
        for (uint8_t s : chain)
            if (s != 255 && (!Created(a[s]) || IsSharedCreatedAncestor(a[s], own) || IsAncestorDuplicate(a, s))) on = false;
        // One unsuitable member closes the whole chain: if slot 8 holds a horse that is not
        // created, slot 3 is closed with it even when its own horse is created.
        for (uint8_t s : chain)
            if (s != 255) available[s] = on;
    }
}

// Empty slots hold the same value but are not duplicates of each other, hence the Filled test.
bool IsAncestorDuplicate(const uint16_t* a, uint32_t slot) {
    if (slot >= kPedigreeSlots || !Filled(a[slot])) return false;
    for (uint32_t i = 0; i < kPedigreeSlots; ++i)
        if (i != slot && a[i] == a[slot]) return true;
    return false;
}

// Result 1 is decided before 2, so sharing counts once the required horses below are created. Slot
// 6 with 2 created but 0 not gives 1 even if 2 is shared. Slots 3 and 5 give 0 unless withDams is
// set, and 7, 9, 11 and 13 look at their own horse alone.
int32_t CheckAncestorSlot(const uint16_t* a, uint32_t slot, bool withDams, uint32_t own) {
    auto shared = [&](uint32_t s) { return IsSharedCreatedAncestor(a[s], own); };
    auto created = [&](uint32_t s) { return Created(a[s]); };
    // The slots that must be created below the slot and the ones whose sharing refuses it.
    switch (slot) {
    case 0:
    case 1: return 0;
    case 2: return created(0) ? (shared(2) || shared(0) ? 2 : 0) : 1;
    case 3: return !withDams || !created(0) ? 0 : (shared(3) || shared(0) ? 2 : 0);
    case 4: return created(1) ? (shared(4) || shared(1) ? 2 : 0) : 1;
    case 5: return !withDams || !created(1) ? 0 : (shared(5) || shared(1) ? 2 : 0);
    case 6: return created(2) && created(0) ? (shared(6) || shared(2) || shared(0) ? 2 : 0) : 1;
    case 8: return created(3) ? (shared(8) || shared(3) ? 2 : 0) : 1;
    case 10: return created(4) && created(1) ? (shared(10) || shared(4) || shared(1) ? 2 : 0) : 1;
    case 12: return created(5) ? (shared(12) || shared(5) ? 2 : 0) : 1;
    default: return slot < kPedigreeSlots && shared(slot) ? 2 : 0;
    }
}

// Looks at the slots below and not at the slot itself, and walks through dams as well: slot 8
// tests 3 and then 0. An empty slot below locks the chain too.
bool IsSlotChainLocked(uint32_t slot, const uint16_t* a, uint32_t own) {
    if (slot >= kPedigreeSlots) return false;
    for (uint8_t below : kBelow[slot])
        if (below != 255 && (!Created(a[below]) || IsSharedCreatedAncestor(a[below], own))) return true;
    return false;
}

// Scans upward and compares the whole name, so the lowest id wins when several horses share it.
// Blank text matches nobody.
uint32_t FindRegistryHorseByName(const char* text) {
    if (!text || !text[0]) return kNoAncestor;
    for (uint32_t id = 0; id < kNoAncestor; ++id)
        if (!IsRegistrySlotFree(id) && std::strcmp(GetRegistryNameForm(id, 0), text) == 0) return id;
    return kNoAncestor;
}

bool IsActiveRacehorseName(const char* text) {
    if (!text || !text[0]) return false;
    for (uint32_t id = 0; id < kRacehorseNone; ++id)
        if (std::strcmp(GetHorseName(id, 0), text) == 0) return true;
    return false;
}

bool IsEditedStallionName(const char* text) {
    if (!text || !text[0]) return false;
    // Sized for every stallion id plus one; the loop below stays within that size whatever count
    // the query returns.
    std::vector<uint16_t> list(kStallionNone + 1);
    const uint32_t n = FindStallions(kPedigreeEditedStallionsQuery, nullptr, list.data());
    for (uint32_t i = 0; i < n && i < kStallionNone; ++i)
        if (std::strcmp(GetStallionNameForm(list[i], 0), text) == 0) return true;
    return false;
}

void CollectUnusedCreatedAncestorsExcept(const uint16_t* ancestors, uint32_t ownStallion, uint32_t ownRegistry) {
    CollectCreatedAncestorsWhere([&](uint32_t x) {
        // The predicate names the entries to keep. The stallion's own entry is listed separately
        // because it is not one of its 14 ancestors.
        if (x == ownRegistry) return true;
        for (uint32_t i = 0; i < kPedigreeSlots; ++i)
            if (ancestors[i] == x) return true;
        return false;
    }, ownStallion);
}

const char* EditStallionNameCheck(const char* text, bool allowInUse, const char* initial) {
    return CheckEditedStallionName(text, allowInUse ? 1 : 0, initial);
}

// ---- Commands -------------------------------------------------------------------------------------

bool EnterStallionName(const TalkLine& prompt, char* text, bool allowInUse) {
    Dialogue& d = GetDialogue();
    char buffer[EditStallionModel::kNameBytes + 1] = {};
    // The entry starts from the text passed in, so a caller that wants an empty field passes an
    // empty string, as EditAncestorName does. After a cancel the text is blank and the former name
    // is gone from it.
    StrCopyN(buffer, text, EditStallionModel::kNameBytes);
    d.Open(prompt.speaker);
    d.OnSay(prompt);
    EntryRequest entry;
    entry.kind = EntryKind::StallionName;
    entry.buffer = buffer;
    entry.size = sizeof buffer;
    entry.speaker = prompt.speaker;
    entry.allowInUse = allowInUse;
    const bool entered = d.Enter(entry);
    d.Close();
    // The entry is the editor's own, cut between characters whatever the dialog left.
    StrCopyN(text, entered ? buffer : "", EditStallionModel::kNameBytes);
    return entered;
}

int32_t EditAncestorName(EditStallionModel& model, uint32_t slot) {
    if (slot >= kPedigreeSlots) return -1;
    // The present name is copied for the comparison after the entry. An empty slot gives a blank
    // one, so confirming a blank entry there changes nothing.
    char old[64] = {};
    StrCopyN(old, RegistryName(model.GetAncestor(slot)), sizeof old - 1);

    Dialogue& d = GetDialogue();
    char text[EditStallionModel::kNameBytes + 1] = {};
    if (!EnterStallionName(TalkLine{PedigreeGuide(), kMessageAncestorName, GetMessageText(kMessageAncestorName), false}, text,
                           true))
        return -1;

    if (IsActiveRacehorseName(text)) return SayText(kRacehorseName), 0;
    // Tested before the other edited stallions so that the stallion's own name gets its own
    // message.
    if (text[0] && std::strcmp(text, model.Name()) == 0) return SayMessage(kMessageOwnName), 0;
    if (IsEditedStallionName(text)) return SayMessage(kMessageEditedStallionName), 0;
    // Stops before the registry search, so confirming the same name leaves the slot's ancestors
    // and line untouched.
    if (std::strcmp(text, old) == 0) return 0;

    const uint32_t own = model.StallionId();
    uint32_t horse = FindRegistryHorseByName(text);
    if (horse >= kNoAncestor) {
        horse = CreateAncestor(text, slot);
        if (horse >= kNoAncestor) return SayText(kNoRoom), 0;
        model.SetAncestor(slot, static_cast<uint16_t>(horse));
        model.SetAncestorLine(slot, kNoLine);
        // The new horse has no parents in the registry, so the former occupant's ancestors must
        // not stay above it.
        model.ClearAncestorsAbove(slot);
        uint16_t line = kNoLine;
        uint16_t ids[kPedigreeSlots];
        CopyAncestors(model, ids);
        if (slot >= 2 && slot % 2 == 0 && Filled(ids[ChildOf(slot)]) && IsSlotChainLocked(slot, ids, own))
            line = model.GetAncestorLine(ChildOf(slot));
        model.SetChainLine(slot, line);
    } else if (!PlaceRegistryHorse(model, slot, horse, text)) {
        return 0;
    }

    uint16_t ids[kPedigreeSlots];
    CopyAncestors(model, ids);
    // Runs after the placement, with the list taken afterwards: a new ancestor is already in it
    // and is kept, while a replaced one can be removed.
    CollectUnusedCreatedAncestorsExcept(ids, own, model.RegistryId());
    // The line menu follows for a created horse in the outermost generation that still has no
    // line, provided the slot is editable. Its result is not used, so closing the menu leaves the
    // line unset and the entry still counts as made.
    if (Created(horse) && GetRegistryLine(horse) >= kNoLine && slot >= 6 && CheckAncestorSlot(ids, slot, false, own) == 0) {
        d.Open(PedigreeGuide());
        d.Prompt(PedigreeGuide(), kMessageChooseLine, RegistryName(horse));
        ChooseAncestorLine(model, slot);
        d.Close();
    }
    return 0;
}

// The dialogue must already be open; EditAncestorName opens and closes it around the call. The
// result is a row of the menu and not a line id.
int32_t ChooseAncestorLine(EditStallionModel& model, uint32_t slot) {
    std::vector<uint16_t> lines;
    std::vector<const char*> names;
    std::vector<std::string> texts;
    for (uint32_t line = 0; line < kNoLine; ++line)
        if (!IsSireLineFree(line)) lines.push_back(static_cast<uint16_t>(line));
    // The line names come from a ring of buffers: keep each one.
    texts.reserve(lines.size());
    for (uint16_t line : lines) texts.emplace_back(GetSireLineName(line));
    // The pointers are taken once all the texts are in place, because a vector that grows moves
    // its strings and would leave the labels dangling.
    for (const std::string& t : texts) names.push_back(t.c_str());
    if (lines.empty()) return -1;
    MenuRequest menu;
    menu.count = static_cast<int32_t>(lines.size());
    menu.labels = names.data();
    menu.visibleRows = 10;
    const int32_t chosen = GetDialogue().Menu(menu);
    if (chosen < 0 || chosen >= menu.count) return -1;
    model.SetChainLine(slot, lines[static_cast<size_t>(chosen)]);
    return chosen;
}

// The slot indexes the list directly, so it must be below kPedigreeSlots; a -1 from PedigreeSlotAt
// has to be filtered out first. Dams are included in the check so that slots 3 and 5 also report
// sharing as the reason.
void ExplainUnavailableSlot(const EditStallionModel& model, int32_t view, uint32_t slot) {
    uint16_t ids[kPedigreeSlots];
    CopyAncestors(model, ids);
    const bool filled = Filled(ids[slot]);
    switch (view) {
    case kPedigreeNames:
        if (!filled)
            SayMessage(kMessageFillChildFirst);
        else if (CheckAncestorSlot(ids, slot, true, model.StallionId()) == 2)
            SayText(kSharedBelow);
        else
            SayMessage(kMessageExistingHorse);
        break;
    case kPedigreeLines: SayMessage(filled ? kMessageLineNotHere : kMessageNoLineForEmpty); break;
    default: SayText(kParentLines); break;
    }
}

// Three columns 176 wide hold 2, 4 and 8 slots of height 80, 40 and 20, so each column fills the
// 160 pixels. Slot 9 lies at x 244 + 352 = 596, y 368 + 60 = 428.
SlotRect PedigreeSlotRect(uint32_t slot) {
    const int32_t x = kPedigreeArea.x, y = kPedigreeArea.y;
    if (slot == 0) return {x, y, 176, 80};
    if (slot == 1) return {x, y + 80, 176, 80};
    if (slot < 6) return {x + 176, y + 40 * static_cast<int32_t>(slot - 2), 176, 40};
    return {x + 352, y + 20 * static_cast<int32_t>(slot - 6), 176, 20};
}

int32_t PedigreeSlotAt(int32_t x, int32_t y) {
    for (uint32_t s = 0; s < kPedigreeSlots; ++s) {
        const SlotRect r = PedigreeSlotRect(s);
        // Right and bottom edges are excluded, so a point on a border belongs to one slot: y 448
        // in the first column is slot 1, not 0. The rectangles do not overlap, so the first hit is
        // the only one.
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return static_cast<int32_t>(s);
    }
    return -1;
}

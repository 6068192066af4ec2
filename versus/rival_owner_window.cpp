// The rival owners window: leave marks, stored profiles in and out, and the opening state kept to
// be written back.
#include "versus/rival_owner_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "database/storage/user_faces.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_cache.h"
#include "media/sound.h"

// Runs the modal window in which the player marks present rivals to leave, deletes stored owner
// profiles and brings in new ones from files. Open lists both groups, counts the rivals of next
// year and takes a snapshot of each stored profile and each mark. Clicks change the game data at
// once, so keeping needs only the checks of ConfirmRivalChanges, while discarding writes the
// snapshots back through RestoreOpeningState. The lists and counts are copies of the game data:
// after any change ListOwners has to run before Recount, and both before painting.
const char kNoWorkMemoryText[] = "作業用のメモリが足りないため、実行できませんでした。";
const char kFaceNotWrittenText[] = "顔写真のファイルを書き込めませんでした。\n対戦モードでは前の顔写真が使われます。";

namespace {

constexpr uint32_t kMessageStoredFull = 8016;
constexpr uint32_t kMessageChooseFiles = 8017;
constexpr uint32_t kMessageDiscard = 8018;
constexpr uint32_t kMessageTooManyRivals = 8019;
constexpr uint32_t kMessageSameOwnerNames = 8020;
constexpr uint32_t kMessageOwnerNamesRefused = 8021;
constexpr uint32_t kMessageSameRanchNames = 8022;
constexpr uint32_t kMessageRanchNamesRefused = 8023;


constexpr int32_t kWidth = 532;
constexpr int32_t kHeight = 360;
constexpr uint32_t kRed = 0x6800;
constexpr uint16_t kDarkGrey = 2114;
constexpr int32_t kBackgroundPicture = 1738;
constexpr int32_t kSelectorPicture = 182;
constexpr int32_t kEmptyRowPicture = 184;
constexpr int32_t kDeletePicture = 1064;
constexpr int32_t kChosenMark = 743;
constexpr int32_t kOwnerNamesPicture = 1739;
constexpr int32_t kRanchNamesPicture = 1740;
constexpr uint32_t kStoredWindowFlags = 33;
// The first count that is refused: eight rivals next year pass, nine do not.
constexpr uint32_t kTooManyRivals = 9;
constexpr uint32_t kFirstStoredFace = 554;   // + owner id: the user faces 602-609
// The id lists are 16 bits wide, so the none values are narrowed once here to compare equal with
// list entries.
constexpr uint16_t kNoOwner = static_cast<uint16_t>(kOwnerCount);
constexpr uint16_t kNoRanch = static_cast<uint16_t>(kRanchCount);

const Rect kSelectorColumn{156, 64, 132, 224};
const Rect kStoredColumn{312, 64, 212, 224};
const Rect kNextYearArea{458, 297, 38, 28};
const Rect kPresentCountArea{266, 264, 40, 20};

// The code is what OnNotify receives in event.code when the button is clicked; normal and pressed
// are the pictures of its two states.
struct RivalButtonLook {
    uint16_t code;
    int32_t x, normal, pressed;
};
const RivalButtonLook kButtons[3] = {
    {RivalOwnerWindow::kBringIn, 332, 1071, 1075},
    {RivalOwnerWindow::kKeep, 396, 1068, 1072},
    {RivalOwnerWindow::kClose, 460, 1069, 1073},
};

// Top of list row r, shared by both columns: row 2 starts at 64 + 48 = 112. Painting and hit tests
// both go through it, so they move together.
int32_t RowY(uint32_t r) { return 64 + 24 * static_cast<int32_t>(r); }
Rect StayChoice(uint32_t r) { return Rect{160, RowY(r) + 4, 48, 16}; }
Rect LeaveChoice(uint32_t r) { return Rect{220, RowY(r) + 4, 80, 16}; }
Rect DeleteArea(uint32_t r) { return Rect{456, RowY(r), 60, 24}; }
Rect NameArea(uint32_t r) { return Rect{316, RowY(r), 136, 24}; }

// Replaces a value that is too large instead of clamping it: AtMost(25, 21, 0) gives 0, not 21.
uint32_t AtMost(uint32_t value, uint32_t most, uint32_t otherwise) { return value <= most ? value : otherwise; }

// The owners of a range with a name, ended by the none id.
uint32_t ListNamedOwners(uint32_t first, uint16_t* out) {
    uint32_t n = 0;
    for (uint32_t id = first; id < first + kRivalSlots; ++id)
        if (!IsOwnerSlotEmpty(id)) out[n++] = static_cast<uint16_t>(id);
    // The end mark comes after the last owner, so out needs room for kRivalSlots + 1 ids.
    out[n] = kNoOwner;
    return n;
}

// Leaves the owner's ranch and its manager alone; callers clear those themselves, and must read
// the owner's ranch before this call if they need it.
void ClearStoredOwner(uint32_t owner) {
    ClearOwner(owner);
    ClearOwnerParams(owner);
    ClearRegisteredOwnerText(owner, 0);
    ClearRegisteredOwnerText(owner, 1);
}

// A panel over the darkened screen listing the duplicate names.
class DuplicatesPanel : public Widget {
public:
    // Keeps the pointer, not a copy: the list must outlive the panel and hold kRivalSlots entries,
    // with the none id in the unused ones.
    DuplicatesPanel(const uint16_t* list, bool ranches) : list_(list), ranches_(ranches) {}
    void Paint() override {
        DrawPicture(g_PackPictureCache, ranches_ ? kRanchNamesPicture : kOwnerNamesPicture, 0, 0, 0, *this, 1);
        SetTextColor(4, kTextInk, 0);
        for (uint32_t k = 0; k < kRivalSlots; ++k) {
            const int32_t y = 48 + 24 * static_cast<int32_t>(k);
            if (!ranches_) {
                // Each entry keeps the line of its own index, so a none id leaves a gap instead of
                // moving the later names up.
                if (list_[k] != kNoOwner) DrawTextAt(20, y, GetOwnerName(list_[k]));
                continue;
            }
            if (list_[k] == kNoRanch) continue;
            DrawTextAt(20, y, GetRanchName(list_[k]));
            // Shows who already holds the ranch of that name, or dashes when nobody owns it.
            const uint32_t owner = FindRanchOwner(list_[k]);
            DrawTextAt(204, y, owner < kOwnerCount ? GetOwnerName(owner) : "－－－－－－－－");
        }
    }

private:
    const uint16_t* list_;
    bool ranches_;
};

}  // namespace

// ---- Shared pieces -----------------------------------------------------------------------------------

DarkScreenPanel::DarkScreenPanel(uint16_t id) {
    Create(g_MainWindowId, id, 0x80A8, 0, 0, 800, 600, 0xFFFF);
    blendColour = kDarkGrey;
    blendLevel = 0;
}

void DarkScreenPanel::Paint() { DrawBox(0, 0, 800, 600, 0, 0, kDarkGrey); }

// Opens the owner window on a one-entry list. The request points at the local id and position, so
// Browse must be done with them when it returns; its result is passed on unchanged.
int32_t ShowOwnerWindow(uint32_t owner, uint32_t flags, InfoActionFn action) {
    uint16_t ids[1] = {static_cast<uint16_t>(owner)};
    int32_t at = 0;
    InfoRequest info;
    info.kind = InfoWindow::Owner;
    info.ids = ids;
    info.count = 1;
    info.position = &at;
    info.flags = flags;
    info.variant = 1;
    info.style = 1;
    info.action = action;
    return GetDialogue().Browse(info);
}

// ---- The stored profiles ---------------------------------------------------------------------------

void ClearRivalSlot(uint32_t i) {
    if (i >= kRivalSlots) return;
    ClearStoredOwner(kFirstStoredOwner + i);
    // Ranch and person go by fixed numbers here, not by the owner's links: slot 2 clears ranch 35
    // and person 88.
    ClearRanch(33 + i);
    ClearRanchPerson(86 + i);
}

// Fills the registered owner slot a from one profile file. The slot, a free template ranch and a
// free template person are cleared and linked first, then the record's fields go in one by one,
// with out-of-range numbers replaced through AtMost. An id outside the registered owners or a null
// file changes nothing.
void ImportRivalOwner(uint32_t a, const uint8_t* file) {
    using namespace owner_rec;
    if (!IsRegisteredOwnerId(a) || file == nullptr) return;
    const uint8_t* rec = file;
    // Both are looked up before anything is cleared or linked; from here on the profile belongs to
    // this ranch and this person, whatever numbers the file carries.
    const uint32_t ranch = FindFreeTemplateRanch();
    const uint32_t person = FindFreeTemplateRanchPerson();
    ClearStoredOwner(a);
    ClearRanch(ranch);
    ClearRanchPerson(person);
    // The ranch copy-in below is given only the owner, so the owner has to be linked to its ranch
    // before it.
    SetOwnerRanch(a, ranch);
    SetRanchPerson(ranch, person);

    // Every part goes in through a copy-in that checks its values: the bytes are another player's.
    CopyOwnerRanchInCreated(a, OwnerFieldBytes(rec, kRanch));
    SetRanchPerson(ranch, person);   // the record names the manager of the other game
    StoreRegisteredOwnerParams(a, OwnerFieldBytes(rec, kParams));
    // One scratch buffer serves all the text fields, so each text goes to its setter before the
    // next one is read.
    char text[33];
    SetOwnerFamilyName(a, OwnerFieldText(rec, kFamilyName, text));
    SetOwnerGivenName(a, OwnerFieldText(rec, kGivenName, text));
    SetOwnerReading(a, OwnerFieldText(rec, kReading, text));
    // The portrait number follows from the owner id, not from the file: owner 48 has face 602.
    const int32_t face = static_cast<int32_t>(kFirstStoredFace + a);
    std::vector<uint16_t> pixels(kOwnerFaceBytes / 2);
    // The pixels are put together from two bytes each instead of casting the file pointer, so
    // pixel 3 comes from bytes 6 and 7 of the face data.
    for (size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = static_cast<uint16_t>(OwnerRecLe(file + kOwnerFaceOffset + 2 * k, 2));
    StoreUserFace(face, pixels.data());

    SetOwnerAffiliation(a, AtMost(ReadOwnerField(rec, kAffiliation), 21, 0));
    // Only the manager's number is taken from the file; the names come from this game's own person
    // table, and a number outside that table is passed over.
    const uint32_t gamePerson = ReadOwnerField(rec, kRanchManager);
    if (gamePerson < kRanchPersonCount) {
        SetRanchPersonFamilyName(person, GetRanchPersonFamilyName(gamePerson));
        SetRanchPersonGivenName(person, GetRanchPersonGivenName(gamePerson));
        SetRanchPersonReading(person, GetRanchPersonReading(gamePerson));
    }
    // A manager who is no person of this game: the family runs the ranch itself.
    if (GetRanchPersonFamilyName(person)[0] == 0)
        SetRanchPersonFamilyName(person, OwnerFieldText(rec, kFamilyName, text));
    // An owner without a ranch brings an empty record: the ranch takes the family's name, so that
    // it counts as taken by the next profile brought in.
    if (ranch < kRanchCount && GetRanchName(ranch)[0] == 0) {
        SetRanchName(ranch, OwnerFieldText(rec, kFamilyName, text));
        // Runs only for a ranch that is still nameless after the copy-in, so a ranch that brought
        // its own name keeps its suffix.
        SetRanchSuffix(ranch, 1);
    }
    SetRanchPersonFemale(person, ReadOwnerField(rec, kManagerFemale));
    // Skills run from 0 to 10 and the policy from 0 to 3; anything higher becomes 0, so a skill of
    // 200 counts as none rather than as the best.
    SetRanchPersonSkill1(person, AtMost(ReadOwnerField(rec, kManagerSkill1), 10, 0));
    SetRanchPersonSkill2(person, AtMost(ReadOwnerField(rec, kManagerSkill2), 10, 0));
    SetRanchPersonSkill3(person, AtMost(ReadOwnerField(rec, kManagerSkill3), 10, 0));
    SetRanchPersonSkill4(person, AtMost(ReadOwnerField(rec, kManagerSkill4), 10, 0));
    SetRanchPersonPolicy(person, AtMost(ReadOwnerField(rec, kManagerPolicy), 3, 0));
    // A number beyond the trainer table becomes kTrainerCount, one past the last trainer, and not
    // 0, which would be a valid index.
    SetOwnerTrainer(a, 0, AtMost(ReadOwnerField(rec, kTrainer0), kTrainerCount, kTrainerCount));
    SetOwnerTrainer(a, 1, AtMost(ReadOwnerField(rec, kTrainer1), kTrainerCount, kTrainerCount));
    SetRegisteredOwnerText(a, 0, OwnerFieldText(rec, kCrownName0, text));
    SetRegisteredOwnerText(a, 1, OwnerFieldText(rec, kCrownName1, text));
    SetOwnerCrownNameUse(a, 0, ReadOwnerField(rec, kCrownNameUse0));
    SetOwnerCrownNameUse(a, 1, ReadOwnerField(rec, kCrownNameUse1));
    SetOwnerCrownNameWord(a, 0, 0xFFFFFFFFu);
    SetOwnerCrownNameWord(a, 1, 0xFFFFFFFFu);
    SetOwnerCrownNameMode(a, AtMost(ReadOwnerField(rec, kCrownNameMode), 2, 0));
    SetOwnerFemale(a, ReadOwnerField(rec, kFemale));
    // The owner gets the portrait stored above, under the number of this slot.
    SetOwnerFace(a, static_cast<uint32_t>(face));
    SetOwnerKind(a, ReadOwnerField(rec, kRating));
    // Earnings, wins and reputation start from zero here, whatever the profile had reached in its
    // own game.
    SetOwnerEarnings(a, 0);
    SetOwnerGradedWins(a, 0);
    SetOwnerTopGradeWins(a, 0);
    SetOwnerRating(a, 0);
    SetOwnerWins(a, 0);
    SetOwnerReputation(a, 0);
    SetOwnerByte28(a, 255);
    SetOwnerSilks(a, ReadOwnerField(rec, kSilks));
    // The templates lie one after another in the file, kTemplateBytes each, and go to the places
    // GetTemplateIndex gives for this owner.
    for (uint32_t k = 0; k < kTemplatesPerOwner; ++k)
        SetOwnerHorseTemplate(GetTemplateIndex(a, k), file + kOwnerHonourOffset + k * kTemplateBytes);
}

// The callback BringIn hands to ImportOwnerFiles. It looks for a free slot anew on each call, so
// several files fill different slots; 0 means that no empty slot was found and nothing was
// changed.
int ImportRivalHandler(const uint8_t* file) {
    const uint32_t a = FindFreeRegisteredOwnerSlot();
    if (!IsRegisteredOwnerId(a) || !IsOwnerSlotEmpty(a)) return 0;
    ImportRivalOwner(a, file);
    return 1;
}

// ---- The window ------------------------------------------------------------------------------------

RivalOwnerWindow::RivalOwnerWindow() = default;

RivalOwnerWindow::~RivalOwnerWindow() { Release(); }

// Both lists are packed: a row is a place in the list, not a slot number, and the rows after a
// deleted profile move up. Row numbers kept from before this call may therefore mean another
// owner.
void RivalOwnerWindow::ListOwners() {
    presentCount_ = ListNamedOwners(kFirstPresentRival, present_);
    storedCount_ = ListNamedOwners(kFirstStoredOwner, stored_);
}

// Counts who will be there next year: the stored profiles plus the present rivals that are not
// marked to leave. Five stored and six present with two marked give 5 + 6 - 2 = 9, one too many.
void RivalOwnerWindow::Recount() {
    marked_ = 0;
    for (uint32_t r = 0; r < presentCount_; ++r) marked_ += IsVersusOwnerActive(present_[r]) ? 1 : 0;
    nextYear_ = storedCount_ + presentCount_ - marked_;
}

uint32_t RivalOwnerWindow::NextYearColour() const { return nextYear_ >= kTooManyRivals ? kRed : kTextInk; }

// Returns false, with no window created, when the background buffer cannot be had. The opening
// lists, marks and snapshots are taken before the player can click anything, as
// RestoreOpeningState relies on them.
bool RivalOwnerWindow::Open() {
    ListOwners();
    Recount();
    background_ = std::make_unique<SubHeapBuffer>(g_WorkHeap, kRivalBackgroundBytes);
    if (background_->Data() == nullptr) {
        background_.reset();
        return false;
    }
    // Tells the first Paint to fill the background buffer; until then RestoreBackground does
    // nothing.
    firstPaint_ = true;
    std::memcpy(openPresent_, present_, sizeof present_);
    std::memcpy(openStored_, stored_, sizeof stored_);
    openPresentCount_ = presentCount_;
    openStoredCount_ = storedCount_;
    for (uint32_t r = 0; r < presentCount_; ++r) openMarks_[r] = IsVersusOwnerActive(present_[r]) ? 1 : 0;
    // Room for every slot, though only the first storedCount_ records are filled; RestoreRival
    // therefore stops at the opening count.
    snapshots_ = std::make_unique<RivalOwnerRecord[]>(kRivalSlots);
    for (uint32_t i = 0; i < storedCount_; ++i) CaptureRival(i);
    Create(g_MainWindowId, kRivalWindowId, 0xA080, 134, 120, kWidth, kHeight, 250);
    for (uint32_t i = 0; i < 3; ++i) {
        // The window owns these buttons by raw pointer; Release takes them out of the child list
        // and deletes them.
        buttons_[i] = new PictureButton(kButtons[i].code, Rect{kButtons[i].x, 324, 56, 24}, kButtons[i].normal,
                                        kButtons[i].pressed, 0xFFFF);
        AddChild(buttons_[i]);
    }
    return true;
}

// Runs from Hide and again from the destructor. The pointers are set to null and the buffer is
// reset, so the second run finds nothing to do.
void RivalOwnerWindow::Release() {
    for (PictureButton*& b : buttons_) {
        if (b == nullptr) continue;
        // Comes before the delete, so the window never keeps a child pointer to a freed button.
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
    background_.reset();
}

void RivalOwnerWindow::Hide() {
    Widget::Hide();
    Release();
}

// Copies everything a stored profile consists of: owner record, horse templates, ranch, manager,
// parameters, face and texts. The slot is a row of stored_, so the list must be up to date.
void RivalOwnerWindow::CaptureRival(uint32_t slot) {
    if (slot >= storedCount_ || !snapshots_) return;
    RivalOwnerRecord& s = snapshots_[slot];
    const uint32_t a = stored_[slot];
    // The owner is kept by its number and not by its row, so the profile returns to the same id
    // even after the list has changed.
    s.ownerIndex = a - kFirstStoredOwner;
    CopyOwnerRecordOut(a, s.owner);
    for (uint32_t k = 0; k < kTemplatesPerOwner; ++k)
        CopyOwnerHorseTemplate(GetTemplateIndex(a, k), s.templates + k * kTemplateBytes);
    const uint32_t ranch = GetOwnerRanch(a);
    // An owner without a ranch has no manager either, which kRanchPersonCount stands for.
    const uint32_t person = ranch < kRanchCount ? GetRanchPerson(ranch) : kRanchPersonCount;
    CopyOwnerRanchOut(a, s.ranch);
    CopyRanchPerson2Out(ToRanchPerson2Index(person), s.person);
    CopyOwnerParamsOut(a, s.params);
    // An owner without stored face pixels gets an all-zero face in the snapshot instead of
    // leftover data.
    if (const uint16_t* face = UserFacePixels(static_cast<int32_t>(kFirstStoredFace + a)))
        std::memcpy(s.face, face, sizeof s.face);
    else
        std::memset(s.face, 0, sizeof s.face);
    for (uint32_t t = 0; t < 2; ++t) StrCopyN(s.texts[t], GetRegisteredOwnerText(a, t), 10);
    s.ranchId = static_cast<uint16_t>(ranch);
    s.personId = static_cast<uint16_t>(person);
}

// The reverse of CaptureRival. It is checked against the count at opening, because the current
// count may have changed since and says nothing about which snapshots are filled.
void RivalOwnerWindow::RestoreRival(uint32_t slot) {
    if (slot >= openStoredCount_ || !snapshots_) return;
    const RivalOwnerRecord& s = snapshots_[slot];
    const uint32_t a = kFirstStoredOwner + s.ownerIndex;
    if (!IsRegisteredOwnerId(a)) return;
    CopyOwnerRecordIn(a, s.owner);
    // Set after the owner record, which is copied in as a whole, and before the ranch data, whose
    // copy-in is given only the owner.
    SetOwnerRanch(a, s.ranchId);
    for (uint32_t k = 0; k < kTemplatesPerOwner; ++k)
        SetOwnerHorseTemplate(GetTemplateIndex(a, k), s.templates + k * kTemplateBytes);
    CopyOwnerRanchInCreated(a, s.ranch);
    // The manager is linked again after the ranch data, in the same order as in ImportRivalOwner.
    // An owner that had no ranch has nothing to link.
    if (s.ranchId < kRanchCount) SetRanchPerson(s.ranchId, s.personId);
    CopyRanchPerson2In(ToRanchPerson2Index(s.personId), s.person);
    CopyOwnerParamsIn(a, s.params);
    // The face goes back to the owner's own portrait number (554 + id), where it was taken from.
    StoreUserFace(static_cast<int32_t>(kFirstStoredFace + a), s.face);
    for (uint32_t t = 0; t < 2; ++t) SetRegisteredOwnerText(a, t, s.texts[t]);
}

// Clears every slot first, so that profiles brought in since the opening disappear as well, then
// writes the snapshots back. The other way round, the clearing would wipe what was just restored.
// The lists and counts are rebuilt last, from the restored data.
void RivalOwnerWindow::RestoreOpeningState() {
    for (uint32_t i = 0; i < kRivalSlots; ++i) ClearRivalSlot(i);
    for (uint32_t i = 0; i < openStoredCount_; ++i) RestoreRival(i);
    for (uint32_t r = 0; r < openPresentCount_; ++r) SetVersusOwnerActive(openPresent_[r], openMarks_[r]);
    ListOwners();
    Recount();
}

// ---- Painting --------------------------------------------------------------------------------------

void RivalOwnerWindow::RestoreBackground(const Rect& area) {
    // Before the first paint the buffer holds no picture yet, so nothing may be copied from it.
    if (!background_ || background_->Data() == nullptr || firstPaint_) return;
    const uint16_t* pixels = background_->As<uint16_t>();
    // Goes line by line because the buffer is kWidth pixels wide and the area is narrower: the
    // pixel at 312, 64 lies at 64 * 532 + 312 = 34360. Only the bottom edge is clipped, so an area
    // must stay within the window's width.
    for (int32_t y = area.y; y < area.y + area.h && y < kHeight; ++y)
        BlitImage(area.x, y, area.w, 1, 0, pixels + y * kWidth + area.x, 1);
}

void RivalOwnerWindow::PaintPresent() {
    SetTextColor(4, kTextInk, 0);
    for (uint32_t r = 0; r < presentCount_; ++r) {
        DrawTextAt(20, RowY(r) + 4, GetOwnerName(present_[r]));
        DrawPicture(g_PackPictureCache, kSelectorPicture, 156, RowY(r), 4, *this, 1);
        // In this window an active mark means that the rival leaves: the chosen mark then stands
        // on the leave choice, otherwise on the stay choice.
        const Rect choice = IsVersusOwnerActive(present_[r]) ? LeaveChoice(r) : StayChoice(r);
        DrawPicture(g_PackPictureCache, kChosenMark, choice.x, choice.y, 4, *this, 1);
    }
}

// Draws the profiles and fills the remaining rows with the empty picture. framed is the row under
// the mouse; -1, or a row beyond the list, draws no frame.
void RivalOwnerWindow::PaintStored(int32_t framed) {
    SetTextColor(4, kTextInk, 0);
    for (uint32_t r = 0; r < kRivalSlots; ++r) {
        if (r >= storedCount_) {
            DrawPicture(g_PackPictureCache, kEmptyRowPicture, 360, RowY(r) + 4, 4, *this, 1);
            continue;
        }
        DrawTextAt(320, RowY(r) + 4, GetOwnerName(stored_[r]));
        DrawPicture(g_PackPictureCache, kDeletePicture, 456, RowY(r), 4, *this, 1);
    }
    if (framed < 0 || static_cast<uint32_t>(framed) >= storedCount_) return;
    const Rect n = NameArea(static_cast<uint32_t>(framed));
    DrawBox(n.x, n.y, n.w, n.h, 1, 0, kRed);
    // A second box one pixel further in makes the frame two pixels thick.
    DrawBox(n.x + 1, n.y + 1, n.w - 2, n.h - 2, 1, 0, kRed);
}

// One digit is printed at 476 and the two-place form at 460; wide asks for the two-place form even
// below 10. Both lie inside kNextYearArea, which is restored before the number is printed again
// after a click.
void RivalOwnerWindow::PaintNextYear(bool wide) {
    if (nextYear_ >= 10 || wide) {
        SetTextColor(4, NextYearColour(), 0);
        PrintAt(460, 298, "%2w", nextYear_);
    } else {
        SetTextColor(4, NextYearColour(), 0);
        PrintAt(476, 298, "%w", nextYear_);
    }
}

void RivalOwnerWindow::PaintCounts() {
    SetTextColor(4, kTextInk, 0);
    // Rivals marked to leave are already taken off the present count.
    PrintAt(268, 265, "%w", presentCount_ - marked_);
    PrintAt(476, 265, "%w", storedCount_ < kRivalSlots ? storedCount_ : kRivalSlots);
    PaintNextYear(false);
}

void RivalOwnerWindow::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kBackgroundPicture, 0, 0, 0, *this, 1);
    // The plain background is read back before any text goes over it, and only once. Later partial
    // repaints copy from this buffer, so reading after PaintPresent would leave old names and
    // marks in it.
    if (firstPaint_ && background_ && background_->Data()) {
        ReadPixels(0, 0, kWidth, kHeight, background_->As<uint16_t>());
        firstPaint_ = false;
    }
    PaintPresent();
    PaintStored(framedRow_);
    PaintCounts();
}

void RivalOwnerWindow::OnTick(InputEvent& event) {
    const Rect w = GetWindowRect();
    // Turns the mouse position into window coordinates, which the row areas are given in.
    const Point p{event.pos.x - w.x, event.pos.y - w.y};
    int32_t row = -1;
    for (uint32_t r = 0; r < storedCount_; ++r)
        if (PointInRect(p, NameArea(r))) row = static_cast<int32_t>(r);
    // Repaints only when the mouse has moved to another row, so a resting mouse costs no drawing.
    if (row == framedRow_) return;
    framedRow_ = row;
    ScopedUpdateHold hold;
    RestoreBackground(kStoredColumn);
    PaintStored(framedRow_);
}

// ---- Clicks ----------------------------------------------------------------------------------------

void RivalOwnerWindow::OnListClick(Point p) {
    // Set by the clicks that change the number of next year's rivals, a stay or leave choice or a
    // deletion. It ends both loops and leads to the repaint of that number; a click on a name
    // leaves it false.
    bool counted = false;
    for (uint32_t r = 0; r < presentCount_ && !counted; ++r) {
        const bool stay = PointInRect(p, StayChoice(r));
        if (!stay && !PointInRect(p, LeaveChoice(r))) continue;
        changed_ = true;
        // Leaving sets the mark and staying clears it. The change goes straight into the game
        // data, and changed_ makes closing ask first.
        SetVersusOwnerActive(present_[r], stay ? 0 : 1);
        Recount();
        ScopedUpdateHold hold;
        // The background goes back first, or the old mark would remain beside the new one and the
        // old count under the new digits.
        RestoreBackground(kSelectorColumn);
        RestoreBackground(kPresentCountArea);
        PaintPresent();
        SetTextColor(4, kTextInk, 0);
        PrintAt(268, 265, "%w", presentCount_ - marked_);
        PlaySoundEffect(kClickSound, 0);
        counted = true;
    }
    for (uint32_t r = 0; r < storedCount_ && !counted; ++r) {
        if (!PointInRect(p, DeleteArea(r))) continue;
        changed_ = true;
        const uint32_t e = stored_[r];
        // The profile's own ranch and person go with it, wherever the bringing in found them.
        const uint32_t ranch = GetOwnerRanch(e);
        // Ranch and person are read before ClearStoredOwner, which wipes the owner that leads to
        // them.
        const uint32_t person = ranch < kRanchCount ? GetRanchPerson(ranch) : kRanchPersonCount;
        ClearStoredOwner(e);
        // Only template ranches and persons are cleared, so deleting a profile cannot empty a
        // regular ranch of the game.
        if (IsRanchTemplate(ranch)) ClearRanch(ranch);
        if (IsRanchPersonTemplate(person)) ClearRanchPerson(person);
        ListOwners();
        Recount();
        ScopedUpdateHold hold;
        RestoreBackground(kStoredColumn);
        // No row is framed: the click was in a delete area, which starts at 456, to the right of
        // the name areas that end at 452.
        PaintStored(-1);
        counted = true;
    }
    if (counted) {
        ScopedUpdateHold hold;
        RestoreBackground(kNextYearArea);
        PaintNextYear(true);
        return;
    }
    for (uint32_t r = 0; r < storedCount_; ++r) {
        if (!PointInRect(p, NameArea(r))) continue;
        // Looking at a profile changes neither the data nor the counts, so changed_ stays as it
        // is.
        ShowOwnerWindow(stored_[r], kStoredWindowFlags, nullptr);
        ScopedUpdateHold hold;
        RestoreBackground(kStoredColumn);
        PaintStored(framedRow_);
        return;
    }
}

// With every slot taken the secretary only says so. Otherwise the player chooses files, and the
// import is limited to the slots still free: with three profiles stored, at most kRivalSlots - 3.
void RivalOwnerWindow::BringIn() {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    if (storedCount_ >= kRivalSlots) {
        d.Say(secretary, kMessageStoredFull);
        return;
    }
    d.Say(secretary, kMessageChooseFiles);
    // A result of 0 means nothing came in, so the window does not count as changed and needs no
    // repaint.
    if (!ImportOwnerFiles(kRivalSlots - storedCount_, ImportRivalHandler)) return;
    changed_ = true;
    ListOwners();
    Recount();
    Redraw();
}

// True means the window may close: either nothing was changed or the player agreed to discard, in
// which case the opening state is already back. False keeps the window open with the changes in
// place.
bool RivalOwnerWindow::AskDiscard() {
    if (!changed_) return true;
    if (!GetDialogue().Ask(CurrentSecretarySpeaker(), kMessageDiscard)) return false;
    RestoreOpeningState();
    return true;
}

void RivalOwnerWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kBringIn: BringIn(); return;
        case kKeep:
            // The changes are already in the game data, so passing the checks is all that keeping
            // takes. When a check refuses, the window stays open for the player to go on.
            if (ConfirmRivalChanges(CurrentSecretarySpeaker())) g_ModalResult = 0;
            return;
        case kClose:
            if (changed_ && GetDialogue().Ask(CurrentSecretarySpeaker(), kMessageDiscard)) RestoreOpeningState();
            g_ModalEndFlag = 1;
            return;
        default: break;
    }
    // Only clicks that belong to none of the three buttons get here.
    OnListClick(event.pos);
}

int RivalOwnerWindow::OnRightButton(InputEvent& event) {
    WaitForRelease(g_MainWindowId);
    // A refused discard question leaves the window open.
    if (AskDiscard()) g_ModalEndFlag = 1;
    event.code = 0xFFFF;
    return 1;
}

// ---- Keeping the changes ---------------------------------------------------------------------------

bool RivalOwnerWindow::FindDuplicateOwnerNames() {
    bool any = false;
    // Emptied on each run, so names found at an earlier attempt do not show up again.
    for (uint32_t k = 0; k < kRivalSlots; ++k) duplicateOwners_[k] = kNoOwner;
    for (uint32_t k = 0; k < storedCount_; ++k) {
        // A copy: the names of the owners compared with it go round the getter's ring of buffers.
        const std::string name = GetOwnerName(stored_[k]);
        for (uint32_t o = 0; o < kOwnerDetailedCount; ++o) {
            // Empty slots and the stored profiles themselves are no match; without the second test
            // each profile would find its own name.
            if (IsOwnerSlotEmpty(o) || IsRegisteredOwnerId(o)) continue;
            // A rival marked to leave frees its name for a stored profile.
            if (IsVersusOwnerId(o) && IsVersusOwnerActive(o)) continue;
            if (name != GetOwnerName(o)) continue;
            // The entry is the stored owner, not the one it clashes with. One clash is enough, so
            // the search goes on with the next profile.
            duplicateOwners_[k] = stored_[k];
            any = true;
            break;
        }
    }
    return any;
}

// Works like FindDuplicateOwnerNames, but for ranch names, and records the ranch already in the
// game so that the panel can show its owner.
bool RivalOwnerWindow::FindDuplicateRanchNames() {
    bool any = false;
    for (uint32_t k = 0; k < kRivalSlots; ++k) duplicateRanches_[k] = kNoRanch;
    // The ranches of the rivals that leave this year do not count.
    bool leaving[kRanchCount + 1] = {};
    for (uint32_t r = 0; r < presentCount_; ++r) {
        const uint32_t ranch = GetOwnerRanch(present_[r]);
        // A present rival without a ranch is passed over, which keeps the index inside the array.
        if (ranch < kRanchCount && IsVersusOwnerActive(present_[r])) leaving[ranch] = true;
    }
    for (uint32_t k = 0; k < storedCount_; ++k) {
        const uint32_t own = GetOwnerRanch(stored_[k]);
        if (own >= kRanchCount) continue;
        const char* name = GetRanchName(own);
        for (uint32_t r = 0; r < 48 && r < kRanchCount; ++r) {
            // Nameless ranches, the templates that hold the stored profiles' own ranches, and the
            // ranches of leaving rivals cannot clash.
            if (GetRanchName(r)[0] == 0 || IsRanchTemplate(r) || leaving[r]) continue;
            if (std::strcmp(GetRanchName(r), name) != 0) continue;
            duplicateRanches_[k] = static_cast<uint16_t>(r);   // shown with the owner it already has
            any = true;
            break;
        }
    }
    return any;
}

// Lays the list of clashing names over the darkened screen and asks whether to go on all the same;
// true means yes. Both panels are local and stay up only while the question is open.
bool RivalOwnerWindow::ShowDuplicates(const uint16_t* list, bool ranches, uint32_t question, uint32_t speaker) {
    DarkScreenPanel dark(kRivalWindowId + 1);
    DuplicatesPanel panel(list, ranches);
    {
        ScopedUpdateHold hold;
        dark.Show();
        if (ranches)
            panel.Create(g_MainWindowId, kRivalWindowId + 2, 0xA080, 224, 174, 352, 252, 250);
        else
            panel.Create(g_MainWindowId, kRivalWindowId + 2, 0xA080, 316, 174, 168, 252, 250);
        panel.Show();
    }
    const bool yes = GetDialogue().Ask(speaker, question);
    panel.Hide();
    dark.Hide();
    return yes;
}

// Checks in order the number of rivals, the owner names and the ranch names, and stops at the
// first refusal with 0; 1 means the changes may stand. Too many rivals are always refused, while
// equal names pass if the player accepts them. It changes no game data itself.
int RivalOwnerWindow::ConfirmRivalChanges(uint32_t speaker) {
    Dialogue& d = GetDialogue();
    if (nextYear_ >= kTooManyRivals) {
        ScopedTalk talk(d, speaker);
        // The count has to be in the register before the message that uses it is spoken.
        SetMsgRegister(static_cast<int32_t>(nextYear_), 0);
        d.Say(speaker, kMessageTooManyRivals);
        return 0;
    }
    // The panel and its question appear only when a clash was found, as the second half is not run
    // otherwise.
    if (FindDuplicateOwnerNames() && !ShowDuplicates(duplicateOwners_, false, kMessageSameOwnerNames, speaker)) {
        d.Say(speaker, kMessageOwnerNamesRefused);
        return 0;
    }
    if (FindDuplicateRanchNames() && !ShowDuplicates(duplicateRanches_, true, kMessageSameRanchNames, speaker)) {
        d.Say(speaker, kMessageRanchNamesRefused);
        return 0;
    }
    return 1;
}

// Runs the window from opening to closing. False means only that the work memory was missing and
// the player was told so; true says nothing about whether the changes were kept or discarded.
bool RunRivalOwnerWindow() {
    RivalOwnerWindow window;
    if (!window.Open()) {
        GetDialogue().SayText(CurrentSecretarySpeaker(), kNoWorkMemoryText);
        return false;
    }
    {
        ScopedUpdateHold hold;
        window.Show();
    }
    RunModal(g_MainWindowId);
    window.Hide();
    return true;
}

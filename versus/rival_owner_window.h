// The rival owners window of the owner data menu: the rivals of this game (owners 40-47) with their
// leave marks, the stored profiles waiting to enter (owners 48-55) brought in from owner files or
// deleted, and the opening state written back when the player throws the changes away.
#pragma once

#include <cstdint>
#include <memory>

#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/owner_templates.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "framework/memory.h"
#include "framework/widget.h"
#include "info/info_windows.h"
#include "versus/owner_record.h"

class PictureButton;

// What an action says when the work heap cannot give its block; it then changes nothing.
extern const char kNoWorkMemoryText[];
// What the registration says when the player's face could not be written for the versus mode.
extern const char kFaceNotWrittenText[];

constexpr uint32_t kRivalSlots = 8;
constexpr uint32_t kFirstStoredOwner = 48;
constexpr uint32_t kFirstPresentRival = 40;
constexpr uint32_t kRivalBackgroundBytes = 532 * 360 * 2;
constexpr uint16_t kRivalWindowId = 240;

// The screen darkened behind a window of its own (the weighted blend with a dark grey).
class DarkScreenPanel : public Widget {
public:
    // `id`: the panel's widget id, one apart from the window it stands behind.
    explicit DarkScreenPanel(uint16_t id);
    void Paint() override;
};

// An owner's information window shown alone through the dialogue; its closing command.
int32_t ShowOwnerWindow(uint32_t owner, uint32_t flags, InfoActionFn action);

// The snapshot of one stored profile, taken when the window opens.
struct RivalOwnerRecord {
    uint32_t ownerIndex = 0;   // owner id - 48
    uint8_t owner[kOwnerRecordBytes] = {};
    uint8_t templates[kTemplatesPerOwner * kTemplateBytes] = {};
    uint8_t ranch[kRanchRecordBytes] = {};
    uint8_t person[kRanchPerson2RecordBytes] = {};
    uint8_t params[kOwnerParamRowBytes] = {};
    uint16_t face[kOwnerFaceBytes / 2] = {};
    char texts[2][11] = {};
    uint16_t ranchId = 0;
    uint16_t personId = 0;
};

// Empties stored profile i: owner 48 + i with its parameters and texts, ranch 33 + i, person 86 + i.
void ClearRivalSlot(uint32_t i);
// Fills stored profile `owner` (48-55) from a decoded owner file, every part through the checked
// copy-ins.
void ImportRivalOwner(uint32_t owner, const uint8_t* file);
// The import's handler: the first free stored place; 1 when it took the file.
int ImportRivalHandler(const uint8_t* file);

class RivalOwnerWindow : public Widget {
public:
    static constexpr uint16_t kBringIn = 1792;
    static constexpr uint16_t kKeep = 1793;
    static constexpr uint16_t kClose = 1794;

    RivalOwnerWindow();
    ~RivalOwnerWindow() override;
    // Takes the background block and the opening state; false (nothing shown) when the work heap
    // cannot give the block.
    bool Open();
    void Hide() override;
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    void CaptureRival(uint32_t slot);
    void RestoreRival(uint32_t slot);
    // 1 when the changes may be kept: fewer than 9 rivals next year, and every duplicate name
    // accepted by the player.
    int ConfirmRivalChanges(uint32_t speaker);
    bool FindDuplicateOwnerNames();
    bool FindDuplicateRanchNames();

    uint32_t PresentCount() const { return presentCount_; }
    uint32_t StoredCount() const { return storedCount_; }
    uint32_t MarkedCount() const { return marked_; }
    uint32_t NextYearCount() const { return nextYear_; }
    uint16_t StoredId(uint32_t r) const { return stored_[r]; }
    // The colour of the count for next year: red from 9 on.
    uint32_t NextYearColour() const;

private:
    void ListOwners();
    void Recount();
    void RestoreBackground(const Rect& area);
    void PaintPresent();
    void PaintStored(int32_t framed);
    void PaintCounts();
    void PaintNextYear(bool wide);
    void BringIn();
    void RestoreOpeningState();
    // Asks message 8018 when something changed; true when the window may close.
    bool AskDiscard();
    void OnListClick(Point p);
    bool ShowDuplicates(const uint16_t* list, bool ranches, uint32_t question, uint32_t speaker);
    void Release();

    uint16_t present_[kRivalSlots + 1] = {};
    uint16_t stored_[kRivalSlots + 1] = {};
    uint32_t presentCount_ = 0, storedCount_ = 0, marked_ = 0, nextYear_ = 0;
    bool changed_ = false;
    uint16_t openPresent_[kRivalSlots + 1] = {};
    uint16_t openStored_[kRivalSlots + 1] = {};
    uint32_t openPresentCount_ = 0, openStoredCount_ = 0;
    uint8_t openMarks_[kRivalSlots] = {};
    std::unique_ptr<RivalOwnerRecord[]> snapshots_;
    std::unique_ptr<SubHeapBuffer> background_;
    bool firstPaint_ = true;
    int32_t framedRow_ = -1;
    PictureButton* buttons_[3] = {};
    uint16_t duplicateOwners_[kRivalSlots] = {};
    uint16_t duplicateRanches_[kRivalSlots] = {};
};

// Shows the window until it is closed; false when it could not be opened.
bool RunRivalOwnerWindow();

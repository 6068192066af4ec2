// The panel of the owner-versus start selections and of the stable overview: the participants on
// the left, the chosen participant's picks on the right. While a selection runs the players watch;
// at its end they may look through every participant's picks, open a horse's information window
// and press OK.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "versus/highlight_frame.h"

class PictureButton;

enum class SelectionKind : uint8_t { Broodmares, Matings, YoungHorses, Stables };

class SelectionPanel : public Widget {
public:
    static constexpr uint32_t kMaxParticipants = 8;
    static constexpr uint32_t kListPlaces = 10;
    static constexpr uint16_t kOk = 48;

    // `youngKind` 0-2 (private purchases, domestic and overseas auctions) for the young horses.
    explicit SelectionPanel(SelectionKind kind, uint32_t youngKind = 0) : kind_(kind), youngKind_(youngKind) {}
    ~SelectionPanel() override;

    // Clears quotas and picks and shows the panel for the participants (owner ids), at most 8.
    void Open(const uint16_t* participants, uint32_t count);
    void Hide() override;
    void Paint() override;
    void OnTick(InputEvent& event) override;
    void OnNotify(InputEvent& event) override;

    uint32_t Count() const { return count_; }
    uint32_t Owner(uint32_t i) const { return participants_[i]; }
    void SetQuota(uint32_t i, uint32_t quota) { quota_[i] = quota; }
    uint32_t Quota(uint32_t i) const { return quota_[i]; }
    uint32_t Picks(uint32_t i) const { return picks_[i]; }
    const uint16_t* PickList(uint32_t i) const { return pickList_[i]; }
    // Sets a participant's list outright (the mating's mares, the stable's horses): at most 10.
    void SetList(uint32_t i, const uint16_t* ids, uint32_t count);
    bool IsDone(uint32_t i) const { return picks_[i] >= quota_[i]; }
    // The next participant in snake order after `current`, -1 when every quota is met; a
    // participant that has just met its quota turns to the finished colour.
    int32_t NextPicker(int32_t current);
    // Stops a participant that can take nothing more.
    void GiveUp(uint32_t i) { picks_[i] = quota_[i]; }

    // The participants' names, one by one 500 ms apart.
    void IntroduceParticipants();
    // Steps the participant highlight row by row to `target`, 80 ms a step.
    void MoveParticipantCursor(uint32_t target);
    // A pick is done: it goes on the participant's list (unless null), the participant's picks are
    // shown and the players get a second to see it.
    void RecordPick(uint32_t i, const uint16_t* item);
    void SelectParticipant(uint32_t i);
    // Waits for the OK button while the players look through the picks.
    void WaitForOk();

private:
    void DrawParticipantName(uint32_t i);
    void DrawHeader();
    void DrawItemRow(uint32_t row);
    uint32_t ItemCount() const;
    void OpenItemInfo(uint32_t row);
    Point PointerInPanel() const;
    int32_t ItemRowAt(Point p) const;
    int32_t ParticipantRowAt(Point p) const;

    SelectionKind kind_;
    uint32_t youngKind_;
    uint16_t participants_[kMaxParticipants] = {};
    uint32_t count_ = 0;
    uint32_t quota_[kMaxParticipants] = {};
    uint32_t picks_[kMaxParticipants] = {};
    uint16_t pickList_[kMaxParticipants][kListPlaces + 1] = {};
    uint32_t listCount_[kMaxParticipants] = {};
    uint32_t namesShown_ = 0;
    int32_t selected_ = -1;
    bool forward_ = true;
    bool active_ = false;
    bool open_ = false;
    HighlightFrame participantFrame_;
    HighlightFrame itemFrame_;
    PictureButton* ok_ = nullptr;
};

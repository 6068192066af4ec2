// The owner-versus roster while it is being chosen: up to eight participant slots (owners of this
// game, owner files, lobby entries), the page of downloaded lobby entries, and the installation of
// the chosen participants as owners 40-47.
#pragma once

#include <cstdint>

#include "versus/owner_record.h"

constexpr uint32_t kVersusSlots = 8;
constexpr uint32_t kVersusCandidates = 30;
constexpr uint32_t kVersusIdentifierBytes = 16;
constexpr uint16_t kNoLocalOwner = 238;
// A display name: at most 16 bytes of full name, a two-byte suffix and the terminator.
constexpr uint32_t kVersusDisplayNameBytes = 19;

// One participant slot; copied and moved whole.
struct VersusParticipant {
    uint32_t used;
    uint32_t hasFace;
    uint16_t localOwnerId;
    int32_t lobbyScore;
    OwnerRecord record;
    uint8_t face[kOwnerFaceBytes];
    char identifier[kVersusIdentifierBytes];

    void Clear();
    void ResetLobbyFields();
    void FillFromLobbyEntry(const uint8_t* entry, int32_t score);
    void FillFromLocalOwner(uint32_t owner);
    // Family name and given name run together (at most 16 bytes); one static buffer.
    const char* GetFullName() const;
    int32_t GetRecordYear() const;
    int32_t GetRecordMonth() const;
    uint32_t GetGradedWins() const;
    int32_t GetScore() const { return lobbyScore; }
    uint16_t GetParamCheck() const;
    // 0 own breeding, 1 farm-gate buying, 2 home sales, 3 overseas sales, 4 balanced.
    uint32_t GetOwnerType() const;
    bool IsFemale() const;
};
static_assert(sizeof(VersusParticipant) == 115420, "a participant slot is 115,420 bytes");

// `file`: an owner file's record followed by its face.
void ImportParticipantFromOwnerFile(VersusParticipant& slot, const uint8_t* file);
void SetFirstParticipantFace(VersusParticipant& slot, const uint8_t* face);

struct OwnerVersusState {
    VersusParticipant slots[kVersusSlots];
    uint32_t stakePoints[3];

    void ClearAll();
    uint32_t CountUsed() const;
    bool IsFull() const { return CountUsed() >= kVersusSlots; }
    uint32_t FreeCount() const { return kVersusSlots - CountUsed(); }
    uint32_t FirstFree() const;
    // Each takes the first free slot: 1, or 0 when all eight are used.
    int AddFromOwnerFile(const uint8_t* file);
    int AddFromLobbyEntry(const uint8_t* entry, int32_t score);
    int AddLocalOwner(uint32_t owner);
    int AddCopy(const VersusParticipant& from);
    // The later slots move up one place.
    void Remove(uint32_t slot);
    // The ranking entries' used flags and display names (equal names get "ａ", "ｂ", ...).
    void BuildRankingNames() const;
    void ComputeStakePoints();
};
constexpr uint32_t kOwnerVersusStateBytes = 923372;
static_assert(sizeof(OwnerVersusState) == kOwnerVersusStateBytes, "the state block size");

// The current roster while a participant setup runs, else null.
extern OwnerVersusState* g_VersusState;

// The owner-file handler of the registration window: adds to g_VersusState.
int AddOwnerFileToVersusState(const uint8_t* file);

struct VersusCandidateList {
    VersusParticipant slots[kVersusCandidates];
    uint32_t cursor;
    uint32_t total;
    uint32_t pageStart;

    void ClearAll();
    uint32_t FirstFree() const;
    int AddLobbyEntry(const uint8_t* entry, int32_t score);
    bool IsOwnEntry(uint32_t index) const;
    bool IsSelected(uint32_t index) const;
    int ToggleSelection(uint32_t index);
    uint32_t PrevBigPage() const;
    uint32_t PrevPage() const;
    uint32_t NextPage() const;
    uint32_t NextBigPage() const;
    uint32_t LastPage() const;
    uint32_t PageOfCursor() const;
};
static_assert(sizeof(VersusCandidateList) == 3462612, "the candidate page block size");

// Installs the roster of g_VersusState as owners 40-47 (kind 1 local play, 0 internet play).
void LoadOwnerVersusData(int32_t kind);

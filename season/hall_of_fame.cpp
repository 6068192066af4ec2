// Hall-of-fame induction at the year end.
#include "season/hall_of_fame.h"

#include <array>
#include <cstring>

#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/racehorse.h"
#include "database/storage/record_bytes.h"
#include "framework/text_format.h"
#include "gamekit/talk_speakers.h"
#include "honours/hall_of_fame_epithets.h"
#include "info/dialogue.h"
#include "info/people_picker_lists.h"
#include "media/message_context.h"
#include "season/main_screen_view.h"

namespace {

// Takes the player's retired horses that qualify into the hall of fame and pays for their statues.
// Each inductee is first built in honour record 0, where its title is chosen and its welcome
// shown, and is then moved to a free or replaced record while the old content of record 0 is put
// back. The statue follows from the finished record and the player's funds. Record 0 and the funds
// are shared state, so the order of these steps matters, and each payment can lower what the next
// horse receives.
constexpr uint32_t kHallOfFameRetiredToo = 0x00002000u;
// Indexed by material, dearest first. Each cost lies far below the funds that its material
// requires, so paying cannot overdraw: material 0 needs 200,000 and costs 30,000.
constexpr uint32_t kStatueCosts[kStatueBrass + 1] = {30000, 20000, 10000, 5000, 0};
// Funds above which materials 0-2 are affordable; material 3 needs at least 50,000.
constexpr uint32_t kAffordAbove[3] = {199999, 99999, 69999};
constexpr uint32_t kBronzeAlloyAtLeast = 50000;
constexpr uint32_t kProfileOfInductee = 1;

// The messages of the induction.
constexpr uint32_t kMessageInducted = 50000;
constexpr uint32_t kMessageEpithet = 50001;
constexpr uint32_t kMessageHallIsFull = 50002;
constexpr uint32_t kMessageGiveUpInduction = 50003;
constexpr uint32_t kMessageReplaceRecord = 50004;
constexpr uint32_t kMessageStatueAsMerited = 50005;
constexpr uint32_t kMessageStatueAsAffordable = 50006;

using Record = std::array<uint8_t, kHonourRecordBytes>;

// The first three limits are exclusive and the last is inclusive: 70,000 is enough for material 2,
// and exactly 50,000 for material 3.
bool Affords(uint32_t material, uint32_t funds) {
    return material < 3 ? funds > kAffordAbove[material] : funds >= kBronzeAlloyAtLeast;
}

// The welcome of the inductee: the talk, its epithet and the chronicle entry, then the profile.
void PresentInductee(uint32_t horse) {
    // Title and names are read from record 0, so this must run before the inductee is moved out of
    // it.
    const bool titled = HasHonourTitle(0) != 0;
    char name[64];
    char title[64];
    FormatString(name, "%s", GetHonourHorseName(0));
    FormatString(title, "%s", GetHonourTitleName(0));
    // Without dialogues the chronicle entry must still be written, so it is made here before
    // returning.
    if (IsAutoAdvanceOn()) {
        if (titled) LogChronicle34025(name, title);
        return;
    }
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMessageInducted);
    if (titled) {
        d.Say(secretary, kMessageEpithet, title);
        LogChronicle34025(name, title);
    }
    d.Close();
    InfoRequest profile;
    profile.kind = InfoWindow::HallOfFameProfile;
    profile.id = 0;
    profile.flags = kProfileOfInductee;
    d.Browse(profile);
}

}  // namespace

// Percentage of starts on turf and dirt together that ended in placing 0 or 1. The division
// truncates, so 19 of 24 gives 79 and misses a limit of 80. A horse without starts gets 0, which
// avoids dividing by zero.
uint32_t TopTwoRate(uint32_t h) {
    const uint32_t starts = SumHorseTurfPlacings(h, nullptr) + SumHorseDirtPlacings(h, nullptr);
    if (starts == 0) return 0;
    const uint32_t topTwo = GetHorseTurfPlacings(h, 0) + GetHorseTurfPlacings(h, 1) + GetHorseDirtPlacings(h, 0) +
                            GetHorseDirtPlacings(h, 1);
    return topTwo * 100 / starts;
}

// Horses still in training are out. Four major wins are enough alone; exactly three also need a
// top-two rate of 80, such as 8 of 10 starts.
bool IsHallOfFameCandidate(uint32_t h) {
    if (GetHorseRetireState(h) == 0) return false;
    const uint32_t wins = GetHorseMajorWins(h);
    return wins > 3 || (wins == 3 && TopTwoRate(h) >= 80);
}

// Reads wins and title from the honour record, so both must be stored first. A title earns
// material 0 whatever the wins; otherwise 8 or more wins give 0, 6 or 7 give 1, 5 give 2, 4 give 3
// and fewer give brass.
uint32_t MeritedStatue(uint32_t record) {
    const uint32_t wins = GetHonourMajorWins(record);
    if (HasHonourTitle(record) || wins > 7) return 0;
    if (wins >= 6) return 1;
    if (wins == 5) return 2;
    if (wins == 4) return 3;
    return kStatueBrass;
}

// Walks from the merited material towards cheaper ones, so the result is never better than
// merited. With 0 merited and funds of 80,000, materials 0 and 1 fail and 2 is returned. Brass
// needs no funds and is the fallback.
uint32_t AffordableStatue(uint32_t merited, uint32_t funds) {
    for (uint32_t m = merited; m < kStatueBrass; ++m) {
        if (Affords(m, funds)) return m;
    }
    return kStatueBrass;
}

uint32_t StatueCost(uint32_t material) { return material <= kStatueBrass ? kStatueCosts[material] : 0; }

void AssignHonourTitle(uint32_t record, uint32_t racehorse, uint32_t displacedTitle, int hallWasEmpty) {
    SetHonourTitle(record, ChooseHallOfFameEpithet(racehorse, record, displacedTitle, hallWasEmpty));
}

// Expects the inductee in record 0 and returns 0 once it is stored in the record written to index,
// or 1 when the induction is given up. In the latter case index is left untouched and record 0
// already holds its old content.
int ChooseRecordToReplace(const uint8_t* savedRecord0, uint32_t* index) {
    Record prepared;
    // The inductee must be copied out before the next line overwrites record 0. Restoring first
    // also lets the list show the true record 0 as a choice.
    CopyHonourRecordOut(prepared.data(), 0);
    CopyHonourRecordIn(savedRecord0, 0);
    if (IsAutoAdvanceOn()) return 1;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    // The pick is asked only when every record is in use, so the list holds all of them.
    uint16_t records[kHallOfFameListEnd + 1];
    for (uint32_t i = 0; i <= kHallOfFameListEnd; ++i) records[i] = static_cast<uint16_t>(i);
    // Declining either question leads back to the list; the loop ends only with a confirmed
    // replacement or a confirmed withdrawal.
    for (;;) {
        d.Say(secretary, kMessageHallIsFull);
        PickRequest pick(ListKind::HallOfFame, PickMode::Show, records);
        const uint32_t chosen = d.PickOne(pick);
        if (chosen < kHonourSlots) {
            if (d.Ask(secretary, kMessageReplaceRecord, GetHonourHorseName(chosen))) {
                StoreHonourRecord(prepared.data(), chosen);
                *index = chosen;
                return 0;
            }
        } else if (d.Ask(secretary, kMessageGiveUpInduction)) {
            return 1;
        }
    }
}

void InductHorse(uint32_t h) {
    // Counted before record 0 is cleared, since the number decides both whether the hall was empty
    // and where the inductee goes.
    const uint32_t used = CountHonouredHorses();
    Record saved;
    CopyHonourRecordOut(saved.data(), 0);
    ClearHonourRecord(0);
    SnapshotHonouredHorse(0, h);
    // The low byte of the saved record's first four bytes is passed on as the displaced title. It
    // has to come from the copy, because record 0 now holds the inductee.
    AssignHonourTitle(0, h, GetLowByteField(ReadU32(saved.data())), used == 0 ? 1 : 0);
    PresentInductee(h);

    // Record 0 is the working record: the inductee moves to the first unused index and record 0
    // gets its old content back. With no record in use the inductee simply stays in record 0.
    uint32_t index = 0;
    // Uses the count as the first free index, which relies on used records lying without gaps from
    // 0. With three in use, the inductee goes to index 3.
    if (used > 0 && used < kHonourSlots) {
        Record prepared;
        CopyHonourRecordOut(prepared.data(), 0);
        StoreHonourRecord(prepared.data(), used);
        CopyHonourRecordIn(saved.data(), 0);
        index = used;
    } else if (used >= kHonourSlots && ChooseRecordToReplace(saved.data(), &index)) {
        // Giving up leaves before a statue is set, a slot marked or money taken.
        return;
    }

    const uint32_t merited = MeritedStatue(index);
    const uint32_t material = AffordableStatue(merited, GetPlayerFunds());
    if (!IsAutoAdvanceOn()) {
        const bool asMerited = material == merited || merited == kStatueBrass;
        GetDialogue().Say(CurrentSecretarySpeaker(), asMerited ? kMessageStatueAsMerited : kMessageStatueAsAffordable,
                          GetStatueMaterialName(asMerited ? merited : material));
    }
    SetHonourStatue(index, material);
    // Marking the slot makes the next inductee of the same year end count it as used.
    SetHonourSlotUsed(index, 1);
    SubPlayerFunds(StatueCost(material));
}

// Inducts one after another, with funds read anew for each. From 80,000, two horses that merit
// material 0 each get material 2 for 10,000, and a third then has 60,000 and gets material 3.
void InductHallOfFameHorses() {
    const uint32_t funds = GetPlayerFunds();
    uint16_t ids[kExtraSlotCount + 1];
    const uint32_t n = FindPlayerHorses(kHallOfFameRetiredToo, nullptr, ids);
    for (uint32_t i = 0; i < n; ++i) {
        if (IsHallOfFameCandidate(ids[i])) InductHorse(ids[i]);
    }
    if (!IsAutoAdvanceOn() && GetPlayerFunds() != funds) g_MainScreenView.refreshStatusPanel();
}

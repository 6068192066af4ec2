// The scenes of the opening weeks: each plays its talks through the dialogue in use, plays the
// music that was playing when it began again at its end and takes its full-screen panel away.
#include "events/opening_scenes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/player_params.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "events/event_hooks.h"
#include "events/events_vocabulary.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/broodmare_panels.h"
#include "info/horse_list_view.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "platform/wall_clock.h"

namespace {

constexpr uint32_t kPlayerRanch = kRanchPlayer;
// FindRanchOwner is compared with this value to tell a ranch without an owner.
constexpr uint32_t kSceneNoOwner = 238;
// Trainer ids lie below this value; it also ends the trainer list that scene 9 hands to the
// picker.
constexpr uint32_t kTrainerNone = 222;
constexpr uint32_t kJockeyNone = 400;
// IsStarterCandidate checks country and stud fee just for sires with ids below this; a sire from
// 450 up passes without them.
constexpr uint32_t kStallionsAtHome = 450;
constexpr int kSceneMusic = 6;
constexpr int kArrivalChannel = 3;

// The query words of the scenes.
constexpr uint32_t kRanchQuery = 0xA1EF8001u;
// Used for two searches: scene 9 finds the candidates with it, and scene 10 finds the player's own
// horses with it.
constexpr uint32_t kStarterQuery = 0xB07C0000u;
constexpr uint32_t kEastTrainerQuery = 0xA0600001u;
constexpr uint32_t kWestTrainerQuery = 0x90600001u;
constexpr uint32_t kAnyTrainerQuery = 0xB0600001u;
constexpr uint32_t kOwnHorsesQuery = 0xB0742000u;
constexpr uint32_t kOfferQuery = 0x83C00000u;
constexpr uint32_t kRanchStockQuery = 0x80000000u;

// The information windows' words and the starter list's columns.
constexpr uint32_t kNamingWindowWord = 16;
constexpr uint32_t kPlanWindowWord = 256;
constexpr uint32_t kOfferWindowWord = 319;
constexpr int32_t kStarterListColumns = 15;
constexpr uint32_t kTrainerPickWord = 16;

// Arrays built to this length need one entry more, for the none id that ends the list.
constexpr uint32_t kStarterListLength = 10;
constexpr uint32_t kOfferLength = 5;
// A mare must be worth less than this to be offered; one at exactly 4000 is left out.
constexpr uint32_t kOfferValueLimit = 4000;

// The ranch summary's pictures and places.
constexpr int32_t kNamePlate = 1703;
constexpr int32_t kStallionPlate = 1697;
constexpr int32_t kBroodmarePlate = 1698;
constexpr int kSummaryNameFont = 9;
constexpr int32_t kStockNameX = 624;
constexpr int32_t kStockBlockShift = 80;

// Scene 10's stable pictures (RZQDATA6), by the trainer's stable location.
constexpr int32_t kEastStablePicture = 26;
constexpr int32_t kWestStablePicture = 27;

// ---- Scene state ----------------------------------------------------------------------------------

struct SceneState {
    // Read by the ranch score callbacks, which take just an id. BestSceneRanch fills it before its
    // search, so a search run without that call uses the value left by the last one.
    uint32_t playerArea = 0;
    // While true, ScoreAreaRanch turns down ranches without an owner. BestAreaRanch leaves it
    // false.
    bool ownerPass = true;
    // Lowest standing met in the current trainer search. ScoreStarterTrainer lowers it as it goes,
    // so it must be reset before each search.
    uint32_t lowestStanding = 256;
    // Trainer with the lowest standing, by stable: index 0 for location 0, index 1 for the others.
    // Trainers 0 and 50 stand in when a search records nobody.
    uint32_t recorded[2] = {0, 50};
    // 0 while the first starter is named and 1 after it; it picks the secretary's line in
    // NameStarterHorse.
    uint32_t namingPass = 0;
    // Set by NameStarterHorse, so scene 9 can tell whether the information screen ran the naming
    // before it closed.
    bool named = false;
};
SceneState g_Scene;

// The scene's music and talk: music 6 over the scene, the tune of before again at its end, and any
// talk left open closed.
class SceneFrame {
public:
    // The playing tune is read in the initialiser, before the body starts the scene's music; the
    // other way round the destructor would start music 6 again.
    SceneFrame() : previous_(GetPlayingMusic()) { PlayMusic(kSceneMusic); }
    ~SceneFrame() {
        GetDialogue().Close();
        // A negative number means there is no earlier tune to bring back, and the scene's music is
        // then left as it is.
        if (previous_ >= 0) PlayMusic(previous_);
    }
    // A copy would close the talk and restart the tune a second time when it is destroyed.
    SceneFrame(const SceneFrame&) = delete;
    SceneFrame& operator=(const SceneFrame&) = delete;

private:
    int previous_;
};

// Messages first, first + 1, ... said by the two speakers in turn, the first one beginning.
void SayInTurn(uint32_t one, uint32_t other, uint32_t first, uint32_t count) {
    // With first 7153 and count 8 the first speaker says 7153, 7155, 7157 and 7159, and the other
    // says 7154 to 7160 in between. An odd count lets the first speaker end as well.
    for (uint32_t i = 0; i < count; ++i) GetDialogue().Say(i % 2 == 0 ? one : other, first + i);
}

// Scenes 8 and 11 call this before they build their SceneFrame, so the wave comes ahead of the
// scene's music.
void PlayArrivalWave() {
    WaitForRelease(g_MainWindowId);
    PlayWave(kSceneStartSound, 0, kArrivalChannel, 0);
    WaitWave(kArrivalChannel, 1);
}

// ---- Ranch scores ---------------------------------------------------------------------------------

bool IsSceneRanch(uint32_t id) { return id < kRanchCount; }

// Scores a ranch of the player's area by its facilities. The added 1 keeps a ranch with facility 0
// apart from the 0 returned for a ranch that is turned down.
uint32_t ScoreAreaRanch(uint32_t r) {
    const uint32_t suffix = GetRanchSuffix(r);
    if (suffix == 3 || suffix == 4) return 0;
    if (g_Scene.ownerPass && FindRanchOwner(r) == kSceneNoOwner) return 0;
    if (GetRanchArea(r) != g_Scene.playerArea) return 0;
    return GetRanchFacilityA(r) + 1;
}

// The wider fallback of scenes 11 and 12: it looks at no area, just at whether the ranch has an
// owner.
uint32_t ScoreOwnedRanch(uint32_t r) { return FindRanchOwner(r) == kSceneNoOwner ? 0 : GetRanchFacilityA(r) + 1; }

// An owned ranch with relation 0 scores the same as one without an owner, which is why scene 12
// has a second search by ScoreOwnedRanch.
uint32_t ScoreRanchRelation(uint32_t r) { return FindRanchOwner(r) == kSceneNoOwner ? 0 : GetRanchRelation(r); }

uint32_t IsInPlayerArea(uint32_t r) { return GetRanchArea(r) == g_Scene.playerArea ? 1 : 0; }

// Runs one ranch search and returns the winner the search leaves in g_BestRanch. The area must be
// set first because the score callbacks read it. The result may be no ranch at all, so callers
// test it with IsSceneRanch.
uint32_t BestSceneRanch(FindCallback score) {
    g_Scene.playerArea = GetRanchArea(kPlayerRanch);
    FindRanches(kRanchQuery, score, nullptr);
    return g_BestRanch;
}

// The best ranch of the area by its facilities, one with an owner first.
uint32_t BestAreaRanch() {
    g_Scene.ownerPass = true;
    const uint32_t ranch = BestSceneRanch(ScoreAreaRanch);
    // Left false on purpose for the caller: scene 7 repeats the search with the same score, and
    // this is what lets ranches without an owner in the second time.
    g_Scene.ownerPass = false;
    return IsSceneRanch(ranch) ? ranch : kRanchCount;
}

// Moves a part up one step and stops at 3: 0 becomes 1, 2 becomes 3, and 3 or more stays.
uint32_t RaiseStep(uint32_t part) { return part < 3 ? part + 1 : part; }
void RaiseGutsPart1(uint32_t h) { SetHorseGuts1(h, RaiseStep(GetHorseGuts1(h))); }
void RaiseFlexibilityPart2(uint32_t h) { SetHorseFlexibility2(h, RaiseStep(GetHorseFlexibility2(h))); }


uint32_t IsBroodmareUnder15(uint32_t m) { return GetBroodmareAge(m) < 15 ? 1 : 0; }

// ---- Stock lists ----------------------------------------------------------------------------------

// Sorts ids highest key first with the key array taken from the list heap; without memory the list
// keeps its query order.
void SortByKeyHighestFirst(uint16_t* ids, uint32_t count, uint32_t (*key)(uint32_t)) {
    if (count < 2) return;
    // Four bytes for each id, one 32-bit key.
    SubHeapBuffer buffer(g_ListHeap, count * 4);
    uint32_t* keys = buffer.As<uint32_t>();
    if (keys == nullptr) return;
    // The keys are worked out once here, so the sort compares stored numbers and doesn't call the
    // key function again.
    for (uint32_t i = 0; i < count; ++i) keys[i] = key(ids[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, ids, nullptr, static_cast<int32_t>(count), 0, CompareKeys,
                                                  0);
}

uint32_t StallionSummaryKey(uint32_t s) { return GetStallionRankingEarnings(s) + GetStallionEarningsMain(s); }

// ---- Scene 9 ---------------------------------------------------------------------------------------

// Draws candidates at random until each age has its ten, or every candidate has been drawn.
void DrawStarterLists(const uint16_t* candidates, uint32_t count, uint16_t* twoYearOlds, uint16_t* threeYearOlds) {
    // Each draw is a random index into the candidates, and the horse goes to the list of its age
    // if that still has room. Both output arrays need kStarterListLength + 1 entries.
    uint32_t twos = 0, threes = 0, drawn = 0;
    std::vector<bool> seen(count, false);
    // The drawn test comes before the first draw, so an empty candidate list goes straight to the
    // end markers.
    while ((twos < kStarterListLength || threes < kStarterListLength) && drawn < count) {
        const uint32_t at = RandomBelow(static_cast<uint16_t>(count));
        // A repeated index is not counted in drawn; counting it could end the loop while some
        // candidates had not been looked at.
        if (seen[at]) continue;
        seen[at] = true;
        ++drawn;
        const uint16_t h = candidates[at];
        const uint32_t age = GetHorseAge(h);
        // A horse whose list is full, or whose age is neither 2 nor 3, still counts as drawn but
        // goes nowhere.
        if (age == 2 && twos < kStarterListLength) twoYearOlds[twos++] = h;
        if (age == 3 && threes < kStarterListLength) threeYearOlds[threes++] = h;
    }
    twoYearOlds[twos] = Id16(kRacehorseNone);
    threeYearOlds[threes] = Id16(kRacehorseNone);
}

// The player's pick from a starter list: the horse list of horses before their stables, a row
// opening the horse information screen where the mark picks it. A closed list shows it again.
// None for an empty list.
uint32_t PickStarter(uint16_t* list) {
    // DrawStarterLists puts the none id first when it found no horse of that age. Without this
    // test the loop below could never get a horse and would not end.
    if (list[0] >= kRacehorseNone) return kRacehorseNone;
    for (;;) {
        PickerOptions options;
        options.infoVariant = 1;   // the screen with the horse's ancestors
        const uint32_t h = PickHorseFromList(list, 0, &options, kStarterListColumns, nullptr, nullptr, nullptr, nullptr);
        if (h < kRacehorseNone) return h;
    }
}

// Asks for a horse's name and stores it. It runs as the action of the information screen, and
// scene 9 calls it directly when the screen closed without running it.
int32_t NameStarterHorse(uint32_t h) {
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), g_Scene.namingPass == 0 ? 7198 : 7199);
    char name[19];
    do {
        // Cleared before each entry, so the test at the loop's end sees just what this entry
        // wrote; an empty name brings the entry up again.
        std::memset(name, 0, sizeof name);
        EntryRequest entry;
        entry.kind = EntryKind::KatakanaName;
        entry.buffer = name;
        entry.size = sizeof name;
        entry.speaker = CurrentSecretarySpeaker();
        entry.cancellable = false;
        entry.racehorse = h;
        d.Enter(entry);
    } while (name[0] == '\0');
    AddReservedName(name);
    d.Close();
    SetHorseNameWord(h, 0, AddCreatedName(name));
    // The created name goes in word 0 alone; word 1 gets 0xFFFF in place of a second name word.
    SetHorseNameWord(h, 1, 0xFFFF);
    g_Scene.named = true;
    return 5;
}

// The trainer the player chooses for the horse, asked until he confirms one.
uint32_t ChooseStarterTrainer(uint16_t* trainers) {
    Dialogue& d = GetDialogue();
    d.Say(CurrentSecretarySpeaker(), 7203);
    for (;;) {
        // The choice is compulsory: the list shows no close button.
        PickRequest pick(ListKind::Trainer, PickMode::Select, trainers);
        pick.modeWord = kTrainerPickWord;
        const uint32_t a = d.PickOne(pick);
        // A result that is no trainer shows the list again without a question.
        if (a >= kTrainerNone) continue;
        SetMsgTrainer(Id16(a), 0);
        d.Open(CurrentSecretarySpeaker());
        // A yes returns with the talk still open. Scene 9 closes it after the first horse; after
        // the second it goes straight on to its closing talk. A no closes it here and the list
        // comes back.
        if (d.Ask(CurrentSecretarySpeaker(), 7204)) return a;
        d.Say(CurrentSecretarySpeaker(), 7205);
        d.Close();
    }
}

// Turns a picked horse into the player's: abilities raised, ranch, trainer and owner set, past
// results cleared, price 0. It reads the age and the old speed before it writes the new speed,
// since the draw depends on both.
void SetUpStarter(uint32_t h, uint32_t trainer, bool first) {
    const uint32_t age = GetHorseAge(h);
    SetHorseSpeed(h, DrawStarterSpeed(age, GetHorseSpeed(h)));
    RaiseGutsPart1(h);
    RaiseFlexibilityPart2(h);
    SetHorseGrowthReserve(h, StarterGrowthReserve(GetHorseGrowthReserve(h)));
    AddHorseStrength(h, 20);
    SetHorseGrowthType(h, StarterGrowthType(GetHorseGrowthType(h)));
    // Lifts a 0 to 1 and leaves other values alone.
    if (GetHorseHealth2(h) == 0) SetHorseHealth2(h, 1);
    SetHorseKeptRanch(h, kPlayerRanch);
    SetHorseTrainer(h, trainer);
    SetHorseOwner(h, kPlayerOwner);
    ClearHorseTurfPlacings(h);
    ClearHorseDirtPlacings(h);
    ClearHorseRestWeeks(h);
    SetHorseAcquisition(h, 2);
    SetHorsePrice(h, 0);
    const uint32_t slot = AllocHorseExtraSlot(h);
    // With no slot to be had, the horse is still set up but gets no race plan or history.
    if (slot < kExtraSlotCount) {
        ClearRacePlan(slot);
        ClearHorseHistory(slot);
        // The plan is cleared first, then the race goes in. Just the first horse set up gets its
        // next race planned: the three-year-old, or the two-year-old when there was no
        // three-year-old to pick.
        if (first) InsertPlannedRace(slot, GetHorseNextRace(h));
    }
}

// ---- Scene 10 ---------------------------------------------------------------------------------------

int32_t TalkStarterPlan(uint32_t f) {
    // The trainer and jockey talk over the horse's next race; scene 10 gives it to the information
    // screen as its action. It needs the horse's trainer and next race to be set already.
    Dialogue& d = GetDialogue();
    const uint32_t b = GetHorseTrainer(f);
    uint32_t j = GetTrainerJockey(b);
    // The trainer's main jockey speaks if there is one, otherwise one of the two others: the one
    // that exists, or the younger when both do. Equal ages go to the first.
    if (j >= kJockeyNone) {
        const uint32_t j0 = GetTrainerJockeyB(b, 0), j1 = GetTrainerJockeyB(b, 1);
        if (j1 >= kJockeyNone)
            j = j0;
        else if (j0 >= kJockeyNone)
            j = j1;
        else
            j = GetJockeyAge(j1) < GetJockeyAge(j0) ? j1 : j0;
    }
    d.Open(TrainerSpeaker(b));
    uint16_t race = 0;
    uint32_t month = 0, week = 0;
    DecodeRaceCodeCalendar(Id16(GetHorseNextRace(f)), &race, &month, &week);
    // Month and week are decoded from 0 and spoken from 1, so month 3, week 0 is said as 4 and 1.
    SetMsgRegister(static_cast<int32_t>(month + 1), 0);
    SetMsgRegister(static_cast<int32_t>(week + 1), 1);
    SetMsgRace(race, 0);
    // DrawStarterSpeed gives at least 55, so a starter that kept its drawn speed gets 7216.
    d.Say(TrainerSpeaker(b), GetHorseSpeed(f) < 55 ? 7217 : 7216);
    d.Say(CurrentSecretarySpeaker(), 7218);
    d.Say(TrainerSpeaker(b), 7219);
    SetMsgTrainer(Id16(b), 0);
    d.Say(JockeySpeaker(j), 7220);
    SetMsgJockey(Id16(j), 0);
    d.Say(TrainerSpeaker(b), 7221);
    d.Say(JockeySpeaker(j), 7222);
    d.Say(TrainerSpeaker(b), 7224);
    d.Say(CurrentSecretarySpeaker(), 7225);
    d.Say(TrainerSpeaker(b), 7226);
    d.Say(CurrentSecretarySpeaker(), 7227);
    d.Close();
    AddTrainerRating(b, 20);
    // j is still none when the trainer has no jockey in any of the three places, and then there is
    // nobody to credit.
    if (j < kJockeyNone) AddJockeyAffinity(j, 10);
    return 5;
}

}  // namespace

// ---- The rules --------------------------------------------------------------------------------------

uint32_t OpeningManagerForArea(uint32_t area) {
    // Maps the player's ranch area to the ranch person who becomes manager in scene 8. An area
    // above 4 gives person 4.
    switch (area) {
    case 0:
    case 2: return 0;
    case 1:
    case 4: return 1;
    case 3: return 2;
    default: return 4;
    }
}

// Resets the standing alone and keeps the recorded trainers. Scene 9 relies on this: the trainer
// recorded in its first search must outlast the reset before the second.
void ResetStarterTrainerRecord() { g_Scene.lowestStanding = 256; }

uint32_t RecordedStarterTrainer(uint32_t location) { return g_Scene.recorded[location == 0 ? 0 : 1]; }

// A search callback with a side effect: besides scoring, it records the trainer with the lowest
// standing so far. The recording comes before the tests, so a trainer who scores 0 can still be
// recorded. On equal standings the one met first stays.
uint32_t ScoreStarterTrainer(uint32_t t) {
    const uint32_t standing = GetTrainerRankHistory(t, 0);
    if (standing < g_Scene.lowestStanding) {
        g_Scene.lowestStanding = standing;
        g_Scene.recorded[GetTrainerStableLocation(t) == 0 ? 0 : 1] = t;
    }
    if (GetTrainerSpeciality(t) != 0) return 0;
    const uint32_t area = GetRanchArea(kPlayerRanch);
    // The standing must be above a bound that grows with the area: 40 for area 0, 50 for 1, 60 for
    // 2 and 70 from 3 on.
    if (standing <= std::min<uint32_t>(area + 4, 7) * 10) return 0;
    // A lower standing scores higher: 41 gives 1598 and 80 gives 819. The best trainer is
    // therefore the one closest above the bound.
    return 0xFFFF / std::max<uint32_t>(standing, 1);
}

// Passes horses without a placing on turf or dirt and with modest parents. Age is not limited to 2
// and 3 here; DrawStarterLists drops the others.
uint32_t IsStarterCandidate(uint32_t h) {
    if (SumHorseTurfPlacings(h, nullptr) + SumHorseDirtPlacings(h, nullptr) != 0) return 0;
    const uint32_t dam = GetHorseDam(h), sire = GetHorseSire(h);
    if (GetBroodmareCountry(dam) != 0) return 0;
    if (sire < kStallionsAtHome && (GetStallionCountry(sire) != 0 || GetStallionStudFee(sire) >= 1000)) return 0;
    if (GetHorseAcquisition(h) == 1) return 0;
    // The speed allowed rises with the manager's skill, two points for each: skill 5 lets horses
    // up to 65 through.
    if (GetHorseSpeed(h) > 2 * GetRanchPersonSkill1(GetPlayerRanchManager()) + 55) return 0;
    if (dam < kBroodmareNone && GetBroodmareValue(dam) >= 5000) return 0;
    // A two-year-old needs no look at its next race; the tests below are for older horses.
    if (GetHorseAge(h) == 2) return 1;
    const uint16_t race = Id16(GetHorseNextRace(h));
    if (IsRaceCodeBeforeToday(race)) return 1;
    uint16_t index = 0;
    uint32_t month = 0, week = 0;
    DecodeRaceCodeCalendar(race, &index, &month, &week);
    // Months count from 0, so an older horse whose race is still to come passes from the third
    // month on; 0 and 1 are refused.
    return month > 1 ? 1 : 0;
}

// Raises the speed by 15 at age 2 or 22 otherwise, caps it at 65, then draws from the band it
// falls in. Speed 42 at age 2 gives 57 and a draw from 57 to 65; at age 3 it gives 64 and a draw
// from 62 to 65. The result lies between 55 and 65 whatever the input.
uint32_t DrawStarterSpeed(uint32_t age, uint32_t speed) {
    const uint32_t s = std::min<uint32_t>(65, speed + (age == 2 ? 15 : 22));
    if (s < 55) return 55 + RandomBelow(6);
    if (s < 60) return 57 + RandomBelow(9);
    if (s < 63) return 60 + RandomBelow(6);
    return 62 + RandomBelow(4);
}

// Adds 20 up to 100, then lifts the result to at least 50: 20 becomes 50, 45 becomes 65 and 90
// becomes 100.
uint32_t StarterGrowthReserve(uint32_t reserve) { return std::max<uint32_t>(AddWithCap(reserve, 20, 100), 50); }

// Type 3 becomes 2 and the others become 1, so a 2 is lowered too.
uint32_t StarterGrowthType(uint32_t type) { return type == 3 ? 2 : 1; }

// ---- The ranch summary ------------------------------------------------------------------------------

ScenePanel::ScenePanel() {
    ScopedUpdateHold hold;
    panel_.CreatePanelWindow(0, 0, 800, 600, 0, 0, 0, g_MainWindowId);
}

ScenePanel::~ScenePanel() {
    ScopedUpdateHold hold;
    panel_.Hide();
}

void DrawRanchSummary(uint32_t ranch, Panel& panel) {
    // Callers may pass the id of no ranch; the panel then stays as it was.
    if (!IsSceneRanch(ranch)) return;
    ScopedUpdateHold hold;
    if (g_EventHooks.drawRanchView) g_EventHooks.drawRanchView(panel, ranch);
    DrawPicture(g_PackPictureCache, kNamePlate, 84, 8, kRasterCopyNonZero, panel, 1);
    panel.SetTextColor(kRasterCopyNonZero, kTextInk, kTextInk);
    DrawEdgedTextInFont(panel, 108, 16, GetRanchFullName(ranch), kSummaryNameFont);

    // Used twice: the stallions fill it first and are drawn before the broodmare search overwrites
    // it.
    uint16_t ids[kBroodmareNone + 1];
    int32_t shift = 0;
    uint32_t count = FindStallionsOfRanchNoFilter(kRanchStockQuery, ids, ranch);
    SortByKeyHighestFirst(ids, count, StallionSummaryKey);
    if (count > 0) {
        DrawPicture(g_PackPictureCache, kStallionPlate, 500, 8, kRasterCopy, panel, 1);
        // At most two names are shown, the top two of the sorted list.
        for (uint32_t i = 0; i < count && i < 2; ++i)
            DrawEdgedTextSized(panel, kStockNameX, 24 + 24 * static_cast<int32_t>(i), GetStallionName(ids[i]), 18,
                               0x7FFF, kTextInk);
        // Moves the broodmare block down to make room for the stallions: its plate goes from y 8
        // to 88 and its first name from 24 to 104. Without stallions the block takes their place
        // at the top.
        shift = kStockBlockShift;
    }
    DrawPicture(g_PackPictureCache, kBroodmarePlate, 500, shift + 8, kRasterCopyNonZero, panel, 1);
    count = FindBroodmaresOfRanchNoFilter(kRanchStockQuery, ids, ranch);
    SortByKeyHighestFirst(ids, count, GetBroodmareValueCode);
    for (uint32_t i = 0; i < count && i < 2; ++i)
        DrawEdgedTextSized(panel, kStockNameX, shift + 24 + 24 * static_cast<int32_t>(i), GetBroodmareName(ids[i]), 18,
                           0x7FFF, kTextInk);
}

// ---- The scenes --------------------------------------------------------------------------------------

void WeeklyEventScene007() {
    uint32_t e = BestAreaRanch();
    // The same score gives another answer here, because BestAreaRanch has just switched the owner
    // test off.
    if (!IsSceneRanch(e)) e = BestSceneRanch(ScoreAreaRanch);
    Dialogue& d = GetDialogue();
    {
        SceneFrame frame;
        if (IsSceneRanch(e)) {
            d.Open(CurrentSecretarySpeaker());
            d.Say(CurrentSecretarySpeaker(), 7139);
            SetMsgRanch(Id16(e), 0);
            d.Say(CurrentSecretarySpeaker(), 7140);
            d.Close();

            // Lives to the end of this block, so the panel is gone before the relations change and
            // before the frame brings the old tune back.
            ScenePanel summary;
            DrawRanchSummary(e, summary.panel());
            const uint32_t person = GetRanchPerson(e);
            const uint32_t h = RanchPersonSpeaker(person);
            d.Open(h);
            SetMsgRanch(Id16(e), 0);
            SetMsgRanchPerson(Id16(person), 0);
            d.Say(h, 7141);
            d.Say(CurrentSecretarySpeaker(), 7142);
            d.Say(h, 7143);
            d.Say(CurrentSecretarySpeaker(), 7144);
            // A yes adds the explanation, 7146 to 7149, and the secretary's 7150; a no gets 7151.
            // Both go on to 7152.
            if (d.Ask(h, 7145)) {
                for (uint32_t m = 7146; m <= 7149; ++m) d.Say(h, m);
                d.Say(CurrentSecretarySpeaker(), 7150);
            } else {
                d.Say(h, 7151);
            }
            d.Say(CurrentSecretarySpeaker(), 7152);
            d.Close();
        }
        uint16_t ranches[kRanchCount + 1];
        // IsInPlayerArea reads the area that BestAreaRanch set above, so this search must come
        // after it.
        const uint32_t count = FindRanches(kRanchQuery, IsInPlayerArea, ranches);
        for (uint32_t i = 0; i < count; ++i) AddRanchRelation(ranches[i], 5);
        // On top of the 5 for the area, so the ranch of the visit gains 10.
        if (IsSceneRanch(e)) AddRanchRelation(e, 5);
    }
}

void WeeklyEventScene008() {
    const uint32_t b = OpeningManagerForArea(GetRanchArea(kPlayerRanch));
    PlayArrivalWave();
    Dialogue& d = GetDialogue();
    {
        SceneFrame frame;
        d.Open(CurrentSecretarySpeaker());
        SayInTurn(CurrentSecretarySpeaker(), kUncleSpeaker, 7153, 8);
        SetMsgRanchPerson(Id16(b), 0);
        d.Say(RanchPersonSpeaker(b), 7161);
        d.Say(CurrentSecretarySpeaker(), 7162);
        if (d.Ask(CurrentSecretarySpeaker(), 7163)) {
            d.Say(CurrentSecretarySpeaker(), 7164);
        } else {
            // Asked again after each no; the scene goes on after a yes.
            while (!d.Ask(CurrentSecretarySpeaker(), 7165)) {
            }
            d.Say(CurrentSecretarySpeaker(), 7166);
        }
        d.Say(RanchPersonSpeaker(b), 7167);
        d.Say(kUncleSpeaker, 7168);
        d.Say(CurrentSecretarySpeaker(), 7169);
        d.Close();
        d.Say(CurrentSecretarySpeaker(), 7170);
        // The manager takes the post after the talk, so b is passed to the speakers by id until
        // then and not looked up from the ranch.
        SetRanchPerson(kPlayerRanch, b);
        AddRanchPersonBond(b, 50);
    }
}

void WeeklyEventScene009() {
    Dialogue& d = GetDialogue();
    SceneFrame frame;
    d.Open(CurrentSecretarySpeaker());
    SayInTurn(CurrentSecretarySpeaker(), kUncleSpeaker, 7171, 7);

    // Must come before the lists are drawn, and the starters' speeds are drawn later from the same
    // random numbers.
    SetRandomSeed(static_cast<uint32_t>(plat::WallSeconds()));
    std::vector<uint16_t> candidates(kRacehorseNone + 1);
    const uint32_t count = FindRacehorses(kStarterQuery, IsStarterCandidate, candidates.data());
    uint16_t twoYearOlds[kStarterListLength + 1], threeYearOlds[kStarterListLength + 1];
    DrawStarterLists(candidates.data(), count, twoYearOlds, threeYearOlds);

    d.Say(CurrentSecretarySpeaker(), 7178);
    d.Close();
    const uint32_t three = PickStarter(threeYearOlds);
    d.Say(CurrentSecretarySpeaker(), 7179);
    const uint32_t two = PickStarter(twoYearOlds);

    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 7193);
    d.Say(kUncleSpeaker, 7194);
    // Put back to the defaults in case a search records nobody for one of the stables.
    g_Scene.recorded[0] = 0;
    g_Scene.recorded[1] = 50;
    g_Scene.playerArea = GetRanchArea(kPlayerRanch);
    ResetStarterTrainerRecord();
    FindTrainers(kEastTrainerQuery, ScoreStarterTrainer, nullptr);
    // The best trainer who passed the tests, or trainer 0 if none did; the second search falls
    // back on 50 in the same way.
    const uint32_t t1 = g_BestTrainer < kTrainerNone ? g_BestTrainer : 0;
    ResetStarterTrainerRecord();
    FindTrainers(kWestTrainerQuery, ScoreStarterTrainer, nullptr);
    const uint32_t t2 = g_BestTrainer < kTrainerNone ? g_BestTrainer : 50;
    // The talk names the recorded trainers, those with the lowest standing. They can differ from
    // t1 and t2, the two offered for choice, because recording ignores the speciality and the
    // bound.
    SetMsgTrainer(Id16(g_Scene.recorded[0]), 0);
    SetMsgTrainer(Id16(g_Scene.recorded[1]), 1);
    d.Say(CurrentSecretarySpeaker(), 7195);
    d.Say(kUncleSpeaker, 7196);
    d.Say(CurrentSecretarySpeaker(), 7197);
    d.Close();

    // Held over the naming of both horses and freed after the loop.
    BuildNameUsage(0);
    uint16_t trainers[3] = {Id16(t1), Id16(t2), Id16(kTrainerNone)};
    // The three-year-old comes first, which makes it the one that gets a planned race in
    // SetUpStarter.
    const uint32_t starters[2] = {three, two};
    // Both horses belong to the player before the first information screen opens. An empty starter
    // list gave none, which is skipped here and in the loop below.
    for (uint32_t h : starters)
        if (h < kRacehorseNone) SetHorseOwner(h, kPlayerOwner);
    bool first = true;
    g_Scene.namingPass = 0;
    for (uint32_t h : starters) {
        if (h >= kRacehorseNone) continue;
        // Cleared for each horse; left over from the first it would hide that the second had not
        // been named.
        g_Scene.named = false;
        // The horse information screen of a horse before its stable, naming it as it opens.
        InfoRequest info;
        info.kind = InfoWindow::Horse;
        info.id = h;
        info.flags = kNamingWindowWord;
        info.variant = 1;
        info.style = 0;
        info.action = NameStarterHorse;
        d.Browse(info);
        // The window names the horse as it opens; one closed before that still gets its name.
        if (!g_Scene.named) NameStarterHorse(h);
        const uint32_t trainer = ChooseStarterTrainer(trainers);
        SetUpStarter(h, trainer, first);
        if (first) d.Close();
        first = false;
        g_Scene.namingPass = 1;
    }
    FreeNameUsage();
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 7206);
    d.Say(kUncleSpeaker, 7207);
    d.Say(CurrentSecretarySpeaker(), 7208);
    d.Say(CurrentSecretarySpeaker(), 7209);
    d.Close();
}

void WeeklyEventScene010() {
    uint16_t horses[kRacehorseNone + 1];
    const uint32_t count = FindRacehorsesOfOwnerNoFilter(kStarterQuery, horses, kPlayerOwner);
    // Leaves before the frame is built, so the music doesn't change when the player has no horse.
    if (count == 0) return;
    uint32_t e = horses[0], f = count > 1 ? horses[1] : horses[0];
    // Puts the three-year-old in f, the horse whose trainer is visited, and the other in e. With a
    // single horse both are that horse.
    if (GetHorseAge(horses[0]) == 3) std::swap(e, f);
    Dialogue& d = GetDialogue();
    SceneFrame frame;
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 7210);
    SetMsgRacehorse(Id16(e), 0);
    d.Say(RanchManagerSpeaker(), 7211);
    SetMsgRacehorse(Id16(e), 0);
    SetMsgRacehorse(Id16(f), 1);
    d.Say(CurrentSecretarySpeaker(), 7212);
    d.Close();

    SetHorsePlace(f, 0);
    const uint32_t m = GetHorseTrainer(f);
    // Held in an optional so it can be taken away before the last line while the frame and its
    // music last to the end of the scene.
    std::optional<ScenePanel> stable(std::in_place);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive],
                     GetTrainerStableLocation(m) == 0 ? kEastStablePicture : kWestStablePicture, 0, 0, kRasterCopy,
                     stable->panel());
    SetMsgTrainer(Id16(m), 0);
    d.Open(TrainerSpeaker(m));
    d.Say(TrainerSpeaker(m), 7213);
    d.Say(CurrentSecretarySpeaker(), 7214);
    SetMsgRacehorse(Id16(f), 0);
    d.Say(TrainerSpeaker(m), 7215);
    d.Close();

    InfoRequest info;
    info.kind = InfoWindow::Racehorse;
    info.id = f;
    info.flags = kPlanWindowWord;
    info.variant = 1;
    info.style = IsAnimationOn() ? 0 : 1;
    info.action = TalkStarterPlan;
    d.Browse(info);
    // Comes on top of the 20 that TalkStarterPlan gives to f's trainer; a trainer who has both
    // horses gets both.
    AddTrainerRating(GetHorseTrainer(e), 10);
    stable.reset();
    d.Say(CurrentSecretarySpeaker(), 7228);
}

void WeeklyEventScene011() {
    uint32_t r = BestAreaRanch();
    // With no owned ranch in the area, an owned ranch from anywhere will do. If that fails too,
    // the scene ends without a word.
    if (!IsSceneRanch(r)) r = BestSceneRanch(ScoreOwnedRanch);
    if (!IsSceneRanch(r)) return;
    const uint32_t c = GetRanchPerson(r);
    Dialogue& d = GetDialogue();
    d.Say(CurrentSecretarySpeaker(), 7229);
    PlayArrivalWave();
    SceneFrame frame;
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 7230);
    SetMsgRanchPerson(Id16(c), 0);
    SetMsgRanch(Id16(r), 0);
    d.Say(RanchPersonSpeaker(c), GetRanchRelation(r) < 2 ? 7232 : 7231);
    d.Say(CurrentSecretarySpeaker(), 7233);
    d.Say(RanchPersonSpeaker(c), 7234);
    d.Say(CurrentSecretarySpeaker(), 7235);
    d.Say(RanchPersonSpeaker(c), 7236);
    d.Say(CurrentSecretarySpeaker(), 7237);
    d.Say(RanchPersonSpeaker(c), 7238);
    d.Say(RanchManagerSpeaker(), 7239);
    d.Close();
    // Raised after the talk, so the greeting above was chosen by the relation as it stood before
    // the visit.
    AddRanchRelation(r, 15);
    d.Say(CurrentSecretarySpeaker(), 7240);
}

// Fills offer with up to five mares under the value limit, ends it with the none id and returns
// how many there are. The array needs kOfferLength + 1 entries.
uint32_t BuildBroodmareOffer(uint32_t ranch, uint16_t* offer) {
    std::vector<uint16_t> found(kBroodmareNone + 1);
    const uint32_t count = QueryBroodmares(kOfferQuery, IsBroodmareUnder15, found.data(), ranch);
    // A copy is sorted so that found keeps the query order for the second try.
    std::vector<uint16_t> sorted(found.begin(), found.begin() + count);
    SortByKeyHighestFirst(sorted.data(), count, GetBroodmareValue);
    uint32_t held = 0;
    auto take = [&](const uint16_t* list, uint32_t from) {
        // Each call starts the offer over, so mares from a first try that came up short are
        // overwritten and not offered twice.
        held = 0;
        for (uint32_t i = from; i < count && held < kOfferLength; ++i)
            if (GetBroodmareValue(list[i]) < kOfferValueLimit) offer[held++] = list[i];
    };
    // Passes over the five most valuable mares and takes the next ones under the limit.
    if (count > kOfferLength) take(sorted.data(), kOfferLength);
    // Too few, so the offer is filled again from the start of the query order, top mares included
    // if they are under the limit. With 8 mares the first try has just 3 to look at, so it always
    // comes to this.
    if (held < kOfferLength) take(found.data(), 0);
    offer[held] = Id16(kBroodmareNone);
    return held;
}

// Shows the offer, opens the marked mare's pages and returns to the list until the player closes
// one of the two. It doesn't report a purchase; scene 12 finds that out from where the mares are.
int32_t BrowseOfferedBroodmares(int32_t count, uint16_t* list, uint32_t mode) {
    Dialogue& d = GetDialogue();
    PickRequest pick(ListKind::Broodmare, PickMode::Show, list);
    pick.options.flags = kPickerClose;
    int32_t result = -1;
    for (;;) {
        pick.options.maxMarks = 1;
        result = d.Pick(pick);
        if (result < 0) return result;
        int32_t position = d.FirstMarked(CountListIds(ListKind::Broodmare, list));
        // No mark, or a mark past the count the caller allows, ends the browsing with the picker's
        // own result.
        if (position < 0 || position >= count) return result;
        InfoRequest pages;
        pages.kind = InfoWindow::Broodmare;
        pages.ids = list;
        pages.count = CountListIds(ListKind::Broodmare, list);
        // Points to the local position, which must stay alive while Browse runs.
        pages.position = &position;
        pages.flags = mode;
        result = d.Browse(pages);
        if (result == kInfoClosed) return result;
        // From the second showing on, the list is opened as a reopened one.
        pick.options.flags |= kPickerReopen;
    }
}

void WeeklyEventScene012() {
    uint32_t o = BestSceneRanch(ScoreRanchRelation);
    if (!IsSceneRanch(o)) o = BestSceneRanch(ScoreOwnedRanch);
    if (!IsSceneRanch(o)) return;
    const uint32_t t = GetRanchPerson(o);
    const uint32_t u = FindRanchOwner(o);
    Dialogue& d = GetDialogue();
    SceneFrame frame;
    d.Open(CurrentSecretarySpeaker());
    SetMsgRanch(Id16(o), 0);
    SetMsgRanchPerson(Id16(t), 0);
    d.Say(CurrentSecretarySpeaker(), 7241);
    d.Close();
    std::optional<ScenePanel> summary(std::in_place);
    DrawRanchSummary(o, summary->panel());
    d.Open(RanchPersonSpeaker(t));
    SetMsgOwner(Id16(u), 0);
    d.Say(RanchPersonSpeaker(t), 7242);
    d.Say(OwnerSpeaker(u), 7243);
    d.Say(CurrentSecretarySpeaker(), 7244);
    SetMsgRanchPerson(Id16(t), 0);
    d.Say(OwnerSpeaker(u), 7245);
    d.Close();
    // Given for the visit itself; a player who buys nothing loses 10 again below.
    AddOwnerRating(u, 10);

    uint16_t offer[kOfferLength + 1];
    BuildBroodmareOffer(o, offer);
    // pass counts the mares bought so far and rises just on a first purchase. The other turns of
    // the loop show the offer again.
    for (uint32_t pass = 0; pass < 2;) {
        BrowseOfferedBroodmares(static_cast<int32_t>(kOfferLength - pass), offer, kOfferWindowWord);
        int32_t bought = -1;
        for (int32_t i = 0; offer[i] < kBroodmareNone; ++i) {
            // A mare of the offer that now stands at the player's ranch was bought while browsing.
            if (IsBroodmareAtPlayerRanch(offer[i])) {
                bought = i;
                break;
            }
        }
        if (bought >= 0 && pass == 0) {
            // Closes the gap and moves the end marker down with it: a, b, c, end with b bought
            // becomes a, c, end. Left in the list, b would count as the second purchase on the
            // next turn.
            for (int32_t i = bought; offer[i] < kBroodmareNone; ++i) offer[i] = offer[i + 1];
            pass = 1;
            continue;
        }
        // The thanks all round after a second mare, or after the player stops at one.
        auto thanks = [&] {
            d.Say(RanchManagerSpeaker(), 7256);
            d.Say(OwnerSpeaker(u), 7257);
            d.Say(RanchPersonSpeaker(t), 7258);
            d.Close();
        };
        // pass is 1 here, so this is the second mare and the sale is over.
        if (bought >= 0) {
            d.Open(RanchManagerSpeaker());
            thanks();
            break;
        }
        if (pass == 0) {
            d.Open(RanchPersonSpeaker(t));
            d.Say(RanchPersonSpeaker(t), 7250);
            SetMsgRanchPerson(Id16(t), 0);
            SetMsgOwner(Id16(u), 0);
            // A no to stopping goes back to the offer; a yes ends the scene's sale without a
            // purchase.
            if (!d.Ask(CurrentSecretarySpeaker(), 7251)) {
                d.Close();
                continue;
            }
            d.Say(CurrentSecretarySpeaker(), 7252);
            d.Say(RanchPersonSpeaker(t), 7253);
            d.Close();
            SetOwnerRating(u, SubtractWithFloor(GetOwnerRating(u), 10, 1));
            // The floor of 1 keeps the relation from reaching 0, the score of a ranch without an
            // owner: 6 goes to 1, not below.
            SetRanchRelation(o, SubtractWithFloor(GetRanchRelation(o), 10, 1));
            break;
        }
        d.Open(CurrentSecretarySpeaker());
        // One mare is bought already, so stopping here costs no rating and still brings the
        // thanks.
        if (!d.Ask(CurrentSecretarySpeaker(), 7254)) {
            d.Close();
            continue;
        }
        SetMsgRanchPerson(Id16(t), 0);
        SetMsgOwner(Id16(u), 0);
        d.Say(CurrentSecretarySpeaker(), 7255);
        thanks();
        break;
    }
    // The panel goes before the last two lines, which are said while the scene's music still
    // plays.
    summary.reset();
    d.Say(CurrentSecretarySpeaker(), 7259);
    d.Say(CurrentSecretarySpeaker(), 7260);
}

void WeeklyEventScene013() {
    const uint32_t r = BestSceneRanch(ScoreRanchRelation);
    Dialogue& d = GetDialogue();
    SceneFrame frame;
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 7261);
    d.Say(RanchManagerSpeaker(), 7262);
    // The talk goes on without a ranch too; just the message slot is left unset.
    if (IsSceneRanch(r)) SetMsgRanch(Id16(r), 0);
    d.Say(CurrentSecretarySpeaker(), 7263);
    d.Say(RanchManagerSpeaker(), 7264);
    d.Say(CurrentSecretarySpeaker(), 7265);
    d.Close();
}

void WeeklyEventScene014() {
    uint16_t horses[kRacehorseNone + 1];
    const uint32_t count = FindRacehorsesOfOwnerNoFilter(kOwnHorsesQuery, horses, kPlayerOwner);
    // The trainer of the player's first horse is named. Without one, the trainer with the best
    // rating takes the place, and trainer 0 if that search finds nobody.
    uint32_t a = count > 0 ? GetHorseTrainer(horses[0]) : kTrainerNone;
    if (a >= kTrainerNone) {
        FindTrainers(kAnyTrainerQuery, GetTrainerRating, nullptr);
        a = g_BestTrainer < kTrainerNone ? g_BestTrainer : 0;
    }
    Dialogue& d = GetDialogue();
    SceneFrame frame;
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 7266);
    d.Say(CurrentSecretarySpeaker(), 7267);
    SetMsgTrainer(Id16(a), 0);
    d.Say(CurrentSecretarySpeaker(), 7268);
    d.Say(CurrentSecretarySpeaker(), 7269);
    d.Close();
}

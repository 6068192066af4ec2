// The weekly events of slots 0-31: the endings' farewells, the anniversaries of the secretary, the
// partner club and the ranch manager, the group owners' introduction, the opening weeks' scenes,
// the sire-line discovery, the first year's explanations, the first wins, the rest reports and the
// story of owner 11.
#include "events/weekly_events.h"

#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "database/entities/jockey.h"
#include "events/ending_effects.h"
#include "events/ending_replay.h"
#include "events/endings.h"
#include "events/events_vocabulary.h"
#include "events/opening_scenes.h"
#include "events/secretary_window.h"
#include "framework/app.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {

// The ids the weekly events speak of.
constexpr uint32_t kWeeklyPartnerClub = 57;
// Besides his own slots 27-31, this owner also speaks in the congratulations of slots 18-20 and in
// the farewell, and IsFarewellOwner and IsSkippedInOwnerRanking leave him out of the ranked
// owners.
constexpr uint32_t kWeeklyStoryOwner = 11;
constexpr uint32_t kWeeklySellingOwner = 37;
// What FirstWinnerLastWeek returns when no horse fits. The actions of slots 19 and 21 test h <
// kRacehorseNone before they read a field of the horse.
constexpr uint32_t kWeeklyNoHorse = 10001;
constexpr uint32_t kWeeklyNoRatedOwner = 239;
constexpr uint32_t kWeeklyTrainerMissing = 223, kWeeklyJockeyMissing = 401;
constexpr uint32_t kWeeklyTrainerLimit = 222, kWeeklyJockeyLimit = 400, kWeeklyOwnerLimit = 238;
// Counts only the horses that pass the filters of FindRestingCandidate, not those it looks at.
constexpr uint32_t kWeeklyRestCandidateLimit = 36;
constexpr int kWeeklyTalkMusic = 6, kWeeklyStoryMusic = 7;
constexpr uint16_t kWeeklyCoverColour = 1057;

// An opening scene plays once per game; under automatic advance nobody watches, so it is used up
// without playing.
int PlayOpeningScene(void (*scene)()) {
    if (!IsAutoAdvanceOn()) scene();
    return 1;
}

// A tune that is already playing is left to run, so scenes that follow each other with the same
// tune do not restart it.
void WeeklyMusic(int tune) {
    if (GetPlayingMusic() != tune) PlayMusic(tune);
}

// A menu the player cannot leave without a choice; a dialogue that cancels it anyway gives the
// first row.
int32_t WeeklyRequiredChoice(const std::vector<std::string>& texts) {
    // The labels are bare pointers into `texts`, so both vectors must stay unchanged until the
    // menu has returned.
    std::vector<const char*> labels;
    for (const std::string& t : texts) labels.push_back(t.c_str());
    MenuRequest menu;
    menu.count = static_cast<int32_t>(labels.size());
    menu.labels = labels.data();
    menu.cancelRow = false;
    const int32_t choice = GetDialogue().Menu(menu);
    // With three rows, -1 and 3 both give row 0. An empty list gives 0 as well, so a caller that
    // indexes its own list with the result must make sure first that it holds something.
    return choice < 0 || choice >= menu.count ? 0 : choice;
}

// A list the queries fill: every racehorse id and the end marker.
uint16_t g_WeeklyHorses[kRacehorseNone + 1];
// Trainers, jockeys and owners all go through this one list. A new search overwrites the last, so
// whatever is still needed has to be copied out before.
uint16_t g_WeeklyPeople[kRacehorseNone + 1];

// Whether racehorse h won its last race and that race was run last week (with `valid`, the race
// code must also be a valid one).
bool WonRaceLastWeek(uint32_t h, bool valid) {
    // Place 0 in a race's result is the winner. The last argument of FindResultRunner is how many
    // years back the result lies: in the first week of a year last week's race belongs to the year
    // before, hence 1 there and 0 in other weeks.
    const uint16_t code = Id16(GetHorseLastRace(h));
    if (valid && !IsRaceCodeValid(code)) return false;
    if (!IsHorseRaceLastWeek(code, h)) return false;
    return FindResultRunner(code, h, IsFirstWeekOfYear() ? 1 : 0) == 0;
}

// The first of the player's horses (query word `flags`) that won last week a race the test
// accepts; 10001 for none.
uint32_t FirstWinnerLastWeek(uint32_t flags, int (*race)(uint32_t race)) {
    // With a null `race`, any race won last week will do. The search leaves its list in
    // g_WeeklyHorses, so a list gathered there earlier is lost.
    const uint32_t n = FindPlayerHorses(flags, nullptr, g_WeeklyHorses);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_WeeklyHorses[i];
        if (!WonRaceLastWeek(h, true)) continue;
        if (race == nullptr || race(GetRaceIndexFromCode(Id16(GetHorseLastRace(h))))) return h;
    }
    return kWeeklyNoHorse;
}

uint32_t IsSkippedInOwnerRanking(uint32_t owner) {
    // The five ids below 40 are the same ones IsFarewellOwner leaves out; this test also drops
    // every id from 40 up, which the farewell does not.
    return owner == 7 || owner == 11 || owner == 13 || owner == 23 || owner == 35 || owner >= 40 ? 1 : 0;
}

// The owner of the highest rating above 0 among those ranked, the first in list order on equal
// ratings; 239 for none.
uint32_t RatedOwner() {
    // Starting from 0 with a strict comparison does two things: an owner rated 0 is not chosen,
    // and a tie keeps the earlier one. Ratings 30, 45, 45 give the second owner of the list.
    const uint32_t n = FindOwners(0xB0060000u, nullptr, g_WeeklyPeople);
    uint32_t best = kWeeklyNoRatedOwner, rating = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t o = g_WeeklyPeople[i];
        if (IsSkippedInOwnerRanking(o)) continue;
        const uint32_t r = GetOwnerRating(o);
        if (r > rating) {
            rating = r;
            best = o;
        }
    }
    return best;
}

// ---- The endings' farewell -------------------------------------------------------------------------

uint32_t HasTrainerRating(uint32_t t) { return GetTrainerRating(t) != 0 ? 1 : 0; }
// Like the trainers' filter above, this keeps people at 0 out of the list, so they cannot take one
// of the farewell's places when few others are known.
uint32_t HasJockeyAffinity(uint32_t j) { return GetJockeyAffinity(j) != 0 ? 1 : 0; }
// The five excluded owners are the ones in kStoryOwners of RunFarewell. They have lines of their
// own there and would otherwise be able to speak twice.
uint32_t IsFarewellOwner(uint32_t o) {
    if (GetOwnerRating(o) == 0) return 0;
    return o == 7 || o == 11 || o == 13 || o == 23 || o == 35 ? 0 : 1;
}

// The listed people sorted by their key, highest first and equal keys in list order, with the keys
// on the work heap; without room for them the list keeps its query order. The first `wanted` ids
// go to `out`, `missing` standing in for those not there.
void RankForFarewell(uint32_t n, uint32_t (*key)(uint32_t), uint32_t wanted, uint32_t missing, uint32_t* out) {
    // Expects the list in g_WeeklyPeople with its first n entries valid. Lists of no or one entry
    // need no sorting and take no work memory.
    if (n >= 2) {
        // One 32-bit key for each person, hence n * 4 bytes.
        SubHeapBuffer buffer(g_WorkHeap, n * 4);
        uint32_t* keys = buffer.As<uint32_t>();
        if (keys != nullptr) {
            for (uint32_t i = 0; i < n; ++i) keys[i] = key(g_WeeklyPeople[i]);
            // The ids are moved together with their keys, so g_WeeklyPeople itself ends up in
            // ranked order.
            MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, g_WeeklyPeople, nullptr, static_cast<int32_t>(n), 0,
                                                          CompareKeys, 0);
        }
    }
    // With one owner found and three wanted, `out` becomes that owner, 239, 239. Copying here also
    // frees g_WeeklyPeople for the next search.
    for (uint32_t i = 0; i < wanted; ++i) out[i] = i < n ? g_WeeklyPeople[i] : missing;
}

// Plays one ending's farewell: the ranked guests are gathered first, then everybody speaks over
// the scene picture, then the ending itself runs and is marked as seen. The messages take the 22
// numbers from `base` to `base` + 21. Under automatic advance it returns 0 at once and the ending
// stays unmarked.
int RunFarewell(uint32_t ending, uint32_t base) {
    if (IsAutoAdvanceOn()) return 0;
    uint32_t trainers[2], jockeys[2], owners[3];
    // The search runs as an argument, so it has filled g_WeeklyPeople before RankForFarewell reads
    // it. The three rankings must stay separate steps, because each one reuses that list.
    RankForFarewell(FindTrainers(0xB0000000u, HasTrainerRating, g_WeeklyPeople), GetTrainerRating, 2,
                    kWeeklyTrainerMissing, trainers);
    RankForFarewell(FindJockeys(0xB0000000u, HasJockeyAffinity, g_WeeklyPeople), GetJockeyAffinity, 2,
                    kWeeklyJockeyMissing, jockeys);
    RankForFarewell(FindOwners(0xB0000000u, IsFarewellOwner, g_WeeklyPeople), GetOwnerRating, 3,
                    kWeeklyNoRatedOwner, owners);

    WeeklyMusic(kWeeklyStoryMusic);
    ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], 2, 0, 0, 0, g_MainWindow);

    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), base);
    d.Say(RanchManagerSpeaker(), base + 1);
    // The message goes with the position in this table, not with the person's id: person 5 says
    // `base` + 2 and person 3 says `base` + 7. Someone with affinity 0 is passed over and his
    // number is left unused, so the others keep their own lines.
    static const uint32_t kSpecialOrder[6] = {5, 2, 4, 0, 1, 3};
    for (uint32_t i = 0; i < 6; ++i)
        if (GetSpecialPersonAffinity(kSpecialOrder[i]) != 0) d.Say(SpecialSpeaker(kSpecialOrder[i]), base + 2 + i);
    static const uint32_t kStoryOwners[5] = {23, 7, 13, 35, 11};
    // These owners speak whatever their rating is, unlike the ranked guests that follow.
    for (uint32_t i = 0; i < 5; ++i) d.Say(OwnerSpeaker(kStoryOwners[i]), base + 8 + i);
    for (uint32_t i = 0; i < 2; ++i)
        if (trainers[i] < kWeeklyTrainerLimit)
            d.Say(TrainerSpeaker(trainers[i]), base + 13 + i);
    for (uint32_t i = 0; i < 2; ++i)
        if (jockeys[i] < kWeeklyJockeyLimit) d.Say(JockeySpeaker(jockeys[i]), base + 15 + i);
    // The rank decides the message: the highest rated owner says `base` + 17, the third `base` +
    // 19.
    for (uint32_t i = 0; i < 3; ++i)
        if (owners[i] < kWeeklyOwnerLimit) d.Say(OwnerSpeaker(owners[i]), base + 17 + i);
    // Person 4 speaks a second time here, after `base` + 4 in the loop above, and under the same
    // condition.
    if (GetSpecialPersonAffinity(4) != 0) d.Say(SpecialSpeaker(4), base + 20);
    d.Say(CurrentSecretarySpeaker(), base + 21);
    d.Close();

    RunEnding(ending, 1);
    HideBaseWindow();
    {
        // The panel lives only inside this block. It covers the 800 x 600 area with one colour
        // before updates of the main window are released, and is then wiped away.
        EndingPanel cover("farewell", 0, Rect{0, 0, 800, 600});
        cover.Show();
        cover.DrawBox(0, 0, 800, 600, 0, kRasterCopy, kWeeklyCoverColour);
        g_App.ReleaseUpdates(g_MainWindowId);
        WipePanel(cover, 10);
        cover.Hide();
    }
    SetEndingSeen(ending, 1);
    return 1;
}

// Stops at the first race not won. A count of 0 would give true, so `count` has to match the
// table's length.
bool HasWonEvery(const uint16_t* races, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!HasPlayerWonRace(races[i])) return false;
    return true;
}

// ---- The anniversaries --------------------------------------------------------------------------------

// The partner club changes to special person j: the club's owner record takes the person's names,
// face and sex, and the person's parameter row.
void ChangePartner(uint32_t j) {
    // The club keeps its owner id; only the contents of its record change, so whatever refers to
    // the club by id meets the new person.
    SetPartnerPersonId(j);
    SetOwnerFamilyName(kWeeklyPartnerClub, GetSpecialPersonFamilyName(j));
    SetOwnerGivenName(kWeeklyPartnerClub, GetSpecialPersonGivenName(j));
    SetOwnerReadingCode(kWeeklyPartnerClub, GetSpecialPersonText(j));
    SetOwnerFace(kWeeklyPartnerClub, GetSpecialPersonFace(j));
    SetOwnerFemale(kWeeklyPartnerClub, GetSpecialPersonFlag(j) ? 1 : 0);
    ApplySpecialPersonParams(j);
}

// The partner stays: his last words and a better affinity.
int PartnerStays(uint32_t p) {
    // Expects an open dialogue and closes it. All the ways RunPartnerReview has of keeping the
    // partner end here, so his affinity rises by 10 whether the player wanted him or merely drew
    // back from the change.
    Dialogue& d = GetDialogue();
    d.Say(SpecialSpeaker(p), 53003);
    d.Say(SpecialSpeaker(p), 53004);
    d.Close();
    AddSpecialPersonAffinity(p, 10);
    PlaySoundEffect(kSceneEndSound, 1);
    return 0;
}

}  // namespace

// The partner goes only after a false answer to 53001 or 53002 and then a true one to the
// secretary's 53005. From there the player picks a successor among the other special persons, and
// ChangePartner writes him into the club's record at the very end. The result is 0 on every path.
int RunPartnerReview() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p = GetPartnerPersonId();
    Dialogue& d = GetDialogue();
    PlaySoundEffect(kSceneStartSound, 1);
    WeeklyMusic(kWeeklyStoryMusic);
    SetMsgSpecialPerson(Id16(p), 0);
    d.Open(SpecialSpeaker(p));
    d.Say(SpecialSpeaker(p), 53000);
    // The second question is put only when the first was answered with true; one false answer is
    // enough to go on to the secretary.
    if (d.Ask(SpecialSpeaker(p), 53001) && d.Ask(SpecialSpeaker(p), 53002)) return PartnerStays(p);
    if (!d.Ask(CurrentSecretarySpeaker(), 53005)) {
        d.Say(CurrentSecretarySpeaker(), 53006);
        return PartnerStays(p);
    }
    d.Say(SpecialSpeaker(p), 53007);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 53008);
    std::vector<uint32_t> ids;
    std::vector<std::string> names;
    // The same threshold as in WeeklyEventCond004, an affinity of at least 50. The present partner
    // is left out, as he cannot follow himself.
    for (uint32_t j = 0; j < 6; ++j)
        if (j != p && GetSpecialPersonAffinity(j) > 49) {
            ids.push_back(j);
            names.push_back(GetSpecialPersonFullName(j));
        }
    // The slot's condition wants at least two persons of affinity 50 or more, so at least one
    // remains when the partner is left out. The check still matters, because the lines below index
    // the list without looking.
    if (ids.empty()) return PartnerStays(p);
    uint32_t j = ids[0];
    // Repeats menu and question until a pick is confirmed. The message person is set anew on each
    // round, so that 53009 is asked about the row just chosen.
    for (;;) {
        j = ids[static_cast<size_t>(WeeklyRequiredChoice(names))];
        SetMsgSpecialPerson(Id16(j), 0);
        if (d.Ask(CurrentSecretarySpeaker(), 53009)) break;
    }
    d.Say(CurrentSecretarySpeaker(), 53010);
    PlaySoundEffect(22, 1);
    // Leaves a pause of 500 ticks between the sounds 22 and 23.
    WaitUntilTick(GetTickCount() + 500);
    PlaySoundEffect(23, 1);
    SetMsgSpecialPerson(Id16(j), 0);
    d.Say(SpecialSpeaker(j), 53011);
    PlaySoundEffect(24, 1);
    d.Say(CurrentSecretarySpeaker(), 53012);
    d.Close();
    ChangePartner(j);
    return 0;
}

// Reviews the ranch manager and may put another in his place. The change needs a true answer to
// 36028, a false one to 36033 and a true one to 36034; otherwise the dialogue closes with the old
// manager still there. The result is 0 on every path.
int RunManagerReview() {
    if (IsAutoAdvanceOn()) return 0;
    // The speakers are taken once at the start, so the old manager keeps speaking under his own
    // until the end of the scene.
    const uint32_t m = GetRanchPerson(kRanchPlayer);
    const uint32_t manager = RanchPersonSpeaker(m);
    const uint32_t secretary = CurrentSecretarySpeaker();
    Dialogue& d = GetDialogue();
    WeeklyMusic(kWeeklyStoryMusic);
    d.Open(manager);
    if (!d.Ask(manager, 36028)) {
        d.Say(manager, 36029);
        d.Close();
        return 0;
    }
    d.Say(manager, 36030);
    d.Say(secretary, 36031);
    d.Say(manager, 36032);
    // 36034 is asked only after a false answer to 36033. Either a true first answer or a false
    // second one keeps the manager.
    if (d.Ask(secretary, 36033) || !d.Ask(secretary, 36034)) {
        d.Say(secretary, 36035);
        d.Say(manager, 36036);
        d.Say(secretary, 36037);
        d.Say(manager, 36038);
        d.Close();
        return 0;
    }
    d.Say(manager, 36039);
    d.Say(secretary, 36040);
    d.Say(manager, 36041);
    // People whose bond is 0 count as not yet known; the present manager is left out whatever his
    // bond.
    std::vector<uint32_t> unknown;
    for (uint32_t k = 0; k < kRanchPersonDetailedCount; ++k)
        if (k != m && GetRanchPersonBond(k) == 0) unknown.push_back(k);
    uint32_t n = 0;
    // With exactly four unknown people one of them is drawn and becomes the manager directly,
    // without a menu or a question to confirm.
    if (unknown.size() == 4) {
        n = unknown[RandomBelow(4)];
        SetMsgRanchPerson(Id16(n), 0);
        d.Say(manager, 36043);
    } else {
        // A value no candidate has, so the comparison k == introduced below fails for everyone
        // when nobody new is presented.
        uint32_t introduced = kRanchPersonCount;
        if (!unknown.empty()) {
            // One unknown person is drawn and may be chosen alongside the known ones. With bonds
            // of 0, 0, 20 and 60 among four others, the menu has three rows: one of the two
            // strangers and both acquaintances.
            introduced = unknown[RandomBelow(static_cast<uint16_t>(unknown.size()))];
            SetMsgRanchPerson(Id16(introduced), 0);
            d.Say(manager, 36042);
        }
        d.Say(secretary, 36044);
        std::vector<uint32_t> ids;
        std::vector<std::string> names;
        for (uint32_t k = 0; k < kRanchPersonDetailedCount; ++k)
            if (k != m && (GetRanchPersonBond(k) > 0 || k == introduced)) {
                ids.push_back(k);
                names.push_back(GetRanchPersonFullName(k));
            }
        // With nobody to offer, the manager stays. The check has to come before the loop, which
        // indexes the list with the menu's result.
        if (ids.empty()) {
            d.Close();
            return 0;
        }
        for (;;) {
            n = ids[static_cast<size_t>(WeeklyRequiredChoice(names))];
            SetMsgRanchPerson(Id16(n), 0);
            if (d.Ask(secretary, 36045)) break;
        }
        d.Say(secretary, 36046);
    }
    const uint32_t incoming = RanchPersonSpeaker(n);
    // The bond must be read before the 50 is added below. A stranger at 0 gets 36049 here; after
    // the addition he would stand at 50 and get the greeting of an acquaintance.
    d.Say(incoming, GetRanchPersonBond(n) < 50 ? 36049 : 36047);
    d.Say(manager, 36048);
    AddRanchPersonBond(n, 50);
    SetRanchPerson(kRanchPlayer, n);
    d.Close();
    return 0;
}

namespace {

// ---- The group owners ------------------------------------------------------------------------------

std::vector<uint32_t> NewGroupOwners() {
    // A rating of 0 on an occupied slot is what marks a group owner as not yet introduced. Slot 6
    // uses this list for its condition and RunGroupIntroduction uses it again for the scene.
    std::vector<uint32_t> owners;
    for (uint32_t o = kFirstGroupOwner; o < kFirstGroupOwner + kOwnerGroupCount; ++o)
        if (!IsOwnerSlotEmpty(o) && GetOwnerRating(o) == 0) owners.push_back(o);
    return owners;
}

}  // namespace

// Introduces the group owners who are still at rating 0: a single one directly, several through a
// menu from which they can be met in any order. Either way the rating given at the end takes them
// all out of NewGroupOwners.
int RunGroupIntroduction() {
    const std::vector<uint32_t> owners = NewGroupOwners();
    if (IsAutoAdvanceOn()) {
        for (uint32_t o : owners) {
            // Each group owner has two weekly slots, one counted from 53 and one from 62; the
            // second group owner has 54 and 63. The ratings stay at 0 here, so the owners remain
            // new and the introduction can still take place later.
            EventManager::SetHappened(kEventWeekly, 53 + (o - kFirstGroupOwner), 0);
            EventManager::SetHappened(kEventWeekly, 62 + (o - kFirstGroupOwner), 0);
        }
        return 0;
    }
    if (owners.empty()) return 0;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    if (owners.size() == 1) {
        PlaySoundEffect(kSceneStartSound, 1);
        WeeklyMusic(kWeeklyTalkMusic);
        d.Say(secretary, 47009);
        IntroduceGroupMember(owners[0]);
        d.Say(secretary, 47029);
    } else {
        d.Say(secretary, 47000);
        PlaySoundEffect(kSceneStartSound, 1);
        WeeklyMusic(kWeeklyTalkMusic);
        d.Say(secretary, 47001);
        d.Say(secretary, 47002);
        std::vector<std::string> names;
        for (uint32_t o : owners) names.push_back(GetOwnerName(o));
        std::vector<const char*> labels;
        // The pointers refer to the strings in `names`, which must not grow or change from here on
        // while the menu is in use.
        for (const std::string& name : names) labels.push_back(name.c_str());
        std::vector<bool> met(owners.size(), false);
        MenuRequest menu;
        menu.count = static_cast<int32_t>(labels.size());
        menu.labels = labels.data();
        for (;;) {
            // A valid row introduces that owner and returns to the menu; any other result means
            // the player wants to leave.
            const int32_t pick = d.Menu(menu);
            if (pick >= 0 && pick < menu.count) {
                IntroduceGroupMember(owners[static_cast<size_t>(pick)]);
                met[static_cast<size_t>(pick)] = true;
                d.Say(secretary, 47003);
                continue;
            }
            // Counts owners, not introductions: choosing the same row twice sets the same mark, so
            // with three owners the full count still needs all three rows.
            size_t metCount = 0;
            for (bool m : met) metCount += m ? 1 : 0;
            if (metCount == owners.size()) {
                d.Say(secretary, 47006);
                break;
            }
            // Leaving early has to be confirmed, with other messages when nobody has been met yet.
            // A false answer goes back to the menu.
            if (d.Ask(secretary, metCount > 0 ? 47005 : 47004)) {
                d.Say(secretary, metCount > 0 ? 47008 : 47007);
                break;
            }
        }
    }
    d.Close();
    // Those the player did not meet get the 10 points too; otherwise they would count as new again
    // and slot 6 would come back for them.
    for (uint32_t o : owners) AddOwnerRating(o, 10);
    return 0;
}

namespace {

// ---- The sire-line discovery -------------------------------------------------------------------------

uint32_t g_WeeklySiblingOf = kRacehorseNone;

// A filter for FindPlayerHorses. Unlike WonRaceLastWeek it accepts a last race from any week.
uint32_t IsLastRaceGradedWin(uint32_t h) {
    const uint16_t code = Id16(GetHorseLastRace(h));
    if (!IsRaceCodeSet(code)) return 0;
    const uint32_t age = GetHorseAge(h), codeAge = GetCodeAge(code);
    // The horse's age now minus the age in the race code gives the years since the race: a horse
    // of 5 whose code says 4 ran it one year ago. A code age above the present one is taken as 0
    // years, which keeps the unsigned subtraction from wrapping.
    if (FindResultRunner(code, h, age >= codeAge ? age - codeAge : 0) != 0) return 0;
    return IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}

// The search passes its filter only one horse, so the horse to compare with comes through
// g_WeeklySiblingOf, which must be set before the search starts. Siblings need the same dam, but
// their sires only have to belong to the same line.
uint32_t IsSameDamSameLineSibling(uint32_t h) {
    const uint32_t c = g_WeeklySiblingOf;
    if (h == c || GetHorseDam(h) != GetHorseDam(c)) return 0;
    return GetStallionLine(GetHorseSire(h)) == GetStallionLine(GetHorseSire(c)) ? 1 : 0;
}

// ---- The rest reports -----------------------------------------------------------------------------------

// The fastest resting horse of the player's ranch whose rest reason is 1 (firstReason 1, lastOnly)
// or 2 and above, into slot 0; false when there is none.
bool FindRestingCandidate(bool reasonOne) {
    // Both the conditions of slots 22-24 and that of slot 25 come through here. Slot 0 is written
    // only on success, and the reports' actions read their horse from it.
    const uint32_t n = FindRacehorsesOfRanchNoFilter(0x10000u, g_WeeklyHorses, kRanchPlayer);
    uint32_t kept = 0, best = kRacehorseNone, bestSpeed = 0;
    for (uint32_t i = 0; i < n && kept < kWeeklyRestCandidateLimit; ++i) {
        const uint32_t h = g_WeeklyHorses[i];
        const uint32_t reason = GetHorseRestReason(h);
        // True asks for reason 1 exactly, false for 2 and up; reason 0 fits neither.
        if (reasonOne ? reason != 1 : reason < 2) continue;
        // The speed must be 65 or more and some growth reserve must be left.
        if (GetHorseSpeed(h) <= 64 || GetHorseGrowthReserve(h) == 0) continue;
        ++kept;
        // The strict comparison keeps the earlier of two equally fast horses.
        if (best == kRacehorseNone || GetHorseSpeed(h) > bestSpeed) {
            best = h;
            bestSpeed = GetHorseSpeed(h);
        }
    }
    if (best == kRacehorseNone) return false;
    EventManager::slot[0] = Id16(best);
    return true;
}

// The facility value tells slots 22, 23 and 24 apart, so no more than one of their conditions
// holds in the same week. The cheap tests come first and spare the search over the ranch in other
// weeks.
int RestReportCondition(uint32_t facility) {
    if (!IsCalendarWeek(6, 1) || GetRanchFacilityH(kRanchPlayer) != facility) return 0;
    return FindRestingCandidate(true) ? 1 : 0;
}

// Needs the horse that the slot's condition left in slot 0. A `second` of 0 means that the report
// has one message only.
void RestReport(int32_t picture, uint32_t first, uint32_t second) {
    SetMsgRacehorse(EventManager::slot[0], 0);
    ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], picture, 0, 0, 0, g_MainWindow);
    WeeklyMusic(kWeeklyTalkMusic);
    Dialogue& d = GetDialogue();
    d.Open(RanchManagerSpeaker());
    d.Say(RanchManagerSpeaker(), first);
    if (second != 0) d.Say(RanchManagerSpeaker(), second);
    d.Close();
    HideBaseWindow();
}

// ---- Owner 11 ------------------------------------------------------------------------------------------

// Event horse 0 when it holds a racehorse; none otherwise (a saved game may hold anything there).
uint32_t StoryHorse() { return IsEventHorseEmpty(0) ? kRacehorseNone : GetEventHorse(0); }

// The count goes with the list it leaves in g_WeeklyHorses. The two drawing functions below read
// that list, so no other search may come between.
uint32_t CountOwner37Horses() { return FindRacehorsesOfOwner(0x80000u, nullptr, g_WeeklyHorses, kWeeklySellingOwner); }

// A horse of owner 37's list drawn at random among those of speed lo-hi; none when there is none.
uint32_t DrawHorseOfSpeed(uint32_t n, uint32_t lo, uint32_t hi, uint32_t other) {
    // Both ends of the speed range are included.
    std::vector<uint16_t> band;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = GetHorseSpeed(g_WeeklyHorses[i]);
        if (s >= lo && s <= hi) band.push_back(g_WeeklyHorses[i]);
    }
    // When `other` is given, a band of a single horse counts as empty, whichever horse it is. That
    // guarantees the loop below at least two horses to draw from, so it can find one that differs.
    if (band.empty() || (other != kRacehorseNone && band.size() < 2)) return kRacehorseNone;
    for (;;) {
        const uint32_t h = band[RandomBelow(static_cast<uint16_t>(band.size()))];
        if (h != other) return h;
    }
}

// Ends only if the list holds a horse other than `other`: n must be at least 1 for the first draw
// and 2 for the second. WeeklyEventCond028 sees to that by asking for two horses.
uint32_t DrawAnyOwner37Horse(uint32_t n, uint32_t other) {
    for (;;) {
        const uint32_t h = g_WeeklyHorses[RandomBelow(static_cast<uint16_t>(n))];
        if (h != other) return h;
    }
}

// Owner 11 asks for advice on buying one of two horses of owner 37. The player looks at both and
// picks one, which passes to owner 11 and becomes event horse 0, the horse the later slots 29-31
// talk about. A false answer to 38006 ends the scene without a purchase. The result is 1 both
// ways.
int RunOwner11Purchase() {
    Dialogue& d = GetDialogue();
    const uint32_t owner = OwnerSpeaker(kWeeklyStoryOwner);
    PlaySoundEffect(kSceneStartSound, 1);
    WeeklyMusic(kWeeklyStoryMusic);
    d.Open(owner);
    if (!d.Ask(owner, 38006)) {
        d.Say(owner, 38011);
        d.Close();
        PlaySoundEffect(kSceneEndSound, 1);
        EventManager::SetHappened(kEventWeekly, 25, 1);
        return 1;
    }
    d.Say(owner, 38007);
    d.Say(owner, 38008);
    d.Close();
    const uint32_t n = CountOwner37Horses();
    uint32_t a = DrawHorseOfSpeed(n, 50, 55, kRacehorseNone);
    if (a == kRacehorseNone) {
        a = DrawAnyOwner37Horse(n, kRacehorseNone);
        // RandomBelow(6) gives 0 to 5, so the speed lands in 50-55, the band that was searched.
        // The new speed is written to the horse itself and stays with it even if the other one is
        // chosen.
        SetHorseSpeed(a, 50 + RandomBelow(6));
    }
    // The two bands share the speed 55, so `a` may lie in this one too. Passing it as `other`
    // keeps the same horse from being offered twice.
    uint32_t b = DrawHorseOfSpeed(n, 55, 60, a);
    if (b == kRacehorseNone) {
        b = DrawAnyOwner37Horse(n, a);
        SetHorseSpeed(b, 55 + RandomBelow(6));
    }
    // Shows both horses' information, `a` first, before the dialogue is opened again for the
    // choice.
    for (uint32_t h : {a, b}) {
        InfoRequest info;
        info.kind = InfoWindow::Racehorse;
        info.id = h;
        info.flags = 91;
        info.variant = 1;
        d.Browse(info);
    }
    d.Open(owner);
    d.Say(owner, 38009);
    // The rows stand in the order a, b, so row 0 is `a`. A cancelled menu gives row 0 too and
    // therefore also buys `a`.
    const uint32_t chosen = WeeklyRequiredChoice({GetHorseName(a, 0), GetHorseName(b, 0)}) == 0 ? a : b;
    SetMsgRacehorse(Id16(chosen), 0);
    d.Say(owner, 38010);
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    SetHorseOwner(chosen, kWeeklyStoryOwner);
    SetHorseAcquisition(chosen, 2);
    SetHorsePrice(chosen, 0);
    // This is the link to slots 29-31, which find the horse again through StoryHorse. The horse
    // not chosen stays with owner 37.
    SetEventHorse(0, chosen);
    AddOwnerRating(kWeeklyStoryOwner, 10);
    return 1;
}

// Owner 11 on his horse: the talk of messages first ... first + count - 1, then the rating.
int Owner11Talk(uint32_t h, uint32_t first, uint32_t count, uint32_t rating) {
    // Under automatic advance the result is 1 as well, but the rating is not raised and the topic
    // is not marked as used.
    if (IsAutoAdvanceOn()) return 1;
    Dialogue& d = GetDialogue();
    const uint32_t owner = OwnerSpeaker(kWeeklyStoryOwner);
    PlaySoundEffect(kSceneStartSound, 1);
    WeeklyMusic(kWeeklyStoryMusic);
    SetMsgRacehorse(Id16(h), 0);
    d.Open(owner);
    // A first of 38016 and a count of 3 give the messages 38016, 38017 and 38018.
    for (uint32_t i = 0; i < count; ++i) d.Say(owner, first + i);
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    if (rating != 0) AddOwnerRating(kWeeklyStoryOwner, rating);
    // The conditions of slots 27-31 all refuse while topic 0 is used, so one talk with owner 11
    // holds back the others.
    EventManager::MarkTopicUsed(0);
    return 1;
}

// Starts and wins of the story horse.
uint32_t StoryHorseWins(uint32_t h, uint32_t* starts) {
    // The call's result is the number of starts; the first of the four placings is the number of
    // wins.
    uint16_t placings[4] = {};
    *starts = GetHorseRaceRecord(h, placings);
    return placings[0];
}

// The congratulation's frame: music, the manager's opening, the closing secretary.
void CongratulationOpening(uint32_t first) {
    // Leaves the dialogue open for the guests' lines, which the caller speaks next.
    // CongratulationClosing must follow, as it is what closes it.
    WeeklyMusic(kWeeklyTalkMusic);
    GetDialogue().Open(RanchManagerSpeaker());
    GetDialogue().Say(RanchManagerSpeaker(), first);
    PlaySoundEffect(kSceneStartSound, 1);
}

void CongratulationClosing(uint32_t last) {
    PlaySoundEffect(kSceneEndSound, 1);
    GetDialogue().Say(CurrentSecretarySpeaker(), last);
    GetDialogue().Close();
}

}  // namespace

// ---- Slots 0-6 ------------------------------------------------------------------------------------------

int WeeklyEventCond000() {
    // The ending asks for a win in all 21 of these races; the count passed below must change with
    // the table.
    static const uint16_t kRaces[21] = {643, 654, 690, 725, 735, 742, 751, 762, 828, 975, 990,
                                        1009, 1026, 1043, 1059, 2272, 2273, 1108, 1123, 1590, 2010};
    return HasWonEvery(kRaces, 21) ? 1 : 0;
}

// With this base the farewell speaks the messages 54000-54021; the next two endings start at 55000
// and 56000.
int WeeklyEventAction000() { return RunFarewell(0, 54000); }

int WeeklyEventCond001() {
    static const uint16_t kRaces[21] = {93,  117, 1347, 137, 52,  153, 1380, 1379, 253,  267, 284,
                                        1316, 386, 395,  396, 398, 397, 399,  2009, 1304, 1303};
    return HasWonEvery(kRaces, 21) ? 1 : 0;
}

int WeeklyEventAction001() { return RunFarewell(1, 55000); }

// This ending hangs on a story flag instead of a list of races won.
int WeeklyEventCond002() { return EventManager::IsHappened(kEventStoryFlags, 18) ? 1 : 0; }

int WeeklyEventAction002() { return RunFarewell(2, 56000); }

// Years count from 0, so this comes in the years 9, 19, 29 and so on, that is in the tenth year
// and every ten years after.
int WeeklyEventCond003() { return IsCalendarWeek(0, 0) && GetYear() % 10 == 9 ? 1 : 0; }

int WeeklyEventAction003() {
    if (IsAutoAdvanceOn()) return 0;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    WeeklyMusic(kWeeklyStoryMusic);
    d.Open(secretary);
    // A true answer keeps the secretary. Only a false one leads to the choice window, which opens
    // after the dialogue has been closed.
    if (d.Ask(secretary, 46000)) {
        d.Say(secretary, 46001);
        d.Close();
        return 0;
    }
    d.Say(secretary, 46002);
    d.Close();
    RunSecretaryChoiceWindow();
    return 0;
}

// Holds in the years 4, 9, 14 and so on, once weekly slot 51 has happened and the partner club's
// reputation has reached 500. Two persons of affinity 50 or more are required, so that a successor
// is left even if the present partner is one of them.
int WeeklyEventCond004() {
    if (!IsCalendarWeek(3, 0) || !EventManager::IsHappened(kEventWeekly, 51)) return 0;
    if (GetYear() % 5 != 4 || GetOwnerReputation(kWeeklyPartnerClub) < 500) return 0;
    uint32_t close = 0;
    for (uint32_t j = 0; j < 6; ++j) close += GetSpecialPersonAffinity(j) > 49 ? 1 : 0;
    return close >= 2 ? 1 : 0;
}


int WeeklyEventCond005() {
    // The years 5, 15, 25 and so on, and only with a reputation above 10000.
    return IsCalendarWeek(2, 0) && GetYear() % 10 == 5 && GetOwnerReputation(kPlayerOwner) >= 10001 ? 1 : 0;
}


int WeeklyEventCond006() { return NewGroupOwners().empty() ? 0 : 1; }


// Does not close the dialogue: the secretary goes on speaking in it after the introduction, and
// RunGroupIntroduction closes it. The message owner must be set before the lines are spoken.
void IntroduceGroupMember(uint32_t owner) {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = OwnerSpeaker(owner);
    d.Open(speaker);
    SetMsgOwner(Id16(owner), 0);
    for (uint32_t message : {47010u, 47021u, 47027u, 47028u}) d.Say(speaker, message);
}

// ---- Slots 7-14: the opening weeks -----------------------------------------------------------------

int WeeklyEventCond007() { return IsCalendarWeek(0, 0) ? 1 : 0; }

// The conditions of these opening slots look only at the week and hold again in every year, so
// they alone do not keep a scene from repeating.
int WeeklyEventAction007() { return PlayOpeningScene(WeeklyEventScene007); }

int WeeklyEventCond008() { return IsCalendarWeek(0, 1) ? 1 : 0; }

int WeeklyEventAction008() { return PlayOpeningScene(WeeklyEventScene008); }

int WeeklyEventCond009() { return IsCalendarWeek(0, 2) ? 1 : 0; }

int WeeklyEventAction009() { return PlayOpeningScene(WeeklyEventScene009); }

int WeeklyEventCond010() { return IsCalendarWeek(0, 3) ? 1 : 0; }

int WeeklyEventAction010() { return PlayOpeningScene(WeeklyEventScene010); }

int WeeklyEventCond011() { return IsCalendarWeek(1, 0) ? 1 : 0; }

int WeeklyEventAction011() { return PlayOpeningScene(WeeklyEventScene011); }

int WeeklyEventCond012() { return IsCalendarWeek(1, 1) ? 1 : 0; }

int WeeklyEventAction012() { return PlayOpeningScene(WeeklyEventScene012); }

int WeeklyEventCond013() { return IsCalendarWeek(1, 2) ? 1 : 0; }

int WeeklyEventAction013() { return PlayOpeningScene(WeeklyEventScene013); }

int WeeklyEventCond014() { return IsCalendarWeek(6, 0) ? 1 : 0; }

int WeeklyEventAction014() { return PlayOpeningScene(WeeklyEventScene014); }

// ---- Slots 15-21: discoveries, explanations and first wins ----------------------------------------

int WeeklyEventCond015() {
    // The discovery needs a player who watches, and a ranch manager whose third skill is at least
    // 9. It looks for a horse whose last race was a graded win, which has a sibling from the same
    // dam and sire line, and whose parents' lines are proven as a pair but not yet compatible. The
    // first such horse is taken.
    if (!EventManager::IsHappened(kEventWeekly, 8) || IsAutoAdvanceOn()) return 0;
    if (GetRanchPersonSkill3(GetRanchPerson(kRanchPlayer)) < 9) return 0;
    // A list of its own, because the sibling search inside the loop overwrites g_WeeklyHorses.
    // Being static, it also keeps an array of this size off the stack.
    static uint16_t candidates[kRacehorseNone + 1];
    const uint32_t n = FindPlayerHorses(0xB07FC000u, IsLastRaceGradedWin, candidates);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = candidates[i];
        // IsSameDamSameLineSibling reads this during the search on the next line.
        g_WeeklySiblingOf = h;
        if (FindRacehorses(0xB07FC001u, IsSameDamSameLineSibling, g_WeeklyHorses) == 0) continue;
        const uint32_t sire = GetHorseSire(h), dam = GetHorseDam(h);
        const uint32_t line = GetStallionLine(sire), damLine = GetBroodmareLine(dam);
        // The second test drops pairs already linked. The action links the pair it reports, so the
        // same discovery does not come up twice.
        if (!IsSireLinePairProven(line, damLine) || IsSireLinePairCompatible(line, damLine)) continue;
        // The slots are the hand-over to WeeklyEventAction015: 0 and 1 the two horses, 3 the sire,
        // 4 the dam, 14 the race.
        EventManager::slot[0] = Id16(h);
        EventManager::slot[1] = Id16(g_BestRacehorse);
        EventManager::slot[3] = Id16(sire);
        EventManager::slot[4] = Id16(dam);
        EventManager::slot[14] = GetRaceIndexFromCode(Id16(GetHorseLastRace(h)));
        return 1;
    }
    return 0;
}

int WeeklyEventAction015() {
    const uint32_t sire = EventManager::slot[3], dam = EventManager::slot[4];
    SetMsgRacehorse(EventManager::slot[0], 0);
    SetMsgRacehorse(EventManager::slot[1], 1);
    // Sire and dam are numbers in the stallion and broodmare tables; the messages take registry
    // ids, so both are converted first.
    SetMsgRegistryHorse(Id16(GetBroodmareRegistryId(dam)), 0);
    SetMsgRegistryHorse(Id16(GetStallionRegistryId(sire)), 1);
    SetMsgRegister(EventManager::slot[14], 0);
    const uint32_t person = GetOwnerRanchPerson(kPlayerOwner);
    GetDialogue().Say(RanchPersonSpeaker(person), 36000);
    LinkCompatibleSireLines(GetStallionLine(sire), GetBroodmareLine(dam));
    AddRanchPersonExp2(person, 5);
    return 0;
}

namespace {
// A mare of exactly 15 still counts as young.
uint32_t IsYoungPlayerBroodmare(uint32_t m) { return IsBroodmareAtPlayerRanch(m) && GetBroodmareAge(m) <= 15 ? 1 : 0; }
}  // namespace

int WeeklyEventCond016() { return GetYear() == 0 && IsCalendarWeek(4, 0) ? 1 : 0; }

int WeeklyEventAction016() {
    // Only the number of mares matters, so no list is asked for.
    const uint32_t young = FindBroodmares(0, IsYoungPlayerBroodmare, nullptr);
    SetMsgRanchPerson(Id16(GetRanchPerson(kRanchPlayer)), 0);
    GetDialogue().Say(RanchManagerSpeaker(), young > 0 ? 36069 : 36070);
    return 1;
}

int WeeklyEventCond017() { return GetYear() == 0 && IsCalendarWeek(3, 1) ? 1 : 0; }

int WeeklyEventAction017() {
    static const char* const kClassicRaces[7] = {"桜花賞", "オークス", "皐月賞", "日本ダービー", "菊花賞",
                                                 "天皇賞（春）", "天皇賞（秋）"};
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    WeeklyMusic(kWeeklyTalkMusic);
    d.Open(secretary);
    // A false answer skips the explanations altogether; a true one lets the player ask about races
    // until the menu is left without a choice.
    if (d.Ask(secretary, 38305)) {
        MenuRequest menu;
        menu.count = 7;
        menu.labels = kClassicRaces;
        for (;;) {
            d.Prompt(secretary, 38306);
            const int32_t k = d.Menu(menu);
            if (k < 0 || k >= 7) break;
            // The messages follow the order of kClassicRaces: row 0 is 38307 and row 3 is 38310.
            // Reordering the names means reordering the messages.
            d.Say(secretary, 38307 + static_cast<uint32_t>(k));
        }
    }
    d.Close();
    return 1;
}

int WeeklyEventCond018() { return GetOwnerWins(kPlayerOwner) != 0 ? 1 : 0; }

int WeeklyEventAction018() {
    if (IsAutoAdvanceOn()) return 1;
    // No flags and no race test, so any win of last week will do.
    const uint32_t h = FirstWinnerLastWeek(0, nullptr);
    SetMsgRacehorse(Id16(h), 0);
    // The register takes the number of owner 11's wins, not the player's.
    SetMsgRegister(static_cast<int32_t>(GetOwnerWins(kWeeklyStoryOwner)), 0);
    CongratulationOpening(45000);
    GetDialogue().Say(OwnerSpeaker(kWeeklyStoryOwner), 45002);
    CongratulationClosing(45004);
    return 1;
}

int WeeklyEventCond019() { return GetOwnerGradedWins(kPlayerOwner) != 0 ? 1 : 0; }

int WeeklyEventAction019() {
    if (IsAutoAdvanceOn()) {
        // Slot 20, the congratulation for a grade two or three win, is marked as happened here and
        // again at the end of the played scene, so both paths leave the same state.
        EventManager::SetHappened(kEventWeekly, 20, 1);
        return 1;
    }
    const uint32_t h = FirstWinnerLastWeek(0x10000u, IsGradeOneRace);
    const uint32_t rated = RatedOwner();
    // The register is 1 when the winner was born on the player's own ranch and 0 otherwise. The
    // range test stands first so that no birth ranch is read when no winner was found.
    SetMsgRegister(h < kRacehorseNone && GetHorseBirthRanch(h) == kRanchPlayer ? 1 : 0, 0);
    SetMsgRacehorse(Id16(h), 0);
    CongratulationOpening(45005);
    Dialogue& d = GetDialogue();
    d.Say(TrainerSpeaker(h < kRacehorseNone ? GetHorseTrainer(h) : kWeeklyTrainerLimit), 45007);
    d.Say(OwnerSpeaker(rated), 45008);
    d.Say(OwnerSpeaker(kWeeklyStoryOwner), 45009);
    CongratulationClosing(45011);
    EventManager::SetHappened(kEventWeekly, 20, 1);
    return 1;
}

int WeeklyEventCond020() {
    const uint32_t n = FindPlayerHorses(0x4000u, nullptr, g_WeeklyHorses);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_WeeklyHorses[i];
        // Exactly one graded win, together with a graded race won last week, means that this was
        // the horse's first.
        if (CountGradedWins(h) != 1 || !WonRaceLastWeek(h, true)) continue;
        const uint16_t race = GetRaceIndexFromCode(Id16(GetHorseLastRace(h)));
        if (!IsGradeTwoRace(race) && !IsGradeThreeRace(race)) continue;
        // WeeklyEventAction020 reads the horse from here and does not search again.
        EventManager::slot[0] = Id16(h);
        return 1;
    }
    return 0;
}

int WeeklyEventAction020() {
    if (IsAutoAdvanceOn()) return 1;
    const uint32_t rated = RatedOwner();
    SetMsgRacehorse(EventManager::slot[0], 0);
    CongratulationOpening(45012);
    GetDialogue().Say(OwnerSpeaker(rated), 45014);
    GetDialogue().Say(OwnerSpeaker(kWeeklyStoryOwner), 45015);
    CongratulationClosing(45016);
    return 1;
}

int WeeklyEventCond021() { return GetOwnerTopGradeWins(kPlayerOwner) != 0 ? 1 : 0; }

int WeeklyEventAction021() {
    if (IsAutoAdvanceOn()) {
        EventManager::SetHappened(kEventWeekly, 20, 1);
        return 1;
    }
    uint32_t h = kWeeklyNoHorse;
    const uint32_t n = FindPlayerHorses(0x10000u, nullptr, g_WeeklyHorses);
    // The loop ends with the first horse that fits, as h then no longer equals the value for none.
    for (uint32_t i = 0; i < n && h == kWeeklyNoHorse; ++i) {
        const uint32_t c = g_WeeklyHorses[i];
        const uint16_t code = Id16(GetHorseLastRace(c));
        // The win must be last week's, overseas and of grade one, all three in the same race.
        if (WonRaceLastWeek(c, true) && IsOverseasRaceCode(code) && IsGradeOneRace(GetRaceIndexFromCode(code))) h = c;
    }
    SetMsgRacehorse(Id16(h), 0);
    WeeklyMusic(kWeeklyTalkMusic);
    Dialogue& d = GetDialogue();
    d.Open(RanchManagerSpeaker());
    d.Say(RanchManagerSpeaker(), 45017);
    d.Say(RanchManagerSpeaker(), 45018);
    PlaySoundEffect(kSceneStartSound, 1);
    d.Say(TrainerSpeaker(h < kRacehorseNone ? GetHorseTrainer(h) : kWeeklyTrainerLimit), 45019);
    d.Say(OwnerSpeaker(35), 45020);
    CongratulationClosing(45021);
    return 1;
}

// ---- Slots 22-26: the rest reports -----------------------------------------------------------------------

int WeeklyEventCond022() { return RestReportCondition(0); }

int WeeklyEventAction022() {
    if (!IsAutoAdvanceOn()) RestReport(4, 45022, 45023);
    return 0;
}

int WeeklyEventCond023() { return RestReportCondition(1); }

// Facility 1 shares the picture and the first message with facility 0; only the second message
// differs.
int WeeklyEventAction023() {
    if (!IsAutoAdvanceOn()) RestReport(4, 45022, 45024);
    return 0;
}

int WeeklyEventCond024() { return RestReportCondition(2); }

int WeeklyEventAction024() {
    if (!IsAutoAdvanceOn()) RestReport(5, 45025, 45026);
    return 0;
}

// Comes in odd years, in any week. The year is tested first, so in even years the search does not
// run and slot 0 is left alone.
int WeeklyEventCond025() { return GetYear() % 2 == 1 && FindRestingCandidate(false) ? 1 : 0; }

int WeeklyEventAction025() {
    if (!IsAutoAdvanceOn()) RestReport(6, 45027, 0);
    return 1;
}

int WeeklyEventCond026() { return GetYear() % 2 == 0 && IsCalendarWeek(0, 0) ? 1 : 0; }

// Takes back slot 25's mark in an even year, so that the report, which only odd years allow, can
// come again in the next one.
int WeeklyEventAction026() {
    EventManager::SetHappened(kEventWeekly, 25, 0);
    return 0;
}

// ---- Slots 27-31: owner 11 ---------------------------------------------------------------------------------

int WeeklyEventCond027() {
    if (EventManager::IsTopicUsed(0)) return 0;
    const uint32_t n = FindPlayerHorses(0, nullptr, g_WeeklyHorses);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_WeeklyHorses[i];
        // Looks for a horse that runs this very week; the first one in the list becomes the
        // subject of the talk.
        if (GetWeeksUntilHorseRace(Id16(GetHorseNextRace(h)), h) != 0) continue;
        EventManager::slot[0] = Id16(h);
        return 1;
    }
    return 0;
}

int WeeklyEventAction027() {
    if (IsAutoAdvanceOn()) return 0;
    Dialogue& d = GetDialogue();
    const uint32_t owner = OwnerSpeaker(kWeeklyStoryOwner);
    PlaySoundEffect(kSceneStartSound, 1);
    WeeklyMusic(kWeeklyStoryMusic);
    SetMsgRacehorse(EventManager::slot[0], 0);
    d.Open(owner);
    d.Say(owner, 38000);
    d.Say(owner, 38001);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 38004);
    d.Close();
    // Slot 28 asks for a rating of owner 11 other than 0, and this talk is one of the ways he gets
    // it.
    AddOwnerRating(kWeeklyStoryOwner, 10);
    EventManager::MarkTopicUsed(0);
    return 1;
}

int WeeklyEventCond028() {
    if (!IsCalendarWeek(5, 0) || EventManager::IsTopicUsed(0) || GetOwnerRating(kWeeklyStoryOwner) == 0) return 0;
    // Both horses offered must be drawn from owner 37's, and they must differ.
    return CountOwner37Horses() >= 2 ? 1 : 0;
}

int WeeklyEventAction028() {
    if (IsAutoAdvanceOn()) return 0;
    const int done = RunOwner11Purchase();
    // The topic counts as used whether the horse was bought or the advice refused.
    EventManager::MarkTopicUsed(0);
    return done;
}

int WeeklyEventCond029() {
    if (EventManager::IsTopicUsed(0)) return 0;
    const uint32_t h = StoryHorse();
    if (h == kRacehorseNone) return 0;
    uint32_t starts = 0;
    const uint32_t wins = StoryHorseWins(h, &starts);
    // The win must be from last week, though the race code is not checked for validity here,
    // unlike for the player's own horses.
    return starts > 0 && wins > 0 && WonRaceLastWeek(h, false) ? 1 : 0;
}

int WeeklyEventAction029() { return Owner11Talk(StoryHorse(), 38012, 2, 5); }

int WeeklyEventCond030() {
    if (EventManager::IsTopicUsed(0)) return 0;
    const uint32_t h = StoryHorse();
    if (h == kRacehorseNone) return 0;
    uint32_t starts = 0;
    const uint32_t wins = StoryHorseWins(h, &starts);
    // Exactly five starts without a win; after the sixth this talk no longer comes.
    return starts == 5 && wins == 0 ? 1 : 0;
}

// The rating 0 means that owner 11's opinion stays as it was, while the talk about an ordinary win
// adds 5 and that about a graded win 10.
int WeeklyEventAction030() { return Owner11Talk(StoryHorse(), 38014, 2, 0); }

int WeeklyEventCond031() {
    if (EventManager::IsTopicUsed(0)) return 0;
    const uint32_t h = StoryHorse();
    if (h == kRacehorseNone) return 0;
    uint32_t starts = 0;
    const uint32_t wins = StoryHorseWins(h, &starts);
    // A graded win fulfils the condition of slot 29 as well. Both talks use topic 0, so whichever
    // is held first keeps the other from following.
    if (starts == 0 || wins == 0 || !WonRaceLastWeek(h, false)) return 0;
    return IsGradedRace(GetRaceIndexFromCode(Id16(GetHorseLastRace(h)))) ? 1 : 0;
}

int WeeklyEventAction031() { return Owner11Talk(StoryHorse(), 38016, 3, 10); }

// The tables in slot order; each later share of the weekly events goes on after the last row.
const EventFunction kWeeklyEventConditions[kWeeklyEventCount] = {
    WeeklyEventCond000,
    WeeklyEventCond001,
    WeeklyEventCond002,
    WeeklyEventCond003,
    WeeklyEventCond004,
    WeeklyEventCond005,
    WeeklyEventCond006,
    WeeklyEventCond007,
    WeeklyEventCond008,
    WeeklyEventCond009,
    WeeklyEventCond010,
    WeeklyEventCond011,
    WeeklyEventCond012,
    WeeklyEventCond013,
    WeeklyEventCond014,
    WeeklyEventCond015,
    WeeklyEventCond016,
    WeeklyEventCond017,
    WeeklyEventCond018,
    WeeklyEventCond019,
    WeeklyEventCond020,
    WeeklyEventCond021,
    WeeklyEventCond022,
    WeeklyEventCond023,
    WeeklyEventCond024,
    WeeklyEventCond025,
    WeeklyEventCond026,
    WeeklyEventCond027,
    WeeklyEventCond028,
    WeeklyEventCond029,
    WeeklyEventCond030,
    WeeklyEventCond031,
    WeeklyEventCond032,
    WeeklyEventCond033,
    WeeklyEventCond034,
    WeeklyEventCond035,
    WeeklyEventCond036,
    WeeklyEventCond037,
    WeeklyEventCond038,
    WeeklyEventCond039,
    WeeklyEventCond040,
    WeeklyEventCond041,
    WeeklyEventCond042,
    WeeklyEventCond043,
    EventAlwaysTrue,
    WeeklyEventCond045,
    WeeklyEventCond046,
    WeeklyEventCond047,
    WeeklyEventCond048,
    WeeklyEventCond049,
    WeeklyEventCond050,
    WeeklyEventCond051,
    WeeklyEventCond007,
    WeeklyEventCond053,
    WeeklyEventCond054,
    WeeklyEventCond055,
    WeeklyEventCond056,
    WeeklyEventCond057,
    WeeklyEventCond058,
    WeeklyEventCond059,
    WeeklyEventCond060,
    WeeklyEventCond061,
    WeeklyEventCond062,
    WeeklyEventCond063,
    WeeklyEventCond064,
    WeeklyEventCond065,
    WeeklyEventCond066,
    WeeklyEventCond067,
    WeeklyEventCond068,
    WeeklyEventCond069,
    WeeklyEventCond070,
    WeeklyEventCond071,
    WeeklyEventCond072,
    WeeklyEventCond073,
    WeeklyEventCond074,
    WeeklyEventCond075,
    WeeklyEventCond076,
    WeeklyEventCond077,
    WeeklyEventCond078,
    WeeklyEventCond079,
    WeeklyEventCond080,
    WeeklyEventCond081,
    WeeklyEventCond082,
    WeeklyEventCond083,
    WeeklyEventCond084,
    WeeklyEventCond085,
    WeeklyEventCond086,
    WeeklyEventCond087,
    WeeklyEventCond088,
    WeeklyEventCond089,
    WeeklyEventCond090,
    WeeklyEventCond091,
    WeeklyEventCond092,
    WeeklyEventCond093,
    WeeklyEventCond094,
    WeeklyEventCond095,
    WeeklyEventCond096,
    WeeklyEventCond097,
    WeeklyEventCond098,
    WeeklyEventCond099,
    WeeklyEventCond100,
    EventAlwaysTrue,
    WeeklyEventCond102,
    WeeklyEventCond103,
    EventAlwaysTrue,
    WeeklyEventCond105,
    WeeklyEventCond106,
    WeeklyEventCond107,
    WeeklyEventCond108,
    WeeklyEventCond109,
    WeeklyEventCond110,
    WeeklyEventCond111,
    WeeklyEventCond112,
    WeeklyEventCond113,
    WeeklyEventCond114,
    WeeklyEventCond115,
    WeeklyEventCond116,
    WeeklyEventCond117,
    WeeklyEventCond118,
    WeeklyEventCond119,
    WeeklyEventCond120,
    WeeklyEventCond121,
    WeeklyEventCond122,
    WeeklyEventCond123,
    WeeklyEventCond124,
    WeeklyEventCond125,
    WeeklyEventCond126,
    WeeklyEventCond127,
};

// Row i belongs to row i of the conditions above, so a row added, moved or removed in one table
// needs the same in the other. Slot 52 has an action of its own but shares the condition of slot
// 7, so a change to WeeklyEventCond007 affects both.
const EventFunction kWeeklyEventActions[kWeeklyEventCount] = {
    WeeklyEventAction000,
    WeeklyEventAction001,
    WeeklyEventAction002,
    WeeklyEventAction003,
    RunPartnerReview,
    RunManagerReview,
    RunGroupIntroduction,
    WeeklyEventAction007,
    WeeklyEventAction008,
    WeeklyEventAction009,
    WeeklyEventAction010,
    WeeklyEventAction011,
    WeeklyEventAction012,
    WeeklyEventAction013,
    WeeklyEventAction014,
    WeeklyEventAction015,
    WeeklyEventAction016,
    WeeklyEventAction017,
    WeeklyEventAction018,
    WeeklyEventAction019,
    WeeklyEventAction020,
    WeeklyEventAction021,
    WeeklyEventAction022,
    WeeklyEventAction023,
    WeeklyEventAction024,
    WeeklyEventAction025,
    WeeklyEventAction026,
    WeeklyEventAction027,
    WeeklyEventAction028,
    WeeklyEventAction029,
    WeeklyEventAction030,
    WeeklyEventAction031,
    WeeklyEventAction032,
    WeeklyEventAction033,
    WeeklyEventAction034,
    WeeklyEventAction035,
    WeeklyEventAction036,
    WeeklyEventAction037,
    WeeklyEventAction038,
    WeeklyEventAction039,
    WeeklyEventAction040,
    WeeklyEventAction041,
    WeeklyEventAction042,
    WeeklyEventAction043,
    EventAlwaysTrue,
    WeeklyEventAction045,
    WeeklyEventAction046,
    WeeklyEventAction047,
    WeeklyEventAction048,
    WeeklyEventAction049,
    WeeklyEventAction050,
    WeeklyEventAction051,
    WeeklyEventAction052,
    WeeklyEventAction053,
    WeeklyEventAction054,
    WeeklyEventAction055,
    WeeklyEventAction056,
    WeeklyEventAction057,
    WeeklyEventAction058,
    WeeklyEventAction059,
    WeeklyEventAction060,
    WeeklyEventAction061,
    WeeklyEventAction062,
    WeeklyEventAction063,
    WeeklyEventAction064,
    WeeklyEventAction065,
    WeeklyEventAction066,
    WeeklyEventAction067,
    WeeklyEventAction068,
    WeeklyEventAction069,
    WeeklyEventAction070,
    WeeklyEventAction071,
    WeeklyEventAction072,
    WeeklyEventAction073,
    WeeklyEventAction074,
    WeeklyEventAction075,
    WeeklyEventAction076,
    WeeklyEventAction077,
    WeeklyEventAction078,
    WeeklyEventAction079,
    WeeklyEventAction080,
    WeeklyEventAction081,
    WeeklyEventAction082,
    WeeklyEventAction083,
    WeeklyEventAction084,
    WeeklyEventAction085,
    WeeklyEventAction086,
    WeeklyEventAction087,
    WeeklyEventAction088,
    WeeklyEventAction089,
    WeeklyEventAction090,
    WeeklyEventAction091,
    WeeklyEventAction092,
    WeeklyEventAction093,
    WeeklyEventAction094,
    WeeklyEventAction095,
    WeeklyEventAction096,
    WeeklyEventAction097,
    WeeklyEventAction098,
    WeeklyEventAction099,
    WeeklyEventAction100,
    EventAlwaysTrue,
    WeeklyEventAction102,
    WeeklyEventAction103,
    EventAlwaysTrue,
    WeeklyEventAction105,
    WeeklyEventAction106,
    WeeklyEventAction107,
    WeeklyEventAction108,
    WeeklyEventAction109,
    WeeklyEventAction110,
    WeeklyEventAction111,
    WeeklyEventAction112,
    WeeklyEventAction113,
    WeeklyEventAction114,
    WeeklyEventAction115,
    WeeklyEventAction116,
    WeeklyEventAction117,
    WeeklyEventAction118,
    WeeklyEventAction119,
    WeeklyEventAction120,
    WeeklyEventAction121,
    WeeklyEventAction122,
    WeeklyEventAction123,
    WeeklyEventAction124,
    WeeklyEventAction125,
    WeeklyEventAction126,
    WeeklyEventAction127,
};

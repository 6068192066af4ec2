// The chronicle's notes of the player's foals, the ranch manager's lessons and the birth scene.
#include "breeding/birth_reports.h"

#include "database/entities/broodmare.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "gamekit/dialog_window.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {

constexpr uint32_t kChronicleFlagFirstFoal = 14;
// The foals of the year in the home areas: areas 0-6 and age 0.
constexpr uint32_t kHomeFoals = 0x84000000u;

// The birth scene: its picture, music and words, and the young-horse window's flag word.
constexpr int32_t kBirthPicture = 8;
constexpr int kBirthMusic = 7;
constexpr uint32_t kFoalsAnnouncement = 1014;
constexpr uint32_t kFoalInfoWord = 1039;

// The person of the player's ranch, kRanchPersonCount when it has none.
uint32_t PlayerRanchPerson() {
    // Any number outside the persons becomes kRanchPersonCount, so callers need only one
    // comparison to see that nobody is there.
    const uint32_t person = GetRanchPerson(kRanchPlayer);
    return person < kRanchPersonCount ? person : kRanchPersonCount;
}

// The cap comes before the narrowing to 16 bits: without it 65536 would turn into 0.
uint32_t BirthReportsDraw(uint32_t n) { return RandomBelow(static_cast<uint16_t>(MinUint(n, 0xFFFF))); }

// One experience with its aptitude flag, in the order a foal teaches them.
struct Lesson {
    uint32_t (*add)(uint32_t person, uint32_t amount);
    int (*flag)(uint32_t person);
};
// Each experience must stand beside the flag that favours it, since TrainManagerOnPlayerFoals
// reads the flag and raises the experience from the same row.
constexpr Lesson kLessons[] = {
    {AddRanchPersonExp3, GetRanchPersonFlagC},
    {AddRanchPersonExp2, GetRanchPersonFlagB},
    {AddRanchPersonExp1, GetRanchPersonFlagA},
    {AddRanchPersonExp4, GetRanchPersonFlagD},
};

// The list of the foals and their pages until the pages are closed or the list is.
void BrowseFoals(uint16_t* foals, uint32_t count) {
    Dialogue& d = GetDialogue();
    PickRequest pick(ListKind::YoungHorse, PickMode::Show, foals);
    pick.options.flags = kPickerClose;
    pick.options.maxMarks = 1;
    for (;;) {
        // Leaving the list or marking nothing both give -1, which ends the browsing.
        int32_t position = d.Pick(pick) > 0 ? d.FirstMarked(static_cast<int32_t>(count)) : -1;
        if (position < 0) return;
        InfoRequest pages;
        pages.kind = InfoWindow::YoungHorse;
        pages.ids = foals;
        pages.count = static_cast<int32_t>(count);
        pages.position = &position;
        pages.flags = kFoalInfoWord;
        // Closing the pages ends the list as well; any other way out of them returns to the list.
        if (d.Browse(pages) == kInfoClosed) return;
        // Set only after the first round, so the list opens afresh once and is reopened from then
        // on.
        pick.options.flags |= kPickerReopen;
    }
}

void ShowBirthScene(uint16_t* foals, uint32_t count, uint32_t person) {
    FramedPanel scene;
    {
        // The hold covers only the making of the window and its picture. It ends with this block,
        // before the music and the talk begin.
        ScopedUpdateHold hold;
        scene.CreatePanelWindow(0, 0, 800, 600, 0, 0, 0, g_MainWindowId);
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBirthPicture, 0, 0, 0, scene);
    }
    PlayMusic(kBirthMusic);
    // Without a person at the ranch the secretary brings the news.
    const uint32_t speaker = person < kRanchPersonCount ? RanchPersonSpeaker(person)
                                                       : CurrentSecretarySpeaker();
    GetDialogue().Say(speaker, kFoalsAnnouncement);
    // The panel is a local object and stays up behind the list until the browsing returns.
    BrowseFoals(foals, count);
    scene.Hide();
}

}  // namespace

void ReportPlayerRanchBirth(const FoalSheet& sheet) {
    if (GetYoungHorseRanch(sheet.youngHorseId) != kRanchPlayer) return;
    // The flag is tested and set together, which keeps this note to one a game. The white-coat
    // note is independent, so a white first foal gets both.
    if (!IsChronicleFlagSet(kChronicleFlagFirstFoal)) {
        LogChronicle34021(GetRanchFullNameHalfWidth(kRanchPlayer));
        SetChronicleFlag(kChronicleFlagFirstFoal);
    }
    if (sheet.coat == kCoatWhite) LogChronicle34020(GetRanchFullNameHalfWidth(kRanchPlayer));
}

void TrainManagerOnPlayerFoals() {
    const uint32_t count = FindYoungHorsesOfOwnerNoFilter(kHomeFoals, g_YoungHorseIdList, kOwnerPlayer);
    const uint32_t person = PlayerRanchPerson();
    if (person >= kRanchPersonCount) return;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t speed = GetYoungHorseSpeed(g_YoungHorseIdList[i]);
        for (const Lesson& lesson : kLessons) {
            // Reduced to 0 or 1 because it is used in sums below.
            const uint32_t flag = lesson.flag(person) != 0 ? 1 : 0;
            // From 70 up each lesson gives 1, or 2 with its flag. From 60 to 69 it gives 0 or 1 by
            // a draw that ignores the flag. Below 60 it gives 1 with a chance of 20 percent, or 50
            // with the flag.
            if (speed >= 70) {
                lesson.add(person, flag + 1);
            } else if (speed >= 60) {
                lesson.add(person, BirthReportsDraw(2));
            } else if (ChancePercent(MinUint(100, 30 * flag + 20))) {
                lesson.add(person, 1);
            }
        }
    }
}

// Selects by ranch, while TrainManagerOnPlayerFoals selects by owner. Both fill
// g_YoungHorseIdList, so each must finish with the list before the other runs.
void ReportPlayerFoals() {
    const uint32_t count = FindYoungHorsesOfRanchNoFilter(kHomeFoals, g_YoungHorseIdList, kRanchPlayer);
    if (count == 0) return;
    const uint32_t person = PlayerRanchPerson();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t foal = g_YoungHorseIdList[i];
        if (person < kRanchPersonCount) {
            AddRanchPersonExp3(person, BirthReportsDraw(GetYoungHorsePopularity(foal) / 15));
            // The sum sets the bound of the draw: stamina 65 and speed 70 give 135 / 15 = 9, so 0
            // to 8 points.
            AddRanchPersonExp2(person, BirthReportsDraw((GetYoungHorseStamina(foal) + GetYoungHorseSpeed(foal)) / 15));
        }
        const uint32_t dam = GetYoungHorseDam(foal);
        // A dam gains 0 to 2 points and stops at 100: 99 with a draw of 2 becomes 100. A foal
        // without a recorded broodmare is passed over.
        if (dam < kBroodmareNone) SetBroodmarePopularity(dam, MinUint(100, GetBroodmarePopularity(dam) + BirthReportsDraw(3)));
    }
    // Comes after the loop, so experience and popularity are given under automatic advance too and
    // only the scene is dropped.
    if (IsAutoAdvanceOn()) return;
    ShowBirthScene(g_YoungHorseIdList, count, person);
}

// The visit profile screens of a ranch, an owner and a trainer, their panels and commands.
#include "honours/visit_profiles.h"

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_speakers.h"
#include "honours/cup_cabinet.h"
#include "info/dialogue.h"
#include "info/owner_panels.h"
#include "info/person_panels.h"
#include "info/window_hooks.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

constexpr uint16_t kVisitScreenId = 240, kVisitPanelId = 240;
constexpr int32_t kLeaveButtonIndex = 12, kCupsButtonIndex = 15;
constexpr int32_t kVisitMusic = 4;
constexpr int32_t kUnavailableShade = 3821;
constexpr uint16_t kBestHorseWhite = 0x7FFF, kBestHorseInk = 0x0421;
// The event categories of the three visits.
constexpr int kTrainerVisitCategory = 7, kRanchVisitCategory = 8, kOwnerVisitCategory = 9;
// The ranch suffix kinds: 1 and 2 farms, 3 and 4 studs.
constexpr uint32_t kFirstStudSuffix = 3, kLastStudSuffix = 4;

// The lists' sizes with their end entry.
constexpr uint32_t kStallionListSize = 451, kBroodmareListSize = 2311, kYoungHorseListSize = 2401;
constexpr uint32_t kRacehorseListSize = 10001;

// The find queries' flag words: ranches of areas 0-6, and the detailed racehorse ids 0-2899.
constexpr uint32_t kKeptInAreas = 0x80000000u, kDetailedRacehorses = 0xB0000000u;

// The information windows' flag words of the browses.
constexpr uint32_t kStallionView = 31, kBroodmareView = 319, kYoungHorseView = 1727, kOwnerHorseView = 91;
constexpr uint32_t kPlayerHorseView = 0xBFFF, kOwnerYoungHorseView = 1095;

// An entry holds the command, the animation frames up to kFrameListEnd, and the hover picture. The
// first frame is repeated as the last, so the animation ends on the picture it began with. That
// first frame also stands for the button when the panel is unavailable.
const VisitButtonLook kBreederLooks[3] = {
    {256, {3778, 3516, 3517, 3518, 3519, 3520, 3521, 3522, 3523, 3524, 3525, 3778, kFrameListEnd}, 3788},
    {257, {3779, 3526, 3527, 3528, 3529, 3530, 3531, 3532, 3533, 3534, 3535, 3779, kFrameListEnd}, 3789},
    {258, {3754, 3606, 3607, 3608, 3609, 3610, 3611, 3612, 3613, 3614, 3615, 3754, kFrameListEnd}, 3797},
};
const VisitButtonLook kOwnerLooks[2] = {
    {256, {3753, 3596, 3597, 3598, 3599, 3600, 3601, 3602, 3603, 3604, 3605, 3753, kFrameListEnd}, 3796},
    {257, {3754, 3606, 3607, 3608, 3609, 3610, 3611, 3612, 3613, 3614, 3615, 3754, kFrameListEnd}, 3797},
};
const VisitButtonLook kTrainerLooks[2] = {
    {256, {3772, 3726, 3727, 3728, 3729, 3730, 3731, 3732, 3733, 3734, 3735, 3772, kFrameListEnd}, 3798},
    {257, {3773, 3736, 3737, 3738, 3739, 3740, 3741, 3742, 3743, 3744, 3745, 3773, kFrameListEnd}, 3799},
};
// The rows are 39 pixels apart and a button is 48 high, so neighbouring button areas share 9 rows.
// Three buttons end at 91 + 48 = 139, inside the breeder panel's 152. Two end at 100, inside the
// 114 of the other panels.
constexpr int32_t kButtonRows[3] = {13, 52, 91};

// An id list from a sub-heap, given back when it goes out of scope.
class VisitList : public SubHeapBuffer {
public:
    // The size is given in entries, and an id takes two bytes. The block can be missing when the
    // heap is full, so users test get() before they write to it.
    VisitList(SubHeap& heap, uint32_t entries) : SubHeapBuffer(heap, entries * 2) {}
    uint16_t* get() const { return As<uint16_t>(); }
};

// Larger keys first, read as signed: a horse past its best has a key of 0 or below.
int LargerSignedFirst(int, uint32_t left, uint32_t right) {
    return static_cast<int32_t>(left) < static_cast<int32_t>(right) ? 1 : 0;
}

// One kind of the best-horse panels: its picture, list, none id, key and name.
struct BestHorseRow {
    int32_t picture;
    uint32_t listSize;
    uint32_t none;
    uint32_t (*find)(uint16_t* out, uint32_t person);
    int32_t (*key)(uint32_t horse);
    const char* (*name)(uint32_t horse);
    bool sizedName;
};

// Earnings are weighted by the years left before age 9. A horse of 4 with 1000 earned gets 5 *
// 1000 = 5000, one of 9 gets 0, and one of 10 gets -1000, so past 9 a higher earner ranks lower.
int32_t RacingKey(uint32_t horse) {
    // The product is made in 64 bits and then limited to the 32-bit range. An age of 2 with
    // 400,000,000 earned gives 2,800,000,000, which would turn negative if it were merely cut to
    // 32 bits and would drop the horse to the end. Keys held at the limit compare as equal.
    const int64_t key = (9 - static_cast<int64_t>(GetHorseAge(horse))) * static_cast<int64_t>(GetHorseTotalEarnings(horse));
    return static_cast<int32_t>(key > INT32_MAX ? INT32_MAX : key < INT32_MIN ? INT32_MIN : key);
}

// The kind is used directly as the index, so the rows must keep the order of BestHorseKind: ranch
// stallions, ranch broodmares, owner's racehorses, trainer's racehorses. The table is static, so
// the returned reference stays valid after the call.
const BestHorseRow& RowOf(BestHorseKind kind) {
    static const BestHorseRow kRows[4] = {
        {1697, kStallionListSize, kStallionNone,
         [](uint16_t* o, uint32_t r) { return FindStallionsOfRanchNoFilter(kKeptInAreas, o, r); },
         [](uint32_t s) {
             // Stallions are ranked by the sum of two earnings figures, not by either one alone.
             return static_cast<int32_t>(GetStallionRankingEarnings(s) + GetStallionEarningsMain(s));
         },
         [](uint32_t s) { return GetStallionName(s); }, true},
        {1698, kBroodmareListSize, kBroodmareNone,
         [](uint16_t* o, uint32_t r) { return FindBroodmaresOfRanchNoFilter(kKeptInAreas, o, r); },
         [](uint32_t m) { return static_cast<int32_t>(GetBroodmareValueCode(m)); },
         [](uint32_t m) { return GetBroodmareName(m); }, true},
        {1700, kRacehorseListSize, kRacehorseCount,
         [](uint16_t* o, uint32_t owner) { return FindRacehorsesOfOwnerNoFilter(kDetailedRacehorses, o, owner); },
         RacingKey, [](uint32_t h) { return GetHorseName(h, 0); }, false},
        {1699, kRacehorseListSize, kRacehorseCount,
         [](uint16_t* o, uint32_t t) { return FindRacehorsesOfTrainerNoFilter(kDetailedRacehorses, o, t); },
         RacingKey, [](uint32_t h) { return GetHorseName(h, 0); }, false},
    };
    return kRows[static_cast<int>(kind)];
}

void SayOfPerson(uint32_t speaker, uint32_t message) { GetDialogue().Say(speaker, message); }

}  // namespace

// ---- The best horses --------------------------------------------------------------------------------------

bool FindBestTwoHorses(BestHorseKind kind, uint32_t person, uint16_t (&best)[2]) {
    const BestHorseRow& row = RowOf(kind);
    // Set before anything can fail, so both places are valid to read on every return.
    best[0] = best[1] = static_cast<uint16_t>(row.none);
    VisitList list(g_WorkHeap, row.listSize);
    if (!list.get()) return false;
    uint16_t* ids = list.get();
    const uint32_t count = row.find(ids, person);
    // A single horse needs no ranking, so the key block is taken only from two horses up.
    if (count >= 2) {
        SubHeapBuffer keyBlock(g_ListHeap, count * 4);
        int32_t* keys = keyBlock.As<int32_t>();
        if (!keys) return false;
        for (uint32_t i = 0; i < count; ++i) keys[i] = row.key(ids[i]);
        // The ids are moved along with their keys, which leaves the best horses at the front of
        // the list.
        MergeSortArrays<int32_t, uint16_t, int32_t>(keys, ids, nullptr, static_cast<int32_t>(count), 0,
                                                    LargerSignedFirst, 0);
    }
    for (uint32_t i = 0; i < 2 && i < count; ++i) best[i] = ids[i];
    return true;
}

RankedHorseListPanel::RankedHorseListPanel(BestHorseKind horseKind, uint32_t id, int32_t y) : kind(horseKind), person(id), row(y) {
    // The panel drops in from just above the screen: -72 is its own height. The way to y is cut
    // into four steps, so y = 8 moves 80 / 4 = 20 pixels at a time and y = 88 moves 160 / 4 = 40.
    // The division drops any remainder, so a y that is a multiple of 4 divides evenly.
    DialogPositions p;
    p.hiddenA = Point{500, y};
    p.shown = Point{500, y};
    p.hiddenB = Point{500, -72};
    p.stepA = p.stepB = (y + 72) / 4;
    DialogWindow::Create(kVisitPanelId, 0x8080, 500, -72, 288, 72, p, 0);
}

void RankedHorseListPanel::Paint() {
    ScopedUpdateHold hold;
    const BestHorseRow& r = RowOf(kind);
    DrawPicture(g_PackPictureCache, r.picture, 0, 0, kRasterCopy, *this, 1);
    uint16_t best[2];
    // The two horses are looked up again at each paint, so the names follow the current lists. The
    // result can be ignored because a failed search leaves both places at the none id.
    FindBestTwoHorses(kind, person, best);
    for (int32_t i = 0; i < 2; ++i) {
        // The places are filled in order, so when the first is empty the second is too.
        if (best[i] >= r.none) break;
        const int32_t y = i == 0 ? 16 : 40;
        if (r.sizedName)
            DrawEdgedTextSized(*this, 124, y, r.name(best[i]), 18, kBestHorseWhite, kBestHorseInk);
        else
            DrawEdgedShadowText(*this, 124, y, r.name(best[i]), kBestHorseWhite, kBestHorseInk);
    }
}

// ---- The summary panel ------------------------------------------------------------------------------------

VisitSummaryPanel::VisitSummaryPanel(int32_t y, int32_t h, int32_t platePicture, const VisitButtonLook* buttonLooks,
                                     int32_t n, bool buttonsAvailable)
    : looks(buttonLooks), count(n < 3 ? n : 3), plate(platePicture), available(buttonsAvailable) {
    // The panel waits at x 800, just past the right edge, and comes in by its width of 120 in four
    // steps of 30.
    DialogPositions p;
    p.hiddenA = p.shown = Point{680, y};
    p.hiddenB = Point{800, y};
    p.stepA = p.stepB = 30;
    DialogWindow::Create(kVisitPanelId, 0x8080, 800, y, 120, h, p, 0);
    // An unavailable panel gets no button objects, so there is nothing to press; Paint draws
    // pictures in their places instead.
    if (!available) return;
    // `count` was cut to 3 in the initializer list, which keeps this loop inside kButtonRows.
    for (int32_t i = 0; i < count; ++i) {
        const VisitButtonLook& l = looks[i];
        buttons[i] = new SpriteButton(l.command, Rect{18, kButtonRows[i], 88, 48}, Rect{0, 0, 88, 48}, 0xFFFF, 1,
                                      l.frames, l.hover, kButtonHoverByImage);
        AddChild(buttons[i]);
    }
}

VisitSummaryPanel::~VisitSummaryPanel() { Close(); }

// ProfileScreen::Release calls this before it deletes the panel, and the destructor calls it
// again, so a second call has to be harmless.
void VisitSummaryPanel::Close() {
    ReleasePanelButtons(*this, buttons);
}

// This only plays the pressed button's animation. The command itself is carried out by the screen,
// through ProfileScreen::OnNotify and RunCommand. Places without a button are null and are
// skipped.
void VisitSummaryPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    for (SpriteButton* b : buttons)
        if (b && event.code == b->id) b->PlayButtonAnimation();
}

void VisitSummaryPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, plate, 0, 0, kRasterCopyNonZero, *this, 1);
    if (!available) {
        // The resting frame goes down first and the shade over it, at the same rows the live
        // buttons would take.
        for (int32_t i = 0; i < count; ++i) {
            DrawPicture(g_PackPictureCache, looks[i].frames[0], 18, kButtonRows[i], kRasterCopyNonZero, *this, 1);
            DrawPicture(g_PackPictureCache, kUnavailableShade, 18, kButtonRows[i], kRasterCopyNonZero, *this, 1);
        }
    }
    // Has to follow the drawing above, so that the backgrounds saved for the buttons contain the
    // plate.
    SaveButtonBackgrounds(*this);
}

// ---- The shared screen ------------------------------------------------------------------------------------

ProfileScreen::~ProfileScreen() {
    if (IsShown()) Hide();
    Release();
}

// Puts the screen together through the virtual Make functions. This cannot move into the base
// constructor, where calls would not reach the derived screen's versions. Building again while
// shown is refused, since it would overwrite the pointers to the living children.
void ProfileScreen::Build(uint32_t id) {
    if (IsShown()) return;
    // Stored before the Make functions run; Paint and RunCommand read the visited id from here.
    shownId = id;
    Widget::Create(g_MainWindowId, kVisitScreenId, 0xB000, 0, 0, 800, 600, 0);
    name = MakeName(id);
    AddChild(name);
    summary = MakeSummary();
    AddChild(summary);
    leave = new ScreenButton(kLeaveButtonIndex, 714, 1);
    AddChild(leave);
    // The derived screen adds these children itself, unlike the name and the summary, which are
    // added here.
    MakeFurther(id);
    // Comes last, so that every child is already in place when the screen slides in.
    ShowWindowSliding(*this, 1);
}

void ProfileScreen::Hide() {
    // The children are released only when HideSlidingOnce returns 0. In the other case they stay
    // until the destructor's own Release.
    if (!HideSlidingOnce(*this, sliding_)) Release();
}

namespace {

// Takes a child out of the screen, releases its display region and deletes it.
template <typename T>
void DeleteScreenChild(Widget& screen, T*& child) {
    if (!child) return;
    // A child that was made but never added, or was already taken out, has another owner and must
    // not be removed from this screen.
    if (child->owner == &screen) screen.RemoveChild(child);
    g_Display.ReleaseRegion(&child->region);
    child->Delete(1);
    child = nullptr;
}

}  // namespace

// Safe to repeat, and it copes with a screen that has no `first` or `second`, because a null child
// is skipped.
void ProfileScreen::Release() {
    DeleteScreenChild(*this, name);
    // The summary panel's buttons go before the panel.
    if (summary) summary->Close();
    DeleteScreenChild(*this, summary);
    DeleteScreenChild(*this, leave);
    DeleteScreenChild(*this, first);
    DeleteScreenChild(*this, second);
}

// The wait lets go of the click that asked to leave before the secretary speaks. The modal result
// is set after the message, so the farewell is spoken while the screen is still up.
void ProfileScreen::Leave() {
    WaitForRelease(g_MainWindowId);
    GetDialogue().Say(CurrentSecretarySpeaker(), LeaveMessage());
    g_ModalResult = 0;
}

// Any left-button code other than the leave command goes to the derived screen, whose switch
// ignores codes it does not know.
void ProfileScreen::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kProfileLeaveCommand)
        Leave();
    else
        RunCommand(event.code);
}

// A right click leaves the visit in the same way as the leave button.
int ProfileScreen::OnRightButton(InputEvent&) {
    Leave();
    return 1;
}

// The call to `browse` returns only when browsing is over, so the caller's id list has to live
// just until this function returns. The two slides must stay paired, or the panels would remain
// off the screen.
void ProfileScreen::WithPanelsAway(void (*browse)(uint32_t, uint16_t*, uint32_t), uint32_t count, uint16_t* ids,
                                   uint32_t flags) {
    SlideOutPanels(*this, 1, 1);
    browse(count, ids, flags);
    SlideInPanels(*this, 1, 1);
}

namespace {

// The visit's six steps around the screen of `Screen`.
template <class Screen>
void RunVisit(int category, uint32_t id) {
    // The visited person is set before the screen is built and before the visit events run.
    g_WindowHooks.setVisitedPerson(category, id);
    // The earlier music number is kept so that it can be put back at the end of the visit.
    const int previous = PlayMusic(kVisitMusic);
    Screen screen;
    screen.Build(id);
    // Set once for the whole visit, ahead of the events. TrainerProfileScreen::RunCommand relies
    // on it, whereas the breeder and owner screens set their person at each command.
    if (category == kTrainerVisitCategory) SetMsgTrainer(static_cast<uint16_t>(id), 0);
    g_WindowHooks.runVisitEvents(category);
    RunModal(g_MainWindowId);
    screen.Hide();
    // A negative number is not a track to return to, so nothing is started in that case.
    if (previous >= 0) PlayMusic(previous);
}

// A browse over a list from the work heap; an empty list lets `speaker` say `emptyMessage`.
template <typename Find>
void BrowseOrSay(ProfileScreen& screen, uint32_t entries, Find find,
                 void (*browse)(uint32_t, uint16_t*, uint32_t), uint32_t flags, uint32_t speaker,
                 uint32_t emptyMessage) {
    // The list belongs to this call and is given back when it returns, after the browse. `entries`
    // must leave room for the largest result and its end entry.
    VisitList list(g_WorkHeap, entries);
    // Without memory the command quietly does nothing; the empty message is kept for a search that
    // really found no horse.
    if (!list.get()) return;
    const uint32_t count = find(list.get());
    if (count == 0) {
        SayOfPerson(speaker, emptyMessage);
        return;
    }
    screen.WithPanelsAway(browse, count, list.get(), flags);
}

}  // namespace

// ---- The breeder ------------------------------------------------------------------------------------------

void RunBreederProfile(uint32_t ranch) {
    // An id outside the table is ignored before music, screen or visited person are touched.
    if (ranch >= kRanchCount) return;
    RunVisit<BreederProfileScreen>(kRanchVisitCategory, ranch);
}

void BreederProfileScreen::Paint() {
    ScopedUpdateHold hold;
    Clear();
    g_WindowHooks.drawRanchView(*this, shownId);
}

InfoPanel* BreederProfileScreen::MakeName(uint32_t id) { return new RanchNamePanel(id); }

VisitSummaryPanel* BreederProfileScreen::MakeSummary() {
    return new BreederSummaryPanel();
}

// The first year's visits show the buttons only from February's second week on.
BreederSummaryPanel::BreederSummaryPanel() : VisitSummaryPanel(343, 152, 1723, kBreederLooks, 3, IsDateReached(1, 0)) {}

// Chooses the panels by the ranch's suffix. A stud (3 or 4) shows its stallions alone. Any other
// suffix but 0 shows the mares, and the stallions above them if it has some. Suffix 0 shows
// neither.
void BreederProfileScreen::MakeFurther(uint32_t id) {
    const uint32_t suffix = GetRanchSuffix(id);
    if (suffix >= kFirstStudSuffix && suffix <= kLastStudSuffix) {
        first = new FarmStallionListPanel(id, 8);
    } else if (suffix != 0) {
        // With a null list the search is used for its count alone.
        if (FindStallionsOfRanchNoFilter(kKeptInAreas, nullptr, id) != 0) {
            first = new FarmStallionListPanel(id, 8);
            second = new FarmMareListPanel(id, 88);
        } else {
            // Without stallions the mares take the upper row at 8, which would otherwise stand
            // empty.
            second = new FarmMareListPanel(id, 8);
        }
    }
    // Either pointer may still be null here, depending on the branch taken above.
    if (first) AddChild(first);
    if (second) AddChild(second);
}

void BreederProfileScreen::RunCommand(uint32_t code) {
    // While the buttons are held back, their commands are refused here as well.
    if (!summary || !summary->available) return;
    const uint32_t ranch = shownId;
    const uint32_t person = GetRanchPerson(ranch);
    // The ranch person goes into the message context first, because BrowseOrSay may let that
    // person speak the empty message.
    SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    const uint32_t speaker = RanchPersonSpeaker(person);
    switch (code) {
    case kProfileFirstCommand:
        BrowseOrSay(*this, kStallionListSize,
                    [ranch](uint16_t* o) { return FindStallionsOfRanchNoFilter(kKeptInAreas, o, ranch); },
                    g_WindowHooks.browseStallionsFromList, kStallionView, speaker, kNoStallionsMessage);
        break;
    case kProfileSecondCommand:
        BrowseOrSay(*this, kBroodmareListSize,
                    [ranch](uint16_t* o) { return FindBroodmaresOfRanchNoFilter(kKeptInAreas, o, ranch); },
                    g_WindowHooks.browseBroodmaresFromList, kBroodmareView, speaker, kNoBroodmaresMessage);
        break;
    case kProfileThirdCommand:
        BrowseOrSay(*this, kYoungHorseListSize,
                    [ranch](uint16_t* o) { return FindYoungHorsesOfRanchNoFilter(kKeptInAreas, o, ranch); },
                    g_WindowHooks.browseYoungHorsesFromList, kYoungHorseView, speaker, kNoYoungHorsesMessage);
        break;
    default: break;
    }
}

// ---- The owner --------------------------------------------------------------------------------------------

void RunOwnerProfile(uint32_t owner) {
    if (owner >= kOwnerCount) return;
    RunVisit<OwnerProfileScreen>(kOwnerVisitCategory, owner);
}

void OwnerProfileScreen::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], 32, 0, 0, kRasterCopy, *this);
}

InfoPanel* OwnerProfileScreen::MakeName(uint32_t id) { return new OwnerNamePanel(id); }

VisitSummaryPanel* OwnerProfileScreen::MakeSummary() {
    return new OwnerSummaryPanel();
}

OwnerSummaryPanel::OwnerSummaryPanel() : VisitSummaryPanel(382, 114, 1722, kOwnerLooks, 2, true) {}

void OwnerProfileScreen::MakeFurther(uint32_t id) {
    ScreenButton* cups = new ScreenButton(kCupsButtonIndex, 638, 1);
    // The cups button is kept in `first` so that Release deletes it along with the other children.
    first = cups;
    AddChild(cups);
    second = new OwnerHorseListPanel(id);
    AddChild(second);
}

namespace {

// The owner's young horses in a list; each pick opens its window, and a purchase ends the loop.
void PickOwnersYoungHorses(uint16_t* ids, uint32_t count) {
    Dialogue& d = GetDialogue();
    PickRequest pick(ListKind::YoungHorse, PickMode::Show, ids);
    pick.options.flags = kPickerBack;
    // With one mark at most, the first marked row is the whole choice.
    pick.options.maxMarks = 1;
    for (;;) {
        // A cancelled pick becomes -1, so the one range test below covers cancelling and a missing
        // mark alike.
        const int32_t row = d.Pick(pick) > 0 ? d.FirstMarked(static_cast<int32_t>(count)) : -1;
        if (row < 0 || row >= static_cast<int32_t>(count)) return;
        // The window gets the address of this copy, made anew for each pick, so `row` stays as it
        // was chosen.
        int32_t position = row;
        InfoRequest info;
        info.kind = InfoWindow::YoungHorse;
        info.ids = ids;
        info.count = static_cast<int32_t>(count);
        info.position = &position;
        info.flags = kOwnerYoungHorseView;
        if (d.Browse(info) == kInfoClosed) return;
        // Set after the first round, so later rounds reopen the picker instead of starting it
        // fresh.
        pick.options.flags |= kPickerReopen;
    }
}

}  // namespace

void OwnerProfileScreen::RunCommand(uint32_t code) {
    const uint32_t owner = shownId;
    const uint32_t speaker = OwnerSpeaker(owner);
    switch (code) {
    case kProfileCupsCommand: ShowOwnerCups(owner); break;
    case kProfileFirstCommand:
        SetMsgOwner(static_cast<uint16_t>(owner), 0);
        // The flag word is 0 here, while the best-horse panel searches with kDetailedRacehorses.
        // The list can therefore hold horses the panel never ranks.
        BrowseOrSay(*this, kRacehorseListSize,
                    [owner](uint16_t* o) { return FindRacehorsesOfOwnerNoFilter(0, o, owner); },
                    g_WindowHooks.browseRacehorsesFromList, kOwnerHorseView, speaker, kOwnerNoRacehorsesMessage);
        break;
    case kProfileSecondCommand:
        SetMsgOwner(static_cast<uint16_t>(owner), 0);
        // The lambda captures nothing, so it can be passed as a plain function pointer. It drops
        // the flag word, which is why 0 is given; the picker loop sets its own window flags.
        BrowseOrSay(*this, kYoungHorseListSize,
                    [owner](uint16_t* o) { return FindYoungHorsesOfOwnerNoFilter(kKeptInAreas, o, owner); },
                    [](uint32_t count, uint16_t* ids, uint32_t) { PickOwnersYoungHorses(ids, count); }, 0, speaker,
                    kOwnerNoYoungHorsesMessage);
        break;
    default: break;
    }
}

// Adds up the wins of the visited owner and of the player over big races 0-20, lets the owner
// comment on them, and then opens the cabinet.
void ShowOwnerCups(uint32_t owner) {
    constexpr uint32_t kBigRaces = 21;
    int32_t ownerWins = 0, playerWins = 0;
    for (uint32_t race = 0; race < kBigRaces; ++race) {
        ownerWins += static_cast<int32_t>(GetOwnerBigRaceWins(owner, race));
        playerWins += static_cast<int32_t>(GetOwnerBigRaceWins(kPlayerOwner, race));
    }
    SetMsgOwner(static_cast<uint16_t>(owner), 0);
    // Register 0 takes the owner's total and register 1 the player's. Both must be set before the
    // message is spoken, and swapping them would swap the two totals.
    SetMsgRegister(ownerWins, 0);
    SetMsgRegister(playerWins, 1);
    SayOfPerson(OwnerSpeaker(owner), kOwnerCupsMessage);
    RunCupCabinet(static_cast<uint16_t>(owner));
}

// ---- The trainer ------------------------------------------------------------------------------------------

void RunTrainerProfile(uint32_t trainer) {
    if (trainer >= kTrainerCount) return;
    RunVisit<TrainerProfileScreen>(kTrainerVisitCategory, trainer);
}

void TrainerProfileScreen::Paint() {
    ScopedUpdateHold hold;
    Clear();
    // The id is tested first, so an id outside the table never reaches the location lookup and
    // gets scene 27. Location 0 gets scene 26, and any other location 27.
    const int32_t key = shownId < kTrainerCount && GetTrainerStableLocation(shownId) == 0 ? 26 : 27;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], key, 0, 0, kRasterCopy, *this);
}

InfoPanel* TrainerProfileScreen::MakeName(uint32_t id) { return new TrainerNamePanel(id); }

VisitSummaryPanel* TrainerProfileScreen::MakeSummary() {
    return new TrainerSummaryPanel();
}

TrainerSummaryPanel::TrainerSummaryPanel() : VisitSummaryPanel(382, 114, 1722, kTrainerLooks, 2, true) {}

void TrainerProfileScreen::MakeFurther(uint32_t id) {
    // This screen has a single further panel; `second` is not used, and Release skips it.
    first = new TrainerHorseListPanel(id);
    AddChild(first);
}

void TrainerProfileScreen::RunCommand(uint32_t code) {
    const uint32_t trainer = shownId;
    // The secretary, not the trainer, speaks the empty messages of both commands.
    const uint32_t secretary = CurrentSecretarySpeaker();
    switch (code) {
    case kProfileFirstCommand:
        // This search goes through the player's horses for this trainer, while the second command
        // lists the trainer's racehorses whoever owns them. Both share one window flag word and
        // differ in the message for an empty list.
        BrowseOrSay(*this, kRacehorseListSize,
                    [trainer](uint16_t* o) { return QueryPlayerHorses(0, nullptr, o, trainer); },
                    g_WindowHooks.browseRacehorsesFromList, kPlayerHorseView, secretary,
                    kTrainerNoPlayerHorsesMessage);
        break;
    case kProfileSecondCommand:
        BrowseOrSay(*this, kRacehorseListSize,
                    [trainer](uint16_t* o) { return FindRacehorsesOfTrainerNoFilter(0, o, trainer); },
                    g_WindowHooks.browseRacehorsesFromList, kPlayerHorseView, secretary,
                    kTrainerNoRacehorsesMessage);
        break;
    default: break;
    }
}

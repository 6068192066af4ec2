// The player's race-entry screen: its rows, highlight, commands and talks, the admission state
// and weight of a row, and the jockey change with its picker colours.
#include "season/race_entry_screen.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "database/storage/calendar.h"
#include "database/rules/carried_weight.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_windows.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "season/weekly_race_entry.h"

namespace {

// Runs a modal window in which the player enters or withdraws horses, hears talks about them and
// changes jockeys. RaceEntryScreen lays a RaceEntryWindow over the caller's arrays; Run builds it,
// speaks the opening talk, and loops until Close, and the result is the number of rows still
// entered. Clicks flip entered[] and redraw the rows, and admission and weight are worked out
// afresh from the week's requests minus the withdrawn rows. The row functions outside the class
// reach the window through g_EntryScreen, which the constructor sets and the destructor puts back.
// A jockey change is written to the row, the week's work and the horse's plan.
RaceEntryWindow* g_EntryScreen = nullptr;
// Null except during a jockey pick; otherwise it points to one flag for each jockey id, where
// nonzero greys that jockey's row.
const uint32_t* g_UnavailableJockeys = nullptr;
// kJockeyCount means no jockey, so no valid id matches it.
uint32_t g_CurrentRowJockey = kJockeyCount;

constexpr uint16_t kInk = 0x0421;
constexpr uint16_t kGreyInk = 0x5AD6;
constexpr uint16_t kRed = 0x6800;
// The drawing and click code also writes this height as a plain 24, so a new height has to be
// carried there too.
constexpr int32_t kRowHeight = 24;
// In window coordinates, while text and highlights in the list are drawn in panel coordinates: a
// row text at panel y 4 lies at window y 48. The height of 240 holds ten rows of 24.
constexpr Rect kListRect{16, 44, 584, 240};
// The right edge of the last column, 457 + 88. The status picture starts at 548 and so stays
// outside the highlight.
constexpr int32_t kHoverWidth = 545;
constexpr int32_t kTrainerX = 604;
constexpr int32_t kEnterX = 649;
constexpr int32_t kWithdrawX = 708;
constexpr int32_t kEnterMarkX = 652;
constexpr int32_t kWithdrawMarkX = 711;
// Larger than the 38 x 24 click area, because the pressed picture is drawn from 601, 40, which is
// 3 pixels left of and 4 above the first button's area.
constexpr int32_t kButtonSaveW = 44, kButtonSaveH = 32;
// The marker frames a whole choice, so the pixels kept under it are the frame's.
constexpr int32_t kMarkW = 56, kMarkH = 16;
constexpr int32_t kButtonPixels = kButtonSaveW * kButtonSaveH;
constexpr int32_t kMarkPixels = kMarkW * kMarkH;

struct CellColumn {
    int32_t x, w;
};
// Panel coordinates, in the order race, horse, jockey, which OpenCell relies on through cell % 3.
// The gap from 417 to 456 holds the carried weight and belongs to no cell.
constexpr CellColumn kColumns[3] = {{0, 265}, {265, 152}, {457, 88}};

// The event codes after which OnNotify takes over the scroll bar's position.
constexpr uint32_t kScrollCodes[] = {57345, 57346, 57349, 57350, 57352, 57353, 57355, 57356};

// The views of the race and horse windows a row opens.
constexpr uint32_t kRaceWindowOfEntry = 2;
constexpr uint32_t kHorseWindowOfEntry = 91;

// The messages of the screen's talks.
constexpr uint32_t kMessageRunnersOfTheWeek = 9020;
constexpr uint32_t kMessageJockeyNotHad = 9021;
constexpr uint32_t kMessageMayNotStart = 9022;
constexpr uint32_t kMessageHeavyWeight = 9023;
constexpr uint32_t kMessageHeadlineWinnerInGradeOne = 9024;
constexpr uint32_t kMessageHeadlineGradeOne = 9025;
constexpr uint32_t kMessageHeadlineGraded = 9026;
constexpr uint32_t kMessageHeadlineDebut = 9027;
constexpr uint32_t kMessageChangeJockey = 9029;
constexpr uint32_t kMessageBeforeJockeys = 9031;
constexpr uint32_t kMessageJockeyAbroad = 9033;
constexpr uint32_t kMessageJockeyElsewhere = 9035;
constexpr uint32_t kMessageJockeyInSameRace = 9037;
constexpr uint32_t kMessageJockeyBooked = 9039;
constexpr uint32_t kMessageNoChangeAbroad = 9040;
constexpr uint32_t kMessageTrainerOnDebut = 9041;
constexpr uint32_t kMessageTrainerOnGradeOne = 9042;
constexpr uint32_t kMessageTrainerOnRace = 9043;
constexpr uint32_t kMessageTrainerNoStart = 9044;
constexpr uint32_t kMessageTrainerDraw = 9045;
constexpr uint32_t kMessageTrainerHeavyWeight = 9046;
constexpr uint32_t kMessageTrainerEnds = 9047;
constexpr uint32_t kMessageWithdrawn = 9050;

uint16_t NextRace(uint32_t horse) { return static_cast<uint16_t>(GetHorseNextRace(horse)); }
uint16_t NextRaceOf(uint32_t horse) { return GetRaceIndexFromCode(NextRace(horse)); }
// The low byte of a row's request key is the race slot, compared below with GetEntryKeySlot of the
// week's keys.
uint32_t RowSlot(const RaceEntryWindow& w, int32_t row) { return w.requestKeys[row] & 0xFF; }

// The requests of the row's race group in the week's list, without the player's horses whose row
// is withdrawn; ends with 10000. Sized to the group, which may hold hundreds of requests.
void CopyGroupRequests(const RaceEntryWindow& s, int32_t row, std::vector<uint16_t>& horses,
                       std::vector<uint32_t>& keys) {
    horses.clear();
    keys.clear();
    const EntryWork* w = CurrentEntryWork();
    if (w != nullptr) {
        const uint32_t slot = RowSlot(s, row);
        // The scan stops at the first request of another slot, so it relies on the requests of one
        // race standing side by side from groupStarts[row] on.
        for (uint32_t i = s.groupStarts[row]; i < w->count && i < kEntryRequestCapacity; ++i) {
            if (w->horses[i] >= kRacehorseNone || GetEntryKeySlot(w->keys[i]) != slot) break;
            bool withdrawn = false;
            // Looks through the rows of the whole screen, since another of the player's horses in
            // the same race may be the withdrawn one.
            for (int32_t r = 0; r < s.rowCount; ++r) {
                if (s.horses[r] == w->horses[i] && s.entered[r] == 0) withdrawn = true;
            }
            if (withdrawn) continue;
            horses.push_back(w->horses[i]);
            keys.push_back(w->keys[i]);
        }
    }
    // Added even when there is no week's work, so the vectors hold at least one element and the
    // callers' size() - 1 cannot wrap below zero.
    horses.push_back(static_cast<uint16_t>(kRacehorseNone));
    keys.push_back(0);
}

// The number of requests of the row's race group, withdrawn ones included.
uint32_t CountGroupRequests(const RaceEntryWindow& s, int32_t row) {
    // Stops under the same conditions as CopyGroupRequests but copies nothing, so its result is
    // never below the number of requests copied there.
    const EntryWork* w = CurrentEntryWork();
    if (w == nullptr) return 0;
    const uint32_t slot = RowSlot(s, row);
    uint32_t t = 0;
    for (uint32_t i = s.groupStarts[row]; i < w->count && i < kEntryRequestCapacity; ++i, ++t) {
        if (w->horses[i] >= kRacehorseNone || GetEntryKeySlot(w->keys[i]) != slot) break;
    }
    return t;
}

bool IsTrialGated(uint16_t code) { return IsTrialGatedSlotA(code) || IsTrialGatedSlotB(code); }

// Tests the pointer before the row, so the row functions may dereference g_EntryScreen once this
// has passed.
bool ValidRow(int32_t row) { return g_EntryScreen != nullptr && row >= 0 && row < g_EntryScreen->rowCount; }

// The most valuable horse (total earnings, the earlier row at a tie) among the rows that pass.
template <typename Pass>
int32_t RichestRow(const RaceEntryWindow& s, Pass pass) {
    int32_t best = -1;
    uint32_t most = 0;
    for (int32_t r = 0; r < s.rowCount; ++r) {
        if (!pass(r)) continue;
        const uint32_t e = GetHorseTotalEarnings(s.horses[r]);
        // The test for best < 0 lets a horse with no earnings be chosen, and the strict comparison
        // keeps the earlier row at a tie. The result stays -1 if no row passes.
        if (best < 0 || e > most) {
            best = r;
            most = e;
        }
    }
    return best;
}

}  // namespace

// ---- Row helpers ------------------------------------------------------------------------------------------

uint32_t GetEntryAdmissionState(int32_t row) {
    // Decides whether the horse surely runs, goes into a draw or stays out, by filling the places
    // left in the field block by block. A bad row or a race index out of range counts as out.
    if (!ValidRow(row)) return kEntryOut;
    const RaceEntryWindow& s = *g_EntryScreen;
    const uint32_t horse = s.horses[row];
    const uint16_t code = StripCodeAge(NextRace(horse));
    const uint32_t race = NextRaceOf(horse);
    if (race >= kRaceCount) return kEntryOut;
    const uint32_t slot = RowSlot(s, row);
    const uint32_t size = std::min(GetRaceFieldSize(race), kEntryPlaces);
    // These places are taken before the week's requests are considered; the block walk below
    // starts counting from them.
    const uint32_t m = GetEntryList(slot, nullptr, nullptr);
    const bool gated = IsTrialGated(code);
    const bool regional = IsRegionalRaceCode(code) != 0;
    // A shortcut without copying: if the field holds even the withdrawn requests, it holds the
    // rest. With 16 places, 10 taken and 6 requests, 16 <= 16 and the horse starts. Trial-gated
    // and regional races must go through the entry rules even when there is room.
    if (m + CountGroupRequests(s, row) <= size && !gated && !regional) return kEntryStarts;

    std::vector<uint16_t> horses;
    std::vector<uint32_t> keys;
    CopyGroupRequests(s, row, horses, keys);
    const uint32_t n = static_cast<uint32_t>(horses.size()) - 1;
    // The same test again without the withdrawn horses, so withdrawing one row can turn another of
    // the same race into a starter.
    if (m + n <= size && !gated && !regional) return kEntryStarts;
    // The rules work on the copies made above. The walk below needs horses and keys to match by
    // index afterwards, with requests of equal standing next to each other.
    ApplyRaceEntryRules(slot, code, horses.data(), keys.data());

    // Blocks of equal standing fill the field in order; a block that does not fit is drawn.
    uint32_t runners = m;
    // With 16 places and 14 taken, a first block of one makes 15. If the horse is in the next
    // block of two, 15 + 2 exceeds 16 and it is drawn; a horse in a block after that is out.
    uint32_t j = 0;
    while (true) {
        if (runners >= size || j >= n) return kEntryOut;
        const uint32_t standing = GetEntryKeyStanding(keys[j]);
        // A standing of 0 gets no place, and the walk ends there, so requests listed after it are
        // out as well.
        if (standing == 0) return kEntryOut;
        uint32_t end = j;
        bool mine = false;
        while (end < n && GetEntryKeyStanding(keys[end]) == standing) {
            if (horses[end] == horse) mine = true;
            ++end;
        }
        const uint32_t members = end - j;
        if (mine) return runners + members <= size ? kEntryStarts : kEntryDrawn;
        // An earlier block that does not fit uses up the remaining places in its draw, leaving
        // nothing for the horses behind it.
        if (runners + members > size) return kEntryOut;
        runners += members;
        j = end;
    }
}

uint32_t GetEntryCarriedWeight(int32_t row) {
    if (!ValidRow(row)) return 0;
    const RaceEntryWindow& s = *g_EntryScreen;
    std::vector<uint16_t> horses;
    std::vector<uint32_t> keys;
    CopyGroupRequests(s, row, horses, keys);
    // The other requests still in the race are passed along, so the weight is computed anew after
    // a withdrawal. The count leaves out the closing entry, and the race code goes in unstripped,
    // unlike in GetEntryAdmissionState.
    return ComputeCarriedWeight(RowSlot(s, row), NextRace(s.horses[row]), s.horses[row], horses.data(),
                                static_cast<uint32_t>(horses.size()) - 1);
}

// The limits are inclusive: 58 kg is heavy for sex 1, while the others become heavy only at 60 kg.
bool IsCarriedWeightHeavy(uint32_t sex, uint32_t kg) { return kg >= (sex == 1 ? 58u : 60u); }

bool IsEntryOverweight(int32_t row) {
    if (!ValidRow(row)) return false;
    return IsCarriedWeightHeavy(GetHorseSex(g_EntryScreen->horses[row]), GetEntryCarriedWeight(row));
}

uint32_t EntryHeadlineKey(uint32_t race) {
    // The grade fills the part above 16 bits, so it outweighs the list position; within a grade an
    // earlier position gives a higher key. Grade 9 at position 3 gives 9 * 65536 + 660 = 590484,
    // grade 8 at position 0 only 524951. Positions from 663 on add nothing.
    const uint32_t listed = std::min<uint32_t>(FindGradedRaceListIndex(race), 663);
    return GetRaceGrade(race) * 65536 + (663 - listed);
}

// ---- Jockey rows ------------------------------------------------------------------------------------------

uint16_t GetEntryRowColour(uint16_t mark, uint32_t jockey) {
    // The first test that holds sets the colour: the picker's own mark, then unavailable, then the
    // row's present jockey. A present jockey who is also unavailable is therefore grey; 23254 is
    // the same value as kGreyInk.
    if (mark != 0) return 18499;
    if (g_UnavailableJockeys != nullptr && jockey < kJockeyCount && g_UnavailableJockeys[jockey] != 0) return 23254;
    if (jockey == g_CurrentRowJockey) return 27366;
    return kTextInk;
}

void SetEntryJockeyMarks(const uint32_t* unavailable, uint32_t currentJockey) {
    // Only the pointer is kept. The caller must hold the array until it calls again with nullptr
    // and kJockeyCount.
    g_UnavailableJockeys = unavailable;
    g_CurrentRowJockey = currentJockey;
}

// ---- The screen -------------------------------------------------------------------------------------------

RaceEntryWindow::RaceEntryWindow(int32_t rows, const uint16_t* rowHorses, uint32_t* rowEntered,
                                 const uint32_t* keys, const uint32_t* starts)
    : rowCount(std::clamp(rows, 0, kEntryRowsMax)),
      horses(rowHorses),
      entered(rowEntered),
      requestKeys(keys),
      groupStarts(starts),
      previous_(g_EntryScreen) {
    // The caller's arrays are borrowed, not copied, and must outlive the window. previous_ takes
    // the old g_EntryScreen in the initialiser list, before the last line here replaces it.
    const EntryWork* w = CurrentEntryWork();
    for (int32_t r = 0; r < rowCount; ++r) {
        // Overwrites what the caller had in entered[], so each shown row begins as entered.
        entered[r] = 1;
        // kJockeyCount stands for no jockey and remains if there is no week's work or the horse
        // index is out of range.
        rowJockeys[r] = static_cast<uint16_t>(kJockeyCount);
        if (w != nullptr && horses[r] < kRacehorseCount) rowJockeys[r] = w->assignedJockey[horses[r]];
    }
    g_EntryScreen = this;
}

RaceEntryWindow::~RaceEntryWindow() {
    // Hide has normally released the parts already; this second call then finds null pointers and
    // does nothing.
    Release();
    g_EntryScreen = previous_;
}

void RaceEntryWindow::Release() {
    // Each part is taken out of the window's children before it is destroyed, so the window keeps
    // no pointer to a dead child. Widgets go through their own Delete, other parts through plain
    // delete.
    auto drop = [this](HitRegion* part) {
        if (part == nullptr) return;
        RemoveChild(part);
        if (Widget* w = part->AsWidget()) {
            w->Delete(1);
        } else {
            delete part;
        }
    };
    drop(closeButton_);
    drop(listPanel_);
    drop(scrollBar_);
    // Clearing the pointers is what lets Release run twice, and the other methods test them before
    // use.
    closeButton_ = nullptr;
    listPanel_ = nullptr;
    scrollBar_ = nullptr;
    savedButtons_.reset();
    savedMarkers_.reset();
    savedHover_.reset();
    hoverSaved_ = false;
}

int32_t RaceEntryWindow::VisibleRows() const { return std::min(rowCount - topRow, kEntryVisibleRows); }

int32_t RaceEntryWindow::CountEntered() const {
    int32_t n = 0;
    for (int32_t r = 0; r < rowCount; ++r) n += entered[r] != 0 ? 1 : 0;
    return n;
}

// Create comes first because the list panel is made with screenId. The parts built here belong to
// the window until Release.
void RaceEntryWindow::Build() {
    topRow = 0;
    hoverCell = kNoEntryCell;
    Create(g_MainWindowId, 3840, 0xA080, 0, 116, 800, 324, 240);
    listPanel_ = new Widget(screenId, 4080, 0xA080, kListRect.x, kListRect.y, kListRect.w, kListRect.h, 241);
    AddChild(listPanel_);
    // A failed allocation leaves a null buffer; the drawing code checks for that and skips the
    // saving and restoring.
    savedButtons_.reset(new (std::nothrow) uint16_t[kEntryVisibleRows * kButtonPixels]);
    savedMarkers_.reset(new (std::nothrow) uint16_t[kEntryVisibleRows * 2 * kMarkPixels]);
    // Sized for column 0, the widest, because the one buffer serves whichever column is
    // highlighted. A wider column would need a larger buffer.
    savedHover_.reset(new (std::nothrow) uint16_t[kColumns[0].w * kRowHeight]);
    closeButton_ = new PictureButton(kEntryCloseCommand, Rect{712, 288, 56, 24}, 1068, 1072, 0xFFFF);
    AddChild(closeButton_);
    // With fewer rows there is no bar and scrollBar_ stays null, which OnNotify, OnWheel and
    // ScrollTo test.
    if (rowCount > kEntryVisibleRows) {
        scrollBar_ = new VScrollBar();
        AddChild(scrollBar_);
        scrollBar_->Place(Rect{769, 16, 16, 268});
        scrollBar_->SetRange(0, static_cast<uint32_t>(rowCount), kEntryVisibleRows, 0);
        scrollBar_->SetStyles(3, 3, 3);
    }
}

int32_t RaceEntryWindow::Run() {
    // No window is built here. The constructor has marked the rows as entered, so rowCount equals
    // what CountEntered would return.
    if (IsAutoAdvanceOn()) return rowCount;
    Build();
    Widget::Show();
    OpeningTalk();
    RunModal(g_MainWindowId);
    Hide();
    // Still valid after Hide has released the parts, since the count reads only the caller's
    // entered[].
    return CountEntered();
}

void RaceEntryWindow::Hide() {
    // The window is going away, so the pixels under the highlight are not put back. The panel's
    // region must be released before Release destroys the panel.
    DropHover(false);
    Widget::Hide();
    if (listPanel_ != nullptr) g_Display.ReleaseRegion(&listPanel_->region);
    Release();
}

void RaceEntryWindow::Close() {
    // The result is set before the flag that ends the modal loop. Run does not read it and counts
    // the rows itself.
    g_ModalResult = CountEntered();
    g_ModalEndFlag = 1;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void RaceEntryWindow::Paint() {
    Clear();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], 63, 0, 0, 0, *this);
    const int32_t visible = VisibleRows();
    for (int32_t i = 0; i < visible; ++i) DrawPicture(g_PackPictureCache, 17, kTrainerX, 44 + 24 * i, 0, *this, 1);
    // Each row's two choices, which the marker frames.
    SelectFont(2);
    SetTextColor(4, kInk, 0);
    for (int32_t i = 0; i < visible; ++i) {
        DrawTextAt(kEnterMarkX + 16, 50 + 24 * i, "出走");
        DrawTextAt(kWithdrawMarkX + 16, 50 + 24 * i, "回避");
    }
    SelectDefaultFont();
    for (int32_t i = 0; i < kEntryVisibleRows; ++i) {
        // These pixels are read after the background, buttons and choice texts are drawn but
        // before DrawRows adds the markers. Read later, they would contain a marker, and restoring
        // them could not remove it.
        if (savedButtons_) ReadPixels(601, 40 + 24 * i, kButtonSaveW, kButtonSaveH, &savedButtons_[i * kButtonPixels]);
        if (savedMarkers_) {
            // Two tiles for each place, the enter choice first. A tile is 56 * 16 = 896 pixels, so
            // place 2 starts at 3584 and its withdraw tile at 4480.
            uint16_t* at = &savedMarkers_[i * 2 * kMarkPixels];
            ReadPixels(kEnterMarkX, 48 + 24 * i, kMarkW, kMarkH, at);
            ReadPixels(kWithdrawMarkX, 48 + 24 * i, kMarkW, kMarkH, at + kMarkPixels);
        }
    }
    DrawRows();
}

void RaceEntryWindow::DrawRows() {
    if (listPanel_ == nullptr) return;
    ScopedUpdateHold hold;
    // The panel is cleared next, so the saved highlight pixels no longer fit it and must not be
    // drawn back. The next tick highlights the cell under the pointer again.
    DropHover(false);
    listPanel_->Clear();
    for (int32_t i = 0; i < kEntryVisibleRows; ++i) {
        const int32_t r = topRow + i;
        if (r >= rowCount) break;
        const int32_t y = 48 + 24 * i;
        const bool in = entered[r] != 0;
        // The marker stands at one place; the other gets its background back.
        if (savedMarkers_) {
            const uint16_t* at = &savedMarkers_[i * 2 * kMarkPixels];
            // Restores the choice that is not in force. Without this, a row that has just been
            // switched would show both choices framed.
            BlitImage(in ? kWithdrawMarkX : kEnterMarkX, y, kMarkW, kMarkH, 0, in ? at + kMarkPixels : at, 1);
        }
        DrawPicture(g_PackPictureCache, 743, in ? kEnterMarkX : kWithdrawMarkX, y, 4, *this, 1);
        DrawRowTexts(i, r);
    }
}

void RaceEntryWindow::DrawRowTexts(int32_t place, int32_t r) {
    Panel& p = *listPanel_;
    // Panel coordinates, whereas DrawRows places the markers in window coordinates; both put row 0
    // at window y 48.
    const int32_t y = 4 + 24 * place;
    const bool in = entered[r] != 0;
    const uint32_t horse = horses[r];
    const uint16_t code = NextRace(horse);
    const uint32_t race = GetRaceIndexFromCode(code);
    p.SetTextColor(4, in ? kInk : kGreyInk, 0);
    const uint32_t course = GetRaceCodeRacecourse(code);
    // An overseas race shows its country, a regional one its track alone, and the others weekday,
    // track and race number. The number in the code counts from 0, so 10 is shown as 11.
    if (IsOverseasRaceCode(code)) {
        p.DrawTextAt(36, y, GetCountryShortName(static_cast<int32_t>(GetRacecourseCountry(course))));
    } else if (IsRegionalRaceCode(code)) {
        p.PrintAt(4, y, "%s競馬場", GetTrackName(course));
    } else {
        p.PrintAt(4, y, "%s曜%s%yＲ", GetWeekdayName(static_cast<int32_t>(GetCodeDay(code))), GetTrackName(course),
                  GetCodeRaceNumber(code) + 1);
    }
    // An index out of range leaves the race name and grade blank. Names longer than 14 go through
    // the fitting call, so that they end before the grade at 229.
    if (race < kRaceCount) {
        p.SetTextColor(4, in ? GetRaceClassColour(race) : kGreyInk, 0);
        const char* name = GetRaceName(race);
        if (StrLen(name) > 14) {
            p.DrawTextFitAt(109, y, name, 14);
        } else {
            p.DrawTextAt(109, y, name);
        }
        p.DrawTextAt(229, y, GetRaceGradeShortName(static_cast<int32_t>(GetRaceClass(race))));
    }
    p.SetTextColor(4, in ? kInk : kGreyInk, 0);
    p.DrawTextAt(269, y, GetHorseName(horse, 0));
    // A withdrawn horse is left out of the copied requests, so its row shows no weight.
    if (in) {
        p.SetTextColor(4, IsEntryOverweight(r) ? kRed : kInk, 0);
        p.PrintAt(421, y, "%2dkg", GetEntryCarriedWeight(r));
    }
    // The name is cut to 10 bytes on a character boundary.
    char jockey[11];
    StrCopyN(jockey, rowJockeys[r] < kJockeyCount ? GetJockeyFullName(rowJockeys[r]) : "", 10);
    p.SetTextColor(4, kInk, 0);
    p.DrawTextAt(461, y, jockey);
    // Indexed by the admission state, so the order must follow the values of the kEntry states. A
    // withdrawn row uses 5048 and does not ask for its state.
    static const int32_t kStatus[] = {5049, 5038, 5047};
    const int32_t picture = in ? kStatus[std::min<uint32_t>(GetEntryAdmissionState(r), kEntryOut)] : 5048;
    DrawPicture(g_PackPictureCache, picture, 548, y, 0, p, 1);
}

// ---- Highlight --------------------------------------------------------------------------------------------

uint16_t RaceEntryWindow::CellAt(Point p) const {
    // Keeps the height of the rectangle from becoming negative.
    const int32_t visible = std::max(VisibleRows(), 0);
    // Cells are highlighted only inside the visible rows.
    const Rect hoverRect{kListRect.x, kListRect.y, kHoverWidth, kRowHeight * visible};
    if (!PointInRect(p, hoverRect)) return kNoEntryCell;
    const int32_t x = p.x - kListRect.x;
    // The point 300, 100 gives x 284 and place (100 - 44) / 24 = 2; x 284 lies in column 1, so the
    // cell is 2 * 3 + 1 = 7.
    const int32_t place = (p.y - kListRect.y) / kRowHeight;
    // Withdrawn rows have no cells, so their race, horse and jockey cannot be opened.
    if (entered[topRow + place] == 0) return kNoEntryCell;
    for (int32_t c = 0; c < 3; ++c) {
        if (x >= kColumns[c].x && x < kColumns[c].x + kColumns[c].w) return static_cast<uint16_t>(place * 3 + c);
    }
    return kNoEntryCell;
}

void RaceEntryWindow::DropHover(bool restore) {
    // Pass true only while the panel still shows what was saved; after a Clear the old pixels
    // would land on new content. The highlight is forgotten in both cases.
    if (hoverCell != kNoEntryCell && hoverSaved_ && restore && listPanel_ != nullptr) {
        const CellColumn& c = kColumns[hoverCell % 3];
        listPanel_->BlitImage(c.x, (hoverCell / 3) * kRowHeight, c.w, kRowHeight, 0, savedHover_.get(), 1);
    }
    hoverSaved_ = false;
    hoverCell = kNoEntryCell;
}

void RaceEntryWindow::SetHover(uint16_t cell) {
    // OnTick calls this over and over. Without the early return, the frame already drawn would be
    // read into the buffer as background.
    if (cell == hoverCell) return;
    ScopedUpdateHold hold;
    // There is one buffer for one cell, so the old cell must be restored before the new one is
    // read.
    DropHover(true);
    hoverCell = cell;
    // hoverCell is already set here, so a cell can still be opened by a click when there is no
    // buffer and no frame is drawn.
    if (cell == kNoEntryCell || listPanel_ == nullptr || !savedHover_) return;
    const CellColumn& c = kColumns[cell % 3];
    const int32_t y = (cell / 3) * kRowHeight;
    listPanel_->ReadPixels(c.x, y, c.w, kRowHeight, savedHover_.get());
    hoverSaved_ = true;
    // Two nested boxes, the second one pixel further in; both lie inside the rectangle just saved.
    listPanel_->DrawBox(c.x, y, c.w, kRowHeight, 1, 0, kRed);
    listPanel_->DrawBox(c.x + 1, y + 1, c.w - 2, kRowHeight - 2, 1, 0, kRed);
}

// ---- Input ------------------------------------------------------------------------------------------------

void RaceEntryWindow::OnTick(InputEvent& event) {
    if (!(flags & kWidgetShown)) return;
    SetHover(CellAt(event.pos));
}

void RaceEntryWindow::OnNotify(InputEvent& event) {
    // Tries the row buttons and choices by position first, then the highlighted cell, and only
    // then the command code. The first match ends the handling.
    if (event.type != kEventLeftButton) return;
    const Point p = event.pos;
    const int32_t visible = VisibleRows();
    for (int32_t i = 0; i < visible; ++i) {
        const int32_t r = topRow + i;
        const int32_t y = 44 + 24 * i;
        if (PointInRect(p, Rect{kTrainerX, y, 38, 24})) {
            // The pressed picture stays up during the talk, and the saved pixels then replace it.
            DrawPicture(g_PackPictureCache, 741, 601, 40 + 24 * i, 4, *this, 1);
            PlaySoundEffect(kClickSound, 0);
            TrainerTalk(r);
            if (savedButtons_) BlitImage(601, 40 + 24 * i, kButtonSaveW, kButtonSaveH, 0, &savedButtons_[i * kButtonPixels], 1);
            return;
        }
        const bool enter = PointInRect(p, Rect{kEnterX, y, 59, 24});
        const bool withdraw = PointInRect(p, Rect{kWithdrawX, y, 59, 24});
        // A click on the choice already in force changes nothing. The two areas meet without
        // overlapping: 649 + 59 = 708.
        if ((enter && entered[r] == 0) || (withdraw && entered[r] != 0)) {
            entered[r] = enter ? 1 : 0;
            PlaySoundEffect(kClickSound, 0);
            // The whole list is redrawn because one switch can change the state and weight of
            // other rows in the same race.
            DrawRows();
            return;
        }
    }
    // Uses the cell found by the last tick, not the position of this event.
    if (hoverCell != kNoEntryCell) {
        OpenCell(hoverCell);
        return;
    }
    if (event.code == kEntryCloseCommand) {
        Close();
        return;
    }
    if (std::find(std::begin(kScrollCodes), std::end(kScrollCodes), event.code) != std::end(kScrollCodes) &&
        scrollBar_ != nullptr) {
        // The bar has moved its own position by now; ScrollTo brings the list into line with it.
        ScrollTo(static_cast<int32_t>(scrollBar_->position));
    }
}

void RaceEntryWindow::OpenCell(uint16_t cell) {
    const int32_t r = topRow + cell / 3;
    if (r >= rowCount || entered[r] == 0) return;
    WaitForRelease(screenId);
    // Ticks are held off while another window or the picker is open. The flag is cleared only
    // after the switch, so a case must leave by break, not by return.
    flags |= kWidgetNoTicks;
    switch (cell % 3) {
        case 0: {
            InfoRequest race;
            race.kind = InfoWindow::Race;
            race.id = NextRace(horses[r]);
            race.flags = kRaceWindowOfEntry;
            GetDialogue().Browse(race);
            break;
        }
        case 1: {
            InfoRequest horse;
            horse.kind = InfoWindow::Racehorse;
            horse.id = horses[r];
            horse.flags = kHorseWindowOfEntry;
            horse.variant = 1;
            horse.style = 1;
            GetDialogue().Browse(horse);
            break;
        }
        default:
            ChangeJockey(r);
            // Besides the new name, this drops the highlight.
            DrawRows();
            break;
    }
    flags &= static_cast<uint16_t>(~kWidgetNoTicks);
}

int RaceEntryWindow::OnRightButton(InputEvent&) {
    {
        // The braces end the update hold before Close is called.
        ScopedUpdateHold hold;
        DropHover(true);
    }
    Close();
    return 1;
}

int RaceEntryWindow::OnWheel(InputEvent& event) {
    if (scrollBar_ == nullptr) return 0;
    if (!Widget::OnWheel(event)) return 0;
    const int32_t lines = g_App.WheelScrollLines;
    // A setting of -1, or one of at least a page, moves a full page; other negative values become
    // 0.
    const int32_t per = (lines == -1 || lines >= kEntryVisibleRows) ? kEntryVisibleRows : std::max(lines, 0);
    // A wheel value of -2 with 3 lines moves 6 rows down; ScrollTo cuts the result to the valid
    // range.
    const int32_t step = std::abs(static_cast<int32_t>(event.wheel)) * per;
    ScrollTo(event.wheel < 0 ? topRow + step : topRow - step);
    return 0;
}

void RaceEntryWindow::ScrollTo(int32_t row) {
    // The last possible top row still fills the page. The inner max keeps the upper bound from
    // falling below 0 on a short list, which std::clamp does not allow.
    row = std::clamp(row, 0, std::max(0, rowCount - kEntryVisibleRows));
    if (row == topRow) return;
    topRow = row;
    DrawRows();
    if (scrollBar_ != nullptr) {
        scrollBar_->position = static_cast<uint32_t>(topRow);
        scrollBar_->Redraw();
    }
}

// ---- Talks ------------------------------------------------------------------------------------------------

void RaceEntryWindow::OpeningTalk() {
    if (rowCount == 0) return;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMessageRunnersOfTheWeek);
    // At most one warning is spoken: a jockey who differs from the plan, else a horse not sure to
    // start, else a heavy weight.
    bool differs = false;
    for (int32_t r = 0; r < rowCount && !differs; ++r) {
        if (GetPlannedJockey(FindHorseExtraSlot(horses[r])) == rowJockeys[r]) continue;
        SetMsgRacehorse(horses[r], 0);
        d.Say(secretary, kMessageJockeyNotHad);
        differs = true;
    }
    // Must follow the comparison above, because it overwrites the plan with the jockeys now
    // assigned and so removes the difference.
    for (int32_t r = 0; r < rowCount; ++r) SetPlannedJockey(FindHorseExtraSlot(horses[r]), rowJockeys[r]);
    if (!differs) {
        int32_t doubtful = -1;
        for (int32_t r = 0; r < rowCount && doubtful < 0; ++r) {
            if (GetEntryAdmissionState(r) != kEntryStarts) doubtful = r;
        }
        if (doubtful >= 0) {
            SetMsgRacehorse(horses[doubtful], 0);
            d.Say(secretary, kMessageMayNotStart);
        } else {
            for (int32_t r = 0; r < rowCount; ++r) {
                if (!IsEntryOverweight(r)) continue;
                SetMsgRacehorse(horses[r], 0);
                d.Say(secretary, kMessageHeavyWeight);
                break;
            }
        }
    }

    // The headline: the highest-standing race of the week, and its most notable runner.
    int32_t first = 0;
    uint32_t bestKey = 0;
    for (int32_t r = 0; r < rowCount; ++r) {
        const uint32_t race = NextRaceOf(horses[r]);
        const uint32_t key = race < kRaceCount ? EntryHeadlineKey(race) : 0;
        // Row 0 is taken whatever its key, so first is a valid row even if no race index is valid.
        // At equal keys the earlier row stays.
        if (r == 0 || key > bestKey) {
            first = r;
            bestKey = key;
        }
    }
    const uint32_t race = NextRaceOf(horses[first]);
    // Codes are compared stripped, so horses whose codes differ only in the stripped part count as
    // being in the same race.
    const uint16_t headline = StripCodeAge(NextRace(horses[first]));
    auto inRace = [&](int32_t r) { return StripCodeAge(NextRace(horses[r])) == headline; };
    int32_t chosen = -1;
    uint32_t message = 0;
    const uint32_t grade = race < kRaceCount ? GetRaceGrade(race) : 0;
    if (race < kRaceCount && IsGradeOneRace(race)) {
        // A Grade One winner in the race is preferred; if there is none, the horse with the
        // highest earnings in it is used with another message.
        chosen = RichestRow(*this, [&](int32_t r) { return inRace(r) && IsHorseGradeOneWinner(horses[r]); });
        message = kMessageHeadlineWinnerInGradeOne;
        if (chosen < 0) {
            chosen = RichestRow(*this, inRace);
            message = kMessageHeadlineGradeOne;
        }
    } else if (grade >= 8) {
        chosen = RichestRow(*this, inRace);
        message = kMessageHeadlineGraded;
    } else {
        uint32_t most = 0;
        for (int32_t r = 0; r < rowCount; ++r) {
            // Considers only horses without a valid last race and picks the most popular, the
            // earlier row at a tie. If there is none, chosen stays -1 and no headline is spoken.
            if (IsRaceCodeValid(static_cast<uint16_t>(GetHorseLastRace(horses[r])))) continue;
            const uint32_t popularity = GetHorsePopularity(horses[r]);
            if (chosen < 0 || popularity > most) {
                chosen = r;
                most = popularity;
            }
        }
        message = kMessageHeadlineDebut;
    }
    if (chosen >= 0) {
        SetMsgRace(static_cast<uint16_t>(race), 0);
        SetMsgRacehorse(horses[chosen], 0);
        d.Say(secretary, message);
    }
    d.Close();
}

void RaceEntryWindow::TrainerTalk(int32_t r) {
    const uint32_t horse = horses[r];
    const uint32_t speaker = TrainerSpeaker(GetHorseTrainer(horse));
    // The names for the message must be set before the first Say.
    SetMsgTrainer(static_cast<uint16_t>(GetHorseTrainer(horse)), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgRace(NextRaceOf(horse), 0);
    Dialogue& d = GetDialogue();
    // This single line is spoken without Open, so the early return needs no Close.
    if (entered[r] == 0) {
        d.Say(speaker, kMessageWithdrawn);
        return;
    }
    const uint32_t race = NextRaceOf(horse);
    d.Open(speaker);
    // A horse without a valid last race gets the debut line even in a Grade One race.
    d.Say(speaker, !IsRaceCodeValid(static_cast<uint16_t>(GetHorseLastRace(horse))) ? kMessageTrainerOnDebut
                   : race < kRaceCount && IsGradeOneRace(race)                         ? kMessageTrainerOnGradeOne
                                                                                       : kMessageTrainerOnRace);
    const uint32_t state = GetEntryAdmissionState(r);
    // Only the first that applies is spoken, so the weight is mentioned only for a horse that is
    // sure to start.
    if (state == kEntryOut) {
        d.Say(speaker, kMessageTrainerNoStart);
    } else if (state == kEntryDrawn) {
        d.Say(speaker, kMessageTrainerDraw);
    } else if (IsEntryOverweight(r)) {
        d.Say(speaker, kMessageTrainerHeavyWeight);
    }
    d.Say(speaker, kMessageTrainerEnds);
    d.Close();
}

bool RaceEntryWindow::JockeyTakenInGroup(int32_t r, uint32_t jockey) const {
    const EntryWork* w = CurrentEntryWork();
    if (w == nullptr || jockey >= kJockeyCount) return false;
    const uint32_t slot = RowSlot(*this, r);
    for (uint32_t i = groupStarts[r]; i < w->count && i < kEntryRequestCapacity; ++i) {
        const uint32_t h = w->horses[i];
        if (h >= kRacehorseNone || GetEntryKeySlot(w->keys[i]) != slot) break;
        // Skips the horse's own request, otherwise its present jockey would count as taken. Other
        // stables' horses in the race count too.
        if (h != horses[r] && w->assignedJockey[h] == jockey) return true;
    }
    return false;
}

void RaceEntryWindow::ChangeJockey(int32_t r) {
    const uint32_t horse = horses[r];
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t speaker = TrainerSpeaker(trainer);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    SetMsgJockey(rowJockeys[r], 0);
    const uint16_t code = StripCodeAge(NextRace(horse));
    Dialogue& d = GetDialogue();
    // Returns before Open, so there is nothing to close; the refusal after the question below does
    // have to close the dialogue.
    if (IsOverseasRaceCode(code)) {
        d.Say(speaker, kMessageNoChangeAbroad);
        return;
    }
    d.Open(speaker);
    if (!d.Ask(speaker, kMessageChangeJockey)) {
        d.Close();
        return;
    }
    const uint32_t region = GetCodeRegion(code);
    const uint32_t day = std::min<uint32_t>(GetCodeDayIndex(code), 2);
    // One element more than there are jockeys, filled with kJockeyCount, the value at which the
    // loop below stops.
    std::vector<uint16_t> candidates(kJockeyCount + 1, static_cast<uint16_t>(kJockeyCount));
    FindJockeysNoFilter(0x3C100000, candidates.data());
    std::vector<uint32_t> unavailable(kJockeyCount, 0);
    for (size_t k = 0; k < kJockeyCount && candidates[k] < kJockeyCount; ++k) {
        const uint32_t j = candidates[k];
        const uint32_t riding = GetJockeyRidingRegion(j, day);
        SetJockeyRegion(j, riding);
        const bool away = riding >= 3 && riding <= 6;
        // Regions 3 to 6 rule a jockey out whatever the race's region, while an undecided region
        // does not by itself. The flags only colour the rows; a pick is tested again below.
        if (away || (riding != kRegionUndecided && riding != region) || JockeyTakenInGroup(r, j)) unavailable[j] = 1;
    }
    d.Say(speaker, kMessageBeforeJockeys);
    d.Close();

    // The picker's colour function reads this vector through the file's pointer, so the vector
    // must live until the marks are cleared at the end.
    SetEntryJockeyMarks(unavailable.data(), rowJockeys[r]);
    PickRequest pick = EntryJockeyPick(candidates.data());
    while (true) {
        const uint32_t j = d.PickOne(pick);
        // Closing the picker or choosing the present jockey ends the change without a word.
        if (j >= kJockeyCount || j == rowJockeys[r]) break;
        SetMsgJockey(static_cast<uint16_t>(j), 0);
        const uint32_t riding = GetJockeyRidingRegion(j, day);
        uint32_t answer = kMessageJockeyBooked;
        if (riding >= 3 && riding <= 6) {
            answer = kMessageJockeyAbroad;
        } else if (riding == kRegionUndecided) {
            answer = kMessageJockeyBooked;
        } else if (riding != region) {
            answer = kMessageJockeyElsewhere;
        } else if (JockeyTakenInGroup(r, j)) {
            answer = kMessageJockeyInSameRace;
        }
        d.Say(speaker, answer);
        if (answer != kMessageJockeyBooked) {
            // A refused jockey brings the picker back with the same candidates.
            pick.options.flags |= kPickerReopen;
            continue;
        }
        // The three stores must agree: the row is what the screen shows, the week's work is what
        // JockeyTakenInGroup reads, and the plan is what OpeningTalk compares.
        rowJockeys[r] = static_cast<uint16_t>(j);
        if (EntryWork* w = CurrentEntryWork()) w->assignedJockey[horse] = static_cast<uint16_t>(j);
        SetPlannedJockey(FindHorseExtraSlot(horse), j);
        break;
    }
    // Each way out of the loop is a break to this point, so the pointer is cleared before the
    // vector is destroyed.
    SetEntryJockeyMarks(nullptr, kJockeyCount);
}

// The request points to the caller's list, which must stay alive during the pick. The colour
// function receives only a mark and a jockey, so SetEntryJockeyMarks has to be called before the
// picker opens.
PickRequest EntryJockeyPick(uint16_t* jockeys) {
    PickRequest pick(ListKind::Jockey, PickMode::Select, jockeys);
    pick.options.flags = kPickerClose;
    pick.options.infoVariant = 1;
    pick.options.style = 1;
    pick.options.sortColumn = 4;
    pick.columnSet = 1;
    pick.rowColour = GetEntryRowColour;
    return pick;
}

// ---- Entry --------------------------------------------------------------------------------------------

int RaceEntryScreen(int32_t rowCount, const uint16_t* horses, uint32_t* entered, const uint32_t* requestKeys,
                    const uint32_t* groupStarts) {
    // With no rows, no window object is made and entered[] is left as it was.
    if (rowCount <= 0) return 0;
    // The window lives only for this call. The player's choices come back through entered[], and
    // the return value is their count.
    RaceEntryWindow screen(rowCount, horses, entered, requestKeys, groupStarts);
    return screen.Run();
}

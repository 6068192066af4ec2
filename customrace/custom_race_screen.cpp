// The custom race screen: the mode menu, the candidate and entrant lists, the racecourse and the
// entrants' details, and the race run from them.
#include "customrace/custom_race_screen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "customrace/custom_race_codes.h"
#include "customrace/custom_race_hooks.h"
#include "customrace/horse_code.h"
#include "customrace/race_condition_dialog.h"
#include "customrace/replay_file.h"
#include "customrace/trial_windows.h"
#include "customrace/versus_file.h"
#include "database/rules/carried_weight.h"
#include "database/rules/database_files.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/modal_flags.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/base_window.h"
#include "gamekit/buttons.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/name_entry.h"
#include "info/week_races_screen.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/race_drivers.h"

// Runs custom races, replays and the trial ladder from one window that is rebuilt for each mode.
// Run draws the menu, waits in a modal loop and branches on its result; RunRace then steps through
// selection, course and details in the same way. Draw releases the last mode's children and builds
// the new ones, and OnNotify hands each button's code to the handler of the current mode.
// Candidates, sort keys and marks are parallel arrays in one work block that Init allocates, so
// Init must succeed before a list is filled. The entrants are in the global g_CustomHorses
// instead, and together with the member choice they are what SetUpRace prepares the race from.
CustomRaceHooks g_CustomRaceHooks;

using namespace custom_race_screen;

namespace {

// The custom race's scene on the base window, under what is asked before a race or a replay runs:
// with the screen hidden, nothing else would lie under it but the last race's pixels.
void ShowCustomRaceBackdrop() {
    // The window is shown with its painting left to the caller, so the scene has to be drawn here
    // right after it.
    ScopedUpdateHold hold;
    ShowBaseWindow(BaseWindowImage::PaintedByCaller);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBackground, 0, 0, 0, g_MainWindow);
}

// Candidates: the player's horses, those kept at his ranch and graded winners, older than two.
uint32_t IsCandidate(uint32_t id) {
    // Passed to FindRacehorses as its filter. Age is tested before ownership, so a two-year-old is
    // refused even when he is the player's.
    if (!IsDomesticId(id) || GetHorseAge(id) <= 2) return 0;
    return IsPlayerHorse(id) || IsPlayerRanch(GetHorseKeptRanch(id)) || IsHorseGradeOneWinner(id) ? 1 : 0;
}

// The trial takes only the player's own horses older than two.
uint32_t IsTrialCandidate(uint32_t id) { return IsDomesticId(id) && GetHorseAge(id) > 2 && IsPlayerHorse(id) ? 1 : 0; }

// The top part of the default sort key. Ownership is tested first, so a player's horse kept at the
// player's ranch counts as 3, not 2.
uint32_t OriginClass(uint32_t id) {
    if (IsPlayerHorse(id)) return 3;
    return IsPlayerRanch(GetHorseKeptRanch(id)) ? 2 : 1;
}

// Age decides and sex only breaks ties, because the sex part is at most 3 against 10 for a year.
// Age 4 with sex 1 gives 4 * 10 + 2 = 42. The cap on sex keeps the unsigned subtraction from
// wrapping.
uint32_t AgeSexKey(uint32_t id) { return GetHorseAge(id) * 10 + (3 - std::min<uint32_t>(GetHorseSex(id), 3)); }

// Packs several criteria into one number, so that one descending comparison sorts by them in turn.
// Earnings of 5000 at age 4 and sex 1 give, for kind 2, 500 * 4096 + 42 = 2048042. Kind 0, by
// name, never comes here from SortCandidates, which compares text for it.
uint32_t SortKey(uint32_t id, int32_t kind) {
    switch (kind) {
        case 1: return AgeSexKey(id);
        case 2: return std::min<uint32_t>(GetHorseClassEarnings(id) / 10, 0xFFFF) * 4096 + AgeSexKey(id);
        // Capped at 0xFFFF, the earnings part reaches at most 0x0FFFF000, which leaves the bits
        // from 28 up to the origin class: owned horses first, then those at the ranch, then the
        // others.
        default: return (OriginClass(id) << 28) + std::min<uint32_t>(GetHorseClassEarnings(id) / 10, 0xFFFF) * 4096 +
                        AgeSexKey(id);
    }
}


// The screen's picture buttons: one that cannot be used now is washed grey.
class WashedPictureButton : public PictureButton {
public:
    using PictureButton::PictureButton;
    // The wash goes on after the normal face, or the face would cover it. A change of enabled
    // shows only when the button is drawn again, which is why RefreshSelectButtons redraws after
    // SetEnabled.
    void DrawFace(int pressed) override {
        PictureButton::DrawFace(pressed);
        if (!enabled && IsShown()) Tint(0, 0, Panel::geom->w, Panel::geom->h, kDisabledWash, 1);
    }
    static constexpr uint16_t kDisabledWash = 0x5AD6;
};

// The horse-code entry takes a code only when it decodes into a whole horse.
int DecodesToHorse(const char* code) {
    // Only the result of the decoding matters here; the decoded horse is dropped on return and
    // does not enter the entrant table.
    CustomHorse scratch{};
    return DecodeHorsePassword(scratch, code);
}

// Clears the global pointer only while it still holds this decoder, so one installed by other code
// stays. Both Run and the destructor call it, and a second call does nothing.
void RemoveHorseCodeDecoder() {
    if (g_HorseCodeDecoder == DecodesToHorse) g_HorseCodeDecoder = nullptr;
}

const char* const kGroupLabels[kCourseGroupCount] = {"中央", "地方", "米国", "欧州", "他"};
const char* const kSurfaceLabels[2] = {"芝", "ダート"};

}  // namespace

// ---- Life of the screen -----------------------------------------------------------------------------------

CustomRaceScreen::CustomRaceScreen() = default;

// Cleans up after a screen whose Run did not reach its own cleanup. After a finished Run work_ is
// null, so the block is not freed twice.
CustomRaceScreen::~CustomRaceScreen() {
    RemoveHorseCodeDecoder();
    ReleaseChildren();
    if (work_ != nullptr) g_WorkHeap.Free(work_);
}

// Brings the screen to its starting state and gives false only when the work block cannot be had.
// In that case the entrant table, the choice and the decoder have not been touched yet.
bool CustomRaceScreen::Init() {
    mode = kMenu;
    firstRow = 0;
    // Kind 3 is the default order of SortKey: origin class, then earnings, then age and sex.
    sortKind = 3;
    candidateCount = 0;
    loadedSlot = kNoSlotLoaded;
    // A block kept from an earlier Init is used again, not allocated a second time.
    if (work_ == nullptr) work_ = static_cast<uint8_t*>(g_WorkHeap.Alloc(kCustomRaceWorkBytes));
    if (work_ == nullptr) return false;
    // The block holds the ids, then the sort keys, then one mark byte for each candidate. With 100
    // candidates the keys would start at byte 204, the marks at byte 604, and 704 bytes would be
    // used. A change to one offset must be carried into the later ones and into the assertion
    // below.
    candidates = reinterpret_cast<uint16_t*>(work_);
    sortKeys = reinterpret_cast<uint32_t*>(work_ + 2 * (kMaxCandidates + 1) + 2);
    marks = work_ + 2 * (kMaxCandidates + 1) + 2 + 4 * kMaxCandidates;
    static_assert(2 * (kMaxCandidates + 1) + 2 + 5 * kMaxCandidates <= kCustomRaceWorkBytes);
    std::memset(work_, 0, kCustomRaceWorkBytes);
    // Formatted once for the life of the screen; BuildCourse uses these buffers as button
    // captions, and Paint prints the chosen one.
    for (uint32_t d = 0; d < kDistanceIndexCount; ++d) {
        std::snprintf(distanceLabels_[d], sizeof distanceLabels_[d], "%4uｍ", GetDistanceOfIndex(d));
    }
    ClearEntrantTable(g_CustomHorses);
    choice.ResetCourse();
    choice.ResetRace();
    LoadHorseCodeTables();
    // The decoder is a global that outlives this object, so each way out has to go through
    // RemoveHorseCodeDecoder.
    g_HorseCodeDecoder = DecodesToHorse;
    MakeDefaultCustomJockey();
    return true;
}

bool CustomRaceScreen::Run() {
    if (!Init()) {
        // The heap cannot give the block: say so and go back to the title.
        GetDialogue().Say(SpecialSpeaker(0), kMessageNoMemory);
        return false;
    }
    for (;;) {
        Draw(kMenu);
        // The menu's own button codes come back as results: 0 runs a race, 1 the trial ladder and
        // 2 a replay, while -1 leaves the mode. After the first three the loop draws the menu
        // again.
        const int32_t result = RunModal(g_MainWindowId);
        // The trial ladder's first explanation talks over the menu, which stays until the ladder
        // shows its own screen: hidden with nothing below, its picture would stay behind the talk
        // and the explanation's menu would stay on the screen after it closed.
        if (result != 1) Hide();
        if (result == -1) break;
        if (result == 0) RunRace();
        if (result == 1) RunTrialLadder();
        if (result == 2) RunReplay();
    }
    ReleaseChildren();
    RemoveHorseCodeDecoder();
    if (work_ != nullptr) g_WorkHeap.Free(work_);
    // The pointers into the block are cleared along with it: Draw tests marks before it writes
    // there, and the destructor tests work_.
    work_ = nullptr;
    candidates = nullptr;
    marks = nullptr;
    sortKeys = nullptr;
    return true;
}

// Switches the window to another mode by building it anew. The candidate marks are wiped on each
// call, so they do not survive a change of mode, whereas the entrants and their flags, which live
// outside the screen, do.
void CustomRaceScreen::Draw(int32_t newMode) {
    ScopedUpdateHold hold;
    ReleaseChildren();
    mode = newMode;
    if (marks != nullptr) std::memset(marks, 0, kMaxCandidates);
    // The children are added between Create and Show, so the window is complete when it first
    // appears.
    Create(g_MainWindowId, kWindowId, 0xA080, 0, 0, 800, 600, 240);
    switch (mode) {
        case kMenu: BuildMenu(); break;
        case kSelect: BuildSelect(); break;
        case kCourse: BuildCourse(); break;
        case kDetails: BuildDetails(); break;
        case kTrialSelect: BuildTrialSelect(); break;
        case kTrialRunner: BuildTrialRunner(); break;
        default: break;
    }
    Widget::Show();
}

// Detaches and deletes the buttons, panels and scroll bars of the current mode. The pointers are
// nulled and the button count is reset, so it can be called again with nothing left; Draw, Hide,
// Run and the destructor rely on that.
void CustomRaceScreen::ReleaseChildren() {
    for (uint32_t i = 0; i < buttonCount_; ++i) {
        // Detached before it is deleted, so that the parent does not keep a pointer to a dead
        // child.
        RemoveChild(buttons_[i]);
        delete buttons_[i];
        buttons_[i] = nullptr;
    }
    buttonCount_ = 0;
    // A panel also has a display region, which must be given back while the panel still exists.
    auto releasePanel = [this](Widget*& panel) {
        if (panel == nullptr) return;
        RemoveChild(panel);
        panel->Hide();
        g_Display.ReleaseRegion(&panel->region);
        delete panel;
        panel = nullptr;
    };
    releasePanel(listPanel_);
    releasePanel(entrantPanel_);
    releasePanel(stockPanel_);
    // The helper takes a reference to a Widget pointer, which a member of another pointer type
    // cannot bind to. It therefore works on a copy, and the member itself is nulled afterwards.
    Widget* presets = presetList;
    releasePanel(presets);
    presetList = nullptr;
    for (VScrollBar** bar : {&scrollBar_, &presetBar_}) {
        if (*bar == nullptr) continue;
        RemoveChild(*bar);
        delete *bar;
        *bar = nullptr;
    }
}

// The children go as well, so the screen cannot simply be shown again; it has to come back through
// Draw.
void CustomRaceScreen::Hide() {
    Widget::Hide();
    ReleaseChildren();
}

PictureButton* CustomRaceScreen::AddPicture(uint16_t code, const Rect& rect, int32_t normal, int32_t pressed) {
    // Drawn transparent: the faces' clear corners keep the background of the screen's image, which
    // the screen lets through (its own clear pixels show whatever the back buffer held).
    auto* button = new WashedPictureButton(code, rect, normal, pressed, 0xFFFF, -1, 1);
    // The refresh functions walk buttons_ and ReleaseChildren deletes from it, so the array must
    // have room for the fullest mode. The details need six buttons for each entrant besides the
    // general ones.
    if (buttonCount_ < std::size(buttons_)) buttons_[buttonCount_++] = button;
    AddChild(button);
    return button;
}

TextButton* CustomRaceScreen::AddText(uint16_t code, const Rect& rect, const char* caption) {
    auto* button = new TextButton(code, rect, caption, 0xFFFF);
    if (buttonCount_ < std::size(buttons_)) buttons_[buttonCount_++] = button;
    AddChild(button);
    return button;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void CustomRaceScreen::Paint() {
    // The background goes down first, then the headings of the mode, then the rows, which are
    // drawn into panels of their own.
    Clear();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBackground, 0, 0, 0, *this);
    SetTextColor(4, kInk, 0);
    if (mode == kSelect) {
        DrawTextAt(560, 48, "出走馬");
        PrintAt(640, 48, "%w頭", g_CustomHorses.count);
    } else if (mode == kCourse) {
        PrintAt(520, 120, "%s", GetTrackName(choice.CourseId()));
        // The surface is masked to the two labels, but the distance index is used as it stands, so
        // the choice must hold one below kDistanceIndexCount.
        PrintAt(520, 148, "%s %s", kSurfaceLabels[choice.surface & 1], distanceLabels_[choice.distanceIndex]);
    } else if (mode == kDetails) {
        DrawTextAt(40, 120, "枠");
        DrawTextAt(120, 120, "馬名");
        DrawTextAt(288, 120, "騎手");
        DrawTextAt(384, 120, "斤量");
        PrintAt(560, 120, "%s", GetTrackName(choice.CourseId()));
        PrintAt(560, 148, "%s %s", kSurfaceLabels[choice.surface & 1], distanceLabels_[choice.distanceIndex]);
    }
    if (mode == kSelect) {
        DrawCandidateRows();
        DrawEntrantRows();
    } else if (mode == kDetails) {
        DrawDetailRows();
    } else if (mode == kTrialSelect) {
        DrawTextAt(560, 48, "挑戦馬");
        // The ladder has a single challenger, who is the first entry of the entrant table.
        if (g_CustomHorses.count > 0) DrawTextAt(560, 80, g_CustomHorses.horses[0].runner.DisplayName());
        DrawTextAt(352, 288, "代走馬ストック");
        DrawCandidateRows();
        DrawStockRows();
        if (presetList != nullptr) presetList->DrawRows();
    } else if (mode == kTrialRunner) {
        PaintTrialRunner();
    }
}

// Redraws only the list panel, so scrolling and marking need no repaint of the whole screen. It
// returns at once in a mode without that panel.
void CustomRaceScreen::DrawCandidateRows() {
    if (listPanel_ == nullptr) return;
    ScopedUpdateHold hold;
    Panel& p = *listPanel_;
    p.Clear();
    if (mode == kTrialSelect && candidateCount == 0) {
        // Only the player's own horses of three and over race the ladder: say so, and where else
        // a horse comes from.
        p.SetTextColor(4, kInk, 0);
        p.DrawTextAt(8, 8, "３歳以上の所有馬がいません。");
        p.DrawTextAt(8, 32, "ファイル読込かコード入力で選べます。");
        return;
    }
    for (int32_t i = 0; i < VisibleRows(); ++i) {
        // Row i of the panel shows candidate firstRow + i. OnSelectNotify does the same sum
        // backwards to find the clicked horse, so the two must change together.
        const uint32_t r = static_cast<uint32_t>(firstRow + i);
        if (r >= candidateCount) break;
        const uint32_t id = candidates[r];
        const int32_t y = kRowPitch * i;
        // The fill is drawn before the text, which would otherwise be hidden beneath it.
        if (marks[r]) p.DrawBox(0, y, kCandidateRect.w, 20, 0, 0, kMarkFill);
        p.SetTextColor(4, IsPlayerHorse(id) ? kRed : kInk, 0);
        const char* origin = IsPlayerHorse(id) ? "所有" : IsPlayerRanch(GetHorseKeptRanch(id)) ? "生産" : "－－";
        p.PrintAt(2, y + 2, "%-20s  %w%s  %s  %s", GetHorseMarkedName(id, 0), GetHorseAge(id),
                  GetSexName(static_cast<int32_t>(GetHorseSex(id))), MoneyText(GetHorseClassEarnings(id), {.width = 8}).text,
                  origin);
    }
}

void CustomRaceScreen::DrawEntrantRows() {
    if (entrantPanel_ == nullptr) return;
    ScopedUpdateHold hold;
    Panel& p = *entrantPanel_;
    p.Clear();
    // The count is held to the size of the table here and in the other loops over entrants, so
    // that no index runs past the array. This list does not scroll, so the row number is the
    // entrant's index.
    const uint32_t count = std::min(g_CustomHorses.count, kMaxEntrants);
    for (uint32_t i = 0; i < count; ++i) {
        const CustomHorse& h = g_CustomHorses.horses[i];
        const int32_t y = kRowPitch * static_cast<int32_t>(i);
        if (h.flags & kEntrantRemoveMark) p.DrawBox(0, y, kEntrantRect.w, 20, 0, 0, kMarkFill);
        p.SetTextColor(4, h.runner.IsPlayerOwned() ? kRed : kInk, 0);
        p.PrintAt(2, y + 2, "%-20s  %w%s", h.runner.DisplayName(), h.runner.GetAge(),
                  GetSexName(static_cast<int32_t>(h.runner.GetSex())));
    }
}

// Draws only the plain text of each row. The jockey's name is not here because it is the caption
// of a button that BuildDetails places on the same row.
void CustomRaceScreen::DrawDetailRows() {
    if (listPanel_ == nullptr) return;
    ScopedUpdateHold hold;
    Panel& p = *listPanel_;
    p.Clear();
    const uint32_t count = std::min(g_CustomHorses.count, kMaxEntrants);
    for (uint32_t i = 0; i < count; ++i) {
        const CustomHorse& h = g_CustomHorses.horses[i];
        const int32_t y = kRowPitch * static_cast<int32_t>(i) + 2;
        p.SetTextColor(4, h.runner.IsPlayerOwned() ? kRed : kInk, 0);
        // Gates are stored from 0 and shown from 1, so a stored 0 prints as 1. Values from
        // kRandomGate up mean that no gate was picked and show a dash.
        if (h.gateChoice < kRandomGate) {
            p.PrintAt(34, y, "%2w", h.gateChoice + 1);
        } else {
            p.DrawTextAt(42, y, "－");
        }
        p.DrawTextAt(96, y, h.runner.DisplayName());
        // A weight of 0 stands for none set and is shown as dashes, not as a number.
        if (h.weight != 0) {
            p.PrintAt(376, y, "%w", h.weight);
        } else {
            p.DrawTextAt(376, y, "－－");
        }
        // y already includes an inset of 2 for the text, which is taken off again to put the
        // picture at the top of the row.
        if (h.flags & kEntrantPlayerMark) DrawPicture(g_PackPictureCache, 1325, 440, y - 2, 4, p, 1);
    }
}

// ---- Modes ------------------------------------------------------------------------------------------------

void CustomRaceScreen::BuildMenu() {
    // The loop variable is the command code, the position and the picture pair at once: code 2
    // sits at y 320 with pictures 1303 and 1304. Code 3 equals kBack, so the fourth button leaves
    // through OnNotify and does not reach OnMenuNotify.
    for (uint16_t code = 0; code < 4; ++code) {
        AddPicture(code, Rect{320, 192 + 64 * code, 192, 40}, 1299 + 2 * code, 1300 + 2 * code);
    }
}

void CustomRaceScreen::BuildSelect() {
    // The search comes first because the range of the scroll bar and the state of the buttons
    // depend on candidateCount.
    FindCandidates();
    listPanel_ = new CustomRaceRows(screenId, 4081, 0xA080, kCandidateRect.x, kCandidateRect.y, kCandidateRect.w,
                            kCandidateRect.h, 241);
    AddChild(listPanel_);
    entrantPanel_ = new CustomRaceRows(screenId, 4082, 0xA080, kEntrantRect.x, kEntrantRect.y, kEntrantRect.w,
                               kEntrantRect.h, 241);
    AddChild(entrantPanel_);
    struct Look {
        uint16_t code;
        Rect rect;
        int32_t normal;
    };
    // Each slot has a pair of pictures: slot 2 gives 1257, and its pressed face is 1258.
    // OnSelectNotify repeats this sum when another slot is loaded, so both places must agree.
    const int32_t slotPicture = 1253 + 2 * std::min(loadedSlot, kNoSlotLoaded);
    // Codes 9 to 12 are the column headings, counted from kSortFirst, and their offset is the sort
    // kind: 9 name, 10 age and sex, 11 earnings, 12 origin. Pressed pictures directly follow the
    // normal ones, which the loop below counts on.
    const Look looks[] = {
        {9, {33, 44, 172, 24}, 1287},      {10, {211, 44, 42, 24}, 1289},    {11, {259, 44, 74, 24}, 1291},
        {12, {339, 44, 44, 24}, 1293},     {kSlot, {24, 512, 128, 32}, slotPicture},
        {kExport, {152, 512, 128, 32}, 1215}, {kShowCode, {280, 512, 128, 32}, 1217},
        {kImport, {528, 512, 128, 32}, 1225}, {kEnterCodes, {656, 512, 128, 32}, 1227},
        {kAddByConditions, {432, 136, 88, 48}, 1199}, {kAddMarked, {432, 216, 88, 48}, 1201},
        {kRemoveMarked, {432, 296, 88, 48}, 1203}, {kRemoveAll, {432, 376, 88, 48}, 1205},
        {kBack, {656, 560, 128, 32}, 1249},  {kNext, {528, 560, 128, 32}, 1229},
    };
    for (const Look& l : looks) AddPicture(l.code, l.rect, l.normal, l.normal + 1);
    scrollBar_ = new VScrollBar();
    AddChild(scrollBar_);
    scrollBar_->Place(Rect{400, 40, 16, 472});
    // An empty list still gives the bar a range of one, not zero.
    scrollBar_->SetRange(0, std::max<uint32_t>(candidateCount, 1), kVisibleRows, static_cast<uint32_t>(firstRow));
    scrollBar_->SetStyles(3, 3, 3);
    RefreshSelectButtons();
}

// Works out which buttons can be used from the marks and the entrant count, so it has to run after
// each change to either. It keeps no state of its own and has a case for the trial selection too.
void CustomRaceScreen::RefreshSelectButtons() {
    const uint32_t marked = MarkedCount();
    uint32_t entrantsMarked = 0;
    for (uint32_t i = 0; i < std::min(g_CustomHorses.count, kMaxEntrants); ++i) {
        entrantsMarked += (g_CustomHorses.horses[i].flags & kEntrantRemoveMark) ? 1 : 0;
    }
    const bool full = g_CustomHorses.count >= kMaxEntrants;
    for (uint32_t i = 0; i < buttonCount_; ++i) {
        // Children that are not picture buttons give null here and are passed over.
        auto* b = dynamic_cast<PictureButton*>(buttons_[i]);
        if (b == nullptr) continue;
        const uint16_t code = b->id;
        int on = 1;
        if (code >= kSortFirst && code < kSortFirst + 4) on = candidateCount > 0;
        // These commands act on a single horse, and OnSelectNotify takes the first marked row, so
        // exactly one mark is asked for.
        if (code == kExport || code == kShowCode) on = marked == 1;
        // A full table closes these two in the normal selection, but not in the trial.
        if (code == kImport || code == kEnterCodes) on = !full || mode == kTrialSelect;
        if (code == kAddByConditions) on = candidateCount > 0 && !full;
        if (code == kAddMarked) on = marked > 0;
        if (code == kRemoveMarked) on = entrantsMarked > 0;
        if (code == kRemoveAll) on = g_CustomHorses.count > 0;
        // Only buttons whose state changed are redrawn.
        if (b->enabled != on) {
            b->SetEnabled(on);
            b->Redraw();
        }
    }
}

void CustomRaceScreen::BuildCourse() {
    // The distance is settled before the buttons are made, because their pressed state is taken
    // from the choice.
    choice.FixDistance();
    for (uint16_t g = 0; g < kCourseGroupCount; ++g) {
        AddText(static_cast<uint16_t>(kGroupFirst + g), Rect{72 + 48 * g, 80, 48, 24}, kGroupLabels[g]);
    }
    AddPicture(kPickRace, Rect{450, 83, 54, 24}, 1231, 1232);
    // All 19 places; a group's pictures go on them and the places beyond it stay empty.
    for (uint16_t i = 0; i < kMaxGroupCourses; ++i) {
        // Two columns, filled row by row: place 5 is in the right column at x 272, y 168. The
        // buttons start out with the picture for no course, and RefreshCourseButtons gives them
        // the pictures of the chosen group.
        AddPicture(static_cast<uint16_t>(kCourseFirst + i), Rect{72 + 200 * (i % 2), 112 + 28 * (i / 2), 192, 24},
                   CourseButtonPicture(kNoCourse), CourseButtonPressedPicture(kNoCourse));
    }
    for (uint16_t s = 0; s < 2; ++s) {
        AddText(static_cast<uint16_t>(kSurfaceFirst + s), Rect{72 + 48 * s, 400, 48, 24}, kSurfaceLabels[s]);
    }
    for (uint16_t d = 0; d < kDistanceIndexCount; ++d) {
        // Six distances to a row: index 7 is the second button of the second row, at x 140, y 460.
        AddText(static_cast<uint16_t>(kDistanceFirst + d), Rect{72 + 68 * (d % 6), 432 + 28 * (d / 6), 64, 24},
                distanceLabels_[d]);
    }
    AddPicture(kBack, Rect{656, 560, 128, 32}, 1249, 1250);
    AddPicture(kNext, Rect{528, 560, 128, 32}, 1229, 1230);
    RefreshCourseButtons();
}

// Brings the buttons into line with the choice without building them again. Handlers therefore
// change only the choice and then call this.
void CustomRaceScreen::RefreshCourseButtons() {
    const uint32_t id = choice.CourseId();
    for (uint32_t i = 0; i < buttonCount_; ++i) {
        Button* b = buttons_[i];
        const uint16_t code = b->id;
        int pressed = 0;
        if (code >= kGroupFirst && code < kGroupFirst + kCourseGroupCount) {
            pressed = static_cast<uint32_t>(code - kGroupFirst) == choice.group;
        } else if (code == kSurfaceFirst || code == kSurfaceFirst + 1) {
            const uint32_t s = code - kSurfaceFirst;
            pressed = s == choice.surface;
            // A surface that has no distance at the chosen course cannot be pressed.
            static_cast<TextButton*>(b)->SetEnabled(HasAnyDistance(id, s));
        } else if (code >= kCourseFirst && code < kCourseFirst + kMaxGroupCourses) {
            auto* course = static_cast<PictureButton*>(b);
            // A group with fewer courses yields kNoCourse for the remaining places, which are
            // disabled.
            const uint32_t here = GetCourseId(choice.group, code - kCourseFirst);
            course->normalPicture = CourseButtonPicture(here);
            course->pressedPicture = CourseButtonPressedPicture(here);
            course->SetEnabled(here != kNoCourse);
            pressed = static_cast<uint32_t>(code - kCourseFirst) == choice.index;
        } else if (code >= kDistanceFirst && code < kDistanceFirst + kDistanceIndexCount) {
            const uint32_t d = code - kDistanceFirst;
            pressed = d == choice.distanceIndex;
            // Whether a distance is offered depends on both course and surface, so it is asked
            // again on each refresh.
            static_cast<TextButton*>(b)->SetEnabled(HasTrackDistance(id, choice.surface, d));
        } else {
            // Back, next and the race picker have no lasting pressed state and are left alone.
            continue;
        }
        b->ShowPressed(pressed);
    }
}

// Refills the buffers that BuildDetails hands to its buttons as captions. It must run before those
// buttons are made and again before a redraw that should show a new jockey or going.
void CustomRaceScreen::UpdateJockeyLabels() {
    for (uint32_t i = 0; i < kMaxEntrants; ++i) {
        const uint16_t j = g_CustomHorses.horses[i].Jockey();
        // A jockey number outside the table is shown as dashes and not looked up.
        StrCopyN(jockeyLabels_[i], j < kJockeyCount ? GetJockeyFullName(j) : "－－－", sizeof jockeyLabels_[i] - 1);
    }
    std::snprintf(goingLabel_, sizeof goingLabel_, "%s",
                  choice.going >= kRandomGoing ? "ランダム" : GetGoingName(static_cast<int32_t>(choice.going)));
}

void CustomRaceScreen::BuildDetails() {
    UpdateJockeyLabels();
    // The detail rows use the same member as the candidate list; since Draw releases the old panel
    // first, only one of the two exists at a time.
    listPanel_ = new CustomRaceRows(screenId, 4083, 0xA080, kDetailRect.x, kDetailRect.y, kDetailRect.w, kDetailRect.h, 241);
    AddChild(listPanel_);
    AddText(kReset, Rect{40, 56, 80, 32}, "リセット");
    AddText(kGoing, Rect{136, 56, 112, 32}, goingLabel_);
    AddText(kRaceName, Rect{264, 56, 208, 32}, choice.name);
    const uint32_t count = std::min(g_CustomHorses.count, kMaxEntrants);
    // An entrant's buttons have the first code of their kind plus his index, which OnDetailCommand
    // subtracts again. For entrant 2 the weight-up button has code 149 and lies at x 440, y 196.
    for (uint16_t i = 0; i < count; ++i) {
        const int32_t y = kDetailRect.y + kRowPitch * i;
        AddPicture(static_cast<uint16_t>(kGateDownFirst + i), Rect{kDetailRect.x + 16, y + 4, 16, 16}, 1213, 1214);
        AddPicture(static_cast<uint16_t>(kGateUpFirst + i), Rect{kDetailRect.x + 72, y + 4, 16, 16}, 1211, 1212);
        AddText(static_cast<uint16_t>(kJockeyFirst + i), Rect{kDetailRect.x + 264, y, 88, 22}, jockeyLabels_[i]);
        AddPicture(static_cast<uint16_t>(kWeightDownFirst + i), Rect{kDetailRect.x + 360, y + 4, 16, 16}, 1213, 1214);
        AddPicture(static_cast<uint16_t>(kWeightUpFirst + i), Rect{kDetailRect.x + 416, y + 4, 16, 16}, 1211, 1212);
        AddPicture(static_cast<uint16_t>(kMarkFirst + i), Rect{kDetailRect.x + 440, y, 48, 20}, 1297, 1298);
    }
    AddPicture(kBack, Rect{656, 560, 128, 32}, 1249, 1250);
    AddPicture(kNext, Rect{528, 560, 128, 32}, 1229, 1230);
}

// ---- Input ------------------------------------------------------------------------------------------------

void CustomRaceScreen::OnNotify(InputEvent& event) {
    // The runner choice is left only by going on.
    const bool leaves = event.type == kEventRightButton || (event.type == kEventLeftButton && event.code == kBack);
    // Going back is handled here for the other modes at once, before their handlers see the code.
    // The result -1 makes RunRace go one step back and Run leave the menu.
    if (leaves && mode != kTrialRunner) {
        WaitForRelease(g_MainWindowId);
        g_ModalResult = -1;
        g_ModalEndFlag = 1;
        return;
    }
    if (event.type != kEventLeftButton) return;
    // Going on is shared by the modes as well: CanGoOn decides, and gives the player the reason
    // itself when it refuses.
    if (event.code == kNext) {
        if (CanGoOn()) g_ModalResult = kNext;
        return;
    }
    switch (mode) {
        case kMenu: OnMenuNotify(event.code); break;
        // The selection needs the position too, because list rows are found by where the click
        // fell, not by a code.
        case kSelect: OnSelectNotify(event.code, event.pos); break;
        case kCourse: OnConditionNotify(event.code); break;
        case kDetails: OnDetailCommand(event.code); break;
        case kTrialSelect: OnTrialSelectCommand(event.code, event.pos); break;
        case kTrialRunner: OnTrialRunnerCommand(event.code, event.pos); break;
        default: break;
    }
}

// Does the same as the right-button case in OnNotify. In the runner choice the click is still
// reported as handled, but it has no effect.
int CustomRaceScreen::OnRightButton(InputEvent&) {
    WaitForRelease(g_MainWindowId);
    if (mode == kTrialRunner) return 1;
    g_ModalResult = -1;
    g_ModalEndFlag = 1;
    return 1;
}

int CustomRaceScreen::OnWheel(InputEvent& event) {
    // The preset list is offered the wheel first and the candidate list moves only if it declines.
    // Modes without a candidate list report the event as not handled.
    if (presetList != nullptr && presetList->OnWheel(event)) return 1;
    if ((mode != kSelect && mode != kTrialSelect) || scrollBar_ == nullptr) return 0;
    ScrollTo(firstRow + WheelScrollRows(static_cast<int32_t>(event.wheel), VisibleRows()));
    return 1;
}

int32_t CustomRaceScreen::VisibleRows() const { return mode == kTrialSelect ? kTrialVisibleRows : kVisibleRows; }

// Every change of scroll position by wheel or bar comes through here, which keeps firstRow, the
// rows and the bar in step.
void CustomRaceScreen::ScrollTo(int32_t row) {
    // The last possible first row leaves the window full: 30 candidates with 18 visible rows allow
    // 0 to 12. With fewer candidates than rows the inner maximum makes the limit 0, so clamp does
    // not get a negative upper bound.
    row = std::clamp(row, 0, std::max(0, static_cast<int32_t>(candidateCount) - VisibleRows()));
    if (row == firstRow) return;
    firstRow = row;
    DrawCandidateRows();
    if (scrollBar_ != nullptr) {
        scrollBar_->position = static_cast<uint32_t>(firstRow);
        scrollBar_->Redraw();
    }
}

// The trial selection needs exactly one horse and the runner choice a runner. The normal selection
// needs five entrants, with one message for none and another for one to four. Course and details
// pass without a check.
bool CustomRaceScreen::CanGoOn() {
    if (mode == kTrialSelect || mode == kTrialRunner) {
        const bool ready = mode == kTrialSelect ? g_CustomHorses.count == 1 : trialRun.runnerChoice != 0;
        if (!ready) GetDialogue().Say(CurrentSecretarySpeaker(), kMessageNeedsOneHorse);
        return ready;
    }
    if (mode != kSelect) return true;
    if (g_CustomHorses.count >= 5) return true;
    GetDialogue().Say(CurrentSecretarySpeaker(), g_CustomHorses.count == 0 ? kMessageNoEntrant : kMessageTooFew);
    return false;
}

void CustomRaceScreen::OnMenuNotify(uint32_t code) {
    if (code == 0 || code == 1) {
        // Races and the ladder need horses in memory, so a slot is loaded before the menu closes;
        // if none loads, the menu stays. The replay skips this because RunReplay loads its own
        // start data.
        if (!LoadAnySaveSlot(kNoSlotLoaded)) {
            GetDialogue().Say(SpecialSpeaker(0), kMessageNoSlot);
            return;
        }
        g_ModalResult = static_cast<int32_t>(code);
    } else if (code == 2) {
        g_ModalResult = 2;
    }
}

// Tells apart scroll bar events, clicks on a list and button commands, in that order. In the
// switch, a case that breaks goes on to the refresh and redraw at the end, while one that returns
// has nothing more to show.
void CustomRaceScreen::OnSelectNotify(uint32_t code, Point at) {
    // The height follows the mode: 18 rows make 432 pixels, the 8 rows of the trial only 192, so
    // clicks below the shorter list are not taken for candidates.
    const Rect rows{kCandidateRect.x, kCandidateRect.y, kCandidateRect.w, kRowPitch * VisibleRows()};
    if (std::find(std::begin(kScrollCodes), std::end(kScrollCodes), code) != std::end(kScrollCodes)) {
        // The bar has already moved by now, so its position is the source and the list follows.
        if (scrollBar_ != nullptr) ScrollTo(static_cast<int32_t>(scrollBar_->position));
        return;
    }
    if (PointInRect(at, rows)) {
        // With firstRow 10, a click at y 130 gives (130 - 72) / 24 = 2 and so candidate 12. The
        // check after it drops clicks on the empty space under a short list.
        const uint32_t r = static_cast<uint32_t>(firstRow + (at.y - kCandidateRect.y) / kRowPitch);
        if (r < candidateCount) {
            // Waits for the button to come up before toggling, so that one press does not flip the
            // mark more than once.
            WaitForRelease(g_MainWindowId);
            marks[r] ^= 1;
            DrawCandidateRows();
            RefreshSelectButtons();
        }
        return;
    }
    if (mode == kSelect && PointInRect(at, kEntrantRect)) {
        const uint32_t i = static_cast<uint32_t>((at.y - kEntrantRect.y) / kRowPitch);
        if (i < std::min(g_CustomHorses.count, kMaxEntrants)) {
            WaitForRelease(g_MainWindowId);
            // This only marks the entrant for removal; he stays in the table until the remove
            // command runs.
            g_CustomHorses.horses[i].flags ^= kEntrantRemoveMark;
            DrawEntrantRows();
            RefreshSelectButtons();
        }
        return;
    }
    switch (code) {
        case kSlot: {
            // Without a menu hook the result is 4, which the next line treats like a cancelled
            // choice.
            const int slot = g_CustomRaceHooks.chooseSaveSlot ? g_CustomRaceHooks.chooseSaveSlot() : 4;
            if (slot < 0 || slot >= 4 || !LoadSaveSlot(slot)) return;
            // The ids in the list belong to the horses of the former slot, so the list must be
            // searched again before it is drawn.
            FindCandidates();
            for (uint32_t i = 0; i < buttonCount_; ++i) {
                if (buttons_[i]->id != kSlot) continue;
                auto* b = static_cast<PictureButton*>(buttons_[i]);
                b->normalPicture = 1253 + 2 * slot;
                b->pressedPicture = 1254 + 2 * slot;
            }
            if (scrollBar_ != nullptr) {
                // The new slot may hold a different number of candidates, so the bar gets a new
                // range; FindCandidates has already brought firstRow inside it.
                scrollBar_->SetRange(0, std::max<uint32_t>(candidateCount, 1), VisibleRows(),
                                     static_cast<uint32_t>(firstRow));
            }
            break;
        }
        case kExport:
        case kShowCode: {
            uint32_t r = 0;
            while (r < candidateCount && marks[r] == 0) ++r;
            if (r < candidateCount) code == kExport ? ExportVersusFile(candidates[r]) : ShowHorseCode(candidates[r]);
            return;
        }
        case kImport: ImportVersusFiles(g_CustomHorses, mode >= 4); break;
        case kEnterCodes: EnterHorseCode(g_CustomHorses, mode >= 4); break;
        case kAddByConditions: AddByConditions(); break;
        case kAddMarked: mode == kTrialSelect ? AddTrialHorse() : AddMarkedCandidates(); break;
        case kRemoveMarked: RemoveMarkedEntrants(); break;
        case kRemoveAll: ClearEntrantTable(g_CustomHorses); break;
        default:
            // The offset from kSortFirst is the sort kind, so code 10 sorts by age and sex. Marks
            // move with their horses and their number stays the same, so the buttons need no
            // refresh.
            if (code >= kSortFirst && code < kSortFirst + 4) {
                SortCandidates(static_cast<int32_t>(code - kSortFirst));
                DrawCandidateRows();
            }
            return;
    }
    RefreshSelectButtons();
    Redraw();
}

void CustomRaceScreen::OnConditionNotify(uint32_t code) {
    if (code == kPickRace) {
        // A real race of the calendar lends its racecourse, surface and distance.
        const uint16_t picked = RunWeekRacesScreen(kRacehorseNone, 1);
        // Leaving the calendar without a race gives an unset code, and the choice stays as it was.
        if (!IsRaceCodeSet(picked)) return;
        const uint32_t race = GetRaceIndexFromCode(picked);
        choice.SelectCourseById(GetRaceCodeRacecourse(picked));
        // Any surface other than 0 becomes 1, since the screen knows only two.
        choice.surface = GetRaceSurface(race) != 0 ? 1 : 0;
        choice.distanceIndex = GetRaceDistanceIndex(race);
        choice.FixDistance();
        ScopedUpdateHold hold;
        RefreshCourseButtons();
        Redraw();
        return;
    }
    if (code >= kGroupFirst && code < kGroupFirst + kCourseGroupCount) {
        // Pressing the current group again returns here; otherwise the course would jump back to
        // the first of the group.
        if (choice.group == code - kGroupFirst) return;
        choice.group = code - kGroupFirst;
        choice.index = 0;
    } else if (code == kSurfaceFirst || code == kSurfaceFirst + 1) {
        choice.surface = code - kSurfaceFirst;
    } else if (code >= kCourseFirst && code < kCourseFirst + kMaxGroupCourses) {
        choice.index = code - kCourseFirst;
    } else if (code >= kDistanceFirst && code < kDistanceFirst + kDistanceIndexCount) {
        choice.distanceIndex = code - kDistanceFirst;
    } else {
        return;
    }
    // The distance kept from before may not be offered at the new course or on the new surface, so
    // it is settled before the refresh reads it.
    choice.FixDistance();
    ScopedUpdateHold hold;
    RefreshCourseButtons();
    Redraw();
}

void CustomRaceScreen::OnDetailCommand(uint32_t code) {
    EntrantTable& t = g_CustomHorses;
    const uint32_t count = std::min(t.count, kMaxEntrants);
    // Accepts only codes of entrants who are present: with five of them, gate-down codes 75 to 79
    // pass and 80 does not. This check is what keeps the indices below inside the table.
    auto entrant = [count](uint32_t c, uint32_t first) { return c >= first && c < first + count; };
    if (code == kReset) {
        choice.ResetRace();
        for (uint32_t i = 0; i < count; ++i) {
            CustomHorse& h = t.horses[i];
            ResetEntrantRaceFields(h);
            // Set after the reset so that the standard weight for age and sex is the value that
            // remains.
            h.weight = static_cast<uint8_t>(GetStandardWeightCarried(h.runner.GetAge(), h.runner.GetSex()));
        }
    } else if (code == kGoing) {
        // The extra one brings the random setting into the cycle: after the last real going comes
        // random, then 0 again.
        choice.going = (choice.going + 1) % (kRandomGoing + 1);
    } else if (code == kRaceName) {
        // The player edits a copy, so a cancelled or empty entry leaves the old name in place.
        char name[kCustomRaceNameBytes] = {};
        StrCopyN(name, choice.name, sizeof name - 1);
        EntryRequest entry;
        entry.kind = EntryKind::RaceName;
        entry.buffer = name;
        entry.size = static_cast<int32_t>(sizeof name);
        entry.speaker = CurrentSecretarySpeaker();
        if (GetDialogue().Enter(entry) && name[0] != 0) choice.SetName(name);
    } else if (entrant(code, kGateDownFirst)) {
        t.horses[code - kGateDownFirst].gateChoice = GateDown(t, code - kGateDownFirst);
    } else if (entrant(code, kGateUpFirst)) {
        t.horses[code - kGateUpFirst].gateChoice = GateUp(t, code - kGateUpFirst);
    } else if (entrant(code, kJockeyFirst)) {
        ChooseJockey(code - kJockeyFirst);
    } else if (entrant(code, kWeightDownFirst)) {
        CustomHorse& h = t.horses[code - kWeightDownFirst];
        h.weight = WeightDown(h.weight);
    } else if (entrant(code, kWeightUpFirst)) {
        CustomHorse& h = t.horses[code - kWeightUpFirst];
        h.weight = WeightUp(h.weight);
    } else if (entrant(code, kMarkFirst)) {
        t.horses[code - kMarkFirst].flags ^= kEntrantPlayerMark;
    } else {
        return;
    }
    // Reached after each command handled above, even one that changed nothing, so the branches
    // need not update the screen themselves.
    UpdateJockeyLabels();
    Redraw();
}

namespace {
// The list of the jockeys (ended by the jockey end mark): the chosen one, the end mark when
// cancelled.
uint32_t RunJockeyListDialog(uint16_t* ids) {
    PickRequest pick(ListKind::CustomRaceJockeys, PickMode::Show, ids);
    return GetDialogue().PickOne(pick);
}

// The yes/no question of a message in the speaker's talk window: true for yes.
bool AskYesNo(uint32_t message, uint32_t speaker) { return GetDialogue().Ask(speaker, message); }
}  // namespace

void CustomRaceScreen::ChooseJockey(uint32_t entrant) {
    // The list is filled with the end mark from the start. The two extra places are for the custom
    // jockey in front and for an end mark that remains even if the search finds every jockey.
    std::vector<uint16_t> ids(kJockeyCount + 2, static_cast<uint16_t>(kJockeyCount));
    ids[0] = kCustomJockey;
    FindJockeysNoFilter(0x30000000, ids.data() + 1);
    // The custom jockey is listed once, first.
    ids.erase(std::remove(ids.begin() + 1, ids.end() - 1, kCustomJockey), ids.end() - 1);
    const uint32_t chosen = RunJockeyListDialog(ids.data());
    // The end mark equals kJockeyCount, so a cancelled dialog fails this test and the entrant
    // keeps his jockey.
    if (chosen < kJockeyCount) g_CustomHorses.horses[entrant].SetJockey(static_cast<uint16_t>(chosen));
}

// ---- Running ----------------------------------------------------------------------------------------------

void CustomRaceScreen::RunRace() {
    // Goes through the screens by adding to and subtracting from the mode number, so kSelect,
    // kCourse and kDetails must stay consecutive and in this order. Going back from kSelect falls
    // below the loop's limit and returns to the menu.
    int32_t step = kSelect;
    while (step >= kSelect) {
        Draw(step);
        const int32_t result = RunModal(g_MainWindowId);
        Hide();
        if (result == -1) {
            --step;
            continue;
        }
        if (step < kDetails) {
            ++step;
            continue;
        }
        SetUpRace();
        PlayRace(true);
        // After the race the selection opens again with the same entrants, as nothing here empties
        // the table.
        step = kSelect;
    }
}

void CustomRaceScreen::SetUpRace() { SetUpCustomRace(g_CustomHorses, choice); }

void CustomRaceScreen::PlayReplay(const uint8_t* record, ReplayJockeyBackup& backup) {
    SetUpReplayRace(record, replayEntrants_, backup);
}

// Runs a race that is already set up, by SetUpRace or PlayReplay. A replay passes false, so it is
// not offered for saving again.
void CustomRaceScreen::PlayRace(bool offerReplay) {
    bool written = false;
    ShowCustomRaceBackdrop();
    if (offerReplay) {
        // The file's key and the idle churn of the dialogs must not move the generator the race
        // was prepared with, or the replay would run another race.
        const uint32_t state = GetRandomSeed();
        if (AskYesNo(kMessageOfferReplay, CurrentSecretarySpeaker())) {
            for (;;) {
                // A result of 0 means written and 1 leads to the retry question; other results end
                // the loop without a file and without a further question.
                const int saved = SaveReplayFile(g_CustomHorses);
                written = saved == 0;
                if (saved != 1 || !AskYesNo(kMessageRetryReplay, CurrentSecretarySpeaker())) break;
            }
        }
        SetRandomSeed(state);
    }
    // The backdrop served only the questions and is taken away before the race starts.
    HideBaseWindow();
    g_RaceFlags |= kRaceFlagShown;
    ::RunRace(g_CustomRaceConditions, g_CustomRunnerSource);
    // The outcome is remembered across the race, and the player hears of the written file only
    // when it is over.
    if (written) GetDialogue().Say(CurrentSecretarySpeaker(), kMessageReplayWritten);
}

void CustomRaceScreen::RunReplay() {
    static ReplayRecord record;
    // Starts at 1 so that the loop opens the file dialog at least once. A result of 1 asks again,
    // 0 goes on to the race, and others return to the menu.
    int opened = 1;
    ShowCustomRaceBackdrop();
    while (opened == 1) opened = OpenReplayFile(record, replayEntrants_);
    HideBaseWindow();
    if (opened != 0) return;
    // The start data replaces what is in memory, so it has to be loaded before the record is set
    // up on top of it.
    LoadStartData(1);
    MakeDefaultCustomJockey();
    ReplayJockeyBackup backup;
    PlayReplay(record, backup);
    PlayRace(false);
    // Setting up the replay fills the backup, and it is put back only after the race has used the
    // replay's jockeys.
    RestoreReplayJockeys(backup);
}

// ---- Save slots and candidates ------------------------------------------------------------------------------

bool CustomRaceScreen::LoadSaveSlot(int32_t slot) {
    // A slot outside 0 to 3 or a missing hook counts as a failed load, like a slot that cannot be
    // read.
    if (slot < 0 || slot >= 4 || g_CustomRaceHooks.loadSaveSlot == nullptr) return false;
    if (!g_CustomRaceHooks.loadSaveSlot(slot)) return false;
    // Remembered only after a successful load, so a failed one leaves the number of the last good
    // slot for LoadAnySaveSlot.
    loadedSlot = slot;
    MakeDefaultCustomJockey();
    return true;
}

// With a real slot number it tries that slot alone. With kNoSlotLoaded it takes the last one
// loaded, and failing that the first of 0 to 3 that loads.
bool CustomRaceScreen::LoadAnySaveSlot(int32_t slot) {
    if (slot < kNoSlotLoaded) return LoadSaveSlot(slot);
    // The slot is read again even though it was loaded before, because a replay run in between has
    // put the start data in its place.
    if (loadedSlot < kNoSlotLoaded && LoadSaveSlot(loadedSlot)) return true;
    for (int32_t s = 0; s < 4; ++s) {
        if (LoadSaveSlot(s)) return true;
    }
    return false;
}

// Fills the list from the horses in memory with the filter of the mode. Marks are cleared because
// they belong to row numbers, which now stand for other horses.
void CustomRaceScreen::FindCandidates() {
    std::vector<uint16_t> found(kRacehorseCount + 1);
    const uint32_t n = FindRacehorses(0xB0000000, mode == kTrialSelect ? IsTrialCandidate : IsCandidate, found.data());
    candidateCount = std::min<uint32_t>(n, kMaxCandidates);
    std::copy(found.begin(), found.begin() + candidateCount, candidates);
    std::memset(marks, 0, kMaxCandidates);
    // Kind 4 sorts again in the current order; passing sortKind itself would return at once and
    // leave the new list unsorted.
    SortCandidates(4);
    // A shorter list than before could leave firstRow beyond its end.
    firstRow = std::clamp(firstRow, 0, std::max(0, static_cast<int32_t>(candidateCount) - VisibleRows()));
}

// Sorts row numbers first and then moves ids and marks by them, so each mark stays with its horse.
// An order of 2, 0, 1 puts the former row 2 at the top.
void CustomRaceScreen::SortCandidates(int32_t kind) {
    if (kind == sortKind) return;
    if (kind == 4) kind = sortKind;
    sortKind = kind;
    const uint32_t n = candidateCount;
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    if (kind == 0) {
        // 21-byte keys of the name's sort text, compared byte by byte.
        std::vector<std::array<uint8_t, 21>> names(n);
        for (uint32_t i = 0; i < n; ++i) {
            // The zero fill makes a short name sort before a longer one that begins with it, and
            // unsigned bytes keep lead bytes above 0x7F behind plain letters.
            names[i].fill(0);
            const char* text = GetHorseName(candidates[i], 1);
            for (uint32_t k = 0; k < 20 && text[k] != 0; ++k) names[i][k] = static_cast<uint8_t>(text[k]);
        }
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
    } else {
        for (uint32_t i = 0; i < n; ++i) sortKeys[i] = SortKey(candidates[i], kind);
        // Largest key first, unlike the names. The stable sort leaves horses with equal keys in
        // the order they had.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return sortKeys[a] > sortKeys[b]; });
    }
    // The new order is gathered in separate arrays, since writing straight into candidates would
    // overwrite ids still to be read.
    std::vector<uint16_t> ids(n);
    std::vector<uint8_t> kept(n);
    for (uint32_t i = 0; i < n; ++i) ids[i] = candidates[order[i]], kept[i] = marks[order[i]];
    std::copy(ids.begin(), ids.end(), candidates);
    std::copy(kept.begin(), kept.end(), marks);
}

uint32_t CustomRaceScreen::MarkedCount() const {
    uint32_t n = 0;
    for (uint32_t r = 0; r < candidateCount; ++r) n += marks[r] ? 1 : 0;
    return n;
}

// Adds marked horses from the top of the list, in its current sort order, until the table is full.
void CustomRaceScreen::AddMarkedCandidates() {
    if (g_CustomHorses.count >= kMaxEntrants) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageFull);
        return;
    }
    for (uint32_t r = 0; r < candidateCount && g_CustomHorses.count < kMaxEntrants; ++r) {
        // A mark is cleared only when the horse was really added, so what is left marked is what
        // did not get in. With three marked and room for two, one stays marked and the message is
        // given 1.
        if (marks[r] && AddEntrantFromGame(g_CustomHorses, candidates[r])) marks[r] = 0;
    }
    const uint32_t left = MarkedCount();
    if (left > 0) GetDialogue().Say(CurrentSecretarySpeaker(), kMessageLeftOver, left);
    DrawCandidateRows();
}

// The leading colons reach the free function; the plain name would find this member instead.
void CustomRaceScreen::RemoveMarkedEntrants() { ::RemoveMarkedEntrants(g_CustomHorses); }

void CustomRaceScreen::AddByConditions() {
    // These starting values are the ones that filter nothing out in AddByFilters.
    int32_t winners = 1, origin = 1, ageClass = 2, sex = 2;
    if (!RunConditionDialog(&winners, &origin, &ageClass, &sex)) return;
    AddByFilters(winners, origin, ageClass, sex);
}

// Enters candidates that pass the four filters and returns how many were added. The player's own
// horses are left out, so he adds those by marking them.
uint32_t CustomRaceScreen::AddByFilters(int32_t winners, int32_t origin, int32_t ageClass, int32_t sex) {
    std::vector<uint16_t> kept;
    for (uint32_t r = 0; r < candidateCount; ++r) {
        const uint32_t id = candidates[r];
        if (IsPlayerHorse(id)) continue;
        if (winners == 0 && !IsHorseGradeOneWinner(id)) continue;
        if (origin == 0 && IsForeignBredHorse(id)) continue;
        const uint32_t age = GetHorseAge(id);
        // Class 0 takes horses of four and over, class 1 only three-year-olds, and class 2 sets no
        // limit. A sex of 2 likewise admits both.
        if ((ageClass == 0 && age < 4) || (ageClass == 1 && age != 3)) continue;
        if (sex < 2 && GetHorseSex(id) != static_cast<uint32_t>(sex)) continue;
        kept.push_back(static_cast<uint16_t>(id));
    }
    const uint32_t speaker = CurrentSecretarySpeaker();
    if (kept.empty()) {
        GetDialogue().Say(speaker, kMessageNoneFits);
        return 0;
    }
    // The highest earners come first, so they get the places when more horses fit than the table
    // has room for.
    std::stable_sort(kept.begin(), kept.end(), [](uint16_t a, uint16_t b) { return SortKey(a, 2) > SortKey(b, 2); });
    uint32_t added = 0;
    for (uint16_t id : kept) {
        if (g_CustomHorses.count >= kMaxEntrants) break;
        // A horse whose name is already entered is passed over, so using the command twice does
        // not enter him again.
        if (IsEntrantNameTaken(g_CustomHorses, GetHorseName(id, 0), kMaxEntrants)) continue;
        if (AddEntrantFromGame(g_CustomHorses, id)) ++added;
    }
    // Horses fitted the filters but none got in, which has a message of its own, apart from the
    // one for no match.
    if (added == 0) {
        GetDialogue().Say(speaker, kMessageNoneAdded);
    } else {
        GetDialogue().SayText(speaker, g_CustomHorses.count >= kMaxEntrants ? "フルゲート登録しました。" : "追加登録しました。");
    }
    return added;
}

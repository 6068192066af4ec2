// The selection panel of the owner-versus start selections and the stable overview.
#include "versus/selection_panel.h"

#include <vector>

#include "database/entities/broodmare.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "race/race_sound.h"
#include "versus/versus_common.h"
#include "versus/versus_selections.h"

namespace {

// Shows the participants on the left and the chosen one's picks on the right, repainting from its
// own arrays. A caller runs Open first, sets quotas or lists, then drives the turns with
// NextPicker, MoveParticipantCursor and RecordPick. selected_ decides whose list ItemCount, Paint
// and the row tests work on. The pointer has no effect until WaitForOk sets active_; from then on
// OnTick follows it, OnNotify opens a horse's information window, and OK ends the modal loop.
constexpr uint16_t kPanelId = 3840;
constexpr int32_t kBackdrop = 5;
constexpr int32_t kRowTop = 64;
constexpr int32_t kRowHeight = 24;
constexpr uint32_t kNameFit = 18;
constexpr uint32_t kNameMs = 500;

// Hit areas and text share one row grid: row 2 starts at 64 + 2 * 24 = 112 and its text at 68 + 48
// = 116, 4 pixels below the top of the row.
Rect ParticipantRect(int32_t i) { return Rect{17, kRowTop + kRowHeight * i, 150, kRowHeight}; }
Rect ItemRect(int32_t r) { return Rect{177, kRowTop + kRowHeight * r, 334, kRowHeight}; }
int32_t TextY(int32_t r) { return 68 + kRowHeight * r; }

}  // namespace

SelectionPanel::~SelectionPanel() {
    if (open_) Hide();
}

void SelectionPanel::Open(const uint16_t* participants, uint32_t count) {
    // The arrays hold 8 participants, so a count of 12 becomes 8 and the rest are left out. The
    // caller's array is read only up to count_.
    count_ = count < kMaxParticipants ? count : kMaxParticipants;
    for (uint32_t i = 0; i < kMaxParticipants; ++i) {
        participants_[i] = i < count_ ? participants[i] : 0;
        // Quota 0 with 0 picks already counts as done in IsDone, so the quotas have to be set
        // before the names are drawn, or they come out in the finished colour.
        quota_[i] = 0;
        picks_[i] = 0;
        listCount_[i] = 0;
        pickList_[i][0] = 0xFFFF;
    }
    namesShown_ = count_;
    selected_ = -1;
    forward_ = true;
    participantFrame_.Drop();
    itemFrame_.Drop();
    ScopedUpdateHold hold;
    Create(g_MainWindowId, kPanelId, selection_look::kWindowFlags, 136, 126, 528, 348, 250);
    ok_ = new PictureButton(kOk, Rect{456, 308, 56, 24}, 5887, 5898, 0xFFFF);
    AddChild(ok_);
    open_ = true;
    Show();
}

void SelectionPanel::Hide() {
    participantFrame_.Drop();
    itemFrame_.Drop();
    Widget::Hide();
    if (ok_ != nullptr) {
        RemoveChild(ok_);
        delete ok_;
        ok_ = nullptr;
    }
    open_ = false;
}

void SelectionPanel::SetList(uint32_t i, const uint16_t* ids, uint32_t count) {
    // At most 10 ids are taken; the array has an eleventh place, so the 0xFFFF end mark fits even
    // behind a full list. Index i is not checked and must be below 8.
    const uint32_t n = count < kListPlaces ? count : kListPlaces;
    for (uint32_t k = 0; k < n; ++k) pickList_[i][k] = ids[k];
    pickList_[i][n] = 0xFFFF;
    listCount_[i] = n;
}

int32_t SelectionPanel::NextPicker(int32_t current) {
    // Redraws the name of the one who has just picked, because a met quota changes its colour. A
    // negative current names nobody and draws nothing.
    if (current >= 0 && IsDone(static_cast<uint32_t>(current))) DrawParticipantName(static_cast<uint32_t>(current));
    return SnakeNextPicker(current, forward_, quota_, picks_, count_);
}

void SelectionPanel::IntroduceParticipants() {
    namesShown_ = 0;
    Redraw();
    for (uint32_t i = 0; i < count_; ++i) {
        // Raised before the name is drawn, so that a repaint during the wait also shows the names
        // introduced so far.
        namesShown_ = i + 1;
        DrawParticipantName(i);
        WaitOrSkip(kNameMs);
    }
}

void SelectionPanel::MoveParticipantCursor(uint32_t target) {
    const int32_t goal = static_cast<int32_t>(target);
    // Held skip key: the highlight goes straight there, without the steps' sounds.
    int32_t row = IsSkipKeyDown() ? goal : participantFrame_.Row();
    // With no row framed yet the walk starts at row 0. From row 1 to row 4 it frames 1, 2, 3 and 4
    // with three clicks; a start at the goal frames once and makes no sound.
    if (row == HighlightFrame::kNone) row = 0;
    for (;;) {
        participantFrame_.Place(*this, row, ParticipantRect(row));
        if (row == goal) return;
        row += row < goal ? 1 : -1;
        PlaySoundEffect(kClickSound, 0);
        WaitOrSkip(selection_look::kStepMs);
    }
}

void SelectionPanel::RecordPick(uint32_t i, const uint16_t* item) {
    // A null item, or an eleventh one, still counts as a pick but adds nothing to the list, so
    // picks_ can run ahead of listCount_.
    if (item != nullptr && listCount_[i] < kListPlaces) {
        pickList_[i][listCount_[i]++] = *item;
        pickList_[i][listCount_[i]] = 0xFFFF;
    }
    ++picks_[i];
    SelectParticipant(i);
    WaitOrSkip(selection_look::kPickShownMs);
}

void SelectionPanel::SelectParticipant(uint32_t i) {
    if (i >= count_) return;
    selected_ = static_cast<int32_t>(i);
    Redraw();
}

uint32_t SelectionPanel::ItemCount() const {
    if (selected_ < 0) return 0;
    const uint32_t i = static_cast<uint32_t>(selected_);
    // The selections show what was picked so far; the matings and the stables their whole list.
    const uint32_t shown = kind_ == SelectionKind::Matings || kind_ == SelectionKind::Stables ? listCount_[i] : picks_[i];
    // GiveUp and picks without an item can raise picks_ above the length of the list: with 5 picks
    // and 3 ids, 3 rows are shown and the end mark is not read as an id.
    return shown < listCount_[i] ? shown : listCount_[i];
}

void SelectionPanel::Paint() {
    // Both frames are dropped before the ground is cleared. Only the participant's is placed again
    // here; the item's can come back with a later OnTick.
    participantFrame_.Drop();
    itemFrame_.Drop();
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], kBackdrop, 0, 0, 0, *this);
    DrawPicture(g_PackPictureCache, 5835, 48, 40, 4, *this, 1);
    DrawPicture(g_PackPictureCache, 5836, 216, 40, 4, *this, 1);
    DrawHeader();
    for (uint32_t i = 0; i < namesShown_ && i < count_; ++i) DrawParticipantName(i);
    const uint32_t items = ItemCount();
    for (uint32_t r = 0; r < items; ++r) DrawItemRow(r);
    if (selected_ >= 0) participantFrame_.Place(*this, selected_, ParticipantRect(selected_));
}

void SelectionPanel::DrawHeader() {
    switch (kind_) {
        case SelectionKind::Broodmares: DrawPicture(g_PackPictureCache, 5778, 148, 0, 4, *this, 1); break;
        case SelectionKind::Matings:
            DrawPicture(g_PackPictureCache, 5779, 148, 0, 4, *this, 1);
            DrawPicture(g_PackPictureCache, 5838, 384, 40, 4, *this, 1);
            break;
        case SelectionKind::YoungHorses:
            // The remainder keeps the picture within 5780 to 5782; 5783 belongs to the stables.
            DrawPicture(g_PackPictureCache, 5780 + static_cast<int32_t>(youngKind_ % 3), 148, 0, 4, *this, 1);
            DrawPicture(g_PackPictureCache, 5837, 384, 40, 4, *this, 1);
            break;
        case SelectionKind::Stables:
            DrawPicture(g_PackPictureCache, 5783, 148, 0, 4, *this, 1);
            DrawPicture(g_PackPictureCache, 5837, 384, 40, 4, *this, 1);
            break;
    }
}

void SelectionPanel::DrawParticipantName(uint32_t i) {
    if (i >= count_) return;
    ScopedUpdateHold hold;
    // The stables take no part in the turns; without this exception a quota left at 0 would paint
    // their names as finished.
    const bool finished = kind_ != SelectionKind::Stables && IsDone(i);
    SetTextColor(4, finished ? selection_look::kTakenInk : kTextInk, 0);
    const uint32_t owner = participants_[i];
    const char* name = owner >= kVersusFirstOwner ? GetVersusParticipantName(owner - kVersusFirstOwner) : "";
    DrawTextFitAt(20, TextY(static_cast<int32_t>(i)), name, kNameFit);
}

void SelectionPanel::DrawItemRow(uint32_t row) {
    const uint32_t id = pickList_[selected_][row];
    const int32_t y = TextY(static_cast<int32_t>(row));
    SetTextColor(4, kTextInk, 0);
    switch (kind_) {
        case SelectionKind::Broodmares: DrawTextFitAt(180, y, GetBroodmareName(id), kNameFit); break;
        case SelectionKind::Matings: {
            DrawTextFitAt(180, y, GetBroodmareName(id), kNameFit);
            const uint32_t mate = GetBroodmareMate(id);
            if (mate < kStallionNone) DrawTextFitAt(348, y, GetStallionName(mate), kNameFit);
            break;
        }
        case SelectionKind::YoungHorses: {
            DrawTextFitAt(180, y, GetYoungHorseDisplayName(id), kNameFit);
            const uint32_t sire = GetYoungHorseSire(id);
            if (sire < kStallionNone) DrawTextFitAt(348, y, GetStallionName(sire), kNameFit);
            break;
        }
        case SelectionKind::Stables:
            DrawTextFitAt(180, y, GetHorseName(id, 0), kNameFit);
            DrawTextFitAt(348, y, GetHorseSireName(id), kNameFit);
            break;
    }
}

Point SelectionPanel::PointerInPanel() const {
    Screen* s = GetScreen();
    if (s == nullptr) return Point{-1, -1};
    const Point c = s->GetClientCursorPos();
    const Rect me = GetWindowRect();
    return Point{c.x - me.x, c.y - me.y};
}

int32_t SelectionPanel::ItemRowAt(Point p) const {
    const int32_t items = static_cast<int32_t>(ItemCount());
    for (int32_t r = 0; r < items; ++r)
        if (PointInRect(p, ItemRect(r))) return r;
    return -1;
}

int32_t SelectionPanel::ParticipantRowAt(Point p) const {
    for (int32_t i = 0; i < static_cast<int32_t>(count_); ++i)
        if (PointInRect(p, ParticipantRect(i))) return i;
    return -1;
}

void SelectionPanel::OnTick(InputEvent&) {
    if (!active_) return;
    const Point p = PointerInPanel();
    const int32_t item = ItemRowAt(p);
    if (item != itemFrame_.Row()) {
        ScopedUpdateHold hold;
        itemFrame_.Place(*this, item, ItemRect(item));
    }
    const int32_t participant = ParticipantRowAt(p);
    // Pointing at a name is enough to choose it, no click is needed. The comparison with selected_
    // saves a full redraw on every tick.
    if (participant >= 0 && participant != selected_) SelectParticipant(static_cast<uint32_t>(participant));
}

void SelectionPanel::OnNotify(InputEvent& event) {
    if (!active_ || event.type != kEventLeftButton) return;
    const int32_t item = itemFrame_.Row();
    // The click counts only when the framed row is also the row under the click itself, as the
    // frame dates from an earlier tick.
    if (item != HighlightFrame::kNone && ItemRowAt(event.pos) == item) {
        PlaySoundEffect(kClickSound, 0);
        WaitForRelease(g_MainWindowId);
        // Switched off while the information window is open, so that ticks and clicks reaching the
        // panel meanwhile do nothing.
        active_ = false;
        OpenItemInfo(static_cast<uint32_t>(item));
        active_ = true;
        return;
    }
    if (event.code == kOk) {
        g_ModalResult = kOk;
        g_ModalEndFlag = 1;
    }
}

void SelectionPanel::OpenItemInfo(uint32_t row) {
    const uint32_t items = ItemCount();
    if (selected_ < 0 || row >= items) return;
    // A copy, since the matings overwrite it with stallion ids and pickList_ must keep the mares.
    // info points to ids and position, so both have to outlive Browse.
    std::vector<uint16_t> ids(pickList_[selected_], pickList_[selected_] + items);
    ids.push_back(0xFFFF);
    int32_t position = static_cast<int32_t>(row);
    InfoRequest info;
    info.ids = ids.data();
    info.count = static_cast<int32_t>(items);
    info.position = &position;
    switch (kind_) {
        case SelectionKind::Broodmares:
            info.kind = InfoWindow::Broodmare;
            info.flags = 263;
            break;
        case SelectionKind::Matings: {
            // The mares' mates; a mare without one has nobody to show and is left out of the pages.
            uint32_t n = 0;
            const uint32_t clicked = GetBroodmareMate(ids[row]);
            if (clicked >= kStallionNone) return;
            for (uint32_t k = 0; k < items; ++k) {
                const uint32_t mate = GetBroodmareMate(ids[k]);
                if (mate >= kStallionNone) continue;
                if (k == row) position = static_cast<int32_t>(n);
                // Compacts in place: n never passes k, so no id is overwritten before it is read.
                // With mates none, 5 and 7 and a click on row 2, ids becomes 5, 7 and position 1.
                ids[n++] = static_cast<uint16_t>(mate);
            }
            ids[n] = 0xFFFF;
            info.count = static_cast<int32_t>(n);
            info.kind = InfoWindow::Stallion;
            info.flags = 7;
            break;
        }
        case SelectionKind::YoungHorses:
            info.kind = InfoWindow::YoungHorse;
            info.flags = 1031;
            break;
        case SelectionKind::Stables:
            info.kind = InfoWindow::Racehorse;
            info.flags = 95;
            break;
    }
    GetDialogue().Browse(info);
    Redraw();
}

void SelectionPanel::WaitForOk() {
    active_ = true;
    g_ModalEndFlag = 0;
    g_ModalResult = -1;
    RunModal(g_MainWindowId);
    active_ = false;
}

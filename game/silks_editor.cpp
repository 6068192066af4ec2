// The racing-silks editor.
#include "game/silks_editor.h"

#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// The editor area, captured once and copied back on every click.
constexpr Rect kArea{8, 40, 784, 472};
constexpr uint32_t kAreaPixels = static_cast<uint32_t>(kArea.w) * static_cast<uint32_t>(kArea.h);
// The area holds 784 x 472 = 370048 pixels of two bytes each; with the two bytes added, the buffer
// takes 740098 bytes.
constexpr uint32_t kAreaBytes = kAreaPixels * 2 + 2;

constexpr int32_t kBoardKey = 89;
constexpr int32_t kPreviewFrame = 1843;
constexpr Point kPreviewFrameAt{68, 96};
constexpr Point kSilksEditorPreviewAt{100, 140};
constexpr int32_t kSilksEditorCellMarker = 741;
constexpr int32_t kColourMarker = 743;
// Indicators: whether the pattern colours can be chosen.
constexpr Point kPatternIndicatorAt{24, 308};
constexpr Point kSubPatternIndicatorAt{24, 396};
// Indexed by the presence flag: the first picture while the pattern is absent, the second while it
// is present. The pair below works the same way.
constexpr int32_t kPatternIndicator[2] = {380, 382};
constexpr int32_t kSubPatternIndicator[2] = {381, 383};

constexpr uint16_t kWindowFlags = kWidgetModal | WidgetModeFlags(kRasterCopyNonZero);

// Pattern 7 is made to go with second patterns 7-9, in one shared colour.
constexpr uint32_t kLinkedPattern = 7;
bool IsLinkedSubPattern(uint32_t v) { return v >= 7 && v <= 9; }

constexpr uint32_t kAskDemonstration = 7107;
constexpr uint32_t kExplanation = 7108;        // 7108-7110
constexpr uint32_t kDemonstrated = 7111;       // 7111-7113
constexpr uint32_t kAfterExplanation = 7114;
constexpr uint32_t kTakenText = 7115;
constexpr uint32_t kTooManyColoursText = 7116;
constexpr uint32_t kAskAccept = 7117;
constexpr uint32_t kLikePlayersText = 33056;

// Indexed by group minus kSilksColour1Cells and relative to kArea: colours 1 and 2 stand on the
// left, colours 3 and 4 on the right.
constexpr Point kColourCellBase[4] = {{24, 296}, {24, 384}, {408, 296}, {408, 384}};

// The right and bottom edges are outside, so a rectangle 40 wide at x 24 takes 24 to 63.
bool Contains(const Rect& r, Point p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }

// Returns a reference, so callers both read and write through it. A group outside the first five
// gives colour 4, so pass only 0 to 5.
uint32_t& GroupValue(SilksValues& s, int group) {
    switch (group) {
        case kSilksPatternCells: return s.pattern;
        case kSilksSubPatternCells: return s.subPattern;
        case kSilksColour1Cells: return s.colour1;
        case kSilksColour2Cells: return s.colour2;
        case kSilksColour3Cells: return s.colour3;
        default: return s.colour4;
    }
}

// A record from another player's file may hold values outside the cells; they read as 0.
SilksValues WithinCells(SilksValues s) {
    for (int g = 0; g < kSilksCellGroups; ++g) {
        uint32_t& v = GroupValue(s, g);
        // The cell count itself is already out of range: valid cells run from 0 to count - 1.
        if (v >= SilksCellCount(g)) v = 0;
    }
    return s;
}

// The coupling of pattern 7 with second patterns 7-9, applied to the clicked cells (kSilksNoCell
// where a group was not hit) against the values before the click.
void CoupleClickedCells(const SilksValues& current, uint32_t (&hit)[kSilksCellGroups]) {
    uint32_t& pattern = hit[kSilksPatternCells];
    uint32_t& sub = hit[kSilksSubPatternCells];
    uint32_t& colour1 = hit[kSilksColour1Cells];
    uint32_t& colour2 = hit[kSilksColour2Cells];
    if (pattern != kSilksNoCell) {
        if (pattern == kLinkedPattern) {
            // The second pattern gets the same number, 7, and its colour follows colour 1. With
            // colour 1 at 3, a click on pattern 7 gives second pattern 7 and colour 2 = 3.
            sub = kLinkedPattern;
            colour2 = current.colour1;
        } else if (current.pattern == kLinkedPattern) {
            // Leaving pattern 7 also drops the second pattern, so a linked second pattern does not
            // stay behind beside, say, pattern 2.
            sub = 0;
        }
        return;
    }
    if (sub != kSilksNoCell) {
        if (IsLinkedSubPattern(sub)) {
            pattern = kLinkedPattern;
            // The mirror of the case above: here the second pattern was clicked, so its colour is
            // the one that is kept and the first pattern takes it over.
            colour1 = current.colour2;
        } else if (current.pattern == kLinkedPattern) {
            pattern = 0;
        }
        return;
    }
    // No pattern cell was hit. While the pair is linked, a click on either pattern colour is
    // copied to the other, which keeps both equal.
    if (current.pattern == kLinkedPattern || IsLinkedSubPattern(current.subPattern)) {
        if (colour1 != kSilksNoCell) {
            colour2 = colour1;
        } else if (colour2 != kSilksNoCell) {
            colour1 = colour2;
        }
    }
}

}  // namespace

// ---- Cells and rules ---------------------------------------------------------------------------

uint32_t SilksCellCount(int group) {
    switch (group) {
        case kSilksPatternCells: return kSilksPatternCount;
        case kSilksSubPatternCells: return kSilksSubPatternCount;
        default: return kSilksColourCount;
    }
}

// Works in coordinates relative to the area and adds the area's corner at the end. The second row
// of pattern cells begins one step further right than the first. Pattern cell 12 is the second one
// of that row: x = 322 + 44 = 366, y = 40 + 48 = 88, so (374, 128) in the window.
Rect SilksCellRect(int group, uint32_t cell) {
    const int32_t i = static_cast<int32_t>(cell);
    Rect r{0, 0, 40, 16};
    if (group == kSilksPatternCells || group == kSilksSubPatternCells) {
        const int32_t perRow = group == kSilksPatternCells ? 11 : 10;
        const int32_t top = group == kSilksPatternCells ? 40 : 168;
        r = i < perRow ? Rect{278 + 44 * i, top, 48, 32} : Rect{322 + 44 * (i - perRow), top + 48, 48, 32};
    } else {
        const Point base = kColourCellBase[group - kSilksColour1Cells];
        // Seven colours to a row: cell 7 starts the second row, 24 pixels lower. For colour 1 that
        // is (24, 320), or (32, 360) in the window.
        r = i < 7 ? Rect{base.x + 52 * i, base.y, 40, 16} : Rect{base.x + 52 * (i - 7), base.y + 24, 40, 16};
    }
    return Rect{r.x + kArea.x, r.y + kArea.y, r.w, r.h};
}

// Colours 3 and 4 must agree in every case, so they are compared first; the later cases only
// decide which pattern colours may differ.
bool IsSameSilks(const SilksValues& a, const SilksValues& b) {
    const bool bases = a.colour3 == b.colour3 && a.colour4 == b.colour4;
    if (!bases) return false;
    if (a.pattern == b.pattern && a.subPattern == b.subPattern && a.colour1 == b.colour1 && a.colour2 == b.colour2)
        return true;
    const bool noPattern = a.pattern == 0 && b.pattern == 0;
    const bool noSub = a.subPattern == 0 && b.subPattern == 0;
    // Without a first pattern colour 1 is not compared: two silks with second pattern 3 and colour
    // 2 = 4 are the same even if colour 1 is 1 in one and 5 in the other.
    if (noPattern && a.subPattern == b.subPattern && a.colour2 == b.colour2) return true;
    if (noSub && a.pattern == b.pattern && a.colour1 == b.colour1) return true;
    return noPattern && noSub;
}

bool HasTooManySilksColours(const SilksValues& s) {
    if (s.pattern == 0 || s.subPattern == 0) return false;
    const uint32_t c[4] = {s.colour1, s.colour2, s.colour3, s.colour4};
    // Compares each of the six pairs once; a single match is enough to pass, so 1, 2, 3, 3 is not
    // too many.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (c[i] == c[j]) return false;
    return true;
}

// ---- The editor --------------------------------------------------------------------------------

SilksEditor::~SilksEditor() {
    // Hide frees the buffer and clears the pointer, so the check below finds work only when the
    // editor was not shown but still holds a buffer.
    if (flags & kWidgetShown) Hide();
    if (cleanArea) {
        g_WorkHeap.Free(cleanArea);
        cleanArea = nullptr;
    }
}

// The values, flags and buffer are set before the window is created, because the first Paint
// relies on them. A call while the editor is shown changes nothing.
void SilksEditor::Show(uint32_t ownerId, int guided) {
    if (flags & kWidgetShown) return;
    values = WithinCells(ReadOwnerSilks(ownerId));
    patternPresent = values.pattern != 0;
    subPatternPresent = values.subPattern != 0;
    firstPaint = true;
    demonstrationPending = true;
    owner = ownerId;
    speaker = guided ? SpecialSpeaker(0) : CurrentSecretarySpeaker();
    cleanArea = static_cast<uint16_t*>(g_WorkHeap.Alloc(kAreaBytes));
    // Writes the values back at once, so the record holds the ones brought within the cells before
    // ShowSilks composes the preview from the owner's id.
    StoreSilks();
    Create(g_MainWindowId, 240, kWindowFlags, 0, 0, 800, 600, 0xFFFF);
    Widget::Show();
}

// Can be called again after the window is closed: the shown flag and the cleared pointer keep the
// window and the buffer from being released twice.
void SilksEditor::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    if (cleanArea) {
        g_WorkHeap.Free(cleanArea);
        cleanArea = nullptr;
    }
}

void SilksEditor::StoreSilks() { WriteOwnerSilks(owner, values); }

void SilksEditor::DrawBackdrop() {
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBoardKey, kArea.x, kArea.y, kRasterCopy, *this);
    DrawPicture(g_PackPictureCache, kPreviewFrame, kPreviewFrameAt.x, kPreviewFrameAt.y, kRasterCopyNonZero, *this, 0);
    DrawIndicators();
}

// Puts back the clean editor area inside the rectangle; without the buffer the board is drawn
// again from its pictures.
void SilksEditor::RestoreArea(const Rect& rect) {
    if (cleanArea == nullptr) {
        DrawBackdrop();
        return;
    }
    // Copied line by line, because the buffer's rows are 784 pixels wide whatever the rectangle's
    // width. The rectangle must lie inside kArea. For the accept button at (680, 476) the first
    // row starts at pixel 436 * 784 + 672 = 342496.
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        const uint16_t* row = cleanArea + (y - kArea.y) * kArea.w + (rect.x - kArea.x);
        BlitImage(rect.x, y, rect.w, 1, kRasterCopy, row, 0);
    }
}

void SilksEditor::DrawIndicators() {
    DrawPicture(g_PackPictureCache, kPatternIndicator[patternPresent ? 1 : 0], kPatternIndicatorAt.x,
                kPatternIndicatorAt.y, kRasterCopyNonZero, *this, 0);
    DrawPicture(g_PackPictureCache, kSubPatternIndicator[subPatternPresent ? 1 : 0], kSubPatternIndicatorAt.x,
                kSubPatternIndicatorAt.y, kRasterCopyNonZero, *this, 0);
}

void SilksEditor::DrawMarker(int group) {
    // The value must be a valid cell of its group, or the marker lands off the board; WithinCells,
    // OnClick and SetParts keep it so.
    const Rect cell = SilksCellRect(group, GroupValue(values, group));
    const int32_t picture = group <= kSilksSubPatternCells ? kSilksEditorCellMarker : kColourMarker;
    DrawPicture(g_PackPictureCache, picture, cell.x, cell.y, kRasterCopyNonZero, *this, 0);
}

// Only adds markers and removes none, so the area has to be restored or redrawn first. The colour
// of an absent pattern gets no marker, as it cannot be chosen then.
void SilksEditor::DrawChoices() {
    DrawMarker(kSilksPatternCells);
    DrawMarker(kSilksSubPatternCells);
    DrawIndicators();
    if (patternPresent) DrawMarker(kSilksColour1Cells);
    if (subPatternPresent) DrawMarker(kSilksColour2Cells);
    DrawMarker(kSilksColour3Cells);
    DrawMarker(kSilksColour4Cells);
}

// Passes the owner's id, not the working values, so a change has to go through StoreSilks before
// this call.
void SilksEditor::ShowSilks() { ComposeSilks(*this, owner, kSilksEditorPreviewAt.x, kSilksEditorPreviewAt.y); }

void SilksEditor::Paint() {
    ScopedUpdateHold hold;
    DrawBackdrop();
    // Captured after the backdrop and before the choices. Taken any later, the buffer would hold
    // the first markers, and each RestoreArea would bring them back.
    if (firstPaint && cleanArea) ReadPixels(kArea.x, kArea.y, kArea.w, kArea.h, cleanArea);
    DrawChoices();
    ShowSilks();
    firstPaint = false;
}

void SilksEditor::OnNotify(InputEvent& event) {
    if (event.type == kEventLeftButton) OnClick(event.pos);
}

int SilksEditor::OnRightButton(InputEvent& event) {
    event.code = 0xFFFF;
    return 1;
}

// Finds what was hit at the press, waits for the release, then acts. A cell changes, stores and
// redraws the silks; the buttons go to AcceptClicked or ClearParts.
void SilksEditor::OnClick(Point at) {
    uint32_t hit[kSilksCellGroups];
    bool anyCell = false;
    for (int g = 0; g < kSilksCellGroups; ++g) {
        hit[g] = kSilksNoCell;
        // Stops at the first cell hit. Pattern cells are 48 wide but 44 apart, so neighbours share
        // four columns: window x 331 in the top pattern row lies in cells 0 and 1 and counts as
        // cell 0.
        for (uint32_t i = 0; i < SilksCellCount(g) && hit[g] == kSilksNoCell; ++i) {
            if (Contains(SilksCellRect(g, i), at)) hit[g] = i;
        }
        anyCell = anyCell || hit[g] != kSilksNoCell;
    }
    const bool accept = Contains(kSilksAcceptButton, at);
    const bool reset = Contains(kSilksResetButton, at);
    WaitForRelease(g_MainWindowId);

    if (anyCell || accept || reset) {
        if (IsSoundOn()) PlaySoundEffect(kClickSound, 0);
    }
    if (anyCell) {
        // Must run before the values change, since it compares the click with the pattern and
        // colours that stood before it.
        CoupleClickedCells(values, hit);
        ScopedUpdateHold hold;
        RestoreArea(kArea);
        auto take = [&](int group) {
            if (hit[group] != kSilksNoCell) GroupValue(values, group) = hit[group];
        };
        // The patterns go first and their flags are renewed before the colours are taken. So a
        // click on pattern 7 makes the second pattern present in time for colour 2, while a click
        // on a colour 1 cell without a pattern leaves the colour as it was.
        take(kSilksPatternCells);
        patternPresent = values.pattern != 0;
        take(kSilksSubPatternCells);
        subPatternPresent = values.subPattern != 0;
        if (patternPresent) take(kSilksColour1Cells);
        if (subPatternPresent) take(kSilksColour2Cells);
        take(kSilksColour3Cells);
        take(kSilksColour4Cells);
        DrawChoices();
        StoreSilks();
        ShowSilks();
        return;
    }
    if (accept) {
        AcceptClicked();
    } else if (reset) {
        // This marker lasts only until ClearParts restores the whole area.
        DrawPicture(g_PackPictureCache, kSilksEditorCellMarker, kSilksResetButton.x, kSilksResetButton.y, kRasterCopyNonZero,
                    *this, 0);
        ClearParts();
    }
}

void SilksEditor::AcceptClicked() {
    DrawPicture(g_PackPictureCache, kSilksEditorCellMarker, kSilksAcceptButton.x, kSilksAcceptButton.y, kRasterCopyNonZero,
                *this, 0);
    uint32_t refusal = 0;
    // The first reason that applies is the one spoken, and with a reason the question of
    // acceptance is not asked.
    if (IsSilksTaken()) {
        refusal = kTakenText;
    } else if (HasTooManyColours()) {
        refusal = kTooManyColoursText;
    } else if (IsPartnerOwner(owner) && IsSameSilks(values, WithinCells(ReadOwnerSilks(kOwnerPlayer)))) {
        refusal = kLikePlayersText;
    }
    // One-shot talks: the talk window opens for the one text or question only.
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    bool accepted = false;
    if (refusal != 0) {
        d.Say(speaker, refusal);
    } else {
        accepted = d.Ask(speaker, kAskAccept);
    }
    d.Close();
    if (accepted) {
        StoreSilks();
        // Ends the RunModal loop in RunSilksEditor. A refusal or a no leaves the flag alone, and
        // the editing goes on.
        g_ModalEndFlag = 1;
    }
    // The marker goes; the button stands as it was.
    ScopedUpdateHold hold;
    // With the buffer only the button's rectangle is put back. Without it RestoreArea draws the
    // whole board, which wipes the markers and preview, so they are drawn again.
    if (cleanArea) {
        RestoreArea(kSilksAcceptButton);
    } else {
        RestoreArea(kArea);
        DrawChoices();
        ShowSilks();
    }
}

void SilksEditor::ClearParts() {
    values = SilksValues{};
    // The flags are kept apart from the values, and the drawing reads the flags, so both have to
    // be reset together.
    patternPresent = false;
    subPatternPresent = false;
    StoreSilks();
    ScopedUpdateHold hold;
    RestoreArea(kArea);
    DrawChoices();
    ShowSilks();
}

void SilksEditor::SetParts(uint32_t pattern, uint32_t subPattern, uint32_t colour1, uint32_t colour2,
                           uint32_t colour3, uint32_t colour4) {
    const uint32_t parts[kSilksCellGroups] = {pattern, subPattern, colour1, colour2, colour3, colour4};
    SilksValues next = values;
    for (int g = 0; g < kSilksCellGroups; ++g) {
        // A number beyond the group's cells is skipped just like kSilksNoCell, and the old value
        // stays.
        if (parts[g] != kSilksNoCell && parts[g] < SilksCellCount(g)) GroupValue(next, g) = parts[g];
    }
    // Patterns are set before colours so that the flags tell which pattern colours may change. The
    // coupling of pattern 7 is not applied here: the caller has to pass a matching set.
    values.pattern = next.pattern;
    values.subPattern = next.subPattern;
    patternPresent = values.pattern != 0;
    subPatternPresent = values.subPattern != 0;
    if (patternPresent) values.colour1 = next.colour1;
    if (subPatternPresent) values.colour2 = next.colour2;
    values.colour3 = next.colour3;
    values.colour4 = next.colour4;
    ScopedUpdateHold hold;
    RestoreArea(kArea);
    DrawChoices();
    StoreSilks();
    ShowSilks();
}

bool SilksEditor::IsSilksTaken() const {
    for (uint32_t id = 0; id < kOwnerDetailedCount; ++id) {
        if (IsPlayerOwner(id) || IsPartnerOwner(id) || IsVersusOwnerId(id) || id == owner) continue;
        // A stored profile without a name is an empty slot.
        if (IsRegisteredOwnerId(id) && GetOwnerFamilyName(id)[0] == 0) continue;
        // The comparison is by look: silks without patterns count as taken when another owner
        // without patterns has the same colours 3 and 4.
        if (IsSameSilks(values, ReadOwnerSilks(id))) return true;
    }
    return false;
}

void SilksEditor::OnTick(InputEvent&) {
    // Only the guide gives the demonstration; with the secretary as speaker the pending flag
    // simply stays set.
    if (!demonstrationPending || speaker != SpecialSpeaker(0)) return;
    // The talk below runs its own loops, whose ticks come back here.
    demonstrationPending = false;
    RunDemonstration();
}

void SilksEditor::RunDemonstration() {
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    if (d.Ask(speaker, kAskDemonstration)) {
        for (uint32_t i = 0; i < 3; ++i) d.Say(speaker, kExplanation + i);
        for (uint32_t i = 0; i < 3; ++i) {
            {
                // Closing the talk, changing the silks and opening the talk again happen under one
                // hold, which ends with this block, before the next text is said.
                ScopedUpdateHold hold;
                d.Close();
                // Shows second patterns 7, 8 and 9 in turn beside pattern 7. Both pattern colours
                // are 6, as the linked pair needs one shared colour.
                SetParts(kLinkedPattern, kLinkedPattern + i, 6, 6, 0, 0);
                d.Open(speaker);
            }
            d.Say(speaker, kDemonstrated + i);
        }
        // SetParts has stored each example in the owner's record, so without this the last one
        // would remain there. The player starts from cleared silks, not from those held before the
        // demonstration.
        ClearParts();
    }
    // Said after a no to the demonstration as well.
    d.Say(speaker, kAfterExplanation);
    d.Close();
}

// The editor lives on the stack for the whole modal run; Hide closes it and frees its buffer
// before the destructor runs.
void RunSilksEditor(uint32_t owner, int guided) {
    SilksEditor editor;
    editor.Show(owner, guided);
    RunModal(g_MainWindowId);
    editor.Hide();
}

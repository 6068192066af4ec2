// The facility window.
#include "breeding/facility_window.h"

#include <cstdio>
#include <cstring>

#include "breeding/ranch_layout.h"
#include "breeding/ranch_view.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/text_input_dialog.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// The secretary's and the ranch manager's lines.
constexpr uint32_t kMessageIntroduceSlope = 11007;
constexpr uint32_t kMessageChooseSite = 11008;
constexpr uint32_t kMessageConfirmSite = 11009;
constexpr uint32_t kMessageOrderShortOfMoney = 11010;
constexpr uint32_t kMessageOrder = 11011;
constexpr uint32_t kMessageOrderPlaced = 11012;
constexpr uint32_t kMessageCannotAfford = 11055;
constexpr uint32_t kMessageAllBuilt = 11056;
constexpr uint32_t kMessageGrassAllRenewed = 11057;

// The window, its panel and the site chooser are all created with this id.
constexpr uint16_t kWindowId = 240;
constexpr uint16_t kBackgroundColour = 0x0842;
constexpr uint16_t kFrameColour = 0x6800;
// Must equal the repaint price in the catalogue's table (column 5), because Order recognises a
// repaint by its cost.
constexpr uint32_t kRepaintCost = 200;
constexpr uint32_t kMoneyToSpare = 3000;   // below the cost plus this the question warns

constexpr int32_t kFramePicture = 1734;
constexpr int32_t kBoardPicture = 1735;
constexpr int32_t kCannotAffordMark = 135;
constexpr int32_t kGrassDoneStamp = 136;
constexpr int32_t kFieldDoneStamp = 181;
constexpr int32_t kSelectionMarker = 741;
constexpr int32_t kColourMarker = 743;
// The ten digits follow one another: '8' is drawn with 5732.
constexpr int32_t kFirstDigitPicture = 5724;
constexpr int32_t kOtherWidePicture = 5736;
constexpr int32_t kWeekPicture = 5740;

// Places on the screen.
constexpr Rect kPictureArea{66, 100, 336, 224};
constexpr Rect kInfoArea{76, 348, 316, 195};
// Covers the large picture and the info box together, so clearing it wipes both.
constexpr Rect kLeftArea{66, 100, 336, 453};
constexpr int32_t kCostX = 168, kCostY = 384, kWeeksX = 168, kWeeksY = 408;
constexpr int32_t kDescriptionX = 80, kDescriptionY = 468;
constexpr int32_t kStampX = 170, kStampY = 128;
// The right edge stops one pixel short of the colour swatches, which begin at 688.
constexpr int32_t kHoverLeft = 481, kHoverRight = 687;
constexpr int32_t kSwatchX = 688, kSwatchY = 296, kSwatchStep = 28, kSwatchW = 56, kSwatchH = 16;
constexpr int32_t kButtonRowY = 517;
constexpr int32_t kFrameW = 90, kFrameH = 46;

// The finished board of a ranch whose every facility is built, by kind.
const int32_t kCompleteIcons[kFacilityKindCount] = {109, 110, 111, 115, 116, 112, 113, 114, 118, 117};

// The order and close buttons animate like the entry dialogs' OK and cancel.
const int32_t* const kOrderFrames = kInputOkFrames;
const int32_t* const kCloseFrames = kInputCancelFrames;

// The board has two columns of five: kinds 0-4 on the left, 5-9 on the right. Kind 7 falls in row
// 2 of the right column, its icon at x 580, y 284 + 96 = 380.
uint32_t RowOf(uint32_t kind) { return kind % 5; }
int32_t ColumnX(uint32_t kind, int32_t left, int32_t right) { return kind < 5 ? left : right; }
Rect IconRect(uint32_t kind) { return Rect{ColumnX(kind, 484, 580), 284 + 48 * static_cast<int32_t>(RowOf(kind)), 88, 44}; }
// Wider than the icon, starting 3 pixels to its left. Rows are 48 apart and 44 high, which leaves
// a 4-pixel gap that belongs to no kind.
Rect HitRect(uint32_t kind) { return Rect{ColumnX(kind, 481, 577), 284 + 48 * static_cast<int32_t>(RowOf(kind)), 94, 44}; }
// One pixel outside the icon on each side: a 90 by 46 frame around 88 by 44.
Point FramePlace(uint32_t kind) { return Point{ColumnX(kind, 483, 579), 283 + 48 * static_cast<int32_t>(RowOf(kind))}; }

// Every image buffer holds one word more than its pixels. The large picture takes 336 * 224 + 1 =
// 75265 words, and offsets into a block of images must use this same size.
uint32_t ImageWords(const Rect& r) { return static_cast<uint32_t>(r.w * r.h) + 1; }
uint32_t ImageBytes(const Rect& r) { return ImageWords(r) * 2; }

bool IsUnpaintedKind(uint32_t kind) { return !IsPaintedKind(kind); }
// Works on these three store no site in the work record.
bool FacilityHasNoSlotOfItsOwn(uint32_t k) { return k == kSlotSlope || k == kSlotTrack || k == kSlotPastureGrass; }

void PlayClick() {
    if (IsSoundOn()) PlaySoundEffect(kClickSound, 0);
}

// The player's point on a widget, in its own coordinates.
bool CursorOn(Widget& w, Point& p) {
    Screen* screen = w.GetScreen();
    // p is left as it was, so callers start it at -1, -1, which hits nothing.
    if (!screen) return false;
    const Point c = screen->GetClientCursorPos();
    const Rect o = w.GetWindowRect();
    p = Point{c.x - o.x, c.y - o.y};
    return true;
}

// Takes one block for count images laid end to end; the n-th begins at n * ImageWords(r).
uint16_t* TakeImages(uint32_t count, const Rect& r) {
    return static_cast<uint16_t*>(g_WorkHeap.Alloc(count * ImageBytes(r)));
}

// Clears the caller's pointer as well, so a second call, as when the destructor follows Hide,
// frees nothing twice.
void GiveBack(uint16_t*& block) {
    if (block) g_WorkHeap.Free(block);
    block = nullptr;
}

}  // namespace

// ---- Table and amounts ---------------------------------------------------------------------------------

FacilityTable MakeFacilityTable(const FacilityState& s, bool allEndingsSeen) {
    FacilityTable t;
    t.allEndingsSeen = allEndingsSeen ? 1 : 0;
    t.finalUpgradeOpen = s.finalOpen ? 1 : 0;
    // Every figure is fixed here when the window opens, so the price drawn in the info box is the
    // price Order charges.
    for (uint32_t k = 0; k < kFacilityKindCount; ++k) {
        t.firstExpansion[k] = IsFirstExpansion(s, k) ? 1 : 0;
        t.complete[k] = IsFacilityComplete(s, k) ? 1 : 0;
        t.cost[k] = FacilityCost(s, k);
        t.weeks[k] = FacilityBuildWeeks(s, k);
        t.pictureBase[k] = static_cast<uint32_t>(FacilityPictureBase(s, k));
        t.infoPicture[k] = static_cast<uint32_t>(FacilityInfoPicture(s, k));
        t.description[k] = FacilityDescription(s, k);
        t.label[k] = FacilityActionLabel(s, k);
    }
    return t;
}

// Walks the text as Shift-JIS bytes. A single byte advances 8 pixels and is drawn if it is a
// digit; a two-byte character advances 16. "12週間" at x 168 puts 1 at 168, 2 at 176 and the week
// picture at 184, then stops without drawing the rest.
void DrawPictureDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    static const char* const kWeek = "週";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
        if (!lead) {
            if (*p >= '0' && *p <= '9') DrawPictureAt(kFirstDigitPicture + (*p - '0'), x, y, kRasterCopyNonZero, panel);
            x += 8;
            ++p;
            continue;
        }
        // A lead byte at the end of the text has no partner, and stepping on by two would pass the
        // terminator.
        if (p[1] == 0) break;
        if (p[0] == static_cast<unsigned char>(kWeek[0]) && p[1] == static_cast<unsigned char>(kWeek[1])) {
            DrawPictureAt(kWeekPicture, x, y, kRasterCopyNonZero, panel);
            break;
        }
        DrawPictureAt(kOtherWidePicture, x, y, kRasterCopyNonZero, panel);
        x += 16;
        p += 2;
    }
}

// ---- Window --------------------------------------------------------------------------------------------

FacilityWindow::~FacilityWindow() {
    // Hide also deletes the panel and clears the pointer, so the delete below matters when the
    // window was not shown.
    if (flags & kWidgetShown) Hide();
    delete panel;
}

// The state is read first and the table built from it, and both must be ready before the panel is
// made, because the panel reads them through its reference to this window.
void FacilityWindow::Create(int complete) {
    allComplete = complete;
    const bool endings = AreAllEndingsSeen();
    state = ReadFacilityState(endings);
    table = MakeFacilityTable(state, endings);
    for (uint32_t slot = 0; slot < kRanchSlots; ++slot) {
        const uint32_t k = GetRanchSlotFacility(kRanchPlayer, slot);
        // Keeps the present colour of the main building and the barns by slot facility; RecordWork
        // stores it beside the newly chosen one.
        if (k == kSlotMainBuilding || (k >= kSlotFirstBarn && k <= kSlotLastBarn)) {
            slotColour[k] = GetRanchSlotLevel(kRanchPlayer, slot);
        }
    }
    Widget::Create(g_MainWindowId, kWindowId, 0x20A8, 0, 0, 800, 600, 0xFFFF);
    // Only the ground mixes with the main screen; the board and its words cover it.
    blendColour = kBackgroundColour;
    Widget::Show();
    panel = new FacilityPanel(*this);
    panel->Show();
}

// The panel goes first, as it refers to this window. The tests allow a repeated call.
void FacilityWindow::Hide() {
    if (panel) {
        panel->Hide();
        delete panel;
        panel = nullptr;
    }
    if (flags & kWidgetShown) Widget::Hide();
}

void FacilityWindow::DrawBoard() {
    DrawPictureAt(kBoardPicture, 468, 274, kRasterCopy, *this);
    const uint32_t funds = GetPlayerFunds();
    // When allComplete is set, the finished icons replace those chosen by state.
    for (uint32_t k = 0; k < kFacilityKindCount; ++k) {
        const Rect r = IconRect(k);
        DrawPictureAt(allComplete ? kCompleteIcons[k] : BoardIcon(state, k), r.x, r.y, kRasterCopyNonZero, *this);
    }
    // A second pass lays the marks over the icons. A price equal to the funds gets no mark, which
    // matches the test in ClickKind: with 20000 in hand a step of 20000 is open and one of 30000
    // is marked.
    for (uint32_t k = 0; k < kFacilityKindCount; ++k) {
        const Rect r = IconRect(k);
        if (table.cost[k] > funds && !table.complete[k]) DrawPictureAt(kCannotAffordMark, r.x, r.y, kRasterCopyNonZero, *this);
    }
}

// Ground, frame and board are drawn from back to front; the frame's zero pixels let the ground
// show through.
void FacilityWindow::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 800, 600, 0, 0, kBackgroundColour);
    DrawPictureAt(kFramePicture, 32, 72, kRasterCopyNonZero, *this);
    DrawBoard();
}

// ---- Panel ---------------------------------------------------------------------------------------------

FacilityPanel::FacilityPanel(FacilityWindow& window) : window_(window) {}

// Hide already removes the buttons and caches; repeating both calls covers a panel that was not
// shown, and does nothing otherwise.
FacilityPanel::~FacilityPanel() {
    if (flags & kWidgetShown) Hide();
    DeleteButtons();
    FreeCaches();
}

void FacilityPanel::TakeCaches() {
    // Each cache is taken on its own; a missing one only means its pictures are drawn each time.
    if (!pictures_) pictures_ = TakeImages(kFacilityKindCount * 8, kPictureArea);
    if (!infoBoxes_) infoBoxes_ = TakeImages(kFacilityKindCount, kInfoArea);
    if (!buttonFace_) buttonFace_ = TakeImages(1, Rect{0, 0, kFrameW, kFrameH});
    // The flags are cleared even when a block is kept, since its images may come from an earlier
    // showing.
    std::memset(pictureValid_, 0, sizeof pictureValid_);
    std::memset(infoValid_, 0, sizeof infoValid_);
    faceSaved_ = false;
}

void FacilityPanel::FreeCaches() {
    GiveBack(pictures_);
    GiveBack(infoBoxes_);
    GiveBack(buttonFace_);
}

// Each button leaves the child list before it is deleted, otherwise the list would hold a pointer
// to freed memory. The loop goes over addresses of the members so that both end up null.
void FacilityPanel::DeleteButtons() {
    for (SpriteButton** b : {&orderButton, &closeButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

// Starts each showing afresh: kind 0 displayed, no selection, colour 0 and no site. The two
// buttons carry command numbers that come back in OnNotify as event.code.
void FacilityPanel::Show() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kWindowId, 0x2088, 0, 0, 800, 600, 0xFFFF);
    TakeCaches();
    displayedKind = 0;
    framedKind = 0;
    selectedKind = kNoKind;
    colour = 0;
    chosen = choiceActive = 0;
    newSite = siteA = siteB = kNoSite;
    orderButton = new SpriteButton(static_cast<uint16_t>(kFacilityOrderCommand), Rect{604, kButtonRowY, 64, 64},
                                   Rect{0, 0, 64, 64}, 0xFFFF, 1, kOrderFrames, 4258, kButtonHoverByImage);
    closeButton = new SpriteButton(static_cast<uint16_t>(kFacilityCloseCommand), Rect{684, kButtonRowY, 64, 64},
                                   Rect{0, 0, 64, 64}, 0xFFFF, 1, kCloseFrames, 4269, kButtonHoverByImage);
    AddChild(orderButton);
    AddChild(closeButton);
    Widget::Show();
}

void FacilityPanel::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    DeleteButtons();
    FreeCaches();
}

// The cache has eight images for each kind: kind 3 in colour 5 is image 3 * 8 + 5 = 29. Unpainted
// kinds are asked for with colour 0 and use just the first of their eight.
void FacilityPanel::DrawFacilityPicture(uint32_t kind, uint32_t shownColour) {
    const uint32_t index = kind * 8 + shownColour;
    uint16_t* cached = pictures_ ? pictures_ + index * ImageWords(kPictureArea) : nullptr;
    if (cached && pictureValid_[index]) {
        BlitImage(kPictureArea.x, kPictureArea.y, kPictureArea.w, kPictureArea.h, kRasterCopy, cached, 1);
        return;
    }
    const FacilityTable& t = window_.table;
    DrawPictureAt(static_cast<int32_t>(t.pictureBase[kind] + shownColour), kPictureArea.x, kPictureArea.y, kRasterCopy,
                  *this);
    // The stamp is drawn before the pixels are read back, so the cached image includes it.
    if (t.complete[kind]) {
        DrawPictureAt(kind == 8 ? kGrassDoneStamp : kFieldDoneStamp, kStampX, kStampY, kRasterCopyNonZero, *this);
    }
    if (cached) {
        // Copies what now stands in the area, so nothing else may be drawn over the picture before
        // this point.
        ReadPixels(kPictureArea.x, kPictureArea.y, kPictureArea.w, kPictureArea.h, cached);
        pictureValid_[index] = true;
    }
}

// One image per kind is enough, because neither price, weeks nor text depends on the colour.
// ShowKind does not call this for a step that costs 0.
void FacilityPanel::DrawInfoBox(uint32_t kind) {
    uint16_t* cached = infoBoxes_ ? infoBoxes_ + kind * ImageWords(kInfoArea) : nullptr;
    if (cached && infoValid_[kind]) {
        BlitImage(kInfoArea.x, kInfoArea.y, kInfoArea.w, kInfoArea.h, kRasterCopy, cached, 1);
        return;
    }
    const FacilityTable& t = window_.table;
    DrawPictureAt(static_cast<int32_t>(t.infoPicture[kind]), kInfoArea.x, kInfoArea.y, kRasterCopy, *this);
    DrawMoney(*this, kCostX, kCostY, 0, t.cost[kind]);
    char weeks[16];
    std::snprintf(weeks, sizeof weeks, "%u週間", t.weeks[kind]);
    DrawPictureDigits(*this, kWeeksX, kWeeksY, weeks);
    SetTextColor(4, kTextInk, 0);
    DrawTextAt(kDescriptionX, kDescriptionY, GetMessageText(t.description[kind]));
    if (cached) {
        ReadPixels(kInfoArea.x, kInfoArea.y, kInfoArea.w, kInfoArea.h, cached);
        infoValid_[kind] = true;
    }
}

// One saved face serves all ten buttons, which relies on this panel's pixels being alike under
// each of them.
void FacilityPanel::DrawFrame(uint32_t kind, bool on) {
    const Point at = FramePlace(kind);
    if (!on) {
        // The button face under the frame, kept from before the first frame was drawn.
        if (buttonFace_ && faceSaved_) {
            BlitImage(at.x, at.y, kFrameW, kFrameH, kRasterCopy, buttonFace_, 1);
        } else {
            DrawBox(at.x, at.y, kFrameW, kFrameH, 0, 0, 0);
        }
        return;
    }
    // Must happen before the first frame is drawn; later the copy would contain the frame itself.
    if (buttonFace_ && !faceSaved_) {
        ReadPixels(at.x, at.y, kFrameW, kFrameH, buttonFace_);
        faceSaved_ = true;
    }
    DrawBox(at.x, at.y, kFrameW, kFrameH, 1, 0, kFrameColour);
    DrawBox(at.x + 1, at.y + 1, kFrameW - 2, kFrameH - 2, 1, 0, kFrameColour);
}

void FacilityPanel::DrawSelectionMarker(uint32_t kind) {
    DrawPictureAt(kSelectionMarker, ColumnX(kind, 505, 601), 291 + 48 * static_cast<int32_t>(RowOf(kind)),
                  kRasterCopyNonZero, *this);
}

// Clears the whole column of eight places, 28 * 8 = 224 pixels, before drawing, so no marker of an
// earlier colour remains. Colour 3 is marked at y 296 + 84 = 380.
void FacilityPanel::DrawColourMarker(bool on) {
    DrawBox(kSwatchX, kSwatchY, kSwatchW, kSwatchStep * 8, 0, 0, 0);
    if (on) DrawPictureAt(kColourMarker, kSwatchX, kSwatchY + kSwatchStep * static_cast<int32_t>(colour), kRasterCopyNonZero, *this);
}

// Redraws the left side for a kind. Without withInfo just the picture area is cleared and drawn,
// enough after a change of colour. The button frames are left to the callers.
void FacilityPanel::ShowKind(uint32_t kind, bool withInfo) {
    if (kind >= kFacilityKindCount) return;
    ScopedUpdateHold hold;
    if (withInfo) {
        DrawBox(kLeftArea.x, kLeftArea.y, kLeftArea.w, kLeftArea.h, 0, 0, 0);
    } else {
        DrawBox(kPictureArea.x, kPictureArea.y, kPictureArea.w, kPictureArea.h, 0, 0, 0);
    }
    const bool unpainted = IsUnpaintedKind(kind);
    DrawColourMarker(!unpainted);
    // An unpainted kind is drawn with colour 0, but the member keeps the player's choice for the
    // next painted kind.
    DrawFacilityPicture(kind, unpainted ? 0 : colour);
    // A price of 0 means no step is on offer, and the lower part stays cleared.
    if (withInfo && window_.table.cost[kind] != 0) DrawInfoBox(kind);
    // OnTick compares this with the hovered or selected kind to avoid drawing the same one at
    // every tick.
    displayedKind = kind;
}

void FacilityPanel::Paint() {
    ScopedUpdateHold hold;
    // The first view is kind 0 in colour 0; the chosen colour is put back afterwards.
    const uint32_t kept = colour;
    colour = 0;
    ShowKind(0, true);
    colour = kept;
    DrawFrame(0, true);
    framedKind = 0;
    // Must precede the redraw of the children, so that the saved backgrounds do not contain the
    // buttons.
    SaveButtonBackgrounds(*this);
    for (HitRegion* c = firstChild; c; c = c->next) c->Redraw();
}

// The board's outer limits are tested first, then each button. Point 600, 390 lies in the right
// column between y 380 and 424 and gives kind 7; a point between two buttons gives kNoKind.
uint32_t FacilityPanel::KindAt(Point p) {
    if (p.x < kHoverLeft || p.x > kHoverRight) return kNoKind;
    for (uint32_t k = 0; k < kFacilityKindCount; ++k) {
        if (PointInRect(p, HitRect(k))) return k;
    }
    return kNoKind;
}

// Each swatch is 16 high in a step of 28, so the 12 pixels between two swatches give -1.
int32_t FacilityPanel::ColourAt(Point p) {
    if (p.x < kSwatchX) return -1;
    for (int32_t c = 0; c < 8; ++c) {
        if (PointInRect(p, Rect{kSwatchX, kSwatchY + kSwatchStep * c, kSwatchW, kSwatchH})) return c;
    }
    return -1;
}

void FacilityPanel::OnTick(InputEvent& event) {
    Point p{-1, -1};
    CursorOn(*this, p);
    const uint32_t hover = KindAt(p);
    ScopedUpdateHold hold;
    // A selected kind holds the display whatever the pointer is over; hovering changes it only
    // without a selection.
    if (selectedKind != kNoKind) {
        if (displayedKind != selectedKind) ShowKind(selectedKind, true);
    } else if (hover != kNoKind && hover != displayedKind) {
        ShowKind(hover, true);
        // The old frame is taken away while framedKind still names it. The new one is drawn below.
        DrawFrame(framedKind, false);
        framedKind = hover;
    }
    // With neither hover nor selection nothing is redrawn, so the last kind stays on view.
    if (hover != kNoKind || selectedKind != kNoKind) {
        if (selectedKind != kNoKind) {
            DrawSelectionMarker(selectedKind);
        } else {
            DrawFrame(framedKind, true);
        }
        // The frame's top rows cross the order button's picture.
        if (orderButton) {
            // The view is narrowed to the button's top 13 rows and put back at once. The bottom
            // frame ends at 283 + 192 + 46 = 521, past the button's top at 517.
            const Rect saved = view;
            view = Rect{604, kButtonRowY, 64, 13};
            DrawPictureAt(kOrderFrames[0], 604, kButtonRowY, kRasterCopyNonZero, *this);
            view = saved;
        }
    }
    // The order and close buttons react only when the pointer is off the board and at or below
    // their row.
    if (hover == kNoKind && p.y >= kButtonRowY) AnimateChildButtons(*this, event);
}

// Leaves displayedKind and framedKind alone, so the caller must redraw what should be shown next.
void FacilityPanel::DropSelection() {
    if (selectedKind == kNoKind) return;
    DrawFrame(selectedKind, false);
    selectedKind = kNoKind;
    chosen = choiceActive = 0;
}

void FacilityPanel::ClickKind(uint32_t k) {
    if (k >= kFacilityKindCount) return;
    const FacilityTable& t = window_.table;
    // With a selection in force, a click on any kind just releases it and shows the clicked one.
    // Selecting that kind takes another click, and the checks below run then.
    if (selectedKind != kNoKind) {
        DropSelection();
        ShowKind(k, true);
        DrawFrame(framedKind, false);
        DrawFrame(k, true);
        framedKind = k;
        PlayClick();
        return;
    }
    Dialogue& d = GetDialogue();
    if (t.complete[k]) {
        d.Say(CurrentSecretarySpeaker(), k == 8 ? kMessageGrassAllRenewed : kMessageAllBuilt);
        return;
    }
    // Exactly the price is enough. Order does not repeat this test, so it relies on a selection
    // having passed here.
    if (GetPlayerFunds() < t.cost[k]) {
        d.Say(CurrentSecretarySpeaker(), kMessageCannotAfford);
        return;
    }
    // From here on the selection marker takes the place of the hover frame.
    DrawFrame(framedKind, false);
    selectedKind = k;
    framedKind = k;
    chosen = choiceActive = 1;
    ShowKind(k, true);
    DrawSelectionMarker(k);
    PlayClick();
}

// Acts on the displayed kind, hovered or selected. The info box is left as it is, since it does
// not depend on the colour.
void FacilityPanel::ClickColour(uint32_t c) {
    if (c >= 8 || IsUnpaintedKind(displayedKind)) return;
    colour = c;
    ShowKind(displayedKind, false);
    PlayClick();
}

void FacilityPanel::OnClick(Point p) {
    // Waiting for the release first keeps one press from counting as several clicks.
    WaitForRelease(screenId);
    const uint32_t k = KindAt(p);
    if (k != kNoKind) {
        ClickKind(k);
        return;
    }
    const int32_t c = ColourAt(p);
    if (c >= 0) ClickColour(static_cast<uint32_t>(c));
}

// The two buttons are told apart by their command numbers; any other left-button event is taken as
// a click on the board or the swatches.
void FacilityPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kFacilityCloseCommand) {
        g_ModalResult = kFacilityWindowClosed;
        return;
    }
    if (event.code == kFacilityOrderCommand) {
        Order();
        return;
    }
    OnClick(event.pos);
}

// Goes back one step at a time: with a selection it is released and its kind stays framed, without
// one the window closes.
int FacilityPanel::OnRightButton(InputEvent& event) {
    if (selectedKind != kNoKind) {
        // Copied first, because DropSelection resets selectedKind.
        const uint32_t k = selectedKind;
        DropSelection();
        ShowKind(k, true);
        DrawFrame(k, true);
        framedKind = k;
    } else {
        g_ModalResult = kFacilityWindowClosed;
    }
    event.code = 0xFFFF;
    return 1;
}

int FacilityPanel::OnLeftButton(InputEvent& event) {
    if (!PointInRect(event.pos, GetRect())) {
        g_ModalResult = kFacilityWindowClosed;
        return 1;
    }
    return Widget::OnLeftButton(event);
}

// Needs workSlotFacility set beforehand. The outcome has three forms: newSite for a barn not yet
// standing, siteA equal to siteB for one that stands, and both set from the layout for the main
// building. Slope, track and pasture grass leave all three at kNoSite.
void FacilityPanel::ChooseSlots() {
    const uint32_t layout = GetRanchLayout(kRanchPlayer);
    newSite = siteA = siteB = kNoSite;
    const uint32_t k = workSlotFacility;
    if (k == kSlotMainBuilding) {
        // The main building is looked up by site kind, not by what stands there: its two parts are
        // two neighbouring kinds in the layout.
        for (uint32_t site = 0; site < kLayoutSiteCount; ++site) {
            const uint32_t kind = GetLayoutSlotKind(layout, site);
            if (kind == kSiteMainBuilding) siteA = site;
            if (kind == kSiteMainBuilding + 1) siteB = site;
        }
        return;
    }
    if (k == kSlotSlope || k == kSlotTrack) {
        if (GetFacilityStage(kRanchPlayer, k == kSlotSlope ? 1 : 2) == 0) {
            GetDialogue().Say(RanchManagerSpeaker(), kMessageIntroduceSlope);
        }
        return;
    }
    if (k < kSlotFirstBarn || k > kSlotLastBarn) return;
    // A barn already standing keeps its slot, and the player is not asked for a site.
    for (uint32_t slot = 0; slot < kRanchSlots; ++slot) {
        if (GetRanchSlotFacility(kRanchPlayer, slot) == k) {
            siteA = siteB = slot;
            return;
        }
    }
    newSite = ChooseBuildSite(k, layout, colour);
}

// Writes the work's before and after values from the state read when the window opened. Stage 0 is
// recorded as 0 to 1, a later stage as leading to 2.
void FacilityPanel::RecordWork() {
    const uint32_t k = workSlotFacility;
    const uint32_t kind = selectedKind;
    const FacilityState& s = window_.state;
    SetFacilityWorkKind(k);
    SetFacilityWorkField6(k < kSlotFacilityCount ? window_.slotColour[k] : 0);
    SetFacilityWorkLevel(colour);
    // A new order is not finished, whatever the last one left in the record.
    SetFacilityWorkFlag(0);
    const uint32_t stage = s.stage[kind];
    const uint32_t u = s.Upgrade(kind);
    SetFacilityWorkField2(stage);
    SetFacilityWorkField3(stage == 0 ? 1 : 2);
    // The upgrade fields are written just for painted kinds at stage 2; an earlier stage changes
    // no upgrade.
    if (stage != 2 || !IsPaintedKind(kind)) return;
    SetFacilityWorkField4(u);
    if (kind == 0) {
        // The basic facility has no first upgrade, so its target is 2 when the final upgrade is
        // open and 0 otherwise.
        SetFacilityWorkField5(s.finalOpen ? 2 : 0);
    } else {
        // For a barn the target follows its upgrade: 0 gives 1; 1 gives 2 if the final upgrade is
        // open and stays 1 for a repaint; 2 stays 2. CompleteFacilityWork goes by the same steps.
        SetFacilityWorkField5(u == 0 ? 1 : u == 1 ? (s.finalOpen ? 2 : 1) : 2);
    }
}

// Settles the site first, then asks, and only after a yes writes the work record and takes the
// money. A refusal leaves the ranch and the funds unchanged.
void FacilityPanel::Order() {
    if (selectedKind >= kFacilityKindCount) return;
    const uint32_t k = selectedKind;
    const FacilityTable& t = window_.table;
    const uint32_t cost = t.cost[k];
    const uint32_t funds = GetPlayerFunds();
    // With a price of 40000 the plain question needs 43000 in hand; at 42000 the player gets the
    // one that warns.
    const uint32_t question = funds >= cost + kMoneyToSpare ? kMessageOrder : kMessageOrderShortOfMoney;
    const char* name = kFacilityKindNames[k];
    const char* label = kFacilityActionLabels[t.label[k] < 5 ? t.label[k] : 0];
    workSlotFacility = SlotFacilityOfKind(k);
    workWeeks = t.weeks[k];
    ChooseSlots();
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    // The price must be in the message register before the question that uses it is asked.
    SetMsgRegister(static_cast<int32_t>(cost), 0);
    if (!d.Ask(secretary, question, name, label)) {
        d.Close();
        // A site picked before the refusal is forgotten, so the next order chooses again.
        newSite = siteA = siteB = kNoSite;
        return;
    }
    // The building time is told in units of four weeks, rounded down: 12 weeks give 3, 8 give 2.
    SetMsgRegister(static_cast<int32_t>(workWeeks / 4), 0);
    d.Say(secretary, kMessageOrderPlaced);
    d.Close();
    const uint32_t w = workSlotFacility;
    const char* ranch = GetRanchFullNameHalfWidth(kRanchPlayer);
    // Slope and track have no new site and would miss the entry made below for new barns, so their
    // introduction is logged here.
    if ((w == kSlotSlope || w == kSlotTrack) && t.label[k] == 0) LogChronicle34044(ranch, name);
    // Below kNoSite means a barn is going up on an empty site. Otherwise something already there
    // is being worked on.
    if (newSite < kNoSite) {
        SetFacilityPlacementPending(1);
        if (!FacilityHasNoSlotOfItsOwn(w)) {
            SetFacilityWorkOneSlot(1);
            SetFacilityWorkSlot(newSite);
        }
        LogChronicle34044(ranch, name);
    } else {
        if (cost != kRepaintCost && t.firstExpansion[k]) LogChronicle34045(ranch, name);
        if (!FacilityHasNoSlotOfItsOwn(w)) {
            // Equal sites mean one barn in its own slot. Two different ones are the main
            // building's pair, recorded as two slots.
            if (siteA == siteB && siteA != kNoSite) {
                SetFacilityWorkOneSlot(1);
                SetFacilityWorkSlot(siteA);
            } else if (siteA != kNoSite && siteB != kNoSite) {
                SetFacilityWorkOneSlot(0);
                SetFacilityWorkSlot(siteA);
                SetFacilityWorkSlot2(siteB);
            }
        }
    }
    // Comes after the site fields and before the funds change; it still describes the facility as
    // it stood before the work.
    RecordWork();
    SetFacilityUnderWork(w);
    SetFacilityWorkWeeks(workWeeks);
    SetFacilityWorkNew(1);
    AddMonthExpense5(cost);
    SubPlayerFunds(cost);
    g_ModalResult = kFacilityWindowClosed;
}

// ---- Site chooser --------------------------------------------------------------------------------------

FacilityView::~FacilityView() {
    // Hide frees the saved screen and clears its pointer, so the line below frees it only if Hide
    // was not called.
    if (flags & kWidgetShown) Hide();
    if (saved_) g_WorkHeap.Free(saved_);
}

void FacilityView::Create(const std::vector<Rect>& candidateRects, const std::vector<uint32_t>& candidateSites,
                          uint32_t facility, uint32_t paint, uint32_t ranchLayout) {
    // rects and sites run in parallel: index i names the same candidate in both.
    rects = candidateRects;
    sites = candidateSites;
    slotFacility = facility;
    colour = paint;
    layout = ranchLayout;
    // Starting at 0 highlights the first candidate until the pointer reaches one, and drawnHover
    // -1 forces that first drawing.
    hovered = 0;
    drawnHover = -1;
    // Without room for the saved screen the chooser draws the scene again at every change.
    saved_ = static_cast<uint16_t*>(g_WorkHeap.Alloc(800 * 600 * 2 + 2));
    savedValid_ = false;
    Widget::Create(g_MainWindowId, kWindowId, 0x2088, 0, 0, 800, 600, 0xFFFF);
}

void FacilityView::Hide() {
    if (flags & kWidgetShown) Widget::Hide();
    if (saved_) g_WorkHeap.Free(saved_);
    saved_ = nullptr;
    savedValid_ = false;
}

int32_t FacilityView::PreviewKey(size_t i) const {
    // The subtraction is unsigned, so candidate sites must have a layout kind of 5 or more.
    const uint32_t shape = GetLayoutSlotKind(layout, sites[i]) - 5;
    return FacilityPictureKey(GetCurrentSeason(), colour, 0, slotFacility, shape);
}

// Draws the ranch with a preview on every candidate and keeps one copy of the screen. It is taken
// before any highlight, so HoverCandidate can restore it to remove the last one.
void FacilityView::Paint() {
    ScopedUpdateHold hold;
    DrawRanchView(*this, kRanchPlayer);
    for (size_t i = 0; i < rects.size(); ++i) DrawSitePreview(*this, slotFacility, PreviewKey(i), rects[i].x, rects[i].y);
    if (saved_ && !savedValid_) {
        ReadPixels(0, 0, 800, 600, saved_);
        savedValid_ = true;
    }
    // A full redraw has wiped the highlight, so the next tick must draw it again.
    drawnHover = -1;
}

// Searches from the last candidate back, because later previews are drawn over earlier ones; where
// two overlap, the upper one is hit.
int32_t FacilityView::CandidateAt(Point p) const {
    for (size_t i = rects.size(); i-- > 0;) {
        if (PointInRect(p, rects[i])) return static_cast<int32_t>(i);
    }
    return -1;
}

void FacilityView::HoverCandidate(int32_t index) {
    // The test against drawnHover keeps the full screen from being copied at every tick.
    if (index < 0 || static_cast<size_t>(index) >= rects.size() || index == drawnHover) return;
    ScopedUpdateHold hold;
    if (saved_ && savedValid_) {
        BlitImage(0, 0, 800, 600, kRasterCopy, saved_, 1);
    } else {
        // Paint resets drawnHover, so it is set again after the item is drawn.
        Paint();
    }
    const size_t i = static_cast<size_t>(index);
    DrawSceneItem(*this, slotFacility, PreviewKey(i), rects[i].x, rects[i].y);
    hovered = index;
    drawnHover = index;
}

void FacilityView::OnTick(InputEvent&) {
    Point p{-1, -1};
    CursorOn(*this, p);
    const int32_t under = CandidateAt(p);
    // When the pointer leaves all candidates, the last one stays highlighted.
    HoverCandidate(under >= 0 ? under : hovered);
}

void FacilityView::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    const int32_t under = CandidateAt(event.pos);
    if (under < 0) return;
    // Highlights the clicked site before the question, so the player sees which one is meant.
    // Answering no leaves the chooser open.
    HoverCandidate(under);
    WaitForRelease(screenId);
    if (GetDialogue().Ask(RanchManagerSpeaker(), kMessageConfirmSite)) {
        g_ModalResult = static_cast<int32_t>(sites[static_cast<size_t>(under)]);
    }
}

int FacilityView::OnRightButton(InputEvent& event) {
    // The site must be chosen: a right click does nothing.
    event.code = 0xFFFF;
    return 1;
}

// The candidates are sites that suit the facility and stand empty; site numbers serve as slot
// numbers too. With none it returns kNoSite, with one that site without asking, and with two or
// more it runs the chooser.
uint32_t ChooseBuildSite(uint32_t slotFacility, uint32_t layout, uint32_t colour) {
    std::vector<Rect> rects;
    std::vector<uint32_t> sites;
    for (uint32_t site = 0; site < kLayoutSiteCount; ++site) {
        if (!CanBuildOnSite(layout, site, slotFacility) || GetRanchSlotFacility(kRanchPlayer, site) != 0) continue;
        rects.push_back(GetSiteRect(layout, site));
        sites.push_back(site);
    }
    if (sites.empty()) return kNoSite;
    if (sites.size() < 2) return sites[0];
    GetDialogue().Say(RanchManagerSpeaker(), kMessageChooseSite);
    FacilityView view;
    view.Create(rects, sites, slotFacility, colour, layout);
    {
        ScopedUpdateHold hold;
        view.Show();
    }
    const int32_t result = RunModal(g_MainWindowId);
    view.Hide();
    // A result outside 0-10 is no site number and becomes kNoSite.
    return result >= 0 && result < static_cast<int32_t>(kNoSite) ? static_cast<uint32_t>(result) : kNoSite;
}

// ---- Entry ---------------------------------------------------------------------------------------------

int32_t RunFacilityWindow(int allComplete) {
    FacilityWindow window;
    {
        ScopedUpdateHold hold;
        // The state is read inside Create, so every opening of the window starts from the ranch as
        // it is then.
        window.Create(allComplete);
    }
    const int32_t result = RunModal(g_MainWindowId);
    window.Hide();
    return result;
}

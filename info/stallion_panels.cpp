// The stallion window's content panels and the mating view's bars.
#include "info/stallion_panels.h"

#include <algorithm>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "info/info_window.h"
#include "info/person_panels.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_cache.h"

namespace {

// Draws the content panels of a stallion's information page and the bars that the mating view
// shows. A constructor gives its panel a resting rectangle and a start point outside the screen,
// from which the panel slides in. Painting reads the database again through the stored entityId,
// so a new id and a repaint bring a panel up to date. The sire-rank graph differs: it keeps
// computed points, which have to be loaded again before it is redrawn. An id outside the stallion
// range leaves the content panels with their bare ground or nothing.
constexpr uint16_t kStallionPanelsWhite = 0x7FFF;
constexpr uint16_t kStallionPanelsInk = 0x0421;
constexpr uint32_t kPlayerRanch = 41;
constexpr uint32_t kStallionPanelsRaceNone = 2467;
constexpr uint32_t kNoComment = 0xFFFF;
constexpr uint32_t kFirstBlock41Comment = 575, kLastFixedComment = 730;
// Ranks in the history are zero-based, so 0 is the first place; 255 marks a year without a rank.
constexpr uint32_t kNoRank = 255;

// Pictures.
constexpr int32_t kFeePlate = 1682, kBookFull = 5081;
constexpr int32_t kNamePlate = 1665, kForeignStrip = 1687;
constexpr int32_t kCommentPlate = 1678, kAptitudePlate = 1680, kRecordPlate = 1681, kLinePlate = 1737;
constexpr int32_t kGraphPlate = 1702;
constexpr int32_t kRegionGround[3] = {27, 28, 29};
constexpr int32_t kGrowthPicture = 5356;


// The default mode lays a picture over what is there. Panels that paint without calling Clear pass
// kRasterCopy for their plate instead, so that it replaces the previous stallion's contents.
void Draw(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode = kRasterCopyNonZero) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

// The stud fee in 12-pixel digits, or the full book, relative to a fee plate at (x, y).
void DrawFee(Panel& panel, int32_t x, int32_t y, uint32_t stallion) {
    // A full book takes the place of the fee, so the two are not drawn together.
    if (GetStallionBookFullFlag(stallion)) {
        Draw(panel, kBookFull, x + 116, y + 8);
        return;
    }
    char text[16];
    // The width of four keeps the digits right-aligned: a fee of 50 becomes two spaces and "50".
    FormatString(text, "%4d", static_cast<int32_t>(GetStallionStudFee(stallion)));
    DrawMediumDigits(panel, x + 120, y + 10, text);
}

// Valid ids lie below kStallionNone. Test this before a database call, since entityId may hold the
// none value.
bool IsStallionId(uint32_t id) { return id < kStallionNone; }

// One panel width left of the screen edge on the same row: the comment panel, 384 wide at (4, 52),
// starts at (-384, 52).
Point FromLeft(const Rect& r) { return Point{-r.w, r.y}; }
// The start is x 800 whatever the panel's width, so the graph panel enters from (800, 236).
Point FromRight(const Rect& r) { return Point{800, r.y}; }

}  // namespace

// The arrays are declared without a size in the header, so kFrameListEnd has to close each of
// these lists.
const int32_t kPreviousButtonFrames[] = {4445, 4444, 4445, 4446, 4447, 4448, 4449, 4450,
                                         4451, 4452, 4453, 4454, 4444, kFrameListEnd};
const int32_t kNextButtonFrames[] = {4467, 4466, 4467, 4468, 4469, 4470, 4471, 4472,
                                     4473, 4474, 4475, 4476, 4466, kFrameListEnd};
const int32_t kSellButtonFrames[] = {4302, 4301, 4302, 4303, 4304, 4305, 4306, 4307,
                                     4308, 4309, 4310, 4311, 4301, kFrameListEnd};
const int32_t kBuyButtonFrames[] = {4291, 4290, 4291, 4292, 4293, 4294, 4295, 4296,
                                    4297, 4298, 4299, 4300, 4290, kFrameListEnd};

void DrawHorseAptitudes(Panel& panel, const HorseAptitudes* a) {
    Draw(panel, kAptitudePlate, 0, 0, kRasterCopy);
    // A null pointer is the way to ask for the empty plate; StallionAptitudePanel uses it when it
    // has no stallion.
    if (!a) return;
    DrawDistanceIcon(panel, 12, 44, a->distance);
    DrawSurfaceIcon(panel, 96, 48, a->surface);
    DrawTemperamentIcon(panel, 176, 48, a->temper);
    // Growth 0 to 3 picks pictures 5356 to 5359. A higher value would run into unrelated pictures,
    // so nothing is drawn for it.
    if (a->growth < 4) Draw(panel, kGrowthPicture + static_cast<int32_t>(a->growth), 256, 48);
}

void DrawStockRecord(Panel& panel, uint32_t ranch, uint32_t country, uint32_t starts, uint32_t wins) {
    // Names appear for ranches 0 to 47, 96 and 97. For 48 to 95 and from 98 up the line stays
    // empty, while the country and the record are still drawn.
    if (ranch < 98 && !(ranch >= 48 && ranch <= 95)) DrawEdgedShadowText(panel, 20, 36, GetRanchFullName(ranch), kStallionPanelsWhite, kStallionPanelsInk);
    DrawOriginCountryIcon(panel, 84, 56, country);
    char text[32];
    // Both numbers are padded to two places, so 5 starts and 3 wins give " 5戦 3勝" and the columns
    // stay aligned.
    FormatString(text, "%2d戦%2d勝", static_cast<int32_t>(starts), static_cast<int32_t>(wins));
    DrawLargeDigits(panel, 84, 90, text);
}

uint32_t StallionCommentMessage(uint32_t comment) {
    // 0xFFFF and numbers above 730 have no message; callers must compare the result with
    // kNoCommentMessage before fetching a text.
    if (comment == kNoComment || comment > kLastFixedComment) return kNoCommentMessage;
    // The message numbers jump at 575: comment 574 gives 40574, comment 575 gives 41000 and
    // comment 730 gives 41155.
    return comment < kFirstBlock41Comment ? 40000 + comment : 40425 + comment;
}

// ---- Header ------------------------------------------------------------------------------------------------

StallionHeaderPanel::StallionHeaderPanel(uint32_t stallion, uint32_t flags, uint32_t marked)
    : HorseHeaderPanel(stallion, flags, marked, kStallionNone) {
    CreateHeader(207, 360, flags & kHeaderPrevious, flags & kHeaderNext);
    move = NewOwnButton(264, kSellButtonFrames, kSellButtonHover);
    AddChild(previous);
    AddChild(next);
    AddChild(move);
    // Runs last because it needs the move button created above; it sets the button for the first
    // stallion shown.
    UpdateMoveButton();
}

StallionHeaderPanel::~StallionHeaderPanel() { CloseButtons(); }

// Leaves the three pointers null, and returns at once when they already are.
// StallionInfoWindow::Release can therefore call it before deleting the header, although the
// destructor calls it again.
void StallionHeaderPanel::CloseButtons() {
    Button* p = previous;
    Button* n = next;
    Button* m = move;
    if (!p && !n && !m) return;
    CloseHeaderPanelButtons(*this, p, n, m);
    previous = next = move = nullptr;
}

void StallionHeaderPanel::UpdateMoveButton() {
    // The order of the tests matters: the ranch is looked up only after the id has proved to be in
    // range.
    const bool inUse = (flagWord & kHeaderMove) && IsStallionId(entityId) && GetStallionRanch(entityId) == kPlayerRanch;
    ShowSpriteButton(move, inUse);
}

void StallionHeaderPanel::DrawEntryPicture(int32_t x, int32_t y) { DrawStallionPicture(*this, x, y, entityId, 0); }

void StallionHeaderPanel::DrawEntryFigure(int32_t x, int32_t y) { DrawStallionFigure(*this, x, y, entityId); }

void StallionHeaderPanel::DrawPlate() {
    if (!(flagWord & kHeaderFee)) return;
    // DrawFee measures from the plate's corner, so both calls need the same (48, 220); the digits
    // then land at (168, 230).
    Draw(*this, kFeePlate, 48, 220);
    DrawFee(*this, 48, 220, entityId);
}

// ---- Name -------------------------------------------------------------------------------------------------

StallionNamePanel::StallionNamePanel(uint32_t stallion) : InfoPanel(stallion) {
    const Rect shown{68, 0, 528, 48};
    // The start lies one panel height above the screen, so the panel drops in rather than sliding
    // from the side.
    CreatePanel(208, shown, Point{68, -48});
}

void StallionNamePanel::Paint() {
    ScopedUpdateHold hold;
    // The plate begins at y 8, so without the clearing a foreign stallion's strip at the top would
    // remain when a stallion in Japan follows.
    Clear();
    Draw(*this, kNamePlate, 0, 8);
    if (!IsStallionId(entityId)) return;
    if (IsStallionAbroad(entityId)) {
        // The home name starts right of the rank panel, which reaches 16 (the bar of the mating
        // view) or 20 pixels (the stallion window) into this one.
        constexpr int32_t kHomeNameX = 20;
        Draw(*this, kForeignStrip, 4, 0);
        DrawTextScaled(*this, kHomeNameX, 4, GetStallionNameForm(entityId, 0), 18, kStallionPanelsWhite,
                       kStallionPanelsInk);
    }
    DrawShinyHorseName(*this, 36, 16, GetStallionName(entityId));
    DrawAgeAndSexMark(*this, 388, 20, static_cast<int32_t>(GetStallionAge(entityId)), 0);
    DrawCoatIcon(*this, 452, 20, GetStallionCoatColour(entityId));
}

void StallionNamePanel::OnTick(InputEvent& event) {
    SlideStep(event);
    // The shine moves on: the name is drawn again over itself.
    if (HasImage() && IsStallionId(entityId)) DrawShinyHorseName(*this, 36, 16, GetStallionName(entityId));
}

StallionNameBar::StallionNameBar(uint32_t stallion) {
    // The protected default constructor creates no panel, so this one stores the id itself and
    // then makes its own panel, 232, instead of the base's 208. Paint is inherited.
    entityId = stallion;
    const Rect shown{64, 0, 528, 52};
    CreatePanel(232, shown, FromLeft(shown));
}

// ---- Rank ---------------------------------------------------------------------------------------------------

StallionRankPanel::StallionRankPanel(uint32_t stallion) : InfoPanel(stallion) {
    const Rect shown{0, 0, 84, 48};
    CreatePanel(209, shown, FromLeft(shown));
}

void StallionRankPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    const uint32_t region = IsStallionId(entityId) ? GetStallionRegion(entityId) : 0;
    // A region outside 0 to 2 falls back to the first ground, which keeps the array index in
    // range; a missing stallion gets the same ground.
    Draw(*this, kRegionGround[region < 3 ? region : 0], 0, 0, kRasterCopy);
    if (!IsStallionId(entityId)) return;
    const uint32_t mode = GetActivityMode();
    // From here on each early return leaves the region's ground without a rank: in activity modes
    // 3, 5 and 6, in week 0 of period 0, with fewer than three years at stud, and with an empty
    // history slot.
    if (mode == 3 || mode == 5 || mode == 6) return;
    if (GetPeriod() == 0 && GetWeekOfPeriod() == 0) return;
    if (GetStallionStudYears(entityId) < 3) return;
    // Slot 0 is the latest year; higher slots go further back.
    const uint32_t rank = GetStallionRankHistory(entityId, 0);
    if (rank == kNoRank) return;
    char text[16];
    // The stored rank is zero-based, so 0 is printed as 1. Unlike the graph's labels, this number
    // is not capped at 201.
    FormatString(text, "%3d位", static_cast<int32_t>(rank + 1));
    DrawWideDigits(*this, 8, 14, text);
}

// ---- Comment ------------------------------------------------------------------------------------------------

StallionCommentPanel::StallionCommentPanel(uint32_t stallion) : InfoPanel(stallion) {
    const Rect shown{4, 52, 384, 68};
    CreatePanel(210, shown, FromLeft(shown));
}

void StallionCommentPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    // Returns before the plate is drawn, so the cleared panel shows no empty comment box for
    // stallions abroad.
    if (!IsStallionId(entityId) || IsStallionAbroad(entityId)) return;
    Draw(*this, kCommentPlate, 0, 0, kRasterCopy);
    // The message context has to name the stallion before the text is fetched, since a comment may
    // refer to him.
    SetMsgStallion(static_cast<uint16_t>(entityId), 0);
    const uint32_t message = StallionCommentMessage(GetStallionComment(entityId));
    if (message == kNoCommentMessage) return;
    DrawEdgedShadowText(*this, 18, 16, GetMessageText(message), kStallionPanelsWhite, kStallionPanelsInk);
}

// ---- Aptitudes ------------------------------------------------------------------------------------------------

StallionAptitudePanel::StallionAptitudePanel(uint32_t stallion, int32_t y)
    : StallionAptitudePanel(stallion, 211, Rect{8, y, 340, 80}, Point{-340, y}) {}

// Lets the mating view's panel choose its own window id, place and start point while sharing
// Paint.
StallionAptitudePanel::StallionAptitudePanel(uint32_t stallion, uint16_t windowId, const Rect& shown, Point from)
    : InfoPanel(stallion) {
    CreatePanel(windowId, shown, from);
}

void StallionAptitudePanel::Paint() {
    ScopedUpdateHold hold;
    if (!IsStallionId(entityId)) {
        DrawHorseAptitudes(*this, nullptr);
        return;
    }
    // The values are matched to the fields by position: distance, surface, temper, growth. The
    // four have the same type, so a swapped pair would compile and show the wrong icons.
    const HorseAptitudes a{GetStallionDistanceCategory(entityId), GetStallionSurface(entityId),
                           GetStallionTemper1(entityId), GetStallionGrowthType(entityId)};
    DrawHorseAptitudes(*this, &a);
}

MatingStallionAptitudePanel::MatingStallionAptitudePanel(uint32_t stallion)
    : StallionAptitudePanel(stallion, 236, Rect{296, 52, 340, 80}, Point{-340, 52}) {}

// ---- Record -------------------------------------------------------------------------------------------------

StallionRecordPanel::StallionRecordPanel(uint32_t stallion) : InfoPanel(stallion) {
    const Rect shown{12, 212, 400, 132};
    CreatePanel(212, shown, FromLeft(shown));
}

void StallionRecordPanel::Paint() {
    ScopedUpdateHold hold;
    Draw(*this, kRecordPlate, 0, 0, kRasterCopy);
    if (!IsStallionId(entityId)) return;
    DrawStockRecord(*this, GetStallionRanch(entityId), GetStallionCountry(entityId), GetStallionStarts(entityId),
                    GetStallionWins(entityId));
    // Four rows, 24 pixels apart, at y 36, 60, 84 and 108.
    for (uint32_t i = 0; i < 4; ++i) {
        const int32_t y = 36 + 24 * static_cast<int32_t>(i);
        const uint32_t race = GetStallionMainWin(entityId, i);
        // Race numbers from 2467 up mean an unused slot, which gets a row of dashes; later slots
        // are still drawn.
        if (race >= kStallionPanelsRaceNone)
            DrawEdgedShadowText(*this, 244, y, "－－－－－－－", kStallionPanelsWhite, kStallionPanelsInk);
        else
            DrawRaceNameWithClass(*this, 244, y, race, 356);
    }
}

// ---- Fee and line ------------------------------------------------------------------------------------------------

StallionFeePanel::StallionFeePanel(uint32_t stallion, int32_t x, int32_t y) : InfoPanel(stallion) {
    const Rect shown{x, y, 212, 44};
    CreatePanel(234, shown, FromLeft(shown));
}

void StallionFeePanel::Paint() {
    ScopedUpdateHold hold;
    Draw(*this, kFeePlate, 0, 0, kRasterCopy);
    if (IsStallionId(entityId)) DrawFee(*this, 0, 0, entityId);
}

StallionLinePanel::StallionLinePanel(uint32_t stallion) : InfoPanel(stallion) {
    CreatePanel(217, Rect{8, 196, 188, 40}, Point{8, -188});
}

void StallionLinePanel::Paint() {
    ScopedUpdateHold hold;
    Draw(*this, kLinePlate, 0, 0, kRasterCopy);
    if (!IsStallionId(entityId)) return;
    char text[64];
    FormatString(text, "%s系", GetStallionLineName(entityId));
    DrawEdgedTextSized(*this, 20, 12, text, 18, kStallionPanelsWhite, kStallionPanelsInk);
}

// ---- Sire-rank graph ------------------------------------------------------------------------------------------------

void FormatSireRankLabel(char (&out)[16], uint32_t rank, bool valued) {
    // Ranks above 200 share one label: a stored 230 is cut to 200 and reads "201位". Without a
    // value the rank is ignored and the label shows dashes.
    FormatRankLabel(out, valued ? std::min<uint32_t>(rank, 200) : kNoRankByte);
}

uint16_t SireRankLabelColour(uint32_t rank, bool valued) {
    // Uses the same cap as the label, so text and colour agree.
    return valued ? GetRankColour(static_cast<int32_t>(std::min<uint32_t>(rank, 200))) : kStallionPanelsInk;
}

SireRankGraphPanel::SireRankGraphPanel(uint32_t stallion) : InfoPanel(stallion) {
    const Rect shown{8, 236, 448, 320};
    CreatePanel(216, shown, FromRight(shown));
    LoadPoints();
}

void SireRankGraphPanel::LoadPoints() {
    // Starting the graph afresh comes before the id test, so points of the previous stallion don't
    // survive when there is none now.
    graph.Init(5, 1, 6521);
    if (!IsStallionId(entityId)) return;
    // A retired stallion qualifies whatever his years at stud; an active one needs three.
    const bool ranked = IsStallionRetired(entityId) || GetStallionStudYears(entityId) >= 3;
    for (int32_t i = 0; i < 5; ++i) {
        const uint32_t rank = GetStallionRankHistory(entityId, static_cast<uint32_t>(4 - i));
        // The subtraction puts better ranks higher: stored rank 0 becomes 201, 50 becomes 151, and
        // 200 or worse becomes 1. Points not set here stay without a value, which Paint tests.
        if (ranked && rank != kNoRank) graph.SetPoint(i, 201 - static_cast<int32_t>(std::min<uint32_t>(rank, 200)));
    }
}

void SireRankGraphPanel::SetStallion(uint32_t stallion) {
    entityId = stallion;
    // The points are derived from the id, so they are loaded before the redraw. They are also
    // loaded while the panel has no image, to be ready when it is shown.
    LoadPoints();
    if (HasImage()) Redraw();
}

void SireRankGraphPanel::Paint() {
    ScopedUpdateHold hold;
    Draw(*this, kGraphPlate, 0, 0, kRasterCopy);
    DrawLineGraph(*this, kSireRankGraphArea, kSireRankGraphStep, graph);
    for (int32_t i = 0; i < 5; ++i) {
        const bool valued = graph.GetPoint(i) != kNoGraphValue;
        // The label comes from the history, not from the point, so the slot 4 - i must stay the
        // same as in LoadPoints.
        const uint32_t rank = valued ? GetStallionRankHistory(entityId, static_cast<uint32_t>(4 - i)) : kNoRank;
        char text[16];
        FormatSireRankLabel(text, rank, valued);
        SetTextColor(kRasterCopyNonZero, SireRankLabelColour(rank, valued), 0);
        // The labels stand at x 27, 117, 207, 297 and 387, using the same step as the points above
        // them.
        DrawTextAt(27 + kSireRankGraphStep * i, 256, text);
    }
}

// The people's shared panels (portrait, rank history) and the content panels of the jockey, trainer
// and ranch windows.
#include "info/person_panels.h"

#include <algorithm>

#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/storage/name_text.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/frames.h"
#include "info/info_window.h"
#include "info/stallion_panels.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kPersonWhite = 0x7FFF;
constexpr uint16_t kPersonInk = 0x0421;
constexpr int32_t kPersonNameFont = 9;
// Stands in for trainers and ranches too: it is the name shown whenever an id lies outside its
// table, and the row text for a stable jockey that does not exist.
constexpr char kNoJockeyName[] = "－－－－－－－－";

// Pictures.
constexpr int32_t kPortraitFrame = 1706, kPortraitBorder = 49, kMarkBadge = 804;
// Indexed directly by the badge value, so the order matters and the length must stay in step with
// the test for second < 4 in JockeyPortraitPanel. The last entry is the same picture as
// kMarkBadge.
constexpr int32_t kJockeyBadges[] = {802, 801, 803, 804};
constexpr int32_t kPersonNamePlate = 1705, kRanchNamePlate = 1703;
constexpr int32_t kJockeyRecordPlate = 1719, kJockeySkillPlate = 1721, kJockeySkillMarker = 831;
constexpr int32_t kTrainerStablePlate = 1716, kTrainerSkillPlate = 1718;
constexpr int32_t kRanchSummaryPlate = 1712, kRanchCountPlate = 1713, kRanchSkillPlate = 1715;
// The base for policies counted from 1: policy 1 draws picture 38 and policy 3 picture 40. Picture
// 37 itself is not drawn through this constant.
constexpr int32_t kFirstPolicyPicture = 37;

// Panel places.
constexpr Point kFacePlace{20, 16};
constexpr Point kBadgePlace{200, 24};
// The gauge over the portrait's foot ends at row 240, where a picker's list starts to cover the panel.
constexpr Point kGaugePlace{32, 218};
// Takes the gauge's place at the portrait's foot; OwnerPortraitPanel draws one or the other, not
// both.
constexpr Point kOwnerNumberPlace{44, 224};

// The default mode is for pictures laid over others; plates and frames that form the background
// pass kRasterCopy instead.
void DrawPersonPicture(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode = kRasterCopyNonZero) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

// Sets a sprite button shown or hidden.
void ShowArrow(SpriteButton* b, bool shown) {
    if (!b) return;
    // Only the shown bit changes. The cast brings the complement, which C++ computes as an int,
    // back to the width of a byte.
    if (shown)
        b->flags |= kButtonShown;
    else
        b->flags &= static_cast<uint8_t>(~kButtonShown);
}

// The panel slides in from the left (from < 0), from the right or from above.
Point FromLeftOf(const Rect& r) { return Point{-r.w, r.y}; }
// The start is a fixed x of 800, whatever the panel's width. That lies right of the shown
// rectangles used here, which end at 748 at the furthest (468 + 280).
Point FromRightOf(const Rect& r) { return Point{800, r.y}; }
// Starts one full height above the top edge: a panel 76 high begins at y -76, with its foot at 0.
Point FromAboveOf(const Rect& r) { return Point{r.x, -r.h}; }

// Last year's rank in the big digits at (292, 38): "---" without one.
void DrawLastYearRank(Panel& panel, uint32_t rankByte) {
    char text[16];
    // The byte is 0-based, so 0 prints as place 1 and 254 as 255. Testing for 255 first keeps the
    // missing year from printing as place 256.
    if (rankByte >= kNoRankByte)
        FormatString(text, "---");
    else
        FormatString(text, "%3d", static_cast<int32_t>(rankByte + 1));
    DrawGlyphDigits(panel, 292, 38, text);
}

// The clamp has to come before the narrowing: a bare cast would turn 256 into 0, which means first
// place. Anything from 255 up becomes "no rank".
uint8_t RankByte(uint32_t value) { return static_cast<uint8_t>(std::min<uint32_t>(value, kNoRankByte)); }

// Serves both as the source function of JockeyRankPanel and for last year's rank on the name
// panel, so the two agree about which jockeys have ranks.
uint32_t JockeyRankHistory(uint32_t jockey, uint32_t index) {
    // Jockeys without a record of their own have no ranks (their accessor reaches a spare record).
    return IsJockeyMainId(jockey) ? GetJockeyRankHistory(jockey, index) : kNoRankByte;
}

}  // namespace

// ---- Shared drawing ---------------------------------------------------------------------------------

void PaintPersonName(Panel& panel, int32_t plate, const char* name) {
    // The plate goes down first in plain copy mode, so it covers the name painted before when the
    // panel is drawn again for another person.
    DrawPersonPicture(panel, plate, 0, 0, kRasterCopy);
    panel.SetTextColor(kRasterCopyNonZero, kPersonInk, 0);
    DrawEdgedTextInFont(panel, 24, 8, name, kPersonNameFont);
}

void DrawWhiteText(Panel& panel, int32_t x, int32_t y, const char* text) {
    DrawEdgedShadowText(panel, x, y, text, kPersonWhite, kPersonInk);
}

// ---- Ranks ----------------------------------------------------------------------------------------------

uint16_t GetRankColour(int32_t rank) {
    // Ranks count from 0, so 9 is tenth place and 29 the thirtieth. From 30 on the colour is the
    // same as for a year without a rank.
    if (rank <= 9) return 0x6800;
    if (rank < 30) return kRankLineColour;
    return kNoRankColour;
}

void FormatRankLabel(char (&out)[16], uint32_t rankByte) {
    // Byte 0 gives place 1 and byte 11 place 12. The width of two is a minimum only: byte 99
    // prints the three digits of 100.
    if (rankByte >= kNoRankByte)
        FormatString(out, "--位");
    else
        FormatString(out, "%2d位", static_cast<int32_t>(rankByte + 1));
}

// ---- The portrait panel -----------------------------------------------------------------------------

PortraitPanel::PortraitPanel(uint16_t windowId, uint32_t entity, uint32_t flags, uint32_t badge)
    : MarkedInfoPanel(entity), flagWord(flags) {
    // Set here because the base constructor takes only the entity. The derived classes read it in
    // PaintBadgeAndGauge.
    second = badge;
    const Rect shown{468, 8, 280, 317};
    CreatePanel(windowId, shown, FromRightOf(shown));
    // Both arrows are made whatever the flags say; the flags only decide whether they are shown.
    // They stand side by side in the lower right corner: 196 + 42 = 238 and 238 + 42 = 280, the
    // panel's width, while 253 + 64 = 317 is its height.
    previous = new SpriteButton(static_cast<uint16_t>(kPreviousCommand), Rect{196, 253, 42, 64}, Rect{0, 0, 42, 64},
                                0xFFFF, 1, kPreviousButtonFrames, -1, kButtonHoverByImage);
    next = new SpriteButton(static_cast<uint16_t>(kNextCommand), Rect{238, 253, 42, 64}, Rect{0, 0, 42, 64}, 0xFFFF, 1,
                            kNextButtonFrames, -1, kButtonHoverByImage);
    ShowArrow(previous, flags & kPortraitPrevious);
    ShowArrow(next, flags & kPortraitNext);
    AddChild(previous);
    AddChild(next);
}

// A window may already have closed the buttons before this runs; the null pointers then make the
// second call do nothing.
PortraitPanel::~PortraitPanel() { CloseButtons(); }

void PortraitPanel::CloseButtons() {
    Button* p = previous;
    Button* n = next;
    Button* none = nullptr;
    // The helper takes three buttons by position. This panel has two, so an empty pointer fills
    // the third place.
    if (p || n) CloseHeaderPanelButtons(*this, p, n, none);
    // Cleared so that neither a later call nor the destructor reaches the deleted buttons.
    previous = next = nullptr;
}

void PortraitPanel::Paint() {
    ScopedUpdateHold hold;
    // The order below is the stacking order. The face lies on the frame, the border then covers
    // the face's edges, and badge and gauge come after the border so that it cannot hide them.
    DrawBox(0, 0, 280, 317, 0, kRasterCopy, 0);
    DrawPersonPicture(*this, kPortraitFrame, 0, 0, kRasterCopy);
    PaintFace();
    DrawPersonPicture(*this, kPortraitBorder, kFacePlace.x, kFacePlace.y);
    PaintBadgeAndGauge();
    // Stays last, so that the backgrounds are taken from the finished picture. Anything painted
    // after it would be missing from them.
    SaveButtonBackgrounds(*this);
}

JockeyPortraitPanel::JockeyPortraitPanel(uint32_t jockey, uint32_t flags, uint32_t badge)
    : PortraitPanel(240, jockey, flags, badge) {}

void JockeyPortraitPanel::PaintFace() {
    // An id outside the table leaves the frame and border without a face.
    if (entityId < kJockeyCount) DrawJockeyPortrait(*this, kFacePlace.x, kFacePlace.y, entityId, kRasterCopyNonZero);
}

void JockeyPortraitPanel::PaintBadgeAndGauge() {
    // The range test comes before the other calls, which take the id as a table entry.
    if (entityId >= kJockeyCount) return;
    if (second < 4) DrawPersonPicture(*this, kJockeyBadges[second], kBadgePlace.x, kBadgePlace.y);
    if (IsJockeyMainId(entityId))
        DrawGauge100(*this, kGaugePlace.x, kGaugePlace.y, static_cast<int32_t>(GetJockeyAffinity(entityId)));
}

OwnerPortraitPanel::OwnerPortraitPanel(uint32_t owner, uint32_t flags, uint32_t badge)
    : PortraitPanel(258, owner, flags, badge) {}

void OwnerPortraitPanel::PaintFace() {
    if (entityId >= kOwnerCount) return;
    const int32_t owner = static_cast<int32_t>(entityId);
    // One of three conditions is enough for the face. A registered owner is therefore shown even
    // with a rating of 0, which would otherwise give the silhouette.
    if (IsPlayerOwner(entityId) || GetOwnerRating(entityId) != 0 || IsRegisteredOwnerId(entityId))
        DrawOwnerPortrait(*this, kFacePlace.x, kFacePlace.y, owner, kRasterCopyNonZero);
    else
        DrawOwnerSilhouette(*this, kFacePlace.x, kFacePlace.y, owner, kRasterCopyNonZero);
}

void OwnerPortraitPanel::PaintBadgeAndGauge() {
    if (entityId >= kOwnerCount) return;
    // Handled first and left early: the player's own owner gets its number on the profile page
    // (pageFlag 0) and nothing at all on the basic page, even if a badge was passed.
    if (IsPlayerOwner(entityId)) {
        if (pageFlag == 0) DrawOwnerValue(*this, kOwnerNumberPlace.x, kOwnerNumberPlace.y, entityId);
        return;
    }
    const bool versus = g_OwnerVersusMode != 0;
    // Any badge other than 0 draws the same mark, at its own place instead of kBadgePlace, and 16
    // pixels higher in versus mode.
    if (second) DrawPersonPicture(*this, kMarkBadge, 48, versus ? 168 : 184);
    const uint32_t rating = GetOwnerRating(entityId);
    // With a rating of 0, or for the partner, the foot stays empty: neither gauge nor number, on
    // both pages and in versus mode. The badge above is already drawn by then.
    if (rating == 0 || IsPartnerOwner(entityId)) return;
    // The gauge needs the basic page and no versus mode. Page 1 in versus mode, or page 0 in
    // either mode, gives the number.
    if (pageFlag == 1 && !versus)
        DrawGauge100(*this, kGaugePlace.x, kGaugePlace.y, static_cast<int32_t>(rating));
    else
        DrawOwnerValue(*this, kOwnerNumberPlace.x, kOwnerNumberPlace.y, entityId);
}

TrainerPortraitPanel::TrainerPortraitPanel(uint32_t trainer, uint32_t flags, uint32_t badge)
    : PortraitPanel(246, trainer, flags, badge) {}

void TrainerPortraitPanel::PaintFace() {
    if (entityId < kTrainerCount) DrawTrainerPortrait(*this, kFacePlace.x, kFacePlace.y, entityId, kRasterCopyNonZero);
}

void TrainerPortraitPanel::PaintBadgeAndGauge() {
    if (entityId >= kTrainerCount) return;
    // Unlike the jockey's badge, the value is only a yes or no here: 1 and 3 draw the same mark.
    if (second) DrawPersonPicture(*this, kMarkBadge, kBadgePlace.x, kBadgePlace.y);
    DrawGauge100(*this, kGaugePlace.x, kGaugePlace.y, static_cast<int32_t>(GetTrainerRating(entityId)));
}

RanchPortraitPanel::RanchPortraitPanel(uint32_t ranch, uint32_t flags, uint32_t badge)
    : PortraitPanel(251, ranch, flags, badge) {}

void RanchPortraitPanel::PaintFace() {
    // The range test stands first, so that IsDomesticRanch is asked only about ids inside the
    // table.
    if (entityId >= kRanchCount || !IsDomesticRanch(entityId)) return;
    DrawRanchPersonPortrait(*this, kFacePlace.x, kFacePlace.y, static_cast<int32_t>(GetRanchPerson(entityId)),
                            kRasterCopyNonZero);
}

void RanchPortraitPanel::PaintBadgeAndGauge() {
    if (entityId >= kRanchCount) return;
    if (second) DrawPersonPicture(*this, kMarkBadge, kBadgePlace.x, kBadgePlace.y);
    // The player's ranch loses only its gauge; a badge passed for it is still drawn above.
    if (!IsPlayerRanch(entityId))
        DrawGauge100(*this, kGaugePlace.x, kGaugePlace.y, static_cast<int32_t>(GetRanchRelation(entityId)));
}

// ---- The rank history --------------------------------------------------------------------------------

RankHistoryGraph::RankHistoryGraph(int32_t x, int32_t y, const uint8_t (&newRanks)[kRankYears], int32_t max,
                                   int32_t scale)
    : maxRank(max) {
    // Colour 0 is left out when the graph is composed over the panel's picture.
    Create(g_MainWindowId, 238, 0xC080, x, y, 308, 228, 0);
    // Init comes before FillPoints, which writes one point for each of the kRankYears years into
    // the graph.
    graph.Init(kRankYears, scale, kRankLineColour);
    // The ranks are copied, so the caller may pass a local array, as RankHistoryPanel does. Paint
    // needs them again for the labels.
    std::copy(std::begin(newRanks), std::end(newRanks), ranks);
    FillPoints();
}

void RankHistoryGraph::FillPoints() {
    // A year without a rank is known by its byte alone: a rank past the maximum is still a point.
    for (int32_t i = 0; i < kRankYears; ++i) {
        // The subtraction turns the scale over, so that a better rank has a higher value. With a
        // maximum of 120, byte 0 becomes 121, byte 119 becomes 2 and byte 130 becomes -9, which is
        // still set as a point.
        if (ranks[i] == kNoRankByte)
            graph.SetPoint(i, kNoGraphValue);
        else
            graph.SetValuedPoint(i, maxRank - static_cast<int32_t>(ranks[i]) + 1);
    }
}

void RankHistoryGraph::SetRanks(const uint8_t (&newRanks)[kRankYears]) {
    std::copy(std::begin(newRanks), std::end(newRanks), ranks);
    FillPoints();
    // Without an image nothing is repainted now; the new ranks and points are kept and serve the
    // next Paint.
    if (HasImage()) Redraw();
}

void RankHistoryGraph::Paint() {
    ScopedUpdateHold hold;
    // Wipes the old line and labels with colour 0, the colour left out when the graph is laid over
    // the panel, so the picture shows through everywhere else.
    DrawBox(0, 0, 308, 228, 0, kRasterCopy, 0);
    DrawLineGraph(*this, kRankGraphArea, kRankGraphStep, graph);
    for (int32_t i = 0; i < kRankYears; ++i) {
        char text[16];
        FormatRankLabel(text, ranks[i]);
        const uint16_t colour = ranks[i] == kNoRankByte ? kNoRankColour : GetRankColour(ranks[i]);
        SetTextColor(kRasterCopyNonZero, colour, 0x7FFF);
        // The labels start at x 25, 81, 137, 193 and 249, each 14 pixels left of its year's place
        // in the graph area (39, 95 and so on). At y 171 they are 8 below the area's foot at 163.
        DrawTextAt(25 + kRankGraphStep * i, 171, text);
    }
}

RankHistoryPanel::RankHistoryPanel(uint16_t windowId, int32_t picture, RankHistoryFn source, uint32_t entity,
                                   int32_t maxRank, int32_t scale)
    : InfoPanel(entity), picture_(picture), source_(source) {
    const Rect shown{88, 280, 308, 228};
    CreatePanel(windowId, shown, FromLeftOf(shown));
    uint8_t ranks[kRankYears];
    // ReadRanks uses entityId and source_, which the initialiser list has already set.
    ReadRanks(ranks);
    // The graph is as large as the panel, so at (0, 0) it covers all of it.
    graph = new RankHistoryGraph(0, 0, ranks, maxRank, scale);
    AddChild(graph);
}

RankHistoryPanel::~RankHistoryPanel() { ReleaseGraph(); }

void RankHistoryPanel::ReadRanks(uint8_t (&out)[kRankYears]) const {
    // The source counts back from last year while the graph runs from the oldest, so the index is
    // reversed: point 0 reads year 4 and point 4 reads year 0.
    for (int32_t i = 0; i < kRankYears; ++i)
        out[i] = RankByte(source_(entityId, static_cast<uint32_t>(kRankYears - 1 - i)));
}

void RankHistoryPanel::SetId(uint32_t newId) {
    entityId = newId;
    // After ReleaseGraph there is no graph, and only the new id is kept. The panel's picture does
    // not depend on the entity, so it needs no repaint.
    if (!graph) return;
    uint8_t ranks[kRankYears];
    ReadRanks(ranks);
    graph->SetRanks(ranks);
}

void RankHistoryPanel::ReleaseGraph() {
    // The panel's own image is released on every call, also when the graph is already gone. The
    // null test below makes a repeated call harmless, as when the destructor follows a window's
    // hide.
    g_Display.ReleaseRegion(&region);
    heldDirty = Rect{};
    if (!graph) return;
    // Taken out before it is deleted, so that the panel is not left with a child that no longer
    // exists.
    RemoveChild(graph);
    g_Display.ReleaseRegion(&graph->region);
    graph->heldDirty = Rect{};
    graph->Delete(1);
    graph = nullptr;
}

// Only the background is painted here; line and labels belong to the child graph.
void RankHistoryPanel::Paint() { DrawPersonPicture(*this, picture_, 0, 0, kRasterCopy); }

namespace {

// This and the two functions below share the signature of RankHistoryFn. An id outside the table
// gives "no rank" for every year, so the graph has labels of dashes and no points.
uint32_t OwnerRanks(uint32_t owner, uint32_t index) {
    return owner < kOwnerCount ? GetOwnerRankHistory(owner, index) : kNoRankByte;
}
uint32_t TrainerRanks(uint32_t trainer, uint32_t index) {
    return trainer < kTrainerCount ? GetTrainerRankHistory(trainer, index) : kNoRankByte;
}
uint32_t RanchRanks(uint32_t ranch, uint32_t index) {
    return ranch < kRanchCount ? GetRanchRankHistory(ranch, index) : kNoRankByte;
}

}  // namespace

// The last two arguments are the kind's maximum rank and scale. In all four panels their product
// stays within the graph area's height of 120: 120 x 1, 58 x 2 = 116, 100 x 1 and 48 x 2 = 96.
JockeyRankPanel::JockeyRankPanel(uint32_t jockey) : RankHistoryPanel(243, 1720, JockeyRankHistory, jockey, 120, 1) {}
OwnerRankPanel::OwnerRankPanel(uint32_t owner) : RankHistoryPanel(261, 1710, OwnerRanks, owner, 58, 2) {}
TrainerRankPanel::TrainerRankPanel(uint32_t trainer)
    : RankHistoryPanel(249, 1717, TrainerRanks, trainer, 100, 1) {}
RanchRankPanel::RanchRankPanel(uint32_t ranch) : RankHistoryPanel(255, 1714, RanchRanks, ranch, 48, 2) {}

// ---- Jockeys --------------------------------------------------------------------------------------------

JockeyNamePanel::JockeyNamePanel(uint32_t jockey) : InfoPanel(jockey) {
    const Rect shown{84, 8, 400, 76};
    CreatePanel(241, shown, FromAboveOf(shown));
}

void JockeyNamePanel::Paint() {
    ScopedUpdateHold hold;
    const uint32_t j = entityId;
    PaintPersonName(*this, kPersonNamePlate, j < kJockeyCount ? GetJockeyFullName(j) : kNoJockeyName);
    // Without this test passed, the plate shows only the name, with no badge and no rank.
    if (j >= kJockeyCount || !IsJockeyRatedId(j)) return;
    DrawNumberBadge(*this, 224, 12, static_cast<int32_t>(GetJockeyAge(j)), IsJockeyFemale(j), 1);
    // Index 0 is last year. Going through JockeyRankHistory gives "---" for a rated jockey without
    // a record of its own.
    DrawLastYearRank(*this, JockeyRankHistory(j, 0));
}

JockeyRecordPanel::JockeyRecordPanel(uint32_t jockey) : InfoPanel(jockey) {
    const Rect shown{88, 112, 320, 136};
    CreatePanel(242, shown, FromLeftOf(shown));
}

void JockeyRecordPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPersonPicture(*this, kJockeyRecordPlate, 0, 0, kRasterCopy);
    const uint32_t j = entityId;
    if (j >= kJockeyCount) return;
    DrawWhiteText(*this, 144, 12, GetStableLocationName(static_cast<int32_t>(GetJockeyAffiliation(j))));
    // For an inactive jockey the stable line stays blank instead of reading as a free jockey.
    if (!IsJockeyInactive(j)) {
        const uint32_t trainer = FindJockeyStable(j);
        char stable[64];
        // A result outside the trainer table means that no stable was found, so the jockey is
        // written as free.
        if (trainer < kTrainerCount)
            FormatString(stable, "%s厩舎", GetTrainerFullName(trainer));
        else
            FormatString(stable, "フリー");
        DrawWhiteText(*this, 144, 36, stable);
    }
    // Money and wins are kept only for the jockeys with a record of their own.
    if (!IsJockeyMainId(j)) return;
    DrawMoney(*this, 144, 60, 112, GetJockeyEarnings(j));
    char text[32];
    FormatString(text, "%4d勝", static_cast<int32_t>(GetJockeyWins(j)));
    DrawRecordDigits(*this, 144, 84, text);
    // The place is the number of jockeys with more wins, plus one, so equal counts share a place:
    // with three ahead, two tied jockeys both show 4. The graded wins below work the same way.
    FormatString(text, "(%4d位)", static_cast<int32_t>(CountJockeysWithMoreWins(j) + 1));
    DrawRecordDigits(*this, 192, 84, text);
    FormatString(text, "%4d勝", static_cast<int32_t>(GetJockeyGradedWins(j)));
    DrawRecordDigits(*this, 144, 108, text);
    FormatString(text, "(%4d位)", static_cast<int32_t>(CountJockeysWithMoreGradedWins(j) + 1));
    DrawRecordDigits(*this, 192, 108, text);
}

JockeySkillPanel::JockeySkillPanel(uint32_t jockey) : InfoPanel(jockey) {
    const Rect shown{436, 332, 228, 120};
    CreatePanel(243, shown, FromRightOf(shown));
}

void JockeySkillPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPersonPicture(*this, kJockeySkillPlate, 0, 0, kRasterCopy);
    const uint32_t j = entityId;
    if (j >= kJockeyCount) return;
    // The array's order is the order of the rows on the plate, from the top.
    const uint32_t grades[3] = {GetJockeyFrontSkillGrade(j), GetJockeyStalkSkillGrade(j),
                                GetJockeyDeepCloseSkillGrade(j)};
    for (int32_t row = 0; row < 3; ++row) {
        // The grade picks both picture and column, and the limit of 3 keeps both within four
        // steps. Grade 2 in the middle row draws picture 833 at (140, 44).
        const int32_t grade = static_cast<int32_t>(std::min<uint32_t>(grades[row], 3));
        DrawPersonPicture(*this, kJockeySkillMarker + grade, 60 + 40 * grade, 8 + 36 * row);
    }
}

// ---- Trainers -------------------------------------------------------------------------------------------

uint32_t TrainerConditioningGrade(uint32_t trainer) {
    // The first conditioning value counts double. With 20 there and 15 in the other, the sum is
    // 55, less 10 is 45, and half of that, rounded down, is 22, which RankOfGrade turns into the
    // grade. The sum is unsigned, so a plain subtraction would wrap round for sums under 10.
    const uint32_t sum = GetTrainerConditioning2(trainer) + 2 * GetTrainerConditioning(trainer);
    return RankOfGrade(SubtractToZero(sum, 10) / 2);
}

int32_t TrainerSpecialityPicture(uint32_t speciality) {
    // A table rather than a sum, because entry 5 lies outside the run of the others. Speciality 0
    // and anything past 6 give -1, which callers must test before drawing.
    static const int32_t kPictures[7] = {-1, 41, 42, 43, 44, 5813, 46};
    return speciality < 7 ? kPictures[speciality] : -1;
}

TrainerNamePanel::TrainerNamePanel(uint32_t trainer) : InfoPanel(trainer) {
    const Rect shown{84, 8, 400, 76};
    CreatePanel(247, shown, FromAboveOf(shown));
}

void TrainerNamePanel::Paint() {
    ScopedUpdateHold hold;
    const uint32_t t = entityId;
    PaintPersonName(*this, kPersonNamePlate, t < kTrainerCount ? GetTrainerFullName(t) : kNoJockeyName);
    if (t >= kTrainerCount) return;
    // No age for trainers: the number and the last argument are both 0, where the jockey's panel
    // passes the age and 1.
    DrawNumberBadge(*this, 256, 12, 0, IsTrainerFemale(t), 0);
    if (IsOrdinaryTrainer(t)) DrawLastYearRank(*this, GetTrainerRankHistory(t, 0));
}

TrainerStablePanel::TrainerStablePanel(uint32_t trainer) : InfoPanel(trainer) {
    const Rect shown{88, 112, 288, 136};
    CreatePanel(248, shown, FromLeftOf(shown));
}

void TrainerStablePanel::Paint() {
    ScopedUpdateHold hold;
    DrawPersonPicture(*this, kTrainerStablePlate, 0, 0, kRasterCopy);
    const uint32_t t = entityId;
    if (t >= kTrainerCount) return;
    DrawWhiteText(*this, 144, 12, GetStableLocationName(static_cast<int32_t>(GetTrainerStableLocation(t))));
    DrawMoney(*this, 144, 36, 112, GetTrainerEarnings(t));
    // The stable's first jockey leads, then the two from the second list, in rows at y 60, 84 and
    // 108. An id outside the jockey table shows as dashes, so a gap does not move the rows below
    // it.
    const uint32_t jockeys[3] = {GetTrainerJockey(t), GetTrainerJockeyB(t, 0), GetTrainerJockeyB(t, 1)};
    for (int32_t row = 0; row < 3; ++row)
        DrawWhiteText(*this, 144, 60 + 24 * row, jockeys[row] < kJockeyCount ? GetJockeyFullName(jockeys[row])
                                                                             : kNoJockeyName);
}

TrainerSkillPanel::TrainerSkillPanel(uint32_t trainer) : InfoPanel(trainer) {
    const Rect shown{436, 332, 272, 156};
    CreatePanel(249, shown, FromRightOf(shown));
}

void TrainerSkillPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPersonPicture(*this, kTrainerSkillPlate, 0, 0, kRasterCopy);
    const uint32_t t = entityId;
    if (t >= kTrainerCount) return;
    const int32_t speciality = TrainerSpecialityPicture(GetTrainerSpeciality(t));
    if (speciality >= 0) DrawPersonPicture(*this, speciality, 92, 8);
    DrawIconSeriesA(*this, 96, 42, static_cast<int32_t>(GetTrainerJudgement2Grade(t)));
    DrawIconSeriesA(*this, 96, 78, static_cast<int32_t>(GetTrainerSkillEGrade(t)));
    DrawIconSeriesA(*this, 96, 114, static_cast<int32_t>(TrainerConditioningGrade(t)));
}

// ---- Ranches --------------------------------------------------------------------------------------------

uint32_t RanchPersonMiddleGrade(uint32_t person) {
    // The two skills are added before halving, so only the final result is rounded down: 61 and 60
    // give 60.
    return RankOfGrade((GetRanchPersonSkill3(person) + GetRanchPersonSkill2(person)) / 2);
}

RanchNamePanel::RanchNamePanel(uint32_t ranch) : InfoPanel(ranch) {
    const Rect shown{84, 8, 336, 44};
    CreatePanel(252, shown, FromAboveOf(shown));
}

void RanchNamePanel::Paint() {
    ScopedUpdateHold hold;
    PaintPersonName(*this, kRanchNamePlate, entityId < kRanchCount ? GetRanchFullName(entityId) : kNoJockeyName);
}

RanchSummaryPanel::RanchSummaryPanel(uint32_t ranch) : InfoPanel(ranch) {
    const Rect shown{88, 80, 288, 88};
    CreatePanel(253, shown, FromLeftOf(shown));
}

void RanchSummaryPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPersonPicture(*this, kRanchSummaryPlate, 0, 0, kRasterCopy);
    const uint32_t r = entityId;
    if (r >= kRanchCount) return;
    DrawWhiteText(*this, 144, 12, GetRanchAreaNameOf(r));
    DrawMoney(*this, 144, 36, 112, GetRanchPrize(r));
    DrawWhiteText(*this, 144, 60, GetRanchPersonFullName(GetRanchPerson(r)));
}

RanchHorseCountPanel::RanchHorseCountPanel(uint32_t ranch) : InfoPanel(ranch) {
    const Rect shown{104, 192, 288, 88};
    CreatePanel(254, shown, FromLeftOf(shown));
}

void RanchHorseCountPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPersonPicture(*this, kRanchCountPlate, 0, 0, kRasterCopy);
    const uint32_t r = entityId;
    if (r >= kRanchCount) return;
    const auto count = [](uint32_t n) { return static_cast<int32_t>(n); };
    // The finders are called with a size of 0 and no list, since only the count they return is
    // wanted.
    DrawTinyNumber(*this, 96, 12, count(FindStallionsOfRanchNoFilter(0, nullptr, r)));
    DrawTinyNumber(*this, 96, 36, count(FindBroodmaresOfRanchNoFilter(0, nullptr, r)));
    DrawTinyNumber(*this, 216, 12, count(FindYoungHorsesOfRanchNoFilter(0, nullptr, r)));
    // Ranches that are not domestic show 0 here, without a count being made.
    DrawTinyNumber(*this, 216, 36, IsDomesticRanch(r) ? count(CountRanchRestingHorses(r, nullptr)) : 0);
}

RanchPersonSkillPanel::RanchPersonSkillPanel(uint32_t ranch) : InfoPanel(ranch) {
    const Rect shown{436, 332, 272, 156};
    CreatePanel(255, shown, FromRightOf(shown));
}

void RanchPersonSkillPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPersonPicture(*this, kRanchSkillPlate, 0, 0, kRasterCopy);
    if (entityId >= kRanchCount) return;
    const uint32_t p = GetRanchPerson(entityId);
    const uint32_t policy = GetRanchPersonPolicy(p);
    // Only policies 1 to 3 have a picture; any other value leaves the line empty while the skill
    // rows are still drawn.
    if (policy >= 1 && policy <= 3) DrawPersonPicture(*this, kFirstPolicyPicture + static_cast<int32_t>(policy), 92, 8);
    DrawIconSeriesB(*this, 96, 41, static_cast<int32_t>(GetRanchPersonSkill1Rank(p)));
    // The middle row combines skills 2 and 3 into one grade, so four skills fit on three rows.
    DrawIconSeriesB(*this, 96, 77, static_cast<int32_t>(RanchPersonMiddleGrade(p)));
    DrawIconSeriesB(*this, 96, 113, static_cast<int32_t>(GetRanchPersonSkill4Rank(p)));
}

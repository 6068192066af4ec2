// The owner window's panels: name, record, silks, reputation and the profile page.
#include "info/owner_panels.h"

#include <algorithm>
#include <cmath>

#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "framework/display.h"
#include "framework/memory.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/draw_helpers.h"
#include "info/person_panels.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/silks.h"

namespace {

// Paints the owner's name, record, silks and reputation as separate panels, and the profile page
// with its icon rows, pie charts and texts. The constructors only place the panels; each Paint
// reads the owner's current data through entityId, so a repaint is enough to show a change. An id
// at or above kOwnerCount gets the background pictures alone, with dashes for the name. The
// profile page draws its charts into a temporary pixel block first and then blits the two halves.
constexpr uint16_t kOwnerInk = 0x0421;
constexpr char kNoOwnerRanch[] = "－－－－－－－－－－";
constexpr char kNoCrownName[] = "なし";
constexpr char kNoOwnerTrainer[] = "－－－－－－－－";
constexpr char kClubTrainerDashes[] = "－－－－－－－－－－－－";
constexpr char kClubWordDashes[] = "－－－－－－－";

// Pictures.
constexpr int32_t kOwnerNamePlate = 1703, kOwnerRecordPlate = 1707, kOwnerAliasRecordPlate = 1708;
constexpr int32_t kOwnerScorePlate = 1709, kOwnerSilksPlate = 1711;
constexpr int32_t kFirstStar = 835, kFirstParameterIcon = 5868;
constexpr int32_t kProfileKeys[3][3] = {{10, 0, 0}, {11, 272, 0}, {12, 460, 272}};

// The cap divided by the points per star is 20, the same as kMaxStars; the three values have to
// change together.
constexpr uint32_t kMaxReputation = 50000, kReputationPerStar = 2500;
constexpr int32_t kMaxStars = 20;

void DrawOwnerPicture(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

// The eighteen icon rows: y and parameter.
struct IconRow {
    int32_t y;
    uint32_t parameter;
};
// Rows are 20 pixels apart within a group and 52 between groups, which makes five groups. None of
// the parameters drawn by the pie charts appears here.
constexpr IconRow kIconRows[18] = {{32, 9},   {84, 6},   {104, 7},  {124, 8},  {176, 17}, {196, 18},
                                   {216, 19}, {236, 20}, {256, 21}, {276, 22}, {296, 23}, {348, 24},
                                   {368, 25}, {388, 26}, {408, 27}, {428, 28}, {480, 15}, {500, 16}};

// The two charts: their parameters and slice colours.
struct PieChart {
    // The count may not exceed five: the colours here and the value and end arrays of SliceEnds
    // hold five entries. The second chart uses four, so its last colour is filler.
    uint32_t first, count;
    uint16_t colours[5];
};
constexpr PieChart kPieCharts[2] = {{10, 5, {0x035F, 0x7FE0, 0x7C10, 0x281F, 0x02C2}},
                                    {1, 4, {0x01FF, 0x57E0, 0x7E00, 0x7C00, 0}}};
constexpr Point kPiePlaces[2] = {{291, 43}, {291, 314}};

// The end angle of each slice in degrees: a chart without any value counts each slice as 1.
void SliceEnds(uint32_t owner, const PieChart& chart, double (&ends)[5]) {
    double values[5] = {};
    double sum = 0;
    for (uint32_t i = 0; i < chart.count; ++i) {
        values[i] = static_cast<double>(GetOwnerParam(owner, chart.first + i));
        sum += values[i];
    }
    // Without this case 0/0 would make every end NaN, no comparison with an angle would hold, and
    // the chart would be one disc in its first colour. Five equal slices end at 72, 144, 216, 288
    // and 360 instead.
    if (sum == 0) {
        for (uint32_t i = 0; i < chart.count; ++i) values[i] = 1;
        sum = chart.count;
    }
    // The ends are running totals, so they never fall. Values 1, 1, 2, 0 end at 90, 180, 360 and
    // 360: an empty slice shares the end of the one before it and gets no arc.
    double total = 0;
    for (uint32_t i = 0; i < chart.count; ++i) {
        total += values[i] * 100 / sum * 3.6;
        ends[i] = total;
    }
}

}  // namespace

// ---- The basic page ---------------------------------------------------------------------------------------

OwnerNamePanel::OwnerNamePanel(uint32_t owner) : InfoPanel(owner) {
    // The rectangle is the resting place; the point lies one panel height above the top edge,
    // where the slide starts.
    CreatePanel(259, Rect{84, 8, 300, 44}, Point{84, -44});
}

void OwnerNamePanel::Paint() {
    ScopedUpdateHold hold;
    const uint32_t o = entityId;
    PaintPersonName(*this, kOwnerNamePlate, o < kOwnerCount ? GetOwnerDisplayName(o) : kNoOwnerTrainer);
    if (o < kOwnerCount) DrawNumberBadge(*this, 256, 12, 0, IsOwnerFemale(o), 0);
}

OwnerRecordPanel::OwnerRecordPanel(uint32_t owner) : InfoPanel(owner) {
    CreatePanel(260, Rect{88, 56, 352, 136}, Point{-352, 56});
}

void OwnerRecordPanel::Paint() {
    ScopedUpdateHold hold;
    const uint32_t o = entityId;
    // One flag picks both the plate and the real name line at the end, so the two agree. The range
    // test comes first, so HasOwnerAlias is not asked about an id out of range.
    const bool alias = o < kOwnerCount && HasOwnerAlias(o);
    DrawOwnerPicture(*this, alias ? kOwnerAliasRecordPlate : kOwnerRecordPlate, 0, 0, kRasterCopy);
    if (o >= kOwnerCount) return;
    DrawMoney(*this, 144, 12, 112, GetOwnerEarnings(o));
    char text[32];
    // Five columns from x 200 here and four from x 208 below: at eight pixels a digit, both
    // numbers end at x 240.
    FormatString(text, "%5d勝", static_cast<int32_t>(GetOwnerWins(o)));
    DrawRecordDigits(*this, 200, 36, text);
    FormatString(text, "%4d勝", static_cast<int32_t>(GetOwnerGradedWins(o)));
    DrawRecordDigits(*this, 208, 60, text);
    const uint32_t ranch = GetOwnerRanch(o);
    DrawWhiteText(*this, 144, 84, ranch < kRanchCount ? GetRanchFullName(ranch) : kNoOwnerRanch);
    if (alias) DrawWhiteText(*this, 144, 108, GetOwnerName(o));
}

OwnerSilksPanel::OwnerSilksPanel(uint32_t owner) : InfoPanel(owner) {
    CreatePanel(262, Rect{472, 328, 204, 180}, Point{800, 328});
}

void OwnerSilksPanel::Paint() {
    ScopedUpdateHold hold;
    DrawOwnerPicture(*this, kOwnerSilksPlate, 0, 0, kRasterCopy);
    const uint32_t o = entityId;
    if (o >= kOwnerCount) return;
    ComposeSilks(*this, o, 92, 20);
    for (uint32_t i = 0; i < 2; ++i) {
        const int32_t y = i == 0 ? 116 : 144;
        // Registered owners are tested first because their own two texts take the place of crown
        // names. For the others the word id is checked before the crown name is fetched.
        if (IsRegisteredOwnerId(o))
            DrawWhiteText(*this, 84, y, GetRegisteredOwnerText(o, i));
        else if (IsWordIdValid(GetOwnerCrownNameWord(o, i)))
            DrawWhiteText(*this, 84, y, GetOwnerCrownName(o, i));
        else
            DrawWhiteText(*this, 84, y, kNoCrownName);   // the plate's label is not left hanging
    }
}

OwnerScorePanel::OwnerScorePanel(uint32_t owner) : InfoPanel(owner) {
    CreatePanel(263, Rect{88, 200, 352, 72}, Point{-352, 200});
}

int32_t CountReputationStars(uint32_t reputation) {
    // The division drops a partial star: 7,499 points give 2. Anything above 50,000 is cut first,
    // so 60,000 gives 20.
    return static_cast<int32_t>(std::min<uint32_t>(reputation, kMaxReputation) / kReputationPerStar);
}

void DrawReputationStars(Panel& panel, int32_t x, int32_t y, uint32_t reputation) {
    const int32_t stars = std::min(CountReputationStars(reputation), kMaxStars);
    // Each position has its own picture, 835 for the first star up to 854 for the twentieth, so
    // the star limit also keeps the picture number in that range.
    for (int32_t i = 0; i < stars; ++i) DrawOwnerPicture(panel, kFirstStar + i, x + 16 * i, y, kRasterCopyNonZero);
}

void OwnerScorePanel::Paint() {
    ScopedUpdateHold hold;
    DrawOwnerPicture(*this, kOwnerScorePlate, 0, 0, kRasterCopy);
    if (entityId >= kOwnerCount) return;
    // The printed number is capped like the stars, so an owner beyond the limit reads 50000 beside
    // 20 stars.
    const uint32_t reputation = std::min(GetOwnerReputation(entityId), kMaxReputation);
    char text[16];
    FormatString(text, "%d", static_cast<int32_t>(reputation));
    DrawLargeDigits(*this, 64, 8, text);
    DrawReputationStars(*this, 16, 32, reputation);
}

// ---- The profile page -------------------------------------------------------------------------------------

const char* GetFavouriteCoatName(uint32_t owner) {
    static const char* const kCoats[4] = {"栗毛・栃栗毛", "鹿毛", "黒鹿毛・青鹿毛", "芦毛"};
    const uint32_t settings[4] = {GetOwnerSetting01(owner), GetOwnerSetting02(owner), GetOwnerSetting03(owner),
                                  GetOwnerSetting04(owner)};
    // Holds the one setting found at 2; a second one ends the search with an empty text. Settings
    // 0, 2, 1, 1 give 鹿毛, while 2, 0, 0, 2 give nothing.
    int32_t favourite = -1;
    for (int32_t i = 0; i < 4; ++i) {
        if (settings[i] != 2) continue;
        if (favourite >= 0) return "";
        favourite = i;
    }
    return favourite >= 0 ? kCoats[favourite] : "";
}

void DrawOwnerPieCharts(uint32_t owner, uint16_t* pixels) {
    constexpr int32_t side = kOwnerPieSide;
    // Zero marks the pixels outside the discs, which the kRasterBlendNonZero blit in DrawPieCharts
    // leaves out.
    std::fill(pixels, pixels + side * side * 2, static_cast<uint16_t>(0));
    double ends[2][5] = {};
    // The colour carries over from ray to ray. If rounding leaves the last end slightly short of
    // 360, the final rays keep the last slice's colour.
    uint16_t colour[2];
    for (int32_t c = 0; c < 2; ++c) {
        SliceEnds(owner, kPieCharts[c], ends[c]);
        colour[c] = kPieCharts[c].colours[0];
    }
    // One ray a pixel of arc at the rim, clockwise from twelve o'clock, half a pixel a step out.
    constexpr double kRadiansPerDegree = 0.017444444444444446;
    // Both constants take pi as 3.14: the one above is 3.14 / 180, this one 360 / (2 * 3.14 * 72)
    // for a rim of radius 72. A larger radius needs a smaller step, or gaps open between the rays
    // at the rim.
    constexpr double kDegreesPerRay = 0.7961783439490445;
    for (double theta = 0; theta < 360; theta += kDegreesPerRay) {
        for (int32_t c = 0; c < 2; ++c) {
            for (uint32_t i = 0; i < kPieCharts[c].count; ++i) {
                // The first end beyond the angle names the slice. With ends 90, 180 and 360, a ray
                // at 90.8 degrees falls in the second.
                if (ends[c][i] > theta) {
                    colour[c] = kPieCharts[c].colours[i];
                    break;
                }
            }
        }
        // Taking off 90 degrees puts angle 0 at the top. Since y grows downwards, rising angles
        // then turn clockwise.
        const double direction = (theta - 90) * kRadiansPerDegree;
        const double cosine = std::cos(direction), sine = std::sin(direction);
        for (int32_t half = 1; half <= 2 * 72; ++half) {
            const double r = half * 0.5;
            const int32_t x = static_cast<int32_t>(72 + r * cosine);
            const int32_t y = static_cast<int32_t>(72 + r * sine);
            // The rim reaches one past the square: such a pixel is left out rather than set in the
            // other chart or outside the block.
            if (x < 0 || x >= side || y < 0 || y >= side) continue;
            // Both charts share the ray's geometry and differ only in colour; the second lies 144
            // rows further down in the same block.
            pixels[y * side + x] = colour[0];
            pixels[(y + side) * side + x] = colour[1];
        }
    }
}

OwnerProfilePanel::OwnerProfilePanel(uint32_t owner) : InfoPanel(owner) {
    CreatePanel(266, Rect{12, 56, 696, 528}, Point{-696, 56});
}

void OwnerProfilePanel::Paint() {
    ScopedUpdateHold hold;
    for (const auto& key : kProfileKeys)
        DrawPictureByKey(g_KeyedArchives[kTitleArchive], key[0], key[1], key[2], kRasterCopy, *this);
    const uint32_t o = entityId;
    if (o >= kOwnerCount) return;
    // An owner other than the player with a rating of 0 keeps the bare page, unless it is a
    // registered one.
    if (!IsPlayerOwner(o) && GetOwnerRating(o) == 0 && !IsRegisteredOwnerId(o)) return;
    // Partner owners have no rows or charts here, but DrawTexts still runs and fills their lines
    // with dashes.
    if (!IsPartnerOwner(o)) {
        DrawParameterRows();
        DrawPieCharts();
    }
    DrawTexts();
}

void OwnerProfilePanel::DrawParameterRows() {
    for (const IconRow& row : kIconRows) DrawIconRow(80, row.y, GetOwnerParam(entityId, row.parameter));
}

void OwnerProfilePanel::DrawIconRow(int32_t x, int32_t y, uint32_t count) {
    // One icon per point, ten at most, each column with its own picture. A count of 3 from x 80
    // draws 5868, 5869 and 5870 at 80, 96 and 112.
    for (uint32_t i = 0; i < count && i < 10; ++i)
        DrawOwnerPicture(*this, kFirstParameterIcon + static_cast<int32_t>(i), x + 16 * static_cast<int32_t>(i), y,
                         kRasterCopyNonZero);
}

void OwnerProfilePanel::DrawPieCharts() {
    HeapBlock block;
    // If the allocation fails the charts are left out, and the rest of the page is still painted.
    if (!block.bAlloc(kOwnerPieBlockBytes)) return;
    uint16_t* pixels = reinterpret_cast<uint16_t*>(block.GetData());
    DrawOwnerPieCharts(entityId, pixels);
    // The second chart starts 144 * 144 = 20,736 pixels into the block, matching the row offset
    // used by DrawOwnerPieCharts.
    for (int32_t c = 0; c < 2; ++c)
        BlitImage(kPiePlaces[c].x, kPiePlaces[c].y, kOwnerPieSide, kOwnerPieSide, kRasterBlendNonZero,
                  pixels + c * kOwnerPieSide * kOwnerPieSide, 0);
}

void OwnerProfilePanel::DrawTexts() {
    // Set once for all the texts below, in either branch.
    SetTextColor(kRasterCopyNonZero, kOwnerInk, 0);
    const uint32_t o = entityId;
    if (IsPartnerOwner(o)) {
        DrawTextAt(472, 304, kClubTrainerDashes);
        DrawTextAt(472, 324, kClubTrainerDashes);
        // The dashes take the same four lines, 376 to 436, as the preference words of other
        // owners.
        for (int32_t y = 376; y <= 436; y += 20) DrawTextAt(544, y, kClubWordDashes);
        return;
    }
    // Has to come before the trainers are read below, so that the page shows the assignment.
    if (IsPlayerOwner(o)) AssignPlayerTrainers();
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t t = GetOwnerTrainer(o, i);
        char text[96];
        // An id at or above kTrainerCount stands for no trainer and gets dashes; the name and
        // stable lookups are made only for valid ids.
        if (t < kTrainerCount)
            FormatString(text, "%s  %s厩舎", GetStableLocationName(static_cast<int32_t>(GetTrainerStableLocation(t))),
                         GetTrainerFullName(t));
        else
            FormatString(text, "%s", kNoOwnerTrainer);
        DrawTextAt(472, 304 + 20 * static_cast<int32_t>(i), text);
    }
    DrawTextAt(544, 376, GetDoesWordA(static_cast<int32_t>(GetOwnerSetting13(o))));
    DrawTextAt(544, 396, GetDoesWordB(static_cast<int32_t>(GetOwnerSetting12(o))));
    DrawTextAt(544, 416, GetSpeedWord(static_cast<int32_t>(GetOwnerSetting11(o))));
    DrawTextAt(544, 436, GetFavouriteCoatName(o));
}

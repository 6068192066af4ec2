// Race plates and the race popup.
#include "info/race_plates.h"

#include <algorithm>
#include <vector>

#include "database/queries/find_queries.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/memory.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/picture_cache.h"
#include "platform/sjis.h"

namespace {

// Draws race plates, the small panels with a race's badge, name, distance and condition marks, and
// runs a popup listing the player's horses entered for a race. For a plate, the style and race
// class choose the badge and label colours, and the contents are laid out by fixed offsets per
// style. The popup collects the player's horses once in Create; each ShowFor then filters them by
// next race, computes the place and size from their number, and repaints. The heights in
// PlaceRaceEntrantsPopup and the row positions in RaceEntrantsPopup::Paint describe the same
// layout and must be changed together.
constexpr uint16_t kPlatePopupId = 3844;
constexpr uint32_t kPlatePopupHorses = 36;
constexpr int32_t kPlatePopupWidth = 126;
constexpr uint16_t kPlatePopupFill = 0x7FFB, kPlateSeriesInk = 6521, kPlateHorseInk = 0x6800;
// The series position that means the race gets no extra series line in the popup.
constexpr uint32_t kPlateNoSeries = 11;
// First picture of each label colour; GetDistancePicture adds the distance index to the base its
// column selects.
constexpr int32_t kPlateDistanceBases[6] = {4688, 4718, 4774, 4802, 4659, 4746};
constexpr int32_t kPlateTurfMark = 4830, kPlateDirtMark = 4687, kPlateMixedMark = 4717, kPlateFilliesMark = 4716;
constexpr int32_t kPlateRegionalAgeLabels[4] = {5858, 5859, 5861, 5863};
// Shared by the width measurement and the drawing of names, so that a name is centred by the same
// limit at which it is fitted.
constexpr uint32_t kPlateNameFitBytes = 14;

// badge is a picture number, with -1 for no badge; column selects an entry of kPlateDistanceBases.
struct PlateLook {
    int32_t badge = -1;
    uint32_t column = 0;
};

PlateLook PlateLookOf(PlateStyle style, uint32_t grade) {
    PlateLook l;
    // Example: class 7 gives g = 1, so an overseas race takes badge 2 and column 4, while a
    // meeting race takes badge 5 and keeps column 5 as for its other grades.
    if (grade >= 6 && grade <= 8) {
        const uint32_t g = grade - 6;   // 0 GIII, 1 GII, 2 GI
        static constexpr int32_t kMeetingBadges[3] = {6, 5, 4}, kOverseasBadges[3] = {3, 2, 1},
                                 kRegionalBadges[3] = {9, 8, 7};
        static constexpr uint32_t kColumns[3] = {0, 4, 2};
        switch (style) {
            case PlateStyle::Meeting: return PlateLook{kMeetingBadges[g], 5};
            case PlateStyle::Overseas: return PlateLook{kOverseasBadges[g], kColumns[g]};
            case PlateStyle::Regional: return PlateLook{kRegionalBadges[g], kColumns[g]};
        }
    }
    // Below the graded classes every style colours the label by the class, open races in column 5.
    l.column = std::min<uint32_t>(grade, 5);
    return l;
}

bool PlateShowsName(PlateStyle style, uint32_t race) {
    switch (style) {
        case PlateStyle::Meeting: return IsOpenClassRace(race) != 0;
        case PlateStyle::Overseas: return IsGradeOneRace(race) != 0;
        case PlateStyle::Regional: return true;
    }
    return false;
}

// Positions are relative to the plate's corner. Whether the name is shown also decides where the
// marks go, so both come from the one call to PlateShowsName.
void PlateDrawPlateContents(Panel& panel, PlateStyle style, int32_t x, int32_t y, uint32_t race) {
    const bool named = PlateShowsName(style, race);
    const int32_t centre = style == PlateStyle::Meeting ? 45 : style == PlateStyle::Overseas ? 44 : 47;
    const int32_t top = style == PlateStyle::Meeting ? 4 : style == PlateStyle::Overseas ? 2 : 3;
    if (named) {
        const char* name = GetRaceName(race);
        const int32_t w = GetRaceNameWidth(name, static_cast<int32_t>(StrLen(name)));
        // Subtracting 3 * w centres the name, counting six pixels to a width unit: a width of 10
        // on a meeting plate starts at 45 - 30 = 15 pixels from the left.
        DrawPlateName(panel, x + centre - 3 * w, y + top, race, 0x7FFF, GetRaceClassColour(race));
    }
    // Without a name the marks move up into its place: on a meeting plate they stand 22 pixels
    // down with a name and 6 without.
    int32_t line = 0, d = 0;
    switch (style) {
        case PlateStyle::Meeting: line = named ? 19 : 3; d = 3; break;
        case PlateStyle::Overseas: line = named ? 18 : 2; d = 2; break;
        case PlateStyle::Regional: line = 18; d = 0; break;
    }
    const PlateLook look = PlateLookOf(style, GetRaceClass(race));
    const int32_t ly = y + line + d;
    DrawPicture(g_PackPictureCache, GetDistancePicture(GetRaceDistanceIndex(race), look.column), x + 4, ly, kRasterCopyNonZero, panel, 1);
    DrawPicture(g_PackPictureCache, GetRaceSurface(race) ? kPlateDirtMark : kPlateTurfMark, x + 31, ly, kRasterCopyNonZero, panel, 1);
    if (style == PlateStyle::Meeting && GetRaceMixedBit(race) == 1)
        DrawPicture(g_PackPictureCache, kPlateMixedMark, x + 52, ly, kRasterCopyNonZero, panel, 1);
    if (GetRaceSexCondition(race) == 2) DrawPicture(g_PackPictureCache, kPlateFilliesMark, x + 68, ly, kRasterCopyNonZero, panel, 1);
    if (style == PlateStyle::Regional) {
        const uint32_t age = GetRaceAgeCondition(race);
        // The test keeps the index inside the four labels; other age conditions get no label.
        if (age < 4) DrawPicture(g_PackPictureCache, kPlateRegionalAgeLabels[age], x + 36, y + 34, kRasterCopyNonZero, panel, 1);
    }
}

}  // namespace

// These are Shift-JIS codes: the full-width katakana, the long vowel mark and the full-width
// digits 0 to 9.
bool IsNarrowGlyph(uint16_t c) { return (c >= 0x8340 && c <= 0x8396) || c == 0x815B || (c >= 0x824F && c <= 0x8258); }

int32_t GetRaceNameWidth(const char* text, int32_t length) {
    // A short name is not squeezed, so its byte count is its width, two for each double-byte
    // character. Seven katakana are 14 bytes and give 14, while nine are 18 bytes, go through the
    // loop and give 9.
    if (length <= static_cast<int32_t>(kPlateNameFitBytes)) return length;
    int32_t width = 0, characters = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p != 0 && characters < length) {
        // A lead byte right before the terminator is counted as a single byte; stepping over two
        // would run past the end of the text.
        if (plat::IsSjisLeadByte(*p) && p[1] != 0) {
            width += IsNarrowGlyph(static_cast<uint16_t>((p[0] << 8) | p[1])) ? 1 : 2;
            p += 2;
            ++characters;
        } else {
            width += 1;
            // A tab moves the character count to the next multiple of 8, from 3 to 8 for instance,
            // but adds only 1 to the width.
            characters = *p == '\t' ? (characters + 8) & ~7 : characters + 1;
            ++p;
        }
    }
    return width;
}

int32_t GetDistancePicture(uint32_t distanceIndex, uint32_t column) {
    // Both inputs are capped, so the result stays within 28 pictures from a base: index 3 in
    // column 2 gives 4774 + 3 = 4777.
    return kPlateDistanceBases[std::min<uint32_t>(column, 5)] + static_cast<int32_t>(std::min<uint32_t>(distanceIndex, 27));
}

void DrawPlateName(Panel& panel, int32_t x, int32_t y, uint32_t race, uint16_t face, uint16_t edge) {
    const char* name = GetRaceName(race);
    SelectFont(2);
    if (StrLen(name) > kPlateNameFitBytes)
        DrawEdgedTextFit(panel, x, y, name, kPlateNameFitBytes, face, edge);
    else
        DrawEdgedText(panel, x, y, name, face, edge);
    // The font selection outlives this call, so the default is put back for whatever is drawn
    // next.
    SelectDefaultFont();
}

void DrawRacePlate(Panel& panel, PlateStyle style, const Rect& r, uint32_t race, bool dimmed) {
    const PlateLook look = PlateLookOf(style, GetRaceClass(race));
    // The plate is drawn over a copy of what lies under it; a dimmed plate is then blended with
    // that copy. Without room for the copies it is drawn straight (and not dimmed).
    const uint32_t bytes = static_cast<uint32_t>(r.w * r.h * 2);
    // Two bytes per pixel. A plate that is not dimmed asks for no bytes and never uses the copies.
    SubHeapBuffer under(g_WorkHeap, dimmed ? bytes : 0);
    SubHeapBuffer plate(g_WorkHeap, dimmed ? bytes : 0);
    const bool blend = dimmed && under.Data() && plate.Data();
    // Must come before the badge, the first thing drawn, or the copy would already hold part of
    // the plate.
    if (blend) panel.ReadPixels(r.x, r.y, r.w, r.h, under.As<uint16_t>());
    if (look.badge >= 0) {
        const Point at = style == PlateStyle::Meeting ? Point{r.x + 2, r.y + 4} : Point{r.x + 1, r.y + 1};
        DrawPicture(g_PackPictureCache, look.badge, at.x, at.y, kRasterBlendNonZero, panel, 1);
    }
    PlateDrawPlateContents(panel, style, r.x, r.y, race);
    if (!blend) return;
    // The finished plate is read back, the old background restored over it, and the plate then
    // blended on top. Without the restoring step the plate would be blended with itself and would
    // not look dimmed.
    panel.ReadPixels(r.x, r.y, r.w, r.h, plate.As<uint16_t>());
    panel.BlitImage(r.x, r.y, r.w, r.h, kRasterCopy, under.As<uint16_t>(), 1);
    panel.BlitImage(r.x, r.y, r.w, r.h, kRasterBlend, plate.As<uint16_t>(), 0);
}

// ---- The popup -------------------------------------------------------------------------------------------

PopupPlace PlaceRaceEntrantsPopup(int32_t x, int32_t y, uint16_t code, int32_t n, bool hide) {
    PopupPlace p;
    const bool set = IsRaceCodeSet(code) != 0;
    const uint32_t race = set ? GetRaceIndexFromCode(code) : 0;
    // Room for n rows of 16 pixels plus a title. For three horses that is 68, or 84 with the
    // series line; a series race overrides both with 52, as its rows start at the top.
    int32_t height = 16 * n + 20;
    if (set && GetSeriesPosition(race) != kPlateNoSeries) {
        height = 16 * n + 36;
        p.seriesLine = true;
    }
    if (set && IsSeriesRace(race)) height = 16 * n + 4;
    // Keeps the popup on the 800 x 600 screen: x = 700 would end at 826 and becomes 674. With hide
    // set the position is taken as given, so a caller can place it off the screen.
    if (!hide) {
        if (x + kPlatePopupWidth > 800) x = 800 - kPlatePopupWidth;
        if (y + height > 600) y = 600 - height;
        // A series race without horses would leave an empty box, so it is moved just past the
        // bottom right corner.
        if (set && IsSeriesRace(race) && n == 0) {
            x = 800;
            y = 600;
            p.hidden = true;
        }
    }
    p.rect = Rect{x, y, kPlatePopupWidth, height};
    return p;
}

RaceEntrantsPopup::RaceEntrantsPopup() = default;

RaceEntrantsPopup::~RaceEntrantsPopup() {
    if (horses) g_ListHeap.Free(horses);
    horses = nullptr;
}

void RaceEntrantsPopup::Create() {
    // A whole number of 4-byte words: the list heap packs its allocations, and the arrays of
    // 32-bit keys taken behind this one while it lives must stay aligned.
    horses = static_cast<uint16_t*>(g_ListHeap.Alloc((kPlatePopupHorses + 1 + 3) / 4 * 4 * 2));
    if (horses) {
        // The query is given no buffer size, so it writes to an array with room for kRacehorseNone
        // + 1 entries, and at most 36 of them are kept.
        std::vector<uint16_t> all(kRacehorseNone + 1);
        const uint32_t n = FindPlayerHorsesNoFilter(0, all.data());
        horseCount = std::min<uint32_t>(n, kPlatePopupHorses);
        std::copy(all.begin(), all.begin() + horseCount, horses);
        horses[horseCount] = static_cast<uint16_t>(kRacehorseNone);
    }
    // Created beyond the screen's corner at a token size; ShowFor gives it its real place.
    Widget::Create(g_MainWindowId, kPlatePopupId, 0xC000, 800, 600, 16, 16, 0);
}

void RaceEntrantsPopup::ShowFor(int32_t x, int32_t y, uint16_t raceCode, bool hide) {
    // Taken before the move, because the owner has to repaint the area the popup leaves.
    const Rect old = GetRect();
    code = raceCode;
    shownCount = 0;
    if (IsRaceCodeSet(code) && horses) {
        for (uint32_t i = 0; i < horseCount; ++i) {
            const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horses[i]));
            // Both codes are compared without their age part. The next race is read afresh on each
            // call, although the horse list itself dates from Create; shown never receives more
            // than horseCount entries.
            if (IsRaceCodeSet(next) && StripCodeAge(next) == StripCodeAge(code)) shown[shownCount++] = horses[i];
        }
    }
    const PopupPlace p = PlaceRaceEntrantsPopup(x, y, code, shownCount, hide);
    seriesLine = p.seriesLine;
    ScopedUpdateHold hold;
    MoveResize(p.rect.x, p.rect.y, p.rect.w, p.rect.h);
    if (HasImage()) Paint();
    if (owner) owner->RepaintRect(old);
}

void RaceEntrantsPopup::Paint() {
    const Rect r = GetRect();
    DrawBox(0, 0, r.w, r.h, 0, kRasterCopy, kPlatePopupFill);
    DrawBox(0, 0, r.w, r.h, 1, kRasterCopy, 0);
    if (!IsRaceCodeSet(code)) return;
    SelectFont(2);
    const uint32_t race = GetRaceIndexFromCode(code);
    // t is the height used by the series line and shifts both the title and the horse rows.
    int32_t t = 0;
    if (seriesLine) {
        SetTextColor(4, kPlateSeriesInk, 0);
        DrawTextAt(8, 4, "エミレーツＷＲＳＣ");
        t = 16;
    }
    SetTextColor(4, kTextInk, 0);
    const char* name = GetRaceName(race);
    const bool series = IsSeriesRace(race) != 0;
    if (IsAwayRace(race)) {
        DrawTextFitAt(8, t + 4, name, kPlateNameFitBytes);
    } else if (!series) {
        char text[16];
        // The race number in the code counts from 0, so the first race is printed as 1.
        FormatString(text, "%yＲ", static_cast<int32_t>(GetCodeRaceNumber(code) + 1));
        DrawTextAt(8, t + 4, text);
        DrawTextFitAt(38, t + 4, name, kPlateNameFitBytes);
    }
    SetTextColor(4, kPlateHorseInk, 0);
    // With the series line and two horses the rows stand at 36 and 52, which fits the height of 68
    // that PlaceRaceEntrantsPopup gives.
    int32_t y = series ? 4 : t + 20;
    for (int32_t i = 0; i < shownCount; ++i, y += 16) DrawTextAt(8, y, GetHorseName(shown[i], 0));
    SelectDefaultFont();
}

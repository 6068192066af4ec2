// The newspaper's articles on the sheet: the paper's caption and article in its column and, for a
// graded race, the lower area with the odds tables, the column and row articles, the guest's box
// and an advertisement, in the layout drawn once when the paper is composed.
#include <cstdio>

#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "gamekit/text_box.h"
#include "race/odds_board.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/newspaper_articles.h"
#include "raceday/newspaper_page.h"
#include "raceday/race_day_drawing.h"

namespace {

// Sets the paper column's caption and article and, for a graded race, the area round the foot of
// the sheet. ShuffleLowerLayout draws the places and choices once into lowerLayout: 0-2 are y
// offsets of the right-hand boxes, 3 and 4 x offsets in the bottom strip, 5-7 article kinds, 8 the
// guest and 9 the advertisement. DrawLowerArea only reads them, so the shuffle, the forecast and
// the headline must be ready before painting. Articles and the guest's box show bracket pairs in
// fields below nine and runner pairs from nine up.
constexpr int kArticleVertical16 = 0;
constexpr int kArticleVertical12 = 1;
constexpr int kArticleHorizontal12 = 2;
// Picture of number 0; number n is this plus n, so zero-based runners and brackets need one added
// first.
constexpr int32_t kDigitPicture = 4574;
constexpr int32_t kLowerStripTop = 696;
constexpr int32_t kPaperArticleTop = 328;
constexpr int32_t kPaperBottom = 696;   // the paper column's bottom border
constexpr uint32_t kBracketNumbers = 8;
constexpr uint32_t kMetAdvertiser = 2;
constexpr int32_t kRowTextWidth = 152, kRowTextHeight = 76;

// Signed, so that sums such as c - 464 can fall below zero instead of wrapping.
int32_t LowerAreaFieldSize() { return static_cast<int32_t>(GetFieldRunnerCount()); }

// The position pairs of the articles of rows 0, 1 and 2.
constexpr uint32_t kArticlePairs[3][4][2] = {
    {{0, 1}, {0, 2}, {0, 3}, {0, 4}},
    {{0, 1}, {0, 2}, {1, 2}, {0, 3}},
    {{0, 1}, {0, 3}, {1, 2}, {2, 3}},
};

// Pairs of numbers kept in order of noting, the smaller first, without repeats in either order.
struct PickedNumberPairs {
    // Only the entries below count are meaningful. Six places are enough for the guest's six pair
    // picks and the articles' four.
    uint32_t a[6] = {}, b[6] = {};
    uint32_t count = 0;
    // The highest value is inclusive and must match the caller's base: n for one-based runner
    // numbers, n - 1 for indices. Add(5, 2, 8) stores 2 and 5, and a later Add(2, 5, 8) changes
    // nothing. Equal numbers are kept, since two runners can share a bracket.
    void Add(uint32_t x, uint32_t y, uint32_t highest) {
        if (x > highest || y > highest || count >= 6) return;
        const uint32_t lo = x < y ? x : y, hi = x < y ? y : x;
        for (uint32_t e = 0; e < count; ++e)
            if (a[e] == lo && b[e] == hi) return;
        a[count] = lo;
        b[count] = hi;
        ++count;
    }
};

}  // namespace

// ---- The paper's column ------------------------------------------------------------------------------

void NewspaperPage::DrawPaperArticle() {
    // The same left edge as Right() + 40 in DrawPaperColumn; the two must move together.
    const int32_t d = LowerAreaFieldSize() * kColumnWidth + kSheetLeft + 40;
    DrawPaperCaption();
    UseFont(kArticleVertical12);
    // The column ends at the paper's bottom border, so a stop hanging at a column's foot stays on it.
    DrawVerticalText(ComposeArticle(forecast, headline, kPaperArticle), d, kPaperArticleTop, 46,
                     kPaperBottom - kPaperArticleTop);
    // The glyphs leave whichever article font came last selected, so the default is put back for
    // the caller.
    UseFont(-1);
}

void NewspaperPage::DrawPaperCaption() {
    const int32_t d = LowerAreaFieldSize() * kColumnWidth + kSheetLeft + 40;
    char caption[160];
    // Leaves the last byte for the terminator; a longer caption is cut at 159 bytes.
    StrCopyN(caption, ComposePaperCaption(forecast, headline), sizeof caption - 1);
    UseColour(kRaceDayTextColour);
    UseFont(kArticleVertical16);
    // Written twice, one pixel apart, to look bold.
    PutText(d + 47, 328, caption);
    PutText(d + 46, 328, caption);
}

// ---- Text layouts ------------------------------------------------------------------------------------

void NewspaperPage::DrawVerticalText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    UseColour(kRaceDayTextColour);
    for (const VerticalGlyph& g : LayVerticalText(text, x, y, w, h)) {
        // The font is chosen for each glyph, because a vertical run can hold pieces that are set
        // horizontally.
        UseFont(g.horizontal ? kArticleHorizontal12 : kArticleVertical12);
        PutText(g.x, g.y, g.text);
    }
}

void NewspaperPage::DrawHorizontalText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Lines of 12 pixels, characters of 6 pixels a byte, wrapped by the text boxes' rules.
    UseColour(kRaceDayTextColour);
    UseFont(kArticleHorizontal12);
    // The wrap counts in byte columns: a width of 152 gives 25.
    TextWrap wrap(w / 6, 0);
    int32_t line = 0;
    const char* p = text;
    TextUnit unit;
    while (p != nullptr && NextTextUnit(p, unit)) {
        if (wrap.BreakBefore(unit, p)) ++line;
        if (unit.kind != TextUnit::kChar) continue;
        if (12 * (line + 1) > h) break;
        // Holds one character of one or two bytes and its terminator.
        char glyph[3] = {};
        for (int32_t i = 0; i < unit.length && i < 2; ++i) glyph[i] = unit.bytes[i];
        // The column must be read before Place takes the unit in, or the glyph would land after
        // itself.
        PutText(x + 6 * wrap.Column(), y + 12 * line, glyph);
        wrap.Place(unit);
    }
}

// ---- The lower area ----------------------------------------------------------------------------------

void NewspaperPage::ShuffleLowerLayout() {
    const int32_t n = LowerAreaFieldSize();
    constexpr int32_t kBoxHeights[3] = {176, 256, 256};
    uint16_t order[3] = {0, 1, 2};
    ShuffleUint16(order, 3, RandomBelow(15));
    int32_t offset = 0;
    // Stacks the boxes without gaps in the shuffled order. Order 2, 0, 1 puts box 2 at 0, box 0 at
    // 256 and box 1 at 256 + 176 = 432.
    for (uint16_t box : order) {
        lowerLayout[box] = offset;
        offset += kBoxHeights[box];
    }
    // Eight less than the c of DrawLowerArea, which adds 8 to each stored offset when drawing.
    const int32_t c = n * kColumnWidth + 104;
    // The article takes 256 pixels and the guest 208, so either order fills the same 464 to the
    // left of the right-hand column. Below nine runners the order is fixed and no chance is drawn.
    if (n < 9 || ChancePercent(50)) {
        lowerLayout[3] = c - 256;
        lowerLayout[4] = c - 464;
    } else {
        lowerLayout[4] = c - 208;
        lowerLayout[3] = c - 464;
    }
    uint32_t kinds[3] = {0, 1, 2};
    ShuffleUint32(kinds, 3, RandomBelow(15));
    // A permutation, so the two column articles and the row article never share a kind.
    for (uint32_t k = 0; k < 3; ++k) lowerLayout[5 + k] = static_cast<int32_t>(kinds[k]);
    lowerLayout[8] = RandomBelow(kGuestCount);
    // With a named partner owner the guest is drawn again, and the range is one shorter when the
    // partner is person 1.
    if (GetOwnerFamilyName(kPartnerOwner)[0] != 0)
        lowerLayout[8] = RandomBelow(GetPartnerPersonId() == 1 ? kGuestCount - 1 : kGuestCount);
    lowerLayout[9] = RandomBelow(HasMetSpecialPerson(kMetAdvertiser) ? 8 : 9);
}

void NewspaperPage::DrawLowerArea() {
    const int32_t n = LowerAreaFieldSize();
    const int32_t c = n * kColumnWidth + 112;
    UseColour(kRaceDayTextColour);
    DrawBracketOddsTable(c, lowerLayout[0] + 8);
    // The quinella table stands to the left of the strip's 464 pixels and is drawn only where the
    // field is bet by runner pairs.
    if (n > 8) DrawQuinellaOddsTable(c);
    DrawColumnArticle(c, lowerLayout[1] + 8, static_cast<uint32_t>(lowerLayout[5]));
    DrawColumnArticle(c, lowerLayout[2] + 8, static_cast<uint32_t>(lowerLayout[6]));
    DrawGuestForecast(lowerLayout[4] + 8, kLowerStripTop);
    DrawRowArticle(lowerLayout[3] + 8, kLowerStripTop, static_cast<uint32_t>(lowerLayout[7]));
    PutPicture(GetAdvertisementPicture(static_cast<uint32_t>(lowerLayout[9])), c, kLowerStripTop);
    UseFont(-1);
}

void NewspaperPage::DrawBracketOddsTable(int32_t x, int32_t y) {
    UseFont(kArticleHorizontal12);
    uint32_t k = 0;
    for (uint32_t a = 1; a <= kBracketNumbers && k < 24; ++a) {
        // Starts at a itself, so pairs within one bracket are listed too.
        for (uint32_t b = a; b <= kBracketNumbers; ++b) {
            uint32_t odds = g_OddsBoard.BracketOdds(a - 1, b - 1);
            // A pair without odds takes no place; the next one moves up, as k has not advanced.
            if (odds == 0) continue;
            // Odds are in tenths; the cap of 999.9 keeps the text at six characters.
            if (odds > 9999) odds = 9999;
            // Twelve lines to a column: k = 13 lands in the second column, second line, at x + 84
            // and y + 44.
            const int32_t ex = x + 2 + 82 * static_cast<int32_t>(k / 12);
            const int32_t ey = y + 32 + 12 * static_cast<int32_t>(k % 12);
            PutPicture(kDigitPicture + static_cast<int32_t>(a), ex, ey);
            PutPicture(kDigitPicture + static_cast<int32_t>(b), ex + 12, ey);
            char text[16];
            std::snprintf(text, sizeof text, "%4u.%u", odds / 10, odds % 10);
            PutText(ex + 32, ey, text);
            ++k;
        }
    }
    PutPicture(1794, x + 2, y + 4);
}

void NewspaperPage::DrawQuinellaOddsTable(int32_t c) {
    const int32_t n = LowerAreaFieldSize();
    // Columns of twenty pairs, rounded up: ten runners make 45 pairs, (45 - 1) / 20 + 1 = 3
    // columns and 192 pixels.
    const int32_t w = ((n * (n - 1) / 2 - 1) / 20 + 1) * 64;
    const int32_t left = c - w - 464;
    UseFont(kArticleHorizontal12);
    int32_t k = 0;
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = a + 1; b < n; ++b, ++k) {
            // Only the first seven pairs of each twenty are drawn. k still counts the others, so
            // the next column begins at the right pair.
            if (k % 20 > 6) continue;
            const uint32_t odds = g_OddsBoard.QuinellaOdds(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
            const int32_t ex = left + 64 * (k / 20) + 2, ey = 720 + 12 * (k % 20);
            PutPicture(kDigitPicture + a + 1, ex, ey);
            PutPicture(kDigitPicture + b + 1, ex + 12, ey);
            // The pair's numbers are already drawn and keep their place; only the odds stay blank.
            if (odds == 0) continue;
            char text[16];
            // Both forms are five characters wide: 985 reads 98.5, while 1234 drops its tenth and
            // reads 123.
            if (odds / 10 < 100)
                std::snprintf(text, sizeof text, "%3u.%u", odds / 10, odds % 10);
            else
                std::snprintf(text, sizeof text, "%5u", odds / 10);
            PutText(ex + 32, ey, text);
        }
    }
    PutPicture(n == 9 ? 1792 : 1793, left + w / 2 - (n == 9 ? 40 : 64), 698);
}

void NewspaperPage::DrawColumnArticle(int32_t x, int32_t y, uint32_t kind) {
    PutPicture(GetArticleHeaderPicture(kind), x + 1, y);
    // The text starts 32 pixels in, leaving the strip on its left to the picks.
    DrawVerticalText(ComposeArticle(forecast, headline, kind), x + 32, y + 96, 60, 176);
    DrawArticlePicks(x, y + 96, true, kind);
}

void NewspaperPage::DrawRowArticle(int32_t x, int32_t y, uint32_t kind) {
    PutPicture(GetArticleHeaderPicture(kind), x, y + 1);
    // The text ends inside the article's 256 pixels and above its picks' line: 224 by 84 would
    // run into the guest's box or the right-hand column, and over the picks.
    DrawHorizontalText(ComposeArticle(forecast, headline, kind), x + 96, y + 2, kRowTextWidth, kRowTextHeight);
    // The picks add 16 or 18 to this y, which puts them at y + 80 or lower, under the text that
    // ends by y + 78.
    DrawArticlePicks(x + 96, y + 64, false, kind);
}

void NewspaperPage::DrawArticlePicks(int32_t x, int32_t y, bool vertical, uint32_t kind) {
    const uint32_t n = GetFieldRunnerCount();
    // Kinds 0-2 are also the forecast row the picks come from; other kinds use row 0.
    const uint32_t row = kind < 3 ? kind : 0;
    const uint32_t picks = row == 2 ? GetPairPickCount(n) : GetForecastPickCount(n);
    // How many of the four position pairs may give a bracket pair: three when the row has fewer
    // than four picks.
    const uint32_t m = picks < 4 ? 3 : 4;
    PickedNumberPairs brackets, runners;
    for (uint32_t j = 0; j < 4; ++j) {
        const uint32_t a = forecast.RunnerAt(row, kArticlePairs[row][j][0]);
        const uint32_t b = forecast.RunnerAt(row, kArticlePairs[row][j][1]);
        // An empty position reads 0xFF, which is never below the field size, so the pair is
        // dropped before g_Brackets is indexed.
        if (a >= n || b >= n) continue;
        if (j < m) brackets.Add(g_Brackets[a] + 1u, g_Brackets[b] + 1u, kBracketNumbers);
        runners.Add(a + 1, b + 1, n);
    }
    const bool byBracket = n < 9;
    if (vertical) {
        UseFont(kArticleVertical12);
        PutText(x + 2, y + 2, byBracket ? "枠連" : "馬連");
    } else {
        UseFont(kArticleHorizontal12);
        PutText(x + 2, y + 18, byBracket ? "枠連" : "馬連");
    }
    const PickedNumberPairs& shown = byBracket ? brackets : runners;
    const uint32_t count = byBracket && shown.count > m ? m : shown.count;
    for (uint32_t j = 0; j < count; ++j) {
        const int32_t step = 28 * static_cast<int32_t>(j);
        const int32_t ex = vertical ? x + 2 : x + 28 + step;
        // Down a column the second number stands 12 below the first and pairs are 28 apart: pair 1
        // starts at y + 56.
        const int32_t ey = vertical ? y + 28 + step : y + (byBracket ? 16 : 18);
        PutPicture(kDigitPicture + static_cast<int32_t>(shown.a[j]), ex, ey);
        PutPicture(kDigitPicture + static_cast<int32_t>(shown.b[j]), vertical ? ex : ex + 12, vertical ? ey + 12 : ey);
    }
}

void NewspaperPage::DrawGuestForecast(int32_t x, int32_t y) {
    const uint32_t n = GetFieldRunnerCount();
    const uint32_t guest = static_cast<uint32_t>(lowerLayout[8]);
    PutPicture(GetGuestPicture(guest), x, y + 1);
    UseFont(kArticleHorizontal12);
    UseColour(kRaceDayTextColour);
    const char* name = GetGuestName(guest);
    // Centred in 112 pixels at 6 a byte: a name of 8 bytes starts 32 pixels in.
    PutText(x + 96 + (112 - 6 * static_cast<int32_t>(StrLen(name))) / 2, y + 66, name);
    char label[32];
    std::snprintf(label, sizeof label, "(%s)", GetGuestProfession(guest));
    PutText(x + 96 + (112 - 6 * static_cast<int32_t>(StrLen(label))) / 2, y + 80, label);
    const bool byBracket = n < 9;
    PutText(x + 96, y + 1, byBracket ? "枠連" : "馬連");
    // Pairs stay zero-based here, unlike in DrawArticlePicks, because GetCircledNumberText is
    // given the index. Different runner pairs may fall on the same brackets, so fewer than six can
    // remain.
    PickedNumberPairs pairs;
    for (uint32_t i = 0; i < kPairPicks; ++i) {
        uint32_t a = kNoPick, b = kNoPick;
        forecast.GetPairPick(i, &a, &b);
        if (a >= n || b >= n) continue;
        if (byBracket)
            pairs.Add(g_Brackets[a], g_Brackets[b], kBracketNumbers - 1);
        else
            pairs.Add(a, b, n - 1);
    }
    for (uint32_t e = 0; e < pairs.count; ++e) {
        char text[16];
        char first[4], second[4];
        StrCopyN(first, GetCircledNumberText(static_cast<int32_t>(pairs.a[e])), sizeof first - 1);
        StrCopyN(second, GetCircledNumberText(static_cast<int32_t>(pairs.b[e])), sizeof second - 1);
        std::snprintf(text, sizeof text, "%s－%s", first, second);
        // Two pairs to a line: pair 3 goes to the right half of the second line, at x + 152 and y
        // + 32.
        PutText(x + 96 + (e % 2 == 1 ? 56 : 0), y + 16 * static_cast<int32_t>(e / 2 + 1), text);
    }
}

// The owner-versus main screen.
#include "versus/owner_versus_screen.h"

#include <cstring>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "gamekit/base_window.h"
#include "gamekit/frames.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "raceday/race_card_page.h"
#include "versus/versus_common.h"

namespace {

constexpr uint16_t kScreenId = 3840;
constexpr uint16_t kChildId = 4080;
constexpr uint16_t kFlags = 0xA080;   // composed without its zero pixels
constexpr uint16_t kHighlight = 0x6800;
constexpr uint16_t kRaceInk = 8456;
// Runs from x 240 to 784 and y 16 to 456. The title plates, both card layouts and the tiles are
// placed for these bounds by their own numbers, so moving the area means changing those too.
constexpr Rect kRaceArea{240, 16, 544, 440};
// The height of 112 holds seven lines of kLogLine pixels.
constexpr Rect kLogArea{243, 462, 538, 112};
// Eight panels of 64 pixels fill the 512 exactly; PanelY repeats the same top and pitch.
constexpr Rect kStandingsArea{8, 80, 228, 512};
// The ground of the standings, the log and the race's conditions line: the title banner's light tan.
constexpr uint16_t kTextGround = 0x7774;
constexpr int32_t kLogLine = 16;
constexpr int32_t kTile = 6207;
constexpr int32_t kFirstPlate = 6154;
constexpr int32_t kPlateSize = 24;
// Indexed by a runner's frame colour. The picture numbers follow no order, so they have to be
// looked up instead of counted from a base.
constexpr int32_t kFrameColourPlates[8] = {6249, 6243, 6247, 6248, 6250, 6244, 6246, 6245};
constexpr int32_t kCardMark = 6211;     // 6212 + slot for a participant
constexpr int32_t kResultMark = 6198;   // 6199 + slot
constexpr int32_t kRaceTitleFont = 9;
constexpr int32_t kLogFont = 2;
// Indexed by margin code. VersusMarginText checks against the literal 20, so a change in length
// has to be made there as well.
const char* const kMargins[20] = {"ハナ", "アタマ", "クビ", "1/2", "3/4", "１馬身", "１ 1/4", "１ 1/2", "１ 3/4", "２馬身",
                                  "２ 1/2", "３馬身", "３ 1/2", "４馬身", "５馬身", "６馬身", "７馬身", "８馬身", "９馬身", "大差"};

// Position 0 gives 80 and position 7 gives 528, whose panel ends at 592, the bottom of the
// standings area.
int32_t PanelY(int32_t position) { return 80 + 64 * position; }

// The first `n` bytes of a text, not splitting a character.
std::string Head(const char* text, uint32_t n) {
    char out[64] = {};
    // The cap of 63 leaves the last zeroed byte of the buffer as the terminator, however large n
    // is; a null text becomes an empty one.
    StrCopyN(out, text ? text : "", n < sizeof out - 1 ? n : sizeof out - 1);
    return out;
}

// Cleared child areas hold 0 and so show the layers below.
void ClearArea(Panel& p, int32_t x, int32_t y, int32_t w, int32_t h) { p.DrawBox(x, y, w, h, 0, kRasterCopy, 0); }

void DrawPlate(Panel& p, int32_t picture, int32_t x, int32_t y) { DrawPicture(g_PackPictureCache, picture, x, y, 4, p, 1); }

}  // namespace

const char* VersusMarginText(uint32_t code) { return code < 20 ? kMargins[code] : ""; }

// Up to ten runners stand in one column. Larger fields use two columns of nine: with 18 runners, i
// = 9 starts the second column at (517, 141) and i = 17 ends it at (517, 365). A runner with i =
// 18 would land at x 785, outside the race area, so 18 is the largest field that fits.
Point VersusCardPlace(int32_t i, int32_t count) {
    if (count <= 10) return Point{383, 141 + 28 * i};
    return Point{249 + 268 * (i / 9), 141 + 28 * (i % 9)};
}

// Same rows and same split into columns as the card, but a pitch of 264 from x 253, which puts the
// second column at 517 again.
Point VersusResultPlace(int32_t i, int32_t count) {
    if (count <= 10) return Point{385, 141 + 28 * i};
    return Point{253 + 264 * (i / 9), 141 + 28 * (i % 9)};
}

void DrawVersusRaceArea() {
    uint16_t tile[32 * 32] = {};
    // Unless the picture yields a full 32 by 32 tile of 16-bit pixels, nothing is drawn and the
    // surface stays as it was.
    if (CopyPicturePixels(g_PackPictureCache, kTile, tile, sizeof tile) != sizeof tile) return;
    // The last row is cut to the area: the log below shows the main window's surface too.
    uint16_t cut[32 * 32];
    for (int32_t y = kRaceArea.y; y < kRaceArea.y + kRaceArea.h; y += 32) {
        // The 440 rows make thirteen full tiles and a last one of 24, from y 432 to 456. The width
        // of 544 is exactly 17 tiles, so w stays 32 with the present area.
        const int32_t h = MinInt(32, kRaceArea.y + kRaceArea.h - y);
        for (int32_t x = kRaceArea.x; x < kRaceArea.x + kRaceArea.w; x += 32) {
            const int32_t w = MinInt(32, kRaceArea.x + kRaceArea.w - x);
            // The rows are packed w pixels apart, because the blit is given w and h as the size of
            // the image.
            for (int32_t r = 0; r < h; ++r)
                for (int32_t c = 0; c < w; ++c) cut[r * w + c] = tile[r * 32 + c];
            g_MainWindow.BlitImage(x, y, w, h, 0, cut, 1);
        }
    }
}

OwnerVersusScreen::~OwnerVersusScreen() { Release(); }

// Runs from both Hide and the destructor. Nulling child_ makes the second call return at once, and
// it is also what the drawing methods test before they touch the child.
void OwnerVersusScreen::Release() {
    if (child_ == nullptr) return;
    RemoveChild(child_);
    child_->Delete(1);
    child_ = nullptr;
}

void OwnerVersusScreen::Show() {
    ScopedUpdateHold hold;
    // The widget's own image is created once and kept over a Hide, while the child is built anew
    // for each showing.
    if (!HasImage()) Create(g_MainWindowId, kScreenId, kFlags, 0, 0, 800, 600, 240);
    if (child_ == nullptr) {
        child_ = new Widget(g_MainWindowId, kChildId, kFlags, 0, 0, 800, 600, 241);
        AddChild(child_);
    }
    // The tiles belong to the main window's surface, not to this widget, so each showing has to
    // lay them again. The child is created before the redraw because Paint stops after the
    // backdrop without it.
    DrawVersusRaceArea();
    Widget::Show();
    Redraw();
}

void OwnerVersusScreen::Hide() {
    ScopedUpdateHold hold;
    Widget::Hide();
    // The region is a member of the child, so it has to be released before Release deletes the
    // child.
    if (child_ != nullptr) g_Display.ReleaseRegion(&child_->region);
    Release();
    DrawVersusBackdrop(21);
}

void OwnerVersusScreen::Paint() {
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], 22, 0, 0, 0, *this);
    // The backdrop leaves the race area open onto the main window's surface beneath.
    ClearArea(*this, kRaceArea.x, kRaceArea.y, kRaceArea.w, kRaceArea.h);
    // The standings and the log are written on a plain ground of their own: over the backdrop's
    // scenery their inks could not be read.
    const int32_t panels = MinInt(MaxInt(g_VersusRanking.count, 0), 8);
    // The ground reaches only as far down as there are participants: four of them give 256 rows,
    // and the backdrop stays visible below.
    if (panels > 0) DrawBox(kStandingsArea.x, kStandingsArea.y, kStandingsArea.w, 64 * panels, 0, kRasterCopy, kTextGround);
    DrawBox(kLogArea.x, kLogArea.y, kLogArea.w, kLogArea.h, 0, kRasterCopy, kTextGround);
    if (child_ == nullptr) return;
    DrawDate();
    const uint32_t end = g_VersusRanking.GetEndWeekIndex();
    uint32_t month = 0, week = 0;
    // The week index counts 52 weeks a year in 13 periods of four. Index 103 gives 103 / 52 + 1 =
    // year 2, period 51 / 4 = 12 and week 3, both counted from zero, which WeekToCalendar turns
    // into a month and week.
    WeekToCalendar(end % 52 / 4, end % 4, &month, &week);
    child_->SetTextColor(4, kTextInk, 0);
    ClearArea(*child_, 128, 52, 80, 16);
    child_->PrintAt(128, 52, "%d年%2d月%d週", end / 52 + 1, month + 1, week + 1);
    DrawAllStandings();
}

void OwnerVersusScreen::DrawDate() {
    if (child_ == nullptr) return;
    uint32_t month = 0, week = 0;
    GetTodayCalendar(&month, &week);
    // The date is rewritten on this spot each week, so the old digits are wiped first. The 80
    // pixels hold ten half-width cells of 8, enough for a one-digit year.
    ClearArea(*child_, 32, 52, 80, 16);
    child_->SetTextColor(4, kTextInk, 0);
    child_->PrintAt(32, 52, "%d年%2d月%d週", GetYearMod10000() + 1, month + 1, week + 1);
}

void OwnerVersusScreen::DrawStandingPanel(int32_t position, uint16_t nameColour, uint32_t hiddenOwner,
                                          uint32_t hiddenPlate) {
    if (child_ == nullptr) return;
    Widget& p = *child_;
    const int32_t y = PanelY(position);
    ClearArea(p, 8, y, 228, 64);
    if (g_VersusRanking.IsInFinalWeeks()) {
        // The last weeks keep the standings secret: one silhouette, one plate and question marks.
        DrawPortraitScaled(p, 16, y + 1, 60, 59, static_cast<int32_t>(GetOwnerFace(hiddenOwner)), 4);
        std::vector<uint16_t> pixels(60 * 59);
        // The portrait just drawn is read back and its non-zero pixels are blackened. Zero pixels
        // must stay zero, or the silhouette would become a filled rectangle.
        p.ReadPixels(16, y + 1, 60, 59, pixels.data());
        for (uint16_t& px : pixels)
            if (px != 0) px = kTextInk;
        p.BlitImage(16, y + 1, 60, 59, 0, pixels.data(), 1);
        DrawPlate(p, kFirstPlate + static_cast<int32_t>(hiddenPlate % 8), 8, y);
        p.SetTextColor(4, kTextInk, 0);
        p.DrawTextAt(78, y + 1, "？？？？？？？？");
        p.DrawTextAt(78, y + 21, "???－???－???－???");
        p.DrawTextAt(78, y + 41, "????????万");
        p.DrawTextAt(171, y + 41, "ＧⅠ");
        p.DrawTextAt(207, y + 41, "??");
        return;
    }
    // A position without a participant leaves the panel cleared. The check also guards the index
    // into the entries.
    const uint32_t slot = g_VersusRanking.ParticipantAt(position);
    if (slot >= kVersusParticipants) return;
    const VersusRankingEntry& e = g_VersusRanking.entries[slot];
    DrawPortraitScaled(p, 16, y + 1, 60, 59, static_cast<int32_t>(GetOwnerFace(kVersusFirstOwner + slot)), 4);
    DrawPlate(p, kFirstPlate + static_cast<int32_t>(slot), 8, y);
    p.SetTextColor(4, nameColour, 0);
    p.DrawTextAt(78, y + 1, GetVersusParticipantName(slot));
    p.PrintAt(78, y + 21, "%3d－%3d－%3d－%3d", e.finishes[0], e.finishes[1], e.finishes[2], e.finishes[3]);
    p.PrintAt(78, y + 41, "%10k", e.prize);
    p.DrawTextAt(171, y + 41, "ＧⅠ");
    p.PrintAt(207, y + 41, "%2d", e.gradeOneWins);
}

void OwnerVersusScreen::DrawAllStandings() {
    const int32_t count = g_VersusRanking.count;
    // One owner and one plate are drawn for the whole set, so the secret panels look alike and
    // give no position away. The fallback to 1 keeps the random range above zero when there are no
    // participants. Outside the final weeks the panels ignore both numbers.
    const uint32_t hiddenOwner = kVersusFirstOwner + RandomBelow(static_cast<uint16_t>(count > 0 ? count : 1));
    const uint32_t hiddenPlate = RandomBelow(8);
    for (int32_t p = 0; p < count && p < 8; ++p) DrawStandingPanel(p, kTextInk, hiddenOwner, hiddenPlate);
}

void OwnerVersusScreen::HighlightStanding(int32_t position) {
    // A highlight would reveal which position a participant holds, so it is dropped while the
    // standings are secret. The zeros passed below are never used for that reason.
    if (g_VersusRanking.IsInFinalWeeks()) return;
    DrawStandingPanel(position, kHighlight, 0, 0);
}

void OwnerVersusScreen::Refresh(int flag) {
    ScopedUpdateHold hold;
    DrawVersusRaceArea();
    // In the final weeks AfterRace passes 0 and leaves the panels alone, while the week loop
    // passes 1, so the silhouette is drawn afresh by the week and not by the race.
    if (flag || !g_VersusRanking.IsInFinalWeeks()) DrawAllStandings();
}

void OwnerVersusScreen::ClearRaceArea() {
    if (child_ != nullptr) ClearArea(*child_, kRaceArea.x, kRaceArea.y, kRaceArea.w, kRaceArea.h);
}

void OwnerVersusScreen::DrawRaceTitle(const VersusRaceTitle& t) {
    if (child_ == nullptr) return;
    Widget& p = *child_;
    const int32_t w = 12 * static_cast<int32_t>(StrLen(t.name));
    // The name takes 12 pixels a byte, but the middle plates are 24 wide, so an odd length is
    // rounded up. Seven bytes give w = 84, b = 96 and c = 224: the left end at 456, four middle
    // plates from 464, the right end at 560, and the text centred at 470.
    const int32_t b = w % 24 ? w + 12 : w;
    const int32_t c = (544 - b) / 2;
    DrawPlate(p, 6224, c + 232, 55);
    for (int32_t x = c + 240; x < c + 240 + b; x += 24) DrawPlate(p, 6225, x, 55);
    DrawPlate(p, 6226, c + 240 + b, 55);
    SelectFont(kRaceTitleFont);
    p.SetTextColor(4, kRaceInk, 0);
    p.DrawTextAt((544 - w) / 2 + 240, 59, t.name);
    // The conditions line is centred at 8 pixels a byte, which holds for the default font, so the
    // title font has to be put back first.
    SelectDefaultFont();
    char line[128];
    FormatString(line, sizeof line, "%s %s %s%dｍ %s", t.className, t.course, t.surface, t.distance, t.going);
    p.DrawTextAt((544 - 8 * static_cast<int32_t>(StrLen(line))) / 2 + 240, 108, line);
}

Widget* OwnerVersusScreen::BeginCard(const VersusRaceTitle& title) {
    if (child_ == nullptr) return nullptr;
    ClearRaceArea();
    DrawRaceTitle(title);
    return child_;
}

void OwnerVersusScreen::ShowRaceCard(const VersusRaceTitle& title, const VersusCardRunner* runners, int32_t count) {
    {
        // The inner block ends the update hold before the pause. Without a child the method
        // returns from inside it and does not pause either.
        ScopedUpdateHold hold;
        Widget* card = BeginCard(title);
        if (card == nullptr) return;
        Widget& p = *card;
        for (int32_t i = 0; i < count; ++i) {
            const VersusCardRunner& r = runners[i];
            const Point at = VersusCardPlace(i, count);
            DrawPlate(p, kFrameColourPlates[r.frameColour % 8], at.x, at.y);
            const bool ours = r.slot >= 0 && r.slot < 8;
            DrawPlate(p, ours ? kCardMark + 1 + r.slot : kCardMark, at.x + 24, at.y);
            // The test of the slot comes first because it guards the index into the entries; a
            // negative position means there is no panel to highlight.
            if (ours && g_VersusRanking.entries[r.slot].position >= 0)
                HighlightStanding(g_VersusRanking.entries[r.slot].position);
            DrawRunnerNumber(p, static_cast<uint32_t>(i), at.x, at.y, kPlateSize, kPlateSize);
            p.SetTextColor(4, kRaceInk, 0);
            p.DrawTextAt(at.x + 27, at.y + 3, r.name);
            p.PrintAt(at.x + 179, at.y + 3, "%2d", r.weight);
            // Six bytes at 8 pixels end at at.x + 251, inside the column pitch of 268 and, in the
            // second column, at 768 inside the race area.
            p.DrawTextAt(at.x + 203, at.y + 3, Head(r.jockey, 6).c_str());
        }
    }
    PauseForReading();
}

// The array must be in finishing order, since the place printed is the index plus one. The pause
// is left to AfterRace.
void OwnerVersusScreen::ShowResultCard(const VersusRaceTitle& title, const VersusCardRunner* order, int32_t count) {
    ScopedUpdateHold hold;
    Widget* card = BeginCard(title);
    if (card == nullptr) return;
    Widget& p = *card;
    for (int32_t i = 0; i < count; ++i) {
        const VersusCardRunner& r = order[i];
        const Point at = VersusResultPlace(i, count);
        DrawPlate(p, r.slot >= 0 && r.slot < 8 ? kResultMark + 1 + r.slot : kResultMark, at.x, at.y);
        p.SetTextColor(4, kRaceInk, 0);
        p.PrintAt(at.x + 3, at.y + 3, "%y着", i + 1);
        p.DrawTextAt(at.x + 47, at.y + 3, r.name);
        // The margin stands behind the horse it separates from the one before.
        if (i > 0) p.DrawTextAt(at.x + 199, at.y + 3, VersusMarginText(order[i - 1].margin));
    }
}

void OwnerVersusScreen::AfterRace(const VersusRaceTitle& title, const VersusCardRunner* order, int32_t count,
                                  bool shown) {
    // Sorting comes before the refresh so that the panels show the new positions. The refresh also
    // relays the tiles that the result card's cleared area opens onto, and it happens even when no
    // card is shown.
    SortVersusRanking(0);
    Refresh(0);
    if (!shown) return;
    ShowResultCard(title, order, count);
    PauseForReading();
}

// The newest result stands on top. The lines exist only as pixels of the child and Paint does not
// restore them, so the log starts empty after a Hide and Show.
void OwnerVersusScreen::LogResult(const VersusLogLine& l) {
    if (child_ == nullptr) return;
    Widget& p = *child_;
    ScopedUpdateHold hold;
    // Moves the upper 96 rows down by one line of 16, which overwrites the oldest line at the
    // bottom and frees the top one.
    p.MoveArea(kLogArea.x, kLogArea.y, kLogArea.w, kLogArea.h - kLogLine, kLogArea.x, kLogArea.y + kLogLine);
    ClearArea(p, kLogArea.x, kLogArea.y, kLogArea.w, kLogLine);
    SelectFont(kLogFont);
    p.SetTextColor(4, kRaceInk, 0);
    const int32_t y = kLogArea.y;
    // Month, week, popularity and place are counted from zero in the log line and get one added
    // for display.
    p.PrintAt(243, y, "%2d %d%s", l.month + 1, l.week + 1, Head(l.course, 4).c_str());
    p.DrawTextFitAt(295, y, l.race, 14);
    p.PrintAt(383, y, "%s%4d", l.surface, l.distance);
    p.DrawTextFitAt(423, y, l.horse, 18);
    p.PrintAt(535, y, "%2d頭%2d人%2d", l.fieldSize, l.popularity + 1, l.place + 1);
    p.DrawTextAt(599, y, Head(l.jockey, 6).c_str());
    p.DrawTextAt(639, y, l.owner);
    p.PrintAt(751, y, "%5d", l.prize);
    SelectDefaultFont();
}

// The pedigree panels: the ancestor lists, their drawing and the clicks on pages, factors and names.
#include "info/pedigree_panels.h"

#include <algorithm>
#include <cstring>

#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/broodmare.h"
#include "database/entities/stallion.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "info/dialogue.h"
#include "info/info_window.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// Draws the ancestor tables of the information windows and answers clicks on them. A
// PedigreeLayout gives the sizes, name places and hot rectangles; a panel takes one when built,
// fills its id list through BuildList, and Paint draws list entry i at place i. DrawPedigree goes
// through DrawPedigreeEntry, which looks up the sire line, to DrawPedigreeLines and DrawEntryText.
// A left click tries the page and factor rectangles first and the ancestors' names after them. The
// page and the commentator flag are globals, so the panels share them.
constexpr uint16_t kEdgeInk = 0x0421;
constexpr uint16_t kDuplicateEdge = 0x6800;
constexpr uint16_t kLinkBand = 0x1979;
// An 18-pixel name and this band of 2 rows fill 20 pixels, exactly the distance between the
// closest names of the short panel, such as y 30 and y 50.
constexpr int32_t kLinkBandRows = 2;
// The great-great-grandparents of the large pedigree stand 16 pixels apart: their names are
// smaller and their band is one row right under the name, so that a clear row parts it from the
// next name.
constexpr uint32_t kLargeFourthGeneration = 14;
// The name takes rows 0 to 13 and its band row 14, which leaves row 15 clear before the next name
// at 16.
constexpr int32_t kFourthGenerationNameHeight = 14;
constexpr uint16_t kNameWhite = 0x7FFF;
// Profile ids from this value on count as no record: such an ancestor gets no link band, and
// AncestorAt passes over it.
constexpr uint32_t kNoProfile = 1000;
constexpr int32_t kPageMarkerPicture = 741, kFactorMarkerPicture = 743, kNickPicture = 31;
constexpr char kLineSuffix[] = "系";

// Place i belongs to list entry i, so the order must follow the ancestor list: 0 and 1 are the
// parents, 2 to 5 the grandparents in the second column, 6 to 13 their parents in the third.
constexpr Point kShortEntries[14] = {
    {24, 48},   {24, 128},  {200, 40},  {200, 80},  {200, 120}, {200, 160}, {376, 30},
    {376, 50},  {376, 70},  {376, 90},  {376, 110}, {376, 130}, {376, 150}, {376, 170},
};
// The same order with one more generation: 2 + 4 + 8 = 14 places come first, so the last column
// starts at index 14.
constexpr Point kLargeEntries[30] = {
    {24, 84},   {24, 212},  {60, 44},   {60, 128},  {60, 172},  {60, 256},  {236, 36},  {236, 68},
    {236, 100}, {236, 132}, {236, 164}, {236, 196}, {236, 228}, {236, 260}, {412, 28},  {412, 44},
    {412, 60},  {412, 76},  {412, 92},  {412, 108}, {412, 124}, {412, 140}, {412, 156}, {412, 172},
    {412, 188}, {412, 204}, {412, 220}, {412, 236}, {412, 252}, {412, 268},
};

// The panels keep a reference to their layout, so it must outlive them, which a constant at
// namespace scope does. The page rectangles stand 32 pixels apart, matching the 32 by which Paint
// moves the marker for each page.
const PedigreeLayout kShortLayout{660, 204, {44, 352},
                                  {{588, 46, 53, 25}, {588, 78, 53, 25}, {588, 110, 53, 25}},
                                  {588, 146, 54, 16}, kShortEntries, 14, 6147, {590, 42}, {588, 147}};
const PedigreeLayout kLargeLayout{696, 300, {8, 256},
                                  {{624, 74, 53, 25}, {624, 106, 53, 25}, {624, 138, 53, 25}},
                                  {624, 174, 54, 16}, kLargeEntries, 30, 6146, {626, 70}, {624, 174}};

// A title or a name in the gothic of `height` pixels, plain in the ink colour; with `fitBytes`
// narrowed to that many bytes when it is longer.
void DrawTitle(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t fitBytes = 0,
               int32_t height = kPedigreeNameHeight) {
    SelectGothicOfHeight(height);
    panel.SetTextColor(kRasterCopyNonZero, kEdgeInk, 0);
    if (fitBytes)
        panel.DrawTextFitAt(x, y, text, fitBytes);
    else
        panel.DrawTextAt(x, y, text);
    // The chosen font stays in force after the drawing, so the default is put back; otherwise
    // later text would come out in this gothic.
    SelectDefaultFont();
}

void LineTitle(char (&text)[64], uint32_t line) { FormatString(text, "%s系", GetSireLineName(line)); }

// The large pedigree's two titles, the sire's line left of the "×" and the dam's line right of it.
// The dam's keeps left of x 348, where the young horse's and the racehorse's header panels begin
// over the pedigree, and the sire's left of the "×". Both stand full width, as the young-horse
// list writes them: in the names' 18 pixels where they fit, else together in the largest even
// height down to 12 at which both fit; narrowed only past that.
constexpr int32_t kSireTitleX = 24, kCrossX = 192, kDamTitleX = 216, kHeaderPanelX = 348;
constexpr int32_t kSmallestTitleHeight = 12;

void DrawLargeTitles(Panel& panel, int32_t x, int32_t y, uint32_t sireLine, uint32_t damLine) {
    char sire[64], dam[64];
    LineTitle(sire, sireLine);
    LineTitle(dam, damLine);
    // The room is 192 - 4 - 24 = 164 pixels for the sire's title and 348 - 216 = 132 for the
    // dam's.
    const int32_t rooms[2] = {kCrossX - 4 - kSireTitleX, kHeaderPanelX - kDamTitleX};
    const int32_t bytes[2] = {static_cast<int32_t>(std::strlen(sire)), static_cast<int32_t>(std::strlen(dam))};
    // A text of n bytes is n half-width places of height / 2 pixels.
    int32_t height = kPedigreeNameHeight;
    // The greatest height that fits is 2 * room / bytes: a dam's title of 15 bytes gives 264 / 15
    // = 17. An empty text is passed over, as it would divide by zero.
    for (int32_t i = 0; i < 2; ++i)
        if (bytes[i] > 0) height = std::min(height, 2 * rooms[i] / bytes[i]);
    // An even height keeps a half-width place a whole number of pixels wide, so 17 becomes 16. A
    // dam's title of 24 bytes gives 11, then 10, and is raised to 12.
    height = std::max(height & ~1, kSmallestTitleHeight);
    // The same sum turned round gives the bytes that fit at the chosen height: 264 / 12 = 22 for
    // the dam's, so the 24-byte title is narrowed.
    auto fit = [&](int32_t i) { return static_cast<uint32_t>(2 * rooms[i] / height); };
    DrawTitle(panel, x + kSireTitleX, y + 4, sire, fit(0), height);
    DrawTitle(panel, x + kCrossX, y + 4, "×", 0, height);
    DrawTitle(panel, x + kDamTitleX, y + 4, dam, fit(1), height);
}

// The factor pictures of an ancestor from x leftwards, one 16 pixels left of the one before.
void DrawFactors(Panel& panel, int32_t x, int32_t y, uint32_t registry) {
    int32_t at = x;
    // Only a picture that is drawn moves the place on, so absent factors leave no gaps. The place
    // is captured by reference and carries over from call to call.
    auto draw = [&](int32_t picture) {
        DrawPicture(g_PackPictureCache, picture, at, y, kRasterCopyNonZero, panel, 1);
        at -= 16;
    };
    if (GetRegistryFactorFlag(registry) == 1) draw(791);
    const uint32_t signedFactor = GetRegistrySignedFactor(registry);
    // Values 0 and 2 each have a picture; another value draws nothing and takes no place.
    if (signedFactor == 0) draw(790);
    if (signedFactor == 2) draw(793);
    if (GetRegistryFactor6(registry) > 0) draw(788);
    // Factors 5 down to 1: value 1 and value 2 each have their picture.
    const uint32_t values[5] = {GetRegistryFactor5(registry), GetRegistryFactor4(registry),
                                GetRegistryFactor3(registry), GetRegistryFactor2(registry),
                                GetRegistryFactor1(registry)};
    // The picture numbers go down in pairs: factor 5 uses 787 and 786, factor 4 uses 785 and 784,
    // and so on to 779 and 778 for factor 1.
    for (int32_t i = 0; i < 5; ++i) {
        if (values[i] == 1) draw(787 - 2 * i);
        if (values[i] == 2) draw(786 - 2 * i);
    }
}

// A name, with the band of an ancestor that has a record as a line of 2 rows right under it (not
// through the letters).
void DrawEntryText(Panel& panel, int32_t x, int32_t y, uint32_t registry, const char* text, bool showFactors,
                   bool duplicate, bool links, int32_t height = kPedigreeNameHeight) {
    ScopedUpdateHold hold;
    // The band starts at y + height, the first row below the name. A name lower than 18 pixels
    // gets one row instead of two.
    if (links && GetRegistryProfileId(registry) < kNoProfile) {
        panel.DrawBox(x, y + height, 145, height < kPedigreeNameHeight ? 1 : kLinkBandRows, 0, kRasterCopy, kLinkBand);
    }
    DrawTextScaled(panel, x, y, text, height, kNameWhite, duplicate ? kDuplicateEdge : kEdgeInk);
    // The registry id is checked before its factors are read. The pictures are drawn last and run
    // left from x + 150, so from the second one on, at x + 134, they can lie over a long name.
    if (showFactors && registry < kRegistryNone && GetRegistryFactorsShown(registry)) DrawFactors(panel, x + 150, y, registry);
}

}  // namespace

int32_t NameBoxWidth(const char* name) {
    // A null name counts as empty and gives 2. A name of 18 bytes gives 8 * 18 + 2 = 146, one of
    // 20 bytes 8 * 10 + 2 = 82.
    const int32_t bytes = name ? static_cast<int32_t>(std::strlen(name)) : 0;
    return (bytes > 18 ? 8 * (bytes / 2) : 8 * bytes) + 2;
}

PedigreeIds PedigreeIdsOf(uint32_t line, uint32_t sireStallion, uint32_t damMare) {
    // The range checks come first, so a stallion or mare outside its table is not looked up.
    return {line, sireStallion < kStallionNone ? GetStallionRegistryId(sireStallion) : kRegistryNone,
            damMare < kBroodmareNone ? GetBroodmareRegistryId(damMare) : kRegistryNone};
}

int IsDuplicateInList(const uint16_t* ids, uint32_t position, uint32_t n) {
    if (!ids || position >= n) return 0;
    // Each occurrence finds the other, so both get marked: in the ids 7, 9, 7 positions 0 and 2
    // give 1 and position 1 gives 0.
    for (uint32_t i = 0; i < n; ++i)
        if (i != position && ids[i] == ids[position]) return 1;
    return 0;
}

void DrawPedigreeLines(Panel& panel, int32_t x, int32_t y, uint32_t registry, uint32_t line, int32_t page,
                       bool showFactors, bool duplicate, bool links, int32_t height) {
    char text[64];
    // The page changes only the text; the band and the factor pictures follow the registry id on
    // each page. On page 2 a line outside the table is not asked for its parent, and the none id
    // goes to the name lookup instead.
    if (page == 1)
        FormatString(text, "%s系", GetSireLineName(line));
    else if (page == 2)
        FormatString(text, "%s系", GetSireLineName(line < kSireLineNone ? GetSireLineParent(line) : kSireLineNone));
    else
        FormatString(text, "%s", GetRegistryName(registry));
    DrawEntryText(panel, x, y, registry, text, showFactors, duplicate, links, height);
}

void DrawPedigreeEntry(Panel& panel, int32_t x, int32_t y, uint32_t registry, int32_t page, bool showFactors,
                       bool duplicate, bool links, int32_t height) {
    DrawPedigreeLines(panel, x, y, registry, GetRegistryLine(registry), page, showFactors, duplicate, links, height);
}

void DrawPedigree(Panel& panel, int32_t x, int32_t y, uint32_t line, const uint16_t* list, bool large, int32_t page,
                  bool showFactors, bool links) {
    const PedigreeLayout& layout = large ? kLargeLayout : kShortLayout;
    ScopedUpdateHold hold;
    if (large) {
        // Entry 1 of the list is the dam, so her line is looked up from there; the sire's side is
        // the line given for the horse itself.
        DrawLargeTitles(panel, x, y, line, GetRegistryLine(list[1]));
    } else {
        char title[64];
        LineTitle(title, line);
        DrawTitle(panel, x + 20, y + 4, title);
    }
    // The list must hold as many ids as the layout has places, 14 or 30. Duplicates are sought in
    // that range only, so the short panel's spare entries are not compared.
    for (uint32_t i = 0; i < layout.entryCount; ++i)
        DrawPedigreeEntry(panel, x + layout.entries[i].x, y + layout.entries[i].y, list[i], page, showFactors,
                          IsDuplicateInList(list, i, layout.entryCount) != 0, links,
                          large && i >= kLargeFourthGeneration ? kFourthGenerationNameHeight : kPedigreeNameHeight);
}

// ---- The panels ----------------------------------------------------------------------------------------

PedigreePanel::PedigreePanel(uint32_t l, uint32_t s, uint32_t d, int32_t mode)
    : PedigreePanel(kShortLayout, l, s, d, mode) {}

PedigreePanel::PedigreePanel(const PedigreeLayout& layout, uint32_t l, uint32_t s, uint32_t d, int32_t mode)
    : line(l), sire(s), dam(d), ancestorMode(mode), layout_(layout) {
    DialogPositions p;
    p.hiddenA = p.hiddenB = Point{800, layout.shown.y};
    p.shown = layout.shown;
    // A step is a quarter of the way from x 800: (800 - 44) / 4 = 189 for the short panel and (800
    // - 8) / 4 = 198 for the large one. Both divide without a remainder, so four steps end exactly
    // at the shown place.
    p.stepA = p.stepB = (800 - layout.shown.x) / 4;
    DialogWindow::Create(kPedigreePanelId, 0x8080, 800, layout.shown.y, layout.width, layout.height, p, 0);
    // The list has no initial value, so it must be filled before the first Paint reads it.
    BuildList();
}

void PedigreePanel::BuildList() {
    // A horse without a registered sire or dam shows no ancestors, never the last horse's.
    for (uint16_t& id : list) id = static_cast<uint16_t>(kRegistryNone);
    // The last argument follows the layout, 1 for 30 places and 0 for 14, so that the list and the
    // places agree.
    BuildAncestorList(sire, dam, list, layout_.entryCount == 30 ? 1 : 0);
}

void PedigreePanel::SetHorses(uint32_t l, uint32_t s, uint32_t d) {
    // Only the three ids are compared: when they are the same the list is not rebuilt, even if the
    // registry data behind them has changed.
    if (l == line && s == sire && d == dam) return;
    line = l;
    sire = s;
    dam = d;
    BuildList();
    // The list is already up to date here, so a panel without an image needs nothing more; its
    // next Paint shows the new horse.
    if (HasImage()) Redraw();
}

uint32_t PedigreePanel::AncestorAt(Point p) const {
    for (uint32_t i = 0; i < layout_.entryCount; ++i) {
        const uint32_t id = list[i];
        // The none id is sorted out before its profile is asked for, and an ancestor without a
        // record cannot be hit.
        if (id >= kRegistryNone || GetRegistryProfileId(id) >= kNoProfile) continue;
        const Rect box{layout_.entries[i].x, layout_.entries[i].y, NameBoxWidth(GetRegistryName(id)),
                       kPedigreeNameHeight};
        // The boxes are 18 pixels high even in the last column of the large panel, where names
        // stand 16 apart; where two overlap, the earlier entry wins.
        if (PointInRect(p, box)) return id;
    }
    return kRegistryNone;
}

bool PedigreePanel::OnHotRectangle(InputEvent& event) {
    bool changed = false;
    for (int32_t k = 0; k < 3; ++k) {
        if (!PointInRect(event.pos, layout_.pages[k])) continue;
        // A click on the page already shown changes nothing: the function ends with false, and
        // OnNotify goes on to the names.
        if (g_PedigreePage != k) {
            g_PedigreePage = k;
            changed = true;
        }
        break;
    }
    if (!changed && PointInRect(event.pos, layout_.factorSwitch)) {
        g_CommentatorShown = g_CommentatorShown ? 0 : 1;
        // The event is the caller's own, so the command written here is what its later handlers
        // see: one command for showing the commentator, the other for the bar.
        event.code = g_CommentatorShown ? kShowCommentatorCommand : kShowBarCommand;
        changed = true;
    }
    if (!changed) return false;
    PlaySoundEffect(kClickSound, 0);
    WaitForRelease(screenId);
    Redraw();
    return true;
}

void PedigreePanel::OnClick(InputEvent& event) {
    // In mode 1 the names are no links. Paint leaves out the link bands under the same condition,
    // and the two must stay in step.
    if (ancestorMode == 1) return;
    const uint32_t ancestor = AncestorAt(event.pos);
    if (ancestor >= kRegistryNone) return;
    InfoRequest r;
    r.kind = InfoWindow::Ancestor;
    r.id = ancestor;
    GetDialogue().Browse(r);
}

void PedigreePanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // The rectangles go first, and a click that they use must not open an ancestor as well.
    if (OnHotRectangle(event)) return;
    OnClick(event);
}

void PedigreePanel::Paint() {
    ScopedUpdateHold hold;
    // The background is a plain copy and must come first, or it would cover the names and markers.
    DrawPicture(g_PackPictureCache, layout_.picture, 0, 0, kRasterCopy, *this, 1);
    DrawPedigree(*this, 0, 0, line, list, false, g_PedigreePage, g_CommentatorShown == 0, ancestorMode != 1);
    // On page 2 the short panel's marker stands at y 42 + 2 * 32 = 106.
    DrawPicture(g_PackPictureCache, kPageMarkerPicture, layout_.pageMarker.x, layout_.pageMarker.y + 32 * g_PedigreePage,
                kRasterCopyNonZero, *this, 1);
    if (g_CommentatorShown == 0)
        DrawPicture(g_PackPictureCache, kFactorMarkerPicture, layout_.factorMarker.x, layout_.factorMarker.y,
                    kRasterCopyNonZero, *this, 1);
}

LargePedigreePanel::LargePedigreePanel(uint32_t l, uint32_t s, uint32_t d, int32_t mode, uint32_t kept)
    : PedigreePanel(kLargeLayout, l, s, d, mode), unused(kept) {}

void LargePedigreePanel::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, layout_.picture, 0, 0, kRasterCopy, *this, 1);
    const uint32_t damLine = GetRegistryLine(list[1]);
    // The picture needs both answers for the two lines. It is drawn between the background and the
    // titles, so neither the background covers it nor does it cover the titles.
    if (IsSireLinePairCompatible(line, damLine) && IsSireLinePairProven(line, damLine))
        DrawPicture(g_PackPictureCache, kNickPicture, 22, 6, kRasterCopyNonZero, *this, 1);
    DrawPedigree(*this, 0, 0, line, list, true, g_PedigreePage, g_CommentatorShown == 0, ancestorMode != 1);
    DrawPicture(g_PackPictureCache, kPageMarkerPicture, layout_.pageMarker.x, layout_.pageMarker.y + 32 * g_PedigreePage,
                kRasterCopyNonZero, *this, 1);
    if (g_CommentatorShown == 0)
        DrawPicture(g_PackPictureCache, kFactorMarkerPicture, layout_.factorMarker.x, layout_.factorMarker.y,
                    kRasterCopyNonZero, *this, 1);
}

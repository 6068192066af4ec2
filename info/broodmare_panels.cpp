// The broodmare window's content panels, the mating view's broodmare bars and the commentator on
// her offspring.
#include "info/broodmare_panels.h"

#include <algorithm>
#include <cstring>

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "framework/display.h"
#include "framework/merge_sort.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "info/info_window.h"
#include "info/stallion_panels.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_cache.h"

namespace {

// Draws what the broodmare window shows of one mare, each panel holding her id and reading the
// database anew whenever it paints. The constructors set a window id, a resting place and a
// starting point outside it, from which the panel slides in. An id from kBroodmareNone up means no
// mare: the plates are still drawn, but her data is not read. The commentator's lines come from a
// search over the racehorses, whose callback learns the mare through a file-level variable,
// followed by a sort of the graded wins found.
constexpr uint16_t kBroodmarePanelsWhite = 0x7FFF;
constexpr uint16_t kBroodmarePanelsInk = 0x0421;
constexpr uint32_t kLastRace = 2466;
constexpr uint32_t kOpenClass = 5;
constexpr uint32_t kOffspringEntries = 10001;
constexpr uint32_t kOffspringLineMessage = 39009, kNoOffspringMessage = 39010;

// Pictures.
constexpr int32_t kValuePlate = 1683, kOku = 22, kMan = 5736, kYen = 5738;
constexpr int32_t kBroodmarePanelsNamePlate = 1665, kBroodmarePanelsForeignStrip = 1687;
constexpr int32_t kPregnancyPlate = 1679, kBroodmarePanelsRecordPlate = 1681, kBroodmarePanelsLinePlate = 1737;

// The default mode leaves zero pixels out, for pictures laid over others. Panels whose plate is
// the ground of everything else pass kRasterCopy and do without a Clear before it.
void BroodmarePanelsDraw(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode = kRasterCopyNonZero) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

bool IsMare(uint32_t id) { return id < kBroodmareNone; }

// A panel starting here has its right edge at x 0: a rectangle 296 wide at (8, 52) starts from
// (-296, 52).
Point BroodmarePanelsFromLeft(const Rect& r) { return Point{-r.w, r.y}; }

// Her shining name, age and coat on a name plate at (0, 8).
void PaintMareName(Panel& panel, uint32_t mare) {
    // The plate comes before the check, so the strip keeps its look when there is no mare.
    BroodmarePanelsDraw(panel, kBroodmarePanelsNamePlate, 0, 8);
    if (!IsMare(mare)) return;
    DrawShinyHorseName(panel, 36, 16, GetBroodmareName(mare));
    DrawAgeAndSexMark(panel, 388, 20, static_cast<int32_t>(GetBroodmareAge(mare)), 1);
    DrawCoatIcon(panel, 452, 20, GetBroodmareCoatColour(mare));
}

// ---- The offspring search ----------------------------------------------------------------------------

uint32_t g_OffspringMare = kBroodmareNone;

uint32_t IsGradedWinningOffspring(uint32_t horse) {
    return GetHorseDam(horse) == g_OffspringMare && GetHorseClass(horse) > kOpenClass && IsHorseGradedWinner(horse)
               ? 1
               : 0;
}

// A win in a graded race scores the complement of its calendar slot code: the smallest code
// scores best.
uint32_t ScoreGradedWin(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    // The result 0 stands for no graded win; the caller skips a horse when its search comes back
    // with 0.
    if (place != 0 || !IsGradedRace(GetRaceIndexFromCode(code))) return 0;
    return ~static_cast<uint32_t>(StripCodeAge(code));
}

// A block of the work heap, given back at the end of the scope.
template <typename T>
class WorkArray {
public:
    // Whole words, so the block after it stays aligned for any array.
    explicit WorkArray(uint32_t n) : data(static_cast<T*>(g_WorkHeap.Alloc((n * sizeof(T) + 7) / 8 * 8))) {}
    // The size is rounded up to a multiple of 8: 10001 entries of two bytes take 20002, and 20008
    // are asked for. Alloc can leave data null, so users test it before the first access.
    ~WorkArray() {
        if (data) g_WorkHeap.Free(data);
    }
    // Copying is barred because two objects with the same block would both free it.
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    T* data;
};

}  // namespace

// Leaves a part empty when it is not to be drawn. With 10,000 to the 億, 12500 gives 1 and 2500,
// 10000 gives 1 and an empty second part, and 0 gives an empty first part and 0, so at least one
// part has text.
ValueInOku FormatValueInOku(uint32_t value) {
    ValueInOku v;
    if (value >= kManPerOku) FormatString(v.oku, sizeof v.oku, "%2d", static_cast<int32_t>(value / kManPerOku));
    if (value % kManPerOku != 0 || value == 0) FormatString(v.man, sizeof v.man, "%4d", static_cast<int32_t>(value % kManPerOku));
    return v;
}

void DrawValueInOku(Panel& panel, int32_t x, int32_t y, uint32_t value) {
    const ValueInOku v = FormatValueInOku(value);
    // An empty first character means the part is absent, and its unit is left out with it.
    if (v.oku[0]) {
        DrawMediumDigits(panel, x + 72, y + 10, v.oku);
        BroodmarePanelsDraw(panel, kOku, x + 94, y + 12);
    }
    // The units follow the parts drawn, as money is written everywhere: "1億2500万円", "1億円";
    // 万 stands right after the last digit's cell, as close as the digits stand to each other.
    if (v.man[0]) {
        DrawMediumDigits(panel, x + 120, y + 10, v.man);
        BroodmarePanelsDraw(panel, kMan, x + 168, y + 12);
        BroodmarePanelsDraw(panel, kYen, x + 184, y + 12);
    } else {
        // Without a 万 part, 円 moves up to 16 pixels after 億, the same step as from 万 to 円 in the
        // other branch.
        BroodmarePanelsDraw(panel, kYen, x + 110, y + 12);
    }
}

// ---- Header ------------------------------------------------------------------------------------------------

BroodmareHeaderPanel::BroodmareHeaderPanel(uint32_t mare, uint32_t flags, uint32_t marked)
    : TradeHeaderPanel(mare, flags, marked, kBroodmareNone, kMareWindowValue) {
    // The header has to exist before the trade buttons are added to it. UpdateOwnButtons comes
    // last because it shows or hides buttons that must already be made.
    CreateHeader(219, 360, flags & kMareWindowPrevious, flags & kMareWindowNext);
    sell = NewOwnButton(kSellMareCommand, kSellButtonFrames, kSellButtonHover);
    buy = NewOwnButton(kBuyMareCommand, kBuyButtonFrames, kBuyButtonHover);
    for (SpriteButton* b : {previous, next, sell, buy}) AddChild(b);
    UpdateOwnButtons();
}

BroodmareHeaderPanel::~BroodmareHeaderPanel() { CloseButtons(); }

// The closing helper takes three buttons a call, so the fourth goes in a second call with nulls
// beside it. The fields are cleared at the end, which makes another call do nothing; the
// destructor can therefore run this after an earlier close.
void BroodmareHeaderPanel::CloseButtons() {
    Button* p = previous;
    Button* n = next;
    Button* s = sell;
    Button* b = buy;
    Button* none = nullptr;
    if (p || n || s) CloseHeaderPanelButtons(*this, p, n, s);
    if (b) CloseHeaderPanelButtons(*this, b, none, none);
    previous = next = sell = buy = nullptr;
}

void BroodmareHeaderPanel::UpdateOwnButtons() {
    // Stays false when there is no mare. That is why the buy line tests IsMare again: !atHome
    // alone would offer an empty entry for purchase. At most one of the two buttons is shown.
    const bool atHome = IsMare(entityId) && IsPlayerRanch(GetBroodmareRanch(entityId));
    ShowSpriteButton(sell, (flagWord & kMareWindowSell) && IsMare(entityId) && atHome);
    ShowSpriteButton(buy, (flagWord & kMareWindowBuy) && IsMare(entityId) && !atHome);
}

void BroodmareHeaderPanel::DrawEntryPicture(int32_t x, int32_t y) { DrawBroodmarePicture(*this, x, y, entityId, 0); }

void BroodmareHeaderPanel::DrawEntryFigure(int32_t x, int32_t y) { DrawBroodmareFigure(*this, x, y, entityId); }

uint32_t BroodmareHeaderPanel::EntryValue() const { return GetBroodmareValue(entityId); }

// Shared by the trade headers: the bit given to the constructor decides whether a value is shown,
// and the derived class supplies the amount through EntryValue.
void TradeHeaderPanel::DrawPlate() {
    if (!(flagWord & valueBit_)) return;
    BroodmarePanelsDraw(*this, kValuePlate, 48, 220);
    DrawValueInOku(*this, 48, 220, EntryValue());
}

// ---- Name --------------------------------------------------------------------------------------------------

BroodmareNamePanel::BroodmareNamePanel(uint32_t mare) : InfoPanel(mare) {
    // Starts 52 above the top edge, its own height, and so drops into view from outside the
    // screen.
    CreatePanel(220, Rect{8, 0, 528, 52}, Point{8, -52});
}

void BroodmareNamePanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    PaintMareName(*this, entityId);
    // Her home name is added only while she stands outside Japan.
    if (IsMare(entityId) && !IsBroodmareInJapan(entityId)) {
        BroodmarePanelsDraw(*this, kBroodmarePanelsForeignStrip, 4, 0);
        DrawTextScaled(*this, 12, 4, GetBroodmareNameForm(entityId, 0), 18, kBroodmarePanelsWhite, kBroodmarePanelsInk);
    }
}

void BroodmareNamePanel::OnTick(InputEvent& event) {
    SlideStep(event);
    // The shine moves on: the name is drawn again over itself.
    if (HasImage() && IsMare(entityId)) DrawShinyHorseName(*this, 36, 16, GetBroodmareName(entityId));
}

MatingBroodmareNameBar::MatingBroodmareNameBar(uint32_t mare) : InfoPanel(mare) {
    // Starts at x 800 on the height of its resting place and so slides in sideways from the right.
    CreatePanel(232, Rect{196, 132, 528, 52}, Point{800, 132});
}

void MatingBroodmareNameBar::Paint() {
    ScopedUpdateHold hold;
    Clear();
    PaintMareName(*this, entityId);
}

// ---- Pregnancy ----------------------------------------------------------------------------------------------

BroodmarePregnancyPanel::BroodmarePregnancyPanel(uint32_t mare) : InfoPanel(mare) {
    const Rect shown{8, 52, 296, 68};
    CreatePanel(221, shown, BroodmarePanelsFromLeft(shown));
}

void BroodmarePregnancyPanel::Paint() {
    ScopedUpdateHold hold;
    BroodmarePanelsDraw(*this, kPregnancyPlate, 0, 0, kRasterCopy);
    if (!IsMare(entityId)) return;
    const uint32_t state = GetBroodmarePregnancy(entityId);
    DrawEdgedShadowText(*this, 124, 16, GetPregnancyStatusName(static_cast<int32_t>(state)), kBroodmarePanelsWhite, kBroodmarePanelsInk);
    const uint32_t mate = GetBroodmareMate(entityId);
    // The status is written for every state, the stallion only for states 1 and 3 and only with an
    // id in range. A mate stored under another state is thus not shown as the covering stallion.
    if ((state == 1 || state == 3) && mate < kStallionNone)
        DrawEdgedTextSized(*this, 124, 40, GetStallionName(mate), 18, kBroodmarePanelsWhite, kBroodmarePanelsInk);
}

// ---- Aptitudes ------------------------------------------------------------------------------------------------

BroodmareAptitudePanel::BroodmareAptitudePanel(uint32_t mare, int32_t y)
    : BroodmareAptitudePanel(mare, 222, Rect{8, y, 340, 80}, Point{-340, y}) {}

// The common constructor behind the window's panel and the mating view's. They share Paint and
// differ in window id, place and side of entry.
BroodmareAptitudePanel::BroodmareAptitudePanel(uint32_t mare, uint16_t windowId, const Rect& shown, Point from)
    : InfoPanel(mare) {
    CreatePanel(windowId, shown, from);
}

void BroodmareAptitudePanel::Paint() {
    ScopedUpdateHold hold;
    if (!IsMare(entityId)) {
        // Without a mare the drawing routine is still called, with null in place of the aptitudes,
        // so the panel does not keep the previous contents.
        DrawHorseAptitudes(*this, nullptr);
        return;
    }
    // Filled by position: distance, surface, temperament, growth. Swapping two getters would still
    // compile and show the wrong aptitude.
    const HorseAptitudes a{GetBroodmareDistanceCategory(entityId), GetBroodmareSurface(entityId),
                           GetBroodmareTemper1(entityId), GetBroodmareGrowthType(entityId)};
    DrawHorseAptitudes(*this, &a);
}

MatingBroodmareAptitudePanel::MatingBroodmareAptitudePanel(uint32_t mare)
    : BroodmareAptitudePanel(mare, 237, Rect{424, 184, 340, 80}, Point{800, 184}) {}

// ---- Record -------------------------------------------------------------------------------------------------

BroodmareRecordPanel::BroodmareRecordPanel(uint32_t mare) : InfoPanel(mare) {
    const Rect shown{12, 212, 400, 132};
    CreatePanel(223, shown, BroodmarePanelsFromLeft(shown));
}

void BroodmareRecordPanel::Paint() {
    ScopedUpdateHold hold;
    BroodmarePanelsDraw(*this, kBroodmarePanelsRecordPlate, 0, 0, kRasterCopy);
    if (!IsMare(entityId)) return;
    DrawStockRecord(*this, GetBroodmareRanch(entityId), GetBroodmareCountry(entityId), GetBroodmareStarts(entityId),
                    GetBroodmareWins(entityId));
    const uint32_t race = GetBroodmareBestRace(entityId);
    // Race indices up to and including 2466 are looked up by name. A larger one means she has no
    // best race, and dashes fill the place.
    if (race > kLastRace)
        DrawEdgedShadowText(*this, 244, 36, "－－－－－－－", kBroodmarePanelsWhite, kBroodmarePanelsInk);
    else
        DrawRaceNameWithClass(*this, 244, 36, race, 356);
}

// ---- Sire line and value -------------------------------------------------------------------------------------

BroodmareLinePanel::BroodmareLinePanel(uint32_t mare) : InfoPanel(mare) {
    CreatePanel(224, Rect{8, 196, 188, 40}, Point{8, -188});
}

void BroodmareLinePanel::Paint() {
    ScopedUpdateHold hold;
    BroodmarePanelsDraw(*this, kBroodmarePanelsLinePlate, 0, 0, kRasterCopy);
    if (!IsMare(entityId)) return;
    char text[64];
    FormatString(text, "%s系", GetBroodmareLineName(entityId));
    DrawEdgedTextSized(*this, 20, 12, text, 18, kBroodmarePanelsWhite, kBroodmarePanelsInk);
}

BroodmareValuePanel::BroodmareValuePanel(uint32_t mare, int32_t x, int32_t y) : InfoPanel(mare) {
    // The caller chooses the place. Only x differs between start and rest, so the plate enters
    // level from the right.
    CreatePanel(235, Rect{x, y, 212, 44}, Point{800, y});
}

void BroodmareValuePanel::Paint() {
    ScopedUpdateHold hold;
    BroodmarePanelsDraw(*this, kValuePlate, 0, 0, kRasterCopy);
    if (IsMare(entityId)) DrawValueInOku(*this, 0, 0, GetBroodmareValue(entityId));
}

// ---- Offspring ------------------------------------------------------------------------------------------------

int32_t MakeBroodmareOffspringLines(uint32_t mare, char (&lines)[kCommentatorLines][kCommentatorLineBytes + 1]) {
    // All lines are emptied first, because a line can be counted below and yet stay unwritten.
    for (auto& line : lines) line[0] = '\0';
    // The common way out when there is nothing to tell: one line with the message. strncpy adds no
    // terminator when the text fills the line, so the extra byte of the array is set by hand.
    auto none = [&] {
        std::strncpy(lines[0], GetMessageText(kNoOffspringMessage), kCommentatorLineBytes);
        lines[0][kCommentatorLineBytes] = '\0';
        return 1;
    };
    if (!IsMare(mare)) return none();
    WorkArray<uint16_t> horses(kOffspringEntries);
    WorkArray<uint32_t> keys(kOffspringEntries);
    WorkArray<uint16_t> races(kOffspringEntries);
    // A heap too full for the arrays ends in the same message as a mare without winners. Blocks
    // that were obtained are given back by the destructors.
    if (!horses.data || !keys.data || !races.data) return none();
    // Set just before the search and reset right after it, since IsGradedWinningOffspring compares
    // each horse's dam with it.
    g_OffspringMare = mare;
    const uint32_t found = FindRacehorses(kFindDetailedTable, IsGradedWinningOffspring, horses.data);
    g_OffspringMare = kBroodmareNone;
    uint32_t n = 0;
    // The kept horses are packed to the front of the array being read. As n never passes i, an
    // entry is overwritten only after it has been read into horse.
    for (uint32_t i = 0; i < found && i < kOffspringEntries - 1; ++i) {
        const uint32_t horse = horses.data[i];
        if (FindCareerRaceCodes(kFindBestPick, horse, ScoreGradedWin, nullptr) == 0) continue;
        // The search leaves its best code in a global, so it has to be taken before the next horse
        // is searched.
        const uint16_t code = static_cast<uint16_t>(g_BestCareerRace);
        horses.data[n] = static_cast<uint16_t>(horse);
        races.data[n] = GetRaceIndexFromCode(code);
        // The complement turns the order round for the sort: code 300 gives 0xFFFFFED3 and code
        // 200 gives 0xFFFFFF37, so the later slot has the smaller key. ScoreGradedWin uses the
        // same value to choose within one horse, where the larger wins and the earliest slot is
        // kept.
        keys.data[n] = ~static_cast<uint32_t>(StripCodeAge(code));
        ++n;
    }
    if (n == 0) return none();
    // Horses and races move along with their keys, so one index still names a horse and its own
    // race afterwards.
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(keys.data, horses.data, races.data, static_cast<int32_t>(n), 1,
                                                  CompareKeys, 0);
    const uint32_t shown = std::min<uint32_t>(n, kCommentatorLines);
    char format[512];
    for (uint32_t i = 0; i < shown; ++i) {
        // Each text is cut to its buffer and closed by hand: a name keeps at most 63 bytes, which
        // bounds what goes into the formatted line.
        std::strncpy(format, GetMessageText(kOffspringLineMessage), sizeof format - 1);
        format[sizeof format - 1] = '\0';
        char name[64], race[64], text[512];
        std::strncpy(name, GetHorseName(horses.data[i], 0), sizeof name - 1);
        name[sizeof name - 1] = '\0';
        std::strncpy(race, GetRaceName(races.data[i]), sizeof race - 1);
        race[sizeof race - 1] = '\0';
        FormatString(text, format, name, race);
        // A line too long for the strip stays empty, as the commentator would leave it.
        if (std::strlen(text) <= static_cast<size_t>(kCommentatorLineBytes)) std::strcpy(lines[i], text);
    }
    // Counts the horses chosen, including one whose line was too long and stayed empty.
    return static_cast<int32_t>(shown);
}

BroodmareOffspringPanel::BroodmareOffspringPanel(uint32_t mare) {
    // The panel is created before FillLines hands it any text. FillLines can be called again later
    // to change to another mare.
    Create(kSeasonCharacter);
    FillLines(mare);
}

void BroodmareOffspringPanel::FillLines(uint32_t mare) {
    char lines[kCommentatorLines][kCommentatorLineBytes + 1];
    const int32_t n = MakeBroodmareOffspringLines(mare, lines);
    const char* texts[kCommentatorLines];
    // All the pointers are set, not just the first n. Those past n point to empty strings, because
    // the lines were cleared before filling.
    for (int32_t i = 0; i < kCommentatorLines; ++i) texts[i] = lines[i];
    ReplaceLines(n, texts);
}

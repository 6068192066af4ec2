// The winner picture after a main-game win, composed from the numbered parts of RZQDATAV.RZQ, and
// the reading of the big races' pictures.
#include "race/winner_picture.h"

#include <algorithm>
#include <cstring>

#include "database/storage/fatal.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/static_objects.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/archive.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/memory.h"
#include "framework/surface.h"
#include "gamekit/base_window.h"
#include "gamekit/draw_helpers.h"
#include "media/sound.h"
#include "race/course_scenery.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"

namespace {

// Races whose pictures lie in RZQQV4.RZQ from entry 3 on; they are looked for first.
constexpr uint16_t kExtraPictureRaces[kExtraRacePictures] = {2273, 2272, 2242, 2329, 293, 2328, 376, 297, 2331, 353, 35, 2330, 2251, 2252};
// Races whose pictures lie in RZQDATAV.RZQ from entry 154 on. Every race of both lists is a grade
// one of the programme: only a grade one's picture is shown.
constexpr uint16_t kRacePictureRaces[kRacePictures] = {
    1590, 643,  654,  690,  725,  735,  742,  751,  762,  828,  975,  990,  1009, 1026, 1043, 1059, 2273, 2272, 1108,
    1123, 2010, 1224, 1214, 1237, 1235, 1243, 1493, 74,   93,   117,  75,   81,   91,   89,   94,   97,   99,   113,
    116,  121,  125,  127,  128,  150,  133,  134,  144,  1286, 1287, 1288, 1289, 1290, 123,  109,  85,   86,   118,
    137,  139,  1284, 1285, 87,   52,   18,   43,   7,    11,   12,   13,   14,   17,   19,   22,   24,   26,   35,
    36,   45,   49,   53,   56,   58,   1291, 1292, 1293, 1294, 1295, 95,   54,   253,  284,  267,  395,  396,  398,
    397,  399,  2009, 146,  148,  149,  185,  194,  198,  204,  205,  214,  221,  225,  226,  228,  239,  251,  2242,
    258,  260,  275,  276,  285,  287,  296,  298,  299,  300,  301,  315,  316,  321,  322,  327,  330,  331,  332,
    335,  337,  341,  342,  344,  346,  359,  364,  365,  367,  369,  370,  372,  373,  377,  380,  382,  383,  385,
    386,  391,  408,  409,  411,  416,  421,  422,  190,  1347, 317,  347,  387,  2085, 2086, 1298, 1299, 1300, 1301,
    1302, 1303, 1304, 1305, 1306, 1510, 1518, 2081, 2082, 2083, 1380, 293,  154,  1316, 153,  1379};

// Picture sizes of the parts.
constexpr int32_t kBackdropW = 800, kBackdropH = 600;
constexpr int32_t kStripH = 78;
// Widths and x positions are indexed by ClassStep, so the two tables must keep three entries in
// the same order.
constexpr int32_t kStripWidths[3] = {504, 664, 800};
constexpr int32_t kStripXs[3] = {144, 72, 0};
constexpr int32_t kFigureW = 310, kFigureH = 392;
constexpr int32_t kClassLeftW = 346, kClassLeftH = 328, kClassRightW = 232, kClassRightH = 312;
constexpr int32_t kLegWidths[4] = {26, 22, 22, 20};
constexpr int32_t kLegH = 52;
// The four leg pieces lie one after the other, 90 x 52 = 4680 bytes at one byte a pixel. The
// 16-bit white legs have the same layout at twice the size.
constexpr int32_t kLegPiecesBytes = (26 + 22 + 22 + 20) * kLegH;
constexpr int32_t kHeadW = 60, kHeadH = 108;
constexpr int32_t kCapW = 32, kCapH = 24, kJacketW = 74, kJacketH = 68;
constexpr int32_t kNamePlateW = 464, kNamePlateH = 72, kClassPlateW = 368, kClassPlateH = 40;
constexpr int32_t kGlyphSide = 48, kGlyphCount = 86;
// Each record has 16 bytes ahead of its colours, which leaves 512 bytes, enough for 256 colours of
// 16 bits.
constexpr uint32_t kPaletteRecordBytes = 528, kPaletteRecords = 14, kPaletteHeadBytes = 16;
constexpr uint32_t kTrophyPlaceBytes = 64724;   // entries 131-137: read, not drawn

// The places of the parts block, in reading order: each place's size, and the bytes a part must
// have to be drawn.
enum PartSlot : int {
    kSlotBackdrop, kSlotStrip, kSlotFigure, kSlotClassPair, kSlotOrders, kSlotFace, kSlotWhiteLegs, kSlotOverlay,
    kSlotCapJacket, kSlotPattern, kSlotSubPattern, kSlotTrophy, kSlotTrophyFigure, kSlotPalettes, kSlotNamePlate,
    kSlotClassPlate, kSlotGlyphs, kSlotCount
};
// The order must follow PartSlot, as the sizes are looked up by slot. The strip's place is sized
// for the widest of the three strips.
constexpr uint32_t kSlotBytes[kSlotCount] = {
    kBackdropW * kBackdropH * 2,
    800 * kStripH * 2,
    kFigureW * kFigureH * 2,
    (kClassLeftW * kClassLeftH + kClassRightW * kClassRightH) * 2,
    kLegPiecesBytes + 3 * kHeadW * kHeadH,
    kHeadW * kHeadH * 2,
    kLegPiecesBytes * 2,
    kHeadW * kHeadH * 2,
    kCapW * kCapH + 2 * kJacketW * kJacketH,
    kJacketW * kJacketH,
    kJacketW * kJacketH,
    kTrophyPlaceBytes,
    kTrophyPlaceBytes,
    kPaletteRecordBytes * kPaletteRecords,
    kNamePlateW * kNamePlateH * 2,
    kClassPlateW * kClassPlateH * 2,
    kGlyphCount * kGlyphSide * kGlyphSide * 2,
};

// Adds up the sizes of the places before the slot: the strip starts at 960000 and the figure at
// 1084800. Passing kSlotCount gives the size of the whole block, which the assertion below
// compares.
constexpr uint32_t SlotOffset(int slot) {
    uint32_t at = 0;
    for (int k = 0; k < slot; ++k) at += kSlotBytes[k];
    return at;
}
static_assert(SlotOffset(kSlotCount) == kWinnerPartsBytes, "the parts block holds every place");

// The cast needs an even address. All sizes in kSlotBytes are even, so each place starts on an
// even offset; a new place with an odd size would break this for those behind it.
const uint16_t* WinnerPixels16(const uint8_t* p) { return reinterpret_cast<const uint16_t*>(p); }

constexpr uint16_t kWinnerTextColour = 0x7FFF, kWinnerTextEdge = 0x2942;

}  // namespace

// ---- Race pictures -----------------------------------------------------------------------------

RacePictureEntry FindRacePicture(uint32_t raceIndex) {
    if (!IsGradeOneRace(raceIndex)) return {};
    // Some races, such as 2242, stand in both lists, so the order of the two loops decides which
    // picture is used. 2242 is third in the first list and gets that archive's first picture entry
    // plus 2.
    for (int k = 0; k < kExtraRacePictures; ++k)
        if (kExtraPictureRaces[k] == raceIndex) return {kExtraSceneryArchive, kRacePictureExtraFirstEntry + k};
    for (int k = 0; k < kRacePictures; ++k)
        if (kRacePictureRaces[k] == raceIndex) return {kWinnerPictureArchive, kRacePictureFirstEntry + k};
    return {};
}

// The way back from a place in a list to its race; 0xFFFF marks a position outside the list. The
// grade is not tested here, unlike in FindRacePicture.
uint32_t RacePictureRace(bool extra, int position) {
    if (position < 0) return 0xFFFF;
    if (extra) return position < kExtraRacePictures ? kExtraPictureRaces[position] : 0xFFFF;
    return position < kRacePictures ? kRacePictureRaces[position] : 0xFFFF;
}

int LoadRacePicture(uint32_t raceIndex, uint8_t* buffer, uint32_t bufferBytes) {
    const RacePictureEntry where = FindRacePicture(raceIndex);
    if (!where.file || !buffer) return 0;
    Archive archive;
    if (!archive.Open(where.file)) FatalFileOpen(where.file);
    // The read is limited to the smaller of the buffer and a full picture. A buffer below
    // kRacePictureBytes therefore always ends in 0, although its contents may have been
    // overwritten.
    const uint32_t capacity = std::min(bufferBytes, kRacePictureBytes);
    const uint32_t read = archive.ReadEntry(where.entry, buffer, capacity);
    archive.Close();
    // A picture without its whole palette would be drawn from bytes it does not own.
    return read == kRacePictureBytes ? 1 : 0;
}

// ---- The winner picture ------------------------------------------------------------------------

void WinnerPicture::InitFromRace() {
    // The first entry of the finish order is the winner's runner number, which indexes the
    // bracket, horse and jockey alike. The race's globals must still hold the finished race at
    // this point.
    const uint8_t r = g_FinishOrder[0];
    Init(g_Brackets[r], g_MainRunnerSource.GetHorseId(r), g_RunnerJockeys[r], g_MainRaceConditions.GetRaceCode());
}

void WinnerPicture::Init(uint32_t winnerBracket, uint32_t winnerHorse, uint32_t winnerJockey, uint32_t raceCode) {
    bracket = winnerBracket;
    horse = static_cast<uint16_t>(winnerHorse);
    jockey = static_cast<uint16_t>(winnerJockey);
    raceIndex = GetRaceIndexFromCode(static_cast<uint16_t>(raceCode));
    racecourse = static_cast<uint16_t>(GetRaceCodeRacecourse(static_cast<uint16_t>(raceCode)));
    // Comes last because everything ReadHorse looks up hangs on the horse set above.
    ReadHorse();
}

void WinnerPicture::ReadHorse() {
    owner = static_cast<uint16_t>(GetHorseOwner(horse));
    trainer = static_cast<uint16_t>(GetHorseTrainer(horse));
    secretary = static_cast<uint16_t>(GetPlayerSecretary());
    static constexpr uint32_t kLegs[4] = {1, 0, 3, 2};
    // Swaps the legs within each pair, so that legMarks[k] belongs to the k-th leg piece and to
    // the k-th position in Compose.
    for (int k = 0; k < 4; ++k) legMarks[k] = GetHorseLegMark(horse, kLegs[k]);
    faceMark = GetHorseFaceMark(horse);
    orders[0] = GetHorseRaceOptionA(horse);
    orders[1] = GetHorseRaceOptionB(horse);
    orders[2] = GetHorseRaceOptionC(horse);
    orderFlag = IsHorseRaceOptionD(horse) ? 1 : 0;
    // Stored in the order Compose lays them down: the two jacket layers, then the pattern, then
    // the sub-pattern.
    silksColours[0] = GetOwnerSilksColour3(owner);
    silksColours[1] = GetOwnerSilksColour4(owner);
    silksColours[2] = GetOwnerSilksColour1(owner);
    silksColours[3] = GetOwnerSilksColour2(owner);
    silksPattern = GetOwnerSilksPattern(owner);
    silksSubPattern = GetOwnerSilksSubPattern(owner);
}

// The result indexes the strip tables and is added to archive entry numbers, so it has to stay
// within 0 to 2.
uint32_t WinnerPicture::ClassStep() const {
    if (IsGradeOneRace(raceIndex)) return 2;
    return IsOpenClassRace(raceIndex) ? 1 : 0;
}

bool WinnerPicture::IsCourseKindA() const {
    const uint32_t kind = GetRacecourseKind(racecourse);
    return kind <= 2 || kind == 8;
}

bool WinnerPicture::IsSpecialPicture() const { return IsSpecialPictureRace(raceIndex) != 0; }

int32_t WinnerPicture::BackdropEntry() const {
    // The second backdrop needs both a special picture race and an index below 2467; other races
    // on these courses take entry 0.
    if (IsCourseKindA()) return IsSpecialPicture() && raceIndex < 2467 ? 1 : 0;
    const uint32_t kind = GetRacecourseKind(racecourse);
    return kind == 3 ? 2 : kind == 7 ? 4 : 3;
}

int32_t WinnerPicture::StripEntry() const {
    const int32_t c = static_cast<int32_t>(ClassStep());
    // A special picture race takes its strip from 141 to 143 whatever the course; otherwise the
    // course kind picks 138 to 140 or 144 to 146.
    if (IsSpecialPicture()) return 141 + c;
    return (IsCourseKindA() ? 138 : 144) + c;
}

int32_t WinnerPicture::WinnerEntry() const {
    // The figures fill entries 5 to 64: ten coats of six, each split by owner and then by
    // secretary. Coat 3, a female owner and secretary 1 give 5 + 1 + 3 + 18 = 27. The limits keep
    // larger values from running into entry 65, the order pieces.
    const uint32_t coat = std::min<uint32_t>(GetHorseCoatColour(horse), 9);
    return static_cast<int32_t>(5 + std::min<uint32_t>(secretary, 2) + 3 * (IsOwnerFemale(owner) ? 1 : 0) + 6 * coat);
}

int32_t WinnerPicture::ClassPlateEntry() const {
    const uint32_t cls = GetRaceClass(raceIndex);
    return cls >= 8 ? 148 : cls == 7 ? 149 : cls == 6 ? 150 : 151;
}

Rect WinnerPicture::StripPlace() const {
    const uint32_t c = ClassStep();
    // The strip ends at row 442 + 78 = 520, just where the name plate begins.
    return {kStripXs[c], 442, kStripWidths[c], kStripH};
}

// Compose repeats these conditions and entry numbers when it draws, so a change here has to be
// made there too. At most 17 parts are listed, which fits the 20 places LoadWinnerPictureParts
// provides.
int WinnerPicture::ListParts(WinnerPart* list, int capacity) const {
    int n = 0;
    auto add = [&](int32_t entry, int slot) {
        if (n < capacity) list[n] = {entry, SlotOffset(slot), kSlotBytes[slot]};
        ++n;
    };
    const uint32_t c = ClassStep();
    add(BackdropEntry(), kSlotBackdrop);
    add(StripEntry(), kSlotStrip);
    add(WinnerEntry(), kSlotFigure);
    add(128 + static_cast<int32_t>(c), kSlotClassPair);
    add(65, kSlotOrders);
    // Face marks 1 to 20 lead to entries 67 to 86. A mark outside that range is left out, since it
    // would name a different kind of part.
    if (faceMark != 0 && faceMark <= 20) add(66 + static_cast<int32_t>(faceMark), kSlotFace);
    const bool anyLeg = legMarks[0] || legMarks[1] || legMarks[2] || legMarks[3];
    // White legs are needed only when orders[1] is 0, because Compose otherwise draws the coloured
    // leg pieces in their stead.
    if (orders[1] == 0 && anyLeg) add(66, kSlotWhiteLegs);
    add(87, kSlotOverlay);
    add(88, kSlotCapJacket);
    if (silksPattern != 0 && silksPattern <= 20) add(88 + static_cast<int32_t>(silksPattern), kSlotPattern);
    if (silksSubPattern != 0 && silksSubPattern <= 19) add(108 + static_cast<int32_t>(silksSubPattern), kSlotSubPattern);
    if (c == 2 && IsCourseKindA()) {
        add(131, kSlotTrophy);
        add(132 + std::min<int32_t>(secretary, 2) + 3 * (IsOwnerFemale(owner) ? 1 : 0), kSlotTrophyFigure);
    }
    add(153, kSlotPalettes);
    add(147, kSlotNamePlate);
    add(ClassPlateEntry(), kSlotClassPlate);
    add(152, kSlotGlyphs);
    return std::min(n, capacity);
}

// A block that is already held is used again, but the loaded marks are cleared so that PartAt
// hands out nothing until the next load.
bool WinnerPicture::AllocParts() {
    if (!parts) parts = static_cast<uint8_t*>(g_WorkHeap.Alloc(kWinnerPartsBytes));
    std::fill(std::begin(loaded_), std::end(loaded_), false);
    return parts != nullptr;
}

void WinnerPicture::FreeParts() {
    if (parts) g_WorkHeap.Free(parts);
    parts = nullptr;
    std::fill(std::begin(loaded_), std::end(loaded_), false);
}

// Needs AllocParts first. The result is 1 even when single parts could not be read; those stay
// unmarked and Compose leaves them out.
int WinnerPicture::LoadWinnerPictureParts() {
    if (!parts) return 0;
    Archive archive;
    if (!archive.Open(kWinnerPictureArchive)) FatalFileOpen(kWinnerPictureArchive);
    WinnerPart list[20];
    const int n = ListParts(list, 20);
    for (int k = 0; k < n; ++k) {
        const WinnerPart& p = list[k];
        // Also keeps the index within loaded_ and partAt_, which are addressed by archive entry.
        if (p.entry < 0 || p.entry >= kWinnerPictureEntries) continue;
        // A part read whole into its place, at least as large as the picture drawn from it.
        const uint32_t read = archive.ReadEntry(p.entry, parts + p.at, p.bytes);
        uint32_t needed = p.bytes;
        // The narrower strips fill less than their place: for class step 0, 504 x 78 x 2 = 78624
        // bytes are enough out of 124800.
        if (p.at == SlotOffset(kSlotStrip)) needed = static_cast<uint32_t>(kStripWidths[ClassStep()] * kStripH * 2);
        if (p.at == SlotOffset(kSlotTrophy) || p.at == SlotOffset(kSlotTrophyFigure)) needed = 1;
        loaded_[p.entry] = read != 0 && read >= needed;
        partAt_[p.entry] = p.at;
    }
    archive.Close();
    return 1;
}

// Compose and its helpers reach the parts through here, so a null result means the piece is
// skipped. The pointer leads into the parts block and is invalid after FreeParts.
const uint8_t* WinnerPicture::PartAt(int32_t entry) const {
    if (!parts || entry < 0 || entry >= kWinnerPictureEntries || !loaded_[entry]) return nullptr;
    return parts + partAt_[entry];
}

const uint16_t* WinnerPicture::Palette(uint32_t i) const {
    const uint8_t* bank = PartAt(153);
    if (!bank || i >= kPaletteRecords) return nullptr;
    return WinnerPixels16(bank + i * kPaletteRecordBytes + kPaletteHeadBytes);
}

const uint16_t* WinnerPicture::SilksPalette(uint32_t colour) const {
    // A negative slot would turn into a very large unsigned number here, which Palette refuses
    // with null.
    return Palette(static_cast<uint32_t>(GetRemapColour(static_cast<int>(colour))));
}

// Draws from back to front, so the order of the calls decides what covers what. A part that was
// not loaded is passed over and the rest is still drawn.
void WinnerPicture::Compose(Surface16& s) {
    const uint32_t c = ClassStep();
    auto opaque = [&](int32_t entry, int32_t x, int32_t y, int32_t w, int32_t h) {
        if (const uint8_t* p = PartAt(entry)) s.Blit16(x, y, w, h, w, WinnerPixels16(p));
    };
    auto keyed = [&](const uint8_t* p, int32_t x, int32_t y, int32_t w, int32_t h) {
        if (p) s.BlitKeyed16(x, y, w, h, w, WinnerPixels16(p));
    };
    // An 8-bit piece through a palette of the bank; nothing without the palette or the piece.
    auto paletted = [&](const uint8_t* p, const uint16_t* palette, int32_t x, int32_t y, int32_t w, int32_t h) {
        if (!p || !palette) return;
        s.SetPalette(palette);
        s.BlitPaletted(x, y, w, h, w, p);
    };

    opaque(BackdropEntry(), 0, 0, kBackdropW, kBackdropH);
    const Rect strip = StripPlace();
    opaque(StripEntry(), strip.x, strip.y, strip.w, strip.h);
    const uint8_t* pair = PartAt(128 + static_cast<int32_t>(c));
    keyed(pair, 8, 184, kClassLeftW, kClassLeftH);
    keyed(PartAt(WinnerEntry()), 310, 124, kFigureW, kFigureH);
    // The right half follows the left one in the same part, 346 x 328 x 2 = 226976 bytes in. It is
    // drawn after the figure and so overlaps it, whereas the left half lies behind the figure.
    keyed(pair ? pair + kClassLeftW * kClassLeftH * 2 : nullptr, 568, 200, kClassRightW, kClassRightH);
    if (faceMark != 0 && faceMark <= 20) keyed(PartAt(66 + static_cast<int32_t>(faceMark)), 312, 166, kHeadW, kHeadH);

    const uint8_t* orderPieces = PartAt(65);
    // The three head pieces follow the leg pieces, 6480 bytes each, so head(2) starts at 4680 +
    // 12960 = 17640.
    auto head = [&](int k) { return orderPieces ? orderPieces + kLegPiecesBytes + k * kHeadW * kHeadH : nullptr; };
    if (orders[0] != 0) {
        paletted(head(0), OrderPalette(orders[0]), 312, 166, kHeadW, kHeadH);
        // The third head piece is an addition to the first and shares its palette, so orderFlag
        // has no effect while orders[0] is 0.
        if (orderFlag == 1) paletted(head(2), OrderPalette(orders[0]), 312, 166, kHeadW, kHeadH);
    }
    if (orders[2] != 0) paletted(head(1), OrderPalette(orders[2]), 312, 166, kHeadW, kHeadH);
    keyed(PartAt(87), 312, 166, kHeadW, kHeadH);

    static constexpr Point kLegPieceAt[4] = {{366, 404}, {396, 404}, {424, 384}, {468, 384}};
    static constexpr Point kWhiteLegAt[4] = {{366, 424}, {396, 424}, {424, 404}, {468, 404}};
    // Counts pixels from the first leg piece: 0, 1352, 2496 and 3640. That is a byte offset for
    // the 8-bit pieces and is doubled for the 16-bit white legs.
    uint32_t offset = 0;
    const uint8_t* whiteLegs = PartAt(66);
    for (int k = 0; k < 4; ++k) {
        if (orders[1] != 0)
            paletted(orderPieces ? orderPieces + offset : nullptr, OrderPalette(orders[1]), kLegPieceAt[k].x,
                     kLegPieceAt[k].y, kLegWidths[k], kLegH);
        else if (legMarks[k] != 0)
            keyed(whiteLegs ? whiteLegs + 2 * offset : nullptr, kWhiteLegAt[k].x, kWhiteLegAt[k].y, kLegWidths[k], kLegH);
        // Moves on for legs that draw nothing too, or the following legs would take the wrong
        // piece.
        offset += static_cast<uint32_t>(kLegWidths[k] * kLegH);
    }

    const uint8_t* capJacket = PartAt(88);
    // The cap takes the palette record numbered by the bracket itself, while the jacket colours go
    // through SilksPalette.
    paletted(capJacket, Palette(bracket), 392, 126, kCapW, kCapH);
    const uint8_t* layer1 = capJacket ? capJacket + kCapW * kCapH : nullptr;
    // Both jacket layers, the pattern and the sub-pattern share one position, each laid over the
    // one before. The second layer starts 74 x 68 bytes after the first.
    paletted(layer1, SilksPalette(silksColours[0]), 376, 159, kJacketW, kJacketH);
    paletted(layer1 ? layer1 + kJacketW * kJacketH : nullptr, SilksPalette(silksColours[1]), 376, 159, kJacketW, kJacketH);
    if (silksPattern != 0 && silksPattern <= 20)
        paletted(PartAt(88 + static_cast<int32_t>(silksPattern)), SilksPalette(silksColours[2]), 376, 159, kJacketW, kJacketH);
    if (silksSubPattern != 0 && silksSubPattern <= 19)
        paletted(PartAt(108 + static_cast<int32_t>(silksSubPattern)), SilksPalette(silksColours[3]), 376, 159, kJacketW,
                 kJacketH);

    opaque(147, 168, 520, kNamePlateW, kNamePlateH);
    opaque(ClassPlateEntry(), 216, 8, kClassPlateW, kClassPlateH);

    // The texts go to the main window and not through s, so s has to be a surface on that same
    // window, as Show sets it up. They come after the plates, which would otherwise cover them.
    Widget& main = g_MainWindow;
    DrawEdgedShadowText(main, 264, 537, GetJockeyFullName(jockey), kWinnerTextColour, kWinnerTextEdge);
    DrawEdgedShadowText(main, 488, 537, GetTrainerFullName(trainer), kWinnerTextColour, kWinnerTextEdge);
    DrawEdgedShadowText(main, 264, 561, GetRanchFullNameShort(GetHorseBirthRanch(horse)), kWinnerTextColour,
                        kWinnerTextEdge);
    DrawEdgedShadowText(main, 488, 561, GetOwnerName(owner), kWinnerTextColour, kWinnerTextEdge);
    const char* raceName = GetRaceName(raceIndex);
    const RaceNamePlace at = PlaceWinnerRaceName(raceName);
    if (at.font >= 0) SelectFont(at.font);
    DrawEdgedShadowText(main, at.x, at.y, raceName, kWinnerTextColour, kWinnerTextEdge);
    // Puts the default font back, so that the larger one does not carry over into later text.
    if (at.font >= 0) SelectDefaultFont();
    DrawHorseName(s);
}

// In Shift-JIS a second byte starts at 0x40, so 0x833F is no character and place 0 is free for the
// long vowel mark 0x815B. The katakana follow from 1: 0x8341 gives 2, and 0x8394 gives 85, the
// last glyph.
int32_t HorseNameGlyph(uint32_t code) {
    if (code == 0x815B) return 0;
    if (code >= 0x833F && code - 0x833F < static_cast<uint32_t>(kGlyphCount)) return static_cast<int32_t>(code - 0x833F);
    return -1;
}

int LayOutHorseName(const char* name, NameGlyphPlace* out, int capacity) {
    const int32_t length = static_cast<int32_t>(std::strlen(name));
    // A two-byte character is 48 pixels wide, hence 24 a byte. Nine characters, 18 bytes, start at
    // (800 - 432) / 2 = 184; a name wider than the screen starts at 0.
    int32_t x = std::max(0, 800 - 24 * length) / 2;
    int n = 0;
    for (int32_t k = 0; k + 1 < length && n < capacity; k += 2) {
        // The bytes go through uint8_t because char may be signed, and a lead byte such as 0x83
        // would otherwise spoil the code.
        const uint32_t code = static_cast<uint32_t>(static_cast<uint8_t>(name[k])) << 8 | static_cast<uint8_t>(name[k + 1]);
        const int32_t g = HorseNameGlyph(code);
        // A character without a glyph takes up no room, though its bytes were counted for the
        // centring.
        if (g < 0) continue;
        out[n++] = {g, x};
        x += kGlyphSide;
    }
    return n;
}

RaceNamePlace PlaceWinnerRaceName(const char* name) {
    const int32_t length = static_cast<int32_t>(std::strlen(name));
    // Font 9 is reckoned at 12 pixels a byte, so 24 bytes just fill the 288 pixels. Longer names
    // are reckoned at 8 pixels and get font -1, which tells Compose to leave the font alone: 30
    // bytes start at 256 + 48 / 2 = 280.
    if (length <= 24) return {256 + std::max(0, 288 - 12 * length) / 2, 16, 9};
    return {256 + std::max(0, 288 - 8 * length) / 2, 20, -1};
}

void WinnerPicture::DrawHorseName(Surface16& s) {
    const uint8_t* glyphs = PartAt(152);
    if (!glyphs) return;
    NameGlyphPlace places[32];
    const int n = LayOutHorseName(GetHorseName(horse, 0), places, 32);
    for (int k = 0; k < n; ++k)
        s.BlitKeyed16(places[k].x, 56, kGlyphSide, kGlyphSide, kGlyphSide,
                      WinnerPixels16(glyphs + places[k].glyph * kGlyphSide * kGlyphSide * 2));
}

void WinnerPicture::Show() {
    if (AllocParts() && LoadWinnerPictureParts()) {
        g_Display.HoldUpdates(0);
        ShowBaseWindow();
        Surface16 s;
        s.InitOnWidget(&g_MainWindow);
        Compose(s);
        PlayWave(35, 0, 0, 0);
        // The invalidation comes before the second HoldUpdates call and the wait after it, so the
        // finished picture is handed on before the click is waited for.
        if ((g_MainWindow.flags & 0x10) == 0) g_MainWindow.InvalidateRect(Rect{0, 0, 800, 600});
        g_Display.HoldUpdates(1);
        WaitForClick(g_MainWindowId);
    }
    // Runs after a failed allocation or load as well, and FreeParts copes with a block that was
    // not allocated.
    FreeParts();
}

void ShowWinnerPicture() {
    WinnerPicture picture;
    picture.InitFromRace();
    picture.Show();
}

// The paddock view: composition of the field's pictures into the one buffer, and the frame drawn
// from it.
#include "raceday/paddock_view.h"

#include <cstring>

#include "database/entities/jockey.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/archive.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "framework/widget.h"
#include "media/sound.h"
#include "race/course_scenery.h"
#include "race/odds_board.h"
#include "race/race_runner.h"
#include "race/race_view_palettes.h"
#include "race/runner_source.h"
#include "race/runner_sprites.h"
#include "race/sprite_strips.h"
#include "raceday/race_day_drawing.h"
#include "raceday/runner_checks.h"

// Builds the pictures of a whole field in one buffer and draws single frames from it. Prepare
// allocates the buffer and the image, and Compose fills the buffer: finished 16-bit walk strips
// per runner, the leading figures, and the scene at the front. Until the scene is read, the front
// of the buffer serves as scratch space for the archive's 8-bit sheets, so the order of reads
// matters. Draw then needs just a runner and a running frame number; it layers background, walk,
// figure, foreground and text in the image and copies that to the page. Between calls it keeps
// whether a form-0 walker is on its alternate frames.
static_assert(kPaddockWalkAt == kPaddockSceneBytes);
static_assert(kPaddockAltAt == kPaddockWalkAt + kMaxRunners * kPaddockFramesBytes);
static_assert(kPaddockForegroundAt == kPaddockBackgroundBytes);
static_assert(kPaddockFramesBytes == 2u * kWalkSheetBytes8);
static_assert(kPaddockClothAt == kPaddockLegSheetAt + kPaddockLegSheetBytes);

namespace {

// The figures follow the alternates in the order of forms one, two, four and zero; form 3 uses the
// figure of form 2. The assertion below ties their end to the buffer size, so a new picture needs
// both changed.
constexpr uint32_t kSmallFigureFormOne = kPaddockAltAt + kMaxRunners * kPaddockFramesBytes;   // 9,511,424
constexpr uint32_t kSmallFigureFormTwo = kSmallFigureFormOne + kSmallFigureBytes;
constexpr uint32_t kLargeFigureFormFour = kSmallFigureFormTwo + kSmallFigureBytes;
constexpr uint32_t kLargeFigureFormZero = kLargeFigureFormFour + kLargeFigureBytes;
static_assert(kLargeFigureFormZero + kLargeFigureBytes == kPaddockBufferBytes);

constexpr int kFigurePalette = kOverlayPalette;   // the gear palette: skin, clothes, leather
constexpr int kAltSet = 2;                        // a form-0 walker's alternates are set 2's walk
// Walk entries come in blocks of five coats per figure set, so set 2 begins 10 entries after the
// first.
constexpr int32_t kAltWalkEntry = kPaddockWalkEntry + 5 * kAltSet;
// Indexed by figure set, with the runner's index added. Sets 2 and 3 share their cloths, which
// lets Compose draw one cloth on both the walk and the alternates of a set-3 runner.
constexpr int32_t kFirstClothEntry[kPaddockFigureSets] = {56, 74, 92, 92};
constexpr int kPaddockSoundChannel = 4;
constexpr int kWaveWalkNoise = 85, kWaveSnort = 90, kWaveWhinny = 92;
constexpr uint32_t kNoWeightChangeFrom = kRacehorseNeverAwayFirst;
constexpr uint16_t kInfoWhite = 32767, kInfoShade = 1057;

// Shared by all views; Read calls it with the entry number before it looks at the archive.
std::function<void(int32_t)> g_PaddockReadHook;

uint16_t* Pixels16(uint8_t* at) { return reinterpret_cast<uint16_t*>(at); }

StripFrames FramesAt(uint8_t* at) {
    return StripFrames{at, static_cast<size_t>(kWalkFrames) * kSheetFrameWidth * kSheetFrameHeight, kSheetFrameWidth,
                       kSheetFrameHeight};
}

// What decides a runner's pictures, gathered once so that both passes of Compose judge by the same
// values.
struct Looks {
    int set;
    uint32_t coat;
    uint32_t order1, order2, order3, face;
    // Index 0 is bit 13, so Decorate subtracts 13 from its bit numbers.
    bool legs[4];   // bits 13-16
};

Looks LooksOf(uint32_t i) {
    const RaceRunner& r = g_RaceRunners[i];
    Looks l{};
    l.set = PaddockFigureSet(g_RaceDayForms[i]);
    l.coat = SpriteCoatGroup(r.GetCoatGroup());
    l.order1 = r.GetOrder1();
    l.order2 = r.GetOrder2();
    l.order3 = r.GetOrder3();
    l.face = r.GetFaceMarkGroup();
    for (uint32_t leg = 0; leg < 4; ++leg) l.legs[leg] = r.GetLegMark(leg) != 0;
    return l;
}

bool AnyLeg(const Looks& l) { return l.legs[0] || l.legs[1] || l.legs[2] || l.legs[3]; }

// The gear, marks in their order, onto all 12 frames with the records of one figure set.
void Decorate(uint8_t* buffer, const StripFrames& frames, const Looks& l, int set) {
    // The overlay pictures come from the scratch part of the buffer, so decorating has to happen
    // after the overlay sheets are read and before the scene replaces them.
    auto cells = [&](const PaddockRecord& r) {
        return Picture8{buffer + r.source, static_cast<size_t>(kWalkFrames) * r.w * r.h};
    };
    auto ramped = [&](int overlay, uint32_t order, int kind) {
        const PaddockRecord r = GetPaddockRecord(overlay, set);
        // An order of 0 means no gear and is never passed in here, so order - 1 counts from 0.
        DrawRampedStrip(frames, kWalkFrames, 0, r.x, r.y, r.w, r.h, cells(r), kind, static_cast<int>(order) - 1, 0);
    };
    auto paletted = [&](int overlay) {
        const PaddockRecord r = GetPaddockRecord(overlay, set);
        DrawPalettedStrip(frames, kWalkFrames, 0, r.x, r.y, r.w, r.h, cells(r), 0);
    };
    // Gear of order2 takes the place of the leg marks, as order1 below does with the face mark.
    // The order3 gear replaces nothing and is drawn last, over the others.
    if (l.order2 != 0) {
        ramped(kPaddockOrder2, l.order2, 10);
    } else {
        // The table fixes the drawing order 14, 13, 16, 15, which are legs 1, 0, 3 and 2 of the
        // array.
        static constexpr struct {
            int bit, overlay;
        } kLegs[] = {{14, kPaddockLeg14}, {13, kPaddockLeg13}, {16, kPaddockLeg16}, {15, kPaddockLeg15}};
        for (const auto& leg : kLegs)
            if (l.legs[leg.bit - 13]) paletted(leg.overlay);
    }
    if (l.order1 != 0)
        ramped(kPaddockOrder1, l.order1, 10);
    else if (l.face >= 1 && l.face <= 4)
        paletted(kPaddockFace1 + static_cast<int>(l.face) - 1);
    // Drawn with kind 11, where the other two gear overlays use 10.
    if (l.order3 != 0) ramped(kPaddockOrder3, l.order3, 11);
}

// A strip of 8-bit walk frames through a coat palette into 16-bit frames.
void ConvertWalk(uint8_t* to, const uint8_t* from, uint32_t coat) {
    // The frames lie one under another, so the whole strip converts as a single tall picture. The
    // surface writes straight into the buffer at the target, and top-down order keeps frame 0
    // first in memory.
    Surface16 s;
    s.Init(kSheetFrameWidth, kWalkFrames * kSheetFrameHeight, Surface16::kTopDown16, to);
    s.SetPalette(GetRaceViewPalette(kSideCoatPalette + static_cast<int>(coat)));
    s.Blit8(0, 0, kSheetFrameWidth, kWalkFrames * kSheetFrameHeight, kSheetFrameWidth, from);
}

}  // namespace

// Forms 0 to 4 give sets 3, 0, 1, 1 and 2, so forms 2 and 3 look alike. A form of 5 or more counts
// as form 0, as it does in Draw.
int PaddockFigureSet(uint32_t form) {
    static constexpr int kSets[5] = {3, 0, 1, 1, 2};
    return kSets[form < 5 ? form : 0];
}

void FormatPaddockWeightChange(char* out, size_t size, uint32_t horse, uint32_t todayKg) {
    // Emptied first, so a horse without an earlier weight gives an empty text; out needs room for
    // at least one character.
    out[0] = '\0';
    uint32_t then = 0;
    if (horse >= kNoWeightChangeFrom || !GetLastRaceBodyWeight(horse, &then)) return;
    if (then == todayKg)
        FormatString(out, size, "±0");
    else if (todayKg < then)
        FormatString(out, size, "-%d", static_cast<int32_t>(then - todayKg));
    else
        FormatString(out, size, "+%d", static_cast<int32_t>(todayKg - then));
}

void FormatPaddockOdds(char* out, size_t size, uint32_t tenths) {
    // The tenth is shown below 100.0 and cut off from there on: 999 gives "99.9" and 1234 gives
    // "123".
    if (tenths < 1000)
        FormatString(out, size, "%2d.%d", static_cast<int32_t>(tenths / 10), static_cast<int32_t>(tenths % 10));
    else
        FormatString(out, size, "%3d", static_cast<int32_t>(tenths / 10));
}

uint32_t PaddockView::WalkFrames(uint32_t runner) {
    // An index past the field arrays is held at the last place, so the offset stays inside the
    // buffer.
    return kPaddockWalkAt + kPaddockFramesBytes * (runner < kMaxRunners ? runner : kMaxRunners - 1);
}

uint32_t PaddockView::AltFrames(uint32_t runner) {
    return kPaddockAltAt + kPaddockFramesBytes * (runner < kMaxRunners ? runner : kMaxRunners - 1);
}

// Compose and Draw both find a figure through this function, so it is stored and fetched at the
// same offset.
uint32_t PaddockView::FigureFrames(uint32_t form) {
    switch (form) {
    case 1: return kSmallFigureFormOne;
    case 2:
    case 3: return kSmallFigureFormTwo;
    case 4: return kLargeFigureFormFour;
    default: return kLargeFigureFormZero;
    }
}

void PaddockView::SetEntryReadHook(std::function<void(int32_t)> hook) { g_PaddockReadHook = std::move(hook); }

void PaddockView::Prepare() {
    // Lets Prepare be called again for another field without losing the old buffer.
    Release();
    buffer_ = static_cast<uint8_t*>(g_WorkHeap.Alloc(kPaddockBufferBytes));
    image_.CreateRegion(kPaddockViewWidth, kPaddockViewHeight, 1);
    alternate_ = false;
    Compose();
}

// Can be called with nothing prepared, and leaves buffer_ null, which Compose and Draw test for.
void PaddockView::Release() {
    image_.FreeRegion();
    if (buffer_) g_WorkHeap.Free(buffer_);
    buffer_ = nullptr;
    composed_ = false;
}

void PaddockView::Compose() {
    if (!buffer_) return;
    Archive archive;
    if (!archive.Open(kSceneryArchive)) {
        // The buffer stays allocated but zeroed, so Draw still has defined pixels to work with;
        // composed_ tells the difference.
        std::memset(buffer_, 0, kPaddockBufferBytes);
        composed_ = false;
        return;
    }
    Compose(archive);
}

uint32_t PaddockView::Read(Archive& archive, int32_t entry, uint32_t at, uint32_t capacity, bool whole) {
    if (g_PaddockReadHook) g_PaddockReadHook(entry);
    // A place is cleared first, so that a short entry leaves no leftovers behind its bytes; an entry
    // larger than its place (or, for a picture read whole, of another size) counts as missing.
    std::memset(buffer_ + at, 0, capacity);
    const uint32_t size = archive.GetEntrySize(entry);
    // For example, with whole set an entry one byte short is refused, while without it the entry
    // is read and the rest of its place stays zero.
    if (size == 0 || size > capacity || (whole && size != capacity)) return 0;
    const uint32_t got = archive.ReadEntry(entry, buffer_ + at, capacity);
    // A failed read may have written part of its bytes, so the place is cleared again.
    if (got == 0) std::memset(buffer_ + at, 0, capacity);
    return got;
}

// Works in two passes over the field. The first puts plain walk strips in place, copying them
// between runners of the same set and coat; the second adds gear and cloth. Merging the passes
// would let a copy carry one runner's gear over to another.
void PaddockView::Compose(Archive& archive) {
    composed_ = false;
    if (!buffer_) return;
    std::memset(buffer_, 0, kPaddockBufferBytes);
    const uint32_t runners = GetFieldRunnerCount();
    bool figureRead[kPaddockFigureSets] = {};
    // The first runner whose strip of that set and coat was built, or -1 while there is none.
    int walkOwner[kPaddockFigureSets][kRunnerCoatGroups];
    int altOwner[kRunnerCoatGroups];
    for (auto& row : walkOwner)
        for (int& o : row) o = -1;
    for (int& o : altOwner) o = -1;
    bool needOrders = false, needFaces = false, needLegs = false;

    auto readFigure = [&](int set, uint32_t form) {
        if (figureRead[set]) return;
        // Set before the read, so a missing figure is asked for once and not again for each
        // runner. Figures go straight to their final place, not into the scratch.
        figureRead[set] = true;
        Read(archive, kPaddockFigureEntry + set, FigureFrames(form), set < 2 ? kSmallFigureBytes : kLargeFigureBytes,
             false);
    };
    // A walk strip read into the scratch and converted, or copied from the runner that has it.
    auto buildStrip = [&](int32_t entry, uint32_t coat, uint32_t to, int& owner, uint32_t ownerAt) {
        if (owner >= 0) {
            std::memcpy(buffer_ + to, buffer_ + ownerAt, kPaddockFramesBytes);
            return true;
        }
        // The sheet goes to offset 0, over the one converted before it. When it is missing the
        // runner's frames stay zero and the owner stays -1, so the next runner with these looks
        // tries the entry again.
        if (Read(archive, entry, 0, kWalkSheetBytes8, true) == 0) return false;
        ConvertWalk(buffer_ + to, buffer_, coat);
        return true;
    };

    for (uint32_t i = 0; i < runners; ++i) {
        const Looks l = LooksOf(i);
        // Turns a set back into a form that FigureFrames accepts; set 1 serves forms 2 and 3 and
        // is named by form 2.
        static constexpr uint32_t kFormOfSet[kPaddockFigureSets] = {1, 2, 4, 0};
        readFigure(l.set, kFormOfSet[l.set]);
        // A set-3 runner can change to its alternates, and Draw then shows the figure of form 4.
        if (l.set == 3) readFigure(kAltSet, 4);
        int& owner = walkOwner[l.set][l.coat];
        // Coat 3 of set 2, for example, is entry 3 + 10 after the first walk entry.
        const int32_t entry = kPaddockWalkEntry + static_cast<int32_t>(l.coat) + 5 * l.set;
        if (buildStrip(entry, l.coat, WalkFrames(i), owner, owner >= 0 ? WalkFrames(static_cast<uint32_t>(owner)) : 0) &&
            owner < 0)
            owner = static_cast<int>(i);
        if (l.set != 3) continue;
        // The alternates are set 2's walk of the coat: taken from a runner that has it.
        int& setTwo = walkOwner[kAltSet][l.coat];
        int& alt = altOwner[l.coat];
        if (setTwo >= 0) {
            std::memcpy(buffer_ + AltFrames(i), buffer_ + WalkFrames(static_cast<uint32_t>(setTwo)), kPaddockFramesBytes);
        } else if (buildStrip(kAltWalkEntry + static_cast<int32_t>(l.coat), l.coat, AltFrames(i), alt,
                              alt >= 0 ? AltFrames(static_cast<uint32_t>(alt)) : 0) &&
                   alt < 0) {
            alt = static_cast<int>(i);
        }
        // These tests follow the choices in Decorate: a face mark does not count where order1 gear
        // replaces it, nor leg marks where order2 does.
        if (l.order1 == 0 && l.face != 0) needFaces = true;
        if (l.order2 == 0 && AnyLeg(l)) needLegs = true;
        if (l.order1 != 0 || l.order2 != 0 || l.order3 != 0) needOrders = true;
    }

    // The walk sheets are converted by now, so offset 0 is free again. An earlier read would have
    // been overwritten by the next walk sheet.
    Read(archive, kWalkOverlayEntry, 0, kPaddockOverlayBytes, false);
    if (needOrders) Read(archive, kPaddockOrderSheetEntry, kPaddockOrderSheetAt, kPaddockOrderSheetBytes, false);
    if (needFaces) Read(archive, kPaddockFaceSheetEntry, kPaddockFaceSheetAt, kPaddockFaceSheetBytes, false);
    if (needLegs) Read(archive, kPaddockLegSheetEntry, kPaddockLegSheetAt, kPaddockLegSheetBytes, false);

    for (uint32_t i = 0; i < runners; ++i) {
        const Looks l = LooksOf(i);
        const StripFrames walk = FramesAt(buffer_ + WalkFrames(i));
        const StripFrames alt = FramesAt(buffer_ + AltFrames(i));
        Decorate(buffer_, walk, l, l.set);
        // The alternates are set 2's walk, so the gear needs the positions of set 2, not those of
        // the runner's own set.
        if (l.set == 3) Decorate(buffer_, alt, l, kAltSet);
        // Each runner's cloth replaces the one before in the same place, so it has to be drawn
        // before the loop goes on. It is drawn after the gear and so lies over it.
        const uint32_t got = Read(archive, kFirstClothEntry[l.set] + static_cast<int32_t>(i), kPaddockClothAt,
                                  kWalkClothBytes, false);
        const Picture8 cloth{buffer_ + kPaddockClothAt, got};
        DrawPalettedStrip(walk, kWalkFrames, 0, kClothXSet, kClothY, kClothWidth, kClothHeight, cloth, 1);
        if (l.set == 3) DrawPalettedStrip(alt, kWalkFrames, 0, kClothXSet, kClothY, kClothWidth, kClothHeight, cloth, 1);
    }

    // Must stay the last read: the scene starts at offset 0, where the overlays were until now.
    // composed_ means that the pass reached its end, not that each entry was found.
    Read(archive, kPaddockSceneEntry, 0, kPaddockSceneBytes, true);
    composed_ = true;
}

void PaddockView::Draw(Widget* page, uint32_t runner, uint32_t b, bool sounds) {
    DibImage& s = image_;
    if (!s.HasRegion()) return;
    // The clamped index is used from here on, for the strips, the form and the text alike.
    const uint32_t i = ClampRunnerIndex(runner);
    if (!buffer_) {
        s.FillRect(0, 0, kPaddockViewWidth, kPaddockViewHeight, 0);
    } else {
        // 1. The background scrolls on by 3 pixels a frame, wrapping after its width.
        const int32_t x = static_cast<int32_t>((3ull * b) % kPaddockBackgroundWidth);
        const uint16_t* background = Pixels16(buffer_);
        s.Blit16(x + 8, 8, kPaddockBackgroundWidth, kPaddockBackgroundHeight, kPaddockBackgroundWidth, background);
        // The second copy fills the strip on the left that the first has moved away from; at x = 0
        // the first covers the view alone.
        if (x > 0)
            s.Blit16(x - 1000, 8, kPaddockBackgroundWidth, kPaddockBackgroundHeight, kPaddockBackgroundWidth, background);
        // The background copies start and end without regard to the view's borders, so the 8-pixel
        // margins are blacked out after them.
        s.FillRect(0, 0, 8, kPaddockViewHeight, 0);
        s.FillRect(344, 0, 8, kPaddockViewHeight, 0);

        // 2. The walk; a form-0 walker may fret (its alternates) from the start of a later cycle.
        const uint32_t f = b % kWalkFrames;
        const uint32_t form = g_RaceDayForms[i] < 5 ? g_RaceDayForms[i] : 0;
        // The form as it looks in this frame: the runner's own, or 4 while a form-0 walker is on
        // its alternates.
        uint32_t e = form;
        uint32_t frames = WalkFrames(i);
        if (form == 0) {
            if (f == 0) {
                // Chosen on frame 0 of a cycle and held in alternate_ for the other frames, so the
                // strip does not change in mid-step. The chance is three in four at b = 12, 24 and
                // so on, and b = 0 always starts with the plain walk.
                const bool fret = RandomBelow(4) != 0;
                alternate_ = fret && b != 0;
            }
            if (alternate_) frames = AltFrames(i);
            e = alternate_ ? 4 : 0;
        }
        s.BlitKeyed16(120, 56, kSheetFrameWidth, kSheetFrameHeight, kSheetFrameWidth,
                      Pixels16(buffer_ + frames + f * kPaddockFrameBytes));

        // 3. Noises of the walk.
        if (sounds && !IsWavePlaying(kPaddockSoundChannel)) {
            if (e != 0 || alternate_) {
                if (b % 32 == 0 && RandomBelow(2) != 0) {
                    const int wave = RandomBelow(2) != 0 ? kWaveSnort : kWaveWhinny;
                    PlayWave(wave, 0, kPaddockSoundChannel, 0);
                }
            } else if (f == 3) {
                PlayWave(kWaveWalkNoise, 0, kPaddockSoundChannel, 0);
            }
        }

        // 4. The figure of the form.
        s.SetPalette(GetRaceViewPalette(kFigurePalette));
        // Goes by e, not form, so that a form-0 walker on its alternates gets the figure of form
        // 4. Forms 1 to 3 have the small figure, 0 and 4 the large one, and both step with the
        // walk frame f.
        if (e >= 1 && e <= 3) {
            const uint32_t frameBytes = kSmallFigureWidth * kSmallFigureHeight;
            s.BlitPaletted(136, 84, kSmallFigureWidth, kSmallFigureHeight, kSmallFigureWidth,
                           buffer_ + FigureFrames(e) + f * frameBytes);
        } else {
            const uint32_t frameBytes = kLargeFigureWidth * kLargeFigureHeight;
            s.BlitPaletted(132, 68, kLargeFigureWidth, kLargeFigureHeight, kLargeFigureWidth,
                           buffer_ + FigureFrames(e) + f * frameBytes);
        }
        // The image outlives this call, so the figure palette is not left set on it.
        s.SetPalette(nullptr);

        // 5. The foreground over everything.
        s.BlitKeyed16(0, 0, kPaddockViewWidth, kPaddockViewHeight, kPaddockViewWidth,
                      Pixels16(buffer_ + kPaddockForegroundAt));
        // Comes after the foreground, which would otherwise cover the text.
        DrawRunnerInfo(s, i);
    }
    // Without a page the frame is still finished in the image, just not shown.
    if (page) {
        Surface16 target;
        target.InitOnWidget(page);
        s.DrawTo(target, kPaddockViewX, kPaddockViewY, kPaddockViewWidth, kPaddockViewHeight, 0);
        page->InvalidateRect(Rect{kPaddockViewX, kPaddockViewY, kPaddockViewWidth, kPaddockViewHeight});
    }
}

void PaddockView::DrawRunnerInfo(Surface16& surface, uint32_t runner) {
    const uint32_t i = ClampRunnerIndex(runner);
    const RaceRunner& r = g_RaceRunners[i];
    const uint32_t h = g_MainRunnerSource.GetHorseId(i);
    char line[160];
    // The bracket colour fills a square behind the start of the first line, so it has to be drawn
    // before the text.
    surface.FillRect(56, 168, 16, 16, GetBracketColour(g_Brackets[i]));
    FormatString(line, "%y %s", static_cast<int32_t>(i + 1), GetHorseMarkedName(h, 0));
    TextPainter::DrawShadowed(surface, 56, 168, line, kInfoWhite, kInfoShade);

    const uint32_t kg = r.GetBodyWeight();
    char change[16];
    FormatPaddockWeightChange(change, sizeof change, h, kg);
    // The change is padded to three letters, so an empty one leaves the rest of the line in its
    // place.
    FormatString(line, "%3dKg %-3s %s%y %2d %s", static_cast<int32_t>(kg), change, GetHorseSexName(h),
                 static_cast<int32_t>(GetHorseAge(h)), static_cast<int32_t>(g_CarriedWeights[i]),
                 GetJockeyFullName(g_RunnerJockeys[i]));
    TextPainter::DrawShadowed(surface, 56, 192, line, kInfoWhite, kInfoShade);

    char odds[16];
    FormatPaddockOdds(odds, sizeof odds, g_OddsBoard.WinOdds(i));
    // The stored rank counts from 0: the favourite has 0 and is shown as 1.
    FormatString(line, "単勝 %s (%y番人気)", odds, static_cast<int32_t>(g_PopularityRanks[i] + 1));
    TextPainter::DrawShadowed(surface, 56, 216, line, kInfoWhite, kInfoShade);
}

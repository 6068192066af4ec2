// The course scenery pictures of a shown race: the backdrops and the course map panel (step 1),
// the path strip's scenery (the tail of step 2) and the corner view (step 3), read from the
// scenery archives into the race view's areas and composed there.
#include <cstring>

#include "database/storage/fatal.h"
#include "database/entities/racecourse.h"
#include "framework/archive.h"
#include "framework/surface.h"
#include "race/corner_path.h"
#include "race/race_conditions.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"
#include "race/scenery_loader.h"

namespace {

// The build steps call this between groups of reads and return false as soon as it answers true,
// so a stop takes effect between pictures and not inside a read.
bool Stopped(const char* routine) { return g_LoaderThread.PollStop(routine, -1); }

// A 16-bit surface over w x h pixels of a place; no buffer when the place is too small.
void InitPicture(Surface16& s, const SceneryPlace& place, int32_t w, int32_t h, uint32_t offset = 0) {
    // The 2ull makes the whole sum 64-bit, so a large size cannot wrap round and pass the test
    // against place.size. Callers ask Is16Bit() before they draw.
    const uint64_t need = offset + 2ull * static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    s.Init(w, h, Surface16::kTopDown16, place.at && need <= place.size ? place.at + offset : nullptr);
}

// The offset counts bytes, not pixels, since it is added before the cast. A null place is not
// caught here; callers test it first.
const uint16_t* Pixels16(const SceneryPlace& place, uint32_t offset = 0) {
    return reinterpret_cast<const uint16_t*>(place.at + offset);
}

// The palette of an "8-bit + palette" picture of w x h pixels.
const uint16_t* OwnPalette(const SceneryPlace& place, int32_t w, int32_t h, uint32_t offset = 0) {
    // One byte per pixel, so w * h is also the byte distance to the colours: 1200 x 40 for the
    // corner band puts them 48000 bytes in.
    return reinterpret_cast<const uint16_t*>(place.at + offset + static_cast<uint32_t>(w * h));
}

// A file the scenery cannot do without that will not open: the loader gives up (the main thread
// reports it), anywhere else the program ends here.
void ExtraArchiveMissing() {
    // On the loader thread the failure is only recorded. ReadSceneryPart then returns false, and
    // the build steps tell this case from a merely missing picture by HasFileFailure().
    if (IsInLoaderBody())
        g_LoaderThread.RecordFileFailure(kExtraSceneryArchive);
    else
        FatalFileOpen(kExtraSceneryArchive);
}

}  // namespace

// ReadSceneryPart takes this snapshot anew for each part, so the race globals and the view's
// choices must not change during a build, or the parts would belong to different races.
SceneryRace RaceView::CurrentSceneryRace() const {
    SceneryRace race;
    race.course = g_RaceCourse;
    race.surface = g_RaceSurface;
    race.going = g_RaceGoing;
    race.raceFlags = g_RaceFlags;
    race.direction = flags.Has(kViewDirection);
    race.caller = callerChoice;
    race.announcer = announcer;
    return race;
}

// Turns a region's planned offset into an address in whichever area holds it. Callers must expect
// an empty place.
SceneryPlace RaceView::GetSceneryRegion(int region) const {
    const SceneryRegionPlan plan = GetSceneryRegionPlan(region);
    uint8_t* base = plan.area == kPoolArea ? poolArea : sceneryBuffer;
    const uint64_t bytes = plan.area == kPoolArea ? poolAreaBytes : sceneryBufferBytes;
    // Size 0 is how the plan answers an id outside the table. The end is summed in 64 bits, so
    // offset plus size cannot wrap and seem to fit.
    if (!base || plan.size == 0 || static_cast<uint64_t>(plan.offset) + plan.size > bytes) return SceneryPlace{};
    return SceneryPlace{base + plan.offset, plan.size};
}

SceneryPlace RaceView::GetPartPlace(int part) const {
    const SceneryPartPlan plan = GetSceneryPartPlan(part);
    SceneryPlace place;
    if (plan.place == kDecodeSpaceBackdrops) {
        // This decode space is the memory of the finished corner view, so whatever steps 1 and 2
        // decode here must be composed before step 3 draws that view.
        place = GetSceneryRegion(kRegionCornerView);
    } else if (plan.place == kDecodeSpaceCorner) {
        // The three corner extras lie one after the other.
        const SceneryPlace first = GetSceneryRegion(kRegionCornerExtra1);
        const SceneryPlace last = GetSceneryRegion(kRegionCornerExtra3);
        // The size runs from the start of the first extra to the end of the third, so it takes in
        // the second and any gap. This relies on the regions keeping their order within one area.
        if (first.at && last.at) place = SceneryPlace{first.at, static_cast<uint32_t>(last.at + last.size - first.at)};
    } else {
        place = GetSceneryRegion(plan.place);
    }
    // The result carries the part's capacity, not what is left of the region, so a read bounded by
    // it stays out of the neighbouring parts.
    if (!place.at || static_cast<uint64_t>(plan.offset) + plan.capacity > place.size) return SceneryPlace{};
    return SceneryPlace{place.at + plan.offset, plan.capacity};
}

// Reads one part into its place and returns true only for a complete picture. After a failure the
// place still exists but holds zeros, so code that tests only the place's address goes on to
// compose those zeros.
bool RaceView::ReadSceneryPart(Archive& archive, int part) {
    const SceneryPlace place = GetPartPlace(part);
    if (!place.at) return false;
    const SceneryEntry entry = GetSceneryEntry(CurrentSceneryRace(), part);
    uint32_t got = 0;
    if (entry.read && entry.file == 0) {
        got = archive.ReadEntry(entry.entry, place.at, place.size);
    } else if (entry.read) {
        Archive extra;
        if (!extra.Open(kExtraSceneryArchive)) {
            std::memset(place.at, 0, place.size);
            ExtraArchiveMissing();
            return false;
        }
        got = extra.ReadEntry(entry.entry, place.at, place.size);
    }
    // Whatever a short or failed read left there is not a picture.
    if (got == 0 || got < GetSceneryPartPlan(part).need) {
        std::memset(place.at, 0, place.size);
        return false;
    }
    return true;
}

// ---- Step 1: backdrops ------------------------------------------------------------------------------

bool RaceView::BuildBackdrops(Archive& archive) {
    if (Stopped("backdrops")) return false;
    const SceneryRace race = CurrentSceneryRace();
    const int set = SelectScenerySet(race.course, race.surface, race.raceFlags);
    const uint16_t col5 = GetScenerySetEntry(set, 5), col7 = GetScenerySetEntry(set, 7);
    const uint16_t col8 = GetScenerySetEntry(set, 8);

    // The results of these reads are ignored on purpose of the flow: a missing picture leaves its
    // place cleared and the step carries on.
    ReadSceneryPart(archive, kPartGate);
    ReadSceneryPart(archive, kPartGround);
    ReadSceneryPart(archive, kPartBandA);
    ReadSceneryPart(archive, kPartSkyTile);
    ReadSceneryPart(archive, kPartNearGround0);
    // The choice hangs on the entry number in column 8, not on the set or the picture read.
    // Nothing in this step clears the flag, so it must be clear beforehand for other sets.
    if (col8 == 218 || col8 == 221) flags.Set(kViewExtraRail);
    ReadSceneryPart(archive, kPartRailTile);
    ReadSceneryPart(archive, kPartNearGround1);
    if (col7 == 238 || col7 == 241) flags.Set(kViewLowRail);
    ReadSceneryPart(archive, kPartBandB);

    const uint16_t* scenery = GetRaceViewPalette(kSceneryPalette);
    const SceneryPlace sky = GetPartPlace(kPartSkyTile), rail = GetPartPlace(kPartRailTile);
    const SceneryPlace bandA = GetSceneryRegion(kRegionBandA), bandB = GetSceneryRegion(kRegionBandB);
    Surface16 far;
    InitPicture(far, GetSceneryRegion(kRegionFarStrip), kFarStripWidth, kFarStripHeight);
    if (far.Is16Bit() && sky.at && bandA.at) {
        // Four tiles, at x 0, 200, 400 and 600, fill the 800 pixels. The band then goes over them
        // in rows 13 to 47, ending exactly at the strip's lower edge.
        for (int32_t x = 0; x < kFarStripWidth; x += kSkyTileWidth)
            far.Blit16(x, 0, kSkyTileWidth, kSkyTileHeight, kSkyTileWidth, Pixels16(sky));
        far.SetPalette(scenery);
        far.BlitPaletted(0, kBandOnFarStripY, kBandWidth, kBandHeight, kBandWidth, bandA.at);
    }
    Surface16 railStrip;
    InitPicture(railStrip, GetSceneryRegion(kRegionRailStrip), kRailStripWidth, kRailStripHeight);
    if (railStrip.Is16Bit() && rail.at && bandB.at) {
        for (int32_t x = 0; x < kRailStripWidth; x += kRailTileWidth)
            railStrip.Blit16(x, 0, kRailTileWidth, kRailTileHeight, kRailTileWidth, Pixels16(rail));
        // Band B is read for each set but laid over the rails, in rows 20 to 54, only for these
        // two column 5 entries; otherwise the strip shows the bare tiles.
        if (col5 == 228 || col5 == 231) {
            railStrip.SetPalette(scenery);
            railStrip.BlitPaletted(0, kBandOnRailStripY, kBandWidth, kBandHeight, kBandWidth, bandB.at);
        }
    }

    // The course map panel: the map over the black bar with the racecourse's name.
    if (!ReadSceneryPart(archive, kPartCourseMap) && g_LoaderThread.HasFileFailure()) return false;
    const SceneryPlace map = GetPartPlace(kPartCourseMap);
    Surface16 panel;
    InitPicture(panel, GetSceneryRegion(kRegionCourseMapPanel), kCourseMapWidth, kCourseMapPanelHeight);
    if (panel.Is16Bit() && map.at) {
        panel.SetPalette(OwnPalette(map, kCourseMapWidth, kCourseMapHeight));
        panel.Blit8(0, 0, kCourseMapWidth, kCourseMapHeight, kCourseMapWidth, map.at);
        panel.SetPalette(nullptr);
        panel.FillRect(0, kCourseMapHeight, kCourseMapWidth, kCourseMapPanelHeight - kCourseMapHeight, 0);
        char name[64] = {};
        const char* track = GetTrackName(race.course);
        // The array starts zeroed and at most 40 of its 64 bytes are copied, so a name cut off
        // here still ends in a null. The strncat limit then leaves room for its own terminator.
        std::strncpy(name, track ? track : "", 40);
        if (conditions && conditions->IsCentralRace()) std::strncat(name, "競馬場", sizeof name - std::strlen(name) - 1);
        const int32_t bytes = static_cast<int32_t>(std::strlen(name));
        panel.textMode = 4;
        panel.foreground = 0x7FFF;
        panel.background = 0;
        // Centres the text at 8 pixels a byte: 10 bytes give (232 - 80) / 2 = 76. From 30 bytes
        // on, x is negative.
        TextPainter::DrawStringAt(panel, (kCourseMapWidth - 8 * bytes) / 2, kCourseMapHeight + 4, name);
    }

    ReadSceneryPart(archive, kPartCaption1);
    if (!ReadSceneryPart(archive, kPartCaption2)) {
        // Without an announcer nothing is read; the region holds no picture of an earlier race.
        const SceneryPlace second = GetSceneryRegion(kRegionCaption2);
        // This clears the whole region, while a failed read clears only the part's own capacity.
        if (second.at) std::memset(second.at, 0, second.size);
    }
    ReadSceneryPart(archive, kPartSmallSprites);
    return !Stopped("backdrops");
}

// ---- Step 2: the path strip's scenery ----------------------------------------------------------------

bool RaceView::BuildInsetAndStraightSprites(Archive& archive) {
    // The runners come first, and if that half returns false the path strip's scenery is not
    // started.
    return BuildInsetAndStraightRunners(archive) && BuildPathStripScenery(archive);
}

bool RaceView::BuildPathStripScenery(Archive& archive) {
    if (Stopped("path strip")) return false;
    ReadSceneryPart(archive, kPartStripTops);
    ReadSceneryPart(archive, kPartStripOverlay);
    ReadSceneryPart(archive, kPartGroundBand);
    ReadSceneryPart(archive, kPartBaseBand);
    const SceneryPlace tops = GetPartPlace(kPartStripTops), overlay = GetPartPlace(kPartStripOverlay);
    const SceneryPlace ground = GetPartPlace(kPartGroundBand), base = GetPartPlace(kPartBaseBand);
    const SceneryPlace pictures = GetSceneryRegion(kRegionPathPictures);
    // 2 x 500 x 72 = 72000 bytes, so picture k starts at 72000 k; its top starts at 40000 k in the
    // sheet of tops.
    const uint32_t pictureBytes = 2u * kPathWidth * kPathHeight;
    if (tops.at && overlay.at && ground.at && base.at) {
        for (int k = 0; k < kPathPictures; ++k) {
            Surface16 path;
            InitPicture(path, pictures, kPathWidth, kPathHeight, k * pictureBytes);
            // The offsets only grow, so once one picture does not fit the region, no later one
            // can.
            if (!path.Is16Bit()) break;
            path.Blit16(0, 0, kPathWidth, kStripTopHeight, kPathWidth,
                        Pixels16(tops, static_cast<uint32_t>(k) * 2u * kPathWidth * kStripTopHeight));
            path.SetPalette(GetRaceViewPalette(kStripPalette));
            // The overlay covers rows 28 to 41 and the ground band starts at row 40, so the
            // overlay has to be drawn first for the ground to lie on top in rows 40 and 41.
            path.BlitPaletted(0, kStripOverlayY, kPathWidth, kStripOverlayHeight, kPathWidth, overlay.at);
            path.Blit16(0, kStripTopHeight, kPathWidth, kGroundBandHeight, kPathWidth, Pixels16(ground));
            // Rows 64 to 71, which complete the 72. Ground and base are the same in each picture;
            // only the top changes with k.
            path.Blit16(0, kStripTopHeight + kGroundBandHeight, kPathWidth, kBaseBandHeight, kPathWidth, Pixels16(base));
        }
    }
    if (Stopped("path strip")) return false;
    ReadSceneryPart(archive, kPartStandBand);
    ReadSceneryPart(archive, kPartModeOneExtras);
    if (Stopped("path strip")) return false;
    if (!ReadSceneryPart(archive, kPartCourseLayout) && g_LoaderThread.HasFileFailure()) return false;
    if (Stopped("path strip")) return false;
    ReadSceneryPart(archive, kPartFinishPosts);
    return !Stopped("path strip");
}

// ---- Step 3: the corner ------------------------------------------------------------------------------

bool RaceView::BuildCornerScenery(Archive& archive) {
    // The corner sheets must succeed before any of the view is touched.
    if (!BuildCornerSheets(archive) || Stopped("corner")) return false;
    const bool direction = flags.Has(kViewDirection);
    Surface16 view;
    InitPicture(view, GetSceneryRegion(kRegionCornerView), kCornerViewWidth, kCornerViewHeight);

    ReadSceneryPart(archive, kPartCornerBase);
    const SceneryPlace base = GetPartPlace(kPartCornerBase);
    if (view.Is16Bit()) {
        // The whole picture is cleared, not only the sky's rows: the decode space of the earlier
        // steps lay here, and a missing piece must not show it.
        view.FillRect(0, 0, kCornerViewWidth, kCornerViewHeight, 0);
        if (base.at)
            view.Blit16(direction ? kCornerViewWidth - kCornerBaseWidth : 0, kCornerBaseY, kCornerBaseWidth,
                        kCornerBaseHeight, kCornerBaseWidth, Pixels16(base));
    }
    if (Stopped("corner")) return false;

    ReadSceneryPart(archive, kPartCornerFrame);
    const SceneryPlace frame = GetPartPlace(kPartCornerFrame);
    if (view.Is16Bit() && frame.at) {
        // The far strip covers rows 168 to 247 and so ends where the base begins. The side piece
        // follows it in the same entry, 2 x 992 x 80 = 158720 bytes in.
        view.BlitKeyed16(direction ? kCornerViewWidth - kCornerFarWidth : 0, kCornerFarY, kCornerFarWidth,
                         kCornerFarHeight, kCornerFarWidth, Pixels16(frame));
        view.BlitKeyed16(direction ? 0 : kCornerViewWidth - kCornerSideWidth, kCornerFarY, kCornerSideWidth,
                         kCornerSideHeight, kCornerSideWidth, Pixels16(frame, 2u * kCornerFarWidth * kCornerFarHeight));
    }
    if (Stopped("corner")) return false;

    ReadSceneryPart(archive, kPartCornerSky);
    const SceneryPlace sky = GetPartPlace(kPartCornerSky);
    if (view.Is16Bit() && sky.at)
        view.BlitKeyed16(0, 0, kCornerSkyWidth, kCornerSkyHeight, kCornerSkyWidth, Pixels16(sky));
    // The read's result is tested here, not the place, because a set without a band leaves a
    // cleared place that would otherwise be drawn. The band covers rows 160 to 199, over the sky's
    // lower rows and the top of the far strip, so it comes after both.
    if (ReadSceneryPart(archive, kPartCornerBand) && view.Is16Bit()) {
        const SceneryPlace band = GetPartPlace(kPartCornerBand);
        view.SetPalette(OwnPalette(band, kCornerBandWidth, kCornerBandHeight));
        view.BlitPaletted(0, kCornerBandY, kCornerBandWidth, kCornerBandHeight, kCornerBandWidth, band.at);
        view.SetPalette(nullptr);
    }
    if (Stopped("corner")) return false;

    // These pieces are only loaded here; they are not drawn into the view.
    ReadSceneryPart(archive, kPartCornerPart1);
    ReadSceneryPart(archive, kPartCornerPart2);
    ReadSceneryPart(archive, kPartCornerPart3);
    if (Stopped("corner")) return false;

    // The extras last: the first of them overwrites the decode space.
    ReadSceneryPart(archive, kPartCornerExtra2);
    ReadSceneryPart(archive, kPartCornerExtra3);
    ReadSceneryPart(archive, kPartCornerExtra1);
    return !Stopped("corner");
}

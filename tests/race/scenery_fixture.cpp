// Scenery files and areas for the loader tests.
#include "tests/race/scenery_fixture.h"

#include <algorithm>

#include "race/race_conditions.h"
#include "race/race_view.h"
#include "tools/archive_writer.h"

namespace race_test {

// Builds the input of the scenery loader tests: two race descriptions, archives sized from the
// parts those races read, and memory for the loader to fill. A test writes the archives, copies a
// race into the globals and keeps a LentAreas alive while loading. The digest of both areas then
// shows whether two loads gave the same bytes.
SceneryRace FixtureRace() {
    SceneryRace race;
    race.course = 0;
    race.surface = 0;
    race.going = 1;
    race.raceFlags = 0;
    race.direction = false;
    race.caller = 0;
    race.announcer = 1;
    return race;
}

SceneryRace FixtureRaceSet0() {
    SceneryRace race;
    race.course = 4;
    race.going = 0;
    race.raceFlags = 0x0002;
    race.direction = true;
    race.announcer = 3;
    return race;
}

void SetUpSceneryRace(const SceneryRace& race) {
    g_RaceCourse = static_cast<uint8_t>(race.course);
    g_RaceSurface = static_cast<uint8_t>(race.surface);
    g_RaceGoing = static_cast<uint8_t>(race.going);
    g_RaceFlags = race.raceFlags;
    // Reset also drops the ready flags of an earlier load, so a second load in one test has to set
    // them itself.
    g_RaceView.flags.Reset(race.direction ? kViewDirection : 0);
    g_RaceView.callerChoice = race.caller;
    g_RaceView.announcer = race.announcer;
}

void WriteSceneryFiles(const std::string& folder, const std::map<int32_t, uint32_t>& sizes) {
    std::map<int32_t, uint32_t> scenery, extra;
    for (const SceneryRace& race : {FixtureRace(), FixtureRaceSet0()})
        for (int part = 0; part < kSceneryPartCount; ++part) {
            const SceneryEntry e = GetSceneryEntry(race, part);
            if (!e.read) continue;
            const uint32_t need = GetSceneryPartPlan(part).need;
            (e.file == 0 ? scenery : extra)[e.entry] = need ? need : 1024;
        }
    // Applied last, so a given size replaces the planned one; this reaches the main scenery
    // archive only.
    for (const auto& [entry, size] : sizes) scenery[entry] = size;
    auto write = [&](const std::map<int32_t, uint32_t>& entries, int32_t count, const char* name) {
        archive_tool::ArchiveWriter writer;
        // Entries nobody reads are still added, empty, so that each entry's position equals its
        // number.
        for (int32_t e = 0; e < count; ++e) {
            const auto found = entries.find(e);
            std::vector<uint8_t> bytes(found == entries.end() ? 0 : found->second);
            // The k * 7 part repeats every 256 bytes, so k >> 9 sets later blocks apart: in entry
            // 2, byte 0 is 6 and byte 512 is 7.
            for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(e * 131 + k * 7 + (k >> 9));
            writer.AddEntry(std::move(bytes), archive_tool::Storage::Plain);
        }
        writer.WriteFile(folder + "/" + name);
    };
    write(scenery, kSceneryArchiveEntries, kSceneryArchive);
    write(extra, 17, kExtraSceneryArchive);
}

LentAreas::LentAreas() : pool(kPoolAreaBytes, 0), scenery(kSceneryBufferBytes, 0) {
    // The view keeps raw pointers, so the vectors must not be resized while lent.
    g_RaceView.poolArea = pool.data();
    g_RaceView.poolAreaBytes = static_cast<uint32_t>(pool.size());
    g_RaceView.sceneryBuffer = scenery.data();
    g_RaceView.sceneryBufferBytes = static_cast<uint32_t>(scenery.size());
}

LentAreas::~LentAreas() {
    // Withdrawn before the vectors are freed, which happens after this body.
    g_RaceView.poolArea = nullptr;
    g_RaceView.poolAreaBytes = 0;
    g_RaceView.sceneryBuffer = nullptr;
    g_RaceView.sceneryBufferBytes = 0;
}

uint64_t LentAreas::Digest() const {
    // FNV-1a over the pool, then the scenery buffer; the product wraps at 64 bits.
    uint64_t h = 14695981039346656037ull;
    for (const std::vector<uint8_t>* area : {&pool, &scenery})
        for (uint8_t b : *area) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace race_test

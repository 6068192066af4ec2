// The generated world of the sample data set: every horse, person, ranch and sire line of the two
// databases, made from the text sources in data/world with a fixed seed and written through the
// game's own table accessors, and the custom glyph file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tools {

// A name part or a whole name with its reading (Shift-JIS).
struct WorldText {
    std::string text;
    std::string reading;
};

// A person the game knows by number (Shift-JIS texts).
struct WorldPerson {
    std::string family;
    std::string given;
    std::string reading;
    uint32_t female = 0;
    uint32_t picture = 0;
};

// One founder's line: the chart sheets its families are drawn on, and a name in place of the
// founder's (empty: the founder's name).
struct WorldRootLine {
    std::vector<uint32_t> sheets;
    std::string name;
};

// A hand-drawn 16 x 16 glyph: 16 rows of 16 characters, '#' ink.
struct WorldGlyph {
    uint32_t code = 0;
    std::vector<std::string> rows;
};

struct WorldSources {
    uint32_t seed = 0;
    std::map<std::string, std::vector<int32_t>> values;   // world.txt, key -> numbers
    std::vector<WorldText> familyFirst, familySecond, maleGiven, femaleGiven;
    std::vector<std::string> foreignFirst, foreignMiddle, foreignLast, foreignGivenFirst, foreignGivenLast;
    std::vector<WorldPerson> specialPersons, secretaries;
    WorldPerson holdingOwner;
    std::vector<WorldText> domesticRanches, studStations, overseasRanches;
    WorldText importPool;   // the name of ranch 48, where the import pool stands
    std::vector<std::string> aliases;
    std::vector<WorldRootLine> rootLines;
    std::vector<WorldGlyph> glyphs;

    // A number of world.txt; `fallback` when the key is missing.
    int32_t Value(const std::string& key, int32_t fallback) const;
};

// Reads the sources of data/world (world.txt, people.txt, places.txt, sire_lines.txt, glyphs.txt).
bool ReadWorldSources(const std::string& folder, WorldSources& out, std::string& error);

// What the generator made, for the tests and the builder's log.
struct WorldCounts {
    uint32_t abilities = 0, racehorses = 0, lightRacehorses = 0, youngHorses = 0;
    uint32_t stallions = 0, broodmares = 0, registry = 0, profiles = 0, sireLines = 0, treeCells = 0;
};

// Fills every table of the horse and people databases from the sources. The name dictionary must be
// loaded; with `withRaces` the installed race master data gives the horses' careers their graded
// races and the racehorses their first races, planned by the season's own planners. Resets the game
// state to a new game's (the class rules read its date).
bool GenerateWorld(const WorldSources& sources, bool withRaces, WorldCounts& counts, std::string& error);

// The game generator's seed before the save block of database file `file` (0 horse, 1 people,
// 2 created names) is encoded, so that the files come out the same on every build.
uint32_t WorldFileSeed(const WorldSources& sources, uint32_t file);

// The 2,144 bytes of RZQDATAG.RZQ.
bool BuildCustomGlyphFile(const WorldSources& sources, std::vector<uint8_t>& out, std::string& error);

// A step the writer runs on the generated tables before it writes them, with the output folder
// (the game's files while it runs) and a seed of the world's own; false with the reason in `error`
// stops the writing. The data builder chooses the stallions' comments there.
using WorldFinishStep = bool (*)(const std::string& folder, uint32_t seed, std::string& error);

// Writes RZQDATA1.RZQ, RZQDATA2.RZQ, RZQQV1.RZQ, RZQQV2.RZQ, RZQQV3.RZQ and RZQDATAG.RZQ into
// `folder` from the sources under `sourceFolder` (data/). The name dictionary RZQDATA3.RZQ is read
// from `folder` and written there first when it is missing; RZQDATA5.RZQ is used when present.
bool WriteWorldFiles(const std::string& folder, const std::string& sourceFolder, std::string& error,
                     WorldFinishStep finish = nullptr);

}  // namespace tools

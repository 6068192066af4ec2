// The generated world of the sample data set, read back through the game's own loaders: the same
// sources give the same bytes, every stored value passes its table's setter, the racehorses stand
// at a season's start with their first races, the tables refer to each other soundly, names are
// unique, the custom glyphs have their size, and the built data set loads and saves back byte for
// byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/storage/kana_code.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "gamekit/draw_helpers.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/font.h"
#include "framework/numbers.h"
#include "season/broodmares_year_end.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tests/support/world_checks.h"
#include "tests/tools/world_loader.h"
#include "tools/name_dictionary_writer.h"
#include "tools/portrait_looks.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace {

namespace fs = std::filesystem;
using namespace world_loader;

// Reads the sample world back through the game's loaders and checks its stored values, ranges,
// references, names and file bytes. AllRules describes each table as an id range, a test for used
// slots, the raw record and a list of getter and setter pairs; one test walks that list, empties
// each used record and fills it again. The WorldFiles fixture loads the global tables before each
// parameterised test, from the generated folder or the built one, and releases them afterwards, so
// changes to the tables do not carry over. The plain tests work on files and folders, and load
// tables themselves where they need them.
const char* const kWorldFiles[] = {"RZQDATA1.RZQ", "RZQDATA2.RZQ", "RZQQV1.RZQ", "RZQQV2.RZQ", "RZQQV3.RZQ", "RZQDATAG.RZQ"};

std::vector<uint8_t> ReadFile(const fs::path& path) { return test_support::ReadFileBytes(path.string()); }

// The sources are parsed on the first call and shared from then on. Several expected counts are
// taken from them, so a changed number in the sources moves the world and the expectation
// together. A parse error is reported in the test that happens to call this first; later callers
// get the same object without a new report.
const tools::WorldSources& WorldSources() {
    static const tools::WorldSources sources = [] {
        tools::WorldSources s;
        std::string error;
        EXPECT_TRUE(tools::ReadWorldSources(Sources() + "/world", s, error)) << error;
        return s;
    }();
    return sources;
}

// ---- Every stored value passes its setter ----------------------------------------------------------------

// A field as text: numbers in decimal, texts as they are.
struct FieldRule {
    // The name is a label for failure messages. It need not match the accessor's name.
    std::string name;
    // The id is in the numbering of the TableRules entry that holds the rule: a slot id for most
    // tables, a packed cell index for the sire tree, a row for the owner parameters.
    std::function<std::string(uint32_t)> get;
    std::function<void(uint32_t, const std::string&)> set;
};

// Numbers travel as decimal text so that numeric and text fields fit one rule type: 37 is kept as
// "37" and parsed back to 37. A getter with a signed result is converted to unsigned first, so -1
// is kept as "4294967295" and reaches the setter as the same 32 bits. A result that a setter
// returns is dropped, so a refusal shows up only in the record itself.
FieldRule Num(const std::string& name, std::function<uint32_t(uint32_t)> get, std::function<void(uint32_t, uint32_t)> set) {
    return {name, [get](uint32_t id) { return std::to_string(get(id)); },
            [set](uint32_t id, const std::string& v) { set(id, static_cast<uint32_t>(std::stoul(v))); }};
}

// The text is copied into a std::string, so it survives the clearing of the record even if the
// getter's pointer leads into it. The copy ends at the first zero byte. Stored bytes behind that
// terminator are therefore not carried over, and they show as a difference if the setter does not
// produce them again.
FieldRule Text(const std::string& name, std::function<const char*(uint32_t)> get, std::function<void(uint32_t, const char*)> set) {
    return {name, [get](uint32_t id) { return std::string(get(id)); },
            [set](uint32_t id, const std::string& v) { set(id, v.c_str()); }};
}

// A numbered field of `count` elements.
void AddIndexed(std::vector<FieldRule>& rules, const std::string& name, uint32_t count,
                std::function<uint32_t(uint32_t, uint32_t)> get, std::function<void(uint32_t, uint32_t, uint32_t)> set) {
    // The index becomes part of the label and is captured by value, so each rule keeps its own.
    // "Leg" with a count of 4 gives Leg0, Leg1, Leg2 and Leg3, whose getters call get(id, 0) to
    // get(id, 3). A field whose numbering starts at 1 is passed with a count one higher and has to
    // handle index 0 itself.
    for (uint32_t i = 0; i < count; ++i) {
        rules.push_back(Num(name + std::to_string(i), [get, i](uint32_t id) { return get(id, i); },
                            [set, i](uint32_t id, uint32_t v) { set(id, i, v); }));
    }
}

// A kana-coded field given back as Shift-JIS.
std::string Decoded(const char* code) {
    // Needed where a getter returns the stored code but the matching setter takes plain text, as
    // with the reading of the special persons. Without decoding, the value read could not be given
    // back to the setter.
    char text[80];
    DecodeKanaName(reinterpret_cast<const uint8_t*>(code), text, sizeof text);
    return text;
}

// One table, or one part of a table whose records share a set of fields. A table with detailed and
// light records gets two entries with separate id ranges, since the detailed records carry fields
// that the light ones lack.
struct TableRules {
    std::string name;
    // Both ends belong to the range, so a table of n records that starts at 0 has n - 1 as its
    // last id.
    uint32_t first, last;
    // Slots for which this is false are skipped without a look at their bytes.
    std::function<bool(uint32_t)> used;
    // Gives the address and the length of the live record, not a copy. What is written through the
    // pointer is what the game's accessors read next.
    std::function<std::pair<uint8_t*, uint32_t>(uint32_t)> record;
    // The order counts. The setters run from front to back on a record full of zeroes, so a field
    // that depends on another one has to stand behind it.
    std::vector<FieldRule> fields;
};

// Ids below the boundary lie in the detailed module under their own number; the others lie in the
// light module, counted from 0 again. With a boundary of 100, id 99 is detailed record 99 and id
// 103 is light record 3. The record length is taken from the chosen module, because the two kinds
// of record need not be equally long.
std::pair<uint8_t*, uint32_t> SplitRecord(const SplitTable& t, uint32_t id) {
    TableModule& m = id < t.boundary ? t.detailed : t.light;
    uint32_t index = id < t.boundary ? id : id - t.boundary;
    return {m.Record(index), m.RecordBytes()};
}

// For a table with a single kind of record, where the id is the record number. The module is
// captured by reference and asked for the record at each call, so it has to outlive the returned
// function. The tables passed in here are globals.
std::function<std::pair<uint8_t*, uint32_t>(uint32_t)> Plain(TableModule& m) {
    return [&m](uint32_t id) { return std::pair<uint8_t*, uint32_t>(m.Record(id), m.RecordBytes()); };
}

// Lists the fields of the tables that the setter test walks. The list must cover each byte that
// can be other than zero in a used record: the test clears the whole record and restores only what
// a rule writes, so a stored field without a rule makes the test fail. A field added to a record
// therefore needs a rule here. Building the list reads no record; the accessors run when the test
// calls them.
std::vector<TableRules> AllRules() {
    std::vector<TableRules> tables;
    {
        TableRules t{"ability", 0, kAbilityCount - 1, [](uint32_t id) { return !IsAbilitySlotFree(id); }, Plain(g_AbilityTable), {}};
        // The setters run in the order of this list. The labels are shortened forms of the
        // accessor names, for instance Coat for GetAbilityCoatColour.
        t.fields = {Num("Speed", GetAbilitySpeed, SetAbilitySpeed), Num("Stamina", GetAbilityStamina, SetAbilityStamina),
                    Num("DistanceCode", GetAbilityDistanceCode, SetAbilityDistanceCode),
                    Num("RangeCode", GetAbilityRangeCode, SetAbilityRangeCode),
                    Num("Temper1", GetAbilityTemper1, SetAbilityTemper1), Num("Health1", GetAbilityHealth1, SetAbilityHealth1),
                    Num("Flexibility1", GetAbilityFlexibility1, SetAbilityFlexibility1),
                    Num("Flexibility2", GetAbilityFlexibility2, SetAbilityFlexibility2),
                    Num("Guts1", GetAbilityGuts1, SetAbilityGuts1), Num("Temper2", GetAbilityTemper2, SetAbilityTemper2),
                    Num("Health2", GetAbilityHealth2, SetAbilityHealth2), Num("Guts2", GetAbilityGuts2, SetAbilityGuts2),
                    Num("Surface", GetAbilitySurface, SetAbilitySurface), Num("Ranch", GetAbilityRanch, SetAbilityRanch),
                    Num("Coat", GetAbilityCoatColour, SetAbilityCoatColour), Num("Country", GetAbilityCountry, SetAbilityCountry),
                    Num("FaceMark", GetAbilityFaceMark, SetAbilityFaceMark),
                    Num("GrowthType", GetAbilityGrowthType, SetAbilityGrowthType),
                    Num("Persistence", GetAbilityGrowthPersistence, SetAbilityGrowthPersistence),
                    Num("ExtraFlag", GetAbilityExtraFlag, SetAbilityExtraFlag)};
        AddIndexed(t.fields, "Leg", 4, GetAbilityLegMark, SetAbilityLegMark);
        tables.push_back(t);
    }
    // Fields both racehorse records carry (the entity accessors dispatch light ids).
    auto horseCommon = [](std::vector<FieldRule>& f) {
        // These accessors take the full horse id for both kinds of record, so the same rules serve
        // detailed and light horses. Only the record function needs to know which module holds the
        // bytes.
        f.push_back(Num("Ability", GetHorseAbilityId, SetHorseAbilityId));
        f.push_back(Num("Sire", GetHorseSire, SetHorseSire));
        f.push_back(Num("Jockey", GetHorseJockey, SetHorseJockey));
        f.push_back(Num("Sex", GetHorseSex, SetHorseSex));
        f.push_back(Num("BirthRanch", GetHorseBirthRanch, SetHorseBirthRanch));
        f.push_back(Num("AgeCode", GetHorseAgeCode, SetHorseAgeCode));
        f.push_back(Num("Class", GetHorseClass, SetHorseClass));
        f.push_back(Num("Level2", GetHorseGradeWinLevel2, SetHorseGradeWinLevel2));
        f.push_back(Num("Level3", GetHorseGradeWinLevel3, SetHorseGradeWinLevel3));
        f.push_back(Num("Flag3", GetHorseFlag3, SetHorseFlag3));
        f.push_back(Num("Flag4", GetHorseFlag4, SetHorseFlag4));
        f.push_back(Num("ClassEarnings", GetHorseClassEarnings, SetHorseClassEarnings));
        f.push_back(Num("TotalEarnings", GetHorseTotalEarnings, SetHorseTotalEarnings));
        // A name is stored as two words, and each word is read and written by itself as Name0 and
        // Name1.
        AddIndexed(f, "Name", 2, GetHorseNameWord, SetHorseNameWord);
        AddIndexed(f, "Turf", 4, GetHorseTurfPlacings, SetHorseTurfPlacings);
        AddIndexed(f, "Dirt", 4, GetHorseDirtPlacings, SetHorseDirtPlacings);
        f.push_back(Num("MajorWins", GetHorseMajorWins, SetHorseMajorWins));
        f.push_back(Num("TopWins", GetHorseTopWins, SetHorseTopWins));
        f.push_back(Num("Trainer", GetHorseTrainer, SetHorseTrainer));
        f.push_back(Num("Owner", GetHorseOwner, SetHorseOwner));
    };
    {
        // The range stops just before the first light id. The light horses follow as an entry of
        // their own, with a different set of further fields.
        TableRules t{"racehorse", 0, kRacehorseLightFirst - 1, [](uint32_t id) { return !IsRacehorseSlotFree(id); },
                     [](uint32_t id) { return SplitRecord(g_Racehorses, id); }, {}};
        horseCommon(t.fields);
        // A detailed horse refers to its dam by id. A light horse has two words of the dam's name
        // in that role, added below as DamName.
        t.fields.push_back(Num("Dam", GetHorseDam, SetHorseDam));
        t.fields.push_back(Num("BaseWeight", GetHorseBaseWeightCode, SetHorseBaseWeightCode));
        t.fields.push_back(Num("Weight", GetHorseWeightCode, SetHorseWeightCode));
        t.fields.push_back(Num("GrowthReserve", GetHorseGrowthReserve, SetHorseGrowthReserve));
        t.fields.push_back(Num("Abroad", GetHorseHasRacedAbroad, SetHorseHasRacedAbroad));
        t.fields.push_back(Num("Strength", GetHorseStrength, SetHorseStrength));
        t.fields.push_back(Num("FormCap", GetHorseFormCap, SetHorseFormCap));
        t.fields.push_back(Num("Form", GetHorseForm, SetHorseForm));
        t.fields.push_back(Num("Condition", GetHorseConditionCode, SetHorseConditionCode));
        t.fields.push_back(Num("ConditionState", GetHorseConditionState, SetHorseConditionState));
        t.fields.push_back(Num("Fatigue", GetHorseFatigue, SetHorseFatigue));
        t.fields.push_back(Num("Popularity", GetHorsePopularity, SetHorsePopularity));
        t.fields.push_back(Num("RestWeeks", GetHorseRestWeeks, SetHorseRestWeeks));
        t.fields.push_back(Num("RestCode2", GetHorseRestCode2, SetHorseRestCode2));
        t.fields.push_back(Num("RestReason", GetHorseRestReason, SetHorseRestReason));
        // Label and accessor differ here: Travel is the value behind GetHorseRestCounter, and
        // TravelPhase two lines down is the one behind GetHorseStateCode4. Search for the
        // accessor, not for the label, when a failure message names one of them.
        t.fields.push_back(Num("Travel", GetHorseRestCounter, SetHorseRestCounter));
        t.fields.push_back(Num("Place", GetHorsePlace, SetHorsePlace));
        t.fields.push_back(Num("TravelPhase", GetHorseStateCode4, SetHorseStateCode4));
        t.fields.push_back(Num("RetireState", GetHorseRetireState, SetHorseRetireState));
        t.fields.push_back(Num("Level1", GetHorseGradeWinLevel1, SetHorseGradeWinLevel1));
        t.fields.push_back(Num("TraitCode", GetHorseTraitCode, SetHorseTraitCode));
        t.fields.push_back(Num("RunnerA", GetHorseRunnerCodeA, SetHorseRunnerCodeA));
        t.fields.push_back(Num("RunnerB", GetHorseRunnerCodeB, SetHorseRunnerCodeB));
        t.fields.push_back(Num("RunnerC", GetHorseRunnerCodeC, SetHorseRunnerCodeC));
        t.fields.push_back(Num("Picture", GetHorsePictureIndex, SetHorsePictureIndex));
        t.fields.push_back(Num("Variant1", GetHorsePictureVariant1, SetHorsePictureVariant1));
        t.fields.push_back(Num("Variant2", GetHorsePictureVariant2, SetHorsePictureVariant2));
        t.fields.push_back(Num("Misc", GetHorseMiscFlag, SetHorseMiscFlag));
        t.fields.push_back(Num("InTraining", GetHorseInTraining, SetHorseInTraining));
        t.fields.push_back(Num("Price", GetHorsePriceCode, SetHorsePriceCode));
        t.fields.push_back(Num("Acquisition", GetHorseAcquisition, SetHorseAcquisition));
        // A first race of the game's first week is stored as the planners of that week store one.
        t.fields.push_back(Num("NextRace", GetHorseNextRace, [](uint32_t id, uint32_t v) { SetHorseNextRace(id, v, 1); }));
        t.fields.push_back(Num("LastRace", GetHorseLastRace, SetHorseLastRace));
        t.fields.push_back(Num("LastWin", GetHorseLastWin, SetHorseLastWin));
        tables.push_back(t);
    }
    {
        TableRules t{"light racehorse", kRacehorseLightFirst, kRacehorseCount - 1,
                     [](uint32_t id) { return !IsRacehorseSlotFree(id); }, [](uint32_t id) { return SplitRecord(g_Racehorses, id); }, {}};
        // The shared rules take the full id, while the rules added after them go through accessors
        // that need the converted index. Both stand in one list because the lambdas hide the
        // conversion.
        horseCommon(t.fields);
        // The accessors with Horse2 in their name count the light horses from 0, but the test
        // walks full ids. The id kRacehorseLightFirst becomes 0 and the one after it becomes 1. An
        // id below the first light one would wrap round to a huge number, which the range of this
        // entry rules out.
        auto light = [](uint32_t id) { return id - kRacehorseLightFirst; };
        t.fields.push_back(Num("Weight", [light](uint32_t id) { return GetHorse2WeightCode(light(id)); },
                               [light](uint32_t id, uint32_t v) { SetHorse2WeightCode(light(id), v); }));
        t.fields.push_back(Num("Picture", [light](uint32_t id) { return GetHorse2PictureIndex(light(id)); },
                               [light](uint32_t id, uint32_t v) { SetHorse2PictureIndex(light(id), v); }));
        AddIndexed(t.fields, "DamName", 2, [light](uint32_t id, uint32_t i) { return GetHorse2DamNameWord(light(id), i); },
                   [light](uint32_t id, uint32_t i, uint32_t v) { SetHorse2DamNameWord(light(id), i, v); });
        t.fields.push_back(Num("NextRace", [light](uint32_t id) { return GetHorse2NextRace(light(id)); },
                               [light](uint32_t id, uint32_t v) { SetHorse2NextRace(light(id), v); }));
        t.fields.push_back(Num("LastRace", [light](uint32_t id) { return GetHorse2LastRace(light(id)); },
                               [light](uint32_t id, uint32_t v) { SetHorse2LastRace(light(id), v); }));
        t.fields.push_back(Num("LastWin", [light](uint32_t id) { return GetHorse2LastWin(light(id)); },
                               [light](uint32_t id, uint32_t v) { SetHorse2LastWin(light(id), v); }));
        tables.push_back(t);
    }
    {
        // kStallionNone is one past the last id, so it also serves as the number of slots. The
        // broodmare, young horse, registry, profile and sire line entries use their own None value
        // in the same way.
        TableRules t{"stallion", 0, kStallionNone - 1, [](uint32_t id) { return !IsStallionSlotFree(id); }, Plain(g_StallionTable), {}};
        t.fields = {Num("Ability", GetStallionAbilityId, SetStallionAbilityId), Num("Registry", GetStallionRegistryId, SetStallionRegistryId),
                    Num("Graded", GetStallionProgenyGradedWins, SetStallionProgenyGradedWins),
                    Num("GradeOne", GetStallionProgenyGradeOneWins, SetStallionProgenyGradeOneWins),
                    Num("Fee", GetStallionFeeField, SetStallionFeeField), Num("StudYears", GetStallionStudYears, SetStallionStudYears),
                    Num("Popularity", GetStallionPopularity, SetStallionPopularity), Num("Age", GetStallionAgeField, SetStallionAgeField),
                    Num("AtRanch", GetStallionYearsAtRanch, SetStallionYearsAtRanch),
                    Num("Variant1", GetStallionPictureVariant1, SetStallionPictureVariant1),
                    Num("State", GetStallionState, SetStallionState), Num("BookFull", GetStallionBookFullFlag, SetStallionBookFullFlag),
                    Num("Variant2", GetStallionPictureVariant2, SetStallionPictureVariant2),
                    Num("Picture", GetStallionPictureIndex, SetStallionPictureIndex),
                    Num("Edited", [](uint32_t id) { return static_cast<uint32_t>(IsStallionEdited(id)); }, SetStallionEdited),
                    Num("EarningsMain", GetStallionEarningsMain, SetStallionEarningsMain),
                    Num("Ranking", GetStallionRankingEarnings, SetStallionRankingEarnings),
                    Num("Type3", GetStallionEarningsType3, SetStallionEarningsType3),
                    Num("Type4", GetStallionEarningsType4, SetStallionEarningsType4),
                    Num("Regional", GetStallionEarningsRegional, SetStallionEarningsRegional),
                    Num("Starts", GetStallionStarts, SetStallionStarts), Num("Wins", GetStallionWins, SetStallionWins),
                    Num("BigWins", GetStallionBigWins, SetStallionBigWins),
                    Num("Matings", GetStallionMatingsThisYear, SetStallionMatingsThisYear),
                    Num("Foals", GetStallionFoalsThisYear, SetStallionFoalsThisYear),
                    Num("FoalsLast", GetStallionFoalsLastYear, SetStallionFoalsLastYear),
                    Num("Racing", GetStallionRacingProgeny, SetStallionRacingProgeny),
                    Num("Sons", GetStallionSonsAtStud, SetStallionSonsAtStud), Num("Comment", GetStallionComment, SetStallionComment)};
        AddIndexed(t.fields, "MainWin", 4, GetStallionMainWin, SetStallionMainWin);
        AddIndexed(t.fields, "ProgenyRace", 4, GetStallionNotableProgenyRace, SetNotableProgenyRace);
        AddIndexed(t.fields, "Rank", 5, GetStallionRankHistory, SetStallionRankHistory);
        // There are four progeny with two name words each, which gives the labels Progeny0Word0 to
        // Progeny3Word1. The lambdas are called long after the loop has ended, so k is captured by
        // value; a reference would point at a variable that is gone.
        for (uint32_t k = 0; k < 4; ++k) {
            AddIndexed(t.fields, "Progeny" + std::to_string(k) + "Word", 2,
                       [k](uint32_t id, uint32_t w) { return GetStallionNotableProgenyWord(id, k, w); },
                       [k](uint32_t id, uint32_t w, uint32_t v) { SetStallionNotableProgenyWord(id, k, w, v); });
        }
        tables.push_back(t);
    }
    {
        TableRules t{"broodmare", 0, kBroodmareNone - 1, [](uint32_t id) { return !IsBroodmareSlotFree(id); }, Plain(g_BroodmareTable), {}};
        // Mate and the other references to horses are handled as bare numbers. Whether they point
        // at a slot in use is checked by a separate test, not by this round trip.
        t.fields = {Num("Ability", GetBroodmareAbilityId, SetBroodmareAbilityId), Num("Registry", GetBroodmareRegistryId, SetBroodmareRegistryId),
                    Num("Value", GetBroodmareValueCode, SetBroodmareValueCode), Num("Mate", GetBroodmareMate, SetBroodmareMate),
                    Num("Popularity", GetBroodmarePopularity, SetBroodmarePopularity), Num("Age", GetBroodmareAgeCode, SetBroodmareAgeCode),
                    Num("HasFoaled", GetBroodmareHasFoaled, SetBroodmareHasFoaled),
                    Num("Years", GetBroodmareBreedingYears, SetBroodmareBreedingYears),
                    Num("AtRanch", GetBroodmareYearsAtRanch, SetBroodmareYearsAtRanch),
                    Num("Foals", GetBroodmareFoalCount, SetBroodmareFoalCount), Num("Pregnancy", GetBroodmarePregnancy, SetBroodmarePregnancy),
                    Num("Variant1", GetBroodmarePictureVariant1, SetBroodmarePictureVariant1),
                    Num("State", GetBroodmareBreedingState, SetBroodmareBreedingState),
                    Num("Produce", GetBroodmareProduceGrade, SetBroodmareProduceGrade),
                    Num("Picture", GetBroodmarePictureIndex, SetBroodmarePictureIndex),
                    Num("Variant2", GetBroodmarePictureVariant2, SetBroodmarePictureVariant2),
                    Num("Sale", GetBroodmareSaleFlag, SetBroodmareSaleFlag), Num("Best", GetBroodmareBestRace, SetBroodmareBestRace),
                    Num("Starts", GetBroodmareStarts, SetBroodmareStarts), Num("Wins", GetBroodmareWins, SetBroodmareWins),
                    Num("Major", GetBroodmareMajorWins, SetBroodmareMajorWins),
                    // Byte 17 has a setter only.
                    Num("Byte17", [](uint32_t id) { return static_cast<uint32_t>(GetBroodmareRecord(id)[17]); }, SetBroodmareReservedByte)};
        tables.push_back(t);
    }
    {
        TableRules t{"young horse", 0, kYoungHorseNone - 1, [](uint32_t id) { return !IsYoungHorseSlotFree(id); }, Plain(g_YoungHorseTable), {}};
        t.fields = {Num("Ability", GetYoungHorseAbilityId, SetYoungHorseAbilityId), Num("Price", GetYoungHorsePriceCode, SetYoungHorsePriceCode),
                    Num("Dam", GetYoungHorseDam, SetYoungHorseDam), Num("Variant1", GetYoungHorsePictureVariant1, SetYoungHorsePictureVariant1),
                    Num("Age", GetYoungHorseAge, SetYoungHorseAge), Num("Sire", GetYoungHorseSire, SetYoungHorseSire),
                    Num("Ranch", GetYoungHorseRanch, SetYoungHorseRanch), Num("Popularity", GetYoungHorsePopularity, SetYoungHorsePopularity),
                    Num("Growth", GetYoungHorseGrowthReserve, SetYoungHorseGrowthReserve),
                    Num("RunnerC", GetYoungHorseRunnerCodeC, SetYoungHorseRunnerCodeC), Num("Value", GetYoungHorseValueCode, SetYoungHorseValueCode),
                    Num("Strength", GetYoungHorseStrength, SetYoungHorseStrength), Num("FormCap", GetYoungHorseFormCap, SetYoungHorseFormCap),
                    Num("Flag3", GetYoungHorseFlag3, SetYoungHorseFlag3), Num("Flag4", GetYoungHorseFlag4, SetYoungHorseFlag4),
                    Num("RunnerB", GetYoungHorseRunnerCodeB, SetYoungHorseRunnerCodeB),
                    Num("RunnerA", GetYoungHorseRunnerCodeA, SetYoungHorseRunnerCodeA), Num("Sex", GetYoungHorseSex, SetYoungHorseSex),
                    Num("Variant2", GetYoungHorsePictureVariant2, SetYoungHorsePictureVariant2),
                    Num("Acquisition", GetYoungHorseAcquisition, SetYoungHorseAcquisition),
                    Num("Owner", GetYoungHorseOwner, SetYoungHorseOwner), Num("Picture", GetYoungHorsePictureIndex, SetYoungHorsePictureIndex)};
        tables.push_back(t);
    }
    {
        TableRules t{"registry", 0, kRegistryNone - 1, [](uint32_t id) { return !IsRegistrySlotFree(id); }, Plain(g_RegistryTable), {}};
        // The parents, the profile and the line are ids into the registry and two other tables,
        // and are restored as numbers like the factors. Nothing is looked up behind them here.
        t.fields = {Num("Profile", GetRegistryProfileId, SetRegistryProfileId), Num("Line", GetRegistryLine, SetRegistryLine),
                    Num("Signed", GetRegistrySignedFactor, SetRegistrySignedFactor), Num("F1", GetRegistryFactor1, SetRegistryFactor1),
                    Num("F2", GetRegistryFactor2, SetRegistryFactor2), Num("F3", GetRegistryFactor3, SetRegistryFactor3),
                    Num("F4", GetRegistryFactor4, SetRegistryFactor4), Num("F5", GetRegistryFactor5, SetRegistryFactor5),
                    Num("F6", GetRegistryFactor6, SetRegistryFactor6), Num("Sex", GetRegistrySex, SetRegistrySex),
                    Num("Flag", GetRegistryFactorFlag, SetRegistryFactorFlag), Num("Shown", GetRegistryFactorsShown, SetRegistryFactorsShown),
                    Num("Foreign", GetRegistryForeignName, SetRegistryForeignName),
                    Num("Branch", GetRegistryLineBranch, SetRegistryLineBranch),
                    Num("Editor", GetRegistryEditorCreated, SetRegistryEditorCreated), Num("Sire", GetRegistrySire, SetRegistrySire),
                    Num("Dam", GetRegistryDam, SetRegistryDam)};
        AddIndexed(t.fields, "Name", 2, GetRegistryNameWord, SetRegistryNameWord);
        tables.push_back(t);
    }
    {
        TableRules t{"pedigree profile", 0, kPedigreeProfileNone - 1, [](uint32_t id) { return !IsPedigreeProfileFree(id); },
                     Plain(g_PedigreeProfileTable), {}};
        // The free mark is stored in the record, so it needs a rule too. Only profiles in use are
        // visited, which means that Free reads 0 and its setter is called with 0.
        t.fields = {Num("Coat", GetProfileCoatColour, SetProfileCoatColour), Num("Face", GetProfileFaceMark, SetProfileFaceMark),
                    Num("Country", GetProfileCountry, SetProfileCountry),
                    Num("Free", [](uint32_t id) { return static_cast<uint32_t>(IsPedigreeProfileFree(id)); }, SetPedigreeProfileFree),
                    Num("Variant1", GetProfilePictureVariant1, SetProfilePictureVariant1),
                    Num("Variant2", GetProfilePictureVariant2, SetProfilePictureVariant2),
                    Num("Starts", GetProfileStarts, SetProfileStarts), Num("Wins", GetProfileWins, SetProfileWins),
                    Num("Major", GetProfileMajorWins, SetProfileMajorWins)};
        AddIndexed(t.fields, "Leg", 4, GetProfileLegMark, SetProfileLegMark);
        AddIndexed(t.fields, "MainWin", 4, GetProfileMainWin, SetProfileMainWin);
        tables.push_back(t);
    }
    {
        TableRules t{"sire line", 0, kSireLineNone - 1, [](uint32_t id) { return !IsSireLineFree(id); }, Plain(g_SireLineTable), {}};
        // The name is handled as coded bytes and not decoded, since getter and setter both work on
        // the code. The casts only fit it to the text rule, which takes the bytes up to the first
        // zero as the value.
        t.fields = {Num("Parent", GetSireLineParent, SetSireLineParent), Num("Kind", GetSireLineKind, SetSireLineKind),
                    Num("FlagA", GetSireLineFlagA, SetSireLineFlagA), Num("FlagB", GetSireLineFlagB, SetSireLineFlagB),
                    Text("Name", [](uint32_t id) { return reinterpret_cast<const char*>(GetSireLineNameCode(id)); },
                         [](uint32_t id, const char* code) { SetSireLineNameCode(id, reinterpret_cast<const uint8_t*>(code)); })};
        AddIndexed(t.fields, "Prize", 3, GetSireLinePrize, SetSireLinePrize);
        AddIndexed(t.fields, "Proven", kSireLineNone, [](uint32_t id, uint32_t k) { return static_cast<uint32_t>(IsSireLinePairProven(id, k)); },
                   SetSireLinePairProven);
        AddIndexed(t.fields, "Compatible", kSireLineNone,
                   [](uint32_t id, uint32_t k) { return static_cast<uint32_t>(IsSireLinePairCompatible(id, k)); }, SetSireLinePairCompatible);
        tables.push_back(t);
    }
    {
        // Cells by index: chart, row and column packed as (chart * 64 + row) * 12 + column.
        auto cell = [](uint32_t i, uint32_t& c, uint32_t& r, uint32_t& col) {
            // Undoes the packing from the fastest changing part outwards. With 12 columns and 64
            // rows, index 1000 has column 1000 % 12 = 4; 1000 / 12 = 83 leaves row 83 % 64 = 19
            // and chart 83 / 64 = 1. Packed again, that is (1 * 64 + 19) * 12 + 4 = 1000.
            col = i % kSireTreeColumns;
            r = i / kSireTreeColumns % kSireTreeRows;
            c = i / kSireTreeColumns / kSireTreeRows;
        };
        // The charts form one range of ids here, so the test can walk them with the loop it uses
        // for ordinary tables. A failure prints the packed index, which has to be taken apart as
        // above to find the chart, row and column. Cells that are empty are passed over like free
        // slots.
        TableRules t{"tree cell", 0, kSireTreeCharts * kSireTreeRows * kSireTreeColumns - 1,
                     [cell](uint32_t i) { uint32_t c, r, col; cell(i, c, r, col); return !IsSireTreeCellEmpty(c, r, col); },
                     [cell](uint32_t i) { uint32_t c, r, col; cell(i, c, r, col); return std::pair<uint8_t*, uint32_t>(GetSireTreeCell(c, r, col), 20); },
                     {}};
        // The cell accessors need three coordinates, so each rule unpacks the flat index before it
        // calls them.
        t.fields = {{"Name", [cell](uint32_t i) { uint32_t c, r, col; cell(i, c, r, col); return std::string(GetSireTreeCellName(c, r, col)); },
                     [cell](uint32_t i, const std::string& v) { uint32_t c, r, col; cell(i, c, r, col); SetSireTreeCellName(c, r, col, v.c_str()); }},
                    Num("Icon", [cell](uint32_t i) { uint32_t c, r, col; cell(i, c, r, col); return GetSireTreeCellIcon(c, r, col); },
                        [cell](uint32_t i, uint32_t v) { uint32_t c, r, col; cell(i, c, r, col); SetSireTreeCellIcon(c, r, col, v); }),
                    Num("Link", [cell](uint32_t i) { uint32_t c, r, col; cell(i, c, r, col); return GetSireTreeCellLink(c, r, col); },
                        [cell](uint32_t i, uint32_t v) { uint32_t c, r, col; cell(i, c, r, col); SetSireTreeCellLink(c, r, col, v); })};
        tables.push_back(t);
    }
    {
        TableRules t{"owner", 0, kOwnerCount - 1, [](uint32_t id) { return !IsOwnerSlotEmpty(id); },
                     [](uint32_t id) { return SplitRecord(g_Owners, id); }, {}};
        // These are the fields that both kinds of owner record have. The detailed entry below
        // starts from a copy of the finished list.
        t.fields = {Text("Family", GetOwnerFamilyName, SetOwnerFamilyName), Text("Given", GetOwnerGivenName, SetOwnerGivenName),
                    Text("Reading", GetOwnerReadingCode, SetOwnerReadingCode), Text("Alias", GetOwnerAlias, SetOwnerAlias),
                    Num("Ranch", GetOwnerRanch, SetOwnerRanch), Num("Affiliation", GetOwnerAffiliation, SetOwnerAffiliation),
                    Num("Female", [](uint32_t id) { return static_cast<uint32_t>(IsOwnerFemale(id)); }, SetOwnerFemale),
                    Num("Face", GetOwnerFace, SetOwnerFace), Num("Earnings", GetOwnerEarnings, SetOwnerEarnings),
                    Num("Mode", GetOwnerCrownNameMode, SetOwnerCrownNameMode)};
        AddIndexed(t.fields, "CrownUse", 2, GetOwnerCrownNameUse, SetOwnerCrownNameUse);
        // The word only reads back while its use is set, so it follows the uses.
        AddIndexed(t.fields, "CrownWord", 2, GetOwnerCrownNameWord, SetOwnerCrownNameWord);
        AddIndexed(t.fields, "Trainer", 2, GetOwnerTrainer, SetOwnerTrainer);
        // The silks are appended one by one because AddIndexed has already put rules into the
        // list; assigning a second list to t.fields would throw those away. The same holds for the
        // loops that extend the detailed entries of the other tables.
        for (FieldRule f : {Num("Pattern", GetOwnerSilksPattern, SetOwnerSilksPattern),
                            Num("SubPattern", GetOwnerSilksSubPattern, SetOwnerSilksSubPattern),
                            Num("Colour1", GetOwnerSilksColour1, SetOwnerSilksColour1),
                            Num("Colour2", GetOwnerSilksColour2, SetOwnerSilksColour2),
                            Num("Colour3", GetOwnerSilksColour3, SetOwnerSilksColour3),
                            Num("Colour4", GetOwnerSilksColour4, SetOwnerSilksColour4)}) {
            t.fields.push_back(f);
        }
        tables.push_back(t);
        // The detailed owners' own fields.
        TableRules d{"owner, detailed", 0, kOwnerDetailedCount - 1, t.used, t.record, t.fields};
        // Byte28 is read straight from the record at offset 28 and written through its setter. The
        // flags are cast to uint32_t so that the numeric rule can take them.
        for (FieldRule f : {Num("Graded", GetOwnerGradedWins, SetOwnerGradedWins), Num("TopGrade", GetOwnerTopGradeWins, SetOwnerTopGradeWins),
                            Num("Rating", GetOwnerRating, SetOwnerRating), Num("Kind", GetOwnerKind, SetOwnerKind),
                            Num("Snapshot", GetOwnerEarningsSnapshot, SetOwnerEarningsSnapshot), Num("Wins", GetOwnerWins, SetOwnerWins),
                            Num("Reputation", GetOwnerReputation, SetOwnerReputation),
                            Num("Weekly", [](uint32_t id) { return static_cast<uint32_t>(GetOwnerWeeklyFlag(id)); }, SetOwnerWeeklyFlag),
                            Num("Milestone", [](uint32_t id) { return static_cast<uint32_t>(GetOwnerWinMilestone(id)); }, SetOwnerWinMilestone),
                            Num("Byte28", [](uint32_t id) { return static_cast<uint32_t>(GetOwnerRecord(id)[28]); }, SetOwnerByte28)}) {
            d.fields.push_back(f);
        }
        AddIndexed(d.fields, "Rank", 5, GetOwnerRankHistory, SetOwnerRankHistory);
        AddIndexed(d.fields, "BigRace", 21, GetOwnerBigRaceWins, SetOwnerBigRaceWins);
        // The common entry was pushed with the full range and is cut down to the light owners
        // here. This has to happen before the detailed entry is pushed, because tables.back()
        // would then be the detailed one.
        tables.back().last = kOwnerCount - 1;
        tables.back().first = kOwnerDetailedCount;
        tables.push_back(d);
    }
    {
        // A ranch counts as used when its person id is a real one, not when it has a name. A named
        // ranch without a manager, such as the import pool, is therefore not part of this check,
        // while the player's unnamed ranch with its manager is.
        TableRules t{"ranch", 0, kRanchCount - 1, [](uint32_t id) { return GetRanchPerson(id) < kRanchPersonCount; },
                     [](uint32_t id) { return SplitRecord(g_Ranches, id); }, {}};
        t.fields = {Text("Name", GetRanchName, SetRanchName), Text("Reading", GetRanchReadingCode, SetRanchReadingCode),
                    Num("Prize", GetRanchPrize, SetRanchPrize), Num("Person", GetRanchPerson, SetRanchPerson),
                    Num("Area", GetRanchArea, SetRanchArea), Num("Suffix", GetRanchSuffix, SetRanchSuffix)};
        // The copy is made while t still starts at 0, so d keeps that start and needs only a new
        // end. Afterwards t is moved up to the first light ranch. The two ranges then meet without
        // overlap: d runs from 0 to kRanchDetailedCount - 1 and t from kRanchDetailedCount to the
        // end.
        TableRules d = t;
        d.name = "ranch, detailed";
        d.last = kRanchDetailedCount - 1;
        for (FieldRule f : {Num("Relation", GetRanchRelation, SetRanchRelation), Num("LastYear", GetRanchLastYearPrize, SetRanchLastYearPrize),
                            Num("A", GetRanchFacilityA, SetRanchFacilityA), Num("B", GetRanchFacilityB, SetRanchFacilityB),
                            Num("C", GetRanchFacilityC, SetRanchFacilityC), Num("D", GetRanchFacilityD, SetRanchFacilityD),
                            Num("E", GetRanchFacilityE, SetRanchFacilityE), Num("F", GetRanchFacilityF, SetRanchFacilityF),
                            Num("G", GetRanchFacilityG, SetRanchFacilityG), Num("H", GetRanchFacilityH, SetRanchFacilityH),
                            Num("I", GetRanchFacilityI, SetRanchFacilityI), Num("J", GetRanchFacilityJ, SetRanchFacilityJ),
                            Num("Layout", GetRanchLayout, SetRanchLayout),
                            Num("Byte16", [](uint32_t id) { return static_cast<uint32_t>(GetRanchRecord(id)[16]); }, SetRanchByte16)}) {
            d.fields.push_back(f);
        }
        AddIndexed(d.fields, "Rank", 5, GetRanchRankHistory, SetRanchRankHistory);
        // Each building slot of a ranch has a facility, a level and a state. They are added as
        // three runs over the same slot numbers, so SlotFacility2, SlotLevel2 and SlotState2
        // belong to one slot.
        AddIndexed(d.fields, "SlotFacility", kRanchSlots, GetRanchSlotFacility, SetRanchSlotFacility);
        AddIndexed(d.fields, "SlotLevel", kRanchSlots, GetRanchSlotLevel, SetRanchSlotLevel);
        AddIndexed(d.fields, "SlotState", kRanchSlots, GetRanchSlotState, SetRanchSlotState);
        t.first = kRanchDetailedCount;
        tables.push_back(t);
        tables.push_back(d);
    }
    {
        TableRules t{"ranch person", 0, kRanchPersonCount - 1, [](uint32_t id) { return !IsRanchPersonSlotFree(id); },
                     [](uint32_t id) { return SplitRecord(g_RanchPersons, id); }, {}};
        // The three texts use the game's own char setters, and the reading is passed in its coded
        // form because both of its accessors use that form.
        t.fields = {Text("Family", GetRanchPersonFamilyName, SetRanchPersonFamilyName),
                    Text("Given", GetRanchPersonGivenName, SetRanchPersonGivenName),
                    Text("Reading", GetRanchPersonReadingCode, SetRanchPersonReadingCode),
                    Num("Skill1", GetRanchPersonSkill1, SetRanchPersonSkill1), Num("Skill2", GetRanchPersonSkill2, SetRanchPersonSkill2),
                    Num("Skill3", GetRanchPersonSkill3, SetRanchPersonSkill3), Num("Skill4", GetRanchPersonSkill4, SetRanchPersonSkill4),
                    Num("Policy", GetRanchPersonPolicy, SetRanchPersonPolicy),
                    Num("Female", [](uint32_t id) { return static_cast<uint32_t>(IsRanchPersonFemale(id)); }, SetRanchPersonFemale),
                    Num("Portrait", GetRanchPersonPortrait, SetRanchPersonPortrait)};
        // As with the ranches, the detailed entry is copied before the start of t moves, and it
        // keeps the common rules. The four experience values and the flags exist for detailed
        // persons only.
        TableRules d = t;
        d.name = "ranch person, detailed";
        d.last = kRanchPersonDetailedCount - 1;
        for (FieldRule f : {Num("Exp1", GetRanchPersonExp1, SetRanchPersonExp1), Num("Exp2", GetRanchPersonExp2, SetRanchPersonExp2),
                            Num("Exp3", GetRanchPersonExp3, SetRanchPersonExp3), Num("Exp4", GetRanchPersonExp4, SetRanchPersonExp4),
                            Num("A", [](uint32_t id) { return static_cast<uint32_t>(GetRanchPersonFlagA(id)); }, SetRanchPersonFlagA),
                            Num("B", [](uint32_t id) { return static_cast<uint32_t>(GetRanchPersonFlagB(id)); }, SetRanchPersonFlagB),
                            Num("C", [](uint32_t id) { return static_cast<uint32_t>(GetRanchPersonFlagC(id)); }, SetRanchPersonFlagC),
                            Num("D", [](uint32_t id) { return static_cast<uint32_t>(GetRanchPersonFlagD(id)); }, SetRanchPersonFlagD),
                            Num("Bond", GetRanchPersonBond, SetRanchPersonBond)}) {
            d.fields.push_back(f);
        }
        t.first = kRanchPersonDetailedCount;
        tables.push_back(t);
        tables.push_back(d);
    }
    {
        TableRules t{"trainer", 0, kTrainerCount - 1, [](uint32_t id) { return !IsTrainerSlotEmpty(id); },
                     [](uint32_t id) { return SplitRecord(g_Trainers, id); }, {}};
        // Face is the value behind GetTrainerValue14, and Policy the one behind GetTrainerValue2.
        // The test of faces against the recorded sex reads the trainer's portrait through
        // GetTrainerValue14 as well.
        t.fields = {Text("Family", GetTrainerFamilyName, SetTrainerFamilyName), Text("Given", GetTrainerGivenName, SetTrainerGivenName),
                    Text("Reading", GetTrainerReadingCode, SetTrainerReadingCode),
                    Num("Initial", [](uint32_t id) { return static_cast<uint32_t>(HasTrainerShortNameInitial(id)); }, SetTrainerShortNameInitial),
                    Num("Earnings", GetTrainerEarnings, SetTrainerEarnings), Num("Face", GetTrainerValue14, SetTrainerValue14),
                    Num("Female", [](uint32_t id) { return static_cast<uint32_t>(IsTrainerFemale(id)); }, SetTrainerFemale),
                    Num("Location", GetTrainerStableLocation, SetTrainerStableLocation), Num("Policy", GetTrainerValue2, SetTrainerValue2)};
        // This year's finishes and last year's are separate runs of four counters, and the light
        // trainers have both.
        AddIndexed(t.fields, "Finishes", 4, GetTrainerFinishes, SetTrainerFinishes);
        AddIndexed(t.fields, "LastYear", 4, GetTrainerFinishesLastYear, SetTrainerFinishesLastYear);
        TableRules d = t;
        d.name = "trainer, detailed";
        d.last = kTrainerDetailedCount - 1;
        for (FieldRule f : {Num("Rating", GetTrainerRating, SetTrainerRating), Num("Speciality", GetTrainerSpeciality, SetTrainerSpeciality),
                            Num("Jockey", GetTrainerJockey, SetTrainerJockey), Num("Judgement", GetTrainerJudgement, SetTrainerJudgement),
                            Num("Judgement2", GetTrainerJudgement2, SetTrainerJudgement2),
                            Num("Conditioning", GetTrainerConditioning, SetTrainerConditioning),
                            Num("Conditioning2", GetTrainerConditioning2, SetTrainerConditioning2),
                            Num("SkillE", GetTrainerSkillE, SetTrainerSkillE)}) {
            d.fields.push_back(f);
        }
        // JockeyB is a pair of further jockey references beside the single Jockey rule above; all
        // three are restored as plain ids.
        AddIndexed(d.fields, "JockeyB", 2, GetTrainerJockeyB, SetTrainerJockeyB);
        AddIndexed(d.fields, "Rank", 5, GetTrainerRankHistory, SetTrainerRankHistory);
        t.first = kTrainerDetailedCount;
        tables.push_back(t);
        tables.push_back(d);
    }
    {
        TableRules t{"jockey", 0, kJockeyCount - 1, [](uint32_t id) { return !IsJockeySlotEmpty(id); },
                     [](uint32_t id) { return SplitRecord(g_Jockeys, id); }, {}};
        // Placings and riding regions are added after this list, and then both the light and the
        // detailed entry are copied from the result. A field that both kinds have belongs here,
        // one that a single kind has in the matching copy.
        t.fields = {Text("Family", GetJockeyFamilyName, SetJockeyFamilyName), Text("Given", GetJockeyGivenName, SetJockeyGivenName),
                    Text("Reading", GetJockeyReadingCode, SetJockeyReadingCode),
                    Num("Initial", [](uint32_t id) { return static_cast<uint32_t>(HasJockeyShortNameInitial(id)); }, SetJockeyShortNameInitial),
                    Num("Earnings", GetJockeyEarnings, SetJockeyEarnings), Num("Face", GetJockeyFace, SetJockeyFace),
                    Num("Female", [](uint32_t id) { return static_cast<uint32_t>(IsJockeyFemale(id)); }, SetJockeyFemale),
                    Num("Affiliation", GetJockeyAffiliation, SetJockeyAffiliation), Num("Region", GetJockeyRegion, SetJockeyRegion),
                    Num("Front", GetJockeyFrontSkill, SetJockeyFrontSkill), Num("Stalk", GetJockeyStalkSkill, SetJockeyStalkSkill),
                    Num("Close", GetJockeyDeepCloseSkill, SetJockeyDeepCloseSkill)};
        AddIndexed(t.fields, "Placings", 4, GetJockeyPlacings, SetJockeyPlacings);
        AddIndexed(t.fields, "Riding", 3, GetJockeyRidingRegion, SetJockeyRidingRegion);
        // Here both parts are copies and t itself is not pushed. The light part needs extra rules
        // of its own, which must not reach the detailed one.
        TableRules light = t;
        light.name = "jockey, light";
        light.first = kJockeyDetailedCount;
        // Light jockeys have a visiting mark that is not among the detailed rules. Its accessors
        // take the full id, unlike the special skill accessors on the next lines, which count
        // light jockeys from 0.
        light.fields.push_back(Num("Visiting", [](uint32_t id) { return static_cast<uint32_t>(IsJockeyVisiting(id)); }, SetJockeyVisiting));
        // Special skills are numbered from 1 to 12. The count of 13 keeps the label equal to the
        // skill number, so Special5 is skill 5. Index 0 is no skill: it reads as a constant 0 and
        // its setter does nothing, which keeps the accessors from being called with 0.
        AddIndexed(light.fields, "Special", 13,
                   [](uint32_t id, uint32_t n) { return n == 0 ? 0u : static_cast<uint32_t>(HasJockey2SpecialSkill(id - kJockeyDetailedCount, n)); },
                   [](uint32_t id, uint32_t n, uint32_t v) { if (n) SetJockey2SpecialSkill(id - kJockeyDetailedCount, n, v); });
        TableRules d = t;
        d.name = "jockey, detailed";
        d.last = kJockeyDetailedCount - 1;
        // Byte47 is taken from the record at offset 47 and written back through SetJockeyByte47.
        // Status and the talents are known for detailed jockeys only.
        for (FieldRule f : {Num("Wins", GetJockeyWins, SetJockeyWins), Num("Graded", GetJockeyGradedWins, SetJockeyGradedWins),
                            Num("Affinity", GetJockeyAffinity, SetJockeyAffinity), Num("Age", GetJockeyAgeCode, SetJockeyAgeCode),
                            Num("Inactive", [](uint32_t id) { return static_cast<uint32_t>(IsJockeyInactive(id)); }, SetJockeyInactive),
                            Num("TalentFront", GetJockeyFrontTalent, SetJockeyFrontTalent),
                            Num("TalentStalk", GetJockeyStalkTalent, SetJockeyStalkTalent),
                            Num("TalentClose", GetJockeyDeepCloseTalent, SetJockeyDeepCloseTalent),
                            Num("TalentGrowth", GetJockeyGrowthTalent, SetJockeyGrowthTalent),
                            Num("Milestone", [](uint32_t id) { return static_cast<uint32_t>(GetJockeyWinMilestone(id)); }, SetJockeyWinMilestone),
                            Num("Status", GetJockeyStatus, SetJockeyStatus),
                            Num("Byte47", [](uint32_t id) { return static_cast<uint32_t>(GetJockeyRecord(id)[47]); }, SetJockeyByte47)}) {
            d.fields.push_back(f);
        }
        // Last year's placings have a setter only; they sit at offset 24.
        AddIndexed(d.fields, "LastYear", 4,
                   [](uint32_t id, uint32_t i) { const uint8_t* r = GetJockeyRecord(id) + 24 + 2 * i; return static_cast<uint32_t>(r[0] | r[1] << 8); },
                   SetJockeyLastYearPlacings);
        // The detailed accessors take the full jockey id, so nothing is subtracted here. The skill
        // numbers again run from 1 to 12, with index 0 as a placeholder, and the aptitudes below
        // follow the same numbering.
        AddIndexed(d.fields, "Special", 13, [](uint32_t id, uint32_t n) { return n == 0 ? 0u : GetJockeySpecialSkill(id, n); },
                   [](uint32_t id, uint32_t n, uint32_t v) { if (n) SetJockeySpecialSkill(id, n, v); });
        AddIndexed(d.fields, "Aptitude", 13, [](uint32_t id, uint32_t n) { return n == 0 ? 0u : GetJockeySkillAptitude(id, n); },
                   [](uint32_t id, uint32_t n, uint32_t v) { if (n) SetJockeySkillAptitude(id, n, v); });
        AddIndexed(d.fields, "Rank", 5, GetJockeyRankHistory, SetJockeyRankHistory);
        tables.push_back(light);
        tables.push_back(d);
    }
    {
        // No slot is passed over: each special person has to be there, and the same goes for the
        // secretaries below. An unused record would be put through the round trip like the others.
        TableRules t{"special person", 0, kSpecialPersonCount - 1, [](uint32_t) { return true; }, Plain(g_SpecialPersonTable), {}};
        t.fields = {Text("Family", GetSpecialPersonFamilyName, SetSpecialPersonFamilyName),
                    Text("Given", GetSpecialPersonGivenName, SetSpecialPersonGivenName),
                    {"Reading", [](uint32_t id) { return Decoded(GetSpecialPersonText(id)); },
                     [](uint32_t id, const std::string& v) { SetSpecialPersonReading(id, v.c_str()); }},
                    Num("Female", [](uint32_t id) { return static_cast<uint32_t>(GetSpecialPersonFlag(id)); }, SetSpecialPersonFlag),
                    Num("Face", GetSpecialPersonFace, SetSpecialPersonFace),
                    Num("Affinity", GetSpecialPersonAffinity, SetSpecialPersonAffinity)};
        tables.push_back(t);
        // The secretaries have no reading and no affinity, so their list is shorter than that of
        // the special persons.
        TableRules s{"secretary", 0, kSecretaryCount - 1, [](uint32_t) { return true; }, Plain(g_SecretaryTable), {}};
        s.fields = {Text("Family", GetSecretaryFamilyName, SetSecretaryFamilyName), Text("Given", GetSecretaryGivenName, SetSecretaryGivenName),
                    Num("Female", [](uint32_t id) { return static_cast<uint32_t>(GetSecretaryFlag(id)); }, SetSecretaryFlag),
                    Num("Picture", GetSecretaryPictureValue, SetSecretaryPictureValue)};
        tables.push_back(s);
    }
    {
        // Rows 40 to 57 are left out. They carry the same numbers as the owner slots that the
        // range test expects to be empty, so rows 0 to 39 and those from 58 on are the ones with
        // an owner behind them.
        TableRules t{"owner parameters", 0, kOwnerParamRows - 1, [](uint32_t row) { return row < 40 || row >= 58; },
                     [](uint32_t row) { return std::pair<uint8_t*, uint32_t>(GetOwnerParamRecord(row), kOwnerParamRowBytes); }, {}};
        t.fields = {Num("Flag1", GetOwnerParamFlag1, SetOwnerParamFlag1), Num("Flag2", GetOwnerParamFlag2, SetOwnerParamFlag2)};
        // Parameters are numbered from 1 to 28 and settings, below, from 1 to 15. Index 0 reads as
        // 0 and writes nothing in both runs, so that the labels match the numbers used by the
        // accessors.
        AddIndexed(t.fields, "Param", 29, [](uint32_t row, uint32_t n) { return n ? GetOwnerParam(row, n) : 0u; },
                   [](uint32_t row, uint32_t n, uint32_t v) { if (n) SetOwnerParam(row, n, v); });
        AddIndexed(t.fields, "Setting", 16, [](uint32_t row, uint32_t n) { return n ? GetOwnerSetting(row, n) : 0u; },
                   [](uint32_t row, uint32_t n, uint32_t v) { if (n) SetOwnerSetting(row, n, v); });
        tables.push_back(t);
    }
    return tables;
}

// The checks below run on a world generated here and on the data set the build wrote (skipped
// when it is not built).
enum class WorldKind { kGenerated, kBuilt };
// GoogleTest finds this function through the namespace of the enum and uses it when it prints a
// parameter. Without it, a failure would show the bare bytes of the value.
void PrintTo(WorldKind kind, std::ostream* os) { *os << (kind == WorldKind::kBuilt ? "built" : "generated"); }

// The tables are globals, so a test sees whatever was loaded last. Each test therefore gets a
// fresh load in SetUp and gives the tables back in TearDown, which costs a load per test but keeps
// the tests independent of their order.
class WorldFiles : public testing::TestWithParam<WorldKind> {
protected:
    void SetUp() override {
        if (GetParam() == WorldKind::kBuilt) {
            // The skip leaves SetUp, and GoogleTest then leaves out the test body. TearDown is
            // still called, so ReleaseTableModules also runs after a skipped test that has loaded
            // nothing. One file stands for the whole data set in this check.
            if (!fs::exists(fs::path(RZQQV_INSTALL_DIR) / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
            LoadWorld(RZQQV_INSTALL_DIR);
        } else {
            // A fatal failure inside LoadWorld returns only from there, but GoogleTest notices it
            // when SetUp ends and does not start the test body on half-loaded tables.
            LoadWorld(WorldFolder());
        }
    }
    void TearDown() override { ReleaseTableModules(); }
};

// Each TEST_P below runs twice, under names such as World/WorldFiles.EveryHorseHasAFigure/Built.
// The suffix has to be unique and may hold only letters, digits and underscores; without the
// naming function the suffixes would be 0 and 1.
INSTANTIATE_TEST_SUITE_P(World, WorldFiles, testing::Values(WorldKind::kGenerated, WorldKind::kBuilt),
                         [](const testing::TestParamInfo<WorldKind>& info) {
                             return info.param == WorldKind::kBuilt ? std::string("Built") : std::string("Generated");
                         });

// Writes the world a second time into its own folder and compares it with the shared one. Both are
// written in one process, so state that one run leaves behind for the next shows up as a
// difference, as would anything that depends on the clock or on memory addresses.
TEST(WorldGenerator, TheSameSourcesAndSeedGiveTheSameBytes) {
    const std::string again = WriteWorld("world-again");
    for (const char* name : kWorldFiles) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> first = ReadFile(fs::path(WorldFolder()) / name);
        // Two empty results would compare equal, so an empty file is ruled out before the
        // comparison.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, ReadFile(fs::path(again) / name));
    }
    // A database file is four bytes longer than the constant for its contents. The glyph file
    // below is checked against its full size, with nothing added.
    EXPECT_EQ(ReadFile(fs::path(again) / "RZQDATA1.RZQ").size(), kHorseDatabaseBytes + 4u);
    EXPECT_EQ(ReadFile(fs::path(again) / "RZQDATA2.RZQ").size(), kPeopleDatabaseBytes + 4u);
    EXPECT_EQ(ReadFile(fs::path(again) / "RZQQV3.RZQ").size(), kCreatedNamesFileBytes + 4u);
    EXPECT_EQ(ReadFile(fs::path(again) / "RZQDATAG.RZQ").size(), 2144u);
    // The working copies start as the base set.
    EXPECT_EQ(ReadFile(fs::path(again) / "RZQDATA1.RZQ"), ReadFile(fs::path(again) / "RZQQV1.RZQ"));
    EXPECT_EQ(ReadFile(fs::path(again) / "RZQDATA2.RZQ"), ReadFile(fs::path(again) / "RZQQV2.RZQ"));
}

// Each used record is emptied and filled again from the values its getters gave: a setter that
// refuses a stored value leaves a different record.
TEST_P(WorldFiles, EveryStoredValuePassesItsSetter) {
    // The walk works on the live tables. For each used record it saves the bytes, reads all
    // fields, clears the record, writes the fields back and compares the bytes.
    for (const TableRules& table : AllRules()) {
        uint32_t checked = 0;
        for (uint32_t id = table.first; id <= table.last; ++id) {
            if (!table.used(id)) continue;
            auto [record, bytes] = table.record(id);
            // This copy serves twice: as the expected result and as the backup from which a
            // damaged record is put back.
            const std::vector<uint8_t> before(record, record + bytes);
            std::vector<std::string> values;
            // All values have to be read before the record is cleared on the next line; read
            // afterwards, they would come from zeroes and the comparison would say nothing about
            // the setters.
            for (const FieldRule& f : table.fields) values.push_back(f.get(id));
            // Starting from zero is what makes the check strict. If a setter ignores a value of 5,
            // the byte stays 0 and not 5. On an untouched record the old 5 would still be there
            // and the refusal would go unseen.
            std::fill_n(record, bytes, 0);
            // Runs in list order, so a setter may rely on the fields in front of it, as the
            // owner's crown word relies on its use.
            for (size_t i = 0; i < table.fields.size(); ++i) table.fields[i].set(id, values[i]);
            // Compares the whole record, not field by field, so bits that no rule covers and bits
            // that a later setter disturbs are found too.
            if (std::vector<uint8_t>(record, record + bytes) != before) {
                std::string refused;
                // Reads the fields again to name the ones that no longer give their old value. If
                // the list after "refused:" is empty, the getters agree and the difference lies in
                // bytes that no rule reads, which points to a missing rule.
                for (size_t i = 0; i < table.fields.size(); ++i) {
                    if (table.fields[i].get(id) != values[i]) refused += " " + table.fields[i].name + "=" + values[i];
                }
                ADD_FAILURE() << table.name << " " << id << " changed; refused:" << refused;
                // Puts the old bytes back, so one bad record does not affect the records checked
                // after it.
                std::copy(before.begin(), before.end(), record);
            }
            ++checked;
        }
        // Fails when no slot was in use. Otherwise an empty table, or a used test that is never
        // true, would pass without a single check.
        EXPECT_GT(checked, 0u) << table.name;
    }
}

// The counts of world.txt and the id ranges the game's rules give each kind of horse and person.
// A person is drawn as the record says: a man with a man's face, a woman with a woman's.
TEST_P(WorldFiles, EveryPersonsFaceFitsTheRecordedSex) {
    // The sex arrives as a number, and anything but 0 counts as female. The comparison is between
    // two yes or no answers, so it fails both for a man with a woman's face and for a woman with a
    // man's.
    auto expectFits = [](const char* who, uint32_t id, int female, uint32_t face) {
        EXPECT_EQ(picture_tool::PortraitLooksFemale(static_cast<int32_t>(face)), female != 0)
            << who << " " << id << (female ? " (女)" : " (男)") << " has face " << face;
    };
    for (uint32_t id = 0; id < kRanchPersonCount; ++id)
        if (!IsRanchPersonSlotFree(id)) expectFits("ranch person", id, IsRanchPersonFemale(id), GetRanchPersonPortrait(id));
    // The trainer's portrait number is read through GetTrainerValue14, the accessor behind the
    // Face rule in AllRules.
    for (uint32_t id = 0; id < kTrainerCount; ++id)
        if (!IsTrainerSlotEmpty(id)) expectFits("trainer", id, IsTrainerFemale(id), GetTrainerValue14(id));
    for (uint32_t id = 0; id < kJockeyCount; ++id)
        if (!IsJockeySlotEmpty(id)) expectFits("jockey", id, IsJockeyFemale(id), GetJockeyFace(id));
    // The player's slot is left out whether or not it is in use; the other owners have to pass
    // like the rest of the people.
    for (uint32_t id = 0; id < kOwnerCount; ++id)
        if (!IsOwnerSlotEmpty(id) && id != kOwnerPlayer) expectFits("owner", id, IsOwnerFemale(id), GetOwnerFace(id));
}

// Every horse of the world has a figure: its picture index is one the figure key knows.
TEST_P(WorldFiles, EveryHorseHasAFigure) {
    // A key of 0 or more counts as a figure that exists, a negative one as a combination without a
    // figure. Index, coat and face mark are looked up together, so an index that is fine for one
    // coat can still fail with another.
    auto expectFigure = [](const char* who, uint32_t id, uint32_t foal, uint32_t index, uint32_t coat, uint32_t face) {
        EXPECT_GE(HorseFigureKey(foal, index, coat, face), 0) << who << " " << id << " picture " << index;
    };
    for (uint32_t id = 0; id < kRacehorseCount; ++id)
        if (!IsRacehorseSlotFree(id))
            expectFigure("racehorse", id, 0, GetHorsePictureIndex(id), GetHorseCoatColour(id), GetHorseFaceMark(id));
    for (uint32_t id = 0; id < kStallionNone; ++id)
        if (!IsStallionSlotFree(id))
            expectFigure("stallion", id, 0, GetStallionPictureIndex(id), GetStallionCoatColour(id), GetStallionFaceMark(id));
    for (uint32_t id = 0; id < kBroodmareNone; ++id)
        if (!IsBroodmareSlotFree(id))
            expectFigure("broodmare", id, 0, GetBroodmarePictureIndex(id), GetBroodmareCoatColour(id), GetBroodmareFaceMark(id));
    // Only young horses of age 0 ask for a foal's figure, with foal set to 1. From age 1 on they
    // are looked up like grown horses, which are passed with 0 in the loops above.
    for (uint32_t id = 0; id < kYoungHorseNone; ++id)
        if (!IsYoungHorseSlotFree(id))
            expectFigure("young horse", id, GetYoungHorseAge(id) == 0 ? 1 : 0, GetYoungHorsePictureIndex(id),
                         GetYoungHorseCoatColour(id), GetYoungHorseFaceMark(id));
}

// Measures the loaded tables against two kinds of expectation: counts from the world's sources,
// and id ranges written out here. A change to the sources moves the first kind by itself, while a
// change to the ranges has to be made in this test as well.
TEST_P(WorldFiles, TheWorldFillsTheRangesTheGameUses) {
    const tools::WorldSources& s = WorldSources();
    // Counts the used ids from first to last, both included. The caller passes the test for a used
    // slot, so one helper serves tables of different kinds.
    auto usedIn = [](uint32_t first, uint32_t last, auto used) {
        uint32_t n = 0;
        for (uint32_t id = first; id <= last; ++id) n += used(id) ? 1 : 0;
        return n;
    };
    auto racehorse = [](uint32_t id) { return !IsRacehorseSlotFree(id); };
    // The three ranges join without a gap and hold 2,900, 800 and 800 ids. Each one is counted by
    // itself, so a surplus in one region cannot hide a shortage in another.
    const struct {
        uint32_t first, last;
        const char* key;
    } detailed[] = {{0, 2899, "racehorses.japan"}, {2900, 3699, "racehorses.america"}, {3700, 4499, "racehorses.europe"}};
    for (const auto& r : detailed) {
        uint32_t n = usedIn(r.first, r.last, racehorse);
        EXPECT_LE(n, static_cast<uint32_t>(s.Value(r.key, 0)));
        // The count may fall short of the number in the sources by up to a tenth, but may not
        // exceed it. The product is taken before the division to keep the precision: 2,505 gives
        // 22,545 / 10 = 2,254 as the lowest count, with the fraction dropped.
        EXPECT_GE(n, static_cast<uint32_t>(s.Value(r.key, 0)) * 9 / 10) << r.key;
    }
    // The light part has to be full, with no slack as in the detailed part: the count must equal
    // the number of slots.
    EXPECT_EQ(usedIn(kRacehorseLightFirst, kRacehorseCount - 1, racehorse), kRacehorseCount - kRacehorseLightFirst);
    // Stallions, and broodmares below, have to match the sum of the three regional numbers
    // exactly. They are counted over the whole table, so this does not show how they are spread
    // over the regions.
    EXPECT_EQ(usedIn(0, kStallionNone - 1, [](uint32_t id) { return !IsStallionSlotFree(id); }),
              static_cast<uint32_t>(s.Value("stallions.japan", 0) + s.Value("stallions.america", 0) + s.Value("stallions.europe", 0)));
    EXPECT_EQ(usedIn(0, kBroodmareNone - 1, [](uint32_t id) { return !IsBroodmareSlotFree(id); }),
              static_cast<uint32_t>(s.Value("broodmares.japan", 0) + s.Value("broodmares.america", 0) + s.Value("broodmares.europe", 0)));
    EXPECT_GT(usedIn(0, kYoungHorseNone - 1, [](uint32_t id) { return !IsYoungHorseSlotFree(id); }), 500u);
    // Room is left for a season's foals, about 1,200, before the year end frees the retired.
    EXPECT_LT(usedIn(0, kAbilityCount - 1, [](uint32_t id) { return !IsAbilitySlotFree(id); }), kAbilityCount - 1500);

    // Every age of racing, and every class on the home circuit.
    std::set<uint32_t> ages, classes;
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        if (IsRacehorseSlotFree(id)) continue;
        ages.insert(GetHorseAge(id));
        // Ages are collected from all racehorses, classes only from ids below the first overseas
        // one. Horses from elsewhere would otherwise supply class 6 and hide its absence at home.
        if (id < kRacehorseOverseasFirst) classes.insert(GetHorseClass(id));
    }
    // Comparing whole sets works in both directions: an age from 2 to 7 that is missing fails, and
    // so does an age outside that range.
    EXPECT_EQ(ages, (std::set<uint32_t>{2, 3, 4, 5, 6, 7}));
    // Four classes must occur. Others are neither required nor forbidden.
    EXPECT_TRUE(classes.count(0) && classes.count(2) && classes.count(3) && classes.count(6));

    // Owners 0-39 and 58-237 in use, 40-57 left to the versus owners, the profiles and the player.
    for (uint32_t id = 0; id < kOwnerCount; ++id) {
        EXPECT_EQ(IsOwnerSlotEmpty(id) != 0, id >= 40 && id < 58) << "owner " << id;
    }
    // Ranches 0-24 and 42-97 named, 25-40 free for the rival owners, the player's ranch 41 with
    // its manager only.
    for (uint32_t id = 0; id < kRanchCount; ++id) {
        // Ranch 41 counts as unnamed like 25 to 40. What sets it apart is its manager, which is
        // checked after the loop.
        bool free = id >= 25 && id <= 41;
        EXPECT_EQ(GetRanchName(id)[0] == 0, free) << "ranch " << id;
    }
    EXPECT_LT(GetRanchPerson(kRanchPlayer), kRanchPersonCount);
    // The import pool's ranch, named but without a manager, is skipped by every ranch query, and it
    // starts empty: what stands there at the year end is offered to the player as imported.
    EXPECT_TRUE(IsRanchSlotFree(kRanchImportPool));
    for (uint32_t id = 0; id < kStallionNone; ++id)
        if (!IsStallionSlotFree(id)) { EXPECT_NE(GetStallionRanch(id), kRanchImportPool) << "stallion " << id; }
    for (uint32_t id = 0; id < kBroodmareNone; ++id)
        if (!IsBroodmareSlotFree(id)) { EXPECT_NE(GetBroodmareRanch(id), kRanchImportPool) << "broodmare " << id; }
    for (uint32_t id = 0; id < kTrainerCount; ++id) EXPECT_FALSE(IsTrainerSlotEmpty(id)) << "trainer " << id;
    for (uint32_t id = 0; id < kJockeyCount; ++id) EXPECT_FALSE(IsJockeySlotEmpty(id)) << "jockey " << id;
    for (uint32_t id = 0; id < kRanchPersonCount; ++id) {
        // Persons 78 to 93 have to be free, 93 - 78 + 1 = 16 of them, which is as many as there
        // are free ranches from 25 to 40. The comparison is exact, so a gap elsewhere fails as
        // well.
        EXPECT_EQ(IsRanchPersonSlotFree(id) != 0, id >= 78 && id <= 93) << "ranch person " << id;
    }
    for (uint32_t i = 0; i < kSpecialPersonCount; ++i) EXPECT_NE(GetSpecialPersonFamilyName(i)[0], 0);
    for (uint32_t i = 0; i < kSecretaryCount; ++i) EXPECT_NE(GetSecretaryFamilyName(i)[0], 0);
    // Only a lower bound, since lines beyond the root lines of the sources may be in use too.
    EXPECT_GE(usedIn(0, kSireLineNone - 1, [](uint32_t l) { return !IsSireLineFree(l); }), s.rootLines.size());
    EXPECT_EQ(g_EditedNameFlags, 0);
}

// The racehorses stand at the first week of a season: a two-year-old has not started, a
// three-year-old has run only its two-year-old season (a share of the crop not even that), the
// horses of the circuits and the regional tracks are open-class horses, and every detailed
// racehorse of three and more holds this season's next race from the game's own planners, the
// unraced three-year-olds a debut of the first weeks.
TEST_P(WorldFiles, TheRacehorsesStandAtTheStartOfASeasonWithTheirFirstRaces) {
    uint32_t threeYearOlds = 0;
    uint32_t unraced = 0;
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        if (IsRacehorseSlotFree(id)) continue;
        const uint32_t age = GetHorseAge(id);
        const bool home = IsDomesticId(id);
        // The starts are the sum of four turf and four dirt counters. Turf counters of 1, 0, 2 and
        // 1 with no dirt start give 4, which is just allowed for a home three-year-old.
        uint32_t starts = 0;
        for (uint32_t i = 0; i < 4; ++i) starts += GetHorseTurfPlacings(id, i) + GetHorseDirtPlacings(id, i);
        if (!home) { EXPECT_EQ(GetHorseClass(id), 6u) << "racehorse " << id; }
        if (age == 2) { EXPECT_EQ(starts, 0u) << "racehorse " << id; }
        if (age == 3 && home) { EXPECT_LE(starts, 4u) << "racehorse " << id; }
        // Cut down to 16 bits so that it can be compared with 0xFFFF, the value of a horse without
        // a next race, whatever width the getter returns.
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(id));
        // Light horses and two-year-olds must have no next race. The loop moves on here, because
        // the checks below take the race code apart and need a real one.
        if (id >= kRacehorseLightFirst || age == 2) {
            EXPECT_EQ(next, 0xFFFF) << "racehorse " << id;
            continue;
        }
        // This one is fatal because the lines after it read age, period, week and race out of the
        // code, which would be meaningless for an invalid one.
        ASSERT_TRUE(IsRaceCodeValid(next)) << "racehorse " << id;
        // The code carries an age, and it has to be the horse's own, also for the older horses: a
        // code with age 4 does not pass for a horse of five.
        EXPECT_EQ(GetCodeAge(next), age) << "racehorse " << id;
        // What follows concerns home three-year-olds only. Older horses and overseas horses have
        // passed their last check at this point.
        if (id >= kRacehorseOverseasFirst || age != 3) continue;
        // Counted before the raced ones drop out on the next line, so this is the whole crop and
        // can serve as the base of the share below.
        ++threeYearOlds;
        if (starts > 0) continue;
        ++unraced;
        EXPECT_EQ(GetHorseClass(id), 0u) << "racehorse " << id;
        // Turns period and week into a running week with four weeks to a period, counted from 0.
        // Period 2, week 3 gives 2 * 4 + 3 = 11 and passes; period 3, week 0 gives 12 and fails.
        // The debut therefore falls into the first twelve weeks.
        EXPECT_LT(GetCodePeriod(next) * 4 + GetCodeWeek(next), 12u) << "racehorse " << id;
        EXPECT_LE(GetRaceGrade(GetRaceIndexFromCode(next)), 1u) << "racehorse " << id;
    }
    // More than a fifth and less than half of the crop must be unraced. Multiplying avoids the
    // rounding of a division: with 500 three-year-olds, 101 to 249 unraced ones pass, since 100 *
    // 5 is not above 500 and 250 * 2 is not below it. An empty crop fails too, because 0 is not
    // above 0.
    EXPECT_GT(unraced * 5, threeYearOlds);
    EXPECT_LT(unraced * 2, threeYearOlds);
}

// The stud book, the visitors and the main jockeys stand as the year ends keep them: stallions of
// every age up to 30, pensioned from 24; broodmares of 4-23, out of breeding after 16; half the main
// jockeys riding, the oldest riding block the ids the first year end retires, the block it starts
// again waiting.
TEST_P(WorldFiles, TheBreedingStockAndJockeysStandAsTheYearEndsKeepThem) {
    std::set<uint32_t> stallionAges;
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        if (IsStallionSlotFree(id)) continue;
        const uint32_t age = GetStallionAge(id);
        stallionAges.insert(age);
        // Checks both directions: a pensioned stallion of 23 fails, and so does an active one of
        // 24.
        EXPECT_EQ(IsStallionRetired(id) != 0, age >= 24) << "stallion " << id << " of " << age;
    }
    EXPECT_EQ(*stallionAges.begin(), 4u);
    EXPECT_EQ(*stallionAges.rbegin(), 30u);
    // With 4 as the lowest and 30 as the highest age, 30 - 4 + 1 = 27 different values mean that
    // no age between them is missing.
    EXPECT_EQ(stallionAges.size(), 27u);
    for (uint32_t id = 0; id < kBroodmareNone; ++id) {
        if (IsBroodmareSlotFree(id)) continue;
        const uint32_t age = GetBroodmareAge(id);
        EXPECT_TRUE(age >= 4 && age <= 23) << "broodmare " << id << " of " << age;
        // State 2 is demanded only above 16. A younger mare may be in any state here, state 2
        // included.
        if (age > 16) { EXPECT_EQ(GetBroodmareBreedingState(id), 2u) << "broodmare " << id << " of " << age; }
    }
    for (uint32_t id = 0; id < kJockeyDetailedCount; ++id) {
        // The lower half of the ids must be active and the upper half inactive, so the place in
        // the table decides, not the age.
        const bool riding = id < kJockeyDetailedCount / 2;
        EXPECT_EQ(IsJockeyInactive(id) == 0, riding) << "jockey " << id;
        // Four neighbouring ids share an age, and age falls as the id rises: ids 0 to 3 are 48,
        // ids 4 to 7 are 47. The oldest block is thus at the start of the table. Waiting jockeys
        // are not held to this formula.
        if (riding) { EXPECT_EQ(GetJockeyAge(id), 48 - id / 4) << "jockey " << id; }
    }
}

// The start holds the crops where the year ends keep them below the tables: the home mares stand
// at the breeders' farms (0-24), whose places make the world's number; every home racehorse is a
// main owner's (0-39), whose fillies go to stud at home; each circuit has no seven-year-old filly
// (who would send a fifth mare a year to stud) and no more yearlings or mares in foal than its crop.
TEST_P(WorldFiles, TheStartHoldsTheCropsWhereTheYearEndsKeepThem) {
    const tools::WorldSources& s = WorldSources();
    uint32_t places = 0;
    // The room at a farm follows from the stage of its facility A. The sum over farms 0 to 24 has
    // to equal the number in the sources, so raising one farm by a stage means lowering another or
    // changing that number.
    for (uint32_t r = 0; r < 25; ++r) places += BroodmarePlacesOfStage(GetRanchFacilityA(r));
    EXPECT_EQ(places, static_cast<uint32_t>(s.Value("ranches.breeder-places", 0)));
    // Indexed by stud region, with 0 for home and 1 and 2 for the circuits. The accessors' results
    // are used as an index directly, so a region must not be above 2.
    uint32_t inFoal[3] = {}, yearlings[3] = {};
    for (uint32_t id = 0; id < kBroodmareNone; ++id) {
        if (IsBroodmareSlotFree(id)) continue;
        const uint32_t region = GetBroodmareStudRegion(id);
        if (region == 0) { EXPECT_LT(GetBroodmareRanch(id), 25u) << "broodmare " << id; }
        // Only a pregnancy value of 1 is counted; mares with any other value add nothing.
        inFoal[region] += GetBroodmarePregnancy(id) == 1 ? 1 : 0;
    }
    for (uint32_t id = 0; id < kYoungHorseNone; ++id) {
        // Yearlings are young horses of age 1; the foals of age 0 are left out. Region 0 is
        // counted as well, but not compared below.
        if (!IsYoungHorseSlotFree(id) && GetYoungHorseAge(id) == 1) ++yearlings[GetYoungHorseStudRegion(id)];
    }
    const uint32_t crop = static_cast<uint32_t>(s.Value("circuits.crop", 0));
    // The limit holds for each circuit by itself, so a small crop in one does not make room in the
    // other. Home is left out here because its mares are bounded by the farm places above.
    for (uint32_t region : {1u, 2u}) {
        EXPECT_LE(inFoal[region], crop) << "region " << region;
        EXPECT_LE(yearlings[region], crop) << "region " << region;
    }
    // Light horses are outside this loop. Of the detailed ones, those at home are checked for
    // their owner, those overseas for age and sex.
    for (uint32_t id = 0; id < kRacehorseLightFirst; ++id) {
        if (IsRacehorseSlotFree(id)) continue;
        if (id < kRacehorseOverseasFirst) {
            EXPECT_LT(GetHorseOwner(id), 40u) << "racehorse " << id;
        } else {
            // Both conditions have to meet for a failure: a horse of seven or more is allowed if
            // its sex is not 1, and a horse of sex 1 is allowed up to six.
            EXPECT_FALSE(GetHorseAge(id) >= 7 && GetHorseSex(id) == 1) << "racehorse " << id;
        }
    }
}

// Every reference between the tables points at something in use, each living horse owns its own
// ability record, and pedigrees climb several generations.
TEST_P(WorldFiles, TheTablesReferToEachOtherSoundly) { world_checks::ExpectSoundReferences(); }

TEST_P(WorldFiles, NamesAreUniqueAndTheChartsNameStudbookHorses) { world_checks::ExpectUniqueNames(); }

// A name and its reading are one name: every dictionary word a horse's name holds shows the Latin
// form its katakana reads, and every name fits its fields in both forms (the Latin one in 18
// letters, the katakana one in 14 characters).
TEST_P(WorldFiles, EveryLatinNameReadsAsItsKatakana) {
    uint32_t names = 0;
    // Takes the two words of a name. They are narrowed to 16 bits because the functions for name
    // pairs work on an array of two such words. The text in who goes into the messages, since the
    // words alone do not tell whose name is wrong.
    auto check = [&](uint32_t first, uint32_t second, const std::string& who) {
        const uint16_t pair[2] = {static_cast<uint16_t>(first), static_cast<uint16_t>(second)};
        for (uint32_t w : pair) {
            // Words from outside the dictionary are passed over, as only the dictionary gives the
            // two forms that are compared here. The length checks after the loop still apply to
            // the whole name.
            if (!IsDictionaryWord(w)) continue;
            char kana[40], latin[40];
            // The third argument picks the form, 0 for katakana and 1 for Latin. The Latin text
            // stored in the dictionary is compared with the one LatinFormOf derives from the
            // katakana, so an entry whose two forms drift apart is found through a horse that uses
            // it.
            GetWordText(w, kana, 0, sizeof kana);
            GetWordText(w, latin, 1, sizeof latin);
            EXPECT_EQ(latin, tools::LatinFormOf(kana)) << who << ", word " << w;
        }
        EXPECT_TRUE(IsNamePairShort(pair)) << who;
        char kana[2 * kPairCodeBytes];
        GetNamePairText(pair, kana, 0, sizeof kana);
        EXPECT_LE(KanaNameLength(kana), 14u) << who;
        ++names;
    };
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (!IsRegistrySlotFree(id)) check(GetRegistryNameWord(id, 0), GetRegistryNameWord(id, 1), "registry " + std::to_string(id));
    }
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        if (IsRacehorseSlotFree(id)) continue;
        check(GetHorseNameWord(id, 0), GetHorseNameWord(id, 1), "racehorse " + std::to_string(id));
        // Only light horses store the dam's name as words, so only they have a second name to
        // check. The accessors take the index counted from 0, hence the conversion.
        if (id >= kRacehorseLightFirst) {
            const uint32_t light = ToRacehorse2Index(id);
            check(GetHorse2DamNameWord(light, 0), GetHorse2DamNameWord(light, 1), "dam of " + std::to_string(id));
        }
    }
    // Keeps the test from passing on a nearly empty world. The figure counts checks, not different
    // names: a name found both in the registry and on a racehorse counts twice.
    EXPECT_GT(names, 15000u);
}

TEST(CustomGlyphs, TheFileHoldsFourRunsOfDistinctGlyphs) {
    // Taken as a copy, unlike in the other tests, because a glyph is removed from it below. The
    // shared sources must stay whole for the tests that run later.
    tools::WorldSources s = WorldSources();
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(tools::BuildCustomGlyphFile(s, file, error)) << error;
    ASSERT_EQ(file.size(), 2144u);
    // 39 of 16 x 16, then the four numerals at 24, 32 and 12 pixels.
    std::set<std::vector<uint8_t>> distinct;
    // A glyph of 16 x 16 pixels at one bit each takes 16 * 16 / 8 = 32 bytes. Glyph 38 ends at 39
    // * 32 = 1,248, exactly where the first run of numerals begins.
    for (uint32_t g = 0; g < 39; ++g) {
        std::vector<uint8_t> bits(file.begin() + g * 32, file.begin() + (g + 1) * 32);
        // A glyph is blank when all 32 of its bytes are 0. The message gives the character number,
        // which starts at 30241, so the last of the 39 is 30279.
        EXPECT_NE(std::count(bits.begin(), bits.end(), 0), 32) << "glyph " << 30241 + g << " is blank";
        distinct.insert(bits);
    }
    EXPECT_EQ(distinct.size(), 39u);
    // The offsets follow from the sizes before them. 24 x 24 pixels take 72 bytes, and 1,248 + 4 *
    // 72 = 1,536; 32 x 32 pixels take 128, and 1,536 + 4 * 128 = 2,048. The last run has 24 bytes
    // to a glyph, two for each of 12 rows, and ends at 2,048 + 4 * 24 = 2,144, the size of the
    // file.
    const struct {
        uint32_t offset, bytes;
    } runs[] = {{1248, 72}, {1536, 128}, {2048, 24}};
    for (const auto& run : runs) {
        // A new set for each run, since the four numerals have to differ from each other within
        // one size. Equal bytes in two different sizes would not matter.
        std::set<std::vector<uint8_t>> numerals;
        for (uint32_t k = 0; k < 4; ++k) {
            numerals.emplace(file.begin() + run.offset + k * run.bytes, file.begin() + run.offset + (k + 1) * run.bytes);
        }
        EXPECT_EQ(numerals.size(), 4u) << run.offset;
    }
    // A glyph missing from glyphs.txt is an error, not a blank.
    s.glyphs.pop_back();
    EXPECT_FALSE(tools::BuildCustomGlyphFile(s, file, error));
}

// The data set the build wrote: every database file loads through the game's loaders, holds a
// sound world, and is saved back byte for byte.
TEST(BuiltDataSet, EveryDatabaseFileLoadsAndSavesBackUnchanged) {
    const fs::path built(RZQQV_INSTALL_DIR);
    // Only the first file is looked for. If it is there, the others are expected too: copy_file
    // throws when its source is missing, which GoogleTest reports as a failure of this test.
    if (!fs::exists(built / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    // The test saves over the files it loads, so it works on a copy and leaves the built data set
    // as it was.
    const std::string copy = test_support::MakeTempDir("built");
    // RZQDATA3.RZQ is copied along but is not among the files loaded and saved below.
    for (const char* name : {"RZQDATA1.RZQ", "RZQDATA2.RZQ", "RZQDATA3.RZQ", "RZQQV1.RZQ", "RZQQV2.RZQ", "RZQQV3.RZQ"}) {
        fs::copy_file(built / name, fs::path(copy) / name);
    }
    EXPECT_EQ(fs::file_size(built / "RZQDATAG.RZQ"), 2144u);
    // Only allocates the tables and loads the dictionary. The databases follow one at a time in
    // the loop, so each file is saved directly after its own load.
    StartTables(copy);
    const tools::WorldSources& s = WorldSources();
    // The last number selects the seed of the file: 0 for horses, 1 for people, 2 for created
    // names. A base file and its working copy share a number, which fits the test above that
    // expects the two to be equal byte for byte.
    const struct {
        const char* name;
        int (*load)(const char*);
        int (*save)(const char*);
        uint32_t file;
    } files[] = {{"RZQDATA1.RZQ", LoadHorseDatabase, SaveHorseDatabase, 0}, {"RZQDATA2.RZQ", LoadPeopleDatabase, SavePeopleDatabase, 1},
                 {"RZQQV1.RZQ", LoadHorseDatabase, SaveHorseDatabase, 0},   {"RZQQV2.RZQ", LoadPeopleDatabase, SavePeopleDatabase, 1},
                 {"RZQQV3.RZQ", LoadCreatedNames, SaveCreatedNames, 2}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Has to be read before the save, which writes to the same name and would replace the
        // bytes to compare with.
        const std::vector<uint8_t> original = ReadFile(fs::path(copy) / f.name);
        ASSERT_EQ(f.load(f.name), 1);
        // The seed is set right before the save, so that random numbers drawn while saving repeat
        // those of the build. A draw between this line and the save would shift the sequence and
        // change the bytes.
        SetRandomSeed(tools::WorldFileSeed(s, f.file));
        ASSERT_EQ(f.save(f.name), 1);
        EXPECT_EQ(ReadFile(fs::path(copy) / f.name), original);
    }
    // This test does not use the WorldFiles fixture, so it has to release the tables it allocated.
    ReleaseTableModules();
}

// The glyph cache the build wrote is the one the game would draw from the fonts at its first start.
TEST(BuiltDataSet, TheGlyphCacheIsTheOneTheGameDraws) {
    const fs::path built(RZQQV_INSTALL_DIR);
    // Looks for the cache file itself and not for the first database file, since this test needs
    // no table.
    if (!fs::exists(built / "RZQDATAG.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    const std::string drawn = test_support::MakeTempDir("glyph-cache");
    // The platform is given an empty folder, so the cache compared below is one drawn in this test
    // and not one that was already there. No tables are allocated, as drawing the glyphs does not
    // call for them here.
    test_support::FreshPlatform(drawn);
    BuildGlyphCacheFile(kGlyphCacheFileName);
    // Ends the test with a clear message when nothing was drawn, before the comparison tries to
    // read a file that is not there.
    ASSERT_TRUE(fs::exists(fs::path(drawn) / kGlyphCacheFileName)) << "no font to draw from";
    // The bytes depend on the fonts they are drawn from, so the two files can be equal only if
    // this run finds the fonts that the build used.
    EXPECT_EQ(ReadFile(built / kGlyphCacheFileName), ReadFile(fs::path(drawn) / kGlyphCacheFileName));
}

}  // namespace

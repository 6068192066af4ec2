// The trial ladder's rules that need no screen.
#include "customrace/trial_rules.h"

#include <algorithm>

#include "customrace/custom_race_setup.h"
#include "database/rules/carried_weight.h"
#include "database/entities/racecourse.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"

namespace {


// A preset of the band: ids 0-5 the course specialists, 6-9 the distances, 10-13 the rest.
uint32_t RandomPresetOf(uint32_t first, uint32_t count) { return first + RandomBelow(static_cast<uint16_t>(count)); }

// Indexed by category, at levels 0-9, 14 and 19. The dirt categories 5-7 repeat the indices of
// categories 0-2.
constexpr uint8_t kFixedDistances[8] = {2, 7, 13, 17, 24, 2, 7, 13};
// By band (levels 10-11, 12-13, 15-16, 17-18) and category: two distances, and a third when below 28.
constexpr uint8_t kBandDistances[4][8][3] = {
    {{0, 4, 28}, {4, 9, 28}, {9, 15, 28}, {13, 15, 19}, {19, 22, 26}, {0, 4, 28}, {4, 9, 4}, {8, 9, 16}},
    {{7, 9, 28}, {0, 2, 13}, {7, 17, 18}, {9, 22, 24}, {13, 15, 17}, {7, 8, 9}, {0, 2, 13}, {4, 7, 17}},
    {{0, 4, 28}, {4, 9, 28}, {8, 9, 16}, {13, 14, 28}, {16, 17, 28}, {0, 4, 28}, {4, 9, 28}, {9, 15, 28}},
    {{7, 8, 9}, {0, 2, 13}, {4, 7, 17}, {8, 9, 28}, {13, 14, 28}, {7, 9, 28}, {0, 2, 13}, {7, 17, 18}},
};

// Besides the fixed distance, these levels get their racecourse from PickSuitedCourse instead of a
// plain draw.
bool IsFixedCourseLevel(uint32_t level) { return level <= 9 || level == 14 || level == 19; }

// Levels with a course picked for the horse: the courses of the kind the twist asks for, scored
// by how well they suit the horse (or, with a twist, how badly), one of the best taken.
uint32_t PickSuitedCourse(const RaceRunner& horse, uint32_t surface, uint32_t distance, int32_t twist) {
    // Holds the ids tied at the best score so far. A strictly higher score empties it, and the
    // start of -1 lets even a course scoring 0 become a candidate.
    uint32_t best[kRacecourseCount];
    uint32_t bestCount = 0;
    int32_t bestScore = -1;
    for (uint32_t id = 0; id < kRacecourseCount; ++id) {
        // Twist 0 keeps only the courses IsRacecourse10To50 accepts, and every other twist, -1
        // included, keeps only those it rejects. A course that doesn't run the distance on this
        // surface is dropped in both cases.
        if ((IsRacecourse10To50(id) != 0) != (twist == 0) || !HasTrackDistance(id, surface, distance)) continue;
        const uint32_t turning = HasTrackSurfaceFlag0(id, surface) ? horse.GetFlagB() : horse.GetFlagC();
        int32_t score = 0;
        // The weights 100, 10 and 1 rank the three tests, so a lower one only breaks ties of those
        // above it. Each test wants its flag clear unless its own twist number turns it round.
        // With twist 3, a course with the horse's flag clear, surface flag 2 clear and the layout
        // flag set scores the full 111. Twists -1 and 4 want all three clear.
        if ((turning != 0) == (twist == 1)) score += 100;
        if ((HasTrackSurfaceFlag2(id, surface) != 0) == (twist == 2)) score += 10;
        if ((HasTrackLayoutFlag(id) != 0) == (twist == 3)) score += 1;
        if (score > bestScore) bestScore = score, bestCount = 0;
        if (score == bestScore) best[bestCount++] = id;
    }
    if (bestCount == 0) return kRacecourseNone;
    // A single candidate is taken without drawing a random number.
    return best[bestCount < 2 ? 0 : RandomBelow(static_cast<uint16_t>(bestCount))];
}

uint32_t PickAnyCourseCount(uint32_t surface, uint32_t distance) {
    uint32_t count = 0;
    for (uint32_t id = 0; id < kRacecourseCount; ++id) count += HasTrackDistance(id, surface, distance) ? 1 : 0;
    return count;
}

// Searches outwards one step at a time, the shorter distance before the longer: from 7 it tries 6,
// 8, 5, 9 and so on. With no course on the surface at any other distance, the given one comes back
// unchanged.
uint32_t NearestDistance(uint32_t surface, uint32_t distance) {
    for (uint32_t step = 1; step < kDistanceIndexCount; ++step) {
        for (int32_t d : {static_cast<int32_t>(distance - step), static_cast<int32_t>(distance + step)}) {
            // Below index 0 the unsigned subtraction wraps and the cast turns it negative, so the
            // sign must be tested before the value goes back to unsigned.
            if (d >= 0 && d < static_cast<int32_t>(kDistanceIndexCount) && PickAnyCourseCount(surface, static_cast<uint32_t>(d)) > 0) {
                return static_cast<uint32_t>(d);
            }
        }
    }
    return distance;
}

// Every racecourse running the distance on the surface has the same chance. The result is
// kRacecourseNone when there is none, which sends BuildTrialRace to the other surface.
uint32_t PickAnyCourse(uint32_t surface, uint32_t distance) {
    uint32_t found[kRacecourseCount];
    uint32_t count = 0;
    for (uint32_t id = 0; id < kRacecourseCount; ++id) {
        if (HasTrackDistance(id, surface, distance)) found[count++] = id;
    }
    if (count == 0) return kRacecourseNone;
    return found[RandomBelow(static_cast<uint16_t>(count))];
}

}  // namespace

uint32_t TrialDistanceIndex(uint32_t level, uint32_t category) {
    // Keeps the index inside the eight columns of both distance tables.
    category &= 7;
    if (IsFixedCourseLevel(level)) return kFixedDistances[category];
    if (level >= 20) return RandomBelow(28);
    // Levels 14 and 19 have already returned, so the third band holds just 15 and 16 and the last
    // just 17 and 18.
    const uint32_t band = level <= 11 ? 0 : level <= 13 ? 1 : level <= 16 ? 2 : 3;
    const uint8_t* triple = kBandDistances[band][category];
    // A third entry of 28 lies outside the indices 0-27 and means that there are only two. In band
    // 0, category 0 {0, 4, 28} draws from two distances and category 3 {13, 15, 19} from three.
    return triple[RandomBelow(triple[2] < 28 ? 3 : 2)];
}

void BuildTrialRace(const TrialRun& run) {
    g_RaceMode = kRaceModeTrial;
    // The seed keeps only the low 16 bits. It is drawn before everything else here, so moving it
    // would shift all the later draws.
    g_RaceSeed = static_cast<uint32_t>(NextRandom()) & 0xFFFF;
    CustomRaceConditions& c = g_CustomRaceConditions;
    c.SetRaceId(0xFFFF);
    char name[32];
    FormatString(name, "トライアルLV%d", run.level + 1);
    c.SetName(name);
    uint32_t surface = TrialSurface(run.level, run.category);
    uint32_t distance = TrialDistanceIndex(run.level, run.category);
    // A distance no racecourse runs on either surface (a thin data set) gives way to the nearest
    // one the level's surface has, so the ladder always gets a race the engine can run.
    if (PickAnyCourseCount(0, distance) + PickAnyCourseCount(1, distance) == 0) distance = NearestDistance(surface, distance);
    // The twist is 0-4 at levels 5-8 and -1 elsewhere, where no random number is spent on it.
    const int32_t twist = run.level >= 5 && run.level <= 8 ? static_cast<int32_t>(RandomBelow(5)) : -1;
    uint32_t course = kRacecourseNone;
    for (uint32_t tries = 0; tries < 2 && course == kRacecourseNone; ++tries) {
        // The swapped surface stays in the variable, so SetSurface below records the one the
        // course was really found on.
        if (tries == 1) surface = 1 - surface;   // no racecourse runs it on this surface
        course = IsFixedCourseLevel(run.level) ? PickSuitedCourse(run.horse.runner, surface, distance, twist)
                                               : PickAnyCourse(surface, distance);
    }
    if (course == kRacecourseNone) course = 0;
    uint32_t going = 0;
    // Levels 5-8 get going 0 or 1, raised to 2 or 3 by twist 4, which changes nothing in the
    // choice of course. The other fixed levels keep 0, and the rest draw 0-3.
    if (run.level >= 5 && run.level <= 8) going = RandomBelow(2) + (twist == 4 ? 2 : 0);
    else if (!IsFixedCourseLevel(run.level)) going = RandomBelow(4);
    c.SetCourse(course);
    c.SetSurface(surface);
    c.SetDistanceIndex(distance);
    // The weather is rolled from the going, so the going has to be settled first.
    c.SetWeather(RollCustomCondition(going));
    c.SetGoing(going);
    c.SetRaceNumber(0);
    c.Prepare(1);
}

uint32_t TrialSurface(uint32_t level, uint32_t category) {
    const uint32_t own = category >= 5 ? 1 : 0;
    return level <= 14 || level == 19 ? own : 1 - own;
}

// Level and place both count from 0: second place (1) at level 4 gives 2 x 5 x 10 = 100, or 50 for
// a substitute. The product is a multiple of 10, so the halving loses nothing.
uint32_t TrialPoints(uint32_t level, uint32_t place, bool bySubstitute) {
    // Must come before the subtraction, which is unsigned and would wrap for a place above 3.
    if (place > 2) return 0;
    const uint32_t points = (3 - place) * (level + 1) * 10;
    return bySubstitute ? points / 2 : points;
}

bool TrialOffersGoingOn(uint32_t level, uint32_t place) { return place <= 2 && level < kTrialLastLevel; }

// Draws a speciality 0-13 first. Adding 14 then gives the grade-1 preset of the same speciality.
uint32_t PickTrialAward(const TrialData& data, uint32_t level, uint32_t rival) {
    uint32_t id = 0;
    if (level <= 4 || level > kTrialLastAwardLevel) {
        id = RandomPresetOf(0, 6);
    } else if (level <= 9) {
        id = ChancePercent(25) ? RandomPresetOf(0, 6) : RandomPresetOf(6, 4);
    } else {
        // The second chance is only drawn when the first fails, so its share is taken from what is
        // left. At levels 10-14 that makes 14% course specialists, about 28% distance ones (33% of
        // 86%) and about 58% others. From level 20 the three come out nearly equal.
        const uint32_t d = level <= 14 ? 14 : level <= 19 ? 25 : 33;
        const uint32_t c = level <= 19 ? 33 : 50;
        if (ChancePercent(d)) id = RandomPresetOf(0, 6);
        else if (ChancePercent(c)) id = RandomPresetOf(6, 4);
        else id = RandomPresetOf(10, 4);
    }
    if (rival < kTrialRivals) return id + 14;
    // Unlocked is tested first, so a preset still locked spends no draw on the 5% chance.
    if (data.Unlocked(id + 14) && ChancePercent(5)) return id + 14;
    return id;
}

uint32_t TrialAwardFor(const TrialData& data, uint32_t level, uint32_t place, bool bySubstitute, uint32_t rival) {
    if (place != 0 || bySubstitute || level > kTrialLastAwardLevel) return kNoPreset;
    return PickTrialAward(data, level, rival);
}

// Reads the race globals, so the answer belongs to the race set up at the moment of the call.
// Cases 0 and 1 test the same flag in opposite senses, so a race suits exactly one of them.
bool RaceSuitsSpeciality(uint32_t speciality, uint32_t runningStyle) {
    switch (speciality) {
        case 0: return (g_RaceFlags & kRaceFlagCourse0) != 0;
        case 1: return (g_RaceFlags & kRaceFlagCourse0) == 0;
        case 2: return (g_RaceFlags & kRaceFlagLayout) != 0;
        case 3: return (g_RaceFlags & kRaceFlagCourse2) != 0;
        case 4: return g_CustomRaceConditions.IsAwayRace() != 0;
        case 5: return g_RaceGoing != 0;
        case 10: return g_RaceSurface == 0;
        case 11: return g_RaceSurface == 1;
        case 12: return runningStyle == 0;
        case 13: return runningStyle == 3;
        default: return speciality >= 6 && speciality <= 9;   // the distance specialists always suit
    }
}

void BuildPresetHorseTable(TrialRun& run, EntrantTable& out) {
    ClearEntrantTable(out);
    // Changes below go to the entrant and leave run.horse as it was, so the next race starts again
    // from the real trial horse.
    out.horses[0] = run.horse;
    out.count = 1;
    if (run.runnerChoice != 2 || run.substitute >= kPresetCount) return;
    RaceRunner& r = out.horses[0].runner;
    // Presets 14-27 repeat the specialities of 0-13 at grade 1: substitute 20 is speciality 6 with
    // grade1 set.
    const uint32_t speciality = run.substitute % 14;
    const bool grade1 = run.substitute >= 14;
    const int32_t speed = static_cast<int32_t>(r.GetSpeed());
    if (RaceSuitsSpeciality(speciality, run.runningStyle)) {
        // Grade 1 has a floor as well as a ceiling: speed 55 becomes 63 and is lifted to 70, while
        // 95 stops at 100. The lower grade only gains 3.
        r.SetSpeed(grade1 ? std::max(70, std::min(speed + 8, 100)) : std::min(speed + 3, 100));
    } else {
        r.SetSpeed(std::max(speed - 3, 1));
    }
    static constexpr int32_t kStaminas[4] = {10, 30, 60, 100};
    switch (speciality) {
        case 0: r.SetFlagB(0), r.SetFlagC(1); break;
        case 1: r.SetFlagB(1), r.SetFlagC(0); break;
        case 2: r.SetAbilityFlag(0), r.SetTrait1(1); break;
        case 3: r.SetAptitude2(3), r.SetTrait2(0); break;
        case 4: r.SetAptitude9(3); break;
        case 5: r.SetAptitude2(3), r.SetTrait1(1); break;
        case 10: r.SetAptitude7(0); break;
        case 11: r.SetAptitude7(2); break;
        case 12: r.SetAptitude5(3), r.SetTrait1(1); break;
        case 13: r.SetAptitude4(3), r.SetTrait1(2); break;
        default:
            // Only specialities 6-9 reach the default, so the index is 0-3. Stamina is replaced
            // outright, while the two aptitudes are only raised to 2 if they were lower.
            r.SetStamina(kStaminas[speciality - 6]);
            r.SetAptitude3(std::max<int32_t>(static_cast<int32_t>(r.GetAptitude3()), 2));
            r.SetAptitude4(std::max<int32_t>(static_cast<int32_t>(r.GetAptitude4()), 2));
            break;
    }
    r.SetName(GetPresetName(run.substitute));
    // The use is counted as the table is built, so building it twice for one race would count two.
    run.substituteUses = std::min(run.substituteUses + 1, kMaxSubstituteUses);
}

const char* GetTrialRivalName(uint32_t rival) {
    static constexpr const char* kPrefixes[8] = {"スプリン", "マイラ", "ミドラ", "クラシカ", "ステヤ", "スプリダ", "マイラダ", "ミドラダ"};
    static constexpr const char* kGrades[3] = {"スパロー", "ペンギン", "イーグル"};
    static char names[kTrialRivals][32];
    if (rival >= kTrialRivals) return "";
    if (rival == 24) return "オーランフェニクス";
    // Each name is built at its first request and kept in static storage, so the pointer stays
    // valid. Rival 24 has to return earlier because 24 / 3 is past the eight prefixes. Rival 7
    // joins prefix 2 and grade 1.
    if (names[rival][0] == '\0') FormatString(names[rival], "%s%s", kPrefixes[rival / 3], kGrades[rival % 3]);
    return names[rival];
}

// Measured from the race itself, which can differ from the run's category once the level has
// changed the surface or distance. A distance of 1800 gives 2 on turf and 7 on dirt.
uint32_t TrialRaceCategory() {
    const uint32_t d = g_RaceDistance;
    if (g_RaceSurface == 1) return d <= 1399 ? 5 : d <= 1799 ? 6 : 7;
    return d <= 1399 ? 0 : d <= 1799 ? 1 : d <= 2199 ? 2 : d <= 2599 ? 3 : 4;
}

namespace {

constexpr int32_t kNoGrade = -1;

// The rival's grade at a level (kNoGrade for none), the draws in the written order.
int32_t RollRivalGrade(uint32_t level) {
    // Only levels ending in 4 or 9 can have a rival. A case that calls another level makes that
    // level's draws with the chance left over: level 14 gives grade 1 in 20%, grade 0 in 56% (70%
    // of 80%) and nobody in 24%.
    switch (level) {
        case 4: return ChancePercent(20) ? 0 : kNoGrade;
        case 9: return ChancePercent(70) ? 0 : kNoGrade;
        case 14: return ChancePercent(20) ? 1 : RollRivalGrade(9);
        case 19: return ChancePercent(70) ? 1 : 0;
        case 24: return ChancePercent(10) ? 1 : ChancePercent(40) ? 0 : kNoGrade;
        case 29: return ChancePercent(1) ? 3 : RollRivalGrade(14);
        case 34: return ChancePercent(3) ? 3 : ChancePercent(10) ? 2 : RollRivalGrade(19);
        case 39: return ChancePercent(5) ? 3 : ChancePercent(70) ? 2 : 1;
        case 44: return ChancePercent(15) ? 3 : 2;
        case 49: return ChancePercent(50) ? 3 : kNoGrade;
        default: return kNoGrade;
    }
}

}  // namespace

uint32_t RollTrialRival(uint32_t level, CustomHorse& horse) {
    const int32_t grade = RollRivalGrade(level);
    if (grade == kNoGrade) return kNoRival;
    const uint32_t category = TrialRaceCategory();
    // Three grades per category fill 0-23, so category 4 with grade 2 is rival 14. Grade 3 is the
    // same rival 24 in every category.
    const uint32_t rival = grade == 3 ? 24 : category * 3 + static_cast<uint32_t>(grade);
    RaceRunner& r = horse.runner;
    // Average first, then the grade's strengths.
    r.SetAptitude2(3), r.SetAptitude3(3), r.SetAptitude4(3), r.SetAptitude6(3), r.SetAptitude9(3);
    r.SetSex(0), r.SetAge(4), r.SetFaceMarkGroup(0);
    r.SetLegMark1(0), r.SetLegMark2(0), r.SetLegMark3(0), r.SetLegMark4(0);
    r.SetBodyWeight(480), r.SetBestBodyWeight(480);
    r.SetMaturity(90), r.SetCondition(90), r.SetRating55(90);
    r.SetAbilityFlag(0), r.SetFlagB(0), r.SetFlagC(0), r.SetTrait1(0), r.SetDistanceMargin(0), r.SetExperience(0);
    static constexpr int32_t kSpeeds[4] = {69, 73, 77, 86};
    static constexpr int32_t kStaminas[8] = {15, 35, 50, 60, 100, 15, 35, 60};
    static constexpr int32_t kAptitude5[4] = {2, 3, 3, 3}, kAptitude1[4] = {0, 0, 3, 3}, kAptitude8[4] = {1, 4, 3, 0};
    static constexpr uint32_t kOwners[4] = {13, 7, 23, 13};
    r.SetSpeed(kSpeeds[grade]);
    // Rival 24's stamina follows the distance, 70 at 2400 and the full 100 from 3000 up. The
    // others take the value of their category.
    r.SetStamina(grade == 3 ? std::min((static_cast<int32_t>(g_RaceDistance) - 1000) / 20, 100) : kStaminas[category]);
    r.SetAptitude5(kAptitude5[grade]);
    r.SetAptitude1(kAptitude1[grade]);
    r.SetCoatGroup(kAptitude8[grade]);
    SetRunnerSilksOfOwner(r, kOwners[grade]);
    r.SetName(GetTrialRivalName(rival));
    return rival;
}

void SetUpTrialField(TrialRun& run, EntrantTable& table) {
    uint16_t posts[kMaxEntrants];
    for (uint16_t i = 0; i < kMaxEntrants; ++i) posts[i] = i;
    ShuffleUint16(posts, kMaxEntrants, kMaxEntrants);
    FillRandomEntrants(table, run.level);
    // Entrant 1 becomes the rival, so the roll must follow the random fill, which would otherwise
    // overwrite it. The race must be set up by then, since the rival's category is read from it.
    run.rival = table.count > 1 ? RollTrialRival(run.level, table.horses[1]) : kNoRival;
    const uint32_t count = std::min(table.count, kMaxEntrants);
    g_RunnerCount = count;
    uint32_t trialPost = 0;
    for (uint32_t post = 0; post < count; ++post) {
        const uint32_t e = posts[post] < count ? posts[post] : 0;
        CustomHorse& horse = table.horses[e];
        // Read before the reset and put back after it, so the rider survives
        // ResetEntrantRaceFields.
        const uint16_t jockey = horse.Jockey() < kNoJockey ? horse.Jockey() : kNoJockey;
        ResetEntrantRaceFields(horse);
        horse.SetJockey(jockey);
        horse.weight = static_cast<uint8_t>(GetStandardWeightCarried(horse.runner.GetAge(), horse.runner.GetSex()));
        horse.post = static_cast<uint8_t>(post);
        if (horse.runner.IsPlayerOwned()) horse.flags |= kEntrantPlayerMark;
        PlaceEntrantAtPost(horse, post);
        // Written only when there is a rival; otherwise the run keeps its previous rivalPost, so
        // check run.rival before using it.
        if (e == 1 && run.rival < kTrialRivals) run.rivalPost = post;
        if (e == 0) trialPost = post;
    }
    run.post = trialPost;
    g_CustomRunnerSource.PrepareRunners(g_CustomRaceConditions);
    // Set after PrepareRunners so that the preparation can't replace the style chosen for the run.
    g_UsualStyles[trialPost] = static_cast<uint8_t>(run.runningStyle);
}

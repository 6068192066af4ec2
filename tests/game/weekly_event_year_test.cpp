// A game year of the sample world under automatic advance with the player holding racehorses,
// young horses and broodmares, as the weekly events see it: every action the event manager runs is
// logged with its date and result, and the year is played twice. The optimised build that
// `make test` runs beside the sanitized one plays the year (RZQQV_SEASON_YEARS=2); the sanitized
// build plays its first weeks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/rules/race_plan.h"
#include "database/entities/racehorse.h"
#include "database/entities/young_horse.h"
#include "events/event_manager.h"
#include "framework/numbers.h"
#include "game/main_loop.h"
#include "info/dialogue.h"
#include "tests/game/program_reset.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"

#ifndef RZQQV_SEASON_YEARS
#define RZQQV_SEASON_YEARS 0
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kYearRunInstalled(RZQQV_INSTALL_DIR);

struct YearRunLog {
    std::vector<std::string> lines;
    // "year week slot" of the command-phase event each week offered (-1 for none).
    std::vector<std::string> offers;
    bool hundredthUsedUp = false;
    uint64_t digest = 0xCBF29CE484222325ull;
    size_t talks = 0, menus = 0;
};

YearRunLog* g_YearRunLog = nullptr;
uint32_t g_YearRunEnd = 0;

void YearRunHearAction(int category, uint32_t slot, int result) {
    g_YearRunLog->lines.push_back(std::to_string(GetYear()) + " " + std::to_string(GetWeekOfYear()) + " " +
                                  std::to_string(category) + " " + std::to_string(slot) + " " + std::to_string(result));
}

void YearRunHearOffer(int category, int32_t slot) {
    if (category != kEventCommand) return;
    g_YearRunLog->offers.push_back(std::to_string(GetYear()) + " " + std::to_string(GetWeekOfYear()) + " " +
                                   std::to_string(slot));
}

void YearRunWatch(const char* step) {
    if (std::string(step) != "RunWeeklyTurn") return;
    if (GetYear() * kWeeksPerYear + GetWeekOfYear() >= g_YearRunEnd) {
        SetEndRequested(1);
        return;
    }
    SetAutoAdvanceWeeks(52);
}

uint64_t YearRunFnv(uint64_t h, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// The player's holdings: four racehorses of three and four, two young horses and three broodmares
// of the start data, all at his ranch.
void GiveThePlayerHorses() {
    uint32_t given = 0;
    for (uint32_t h = 0; h < kRacehorseLightFirst && given < 4; ++h) {
        if (IsRacehorseSlotFree(h) || GetHorseRetireState(h) != 0 || GetHorseOwner(h) == kPlayerOwner) continue;
        if (GetHorseAge(h) < 3 || GetHorseAge(h) > 4) continue;
        SetHorseOwner(h, kPlayerOwner);
        SetHorseKeptRanch(h, 41);
        ASSERT_LT(AllocHorseExtraSlot(h), kExtraSlotCount);
        ++given;
    }
    uint16_t mares[2311];
    const uint32_t m = FindBroodmaresNoFilter(0x83C00000u, mares);
    for (uint32_t i = 0; i < m && i < 3; ++i) SetBroodmareRanch(mares[i], 41);
    uint16_t young[2401];
    const uint32_t y = FindYoungHorsesNoFilter(0, young);
    for (uint32_t i = 0; i < y && i < 2; ++i) {
        SetYoungHorseRanch(young[i], 41);
        SetYoungHorseOwner(young[i], kPlayerOwner);
    }
    ASSERT_EQ(given, 4u);
}

// Plays the first `weeks` weeks of year 1.
YearRunLog PlayYear(uint32_t weeks) {
    YearRunLog log;
    ForgetEarlierRun();
    StartedNewGame(kYearRunInstalled.string());
    SetTurnDate(1, 0, 0);
    for (uint32_t slot = 7; slot <= 14; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
    GiveThePlayerHorses();
    // Owner 11 knows the player and is long past his hundredth win.
    SetOwnerRating(11, 10);
    SetOwnerWins(11, 250);
    SetAutoAdvanceWeeks(52);
    SetRandomSeed(4242);
    g_YearRunLog = &log;
    // The turn that asks for the end still runs: the last one asks.
    g_YearRunEnd = kWeeksPerYear + weeks - 1;
    g_EventActionObserver = YearRunHearAction;
    g_EventOfferObserver = YearRunHearOffer;
    {
        test_support::ScriptedDialogue script;
        script.withTrace = false;
        script.onStep = YearRunWatch;
        ScopedDialogue use(script);
        RunMainLoop();
        StopAutoAdvance();
        log.talks = script.talks.size();
        log.menus = script.Count("menu");
    }
    g_EventActionObserver = nullptr;
    g_EventOfferObserver = nullptr;
    g_YearRunLog = nullptr;
    log.hundredthUsedUp = EventManager::IsHappened(kEventCommand, 1);
    for (const std::string& line : log.lines) log.digest = YearRunFnv(log.digest, line.data(), line.size());
    std::vector<uint8_t> horses(kHorseDatabaseBytes);
    StoreHorseDatabase(horses.data());
    log.digest = YearRunFnv(log.digest, horses.data(), horses.size());
    log.digest = YearRunFnv(log.digest, GetGameStateBlock(), kGameStateBytes);
    ForgetEarlierRun();
    return log;
}

class WeeklyEventYearTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kYearRunInstalled / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    }
};

// The checks every logged action of a run passes.
void CheckYearRun(const YearRunLog& run) {
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.talks, 0u);
    EXPECT_EQ(run.menus, 0u);

    // The weekly slots bound to a week of the year, and those of year 1 that never run.
    const std::map<uint32_t, uint32_t> dated = {{3, 0},  {4, 13}, {5, 8},   {7, 0},   {8, 1},   {9, 2},
                                                {10, 3}, {11, 4}, {12, 5},  {13, 6},  {14, 26}, {16, 17},
                                                {17, 14}, {22, 27}, {23, 27}, {24, 27}, {26, 0}, {28, 22}};
    std::set<std::string> usedUp;
    for (const std::string& line : run.lines) {
        SCOPED_TRACE(line);
        uint32_t year = 0, week = 0, category = 0, slot = 0;
        int result = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%u %u %u %u %d", &year, &week, &category, &slot, &result), 5);
        EXPECT_EQ(year, 1u);
        if (category == kEventWeekly) {
            const auto it = dated.find(slot);
            if (it != dated.end()) {
                EXPECT_EQ(week, it->second);
            }
            EXPECT_NE(slot, 26u);   // an odd year
        }
        if (result != 0) {
            EXPECT_TRUE(usedUp.insert(std::to_string(category) + " " + std::to_string(slot)).second);
        }
        // No command-phase event is played without the player.
        EXPECT_NE(category, static_cast<uint32_t>(kEventCommand));
        // No race is watched and the race-day question is never tried; after a race the milestones
        // are spent silently (1) and the talks wait for a race the player follows (0).
        EXPECT_NE(category, static_cast<uint32_t>(kEventPreRace));
        EXPECT_NE(category, static_cast<uint32_t>(kEventRaceDayStart));
        if (category == kEventAfterRace) {
            const bool milestone = slot <= 4 || (slot >= 16 && slot <= 22);
            EXPECT_EQ(result, milestone ? 1 : 0);
        }
    }
    std::string all;
    for (const std::string& line : run.lines) all += line + "\n";
    std::printf("weekly events of the run:\n%s", all.c_str());
}

TEST_F(WeeklyEventYearTest, AYearOfWeeklyEventsUnderAutomaticAdvance) {
    if (RZQQV_SEASON_YEARS < 2) GTEST_SKIP() << "the year is played in the optimised build (make test)";
    const YearRunLog run = PlayYear(kWeeksPerYear);
    CheckYearRun(run);
    // Each week of the year is offered once; the hundredth win of an owner long past it is used up
    // by its condition alone.
    EXPECT_EQ(run.offers.size(), static_cast<size_t>(kWeeksPerYear));
    std::string offers;
    for (const std::string& line : run.offers) offers += line + "\n";
    std::printf("command-phase events offered:\n%s", offers.c_str());
    EXPECT_TRUE(run.hundredthUsedUp);

    std::printf("digest of the event year: %016llx\n", static_cast<unsigned long long>(run.digest));
    const YearRunLog again = PlayYear(kWeeksPerYear);
    EXPECT_EQ(again.lines, run.lines);
    EXPECT_EQ(again.offers, run.offers);
    EXPECT_EQ(again.digest, run.digest);
}

// The first weeks, as the sanitized build plays them.
TEST_F(WeeklyEventYearTest, TheFirstWeeksOfWeeklyEventsUnderAutomaticAdvance) {
    constexpr uint32_t kWeeks = 8;
    const YearRunLog run = PlayYear(kWeeks);
    CheckYearRun(run);
    EXPECT_EQ(run.offers.size(), static_cast<size_t>(kWeeks));
    std::printf("digest of the first weeks of the event year: %016llx\n", static_cast<unsigned long long>(run.digest));
}

}  // namespace

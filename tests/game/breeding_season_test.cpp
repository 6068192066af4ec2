// A whole breeding season of the sample world under automatic advance, from the first week of a new
// game (the player with five broodmares at his ranch) to week 14 of the second year: the matings,
// the foals, the distributions, the three sales and the year end, with the world checked around
// every breeding and market step, and the same bytes from the same seed twice. Played in the
// optimised build that `make test` runs beside the sanitized one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "breeding/sale_core.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "events/event_manager.h"
#include "framework/numbers.h"
#include "game/main_loop.h"
#include "info/dialogue.h"
#include "tests/game/program_reset.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"
#include "tests/support/world_checks.h"

#ifndef RZQQV_SEASON_YEARS
#define RZQQV_SEASON_YEARS 0
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kSeasonInstall(RZQQV_INSTALL_DIR);

constexpr uint32_t kBreederMares = 5;
constexpr uint32_t kPoolOwner = 58;
constexpr uint32_t kDecemberFee = 1000;
// From the first week of the first year to week 14 of the second.
constexpr uint32_t kSeasonWeeks = 52 + 15;

uint32_t CountBroodmares() {
    uint32_t n = 0;
    for (uint32_t m = 0; m < kBroodmareNone; ++m) n += IsBroodmareSlotFree(m) ? 0 : 1;
    return n;
}

// The month's income items 1-5 less its expense items 1-5.
int64_t MonthBalance() {
    const int64_t income = int64_t{GetMonthIncome1()} + GetMonthIncome2() + GetMonthIncome3() + GetMonthIncome4() +
                           GetMonthIncome5();
    const int64_t expense = int64_t{GetMonthExpense1()} + GetMonthExpense2() + GetMonthExpense3() + GetMonthExpense4() +
                            GetMonthExpense5();
    return income - expense;
}

// What a step is checked against: the state before it.
struct StepStart {
    std::string step;
    int64_t funds = 0, balance = 0;
    uint32_t expense6 = 0, broodmares = 0;
    std::set<uint32_t> usedYoungHorses;
    std::set<uint32_t> inFoal;   // mares in foal to a stallion of the table
    uint32_t freeYoungHorses = 0;
};

const char* const kBreedingSteps[] = {
    "GenerateFoals", "PairComputerBroodmares DistributeYoungHorsesMay", "RunAutoMating 4", "RunAutoMating 5",
    "RunSummerSale", "DistributeYoungHorsesSeptember", "ChooseMaresForComputerOwners", "RunBroodmareSale",
    "RegroupYoungHorses", "RunDecemberSale", "RunYearEnd",
};

struct BreedingSeason {
    uint64_t digest = 0;
    std::map<std::string, uint32_t> checked;   // each step, how often
    bool pastYearEnd = false;
    StepStart open;
    bool pending = false;

    void Begin(const std::string& step) {
        open = StepStart{};
        open.step = step;
        open.funds = GetPlayerFunds();
        open.balance = MonthBalance();
        open.expense6 = GetMonthExpense6();
        open.broodmares = CountBroodmares();
        for (uint32_t h = 0; h < kYoungHorseNone; ++h) {
            if (IsYoungHorseSlotFree(h)) {
                ++open.freeYoungHorses;
            } else {
                open.usedYoungHorses.insert(h);
            }
        }
        for (uint32_t m = 0; m < kBroodmareNone; ++m) {
            if (IsBroodmareSlotFree(m) || IsBroodmareOutOfBreeding(m)) continue;
            if (GetBroodmarePregnancy(m) == 1 && GetBroodmareMate(m) < kStallionNone) open.inFoal.insert(m);
        }
        pending = true;
        if (step == "RunYearEnd") pastYearEnd = true;
    }

    void End() {
        pending = false;
        const std::string& step = open.step;
        SCOPED_TRACE(step + ", year " + std::to_string(GetYear()) + " week " + std::to_string(GetWeekOfYear()));
        ++checked[step];
        world_checks::Allowances allow;
        if (pastYearEnd) allow = {true, true, true, true};
        world_checks::ExpectSoundReferences(allow);
        EXPECT_EQ(int64_t{GetPlayerFunds()} - open.funds, MonthBalance() - open.balance);
        if (step == "RunDecemberSale") {
            // The entry fee is booked exactly when the player took part (the sale then tested his bids).
            const bool tookPart = g_SaleState.playerTest != nullptr;
            EXPECT_EQ(GetMonthExpense6() - open.expense6, tookPart ? kDecemberFee : 0u);
        } else {
            EXPECT_EQ(GetMonthExpense6(), open.expense6);
        }
        if (step == "RunSummerSale" || step == "RunDecemberSale") {
            for (uint32_t i = 0; i < g_SaleState.horseCount; ++i) {
                EXPECT_NE(GetYoungHorseOwner(g_SaleState.horses[i]), kPoolOwner) << g_SaleState.horses[i];
            }
        }
        if (step == "RunBroodmareSale") {
            EXPECT_EQ(CountBroodmares(), open.broodmares);
            for (uint32_t m = 0; m < kBroodmareNone; ++m) EXPECT_EQ(GetBroodmareSaleFlag(m), 0u) << m;
        }
        if (step == "GenerateFoals") CheckFoals();
    }

    // Every mare in foal to a stallion has exactly one new foal while free slots last.
    void CheckFoals() {
        std::map<uint32_t, uint32_t> foals;
        uint32_t born = 0;
        for (uint32_t h = 0; h < kYoungHorseNone; ++h) {
            if (IsYoungHorseSlotFree(h) || open.usedYoungHorses.count(h) != 0) continue;
            ++born;
            ++foals[GetYoungHorseDam(h)];
        }
        EXPECT_GT(born, 0u);
        for (const auto& [dam, n] : foals) {
            EXPECT_EQ(n, 1u) << dam;
            EXPECT_EQ(open.inFoal.count(dam), 1u) << dam;
        }
        const uint32_t room = std::min<uint32_t>(open.freeYoungHorses, static_cast<uint32_t>(open.inFoal.size()));
        EXPECT_EQ(born, room);
    }
};

BreedingSeason* g_Season = nullptr;
uint32_t g_SeasonWeeks = 0;

void WatchBreedingStep(const char* stepName) {
    const std::string step(stepName);
    if (g_Season->pending) g_Season->End();
    if (step == "RunWeeklyTurn") {
        if (GetYear() * 52 + GetWeekOfYear() >= g_SeasonWeeks) {
            SetEndRequested(1);
            return;
        }
        SetAutoAdvanceWeeks(52);
        // The opening weeks' scenes count as seen: none waits for the player.
        for (uint32_t slot = 7; slot <= 14; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
        // The first year's talks that open their window even under automatic advance.
        for (uint32_t slot : {16u, 17u, 35u, 40u, 41u, 49u}) EventManager::SetHappened(kEventWeekly, slot, 1);
        return;
    }
    for (const char* s : kBreedingSteps) {
        if (step == s) g_Season->Begin(step);
    }
}

// Five broodmares of breeding age at the player's ranch, taken from the computer ranches when the
// new game gave him fewer.
void GiveThePlayerFiveMares() {
    uint32_t have = 0;
    for (uint32_t m = 0; m < kBroodmareNone; ++m) {
        if (!IsBroodmareSlotFree(m) && !IsBroodmareOutOfBreeding(m) && GetBroodmareRanch(m) == kRanchPlayer) ++have;
    }
    for (uint32_t m = 0; m < kBroodmareNone && have < kBreederMares; ++m) {
        if (IsBroodmareSlotFree(m) || IsBroodmareOutOfBreeding(m) || GetBroodmareAge(m) > 12) continue;
        const uint32_t ranch = GetBroodmareRanch(m);
        if (ranch >= kRanchCount || ranch == kRanchPlayer || GetRanchArea(ranch) > 6) continue;
        SetBroodmareRanch(m, kRanchPlayer);
        ++have;
    }
    ASSERT_EQ(have, kBreederMares);
}

BreedingSeason PlayBreedingSeason() {
    BreedingSeason season;
    ForgetEarlierRun();
    StartedNewGame(kSeasonInstall.string());
    SetTurnDate(0, 0, 0);
    SetAutoAdvanceWeeks(52);
    for (uint32_t slot = 7; slot <= 14; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
    // The first year's talks that open their window even under automatic advance.
    for (uint32_t slot : {16u, 17u, 35u, 40u, 41u, 49u}) EventManager::SetHappened(kEventWeekly, slot, 1);
    GiveThePlayerFiveMares();
    // Room for ten mares, money and the will to go to the broodmare sale: he takes part and buys.
    SetRanchFacilityA(kRanchPlayer, 1);
    SetPlayerFunds(std::max<uint32_t>(GetPlayerFunds(), 300000));
    SetOwnerParam(kOwnerPlayer, 5, 10);
    SetRandomSeed(4242);
    g_Season = &season;
    g_SeasonWeeks = kSeasonWeeks;
    {
        test_support::TracedWindowDialogue windows;
        windows.onStep = WatchBreedingStep;
        ScopedDialogue use(windows);
        RunMainLoop();
        StopAutoAdvance();
    }
    if (season.pending) season.End();
    g_Season = nullptr;
    season.digest = GameDigest();
    ForgetEarlierRun();
    return season;
}

TEST(BreedingSeason, AWholeSeasonKeepsTheWorldSoundAndPlaysTheSameTwice) {
    if (RZQQV_SEASON_YEARS < 2) GTEST_SKIP() << "the breeding season is played in the optimised build (make test)";
    if (!fs::exists(kSeasonInstall / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    const BreedingSeason first = PlayBreedingSeason();
    // Every step ran; the foals twice, once in each spring.
    for (const char* step : kBreedingSteps) EXPECT_GE(first.checked.count(step), 1u) << step;
    EXPECT_EQ(first.checked.at("GenerateFoals"), 2u);
    std::printf("digest of the breeding season: %016llx\n", static_cast<unsigned long long>(first.digest));
    EXPECT_EQ(PlayBreedingSeason().digest, first.digest);
}

}  // namespace

// The betting pools of a race and every odds query the race days, the race card, the newspaper
// and the payouts make. Odds are in tenths (10 is 1.0); 0 means no odds.
#pragma once

#include <cstdint>

#include "race/pair_index.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"

class RunnerSource;

inline constexpr uint32_t kMaxVotes = 90000;
inline constexpr uint32_t kMinOdds = 10;
inline constexpr uint32_t kMaxOdds = 99999;

class OddsBoard {
public:
    static uint32_t BracketPairIndex(uint32_t a, uint32_t b) { return ::BracketPairIndex(a, b); }
    static uint32_t RunnerPairIndex(uint32_t a, uint32_t b) { return ::RunnerPairIndex(a, b); }

    // ---- Pools (out-of-range writes are ignored, reads give 0; pairs in either order) ----
    void SetVotes(uint32_t i, uint32_t votes);   // capped at 90000
    uint32_t GetVotes(uint32_t i) const;
    void SetWinPool(uint32_t i, uint32_t pool);
    uint32_t GetWinPool(uint32_t i) const;
    void SetBracketPool(uint32_t a, uint32_t b, uint32_t pool);
    uint32_t GetBracketPool(uint32_t a, uint32_t b) const;
    void SetQuinellaPool(uint32_t i, uint32_t j, uint32_t pool);
    uint32_t GetQuinellaPool(uint32_t i, uint32_t j) const;
    uint32_t GetWinTotal() const { return winTotal_; }
    uint32_t GetQuinellaTotal() const { return quinellaTotal_; }
    RunnerSource* GetSource() const { return source_; }

    void Reset(RaceConditions& c, RunnerSource* source);
    // Votes, the win and quinella pools, and the bracket pools of a shown race.
    void Build();
    void CastVotes();
    void BuildWinPool();
    void BuildQuinellaPool();
    void BuildBracketPool();

    // ---- Odds before the race ----
    uint32_t WinOdds(uint32_t i) const;
    uint32_t BracketOdds(uint32_t a, uint32_t b) const;
    uint32_t QuinellaOdds(uint32_t i, uint32_t j) const;
    uint32_t MinPlaceOdds(uint32_t i) const;
    uint32_t MaxPlaceOdds(uint32_t i) const;
    uint32_t MinWideOdds(uint32_t i, uint32_t j) const;
    uint32_t MaxWideOdds(uint32_t i, uint32_t j) const;

    // ---- Odds paid after the race (type 0-2: the first, second and third finisher) ----
    uint32_t PlacePayoutOdds(uint32_t type) const;
    uint32_t WidePayoutOdds(uint32_t type) const;

    // ---- The formulas ----
    // Not clamped. k of 18 or more stands for no third placed runner.
    uint32_t PlaceOdds(uint32_t i, uint32_t j, uint32_t k) const;
    uint32_t WideOdds(uint32_t i, uint32_t j, uint32_t k) const;

    // The two most-voted runners of a bracket (equal votes in post order); 18 for a missing one.
    void BracketFavourites(uint32_t bracket, uint32_t* first, uint32_t* second) const;

private:
    // The most (or least) popular runners other than the excluded ones, in popularity order.
    uint32_t PopularOther(bool most, uint32_t skip, uint32_t a, uint32_t b) const;

    RunnerSource* source_ = nullptr;
    uint32_t shown_ = 0;
    uint32_t votes_[kMaxRunners] = {};
    uint32_t winPool_[kMaxRunners] = {};
    uint32_t bracketPool_[kBracketPairCount] = {};
    uint32_t quinellaPool_[kRunnerPairCount] = {};
    uint32_t winTotal_ = 0;
    uint32_t quinellaTotal_ = 0;
};

extern OddsBoard g_OddsBoard;

// The bet slip: the player's stakes on the race about to run, one per combination of the five bet
// types, in units of 10,000 yen.
#pragma once

#include <cstdint>

enum BetType : uint32_t {
    kBetWin = 0,
    kBetPlace = 1,
    kBetBracketQuinella = 2,
    kBetQuinella = 3,
    kBetWide = 4,
};
inline constexpr uint32_t kBetTypeCount = 5;
inline constexpr uint32_t kBetSlipEntries = 378;

struct BetSlip {
    // Each adder adds the amount to one entry and returns the index as given; an index outside its
    // section adds nothing.
    void Clear();
    uint32_t AddWin(uint32_t runner, uint32_t amount);
    uint32_t AddPlace(uint32_t runner, uint32_t amount);
    uint32_t AddBracketQuinella(uint32_t pair, uint32_t amount);
    uint32_t AddQuinella(uint32_t pair, uint32_t amount);
    uint32_t AddWide(uint32_t pair, uint32_t amount);

    // Bought entries (stake not 0) of one section, or of all.
    uint32_t CountWin() const { return CountSection(kBetWin); }
    uint32_t CountPlace() const { return CountSection(kBetPlace); }
    uint32_t CountBracketQuinella() const { return CountSection(kBetBracketQuinella); }
    uint32_t CountQuinella() const { return CountSection(kBetQuinella); }
    uint32_t CountWide() const { return CountSection(kBetWide); }
    uint32_t CountEntries() const;
    // The quinella section's stake, and the stake of all sections.
    uint32_t SumQuinella() const { return SumSection(kBetQuinella); }
    uint32_t TotalStake() const;

    // The k-th bought entry, in the order win by runner, place by runner, then the bracket,
    // quinella and wide pairs by pair index: its bet type, with first (the runner, or the smaller
    // of the pair), second (the larger of a pair) and stake written. Past the last bought entry:
    // 0 and nothing written.
    uint32_t EntryAt(uint32_t k, uint32_t* first, uint32_t* second, uint32_t* stake) const;

    // The stake of entry `index` of a section (0 for an index outside it).
    uint32_t Stake(uint32_t type, uint32_t index) const;

    uint16_t stakes[kBetSlipEntries] = {};

private:
    uint32_t Add(uint32_t type, uint32_t index, uint32_t amount);
    uint32_t CountSection(uint32_t type) const;
    uint32_t SumSection(uint32_t type) const;
};

// The slip of the main game; zero at start, never saved.
extern BetSlip g_BetSlip;

// Bought entries of g_BetSlip.
uint32_t CountPlayerBets();

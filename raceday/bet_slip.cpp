// The bet slip's sections and their operations.
#include "raceday/bet_slip.h"

#include "race/pair_index.h"

BetSlip g_BetSlip;

namespace {

struct Section {
    uint32_t first;
    uint32_t count;
};

constexpr Section kSections[kBetTypeCount] = {{0, 18}, {18, 18}, {36, 36}, {72, 153}, {225, 153}};

// The sections follow one another and fill the slip, so a count over all of them is a count over
// the whole slip.
constexpr bool SectionsTileTheSlip() {
    uint32_t next = 0;
    for (const Section& s : kSections) {
        if (s.first != next) return false;
        next += s.count;
    }
    return next == kBetSlipEntries;
}
static_assert(SectionsTileTheSlip());

}  // namespace

void BetSlip::Clear() {
    for (uint16_t& s : stakes) s = 0;
}

uint32_t BetSlip::Add(uint32_t type, uint32_t index, uint32_t amount) {
    // Callers pass indexes made from real runners and brackets; one that is not stays off the slip
    // rather than landing in another section or past its end.
    if (index < kSections[type].count) {
        uint16_t& stake = stakes[kSections[type].first + index];
        stake = static_cast<uint16_t>(stake + amount);
    }
    return index;
}

uint32_t BetSlip::AddWin(uint32_t runner, uint32_t amount) { return Add(kBetWin, runner, amount); }
uint32_t BetSlip::AddPlace(uint32_t runner, uint32_t amount) { return Add(kBetPlace, runner, amount); }
uint32_t BetSlip::AddBracketQuinella(uint32_t pair, uint32_t amount) {
    return Add(kBetBracketQuinella, pair, amount);
}
uint32_t BetSlip::AddQuinella(uint32_t pair, uint32_t amount) { return Add(kBetQuinella, pair, amount); }
uint32_t BetSlip::AddWide(uint32_t pair, uint32_t amount) { return Add(kBetWide, pair, amount); }

uint32_t BetSlip::Stake(uint32_t type, uint32_t index) const {
    if (type >= kBetTypeCount || index >= kSections[type].count) return 0;
    return stakes[kSections[type].first + index];
}

uint32_t BetSlip::CountSection(uint32_t type) const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < kSections[type].count; ++i) n += stakes[kSections[type].first + i] != 0 ? 1 : 0;
    return n;
}

uint32_t BetSlip::SumSection(uint32_t type) const {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kSections[type].count; ++i) sum += stakes[kSections[type].first + i];
    return sum;
}

uint32_t BetSlip::CountEntries() const {
    // Asked after every race, bets or not: one plain pass over the slip.
    uint32_t n = 0;
    for (const uint16_t stake : stakes) n += stake != 0 ? 1 : 0;
    return n;
}

uint32_t BetSlip::TotalStake() const {
    uint32_t sum = 0;
    for (uint32_t t = 0; t < kBetTypeCount; ++t) sum += SumSection(t);
    return sum;
}

uint32_t BetSlip::EntryAt(uint32_t k, uint32_t* first, uint32_t* second, uint32_t* stake) const {
    uint32_t before = 0;
    for (uint32_t type = 0; type < kBetTypeCount; ++type) {
        const uint32_t bought = CountSection(type);
        if (k >= before + bought) {
            before += bought;
            continue;
        }
        uint32_t wanted = k - before;
        for (uint32_t i = 0; i < kSections[type].count; ++i) {
            const uint16_t s = stakes[kSections[type].first + i];
            if (s == 0) continue;
            if (wanted-- != 0) continue;
            *stake = s;
            if (type == kBetWin || type == kBetPlace) {
                *first = i;
            } else if (type == kBetBracketQuinella) {
                BracketPairFromIndex(i, first, second);
            } else {
                RunnerPairFromIndex(i, first, second);
            }
            return type;
        }
    }
    return 0;
}

uint32_t CountPlayerBets() { return g_BetSlip.CountEntries(); }

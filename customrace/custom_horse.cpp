// The entrant tables, the custom jockey and the random opponents of the custom race mode.
#include "customrace/custom_horse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "customrace/horse_code.h"
#include "database/rules/carried_weight.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "race/race_conditions.h"

// Builds the entrants of a custom race: game horses, copied records and decoded passwords are
// appended at index count, while random opponents are written into chosen slots. Appending from
// the game or a password sets the runner data first, then resets the race fields, then calls
// CountIn. Record 0 is the reference for opponent names, so it must be filled before opponents are
// made. An opponent is named before its values are rolled because the name seeds the generator,
// and the next opponent's word is drawn from that reseeded generator.
EntrantTable g_CustomHorses;

namespace {

constexpr uint16_t kOtherOwnerMark = 3;
constexpr uint32_t kCustomJockeyAffiliation = 22;
constexpr uint32_t kCustomJockeySkill = 200;
constexpr uint32_t kSpecialSkillCount = 12;
constexpr uint32_t kNameLimit = 18;
// Draws of a dictionary word before the name falls back to the prefix and a number.
constexpr uint32_t kNameDraws = 200;

struct OpponentPrefix {
    const char* text;
    uint32_t owner;
};
// The entry count must stay equal to kOpponentPrefixCount: with fewer entries the rest hold a null
// text, which the name builder would pass to strlen.
const OpponentPrefix kPrefixes[kOpponentPrefixCount] = {
    {"テイセイ", 38}, {"オーソー", 37}, {"モデスト", 34}, {"ガバーン", 4}, {"ジェシー", 17},
    {"アロマ", 33}, {"テイル", 16}, {"トラウト", 32}, {"バーシュ", 43}, {"ウィスト", 31},
    {"プレイリー", 30}, {"ダスク", 40}, {"リファイン", 15}, {"チアフル", 38}, {"リーン", 29},
    {"ドメスト", 14}, {"マーシュ", 0}, {"ピアニー", 35}, {"セイブン", 18}, {"レジデント", 27},
    {"ボビー", 32}, {"サンソン", 10}, {"ユニット", 19}, {"エクセル", 21}, {"プロスパー", 8},
    {"リリーフ", 2},
};

// Must follow ResetEntrantRaceFields, which zeroes the weight. The standard weight depends on age
// and sex, so the runner has to be filled as well.
void CountIn(EntrantTable& table, CustomHorse& horse) {
    horse.weight = static_cast<uint8_t>(GetStandardWeightCarried(horse.runner.GetAge(), horse.runner.GetSex()));
    ++table.count;
}

// A word the generator would never put behind a prefix: sex or coat bound, banned, or of a kind.
bool IsUnfitWord(uint32_t w) {
    return GetWordAttrBit2(w) || GetWordAttrBit3(w) || GetWordAttrBit4(w) || GetWordAttrBit5(w) ||
           GetWordAttrBit6(w) || GetWordAttrBit8(w) || GetWordAttrBit10(w) || GetWordAttrKind(w) != 0;
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------------------------------

void ResetEntrantRaceFields(CustomHorse& horse) {
    // Clears just these two marks; other flag bits, the post, the owner mark and the runner itself
    // stay as they are.
    horse.flags = static_cast<uint8_t>(horse.flags & ~(kEntrantPlayerMark | kEntrantRemoveMark));
    horse.gateChoice = kRandomGate;
    horse.SetJockey(kCustomJockey);
    horse.weight = 0;
}

void ClearEntrantTable(EntrantTable& table) {
    table.count = 0;
    for (CustomHorse& horse : table.horses) ResetEntrantRaceFields(horse);
}

void FillVersusHorseFromGame(CustomHorse& horse, uint32_t horseId) {
    horse.runner.FillFromHorse(horseId);
    horse.SetOwnerMark(IsPlayerHorse(horseId) ? static_cast<uint16_t>(GetPlayerSecretary()) : kOtherOwnerMark);
    horse.runner.SetExperience(0);
}

bool AddEntrantFromGame(EntrantTable& table, uint32_t horseId) {
    if (table.count >= kMaxEntrants) return false;
    CustomHorse& horse = table.horses[table.count];
    FillVersusHorseFromGame(horse, horseId);
    ResetEntrantRaceFields(horse);
    CountIn(table, horse);
    return true;
}

// Unlike the other ways in, the copy keeps the source's gate choice, jockey, weight and flags, so
// neither the reset nor CountIn is run.
bool AddEntrantCopy(EntrantTable& table, const CustomHorse& horse) {
    if (table.count >= kMaxEntrants) return false;
    CustomHorse& target = table.horses[table.count];
    target = horse;
    target.runner.SetExperience(0);
    ++table.count;
    return true;
}

bool AddEntrantFromPassword(EntrantTable& table, const char* code) {
    if (table.count >= kMaxEntrants) return false;
    CustomHorse& horse = table.horses[table.count];
    // The count is raised after a successful decode, so a refused code adds no entrant.
    if (!DecodeHorsePassword(horse, code)) return false;
    ResetEntrantRaceFields(horse);
    CountIn(table, horse);
    return true;
}

// Closes the gaps in place and keeps the order: with four entrants and index 1 marked, 2 moves to
// 1, 3 moves to 2 and the count becomes 3.
void RemoveMarkedEntrants(EntrantTable& table) {
    uint32_t kept = 0;
    const uint32_t count = std::min(table.count, kMaxEntrants);
    for (uint32_t i = 0; i < count; ++i) {
        if (table.horses[i].flags & kEntrantRemoveMark) continue;
        if (kept != i) table.horses[kept] = table.horses[i];
        ++kept;
    }
    // The vacated tail loses its race fields but keeps its old runner data, so records at or past
    // count must not be read as entrants.
    for (uint32_t i = kept; i < count; ++i) ResetEntrantRaceFields(table.horses[i]);
    table.count = kept;
}

// Pass an entrant's own index as skip when renaming it; an index at or past count leaves nobody
// out.
bool IsEntrantNameTaken(const EntrantTable& table, const char* name, uint32_t skip) {
    const uint32_t count = std::min(table.count, kMaxEntrants);
    for (uint32_t i = 0; i < count; ++i) {
        if (i != skip && std::strncmp(table.horses[i].runner.GetName(), name, kRunnerNameBytes) == 0) return true;
    }
    return false;
}

// ---- The custom jockey ----------------------------------------------------------------------------------

void MakeDefaultCustomJockey() {
    // Clearing comes first so that it cannot wipe the values set below.
    ClearJockey(kCustomJockey);
    SetJockeyAffiliation(kCustomJockey, kCustomJockeyAffiliation);
    SetJockeyGivenName(kCustomJockey, "万能君");
    SetJockeyFamilyName(kCustomJockey, "");
    for (uint32_t n = 1; n <= kSpecialSkillCount; ++n) SetJockey2SpecialSkill(ToJockey2Index(kCustomJockey), n, 1);
    SetJockeyFrontSkill(kCustomJockey, kCustomJockeySkill);
    SetJockeyStalkSkill(kCustomJockey, kCustomJockeySkill);
    SetJockeyDeepCloseSkill(kCustomJockey, kCustomJockeySkill);
}

// ---- Random opponents -----------------------------------------------------------------------------------

const char* GetOpponentPrefix(uint32_t prefix) { return kPrefixes[prefix % kOpponentPrefixCount].text; }
uint32_t GetOpponentPrefixOwner(uint32_t prefix) { return kPrefixes[prefix % kOpponentPrefixCount].owner; }

uint32_t MapOpponentKind(uint32_t kind) {
    if (kind <= 4) return kind;
    // Has to be tested before the range below, which would otherwise turn 9 and 14 into class 3
    // like the rest of 5 to 18.
    if (kind == 9 || kind == 14) return 5;
    if (kind <= 18) return 3;
    if (kind == 19) return 6;
    return 7;
}

const char* MakeRandomOpponentName(char* buffer, uint32_t prefix, const EntrantTable& table) {
    const char* head = GetOpponentPrefix(prefix);
    const uint32_t words = GetDictionaryWordCount();
    for (uint32_t draw = 0; draw < kNameDraws && words > 0; ++draw) {
        // The bound is passed as 16 bits, so it is capped: 65536 words would otherwise become a
        // bound of 0.
        const uint32_t w = RandomBelow(static_cast<uint16_t>(std::min<uint32_t>(words, 0xFFFF)));
        if (IsUnfitWord(w)) continue;
        char word[kWordCodeMax * 2 + 2] = {};
        GetWordText(w, word, 0, sizeof word);
        const size_t headBytes = std::strlen(head), wordBytes = std::strlen(word);
        if (headBytes + wordBytes > kNameLimit) continue;
        std::memcpy(buffer, head, headBytes);
        std::memcpy(buffer + headBytes, word, wordBytes);
        buffer[headBytes + wordBytes] = 0;
        if (std::strncmp(buffer, table.horses[0].runner.GetName(), kRunnerNameBytes) != 0) return buffer;
    }
    // No fitting word: the prefix with a number, which no dictionary name is.
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    // Just one name has to be avoided, so if 1 collides, 2 is accepted, provided the digit fits
    // the buffer.
    for (uint32_t n = 1;; ++n) {
        std::snprintf(buffer, kRunnerNameBytes, "%s%s%s", head, n >= 10 ? kDigits[n / 10 % 10] : "", kDigits[n % 10]);
        if (std::strncmp(buffer, table.horses[0].runner.GetName(), kRunnerNameBytes) != 0) return buffer;
    }
}

// The colours do not map index to index: the owner's colour 3 fills the runner's 1 and 2, and the
// owner's 1 and 2 become 3 and 4.
void SetRunnerSilksOfOwner(RaceRunner& r, uint32_t owner) {
    r.SetSilksColour1(static_cast<int32_t>(GetOwnerSilksColour3(owner)));
    r.SetSilksColour2(static_cast<int32_t>(GetOwnerSilksColour3(owner)));
    r.SetSilksColour3(static_cast<int32_t>(GetOwnerSilksColour1(owner)));
    r.SetSilksColour4(static_cast<int32_t>(GetOwnerSilksColour2(owner)));
    r.SetSilksPattern1(static_cast<int32_t>(MapSilksPattern1(GetOwnerSilksPattern(owner))));
    r.SetSilksPattern2(static_cast<int32_t>(MapSilksPattern2(GetOwnerSilksSubPattern(owner))));
}

void RollRandomOpponent(CustomHorse& horse, uint32_t kind, uint32_t prefix) {
    RaceRunner& r = horse.runner;
    // The seed is the sum of the name's signed bytes, so names with equal sums get the same draws.
    // Every path below takes the same number of draws; adding, removing or reordering one changes
    // the values that follow for existing names.
    int32_t seed = 0;
    for (const char* p = r.GetName(); *p != 0 && p < r.GetName() + kRunnerNameBytes; ++p) {
        seed += static_cast<int8_t>(*p);
    }
    SetRandomSeed(static_cast<uint32_t>(seed));
    const int32_t d = g_RaceDistance;
    const uint32_t k = MapOpponentKind(kind);

    r.SetAge(RandomBelow(4) + 3);
    const uint32_t sex = RandomBelow(10) > 6 ? 1 : 0;
    r.SetSex(static_cast<int32_t>(sex));
    if (k == 7) {
        // Class 7 grades by the raw kind: kind 20 gives 14 + 40, so speed 54 to 57. The other
        // classes step by 3, so class 3 gives 57 to 60.
        r.SetSpeed(static_cast<int32_t>(RandomBelow(4) + (2 * kind + 2) / 3 + 40));
    } else {
        r.SetSpeed(static_cast<int32_t>(RandomBelow(4) + 3 * k + 48));
    }
    const int32_t f = std::max((d - 1000) / 20, 10);
    // The draw spreads stamina by 10 either way around f: 2400 gives f = 70 and stamina 60 to 80,
    // while 1000 gives f = 10 and, after the lower limit, 10 to 20.
    r.SetStamina(std::min(std::max(static_cast<int32_t>(RandomBelow(21)) + f - 10, 10), 100));
    r.SetBestDistance(std::clamp(d, 1000, 3000));
    // A race outside 1000 to 3000 has its best distance held at the nearer end and gets a margin
    // of 600 instead of 0.
    r.SetDistanceMargin(d >= 1000 && d <= 3000 ? 0 : 600);

    const uint32_t a1 = RandomBelow(4);
    r.SetAptitude1(static_cast<int32_t>(a1));
    r.SetAptitude2(RandomBelow(2) + 2);
    r.SetAptitude3(RandomBelow(3) + 1);
    r.SetAptitude4(RandomBelow(3) + 1);
    r.SetAptitude5(RandomBelow(3) + 1);
    r.SetAptitude6(RandomBelow(3) + 1);
    r.SetAptitude7(RandomBelow(2) != 0 ? 1 : (g_RaceSurface == 1 ? 2 : 0));
    r.SetCoatGroup(RandomBelow(5));

    r.SetOriginMark(0);
    r.SetFlagB(0);
    r.SetFlagC(0);
    r.SetPlayerOwned(0);
    r.SetExperience(0);
    r.SetMaturity(80);

    // Two opposed draws give even weights from 420 to 520, with the middle the likeliest. Separate
    // statements fix which draw is taken first, which a single expression would not.
    int32_t w = 470 - 2 * RandomBelow(26);
    w += 2 * RandomBelow(26);
    if (sex == 1) w -= 20;
    r.SetBestBodyWeight(w);
    int32_t body = w - 2 * RandomBelow(5);
    body += 2 * RandomBelow(5);
    r.SetBodyWeight(body);

    r.SetCondition(RandomBelow(31) + 70);
    r.SetRating55(RandomBelow(11) + 95);
    r.SetValueA(0);
    r.SetFlagA(0);
    r.SetTrait1(RandomBelow(3));
    r.SetTrait2(0);
    r.SetTrait3(0);
    r.SetGoingTrait(0);
    r.SetValueB(0);
    r.SetWeakFlag(0);
    r.SetFaceMarkGroup(RandomBelow(5));
    r.SetLegMark1(RandomBelow(2));
    r.SetLegMark2(RandomBelow(2));
    r.SetLegMark3(RandomBelow(2));
    r.SetLegMark4(RandomBelow(2));

    const uint32_t order = RandomBelow(8) + 1;
    // Reads aptitude 6, so this has to stay below the aptitude draws.
    const bool low = r.GetAptitude9() + r.GetAptitude6() < 3;
    // Order 1 and order 3 exclude each other and mirror the same draw: order 3 gives either 3 in
    // the first or 9 - 3 = 6 in the third. With a1 of 0 or 2 and low, or a1 of 1 and not low, both
    // are 0.
    r.SetOrder1(a1 == 3 || (a1 == 2 && !low) ? static_cast<int32_t>(order) : 0);
    r.SetOrder2(RandomBelow(18) == 0 ? static_cast<int32_t>(order) : 0);
    r.SetOrder3((a1 == 0 && !low) || (a1 == 1 && low) ? static_cast<int32_t>(9 - order) : 0);
    r.SetOrderFlag(0);

    SetRunnerSilksOfOwner(r, GetOpponentPrefixOwner(prefix));

    r.SetEarningsLevel(0);
    r.SetLastPrizeLevel(0);
    r.SetGoingFactor(static_cast<int32_t>(r.GetAptitude2()));
    r.SetTrainer(222);
}

void AddRandomOpponent(EntrantTable& table, uint32_t slot, uint32_t prefix, uint32_t kind) {
    // Slot 0 is refused because the opponents' names are checked against the record there.
    if (slot == 0 || slot >= kMaxEntrants || table.count >= kMaxEntrants) return;
    CustomHorse& horse = table.horses[slot];
    char name[kRunnerNameBytes] = {};
    MakeRandomOpponentName(name, prefix, table);
    horse.runner.SetName(name);
    RollRandomOpponent(horse, kind, prefix);
    // Counts one more entrant whatever the slot, so count matches the filled records when slots
    // are filled upwards without gaps or repeats.
    ++table.count;
}

// Expects record 0 to be filled and count to be 1; the 17 opponents then bring it to 18.
void FillRandomEntrants(EntrantTable& table, uint32_t kind) {
    const uint32_t start = RandomBelow(kOpponentPrefixCount);
    for (uint32_t slot = 1; slot < kMaxEntrants; ++slot) {
        // Consecutive prefixes wrap at 26, so a start of 20 gives slot 6 prefix 25 and slot 7
        // prefix 0. The 17 slots thus get different prefixes, which keeps the opponents' names
        // apart without comparing them.
        AddRandomOpponent(table, slot, (start + slot - 1) % kOpponentPrefixCount, kind);
    }
}

// The name generator: new racehorses and young horses get a free name from the dictionary by their
// sex, coat, owner, parents and strength, or one of the preset names for strong horses.
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

constexpr uint32_t kPlayerOwnerId = 56;
constexpr uint32_t kPlayerRanchId = 41;
// Random draws PickWord makes before it looks through the whole dictionary in order.
constexpr uint32_t kExtraWordDraws = 64;
// Words FillMissing draws for a place before it looks through the dictionary in order.
constexpr uint32_t kPlaceDraws = 64;
// Names the created-name fall-back tries.
constexpr uint32_t kCreatedNameTries = 400;

// A set bit bars the word from that place: bit 9 from the first, bit 10 from the second. Place 0
// means the place is still open, so nothing is barred.
uint32_t PlaceBit(uint32_t w, uint32_t place) {
    return place == 1 ? GetWordAttrBit9(w) : place == 2 ? GetWordAttrBit10(w) : 0;
}

}  // namespace

// Entry 0 alone decides; the use of the owner's second crown name is not looked at.
int OwnerUsesCrownName(uint32_t owner) { return GetOwnerCrownNameUse(owner, 0) != 0 ? 1 : 0; }

// The limit goes to IsNameAvailable, and FallBack also reads the kind of horse back from it: 18
// selects the domestic presets, 28 the others.
uint32_t GetNameLimitOfHorse(uint32_t id) {
    return IsDomesticId(id) || IsRegionalId(id) ? 18 : 28;
}

// Sets the fields the other methods work from, so it must run before them. With noLineage set the
// parents are left out, sex is fixed at 1 and coat is ignored. Otherwise a racehorse id up to 9999
// describes the horse, and a larger one hands over to the young horse id. The result is 0 only
// when that id is at or past kYoungHorseNone, and then the fields other than the crown counts are
// not set.
int NameGenerator::Init(uint32_t racehorseId, uint32_t youngHorseId, int noLineage) {
    crownFirstCount = crownSecondCount = 0;
    if (noLineage) {
        ability = kAbilityNone;
        sire = kStallionNone;
        dam = kBroodmareNone;
        racehorse = racehorseId;
        owner = GetHorseOwner(racehorseId);
        ranch = GetHorseBirthRanch(racehorseId);
        youngHorse = kYoungHorseNone;
        sex = 1;
        coatFree = 1;
        return 1;
    }
    if (racehorseId > 9999) {
        if (youngHorseId >= kYoungHorseNone) return 0;
        ability = GetYoungHorseAbilityId(youngHorseId);
        sire = GetYoungHorseSire(youngHorseId);
        dam = GetYoungHorseDam(youngHorseId);
        owner = GetYoungHorseOwner(youngHorseId);
        ranch = GetYoungHorseRanch(youngHorseId);
        sex = GetYoungHorseSex(youngHorseId);
        youngHorse = youngHorseId;
        racehorse = kRacehorseNone;
        coatFree = 0;
        return 1;
    }
    ability = GetHorseAbilityId(racehorseId);
    sire = GetHorseSire(racehorseId);
    // Ids from kRacehorseLightFirst on get no dam, and PickPair then draws on the sire's name
    // alone.
    dam = racehorseId >= kRacehorseLightFirst ? kBroodmareNone : GetHorseDam(racehorseId);
    owner = GetHorseOwner(racehorseId);
    ranch = GetHorseBirthRanch(racehorseId);
    sex = GetHorseSex(racehorseId);
    racehorse = racehorseId;
    youngHorse = kYoungHorseNone;
    coatFree = 0;
    return 1;
}

int NameGenerator::UsesCrownName() const { return OwnerUsesCrownName(owner); }

// Decides whether the first attempt may borrow a word from the parents' names. The chance is
// rolled before the speed is tested, so a slow horse uses up a random number too.
int NameGenerator::WantsLongName() const {
    return ChancePercent(30) && GetAbilitySpeed(ability) > 44 ? 1 : 0;
}

// The attribute bits are exclusions: a clear bit means the word suits that group of coats. Colour
// 4, for instance, tests bit 6. A colour outside 0-9 fits no word, which leaves IsWordUsable
// refusing every word unless coatFree is set.
int NameGenerator::FitsCoat(uint32_t w) const {
    uint32_t coat = GetAbilityCoatColour(ability);
    switch (coat) {
        case 0: case 2: case 3: return GetWordAttrBit4(w) == 0 ? 1 : 0;
        case 1: case 4: case 5: return GetWordAttrBit6(w) == 0 ? 1 : 0;
        case 6: case 7: case 8: case 9: return GetWordAttrBit5(w) == 0 ? 1 : 0;
        default: return 0;
    }
}

// Tests what the horse itself demands of a word; the owner's country and the horse's strength are
// left to MatchesKind. Bit 8 bars a word outright, bit 2 bars it for sex 0 and bit 3 for any other
// sex.
int NameGenerator::IsWordUsable(uint32_t w) const {
    if (!IsWordIdValid(w) || GetWordAttrBit8(w) != 0) return 0;
    if ((sex == 0 ? GetWordAttrBit2(w) : GetWordAttrBit3(w)) != 0) return 0;
    return coatFree || FitsCoat(w) ? 1 : 0;
}

// Kind 0 needs a domestic owner and kind 2 a French one, while kinds 1 and 3 pass for everybody.
// Bit 7 keeps a word for strong horses, whatever its kind.
int NameGenerator::MatchesKind(uint32_t w, int domestic, int french, int strong) {
    uint32_t kind = GetWordAttrKind(w);
    if (kind == 0 && !domestic) return 0;
    if (kind == 2 && !french) return 0;
    if (GetWordAttrBit7(w) != 0 && !strong) return 0;
    return 1;
}

uint32_t NameGenerator::OwnerCountry() const { return AffiliationToCountry(GetOwnerAffiliation(owner)); }

// Speed 71 is the lowest that counts. A generator set up without lineage has no ability to read,
// so coatFree is tested first and such a horse is never strong.
int NameGenerator::IsStrong() const { return !coatFree && GetAbilitySpeed(ability) > 70 ? 1 : 0; }

// Returns a dictionary word that suits horse and owner, or kInvalidWordId if there is none. It
// knows nothing of places, so callers must test PlaceBit themselves.
uint32_t NameGenerator::PickWord() const {
    const uint32_t n = GetDictionaryWordCount();
    if (n == 0) return kInvalidWordId;
    const uint32_t country = OwnerCountry();
    const int domestic = country == 0, french = country == 7, strong = IsStrong();
    auto fits = [&](uint32_t w) { return IsWordUsable(w) && MatchesKind(w, domestic, french, strong); };
    // Random draws first, as many as the dictionary has words and a few more; then every word in
    // turn from a random start, so a dictionary without a fitting word cannot hold the loop.
    for (uint32_t i = 0; i < n + kExtraWordDraws; ++i) {
        uint32_t w = RandomBelow(static_cast<uint16_t>(n));
        if (fits(w)) return w;
    }
    uint32_t start = RandomBelow(static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        // The modulo wraps the walk round so that each word is tested once: with n = 5 and start =
        // 3 the order is 3, 4, 0, 1, 2.
        uint32_t w = (start + i) % n;
        if (fits(w)) return w;
    }
    return kInvalidWordId;
}

// Judges a word taken from a parent's name. Created names are refused, and so is the empty mark
// 0xFFFF. MatchesKind is not asked, so a parent can pass on a word that PickWord would not draw
// for this owner.
int NameGenerator::CheckWord(uint32_t w, uint32_t place) const {
    if (w >= kCreatedNameFirstId) return 0;
    if (!IsWordUsable(w)) return 0;
    return PlaceBit(w, place) == 0 ? 1 : 0;
}

// Collects the usable words of both parents' names. Two parents with two words each give at most
// four entries, and the end mark makes five, so list must hold five. A word found in both names is
// entered twice and is drawn twice as often.
uint32_t NameGenerator::PickPair(uint32_t place, uint16_t* list) const {
    uint32_t count = 0;
    auto take = [&](uint32_t registry) {
        for (uint32_t i = 0; i < 2; ++i) {
            uint32_t w = GetRegistryNameWord(registry, i);
            if (CheckWord(w, place)) list[count++] = static_cast<uint16_t>(w);
        }
    };
    take(GetStallionRegistryId(sire));
    if (dam < kBroodmareNone) take(GetBroodmareRegistryId(dam));
    list[count] = 0xFFFF;
    return count;
}

// Adds one parent's word to the pair. If a crown word already holds the first place, only words
// allowed in the second are collected, and the other way round. With no usable word from the
// parents the pair stays as it is, and FillMissing takes over.
void NameGenerator::CompletePair(uint16_t* pair) const {
    uint32_t place = IsWordIdValid(pair[0]) ? 2 : IsWordIdValid(pair[1]) ? 1 : 0;
    uint16_t list[5];
    uint32_t count = PickPair(place, list);
    if (count == 0) return;
    uint16_t c = list[RandomBelow(static_cast<uint16_t>(count))];
    if (place == 1) {
        pair[0] = c;
    } else if (place == 2) {
        pair[1] = c;
    } else if (GetWordAttrBit9(c) != 0) {
        pair[1] = c;
    } else if (GetWordAttrBit10(c) != 0) {
        pair[0] = c;
    } else {
        pair[RandomBelow(2)] = c;
    }
}

// The owner's mode picks which of the two crown names applies: by an even chance if the second is
// valid, by the horse's sex, or by whether it was born away from the owner's ranch. The use of
// that name then picks the place. An invalid word written here does no harm to the result, since
// FillMissing replaces it.
void NameGenerator::ApplyCrownName(uint16_t* pair) const {
    uint32_t c = 0;
    switch (GetOwnerCrownNameMode(owner)) {
        case 0: c = IsWordIdValid(GetOwnerCrownNameWord(owner, 1)) && ChancePercent(50) ? 1 : 0; break;
        case 1: c = sex; break;
        case 2: c = GetOwnerRanch(owner) != ranch ? 1 : 0; break;
        default: c = 0; break;
    }
    uint32_t word = GetOwnerCrownNameWord(owner, c);
    switch (GetOwnerCrownNameUse(owner, c)) {
        case 1: pair[0] = static_cast<uint16_t>(word); break;
        case 2: pair[1] = static_cast<uint16_t>(word); break;
        case 3: pair[RandomBelow(2)] = static_cast<uint16_t>(word); break;
        default: break;
    }
}

// Gives each place without a valid word one from the dictionary and leaves valid words alone. A
// place for which nothing fits ends up with the invalid id, which callers must test for.
void NameGenerator::FillMissing(uint16_t* pair) const {
    for (uint32_t i = 0; i < 2; ++i) {
        if (IsWordIdValid(pair[i])) continue;
        const uint32_t place = i + 1;
        uint32_t chosen = kInvalidWordId;
        for (uint32_t tries = 0; tries < kPlaceDraws; ++tries) {
            uint32_t w = PickWord();
            if (w == kInvalidWordId) break;   // no usable word at all
            if (PlaceBit(w, place) == 0) {
                chosen = w;
                break;
            }
        }
        if (chosen == kInvalidWordId) {
            // The draws found no word for this place: look through the dictionary in order.
            const uint32_t n = GetDictionaryWordCount();
            const uint32_t country = OwnerCountry();
            const int strong = IsStrong();
            uint32_t start = n > 0 ? RandomBelow(static_cast<uint16_t>(n)) : 0;
            // Every draw may have hit words barred from this place, so this walk tests the place
            // bit together with PickWord's own conditions. Only after it is it certain that no
            // word fits.
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t w = (start + k) % n;
                if (IsWordUsable(w) && MatchesKind(w, country == 0, country == 7, strong) && PlaceBit(w, place) == 0) {
                    chosen = w;
                    break;
                }
            }
        }
        pair[i] = static_cast<uint16_t>(chosen);
    }
}

// The order matters: the crown word takes its place first, the parents' word goes beside it, and
// the dictionary fills what is left. Callers reset the pair to 0xFFFF beforehand, because a valid
// word left from an earlier attempt would be kept.
void NameGenerator::Build(uint16_t* pair, int crown, int parents) const {
    if (crown) ApplyCrownName(pair);
    if (parents) CompletePair(pair);
    FillMissing(pair);
}

// Needs Init first, as it compares the horse's sex and ranch. Unlike ApplyCrownName it keeps every
// crown name that qualifies, so a later attempt can draw another one.
void NameGenerator::CollectPlayerCrownNames() {
    crownFirstCount = crownSecondCount = 0;
    const uint32_t mode = GetOwnerCrownNameMode(kPlayerOwnerId);
    for (uint32_t c = 0; c < 2; ++c) {
        uint32_t word = GetOwnerCrownNameWord(kPlayerOwnerId, c);
        uint32_t use = GetOwnerCrownNameUse(kPlayerOwnerId, c);
        if (!IsWordIdValid(word) || use == 0) continue;
        if (mode == 1 && c != sex) continue;
        // Name 0 is for horses born at the player's ranch and name 1 for the rest. For ranch 41, c
        // = 0 is kept and c = 1 is skipped.
        if (mode == 2 && (c == 0) != (ranch == kPlayerRanchId)) continue;
        // Use 3 allows either place, so such a word enters both lists.
        if (use == 1 || use == 3) crownFirst[crownFirstCount++] = static_cast<uint16_t>(word);
        if (use == 2 || use == 3) crownSecond[crownSecondCount++] = static_cast<uint16_t>(word);
    }
}

// Fills at most one place, leaving the other to Build. An empty list is never drawn from, and with
// both lists empty the pair is unchanged.
void NameGenerator::SeedFromCrownLists(uint16_t* pair) const {
    if (crownFirstCount == 0 && crownSecondCount == 0) return;
    if (crownFirstCount == 0) {
        pair[1] = crownSecond[RandomBelow(static_cast<uint16_t>(crownSecondCount))];
    } else if (crownSecondCount == 0) {
        pair[0] = crownFirst[RandomBelow(static_cast<uint16_t>(crownFirstCount))];
    } else if (ChancePercent(50)) {
        pair[0] = crownFirst[RandomBelow(static_cast<uint16_t>(crownFirstCount))];
    } else {
        pair[1] = crownSecond[RandomBelow(static_cast<uint16_t>(crownSecondCount))];
    }
}

// The second word may be missing, the first may not. The length is checked before the text is
// built and compared with the names in use.
int NameGenerator::Accepts(const uint16_t* pair, uint32_t limit) const {
    if (!IsWordIdValid(pair[0]) || !IsNamePairShort(pair)) return 0;
    return IsNameAvailable(GetNamePairTextRotating(pair, 0), limit);
}

// Where the dictionary leaves no free name: a free preset of the horse's kind, else a name of our
// own syllables put into the created-name table.
int NameGenerator::FallBack(uint16_t* pair, uint32_t limit) const {
    // Presets are tried first because they take no slot of the created-name table.
    if (PickFreePreset(limit <= 18, sex == 1, pair)) return 1;
    static const char* const kSyllables[] = {"ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ラ", "ル", "ロ",
                                             "ト", "ス", "リ", "オ", "エ", "ミ", "ノ", "ン", "キ", "レ"};
    constexpr uint32_t kCount = sizeof kSyllables / sizeof kSyllables[0];
    char text[32];
    for (uint32_t tries = 0; tries < kCreatedNameTries; ++tries) {
        uint32_t length = 3 + RandomBelow(4);   // 3-6 kana: a created name holds nine
        text[0] = 0;
        for (uint32_t k = 0; k < length; ++k) StrAppend(text, kSyllables[RandomBelow(kCount)]);
        // Availability is tested before the name is added, so a rejected text uses up no slot.
        if (!IsNameAvailable(text, limit)) continue;
        uint32_t id = AddCreatedName(text);
        if (id == kInvalidWordId) break;   // the created-name table is full
        pair[0] = static_cast<uint16_t>(id);
        // The created name is the whole name, so the second place stays empty.
        pair[1] = 0xFFFF;
        return 1;
    }
    pair[0] = pair[1] = 0xFFFF;
    return 0;
}

// Tries up to kMaxNameAttempts pairs, with parents' words in the first attempt only, then turns to
// FallBack. On a result of 0 both words are 0xFFFF.
int NameGenerator::GenerateForRacehorse(uint32_t racehorseId, uint16_t* pair) {
    Init(racehorseId, kYoungHorseNone, 0);
    int crown = UsesCrownName();
    const int parents = WantsLongName();
    const uint32_t limit = GetNameLimitOfHorse(racehorseId);
    for (uint32_t attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        // Dropping the crown word lets the remaining attempts vary both places, in case the names
        // built on it are taken or too long.
        if (attempt == kCrownNameAttempts) crown = 0;
        pair[0] = pair[1] = 0xFFFF;
        Build(pair, crown, attempt == 0 ? parents : 0);
        if (Accepts(pair, limit)) return 1;
        // Without a crown word a first word that cannot be found now cannot be found later.
        if (!IsWordIdValid(pair[0]) && !crown) break;
    }
    return FallBack(pair, limit);
}

// Works from a racehorse id but without lineage: no parents' words, no coat test and no words
// reserved for strong horses. Even an owner who uses crown names gets one in only a fifth of the
// calls.
int NameGenerator::GenerateForYoungHorse(uint32_t racehorseId, uint16_t* pair) {
    Init(racehorseId, kYoungHorseNone, 1);
    int crown = UsesCrownName() && ChancePercent(20) ? 1 : 0;
    const uint32_t limit = GetNameLimitOfHorse(racehorseId);
    for (uint32_t attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        if (attempt == kCrownNameAttempts) crown = 0;
        pair[0] = pair[1] = 0xFFFF;
        Build(pair, crown, 0);
        if (Accepts(pair, limit)) return 1;
        if (!IsWordIdValid(pair[0]) && !crown) break;
    }
    return FallBack(pair, limit);
}

namespace {

// Returns a name as text and leaves the horse itself unnamed. The limit is 18 for every horse, and
// there is no FallBack, so a failed search creates no name and ends with an empty string.
int ProposeName(NameGenerator& g, int parents, char* out, uint32_t capacity) {
    constexpr uint32_t kLimit = 18;
    uint16_t pair[2];
    for (uint32_t attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        // Emptying the lists in the generator makes SeedFromCrownLists do nothing from this
        // attempt on, as clearing crown does in GenerateForRacehorse.
        if (attempt == kCrownNameAttempts) g.crownFirstCount = g.crownSecondCount = 0;
        pair[0] = pair[1] = 0xFFFF;
        // The player's own crown names stand in the proposals as they would in a naming.
        g.SeedFromCrownLists(pair);
        g.Build(pair, 0, attempt == 0 ? parents : 0);
        // Without a crown word a first word that cannot be found now cannot be found later.
        if (!IsWordIdValid(pair[0]) && g.crownFirstCount == 0) break;
        if (IsWordIdValid(pair[0]) && IsNamePairShort(pair)) {
            const char* text = GetNamePairTextRotating(pair, 0);
            if (IsNameAvailable(text, kLimit)) {
                // One byte is kept back for the terminator. Capacity 0 must be ruled out first,
                // since the unsigned subtraction would wrap to a huge length.
                if (out != nullptr && capacity > 0) StrCopyN(out, text, capacity - 1);
                return 1;
            }
        }
    }
    if (out != nullptr && capacity > 0) out[0] = 0;
    return 0;
}

}  // namespace

int NameGenerator::CandidatesForRacehorse(uint32_t racehorseId, char* out, uint32_t capacity) {
    Init(racehorseId, kYoungHorseNone, 0);
    CollectPlayerCrownNames();
    return ProposeName(*this, WantsLongName(), out, capacity);
}

int NameGenerator::CandidatesForYoungHorse(uint32_t youngHorseId, char* out, uint32_t capacity) {
    // Init fails for an id that names no young horse; the text is emptied so that the caller does
    // not show an old one.
    if (!Init(kRacehorseNone, youngHorseId, 0)) {
        if (out != nullptr && capacity > 0) out[0] = 0;
        return 0;
    }
    CollectPlayerCrownNames();
    return ProposeName(*this, WantsLongName(), out, capacity);
}

// ---- Presets and the callers' entry points ---------------------------------------------------------

int PickFreePreset(int domestic, int female, uint16_t* pair) {
    // The presets lie in four blocks of 75, starting at 0, 75, 150 and 225. A female that is not
    // domestic has base 225; with s = 70 and k = 10 the index is 225 + 80 % 75 = 230, so the
    // search stays inside its block.
    const uint32_t base = (domestic ? 0 : 150) + (female ? 75 : 0);
    const uint32_t limit = domestic ? 18 : 28;
    const uint32_t s = RandomBelow(75);
    for (uint32_t k = 0; k < 75; ++k) {
        uint16_t candidate[2];
        GetPresetName(base + (s + k) % 75, candidate);
        if (!IsWordIdValid(candidate[0]) || !IsNamePairShort(candidate)) continue;
        if (!IsNameAvailable(GetNamePairTextRotating(candidate, 0), limit)) continue;
        // The pair is written only on success, so after a result of 0 the caller's words are
        // untouched.
        pair[0] = candidate[0];
        pair[1] = candidate[1];
        return 1;
    }
    return 0;
}

// Does more than ask: on success the preset is already in pair. A horse needs speed 74, a guts and
// flexibility sum of 3 and a growth reserve of 40 at least, and then wins an even chance.
int CanGetPresetName(uint32_t racehorse, uint16_t* pair) {
    // The horse's figures first: a horse that does not qualify draws no random number.
    if (GetHorseSpeed(racehorse) <= 73) return 0;
    if (GetHorseGuts1(racehorse) + GetHorseFlexibility2(racehorse) <= 2) return 0;
    if (GetHorseGrowthReserve(racehorse) <= 39) return 0;
    if (!ChancePercent(50)) return 0;
    const int domestic = IsDomesticId(racehorse) ? 1 : 0;
    return PickFreePreset(domestic, GetHorseSex(racehorse) == 1, pair);
}

// An owner with crown names skips this early preset, which would leave the crown word out. A
// preset can still come from FallBack when the generator finds no free pair.
int NameRacehorse(uint32_t racehorse, uint16_t* pair) {
    if (!OwnerUsesCrownName(GetHorseOwner(racehorse)) && CanGetPresetName(racehorse, pair)) return 1;
    NameGenerator g;
    return g.GenerateForRacehorse(racehorse, pair);
}

int GenerateYoungHorseName(uint32_t racehorseId, uint16_t* pair) {
    NameGenerator g;
    return g.GenerateForYoungHorse(racehorseId, pair);
}

int GenerateNameCandidates(uint32_t racehorse, char* out, uint32_t capacity) {
    NameGenerator g;
    return g.CandidatesForRacehorse(racehorse, out, capacity);
}

int GenerateNameCandidatesB(uint32_t youngHorse, char* out, uint32_t capacity) {
    NameGenerator g;
    return g.CandidatesForYoungHorse(youngHorse, out, capacity);
}

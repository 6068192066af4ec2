// The edited stallion: loading it from the tables, its checks and derived values, and the save.
#include "editors/edit_stallion_model.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/entities/ability.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/stallion.h"
#include "framework/numbers.h"

namespace {

// The index into this table is the position that raceMarks, MarkRace and IsNotableRaceAllowed work
// with, so reordering the included list shifts what the fixed positions in IsNotableRaceAllowed
// refer to. A list shorter than 633 entries still compiles and is filled up with zeros; a longer
// one does not compile.
const uint16_t NotableRaceTable[kNotableRaceCount] = {
#include "data/races/notable_races.inc"
};

constexpr uint32_t kStandingOwner = 37;
constexpr uint32_t kShortNameBytes = 18;
constexpr char kPlaceholderName[] = "ダミー";

using Getter = uint32_t (*)(uint32_t);
using Setter = void (*)(uint32_t, uint32_t);
// Ties one model field to its table getter and setter, so LoadFields and SaveToTables walk the
// same lists. The first argument is a stallion id for the first two lists and a registry id for
// kRegistryFields.
struct Accessor {
    EditField field;
    Getter get;
    Setter set;
};

// The stallion's own fields in the order the save writes them (the leg marks and the ranch are
// written between them by hand).
const Accessor kStallionFields[] = {
    {kEditSpeed, GetStallionSpeed, SetStallionSpeed},
    {kEditStamina, GetStallionStamina, SetStallionStamina},
    {kEditDistanceCode, GetStallionDistanceCode, SetStallionDistanceCode},
    {kEditDistanceRange, GetStallionRangeCode, SetStallionRangeCode},
    {kEditTemper1, GetStallionTemper1, SetStallionTemper1},
    {kEditHealth1, GetStallionHealth1, SetStallionHealth1},
    {kEditFlexibility1, GetStallionFlexibility1, SetStallionFlexibility1},
    {kEditFlexibility2, GetStallionFlexibility2, SetStallionFlexibility2},
    {kEditGuts1, GetStallionGuts1, SetStallionGuts1},
    {kEditTemper2, GetStallionTemper2, SetStallionTemper2},
    {kEditSurface, GetStallionSurface, SetStallionSurface},
    {kEditCoatColour, GetStallionCoatColour, SetStallionCoatColour},
    {kEditCountry, GetStallionCountry, SetStallionCountry},
    {kEditFaceMark, GetStallionFaceMark, SetStallionFaceMark},
    {kEditGuts2, GetStallionGuts2, SetStallionGuts2},
    {kEditGrowthType, GetStallionGrowthType, SetStallionGrowthType},
    {kEditGrowthPersistence, GetStallionGrowthPersistence, SetStallionGrowthPersistence},
    {kEditHealth2, GetStallionHealth2, SetStallionHealth2},
    {kEditWeaknessFlag, GetStallionExtraFlag, SetStallionExtraFlag},
    {kEditProgenyWinsA, GetStallionProgenyGradedWins, SetStallionProgenyGradedWins},
    {kEditProgenyWinsB, GetStallionProgenyGradeOneWins, SetStallionProgenyGradeOneWins},
    {kEditStudFee, GetStallionStudFee, SetStallionStudFee},
    {kEditStudYears, GetStallionStudYears, SetStallionStudYears},
    {kEditRating, GetStallionPopularity, SetStallionPopularity},
    {kEditAge, GetStallionAge, SetStallionAge},
    {kEditYearsAtRanch, GetStallionYearsAtRanch, SetStallionYearsAtRanch},
    {kEditSize, GetStallionPictureVariant1, SetStallionPictureVariant1},
    {kEditState, GetStallionState, SetStallionState},
    {kEditPortraitKey, GetStallionPictureIndex, SetStallionPictureIndex},
    {kEditLength, GetStallionPictureVariant2, SetStallionPictureVariant2},
    {kEditEarningsMain, GetStallionEarningsMain, SetStallionEarningsMain},
    {kEditRankingEarnings, GetStallionRankingEarnings, SetStallionRankingEarnings},
    {kEditEarningsType3, GetStallionEarningsType3, SetStallionEarningsType3},
    {kEditEarningsType4, GetStallionEarningsType4, SetStallionEarningsType4},
    {kEditEarningsRegional, GetStallionEarningsRegional, SetStallionEarningsRegional},
};

// Kept apart from kStallionFields because SaveToTables writes these after SortMainWins, which
// derives kEditBigWins. Merged into the first list, the save would store the count from before the
// sort.
const Accessor kCounterFields[] = {
    {kEditStarts, GetStallionStarts, SetStallionStarts},
    {kEditWins, GetStallionWins, SetStallionWins},
    {kEditBigWins, GetStallionBigWins, SetStallionBigWins},
    {kEditMatingsThisYear, GetStallionMatingsThisYear, SetStallionMatingsThisYear},
    {kEditFoalsThisYear, GetStallionFoalsThisYear, SetStallionFoalsThisYear},
    {kEditByte69, GetStallionFoalsLastYear, SetStallionFoalsLastYear},
    {kEditRacingProgeny, GetStallionRacingProgeny, SetStallionRacingProgeny},
    {kEditSonsAtStud, GetStallionSonsAtStud, SetStallionSonsAtStud},
};

const Accessor kRegistryFields[] = {
    {kEditFactor1, GetRegistryFactor1, SetRegistryFactor1},
    {kEditFactor2, GetRegistryFactor2, SetRegistryFactor2},
    {kEditFactor3, GetRegistryFactor3, SetRegistryFactor3},
    {kEditFactor4, GetRegistryFactor4, SetRegistryFactor4},
    {kEditFactor5, GetRegistryFactor5, SetRegistryFactor5},
    {kEditFactor6, GetRegistryFactor6, SetRegistryFactor6},
    {kEditSignedFactor, GetRegistrySignedFactor, SetRegistrySignedFactor},
    {kEditFactorFlag, GetRegistryFactorFlag, SetRegistryFactorFlag},
    {kEditForeignNameForm, GetRegistryForeignName, SetRegistryForeignName},
};

// The parents of slots 0-5 inside the pedigree window.
constexpr uint8_t kParents[6][2] = {{2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}};

// The range test comes first so that kNoAncestor, the mark of an empty slot, counts as not created
// and never reaches the registry lookup.
bool IsCreated(uint32_t registry) { return registry < kNoAncestor && GetRegistryEditorCreated(registry) != 0; }

// The length of `text` cut to at most `limit` bytes without splitting a two-byte character.
uint32_t CutBetweenCharacters(const char* text, uint32_t limit) {
    // Walks whole characters, so n stands on a character boundary at each step. With a limit of
    // 18, seventeen single bytes followed by a two-byte character give 17, because 17 + 2 exceeds
    // the limit.
    uint32_t n = 0;
    while (text[n] != 0) {
        const uint8_t c = static_cast<uint8_t>(text[n]);
        // The two ranges are the Shift-JIS lead bytes. A lead byte directly before the terminator
        // counts as one byte; as two, the walk would step over the end of the string.
        const uint32_t width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && text[n + 1] != 0 ? 2 : 1;
        if (n + width > limit) break;
        n += width;
    }
    return n;
}

}  // namespace

uint32_t NotableRaceAt(uint32_t position) { return position < kNotableRaceCount ? NotableRaceTable[position] : 0xFFFF; }

uint32_t NotableRaceIndex(uint32_t race) {
    for (uint32_t i = 0; i < kNotableRaceCount; ++i)
        if (NotableRaceTable[i] == race) return i;
    return kNotableRaceCount;
}

// ---- Grades --------------------------------------------------------------------------------------

int32_t RandomSpeedForGrade(uint32_t grade) {
    // The bases lie 5 apart, the same number given to RandomBelow, so draws of 0 to 4 keep the
    // grades from overlapping: grade 1 then spans 61 to 65. A grade of 4 or more gets a fixed 51
    // without a draw.
    static const int32_t kBase[4] = {66, 61, 56, 51};
    return grade < 4 ? kBase[grade] + RandomBelow(5) : 51;
}

int32_t RandomStaminaForGrade(uint32_t grade) {
    static const int32_t kBase[4] = {66, 51, 36, 21};
    return grade < 4 ? kBase[grade] + RandomBelow(15) : 21;
}

int32_t RandomRatingForLevel(uint32_t level) {
    switch (level) {
    case 0: return 61 + RandomBelow(15);
    case 1: return 46 + RandomBelow(15);
    // Draws from 16 values where the other levels draw from 15, which closes the gap up to level
    // 1: 30 + 15 = 45, then 46. Unknown levels give 0, which IsComplete counts as not filled in.
    case 2: return 30 + RandomBelow(16);
    default: return 0;
    }
}


// ---- Defaults and loading ------------------------------------------------------------------------

void EditStallionModel::SetDefaults() {
    // Zero means not chosen yet for age, stud fee, rating, speed and stamina. The grades, surface
    // and country accept 0 as a choice, so they get 4, 3 and 9 as unset below. IsComplete tests
    // for exactly these values, so the two must change together.
    std::fill(std::begin(fields_), std::end(fields_), 0);
    for (EditField f : {kEditTemper1, kEditHealth1, kEditFlexibility1, kEditFlexibility2, kEditGuts1, kEditTemper2,
                        kEditGuts2, kEditGrowthType, kEditGrowthPersistence, kEditHealth2})
        fields_[f] = 4;
    fields_[kEditSurface] = 3;
    fields_[kEditCountry] = 9;
    fields_[kEditSize] = 1;
    fields_[kEditLength] = 1;
    fields_[kEditSignedFactor] = 1;
    stallionId_ = kStallionNone;
    registryId_ = kNoAncestor;
    abilityId_ = kAbilityNone;
    nameWords_[0] = nameWords_[1] = kInvalidWordId;
    name_[0] = 0;
    savedSireStallion_ = kStallionNone;
    isNew = false;
    modified = false;
    ResetPedigree();
    ClearWins();
}

bool EditStallionModel::InitNew() {
    SetDefaults();
    // All four searches are checked before the first write, so a failure leaves the tables
    // untouched and the model at its defaults with no ids.
    const uint32_t registry = FindFreeRegistryId();
    const uint32_t stallion = FindFreeStallionSlot();
    const uint32_t ability = FindFreeAbilityId();
    if (registry >= kNoAncestor || stallion >= kStallionNone || ability >= kAbilityNone ||
        FindFreeCreatedNameSlot() >= kCreatedNameSlots)
        return false;
    // Both records are wiped in the tables now, while the ability id is just remembered until
    // SaveToTables stores it in the stallion.
    ClearRegistryEntry(registry);
    ClearStallion(stallion);
    registryId_ = registry;
    stallionId_ = stallion;
    abilityId_ = ability;
    nameWords_[0] = AddCreatedName(kPlaceholderName);
    nameWords_[1] = kInvalidWordId;
    SetRegistryNameWord(registry, 0, nameWords_[0]);
    SetRegistryNameWord(registry, 1, kInvalidWordId);
    isNew = true;
    modified = false;
    return true;
}

// SetDefaults must run first because it resets the ids. LoadFields then needs both ids, and the
// sire lookup at the end needs ancestors_[0], which LoadPedigree fills from inside LoadFields. The
// caller must pass the id of an existing record.
void EditStallionModel::LoadFromStallion(uint32_t stallion) {
    SetDefaults();
    stallionId_ = stallion;
    registryId_ = GetStallionRegistryId(stallion);
    abilityId_ = GetStallionAbilityId(stallion);
    isNew = false;
    modified = false;
    nameWords_[0] = GetRegistryNameWord(registryId_, 0);
    nameWords_[1] = GetRegistryNameWord(registryId_, 1);
    LoadFields();
    savedSireStallion_ = FindStallionByRegistryId(ancestors_[0]);
}

void EditStallionModel::LoadFields() {
    const uint32_t s = stallionId_;
    for (const Accessor& a : kStallionFields) fields_[a.field] = static_cast<int32_t>(a.get(s));
    for (const Accessor& a : kCounterFields) fields_[a.field] = static_cast<int32_t>(a.get(s));
    fields_[kEditLegMarks] = 0;
    for (uint32_t leg = 0; leg < 4; ++leg) SetLegMark(leg, GetStallionLegMark(s, leg) != 0);
    SetName(GetStallionName(s));
    LoadPedigree();
    ClearWins();
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t race = GetStallionMainWin(s, i);
        mainWins_[i] = race == 0xFFFF ? -1 : static_cast<int32_t>(race);
        // A main win that is not in the notable table gets no mark: the index is then 633 and
        // MarkRace ignores it.
        if (race < 2467) MarkRace(NotableRaceIndex(race));
    }
    for (const Accessor& a : kRegistryFields) fields_[a.field] = static_cast<int32_t>(a.get(registryId_));
    fields_[kEditLineBranch] = static_cast<int32_t>(GetRegistryLineBranch(registryId_));
}

void EditStallionModel::LoadPedigree() {
    ResetPedigree();
    const uint32_t sire = GetRegistrySire(registryId_);
    const uint32_t dam = GetRegistryDam(registryId_);
    ancestors_[0] = static_cast<uint16_t>(sire < kNoAncestor ? sire : kNoAncestor);
    ancestors_[1] = static_cast<uint16_t>(dam < kNoAncestor ? dam : kNoAncestor);
    // The slots are visited in ascending order because early passes fill slots that later ones
    // read: slot 0 fills 2 and 3, and slot 2 then fills 6 and 7. An empty slot makes both its
    // parents empty, so a gap runs up through the generations above it.
    for (uint32_t child = 0; child < 6; ++child) {
        const uint32_t r = ancestors_[child];
        for (uint32_t k = 0; k < 2; ++k) {
            const uint32_t parent = r < kNoAncestor ? (k == 0 ? GetRegistrySire(r) : GetRegistryDam(r)) : kNoAncestor;
            ancestors_[kParents[child][k]] = static_cast<uint16_t>(parent < kNoAncestor ? parent : kNoAncestor);
        }
    }
    for (uint32_t slot = 0; slot < kPedigreeSlots; ++slot)
        lines_[slot] = ancestors_[slot] < kNoAncestor ? static_cast<uint16_t>(GetRegistryLine(ancestors_[slot])) : kNoLine;
}

// ---- Checks and derived values -------------------------------------------------------------------

bool EditStallionModel::IsComplete() const {
    if (name_[0] == 0 || fields_[kEditCountry] == 9) return false;
    for (EditField f : {kEditAge, kEditStudFee, kEditRating, kEditSpeed, kEditStamina})
        if (fields_[f] == 0) return false;
    for (EditField f : {kEditGrowthType, kEditGrowthPersistence, kEditHealth2, kEditTemper1, kEditHealth1,
                        kEditFlexibility1, kEditFlexibility2, kEditGuts1, kEditGuts2, kEditTemper2})
        if (fields_[f] == 4) return false;
    if (fields_[kEditSurface] == 3) return false;
    for (uint32_t slot = 0; slot < kPedigreeSlots; ++slot) {
        if (ancestors_[slot] >= kNoAncestor || lines_[slot] >= kNoLine) return false;
        const char* name = GetRegistryName(ancestors_[slot]);
        if (!name || name[0] == 0) return false;
    }
    return true;
}

bool EditStallionModel::AreWinsConsistent() const {
    if (fields_[kEditStarts] < fields_[kEditWins]) return false;
    // Each main win stands for a least number of victories, and their sum may not exceed the wins.
    // Races 1307 and 1311 plus one race not listed here weigh 3 + 2 + 1 = 6, so five wins fail and
    // six pass. A negative entry is an empty place and weighs nothing.
    int32_t weight = 0;
    for (int32_t race : mainWins_) {
        if (race < 0) continue;
        switch (race) {
        case 1307: case 1309: case 1310: case 1312: case 1330: case 2248: weight += 3; break;
        case 1311: weight += 2; break;
        default: weight += 1; break;
        }
    }
    return fields_[kEditWins] >= weight;
}

bool EditStallionModel::CanComputeDistance() const {
    return fields_[kEditStamina] != 0 && fields_[kEditFlexibility1] != 4 && fields_[kEditFlexibility2] != 4;
}

void EditStallionModel::ComputeDistance() {
    const uint32_t s = static_cast<uint32_t>(fields_[kEditStamina]);
    // Grades 0 to 3 become 0, 2, 6 and 10; the max keeps grade 0 from going to -2, which the
    // unsigned cast would turn into a huge number.
    const auto flex = [](int32_t grade) { return std::max<int32_t>(4 * grade - 2, 0); };
    const uint32_t f1 = static_cast<uint32_t>(flex(fields_[kEditFlexibility1]));
    const uint32_t f2 = static_cast<uint32_t>(flex(fields_[kEditFlexibility2]));
    const uint32_t u = (f1 + 20) * s;
    // The code is the mean of (20 - f2) * s and (f1 + 20) * s, divided by 200; the 2000 and the
    // 1000 cancel out. Stamina 60 with both grades at 2 gives 840 and 1560, mean 1200, code 6.
    const uint32_t c = (((20 - f2) * s + u + 2000) / 2 - 1000) / 200;
    fields_[kEditDistanceCode] = static_cast<int32_t>(std::min<uint32_t>(10, c));
    // The range is the upper end minus the code before its cap at 10. In the same example 1560 /
    // 200 is 7, so 7 - 6 gives 1. The upper end is never below the mean, so the unsigned
    // subtraction cannot wrap.
    fields_[kEditDistanceRange] = static_cast<int32_t>(std::min<uint32_t>(3, u / 200 - c));
}

bool EditStallionModel::IsAncestorName(const char* text) const {
    if (!text) return false;
    for (uint16_t a : ancestors_)
        if (a < kNoAncestor && std::strcmp(GetRegistryName(a), text) == 0) return true;
    return false;
}

void EditStallionModel::SetLegMark(uint32_t leg, bool on) {
    if (leg >= 4) return;
    if (on)
        fields_[kEditLegMarks] |= 1 << leg;
    else
        fields_[kEditLegMarks] &= ~(1 << leg);
}

void EditStallionModel::SetName(const char* text) {
    const uint32_t n = text ? CutBetweenCharacters(text, kNameBytes) : 0;
    if (n) std::memcpy(name_, text, n);
    name_[n] = 0;
}

// ---- Pedigree and wins ---------------------------------------------------------------------------

void EditStallionModel::ResetPedigree() {
    std::fill(std::begin(ancestors_), std::end(ancestors_), kNoAncestor);
    std::fill(std::begin(lines_), std::end(lines_), kNoLine);
}

void EditStallionModel::ClearAncestor(uint32_t slot) {
    SetAncestor(slot, kNoAncestor);
    SetAncestorLine(slot, kNoLine);
}

// Empties the ancestors behind a slot but not the slot itself. Slot 1, for example, clears 4 and 5
// and through them 10 to 13. Slots from 6 up have no parents in the window, which ends the
// recursion.
void EditStallionModel::ClearAncestorsAbove(uint32_t slot) {
    if (slot >= 6) return;
    for (uint32_t parent : kParents[slot]) {
        ClearAncestor(parent);
        if (parent < 6) ClearAncestorsAbove(parent);
    }
}

void EditStallionModel::SetChainLine(uint32_t slot, uint16_t line) {
    // The chains follow the sires upward from slots 0, 1, 3 and 5, with 255 as the end mark.
    // Naming any member selects the whole chain, so a call for slot 6 also goes through slots 0
    // and 2.
    static const uint8_t kChains[][4] = {{0, 2, 6, 255}, {1, 4, 10, 255}, {3, 8, 255, 255}, {5, 12, 255, 255}};
    const uint8_t* chain = nullptr;
    for (const auto& c : kChains)
        for (uint32_t i = 0; i < 3 && c[i] != 255; ++i)
            if (c[i] == slot) chain = c;
    // Slots 7, 9, 11 and 13 are in no chain, so a line given to them stays with that one horse.
    if (!chain) {
        if (slot < kPedigreeSlots && IsCreated(ancestors_[slot])) lines_[slot] = line;
        return;
    }
    for (uint32_t i = 0; i < 3 && chain[i] != 255; ++i) {
        const uint8_t member = chain[i];
        if (IsCreated(ancestors_[member]))
            lines_[member] = line;
        else if (member == 2 && ancestors_[2] < kNoAncestor)
            line = lines_[2];
    }
}

void EditStallionModel::ClearWins() {
    std::fill(std::begin(mainWins_), std::end(mainWins_), -1);
    std::fill(std::begin(raceMarks), std::end(raceMarks), 0);
}

bool EditStallionModel::IsNotableRaceAllowed(uint32_t position) const {
    switch (position) {
    case 0: return !(IsRaceMarked(4) || IsRaceMarked(8)) || !IsRaceMarked(12);
    case 1: return !(IsRaceMarked(151) || IsRaceMarked(154)) || !IsRaceMarked(156);
    case 2: return !IsRaceMarked(124);
    case 4: case 8: case 12: return !IsRaceMarked(0);
    case 124: return !IsRaceMarked(2);
    case 151: case 154: case 156: return !IsRaceMarked(1);
    default: return true;
    }
}

// ---- The save ------------------------------------------------------------------------------------

void EditStallionModel::SaveName() {
    // Cutting between characters keeps a two-byte character from being split across the two words.
    // Fourteen two-byte characters make 28 bytes: nine go into the first word and five into the
    // second.
    const uint32_t shortBytes = CutBetweenCharacters(name_, kShortNameBytes);
    char first[kShortNameBytes + 1] = {};
    std::memcpy(first, name_, shortBytes);
    if (IsWordIdValid(nameWords_[0]) && nameWords_[0] >= kCreatedNameFirstId)
        SetCreatedName(nameWords_[0] - kCreatedNameFirstId, first);
    const bool secondValid = IsWordIdValid(nameWords_[1]) && nameWords_[1] >= kCreatedNameFirstId;
    // The name fits the first word. A second slot left over from a longer earlier name is given
    // back, and the word goes invalid so that the registry does not point at it.
    if (name_[shortBytes] == 0) {
        if (secondValid) ClearCreatedName(nameWords_[1] - kCreatedNameFirstId);
        nameWords_[1] = kInvalidWordId;
    } else if (secondValid) {
        SetCreatedName(nameWords_[1] - kCreatedNameFirstId, name_ + shortBytes);
    } else {
        nameWords_[1] = AddCreatedName(name_ + shortBytes);
    }
}

void EditStallionModel::SavePedigreeLinks() {
    SetRegistrySire(registryId_, ancestors_[0]);
    SetRegistryDam(registryId_, ancestors_[1]);
    for (uint32_t child = 0; child < 6; ++child) {
        const uint16_t c = ancestors_[child];
        const uint16_t p = ancestors_[kParents[child][0]];
        const uint16_t q = ancestors_[kParents[child][1]];
        // Links are rewritten when the child or one of its parents was created in the editor;
        // between three existing horses the registry keeps what it has.
        if (c < kNoAncestor && (IsCreated(c) || IsCreated(p) || IsCreated(q))) {
            SetRegistrySire(c, p);
            SetRegistryDam(c, q);
        }
    }
    for (uint32_t slot = 0; slot < kPedigreeSlots; ++slot) {
        if (!IsCreated(ancestors_[slot])) continue;
        SetRegistryLine(ancestors_[slot], lines_[slot]);
        AddReservedName(GetRegistryName(ancestors_[slot]));
    }
}

void EditStallionModel::SortMainWins() {
    // A stable insertion sort by calendar slot code; an empty win sorts last.
    const auto code = [](int32_t race) { return race < 0 ? 0xFFFFu : static_cast<uint32_t>(GetRaceSlotCodeOf(static_cast<uint32_t>(race))); };
    std::stable_sort(std::begin(mainWins_), std::end(mainWins_),
                     [&](int32_t a, int32_t b) { return code(a) < code(b); });
    // Rebuilds the big-win count from the four races, overwriting whatever the field held. Among
    // races for which HidesRaceClassMark is true, the listed ids add 3 or 2 and the others
    // nothing; elsewhere a grade one race adds 1.
    int32_t big = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const int32_t race = mainWins_[i];
        SetStallionMainWin(stallionId_, i, race < 0 ? 0xFFFF : static_cast<uint32_t>(race));
        if (race < 0) continue;
        const uint32_t r = static_cast<uint32_t>(race);
        if (!HidesRaceClassMark(r)) {
            if (IsGradeOneRace(r)) big += 1;
        } else if (r == 1307 || r == 1309 || r == 1310 || r == 1330) {
            big += 3;
        } else if (r == 1311 || r == 1312 || r == 2248) {
            big += 2;
        }
    }
    fields_[kEditBigWins] = big;
}

uint32_t EditStallionModel::ComputeLineBranch() const {
    // Tries sire, grandsire and great-grandsire in turn and takes over the branch of the nearest
    // one that was not created in the editor and has a non-zero branch.
    for (uint32_t slot : {0u, 2u, 6u}) {
        const uint16_t r = ancestors_[slot];
        if (r < kNoAncestor && !IsCreated(r) && GetRegistryLineBranch(r) != 0) return GetRegistryLineBranch(r);
    }
    // No ancestor gave a branch, so the stallion starts a new one: the largest found plus 1. If
    // the highest is 41 it gets 42, and with none at all it gets 1. The buffer has 20001 places,
    // one more than there are registry ids below kNoAncestor.
    std::vector<uint16_t> all(kNoAncestor + 1);
    const uint32_t n = FindRegistryHorses(0, nullptr, all.data());
    uint32_t largest = 0;
    for (uint32_t i = 0; i < n && i < kNoAncestor; ++i) largest = std::max(largest, GetRegistryLineBranch(all[i]));
    return largest + 1;
}

void EditStallionModel::SaveToTables() {
    const uint32_t s = stallionId_;
    const uint32_t r = registryId_;
    SetStallionAbilityId(s, abilityId_);
    SetStallionRegistryId(s, r);
    // Comes before the registry words are written because it may change nameWords_: the second
    // word can be newly added or dropped.
    SaveName();
    SetRegistryEditorCreated(r, 1);
    SetStallionEdited(s, 1);
    SetRegistryNameWord(r, 0, nameWords_[0]);
    SetRegistryNameWord(r, 1, nameWords_[1]);
    AddReservedName(name_);
    // A son at stud is counted once: on the first save, or when the sire changed since the load
    // (the former sire then loses one).
    const uint32_t sire = FindStallionByRegistryId(ancestors_[0]);
    if (isNew || sire != savedSireStallion_) {
        if (!isNew && savedSireStallion_ < kStallionNone) DecStallionSonsAtStud(savedSireStallion_);
        if (sire < kStallionNone) IncStallionSonsAtStud(sire);
        savedSireStallion_ = sire;
    }
    for (const Accessor& a : kStallionFields) {
        a.set(s, static_cast<uint32_t>(fields_[a.field]));
        if (a.field == kEditSurface) SetStallionRanch(s, GetOwnerRanch(kStandingOwner));
        if (a.field == kEditHealth2)
            for (uint32_t leg = 0; leg < 4; ++leg) SetStallionLegMark(s, leg, static_cast<uint32_t>(GetLegMark(leg)));
    }
    SavePedigreeLinks();
    SortMainWins();
    for (const Accessor& a : kCounterFields) a.set(s, static_cast<uint32_t>(fields_[a.field]));
    ClearStallionRankHistory(s);
    SetStallionComment(s, 0xFFFF);
    SetRegistryLine(r, lines_[0]);
    SetRegistrySex(r, 0);
    for (const Accessor& a : kRegistryFields) a.set(r, static_cast<uint32_t>(fields_[a.field]));
    SetRegistryFactorsShown(r, 1);
    // Any branch set in the model before the save is overwritten here; the field is updated too,
    // so Get returns the stored value afterwards.
    fields_[kEditLineBranch] = static_cast<int32_t>(ComputeLineBranch());
    SetRegistryLineBranch(r, static_cast<uint32_t>(fields_[kEditLineBranch]));
}

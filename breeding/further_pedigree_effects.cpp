// The further pedigree effects of a pairing and their sequence.
#include "breeding/further_pedigree_effects.h"

FurtherEffectCodes ApplyFurtherPedigreeEffects(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList,
                                               const ParentInfo& sire, const ParentInfo& dam, uint32_t damRanch,
                                               uint32_t anyOwner, const MatingResult* preview) {
    FurtherEffectCodes codes;
    ApplyProvenLinePairs(sheet, effects, pairList, &codes.provenPairs);
    ApplyThirdGenerationLineTest(sheet, effects, pairList, &codes.lineVariety, preview);
    codes.damSireEffect = ApplyDamSireFactors(sheet, effects, dam.id);
    const uint32_t lineTestFlag = codes.lineVariety == 1 ? 1 : 0;
    ApplyPlainParentsEffect(sheet, effects, sire, dam, lineTestFlag, codes.damSireEffect);
    ApplySireDamSireCombination(sheet, effects, sire, dam, lineTestFlag, codes.damSireEffect);
    codes.specialCombination = ApplySpecialCombinations(sheet, effects, sire, dam, anyOwner);
    ApplyManagerEffect(sheet, effects, damRanch);
    ApplyInbreedingRisks(sheet, effects);
    return codes;
}

void ApplyProvenLinePairs(FoalSheet*, MatingEffects*, const uint16_t*, uint32_t* code) {
    // Least form: no proven pair is known; code 0.
    if (code != nullptr) *code = 0;
}

void ApplyThirdGenerationLineTest(FoalSheet*, MatingEffects*, const uint16_t*, uint32_t* code, const MatingResult*) {
    // Least form: the great-grandparents' lines are not looked at; code 0.
    if (code != nullptr) *code = 0;
}

uint32_t ApplyDamSireFactors(FoalSheet*, MatingEffects*, uint32_t) {
    // Least form: the dam's sire adds nothing.
    return 0;
}

void ApplyPlainParentsEffect(FoalSheet*, MatingEffects*, const ParentInfo&, const ParentInfo&, uint32_t, uint32_t) {
    // Least form: plain parents change nothing.
}

void ApplySireDamSireCombination(FoalSheet*, MatingEffects*, const ParentInfo&, const ParentInfo&, uint32_t,
                                 uint32_t) {
    // Least form: the sire and the dam's sire change nothing.
}

uint32_t ApplySpecialCombinations(FoalSheet*, MatingEffects*, const ParentInfo&, const ParentInfo&, uint32_t) {
    // Least form: no special combination; code 0.
    return 0;
}

void ApplyManagerEffect(FoalSheet*, MatingEffects*, uint32_t) {
    // Least form: the ranch manager adds nothing.
}

void ApplyInbreedingRisks(FoalSheet*, MatingEffects*) {
    // Least form: inbreeding brings no risk yet.
}

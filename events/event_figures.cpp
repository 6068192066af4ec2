/*
 * Turns raw marks, facility stages and standings into plain numbers that event conditions can
 * compare. The two horse lookups count the legs with a non-zero mark and pass that count to one
 * shared scoring rule, so racehorses and young horses are measured alike.
 */
#include "events/event_figures.h"

#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/young_horse.h"

uint32_t MarkingScore(uint32_t faceMark, uint32_t whiteLegs) {
    uint32_t score = 0;
    // Face marks outside these ranges, such as 17, add no base. Face mark 10 with two white legs
    // gives 3 + 3 = 6; face mark 13 with four gives 5 + 5 = 10, the maximum.
    if (faceMark >= 8 && faceMark <= 12) score = 3;
    else if ((faceMark >= 13 && faceMark <= 16) || (faceMark >= 18 && faceMark <= 20)) score = 5;
    if (whiteLegs == 4) score += 5;
    else if (whiteLegs >= 2) score += 3;
    return score;
}

uint32_t GetHorseMarkingScore(uint32_t racehorse) {
    uint32_t legs = 0;
    for (uint32_t leg = 0; leg < 4; ++leg) legs += GetHorseLegMark(racehorse, leg) != 0 ? 1 : 0;
    return MarkingScore(GetHorseFaceMark(racehorse), legs);
}

uint32_t GetYoungHorseMarkingScore(uint32_t youngHorse) {
    uint32_t legs = 0;
    for (uint32_t leg = 0; leg < 4; ++leg) legs += GetYoungHorseLegMark(youngHorse, leg) != 0 ? 1 : 0;
    return MarkingScore(GetYoungHorseFaceMark(youngHorse), legs);
}

uint32_t GetRanchFacilityTotal(uint32_t ranch) {
    return GetRanchFacilityA(ranch) + GetRanchFacilityB(ranch) + GetRanchFacilityC(ranch) +
           GetRanchFacilityD(ranch) + GetRanchFacilityE(ranch) + GetRanchFacilityF(ranch) +
           GetRanchFacilityG(ranch) + GetRanchFacilityH(ranch) + GetRanchFacilityI(ranch) +
           GetRanchFacilityJ(ranch);
}

uint32_t SeriesBonus(uint32_t standing) {
    static constexpr uint32_t kBonus[] = {10000, 3500, 1700, 1000, 500};
    // The bound is tested before the table is read, so standing 4 gives 500 and standing 5 or
    // beyond gives 0.
    return standing < 5 ? kBonus[standing] : 0;
}

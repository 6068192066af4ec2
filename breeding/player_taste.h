// Player taste learning: the rules that move the player's 47 learnt parameters towards the choices
// he makes with young horses, broodmares, stallions, races, trainers and retirements.
#pragma once

#include <cstdint>

// The strong and weak steps of a band (1-6); 0 and 0 for any other band.
void GetTasteSteps(uint32_t band, uint32_t* strong, uint32_t* weak);
// The steps from the number of broodmares under 16 at the player's ranch.
void GetBroodmareTasteSteps(uint32_t* strong, uint32_t* weak);
// Adds the strong step at t4 and above, the weak one from t3, nothing from t2, takes the weak one
// away from t1 and the strong one below t1.
void ApplyGradedTaste(uint32_t param, uint32_t x, uint32_t t1, uint32_t t2, uint32_t t3, uint32_t t4,
                      uint32_t strong, uint32_t weak);

void LearnPlayerAcquisitionTaste(uint32_t youngHorse, uint32_t band);
void LearnPlayerSpeedTaste(uint32_t youngHorse);
void LearnPlayerYoungHorseTaste(uint32_t youngHorse, int32_t share, uint32_t band);
void LearnPlayerCoatTaste(uint32_t youngHorse, uint32_t band);
void LearnPlayerMareCoatTaste(uint32_t mare);
void LearnPlayerMareSpeedTaste(uint32_t mare, uint32_t taken);
void LearnPlayerMareTaste(uint32_t mare, int32_t share);
// Candidates end with an id of 450 or more.
void LearnPlayerMatingChoice(uint32_t mare, uint32_t chosen, const uint16_t* candidates);
void LearnPlayerMatingTaste(uint32_t stallion, uint32_t p, uint32_t e2, uint32_t e3, uint32_t e4);
void ShiftPlayerParamsTowards(uint32_t key, uint32_t g);
void LearnPlayerRaceChoiceTaste(uint32_t horse, uint32_t code, uint32_t entered);
void LearnPlayerTrainerSpecialityTaste(uint32_t youngHorse, uint32_t trainer, uint32_t band);
void LearnPlayerTrainerQualityTaste(uint32_t trainer, uint32_t band);
void LearnPlayerOverseasStallionTaste(uint32_t stallion, uint32_t count);
void LearnPlayerParam44(uint32_t flag);
void LearnPlayerRetirementTaste(uint32_t racehorse);

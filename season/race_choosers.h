// The race choosers of the horse categories: ordered chains of calendar searches, each step with
// its gate, weeks, search flags and test; the first step that finds a race ends the chain.
#pragma once

#include <cstdint>

using RaceChooser = uint16_t (*)();

// Domestic categories 7-18 (index category - 7) and circuit categories 0-5.
inline constexpr uint32_t kDomesticChooserCount = 12;
inline constexpr uint32_t kCircuitChooserCount = 6;
extern const RaceChooser DomesticChooserTable[kDomesticChooserCount];
extern const RaceChooser CircuitChooserTable[kCircuitChooserCount];

uint16_t ChooseRaceForCategory7();
uint16_t ChooseRaceForCategory8();
uint16_t ChooseRaceForCategory9();
uint16_t ChooseRaceForCategory10();
uint16_t ChooseRaceForCategory11();
uint16_t ChooseRaceForCategory12();
uint16_t ChooseRaceForCategory13();
uint16_t ChooseRaceForCategory14();
uint16_t ChooseRaceForCategory15();
uint16_t ChooseRaceForCategory16();
uint16_t ChooseRaceForCategory17();
uint16_t ChooseRaceForCategory18();
uint16_t ChooseCircuitRace0();
uint16_t ChooseCircuitRace1();
uint16_t ChooseCircuitRace2();
uint16_t ChooseCircuitRace3();
uint16_t ChooseCircuitRace4();
uint16_t ChooseCircuitRace5();

// The first step of categories 10-12: a race that a race right of the horse leads to.
uint16_t ChooseRightHolderRace();
// The calendar search of categories 0-6 when no follow-up race applies.
uint16_t SearchByCategory();

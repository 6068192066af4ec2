// The year end of owners, jockeys, trainers, ranches and staff.
#pragma once

#include <cstdint>

// Least form: nothing is recorded.
// Records the year's best grey.
void RecordGreyChampion();
// Least form: nobody changes.
// Moves owners, jockeys, trainers and ranches on by a year.
void UpdatePeopleYearly();
// Least form: the manager learns nothing.
// Lets the ranch manager learn from the year's yearlings.
void TrainRanchManagerFromYearlings();

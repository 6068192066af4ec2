// The broodmares' year end and the fillies that go to stud.
#pragma once

#include <cstdint>

// Least form: nobody leaves; the list holds only its end.
// Moves the broodmares on by a year and lists those that leave the world (ended by 2310).
void AgeBroodmaresYearly(uint16_t* leaving);
// Least form: no filly goes to stud.
// Sends the retiring fillies of the list (ended by 10000) to stud.
void RetiredFilliesToStud(const uint16_t* retiring);

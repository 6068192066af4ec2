// The stallions' year end and the colts that go to stud.
#pragma once

#include <cstdint>

// Least form: nobody leaves; the list holds only its end.
// Retires the old stallions and lists those that leave the world (ended by 450).
void RetireOldStallions(uint16_t* leaving);
// Least form: no colt goes to stud.
// Sends the best retiring colts of the list (ended by 10000) to stud.
void RetiredColtsToStud(const uint16_t* retiring);

// The first-use explanations.
#include "game/explanations.h"

void ExplainFeature01() {
    // Least form: no explanation is told yet.
}

void ExplainFeature02() {
    // Least form: no explanation is told yet.
}

void ExplainFeature03() {
    // Least form: no explanation is told yet.
}

void ExplainFeature04() {
    // Least form: no explanation is told yet.
}

void ExplainMagazine() {
    // Least form: no explanation is told yet.
}

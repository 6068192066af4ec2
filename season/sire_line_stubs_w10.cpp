// Stand-ins for the sire-line tree steps that the stallions' year end calls.
#include "season/sire_line_placement.h"

void MarkPensionedInSireTree(uint32_t) {
    // Least form: the tree keeps its icons; the stallion's own state already shows the pension.
}

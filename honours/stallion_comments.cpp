// Least forms of the unit that stallion_comments.h declares, until it is built.
#include "honours/stallion_comments.h"

void SelectComments() {}

// Least forms of the unit that name_release.h declares, until it is built.
#include "season/name_release.h"

void ReleaseUnusedCreatedNames() {}
void DropInactiveJockeys() {}

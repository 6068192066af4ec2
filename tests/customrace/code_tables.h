// The horse-code tables as the data builder writes them, for the tests of the custom race mode.
#pragma once

#include "customrace/horse_code.h"

HorseCodeTables BuiltTables();
void InstallBuiltTables();

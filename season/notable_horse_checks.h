// The weekly checks that mark notable horses.
#pragma once

// The six checks after the weekly events; nothing while automatic advance is on.
void RunNotableHorseChecks();

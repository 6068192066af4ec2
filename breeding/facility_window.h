// The facility window of the player's ranch, opened after the ranch manager's report.
#pragma once

// `complete` is non-zero when every facility of the ranch is built; returns when closed.
void RunFacilityWindow(int complete);

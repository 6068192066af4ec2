// The system menu and the information menu of the main screen, and the secretary's facility
// report.
#pragma once

// The system menu (save, load, options, end of the game); 1 when the command phase must end.
int RunSystemMenu();
// The information menu.
void RunInformationMenu();
// The secretary reports on the ranch's facilities.
void TalkFacilityReport();

// The fatal exits: the player is told why the game ends, the tables are given back, the program ends.
#include "game/fatal.h"

#include "database/table_module.h"
#include "framework/app.h"
#include "framework/entry.h"
#include "platform/platform.h"

namespace {

void ShowWarningBox(const char* text) {
    plat::Get().dialogs->MessageBox(text, kProgramTitle, plat::BoxIcon::Warning, plat::BoxButtons::Ok);
}

}  // namespace

void FatalOutOfMemory() {
    ReleaseTableModules();
    ShowWarningBox("必要なメモリを確保できません。ゲームを終了します。");
    g_App.Quit(0);
}

void FatalFileOpen() {
    // The box first, then the tables: the reverse of the out-of-memory exit.
    ShowWarningBox("ファイルをオープンできません。ゲームを終了します。");
    ReleaseTableModules();
    g_App.Quit(0);
}

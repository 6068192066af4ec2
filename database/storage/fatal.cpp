// The fatal exits: the player is told why the game ends, the tables are given back, the program
// ends with the failure code.
#include "database/storage/fatal.h"

#include <string>

#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/entry.h"
#include "platform/platform.h"

int ShowWarningBox(const char* text) {
    return plat::Get().dialogs->MessageBox(text, kProgramTitle, plat::BoxIcon::Warning, plat::BoxButtons::Ok);
}

void FatalOutOfMemory() {
    ResetGameTables();
    ShowWarningBox("必要なメモリを確保できません。ゲームを終了します。");
    g_App.Quit(kExitFatal);
}

namespace {

// The box first, then the tables: the reverse of the out-of-memory exit.
[[noreturn]] void FatalFileExit(const char* file, const char* what) {
    std::string text = "ファイル ";
    text += file ? file : "";
    text += what;
    text += "ゲームを終了します。";
    ShowWarningBox(text.c_str());
    ResetGameTables();
    g_App.Quit(kExitFatal);
}

}  // namespace

void FatalFileOpen(const char* file) { FatalFileExit(file, " をオープンできません。"); }

void FatalFileDamaged(const char* file) { FatalFileExit(file, " は壊れています。"); }

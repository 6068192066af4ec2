// main(): finds the player's folder, picks the backend and hands over to the program's entry.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/entry.h"
#include "game/game_flow.h"
#include "platform/host_files.h"
#include "platform/host_sockets.h"
#include "platform/instance_lock.h"
#include "platform/null/headless_run.h"
#include "platform/null/null_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/settings_file.h"
#include "platform/sjis.h"
#include "platform/user_folder.h"

namespace {

// The back buffer as the window would show it, written for the headless run's comparison.
bool WriteBackBuffer(const std::string& hostPath) {
    const Display& d = g_Display;
    if (!d.HasBackBuffer() || d.width <= 0 || d.height <= 0) return false;
    return plat::null::WriteRgb555Png(hostPath, d.width, d.height, d.ReadBackPixel(0, 0), d.BackStride());
}

std::string g_UserFolder;   // the folder a headless run could not make, for its entry

void SayNoUserFolder(const std::string& user) {
    std::fprintf(stderr, "RZQQV: cannot make the folder for the player's files (%s)\n",
                 user.empty() ? "neither XDG_DATA_HOME nor a home folder is set" : user.c_str());
}

// Without a folder of his own the game would have nowhere to keep the player's saves: it ends, saying
// so on stderr and in its own box, as its other start-up failures do. The program's exit code.
int RefuseWithoutUserFolder(const std::string& user) {
    SayNoUserFolder(user);
    const std::string folder = plat::Utf8ToSjis(user);
    ReportError(folder.empty() ? "プレイヤーのデータを置くフォルダがありません。\nゲームを終了します。"
                               : "プレイヤーのデータを置くフォルダを作成できません。\nゲームを終了します。\n%s",
                folder.c_str());
    return kExitFatal;
}

}  // namespace

int main() {
    // The program takes no arguments; the installation folder is the executable's folder and is
    // only ever read. What the game writes goes to the player's own folder.
    std::string root = plat::ExecutableFolder();
    std::string user = plat::UserDataFolder();
    // Told only once the backend is chosen, so that a player who started from the desktop sees it.
    const bool userFolderMade = !user.empty() && plat::MakeFolders(user);
    const char* choice = std::getenv("RZQQV_PLATFORM");
    if (choice && std::strcmp(choice, "null") == 0) {
        plat::null::HeadlessOptions options;
        std::string error;
        if (!plat::null::ReadHeadlessOptions(options, error)) {
            std::fprintf(stderr, "RZQQV: %s\n", error.c_str());
            return kExitFatal;
        }
        options.writeBackBuffer = &WriteBackBuffer;
        plat::null::NullPlatform& headless = plat::null::InstallNull(root, user);
        if (!userFolderMade) {
            // Run as the program's entry, so that the box goes to stderr and its picture is written.
            g_UserFolder = user;
            return plat::null::RunHeadless(headless, options, [] { return RefuseWithoutUserFolder(g_UserFolder); },
                                           kExitFatal);
        }
        // Run as the program, the headless backend keeps the player's folder to itself as the
        // window does: a second run over the same folder refuses.
        static plat::LockFileInstance lock(user);
        plat::Get().instance = &lock;
        // The scripted peers serve every other headless run; RZQQV_SOCKETS=host reaches real
        // servers, with the lobby's host and port read from (and the port that answered written
        // to) the settings file, as the window's run does.
        const char* sockets = std::getenv("RZQQV_SOCKETS");
        if (sockets && std::strcmp(sockets, "host") == 0) {
            static plat::HostSockets hostSockets;
            static plat::FileSettings fileSettings(plat::SettingsFilePath());
            plat::Get().sockets = &hostSockets;
            plat::Get().settings = &fileSettings;
        } else if (sockets && *sockets && std::strcmp(sockets, "scripted") != 0) {
            std::fprintf(stderr, "RZQQV: RZQQV_SOCKETS=%s is unknown (\"host\" uses the host's sockets)\n", sockets);
            return kExitFatal;
        }
        return plat::null::RunHeadless(headless, options, &WinMain, kExitFatal);
    }
    if (choice && *choice && std::strcmp(choice, "sdl") != 0) {
        std::fprintf(stderr, "RZQQV: RZQQV_PLATFORM=%s is unknown (\"null\" runs headless)\n", choice);
        return kExitFatal;
    }
    if (!plat::sdl::InstallSdl(root, user)) {
        if (!userFolderMade) SayNoUserFolder(user);
        return kExitFatal;
    }
    if (!userFolderMade) plat::Get().process->Exit(RefuseWithoutUserFolder(user));
    plat::Get().files->ResetCurrentFolder();
    // A start that ends here (a refusal, a display too small) leaves the desktop the way the game's
    // own end does.
    plat::Get().process->Exit(WinMain());
}

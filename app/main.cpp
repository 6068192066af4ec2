// main(): picks the backend and hands over to the program's entry.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamekit/program_entry.h"
#include "platform/host_files.h"
#include "platform/null/null_platform.h"
#include "platform/sdl/sdl_platform.h"

int main() {
    // The program takes no arguments; the installation folder is the executable's folder.
    std::string root = plat::ExecutableFolder();
    const char* choice = std::getenv("RZQQV_PLATFORM");
    if (choice && std::strcmp(choice, "null") == 0) {
        plat::null::InstallNull(root);
        try {
            return WinMain();
        } catch (const plat::ExitRequested& e) {
            return e.code;
        }
    }
    if (!plat::sdl::InstallSdl(root)) return 1;
    plat::Get().files->ResetCurrentFolder();
    return WinMain();
}

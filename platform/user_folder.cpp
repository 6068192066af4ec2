// The player's data folder and the settings file, found the way desktop programs find them.
#include "platform/user_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

// An environment folder counts only when it is an absolute path, as the desktop conventions say.
std::string AbsoluteFromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] == '/') ? std::string(v) : std::string();
}

std::string HomeFolder() {
    std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

}  // namespace

std::string UserDataFolder() {
    std::string base = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = HomeFolder();
        if (home.empty()) return {};
        base = home + "/.local/share";
    }
    return base + "/rzqqv";
}

std::string SettingsFilePath() {
    std::string base = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = HomeFolder();
        if (!home.empty()) base = home + "/.config";
    }
    // Without any home the settings live beside the player's other files.
    std::string dir = base.empty() ? UserDataFolder() : base + "/rzqqv";
    MakeFolders(dir);
    return dir + "/settings.txt";
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace plat

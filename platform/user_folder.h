// Where a player's own files live on the host: the data folder the game writes into (which also
// holds the single-instance lock) and the settings file.
#pragma once

#include <string>

namespace plat {

// $XDG_DATA_HOME/rzqqv, by default ~/.local/share/rzqqv; empty when neither the variable nor a
// home folder can be had. The folder is not created here.
std::string UserDataFolder();

// The settings file: $XDG_CONFIG_HOME/rzqqv/settings.txt, by default ~/.config/rzqqv/settings.txt
// (without a home, beside the player's files). Its folder is created here.
std::string SettingsFilePath();

// Creates a folder and its missing parents (new ones private to the user); true when it exists.
bool MakeFolders(const std::string& path);

}  // namespace plat

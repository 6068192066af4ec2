// The scratch folders of a benchmark program: each under the system's temporary folder, named for
// the program's run, and removed with everything in it when the program ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The folder `rzqqv-bench-<name>-<process id>`, made empty on the first call for the name.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    struct Made {
        std::vector<std::filesystem::path> folders;
        ~Made() {
            std::error_code ignored;
            for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
        }
    };
    static Made made;
    const auto folder =
        std::filesystem::temp_directory_path() / ("rzqqv-bench-" + name + "-" + std::to_string(::getpid()));
    for (const auto& known : made.folders)
        if (known == folder) return folder;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    made.folders.push_back(folder);
    return folder;
}

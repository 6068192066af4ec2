// The built sample data set as an installation folder for the tests that run the program on it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace linked_install {

inline const std::filesystem::path kInstalled(RZQQV_INSTALL_DIR);

// 1 when the data builder has written the set.
inline bool IsBuilt() { return std::filesystem::exists(kInstalled / "RZQDATA1.RZQ"); }

// An installation folder that links to every file of the sample set but those left out.
inline std::string LinkedInstall(const std::vector<std::string>& leaveOut = {}) {
    namespace fs = std::filesystem;
    std::string root = test_support::MakeTempDir("install");
    for (const fs::directory_entry& e : fs::directory_iterator(kInstalled)) {
        std::string name = e.path().filename().string();
        if (std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end()) continue;
        fs::create_symlink(e.path(), fs::path(root) / name);
    }
    return root;
}

}  // namespace linked_install

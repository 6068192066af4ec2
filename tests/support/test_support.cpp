// Helpers shared by the test binaries.
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "framework/app.h"
#include "framework/entry.h"
#include "framework/layout_check.h"
#include "framework/screen.h"

namespace test_support {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    // Read whole by its size: a character at a time costs several seconds of a test binary's run
    // under the sanitizers.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // An unreadable file and an empty one give the same empty result, so a caller that must tell
    // them apart has to check for the file itself.
    if (!in) return {};
    const std::streamoff size = in.tellg();
    // tellg gives -1 when it fails, which the cast to size_t below would turn into a huge
    // allocation.
    if (size <= 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Cuts the buffer to what was really read, so a short read leaves no zero bytes at the end.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string MakeTempDir(const std::string& name) {
    static std::atomic<int> counter{0};
    // The process id keeps test binaries running side by side apart and the counter keeps calls of
    // one process apart: process 4242 asking first for "root" gets "4242-0-root".
    std::filesystem::path dir = std::filesystem::path(RZQQV_TEST_TMP) /
                                (std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    // Process ids come round again, so a folder of the same name may remain from an earlier run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool PutBuiltFiles(const std::string& folder, const std::vector<std::string>& names, BuiltFile how) {
    namespace fs = std::filesystem;
    const fs::path built(RZQQV_INSTALL_DIR);
    // All names are looked up before the first is put, so a missing file leaves the folder
    // untouched.
    for (const std::string& name : names) {
        if (!fs::is_regular_file(built / name)) return false;
    }
    for (const std::string& name : names) {
        std::error_code ec;
        // Both calls below fail on a name that already exists, so an earlier link or copy goes
        // first.
        fs::remove(fs::path(folder) / name, ec);
        if (how == BuiltFile::Link) fs::create_symlink(built / name, fs::path(folder) / name, ec);
        else fs::copy_file(built / name, fs::path(folder) / name, ec);
        if (ec) return false;
    }
    return true;
}

plat::null::NullPlatform& FreshPlatform(const std::string& root, const std::string& user) {
    // The screen is removed while g_App still holds it; the assignment below forgets it.
    if (g_App.firstScreen) g_App.RemoveScreen(g_App.mainWindow);
    g_App = App{};
    return plat::null::InstallNull(root.empty() ? MakeTempDir("root") : root, user);
}

void ClosePlatform() {
    if (g_App.firstScreen) g_App.RemoveScreen(g_App.mainWindow);
}

plat::null::NullPlatform& StartMainWindow(const std::string& root) {
    plat::null::NullPlatform& p = FreshPlatform(root);
    p.window.Create(kProgramTitle);
    layout_check::EnableFromEnvironment();
    g_App.Init(kMainWindowId, 800, 600, true);
    return p;
}

int FuzzRounds(int rounds) {
    const char* scale = std::getenv("RZQQV_FUZZ_SCALE");
    long k = scale ? std::strtol(scale, nullptr, 10) : 1;
    // strtol gives 0 for text that is no number, so that falls back to the plain number of rounds
    // too. With a scale of 20, 500 rounds become 10000.
    if (k < 1 || k > 1000000) k = 1;
    return static_cast<int>(rounds * k);
}

}  // namespace test_support

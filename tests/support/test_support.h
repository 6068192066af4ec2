// Helpers shared by the test binaries: a fresh headless platform and a started main window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"

namespace test_support {

// A new empty folder under the test scratch area, unique to this run and name.
std::string MakeTempDir(const std::string& name);

// Puts the named files of the data set the build wrote (RZQQV_INSTALL_DIR) into `folder`, as links
// or as copies: writing them again costs a test process half a minute. A link is only for a file no
// test writes (a write would go through it into the data set); a file a test may replace, such as
// the message database, is copied. False, with nothing put, when one of them is not there (a test
// binary built without the data set); false too when one cannot be put.
enum class BuiltFile { Link, Copy };
bool PutBuiltFiles(const std::string& folder, const std::vector<std::string>& names, BuiltFile how);

// Installs a fresh headless backend on `root` (a new temporary folder when empty), with the player's
// files in `user` (in `root` when empty), and clears the application object so that no screen
// remains from an earlier test.
plat::null::NullPlatform& FreshPlatform(const std::string& root = "", const std::string& user = "");

// The whole content of a host file (empty when it cannot be read), and a host file made of bytes.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Takes the main window's screen down as the program's exit does, so widgets a test left shown
// are unlinked before the static destructors run.
void ClosePlatform();

// FreshPlatform, then the main window and its screen as the start-up makes them.
plat::null::NullPlatform& StartMainWindow(const std::string& root = "");

// A key event of the given kind for the scripted input queue.
inline plat::Event Key(plat::EventKind kind, int vk, bool system = false) {
    plat::Event e;
    e.kind = kind;
    e.key = vk;
    e.system = system;
    return e;
}

// Rounds of a seeded mutation test: `rounds` in the normal run; with RZQQV_FUZZ_SCALE=k in the
// environment (`make fuzz`) k times as many.
int FuzzRounds(int rounds);

// Narrow literals are compiled to Shift-JIS; the headless log is UTF-8. U8(u8"...") gives the
// UTF-8 text of a literal for comparing with the log.
inline std::string U8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

}  // namespace test_support

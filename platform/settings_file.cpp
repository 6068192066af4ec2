// The settings of the real backend: a small text file of "key|name=value" lines.
#include "platform/settings_file.h"

#include <fstream>
#include <sstream>

#include "platform/host_files.h"

namespace plat {

// Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum, so the range is tested
// once at the end: 4294967296 is refused. `value` is written only on success.
bool ParseSettingsNumber(const std::string& text, uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

std::map<std::string, uint32_t> ParseSettingsText(const std::string& text) {
    std::map<std::string, uint32_t> all;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Accepts files with Windows line ends, whose carriage return would otherwise spoil the
        // number.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The last '=' splits the line, so a key or name may contain one: "a=b|c=5" gives "a=b|c"
        // and 5. When a key appears twice, the later line wins.
        size_t eq = line.rfind('=');
        uint32_t v = 0;
        if (eq == std::string::npos || !ParseSettingsNumber(line.substr(eq + 1), v)) continue;
        all[line.substr(0, eq)] = v;
    }
    return all;
}

std::map<std::string, uint32_t> FileSettings::ReadAll() const {
    std::ifstream in(path_, std::ios::binary);
    // The file is a handful of lines; anything far larger is not ours and is read as empty.
    constexpr std::streamsize kMaxBytes = 64 * 1024;
    // One byte more than the limit is asked for, which tells a file of exactly 64 KiB from a
    // larger one. A file that cannot be opened yields 0 bytes and so no settings.
    std::string text(static_cast<size_t>(kMaxBytes) + 1, '\0');
    in.read(text.data(), kMaxBytes + 1);
    std::streamsize got = in.gcount();
    if (got > kMaxBytes) return {};
    text.resize(static_cast<size_t>(got));
    return ParseSettingsText(text);
}

// Reads the file anew at each call, so changes made by others are seen. `value` stays as it was
// when the entry is missing.
bool FileSettings::GetNumber(const char* key, const char* name, uint32_t& value) {
    auto all = ReadAll();
    auto it = all.find(std::string(key) + "|" + name);
    if (it == all.end()) return false;
    value = it->second;
    return true;
}

// Reads all entries, changes one and writes them back sorted by key. Lines that could not be read
// as settings are not carried over.
bool FileSettings::SetNumber(const char* key, const char* name, uint32_t value) {
    auto all = ReadAll();
    all[std::string(key) + "|" + name] = value;
    std::string text;
    for (auto& [k, v] : all) text += k + "=" + std::to_string(v) + "\n";
    return ReplaceFileDurably(path_, text.data(), text.size());
}

void FileSettings::RemoveLeftovers() { RemoveReplacementLeftovers(path_); }

}  // namespace plat

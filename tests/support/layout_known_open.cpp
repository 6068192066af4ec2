/*
 * Filters the layout check's reports through a list of accepted ones. Installation reads two text
 * files, hands the picture areas to the check and keeps the parsed list in a function-local
 * static. The filter consults that list for each report it is given, so the list must outlive
 * installation.
 */
#include "tests/support/layout_known_open.h"

#include <fstream>
#include <sstream>

#include "tests/support/test_paths.h"

namespace test_support {

namespace {

// Strips '\r' as well, because ReadFile opens in binary mode and keeps Windows line ends.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A file that cannot be opened reads as empty text, which parses to an empty list.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<KnownOpen>& Installed() {
    static std::vector<KnownOpen> list;
    return list;
}

}  // namespace

std::vector<KnownOpen> ParseKnownOpen(const std::string& text) {
    std::vector<KnownOpen> list;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        std::vector<std::string> fields;
        size_t at = 0;
        // Each field needs a bar after it, so "a | b | c" is dropped while "a | b | c | why"
        // yields three fields and ignores the reason.
        for (size_t bar; fields.size() < 3 && (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
            fields.push_back(Trim(line.substr(at, bar - at)));
        if (fields.size() == 3) list.push_back(KnownOpen{fields[0], fields[1], fields[2]});
    }
    return list;
}

bool IsKnownOpen(const std::vector<KnownOpen>& list, const layout_check::Report& report) {
    const std::string kind = layout_check::KindName(report.kind);
    std::string line;
    for (const KnownOpen& k : list) {
        if (k.kind != kind || (k.screen != "*" && k.screen != report.screen)) continue;
        // Described once, and only after kind and screen match.
        if (line.empty()) line = layout_check::Describe(report);
        if (line.find(k.piece) != std::string::npos) return true;
    }
    return false;
}

void InstallLayoutExceptions() {
    layout_check::UsePictureTextAreas(layout_check::ParsePictureTextAreas(
        ReadFile(std::string(RZQQV_INSTALL_DIR) + "/" + layout_check::kPictureTextAreasFile)));
    Installed() = ParseKnownOpen(ReadFile(std::string(RZQQV_SOURCE_DIR) + "/tests/layout_known_open.txt"));
    layout_check::SetReportFilter([](const layout_check::Report& r) { return IsKnownOpen(Installed(), r); });
}

}  // namespace test_support

#include "tests/support/layout_known_open.h"

#include <fstream>
#include <sstream>

#include "tests/support/test_paths.h"

namespace test_support {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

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

PictureTextAreaTable& InstalledAreas() {
    static PictureTextAreaTable table;
    return table;
}

// The table the data builder writes beside the pictures.
constexpr const char* kPictureTextAreasFile = "PICTEXT.TXT";

}  // namespace

std::vector<KnownOpen> ParseKnownOpen(const std::string& text) {
    std::vector<KnownOpen> list;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        std::vector<std::string> fields;
        size_t at = 0;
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
        if (line.empty()) line = layout_check::Describe(report);
        if (line.find(k.piece) != std::string::npos) return true;
    }
    return false;
}

PictureTextAreaTable ParsePictureTextAreas(const std::string& text) {
    PictureTextAreaTable table;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        for (size_t at = 0, tab;; at = tab + 1) {
            tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
        }
        std::istringstream picture(fields[0]);
        std::string store;
        int64_t id = -1;
        if (!(picture >> store >> id) || id < 0 || id > 0xFFFFFF) continue;
        std::pair<layout_check::SourceKind, uint32_t> key;
        if (store == "pack") {
            key = {layout_check::SourceKind::kPicture, static_cast<uint32_t>(id)};
        } else if (store.size() == 8 && store.rfind("RZQDATA", 0) == 0) {
            key = {layout_check::SourceKind::kKeyedPicture, layout_check::KeyedPictureId(store[7], static_cast<uint32_t>(id))};
        } else {
            continue;
        }
        std::vector<layout_check::PictureWords> areas;
        for (size_t i = 1; i < fields.size(); ++i) {
            std::istringstream area(fields[i]);
            layout_check::PictureWords w;
            if (!(area >> w.area.x >> w.area.y >> w.area.w >> w.area.h) || w.area.w <= 0 || w.area.h <= 0) continue;
            std::getline(area >> std::ws, w.text);
            areas.push_back(std::move(w));
        }
        if (!areas.empty()) table.areas[key] = std::move(areas);
    }
    return table;
}

void InstallLayoutExceptions() {
    InstalledAreas() = ParsePictureTextAreas(ReadFile(std::string(RZQQV_INSTALL_DIR) + "/" + kPictureTextAreasFile));
    layout_check::SetPictureTextAreas([](layout_check::SourceKind kind, uint32_t id,
                                         std::vector<layout_check::PictureWords>& areas) {
        const auto it = InstalledAreas().areas.find({kind, id});
        if (it == InstalledAreas().areas.end()) return false;
        areas = it->second;
        return true;
    });
    Installed() = ParseKnownOpen(ReadFile(std::string(RZQQV_SOURCE_DIR) + "/tests/layout_known_open.txt"));
    layout_check::SetReportFilter([](const layout_check::Report& r) { return IsKnownOpen(Installed(), r); });
}

}  // namespace test_support

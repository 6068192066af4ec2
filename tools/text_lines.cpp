/*
 * Turns source text into fields and lines and checks that a text survives conversion to Shift-JIS;
 * the filtering reader is built on the plain one, and both append to the caller's list instead of
 * clearing it.
 */
#include "tools/text_lines.h"

#include <fstream>
#include <sstream>

#include "platform/sjis.h"

namespace tools {

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) out.push_back(field);
    // getline yields nothing after a final separator, so "a,b," would stop at two fields without
    // this; an empty line gives no fields at all.
    if (!line.empty() && line.back() == separator) out.push_back("");
    return out;
}

bool ReadAllLines(const std::filesystem::path& path, std::vector<std::string>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool ReadLines(const std::filesystem::path& path, std::vector<std::string>& lines, std::string& error) {
    std::vector<std::string> all;
    if (!ReadAllLines(path, all, error)) return false;
    for (std::string& line : all) {
        if (!line.empty() && line[0] != '#') lines.push_back(std::move(line));
    }
    return true;
}

bool ToSjis(const std::string& utf8, std::string& sjis) {
    sjis = plat::Utf8ToSjis(utf8);
    // The converted text stays in `sjis` even when the round trip fails.
    return !sjis.empty() && plat::SjisToUtf8(sjis) == utf8;
}

}  // namespace tools

// The text routines of the data sources: fields split by a separator, the lines of a file and the
// Shift-JIS form of a text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// The fields of a line; a trailing separator gives a last empty field.
std::vector<std::string> Split(const std::string& line, char separator);
// Appends every line of a file, '\r' dropped (line numbers stay those of the file).
bool ReadAllLines(const std::filesystem::path& path, std::vector<std::string>& lines, std::string& error);
// Reads the data lines of a source file: '\r' dropped, empty lines and '#' comment lines skipped.
bool ReadLines(const std::filesystem::path& path, std::vector<std::string>& lines, std::string& error);
// The Shift-JIS form of a UTF-8 text; false when the text is empty or a character has none (the
// form does not convert back to the same text).
bool ToSjis(const std::string& utf8, std::string& sjis);

}  // namespace tools

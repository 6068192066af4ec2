// The line readers of the data sources: fields split by a separator and the data lines of a file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// The fields of a line; a trailing separator gives a last empty field.
std::vector<std::string> Split(const std::string& line, char separator);
// Reads the data lines of a source file: '\r' dropped, empty lines and '#' comment lines skipped.
bool ReadLines(const std::filesystem::path& path, std::vector<std::string>& lines, std::string& error);

}  // namespace tools

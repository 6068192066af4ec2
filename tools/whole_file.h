// A file written whole: through a temporary beside it, so that a failed write leaves no damaged file.
#pragma once

#include <cstddef>
#include <string>

namespace tools {

// Writes a file whole; false on failure.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);

}  // namespace tools

// The settings of the real backend: a small text file of "key|name=value" lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/platform.h"

namespace plat {

// A line's value is read only when it is a plain decimal number of 32 bits at most (no sign, no
// white space, no other characters); any other line counts as missing, so the game's default is
// used.
bool ParseSettingsNumber(const std::string& text, uint32_t& value);

// The "key|name" -> value pairs of a settings file's text, readable lines only.
std::map<std::string, uint32_t> ParseSettingsText(const std::string& text);

class FileSettings : public Settings {
public:
    explicit FileSettings(std::string path) : path_(std::move(path)) {}
    bool GetNumber(const char* key, const char* name, uint32_t& value) override;
    // The whole file is replaced durably; false (and the old file kept) when it cannot be.
    bool SetNumber(const char* key, const char* name, uint32_t value) override;
    // Removes the temporaries a replacement of this file left when its writer ended midway: the
    // file's name, a dot and six letters or digits, regular files beside it.
    void RemoveLeftovers() override;

private:
    std::map<std::string, uint32_t> ReadAll() const;
    std::string path_;
};

}  // namespace plat

/*
 * Lets the player pick existing files or name one to save, using menus and text entry of the
 * shared dialogue. Both ways rest on the same name check and byte limit, so a name that could not
 * be listed is not offered. Choosing rebuilds its menu after each answer until a file, a confirmed
 * set or a cancel ends the loop; saving repeats its entry until a free name or an agreed
 * overwrite. Names are walked as Shift-JIS throughout, since a trail byte can equal an ASCII
 * character.
 */
#include "info/file_chooser.h"

#include <algorithm>
#include <cstdio>

#include "info/dialogue.h"
#include "platform/platform.h"
#include "platform/sjis.h"

namespace {

// Counts bytes, not characters: 64 bytes hold 32 double-byte characters. Listing and saving share
// it.
constexpr size_t kChooserMaxNameBytes = 64;
const char kChooserConfirmRow[] = "決定";
const char kChooserMark[] = "＊";
const char kChooserOverwriteQuestion[] = "%sは既にあります。置き換えますか？";

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(name[i]);
        // The trail byte is skipped unchecked because it may equal a backslash, as in 95 5C. A
        // lead byte at the very end has no partner, so the name is refused.
        if (plat::IsSjisLeadByte(b)) {
            if (++i >= name.size()) return false;
            continue;
        }
        if (b < 0x20 || b == 0x7F || b == '\\' || b == '/' || b == ':') return false;
    }
    return true;
}

std::vector<std::string> ListGameFiles(const char* folder, const char* pattern) {
    std::vector<std::string> names;
    plat::Files* files = plat::Get().files;
    if (!files) return names;
    for (std::string& name : files->List(folder, pattern))
        if (IsPlainFileName(name) && name.size() <= kChooserMaxNameBytes) names.push_back(std::move(name));
    // Sorting comes first because unique only drops equal neighbours; the cap comes last so that
    // it counts distinct names.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.size() > kMaxListedFiles) names.resize(kMaxListedFiles);
    return names;
}

std::string MarkedFileLabel(const std::string& name) { return kChooserMark + name; }

std::vector<std::string> ChooseFiles(const FileChoice& choice) {
    size_t filter = 0;
    Dialogue& d = GetDialogue();
    d.OnSay(TalkLine{kTalkSpeaker, 0, choice.title, false});
    std::vector<bool> marked;
    std::vector<std::string> names;
    bool fresh = true;
    for (;;) {
        // The folder is read again only at the start and after a filter switch, so toggling a mark
        // keeps the others, while switching clears them all.
        if (fresh) {
            names = choice.filterCount ? ListGameFiles(choice.folder, choice.filters[filter].pattern)
                                       : std::vector<std::string>{};
            marked.assign(names.size(), false);
            fresh = false;
        }
        std::vector<std::string> labels;
        for (size_t i = 0; i < names.size(); ++i) labels.push_back(marked[i] ? MarkedFileLabel(names[i]) : names[i]);
        if (choice.several) labels.push_back(kChooserConfirmRow);
        const bool switching = choice.filterCount > 1;
        if (switching) labels.push_back(choice.filters[(filter + 1) % choice.filterCount].label);
        std::vector<const char*> rows;
        // The pointers are taken only once labels is complete, as a later push_back could move the
        // strings.
        for (const std::string& label : labels) rows.push_back(label.c_str());
        MenuRequest menu;
        menu.count = static_cast<int32_t>(rows.size());
        menu.labels = rows.data();
        menu.visibleRows = 10;
        const int32_t row = d.Menu(menu);
        if (row < 0 || row >= menu.count) return {};
        const size_t at = static_cast<size_t>(row);
        if (at < names.size()) {
            if (!choice.several) return {std::string(choice.folder) + "\\" + names[at]};
            marked[at] = !marked[at];
            continue;
        }
        // Rows run names, confirm, switch: with three names and several allowed, confirm is row 3
        // and switch is row 4.
        if (choice.several && at == names.size()) {
            std::vector<std::string> result{choice.folder};
            for (size_t i = 0; i < names.size(); ++i)
                if (marked[i]) result.push_back(names[i]);
            // The folder is already the first element, so a size of 1 means nothing is marked and
            // the menu returns.
            if (result.size() > 1) return result;
            continue;
        }
        // Only the switch row gets here, and it exists only with more than one filter, so the
        // modulo never divides by zero.
        filter = (filter + 1) % choice.filterCount;
        fresh = true;
    }
}

std::string ChooseFile(const FileChoice& choice) {
    // With several off, the first element is the full path and not the bare folder.
    FileChoice one = choice;
    one.several = false;
    const std::vector<std::string> chosen = ChooseFiles(one);
    return chosen.empty() ? std::string() : chosen[0];
}

namespace {

// The bytes of the longest start of `text` of at most `maxBytes` that ends at a character's end.
size_t WholeCharactersWithin(const char* text, size_t maxBytes) {
    size_t length = 0;
    for (size_t i = 0; text[i];) {
        const size_t step = plat::IsSjisLeadByte(static_cast<uint8_t>(text[i])) ? 2 : 1;
        // Stops before a character that would pass the limit: three double-byte characters within
        // 5 bytes give 4.
        if (i + step > maxBytes || (step == 2 && !text[i + 1])) break;
        i += step;
        length = i;
    }
    return length;
}

// Whether a single-byte dot stands in the name (a trail byte is never one).
bool HasExtension(const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(name[i]);
        if (plat::IsSjisLeadByte(b)) ++i;
        else if (b == '.') return true;
    }
    return false;
}

}  // namespace

std::string WithDefaultExtension(const std::string& name, const char* extension, size_t maxBytes) {
    if (!extension || !extension[0] || HasExtension(name)) return name;
    const std::string suffix = std::string(".") + extension;
    // Leaves room for at least one stem byte and keeps the unsigned subtraction below from
    // wrapping.
    if (suffix.size() >= maxBytes) return name;
    const size_t stem = WholeCharactersWithin(name.c_str(), maxBytes - suffix.size());
    return name.substr(0, stem) + suffix;
}

std::string ChooseSaveFile(const char* folder, const char* proposed, const char* extension, uint32_t speaker) {
    // Declared outside the loop, so a declined overwrite reopens the entry with the name last
    // typed.
    char name[kChooserMaxNameBytes + 1] = {};
    std::snprintf(name, sizeof name, "%s", proposed);
    // A proposal cut inside a double-byte character loses its half.
    name[WholeCharactersWithin(name, kChooserMaxNameBytes)] = '\0';
    plat::Files* files = plat::Get().files;
    for (;;) {
        EntryRequest entry;
        entry.kind = EntryKind::FileName;
        entry.buffer = name;
        entry.size = static_cast<int32_t>(sizeof name);
        entry.speaker = speaker;
        // A name that is not plain ends the save just like a cancel.
        if (!GetDialogue().Enter(entry) || !IsPlainFileName(name)) return std::string();
        const std::string full = WithDefaultExtension(name, extension, kChooserMaxNameBytes);
        const std::string path = std::string(folder) + "\\" + full;
        if (!files || !files->Exists(path.c_str())) return path;
        char question[160];
        std::snprintf(question, sizeof question, kChooserOverwriteQuestion, full.c_str());
        if (GetDialogue().OnAsk(TalkLine{speaker, 0, question})) return path;
    }
}

void ChangeToProgramFolder() {
    if (plat::Files* files = plat::Get().files) files->ResetCurrentFolder();
}

// The game's one file chooser: the files of a game folder (the player's and the installation
// folder's together) that match a filter, as a menu through the dialogue; one file, or several
// marked where the caller allows it; and for saving a name entry preset with the proposed name,
// which asks before it overwrites a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMaxListedFiles = 200;

// A listed name that names a single file of the folder: no separator, no dot name, no control
// bytes (Shift-JIS trail bytes may be anything).
bool IsPlainFileName(const std::string& name);

// The plain names of a game folder matching the pattern, sorted, at most kMaxListedFiles.
std::vector<std::string> ListGameFiles(const char* folder, const char* pattern);

struct FileFilter {
    const char* label;     // the row that switches to it, e.g. "すべてのﾌｧｲﾙ(*.*)"
    const char* pattern;   // "*.KZN"
};

struct FileChoice {
    const char* title = "";          // said in the talk while the files are listed
    const char* folder = "";
    const FileFilter* filters = nullptr;
    size_t filterCount = 0;          // one or two; with two a last row switches between them
    bool several = false;            // several files may be marked
};

// One file: its game path ("folder\name"), or empty when cancelled. Several: the folder followed
// by the marked names, or empty when cancelled or nothing was marked.
std::vector<std::string> ChooseFiles(const FileChoice& choice);
std::string ChooseFile(const FileChoice& choice);

// The row label of a marked file in the several-files menu.
std::string MarkedFileLabel(const std::string& name);

// For saving: the player edits the proposed name (a plain name of the folder); a name typed
// without an extension gets `extension` ("HXR"), cut short where the whole would not be listed
// again; a file of that name already there is replaced only when he says so. The game path, or
// empty when cancelled.
std::string ChooseSaveFile(const char* folder, const char* proposed, const char* extension, uint32_t speaker);

// The name with ".extension" when it has no extension of its own, its stem cut at a character's
// end where the whole would pass `maxBytes`.
std::string WithDefaultExtension(const std::string& name, const char* extension, size_t maxBytes);

// Makes the installation folder the current folder again (after every file choice).
void ChangeToProgramFolder();

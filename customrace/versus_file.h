// Horses carried between players: versus files (a comment line and the horse code), the code
// window with its copy to the clipboard, and typed codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "customrace/custom_horse.h"

inline constexpr uint32_t kVersusFileBytes = 130;
inline constexpr uint32_t kVersusCommentBytes = 48;
inline constexpr uint32_t kVersusNameBytes = 26;
inline constexpr char kVersusFolder[] = "VS";
// A versus file as stored: the comment line, the horse code, then CR LF.
using VersusFile = uint8_t[kVersusFileBytes];
inline constexpr uint32_t kClipboardBytes = 512;
inline constexpr uint32_t kFileListBytes = 1024;

// The part of a path behind its last "\" (a "\" that is the second byte of a double-byte
// character does not count); the empty end when the path ends with "\".
const char* GetFileNamePart(const char* path);
// The number of zero-terminated strings before the empty one, never reading past `size` bytes.
uint32_t CountStringList(const char* list, size_t size);

// "%s %w%s": the horse's name, age and sex name.
std::string VersusHorseLine(const CustomHorse& horse);
// The 48-byte comment line "/* name age sex month week */\r\n" (out: 49 bytes), the name cut
// between characters so the line is never longer.
void BuildVersusComment(const CustomHorse& horse, char* out);
// "%s_%y%s.VS" of the horse.
std::string ProposedVersusFileName(const CustomHorse& horse);

// The save chooser over the folder "VS"; false when cancelled.
bool AskVersusFileName(uint32_t horseId, std::string& out);
// 1 when the comment and the code were both written whole.
int WriteVersusFile(uint32_t horseId, const char* path);
// Reads and checks one file; with add the horse joins the table. In the trial modes only a
// horse of the player's is taken, and it replaces the table's one. 1 when accepted.
int ReadVersusFile(const char* path, int add, EntrantTable& table, bool trial);

// Command 5 of the candidate list.
void ExportVersusFile(uint32_t horseId);
// Command 7: the number of horses added.
uint32_t ImportVersusFiles(EntrantTable& table, bool trial);
// Command 8: true when a horse was added.
bool EnterHorseCode(EntrantTable& table, bool trial);

// The clipboard text of a code: the comment "  /* line */", a blank line and the code's
// characters in groups of five, four groups a line. At most 511 bytes.
std::string BuildClipboardText(const char* line, const char* code);
int CopyCodeToClipboard(const char* line, const char* code);
// The code window over a horse's line and code: 1 when the code was copied (the player was told).
int32_t RunHorseCodeWindow(const std::string& line, const char* code);
// Command 6: the code window of the candidate.
void ShowHorseCode(uint32_t horseId);

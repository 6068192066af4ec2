// The owner record (188 bytes) that an owner leaves the game in, the player's rating in it, and the
// owner file (".KZN"): the record, the player's face and the hall-of-honour summaries, stamped with
// the check value and scrambled with the game's generator; its export and import.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "info/file_chooser.h"   // ChangeToProgramFolder
#include "versus/lobby_wire.h"
#include "versus/owner_record_layout.h"

constexpr uint32_t kOwnerFileBytes = 116112;
constexpr uint32_t kOwnerFaceOffset = 188;
constexpr uint32_t kOwnerFaceBytes = 240 * 240 * 2;
constexpr uint32_t kOwnerHonourOffset = 115388;
constexpr char kOwnerFolder[] = "Owner";
constexpr uint32_t kMessageOwnerFileRefused = 6078;
constexpr uint32_t kMessageVersusOwnerFileRefused = 60031;

// One owner's exchange record: the head of an owner file, of a lobby entry and of a versus
// participant. The owner file is that record, the face and the honour summaries.
using OwnerRecord = uint8_t[kOwnerExchangeBytes];

// The figures of the player's career the rating is made from.
struct PlayerCareer {
    uint32_t year = 0;          // the game year counter
    uint32_t reputation = 0;
    uint32_t wins = 0;
    uint32_t gradedWins = 0;
    uint32_t topGradeWins = 0;
    uint32_t honours = 0;       // hall-of-honour records in use
};
// The five scores 0-20 and the rating 0-2 they give.
void PlayerRatingScores(const PlayerCareer& career, uint32_t scores[5]);
uint32_t PlayerRating(const PlayerCareer& career);
PlayerCareer CurrentPlayerCareer();

// A text field of a record into `out` (room for the field's size), cut on a character boundary
// before the field's last byte, so a field that lacks its terminator still ends inside it.
const char* OwnerFieldText(const uint8_t* record, const OwnerField& field, char* out);

// Fills the record of an owner from the tables (check parts 0). For the player the relation
// levels are brought up to date first.
void BuildOwnerRecord(uint32_t owner, uint8_t* record);

// The game generator's scrambling of a whole buffer (its size even); the seed goes in the last
// 16-bit word. Both leave the generator where the buffer took it.
void ScrambleOwnerFile(uint8_t* buffer, size_t size);
void UnscrambleOwnerFile(uint8_t* buffer, size_t size);
void EncodeOwnerFile(uint8_t* buffer, size_t size);
bool DecodeOwnerFile(uint8_t* buffer, size_t size);

void CopyPlayerFacePicture(uint8_t* face);
void BuildOwnerFile(uint8_t* file);

// The proposed name of an export: "<owner>_<year>年_<month>月<week>週.KZN".
std::string ProposedOwnerFileName();

// 0 cancelled, 1 the file could not be written, 2 written.
int ExportOwnerFile();
// Reads the chosen owner files in turn and gives each sound one to the handler (1 when it took the
// owner); 0 when cancelled or more files than `maxFiles` were chosen, else 1.
using OwnerFileHandler = int (*)(const uint8_t* file);
int ImportOwnerFiles(uint32_t maxFiles, OwnerFileHandler handler);
// The handler's result for one file, or 0 when it cannot be opened, is not exactly an owner file's
// size or fails its check.
int ReadOwnerFile(const char* gamePath, OwnerFileHandler handler);

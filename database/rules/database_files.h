// The database files a game starts from: the horse and people databases, their working copies and
// the created names, each one save block of whole tables, and the loading of a start data set.
#pragma once

#include <cstdint>
#include <vector>

// Plain lengths of the three kinds of database file (the file is 4 bytes longer).
constexpr uint32_t kHorseDatabaseBytes = 1379472;
constexpr uint32_t kPeopleDatabaseBytes = 76965;
constexpr uint32_t kCreatedNamesFileBytes = 225000;

// The base set, which never changes, and the working set the editors rewrite.
inline constexpr const char kBaseHorseDatabase[] = "RZQDATA1.RZQ";
inline constexpr const char kBasePeopleDatabase[] = "RZQDATA2.RZQ";
inline constexpr const char kWorkingHorseDatabase[] = "RZQQV1.RZQ";
inline constexpr const char kWorkingPeopleDatabase[] = "RZQQV2.RZQ";
inline constexpr const char kWorkingCreatedNames[] = "RZQQV3.RZQ";

// Start data sets of LoadStartData.
constexpr int kWorkingDataSet = 0;
constexpr int kBaseDataSet = 1;

// Bit 0: the jockey names were edited; bit 1: the trainer names were edited. Loaded and saved as
// the last byte of the people database.
extern uint8_t g_EditedNameFlags;
// The same byte as the name editors know it.
inline uint8_t& EditedNameFlags = g_EditedNameFlags;
constexpr uint8_t kEditedJockeyNames = 0x01;
constexpr uint8_t kEditedTrainerNames = 0x02;

// ---- Reading and writing -------------------------------------------------------------------------
// Each reader installs the file's tables and returns 1. A file that cannot be read whole, is not
// exactly its size or fails its checksum is reported to the player ("データの読み込みに失敗しました",
// spoken by special person 0) and changes nothing; the reader then returns 0.
int LoadHorseDatabase(const char* name);
int LoadPeopleDatabase(const char* name);
int LoadCreatedNames(const char* name);
// Each writer replaces an existing, writable file with the tables and returns 1. A missing or
// read-only file is reported ("ファイルが書き込み可能ではありません") and left alone; the data goes to a
// temporary file first, so a failed write never leaves a damaged database behind.
int SaveHorseDatabase(const char* name);
int SavePeopleDatabase(const char* name);
int SaveCreatedNames(const char* name);

// Loads the base set (1) or the working set (0) and resets everything else a new game starts
// from. Returns 0, without the resets, when a database file could not be installed: the tables
// may then hold the previous game's data, so the caller must not start a game on them.
int LoadStartData(int set);
// The working people database (the title loop reads it for the edited-name question).
int LoadWorkingPeopleDatabase();

// Reads a whole database file's plain data (through two buffers of the work sub-heap). The file
// must hold exactly one block of plainBytes: a short or long file, a failed read or a wrong checksum
// gives false and leaves `plain` as it was.
bool ReadDatabasePlain(const char* name, uint32_t plainBytes, std::vector<uint8_t>& plain);

// ---- The plain layouts, for the data builder and the tests -----------------------------------------
// Copies the tables into a plain buffer of the file's plain length, or installs one.
void StoreHorseDatabase(uint8_t* plain);
void InstallHorseDatabase(const uint8_t* plain);
void StorePeopleDatabase(uint8_t* plain);
void InstallPeopleDatabase(const uint8_t* plain);

// One block of a database file: where it lies in the plain data and how many bytes it holds.
struct DatabaseBlock {
    const char* what;
    uint32_t offset;
    uint32_t bytes;
};
// The blocks of the horse and people databases in file order (the people database's flags byte
// is the last entry).
const DatabaseBlock* GetHorseDatabaseBlocks(uint32_t* count);
const DatabaseBlock* GetPeopleDatabaseBlocks(uint32_t* count);

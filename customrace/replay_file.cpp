// Replay files: the record, its checks, its writing and reading, and the race set up from it.
#include "customrace/replay_file.h"

#include <cstring>

#include "customrace/custom_race_setup.h"
#include "customrace/horse_code.h"
#include "customrace/versus_file.h"
#include "database/entities/jockey.h"
#include "database/storage/record_bytes.h"
#include "database/entities/race_master.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/file_chooser.h"
#include "platform/platform.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"

namespace {

constexpr uint32_t kMessageCannotOpen = 35008;
constexpr uint32_t kMessageNoReplay = 35009;
constexpr uint32_t kMessageGiveUpSaving = 35012;
constexpr uint32_t kMessageDamaged = 35013;
constexpr uint32_t kMessageShortRead = 35014;
constexpr uint32_t kMessageWatchReplay = 35015;

// The chooser calls the files by the menu's word for them.
constexpr char kReplayFilterLabel[] = "ＶＴＲ用ﾌｧｲﾙ(*.HXR)";
constexpr char kReplayPattern[] = "*.HXR";
constexpr char kReplayTitle[] = "ＶＴＲファイルの選択";
constexpr uint16_t kOwnNameRace = 117;
constexpr uint16_t kNoRaceId = 0xFFFF;
constexpr uint32_t kCourseLimit = 68;
// Skills are numbered from 1. Skills 1 to 8 are bits 0 to 7 of the first skill byte, 9 to 12 are
// bits 0 to 3 of the second.
constexpr uint32_t kSpecialSkills = 12;

// Sums the record in its plain form, so the writer calls it before the XOR and the loader after
// undoing it.
uint32_t PlainSum(const uint8_t* plain) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kReplaySummedBytes; ++i) sum += plain[i];
    return sum;
}

// Everything the engine would read from the record lies inside the ranges it runs races with.
bool DescribesARace(const uint8_t* r) {
    const uint32_t n = r[kReplayCount];
    if (n < 5 || n > kMaxEntrants) return false;
    // The name is later handed to SetName as a C string, so its terminator must lie inside the
    // field.
    if (std::memchr(r + kReplayName, 0, kReplayNameField) == nullptr) return false;
    if (r[kReplayCourse] >= kCourseLimit || r[kReplaySurface] > 1 || r[kReplayWeather] > 4 || r[kReplayGoing] > 3) {
        return false;
    }
    if (r[kReplayDistance] >= 28) return false;
    const uint32_t raceId = ReadU16(r + kReplayRaceId);
    if (raceId != kNoRaceId && raceId >= kRaceCount) return false;
    bool taken[kMaxEntrants] = {};
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t post = r[kReplayPosts + i];
        // The n posts must be a permutation of 0 to n - 1: with five runners, 0 1 2 3 3 fails at
        // the second 3 and a 5 fails the range test. That test stands first because it also keeps
        // the index into taken in bounds.
        if (post >= n || taken[post]) return false;
        taken[post] = true;
        if (ReadU16(r + kReplayJockeys + 2 * i) >= kJockeyCount) return false;
    }
    return true;
}

// The reverse of ReadJockeySkills: skill 10, for example, comes from bit 1 of skills[1]. Jockeys
// with a Jockey2 id take a 0 or 1, the others a level of 200 or 199. That overwrites the exact
// level held before, which is why SetUpReplayRace saves it first.
void WriteJockeySkills(uint32_t jockey, const uint8_t* skills) {
    for (uint32_t n = 1; n <= kSpecialSkills; ++n) {
        const bool has = n <= 8 ? (skills[0] >> (n - 1)) & 1 : (skills[1] >> (n - 9)) & 1;
        if (IsJockey2Id(jockey)) {
            SetJockey2SpecialSkill(ToJockey2Index(jockey), n, has ? 1 : 0);
        } else {
            SetJockeySpecialSkill(jockey, n, has ? 200 : 199);
        }
    }
    SetJockeyFrontSkill(jockey, skills[2]);
    SetJockeyStalkSkill(jockey, skills[3]);
    SetJockeyDeepCloseSkill(jockey, skills[4]);
}


}  // namespace

// Packs the skills into kJockeySkillBytes bytes: two of flags, then the front, stalk and
// deep-close values cut to a byte each. A jockey with skills 1, 3 and 9 gets 5 in out[0] and 1 in
// out[1].
void ReadJockeySkills(uint32_t jockey, uint8_t* out) {
    std::memset(out, 0, kJockeySkillBytes);
    for (uint32_t n = 1; n <= kSpecialSkills; ++n) {
        if (HasJockeySpecialSkill(jockey, n) != 1) continue;
        if (n <= 8) out[0] = static_cast<uint8_t>(out[0] | 1u << (n - 1));
        else out[1] = static_cast<uint8_t>(out[1] | 1u << (n - 9));
    }
    out[2] = static_cast<uint8_t>(GetJockeyFrontSkill(jockey));
    out[3] = static_cast<uint8_t>(GetJockeyStalkSkill(jockey));
    out[4] = static_cast<uint8_t>(GetJockeyDeepCloseSkill(jockey));
}

void BuildReplayRecord(const EntrantTable& table, uint8_t* out) {
    // Clears the slots of absent runners and the tail of the name field, so no leftover memory
    // reaches the file or the sum.
    std::memset(out, 0, kReplayBytes);
    const uint32_t n = table.count < kMaxEntrants ? table.count : kMaxEntrants;
    out[kReplayCount] = static_cast<uint8_t>(n);
    StrCopyN(reinterpret_cast<char*>(out + kReplayName), g_RaceName, kReplayNameField - 1);
    out[kReplayCourse] = g_RaceCourse;
    out[kReplaySurface] = g_RaceSurface;
    out[kReplayWeather] = g_RaceWeather;
    out[kReplayGoing] = g_RaceGoing;
    out[kReplayRaceNumber] = g_RaceNumber;
    WriteU16(out + kReplayRaceId, static_cast<uint16_t>(g_RaceId));
    out[kReplayDistance] = g_RaceDistanceIndex;
    WriteU32(out + kReplaySeed, g_RaceSeed);
    for (uint32_t i = 0; i < n; ++i) {
        const CustomHorse& horse = table.horses[i];
        out[kReplayPosts + i] = horse.post;
        WriteU16(out + kReplayJockeys + 2 * i, static_cast<uint16_t>(horse.Jockey()));
        out[kReplayWeights + i] = horse.weight;
        out[kReplayMarks + i] = horse.flags & kEntrantPlayerMark;
        HorseCode code;
        EncodeHorsePassword(horse, code);
        // Only the 80 text bytes are stored; the zero behind them is dropped, and LoadReplayRecord
        // supplies it again.
        std::memcpy(out + kReplayCodes + kHorseCodeTextBytes * i, code, kHorseCodeTextBytes);
        ReadJockeySkills(horse.Jockey(), out + kReplaySkills + kJockeySkillBytes * i);
    }
    out[kReplayMarkerAt] = kReplayMarker;
    // The sum has to be taken before the XOR, as the loader compares it with the decoded bytes.
    // Key and sum are written after the loop so that they stay readable without decoding. A drawn
    // key of 0 is valid and leaves the bytes as they are.
    const uint32_t sum = PlainSum(out);
    const uint8_t key = static_cast<uint8_t>(RandomBelow(256));
    for (uint32_t i = 0; i < kReplaySummedBytes; ++i) out[i] ^= key;
    out[kReplayKey] = key;
    WriteU32(out + kReplaySum, sum);
}

// Works on a copy and returns 0 with buffer and table untouched when a check fails. On 1 the
// buffer holds the plain record, the form SetUpReplayRace expects, and the race globals are set
// from it. Do not pass that buffer in again: the key would be applied a second time.
int LoadReplayRecord(uint8_t* buffer, EntrantTable& table) {
    ReplayRecord plain;
    std::memcpy(plain, buffer, kReplayBytes);
    const uint8_t key = plain[kReplayKey];
    // XOR with the same key undoes itself: 0x41 under key 0x5A is stored as 0x1B, and 0x1B ^ 0x5A
    // is 0x41 again.
    for (uint32_t i = 0; i < kReplaySummedBytes; ++i) plain[i] ^= key;
    if (PlainSum(plain) != ReadU32(plain + kReplaySum) || plain[kReplayMarkerAt] != kReplayMarker) return 0;
    // Must pass before the loop below, which relies on the count and on the post and jockey
    // ranges.
    if (!DescribesARace(plain)) return 0;
    // Every runner must decode before anything of the game changes.
    EntrantTable loaded{};
    ClearEntrantTable(loaded);
    const uint32_t n = plain[kReplayCount];
    for (uint32_t i = 0; i < n; ++i) {
        HorseCode code = {};
        std::memcpy(code, plain + kReplayCodes + kHorseCodeTextBytes * i, kHorseCodeTextBytes);
        if (!AddEntrantFromPassword(loaded, code)) return 0;
        // The new runner is the last in the table. His code carries only the horse, so post,
        // jockey, weight and player mark are filled in from the record.
        CustomHorse& horse = loaded.horses[loaded.count - 1];
        horse.post = plain[kReplayPosts + i];
        horse.gateChoice = horse.post;
        horse.SetJockey(static_cast<uint16_t>(ReadU16(plain + kReplayJockeys + 2 * i)));
        horse.weight = plain[kReplayWeights + i];
        horse.flags = static_cast<uint8_t>((horse.flags & ~kEntrantPlayerMark) | (plain[kReplayMarks + i] & 1));
    }
    // From here on nothing returns 0, so the caller's data and the race globals change together.
    std::memcpy(buffer, plain, kReplayBytes);
    table = loaded;

    g_RaceMode = kRaceModeCustom;
    g_RaceSeed = ReadU32(plain + kReplaySeed);
    CustomRaceConditions& c = g_CustomRaceConditions;
    c.SetRaceId(ReadU16(plain + kReplayRaceId));
    c.SetName(reinterpret_cast<const char*>(plain + kReplayName));
    c.SetCourse(plain[kReplayCourse]);
    c.SetSurface(plain[kReplaySurface]);
    c.SetDistanceIndex(plain[kReplayDistance]);
    c.SetWeather(plain[kReplayWeather]);
    c.SetGoing(plain[kReplayGoing]);
    c.SetRaceNumber(plain[kReplayRaceNumber]);
    // Comes after the setters, once the conditions from the record are in place.
    c.Prepare(1);
    return 1;
}

// Takes the plain record and the table LoadReplayRecord produced. It overwrites the jockeys' live
// skills with the recorded ones, so the filled backup has to go to RestoreReplayJockeys
// afterwards.
void SetUpReplayRace(const uint8_t* plain, const EntrantTable& table, ReplayJockeyBackup& backup) {
    const uint32_t n = table.count < kMaxEntrants ? table.count : kMaxEntrants;
    g_RunnerCount = n;
    backup.count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const CustomHorse& horse = table.horses[i];
        // Falls back to the table position when the post is out of range for the field.
        const uint32_t post = horse.post < n ? horse.post : i;
        PlaceEntrantAtPost(horse, post);
        const uint32_t jockey = horse.Jockey();
        // The versatile custom jockey is made anew whenever data is loaded; he keeps his own.
        if (jockey >= kJockeyCount || jockey == kCustomJockey) continue;
        // The backup has its own index because skipped jockeys take no entry: if runner 0 is
        // skipped, runner 1 is saved in entry 0.
        const uint32_t b = backup.count++;
        backup.jockeys[b] = static_cast<uint16_t>(jockey);
        for (uint32_t s = 1; s <= kSpecialSkills; ++s) {
            // Saves the raw level for ordinary jockeys, not just whether they have the skill, so
            // the restore brings back the exact number.
            backup.special[b][s - 1] = IsJockey2Id(jockey) ? static_cast<uint32_t>(HasJockey2SpecialSkill(ToJockey2Index(jockey), s))
                                                           : GetJockeySpecialSkill(jockey, s);
        }
        backup.riding[b][0] = GetJockeyFrontSkill(jockey);
        backup.riding[b][1] = GetJockeyStalkSkill(jockey);
        backup.riding[b][2] = GetJockeyDeepCloseSkill(jockey);
        WriteJockeySkills(jockey, plain + kReplaySkills + kJockeySkillBytes * i);
    }
    // The seed is set right before PrepareRunners, so that its random draws start from the
    // recorded point. A draw slipped in between would shift them.
    SetRandomSeed(g_RaceSeed);
    g_CustomRunnerSource.PrepareRunners(g_CustomRaceConditions);
}

// If entries 0 and 3 name the same jockey, entry 3 holds values already taken from the replay and
// entry 0 his own, so entry 0 must be written last. The loop tests b before decrementing it, so
// the unsigned index ends at 0 and an empty backup does nothing.
void RestoreReplayJockeys(const ReplayJockeyBackup& backup) {
    // Backwards, so a jockey who rode twice gets the values he had before the first.
    for (uint32_t b = backup.count; b-- > 0;) {
        const uint32_t jockey = backup.jockeys[b];
        for (uint32_t s = 1; s <= kSpecialSkills; ++s) {
            if (IsJockey2Id(jockey)) SetJockey2SpecialSkill(ToJockey2Index(jockey), s, backup.special[b][s - 1]);
            else SetJockeySpecialSkill(jockey, s, backup.special[b][s - 1]);
        }
        SetJockeyFrontSkill(jockey, backup.riding[b][0]);
        SetJockeyStalkSkill(jockey, backup.riding[b][1]);
        SetJockeyDeepCloseSkill(jockey, backup.riding[b][2]);
    }
}

std::string ProposedReplayFileName() {
    if (g_RaceId == kOwnNameRace) return "ＫＧ＆ＱＥＳ.HXR";
    char name[kReplayNameField + 8] = {};
    StrCopyN(name, g_RaceName, kReplayNameField - 1);
    return std::string(name) + ".HXR";
}

// Returns 0 when saved, 1 when the write fails or there is no file service, and 2 when the player
// gives up. An empty path leads to the question, and declining to give up opens the chooser again.
int SaveReplayFile(const EntrantTable& table) {
    std::string path;
    for (;;) {
        GetDialogue().OnSay(TalkLine{kTalkSpeaker, 0, kReplayTitle, false});
        path = ChooseSaveFile(kReplayFolder, ProposedReplayFileName().c_str(), "HXR", CurrentSecretarySpeaker());
        ChangeToProgramFolder();
        if (!path.empty()) break;
        if (GetDialogue().Ask(CurrentSecretarySpeaker(), kMessageGiveUpSaving)) return 2;
    }
    ReplayRecord record;
    BuildReplayRecord(table, record);
    plat::Files* files = plat::Get().files;
    return files != nullptr && files->ReplaceWhole(path.c_str(), record, sizeof record) ? 0 : 1;
}

// Returns 0 when the replay is to be watched, 1 after an error message and 2 when there is no
// file, no choice or a refusal. On 0 the buffer is plain and the table filled.
int OpenReplayFile(uint8_t* buffer, EntrantTable& table) {
    ClearEntrantTable(table);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = SpecialSpeaker(0);
    // An empty chooser would offer nothing and say nothing.
    if (ListGameFiles(kReplayFolder, kReplayPattern).empty()) {
        d.Say(speaker, kMessageNoReplay);
        return 2;
    }
    static const FileFilter kFilter[1] = {{kReplayFilterLabel, kReplayPattern}};
    FileChoice choice;
    choice.title = kReplayTitle;
    choice.folder = kReplayFolder;
    choice.filters = kFilter;
    choice.filterCount = 1;
    const std::string path = ChooseFile(choice);
    ChangeToProgramFolder();
    if (path.empty()) return 2;
    // The file as the player chose it from the list, not the folder it lies in.
    const char* shown = GetFileNamePart(path.c_str());
    plat::Files* files = plat::Get().files;
    // Without a file service the handle is 0, so the return below also keeps files from being used
    // while null.
    const int handle = files != nullptr ? files->Open(path.c_str(), plat::OpenMode::Read) : 0;
    if (handle <= 0) {
        d.Say(speaker, kMessageCannotOpen, shown);
        return 1;
    }
    const long size = files->Size(handle);
    // A file of the wrong size is not read at all. The size is judged first below, so the -1 used
    // here is not mistaken for a short read.
    const long got = size == static_cast<long>(kReplayBytes) ? files->Read(handle, buffer, kReplayBytes) : -1;
    files->Close(handle);
    if (size != static_cast<long>(kReplayBytes)) {
        d.Say(speaker, kMessageDamaged, shown);
        return 1;
    }
    if (got != static_cast<long>(kReplayBytes)) {
        d.Say(speaker, kMessageShortRead, shown);
        return 1;
    }
    if (!LoadReplayRecord(buffer, table)) {
        d.Say(speaker, kMessageDamaged, shown);
        return 1;
    }
    // Asked only after loading, since the question shows the name of the loaded race. A refusal
    // empties the table, but the race conditions set by the load stay.
    if (d.Ask(speaker, kMessageWatchReplay, g_RaceName)) return 0;
    ClearEntrantTable(table);
    return 2;
}

/*
 * Turns an owner in the game's tables into an exchange record and moves whole owner files to and
 * from disk. For an export the tables fill the record, the player's face and honour summaries
 * follow it, the check value is stamped, and the buffer is scrambled and written in one piece. An
 * import goes the other way and hands each file that passes the check to a handler, which decides
 * what becomes of the owner. Both directions reseed the game's shared random generator.
 */
#include "versus/owner_record.h"

#include <cstdio>
#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/storage/user_faces.h"
#include "database/storage/versus_state.h"
#include "framework/memory.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/file_chooser.h"
#include "media/picture_cache.h"
#include "platform/platform.h"
#include "platform/sjis.h"

namespace {

constexpr char kTooManyFiles[] = "選択したファイル数が多すぎます。";
constexpr char kImportTitle[] = "ＫＺＮファイルの選択";
constexpr char kSaveTitle[] = "ﾗｲﾊﾞﾙﾌﾟﾚｲﾔｰ馬主ファイルの選択";
constexpr uint32_t kNoRanchPerson = 102;

void RecPut16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A text into a zero-terminated field, cut after the last whole character that fits.
void PutText(uint8_t* record, const OwnerField& f, const char* text) {
    uint8_t* field = OwnerFieldBytes(record, f);
    std::memset(field, 0, f.size);
    if (!text) return;
    size_t n = 0;
    while (text[n]) {
        // A lead byte right before the terminator counts as one byte, so the scan cannot step over
        // the end of the text.
        const size_t step = plat::IsSjisLeadByte(static_cast<uint8_t>(text[n])) && text[n + 1] ? 2 : 1;
        // The last byte stays zero. In a 9-byte field a double-byte character starting at byte 7
        // would reach 7 + 2 = 9 where 8 bytes are free, so it is left out whole.
        if (n + step > f.size - 1u) break;
        n += step;
    }
    std::memcpy(field, text, n);
}

// Half up: b / 10, one more when b mod 10 is 5 or more.
uint32_t RoundTenth(uint32_t b) { return b / 10 + (b % 10 >= 5 ? 1 : 0); }

// `figure * scale / divisor` is ten times the score, which RoundTenth then rounds. With 28 wins in
// year 4 the divisor is 50: 2800 / 50 = 56 gives 6, while 27 wins give 54 and 5. A figure above
// `cap` scores 20 whatever the year.
uint32_t CareerScore(uint32_t figure, uint32_t cap, uint32_t scale, uint32_t divisor) {
    if (figure > cap) return 20;
    const uint32_t b = figure * scale / divisor;
    const uint32_t score = RoundTenth(b);
    return score > 20 ? 20 : score;
}

uint32_t RefusingSpeaker() {
    return g_OwnerVersusMode ? SpecialSpeaker(0) : CurrentSecretarySpeaker();
}

}  // namespace

// The scores are rates over y + 1 years, which also keeps the divisors above zero in year 0. A
// full 20 takes, per year, about 1000 reputation, 20 wins, 4 graded wins, 1 top grade win or half
// an honour.
void PlayerRatingScores(const PlayerCareer& c, uint32_t scores[5]) {
    const uint32_t y = c.year;
    scores[0] = CareerScore(c.reputation, 29999, 100, 500 * y + 500);
    scores[1] = CareerScore(c.wins, 499, 100, 10 * y + 10);
    scores[2] = CareerScore(c.gradedWins, 99, 100, 2 * y + 2);
    scores[3] = CareerScore(c.topGradeWins, 24, 1000, 5 * y + 5);
    scores[4] = CareerScore(c.honours, 9, 10000, 25 * y + 25);
}

uint32_t PlayerRating(const PlayerCareer& career) {
    uint32_t scores[5];
    PlayerRatingScores(career, scores);
    const uint32_t sum = scores[0] + scores[1] + scores[2] + scores[3] + scores[4];
    // The mean in tenths, rounded half up. A sum of 27 gives 54, mean 5 and rating 0; 28 gives 56,
    // mean 6 and rating 1; 68 is the first sum to reach mean 14 and rating 2.
    const uint32_t r = RoundTenth(sum * 10 / 5);
    return r <= 5 ? 0 : r <= 13 ? 1 : 2;
}

PlayerCareer CurrentPlayerCareer() {
    PlayerCareer c;
    c.year = GetYear();
    c.reputation = GetOwnerReputation(kOwnerPlayer);
    c.wins = GetOwnerWins(kOwnerPlayer);
    c.gradedWins = GetOwnerGradedWins(kOwnerPlayer);
    c.topGradeWins = GetOwnerTopGradeWins(kOwnerPlayer);
    c.honours = CountHonouredHorses();
    return c;
}

const char* OwnerFieldText(const uint8_t* record, const OwnerField& field, char* out) {
    return StrCopyN(out, reinterpret_cast<const char*>(OwnerFieldBytes(record, field)), field.size - 1u);
}

void BuildOwnerRecord(uint32_t owner, uint8_t* r) {
    using namespace owner_rec;
    std::memset(r, 0, kOwnerExchangeBytes);
    const bool player = owner == kOwnerPlayer;
    uint32_t rating = 0;
    if (player) {
        rating = PlayerRating(CurrentPlayerCareer());
        UpdatePlayerRelationLevels();
    } else {
        rating = GetOwnerKind(owner);
    }
    // Names: an alias whole or in two halves of eight bytes, else family and given name.
    if (HasOwnerAlias(owner)) {
        // At most 16 bytes of the alias are kept, split by bytes: an alias of 12 puts 8 in the
        // family name and 4 in the given name. One of 8 or fewer leaves the given name empty.
        const char* alias = GetOwnerAlias(owner);
        char half[17] = {};
        std::snprintf(half, sizeof half, "%s", alias);
        char second[9] = {};
        if (std::strlen(half) > 8) {
            std::memcpy(second, half + 8, 8);
            half[8] = '\0';
        }
        PutText(r, kFamilyName, half);
        std::memcpy(OwnerFieldBytes(r, kGivenName), second, 8);
    } else {
        PutText(r, kFamilyName, GetOwnerFamilyName(owner));
        PutText(r, kGivenName, GetOwnerGivenName(owner));
    }
    PutText(r, kReading, GetOwnerReading(owner));
    PutText(r, kCrownName0, GetOwnerCrownName(owner, 0));
    PutText(r, kCrownName1, GetOwnerCrownName(owner, 1));

    WriteOwnerField(r, kFemale, IsOwnerFemale(owner) ? 1 : 0);
    WriteOwnerField(r, kCrownNameUse0, GetOwnerCrownNameUse(owner, 0));
    WriteOwnerField(r, kCrownNameUse1, GetOwnerCrownNameUse(owner, 1));
    WriteOwnerField(r, kRating, rating);
    WriteOwnerField(r, kAffiliation, GetOwnerAffiliation(owner));
    WriteOwnerField(r, kCrownNameMode, GetOwnerCrownNameMode(owner));
    WriteOwnerField(r, kTrainer0, GetOwnerTrainer(owner, 0));
    WriteOwnerField(r, kTrainer1, GetOwnerTrainer(owner, 1));
    WriteOwnerField(r, kGradedWins, GetOwnerGradedWins(owner));
    // Only the player's record carries a date; other owners get 0xFFFF here and 255 as the month.
    WriteOwnerField(r, kYear, player ? GetYear() : 0xFFFF);
    uint32_t silks = 0;
    GetOwnerSilks(owner, &silks);
    WriteOwnerField(r, kSilks, silks);

    // The ranch: a detailed ranch's record; a light one gives only its manager, as no ranch does.
    const uint32_t ranch = GetOwnerRanch(owner);
    uint32_t person = kNoRanchPerson;
    if (ranch < kRanchCount) {
        person = GetRanchPerson(ranch);
        if (IsRanchDetailed(ranch)) std::memcpy(OwnerFieldBytes(r, kRanch), GetRanchRecord(ranch), kRanchRecordBytes);
    }
    if (ranch >= kRanchCount || !IsRanchDetailed(ranch))
        WriteOwnerField(r, kRanchManager, person < kNoRanchPerson ? person : kNoRanchPerson);
    if (ranch < kRanchCount && person < kNoRanchPerson) {
        WriteOwnerField(r, kManagerFemale, IsRanchPersonFemale(person) ? 1 : 0);
        WriteOwnerField(r, kManagerSkill1, GetRanchPersonSkill1(person));
        WriteOwnerField(r, kManagerSkill2, GetRanchPersonSkill2(person));
        WriteOwnerField(r, kManagerSkill3, GetRanchPersonSkill3(person));
        WriteOwnerField(r, kManagerSkill4, GetRanchPersonSkill4(person));
        WriteOwnerField(r, kManagerPolicy, GetRanchPersonPolicy(person));
    }
    uint8_t* params = OwnerFieldBytes(r, kParams);
    CopyOwnerParamsOut(owner < kOwnerParamRows ? owner : kOwnerParamRows, params);
    if (player) {
        WriteOwnerField(r, kMonth, GetCalendarMonth());
        if (IsParamCheckBroken()) WriteOwnerField(r, kParamCheckBroken, 1);
        // The row check is computed over the copy in the record, so CopyOwnerParamsOut has to come
        // first.
        if (ComputeParamRowCheck(params) != GetParamCheckValue()) WriteOwnerField(r, kParamRowChanged, 1);
    } else {
        WriteOwnerField(r, kMonth, 255);
    }
}

// XORs each 16-bit word with the generator's next number. The last word is then overwritten by the
// seed, so its content is lost and comes back as 0; since the check covers that word, it has to be
// 0 before stamping.
void ScrambleOwnerFile(uint8_t* buffer, size_t size) {
    if (size < 2) return;
    // Cut to 16 bits before seeding, because the file stores no more; a longer seed could not be
    // repeated on reading.
    const uint16_t seed = static_cast<uint16_t>(NextRandom());
    SetRandomSeed(seed);
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint16_t v = static_cast<uint16_t>(buffer[i] | buffer[i + 1] << 8) ^ static_cast<uint16_t>(NextRandom());
        RecPut16(buffer + i, v);
    }
    RecPut16(buffer + size - 2, seed);
}

void UnscrambleOwnerFile(uint8_t* buffer, size_t size) {
    if (size < 2) return;
    // The seed is read first, since the loop changes the last word too. XORing with the same
    // numbers again restores the other words.
    SetRandomSeed(static_cast<uint32_t>(buffer[size - 2] | buffer[size - 1] << 8));
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint16_t v = static_cast<uint16_t>(buffer[i] | buffer[i + 1] << 8) ^ static_cast<uint16_t>(NextRandom());
        RecPut16(buffer + i, v);
    }
    RecPut16(buffer + size - 2, 0);
}

void EncodeOwnerFile(uint8_t* buffer, size_t size) {
    WriteOwnerCheck(buffer, size);
    ScrambleOwnerFile(buffer, size);
}

bool DecodeOwnerFile(uint8_t* buffer, size_t size) {
    UnscrambleOwnerFile(buffer, size);
    return VerifyOwnerCheck(buffer, size);
}

void CopyPlayerFacePicture(uint8_t* face) {
    const uint32_t portrait = GetOwnerFace(kOwnerPlayer);
    if (const uint16_t* own = UserFacePixels(static_cast<int32_t>(portrait))) {
        std::memcpy(face, own, kOwnerFaceBytes);
        return;
    }
    // Covers a user face that has no pixels: no strip picture is read for it, and the face stays
    // all zero.
    std::memset(face, 0, kOwnerFaceBytes);
    if (!IsUserFace(static_cast<int32_t>(portrait)))
        ReadStripPicture(g_StripPictureCache, static_cast<int32_t>(portrait), face, kOwnerFaceBytes);
}

// The parts lie end to end: 188 bytes of record, then 115200 of face, which end at 115388 where
// the summaries begin. A slot without an honour record keeps its zeros.
void BuildOwnerFile(uint8_t* file) {
    std::memset(file, 0, kOwnerFileBytes);
    BuildOwnerRecord(kOwnerPlayer, file);
    CopyPlayerFacePicture(file + kOwnerFaceOffset);
    for (uint32_t i = 0; i < kHonourSlots; ++i) {
        const uint8_t* honour = GetHonourRecord(i);
        if (honour) std::memcpy(file + kOwnerHonourOffset + i * kHonourSummaryBytes, honour + kHonourSummaryOffset,
                                kHonourSummaryBytes);
    }
}

std::string ProposedOwnerFileName() {
    uint32_t month = 0, week = 0;
    WeekToCalendar(GetPeriod(), GetWeekOfPeriod(), &month, &week);
    char name[1024];
    std::snprintf(name, sizeof name, "%s_%u年_%u月%u週.KZN", GetOwnerName(kOwnerPlayer), GetYearMod10000() + 1,
                  month + 1, week + 1);
    return name;
}

int ExportOwnerFile() {
    GetDialogue().OnSay(TalkLine{kTalkSpeaker, 0, kSaveTitle, false});
    const std::string path = ChooseSaveFile(kOwnerFolder, ProposedOwnerFileName().c_str(), "KZN",
                                              CurrentSecretarySpeaker());
    // Comes before the test for a cancelled choice, so the program folder is current again on both
    // paths.
    ChangeToProgramFolder();
    if (path.empty()) return 0;
    SubHeapBuffer buffer(g_WorkHeap, kOwnerFileBytes);
    plat::Files* files = plat::Get().files;
    if (!buffer.Data() || !files) return 1;
    BuildOwnerFile(buffer.Data());
    EncodeOwnerFile(buffer.Data(), kOwnerFileBytes);
    return files->ReplaceWhole(path.c_str(), buffer.Data(), kOwnerFileBytes) ? 2 : 1;
}

int ReadOwnerFile(const char* gamePath, OwnerFileHandler handler) {
    plat::Files* files = plat::Get().files;
    if (!files || !gamePath) return 0;
    SubHeapBuffer buffer(g_WorkHeap, kOwnerFileBytes);
    if (!buffer.Data()) return 0;
    std::memset(buffer.Data(), 0, kOwnerFileBytes);
    const int handle = files->Open(gamePath, plat::OpenMode::Read);
    if (handle <= 0) return 0;
    // Exactly an owner file's bytes, read whole, before any of them is used.
    const long size = files->Size(handle);
    // A file of the wrong size is not read at all; -1 sends it into the same refusal as a short
    // read. Failures before this point return 0 without a message.
    const long got = size == static_cast<long>(kOwnerFileBytes) ? files->Read(handle, buffer.Data(), kOwnerFileBytes) : -1;
    files->Close(handle);
    if (got != static_cast<long>(kOwnerFileBytes) || !DecodeOwnerFile(buffer.Data(), kOwnerFileBytes)) {
        GetDialogue().Say(RefusingSpeaker(),
                          g_OwnerVersusMode ? kMessageVersusOwnerFileRefused : kMessageOwnerFileRefused);
        return 0;
    }
    // The handler gets a pointer into the work buffer, which lasts only until this function
    // returns, so it must copy what it keeps.
    return handler ? handler(buffer.Data()) : 0;
}

int ImportOwnerFiles(uint32_t maxFiles, OwnerFileHandler handler) {
    ChangeToProgramFolder();
    static const FileFilter kFilter[1] = {{"ＫＺＮﾌｧｲﾙ(*.KZN)", "*.KZN"}};
    FileChoice choice;
    choice.title = kImportTitle;
    choice.folder = kOwnerFolder;
    choice.filters = kFilter;
    choice.filterCount = 1;
    choice.several = true;
    const std::vector<std::string> chosen = ChooseFiles(choice);
    ChangeToProgramFolder();
    if (chosen.empty()) return 0;
    // The first element is the folder and the rest are file names, so three files make four
    // elements. One file too many refuses the whole choice.
    if (chosen.size() - 1 > maxFiles) {
        GetDialogue().SayText(RefusingSpeaker(), kTooManyFiles);
        return 0;
    }
    // The results are ignored: a refused file does not stop those after it, and the returned 1
    // does not tell whether an owner was taken.
    for (size_t i = 1; i < chosen.size(); ++i) ReadOwnerFile((chosen[0] + "\\" + chosen[i]).c_str(), handler);
    ChangeToProgramFolder();
    return 1;
}

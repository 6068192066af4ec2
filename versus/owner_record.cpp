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
void RecPut32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t RecGet32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A text into a zero-terminated field, cut after the last whole character that fits.
void PutText(uint8_t* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    if (!text) return;
    size_t n = 0;
    while (text[n]) {
        const size_t step = plat::IsSjisLeadByte(static_cast<uint8_t>(text[n])) && text[n + 1] ? 2 : 1;
        if (n + step > size - 1) break;
        n += step;
    }
    std::memcpy(field, text, n);
}

// Half up: b / 10, one more when b mod 10 is 5 or more.
uint32_t RoundTenth(uint32_t b) { return b / 10 + (b % 10 >= 5 ? 1 : 0); }

uint32_t CareerScore(uint32_t figure, uint32_t cap, uint32_t scale, uint32_t divisor) {
    if (figure > cap) return 20;
    const uint32_t b = figure * scale / divisor;
    const uint32_t score = RoundTenth(b);
    return score > 20 ? 20 : score;
}

int32_t RefusingSpeaker() {
    return g_OwnerVersusMode ? SpecialSpeaker(0) : CurrentSecretarySpeaker();
}

}  // namespace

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

void BuildOwnerRecord(uint32_t owner, uint8_t* r) {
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
        const char* alias = GetOwnerAlias(owner);
        char half[17] = {};
        std::snprintf(half, sizeof half, "%s", alias);
        char second[9] = {};
        if (std::strlen(half) > 8) {
            std::memcpy(second, half + 8, 8);
            half[8] = '\0';
        }
        PutText(r + 112, 9, half);
        std::memcpy(r + 121, second, 8);
        r[129] = 0;
    } else {
        PutText(r + 112, 9, GetOwnerFamilyName(owner));
        PutText(r + 121, 9, GetOwnerGivenName(owner));
    }
    PutText(r + 130, 33, GetOwnerReading(owner));
    PutText(r + 163, 11, GetOwnerCrownName(owner, 0));
    PutText(r + 174, 11, GetOwnerCrownName(owner, 1));

    uint32_t word0 = (IsOwnerFemale(owner) ? 1u : 0u) | (GetOwnerCrownNameUse(owner, 0) & 3) << 1 |
                     (GetOwnerCrownNameUse(owner, 1) & 3) << 3 | (rating & 3) << 5 |
                     (GetOwnerAffiliation(owner) & 31) << 7 | (GetOwnerCrownNameMode(owner) & 3) << 12;
    RecPut16(r + 8, GetOwnerTrainer(owner, 0));
    RecPut16(r + 10, GetOwnerTrainer(owner, 1));
    RecPut16(r + 12, GetOwnerGradedWins(owner));
    RecPut16(r + 14, player ? GetYear() : 0xFFFF);
    uint32_t silks = 0;
    GetOwnerSilks(owner, &silks);
    RecPut32(r + 16, silks);

    // The ranch: a detailed ranch's record; a light one gives only its manager, as no ranch does.
    uint32_t word1 = 0;
    const uint32_t ranch = GetOwnerRanch(owner);
    uint32_t person = kNoRanchPerson;
    if (ranch < kRanchCount) {
        person = GetRanchPerson(ranch);
        if (IsRanchDetailed(ranch)) std::memcpy(r + 20, GetRanchRecord(ranch), kRanchRecordBytes);
    }
    if (ranch >= kRanchCount || !IsRanchDetailed(ranch))
        RecPut32(r + 20, (RecGet32(r + 20) & ~0x7Fu) | (person < kNoRanchPerson ? person : kNoRanchPerson));
    if (ranch < kRanchCount && person < kNoRanchPerson) {
        word1 = (IsRanchPersonFemale(person) ? 1u : 0u) | (GetRanchPersonSkill1(person) & 15) << 1 |
                (GetRanchPersonSkill2(person) & 15) << 5 | (GetRanchPersonSkill3(person) & 15) << 9 |
                (GetRanchPersonSkill4(person) & 15) << 13 | (GetRanchPersonPolicy(person) & 15) << 17;
    }
    CopyOwnerParamsOut(owner < kOwnerParamRows ? owner : kOwnerParamRows, r + 92);
    if (player) {
        r[185] = static_cast<uint8_t>(GetCalendarMonth());
        if (IsParamCheckBroken()) word0 |= 1u << 24;
        if (ComputeParamRowCheck(r + 92) != GetParamCheckValue()) word0 |= 1u << 25;
    } else {
        r[185] = 255;
    }
    RecPut32(r, word0);
    RecPut32(r + 4, word1);
}

void ScrambleOwnerFile(uint8_t* buffer, size_t size) {
    if (size < 2) return;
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
    std::memset(face, 0, kOwnerFaceBytes);
    if (!IsUserFace(static_cast<int32_t>(portrait)))
        ReadStripPicture(g_StripPictureCache, static_cast<int32_t>(portrait), face, kOwnerFaceBytes);
}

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
    const long got = size == static_cast<long>(kOwnerFileBytes) ? files->Read(handle, buffer.Data(), kOwnerFileBytes) : -1;
    files->Close(handle);
    if (got != static_cast<long>(kOwnerFileBytes) || !DecodeOwnerFile(buffer.Data(), kOwnerFileBytes)) {
        GetDialogue().Say(RefusingSpeaker(),
                          g_OwnerVersusMode ? kMessageVersusOwnerFileRefused : kMessageOwnerFileRefused);
        return 0;
    }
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
    if (chosen.size() - 1 > maxFiles) {
        GetDialogue().SayText(RefusingSpeaker(), kTooManyFiles);
        return 0;
    }
    for (size_t i = 1; i < chosen.size(); ++i) ReadOwnerFile((chosen[0] + "\\" + chosen[i]).c_str(), handler);
    ChangeToProgramFolder();
    return 1;
}

// The newspaper's articles: which message each of the five parts takes, the context it is run with,
// the bounded buffer they are put together in, the guests, and the vertical layout of the columns.
#include "raceday/newspaper_articles.h"

#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/rules/horse_results.h"
#include "framework/strings.h"
#include "gamekit/text_box.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/runner_checks.h"
#include "raceday/runner_comments.h"

namespace {

constexpr uint32_t kArticleGradeOne = 10;

char g_ArticleBuffer[kArticleBufferBytes];

struct GuestEntry {
    int32_t picture;
    const char* name;
    const char* profession;
};
constexpr GuestEntry kGuestEntries[kGuestCount] = {
    {1646, "予想マシン弐号", "本紙コンピュータ"}, {1647, "大森健司", "プロ野球選手"},
    {1648, "坂上ゆかり", "プログラマー"},         {1649, "海原源蔵", "船長"},
    {1650, "白石誠", "医師"},                     {1645, "今井和子", "税理士"},
    {1651, "高木秀明", "カメラマン"},             {1652, "堀内恭平", "棋士"},
    {1653, "岩ノ山", "元関脇"},                   {1654, "香坂光一", "料理長"},
    {1655, "水野あかね", "イラストレーター"},
};
constexpr int32_t kAdvertisementPictures[9] = {1914, 1658, 1659, 1660, 1661, 1662, 1663, 1664, 1657};
constexpr int32_t kArticleHeaders[3] = {1643, 1642, 1644};

// The pick at the position of the article's row, with the message context every part shares:
// the pick's horse, today's race and its popularity place.
struct ArticlePick {
    uint32_t runner = kNoPick;
    uint32_t horse = 0;
    bool present = false;
};

ArticlePick ArticlePickAt(const ForecastRecord& record, uint32_t kind, uint32_t position) {
    ArticlePick p;
    p.runner = record.RunnerAt(GetArticleRow(kind), position);
    p.present = p.runner < GetFieldRunnerCount();
    if (p.present) p.horse = g_MainRunnerSource.GetHorseId(p.runner);
    return p;
}

void SetPickContext(const ArticlePick& p) {
    SetMsgRacehorse(static_cast<uint16_t>(p.horse), 0);
    SetMsgRace(g_RaceId, 0);
    SetMsgRegister(static_cast<int32_t>(g_PopularityRanks[ClampRunnerIndex(p.runner)]) + 1, 0);
}

// Another runner passes the check: its horse goes into racehorse slot 1.
bool RivalPasses(const ArticlePick& p, RunnerCheck check) {
    uint32_t rival = 0;
    if (!FindOtherRunner(p.horse, g_RaceId, &rival, check)) return false;
    SetMsgRacehorse(static_cast<uint16_t>(g_MainRunnerSource.GetHorseId(ClampRunnerIndex(rival))), 1);
    return true;
}

bool LacksGradeOneWin(uint32_t horse) { return GetRaceGrade(g_RaceId) == kArticleGradeOne && IsHorseGradeOneWinner(horse) == 0; }
bool LacksGradedWin(uint32_t horse) { return IsGradedRace(g_RaceId) != 0 && IsHorseGradedWinner(horse) == 0; }

// The horse's record: unbeaten, a streak, a recent win, a grade-one win, a newcomer's race.
// Offsets 0-5 from the first message of the table.
int32_t RecordOffset(uint32_t horse) {
    uint32_t streak = 0, last = kNoRaceIndex;
    if (IsUnbeatenWithThreeStarts(horse)) return 0;
    if (GetWinningStreak(horse, &streak)) {
        SetMsgRegister(static_cast<int32_t>(streak), 1);
        return 1;
    }
    if (WonLastRaceRecently(horse, &last)) {
        SetMsgRace(static_cast<uint16_t>(last), 1);
        return 2;
    }
    if (IsHorseGradeOneWinner(horse)) return 3;
    if (GetRaceClass(g_RaceId) == 0) return 4;
    return 5;
}

// The horse's and its rivals' bids in this race: offsets 0-5 (own crown, double, title; a
// rival's), or -1.
int32_t BidOffset(const ArticlePick& p) {
    if (IsTripleCrownBid(p.horse, g_RaceId)) return 0;
    if (IsDoubleBid(p.horse, g_RaceId)) return 1;
    if (IsDefendingChampion(p.horse, g_RaceId)) return 2;
    if (RivalPasses(p, IsTripleCrownBid)) return 3;
    if (RivalPasses(p, IsDoubleBid)) return 4;
    if (RivalPasses(p, IsDefendingChampion)) return 5;
    return -1;
}

// The message of each of the five parts of an article (before the kind is added).
uint32_t ComposeArticleOpener(uint32_t group) { return kArticleOpener + 4 * group; }
uint32_t ComposeFirstPickRecord(const ArticlePick& p) {
    return kArticleFirstRecord + 4 * static_cast<uint32_t>(RecordOffset(p.horse));
}

uint32_t ComposeFirstPickRace(const ArticlePick& p) {
    const int32_t bid = BidOffset(p);
    if (bid >= 0) return kArticleFirstRace + 4 * static_cast<uint32_t>(bid);
    if (LacksGradeOneWin(p.horse)) return kArticleFirstRace + 24;
    if (LacksGradedWin(p.horse)) return kArticleFirstRace + 28;
    const int32_t big = GetBigRaceOrder(g_RaceId);
    return big >= 0 ? kArticleBigRace + 4 * static_cast<uint32_t>(big) : kArticleOtherRace;
}

uint32_t ComposeSecondPickOpener(uint32_t group) { return kArticleSecondOpener + 4 * group; }

uint32_t ComposeSecondPickStory(const ArticlePick& p) {
    const int32_t bid = BidOffset(p);
    if (bid >= 0) return kArticleSecondStory + 4 * static_cast<uint32_t>(bid);
    if (LacksGradeOneWin(p.horse)) return kArticleSecondStory + 24;
    if (LacksGradedWin(p.horse)) return kArticleSecondStory + 28;
    return kArticleSecondStory + 32 + 4 * static_cast<uint32_t>(RecordOffset(p.horse));
}

// Runs the five parts, calling `part` with each message as soon as its context is set.
template <typename Part>
void RunArticle(const ForecastRecord& record, int32_t headline, uint32_t kind, Part&& part) {
    const uint32_t k = kind < kArticleKinds ? kind : kPaperArticle;
    const uint32_t g = GetHeadlineGroup(headline);
    const ArticlePick first = ArticlePickAt(record, k, 0);
    if (!first.present) return;
    SetPickContext(first);
    part(ComposeArticleOpener(g) + k);
    part(ComposeFirstPickRecord(first) + k);
    part(ComposeFirstPickRace(first) + k);
    const ArticlePick second = ArticlePickAt(record, k, 1);
    if (!second.present) return;
    SetPickContext(second);
    part(ComposeSecondPickOpener(g) + k);
    part(ComposeSecondPickStory(second) + k);
}

}  // namespace

uint32_t GetHeadlineGroup(int32_t headline) {
    if (headline <= 0) return 0;
    if (headline == 1) return 1;
    if (headline <= 5) return 2;
    if (headline <= 21) return 3;
    if (headline == 22) return 4;
    if (headline == 23) return 5;
    return 6;
}

uint32_t GetArticleRow(uint32_t kind) { return kind < kPaperArticle ? kind : 4; }

ArticleParts ChooseArticleParts(const ForecastRecord& record, int32_t headline, uint32_t kind) {
    ArticleParts parts;
    uint32_t n = 0;
    RunArticle(record, headline, kind, [&](uint32_t message) { parts.message[n++] = message; });
    return parts;
}

void AppendArticleText(char* buffer, uint32_t size, const char* text) {
    if (size == 0) return;
    uint32_t at = StrLen(buffer);
    for (const uint8_t* s = reinterpret_cast<const uint8_t*>(text); *s != 0;) {
        const uint32_t length = IsSjisLeadByte(*s) && s[1] != 0 ? 2 : 1;
        if (at + length >= size) break;
        for (uint32_t i = 0; i < length; ++i) buffer[at++] = static_cast<char>(*s++);
    }
    buffer[at < size ? at : size - 1] = 0;
}

const char* ComposeArticle(const ForecastRecord& record, int32_t headline, uint32_t kind) {
    g_ArticleBuffer[0] = 0;
    RunArticle(record, headline, kind,
               [](uint32_t message) { AppendArticleText(g_ArticleBuffer, kArticleBufferBytes, GetMessageText(message)); });
    return g_ArticleBuffer;
}

const char* ComposePaperCaption(const ForecastRecord& record, int32_t headline) {
    const ArticlePick first = ArticlePickAt(record, kPaperArticle, 0);
    if (first.present) SetPickContext(first);
    return GetMessageText(kPaperCaption + GetHeadlineGroup(headline));
}

int32_t GetGuestPicture(uint32_t guest) { return kGuestEntries[guest < kGuestCount ? guest : 0].picture; }
const char* GetGuestName(uint32_t guest) { return guest < kGuestCount ? kGuestEntries[guest].name : ""; }
const char* GetGuestProfession(uint32_t guest) { return guest < kGuestCount ? kGuestEntries[guest].profession : ""; }
int32_t GetAdvertisementPicture(uint32_t index) { return kAdvertisementPictures[index < 9 ? index : 0]; }
int32_t GetArticleHeaderPicture(uint32_t kind) { return kArticleHeaders[kind < 3 ? kind : 0]; }

// ---- Vertical text ---------------------------------------------------------------------------------

namespace {

// 、 。 ， ． ？ ！ and the closing brackets: never at the top of a column.
bool MayNotBeginColumn(const uint8_t* s) {
    if (s[0] == 0xDE || s[0] == 0xDF) return true;
    if (s[0] != 0x81 || s[1] == 0) return false;
    const uint8_t b = s[1];
    if (b >= 0x41 && b <= 0x44) return true;
    if (b == 0x48 || b == 0x49) return true;
    return b >= 0x6A && b <= 0x7A && b % 2 == 0;
}

bool IsColumnDigitAt(const uint8_t* s) {
    if (s[0] >= '0' && s[0] <= '9') return true;
    return s[0] == 0x82 && s[1] >= 0x4F && s[1] <= 0x58;
}

// The half-width units a run of digits takes in a column: full-width digits 2 each, single-byte
// digits in pairs of 2.
int32_t DigitRunUnits(const uint8_t* s) {
    int32_t units = 0;
    while (IsColumnDigitAt(s)) {
        if (s[0] == 0x82) {
            s += 2;
            units += 2;
        } else {
            s += s[1] >= '0' && s[1] <= '9' ? 2 : 1;
            units += 2;
        }
    }
    return units;
}

}  // namespace

std::vector<VerticalGlyph> LayVerticalText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<VerticalGlyph> glyphs;
    const int32_t limit = (h - 12 > 0 ? h - 12 : 0) / 6 - 1;
    const int32_t stop = (x / 12) * 12;
    int32_t column = x + w - 12;
    int32_t u = 0;
    bool digitRun = false;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    while (s != nullptr && *s != 0) {
        if (*s == 27) {
            // An escape of the text output (the phrase marks of the message texts) takes no cell.
            const char* p = reinterpret_cast<const char*>(s);
            TextUnit unit;
            NextTextUnit(p, unit);
            s = reinterpret_cast<const uint8_t*>(p);
            continue;
        }
        if (*s == '\n' || *s == '\r') {
            if (u > 0) {
                column -= 12;
                u = 0;
            }
            ++s;
            digitRun = false;
            continue;
        }
        const bool digit = IsColumnDigitAt(s);
        // A character that may not begin a column hangs at the foot of a full one, but never past
        // the rectangle's bottom.
        if (u > 0 && ((u + 2 > limit && !MayNotBeginColumn(s)) || 6 * u + 12 > h)) {
            column -= 12;
            u = 0;
        } else if (digit && !digitRun && u > 0 && u + DigitRunUnits(s) > limit) {
            column -= 12;
            u = 0;
        }
        digitRun = digit;
        if (column <= stop) break;
        VerticalGlyph g{column, y + 6 * u, {}, false};
        if (IsSjisLeadByte(s[0]) && s[1] != 0) {
            g.text[0] = static_cast<char>(s[0]);
            g.text[1] = static_cast<char>(s[1]);
            s += 2;
        } else {
            // A single-byte character shares its cell with the one after it.
            g.horizontal = true;
            g.text[0] = static_cast<char>(*s++);
            if (*s != 0 && *s != '\n' && *s != '\r' && !IsSjisLeadByte(*s)) g.text[1] = static_cast<char>(*s++);
        }
        glyphs.push_back(g);
        u += 2;
    }
    return glyphs;
}

// The articles page (last week's big-race profiles and this week's previews) and the results page
// (the regional and overseas results and the series standings).
#include <algorithm>
#include <string>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "magazine/big_race_lists.h"
#include "magazine/big_race_report.h"
#include "magazine/magazine_cards.h"
#include "magazine/magazine_sections.h"
#include "magazine/race_articles.h"
#include "magazine/page_drawing.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace md = magazine_draw;

namespace {

constexpr uint16_t kArticleFrame = 11885;
constexpr uint16_t kArticleTableInk = 8713;
// The story text boxes: inside the 472-pixel frames, the narrow one clear of the cards at x 336.
constexpr int32_t kWideText = 456;
// Story text starts at x 16, so the narrow box ends at 328, eight pixels before the cards. The
// wide one ends at 472, eight before the frame's right edge at 480.
constexpr int32_t kNarrowText = 312;
// Room for both story messages together, the terminating zero included.
constexpr size_t kJoinedBytes = 1024;

// Name lookups pass through here so that a null never reaches a %s or the text drawing.
const char* ArticleText(const char* s) { return s != nullptr ? s : ""; }

// The callers draw their frame at top + 27, so the heading picture takes the strip above it.
void ArticleHeading(Panel& p, int32_t picture, int32_t top) { DrawPictureAt(picture, 8, top, kRasterCopyNonZero, p); }

// A story message's title in the default font; a message id of 0 or less names no story.
void ArticleTitle(Panel& p, int32_t top, int32_t message) {
    if (message <= 0) return;
    SelectDefaultFont();
    md::Ink(p, kTextInk);
    // The text is fetched here, so a caller sets the message slots and registers the title needs
    // before this call, and may change them for the story only afterwards.
    p.DrawTextAt(16, top + 32, GetMessageText(static_cast<uint32_t>(message)));
}

// One or two story messages formatted with `arg` into one text. The messages come from the
// message file and carry names from other players' files: the formatter is bounded and cuts
// between characters, and each message is copied before the next one runs.
std::string JoinStory(int32_t a, int32_t b, const char* arg) {
    char text[kJoinedBytes] = {};
    int32_t used = 0;
    if (a > 0) {
        const std::string first = GetMessageText(static_cast<uint32_t>(a));
        // A negative result counts as nothing written; `used` is an offset into the buffer below
        // and must not fall under zero.
        used = std::max(FormatString(text, sizeof text, first.c_str(), arg), 0);
    }
    // Runs only when a character and the terminator still fit, which also keeps the size
    // subtraction below from wrapping. With 1000 bytes used, the second message gets 24,
    // terminator included; with 1023 used it is dropped.
    if (b > 0 && static_cast<size_t>(used) + 1 < sizeof text) {
        const std::string second = GetMessageText(static_cast<uint32_t>(b));
        // Writing at `used` replaces the first message's terminator, so the two texts join with
        // nothing between them.
        FormatString(text + used, sizeof text - static_cast<size_t>(used), second.c_str(), arg);
    }
    return text;
}

// The box is 168 pixels high: a story placed at top + 56 ends at top + 224, where the articles put
// their result table, entry table or cards. Moving one of these means changing the other.
void StoryText(Panel& p, int32_t x, int32_t y, int32_t width, const std::string& text) {
    WritePageText(p, Rect{x, y, width, 168}, text.c_str(), kTextInk, 16, md::kSmallFont);
}

// Goes from the result code to the race index, from there to the racecourse and then to its name.
const char* ArticleCourseName(uint16_t code) { return ArticleText(GetTrackName(GetRaceRacecourse(GetRaceIndexFromCode(code)))); }

// Gives a race index, or 0xFFFF when there is no horse or the list call leaves the first entry
// untouched. Callers hand the value straight to a race slot.
uint16_t NewestGradedWin(uint32_t horse) {
    if (horse >= kRacehorseNone) return 0xFFFF;
    uint16_t list[2] = {0xFFFF, 0xFFFF};
    ListHorseGradedWins(horse, 1, list, nullptr, nullptr, nullptr, 0);
    return list[0];
}

// The horse's place in its last race + 1 (19 when it is not in that result).
int32_t LastRacePlace(uint32_t horse, uint16_t last) {
    // 19 is also the answer when there is no horse or no last race, so the message registers
    // filled from it hold a number in each case.
    if (horse >= kRacehorseNone || !IsRaceCodeSet(last)) return 19;
    // Runner positions count from 0, so the winner's 0 becomes place 1.
    return static_cast<int32_t>(FindResultRunner(last, horse, GetHorseAge(horse) - GetCodeAge(last))) + 1;
}

// Racehorse, stallion, owner and trainer slots 0-2 of three horses.
void SetHorseSlots(const uint16_t horses[3]) {
    for (uint32_t n = 0; n < 3; ++n) {
        const uint32_t h = horses[n];
        SetMsgRacehorse(static_cast<uint16_t>(h), n);
        // For a missing horse the racehorse slot is still written, with the "none" value, but the
        // stallion, owner and trainer slots are left as they were, since the getters need a real
        // horse.
        if (h >= kRacehorseNone) continue;
        SetMsgStallion(static_cast<uint16_t>(GetHorseSire(h)), n);
        SetMsgOwner(static_cast<uint16_t>(GetHorseOwner(h)), n);
        SetMsgTrainer(static_cast<uint16_t>(GetHorseTrainer(h)), n);
    }
}

// Labels and values of the profile's facts, one row every 16 pixels.
template <typename... Args>
void ProfileFact(Panel& p, int32_t y, const char* label, const char* format, const Args&... args) {
    p.DrawTextAt(248, y, label);
    md::Text(p, 304, y, format, args...);
}


// The runner-up's time less the winner's, in the unit the result stores.
int32_t ArticleMargin(uint16_t code) { return GetResultTime(code, 1, 0) - GetResultTime(code, 0, 0); }

// The result table's time column.
void ArticleRaceTime(Panel& p, int32_t x, int32_t y, uint16_t code, uint32_t place) {
    const int32_t t = GetResultTime(code, place, 0);
    uint8_t parts[3] = {};
    // A time of zero or less is split as 0; cast directly, a negative one would become a huge
    // unsigned number. Parts 1, 33 and 4 print as "1.33.4", the middle one padded to two digits.
    SplitRaceTime(t > 0 ? static_cast<uint32_t>(t) : 0, parts);
    md::Text(p, x, y, "%u.%02u.%u", parts[0], parts[1], parts[2]);
}

}  // namespace

// ---- The articles page ---------------------------------------------------------------------------------

void DrawResultTable(int32_t x, int32_t y, uint16_t code) {
    // Draws a heading line at y and up to five runners below it, the last row at y + 88. The boxes
    // that hold this table count on that height, and the pair box sets its second table 112 pixels
    // lower. It expects the default font on entry for its heading, and leaves the default font and
    // the normal text ink behind, so callers need not restore either.
    Panel* page = md::Surface();
    if (page == nullptr) return;
    const uint32_t race = GetRaceIndexFromCode(code);
    md::Ink(*page, kArticleTableInk);
    md::Text(*page, x, y, "－%s（%s）－", ArticleText(GetRaceShortName(race)), ArticleText(GetRaceClassShortName(race)));
    SelectFont(md::kSmallFont);
    // Small fields give fewer rows: three finishers make three, eighteen make five.
    const uint32_t rows = std::min<uint32_t>(GetResultFieldSize(code, 0), 5);
    for (uint32_t slot = 0; slot < rows; ++slot) {
        const int32_t r = y + 24 + 16 * static_cast<int32_t>(slot);
        const uint32_t h = GetResultRunner(code, slot, 0);
        md::Text(*page, x + 8, r, "%y着", slot + 1);
        // Horse number and popularity are stored from 0, like the slot itself, so 1 is added to
        // each for print.
        md::Text(*page, x + 40, r, "%y", GetResultHorseNumber(code, slot, 0) + 1);
        // Without a valid horse the name, age and sex stay blank while the rest of the row is
        // still printed from the result.
        if (h < kRacehorseNone) {
            DrawPlainText(*page, x + 60, r, ArticleText(GetHorseName(h, 0)), 18);
            md::Text(*page, x + 176, r, "%y%s", GetHorseAge(h), ArticleText(GetHorseSexName(h)));
        }
        ArticleRaceTime(*page, x + 208, r, code, slot);
        md::Text(*page, x + 252, r, "%y人", GetResultPopularity(code, slot, 0) + 1);
        md::Text(*page, x + 284, r, "%y", GetResultWeightCarried(code, slot, 0));
        md::Text(*page, x + 308, r, "%s", ArticleText(GetJockeyFullName(GetResultJockey(code, slot, 0))));
        md::Text(*page, x + 384, r, "%u", GetResultBodyWeight(code, slot, 0));
    }
    md::Ink(*page, kTextInk);
    SelectDefaultFont();
}

// Draws the article on major race `i` and its winner: title, story, result table, then the
// winner's card with a column of facts at the bottom. The full height comes back even when nothing
// could be drawn, so the articles below keep their places. `i` must index a filled entry of
// majorRaces; it is not checked here.
int32_t DrawHorseProfile(int32_t top, int32_t i) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return kHorseProfileHeight;
    const BigRaceBlock& b = data->bigRaces;
    const uint16_t code = b.majorRaces[i];
    const uint32_t w = RaceWinner(code);
    ArticleHeading(*page, 256, top);
    md::Frame(*page, 8, top + 27, 472, 476, kArticleFrame);
    // The title is read under the short context and the story under the full one set further down,
    // so each context call must stay ahead of its own text.
    SetShortResultContext(code);
    ArticleTitle(*page, top, b.majorTitleMsg[i]);
    // Without a known winner only the card and the facts are left out; title, story and table
    // still appear.
    if (w < kRacehorseNone) {
        DrawHorseCard(*page, 32, top + 336, 204, 156, w, 0, 0);
        DrawPlainText(*page, 248, top + 336, ArticleText(GetHorseName(w, 0)), 18);
        md::Text(*page, 400, top + 336, "%y%s", GetHorseAge(w), ArticleText(GetHorseSexName(w)));
        SelectFont(md::kSmallFont);
        // The first fact stands at top + 360 and each later one adds 16 before drawing, so the
        // sixth lands at top + 440 and the wins list follows at top + 456. Both arms of an if must
        // advance y alike, or the column shifts; another fact would run into the wins.
        int32_t y = top + 360;
        ProfileFact(*page, y, "戦績", "%w戦%w勝", GetHorseTotalStarts(w), GetHorseTotalWins(w));
        ProfileFact(*page, y += 16, "総賞金", "%10k", GetHorseTotalEarnings(w));
        if (IsDomesticId(w))
            ProfileFact(*page, y += 16, "本賞金", "%10k", GetHorseClassEarnings(w));
        else
            ProfileFact(*page, y += 16, "本賞金", "－－－－－");
        const uint32_t trainer = GetHorseTrainer(w);
        ProfileFact(*page, y += 16, "所属厩舎", "%s・%s厩舎",
             ArticleText(GetStableLocationName(static_cast<int32_t>(GetTrainerStableLocation(trainer)))),
             ArticleText(GetTrainerDisplayName(trainer)));
        const uint32_t owner = GetHorseOwner(w);
        // An alias is printed bare, a real name with the courtesy suffix 氏. An owner outside the
        // table leaves the name part empty.
        if (owner < kOwnerCount && HasOwnerAlias(owner))
            ProfileFact(*page, y += 16, "所有者", "%s", ArticleText(GetOwnerAlias(owner)));
        else
            ProfileFact(*page, y += 16, "所有者", "%s氏", owner < kOwnerCount ? ArticleText(GetOwnerName(owner)) : "");
        ProfileFact(*page, y += 16, "生産牧場", "%s", ArticleText(GetRanchFullName(GetHorseBirthRanch(w))));
        // Both entries start at 0xFFFF so that one the list call does not fill fails the range
        // test below. The label is drawn only when there is a first win to stand beside it.
        uint16_t wins[2] = {0xFFFF, 0xFFFF};
        ListHorseGradedWins(w, 2, wins, nullptr, nullptr, nullptr, 0);
        if (wins[0] < kRaceCount) {
            page->DrawTextAt(248, top + 456, "主な勝鞍");
            for (int32_t k = 0; k < 2; ++k)
                if (wins[k] < kRaceCount) DrawPlainText(*page, 304, top + 456 + 16 * k, ArticleText(GetRaceName(wins[k])), 14);
        }
        // Needed only inside this branch, where the small font was chosen; the result table's
        // heading relies on the default font.
        SelectDefaultFont();
    }
    SetFullResultContext(code);
    StoryText(*page, 16, top + 56, kWideText, JoinStory(b.majorTextMsgA[i], b.majorTextMsgB[i], ArticleCourseName(code)));
    DrawResultTable(16, top + 224, code);
    return kHorseProfileHeight;
}

// Fills the right-hand column of the owner profile with four heading-and-text pairs, 68 pixels
// apart. `player` picks between two runs of messages, one for the player's own win and one for
// another owner's. Registers are reused from pair to pair, so the order of the steps and of the
// register calls between them matters.
int32_t DrawWinningOwnerText(int32_t y, uint16_t code, int player) {
    Panel* page = md::Surface();
    const uint32_t w = RaceWinner(code);
    if (page == nullptr || w >= kRacehorseNone) return 264;
    const uint32_t owner = GetHorseOwner(w);
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t second = GetResultRunner(code, 1, 0);
    // Draws pair `n`: the heading is fetched first, then `afterHeading` may change registers, then
    // the text is fetched. The same register can therefore hold one value for the heading and
    // another for the text.
    auto step = [&](int32_t n, int32_t heading, int32_t text, auto afterHeading) {
        page->DrawTextAt(160, y + 68 * n, GetMessageText(static_cast<uint32_t>(heading)));
        // Font 0 in the call below keeps the small font; any other value would make WritePageText
        // switch to the default font at its end, and the next heading would be drawn in it.
        afterHeading();
        WritePageText(*page, Rect{160, y + 68 * n + 16, kNarrowText, 56}, GetMessageText(static_cast<uint32_t>(text)),
                      kTextInk, 16, 0);
    };
    SelectFont(md::kSmallFont);
    md::Ink(*page, kTextInk);
    // The race and the winning margin.
    SetMsgRace(static_cast<uint16_t>(race), 0);
    SetMsgRacehorse(static_cast<uint16_t>(w), 0);
    SetMsgRacehorse(static_cast<uint16_t>(second), 1);
    // Register 0 carries the margin for this first pair only; the next step overwrites it with the
    // owner's graded wins.
    SetMsgRegister(ArticleMargin(code), 0);
    if (!player) SetMsgOwner(static_cast<uint16_t>(owner), 0);
    step(0, player ? 42002 : 42023, player ? 42003 : 42024, [&] {
        SetMsgRegister(static_cast<int32_t>(GetResultPopularity(code, 0, 0) + 1), 1);
        SetMsgRegister(static_cast<int32_t>(GetHorseMajorWins(w)), 2);
    });
    // The owner's record.
    SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(owner)), 0);
    SetMsgRegister(static_cast<int32_t>(GetOwnerWins(owner)), 1);
    step(1, player ? 42004 : 42025, player ? 42005 : 42026, [&] {
        if (player) SetMsgRegister(static_cast<int32_t>(GetYear() + 1), 2);
    });
    // Where the winner came from.
    const uint32_t bred = GetHorseBirthRanch(w);
    // `kind` is added to the first message id of a group of four, 3 being the ordinary case. For
    // another owner's horse of kind 2 the heading is 42027 + 2 = 42029 and the text 42031 + 2 =
    // 42033.
    int32_t kind = 3;
    // Tested first, so a horse bred at its owner's own ranch gets kind 0 whatever the later tests
    // would say.
    if (HasOwnerRanch(owner) && bred == GetOwnerRanch(owner)) {
        kind = 0;
        SetMsgRanch(static_cast<uint16_t>(bred), 0);
        SetMsgBroodmare(static_cast<uint16_t>(GetHorseDam(w)), 0);
    } else if (IsForeignBredHorse(w)) {
        kind = 1;
    } else if (GetHorseAcquisition(w) == 2) {
        kind = 2;
    } else {
        // Kinds 0 and 3 set the ranch slot; kinds 1 and 2 leave it alone.
        SetMsgRanch(static_cast<uint16_t>(bred), 0);
    }
    step(2, (player ? 42006 : 42027) + kind, (player ? 42010 : 42031) + kind, [] {});
    // What comes next.
    step(3, player ? 42014 : 42035, player ? 42015 : 42036,
         [&] { SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(owner) + 1), 0); });
    SelectDefaultFont();
    return 264;
}

// Draws the winning owner's article: a card and totals on the left, the four message pairs on the
// right. With no known winner, or an owner at or beyond kMainOwnerLimit, it returns 0 and takes no
// space, so the next article moves up.
int32_t DrawPersonProfile(int32_t top, uint16_t code) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    const uint32_t w = RaceWinner(code);
    if (data == nullptr || w >= kRacehorseNone) return 0;
    const uint32_t owner = GetHorseOwner(w);
    if (owner >= kMainOwnerLimit) return 0;
    if (page == nullptr) return kOwnerProfileHeight;
    const bool player = IsPlayerOwner(owner) != 0;
    ArticleHeading(*page, 257, top);
    md::Frame(*page, 8, top + 27, 472, 308, kArticleFrame);
    SetMsgRacehorse(static_cast<uint16_t>(w), 0);
    SetMsgRace(GetRaceIndexFromCode(code), 0);
    SetMsgOwner(static_cast<uint16_t>(owner), 0);
    // Holds the owner's number for the title only. DrawWinningOwnerText reuses register 0 for the
    // margin, so the title has to be drawn before it.
    SetMsgRegister(static_cast<int32_t>(owner), 0);
    ArticleTitle(*page, top, player ? 42000 : 42001);
    DrawWinningOwnerText(top + 56, code, player ? 1 : 0);
    DrawOwnerCard(*page, 24, top + 56, 120, 120, owner, 1);
    // DrawWinningOwnerText ended on the default font, so the small one is chosen again for the
    // totals.
    SelectFont(md::kSmallFont);
    md::Ink(*page, kTextInk);
    auto centred = [&](int32_t y, uint32_t value) {
        char text[32];
        const int32_t n = FormatString(text, sizeof text, "%y勝", value);
        // Centres the text under the 120-pixel card at x 24, counting 6 pixels a byte in the small
        // font. Four bytes are 24 pixels wide and start at 24 + 96 / 2 = 72.
        page->DrawTextAt(24 + (120 - 6 * n) / 2, y, text);
    };
    page->DrawTextAt(60, top + 200, "通算勝利");
    centred(top + 216, GetOwnerWins(owner));
    page->DrawTextAt(48, top + 236, "通算ＧⅠ勝利");
    centred(top + 252, GetOwnerGradedWins(owner));
    page->DrawTextAt(52, top + 272, "主な所有馬");
    for (int32_t k = 0; k < 2; ++k) {
        const uint16_t h = data->bigRaces.ownerTopHorses[k];
        if (h < kRacehorseNone) DrawPlainText(*page, 32, top + 288 + 16 * k, ArticleText(GetHorseName(h, 0)), 18);
    }
    SelectDefaultFont();
    return kOwnerProfileHeight;
}

// The shorter article for graded race `j`: a story in the narrow column, the winner's card to its
// right and the result table below. `j` must index a filled entry of gradedRaces.
int32_t DrawGradedRaceArticle(int32_t top, int32_t j) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return kRaceArticleHeight;
    const BigRaceBlock& b = data->bigRaces;
    const uint16_t code = b.gradedRaces[j];
    DrawHorseCard(*page, 336, top + 56, 136, 104, RaceWinner(code), 1, 1);
    ArticleHeading(*page, 258, top);
    md::Frame(*page, 8, top + 27, 472, 308, kArticleFrame);
    SetGradedResultContext(code);
    ArticleTitle(*page, top, b.gradedTitleMsg[j]);
    // Replaces the context the title was read under; the story must be fetched after this call.
    SetFullResultContext(code);
    // Graded races have a single story message, and 0 tells JoinStory there is no second.
    StoryText(*page, 16, top + 56, kNarrowText, JoinStory(b.gradedTextMsg[j], 0, ArticleCourseName(code)));
    DrawResultTable(16, top + 224, code);
    return kRaceArticleHeight;
}

// A race without a story: one result table in a frame that just holds its heading and five rows.
int32_t DrawResultBox(int32_t top, uint16_t code) {
    Panel* page = md::Surface();
    if (page == nullptr) return kResultBoxHeight;
    ArticleHeading(*page, 259, top);
    md::Frame(*page, 8, top + 27, 472, 112, kArticleFrame);
    DrawResultTable(16, top + 32, code);
    return kResultBoxHeight;
}

int32_t DrawResultBoxPair(int32_t top, uint16_t first, uint16_t second) {
    Panel* page = md::Surface();
    if (page == nullptr) return kResultPairHeight;
    ArticleHeading(*page, 259, top);
    md::Frame(*page, 8, top + 27, 472, 224, kArticleFrame);
    DrawResultTable(16, top + 32, first);
    // 112 pixels below the first table, half of the 224-pixel frame.
    DrawResultTable(16, top + 144, second);
    return kResultPairHeight;
}

// Lists up to fifteen expected runners in three columns of five, filled downwards. Like the result
// table it needs the default font on entry for its heading and restores font and ink at the end.
void DrawEntryTable(int32_t x, int32_t y, uint16_t code, int32_t count, const uint16_t* runners) {
    Panel* page = md::Surface();
    if (page == nullptr) return;
    const uint32_t race = GetRaceIndexFromCode(code);
    md::Ink(*page, kArticleTableInk);
    md::Text(*page, x, y, "－%s（%s）主な出走予定馬－", ArticleText(GetRaceName(race)), ArticleText(GetRaceClassShortName(race)));
    SelectFont(md::kSmallFont);
    const int32_t n = std::min(count, 15);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t h = runners[i];
        if (h >= kRacehorseNone) continue;
        // The place follows from the index: runner 7 goes to column 1, row 2, at x + 156 and y +
        // 56. A missing horse therefore leaves a gap and does not shift the ones after it.
        const int32_t cx = x + 8 + 148 * (i / 5);
        const int32_t cy = y + 24 + 16 * (i % 5);
        DrawPlainText(*page, cx, cy, ArticleText(GetHorseName(h, 0)), 18);
        md::Text(*page, cx + 112, cy, "%y%s", GetHorseAge(h), ArticleText(GetHorseSexName(h)));
    }
    md::Ink(*page, kTextInk);
    SelectDefaultFont();
}

// Previews a top-grade race: a wide story, three horse cards in a row and the entry table. Slots
// and registers are filled for the first two horses in particular, as the story messages are
// fetched only after all of them are set.
int32_t DrawGradeOnePreview(int32_t top, int32_t k) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return kGradeOnePreviewHeight;
    const BigRaceBlock& b = data->bigRaces;
    const uint16_t code = b.previewRaces[k];
    const uint32_t race = GetRaceIndexFromCode(code);
    uint16_t f[3];
    // For races 1059 and 2010 the three horses are the first entrants, padded with "none" when
    // fewer are listed; for the others they come from featuredHorses.
    for (int32_t n = 0; n < 3; ++n)
        f[n] = race == 1059 || race == 2010 ? (n < b.previewEntrantCount[k] ? b.previewEntrants[k][n] : kRacehorseNone)
                                            : b.featuredHorses[n];
    ArticleHeading(*page, 260, top);
    md::Frame(*page, 8, top + 27, 472, 456, kArticleFrame);
    SetMsgRacehorse(f[0], 0);
    ArticleTitle(*page, top, b.previewTitleMsg[k]);
    SetMsgRace(NewestGradedWin(f[0]), 1);
    SetMsgRace(NewestGradedWin(f[1]), 2);
    SetHorseSlots(f);
    int32_t ownerWins = 0;
    uint16_t last0 = 0xFFFF, last1 = 0xFFFF;
    if (f[0] < kRacehorseNone) {
        const uint32_t owner = GetHorseOwner(f[0]);
        // Owners at or beyond kMainOwnerLimit count as having no graded wins here.
        ownerWins = owner < kMainOwnerLimit ? static_cast<int32_t>(GetOwnerGradedWins(owner)) : 0;
        last0 = static_cast<uint16_t>(GetHorseLastRace(f[0]));
    }
    if (f[1] < kRacehorseNone) last1 = static_cast<uint16_t>(GetHorseLastRace(f[1]));
    SetMsgRegister(ownerWins, 0);
    // Without a last race the slot gets 0xFFFF, and the race index is not looked up from an unset
    // code.
    SetMsgRace(IsRaceCodeSet(last0) ? GetRaceIndexFromCode(last0) : 0xFFFF, 0);
    SetMsgRegister(LastRacePlace(f[0], last0), 1);
    SetMsgRegister(LastRacePlace(f[1], last1), 2);
    // The messages' text argument is the race name here; the other articles pass the racecourse
    // name.
    StoryText(*page, 16, top + 56, kWideText,
              JoinStory(b.previewTextMsgA[k], b.previewTextMsgB[k], ArticleText(GetRaceName(race))));
    DrawEntryTable(16, top + 368, code, b.previewEntrantCount[k], b.previewEntrants[k]);
    // The cards stand at x 16, 176 and 336, each 136 wide, so the last ends at 472, inside the
    // frame.
    for (int32_t n = 0; n < 3; ++n) DrawHorseCard(*page, 16 + 160 * n, top + 224, 136, 104, f[n], 1, 1);
    return kGradeOnePreviewHeight;
}

// Previews a lesser race: the first entrant's card beside a narrow story, then the entry table. It
// shares slot helpers with the top-grade preview but gives the race slots other contents.
int32_t DrawRacePreview(int32_t top, int32_t k) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (page == nullptr || data == nullptr) return kRacePreviewHeight;
    const BigRaceBlock& b = data->bigRaces;
    const uint16_t code = b.previewRaces[k];
    const uint32_t race = GetRaceIndexFromCode(code);
    // Starts as three "none" entries, so an empty entrant list still gives the card and slots
    // defined values.
    uint16_t e[3] = {kRacehorseNone, kRacehorseNone, kRacehorseNone};
    if (b.previewEntrantCount[k] > 0)
        for (int32_t n = 0; n < 3; ++n) e[n] = n < b.previewEntrantCount[k] ? b.previewEntrants[k][n] : kRacehorseNone;
    ArticleHeading(*page, 261, top);
    md::Frame(*page, 8, top + 27, 472, 312, kArticleFrame);
    DrawHorseCard(*page, 336, top + 56, 136, 104, e[0], 1, 1);
    // This context serves the title. The race, horse and register calls after the title then set
    // up the story, so they must not move above it.
    SetPreviewContext(b, k);
    ArticleTitle(*page, top, b.previewTitleMsg[k]);
    SetMsgRace(static_cast<uint16_t>(race), 0);
    SetMsgRace(NewestGradedWin(e[0]), 2);
    SetHorseSlots(e);
    SetMsgRace(static_cast<uint16_t>(GetRaceTrialTarget(race)), 1);
    SetMsgRegister(e[0] < kRacehorseNone ? static_cast<int32_t>(CountGradedWins(e[0])) : 0, 0);
    StoryText(*page, 16, top + 56, kNarrowText, JoinStory(b.previewTextMsgA[k], 0, ArticleCourseName(code)));
    DrawEntryTable(16, top + 224, code, b.previewEntrantCount[k], b.previewEntrants[k]);
    return kRacePreviewHeight;
}

// Stacks the articles from `top` downwards, each drawing function returning the height it used,
// and returns the y below the last one, not a height. The more major races there are, the less
// room graded races get: beside two majors they shrink to plain result tables, beside one the
// first gets a story, and with no major they lead the page.
int32_t BuildProfileArticles(int32_t top) {
    MagazineData* data = md::Data();
    if (data == nullptr) return top;
    const BigRaceBlock& b = data->bigRaces;
    int32_t y = top;
    if (b.majorCount == 2) {
        y += DrawHorseProfile(y, 0);
        // Only the first major race gets an owner profile, and it may add 0.
        y += DrawPersonProfile(y, b.majorRaces[0]);
        y += DrawHorseProfile(y, 1);
        if (b.gradedCount == 2) y += DrawResultBoxPair(y, b.gradedRaces[0], b.gradedRaces[1]);
        else if (b.gradedCount == 1) y += DrawResultBox(y, b.gradedRaces[0]);
    } else if (b.majorCount == 1) {
        y += DrawHorseProfile(y, 0);
        y += DrawPersonProfile(y, b.majorRaces[0]);
        if (b.gradedCount > 0) {
            y += DrawGradedRaceArticle(y, 0);
            // Race 0 already has its article, so the tables begin at index 1: three graded races
            // give one article and a pair box, two give one article and a single box.
            if (b.gradedCount == 3) y += DrawResultBoxPair(y, b.gradedRaces[1], b.gradedRaces[2]);
            else if (b.gradedCount == 2) y += DrawResultBox(y, b.gradedRaces[1]);
        }
    } else if (b.gradedCount == 4) {
        y += DrawGradedRaceArticle(y, 0);
        y += DrawGradedRaceArticle(y, 1);
        // Four graded races without a major become two full articles and one pair box, to save
        // height.
        y += DrawResultBoxPair(y, b.gradedRaces[2], b.gradedRaces[3]);
    } else {
        for (int32_t j = 0; j < std::min(b.gradedCount, 4); ++j) y += DrawGradedRaceArticle(y, j);
    }
    // Previews close the page, two at most, each in the layout its own race's grade calls for.
    for (int32_t k = 0; k < std::min(b.previewCount, 2); ++k)
        y += IsGradeOneRace(GetRaceIndexFromCode(b.previewRaces[k])) ? DrawGradeOnePreview(y, k) : DrawRacePreview(y, k);
    return y;
}

// ---- The results page --------------------------------------------------------------------------------

void DrawShortResultTable(int32_t x, int32_t y, uint16_t code) {
    // The narrow form of DrawResultTable, without age, popularity and weights, which leaves room
    // for a card at its right. It sets no ink, so the current one is used, and it ends on the
    // default font.
    Panel* page = md::Surface();
    if (page == nullptr) return;
    const uint32_t race = GetRaceIndexFromCode(code);
    // The name goes into the gap of seven full-width blanks in the line below. Its limit of 14
    // matches those blanks at two bytes each, and x + 16 skips the opening dash.
    DrawPlainText(*page, x + 16, y, ArticleText(GetRaceName(race)), 14);
    md::Text(*page, x, y, "－　　　　　　　（%s）－", ArticleText(GetRaceClassShortName(race)));
    SelectFont(md::kSmallFont);
    const uint32_t rows = std::min<uint32_t>(GetResultFieldSize(code, 0), 5);
    for (uint32_t k = 0; k < rows; ++k) {
        const int32_t r = y + 24 + 16 * static_cast<int32_t>(k);
        const uint32_t h = GetResultRunner(code, k, 0);
        md::Text(*page, x + 8, r, "%y着", k + 1);
        md::Text(*page, x + 32, r, "%y", GetResultHorseNumber(code, k, 0) + 1);
        if (h < kRacehorseNone) DrawPlainText(*page, x + 48, r, ArticleText(GetHorseName(h, 0)), 18);
        ArticleRaceTime(*page, x + 160, r, code, k);
        md::Text(*page, x + 200, r, "%s", ArticleText(GetJockeyFullName(GetResultJockey(code, k, 0))));
    }
    SelectDefaultFont();
}

namespace {

// Both layouts return their own height, so the builders can mix them in one list. `firstList` only
// chooses the heading picture.
int32_t DrawListedResult(int32_t top, uint16_t code, bool firstList) {
    return IsGradeOneRace(GetRaceIndexFromCode(code)) ? DrawGradeOneResult(top, code, firstList)
                                                      : DrawRaceResult(top, code, firstList);
}

}  // namespace

// The layout with the winner's card, 176 pixels in all. Its frame ends at top + 159, which leaves
// 17 pixels before the next box.
int32_t DrawGradeOneResult(int32_t top, uint16_t code, bool firstList) {
    Panel* page = md::Surface();
    if (page == nullptr) return 176;
    ArticleHeading(*page, firstList ? 264 : 262, top);
    DrawShortResultTable(16, top + 40, code);
    DrawHorseCard(*page, 312, top + 34, 136, 104, RaceWinner(code), 1, 0);
    md::Frame(*page, 8, top + 27, 472, 132, kArticleFrame);
    SelectDefaultFont();
    return 176;
}

// The layout without a card, 16 pixels shorter; its frame ends at top + 143, so the gap below is
// the same 17 pixels.
int32_t DrawRaceResult(int32_t top, uint16_t code, bool firstList) {
    Panel* page = md::Surface();
    if (page == nullptr) return 160;
    ArticleHeading(*page, firstList ? 265 : 263, top);
    DrawShortResultTable(16, top + 32, code);
    md::Frame(*page, 8, top + 27, 472, 116, kArticleFrame);
    return 160;
}

// Draws the top five of the series with their points and last race. It returns 0, taking no space,
// while the calendar month is 2 or less or when the first place has no horse.
int32_t DrawSeriesStandings(int32_t top) {
    Panel* page = md::Surface();
    MagazineData* data = md::Data();
    if (data == nullptr) return 0;
    const ResultsBlock& r = data->results;
    if (GetCalendarMonth() <= 2 || r.standingsHorses[0] >= kRacehorseNone) return 0;
    if (page == nullptr) return 160;
    ArticleHeading(*page, 266, top);
    SelectDefaultFont();
    md::Ink(*page, kTextInk);
    // Leader and points go into slot and register 0 before message 44068 is fetched for the line
    // above the table.
    SetMsgRacehorse(r.standingsHorses[0], 0);
    SetMsgRegister(r.standingsPoints[0], 0);
    page->DrawTextAt(16, top + 32, GetMessageText(44068));
    SelectFont(md::kSmallFont);
    for (int32_t k = 0; k < std::min(r.standingsCount, 5); ++k) {
        const uint32_t h = r.standingsHorses[k];
        const int32_t y = top + 56 + 16 * k;
        md::Text(*page, 24, y, "%y位", k + 1);
        md::Text(*page, 56, y, "%dＰ", r.standingsPoints[k]);
        // The rank and points of such a row stay printed; only the horse's columns are left empty.
        if (h >= kRacehorseNone) continue;
        DrawPlainText(*page, 100, y, ArticleText(GetHorseName(h, 0)), 18);
        md::Text(*page, 212, y, "%y%s", GetHorseAge(h), ArticleText(GetHorseSexName(h)));
        const uint32_t country = AffiliationToCountry(GetHorseStableLocation(h));
        DrawPlainText(*page, 244, y, ArticleText(GetCountryName(static_cast<int32_t>(country))), 10);
        page->DrawTextAt(312, y, "前走");
        const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(h));
        if (!IsRaceCodeSet(last)) continue;
        const uint32_t race = GetRaceIndexFromCode(last);
        // Races with an index above 2466 get dashes, and neither a name nor a place is looked up
        // for them.
        if (race > 2466) {
            page->DrawTextAt(336, y, "－－－－－－－");
        } else {
            DrawPlainText(*page, 336, y, ArticleText(GetRaceName(race)), 14);
            md::Text(*page, 420, y, "%y", LastRacePlace(h, last));
        }
    }
    md::Frame(*page, 8, top + 27, 472, 121, kArticleFrame);
    SelectDefaultFont();
    return 160;
}

// Draws the first list of results, six at most, and returns the height used. BuildProfileArticles
// returns an absolute position instead, so a caller must add `top` here and not there.
int32_t BuildResultArticles(int32_t top) {
    MagazineData* data = md::Data();
    if (data == nullptr) return 0;
    const ResultsBlock& r = data->results;
    int32_t h = 0;
    for (int32_t i = 0; i < std::min(r.resultCount, 6); ++i) h += DrawListedResult(top + h, r.resultRaces[i], true);
    return h;
}

// Draws up to three series races and the standings under them, and returns their joint height.
// With no series race the standings are left out too.
int32_t BuildSeriesResultArticles(int32_t top) {
    MagazineData* data = md::Data();
    if (data == nullptr || data->results.seriesRaceCount == 0) return 0;
    const ResultsBlock& r = data->results;
    int32_t h = 0;
    for (int32_t i = 0; i < std::min(r.seriesRaceCount, 3); ++i) h += DrawListedResult(top + h, r.seriesRaces[i], false);
    // The standings start right below the races. One top-grade result and two others take 176 +
    // 160 + 160 = 496, so the standings begin at top + 496 and the total is 656, or 496 when they
    // are not shown.
    return h + DrawSeriesStandings(top + h);
}

// The year-end review: the secretary, the awards and their pages, the rival owners' comparison
// and the rewards.
#include "season/year_end_review.h"

#include <cstring>

#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/base_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/frames.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/sound.h"

// Runs the year-end review from the collected race placings to the granted rewards.
// RunYearEndReview gathers the placings, decides and logs the awards, shows them unless
// auto-advance is on, and then grants the rewards. The show steps through the award pages, each
// with a title card, two spoken lines and a ranking page drawn through AwardPageTable. Everything
// is drawn on this one shared panel, so OpenYearEndPanel must come before any page and
// CloseYearEndPanel after the last. The rival comparison borrows the same panel after the owner
// and breeder page.
FramedPanel g_YearEndPanel;

namespace {

constexpr uint16_t kYearEndReviewWhite = 0x7FFF;
constexpr uint16_t kEdge = 0x0421;
constexpr uint16_t kCardColour = 0x0867;
constexpr uint16_t kRuleColour = 0x4E73;
constexpr int32_t kPanelX = 160;
constexpr int32_t kPanelY = 40;
constexpr int32_t kPanelW = 480;
constexpr int32_t kPanelH = 360;
constexpr int32_t kBackgroundKey = 31;
constexpr int kReviewMusic = 10;
constexpr int kLabelFont = 9;
constexpr int kTitleFont = 4;
// Owner ids run from 0 to 237; the per-owner arrays below are indexed by them.
constexpr uint32_t kOwnerSlots = 238;
constexpr uint32_t kHomeHorsesAnyState = 0x30002000u;
constexpr const char* kNoGradedWin = "－－－－－－－";

// Ordered by page, not by YearEndAwardField: the horse of the year is field 0 but label 17. Pick a
// label through AwardPageTable or its own index, never by the award field.
const char* const AwardLabelTable[18] = {
    "最多勝利騎手", "最多賞金騎手", "最高勝率騎手", "最多勝利調教師", "最多賞金調教師", "最高勝率調教師",
    "最優秀馬主", "最優秀生産者", "最優秀２歳牡馬", "最優秀２歳牝馬", "最優秀３歳牡馬", "最優秀３歳牝馬",
    "最優秀４歳以上牡馬", "最優秀４歳以上牝馬", "最優秀短距離馬", "最優秀ダートホース", "リーディングサイアー",
    "年度代表馬",
};

// The drawing operations of the ranking pages (below).
using DrawAwardPage = void (*)(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);
void DrawJockeyAwardsPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);
void DrawTrainerAwardsPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);
void DrawOwnerBreederPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);
void DrawAwardHorsePair(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);
void DrawLeadingSirePage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);
void DrawHorseOfTheYearPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);

// Each page's labels (the lines of its title card and the headings of its sections) and how its
// ranking page is drawn.
struct AwardPage {
    // firstLabel indexes AwardLabelTable, and labels is how many consecutive entries belong to the
    // page.
    uint32_t firstLabel, labels;
    DrawAwardPage draw;
};
// Indexed by page number. The label runs follow each other without a gap, from 0 to 17; page 5,
// for example, starts at 12 and has labels 12 and 13.
constexpr AwardPage AwardPageTable[kReviewPages] = {
    {0, 3, DrawJockeyAwardsPage}, {3, 3, DrawTrainerAwardsPage}, {6, 2, DrawOwnerBreederPage},
    {8, 2, DrawAwardHorsePair},  {10, 2, DrawAwardHorsePair}, {12, 2, DrawAwardHorsePair},
    {14, 2, DrawAwardHorsePair}, {16, 1, DrawLeadingSirePage}, {17, 1, DrawHorseOfTheYearPage},
};

// Pixels for each unit that StrLen counts; font 0 and other fonts take 8.
int32_t CharWidth(int font) { return font == kTitleFont ? 16 : font == kLabelFont ? 12 : 8; }

void DrawIn(int font, int32_t x, int32_t y, const char* text) {
    Panel& panel = g_YearEndPanel;
    // Font 0 draws with whatever font is selected. Another font is followed by a return to the
    // default, so later calls with 0 can rely on it.
    if (font != 0) SelectFont(font);
    DrawEdgedText(panel, x, y, text, kYearEndReviewWhite, kEdge);
    if (font != 0) SelectDefaultFont();
}

// A text centred in a width w from x, in the given font (0 the default).
void DrawReviewCentred(int font, int32_t x, int32_t w, int32_t y, const char* text) {
    // Example: a length of 10 in the label font is 120 pixels, so in a width of 240 it starts at x
    // + 60. A text wider than w starts left of x.
    const int32_t width = static_cast<int32_t>(StrLen(text)) * CharWidth(font);
    DrawIn(font, x + (w - width) / 2, y, text);
}

// A name with a length limit: at most twice the limit in bytes, cut on a character boundary, then
// narrowed into the limit when longer.
void DrawLimited(int32_t x, int32_t y, const char* text, uint32_t limit) {
    char cut[80];
    // A null text becomes an empty one. The copy is bounded by the buffer as well as by the limit:
    // a limit of 18 allows 36 bytes, and no limit allows more than 79.
    StrCopyN(cut, text != nullptr ? text : "", MinUint(2 * limit, sizeof cut - 1));
    DrawEdgedTextFit(g_YearEndPanel, x, y, cut, limit, kYearEndReviewWhite, kEdge);
}

template <typename... Args>
void DrawFormatted(int32_t x, int32_t y, const char* format, const Args&... args) {
    // The finished text has to fit in 96 bytes, so a longer format needs a larger buffer.
    char text[96];
    FormatString(text, sizeof text, format, args...);
    DrawIn(0, x, y, text);
}

template <typename... Args>
void DrawFormattedCentred(int32_t x, int32_t w, int32_t y, const char* format, const Args&... args) {
    // Formatted before drawing, because centring needs the length of the finished text.
    char text[96];
    FormatString(text, sizeof text, format, args...);
    DrawReviewCentred(0, x, w, y, text);
}

// A win rate, "%d.%03d" centred: its point is drawn without the default font's emboldening and a
// pixel higher, on the digits' foot; as the font draws it, it spreads into a low bar below them.
void DrawRate(int32_t x, int32_t w, int32_t y, uint32_t rate) {
    char text[32];
    // The rate is in thousandths: 187 gives "0.187" and 1000 gives "1.000". The zero padding keeps
    // 45 from reading as "0.45".
    FormatString(text, sizeof text, "%d.%03d", rate / 1000, rate % 1000);
    // Measured while the point is still in the text. "0.187" is 40 pixels wide, so in a width of
    // 144 it starts at x + 52.
    const int32_t left = x + (w - static_cast<int32_t>(StrLen(text)) * CharWidth(0)) / 2;
    char* point = std::strchr(text, '.');
    if (point == nullptr) return;
    *point = ' ';
    // The space left in place of the point keeps the decimals in their columns.
    DrawIn(0, left, y, text);
    // g_CurrentFont is shared by all drawing, so its bold setting is saved here and put back after
    // the point.
    const int bold = g_CurrentFont.bold;
    g_CurrentFont.bold = 0;
    // The index of the point in the text gives its column: for "0.187" that is 1, or 8 pixels from
    // left.
    DrawEdgedText(g_YearEndPanel, left + static_cast<int32_t>(point - text) * CharWidth(0), y - 1, ".",
                  kYearEndReviewWhite, kEdge);
    g_CurrentFont.bold = bold;
}

// A quiet dark card with a light rule round it, so the white texts read over any background.
void ClearPanel() {
    g_YearEndPanel.Clear();
    g_YearEndPanel.DrawBox(0, 0, kPanelW, kPanelH, 0, 0, kCardColour);
    g_YearEndPanel.DrawBox(3, 3, kPanelW - 6, kPanelH - 6, 1, 0, kRuleColour);
    // Pages draw most texts with font 0, so each must start with the default font selected.
    SelectDefaultFont();
}

// ---- Pages ----

// The jockeys' and the trainers' pages share one layout: wins, earnings and win rate.
void DrawPeoplePage(bool jockeys, uint32_t page, const YearEndAwards& awards) {
    // One portrait above and two below. They are 120 wide, so 180 centres the top one in the 480
    // panel, and the lower two leave 28 pixels at either side.
    static constexpr Point kSections[3] = {{180, 56}, {28, 168}, {332, 168}};
    // The wins, prize and rate fields stand next to each other in YearEndAwardField, and the
    // labels follow the same order. One k therefore picks the field, the label and the figure;
    // reordering the enum would mix them up.
    const uint32_t first = jockeys ? kAwardJockeyWins : kAwardTrainerWins;
    // The text area reaches dx beyond the portrait on both sides: 12 + 120 + 12 = 144 for jockeys,
    // 24 + 120 + 24 = 168 for trainers. Change dx and width together to keep the texts centred.
    const int32_t dx = jockeys ? 12 : 24;
    const int32_t width = jockeys ? 144 : 168;
    for (uint32_t k = 0; k < 3; ++k) {
        const int32_t x = kSections[k].x;
        const int32_t y = kSections[k].y;
        const uint32_t id = awards.fields[first + k];
        if (jockeys) DrawJockeyPortraitScaled(g_YearEndPanel, x, y, 120, 120, static_cast<int32_t>(id), 4);
        else DrawTrainerPortraitScaled(g_YearEndPanel, x, y, 120, 120, static_cast<int32_t>(id), 4);
        DrawReviewCentred(kLabelFont, x - dx, width, y - 32, AwardLabelTable[AwardPageTable[page].firstLabel + k]);
        DrawReviewCentred(0, x - dx, width, y + 124, jockeys ? GetJockeyFullName(id) : GetTrainerFullName(id));
        if (k == 0) {
            // Index 0 of the placings holds the wins.
            DrawFormattedCentred(x - dx, width, y + 148, "%d勝", jockeys ? GetJockeyPlacings(id, 0) : GetTrainerFinishes(id, 0));
        } else if (k == 1) {
            DrawFormattedCentred(x - dx, width, y + 148, "%k", jockeys ? GetJockeyEarnings(id) : GetTrainerEarnings(id));
        } else {
            const uint32_t rate = jockeys ? GetJockeyWinRate(id) : GetTrainerWinRate(id);
            DrawRate(x - dx, width, y + 148, rate);
        }
    }
}

void DrawJockeyAwardsPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings&) {
    DrawPeoplePage(true, page, awards);
}

void DrawTrainerAwardsPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings&) {
    DrawPeoplePage(false, page, awards);
}

void DrawOwnerBreederPage(uint32_t, const YearEndAwards& awards, const GradedRacePlacings& placings) {
    for (uint32_t side = 0; side < 2; ++side) {
        // The owner takes the left half of the panel and the breeder the right, 240 pixels further
        // on.
        const int32_t b = static_cast<int32_t>(side) * 240;
        const bool owner = side == 0;
        const uint32_t id = awards.fields[owner ? kAwardBestOwner : kAwardBestBreeder];
        DrawReviewCentred(kLabelFont, b, 240, 8, AwardLabelTable[owner ? 6 : 7]);
        if (owner) DrawOwnerPortraitScaled(g_YearEndPanel, b + 60, 40, 120, 120, static_cast<int32_t>(id), 4);
        else DrawRanchPersonPortraitScaled(g_YearEndPanel, b + 60, 40, 120, 120, static_cast<int32_t>(GetRanchPerson(id)), 4);
        DrawReviewCentred(0, b, 240, 164, owner ? GetOwnerDisplayName(id) : GetRanchFullName(id));
        DrawIn(0, b + 24, 192, "重賞");
        DrawIn(0, b + 24, 212, "賞金");
        DrawIn(0, b + 16, 232, owner ? "所有馬" : "生産馬");
        // Declared inside the loop, so the breeder's side starts with empty entries and not with
        // the owner's horses.
        GradedWinNotes notes;
        const uint32_t wins = CountGradedWinsFor(placings, owner ? GradedWinsOf::Owner : GradedWinsOf::Ranch, id, &notes);
        const int32_t x = b + 72;
        DrawFormatted(x, 192, "%2d勝", wins);
        DrawFormatted(x, 212, "%k", owner ? GetOwnerEarnings(id) : GetRanchPrize(id));
        for (uint32_t k = 0; k < 2; ++k) {
            // An empty first entry leaves both rows blank.
            if (notes.horses[k] >= kRacehorseNone) break;
            const int32_t y = 252 + 40 * static_cast<int32_t>(k);
            // The name stands one row above its race: 232 and 252 for the first horse, 272 and 292
            // for the second. The first name thus lines up with its heading at 232.
            DrawIn(0, x, y - 20, GetHorseName(notes.horses[k], 0));
            if (notes.races[k] < kRaceCount) DrawLimited(x + 16, y, GetRaceName(notes.races[k]), 16);
        }
    }
}

void DrawAwardHorse(int32_t b, uint32_t label, uint32_t h) {
    DrawReviewCentred(kLabelFont, b, 240, 8, AwardLabelTable[label]);
    // Tested before any record is read, since the none id names no horse.
    if (h >= kRacehorseNone) {
        DrawReviewCentred(0, b, 240, 80, "該当馬なし");
        return;
    }
    // The picture is 136 wide, so an offset of 52 centres it in the 240 column.
    DrawRacehorsePictureScaled(g_YearEndPanel, b + 52, 40, 136, 104, h, 0);
    DrawReviewCentred(0, b, 240, 148, GetHorseName(h, 0));
    DrawIn(0, b + 28, 176, "父");
    DrawIn(0, b + 28, 196, "母");
    const char* const headings[5] = {"馬主", "厩舎", "生産", "成績", "勝鞍"};
    for (int32_t i = 0; i < 5; ++i) DrawIn(0, b + 20, 216 + 20 * i, headings[i]);
    DrawLimited(b + 60, 176, GetHorseSireName(h), 18);
    DrawLimited(b + 60, 196, GetHorseDamName(h), 18);
    DrawIn(0, b + 60, 216, GetOwnerDisplayName(GetHorseOwner(h)));
    DrawIn(0, b + 60, 236, GetTrainerFullName(GetHorseTrainer(h)));
    DrawIn(0, b + 60, 256, GetRanchFullNameShort(GetHorseBirthRanch(h)));
    // Entries that stay 0xFFFF fail the kRaceCount test below and show the dashes of kNoGradedWin,
    // so three rows are filled in any case.
    uint16_t wins[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    uint32_t starts = 0;
    uint32_t prize = 0;
    // One call supplies the whole record: the races go to wins, the starts and prize money come
    // back through the pointers, and the returned number is printed as the wins.
    const uint32_t won = ListHorseGradedWins(h, 3, wins, &starts, &prize, nullptr, 1);
    DrawFormatted(b + 60, 276, "%d戦%d勝  %k", starts, won, prize);
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t y = 296 + 20 * k;
        if (wins[k] < kRaceCount) DrawLimited(b + 64, y, GetRaceName(wins[k]), 14);
        else DrawIn(0, b + 64, y, kNoGradedWin);
    }
}

// Pages 3-6 pair the championship fields 1-2, 3-4, 5-6 and 7-8.
void DrawAwardHorsePair(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings&) {
    // Page 4 gives 1 + 2 * 1 = 3, the three-year-old colts, with the fillies in field 4. This
    // holds only while the pairs stay adjacent in the enum and on pages 3 to 6.
    const uint32_t field = 1 + 2 * (page - 3);
    DrawAwardHorse(0, AwardPageTable[page].firstLabel, awards.fields[field]);
    DrawAwardHorse(240, AwardPageTable[page].firstLabel + 1, awards.fields[field + 1]);
}

void DrawHorseOfTheYearPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings&) {
    // An offset of 120 puts the 240 wide column in the middle of the 480 panel.
    DrawAwardHorse(120, AwardPageTable[page].firstLabel, awards.fields[kAwardHorseOfTheYear]);
}

// The test passed to FindRacehorses receives just a horse id, so the sire it compares with travels
// through this variable. It has to be set before the search.
uint32_t g_SireUnderTest = kNoAwardStallion;
uint32_t IsProgenyOfSire(uint32_t h) { return GetHorseSire(h) == g_SireUnderTest ? 1 : 0; }

void DrawLeadingSirePage(uint32_t, const YearEndAwards& awards, const GradedRacePlacings& placings) {
    DrawReviewCentred(kLabelFont, 0, kPanelW, 8, AwardLabelTable[16]);
    const uint32_t s = awards.fields[kAwardLeadingSire];
    // Without a leading sire the page ends here, before any stallion record is read.
    if (s >= kNoAwardStallion) {
        DrawReviewCentred(0, 0, kPanelW, 80, "該当種牡馬なし");
        return;
    }
    DrawStallionPictureScaled(g_YearEndPanel, 172, 40, 136, 104, s, 0);
    DrawReviewCentred(0, 0, kPanelW, 148, GetStallionName(s));
    DrawIn(0, 152, 176, "父");
    DrawIn(0, 152, 196, "母");
    DrawIn(0, 144, 216, "繋養");
    DrawIn(0, 144, 236, "賞金");
    DrawIn(0, 288, 236, "重賞");
    DrawIn(0, 144, 256, "産駒");
    DrawLimited(184, 176, GetRegistryName(GetStallionSireRegistryId(s)), 18);
    DrawLimited(184, 196, GetRegistryName(GetStallionDamRegistryId(s)), 18);
    DrawIn(0, 184, 216, GetRanchFullNameShort(GetStallionRanch(s)));
    DrawFormatted(184, 236, "%k", GetStallionEarningsMain(s));
    // The notes cover owners and ranches only, so none are asked for here.
    DrawFormatted(328, 236, "%d勝", CountGradedWinsFor(placings, GradedWinsOf::Sire, s, nullptr));

    // The two progeny with the most class earnings.
    static uint16_t progeny[kRacehorseCount + 1];
    // Static, so these arrays of racehorse size stay off the stack. The entries used are rewritten
    // on each call.
    static uint32_t keys[kRacehorseCount + 1];
    g_SireUnderTest = s;
    // The count is capped so that the loops below stay inside both arrays.
    const uint32_t n = MinUint(FindRacehorses(kHomeHorsesAnyState, IsProgenyOfSire, progeny), kRacehorseCount);
    g_SireUnderTest = kNoAwardStallion;
    for (uint32_t k = 0; k < n; ++k) keys[k] = GetHorseClassEarnings(progeny[k]);
    // The ids move together with their keys, and the largest earnings come first.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, progeny, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 1);
    // A sire with one runner shows one row, and with none the space stays blank.
    for (uint32_t k = 0; k < n && k < 2; ++k) {
        const int32_t dy = 40 * static_cast<int32_t>(k);
        DrawIn(0, 184, 256 + dy, GetHorseName(progeny[k], 0));
        // Stays 0xFFFF when the horse has no graded win, which selects the dashes below.
        uint16_t first = 0xFFFF;
        ListHorseGradedWins(progeny[k], 1, &first, nullptr, nullptr, nullptr, 1);
        if (first < kRaceCount) DrawLimited(200, 276 + dy, GetRaceName(first), 16);
        else DrawIn(0, 200, 276 + dy, kNoGradedWin);
    }
}

// ---- The rival comparison ----

uint32_t IsRivalOwner(uint32_t id) { return IsVersusOwnerId(id) ? 1 : 0; }

struct SeasonRecord {
    uint32_t starts = 0;
    uint32_t wins = 0;
};
// CountSeasonRace gets only the details of a race, so it adds up here. The caller resets it before
// each horse and reads it afterwards.
SeasonRecord g_Season;

uint32_t CountSeasonRace(uint32_t, uint16_t, uint32_t place, uint32_t yearsAgo) {
    // Races of earlier seasons are not counted. Places 0, 3 and 0 in the current season give 3
    // starts and 2 wins, as place 0 is the winner.
    if (yearsAgo >= 1) return 2;
    ++g_Season.starts;
    if (place == 0) ++g_Season.wins;
    return 0;
}

// ---- The showing ----

// The messages of the review: its opening, each ranking page's two lines, and its close.
constexpr uint32_t kMessageReviewOpens = 3000;
// Said by ShowRivalOwnerComparison itself, so it has no entry in kAwardSteps.
constexpr uint32_t kMessageRivalComparison = 3005;
constexpr uint32_t kMessageReviewCloses = 3015;
constexpr uint32_t kMessageReviewFarewell = 3016;
struct AwardStep {
    uint32_t page, first, second;
};
// The first message belongs to the page, while the second is shared: 3002 on pages 0 to 2 and 3007
// on pages 3 to 6.
constexpr AwardStep kAwardSteps[] = {{0, 3001, 3002}, {1, 3003, 3002}, {2, 3004, 3002},
                                     {3, 3006, 3007}, {4, 3008, 3007}, {5, 3009, 3007},
                                     {6, 3010, 3007}, {7, 3011, 3012}, {8, 3013, 3014}};

void ShowPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings) {
    ShowRankingPage(page, awards, placings);
    // The click is awaited after ShowRankingPage has returned and its update hold has ended.
    WaitForClick(g_MainWindowId);
}

void ShowReview(uint32_t speaker, const YearEndAwards& awards, const GradedRacePlacings& placings) {
    OpenYearEndPanel();
    // The first award's title card stands on the panel while the review is announced: an empty
    // panel would look like a screen that failed to draw.
    ShowAwardTitleCard(kAwardSteps[0].page);
    PlayMusic(kReviewMusic);
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    d.Say(speaker, kMessageReviewOpens);
    for (const AwardStep& step : kAwardSteps) {
        // The first card is already on the panel. The test compares addresses, so step must remain
        // a reference; a copy would never match.
        if (&step != &kAwardSteps[0]) ShowAwardTitleCard(step.page);
        d.Say(speaker, step.first);
        d.Say(speaker, step.second);
        ShowPage(step.page, awards, placings);
        // Page 2 is the owners and breeders, so the comparison of owners follows it directly. Its
        // result is not needed: without rivals it leaves the panel as it is.
        if (step.page == 2) ShowRivalOwnerComparison();
    }
    // Hidden before the closing lines, which are spoken over the background alone.
    g_YearEndPanel.Hide();
    d.Say(speaker, kMessageReviewCloses);
    d.Say(speaker, kMessageReviewFarewell);
    d.Close();
    CloseYearEndPanel();
}

int32_t ChooseSecretary() {
    // Setting 1 gives 0, setting 2 draws 0 or 1 at random, and any other value gives 1. Only
    // setting 2 uses up a random number.
    switch (GetPlayerSecretary()) {
    case 1: return 0;
    case 2: return RandomBelow(2) == 0 ? 1 : 0;
    default: return 1;
    }
}

}  // namespace

void OpenYearEndPanel() {
    // Held until the function returns, so the background and the cleared panel are both drawn
    // under one hold.
    ScopedUpdateHold hold;
    ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBackgroundKey, 0, 0, 0, g_MainWindow);
    g_YearEndPanel.CreatePanelWindow(kPanelX, kPanelY, kPanelW, kPanelH, 0, 0, 0, g_MainWindowId);
    ClearPanel();
}

void CloseYearEndPanel() {
    g_YearEndPanel.Hide();
    HideBaseWindow();
}

// The y of the first label; the caller puts the others 64 apart. Three labels stand at 84, 148 and
// 212, two at 132 and 196, and a single one at 164.
int32_t TitleCardFirstLine(uint32_t labels) { return labels >= 3 ? 84 : labels == 2 ? 132 : 164; }

void ShowAwardTitleCard(uint32_t page) {
    // A page outside the table is ignored and the panel keeps its content.
    if (page >= kReviewPages) return;
    ScopedUpdateHold hold;
    ClearPanel();
    const AwardPage& p = AwardPageTable[page];
    const int32_t top = TitleCardFirstLine(p.labels);
    for (uint32_t k = 0; k < p.labels; ++k) {
        DrawReviewCentred(kTitleFont, 0, kPanelW, top + 64 * static_cast<int32_t>(k), AwardLabelTable[p.firstLabel + k]);
    }
}

void ShowRankingPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings) {
    if (page >= kReviewPages) return;
    ScopedUpdateHold hold;
    ClearPanel();
    // The page number is passed on because shared drawing functions work out their fields and
    // labels from it.
    AwardPageTable[page].draw(page, awards, placings);
}

bool ShowRivalOwnerComparison() {
    uint16_t rivals[kOwnerSlots + 1];
    const uint32_t rivalCount = MinUint(FindOwners(kFindDetailedHome, IsRivalOwner, rivals), kOwnerSlots);
    // Leaves before the panel is cleared, so the previous page stays and no message is said.
    if (rivalCount == 0) return false;

    // Positions by prize money, shared by equal sums; owners outside the ranking stand at 0.
    uint16_t ranked[kOwnerSlots + 1];
    uint32_t positions[kOwnerSlots];
    RankOwnersByEarnings(ranked, positions);
    // Indexed by owner id and counted from 0. 0xFFFFFFFF marks an owner without a ranking; left as
    // it is, it would also sort behind every real position.
    for (uint32_t& p : positions) {
        if (p == 0xFFFFFFFFu) p = 0;
    }

    // Indexed by owner id, like positions. Only the player's and the rivals' entries are filled.
    uint32_t starts[kOwnerSlots] = {};
    uint32_t wins[kOwnerSlots] = {};
    uint32_t horses[kOwnerSlots] = {};
    static uint16_t list[kRacehorseCount + 1];
    const uint32_t count = MinUint(FindRacehorses(kFindDetailedHome, nullptr, list), kRacehorseCount);
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t owner = GetHorseOwner(list[k]);
        // The range test comes first, because owner indexes the three arrays below.
        if (owner >= kOwnerSlots || (owner != kPlayerOwner && !IsVersusOwnerId(owner))) continue;
        ++horses[owner];
        // Without this reset, the races of the horses before would be added again.
        g_Season = SeasonRecord{};
        AnyCareerRaceOrNone(list[k], CountSeasonRace, -1);
        starts[owner] += g_Season.starts;
        wins[owner] += g_Season.wins;
    }

    // Rivals by position, equal positions in id order.
    uint32_t order[kOwnerSlots + 1];
    // Each key is paired with the rival at the same index, and the sort moves the two together.
    for (uint32_t k = 0; k < rivalCount; ++k) order[k] = positions[rivals[k]];
    // Rivals 10, 11 and 12 at positions 4, 0 and 4 come out as 11, 10, 12.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(order, rivals, nullptr, static_cast<int32_t>(rivalCount), 1,
                                                  CompareKeys, 0);

    {
        // The inner block ends this hold before the message is said, so the finished table is
        // there while the secretary speaks.
        ScopedUpdateHold hold;
        ClearPanel();
        DrawReviewCentred(kLabelFont, 0, kPanelW, 8, "ライバルプレーヤー馬主・成績比較");
        auto line = [&](uint32_t owner, int32_t y) {
            const uint32_t prize = GetOwnerEarnings(owner);
            // Positions count from 0, so 1 is added: a tie at 0, 0, 2 reads 1, 1, 3. The last
            // column is prize money per horse, 9000 with 3 horses giving 3000; an owner without
            // horses gets 0 instead of a division by zero.
            DrawFormatted(8, y, "%2d位 %-16s %4d戦%4d勝 %s %s／頭", positions[owner] + 1, GetOwnerName(owner),
                          starts[owner], wins[owner], MoneyText(prize, {.width = 10}).text,
                          MoneyText(horses[owner] != 0 ? prize / horses[owner] : 0u, {.width = 8}).text);
        };
        // The player stands above the rule whatever his position, and the sorted rivals follow
        // below it.
        line(kPlayerOwner, 48);
        g_YearEndPanel.DrawBox(8, 78, 464, 4, 0, 0, kYearEndReviewWhite);
        for (uint32_t k = 0; k < rivalCount; ++k) line(rivals[k], 96 + 24 * static_cast<int32_t>(k));
    }
    // Said in the review's talk, by whoever gives the review.
    GetDialogue().Say(kTalkSpeaker, kMessageRivalComparison);
    return true;
}

void RunYearEndReview() {
    // The secretary is drawn first, whether or not the review is shown.
    const uint32_t speaker = SecretarySpeaker(ChooseSecretary());
    // Static, so the tables of all graded races stay off the stack. They are collected again on
    // each run, before DecideYearEndAwards reads them.
    static GradedRacePlacings placings;
    CollectGradedRacePlacings(placings);
    YearEndAwards awards;
    DecideYearEndAwards(placings, awards);
    LogYearEndAwards(awards);
    // Auto-advance skips only the show; the awards are decided, logged and rewarded either way.
    if (!IsAutoAdvanceOn()) ShowReview(speaker, awards, placings);
    // Comes after the show, so the pages draw their figures before any reward is granted.
    GrantYearEndRewards(awards);
}

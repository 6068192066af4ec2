// The trial data window: its tabs' rows and the window that pages through them.
#include "customrace/trial_windows.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/merge_sort.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "customrace/trial_rules.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

// Shows the stored trial data in a tabbed window and carries a run from the end of one race to the
// next decision. RunTrialResultWindow draws the award and picks a hint, adds the points, shows the
// result, offers the award to the stock and asks whether to go on. Its ways out pass through
// StoreTrialRun, which updates the data and saves it. TrialData holds what outlasts a run,
// TrialRun the run under way, and the award and hint are settled before the store because they
// read the data as it was before this race. CustomRaceListWindow separately keeps a sorted,
// markable list of presets.
constexpr uint32_t kMessageLocked = 35064;
constexpr uint32_t kMessageFirstPreset = 35065;
constexpr uint32_t kMessageFirstAward = 35093;

// Tab t sends kFirstTabCommand + t, so the codes from 198 up, one for each tab, must stay free of
// other commands.
constexpr uint16_t kCloseCommand = 197, kFirstTabCommand = 198;
constexpr uint16_t kScrollCodes[] = {57345, 57346, 57350, 57353, 57355, 57356};
constexpr int32_t kBackground = 110;
constexpr int32_t kRowPitch = 24;
// 17 rows of 24 take 408, which fits the 416 height of each tab's list area.
constexpr int32_t kVisibleRows = 17;
constexpr uint16_t kInk = 0x0421;

// Where each tab draws: its list area, its picture and the scroll bar's column.
struct TabLook {
    Rect list;
    int32_t picture;
    // Chooses the source of the picture: the keyed scene archive when true, the pack picture cache
    // when false.
    bool keyed;
    Point pictureAt;
    int32_t barX;
};
constexpr TabLook kTabs[kTrialDataTabs] = {
    {{208, 72, 328, 416}, 86, true, {192, 40}, 552},
    {{48, 72, 688, 416}, 1832, false, {32, 40}, 752},
    {{136, 72, 512, 416}, 1833, false, {120, 40}, 664},
};
const char* const kTabCaptions[kTrialDataTabs] = {"記録", "代走馬", "表彰"};

class TrialDataWindow : public DialogWindow {
public:
    explicit TrialDataWindow(const TrialData& data) : data_(data) {
        Create(1, 0x8000, 0, 0, 800, 600, FixedPositions(0, 0), 0);
        for (uint32_t t = 0; t < kTrialDataTabs; ++t) {
            // The buttons are 112 wide at a pitch of 120, so they start at 200, 320 and 440.
            tabs_[t] = new TextButton(static_cast<uint16_t>(kFirstTabCommand + t),
                                      Rect{200 + 120 * static_cast<int32_t>(t), 552, 112, 32}, kTabCaptions[t], 0xFFFF);
            AddChild(tabs_[t]);
        }
        close_ = new TextButton(kCloseCommand, Rect{656, 552, 128, 32}, "閉じる", 0xFFFF);
        AddChild(close_);
        AddChild(&bar_);
        // Fills rows_ and the scroll range, which the first Paint relies on.
        ShowTab(0);
    }
    ~TrialDataWindow() override {
        // The buttons were allocated by the constructor and belong to this window. Each is taken
        // off the child list before its deletion, so no dead pointer stays there. The bar is a
        // member and is only removed.
        for (TextButton* b : tabs_) {
            RemoveChild(b);
            delete b;
        }
        RemoveChild(close_);
        delete close_;
        RemoveChild(&bar_);
        Hide();
    }

    // Counts the rows once for Paint and the scrolling to use, and goes back to the top. It
    // doesn't repaint, so a caller with the window already on screen has to call Redraw.
    void ShowTab(uint32_t tab) {
        tab_ = tab;
        rows_ = TrialDataRowCount(data_, tab);
        first_ = 0;
        const TabLook& look = kTabs[tab];
        bar_.Place(Rect{look.barX, look.list.y, 16, look.list.h});
        // The range is at least 1, so a tab with no records still gives the bar a usable span.
        bar_.SetRange(0, std::max<uint32_t>(rows_, 1), kVisibleRows, 0);
        bar_.SetStyles(3, 3, 3);
    }

    void Paint() override {
        ScopedUpdateHold hold;
        Clear();
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBackground, 0, 0, 0, *this);
        const TabLook& look = kTabs[tab_];
        if (look.keyed) {
            DrawPictureByKey(g_KeyedArchives[kSceneArchive], look.picture, look.pictureAt.x, look.pictureAt.y, 0, *this);
        } else {
            DrawPicture(g_PackPictureCache, look.picture, look.pictureAt.x, look.pictureAt.y, 4, *this, 1);
        }
        SelectDefaultFont();
        SetTextColor(4, kInk, 0);
        // Stops at the page or at the last row, whichever comes first, so a short tab leaves the
        // rest of the page blank.
        for (int32_t r = 0; r < kVisibleRows && first_ + static_cast<uint32_t>(r) < rows_; ++r) {
            const std::string row = TrialDataRow(data_, tab_, first_ + static_cast<uint32_t>(r));
            DrawTextAt(look.list.x, look.list.y + kRowPitch * r + 4, row.c_str());
        }
    }

    int OnRightButton(InputEvent&) override {
        g_ModalResult = 0;
        return 1;
    }
    // Goes straight to Widget and so passes over whatever DialogWindow does with a left click.
    int OnLeftButton(InputEvent& event) override { return Widget::OnLeftButton(event); }

    void OnNotify(InputEvent& event) override {
        // Tested before the event type, so the close command works from any kind of event, and a
        // right click on a child closes the window too.
        if (event.type == kEventRightButton || event.code == kCloseCommand) {
            g_ModalResult = 0;
            return;
        }
        if (event.type != kEventLeftButton) return;
        if (event.code >= kFirstTabCommand && event.code < kFirstTabCommand + kTrialDataTabs) {
            const uint32_t tab = event.code - kFirstTabCommand;
            // A click on the open tab is ignored, which keeps its scroll position.
            if (tab == tab_) return;
            ShowTab(tab);
            Redraw();
            return;
        }
        if (std::find(std::begin(kScrollCodes), std::end(kScrollCodes), event.code) != std::end(kScrollCodes)) {
            // The comparison guards an unsigned subtraction that would wrap on a short tab. With
            // 28 rows the last first row is 28 - 17 = 11.
            const uint32_t last = rows_ > kVisibleRows ? rows_ - kVisibleRows : 0;
            first_ = std::min(bar_.position, last);
            Redraw();
        }
    }

private:
    // Held by reference, so the data must outlive the window.
    const TrialData& data_;
    uint32_t tab_ = 0;
    uint32_t rows_ = 0;
    uint32_t first_ = 0;
    TextButton* tabs_[kTrialDataTabs] = {};
    TextButton* close_ = nullptr;
    VScrollBar bar_;
};

}  // namespace

// The preset and award tabs have a fixed number of rows, locked entries included. For the records,
// TrialRecordPlaces gives the count and the places it fills in are dropped here.
uint32_t TrialDataRowCount(const TrialData& data, uint32_t tab) {
    if (tab == 1) return kPresetCount;
    if (tab == 2) return kTrialAwards;
    uint8_t places[kTrialRecords];
    return TrialRecordPlaces(data, places);
}

// Builds one row as text and returns an empty string for a row past the tab's end. Places and
// levels are stored from 0 and shown from 1.
std::string TrialDataRow(const TrialData& data, uint32_t tab, uint32_t row) {
    char text[160] = {};
    if (tab == 0) {
        uint8_t places[kTrialRecords];
        // The places are worked out afresh for each row, so a row always agrees with the data
        // passed in.
        if (row >= TrialRecordPlaces(data, places)) return "";
        FormatString(text, "%y 　%-18s　 %5d　%y　%y", places[row] + 1, data.RecordName(row), data.RecordScore(row),
                     data.RecordLevel(row) + 1, data.RecordUses(row));
    } else if (tab == 1) {
        if (row >= kPresetCount) return "";
        if (data.Unlocked(row)) {
            const std::string description = GetMessageText(kMessageFirstPreset + row);
            FormatString(text, "%-18s　　%s", GetPresetName(row), description.c_str());
        } else {
            // The locked text stands in both columns, so the list doesn't give away the name of a
            // preset not yet won.
            const std::string locked = GetMessageText(kMessageLocked);
            FormatString(text, "%-18s　　%s", locked.c_str(), locked.c_str());
        }
    } else {
        if (row >= kTrialAwards) return "";
        FormatString(text, "%s", GetMessageText(data.Award(row) ? kMessageFirstAward + row : kMessageLocked));
    }
    return text;
}

// Returns only when the modal loop ends, and the window is destroyed on the way out.
void RunTrialDataWindow(const TrialData& data) {
    TrialDataWindow window(data);
    window.Show();
    window.Redraw();
    RunModal(g_MainWindowId);
}

// ---- The level's result ----------------------------------------------------------------------------------

namespace {

constexpr uint32_t kMessageResult = 35038;
constexpr uint32_t kMessageStockFull = 35039;
constexpr uint32_t kMessageReplaced = 35040;
constexpr uint32_t kMessageAwardRefused = 35041;
constexpr uint32_t kMessageGoOn = 35042;
constexpr uint32_t kMessagePause = 35043;
constexpr uint32_t kMessageStop = 35044;
constexpr uint32_t kMessageFirstGradeOne = 35063;
constexpr uint32_t kPhoenix = 24;
// The first explanation bit after the ten hints, which use 0-9. ExplainTrialOnce uses 11.
constexpr uint32_t kGradeOneExplanation = 10;
// These are also the bits of the hints at 5 and 1, so recording that the phoenix was met or beaten
// retires those hints as well.
constexpr uint32_t kPhoenixMet = 5, kPhoenixBeaten = 1;
constexpr char kSaveFailed[] = "トライアルのデータを保存できませんでした。";

// The hints in the order they are tried: explanation bit, message (0 for none).
struct Hint {
    uint32_t bit;
    uint32_t message;
};
// Entry i is given when tests[i] in PickTrialHint holds, so the two lists must keep the same order
// and length.
constexpr Hint kHints[] = {{0, 35053}, {1, 35054}, {2, 35055}, {3, 35056}, {4, 35057},
                           {5, 35058}, {6, 35059}, {7, 35060}, {8, 35061}, {9, 35062}};

class TrialResultWindow : public DialogWindow {
public:
    TrialResultWindow(const TrialRun& run, const char* name, uint32_t place, uint32_t points, bool best,
                      uint32_t award, bool newAward)
        : run_(run), name_(name), place_(place), points_(points), best_(best), award_(award), newAward_(newAward) {
        Create(1, 0x8000, 240, 206, 320, 188, FixedPositions(240, 206), 0);
    }
    // Hides the window as it is destroyed, so closing the modal loop and leaving the scope is
    // enough to take it off the screen.
    ~TrialResultWindow() override { Hide(); }

    void Paint() override {
        ScopedUpdateHold hold;
        Clear();
        DrawPicture(g_PackPictureCache, 1834, 0, 0, 4, *this, 1);
        SelectDefaultFont();
        char text[64];
        FormatString(text, "トライアルレース  レベル%y", run_.level + 1);
        DrawEdgedShadowText(*this, 56, 26, text, 0x7FFF, 0);
        SetTextColor(4, kTextInk, kTextInk);
        FormatString(text, "%-18s　%y着", name_.c_str(), place_ + 1);
        DrawTextAt(64, 64, text);
        if (place_ <= 2) DrawPicture(g_PackPictureCache, 357, 264, 62, 4, *this, 1);
        FormatString(text, "%5d", points_);
        DrawTextAt(200, 90, text);
        // Read from the run at paint time, so the points must be added to run.score before the
        // window is shown.
        FormatString(text, "%5d", run_.score);
        DrawTextAt(200, 114, text);
        if (best_) DrawPicture(g_PackPictureCache, 358, 264, 111, 4, *this, 1);
        // The substitute's row, its label with it: a level without an award shows none.
        if (award_ < kPresetCount) {
            DrawTextScaled(*this, 40, 139, "代走馬", 12, 0x7FFF, 0x0421);
            SetTextColor(4, kTextInk, kTextInk);
            DrawTextAt(112, 137, GetPresetName(award_));
            if (newAward_) DrawPicture(g_PackPictureCache, 359, 264, 135, 4, *this, 1);
        }
    }
    // Either mouse button or a key dismisses the result; there is nothing to choose here.
    int OnLeftButton(InputEvent&) override {
        g_ModalResult = 0;
        return 1;
    }
    int OnRightButton(InputEvent&) override {
        g_ModalResult = 0;
        return 1;
    }
    int OnKey(InputEvent&) override {
        g_ModalResult = 0;
        return 1;
    }

private:
    const TrialRun& run_;
    std::string name_;
    uint32_t place_, points_;
    bool best_;
    uint32_t award_;
    bool newAward_;
};

// An awarded substitute joins the stock; with the stock full the player picks one to give up, or
// keeps the stock.
void TakeAward(TrialData& data, TrialRun& run, uint32_t award, uint32_t speaker) {
    Dialogue& d = GetDialogue();
    // The first grade-1 award is explained once. The bit is saved at once, so it isn't repeated
    // even if the run is never stored.
    if (award >= 14 && !data.Explained(kGradeOneExplanation)) {
        d.Say(speaker, kMessageFirstGradeOne);
        data.SetExplained(kGradeOneExplanation, true);
        if (!SaveTrialData(data)) d.SayText(speaker, kSaveFailed);
    }
    if (run.stockCount < kStockSlots) {
        // The slot is written and the count raised together, so the used slots are always the
        // first stockCount ones.
        run.stock[run.stockCount++] = static_cast<uint8_t>(award);
        return;
    }
    d.Prompt(speaker, kMessageStockFull, GetPresetName(award));
    const char* labels[kStockSlots];
    for (uint32_t s = 0; s < kStockSlots; ++s) labels[s] = GetPresetName(run.stock[s]);
    MenuRequest menu;
    menu.count = static_cast<int32_t>(kStockSlots);
    menu.labels = labels;
    const int32_t chosen = d.Menu(menu);
    // Cancelling the menu, or a row outside the slots, refuses the award and leaves the stock
    // untouched.
    if (chosen < 0 || chosen >= static_cast<int32_t>(kStockSlots)) {
        d.Say(speaker, kMessageAwardRefused);
        return;
    }
    // Taken before the slot is overwritten, because the message names both the preset given up and
    // the new one.
    const std::string old = GetPresetName(run.stock[chosen]);
    d.Say(speaker, kMessageReplaced, old.c_str(), GetPresetName(award));
    run.stock[chosen] = static_cast<uint8_t>(award);
}

}  // namespace

// Gives at most one hint per race, the first whose test holds and whose bit is still clear, and
// returns its index or -1. It sets bits in the data but doesn't save them; the caller does that
// when a hint comes back.
int32_t PickTrialHint(TrialData& data, const TrialRun& run, const TrialOutcome& outcome) {
    const bool phoenixRan = run.rival == kPhoenix;
    const bool horseWon = outcome.place == 0;
    const bool finalCleared = run.level == kTrialLastLevel && outcome.place <= 2;
    // All the tests are worked out before any bit is set, so a hint given now can't satisfy a
    // later test in the same call. For rivals below 24, rival % 3 is the grade. The grade-1 hint
    // waits until hint 6 has been given.
    const bool tests[] = {
        finalCleared && run.substituteUses == 0,
        phoenixRan && horseWon,
        finalCleared && !data.Explained(kPhoenixMet),
        finalCleared && data.Explained(kPhoenixMet) && !data.RivalBeaten(kPhoenix),
        finalCleared && run.substituteUses > 0,
        phoenixRan && outcome.rivalPlace == 0 && !data.Explained(kPhoenixMet),
        run.rival < kPhoenix && run.rival % 3 == 0 && outcome.rivalPlace == 0,
        run.rival < kPhoenix && run.rival % 3 == 1 && data.Explained(6),
        outcome.overseas,
        outcome.bySubstitute && run.level >= 3,
    };
    int32_t given = -1;
    for (size_t i = 0; i < std::size(kHints) && given < 0; ++i) {
        if (tests[i] && !data.Explained(kHints[i].bit)) given = static_cast<int32_t>(i);
    }
    if (given >= 0) {
        data.SetExplained(kHints[given].bit, true);
        // One hint may set several bits. A win over the phoenix at the last level with no
        // substitute used gives hint 0, if still unsaid, and sets bits 0, 5 and 1.
        if (phoenixRan) data.SetExplained(kPhoenixMet, true);
        if (phoenixRan && horseWon) data.SetExplained(kPhoenixBeaten, true);
    }
    return given;
}

// The common way to record a race. With inProgress true the run can be resumed; with false it is
// passed to UpdateTrialData as ended.
void StoreTrialRun(TrialData& data, TrialRun& run, bool inProgress, bool bySubstitute) {
    // Copied before UpdateTrialData receives the run, so the awards are judged on the race just
    // run whatever that call changes in it.
    const uint32_t level = run.level, category = run.category, uses = run.substituteUses;
    data.SetInProgress(inProgress);
    UpdateTrialData(data, run, !inProgress, bySubstitute);
    UpdateTrialAwards(data, level, category, run.lastPlace, run.rival, !bySubstitute, uses);
    // A failed save is only reported. The changes stay in memory and the flow goes on.
    if (!SaveTrialData(data)) GetDialogue().SayText(SecretarySpeaker(run.speaker), kSaveFailed);
}

// Returns true only when the player chooses the next level. A finished run and a paused one both
// return false, and endFlag and the stored in-progress mark tell them apart.
bool RunTrialResultWindow(TrialData& data, TrialRun& run, const TrialOutcome& outcome) {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = SecretarySpeaker(run.speaker);
    run.lastPlace = outcome.place;
    run.rivalPlace = outcome.rivalPlace;
    // Drawn once, so the preset shown in the window is the same one offered to the stock.
    const uint32_t award = TrialAwardFor(data, run.level, outcome.place, outcome.bySubstitute, run.rival);
    const int32_t hint = PickTrialHint(data, run, outcome);
    if (hint >= 0) {
        const uint32_t message = kHints[hint].message;
        // Only these messages take a name: 35059 and 35060 that of the rival just met, the other
        // three that of the phoenix.
        const bool named = message == 35054 || message == 35056 || message == 35058 || message == 35059 ||
                           message == 35060;
        const char* rivalName = run.rival < kTrialRivals ? GetTrialRivalName(run.rival) : "";
        const char* name = message == 35059 || message == 35060 ? rivalName : GetTrialRivalName(kPhoenix);
        if (named) d.Say(speaker, message, name);
        else d.Say(speaker, message);
        if (!SaveTrialData(data)) d.SayText(speaker, kSaveFailed);
    }
    // A level above 48 has no award and no next level, so the run is stored as ended before any
    // points are added or the result window opens.
    if (run.level > kTrialLastAwardLevel) {
        StoreTrialRun(data, run, false, outcome.bySubstitute);
        return false;
    }
    // Every place is shown and said; a fourth place or worse scores nothing and ends the run.
    const uint32_t points = TrialPoints(run.level, outcome.place, outcome.bySubstitute);
    run.score += points;
    // Compared before the run is stored, since storing may put this very score among the records.
    // A race without points is never marked as the best.
    const bool best = points > 0 && (!data.HasRecord(0) || run.score > data.RecordScore(0));
    {
        const std::string name = outcome.bySubstitute ? GetPresetName(run.substitute) : run.horse.runner.GetName();
        // The block ends the window's life before the conversation starts. Whether the award is
        // new is asked here, while the data still lacks it.
        TrialResultWindow window(run, name.c_str(), outcome.place, points, best, award,
                                 award < kPresetCount && !data.Unlocked(award));
        window.Show();
        window.Redraw();
        RunModal(g_MainWindowId);
    }
    ScopedTalk talk(d, speaker);
    d.Say(speaker, kMessageResult, run.horse.runner.GetName(), run.level + 1, outcome.place + 1);
    if (outcome.place > 2) {
        StoreTrialRun(data, run, false, outcome.bySubstitute);
        return false;
    }
    // The stock is changed before the run is stored below, so a run resumed later has the award.
    if (award < kPresetCount) TakeAward(data, run, award, speaker);
    static const char* const kChoices[3] = {"次のレベルへ", "中断する", "終了する"};
    // Only an accepted choice leaves the loop. Answering no to the pause or stop question brings
    // the menu back.
    for (;;) {
        d.Prompt(speaker, kMessageGoOn);
        MenuRequest menu;
        menu.count = 3;
        menu.labels = kChoices;
        menu.cancelRow = false;
        const int32_t choice = d.Menu(menu);
        if (choice < 0) {
            // Nothing chosen: the run is kept as it stands and the next visit resumes it.
            StoreTrialRun(data, run, true, outcome.bySubstitute);
            run.endFlag = 1;
            return false;
        }
        if (choice == 0) {
            StoreTrialRun(data, run, true, outcome.bySubstitute);
            return true;
        }
        if (choice == 1 && d.Ask(speaker, kMessagePause)) {
            StoreTrialRun(data, run, true, outcome.bySubstitute);
            // Marks a pause. Stopping also returns false but leaves this flag alone and stores the
            // run as ended.
            run.endFlag = 1;
            return false;
        }
        if (choice == 2 && d.Ask(speaker, kMessageStop)) {
            StoreTrialRun(data, run, false, outcome.bySubstitute);
            return false;
        }
    }
}

// Once the player has heard the explanation, later calls return at once. The bit is set only after
// the closing message, and the topics can be reread until the menu is left.
void ExplainTrialOnce(TrialData& data, uint32_t speaker) {
    constexpr uint32_t kExplanation = 11;
    constexpr uint32_t kMessageAsk = 35045, kMessageFirstTopic = 35047, kMessageStart = 35051;
    if (data.Explained(kExplanation)) return;
    static const char* const kTopics[4] = {"トライアルレースについて", "代走馬について１", "代走馬について２", "記録について"};
    Dialogue& d = GetDialogue();
    ScopedTalk talk(d, speaker);
    for (;;) {
        d.Prompt(speaker, kMessageAsk);
        MenuRequest menu;
        menu.count = 4;
        menu.labels = kTopics;
        const int32_t topic = d.Menu(menu);
        if (topic < 0 || topic >= 4) break;
        // The four topics use 35047-35050 and the closing message is 35051, so a fifth topic would
        // run into it.
        d.Say(speaker, kMessageFirstTopic + static_cast<uint32_t>(topic));
    }
    d.Say(speaker, kMessageStart);
    data.SetExplained(kExplanation, true);
    if (!SaveTrialData(data)) d.SayText(speaker, kSaveFailed);
}

// ---- The preset list ------------------------------------------------------------------------------------

namespace {

constexpr int32_t kListRowX = 16, kListRowW = 208;
constexpr uint16_t kListMarkFill = 32503;

}  // namespace

// Expects kPresetCount levels, indexed by preset id, and caps each one. Marks and scroll position
// start afresh, but the chosen order is kept.
void CustomRaceListWindow::Fill(const uint32_t* levels) {
    for (uint32_t id = 0; id < kPresetCount; ++id) levels_[id] = std::min(levels[id], kMaxPresetLevel);
    ClearMarks();
    first_ = 0;
    Rebuild();
}

// Remakes the rows from the levels: only presets with a level above 0 are listed. A preset that
// drops out also loses its mark, so it can't come back already marked.
void CustomRaceListWindow::Rebuild() {
    // By name first; the level order is a stable sort of that, so equal levels stay by name.
    count_ = 0;
    for (uint32_t id = 0; id < kPresetCount; ++id) {
        if (levels_[id] != 0) ids_[count_++] = static_cast<uint16_t>(id);
        else marks_[id] = 0;
    }
    std::stable_sort(ids_, ids_ + count_, [](uint16_t a, uint16_t b) {
        return std::strcmp(GetPresetName(a), GetPresetName(b)) < 0;
    });
    if (order_ == 1 && count_ > 1) {
        int32_t keys[kPresetCount];
        int32_t names[kPresetCount];
        for (uint32_t r = 0; r < count_; ++r) {
            keys[r] = static_cast<int32_t>(levels_[ids_[r]]);
            names[r] = static_cast<int32_t>(r);
        }
        // Merging needs room for only half the rows at a time, and each array moved by the sort
        // has its own work space of that size.
        int32_t workKeys[kPresetCount / 2 + 2];
        int32_t workNames[kPresetCount / 2 + 2];
        uint16_t workIds[kPresetCount / 2 + 2];
        SorterIntD s;
        s.workKeys = workKeys;
        s.workSatellite1 = workNames;
        s.workSatellite2 = workIds;
        s.keys = keys;
        s.satellite1 = names;
        // The ids move along with their keys, so ids_ itself ends up in level order. The bounds
        // passed below are inclusive, hence count_ - 1.
        s.satellite2 = ids_;
        s.direction = 0;
        s.compare = CompareKeys;
        SortByKeyIntD(s, 0, static_cast<int32_t>(count_) - 1, 0);
    }
    // The list may have become shorter, so the old position is clamped again and the bar gets the
    // new count.
    ScrollTo(first_);
}

void CustomRaceListWindow::SortBy(uint32_t order) {
    // A value other than 1 counts as the name order.
    order_ = order == 1 ? 1 : 0;
    Rebuild();
}

void CustomRaceListWindow::ClearMarks() { std::fill(std::begin(marks_), std::end(marks_), uint8_t{0}); }

// Marks are kept by preset id and not by row, so they stay with their preset through a sort. A row
// past the end counts as unmarked.
bool CustomRaceListWindow::Marked(uint32_t row) const { return row < count_ && marks_[ids_[row]] != 0; }

uint32_t CustomRaceListWindow::MarkedCount() const {
    uint32_t n = 0;
    for (uint32_t r = 0; r < count_; ++r) n += Marked(r) ? 1 : 0;
    return n;
}

bool CustomRaceListWindow::AnyMarked() const { return MarkedCount() > 0; }

void CustomRaceListWindow::ToggleRow(uint32_t row) {
    if (row < count_) marks_[ids_[row]] ^= 1;
}

uint32_t CustomRaceListWindow::PresetAt(uint32_t row) const { return row < count_ ? ids_[row] : kNoPreset; }

// Changes only the level. A preset brought to 0 keeps its row, and a level order may be out of
// date, until Rebuild runs.
void CustomRaceListWindow::LowerLevel(uint32_t id) {
    if (id < kPresetCount && levels_[id] > 0) --levels_[id];
}

void CustomRaceListWindow::RaiseLevel(uint32_t id) {
    if (id < kPresetCount && levels_[id] < kMaxPresetLevel) ++levels_[id];
}

// Turns a point in the window into a row, or -1 outside the rows. The test against kRowTop comes
// first because division rounds towards zero and would take a point just above the list for row 0.
int32_t CustomRaceListWindow::RowAt(Point local) const {
    if (local.x < kListRowX || local.x >= kListRowX + kListRowW || local.y < kRowTop) return -1;
    const int32_t visible = (local.y - kRowTop) / kRowPitch;
    // Rows are 16 high within a larger pitch, so a click in the gap between two rows hits neither.
    if (visible >= kVisibleRows || (local.y - kRowTop) % kRowPitch >= 16) return -1;
    const int32_t row = first_ + visible;
    return row < static_cast<int32_t>(count_) ? row : -1;
}

void CustomRaceListWindow::ScrollTo(int32_t row) {
    // The inner max keeps the upper limit from going below 0 when the list is shorter than a page,
    // as clamp requires.
    first_ = std::clamp(row, 0, std::max(0, static_cast<int32_t>(count_) - kVisibleRows));
    // The bar is optional. It gets the clamped position, and the rows themselves are left for the
    // caller to draw.
    if (bar != nullptr) {
        bar->SetRange(0, std::max<uint32_t>(count_, 1), kVisibleRows, static_cast<uint32_t>(first_));
        bar->Redraw();
    }
}

void CustomRaceListWindow::DrawRows() {
    ScopedUpdateHold hold;
    Clear();
    SelectDefaultFont();
    SetTextColor(4, kInk, 0);
    DrawTextAt(24, 8, "代走馬");
    DrawTextAt(176, 8, "ＬＶ");
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        const uint32_t r = static_cast<uint32_t>(first_ + i);
        if (r >= count_) break;
        const int32_t y = kRowTop + kRowPitch * i;
        // The mark is drawn before the text, which would otherwise be covered.
        if (Marked(r)) DrawBox(kListRowX, y, kListRowW, 16, 0, 0, kListMarkFill);
        char text[48];
        FormatString(text, "%-20s  %2d", GetPresetName(ids_[r]), levels_[ids_[r]]);
        DrawTextAt(24, y, text);
    }
}

int CustomRaceListWindow::OnWheel(InputEvent& event) {
    // A wheel turn outside the list is returned as unhandled, so other widgets can take it.
    if (!PointInRect(event.pos, GetRect())) return 0;
    ScrollTo(first_ + WheelScrollRows(static_cast<int32_t>(event.wheel), kVisibleRows));
    DrawRows();
    return 1;
}

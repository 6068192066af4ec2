// The custom race screen: one full-screen widget rebuilt for each of its modes, the mode menu (0),
// the candidate and entrant lists (1), the racecourse, surface and distance (2) and the entrants'
// gates, jockeys, weights and marks with the going and the race name (3); the trial ladder's horse
// and category choice (4) and its pre-race runner and running-style choice (5).
#pragma once

#include <cstdint>

#include "customrace/custom_horse.h"
#include "customrace/custom_race_setup.h"
#include "customrace/replay_file.h"
#include "customrace/trial_data.h"
#include "framework/widget.h"

class Button;
class CustomRaceListWindow;
class PictureButton;
class TextButton;
class VScrollBar;

inline constexpr uint32_t kCustomRaceWorkBytes = 120576;
inline constexpr uint32_t kMaxCandidates = 7200;
inline constexpr int32_t kNoSlotLoaded = 5;

class CustomRaceScreen : public Widget {
public:
    // The modes this screen builds; 4 and 5 belong to the trial ladder, 6 is its bare background
    // under the level's result.
    enum Mode : int32_t { kMenu = 0, kSelect = 1, kCourse = 2, kDetails = 3, kTrialSelect = 4, kTrialRunner = 5,
                          kTrialResult = 6 };

    CustomRaceScreen();
    ~CustomRaceScreen() override;

    // The whole visit: the menu until the player goes back. False when the work block could not
    // be taken (the player was told).
    bool Run();
    // The work block and the starting state; false when the heap has no room for the block.
    bool Init();
    // Builds and shows the widgets of a mode.
    void Draw(int32_t mode);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;
    void Paint() override;
    bool CanGoOn();
    // Modes 1, 2 and 3 in turn, each race run after mode 3 and mode 1 again.
    void RunRace();
    // Runs the race set up now; with offerReplay the player may first keep it as a replay file.
    void PlayRace(bool offerReplay);
    // The race engine set up with the chosen field and conditions, or with a replay file's runners
    // (the players' jockeys kept in the backup until the replay has run).
    void SetUpRace();
    void PlayReplay(const uint8_t* record, ReplayJockeyBackup& backup);
    // Result 2 of the menu: a replay file chosen, its race run again.
    void RunReplay();
    // Result 1 of the menu: the trial ladder, until the player leaves mode 4 or pauses a run. The
    // entrant table is given back as it was.
    void RunTrialLadder();
    // One level after another of the run in hand until it ends or is paused.
    void RunTrialLevels();
    // Mode 5 entered: the trial horse chosen, its own running style, locked at some levels.
    void StartRunnerChoice();
    // Mode 4's stock: the marked presets join it (35028 for those left over), the marked stock
    // entries go back to the list.
    void AddMarkedPresets();
    void RemoveMarkedStock();
    // Mode 5: the highlighted runner taken (a substitute leaves the stock, one taken before goes
    // back), or the choice withdrawn.
    void ConfirmRunner();
    void WithdrawRunner();

    // Loading: a slot below 5 directly, else the recorded slot and then 0-3 in order.
    bool LoadSaveSlot(int32_t slot);
    bool LoadAnySaveSlot(int32_t slot);
    // The candidates of the loaded slot, sorted by the current kind.
    void FindCandidates();
    // Kind 0 name, 1 age and sex, 2 class earnings, 3 origin; the current kind again does nothing
    // and kind 4 sorts by the current kind once more. Marks travel with their horses.
    void SortCandidates(int32_t kind);
    void AddMarkedCandidates();
    void RemoveMarkedEntrants();
    void AddByConditions();
    // Adds by the four filters of the condition dialog; the number added.
    uint32_t AddByFilters(int32_t winners, int32_t origin, int32_t ageClass, int32_t sex);

    int32_t mode = kMenu;
    int32_t loadedSlot = kNoSlotLoaded;
    int32_t sortKind = 3;
    int32_t firstRow = 0;
    uint32_t candidateCount = 0;
    CustomRaceChoice choice;
    // In the work block: the candidates, their marks and their sort keys.
    uint16_t* candidates = nullptr;
    uint8_t* marks = nullptr;
    uint32_t* sortKeys = nullptr;
    uint32_t MarkedCount() const;

    TrialRun trialRun;
    TrialData trialData;
    // Mode 4: the marks of the stock's entries; mode 5: the highlighted runner row (0 the trial
    // horse, then the stock) and whether the running style is forced.
    uint8_t stockMarks[kStockSlots] = {};
    uint32_t runnerRow = 0;
    bool styleLocked = false;
    CustomRaceListWindow* presetList = nullptr;

private:
    void BuildMenu();
    void BuildSelect();
    void BuildCourse();
    void BuildDetails();
    void ReleaseChildren();
    void RefreshSelectButtons();
    void DrawCandidateRows();
    void DrawEntrantRows();
    void DrawDetailRows();
    void ScrollTo(int32_t row);
    void OnMenuNotify(uint32_t code);
    void OnSelectNotify(uint32_t code, Point at);
    void OnConditionNotify(uint32_t code);
    void OnDetailCommand(uint32_t code);
    void BuildTrialSelect();
    void BuildTrialRunner();
    void RefreshTrialButtons();
    void DrawStockRows();
    void PaintTrialRunner();
    void OnTrialSelectCommand(uint32_t code, Point at);
    void OnTrialRunnerCommand(uint32_t code, Point at);
    void AddTrialHorse();
    int32_t VisibleRows() const;
    void RefreshCourseButtons();
    void ChooseJockey(uint32_t entrant);
    void UpdateJockeyLabels();
    PictureButton* AddPicture(uint16_t code, const Rect& rect, int32_t normal, int32_t pressed);
    TextButton* AddText(uint16_t code, const Rect& rect, const char* caption);

    uint8_t* work_ = nullptr;
    // The runners of a replay file, apart from the entrants the player chose.
    EntrantTable replayEntrants_{};
    Widget* listPanel_ = nullptr;
    Widget* entrantPanel_ = nullptr;
    Widget* stockPanel_ = nullptr;
    VScrollBar* scrollBar_ = nullptr;
    VScrollBar* presetBar_ = nullptr;
    // Every button of the mode, destroyed when the mode changes.
    Button* buttons_[128] = {};
    uint32_t buttonCount_ = 0;
    char distanceLabels_[kDistanceIndexCount][8] = {};
    char jockeyLabels_[kMaxEntrants][24] = {};
    char goingLabel_[16] = {};
};

// A layer the screen prints rows on; clicks go through it to the screen, which knows the rows.
class CustomRaceRows : public Widget {
public:
    using Widget::Widget;
    int OnLeftButton(InputEvent&) override { return 0; }
    int OnRightButton(InputEvent&) override { return 0; }
    int OnWheel(InputEvent&) override { return 0; }
};

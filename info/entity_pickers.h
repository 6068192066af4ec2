// The entity pickers: full-screen screens with a picker list below and detail panels above, and
// the functions through which callers show a list, select several entries or select one.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/widget.h"
#include "info/info_windows.h"
#include "info/picker_list.h"
#include "info/picker_options.h"

class InfoPanel;
class MarkedInfoPanel;
class JockeyPickerList;

// ---- The picker screens ----------------------------------------------------------------------------
// The screen every kind shares: it covers the whole window, holds the list and the detail panels,
// and keeps the panels on the entry under the pointer.
class PickerPanel : public Widget {
public:
    PickerPanel() = default;
    ~PickerPanel() override;

    void Hide() override;
    void OnNotify(InputEvent&) override {}
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    PickerList* list = nullptr;
    MarkedInfoPanel* header = nullptr;
    std::vector<InfoPanel*> panels;
    // Panels that repaint only when their id changes.
    std::vector<bool> onlyOnChange;
    int32_t infoVariant = 0;
    int32_t style = 0;

protected:
    // Creates the screen (step one of every Build); false when it is already shown.
    bool BeginBuild(const PickerOptions& options);
    // Adds the panels and the list and shows the screen.
    void FinishBuild();
    // The panels' entry: the id at a list position and the header's second value.
    virtual uint32_t HeaderValueAt(int32_t position);
    void ShowEntry(int32_t position);
    // Puts the header and the further panels built on the starting entry in place.
    void SetPanels(MarkedInfoPanel* headerPanel, std::vector<InfoPanel*> further, std::vector<bool> lazy);
    // Where the panels start: the first visible row of a kept list, else position 0.
    int32_t StartPosition(const PickerOptions& options) const;

private:
    // Lets go of the list, the header and the further panels; a shown screen also closes the
    // header's buttons and gives back the panels' regions.
    void ReleaseChildren(bool shown);
    bool hiding_ = false;
};

class BroodmarePickerPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet, PickerRowColourFn rowColour);
};
class YoungHorsePickerPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet, PickerRowColourFn rowColour);
};
class HallOfFamePickerPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count);
};
class JockeyPickerPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet, PickerRowColourFn rowColour);

protected:
    uint32_t HeaderValueAt(int32_t position) override;
};
class OwnerPickerPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, PickerRowColourFn rowColour);
};
class RanchPickerPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, PickerRowColourFn rowColour);
};
class TrainerPickerPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, PickerRowColourFn rowColour);
};

// ---- Run functions: build, run modally, hide; a position, -1 (closed) or -2 (confirmed) ----------
int32_t RunBroodmarePicker(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet,
                           PickerRowColourFn rowColour);
int32_t RunYoungHorsePicker(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet,
                            PickerRowColourFn rowColour);
int32_t RunHallOfFamePicker(uint16_t* ids, const PickerOptions& options, int32_t count);
int32_t RunJockeyPicker(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet,
                        PickerRowColourFn rowColour);
int32_t RunOwnerPicker(uint16_t* ids, const PickerOptions& options, int32_t count, PickerRowColourFn rowColour);
int32_t RunRanchPicker(uint16_t* ids, const PickerOptions& options, int32_t count, PickerRowColourFn rowColour);
int32_t RunTrainerPicker(uint16_t* ids, const PickerOptions& options, int32_t count, PickerRowColourFn rowColour);

// ---- Entry functions ----------------------------------------------------------------------------------
// Show: -1 when closed, else the position of the first marked entry (or -1). Select several: -1
// when closed, else the number of marked entries. Select one: the kind's table size when closed or
// nothing is marked, else the id at the first marked position. Id lists end with the first value
// of at least the kind's table size and are sorted in place.
// Broodmares and young horses: their lists have column sets and row colours and pick through the
// kind's information window.
int32_t ShowBroodmareList(uint16_t* ids, PickerOptions* options, int32_t columnSet, PickerRowColourFn rowColour);
int32_t SelectBroodmares(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                         PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark);
uint32_t SelectBroodmare(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                         PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark);
int32_t ShowYoungHorseList(uint16_t* ids, PickerOptions* options, int32_t columnSet, PickerRowColourFn rowColour);
int32_t SelectYoungHorses(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                          PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark);
uint32_t SelectYoungHorse(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                          PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark);

// The hall of honour: a click opens the horse's profile; -1 when closed, else the number marked.
int32_t ShowHallOfFameList(uint16_t* ids, PickerOptions* options);
uint32_t SelectHallOfFameHorse(uint16_t* ids, PickerOptions* options);

int32_t ShowJockeyList(uint16_t* ids, PickerOptions* options, int32_t columnSet, PickerRowColourFn rowColour);
int32_t SelectJockeys(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                      PickerRowColourFn rowColour, InfoActionFn commandFn);
uint32_t SelectJockey(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                      PickerRowColourFn rowColour, InfoActionFn commandFn);
// SelectJockeys with the close button 2561 and one mark.
int32_t PickOneJockey(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                      PickerRowColourFn rowColour, InfoActionFn commandFn);

int32_t ShowOwnerList(uint16_t* ids, PickerOptions* options, PickerRowColourFn rowColour);
int32_t SelectOwners(uint16_t* ids, uint32_t modeWord, PickerOptions* options, PickerRowColourFn rowColour,
                     InfoActionFn commandFn);
// SelectOwners with the close button 2561 and one mark.
int32_t PickOneOwner(uint16_t* ids, uint32_t modeWord, PickerOptions* options, PickerRowColourFn rowColour,
                     InfoActionFn commandFn);

int32_t ShowRanchList(uint16_t* ids, PickerOptions* options, PickerRowColourFn rowColour);

int32_t ShowTrainerList(uint16_t* ids, PickerOptions* options, PickerRowColourFn rowColour);
int32_t SelectTrainers(uint16_t* ids, uint32_t modeWord, PickerOptions* options, PickerRowColourFn rowColour);
uint32_t SelectTrainer(uint16_t* ids, uint32_t modeWord, PickerOptions* options, PickerRowColourFn rowColour);


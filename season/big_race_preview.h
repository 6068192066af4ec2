// The preview of the week's featured race: the designated overseas races, the choice of the
// featured race and horse, the scores and lists it reads, the comment rules and the screen.
#pragma once

#include <cstdint>
#include <memory>

#include "database/storage/racehorse_ids.h"
#include "framework/widget.h"

inline constexpr uint32_t kDesignatedRaceCount = 8;
// The eight overseas races whose week features them whenever a home horse is planned for one.
extern const uint16_t DesignatedRaceTable[kDesignatedRaceCount];

inline constexpr uint32_t kPreviewListMax = 6;
inline constexpr uint32_t kPreviewLineBytes = 99;
// Room for the planned runners of one race: the detailed racehorses 0-4499 and the end mark.
inline constexpr uint32_t kPlannedRunnerCapacity = 4501;

// Shows the preview unless automatic advance is on or the preview option is off; releases the
// weekly turn's display hold in every case.
void RunBigRacePreview();

// True when the code, whatever its age field, is one of the designated races.
bool IsDesignatedRace(uint16_t code);

// The first designated race of this week with a home horse (0-2899) planned for it, and its
// fastest such horse; false when there is none.
bool FindDesignatedRaceFavourite(uint16_t* code, uint16_t* horse);
// The feature race of the week at the home meetings whose best planned horse scores highest;
// horse 10000 when nobody is planned for it. False when the week has no candidate race.
bool FindWeekFeatureRace(uint16_t* code, uint16_t* horse);
// How strong a planned horse looks for a race.
uint32_t GetPreviewScore(uint32_t horse, uint32_t race);
// The racing horses 0-4499 whose next race is the code, best score first (equal scores keep id
// order); `out` holds kPlannedRunnerCapacity ids and ends with 10000.
uint32_t ListPlannedRunners(uint16_t code, uint16_t* out);
// The week's graded race-9 races, highest grade first, then meeting type 0, 1, 2; `out` holds
// kPreviewListMax codes.
uint32_t ListWeekGradedRaces(uint16_t* out);

// The sliding comment: up to two lines, each cut to 99 bytes on a character boundary.
class PreviewCommentPanel : public Widget {
public:
    explicit PreviewCommentPanel(const char* text);
    void Paint() override;

    int32_t lineCount = 0;   // lines of the text, also those not shown
    char lines[2][kPreviewLineBytes + 1] = {};
};

// The week's graded races on a solid plate of their own: the window's fill lets the ranch show
// through, and a light sky or snow behind the names would leave them too faint to read.
class PreviewRaceListPanel : public Widget {
public:
    void Paint() override;

    int32_t lineCount = 0;
    char lines[kPreviewListMax][160] = {};
    uint16_t edges[kPreviewListMax] = {};   // each race's class colour
};

class BigRacePreviewWindow : public Widget {
public:
    ~BigRacePreviewWindow() override;

    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;

    // The race list, drawn once.
    void DrawRaceList();

    uint16_t raceCode = 0xFFFF;
    uint16_t raceIndex = 0xFFFF;
    uint16_t horse = kRacehorseNone;
    int32_t listCount = 0;
    uint16_t raceList[kPreviewListMax] = {};
    int32_t commentId = 0;
    bool listDrawn = false;
    int32_t listTime = -1;
    std::unique_ptr<PreviewCommentPanel> commentPanel;
    std::unique_ptr<PreviewRaceListPanel> listPanel;
};

// Stores the featured race, horse and list in the window, chooses the comment and shows the
// window with its comment panel at the right of the screen.
void OpenBigRacePreview(BigRacePreviewWindow& window, uint16_t code, uint16_t horse, const uint16_t* list,
                        int32_t count);
// Sets and returns the window's comment from its race code, race index and horse; may fill the
// message context slots the comment names.
int32_t PickPreviewComment(BigRacePreviewWindow& window);

// The scenes of a game's opening weeks (the neighbouring ranch, the ranch manager, the two starter
// horses, the first trainer talk, a visit, the first broodmare purchase, a recommendation and the
// summer trainer talk), the ranch summary panel they show, and the rules of the starter horses.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

void WeeklyEventScene007();
void WeeklyEventScene008();
void WeeklyEventScene009();
void WeeklyEventScene010();
void WeeklyEventScene011();
void WeeklyEventScene012();
void WeeklyEventScene013();
void WeeklyEventScene014();

// A full-screen panel over the screen while a scene talks over it (the ranch summary page's).
class ScenePanel {
public:
    ScenePanel();
    ~ScenePanel();
    ScenePanel(const ScenePanel&) = delete;
    ScenePanel& operator=(const ScenePanel&) = delete;
    Panel& panel() { return panel_; }

private:
    FramedPanel panel_;
};

// The ranch's summary page: its drawn scene, its name, and the two best stallions and broodmares.
// A ranch id of no ranch draws nothing.
void DrawRanchSummary(uint32_t ranch, Panel& panel);

// The ranch person who becomes the player's manager, by the area of the player's ranch.
uint32_t OpeningManagerForArea(uint32_t area);

// The score of a trainer offered for a starter horse: 0 for a specialist or a trainer standing in
// the first min(area + 4, 7) x 10 places last year, else 0xFFFF / standing. Every call also keeps
// the lowest standing seen since ResetStarterTrainerRecord, with its trainer by stable location.
uint32_t ScoreStarterTrainer(uint32_t trainer);
void ResetStarterTrainerRecord();
// The trainers of the lowest standing seen at each stable location (0 and 50 when none).
uint32_t RecordedStarterTrainer(uint32_t location);

// Whether a racehorse may be offered as a starter horse.
uint32_t IsStarterCandidate(uint32_t horse);
// A starter's speed drawn from its raised speed (speed + 15 for a two-year-old, + 22 otherwise,
// at most 65): one RandomBelow draw.
uint32_t DrawStarterSpeed(uint32_t age, uint32_t speed);
uint32_t StarterGrowthReserve(uint32_t reserve);
uint32_t StarterGrowthType(uint32_t type);

// The broodmare list of an offer and the information pages of its rows until a window closes with
// a purchase (5) or the list is closed (-1): the last result.
int32_t BrowseOfferedBroodmares(int32_t count, uint16_t* list, uint32_t mode);
// The offer of a ranch's young broodmares (at most 5, ended by 2310) into `offer` (6 places).
uint32_t BuildBroodmareOffer(uint32_t ranch, uint16_t* offer);

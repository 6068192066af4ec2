// What the event scenes ask of the layers above them: the one hook table of events/. The breeding
// layer answers the ranch scene, the race engine the race facts, the season the fan-vote ranking, the game the partner club's crown
// names and silks and the status panel's repaint; an entry nobody installed draws or asks nothing.
#pragma once

#include <cstdint>

class Panel;
struct RaceEventFacts;

struct EventHooks {
    // The drawn scene of a detailed ranch on the panel (the ranch summary's backdrop).
    void (*drawRanchView)(Panel& panel, uint32_t ranch);
    // Asks the partner club's crown names in the open talk, after the question given: their uses,
    // way of dividing and count are stored for owner 57, the names typed are written to the two
    // 13-byte buffers (empty where none).
    void (*chooseClubCrownNames)(const char* question, char* first, char* second);
    // The silks editor for an owner (mode 0 unguided, 1 guided), until the silks are accepted.
    void (*editSilks)(uint32_t owner, int mode);
    // The main screen's date and money panel repainted after an event changed the funds.
    void (*refreshStatusPanel)();
    // The race engine: the facts of the race in progress (runners, places, popularity, class,
    // meeting type, shown flag, the attended racecourse and the watch mark).
    void (*readRaceFacts)(RaceEventFacts& facts);
    // The race weekend: the player watches today's races of a venue slot (3-5).
    void (*watchVenueDay)(uint32_t venueSlot);
    // The season: the first ten places of the fan-vote ranking of a grand-prix race (10000 where
    // the ranking is shorter).
    void (*rankFanVote)(uint16_t code, uint16_t* topTen);
};

extern EventHooks g_EventHooks;

// The silks editor for an owner, when the game has installed it.
void RunPortraitEditor(uint32_t owner, int mode);

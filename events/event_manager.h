// The event manager: the event categories, their happened bits and the visit contexts, and the
// racehorse lists of the owner groups.
#pragma once

class EventManager {
public:
    // Works out where each category's happened bits start and resets the visit contexts; once at
    // start-up.
    static void Init();
    // Fills the racehorse lists of owners 40-47; at the start of every game session.
    static void InitGroupLists();
};

// The once-a-week guard of the first owner-visit event: while set, that event does nothing. Set
// by the event itself, cleared at session start and by every weekly turn.
extern int g_OwnerVisitGuard;

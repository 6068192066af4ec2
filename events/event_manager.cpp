// The event manager's start-up and session work.
#include "events/event_manager.h"

int g_OwnerVisitGuard = 0;

void EventManager::Init() {
    // Least form: the event tables and their happened bits come with the event manager itself.
}

void EventManager::InitGroupLists() {
    // Least form: the owner groups' racehorse lists come with the event manager itself.
}

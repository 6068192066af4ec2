// The race in progress as the events read it: through the events' hook table, and kept over a
// run of conditions while a hold lives.
#include "events/race_facts.h"

#include <algorithm>

#include "events/event_hooks.h"

namespace {

struct RaceFactsMemo {
    int holds = 0;
    bool kept = false;
    RaceEventFacts facts;
};
RaceFactsMemo g_RaceFactsMemo;

}  // namespace

RaceFactsHold::RaceFactsHold() { ++g_RaceFactsMemo.holds; }
RaceFactsHold::~RaceFactsHold() {
    if (--g_RaceFactsMemo.holds == 0) g_RaceFactsMemo.kept = false;
}

RaceFactsRelease::RaceFactsRelease() : holds_(g_RaceFactsMemo.holds) {
    g_RaceFactsMemo.holds = 0;
    g_RaceFactsMemo.kept = false;
}
RaceFactsRelease::~RaceFactsRelease() {
    g_RaceFactsMemo.holds = holds_;
    g_RaceFactsMemo.kept = false;
}

RaceEventFacts ReadRaceEventFacts() {
    RaceFactsMemo& m = g_RaceFactsMemo;
    if (m.kept) return m.facts;
    RaceEventFacts f;
    if (g_EventHooks.readRaceFacts != nullptr) g_EventHooks.readRaceFacts(f);
    f.runnerCount = std::min(f.runnerCount, kRaceFactRunners);
    if (f.playerRunner >= f.runnerCount) f.playerRunner = kRaceFactRunners;
    if (m.holds > 0) {
        m.facts = f;
        m.kept = true;
    }
    return f;
}

// The game's own event tables: each category's list of conditions and actions, from the event
// files. The event manager sits below them and is handed them at start-up.
#pragma once

// Puts the game's own tables in the event manager; the program's start-up and every test binary
// from events/ up call it before anything runs an event.
void InstallEventTables();

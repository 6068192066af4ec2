// The trophy room; not built yet.
#include "honours/trophy_room.h"

void RunTrophyRoom() {
    // Least form: the trophy room is not built yet and closes at once.
}

// The record windows of the information menu; not built yet.
#include "info/record_windows.h"

void RunCourseRecords() {
    // Least form: the course records are not built yet and close at once.
}

void RunHallOfFameWindow() {
    // Least form: the hall-of-fame window is not built yet and closes at once.
}

void RunSireLineViewer() {
    // Least form: the sire-line viewer is not built yet and closes at once.
}

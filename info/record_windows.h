// The record windows of the information menu: the course records, the hall-of-fame horses and the
// sire lines.
#pragma once

// Each returns when its window is closed.
void RunCourseRecords();
void RunHallOfFameWindow();
void RunSireLineViewer();

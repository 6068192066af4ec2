// The record windows of the information menu: the course records (info/course_records.h), the
// hall-of-fame horses (info/hall_of_fame_window.h) and the sire lines (info/sire_line_chart.h).
#pragma once

// Each returns when its window is closed.
void RunCourseRecords();
void RunHallOfFameWindow();
void RunSireLineViewer();

// The base window and the wait for a click.
#include "gamekit/base_window.h"

#include "framework/app.h"
#include "framework/cursor.h"
#include "framework/wait.h"

Widget g_MainWindow;

void ShowBaseWindow() {
    if (!(g_MainWindow.flags & kWidgetShown)) g_MainWindow.Create(g_MainWindowId, 240, 0, 0, 0, 800, 600, 0);
    g_MainWindow.Show();
}

void HideBaseWindow() { g_MainWindow.Hide(); }

void WaitForClick(WindowId screen) {
    constexpr int32_t kWaitingPointer = 3;
    PushSingleCursor(kWaitingPointer);
    WaitForInputChurning(screen);
    g_CursorManager.Pop();
}

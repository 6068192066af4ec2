// The base window, the wait for a click and the hold on the main window's updates.
#include "gamekit/base_window.h"

#include "framework/app.h"
#include "framework/cursor.h"
#include "framework/display.h"
#include "framework/wait.h"

// Keeps the shared base window and a counted hold on the main screen's updates. ShowBaseWindow
// creates the window only while it is not shown. Holds and releases meet in g_MainScreenHolds, so
// they may be nested.
Widget g_MainWindow;

namespace {

int g_MainScreenHolds = 0;

}  // namespace

void ShowBaseWindow(BaseWindowImage image) {
    if (!(g_MainWindow.flags & kWidgetShown)) {
        // Comes before Create because it applies to the next image made.
        if (image == BaseWindowImage::PaintedByCaller) g_Display.LeaveNextImageUncleared();
        g_MainWindow.Create(g_MainWindowId, 240, 0, 0, 0, 800, 600, 0);
    }
    g_MainWindow.Show();
}

void HideBaseWindow() { g_MainWindow.Hide(); }

void WaitForClick(WindowId screen) {
    constexpr int32_t kWaitingPointer = 3;
    PushSingleCursor(kWaitingPointer);
    WaitForInputChurning(screen);
    g_CursorManager.Pop();
}

void HoldMainScreenUpdates() {
    // Without a main screen nothing is counted, so a later release has nothing to give back.
    if (!g_App.FindScreen(g_MainWindowId)) return;
    g_App.HoldUpdates(g_MainWindowId);
    ++g_MainScreenHolds;
}

void ReleaseMainScreenUpdates() {
    if (g_MainScreenHolds == 0) return;
    --g_MainScreenHolds;
    g_App.ReleaseUpdates(g_MainWindowId);
}

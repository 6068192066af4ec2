// The race-day pages of a watched race (overview, race card, newspaper, odds), the day header and
// the race-day backdrop.
#pragma once

#include <cstdint>

class Panel;

inline constexpr uint32_t kRaceDayPageCount = 4;
// Results of a page's modal run.
inline constexpr int32_t kPageWatch = 255;
inline constexpr int32_t kPageRunUnseen = 1;

class RaceDayPage {
public:
    explicit RaceDayPage(uint32_t pageIndex) : pageIndex_(pageIndex) {}
    virtual ~RaceDayPage() = default;

    // The page a tab chose last; the race-weekend screen reads it after the page's run.
    void SetPageIndex(uint32_t index) { pageIndex_ = index; }
    uint32_t GetPageIndex() const { return pageIndex_; }
    // Which backdrop family the page uses: 1 after the race card, 0 after the overview.
    void SetSceneFlag(int scene) { scene_ = scene; }
    int GetSceneFlag() const { return scene_; }
    void SetFirstShow(int first) { firstShow_ = first; }
    int GetFirstShow() const { return firstShow_; }

    virtual void Show();
    virtual void Hide();
    bool IsShown() const { return shown_; }
    // The page's modal run: kPageWatch to see the race, kPageRunUnseen to let it run, any other
    // value after a tab stored another page index.
    virtual int32_t Run();

private:
    uint32_t pageIndex_ = 0;
    int scene_ = 0;
    int firstShow_ = 0;
    bool shown_ = false;
};

// The page shown last.
extern RaceDayPage* g_CurrentRaceDayPage;

// The day header on the main window, before the races and after a watched race.
void RedrawRaceDayHeader();
void RedrawRaceDayHeaderAfterRace();
// The race day's backdrop on a window.
void DrawRaceDayBackdrop(Panel& panel);

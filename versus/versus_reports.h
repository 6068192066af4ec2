// The owner-versus windows over the lobby and the standings: the internet setup, the quarter-end
// standings and best horses, and the final ranking with the result upload.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/widget.h"

class PictureButton;

// The internet participant setup: nonzero when the participants were registered.
int RunInternetVersusSetup();

// The standings and the best horses share one look: a window over the versus screen with an OK
// button that lives only while the window is shown.
class VersusReportWindow : public Widget {
public:
    ~VersusReportWindow() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;

protected:
    // Creates the window at the rectangle, with the OK button at `ok` unless it is left out.
    void Open(const Rect& rect, Point ok, bool withOk);
    // What OK does before the window's modal run ends.
    virtual void OnConfirm() {}
    // The cleared window with a keyed backdrop of the title archive, ready for the rows' text.
    void PaintBackdrop(int32_t key);

private:
    void Release();
    PictureButton* ok_ = nullptr;
};

class VersusStandingsWindow : public VersusReportWindow {
public:
    void Run();
    void Paint() override;

private:
    void Talk();
};

class VersusFinalWindow : public VersusReportWindow {
public:
    // kind 0: the standings (every game); kind 1 (internet play): the points and the result upload.
    void Run(int32_t kind);
    void Paint() override;

    int32_t position = 8;   // the player's final position in internet play (8: none)
    int32_t points = 0;

protected:
    void OnConfirm() override;

private:
    void RunUpload();
    void DrawRow(int32_t p);
    void DrawPoints();

    int32_t kind_ = 0;
    int32_t rowsShown_ = 8;
};

class VersusTopHorsesWindow : public VersusReportWindow {
public:
    void Run(bool final);
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;

    // Every participant's racehorse, by total earnings, largest first.
    std::vector<uint16_t> horses;

protected:
    void OnConfirm() override;

private:
    void Talk();
    void MoveHighlight(uint32_t row);

    bool final_ = false;
    uint32_t highlighted_ = 0xFFFF;
    std::vector<uint16_t> under_;   // the pixels under the highlight
};

// The participants' racehorses (ids 0-2899, racing or not) by total earnings, largest first.
std::vector<uint16_t> ListVersusTopHorses();
// (popularity + speed) scaled by the age's and growth type's factor; 0 for a horse no participant owns.
uint32_t HorsePotential(uint32_t racehorse);
// The participant's place by the summed potential of the participants' horses, and the owner of
// the strongest stable other than his.
void RankStableStrength(uint32_t participant, int32_t& position, uint32_t& bestOtherOwner);

// The reports over a list by earnings, each judged by potential.
uint32_t TopHorsePercentile(const std::vector<uint16_t>& list);
// The strongest horse other than the top one; 10000 when none.
uint32_t BestOtherHorse(const std::vector<uint16_t>& list);
// The strongest horse preferring 1400-1800 m; 10000 when none.
uint32_t BestMiler(const std::vector<uint16_t>& list);
// The strongest horse outside the first eight by earnings; 10000 when none.
uint32_t BestHorseOutsideList(const std::vector<uint16_t>& list);
// The owner with the most horses among the first eight by earnings, and that number.
uint32_t OwnerWithMostListed(const std::vector<uint16_t>& list, uint32_t& number);

// Sends the points and the opponents' lobby entries; 1 on success.
int UploadVersusResults(int32_t points);

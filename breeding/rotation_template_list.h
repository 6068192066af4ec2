// The planner's template list on its left (ten of the thirty templates at a time, with a scroll
// bar and the highlight under the pointer) and the preview of one template along its bottom.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/labels.h"

class VScrollBar;

class RotationCandidateList : public Widget {
public:
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kLastTop = 20;   // 30 templates, 10 on a page
    static constexpr uint16_t kFirstTemplateCommand = 270;

    RotationCandidateList() = default;
    ~RotationCandidateList() override;
    RotationCandidateList(const RotationCandidateList&) = delete;
    RotationCandidateList& operator=(const RotationCandidateList&) = delete;

    // Creates the list with its row panel and scroll bar on the owner (the planner window).
    void Build(WindowId screen);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnWheel(InputEvent& event) override;

    // Returns and clears whether the highlight moved since the last call.
    int TakeHighlightChanged() { return highlighter.TakeChanged(); }
    // The template under the highlight, or -1 while no row is highlighted.
    int32_t HighlightedTemplate() const;
    // Repaints the rows when template t is on screen, keeping the highlight.
    void RefreshTemplate(uint32_t t);
    // Moves the top row to the index (kept in 0-20), keeping the highlight on its screen row.
    void ScrollTo(int32_t newTop);
    void ScrollUp();
    void ScrollDown();

    Widget* rows = nullptr;
    VScrollBar* scrollBar = nullptr;
    int32_t top = 0;
    RowHighlighter highlighter;

private:
    void DrawRows();
    void DrawRow(int32_t row);
    // Scrolls by one row: the drawn rows are copied one row along and only the new one is drawn.
    void Step(int32_t delta);
    // Hides the highlight for a change of the rows and brings it back on the same screen row.
    template <typename Change>
    void KeepingHighlight(Change change);
    void ReleaseParts();
};

class RotationTemplatePreview : public Widget {
public:
    RotationTemplatePreview() = default;
    ~RotationTemplatePreview() override;
    RotationTemplatePreview(const RotationTemplatePreview&) = delete;
    RotationTemplatePreview& operator=(const RotationTemplatePreview&) = delete;

    void Build(WindowId screen);
    void Hide() override;
    void Paint() override;
    // Draws template t's ten entries over the frame.
    void ShowTemplate(uint32_t t);

    Widget* inner = nullptr;
    int32_t shown = -1;   // the template drawn last

private:
    void ReleaseInner();
};

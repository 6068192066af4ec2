// The screens that choose an internet owner-versus game's opponents among the lobby's owners: the
// conditions dialog (a page-by-page list, a pick by conditions, or the lobby's own pick), and the
// candidate list window with its paging.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class PictureButton;
struct VersusCandidateList;

// The two screens share their buttons' lifetime and the right button, which asks to leave.
class VersusExchangeWindow : public Widget {
public:
    static constexpr uint16_t kConfirm = 48;
    static constexpr uint16_t kCancel = 49;

    ~VersusExchangeWindow() override;
    void Hide() override;
    int OnRightButton(InputEvent& event) override;

protected:
    // The buttons live from Build to Hide.
    void AddButton(PictureButton* button);
    // The leave question with its answer and its farewell: the modal run ends on yes.
    void AskCancel(uint32_t question);
    virtual uint32_t CancelQuestion() const = 0;

private:
    void Release();
    PictureButton* buttons_[9] = {};
    uint32_t count_ = 0;
};

class VersusConditionsDialog : public VersusExchangeWindow {
public:
    explicit VersusConditionsDialog(VersusCandidateList& list) : list_(list) {}
    void Build();
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    void DrawOptions();
    // 1 when the click changed a choice or a condition.
    int HitOption(Point p);
    // The lobby's own entry becomes participant 0; the candidates or participants follow. 1 on success.
    int ExchangeVersusEntries();
    // The search values q4-q6 of a pick by conditions.
    void SearchValues(uint32_t q[3]) const;

    int32_t choice = 0;
    int32_t conditionA = 0;
    int32_t conditionB = 0;
    int32_t conditionC1 = 2;
    int32_t conditionC2 = 2;

protected:
    uint32_t CancelQuestion() const override;

private:
    VersusCandidateList& list_;
};

class VersusCandidateWindow : public VersusExchangeWindow {
public:
    static constexpr uint16_t kFirstPage = 64;
    static constexpr uint16_t kLastPage = 70;

    explicit VersusCandidateWindow(VersusCandidateList& list) : list_(list) {}
    void Build();
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    // Fetches the page a page button leads to; nothing when it is the page shown.
    void PageVersusEntries(uint16_t code);

protected:
    uint32_t CancelQuestion() const override;

private:
    void DrawRows();
    void DrawPlayerRow();
    void DrawCount();
    void DrawEntry(const struct VersusParticipant& p, int32_t x, int32_t y, bool selected);

    VersusCandidateList& list_;
};

// Row i of the candidate list in the window: two columns of 15.
Rect VersusCandidateRowRect(uint32_t i);

// 1 when the exchange succeeded and the dialog was confirmed; `choice` gets the dialog's choice.
int RunVersusConditionsDialog(VersusCandidateList& list, int32_t& choice);
// 1 when the players confirmed eight participants.
int RunVersusCandidateWindow(VersusCandidateList& list);

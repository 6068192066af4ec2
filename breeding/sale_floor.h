// The sale floor of a horse sale: the full-screen picture with the date and money panel, the sliding
// command panel (the list of horses on sale and the advice of the secretary, the ranch manager and
// the trainer) and the leave button. The young-horse sales' floors, their advice and the
// consultation about one horse on sale are here too; the broodmare sale supplies its own floor.
#pragma once

#include <cstdint>

#include "gamekit/sprite_button_panel.h"
#include "info/dialogue.h"

class ScreenButton;
class DialogWindow;

constexpr uint16_t kSaleScreenId = 3840;
constexpr uint32_t kLeaveSaleCommand = 172;
constexpr uint32_t kSaleListCommand = 768;
constexpr uint32_t kSecretaryAdviceCommand = 769;
constexpr uint32_t kManagerAdviceCommand = 770;
constexpr uint32_t kTrainerAdviceCommand = 771;

// The four buttons of the floor on the right edge.
class SaleCommandPanel : public SpriteButtonPanel {
public:
    SaleCommandPanel();
    void OnNotify(InputEvent& event) override;
};

class SaleScreen : public Widget {
public:
    ~SaleScreen() override;

    void Show() override;
    // Hides the screen (its panels slide out first when nothing was picked) and deletes its panels.
    void Close(uint32_t picked);
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;
    // The commands of the floor; a horse below 2400 becomes the screen's result.
    void OnCommand(InputEvent& event);

    // The sale's own operations.
    virtual void Report() {}
    virtual void AskLeave() {}
    virtual uint32_t PickFromList() { return 2400; }
    virtual uint32_t SecretaryAdvice() { return 2400; }
    virtual uint32_t ManagerAdvice() { return 2400; }
    virtual uint32_t TrainerAdvice() { return 2400; }

    SaleCommandPanel* commands = nullptr;
    ScreenButton* leaveButton = nullptr;
    DialogWindow* status = nullptr;

private:
    void DeleteParts();
    bool sliding_ = false;
};

// The floors of the summer and the December sale.
class YoungHorseSaleFloor : public SaleScreen {
public:
    explicit YoungHorseSaleFloor(bool december) : december_(december) {}
    void OnNotify(InputEvent& event) override;
    void Report() override;
    void AskLeave() override;
    uint32_t PickFromList() override;
    uint32_t SecretaryAdvice() override;
    uint32_t ManagerAdvice() override;
    uint32_t TrainerAdvice() override;

private:
    bool december_;
};

// Runs the floor until the player picks a horse (its id) or leaves (2400).
uint32_t SummerSaleScreen();
uint32_t DecemberSaleScreen();

// ---- The floor's operations ------------------------------------------------------------------------------
// The secretary reports the player's places; the player is asked whether he leaves (true: he does).
void ReportSalePlaces(bool december);
bool AskToLeaveSale(bool december);
// The player picks a horse from the list of horses on sale (2400: none), the pick confirmed.
uint32_t PickFromSaleList(bool december);
// Whether a horse on sale passes a criterion of the advice.
using SaleCriterion = bool (*)(uint32_t horse);
// The most valuable horse on sale that the player may bid for and the criterion accepts; equal values
// are decided at random; 2400 when none.
uint32_t PickBestOnSale(SaleCriterion criterion);
// What the advice of a sale works on: the information window of its horses and its flag word, the
// message slot that names one, the best race a proposal may name (2467: none), the confirmation of
// the pick, the pick of the best horse passing a criterion, and the sale's none id.
struct SaleAdviceKind {
    InfoWindow window;
    uint32_t flags;
    void (*name)(uint32_t horse);
    uint32_t (*bestRace)(uint32_t horse);
    InfoCheckFn confirm;
    uint32_t (*pick)(SaleCriterion criterion);
    uint32_t none;
};
struct SaleAdvice {
    SaleCriterion criterion;
    uint32_t message;
};
// The adviser proposes the horse in its information window, his message its comment: the horse when
// the player takes it, else the kind's none id.
uint32_t ProposeOnSale(const SaleAdviceKind& kind, uint32_t horse, uint32_t message, uint32_t speaker, bool namesRace);
// The first criterion that finds a horse proposes it; with none the adviser says `none`.
uint32_t AdviseOnSale(const SaleAdviceKind& kind, const SaleAdvice* advice, size_t count, uint32_t none, uint32_t speaker,
                      bool namesRace);
// The ranch manager's criteria over temper part 1 (t), health part 2 (h) and his misjudgement (x):
// 0 sound and calm, 1 sound, 2 calm.
bool ManagerFinds(uint32_t which, uint32_t t, uint32_t h, bool x);

// The advice: each proposes one horse in its information window; the horse when the player takes it,
// else 2400.
uint32_t RecommendBySecretary();
uint32_t RecommendByManager();
uint32_t RecommendByTrainer();
uint32_t RecommendByDecemberTrainer();

// The consultation about one horse on sale, asked from its information window while the summer or
// the December sale runs.
void RunSingleYoungHorseSale(uint32_t horse);
void RunSingleYoungHorseSaleB(uint32_t horse);

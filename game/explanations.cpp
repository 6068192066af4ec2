// The first-use explanations: one offer per flag, made by the player's secretary.
#include "game/explanations.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "database/storage/game_state.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "platform/platform.h"

namespace {

// Offers an explanation the first time a feature is used and notes the offer twice: as a flag in
// the game state and as a bit in the player's settings. The small functions hand their flag and
// text numbers to Explain, which checks the flag, asks, shows the texts and marks the flag; the
// planner's function adds a menu loop between the same check and mark. TakeOnPlayersExplanations
// copies the bits of the settings back into the flags of the game in play.
constexpr uint32_t kOfferQuestion = 48000;
constexpr uint32_t kPlannerQuestion = 48016;
constexpr uint32_t kPlannerIntroduction = 48019;
constexpr uint32_t kFirstPlannerTopic = 48020;

// The player's own note of the offers made: four words of 32 flags in his settings.
constexpr char kShownKey[] = "explanations";
// Each name holds 32 flags, so flag 29 is bit 29 of "shown0" and flag 32 would be bit 0 of
// "shown1". Changing a name or the order makes notes already stored count for nothing or for other
// flags.
constexpr const char* kShownNames[] = {"shown0", "shown1", "shown2", "shown3"};

// The offer of explanation `flag` is made: in the game, and in the player's note.
void MarkShown(uint32_t flag) {
    SetExplanationShown(flag);
    plat::Settings* settings = plat::Get().settings;
    if (settings == nullptr || flag >= 32 * std::size(kShownNames)) return;
    // The word is read before it is written because it carries 31 other flags. For flag 17 only
    // bit 17 (131072) is added.
    uint32_t word = 0;
    settings->GetNumber(kShownKey, kShownNames[flag / 32], word);
    settings->SetNumber(kShownKey, kShownNames[flag / 32], word | 1u << (flag % 32));
}

// Offers explanation `flag`; on a yes the texts follow, each waiting for a click. The flag is set
// whatever the answer, so the offer is never made twice.
void Explain(uint32_t flag, std::initializer_list<uint32_t> texts) {
    if (IsExplanationShown(flag)) return;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    if (d.Ask(secretary, kOfferQuestion)) {
        for (uint32_t text : texts) d.Say(secretary, text);
    }
    d.Close();
    MarkShown(flag);
}

}  // namespace

void TakeOnPlayersExplanations() {
    plat::Settings* settings = plat::Get().settings;
    if (settings == nullptr) return;
    for (uint32_t w = 0; w < std::size(kShownNames); ++w) {
        uint32_t word = 0;
        // A word that was never noted is skipped. Bits are only added here, so flags the game
        // already has stay set.
        if (!settings->GetNumber(kShownKey, kShownNames[w], word)) continue;
        for (uint32_t bit = 0; bit < 32; ++bit)
            if ((word >> bit) & 1) SetExplanationShown(32 * w + bit);
    }
}

void ExplainMagazine() { Explain(0, {48001}); }
void ExplainFeature01() { Explain(1, {48002}); }
void ExplainFeature02() { Explain(2, {48003}); }
void ExplainFeature03() { Explain(3, {48004}); }
void ExplainFeature04() { Explain(4, {48005}); }
void ExplainFeature05() { Explain(5, {48006}); }
void ExplainFeature06() { Explain(6, {48007}); }
void ExplainFeature07() { Explain(7, {48008}); }
void ExplainRecords() { Explain(8, {48009}); }
void ExplainHallOfFame() { Explain(9, {48010}); }
void ExplainTrophyRoom() { Explain(10, {48011}); }
void ExplainCompletionRates() { Explain(11, {48012}); }
void ExplainChronology() { Explain(12, {48013}); }
void ExplainSireLines() { Explain(13, {48014}); }
void ExplainFeature14() { Explain(14, {48015}); }
// From here the text is 48000 plus the flag, not 48001 plus the flag, because 48016 is the
// planner's question. The planner also takes 48019 to 48023, and flag 23 is back at 48001 plus the
// flag.
void ExplainFeature17() { Explain(17, {48017}); }
void ExplainFeature18() { Explain(18, {48018}); }
void ExplainFeature23() { Explain(23, {48024}); }
void ExplainFeature24() { Explain(24, {48025}); }
void ExplainFeature25() { Explain(25, {48026}); }
void ExplainFeature26() { Explain(26, {48027}); }
void ExplainFeature27() { Explain(27, {48028}); }
void ExplainFeature28() { Explain(28, {48029}); }
void ExplainFeature29() { Explain(29, {60001, 60002, 60003, 60004}); }

void ExplainFeature15() {
    constexpr uint32_t kFlag = 15;
    if (IsExplanationShown(kFlag)) return;
    static const char* const kTopics[] = {"導入", "保存", "入替", "名前変更"};
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    // The second question is asked only after a yes to the first. A no to either skips the menu,
    // yet the flag is still marked below.
    if (d.Ask(secretary, kOfferQuestion) && d.Ask(secretary, kPlannerQuestion)) {
        d.Say(secretary, kPlannerIntroduction);
        MenuRequest menu;
        menu.count = 4;
        menu.labels = kTopics;
        for (;;) {
            const int topic = d.Menu(menu);
            if (topic < 0) break;
            // Menu rows 0 to 3 give texts 48020 to 48023, so the labels must stay in the order of
            // the texts.
            d.Say(secretary, kFirstPlannerTopic + static_cast<uint32_t>(topic));
        }
    }
    d.Close();
    MarkShown(kFlag);
}

void ExplainFeature(uint32_t feature) {
    switch (feature) {
        case 15: ExplainFeature15(); break;
        case 17: ExplainFeature17(); break;
        case 18: ExplainFeature18(); break;
        case 14: ExplainFeature14(); break;
        case 23: ExplainFeature23(); break;
        case 24: ExplainFeature24(); break;
        case 25: ExplainFeature25(); break;
        case 26: ExplainFeature26(); break;
        case 27: ExplainFeature27(); break;
        case 28: ExplainFeature28(); break;
        case 6: ExplainFeature06(); break;
        case 7: ExplainFeature07(); break;
        case 29: ExplainFeature29(); break;
        default: break;
    }
}

// The horse information screen: the commands it keeps of the racehorse window, its remark and the
// browse over horses before their stables.
#include "info/horse_info_screen.h"

#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/racehorse_panels.h"
#include "media/message_context.h"

namespace {

// Answers the commands of the horse information window. Some act in place, such as the remark and
// the view changes; the others set g_ModalResult to report that the user left, stepped to another
// horse or marked this one. The remark is a message number chosen from the horse's values and the
// ranch manager's policy, and the manager speaks it. Browsing and showing a single horse pass the
// same kind row to the shared templates.
constexpr uint32_t kAskMark = 7180, kMarkDeclined = 7181;

// The racehorse window's row with the screen's own name; the browse is the same.
const InfoKindRow kHorseInfoKind{"horse",           kRacehorseWindowId,
                                 kRacehorseNone,    ClosingResults({3, 4, 5, 10}),
                                 kHorseWindowMarking, kHorseWindowPrevious | kHorseWindowNext,
                                 InfoMarks::Callbacks, InfoAction::EveryPage};

}  // namespace

// The rules are tried in order and the first match wins, so surface matters only if reserve and
// health decided nothing, and distance only if the surface is not 2.
uint32_t ChooseHorseRemark(uint32_t id) {
    const uint32_t reserve = GetHorseGrowthReserve(id), health = GetHorseHealth2(id);
    const uint32_t manager = GetPlayerRanchManager();
    const uint32_t policy = GetRanchPersonPolicy(manager);
    // 7183, on a late developer, stays out: as stored its rule compares a growth value of 0-2
    // against 3 and never holds.
    if (reserve <= 30 && health <= 1) return 7182;
    // The policy does not decide whether a rule applies; it just picks between two messages for
    // the same finding.
    if (reserve >= 60 && health >= 2) return policy == 1 ? 7184 : 7185;
    if (GetHorseSurface(id) == 2) return 7186;
    const uint32_t distance = GetHorseDistance(id);
    if (distance >= 2400) return policy == 3 ? 7187 : 7188;
    if (distance <= 1600) return policy == 2 ? 7189 : 7190;
    // Distances from 1601 to 2399 end up here. A two-year-old needs a speed of 45 for the better
    // branch at 60, and other ages need 38.
    const uint32_t boost = GetHorseAge(id) == 2 ? 15 : 22;
    return GetHorseSpeed(id) + boost >= 60 ? 7191 : 7192;
}

void ShowHorseRemark(uint32_t id) {
    // The horse goes into the message register before the line is spoken, so the text can refer to
    // it.
    SetMsgRacehorse(static_cast<uint16_t>(id), 0);
    GetDialogue().Say(RanchManagerSpeaker(), ChooseHorseRemark(id));
}

void HorseInfoScreen::OnNotify(InputEvent& event) {
    // Commands that arrive while a panel is sliding are dropped, not queued.
    if (event.type != kEventLeftButton || IsAnyPanelSliding(*this)) return;
    switch (event.code) {
        case 0xF000u | kRacehorseWindowId: SlideInPanels(*this, 0, 0); break;
        case kRemarkCommand: ShowHorseRemark(entityId); break;
        case kCloseCommand: g_ModalResult = kInfoLeft; break;
        case kPreviousCommand: g_ModalResult = kInfoPrevious; break;
        case kNextCommand: g_ModalResult = kInfoNext; break;
        case kMarkCommand: {
            Dialogue& d = GetDialogue();
            const uint32_t secretary = CurrentSecretarySpeaker();
            SetMsgRacehorse(static_cast<uint16_t>(entityId), 0);
            d.Open(secretary);
            // A yes closes the dialogue and reports kInfoMarked; no mark is stored here. A no gets
            // a spoken reply, so the dialogue stays open until that is done, and the window
            // remains.
            if (d.Ask(secretary, kAskMark)) {
                d.Close();
                g_ModalResult = kInfoMarked;
                break;
            }
            d.Say(secretary, kMarkDeclined);
            d.Close();
            break;
        }
        case kShowBarCommand: ShowButtonBar(); break;
        case kShowCommentatorCommand: ShowCommentator(); break;
        case kPedigreeViewCommand: ShowPedigreeView(); break;
        case kRaceListViewCommand: ShowRaceListView(); break;
        default: break;   // the ring, the notes, the third button and the history view do nothing here
    }
}

int HorseInfoScreen::OnRightButton(InputEvent& event) {
    // A right click outside the window returns 0 as unhandled and does not end the browse.
    if (!HitTest(event)) return 0;
    g_ModalResult = kInfoLeft;
    return 1;
}

int32_t BrowseHorseInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                        int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                        InfoCheckFn check, InfoUnmarkFn unmark) {
    return BrowseInfoWindows<HorseInfoScreen>(kHorseInfoKind, count, index, ids, flags, ancestorMode, overlayMode,
                                              action, markMax, markCount, check, unmark);
}

int32_t ShowHorseInfo(uint32_t horse, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, InfoActionFn action) {
    return ShowInfoWindow<HorseInfoScreen>(kHorseInfoKind, horse, flags, ancestorMode, overlayMode, action);
}

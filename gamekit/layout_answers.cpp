#include "gamekit/layout_answers.h"

#include <typeinfo>

#include "framework/layout_check.h"
#include "gamekit/buttons.h"
#include "gamekit/choice_menu.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_window.h"
#include "gamekit/text_input_dialog.h"

namespace {

// A button the player can click now: shown and enabled (a bottom-row button while active).
bool IsLiveButton(HitRegion& region) {
    if (Widget* w = region.AsWidget()) {
        const auto* b = dynamic_cast<BottomRowButton*>(w);
        return b && b->active;
    }
    const auto* b = dynamic_cast<Button*>(&region);
    if (!b || !b->IsShown()) return false;
    if (const auto* p = dynamic_cast<const PictureButton*>(b)) return p->enabled != 0;
    if (const auto* t = dynamic_cast<const TextButton*>(b)) return t->enabled != 0;
    return true;
}

// The talk with its speaker, a message box or question, a choice menu and a name entry come over
// a screen for an answer and go.
bool PassesOver(const Widget& w) {
    const bool portrait = typeid(w) == typeid(Widget) && (w.HitRegion::id & 0x0FFF) == kTalkPortraitId;
    return portrait || dynamic_cast<const TalkWindow*>(&w) || dynamic_cast<const MessageBoxWindow*>(&w) ||
           dynamic_cast<const ChoiceMenuWindow*>(&w) || dynamic_cast<const TextInputDialog*>(&w);
}

}  // namespace

void InstallLayoutAnswers() { layout_check::SetToolkitAnswers(IsLiveButton, PassesOver); }

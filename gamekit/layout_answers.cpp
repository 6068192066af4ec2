#include "gamekit/layout_answers.h"

#include <cstdint>
#include <string>
#include <typeinfo>

#include "framework/file.h"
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

// Texts the game writes with half-width kana or digits beside Japanese on purpose, kept as written
// (the file choosers' filters and buttons, the abbreviated names of the regions and farm kinds,
// the payout lines, the class and weight rules): a line holding one is not reported for them. A
// '%' directive stands for any text.
const char* const kHalfWidthWritten[] = {
    "ｷｬﾝｾﾙ",
    "ｵｾｱﾆｱ",
    "ﾌｧｰﾑ",
    "ｽﾀﾘｵﾝ",
    "ｽﾀｯﾄﾞ",
    "ﾛｰｶﾙ",
    "ﾊﾝﾃﾞ",
    "ＢＭＰﾌｧｲﾙ(*.bmp)",
    "すべてのﾌｧｲﾙ(*.*)",
    "%2dﾄ %2d",
    "ﾜｲﾄﾞ %-2d - %-2d",
    "ﾄﾗｯｸｺｰｽ施設",
    "ﾎﾟｲﾝﾄ",
    "対戦用ﾌｧｲﾙ(*.VS)",
    "ＶＴＲ用ﾌｧｲﾙ(*.HXR)",
    "ﾗｲﾊﾞﾙﾌﾟﾚｲﾔｰ馬主ファイルの選択",
    "ﾗｲﾊﾞﾙﾌﾟﾚｲﾔｰ馬主用ﾌｧｲﾙ(*.KZN)",
    "ＫＺＮﾌｧｲﾙ(*.KZN)",
    "0万円",
    "500万下",
    "1000万下",
    "1600万下",
    "10下",
    "16下",
    "1/2馬身",
    "3/4馬身",
    "１馬身1/4",
    "１馬身1/2",
    "１馬身3/4",
    "２馬身1/2",
    "３馬身1/2",
    "G1１着馬は2kg増、G2１着馬は1kg増",
    "G1１着馬は3kg増、G2１着馬は2kg増、G3１着馬は1kg増",
    "800万毎に1kg増",
    "1200万毎に1kg増",
    "1600万毎に1kg増",
    "４歳1100万,５歳1400万,６歳1700万毎に1kg増",
    "４歳1900万,５歳2100万,６歳2300万毎に1kg増",
    "４歳1100万、５歳2200万、６歳3300万超過馬1kg増、",
    "さらに1400万毎に1kg増",
    "４歳3000万、５歳4000万、６歳5000万超過馬1kg増、",
    "さらに3000万毎に1kg増",
    "さらに5000万毎に1kg増",
    "３歳1900万、４歳2100万、５歳以上2300万毎に1kg増",
    "３歳1100万、４歳2200万、５歳以上3300万超過馬1kg増、",
    "３歳3000万、４歳4000万、５歳以上5000万超過馬1kg増、",
    "３歳1100万,４歳1400万,５歳1700万毎に1kg増",
    "４歳1100万,５歳以上2200万超過馬はさらに４歳1100万，",
    "５歳以上2200万毎に1㎏増",
    "単勝　%s　%5d0円",
    "%s　%5d0円",
    "枠連　%w－%w　%5d0円",
    "馬連　%s－%s　%5d0円",
    "ワイド%s－%s　%5d0円",
    "%s－%s　%5d0円",
    " 500下",
    "1000下",
};

// The talk with its speaker, a message box or question, a choice menu and a name entry come over
// a screen for an answer and go.
bool PassesOver(const Widget& w) {
    const bool portrait = typeid(w) == typeid(Widget) && (w.HitRegion::id & 0x0FFF) == kTalkPortraitId;
    return portrait || dynamic_cast<const TalkWindow*>(&w) || dynamic_cast<const MessageBoxWindow*>(&w) ||
           dynamic_cast<const ChoiceMenuWindow*>(&w) || dynamic_cast<const TextInputDialog*>(&w);
}

}  // namespace

void InstallLayoutAnswers() {
    layout_check::SetToolkitAnswers(IsLiveButton, PassesOver);
    layout_check::AddKnownExceptions({}, kHalfWidthWritten);
}

void InstallPictureTextAreas() {
    // The sample data set's table is about 120 KB; a file far past that is not the table.
    constexpr uint32_t kMostBytes = 16u << 20;
    if (!layout_check::ChecksWhenIdle()) return;
    File file;
    if (!file.Open(layout_check::kPictureTextAreasFile, File::kReadOnly)) return;
    const uint32_t size = file.GetSize();
    if (size == 0 || size > kMostBytes) return;
    std::string text(size, '\0');
    if (file.Read(text.data(), size) != size) return;
    layout_check::UsePictureTextAreas(layout_check::ParsePictureTextAreas(text));
}

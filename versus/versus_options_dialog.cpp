// The owner-versus options dialog.
#include "versus/versus_options_dialog.h"

#include "database/storage/game_state.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "versus/choice_mark.h"

namespace {

// Collects the settings of an owner-versus game in a modal window. Build sets the starting choices
// and buttons, the modal loop then sends clicks to OnNotify, and HitOption changes the dialog's
// own fields, from which DrawOptions repaints everything. Confirming copies the fields into
// g_VersusRanking through WriteSettings, so cancelling leaves the ranking settings as they were.
// The sound choice stands apart: it takes effect on the click itself.
constexpr uint16_t kOptionsWindowId = 3840;
constexpr uint16_t kGreyInk = 24277;
constexpr uint32_t kMessageAskExplain = 60060;
constexpr uint32_t kMessageLocalExplain = 60062;
constexpr uint32_t kMessageInternetExplain = 60068;
constexpr uint32_t kMessageOptionsConfirm = 60066;
constexpr uint32_t kMessageOptionsCancel = 60067;

// The position in each table is the value stored: a click on kKeyMarks[2] sets key to 2, so
// reordering the points changes what a setting means.
constexpr Point kKeyMarks[3] = {{136, 40}, {256, 40}, {376, 40}};
constexpr Point kLengthMarks[6] = {{136, 68}, {256, 68}, {376, 68}, {136, 92}, {256, 92}, {376, 92}};
constexpr int32_t kOnX = 136, kOffX = 320;
constexpr int32_t kCheckpointY = 120, kWaitY = 148, kDisplayY = 176, kSoundY = 312;
constexpr Point kWatchMarks[8] = {{136, 200}, {320, 200}, {136, 220}, {320, 220},
                                  {136, 240}, {320, 240}, {136, 260}, {320, 260}};
constexpr Point kFilterMarks[3] = {{136, 284}, {256, 284}, {376, 284}};

uint32_t OptionsSpeaker() { return SpecialSpeaker(0); }
// The click on the mark of the state an on/off option is not in, or on its word, turns it over.
bool ToggleOnOff(Point p, int32_t y, int32_t& value) {
    // Only the opposite mark is tested. With value 1 that is x 320, with value 0 it is x 136, so a
    // click on the state already chosen returns false and gives no sound or repaint.
    const Point other{value ? kOffX : kOnX, y};
    if (!HitsChoice(p, other, kChoiceWordsWide)) return false;
    value = value ? 0 : 1;
    return true;
}

}  // namespace

VersusOptionsDialog::~VersusOptionsDialog() { Release(); }

bool VersusOptionsDialog::Internet() const { return g_VersusRanking.kind == 0; }

void VersusOptionsDialog::Build() {
    // Internet play starts from fixed values, and HitOption refuses changes to key and length
    // there. Local play keeps the initialisers in the class, such as length 5 and the race display
    // off.
    if (Internet()) {
        key = 0;
        length = 1;
        raceDisplay = 1;
        for (int32_t& w : watched) w = 0;
        watched[0] = 1;
        displayFilter = 0;
    }
    Create(g_MainWindowId, kOptionsWindowId, 0xA080, 144, 112, 512, 376, 250);
    ok_ = new PictureButton(kConfirm, Rect{376, 336, 56, 24}, 1068, 1072, 0xFFFF);
    cancel_ = new PictureButton(kCancel, Rect{440, 336, 56, 24}, 1069, 1073, 0xFFFF);
    AddChild(ok_);
    AddChild(cancel_);
}

void VersusOptionsDialog::Explain() {
    Dialogue& d = GetDialogue();
    ScopedTalk talk(d, OptionsSpeaker());
    if (!d.Ask(OptionsSpeaker(), kMessageAskExplain)) return;
    // The first message depends on the play kind; the three that follow are shared by both.
    d.Say(OptionsSpeaker(), Internet() ? kMessageInternetExplain : kMessageLocalExplain);
    for (uint32_t m = 60063; m <= 60065; ++m) d.Say(OptionsSpeaker(), m);
}

void VersusOptionsDialog::Release() {
    // Walks the addresses of the members, so that setting *b to null clears the member itself.
    // Hide and the destructor both come here, and the second call then finds nothing to delete.
    for (PictureButton** b : {&ok_, &cancel_}) {
        if (*b == nullptr) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void VersusOptionsDialog::Hide() {
    Widget::Hide();
    Release();
}

void VersusOptionsDialog::Paint() { DrawOptions(); }

void VersusOptionsDialog::DrawOptions() {
    ScopedUpdateHold hold;
    auto mark = [this](Point at) { DrawChoiceMark(*this, at); };
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], 4, 0, 0, 0, *this);
    mark(kKeyMarks[key]);
    mark(kLengthMarks[length]);
    mark(Point{checkpoints ? kOnX : kOffX, kCheckpointY});
    mark(Point{waitForClick ? kOnX : kOffX, kWaitY});
    mark(Point{raceDisplay ? kOnX : kOffX, kDisplayY});
    DrawPicture(g_PackPictureCache, raceDisplay ? 5777 : 5776, 132, 196, 4, *this, 1);
    // With the race display off the participants' names go grey and their marks are not drawn,
    // though the watched values stay as they are.
    SetTextColor(4, raceDisplay ? kTextInk : kGreyInk, 0);
    const int32_t count = g_VersusRanking.count;
    // Stops at 8 whatever the count says, because watched and kWatchMarks hold eight entries.
    for (int32_t i = 0; i < count && i < 8; ++i) {
        if (raceDisplay && watched[i]) mark(kWatchMarks[i]);
        DrawTextAt(kWatchMarks[i].x + 24, kWatchMarks[i].y, GetVersusParticipantName(static_cast<uint32_t>(i)));
    }
    if (raceDisplay) mark(kFilterMarks[displayFilter]);
    mark(Point{sound ? kOnX : kOffX, kSoundY});
}

// Stops at the first choice that changes, so one click alters one setting. The comma returns
// assign the value and then give 1; the choice already in force is passed over and ends in 0.
int VersusOptionsDialog::HitOption(Point p) {
    if (!Internet()) {
        for (int32_t k = 0; k < 3; ++k)
            if (k != key && HitsChoice(p, kKeyMarks[k], kChoiceWordsNarrow)) return key = k, 1;
        for (int32_t l = 0; l < 6; ++l)
            if (l != length && HitsChoice(p, kLengthMarks[l], kChoiceWordsNarrow)) return length = l, 1;
    }
    if (ToggleOnOff(p, kCheckpointY, checkpoints) || ToggleOnOff(p, kWaitY, waitForClick)) return 1;
    if (ToggleOnOff(p, kDisplayY, raceDisplay)) {
        // Turning the display on starts from every participant watched.
        if (raceDisplay)
            for (int32_t& w : watched) w = 1;
        return 1;
    }
    if (raceDisplay) {
        // Participants switch independently, so all may be off; IsVersusRaceShown then finds
        // nobody watched and shows no race.
        for (int32_t i = 0; i < g_VersusRanking.count && i < 8; ++i)
            if (HitsChoice(p, kWatchMarks[i], kChoiceWordsWide)) return watched[i] = watched[i] ? 0 : 1, 1;
        for (int32_t f = 0; f < 3; ++f)
            if (f != displayFilter && HitsChoice(p, kFilterMarks[f], kChoiceWordsNarrow)) return displayFilter = f, 1;
    }
    if (ToggleOnOff(p, kSoundY, sound)) {
        SetSoundOn(static_cast<uint32_t>(sound));
        return 1;
    }
    return 0;
}

// Called only on confirmation. All eight entries are written, including those past the participant
// count; sound is left out because HitOption has already applied it.
void VersusOptionsDialog::WriteSettings() const {
    VersusRanking& r = g_VersusRanking;
    r.key = key;
    r.length = length;
    r.checkpoints = checkpoints;
    r.waitForClick = waitForClick;
    r.raceDisplay = raceDisplay;
    r.displayFilter = displayFilter;
    for (uint32_t i = 0; i < 8; ++i) r.entries[i].watched = watched[i];
}

void VersusOptionsDialog::AskCancel() {
    if (GetDialogue().Ask(OptionsSpeaker(), kMessageOptionsCancel)) g_ModalEndFlag = 1;
}

void VersusOptionsDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kConfirm) {
        if (!GetDialogue().Ask(OptionsSpeaker(), kMessageOptionsConfirm)) return;
        WriteSettings();
        g_ModalResult = 0;
        return;
    }
    if (event.code == kCancel) {
        AskCancel();
        return;
    }
    if (!HitOption(event.pos)) return;
    PlaySoundEffect(kClickSound, 0);
    Redraw();
    // A watched mark flips on each click it gets, so a button still held could turn it straight
    // back.
    WaitForRelease(g_MainWindowId);
}

int VersusOptionsDialog::OnRightButton(InputEvent& event) {
    WaitForRelease(g_MainWindowId);
    AskCancel();
    event.code = 0xFFFF;
    return 1;
}

int RunVersusOptionsDialog() {
    VersusOptionsDialog dialog;
    {
        ScopedUpdateHold hold;
        dialog.Build();
        dialog.Show();
    }
    // The update hold ended with the block above, so the window can appear before the questions
    // start.
    dialog.Explain();
    const int32_t result = RunModal(g_MainWindowId);
    dialog.Hide();
    // Only -1 means cancelled; on confirmation OnNotify has already written the settings.
    return result != -1 ? 1 : 0;
}

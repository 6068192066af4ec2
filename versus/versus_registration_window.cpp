// The participant registration window of the owner-versus setup.
#include "versus/versus_registration_window.h"

#include "database/entities/owner.h"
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
#include "versus/owner_record.h"
#include "versus/versus_common.h"
#include "versus/versus_roster.h"

namespace {

// Gathers the participants of an owner-versus game in a modal window. The list itself lives in
// g_VersusState: adding and deleting change it there, and Paint draws the rows from it again.
// Local play can add owners from files or from the game and delete rows, while Internet play can
// only look, confirm or cancel. Confirm loads the versus data and then ends the modal loop with
// result 0.
constexpr uint16_t kRegistrationWindowId = 3840;
constexpr uint32_t kMessageLocalIntro = 60030;
constexpr uint32_t kMessageFull = 60034;
constexpr uint32_t kMessageRegistrationConfirm = 60035;
constexpr uint32_t kMessageTooFew = 60036;
constexpr uint32_t kMessageRegistrationCancel = 60037;
constexpr uint32_t kMessageInternetIntro = 60058;
constexpr uint32_t kMessageInternetConfirm = 60059;
constexpr int32_t kDeletePicture = 1064;
// Indexed by GetOwnerType, so the order of the texts must follow the values it returns.
const char* const kOwnerTypes[5] = {"自家生産", "庭先取引", "国内セール", "海外セール", "平均的"};

uint32_t RegistrationSpeaker() { return SpecialSpeaker(0); }
// Row 3 has its text at y 140. The delete picture is drawn 4 higher, at 136, which is where
// DeleteRowAt starts that row's area.
int32_t RowY(int32_t r) { return 68 + 24 * r; }

struct ButtonLook {
    uint16_t code;
    Rect rect;
    int32_t normal, pressed;
    bool localOnly;
};
// A button's position here is also its index in buttons_, and Build leaves the localOnly ones out
// of Internet play.
const ButtonLook kButtons[4] = {
    {VersusRegistrationWindow::kFromFiles, {204, 292, 96, 24}, 5878, 5889, true},
    {VersusRegistrationWindow::kFromGame, {308, 292, 96, 24}, 5879, 5890, true},
    {VersusRegistrationWindow::kConfirm, {416, 292, 56, 24}, 1068, 1072, false},
    {VersusRegistrationWindow::kCancel, {480, 292, 56, 24}, 1069, 1073, false},
};

// The owner list's rows: a taken owner stands out from the dark rows in the versus lists' light ink.
constexpr uint16_t kOwnerRowInk = 0x0421;
uint16_t OwnerRowColour(uint16_t mark, uint32_t) { return mark ? kVersusStandOutInk : kOwnerRowInk; }

}  // namespace

VersusRegistrationWindow::~VersusRegistrationWindow() { Release(); }

// Runs again each time the window returns from the owner list. Release must come before a second
// call, or the old button pointers would be overwritten and their buttons lost.
void VersusRegistrationWindow::Build() {
    Create(g_MainWindowId, kRegistrationWindowId, 0xA080, 124, 116, 552, 368, 250);
    for (uint32_t i = 0; i < 4; ++i) {
        if (kButtons[i].localOnly && !local_) continue;
        buttons_[i] = new PictureButton(kButtons[i].code, kButtons[i].rect, kButtons[i].normal, kButtons[i].pressed, 0xFFFF);
        AddChild(buttons_[i]);
    }
}

void VersusRegistrationWindow::Release() {
    for (PictureButton*& b : buttons_) {
        // Buttons that Build left out for Internet play are still null here.
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
}

void VersusRegistrationWindow::Hide() {
    Widget::Hide();
    Release();
}

void VersusRegistrationWindow::Paint() {
    OwnerVersusState* state = g_VersusState;
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], 1, 0, 0, 0, *this);
    if (!local_) DrawPicture(g_PackPictureCache, 5786, 196, 288, 4, *this, 1);
    // Without a state only the background is drawn.
    if (state == nullptr) return;
    // Comes before the rows, so that owners added or deleted since the last paint are taken in
    // before names are drawn.
    state->BuildRankingNames();
    SetTextColor(4, kTextInk, 0);
    const uint32_t count = state->CountUsed();
    for (uint32_t r = 0; r < count; ++r) {
        // Row r is slot r, which relies on the used slots standing together at the front; deleting
        // a row relies on it too.
        const VersusParticipant& p = state->slots[r];
        const int32_t y = RowY(static_cast<int32_t>(r));
        DrawTextAt(20, y, GetVersusParticipantName(r));
        // A negative year means there is no record date. Otherwise year and month are stored from
        // 0, so year 0 and month 3 are printed as year 1, month 4.
        if (p.GetRecordYear() < 0)
            DrawTextAt(172, y, "---年--月");
        else
            PrintAt(172, y, "%3d年%2d月", p.GetRecordYear() + 1, p.GetRecordMonth() + 1);
        DrawTextAt(252, y, kOwnerTypes[p.GetOwnerType()]);
        PrintAt(340, y, "%4d", p.GetGradedWins());
        PrintAt(380, y, "%5d", static_cast<uint32_t>(p.GetParamCheck()));
        if (p.GetScore() == -1)
            DrawTextAt(429, y, "-----");
        else
            PrintAt(429, y, "%5d", p.GetScore());
        if (local_) DrawPicture(g_PackPictureCache, kDeletePicture, 476, y - 4, 4, *this, 1);
    }
    static const int32_t kStakeX[3] = {324, 404, 484};
    // Must run before the loop below prints the points. Local play has no stakes and shows dashes.
    if (!local_) state->ComputeStakePoints();
    for (uint32_t k = 0; k < 3; ++k) {
        if (local_)
            DrawTextAt(kStakeX[k], 266, "---");
        else
            PrintAt(kStakeX[k], 266, "%3d", state->stakePoints[k]);
    }
}

// Areas are 24 high and touch without overlapping: row 2 covers y from 112 to 136. The answer is
// -1 outside them and throughout Internet play, so nothing can be deleted there.
int32_t VersusRegistrationWindow::DeleteRowAt(Point p) const {
    if (!local_ || g_VersusState == nullptr) return -1;
    const int32_t count = static_cast<int32_t>(g_VersusState->CountUsed());
    for (int32_t r = 0; r < count; ++r)
        if (PointInRect(p, Rect{476, 64 + 24 * r, 60, 24})) return r;
    return -1;
}

void VersusRegistrationWindow::AddFromFiles() {
    if (g_VersusState->IsFull()) {
        GetDialogue().Say(RegistrationSpeaker(), kMessageFull);
        return;
    }
    // The free places are passed as the limit, and the window is redrawn only when the import
    // reports something added.
    if (ImportOwnerFiles(g_VersusState->FreeCount(), AddOwnerFileToVersusState)) Redraw();
}

void VersusRegistrationWindow::AddFromGame() {
    OwnerVersusState* state = g_VersusState;
    if (state->IsFull()) {
        GetDialogue().Say(RegistrationSpeaker(), kMessageFull);
        return;
    }
    // One place more than there are detailed owners, for the end mark kOwnerCount written after
    // the last id.
    uint16_t ids[kOwnerDetailedCount + 1];
    int32_t n = 0;
    for (uint32_t o = 0; o < kOwnerDetailedCount; ++o) {
        // Leaves out the player's and partner's own owners, those already registered and empty
        // slots, so the list offers no owner twice.
        if (IsPlayerOwner(o) || IsPartnerOwner(o) || IsRegisteredOwnerId(o) || IsOwnerSlotEmpty(o)) continue;
        if (GetOwnerAffiliation(o) <= 1) ids[n++] = static_cast<uint16_t>(o);
    }
    ids[n] = static_cast<uint16_t>(kOwnerCount);
    if (n == 0) return;
    PickRequest pick(ListKind::Owner, PickMode::Select, ids);
    const int32_t free = static_cast<int32_t>(state->FreeCount());
    // No more owners can be marked than there are free places: with 5 listed and 3 free the limit
    // is 3.
    pick.options.maxMarks = n < free ? n : free;
    pick.rowColour = OwnerRowColour;
    Dialogue& d = GetDialogue();
    // The owner windows of the list leave gaps between their panels, where this window would show
    // through: it steps aside while the list is open.
    Hide();
    const int32_t picked = d.Pick(pick);
    {
        ScopedUpdateHold hold;
        // Hide has deleted the buttons, so the window is built anew. This happens before the
        // cancel test below, so it comes back whether or not anyone was picked.
        Build();
        Show();
    }
    if (picked < 0) return;
    // The list may have sorted the ids; the marks belong to the positions after the sort.
    const int32_t listed = CountListIds(ListKind::Owner, ids);
    for (int32_t i = 0; i < listed; ++i)
        if (d.IsMarked(i)) state->AddLocalOwner(ids[i]);
    Redraw();
}

void VersusRegistrationWindow::Confirm() {
    Dialogue& d = GetDialogue();
    // Internet play takes the list as it stands, with a message but no question. Local play needs
    // at least two participants and a yes.
    if (!local_) {
        d.Say(RegistrationSpeaker(), kMessageInternetConfirm);
        LoadOwnerVersusData(0);
        g_ModalResult = 0;
        return;
    }
    if (g_VersusState->CountUsed() < 2) {
        d.Say(RegistrationSpeaker(), kMessageTooFew);
        return;
    }
    if (!d.Ask(RegistrationSpeaker(), kMessageRegistrationConfirm)) return;
    // Loaded before the result is set, so the data is ready once RunVersusRegistration returns 1.
    LoadOwnerVersusData(1);
    g_ModalResult = 0;
}

void VersusRegistrationWindow::AskCancel() {
    // Internet play leaves at once; only local play asks first, as its list was put together by
    // hand.
    if (local_ && !GetDialogue().Ask(RegistrationSpeaker(), kMessageRegistrationCancel)) return;
    g_ModalEndFlag = 1;
}

void VersusRegistrationWindow::OnNotify(InputEvent& event) {
    // The null test here covers AddFromFiles, AddFromGame and Confirm, which use g_VersusState
    // without testing it themselves.
    if (event.type != kEventLeftButton || g_VersusState == nullptr) return;
    switch (event.code) {
        case kFromFiles: AddFromFiles(); return;
        case kFromGame: AddFromGame(); return;
        case kConfirm: Confirm(); return;
        case kCancel: AskCancel(); return;
        default: break;
    }
    const int32_t row = DeleteRowAt(event.pos);
    if (row < 0) return;
    // Rows below a deleted one move up, so a button still held could hit the next participant.
    WaitForRelease(g_MainWindowId);
    g_VersusState->Remove(static_cast<uint32_t>(row));
    Redraw();
}

int VersusRegistrationWindow::OnRightButton(InputEvent& event) {
    WaitForRelease(g_MainWindowId);
    AskCancel();
    event.code = 0xFFFF;
    return 1;
}

int RunVersusRegistration(int32_t mode) {
    VersusRegistrationWindow window(mode);
    {
        ScopedUpdateHold hold;
        window.Build();
        window.Show();
    }
    GetDialogue().Say(SpecialSpeaker(0), mode == 1 ? kMessageLocalIntro : kMessageInternetIntro);
    const int32_t result = RunModal(g_MainWindowId);
    // Deletes the buttons as well, so the destructor's own Release finds nothing left to do.
    window.Hide();
    return result != -1 ? 1 : 0;
}

// The opponents of an internet owner-versus game from the lobby: the conditions dialog, the
// exchange with the lobby, the candidate list window and its paging, and the setup loop over them.
#include "versus/versus_exchange.h"

#include <new>

#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/memory.h"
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
#include "versus/lobby_busy_box.h"
#include "versus/lobby_commands.h"
#include "versus/versus_common.h"
#include "versus/versus_registration_window.h"
#include "versus/versus_reports.h"
#include "versus/versus_roster.h"

namespace {

// Gathers the eight participants of an internet owner-versus game. The setup loop runs the
// conditions dialog, which asks the lobby for the player's own entry and then for either a page of
// candidates or seven ready opponents. A page goes into the candidate list, and the candidate
// window moves picks from it into g_VersusState; ready opponents go straight into g_VersusState
// and skip that window. The own entry has to be added first, because the drawing code takes
// participant 0 as the player. Both windows run modally and report success by setting
// g_ModalResult to 0.
constexpr uint16_t kExchangeWindowId = 3840;
constexpr uint16_t kOwnInk = 0x6800;   // the player's own entry, red on the light field
constexpr uint32_t kPageSize = 30;
// Seven picked opponents and the player's own entry make up the eight participants.
constexpr uint32_t kPickSize = 7;

constexpr uint32_t kMessageConditionsIntro = 60038;
// The choice runs from 0 to 2, so this takes up 60039 to 60041 and the next message can start at
// 60042.
constexpr uint32_t kMessageConfirmChoice = 60039;   // + the choice
constexpr uint32_t kMessageConfirmExchange = 60042;
constexpr uint32_t kMessageConditionsCancel = 60043;
constexpr uint32_t kMessageConditionsLeft = 60044;   // the question's farewell: question + 1
constexpr uint32_t kMessageConnecting = 60045;
constexpr uint32_t kMessageEntryBarred = 60046;
constexpr uint32_t kMessageNotRegistered = 60047;
constexpr uint32_t kMessageCandidatesIntro = 60050;
constexpr uint32_t kMessageCandidatesConfirm = 60052;
constexpr uint32_t kMessageNeedEight = 60053;
constexpr uint32_t kMessageCandidatesCancel = 60054;
constexpr uint32_t kMessageCandidatesLeft = 60055;   // the question's farewell: question + 1
// AskCancel is given only the question and finds the farewell by adding 1, so each pair must stay
// adjacent.
static_assert(kMessageConditionsLeft == kMessageConditionsCancel + 1 && kMessageCandidatesLeft == kMessageCandidatesCancel + 1);
constexpr uint32_t kMessageNoMatch = 60056;
constexpr uint32_t kMessageLobbyFailed = 60057;
constexpr uint32_t kMessageNoRoom = 60032;

// The marks are used both for drawing and for hit tests, so moving one moves its click area too.
// The index in a table is the value stored in the dialog's matching field.
constexpr Point kChoiceMarks[3] = {{136, 40}, {328, 40}, {136, 64}};
constexpr Point kAMarks[2] = {{136, 92}, {328, 92}};
constexpr Point kBMarks[2] = {{136, 120}, {328, 120}};
constexpr Point kC1Marks[5] = {{136, 148}, {256, 148}, {376, 148}, {136, 172}, {256, 172}};
constexpr Point kC2Marks[5] = {{136, 200}, {256, 200}, {376, 200}, {136, 224}, {256, 224}};

uint32_t GuideSpeaker() { return SpecialSpeaker(0); }

// The connecting talk ends before the lobby's error box comes up: the box is the answer to it.
void TellLobbyFailure(Dialogue& d, int rc) {
    d.Close();
    ShowLobbyError(rc);
    d.Say(GuideSpeaker(), kMessageLobbyFailed);
}

// The click on a mark other than the chosen one, or on its words, chooses it.
bool HitMarks(Point p, const Point* marks, int32_t count, int32_t& value, int32_t wordRoom) {
    // The value already chosen is passed over, so clicking it again counts as no hit and causes
    // neither a sound nor a redraw. On a hit the index is stored before true is returned.
    for (int32_t i = 0; i < count; ++i)
        if (i != value && HitsChoice(p, marks[i], wordRoom)) return value = i, true;
    return false;
}

// What differs between the candidate window's buttons; their top edge and size are the same and
// are given in Build.
struct ButtonLook {
    uint16_t code;
    int32_t x, normal, pressed;
};

// The lobby's own entry text: the record's date as the list shows it.
void DrawDate(Widget& w, int32_t x, int32_t y, const VersusParticipant& p) {
    // A negative year marks an entry without a record date. Otherwise year and month are stored
    // from 0 and shown from 1, so year 2 and month 0 print as 3 and 1.
    if (p.GetRecordYear() < 0)
        w.DrawTextAt(x, y, "---年--月");
    else
        w.PrintAt(x, y, "%3d年%2d月", p.GetRecordYear() + 1, p.GetRecordMonth() + 1);
}

// A fetch's reply into a receiving buffer of a page.
struct FetchedPage {
    LobbyEntry entries[kPageSize];
    uint32_t numbers[kPageSize] = {};
    uint32_t count = 0, number1 = 0, number2 = 0;

    // The count comes from the lobby, so it is capped by what was asked for: a count of 40 for a
    // page of 30 gives 30. This keeps the loops inside the arrays as long as no caller asks for
    // more than kPageSize.
    uint32_t Received(uint32_t asked) const { return count < asked ? count : asked; }
};

}  // namespace

// ---- The shared window -----------------------------------------------------------------------------------

VersusExchangeWindow::~VersusExchangeWindow() { Release(); }

// Takes ownership of the button. When the nine places are taken the button is deleted at once, so
// the caller must not use the pointer afterwards. The candidate window fills all nine: confirm,
// cancel and seven page buttons.
void VersusExchangeWindow::AddButton(PictureButton* button) {
    if (count_ >= 9) {
        delete button;
        return;
    }
    buttons_[count_++] = button;
    AddChild(button);
}

// Each button is detached from the window before it is deleted, so the window keeps no child that
// is gone. Resetting the count makes a second call do nothing, which matters because both Hide and
// the destructor come here.
void VersusExchangeWindow::Release() {
    for (uint32_t i = 0; i < count_; ++i) {
        RemoveChild(buttons_[i]);
        delete buttons_[i];
        buttons_[i] = nullptr;
    }
    count_ = 0;
}

void VersusExchangeWindow::Hide() {
    Widget::Hide();
    Release();
}

// On no, the window simply stays open. On yes, the farewell is spoken first and then the modal run
// is told to end; g_ModalResult is left alone, since 0 there would mean a confirmed window.
void VersusExchangeWindow::AskCancel(uint32_t question) {
    Dialogue& d = GetDialogue();
    if (!d.Ask(GuideSpeaker(), question)) return;
    d.Say(GuideSpeaker(), question + 1);
    g_ModalEndFlag = 1;
}

int VersusExchangeWindow::OnRightButton(InputEvent& event) {
    // The button must be up again before the question appears, so that the same press is not still
    // held down while it is asked.
    WaitForRelease(g_MainWindowId);
    AskCancel(CancelQuestion());
    event.code = 0xFFFF;
    return 1;
}

// ---- The conditions dialog -------------------------------------------------------------------------------

void VersusConditionsDialog::Build() {
    // Both five-way conditions start at index 2, the third mark of their rows.
    choice = 0;
    conditionA = 0;
    conditionB = 0;
    conditionC1 = 2;
    conditionC2 = 2;
    Create(g_MainWindowId, kExchangeWindowId, 0xA080, 140, 156, 520, 288, 250);
    AddButton(new PictureButton(kConfirm, Rect{384, 248, 56, 24}, 1068, 1072, 0xFFFF));
    AddButton(new PictureButton(kCancel, Rect{448, 248, 56, 24}, 1069, 1073, 0xFFFF));
}

uint32_t VersusConditionsDialog::CancelQuestion() const { return kMessageConditionsCancel; }

void VersusConditionsDialog::Paint() { DrawOptions(); }

void VersusConditionsDialog::DrawOptions() {
    // The panel is cleared and then painted in layers, background, option pictures and marks, so
    // the hold covers the whole sequence. The marks come last because they lie over the pictures.
    ScopedUpdateHold hold;
    auto picture = [this](int32_t id, int32_t x, int32_t y) { DrawPicture(g_PackPictureCache, id, x, y, 4, *this, 1); };
    auto mark = [this](Point at) { DrawChoiceMark(*this, at); };
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], 2, 0, 0, 0, *this);
    // The conditions are lit only for a pick by conditions, and of the two last rows only the
    // one that condition B points at.
    const bool byConditions = choice == 1;
    picture(byConditions ? 5788 : 5787, 132, 88);
    picture(byConditions ? 5790 : 5789, 132, 116);
    picture(byConditions && conditionB == 0 ? 5774 : 5772, 132, 144);
    picture(byConditions && conditionB == 1 ? 5775 : 5773, 132, 196);
    mark(kChoiceMarks[choice]);
    // Without a pick by conditions the condition rows keep their values but show no marks,
    // matching HitOption, which ignores clicks on them.
    if (!byConditions) return;
    mark(kAMarks[conditionA]);
    mark(kBMarks[conditionB]);
    // C1 and C2 are kept separately, so switching condition B back and forth brings back the
    // earlier mark of each row.
    mark(conditionB == 1 ? kC2Marks[conditionC2] : kC1Marks[conditionC1]);
}

int VersusConditionsDialog::HitOption(Point p) {
    // The choice marks are tested first because they are open to clicks whatever is chosen; the
    // condition rows answer only while choice is 1.
    if (HitMarks(p, kChoiceMarks, 3, choice, kChoiceWordsWide)) return 1;
    if (choice != 1) return 0;
    if (HitMarks(p, kAMarks, 2, conditionA, kChoiceWordsWide) || HitMarks(p, kBMarks, 2, conditionB, kChoiceWordsWide))
        return 1;
    // Only the row that condition B points at can be clicked. Its marks stand 120 apart instead of
    // 192, hence the narrower room for the words.
    if (conditionB == 1) return HitMarks(p, kC2Marks, 5, conditionC2, kChoiceWordsNarrow) ? 1 : 0;
    return HitMarks(p, kC1Marks, 5, conditionC1, kChoiceWordsNarrow) ? 1 : 0;
}

// Used for choices 1 and 2. The lobby's own pick sends 3, 0, 0. A pick by conditions sends
// condition A counted from 1, then B, then the C value of the active row: A = 1, B = 1, C2 = 3
// gives 2, 1, 3.
void VersusConditionsDialog::SearchValues(uint32_t q[3]) const {
    if (choice == 2) {
        q[0] = 3;
        q[1] = q[2] = 0;
        return;
    }
    q[0] = conditionA == 0 ? 1 : 2;
    q[1] = static_cast<uint32_t>(conditionB);
    q[2] = static_cast<uint32_t>(conditionB == 1 ? conditionC2 : conditionC1);
}

int VersusConditionsDialog::ExchangeVersusEntries() {
    OwnerVersusState* state = g_VersusState;
    if (state == nullptr) return 0;
    // Both stores are emptied first, so a retry after a failed exchange does not add to what the
    // last attempt left behind.
    state->ClearAll();
    list_.ClearAll();
    Dialogue& d = GetDialogue();
    d.Open(GuideSpeaker());
    d.Prompt(GuideSpeaker(), kMessageConnecting);
    LobbyBusyBox box;
    LobbyEntry own;
    uint32_t total = 0, position = 0, score = 0;
    int rc = LobbyQueryEntry(own, total, position, score);
    if (rc != kLobbyOk) {
        // The busy box is hidden before the guide speaks, here and after the second request, so it
        // does not stay up during the talk.
        box.Hide();
        if (rc == kLobbyNoEntry) {
            d.Say(GuideSpeaker(), kMessageNotRegistered);
        } else if (rc == kLobbyBarred) {
            d.Say(GuideSpeaker(), kMessageEntryBarred);
        } else {
            TellLobbyFailure(d, rc);
        }
        d.Close();
        return 0;
    }
    // This comes before the opponents are added, which puts the player into slot 0. The score
    // comes from the query, while the others get theirs from the reply's numbers array.
    state->AddFromLobbyEntry(own.bytes, static_cast<int32_t>(score));
    list_.total = total;
    list_.cursor = 0;
    FetchedPage page;
    uint32_t asked = kPickSize;
    if (choice == 0) {
        asked = kPageSize;
        list_.pageStart = 0;
        // The lobby counts entries from 1 and pageStart counts from 0, so the first page is asked
        // for as entry 1.
        rc = LobbyFetchPage(1, kPageSize, page.entries, page.numbers, page.count, page.number1, page.number2);
    } else {
        uint32_t q[3];
        SearchValues(q);
        rc = LobbyFetchByConditions(q[0], q[1], q[2], kPickSize, page.entries, page.numbers, page.count,
                                    page.number1, page.number2);
    }
    box.Hide();
    if (rc != kLobbyOk) {
        if (rc == kLobbyNoMatch) {
            d.Say(GuideSpeaker(), kMessageNoMatch);
        } else {
            TellLobbyFailure(d, rc);
        }
        d.Close();
        return 0;
    }
    // The reply's own figures replace the total and cursor set after the first request.
    list_.total = page.number1;
    list_.cursor = page.number2;
    for (uint32_t i = 0; i < page.Received(asked); ++i) {
        const int32_t number = static_cast<int32_t>(page.numbers[i]);
        // A page only offers candidates, so it fills the list. The other two choices have already
        // settled the opponents, so they become participants directly.
        if (choice == 0)
            list_.AddLobbyEntry(page.entries[i].bytes, number);
        else
            state->AddFromLobbyEntry(page.entries[i].bytes, number);
    }
    d.Close();
    return 1;
}

void VersusConditionsDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    Dialogue& d = GetDialogue();
    switch (event.code) {
        case kConfirm:
            // The conditions short-circuit: the lobby is contacted only after two yes answers, and
            // the dialog ends only when the exchange succeeds. After a no or a failure it stays
            // open for another try.
            if (d.Ask(GuideSpeaker(), kMessageConfirmChoice + static_cast<uint32_t>(choice)) &&
                d.Ask(GuideSpeaker(), kMessageConfirmExchange) && ExchangeVersusEntries())
                g_ModalResult = 0;
            return;
        case kCancel: AskCancel(kMessageConditionsCancel); return;
        default: break;
    }
    if (HitOption(event.pos) == 0) return;
    PlaySoundEffect(kClickSound, 0);
    // The whole window with its buttons: the options are painted over the cleared panel.
    Redraw();
    WaitForRelease(g_MainWindowId);
}

int RunVersusConditionsDialog(VersusCandidateList& list, int32_t& choice) {
    VersusConditionsDialog dialog(list);
    {
        ScopedUpdateHold hold;
        dialog.Build();
        dialog.Show();
    }
    GetDialogue().Say(GuideSpeaker(), kMessageConditionsIntro);
    const int32_t result = RunModal(g_MainWindowId);
    // The choice is copied out on cancel as well, so callers should look at the return value
    // first.
    choice = dialog.choice;
    dialog.Hide();
    return result == 0 ? 1 : 0;
}

// ---- The candidate window --------------------------------------------------------------------------------

Rect VersusCandidateRowRect(uint32_t i) {
    return Rect{17 + 344 * static_cast<int32_t>(i / 15), 65 + 24 * static_cast<int32_t>(i % 15), 334, 24};
}

void VersusCandidateWindow::Build() {
    // Codes 64 to 70 must match kFirstPage to kLastPage and the cases in PageVersusEntries, since
    // OnNotify passes on that range of codes unchanged.
    static const ButtonLook kButtons[9] = {
        {kConfirm, 576, 1068, 1072}, {kCancel, 641, 1069, 1073}, {64, 124, 5880, 5891},
        {65, 188, 5881, 5892},       {66, 252, 5882, 5893},      {67, 316, 5883, 5894},
        {68, 380, 5884, 5895},       {69, 444, 5885, 5896},      {70, 508, 5886, 5897},
    };
    Create(g_MainWindowId, kExchangeWindowId, 0xA080, 44, 50, 712, 500, 250);
    for (const ButtonLook& b : kButtons)
        AddButton(new PictureButton(b.code, Rect{b.x, 460, 56, 24}, b.normal, b.pressed, 0xFFFF));
}

uint32_t VersusCandidateWindow::CancelQuestion() const { return kMessageCandidatesCancel; }

void VersusCandidateWindow::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], 3, 0, 0, 0, *this);
    DrawRows();
    DrawPlayerRow();
    DrawCount();
}

void VersusCandidateWindow::DrawEntry(const VersusParticipant& p, int32_t x, int32_t y, bool selected) {
    if (selected) DrawChoiceMark(*this, Point{x + 20, y});
    DrawTextAt(x + 44, y, p.GetFullName());
    DrawDate(*this, x + 180, y, p);
    PrintAt(x + 260, y, "%5d", static_cast<uint32_t>(p.GetParamCheck()));
    PrintAt(x + 308, y, "%5d", p.GetScore());
}

void VersusCandidateWindow::DrawRows() {
    for (uint32_t i = 0; i < kVersusCandidates; ++i) {
        if (!list_.slots[i].used) continue;
        // The ink is set for each row because the player's own entry may appear among the
        // candidates; it is set back below before the footer is printed.
        SetTextColor(4, list_.IsOwnEntry(i) ? kOwnInk : kTextInk, 0);
        const Rect row = VersusCandidateRowRect(i);
        DrawEntry(list_.slots[i], row.x, row.y, list_.IsSelected(i));
    }
    SetTextColor(4, kTextInk, 0);
    // The footer counts from 1: a pageStart of 30 is shown as 31 and 60.
    PrintAt(508, 436, "%5d", list_.pageStart + 1);
    PrintAt(564, 436, "%5d", list_.pageStart + kPageSize);
    PrintAt(636, 436, "%5d", list_.total);
}

void VersusCandidateWindow::DrawPlayerRow() {
    if (g_VersusState == nullptr || !g_VersusState->slots[0].used) return;
    SetTextColor(4, kTextInk, 0);
    // The player's own entry is drawn as selected at all times, on the footer line rather than in
    // the list.
    DrawEntry(g_VersusState->slots[0], 0, 436, true);
}

void VersusCandidateWindow::DrawCount() {
    if (g_VersusState == nullptr) return;
    SetTextColor(4, kTextInk, 0);
    PrintAt(436, 436, "%d", g_VersusState->CountUsed());
}

void VersusCandidateWindow::PageVersusEntries(uint16_t code) {
    uint32_t start = 0;
    switch (code) {
        case 64: start = 0; break;
        case 65: start = list_.PrevBigPage(); break;
        case 66: start = list_.PrevPage(); break;
        case 67: start = list_.PageOfCursor(); break;
        case 68: start = list_.NextPage(); break;
        case 69: start = list_.NextBigPage(); break;
        case 70: start = list_.LastPage(); break;
        default: return;
    }
    // Covers the first-page button on the first page, for example, and saves a request to the
    // lobby.
    if (start == list_.pageStart) return;
    FetchedPage page;
    int rc;
    {
        // The inner block ends the busy box's life before the reply is examined, so it is gone
        // when the guide reports a failure.
        LobbyBusyBox box;
        rc = LobbyFetchPage(start + 1, kPageSize, page.entries, page.numbers, page.count, page.number1, page.number2);
    }
    if (rc != kLobbyOk) {
        // The page shown stays; the players may try again.
        GetDialogue().Say(GuideSpeaker(), kMessageLobbyFailed);
        return;
    }
    // The old page is dropped only after the new one has arrived. The participants in
    // g_VersusState are not touched, so paging does not clear the picks made so far.
    list_.ClearAll();
    list_.pageStart = start;
    list_.total = page.number1;
    list_.cursor = page.number2;
    for (uint32_t i = 0; i < page.Received(kPageSize); ++i)
        list_.AddLobbyEntry(page.entries[i].bytes, static_cast<int32_t>(page.numbers[i]));
    Redraw();
}

void VersusCandidateWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton || g_VersusState == nullptr) return;
    Dialogue& d = GetDialogue();
    if (event.code == kConfirm) {
        // Confirming needs a full set of participants; with fewer, the guide says so and the
        // window stays open.
        if (!g_VersusState->IsFull())
            d.Say(GuideSpeaker(), kMessageNeedEight);
        else if (d.Ask(GuideSpeaker(), kMessageCandidatesConfirm))
            g_ModalResult = 0;
        return;
    }
    if (event.code == kCancel) {
        AskCancel(kMessageCandidatesCancel);
        return;
    }
    if (event.code >= kFirstPage && event.code <= kLastPage) {
        PageVersusEntries(event.code);
        return;
    }
    for (uint32_t i = 0; i < kVersusCandidates; ++i) {
        if (!PointInRect(event.pos, VersusCandidateRowRect(i))) continue;
        // A refused toggle leaves the window as it is, without sound or redraw.
        if (!list_.ToggleSelection(i)) return;
        PlaySoundEffect(kClickSound, 0);
        Redraw();
        WaitForRelease(g_MainWindowId);
        return;
    }
}

int RunVersusCandidateWindow(VersusCandidateList& list) {
    VersusCandidateWindow window(list);
    {
        ScopedUpdateHold hold;
        window.Build();
        window.Show();
    }
    GetDialogue().Say(GuideSpeaker(), kMessageCandidatesIntro);
    const int32_t result = RunModal(g_MainWindowId);
    window.Hide();
    return result == 0 ? 1 : 0;
}

// ---- The setup ---------------------------------------------------------------------------------------

int RunInternetVersusSetup() {
    if (g_VersusState == nullptr) return 0;
    // The list is built inside a block of the work heap that this function holds until it returns,
    // so no pointer to it may be kept longer.
    SubHeapBuffer block(g_WorkHeap, sizeof(VersusCandidateList));
    if (block.Data() == nullptr) {
        GetDialogue().Say(GuideSpeaker(), kMessageNoRoom);
        return 0;
    }
    VersusCandidateList* list = new (block.Data()) VersusCandidateList;
    list->ClearAll();
    list->cursor = list->total = list->pageStart = 0;
    for (;;) {
        g_VersusState->ClearAll();
        int32_t choice = 0;
        if (!RunVersusConditionsDialog(*list, choice)) return 0;
        if (choice != 0) {
            // With ready opponents there is no list to return to, so a registration that does not
            // go through leads back to the conditions dialog and a fresh exchange.
            if (RunVersusRegistration(0)) return 1;
            continue;
        }
        // With a candidate list, a registration that does not go through reopens the same list
        // with the participants still in place. Cancelling the list leaves the whole setup, not
        // just this window.
        for (;;) {
            if (!RunVersusCandidateWindow(*list)) return 0;
            if (RunVersusRegistration(0)) return 1;
        }
    }
}

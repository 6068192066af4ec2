// The owner-versus report windows: the quarter-end standings with their commentary, the best
// racehorses of the participants, the final ranking with the points won, and the result upload.
#include "versus/versus_reports.h"

#include <algorithm>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "versus/lobby_busy_box.h"
#include "versus/lobby_commands.h"
#include "versus/versus_common.h"

namespace {

constexpr uint16_t kReportWindowId = 3840;
constexpr uint16_t kOk = 48;
constexpr uint16_t kHighlightInk = 0x6800;
// Eight rows fit the window. The same limit bounds painting, the hover test, browsing and the
// reports that speak of the listed horses, so change them together.
constexpr uint32_t kShownHorses = 8;
// Stands for "no owner" in the message slots. It is one past the last owner id if ids run from
// zero, so it must not be used to index owner data.
constexpr uint32_t kNobody = kOwnerCount;

uint32_t GuideSpeaker() { return SpecialSpeaker(0); }
// The second voice of the reports.
uint32_t SecondSpeaker() { return SpecialSpeaker(5); }

// Participant slots are zero-based and map to consecutive owner ids. RankStableStrength does the
// reverse by subtracting kVersusFirstOwner.
uint32_t OwnerOfSlot(uint32_t slot) { return kVersusFirstOwner + slot; }
// The id is tested before the owner is looked up, so an id that fails the test yields kNobody
// instead of a lookup.
uint32_t OwnerOfHorse(uint32_t horse) { return IsDetailedDomesticId(horse) ? GetHorseOwner(horse) : kNobody; }

// Both message slots are overwritten each time, so this has to run just before the line that uses
// them. The order of the arguments decides who is spoken of first.
void SetOwners(uint32_t first, uint32_t second) {
    SetMsgOwner(static_cast<uint16_t>(first), 0);
    SetMsgOwner(static_cast<uint16_t>(second), 1);
}

// A value's place in the list is its register number: {a, b} writes registers 0 and 1. Higher
// registers are left as an earlier line set them.
void SetRegisters(std::initializer_list<int32_t> values) {
    uint32_t i = 0;
    for (int32_t v : values) SetMsgRegister(v, i++);
}

// The horse's graded wins (a series title for its legs), the first of them in `first` (0xFFFF: none).
uint32_t GradedWins(uint32_t horse, uint16_t* first = nullptr) {
    uint16_t races[kGradedWinListCapacity];
    // The count below relies on unused places holding 0xFFFF, so a horse without graded wins gives
    // 0 and leaves 0xFFFF in `first`. A horse with more wins than the array holds is counted as
    // kGradedWinListCapacity.
    ListHorseGradedWins(horse, kGradedWinListCapacity, races, nullptr, nullptr, nullptr, 0);
    if (first != nullptr) *first = races[0];
    uint32_t n = 0;
    while (n < kGradedWinListCapacity && races[n] != 0xFFFF) ++n;
    return n;
}

// The list ordered by potential, largest first; equal potentials keep the list's order.
std::vector<uint16_t> ByPotential(const std::vector<uint16_t>& list) {
    // Sorting a copy keeps the caller's list in order of earnings, which the reports still need
    // for finding the top earner and the first eight.
    std::vector<uint16_t> order(list);
    std::stable_sort(order.begin(), order.end(),
                     [](uint16_t a, uint16_t b) { return HorsePotential(a) > HorsePotential(b); });
    return order;
}

// In internet play participant 0 is the player's own entry: its row stands out, in the highlight
// ink on a pale band across the list's field (the red alone hardly parts from the field's brown).
// Local play has no participant of the player's own.
bool IsOwnRow(uint32_t slot) { return g_VersusRanking.kind == 0 && slot == 0; }
constexpr uint16_t kOwnRowBand = 0x7FAE;

// Starts a standings row at y: the own row's band, and the row's ink.
void BeginStandingRow(Widget& w, uint32_t slot, int32_t y) {
    // The band must come before the row's text or it would cover it. At y = 100 it fills 98 to
    // 117, and the next row's band starts at 122, so neighbouring rows are not touched.
    if (IsOwnRow(slot)) w.DrawBox(14, y - 2, 452, 20, 0, 0, kOwnRowBand);
    // The ink stays set after the row is drawn, so callers put kTextInk back once their rows are
    // done.
    w.SetTextColor(4, IsOwnRow(slot) ? kHighlightInk : kTextInk, 0);
}

// One standings row as the standings and the final window draw it from the name on.
void DrawStandingTail(Widget& w, uint32_t slot, int32_t y) {
    // `slot` is an index into the entries, not a place in the ranking. Callers turn a place into a
    // slot with ParticipantAt and check its range first.
    const VersusRankingEntry& e = g_VersusRanking.entries[slot];
    w.DrawTextAt(100, y, GetVersusParticipantName(slot));
    w.PrintAt(252, y, "%3d戦%3d勝", g_VersusRanking.GetRaceCount(slot), e.finishes[0]);
    w.PrintAt(340, y, "%10k", e.prize);
    w.PrintAt(428, y, "%2d勝", e.gradeOneWins);
}

// The end of a quarter talk: a month's line stays up for reading before the talk closes.
void EndQuarterTalk(Dialogue& d, bool monthLine) {
    if (monthLine) PauseForReading();
    d.Close();
}

// Clamping at both ends keeps loops over the participants, and the arrays of kVersusParticipants
// elements they index, within bounds whatever count the ranking holds.
int32_t ParticipantCount() { return std::clamp(g_VersusRanking.count, 0, static_cast<int32_t>(kVersusParticipants)); }

void DrawDateLine(Widget& w, int32_t x) {
    // Year, month and week are stored from zero and shown from one. Month 2 is therefore printed
    // as 3, which is why the quarter talks switch on 2, 5, 8 and 11 for March, June, September and
    // December.
    w.PrintAt(x, 40, "%d年%2d月%d週終了時点", GetYearMod10000() + 1, GetCalendarMonth() + 1, GetCalendarWeek() + 1);
}

}  // namespace

// ---- The shared window ---------------------------------------------------------------------------------

VersusReportWindow::~VersusReportWindow() { Release(); }

// Each Open needs a Hide before the next one, because ok_ is simply overwritten here and only
// Release frees the button. Without a button ok_ stays null, which Release accepts.
void VersusReportWindow::Open(const Rect& rect, Point ok, bool withOk) {
    ScopedUpdateHold hold;
    Create(g_MainWindowId, kReportWindowId, 0xA080, rect.x, rect.y, rect.w, rect.h, 250);
    if (withOk) {
        ok_ = new PictureButton(kOk, Rect{ok.x, ok.y, 56, 24}, 5887, 5898, 0xFFFF);
        AddChild(ok_);
    }
    Show();
}

// Resetting the ink here gives each repaint the same start, whatever colour the last row drawn
// left behind.
void VersusReportWindow::PaintBackdrop(int32_t key) {
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], key, 0, 0, 0, *this);
    SetTextColor(4, kTextInk, 0);
}

void VersusReportWindow::Release() {
    // Hide and the destructor both come through here. The null test makes the second call do
    // nothing, so the button is freed once.
    if (ok_ == nullptr) return;
    // The button leaves the child list before it is deleted, so the window never holds a pointer
    // to freed memory.
    RemoveChild(ok_);
    delete ok_;
    ok_ = nullptr;
}

void VersusReportWindow::Hide() {
    Widget::Hide();
    Release();
}

void VersusReportWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton || event.code != kOk) return;
    // The derived window's closing speech runs first and the modal result is set after it, so the
    // window is still up while the speech is given.
    OnConfirm();
    g_ModalResult = 0;
}

// ---- Quarter-end standings ------------------------------------------------------------------------------

void VersusStandingsWindow::Run() {
    Open(Rect{160, 134, 480, 332}, Point{408, 292}, true);
    Talk();
    // Without waiting for a click the window closes as soon as the talk is over, so the pauses
    // inside Talk are what give the player time to read.
    if (IsWaitForClick()) RunModal(g_MainWindowId);
    Hide();
}

void VersusStandingsWindow::Talk() {
    Dialogue& d = GetDialogue();
    d.Open(GuideSpeaker());
    SetRegisters({static_cast<int32_t>(GetYearMod10000()) + 1, static_cast<int32_t>(GetCalendarMonth()) + 1});
    d.Prompt(GuideSpeaker(), 60096);
    PauseForReading();
    const VersusRanking& r = g_VersusRanking;
    const uint32_t leader = r.ParticipantAt(0), second = r.ParticipantAt(1);
    // The quarter lines compare the first two places. If either has no valid participant, the talk
    // ends after its opening line, before the entries are indexed.
    if (leader >= kVersusParticipants || second >= kVersusParticipants) {
        d.Close();
        return;
    }
    // The lead is never negative: 5000 against 4200 gives 800, while a second place with the
    // higher value gives 0.
    const int32_t e = static_cast<int32_t>(r.GetKeyValue(leader)), h = static_cast<int32_t>(r.GetKeyValue(second));
    const int32_t lead = std::max(e - h, 0);
    bool monthLine = true;
    switch (GetCalendarMonth()) {
        case 2:
            SetRegisters({r.key, r.entries[leader].previousStanding + 1, e, lead});
            SetOwners(OwnerOfSlot(leader), OwnerOfSlot(second));
            d.Prompt(GuideSpeaker(), 60097);
            break;
        // June tells it from the runner-up's side: his standing, his value and his name come
        // first, and `lead` is now the gap he has to close.
        case 5:
            SetRegisters({r.key, r.entries[second].previousStanding + 1, h, lead});
            SetOwners(OwnerOfSlot(second), OwnerOfSlot(leader));
            d.Prompt(GuideSpeaker(), 60101);
            break;
        // September has two lines. The owners are set again between them because the second
        // compares the leader with the owner of the strongest other stable, who need not be the
        // runner-up.
        case 8: {
            SetOwners(OwnerOfSlot(leader), OwnerOfSlot(second));
            d.Prompt(GuideSpeaker(), 60104);
            PauseForReading();
            int32_t place = 0;
            uint32_t best = kNobody;
            RankStableStrength(leader, place, best);
            SetRegisters({place});
            SetOwners(OwnerOfSlot(leader), best);
            d.Prompt(SecondSpeaker(), 60105);
            break;
        }
        case 11: {
            const uint32_t end = r.GetEndWeekIndex(), now = GetVersusWeekIndex();
            // The comparison comes before the subtraction because the values are unsigned: a game
            // past its end week would otherwise wrap to a huge remainder.
            const uint32_t remaining = end > now ? end - now : 0;
            const uint32_t years = remaining / 52;
            // Years count 52 weeks and months 4, and months are given only when less than a year
            // is left. 60 weeks give 1 year and 0 months; 30 weeks give 0 years and 7 months.
            SetRegisters({static_cast<int32_t>(years), static_cast<int32_t>(years != 0 ? 0 : (remaining % 52) / 4)});
            SetOwners(OwnerOfSlot(leader), OwnerOfSlot(second));
            d.Prompt(GuideSpeaker(), 60107);
            break;
        }
        default:
            monthLine = false;
            break;
    }
    EndQuarterTalk(d, monthLine);
}

void VersusStandingsWindow::Paint() {
    PaintBackdrop(7);
    DrawDateLine(*this, 168);
    for (int32_t p = 0; p < ParticipantCount(); ++p) {
        // `p` is the place and decides the row and the printed rank; `slot` is the participant
        // holding it and selects the data. Place 2 is drawn at y = 148 and labelled 3.
        const uint32_t slot = g_VersusRanking.ParticipantAt(p);
        if (slot >= kVersusParticipants) break;
        const int32_t y = 100 + 24 * p;
        BeginStandingRow(*this, slot, y);
        PrintAt(20, y, "%w位", p + 1);
        PrintAt(60, y, "%w位", g_VersusRanking.entries[slot].previousStanding + 1);
        DrawStandingTail(*this, slot, y);
    }
    SetTextColor(4, kTextInk, 0);
}

// ---- Final standings, points and upload -----------------------------------------------------------------

void VersusFinalWindow::Run(int32_t kind) {
    // Only kind 0 works out position and points. The upload of kind 1 uses what the fields already
    // hold, so the kind 0 run has to come first on the same object.
    kind_ = kind;
    if (kind == 0) {
        // These values mean "no place, no points" and remain so in local play, where no
        // participant is the player's own.
        position = 8;
        points = 0;
        if (g_VersusRanking.kind == 0) {
            // The ranking must be sorted before the position in entries[0], the player's own
            // entry, is read from it.
            SortVersusRanking(0);
            position = g_VersusRanking.entries[0].position;
            // Stake points exist for the first three places only, counted from zero: position 1
            // takes stakePoints[1], position 5 gets 0. The range test also guards the array index.
            points = position >= 0 && position < 3 ? static_cast<int32_t>(g_VersusRanking.stakePoints[position]) : 0;
        }
        // Set before Open so that painting the new window shows no rows yet; the loop below then
        // reveals them one at a time.
        rowsShown_ = 0;
        Open(Rect{160, 118, 480, 364}, Point{408, 324}, true);
        GetDialogue().Say(GuideSpeaker(), 60120);
        for (int32_t p = 0; p < ParticipantCount(); ++p) {
            WaitOrSkip(500);
            // Raised before the row is drawn, so a repaint during the next wait includes this row
            // as well.
            rowsShown_ = p + 1;
            ScopedUpdateHold hold;
            DrawRow(p);
        }
        DrawPoints();
        RunModal(g_MainWindowId);
        Hide();
        return;
    }
    // A repaint then shows all rows and the points at once. This run has no OK button and no modal
    // loop: the questions in RunUpload decide when it ends.
    rowsShown_ = kVersusParticipants;
    Open(Rect{160, 118, 480, 364}, Point{0, 0}, false);
    RunUpload();
    Hide();
}

// Both the gradual reveal and Paint draw through here, so a repainted row looks the same as a
// revealed one. Dashes fill the column where the quarter-end window prints the previous standing.
void VersusFinalWindow::DrawRow(int32_t p) {
    const uint32_t slot = g_VersusRanking.ParticipantAt(p);
    if (slot >= kVersusParticipants) return;
    const int32_t y = 100 + 24 * p;
    BeginStandingRow(*this, slot, y);
    PrintAt(20, y, "%w位", p + 1);
    DrawTextAt(60, y, "----");
    DrawStandingTail(*this, slot, y);
    SetTextColor(4, kTextInk, 0);
}

void VersusFinalWindow::DrawPoints() {
    SetTextColor(4, kTextInk, 0);
    if (g_VersusRanking.kind != 0)
        DrawTextAt(412, 298, "--");
    else
        PrintAt(412, 298, "%2d", points);
}

void VersusFinalWindow::Paint() {
    PaintBackdrop(9);
    for (int32_t p = 0; p < std::min(rowsShown_, ParticipantCount()); ++p) DrawRow(p);
    // The points wait until every row is revealed, so a repaint halfway through does not give the
    // result away.
    if (rowsShown_ >= ParticipantCount()) DrawPoints();
}

void VersusFinalWindow::OnConfirm() {
    const VersusRanking& r = g_VersusRanking;
    const uint32_t leader = r.ParticipantAt(0), second = r.ParticipantAt(1);
    // A place without a valid participant is named as kNobody, since OwnerOfSlot would otherwise
    // turn a bad slot into an unrelated owner id.
    SetOwners(leader < kVersusParticipants ? OwnerOfSlot(leader) : kNobody,
              second < kVersusParticipants ? OwnerOfSlot(second) : kNobody);
    SetRegisters({r.key, static_cast<int32_t>(r.GetKeyValue(leader)), static_cast<int32_t>(r.GetKeyValue(second))});
    Dialogue& d = GetDialogue();
    d.Say(GuideSpeaker(), 60121);
    d.Say(SecondSpeaker(), 60129);
}

void VersusFinalWindow::RunUpload() {
    Dialogue& d = GetDialogue();
    d.Open(GuideSpeaker());
    // Position counts from zero, so the winner's 0 is spoken as 1. Places from the fourth on, and
    // the default 8, get the line without points.
    if (position >= 0 && position < 3) {
        SetRegisters({position + 1, points});
        d.Say(GuideSpeaker(), 60142);
    } else {
        d.Say(GuideSpeaker(), 60143);
    }
    // 1 ask to accept, 2 ask to send, 3 send, 4 ask to give the sending up, 5 the farewell.
    int step = 1;
    // Step 0 ends the loop. It is reached either by a successful upload, which has its own closing
    // line, or through the farewell; a failed upload leads back to a question.
    while (step != 0) {
        switch (step) {
            case 1:
                if (d.Ask(GuideSpeaker(), 60144)) {
                    step = 2;
                } else {
                    SetRegisters({position + 1});
                    // Refusing the result asks a second question: yes goes to the farewell without
                    // sending, no carries on to the sending question as if the result had been
                    // accepted.
                    step = d.Ask(GuideSpeaker(), 60145) ? 5 : 2;
                }
                break;
            case 2: step = d.Ask(GuideSpeaker(), 60146) ? 3 : 4; break;
            case 3: {
                // The talk is closed while sending because the upload puts up its own busy box and
                // may report an error. It has to be open again before the next line is spoken.
                d.Close();
                const int sent = UploadVersusResults(points);
                d.Open(GuideSpeaker());
                if (sent) {
                    d.Say(GuideSpeaker(), 60150);
                    step = 0;
                } else {
                    // Yes tries again at once; no leads to the question of giving up, from which
                    // the player can still return to sending.
                    step = d.Ask(GuideSpeaker(), 60151) ? 3 : 4;
                }
                break;
            }
            case 4:
                if (d.Ask(GuideSpeaker(), 60147)) {
                    d.Say(GuideSpeaker(), 60148);
                    step = 5;
                } else {
                    step = 2;
                }
                break;
            // Step 5 has no case of its own and lands here. This is the way out for a player who
            // does not send.
            default:
                SetRegisters({position + 1});
                d.Say(GuideSpeaker(), 60152);
                step = 0;
                break;
        }
    }
    d.Close();
}

int UploadVersusResults(int32_t points) {
    LobbyEntry entries[kVersusParticipants - 1];
    // Record 0 is the player's own entry and is left out, so record i goes to entries[i - 1].
    for (uint32_t i = 1; i < kVersusParticipants; ++i)
        std::copy(std::begin(g_VersusRanking.uploadRecords[i]), std::end(g_VersusRanking.uploadRecords[i]),
                  entries[i - 1].bytes);
    int rc;
    {
        // The inner scope removes the busy box before any error is shown.
        LobbyBusyBox box;
        rc = LobbySendList(points, kVersusParticipants - 1, entries);
    }
    // A missing server is not reported here, but it still returns 0, so the caller asks whether to
    // try again.
    if (rc != kLobbyNoServer) ShowLobbyError(rc);
    return rc == kLobbyOk ? 1 : 0;
}

// ---- Strength of the stables ------------------------------------------------------------------------------

uint32_t HorsePotential(uint32_t racehorse) {
    // Percent by age 2-7 and growth type 0-3: early types peak young, late types at six and seven.
    static const uint32_t kFactor[6][4] = {
        {100, 90, 80, 60}, {100, 100, 90, 70}, {90, 100, 100, 80},
        {80, 90, 100, 90}, {70, 80, 90, 100},  {60, 70, 80, 100},
    };
    // Horses outside the participants' stables count as 0, so they add nothing to a sum and sort
    // last.
    if (!IsVersusOwnedHorse(racehorse)) return 0;
    const uint32_t age = GetHorseAge(racehorse), growth = GetHorseGrowthType(racehorse);
    // The table has rows for ages 2 to 7 and columns for types 0 to 3. This test must stay in step
    // with its size, as both values index it directly.
    if (age < 2 || age > 7 || growth > 3) return 0;
    // Popularity 60 and speed 70 give 130. At age 3 with type 0 the factor is 100 and the result
    // 130; at age 7 it is 60 and the result 78. The division drops any fraction.
    return (GetHorsePopularity(racehorse) + GetHorseSpeed(racehorse)) * kFactor[age - 2][growth] / 100;
}

void RankStableStrength(uint32_t participant, int32_t& position, uint32_t& bestOtherOwner) {
    int64_t sums[kVersusParticipants] = {};
    for (uint32_t h = 0; h < kRacehorseOverseasFirst; ++h) {
        if (!IsVersusOwnedHorse(h)) continue;
        // The subtraction is a valid index only because IsVersusOwnedHorse has already limited the
        // owner to the participants.
        sums[GetHorseOwner(h) - kVersusFirstOwner] += HorsePotential(h);
    }
    const uint32_t count = static_cast<uint32_t>(ParticipantCount());
    uint32_t order[kVersusParticipants];
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    // Equal sums keep slot order, so the lower slot ranks higher.
    std::stable_sort(order, order + count, [&sums](uint32_t a, uint32_t b) { return sums[a] > sums[b]; });
    // The position counts from zero. With sums of 300, 500 and 400, participant 0 gets position 2
    // and slot 1 as best other; participant 1 gets position 0 and slot 2. A participant not among
    // those counted also gets 0.
    position = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (order[i] == participant) position = static_cast<int32_t>(i);
    // Stays kNobody when there is no other stable to name, as with a single participant who leads
    // himself.
    bestOtherOwner = kNobody;
    if (count > 0 && order[0] != participant) bestOtherOwner = OwnerOfSlot(order[0]);
    else if (count > 1) bestOtherOwner = OwnerOfSlot(order[1]);
}

// ---- The best horses ---------------------------------------------------------------------------------------

std::vector<uint16_t> ListVersusTopHorses() {
    std::vector<uint16_t> list;
    for (uint32_t h = 0; h < kRacehorseOverseasFirst; ++h)
        if (IsVersusOwnedHorse(h)) list.push_back(static_cast<uint16_t>(h));
    // The list was filled by rising id, so horses with equal earnings stay in id order and the
    // listing is the same on each call.
    std::stable_sort(list.begin(), list.end(),
                     [](uint16_t a, uint16_t b) { return GetHorseTotalEarnings(a) > GetHorseTotalEarnings(b); });
    return list;
}

uint32_t TopHorsePercentile(const std::vector<uint16_t>& list) {
    if (list.empty()) return 0;
    const std::vector<uint16_t> order = ByPotential(list);
    // list[0] is the top earner; its place by potential, counted from one, shows how far its
    // earnings match its strength.
    const uint32_t place = static_cast<uint32_t>(std::find(order.begin(), order.end(), list[0]) - order.begin()) + 1;
    // The share is taken in tenths of a percent and then rounded. Place 3 of 40 gives 75 and so 8
    // percent; place 1 of 300 gives 3 and so 0, which means a result of 0 does not imply an empty
    // list.
    const uint32_t b = place * 1000 / static_cast<uint32_t>(list.size());
    return (b + 5) / 10;
}

uint32_t BestOtherHorse(const std::vector<uint16_t>& list) {
    const std::vector<uint16_t> order = ByPotential(list);
    if (order.empty()) return kRacehorseNone;
    // list[0] is the top earner, who may not be the strongest. If another horse leads by potential
    // it is the answer; if the top earner leads, the second one is. The empty test above must
    // precede this read.
    if (order[0] != list[0]) return order[0];
    return order.size() > 1 ? order[1] : kRacehorseNone;
}

uint32_t BestMiler(const std::vector<uint16_t>& list) {
    // The horses come strongest first, so the first one in the distance range is the answer and
    // the search can stop.
    for (uint16_t h : ByPotential(list)) {
        const uint32_t distance = GetHorseDistance(h);
        if (distance >= 1400 && distance <= 1800) return h;
    }
    return kRacehorseNone;
}

uint32_t BestHorseOutsideList(const std::vector<uint16_t>& list) {
    // Only the first eight are excluded. With eight horses or fewer everything is on the list, and
    // the result is kRacehorseNone.
    const size_t shown = std::min<size_t>(list.size(), kShownHorses);
    for (uint16_t h : ByPotential(list))
        if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(shown), h) == list.begin() + static_cast<std::ptrdiff_t>(shown))
            return h;
    return kRacehorseNone;
}

uint32_t OwnerWithMostListed(const std::vector<uint16_t>& list, uint32_t& number) {
    const size_t shown = std::min<size_t>(list.size(), kShownHorses);
    uint32_t owner = kNobody;
    number = 0;
    for (size_t i = 0; i < shown; ++i) {
        uint32_t n = 0;
        // Counting starts at i, so an owner's full number is found at his first listed horse, and
        // later horses give smaller counts that cannot replace it.
        for (size_t j = i; j < shown; ++j)
            if (GetHorseOwner(list[j]) == GetHorseOwner(list[i])) ++n;
        // The strict comparison settles ties for the owner whose first horse stands higher: for
        // owners A, B, B, A the answer is A with 2.
        if (n > number) {
            number = n;
            owner = GetHorseOwner(list[i]);
        }
    }
    return owner;
}

void VersusTopHorsesWindow::Run(bool final) {
    final_ = final;
    horses = ListVersusTopHorses();
    // Cleared before Open, so the first paint does not frame a row left over from an earlier run.
    highlighted_ = 0xFFFF;
    Open(Rect{108, 134, 584, 332}, Point{512, 292}, true);
    Talk();
    // The final listing always waits for OK, because its closing speech is given in OnConfirm.
    if (final || IsWaitForClick()) RunModal(g_MainWindowId);
    Hide();
}

void VersusTopHorsesWindow::Talk() {
    Dialogue& d = GetDialogue();
    if (final_) {
        d.Say(GuideSpeaker(), 60136);
        return;
    }
    d.Open(GuideSpeaker());
    d.Prompt(GuideSpeaker(), 60109);
    PauseForReading();
    // The list is sorted by earnings, so if the eighth horse has earned something, so have the
    // seven before it. The test also guarantees that horses[0] exists for the lines below.
    const bool eightEarned = horses.size() >= kShownHorses && GetHorseTotalEarnings(horses[kShownHorses - 1]) > 0;
    if (!eightEarned) {
        d.Prompt(GuideSpeaker(), 60112);
        EndQuarterTalk(d, true);
        return;
    }
    const uint32_t top = horses[0];
    SetMsgRacehorse(static_cast<uint16_t>(top), 0);
    SetMsgOwner(static_cast<uint16_t>(OwnerOfHorse(top)), 0);
    SetRegisters({static_cast<int32_t>(GradedWins(top))});
    d.Prompt(GuideSpeaker(), 60110);
    PauseForReading();
    bool monthLine = true;
    switch (GetCalendarMonth()) {
        case 2: {
            const uint32_t other = BestOtherHorse(horses);
            SetRegisters({static_cast<int32_t>(TopHorsePercentile(horses))});
            // The rival goes into message slot 1 because slot 0 still holds the top earner from
            // the line before. The June, September and December lines replace slot 0 instead.
            SetMsgRacehorse(static_cast<uint16_t>(other), 1);
            SetMsgOwner(static_cast<uint16_t>(OwnerOfHorse(other)), 1);
            d.Prompt(SecondSpeaker(), 60113);
            break;
        }
        case 5: {
            const uint32_t miler = BestMiler(horses);
            SetMsgRacehorse(static_cast<uint16_t>(miler), 0);
            SetMsgOwner(static_cast<uint16_t>(OwnerOfHorse(miler)), 0);
            d.Prompt(SecondSpeaker(), 60115);
            break;
        }
        case 8: {
            const uint32_t outside = BestHorseOutsideList(horses);
            SetMsgRacehorse(static_cast<uint16_t>(outside), 0);
            SetMsgOwner(static_cast<uint16_t>(OwnerOfHorse(outside)), 0);
            d.Prompt(SecondSpeaker(), 60117);
            break;
        }
        case 11: {
            uint32_t number = 0;
            const uint32_t owner = OwnerWithMostListed(horses, number);
            SetMsgOwner(static_cast<uint16_t>(owner), 0);
            SetRegisters({static_cast<int32_t>(number), ParticipantCount()});
            d.Prompt(SecondSpeaker(), 60118);
            break;
        }
        default:
            monthLine = false;
            break;
    }
    EndQuarterTalk(d, monthLine);
}

void VersusTopHorsesWindow::Paint() {
    PaintBackdrop(8);
    DrawPicture(g_PackPictureCache, final_ ? 5785 : 5784, 176, 0, 4, *this, 1);
    DrawDateLine(*this, 220);
    const size_t shown = std::min<size_t>(horses.size(), kShownHorses);
    for (size_t i = 0; i < shown; ++i) {
        const uint32_t h = horses[i];
        const int32_t y = 100 + 24 * static_cast<int32_t>(i);
        PrintAt(20, y, "%w位", static_cast<int32_t>(i) + 1);
        DrawTextAt(60, y, GetHorseName(h, 0));
        PrintAt(212, y, "%10k", GetHorseTotalEarnings(h));
        uint16_t first = 0xFFFF;
        if (GradedWins(h, &first) > 0)
            DrawTextFitAt(300, y, GetRaceName(first), 14);
        else
            DrawTextAt(300, y, "－－－－－－－");
        DrawTextAt(420, y, GetOwnerName(GetHorseOwner(h)));
    }
    // A repaint draws the rows afresh: the highlight is drawn again over them.
    if (highlighted_ != 0xFFFF) {
        const uint32_t row = highlighted_;
        // With the old row still set, MoveHighlight would return at once or put back pixels saved
        // before this repaint. Clearing it makes the frame start from the fresh picture.
        highlighted_ = 0xFFFF;
        MoveHighlight(row);
    }
}

void VersusTopHorsesWindow::MoveHighlight(uint32_t row) {
    // Without this test a second call for the same row would put back the pixels and redraw the
    // frame for nothing.
    if (row == highlighted_) return;
    const int32_t w = 550, h = 24;
    // The old row is restored before the new one is saved, so the frame never gets into the saved
    // pixels. The size test skips the restore while nothing has been saved.
    if (highlighted_ != 0xFFFF && under_.size() == static_cast<size_t>(w * h))
        BlitImage(17, 96 + 24 * static_cast<int32_t>(highlighted_), w, h, 0, under_.data(), 0);
    highlighted_ = row;
    // 0xFFFF means no row: the old frame has been removed and no new one is drawn.
    if (row == 0xFFFF) return;
    const int32_t y = 96 + 24 * static_cast<int32_t>(row);
    under_.assign(static_cast<size_t>(w * h), 0);
    ReadPixels(17, y, w, h, under_.data());
    // Two nested outlines make a frame two pixels thick. Both stay inside the 550 by 24 area saved
    // above, so restoring that area removes them completely.
    DrawBox(17, y, w, h, 1, 0, kHighlightInk);
    DrawBox(18, y + 1, w - 2, h - 2, 1, 0, kHighlightInk);
}

void VersusTopHorsesWindow::OnTick(InputEvent&) {
    Screen* screen = g_App.FindScreen(g_MainWindowId);
    if (screen == nullptr || !(flags & kWidgetShown)) return;
    const Point cursor = screen->GetClientCursorPos(), origin = GetScreenOrigin();
    // The cursor is made relative to this window, because the row rectangles are in window
    // coordinates.
    const Point at{cursor.x - origin.x, cursor.y - origin.y};
    uint32_t row = 0xFFFF;
    const size_t shown = std::min<size_t>(horses.size(), kShownHorses);
    for (uint32_t i = 0; i < shown; ++i)
        if (PointInRect(at, Rect{17, 96 + 24 * static_cast<int32_t>(i), 550, 24})) row = i;
    // Most of the work is skipped while the cursor stays in its row; the frame is redrawn only on
    // a change.
    if (row == highlighted_) return;
    ScopedUpdateHold hold;
    MoveHighlight(row);
}

void VersusTopHorsesWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kOk) {
        // The base class runs OnConfirm and ends the modal run. Any other left click is taken as a
        // choice of the framed row.
        VersusReportWindow::OnNotify(event);
        return;
    }
    if (highlighted_ == 0xFFFF || highlighted_ >= horses.size()) return;
    PlaySoundEffect(kClickSound, 0);
    WaitForRelease(g_MainWindowId);
    int32_t position = static_cast<int32_t>(highlighted_);
    InfoRequest info;
    info.kind = InfoWindow::Racehorse;
    // The request points into `horses` and at the local `position`, so the list must not change
    // until Browse returns. Moving through the horses there does not move the frame here.
    info.ids = horses.data();
    info.count = static_cast<int32_t>(std::min<size_t>(horses.size(), kShownHorses));
    info.position = &position;
    // Ticks are off while the information window is open, so the cursor does not move the frame
    // beneath it. The flag must be cleared afterwards or the hover would stay dead.
    flags |= kWidgetNoTicks;
    GetDialogue().Browse(info);
    flags &= static_cast<uint16_t>(~kWidgetNoTicks);
}

void VersusTopHorsesWindow::OnConfirm() {
    // The quarter-end listing ends without a speech, and an empty list has no top horse to name.
    if (!final_ || horses.empty()) return;
    Dialogue& d = GetDialogue();
    const uint32_t top = horses[0];
    SetMsgRacehorse(static_cast<uint16_t>(top), 0);
    SetMsgOwner(static_cast<uint16_t>(OwnerOfHorse(top)), 0);
    SetRegisters({static_cast<int32_t>(GradedWins(top))});
    d.Say(GuideSpeaker(), 60137);
    uint32_t number = 0;
    SetMsgOwner(static_cast<uint16_t>(OwnerWithMostListed(horses, number)), 0);
    SetRegisters({static_cast<int32_t>(number), ParticipantCount()});
    d.Say(SecondSpeaker(), 60139);
    // This last line is spoken in local play only; internet play has kind 0.
    if (g_VersusRanking.kind != 0) d.Say(GuideSpeaker(), 60141);
}

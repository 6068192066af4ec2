// The race's commentary: its once-only situations, the events of the race view, and the talk of the
// start and the middle of the race (the field tour, the leader reports, the pace and the featured
// runner's story). The last bend, the straight and the finish are in race_commentary_finish.cpp.
#include "race/race_commentary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "gamekit/frames.h"
#include "platform/sjis.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"
#include "race/race_view.h"

namespace {

// Commentary messages of the start and the middle of the race.
constexpr uint32_t kMsgStart = 28;
constexpr uint32_t kMsgAllInStalls = 27;
// A text with a place for a race's name, filled in by SayRaceChallenge.
constexpr uint32_t kMsgChallengeFormat = 127;
constexpr uint32_t kMsgCloseFinish = 330;
// The pace comment's first message for pace index 0-8; the announcer picks one of four.
constexpr uint32_t kPaceMessages[9] = {331, 335, 339, 343, 363, 359, 355, 351, 347};

constexpr int32_t kLength = 28;   // position units to one length

// Told of a line after the board has accepted it; may be empty.
std::function<void(uint32_t, int32_t)> g_CommentaryHook;

}  // namespace

// Replaces any earlier hook. An empty function turns the reports off, since the callers test it
// first.
void SetCommentaryHook(std::function<void(uint32_t message, int32_t speaker)> hook) {
    g_CommentaryHook = std::move(hook);
}

// ---- Set-up and the shared operations -------------------------------------------------------------

void RaceCommentary::Bind(RaceView& raceView, uint8_t announcerChoice) {
    // Puts the commentary back to its state before a race. The view is kept as a pointer, not
    // copied, so it must outlive its use here.
    view = &raceView;
    announcer = announcerChoice;
    std::memset(done, 0, sizeof done);
    ClearMentioned();
    // Marks the copied order as empty, so the tour falls back on the live order until CopyOrder
    // has run.
    std::memset(orderCopy, kNoRunner, sizeof orderCopy);
    lastLeader = subject = spotlightRunner = kNoRunner;
    cursor = 0;
    bigRace = static_cast<uint8_t>(GetBigRaceIndex(g_RaceId));
    board.secondRunner = board.thirdRunner = kNoRunner;
}

void RaceCommentary::Start(RaceView& raceView, uint8_t announcerChoice) {
    // The board is started before Bind, which then clears two of the board's runner fields.
    board.Start(*raceView.conditions, *raceView.source, 206, 442, kCommentaryBoardWidth, 120, announcerChoice);
    Bind(raceView, announcerChoice);
}

void RaceCommentary::Stop() { board.ReleaseBackdrop(); }

bool RaceCommentary::IsCaptionShown() const { return !board.IsBusy(); }

// Bits past the end are ignored, which lets TourGapLine use kTalkBits for "no bit". Bit 14, for
// example, is bit 6 of byte 1.
void RaceCommentary::SetDone(uint32_t bit) {
    if (bit >= kTalkBits) return;
    done[bit / 8] = static_cast<uint8_t>(done[bit / 8] | 1u << (bit % 8));
    // The end of the story hands the talk back to the leader reports: with bit 14 clear,
    // SecondLeaderReport can begin a new round.
    if (bit == kTalkStoryEnded) {
        ClearDone(14);
        ClearDone(kTalkRunningTalkEnded);
    }
}

void RaceCommentary::ClearDone(uint32_t bit) {
    if (bit < kTalkBits) done[bit / 8] = static_cast<uint8_t>(done[bit / 8] & ~(1u << (bit % 8)));
}

void RaceCommentary::Mention(uint32_t r) {
    if (r < kMaxRunners) mentioned[r / 8] = static_cast<uint8_t>(mentioned[r / 8] | 1u << (r % 8));
}

void RaceCommentary::ClearMentioned() { std::memset(mentioned, 0, sizeof mentioned); }

uint32_t RaceCommentary::Count() const { return GetFieldRunnerCount(); }

// Falls back to the first snapshot when the simulator's pointer lies outside the array, so the
// reference returned is valid even before a current one is chosen.
const RaceSnapshot& RaceCommentary::Snapshot() const {
    const RaceSnapshot* s = g_RaceSim.current;
    if (s < &g_RaceSnapshots[0] || s >= &g_RaceSnapshots[kMaxRaceSnapshots]) s = &g_RaceSnapshots[0];
    return *s;
}

int32_t RaceCommentary::Position(uint32_t r) const { return IsRunner(r) ? view->actors[r].position : 0; }
int32_t RaceCommentary::Lane(uint32_t r) const { return IsRunner(r) ? view->actors[r].lane : 0; }
uint8_t RaceCommentary::PlaceOf(uint32_t r) const { return IsRunner(r) ? view->place[r] : kNoRunner; }

// Gives kNoRunner for a place beyond the field. With an empty field, Count() - 1 wraps to a huge
// number and is caught by the same test.
uint8_t RaceCommentary::AtPlace(uint32_t k) const {
    const uint8_t r = k < Count() ? view->runningOrder[k] : kNoRunner;
    return IsRunner(r) ? r : kNoRunner;
}

int32_t RaceCommentary::Gap(uint32_t r) const { return IsRunner(r) ? Snapshot().gap[r] : 0; }
bool RaceCommentary::Fresh(uint32_t r) const { return IsRunner(r) && Snapshot().relativeSpeed[r] >= 1; }
bool RaceCommentary::InCustomMode() const { return g_RaceMode == kRaceModeCustom || g_RaceMode == kRaceModeTrial; }

// False means the board did not take the line. Callers then leave their done bits and mentions
// untouched, so the same remark is tried again on a later tick.
bool RaceCommentary::Say(uint32_t message, int32_t speaker, bool newBoard, uint8_t wait) {
    if (!board.Say(speaker, message, newBoard, wait)) return false;
    if (g_CommentaryHook) g_CommentaryHook(message, speaker);
    return true;
}

bool RaceCommentary::SayParadeText(uint32_t message, const char* text, bool newBoard) {
    if (!board.SayText(0, text, newBoard, 0)) return false;
    if (g_CommentaryHook) g_CommentaryHook(message, 0);
    return true;
}

// Draws at random from a list of at most kMaxRunners entries. With unmentionedFirst the draw is
// limited to runners not yet named, as long as there is one.
uint8_t RaceCommentary::DrawRunner(const uint8_t* list, uint32_t count, bool unmentionedFirst) {
    if (count == 0) return kNoRunner;
    uint8_t fresh[kMaxRunners];
    uint32_t n = 0;
    if (unmentionedFirst)
        for (uint32_t k = 0; k < count; ++k)
            if (!IsMentioned(list[k])) fresh[n++] = list[k];
    // Every candidate mentioned already: the draw is among them all.
    if (n == 0) {
        std::copy(list, list + count, fresh);
        n = count;
    }
    return fresh[RandomBelow(static_cast<uint16_t>(n))];
}

// The favourite normally; the player's runner in the custom and trial modes and in irregular
// races. Gives kNoRunner if that runner is not in the field, which callers have to test.
uint8_t RaceCommentary::FeaturedRunner() const {
    uint8_t r = g_PopularityOrder[0];
    if (InCustomMode() || (view && view->conditions && view->conditions->IsIrregularRace())) r = g_PlayerRunnerIndex;
    return IsRunner(r) ? r : kNoRunner;
}

uint8_t RaceCommentary::SecondFavourite() const {
    if (view && view->conditions && view->conditions->IsIrregularRace()) return kNoRunner;
    const uint8_t r = Count() >= 2 ? g_PopularityOrder[1] : kNoRunner;
    return IsRunner(r) ? r : kNoRunner;
}

void RaceCommentary::CopyOrder() { std::memcpy(orderCopy, view->runningOrder, sizeof orderCopy); }

// Returns 1 when the caller may speak about the runner now and 0 when it should wait for the view.
// It does not wait for a missing runner, for one already on screen, or when the followed runner is
// placed further back: following sixth place, a request for fourth returns 1 and leaves the view
// alone. Otherwise the view is sent to the runner.
int RaceCommentary::FollowRunner(uint8_t i) {
    if (!IsRunner(i)) return 1;
    if (view->IsRunnerOnScreen(i)) return 1;
    const uint8_t followed = view->followedRunner;
    if (IsRunner(followed) && view->place[followed] > view->place[i]) return 1;
    view->followedRunner = i;
    return 0;
}

// Silences the leader reports and the field tour by marking their steps as done, and releases the
// followed runner. Clearing bit 14 afterwards is enough to let SecondLeaderReport start a new
// round.
void RaceCommentary::EndRunningTalk() {
    view->followedRunner = kNoRunner;
    view->flags.Clear(kViewFollowRunner);
    spotlightRunner = kNoRunner;
    for (uint32_t bit : {6u, 7u, 8u, 9u, 14u, 15u, 16u, 17u, 18u, 19u}) SetDone(bit);
}

// Called after the line about the leader has been accepted, so the answer of FollowRunner is not
// needed. lastLeader lets the next report tell whether the lead has changed.
void RaceCommentary::FollowLeader(uint8_t leader) {
    FollowRunner(leader);
    view->flags.Set(kViewFollowRunner);
    lastLeader = leader;
    Mention(leader);
    spotlightRunner = leader;
}

// Counts wins in up to five earlier runnings of a race, fewer for a young horse: at age 5 the loop
// tests back 1 and 2, because 5 > back + 2 fails at 3. With unbroken set, the count ends at the
// first running not won.
uint32_t RaceCommentary::CountRaceWins(uint32_t horse, uint32_t raceCode, bool unbroken) {
    const uint32_t age = GetHorseAge(horse);
    uint32_t wins = 0;
    for (uint32_t back = 1; back <= 5 && age > back + 2; ++back) {
        if (DidHorseWinRace(horse, static_cast<uint16_t>(raceCode), back))
            ++wins;
        else if (unbroken)
            break;
    }
    return wins;
}

// ---- Events -------------------------------------------------------------------------------------------

void RaceCommentary::Tick(int code) {
    // An event that arrives while the board is busy is dropped, not queued, so the caller has to
    // send it again. The done bits keep repeated events from repeating their lines.
    if (code < 0 || code > 95 || !view || board.IsBusy()) return;
    switch (code) {
    case kTalkEventIntroduction: Introduce(); break;
    case kTalkEventStart:
        if (!IsDone(kTalkStartCalled) && Say(kMsgStart, 0, true)) SetDone(kTalkStartCalled);
        break;
    case kTalkEventInStalls:
        if (IsDone(kTalkAllInStalls)) break;
        subject = kNoRunner;
        // The last place decides: once the rearmost runner's position is no longer negative, the
        // whole field is in.
        if (Count() > 0 && Position(AtPlace(Count() - 1)) >= 0) SetDone(kTalkAllInStalls);
        break;
    case kTalkEventGate:
        if (!IsDone(kTalkAllInStalls) || IsDone(kTalkGateReady)) break;
        // Without a subject there is nobody to name, and the gate step is completed in silence.
        if (IsRunner(subject)) {
            board.mainRunner = subject;
            if (!Say(kMsgAllInStalls)) break;
        }
        SetDone(kTalkGateReady);
        subject = kNoRunner;
        break;
    case kTalkEventCloseFinish: Say(kMsgCloseFinish, 0, true); break;
    case kTalkRunning: RunTests(); break;
    case kTalkEventParadeOpening: SayParadeOpening(); break;
    case kTalkEventChampion: SayChampionLine(); break;
    case kTalkEventParadeClosing: SayParadeClosing(); break;
    case kTalkEventWinner: SayWinner(); break;
    default:
        // Two code ranges carry a runner number: the code minus the start of its range is the
        // runner.
        if (code >= kTalkEventRunnerLine && code < kTalkEventRunnerLine + static_cast<int>(kMaxRunners))
            IntroduceRunner(static_cast<uint32_t>(code - kTalkEventRunnerLine));
        else if (code >= kTalkEventRunnerRemark && code < kTalkEventRunnerRemark + static_cast<int>(kMaxRunners))
            SayRunnerRemark(static_cast<uint32_t>(code - kTalkEventRunnerRemark));
        break;
    }
}

// Picks the opening line by mode and kind of race: 0 for custom, 1 for trial, 23 for an irregular
// away race, 24 for other irregular races and 25 for the rest.
void RaceCommentary::Introduce() {
    if (IsDone(kTalkIntroduced)) return;
    RaceConditions& c = *view->conditions;
    uint32_t message = 25;
    uint8_t main = kNoRunner;
    bool needsRunner = true;
    if (g_RaceMode == kRaceModeCustom || g_RaceMode == kRaceModeTrial) {
        main = FeaturedRunner();
        message = g_RaceMode == kRaceModeCustom ? 0 : 1;
    } else if (c.IsIrregularRace()) {
        main = IsRunner(g_PlayerRunnerIndex) ? g_PlayerRunnerIndex : kNoRunner;
        message = c.IsAwayRace() ? 23 : 24;
    } else {
        needsRunner = false;
    }
    // A race without the runner the line is about is introduced without a line.
    if (needsRunner && !IsRunner(main)) {
        SetDone(kTalkIntroduced);
        return;
    }
    if (needsRunner) board.mainRunner = main;
    if (Say(message, 0, true)) SetDone(kTalkIntroduced);
}

// Chooses which remarks may be tried at the current position. The tests check the board and their
// own done bits, so the order of the calls is their priority: an earlier one gets the first chance
// at a free board.
void RaceCommentary::RunTests() {
    const int32_t p = view->playbackPosition;
    // Positions run in tenths of a metre: a race of 1600 m ends at 16000, and goal - 6200 is 620 m
    // from the finish.
    const int32_t goal = static_cast<int32_t>(g_RaceDistance) * 10;
    // In the last 20 m the finish calls have the board to themselves.
    if (p >= goal - 200) {
        FinishLine();
        MarginLine();
        WinnerLine();
        FeaturedFinish();
        return;
    }
    // The windows are nested, not exclusive: 100 m from the finish, the 620, 120, 200 and 400 m
    // tests all run, in this order.
    if (p >= goal - 6200) {
        Remark620();
        if (p >= goal - 1200) {
            Line120();
            StraightPhases();
        }
        if (p >= goal - 2000) Phases200();
        if (p >= goal - 4000) {
            Call400();
            Featured400();
            Phases400();
        }
    }
    const uint8_t mode = view->cameraMode;
    if (mode == kCameraSide) {
        // The time, the pace and the story come ahead of the leader reports and the tour, so they
        // get a free board first.
        CheckpointTime();
        PaceComment();
        FeaturedStory();
        if (p >= 100) {
            // The start is discussed between 10 and 40 m, the early leader and the last runner
            // from there to 400 m.
            if (p < 400) {
                StartReport();
            } else if (p < 4000) {
                EarlyLeader();
                LastRunner();
            }
            FirstLeaderReport();
            SecondLeaderReport();
            FieldTour();
            TourExtra();
            FieldLength();
            // Opens in the last 1200 m of races of 3000 m or more on course 0.
            if (g_RaceCourse == 0 && g_RaceDistance >= 3000 && p >= goal - 12000) LongDistanceRemark();
        }
    } else if (mode == kCameraCorner || mode == kCameraStraight) {
        LastBend();
    }
}

// ---- The start ------------------------------------------------------------------------------------------

void RaceCommentary::StartReport() {
    // Makes two reports, the first ending with bit 2 and the second with bit 3. The first prefers
    // a good start to a slow one; the second looks for something not yet said.
    if (IsDone(3) || board.IsBusy()) return;
    uint8_t good[kMaxRunners], slow[kMaxRunners];
    uint32_t goods = 0, slows = 0;
    for (uint32_t i = 0; i < Count(); ++i) {
        if (g_RaceSim.stepFlags[i] & kStepGoodStart) good[goods++] = static_cast<uint8_t>(i);
        if (g_RaceSim.stepFlags[i] & kStepSlowStart) slow[slows++] = static_cast<uint8_t>(i);
    }
    uint8_t r = kNoRunner;
    uint32_t message = 0;
    const bool first = !IsDone(2);
    if (first) {
        ClearMentioned();
        if (goods > 0) {
            r = DrawRunner(good, goods, false);
            message = 29 + RandomBelow(3);
        } else if (slows > 0) {
            r = DrawRunner(slow, slows, false);
            message = 34 + RandomBelow(3);
        } else {
            message = 39 + RandomBelow(3);
        }
    } else if (goods >= 2) {
        // Passing true favours a good starter that the first report did not name.
        r = DrawRunner(good, goods, true);
        message = 32;
    } else if (goods == 1) {
        // A single good starter was the natural choice of the first report, so the second turns to
        // a slow starter if there is one.
        if (slows == 0) {
            r = good[0];
            message = 33;
        } else {
            r = DrawRunner(slow, slows, false);
            message = 34;
        }
    } else if (slows >= 2) {
        r = DrawRunner(slow, slows, true);
        message = 37;
    } else if (slows == 1) {
        r = slow[0];
        message = 38;
    } else {
        message = 42;
    }
    // With no runner drawn the line is a general one, and the board keeps its main runner.
    if (IsRunner(r)) board.mainRunner = r;
    if (!Say(message)) return;
    if (IsRunner(r)) Mention(r);
    SetDone(first ? 2 : 3);
}

void RaceCommentary::EarlyLeader() {
    if (IsDone(4) || board.IsBusy()) return;
    const uint8_t leader = AtPlace(0), next = AtPlace(1);
    board.secondRunner = leader;
    board.thirdRunner = next;
    // Message 48 when the leader is less than one length (28 units) clear of second place, 47 from
    // one length upwards.
    auto gapTest = [&] { return Position(leader) - Position(next) < kLength ? 48u : 47u; };
    uint32_t message = 0;
    // A leader that started well is described by its usual style first and its present state
    // second; the gap is used when neither applies.
    if (IsRunner(leader) && (g_RaceSim.stepFlags[leader] & kStepGoodStart)) {
        const uint8_t state = Snapshot().state[leader];
        if (g_UsualStyles[leader] == 0)
            message = 43;
        else if (state == kRunEasing)
            message = 44;
        else if (state == kRunHolding)
            message = 45;
        else
            message = gapTest();
    } else if (g_RaceSim.eventFlags & kEventGoodStart) {
        message = 46;
    } else {
        message = gapTest();
    }
    if (Say(message)) SetDone(4);
}

// Remarks on the runner at the rear if it started slowly or usually runs with style 3. Bit 5 is
// set even when there is nothing to say, because FirstLeaderReport waits for it.
void RaceCommentary::LastRunner() {
    if (IsDone(5) || board.IsBusy() || Count() == 0) return;
    const uint8_t last = AtPlace(Count() - 1);
    if (!IsRunner(last)) {
        SetDone(5);
        return;
    }
    board.mainRunner = last;
    uint32_t message = 0;
    if (g_RaceSim.stepFlags[last] & kStepSlowStart)
        message = 49 + RandomBelow(2);
    else if (g_UsualStyles[last] == 3)
        message = 51 + RandomBelow(2);
    if (message == 0 || Say(message)) SetDone(5);
}

// ---- The leader reports and the field tour ---------------------------------------------------------------

void RaceCommentary::FirstLeaderReport() {
    // Speaks in two steps, an opening line (bit 6) and the leader's name (bit 7). The second also
    // prepares the tour by copying the order, clearing the mentions and putting the cursor at the
    // front. A refused line repeats this preparation, so the tour begins with the order at the
    // time the leader was named.
    if (!IsDone(5) || board.IsBusy()) return;
    if (!IsDone(6)) {
        if (Say(g_RaceDistance < 2000 ? 53 : 54, 0, true, 15)) SetDone(6);
        return;
    }
    if (IsDone(7)) return;
    CopyOrder();
    ClearMentioned();
    cursor = 0;
    const uint8_t leader = IsRunner(orderCopy[0]) ? orderCopy[0] : kNoRunner;
    board.secondRunner = leader;
    const uint32_t style = IsRunner(leader) ? view->source->GetLastRunningStyle(leader) : 4;
    uint32_t message = 0;
    if (g_RaceMode == kRaceModeMain && IsRunner(leader) && leader == FeaturedRunner() && style != 4)
        message = style != 0 ? 57 : 58;
    else
        message = 59 + RandomBelow(2);
    if (!Say(message)) return;
    SetDone(7);
    FollowLeader(leader);
}

// A chain of steps through bits 14 to 17, each finished step clearing the bit of the next. It
// waits for bit 19 from FieldLength. Its last step clears bit 8, which starts another field tour,
// and the end of that tour clears bit 14 again, so reports and tours alternate until something
// ends the running talk.
void RaceCommentary::SecondLeaderReport() {
    if (!IsDone(19) || board.IsBusy()) return;
    if (!IsDone(14)) {
        if (!IsDone(kTalkRunningTalkEnded) && !Say(55, 0, true, 15)) return;
        SetDone(14);
        ClearDone(15);
        return;
    }
    if (!IsDone(15)) {
        CopyOrder();
        ClearMentioned();
        cursor = 0;
        const uint8_t leader = IsRunner(orderCopy[0]) ? orderCopy[0] : kNoRunner;
        board.mainRunner = board.secondRunner = leader;
        const bool featured = IsRunner(leader) && leader == FeaturedRunner();
        // Messages 61 and 62 are for an unchanged leader, 63 and 64 for a new one; the lower of
        // each pair is for the featured runner.
        const uint32_t message = leader == lastLeader ? (featured ? 61 : 62) : (featured ? 63 : 64);
        if (!Say(message)) return;
        SetDone(15);
        ClearDone(16);
        FollowLeader(leader);
        return;
    }
    const uint8_t leader = AtPlace(0);
    const bool sameLeader = IsRunner(leader) && leader == lastLeader;
    if (!IsDone(16)) {
        board.mainRunner = leader;
        // A surge by the same leader gets a line of its own. Otherwise the step passes silently.
        if (sameLeader && Snapshot().state[leader] == kRunSurging && !Say(65)) return;
        SetDone(16);
        ClearDone(17);
        return;
    }
    if (IsDone(17)) return;
    const int32_t lead = Position(leader) - Position(AtPlace(1));
    if (sameLeader && lead >= kLength) {
        static constexpr uint32_t kLeadMessages[5] = {66, 67, 68, 69, 70};
        // One message per full length, capped at the fifth: a lead of 90 gives (90 - 28) / 28 = 2,
        // message 68, and 140 or more gives message 70, which also raises the crowd.
        const uint32_t message = kLeadMessages[std::min((lead - kLength) / kLength, 4)];
        board.mainRunner = leader;
        if (!Say(message)) return;
        if (message == 70) PlayRaceSound(kCheerChannel, kWaveRoar, GetCrowdLevel(*view->conditions));
    }
    SetDone(17);
    // Bit 8 reopens the tour; the others make the tour begin again with the first wording for each
    // kind of gap.
    for (uint32_t bit : {8u, 10u, 11u, 12u, 13u}) ClearDone(bit);
}

// Walks the field from front to back, at most one line per call. The cursor is the place in the
// copied order and subject is the runner last named, from which the next one is described. When
// overtaking breaks that link, subject is dropped and a later call starts a new chain with a fresh
// opening line.
void RaceCommentary::FieldTour() {
    if (IsDone(8) || !(IsDone(7) || IsDone(kTalkRunningTalkEnded)) || board.IsBusy()) return;
    const uint32_t n = Count();
    const uint32_t k = cursor;
    // The whole field has been covered. The closing line depends on going and surface from 2000 m
    // upwards. Bit 8 is set only once the line is accepted, so a refusal brings the next call back
    // here.
    if (k >= n) {
        SetDone(9);
        view->followedRunner = kNoRunner;
        view->flags.Clear(kViewFollowRunner);
        subject = spotlightRunner = kNoRunner;
        uint32_t message = 112;
        if (g_RaceDistance >= 2000) message = g_RaceGoing >= 2 ? 111 : (g_RaceSurface == 1 ? 113 : 110);
        if (!Say(message)) return;
        SetDone(8);
        ClearDone(kTalkRunningTalkEnded);
        if (IsDone(19)) ClearDone(14);
        return;
    }
    // The tour walks the order as it was copied; a runner's place is where it runs now.
    const uint8_t r = IsRunner(orderCopy[k]) ? orderCopy[k] : AtPlace(k);
    if (!IsRunner(r)) {
        cursor = static_cast<uint8_t>(k + 1);
        return;
    }
    const uint8_t pl = PlaceOf(r);
    const uint8_t featured = FeaturedRunner();
    board.mainRunner = r;
    if (!IsMentioned(r) && FollowRunner(r)) {
        uint32_t message = 0;
        if (r == featured) {
            ClearDone(11);
            ClearDone(12);
            // With 16 runners, place index 15 gives 74, indexes 0 to 7 give 76 and 8 to 14 give
            // 75.
            message = pl == n - 1 ? 74 : (pl < n / 2 ? 76 : 75);
        } else if (pl == n - 1) {
            message = 77 + RandomBelow(2);
        }
        if (message != 0) {
            if (Say(message)) {
                Mention(r);
                subject = spotlightRunner = r;
            }
            return;
        }
    }
    if (!IsRunner(subject)) {
        if (IsMentioned(r)) {
            cursor = static_cast<uint8_t>(k + 1);
            CopyOrder();
            return;
        }
        if (!FollowRunner(r)) return;
        ClearDone(11);
        ClearDone(12);
        // Bits 84 to 86 remember which of the three opening lines was used last, so it is not
        // repeated at once. The limit of 16 tries keeps an unlucky series of draws from holding up
        // the tick.
        uint32_t f = RandomBelow(3);
        for (int tries = 0; IsDone(84 + f) && tries < 16; ++tries) f = RandomBelow(3);
        if (!Say(71 + f)) return;
        for (uint32_t g = 0; g < 3; ++g) {
            if (g == f)
                SetDone(84 + g);
            else
                ClearDone(84 + g);
        }
        ClearDone(9);
        Mention(r);
        subject = spotlightRunner = r;
        return;
    }
    if (subject == r) {
        uint8_t ahead[kMaxRunners];
        uint32_t count = 0;
        // Collects runners now ahead of the subject that the tour has not named, such as those
        // that have overtaken it since the order was copied.
        for (uint32_t q = 0; q < pl && q < n; ++q) {
            const uint8_t a = AtPlace(q);
            if (IsRunner(a) && !IsMentioned(a)) ahead[count++] = a;
        }
        if (count == 0) {
            // The subject no longer runs where the cursor stands, so the next runner cannot be
            // described relative to it.
            if (k != pl) subject = kNoRunner;
            cursor = static_cast<uint8_t>(k + 1);
            CopyOrder();
            return;
        }
        board.secondRunner = ahead[0];
        board.thirdRunner = count >= 2 ? ahead[1] : kNoRunner;
        ClearDone(11);
        ClearDone(12);
        if (!Say(count == 1 ? 103 : (count == 2 ? 104 : 105))) return;
        // At most two runners are handed to the board, but the whole group counts as mentioned, so
        // the tour does not go back for the rest.
        for (uint32_t q = 0; q < count; ++q) Mention(ahead[q]);
        // Returns to the subject's current place. The next call finds nobody unnamed ahead of it
        // and moves on to the runner behind.
        cursor = pl;
        CopyOrder();
        return;
    }
    // The gap line needs an unnamed runner at its copied place, behind the subject. If not, the
    // chain ends here and a later call opens a new one.
    if (IsMentioned(r) || k != pl || PlaceOf(subject) >= pl) {
        subject = kNoRunner;
        return;
    }
    if (!FollowRunner(r)) return;
    TourGapLine(r, pl);
}

// Chooses the line for the distance between the subject and the next runner behind it. Bits 10 to
// 13 record that a kind of gap was just described, so a second one in a row gets other words; pl
// varies the wording further.
void RaceCommentary::TourGapLine(uint8_t r, uint8_t pl) {
    // Distance along the course, then the sideways distance in units of ten lanes' worth of
    // position.
    const int32_t d = Position(subject) - Position(r);
    const int32_t t = std::abs(Lane(r) - Lane(subject)) / 10;
    uint32_t message = 0;
    int32_t bit = -1;
    // kTalkBits means there is nothing to clear, as ClearDone ignores it.
    uint32_t clears[2] = {kTalkBits, kTalkBits};
    // Nearly level. At place index 4 with bit 11 clear the message is 79 + 4 % 3 = 80; if index 5
    // is level as well, it is 82 + 5 % 2 = 83.
    if (d < 9 && t < 3) {
        message = IsDone(11) ? 82 + pl % 2 : 79 + pl % 3;
        bit = 11;
        clears[0] = 12;
    } else if (d >= 9 && d < kLength && t < 2) {
        message = IsDone(12) ? 86 + pl % 2 : 84 + pl % 2;
        bit = 12;
        clears[0] = 11;
    } else if (d < kLength) {
        // Less than a length apart but not close in lane: the message depends on which of the two
        // has the lower lane value.
        message = (Lane(subject) < Lane(r) ? 88 : 90) + pl % 2;
        clears[0] = 11;
    } else if (d < 2 * kLength) {
        message = 92 + pl % 3;
        clears[0] = 11;
        clears[1] = 12;
    } else if (d < 4 * kLength) {
        // Two to under four lengths, a distance of 56 to 111 units.
        message = IsDone(10) ? 99 + pl % 2 : 97 + pl % 2;
        bit = 10;
        clears[0] = 11;
        clears[1] = 12;
    } else {
        message = IsDone(13) ? 102 : 101;
        bit = 13;
        clears[0] = 11;
        clears[1] = 12;
    }
    board.mainRunner = r;
    board.secondRunner = subject;
    // A refused line leaves the bits, the mentions and the subject alone, so the gap is measured
    // afresh next time.
    if (!Say(message)) return;
    if (bit >= 0) SetDone(static_cast<uint32_t>(bit));
    for (uint32_t c : clears) ClearDone(c);
    // Lets TourExtra add a remark about the new subject.
    ClearDone(9);
    Mention(r);
    subject = spotlightRunner = r;
}

// Adds at most one remark per tour subject, and only if it is surging or being held back. Bit 9
// blocks a second one until the tour names another runner.
void RaceCommentary::TourExtra() {
    if (IsDone(8) || IsDone(9) || !IsRunner(subject) || board.IsBusy()) return;
    const uint8_t state = Snapshot().state[subject];
    if (state != kRunSurging && state != kRunHeldBack) return;
    board.mainRunner = subject;
    if (Say(state == kRunSurging ? 108 : 109)) SetDone(9);
}

// Follows the first tour and compares the spread of the field with its size. Bit 19, set at the
// end, lets SecondLeaderReport begin.
void RaceCommentary::FieldLength() {
    if (!IsDone(8) || IsDone(19) || board.IsBusy() || Count() == 0) return;
    const int32_t n = static_cast<int32_t>(Count());
    const int32_t span = Position(AtPlace(0)) - Position(AtPlace(n - 1));
    // Starts from one more than the full lengths and adds another when the remainder is over 13
    // units. A span of 300 gives 10 + 1 + 1 = 12, as the remainder is 20.
    const int32_t lengths = span / kLength + 1 + (span % kLength > 13 ? 1 : 0);
    // The expected spread and the tolerance grow with the field. For 16 runners they are 9 and 2,
    // so 12 lengths or more is called strung out with 114, 6 or fewer gives 115, and anything
    // between gives 116.
    const int32_t half = n / 2 + 1, slack = n / 10 + 1;
    uint32_t message = 116;
    if (lengths > half && lengths - half > slack)
        message = 114;
    else if (lengths < half && half - lengths > slack)
        message = 115;
    board.margin1 = lengths;
    board.margin2 = lengths + 1;
    if (Say(message)) SetDone(19);
}

// ---- The pace and the featured runner's story ------------------------------------------------------------

void RaceCommentary::CheckpointTime() {
    // Races under 1600 m have no checkpoint line. Bit 28 then stays clear here, which also keeps
    // PaceComment and, through it, FeaturedStory quiet.
    if (IsDone(28) || board.IsBusy() || g_RaceDistance < 1600) return;
    // The checkpoint is at 600 m in races under 2000 m and at 800 m in longer ones.
    const int32_t from = g_RaceDistance < 2000 ? 6000 : 8000;
    if (view->playbackPosition < from) return;
    // Clears the way for the time, the pace and the story. The running talk stays closed until the
    // end of the story reopens it.
    EndRunningTalk();
    board.time1 = g_RaceSim.checkpointTime;
    board.time2 = board.time1 + 10;
    if (!Say(g_RaceDistance < 2000 ? 155 : 156)) return;
    board.wait = 16;
    SetDone(28);
}

void RaceCommentary::PaceComment() {
    if (!IsDone(28) || IsDone(29) || board.IsBusy()) return;
    const uint32_t pace = g_RaceSim.paceIndex;
    // The checkpoint passed without a pace: nothing to comment, and the story may follow.
    if (pace > 8) {
        SetDone(29);
        return;
    }
    // Four consecutive messages belong to each pace index: index 4 with announcer 1 gives 363 + 1
    // = 364. Announcers above 3 share the fourth.
    const uint32_t message = kPaceMessages[pace] + std::min<uint32_t>(announcer, 3);
    if (!Say(message, announcer < 3 ? 1 : 0)) return;
    board.wait = 16;
    SetDone(29);
}

// Tells the story in steps marked by bits 20 to 23 and 26, one step per call. A step with no
// runner or no earlier race is marked done without a line, so missing data cannot stall the rest.
void RaceCommentary::FeaturedStory() {
    if (!IsDone(29) || IsDone(kTalkStoryEnded) || board.IsBusy()) return;
    if (InCustomMode()) {
        CustomStory();
        return;
    }
    const uint8_t f = FeaturedRunner();
    RunnerSource& source = *view->source;
    RaceConditions& c = *view->conditions;
    const uint32_t n = Count();
    if (!IsDone(20)) {
        if (!IsRunner(f)) {
            SetDone(20);
            return;
        }
        const uint32_t pl = PlaceOf(f);
        board.mainRunner = f;
        board.value0 = static_cast<int32_t>(pl);
        uint32_t message = 121;
        // With 16 runners, place index 0 gives 117, 15 gives 118, 1 to 4 give 119, 11 to 14 give
        // 120 and the middle gives 121. For 120 the board gets the number of runners behind
        // instead of the place.
        if (pl == 0) {
            message = 117;
        } else if (pl == n - 1) {
            message = 118;
        } else if (pl <= 4) {
            message = 119;
        } else if (pl + 5 >= n) {
            message = 120;
            board.value0 = static_cast<int32_t>(n - pl - 1);
        }
        if (Say(message)) SetDone(20);
        return;
    }
    if (!IsDone(21)) {
        // kRaceCount serves as "no last race", for a missing runner as well as for one without a
        // usual index.
        const uint32_t last = IsRunner(f) ? source.GetLastRaceIndex(f) : kRaceCount;
        if (last >= kRaceCount) {
            SetDone(21);
            return;
        }
        board.mainRunner = f;
        board.race = static_cast<uint16_t>(last);
        uint32_t message = 122;
        if (!source.IsAfterLongRest(c, f)) {
            const uint32_t finish = source.GetLastFinish(f), popularity = source.GetLastPopularity(f);
            board.value0 = static_cast<int32_t>(finish);
            board.value1 = static_cast<int32_t>(popularity + 1);
            // Finish and popularity count from 0. A runner that was third favourite (2) and came
            // fourth (3) did worse than expected and gets 125; from a finish of 5 on, popularity
            // no longer matters.
            if (finish == 0)
                message = 123;
            else if (finish >= 5)
                message = 126;
            else
                message = popularity < finish ? 125 : 124;
        }
        if (Say(message)) SetDone(21);
        return;
    }
    if (!IsDone(22)) {
        if (!IsRunner(f)) {
            SetDone(22);
            return;
        }
        // True means a crown is at stake, whether or not the line was accepted. SayRaceChallenge
        // sets bit 22 itself on success, so a refusal repeats this step.
        if (SayRaceChallenge(f)) return;
        board.mainRunner = f;
        // Only an away grade one race has a line here; for others the step closes at once.
        if (!(c.IsGradeOne() && c.IsAwayRace()) || Say(128)) SetDone(22);
        return;
    }
    if (!IsDone(23)) {
        const uint8_t s = SecondFavourite();
        const uint32_t last = IsRunner(s) ? source.GetLastRaceIndex(s) : kRaceCount;
        if (last >= kRaceCount) {
            SetDone(23);
            return;
        }
        board.mainRunner = s;
        board.race = static_cast<uint16_t>(last);
        const bool featuredKnown = IsRunner(f);
        uint32_t message = 0;
        if (source.IsAfterLongRest(c, s)) {
            message = featuredKnown && source.IsAfterLongRest(c, f) ? 129 : 130;
        } else {
            const uint32_t place = source.GetLastFinish(s), popularity = source.GetLastPopularity(s);
            board.value0 = static_cast<int32_t>(place);
            board.value1 = static_cast<int32_t>(popularity + 1);
            // If both runners last met in the same race, they are compared directly: 137 when the
            // second favourite won it, 136 when it finished ahead of the featured runner and 135
            // when it did not.
            if (featuredKnown && source.GetLastRaceIndex(f) == last)
                message = place == 0 ? 137 : 135 + (place < source.GetLastFinish(f) ? 1 : 0);
            else if (place == 0)
                message = 131;
            else if (place >= 5)
                message = 134;
            else
                message = 132 + (popularity < place ? 1 : 0);
        }
        if (Say(message)) SetDone(23);
        return;
    }
    if (!IsDone(26)) {
        // The story ends with the player's own runner, when there is one.
        subject = kNoRunner;
        if (IsRunner(g_PlayerRunnerIndex)) subject = board.mainRunner = g_PlayerRunnerIndex;
        SetDone(26);
        return;
    }
    if (!IsRunner(subject)) {
        SetDone(kTalkStoryEnded);
        return;
    }
    board.mainRunner = subject;
    const uint32_t popularity = source.GetLastPopularity(subject);
    // Last popularity counts from 0: the favourite of that race gets 152, as does any runner in an
    // irregular race, 1 to 4 give 153 and higher values 154.
    const uint32_t message = c.IsIrregularRace() || popularity == 0 ? 152 : 153 + (popularity > 4 ? 1 : 0);
    if (Say(message)) SetDone(kTalkStoryEnded);
}

// Returns false only when no crown is at stake. With true, bit 22 tells whether the line was
// actually said.
bool RaceCommentary::SayRaceChallenge(uint8_t f) {
    const uint32_t horse = view->source->GetHorseId(f);
    uint32_t race = 0;
    if (IsGoingForTripleCrown(horse, g_RaceId))
        race = 1307;
    else if (IsGoingForFillyCrown(horse, g_RaceId))
        race = 1308;
    else if (IsGoingForEuropeanCrown(horse, g_RaceId))
        race = 1310;
    else if (IsGoingForAmericanCrown(horse, g_RaceId))
        race = 1309;
    else
        return false;
    board.mainRunner = f;
    // The line's text comes from a data file: only a text with one place for the race's name is
    // filled in; any other is said as it is.
    board.ExpandMessageWith(kMsgChallengeFormat, GetRaceShortName(race));
    // Copied out of the board before being handed back to it, cut to the caption limit and always
    // terminated.
    char line[kCaptionTextLimit + 1];
    std::memcpy(line, board.text, sizeof line);
    line[kCaptionTextLimit] = 0;
    if (!board.SayText(0, line, false, 0)) return true;
    if (g_CommentaryHook) g_CommentaryHook(kMsgChallengeFormat, 0);
    SetDone(22);
    return true;
}

// The custom and trial modes' own story, using the same step bits as FeaturedStory. Races under
// 2000 m skip it and return straight to the running talk.
void RaceCommentary::CustomStory() {
    const uint32_t n = Count();
    if (g_RaceDistance < 2000) {
        SetDone(kTalkStoryEnded);
        return;
    }
    const int32_t speaker = announcer < 3 ? 1 : 0;
    if (!IsDone(20)) {
        if (Say(369)) SetDone(20);
        return;
    }
    if (!IsDone(21)) {
        // Draws from the more popular two thirds of the field: with 12 runners, one of the first 8
        // in popularity.
        const uint8_t r = g_PopularityOrder[RandomBelow(static_cast<uint16_t>(2 * n / 3))];
        if (!IsRunner(r)) {
            SetDone(21);
            return;
        }
        subject = board.mainRunner = r;
        if (Say(370 + std::min<uint32_t>(announcer, 2), speaker)) SetDone(21);
        return;
    }
    if (!IsDone(22)) {
        if (!IsRunner(subject)) {
            SetDone(22);
            return;
        }
        board.mainRunner = subject;
        if (Say(373)) SetDone(22);
        return;
    }
    if (!IsRunner(subject)) {
        SetDone(kTalkStoryEnded);
        return;
    }
    const uint32_t pl = PlaceOf(subject);
    board.mainRunner = subject;
    uint32_t message = 374;
    // With 12 runners, place index 0 gives 374 and 11 gives 375. Indexes 1 to 5 give 376 with the
    // number of runners ahead, and 6 to 10 give 377 with the number behind.
    if (pl == n - 1) {
        message = 375;
    } else if (pl != 0 && pl < n / 2) {
        message = 376;
        board.value0 = static_cast<int32_t>(pl);
    } else if (pl != 0) {
        message = 377;
        board.value0 = static_cast<int32_t>(n - pl - 1);
    }
    if (!Say(message)) return;
    SetDone(kTalkStoryEnded);
    // The subject is shared with the field tour, which must not take this runner for the one it
    // named last.
    subject = kNoRunner;
}

// ---- Remarks of the long races and of the last 620 m ----------------------------------------------------

void RaceCommentary::LongDistanceRemark() {
    if (IsDone(30) || board.IsBusy()) return;
    // Interrupts the leader reports and the tour for the remark. Clearing bit 14 after the line
    // starts them again with a new leader report.
    EndRunningTalk();
    if (!Say(157)) return;
    SetDone(30);
    ClearDone(14);
}

void RaceCommentary::Remark620() {
    if (IsDone(32) || board.IsBusy()) return;
    EndRunningTalk();
    // Ends the story whatever step it has reached, so FeaturedStory adds nothing more in the last
    // 620 m.
    SetDone(kTalkStoryEnded);
    if (!Say(159)) return;
    SetDone(32);
    ClearDone(14);
}

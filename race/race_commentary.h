// The race's commentary: the caller's and the announcer's lines on the caption board while a shown
// race plays, and the camera hints it gives the race view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "race/caption_board.h"
#include "race/runner_source.h"

class RaceView;
struct RaceSnapshot;

// The commentary's once-only situations share one bit field; a few bits have names of their own.
inline constexpr uint32_t kTalkIntroduced = 0;
inline constexpr uint32_t kTalkStartCalled = 1;
inline constexpr uint32_t kTalkRunningTalkEnded = 18;
inline constexpr uint32_t kTalkStoryEnded = 27;
inline constexpr uint32_t kTalkFinishSaid = 44;
inline constexpr uint32_t kTalkAllInStalls = 88;
inline constexpr uint32_t kTalkGateReady = 90;
inline constexpr uint32_t kTalkBits = 96;

// Events of the race view given to RaceCommentary::Tick.
inline constexpr int kTalkEventIntroduction = 0;
inline constexpr int kTalkEventStart = 1;
inline constexpr int kTalkEventInStalls = 88;
inline constexpr int kTalkEventGate = 90;
// The post parade: the opening line, the grey champion's line, the closing line, then for runner i
// its first line (48 + i) and its second (66 + i). Each sets the done bit of its own number.
inline constexpr int kTalkEventParadeOpening = 45;
inline constexpr int kTalkEventChampion = 46;
inline constexpr int kTalkEventParadeClosing = 47;
inline constexpr int kTalkEventRunnerLine = 48;
inline constexpr int kTalkEventRunnerRemark = 66;
// The winner's line of the winning run.
inline constexpr int kTalkEventWinner = 91;
inline constexpr int kTalkEventCloseFinish = 93;
inline constexpr int kTalkRunning = 94;   // the situation tests of the running race

// Sees every line the commentary says: its message number and speaker (0 the caller, 1 the
// announcer); null for none. Tests and the headless runs log the commentary through it.
void SetCommentaryHook(std::function<void(uint32_t message, int32_t speaker)> hook);

class RaceCommentary {
public:
    // Starts the commentary of a shown race for the view with its announcer (0-2, 3 none): the
    // caption board at the bottom of the view, with the commentary text read; nothing said yet.
    void Start(RaceView& view, uint8_t announcer);
    // Binds the view and empties every record of what was said, without touching the board.
    void Bind(RaceView& view, uint8_t announcer);
    // Releases the caption board's image.
    void Stop();
    // Codes 0-93 are events of the race view, 94 the situation tests of the running race; any
    // other code, and any code while the board is busy, does nothing.
    void Tick(int code);
    // True when the caption board has shown its whole caption.
    bool IsCaptionShown() const;
    // The gate may open (every runner is in its stall and that has been said).
    bool IsGateReady() const { return IsDone(kTalkGateReady); }
    // The finish has been called to its end: the race may end.
    bool IsFinishSaid() const { return IsDone(kTalkFinishSaid); }

    // The runner the commentary follows through the race: the player's in custom and trial races and
    // in meetings of type 3 and above, else the most popular; 18 when there is none.
    uint8_t FeaturedRunner() const;
    // 18 for meetings of type 3 and above or a field without one.
    uint8_t SecondFavourite() const;
    void CopyOrder();
    // 1 when runner i is on screen or the followed runner stands behind it; otherwise the camera
    // is sent to i and the answer is 0 (ask again on a later frame).
    int FollowRunner(uint8_t i);
    // Ends the touring talk of the middle of the race: the camera follows the leader again.
    void EndRunningTalk();
    // Wins of the race (by its code) in the last five years while the horse was older than two;
    // `unbroken` stops at the first year without a win.
    static uint32_t CountRaceWins(uint32_t horse, uint32_t raceCode, bool unbroken);
    // The message of the parade's first line for the favourite (p 0) or the second favourite (p 1)
    // of big race k (0-20): horse h, its win odds o in tenths, its stable location s and the
    // favourite's horse f. One rule of race 1009 puts f in racehorse slot 1 of the message context.
    static uint32_t FavouriteLine(uint32_t k, uint32_t h, uint32_t p, uint32_t o, uint32_t s, uint32_t f);
    // The grey champion's line: the format with the champion's and the race's names when it holds
    // exactly two "%s" and no other '%', else the text as it is (it comes from a data file).
    static void ComposeChampionLine(char* out, size_t size, const char* format, const char* name, const char* race);

    bool IsDone(uint32_t bit) const { return bit < kTalkBits && (done[bit / 8] >> (bit % 8) & 1) != 0; }
    // Setting bit 27 (the featured runner's story is over) also reopens the second leader report.
    void SetDone(uint32_t bit);
    void ClearDone(uint32_t bit);
    bool IsMentioned(uint32_t r) const { return r < kMaxRunners && (mentioned[r / 8] >> (r % 8) & 1) != 0; }
    void Mention(uint32_t r);
    void ClearMentioned();

    RaceView* view = nullptr;
    CaptionBoard board;
    uint8_t orderCopy[kMaxRunners] = {};
    uint8_t mentioned[3] = {};
    uint8_t done[kTalkBits / 8] = {};
    uint8_t lastLeader = kNoRunner;
    uint8_t subject = kNoRunner;           // the runner talked about last
    uint8_t cursor = 0;                     // the field tour's place, or the step of the finish talk
    uint8_t spotlightRunner = kNoRunner;    // the runner the commentary is talking about
    uint8_t bigRace = 21;
    uint8_t announcer = 3;

private:
    // ---- Shared ----
    uint32_t Count() const;
    bool IsRunner(uint32_t r) const { return r < Count(); }
    const RaceSnapshot& Snapshot() const;
    int32_t Position(uint32_t r) const;
    int32_t Lane(uint32_t r) const;
    uint8_t PlaceOf(uint32_t r) const;
    uint8_t AtPlace(uint32_t k) const;
    int32_t Gap(uint32_t r) const;
    bool Fresh(uint32_t r) const;
    bool InCustomMode() const;
    // Says message n by the caller on the running board; false when the board refused it.
    bool Say(uint32_t message, int32_t speaker = 0, bool newBoard = false, uint8_t wait = 0);
    // Draws a runner of the list, preferring those not yet mentioned; kNoRunner for an empty list.
    uint8_t DrawRunner(const uint8_t* list, uint32_t count, bool unmentionedFirst);
    void FollowLeader(uint8_t leader);

    // ---- Events ----
    void Introduce();
    void RunTests();

    // ---- The post parade and the winning run ----
    // Says a ready text by the caller (on a new board or continuing it) and tells the hook the
    // message it came from; false when the board refused it.
    bool SayParadeText(uint32_t message, const char* text, bool newBoard);
    void SayParadeOpening();
    void SayChampionLine();
    void SayParadeClosing();
    void IntroduceRunner(uint32_t i);
    void SayRunnerRemark(uint32_t i);
    // The first line of a runner that is neither favourite nor second favourite.
    uint32_t RunnerLine(uint32_t i, uint32_t horse, uint32_t rank);
    void SayWinner();

    // ---- The start and the middle of the race ----
    void StartReport();
    void EarlyLeader();
    void LastRunner();
    void FirstLeaderReport();
    void SecondLeaderReport();
    void FieldTour();
    void TourGapLine(uint8_t r, uint8_t pl);
    void TourExtra();
    void FieldLength();
    void CheckpointTime();
    void PaceComment();
    void FeaturedStory();
    void CustomStory();
    bool SayRaceChallenge(uint8_t f);
    void LongDistanceRemark();
    void Remark620();

    // ---- The last bend, the straight and the finish ----
    // The leader, the second runner and its gap as the phase talk reads them; `shift` is 2 for a
    // second runner within a length, less 1 when it is not fresh. Sets the board's margins.
    struct PhaseField {
        uint8_t leader = kNoRunner, second = kNoRunner, featured = kNoRunner;
        int32_t gap = 0, shift = 0;
        bool fresh = false;
    };
    PhaseField ReadPhaseField();
    void EndPhaseStep(uint32_t message, uint8_t next, uint8_t leader, bool mention);
    void LastBend();
    void Call400();
    void Featured400();
    void Phases400();
    void Phases200();
    void Line120();
    void StraightPhases();
    void FinishLine();
    void MarginLine();
    void WinnerLine();
    int WinnerMessage(bool& endsFinish);
    void FeaturedFinish();
};

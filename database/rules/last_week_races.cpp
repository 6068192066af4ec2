// Last week's races of a grade.
#include "database/rules/last_week_races.h"

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"

namespace {

// Builds the possible slot codes of last week's races and keeps those whose race passes a grade
// test. A LastWeekProbe is made with the test and the output buffer, then its meeting methods are
// called in the order the codes should appear, and Count tells how many were written.
constexpr uint32_t kMainRaceNumber = 9;
constexpr uint32_t kSideRaceNumbers = 14;

// The codes of last week's races that can carry a grade, in the order the events read them.
class LastWeekProbe {
public:
    // Steps back one week, wrapping from week 0 to 51, then splits it into four-week periods. In
    // week 10 the wanted week is 9, which is period 2, week 1.
    LastWeekProbe(bool (*keep)(uint16_t race), uint16_t* out, uint32_t room) : keep_(keep), out_(out), room_(room) {
        const uint32_t today = GetWeekOfYear();
        const uint32_t week = today == 0 ? 51 : today - 1;
        period_ = week / 4;
        week_ = week % 4;
    }

    void MainMeetings(uint32_t types) {
        for (uint32_t type = 0; type < types; ++type)
            for (uint32_t day = 0; day < 2; ++day) {
                const uint16_t code = MakeRaceCode(period_, week_, day, type, kMainRaceNumber, 0);
                if (IsRaceCodeValid(code)) Try(code);
            }
    }
    void SideMeeting(uint32_t type) {
        for (uint32_t number = 0; number < kSideRaceNumbers; ++number)
            Try(MakeRaceCode(period_, week_, 0, type, number, 0));
    }
    void Regional(uint32_t numbers) {
        for (uint32_t number = 0; number < numbers; ++number) Try(MakeRaceCode(period_, week_, 0, 5, number, 0));
    }
    uint32_t Count() const { return count_; }

private:
    void Try(uint16_t code) {
        // Once the buffer is full, further codes are dropped silently, so Count never exceeds
        // room.
        if (count_ >= room_) return;
        const uint16_t race = GetRaceIndexFromCode(code);
        // The range test must come before keep_, so the grade test is only asked about a real race
        // number.
        if (race < kRaceCount && keep_(race)) out_[count_++] = code;
    }

    bool (*keep_)(uint16_t race);
    uint16_t* out_;
    uint32_t room_;
    uint32_t count_ = 0;
    uint32_t period_ = 0;
    uint32_t week_ = 0;
};

bool IsGradeOne(uint16_t race) { return IsGradeOneRace(race) != 0; }
bool IsGradeTwoOrThree(uint16_t race) { return IsGradeTwoRace(race) != 0 || IsGradeThreeRace(race) != 0; }

}  // namespace

uint32_t CollectLastWeekGradeOneRaces(uint16_t* out, uint32_t room) {
    LastWeekProbe probe(IsGradeOne, out, room);
    probe.MainMeetings(3);
    probe.SideMeeting(3);
    probe.SideMeeting(4);
    probe.Regional(2);
    return probe.Count();
}

uint32_t CollectLastWeekGradeTwoThreeRaces(uint16_t* out, uint32_t room) {
    LastWeekProbe probe(IsGradeTwoOrThree, out, room);
    probe.MainMeetings(2);
    probe.SideMeeting(3);
    probe.Regional(1);
    return probe.Count();
}

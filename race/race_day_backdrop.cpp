// The race day's backdrop.
#include "race/race_day_backdrop.h"

#include "media/picture_archive.h"

namespace {

constexpr uint32_t kAwayMeeting = 3;
constexpr uint32_t kType5Meeting = 5;
constexpr uint32_t kValleyRacecourse = 50;

constexpr int32_t kBackdropElsewhere = 14;
constexpr int32_t kBackdropHome = 15;
constexpr int32_t kBackdropOwnPicture = 16;
constexpr int32_t kBackdropValley = 17;
constexpr int32_t kBackdropAway = 18;

}  // namespace

// Types 0 to 2 and 5 ignore the racecourse, and type 3 ignores both the flags and the racecourse.
// At racecourse 50, type 4 gives 17 while type 1 still gives 15 or 16.
int32_t GetRaceDayBackdropKey(uint32_t meetingType, uint16_t raceFlags, uint32_t racecourse) {
    if (meetingType <= 2 || meetingType == kType5Meeting)
        return (raceFlags & kRaceFlagOwnPicture) != 0 ? kBackdropOwnPicture : kBackdropHome;
    if (meetingType == kAwayMeeting) return kBackdropAway;
    return racecourse == kValleyRacecourse ? kBackdropValley : kBackdropElsewhere;
}

void DrawRaceDayBackdrop(Panel& panel, RaceConditions& conditions) {
    // The flags and the racecourse come from the shared set-up, not from the conditions, so both
    // must describe the same race.
    const int32_t key = GetRaceDayBackdropKey(conditions.GetMeetingType(), g_RaceFlags, g_RaceCourse);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], key, 0, 0, 0, panel);
}

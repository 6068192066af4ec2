// The small value and drawing functions the racehorse window, its race list and the list panels
// share: the race-record line, the earnings amount, the body-weight change, the rule that decides
// whether a horse's aptitudes are shown yet, the race list's year and rest wordings, and the
// embedded scroll bar's teardown.
#pragma once

#include <cstddef>
#include <cstdint>

class Panel;
class VScrollBar;

// The line makers write one line (at most `size` - 1 bytes, cut on a character boundary) or an
// empty string into out and return out.
const char* FormatRaceRecordLine(uint32_t horse, char* out, size_t size);

// No weight change: the horse has no last race of racing age, or no result of it holds the horse.
constexpr int32_t kNoWeightChange = 0x7FFFFFFF;
// The current body weight less the one recorded in the horse's last race.
int32_t GetHorseWeightChange(uint32_t horse);
// "(＋4)", "(±0)", "(－6)"; the empty text for kNoWeightChange.
void FormatWeightChange(int32_t change, char (&out)[16]);

// Whether the record panels show the horse's distance and trait icons: its starts reach
// 5 - its trainer's judgement grade (0 without a trainer), floored at 0, plus 5, 6, 7 or 8 for
// growth types 0-3.
bool CanShowHorseAptitudes(uint32_t horse);

// The two-digit year of a race the horse ran at codeAge, seen from its current age.
uint32_t RaceListYear(uint32_t yearMod10000, uint32_t codeAge, uint32_t horseAge);
// "放牧  ３週間" below 4 weeks, else "放牧  １カ月" with the whole months.
void FormatRestWeeks(uint32_t weeks, char (&out)[32]);

// The teardown of a scroll bar an owner embeds as a member: it leaves the owner's children (the
// member's destructor then takes its thumb, track and arrows with it).
void DestroyHitRegionPart(VScrollBar& bar);

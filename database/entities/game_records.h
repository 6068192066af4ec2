// The all-time records of the racing world kept in the game-state block: the two top-3 earnings
// lists, the horse, sire, owner, breeder and payout records and the names of their holders.
#pragma once

#include <cstdint>

// ---- Top-3 lists (entry 0 the highest; i 0-2) -------------------------------------------------------
uint32_t GetTotalEarningsBest3Value(uint32_t i);
// Value and name are set by separate calls, so an entry put in by hand needs both, and lower
// entries move down first. With 900, 700 and 500 on the list, a new 800 means entry 2 takes 700
// and its name, then entry 1 takes 800. Working downwards from the top would overwrite 700 before
// it was moved.
void SetTotalEarningsBest3Value(uint32_t i, uint32_t value);
const char* GetTotalEarningsBest3Name(uint32_t i);
void SetTotalEarningsBest3Name(uint32_t i, const char* text);   // cuts a longer text
// Takes the racehorse alone, with no amount or name, so the horse's earnings must be up to date
// before the call.
void UpdateTotalEarningsBest3(uint32_t racehorse);
uint32_t GetClassEarningsBest3Value(uint32_t i);
// Same rule as for the total list: keep the entries highest first and move the name along with its
// value.
void SetClassEarningsBest3Value(uint32_t i, uint32_t value);
const char* GetClassEarningsBest3Name(uint32_t i);
void SetClassEarningsBest3Name(uint32_t i, const char* text);
// The counterpart of UpdateTotalEarningsBest3 for the class list, again driven by the racehorse
// alone.
void UpdateClassEarningsBest3(uint32_t racehorse);

// Every record has a value and its holder's name; name setters ignore a text longer than the field.
#define RZQQV_DECLARE_RECORD(get, set, getName, setName) \
    uint32_t get();                                      \
    void set(uint32_t value);                            \
    const char* getName();                               \
    void setName(const char* text);

// ---- Horse records ---------------------------------------------------------------------------------
// The setters ignore 312 and above.
RZQQV_DECLARE_RECORD(GetRecordMostStarts, SetRecordMostStarts,
                     GetRecordMostStartsName, SetRecordMostStartsName)
RZQQV_DECLARE_RECORD(GetRecordMostWins, SetRecordMostWins,
                     GetRecordMostWinsName, SetRecordMostWinsName)
RZQQV_DECLARE_RECORD(GetRecordGradedStarts, SetRecordGradedStarts,
                     GetRecordGradedStartsName, SetRecordGradedStartsName)
RZQQV_DECLARE_RECORD(GetRecordGradedWins, SetRecordGradedWins,
                     GetRecordGradedWinsName, SetRecordGradedWinsName)
RZQQV_DECLARE_RECORD(GetRecordGradeOneStarts, SetRecordGradeOneStarts,
                     GetRecordGradeOneStartsName, SetRecordGradeOneStartsName)
RZQQV_DECLARE_RECORD(GetRecordGradeOneWins, SetRecordGradeOneWins,
                     GetRecordGradeOneWinsName, SetRecordGradeOneWinsName)
// In kg; the field is (kg - 370) / 2.
RZQQV_DECLARE_RECORD(GetRecordHeaviestWinner, SetRecordHeaviestWinner,
                     GetRecordHeaviestWinnerName, SetRecordHeaviestWinnerName)
RZQQV_DECLARE_RECORD(GetRecordLightestWinner, SetRecordLightestWinner,
                     GetRecordLightestWinnerName, SetRecordLightestWinnerName)
// In kg; the field is kg - 48.
RZQQV_DECLARE_RECORD(GetRecordTopWeightWinner, SetRecordTopWeightWinner,
                     GetRecordTopWeightWinnerName, SetRecordTopWeightWinnerName)
// In weeks, up to 312.
RZQQV_DECLARE_RECORD(GetRecordLongestLayoff, SetRecordLongestLayoff,
                     GetRecordLongestLayoffName, SetRecordLongestLayoffName)
uint32_t GetRecordHeaviestWinnerField();
// Takes the coded weight, not kilos: 520 kg is (520 - 370) / 2 = 75, and 75 * 2 + 370 gives 520
// back. An odd weight loses its last kilo, as 521 also codes to 75.
void SetRecordHeaviestWinnerField(uint32_t value);
// A field of 0 stands for 370 kg, so it is a real weight and not a mark for an empty record. Codes
// rise with the weight, so two fields compare the same way as the weights they stand for.
uint32_t GetRecordLightestWinnerField();
void SetRecordLightestWinnerField(uint32_t value);
uint32_t GetRecordTopWeightWinnerField();
// Coded as kg - 48 without halving, so whole kilos survive: 57 kg is field 9. Do not mix this code
// with the body-weight code above, which has another base and step.
void SetRecordTopWeightWinnerField(uint32_t value);

// ---- Sire records ------------------------------------------------------------------------------------
// In 10,000 yen; the field is amount / 50.
RZQQV_DECLARE_RECORD(GetRecordTopFee, SetRecordTopFee,
                     GetRecordTopFeeName, SetRecordTopFeeName)
uint32_t GetRecordTopFeeField();
// Takes the fee already divided by 50. A fee of 1,000 (10 million yen) is field 20, and 1,030 also
// becomes 20 and reads back as 1,000.
void SetRecordTopFeeField(uint32_t value);
RZQQV_DECLARE_RECORD(GetRecordSireGradeOneWins, SetRecordSireGradeOneWins,
                     GetRecordSireGradeOneWinsName, SetRecordSireGradeOneWinsName)
// 24 bits.
RZQQV_DECLARE_RECORD(GetRecordSireYearEarnings, SetRecordSireYearEarnings,
                     GetRecordSireYearEarningsName, SetRecordSireYearEarningsName)
RZQQV_DECLARE_RECORD(GetRecordSireYearWins, SetRecordSireYearWins,
                     GetRecordSireYearWinsName, SetRecordSireYearWinsName)
RZQQV_DECLARE_RECORD(GetRecordSireYearGradedWins, SetRecordSireYearGradedWins,
                     GetRecordSireYearGradedWinsName, SetRecordSireYearGradedWinsName)
RZQQV_DECLARE_RECORD(GetRecordSireYearGradeOneWins, SetRecordSireYearGradeOneWins,
                     GetRecordSireYearGradeOneWinsName, SetRecordSireYearGradeOneWinsName)

// ---- Owner records -------------------------------------------------------------------------------------
// 24 bits.
RZQQV_DECLARE_RECORD(GetRecordOwnerYearEarnings, SetRecordOwnerYearEarnings,
                     GetRecordOwnerYearEarningsName, SetRecordOwnerYearEarningsName)
RZQQV_DECLARE_RECORD(GetRecordOwnerYearWins, SetRecordOwnerYearWins,
                     GetRecordOwnerYearWinsName, SetRecordOwnerYearWinsName)
RZQQV_DECLARE_RECORD(GetRecordOwnerYearGradedWins, SetRecordOwnerYearGradedWins,
                     GetRecordOwnerYearGradedWinsName, SetRecordOwnerYearGradedWinsName)
// 8 bits.
RZQQV_DECLARE_RECORD(GetRecordOwnerYearGradeOneWins, SetRecordOwnerYearGradeOneWins,
                     GetRecordOwnerYearGradeOneWinsName, SetRecordOwnerYearGradeOneWinsName)

// ---- Breeder records -------------------------------------------------------------------------------------
RZQQV_DECLARE_RECORD(GetRecordBreederYearEarnings, SetRecordBreederYearEarnings,
                     GetRecordBreederYearEarningsName, SetRecordBreederYearEarningsName)
RZQQV_DECLARE_RECORD(GetRecordBreederYearWins, SetRecordBreederYearWins,
                     GetRecordBreederYearWinsName, SetRecordBreederYearWinsName)
RZQQV_DECLARE_RECORD(GetRecordBreederYearGradedWins, SetRecordBreederYearGradedWins,
                     GetRecordBreederYearGradedWinsName, SetRecordBreederYearGradedWinsName)
RZQQV_DECLARE_RECORD(GetRecordBreederYearGradeOneWins, SetRecordBreederYearGradeOneWins,
                     GetRecordBreederYearGradeOneWinsName, SetRecordBreederYearGradeOneWinsName)
// The ranch-name suffix code 0-4 of the holder's ranch; codes of 5 and above are ignored.
void SetRecordBreederYearEarningsSuffix(uint32_t code);
// The suffix is set apart from the value and the name, so a new record holder needs all three
// calls. Without this one the new ranch name would stand beside the suffix of the previous holder.
void SetRecordBreederYearWinsSuffix(uint32_t code);
void SetRecordBreederYearGradedWinsSuffix(uint32_t code);
void SetRecordBreederYearGradeOneWinsSuffix(uint32_t code);
// Hands back the suffix codes together in one word, unlike the setters, which take one record's
// code each.
uint32_t GetRecordBreederSuffixWord();

#undef RZQQV_DECLARE_RECORD

// ---- Payout records (amounts stored divided by 10) -----------------------------------------------------------
uint32_t GetRecordWinPayout();
// Pass the full amount, not the stored one: 12,340 yen is kept as 1,234. An amount that does not
// end in 0 loses its last digit, so 12,345 would read back as 12,340.
void SetRecordWinPayout(uint32_t amount);
const char* GetRecordWinPayoutName();
void SetRecordWinPayoutName(const char* text);
uint32_t GetRecordWinPayoutRace();
// The race is a separate part of the record, so set it together with the amount and the name.
void SetRecordWinPayoutRace(uint32_t race);
uint32_t GetRecordPlacePayout();
void SetRecordPlacePayout(uint32_t amount);
const char* GetRecordPlacePayoutName();
void SetRecordPlacePayoutName(const char* text);
uint32_t GetRecordPlacePayoutRace();
void SetRecordPlacePayoutRace(uint32_t race);
uint32_t GetRecordPlacePayoutPlace();
// A place bet can pay on more than the winner, so this record also keeps the horse's place; the
// win record needs none.
void SetRecordPlacePayoutPlace(uint32_t place);
uint32_t GetRecordQuinellaPayout();
void SetRecordQuinellaPayout(uint32_t amount);
const char* GetRecordQuinellaPayoutName(uint32_t i);
// A quinella names the first two horses in either order, so the record has a name for each, chosen
// by i, and no place.
void SetRecordQuinellaPayoutName(uint32_t i, const char* text);
uint32_t GetRecordQuinellaPayoutRace();
void SetRecordQuinellaPayoutRace(uint32_t race);
uint32_t GetRecordWidePayout();
void SetRecordWidePayout(uint32_t amount);
const char* GetRecordWidePayoutName(uint32_t i);
// A wide bet pays on a pair, so i picks one horse of it; use the same i for the name and the place
// of that horse.
void SetRecordWidePayoutName(uint32_t i, const char* text);
uint32_t GetRecordWidePayoutRace();
void SetRecordWidePayoutRace(uint32_t race);
// Test for 18 before using the result as a place.
uint32_t GetRecordWidePayoutPlace(uint32_t i);   // 18 for a bad index
void SetRecordWidePayoutPlace(uint32_t i, uint32_t place);

// The race engine's record of one horse in one race, the field of up to 18 of them and the silks
// pattern maps.
#pragma once

#include <cstdint>
#include <cstring>

inline constexpr uint32_t kMaxRunners = 18;
inline constexpr uint32_t kRunnerRecordBytes = 76;
inline constexpr uint32_t kRunnerNameBytes = 29;   // 28 bytes of text and the terminating zero

// Running styles, the same numbers everywhere in the race engine.
inline constexpr uint32_t kStyleFront = 0;
inline constexpr uint32_t kStyleStalker = 1;
inline constexpr uint32_t kStyleCloser = 2;
inline constexpr uint32_t kStyleDeepCloser = 3;

// The date a runner's filling reads; a caller filling a whole field reads it once for all runners.
struct RunnerFillDate {
    uint32_t month = 0;
    uint32_t weekOfYear = 0;
    static RunnerFillDate Today();
};

// The horse's line in its last race as filling its runner looked it up: the code, the seasons back
// and the place found there. A code of 0xFFFF says no line was looked up.
struct LastRaceLine {
    uint16_t code = 0xFFFF;
    uint8_t yearsAgo = 0;
    uint8_t place = 0;
};

// The 76 bytes in a fixed little-endian layout: custom horses and replays store exactly these
// bytes, so the offsets never move (docs/formats.md). A setter stores a safe value for any argument
// and answers 1 when the argument lay in the field's range, 0 otherwise; arguments are taken as
// unsigned, so a negative one clamps to the upper bound.
class RaceRunner {
public:
    uint8_t bytes[kRunnerRecordBytes] = {};

    static void Copy(RaceRunner* target, const RaceRunner* source);

    // Fills the whole record from the game's tables; ids above 9999 leave it untouched. A light
    // racehorse's missing values are drawn from the random generator.
    void FillFromHorse(uint32_t horse);
    // The same with the date read by the caller; `line`, when given, receives the last race's
    // line looked up for the prize level (left as it is when none was looked up).
    void FillFromHorse(uint32_t horse, const RunnerFillDate& date, LastRaceLine* line);
    void FillEarnings(uint32_t horse);

    // The name behind the origin mark's symbol, in one static buffer that the next call reuses.
    const char* DisplayName() const;
    uint32_t GetRunningStyle() const;
    uint32_t GetPattern1Shape() const;
    uint32_t GetPattern2Shape() const;

    // ---- Setters ----
    int SetName(const char* text);
    int SetAge(int32_t v);
    int SetSex(int32_t v);
    int SetSpeed(int32_t v);
    int SetStamina(int32_t v);
    int SetBestDistance(int32_t v);
    int SetDistanceMargin(int32_t v);
    int SetAptitude1(int32_t v);
    int SetAptitude2(int32_t v);
    int SetAptitude3(int32_t v);
    int SetAptitude4(int32_t v);
    int SetAptitude5(int32_t v);
    int SetAptitude6(int32_t v);
    int SetAptitude7(int32_t v);
    int SetAptitude9(int32_t v);
    int SetCoatGroup(int32_t v);
    int SetOriginMark(int32_t v);
    int SetAbilityFlag(int32_t v);
    int SetMaturity(int32_t v);
    int SetRating55(int32_t v);
    int SetCondition(int32_t v);
    int SetValueA(int32_t v);
    int SetTrait1(int32_t v);
    int SetTrait2(int32_t v);
    int SetTrait3(int32_t v);
    int SetGoingTrait(int32_t v);
    int SetValueB(int32_t v);
    int SetFlagA(int32_t v);
    int SetFlagB(int32_t v);
    int SetFlagC(int32_t v);
    int SetPlayerOwned(int32_t v);
    int SetGoingFactor(int32_t v);
    int SetTrainer(int32_t v);
    int SetEarningsLevel(int32_t v);
    int SetLastPrizeLevel(int32_t v);
    int SetBodyWeight(int32_t v);
    int SetBestBodyWeight(int32_t v);
    int SetOrder1(int32_t v);
    int SetOrder2(int32_t v);
    int SetOrder3(int32_t v);
    int SetOrderFlag(int32_t v);
    int SetLegMark1(int32_t v);
    int SetLegMark2(int32_t v);
    int SetLegMark3(int32_t v);
    int SetLegMark4(int32_t v);
    int SetWeakFlag(int32_t v);
    int SetFaceMarkGroup(int32_t v);
    int SetExperience(int32_t v);
    int SetSilksColour1(int32_t v);
    int SetSilksColour2(int32_t v);
    int SetSilksColour3(int32_t v);
    int SetSilksColour4(int32_t v);
    int SetSilksPattern1(int32_t v);
    int SetSilksPattern2(int32_t v);

    // ---- Getters ----
    const char* GetName() const { return reinterpret_cast<const char*>(bytes); }
    // The name's bytes, read to the end of its 28-byte field when it has no terminator.
    size_t NameBytes() const {
        const void* end = std::memchr(bytes, 0, kRunnerNameBytes - 1);
        return end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - bytes) : kRunnerNameBytes - 1;
    }
    uint32_t GetAge() const { return bytes[29]; }
    uint32_t GetSex() const { return bytes[30]; }
    uint32_t GetSpeed() const { return bytes[31]; }
    uint32_t GetStamina() const { return bytes[32]; }
    uint32_t GetAptitude1() const { return bytes[33]; }
    uint32_t GetAptitude2() const { return bytes[34]; }
    uint32_t GetAptitude3() const { return bytes[35]; }
    uint32_t GetAptitude4() const { return bytes[36]; }
    uint32_t GetAptitude5() const { return bytes[37]; }
    uint32_t GetAptitude6() const { return bytes[38]; }
    uint32_t GetAptitude7() const { return bytes[39]; }
    uint32_t GetCoatGroup() const { return bytes[40]; }
    uint32_t GetOriginMark() const { return bytes[41]; }
    uint32_t GetAptitude9() const { return bytes[42]; }
    uint32_t GetAbilityFlag() const { return bytes[43]; }
    uint32_t GetMaturity() const { return bytes[44]; }
    uint32_t GetRating55() const { return bytes[45]; }
    uint32_t GetCondition() const { return bytes[46]; }
    uint32_t GetValueA() const { return bytes[47]; }
    uint32_t GetTrait1() const { return bytes[48]; }
    uint32_t GetTrait2() const { return bytes[49]; }
    uint32_t GetTrait3() const { return bytes[50]; }
    uint32_t GetGoingTrait() const { return bytes[51]; }
    uint32_t GetValueB() const { return bytes[52]; }
    uint32_t GetFlags() const { return bytes[53]; }
    uint32_t GetFlagB() const { return bytes[53] & 1u; }
    uint32_t GetFlagC() const { return (bytes[53] >> 1) & 1u; }
    uint32_t GetFlagA() const { return (bytes[53] >> 2) & 1u; }
    uint32_t IsPlayerOwned() const { return (bytes[53] >> 3) & 1u; }
    uint32_t GetGoingFactor() const { return bytes[54]; }
    uint32_t GetTrainer() const { return bytes[55]; }
    uint32_t GetEarningsLevel() const { return bytes[56]; }
    uint32_t GetLastPrizeLevel() const { return bytes[57]; }
    int32_t GetBestDistance() const;
    int32_t GetDistanceMargin() const;
    uint32_t GetBodyWeight() const;
    uint32_t GetBestBodyWeight() const;
    uint32_t GetOrderWord() const;
    uint32_t GetSilksWord() const;
    uint32_t GetOrder1() const;
    uint32_t GetOrder2() const;
    uint32_t GetOrder3() const;
    uint32_t GetOrderFlag() const;
    uint32_t GetLegMark(uint32_t leg) const;   // legs 0-3
    uint32_t GetFaceMarkGroup() const;
    uint32_t GetExperience() const;
    uint32_t GetWeakFlag() const;
    uint32_t GetSilksColour(uint32_t i) const;   // colours 1-4
    uint32_t GetSilksPattern1() const;
    uint32_t GetSilksPattern2() const;

private:
    void FillEarningsOn(uint32_t horse, uint32_t weekOfYear);
    void FillLastPrize(uint32_t horse, uint32_t age, LastRaceLine* line);
    int SetByte(uint32_t offset, int32_t v, uint32_t low, uint32_t high, bool clamp);
    int SetOrderBits(uint32_t mask, uint32_t value, int ok);
    int SetSilksBits(uint32_t mask, int32_t v, uint32_t high);
};

static_assert(sizeof(RaceRunner) == kRunnerRecordBytes);

extern RaceRunner g_RaceRunners[kMaxRunners];
extern uint32_t g_RunnerCount;

// The index when it is below g_RunnerCount, else 17: a bad index reaches the last slot and never
// leaves an array of 18 (even when a caller has put more than 18 into g_RunnerCount).
// GetFieldRunnerCount is g_RunnerCount, at most 18: the bound of every walk over the per-runner
// arrays. Both are asked on every per-runner read of the race engine, so they are inline.
inline uint32_t GetFieldRunnerCount() { return g_RunnerCount < kMaxRunners ? g_RunnerCount : kMaxRunners; }
inline uint32_t ClampRunnerIndex(uint32_t index) { return index < GetFieldRunnerCount() ? index : kMaxRunners - 1; }

// The owner's silks codes to the runner's pattern classes 0-10.
uint32_t MapSilksPattern1(uint32_t ownerPattern);
uint32_t MapSilksPattern2(uint32_t ownerSecondPattern);

// A horse's strength scaled by its age in the given month index (0-11): young horses have not
// come to their full strength yet.
uint32_t ScaleMaturity(uint32_t strength, uint32_t age, uint32_t month);

// The program's message database object: the script interpreter bound to the game through typed
// entity slots, registers, entity references and the commands F and M, plus the SetMsg setters.
#pragma once

#include <cstdint>

#include "media/message_script.h"

// The kinds of entity slots, in the order of their reference kind codes.
enum class MsgSlotKind : uint8_t {
    Racehorse,
    Stallion,
    Broodmare,
    YoungHorse,
    RegistryHorse,
    Jockey,
    Secretary,
    RanchPerson,
    Ranch,
    Trainer,
    Owner,
    SpecialPerson,
    Race,
};
inline constexpr uint32_t kMsgSlotKindCount = 13;

struct MsgSlotKindInfo {
    uint8_t firstCode;    // reference kind code of slot 0
    uint8_t slotCount;
    uint16_t none;        // the kind's "none" id, also what a slot beyond the count reads as
};
const MsgSlotKindInfo& GetMsgSlotKindInfo(MsgSlotKind kind);

// Reference kind codes outside the entity slots.
inline constexpr uint8_t kMsgRefPlayer = 54;
inline constexpr uint8_t kMsgRefFirstRegister = 55;   // registers 0-5: codes 55-60
inline constexpr uint8_t kMsgRefLastRegister = 60;
inline constexpr uint8_t kMsgRefChance = 100;
inline constexpr uint8_t kMsgRefRandom = 101;
inline constexpr uint8_t kMsgRefFirstDate = 201;
inline constexpr uint8_t kMsgRefLastDate = 206;

// A reference in a shown text that came out as nothing visible (an empty or blank text): the
// message being run, the reference's kind code (the player's is kMsgRefPlayer), the id in its slot
// and the property.
struct BlankReference {
    uint32_t message = 0;
    uint8_t kindCode = 0;
    uint16_t id = 0;
    uint8_t property = 0;
};
using BlankReferenceReport = void (*)(const BlankReference& reference);
// The report the message engine makes of every such reference (none at first: the program shows
// the text as it is, the tests' main turns a report into a failure). Returns the report it replaces.
BlankReferenceReport SetBlankReferenceReport(BlankReferenceReport report);

class MessageScript : public MessageScriptBase {
public:
    static constexpr const char* kFileName = "RZQDATAA.RZQ";
    static constexpr uint32_t kEntitySlotCount = 50;
    // The wait of command F is given in seconds; longer waits are cut here so the frame count
    // stays inside an int.
    static constexpr uint32_t kLongestWait = 32767;

    MessageScript();

    void AfterRun() override;
    void WaitCommand() override;
    void SetContextCommand() override;
    uint32_t ExpandReference(char* text) override;
    int32_t EvalMessage(uint32_t id) override;
    // GetMessageText: the five fixed slots are set, then the message runs.
    const char* RunMessage(uint32_t id) override;
    const char* GetMessageText(uint32_t id) { return RunMessage(id); }

    // The setter rule: stored only when the slot is below the kind's count and the value is at
    // most the kind's "none" (races take any value).
    void SetSlot(MsgSlotKind kind, uint16_t value, uint32_t slot);
    uint16_t GetSlot(MsgSlotKind kind, uint32_t slot) const;
    void SetRegister(int32_t value, uint32_t index);

protected:
    // Stores an expression's value in the slot or register that a kind code names (command M);
    // the player, chance, random and date codes and unknown codes store nothing.
    void StoreByKindCode(uint8_t code, uint32_t value);
    // The number literal whose first byte has been read.
    uint32_t ReadNumberLiteral(uint8_t first);
    uint32_t ExpandEntityReference(MsgSlotKind kind, uint8_t kindCode, uint16_t id, char* text);
    uint32_t ExpandPlayerReference(char* text);
    // Writes a text property into an output's buffer; a text that shows nothing is reported.
    void PutPropertyText(char* text, const char* value, uint8_t kindCode, uint16_t id, uint8_t property);
    uint32_t ExpandRegisterReference(int32_t value, char* text);

private:
    uint16_t slots_[kEntitySlotCount] = {};
    uint32_t running_ = 0;   // the message RunMessage runs
};

// The one message database object of the program.
extern MessageScript g_MessageScript;

// Start-up and shutdown.
int OpenMessageScript(uint32_t bufferSize);
void CloseMessageScript();

// The context setters, each (value, slot).
void SetMsgRacehorse(uint16_t value, uint32_t slot);
void SetMsgStallion(uint16_t value, uint32_t slot);
void SetMsgBroodmare(uint16_t value, uint32_t slot);
void SetMsgYoungHorse(uint16_t value, uint32_t slot);
void SetMsgRegistryHorse(uint16_t value, uint32_t slot);
void SetMsgJockey(uint16_t value, uint32_t slot);
void SetMsgSecretary(uint16_t value, uint32_t slot);
void SetMsgRanchPerson(uint16_t value, uint32_t slot);
void SetMsgRanch(uint16_t value, uint32_t slot);
void SetMsgTrainer(uint16_t value, uint32_t slot);
void SetMsgOwner(uint16_t value, uint32_t slot);
void SetMsgSpecialPerson(uint16_t value, uint32_t slot);
void SetMsgRace(uint16_t value, uint32_t slot);
void SetMsgRegister(int32_t value, uint32_t index);

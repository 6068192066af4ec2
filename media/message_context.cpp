// The program's message database object: the script interpreter bound to the game through typed
// entity slots, registers, entity references and the commands F and M, plus the SetMsg setters.
#include "media/message_context.h"

#include "framework/input_event.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "media/message_refs.h"

// Binds a script interpreter to the game's state. Callers put ids into typed slots and numbers
// into registers, then RunMessage fills five fixed slots and hands over to the base class. While a
// script runs, its references are expanded here: a kind code picks a slot, the player, a register,
// a chance, a random number or a date, and a following property byte picks what is wanted. Numbers
// come back as return values, texts go into the caller's buffer with a return value of 0. Slots
// keep their ids between runs, so context must be set before the message that uses it.
MessageScript g_MessageScript;

namespace {

// Kinds in code order; the storage of their slots follows one another in the same order.
constexpr MsgSlotKindInfo kKindInfo[kMsgSlotKindCount] = {
    {1, 3, 10000},    // racehorse
    {4, 3, 450},      // stallion
    {7, 3, 2310},     // broodmare
    {10, 3, 2400},    // young horse
    {13, 3, 20000},   // registry horse
    {19, 4, 400},     // jockey
    {23, 5, 3},       // secretary
    {28, 5, 102},     // ranch person
    {33, 4, 98},      // ranch
    {37, 4, 222},     // trainer
    {41, 6, 238},     // owner
    {47, 4, 6},       // special person
    {51, 3, 0xFFFF},  // race
};

// Sums the slot counts of the kinds before this one. Jockeys start at 3+3+3+3+3 = 15 although
// their first code is 19, so a reference code can't index the storage directly.
constexpr uint32_t StorageStart(uint32_t kind) {
    uint32_t start = 0;
    for (uint32_t k = 0; k < kind; ++k) start += kKindInfo[k].slotCount;
    return start;
}

// Keeps slots_ exactly as long as the table needs; a changed slot count without a changed
// kEntitySlotCount stops the build instead of letting SetSlot write past the array.
static_assert(StorageStart(kMsgSlotKindCount) == MessageScript::kEntitySlotCount);

// The kind and slot a reference kind code names; false for the codes 16-18 and every code that
// is no entity slot.
bool DecodeReferenceKind(uint8_t code, MsgSlotKind& kind, uint32_t& slot) {
    for (uint32_t k = 0; k < kMsgSlotKindCount; ++k) {
        const MsgSlotKindInfo& info = kKindInfo[k];
        // Code 45 lies in the owners' range 41-46 and gives slot 45 - 41 = 4.
        if (code >= info.firstCode && code < info.firstCode + info.slotCount) {
            kind = static_cast<MsgSlotKind>(k);
            slot = code - info.firstCode;
            return true;
        }
    }
    return false;
}

// Registry horses are left out, so properties 169 and 170 are texts for these four kinds but
// numbers for a registry horse.
bool IsHorseKind(MsgSlotKind kind) {
    return kind == MsgSlotKind::Racehorse || kind == MsgSlotKind::Stallion ||
           kind == MsgSlotKind::Broodmare || kind == MsgSlotKind::YoungHorse;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

BlankReferenceReport g_BlankReferenceReport = nullptr;

// Whether a text shows anything: a byte other than a space and a character other than the
// full-width space.
bool ShowsSomething(const char* text) {
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
        if (*p == ' ') continue;
        // 0x81 0x40 is the full-width space in Shift-JIS. Reading p[1] stays inside the string
        // because p[0] is not the terminator, and the extra step skips the second byte.
        if (p[0] == 0x81 && p[1] == 0x40) {
            ++p;
            continue;
        }
        return true;
    }
    return false;
}

constexpr uint16_t kPlayerRanch = 41;
constexpr uint16_t kPlayerOwner = 56;
constexpr uint16_t kPartnerOwner = 57;

}  // namespace

// Returning the old report lets a caller put it back afterwards; nullptr turns reporting off.
BlankReferenceReport SetBlankReferenceReport(BlankReferenceReport report) {
    BlankReferenceReport previous = g_BlankReferenceReport;
    g_BlankReferenceReport = report;
    return previous;
}

const MsgSlotKindInfo& GetMsgSlotKindInfo(MsgSlotKind kind) {
    // The modulo keeps the index inside the table for an out-of-range kind: 13 reads entry 0.
    return kKindInfo[static_cast<uint32_t>(kind) % kMsgSlotKindCount];
}

MessageScript::MessageScript() : MessageScriptBase(kFileName) {}

void MessageScript::AfterRun() {}

int32_t MessageScript::EvalMessage(uint32_t id) { return 0; }

const char* MessageScript::RunMessage(uint32_t id) {
    // These five slots are overwritten on every run, so whatever a setter left in them is lost.
    // Scripts reach them by codes 27, 32, 36, 45 and 46.
    SetSlot(MsgSlotKind::Secretary, GetMsgPlayerSecretary(), 4);
    SetSlot(MsgSlotKind::RanchPerson, GetMsgPlayerRanchPerson(), 4);
    SetSlot(MsgSlotKind::Ranch, kPlayerRanch, 3);
    SetSlot(MsgSlotKind::Owner, kPlayerOwner, 4);
    SetSlot(MsgSlotKind::Owner, kPartnerOwner, 5);
    // Must be set before the base class runs the script, because PutPropertyText names this
    // message in its reports.
    running_ = id;
    return MessageScriptBase::RunMessage(id);
}

void MessageScript::SetSlot(MsgSlotKind kind, uint16_t value, uint32_t slot) {
    uint32_t k = static_cast<uint32_t>(kind);
    if (k >= kMsgSlotKindCount) return;
    const MsgSlotKindInfo& info = kKindInfo[k];
    // A rejected value leaves the slot's earlier id in place. The "none" id itself is accepted,
    // which is how a slot is emptied.
    if (slot >= info.slotCount || value > info.none) return;
    slots_[StorageStart(k) + slot] = value;
}

uint16_t MessageScript::GetSlot(MsgSlotKind kind, uint32_t slot) const {
    uint32_t k = static_cast<uint32_t>(kind);
    if (k >= kMsgSlotKindCount) return 0;
    const MsgSlotKindInfo& info = kKindInfo[k];
    if (slot >= info.slotCount) return info.none;
    // A slot that was never set reads as id 0, not as the kind's "none", since the array starts
    // zeroed.
    return slots_[StorageStart(k) + slot];
}

void MessageScript::SetRegister(int32_t value, uint32_t index) {
    if (index < kRegisterCount) registers_[index] = value;
}

void MessageScript::WaitCommand() {
    uint8_t b = ReadScriptByte();
    // Any byte other than 0 ends the command here, with that byte consumed and no expression read.
    if (IsRunAborted() || b != 0) return;
    uint32_t seconds = EvalMessageExpression(nullptr);
    if (IsRunAborted()) return;
    // The value is unsigned, so a negative result such as -1 arrives as a huge number and is also
    // cut to 32767.
    if (seconds > kLongestWait) seconds = kLongestWait;
    WaitTenFoldOrInput(static_cast<int>(seconds), kMainWindowId);
}

void MessageScript::SetContextCommand() {
    uint8_t b = ReadScriptByte();
    if (IsRunAborted() || b != 2) return;
    uint8_t code = ReadScriptByte();
    uint32_t value = EvalMessageExpression(nullptr);
    // Checked before storing, so an expression broken off midway changes no slot or register.
    if (IsRunAborted()) return;
    StoreByKindCode(code, value);
}

void MessageScript::StoreByKindCode(uint8_t code, uint32_t value) {
    MsgSlotKind kind;
    uint32_t slot;
    if (DecodeReferenceKind(code, kind, slot)) {
        SetSlot(kind, static_cast<uint16_t>(value), slot);
    } else if (code >= kMsgRefFirstRegister && code <= kMsgRefLastRegister) {
        // Code 57 stores into register 57 - 55 = 2.
        SetRegister(static_cast<int32_t>(value), code - kMsgRefFirstRegister);
    }
}

// The first byte decides the form: '%' or a digit starts a literal, 2 introduces a kind code, and
// anything else yields 0. An aborted run also yields 0, so callers can tell the two apart only
// through IsRunAborted.
uint32_t MessageScript::ExpandReference(char* text) {
    uint8_t first = ReadScriptByte();
    if (IsRunAborted()) return 0;
    if (first == '%' || IsDigit(first)) return ReadNumberLiteral(first);
    if (first != 2) return 0;

    uint8_t code = ReadScriptByte();
    if (IsRunAborted()) return 0;
    MsgSlotKind kind;
    uint32_t slot;
    if (DecodeReferenceKind(code, kind, slot)) return ExpandEntityReference(kind, code, GetSlot(kind, slot), text);
    if (code == kMsgRefPlayer) return ExpandPlayerReference(text);
    if (code >= kMsgRefFirstRegister && code <= kMsgRefLastRegister) {
        return ExpandRegisterReference(registers_[code - kMsgRefFirstRegister], text);
    }
    if (code == kMsgRefChance) {
        uint32_t p = EvalMessageExpression(nullptr);
        return IsRunAborted() ? 0 : (ChancePercent(p) ? 1u : 0u);
    }
    if (code == kMsgRefRandom) {
        uint32_t n = EvalMessageExpression(nullptr);
        return IsRunAborted() ? 0 : RandomBelow(static_cast<uint16_t>(n));
    }
    if (code >= kMsgRefFirstDate && code <= kMsgRefLastDate) return GetMsgDateValue(code);
    return 0;
}

uint32_t MessageScript::ReadNumberLiteral(uint8_t first) {
    // Holds 11 characters and the terminator. Further digits stay unread in the script.
    char digits[12];
    uint32_t n = 0;
    digits[n++] = static_cast<char>(first);
    while (n < 11 && IsDigit(PeekScriptByte())) digits[n++] = static_cast<char>(ReadScriptByte());
    digits[n] = 0;
    return static_cast<uint32_t>(ParseInt(digits));
}

void MessageScript::PutPropertyText(char* text, const char* value, uint8_t kindCode, uint16_t id, uint8_t property) {
    // A missing text returns before the report, so only a text that exists but shows nothing is
    // reported.
    if (value == nullptr || text == nullptr) return;
    PutReferenceText(text, value);
    if (g_BlankReferenceReport != nullptr && !ShowsSomething(value))
        g_BlankReferenceReport(BlankReference{running_, kindCode, id, property});
}

uint32_t MessageScript::ExpandEntityReference(MsgSlotKind kind, uint8_t kindCode, uint16_t id, char* text) {
    // Peeked rather than read, because a byte below 32 belongs to whatever follows the reference
    // and must stay in the script.
    int property = PeekScriptByte();
    // A byte below 32 is no property: the id itself is the value and the byte is read next.
    if (property < 32) return id;
    ReadScriptByte();
    uint8_t code = static_cast<uint8_t>(property);
    // Codes from 200 are texts and 100-199 are numbers, with 169 and 170 as the horse exception.
    // Codes 32-99 are consumed and give 0.
    bool isText = code >= 200 || (IsHorseKind(kind) && (code == 169 || code == 170));
    if (isText) {
        char scratch[kTextBufferSize];
        // Gives the buffer a valid empty string before the getter sees it. It lives only until
        // this function returns, so the text has to be copied out before then.
        scratch[0] = 0;
        PutPropertyText(text, GetMsgEntityText(kind, id, code, scratch, sizeof scratch), kindCode, id, code);
        return 0;
    }
    if (code >= 100) return GetMsgEntityNumber(kind, id, code);
    return 0;
}

uint32_t MessageScript::ExpandPlayerReference(char* text) {
    int property = PeekScriptByte();
    // The player has no slot id to fall back on, so a reference without a property is 0.
    if (property < 32) return 0;
    ReadScriptByte();
    uint8_t code = static_cast<uint8_t>(property);
    if (code >= 200) {
        char scratch[kTextBufferSize];
        scratch[0] = 0;
        // Reported with id 0, since no slot is involved.
        PutPropertyText(text, GetMsgPlayerText(code, scratch, sizeof scratch), kMsgRefPlayer, 0, code);
        return 0;
    }
    if (code >= 100) return GetMsgPlayerNumber(code);
    return 0;
}

uint32_t MessageScript::ExpandRegisterReference(int32_t value, char* text) {
    int property = PeekScriptByte();
    if (property < 32) return static_cast<uint32_t>(value);
    ReadScriptByte();
    // Indexed by property - 200, so 201 formats the value with "%d". The order of the entries is
    // part of the script format.
    static constexpr const char* kFormats[4] = {"%k", "%d", "%u", "%y"};
    // Same value as with no property at all, but here the property byte has been consumed.
    if (property == 100) return static_cast<uint32_t>(value);
    if (property >= 200 && property <= 203) {
        char formatted[kTextBufferSize];
        FormatString(formatted, kFormats[property - 200], value);
        PutReferenceText(text, formatted);
    }
    return 0;
}

// ---- Program-wide entry points --------------------------------------------------------------------

int OpenMessageScript(uint32_t bufferSize) { return g_MessageScript.OpenMessageScript(bufferSize); }

void CloseMessageScript() { g_MessageScript.CloseMessageScript(); }

void SetMsgRacehorse(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Racehorse, value, slot); }
void SetMsgStallion(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Stallion, value, slot); }
void SetMsgBroodmare(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Broodmare, value, slot); }
void SetMsgYoungHorse(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::YoungHorse, value, slot); }
void SetMsgRegistryHorse(uint16_t value, uint32_t slot) {
    g_MessageScript.SetSlot(MsgSlotKind::RegistryHorse, value, slot);
}
void SetMsgJockey(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Jockey, value, slot); }
// Slot 4 is refilled by RunMessage; only slots 0-3 carry a caller's id into a message.
void SetMsgSecretary(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Secretary, value, slot); }
void SetMsgRanchPerson(uint16_t value, uint32_t slot) {
    g_MessageScript.SetSlot(MsgSlotKind::RanchPerson, value, slot);
}
void SetMsgRanch(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Ranch, value, slot); }
void SetMsgTrainer(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Trainer, value, slot); }
// RunMessage resets slots 4 and 5 to owners 56 and 57, which leaves slots 0-3 for callers.
void SetMsgOwner(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Owner, value, slot); }
void SetMsgSpecialPerson(uint16_t value, uint32_t slot) {
    g_MessageScript.SetSlot(MsgSlotKind::SpecialPerson, value, slot);
}
// Races have 0xFFFF as "none", so no 16-bit value is refused; only the slot, 0-2, is checked.
void SetMsgRace(uint16_t value, uint32_t slot) { g_MessageScript.SetSlot(MsgSlotKind::Race, value, slot); }
// Unlike the slots, a register takes any 32-bit value; an index past the last register is ignored.
void SetMsgRegister(int32_t value, uint32_t index) { g_MessageScript.SetRegister(value, index); }

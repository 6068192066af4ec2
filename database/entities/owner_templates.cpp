// The owner horse templates: the honoured-horse summaries of the rival owners, their fields, names
// and the checked copy in from owner files.
#include "database/entities/owner_templates.h"

#include "database/storage/kana_code.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/strings.h"

namespace {

// Unpacks and stores 24-byte horse summaries, kept in one table for the rival owners and addressed
// by the index that GetTemplateIndex derives. Each getter hands Get a Field, which gives a value's
// byte offset, its bits and in some cases its maximum, and Get reads the value from the entry in
// place. Summaries enter as raw bytes through SetOwnerHorseTemplate, which tests them with
// IsTemplateSummarySound before copying them, and leave whole through CopyOwnerHorseTemplate.
// Apart from that, only the availability bit can be changed on its own.
constexpr Field kGrowthType = BitsOf32(0, 0, 2);
constexpr Field kGrowthPersistence = BitsOf32(0, 2, 2);
constexpr Field kTemper1 = BitsOf32(0, 4, 2);
constexpr Field kHealth2 = BitsOf32(0, 6, 2);
constexpr Field kHealth1 = BitsOf32(0, 8, 2);
constexpr Field kFlexibility1 = BitsOf32(0, 10, 2);
constexpr Field kFlexibility2 = BitsOf32(0, 12, 2);
constexpr Field kGuts1 = BitsOf32(0, 14, 2);
constexpr Field kGuts2 = BitsOf32(0, 16, 2);
constexpr Field kTemper2 = BitsOf32(0, 18, 2);
// The fourth number is the highest value allowed where the bits could hold more: two bits reach 3,
// but this field stops at 2. IsTemplateSummarySound compares against it, so a new field with such
// a limit belongs in its list too.
constexpr Field kSurface = BitsOf32(0, 20, 2, 2);
constexpr Field kRunnerC = BitsOf32(0, 24, 2);
constexpr Field kRunnerA = BitsOf32(0, 26, 2);
constexpr Field kRunnerB = BitsOf32(0, 28, 2);
constexpr Field kDistanceCode = BitsOf32(4, 0, 4, 10);
constexpr Field kCountry = BitsOf32(4, 4, 4, 8);
constexpr Field kSex = BitsOf32(4, 8, 2, 2);
constexpr Field kPictureVariant2 = BitsOf32(4, 10, 2, 2);
constexpr Field kPictureVariant1 = BitsOf32(4, 12, 2, 2);
constexpr Field kExtraFlag = BitsOf32(4, 14, 1);
constexpr Field kFlag3 = BitsOf32(4, 15, 1);
constexpr Field kFlag4 = BitsOf32(4, 16, 1);
constexpr Field kAvailable = BitsOf32(4, 17, 1);
constexpr Field kSpeed = BitsOf32(4, 18, 7, 100);
constexpr Field kStamina = BitsOf32(4, 25, 7, 100);
constexpr Field kPictureIndex = BitsOf16(8, 0, 7);
constexpr Field kFaceMark = BitsOf16(8, 7, 5, 20);
constexpr Field kTrainer = PlainU16(10, 222);
constexpr uint16_t kName = 12;
constexpr uint32_t kNameBytes = 12;

uint32_t Get(uint32_t index, const Field& f) { return ReadField(GetOwnerHorseTemplate(index), f); }
// The leg marks are single bits 12-15 of the 16-bit word at byte 8, just above the face mark in
// bits 7-11, so leg must stay 0-3.
uint32_t LegMark(uint32_t index, uint8_t leg) { return Get(index, BitsOf16(8, static_cast<uint8_t>(12 + leg), 1)); }

}  // namespace

void ClearOwnerHorseTemplateTable() {
    if (g_OwnerHorseTemplateTable.IsAllocated()) {
        FillBytes(g_OwnerHorseTemplateTable.Data(), g_OwnerHorseTemplateTable.BlockBytes(), 0);
    }
}

uint32_t GetTemplateIndex(uint32_t owner, uint32_t slot) {
    // The slot test keeps owners apart: owner 40 with slot 30 would otherwise give 30, which is
    // slot 0 of owner 41.
    if (owner < 40 || owner > 55 || slot >= kTemplatesPerOwner) return kTemplateCount;
    // 1200 is 40 x 30, so owner 40 slot 0 gives 0 and owner 55 slot 29 gives 1650 + 29 - 1200 =
    // 479.
    return owner * kTemplatesPerOwner + slot - 1200;
}

uint32_t GetTemplateGrowthType(uint32_t index) { return Get(index, kGrowthType); }
uint32_t GetTemplateGrowthPersistence(uint32_t index) { return Get(index, kGrowthPersistence); }
uint32_t GetTemplateTemper1(uint32_t index) { return Get(index, kTemper1); }
uint32_t GetTemplateHealth2(uint32_t index) { return Get(index, kHealth2); }
uint32_t GetTemplateHealth1(uint32_t index) { return Get(index, kHealth1); }
uint32_t GetTemplateFlexibility1(uint32_t index) { return Get(index, kFlexibility1); }
uint32_t GetTemplateFlexibility2(uint32_t index) { return Get(index, kFlexibility2); }
uint32_t GetTemplateGuts1(uint32_t index) { return Get(index, kGuts1); }
uint32_t GetTemplateGuts2(uint32_t index) { return Get(index, kGuts2); }
uint32_t GetTemplateTemper2(uint32_t index) { return Get(index, kTemper2); }
uint32_t GetTemplateSurface(uint32_t index) { return Get(index, kSurface); }
uint32_t GetTemplateRunnerCodeC(uint32_t index) { return Get(index, kRunnerC); }
uint32_t GetTemplateRunnerCodeA(uint32_t index) { return Get(index, kRunnerA); }
uint32_t GetTemplateRunnerCodeB(uint32_t index) { return Get(index, kRunnerB); }
uint32_t GetTemplateSex(uint32_t index) { return Get(index, kSex); }
uint32_t GetTemplatePictureVariant2(uint32_t index) { return Get(index, kPictureVariant2); }
uint32_t GetTemplatePictureVariant1(uint32_t index) { return Get(index, kPictureVariant1); }
uint32_t GetTemplateExtraFlag(uint32_t index) { return Get(index, kExtraFlag); }
uint32_t GetTemplateFlag3(uint32_t index) { return Get(index, kFlag3); }
uint32_t GetTemplateFlag4(uint32_t index) { return Get(index, kFlag4); }
int IsTemplateAvailable(uint32_t index) { return Get(index, kAvailable) != 0 ? 1 : 0; }
void SetTemplateAvailable(uint32_t index, uint32_t flag) {
    // The field is one bit wide, so any nonzero flag is reduced to 1 before it is stored.
    WriteField(GetOwnerHorseTemplate(index), kAvailable, flag ? 1 : 0);
}
uint32_t GetTemplateSpeed(uint32_t index) { return Get(index, kSpeed); }
uint32_t GetTemplateStamina(uint32_t index) { return Get(index, kStamina); }
uint32_t GetTemplatePictureIndex(uint32_t index) { return Get(index, kPictureIndex); }
uint32_t GetTemplateFaceMark(uint32_t index) { return Get(index, kFaceMark); }
uint32_t GetTemplateLegMark0(uint32_t index) { return LegMark(index, 0); }
uint32_t GetTemplateLegMark1(uint32_t index) { return LegMark(index, 1); }
uint32_t GetTemplateLegMark2(uint32_t index) { return LegMark(index, 2); }
uint32_t GetTemplateLegMark3(uint32_t index) { return LegMark(index, 3); }
uint32_t GetTemplateTrainer(uint32_t index) { return Get(index, kTrainer); }

// The text stays valid only until the next call, which clears and refills the same buffer; copy it
// before asking for a second name.
const char* GetTemplateName(uint32_t index) {
    static char text[30];
    // The extra zero byte ends the code even when all 12 bytes of the field are in use.
    uint8_t code[kNameBytes + 1] = {};
    const uint8_t* field = GetOwnerHorseTemplate(index) + kName;
    for (uint32_t i = 0; i < kNameBytes && field[i] != 0; ++i) code[i] = field[i];
    FillBytes(text, sizeof text, 0);
    DecodeKanaName(code, text, sizeof text);
    return text;
}

void CopyOwnerHorseTemplate(uint32_t index, uint8_t* buffer) {
    // CopyBytes takes the source first and the destination second, the reverse of memcpy. The
    // buffer needs room for 24 bytes.
    if (buffer != nullptr) CopyBytes(GetOwnerHorseTemplate(index), buffer, kTemplateBytes);
}

bool IsTemplateSummarySound(const uint8_t* buffer) {
    if (buffer == nullptr) return false;
    // These are the fields declared with a maximum of their own; the others are not tested.
    for (const Field* f : {&kSurface, &kDistanceCode, &kCountry, &kSex, &kPictureVariant2, &kPictureVariant1, &kSpeed,
                           &kStamina, &kFaceMark, &kTrainer}) {
        // One bad value rejects the whole summary: speed has 7 bits and can read up to 127, so a
        // stored 101 fails against 100.
        if (ReadField(buffer, *f) > f->max) return false;
    }
    return true;
}

// A null buffer leaves the entry as it was, while an unsound one erases it.
void SetOwnerHorseTemplate(uint32_t index, const uint8_t* buffer) {
    if (buffer == nullptr) return;
    uint8_t* entry = GetOwnerHorseTemplate(index);
    if (!IsTemplateSummarySound(buffer)) {
        // A damaged summary cannot be handed to a horse: the entry holds no template.
        FillBytes(entry, kTemplateBytes, 0);
        // The zeroed entry has its availability bit clear as well, so IsTemplateAvailable returns
        // 0 for it.
        return;
    }
    CopyBytes(buffer, entry, kTemplateBytes);
    // The name is 10 code bytes; the last two bytes of its field are its terminator.
    entry[kName + 10] = 0;
    // The terminator has to be written after the copy, which would otherwise put the buffer's own
    // bytes back here.
    entry[kName + 11] = 0;
}

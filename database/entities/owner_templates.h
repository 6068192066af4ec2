// The owner horse templates: for each rival owner 40-55 the 30 honoured-horse summaries of that
// owner's own hall of honour, which the owner's young horses may take over at their debut.
#pragma once

#include <cstdint>

inline constexpr uint32_t kTemplateCount = 480;    // entries 0-479; 480 is the spare
inline constexpr uint32_t kTemplateBytes = 24;
inline constexpr uint32_t kTemplatesPerOwner = 30;

// Block operations (AllocOwnerHorseTemplateTable ... GetOwnerHorseTemplate) are declared with the
// static objects; a bad index reaches the spare entry.
void ClearOwnerHorseTemplateTable();
// The entry of an owner (40-55) and slot (0-29): owner x 30 + slot - 1200.
uint32_t GetTemplateIndex(uint32_t owner, uint32_t slot);

uint32_t GetTemplateGrowthType(uint32_t index);
uint32_t GetTemplateGrowthPersistence(uint32_t index);
uint32_t GetTemplateTemper1(uint32_t index);
uint32_t GetTemplateHealth2(uint32_t index);
uint32_t GetTemplateHealth1(uint32_t index);
uint32_t GetTemplateFlexibility1(uint32_t index);
uint32_t GetTemplateFlexibility2(uint32_t index);
uint32_t GetTemplateGuts1(uint32_t index);
uint32_t GetTemplateGuts2(uint32_t index);
uint32_t GetTemplateTemper2(uint32_t index);
uint32_t GetTemplateSurface(uint32_t index);
uint32_t GetTemplateRunnerCodeC(uint32_t index);
uint32_t GetTemplateRunnerCodeA(uint32_t index);
uint32_t GetTemplateRunnerCodeB(uint32_t index);
uint32_t GetTemplateSex(uint32_t index);
uint32_t GetTemplatePictureVariant2(uint32_t index);
uint32_t GetTemplatePictureVariant1(uint32_t index);
uint32_t GetTemplateExtraFlag(uint32_t index);
uint32_t GetTemplateFlag3(uint32_t index);
uint32_t GetTemplateFlag4(uint32_t index);
int IsTemplateAvailable(uint32_t index);
void SetTemplateAvailable(uint32_t index, uint32_t flag);
uint32_t GetTemplateSpeed(uint32_t index);
uint32_t GetTemplateStamina(uint32_t index);
uint32_t GetTemplatePictureIndex(uint32_t index);
uint32_t GetTemplateFaceMark(uint32_t index);
uint32_t GetTemplateLegMark0(uint32_t index);
uint32_t GetTemplateLegMark1(uint32_t index);
uint32_t GetTemplateLegMark2(uint32_t index);
uint32_t GetTemplateLegMark3(uint32_t index);
uint32_t GetTemplateTrainer(uint32_t index);
// The honoured horse's name decoded into one static 30-byte buffer.
const char* GetTemplateName(uint32_t index);

void CopyOwnerHorseTemplate(uint32_t index, uint8_t* buffer);
// Copies 24 bytes in. The bytes come from another player's owner file: a summary with a value
// outside its field's range is stored as an empty entry (no template), and the name always ends
// inside its field.
void SetOwnerHorseTemplate(uint32_t index, const uint8_t* buffer);
// Whether 24 summary bytes hold only values inside their fields' ranges.
bool IsTemplateSummarySound(const uint8_t* buffer);

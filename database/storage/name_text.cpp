// The small text helpers the people's and the ranches' records share.
#include "database/storage/name_text.h"

#include "database/storage/display_names.h"
#include "database/storage/kana_code.h"
#include "database/storage/table_module.h"
#include "framework/strings.h"

namespace {

// Builds short display texts in rotating buffers and copies kana names into fixed fields. The
// decoder, both name joiners and the suffix helper each take the next buffer of their own ring,
// empty it and fill it within that buffer's size. Joining goes through AppendBounded, which finds
// its place by the terminator, so a buffer must be emptied before the first append.
TextRing<8, 33> g_KanaNameRing;
TextRing<8, 17> g_PersonNameRing;
TextRing<8, 11> g_PersonShortNameRing;
TextRing<4, 27> g_RanchSuffixRing;

// Copies a kana name into its field and always leaves the field terminated.
void CopyKanaField(uint8_t* destination, const uint8_t* source, uint32_t fieldBytes) {
    uint32_t i = 0;
    if (source != nullptr) {
        for (; i + 1 < fieldBytes && source[i] != 0; ++i) destination[i] = source[i];
    }
    // Carries on from where the copy stopped, so the rest of the field is zeroed and no bytes of a
    // longer old name remain.
    for (; i < fieldBytes; ++i) destination[i] = 0;
}
}  // namespace

void AppendBounded(char* buffer, uint32_t size, const char* text) {
    uint32_t used = StrLen(buffer);
    if (text == nullptr || used + 1 >= size) return;
    StrCopyN(buffer + used, text, size - 1 - used);
}

void CopyKanaName16(uint8_t* destination, const uint8_t* source) { CopyKanaField(destination, source, 17); }
void CopyKanaName8(uint8_t* destination, const uint8_t* source) { CopyKanaField(destination, source, 9); }

const char* DecodeKanaNameRotating(const uint8_t* code) {
    char* buffer = g_KanaNameRing.Next();
    buffer[0] = '\0';
    if (code == nullptr) return buffer;
    // Kana fields hold at most 16 code bytes before their terminator.
    uint8_t bounded[17] = {};
    for (uint32_t i = 0; i < 16 && code[i] != 0; ++i) bounded[i] = code[i];
    // 16 codes of at most two bytes each plus the terminator make 33, so no name is cut here.
    DecodeKanaName(bounded, buffer, 33);
    return buffer;
}

const char* JoinPersonName(const char* family, const char* given) {
    char* buffer = g_PersonNameRing.Next();
    buffer[0] = '\0';
    AppendBounded(buffer, 17, family);
    AppendBounded(buffer, 17, given);
    return buffer;
}

const char* JoinPersonNameShort(const char* family, const char* given, uint32_t withInitial) {
    char* buffer = g_PersonShortNameRing.Next();
    buffer[0] = '\0';
    AppendBounded(buffer, 11, family);
    // The initial is the first two bytes, one double-byte character; a one-byte given name adds
    // nothing.
    if (withInitial != 0 && given != nullptr && given[0] != '\0' && given[1] != '\0') {
        char initial[3] = {given[0], given[1], '\0'};
        AppendBounded(buffer, 11, initial);
    }
    return buffer;
}

uint32_t RankOfGrade(uint32_t grade) {
    if (grade > 10) return 0;
    // Grades pair up: 8 and 9 give 4, while 10 alone gives 5.
    return grade == 10 ? 5 : grade / 2;
}

const char* AppendRanchSuffix(const char* name, uint32_t suffixKind, uint32_t style) {
    char* buffer = g_RanchSuffixRing.Next();
    buffer[0] = '\0';
    AppendBounded(buffer, 27, name);
    int32_t kind = static_cast<int32_t>(suffixKind);
    const char* suffix = style == 0 ? GetRanchSuffixName(kind)
                         : style == 1 ? GetRanchSuffixHalfWidth(kind)
                                      : GetRanchSuffixShort(kind);
    AppendBounded(buffer, 27, suffix);
    return buffer;
}

// The ranch manager's caption in the talk window: his ranch's name and his title, without the
// word 牧場 twice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "gamekit/talk_speakers.h"

namespace {

TEST(TalkSpeakerCaption, ARanchManagerIsTitledAfterHisRanchWithoutRepeatingTheWord) {
    // Only the ranches' and their persons' tables: the binary's other tests take the work heap.
    TableModule* const tables[] = {&g_RanchTable, &g_RanchTable2, &g_RanchPersonTable, &g_RanchPersonTable2};
    for (TableModule* t : tables) {
        ASSERT_EQ(t->Data(), nullptr);
        t->Alloc();
        std::memset(t->Data(), 0, t->BlockBytes());
    }
    for (uint32_t ranch = 0; ranch < 98; ++ranch) SetRanchPerson(ranch, 102);
    const uint32_t person = 7, ranch = 12;
    SetRanchPersonFamilyName(person, "山田");
    SetRanchPersonGivenName(person, "太郎");
    const std::string name = GetRanchPersonFullName(person);
    struct Case {
        const char* ranchName;
        uint32_t suffix;   // 1 牧場, 2 ファーム
        std::string caption;
    };
    const Case cases[] = {
        {"桜台", 1, "桜台牧場長：" + name},
        {"ひかり", 2, "ひかりファーム場長：" + name},
        {"牧場", 1, "牧場牧場長：" + name},   // a name that is the word itself keeps it
    };
    for (const Case& c : cases) {
        SetRanchName(ranch, c.ranchName);
        SetRanchSuffix(ranch, c.suffix);
        SetRanchPerson(ranch, person);
        EXPECT_EQ(SpeakerName(RanchPersonSpeaker(person)), c.caption) << c.ranchName;
    }
    // A person who manages no ranch, or one not named yet, is named alone.
    SetRanchName(ranch, "");
    EXPECT_EQ(SpeakerName(RanchPersonSpeaker(person)), name);
    SetRanchPerson(ranch, 102);
    EXPECT_EQ(SpeakerName(RanchPersonSpeaker(person)), name);
    for (TableModule* t : tables) t->Free();
}

}  // namespace

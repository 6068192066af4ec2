// What the people, ranch and owner tables share: every split entity dispatches a plain id to its
// detailed or light record at the boundary of its detailed range, and the setters once left
// unchecked now refuse values their fields cannot hold.
#include <cstring>
#include <vector>

#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "tests/database/people_fixture.h"

namespace {

using PeopleSplit = PeopleTables;

struct NameKind {
    const char* kind;
    const char* (*get)(uint32_t);
    void (*set)(uint32_t, const char*);
    uint8_t* (*detailedRecord)(uint32_t);
    uint8_t* (*lightRecord)(uint32_t);
    uint32_t boundary;     // first light id
    uint32_t none;         // the "none" id
    uint16_t detailedAt;   // offset of the name field in each record
    uint16_t lightAt;
    bool emptyForBadId;    // a bad id reads the shared empty text, else the spare record's
};

const NameKind kNameKinds[] = {
    {"owner", GetOwnerFamilyName, SetOwnerFamilyName, GetOwnerRecord, GetOwner2Record, 58, 238, 29, 14, false},
    {"trainer", GetTrainerFamilyName, SetTrainerFamilyName, GetTrainerRecord, GetTrainer2Record, 100, 222, 32, 24, false},
    {"jockey", GetJockeyFamilyName, SetJockeyFamilyName, GetJockeyRecord, GetJockey2Record, 240, 400, 48, 21, true},
    {"ranch", GetRanchName, SetRanchName, GetRanchRecord, GetRanch2Record, 48, 98, 17, 6, false},
    {"ranch person", GetRanchPersonFamilyName, SetRanchPersonFamilyName, GetRanchPersonRecord,
     GetRanchPerson2Record, 5, 102, 8, 4, false},
};

const char* At(uint8_t* record, uint16_t offset) { return reinterpret_cast<const char*>(record + offset); }

TEST_F(PeopleSplit, PlainIdsReachTheDetailedOrLightRecordAtTheBoundary) {
    for (const NameKind& k : kNameKinds) {
        SCOPED_TRACE(k.kind);
        k.set(k.boundary - 1, "ＬＡＳＴ");
        k.set(k.boundary, "ＦＲＳＴ");
        k.set(k.none - 1, "ＥＮＤ");
        EXPECT_STREQ(At(k.detailedRecord(k.boundary - 1), k.detailedAt), "ＬＡＳＴ");
        EXPECT_STREQ(At(k.lightRecord(0), k.lightAt), "ＦＲＳＴ");
        EXPECT_STREQ(At(k.lightRecord(k.none - 1 - k.boundary), k.lightAt), "ＥＮＤ");
        // The detailed table's own getter with the first light id lands on its spare record,
        // which the plain-id setter never touched.
        EXPECT_STREQ(At(k.detailedRecord(k.boundary), k.detailedAt), "");
        EXPECT_STREQ(k.get(k.boundary - 1), "ＬＡＳＴ");
        EXPECT_STREQ(k.get(k.boundary), "ＦＲＳＴ");

        // The none id and anything above write nowhere and read the bad-id text.
        std::vector<uint8_t> spare(k.detailedRecord(k.none), k.detailedRecord(k.none) + 8);
        k.set(k.none, "ＢＡＤ");
        k.set(k.none + 65536 + 1000, "ＢＡＤ");
        EXPECT_EQ(0, std::memcmp(spare.data(), k.detailedRecord(k.none), spare.size()));
        if (k.emptyForBadId) {
            EXPECT_EQ(k.get(k.none), g_EmptyText);
        } else {
            EXPECT_EQ(k.get(k.none), At(k.detailedRecord(k.boundary), k.detailedAt));
        }
        // Only the low 16 bits of an id count.
        EXPECT_STREQ(k.get(65536 + k.boundary), "ＦＲＳＴ");
    }
}

struct RangeCase {
    const char* setter;
    void (*set)(uint32_t, uint32_t);
    uint32_t (*get)(uint32_t);
    uint8_t* (*record)(uint32_t);   // the record whose bytes must stay as they were
    uint32_t id;
    uint32_t recordIndex;
    uint32_t tooLarge;
    uint32_t largest;
};

uint32_t GetVisiting(uint32_t id) { return static_cast<uint32_t>(IsJockeyVisiting(id)); }
void SetVisiting(uint32_t id, uint32_t v) { SetJockeyVisiting(id, v); }

TEST_F(PeopleSplit, FaceAgeAffiliationVisitingAndPortraitSettersTestTheirRange) {
    const RangeCase cases[] = {
        {"owner face", SetOwnerFace, GetOwnerFace, GetOwnerRecord, 3, 3, 1024, 1023},
        {"light owner face", SetOwnerFace, GetOwnerFace, GetOwner2Record, 100, 42, 1024, 1023},
        {"jockey face", SetJockeyFace, GetJockeyFace, GetJockeyRecord, 10, 10, 1024, 1023},
        {"light jockey face", SetJockeyFace, GetJockeyFace, GetJockey2Record, 300, 60, 1024, 1023},
        {"jockey age code", SetJockeyAgeCode, GetJockeyAgeCode, GetJockeyRecord, 10, 10, 64, 63},
        {"jockey affiliation", SetJockeyAffiliation, GetJockeyAffiliation, GetJockeyRecord, 10, 10, 22, 21},
        // 22 is the custom race mode's jockey 300, who belongs nowhere.
        {"light jockey affiliation", SetJockeyAffiliation, GetJockeyAffiliation, GetJockey2Record, 300, 60, 23, 22},
        {"visiting", SetVisiting, GetVisiting, GetJockey2Record, 300, 60, 2, 1},
        {"ranch person portrait", SetRanchPersonPortrait, GetRanchPersonPortrait, GetRanchPersonRecord, 2, 2, 1024, 1023},
        {"light ranch person portrait", SetRanchPersonPortrait, GetRanchPersonPortrait, GetRanchPerson2Record, 50, 45,
         1024, 1023},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.setter);
        c.set(c.id, 0);
        std::vector<uint8_t> before(c.record(c.recordIndex), c.record(c.recordIndex) + 40);
        c.set(c.id, c.tooLarge);
        c.set(c.id, 0xFFFFFFFFu);
        EXPECT_EQ(c.get(c.id), 0u);
        EXPECT_EQ(0, std::memcmp(before.data(), c.record(c.recordIndex), before.size()));
        c.set(c.id, c.largest);
        EXPECT_EQ(c.get(c.id), c.largest);
    }
}

}  // namespace

// The message context: setters and their bounds, the fixed slots, every reference kind, the
// registers, chance and random, the command M, and the record reads before a game is loaded.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/player_params.h"
#include "database/storage/game_state.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "media/message_refs.h"
#include "tests/media/message_fixture.h"
#include "tests/support/blank_references.h"

namespace {

std::string Y(uint32_t v) {
    char s[32];
    FormatString(s, "%y", v);
    return s;
}

struct KindCase {
    MsgSlotKind kind;
    const char* name;
    void (*setter)(uint16_t, uint32_t);
    uint32_t slots;
    uint16_t none;
};

const KindCase kKinds[] = {
    {MsgSlotKind::Racehorse, "racehorse", SetMsgRacehorse, 3, 10000},
    {MsgSlotKind::Stallion, "stallion", SetMsgStallion, 3, 450},
    {MsgSlotKind::Broodmare, "broodmare", SetMsgBroodmare, 3, 2310},
    {MsgSlotKind::YoungHorse, "young", SetMsgYoungHorse, 3, 2400},
    {MsgSlotKind::RegistryHorse, "registry", SetMsgRegistryHorse, 3, 20000},
    {MsgSlotKind::Jockey, "jockey", SetMsgJockey, 4, 400},
    {MsgSlotKind::Secretary, "secretary", SetMsgSecretary, 5, 3},
    {MsgSlotKind::RanchPerson, "ranchperson", SetMsgRanchPerson, 5, 102},
    {MsgSlotKind::Ranch, "ranch", SetMsgRanch, 4, 98},
    {MsgSlotKind::Trainer, "trainer", SetMsgTrainer, 4, 222},
    {MsgSlotKind::Owner, "owner", SetMsgOwner, 6, 238},
    {MsgSlotKind::SpecialPerson, "special", SetMsgSpecialPerson, 4, 6},
    {MsgSlotKind::Race, "race", SetMsgRace, 3, 0xFFFF},
};

using MessageContext = MessageFixture;

TEST_F(MessageContext, SettersKeepTheirBounds) {
    for (const KindCase& k : kKinds) {
        for (uint32_t s = 0; s < k.slots; ++s) k.setter(1, s);
        k.setter(k.none, 0);   // "none" itself can be set
        EXPECT_EQ(g_MessageScript.GetSlot(k.kind, 0), k.none) << k.name;
        if (k.none != 0xFFFF) {
            k.setter(static_cast<uint16_t>(k.none + 1), 0);
            EXPECT_EQ(g_MessageScript.GetSlot(k.kind, 0), k.none) << k.name;
        }
        k.setter(2, k.slots);   // a slot past the kind's count changes nothing
        for (uint32_t s = 1; s < k.slots; ++s) EXPECT_EQ(g_MessageScript.GetSlot(k.kind, s), 1) << k.name;
        EXPECT_EQ(g_MessageScript.GetSlot(k.kind, k.slots), k.none) << k.name;
    }
    SetMsgRacehorse(10000, 1);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 1), 10000);
    SetMsgRacehorse(10001, 1);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 1), 10000);
    SetMsgRegister(-5, 19);
    EXPECT_EQ(g_MessageScript.GetRegister(19), -5);
    SetMsgRegister(7, 20);
    EXPECT_EQ(g_MessageScript.GetRegister(20), 0);
}

TEST_F(MessageContext, EveryEntitySlotIsReachableByItsCode) {
    std::map<uint32_t, std::string> sources;
    uint32_t id = 1000;
    for (const KindCase& k : kKinds) {
        for (uint32_t s = 0; s < k.slots; ++s) {
            sources[id++] = std::string("{") + k.name + std::to_string(s) + "}|{" + k.name + std::to_string(s) + ".100}";
        }
    }
    OpenSources(sources);
    id = 1000;
    for (const KindCase& k : kKinds) {
        for (uint32_t s = 0; s < k.slots; ++s, ++id) {
            uint16_t v = static_cast<uint16_t>(k.none > 40 ? 17 + s : s % k.none);
            k.setter(v, s);
            std::string text = Text(id);
            uint32_t expected = g_MessageScript.GetSlot(k.kind, s);   // the fixed slots are set by the run
            bool isFixed = (k.kind == MsgSlotKind::Secretary && s == 4) ||
                           (k.kind == MsgSlotKind::RanchPerson && s == 4) ||
                           (k.kind == MsgSlotKind::Ranch && s == 3) || (k.kind == MsgSlotKind::Owner && s >= 4);
            if (!isFixed) {
                EXPECT_EQ(expected, v) << k.name << s;
            }
            // Property 100 is "a valid id" for every kind but the secretary, whose 100 is a table flag.
            std::string valid = k.kind == MsgSlotKind::Secretary ? Y(0) : Y(expected < k.none ? 1 : 0);
            EXPECT_EQ(text, Y(expected) + "|" + valid) << k.name << s;
        }
    }
}

TEST_F(MessageContext, FixedSlotsAreSetByEveryText) {
    OpenSources({{1000, "{ranch3}/{owner4}/{owner5}/{secretary4}/{ranchperson4}"}});
    SetMsgOwner(3, 4);
    SetMsgRanch(1, 3);
    SetPlayerSecretary(2);
    // Without the ranch table the player's ranch has no person: the slot reads "none".
    EXPECT_EQ(Text(1000), "41/56/57/" + Y(2) + "/" + Y(102));
    ResetGameState();
}

TEST_F(MessageContext, PlayerAndDateReadTheGameState) {
    ResetGameState();
    SetPlayerFunds(12345);
    SetPlayerBirthMonth(4);
    SetPlayerBirthDay(20);
    SetYearCounter(3);
    SetPeriodCounter(5);
    SetWeekCounter(2);
    SetWeekPhase(1);
    SetPlayerRegisteredName("ABC");
    OpenSources({{1000, "{player.year}/{player.funds}/{player.birth_month}/{player.birth_day}/[{player.registered_name}]"},
                 {1001, "{period}/{week}/{phase}/{month}/{monthweek}/{phase2}"}});
    EXPECT_EQ(Text(1000), Y(3) + "/12345/" + Y(4) + "/20/[ABC]");
    // Until the player has chosen how he is called he is the owner.
    SetPlayerRegisteredName("");
    EXPECT_NE(Text(1000).find("/[オーナー]"), std::string::npos);
    EXPECT_EQ(Text(1001), Y(5) + "/" + Y(2) + "/" + Y(1) + "/" + Y(GetCalendarMonth()) + "/" +
                              Y(GetCalendarWeek()) + "/" + Y(1));
    ResetGameState();
}

TEST_F(MessageContext, PropertyBelow32IsLeftForTheScript) {
    OpenSources({{1000, "{bytes 02 01 0a}X"}, {1001, "{bytes 02 10 00}|{bytes 02 36 0a}|{bytes 02 38 09}"}});
    SetMsgRacehorse(123, 0);
    SetMsgRegister(77, 1);
    EXPECT_EQ(Text(1000), "123\nX");
    // Codes 16-18 name no kind (value 0, no property read); the player without a property is 0;
    // a register without one is its value.
    EXPECT_EQ(Text(1001), Y(0) + "|" + Y(0) + "\n|77\t");
}

TEST_F(MessageContext, RegisterReferencesAndFormats) {
    OpenSources({{1000, "{reg2.amount}|{reg2.d}|{reg2.u}|{reg2.y}|{reg2.value}|{reg5}"},
                 {1001, "{reg0}{reg1}{reg2}{reg3}{reg4}{reg5}"}});
    SetMsgRegister(12345, 2);
    SetMsgRegister(6, 5);
    char amount[64];
    FormatString(amount, "%k", 12345);
    EXPECT_EQ(Text(1000), std::string(amount) + "|12345|12345|12345|12345|" + Y(6));
    for (uint32_t r = 0; r < 6; ++r) SetMsgRegister(static_cast<int32_t>(r + 1), r);
    EXPECT_EQ(Text(1001), Y(1) + Y(2) + Y(3) + Y(4) + Y(5) + Y(6));
}

TEST_F(MessageContext, ChanceAndRandom) {
    OpenSources({{1000, "{return random(6)}"},
                 {1001, "{return chance(0)}"},
                 {1002, "{return chance(100)}"},
                 {1003, "{return random(reg1)}"}});
    std::set<int32_t> seen;
    SetRandomSeed(99);
    for (int i = 0; i < 200; ++i) {
        Text(1000);
        int32_t v = g_MessageScript.GetRegister(0);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    Text(1001);
    EXPECT_EQ(g_MessageScript.GetRegister(0), 0);
    Text(1002);
    EXPECT_EQ(g_MessageScript.GetRegister(0), 1);
    SetMsgRegister(1, 1);
    Text(1003);
    EXPECT_EQ(g_MessageScript.GetRegister(0), 0);
}

TEST_F(MessageContext, CommandMSetsSlotsThroughTheSetterRule) {
    OpenSources({{1000, "{set racehorse1 = reg1}{set reg5 = reg1 + 1}{set owner5 = 3}{racehorse1}"},
                 {1001, "{set stallion1 = stallion1 + 1}{stallion1}"},
                 {1002, "{bytes 01 4d 02 36 35 00}{bytes 01 4d 02 64 35 00}{bytes 01 4d 07}ok"}});
    SetMsgRacehorse(7, 1);
    SetMsgRegister(10001, 1);
    EXPECT_EQ(Text(1000), Y(7));   // 10001 is above the racehorse "none"
    EXPECT_EQ(g_MessageScript.GetRegister(5), 10002);
    SetMsgRegister(10000, 1);
    EXPECT_EQ(Text(1000), "10000");
    SetMsgStallion(448, 1);
    EXPECT_EQ(Text(1001), "449");
    EXPECT_EQ(Text(1001), "450");
    EXPECT_EQ(Text(1001), "450");   // 451 is refused
    // The player and chance codes store nothing; another byte than 2 after M is consumed alone.
    EXPECT_EQ(Text(1002), "ok");
}

TEST_F(MessageContext, WithoutTheGameTablesRecordPropertiesReadTheirDefaults) {
    // Before a game is loaded no table is there: a record property is 0 or empty, the values made
    // from the id alone still answer, and a code the kind lacks is 0.
    OpenSources({{1000, "[{racehorse2.name}]{racehorse2.age}"},
                 {1001, "{owner1.reputation}{stallion0.speed}[{young1.country_name}]"},
                 {1003, "{player.reputation}[{player.name}]"},
                 {1004, "{owner1.is13}{owner1.99}[{owner1.250}]"}});
    SetMsgRacehorse(321, 2);
    SetMsgOwner(13, 1);
    SetMsgStallion(9, 0);
    SetMsgYoungHorse(44, 1);
    // Each empty name is reported: a text must not lose a name without a word.
    test_support::CountBlankReferences blanks;
    EXPECT_EQ(Text(1000), "[]" + Y(0));
    EXPECT_EQ(blanks.count(), 1);
    EXPECT_EQ(blanks.last().message, 1000u);
    EXPECT_EQ(blanks.last().id, 321);
    EXPECT_EQ(blanks.last().property, 200);
    EXPECT_EQ(Text(1001), Y(0) + Y(0) + "[]");
    EXPECT_EQ(Text(1003), Y(0) + "[]");
    EXPECT_EQ(blanks.count(), 3);
    EXPECT_EQ(Text(1004), Y(1) + Y(0) + "[" + Y(0) + "]");
    EXPECT_EQ(blanks.count(), 3);   // a code the kind lacks writes its number
}

}  // namespace

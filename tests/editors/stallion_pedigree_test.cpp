// The stallion edit screen's rules without its windows: the pedigree checks over a small crafted
// registry, the factor panel's buttons, the number picker's digits, the starts-and-wins steps,
// the notable-win chooser and the name checks; the player answers from a scripted dialogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/horse_names.h"
#include "database/storage/kana_code.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "editors/edit_stallion_model.h"
#include "editors/stallion_edit_screen.h"
#include "editors/stallion_editor_dialogs.h"
#include "editors/stallion_pedigree.h"
#include "info/notable_race_popup.h"
#include "tests/editors/editor_tables.h"
#include "tests/support/game_tables.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"

namespace {

// Each test starts from emptied tables and a registry of a few horses under fixed ids, with the
// player replaced by a scripted dialogue. Type queues a name and sends it through
// EditAncestorName, after which the tests read the slots back with Ancestors and the spoken texts
// from the transcript. Tests that edit call SetUpModel first. The parents of slot n stand in slots
// 2n+2 and 2n+3, sires in even slots and dams in odd ones, so slot 2 is the sire's sire and slot 8
// the sire of the sire's dam.
class StallionPedigreeTest : public testing::Test {
protected:
    void SetUp() override {
        editor_test::StartWithEmptyTables("stallion-pedigree");
        for (uint32_t line = 0; line < kSireLineNone; ++line)
            SetSireLineNameCode(line, reinterpret_cast<const uint8_t*>(""));
        uint8_t code[20] = {};
        EncodeKanaName("ハヤテ", code, sizeof code);
        SetSireLineNameCode(7, code);

        // The registry: stallion 100 with its parents and grandparents, a mare by the same sire,
        // and a horse without a recorded dam.
        Horse(100, "サイレンス", 0, 101, 102, 7);
        // Sire of both 100 and 110, so putting those two in slots 0 and 1 brings him in twice, in
        // slots 2 and 4.
        Horse(101, "ヘイロー", 0, 103, 104, 7);
        Horse(102, "ウィッシング", 1, 105, 106, 3);
        Horse(103, "ヘイルトゥ", 0);
        Horse(104, "コスマー", 1);
        Horse(105, "アンダー", 0);
        Horse(106, "マウンテン", 1);
        Horse(110, "ダンスパートナー", 1, 101, 106, 7);
        Horse(111, "ボウズ", 0, 105, kNoAncestor, 3);
        Horse(112, "グランド", 0, 111, 104, 3);
        // Her sire 111 is by 105, who is also the sire of 102. Together with 100 she therefore
        // repeats 105 among the great-grandparents.
        Horse(113, "ミス", 1, 111, kNoAncestor, 3);
    }
    static void Horse(uint16_t id, const char* name, uint32_t sex, uint16_t sire = kNoAncestor,
                      uint16_t dam = kNoAncestor, uint32_t line = kNoLine) {
        // Clearing first drops whatever the entry held before, including a second name word, as
        // just word 0 is written below. Horses made this way carry no editor-created mark, so the
        // rules treat them as existing ones.
        ClearRegistryEntry(id);
        SetRegistryNameWord(id, 0, AddCreatedName(name));
        SetRegistrySex(id, sex);
        SetRegistrySire(id, sire);
        SetRegistryDam(id, dam);
        SetRegistryLine(id, line);
    }
    // The mark goes on after Horse, which clears the entry and would wipe it. The entry has to be
    // filled before the next search for a free id, or that search could return the same one.
    static uint16_t Created(const char* name, uint32_t sex) {
        const uint32_t r = FindFreeRegistryId();
        Horse(static_cast<uint16_t>(r), name, sex);
        SetRegistryEditorCreated(r, 1);
        return static_cast<uint16_t>(r);
    }
    // A new stallion in the model, the player's dialogue scripted.
    void SetUpModel() {
        ASSERT_TRUE(model.InitNew());
        model.SetName("テスト");
    }
    // The answer is queued before the call because EditAncestorName asks for the name while it
    // runs. Tests of a refusal look at the slot and the transcript rather than at the result.
    int32_t Type(uint32_t slot, const char* name) {
        d.entries.push_back(std::string(name));
        return EditAncestorName(model, slot);
    }
    // The vector gets its full size first, as CopyAncestors writes through a bare pointer.
    std::vector<uint16_t> Ancestors() const {
        std::vector<uint16_t> a(kPedigreeSlots);
        CopyAncestors(model, a.data());
        return a;
    }

    test_support::ScriptedDialogue d;
    // Declared after the dialogue on purpose: members are destroyed in reverse order, so the scope
    // ends while the dialogue it refers to is still alive.
    ScopedDialogue scope{d};
    EditStallionModel model;
};

TEST_F(StallionPedigreeTest, AnExistingStallionInTheSireSlotBringsItsRegistryAncestors) {
    SetUpModel();
    EXPECT_EQ(Type(0, "サイレンス"), 0);
    // Slot 0 brings its parents to slots 2 and 3 and its grandparents to slots 6 to 9. Slot 1 and
    // everything below it (4, 5 and 10 to 13) stays empty, because no dam was entered.
    const std::vector<uint16_t> want = {100, kNoAncestor, 101, 102, kNoAncestor, kNoAncestor, 103, 104, 105, 106,
                                        kNoAncestor, kNoAncestor, kNoAncestor, kNoAncestor};
    EXPECT_EQ(Ancestors(), want) << d.Transcript();
    EXPECT_EQ(model.GetAncestorLine(0), 7);
    EXPECT_EQ(model.GetAncestorLine(3), 3);
    // Slot 6 holds horse 103, which was registered without a line, so the missing line is carried
    // over as it is.
    EXPECT_EQ(model.GetAncestorLine(6), kNoLine);
    EXPECT_TRUE(d.Has("prompt 62004"));
    EXPECT_TRUE(d.Has("enter stallion-name 29 → サイレンス"));
}

TEST_F(StallionPedigreeTest, AnUnknownNameCreatesAnAncestorOfTheSlotsSexAndAsksForItsLine) {
    SetUpModel();
    d.choices = {0};   // the first line in use: 7
    EXPECT_EQ(Type(7, "ニューハハ"), 0);
    const uint16_t made = model.GetAncestor(7);
    // An assertion that stops the test, since the id is used as a registry index in the lines that
    // follow.
    ASSERT_LT(made, kNoAncestor);
    EXPECT_TRUE(GetRegistryEditorCreated(made));
    // Slot 7 is odd, a dam's place, so the new entry has to be a mare.
    EXPECT_EQ(GetRegistrySex(made), 1u);
    EXPECT_STREQ(GetRegistryNameForm(made, 0), "ニューハハ");
    EXPECT_TRUE(d.Has("prompt 62027")) << d.Transcript();
    EXPECT_TRUE(d.Has("menu -1,-1 ハヤテ → 0")) << d.Transcript();
    EXPECT_EQ(model.GetAncestorLine(7), 7);

    // A long name takes two created names, cut between characters.
    EXPECT_EQ(Type(9, "アイウエオカキクケコサシ"), 0);
    const uint16_t longer = model.GetAncestor(9);
    // Twelve characters are more than one created name takes, so the second word is in use as
    // well. Reading the name form must join both without losing a character at the cut.
    EXPECT_NE(GetRegistryNameWord(longer, 1), kInvalidWordId);
    EXPECT_STREQ(GetRegistryNameForm(longer, 0), "アイウエオカキクケコサシ");
}

TEST_F(StallionPedigreeTest, PlacementsAreRefusedWithTheirOwnTexts) {
    SetUpModel();
    // Each row breaks one rule: 110 is a mare offered to an even slot, 100 a stallion offered to
    // an odd one, and the last name is the one SetUpModel gave the model.
    struct Case {
        const char* what;
        uint32_t slot;
        const char* name;
        std::string said;
    } cases[] = {
        {"a mare in a sire's place", 0, "ダンスパートナー", "say 62015"},
        {"a stallion in a dam's place", 1, "サイレンス", "say 62016"},
        {"the stallion's own name", 0, "テスト", "say 62013"},
    };
    for (const Case& c : cases) {
        // Without this a text spoken in an earlier row could satisfy the check of a later one. The
        // model itself needs no reset, as a refused entry leaves its slot empty.
        d.Forget();
        Type(c.slot, c.name);
        EXPECT_TRUE(d.Has(c.said)) << c.what << "\n" << d.Transcript();
        EXPECT_EQ(model.GetAncestor(c.slot), kNoAncestor) << c.what;
    }
}

TEST_F(StallionPedigreeTest, BloodShareOfTheSameExistingHorseIsLimited) {
    SetUpModel();
    // Puts 101 in slot 2 and 105 in slot 8, the two horses that the dams tried below repeat.
    ASSERT_EQ(Type(0, "サイレンス"), 0);
    // Sire 101 again as the dam's sire: 2500 + 2500.
    Type(1, "ダンスパートナー");
    EXPECT_TRUE(d.Has("say 62017")) << d.Transcript();
    // The refusal concerns the repeated sire in slot 4, yet the mare who brings him must not stay
    // in slot 1 either.
    EXPECT_EQ(model.GetAncestor(1), kNoAncestor);
    // Horse 105 again as a great-grandparent on the dam's side: 1250 + 1250 stays below the limit.
    d.Forget();
    Type(1, "ミス");
    EXPECT_EQ(model.GetAncestor(1), 113) << d.Transcript();
    // The path is 113 in slot 1, her sire 111 in slot 4 and his sire 105 in slot 10. The same
    // horse stays in slot 8 through 102, so a total of 2500 passes where 5000 was refused.
    EXPECT_EQ(model.GetAncestor(10), 105);
    EXPECT_EQ(model.GetAncestor(8), 105);
}

TEST_F(StallionPedigreeTest, CreatedAncestorsAreNeitherInbredNorChangedUnderAnotherStallion) {
    // Another edited stallion stands on the created sire C and grandsire D.
    const uint16_t grandsire = Created("ソフモ", 0);
    const uint16_t sire = Created("ソフ", 0);
    // The link is what lets the name ソフ alone bring the grandsire into slot 2 later on.
    SetRegistrySire(sire, grandsire);
    EditStallionModel other;
    ASSERT_TRUE(other.InitNew());
    other.SetName("ホカノウマ");
    other.SetAncestor(0, sire);
    other.SetAncestor(2, grandsire);
    // Saving makes the other stallion's use of the created horses visible in the tables, where the
    // checks for the fixture's model look for it.
    other.SaveToTables();

    SetUpModel();
    ASSERT_EQ(Type(0, "ソフ"), 0);
    EXPECT_EQ(model.GetAncestor(2), grandsire);
    bool available[kPedigreeSlots];
    const std::vector<uint16_t> a = Ancestors();
    // The stallion's own id goes in so that the check can tell his use of a created ancestor from
    // another stallion's.
    ComputeNameAvailability(a.data(), model.StallionId(), available);
    EXPECT_FALSE(available[2]);
    // The code 2 stands for a created ancestor in use by another edited stallion, the case that
    // the text below explains to the player.
    EXPECT_EQ(CheckAncestorSlot(a.data(), 2, true, model.StallionId()), 2);
    d.Forget();
    ExplainUnavailableSlot(model, kPedigreeNames, 2);
    EXPECT_TRUE(d.Has("say 「自身、または子孫に他のエディット種牡馬に使われている新規作成した先祖馬が存在するので修正できません。」"))
        << d.Transcript();

    // Its own created ancestor twice: refused.
    EditStallionModel second;
    ASSERT_TRUE(second.InitNew());
    second.SetName("ベツ");
    // Type edits the fixture's model, so the fresh one is copied over it. Slot 0 is then empty
    // again and the dialogue keeps working.
    model = second;
    ASSERT_EQ(Type(0, "ジブン"), 0);
    d.Forget();
    // The name now belongs to the ancestor just created in slot 0, so entering it again would
    // place one created horse twice.
    Type(4, "ジブン");
    EXPECT_TRUE(d.Has("say 「新規作成した先祖馬のインブリードは設定できません。」")) << d.Transcript();
    EXPECT_EQ(model.GetAncestor(4), kNoAncestor);
}

TEST_F(StallionPedigreeTest, AnExistingHorseWithoutADamOpensItsDamsSlots) {
    uint16_t a[kPedigreeSlots];
    std::fill(a, a + kPedigreeSlots, kNoAncestor);
    // The array is filled by hand instead of through a model: 112 as sire and his sire 111 in slot
    // 2. Slot 3 stays empty although 112 has a dam in the registry, which is what the check of
    // slot 8 needs.
    a[0] = 112;
    a[2] = 111;   // no dam in the registry
    bool available[kPedigreeSlots];
    ComputeNameAvailability(a, kStallionNone, available);
    // Slot 7 is the dam of slot 2 (2*2+3). As 111 has no recorded dam, the player may name one.
    EXPECT_TRUE(available[7]);
    EXPECT_FALSE(available[8]) << "slot 3 is empty";
    EXPECT_FALSE(available[2]) << "an existing horse under an existing sire";
    EXPECT_TRUE(available[0] && available[1]);
    // Slot 7 hangs below the existing horses in slots 2 and 0, so its chain counts as locked even
    // though its name can be entered. Slot 1 has no horse of that kind beneath it.
    EXPECT_TRUE(IsSlotChainLocked(7, a, kStallionNone));
    EXPECT_FALSE(IsSlotChainLocked(1, a, kStallionNone));
}

TEST_F(StallionPedigreeTest, NewAncestorsNeedRoomInTheRegistryAndTheNames) {
    SetUpModel();
    // One created name serves all the free entries. The registry is thus full while the name table
    // still has room, so the refusal comes from the registry.
    const uint32_t filler = AddCreatedName("ウマ");
    for (uint32_t id = 0; id < kRegistryNone; ++id)
        if (IsRegistrySlotFree(id)) SetRegistryNameWord(id, 0, filler);
    Type(0, "ナイ");
    EXPECT_TRUE(d.Has("say 「これ以上先祖馬を登録できません。」")) << d.Transcript();
    EXPECT_EQ(model.GetAncestor(0), kNoAncestor);
    EXPECT_EQ(FindRegistryHorseByName("ナイ"), kNoAncestor);
}

TEST_F(StallionPedigreeTest, ALongNameWithRoomForOneCreatedNameLeavesNothingBehind) {
    SetUpModel();
    uint32_t last = kInvalidWordId;
    // Names are added until the table refuses one. The last word id that succeeded is kept, so
    // that exactly that slot can be freed again.
    for (uint32_t word; (word = AddCreatedName("ウメ")) != kInvalidWordId;) last = word;
    ASSERT_NE(last, kInvalidWordId);
    // Word ids of created names start at kCreatedNameFirstId, and the subtraction gives the slot
    // in the table. One name now fits, while the long name below needs two.
    ClearCreatedName(last - kCreatedNameFirstId);
    const uint32_t freeRegistry = FindFreeRegistryId();
    Type(0, "アイウエオカキクケコサシ");
    EXPECT_TRUE(d.Has("say 「これ以上先祖馬を登録できません。」")) << d.Transcript();
    EXPECT_EQ(model.GetAncestor(0), kNoAncestor);
    // The first half may already have been stored when the second finds no room. The slot has to
    // be free again, and so has the registry entry noted before the attempt.
    EXPECT_EQ(FindFreeCreatedNameSlot(), last - kCreatedNameFirstId);
    EXPECT_TRUE(IsRegistrySlotFree(freeRegistry));
}

TEST_F(StallionPedigreeTest, NameChecksRefuseEachFaultWithItsOwnText) {
    struct Case {
        const char* text;
        const char* refusal;
    } cases[] = {
        {"ア", "馬名は２文字以上１４文字以内でお願いします。"},
        {"", "馬名は２文字以上１４文字以内でお願いします。"},
        {"アA", "全角カタカナ以外は使用できません"},
        {"ア　イ", "（スペース）は使用できません"},
        {"あい", "全角カタカナ以外は使用できません"},
        {"ーー", nullptr},
        {"ターフ", nullptr},
    };
    for (const Case& c : cases) {
        // A null result means that the name is accepted, so the rows without a refusal compare the
        // pointer and the others compare the text.
        const char* got = EditStallionNameCheck(c.text, true, "");
        if (c.refusal)
            EXPECT_STREQ(got, c.refusal) << c.text;
        else
            EXPECT_EQ(got, nullptr) << c.text;
    }
}

TEST_F(StallionPedigreeTest, FaceMarksBodiesAndAgesGiveTheirKeys) {
    // Several marks share a key: 2 and 18 give 6, 3 and 14 give 5, 8 and 17 give 4, while mark 5
    // gives 0.
    const std::pair<int32_t, int32_t> portraits[] = {{2, 6}, {3, 5}, {8, 4}, {5, 0}, {18, 6}, {14, 5}, {17, 4}};
    for (const auto& [mark, key] : portraits) EXPECT_EQ(PortraitKeyForFaceMark(mark), key) << mark;
    EXPECT_EQ(BodyPictureKey(0, 1, 1), 49);
    EXPECT_EQ(BodyPictureKey(3, 0, 0), 109);
    EXPECT_EQ(BodyPictureKey(4, 2, 2), 1);
    EXPECT_EQ(BirthYearForAge(4), 1999);
}

TEST_F(StallionPedigreeTest, FieldChoosersStoreTheirValuesAndACancelChangesNothing) {
    SetUpModel();
    EditStallionPedigreeScreen screen(model);
    // -1 is the cancel answer. The command hands it back, and the country keeps the 9 that a new
    // model starts with.
    d.choices = {-1};
    EXPECT_EQ(screen.Command(244), -1);
    EXPECT_EQ(model.Get(kEditCountry), 9);
    EXPECT_FALSE(model.IsModified());
    // The number menus read their numbers: the first and last rows and the one chosen.
    struct Case {
        int32_t command, row;
        EditField field;
        int32_t value;
        std::vector<std::string> labels = {};
    } cases[] = {
        {244, 6, kEditCountry, 6},
        {245, 0, kEditAge, 4, {"４歳", "２３歳"}},
        {252, 19, kEditStudFee, 1000, {"５０万", "１０００万"}},
        {255, 0, kEditGrowthPersistence, 3},
        {258, 0, kEditSurface, 1},
        {261, 2, kEditPortraitKey, 6, {"なし", "２番", "２０番"}},
        {261, 3, kEditFaceMark, 3},
        {270, 0, kEditFlexibility1, 3},
        {274, 3, kEditTemper2, 0},
    };
    for (const Case& c : cases) {
        d.Forget();
        d.choices = {c.row};
        EXPECT_EQ(screen.Command(c.command), c.row) << c.command;
        EXPECT_EQ(model.Get(c.field), c.value) << c.command;
        // The spaces around the label demand a whole menu entry, so ２番 is not found inside １２番.
        for (const std::string& label : c.labels)
            EXPECT_NE(d.Transcript().find(" " + label + " "), std::string::npos) << c.command << " " << label;
    }
    EXPECT_TRUE(model.IsModified());
    // The distance waits for stamina and both flexibilities, whichever comes last.
    d.choices = {1};
    screen.Command(257);
    EXPECT_FALSE(model.CanComputeDistance());
    EXPECT_EQ(model.Get(kEditDistanceCode), 0);
    d.choices = {2};
    screen.Command(271);
    EXPECT_TRUE(model.CanComputeDistance());
    // The copy computes the distance by itself, which shows that the screen had already done so
    // without being asked.
    EditStallionModel expected = model;
    expected.ComputeDistance();
    EXPECT_EQ(model.Get(kEditDistanceCode), expected.Get(kEditDistanceCode));
    EXPECT_GT(model.Get(kEditDistanceCode), 0);
    // Toggles count without a menu.
    screen.Command(265);
    EXPECT_EQ(model.GetLegMark(1), 1);
}

TEST_F(StallionPedigreeTest, FactorButtonsKeepAtMostFourFactors) {
    FactorSet f;
    // Two neighbouring commands are the two levels of one factor. The last value, value[6], rests
    // at 1 instead of 0 and becomes 2 for plus.
    f.Apply(231);   // factor3 level 2
    f.Apply(234);   // factor5 level 1
    f.Apply(237);   // minus
    int32_t icons[4];
    ASSERT_EQ(f.Icons(icons), 3u);
    EXPECT_EQ(icons[0], 782);
    EXPECT_EQ(icons[1], 787);
    EXPECT_EQ(icons[2], 790);
    EXPECT_TRUE(f.IsPressed(231) && f.IsPressed(234) && f.IsPressed(237));
    EXPECT_FALSE(f.IsPressed(230));

    f.Apply(226);   // factor1 level 1: the fourth
    EXPECT_EQ(f.CountSet(), 4u);
    // With four factors set, the buttons that would start a fifth are disabled. Those of the set
    // factors stay open, as changing a level, switching the sign or removing a factor adds none.
    for (int32_t command : {228, 229, 232, 233, 236, 239}) EXPECT_TRUE(f.IsDisabled(command)) << command;
    for (int32_t command : {226, 227, 230, 231, 234, 235, 237, 238, 240, 241, 242})
        EXPECT_FALSE(f.IsDisabled(command)) << command;
    // Apply has to ignore a disabled command by itself and not rely on the button being greyed.
    f.Apply(228);   // disabled: nothing
    EXPECT_EQ(f.value[1], 0);
    f.Apply(227);   // level 2 on the level-1 factor keeps the count
    EXPECT_EQ(f.value[0], 2);
    EXPECT_EQ(f.CountSet(), 4u);
    f.Apply(238);   // minus to plus
    EXPECT_EQ(f.value[6], 2);
    f.Apply(238);   // plus off: room again
    EXPECT_EQ(f.CountSet(), 3u);
    EXPECT_FALSE(f.IsDisabled(228));
    f.Apply(240);
    EXPECT_EQ(f.CountSet(), 0u);
    // Clearing puts the sign back to its neutral 1, which does not count as a factor.
    EXPECT_EQ(f.value[6], 1);
}

TEST_F(StallionPedigreeTest, NumberPickerDigitsStayWithinTheMaximum) {
    auto tens = [](int32_t i) { return Point{76 + 32 * i + 4, 36}; };
    auto ones = [](int32_t i) { return Point{76 + 32 * i + 4, 60}; };
    // Tens digit 2 over the ones digit 5 would make 25, above the maximum of 15, so the old number
    // stays. Digit 1 makes exactly 15 and is taken.
    EXPECT_EQ(EditStallionNumberPicker::PickDigit(5, 15, tens(2)), 5);
    EXPECT_EQ(EditStallionNumberPicker::PickDigit(5, 15, tens(1)), 15);
    // Ones digit 7 would give 17 and is refused, while 2 gives 12.
    EXPECT_EQ(EditStallionNumberPicker::PickDigit(15, 15, ones(7)), 15);
    EXPECT_EQ(EditStallionNumberPicker::PickDigit(15, 15, ones(2)), 12);
    // Cells repeat every 32 from x 76, and 100 lies 24 into the first step, past the cell's right
    // edge.
    EXPECT_EQ(EditStallionNumberPicker::PickDigit(15, 15, Point{100, 60}), 15) << "between cells";
    EXPECT_EQ(EditStallionNumberPicker::PickDigit(7, 99, Point{400, 60}), 7) << "outside the digits";
}

TEST_F(StallionPedigreeTest, StartsAndWinsAskTwiceUnlessNoStarts) {
    SetUpModel();
    std::vector<int32_t> maxima;
    std::vector<int32_t> answers;
    // Stands in for the picker window: it notes the maximum it was given and hands out the next
    // answer. There must be one answer queued for each pick.
    NumberPick pick = [&](int32_t maximum) {
        maxima.push_back(maximum);
        const int32_t a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    // Wins left from before, to show that choosing no starts sets them to 0 without a second
    // question.
    model.Set(kEditWins, 3);
    answers = {0};
    EXPECT_EQ(EditStartsAndWins(model, pick), 0);
    EXPECT_EQ(maxima, std::vector<int32_t>{99});
    EXPECT_EQ(model.Get(kEditWins), 0);

    maxima.clear();
    answers = {12, 5};
    EXPECT_EQ(EditStartsAndWins(model, pick), 0);
    // The second pick is limited by the starts just chosen, so a stallion cannot have more wins
    // than starts.
    EXPECT_EQ(maxima, (std::vector<int32_t>{99, 12}));
    EXPECT_EQ(model.Get(kEditStarts), 12);
    EXPECT_EQ(model.Get(kEditWins), 5);
    EXPECT_TRUE(d.Has("say 62008"));

    // The 20 starts are held back until the wins are known, so the cancel leaves the old 12.
    answers = {20, -1};
    EXPECT_EQ(EditStartsAndWins(model, pick), -1);
    EXPECT_EQ(model.Get(kEditStarts), 12) << "a cancelled second pick changes nothing";
}

TEST_F(StallionPedigreeTest, NotableWinsAreChosenClearedAndNotOfferedTwice) {
    SetUpModel();
    // The plain menu of the add command: the first race offered is the first combined entry.
    d.choices = {0};
    EXPECT_EQ(AddNotableWin(model), 0);
    EXPECT_EQ(model.GetMainWin(0), 1307);
    EXPECT_TRUE(model.IsRaceMarked(0));
    // The popup of win 0 puts its clear row first: the races it excludes are not offered.
    d.Forget();
    d.choices = {-1};
    EXPECT_EQ(ChangeNotableWin(model, 0), -1);
    // Forget emptied the record and a cancel says nothing, so the single line is the menu itself.
    ASSERT_EQ(d.lines.size(), 1u);
    const std::string& menu = d.lines[0];
    EXPECT_EQ(menu.rfind("menu -1,-1 取り消し ", 0), 0u) << menu.substr(0, 80);
    // Win 0 holds entry 0 of the notable races, and the menu leaves out entries 0, 4, 8 and 12.
    // The spaces around the name keep a longer race name from matching.
    for (uint32_t excluded : {0u, 4u, 8u, 12u})
        EXPECT_EQ(menu.find(std::string(" ") + GetRaceName(NotableRaceAt(excluded)) + " "), std::string::npos) << excluded;
    EXPECT_EQ(model.GetMainWin(0), 1307);
    d.choices = {0};   // 取り消し
    EXPECT_EQ(ChangeNotableWin(model, 0), 0);
    EXPECT_EQ(model.GetMainWin(0), -1);
    EXPECT_FALSE(model.IsRaceMarked(0));

    // Fills all four places, so the add command has none left and explains itself instead of
    // opening a menu.
    for (int i = 0; i < 4; ++i) model.SetMainWin(static_cast<uint32_t>(i), 1311);
    d.Forget();
    EXPECT_EQ(AddNotableWin(model), 0);
    EXPECT_TRUE(d.Has("say 62026")) << d.Transcript();
}

TEST_F(StallionPedigreeTest, TheChooserWithoutWorkHeapRoomCancels) {
    SetUpModel();
    // The heap is emptied in blocks of 4096 until it has no more to give. The blocks are returned
    // at the end because the heap is global and outlives the test.
    std::vector<void*> taken;
    while (void* p = g_WorkHeap.Alloc(4096)) taken.push_back(p);
    int32_t race = -1;
    // An answer is ready on purpose: had the menu opened, a race would have been chosen and the -1
    // replaced.
    d.choices = {0};
    EXPECT_EQ(ChooseNotableRace(model, true, &race), 0);
    EXPECT_EQ(race, -1);
    for (void* p : taken) g_WorkHeap.Free(p);
}

}  // namespace

namespace {

// Rows are 24 high from y 12: cancel to 36, clear to 60, then the items. For y 137, (137-60)/24 is
// 3, and with the scroll of 5 and the two fixed rows that makes row 10.
TEST(NotableRacePopupTest, RowsAreHitBelowTheTwoFixedRows) {
    // A popup 200 wide with 10 item rows, the list scrolled to item 5; points inside the popup.
    struct Case {
        Point at;
        int32_t row;
    } cases[] = {
        {{20, 14}, 0},            // the cancel row
        {{20, 40}, 1},            // the clear row
        {{20, 12 + 48}, 7},       // the first item row shown: 0 + 5 + 2
        {{20, 12 + 48 + 24 * 3 + 5}, 10},
        {{12 + 190, 12 + 60}, -1},   // on the scroll bar's strip
        {{20, 12 + 48 + 240}, -1},   // below the rows
        {{5, 40}, -1},            // left of the rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotableRaceChoicePopup::RowAt(c.at, 200, 10, 5), c.row) << c.at.x << "," << c.at.y;
}

}  // namespace

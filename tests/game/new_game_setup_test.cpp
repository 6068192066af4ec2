// The new-game conversation, the owner profile sheet and the owner's entries, played by a scripted
// player on the headless backend over the built sample data set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/screen.h"
#include "game/game_flow.h"
#include "game/new_game_setup.h"
#include "game/owner_profile_entries.h"
#include "game/start_up.h"
#include "gamekit/base_window.h"
#include "gamekit/modal.h"
#include "gamekit/program_entry.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/game/quick_setup.h"
#include "tests/game/setup_driver.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_support.h"

namespace {

using plat::null::NullPlatform;
using test_support::ScriptedPlayer;
namespace sd = setup_driver;

class NewGameSetupTest : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        platform_ = &test_support::FreshPlatform(linked_install::LinkedInstall());
        ASSERT_TRUE(InitApplication());
        g_App.closeHandler = OnMainWindowClose;
        StartUp();
        ShowBaseWindow();
        ASSERT_TRUE(LoadStartData(0));
        ClearOwner(kOwnerPlayer);
    }
    void TearDown() override {
        CloseTalkWindow();
        ForgetEarlierRun();
    }

    // The widget on top of the screen of the given kind, or null.
    template <typename W>
    static W* TopmostOf() {
        Screen* s = g_App.FindScreen(g_MainWindowId);
        for (Widget* w = s ? s->top : nullptr; w; w = w->Below())
            if (W* found = dynamic_cast<W*>(w)) return found;
        return nullptr;
    }

    NullPlatform* platform_ = nullptr;
    quick_setup::QuickSetupOff realSetup_;
};

// ---- The whole conversation ----------------------------------------------------------------------------

TEST_F(NewGameSetupTest, ACompleteSetupStoresTheProfileAndEmptiesTheCrownNameSlots) {
    // Names an editor left in the player's two crown-name slots are not the player's.
    SetCreatedName(0, "ノコリ");
    SetCreatedName(1, "ノコリ");
    sd::Profile profile;
    profile.female = 1;
    profile.homeRegion = 1;
    profile.month = 1;
    profile.day = 28;   // the 29th of February is offered
    profile.address = 4;
    ScriptedPlayer player(*platform_);
    sd::Opening(player);
    sd::ProfilePages(player, profile);
    player.Then([](NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("profile_sheet"); });
    player.Yes();
    sd::AfterProfile(player, profile);

    EXPECT_EQ(RunNewGameSetup(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_STREQ(GetOwnerFamilyName(kOwnerPlayer), profile.familyName.c_str());
    EXPECT_STREQ(GetOwnerGivenName(kOwnerPlayer), profile.givenName.c_str());
    EXPECT_STREQ(GetOwnerReading(kOwnerPlayer), profile.reading.c_str());
    EXPECT_EQ(GetPlayerBirthMonth(), 1u);
    EXPECT_EQ(GetPlayerBirthDay(), 28u);
    EXPECT_EQ(IsOwnerFemale(kOwnerPlayer), 1);
    EXPECT_EQ(GetOwnerAffiliation(kOwnerPlayer), 1u);
    EXPECT_STREQ(GetPlayerRegisteredName(), (profile.familyName + "の奥様").c_str());
    EXPECT_EQ(GetCreatedNameSlot(0)[0], 0);
    EXPECT_EQ(GetCreatedNameSlot(1)[0], 0);
    EXPECT_EQ(GetPlayerSecretary(), 0u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

TEST_F(NewGameSetupTest, ACrownNameReachesTheCreatedNamesOnlyWithTheAcceptedProfile) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        SetCreatedName(0, "");
        sd::Profile profile;
        profile.crownName = "アオバ";
        ScriptedPlayer player(*platform_);
        sd::Opening(player);
        sd::ProfilePages(player, profile);
        if (accept) {
            player.Yes();
            sd::AfterProfile(player, profile);
        } else {
            player.No().Next().Click(sd::SheetItem(kProfileItemCancel)).Yes();
        }

        EXPECT_EQ(RunNewGameSetup(), accept ? 1 : 0);
        EXPECT_EQ(player.Remaining(), 0u);
        // The slot holds the name's code, as a slot set from the text would.
        SetCreatedName(100, accept ? "アオバ" : "");
        EXPECT_EQ(std::memcmp(GetCreatedNameSlot(0), GetCreatedNameSlot(100), kCreatedNameBytes), 0);
        EXPECT_EQ(GetCreatedNameSlot(1)[0], 0);
        EXPECT_EQ(GetOwnerCrownNameUse(kOwnerPlayer, 0), 1u);   // before the horse's name
    }
}

TEST_F(NewGameSetupTest, NoToTheProfileLetsThePlayerCorrectItemsOnTheSheetAndAcceptThere) {
    sd::Profile profile;
    ScriptedPlayer player(*platform_);
    sd::Opening(player);
    sd::ProfilePages(player, profile);
    player.No().Next();   // not yet; the sheet can be clicked now
    // The name: the family and then the given name again.
    player.Click(sd::SheetItem(kProfileItemName)).Next();
    sd::FamilyName(player, "緑川");
    sd::GivenName(player, "次郎");
    // The birthday: the picker now has a cancel button, which keeps the stored date.
    player.Click(sd::SheetItem(kProfileItemBirthday)).Next().Next();
    player.Click(sd::BirthdayMonth(8)).Click(sd::BirthdayCancel());
    // Accept asks the question again.
    player.Click(sd::SheetItem(kProfileItemAccept)).No();
    player.Click(sd::SheetItem(kProfileItemAccept)).Yes();
    sd::AfterProfile(player, profile);

    EXPECT_EQ(RunNewGameSetup(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_STREQ(GetOwnerFamilyName(kOwnerPlayer), "緑川");
    EXPECT_STREQ(GetOwnerGivenName(kOwnerPlayer), "次郎");
    EXPECT_EQ(GetPlayerBirthMonth(), static_cast<uint32_t>(profile.month));
    EXPECT_EQ(GetPlayerBirthDay(), static_cast<uint32_t>(profile.day));
    EXPECT_STREQ(GetPlayerRegisteredName(), "緑川さん");
}

TEST_F(NewGameSetupTest, CancellingOnTheSheetEndsTheSetupBeforeTheLaterSteps) {
    for (bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick ? "right click" : "cancel item");
        SetPlayerRegisteredName("");
        ScriptedPlayer player(*platform_);
        sd::Opening(player);
        sd::ProfilePages(player, sd::Profile{});
        player.No().Next();
        if (rightClick)
            player.RightClick(sd::SheetItem(kProfileItemReading)).No().RightClick(sd::SheetItem(kProfileItemFace));
        else
            player.Click(sd::SheetItem(kProfileItemCancel)).No().Click(sd::SheetItem(kProfileItemCancel));
        player.Yes();

        EXPECT_EQ(RunNewGameSetup(), 0);
        EXPECT_EQ(player.Remaining(), 0u);
        // The form of address comes after the silks: none of the later steps ran.
        EXPECT_STREQ(GetPlayerRegisteredName(), "");
        EXPECT_FALSE(g_TalkWindow.IsOpen());
    }
}

TEST_F(NewGameSetupTest, TheHoverFrameFollowsThePointerAndARightClickWaitsForTheSheetsOwnRun) {
    OwnerProfileSheet sheet;
    sheet.Show();
    auto frameAt = [&sheet](int32_t item) {
        // The outermost of the three rectangles, two pixels outside the item.
        const Rect r = ProfileItemRect(item);
        uint16_t px = 0;
        sheet.ReadPixels(r.x - 2, r.y + r.h / 2, 1, 1, &px);
        return px == 0x6800;
    };
    auto pointTo = [&](Point at) {
        platform_->input.SetCursor(at.x, at.y);
        InputEvent tick;
        tick.type = kEventTick;
        sheet.OnTick(tick);
    };
    EXPECT_EQ(sheet.hoveredItem, kNoProfileItem);
    pointTo(sd::SheetItem(kProfileItemSex));
    EXPECT_EQ(sheet.hoveredItem, kProfileItemSex);
    EXPECT_TRUE(frameAt(kProfileItemSex));
    pointTo(Point{700, 500});   // off the sheet: the frame stays
    EXPECT_EQ(sheet.hoveredItem, kProfileItemSex);
    EXPECT_TRUE(frameAt(kProfileItemSex));
    pointTo(sd::SheetItem(kProfileItemCrownNames));
    EXPECT_EQ(sheet.hoveredItem, kProfileItemCrownNames);
    EXPECT_TRUE(frameAt(kProfileItemCrownNames));
    EXPECT_FALSE(frameAt(kProfileItemSex));
    // Before the sheet is run by itself a right click is taken and asks nothing: the end flag
    // would end whichever dialogue is waiting.
    InputEvent right;
    right.type = kEventRightButton;
    g_ModalEndFlag = 0;
    EXPECT_EQ(sheet.OnRightButton(right), 1);
    EXPECT_EQ(g_ModalEndFlag, 0);
    EXPECT_FALSE(TopmostOf<TalkWindow>());
    sheet.Hide();
}

// ---- The owner's entries ----------------------------------------------------------------------------------

TEST_F(NewGameSetupTest, ANameThatIsAnotherOwnersAsksAndNoGoesBackToTheFamilyName) {
    uint32_t other = 0;
    while (IsOwnerSlotEmpty(other)) ++other;
    const std::string family = GetOwnerFamilyName(other), given = GetOwnerGivenName(other);
    ScriptedPlayer player(*platform_);
    sd::FamilyName(player, family);
    sd::Enter(player, given);
    player.No();                       // the same name exists: no, another family name
    sd::FamilyName(player, "緑川");
    player.Yes();                      // the given name as typed
    OpenTalkWindow(SpecialSpeaker(0), nullptr, g_MainWindowId);
    EnterOwnerFamilyName();
    EnterOwnerGivenName();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_STREQ(GetOwnerFamilyName(kOwnerPlayer), "緑川");
    EXPECT_STREQ(GetOwnerGivenName(kOwnerPlayer), given.c_str());
    EXPECT_EQ(IsOwnerNameTaken(given.c_str()), 0);
    SetOwnerFamilyName(kOwnerPlayer, family.c_str());
    EXPECT_EQ(IsOwnerNameTaken(given.c_str()), 1);
}

TEST_F(NewGameSetupTest, TheFormsOfAddressFollowTheSex) {
    SetOwnerFamilyName(kOwnerPlayer, "青木");
    SetOwnerGivenName(kOwnerPlayer, "健一");
    const char* const male[7] = {"青木さん", "健一さん", "青木社長", "青木オーナー", "青木の旦那", "青木親分", "その他"};
    const char* const female[7] = {"青木さん", "健一さん", "青木社長", "青木オーナー", "青木の奥様", "青木お嬢さん",
                                   "その他"};
    for (uint32_t sex : {0u, 1u}) {
        SetOwnerFemale(kOwnerPlayer, sex);
        for (int32_t i = 0; i < 7; ++i) EXPECT_STREQ(RegisteredNameChoiceText(i), (sex ? female : male)[i]) << i;
    }
    // The free entry is stored as typed.
    ScriptedPlayer player(*platform_);
    sd::FormOfAddress(player, 6, "大将");
    ChooseRegisteredName();
    EXPECT_STREQ(GetPlayerRegisteredName(), "大将");
}

// ---- The birthday picker ---------------------------------------------------------------------------------

TEST_F(NewGameSetupTest, TheBirthdayGridOffersTheDaysOfTheChosenMonth) {
    uint32_t month = 0, day = 0;
    BirthdayPicker picker;
    picker.Create(&month, &day, 0);
    EXPECT_EQ(picker.month, 0u);
    EXPECT_EQ(picker.dayChosen, 0);
    // Month cell i at (12 + 48 i, 8) for months 1-6 and (12 + 48 i, 40) for 7-12, 36 x 32; day d at
    // (12 + 40 (d mod 7), 80 + 28 (d div 7)), 40 x 28.
    auto monthPoint = [](int m) { return Point{12 + 48 * (m % 6) + 35, (m < 6 ? 8 : 40) + 31}; };
    auto dayPoint = [](int d) { return Point{12 + 40 * (d % 7), 80 + 28 * (d / 7)}; };
    struct Case {
        const char* what;
        int month;
        int day;          // the day cell clicked after the month
        int chosenDay;    // -1: no day chosen
    } cases[] = {
        {"February has its 29th", 1, 28, 28},
        {"but no 30th", 1, 29, -1},
        {"April has its 30th", 3, 29, 29},
        {"but no 31st", 3, 30, -1},
        {"December has its 31st", 11, 30, 30},
        {"the first day", 6, 0, 0},
    };
    for (const Case& c : cases) {
        picker.OnGridClick(monthPoint(c.month));
        EXPECT_EQ(picker.month, static_cast<uint32_t>(c.month)) << c.what;
        picker.OnGridClick(dayPoint(c.day));
        EXPECT_EQ(picker.dayChosen, c.chosenDay >= 0 ? 1 : 0) << c.what;
        if (c.chosenDay >= 0) {
            EXPECT_EQ(picker.day, static_cast<uint32_t>(c.chosenDay)) << c.what;
        }
    }
    // A new month clears the day; a click between the cells does nothing.
    picker.OnGridClick(monthPoint(2));
    EXPECT_EQ(picker.dayChosen, 0);
    picker.OnGridClick(Point{12 + 36 + 4, 30});
    EXPECT_EQ(picker.month, 2u);
    picker.Hide();
}

TEST_F(NewGameSetupTest, TheBirthdayIsAcceptedOnlyWithADayAndANoStartsAgainInJanuary) {
    SetPlayerBirthMonth(5);
    SetPlayerBirthDay(9);
    struct Seen {
        uint32_t month = 99;
        int dayChosen = -1;
        bool asked = true;
    } afterEarlyAccept, afterNo;
    auto look = [](Seen& seen) {
        return [&seen](NullPlatform&, uint64_t) {
            if (BirthdayPicker* picker = TopmostOf<BirthdayPicker>()) {
                seen.month = picker->month;
                seen.dayChosen = picker->dayChosen;
            }
            seen.asked = TopmostOf<MessageBoxWindow>() != nullptr;
        };
    };
    ScriptedPlayer player(*platform_);
    player.Next();                                                    // the word before the picker
    player.Click(sd::BirthdayAccept()).Then(look(afterEarlyAccept)).Next();   // no day yet
    player.Click(sd::BirthdayMonth(9)).Click(sd::BirthdayDay(3));
    player.Then([](NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("birthday_picker"); });
    player.Click(sd::BirthdayAccept()).No().Next().Then(look(afterNo));
    // In mode 1 the cancel button leaves the stored birthday.
    player.Click(sd::BirthdayCancel());
    OpenTalkWindow(SpecialSpeaker(0), nullptr, g_MainWindowId);
    ChooseOwnerBirthday(1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_FALSE(afterEarlyAccept.asked);
    EXPECT_EQ(afterNo.month, 0u);
    EXPECT_EQ(afterNo.dayChosen, 0);
    EXPECT_EQ(GetPlayerBirthMonth(), 5u);
    EXPECT_EQ(GetPlayerBirthDay(), 9u);
}

}  // namespace

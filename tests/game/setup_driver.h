// The answers of one whole new-game setup for a scripted player: the owner's entries with the
// values a test gives, and the default answers of the later steps (face, crown names, silks,
// edited data, secretary, ranch). The pieces serve tests of single steps too.
#pragma once

#include <string>

#include "framework/geometry.h"
#include "game/new_game_setup.h"
#include "game/owner_profile_entries.h"
#include "platform/platform.h"
#include "tests/game/crown_names_script.h"
#include "tests/game/edited_data_script.h"
#include "tests/game/face_script.h"
#include "tests/game/ranch_setup_script.h"
#include "tests/game/secretary_script.h"
#include "tests/game/silks_script.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"

namespace setup_driver {

using test_support::ScriptedPlayer;

// What the player answers; texts are Shift-JIS.
struct Profile {
    std::string familyName = "青木";
    std::string givenName = "健一";
    std::string reading = "アオキケンイチ";
    int month = 3;        // 0-11
    int day = 14;         // 0-30
    int female = 0;       // 0 男, 1 女
    int homeRegion = 0;   // 0 関東, 1 関西
    int address = 0;      // the form of address, 0-6
    std::string addressText = "ボス";   // the free entry of form 6
    int face = 0;          // stock face 538 + face
    std::string crownName; // one crown name before the horse's name; empty for none
    ranch_setup_script::RanchAnswers ranch;
};

// ---- Where things are on the screen ----------------------------------------------------------------

// Row `index` of a centred choice menu of `count` rows without a cancel row.
inline Point MenuRow(int count, int index) {
    const int height = 24 * count + 24;
    return Point{400, (600 - height) / 2 + 24 + 24 * index};
}
inline Point SheetItem(int item) {
    const Rect r = ProfileItemRect(item);
    return Point{kProfileSheetX + r.x + r.w / 2, kProfileSheetY + r.y + r.h / 2};
}
// The birthday picker stands at (438, 284).
inline Point BirthdayMonth(int month) {
    const Rect r = BirthdayMonthCell(month);
    return Point{438 + r.x + r.w / 2, 284 + r.y + r.h / 2};
}
inline Point BirthdayDay(int day) {
    const Rect r = BirthdayDayCell(day);
    return Point{438 + r.x + r.w / 2, 284 + r.y + r.h / 2};
}
inline Point BirthdayAccept() { return Point{438 + 164 + 32, 284 + 218 + 32}; }
inline Point BirthdayCancel() { return Point{438 + 228 + 32, 284 + 218 + 32}; }

// ---- Single steps -----------------------------------------------------------------------------------

// An entry dialog: the text, then Return.
inline void Enter(ScriptedPlayer& player, const std::string& text) { player.Type(text).Key(plat::VK_RETURN); }

inline void FamilyName(ScriptedPlayer& player, const std::string& name) {
    Enter(player, name);
    player.Yes();
}
inline void GivenName(ScriptedPlayer& player, const std::string& name) {
    Enter(player, name);
    player.Yes();
}
inline void Reading(ScriptedPlayer& player, const std::string& reading) {
    Enter(player, reading);
    player.Yes();
}
// The guide's word before the picker, the month, the day, accept and yes.
inline void Birthday(ScriptedPlayer& player, int month, int day) {
    player.Next().Click(BirthdayMonth(month)).Click(BirthdayDay(day)).Click(BirthdayAccept()).Yes();
}
inline void Sex(ScriptedPlayer& player, int female) { player.Click(MenuRow(2, female)).Yes(); }
inline void HomeRegion(ScriptedPlayer& player, int region) { player.Click(MenuRow(2, region)).Yes(); }
inline void FormOfAddress(ScriptedPlayer& player, int form, const std::string& text) {
    player.Click(MenuRow(7, form));
    if (form == 6) Enter(player, text);
    player.Yes();
}

// ---- The later steps --------------------------------------------------------------------------------

inline void Face(ScriptedPlayer& player, int face = 0) { face_script::ChooseStockFace(player, face); }
inline void CrownNames(ScriptedPlayer& player, const std::string& one = "") {
    if (one.empty())
        setup_script::AnswerNoCrownNames(player);
    else
        setup_script::AnswerOneCrownNameBefore(player, one);
}
inline void Silks(ScriptedPlayer& player) { silks_script::AppendGuidedSilksPass(player); }
inline void EditedData(ScriptedPlayer& player) { edited_data_script::AppendEditedDataAnswers(player); }
inline void Secretary(ScriptedPlayer& player) { setup_script::AnswerFirstSecretary(player); }
inline void Ranch(ScriptedPlayer& player, const ranch_setup_script::RanchAnswers& a = {}) {
    ranch_setup_script::AppendRanchSetupAnswers(player, a);
}

// ---- The whole setup ----------------------------------------------------------------------------------

// The guide's three opening texts.
inline void Opening(ScriptedPlayer& player) { player.Next().Next().Next(); }

// The first pass of the profile, up to the final question (not answered).
inline void ProfilePages(ScriptedPlayer& player, const Profile& p) {
    Face(player, p.face);
    FamilyName(player, p.familyName);
    GivenName(player, p.givenName);
    Reading(player, p.reading);
    Birthday(player, p.month, p.day);
    Sex(player, p.female);
    HomeRegion(player, p.homeRegion);
    CrownNames(player, p.crownName);
    player.Next();   // the word before the final question
}

// Everything after the accepted profile.
inline void AfterProfile(ScriptedPlayer& player, const Profile& p) {
    player.Next();   // the guide's word after the profile
    Silks(player);
    EditedData(player);
    Secretary(player);
    FormOfAddress(player, p.address, p.addressText);
    Ranch(player, p.ranch);
}

// One complete setup, answering yes to the profile.
inline void CompleteSetup(ScriptedPlayer& player, const Profile& p) {
    Opening(player);
    ProfilePages(player, p);
    player.Yes();
    AfterProfile(player, p);
}

// ---- The whole setup answered by a script -------------------------------------------------------------

// One complete setup with a scripted dialogue: the player's clicks on the setup's own screens (the
// faces, the birthday, the silks, the secretaries, the town and the layout) and the script's
// answers to its talks, menus and entries. Yes to the profile, no crown name.
inline void ScriptCompleteSetup(test_support::ScriptedDialogue& s, ScriptedPlayer& player, const Profile& p) {
    face_script::ClickStockFace(player, p.face);
    s.answers.push_back(true);
    // The family name, the given name and the reading, each confirmed.
    for (const std::string* text : {&p.familyName, &p.givenName, &p.reading}) {
        s.entries.push_back(*text);
        s.answers.push_back(true);
    }
    player.Click(BirthdayMonth(p.month)).Click(BirthdayDay(p.day)).Click(BirthdayAccept());
    s.answers.push_back(true);
    for (int choice : {p.female, p.homeRegion, 0}) {   // the sex, the home region, no crown name
        s.choices.push_back(choice);
        s.answers.push_back(true);
    }
    s.answers.push_back(true);   // the profile
    // The silks: the demonstration, then the accept button and yes.
    s.answers.push_back(true);
    player.Click(silks_script::AcceptButtonCentre());
    s.answers.push_back(true);
    player.Click(setup_script::SecretaryThumbnailCentre(0));
    s.answers.push_back(true);
    s.choices.push_back(p.address);
    if (p.address == 6) s.entries.push_back(p.addressText);
    s.answers.push_back(true);
    // The ranch: the town and the layout on their screens, the name with its suffix, the reading.
    player.Click(ranch_setup_script::TownButtonPoint(p.ranch.town));
    s.answers.push_back(true);
    player.Click(ranch_setup_script::LayoutThumbnailPoint(p.ranch.layout));
    s.answers.push_back(true);
    s.entries.push_back(p.ranch.name);
    s.choices.push_back(p.ranch.suffix);
    s.answers.push_back(true);
    s.entries.push_back(p.ranch.reading);
}

}  // namespace setup_driver

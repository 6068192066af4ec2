// The windows' answers to the tables: what they tell the player is said through the dialogue.
#include "info/info_hooks.h"

#include "database/storage/table_hooks.h"
#include "framework/layout_check.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_dialogue.h"

namespace {

void TellPlayer(const char* text) { GetDialogue().SayText(SpecialSpeaker(0), text); }

// The information windows' faults known to the layout check and accepted, each with its reason in
// docs/decisions/info.md.
const layout_check::KnownException kInfoLayoutExceptions[] = {
    // The four-generation pedigree's last names reach 8 rows under the top of the horse windows'
    // bottom buttons (the panel at y 256, those names at 28 + 16 x 15, the buttons at 528: all
    // written places).
    {layout_check::Kind::kCover, "LargePedigreePanel", 0, "by the child window ScreenButton"},
    // The mating view's previous and next buttons (696 and 736, 255, 42 x 64) stand under the
    // broodmare's aptitude panel (to y 264) and the previous one under the pedigree (from x 8 to
    // 704): all written places.
    {layout_check::Kind::kButton, "MatingInfoWindow / SpriteButton", 0, "by its child window MatingBroodmareAptitudePanel"},
    {layout_check::Kind::kButton, "MatingInfoWindow / SpriteButton", 0, "by its child window LargePedigreePanel"},
    // The racehorse window's previous, next and race-plan buttons (header at (360, 4), buttons at
    // y 225 and 228 inside it, to y 296) reach under the view switch (from y 287), the history
    // graph (8 to 672, from y 216) and the pedigree (8 to 704, from y 256), and the bottom buttons
    // (from y 528) under the graph (to y 548) and the pedigree (to y 556): all written places, the
    // panels drawn in their written order.
    {layout_check::Kind::kButton, "RacehorseHeaderPanel / SpriteButton", 0, "by the window Racehorse"},
    {layout_check::Kind::kButton, "RacehorseHeaderPanel / SpriteButton", 0, "by the window LargePedigreePanel"},
    {layout_check::Kind::kButton, "ScreenButton", 0, "by the window RacehorseHistoryGraph"},
    {layout_check::Kind::kButton, "ScreenButton", 0, "by the window LargePedigreePanel"},
};

}  // namespace

void InstallInfoHooks() {
    g_TableHooks.tellPlayer = TellPlayer;
    SetDefaultDialogue(&TheWindowDialogue());
    layout_check::AddKnownExceptions(kInfoLayoutExceptions);
}

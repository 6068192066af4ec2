// A walk through every kind of screen the game shows, each opened straight from a started game in
// the states where layout faults hide: a marked row, the player's own row, an empty list, a list of
// one row, the longest names of the data set, and amounts of nothing, of the smallest unit, of
// exactly 1億 and of more than 10億. The states are set in the game's tables before a screen opens.
// A window player closes what it is shown (a list after its first entry's window); the layout
// check looks at every screen met and the walk fails on every fault but those still known open.
// With RZQQV_CONTACT_SHEETS naming a folder the walk writes there contact sheets of the screens
// (contact_sheet_screens_1.png ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/game_records.h"
#include "database/entities/horse_extra_slots.h"
#include "database/rules/race_plan.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/player_params.h"
#include "database/entities/race_entry.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/numbers.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "game/auto_advance.h"
#include "game/main_screen.h"
#include "game/main_screen_lists.h"
#include "game/main_screen_panels.h"
#include "game/system_menus.h"
#include "game/save_slots.h"
#include "gamekit/buttons.h"
#include "gamekit/choice_menu.h"
#include "gamekit/list_base.h"
#include "gamekit/text_input_dialog.h"
#include "gamekit/modal.h"
#include "gamekit/program_entry.h"
#include "honours/race_history.h"
#include "honours/visit_profiles.h"
#include "info/dialogue.h"
#include "info/entity_pickers.h"
#include "info/info_window.h"
#include "info/info_windows.h"
#include "info/picker_list.h"
#include "info/racehorse_panels.h"
#include "info/racehorse_race_list.h"
#include "info/racehorse_window.h"
#include "info/search_condition_window.h"
#include "info/selection_list_windows.h"
#include "info/week_races_screen.h"
#include "info/young_horse_panels.h"
#include "info/young_horse_window.h"
#include "magazine/magazine_window.h"
#include "race/race_programme.h"
#include "race/race_view.h"
#include "raceday/betting_window.h"
#include "raceday/race_day_pages.h"
#include "raceday/race_weekend.h"
#include "season/weekly_turn.h"
#include "database/storage/calendar.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/sprite_button_panel.h"
#include "season/big_race_preview.h"
#include "season/fan_vote.h"
#include "season/invitations.h"
#include "season/month_end.h"
#include "season/race_entry_screen.h"
#include "season/vote_invitation_windows.h"
#include "season/year_end_review.h"
#include "tests/game/main_screen_driver.h"
#include "tests/game/program_reset.h"
#include "tests/game/window_player.h"
#include "tests/support/screen_ground.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/contact_sheet.h"

namespace {

namespace fs = std::filesystem;
using layout_check::Kind;
using window_player::WindowPlayer;

const fs::path kWalkInstall(RZQQV_INSTALL_DIR);

// ---- The states ---------------------------------------------------------------------------------------

// The amounts the money states write, in the 万円 the tables keep: nothing, the smallest unit,
// exactly 1億 and more than 10億.
enum class Amount : uint8_t { kNone, kZero, kOneMan, kOneOku, kOverTenOku };
uint32_t AmountValue(Amount a) {
    switch (a) {
    case Amount::kZero: return 0;
    case Amount::kOneMan: return 1;
    case Amount::kOneOku: return 10000;
    case Amount::kOverTenOku: return 1234567;
    case Amount::kNone: break;
    }
    return 0;
}

enum class Rows : uint8_t { kSample, kEmpty, kOne, kLongest, kLatin, kAmounts };

struct State {
    const char* name;
    Rows rows;
    Amount amount;
    bool marked;     // the list's second row is marked
    bool ownFirst;   // the player's own entry heads the list
};
const State kStates[] = {
    {"sample", Rows::kSample, Amount::kNone, false, false},
    {"marked-own", Rows::kSample, Amount::kNone, true, true},
    {"empty", Rows::kEmpty, Amount::kNone, false, false},
    {"one-row", Rows::kOne, Amount::kNone, false, false},
    {"longest-names", Rows::kLongest, Amount::kNone, false, false},
    {"latin-names", Rows::kLatin, Amount::kNone, false, false},
    {"amount-0", Rows::kAmounts, Amount::kZero, false, false},
    {"amount-1man", Rows::kAmounts, Amount::kOneMan, false, false},
    {"amount-1oku", Rows::kAmounts, Amount::kOneOku, false, true},
    {"amount-over-10oku", Rows::kAmounts, Amount::kOverTenOku, false, true},
};

// ---- The entity kinds of the lists --------------------------------------------------------------------

struct EntityKind {
    const char* name;
    ListKind list;
    uint32_t end;
    uint32_t (*query)(uint16_t* out);
    const char* (*nameOf)(uint32_t id);
    void (*setAmount)(uint32_t id, uint32_t value);   // null: the kind shows no amount of its own
    uint32_t own;                                      // the player's own entry, or `end`
};

uint32_t OwnRacehorse() {
    std::vector<uint16_t> ids(10001);
    return FindPlayerHorses(0, nullptr, ids.data()) > 0 ? ids[0] : 10000;
}

const EntityKind kRacehorses{"racehorse", ListKind::Racehorse, 10000,
                             [](uint16_t* o) { return FindRacehorses(kFindDetailedHome, nullptr, o); },
                             RacehorseDisplayName,
                             [](uint32_t id, uint32_t v) {
                                 SetHorseTotalEarnings(id, v);
                                 SetHorseClassEarnings(id, v);
                             },
                             10000};
const EntityKind kStallions{"stallion", ListKind::Stallion, kStallionNone,
                            [](uint16_t* o) { return FindStallions(0x80000000u, nullptr, o); }, GetStallionName,
                            [](uint32_t id, uint32_t v) {
                                SetStallionStudFee(id, v);
                                SetStallionRankingEarnings(id, v);
                            },
                            kStallionNone};
const EntityKind kBroodmares{"broodmare", ListKind::Broodmare, kBroodmareNone,
                             [](uint16_t* o) { return FindBroodmares(0x80000000u, nullptr, o); }, GetBroodmareName,
                             nullptr, kBroodmareNone};
const EntityKind kYoungHorses{"young-horse", ListKind::YoungHorse, kYoungHorseNone,
                              [](uint16_t* o) { return FindYoungHorses(0x80000000u, nullptr, o); },
                              GetYoungHorseDisplayName, nullptr, kYoungHorseNone};
const EntityKind kJockeys{"jockey", ListKind::Jockey, kJockeyCount,
                          [](uint16_t* o) { return FindJockeys(0x3C100000u, nullptr, o); }, GetJockeyFullName,
                          SetJockeyEarnings, kJockeyCount};
const EntityKind kOwners{"owner", ListKind::Owner, kOwnerCount,
                         [](uint16_t* o) { return FindOwners(kFindDetailedHome, nullptr, o); }, GetOwnerName,
                         SetOwnerEarnings, kPlayerOwner};
const EntityKind kRanches{"ranch", ListKind::Ranch, kRanchCount,
                          [](uint16_t* o) { return FindRanches(0xA0000000u, nullptr, o); }, GetRanchFullName,
                          SetRanchPrize, kRanchPlayer};
const EntityKind kTrainers{"trainer", ListKind::Trainer, kTrainerCount,
                           [](uint16_t* o) { return FindTrainers(kFindDetailedHome, nullptr, o); },
                           GetTrainerFullName, SetTrainerEarnings, kTrainerCount};

// Whether a Shift-JIS name has a Latin letter (a double-byte character's second byte may look
// like one).
bool HasLatin(const char* s) {
    for (; *s; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (!*++s) break;
            continue;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    }
    return false;
}

// A racehorse raced abroad, whose pages show its Latin name; the end value until one is given.
uint32_t g_LatinRacehorse = 10000;

// The racehorse states: the player owns the first racehorse of the home lists (his own row), and
// a racehorse raced abroad bears the longest Latin name of any racehorse or broodmare of the data
// set.
void GiveRacehorseStates() {
    std::vector<uint16_t> all(kRacehorses.end + 2);
    all.resize(kRacehorses.query(all.data()));
    ASSERT_FALSE(all.empty());
    SetHorseOwner(all[0], kPlayerOwner);
    uint16_t longest[2] = {};
    size_t length = 0;
    auto consider = [&](uint32_t first, uint32_t second) {
        const uint16_t pair[2] = {static_cast<uint16_t>(first), static_cast<uint16_t>(second)};
        const char* name = GetNamePairTextRotating(pair, 1);
        if (!name || !HasLatin(name) || std::strlen(name) <= length) return;
        length = std::strlen(name);
        std::copy(std::begin(pair), std::end(pair), longest);
    };
    for (uint32_t id = 0; id < kRacehorses.end; ++id) consider(GetHorseNameWord(id, 0), GetHorseNameWord(id, 1));
    for (uint32_t id = 0; id < kBroodmareNone; ++id) consider(GetBroodmareNameWord(id, 0), GetBroodmareNameWord(id, 1));
    ASSERT_GT(length, 0u) << "the data set has no horse's Latin name";
    for (uint32_t id = 0; id < kRacehorses.end && g_LatinRacehorse == kRacehorses.end; ++id)
        if (!IsDomesticId(id) && !IsForeignBredHorse(id) && GetHorseAge(id) >= 2 && !IsHorseRetired(id) &&
            HasLatin(RacehorseDisplayName(id)))
            g_LatinRacehorse = id;
    ASSERT_LT(g_LatinRacehorse, kRacehorses.end) << "no racehorse raced abroad";
    SetHorseNameWord(g_LatinRacehorse, 0, longest[0]);
    SetHorseNameWord(g_LatinRacehorse, 1, longest[1]);
}

// The ids a state lists of a kind, ended by the kind's end value; empty when the state has no
// such list (no Latin name in the data set).
std::vector<uint16_t> IdsFor(const EntityKind& k, const State& s, uint32_t ownOverride = ~0u) {
    std::vector<uint16_t> all(k.end + 2);
    all.resize(k.query(all.data()));
    const uint32_t own = ownOverride != ~0u ? ownOverride : k.own;
    std::vector<uint16_t> ids;
    if (s.rows == Rows::kLatin && &k == &kRacehorses && g_LatinRacehorse < k.end) all.push_back(g_LatinRacehorse);
    auto byLength = [&](bool latin) {
        std::vector<uint16_t> named;
        for (uint16_t id : all)
            if (!latin || HasLatin(k.nameOf(id))) named.push_back(id);
        std::stable_sort(named.begin(), named.end(),
                         [&](uint16_t a, uint16_t b) { return std::strlen(k.nameOf(a)) > std::strlen(k.nameOf(b)); });
        named.resize(std::min<size_t>(named.size(), 12));
        return named;
    };
    switch (s.rows) {
    case Rows::kSample: ids.assign(all.begin(), all.begin() + std::min<size_t>(all.size(), 40)); break;
    case Rows::kEmpty: break;
    case Rows::kOne: ids.assign(all.begin(), all.begin() + std::min<size_t>(all.size(), 1)); break;
    case Rows::kLongest: ids = byLength(false); break;
    case Rows::kLatin:
        ids = byLength(true);
        if (ids.empty()) return {};
        break;
    case Rows::kAmounts: ids.assign(all.begin(), all.begin() + std::min<size_t>(all.size(), 3)); break;
    }
    if (s.ownFirst && own < k.end) {
        ids.erase(std::remove(ids.begin(), ids.end(), own), ids.end());
        ids.insert(ids.begin(), static_cast<uint16_t>(own));
    }
    if (s.amount != Amount::kNone && k.setAmount)
        for (uint16_t id : ids) k.setAmount(id, AmountValue(s.amount));
    ids.push_back(static_cast<uint16_t>(k.end));
    return ids;
}

// ---- The walk -----------------------------------------------------------------------------------------

struct GivenUp {};

// The view of a screen still coming in: no picture is kept of it.
constexpr const char* kSliding = "sliding";

struct Fault {
    std::string cell;
    layout_check::Report report;
};

class Walk {
public:
    explicit Walk(plat::null::NullPlatform& p) : p_(p), player_(p) {
        sheets_ = std::getenv("RZQQV_CONTACT_SHEETS");
        player_.answerFirst = [this](Widget* top, uint64_t now) { return OnQuiet(top, now); };
        // A loop that never waits stops the headless clock: the walk notes the screen and lets
        // the clock on.
        std::function<void()> answer = p_.input.beforePoll;
        p_.input.beforePoll = [this, answer] {
            const uint64_t now = p_.clock.NowMs();
            if (now != lastPoll_) {
                lastPoll_ = now;
                spins_ = 0;
            } else if (++spins_ > kMostSpins) {
                busy_.insert(cell_);
                p_.clock.Idle();
            }
            answer();
        };
    }
    ~Walk() { p_.input.beforePoll = nullptr; }

    // The screens the window player could not leave by its answers.
    const std::set<std::string>& Stubborn() const { return stubborn_; }
    // The screens whose loop polled on and on without the clock moving.
    const std::set<std::string>& Busy() const { return busy_; }

    // The screen `row` in the state `state`, opened by `open` and left when it returns.
    void Open(const std::string& row, const std::string& state, const std::function<void()>& open) {
        cell_ = row + " / " + state;
        answers_ = 0;
        seenInfo_ = false;
        const size_t before = player_.LayoutReports().size();
        try {
            open();
        } catch (const GivenUp&) {
            ADD_FAILURE() << cell_ << ": no way out of " << givenUpOn_ << ", the last answers:\n" << player_.Tail(40);
        }
        override_ = nullptr;
        mostAnswers = kMostAnswers;
        view.clear();
        const std::vector<layout_check::Report>& all = player_.LayoutReports();
        for (size_t i = before; i < all.size(); ++i) faults_.push_back(Fault{cell_, all[i]});
        ++opened_;
    }

    // A screen that stays without a loop of its own (a screen shown in place of the main screen):
    // shown for a while, looked at, then closed.
    void Show(const std::string& row, const std::string& state, const std::function<void()>& show,
              const std::function<void()>& close) {
        Open(row, state, [&] {
            show();
            holding_ = true;
            RunFor(1500);
            holding_ = false;
            close();
        });
    }

    // The next windows of the open screen answered here first (true: answered).
    std::function<bool(Widget* top, uint64_t now)> override_;
    // The most answers the open screen takes; a screen past a third of them is taken as stubborn.
    uint32_t mostAnswers = kMostAnswers;
    // The view of the screen the answers brought up (a page, a drawer), kept on the sheets each.
    std::string view;

    WindowPlayer& Player() { return player_; }
    const std::vector<Fault>& Faults() const { return faults_; }
    size_t Opened() const { return opened_; }
    size_t Pictures() const { return cells_.size(); }

    void RunFor(uint64_t ms) {
        const uint64_t end = p_.clock.NowMs() + ms;
        while (p_.clock.NowMs() < end) {
            const bool pumped = g_App.PumpMessages();
            if (g_App.PollScreens() && !pumped) p_.clock.Idle();
        }
    }

    // Sixteen screens a sheet, at half their size.
    void WriteSheets() const {
        if (!sheets_) return;
        for (size_t first = 0, n = 1; first < cells_.size(); first += 16, ++n) {
            const std::vector<contact_sheet::Cell> part(cells_.begin() + first,
                                                        cells_.begin() + std::min(cells_.size(), first + 16));
            std::string error;
            const std::string path = std::string(sheets_) + "/contact_sheet_screens_" + std::to_string(n) + ".png";
            if (!contact_sheet::WriteSheet(path, part, 4, 400, 300, error)) ADD_FAILURE() << error;
        }
    }

private:
    bool OnQuiet(Widget* top, uint64_t now) {
        Keep(top);
        if (holding_) return true;
        if (++answers_ > mostAnswers) {
            player_.stopped = true;
            givenUpOn_ = layout_check::ScreenNameOf(g_MainWindowId);
            throw GivenUp{};
        }
        if (override_ && override_(top, now)) return true;
        // A window the player's answers do not close: a right click, then the escape key.
        if (answers_ > mostAnswers / 3) {
            stubborn_.insert(cell_ + ": " + layout_check::ScreenNameOf(g_MainWindowId));
            player_.Do("walk", "right click and escape");
            player_.ClickAt(Point{400, 300}, now, true);
            player_.KeyPress(plat::VK_ESCAPE, now + 200);
            return true;
        }
        // A list is left after the window of its first entry was seen.
        if (auto* picker = dynamic_cast<PickerPanel*>(top)) {
            ListBase* list = picker->list;
            if (seenInfo_ && list && (list->button2560 || list->button2561)) {
                PictureButton* b = list->button2560 ? list->button2560 : list->button2561;
                const Point o = b->GetScreenOrigin();
                player_.Do("walk", "closes the list");
                player_.ClickAt(Point{o.x + b->Panel::geom->w / 2, o.y + b->Panel::geom->h / 2}, now);
                return true;
            }
        }
        if (dynamic_cast<InfoWindowBase*>(top)) {
            // Looked at, and closed without a mark: the walk changes nothing it is shown.
            seenInfo_ = true;
            player_.Do("walk", "closes the information window");
            player_.ClickAt(Point{400, 300}, now, true);
            return true;
        }
        return false;
    }

public:
    // The screen as it stands, the first time its kind is met in the cell.
    void Keep(Widget* top) {
        if (!sheets_ || view == kSliding || p_.window.presented.size() != 800u * 600u) return;
        const std::string name = layout_check::ScreenNameOf(g_MainWindowId);
        (void)top;
        if (!kept_.insert(cell_ + "|" + name + "|" + view).second) return;
        contact_sheet::Cell cell;
        cell.picture = picture_tool::Picture(800, 600);
        cell.picture.pixels = p_.window.presented;
        cell.label = cell_ + ": " + name + (view.empty() ? "" : " " + view);
        cells_.push_back(std::move(cell));
    }

private:

    static constexpr uint32_t kMostAnswers = 60;
    static constexpr uint32_t kMostSpins = 2000;
    uint64_t lastPoll_ = 0;
    uint32_t spins_ = 0;
    std::set<std::string> busy_;
    std::set<std::string> stubborn_;
    std::string givenUpOn_;
    plat::null::NullPlatform& p_;
    WindowPlayer player_;
    const char* sheets_ = nullptr;
    std::string cell_;
    uint32_t answers_ = 0;
    bool seenInfo_ = false;
    bool holding_ = false;
    size_t opened_ = 0;
    std::vector<Fault> faults_;
    std::set<std::string> kept_;
    std::vector<contact_sheet::Cell> cells_;
};

// ---- The screens --------------------------------------------------------------------------------------

struct ListScreen {
    const EntityKind* kind;
    void (*browse)(uint32_t count, uint16_t* ids, uint32_t flags);
    uint32_t flags;
};

void VisitOwners(uint32_t n, uint16_t* ids, uint32_t flags) { VisitOwnersFromList(n, ids, flags); }
void VisitRanches(uint32_t n, uint16_t* ids, uint32_t flags) { VisitRanchesFromList(n, ids, flags); }
void VisitTrainers(uint32_t n, uint16_t* ids, uint32_t flags) { VisitTrainersFromList(n, ids, flags); }

// The lists of the main screen and the visit drawer, each with the windows of its entries.
const ListScreen kListScreens[] = {
    {&kRacehorses, BrowseRacehorsesFromList, 0xBFFF}, {&kStallions, BrowseStallionsFromList, 31},
    {&kBroodmares, BrowseBroodmaresFromList, 319},    {&kYoungHorses, BrowseYoungHorsesFromList, 1727},
    {&kJockeys, BrowseJockeysFromList, 7},            {&kOwners, VisitOwners, 15},
    {&kRanches, VisitRanches, 15},                    {&kTrainers, VisitTrainers, 15},
};

// The look-only lists, each over the entities of its kind; the sold lists with a price a row.
struct ShortList {
    ListKind list;
    const EntityKind* kind;
    bool prices;
};
const ShortList kShortLists[] = {
    {ListKind::PensionedStallions, &kStallions, false}, {ListKind::NewStudStallions, &kStallions, false},
    {ListKind::UnboughtStallions, &kStallions, false},  {ListKind::SoldStallions, &kStallions, true},
    {ListKind::RetiredMares, &kBroodmares, false},      {ListKind::SoldBroodmares, &kBroodmares, true},
    {ListKind::MatingResults, &kBroodmares, false},     {ListKind::SaleBroodmares, &kBroodmares, false},
    {ListKind::RetiringRacehorses, &kRacehorses, false}, {ListKind::SaleYoungHorses, &kYoungHorses, false},
};

// A right click on a menu: the walk leaves the save and load choosers and the system menus as
// they were.
bool CancelMenus(WindowPlayer& player, Widget* top, uint64_t now) {
    if (!dynamic_cast<ChoiceMenuWindow*>(top)) return false;
    player.Do("walk", "cancels the menu");
    player.ClickAt(Point{400, 300}, now, true);
    return true;
}

// The magazine: every category, each of its page tabs, then the close category.
std::function<bool(Widget*, uint64_t)> MagazinePages(WindowPlayer& player, std::string& view) {
    auto at = std::make_shared<std::pair<int32_t, int32_t>>(0, -1);   // category, tab (-1: the category)
    return [&player, &view, at](Widget* top, uint64_t now) {
        auto* m = dynamic_cast<MagazineWindow*>(top);
        if (!m) return false;
        auto& [category, tab] = *at;
        // The next tab of the category in use, else the next category.
        for (++tab; tab >= 0 && tab < kMagazineTabCount; ++tab)
            if (m->category == category && m->tabValues[tab] != kNoTabValue && !m->tabDisabled[tab]) break;
        Rect r{};
        if (tab >= 0 && tab < kMagazineTabCount && m->category == category) {
            r = m->TabRect(tab);
        } else {
            do ++category;
            while (category < kMagazineCloseCategory && m->categoryDisabled[category]);
            tab = -1;
            r = m->CategoryRect(std::min(category, kMagazineCloseCategory));
        }
        const Rect w = m->GetWindowRect();
        view = "page " + std::to_string(category) + "/" + std::to_string(tab);
        player.Do("walk", "magazine " + view);
        player.ClickAt(Point{w.x + r.x + r.w / 2, w.y + r.y + r.h / 2}, now);
        return true;
    };
}

// The main screen's drawers and their buttons, one click a quiet wait, then the turn ends (the
// end-turn drawer's second click falls on its end-turn button). A click that opens a screen over
// the main screen is followed only once that screen has come and gone.
struct MainScreenClick {
    const char* what;
    Point at;
    bool opensScreen = false;
};
using MainScreenClicks = std::vector<MainScreenClick>;
const MainScreenClicks kDrawerClicks = {
    {"system drawer", main_screen_driver::kSystemTab},    {"system drawer shut", main_screen_driver::kSystemTab},
    {"horse drawer", main_screen_driver::kHorseTab},      {"horse drawer shut", main_screen_driver::kHorseTab},
    {"lists drawer", main_screen_driver::kListsCommand},  {"lists drawer shut", main_screen_driver::kListsCommand},
    {"visit drawer", main_screen_driver::kVisitsCommand}, {"visit drawer shut", main_screen_driver::kVisitsCommand},
    {"end-turn drawer", main_screen_driver::kEndTurnTab}, {"end-turn drawer shut", main_screen_driver::kEndTurnTab},
};
// The system drawer over its neighbours, the lists of racehorses, jockeys and owners opened from
// the drawers and closed again, then the end-turn drawer over the command column.
const MainScreenClicks kListClicks = {
    {"system drawer", main_screen_driver::kSystemTab},    {"system drawer shut", main_screen_driver::kSystemTab},
    {"lists drawer", main_screen_driver::kListsCommand},  {"racehorse list", {563, 423}, true},
    {"visit drawer", main_screen_driver::kVisitsCommand}, {"jockey list", {651, 464}, true},
    {"visit drawer", main_screen_driver::kVisitsCommand}, {"owner list", {651, 344}, true},
    {"end-turn drawer", main_screen_driver::kEndTurnTab}, {"end-turn drawer shut", main_screen_driver::kEndTurnTab},
};

std::function<bool(Widget*, uint64_t)> MainScreenDrawers(WindowPlayer& player, std::string& view,
                                                         const MainScreenClicks& clicks) {
    auto next = std::make_shared<size_t>(0);
    auto waiting = std::make_shared<int>(0);   // 1: a screen is to open, 2: it is open
    return [&player, &view, &clicks, next, waiting](Widget* top, uint64_t now) {
        if (!dynamic_cast<MainScreen*>(top)) {
            if (*waiting) *waiting = 2;
            return false;
        }
        if (*waiting == 1) return true;
        *waiting = 0;
        if (*next >= clicks.size()) return false;
        const MainScreenClick& click = clicks[(*next)++];
        view = click.what;
        player.Do("walk", click.what);
        player.ClickAt(click.at, now);
        *waiting = click.opensScreen ? 1 : 0;
        return true;
    };
}

// A race day's pages: the odds sheet and the bet window over it, the newspaper, the odds sheet
// and its bet window again after the newspaper closed, the race card with the paddock, the
// overview; then the player runs the race unseen (the window player's answer).
std::function<bool(Widget*, uint64_t)> RaceDayPages(WindowPlayer& player, std::string& view) {
    constexpr uint32_t kBet = kRaceDayPageCount;
    static const uint32_t kSteps[] = {3, kBet, 2, 3, kBet, 1, 0};
    auto next = std::make_shared<size_t>(0);
    return [&player, &view, next](Widget* top, uint64_t now) {
        if (dynamic_cast<BetTicketWindow*>(top)) {
            // Looked at, and closed by its close button (the top of the five, 64 x 32 at (456, 206)).
            const Rect w = top->GetWindowRect();
            player.Do("walk", "closes the bet window");
            player.ClickAt(Point{w.x + 456 + 32, w.y + 206 + 16}, now);
            return true;
        }
        auto* page = dynamic_cast<RaceDayPage*>(top);
        if (!page || *next >= std::size(kSteps)) return false;
        const uint32_t step = kSteps[(*next)++];
        SpriteButtonBase* tab = page->GetTabPanel() ? page->GetTabPanel()->GetButton(static_cast<int32_t>(step)) : nullptr;
        Point at{0, 0};
        if (step < kRaceDayPageCount && tab) {
            view = "page " + std::to_string(step);
            const Point o = tab->GetScreenOrigin();
            at = Point{o.x + tab->Panel::geom->w / 2, o.y + tab->Panel::geom->h / 2};
        } else {
            // On the odds page: its betting command.
            for (uint32_t i = 0; i < 4; ++i) {
                ScreenButton* b = page->GetCommandButton(i);
                if (!b || (b->HitRegion::id & 0x0FFF) != kCommandBetting) continue;
                const Rect r = b->GetWindowRect();
                at = Point{r.x + r.w / 2, r.y + r.h / 2};
            }
            view = "bet window " + std::to_string(*next);
            if (at.x == 0) return false;
        }
        player.Do("walk", view);
        player.ClickAt(at, now);
        return true;
    };
}

// A list's further column pages, each clicked in turn and kept on the sheets; then the list is left
// as any other.
std::function<bool(Widget*, uint64_t)> ListPages(WindowPlayer& player, std::string& view) {
    auto next = std::make_shared<int32_t>(1);
    return [&player, &view, next](Widget* top, uint64_t now) {
        auto* picker = dynamic_cast<PickerPanel*>(top);
        ListBase* list = picker ? picker->list : nullptr;
        if (!list || *next >= list->pageCount) return false;
        view = "page " + std::to_string(*next + 1);
        const Point o = list->GetScreenOrigin();
        player.Do("walk", view);
        player.ClickAt(Point{o.x + 689 + 28 * *next + 11, o.y + 13 + 9}, now);
        ++*next;
        return true;
    };
}

// The Saturday of the first year's week with the most races, every race filled as the program's
// race start fills it; the player runs in the sixth race of the first meeting.
void RaceWeekWithFields() {
    uint32_t best = 0;
    size_t most = 0;
    for (uint32_t week = 0; week < kWeeksPerYear; ++week) {
        SetTurnDate(1, week / 4, week % 4);
        if (const size_t n = GetWeekRaces().size(); n > most) {
            most = n;
            best = week;
        }
    }
    SetTurnDate(1, best / 4, best % 4);
    FillWeekEntries(0);
    SetWeekPhase(1);
    const uint32_t slot = ComputeEntrySlot(0, 0, 5);
    if (GetEntryList(slot, nullptr, nullptr) > 0) SetHorseOwner(GetEntryHorse(slot, 0), kPlayerOwner);
}

// The week's races' first-use explanation; the main screen's レース; the first race row of a
// racehorse window's race list (inside the list panel); the search conditions' cancel button.
constexpr uint32_t kWeekRacesExplanation = 2;
constexpr Point kWeekRacesCommand{751, 457};
constexpr Point kFirstRaceRow{16 + 120, 60 + 8};
constexpr Point kConditionCancel{534 + 35, 492 + 12};

class ScreenWalk : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kWalkInstall / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    }
};

TEST_F(ScreenWalk, EveryScreenInEveryStatePassesTheLayoutCheck) {
    ForgetEarlierRun();
    const fs::path user = fs::temp_directory_path() / "rzqqv_screen_walk";
    fs::remove_all(user);
    fs::create_directories(user);
    plat::null::NullPlatform& p = StartedNewGame(kWalkInstall.string(), user.string());
    SetTurnDate(1, 3, 0);
    SetAutoAdvanceWeeks(0);
    SetRandomSeed(12345);
    // Every first-use explanation was offered but the week's races' (2), which its row declines.
    for (uint32_t flag = 0; flag < 30; ++flag)
        if (flag != kWeekRacesExplanation) SetExplanationShown(flag);
    GiveRacehorseStates();
    Walk walk(p);

    // Lists and the windows of their first entries.
    for (const State& s : kStates) {
        for (const ListScreen& screen : kListScreens) {
            const uint32_t own = screen.kind == &kRacehorses ? OwnRacehorse() : ~0u;
            std::vector<uint16_t> ids = IdsFor(*screen.kind, s, own);
            if (ids.empty()) continue;
            std::fill(std::begin(g_ListMarks), std::end(g_ListMarks), 0);
            if (s.marked && ids.size() > 2) g_ListMarks[1] = 1;
            walk.Open(std::string(screen.kind->name) + " list", s.name,
                      [&] { screen.browse(static_cast<uint32_t>(ids.size() - 1), ids.data(), screen.flags); });
        }
    }
    // The visit pages of the first person of a list in the states of names and amounts, each
    // looked at and left by a right click. A page goes without repainting what lay under it: the
    // main screen's loop redraws the screen over the base window it left there, and so does the
    // walk (the base window stays for the screens after).
    const std::pair<const EntityKind*, void (*)(uint32_t)> kVisits[] = {
        {&kRanches, RunBreederProfile}, {&kOwners, RunOwnerProfile}, {&kTrainers, RunTrainerProfile}};
    std::optional<test_support::ScreenGround> ground(std::in_place);
    for (const State& s : kStates) {
        if (s.marked || s.rows == Rows::kEmpty || s.rows == Rows::kOne) continue;
        for (const auto& [kind, visit] : kVisits) {
            std::vector<uint16_t> ids = IdsFor(*kind, s);
            if (ids.size() < 2) continue;
            walk.Open(std::string(kind->name) + " visit", s.name, [&] {
                walk.override_ = [&](Widget* top, uint64_t now) {
                    if (!dynamic_cast<ProfileScreen*>(top)) return false;
                    walk.Player().Do("walk", "leaves the visit");
                    walk.Player().ClickAt(Point{400, 300}, now, true);
                    return true;
                };
                visit(ids.front());
                g_Display.RepaintArea(Rect{0, 0, g_Display.width, g_Display.height});
            });
        }
    }
    // The look-only lists.
    for (const State& s : kStates) {
        if (s.marked) continue;
        for (const ShortList& screen : kShortLists) {
            std::vector<uint16_t> ids = IdsFor(*screen.kind, s);
            if (ids.empty()) continue;
            std::vector<uint32_t> prices(ids.size(), s.amount == Amount::kNone ? 1234 : AmountValue(s.amount));
            ListRequest request;
            request.kind = screen.list;
            request.ids = ids.data();
            request.values = screen.prices ? prices.data() : nullptr;
            walk.Open(std::string("short list ") + ListName(screen.list), s.name,
                      [&] { GetDialogue().ShowList(request); });
        }
    }

    // The screens of one kind each, in the states that tell on them.
    auto cancelMenus = [&](Widget* top, uint64_t now) { return CancelMenus(walk.Player(), top, now); };
    // The record windows close by a right click, as their pages say.
    auto rightClick = [&](Widget* top, uint64_t now) {
        if (!dynamic_cast<Widget*>(top) || layout_check::ScreenNameOf(g_MainWindowId).find("Talk") != std::string::npos)
            return false;
        walk.Player().Do("walk", "right click");
        walk.Player().ClickAt(Point{400, 300}, now, true);
        return true;
    };
    SaveGame(0);
    walk.Open("save chooser", "one slot used", [&] {
        walk.override_ = cancelMenus;
        AskSaveSlot();
    });
    walk.Open("load chooser", "one slot used", [&] {
        walk.override_ = cancelMenus;
        AskLoadSlot(974);
    });
    walk.Open("system menu", "sample", [&] {
        walk.override_ = cancelMenus;
        RunSystemMenu();
    });
    walk.Open("magazine", "sample", [&] {
        walk.override_ = MagazinePages(walk.Player(), walk.view);
        RunMagazine();
    });
    // The rankings with amounts of more than 10億 (the owners', breeders' and sires' sums).
    for (const EntityKind* kind : {&kOwners, &kRanches, &kStallions})
        for (uint16_t id : IdsFor(*kind, kStates[0]))
            if (id < kind->end) kind->setAmount(id, AmountValue(Amount::kOverTenOku));
    for (uint16_t id : IdsFor(kStallions, kStates[0]))
        if (id < kStallionNone) SetStallionEarningsMain(id, AmountValue(Amount::kOverTenOku));
    // The records page's top three with more than 10億 and with one byte more than its column.
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t amount = i == 0 ? AmountValue(Amount::kOverTenOku) : 73198;
        SetTotalEarningsBest3Value(i, amount);
        SetClassEarningsBest3Value(i, amount);
    }
    walk.Open("magazine", "amount-over-10oku", [&] {
        walk.override_ = MagazinePages(walk.Player(), walk.view);
        RunMagazine();
    });
    // The front page in a week of heavy rain everywhere.
    for (uint32_t region = 0; region < 9; ++region)
        for (uint32_t day = 0; day < 3; ++day) SetRegionWeather(region, day, 3);
    walk.Open("magazine", "heavy rain", [&] {
        walk.override_ = [&](Widget* top, uint64_t now) {
            if (!dynamic_cast<MagazineWindow*>(top)) return false;
            walk.Player().Do("walk", "closes the magazine");
            walk.Player().ClickAt(Point{400, 300}, now, true);
            return true;
        };
        RunMagazine();
    });
    for (uint32_t region = 0; region < 9; ++region)
        for (uint32_t day = 0; day < 3; ++day) SetRegionWeather(region, day, 0);
    // The first week of a year, when only the front page and the column are out.
    SetTurnDate(1, 0, 0);
    walk.Open("magazine", "first week", [&] {
        walk.override_ = MagazinePages(walk.Player(), walk.view);
        RunMagazine();
    });
    SetTurnDate(1, 3, 0);
    walk.Open("main screen", "sample", [&] {
        walk.override_ = MainScreenDrawers(walk.Player(), walk.view, kDrawerClicks);
        RunCommandPhase();
    });
    // In May (the mating button out), with funds of 0 and an event's notice in the command column.
    {
        const uint32_t funds = GetPlayerFunds();
        uint32_t period = 0, week = 0;
        CalendarToPeriod(4, 1, &period, &week);
        SetTurnDate(1, period, week);
        SetPlayerFunds(0);
        walk.Open("main screen", "May, funds 0, an event", [&] {
            walk.mostAnswers = 400;
            walk.override_ = MainScreenDrawers(walk.Player(), walk.view, kListClicks);
            RedrawMainScreen(1, 0);
            RunModal(g_MainWindowId);
            RefreshMainScreen(1, 0);
        });
        SetPlayerFunds(funds);
        SetTurnDate(1, 3, 0);
    }
    walk.Open("auto-advance dialog", "sample", [&] { RunAutoAdvanceDialog(); });
    walk.Show("auto-advance progress", "sample", OpenAutoAdvanceScreen, CloseAutoAdvanceScreen);
    walk.Open("invitation list", "the autumn's invitations", InviteNovemberRaces);
    // The race entries of twelve of the player's horses in the week's races, one withdrawn.
    {
        std::vector<uint16_t> horses;
        std::vector<uint32_t> keys, starts;
        std::vector<uint32_t> slots;
        for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot)
            if (IsRaceCodeValid(GetEntrySlotCode(slot))) slots.push_back(slot);
        const std::vector<uint16_t> all = IdsFor(kRacehorses, kStates[0]);
        for (size_t i = 0; i + 1 < all.size() && horses.size() < 12 && !slots.empty(); ++i) {
            const uint32_t slot = slots[horses.size() % slots.size()];
            if (!IsRaceCodeValid(static_cast<uint16_t>(SetHorseNextRace(all[i], GetEntrySlotCode(slot), 1)))) continue;
            SetHorseOwner(all[i], kPlayerOwner);
            if (FindHorseExtraSlot(all[i]) == kExtraSlotNone) AllocHorseExtraSlot(all[i]);
            horses.push_back(all[i]);
            keys.push_back(slot);
            starts.push_back(0);
        }
        ASSERT_EQ(horses.size(), 12u);
        std::vector<uint32_t> entered(horses.size(), 1);
        walk.Open("race entries", "twelve rows", [&] {
            // The second row withdrawn by its choice first.
            bool clicked = false;
            walk.override_ = [&](Widget* top, uint64_t now) {
                if (clicked || !dynamic_cast<RaceEntryWindow*>(top)) return false;
                clicked = true;
                walk.view = "second row withdrawn";
                walk.Player().ClickAt(Point{740, 116 + 48 + 24 + 8}, now);
                return true;
            };
            RaceEntryScreen(static_cast<int32_t>(horses.size()), horses.data(), entered.data(), keys.data(),
                            starts.data());
        });
    }
    // The cards of the player's horses, one of each class.
    {
        std::vector<uint16_t> own(kExtraSlotCount + 1);
        own.resize(FindPlayerHorses(0, nullptr, own.data()));
        for (size_t i = 0; i < own.size(); ++i) SetHorseClass(own[i], static_cast<uint32_t>(i % 7));
    }
    walk.Show("auto-advance progress", "the player's horses", OpenAutoAdvanceScreen, CloseAutoAdvanceScreen);
    walk.Open("main screen", "the player's horses", [&] {
        walk.override_ = MainScreenDrawers(walk.Player(), walk.view, kDrawerClicks);
        RunCommandPhase();
    });
    for (const State& s : kStates) {
        if (s.marked || s.amount != Amount::kNone) continue;
        std::vector<uint16_t> ids = IdsFor(kRacehorses, s);
        FanVoteRanking ranking;
        ranking.code = kDecemberGrandPrix;
        ranking.places = 10;
        ranking.ids = ids;
        for (size_t i = 0; i + 1 < ids.size(); ++i) {
            ranking.votes.push_back(static_cast<uint32_t>(200000 - i * 1000));
            ranking.answers.push_back(static_cast<uint8_t>(i % 3));
        }
        walk.Open("fan vote", s.name, [&] { ShowFanVoteWindow(ranking); });
    }
    for (const State& s : kStates) {
        if (s.amount == Amount::kNone && s.rows != Rows::kSample) continue;
        MonthStatement statement;
        for (uint32_t& v : statement.values) v = s.amount == Amount::kNone ? 1234 : AmountValue(s.amount);
        // The statement slides in over frames the headless clock is slow to give and stands
        // whole once the secretary has spoken: its picture is kept then.
        walk.Open("month accounts", s.name, [&] {
            bool talked = false;
            walk.view = kSliding;
            walk.override_ = [&](Widget* top, uint64_t) {
                talked = talked || GetDialogue().IsTalking();
                if (talked && !GetDialogue().IsTalking() && walk.view == kSliding) {
                    walk.view.clear();
                    walk.Keep(top);
                }
                return false;
            };
            ShowMonthAccountsWindow(statement);
        });
    }
    // The trophy room's lists of the grade one races and of the graded races, left by a right click.
    auto rightClickAny = [&](Widget*, uint64_t now) {
        walk.Player().Do("walk", "right click");
        walk.Player().ClickAt(Point{400, 300}, now, true);
        return true;
    };
    walk.Open("race history", "grade one", [&] {
        walk.override_ = rightClickAny;
        RunGradeOneHistory();
    });
    walk.Open("race history", "graded", [&] {
        walk.override_ = rightClickAny;
        RunGradedHistory();
    });
    walk.Open("hall of fame profile", "first record", [&] {
        walk.override_ = rightClick;
        InfoRequest info;
        info.kind = InfoWindow::HallOfFameProfile;
        GetDialogue().Browse(info);
    });
    // The week's races, and over them the window of a race of the week, as the game opens it.
    walk.Open("week races and race window", "a race of the week", [&] {
        bool raceShown = false;
        walk.override_ = [&](Widget* top, uint64_t) {
            if (raceShown || !dynamic_cast<WeekRacesScreen*>(top)) return false;
            raceShown = true;
            for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
                if (!IsRaceCodeValid(GetEntrySlotCode(slot))) continue;
                InfoRequest info;
                info.kind = InfoWindow::Race;
                info.id = GetEntrySlotCode(slot);
                GetDialogue().Browse(info);
                break;
            }
            return true;
        };
        RunWeekRacesScreen(10000, 0);
    });
    // The same from the main screen as the player gets there: レース, いいえ to the secretary's
    // offer to explain, a race's plate; the race's window over the week's races over the main screen.
    walk.Open("main screen", "race command to a race's window", [&] {
        int step = 0;
        walk.override_ = [&](Widget* top, uint64_t now) {
            Point at{0, 0};
            auto* main = dynamic_cast<MainScreen*>(top);
            auto* box = dynamic_cast<MessageBoxWindow*>(top);
            WeekRacesScreen* week = window_player::ShownOf<WeekRacesScreen>();
            if (step == 0 && main && main->commands && PointInRect(kWeekRacesCommand, main->commands->GetWindowRect())) {
                at = kWeekRacesCommand;
                walk.view = "race command";
            } else if (step == 1 && box && box->noButton) {
                const Point o = box->noButton->GetScreenOrigin();
                at = Point{o.x + box->noButton->Panel::geom->w / 2, o.y + box->noButton->Panel::geom->h / 2};
                walk.view = "no explanation";
            } else if (step == 2 && week && !box) {
                const Rect r = week->plates[0].rect;
                at = Point{r.x + r.w / 2, r.y + r.h / 2};
                walk.view = "a race's plate";
            } else {
                return step < 3 && main;   // the command column still sliding in
            }
            ++step;
            walk.Player().Do("walk", walk.view);
            walk.Player().ClickAt(at, now);
            return true;
        };
        RunCommandPhase();
        EXPECT_EQ(step, 3) << "the race's window was not reached from the main screen";
    });
    // A race of the player's horse from the race row of his racehorse window.
    {
        std::vector<uint16_t> own(kExtraSlotCount + 1);
        own.resize(FindPlayerHorses(0, nullptr, own.data()));
        const auto planned = std::find_if(own.begin(), own.end(), [](uint16_t h) {
            return !IsHorseAtPasture(h) && IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(h)));
        });
        ASSERT_NE(planned, own.end());
        walk.Open("racehorse window", "its race row's race window", [&] {
            bool clicked = false;
            walk.override_ = [&](Widget* top, uint64_t now) {
                auto* window = dynamic_cast<RacehorseInfoWindow*>(top);
                if (clicked || !window || !window->raceList) return false;
                clicked = true;
                const Rect r = window->raceList->GetWindowRect();
                walk.view = "first race row";
                walk.Player().Do("walk", "opens the first race row");
                walk.Player().ClickAt(Point{r.x + kFirstRaceRow.x, r.y + kFirstRaceRow.y}, now);
                return true;
            };
            InfoRequest info;
            info.kind = InfoWindow::Racehorse;
            info.id = *planned;
            info.flags = 0xBFFF;
            GetDialogue().Browse(info);
            EXPECT_TRUE(clicked);
        });
    }
    // A young horse of the player's named at its window: the window after the name was given.
    {
        std::vector<uint16_t> young = IdsFor(kYoungHorses, kStates[0]);
        const uint32_t y = young.front();
        SetYoungHorseOwner(y, kPlayerOwner);
        SetYoungHorseKeptRanch(y, kRanchPlayer);
        if (FindYoungNote(y) >= kYoungNoteCount) AllocYoungNote(y);
        walk.Open("young horse window", "just named", [&] {
            bool named = false;
            walk.override_ = [&](Widget* top, uint64_t now) {
                if (dynamic_cast<TextInputDialog*>(top)) {
                    named = true;
                    walk.view = "name entry";
                    walk.Keep(top);
                }
                auto* window = dynamic_cast<YoungHorseInfoWindow*>(top);
                if (!window || !window->naming) return false;
                if (named) {
                    walk.view = "named";
                    walk.Keep(top);
                    return false;
                }
                walk.view = "naming";
                const Rect r = window->naming->GetWindowRect();
                walk.Player().Do("walk", "names the young horse");
                walk.Player().ClickAt(Point{r.x + r.w / 2, r.y + r.h / 2}, now);
                return true;
            };
            InfoRequest info;
            info.kind = InfoWindow::YoungHorse;
            info.id = y;
            info.flags = kYoungWindowClose | kYoungWindowNaming;
            GetDialogue().Browse(info);
        });
    }
    // The same young horse named again from the list of young horses: the list's card after the
    // window closed.
    {
        std::vector<uint16_t> young = IdsFor(kYoungHorses, kStates[0]);
        young.erase(young.begin() + 1, young.end() - 1);
        walk.Open("young horse list", "named at its window", [&] {
            bool named = false;
            walk.override_ = [&](Widget* top, uint64_t now) {
                if (dynamic_cast<TextInputDialog*>(top)) named = true;
                if (named && dynamic_cast<PickerPanel*>(top)) {
                    walk.view = "after naming";
                    walk.Keep(top);
                    return false;
                }
                auto* window = dynamic_cast<YoungHorseInfoWindow*>(top);
                if (!window || !window->naming || named) return false;
                const Rect r = window->naming->GetWindowRect();
                walk.Player().Do("walk", "names the young horse");
                walk.Player().ClickAt(Point{r.x + r.w / 2, r.y + r.h / 2}, now);
                return true;
            };
            BrowseYoungHorsesFromList(1, young.data(), 1727);
        });
    }
    // A mare with the longest aptitude words (クラシック, 兼用, 普通早): the badges of her card.
    {
        std::vector<uint16_t> mares = IdsFor(kBroodmares, kStates[0]);
        uint16_t mare = mares.front();
        for (uint16_t m : mares)
            if (m < kBroodmareNone && GetBroodmareDistanceCategory(m) == 3) mare = m;
        SetAbilitySurface(GetBroodmareAbilityId(mare), 1);
        SetAbilityGrowthType(GetBroodmareAbilityId(mare), 1);
        uint16_t ids[2] = {mare, static_cast<uint16_t>(kBroodmareNone)};
        walk.Open("broodmare list", "long aptitude words", [&] { BrowseBroodmaresFromList(1, ids, 319); });
    }
    // An owner without crown names: his window's crown name lines.
    {
        const uint32_t owner = IdsFor(kOwners, kStates[0]).front();
        for (uint32_t i = 0; i < 2; ++i) SetOwnerCrownNameWord(owner, i, InvalidWordId());
        walk.Open("owner window", "no crown names", [&] {
            uint16_t ids[2] = {static_cast<uint16_t>(owner), static_cast<uint16_t>(kOwnerCount)};
            int32_t position = 0;
            InfoRequest info;
            info.kind = InfoWindow::Owner;
            info.ids = ids;
            info.count = 1;
            info.position = &position;
            info.flags = 15;
            GetDialogue().Browse(info);
        });
    }
    walk.Open("horse information screen", "sample", [&] {
        InfoRequest info;
        info.kind = InfoWindow::Horse;
        info.id = IdsFor(kRacehorses, kStates[0]).front();
        GetDialogue().Browse(info);
    });
    {
        std::vector<uint16_t> stallions = IdsFor(kStallions, kStates[0]);
        walk.Open("ancestor window", "a stallion's sire", [&] {
            walk.override_ = rightClick;
            InfoRequest info;
            info.kind = InfoWindow::Ancestor;
            info.id = GetStallionSireRegistryId(stallions[0]);
            GetDialogue().Browse(info);
        });
        // The mating view: a stallion beside the first broodmare, with the manager's comment.
        walk.Open("mating view", "sample", [&] {
            ShowStallionInfo(stallions[0], 0, 0, 0, IdsFor(kBroodmares, kStates[0]).front());
        });
    }
    // The lists with column pages on every page, and the stallion window opened from the first row
    // of the year end's stud-fee list (the year end's activity mode: the rank plate shows no rank).
    for (const ListScreen& screen : kListScreens) {
        if (screen.kind != &kRacehorses && screen.kind != &kStallions && screen.kind != &kBroodmares &&
            screen.kind != &kYoungHorses)
            continue;
        std::vector<uint16_t> ids = IdsFor(*screen.kind, kStates[0]);
        std::fill(std::begin(g_ListMarks), std::end(g_ListMarks), 0);
        walk.Open(std::string(screen.kind->name) + " list", "every page", [&] {
            walk.override_ = ListPages(walk.Player(), walk.view);
            screen.browse(static_cast<uint32_t>(ids.size() - 1), ids.data(), screen.flags);
        });
    }
    {
        std::vector<uint16_t> stallions = IdsFor(kStallions, kStates[0]);
        const uint32_t mode = GetActivityMode();
        SetActivityMode(3);
        walk.Open("stallion window", "from the year-end stud-fee list", [&] {
            // The pointer on the first row, a click opens it; back on the list, the pointer goes to
            // the close button before the player clicks it, so that no row is highlighted then.
            int32_t step = 0;
            auto moveTo = [&](Point at, uint64_t now) {
                plat::Event move{plat::EventKind::MouseMove};
                move.x = at.x;
                move.y = at.y;
                p.input.Push(move, now);
            };
            walk.override_ = [&](Widget* top, uint64_t now) {
                auto* list = dynamic_cast<SelectionListWindow*>(top);
                if (!list || step > 2) return false;
                const Rect w = list->GetWindowRect();
                const Point row{w.x + list->rowArea.x + 100, w.y + list->rowArea.y + 12};
                const Point o = list->closeButton->GetScreenOrigin();
                switch (step++) {
                case 0: moveTo(row, now); break;
                case 1:
                    walk.Player().Do("walk", "opens the first row");
                    walk.Player().ClickAt(row, now);
                    break;
                default:
                    moveTo(Point{o.x + list->closeButton->Panel::geom->w / 2, o.y + list->closeButton->Panel::geom->h / 2}, now);
                    break;
                }
                return true;
            };
            ListRequest request;
            request.kind = ListKind::NewStudStallions;
            request.ids = stallions.data();
            GetDialogue().ShowList(request);
        });
        SetActivityMode(mode);
    }
    // A week's turn, then the Saturday of the week with the most races, its fields filled as the
    // program's race start fills them: the results board over the races before the player's, then
    // the pages of his race.
    walk.Open("weekly turn", "sample", RunWeeklyTurn);
    RaceWeekWithFields();
    walk.Open("race day", "fields", [&] {
        // A day of races, each with its talks and waits for a click.
        walk.mostAnswers = 900;
        walk.override_ = RaceDayPages(walk.Player(), walk.view);
        RaceWeekendScreen();
    });
    SetWeekPhase(0);
    // The same day with its first race watched, its first two entries made the player's so that a
    // runner of his talks whichever horse wins: after the talk the search conditions of the horse,
    // over the talk's backdrop. The race view itself is left out (it has tests of its own).
    RaceWeekWithFields();
    for (uint32_t runner : {0u, 1u}) SetHorseOwner(GetEntryHorse(ComputeEntrySlot(0, 0, 0), runner), kPlayerOwner);
    walk.Open("race day", "the player's race watched", [&] {
        walk.mostAnswers = 900;
        bool pageSeen = false, watched = false, conditions = false;
        walk.override_ = [&](Widget* top, uint64_t now) {
            if (dynamic_cast<SearchConditionWindow*>(top)) {
                conditions = true;
                walk.view = "search conditions";
                walk.Keep(top);
                walk.Player().Do("walk", "cancels the conditions");
                walk.Player().ClickAt(kConditionCancel, now);
                return true;
            }
            auto* page = dynamic_cast<RaceDayPage*>(top);
            if (watched || !page) return false;
            // The page is answered at its second quiet: the first comes before the talk that its
            // first showing brings.
            if (!pageSeen) {
                pageSeen = true;
                return true;
            }
            for (uint32_t i = 0; i < 4; ++i) {
                ScreenButton* b = page->GetCommandButton(i);
                if (!b || (b->HitRegion::id & 0x0FFF) != kCommandWatch) continue;
                watched = true;
                const Rect r = b->GetWindowRect();
                walk.view = "watch";
                walk.Player().Do("walk", "watches the race");
                walk.Player().ClickAt(Point{r.x + r.w / 2, r.y + r.h / 2}, now);
                return true;
            }
            return false;
        };
        KeepRacesUnseen(true);
        RaceWeekendScreen();
        KeepRacesUnseen(false);
        EXPECT_TRUE(watched && conditions) << "watched " << watched << ", search conditions " << conditions;
    });
    SetWeekPhase(0);
    // The preview of the week's big race in each season, in fine weather and in rain.
    for (uint32_t period : {2u, 5u, 8u, 11u})
        for (uint32_t weather : {0u, 2u}) {
            SetTurnDate(1, period, 2);
            for (uint32_t region = 0; region < 9; ++region)
                for (uint32_t day = 0; day < 3; ++day) SetRegionWeather(region, day, weather);
            walk.Open("big race preview", "period " + std::to_string(period) + " weather " + std::to_string(weather),
                      RunBigRacePreview);
        }
    SetTurnDate(1, 11, 3);
    // The review's pages go on at a click on the secretary's talk.
    walk.Open("year-end review", "sample", [&] {
        int clicks = 0;
        walk.override_ = [&](Widget*, uint64_t now) {
            walk.view = "click " + std::to_string(++clicks);
            walk.Player().Do("walk", "clicks the talk");
            walk.Player().ClickAt(Point{400, 540}, now);
            return true;
        };
        RunYearEndReview();
    });

    walk.WriteSheets();
    // The faults known open were left out by the check (tests/layout_known_open.txt).
    std::vector<layout_check::Report> unexpected;
    std::string where;
    for (const Fault& f : walk.Faults()) {
        unexpected.push_back(f.report);
        where += f.cell + ": " + layout_check::Describe(f.report) + "\n";
    }
    for (const std::string& cell : walk.Stubborn()) ADD_FAILURE() << cell << ": left only by a right click or escape";
    for (const std::string& cell : walk.Busy()) ADD_FAILURE() << cell << ": its loop polls without ever waiting";
    EXPECT_EQ(layout_check::DescribeAll(unexpected), "") << walk.Opened() << " screens opened, by screen and state:\n" << where;
    ForgetEarlierRun();
    fs::remove_all(user);
}

}  // namespace

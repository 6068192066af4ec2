// The planner's schedule templates: the race choice of an applied template and the template menu.
#include "breeding/rotation_templates.h"

#include <iterator>
#include <string>

#include "breeding/rotation_checks.h"
#include "breeding/rotation_planner.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/rules/race_eligibility.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/strings.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"

namespace {

// The secretary's and the trainer's words.
constexpr uint32_t kMessageDelete = 2060;
constexpr uint32_t kMessageLoad = 2062;
constexpr uint32_t kMessageMoveWhere = 2063;
constexpr uint32_t kMessageNameEmpty = 2064;
constexpr uint32_t kMessageNameIt = 2065;
constexpr uint32_t kMessageSave = 2066;

// The name entry's buffer: 24 bytes and the terminator, within the 26 a name may hold.
constexpr int32_t kNameBuffer = 25;
constexpr int32_t kRotationTemplatesPlaceHome = 0;

const char* const kMenuLabels[] = {"導入", "保存", "入れ替え", "名前変更", "削除"};

bool RotationTemplatesIsRace(uint16_t code) { return IsRaceCodeValid(code) != 0; }
bool RotationTemplatesIsRest(uint16_t code) { return code != kRaceCodeNone && IsRaceCodeSpecial(code) != 0; }
int32_t RotationTemplatesT(uint16_t code) { return static_cast<int32_t>(GetCodeTimeIndex(code)); }
uint16_t TemplateEntry(uint32_t t, uint32_t k) { return static_cast<uint16_t>(GetRotationTemplateRace(t, k)); }
uint32_t WeeksAway(uint16_t code) { return GetWeeksFromDateToCode(GetPeriod(), GetWeekOfPeriod(), code); }

// One pass of a template's entries: races in its window that the horse can run, each rest
// directly behind the race placed just before it.
class TemplatePass {
public:
    TemplatePass(RotationPlan& plan, uint32_t horse, int32_t lo, int32_t hi)
        : plan_(plan), horse_(horse), lo_(lo), hi_(hi) {}

    // False when the pass ends at this race.
    bool Race(uint16_t code) {
        if (RotationTemplatesT(code) < lo_ || RotationTemplatesT(code) > hi_) return false;
        SetCodeAge(&code, GetHorseAge(horse_) + (IsRaceCodeBeforeToday(code) ? 1 : 0));
        last_ = kRaceCodeNone;
        if (IsTemplateRaceEligible(horse_, code) && !plan_.IsFull()) {
            plan_.Add(code);
            last_ = code;
            ++placed_;
        }
        return true;
    }
    void Rest(uint16_t code) {
        // The literal place "entries placed so far" left a hole after a race that replaced one of
        // its week; the rest goes behind the race it follows in the template.
        if (last_ == kRaceCodeNone) return;
        plan_.AddRestAfter(last_, GetRestWeeks(code));
        last_ = kRaceCodeNone;
    }
    uint32_t Placed() const { return placed_; }

private:
    RotationPlan& plan_;
    uint32_t horse_;
    int32_t lo_, hi_;
    uint16_t last_ = kRaceCodeNone;
    uint32_t placed_ = 0;
};

bool EnterName(Dialogue& d, uint32_t speaker, char* buffer) {
    EntryRequest entry;
    entry.kind = EntryKind::FullWidth;
    entry.buffer = buffer;
    entry.size = kNameBuffer;
    entry.speaker = speaker;
    return d.Enter(entry);
}

}  // namespace

bool IsTemplateRaceEligible(uint32_t horse, uint16_t code) {
    if (IsRaceEntryAllowed(code, horse, 0) == 0 || GetRaceEligibility(horse, code, 0) == 0) return false;
    if (IsOverseasRaceCode(code)) {
        if (IsRaceClosedThisMonth(code) || !HasWinsForRaceAbroad(horse, code)) return false;
        if (FindPlayerHorsePlanning(code, kRacehorseNone) < kRacehorseNone) return false;
    } else if (IsRegionalRaceCode(code)) {
        if (GetHorseClass(horse) < 6) return false;
        if (FindPlayerHorsePlanning(code, kRacehorseNone) < kRacehorseNone) return false;
    } else if (GetWeeksUntilCode(code) == 1 && CountPlayerHorsesRunningSoon(code) >= 4) {
        return false;
    }
    const uint32_t resting = GetHorseRestCounter(horse);
    return !(resting >= 1 && GetWeeksUntilCode(code) < resting);
}

void ApplyTemplate(RotationPlan& plan, uint32_t horse, uint32_t t) {
    const uint32_t period = GetPeriod(), week = GetWeekOfPeriod();
    const uint32_t today = 4 * period + week;
    // The next 51 weeks in the template's own time frame, from its first race.
    int32_t lo = 0, hi = 0;
    const uint16_t first = TemplateEntry(t, 0);
    if (RotationTemplatesIsRace(first)) {
        const uint32_t b = GetCodeWeekOfYear(first) < today ? 1 : 0;
        lo = static_cast<int32_t>(52 * (GetCodeAge(first) - b) + today + 1);
        hi = lo + 50;
    }
    // The first race later in its year than today: the main pass starts there, the rest of the
    // template wraps round into next year.
    uint32_t s = kRotationTemplateRaces;
    for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) {
        const uint16_t e = TemplateEntry(t, k);
        if (RotationTemplatesIsRace(e) && GetWeeksFromHorseDateToCode(period, week, GetCodeAge(e), e) > 0) {
            s = k;
            break;
        }
    }
    TemplatePass main(plan, horse, lo, hi);
    for (uint32_t k = s; k < kRotationTemplateRaces; ++k) {
        const uint16_t e = TemplateEntry(t, k);
        if (RotationTemplatesIsRest(e)) {
            main.Rest(e);
            continue;
        }
        if (!RotationTemplatesIsRace(e)) continue;
        // The first race abroad waits for the rest to end and for time to travel.
        if (main.Placed() == 0 && IsOverseasRaceCode(e)) {
            const uint32_t away = WeeksAway(e);
            const bool resting = plan.restCounter >= 1 && away < static_cast<uint32_t>(plan.restCounter);
            if (resting || (away <= 3 && plan.place == kRotationTemplatesPlaceHome)) continue;
        }
        if (!main.Race(e)) break;
    }
    TemplatePass wrap(plan, horse, lo, hi);
    for (uint32_t k = 0; k < s; ++k) {
        const uint16_t e = TemplateEntry(t, k);
        if (RotationTemplatesIsRest(e)) {
            wrap.Rest(e);
            continue;
        }
        if (!RotationTemplatesIsRace(e)) continue;
        if (GetHorseAge(horse) + 1 >= 8 || !wrap.Race(e)) break;
    }
}

// ---- The template menu --------------------------------------------------------------------------------

bool RunTemplateMenu(RotationEditPanel& panel, uint32_t t) {
    if (t >= kRotationTemplateCount) return false;
    MenuRequest menu;
    menu.count = static_cast<int32_t>(std::size(kMenuLabels));
    menu.labels = kMenuLabels;
    switch (GetDialogue().Menu(menu)) {
        case 0: LoadTemplate(panel, t); return false;
        case 1: return SaveTemplate(panel.plan, panel.horse, t);
        case 2: return MoveTemplate(t);
        case 3: return RenameTemplate(t);
        case 4: return DeleteTemplate(t);
        default: return false;
    }
}

void LoadTemplate(RotationEditPanel& panel, uint32_t t) {
    Dialogue& d = GetDialogue();
    SetMsgRacehorse(static_cast<uint16_t>(panel.horse), 0);
    const uint32_t trainer = GetHorseTrainer(panel.horse);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    const uint32_t speaker = TrainerSpeaker(trainer);
    d.Open(speaker);
    // The name is only ever an argument of the message, never a format of its own.
    const std::string name = GetRotationTemplateName(t);
    const bool yes = d.Ask(speaker, kMessageLoad, name.c_str());
    d.Close();
    if (!yes) return;
    panel.plan.Clear(false);
    ApplyTemplate(panel.plan, panel.horse, t);
    panel.changed = true;
    panel.RefreshRowButtons();
    if (panel.HasImage()) panel.Repaint();
}

bool SaveTemplate(const RotationPlan& plan, uint32_t horse, uint32_t t) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    d.Open(secretary);
    bool saved = false;
    if (d.Ask(secretary, kMessageSave)) {
        char name[kNameBuffer] = {};
        d.Say(secretary, kMessageNameIt);
        bool entered = EnterName(d, secretary, name);
        while (entered && name[0] == '\0') {
            d.Say(secretary, kMessageNameEmpty);
            d.Say(secretary, kMessageNameIt);
            entered = EnterName(d, secretary, name);
        }
        if (entered) {
            SetRotationTemplateName(t, name);
            for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) SetRotationTemplateRace(t, k, plan.GetEntry(k));
            saved = true;
        }
    }
    d.Close();
    return saved;
}

bool MoveTemplate(uint32_t t) {
    if (t >= kRotationTemplateCount) return false;
    Dialogue& d = GetDialogue();
    d.Say(CurrentSecretarySpeaker(), kMessageMoveWhere);
    std::string names[kRotationTemplateCount];
    const char* labels[kRotationTemplateCount];
    for (uint32_t i = 0; i < kRotationTemplateCount; ++i) {
        names[i] = GetRotationTemplateName(i);
        labels[i] = names[i].c_str();
    }
    MenuRequest menu;
    menu.count = static_cast<int32_t>(kRotationTemplateCount);
    menu.labels = labels;
    menu.visibleRows = 10;
    const int32_t chosen = d.Menu(menu);
    if (chosen < 0 || chosen >= menu.count) return false;
    const uint32_t u = static_cast<uint32_t>(chosen);
    uint16_t kept[kRotationTemplateRaces];
    for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) kept[k] = TemplateEntry(t, k);
    auto copy = [&](uint32_t from, uint32_t to) {
        SetRotationTemplateName(to, names[from].c_str());
        for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) SetRotationTemplateRace(to, k, TemplateEntry(from, k));
    };
    if (t < u) {
        for (uint32_t i = t; i < u; ++i) copy(i + 1, i);
    } else {
        for (uint32_t i = t; i > u; --i) copy(i - 1, i);
    }
    SetRotationTemplateName(u, names[t].c_str());
    for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) SetRotationTemplateRace(u, k, kept[k]);
    return true;
}

bool RenameTemplate(uint32_t t) {
    if (t >= kRotationTemplateCount) return false;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    bool renamed = false;
    for (;;) {
        d.Say(secretary, kMessageNameIt);
        char name[kNameBuffer] = {};
        StrCopyN(name, GetRotationTemplateName(t), kNameBuffer - 1);
        if (!EnterName(d, secretary, name)) break;
        if (name[0] == '\0') {
            d.Say(secretary, kMessageNameEmpty);
            continue;
        }
        SetRotationTemplateName(t, name);
        renamed = true;
        break;
    }
    d.Close();
    return renamed;
}

bool DeleteTemplate(uint32_t t) {
    if (t >= kRotationTemplateCount) return false;
    const std::string name = GetRotationTemplateName(t);
    if (!GetDialogue().Ask(CurrentSecretarySpeaker(), kMessageDelete, name.c_str())) return false;
    ClearRotationTemplate(t);
    return true;
}

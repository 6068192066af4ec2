// The stallion edit screen's factor panel, number picker, notable-win chooser and name entry.
#include "editors/stallion_editor_dialogs.h"

#include <cstring>

#include "database/entities/race_master.h"
#include "database/storage/static_objects.h"
#include "editors/edit_stallion_model.h"
#include "editors/stallion_pedigree.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/memory.h"
#include "framework/modal_flags.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// Provides the small dialogs that change one part of an EditStallionModel: factors, starts and
// wins, notable wins and the name. The factor panel and the number picker are modal windows: Show
// builds the window, its buttons and a text layer, RunModal runs it, and Hide takes it apart. They
// signal their end through the shared g_ModalEndFlag and g_ModalResult, and the calling command
// resets the flag afterwards. The race chooser and the name entry go through the dialogue instead.
// Each dialog works on a copy or a local value, so a cancel leaves the model unchanged.
constexpr uint32_t kMessageStarts = 62007;
constexpr uint32_t kMessageWins = 62008;
constexpr uint32_t kMessageFourWins = 62026;
constexpr char kNamePrompt[] = "種牡馬名を２文字以上で入力してください";
constexpr char kAncestorsName[] = "血統表に使われている馬名は入力できません";
constexpr char kClearRow[] = "取り消し";

constexpr uint16_t kDialogWindowFlags = 41128;
constexpr uint16_t kTextLayerFlags = 49280;
constexpr uint16_t kPanelFill = 2114;

// Race ids from this one on are no race: an empty win.
constexpr int32_t kNoRace = 2467;
// The chooser's buffers: every table position and one more, and 30 bytes a race name.
constexpr uint32_t kChooserEntries = kNotableRaceCount + 1;
constexpr uint32_t kChooserNameBytes = 30;

uint32_t Guide() { return SpecialSpeaker(0); }

// A click that no button took: it lands on the window or on its text layer over it.
bool IsBackgroundClick(const Widget& window, const Widget* layer, const InputEvent& event) {
    return event.code == window.id || (layer && event.code == layer->id);
}

// The layer is a child of the owner but is held by a plain pointer, so each window must give it
// back through DeleteTextLayer.
Widget* MakeTextLayer(Widget& owner, uint16_t id) {
    Widget* layer = new Widget(owner.screenId, id, kTextLayerFlags, 0, 0, 800, 600, 0xFFFF);
    owner.AddChild(layer);
    return layer;
}

// The layer leaves its owner before it is deleted, so the owner keeps no pointer to it. Clearing
// the caller's pointer makes a second call do nothing.
void DeleteTextLayer(Widget& owner, Widget*& layer) {
    if (!layer) return;
    owner.RemoveChild(layer);
    g_Display.ReleaseRegion(&layer->region);
    layer->Delete(1);
    layer = nullptr;
}

// ---- Factor panel buttons ---------------------------------------------------------------------------

constexpr int32_t kFirstFactorCommand = 226;
constexpr int32_t kFactor6 = 236, kMinus = 237, kPlus = 238, kFlag = 239, kClearAll = 240, kCloseFactors = 241,
                  kApplyFactors = 242;

struct PanelButton {
    int32_t command;
    Rect rect;
    int32_t normal, pressed, disabled, hover;
};
// The commands run from 226 to 242 without a gap, and buttons_ uses the same positions as this
// table. The last three have no disabled picture because they belong to no factor, so IsDisabled
// is false for them.
const PanelButton kFactorButtons[17] = {
    {226, {12, 8, 76, 24}, 5933, 6066, 6100, 6000},   {227, {12, 32, 76, 24}, 5934, 6067, 6101, 6001},
    {228, {116, 8, 76, 24}, 5936, 6069, 6103, 6003},  {229, {116, 32, 76, 24}, 5937, 6070, 6104, 6004},
    {230, {220, 8, 76, 24}, 5939, 6072, 6106, 6006},  {231, {220, 32, 76, 24}, 5940, 6073, 6107, 6007},
    {232, {324, 8, 76, 24}, 5942, 6075, 6109, 6009},  {233, {324, 32, 76, 24}, 5943, 6076, 6110, 6010},
    {234, {428, 8, 76, 24}, 5945, 6078, 6112, 6012},  {235, {428, 32, 76, 24}, 5946, 6079, 6113, 6013},
    {236, {12, 56, 76, 24}, 5935, 6068, 6102, 6002},  {237, {116, 56, 76, 24}, 5938, 6071, 6105, 6005},
    {238, {220, 56, 76, 24}, 5941, 6074, 6108, 6008}, {239, {324, 56, 76, 24}, 5944, 6077, 6111, 6011},
    {240, {536, 8, 60, 24}, 5947, 6080, -1, 6014},    {241, {536, 32, 60, 24}, 5948, 6081, -1, 6015},
    {242, {536, 56, 60, 24}, 5949, 6082, -1, 6016},
};

// The factor a button changes (0-7) and the level it sets (1, 2; 0 for the others).
struct FactorButton {
    int32_t factor = -1;
    int32_t level = 0;
};
// Commands 226 to 235 are pairs, one pair for each of factors 0 to 4. For 229, i is 3, which gives
// factor 1 at level 2. Commands that change no single factor keep factor -1.
FactorButton FactorOf(int32_t command) {
    if (command >= kFirstFactorCommand && command < kFactor6) {
        const int32_t i = command - kFirstFactorCommand;
        return {i / 2, i % 2 + 1};
    }
    if (command == kFactor6) return {5, 2};
    // Both buttons share factor 6 and give no level, because Apply works out their values itself.
    if (command == kMinus || command == kPlus) return {6, 0};
    if (command == kFlag) return {7, 1};
    return {};
}

}  // namespace

// ---- FactorSet --------------------------------------------------------------------------------------

FactorSet FactorSet::Of(const EditStallionModel& model) {
    // Relies on the factor fields following kEditFactor1 in the same order as value; WriteTo makes
    // the same assumption.
    FactorSet f;
    for (uint32_t i = 0; i < kCount; ++i) f.value[i] = model.Get(static_cast<EditField>(kEditFactor1 + i));
    return f;
}

void FactorSet::WriteTo(EditStallionModel& model) const {
    for (uint32_t i = 0; i < kCount; ++i) model.Set(static_cast<EditField>(kEditFactor1 + i), value[i]);
}

// Factor 6 rests at 1 rather than 0: 0 is its minus side and 2 its plus side, and both count as
// set.
bool FactorSet::IsSet(uint32_t i) const {
    if (i < 6) return value[i] != 0;
    if (i == 6) return value[6] != 1;
    return i == 7 && value[7] == 1;
}

// Counts factors, not levels, so a factor at level 2 takes one place just like one at level 1.
uint32_t FactorSet::CountSet() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < kCount; ++i) n += IsSet(i) ? 1 : 0;
    return n;
}

bool FactorSet::Apply(int32_t command) {
    // Taken before the change, so it tells whether one more factor may come on.
    const bool room = CountSet() < kMaxSet;
    const FactorButton b = FactorOf(command);
    // Must come before the factor test, since clear-all belongs to no factor and would return
    // false there.
    if (command == kClearAll) {
        *this = FactorSet{};
        return true;
    }
    if (b.factor < 0) return false;
    int32_t& v = value[b.factor];
    if (command == kMinus || command == kPlus) {
        // Pressing the side already chosen goes back to the neutral 1. Going from minus to plus is
        // allowed even at the limit, because the factor is set already and the count stays the
        // same.
        const int32_t mine = command == kMinus ? 0 : 2;
        if (v == mine)
            v = 1;
        else if (v != 1 || room)
            v = mine;
        return true;
    }
    // A set factor changes level or goes off; an unset one comes on only while there is room.
    if (v == b.level)
        v = 0;
    else if (v != 0 || room)
        v = b.level;
    // True means the command was one for the factors, not that a value changed: at the limit an
    // unset factor stays off and the result is still true.
    return true;
}

bool FactorSet::IsPressed(int32_t command) const {
    const FactorButton b = FactorOf(command);
    if (b.factor < 0) return false;
    if (command == kMinus) return value[6] == 0;
    if (command == kPlus) return value[6] == 2;
    // The button sets level 2, but a stored level 1 also shows as pressed, in line with IsSet and
    // Icons, which take any value but 0.
    if (command == kFactor6) return value[5] != 0;
    return value[b.factor] == b.level;
}

// At the limit only the unset factors are shut. Set ones stay open so that they can change level
// or be switched off to make room.
bool FactorSet::IsDisabled(int32_t command) const {
    const FactorButton b = FactorOf(command);
    return b.factor >= 0 && CountSet() >= kMaxSet && !IsSet(static_cast<uint32_t>(b.factor));
}

// The caller's array must hold kMaxSet entries. Pictures past that are dropped, so a model with
// too many factors set cannot overrun it.
uint32_t FactorSet::Icons(int32_t* pictures) const {
    uint32_t n = 0;
    auto add = [&](int32_t picture) {
        if (n < kMaxSet) pictures[n++] = picture;
    };
    for (int32_t k = 0; k < 5; ++k) {
        // Level 1 has the higher key of each pair: for k = 1, level 1 gives 781 and level 2 gives
        // 780.
        if (value[k] == 1) add(779 + 2 * k);
        if (value[k] == 2) add(778 + 2 * k);
    }
    if (value[5] != 0) add(788);
    if (value[6] == 0) add(790);
    if (value[6] == 2) add(793);
    if (value[7] == 1) add(791);
    return n;
}

// The box is emptied first so that icons of factors just switched off disappear. The rest are
// packed from the left, 16 pixels apart, with no gaps for unset factors.
void DrawFactorIcons(Panel& panel, const FactorSet& factors, const Rect& box, int32_t x, int32_t y) {
    panel.DrawBox(box.x, box.y, box.w, box.h, 0, kRasterCopy, 0);
    int32_t pictures[FactorSet::kMaxSet];
    const uint32_t n = factors.Icons(pictures);
    for (uint32_t i = 0; i < n; ++i)
        DrawPicture(g_PackPictureCache, pictures[i], x + 16 * static_cast<int32_t>(i), y, kRasterCopyNonZero, panel, 1);
}

// ---- Factor panel -----------------------------------------------------------------------------------

EditStallionFactorPanel::EditStallionFactorPanel() = default;
EditStallionFactorPanel::~EditStallionFactorPanel() { Hide(); }

HoverPictureButton* EditStallionFactorPanel::ButtonFor(int32_t command) const {
    for (size_t i = 0; i < 17; ++i)
        if (kFactorButtons[i].command == command) return buttons_[i].get();
    return nullptr;
}

void EditStallionFactorPanel::Show(EditStallionModel& model) {
    if (flags & kWidgetShown) return;
    model_ = &model;
    // The panel edits this copy; the model changes only when the apply button writes it back.
    factors_ = FactorSet::Of(model);
    Create(g_MainWindowId, 224, kDialogWindowFlags, 164, 432, 604, 88, 0xFFFF);
    // Only the fill mixes with the edit screen; the panel's picture and words cover it.
    blendColour = kPanelFill;
    textLayer_ = MakeTextLayer(*this, 225);
    for (size_t i = 0; i < 17; ++i) {
        const PanelButton& b = kFactorButtons[i];
        // The constructor takes the hover picture before the disabled one, the reverse of the
        // table's order.
        buttons_[i] = std::make_unique<HoverPictureButton>(static_cast<uint16_t>(b.command), b.rect, b.normal,
                                                           b.pressed, b.hover, 0xFFFF, b.disabled, 1);
        AddChild(buttons_[i].get());
    }
    Widget::Show();
}

// Can be called again after the panel is down, as the destructor does after EditFactors: with no
// layer and no first button it returns at once. Each button leaves the child list before it is
// destroyed, so the window holds no dangling child.
void EditStallionFactorPanel::Hide() {
    if (!textLayer_ && !buttons_[0]) return;
    if (flags & kWidgetShown) Widget::Hide();
    DeleteTextLayer(*this, textLayer_);
    for (auto& b : buttons_) {
        if (b) RemoveChild(b.get());
        b.reset();
    }
}

// Draws on the text layer alone, so a factor click can refresh the icons without painting the
// panel's picture again.
void EditStallionFactorPanel::DrawIcons() {
    if (textLayer_) DrawFactorIcons(*textLayer_, factors_, Rect{430, 58, 100, 24}, 432, 60);
}

void EditStallionFactorPanel::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 604, 88, 0, kRasterCopy, kPanelFill);
    DrawPicture(g_PackPictureCache, 6131, 0, 0, kRasterCopy, *this, 1);
    DrawIcons();
}

void EditStallionFactorPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (IsBackgroundClick(*this, textLayer_, event)) {
        TrackMouse();
        return;
    }
    const int32_t command = event.code;
    if (command < kFirstFactorCommand || command > kApplyFactors) return;
    PlaySoundEffect(kClickSound, 0);
    // Apply writes the copy to the model and then ends the panel like close does; close alone
    // drops the changes.
    if (command == kApplyFactors && model_) factors_.WriteTo(*model_);
    if (command == kCloseFactors || command == kApplyFactors) {
        g_ModalEndFlag = 1;
        return;
    }
    // Only the icons are redrawn here. The buttons take on their new look in OnTick, which derives
    // it from factors_.
    factors_.Apply(command);
    DrawIcons();
}

void EditStallionFactorPanel::OnTick(InputEvent&) {
    for (size_t i = 0; i < 17; ++i) {
        HoverPictureButton* b = buttons_[i].get();
        if (!b) continue;
        const int32_t command = kFactorButtons[i].command;
        // Enabling comes first because the drawing below depends on it. One click can change many
        // buttons: the one that fills the last place disables every factor still unset.
        b->SetEnabled(!factors_.IsDisabled(command));
        if (!b->enabled)
            b->DrawFace(0);
        else if (factors_.IsPressed(command))
            b->DrawFace(1);
        else
            b->DrawState(0, 1);
    }
}

int EditStallionFactorPanel::OnRightButton(InputEvent& event) { return CloseOnRightButton(event); }

int32_t EditFactors(EditStallionModel& model) {
    EditStallionFactorPanel panel;
    panel.Show(model);
    RunModal(g_MainWindowId);
    // OnNotify leaves the flag at 1, so it is lowered here before another modal window runs.
    g_ModalEndFlag = 0;
    panel.Hide();
    // The result is 0 both for apply and for close, so it does not tell whether the model changed.
    return 0;
}

// ---- Number picker ------------------------------------------------------------------------------------

namespace {
constexpr uint16_t kPickerCloseCommand = 226, kPickerDecideCommand = 227;
constexpr Rect kDigitArea{70, 30, 320, 44};
constexpr int32_t kDigitMark = 743, kDigitCell = 16;
}  // namespace

EditStallionNumberPicker::EditStallionNumberPicker() = default;
EditStallionNumberPicker::~EditStallionNumberPicker() { Hide(); }

// The upper row sets the tens and the lower row the ones, and the other digit is kept. With 37,
// cell 5 gives 57 in the upper row and 35 in the lower. A click between the cells changes nothing.
int32_t EditStallionNumberPicker::PickDigit(int32_t value, int32_t limit, Point at) {
    if (!PointInRect(at, kDigitArea)) return value;
    const bool ones = at.y > 43;
    const int32_t rowY = ones ? 56 : 32;
    for (int32_t i = 0; i < 10; ++i) {
        if (!PointInRect(at, Rect{76 + 32 * i, rowY, kDigitCell, kDigitCell})) continue;
        const int32_t picked = ones ? i + value / 10 * 10 : value % 10 + 10 * i;
        // A number over the limit is refused, not lowered, so the order of clicks can matter. From
        // 5 with limit 12, tens 1 would make 15 and is ignored; ones 2 first gives 2, and then
        // tens 1 gives 12.
        return picked <= limit ? picked : value;
    }
    return value;
}

void EditStallionNumberPicker::Show(int32_t newMaximum) {
    if (flags & kWidgetShown) return;
    maximum = newMaximum;
    // The picker keeps its number from one showing to the next, so it may start above the new
    // maximum and is lowered to it.
    if (current > maximum) current = maximum;
    Create(g_MainWindowId, 224, kDialogWindowFlags, 164, 104, 472, 80, 0xFFFF);
    blendColour = kPanelFill;
    close_ = std::make_unique<HoverPictureButton>(kPickerCloseCommand, Rect{404, 24, 60, 24}, 5960, 6093, 6026, 0xFFFF, -1, 1);
    decide_ = std::make_unique<HoverPictureButton>(kPickerDecideCommand, Rect{404, 48, 60, 24}, 5949, 6082, 6016, 0xFFFF, -1, 1);
    AddChild(close_.get());
    AddChild(decide_.get());
    textLayer_ = MakeTextLayer(*this, 225);
    Widget::Show();
}

// Takes down the window's parts but leaves current alone, so the next Show starts from the last
// number.
void EditStallionNumberPicker::Hide() {
    if (!textLayer_ && !close_) return;
    if (flags & kWidgetShown) Widget::Hide();
    DeleteTextLayer(*this, textLayer_);
    for (auto* b : {&close_, &decide_}) {
        if (*b) RemoveChild(b->get());
        b->reset();
    }
}

void EditStallionNumberPicker::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 472, 80, 0, kRasterCopy, kPanelFill);
    DrawPicture(g_PackPictureCache, 6130, 0, 0, kRasterCopy, *this, 1);
    if (!textLayer_) return;
    Widget& t = *textLayer_;
    // The layer keeps what was drawn before, so the old marks and range are wiped before the new
    // ones go on.
    t.DrawBox(kDigitArea.x, kDigitArea.y, kDigitArea.w, kDigitArea.h, 0, kRasterCopy, 0);
    t.DrawBox(8, 8, 52, 16, 0, kRasterCopy, 0);
    char range[32];
    FormatString(range, "%2d～%2d", 0, maximum);
    t.SetTextColor(kRasterCopyNonZero, kTextInk, 0);
    t.DrawTextAt(8, 8, range);
    // The marker is the 56-pixel box of the option screens: folded to its ends, it frames one digit.
    DrawPictureFolded(g_PackPictureCache, kDigitMark, 76 + 32 * (current / 10), 32, kDigitCell, kDigitCell,
                      kRasterCopyNonZero, t);
    // For 37 the tens mark is at x 172 in the upper row and this one at x 300 in the lower. These
    // are the cells PickDigit tests, so the two must change together.
    DrawPictureFolded(g_PackPictureCache, kDigitMark, 76 + 32 * (current % 10), 56, kDigitCell, kDigitCell,
                      kRasterCopyNonZero, t);
}

void EditStallionNumberPicker::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (IsBackgroundClick(*this, textLayer_, event)) {
        // The digits are not buttons: a click on them arrives as a background click and is sorted
        // out by position.
        if (PointInRect(event.pos, kDigitArea)) {
            current = PickDigit(current, maximum, event.pos);
            Paint();
        } else {
            TrackMouse();
        }
        return;
    }
    if (event.code == kPickerCloseCommand) {
        PlaySoundEffect(kClickSound, 0);
        g_ModalEndFlag = 1;
    } else if (event.code == kPickerDecideCommand) {
        PlaySoundEffect(kClickSound, 0);
        // The number itself is the answer, and 0 is a valid one. EditStartsAndWins takes only
        // results below zero as a cancel.
        g_ModalResult = current;
    }
}

void EditStallionNumberPicker::OnTick(InputEvent&) {
    for (auto* b : {close_.get(), decide_.get()})
        if (b) b->DrawState(0, 1);
}

int EditStallionNumberPicker::OnRightButton(InputEvent& event) { return CloseOnRightButton(event); }

// ---- Commands -----------------------------------------------------------------------------------------

int32_t EditStartsAndWins(EditStallionModel& model, const NumberPick& pick) {
    EditStallionNumberPicker picker;
    // A pick given by the caller replaces the window. Otherwise the one picker serves both
    // questions, so the wins question opens at the number of starts just chosen.
    NumberPick run = pick ? pick : NumberPick([&picker](int32_t maximum) {
        picker.Show(maximum);
        const int32_t result = RunModal(g_MainWindowId);
        g_ModalEndFlag = 0;
        picker.Hide();
        return result;
    });
    Dialogue& d = GetDialogue();
    d.Say(Guide(), kMessageStarts);
    const int32_t starts = run(99);
    // Nothing has been written yet, so a cancel at either question leaves both old numbers in
    // place.
    if (starts < 0) return -1;
    // Without starts there can be no wins, so the second question is skipped and both fields
    // become 0.
    if (starts == 0) {
        model.Set(kEditStarts, 0);
        model.Set(kEditWins, 0);
        return 0;
    }
    d.Say(Guide(), kMessageWins, starts);
    // The starts are the upper limit: after 12 starts the wins can be 0 to 12.
    const int32_t wins = run(starts);
    if (wins < 0) return -1;
    model.Set(kEditStarts, starts);
    model.Set(kEditWins, wins);
    return 0;
}

// Returns 0 for a cancel, 1 for the clear row and 2 for a race. Only 2 writes to race, and the
// clear row exists only in the popup, not in the plain menu.
int32_t ChooseNotableRace(EditStallionModel& model, bool plainMenu, int32_t* race) {
    // Buffers the work heap cannot give end the chooser as a cancel.
    SubHeapBuffer idBlock(g_WorkHeap, kChooserEntries * sizeof(uint16_t));
    SubHeapBuffer textBlock(g_WorkHeap, kChooserEntries * kChooserNameBytes);
    if (!idBlock.Data() || !textBlock.Data()) return 0;
    uint16_t* ids = idBlock.As<uint16_t>();
    char* texts = reinterpret_cast<char*>(textBlock.Data());
    // The menu's labels: the clear row first for the popup, then every race offered.
    std::unique_ptr<const char*[]> labels(new const char*[kChooserEntries + 1]);
    int32_t count = 0;
    for (uint32_t i = 0; i < kNotableRaceCount; ++i) {
        // Races already marked are left out, so one chosen for another win cannot be chosen twice.
        if (model.IsRaceMarked(i) || !model.IsNotableRaceAllowed(i)) continue;
        const uint32_t id = NotableRaceAt(i);
        // Placed by count, not by i, so the names stay packed and name k belongs to ids[k] even
        // when races are skipped.
        char* text = texts + static_cast<size_t>(count) * kChooserNameBytes;
        // A long name is cut before the character that would not fit.
        StrCopyN(text, GetRaceName(id), kChooserNameBytes - 1);
        ids[count] = static_cast<uint16_t>(id);
        ++count;
    }
    MenuRequest menu;
    int32_t offset = 0;
    if (plainMenu) {
        for (int32_t i = 0; i < count; ++i) labels[static_cast<size_t>(i)] = texts + static_cast<size_t>(i) * kChooserNameBytes;
        menu.count = count;
        menu.visibleRows = 10;
    } else {
        labels[0] = kClearRow;
        for (int32_t i = 0; i < count; ++i) labels[static_cast<size_t>(i) + 1] = texts + static_cast<size_t>(i) * kChooserNameBytes;
        menu.count = count + 1;
        menu.visibleRows = 10;
        menu.pinnedFirst = true;
        menu.outsideCancels = true;
        offset = 1;
    }
    menu.labels = labels.get();
    const int32_t chosen = GetDialogue().Menu(menu);
    // Also covers a menu with no race to offer, where no row number is valid.
    if (chosen < 0 || chosen >= menu.count) return 0;
    if (!plainMenu && chosen == 0) return 1;
    // The clear row shifts the popup by one: row 3 there is ids[2], while row 3 of the plain menu
    // is ids[3].
    if (race) *race = ids[chosen - offset];
    return 2;
}

int32_t ChangeNotableWin(EditStallionModel& model, uint32_t win, bool plainMenu) {
    if (win >= 4) return -1;
    const int32_t current = model.GetMainWin(win);
    // Worked out before the menu, because SetMainWin overwrites the old race. kNotableRaceCount
    // means there is no old position to unmark.
    const uint32_t oldPosition = current >= 0 && current < kNoRace ? NotableRaceIndex(current) : kNotableRaceCount;
    int32_t race = -1;
    switch (ChooseNotableRace(model, plainMenu, &race)) {
    case 1:
        // Clearing a win that is already empty changes nothing but still returns 0, unlike a
        // cancel.
        if (current >= 0 && current < kNoRace) {
            model.UnmarkRace(oldPosition);
            model.SetMainWin(win, -1);
        }
        return 0;
    case 2:
        model.SetMainWin(win, race);
        // The win and the marks must change together: the new race stops being offered, and the
        // old one becomes available again.
        model.MarkRace(NotableRaceIndex(static_cast<uint32_t>(race)));
        if (oldPosition < kNotableRaceCount) model.UnmarkRace(oldPosition);
        return 0;
    default: return -1;
    }
}

// Fills the first empty win of the four. It uses the plain menu, since an empty win has nothing to
// clear.
int32_t AddNotableWin(EditStallionModel& model) {
    for (uint32_t i = 0; i < 4; ++i) {
        const int32_t race = model.GetMainWin(i);
        if (race < 0 || race >= kNoRace) return ChangeNotableWin(model, i, true);
    }
    GetDialogue().Say(Guide(), kMessageFourWins);
    return 0;
}

int32_t EditStallionName(EditStallionModel& model) {
    Dialogue& d = GetDialogue();
    // Entry works on this copy, so a cancel leaves the model's name alone. The extra byte, zero
    // from the start, leaves room for the end of the text.
    char name[EditStallionModel::kNameBytes + 1] = {};
    StrCopyN(name, model.Name(), EditStallionModel::kNameBytes);
    if (!EnterStallionName(TalkLine{Guide(), 0, kNamePrompt, false}, name, false)) return -1;
    // A name used in the pedigree is refused with a message and the old name stays. The result is
    // still 0, so 0 does not mean that the name changed.
    if (model.IsAncestorName(name)) {
        d.SayText(Guide(), kAncestorsName);
        return 0;
    }
    model.SetName(name);
    return 0;
}

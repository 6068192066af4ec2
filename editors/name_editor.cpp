// The jockey and trainer name editors and their entry panel.
#include "editors/name_editor.h"

#include <cstring>
#include <memory>

#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/modal_flags.h"
#include "framework/raster.h"
#include "gamekit/base_window.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/person_panels.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

constexpr uint32_t kHomePeopleQuery = 0xB0000000u;
constexpr uint32_t kMessageFamilyName = 62032;
constexpr uint32_t kMessageGivenName = 62033;
constexpr uint32_t kMessageReading = 62034;

constexpr int32_t kPanelPicture = 6132;
// The portrait panels' badges: a jockey's 4 and a trainer's 0 show none.
constexpr uint32_t kJockeyNoBadge = 4, kTrainerNoBadge = 0;

// The six buttons: command, place, normal / pressed / hover pictures.
struct PanelButton {
    uint16_t command;
    Rect rect;
    int32_t normal, pressed, hover;
};
constexpr uint16_t kPrevious = 3584, kNext = 3585, kNames = 3586, kReading = 3587, kRestore = 3588, kClose = 3589;
// The order here is the order of buttons_, and Open creates exactly six, so adding an entry means
// changing that loop and the array too.
const PanelButton kButtons[] = {
    {kNames, {76, 136, 76, 24}, 5950, 6083, 6017},   {kReading, {76, 184, 76, 24}, 5951, 6084, 6018},
    {kRestore, {296, 136, 60, 24}, 5952, 6085, 6019}, {kClose, {360, 136, 64, 24}, 5953, 6086, 6020},
    {kPrevious, {296, 162, 60, 24}, 5954, 6087, 6021}, {kNext, {360, 162, 60, 24}, 5955, 6088, 6022},
};

uint32_t EditorGuide() { return SpecialSpeaker(0); }

void CopyText(char* out, size_t size, const char* text) {
    // strncpy writes no terminator when the text fills the space, hence the explicit zero: into 9
    // bytes a longer text is cut to 8. A null text becomes an empty string, and size must be at
    // least 1.
    std::strncpy(out, text ? text : "", size - 1);
    out[size - 1] = 0;
}

// The person panels beside the entry panel: the information windows' own, under the editor's names.
class JockeyEditPortraitPanel : public JockeyPortraitPanel {
    using JockeyPortraitPanel::JockeyPortraitPanel;
};
class JockeyEditNamePanel : public JockeyNamePanel {
    using JockeyNamePanel::JockeyNamePanel;
};
class TrainerEditPortraitPanel : public TrainerPortraitPanel {
    using TrainerPortraitPanel::TrainerPortraitPanel;
};
class TrainerEditNamePanel : public TrainerNamePanel {
    using TrainerNamePanel::TrainerNamePanel;
};

}  // namespace

// ---- The editor ----------------------------------------------------------------------------------

void NameEditor::ListPeople(std::vector<uint16_t>& out) const {
    // Room for every person of both tables and the end mark, whatever the database holds.
    out.assign(4096, 0);
    const uint32_t n = people_ == NamePeople::Jockeys ? FindJockeys(kHomePeopleQuery, nullptr, out.data())
                                                      : FindTrainers(kHomePeopleQuery, nullptr, out.data());
    // The query ends the list with the table's end mark; the pickers read up to it.
    out.resize(n + 1);
}

// The people tables serve as scratch space: the installed database is loaded over them, its names
// are copied into entries_, then the working one is loaded back. That second load must stay, since
// MarkEdited saves whatever the tables hold and would otherwise write the installed names over
// earlier edits.
uint32_t NameEditor::Load() {
    LoadPeopleDatabase(kBasePeopleDatabase);
    std::vector<uint16_t> installed;
    ListPeople(installed);
    // The last element of the list is the table's end mark, not a person, so both the size and the
    // loop stop one short.
    entries_.assign(installed.size() - 1, NameEntry{});
    for (size_t i = 0; i + 1 < installed.size(); ++i) {
        NameEntry& e = entries_[i];
        e.id = installed[i];
        const bool jockey = people_ == NamePeople::Jockeys;
        CopyText(e.family, sizeof e.family, jockey ? GetJockeyFamilyName(e.id) : GetTrainerFamilyName(e.id));
        CopyText(e.given, sizeof e.given, jockey ? GetJockeyGivenName(e.id) : GetTrainerGivenName(e.id));
        CopyText(e.reading, sizeof e.reading, jockey ? GetJockeyReading(e.id) : GetTrainerReading(e.id));
    }
    LoadPeopleDatabase(kWorkingPeopleDatabase);
    ListPeople(ids_);
    row_ = 0;
    return Count();
}

// Both directions wrap: with three people, Next from row 2 gives 0 and Previous from row 0 gives
// 2. An empty list stays at row 0, so Count() - 1 is not taken from zero.
void NameEditor::Next() { row_ = Count() == 0 || row_ + 1 >= Count() ? 0 : row_ + 1; }
void NameEditor::Previous() { row_ = Count() == 0 ? 0 : row_ == 0 ? Count() - 1 : row_ - 1; }

// This and the getters below read the current tables, not entries_, so a stored edit shows at the
// next paint.
const char* NameEditor::FamilyName() const {
    return people_ == NamePeople::Jockeys ? GetJockeyFamilyName(Person()) : GetTrainerFamilyName(Person());
}
const char* NameEditor::GivenName() const {
    return people_ == NamePeople::Jockeys ? GetJockeyGivenName(Person()) : GetTrainerGivenName(Person());
}
const char* NameEditor::Reading() const {
    return people_ == NamePeople::Jockeys ? GetJockeyReading(Person()) : GetTrainerReading(Person());
}
const char* NameEditor::FullName() const {
    return people_ == NamePeople::Jockeys ? GetJockeyFullName(Person()) : GetTrainerFullName(Person());
}

void NameEditor::MarkEdited() const {
    // The save covers what the tables hold at this moment, so callers must store their names
    // first.
    EditedNameFlags |= people_ == NamePeople::Jockeys ? kEditedJockeyNames : kEditedTrainerNames;
    SavePeopleDatabase(kWorkingPeopleDatabase);
}

// Collects everything in local buffers and writes after the last prompt. Cancelling either name
// returns -1 with the tables untouched; cancelling the reading still stores the names.
int32_t NameEditor::EditNames() {
    if (Count() == 0) return -1;
    Dialogue& d = GetDialogue();
    // Eight bytes and a terminator, which is room for four two-byte characters.
    char family[9] = {};
    char given[9] = {};
    d.Open(EditorGuide());
    d.Prompt(EditorGuide(), kMessageFamilyName);
    CopyText(family, sizeof family, FamilyName());
    EntryRequest entry;
    entry.kind = EntryKind::FullWidth;
    entry.buffer = family;
    entry.size = sizeof family;
    entry.speaker = EditorGuide();
    if (!d.Enter(entry)) {
        d.Close();
        return -1;
    }
    d.Prompt(EditorGuide(), kMessageGivenName);
    CopyText(given, sizeof given, GivenName());
    // The same request serves again with its kind and speaker; buffer and size move to the given
    // name.
    entry.buffer = given;
    entry.size = sizeof given;
    if (!d.Enter(entry)) {
        d.Close();
        return -1;
    }
    // A changed name is read anew: the old reading is offered, and a cancel keeps it.
    const bool changed = std::strcmp(family, FamilyName()) != 0 || std::strcmp(given, GivenName()) != 0;
    char reading[kReadingBytes] = {};
    // Names left as they were skip the reading prompt. The comparison above has to run before the
    // setters, because FamilyName and GivenName read the tables being changed.
    const bool newReading = changed && AskReading(reading);
    d.Close();
    if (people_ == NamePeople::Jockeys) {
        SetJockeyFamilyName(Person(), family);
        SetJockeyGivenName(Person(), given);
    } else {
        SetTrainerFamilyName(Person(), family);
        SetTrainerGivenName(Person(), given);
    }
    if (newReading) StoreReading(reading);
    MarkEdited();
    return 0;
}

int32_t NameEditor::EditReading() {
    if (Count() == 0) return -1;
    Dialogue& d = GetDialogue();
    char reading[kReadingBytes] = {};
    d.Open(EditorGuide());
    const bool entered = AskReading(reading);
    d.Close();
    if (!entered) return -1;
    StoreReading(reading);
    MarkEdited();
    return 0;
}

// Taking the array by reference keeps sizeof at kReadingBytes; a plain pointer would give the
// pointer's size. The caller opens the dialogue first and closes it afterwards, and uses the
// buffer only on true.
bool NameEditor::AskReading(char (&reading)[kReadingBytes]) const {
    Dialogue& d = GetDialogue();
    d.Prompt(EditorGuide(), kMessageReading);
    CopyText(reading, sizeof reading, Reading());
    EntryRequest entry;
    entry.kind = EntryKind::Reading;
    entry.buffer = reading;
    entry.size = sizeof reading;
    entry.speaker = EditorGuide();
    return d.Enter(entry);
}

void NameEditor::StoreReading(const char* reading) const {
    if (people_ == NamePeople::Jockeys)
        SetJockeyReading(Person(), reading);
    else
        SetTrainerReading(Person(), reading);
}

int32_t NameEditor::RestoreEntry() {
    // Matched by id and not by row, because entries_ follows the installed list while ids_ follows
    // the working one, which the picker may have put in another order. Without a match nothing
    // changes, and the 0 still makes Command repaint.
    for (const NameEntry& e : entries_) {
        if (Count() == 0 || e.id != Person()) continue;
        if (people_ == NamePeople::Jockeys) {
            SetJockeyFamilyName(e.id, e.family);
            SetJockeyGivenName(e.id, e.given);
            SetJockeyReading(e.id, e.reading);
        } else {
            SetTrainerFamilyName(e.id, e.family);
            SetTrainerGivenName(e.id, e.given);
            SetTrainerReading(e.id, e.reading);
        }
        break;
    }
    return 0;
}

// ---- The entry panel -----------------------------------------------------------------------------

NameEditorPanel::NameEditorPanel(NameEditor& editor) : editor_(editor) {}
NameEditorPanel::~NameEditorPanel() { Close(); }

void NameEditorPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, kPanelPicture, 64, 128, 0, *this, 1);
    // The names stand on the sheet's fields, their ground left showing.
    SetTextColor(kRasterCopyNonZero, kTextInk, 0);
    DrawTextAt(160, 140, editor_.FamilyName());
    DrawTextAt(160, 164, editor_.GivenName());
    DrawTextAt(160, 188, editor_.Reading());
}

void NameEditorPanel::ShowPerson() {
    const uint32_t person = editor_.Person();
    // The two panels exist between Open and Close, so outside that span the call does nothing.
    if (portrait_)
        portrait_->SetPerson(person, editor_.People() == NamePeople::Jockeys ? kJockeyNoBadge : kTrainerNoBadge);
    if (name_) name_->SetId(person);
}

int32_t NameEditorPanel::EditText() { return editor_.EditReading(); }

int32_t NameEditorPanel::Command(int32_t command) {
    int32_t result = -1;
    switch (command) {
    case kNames: result = editor_.EditNames(); break;
    case kReading: result = EditText(); break;
    case kRestore: result = editor_.RestoreEntry(); break;
    case kPrevious: editor_.Previous(); result = 0; break;
    case kNext: editor_.Next(); result = 0; break;
    case kClose:
        g_ModalEndFlag = 1;
        return -1;
    default: return -1;
    }
    // -1 stands for nothing changed: a cancelled entry, the close button or an unknown command
    // leaves the panel as painted. Other results repaint text, portrait and name together, so all
    // three show the same person after a step.
    if (result != -1 && (flags & kWidgetShown)) {
        Paint();
        ShowPerson();
    }
    return result;
}

void NameEditorPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    for (const PanelButton& b : kButtons) {
        if (event.code != b.command) continue;
        PlaySoundEffect(kClickSound, 0);
        Command(b.command);
        return;
    }
}

void NameEditorPanel::OnTick(InputEvent&) {
    for (auto& b : buttons_)
        if (b) b->DrawState(0, 1);
}

int NameEditorPanel::OnRightButton(InputEvent&) {
    g_ModalEndFlag = 1;
    return 1;
}

void NameEditorPanel::Open() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, 240, 32904, 0, 0, 800, 600, 240);
    for (size_t i = 0; i < 6; ++i) {
        const PanelButton& b = kButtons[i];
        buttons_[i] = std::make_unique<HoverPictureButton>(b.command, b.rect, b.normal, b.pressed, b.hover, 0xFFFF, -1, 1);
        AddChild(buttons_[i].get());
    }
    // The information windows' portrait and name panels, without arrows or badge.
    const uint32_t person = editor_.Person();
    if (editor_.People() == NamePeople::Jockeys) {
        // Unlike the buttons, which buttons_ owns, portrait_ and name_ are raw pointers that Close
        // has to delete by hand.
        portrait_ = new JockeyEditPortraitPanel(person, 0, kJockeyNoBadge);
        name_ = new JockeyEditNamePanel(person);
    } else {
        portrait_ = new TrainerEditPortraitPanel(person, 0, kTrainerNoBadge);
        name_ = new TrainerEditNamePanel(person);
    }
    AddChild(portrait_);
    AddChild(name_);
    ShowWindowSliding(*this, 1);
}

void NameEditorPanel::Close() {
    // Lets a second call return at once: Run closes the panel and the destructor closes again.
    if (!portrait_ && !buttons_[0]) return;
    // The panel slides out while its children are still attached. After that each one is removed
    // from the parent before it is destroyed, so the parent holds no pointer to a dead widget.
    if (flags & kWidgetShown) HideWindowSliding(*this, 1);
    if (portrait_) {
        RemoveChild(portrait_);
        portrait_->CloseButtons();
        portrait_->Delete(1);
        portrait_ = nullptr;
    }
    if (name_) {
        RemoveChild(name_);
        g_Display.ReleaseRegion(&name_->region);
        name_->Delete(1);
        name_ = nullptr;
    }
    for (auto& b : buttons_) {
        if (b) RemoveChild(b.get());
        b.reset();
    }
}

void NameEditorPanel::Run() {
    Open();
    RunModal(g_MainWindowId);
    // Cleared so that the end signal for this panel does not also end the next modal loop.
    g_ModalEndFlag = 0;
    Close();
}

// ---- The modes -----------------------------------------------------------------------------------

namespace {

int EditNamesMode(NamePeople people) {
    // Declared before the panel, which works on this same editor, and so destroyed after it.
    NameEditor editor(people);
    editor.Load();
    NameEditorPanel panel(editor);
    // The list's close button (and a right click) end the mode.
    PickerOptions kept;
    kept.flags = kPickerClose;
    for (;;) {
        PickRequest pick(people == NamePeople::Jockeys ? ListKind::Jockey : ListKind::Trainer, PickMode::Show,
                         editor.Ids());
        pick.options = kept;
        const uint32_t chosen = GetDialogue().PickOne(pick);
        // The options come back from the picker and go into the next round, so changes the picker
        // makes to them last until the mode ends.
        kept = pick.options;
        // The picker returns an id, so the row is searched in the list as it now stands. Count()
        // serves as not found: closing the list gives no listed id, and the loop ends.
        uint32_t row = editor.Count();
        for (uint32_t i = 0; i < editor.Count(); ++i)
            if (editor.Ids()[i] == chosen) row = i;
        if (row >= editor.Count()) break;
        editor.SetRow(row);
        panel.Run();
    }
    return 1;
}

}  // namespace

int EditJockeyNamesMode() { return EditNamesMode(NamePeople::Jockeys); }
int EditTrainerNamesMode() { return EditNamesMode(NamePeople::Trainers); }

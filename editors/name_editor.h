// The jockey and trainer name editors: the people of the two home regions, their installed names
// for a restore, and the edits saved into the working people database at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/widget.h"

class HoverPictureButton;
class InfoPanel;
class PortraitPanel;

enum class NamePeople : uint8_t { Jockeys, Trainers };

// One person's installed names, kept while an editor runs.
struct NameEntry {
    uint16_t id = 0;
    char family[9] = {};
    char given[9] = {};
    char reading[33] = {};
};

class NameEditor {
public:
    explicit NameEditor(NamePeople people) : people_(people) {}

    // Reads the installed names from the installed people database, then leaves the working one
    // in the tables and lists its people. Returns the count.
    uint32_t Load();

    NamePeople People() const { return people_; }
    uint32_t Count() const { return ids_.empty() ? 0 : static_cast<uint32_t>(ids_.size() - 1); }
    uint16_t* Ids() { return ids_.data(); }
    uint32_t Row() const { return row_; }
    uint32_t Person() const { return Count() == 0 ? 0 : ids_[row_]; }
    void SetRow(uint32_t row) { row_ = row < Count() ? row : 0; }
    // Steps to the next or previous person, wrapping around the list's ends.
    void Next();
    void Previous();

    // The entries; each returns -1 when cancelled (nothing changed), else 0.
    int32_t EditNames();
    int32_t EditReading();
    // A person's reading: 32 bytes of full-width katakana and the end.
    static constexpr size_t kReadingBytes = 33;
    // Puts the installed names of the person back into the tables (no file written, no flag).
    int32_t RestoreEntry();

    const char* FamilyName() const;
    const char* GivenName() const;
    const char* Reading() const;
    const char* FullName() const;

private:
    void ListPeople(std::vector<uint16_t>& out) const;
    void MarkEdited() const;
    // Asks for the person's reading, starting from the stored one; false when cancelled.
    bool AskReading(char (&reading)[kReadingBytes]) const;
    void StoreReading(const char* reading) const;

    NamePeople people_;
    std::vector<uint16_t> ids_;   // the people, then the end mark
    std::vector<NameEntry> entries_;
    uint32_t row_ = 0;
};

// The entry panel over one person: the person's portrait and name panels of the information
// windows, the names, and the six buttons (names, reading, restore, close, previous, next).
class NameEditorPanel : public Widget {
public:
    explicit NameEditorPanel(NameEditor& editor);
    ~NameEditorPanel() override;
    // Shows the panel on the editor's current row and runs it until closed.
    void Run();
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    // The panel's command for a button (for a test that presses them).
    int32_t Command(int32_t command);
    // The reading entry of the current person: -1 when cancelled, else 0.
    int32_t EditText();

    // The portrait and name panels while the entry panel is shown (null otherwise).
    PortraitPanel* Portrait() const { return portrait_; }
    InfoPanel* NamePlate() const { return name_; }

    // Shows the panel with its parts on the editor's current row (Run's first half, for a test
    // that looks at it without running it), and takes it down again.
    void Open();
    void Close();

private:
    // Puts the person panels on the editor's current person.
    void ShowPerson();

    NameEditor& editor_;
    // The six buttons and the person panels, for one showing of the panel.
    std::unique_ptr<HoverPictureButton> buttons_[6];
    PortraitPanel* portrait_ = nullptr;
    InfoPanel* name_ = nullptr;
};

// Runs one editor until the player closes its list; returns 1.
int EditJockeyNamesMode();
int EditTrainerNamesMode();

// Versus files, the code window with its clipboard copy, and typed horse codes.
#include "customrace/versus_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "customrace/horse_code.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/layout_check.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/file_chooser.h"
#include "info/name_entry.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kMessageWriteFailed = 35017;
constexpr uint32_t kMessageWritten = 35018;
// Messages 35019 to 35023 are the refusals of ReadVersusFile, one for each check that can fail,
// and each is given the bare file name.
constexpr uint32_t kMessageCannotOpen = 35019;
constexpr uint32_t kMessageWrongSize = 35020;
constexpr uint32_t kMessageShortRead = 35021;
constexpr uint32_t kMessageNotPlayers = 35022;
constexpr uint32_t kMessageNoCode = 35023;
constexpr uint32_t kMessageReplaceTrialHorse = 35027;
constexpr uint32_t kMessageLeftOver = 35028;
constexpr uint32_t kMessageNoVersusFile = 35029;

constexpr char kVersusFilterLabel[] = "対戦用ﾌｧｲﾙ(*.VS)";
constexpr char kVersusPattern[] = "*.VS";
constexpr char kVersusTitle[] = "対戦ファイルの選択";
constexpr char kCopiedText[] = "クリップボードにコピーしました";

// The code window.
constexpr int32_t kCodeWindowPicture = 1835;
constexpr int32_t kPressedPicture = 741;
// The first two numbers belong to the window's click regions. Enter and Escape are both turned
// into 256, which cannot be mistaken for either region in OnNotify.
constexpr uint16_t kCopyCommand = 1, kCodeWindowCloseCommand = 2, kKeyCommand = 256;
constexpr uint32_t kKeyEnter = 0x0D, kKeyEscape = 0x1B;
// Centred in an area of 800 by 600: 208 + 384 + 208 = 800 across and 236 + 128 + 236 = 600 down.
constexpr Rect kCodeWindowRect{208, 236, 384, 128};
constexpr Rect kCopyRect{251, 96, 62, 24};
constexpr Rect kCloseRect{317, 96, 59, 24};


// Tests one Shift-JIS pair: lead byte 0x82 with 0x4F to 0x58 is a full-width digit, lead byte 0x83
// with 0x40 to 0x96 a full-width katakana. 0x7F is left out because Shift-JIS does not use it as a
// second byte.
bool IsCodeCharacter(uint8_t b1, uint8_t b2) {
    if (b1 == 0x82) return b2 >= 0x4F && b2 <= 0x58;
    return b1 == 0x83 && b2 >= 0x40 && b2 <= 0x96 && b2 != 0x7F;
}

// The trial modes keep a single horse: a newly accepted one replaces it after the player agrees.
bool MayReplaceTrialHorse(const EntrantTable& table, bool trial) {
    // Outside the trial modes, or with an empty table, there is nothing to replace and no
    // question; this also guarantees that horses[0] is filled below.
    if (!trial || table.count == 0) return true;
    return GetDialogue().Ask(CurrentSecretarySpeaker(), kMessageReplaceTrialHorse, table.horses[0].runner.GetName());
}

}  // namespace

// Returns a pointer into the given path, so it is valid only as long as that path. A null path
// gives an empty string, and so does one ending in a backslash.
const char* GetFileNamePart(const char* path) {
    if (path == nullptr) return "";
    const char* part = path;
    for (const char* p = path; *p;) {
        // The second byte of a Shift-JIS character can be 0x5C, the backslash's own value (ソ is
        // 0x83 0x5C), so pairs are stepped over whole. A lead byte directly before the terminator
        // is taken as a single byte, which keeps the scan inside the string.
        if (IsSjisLeadByte(static_cast<uint8_t>(*p)) && p[1] != '\0') {
            p += 2;
            continue;
        }
        if (*p == '\\') part = p + 1;
        ++p;
    }
    return part;
}

// Counts zero-terminated strings laid end to end, up to an empty string or the end of the buffer:
// "a\0bc\0\0" gives 2.
uint32_t CountStringList(const char* list, size_t size) {
    uint32_t count = 0;
    size_t at = 0;
    while (at < size && list[at] != '\0') {
        while (at < size && list[at] != '\0') ++at;
        if (at >= size) break;   // a string without its terminator is not counted
        ++count;
        ++at;
    }
    return count;
}

std::string VersusHorseLine(const CustomHorse& horse) {
    char line[64];
    FormatString(line, "%s %w%s", horse.runner.GetName(), horse.runner.GetAge(),
                 GetSexName(static_cast<int32_t>(horse.runner.GetSex())));
    return line;
}

// Fills exactly kVersusCommentBytes and adds a terminator, so out needs one byte more than that.
// The tail is built first because its length decides how much of the name fits.
void BuildVersusComment(const CustomHorse& horse, char* out) {
    uint32_t month = 0, week = 0;
    WeekToCalendar(GetPeriod(), GetWeekOfPeriod(), &month, &week);
    char tail[kVersusCommentBytes + 1];
    // Month and week are counted from 0 here, hence the 1 added to each.
    FormatString(tail, " %y%s %y月%y週 */\r\n", horse.runner.GetAge(),
                 GetSexName(static_cast<int32_t>(horse.runner.GetSex())), month + 1, week + 1);
    // The reader finds the code at byte 48, so the name takes exactly the room the rest leaves.
    const uint32_t tailBytes = StrLen(tail);
    // With a tail of 25 bytes the name gets 48 - 3 - 25 = 20. A tail that fills everything after
    // the opening mark leaves 0, and the inner minimum stops the unsigned subtraction from
    // wrapping round.
    const uint32_t nameRoom = kVersusCommentBytes - 3 - std::min(tailBytes, kVersusCommentBytes - 3);
    char name[kVersusCommentBytes + 1] = {};
    StrCopyN(name, horse.runner.GetName(), nameRoom);
    const uint32_t length = StrLen(name);
    // The spaces go in first, so a name shorter than its room is padded and the tail still ends on
    // the last comment byte.
    std::memset(out, ' ', kVersusCommentBytes);
    std::memcpy(out, "/* ", 3);
    std::memcpy(out + 3, name, length);
    std::memcpy(out + 3 + nameRoom, tail, std::min(tailBytes, kVersusCommentBytes - 3));
    out[kVersusCommentBytes] = '\0';
}

std::string ProposedVersusFileName(const CustomHorse& horse) {
    char name[128];
    FormatString(name, "%s_%y%s.VS", horse.runner.GetName(), horse.runner.GetAge(),
                 GetSexName(static_cast<int32_t>(horse.runner.GetSex())));
    return name;
}

// Builds the horse only to propose a file name from it; WriteVersusFile builds it again from the
// same id. False means that no name was chosen.
bool AskVersusFileName(uint32_t horseId, std::string& out) {
    CustomHorse horse{};
    HorseCode code;
    BuildVersusHorse(horseId, horse, code);
    GetDialogue().OnSay(TalkLine{kTalkSpeaker, 0, kVersusTitle, false});
    out = ChooseSaveFile(kVersusFolder, ProposedVersusFileName(horse).c_str(), "VS", CurrentSecretarySpeaker());
    ChangeToProgramFolder();
    return !out.empty();
}

// The file is the comment without its terminator, then the code text, then a line end in the last
// two bytes. ReadVersusFile relies on this exact size and order.
int WriteVersusFile(uint32_t horseId, const char* path) {
    CustomHorse horse{};
    HorseCode code;
    BuildVersusHorse(horseId, horse, code);
    VersusFile file;
    char comment[kVersusCommentBytes + 1];
    BuildVersusComment(horse, comment);
    std::memcpy(file, comment, kVersusCommentBytes);
    std::memcpy(file + kVersusCommentBytes, code, kHorseCodeTextBytes);
    file[kVersusFileBytes - 2] = '\r';
    file[kVersusFileBytes - 1] = '\n';
    plat::Files* files = plat::Get().files;
    return files != nullptr && files->ReplaceWhole(path, file, sizeof file) ? 1 : 0;
}

// Checks run from the cheapest to the most specific, and the first failure is told to the player
// and returns 0. The table is untouched until all have passed; with add at 0 it is not touched at
// all and 1 means the file is acceptable.
int ReadVersusFile(const char* path, int add, EntrantTable& table, bool trial) {
    const char* shown = GetFileNamePart(path);
    plat::Files* files = plat::Get().files;
    const int handle = files != nullptr ? files->Open(path, plat::OpenMode::Read) : 0;
    if (handle <= 0) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageCannotOpen, shown);
        return 0;
    }
    HorseCode code = {};
    const long size = files->Size(handle);
    // Stays at -1 unless the size is right and the seek lands on the code, so a failed seek is
    // reported as a short read.
    long got = -1;
    if (size == static_cast<long>(kVersusFileBytes) && files->Seek(handle, kVersusCommentBytes) == kVersusCommentBytes) {
        got = files->Read(handle, code, kHorseCodeTextBytes);
    }
    // Closed before any message about the contents, so none of the returns below can leave the
    // handle open.
    files->Close(handle);
    if (size != static_cast<long>(kVersusFileBytes)) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageWrongSize, shown);
        return 0;
    }
    if (got != static_cast<long>(kHorseCodeTextBytes)) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageShortRead, shown);
        return 0;
    }
    // Decoded into a throwaway horse, which proves the code and shows its owner before the table
    // changes.
    CustomHorse scratch{};
    if (DecodeHorsePassword(scratch, code) != 1) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageNoCode, shown);
        return 0;
    }
    if (trial && !scratch.runner.IsPlayerOwned()) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageNotPlayers, shown);
        return 0;
    }
    if (!add) return 1;
    // A trial table holds one horse, so the old one goes only now that the new code has been
    // accepted.
    if (trial) ClearEntrantTable(table);
    return AddEntrantFromPassword(table, code) ? 1 : 0;
}

void ExportVersusFile(uint32_t horseId) {
    std::string path;
    if (!AskVersusFileName(horseId, path)) return;
    const bool written = WriteVersusFile(horseId, path.c_str()) == 1;
    GetDialogue().Say(CurrentSecretarySpeaker(), written ? kMessageWritten : kMessageWriteFailed, GetFileNamePart(path.c_str()));
}

uint32_t ImportVersusFiles(EntrantTable& table, bool trial) {
    if (table.count >= kMaxEntrants) return 0;
    // An empty chooser would offer nothing and say nothing.
    if (ListGameFiles(kVersusFolder, kVersusPattern).empty()) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageNoVersusFile);
        return 0;
    }
    // Asked before the chooser opens, but agreeing clears nothing yet: if no file is chosen or the
    // file is refused, the old horse stays.
    if (!MayReplaceTrialHorse(table, trial)) return 0;
    static const FileFilter kFilter[1] = {{kVersusFilterLabel, kVersusPattern}};
    FileChoice choice;
    choice.title = kVersusTitle;
    choice.folder = kVersusFolder;
    choice.filters = kFilter;
    choice.filterCount = 1;
    choice.several = !trial;
    const std::vector<std::string> chosen = ChooseFiles(choice);
    ChangeToProgramFolder();
    if (chosen.empty()) return 0;
    const uint32_t before = table.count;
    // One entry is a full path; two are a folder and a single name. The first read only checks the
    // file and the second adds its horse. The reader's result is returned rather than the growth
    // of the table, because a trial replacement goes from one horse to one and would count as 0.
    if (chosen.size() <= 2) {
        const std::string path = chosen.size() == 1 ? chosen[0] : chosen[0] + "\\" + chosen[1];
        if (!ReadVersusFile(path.c_str(), 0, table, trial)) return 0;
        return static_cast<uint32_t>(ReadVersusFile(path.c_str(), 1, table, trial));
    }
    // A multiple selection arrives as the folder and the names, zero-separated in one buffer of
    // the chooser's size; names beyond it are dropped.
    char list[kFileListBytes] = {};
    size_t used = 0;
    for (const std::string& part : chosen) {
        // The 2 covers this string's terminator and the empty string that ends the list, which the
        // zeroed buffer already supplies.
        if (used + part.size() + 2 > sizeof list) break;
        std::memcpy(list + used, part.c_str(), part.size() + 1);
        used += part.size() + 1;
    }
    const uint32_t names = CountStringList(list, sizeof list);
    const char* folder = list;
    // The folder is the first string, so file names start at index 1 and the count of files is one
    // less than the count of strings.
    const char* name = folder + std::strlen(folder) + 1;
    uint32_t accepted = 0;
    for (uint32_t i = 1; i < names && table.count < kMaxEntrants; ++i) {
        const std::string path = std::string(folder) + "\\" + name;
        accepted += static_cast<uint32_t>(ReadVersusFile(path.c_str(), 1, table, trial));
        name += std::strlen(name) + 1;
    }
    const uint32_t files = names > 0 ? names - 1 : 0;
    // Covers files the reader refused as well as those not reached because the table filled up: 5
    // names with room for 3 good ones reports 2.
    if (accepted < files) GetDialogue().Say(CurrentSecretarySpeaker(), kMessageLeftOver, files - accepted);
    return table.count - before;
}

bool EnterHorseCode(EntrantTable& table, bool trial) {
    if (table.count >= kMaxEntrants) return false;
    if (!MayReplaceTrialHorse(table, trial)) return false;
    HorseCode code = {};
    if (InputHorseCode(code, CurrentSecretarySpeaker()) != 1) return false;
    CustomHorse scratch{};
    if (DecodeHorsePassword(scratch, code) != 1) return false;
    // In a trial the table is emptied before the add, so this copy brings the old horse back if
    // the add fails.
    EntrantTable kept = table;
    if (trial) ClearEntrantTable(table);
    if (AddEntrantFromPassword(table, code)) return true;
    table = kept;
    return false;
}

// ---- Clipboard and the code window ---------------------------------------------------------------------

std::string BuildClipboardText(const char* line, const char* code) {
    std::string text = "  /* ";
    text += line;
    text += " */\r\n\r\n  ";
    uint32_t count = 0;
    // Walks the code in byte pairs and stops at a terminator in either half. A pair that is no
    // code character advances by one byte only, so the walk can fall back into step after a stray
    // byte.
    for (uint32_t i = 0; i + 1 < kHorseCodeTextBytes + 1 && code[i] != '\0' && code[i + 1] != '\0';) {
        const uint8_t b1 = static_cast<uint8_t>(code[i]), b2 = static_cast<uint8_t>(code[i + 1]);
        if (!IsCodeCharacter(b1, b2)) {
            ++i;
            continue;
        }
        text += static_cast<char>(b1);
        text += static_cast<char>(b2);
        i += 2;
        ++count;
        // Groups of 5 characters, 20 to a row. At 20 both tests hold: the line end comes first and
        // the two spaces after it indent the next row.
        if (count % 20 == 0) text += "\r\n";
        if (count % 5 == 0) text += "  ";
    }
    // Ends a partly filled row; after 40 characters the loop has already written the line end.
    if (count % 20 != 0) text += "\r\n";
    if (text.size() > kClipboardBytes - 1) text.resize(kClipboardBytes - 1);
    return text;
}

int CopyCodeToClipboard(const char* line, const char* code) {
    plat::TextInput* input = plat::Get().text;
    return input != nullptr && input->SetClipboardText(BuildClipboardText(line, code)) ? 1 : 0;
}

namespace {

// Declared ahead because the constructor hands it over, while its body needs the complete class
// for the cast.
bool IsCodeWindow(const Widget& w);

// Shows a horse's line and code until g_ModalResult is set: 1 after a successful copy, 0 for any
// other way of closing. Clicks on the two regions and the closing keys are acted on in OnNotify.
class HorseCodeWindow : public DialogWindow {
public:
    HorseCodeWindow(const std::string& line, const char* code) : line_(line) {
        std::memcpy(code_, code, kHorseCodeTextBytes);
        // The terminator is needed by BuildClipboardText, which reads one byte past the code text
        // to find its end.
        code_[kHorseCodeTextBytes] = '\0';
        // The window's place lies over the screen's list and its add button: it is read and closed,
        // passing over them, and takes every click while it is shown.
        if (layout_check::On()) layout_check::AddWindowAnswers(IsCodeWindow, IsCodeWindow);
        CreateInRect(1, 0x8000 | kWidgetModal, kCodeWindowRect, FixedPositions(kCodeWindowRect.x, kCodeWindowRect.y), 0);
        AddChild(&copy_);
        AddChild(&close_);
    }
    ~HorseCodeWindow() override {
        // The regions are members of this window, so they are detached before they are destroyed
        // with it.
        RemoveChild(&copy_);
        RemoveChild(&close_);
        Hide();
    }

    void Paint() override {
        ScopedUpdateHold hold;
        Clear();
        DrawPicture(g_PackPictureCache, kCodeWindowPicture, 0, 0, 4, *this, 1);
        SelectDefaultFont();
        SetTextColor(4, kTextInk, kTextInk);
        char text[64];
        FormatString(text, "%=44s", line_.c_str());
        DrawTextAt(24, 16, text);
        // Two rows of 40 bytes, each in four groups of 10 bytes, or five two-byte characters. Row
        // 1, group 2 starts at byte 60. A row takes 40 bytes, 3 spaces and the terminator, 44 of
        // the 48 available.
        for (int32_t row = 0; row < 2; ++row) {
            char codeLine[48];
            uint32_t at = 0;
            for (uint32_t group = 0; group < 4; ++group) {
                if (group > 0) codeLine[at++] = ' ';
                std::memcpy(codeLine + at, code_ + row * 40 + group * 10, 10);
                at += 10;
            }
            codeLine[at] = '\0';
            DrawTextAt(24, 40 + 24 * row, codeLine);
        }
        // pressed_ is the horizontal place of the pressed picture, and 0 means that no button is
        // down.
        if (pressed_ != 0) DrawPicture(g_PackPictureCache, kPressedPicture, pressed_, 96, 4, *this, 1);
    }

    int OnKey(InputEvent& event) override {
        if (event.code != kKeyEnter && event.code != kKeyEscape) return 0;
        // Rewrites the event so that OnNotify recognises a closing key whichever of the two was
        // pressed.
        event.code = kKeyCommand;
        return 1;
    }
    int OnRightButton(InputEvent&) override {
        g_ModalResult = 0;
        return 1;
    }
    int OnLeftButton(InputEvent& event) override { return Widget::OnLeftButton(event); }

    void OnNotify(InputEvent& event) override {
        if (event.code == kKeyCommand) {
            g_ModalResult = 0;
            return;
        }
        if (event.type != kEventLeftButton) return;
        if (event.code != kCopyCommand && event.code != kCodeWindowCloseCommand) return;
        pressed_ = event.code == kCopyCommand ? 260 : 324;
        // Paints the button pressed, then holds there until the mouse button is let go; the
        // command takes effect only after the release.
        Redraw();
        PlaySoundEffect(kClickSound, 0);
        WaitForRelease(screenId);
        pressed_ = 0;
        if (event.code == kCodeWindowCloseCommand) {
            g_ModalResult = 0;
            return;
        }
        if (CopyCodeToClipboard(line_.c_str(), code_) == 1) {
            g_ModalResult = 1;
            return;
        }
        // Reached only when the copy failed: no result is set, so the window stays open and is
        // painted again with the button up.
        Redraw();
    }

private:
    std::string line_;
    HorseCode code_;
    int32_t pressed_ = 0;
    HitRegion copy_{kCopyCommand, kCopyRect, 0};
    HitRegion close_{kCodeWindowCloseCommand, kCloseRect, 0};
};

bool IsCodeWindow(const Widget& w) { return dynamic_cast<const HorseCodeWindow*>(&w) != nullptr; }

}  // namespace

int32_t RunHorseCodeWindow(const std::string& line, const char* code) {
    int32_t result = 0;
    {
        // The inner block destroys the window, and its destructor hides it, before the message box
        // about the copy appears.
        HorseCodeWindow window(line, code);
        window.Show();
        window.Redraw();
        result = RunModal(g_MainWindowId);
    }
    if (result == 1) ShowMessageBox(kCopiedText, 4, g_MainWindowId);
    return result;
}

void ShowHorseCode(uint32_t horseId) {
    CustomHorse horse{};
    HorseCode code = {};
    BuildVersusHorse(horseId, horse, code);
    RunHorseCodeWindow(VersusHorseLine(horse), code);
}

// The one dialogue service of the game: every talk, yes-or-no question, choice menu, name entry,
// pick from a list, look-only list and information window goes through the dialogue in use, and
// so does the trace of the flow. The program's own (WindowDialogue, info/window_dialogue.h) shows
// the real windows; a test puts a script in its place for a scope and reads the transcript.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "database/storage/racehorse_ids.h"
#include "framework/input_event.h"
#include "framework/text_format.h"
#include "gamekit/choice_menu.h"
#include "info/info_windows.h"
#include "info/picker_options.h"
#include "media/message_text.h"

// ---- Talks --------------------------------------------------------------------------------------------

// The speaker of a line said in the open talk by whoever speaks there now (a step that does not
// know who opened the talk); with no talk open such a line shows nothing.
constexpr uint32_t kTalkSpeaker = 0xFFFFFFFFu;

// One line of a talk: the speaker, the message it comes from (0 for a text of the program's own)
// and the text shown.
struct TalkLine {
    uint32_t speaker = 0;
    uint32_t message = 0;
    const char* text = "";
    // False for a prompt: the text stays up while the next step (a menu, an entry) runs.
    bool wait = true;
    // The screen a talk stands over; kNoWindow for the main window.
    WindowId over = kNoWindow;
};

// ---- Menus and entries ---------------------------------------------------------------------------------

struct MenuRequest {
    int32_t count = 0;
    const char* const* labels = nullptr;
    ChoiceItemText itemText = nullptr;   // where given, the rows' texts come from it
    int32_t x = -1, y = -1;              // -1 centres
    bool cancelRow = true;               // a cancel row above the choices (and a right click cancels)
    int32_t style = 0;
    int32_t visibleRows = 0;             // 0: every row
    bool outsideCancels = false;         // a click outside the menu cancels it
    bool pinnedFirst = false;            // the first label stays under the cancel row while the
                                         // others scroll (the notable-race popup)
};

// The name entries. A new entry is one value here, its name in dialogue.cpp and one case in
// WindowDialogue::Enter.
enum class EntryKind : uint8_t {
    FullWidth,       // a full-width name (an owner's or a ranch's)
    FullWidthEntry,  // a full-width word of free form (the form of address)
    Reading,         // a name's katakana reading
    CrownName,       // a crown name
    KatakanaName,    // a horse's katakana name
    HorseName,       // a horse's name the player gives it (a young horse's note)
    RaceName,        // the name of a custom race
    FileName,        // a file name of one folder (the buffer holds the proposed one)
    StallionName,    // an edited stallion's or an ancestor's katakana name (the buffer holds the
                     // name it had, which passes the in-use check)
};

struct EntryRequest {
    EntryKind kind = EntryKind::FullWidth;
    char* buffer = nullptr;   // in: the starting text; out: the entry (zeroed when cancelled)
    int32_t size = 0;         // the buffer's bytes, its terminator included
    uint32_t speaker = 0;      // who asks, on the dialog's portrait
    bool cancellable = true;
    uint32_t racehorse = kRacehorseNone;   // the horse a katakana name is for
    uint32_t youngHorse = 2400;   // the young horse a katakana or horse name is for (2400: none)
    bool allowInUse = false;      // a stallion name may be a name in use
};

// ---- Lists and information windows ---------------------------------------------------------------------

// The lists: the pickers over an entity kind and the short lists the secretary speaks over. A new
// list is one value here, its name and end value in dialogue.cpp and one case in WindowDialogue.
enum class ListKind : uint8_t {
    Racehorse,
    Stallion,
    Broodmare,
    YoungHorse,
    HallOfFame,
    Jockey,
    Owner,
    Ranch,
    Trainer,
    // The short look-only lists.
    PensionedStallions,    // the stallions pensioned this year, with their fees
    NewStudStallions,      // the stallions with their ranches and fees
    UnboughtStallions,     // the same, of the import pool
    RetiredMares,          // the broodmares with their values
    RetiringRacehorses,    // the racehorses with what they become
    SoldStallions,         // the stallions with the price each brought
    SoldBroodmares,        // the broodmares with the price each brought
    MatingResults,         // the covered broodmares, in foal or not, with their mates
    SaleYoungHorses,       // the young horses the player put up at a sale, with their ages and sexes
    SaleBroodmares,        // the broodmares the player put up at the broodmare sale, with their prices
    // The custom race's jockey list: one row chosen, the list sortable by name and skills.
    CustomRaceJockeys,
    // Racehorses before their stables, each shown in the horse information screen.
    HorsesBeforeStable,
};
// The transcript name of a list ("young-horse"), the id that ends its id lists and the number of
// ids before the end.
const char* ListName(ListKind kind);
uint32_t ListEnd(ListKind kind);
int32_t CountListIds(ListKind kind, const uint16_t* ids);

enum class PickMode : uint8_t {
    Show,     // the player chooses a row (it comes back marked)
    Select,   // the player marks rows, each through the entry's information window
};

// A pick from a picker list. The ids end with the first value of at least the kind's end value
// and the list may sort them in place; the marks belong to the positions after the sort.
struct PickRequest {
    PickRequest() = default;
    PickRequest(ListKind listKind, PickMode pickMode, uint16_t* listIds) : kind(listKind), mode(pickMode), ids(listIds) {}

    ListKind kind = ListKind::Racehorse;
    PickMode mode = PickMode::Show;
    uint16_t* ids = nullptr;
    PickerOptions options;             // buttons, marks allowed, kept state; the list updates them
    uint32_t modeWord = 0;             // the information windows' flag word
    int32_t columnSet = 0;
    PickerRowColourFn rowColour = nullptr;
    InfoCheckFn check = nullptr;       // asked before an entry is marked
    InfoUnmarkFn unmark = nullptr;     // told after an entry was unmarked
    InfoActionFn action = nullptr;     // the information window's command (people, racehorses)
    uint32_t mate = 2310;              // the stallion list's planned mate (2310: none)
};

// A look-only list; the sold lists show a price per row.
struct ListRequest {
    ListKind kind = ListKind::PensionedStallions;
    uint16_t* ids = nullptr;
    const uint32_t* values = nullptr;
};

// The information windows. A new window is one value here, its name in dialogue.cpp and one case
// in WindowDialogue::Browse.
enum class InfoWindow : uint8_t {
    Racehorse,
    Stallion,
    Broodmare,
    YoungHorse,
    Jockey,
    Owner,
    Ranch,
    Trainer,
    HallOfFameProfile,   // id: the record (0-29), flags: the mode
    Race,                // id: the race's slot code, flags: the mode, horse: the horse it is opened for
    Ancestor,            // id: the registry horse of a pedigree
    Horse,               // a racehorse before its stable (the horse information screen)
};
const char* InfoName(InfoWindow kind);

// An information window: paging through a list (ids, count and the position shown, in and out),
// or of one entity (no list; `id`).
struct InfoRequest {
    InfoWindow kind = InfoWindow::Racehorse;
    uint16_t* ids = nullptr;
    int32_t count = 0;
    int32_t* position = nullptr;
    uint32_t id = 0;
    uint32_t flags = 0;          // the window's flag word: its pages and buttons
    int32_t variant = 0;
    int32_t style = 0;
    InfoActionFn action = nullptr;
    InfoCheckFn check = nullptr;
    InfoUnmarkFn unmark = nullptr;
    int32_t markMax = 0;
    int32_t markCount = 0;
    uint32_t mate = 2310;        // the stallion window's planned mate (2310: none)
    uint32_t horse = kRacehorseNone;   // the race window's horse

    // The entity shown: the list's entry at the position, else `id`.
    uint32_t Shown() const {
        if (ids == nullptr) return id;
        const int32_t at = position ? *position : 0;
        return at >= 0 && at < count ? ids[at] : id;
    }
};

// ---- The service ---------------------------------------------------------------------------------------

class Dialogue {
public:
    virtual ~Dialogue() = default;

    // A talk of several lines: the talk window opens with the speaker (an open one takes the
    // speaker), over `over` (kNoWindow: the main window). Close closes it when it is open.
    virtual void Open(uint32_t speaker, WindowId over = kNoWindow) = 0;
    virtual void Close() = 0;
    virtual bool IsTalking() const = 0;
    // The talk of a run of steps that each open it when they have something to say: an open that
    // finds no talk makes the talk the run's own, and CloseMessageWindow closes only such a talk. A
    // talk someone else opened before stays open for him, whatever the steps open or close in it.
    void OpenMessageWindow(uint32_t speaker);
    void CloseMessageWindow();

    // Message `message` of the speaker, its text formatted with the arguments when there are any:
    // in the open talk window, or with none open in a talk window of its own that closes after the
    // click. Say waits for the click; Prompt leaves the text up for the next step and needs an open
    // talk; Ask puts the yes-or-no question after the text, true for yes.
    template <typename... Args>
    void Say(uint32_t speaker, uint32_t message, const Args&... args) {
        Text text(message, args...);
        OnSay(TalkLine{speaker, message, text.text});
    }
    template <typename... Args>
    void Prompt(uint32_t speaker, uint32_t message, const Args&... args) {
        Text text(message, args...);
        OnSay(TalkLine{speaker, message, text.text, false});
    }
    template <typename... Args>
    bool Ask(uint32_t speaker, uint32_t message, const Args&... args) {
        Text text(message, args...);
        return OnAsk(TalkLine{speaker, message, text.text});
    }
    // A question in a talk window of its own over a screen other than the main window's.
    template <typename... Args>
    bool AskOver(WindowId over, uint32_t speaker, uint32_t message, const Args&... args) {
        Text text(message, args...);
        TalkLine line{speaker, message, text.text};
        line.over = over;
        return OnAsk(line);
    }
    // A text of the program's own, or one put together from several messages.
    void SayText(uint32_t speaker, const char* text) { OnSay(TalkLine{speaker, 0, text}); }
    // Any line as it is given (a screen of its own, a text already made).
    virtual void OnSay(const TalkLine& line) = 0;
    virtual bool OnAsk(const TalkLine& line) = 0;

    // A choice menu: the row chosen (0 ... count - 1), or -1 when cancelled.
    virtual int32_t Menu(const MenuRequest& menu) = 0;
    // A name entry: true when confirmed, with the entry in the buffer.
    virtual bool Enter(const EntryRequest& entry) = 0;

    // A pick: -1 when the list was closed, else the number of marked positions; IsMarked tells
    // which until the next pick.
    virtual int32_t Pick(PickRequest& pick) = 0;
    virtual bool IsMarked(int32_t position) const = 0;
    // A look-only list, until the player closes it.
    virtual void ShowList(const ListRequest& list) = 0;
    // An information window until it closes: its closing command (kInfoClosed, kInfoMarked,
    // kInfoVisit, kInfoTaken ...), with the position it closed on.
    virtual int32_t Browse(InfoRequest& info) = 0;

    // The trace of the flow for whoever watches a run: a step's name, a number (a race as
    // venue * 100 + number, a racecourse, a music number; 0 where there is none) and a text.
    void Trace(const char* step, uint32_t value = 0, const char* text = nullptr) { OnTrace(step, value, text); }
    virtual void OnTrace(const char* step, uint32_t value, const char* text) = 0;

    // The first marked position below count after a pick, or -1.
    int32_t FirstMarked(int32_t count) const;
    // One entry: the pick with one mark; the id at the marked position, or the kind's end value
    // when the list was closed or nothing is marked.
    uint32_t PickOne(PickRequest& pick);

private:
    bool messagesOwned_ = false;

    // A message's text with the caller's arguments, kept while the line is shown. A text argument
    // may itself be a message's text in the messages' one buffer, which running this message
    // overwrites: the arguments are copied first. A line of talk writes its numbers in full-width
    // digits, whether the message's script or the caller's format wrote them.
    struct Text {
        template <typename... Args>
        Text(uint32_t message, const Args&... args) {
            if constexpr (sizeof...(Args) == 0) {
                std::strncpy(text, GetMessageText(message), sizeof text - 1);
            } else {
                FormatArg list[] = {FormatArg(args)...};
                std::string kept[sizeof...(Args)];
                for (size_t i = 0; i < sizeof...(Args); ++i) {
                    if (list[i].kind != FormatArg::Kind::Text || list[i].text == nullptr) continue;
                    kept[i] = list[i].text;
                    list[i].text = kept[i].c_str();
                }
                FormatStringArgs(text, sizeof text, GetMessageText(message), list, sizeof...(Args));
            }
            WidenDigits(text, sizeof text);
        }
        char text[512] = {};
    };
};

// The dialogue in use: the program's own windows, unless a script was put in their place.
Dialogue& GetDialogue();
// The dialogue in use where no scope put another: the program's own windows, which call every
// screen and so sit above them; InstallInfoHooks puts them in at start-up.
void SetDefaultDialogue(Dialogue* dialogue);

// The jockey or owner list with its close button, whose rows open the person's information window
// with the action as its command, until the list is closed: the list's result.
int32_t BrowseJockeyList(uint16_t* ids, InfoActionFn action);
int32_t BrowseOwnerList(uint16_t* ids, InfoActionFn action);

// A talk for the lifetime of the scope: the talk window opens with the speaker (an open one takes
// him) and closes at the end only when the scope opened it.
class ScopedTalk {
public:
    ScopedTalk(Dialogue& dialogue, uint32_t speaker) : dialogue_(dialogue), opened_(!dialogue.IsTalking()) {
        dialogue_.Open(speaker);
    }
    ~ScopedTalk() {
        if (opened_) dialogue_.Close();
    }
    ScopedTalk(const ScopedTalk&) = delete;
    ScopedTalk& operator=(const ScopedTalk&) = delete;

private:
    Dialogue& dialogue_;
    bool opened_;
};

// Puts a dialogue in place of the one in use for the lifetime of the scope.
class ScopedDialogue {
public:
    explicit ScopedDialogue(Dialogue& dialogue);
    ~ScopedDialogue();
    ScopedDialogue(const ScopedDialogue&) = delete;
    ScopedDialogue& operator=(const ScopedDialogue&) = delete;

private:
    Dialogue* previous_;
};

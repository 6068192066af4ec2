// The caption board: reading the commentary text, expanding a message's template codes, and typing
// the caption out frame by frame.
#include "race/caption_board.h"

#include <algorithm>
#include <cstring>

#include "database/storage/display_names.h"
#include "database/storage/fatal.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "framework/archive.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "gamekit/text_box.h"
#include "platform/sjis.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"

uint8_t* g_CommentaryText = nullptr;
uint32_t g_CommentaryTextBytes = 0;

namespace {

// The player's family is owner 56.
constexpr uint32_t kCaptionPlayerOwner = 56;
constexpr int32_t kLineHeight = 20;
constexpr int32_t kCellWidth = 8;
constexpr int32_t kScrollStep = 4;
constexpr uint8_t kScrollSteps = 5;
constexpr int32_t kPortraitX = 62, kPortraitY = 442;
constexpr int32_t kPortraitW = 128, kPortraitH = 120;
constexpr int32_t kMouthSide = 40;
// Where the mouth cell goes for the caller (speaker 0) and for each of the three announcers.
constexpr int32_t kCaptionCallerMouthX = 126, kCaptionMouthY = 498;
constexpr int32_t kCaptionAnnouncerMouthX[3] = {94, 94, 94};

bool IsCaptionControl(uint8_t b) { return b >= kCaptionPause3 && b <= kCaptionWhite; }

// How a character joins the phrases of a caption: a line may break only between phrases.
enum class CaptionCharKind { Hiragana, Content, Opening, Closing, Attached };

CaptionCharKind KindOfCaptionChar(const TextUnit& unit) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(unit.bytes);
    if (unit.length == 1) {
        if (b[0] == ' ' || b[0] == ',' || b[0] == '.' || b[0] == '!' || b[0] == '?' || b[0] == ')') return CaptionCharKind::Closing;
        if (b[0] == '(') return CaptionCharKind::Opening;
        if (b[0] >= 0xA1 && b[0] <= 0xA5) return b[0] == 0xA2 ? CaptionCharKind::Opening : CaptionCharKind::Closing;
        if (b[0] == 0xB0 || b[0] == 0xDE || b[0] == 0xDF || (b[0] >= 0xA7 && b[0] <= 0xAF)) return CaptionCharKind::Attached;
        return CaptionCharKind::Content;
    }
    const uint16_t c = static_cast<uint16_t>(b[0] << 8 | b[1]);
    // The small kana, the long-vowel mark and the iteration marks never start a line.
    for (uint16_t small : {0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340,
                           0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396,
                           0x815B, 0x8152, 0x8153, 0x8154, 0x8155, 0x8158})
        if (c == small) return CaptionCharKind::Attached;
    if (c >= 0x829F && c <= 0x82F1) return CaptionCharKind::Hiragana;
    if (c == 0x8165 || c == 0x8167 || c == 0x8169 || c == 0x816B || c == 0x816D || c == 0x816F || c == 0x8171 ||
        c == 0x8173 || c == 0x8175 || c == 0x8177 || c == 0x8179)
        return CaptionCharKind::Opening;
    if (c >= 0x8140 && c <= 0x81AC) return CaptionCharKind::Closing;   // the other marks and the space
    return CaptionCharKind::Content;
}

// Whether a new phrase starts with a character of kind `next` after one of kind `previous`.
bool StartsCaptionPhrase(CaptionCharKind previous, CaptionCharKind next) {
    if (next == CaptionCharKind::Attached || next == CaptionCharKind::Closing) return false;
    if (next == CaptionCharKind::Opening) return previous != CaptionCharKind::Opening;
    return previous == CaptionCharKind::Closing || (previous == CaptionCharKind::Hiragana && next == CaptionCharKind::Content);
}

// The caption's next phrase from `at` (a highlighted name or a run of words with the particles
// and marks that follow it, up to the next place where Japanese text may break) and its first
// character with the marks attached to it, which is all of it that has to stay together when the
// phrase is longer than a line: no line starts with a closing mark, a small kana or a long-vowel
// mark. Ends are offsets into the text; 0 cells when `at` holds no character (a newline, a pause,
// a clear).
struct CaptionPiece {
    int32_t phraseCells = 0, phraseEnd = 0;
    int32_t firstCells = 0, firstEnd = 0;
};

// Whether the caption's line around `at` (between newlines and clears) holds phrase marks: such a
// line breaks at its marks only, as the talk window's text does.
bool CaptionLineHoldsPhraseMarks(const char* text, int32_t length, int32_t at) {
    auto ends = [&](int32_t i) { return text[i] == '\n' || static_cast<uint8_t>(text[i]) == kCaptionClear; };
    int32_t from = at;
    while (from > 0 && !ends(from - 1)) --from;
    for (int32_t i = from; i + 1 < length && !ends(i); ++i)
        if (text[i] == kPhraseMark[0] && text[i + 1] == kPhraseMark[1]) return true;
    return false;
}

CaptionPiece MeasureCaptionPiece(const char* text, int32_t length, int32_t at) {
    CaptionPiece piece{0, at, -1, at};
    const char* p = text + at;
    const char* const stop = text + length;
    const bool marked = CaptionLineHoldsPhraseMarks(text, length, at);
    bool inName = false, any = false;
    CaptionCharKind previous = CaptionCharKind::Opening;
    while (p < stop) {
        const uint8_t b = static_cast<uint8_t>(*p);
        if (b == kCaptionClear || b == '\n') break;
        if (b == 27) {   // an escape takes no cell; a phrase mark ends the phrase
            TextUnit unit;
            const char* q = p;
            if (!NextTextUnit(q, unit) || q > stop || (any && IsPhraseMark(unit))) break;
            p = q;
            continue;
        }
        if (b == kCaptionHighlight && any && previous != CaptionCharKind::Opening) break;   // a name starts a phrase
        if (IsCaptionControl(b)) {   // a pause or a colour change
            if (b == kCaptionHighlight) inName = true;
            if (b == kCaptionWhite) inName = false;
            ++p;
            continue;
        }
        TextUnit unit;
        const char* q = p;
        if (!NextTextUnit(q, unit) || q > stop || unit.kind != TextUnit::kChar) break;
        const CaptionCharKind kind = KindOfCaptionChar(unit);
        if (any && !inName && !marked && StartsCaptionPhrase(previous, kind)) break;
        if (any && piece.firstCells < 0 && kind != CaptionCharKind::Attached && kind != CaptionCharKind::Closing) {
            piece.firstCells = piece.phraseCells;
            piece.firstEnd = piece.phraseEnd;
        }
        piece.phraseCells += unit.width;
        p = q;
        piece.phraseEnd = static_cast<int32_t>(p - text);
        any = true;
        previous = kind;
    }
    if (piece.firstCells < 0) {
        piece.firstCells = piece.phraseCells;
        piece.firstEnd = piece.phraseEnd;
    }
    return piece;
}

// Our own announcers.
const char* const kAnnouncerSurnames[3] = {"真壁", "早乙女", "日向"};

// Writes the expansion into the board's text, stopping before the first character that would pass
// the limit: a full buffer ends the whole message.
class CaptionWriter {
public:
    CaptionWriter(char* out, size_t limit) : out_(out), limit_(limit) {}
    bool Full() const { return full_; }
    size_t Size() const { return size_; }
    void Byte(uint8_t b) {
        if (full_) return;
        if (size_ + 1 > limit_) {
            full_ = true;
            return;
        }
        out_[size_++] = static_cast<char>(b);
    }
    void Pair(uint8_t lead, uint8_t trail) {
        if (full_) return;
        if (size_ + 2 > limit_) {
            full_ = true;
            return;
        }
        out_[size_++] = static_cast<char>(lead);
        out_[size_++] = static_cast<char>(trail);
    }
    // A text of at most `max` bytes, a character at a time; a lead byte without its partner ends it.
    void Text(const char* s, size_t max = kCaptionTextLimit) {
        if (!s) return;
        for (size_t i = 0; i < max && s[i] && !full_;) {
            const uint8_t b = static_cast<uint8_t>(s[i]);
            if (plat::IsSjisLeadByte(b)) {
                if (i + 1 >= max || s[i + 1] == 0) return;
                Pair(b, static_cast<uint8_t>(s[i + 1]));
                i += 2;
            } else {
                Byte(b);
                ++i;
            }
        }
    }
    template <typename... Args>
    void Format(const char* format, const Args&... args) {
        char buffer[64];
        FormatString(buffer, sizeof buffer, format, args...);
        Text(buffer);
    }

private:
    char* out_;
    size_t limit_;
    size_t size_ = 0;
    bool full_ = false;
};

bool IsCaptionRunner(int32_t r) { return r >= 0 && r < static_cast<int32_t>(kMaxRunners); }

void RunnerName(CaptionWriter& w, int32_t r) {
    if (!IsCaptionRunner(r)) return;
    w.Byte(kCaptionHighlight);
    // A record read from a file may lack its terminator: the name stops at its field's end.
    w.Text(g_RaceRunners[r].GetName(), kRunnerNameBytes - 1);
    w.Byte(kCaptionWhite);
}

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

int LoadCommentaryText() {
    g_CommentaryTextBytes = 0;
    Archive archive;
    if (!archive.Open(kCommentaryArchive)) FatalFileOpen(kCommentaryArchive);
    // An entry the buffer cannot hold is not read at all: the captions stay empty.
    if (g_CommentaryText && archive.GetEntrySize(0) <= kCommentaryEntryBytes)
        g_CommentaryTextBytes = archive.ReadEntry(0, g_CommentaryText, kCommentaryEntryBytes);
    archive.Close();
    return 1;
}

const char* GetAnnouncerSurname(uint32_t announcer) {
    return announcer < 3 ? kAnnouncerSurnames[announcer] : nullptr;
}

void CaptionBoard::Start(RaceConditions& raceConditions, RunnerSource& runnerSource, int32_t atX, int32_t atY,
                         int32_t w, int32_t h, uint8_t announcerChoice) {
    conditions = &raceConditions;
    source = &runnerSource;
    x = atX;
    y = atY;
    width = w;
    height = h;
    columns = width / kCellWidth;
    lines = height / kLineHeight;
    column = line = 0;
    text[0] = 0;
    length = position = 0;
    colour = kCaptionWhiteColour;
    speaker = requestedSpeaker = 0;
    flags = 0;
    wait = 0;
    spare = 0;
    scrollCount = 0;
    announcer = announcerChoice;
    image.CreateRegion(width, height, 1);
    LoadCommentaryText();
}

const char* CaptionBoard::ExpandMessage(uint32_t n) {
    CaptionWriter w(text, kCaptionTextLimit);
    formatMarks_ = otherMarks_ = 0;
    const uint8_t* base = g_CommentaryText;
    const uint32_t size = base ? g_CommentaryTextBytes : 0;
    // The offset table, the offset and every byte of the message lie inside the entry; a message
    // without its end mark ends at the entry's end.
    if (2 + 2 * static_cast<uint64_t>(n) + 2 <= size) {
        uint32_t at = Read16(base + 2 + 2 * n);
        bool code = false;
        while (at < size && !w.Full()) {
            const uint8_t b = base[at];
            if (code) {
                code = false;
                ++at;
                switch (b) {
                case kCodeRaceNumber: w.Format("%y", g_RaceNumber + 1); break;
                case kCodeRaceName: w.Text(g_RaceName, kRaceNameField - 1); break;
                case kCodeMainRunner: RunnerName(w, mainRunner); break;
                case kCodeSecondRunner: RunnerName(w, secondRunner); break;
                case kCodeThirdRunner: RunnerName(w, thirdRunner); break;
                case kCodeRunnerCount: w.Format("%y", GetFieldRunnerCount()); break;
                case kCodeTime1:
                    if (time1 < 6000)
                        w.Format("%d秒%d", time1 / 100 % 60, time1 / 10 % 10);
                    else
                        w.Format("%d分%d秒%d", time1 / 6000 % 60, time1 / 100 % 60, time1 / 10 % 10);
                    break;
                case kCodeTime2:
                    if (time2 / 10 % 10 != 0)
                        w.Format("%d", time2 / 10 % 10);
                    else
                        w.Format("%d秒", time2 / 100 % 60);
                    break;
                case kCodeMargin1: w.Format("%w馬身", margin1); break;
                case kCodeMargin2: w.Format("%w馬身", margin2); break;
                case kCodeValue0: w.Format("%y", value0 + 1); break;
                case kCodeValue1: w.Format("%y", value1); break;
                case kCodePause3: w.Byte(kCaptionPause3); break;
                case kCodePause15: w.Byte(kCaptionPause15); break;
                case kCodeClear: w.Byte(kCaptionClear); break;
                case kCodeMainJockey:
                    if (IsCaptionRunner(mainRunner)) w.Text(GetJockeyFullName(g_RunnerJockeys[mainRunner]));
                    break;
                case kCodeLongRaceName: w.Text(GetRaceName(race)); break;
                case kCodeFavourite: RunnerName(w, g_PopularityOrder[0]); break;
                case kCodePlayerName: w.Text(GetOwnerFamilyName(kCaptionPlayerOwner)); break;
                case kCodeRacecourse: w.Text(GetTrackName(g_RaceCourse)); break;
                case kCodeCountry: w.Text(GetCountryName(static_cast<int32_t>(GetRacecourseCountry(g_RaceCourse)))); break;
                case kCodeMainNumber:
                    if (IsCaptionRunner(mainRunner)) w.Format("%y番", mainRunner + 1);
                    break;
                case kCodeAnnouncer: w.Text(GetAnnouncerSurname(announcer)); break;
                default: break;
                }
                continue;
            }
            if (b == kCommentaryEnd && at + 2 < size && base[at + 1] == kCommentaryEnd && base[at + 2] == kCommentaryEnd)
                break;
            if (plat::IsSjisLeadByte(b)) {
                // The second byte is copied unexamined; a lead byte at the entry's end is dropped.
                if (at + 1 >= size) break;
                w.Pair(b, base[at + 1]);
                at += 2;
                continue;
            }
            if (b == '%') {
                // Only the message's own bytes count: a name put in can never make a format.
                if (at + 1 < size && base[at + 1] == 's') {
                    ++formatMarks_;
                    if (insert_) {
                        w.Text(insert_);
                        at += 2;
                        continue;
                    }
                } else {
                    ++otherMarks_;
                }
            }
            if (b == kTemplateMark)
                code = true;
            else
                w.Byte(b);
            ++at;
        }
    }
    text[w.Size()] = 0;
    return text;
}

bool CaptionBoard::ExpandMessageWith(uint32_t n, const char* insert) {
    insert_ = nullptr;
    ExpandMessage(n);
    if (formatMarks_ != 1 || otherMarks_ != 0 || !insert) return false;
    insert_ = insert;
    ExpandMessage(n);
    insert_ = nullptr;
    return true;
}

int CaptionBoard::Begin(int32_t who, bool newBoard, uint8_t waitFrames) {
    if (IsBusy()) return 0;
    flags = static_cast<uint8_t>(newBoard ? (flags | kFlagClear) : (flags & ~kFlagClear));
    SetSpeaker(who);
    if (newBoard) {
        wait = waitFrames;
    } else {
        NewLine();
    }
    position = 0;
    pieceEnd_ = longPhraseEnd_ = 0;
    return 1;
}

int CaptionBoard::Say(int32_t who, uint32_t message, bool newBoard, uint8_t waitFrames) {
    if (!Begin(who, newBoard, waitFrames)) return 0;
    ExpandMessage(message);
    length = static_cast<int32_t>(std::strlen(text));
    return 1;
}

int CaptionBoard::SayText(int32_t who, const char* source, bool newBoard, uint8_t waitFrames) {
    if (!Begin(who, newBoard, waitFrames)) return 0;
    CaptionWriter w(text, kCaptionTextLimit);
    w.Text(source);
    text[w.Size()] = 0;
    length = static_cast<int32_t>(w.Size());
    return 1;
}

void CaptionBoard::SetSpeaker(int32_t who) {
    // A change of speaker always starts a clean board.
    if (who != speaker && (speaker == 0 || speaker == 1)) flags |= kFlagClear;
    requestedSpeaker = who;
}

int CaptionBoard::NewLine() {
    if (column == 0) return 0;
    column = 0;
    ++line;
    if (line >= lines) {
        flags |= kFlagScroll;
        --line;
    }
    return (flags & kFlagScroll) ? 1 : 0;
}

void CaptionBoard::Clear() {
    image.ClearRect(0, 0, width, height);
    column = line = 0;
    flags = static_cast<uint8_t>(flags & ~(kFlagClear | kFlagScroll));
}

void CaptionBoard::Step() {
    if (wait != 0) {
        --wait;
        return;
    }
    speaker = requestedSpeaker;
    if (flags & kFlagClear) {
        Clear();
        return;
    }
    if (flags & kFlagScroll) {
        image.CopyRows(kScrollStep, height - kScrollStep, 0);
        image.ClearRect(0, height - kScrollStep, width, kScrollStep);
        if (++scrollCount >= kScrollSteps) {
            scrollCount = 0;
            flags = static_cast<uint8_t>(flags & ~kFlagScroll);
        }
        return;
    }
    if (position >= length) return;
    if (position >= pieceEnd_) {
        // A piece that does not fit the rest of the line but fits a whole one starts a new line:
        // a phrase, or inside a phrase longer than a line its characters one by one.
        const CaptionPiece piece = MeasureCaptionPiece(text, length, position);
        const bool whole = position >= longPhraseEnd_ && piece.phraseCells <= columns;
        if (!whole && position >= longPhraseEnd_) longPhraseEnd_ = piece.phraseEnd;
        const int32_t cells = whole ? piece.phraseCells : piece.firstCells;
        pieceEnd_ = whole ? piece.phraseEnd : piece.firstEnd;
        if (cells > 0 && column > 0 && columns - column < cells && cells <= columns && NewLine()) {
            pieceEnd_ = position;   // measured again once the board has scrolled
            return;
        }
    }
    const uint8_t c = static_cast<uint8_t>(text[position++]);
    switch (c) {
    case 27: {
        // An escape of the text output (the phrase marks of the message texts) draws nothing.
        const char* p = text + position - 1;
        TextUnit unit;
        if (NextTextUnit(p, unit)) position = std::min(length, static_cast<int32_t>(p - text));
        return;
    }
    case kCaptionPause3: wait = 3; return;
    case kCaptionPause15: wait = 15; return;
    case kCaptionClear: flags |= kFlagClear; return;
    case kCaptionHighlight: colour = kCaptionHighlightColour; return;
    case kCaptionWhite: colour = kCaptionWhiteColour; return;
    default: break;
    }
    unsigned code = c;
    int32_t cells = 1;
    if (plat::IsSjisLeadByte(c) && position < length) {
        code = (static_cast<unsigned>(c) << 8) | static_cast<uint8_t>(text[position++]);
        cells = 2;
    }
    if (c == '\n' || columns - column < cells) {
        if (NewLine()) {
            // The character comes again once the board has scrolled.
            position -= cells;
            return;
        }
    }
    if (c == '\n') return;
    image.textMode = 4;
    image.foreground = colour;
    TextPainter::DrawGlyphAt(image, column * kCellWidth, line * kLineHeight + 2, code);
    column += cells;
}

void CaptionBoard::Draw(bool keepUnmarked) {
    Step();
    Surface16 screen;
    screen.InitOnScreen(x, y, width, height);
    image.DrawTo(screen, x, y, width, height, 4);
    if (!keepUnmarked) g_Display.InvalidateArea(x, y, width, height);
}

void CaptionBoard::DrawFrame(Surface16& s, const uint8_t* portrait1, const uint8_t* portrait2) {
    const uint8_t* portrait = speaker == 1 ? portrait2 : portrait1;
    if (!portrait) return;
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(portrait);
    s.BlitKeyed16(kPortraitX, kPortraitY, kPortraitW, kPortraitH, kPortraitW, pixels);
    const bool typing = (flags & (kFlagClear | kFlagScroll)) == 0 && position < length && wait == 0;
    if (!typing) return;
    const uint16_t cell = RandomBelow(3);
    const uint16_t* mouth = pixels + kPortraitW * kPortraitH + static_cast<size_t>(cell) * kMouthSide * kMouthSide;
    const int32_t mouthX = speaker == 1 ? kCaptionAnnouncerMouthX[std::min<uint32_t>(announcer, 2)] : kCaptionCallerMouthX;
    s.BlitKeyed16(mouthX, kCaptionMouthY, kMouthSide, kMouthSide, kMouthSide, mouth);
}

void CaptionBoard::ReleaseBackdrop() { image.FreeRegion(); }

// The message script interpreter: it runs a numbered message's bytes from the block buffer and
// writes the finished Shift-JIS text into one 512-byte output.
#include "media/message_script.h"

#include "framework/strings.h"
#include "framework/text_format.h"

namespace {

// Set while a close brace looks at the token behind it, so that a second close brace read in
// that look-ahead does not look further.
bool g_TokenLookAhead = false;

// Codes 1, 2 and 5 start work from the main loop. Codes 3, 4 and 6 have meaning just after an
// operand or a condition; met in running text they fall to the default of RunControlCode and print
// nothing.
constexpr uint8_t kControlCommand = 1;
constexpr uint8_t kControlExpression = 2;
constexpr uint8_t kOperatorMark = 3;
constexpr uint8_t kComparisonMark = 4;
constexpr uint8_t kControlStructure = 5;
constexpr uint8_t kLogicMark = 6;

// Full-width katakana (Shift-JIS) of the half-width bytes 0xA6-0xDD; 0 where the byte has none.
constexpr uint16_t kWideKatakana[0xDE - 0xA6] = {
    0x8392,                                                          // A6 ヲ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348,                          // A7-AB ァィゥェォ
    0x8383, 0x8385, 0x8387, 0x8362,                                  // AC-AF ャュョッ
    0,                                                               // B0 long vowel
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349,                          // B1-B5 アイウエオ
    0x834A, 0x834C, 0x834E, 0x8350, 0x8352,                          // B6-BA カキクケコ
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C,                          // BB-BF サシスセソ
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367,                          // C0-C4 タチツテト
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D,                          // C5-C9 ナニヌネノ
    0x836E, 0x8371, 0x8374, 0x8377, 0x837A,                          // CA-CE ハヒフヘホ
    0x837D, 0x837E, 0x8380, 0x8381, 0x8382,                          // CF-D3 マミムメモ
    0x8384, 0x8386, 0x8388,                                          // D4-D6 ヤユヨ
    0x8389, 0x838A, 0x838B, 0x838C, 0x838D,                          // D7-DB ラリルレロ
    0x838F, 0x8393,                                                  // DC-DD ワン
};

constexpr uint16_t kWideLongVowel = 0x815B;     // ー
constexpr uint16_t kWideVoicedMark = 0x814A;    // ゛
constexpr uint16_t kWideSemiVoicedMark = 0x814B; // ゜
constexpr uint16_t kKatakanaVu = 0x8394;        // ヴ, which has no hiragana

// U, the kana from KA to TO and the HA row. WidenKana adds 1 to the wide code for these, U
// excepted, so a byte let in here must have its voiced form right after it in the katakana order.
bool HasVoicedForm(uint8_t b) {
    return b == 0xB3 || (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE);
}

bool HasSemiVoicedForm(uint8_t b) { return b >= 0xCA && b <= 0xCE; }

// Katakana trail bytes skip 0x7F, hence the two offsets: 0x8341 becomes 0x82A0 (0x41 + 0x5F),
// while 0x8380 becomes 0x82DE (0x80 + 0x5E). Expects a code from 0x8340 to 0x8394.
uint16_t ToHiragana(uint16_t katakana) {
    if (katakana == kKatakanaVu) return katakana;
    uint8_t trail = static_cast<uint8_t>(katakana & 0xFF);
    trail = static_cast<uint8_t>(trail + (trail >= 0x80 ? 0x5E : 0x5F));
    return static_cast<uint16_t>(0x8200 | trail);
}

}  // namespace

MessageScriptBase::MessageScriptBase(const char* fileName) { SetFileName(fileName); }

MessageScriptBase::~MessageScriptBase() { blocks_.Close(); }

void MessageScriptBase::WaitCommand() {}

void MessageScriptBase::SetContextCommand() {}

void MessageScriptBase::SetFileName(const char* name) {
    if (fileName_[0] != 0 || name == nullptr) return;
    StrCopyN(fileName_, name, sizeof fileName_ - 1);
}

int MessageScriptBase::OpenMessageScript(uint32_t bufferSize) {
    if (fileName_[0] == 0) return 0;
    if (!blocks_.Open(fileName_, bufferSize)) return 0;
    // The pointer is fetched once per open and reused after later block loads, so it relies on the
    // block buffer staying at one address until it is closed.
    data_ = blocks_.GetData();
    currentBlock_ = 0;
    AfterRun();
    return 1;
}

void MessageScriptBase::CloseMessageScript() {
    blocks_.Close();
    data_ = nullptr;
    currentBlock_ = 0;
    position_ = 0;
    regionEnd_ = 0;
}

// ---- Runs ---------------------------------------------------------------------------------------

const char* MessageScriptBase::RunMessage(uint32_t id) {
    stop_ = false;
    aborted_ = false;
    // The seek comes after the flags are cleared, because a missing message sets stop_ and the
    // expansion must still find it set: its loop then does not run and the text is empty.
    SeekMessage(id);
    stackDepth_ = 0;
    callCount_ = 0;
    jumpCount_ = 0;
    ExpandMessageScript();
    if (aborted_) StrCopy(output_, "・・・");
    AfterRun();
    return output_;
}

// Shares the output buffer and the stack with RunMessage, so it overwrites the last text. Register
// 0 is not cleared first: a message that ends without setting it returns the value it already
// held. AfterRun is not called here.
int32_t MessageScriptBase::EvalMessage(uint32_t id) {
    stop_ = false;
    aborted_ = false;
    SeekMessage(id);
    stackDepth_ = 0;
    ExpandMessageScript();
    if (aborted_) StrCopy(output_, "・・・");
    return registers_[0];
}

// Moves the read position to the start of a message. Ids of block 0 are looked up without a load
// and leave currentBlock_ alone, so currentBlock_ names the block last loaded, which need not be
// the one being read.
void MessageScriptBase::SeekMessage(uint32_t id) {
    int32_t position;
    if (id >= MessageBlockBuffer::kMessagesPerBlock) {
        uint32_t block = id / MessageBlockBuffer::kMessagesPerBlock;
        if (block != currentBlock_) {
            blocks_.LoadMessageBlock(block);
            currentBlock_ = block;
        }
        position = blocks_.FindMessage(block, id % MessageBlockBuffer::kMessagesPerBlock);
    } else {
        position = blocks_.FindMessage(0, id);
    }
    if (position < 0) {
        // Stops without aborting: a call or jump to a missing message keeps the text written so
        // far instead of replacing it with the dots.
        stop_ = true;
        return;
    }
    SetReadPosition(static_cast<uint32_t>(position));
}

// Each move to another message must go through here, because the read limit belongs to the block
// that holds the position.
void MessageScriptBase::SetReadPosition(uint32_t position) {
    position_ = position;
    regionEnd_ = blocks_.GetRegionEnd(position);
}

// stop_ ends the main loop, while aborted_ makes the callers drop half-read operands and the run
// replace its text.
void MessageScriptBase::AbortRun() {
    aborted_ = true;
    stop_ = true;
}

// The 0 returned on an abort looks like a real byte, so callers test aborted_ before they act on
// the value.
uint8_t MessageScriptBase::ReadScriptByte() {
    if (position_ >= regionEnd_ || data_ == nullptr) {
        AbortRun();
        return 0;
    }
    return data_[position_++];
}

int MessageScriptBase::PeekScriptByte() const {
    if (position_ >= regionEnd_ || data_ == nullptr) return -1;
    return data_[position_];
}

void MessageScriptBase::UnreadScriptByte() {
    if (position_ > 0) --position_;
}

void MessageScriptBase::Push(uint32_t value) {
    if (stackDepth_ < kStackSize) stack_[stackDepth_++] = value;
}

uint32_t MessageScriptBase::Pop() { return stackDepth_ == 0 ? 0 : stack_[--stackDepth_]; }

// ---- Expansion ----------------------------------------------------------------------------------

void MessageScriptBase::WriteOutput(uint8_t b) {
    // The last byte of the buffer is kept for the terminating zero; the trail byte of a
    // character begun at 509 still fits.
    if (outputCount_ < kOutputSize - 1) output_[outputCount_++] = static_cast<char>(b);
    // Sets stop_ alone, so a text that is too long is cut and kept, not replaced.
    if (outputCount_ >= kOutputLimit) stop_ = true;
}

void MessageScriptBase::WriteOutputText(const char* text) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    // The limit is tested once per character, not per byte, so a two-byte character begun at 509
    // is written whole.
    while (*p != 0 && outputCount_ < kOutputLimit) {
        if (IsSjisLeadByte(*p) && p[1] != 0) {
            WriteOutput(p[0]);
            WriteOutput(p[1]);
            p += 2;
        } else {
            WriteOutput(*p++);
        }
    }
}

// Main loop of a run. It clears the per-text state but not stop_, and the caller must already have
// set the read position and emptied the stack.
void MessageScriptBase::ExpandMessageScript() {
    outputCount_ = 0;
    output_[0] = 0;
    output_[1] = 0;
    katakana_ = false;
    halfWidth_ = false;
    braceDepth_ = 0;
    operandNesting_ = 0;
    g_TokenLookAhead = false;
    // Lies at the bottom of the stack, so a return from the outermost message pops it and ends the
    // run.
    Push(kEndMarker);
    uint32_t steps = 0;
    while (!stop_) {
        if (++steps > kStepLimit) {
            AbortRun();   // "無限ループ"
            break;
        }
        uint8_t b = ReadScriptByte();
        if (aborted_) break;
        if (b < 32) {
            RunControlCode(b);
        } else if (b >= 0xA6 && b <= 0xDF) {
            // In half-width mode the kana and mark bytes go out as they are; otherwise each
            // becomes a two-byte character.
            if (halfWidth_) {
                WriteOutput(b);
            } else {
                WidenKana(b);
            }
        } else {
            WriteOutput(b);
            if (IsSjisLeadByte(b)) {
                // The trail byte is taken here so that it is not read as script. In 0x82 0xA9, for
                // example, 0xA9 alone would count as a half-width kana.
                uint8_t trail = ReadScriptByte();
                if (aborted_) break;
                WriteOutput(trail);
            }
        }
    }
    output_[outputCount_] = 0;
}

// Example in hiragana mode: 0xB6 followed by 0xDE starts as 0x834A, the mark is taken and makes it
// 0x834B, and ToHiragana gives 0x82AA.
void MessageScriptBase::WidenKana(uint8_t b) {
    uint16_t code;
    if (b == 0xB0) {
        code = kWideLongVowel;
    } else if (b == 0xDE) {
        code = kWideVoicedMark;
    } else if (b == 0xDF) {
        code = kWideSemiVoicedMark;
    } else {
        // The branches above leave 0xA6-0xDD without 0xB0, so the index stays inside the table and
        // its zero entry is not used.
        code = kWideKatakana[b - 0xA6];
        int next = PeekScriptByte();
        // A mark only joins a kana that has the voiced or semi-voiced sound; after any other
        // kana it stays and is written as the mark itself.
        if (next == 0xDE && HasVoicedForm(b)) {
            ReadScriptByte();
            // U needs its own code, since the code after 0x8345 is the small E.
            code = b == 0xB3 ? kKatakanaVu : static_cast<uint16_t>(code + 1);
        } else if (next == 0xDF && HasSemiVoicedForm(b)) {
            ReadScriptByte();
            code = static_cast<uint16_t>(code + 2);
        }
        // Hiragana is the default. The long vowel and lone marks skip this step because their
        // 0x81xx codes serve both scripts.
        if (!katakana_) code = ToHiragana(code);
    }
    WriteOutput(static_cast<uint8_t>(code >> 8));
    WriteOutput(static_cast<uint8_t>(code & 0xFF));
}

void MessageScriptBase::RunControlCode(uint8_t code) {
    // Katakana mode lasts until the next control code, a line feed included. Half-width mode is
    // not touched here and holds until letter H.
    katakana_ = false;
    switch (code) {
    case kControlCommand:
        RunCommand();
        break;
    case kControlExpression:
        // The lead byte goes back so that ExpandReference begins at it, as it does for operands
        // inside conditions.
        UnreadScriptByte();
        RunOutputExpression();
        break;
    case kControlStructure:
        // A structure token is matched as three bytes, the first 5 included.
        UnreadScriptByte();
        RunStructureToken();
        break;
    case 8:
    case 9:
    case 10:
        WriteOutput(code);
        break;
    case 26:
    case 27: {
        uint8_t letter = ReadScriptByte();
        if (aborted_) return;
        switch (letter) {
        case 'C':
        case 'V':
        case 'W':
            // These sequences stay in the finished text as two bytes, so whoever reads the output
            // must expect them.
            WriteOutput(code);
            WriteOutput(letter);
            break;
        case 'H':
            katakana_ = false;
            halfWidth_ = false;
            break;
        case 'K':
            katakana_ = true;
            break;
        case 'k':
            katakana_ = true;
            halfWidth_ = true;
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void MessageScriptBase::RunOutputExpression() {
    char text[kTextBufferSize];
    text[0] = 0;
    textWritten_ = false;
    uint32_t value = EvalMessageExpression(text);
    if (aborted_) return;
    // A flag decides, not the content of the buffer: a text property that is empty prints nothing,
    // rather than the number of the expression.
    if (textWritten_) {
        WriteOutputText(text);
    } else {
        char number[32];
        FormatString(number, "%y", value);
        WriteOutputText(number);
    }
}

// A null source counts as an empty text. When an expression has several text operands, the last
// one replaces the earlier ones. Without a buffer textWritten_ stays as it was.
void MessageScriptBase::PutReferenceText(char* text, const char* source) {
    if (text == nullptr) return;
    StrCopyN(text, source != nullptr ? source : "", kTextBufferSize - 1);
    textWritten_ = true;
}

// ---- Commands -----------------------------------------------------------------------------------

void MessageScriptBase::RunCommand() {
    uint8_t letter = ReadScriptByte();
    if (aborted_) return;
    switch (letter) {
    case 'C': {
        // The count stops at 1001, which means "over the limit": the 1000th call still runs and
        // the next does not.
        if (callCount_ < kCallLimit + 1) ++callCount_;
        if (callCount_ > kCallLimit) break;   // the operand bytes are read as script
        uint32_t low = ReadScriptByte();
        uint32_t high = ReadScriptByte();
        if (aborted_) return;
        // The position already lies behind the two id bytes, so the caller resumes after its call.
        // The block goes on top because ReturnFromMessage pops it first and compares it with the
        // end marker.
        Push(position_);
        Push(currentBlock_);
        SeekMessage(low | (high << 8));
        break;
    }
    case 'J': {
        if (jumpCount_ < kJumpLimit + 1) ++jumpCount_;
        if (jumpCount_ > kJumpLimit) break;
        uint32_t low = ReadScriptByte();
        uint32_t high = ReadScriptByte();
        if (aborted_) return;
        // Nothing is pushed, so a return in the target goes back to the caller of the jumping
        // message. The id is stored low byte first: 0x34, 0x12 is 0x1234.
        SeekMessage(low | (high << 8));
        break;
    }
    case 'R':
        registers_[0] = static_cast<int32_t>(EvalMessageExpression(nullptr));
        if (aborted_) return;
        ReturnFromMessage();
        break;
    case 'S': {
        // Picks one of several alternatives, each closed by a return token: with n = 2 two of them
        // are passed over and the third runs until its own return.
        uint32_t n = EvalMessageExpression(nullptr);
        // Every unit reads at least one byte and a read past the block aborts, so a count larger
        // than the block ends quickly.
        for (uint32_t i = 0; i < n && !aborted_; ++i) SkipScriptUnit();
        break;
    }
    case 'F':
        WaitCommand();
        break;
    case 'M':
        SetContextCommand();
        break;
    default:
        break;
    }
}

// ---- Structure ----------------------------------------------------------------------------------

ScriptToken MessageScriptBase::ReadRawToken() {
    // Without a complete token this gives None and leaves the position unchanged; callers rely on
    // that to read the same bytes as something else.
    if (data_ == nullptr || position_ + 3 > regionEnd_) return ScriptToken::None;
    const uint8_t* p = data_ + position_;
    if (p[0] != kControlStructure || p[1] != kControlStructure || p[2] < 4 || p[2] > 9) {
        return ScriptToken::None;
    }
    position_ += 3;
    switch (p[2]) {
    case 4: return ScriptToken::If;
    case 5: return ScriptToken::Return;
    case 6: return ScriptToken::OpenBrace;
    case 7: return ScriptToken::CloseBrace;
    case 8: return ScriptToken::Else;
    default: return ScriptToken::ElseIf;
    }
}

// Joins raw tokens: else with a following open brace is one Else, and a close brace in front of it
// is swallowed too. After an Else the position is therefore already inside the else block.
ScriptToken MessageScriptBase::ReadScriptToken() {
    ScriptToken t = ReadRawToken();
    if (t == ScriptToken::Else) {
        ScriptToken next = ReadRawToken();
        if (next == ScriptToken::If) return ScriptToken::ElseIf;
        if (next == ScriptToken::OpenBrace || next == ScriptToken::None) return ScriptToken::Else;
        position_ -= 3;
        return ScriptToken::Else;
    }
    if (t == ScriptToken::CloseBrace && !g_TokenLookAhead) {
        uint32_t afterClose = position_;
        // For "close, close, else" the first call sees the second close, puts it back and returns
        // CloseBrace; the next call then joins that second close with the else.
        g_TokenLookAhead = true;
        ScriptToken next = ReadScriptToken();
        g_TokenLookAhead = false;
        if (next == ScriptToken::Else) return ScriptToken::Else;
        if (next == ScriptToken::None) return ScriptToken::CloseBrace;
        // The last three bytes go back: "close, else, if" reads as close followed by if.
        position_ -= 3;
        if (position_ < afterClose) position_ = afterClose;
        return ScriptToken::CloseBrace;
    }
    return t;
}

void MessageScriptBase::RunStructureToken() {
    switch (ReadScriptToken()) {
    case ScriptToken::Return:
        ReturnFromMessage();
        break;
    case ScriptToken::Else:
    case ScriptToken::ElseIf:
        // Running text reaches an else when the branch before it was taken, so the else block is
        // passed over up to its close brace.
        if (braceDepth_ != 0) SkipScriptBlock(SkipMode::ToEnd);
        break;
    case ScriptToken::If:
        RunScriptIf();
        break;
    case ScriptToken::OpenBrace:
        break;
    case ScriptToken::CloseBrace:
        if (braceDepth_ > 0) --braceDepth_;
        break;
    default:
        // The reader took nothing, so going on would read the same byte 5 again until the step
        // limit. The text written so far is kept.
        stop_ = true;
        break;
    }
}

void MessageScriptBase::ReturnFromMessage() {
    uint32_t block = Pop();
    if (block == kEndMarker) {
        stop_ = true;
        return;
    }
    // Block 0 needs no load here, as in SeekMessage. The load must come before SetReadPosition,
    // which asks the buffer for the end of the region.
    if (block != 0 && block != currentBlock_) blocks_.LoadMessageBlock(block);
    currentBlock_ = block;
    SetReadPosition(Pop());
}

// EvalScriptLogic leaves the position just behind the condition, where the open brace of the
// branch is expected.
void MessageScriptBase::RunScriptIf() {
    bool value = EvalScriptLogic();
    if (aborted_) return;
    if (value) {
        ReadScriptToken();
        ++braceDepth_;
        return;
    }
    if (ReadScriptToken() == ScriptToken::OpenBrace) {
        SkipScriptBlock(SkipMode::ToElse);
    } else {
        // A branch without braces extends to its return token, which is passed over with it.
        SkipScriptUnit();
    }
}

ScriptToken MessageScriptBase::FindScriptToken() {
    for (uint32_t n = 0;; ++n) {
        if (n >= kStepLimit) {
            AbortRun();
            return ScriptToken::None;
        }
        ScriptToken t = ReadScriptToken();
        if (t != ScriptToken::None) return t;
        // No token here, so one byte is dropped and the search tries again; reaching the end of
        // the block aborts the run.
        ReadScriptByte();
        if (aborted_) return ScriptToken::None;
    }
}

void MessageScriptBase::SkipScriptBlock(SkipMode mode) {
    // The open brace of the skipped block has already been read. A nested braced if raises the
    // count to 2, its close brace brings it back to 1, and the block's own close brace ends the
    // skip at 0.
    uint32_t nesting = 1;
    for (uint32_t n = 0; !aborted_; ++n) {
        if (n >= kStepLimit) {
            AbortRun();
            return;
        }
        ScriptToken t = FindScriptToken();
        if (aborted_) return;
        switch (t) {
        case ScriptToken::If: {
            ScriptToken next = FindScriptToken();
            if (aborted_) return;
            if (next == ScriptToken::OpenBrace) {
                ++nesting;
            } else {
                SkipScriptUnit();
                SkipScriptUnit();
            }
            break;
        }
        case ScriptToken::CloseBrace:
            if (--nesting == 0) return;
            break;
        case ScriptToken::Else:
            // At the outer level the skip ends inside the else block, whose brace now counts as
            // open. A deeper Else closes one block and opens another, so the nesting stays the
            // same.
            if (nesting == 1 && mode == SkipMode::ToElse) {
                ++braceDepth_;
                return;
            }
            break;
        case ScriptToken::ElseIf:
            if (nesting == 1 && mode == SkipMode::ToElse) return;
            break;
        default:
            break;
        }
    }
}

void MessageScriptBase::SkipScriptUnit() {
    for (uint32_t n = 0; !aborted_; ++n) {
        if (n >= kStepLimit) {
            AbortRun();
            return;
        }
        if (ReadScriptToken() == ScriptToken::Return) return;
        uint8_t b = ReadScriptByte();
        if (aborted_ || b != kControlCommand) continue;
        uint8_t letter = ReadScriptByte();
        // These two commands carry an id of two bytes. They are dropped unread so that an id byte
        // of 1 or 5 is not taken for a command or a token.
        if (letter == 'J' || letter == 'C') {
            ReadScriptByte();
            ReadScriptByte();
        }
    }
}

// ---- Expressions and conditions -----------------------------------------------------------------

uint32_t MessageScriptBase::EvalMessageExpression(char* text) {
    if (operandNesting_ >= kOperandNesting) {
        AbortRun();
        return 0;
    }
    ++operandNesting_;
    uint32_t value = ExpandReference(text);
    // There is no precedence: 2 + 3 * 4 gives 20. Each exit below this point passes the decrement
    // at the end, which keeps the nesting count balanced.
    for (uint32_t n = 0; !aborted_ && PeekScriptByte() == kOperatorMark; ++n) {
        if (n >= kStepLimit) {
            AbortRun();
            break;
        }
        ReadScriptByte();
        uint8_t op = ReadScriptByte();
        uint32_t operand = ExpandReference(text);
        if (aborted_) break;
        switch (op) {
        case '+': value += operand; break;
        // Arithmetic is unsigned and wraps, so 3 - 5 gives 4294967294, which the conditions then
        // treat as a large number.
        case '-': value -= operand; break;
        case '*': value *= operand; break;
        // A zero divisor leaves the value as it is: 7 / 0 stays 7, and the same holds for the
        // remainder.
        case '/': if (operand != 0) value /= operand; break;
        case '%': if (operand != 0) value %= operand; break;
        default: break;
        }
    }
    --operandNesting_;
    return value;
}

bool MessageScriptBase::EvalScriptCondition() {
    uint32_t a = EvalMessageExpression(nullptr);
    // A lone expression is true when it is not 0. With a comparison, both sides are whole
    // expressions, so sums are worked out before they are compared.
    if (aborted_ || PeekScriptByte() != kComparisonMark) return a != 0;
    ReadScriptByte();
    uint8_t comparison = ReadScriptByte();
    uint32_t b = EvalMessageExpression(nullptr);
    switch (comparison) {
    case '=': return a == b;
    case '!': return a != b;
    case '<': return a < b;
    case '>': return a > b;
    case '{': return a <= b;
    case '}': return a >= b;
    default: return false;
    }
}

// Works left to right with no precedence: "true | false & false" is (true | false) & false, which
// is false. After an abort the result means nothing, and RunScriptIf checks for that first.
bool MessageScriptBase::EvalScriptLogic() {
    bool result = EvalScriptCondition();
    for (uint32_t n = 0; !aborted_ && PeekScriptByte() == kLogicMark; ++n) {
        if (n >= kStepLimit) {
            AbortRun();
            break;
        }
        ReadScriptByte();
        uint8_t op = ReadScriptByte();
        // The call also moves the read position; if it were left out, the bytes of the right side
        // would be read as what follows the condition.
        bool next = EvalScriptCondition();   // both sides are always evaluated
        if (op == '&') {
            result = result && next;
        } else if (op == '|') {
            result = result || next;
        }
    }
    return result;
}

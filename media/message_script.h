// The message script interpreter: it runs a numbered message's bytes from the block buffer and
// writes the finished Shift-JIS text into one 512-byte output.
#pragma once

#include <cstdint>

#include "media/message_database.h"

// The structure tokens 5, 5, x (x 4-9) and what the token reader makes of them.
enum class ScriptToken : uint8_t { None, If, Return, OpenBrace, CloseBrace, Else, ElseIf };

class MessageScriptBase {
public:
    static constexpr uint32_t kOutputSize = 512;
    static constexpr uint32_t kOutputLimit = 510;
    static constexpr uint32_t kStackSize = 128;
    static constexpr uint32_t kStepLimit = 9999;
    static constexpr uint32_t kCallLimit = 1000;
    static constexpr uint32_t kJumpLimit = 1000;
    static constexpr uint32_t kRegisterCount = 20;
    static constexpr uint32_t kTextBufferSize = 64;
    static constexpr uint32_t kEndMarker = 0xFFFF;
    // Operands nest only through the chance and random references; a script that nests them
    // deeper than this is faulty (the run would otherwise recurse without bound).
    static constexpr uint32_t kOperandNesting = 32;

    explicit MessageScriptBase(const char* fileName);
    virtual ~MessageScriptBase();
    MessageScriptBase(const MessageScriptBase&) = delete;
    MessageScriptBase& operator=(const MessageScriptBase&) = delete;

    // ---- Virtual operations, in their slot order ----
    // Called after a successful open and after every run.
    virtual void AfterRun() = 0;
    // Command F; the base ignores it.
    virtual void WaitCommand();
    // Command M; the base ignores it.
    virtual void SetContextCommand();
    // One operand of an expression. `text` is the output expression's buffer or null.
    virtual uint32_t ExpandReference(char* text) = 0;
    // Runs message id without resetting the counters and returns register 0.
    virtual int32_t EvalMessage(uint32_t id);
    // Runs message id and returns the output buffer (valid until the next run).
    virtual const char* RunMessage(uint32_t id);

    // The first name set is kept; later ones are ignored.
    void SetFileName(const char* name);
    // 1 on success, 0 without a file name, when the file cannot be opened or the buffer cannot
    // be had.
    int OpenMessageScript(uint32_t bufferSize);
    void CloseMessageScript();
    bool IsOpen() const { return blocks_.IsOpen(); }

    const char* GetOutput() const { return output_; }
    int32_t GetRegister(uint32_t index) const { return index < kRegisterCount ? registers_[index] : 0; }

protected:
    // Bounded reading of the running message: a read past the block that holds the read position
    // is a faulty script and aborts the run ("・・・").
    uint8_t ReadScriptByte();
    // The next byte without taking it; -1 at the end of the block.
    int PeekScriptByte() const;
    void UnreadScriptByte();
    bool IsRunAborted() const { return aborted_; }
    void AbortRun();

    // An operand, then operators (byte 3, an operator byte, an operand) left to right.
    uint32_t EvalMessageExpression(char* text);
    // Stores a text property into the output expression's buffer (cut to 63 bytes on a whole
    // character); does nothing without a buffer.
    void PutReferenceText(char* text, const char* source);

    int32_t registers_[kRegisterCount] = {};

private:
    enum class SkipMode : uint8_t { ToElse, ToEnd };

    void SeekMessage(uint32_t id);
    void SetReadPosition(uint32_t position);
    void ExpandMessageScript();
    void WriteOutput(uint8_t b);
    void WriteOutputText(const char* text);
    void WidenKana(uint8_t b);
    void RunControlCode(uint8_t code);
    void RunCommand();
    void RunOutputExpression();
    void RunStructureToken();
    void ReturnFromMessage();
    void RunScriptIf();
    ScriptToken ReadRawToken();
    ScriptToken ReadScriptToken();
    ScriptToken FindScriptToken();
    void SkipScriptBlock(SkipMode mode);
    void SkipScriptUnit();
    bool EvalScriptCondition();
    bool EvalScriptLogic();
    void Push(uint32_t value);
    uint32_t Pop();

    char fileName_[64] = {};
    MessageBlockBuffer blocks_;
    const uint8_t* data_ = nullptr;
    char output_[kOutputSize] = {};

    // Run state, reset by every run.
    uint32_t position_ = 0;
    uint32_t regionEnd_ = 0;
    uint32_t currentBlock_ = 0;
    uint32_t stack_[kStackSize] = {};
    uint32_t stackDepth_ = 0;
    uint32_t callCount_ = 0;
    uint32_t jumpCount_ = 0;
    uint16_t braceDepth_ = 0;
    bool katakana_ = false;
    bool halfWidth_ = false;
    bool stop_ = false;
    bool aborted_ = false;
    bool textWritten_ = false;
    uint32_t outputCount_ = 0;
    uint32_t operandNesting_ = 0;
};

// Line breaks of Japanese text: a table of breaks the wrapping makes and of single breaks judged,
// the rules' characters against ICU's line breaking over all of Shift-JIS, and every message of
// data/messages, compiled with its phrase marks, wrapped at the talk window's width with its names
// at their longest.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gamekit/text_box.h"
#include "media/message_script.h"
#include "platform/sjis.h"
#include "tests/gamekit/wrapped_lines.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"
#include "tools/phrase_marks.h"

namespace {

using message_tool::Bytes;

using test_support::WrappedLines;

std::string Times(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The literals are Shift-JIS; a phrase mark is written "|" in the cases and put in as the mark.
std::string Marked(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += kPhraseMark;
        else out += c;
    }
    return out;
}

TEST(LineBreakTest, TheWrappingBreaksBetweenPhrasesAndByTheRules) {
    struct Case {
        const char* what;
        std::string text;
        int32_t columns;
        std::vector<std::string> lines;
        std::vector<LineBreakFault> reported;
    };
    const std::string a30 = Times("あ", 30);   // 60 columns
    const std::vector<Case> cases = {
        // The two breaks of the talks: without marks the rules keep the small kana and the closing
        // mark with the character before; with marks the whole phrase moves down.
        {"a small kana never starts a line", a30 + "ましょう。", 64, {a30 + "ま", "しょう。"}, {}},
        {"a phrase moves down whole", Marked("|" + a30 + "|しましょう。"), 64, {a30, "しましょう。"}, {}},
        {"ください / ね: the phrase breaks before ください", Marked("|" + Times("あ", 29) + "|ください|ね。"), 64,
         {Times("あ", 29), "くださいね。"}, {}},
        {"ください|ね as one phrase", Marked("|" + Times("あ", 28) + "|くださいね。"), 64,
         {Times("あ", 28), "くださいね。"}, {}},
        {"a closing mark after a phrase hangs", Marked("|" + Times("あ", 28) + "|ですね。"), 64,
         {Times("あ", 28) + "ですね。"}, {}},
        {"the long-vowel mark stays with its kana", Times("あ", 31) + "ター", 64, {Times("あ", 31), "ター"}, {}},
        {"an opening mark never ends a line", Times("あ", 31) + "「よし」", 64, {Times("あ", 31), "「よし」"}, {}},
        {"a phrase longer than a line breaks by the rules", Marked("|あ|" + Times("い", 40)), 64,
         {"あ" + Times("い", 31), Times("い", 9)}, {LineBreakFault::kInsidePhrase}},
        {"a line of closing marks cannot keep them", Times("ー", 40), 64, {Times("ー", 32), Times("ー", 8)},
         {LineBreakFault::kBadLineStart}},
        {"a number longer than a line is split", Times("7", 70), 64, {Times("7", 64), Times("7", 6)},
         {LineBreakFault::kInsideNumber}},
        {"a katakana name moves down whole", "状態でダクウーケニイトを選ぶ。", 18,
         {"状態で", "ダクウーケニイトを", "選ぶ。"}, {}},
        {"so do half-width katakana and Latin letters", "今週のﾀﾞｸｳｰｹﾆｲﾄとPatimin Muta", 14,
         {"今週の", "ﾀﾞｸｳｰｹﾆｲﾄと", "Patimin Muta"}, {}},
        {"a name longer than a line is split", Times("ア", 6), 8, {Times("ア", 4), Times("ア", 2)},
         {LineBreakFault::kInsideWord}},
        {"a line without marks in a marked text", Marked("|いい|です。\n") + Times("あ", 32) + "っと", 64,
         {"いいです。", Times("あ", 31), "あっと"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<BadLineBreak> reported;
        EXPECT_EQ(WrappedLines(c.text, c.columns, &reported), c.lines) << c.what;
        std::vector<LineBreakFault> faults;
        for (const BadLineBreak& b : reported) faults.push_back(b.fault);
        EXPECT_EQ(faults, c.reported) << c.what;
    }
}

TEST(LineBreakTest, TheJudgeOfASingleBreak) {
    struct Case {
        const char* before;
        std::string after;
        LineBreakFault fault;
    };
    const std::vector<Case> cases = {
        {"しましょ", "う。", LineBreakFault::kNone},   // no marks: only the rules judge
        {"しましょ", "ょう", LineBreakFault::kBadLineStart},
        {"くださ", "い。", LineBreakFault::kNone},
        {"ですね", "。", LineBreakFault::kBadLineStart},
        {"言った「", "よし」", LineBreakFault::kBadLineEnd},
        {"１２", "３頭", LineBreakFault::kInsideNumber},
        {"状態でダク", "ウーケニイト", LineBreakFault::kInsideWord},
        {"Pati", "min", LineBreakFault::kInsideWord},
        {"ダク０", "３", LineBreakFault::kInsideNumber},
        {"ダク", "０３", LineBreakFault::kNone},
        {"\x1bWしましょ", "う。", LineBreakFault::kInsidePhrase},
        {"\x1bWください", Marked("ね。"), LineBreakFault::kInsidePhrase},
        {"\x1bWあれを\x1bW", "ください。", LineBreakFault::kNone},
        {"\x1bWあれを", Marked("|ください。"), LineBreakFault::kNone},
        {"これで\n", "ー", LineBreakFault::kNone},   // the text's own line end
        {"", "あ", LineBreakFault::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeLineBreak(c.before, c.after.c_str()), c.fault)
            << plat::SjisToUtf8(c.before) << " / " << plat::SjisToUtf8(c.after);
    }
}

// Every character of Shift-JIS that ICU's line breaking (strict, as for Japanese) never lets start
// a line, or end one, is one the wrapping keeps there, and no other. The quotation marks ‘ ’ “ ”,
// which that algorithm leaves open both ways, follow their direction.
TEST(LineBreakTest, TheRulesAreTheLineBreakingClassesOfUnicode) {
    std::vector<std::string> differ;
    for (uint32_t lead = 0x20; lead <= 0xFC; ++lead) {
        const bool pair = (lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0;
        for (uint32_t trail = pair ? 0x40 : 0; trail <= (pair ? 0xFCu : 0u); ++trail) {
            if (pair && trail == 0x7F) continue;
            std::string sjis(1, static_cast<char>(lead));
            if (pair) sjis += static_cast<char>(trail);
            const std::string utf8 = plat::SjisToUtf8(sjis);
            const icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8);
            if (u.length() != 1 || u.charAt(0) == 0xFFFD || (!pair && lead >= 0x7F && lead < 0xA1)) continue;
            const UChar32 c = u.char32At(0);
            const auto lb = static_cast<ULineBreak>(u_getIntPropertyValue(c, UCHAR_LINE_BREAK));
            bool noStart = lb == U_LB_CLOSE_PUNCTUATION || lb == U_LB_CLOSE_PARENTHESIS || lb == U_LB_EXCLAMATION ||
                           lb == U_LB_INFIX_NUMERIC || lb == U_LB_BREAK_SYMBOLS || lb == U_LB_NONSTARTER ||
                           lb == U_LB_CONDITIONAL_JAPANESE_STARTER || lb == U_LB_INSEPARABLE;
            bool noEnd = lb == U_LB_OPEN_PUNCTUATION;
            if (lb == U_LB_QUOTATION && c > 0x7F) {
                noStart = u_charType(c) == U_FINAL_PUNCTUATION;
                noEnd = u_charType(c) == U_INITIAL_PUNCTUATION;
            }
            const uint16_t code = static_cast<uint16_t>(pair ? lead << 8 | trail : lead);
            if (noStart == MayStartLine(code) || noEnd == MayEndLine(code)) differ.push_back(utf8);
        }
    }
    EXPECT_TRUE(differ.empty()) << testing::PrintToString(differ);
}

// ---- The message set ----------------------------------------------------------------------------

// The interpreter with every name at the longest its field holds (katakana, which break anywhere)
// and every number at one value.
class LongestTexts : public MessageScriptBase {
public:
    LongestTexts() : MessageScriptBase("RZQDATAA.RZQ") {}
    void AfterRun() override {}
    // The operands of {wait} and {set} are read and dropped.
    void WaitCommand() override {
        if (ReadScriptByte() == 0 && !IsRunAborted()) EvalMessageExpression(nullptr);
    }
    void SetContextCommand() override {
        if (ReadScriptByte() != 2 || IsRunAborted()) return;
        ReadScriptByte();
        EvalMessageExpression(nullptr);
    }
    uint32_t ExpandReference(char* text) override {
        const uint8_t first = ReadScriptByte();
        if (IsRunAborted()) return 0;
        if (first != 2) {
            while (PeekScriptByte() >= '0' && PeekScriptByte() <= '9') ReadScriptByte();
            return number;
        }
        const uint8_t code = ReadScriptByte();
        if (code == 100 || code == 101) {   // chance(...) and random(...)
            EvalMessageExpression(nullptr);
            return number & 1;
        }
        const int property = PeekScriptByte();
        if (code >= 201 || property < 32) return number;
        ReadScriptByte();
        const bool horse = code >= 1 && code <= 15;
        const bool register_ = code >= 55 && code <= 60;
        const bool isText = property >= 200 || (horse && (property == 169 || property == 170));
        if (!isText || (register_ && property > 203)) return number;
        // The notation of the reference names its field.
        std::string notation = message_tool::DisassembleMessage(Bytes{2, code, static_cast<uint8_t>(property)});
        notation = notation.substr(1, notation.find('}') - 1);
        PutReferenceText(text, Times("ア", message_tool::LongestReferenceColumns(notation) / 2).c_str());
        return 0;
    }
    uint32_t number = 0;
};

TEST(LineBreakTest, EveryMessageBreaksBetweenPhrasesInTheTalkWindow) {
    std::map<uint32_t, Bytes> compiled;
    std::string error;
    ASSERT_TRUE(message_tool::CompileMessageFolder(std::string(RZQQV_SOURCE_DIR) + "/data/messages", compiled, error))
        << error;
    Bytes file;
    ASSERT_TRUE(message_tool::BuildMessageDatabase(compiled, file, error)) << error;
    const std::string root = test_support::MakeTempDir("line-breaks");
    {
        std::ofstream out(root + "/RZQDATAA.RZQ", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    test_support::FreshPlatform(root);
    LongestTexts script;
    ASSERT_EQ(script.OpenMessageScript(32768), 1);

    // The breaks that go against the rules or fall inside a phrase: message, fault, the text
    // around the break.
    std::set<std::string> faults;
    size_t breaks = 0;
    for (const auto& [id, bytes] : compiled) {
        for (uint32_t number : {0u, 1u, 2u, 3u, 12345678u}) {
            script.number = number;
            const std::string text = script.RunMessage(id);
            std::vector<BadLineBreak> reported;
            const std::vector<std::string> lines = WrappedLines(text, message_tool::kTalkColumns, &reported);
            for (const BadLineBreak& b : reported) {
                faults.insert(std::to_string(id) + " " + LineBreakFaultName(b.fault) + ": " +
                              plat::SjisToUtf8(b.before) + " / " + plat::SjisToUtf8(b.after));
            }
            breaks += lines.size() - 1;
            // A line of the text that wraps has phrase marks.
            size_t from = 0;
            while (from <= text.size()) {
                size_t to = text.find('\n', from);
                if (to == std::string::npos) to = text.size();
                const std::string line = text.substr(from, to - from);
                if (line.find(kPhraseMark) == std::string::npos &&
                    WrappedLines(line, message_tool::kTalkColumns).size() > 1) {
                    faults.insert(std::to_string(id) + " wraps without phrase marks: " + plat::SjisToUtf8(line));
                }
                from = to + 1;
            }
        }
    }
    EXPECT_GT(breaks, 0u);
    std::string listed;
    for (const std::string& f : faults) listed += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faulty breaks:\n" << listed;
    script.CloseMessageScript();
}

}  // namespace

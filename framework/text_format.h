// The printf-style formatter of the game's Shift-JIS texts (full-width digits, amounts in 万 and
// 億) and the argument list it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Money is counted in 万; this many of them make one 億.
inline constexpr uint32_t kManPerOku = 10000;

// One argument of a format: a 32-bit integer or a text. Formats come from message files and take
// their arguments from a counted list, so a format that asks for more than it was given reads
// 0 or an empty text, never whatever lies beyond.
struct FormatArg {
    enum class Kind : uint8_t { Integer, Text };

    Kind kind = Kind::Integer;
    int32_t value = 0;
    const char* text = nullptr;

    constexpr FormatArg() = default;
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
    constexpr FormatArg(T v) : kind(Kind::Integer), value(static_cast<int32_t>(v)) {}
    constexpr FormatArg(const char* s) : kind(Kind::Text), text(s) {}
    constexpr FormatArg(char* s) : kind(Kind::Text), text(s) {}
    FormatArg(const uint8_t* s) : kind(Kind::Text), text(reinterpret_cast<const char*>(s)) {}
    FormatArg(uint8_t* s) : kind(Kind::Text), text(reinterpret_cast<const char*>(s)) {}

    // A text where a number is wanted reads as 0, a number where a text is wanted as "".
    int32_t AsInt() const { return kind == Kind::Integer ? value : 0; }
    const char* AsText() const { return kind == Kind::Text && text != nullptr ? text : ""; }
};

// Where the engine's bytes go.
class FormatSink {
public:
    virtual ~FormatSink() = default;
    virtual void Put(uint8_t byte) = 0;
    // The h conversion asks for narrow glyphs around its text; only a panel can show them.
    virtual void SetNarrow(int on) {}
};

// The engine: one Put per produced byte; returns the number of bytes produced.
int32_t FormatCore(FormatSink& sink, const char* format, const FormatArg* args, size_t count);

// Formats into buffer (size bytes, NUL included). Never writes past it: output that does not fit
// is cut after the last whole character or escape sequence. Returns the bytes written without
// the NUL. A size of 0 writes nothing.
int32_t FormatStringArgs(char* buffer, size_t size, const char* format, const FormatArg* args, size_t count);

template <typename... Args>
int32_t FormatString(char* buffer, size_t size, const char* format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatStringArgs(buffer, size, format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatStringArgs(buffer, size, format, list, sizeof...(Args));
    }
}

// The same for a buffer whose size the compiler knows.
template <size_t N, typename... Args>
int32_t FormatString(char (&buffer)[N], const char* format, const Args&... args) {
    return FormatString(static_cast<char*>(buffer), N, format, args...);
}

// Rewrites the half-width digits of a finished Shift-JIS text in full-width digits, in place (size
// bytes, NUL included), as a Japanese line of talk writes its numbers: "通算100勝" becomes
// "通算１００勝", a point or comma between digits comes along. Digits that touch a Latin letter
// ("G1", "2kg") stay as they are, and so do escapes. Cut as FormatString cuts when the longer
// text does not fit; returns its bytes without the NUL.
int32_t WidenDigits(char* text, size_t size);

// ---- Money ---------------------------------------------------------------------------------------
// The one writer of an amount of money a player reads. Amounts are in units of 10,000 yen and read
// as the game writes money everywhere: 億 and 万, a whole number of 億 without its 万 ("13億",
// "1億4500万", "500万", "0万"), a minus sign before a loss ("-2億220万").
struct MoneyStyle {
    int32_t width = 0;        // at least this many bytes, filled with spaces on the left
    bool fullWidth = false;   // full-width digits and minus sign ("１億２９００万")
    bool yen = false;         // "円" after the amount ("1億4500万円")
    bool manOnly = false;     // the whole amount in 万, without 億 ("11218万"), as a race card prints
                              // a horse's earnings: at most 8 places for any amount below 100億
};
// Writes the amount into buffer (size bytes, NUL included; cut on a whole character as
// FormatString cuts) and returns the bytes written. Amounts beyond the 32-bit range are held at
// its ends.
int32_t FormatMoney(char* buffer, size_t size, int64_t amount, MoneyStyle style = {});

template <size_t N>
int32_t FormatMoney(char (&buffer)[N], int64_t amount, MoneyStyle style = {}) {
    return FormatMoney(static_cast<char*>(buffer), N, amount, style);
}

// An amount written as FormatMoney writes it, kept for a format's argument:
// PrintAt(x, y, "評価額 %s", MoneyText(value, {.width = 8}).text).
struct MoneyText {
    explicit MoneyText(int64_t amount, MoneyStyle style = {}) { FormatMoney(text, amount, style); }
    char text[48];
};

// The engine shared with FormatAsciiCore (framework/ascii_format.h); `ascii` limits it to the
// plain conversions.
int32_t FormatEngine(FormatSink& sink, const char* format, const FormatArg* args, size_t count, bool ascii);

// A sink into a fixed buffer that keeps whole characters (and, unless plain, whole text escapes).
class BoundedTextSink : public FormatSink {
public:
    BoundedTextSink(char* buffer, size_t size, bool plain);
    void Put(uint8_t byte) override;
    // Cuts back to the last whole unit when anything was lost, writes the NUL, returns the length.
    int32_t Finish();

private:
    char* buffer_;
    size_t capacity_;     // bytes before the NUL
    size_t length_ = 0;   // bytes stored
    size_t whole_ = 0;    // stored bytes that end on a unit boundary
    bool hasBuffer_;      // room for at least the NUL
    bool overflow_ = false;
    bool plain_;
    int unitState_ = 0;   // 0 between units, else inside one (see Put)
};

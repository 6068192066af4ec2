// The formatter's engine: flags, width and precision, the integer, text, full-width and amount
// conversions, and the bounded buffer sink every caller formats through.
#include "framework/text_format.h"

#include <cstring>
#include <string>

#include "framework/strings.h"

namespace {

// Flag bits as the engine keeps them.
constexpr uint32_t kLeft = 0x01;     // "-"
constexpr uint32_t kPlus = 0x02;     // "+"
constexpr uint32_t kZero = 0x04;     // "0"
constexpr uint32_t kSpace = 0x08;    // " "
// Only the octal and hexadecimal conversions look at this flag; decimal, text and full-width
// output ignore it.
constexpr uint32_t kAlt = 0x10;      // "#"
constexpr uint32_t kCentre = 0x80;   // "="

// Shift-JIS of the full-width characters the conversions write.
constexpr uint8_t kFullDigitLead = 0x82;
// The ten digits follow one another, so digit d is lead 0x82 with trail 0x4F + d: "7" is 0x8256.
constexpr uint8_t kFullDigitZeroTrail = 0x4F;   // "０" is 0x824F
constexpr uint16_t kFullPlus = 0x817B;          // "＋"
constexpr uint16_t kFullMinus = 0x817C;         // "－"
constexpr uint16_t kOku = 0x89AD;               // "億"
constexpr uint16_t kMan = 0x969C;               // "万"

// One object serves one format call, because the argument position and the byte count carry on and
// are not reset by Run. Arguments are taken strictly in the order the format meets them: a "*"
// width, a "*" precision, then the value.
class Engine {
public:
    // A null list counts as empty whatever count says, so Next never indexes it.
    Engine(FormatSink& sink, const FormatArg* args, size_t count, bool ascii)
        : sink_(sink), args_(args), count_(args ? count : 0), ascii_(ascii) {}

    int32_t Run(const char* format);

private:
    // Counts bytes offered to the sink, not bytes kept. A bounded sink may drop some, so Run's
    // result can exceed the length that sink reports.
    void Put(uint8_t b) {
        sink_.Put(b);
        ++produced_;
    }
    // A count of zero or less writes nothing; FormatAmount relies on this when the text is longer
    // than its width.
    void PutRepeated(uint8_t b, int32_t n) {
        for (int32_t i = 0; i < n; ++i) Put(b);
    }
    // The lead byte goes first, the order in which BoundedTextSink recognises a two-byte
    // character.
    void PutCode(uint16_t code) {
        Put(static_cast<uint8_t>(code >> 8));
        Put(static_cast<uint8_t>(code & 0xFF));
    }
    // The next argument; past the end of the list an empty one (0, "").
    FormatArg Next() { return next_ < count_ ? args_[next_++] : FormatArg(); }

    void FormatInteger(uint32_t flags, int32_t width, int32_t precision, char conversion);
    void FormatText(uint32_t flags, int32_t width, int32_t precision, bool halveWidth);
    void FormatFullWidth(uint32_t flags, int32_t width, int32_t precision);
    void FormatAmount(int32_t width, bool fullWidth);

    FormatSink& sink_;
    // Borrowed like the sink, so both must outlive the engine.
    const FormatArg* args_;
    size_t count_;
    size_t next_ = 0;
    // Turns off h, w, y, k and K as conversions and makes "h" a length letter to be skipped.
    bool ascii_;
    int32_t produced_ = 0;
};

// Digits of value in base, most significant first; returns their count (at least 1).
int WriteDigits(uint32_t value, uint32_t base, bool upper, char* out) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Ample for 32 bits: the smallest base used is 8, which needs at most 11 digits. No NUL is
    // written to out, so callers must use the returned count.
    char reversed[33];
    int n = 0;
    // The test comes after the first digit so that 0 still gives "0".
    do {
        reversed[n++] = digits[value % base];
        value /= base;
    } while (value != 0);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

// The sink cannot go back, so sign, digits, zeros and padding are all measured before the first
// byte goes out. "%6.4d" with 42 has 2 digits, 2 zeros and 2 spaces of padding: "  0042".
void Engine::FormatInteger(uint32_t flags, int32_t width, int32_t precision, char conversion) {
    int32_t value = Next().AsInt();
    uint32_t magnitude = static_cast<uint32_t>(value);
    uint32_t base = 10;
    // "u" prints the same 32 bits without a sign, so -1 comes out as 4294967295.
    bool isSigned = conversion == 'd' || conversion == 'i';
    if (conversion == 'o') base = 8;
    if (conversion == 'x' || conversion == 'X') base = 16;

    // The sign character, lowest priority first: "+", " ", the "0" of the "#" prefix, "-".
    char sign = 0;
    bool hexPrefix = false;
    if (base == 10) {
        if (flags & kPlus) sign = '+';
        if (flags & kSpace) sign = ' ';
        if (isSigned && value < 0) {
            sign = '-';
            // Negating as unsigned also works for the lowest value: -2147483648 becomes
            // 2147483648, which has no signed 32-bit form.
            magnitude = 0u - magnitude;
        }
    } else if (flags & kAlt) {
        // The prefix does not depend on the value, so "%#x" writes "0x0" for 0, where C's printf
        // leaves the prefix out.
        sign = '0';
        hexPrefix = base == 16;
    }

    char digits[33];
    int32_t len = WriteDigits(magnitude, base, conversion == 'X', digits);
    int32_t zeros = precision > len ? precision - len : 0;
    // Everything except the padding: digits with their leading zeros, the sign and the x of a hex
    // prefix.
    int32_t n = Max(precision, len) + (sign ? 1 : 0) + (hexPrefix ? 1 : 0);
    int32_t pad = width - n;
    if (pad < 0) pad = 0;

    auto putSign = [&] {
        if (sign) Put(static_cast<uint8_t>(sign));
        // The conversion letter doubles as the prefix letter, so "0X" goes with upper-case digits.
        if (hexPrefix) Put(static_cast<uint8_t>(conversion));
    };
    auto putNumber = [&] {
        PutRepeated('0', zeros);
        for (int32_t i = 0; i < len; ++i) Put(static_cast<uint8_t>(digits[i]));
    };
    if (flags & kLeft) {
        putSign();
        putNumber();
        PutRepeated(' ', pad);
    } else if (flags & kZero) {
        putSign();
        // Zeros go between sign and digits: "%06d" with -42 gives "-00042".
        PutRepeated('0', pad);
        putNumber();
    } else if (flags & kCentre) {
        // An odd space goes to the right: a padding of 5 splits into 2 and 3.
        PutRepeated(' ', pad / 2);
        putSign();
        putNumber();
        PutRepeated(' ', pad - pad / 2);
    } else {
        PutRepeated(' ', pad);
        putSign();
        putNumber();
    }
}

void Engine::FormatText(uint32_t flags, int32_t width, int32_t precision, bool halveWidth) {
    const char* text = Next().AsText();
    int32_t len = static_cast<int32_t>(StrLen(text));
    // A precision of 0 means no limit. The walk starts at the first byte because a trail byte
    // cannot be told from a single one on its own: with precision 3, two double-byte characters
    // are cut to 2 bytes. It stays inside the text since precision is below len.
    if (precision > 0 && len > precision) {
        // The precision keeps whole characters: one that would straddle it is left out.
        int32_t whole = 0;
        while (true) {
            const int32_t step = IsSjisLeadByte(static_cast<uint8_t>(text[whole])) ? 2 : 1;
            if (whole + step > precision) break;
            whole += step;
        }
        len = whole;
    }
    // Narrow text is counted at half its bytes: 10 bytes in a width of 8 leave 3 spaces.
    int32_t pad = width - (halveWidth ? len / 2 : len);
    if (pad < 0) pad = 0;
    // Run drops the zero flag for left and centred output, so zeros only ever fill on the left of
    // right-aligned text.
    uint8_t fill = (flags & kZero) ? '0' : ' ';

    auto putText = [&] {
        // Switched on around the text alone, so the padding keeps its normal width.
        if (halveWidth) sink_.SetNarrow(1);
        for (int32_t i = 0; i < len; ++i) Put(static_cast<uint8_t>(text[i]));
        if (halveWidth) sink_.SetNarrow(0);
    };
    if (flags & kLeft) {
        putText();
        PutRepeated(' ', pad);
    } else if (flags & kCentre) {
        PutRepeated(fill, pad / 2);
        putText();
        PutRepeated(' ', pad - pad / 2);
    } else {
        PutRepeated(fill, pad);
        putText();
    }
}

// Width and precision count full-width characters, not bytes: "%4w" with 25 writes two double
// spaces and two digits, 8 bytes in all.
void Engine::FormatFullWidth(uint32_t flags, int32_t width, int32_t precision) {
    uint32_t value = static_cast<uint32_t>(Next().AsInt());
    char digits[33];
    int32_t len = WriteDigits(value, 10, false, digits);
    int32_t zeros = precision > len ? precision - len : 0;
    // The value is unsigned here, so the full-width minus never comes up.
    int sign = 0;   // 1 full-width plus, 2 two spaces
    if (flags & kPlus) sign = 1;
    // Cannot override the plus, because Run has already cleared the space flag when both were
    // given.
    if (flags & kSpace) sign = 2;
    int32_t n = Max(precision, len) + (sign ? 1 : 0);
    int32_t pad = width - n;
    if (pad < 0) pad = 0;

    auto putFull = [&](char digit) { PutCode(static_cast<uint16_t>(kFullDigitLead << 8 | (kFullDigitZeroTrail + (digit - '0')))); };
    auto putSign = [&] {
        if (sign == 1) PutCode(kFullPlus);
        if (sign == 2) PutRepeated(' ', 2);
    };
    // A unit is two bytes either way, one full-width zero or two spaces, which keeps columns
    // aligned.
    auto putFill = [&](int32_t units, bool zero) {
        for (int32_t i = 0; i < units; ++i) {
            if (zero) putFull('0');
            else PutRepeated(' ', 2);
        }
    };
    auto putNumber = [&] {
        for (int32_t i = 0; i < zeros; ++i) putFull('0');
        for (int32_t i = 0; i < len; ++i) putFull(digits[i]);
    };
    if (flags & kLeft) {
        putSign();
        putNumber();
        putFill(pad, false);
    } else if (flags & kZero) {
        putSign();
        putFill(pad, true);
        putNumber();
    } else if (flags & kCentre) {
        putFill(pad / 2, false);
        putSign();
        putNumber();
        putFill(pad - pad / 2, false);
    } else {
        putFill(pad, false);
        putSign();
        putNumber();
    }
}

// Splits an amount counted in man: 12345 gives 1 and 2345, written with their unit characters.
// Flags and precision do not reach this conversion.
void Engine::FormatAmount(int32_t width, bool fullWidth) {
    int32_t value = Next().AsInt();
    uint32_t magnitude = static_cast<uint32_t>(value);
    // The sign goes out before the padding and is not counted in the width. FormatMoney writes its
    // own sign and passes a magnitude, so its amounts skip this branch.
    if (value < 0) {
        if (fullWidth) {
            PutCode(kFullMinus);
        } else {
            Put(' ');
            Put('-');
        }
        magnitude = 0u - magnitude;
    }
    // Oku part and man part, each with its unit; a whole number of oku has no man part.
    char high[33], low[33];
    int32_t highLen = 0, lowLen = 0;
    bool hasHigh = magnitude >= kManPerOku;
    bool hasLow = true;
    if (hasHigh) {
        highLen = WriteDigits(magnitude / kManPerOku, 10, false, high);
        uint32_t rest = magnitude % kManPerOku;
        // 20000 is written as 2 oku alone, while an amount of 0 takes the other branch and still
        // shows its 0 with the man unit.
        hasLow = rest != 0;
        if (hasLow) lowLen = WriteDigits(rest, 10, false, low);
    } else {
        lowLen = WriteDigits(magnitude, 10, false, low);
    }
    int32_t digitBytes = fullWidth ? 2 : 1;
    // The unit characters take two bytes in both styles; only the digits change size. 12345 in
    // half-width digits is 1 + 2 + 4 + 2 = 9 bytes.
    int32_t length = (hasHigh ? highLen * digitBytes + 2 : 0) + (hasLow ? lowLen * digitBytes + 2 : 0);
    PutRepeated(' ', width - length);

    auto putDigits = [&](const char* digits, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            if (fullWidth) PutCode(static_cast<uint16_t>(kFullDigitLead << 8 | (kFullDigitZeroTrail + (digits[i] - '0'))));
            else Put(static_cast<uint8_t>(digits[i]));
        }
    };
    if (hasHigh) {
        putDigits(high, highLen);
        PutCode(kOku);
    }
    if (hasLow) {
        putDigits(low, lowLen);
        PutCode(kMan);
    }
}

// Reads each conversion as flags, width, "." and precision, one optional length letter, then the
// conversion letter.
int32_t Engine::Run(const char* format) {
    if (format == nullptr) return 0;
    const char* p = format;
    while (*p) {
        char c = *p++;
        // Testing single bytes for "%" works in Shift-JIS, whose trail bytes start at 0x40, above
        // "%".
        if (c != '%') {
            Put(static_cast<uint8_t>(c));
            continue;
        }
        if (*p == '%') {
            ++p;
            Put('%');
            continue;
        }
        uint32_t flags = 0;
        // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" is the zero
        // flag and a width of 8.
        for (;; ++p) {
            if (*p == ' ') flags |= kSpace;
            else if (*p == '#') flags |= kAlt;
            else if (*p == '+') flags |= kPlus;
            else if (*p == '-') flags |= kLeft;
            else if (*p == '0') flags |= kZero;
            else if (*p == '=') flags |= kCentre;
            else break;
        }
        // Left and centre beat zero, and plus beats space; the conversions count on these pairs
        // being settled.
        if (flags & (kLeft | kCentre)) flags &= ~kZero;
        if (flags & kPlus) flags &= ~kSpace;

        // Widths stay within what a line of text can use, whatever a message file asks for.
        constexpr int32_t kLimit = 4096;
        auto readNumber = [&]() -> int32_t {
            if (*p == '*') {
                ++p;
                int32_t v = Next().AsInt();
                // Only the upper end is held. A negative value does not switch to left alignment
                // as it does in C's printf.
                return v > kLimit ? kLimit : v;
            }
            int32_t v = 0;
            while (*p >= '0' && *p <= '9') {
                // Growth stops once the limit is reached, so v is at most 40959 and cannot
                // overflow, while the remaining digits are still skipped.
                if (v < kLimit) v = v * 10 + (*p - '0');
                ++p;
            }
            return v > kLimit ? kLimit : v;
        };
        int32_t width = readNumber();
        // No precision and a precision of 0 are the same to the conversions.
        int32_t precision = 0;
        if (*p == '.') {
            ++p;
            precision = readNumber();
        }
        // Skipped without effect, since integers are all 32 bits wide. Outside ascii mode "h" must
        // stay, being a conversion itself.
        if (*p == 'l' || *p == 'F' || *p == 'N' || (ascii_ && *p == 'h')) ++p;

        char conversion = *p;
        if (conversion == 0) break;   // a "%" at the very end produces nothing
        ++p;
        switch (conversion) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            FormatInteger(flags, width, precision, conversion);
            break;
        case 'c':
            // Writes one byte and ignores flags, width and precision; a double-byte character
            // needs two of these.
            Put(static_cast<uint8_t>(Next().AsInt() & 0xFF));
            break;
        case 's':
            FormatText(flags, width, precision, false);
            break;
        case 'h':
            if (!ascii_) FormatText(flags, width, precision, true);
            break;
        case 'w':
            // In ascii mode no argument is taken either, so the next conversion gets it.
            if (!ascii_) FormatFullWidth(flags, width, precision);
            break;
        case 'y':
            if (ascii_) break;
            {
                // Values 0-9 come out as one full-width digit, larger ones in ordinary digits.
                FormatArg peek = next_ < count_ ? args_[next_] : FormatArg();
                // Only looked at so far, because the chosen formatter takes the argument itself.
                // The unsigned comparison sends negative values to the ordinary digits.
                if (static_cast<uint32_t>(peek.AsInt()) < 10) FormatFullWidth(flags, width, precision);
                else FormatInteger(flags, width, precision, 'u');
            }
            break;
        case 'k': case 'K':
            if (!ascii_) FormatAmount(width, conversion == 'K');
            break;
        default:
            break;   // unknown: nothing, and no argument taken
        }
    }
    return produced_;
}

}  // namespace

int32_t FormatEngine(FormatSink& sink, const char* format, const FormatArg* args, size_t count, bool ascii) {
    Engine engine(sink, args, count, ascii);
    return engine.Run(format);
}

int32_t FormatCore(FormatSink& sink, const char* format, const FormatArg* args, size_t count) {
    return FormatEngine(sink, format, args, count, false);
}

// One byte is held back for the NUL. With no buffer the capacity is 0, so the first Put marks an
// overflow before anything is stored.
BoundedTextSink::BoundedTextSink(char* buffer, size_t size, bool plain)
    : buffer_(buffer), capacity_(size > 0 ? size - 1 : 0), hasBuffer_(buffer != nullptr && size > 0), plain_(plain) {
    if (!hasBuffer_) capacity_ = 0;
}

void BoundedTextSink::Put(uint8_t byte) {
    // Once a byte is lost all later ones are refused, or a short character could land after a gap.
    if (overflow_) return;
    if (length_ >= capacity_) {
        overflow_ = true;
        return;
    }
    buffer_[length_++] = static_cast<char>(byte);
    // Units: a single byte, a lead and trail byte, or (unless plain) an escape, its letter and
    // for most letters one more byte. Unknown letters keep the escape open, as the panel does.
    switch (unitState_) {
    case 0:
        if (!plain_ && byte == 27) unitState_ = 1;
        else if (IsSjisLeadByte(byte)) unitState_ = 3;
        break;
    case 1:
        // These letters take an argument byte, so the unit is three bytes long. WidenDigits keeps
        // the same letter list, and the two must agree.
        if (byte == 'C' || byte == 'B' || byte == 'M' || byte == 'N' || byte == 'H' || byte == 'S') unitState_ = 2;
        else if (byte == 'V' || byte == 'W') unitState_ = 0;
        break;
    default:
        unitState_ = 0;
        break;
    }
    // Marks where a cut may fall. With room for 5 bytes and three double-byte characters, the mark
    // stays at 4 when the sixth byte overflows, and Finish cuts there.
    if (unitState_ == 0) whole_ = length_;
}

// The NUL always fits, as length_ never passes capacity_, which is size - 1. Without an overflow
// nothing is cut, even if the text ends inside a unit.
int32_t BoundedTextSink::Finish() {
    if (overflow_) length_ = whole_;
    if (hasBuffer_) buffer_[length_] = 0;
    return static_cast<int32_t>(length_);
}

int32_t FormatStringArgs(char* buffer, size_t size, const char* format, const FormatArg* args, size_t count) {
    BoundedTextSink sink(buffer, size, false);
    FormatCore(sink, format, args, count);
    return sink.Finish();
}

int32_t WidenDigits(char* text, size_t size) {
    if (text == nullptr || size == 0) return 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto latin = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Works from a copy because the output grows and overwrites the same buffer. The length bound
    // also covers a text without a NUL.
    const std::string in(text, strnlen(text, size - 1));
    const size_t n = in.size();
    BoundedTextSink sink(text, size, false);
    bool afterLatin = false;
    for (size_t i = 0; i < n;) {
        const uint8_t b = static_cast<uint8_t>(in[i]);
        if (b == 27) {
            // An escape, its letter and, for the letters that take one, its argument.
            size_t length = 2;
            // strchr would also match a NUL, but the copy ends before the first one.
            if (i + 1 < n && std::strchr("CBMNHS", in[i + 1]) != nullptr) length = 3;
            for (size_t k = 0; k < length && i < n; ++k) sink.Put(static_cast<uint8_t>(in[i++]));
            afterLatin = false;
            continue;
        }
        // The pair is copied whole because a trail byte can have the value of a Latin letter and
        // would mislead the tests below. A lead byte at the very end is copied as a single byte.
        if (IsSjisLeadByte(b) && i + 1 < n) {
            sink.Put(b);
            sink.Put(static_cast<uint8_t>(in[i + 1]));
            i += 2;
            afterLatin = false;
            continue;
        }
        if (!digit(in[i])) {
            sink.Put(b);
            afterLatin = latin(in[i]);
            ++i;
            continue;
        }
        // A number: its digits with the points and commas that stand between two of them.
        size_t end = i + 1;
        // A point or comma joins only when a digit follows: "1,234." takes "1,234" and leaves the
        // last point as it is.
        while (end < n && (digit(in[end]) || ((in[end] == '.' || in[end] == ',') && end + 1 < n && digit(in[end + 1]))))
            ++end;
        // Decided once for the whole number, so "1.5kg" keeps all of its digits and its point.
        const bool keep = afterLatin || (end < n && latin(in[end]));
        for (size_t k = i; k < end; ++k) {
            const char c = in[k];
            if (keep) sink.Put(static_cast<uint8_t>(c));
            else if (c == '.') { sink.Put(0x81); sink.Put(0x44); }   // "．"
            else if (c == ',') { sink.Put(0x81); sink.Put(0x43); }   // "，"
            else { sink.Put(kFullDigitLead); sink.Put(static_cast<uint8_t>(kFullDigitZeroTrail + (c - '0'))); }
        }
        afterLatin = false;
        i = end;
    }
    return sink.Finish();
}

int32_t FormatMoney(char* buffer, size_t size, int64_t amount, MoneyStyle style) {
    constexpr int64_t kMost = 0x7FFFFFFF;
    // The range is tested before negating, so the lowest 64-bit value is never negated, and the
    // result fits the 32-bit argument.
    const int64_t magnitude = amount < 0 ? (amount < -kMost ? kMost : -amount) : (amount > kMost ? kMost : amount);
    const char* sign = amount >= 0 ? "" : style.fullWidth ? "－" : "-";
    // The amount alone first, so that the width pads sign, amount and unit together.
    char text[48];
    // All four formats take the same three arguments, with an empty text where there is no sign or
    // yen. The longest result is 28 bytes: sign 2, ten digits 20, two units 4 and yen 2, well
    // within text.
    const char* format = style.manOnly ? (style.fullWidth ? "%s%w万%s" : "%s%d万%s")
                                       : (style.fullWidth ? "%s%K%s" : "%s%k%s");
    FormatString(text, format, sign, static_cast<int32_t>(magnitude), style.yen ? "円" : "");
    // The "*" takes the width first, then the text. Padding counts bytes, so a full-width digit
    // uses two places.
    return FormatString(buffer, size, "%*s", style.width, text);
}

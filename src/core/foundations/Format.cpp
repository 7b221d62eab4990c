/*
 * Turns printf-style formats and plain numbers into text, mostly without the C library's general
 * formatter. StrFormat first lets FormatFast parse the format and append to a TextBuilder; when
 * that meets something it does not handle, the partial text is dropped and vsnprintf makes the
 * whole text again. Fixed decimals go through FixedExactly, which scales the double to an integer
 * and rounds it, with to_chars or snprintf taking the values it declines. The quick paths write a
 * dot, so the locale's decimal point is checked before a floating-point value takes them.
 */
#include "foundations/Format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <string_view>
#include <type_traits>

namespace {

// One parsed conversion's flags and sizes. A precision of -1 means none was given, which differs
// from 0: "%.0f" prints no decimals while "%f" prints six.
struct FormatField {
    bool left = false, plus = false, space = false, zero = false;
    int width = 0;
    int precision = -1;
};

// Widths past this are left to the C library, which knows its own limits.
constexpr int kMaxWidth = 4096;
// Bounds the stack buffers: the largest double has 309 whole digits, and with a sign, a point and
// 64 decimals it still fits the 400 characters in EmitFloat.
constexpr int kMaxPrecision = 64;

// Sign and body come separately so that zeros can go between them: width 5 with "-" and "42" gives
// "-0042", while spaces go before the sign. Left alignment is tested first and so overrides the
// zero flag, as in printf.
void Emit(TextBuilder& out, const FormatField& s, std::string_view sign, std::string_view body, bool zeroPad) {
    int pad = s.width - static_cast<int>(sign.size() + body.size());
    if (s.left) {
        out.Append(sign);
        out.Append(body);
        out.Fill(' ', pad);
    } else if (s.zero && zeroPad) {
        out.Append(sign);
        out.Fill('0', pad);
        out.Append(body);
    } else {
        out.Fill(' ', pad);
        out.Append(sign);
        out.Append(body);
    }
}

void EmitInteger(TextBuilder& out, const FormatField& s, unsigned long long magnitude, bool negative,
                 bool isSigned, int base, bool upper) {
    char digits[80];
    char* end = digits;
    // With precision 0 the value 0 has no digits at all, as C requires; a width or sign is still
    // written.
    if (!(s.precision == 0 && magnitude == 0))
        end = std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr;
    if (upper)
        for (char* c = digits; c < end; ++c)
            if (*c >= 'a' && *c <= 'f')
                *c = static_cast<char>(*c - 'a' + 'A');
    auto count = static_cast<int>(end - digits);
    // The plain case, such as "%d", needs no padding and skips the general path.
    if (s.width == 0 && s.precision < 0) {
        if (negative)
            out.Append('-');
        else if (isSigned && (s.plus || s.space))
            out.Append(s.plus ? '+' : ' ');
        out.Append(digits, static_cast<std::size_t>(count));
        return;
    }
    std::string_view sign = negative                 ? "-"
                            : isSigned && s.plus     ? "+"
                            : isSigned && s.space    ? " "
                                                     : "";
    // A precision sets the least number of digits: 42 with "%.5d" has count 2, gets 3 zeros and
    // becomes "00042". The precision is at most kMaxPrecision here, so body is large enough.
    if (s.precision > count) {
        // Leading zeros up to the precision count as part of the digits.
        char body[kMaxPrecision + 80];
        int zeros = s.precision - count;
        std::memset(body, '0', static_cast<std::size_t>(zeros));
        std::memcpy(body + zeros, digits, static_cast<std::size_t>(count));
        Emit(out, s, sign, std::string_view(body, static_cast<std::size_t>(zeros + count)), false);
        return;
    }
    // A given precision switches zero padding off, so "%05.1d" pads with spaces.
    Emit(out, s, sign, std::string_view(digits, static_cast<std::size_t>(count)),
         s.precision < 0);
}

// Indexed by the number of decimals, 0 to 9.
constexpr unsigned long long kPowersOfTen[] = {1,         10,         100,        1000,
                                              10000,     100000,     1000000,    10000000,
                                              100000000, 1000000000};

// "00" to "99", for writing decimals two at a time.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The scaled value q as digits with P decimals; the divisors constant, as they are per call.
template <int P>
char* WriteFixed(char* out, unsigned long long q) {
    // For P = 3 and q = 12345 the whole part is 12 and the rest 345. The loop writes from the
    // right: "45" goes into the last two places, then the odd digit "3" into the first, giving
    // "12.345". Leading zeros of the decimals come out by themselves, since every place is
    // written.
    constexpr unsigned long long unit = kPowersOfTen[P];
    const unsigned long long whole = q / unit;
    if (whole < 10)
        *out++ = static_cast<char>('0' + whole);
    else
        out = std::to_chars(out, out + 24, whole).ptr;
    if constexpr (P > 0) {
        *out++ = '.';
        auto digits = static_cast<std::uint32_t>(q % unit);
        int i = P;
        for (; i >= 2; i -= 2) {
            std::memcpy(out + i - 2, &kDigitPairs[2 * (digits % 100)], 2);
            digits /= 100;
        }
        if (i == 1)
            out[0] = static_cast<char>('0' + digits % 10);
        out += P;
    }
    return out;
}

// Turns the run-time precision into the matching template instance, so the entries must stay in
// order of P.
constexpr char* (*kFixedWriters[])(char*, unsigned long long) = {
    WriteFixed<0>, WriteFixed<1>, WriteFixed<2>, WriteFixed<3>, WriteFixed<4>,
    WriteFixed<5>, WriteFixed<6>, WriteFixed<7>, WriteFixed<8>, WriteFixed<9>};

// %f of the common case without a general algorithm: the double is m * 2^e exactly, so
// m * 10^precision / 2^-e rounded to the nearest, ties to even (as printf rounds), is the
// exact result. Returns the end, or nullptr when the value is too large or too fine for it.
char* FixedExactly(char* text, double value, int precision) {
    // |value| = mantissa / 2^shift.
    auto bits = std::bit_cast<std::uint64_t>(value);
    auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // A zero exponent field means zero or a subnormal, which has no implied top bit and the fixed
    // scale 2^-1074. Other values get the implied bit added: 1.0 has the field 1023, so the
    // mantissa is 2^52 and the shift 52.
    int shift = 1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        shift = 1075 - biased;
    }
    // The precision limit protects both table lookups below. A negative shift means a value of
    // 2^53 or more, and a shift above 100 one too fine for the arithmetic here. Zero has a shift
    // of 1074 and is let through.
    if (precision > 9 || shift < 0 || (shift > 100 && mantissa != 0))
        return nullptr;
    if (mantissa != 0) {
        // Trailing zero bits change nothing: a float's value then takes the 64-bit path.
        int drop = std::min(std::countr_zero(mantissa), shift);
        mantissa >>= drop;
        shift -= drop;
    }
    unsigned long long q;
    // 2^34 * 10^9 is about 1.7e19 and 2^64 about 1.8e19, so the product fits. For 0.125 with 2
    // decimals the mantissa is 1 and the shift 3: 100 >> 3 is 12 with rest 4, exactly half, and 12
    // is even, so the result is "0.12".
    if (mantissa < (std::uint64_t{1} << 34) && shift < 64) {
        // mantissa * 10^9 < 2^64.
        std::uint64_t scaled = mantissa * kPowersOfTen[precision];
        std::uint64_t whole = scaled >> shift;
        // Without a shift the value is whole and nothing is rounded; half would need a shift by
        // -1.
        if (shift > 0) {
            std::uint64_t rest = scaled - (whole << shift);
            std::uint64_t half = std::uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (whole & 1)))
                ++whole;
        }
        q = whole;
    } else {
        // The mantissa has at most 53 bits and 10^9 has 30, so 128 bits hold the product.
        unsigned __int128 scaled =
            static_cast<unsigned __int128>(mantissa) * kPowersOfTen[precision];
        // Zero comes here with its shift of 1074, which is more than the type's width and must not
        // be applied.
        unsigned __int128 whole = mantissa == 0 ? 0 : scaled >> shift;
        if (mantissa != 0 && shift > 0) {
            unsigned __int128 rest = scaled - (whole << shift);
            unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            if (rest > half || (rest == half && (whole & 1)))
                ++whole;
        }
        // The digit writers take 64 bits. 3e10 with 9 decimals scales to 3e19, beyond 2^64, and is
        // declined.
        if (whole >> 64)
            return nullptr;
        q = static_cast<unsigned long long>(whole);
    }
    char* out = text;
    // The sign bit is tested rather than value < 0, so that -0.0 keeps its minus as in printf.
    // Nothing is written to text before this point, so a declined value leaves it untouched.
    if (std::signbit(value))
        *out++ = '-';
    return kFixedWriters[precision](out, q);
}

// Floating-point conversions exactly as printf makes them in the "C" locale: to_chars with a
// precision is correctly rounded, as glibc is. False leaves the value to printf.
bool EmitFloat(TextBuilder& out, const FormatField& s, double value, char conversion) {
    if (!std::isfinite(value))
        return false;
    int precision = s.precision < 0 ? 6 : s.precision;
    char text[400];
    char* end = nullptr;
    if (conversion == 'f' || conversion == 'F')
        end = FixedExactly(text, value, precision);
    if (!end) {
        std::chars_format format = std::chars_format::fixed;
        switch (conversion) {
        case 'e':
        case 'E':
            format = std::chars_format::scientific;
            break;
        case 'g':
        case 'G':
            format = std::chars_format::general;
            // For %g a precision of 0 counts as 1, as C defines it.
            precision = precision == 0 ? 1 : precision;
            break;
        default:
            break;
        }
        auto result = std::to_chars(text, text + sizeof text, value, format, precision);
        if (result.ec != std::errc())
            return false;
        end = result.ptr;
    }
    if (conversion == 'E' || conversion == 'G')
        for (char* c = text; c < end; ++c)
            if (*c == 'e')
                *c = 'E';
    std::string_view body(text, static_cast<std::size_t>(end - text));
    // The plus flag wins over the space flag, and a minus found in the text replaces either. It is
    // taken off the body so that zero padding lands after it.
    std::string_view sign = s.plus ? "+" : s.space ? " " : "";
    if (!body.empty() && body.front() == '-') {
        sign = "-";
        body.remove_prefix(1);
    }
    Emit(out, s, sign, body, true);
    return true;
}

bool DecimalPointIsDot() {
    // The locale's radix character, as localeconv gives it, without filling its whole table.
    const char* point = nl_langinfo(RADIXCHAR);
    return point && point[0] == '.' && point[1] == '\0';
}

// Stops once the number passes kMaxWidth, so a long run of digits cannot overflow: "99999" stops
// at 9999, which the caller rejects. Without digits the result is 0, which makes "%.f" the same as
// "%.0f".
int ReadNumber(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9' && n <= kMaxWidth)
        n = n * 10 + (*p++ - '0');
    return n;
}

// The conversions the texts use, made without printf's general machinery. False as soon as
// the format asks for anything else; the caller then formats the whole text with printf.
bool FormatFast(TextBuilder& out, const char* format, va_list args) {
    bool checkedLocale = false;
    const char* p = format;
    for (;;) {
        const char* run = p;
        while (*p && *p != '%')
            ++p;
        out.Append(run, static_cast<std::size_t>(p - run));
        if (!*p)
            break;
        ++p;
        if (*p == '%') {
            out.Append('%');
            ++p;
            continue;
        }
        FormatField s;
        for (;; ++p) {
            if (*p == '-')
                s.left = true;
            else if (*p == '+')
                s.plus = true;
            else if (*p == ' ')
                s.space = true;
            else if (*p == '0')
                s.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            s.width = va_arg(args, int);
            // A negative width argument means left alignment: -8 pads on the right to 8 columns.
            if (s.width < 0) {
                s.left = true;
                s.width = s.width == -s.width ? kMaxWidth + 1 : -s.width;
            }
        } else {
            s.width = ReadNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                s.precision = va_arg(args, int);
                // A negative precision argument counts as none given, as in printf.
                if (s.precision < 0)
                    s.precision = -1;
            } else {
                s.precision = ReadNumber(p);
            }
        }
        // This must come before the conversion, as the buffers further down rely on the precision
        // limit.
        if (s.width > kMaxWidth || s.precision > kMaxPrecision)
            return false;
        int longs = 0;
        char size = 0;
        if (*p == 'h') {
            size = 'h';
            if (*++p == 'h') {
                size = 'H';
                ++p;
            }
        } else if (*p == 'l') {
            ++longs;
            if (*++p == 'l') {
                ++longs;
                ++p;
            }
        } else if (*p == 'z' || *p == 'j' || *p == 't') {
            size = *p++;
        }
        char conversion = *p++;
        switch (conversion) {
        case 'd':
        case 'i': {
            long long v;
            if (longs == 2)
                v = va_arg(args, long long);
            else if (longs == 1)
                v = va_arg(args, long);
            else if (size == 'z' || size == 't')
                v = va_arg(args, std::ptrdiff_t);
            else if (size == 'j')
                v = va_arg(args, long long);
            else
                v = va_arg(args, int);
            // Short types arrive promoted to int and are cut back here: 70000 with "%hd" prints
            // 4464.
            if (size == 'h')
                v = static_cast<short>(v);
            else if (size == 'H')
                v = static_cast<signed char>(v);
            // Negating in unsigned arithmetic also works for the smallest long long, whose
            // magnitude 2^63 has no signed form.
            unsigned long long magnitude =
                v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            EmitInteger(out, s, magnitude, v < 0, true, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long long v;
            if (longs == 2)
                v = va_arg(args, unsigned long long);
            else if (longs == 1)
                v = va_arg(args, unsigned long);
            else if (size == 'z' || size == 't')
                v = va_arg(args, std::size_t);
            else if (size == 'j')
                v = va_arg(args, unsigned long long);
            else
                v = va_arg(args, unsigned int);
            if (size == 'h')
                v = static_cast<unsigned short>(v);
            else if (size == 'H')
                v = static_cast<unsigned char>(v);
            EmitInteger(out, s, v, false, false,
                        conversion == 'u' ? 10 : conversion == 'o' ? 8 : 16, conversion == 'X');
            break;
        }
        case 'c': {
            if (longs || size || s.zero)
                return false;
            char c = static_cast<char>(va_arg(args, int));
            Emit(out, s, "", std::string_view(&c, 1), false);
            break;
        }
        case 's': {
            if (longs || size || s.zero)
                return false;
            const char* text = va_arg(args, const char*);
            if (!text)
                return false;
            // With a precision at most that many bytes are looked at, so the text needs no
            // terminator within them.
            std::size_t n = s.precision < 0
                                ? std::strlen(text)
                                : strnlen(text, static_cast<std::size_t>(s.precision));
            Emit(out, s, "", std::string_view(text, n), false);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            if (longs == 2 || size)
                return false;
            // Asked at most once per format, and only when a floating-point conversion turns up.
            // One "l" is accepted above because "%lf" means the same as "%f".
            if (!checkedLocale) {
                if (!DecimalPointIsDot())
                    return false;
                checkedLocale = true;
            }
            if (!EmitFloat(out, s, va_arg(args, double), conversion))
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace

void TextBuilder::Spill(const char* p, std::size_t n) {
    // The first overflow moves the buffered text into m_Long. The old m_Size is needed for that,
    // and only then is it set to the full buffer size, so that by this count m_Buffer has no space
    // left. Later calls just append.
    if (!m_Spilled) {
        m_Long.reserve(2 * (m_Size + n));
        m_Long.assign(m_Buffer, m_Size);
        m_Spilled = true;
        m_Size = sizeof m_Buffer;
    }
    m_Long.append(p, n);
}

void TextBuilder::Decimal(long long value) {
    // The longest value, the smallest long long, takes 20 characters, so 24 are enough. The digits
    // go straight into the builder when it has room, otherwise through a local array.
    if (char* at = Room(24)) {
        Advance(std::to_chars(at, at + 24, value).ptr);
        return;
    }
    char digits[24];
    Append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

void TextBuilder::Hex(unsigned long long value) {
    if (char* at = Room(24)) {
        Advance(std::to_chars(at, at + 24, value, 16).ptr);
        return;
    }
    char digits[24];
    Append(digits, static_cast<std::size_t>(
                       std::to_chars(digits, digits + sizeof digits, value, 16).ptr - digits));
}

std::string StrFormat(const char* format, ...) {
    va_list args;
    TextBuilder sink;
    va_start(args, format);
    bool done = FormatFast(sink, format, args);
    va_end(args);
    if (done)
        return sink.Take();
    // FormatFast has used up some of the arguments, so the list is started afresh.
    va_start(args, format);
    // Most texts fit the buffer and are formatted once; a longer one is formatted again.
    char buffer[256];
    va_list copy;
    // vsnprintf consumes the list it is given; the copy keeps args usable for a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer) {
        out.assign(buffer, static_cast<std::size_t>(n));
    } else if (n > 0) {
        // One more character is needed for the terminator: a text of 300 is formatted into 301 and
        // cut back to 300. A negative n, an error, leaves the result empty.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}

void AppendDecimal(std::string& out, long long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendHex(std::string& out, unsigned long long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value, 16).ptr);
}

namespace {

// To a string or a builder alike.
void Put(std::string& out, const char* p, std::size_t n) { out.append(p, n); }
void Put(TextBuilder& out, const char* p, std::size_t n) { out.Append(p, n); }

// The longest text FixedExactly makes: a sign, 20 digits, the point and 9 decimals.
constexpr std::size_t kFixedExactlyMax = 32;

template <typename Out>
void AppendFixedIn(Out& out, double value, int precision, bool dot) {
    // A negative precision must not reach FixedExactly, which uses it as a table index; snprintf
    // reads it as the default of 6.
    const bool exact = dot && std::isfinite(value) && precision >= 0;
    if constexpr (std::is_same_v<Out, TextBuilder>) {
        // Formats in place to save a copy. The builder's end moves only on success, so a declined
        // value leaves nothing behind.
        if (char* at = exact ? out.Room(kFixedExactlyMax) : nullptr) {
            if (char* end = FixedExactly(at, value, precision)) {
                out.Advance(end);
                return;
            }
        }
    }
    char text[400];
    char* end = nullptr;
    if (exact)
        end = FixedExactly(text, value, precision);
    if (end) {
        Put(out, text, static_cast<std::size_t>(end - text));
        return;
    }
    int n = std::snprintf(text, sizeof text, "%.*f", precision, value);
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof text) {
        Put(out, text, static_cast<std::size_t>(n));
        return;
    }
    // The text did not fit: the largest double with 100 decimals needs 410 characters. n is the
    // full length, so the second call has exact room.
    if (n > 0) {
        std::string longer(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(longer.data(), longer.size(), "%.*f", precision, value);
        Put(out, longer.data(), static_cast<std::size_t>(n));
    }
}

} // namespace

void AppendFixed(std::string& out, double value, int precision) {
    AppendFixedIn(out, value, precision, DecimalPointIsDot());
}

namespace {

template <typename Out>
void FixedList(Out& out, std::initializer_list<double> values, int precision) {
    // The locale is asked once for the text: asking is a tenth of the cost of a value.
    bool dot = DecimalPointIsDot();
    // Commas go only between values: 1 and 2.5 with one decimal give "1.0,2.5", and an empty list
    // adds nothing.
    bool first = true;
    for (double v : values) {
        if (!first)
            Put(out, ",", 1);
        first = false;
        AppendFixedIn(out, v, precision, dot);
    }
}

} // namespace

void AppendFixedList(std::string& out, std::initializer_list<double> values, int precision) {
    FixedList(out, values, precision);
}

void AppendFixedList(TextBuilder& out, std::initializer_list<double> values, int precision) {
    FixedList(out, values, precision);
}

std::string LabelledDecimal(std::string_view label, long long value) {
    std::string out;
    // 20 characters cover the longest long long with its sign, so the string grows at most once.
    out.reserve(label.size() + 20);
    out.append(label);
    AppendDecimal(out, value);
    return out;
}

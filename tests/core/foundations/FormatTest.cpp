/*
 * Compares StrFormat, the Append functions and TextBuilder with the C library, which formats the
 * same values and so supplies the expected texts. ExpectAsPrintf does this for StrFormat, while
 * Printf gives the expected text for the functions without a format string. Lists of formats are
 * crossed with lists of values chosen for limits, rounding ties and signs, joined by random
 * numbers from fixed seeds. The last test changes the numeric locale of the whole process and puts
 * it back.
 */
#include "foundations/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-truncation"

namespace {

// StrFormat makes its common conversions itself; every text must be the C library's, byte for
// byte, since tree listings and messages are compared whole.
template <typename... A>
void ExpectAsPrintf(const char* format, A... args) {
    // A first call without a buffer returns the length needed.
    int n = std::snprintf(nullptr, 0, format, args...);
    ASSERT_GE(n, 0) << format;
    // One character more for the terminating zero that snprintf writes; the resize below removes
    // it again, so the comparison covers the text alone.
    std::string expected(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(expected.data(), expected.size(), format, args...);
    expected.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(StrFormat(format, args...), expected) << "format \"" << format << "\"";
}

TEST(StrFormatTest, IntegersStringsAndCharactersAsPrintf) {
    const char* intFormats[] = {"%d",   "%5d",  "%-5d|", "%05d", "%+d",  "% d",  "%.3d",
                                "%8.3d", "%-8.3d|", "%.0d", "%x",  "%X",   "%08x", "%u",
                                "%o",   "%i",   "%+05d", "%- 6d|", "%hd", "%hhx", "%+u", "% x"};
    // The smallest int matters because its negation does not fit an int, which catches a sign
    // handled by plain negation.
    const int ints[] = {0, 1, -1, 7, 42, -42, 255, 65535, 123456789,
                        std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const char* f : intFormats)
        for (int v : ints)
            ExpectAsPrintf(f, v);
    for (long long v : {0LL, -1LL, std::numeric_limits<long long>::min(),
                        std::numeric_limits<long long>::max()}) {
        ExpectAsPrintf("%lld", v);
        ExpectAsPrintf("%20lld|", v);
        ExpectAsPrintf("%llx", static_cast<unsigned long long>(v));
        ExpectAsPrintf("%llu", static_cast<unsigned long long>(v));
        // long is narrower than long long on some platforms, so the value is cast to the exact
        // type the format reads.
        ExpectAsPrintf("%ld", static_cast<long>(v));
        ExpectAsPrintf("%zu", static_cast<std::size_t>(v));
    }
    // Each star takes an int before the value: width 6 for 3, width 4 for 5 flush left, and three
    // digits for 9, giving 009.
    ExpectAsPrintf("%*d|%-*d|%.*d", 6, 3, 4, 5, 3, 9);
    // A negative width from an argument means flush left with width 6.
    ExpectAsPrintf("%*d|", -6, 3);
    ExpectAsPrintf("[%s] %s=%c%c%%", "name", "", 'x', 'y');
    // A precision cuts a string: .2 leaves ab, and the star with 4 leaves abcd.
    ExpectAsPrintf("%10s|%-10s|%.2s|%.*s|%3c|", "abc", "abc", "abcdef", 4, "abcdef", 'q');
    ExpectAsPrintf("no conversions at all");
    // Long results check that the length of the text is not bound to a small buffer.
    ExpectAsPrintf("%s", std::string(1000, 'z').c_str());
    ExpectAsPrintf("%s %s", std::string(200, 'a').c_str(), std::string(200, 'b').c_str());
}

TEST(StrFormatTest, FloatingPointAsPrintfRoundedTheSameWay) {
    const char* floatFormats[] = {"%f",    "%2.2f", "%2.4f",  "%.0f",  "%10.3f|", "%-10.3f|",
                                  "%+f",   "% f",   "%010.2f", "%e",    "%.3E",    "%g",
                                  "%.3g",  "%.0g",  "%G",     "%12g|", "%.10g",   "%.15f",
                                  "%F",    "%+.1e"};
    // 0.5, 1.5 and 2.5 are exact ties, which %.0f rounds to even as 0, 2 and 2. -0.0 must keep its
    // sign, 5e-324 is the smallest double above zero, and 999999.5 turns into 1e+06 under %g.
    std::vector<double> values = {0.0,     -0.0,      0.5,        1.5,      2.5,     -2.5,
                                  0.125,   1e-7,      123456.789, 1e15,     1e22,    1e300,
                                  -1e-300, 5e-324,    0.000001,   0.0000005, 100000, 999999.5,
                                  1e-5,    0.0001234, 3.0517578125e-05};
    // Floats printed as doubles, as the node texts pass them, and doubles at random.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<float> small(-40.0f, 40.0f);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 2000; ++i) {
        values.push_back(static_cast<double>(small(random)));
        double d;
        std::uint64_t b = bits(random);
        // Random bits reach exponents of every size, which a uniform range would hardly do. memcpy
        // is the permitted way to read them as a double.
        std::memcpy(&d, &b, sizeof d);
        // Bit patterns for infinity and NaN are left out here; those values get their own check
        // after the loop.
        if (std::isfinite(d))
            values.push_back(d);
    }
    for (const char* f : floatFormats)
        for (double v : values)
            ExpectAsPrintf(f, v);
    for (double v : {std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        ExpectAsPrintf("%f %g %5.2f", v, v, v);
    ExpectAsPrintf("(ABCD=%f,%f,%f,%f)", -0.003174, 0.0, 0.999995, 2.175047);
}

TEST(StrFormatTest, WhatItDoesNotMakeItselfIsStillPrintfs) {
    int value = 255;
    ExpectAsPrintf("%#x %#o %p", value, value, static_cast<void*>(&value));
    ExpectAsPrintf("%Lf", 1.25L);
    ExpectAsPrintf("%a", 1.0);
    // Numbered arguments are taken out of order, so the text is "2 1".
    ExpectAsPrintf("%2$d %1$d", 1, 2);
    ExpectAsPrintf("%s", static_cast<const char*>(nullptr));
    ExpectAsPrintf("%05s|", "ab");
    // Far more places than a double can hold exactly must still match digit for digit.
    ExpectAsPrintf("%.100f", 1.0 / 3.0);
    ExpectAsPrintf("%5000d", 1);
}

// The attribute lets the compiler check the arguments against the format. It needs a declaration
// of its own, as GCC does not take it on a definition in this position.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    // vsnprintf cuts off what does not fit. The longest text asked for here is 1e300 with 100
    // places: 301 digits, the point and 100 more, 402 characters.
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

TEST(StrFormatTest, AppendedNumbersAsPrintf) {
    for (long long v : {0LL, 1LL, -1LL, 42LL, -123456789LL, std::numeric_limits<long long>::min(),
                        std::numeric_limits<long long>::max()}) {
        // Starts with text in place, so a function that overwrites instead of appending fails.
        std::string out = "x";
        AppendDecimal(out, v);
        EXPECT_EQ(out, "x" + Printf("%lld", v));
        out.clear();
        AppendHex(out, static_cast<unsigned long long>(v));
        // A negative value is shown as its unsigned bits: -1 gives sixteen times f.
        EXPECT_EQ(out, Printf("%llx", static_cast<unsigned long long>(v)));
        TextBuilder built; // written in place in its buffer
        built.Decimal(v);
        built.Hex(static_cast<unsigned long long>(v));
        EXPECT_EQ(built.Take(), Printf("%lld%llx", v, static_cast<unsigned long long>(v)));
    }
    std::vector<double> values = {0.0, -0.0, 0.5, 2.5, -2.5, 1e-7, 999999.5, 1e22, 1e300, -1e-300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<float> small(-40.0f, 40.0f);
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<double>(small(random)));
    for (int precision : {0, 4, 6, 9, 12, 100})
        for (double v : values) {
            std::string out = "(";
            AppendFixed(out, v, precision);
            EXPECT_EQ(out, "(" + Printf("%.*f", precision, v)) << precision;
        }
    // The widths of the texts that use it never pad.
    for (std::size_t i = 0; i + 2 < values.size(); ++i) {
        std::string out;
        AppendFixedList(out, {values[i], values[i + 1], values[i + 2]}, 4);
        EXPECT_EQ(out, Printf("%2.4f,%2.4f,%2.4f", values[i], values[i + 1], values[i + 2]));
        TextBuilder built;
        built << "(ABCD=";
        // No precision is given, so the default has to agree with the six places of %f.
        AppendFixedList(built, {values[i], values[i + 1], values[i + 2]});
        EXPECT_EQ(built.Take(),
                  Printf("(ABCD=%f,%f,%f", values[i], values[i + 1], values[i + 2]));
    }
}

TEST(StrFormatTest, BuiltTextsAsPrintfPastTheBuilderBuffer) {
    // 1e300 takes 308 digits: the second value already spills out of the builder's buffer.
    TextBuilder out;
    out << "[" << 'x';
    out.Hex(0xbeefu);
    out.Decimal(-42);
    AppendFixedList(out, {0.25, 1e300, -3.5}, 4);
    out << "]";
    // Hex writes neither prefix nor capitals, so the text starts with [xbeef-42 before the list.
    EXPECT_EQ(out.Take(), Printf("[x%x%d%.4f,%.4f,%.4f]", 0xbeefu, -42, 0.25, 1e300, -3.5));
}

TEST(StrFormatTest, FollowsTheDecimalPointOfTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the text behind the returned pointer.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    ExpectAsPrintf("%f %d", 1.5, 3);
    std::string appended;
    AppendFixed(appended, 1.5);
    AppendFixedList(appended, {2.25, -0.5});
    // Both sides now use a comma as decimal sign, so 1.5 is 1,500000, while the comma between list
    // items stays as it is.
    EXPECT_EQ(appended, Printf("%f%f,%f", 1.5, 2.25, -0.5));
    // The locale belongs to the process, so tests run later would otherwise get decimal commas
    // too.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace

/*
 * Converts dialog fields between text and numbers, and runs the checks that stand between typed
 * text and a dialog's stored values. Accept, Press and TextChanged all go through Read, which
 * parses every field it does not keep before it stores the first one, so a refused text changes no
 * value. An empty optional from these steps means success, and a string is the message to show.
 * The rest orders list texts, reaches the host's dialogs and packs colours.
 */
#include "foundations/ValueDialogs.h"

#include "foundations/Host.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>

namespace {
bool OnlySpaces(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}
// An integer, only too wide for the 32 bits a field stores.
bool IsWideInteger(const std::string& text) {
    // Read asks this only after ParseDialogInt has failed, to choose the message: "3000000000"
    // gets the range message, "12x" the one for text that is not a number.
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    if (*s == '-' || *s == '+')
        ++s;
    if (*s < '0' || *s > '9')
        return false;
    while (*s >= '0' && *s <= '9')
        ++s;
    return OnlySpaces(s);
}
} // namespace

std::string FormatDialogInt(std::int32_t value) {
    return std::to_string(value);
}

std::string FormatDialogFloat(float value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

double StoredAsFloat(double value) {
    return static_cast<double>(static_cast<float>(value));
}

std::string FormatDialogStored(double value, double (*stored)(double)) {
    // The fewest digits that read back to what the file stores: the noise of a float held as
    // a double, or of a computed value, is not shown.
    const double target = stored(value);
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        auto result =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
        std::string text(buf, result.ptr);
        if (auto back = ParseDialogDouble(text); back && stored(*back) == target)
            return text;
    }
    // Reached for infinity and NaN, as ParseDialogDouble refuses their texts at every digit count.
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string FormatDialogDouble(double value) {
    return FormatDialogStored(value, &StoredAsFloat);
}

std::string WidestDialogText(CValueDialog::FieldType type) {
    switch (type) {
    case CValueDialog::FieldType::Integer: return FormatDialogInt(INT32_MIN);
    // Nine significant digits, a sign and a two-digit exponent: the longest float text.
    case CValueDialog::FieldType::Float:
    case CValueDialog::FieldType::Double: return "-1.23456789e-38";
    default: return {};
    }
}

std::optional<double> ParseDialogDouble(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // When no number could be read, strtod leaves end at s. Spaces and tabs may follow the number,
    // but nothing else. The finite test also catches "inf", "nan" and numbers too large for a
    // double.
    if (end == s || !OnlySpaces(end) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int32_t> ParseDialogInt(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE || !OnlySpaces(end))
        return std::nullopt;
    // A long long is wider than the field: "3000000000" parses without ERANGE and is refused only
    // here.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<float> ParseDialogFloat(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || !OnlySpaces(end))
        return std::nullopt;
    // Infinity, NaN and values beyond a float would be stored as something the user did not type.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(v);
}

std::optional<std::string> CValueDialog::Read(const std::vector<std::string>& texts,
                                             bool check) {
    // Cleared on each call, so after a refusal that belongs to no single field, such as a wrong
    // number of texts, it stays -1.
    m_RefusedField = -1;
    const int n = FieldCount();
    if (static_cast<int>(texts.size()) != n)
        return std::string(kNotANumber);
    std::vector<double> values(static_cast<std::size_t>(n), 0.0);
    // Disabled and read-only fields keep what the dialog holds, whatever their texts say; so
    // does a number left as it was shown, which may be shorter than the value it stands for.
    auto kept = [this, &texts](int i) {
        if (!Enabled(i) || ReadOnly(i))
            return true;
        FieldType type = TypeOf(i);
        return (type == FieldType::Float || type == FieldType::Double) &&
               texts[static_cast<std::size_t>(i)] == Text(i);
    };
    auto refused = [this](int i, std::string why) {
        m_RefusedField = i;
        return std::optional<std::string>(std::move(why));
    };
    // First pass: parse and check into values, storing nothing, so that a bad third field does not
    // leave the first two changed.
    for (int i = 0; i < n; ++i) {
        if (kept(i))
            continue;
        const std::string& t = texts[static_cast<std::size_t>(i)];
        double& value = values[static_cast<std::size_t>(i)];
        switch (TypeOf(i)) {
        case FieldType::Integer: {
            auto v = ParseDialogInt(t);
            if (!v)
                return refused(i, IsWideInteger(t)
                                      ? OutOfRangeMessage(Label(i), INT32_MIN, INT32_MAX)
                                      : NotANumberMessage(Label(i), true));
            value = *v;
            break;
        }
        case FieldType::Double: {
            auto v = ParseDialogDouble(t);
            if (!v)
                return refused(i, NotANumberMessage(Label(i), false));
            value = *v;
            break;
        }
        case FieldType::Float: {
            auto v = ParseDialogFloat(t);
            if (!v)
                return refused(i, NotANumberMessage(Label(i), false));
            value = *v;
            break;
        }
        case FieldType::Check:
            // Any text other than "1" counts as unchecked; this field type has no parse error.
            value = t == "1" ? 1 : 0;
            break;
        case FieldType::Text:
            if (check)
                if (auto why = RefuseText(i, t))
                    return refused(i, *why);
            // Goes on to the next field, past the Refuse below, which takes a number.
            continue;
        }
        if (check)
            if (auto why = Refuse(i, value))
                return refused(i, *why);
    }
    // Second pass: by now each field has been accepted, and kept fields are skipped again because
    // their entry in values is only the initial 0.
    for (int i = 0; i < n; ++i) {
        if (kept(i))
            continue;
        if (TypeOf(i) == FieldType::Text)
            StoreText(i, texts[static_cast<std::size_t>(i)]);
        else
            Store(i, values[static_cast<std::size_t>(i)]);
    }
    return std::nullopt;
}

std::optional<std::string> CValueDialog::Accept(const std::vector<std::string>& texts) {
    // The dialog's own objection to OK comes before any text is read, so nothing is stored when it
    // has one.
    if (auto why = RefuseOk())
        return why;
    return Read(texts, true);
}

std::optional<std::string> CValueDialog::Press(int button, const std::vector<std::string>& texts) {
    if (button < 0 || button >= ButtonCount())
        return std::nullopt;
    // The range checks wait for OK, as the values only reach the file then.
    if (auto why = Read(texts, false))
        return why;
    return OnButton(button);
}

bool CValueDialog::TextChanged(int field, const std::vector<std::string>& texts) {
    // A message from Read is dropped here: a half-typed number such as "-" just returns false,
    // without storing anything or calling OnTextChanged.
    if (field < 0 || field >= FieldCount() || Read(texts, false))
        return false;
    OnTextChanged(field);
    return true;
}

namespace {
// A label as a message names its field: "X:" is "X".
std::string FieldName(const std::string& label) {
    std::string name = label;
    while (!name.empty() && (name.back() == ':' || name.back() == ' '))
        name.pop_back();
    return name;
}
} // namespace

std::string NotANumberMessage(const std::string& label, bool integer) {
    std::string name = FieldName(label);
    std::string base = integer ? kNotAnInteger : kNotANumber;
    if (name.empty())
        return base;
    // With the label "X:" the message ends in " in X." instead of its own full stop.
    base.pop_back(); // the full stop
    return base + " in " + name + ".";
}

std::string OutOfRangeMessage(const std::string& label, long long low, long long high) {
    std::string name = FieldName(label);
    return name + " must be between " + std::to_string(low) + " and " + std::to_string(high) +
           ".";
}

namespace {
// Spaces and punctuation first, then digits, then letters without case.
int ListRank(unsigned char c) {
    // The offsets keep the groups apart: "_" ranks 0x5F, "9" ranks 0x139, and "a" and "A" both
    // rank 0x241. Bytes from 0x80 up stay below 0x100 and so sort before the digits.
    if (c >= '0' && c <= '9')
        return 0x100 + c;
    if (c >= 'a' && c <= 'z')
        return 0x200 + (c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return 0x200 + c;
    return c;
}
} // namespace

bool ListBoxLess(const std::string& a, const std::string& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int ra = ListRank(static_cast<unsigned char>(a[i]));
        int rb = ListRank(static_cast<unsigned char>(b[i]));
        if (ra != rb)
            return ra < rb;
    }
    // When one text begins the other, the shorter comes first. Texts that differ only in case are
    // equivalent: neither is less.
    return a.size() < b.size();
}

bool RunDialog(CValueDialog& dialog) {
    IValueDialogs* host = Host().valueDialogs;
    // Without a host for dialogs the answer is false and the dialog is not run.
    return host && host->Run(dialog);
}

std::optional<DialogColour> ChooseColour(DialogColour initial) {
    IValueDialogs* host = Host().valueDialogs;
    return host ? host->ChooseColour(initial) : std::nullopt;
}

bool ChooseColourComponents(std::int32_t& red, std::int32_t& green, std::int32_t& blue,
                            std::int32_t& alpha) {
    auto chosen = ChooseColour({red, green, blue});
    // When no colour is chosen, all four components keep their values.
    if (!chosen)
        return false;
    red = std::clamp(chosen->red, 0, 255);
    green = std::clamp(chosen->green, 0, 255);
    blue = std::clamp(chosen->blue, 0, 255);
    // The chooser is given no alpha, so a chosen colour always becomes fully opaque.
    alpha = 255;
    return true;
}

std::int32_t ColourWordOf(std::int32_t alpha, std::int32_t red, std::int32_t green,
                          std::int32_t blue) {
    // The shifts are done unsigned, since 255 << 24 does not fit a signed 32-bit integer. Alpha
    // 255 with 1, 2, 3 gives 0xFF010203. Components are not masked, so each must be 0 to 255: a
    // blue of 256 would set a bit of green.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(alpha) << 24 |
                                     static_cast<std::uint32_t>(red) << 16 |
                                     static_cast<std::uint32_t>(green) << 8 |
                                     static_cast<std::uint32_t>(blue));
}

#include "foundations/ValueDialogs.h"

#include "foundations/Host.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {
bool OnlySpaces(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}
} // namespace

std::string FormatDialogInt(std::int32_t value) {
    return std::to_string(value);
}

std::string FormatDialogFloat(float value) {
    // The shortest "%g" text that reads back as the same float.
    char buf[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value)
            break;
    }
    return buf;
}

std::string FormatDialogDouble(double value) {
    char buf[40];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value)
            break;
    }
    return buf;
}

std::optional<double> ParseDialogDouble(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || !OnlySpaces(end) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int32_t> ParseDialogInt(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE || !OnlySpaces(end))
        return std::nullopt;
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

std::optional<std::string> CValueDialog::Accept(const std::vector<std::string>& texts) {
    const int n = FieldCount();
    if (static_cast<int>(texts.size()) != n)
        return std::string(kNotANumber);
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        const std::string& t = texts[static_cast<std::size_t>(i)];
        if (TypeOf(i) == FieldType::Integer) {
            auto v = ParseDialogInt(t);
            if (!v)
                return std::string(kNotAnInteger);
            values.push_back(*v);
        } else if (TypeOf(i) == FieldType::Double) {
            auto v = ParseDialogDouble(t);
            if (!v)
                return std::string(kNotANumber);
            values.push_back(*v);
        } else {
            auto v = ParseDialogFloat(t);
            if (!v)
                return std::string(kNotANumber);
            values.push_back(*v);
        }
    }
    for (int i = 0; i < n; ++i)
        Store(i, values[static_cast<std::size_t>(i)]);
    return std::nullopt;
}

bool RunDialog(CValueDialog& dialog) {
    IValueDialogs* host = Host().valueDialogs;
    return host && host->Run(dialog);
}

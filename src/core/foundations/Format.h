#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// printf-style formatting into a std::string, for the exact texts of tree items and messages.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The numbers of the texts made by the million (tree lines), appended without a format to read,
// each exactly as printf's conversion named beside it makes it.
void AppendDecimal(std::string& out, long long value); // %d, %lld
void AppendHex(std::string& out, unsigned long long value); // %x, %llx
void AppendFixed(std::string& out, double value, int precision = 6); // %.*f
// Several, each as %.*f, a comma between them ("%f,%f,%f").
void AppendFixedList(std::string& out, std::initializer_list<double> values, int precision = 6);
// The text followed by the number, as "label%d" makes it.
std::string LabelledDecimal(std::string_view label, long long value);

#pragma once

#include <string>

// printf-style formatting into a std::string, for the exact texts of tree items and messages.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

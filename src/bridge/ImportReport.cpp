/*
 * Keeps one count per message text, in the order first met, and lets Lines print each count
 * through its text as a format.
 */
#include "bridge/ImportReport.h"

#include "foundations/Format.h"

#include <cstring>

void ImportReport::Count(const char* text, std::int64_t n) {
    // Compared by content, so equal texts at different addresses share one count.
    for (Kind& k : m_Kinds)
        if (std::strcmp(k.text, text) == 0) {
            k.count += n;
            return;
        }
    m_Kinds.push_back({text, n});
}

std::int64_t ImportReport::CountOf(const char* text) const {
    for (const Kind& k : m_Kinds)
        if (std::strcmp(k.text, text) == 0)
            return k.count;
    return 0;
}

std::vector<std::string> ImportReport::Lines() const {
    std::vector<std::string> lines;
    for (const Kind& k : m_Kinds)
        lines.push_back(StrFormat(k.text, static_cast<long long>(k.count)));
    return lines;
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an import could not bring in as it was: one line per kind, with its count, however
// often the kind was met.
class ImportReport {
public:
    // `text` holds one %d (or %lld) for the count, e.g. "%d faces ... left out".
    void Count(const char* text, std::int64_t n = 1);
    std::vector<std::string> Lines() const;
    bool Empty() const { return m_Kinds.empty(); }
    std::int64_t CountOf(const char* text) const;

private:
    struct Kind {
        const char* text;
        std::int64_t count;
    };
    std::vector<Kind> m_Kinds;
};

/*
 * Keeps settings as text in one map, converting integers on the way in and out, so the int and
 * string calls see each other's values.
 */
#include "foundations/Profile.h"

#include <charconv>

int MemoryProfile::GetProfileInt(const std::string& section, const std::string& key, int def) {
    auto it = m_Values.find({section, key});
    if (it == m_Values.end())
        return def;
    // from_chars leaves value alone when the text has no leading number or it overflows: "abc"
    // gives def, "12px" gives 12.
    int value = def;
    const std::string& s = it->second;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

void MemoryProfile::WriteProfileInt(const std::string& section, const std::string& key, int value) {
    m_Values[{section, key}] = std::to_string(value);
}

std::string MemoryProfile::GetProfileString(const std::string& section, const std::string& key,
                                            const std::string& def) {
    auto it = m_Values.find({section, key});
    return it == m_Values.end() ? def : it->second;
}

void MemoryProfile::WriteProfileString(const std::string& section, const std::string& key,
                                       const std::string& value) {
    m_Values[{section, key}] = value;
}

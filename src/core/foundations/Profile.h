/*
 * Declares a settings store addressed by section and key, and an implementation that holds its
 * values in a map. Callers pass a default with each read, so a missing entry needs no separate
 * check. In the map version a write replaces what the pair held before.
 */
#pragma once

#include <map>
#include <string>

// Settings by section and key, as the editor keeps them between sessions.
class IProfile {
public:
    // Virtual so that an implementation can be destroyed through an IProfile pointer.
    virtual ~IProfile() = default;
    virtual int GetProfileInt(const std::string& section, const std::string& key, int def) = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& def) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& key,
                                    const std::string& value) = 0;
};

// A profile that lives in memory only (the command-line tool and tests).
class MemoryProfile : public IProfile {
public:
    int GetProfileInt(const std::string& section, const std::string& key, int def) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& def) override;
    void WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;

private:
    // (section, key) -> value text; integers are kept in decimal form, and lookups respect letter
    // case.
    std::map<std::pair<std::string, std::string>, std::string> m_Values;
};

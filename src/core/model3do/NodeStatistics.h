#pragma once

#include <array>
#include <cstdint>
#include <ostream>

// The per-flavor counts of the nodes one read made ("View 3do Stats"), in listing order.
class NodeStatistics {
public:
    enum Counter {
        C3,
        C4,
        C5,
        C5s1,
        C5s4,
        C5s5,
        C5s8,
        C5s11,
        C5sc,
        C5sd,
        C5s20,
        C5s24,
        C5s2c,
        C6,
        C7,
        C8,
        C9,
        CA,
        CB,
        CC,
        CD,
        CE,
        CF,
        C10,
        C11,
        C13,
        C14,
        C16,
        C17,
        C19,
        C1C,
        C1f,
        C20,
        C21,
        C815,
        C81b,
        C81c,
        C81d,
        C81e,
        C81f,
        C820,
        C821,
        CA03,
        H1,
        H2,
        H3,
        H4,
        H5,
        H6,
        H7,
        H8,
        H9,
        HA,
        HB,
        HC,
        HD,
        HE,
        HF,
        H10,
        C2, // counted, never listed
        CounterCount
    };

    void Count(Counter counter) { ++m_Counts[counter]; }
    std::int32_t Get(Counter counter) const { return m_Counts[counter]; }
    void Clear() { m_Counts.fill(0); }
    void Add(const NodeStatistics& other);
    // Every label whose count is not 0, with the count and a line end (code 2 is never listed).
    void Print(std::ostream& out) const;

    bool operator==(const NodeStatistics&) const = default;

private:
    std::array<std::int32_t, CounterCount> m_Counts{};
};

// What "View 3do Stats" lists: the counts of the last tree read. A tree read from a file with
// a header replaces them; one read from a headerless file adds to them, as the older readers
// never started the counts over. A host that offers the command keeps one and installs it.
class LastTreeRead {
public:
    void Record(const NodeStatistics& counts, bool startsOver);
    const NodeStatistics& Counts() const { return m_Counts; }

private:
    NodeStatistics m_Counts;
};

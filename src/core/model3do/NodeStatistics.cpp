/*
 * Adds up, prints and carries over the node counts of tree reads. Counts, labels and the Counter
 * enum share one index, and LastTreeRead combines the counts of successive reads through Add.
 */
#include "model3do/NodeStatistics.h"

namespace {

// Must stay in the order of the Counter enum. Each printed label ends in a space because the count
// follows directly; the null at the end belongs to C2, which Print never reaches.
const char* const kLabels[NodeStatistics::CounterCount] = {
    "Code 3 ",
    "Code 4 ",
    "Code 5 ",
    "Code 5 sub 1 ",
    "Code 5 sub 4 ",
    "Code 5 sub 5 ",
    "Code 5 sub 8 ",
    "Code 5 sub 11 ",
    "Code 5 sub c ",
    "Code 5 sub d ",
    "Code 5 sub 20 ",
    "Code 5 sub 24 ",
    "Code 5 sub 2c ",
    "Code 6 ",
    "Code 7 ",
    "Code 8 ",
    "Code 9 ",
    "Code A ",
    "Code B ",
    "Code C ",
    "Code D ",
    "Code E ",
    "Code F ",
    "Code 10 ",
    "Code 11 ",
    "Code 13 ",
    "Code 14 ",
    "Code 16 ",
    "Code 17 ",
    "Code 19 ",
    "Code 1C ",
    "Code 1f ",
    "Code 20 ",
    "Code 21 ",
    "Code 815 ",
    "Code 81b ",
    "Code 81c ",
    "Code 81d ",
    "Code 81e ",
    "Code 81f ",
    "Code 820 ",
    "Code 821 ",
    "Code A03 ",
    "Hollo/Tamber1 Code 8001 ",
    "Hollo/Tamber1 Code 8002 ",
    "Hollo/Tamber1 Code 8003 ",
    "Hollo/Tamber1 Code 8004 ",
    "Hollo/Tamber1 Code 8005 ",
    "Hollo/Tamber1 Code 8006 ",
    "Hollo/Tamber1 Code 8007 ",
    "Hollo/Tamber1 Code 8008 ",
    "Hollo/Tamber1 Code 8009 ",
    "Hollo/Tamber1 Code 800A ",
    "Hollo/Tamber1 Code 800B ",
    "Hollo/Tamber1 Code 800C ",
    "Hollo/Tamber1 Code 800D ",
    "Hollo/Tamber1 Code 800E ",
    "Hollo/Tamber1 Code 800F ",
    "Hollo/Tamber1 Code 8010 ",
    nullptr,
};

} // namespace

void NodeStatistics::Add(const NodeStatistics& other) {
    for (int i = 0; i < CounterCount; ++i)
        m_Counts[i] += other.m_Counts[i];
}

// Stops before C2, so the null label is never streamed; a counter placed after C2 would not be
// printed either.
void NodeStatistics::Print(std::ostream& out) const {
    for (int i = 0; i < C2; ++i)
        if (m_Counts[i] != 0)
            out << kLabels[i] << m_Counts[i] << std::endl;
}

// With 3 counted before and 2 now, the result is 2 when starting over and 5 otherwise.
void LastTreeRead::Record(const NodeStatistics& counts, bool startsOver) {
    if (startsOver)
        m_Counts = counts;
    else
        m_Counts.Add(counts);
}

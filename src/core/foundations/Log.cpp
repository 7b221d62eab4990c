#include "foundations/Log.h"

#include <iostream>

namespace {
std::ostream* g_Out = &std::cout;
std::ostream* g_Err = &std::cerr;
} // namespace

std::ostream& LogOut() {
    return *g_Out;
}
std::ostream& LogErr() {
    return *g_Err;
}

void BindLogs(std::ostream& out, std::ostream& err) {
    g_Out = &out;
    g_Err = &err;
}

void ResetLogs() {
    BindLogs(std::cout, std::cerr);
}

ScopedLogs::ScopedLogs(std::ostream& out, std::ostream& err) : m_PrevOut(g_Out), m_PrevErr(g_Err) {
    // Pending text of the previous binding must not appear later on the new one.
    g_Out->flush();
    g_Err->flush();
    BindLogs(out, err);
}

ScopedLogs::~ScopedLogs() {
    g_Out->flush();
    g_Err->flush();
    BindLogs(*m_PrevOut, *m_PrevErr);
}

#include "foundations/Log.h"

#include "foundations/Host.h"

#include <iostream>

// The channels are the host's: they live in HostServices with its other services.

std::ostream& LogOut() {
    return *Host().out;
}
std::ostream& LogErr() {
    return *Host().err;
}

std::ostream& LogProgress() {
    return Host().progressLog ? *Host().progressLog : *Host().err;
}

void BindLogs(std::ostream& out, std::ostream& err) {
    Host().out = &out;
    Host().err = &err;
}

void ResetLogs() {
    BindLogs(std::cout, std::cerr);
}

ScopedLogs::ScopedLogs(std::ostream& out, std::ostream& err)
    : m_PrevOut(Host().out), m_PrevErr(Host().err), m_PrevProgress(Host().progressLog) {
    // Pending text of the previous binding must not appear later on the new one.
    m_PrevOut->flush();
    m_PrevErr->flush();
    if (&err != m_PrevErr)
        Host().progressLog = nullptr;
    BindLogs(out, err);
}

ScopedLogs::~ScopedLogs() {
    Host().out->flush();
    Host().err->flush();
    BindLogs(*m_PrevOut, *m_PrevErr);
    Host().progressLog = m_PrevProgress;
}

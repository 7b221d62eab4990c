/*
 * Drives the host's progress window, with m_Shown pairing each Show with one Close: at position
 * 100, or in the destructor when the operation stops early.
 */
#include "foundations/Progress.h"

#include "foundations/Host.h"

CProgress::~CProgress() {
    if (m_Shown)
        Host().progress->Close();
}

void CProgress::Update(const std::string& text, int position) {
    if (position == 0 && !m_Shown) {
        Host().progress->Show();
        m_Shown = true;
    }
    m_Text = text;
    if (m_Shown)
        Host().progress->Set(text, position);
    if (position == 100 && m_Shown) {
        Host().progress->Close();
        m_Shown = false;
    }
}

bool CProgress::Cancelled() {
    // Without an open window the host is not asked, and the last answer stands.
    if (!m_Cancelled && m_Shown)
        m_Cancelled = Host().progress->CancelRequested();
    return m_Cancelled;
}

/*
 * Serves the three coordinates to the dialog by field number and passes them on when a button is
 * pressed. An error from Accept is returned before any callback runs.
 */
#include "foundations/PtsEdit.h"

// field must be 0, 1 or 2, as it indexes the table directly.
std::string CPtsEdit::Label(int field) const {
    static const char* const kLabels[] = {"X:", "Y:", "Z:"};
    return kLabels[field];
}

std::string CPtsEdit::Text(int field) const {
    return FormatDialogFloat(field == 0 ? m_X : field == 1 ? m_Y : m_Z);
}

void CPtsEdit::Store(int field, double value) {
    (field == 0 ? m_X : field == 1 ? m_Y : m_Z) = static_cast<float>(value);
}

std::optional<std::string> CPtsEdit::Update(const std::vector<std::string>& texts) {
    if (auto error = Accept(texts))
        return error;
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (m_OnUpdate)
        m_OnUpdate(m_X, m_Y, m_Z);
    return std::nullopt;
}

std::optional<std::string> CPtsEdit::ViewCenter(const std::vector<std::string>& texts) {
    if (auto error = Accept(texts))
        return error;
    if (m_OnViewCenter)
        m_OnViewCenter(m_X, m_Y, m_Z);
    return std::nullopt;
}

void CPtsEdit::AliasChanged(const std::string& text) {
    m_Alias = text;
    if (m_OnAlias)
        m_OnAlias(text);
}

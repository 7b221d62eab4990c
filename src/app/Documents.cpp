/*
 * Leads from a file path to the code that opens it, and lets a document window refuse to close. A
 * path is matched to a type, and the type is then looked up for its provider. Path matching and
 * the open dialog's filter both walk the shared type table in order and skip types without a
 * provider.
 */
#include "Documents.h"

#include <QCloseEvent>
#include <algorithm>
#include <cctype>

DocumentView::DocumentView(EditorDocument& document, DocumentType type, QWidget* parent)
    : QWidget(parent), m_Document(document), m_Type(type) {}

// An unset callback means the window closes without asking.
void DocumentView::closeEvent(QCloseEvent* event) {
    if (m_MayClose && !m_MayClose(*this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Registering a type again destroys its earlier provider, so pointers obtained from Find must not
// be kept across this call.
void DocumentRegistry::Register(DocumentType type, std::unique_ptr<DocumentTypeProvider> provider) {
    m_Providers[type] = std::move(provider);
}

DocumentTypeProvider* DocumentRegistry::Find(DocumentType type) const {
    auto it = m_Providers.find(type);
    return it == m_Providers.end() ? nullptr : it->second.get();
}

namespace {
std::string Lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 127 can give.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

std::optional<DocumentType> DocumentRegistry::TypeForPath(const std::string& path) const {
    std::string lower = Lower(path);
    for (const DocumentTypeInfo& info : DocumentTypes()) {
        if (!IsRegistered(info.type))
            continue;
        const std::string& ext = info.extension;
        // Only the path is lowered, so table extensions must be in lower case. For ".dat",
        // "Track.DAT" matches, while a path of just ".dat" does not, as it has to be longer than
        // the extension.
        if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
            return info.type;
    }
    return std::nullopt;
}

std::string DocumentRegistry::OpenFilter() const {
    std::string filter;
    std::string seen;
    for (const DocumentTypeInfo& info : DocumentTypes()) {
        // Types sharing a filter name give a single entry, built from the first of them.
        if (!IsRegistered(info.type) || seen.find(info.filterName) != std::string::npos)
            continue;
        seen += info.filterName + "\n";
        filter += info.filterName + "|*" + info.extension + "|";
    }
    return filter + "All Files (*.*)|*|";
}

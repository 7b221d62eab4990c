/*
 * Ties a child window's title and closing to its document and to the frame, and keeps the table of
 * document type providers. TypeForPath and OpenFilter walk DocumentTypes() in its own order and
 * pass over types without a provider, so the order of registration has no influence. The registry
 * owns its providers; Find only lends a pointer.
 */
#include "Documents.h"

#include "documents/WindowTitles.h"

#include <QCloseEvent>
#include <algorithm>
#include <cctype>

DocumentView::DocumentView(EditorDocument& document, DocumentType type, QWidget* parent)
    : QWidget(parent), m_Document(document), m_Type(type) {}

std::string DocumentView::Title() const {
    return ViewWindowTitle(m_Document.Title(), ViewName());
}

void DocumentView::closeEvent(QCloseEvent* event) {
    // Without a callback the close goes ahead; ignoring the event keeps the window open.
    if (m_MayClose && !m_MayClose(*this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void DocumentRegistry::Register(DocumentType type, std::unique_ptr<DocumentTypeProvider> provider) {
    m_Providers[type] = std::move(provider);
}

DocumentTypeProvider* DocumentRegistry::Find(DocumentType type) const {
    auto it = m_Providers.find(type);
    return it == m_Providers.end() ? nullptr : it->second.get();
}

std::optional<DocumentType> DocumentRegistry::TypeForPath(const std::string& path) const {
    for (const DocumentTypeInfo& info : DocumentTypes())
        if (IsRegistered(info.type) && OpensAs(info.type, path))
            return info.type;
    return std::nullopt;
}

std::string DocumentRegistry::OpenFilter() const {
    std::string filter;
    std::string seen;
    for (const DocumentTypeInfo& info : DocumentTypes()) {
        // Types sharing one filter name give a single entry, with the extension of the first of
        // them.
        if (!IsRegistered(info.type) || seen.find(info.filterName) != std::string::npos)
            continue;
        seen += info.filterName + "\n";
        filter += info.filterName + "|*" + info.extension + "|";
    }
    return filter + "All Files (*.*)|*|";
}

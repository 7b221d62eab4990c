#pragma once

#include "documents/CommandRouting.h"
#include "documents/DocumentTypes.h"
#include "documents/Recovery.h"

#include <QWidget>
#include <QUndoStack>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The plug-in points of the document windows. A document type (track, 3DO, AI line...) gives
// the frame a DocumentTypeProvider; the frame opens files through it, shows its views in child
// windows and routes commands view -> document -> application.

class C3do;
class CLpSet;
class CMy3DOEditorDoc;
class IMemberLookup;

// One open document: one file and its one history. The frame owns it while any of its views
// exists; its windows are closed and deleted before it goes.
class EditorDocument {
public:
    virtual ~EditorDocument() = default;
    virtual std::string Title() const = 0; // the child windows' title
    virtual std::string Path() const = 0;  // the file it was opened from
    virtual bool IsModified() const = 0;
    // The framework's Save; false when it did not save (closing is then cancelled).
    virtual bool Save() = 0;
    // "Save As": the filter of the save dialog ("Ravola Track Files (*.dat)|*.dat|"), empty when
    // the document offers none, and the save itself.
    virtual std::string SaveAsFilter() const { return {}; }
    virtual bool SaveAs(const std::string& /*path*/) { return false; }
    // After a Save refused because the file changed on disk: whether the user chose to reload
    // it from disk, dropping the edits (asked once; the frame then reopens it).
    virtual bool TakeReloadRequest() { return false; }
    // Crash safety: while IsModified(), the frame calls this every two minutes. A document
    // writes its unsaved edits into the store (a track: store.WriteTrack(doc), a lone 3DO:
    // store.Write3do(file, Path())); false when it could not. The frame removes the copy when
    // the document is no longer modified and when it closes. The default keeps no copy.
    virtual bool WriteRecoveryCopy(RecoveryStore& /*store*/) { return true; }
    // The document's undo history, which the frame's undo group makes current while one of
    // its windows is active; null for a document that makes no edits.
    virtual QUndoStack* History() { return nullptr; }
    // The 3DO document through which a file of this document is shown and edited in a 3D
    // window (a track's member edits through the track's history); null for a file it does
    // not hold.
    virtual CMy3DOEditorDoc* ModelOf(C3do& /*file*/) { return nullptr; }
    // A track's archive (its members, for the Mip List) and its AI lines ("LP Charts").
    virtual IMemberLookup* Archive() { return nullptr; }
    virtual const CLpSet* LineSet() const { return nullptr; }

    // The document's own commands (second on the route).
    CommandHandlers& Commands() { return m_Commands; }

private:
    CommandHandlers m_Commands;
};

// The content of one child window: a view on a document. `type` chooses the menu bar shown
// while it is active (a TRK table view shows the main menu, for instance).
class DocumentView : public QWidget {
    Q_OBJECT
public:
    DocumentView(EditorDocument& document, DocumentType type, QWidget* parent = nullptr);
    EditorDocument& Document() const { return m_Document; }
    DocumentType Type() const { return m_Type; }
    // The view's own commands (first on the route).
    CommandHandlers& Commands() { return m_Commands; }
    // What this window shows of its document, for its title ("Track View"); empty for the
    // document's own window.
    virtual std::string ViewName() const { return {}; }
    // The child window's title: the document's, with what the view shows of it.
    virtual std::string Title() const;
    // "New Window": another view showing what this one shows, or null for the first view of
    // its document type.
    virtual DocumentView* NewWindow() { return nullptr; }

    // Set by the frame: asked before the window closes (the save prompt of a last view).
    std::function<bool(DocumentView&)> m_MayClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    EditorDocument& m_Document;
    DocumentType m_Type;
    CommandHandlers m_Commands;
};

// A document type of the table, as its windows provide it.
class DocumentTypeProvider {
public:
    virtual ~DocumentTypeProvider() = default;
    // Opens the file; null when it cannot (the provider has shown why).
    virtual std::unique_ptr<EditorDocument> Open(const std::string& path) = 0;
    // A window on the document: the first one after opening, and "New Window".
    virtual DocumentView* CreateView(EditorDocument& document) = 0;
    // "New": whether the type makes empty documents, and making one.
    // After a crash: the document reopened from a recovery copy of this type's file, with the
    // original path and shown as modified (RestoreTrack / Restore3do); null when the type
    // cannot (the copy is then kept).
    virtual std::unique_ptr<EditorDocument> Restore(const RecoveryCopy& /*copy*/) { return nullptr; }
};

// The registered document types, searched in the table's order.
class DocumentRegistry {
public:
    void Register(DocumentType type, std::unique_ptr<DocumentTypeProvider> provider);
    DocumentTypeProvider* Find(DocumentType type) const;
    bool IsRegistered(DocumentType type) const { return Find(type) != nullptr; }
    bool Empty() const { return m_Providers.empty(); }
    // The first registered type whose extension the path has (letter case aside).
    std::optional<DocumentType> TypeForPath(const std::string& path) const;
    // The open dialog's filter: each registered type, then "All Files (*.*)".
    std::string OpenFilter() const;

private:
    std::map<DocumentType, std::unique_ptr<DocumentTypeProvider>> m_Providers;
};

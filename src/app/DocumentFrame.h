#pragma once

#include "Documents.h"
#include "images/Palette.h"

#include <array>
#include <memory>
#include <vector>

class CRavolaFile;
class IProfile;
class ITreePanel;
class QPrinter;
class QString;
class QTreeView;
struct Change;

// The tree panel and what acts on it, as documents and windows reach it through the frame.
class ITreeHost {
public:
    virtual ~ITreeHost() = default;
    virtual ITreePanel& Panel() = 0;
    // A document's change: the changed file's items show it.
    virtual void FileChanged(const Change& change) = 0;
    // A file is going away: what the tree's commands kept of it goes too.
    virtual void FileClosing(const CRavolaFile& file) = 0;
};

// What the frame offers the document windows (track, 3DO, chart...). They are handed this,
// never the frame's class: a window that needs something new asks for a method here.
class IDocumentFrame {
public:
    virtual ~IDocumentFrame() = default;

    // Registers a type of the table: its files open, its menus appear.
    virtual void RegisterDocumentType(DocumentType type,
                                      std::unique_ptr<DocumentTypeProvider> provider) = 0;
    // The open documents, in the order they were opened.
    virtual std::vector<EditorDocument*> Documents() const = 0;
    virtual EditorDocument* ActiveDocument() const = 0;
    // Another window on an open document with a view of `type`; null when that type is not
    // registered or has no view of that document.
    virtual DocumentView* OpenExtraView(EditorDocument& document, DocumentType type) = 0;
    // Shows a view made for an open document in a child window of its own.
    virtual DocumentView* ShowView(DocumentView* view) = 0;
    // Commands on the route after the active document's, before the application's (F2 on
    // the tree's selection, the views' Mip List).
    virtual CommandHandlers& FrameCommands() = 0;
    // Recomputes every item's and button's state (after a change a handler's state reads).
    virtual void UpdateCommandStates() = 0;

    // The tree panel: the frame's tree widget, and whoever binds the model to it.
    virtual QTreeView* TreeWidget() const = 0;
    virtual ITreeHost& Tree() = 0;
    // Null: the frame's own quiet tree again.
    virtual void SetTreeHost(ITreeHost* host) = 0;

    virtual IProfile& Profile() = 0;
    virtual QPrinter& Printer() = 0;
    // The palette "Import Palette" filled (the built-in one until then).
    virtual std::array<Rgb, 256>& Palette() = 0;
    // The first pane of the status bar (a view's position text).
    virtual void SetStatusText(const QString& text) = 0;
    // The window dialogs open over, and what lives as long as the frame hangs from.
    virtual QWidget* Widget() = 0;
};

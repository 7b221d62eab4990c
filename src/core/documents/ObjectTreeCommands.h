#pragma once

#include "documents/Edit.h"
#include "foundations/TreePanel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class C3do;
class CRavolaFile;
class Node;
class Observer;

// The sub-menus of the tree panel's pop-up menu.
enum class TreeMenu { Tree = 1, File = 2, File3do = 3, StringEntry = 4 };
// Which sub-menu an item's object gets (null: an item without object).
TreeMenu TreeMenuFor(const Observer* object);
// A sub-menu's name and its commands in order (0: a separator). The menu lists every command of
// the panel; a window shows those it has a handler for.
const char* TreeMenuName(TreeMenu menu);
const std::vector<int>& TreeMenuCommands(TreeMenu menu);

// The commands of the tree panel's pop-up menu, without the window: each acts on the selected
// item and does nothing for an item without object or of the wrong kind. A command that
// changes the model applies one edit through the file's document and returns it (null when
// nothing changed); the document keeps it in its undo history. The tree is rebuilt after.
class CObjectTreeCommands {
public:
    // The document that announces a file's changes; null applies edits unannounced.
    using DocumentOf = std::function<CEditableDocument*(CRavolaFile&)>;
    explicit CObjectTreeCommands(ITreePanel& panel, DocumentOf documentOf = {});

    // "Open" / "Explore": a table record opens its editor and comes back as an edit; other
    // objects explore themselves.
    CEdit* Explore(TreeItem selected);
    // "Edit": the node's editor; what it confirms is done through the file's document. True
    // when the file's items were listed again.
    bool Edit(TreeItem selected);
    // "Rename" of a string entry: "Select File..." on its name; the new name as one edit.
    CEdit* Rename(TreeItem selected);
    void SetTopOfDrawingTree(TreeItem selected);
    // "Output Tree" into `path` ("tree.txt" in the folder the host chooses).
    void OutputTree(TreeItem selected, const std::string& path);
    CEdit* RemoveNode(TreeItem selected);
    CEdit* ReplaceNode(TreeItem selected);
    CEdit* CutNode(TreeItem selected);
    // Keeps a copy of the node and its sub-tree; each "Paste Node" puts a fresh copy of it.
    void CopyNode(TreeItem selected);
    CEdit* PasteNode(TreeItem selected);
    CEdit* InsertPoint(TreeItem selected);
    CEdit* InsertPlane(TreeItem selected);
    CEdit* InsertString(TreeItem selected);
    CEdit* InsertChildNode(TreeItem selected);
    void SelectPoint(TreeItem selected);
    // An edit made for the file by a command outside the core ("Import Model...", "Replace
    // Texture..."): done through the file's document, and a 3DO's items listed again.
    CEdit* Apply(CRavolaFile& file, std::unique_ptr<CEdit> edit);
    void View3doStats();

    // Runs a command of the pop-up menus by its id on the selected item; false for an id these
    // commands do not handle ("Explore", "Save Selected File As...", "Output Tree" and
    // "View 3do Stats" need the host's choices).
    bool Run(int command, TreeItem selected);

    // After an undo or redo of one of these edits: the file's items again.
    void Refresh(const Change& change);
    // Whether the command would act on the selected item (false: it would do nothing); any
    // command of the tree menus, those that open dialogs too.
    bool Applies(int command, TreeItem selected) const;
    // The file is going away: what Cut or Copy kept of it goes too.
    void Forget(const CRavolaFile& file);

    // What "Paste Node" puts in place: the last node cut, or the copy kept by "Copy Node".
    Node* m_CutNode = nullptr;
    bool m_CutIsCopy = false;
    C3do* m_CutFile = nullptr; // the file whose repository holds m_CutNode

private:
    struct Target {
        Node* node = nullptr;
        C3do* file = nullptr;
        Node* holder = nullptr; // the node whose slot holds it (the item's parent node)
    };
    Target NodeAt(TreeItem selected) const;
    C3do* FileOfItem(TreeItem item) const;
    CEditableDocument* DocumentFor(CRavolaFile& file) const;
    CEdit* Commit(CRavolaFile& file, std::unique_ptr<CEdit> edit);
    void Announce(CRavolaFile& file, const Change& change);
    CEdit* PutInSlot(const Target& t, Node* node, const char* text);

    ITreePanel& m_Panel;
    DocumentOf m_DocumentOf;
    // Edits of files without a document: done, and kept as long as the commands.
    std::vector<std::unique_ptr<CEdit>> m_Unowned;
};

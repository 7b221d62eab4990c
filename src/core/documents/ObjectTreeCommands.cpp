/*
 * Carries out the object tree's menu commands on the item the user picked. A node command resolves
 * the item to a node, its file and the parent holding it, builds an edit, and hands it to Commit,
 * which passes it to the file's document or applies it directly when there is none; the tree lines
 * are then rebuilt. Cut and Copy share one clipboard with Paste, and Forget must clear it before
 * the clipboard's file goes away. Choosing the drawing's top node or a point is not an edit: it
 * sets the file's field and announces the change.
 */
#include "documents/ObjectTreeCommands.h"

#include "documents/Commands.h"
#include "documents/Document3do.h"
#include "documents/FileItems.h"
#include "documents/FileKinds.h"
#include "documents/NewNode.h"
#include "documents/NodeDialogs.h"
#include "documents/NodeEdits.h"
#include "documents/RecordExplore.h"
#include "documents/TableEdits.h"
#include "foundations/AtomicFile.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Observer.h"
#include "images/ImageFile.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/NodeCopy.h"
#include "model3do/NodeFactory.h"
#include "model3do/NodeStatistics.h"
#include "model3do/SubTree.h"

#include <vector>

// The image test comes before the savable test, so an image entry gets the string menu whatever
// IsSavableKind says of its kind. No selection gives the plain tree menu.
TreeMenu TreeMenuFor(const Observer* object) {
    if (!object)
        return TreeMenu::Tree;
    if (object->m_Kind == KIND_IMAGE)
        return TreeMenu::StringEntry;
    if (!IsSavableKind(object->m_Kind))
        return TreeMenu::Tree;
    return object->m_Kind == KIND_3DO ? TreeMenu::File3do : TreeMenu::File;
}

const char* TreeMenuName(TreeMenu menu) {
    switch (menu) {
    case TreeMenu::File: return "File Menu";
    case TreeMenu::File3do: return "3do Menu";
    default: return "Tree Menu";
    }
}

// The lists are function statics, so the returned reference stays valid after the call.
const std::vector<int>& TreeMenuCommands(TreeMenu menu) {
    using namespace cmd;
    // EditNode needs its cmd:: prefix: NodeDialogs.h declares a global function of the same name,
    // and with the using directive the bare name would be ambiguous.
    static const std::vector<int> tree = {Explore, cmd::EditNode, SetTopOfDrawingTree, 0,
                                          RemoveNode, ReplaceNode, 0, CutNode, CopyNode,
                                          PasteNode, 0, InsertPoint, InsertPlane, InsertString,
                                          InsertChildNode, 0, SelectPoint, 0, View3doStats};
    static const std::vector<int> file = {Explore, 0, cmd::SaveSelectedFileAs,
                                          cmd::ReplaceTexture};
    static const std::vector<int> file3do = {Explore, 0, cmd::SaveSelectedFileAs, OutputTree, 0,
                                             cmd::ImportModel, 0, View3doStats};
    static const std::vector<int> entry = {Explore, Rename};
    switch (menu) {
    case TreeMenu::File: return file;
    case TreeMenu::File3do: return file3do;
    case TreeMenu::StringEntry: return entry;
    default: return tree;
    }
}

// True means the command was found here, not that it changed anything: the edit a method returns
// is dropped, so a cancelled command also gives true. Explore, OutputTree and View3doStats have no
// entry and must be called directly.
bool CObjectTreeCommands::Run(int command, TreeItem selected) {
    using Command = void (*)(CObjectTreeCommands&, TreeItem);
    static const std::pair<int, Command> table[] = {
        {32834, [](CObjectTreeCommands& c, TreeItem i) { c.Edit(i); }},
        {32825, [](CObjectTreeCommands& c, TreeItem i) { c.SetTopOfDrawingTree(i); }},
        {32828, [](CObjectTreeCommands& c, TreeItem i) { c.Rename(i); }},
        {32829, [](CObjectTreeCommands& c, TreeItem i) { c.RemoveNode(i); }},
        {32830, [](CObjectTreeCommands& c, TreeItem i) { c.ReplaceNode(i); }},
        {32831, [](CObjectTreeCommands& c, TreeItem i) { c.InsertPoint(i); }},
        {32837, [](CObjectTreeCommands& c, TreeItem i) { c.InsertPlane(i); }},
        {32832, [](CObjectTreeCommands& c, TreeItem i) { c.InsertString(i); }},
        {32833, [](CObjectTreeCommands& c, TreeItem i) { c.InsertChildNode(i); }},
        {32862, [](CObjectTreeCommands& c, TreeItem i) { c.CutNode(i); }},
        {32863, [](CObjectTreeCommands& c, TreeItem i) { c.CopyNode(i); }},
        {32864, [](CObjectTreeCommands& c, TreeItem i) { c.PasteNode(i); }},
        {32884, [](CObjectTreeCommands& c, TreeItem i) { c.SelectPoint(i); }},
    };
    for (const auto& [id, run] : table)
        if (id == command) {
            run(*this, selected);
            return true;
        }
    return false;
}

CObjectTreeCommands::CObjectTreeCommands(ITreePanel& panel, DocumentOf documentOf)
    : m_Panel(panel), m_DocumentOf(std::move(documentOf)) {}

// Gives an empty target when the item is no node or its node reaches no file, so callers need test
// only `node` before they use `file`. `holder` can still be null, and PutInSlot checks for that.
CObjectTreeCommands::Target CObjectTreeCommands::NodeAt(TreeItem selected) const {
    Target t;
    t.node = selected ? dynamic_cast<Node*>(m_Panel.GetItemObject(selected)) : nullptr;
    if (!t.node)
        return {};
    t.file = t.node->GetTop()->GetFile();
    if (!t.file)
        return {};
    // A node shared by several parents is edited in the place the user picked it.
    auto* above = dynamic_cast<Node*>(m_Panel.GetItemObject(m_Panel.GetParentItem(selected)));
    // The tree item above wins over m_Parent. With a node shared by A and B whose m_Parent is A,
    // picking it under B makes B the holder, so only B's slot changes. SlotOf confirms that the
    // candidate really holds the node, which a stale tree item or parent link would not.
    if (above && SlotOf(*above, t.node) >= 0)
        t.holder = above;
    else if (t.node->m_Parent && SlotOf(*t.node->m_Parent, t.node) >= 0)
        t.holder = t.node->m_Parent;
    return t;
}

C3do* CObjectTreeCommands::FileOfItem(TreeItem item) const {
    // The search starts at the item itself, so a file's own item gives that file. The guard ends
    // the climb after 65536 steps should the panel's parent links ever form a loop.
    for (int guard = 0; item && guard < 1 << 16; ++guard, item = m_Panel.GetParentItem(item))
        if (auto* file = dynamic_cast<C3do*>(m_Panel.GetItemObject(item)))
            return file;
    return nullptr;
}

// `edit` must not be null, since it is applied without a test when the file has no document. The
// returned pointer is for looking at only; the document or m_Unowned has the edit.
CEdit* CObjectTreeCommands::Commit(CRavolaFile& file, std::unique_ptr<CEdit> edit) {
    CEditableDocument* doc = DocumentFor(file);
    // Taken before the move, which leaves `edit` empty.
    CEdit* done = edit.get();
    if (doc) {
        doc->Do(std::move(edit));
    } else {
        edit->Apply();
        // Kept rather than dropped, so that the pointer given back stays valid after the call.
        m_Unowned.push_back(std::move(edit));
    }
    return done;
}

// Accepts null, unlike Commit, so the result of an edit maker can be passed straight in. Only a
// C3do has its tree lines rebuilt here.
CEdit* CObjectTreeCommands::Apply(CRavolaFile& file, std::unique_ptr<CEdit> edit) {
    if (!edit)
        return nullptr;
    CEdit* done = Commit(file, std::move(edit));
    if (auto* model = dynamic_cast<C3do*>(&file))
        RebuildFileItems(*model, m_Panel);
    return done;
}

// The m_DocumentOf callback is asked first; a C3do falls back on its own m_Document. Null is a
// normal result, and callers must cope with a file that has no document.
CEditableDocument* CObjectTreeCommands::DocumentFor(CRavolaFile& file) const {
    CEditableDocument* doc = m_DocumentOf ? m_DocumentOf(file) : nullptr;
    if (!doc)
        if (auto* c3do = dynamic_cast<C3do*>(&file))
            doc = c3do->m_Document;
    return doc;
}

// Without a document there is nobody to tell, and the call does nothing.
void CObjectTreeCommands::Announce(CRavolaFile& file, const Change& change) {
    CEditableDocument* doc = DocumentFor(file);
    if (doc)
        doc->Announce(change);
}

// Picks an editor by the object's type and returns the edit it led to. Null does not mean that
// nothing changed, because points and objects with their own Explore make their changes
// themselves.
CEdit* CObjectTreeCommands::Explore(TreeItem selected) {
    Observer* object = selected ? m_Panel.GetItemObject(selected) : nullptr;
    if (!object)
        return nullptr;
    IEditors& editors = *Host().editors;
    C3do* file = FileOfItem(selected);
    // Points come before the test for a file above the item, since they find their file through
    // m_Owner.
    if (auto* point = dynamic_cast<Point3D*>(object)) {
        // The points editor makes its own edits through the document.
        if (point->m_Owner && !point->m_Owner->m_EditHost) {
            // A file without a document lends the editor a temporary one, which is gone when this
            // block ends.
            CEditableDocument* doc = DocumentFor(*point->m_Owner);
            CEditableDocument scratch;
            ExplorePoint(doc ? *doc : scratch, *point, nullptr);
        } else {
            // Reached when the point has no owner or its owner has an m_EditHost; the point then
            // opens its own editor.
            point->Explore();
        }
        return nullptr;
    }
    // The edits below need a file to work on, so an object with no C3do above it looks after
    // itself.
    if (!file) {
        object->Explore();
        return nullptr;
    }
    if (auto* four = dynamic_cast<CFourValues*>(object)) {
        // The index is the record's place in whichever table owns it, planes or normals: the third
        // normal gives 2. It stays -1 if neither table has the record.
        int index = -1;
        for (std::size_t i = 0; i < file->m_Planes.size(); ++i)
            if (file->m_Planes[i].get() == four)
                index = static_cast<int>(i);
        for (std::size_t i = 0; i < file->m_Normals.size(); ++i)
            if (file->m_Normals[i].get() == four)
                index = static_cast<int>(i);
        // The editor works on a copy, so Cancel leaves the record untouched and OK hands the new
        // numbers to the edit.
        std::array<double, 4> values{};
        for (int i = 0; i < 4; ++i)
            values[static_cast<std::size_t>(i)] = four->m_Values[i].m_Value;
        if (!editors.EditPlane(values))
            return nullptr;
        return Commit(*file, MakeFourValuesEdit(*file, *four, index, values));
    }
    if (auto* handle = dynamic_cast<CHandles*>(object)) {
        int index = -1;
        for (std::size_t i = 0; i < file->m_Handles.size(); ++i)
            if (file->m_Handles[i].get() == handle)
                index = static_cast<int>(i);
        // Local copies again: the handle itself changes only through the edit.
        std::int32_t stringOffset = handle->StringOffset();
        std::int32_t treeOffset = handle->TreeOffset();
        if (!editors.EditHandle(stringOffset, treeOffset))
            return nullptr;
        return Commit(*file, MakeHandleEdit(*file, *handle, index, stringOffset, treeOffset));
    }
    if (auto* value = dynamic_cast<DataValue*>(object)) {
        // The editor takes a 32-bit integer, so what it confirms is stored as a whole number.
        std::int32_t v = TruncToInt32(value->m_Value);
        if (!editors.EditValue(v))
            return nullptr;
        return Commit(*file, MakeDataValueEdit(file, *value, static_cast<double>(v)));
    }
    object->Explore();
    return nullptr;
}

bool CObjectTreeCommands::Edit(TreeItem selected) {
    Target t = NodeAt(selected);
    // EditNode gives 0 when the tree need not be listed again, including for a node without an
    // editor, so false here does not by itself mean that the node is unchanged.
    if (!t.node || !EditNode(*t.node, DocumentFor(*t.file)))
        return false;
    RebuildFileItems(*t.file, m_Panel);
    return true;
}

CEdit* CObjectTreeCommands::Rename(TreeItem selected) {
    auto* entry = selected ? dynamic_cast<CImageFile*>(m_Panel.GetItemObject(selected)) : nullptr;
    C3do* file = entry ? FileOfItem(selected) : nullptr;
    if (!file)
        return nullptr;
    std::optional<std::string> name = Host().editors->EditImageName(entry->m_Name);
    // Cancelling or confirming the same name makes no edit, which keeps an empty step out of the
    // document's history.
    if (!name || *name == entry->m_Name)
        return nullptr;
    auto edit = Commit(*file, MakeRenameStringEdit(*file, *entry, *name));
    RebuildFileItems(*file, m_Panel);
    return edit;
}

// Looks the node up without NodeAt, which would return nothing for a node without a file and so
// hide the message below.
void CObjectTreeCommands::SetTopOfDrawingTree(TreeItem selected) {
    auto* node = selected ? dynamic_cast<Node*>(m_Panel.GetItemObject(selected)) : nullptr;
    if (!node)
        return;
    C3do* file = node->GetTop()->GetFile();
    if (!file) {
        ShowMessage("Cannot Find Parent Object");
        return;
    }
    // Set directly and not through an edit, so undo does not bring the former top back. The
    // announcement uses the File target, which Refresh takes as a sign that no tree line changed.
    file->m_TopNode = node;
    Announce(*file, {ChangeTarget::File, ChangeKind::Changed, file, node, -1});
}

void CObjectTreeCommands::OutputTree(TreeItem selected, const std::string& path) {
    auto* file = selected ? dynamic_cast<C3do*>(m_Panel.GetItemObject(selected)) : nullptr;
    if (!file) {
        ShowMessage("Cannot Output Tree");
        return;
    }
    AtomicFileWriter out(path);
    if (!out.IsOpen()) {
        LogErr() << StrFormat("Cannot Open %s for writing", path.c_str()) << std::endl;
        return;
    }
    file->OutputTree(out.Stream());
    // Writing can still fail after the open succeeded, so the result of Commit is checked too and
    // logged with the same text.
    if (!out.Commit())
        LogErr() << StrFormat("Cannot Open %s for writing", path.c_str()) << std::endl;
}

// Swaps `node` into the slot that holds the target. A null holder is refused with a message;
// otherwise NodeAt has already found the node in the holder, so SlotOf cannot give the -1 that
// CSetChildSlotEdit would use as an index.
CEdit* CObjectTreeCommands::PutInSlot(const Target& t, Node* node, const char* text) {
    if (!t.holder) {
        ShowMessage(StrFormat("Failed to replace node could not location (%s)",
                              t.node->Describe().c_str()));
        return nullptr;
    }
    return Commit(*t.file, std::make_unique<CSetChildSlotEdit>(text, *t.file, *t.holder,
                                                               SlotOf(*t.holder, t.node), node));
}

CEdit* CObjectTreeCommands::RemoveNode(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node || !AskYesNo("I'm removing a tree Node OK?", Question::RemoveNode))
        return nullptr;
    // The slot is filled with an empty node rather than erased, so the holder keeps its child
    // count and the other children keep their positions.
    auto* empty = new EmptyNode(0, t.holder ? t.holder : t.node->m_Parent);
    // Adopted before it is put in the slot: if PutInSlot refuses, the repository still owns the
    // node and it does not leak.
    AdoptNode(*t.file, empty);
    auto edit = PutInSlot(t, empty, "Remove Node");
    if (edit)
        RebuildFileItems(*t.file, m_Panel, t.holder);
    return edit;
}

CEdit* CObjectTreeCommands::ReplaceNode(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node)
        return nullptr;
    Node* made =
        CreateNodeByDialog(*t.file, 0, t.holder ? t.holder : t.node->m_Parent);
    // Null means no node was made, and the tree is left as it was.
    if (!made)
        return nullptr;
    auto edit = PutInSlot(t, made, "Replace Node");
    if (edit)
        RebuildFileItems(*t.file, m_Panel, made);
    return edit;
}

CEdit* CObjectTreeCommands::CutNode(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node)
        return nullptr;
    auto* empty = new EmptyNode(0, t.holder ? t.holder : t.node->m_Parent);
    AdoptNode(*t.file, empty);
    auto edit = PutInSlot(t, empty, "Cut Node");
    if (!edit)
        return nullptr;
    // The clipboard is filled only once the edit exists, so a failed cut keeps what was there
    // before. The bare pointer stays good because the repository goes on owning a node that has
    // left its slot.
    m_CutNode = t.node;
    m_CutIsCopy = false;
    m_CutFile = t.file;
    RebuildFileItems(*t.file, m_Panel, t.holder);
    return edit;
}

void CObjectTreeCommands::CopyNode(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node)
        return;
    // Copied now rather than at paste time, so later edits of the original do not show up in what
    // is pasted. The file's tree is not changed, hence no edit.
    Node* copy = CopySubTree(*t.node, *t.file);
    if (!copy) {
        ShowMessage("Copy Node Not Working");
        return;
    }
    m_CutNode = copy;
    m_CutIsCopy = true;
    m_CutFile = t.file;
}

namespace {
// Whether `node` lies in the sub-tree of `root` (root included); shared nodes are walked once.
bool InSubTree(Node* root, const Node* node) {
    return VisitSubTree(root, [node](Node* n) { return n == node; });
}
} // namespace

// Puts the clipboard's node in place of the selected one, whose sub-tree leaves with it. A node
// cut in this file goes in itself, and the clipboard is not emptied, so pasting it a second time
// normally leaves one node shared by two slots. The file test works on a cut node because cutting
// leaves its m_Parent in place, and GetTop can still climb from it.
CEdit* CObjectTreeCommands::PasteNode(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node || !m_CutNode)
        return nullptr;
    // A node of another file would outlive neither its file nor its tables there: that file
    // gets a copy of its own, as does every paste of a copied node.
    Node* put = m_CutNode;
    // Pasted under itself (a cut undone, then pasted inside the node) it would become its own
    // descendant: a copy goes there instead.
    if (m_CutIsCopy || m_CutNode->GetTop()->GetFile() != t.file ||
        (t.holder && InSubTree(m_CutNode, t.holder)))
        put = CopySubTree(*m_CutNode, *t.file);
    if (!put) {
        ShowMessage("Copy Node Not Working");
        return nullptr;
    }
    auto edit = PutInSlot(t, put, "Paste Node");
    if (edit)
        RebuildFileItems(*t.file, m_Panel, put);
    return edit;
}

// The selected node serves only to find the file; the point goes into the file's table, not under
// the node.
CEdit* CObjectTreeCommands::InsertPoint(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node)
        return nullptr;
    // The new point takes the next free index: with 10 points, numbered 0 to 9, it becomes 10.
    auto point = std::make_unique<Point3D>(t.file, t.file->m_PointCount);
    // The edit takes ownership on the next line, so the editor below needs this plain pointer.
    Point3D* added = point.get();
    auto edit = Commit(*t.file, std::make_unique<CAddPointEdit>(*t.file, std::move(point)));
    // The point stays whether or not its editor is confirmed; the editor opens without a
    // document, and what it confirms is a second edit.
    CEditableDocument* doc = DocumentFor(*t.file);
    CEditableDocument scratch;
    ExplorePoint(doc ? *doc : scratch, *added, nullptr);
    RebuildFileItems(*t.file, m_Panel);
    return edit;
}

// As with InsertPoint, the selected node only tells which file gets the record.
CEdit* CObjectTreeCommands::InsertPlane(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node)
        return nullptr;
    // A cancelled editor adds nothing.
    std::array<double, 4> values{0, 0, 0, 0};
    if (!Host().editors->EditPlane(values))
        return nullptr;
    auto plane = std::make_unique<CPlanes>();
    for (int i = 0; i < 4; ++i)
        plane->m_Values[i].m_Value = values[static_cast<std::size_t>(i)];
    auto edit = Commit(*t.file, MakeAddPlaneEdit(*t.file, std::move(plane)));
    RebuildFileItems(*t.file, m_Panel);
    return edit;
}

// Cancelling the name editor does not cancel the command: the string is still added, as "unknown".
CEdit* CObjectTreeCommands::InsertString(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node)
        return nullptr;
    std::string text = "unknown";
    if (std::optional<std::string> name = Host().editors->EditImageName(text))
        text = *name;
    auto edit = Commit(*t.file, std::make_unique<CAddStringEdit>(*t.file, text));
    RebuildFileItems(*t.file, m_Panel);
    return edit;
}

CEdit* CObjectTreeCommands::InsertChildNode(TreeItem selected) {
    Target t = NodeAt(selected);
    if (!t.node)
        return nullptr;
    // Only a node whose fixed child count is -1 can grow. Any other count means a set number of
    // slots, which ReplaceNode can refill but nothing may extend.
    if (t.node->GetFixedChildCount() != -1) {
        ShowMessage("You Cannot Insert a Child to this object\nit is fully populated use "
                    "replace instead");
        return nullptr;
    }
    Node* made = CreateNodeByDialog(*t.file, 0, t.node);
    if (!made)
        return nullptr;
    auto edit = Commit(*t.file,
                       std::make_unique<CAddChildEdit>("Insert Child Node", *t.file, *t.node, made));
    RebuildFileItems(*t.file, m_Panel, t.node);
    return edit;
}

void CObjectTreeCommands::SelectPoint(TreeItem selected) {
    auto* point = selected ? dynamic_cast<Point3D*>(m_Panel.GetItemObject(selected)) : nullptr;
    if (!point || !point->m_Owner)
        return;
    // The choice is a field of the owning file and not an edit, so undo does not touch it; the
    // announcement lets the views follow.
    point->m_Owner->m_SelectedPoint = point;
    Announce(*point->m_Owner,
             {ChangeTarget::Record, ChangeKind::Changed, point->m_Owner, point, point->m_Index});
}

void CObjectTreeCommands::View3doStats() {
    // The counts of the last tree read, whatever item is selected.
    if (Host().lastTreeRead)
        Host().lastTreeRead->Counts().Print(LogOut());
}

// Brings the panel up to date after a change, doing as little as the change allows: one line for a
// point, the value lines for a file that is not a C3do, and a rebuild for the rest.
void CObjectTreeCommands::Refresh(const Change& change) {
    auto* point = dynamic_cast<Point3D*>(change.object);
    if (change.target == ChangeTarget::Record && point) {
        // The item may have been deleted (or be another panel's): the handle is checked.
        if (point->m_TreeItem && m_Panel.GetItemObject(point->m_TreeItem) == point)
            m_Panel.SetItemText(point->m_TreeItem, point->TreeText());
        return;
    }
    if (!change.file)
        return;
    auto* file = dynamic_cast<C3do*>(change.file);
    if (!file) {
        // A track's or the cameras' values: every line that shows one again.
        RefreshFileItems(*change.file, m_Panel);
        return;
    }
    // Choosing the top of the drawing changes no line of the file.
    if (change.target == ChangeTarget::File)
        return;
    // Only a Tree change names a node to pass on; for a changed record the file's lines are
    // rebuilt with none.
    auto* node = change.target == ChangeTarget::Tree ? dynamic_cast<Node*>(change.object) : nullptr;
    RebuildFileItems(*file, m_Panel, node && node->m_Flavor != 0xFFFF ? node : nullptr);
}

// Tells whether a command has something to work on, by tests that follow those the commands make
// themselves. A condition changed in one place should be changed in the other, or the menu will
// offer commands that do nothing.
bool CObjectTreeCommands::Applies(int command, TreeItem selected) const {
    Observer* object = selected ? m_Panel.GetItemObject(selected) : nullptr;
    auto* node = dynamic_cast<Node*>(object);
    // The node commands other than Set Top need the node's file.
    const bool nodeInFile = node && node->GetTop()->GetFile();
    switch (command) {
    case cmd::Explore:
    case cmd::OutputTree: // says "Cannot Output Tree" for anything but a 3DO file
        return object != nullptr;
    case cmd::View3doStats:
        return true;
    case cmd::SetTopOfDrawingTree:
        return node != nullptr;
    case cmd::EditNode:
    case cmd::RemoveNode:
    case cmd::ReplaceNode:
    case cmd::CutNode:
    case cmd::CopyNode:
    case cmd::InsertPoint:
    case cmd::InsertPlane:
    case cmd::InsertString:
    case cmd::InsertChildNode:
        return nodeInFile;
    case cmd::PasteNode:
        // Also needs a filled clipboard, which Forget may have emptied since the cut or copy.
        return nodeInFile && m_CutNode;
    case cmd::SelectPoint: {
        auto* point = dynamic_cast<Point3D*>(object);
        return point && point->m_Owner;
    }
    case cmd::SaveSelectedFileAs: {
        auto* file = dynamic_cast<CRavolaFile*>(object);
        return file && IsSavableKind(file->m_Kind);
    }
    case cmd::Rename:
        return object && object->m_Kind == KIND_IMAGE;
    case cmd::ImportModel: {
        // The object goes under the tree's root: a file whose tree was declined or could not
        // be read keeps its tree's bytes as they were, and would not write it.
        auto* file = dynamic_cast<C3do*>(object);
        // A file not yet loaded is let through, since its missing root says nothing yet; once
        // loaded, it must have one.
        return file && file->m_Variant != 2 && (!file->m_Loaded || file->m_Root);
    }
    case cmd::ReplaceTexture: {
        auto* mip = dynamic_cast<CMip*>(object);
        return mip && mip->m_Variant != MipVariant::Hollo;
    }
    default:
        return false;
    }
}

// To be called while the file still exists, before its nodes go: m_CutNode is a bare pointer, and
// a later paste would read freed memory. A clipboard filled from another file is kept.
void CObjectTreeCommands::Forget(const CRavolaFile& file) {
    if (m_CutFile != &file)
        return;
    m_CutNode = nullptr;
    m_CutFile = nullptr;
    m_CutIsCopy = false;
}

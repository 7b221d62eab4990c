/*
 * Applies and undoes two import steps: adding a prepared object to a 3DO file, and replacing a
 * mip's picture. Adding appends points, strings, handles and the sub-tree at the ends of the
 * file's lists, and undoing takes the same number off those ends, so it relies on every later
 * addition having been undone first. Points move back into the edit on undo, which lets the object
 * be applied again.
 */
#include "documents/ImportEdits.h"

#include "documents/NodeEdits.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Polygons.h"
#include "model3do/Tables.h"

#include <set>

namespace {
// Goes through the sub-tree depth first; the set makes a node that hangs in several places count
// once, and also ends the recursion should a node lead back to itself.
void ComputePlanes(Node* node, std::set<Node*>& seen) {
    if (!node || !seen.insert(node).second)
        return;
    if (auto* p = dynamic_cast<NodePolygon*>(node))
        p->ComputePlane();
    for (Node* child : node->m_Children)
        ComputePlanes(child, seen);
}
} // namespace

CAddObjectEdit::CAddObjectEdit(std::string text, C3do& file, NewObject object)
    : CEdit(std::move(text), &file), m_3do(file), m_Object(std::move(object)),
      m_StringCount(m_Object.strings.size()) {}

CAddObjectEdit::~CAddObjectEdit() = default;

Change CAddObjectEdit::DoApply() {
    C3do& f = m_3do;
    // The file takes over each point, so the edit's pointers are null until DoRevert refills them.
    for (auto& point : m_Object.points) {
        point->m_Owner = &f;
        f.AddPoint(point.release());
    }
    for (const auto& [text, offset] : m_Object.strings)
        f.AddString(text, offset);
    // Handles, their roots and the count grow together, a null root included, because DoRevert
    // pops all three once for each handle. The reference taken here is separate from the one for
    // the holder below.
    for (const auto& [name, root] : m_Object.handles) {
        auto handle = std::make_unique<CHandles>();
        handle->m_Values[0] = DataValue(name, "Unknown");
        handle->m_Values[1] = DataValue(0, "Unknown");
        f.m_Handles.push_back(std::move(handle));
        f.m_HandleRoots.push_back(root);
        ++f.m_HandleCount;
        if (root)
            ++root->m_RefCount;
    }
    Node* object = m_Object.root;
    m_TreeReadBefore = f.m_TreeRead;
    m_OldRoot = f.m_Root;
    m_OldTop = f.m_TopNode;
    m_RootChanged = false;
    // In a file without a tree the object becomes the tree, and the null holder tells DoRevert
    // that there is no child to take out.
    if (!f.m_Root) {
        f.m_Root = f.m_TopNode = object;
        f.m_TreeRead = true;
        m_RootChanged = true;
        m_Holder = nullptr;
    } else {
        m_Holder = dynamic_cast<NodeFour*>(f.m_Root);
        if (!m_Holder) {
            // A root that holds a fixed set of children: both go into a new group.
            auto* group = new NodeFour(0, nullptr);
            AdoptNode(f, group);
            group->AddChild(f.m_Root);
            m_Holder = group;
            f.m_Root = group;
            // The top node follows to the new group only if it was the root itself; otherwise it
            // stays where it was.
            if (m_OldTop == m_OldRoot)
                f.m_TopNode = group;
            m_RootChanged = true;
        }
        m_Holder->AddChild(object);
        if (object) {
            ++object->m_RefCount;
            object->m_Parent = m_Holder;
        }
    }
    std::set<Node*> seen;
    ComputePlanes(object, seen);
    f.m_BoundsDirty = 1;
    return {ChangeTarget::Tree, ChangeKind::Inserted, &f, object, -1};
}

Change CAddObjectEdit::DoRevert() {
    C3do& f = m_3do;
    Node* object = m_Object.root;
    if (m_Holder) {
        // The object was added as the last child, so popping the last one removes exactly it.
        m_Holder->m_Children.pop_back();
        if (object) {
            --object->m_RefCount;
            object->m_Parent = nullptr;
        }
    }
    if (m_RootChanged) {
        f.m_Root = m_OldRoot;
        f.m_TopNode = m_OldTop;
        f.m_TreeRead = m_TreeReadBefore;
        m_Holder = nullptr;
    }
    for (std::size_t i = 0; i < m_Object.handles.size(); ++i) {
        if (Node* root = f.m_HandleRoots.back())
            --root->m_RefCount;
        f.m_HandleRoots.pop_back();
        f.m_Handles.pop_back();
        --f.m_HandleCount;
    }
    for (std::size_t i = 0; i < m_StringCount; ++i)
        std::unique_ptr<ObjectRoot>(f.m_Strings.ReleaseLast()).reset();
    const std::size_t points = m_Object.points.size();
    // Runs backwards to keep the order: with three points, the table's last one returns to
    // points[2], then points[1], then points[0].
    for (std::size_t i = points; i-- > 0;) {
        std::unique_ptr<Point3D>& p = f.m_Points.back();
        // A removed point must not stay selected, as it no longer belongs to the file.
        if (f.m_SelectedPoint == p.get())
            f.m_SelectedPoint = nullptr;
        m_Object.points[i] = std::move(p);
        f.m_Points.pop_back();
        --f.m_PointCount;
    }
    f.m_BoundsDirty = 1;
    return {ChangeTarget::Tree, ChangeKind::Removed, &f, object, -1};
}

struct MipPictureBefore {
    CMip::Picture picture;
};

CReplaceMipEdit::CReplaceMipEdit(std::string text, CMip& mip, std::vector<std::uint8_t> bytes)
    : CEdit(std::move(text), &mip), m_Mip(mip), m_After(std::move(bytes)) {}

CReplaceMipEdit::~CReplaceMipEdit() = default;

Change CReplaceMipEdit::DoApply() {
    // The current picture has to be taken before Replace overwrites it; each redo takes it anew,
    // since DoRevert gives it away.
    m_Before = std::make_unique<MipPictureBefore>(MipPictureBefore{m_Mip.CurrentPicture()});
    m_Mip.Replace(m_After);
    return {ChangeTarget::File, ChangeKind::Changed, &m_Mip, &m_Mip, -1};
}

Change CReplaceMipEdit::DoRevert() {
    if (m_Before)
        m_Mip.PutPicture(std::move(m_Before->picture));
    m_Before.reset();
    return {ChangeTarget::File, ChangeKind::Changed, &m_Mip, &m_Mip, -1};
}

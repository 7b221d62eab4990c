#pragma once

#include "documents/Edit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3do;
class CMip;
class Node;
class Point3D;

// An object made for a 3DO file outside it ("Import Model..."): a sub-tree whose nodes the
// file's repository already owns, and the records it refers to, numbered to follow the file's
// tables (point i of `points` becomes point PointCount + i, string offsets follow the last).
struct NewObject {
    Node* root = nullptr;
    std::vector<std::unique_ptr<Point3D>> points;
    std::vector<std::pair<std::string, std::int32_t>> strings; // text, string offset
    std::vector<std::pair<std::int32_t, Node*>> handles;       // name's string offset, root
};

// Puts a new object into the file as one step: its records appended to the tables, its
// handles, and its sub-tree as the last child of the root group (a root of another kind is
// put into a new group beside it; a file without a tree gets it as its tree).
class CAddObjectEdit : public CEdit {
public:
    CAddObjectEdit(std::string text, C3do& file, NewObject object);
    ~CAddObjectEdit() override;

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    C3do& m_3do;
    NewObject m_Object;
    std::size_t m_StringCount;
    Node* m_Holder = nullptr;  // the group it went into
    Node* m_OldRoot = nullptr; // the root before, when the edit changed it
    Node* m_OldTop = nullptr;
    bool m_RootChanged = false;
    bool m_TreeReadBefore = false;
};

// "Replace Texture...": the mip's picture becomes the one these bytes hold (a whole mip file),
// which the mip then writes as its own; undone, it is what it was.
class CReplaceMipEdit : public CEdit {
public:
    CReplaceMipEdit(std::string text, CMip& mip, std::vector<std::uint8_t> bytes);
    ~CReplaceMipEdit() override;

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    CMip& m_Mip;
    std::vector<std::uint8_t> m_After;
    std::unique_ptr<struct MipPictureBefore> m_Before;
};

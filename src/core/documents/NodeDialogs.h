#pragma once

#include "documents/Edit.h"
#include "foundations/ValueDialogs.h"

#include <memory>
#include <string>
#include <vector>

class C3do;
class Node;
class NodeEleven;
class NodeSrb;

// The node editors without their windows. Each opens with the node's values, keeps its own
// copy while shown, and on OK gives one edit of the node (MakeEdit) that the document does;
// Cancel leaves the node as it was. Values the file cannot hold are refused on OK.

// One value of a node as its editor shows it.
struct NodeField {
    const char* label;
    CValueDialog::FieldType type;
    double (*get)(const Node&);
    void (*set)(Node&, double);
    // What the file can hold of it.
    enum class Holds { Any, PointIndex, Transform } holds = Holds::Any;
};

// A node editor that is a list of labelled numbers: the generic one- and two-value editors
// of the plane selectors, selectors and sub-objects, "3DO Object Position Editor..." and
// "Bounding Box Editor".
class CNodeFieldsDialog : public CValueDialog {
public:
    CNodeFieldsDialog(Node& node, std::vector<NodeField> fields);

    int FieldCount() const override { return static_cast<int>(m_Fields.size()); }
    std::string Label(int field) const override { return m_Fields[Index(field)].label; }
    std::string Text(int field) const override;
    FieldType TypeOf(int field) const override { return m_Fields[Index(field)].type; }

    std::unique_ptr<CEdit> MakeEdit() const;

    Node& m_Node;
    std::vector<double> m_Values;

protected:
    void Store(int field, double value) override { m_Values[Index(field)] = value; }
    std::optional<std::string> Refuse(int field, double value) const override;

private:
    static std::size_t Index(int field) { return static_cast<std::size_t>(field); }
    std::vector<NodeField> m_Fields;
    std::vector<double> m_Opened;
};

// "Flavor 3 Node Srb Editor" on a sprite node: the colour word shown as Red, Green, Blue and
// Alpha, "Select" opening the colour chooser.
class CEditSrb : public CValueDialog {
public:
    static constexpr const char* kCaption = "Flavor 3 Node Srb Editor";
    enum { kStringOffset, kVertexNumber, kRed, kGreen, kBlue, kAlpha, kScale, kUnknown };
    explicit CEditSrb(NodeSrb& node);

    int FieldCount() const override { return 8; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;
    FieldType TypeOf(int field) const override;
    int ButtonCount() const override { return 1; }
    std::string ButtonLabel(int) const override { return "Select"; }
    int ButtonField(int) const override { return kBlue; }

    // Alpha × 16777216 + Red × 65536 + Green × 256 + Blue.
    std::int32_t ColourWord() const;
    std::unique_ptr<CEdit> MakeEdit() const;

    NodeSrb& m_Node;
    std::int32_t m_StringOffset, m_VertexNumber, m_Red, m_Green, m_Blue, m_Alpha, m_Second;
    float m_Scale;

protected:
    void Store(int field, double value) override;
    std::optional<std::string> Refuse(int field, double value) const override;
    // "Select": the chooser preset to the colour; its choice with Alpha 255, or nothing on
    // Cancel.
    std::optional<std::string> OnButton(int button) override;

private:
    std::int32_t m_OpenedVertex;
};

// "Node T-11 Distance Switch": the three numbers, and the list "Sub Node's" of the children's
// switch distances sorted by text. A double click edits that child's distance at once (an
// edit of its own, kept when the dialog is cancelled); the list then shows the new value.
class CDistanceSwitchEdit : public CValueDialog {
public:
    static constexpr const char* kCaption = "Node T-11 Distance Switch";
    // `target` does the distance edits; null applies them without a history.
    CDistanceSwitchEdit(NodeEleven& node, CEditableDocument* target);

    int FieldCount() const override { return 3; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;
    FieldType TypeOf(int) const override { return FieldType::Integer; }
    std::string ListLabel() const override { return "Sub Node's"; }
    std::vector<std::string> ListLines() const override;
    void ActivateLine(int line) override;

    // The child a line of ListLines shows.
    int ChildOfLine(int line) const;
    std::unique_ptr<CEdit> MakeEdit() const;

    NodeEleven& m_Node;
    std::int32_t m_Number[3];

protected:
    void Store(int field, double value) override;

private:
    std::vector<int> SortedChildren() const;
    CEditableDocument* m_Target;
};

// The editor a node opens, or null for a class without one (polygons have their own,
// CPolygonEditor; lines have none and need none).
std::unique_ptr<CValueDialog> MakeNodeDialog(Node& node, CEditableDocument* target);

// A node's Edit: runs its editor and does the confirmed edit through `target` (null: applied
// without a history). 1 when the tree's items should be listed again, 0 otherwise; a node
// without an editor shows "No Editor For this Node type %s" and gives 0.
int EditNode(Node& node, CEditableDocument* target);

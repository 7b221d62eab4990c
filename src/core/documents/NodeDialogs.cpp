/*
 * Builds the value dialogs for the nodes of a 3DO file and turns their answers into edits.
 * EditNode is the way in: it runs the polygon editor or the dialog that MakeNodeDialog picks, then
 * hands the resulting edit to the document, or applies it directly when there is none. The dialogs
 * keep their own copies of the values and leave the node alone until that edit is applied. The
 * exception is the distance switch's list, where each changed distance becomes an edit of its own
 * at once.
 */
#include "documents/NodeDialogs.h"

#include "documents/FieldEdit.h"
#include "documents/PolygonEditor.h"
#include "foundations/Format.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {
constexpr double kFixedPoint = 19685.0;
// The divisor is 2 to the 29th, so 45.0 is that many steps and 90.0 is 1073741824.
constexpr double kAngleRead = 45.0 / 536870912.0;
constexpr const char* kEditNode = "Edit Node";

// How the older layout's position nodes store their values: whole 1/19685 m and angle steps.
double StoredFixedPoint(double v) {
    // A half rounds away from zero: 1.5 gives 29527.5 and is stored as 29528.
    return std::round(v * kFixedPoint);
}
double StoredAngle(double v) {
    return std::round(v / kAngleRead);
}

// Everything that is neither double nor float is treated as an integer field.
template <class T> constexpr CValueDialog::FieldType TypeFor() {
    if constexpr (std::is_same_v<T, double>)
        return CValueDialog::FieldType::Double;
    else if constexpr (std::is_same_v<T, float>)
        return CValueDialog::FieldType::Float;
    else
        return CValueDialog::FieldType::Integer;
}

// The member is a template argument, so each field gets a plain function of its own whose address
// a NodeField can hold. The cast is unchecked: the node must really be an N, which MakeNodeDialog
// sees to by testing the type before it chooses the fields.
template <class N, class T, T N::*F> double Get(const Node& n) {
    return static_cast<double>(static_cast<const N&>(n).*F);
}
// Dialog values travel as double, which holds every 32-bit integer exactly; the cast back cuts off
// any fraction.
template <class N, class T, T N::*F> void Set(Node& n, double v) {
    static_cast<N&>(n).*F = static_cast<T>(v);
}
template <class N, class T, T N::*F>
NodeField FieldOf(const char* label, NodeField::Holds holds = NodeField::Holds::Any) {
    return {label, TypeFor<T>(), &Get<N, T, F>, &Set<N, T, F>, holds};
}

// An element of an array has no member pointer, so the box points need accessors that take the
// index as the template argument.
template <int I> double GetBox(const Node& n) {
    return static_cast<const NodeNineteen&>(n).m_BoxPoints[I];
}
template <int I> void SetBox(Node& n, double v) {
    static_cast<NodeNineteen&>(n).m_BoxPoints[I] = static_cast<std::int32_t>(v);
}
template <int I> NodeField BoxField(const char* label) {
    return {label, CValueDialog::FieldType::Integer, &GetBox<I>, &SetBox<I>,
            NodeField::Holds::PointIndex};
}

// A node without a file of its own is looked up through its top node. The result can be null, and
// callers have to allow for that.
C3do* FileOf(Node& node) {
    if (C3do* f = node.GetFile())
        return f;
    Node* top = node.GetTop();
    return top ? top->GetFile() : nullptr;
}

// Without a file the count is 0, which makes RefusePoint turn down every index.
int PointCount(Node& node) {
    C3do* file = FileOf(node);
    return file ? static_cast<int>(file->m_Points.size()) : 0;
}

// Returns nothing when the index is good. With 8 points, 0 to 7 pass and 8 or -1 gives the
// message.
std::optional<std::string> RefusePoint(Node& node, std::int64_t index) {
    const int count = PointCount(node);
    if (index >= 0 && index < count)
        return std::nullopt;
    return StrFormat("Point %lld is not in the file's table of %d points.",
                     static_cast<long long>(index), count);
}

// The limit is the same on both sides, so -2147483648 is refused although 32 bits could hold it.
bool FitsInt32(double v) {
    return std::fabs(std::round(v)) <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

// Takes over the edit; a null one is ignored. Without a document the edit is applied and then
// destroyed on return, so no undo remains for it.
void Announce(CEditableDocument* target, std::unique_ptr<CEdit> edit) {
    if (!edit)
        return;
    if (target)
        target->Do(std::move(edit));
    else
        edit->Apply();
}

// The node's values from a list of fields, read and written as one state.
std::unique_ptr<CEdit> ValuesEdit(Node& node, std::vector<double> after,
                                  std::vector<double> (*read)(const Node&),
                                  void (*write)(Node&, const std::vector<double>&)) {
    // The state before is read here, when the edit is made. The edit keeps a plain pointer to the
    // node, so the node has to outlive it.
    C3do* file = FileOf(node);
    Node* n = &node;
    return std::make_unique<CValuesEdit<std::vector<double>>>(
        kEditNode, file, read(node), std::move(after),
        [n, write](const std::vector<double>& v) { write(*n, v); },
        Change{ChangeTarget::Node, ChangeKind::Changed, file, &node, -1});
}
} // namespace

CNodeFieldsDialog::CNodeFieldsDialog(Node& node, std::vector<NodeField> fields)
    : m_Node(node), m_Fields(std::move(fields)) {
    // m_Values runs parallel to m_Fields and receives what the user types; m_Opened keeps the
    // starting values for Refuse.
    for (const NodeField& f : m_Fields)
        m_Values.push_back(f.get(node));
    m_Opened = m_Values;
}

std::string CNodeFieldsDialog::Text(int field) const {
    const double v = m_Values[Index(field)];
    switch (TypeOf(field)) {
    case FieldType::Float:
        return FormatDialogFloat(static_cast<float>(v));
    case FieldType::Double: {
        const NodeField& f = m_Fields[Index(field)];
        C3do* file = FileOf(m_Node);
        // In this layout fields 0 to 2 are positions and 3 to 5 angles, each with its own
        // conversion to stored steps, so their text is made with that conversion. The scale, field
        // 6, is shown as an ordinary double.
        if (f.holds == NodeField::Holds::Transform && m_Node.m_Flavor == 0xD && file &&
            file->m_Variant == 1 && field < 6)
            return FormatDialogStored(v, field < 3 ? &StoredFixedPoint : &StoredAngle);
        return FormatDialogDouble(v);
    }
    default:
        return FormatDialogInt(static_cast<std::int32_t>(v));
    }
}

std::optional<std::string> CNodeFieldsDialog::Refuse(int field, double value) const {
    const NodeField& f = m_Fields[Index(field)];
    // A value the file came with stays acceptable, so that OK without a change never fails.
    if (value == m_Opened[Index(field)])
        return std::nullopt;
    // The index is checked against the table as it is now, so points added while the file is open
    // count too.
    if (f.holds == NodeField::Holds::PointIndex)
        return RefusePoint(m_Node, static_cast<std::int64_t>(value));
    if (f.holds == NodeField::Holds::Transform) {
        C3do* file = FileOf(m_Node);
        // Position nodes of the older layout store whole 1/19685 m and angle steps.
        if (m_Node.m_Flavor == 0xD && file && file->m_Variant == 1) {
            // Checks the number as it would be stored, not as typed: an angle of 180 is 2147483648
            // steps, one more than fits, while 179 passes.
            const double stored = field < 3 ? value * kFixedPoint
                                            : (field < 6 ? value / kAngleRead : value);
            if (!FitsInt32(stored))
                return StrFormat("%s is too large for this file (it stores %s as a 32-bit "
                                 "fixed-point number).",
                                 f.label, f.label);
        } else if (std::fabs(value) > std::numeric_limits<float>::max()) {
            return StrFormat("%s is too large for a single-precision number.", f.label);
        }
    }
    return std::nullopt;
}

std::unique_ptr<CEdit> CNodeFieldsDialog::MakeEdit() const {
    C3do* file = FileOf(m_Node);
    Node* n = &m_Node;
    // The field list is copied into the edit because the edit outlives this dialog.
    auto fields = m_Fields;
    std::vector<double> before;
    // The values before are read from the node again rather than taken from m_Opened, so they are
    // those at the moment the edit is made.
    for (const NodeField& f : m_Fields)
        before.push_back(f.get(m_Node));
    return std::make_unique<CValuesEdit<std::vector<double>>>(
        kEditNode, file, std::move(before), m_Values,
        [n, fields](const std::vector<double>& v) {
            // Every field is written back, changed or not, each value going to the field with the
            // same index.
            for (std::size_t i = 0; i < fields.size(); ++i)
                fields[i].set(*n, v[i]);
        },
        Change{ChangeTarget::Node, ChangeKind::Changed, file, &m_Node, -1});
}

// --- sprite node

namespace {
// The order of these five values is shared with WriteSrb and with the list in CEditSrb::MakeEdit;
// a change in one needs the same change in the others.
std::vector<double> ReadSrb(const Node& node) {
    const auto& s = static_cast<const NodeSrb&>(node);
    return {double(s.m_StringOffset), double(s.m_PointIndex), double(s.m_SpriteColour),
            double(s.m_SpriteScale), double(s.m_SpriteValue)};
}
void WriteSrb(Node& node, const std::vector<double>& v) {
    auto& s = static_cast<NodeSrb&>(node);
    s.m_StringOffset = static_cast<std::int32_t>(v[0]);
    s.m_PointIndex = static_cast<std::int32_t>(v[1]);
    s.m_SpriteColour = static_cast<std::int32_t>(v[2]);
    s.m_SpriteScale = static_cast<float>(v[3]);
    s.m_SpriteValue = static_cast<std::int32_t>(v[4]);
}
// Indexed by field number, so the order has to match the dialog's field constants.
constexpr const char* kSrbLabels[] = {"String Offset", "Vertex Number:", "Red",    "Green",
                                      "Blue",          "Alpha:",         "Scale:", "Unk?"};
} // namespace

CEditSrb::CEditSrb(NodeSrb& node)
    : m_Node(node), m_StringOffset(node.m_StringOffset), m_VertexNumber(node.m_PointIndex),
      m_Second(node.m_SpriteValue), m_Scale(node.m_SpriteScale),
      m_OpenedVertex(node.m_PointIndex) {
    m_Caption = kCaption;
    // The word is made unsigned so that shifting alpha down brings in zeros instead of the sign.
    // 0x80FF4020 splits into alpha 128, red 255, green 64 and blue 32.
    const auto c = static_cast<std::uint32_t>(node.m_SpriteColour);
    m_Alpha = static_cast<std::int32_t>(c >> 24);
    m_Red = static_cast<std::int32_t>((c >> 16) & 0xFF);
    m_Green = static_cast<std::int32_t>((c >> 8) & 0xFF);
    m_Blue = static_cast<std::int32_t>(c & 0xFF);
}

std::string CEditSrb::Label(int field) const {
    return kSrbLabels[field];
}

CValueDialog::FieldType CEditSrb::TypeOf(int field) const {
    return field == kScale ? FieldType::Float : FieldType::Integer;
}

std::string CEditSrb::Text(int field) const {
    switch (field) {
    case kStringOffset: return FormatDialogInt(m_StringOffset);
    case kVertexNumber: return FormatDialogInt(m_VertexNumber);
    case kRed: return FormatDialogInt(m_Red);
    case kGreen: return FormatDialogInt(m_Green);
    case kBlue: return FormatDialogInt(m_Blue);
    case kAlpha: return FormatDialogInt(m_Alpha);
    case kScale: return FormatDialogFloat(m_Scale);
    default: return FormatDialogInt(m_Second);
    }
}

void CEditSrb::Store(int field, double value) {
    const auto i = static_cast<std::int32_t>(value);
    switch (field) {
    case kStringOffset: m_StringOffset = i; break;
    case kVertexNumber: m_VertexNumber = i; break;
    case kRed: m_Red = i; break;
    case kGreen: m_Green = i; break;
    case kBlue: m_Blue = i; break;
    case kAlpha: m_Alpha = i; break;
    case kScale: m_Scale = static_cast<float>(value); break;
    default: m_Second = i; break;
    }
}

std::optional<std::string> CEditSrb::Refuse(int field, double value) const {
    // Each component is one byte of the colour word; more would spill into its neighbour.
    if (field >= kRed && field <= kAlpha && (value < 0 || value > 255))
        return OutOfRangeMessage(Label(field), 0, 255);
    // The vertex the node opened with is accepted even when it lies outside the table, so OK
    // without a change still works.
    if (field == kVertexNumber && value != m_OpenedVertex)
        return RefusePoint(m_Node, static_cast<std::int64_t>(value));
    return std::nullopt;
}

std::optional<std::string> CEditSrb::OnButton(int) {
    // Works on the dialog's four components; the node's colour changes only through the edit.
    ChooseColourComponents(m_Red, m_Green, m_Blue, m_Alpha);
    return std::nullopt;
}

std::int32_t CEditSrb::ColourWord() const {
    return ColourWordOf(m_Alpha, m_Red, m_Green, m_Blue);
}

std::unique_ptr<CEdit> CEditSrb::MakeEdit() const {
    // The four components are joined into one colour word here, so eight fields become the five
    // values that WriteSrb expects.
    return ValuesEdit(m_Node,
                      {double(m_StringOffset), double(m_VertexNumber), double(ColourWord()),
                       double(m_Scale), double(m_Second)},
                      &ReadSrb, &WriteSrb);
}

// --- distance switch

namespace {
// Only the three numbers are covered; the distances are left out because ActivateLine makes
// separate edits for them.
std::vector<double> ReadNumbers(const Node& node) {
    const auto& e = static_cast<const NodeEleven&>(node);
    return {double(e.m_Number1), double(e.m_Number2), double(e.m_Number3)};
}
void WriteNumbers(Node& node, const std::vector<double>& v) {
    auto& e = static_cast<NodeEleven&>(node);
    e.m_Number1 = static_cast<std::int32_t>(v[0]);
    e.m_Number2 = static_cast<std::int32_t>(v[1]);
    e.m_Number3 = static_cast<std::int32_t>(v[2]);
}
// The distance list may be shorter than the list of children; a child beyond its end counts as
// 0.0.
double DistanceOf(const NodeEleven& node, int child) {
    return child < static_cast<int>(node.m_Distances.size())
               ? node.m_Distances[static_cast<std::size_t>(child)]
               : 0.0;
}
} // namespace

CDistanceSwitchEdit::CDistanceSwitchEdit(NodeEleven& node, CEditableDocument* target)
    : m_Node(node), m_Number{node.m_Number1, node.m_Number2, node.m_Number3}, m_Target(target) {
    m_Caption = kCaption;
}

std::string CDistanceSwitchEdit::Label(int field) const {
    static constexpr const char* labels[] = {"Number 1", "Number 2", "Number 3"};
    return labels[field];
}

std::string CDistanceSwitchEdit::Text(int field) const {
    return FormatDialogInt(m_Number[field]);
}

void CDistanceSwitchEdit::Store(int field, double value) {
    m_Number[field] = static_cast<std::int32_t>(value);
}

// Gives child numbers in the order their lines are listed. Sorting goes by the text of the lines,
// so a line's position need not be its child's number and ChildOfLine has to translate.
std::vector<int> CDistanceSwitchEdit::SortedChildren() const {
    std::vector<int> children(static_cast<std::size_t>(m_Node.ChildCount()));
    std::iota(children.begin(), children.end(), 0);
    // Filled while the children still run 0, 1, 2 and so on, so texts[i] stays the line of child i
    // throughout the sort.
    std::vector<std::string> texts;
    for (int i : children)
        texts.push_back(StrFormat("[%d] = %2.4f", i, DistanceOf(m_Node, i)));
    std::stable_sort(children.begin(), children.end(), [&](int a, int b) {
        return ListBoxLess(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]);
    });
    return children;
}

std::vector<std::string> CDistanceSwitchEdit::ListLines() const {
    std::vector<std::string> lines;
    for (int i : SortedChildren())
        lines.push_back(StrFormat("[%d] = %2.4f", i, DistanceOf(m_Node, i)));
    return lines;
}

int CDistanceSwitchEdit::ChildOfLine(int line) const {
    // The order is worked out anew on each call, so it follows the current distances; a line
    // outside the list gives -1.
    auto children = SortedChildren();
    if (line < 0 || line >= static_cast<int>(children.size()))
        return -1;
    return children[static_cast<std::size_t>(line)];
}

void CDistanceSwitchEdit::ActivateLine(int line) {
    const int child = ChildOfLine(line);
    if (child < 0)
        return;
    CEditOneFVar dialog;
    dialog.m_Label = "Child Parameter";
    dialog.m_Description = "The Child Parameter somehow affects the way the tree is drawn";
    dialog.m_Value = static_cast<float>(DistanceOf(m_Node, child));
    if (!RunDialog(dialog))
        return;
    // A copy is changed and the node's own list stays as it is until the edit is applied. With two
    // distances stored and child 4 chosen, the copy grows to five entries and the new ones between
    // are 0.0.
    std::vector<double> after = m_Node.m_Distances;
    if (after.size() < static_cast<std::size_t>(child) + 1)
        after.resize(static_cast<std::size_t>(child) + 1, 0.0);
    after[static_cast<std::size_t>(child)] = dialog.m_Value;
    C3do* file = FileOf(m_Node);
    // Takes effect while the outer dialog is still open, so cancelling that dialog later does not
    // take the distance back.
    Announce(m_Target, MakeNodeFieldEdit("Edit Distance", static_cast<CRavolaFile*>(file), m_Node,
                                         &NodeEleven::m_Distances, std::move(after)));
}

std::unique_ptr<CEdit> CDistanceSwitchEdit::MakeEdit() const {
    return ValuesEdit(m_Node, {double(m_Number[0]), double(m_Number[1]), double(m_Number[2])},
                      &ReadNumbers, &WriteNumbers);
}

// --- which node opens which

namespace {
using H = NodeField::Holds;
using T = CValueDialog::FieldType;

std::unique_ptr<CValueDialog> Fields(Node& node, std::vector<NodeField> fields,
                                     const char* description, const char* caption = nullptr) {
    auto d = std::make_unique<CNodeFieldsDialog>(node, std::move(fields));
    d->m_Description = description;
    // Without a caption the dialog keeps the one it was made with.
    if (caption)
        d->m_Caption = caption;
    return d;
}

std::vector<NodeField> TransformFields() {
    using N = NodeTransform;
    // The order matters: Text and Refuse in CNodeFieldsDialog take fields 0 to 2 for positions and
    // 3 to 5 for angles.
    return {FieldOf<N, double, &N::m_X>("X:", H::Transform),
            FieldOf<N, double, &N::m_Y>("Y:", H::Transform),
            FieldOf<N, double, &N::m_Z>("Z:", H::Transform),
            FieldOf<N, double, &N::m_A>("A:?", H::Transform),
            FieldOf<N, double, &N::m_B>("B:?", H::Transform),
            FieldOf<N, double, &N::m_C>("C:?", H::Transform),
            FieldOf<N, double, &N::m_Scale>("Scale:?", H::Transform)};
}
} // namespace

// Tests the node's type from top to bottom and takes the first match. A cast also succeeds for
// derived classes, so the test for a more special type has to stand before that of its base. Null
// means that no dialog fits.
std::unique_ptr<CValueDialog> MakeNodeDialog(Node& node, CEditableDocument* target) {
    using P = NodePlaneSelector;
    auto plane = [](const char* label) { return FieldOf<P, std::int32_t, &P::m_PlaneIndex>(label); };
    constexpr const char* kTextureSelection =
        "Texture Selection for Polygon\nString offset is ptr to name of mip file";
    if (dynamic_cast<NodeSix*>(&node))
        return Fields(node, {plane("Plane Number")},
                      "Flavor 6 Plane Selection used in collision detection?");
    if (dynamic_cast<NodeNine*>(&node)) // and NodeA
        return Fields(node, {plane("Number?")}, "3 Child Node");
    if (dynamic_cast<NodeB*>(&node))
        return Fields(node, {plane("Number?")}, "2 Child Node");
    if (dynamic_cast<NodeD*>(&node) || dynamic_cast<Node3doObjectPosition*>(&node) ||
        dynamic_cast<NodeSixteen*>(&node))
        return Fields(node, TransformFields(), "", "3DO Object Position Editor...");
    if (auto* eleven = dynamic_cast<NodeEleven*>(&node))
        return std::make_unique<CDistanceSwitchEdit>(*eleven, target);
    if (dynamic_cast<Node3doObject*>(&node))
        return Fields(node,
                      {FieldOf<Node, std::int32_t, &Node::m_StringOffset>("String Offset"),
                       FieldOf<Node3doObject, std::int32_t, &Node3doObject::m_ObjectNumber>(
                           "Number?")},
                      "3do Object\nString offset is ptr to name of 3do file");
    if (dynamic_cast<NodeSelection5*>(&node))
        return Fields(node,
                      {FieldOf<Node, std::int32_t, &Node::m_StringOffset>("String Offset"),
                       FieldOf<NodeSelection5, std::int32_t, &NodeSelection5::m_DisplayClass>(
                           "Display Class")},
                      kTextureSelection);
    if (dynamic_cast<NodeSelection4*>(&node))
        return Fields(node,
                      {FieldOf<NodeSelection4, std::int32_t, &NodeSelection4::m_DisplayClass>(
                          "displayClass")},
                      kTextureSelection);
    if (auto* srb = dynamic_cast<NodeSrb*>(&node)) // and NodeA03
        return std::make_unique<CEditSrb>(*srb);
    if (dynamic_cast<NodeNineteen*>(&node))
        return Fields(node,
                      {BoxField<0>("Vertex 1:"), BoxField<1>("Vertex 2:"),
                       BoxField<2>("Vertex 3:"), BoxField<3>("Vertex 4:"),
                       BoxField<4>("Vertex 5:"), BoxField<5>("Vertex 6:"),
                       BoxField<6>("Vertex 7:"), BoxField<7>("Vertex 8:")},
                      "", "Bounding Box Editor");
    (void)T::Integer;
    return nullptr;
}

namespace {
// Finds the dialog's concrete class to reach its MakeEdit. A new dialog class needs a line here
// too: with null, Announce does nothing and pressing OK would change nothing.
std::unique_ptr<CEdit> EditOf(CValueDialog& dialog) {
    if (auto* d = dynamic_cast<CNodeFieldsDialog*>(&dialog))
        return d->MakeEdit();
    if (auto* d = dynamic_cast<CEditSrb*>(&dialog))
        return d->MakeEdit();
    if (auto* d = dynamic_cast<CDistanceSwitchEdit*>(&dialog))
        return d->MakeEdit();
    return nullptr;
}
} // namespace

// Returns 1 when the node was handled and 0 when there is no dialog for it or its value dialog was
// cancelled. Polygons give 1 even if their editor was cancelled.
int EditNode(Node& node, CEditableDocument* target) {
    if (auto* polygon = dynamic_cast<NodePolygon*>(&node)) {
        CPolygonEditor editor(*polygon, target);
        if (RunPolygonEditor(editor))
            editor.OnOk();
        return 1;
    }
    // Line nodes have nothing to edit; they return early so that the message below does not appear
    // for them.
    if (dynamic_cast<NodeLine815*>(&node))
        return 1;
    auto dialog = MakeNodeDialog(node, target);
    if (!dialog) {
        ShowMessage(StrFormat("No Editor For this Node type %s", node.Describe().c_str()));
        return 0;
    }
    if (!RunDialog(*dialog))
        return 0;
    // The edit is made only after OK, from the values the dialog holds at that point.
    Announce(target, EditOf(*dialog));
    return 1;
}

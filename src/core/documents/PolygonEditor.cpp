/*
 * Turns the choices made in the polygon dialog into edits of one polygon and of the planes,
 * normals and texture selector it refers to. Colour fields wait in members until OnOk; the other
 * commands take effect at once. A vertex command copies all per-vertex arrays into a
 * PolygonVertices, changes the copy and passes it to VerticesEdit, whose edit writes whole sets
 * back for apply and undo. Edits go through Do, which gives them to the target document or,
 * without one, just applies them. A list's selected line doubles as the vertex index.
 */
#include "documents/PolygonEditor.h"

#include "documents/FieldEdit.h"
#include "documents/SmallDialogs.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "images/ImageFile.h"
#include "model3do/C3do.h"
#include "model3do/Polygons.h"
#include "model3do/Tables.h"

#include <algorithm>
#include <cmath>

namespace {
// Everything a polygon holds per vertex, so that a command that reorders, adds or removes
// vertices is undone by putting the whole set back.
struct PolygonVertices {
    std::vector<std::int32_t> vertices, valuesA, valuesB, values20;
    std::vector<float> u, v;
};

// A missing array becomes an empty vector, which WriteVertices takes to mean that there is nothing
// to put back.
template <class T> std::vector<T> Copy(const T* p, std::int32_t n) {
    return p ? std::vector<T>(p, p + n) : std::vector<T>();
}
template <class T> void Put(const std::vector<T>& from, T* to) {
    if (to)
        std::copy(from.begin(), from.end(), to);
}

PolygonVertices ReadVertices(const NodePolygon& p) {
    // Without a vertex array the polygon's count is not used, and all six copies come out empty.
    const std::int32_t n = p.Vertices() ? p.m_VertexCount : 0;
    return {Copy(p.Vertices(), n), Copy(p.VertexValuesA(), n), Copy(p.VertexValuesB(), n),
            Copy(p.VertexValues20(), n), Copy(p.U(), n), Copy(p.V(), n)};
}

void WriteVertices(NodePolygon& p, const PolygonVertices& s) {
    const auto n = static_cast<std::int32_t>(s.vertices.size());
    // Sized before the pointers below are fetched, since the set may hold more or fewer vertices
    // than the polygon does now. An empty u asks for no texture coordinates.
    p.Allocate(n, true, !s.u.empty());
    Put(s.vertices, p.Vertices());
    // Values whose number differs from the vertex count are left out: 3 values for 4 vertices
    // would leave the last one unset. Put also skips arrays the polygon does not have.
    if (s.valuesA.size() == s.vertices.size())
        Put(s.valuesA, p.VertexValuesA());
    if (s.valuesB.size() == s.vertices.size())
        Put(s.valuesB, p.VertexValuesB());
    if (s.values20.size() == s.vertices.size())
        Put(s.values20, p.VertexValues20());
    if (s.u.size() == s.vertices.size()) {
        Put(s.u, p.U());
        Put(s.v, p.V());
    }
}

// An index past the end is ignored, so an array the polygon lacks, read as empty, stays empty.
template <class T> void EraseAt(std::vector<T>& v, std::size_t i) {
    if (i < v.size())
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

bool HasColours(std::int32_t f) { return f == 0x81C || f == 0x81E || f == 0x820; }
bool HasNormals(std::int32_t f) { return f == 0x81D || f == 0x81E || f == 0x821; }

// The one-value editor of a vertex's point index, held to the point table.
class CVertexIndexDialog : public CEditOneVar {
public:
    CVertexIndexDialog(int points, std::int32_t value) : m_Points(points), m_Opened(value) {
        m_Label = "Vertex";
        m_Value = value;
    }

protected:
    std::optional<std::string> Refuse(int, double value) const override {
        // The value the dialog opened with passes even when it is out of the table, so OK without
        // a change works. With 8 points and an opening value of 12, the values 0 to 7 and 12 are
        // accepted and 9 is refused; with no points only the opening value is accepted.
        if (value == m_Opened || (value >= 0 && value < m_Points))
            return std::nullopt;
        return StrFormat("Point %d is not in the file's table of %d points.",
                         static_cast<int>(value), m_Points);
    }

private:
    int m_Points;
    std::int32_t m_Opened;
};
} // namespace

CPolygonEditor::CPolygonEditor(NodePolygon& polygon, CEditableDocument* target)
    : m_Polygon(polygon), m_Target(target) {
    m_Caption = kCaption;
    // Unsigned, so that the shift by 24 brings in no sign bits: 0x80FF4020 gives alpha 128, red
    // 255, green 64 and blue 32.
    const auto c = static_cast<std::uint32_t>(polygon.m_Colour);
    m_Alpha = static_cast<std::int32_t>(c >> 24);
    m_Red = static_cast<std::int32_t>((c >> 16) & 0xFF);
    m_Green = static_cast<std::int32_t>((c >> 8) & 0xFF);
    m_Blue = static_cast<std::int32_t>(c & 0xFF);
    m_TextureText = StrFormat("(%d)", polygon.FindSelectionValue());
    m_PlaneNumber = polygon.FindPlane();
    ShowPlane();
}

C3do* CPolygonEditor::File() const {
    return m_Polygon.GetFile();
}

// Guards each use of m_Planes[m_PlaneNumber] below: FindPlane's number is taken over as it comes,
// and the polygon may have no file.
bool CPolygonEditor::PlaneValid() const {
    C3do* f = File();
    return f && m_PlaneNumber >= 0 && m_PlaneNumber < static_cast<std::int32_t>(f->m_Planes.size());
}

void CPolygonEditor::ShowPlane() {
    if (!PlaneValid()) {
        m_PlaneValues = {-99, -99, -99, -99};
        return;
    }
    const CPlanes& plane = *File()->m_Planes[static_cast<std::size_t>(m_PlaneNumber)];
    for (std::size_t i = 0; i < 4; ++i)
        m_PlaneValues[i] = plane.m_Values[i].m_Value;
}

std::string CPolygonEditor::Label(int field) const {
    static constexpr const char* labels[] = {"Red", "Green", "Blue", "Alpha:", "Texture:",
                                             "Current Plane Number", "", "X+", "Y+", "Z+"};
    return labels[field];
}

CValueDialog::FieldType CPolygonEditor::TypeOf(int field) const {
    if (field == kTexture)
        return FieldType::Text;
    return field >= kPlaneA ? FieldType::Double : FieldType::Integer;
}

std::string CPolygonEditor::Text(int field) const {
    switch (field) {
    case kRed: return FormatDialogInt(m_Red);
    case kGreen: return FormatDialogInt(m_Green);
    case kBlue: return FormatDialogInt(m_Blue);
    case kAlpha: return FormatDialogInt(m_Alpha);
    case kTexture: return m_TextureText;
    case kPlaneNumber: return FormatDialogInt(m_PlaneNumber);
    // The four plane fields are numbered consecutively from kPlaneA, so the difference picks the
    // value.
    default: return FormatDialogDouble(m_PlaneValues[static_cast<std::size_t>(field - kPlaneA)]);
    }
}

void CPolygonEditor::Store(int field, double value) {
    const auto i = static_cast<std::int32_t>(value);
    switch (field) {
    case kRed: m_Red = i; break;
    case kGreen: m_Green = i; break;
    case kBlue: m_Blue = i; break;
    case kAlpha: m_Alpha = i; break;
    // Only the colour components are taken over. Numbers typed into the plane fields change
    // nothing here; planes are changed through PlaneEdit and Recalculate.
    default: break;
    }
}

std::optional<std::string> CPolygonEditor::Refuse(int field, double value) const {
    // Each component has to fit its eight bits of the colour word. The test relies on the colour
    // fields having the lowest field numbers.
    if (field <= kAlpha && (value < 0 || value > 255))
        return OutOfRangeMessage(Label(field), 0, 255);
    return std::nullopt;
}

std::optional<std::string> CPolygonEditor::OnButton(int) {
    ChooseColourComponents(m_Red, m_Green, m_Blue, m_Alpha);
    return std::nullopt;
}

std::int32_t CPolygonEditor::ColourWord() const {
    // Alpha goes first here but last in ChooseColourComponents.
    return ColourWordOf(m_Alpha, m_Red, m_Green, m_Blue);
}

std::vector<std::string> CPolygonEditor::TextureNames() const {
    std::vector<std::string> names;
    if (C3do* f = File())
        for (int i = 0; i < f->m_Strings.GetCount(); ++i)
            if (auto* o = f->m_Strings.GetAtAs<CImageFile>(i))
                names.push_back(o->m_Name);
    return names;
}

std::vector<std::int32_t> CPolygonEditor::TextureOffsets() const {
    std::vector<std::int32_t> offsets;
    if (C3do* f = File())
        for (int i = 0; i < f->m_Strings.GetCount(); ++i)
            if (auto* o = f->m_Strings.GetAtAs<CImageFile>(i))
                offsets.push_back(o->m_StringOffset);
    return offsets;
}

int CPolygonEditor::TextureIndex() const {
    const std::int32_t offset = m_Polygon.FindSelectionValue();
    const std::vector<std::int32_t> offsets = TextureOffsets();
    auto it = std::find(offsets.begin(), offsets.end(), offset);
    return it == offsets.end() ? -1 : static_cast<int>(it - offsets.begin());
}

bool CPolygonEditor::TextureSelectable() const {
    return m_Polygon.FindSelectionNode() != nullptr;
}

void CPolygonEditor::SelectTexture(int line) {
    Node* selector = m_Polygon.FindSelectionNode();
    const std::vector<std::int32_t> offsets = TextureOffsets();
    if (!selector || line < 0 || line >= static_cast<int>(offsets.size()))
        return;
    const std::int32_t offset = offsets[static_cast<std::size_t>(line)];
    // Choosing the current texture again must not add an undo step.
    if (offset == selector->m_StringOffset)
        return;
    Do(MakeNodeFieldEdit("Change Texture", static_cast<CRavolaFile*>(File()), *selector,
                         &Node::m_StringOffset, offset));
    // Read back through the polygon, because the edit changed the selector node and not the
    // polygon itself.
    m_TextureText = StrFormat("(%d)", m_Polygon.FindSelectionValue());
}

bool CPolygonEditor::ListEnabled(List list) const {
    const NodePolygon& p = m_Polygon;
    switch (list) {
    case List::Vertices: return true;
    // Both arrays are required, because the texture coordinate commands read u and v without a
    // further check.
    case List::TexCoords: return p.m_Icon == TreeImage::TexturedPolygon && p.U() && p.V();
    case List::Colours: return HasColours(p.m_Flavor) && p.VertexValuesA();
    default: return HasNormals(p.m_Flavor) && p.VertexValuesB();
    }
}

std::vector<std::string> CPolygonEditor::Lines(List list) const {
    std::vector<std::string> lines;
    if (!ListEnabled(list) || !m_Polygon.Vertices())
        return lines;
    const NodePolygon& p = m_Polygon;
    C3do* f = File();
    for (std::int32_t k = 0; k < p.m_VertexCount; ++k) {
        switch (list) {
        case List::Vertices: {
            const std::int32_t i = p.Vertices()[k];
            if (f && i >= 0 && i < static_cast<std::int32_t>(f->m_Points.size())) {
                const Point3D& pt = *f->m_Points[static_cast<std::size_t>(i)];
                lines.push_back(
                    StrFormat("[%d] x=%2.4f y=%2.4f z=%2.4f", i, pt.m_X, pt.m_Y, pt.m_Z));
            } else {
                // A bad index still gets its line; leaving it out would shift the later lines away
                // from their vertices.
                lines.push_back(StrFormat("[%d] not in the point table", i));
            }
            break;
        }
        case List::TexCoords:
            lines.push_back(StrFormat("u=%2.4f v=%2.4f", static_cast<double>(p.U()[k]),
                                      static_cast<double>(p.V()[k])));
            break;
        case List::Colours: lines.push_back(StrFormat("color=%d", p.VertexValuesA()[k])); break;
        case List::Normals: lines.push_back(StrFormat("normal=%d", p.VertexValuesB()[k])); break;
        }
    }
    return lines;
}

void CPolygonEditor::Select(List list, int line) {
    // Counted from the lines as they are now, so a disabled list has none and its selection
    // becomes -1. A selection that is kept is therefore a valid vertex index at this moment.
    const int n = static_cast<int>(Lines(list).size());
    m_Selected[Index(list)] = line >= 0 && line < n ? line : -1;
}

void CPolygonEditor::Do(std::unique_ptr<CEdit> edit) {
    // Callers can pass on what an edit maker returned without testing it for null.
    if (!edit)
        return;
    // The document takes the edit over. Without one it is applied and then destroyed on return, so
    // it cannot be undone.
    if (m_Target)
        m_Target->Do(std::move(edit));
    else
        edit->Apply();
}

namespace {
// The old set is read here, so the edit must be built before the polygon changes. The setter and
// the Change keep the polygon's address, so the polygon must outlive the edit.
std::unique_ptr<CEdit> VerticesEdit(NodePolygon& p, const char* text, PolygonVertices after) {
    C3do* file = p.GetFile();
    NodePolygon* node = &p;
    return std::make_unique<CValuesEdit<PolygonVertices>>(
        text, file, ReadVertices(p), std::move(after),
        [node](const PolygonVertices& s) { WriteVertices(*node, s); },
        Change{ChangeTarget::Node, ChangeKind::Changed, file, &p, -1});
}
} // namespace

// Both lines must exist: the callers check the range and, for texture coordinates, that the list
// is enabled, as u and v may be empty otherwise. Only the chosen kind moves: exchanging vertices 1
// and 2 leaves the texture coordinates of places 1 and 2 where they are. The selection follows the
// moved line to b.
void CPolygonEditor::Swap(bool texCoords, int a, int b, const char* text) {
    PolygonVertices s = ReadVertices(m_Polygon);
    const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
    if (texCoords) {
        std::swap(s.u[i], s.u[j]);
        std::swap(s.v[i], s.v[j]);
    } else {
        std::swap(s.vertices[i], s.vertices[j]);
    }
    Do(VerticesEdit(m_Polygon, text, std::move(s)));
    m_Selected[Index(texCoords ? List::TexCoords : List::Vertices)] = b;
}

void CPolygonEditor::VertexUp() {
    const int k = Selected(List::Vertices);
    if (k > 0)
        Swap(false, k, k - 1, "Move Vertex Up");
}

void CPolygonEditor::VertexDown() {
    const int k = Selected(List::Vertices);
    if (k >= 0 && k + 1 < m_Polygon.m_VertexCount)
        Swap(false, k, k + 1, "Move Vertex Down");
}

void CPolygonEditor::TexCoordUp() {
    const int k = Selected(List::TexCoords);
    if (k > 0 && ListEnabled(List::TexCoords))
        Swap(true, k, k - 1, "Move Texture Coordinate Up");
}

void CPolygonEditor::TexCoordDown() {
    const int k = Selected(List::TexCoords);
    if (k >= 0 && k + 1 < m_Polygon.m_VertexCount && ListEnabled(List::TexCoords))
        Swap(true, k, k + 1, "Move Texture Coordinate Down");
}

void CPolygonEditor::VertexEdit() {
    const int k = Selected(List::Vertices);
    if (k < 0)
        return;
    C3do* f = File();
    CVertexIndexDialog dialog(f ? static_cast<int>(f->m_Points.size()) : 0, m_Polygon.Vertices()[k]);
    if (!RunDialog(dialog))
        return;
    PolygonVertices s = ReadVertices(m_Polygon);
    s.vertices[static_cast<std::size_t>(k)] = dialog.m_Value;
    Do(VerticesEdit(m_Polygon, "Edit Vertex", std::move(s)));
}

void CPolygonEditor::VertexAdd() {
    PolygonVertices s = ReadVertices(m_Polygon);
    // The new vertex refers to point 0 until it is edited.
    s.vertices.push_back(0);
    // Each array the polygon has must grow with the vertices, or WriteVertices would skip it for
    // its length. The pointer tests matter when there are no vertices yet: the copy is then empty
    // although the array exists.
    for (auto* a : {&s.valuesA, &s.valuesB, &s.values20})
        if (!a->empty() || (a == &s.valuesA && m_Polygon.VertexValuesA()) ||
            (a == &s.valuesB && m_Polygon.VertexValuesB()) ||
            (a == &s.values20 && m_Polygon.VertexValues20()))
            a->push_back(0);
    if (m_Polygon.U() && m_Polygon.V()) {
        s.u.push_back(0);
        s.v.push_back(0);
    }
    Do(VerticesEdit(m_Polygon, "Add Vertex", std::move(s)));
}

void CPolygonEditor::VertexRemove() {
    const int k = Selected(List::Vertices);
    if (k < 0)
        return;
    PolygonVertices s = ReadVertices(m_Polygon);
    const auto i = static_cast<std::size_t>(k);
    // The same place goes from each array, so the remaining values stay with their vertices:
    // removing 1 from 0, 1, 2 leaves the values of 0 and 2.
    EraseAt(s.vertices, i);
    EraseAt(s.valuesA, i);
    EraseAt(s.valuesB, i);
    EraseAt(s.values20, i);
    EraseAt(s.u, i);
    EraseAt(s.v, i);
    Do(VerticesEdit(m_Polygon, "Remove Vertex", std::move(s)));
    for (List l : {List::Vertices, List::TexCoords})
        Select(l, Selected(l));
}

void CPolygonEditor::TexCoordEdit() {
    const int k = Selected(List::TexCoords);
    if (k < 0 || !ListEnabled(List::TexCoords))
        return;
    CEditTwoFVar dialog;
    dialog.m_Label1 = "X Texture Coord";
    dialog.m_Label2 = "Y Texture Coord";
    dialog.m_Value1 = m_Polygon.U()[k];
    dialog.m_Value2 = m_Polygon.V()[k];
    if (!RunDialog(dialog))
        return;
    // Copied only after the dialog has closed, so the new set starts from the polygon's present
    // state.
    PolygonVertices s = ReadVertices(m_Polygon);
    s.u[static_cast<std::size_t>(k)] = dialog.m_Value1;
    s.v[static_cast<std::size_t>(k)] = dialog.m_Value2;
    Do(VerticesEdit(m_Polygon, "Edit Texture Coordinate", std::move(s)));
}

void CPolygonEditor::PlaneEdit() {
    if (!PlaneValid()) {
        ShowMessage(kConfusedPlane);
        return;
    }
    CEditPlanes dialog(File(), *File()->m_Planes[static_cast<std::size_t>(m_PlaneNumber)]);
    if (RunDialog(dialog))
        Do(dialog.MakeEdit());
    // The plane fields hold copies of the record's values and have to be read again after an edit.
    ShowPlane();
}

void CPolygonEditor::Recalculate() {
    if (!PlaneValid()) {
        ShowMessage(kConfusedPlane);
        return;
    }
    // ComputePlane writes its result into the polygon. The result is taken out and the old plane
    // put back, so that the real change happens inside an edit and a failed fit leaves nothing
    // behind.
    const std::array<float, 4> before = m_Polygon.m_Plane;
    m_Polygon.ComputePlane();
    const std::array<float, 4> fitted = m_Polygon.m_Plane;
    m_Polygon.m_Plane = before;
    // A failed fit shows as infinity or NaN in a component, which must not get into the plane
    // table.
    for (float v : fitted)
        if (!std::isfinite(v)) {
            ShowMessage("The first three vertices lie on one line: they give no plane");
            return;
        }
    C3do* file = File();
    CPlanes& plane = *file->m_Planes[static_cast<std::size_t>(m_PlaneNumber)];
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < 4; ++i)
        values[i] = fitted[i];
    std::array<double, 4> old{};
    for (std::size_t i = 0; i < 4; ++i)
        old[i] = plane.m_Values[i].m_Value;
    // The setter captures this address, so the record must stay in place as long as the edit
    // exists.
    CPlanes* p = &plane;
    // The polygon holds plane values of its own beside the record in the table. One group changes
    // both in a single undo step, so that they stay in agreement.
    auto group = std::make_unique<CEditGroup>("Recalculate Plane", file);
    group->Add(MakeNodeFieldEdit("Recalculate Plane", static_cast<CRavolaFile*>(file), m_Polygon,
                                 &NodePolygon::m_Plane, fitted));
    group->Add(std::make_unique<CValuesEdit<std::array<double, 4>>>(
        "Recalculate Plane", file, old, values,
        [p](const std::array<double, 4>& v) {
            for (std::size_t i = 0; i < 4; ++i)
                p->m_Values[i].m_Value = v[i];
        },
        Change{ChangeTarget::Record, ChangeKind::Changed, file, &plane, m_PlaneNumber}));
    Do(std::move(group));
    ShowPlane();
}

void CPolygonEditor::NormalEdit() {
    const int k = Selected(List::Normals);
    C3do* f = File();
    // No selection and a disabled list both give -1, so they end in the same message as a stored
    // index outside m_Normals.
    const std::int32_t n = k >= 0 && ListEnabled(List::Normals) ? m_Polygon.VertexValuesB()[k] : -1;
    if (!f || n < 0 || n >= static_cast<std::int32_t>(f->m_Normals.size())) {
        ShowMessage(kConfusedNormal);
        return;
    }
    CEditPlanes dialog(f, *f->m_Normals[static_cast<std::size_t>(n)]);
    if (RunDialog(dialog))
        Do(dialog.MakeEdit());
}

void CPolygonEditor::OnOk() {
    // The colour is the only value still waiting for OK; the other commands have made their edits
    // already.
    Do(MakeNodeFieldEdit("Edit Polygon Colour", static_cast<CRavolaFile*>(File()), m_Polygon,
                         &NodePolygon::m_Colour, ColourWord()));
}

bool RunPolygonEditor(CPolygonEditor& editor) {
    IValueDialogs* host = Host().valueDialogs;
    // Also false when the host offers no value dialogs.
    return host && host->RunPolygonEditor(editor);
}

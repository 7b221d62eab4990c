#pragma once

#include "documents/Edit.h"
#include "foundations/ValueDialogs.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class C3do;
class NodePolygon;

// "Polygon Editor..." without its window. Its fields are the colour (Red, Green, Blue,
// Alpha; "Select" opens the colour chooser) and, read-only, the texture offset, the current
// plane number and that plane's four values. Only the colour waits for OK; every list command
// is an edit of its own done at once through the document, and stays after Cancel.
class CPolygonEditor : public CValueDialog {
public:
    static constexpr const char* kCaption = "Polygon Editor...";
    static constexpr const char* kConfusedPlane = "Confused over plane number";
    static constexpr const char* kConfusedNormal = "Confused over Normal number";
    enum { kRed, kGreen, kBlue, kAlpha, kTexture, kPlaneNumber, kPlaneA, kPlaneB, kPlaneC, kPlaneD };
    enum class List { Vertices, TexCoords, Colours, Normals };

    // `target` does the edits; null applies them without a history.
    CPolygonEditor(NodePolygon& polygon, CEditableDocument* target);

    int FieldCount() const override { return 10; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;
    FieldType TypeOf(int field) const override;
    bool ReadOnly(int field) const override { return field >= kTexture; }
    int ButtonCount() const override { return 1; }
    std::string ButtonLabel(int) const override { return "Select"; }
    int ButtonField(int) const override { return kAlpha; }

    // The texture combo box: every string of the file, in table order.
    std::vector<std::string> TextureNames() const;
    // The line of TextureNames the polygon's texture is, or -1.
    int TextureIndex() const;
    // Whether a texture selector stands above the polygon: without one the choice has nothing
    // to write.
    bool TextureSelectable() const;
    // Choosing a line names that string in the selector above the polygon, as an edit of its
    // own done at once (every polygon under the selector takes the texture); the offset text
    // follows. Nothing for a line outside the list or the texture the polygon already has.
    void SelectTexture(int line);
    // A list's lines; a disabled list (the polygon has no such values) has none.
    std::vector<std::string> Lines(List list) const;
    bool ListEnabled(List list) const;
    // The selected line of a list, or -1.
    int Selected(List list) const { return m_Selected[Index(list)]; }
    void Select(List list, int line);

    // The vertex group. Each needs a selected line (Add does not) and does nothing otherwise.
    void VertexUp();
    void VertexDown();
    // "Edit" or a double click: the point index of the vertex ("Vertex"); an index outside the
    // point table is refused in that dialog.
    void VertexEdit();
    void VertexAdd();
    void VertexRemove();
    // The texture-coordinate group.
    void TexCoordUp();
    void TexCoordDown();
    void TexCoordEdit();
    // The plane group: the plane's own editor, and the plane refitted through the first three
    // vertices. "Confused over plane number" when the number names no plane of the file.
    void PlaneEdit();
    void Recalculate();
    // The normal of the selected line of the normal list; "Confused over Normal number" when
    // there is none such.
    void NormalEdit();

    // OK (after Accept took the colour): the colour word as one edit.
    void OnOk();
    std::int32_t ColourWord() const;

    NodePolygon& m_Polygon;
    std::int32_t m_Red, m_Green, m_Blue, m_Alpha;
    std::int32_t m_PlaneNumber;
    std::array<double, 4> m_PlaneValues{};
    std::string m_TextureText;

protected:
    void Store(int field, double value) override;
    std::optional<std::string> Refuse(int field, double value) const override;
    std::optional<std::string> OnButton(int button) override;

private:
    static std::size_t Index(List list) { return static_cast<std::size_t>(list); }
    C3do* File() const;
    // The string offsets of TextureNames' lines.
    std::vector<std::int32_t> TextureOffsets() const;
    bool PlaneValid() const;
    void Do(std::unique_ptr<CEdit> edit);
    void ShowPlane();
    // The vertex arrays with entry `a` and `b` swapped (vertices or (u, v) pairs).
    void Swap(bool texCoords, int a, int b, const char* text);

    CEditableDocument* m_Target;
    std::array<int, 4> m_Selected{-1, -1, -1, -1};
};

// Runs the host's polygon editor; false (cancelled) without one.
bool RunPolygonEditor(CPolygonEditor& editor);

/*
 * Makes a new node from a flavor the user picks in a list. The chosen code goes to the node
 * factory, the file adopts the result, and the node then gets its initial state, its file and its
 * empty child slots, with starting corners for some polygons. The function does not itself add the
 * node to the parent's children; that is left to the caller.
 */
#include "documents/NewNode.h"

#include "documents/NodeEdits.h"
#include "foundations/ValueDialogs.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/NodeFactory.h"
#include "model3do/Polygons.h"

namespace {

// More child slots than a group record may hold are not made (a typing slip would otherwise
// allocate without bound).
constexpr std::int32_t kMaxNewChildren = 1000;

} // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept.
const std::vector<ListChoice>& NewNodeChoices() {
    static const std::vector<ListChoice> choices = {
        {0x3, "Flavor 0x3 Srb"},
        {0x4, "Flavor 0x4 Multi Node Root"},
        {0x501, "Flavor 0x5 (sub 1) Selection"},
        {0x504, "Flavor 0x5 (sub 4) Selection"},
        {0x505, "Flavor 0x5 (sub 5) Selection"},
        {0x511, "Flavor 0x5 (sub 11) Selection"},
        {0x517, "Flavor 0x5 (sub 17)Selection"},
        {0x6, "Flavor 0x6 PlaneSelector - 1 Child Node"},
        {0x7, "Flavor 0x7 PlaneSelector - 2 Child Node"},
        {0x8, "Flavor 0x8 PlaneSelector - 4 Child Node"},
        {0x9, "Flavor 0x9 PlaneSelector - 3 Child Node"},
        {0xA, "Flavor 0xA PlaneSelector - 3 Child Node"},
        {0xB, "Flavor 0xB PlaneSelector - 2 Child Node"},
        {0xD, "Flavor 0xD Position/Rotation"},
        {0xE, "Flavor 0xE 3DO Sub object"},
        {0xF, "Flavor 0xF TrackRoom?"},
        {0x10, "Flavor 0x10 Chooser of some description?"},
        {0x11, "Flavor 0x11 Unknown"},
        {0x13, "Flavor 0x13 Positioner (sub 3DO Object)"},
        {0x14, "Flavor 0x14 Unknown Car?"},
        {0x16, "Flavor 0x16 Positioner"},
        {0x17, "Flavor 0x17 Unknown Car?"},
        {0x19, "Flavor 0x19 Bounding cuboid"},
        {0x1F, "Flavor 0x1F Car Polygon Texture see 81f"},
        {0x20, "Flavor 0x20 Car Polygon Texture see 820"},
        {0x21, "Flavor 0x21 Car Polygon Texture see 821"},
        {0x815, "Flavor 0x815 Line"},
        {0x81B, "Flavor 0x81b Polygon Flat"},
        {0x81C, "Flavor 0x81c Polygon Flat +Vertex Colors"},
        {0x81D, "Flavor 0x81d Polygon Flat +Vertex Normals"},
        {0x81E, "Flavor 0x81e Polygon Flat +Vertex Colors +Vertex Normals"},
        {0x81F, "Flavor 0x81F Polygon Textured"},
        {0x820, "Flavor 0x820 Polygon Textured +Vertex Colors"},
        {0x821, "Flavor 0x821 Polygon Textured +Vertex Normals"},
    };
    return choices;
}

Node* CreateNodeByDialog(C3do& file, std::int32_t base, Node* parent) {
    std::optional<std::int32_t> code = Host().editors->ChooseFromList(NewNodeChoices());
    if (!code)
        return nullptr;
    Node* node = nullptr;
    // The factory reports a code it cannot build by throwing; the text is shown and the caller
    // sees null, the same as after a cancelled choice.
    try {
        node = CreateNode(*code, base, parent, nullptr);
    } catch (const C3doErrorException& e) {
        ShowMessage(e.Text());
        return nullptr;
    }
    if (!node)
        return nullptr;
    // Ownership passes to the file before the steps below, so none of them has to delete the node.
    AdoptNode(file, node);
    // A count of -1 means the flavor leaves the number of children open, so the user is asked. A
    // typed 5000 becomes 1000; zero, a negative number or a cancelled dialog leaves the node
    // without children, because the loop below then does not run.
    int n = node->GetFixedChildCount();
    if (n == -1) {
        CEditOneVar dialog;
        dialog.m_Label = "Children";
        dialog.m_Description = "Select the number of child objects you require";
        dialog.m_Value = 1;
        if (RunDialog(dialog))
            n = dialog.m_Value > kMaxNewChildren ? kMaxNewChildren : dialog.m_Value;
    }
    node->InitNew();
    // The parent's file wins over the one passed in, which serves only when there is no parent or
    // the parent has no file.
    node->SetFile(parent && parent->GetFile() ? parent->GetFile() : &file);
    for (int i = 0; i < n; ++i) {
        // Every slot gets an EmptyNode of its own, adopted by the file like the node itself before
        // it is linked in.
        auto* empty = new EmptyNode(base, node);
        AdoptNode(file, empty);
        node->AddChild(empty);
    }
    if (*code >= 0x81D && *code <= 0x821) {
        auto* polygon = dynamic_cast<NodePolygon*>(node);
        // Four entries are written below, so a polygon with fewer vertices is left as InitNew made
        // it.
        if (polygon && polygon->m_VertexCount >= 4) {
            // Read in pairs, the corners are (0,0), (0,1), (1,1) and (1,0), which go round the
            // unit square without crossing it.
            static const float u[4] = {0, 0, 1, 1};
            static const float v[4] = {0, 1, 1, 0};
            for (int i = 0; i < 4; ++i) {
                polygon->Vertices()[i] = i;
                // The flat ones (0x81D, 0x81E) have no texture coordinates to give.
                if (polygon->U() && polygon->V()) {
                    polygon->U()[i] = u[i];
                    polygon->V()[i] = v[i];
                }
            }
        }
    }
    return node;
}

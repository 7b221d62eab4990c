/*
 * Creates a new 3DO file for a track. A skeleton model with one point and a fixed node tree is
 * built in memory, then written twice: first to a discarded buffer, to learn the offset of the
 * root node, then to the real file. The model must keep that offset between the two passes.
 */
#include "foundations/AtomicFile.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Section.h"
#include "model3do/Tables.h"
#include "track/Trk.h"

#include <cstring>
#include <sstream>

namespace {
// Nodes belong to the model's repository; the tree only points at them.
template <class T> T* NewNode(C3do& model, Node* parent) {
    auto* node = new T(0, parent);
    node->SetFile(&model);
    model.m_Repository.Keep(node);
    if (parent)
        parent->AddChild(node);
    return node;
}

void BuildSkeleton(C3do& model) {
    std::memcpy(model.m_Header.data(), "4OD3", 4);
    auto* points = new Section(&model);
    points->Init("SZYX", 16);
    model.m_Sections.Add(points);
    auto* prim = new Section(&model);
    prim->Init("MIRP", 0);
    model.m_Sections.Add(prim);
    model.AddPoint(new Point3D(&model, 0));

    auto* root = NewNode<NodeFour>(model, nullptr);
    NewNode<NodeTen>(model, root);
    // Each group holds 16 nodes: itself, seven selectors with one child each, and a list of four
    // zeros. With the root and its first child, the tree has 25 * 16 + 2 = 402 nodes.
    for (int i = 0; i < 25; ++i) {
        auto* group = NewNode<NodeFour>(model, root);
        for (int k = 0; k < 7; ++k) {
            auto* selector = NewNode<NodeSix>(model, group);
            NewNode<NodeFour>(model, selector);
        }
        auto* values = NewNode<NodeTen>(model, group);
        for (int v = 0; v < 4; ++v)
            values->AddEntry(0);
    }
    model.m_Root = root;
    model.m_TopNode = root;
    model.m_TreeRead = true;
}

class Silent : public IMessages {
public:
    void MessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&, Question) override { return false; }
};
} // namespace

int CTrk::CreateTrack3do(const std::string& fileName) const {
    C3do model;
    BuildSkeleton(model);
    model.m_Name = fileName;
    {
        // A first pass settles the tree section's length and root offset, which a model made
        // in memory does not know yet; the writer would otherwise report them as changed.
        Silent silent;
        // Silences messages and logs for this block only, so the second write reports as usual.
        // The objects handed over are declared first and therefore outlive the scopes using them.
        ScopedHost quiet(HostServices{&silent, nullptr, nullptr, nullptr, nullptr});
        std::ostringstream discard, logs;
        ScopedLogs noLogs(logs);
        model.WriteToStream(discard);
        const std::string bytes = discard.str();
        // The sum is 52, where the 16 is the length given to the point section above, so it must
        // follow any change there.
        constexpr std::size_t kRootOffsetField = 12 + 12 + 16 + 12;
        if (bytes.size() >= kRootOffsetField + 4) {
            std::uint32_t v = 0;
            // Assembles a little-endian number from its highest byte down: 10 02 00 00 in hex
            // gives 0x210. The cast stops bytes above 0x7F from being sign-extended.
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | static_cast<std::uint8_t>(bytes[kRootOffsetField + i]);
            model.m_RootOffset = static_cast<std::int32_t>(v);
        }
    }
    AtomicFileWriter file(fileName);
    if (!file.IsOpen() || !model.WriteToStream(file.Stream()))
        return 0;
    return file.Commit() ? 1 : 0;
}

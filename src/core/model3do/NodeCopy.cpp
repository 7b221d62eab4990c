#include "model3do/NodeCopy.h"

#include "foundations/Host.h"
#include "model3do/ByteStreams.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/NodeFactory.h"
#include "model3do/SubTree.h"

#include <vector>

namespace {

// What a write pass changes on a node; put back so that copying leaves the original as it was.
struct WriteState {
    Node* node;
    std::int32_t writtenPos;
    bool written;
};

std::vector<WriteState> SaveWriteState(Node& top) {
    std::vector<WriteState> saved;
    VisitSubTree(&top, [&saved](Node* n) {
        saved.push_back({n, n->m_WrittenPos, n->m_Written});
        return false;
    });
    return saved;
}

} // namespace

Node* CopySubTree(Node& node, C3do& file) {
    if (file.m_Variant == 2)
        return nullptr;
    std::vector<WriteState> saved = SaveWriteState(node);
    for (const WriteState& s : saved)
        s.node->m_Written = false;
    ByteWriter out(file.m_Variant);
    out.I32(0); // no record at offset 0, which many flavors read as an empty slot
    std::int32_t pos = WriteNodeOnce(&node, out, 0);
    for (const WriteState& s : saved) {
        s.node->m_WrittenPos = s.writtenPos;
        s.node->m_Written = s.written;
    }
    if (pos < 0)
        return nullptr;
    std::vector<std::uint8_t> bytes(out.Data(), out.Data() + out.Written());
    NodeStream in(bytes.data(), bytes.size(), &file, file.m_Variant);
    NodeRepository copies;
    in.m_Repository = &copies;
    in.Seek(pos);
    Node* copy = nullptr;
    try {
        copy = ReadNode(0, nullptr, in, &file);
    } catch (const C3doErrorException& e) {
        ShowMessage(e.Text());
    }
    copies.ReleaseInto(file.m_Repository);
    if (copy)
        copy->m_RefCount = 0; // no parent link reaches it yet
    return copy;
}

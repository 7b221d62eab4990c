// The repository's position map: nodes the editor makes (consecutive positions), positions
// outside the read range, and a later entry replacing an earlier one, across the map's growth.
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/NodeArena.h"
#include "model3do/NodeRepository.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(NodeRepository, FindsEveryPositionThroughGrowthInAndOutOfTheRange) {
    struct Case {
        const char* name;
        std::int32_t first, step;
        bool withRange;
    };
    const Case cases[] = {
        {"consecutive", 0, 1, false},
        {"negative and across zero", -50000, 1, false},
        {"record-sized steps", 16, 12, false},
        {"beside a read range", 1 << 20, 1, true},
        // Several records starting in one cell of the read range's table.
        {"packed inside a read range", 0, 4, true},
        {"record-sized inside a read range", 2, 12, true},
        {"large spread", -0x7FFF0000, 0x5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeRepository repo;
        if (c.withRange)
            repo.SetRange(0, 4096);
        const int count = 100000; // several growths of the map
        std::vector<Node*> nodes;
        for (int i = 0; i < count; ++i) {
            std::int32_t at = c.first + i * c.step;
            ASSERT_EQ(repo.FindForAdd(at), nullptr);
            nodes.push_back(new NodeFour(0, nullptr));
            repo.Add(nodes.back(), at);
        }
        for (int i = 0; i < count; i += 97)
            ASSERT_EQ(repo.Find(c.first + i * c.step), nodes[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(repo.Find(c.first - c.step), nullptr);
        EXPECT_EQ(repo.Find(c.first + count * c.step), nullptr);

        // A second entry at a position replaces the first in lookups and in the listing.
        auto* again = new NodeFour(0, nullptr);
        repo.Add(again, c.first + 5 * c.step);
        EXPECT_EQ(repo.Find(c.first + 5 * c.step), again);
        EXPECT_EQ(repo.InReadOrder()[5], nullptr);
        EXPECT_EQ(repo.Count(), static_cast<std::size_t>(count) + 1);
    }
}

TEST(NodeRepository, ClearedRepositoryStartsAgain) {
    NodeRepository repo;
    for (int i = 0; i < 40000; ++i)
        repo.Add(new NodeFour(0, nullptr), i);
    repo.Clear();
    EXPECT_EQ(repo.Find(7), nullptr);
    auto* n = new NodeFour(0, nullptr);
    repo.Add(n, 7);
    EXPECT_EQ(repo.Find(7), n);
    EXPECT_EQ(repo.Count(), 1u);
}

// A node's child slots: one inline, then an array (from an arena or the heap) that keeps the
// order through insertions at the front and growth.
TEST(NodeChildren, KeepOrderFromTheInlineSlotThroughGrowth) {
    for (bool fromArena : {false, true}) {
        SCOPED_TRACE(fromArena ? "arena" : "heap");
        NodeArena arena;
        std::vector<std::unique_ptr<NodeFour>> owned;
        std::vector<Node*> nodes;
        for (int i = 0; i < 9; ++i) {
            owned.push_back(std::make_unique<NodeFour>(0, nullptr));
            nodes.push_back(owned.back().get());
        }
        NodeChildren slots;
        NodeArena* from = fromArena ? &arena : nullptr;
        slots.push_back(nodes[1], from);
        ASSERT_EQ(slots.size(), 1u);
        EXPECT_EQ(slots[0], nodes[1]);
        slots.insert(slots.begin(), nodes[0], from);
        for (std::size_t i = 2; i < 9; ++i)
            slots.push_back(nodes[i], from);
        ASSERT_EQ(slots.size(), 9u);
        std::size_t k = 0;
        for (Node* n : slots)
            EXPECT_EQ(n, nodes[k++]);
        EXPECT_EQ(slots.back(), nodes[8]);
        slots.pop_back();
        EXPECT_EQ(slots.back(), nodes[7]);

        // One slot is a slot whatever it holds: an empty one (a record not read) counts, and
        // putting null or a node into it changes nothing else.
        NodeChildren one;
        one.push_back(nullptr, from);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0], nullptr);
        one[0] = nodes[3];
        EXPECT_EQ(one.size(), 1u);
        for (Node*& slot : one)
            slot = nullptr;
        EXPECT_EQ(one.size(), 1u);
        one.push_back(nodes[4], from);
        ASSERT_EQ(one.size(), 2u);
        EXPECT_EQ(one[0], nullptr);
        EXPECT_EQ(one[1], nodes[4]);
        one.pop_back();
        one.pop_back();
        EXPECT_TRUE(one.empty());
        NodeChildren single;
        single.push_back(nodes[5], from);
        single.pop_back();
        EXPECT_TRUE(single.empty());
        EXPECT_EQ(single.begin(), single.end());
    }
}

// Memory is told apart by address alone: a delete of an arena node must leave it to the arena,
// a delete of a heap node must free it (the sanitizer build reports either mistake), also
// with nodes, their arrays and a block larger than the arena's usual blocks interleaved,
// and for heap memory made after an arena went.
TEST(NodeArena, OneDeleteReleasesArenaAndHeapMemoryAlike) {
    std::vector<Node*> heapAfter;
    for (int round = 0; round < 2; ++round) {
        NodeArena arena;
        std::vector<Node*> nodes;
        std::vector<void*> arrays;
        for (int i = 0; i < 3000; ++i) {
            nodes.push_back(i % 3 ? new (&arena) NodeFour(0, nullptr) : new NodeFour(0, nullptr));
            arrays.push_back(AllocateNodeMemory(24, i % 2 ? &arena : nullptr));
            if (i == 1500)
                arrays.push_back(AllocateNodeMemory(5u << 20, &arena));
        }
        for (Node* n : nodes)
            delete n;
        for (void* a : arrays)
            FreeNodeMemory(a);
        arena.Release();
        heapAfter.push_back(new NodeFour(0, nullptr));
    }
    for (Node* n : heapAfter)
        delete n;
}

// A node's file is kept nowhere on the node: a node in a file's arena finds it from its block
// (also after an allocation larger than a block), a node on the heap from the word before it,
// else from its top; a node made where a freed one lay does not inherit its file.
TEST(NodeArena, ANodeFindsItsFileFromWhereItLies) {
    C3do file;
    C3do other;
    NodeArena* arena = &file.m_Repository.m_Arena;
    std::vector<Node*> inArena;
    std::vector<void*> arrays;
    for (int i = 0; i < 40000; ++i) {
        inArena.push_back(new (arena) NodeFour(0, nullptr));
        arrays.push_back(AllocateNodeMemory(i == 20000 ? (5u << 20) : 24u, arena));
    }
    for (Node* n : inArena) {
        ASSERT_EQ(n->GetFile(), &file);
        ASSERT_EQ(n->Arena(), arena);
    }
    inArena[7]->SetFile(&other); // a node in an arena belongs to the arena's file
    EXPECT_EQ(inArena[7]->GetFile(), &file);

    auto* top = new NodeFour(0, nullptr);
    auto* child = new NodeFour(0, top);
    EXPECT_EQ(top->GetFile(), nullptr);
    EXPECT_EQ(child->GetFile(), nullptr);
    top->SetFile(&other);
    EXPECT_EQ(top->GetFile(), &other);
    EXPECT_EQ(child->GetFile(), &other); // its top's
    EXPECT_EQ(child->Arena(), &other.m_Repository.m_Arena);
    delete child;
    delete top;
    for (int i = 0; i < 8; ++i) {
        auto* again = new NodeFour(0, nullptr);
        EXPECT_EQ(again->GetFile(), nullptr) << i;
        delete again;
    }
    for (Node* n : inArena)
        delete n;
    for (void* a : arrays)
        FreeNodeMemory(a);
}

} // namespace

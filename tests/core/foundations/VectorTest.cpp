/*
 * Checks a linked list that is addressed by position and owns the objects added to it. Counted
 * raises a counter when made and lowers it when destroyed, so the tests can see when RemoveAll and
 * the list's destructor delete objects.
 */
#include "foundations/Vector.h"

#include <gtest/gtest.h>

namespace {
struct Counted : ObjectRoot {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() override { --alive; }
    int& alive;
};
} // namespace

TEST(Vector, AddressesByPositionAndOwnsItsObjects) {
    int alive = 0;
    {
        Vector list("Files", 41);
        EXPECT_EQ(list.GetCount(), 0);
        // A position outside the list gives null, not an error, and on an empty list that includes
        // 0.
        EXPECT_EQ(list.GetAt(0), nullptr);
        auto* a = new Counted(alive);
        auto* b = new Counted(alive);
        auto* c = new Counted(alive);
        list.Add(a);
        list.Add(b);
        list.Add(c);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetAt(0), a);
        EXPECT_EQ(list.GetAt(2), c);
        EXPECT_EQ(list.GetAt(3), nullptr);
        EXPECT_EQ(list.GetAt(-1), nullptr);
        // The links agree with the positions; the first element points back to itself.
        EXPECT_EQ(list.m_Head->m_Object, a);
        // A backward walk has to stop at m_Head, since m_Prev does not become null there; m_Next
        // does at the other end.
        EXPECT_EQ(list.m_Head->m_Prev, list.m_Head);
        EXPECT_EQ(list.m_Head->m_Next->m_Next->m_Object, c);
        EXPECT_EQ(list.m_Head->m_Next->m_Next->m_Prev->m_Object, b);
        EXPECT_EQ(list.m_Head->m_Next->m_Next->m_Next, nullptr);
        EXPECT_EQ(alive, 3);
        list.RemoveAll();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(list.GetCount(), 0);
        // The list stays usable after RemoveAll, and this object is left for the destructor to
        // delete.
        list.Add(new Counted(alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(Vector, KeepsItsNameAndIdCutTo255Characters) {
    Vector list(std::string(300, 'x'), 66);
    EXPECT_EQ(list.GetName().size(), 255u);
    EXPECT_EQ(list.GetId(), 66);
}

#pragma once

#include "documents/ImportEdits.h"
#include "documents/NodeEdits.h"
#include "model3do/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class C3do;

// Makes the nodes of a new object in the file (its repository owns them from the start) and
// the records they refer to, numbered to follow the file's tables, kept aside until the edit
// (CAddObjectEdit) puts them in.
class ObjectBuilder {
public:
    explicit ObjectBuilder(C3do& file);

    C3do& File() { return m_File; }
    std::int32_t Point(double x, double y, double z);
    // The string offset of a text: the table's own entry, or a new one.
    std::int32_t String(const std::string& text);
    void Handle(const std::string& name, Node* root);

    template <class T, class... Args> T* Make(Node* parent, Args... args) {
        auto* node = new T(0, parent, args...);
        AdoptNode(m_File, node);
        if (parent)
            parent->AddChild(node);
        return node;
    }
    // Calls make(group, i) for i in [from, to) under groups of at most 100 children each.
    void Fan(Node* parent, std::int64_t from, std::int64_t to,
             const std::function<void(Node*, std::int64_t)>& make);

    NewObject Take(Node* root);

private:
    C3do& m_File;
    std::int32_t m_FirstPoint;
    std::int32_t m_NextOffset;
    std::map<std::string, std::int32_t> m_Offsets;
    NewObject m_Object;
};

// Points of one object, merged within the tolerance (exactly equal ones when it is 0).
class PointMerger {
public:
    PointMerger(ObjectBuilder& builder, double tolerance);
    std::int32_t Add(const std::array<double, 3>& p);

private:
    using Key = std::array<std::int64_t, 3>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>(k[0] * 73856093 ^ k[1] * 19349663 ^ k[2] * 83492791);
        }
    };
    Key KeyOf(const std::array<double, 3>& p) const;

    ObjectBuilder& m_Builder;
    double m_Tolerance;
    double m_Cell;
    std::unordered_map<Key, std::vector<std::pair<std::array<double, 3>, std::int32_t>>, KeyHash>
        m_Cells;
};

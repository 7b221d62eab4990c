#pragma once

#include "model3do/C3do.h"
#include "model3do/Node.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class NodeFour;

// Builds a variant 0 3DO model in memory: points, planes, strings and a node tree whose nodes
// the model's repository owns, then writes it through the model's own writer.
class ModelBuilder {
public:
    explicit ModelBuilder(const std::string& name);

    C3do& Model() { return *m_Model; }
    std::unique_ptr<C3do> Release() { return std::move(m_Model); }

    std::int32_t Point(double x, double y, double z);
    std::int32_t Plane(double a, double b, double c, double d);
    // The plane through three points, facing up.
    std::int32_t PlaneThrough(std::int32_t p0, std::int32_t p1, std::int32_t p2);
    // The string offset of a name, added to the string table on first use.
    std::int32_t String(const std::string& text);

    // A node of the model under `parent` (or a root when null).
    template <class T, class... Args> T* Make(Node* parent, Args... args) {
        auto* node = new T(0, parent, args...);
        node->SetFile(m_Model.get());
        m_Model->m_Repository.Keep(node);
        if (parent)
            parent->AddChild(node);
        return node;
    }
    // Makes `child` a child of `parent` as well: one record under two parents.
    void Share(Node* parent, Node* child) { parent->AddChild(child); }

    Node* Textured(Node* parent, std::initializer_list<std::int32_t> points,
                   std::initializer_list<float> u, std::initializer_list<float> v,
                   std::int32_t colour);
    Node* Flat(Node* parent, std::initializer_list<std::int32_t> points, std::int32_t colour);
    // A texture selector with a display class, and the group under it.
    NodeFour* TextureGroup(Node* parent, const std::string& texture, std::int32_t displayClass);
    // A display class selector and the group under it.
    NodeFour* ClassGroup(Node* parent, std::int32_t displayClass);
    // Calls make(group, i) for i in [0, n) under groups of at most 100 children each, nested
    // as deep as the count needs (a group node holds at most 1000).
    void Fan(Node* parent, std::int64_t n, const std::function<void(Node*, std::int64_t)>& make);

    void AddHandle(const std::string& name, Node* root);
    // Lays out the sections (points, planes, normals, strings, tree, handles) and the root.
    void Finish(Node* root);

    std::size_t NodeCount() const { return m_Model->m_Repository.Count(); }

private:
    void FanRange(Node* parent, std::int64_t from, std::int64_t to,
                  const std::function<void(Node*, std::int64_t)>& make);

    std::unique_ptr<C3do> m_Model;
    std::map<std::string, std::int32_t> m_StringOffsets;
    std::int32_t m_NextStringOffset = 0;
};

// Writes the model through its writer. A model made in memory has no tree section length or
// root offset from a file to compare with, so the writer's notes about them are expected and
// kept quiet; anything else it reports fails the write.
bool WriteModel(C3do& model, std::ostream& out);

// The distinct nodes below and including `root` (a shared node counts once).
std::size_t CountNodes(Node* root);

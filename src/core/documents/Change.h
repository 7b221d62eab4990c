#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CRavolaFile;
class Observer;

// What a change touched, so that each window refreshes only what it shows.
enum class ChangeTarget {
    File,   // the file as a whole (reloaded, saved, its modified mark)
    Record, // one record of a table: a section, wall, altitude, camera, point, plane ...
    Node,   // one node of a 3DO tree
    Table,  // a table grew or shrank (points, planes, normals, strings, handles)
    Tree,   // the shape of a node tree (nodes inserted, removed, replaced, moved)
};

enum class ChangeKind { Changed, Inserted, Removed, Replaced };

struct Change {
    ChangeTarget target = ChangeTarget::File;
    ChangeKind kind = ChangeKind::Changed;
    CRavolaFile* file = nullptr; // the file that holds what changed
    Observer* object = nullptr;  // the record or node, when there is one
    int index = -1;              // its position in its table, when it has one
    // Set when the change only gave points of `file` new positions: their places in its
    // point table, so that a 3D view draws again only what uses them.
    std::vector<std::int32_t> movedPoints = {};
};

class ChangeSignal;

// A subscription that ends itself: when it goes (or is reset), its handler is called no more.
// It may outlive the signal. A window keeps its subscriptions as members, so it cannot be
// called once it is gone and its destructor has nothing to remember.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset();
    bool Connected() const;

private:
    friend class ChangeSignal;
    struct Handlers;
    Subscription(std::weak_ptr<Handlers> handlers, int id)
        : m_Handlers(std::move(handlers)), m_Id(id) {}
    std::weak_ptr<Handlers> m_Handlers;
    int m_Id = 0;
};

// One signal a document raises for every change; windows subscribe and unsubscribe.
class ChangeSignal {
public:
    using Handler = std::function<void(const Change&)>;
    ChangeSignal();
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;
    // The handler until the returned subscription goes.
    Subscription Connect(Handler handler);
    // The id to unsubscribe with.
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    void Emit(const Change& change) const;

private:
    std::shared_ptr<Subscription::Handlers> m_Handlers;
};

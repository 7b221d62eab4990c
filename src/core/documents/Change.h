#pragma once

#include <cstdint>
#include <functional>
#include <map>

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
};

// One signal a document raises for every change; windows subscribe and unsubscribe.
class ChangeSignal {
public:
    using Handler = std::function<void(const Change&)>;
    // The id to unsubscribe with.
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    void Emit(const Change& change) const;

private:
    std::map<int, Handler> m_Handlers;
    int m_Next = 1;
};

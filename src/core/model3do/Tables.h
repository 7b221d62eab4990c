#pragma once

#include "foundations/ObjectRoot.h"
#include "foundations/Observer.h"
#include "model3do/NodeArena.h"

#include <cstdint>
#include <memory>
#include <string>

class C3do;
class TextBuilder;

// One vertex of the point table. Coordinates are kept in double precision so that fixed-point
// values come back as the very integers they were read from.
class Point3D : public Observer {
public:
    Point3D(C3do* owner, std::int32_t index)
        : Observer(KIND_POINT3D), m_Index(index), m_Owner(owner) {}
    // Points read from a file live in its point arena (new (arena) Point3D), points made in the
    // editor on the heap; the file's table deletes either kind the same way.
    static void* operator new(std::size_t bytes) { return AllocateNodeMemory(bytes, nullptr); }
    static void* operator new(std::size_t bytes, NodeArena* arena) {
        return AllocateNodeMemory(bytes, arena);
    }
    static void operator delete(void* p) { FreeNodeMemory(p); }
    static void operator delete(void* p, NodeArena*) { FreeNodeMemory(p); }
    std::string Describe() const;
    void AppendDescription(TextBuilder& out) const;
    // The text of its item in the tree panel.
    std::string TreeText() const;
    void AppendTreeText(TextBuilder& out) const;
    // Opens the points editor through the file's document; nothing without one.
    void Explore() override;

    // Its name from the alias file, empty when it has none.
    const std::string& AliasText() const;
    void SetAliasText(std::string text);

    // The 4-byte fields first, after the base's last one, where they take no padding.
    std::int32_t m_Mark = 0;
    std::int32_t m_Mark2 = 0;
    std::int32_t m_Index;
    // The fifth byte of an older point record, written back; -1 when it has none.
    std::int32_t m_ExtraA = -1;
    double m_W = 0;
    double m_X = 0, m_Y = 0, m_Z = 0;
    C3do* m_Owner;
    // Its item once the point table has been opened in the tree, so that a moved or renamed
    // point's text follows without rebuilding the file's items.
    TreeItem m_TreeItem = kNoItem;

private:
    // Few points have a name: a pointer, not a string, on each.
    std::unique_ptr<std::string> m_AliasText;
};

// A named number.
class DataValue : public Observer {
public:
    explicit DataValue(std::int32_t value = 0, std::string name = "Unknown")
        : Observer(KIND_DATA_VALUE), m_Value(value), m_Name(std::move(name)) {}

    double m_Value;
    std::string m_Name;
};

// Four named values (a plane A, B, C, D or a normal record).
class CFourValues : public Observer {
public:
    explicit CFourValues(std::int32_t kind) : Observer(kind) {}
    void SetNames(const char* a, const char* b, const char* c, const char* d);
    std::string Describe(int index) const;

    DataValue m_Values[4];
};

class CPlanes : public CFourValues {
public:
    CPlanes() : CFourValues(KIND_PLANES) {}
};

class CNormals : public CFourValues {
public:
    CNormals() : CFourValues(KIND_NORMALS) {}
};

// A named entry point into the node tree: string offset and tree offset.
class CHandles : public Observer {
public:
    CHandles() : Observer(KIND_HANDLES) {}
    std::int32_t StringOffset() const { return static_cast<std::int32_t>(m_Values[0].m_Value); }
    std::int32_t TreeOffset() const { return static_cast<std::int32_t>(m_Values[1].m_Value); }

    DataValue m_Values[2];
};

// A name given to a point in the alias file beside the 3DO file.
class PointAlias : public ObjectRoot {
public:
    PointAlias(std::int32_t index, std::string text)
        : m_PointIndex(index), m_Text(std::move(text)) {}

    std::int32_t m_PointIndex;
    std::string m_Text;
};

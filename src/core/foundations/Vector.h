#pragma once

#include "foundations/ObjectRoot.h"

#include <memory>
#include <string>
#include <vector>

// One element of a Vector. The links are kept as in the file model's list so that code walking
// m_Next/m_Prev works; positions are served from an index, so GetAt and GetCount are O(1).
class v_elm : public ObjectRoot {
public:
    ObjectRoot* m_Object = nullptr;
    v_elm* m_Next = nullptr;
    v_elm* m_Prev = nullptr;
    int m_Owns = 1;

    ~v_elm() override;
};

// Owning list of model objects, appended at the end and addressed by position.
class Vector : public ObjectRoot {
public:
    Vector(std::string name, int id);
    ~Vector() override;
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;

    v_elm* Add(ObjectRoot* object);
    int GetCount() const { return static_cast<int>(m_Index.size()); }
    ObjectRoot* GetAt(int i) const;
    template <class T> T* GetAtAs(int i) const { return dynamic_cast<T*>(GetAt(i)); }
    void RemoveAll();
    // Takes the last object out of the list and hands it to the caller (null when empty).
    ObjectRoot* ReleaseLast();
    // Removes (and destroys, when owned) the last element; an undone append.
    void RemoveLast();

    const std::string& GetName() const { return m_Name; }
    int GetId() const { return m_Id; }

    v_elm* m_Head = nullptr;

private:
    std::string m_Name;
    int m_Id;
    std::vector<v_elm*> m_Index;
};

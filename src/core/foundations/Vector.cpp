/*
 * Keeps an owning list in two forms, linked elements and an index of the same pointers, so each
 * append or removal has to update both.
 */
#include "foundations/Vector.h"

v_elm::~v_elm() {
    if (m_Owns)
        delete m_Object;
}

Vector::Vector(std::string name, int id) : m_Name(std::move(name)), m_Id(id) {
    if (m_Name.size() > 255)
        m_Name.resize(255);
}

Vector::~Vector() {
    RemoveAll();
}

v_elm* Vector::Add(ObjectRoot* object) {
    auto* elm = new v_elm;
    elm->m_Object = object;
    if (m_Index.empty()) {
        m_Head = elm;
        // The first element's m_Prev is itself, not null, so a backward walk has to stop at
        // m_Head.
        elm->m_Prev = elm;
    } else {
        v_elm* last = m_Index.back();
        last->m_Next = elm;
        elm->m_Prev = last;
    }
    m_Index.push_back(elm);
    return elm;
}

ObjectRoot* Vector::GetAt(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Index.size()))
        return nullptr;
    return m_Index[static_cast<size_t>(i)]->m_Object;
}

void Vector::RemoveAll() {
    for (v_elm* elm : m_Index)
        delete elm;
    m_Index.clear();
    m_Head = nullptr;
}

ObjectRoot* Vector::ReleaseLast() {
    if (m_Index.empty())
        return nullptr;
    v_elm* elm = m_Index.back();
    m_Index.pop_back();
    // The new last element must drop its link, or a walk along m_Next would reach the deleted one.
    if (m_Index.empty())
        m_Head = nullptr;
    else
        m_Index.back()->m_Next = nullptr;
    ObjectRoot* object = elm->m_Object;
    // Ownership is cleared before the delete; otherwise the element's destructor would destroy the
    // object being returned.
    elm->m_Owns = 0;
    delete elm;
    return object;
}

void Vector::RemoveLast() {
    if (m_Index.empty())
        return;
    v_elm* last = m_Index.back();
    m_Index.pop_back();
    if (m_Index.empty())
        m_Head = nullptr;
    else
        m_Index.back()->m_Next = nullptr;
    delete last;
}

#pragma once

#include "documents/Edit.h"

#include <functional>
#include <utility>

// One field of a record or node set to a new value; the value before is taken when the edit
// is made. Several fields edited at once are a CEditGroup of these.
template <class Owner, class T> class CFieldEdit : public CEdit {
public:
    CFieldEdit(std::string text, CRavolaFile* file, Owner& owner, T Owner::*field, T after,
               Change change)
        : CEdit(std::move(text), file), m_Owner(owner), m_Field(field), m_Before(owner.*field),
          m_After(std::move(after)), m_Change(change) {}

protected:
    Change DoApply() override {
        m_Owner.*m_Field = m_After;
        return m_Change;
    }
    Change DoRevert() override {
        m_Owner.*m_Field = m_Before;
        return m_Change;
    }

private:
    Owner& m_Owner;
    T Owner::*m_Field;
    T m_Before;
    T m_After;
    Change m_Change;
};

// Values read and written through a pair of functions (the three coordinates of a point, the
// four values of a plane), for records whose values are not one field.
template <class State> class CValuesEdit : public CEdit {
public:
    using Setter = std::function<void(const State&)>;
    CValuesEdit(std::string text, CRavolaFile* file, State before, State after, Setter set,
                Change change)
        : CEdit(std::move(text), file), m_Before(std::move(before)), m_After(std::move(after)),
          m_Set(std::move(set)), m_Change(change) {}

protected:
    Change DoApply() override {
        m_Set(m_After);
        return m_Change;
    }
    Change DoRevert() override {
        m_Set(m_Before);
        return m_Change;
    }

private:
    State m_Before;
    State m_After;
    Setter m_Set;
    Change m_Change;
};

// A field of a node of the file: announced as a change of that node.
template <class N, class T>
std::unique_ptr<CEdit> MakeNodeFieldEdit(std::string text, CRavolaFile* file, N& node, T N::*field,
                                         T after) {
    return std::make_unique<CFieldEdit<N, T>>(
        std::move(text), file, node, field, std::move(after),
        Change{ChangeTarget::Node, ChangeKind::Changed, file, &node, -1});
}

#pragma once

#include "documents/Edit.h"
#include "model3do/C3do.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CImageFile;

// A record appended to one of a 3DO file's tables. The edit owns the record while it is not
// in the table, so the same object comes back on every apply.
template <class T> class CAddToTableEdit : public CEdit {
public:
    using Table = std::vector<std::unique_ptr<T>> C3do::*;
    CAddToTableEdit(std::string text, C3do& file, std::unique_ptr<T> record, Table table,
                    int C3do::*count)
        : CEdit(std::move(text), &file), m_3do(file), m_Record(std::move(record)),
          m_Object(m_Record.get()), m_Table(table), m_Count(count) {}
    T* Record() const { return m_Object; }

protected:
    Change DoApply() override {
        auto index = static_cast<int>((m_3do.*m_Table).size());
        (m_3do.*m_Table).push_back(std::move(m_Record));
        ++(m_3do.*m_Count);
        Added(index);
        return {ChangeTarget::Table, ChangeKind::Inserted, &m_3do, m_Object, index};
    }
    Change DoRevert() override {
        auto index = static_cast<int>((m_3do.*m_Table).size()) - 1;
        Removed();
        m_Record = std::move((m_3do.*m_Table).back());
        (m_3do.*m_Table).pop_back();
        --(m_3do.*m_Count);
        return {ChangeTarget::Table, ChangeKind::Removed, &m_3do, m_Object, index};
    }
    virtual void Added(int index) { (void)index; }
    virtual void Removed() {}

    C3do& m_3do;

private:
    std::unique_ptr<T> m_Record;
    T* m_Object;
    Table m_Table;
    int C3do::*m_Count;
};

// "Insert Point", "Insert A New Point": the point takes the next index.
class CAddPointEdit : public CAddToTableEdit<Point3D> {
public:
    CAddPointEdit(C3do& file, std::unique_ptr<Point3D> point);

protected:
    void Added(int index) override;
    void Removed() override;
};

std::unique_ptr<CEdit> MakeAddPlaneEdit(C3do& file, std::unique_ptr<CPlanes> plane);
std::unique_ptr<CEdit> MakeAddNormalEdit(C3do& file, std::unique_ptr<CNormals> normal);

// A handle and its (absent) tree root, kept side by side.
class CAddHandleEdit : public CAddToTableEdit<CHandles> {
public:
    CAddHandleEdit(C3do& file, std::unique_ptr<CHandles> handle);

protected:
    void Added(int index) override;
    void Removed() override;
};

// "Insert String": the entry "unknown" after the others, at the offset the next text would
// take (the sum of the texts' lengths, each with its zero byte).
class CAddStringEdit : public CEdit {
public:
    CAddStringEdit(C3do& file, const std::string& text);
    ~CAddStringEdit() override;
    CImageFile* Entry() const { return m_Object; }

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    C3do& m_3do;
    std::unique_ptr<CImageFile> m_Entry;
    CImageFile* m_Object;
};

// The offset a string appended to the file would get.
std::int32_t NextStringOffset(const C3do& file);

// New values of a table record, as its editor confirmed them.
std::unique_ptr<CEdit> MakePointEdit(C3do& file, Point3D& point, const std::array<double, 3>& xyz);
std::unique_ptr<CEdit> MakeFourValuesEdit(C3do& file, CFourValues& record, int index,
                                          const std::array<double, 4>& values);
std::unique_ptr<CEdit> MakeHandleEdit(C3do& file, CHandles& handle, int index,
                                      std::int32_t stringOffset, std::int32_t treeOffset);
std::unique_ptr<CEdit> MakeDataValueEdit(CRavolaFile* file, DataValue& value, double after);
// A string entry's new name ("Rename").
std::unique_ptr<CEdit> MakeRenameStringEdit(C3do& file, CImageFile& entry, std::string name);

/*
 * Builds the undoable edits that append a record to one of a 3DO file's tables or overwrite the
 * values of a record already there. An append edit owns its record until it is applied, hands it
 * to the table, and takes the same object back on revert, so plain pointers to it hold across undo
 * and redo. Reverting takes whatever stands last in the table, so appends have to be reverted in
 * the reverse order of applying them. The value edits write through a pointer to the record, which
 * therefore must outlive them.
 */
#include "documents/TableEdits.h"

#include "documents/FieldEdit.h"
#include "images/ImageFile.h"

#include <algorithm>
#include <cstdint>

CAddPointEdit::CAddPointEdit(C3do& file, std::unique_ptr<Point3D> point)
    : CAddToTableEdit("Insert Point", file, std::move(point), &C3do::m_Points,
                      &C3do::m_PointCount) {}

// DoApply calls this after the push with the table's size from before it, so a point added to a
// table of 8 gets index 8. A redo numbers it again in the same way.
void CAddPointEdit::Added(int index) {
    Record()->m_Index = index;
}

// Runs while the point is still in the table. The file's selection is a plain pointer, so it has
// to be dropped when it names this point, or it would go on naming one the file no longer holds.
void CAddPointEdit::Removed() {
    if (m_3do.m_SelectedPoint == Record())
        m_3do.m_SelectedPoint = nullptr;
}

std::unique_ptr<CEdit> MakeAddPlaneEdit(C3do& file, std::unique_ptr<CPlanes> plane) {
    return std::make_unique<CAddToTableEdit<CPlanes>>("Insert Plane", file, std::move(plane),
                                                      &C3do::m_Planes, &C3do::m_PlaneCount);
}

std::unique_ptr<CEdit> MakeAddNormalEdit(C3do& file, std::unique_ptr<CNormals> normal) {
    return std::make_unique<CAddToTableEdit<CNormals>>("Add Normal", file, std::move(normal),
                                                       &C3do::m_Normals, &C3do::m_NormalCount);
}

CAddHandleEdit::CAddHandleEdit(C3do& file, std::unique_ptr<CHandles> handle)
    : CAddToTableEdit("Add Handle", file, std::move(handle), &C3do::m_Handles,
                      &C3do::m_HandleCount) {}

// The new handle has no tree yet, so its root is null. Pushing it anyway keeps root i beside
// handle i.
void CAddHandleEdit::Added(int) {
    m_3do.m_HandleRoots.push_back(nullptr);
}

void CAddHandleEdit::Removed() {
    // Calling pop_back on an empty vector is undefined, hence the test.
    if (!m_3do.m_HandleRoots.empty())
        m_3do.m_HandleRoots.pop_back();
}

std::int32_t NextStringOffset(const C3do& file) {
    // Past every offset in use: entries keep the offsets they were read with while their
    // texts are renamed, so the sum of today's lengths may be one of them.
    std::int64_t offset = 0;
    std::int64_t sum = 0;
    for (int i = 0; i < file.StringCount(); ++i) {
        const CImageFile* e = file.StringEntry(i);
        auto length = static_cast<std::int64_t>(e->m_Name.size()) + 1;
        sum += length;
        // Texts of 4 and 3 characters at offsets 0 and 5 end at 9. Shorten the first to 1
        // character and the sum drops to 6, but 9 is still returned; lengthen it to 9 characters
        // and the sum, 14, wins over the furthest end, 10.
        offset = std::max(offset, static_cast<std::int64_t>(e->m_StringOffset) + length);
    }
    // The totals are kept in 64 bits so that they cannot overflow before this cap. An empty table
    // gives 0.
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::max(offset, sum), INT32_MAX));
}

// m_Object is initialised from m_Entry, so m_Entry must stay declared before it in the class.
CAddStringEdit::CAddStringEdit(C3do& file, const std::string& text)
    : CEdit("Insert String", &file), m_3do(file),
      m_Entry(std::make_unique<CImageFile>(file.m_Dat, text)), m_Object(m_Entry.get()) {
    // The offset is fixed when the edit is made, from the strings present then, so a redo brings
    // the entry back at the same offset.
    m_Entry->m_StringOffset = NextStringOffset(file);
}

// Defined here because the header only declares CImageFile, and unique_ptr needs the complete type
// to delete it.
CAddStringEdit::~CAddStringEdit() = default;

Change CAddStringEdit::DoApply() {
    int index = m_3do.StringCount();
    // Ownership passes to the table here and returns in DoRevert; m_Object keeps the address for
    // the change notice meanwhile.
    m_3do.m_Strings.Add(m_Entry.release());
    return {ChangeTarget::Table, ChangeKind::Inserted, &m_3do, m_Object, index};
}

Change CAddStringEdit::DoRevert() {
    int index = m_3do.StringCount() - 1;
    m_Entry.reset(dynamic_cast<CImageFile*>(m_3do.m_Strings.ReleaseLast()));
    return {ChangeTarget::Table, ChangeKind::Removed, &m_3do, m_Object, index};
}

std::unique_ptr<CEdit> MakePointEdit(C3do& file, Point3D& point, const std::array<double, 3>& xyz) {
    Point3D* p = &point;
    return std::make_unique<CValuesEdit<std::array<double, 3>>>(
        "Edit Point", &file, std::array<double, 3>{point.m_X, point.m_Y, point.m_Z}, xyz,
        [p](const std::array<double, 3>& v) {
            // The owner must hear of the move before the fields change, since the old position is
            // read from them.
            if (p->m_Owner) {
                const double from[3] = {p->m_X, p->m_Y, p->m_Z};
                p->m_Owner->NotePointMove(from, v.data());
            }
            p->m_X = v[0];
            p->m_Y = v[1];
            p->m_Z = v[2];
        },
        Change{ChangeTarget::Record, ChangeKind::Changed, &file, &point, point.m_Index,
               {point.m_Index}});
}

std::unique_ptr<CEdit> MakeFourValuesEdit(C3do& file, CFourValues& record, int index,
                                          const std::array<double, 4>& values) {
    std::array<double, 4> before{};
    for (int i = 0; i < 4; ++i)
        before[static_cast<std::size_t>(i)] = record.m_Values[i].m_Value;
    CFourValues* r = &record;
    // Planes and normals share this edit; a kind other than KIND_NORMALS is titled as a plane.
    return std::make_unique<CValuesEdit<std::array<double, 4>>>(
        record.m_Kind == KIND_NORMALS ? "Edit Normal" : "Edit Plane", &file, before, values,
        [r](const std::array<double, 4>& v) {
            for (int i = 0; i < 4; ++i)
                r->m_Values[i].m_Value = v[static_cast<std::size_t>(i)];
        },
        Change{ChangeTarget::Record, ChangeKind::Changed, &file, &record, index});
}

std::unique_ptr<CEdit> MakeHandleEdit(C3do& file, CHandles& handle, int index,
                                      std::int32_t stringOffset, std::int32_t treeOffset) {
    CHandles* h = &handle;
    // Both offsets travel as doubles, which hold every 32-bit integer exactly, so nothing is
    // rounded.
    return std::make_unique<CValuesEdit<std::array<double, 2>>>(
        "Edit Handle", &file,
        std::array<double, 2>{handle.m_Values[0].m_Value, handle.m_Values[1].m_Value},
        std::array<double, 2>{static_cast<double>(stringOffset), static_cast<double>(treeOffset)},
        [h](const std::array<double, 2>& v) {
            h->m_Values[0].m_Value = v[0];
            h->m_Values[1].m_Value = v[1];
        },
        Change{ChangeTarget::Record, ChangeKind::Changed, &file, &handle, index});
}

std::unique_ptr<CEdit> MakeDataValueEdit(CRavolaFile* file, DataValue& value, double after) {
    return std::make_unique<CFieldEdit<DataValue, double>>(
        "Edit Value", file, value, &DataValue::m_Value, after,
        Change{ChangeTarget::Record, ChangeKind::Changed, file, &value, -1});
}

std::unique_ptr<CEdit> MakeRenameStringEdit(C3do& file, CImageFile& entry, std::string name) {
    // Only the name changes. The entry keeps its string offset, and the index for the notice is
    // looked up by that offset when the edit is made.
    return std::make_unique<CFieldEdit<CImageFile, std::string>>(
        "Rename", &file, entry, &CImageFile::m_Name, std::move(name),
        Change{ChangeTarget::Record, ChangeKind::Changed, &file, &entry,
               file.IndexOfStringOffset(entry.m_StringOffset)});
}

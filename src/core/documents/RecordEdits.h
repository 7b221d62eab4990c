#pragma once

#include "documents/Edit.h"
#include "track/AltitudeSection.h"
#include "track/TrackSection.h"
#include "track/Trk.h"
#include "track/WallSection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

// The fields an editor of a track record writes back, in the order its dialog shows them.
// Fields the dialog does not show (a wall's two reserved words) are not among them.
std::span<std::int32_t TrackSection::* const> EditedFields(const TrackSection*);
std::span<std::int32_t WallSection::* const> EditedFields(const WallSection*);
std::span<std::int32_t AltitudeSection::* const> EditedFields(const AltitudeSection*);

// A confirmed record editor: every field it shows, before and after.
template <class Record> class CRecordFieldsEdit : public CEdit {
public:
    CRecordFieldsEdit(std::string text, CRavolaFile* file, Record& record, const Record& edited)
        : CEdit(std::move(text), file), m_Record(&record), m_Before(Values(record)),
          m_After(Values(edited)) {}

    Record* Target() const { return m_Record; }

protected:
    Change DoApply() override { return Put(m_After); }
    Change DoRevert() override { return Put(m_Before); }

private:
    static std::vector<std::int32_t> Values(const Record& r) {
        std::vector<std::int32_t> v;
        for (auto field : EditedFields(&r))
            v.push_back(r.*field);
        return v;
    }
    Change Put(const std::vector<std::int32_t>& values) {
        auto fields = EditedFields(m_Record);
        for (std::size_t i = 0; i < fields.size(); ++i)
            m_Record->*fields[i] = values[i];
        if constexpr (std::is_same_v<Record, TrackSection>)
            if (m_Record->m_Trk)
                m_Record->m_Trk->SectionsChanged();
        return {ChangeTarget::Record, ChangeKind::Changed, File(), m_Record, -1};
    }

    Record* m_Record;
    std::vector<std::int32_t> m_Before, m_After;
};

// The edit of a section, wall or altitude record from the editor's copy `edited` (a record of
// the same class); null for any other object.
std::unique_ptr<CEdit> MakeTrackRecordEdit(Observer& record, const Observer& edited);
